/*
 * Checks the key = value parameter file, the files holding one line, the list of recent files, the
 * shortening of a path for menus and the search for a block in a tabbed memo. The fixture tests
 * put a starting file in the program folder, call one function, then compare both the value
 * returned and the lines left on disk, since several of the readers also write. They share the
 * state behind etat_programme(), which holds the recent-file slots and the path of the parameter
 * file, so a test that changes it must put it back. Messages meant for the user are collected in a
 * vus list, and the tests check when one appears and when none may. The writers of parameters and
 * of the recent list return an error text, empty on success.
 */
#include "core/dossier_programme_test.h"
#include "core/parametres.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Compared character for character with the first line of a parameter file created by the
// functions under test. The leading apostrophe is what marks a line as a comment.
const QString commentaire =
    QStringLiteral("'les lignes commençant par une appostophe sont ignorées (commentaires)");

// Goes through the program's own decoding and splitting, so a comparison made with it says nothing
// of the bytes on disk. The encoding check below opens the file itself for that reason.
QStringList lignes_de(const QString& chemin)
{
    return decouper_lignes(lire_fichier_texte(chemin).texte);
}

// Every test works in a folder of its own, never in the user's program folder.
class DossierProgramme : public TestDansDossierProgramme {
protected:
    void SetUp() override
    {
        TestDansDossierProgramme::SetUp();
        // The loop variable must be a reference: clearing copies would leave the paths in the
        // shared state.
        for (QString& s : etat_programme().fichiers_recents)
            s.clear();
    }
    void TearDown() override
    {
        // The paths stored during a test lead into its own folder and mean nothing to the test
        // that follows.
        for (QString& s : etat_programme().fichiers_recents)
            s.clear();
    }
    QString chemin(const QString& nom) const { return programme.chemin(nom); }
    QString prm() const { return chemin(QStringLiteral("~vellarin.~prm")); }
    void ecrire(const QString& nom, const QStringList& lignes)
    {
        // ASSERT_TRUE needs a function returning void, and when it fails it leaves this helper
        // only, not the test that called it.
        ASSERT_TRUE(ecrire_fichier_lignes(chemin(nom), lignes).isEmpty());
    }
};

using FichierParametre = DossierProgramme;

// One reading: avant is the file before the call and valeur the expected result. When ajoutee is
// false the file must keep exactly the lines of avant.
struct CasLecture {
    const char* nom;
    QStringList avant;
    QString cle, defaut;
    QString valeur;
    bool ajoutee; // the key line was appended with its default
};

// A read can write: a missing key is appended with its default. Reading CO with default 8.1 from
// "CO2 = 5" returns 8.1 and leaves "CO2 = 5" then "CO = 8.1". A key matches only whole and in the
// same case, and the first matching line wins. A run of = counts as one separator, but a later =
// ends the value, so "rep_vrn=C:\x=y" gives "C:\x". A key without a value counts as found and
// gives an empty string, not the default.
TEST_F(FichierParametre, LectureDesLignes)
{
    const QString co = QStringLiteral("CO"), defaut = QStringLiteral("8.1");
    // clang-format off
    const CasLecture cas[] = {
        {"cle simple", {QStringLiteral("CO = 7.5")}, co, defaut, QStringLiteral("7.5"), false},
        // A key that is the beginning of another key is not that key.
        {"prefixe", {QStringLiteral("CO2 = 5")}, co, defaut, defaut, true},
        {"cle plus longue", {QStringLiteral("CO = 1"), QStringLiteral("CO2 = 5")}, QStringLiteral("CO2"), QString(), QStringLiteral("5"), false},
        {"point-virgule", {QStringLiteral("f_mul = 1;5")}, QStringLiteral("f_mul"), QString(), QStringLiteral("1 5"), false},
        {"deux =", {QStringLiteral("rep_vrn=C:\\x=y")}, QStringLiteral("rep_vrn"), QString(), QStringLiteral("C:\\x"), false},
        {"suite de =", {QStringLiteral("CO == 4")}, co, defaut, QStringLiteral("4"), false},
        {"casse", {QStringLiteral("co = 3")}, co, defaut, defaut, true},
        {"cle seule", {QStringLiteral("CO")}, co, defaut, QString(), false},
        {"commentaire", {QStringLiteral("'CO = 9")}, co, defaut, defaut, true},
        {"tabulations", {QStringLiteral("\tCO\t=\t7\t")}, co, defaut, QStringLiteral("7"), false},
        {"blancs", {QStringLiteral("   T1/2   =   12.32  ")}, QStringLiteral("T1/2"), QString(), QStringLiteral("12.32"), false},
        {"premiere ligne", {QStringLiteral("CO = 1"), QStringLiteral("CO = 2")}, co, defaut, QStringLiteral("1"), false},
        {"accents", {QStringLiteral("rep_vrn = /home/é/Données")}, QStringLiteral("rep_vrn"), QString(), QStringLiteral("/home/é/Données"), false},
    };
    // clang-format on
    for (const CasLecture& c : cas) {
        SCOPED_TRACE(c.nom);
        ecrire(QStringLiteral("~vellarin.~prm"), c.avant);
        // Starts non-empty so that the check below proves the call cleared it on success, rather
        // than merely left it alone.
        QString erreur = QStringLiteral("?");
        EXPECT_EQ(lire_variable(prm(), c.cle, c.defaut, &erreur), c.valeur);
        EXPECT_TRUE(erreur.isEmpty());
        const QStringList attendu =
            c.ajoutee ? c.avant + QStringList{c.cle + QStringLiteral(" = ") + c.defaut} : c.avant;
        EXPECT_EQ(lignes_de(prm()), attendu);
        // The second reader must agree with the first. After an append it finds the default that
        // was just written.
        EXPECT_EQ(lire_variable_existante(prm(), c.cle), c.ajoutee ? c.defaut : c.valeur);
    }
    // Neither finding a key nor appending one may show the user a message.
    EXPECT_TRUE(questions.vus.isEmpty());
}

