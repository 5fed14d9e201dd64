/*
 * Checks how a spreadsheet template becomes the user's working copy, and how the C14 copy is then
 * filled from the analysis table. The first tests use tiny files whose bytes tell template from
 * copy, in a temporary program folder, with a script answering the questions. The ModeleC14 tests
 * work on the real template: analyses go into the table, remplir_modele_c14 writes the copy, and
 * openpyxl reads it back, so that cell types are judged by another library. The folder settings
 * must be in place before a path is asked for.
 */
#include "chemins_test.h"
#include "core/projet.h"
#include "core/tableau.h"
#include "dossier_programme_test.h"
#include "fixture_tableau.h"
#include "io/lecture_fichiers.h"
#include "io/modeles.h"
#include "io/projet_vrn.h"
#include "python_openpyxl.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

const QDateTime date_modele(QDate(2025, 3, 1), QTime(8, 0), Qt::UTC);

// Replaces whatever the file held and stamps it when the date is valid; otherwise the file keeps
// its time of writing. The ASSERT only leaves this helper, so the calling test goes on after a
// failed open.
void ecrire(const QString& chemin, const QByteArray& octets, const QDateTime& date = {})
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
    f.flush(); // else the close would date the file again
    // setFileTime needs the file to be open still.
    if (date.isValid()) f.setFileTime(date, QFileDevice::FileModificationTime);
}

// A missing file and an empty one both give an empty array, so an expected content of "" can stand
// for "no copy".
QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// State of the copy before the call; autre_date puts it three days after the template.
enum class Copie { absente, meme_date, autre_date };

// The fields up to dossier_ok set the scene; those from resultat on are what the call must give.
struct CasCopie {
    const char* nom;
    bool modele_present;
    Copie copie;
    char reponse;    // to the question, when one is asked
    bool verrou;     // the copy is open in a spreadsheet program
    bool dossier_ok; // the program folder can be written
    bool resultat;
    bool question;
    const char* contenu_apres; // "modele", "utilisateur" or "" (no copy)
    const char* message;       // part of the message shown, "" for none
};

class CopieModele : public ::testing::TestWithParam<CasCopie> {};

TEST_P(CopieModele, FaitRafraichitOuGardeLaCopie)
{
    const CasCopie& c = GetParam();
    DossierProgrammeTemporaire programme;
    ASSERT_TRUE(programme.valide());
    InviteScriptee script;
    InviteTemporaire garde(script);
    // Queued in every case, so that a question nobody expected still gets an answer and shows up
    // in the count below.
    script.reponses_dlg.push_back(QLatin1Char(c.reponse));
    QDir().mkpath(programme.chemin(QStringLiteral("livre")));
    if (c.modele_present) ecrire(chemin_modele_xl0(QStringLiteral("Balance")), "modele", date_modele);
    if (!c.dossier_ok) {
        // A folder under a plain file can be neither made nor written, even by root.
        ecrire(programme.chemin(QStringLiteral("fichier")), "x");
        // The template is already written at this point. Only the copy's path, asked for next, is
        // meant to fall under the unusable folder; the last check of the test still finds the
        // template through its own path.
        definir_rep_programme(programme.chemin(QStringLiteral("fichier/dessous")));
    }
    const QString copie = chemin_copie_modele(QStringLiteral("Balance"));
    if (c.copie != Copie::absente)
        ecrire(copie, "utilisateur", c.copie == Copie::meme_date ? date_modele : date_modele.addDays(3));
    if (c.verrou) ecrire(QFileInfo(copie).dir().filePath(QStringLiteral(".~lock.Balance.xlsx#")), "verrou");

    QString fichier;
    EXPECT_EQ(copie_modele_xl0(QStringLiteral("Balance"), fichier), c.resultat);
    EXPECT_EQ(script.questions.size(), c.question ? 1 : 0);
    if (c.resultat) {
        EXPECT_EQ(fichier, copie);
        EXPECT_TRUE(copie.endsWith(QStringLiteral(".xlsx")));
    } else {
        // The template is never handed out for editing.
        EXPECT_TRUE(fichier.isEmpty());
    }
    // The bytes name their origin: "modele" means the template was copied over, "utilisateur" that
    // the user's file was left alone.
    EXPECT_EQ(lire(copie), QByteArray(c.contenu_apres));
    if (QByteArray(c.contenu_apres) == "modele") {
        // The copy must carry the template's date, because equal dates are what lets a later call
        // refresh it without a question.
        EXPECT_TRUE(meme_date_fichier(copie, chemin_modele_xl0(QStringLiteral("Balance"))));
    }
    if (*c.message) {
        // Fatal, since back() on an empty list is undefined.
        ASSERT_FALSE(script.vus.isEmpty());
        EXPECT_TRUE(script.vus.back().contains(QString::fromUtf8(c.message)))
            << script.vus.back().toStdString();
    } else {
        // Only the question, when one was put.
        EXPECT_EQ(script.vus.size(), c.question ? 1 : 0) << script.vus.join(u'|').toStdString();
    }
    // The template itself must come out unchanged, or still absent if there was none.
    EXPECT_EQ(lire(chemin_modele_xl0(QStringLiteral("Balance"))), c.modele_present ? "modele" : "");
}

