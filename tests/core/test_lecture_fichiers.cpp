/*
 * Drives the commands that open, append, reopen, reload, save and restore project files, with the
 * user's answers scripted in advance. A test usually writes a small project to a temporary folder,
 * puts an unsaved table in place, queues file and dialog answers in script, then runs a command
 * and checks the shared state behind ::projet() and etat_programme(). Answers must be queued
 * before the command that uses them, in the order in which it asks. script.vus holds what was
 * shown to the user, so an empty list proves a silent path. Parameterised cases check that the
 * extension decides between the project reader and the text import.
 */
#include "core/fixture_projet.h"
#include "core/projet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Member projet() hides the free function of the same name, so code in this fixture and its tests
// must write ::projet() to reach the shared project.
class Commandes : public ProjetNeuf {
protected:
    // A project file holding one analysis named nom.
    QString projet(const QString& fichier, const char* nom)
    {
        const int avant = ::projet().nb_analyse;
        const QString garde = avant > 0 ? cellule(u"Nom", 1) : QString();
        // The table is emptied first, so the file written below holds one analysis whatever the
        // test did before.
        init_stringGrid1_n_analyse(::projet());
        complement_initialisation(::projet());
        ajouter_analyse({{u"n", "1"}, {u"Nom", nom}, {u"Groupe", "2"}});
        const QString chemin_complet = chemin(fichier);
        // The name may include folders, as in "campagne.TXT.d/projet.vrn", and they must exist
        // before the file can be written.
        QDir().mkpath(QFileInfo(chemin_complet).absolutePath());
        // The writer returns an error text; an empty string means success.
        EXPECT_EQ(enregistrer_vrn(::projet(), chemin_complet), QString());
        // The table is emptied again, so a row found later must come from a read and not from this
        // setup. A test that wants data in place must therefore call table_chargee() after
        // projet(), not before.
        init_stringGrid1_n_analyse(::projet());
        complement_initialisation(::projet());
        return chemin_complet;
    }
    // Puts one unsaved analysis in an empty table, with a current file name no test writes. The
    // name, the row "en place" and the modified flag are the markers that tell whether a command
    // touched the project.
    void table_chargee()
    {
        ajouter_analyse({{u"n", "1"}, {u"Nom", "en place"}});
        ::projet().fichier_en_cours = QStringLiteral("/donnees/avant.vrn");
        ::projet().donnees_modifiees = true;
    }
};

// Runs the same open command with the three answers to its question: 'O' replaces the table, 'N'
// appends to it and 'E' cancels.
TEST_F(Commandes, ReponsesALaQuestionRemplacerAjouterAnnuler)
{
    const QString b = projet(QStringLiteral("b.vrn"), "eau B");
    // Gives the recent list an entry of its own, so the comparison after a cancel is not made
    // between two empty lists.
    etat_programme().fichiers_recents[1] = QStringLiteral("/ailleurs/ancien.vrn");
    struct Cas {
        char reponse;
        int nb_attendu;
        const char* nom_ligne_1;
        bool lu;
        bool modifiees;
    };
    // Starting from one row, 'O' leaves 1 row named "eau B" with nothing to save, 'N' gives 1 + 1
    // = 2 rows with "en place" still first and changes pending, and 'E' keeps the single unsaved
    // row.
    for (Cas c : {Cas{'O', 1, "eau B", true, false}, Cas{'N', 2, "en place", true, true},
                  Cas{'E', 1, "en place", false, true}}) {
        // The previous case left its rows behind; without this reset the expected counts would add
        // up from case to case.
        init_stringGrid1_n_analyse(::projet());
        complement_initialisation(::projet());
        table_chargee();
        script.reponses_fichiers.push_back(b);
        // The replace-or-append answer must come before the save answer queued below, since the
        // command asks in that order.
        script.reponses_dlg.push_back(QLatin1Char(c.reponse));
        // Replacing the unsaved table asks first whether to save it: no.
        if (c.reponse == 'O') script.reponses_dlg.push_back(QLatin1Char('N'));
        // By the time 'E' runs, the earlier cases have already put b in the list, so a cancel is
        // checked against this snapshot and not by looking for b's absence.
        const QStringList liste_avant = entrees_rouvrir();
        const Affichage a = commande_ouvrir(::projet(), true, false);
        EXPECT_EQ(a.lu, c.lu) << c.reponse;
        EXPECT_EQ(::projet().nb_analyse, c.nb_attendu) << c.reponse;
        EXPECT_EQ(cellule(u"Nom", 1), QString::fromUtf8(c.nom_ligne_1)) << c.reponse;
        EXPECT_EQ(::projet().donnees_modifiees, c.modifiees) << c.reponse;
        if (c.lu) {
            EXPECT_EQ(::projet().fichier_en_cours, b);
            EXPECT_EQ(::projet().nom_fichier_donnees, QStringLiteral("b.vrn"));
            EXPECT_TRUE(a.titre.endsWith(a.nom_court));
            EXPECT_TRUE(a.titre.startsWith(QStringLiteral("   V  e  l  l  a  r  i  n     ( v 9.31 )    ")));
            EXPECT_TRUE(entrees_rouvrir().contains(b));
            // Opening a file stores its folder in the parameter file under both keys, although the
            // file is a .vrn.
            EXPECT_EQ(lire_variable_existante(etat_programme().fichier_parametre, QStringLiteral("rep_vrn")),
                      dossier.path());
            EXPECT_EQ(lire_variable_existante(etat_programme().fichier_parametre, QStringLiteral("rep_xls")),
                      dossier.path());
        } else {
            // Escape changes nothing: no current file, no caption, no reopen entry.
            EXPECT_EQ(::projet().fichier_en_cours, QStringLiteral("/donnees/avant.vrn"));
            EXPECT_TRUE(a.titre.isEmpty());
            EXPECT_EQ(entrees_rouvrir(), liste_avant);
        }
    }
    // The last case was the cancel, so no second row may exist here.
    EXPECT_EQ(cellule(u"Nom", 2), QString());
}