// One write of CO = 9: apres is the whole file expected afterwards, untouched lines included.
struct CasEcriture {
    const char* nom;
    QStringList avant, apres;
};

// When the key exists, each of its lines is rewritten and blank lines are dropped; when it does
// not, one line is appended and blank lines stay. So "CO = 1", "y = 2", "CO=3" becomes "CO = 9",
// "y = 2", "CO = 9", and no duplicate keeps an old value. Tabs and semicolons around the key count
// as blanks: "CO;=;2" is a line of CO too.
TEST_F(FichierParametre, EcritureDesLignes)
{
    const QString co9 = QStringLiteral("CO = 9");
    const CasEcriture cas[] = {
        // The line of CO2 is left alone: CO is appended.
        {"prefixe", {commentaire, QStringLiteral("CO2 = 5")}, {commentaire, QStringLiteral("CO2 = 5"), co9}},
        {"lignes vides retirees a la reecriture",
         {commentaire, QString(), QStringLiteral("CO = 1"), QStringLiteral("  "), QStringLiteral("CO2 = 5")},
         {commentaire, co9, QStringLiteral("CO2 = 5")}},
        {"lignes vides gardees a l'ajout",
         {commentaire, QString(), QStringLiteral("x = 1"), QString()},
         {commentaire, QString(), QStringLiteral("x = 1"), QString(), co9}},
        {"chaque ligne de la cle",
         {QStringLiteral("CO = 1"), QStringLiteral("y = 2"), QStringLiteral("CO=3")},
         {co9, QStringLiteral("y = 2"), co9}},
        {"tabulation et point-virgule", {QStringLiteral("\tCO\t=\t1"), QStringLiteral("CO;=;2")}, {co9, co9}},
        {"casse", {QStringLiteral("co = 1")}, {QStringLiteral("co = 1"), co9}},
        {"cle seule", {QStringLiteral("CO")}, {co9}},
        {"commentaire", {QStringLiteral("'CO = 1")}, {QStringLiteral("'CO = 1"), co9}},
    };
    for (const CasEcriture& c : cas) {
        SCOPED_TRACE(c.nom);
        ecrire(QStringLiteral("~vellarin.~prm"), c.avant);
        EXPECT_TRUE(ecrire_variable(prm(), QStringLiteral("CO"), QStringLiteral("9")).isEmpty());
        EXPECT_EQ(lignes_de(prm()), c.apres);
    }
}

