// recalc IN OUT: opens a project, runs the chemistry run, saves the result.
// A harness for comparing runs on real projects; not installed.
#include "io/projet_vrn.h"
#include "core/tableau.h"
#include "platform/invite.h"

#ifdef VELLARIN_AVEC_CALCUL
#include "core/calcul.h"
#include "core/constantes.h"
#endif

#include <QCoreApplication>

#include <cstdio>

namespace {

// Messages go to the error stream; questions take their default answer.
class InviteConsole : public InviteScriptee {
public:
    void afficher(const QString& texte) override { std::fprintf(stderr, "%s\n", qPrintable(texte)); }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage : recalc ENTREE.vrn SORTIE.vrn\n");
        return 2;
    }
    InviteConsole console;
    InviteTemporaire garde(console);
    initialisation_tableau(QString());
    complement_initialisation();
#ifdef VELLARIN_AVEC_CALCUL
    // Ions and constants as the program has them at start: the user's folder,
    // then the database shipped beside the program.
    initialiser_constantes_programme(25);
    if (constantes().Label7.isEmpty())
        std::fprintf(stderr, "recalc : constantes intégrées\n");
    else
        std::fprintf(stderr, "recalc : constantes %s\n", qPrintable(constantes().Label7));
    fonction_calcul_apres_lecture = [] {
        OptionsCalcul options;
        options.debut_lecture = debut_lecture;
        calcul(options);
    };
#else
    std::fprintf(stderr, "recalc : pas de calcul dans cette construction, le fichier est réécrit tel quel\n");
#endif
    const QString entree = QString::fromLocal8Bit(argv[1]);
    const QString sortie = QString::fromLocal8Bit(argv[2]);
    if (!ouvrir_vrn(entree, true))
        return 1;
    const QString e = enregistrer_vrn(sortie);
    if (!e.isEmpty()) {
        std::fprintf(stderr, "%s : %s\n", qPrintable(sortie), qPrintable(e));
        return 1;
    }
    return 0;
}
