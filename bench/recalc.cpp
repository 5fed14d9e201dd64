// recalc [--unit mg/L|meq/L|mmol/L] [--sheet NAME] IN OUT: opens what the
// program opens (a project, an older comma file, a text or CSV table of
// analyses, a workbook), runs the chemistry run and saves the result as a
// project. A text file takes its unit from its "#unit=" line, else from
// --unit, else mg/L; a workbook's values are in the unit of a "#unit=" cell
// of the sheet, else in --unit, and its first sheet is read unless --sheet
// names another. A harness for checking files and
// comparing runs from a script; not installed.
#include "core/colonnes.h"
#include "core/langue.h"
#include "core/parametres.h"
#include "core/projet.h"
#include "core/tableau.h"
#include "io/classeur.h"
#include "io/import_feuille.h"
#include "io/import_texte.h"
#include "io/lecture_fichiers.h"
#include "io/projet_vrn.h"
#include "io/tableur.h"
#include "platform/dossiers.h"
#include "platform/invite.h"
#include "platform/tas_agrandi_d_avance.h"

#ifdef VELLARIN_AVEC_CALCUL
#include "core/calcul.h"
#include "core/constantes.h"
#endif

#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

// Messages go to the error stream; questions take their default answer, or
// go on when told to.
class InviteConsole : public InviteScriptee {
public:
    void afficher(const QString& texte) override { std::fprintf(stderr, "%s\n", qPrintable(texte)); }
    QChar message_dlg(const QString& titre, const QString& options, const QString& message,
                      const QString& oui, const QString& non) override
    {
        if (!continuer) return InviteScriptee::message_dlg(titre, options, message, oui, non);
        afficher(titre + QLatin1Char('\n') + message + QStringLiteral("\n  -> O"));
        return QLatin1Char('O');
    }
    bool confirmer(const QString& texte) override
    {
        if (!continuer) return InviteScriptee::confirmer(texte);
        afficher(texte + QStringLiteral("\n  -> O"));
        return true;
    }
    bool continuer = false;
};

int usage()
{
    std::fprintf(stderr, "usage : recalc [--unit mg/L|meq/L|mmol/L] [--sheet FEUILLE] ENTREE SORTIE.vrn\n");
    return 2;
}

// The sheet of that name, from 1; 0 when the workbook has none (said).
int numero_de_feuille(const QString& classeur, const QString& feuille)
{
    QStringList noms;
    const ResultatClasseur r = lire_classeur(classeur, noms);
    const qsizetype i = noms.indexOf(feuille);
    if (r.ok() && i < 0)
        std::fprintf(stderr, "%s : pas de feuille <%s> (%s)\n", qPrintable(classeur), qPrintable(feuille),
                     qPrintable(noms.join(QStringLiteral(", "))));
    // An unreadable workbook is told by the import itself.
    return r.ok() ? static_cast<int>(i + 1) : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Before anything is allocated: the heap of a run over many analyses.
    preparer_tas_du_processus();
    // No application object: a run has no event loop, and the object's own
    // start (the C locale read from its files, and more) would take longer than
    // the chemistry of a few waters. The shipped data are found beside the
    // executable all the same.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    Unite unite = Unite::mg_l;
    QString feuille;
    while (arguments.size() >= 2 && arguments.first().startsWith(QLatin1String("--"))) {
        if (arguments.first() == QLatin1String("--unit")) {
            const std::optional<Unite> u = unite_nommee(arguments.at(1));
            if (!u) return usage();
            unite = *u;
        } else if (arguments.first() == QLatin1String("--sheet")) {
            feuille = arguments.at(1);
        } else {
            return usage();
        }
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
    initialisation_tableau(projet(),
                           chercher_fichier_programme(QStringLiteral("colonnes_supplementaires.txt")));
    complement_initialisation(projet());
    // No panel to ask the unit of a text file.
    liens_lecture().import_texte = [](const QString& nom) { return importer_fichier_texte(projet(), nom); };
    liens_import_texte().choisir_unite = [unite](const QString&) { return std::optional<Unite>(unite); };
#ifdef VELLARIN_AVEC_CALCUL
    // Ions and constants as the program has them at start: the user's folder,
    // then the database shipped beside the program.
    initialiser_constantes_programme(25);
    if (constantes().origine.isEmpty())
        std::fprintf(stderr, "recalc : constantes intégrées\n");
    else
        std::fprintf(stderr, "recalc : constantes %s\n", qPrintable(constantes().origine));
    liens_lecture().calcul_apres_lecture = [] {
        OptionsCalcul options;
        options.debut_lecture = liens_lecture().debut_lecture;
        calcul(projet(), options);
    };
#else
    std::fprintf(stderr, "recalc : pas de calcul dans cette construction, le fichier est réécrit tel quel\n");
#endif
    const QString entree = arguments.at(0);
    const QString sortie = arguments.at(1);
    etat_programme().ajout_colonne_auto = true;
    if (est_classeur(entree) || format_classeur(entree) != FormatClasseur::inconnu) {
        choix_feuille() = ChoixFeuille{};
        choix_feuille().numero_feuille = feuille.isEmpty() ? 1 : numero_de_feuille(entree, feuille);
        if (choix_feuille().numero_feuille < 1) return 1;
        choix_feuille().unite = unite;
        console.continuer = true;
        const bool lu = traite_xls_no_afchoix_nbfic(projet(), entree, 1, 1);
        console.continuer = false;
        for (const QString& l : journal_import().lignes.mid(2))
            std::fprintf(stderr, "%s\n", qPrintable(l));
        if (!lu) return 1;
    } else if (!ouvrir_vrn(projet(), entree, true)) {
        return 1;
    }
    const QString e = enregistrer_vrn(projet(), sortie);
    if (!e.isEmpty()) {
        std::fprintf(stderr, "%s : %s\n", qPrintable(sortie), qPrintable(e));
        return 1;
    }
    // Saved and closed: the process ends without taking its tables apart one
    // by one, as a tool run once per file has no use for that.
    std::fflush(nullptr);
    std::_Exit(0);
}