TEST_F(FichierParametre, FichierAbsentCreeAvecSonCommentaire)
{
    // Reading is enough to create the file: the default is returned and also stored, below the
    // comment line.
    EXPECT_EQ(lire_variable(prm(), QStringLiteral("langage"), QStringLiteral("Vellarin_lng.fr.txt")),
              QStringLiteral("Vellarin_lng.fr.txt"));
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(lignes_de(prm()), (QStringList{commentaire, QStringLiteral("langage = Vellarin_lng.fr.txt")}));
    // The comment line is written in Windows-1252.
    QFile f(prm());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The literal is cut after \xE7 because a hexadecimal escape takes every hex digit that
    // follows, and the "a" of "ant" is one.
    EXPECT_TRUE(f.readAll().startsWith("'les lignes commen\xE7"
                                       "ant"));

    const QString autre = chemin(QStringLiteral("autre.~prm"));
    // Writing to a missing file creates it in the same way, comment line first.
    EXPECT_TRUE(ecrire_variable(autre, QStringLiteral("quit_direct"), QStringLiteral("true")).isEmpty());
    EXPECT_EQ(lignes_de(autre), (QStringList{commentaire, QStringLiteral("quit_direct = true")}));
}

TEST_F(FichierParametre, ValeurReluTelleQuelle)
{
    // A non-Latin folder name forces UTF-8 and must come back whole; a line end
    // inside a value must not open a line of its own.
    const QString dossier_grec = QString::fromUtf16(u"/home/Ωμέγα/données");
    ASSERT_TRUE(ecrire_variable(prm(), QStringLiteral("rep_vrn"), dossier_grec).isEmpty());
    EXPECT_EQ(lire_variable(prm(), QStringLiteral("rep_vrn"), QString()), dossier_grec);
    ASSERT_TRUE(ecrire_variable(prm(), QStringLiteral("rep_xls"), QStringLiteral("a\nCO = 1")).isEmpty());
    // Had the line end been written as it stands, the file would hold a line "CO = 1" and this
    // would return 1.
    EXPECT_EQ(lire_variable_existante(prm(), QStringLiteral("CO")), QString());
}

// Unlike lire_variable, this reader never adds anything: a missing file gives an empty value and
// one message, and a missing key gives an empty value with the file unchanged.
TEST_F(FichierParametre, LectureSansFichierSignaleeSansCreation)
{
    EXPECT_EQ(lire_variable_existante(prm(), QStringLiteral("CO")), QString());
    EXPECT_FALSE(QFileInfo::exists(prm()));
    ASSERT_EQ(questions.vus.size(), 1);
    // The message opens with the full path and closes with the key in parentheses; the part
    // between them is left unchecked.
    EXPECT_TRUE(questions.vus.at(0).startsWith(prm() + QStringLiteral(" introuvable (L371)\n\ndans ")));
    EXPECT_TRUE(questions.vus.at(0).endsWith(QStringLiteral("\n\n (CO)")));

    ecrire(QStringLiteral("~vellarin.~prm"), {QStringLiteral("x = 1")});
    EXPECT_EQ(lire_variable_existante(prm(), QStringLiteral("CO")), QString());
    EXPECT_EQ(lignes_de(prm()), QStringList{QStringLiteral("x = 1")});
}

