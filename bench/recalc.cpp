// recalc [--unit mg/L|meq/L|mmol/L] IN OUT: opens what the program opens (a
// project, an older comma file, a text or CSV table of analyses), runs the
// chemistry run and saves the result as a project. A text file takes its unit
// from its "#unit=" line, else from --unit, else mg/L. A harness for checking
// files and comparing runs from a script; not installed.
#include "core/colonnes.h"
#include "core/langue.h"
#include "core/parametres.h"
#include "core/tableau.h"
#include "io/import_texte.h"
#include "io/projet_vrn.h"
#include "platform/dossiers.h"
#include "platform/invite.h"

#ifdef VELLARIN_AVEC_CALCUL
#include "core/calcul.h"
#include "core/constantes.h"
#endif

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

namespace {

// Messages go to the error stream; questions take their default answer.
class InviteConsole : public InviteScriptee {
public:
    void afficher(const QString& texte) override { std::fprintf(stderr, "%s\n", qPrintable(texte)); }
};

int usage()
{
    std::fprintf(stderr, "usage : recalc [--unit mg/L|meq/L|mmol/L] ENTREE SORTIE.vrn\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    Unite unite = Unite::mg_l;
    if (arguments.size() >= 2 && arguments.first() == QLatin1String("--unit")) {
        const std::optional<Unite> u = unite_nommee(arguments.at(1));
        if (!u) return usage();
        unite = *u;
        arguments.remove(0, 2);
    }
    if (arguments.size() != 2) return usage();
    InviteConsole console;
    InviteTemporaire garde(console);
    // Refusals are told in the language the program speaks.
    const QString parametres = chemin_fichier_parametre();
    const QString langue = QFileInfo::exists(parametres)
                               ? lire_variable_existante(parametres, QStringLiteral("langage"))
                               : QString();
    charger_langue_choisie(langue.isEmpty() ? langue_francaise() : langue);
    initialisation_tableau(chercher_fichier_programme(QStringLiteral("colonnes_supplementaires.txt")));
    complement_initialisation();
    // No panel to ask the unit of a text file.
    fonction_import_texte = importer_fichier_texte;
    liens_import_texte().choisir_unite = [unite](const QString&) { return std::optional<Unite>(unite); };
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
    const QString entree = arguments.at(0);
    const QString sortie = arguments.at(1);
    ajout_colonne_auto = true;
    if (!ouvrir_vrn(entree, true)) return 1;
    const QString e = enregistrer_vrn(sortie);
    if (!e.isEmpty()) {
        std::fprintf(stderr, "%s : %s\n", qPrintable(sortie), qPrintable(e));
        return 1;
    }
    return 0;
}