// Equal dates replace the copy silently, so "utilisateur" becomes "modele" in MemeDate. Different
// dates ask first: 'O' replaces, while 'N' and 'E' keep the user's file and still succeed. A lock
// matters only when the copy would be overwritten: CopieOuverte fails, CopieOuverteGardee succeeds
// because 'N' leaves the file alone. The lambda turns nom into the test name, so it must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cas, CopieModele,
    ::testing::Values(
        CasCopie{"Absente", true, Copie::absente, 'E', false, true, true, false, "modele", ""},
        CasCopie{"MemeDate", true, Copie::meme_date, 'E', false, true, true, false, "modele", ""},
        CasCopie{"AutreDateOui", true, Copie::autre_date, 'O', false, true, true, true, "modele", ""},
        CasCopie{"AutreDateNon", true, Copie::autre_date, 'N', false, true, true, true, "utilisateur", ""},
        CasCopie{"AutreDateAnnule", true, Copie::autre_date, 'E', false, true, true, true, "utilisateur", ""},
        CasCopie{"ModeleAbsent", false, Copie::absente, 'O', false, true, false, false, "",
                 "n'a pas été trouvé"},
        CasCopie{"DossierNonInscriptible", true, Copie::absente, 'O', false, false, false, false, "",
                 "erreur de copie"},
        CasCopie{"CopieOuverte", true, Copie::meme_date, 'O', true, true, false, false, "utilisateur",
                 "est déjà ouvert, fermez-le"},
        CasCopie{"CopieOuverteGardee", true, Copie::autre_date, 'N', true, true, true, true, "utilisateur",
                 ""}),
    [](const auto& i) { return std::string(i.param.nom); });

// Only the dates count: a and b hold different bytes yet compare equal. A 60 second gap is enough
// to differ, and a missing file never matches.
TEST(MemeDateFichier, ComparaitLesDatesDeFichiersExistants)
{
    QTemporaryDir d;
    const QString a = d.filePath(QStringLiteral("a")), b = d.filePath(QStringLiteral("b"));
    ecrire(a, "1", date_modele);
    ecrire(b, "2", date_modele);
    EXPECT_TRUE(meme_date_fichier(a, b));
    ecrire(b, "2", date_modele.addSecs(60));
    EXPECT_FALSE(meme_date_fichier(a, b));
    EXPECT_FALSE(meme_date_fichier(a, d.filePath(QStringLiteral("absent"))));
}

// The carbon-14 model filled from the table, read back by openpyxl.
class ModeleC14 : public TableauNeuf {
protected:
    DossierProgrammeTemporaire programme;
    void SetUp() override
    {
        TableauNeuf::SetUp();
        ASSERT_TRUE(programme.valide());
        definir_rep_donnees_livrees(QString::fromUtf8(chemins_test::donnees_livrees));
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
        // template being there.
        ASSERT_TRUE(QFileInfo::exists(chemin_modele_xl0(QStringLiteral("C14 FH RS 2f"))));
    }

    // Cell values and openpyxl's types of rows 11 to 15, columns 1 to 13.
    QJsonObject relire(const QString& chemin)
    {
        // The result is keyed "row,column" with [type, value] pairs, and empty cells are left out.
        // No Python, a failed start and a timeout all give an empty object; the caller has to tell
        // the first from the others.
        const QString python = python_avec_openpyxl();
        if (python.isEmpty()) return {};
        QProcess p;
        // With -c, sys.argv[0] is "-c" itself, so the workbook's path arrives as sys.argv[1].
        p.start(python, {QStringLiteral("-c"), QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
out = {}
for r in range(11, 16):
    for c in range(1, 14):
        v = ws.cell(row=r, column=c)
        if v.value is not None:
            out[f"{r},{c}"] = [v.data_type, v.value]
print(json.dumps(out))
)"),
                         chemin});
        if (!p.waitForFinished(60000)) return {};
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }
};