TEST_F(FichierParametre, EchecDEcritureSignale)
{
    // A parameter file whose folder cannot exist (its parent is a file).
    ecrire(QStringLiteral("un_fichier"), {QStringLiteral("x")});
    const QString impossible = chemin(QStringLiteral("un_fichier/~vellarin.~prm"));
    EXPECT_FALSE(ecrire_variable(impossible, QStringLiteral("CO"), QStringLiteral("1")).isEmpty());
    QString erreur;
    // The default still comes back when its line cannot be stored, so the caller has a usable
    // value and learns of the failure only through erreur.
    EXPECT_EQ(lire_variable(impossible, QStringLiteral("CO"), QStringLiteral("8.1"), &erreur),
              QStringLiteral("8.1"));
    EXPECT_FALSE(erreur.isEmpty());
    {
        // The writers whose callers have nothing to say tell the user themselves.
        InviteScriptee script;
        // Messages of the calls in this block go to script, so its count is not mixed with that of
        // questions.
        InviteTemporaire garde(script);
        EXPECT_FALSE(
            ecrire_ligne_fichier(QStringLiteral("un_fichier/~vellarin.~ter"), QStringLiteral("/a/b")));
        // retenir_variable takes its path from the shared state, hence the save here. It is
        // restored before the ASSERT below, which would otherwise leave the impossible path in
        // place on failure.
        const QString avant = etat_programme().fichier_parametre;
        etat_programme().fichier_parametre = impossible;
        EXPECT_FALSE(retenir_variable(QStringLiteral("rep_vrn"), QStringLiteral("/a")));
        etat_programme().fichier_parametre.clear();
        EXPECT_FALSE(retenir_variable(QStringLiteral("rep_vrn"), QStringLiteral("/a"))); // no file: silent
        etat_programme().fichier_parametre = avant;
        // Three calls fail but only two messages are expected, which proves that the call with an
        // empty path said nothing. ASSERT also guards the two accesses by index that follow.
        ASSERT_EQ(script.vus.size(), 2) << script.vus.join(u'\n').toStdString();
        EXPECT_TRUE(script.vus[0].contains(QStringLiteral("un_fichier/~vellarin.~ter")));
        EXPECT_TRUE(script.vus[1].contains(impossible));
    }

    // A parameter file that cannot be read is never replaced.
    QDir().mkpath(prm());
    // A folder now stands at the parameter file's path: something exists there but cannot be read
    // as text. Both calls must report an error and leave the folder in place.
    EXPECT_FALSE(ecrire_variable(prm(), QStringLiteral("CO"), QStringLiteral("1")).isEmpty());
    EXPECT_EQ(lire_variable(prm(), QStringLiteral("CO"), QStringLiteral("8.1"), &erreur),
              QStringLiteral("8.1"));
    EXPECT_FALSE(erreur.isEmpty());
    EXPECT_TRUE(QFileInfo(prm()).isDir());
}

using FichiersUneLigne = DossierProgramme;

TEST_F(FichiersUneLigne, EcritureEtLecture)
{
    // A colon after a letter is part of a folder name, never a drive to refuse.
    for (const QString& chemin :
         {QStringLiteral("/home/moi/a: b/zones.ternaire.txt"), QStringLiteral("/home/moi/Data:2024"),
          QStringLiteral("a:"), QStringLiteral("/mnt/A:/eaux")}) {
        // Inside this loop chemin is the path being stored and hides the fixture's method of the
        // same name.
        ASSERT_TRUE(ecrire_ligne_fichier(QStringLiteral("~vellarin.~ter"), chemin)) << chemin.toStdString();
        EXPECT_EQ(lire_ligne_fichier(QStringLiteral("~vellarin.~ter")), chemin);
    }
    ASSERT_TRUE(ecrire_ligne_fichier(QStringLiteral("~vellarin.~ter"), QStringLiteral("autre")));
    // The bare file name was resolved inside the program folder, and the new line replaced the
    // former one instead of following it.
    EXPECT_EQ(lignes_de(chemin(QStringLiteral("~vellarin.~ter"))), QStringList{QStringLiteral("autre")});
    EXPECT_EQ(lire_ligne_fichier(QStringLiteral("absent.txt")), QString());
}

// Lines count from 0. With three lines, 2 and 7 both give "l2"; an empty or missing file has no
// last line to fall back on and gives an empty string.
TEST_F(FichiersUneLigne, LigneN)
{
    ecrire(QStringLiteral("vellarin.~ded"),
           {QStringLiteral("l0"), QStringLiteral("l1"), QStringLiteral("l2")});
    ecrire(QStringLiteral("vide.txt"), {});
    const std::tuple<QString, int, QString> cas[] = {
        {QStringLiteral("vellarin.~ded"), 0, QStringLiteral("l0")},
        {QStringLiteral("vellarin.~ded"), 2, QStringLiteral("l2")},
        {QStringLiteral("vellarin.~ded"), 7, QStringLiteral("l2")}, // past the end: the last line
        {QStringLiteral("vide.txt"), 0, QString()},
        {QStringLiteral("absent.txt"), 1, QString()},
    };
    for (const auto& [nom, n, attendu] : cas)
        EXPECT_EQ(lire_ligne_n(nom, n), attendu) << nom.toStdString() << " " << n;
}

