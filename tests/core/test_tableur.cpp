// The connection the importers use: refusals with their messages, the sheet
// list, a workbook read anew at every open, cells written back into an .xlsx.
#include "chemins_test.h"
#include "io/tableur.h"

#include "core/dossier_programme_test.h"
#include "core/etat_programme.h"
#include "core/langue.h"
#include "io/import_feuille.h"
#include "io/lecture_fichiers.h"
#include "io/projet_vrn.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Path of a fixture workbook at its original place. Tests that write cells go through copie
// instead, so that the fixtures stay unchanged.
QString donnee(const QString& nom)
{
    return (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/classeurs/")) + nom;
}

// Puts the sheet number, the text-only flag and the choice of Excel back to known values before
// and after each test, since the connection functions read them from shared state and not from
// arguments.
class Tableur : public TestDansDossierProgramme {
protected:
    void SetUp() override
    {
        TestDansDossierProgramme::SetUp();
        choix_feuille().numero_feuille = 1;
        etat_programme().tableur_excel = false;
        liens_lecture().fichiers_texte_seulement = false;
    }
    void TearDown() override
    {
        // Some tests end while still connected, and a failed ASSERT can leave a connection open
        // too. It is closed here so that the next test starts without one.
        deconnecter_tableur();
        choix_feuille().numero_feuille = 1;
        liens_lecture().fichiers_texte_seulement = false;
        etat_programme().tableur_excel = false;
    }
    // A copy of a fixture in the test's folder.
    QString copie(const QString& fixture, const QString& nom)
    {
        // QFile::copy refuses to overwrite, so an earlier copy of the same name is removed first;
        // the test that swaps a workbook under one path needs this. The permissions are then set
        // because a copy takes those of its source, which may be read-only. A folder given in nom
        // must already exist.
        const QString c = programme.chemin(nom);
        QFile::remove(c);
        EXPECT_TRUE(QFile::copy(donnee(fixture), c));
        QFile::setPermissions(c, QFile::ReadOwner | QFile::WriteOwner);
        return c;
    }
    // Whole content of a file, to compare it before and after a connection. A file that cannot be
    // opened gives an empty array.
    static QByteArray octets(const QString& chemin)
    {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(Tableur, RefusAvecSonMessage)
{
    struct Cas {
        QString fichier;
        bool texte_seulement;
        int numero;
        QString message;
    };
    // The two add-in files are not created either, yet they get the add-in message and not the one
    // for an absent file: the extension is checked first, whatever its case. The last case asks
    // for sheet 4 of a workbook that has three.
    const QString absent = programme.chemin(QStringLiteral("absent.xlsx"));
    const Cas cas[] = {
        {donnee(QStringLiteral("cellules.xlsx")), true, 1, ww(897)},
        {programme.chemin(QStringLiteral("macros.xla")), false, 1,
         ww(1111) + QStringLiteral("macros.xla") + ww(1112) + QStringLiteral("\n\n") + ww(1113) +
             QLatin1Char('\n')},
        {programme.chemin(QStringLiteral("Macros.XLAM")), false, 1,
         ww(1111) + QStringLiteral("Macros.XLAM") + ww(1112) + QStringLiteral("\n\n") + ww(1113) +
             QLatin1Char('\n')},
        {absent, false, 1,
         ww(1117) + absent + ww(1118) + QStringLiteral("1 \n\n") + ww(1600) + QStringLiteral(" ...\n")},
        {donnee(QStringLiteral("cellules.ods")), false, 4,
         ww(1117) + donnee(QStringLiteral("cellules.ods")) + ww(1118) + QStringLiteral("4 \n\n") + ww(1605) +
             QStringLiteral(" 4 ...\n")},
    };
    for (const Cas& c : cas) {
        // Messages pile up in vus, so it is emptied for each case; the comparison below then
        // proves that one refusal gives exactly one message.
        questions.vus.clear();
        liens_lecture().fichiers_texte_seulement = c.texte_seulement;
        choix_feuille().numero_feuille = c.numero;
        EXPECT_FALSE(connecter_tableur(c.fichier)) << qPrintable(c.fichier);
        EXPECT_FALSE(tableur_connecte());
        EXPECT_EQ(questions.vus, QStringList{c.message}) << qPrintable(c.fichier);
        EXPECT_EQ(lire_cellule(1, 1), QStringLiteral("???"));
    }
}

TEST_F(Tableur, FeuilleChoisieEtListeDesFeuilles)
{
    for (const char* format : {"xlsx", "ods", "xls"}) {
        // Sheet numbers count from 1, so 2 picks Données 2021, the second name of the list. The
        // three formats must give the same answers.
        choix_feuille().numero_feuille = 2;
        const QString fichier = QStringLiteral("cellules.") + QString::fromUtf8(format);
        ASSERT_TRUE(connecter_tableur(donnee(fichier))) << format;
        EXPECT_TRUE(questions.vus.isEmpty());
        EXPECT_EQ(classeur_connecte(), donnee(fichier));
        EXPECT_EQ(lire_cellule(2, 1), QStringLiteral("P1")) << format;
        ASSERT_NE(feuille_connectee(), nullptr);
        EXPECT_EQ(feuille_connectee()->nb_lignes(), 2);
        const ListeFeuilles l = liste_feuilles();
        EXPECT_EQ(l.noms, (QStringList{QStringLiteral("Cellules"), QStringLiteral("Données 2021"),
                                       QStringLiteral("Vide")}));
        // The list carries the bare file name, whereas classeur_connecte gives the full path.
        EXPECT_EQ(l.classeur, fichier);
        EXPECT_EQ(l.numero, 2);
        EXPECT_EQ(l.choisie, QStringLiteral("Données 2021"));
        deconnecter_tableur();
        EXPECT_FALSE(tableur_connecte());
        // After closing, the sheet pointer is null again, so a caller must not keep it beyond the
        // connection.
        EXPECT_EQ(feuille_connectee(), nullptr);
        EXPECT_EQ(lire_cellule(2, 1), QStringLiteral("???"));
    }
}

TEST_F(Tableur, DossierNommeCommeUneMacroComplementaire)
{
    // Only the file's own extension tells an add-in.
    ASSERT_TRUE(QDir(programme.dossier.path()).mkdir(QStringLiteral("compta.xla")));
    // The folder has to be made first, as QFile::copy does not create it. The path contains .xla
    // but the file ends in .xlsx, so a search through the whole path would wrongly refuse it.
    const QString chemin = copie(QStringLiteral("cellules.xlsx"), QStringLiteral("compta.xla/analyses.xlsx"));
    EXPECT_TRUE(connecter_tableur(chemin));
    EXPECT_TRUE(questions.vus.isEmpty());
}

TEST_F(Tableur, ClasseurModifieSurLeDisqueReluAChaqueOuverture)
{
    for (const char* format : {"xlsx", "ods"}) {
        const QString nom = QStringLiteral("donnees.") + QString::fromUtf8(format);
        const QString chemin = copie(QStringLiteral("cellules.") + QString::fromUtf8(format), nom);
        ASSERT_TRUE(connecter_tableur(chemin));
        // Fixes what the first workbook holds at this cell, so that the different value read below
        // can come from nothing but the replaced file.
        EXPECT_EQ(lire_cellule(1, 1), QStringLiteral("cas"));
        deconnecter_tableur();
        // The same path now holds another workbook.
        copie(QStringLiteral("particularites.") + QString::fromUtf8(format), nom);
        // A content kept in memory under its path would still give the old cell and the old sheet
        // names here. Both are checked, since they are asked for through different functions.
        ASSERT_TRUE(connecter_tableur(chemin));
        EXPECT_NE(lire_cellule(1, 1), QStringLiteral("cas")) << format;
        EXPECT_EQ(liste_feuilles().noms, QStringList{QStringLiteral("Particularités")}) << format;
        deconnecter_tableur();
    }
}

TEST_F(Tableur, CellulesEcritesEnregistreesALaFermeture)
{
    const QString chemin = copie(QStringLiteral("cellules.xlsx"), QStringLiteral("modele.xlsx"));
    choix_feuille().numero_feuille = 2;
    // With the last argument false, the cells written go back into the file itself; the next test
    // passes true to leave it untouched.
    ASSERT_TRUE(connecter_tableur_open_visible(chemin, false, false));
    ecrire_cellule(12, 1, QStringLiteral("Forage 1"));
    ecrire_cellule(12, 4, QStringLiteral("12.5"));
    // A null string empties the cell, which held P1 in the fixture. It must still be empty after
    // the file is saved and opened again.
    ecrire_cellule(2, 1, QString());
    // Cells count from 1, so index 0 is outside the sheet. The write is expected to be dropped
    // without a message and without touching its neighbour, which still reads Nom at the end.
    ecrire_cellule(0, 1, QStringLiteral("hors de la feuille"));
    // What is written reads back at once.
    EXPECT_EQ(lire_cellule(12, 1), QStringLiteral("Forage 1"));
    EXPECT_EQ(lire_cellule(2, 1), QString());
    // A new connection saves the previous one first.
    choix_feuille().numero_feuille = 1;
    // There is no disconnection before this call on purpose: connecting elsewhere has to save
    // modele.xlsx by itself. The disconnection that follows closes the .ods, to which nothing was
    // written.
    ASSERT_TRUE(connecter_tableur(donnee(QStringLiteral("cellules.ods"))));
    deconnecter_tableur();
    // A file that cannot be saved is reported through a message, so an empty list means that both
    // closings went through.
    EXPECT_TRUE(questions.vus.isEmpty()) << qPrintable(questions.vus.join(QLatin1Char('\n')));

    // The number was set to 1 for the other workbook and must be 2 again to find the sheet that
    // was written.
    choix_feuille().numero_feuille = 2;
    ASSERT_TRUE(connecter_tableur(chemin));
    EXPECT_EQ(lire_cellule(1, 1), QStringLiteral("Nom"));
    EXPECT_EQ(lire_cellule(2, 1), QString());
    EXPECT_EQ(lire_cellule(12, 1), QStringLiteral("Forage 1"));
    EXPECT_EQ(lire_cellule(12, 4), QStringLiteral("12.5"));
}

TEST_F(Tableur, FichierLaisseIntactQuandIlNePeutEtreEcrit)
{
    struct Cas {
        QString fixture;
        bool copie;
        QString message; // empty: nothing to say
    };
    // Must be the very path that copie builds below, c. plus the suffix of the fixture, because
    // the message quotes it in full.
    const QString ods = programme.chemin(QStringLiteral("c.ods"));
    // Two reasons to leave the file alone: the .xlsx is opened as a copy, so its changes are
    // dropped in silence, and the .ods cannot be written back, which the user is told.
    const Cas cas[] = {
        {QStringLiteral("cellules.xlsx"), true, QString()},
        {QStringLiteral("cellules.ods"), false, ww(1607) + ods + ww(1608)},
    };
    for (const Cas& c : cas) {
        questions.vus.clear();
        const QString chemin = copie(c.fixture, QStringLiteral("c.") + QFileInfo(c.fixture).suffix());
        const QByteArray avant = octets(chemin);
        ASSERT_TRUE(connecter_tableur_open_visible(chemin, false, c.copie));
        ecrire_cellule(1, 1, QStringLiteral("écrit"));
        // The written cell reads back in both cases, so reading it does not tell whether it will
        // be saved; that is settled at disconnection.
        EXPECT_EQ(lire_cellule(1, 1), QStringLiteral("écrit"));
        deconnecter_tableur();
        EXPECT_EQ(octets(chemin), avant) << qPrintable(c.fixture);
        // An empty message has to become an empty list, because a list made from an empty string
        // would still hold one element.
        EXPECT_EQ(questions.vus, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
}

TEST_F(Tableur, ProgrammeQuiMontreLesClasseurs)
{
    const QString fichier = programme.chemin(QStringLiteral("rep_nom_openoffice_scalc.txt"));
    // Opening with WriteOnly empties the file, so each call replaces the whole text. The file is
    // closed when the lambda returns, before executable_tableur reads it.
    const auto ecrire = [&](const QString& texte) {
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texte.toUtf8());
    };
    // No file: the desktop's choice.
    EXPECT_EQ(executable_tableur(), QString());
    // A program of the folder.
    const QString programme_calc = programme.chemin(QStringLiteral("calc"));
    {
        // An empty file is enough, since the program is looked up and not started. The inner block
        // closes it before the lookup.
        QFile f(programme_calc);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The second line gives the folder and the third the program name; the path returned is the
    // two joined.
    ecrire(QStringLiteral("tableur\n") + programme.dossier.path() + QStringLiteral("\ncalc\n"));
    EXPECT_EQ(executable_tableur(), programme_calc);
    EXPECT_TRUE(questions.vus.isEmpty());
    // Excel chosen: the desktop's choice again.
    etat_programme().tableur_excel = true;
    EXPECT_EQ(executable_tableur(), QString());
    // Needed for the last case: with Excel chosen, the answer would be empty whatever the file
    // says.
    etat_programme().tableur_excel = false;
    // A program that does not exist: the offer to edit the file.
    ecrire(QStringLiteral("tableur\n") + programme.dossier.path() + QStringLiteral("\nabsent_calc\n"));
    // The answer must be queued before the call, which asks its question while it runs. With N,
    // the path built from the file is still returned although no such program exists.
    questions.reponses_dlg.push_back(QLatin1Char('N'));
    EXPECT_EQ(executable_tableur(), programme.chemin(QStringLiteral("absent_calc")));
    ASSERT_EQ(questions.vus.size(), 1);
    EXPECT_TRUE(questions.vus.first().contains(QStringLiteral("rep_nom_openoffice_scalc.txt")));

    EXPECT_EQ(dossier_special(0), QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

} // namespace