// Checks a column besides the name: "Groupe" was saved as 2 and must arrive in the appended row 2,
// not just the label.
TEST_F(Commandes, AjoutDUnProjetASectionsPrendSesAnalyses)
{
    const QString b = projet(QStringLiteral("b.vrn"), "eau B");
    table_chargee();
    script.reponses_fichiers.push_back(b);
    script.reponses_dlg.push_back(QLatin1Char('N'));
    ASSERT_TRUE(commande_ouvrir(::projet(), true, false).lu);
    EXPECT_EQ(::projet().nb_analyse, 2);
    EXPECT_EQ(cellule(u"Nom", 2), QStringLiteral("eau B"));
    EXPECT_EQ(cellule(u"Groupe", 2), QStringLiteral("2"));
}

// No file answer is queued, which plays the part of a user closing the file dialog.
TEST_F(Commandes, DialogueAnnuleNeChangeRien)
{
    table_chargee();
    EXPECT_FALSE(commande_ouvrir(::projet(), true, false).lu);
    EXPECT_EQ(::projet().nb_analyse, 1);
    EXPECT_EQ(::projet().fichier_en_cours, QStringLiteral("/donnees/avant.vrn"));
}

// The file dialogs' filters, as the user picks among them.
class InviteFiltres : public InviteScriptee {
public:
    QStringList filtres;
    // Records the filter, then lets the scripted base class answer, so the command runs on exactly
    // as with the ordinary script.
    QString fichier_a_ouvrir(const QString& titre, const QString& dossier, const QString& filtre) override
    {
        filtres.append(filtre);
        return InviteScriptee::fichier_a_ouvrir(titre, dossier, filtre);
    }
};

TEST_F(Commandes, LireLesDonneesSeulesOffreLesMemesFichiers)
{
    InviteFiltres filtres;
    // Puts filtres in place of the usual prompt. filtres is declared first so that it outlives
    // garde, locals being destroyed in reverse order.
    InviteTemporaire garde(filtres);
    commande_ouvrir(::projet(), true, false); // "Lire un fichier de données"
    commande_ouvrir(::projet(), false, true); // "Lire uniquement les données"
    // Must stop the test on failure, because the next lines index entries 0 and 1.
    ASSERT_EQ(filtres.filtres.size(), 2);
    EXPECT_EQ(filtres.filtres[1], filtres.filtres[0]);
    EXPECT_TRUE(filtres.filtres[1].contains(QStringLiteral("*.csv"))) << filtres.filtres[1].toStdString();
}