// A file missing from the program folder is read from its "livre" subfolder. Writing creates the
// copy in the program folder, which from then on is the one read.
TEST_F(FichiersUneLigne, CopieLivreeQuandLeDossierProgrammeNenAPas)
{
    QDir().mkpath(chemin(QStringLiteral("livre")));
    ASSERT_TRUE(
        ecrire_fichier_lignes(chemin(QStringLiteral("livre/rep_nom_R_script.txt")), {QStringLiteral("livre")})
            .isEmpty());
    EXPECT_EQ(lire_ligne_fichier(QStringLiteral("rep_nom_R_script.txt")), QStringLiteral("livre"));
    ASSERT_TRUE(ecrire_ligne_fichier(QStringLiteral("rep_nom_R_script.txt"), QStringLiteral("propre")));
    EXPECT_EQ(lire_ligne_fichier(QStringLiteral("rep_nom_R_script.txt")), QStringLiteral("propre"));
}

class ListeRecents : public DossierProgramme {
protected:
    QStringList donnees; // d1 .. d7, existing data files
    const QString liste = QStringLiteral("~vellarin.~rvr");

    void SetUp() override
    {
        DossierProgramme::SetUp();
        for (int i = 1; i <= 7; ++i) {
            donnees.append(chemin(QStringLiteral("donnees %1.vrn").arg(i)));
            // The files must really exist, because reading the list skips paths that lead to
            // nothing.
            ASSERT_TRUE(ecrire_fichier_texte(donnees.back(), QStringLiteral("x")).isEmpty());
        }
    }
    // Counts from 1 like the file names: d(1) is donnees[0], "donnees 1.vrn".
    QString d(int i) const { return donnees.at(i - 1); }
    // Slot 0 is left out: the list proper starts at index 1 and has five places. The trailing
    // underscore avoids the slots macro defined by Qt.
    QStringList slots_() const
    {
        return QStringList(etat_programme().fichiers_recents.begin() + 1,
                           etat_programme().fichiers_recents.end());
    }
};