// Analysis n lands on sheet row n + 11, under the headers of row 11. Both decimal signs are
// accepted: "12,5" must be read back as 12.5 and "7.2" as 7.2.
TEST_F(ModeleC14, EcritLesAnalysesNombresCommeNombres)
{
    const QString c_tac = QStringLiteral("_TAC");
    ajouter_analyse({{u"Nom", "P1"},
                     {u"T°C", "12,5"},
                     {u"pH", "7.2"},
                     {u"TAC", "25"},
                     {u"a_C14", "61.3"},
                     {u"13C", "-12.4"}});
    ajouter_analyse({{u"Nom", "2024"}, {u"T°C", "9"}, {u"pH", "6.8"}, {u"a_C14", "40"}, {u"13C", "-15"}});
    // A leading space, a decimal comma and a second part after the bar: the sheet must get the
    // number 31.5, in the same column 6 as the first analysis's TAC.
    grille().setCells(indice(c_tac), 2, QStringLiteral(" 31,5|mg/L"));
    ajouter_analyse({{u"Nom", "Source sud"}, {u"pH", "7"}});
    ASSERT_TRUE(remplir_modele_c14(grille(), projet().nb_analyse, false))
        << script.vus.join(u'|').toStdString();

    const QJsonObject lu = relire(chemin_copie_modele(QStringLiteral("C14 FH RS 2f")));
    // The filling was asserted above, so only the reading back is skipped.
    if (python_avec_openpyxl().isEmpty())
        GTEST_SKIP() << "no python3 with openpyxl: the copy is not read back";
    // A cell missing from the result gives an empty array, whose elements read as "" and 0 instead
    // of failing.
    auto cellule = [&](int r, int c) { return lu.value(QStringLiteral("%1,%2").arg(r).arg(c)).toArray(); };
    // Names stay text, even one made of digits.
    EXPECT_EQ(cellule(12, 1), QJsonArray({QStringLiteral("s"), QStringLiteral("P1")}));
    EXPECT_EQ(cellule(13, 1), QJsonArray({QStringLiteral("s"), QStringLiteral("2024")}));
    EXPECT_EQ(cellule(14, 1), QJsonArray({QStringLiteral("s"), QStringLiteral("Source sud")}));
    struct Nombre {
        int ligne, colonne;
        double valeur;
    };
    // Columns 10 to 13 hold values that no analysis supplied, such as -21 in column 10, even for
    // the third one, which has little more than a pH.
    const Nombre nombres[] = {{12, 4, 12.5}, {12, 5, 7.2},  {12, 6, 25},   {12, 7, 61.3}, {12, 9, -12.4},
                              {12, 10, -21}, {12, 11, 100}, {12, 12, 0},   {12, 13, 0},   {13, 6, 31.5},
                              {13, 7, 40},   {14, 5, 7},    {14, 10, -21}, {14, 13, 0}};
    for (const Nombre& n : nombres) {
        const QJsonArray c = cellule(n.ligne, n.colonne);
        EXPECT_EQ(c.at(0).toString(), QStringLiteral("n")) << n.ligne << "," << n.colonne;
        EXPECT_DOUBLE_EQ(c.at(1).toDouble(), n.valeur) << n.ligne << "," << n.colonne;
    }
    // Nothing past the last analysis, nothing where the table is empty.
    EXPECT_TRUE(cellule(15, 1).isEmpty());
    EXPECT_TRUE(cellule(14, 6).isEmpty());
    // The template's headers are kept.
    EXPECT_EQ(cellule(11, 1).at(1).toString(), QStringLiteral("Nom"));
}

// With no analysis the copy must equal the template byte for byte.
TEST_F(ModeleC14, TableVideCopieSansRienEcrire)
{
    ASSERT_EQ(projet().nb_analyse, 0);
    ASSERT_TRUE(remplir_modele_c14(grille(), projet().nb_analyse, false));
    EXPECT_EQ(lire(chemin_copie_modele(QStringLiteral("C14 FH RS 2f"))),
              lire(chemin_modele_xl0(QStringLiteral("C14 FH RS 2f"))));
}

// Keeping a copy that is open elsewhere is fine for copie_modele_xl0, but filling it means writing
// to it, so here the call must fail.
TEST_F(ModeleC14, CopieOuverteAilleursNestPasEcrite)
{
    ajouter_analyse({{u"Nom", "P1"}, {u"pH", "7"}});
    QString copie;
    ASSERT_TRUE(copie_modele_xl0(QStringLiteral("C14 FH RS 2f"), copie));
    script.reponses_dlg.push_back(QLatin1Char('N')); // keep the user's copy
    // Today's date differs from the template's, which brings up the question answered by 'N'
    // above.
    ecrire(copie, "en cours", QDateTime::currentDateTimeUtc());
    // The other style of lock file, "~$" before the name; the CopieModele cases use ".~lock.".
    ecrire(QFileInfo(copie).dir().filePath(QStringLiteral("~$C14 FH RS 2f.xlsx")), "verrou");
    EXPECT_FALSE(remplir_modele_c14(grille(), projet().nb_analyse, false));
    EXPECT_EQ(lire(copie), "en cours");
    EXPECT_TRUE(script.vus.back().contains(QStringLiteral("déjà ouvert"))) << script.vus.back().toStdString();
}

TEST_F(ModeleC14, ModeFichiersTexteRefuse)
{
    liens_lecture().fichiers_texte_seulement = true;
    EXPECT_FALSE(remplir_modele_c14(grille(), projet().nb_analyse, false));
    // The flag is shared state. Only EXPECTs come before this line, so it is reset even when the
    // call misbehaves.
    liens_lecture().fichiers_texte_seulement = false;
    // The refusal must come before the copy is made, leaving no file behind.
    EXPECT_FALSE(QFileInfo::exists(chemin_copie_modele(QStringLiteral("C14 FH RS 2f"))));
}

} // namespace