// Answering 'O' is not enough to lose the table: when the read fails, the row, the current file
// name and the unsaved flag must all stay as they were.
TEST_F(Commandes, FichierIllisibleNeDevientPasLeFichierEnCours)
{
    table_chargee();
    const QString mauvais = chemin(QStringLiteral("mauvais.vrn"));
    QFile f(mauvais);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The data section stops after its line of column names, with no analysis row behind it.
    f.write("~DONNEES\r\n5\r\nn,Nom,Libellé\r\n");
    f.close();
    script.reponses_fichiers.push_back(mauvais);
    script.reponses_dlg.push_back(QLatin1Char('O'));
    EXPECT_FALSE(commande_ouvrir(::projet(), true, false).lu);
    EXPECT_EQ(::projet().fichier_en_cours, QStringLiteral("/donnees/avant.vrn"));
    EXPECT_EQ(cellule(u"Nom", 1), QStringLiteral("en place"));
    EXPECT_TRUE(::projet().donnees_modifiees);
}

// Files go to the reader their extension names, wherever ".txt" stands elsewhere.
struct CasExtension {
    const char* fichier;
    // True when the file must go to the text import, false when the project reader must take it.
    bool texte;
};

// Commandes already brings in the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class Aiguillage : public Commandes, public ::testing::WithParamInterface<CasExtension> {};

TEST_P(Aiguillage, SelonLaVraieExtension)
{
    const CasExtension& c = GetParam();
    QString nom;
    if (c.texte) {
        nom = chemin(QString::fromUtf8(c.fichier));
        QDir().mkpath(QFileInfo(nom).absolutePath());
        QFile f(nom);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The content hardly matters, since the import is replaced below; the file just has to
        // exist.
        f.write("Nom\tCa\r\n");
    } else {
        nom = projet(QString::fromUtf8(c.fichier), "projet");
    }
    QStringList importes;
    // Stands in for the real text import and records the name it is given. It returns true so that
    // ouvrir_vrn can report success on this route too.
    liens_lecture().import_texte = [&](const QString& n) {
        importes.append(n);
        return true;
    };
    EXPECT_TRUE(ouvrir_vrn(::projet(), nom, true));
    EXPECT_EQ(importes.size(), c.texte ? 1 : 0);
    // projet() left the table empty, so finding the name here proves that the project reader
    // really ran.
    if (!c.texte) {
        EXPECT_EQ(cellule(u"Nom", 1), QStringLiteral("projet"));
    }
}

// The traps are ".TXT" in a folder name, ".txt" before the real extension, upper-case extensions,
// and the reverse case of a .csv inside a folder containing ".vrn".
const CasExtension cas_extensions[] = {
    {"campagne.TXT.d/projet.vrn", false},
    {"mesures.txt.vrn", false},
    {"Projet.VRN", false},
    {"donnees.csv", true},
    {"DONNEES.TXT", true},
    {"export.vrn.d/x.csv", true},
};

INSTANTIATE_TEST_SUITE_P(Cas, Aiguillage, ::testing::ValuesIn(cas_extensions));

// An entry must open the file it names, not whatever now sits at its position in the recent list.
TEST_F(Commandes, ChaqueEntreeDeRouvrirOuvreLeFichierQuElleNomme)
{
    const QString a = projet(QStringLiteral("a.vrn"), "eau A");
    const QString b = projet(QStringLiteral("b.vrn"), "eau B");
    const QString c = projet(QStringLiteral("c.vrn"), "eau C");
    etat_programme().fichiers_recents[1] = a;
    etat_programme().fichiers_recents[2] = b;
    // The recent list is filled from index 1 but this list counts from 0, so entrees[1] is b,
    // taken from fichiers_recents[2].
    const QStringList entrees = entrees_rouvrir();
    ASSERT_EQ(entrees, (QStringList{a, b}));

    // A read in between rewrites the list; the entries already built keep their files.
    ASSERT_TRUE(lire_fichier_vrn(::projet(), c).lu);
    // After this shift position 2 holds a, while the entry built earlier still says b. Reopening
    // by position would load "eau A" and fail the checks below.
    etat_programme().fichiers_recents[1] = c;
    etat_programme().fichiers_recents[2] = a;
    etat_programme().fichiers_recents[3] = b;
    script.reponses_dlg.push_back(QLatin1Char('O'));
    const Affichage r = rouvrir(::projet(), entrees[1]);
    ASSERT_TRUE(r.lu);
    EXPECT_EQ(cellule(u"Nom", 1), QStringLiteral("eau B"));
    EXPECT_EQ(::projet().fichier_en_cours, b);
    EXPECT_TRUE(script.vus.last().contains(b));
}