// Slots fill in the order of the file. In the first case the blank line, the second d(1) and the
// absent path are skipped, d(2) to d(5) follow, and d(6) finds no place left. With fewer than five
// files the remaining slots are empty and are written as empty lines.
TEST_F(ListeRecents, LectureGardeCinqFichiersExistantsDistincts)
{
    const QString absent = chemin(QStringLiteral("disparu.vrn"));
    struct Cas {
        const char* nom;
        QStringList fichier, slots_;
    };
    const Cas cas[] = {
        {"doublons, vides et absents sautes",
         {d(1), QString(), d(1), absent, d(2), d(3), d(4), d(5), d(6)},
         {d(1), d(2), d(3), d(4), d(5)}},
        {"moins de cinq", {absent, d(3)}, {d(3), QString(), QString(), QString(), QString()}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ecrire(liste, c.fichier);
        EXPECT_TRUE(lire_fichiers_recents(liste).isEmpty());
        EXPECT_EQ(slots_(), c.slots_);
        EXPECT_EQ(lignes_de(chemin(liste)), c.slots_); // rewritten, one line per slot
    }
}

TEST_F(ListeRecents, SansFichierListeVide)
{
    // A slot is filled beforehand to show that reading a missing list empties the slots rather
    // than leaving them as they were.
    etat_programme().fichiers_recents[1] = d(1);
    EXPECT_TRUE(lire_fichiers_recents(liste).isEmpty());
    EXPECT_EQ(slots_(), QStringList(5));
    // A missing list is not created by reading it, unlike a parameter file.
    EXPECT_FALSE(QFileInfo::exists(chemin(liste)));
}

TEST_F(ListeRecents, AjoutLePlusRecentEnTeteCinqAuPlus)
{
    // Each new file goes to the head and pushes the others down, so the sixth drives out d(1).
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(ajouter_fichier_recent(liste, d(i)).isEmpty());
    const QStringList attendu{d(6), d(5), d(4), d(3), d(2)};
    EXPECT_EQ(slots_(), attendu);
    EXPECT_EQ(lignes_de(chemin(liste)), attendu);

    // A file already listed keeps its place, whichever slot it holds.
    for (int i : {6, 4, 2}) {
        // These hold the first, third and last slots in turn; none of them may move to the head.
        EXPECT_TRUE(ajouter_fichier_recent(liste, d(i)).isEmpty());
        EXPECT_EQ(slots_(), attendu);
    }
}

// Disk and memory differ for a while: after d(1) is deleted, adding d(3) writes only d(3) and
// d(2), while the slots still hold d(3), d(2), d(1). Reading the list again brings them into line.
TEST_F(ListeRecents, FichierDisparuRetireDuFichierListe)
{
    ajouter_fichier_recent(liste, d(1));
    ajouter_fichier_recent(liste, d(2));
    ASSERT_TRUE(QFile::remove(d(1)));
    ajouter_fichier_recent(liste, d(3));
    EXPECT_EQ(lignes_de(chemin(liste)), (QStringList{d(3), d(2)}));
    EXPECT_EQ(slots_(), (QStringList{d(3), d(2), d(1), QString(), QString()}));
    // The next start drops it from memory too.
    lire_fichiers_recents(liste);
    EXPECT_EQ(slots_(), (QStringList{d(3), d(2), QString(), QString(), QString()}));
}

TEST_F(ListeRecents, EchecDEcritureSignale)
{
    ecrire(QStringLiteral("un_fichier"), {QStringLiteral("x")});
    // d(1) exists, so the failure can only come from writing the list under a path whose parent is
    // a file.
    EXPECT_FALSE(ajouter_fichier_recent(QStringLiteral("un_fichier/~vellarin.~rvr"), d(1)).isEmpty());
}

TEST(RaccourcirChemin, FormeCourtePourLesMenus)
{
    // The folder is set under /tmp explicitly because the expected short form starts with "/tmp/",
    // whatever temporary folder the system uses.
    QTemporaryDir tmp(QStringLiteral("/tmp/prm-XXXXXX"));
    ASSERT_TRUE(tmp.isValid());
    const QString campagne = tmp.filePath(QStringLiteral("Donnees/Campagne 2004"));
    ASSERT_TRUE(QDir().mkpath(campagne));
    const QString eaux = campagne + QStringLiteral("/eaux.vrn");
    ASSERT_TRUE(ecrire_fichier_texte(eaux, QStringLiteral("x")).isEmpty());
    // With a limit of 20 the long path becomes "/tmp/.../eaux.vrn", 17 characters. With 1000 it
    // comes back whole, without its outer blanks. An empty result means there is no such data
    // file.
    const std::tuple<QString, int, QString> cas[] = {
        {eaux, 20, QStringLiteral("/tmp/.../eaux.vrn")},
        {eaux, 1000, eaux},
        {QStringLiteral("  ") + eaux + QStringLiteral(" "), 1000, eaux},
        {campagne + QStringLiteral("/absent.vrn"), 20, QString()},
        {campagne, 20, QString()}, // a folder is not a data file
        {QString(), 20, QString()},
    };
    for (const auto& [c, n, attendu] : cas)
        EXPECT_EQ(raccourcir_chemin(c, n), attendu) << c.toStdString() << " " << n;
}

TEST(BlocMemo6, BlocDUneCle)
{
    const QStringList memo{
        QStringLiteral("#DEBUT"),         // 0
        QStringLiteral("d1"),             // 1
        QStringLiteral("  \tx"),          // 2 first field blank: ends the block
        QStringLiteral("#TABLEAU\tx\ty"), // 3
        QStringLiteral("a\tb"),           // 4
        QString(),                        // 5 entirely empty: does not end it
        QStringLiteral("c\td"),           // 6
        QStringLiteral("\t\t"),           // 7 ends it
        QStringLiteral("#MESURES"),       // 8
        QStringLiteral("m1\tm2"),         // 9
        QStringLiteral("m3"),             // 10
    };
    const std::tuple<QString, int, int> cas[] = {
        {QStringLiteral("#DEBUT"), 1, 1},       {QStringLiteral("#TABLEAU"), 4, 6},
        {QStringLiteral("#MESURES"), 9, 10}, // no ending line: up to the last line
        {QStringLiteral("#ALTITUDES"), -1, -1}, {QStringLiteral("x"), -1, -1}, // only in a second field
    };
    for (const auto& [cle, debut, fin] : cas) {
        // 99 is neither an expected index nor -1, so the function must set both bounds itself,
        // even when the key is not found.
        int d = 99, f = 99;
        bloc_memo6(memo, cle, d, f);
        EXPECT_EQ(d, debut) << cle.toStdString();
        EXPECT_EQ(f, fin) << cle.toStdString();
    }
}

} // namespace