// A .prn file takes another route: it raises panneau_prn and leaves the table alone, so no
// question is asked even though unsaved data are present.
TEST_F(Commandes, RouvrirUnPrnPrepareSeulementSonPanneau)
{
    const QString prn = chemin(QStringLiteral("chromato.prn"));
    QFile f(prn);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    table_chargee();
    const Affichage r = rouvrir(::projet(), prn);
    EXPECT_TRUE(r.panneau_prn);
    EXPECT_EQ(::projet().nb_analyse, 1);
    EXPECT_TRUE(script.vus.isEmpty());
}

// Reopening asks the same question as opening, and 'E' must leave the table and the current file
// untouched.
TEST_F(Commandes, RouvrirAnnuleNeChangeRien)
{
    const QString b = projet(QStringLiteral("b.vrn"), "eau B");
    table_chargee();
    script.reponses_dlg.push_back(QLatin1Char('E'));
    EXPECT_FALSE(rouvrir(::projet(), b).lu);
    EXPECT_EQ(cellule(u"Nom", 1), QStringLiteral("en place"));
    EXPECT_EQ(::projet().fichier_en_cours, QStringLiteral("/donnees/avant.vrn"));
}

TEST_F(Commandes, SauvegardeAutomatiqueTrouveeEtProposeeAuDemarrage)
{
    ajouter_analyse({{u"n", "1"}, {u"Nom", "avant la panne"}});
    ASSERT_EQ(sauvegarde_auto(::projet(), ModeSauvegarde::sauvegarde), QString());
    ASSERT_TRUE(QFileInfo::exists(rep_programme() + QStringLiteral("~vellarin.vrn")));

    // Emptying the table imitates a fresh start after a crash, with just the backup on disk.
    init_stringGrid1_n_analyse(::projet());
    complement_initialisation(::projet());
    script.reponses_confirmer.push_back(true);
    // An empty start-up argument means no file was requested, which is when the backup is offered.
    QString depart;
    const Affichage a = traite_parametre(::projet(), depart);
    EXPECT_TRUE(a.lu);
    EXPECT_EQ(cellule(u"Nom", 1), QStringLiteral("avant la panne"));
    // The restored data are in no project file: quitting must ask.
    EXPECT_TRUE(::projet().donnees_modifiees);
    EXPECT_TRUE(script.vus.last().contains(QStringLiteral("~vellarin.vrn")));

    // Declined: the backup is deleted and nothing is read.
    init_stringGrid1_n_analyse(::projet());
    complement_initialisation(::projet());
    script.reponses_confirmer.push_back(false);
    EXPECT_FALSE(traite_parametre(::projet(), depart).lu);
    EXPECT_EQ(::projet().nb_analyse, 0);
    EXPECT_FALSE(QFileInfo::exists(fichier_sauvegarde_auto()));
}

// The return value is an error text and is empty even when nothing was written, so each step also
// checks whether the file exists. Mode sortie removes the backup, leaving nothing to offer at the
// next start.
TEST_F(Commandes, SauvegardeAutomatiqueSelonLeMode)
{
    // An empty table writes no backup.
    EXPECT_EQ(sauvegarde_auto(::projet(), ModeSauvegarde::sauvegarde), QString());
    EXPECT_FALSE(QFileInfo::exists(fichier_sauvegarde_auto()));
    ajouter_analyse({{u"Nom", "x"}});
    ASSERT_EQ(sauvegarde_auto(::projet(), ModeSauvegarde::sauvegarde), QString());
    EXPECT_EQ(sauvegarde_auto(::projet(), ModeSauvegarde::sortie), QString());
    EXPECT_FALSE(QFileInfo::exists(fichier_sauvegarde_auto()));
    EXPECT_TRUE(script.vus.isEmpty());
}

TEST_F(Commandes, FichierDeLaLigneDeCommande)
{
    const QString p = projet(QStringLiteral("départ.vrn"), "eau de départ");
    ajouter_analyse({{u"Nom", "x"}});
    // Leaves a backup on disk, so the calls below would have something to offer if they wrongly
    // asked about it.
    ASSERT_EQ(sauvegarde_auto(::projet(), ModeSauvegarde::sauvegarde), QString());
    init_stringGrid1_n_analyse(::projet());
    complement_initialisation(::projet());

    // "z_exe.vrn" opens nothing and offers no backup.
    QString depart = QStringLiteral("z_exe.vrn");
    EXPECT_FALSE(traite_parametre(::projet(), depart).lu);
    // depart is both input and output: it is cleared once handled.
    EXPECT_TRUE(depart.isEmpty());
    EXPECT_TRUE(script.vus.isEmpty());

    // Another kind of file is ignored, without the backup question either.
    depart = chemin(QStringLiteral("notes.doc"));
    EXPECT_FALSE(traite_parametre(::projet(), depart).lu);
    EXPECT_TRUE(script.vus.isEmpty());

    // The path arrives wrapped in quotes, and the quotes must be gone from fichier_en_cours
    // afterwards.
    depart = QLatin1Char('"') + p + QLatin1Char('"');
    ::projet().donnees_modifiees = true;
    const Affichage a = traite_parametre(::projet(), depart);
    ASSERT_TRUE(a.lu);
    EXPECT_EQ(cellule(u"Nom", 1), QStringLiteral("eau de départ"));
    // The flag was raised just before the call, so this shows that loading clears it.
    EXPECT_FALSE(::projet().donnees_modifiees);
    EXPECT_EQ(::projet().fichier_en_cours, p);
    EXPECT_TRUE(depart.isEmpty());
}

TEST_F(Commandes, EnregistrerAjouteLExtensionEtOublieLesModifications)
{
    // An empty table is not saved.
    EXPECT_FALSE(commande_enregistrer(::projet()).lu);
    // The refusal is shown to the user once.
    EXPECT_EQ(script.vus.size(), 1);

    ajouter_analyse({{u"Nom", "à enregistrer"}});
    ::projet().donnees_modifiees = true;
    // The name has no extension: "campagne" must be written, and remembered, as "campagne.vrn".
    script.reponses_fichiers.push_back(chemin(QStringLiteral("campagne")));
    const Affichage a = commande_enregistrer(::projet());
    ASSERT_TRUE(a.lu);
    EXPECT_TRUE(QFileInfo::exists(chemin(QStringLiteral("campagne.vrn"))));
    EXPECT_FALSE(::projet().donnees_modifiees);
    EXPECT_EQ(::projet().fichier_en_cours, chemin(QStringLiteral("campagne.vrn")));
}

TEST_F(Commandes, RechargerLitLeFichierNommeSeulementSIlExiste)
{
    // A missing file is a silent refusal, with neither a message nor a question.
    EXPECT_FALSE(recharger(::projet(), chemin(QStringLiteral("parti.vrn"))).lu);
    EXPECT_TRUE(script.vus.isEmpty());
    const QString b = projet(QStringLiteral("b.vrn"), "eau B");
    table_chargee();
    // 'O' replaces the table and 'N' declines to save the unsaved one, in the order the questions
    // come.
    script.reponses_dlg = {QLatin1Char('O'), QLatin1Char('N')};
    ASSERT_TRUE(recharger(::projet(), b).lu);
    EXPECT_EQ(cellule(u"Nom", 1), QStringLiteral("eau B"));
    EXPECT_FALSE(::projet().donnees_modifiees);
}

// The text has six entries: the folder is at index 3 and the file name at index 5, both indented
// by 20 spaces, and the first is blank.
TEST_F(Commandes, TexteDuFichierEnCours)
{
    const QStringList l = texte_fichier_en_cours(dossier.path(), QStringLiteral("a.vrn"));
    ASSERT_EQ(l.size(), 6);
    EXPECT_TRUE(l[0].isEmpty());
    EXPECT_EQ(l[3], QString(20, QLatin1Char(' ')) + dossier.path());
    EXPECT_EQ(l[5], QString(20, QLatin1Char(' ')) + QStringLiteral("a.vrn"));
}

} // namespace
