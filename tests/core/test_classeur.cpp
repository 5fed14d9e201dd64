// Workbooks read natively: the same cells in .xlsx, .ods and .xls, what only
// one format has, workbooks saved by a spreadsheet program, damaged files, and
// the .xlsx written back, read by our reader and by openpyxl.
#include "chemins_test.h"
#include "io/classeur.h"
#include "io/classeur_interne.h"
#include "python_openpyxl.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <zip.h>

#include <cstring>

#include <gtest/gtest.h>

namespace {

// The .xls helper of this build, for every test of this program.
const bool lecteur_pose = (definir_lecteur_xls(QString::fromUtf8(chemins_test::lecteur_xls)), true);

// The tests treat this folder as a read-only source: one that writes first copies the workbook
// into a QTemporaryDir, so a failed run cannot change what the next one reads.
QString donnee(const QString& nom)
{
    return (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/classeurs/")) + nom;
}

// What one read gives back. The three parts stay together because a refusal is checked on both
// sides: r holds the reason, and feuille must still have no rows.
struct Lu {
    ResultatClasseur r;
    QStringList noms;
    FeuilleClasseur feuille;
};

// Nothing is asserted here, so the same call serves for workbooks that must be read and for those
// that must be refused; the caller checks l.r. Sheets are counted from 1.
Lu lire(const QString& chemin, int numero = 1)
{
    Lu l;
    l.r = lire_classeur(chemin, l.noms, numero, &l.feuille);
    return l;
}

// Rows and columns count from 1, so {3, 2} is B3. An empty texte expects a cell with no text,
// whether the file holds it blank or lacks it, since a null QString equals an empty one.
struct Cellule {
    int ligne, colonne;
    const char* texte;
};

// EXPECT rather than ASSERT, so one wrong cell does not hide the next ones; the message gives the
// file and the cell in letters, such as "B7". Cells not listed are not checked, which is why
// callers also compare the sheet's extent where it matters.
void verifier(const Feuille& f, std::initializer_list<Cellule> cellules, const QString& quoi)
{
    for (const Cellule& c : cellules)
        EXPECT_EQ(f.lire_cellule(c.ligne, c.colonne), QString::fromUtf8(c.texte))
            << qPrintable(quoi) << " " << qPrintable(lettres_colonne(c.colonne)) << c.ligne;
}

// ---- the same content in the three formats

class MemesCellules : public ::testing::TestWithParam<const char*> {};

// The parameter is the extension, and a single table of expected texts serves the three files.
// Where a format cannot hold a cell, the test branches on the extension instead of loosening the
// table.
TEST_P(MemesCellules, FeuillesEtTextesDesCellules)
{
    const QString fichier = QStringLiteral("cellules.") + QString::fromUtf8(GetParam());
    Lu l = lire(donnee(fichier));
    ASSERT_TRUE(l.r.ok()) << qPrintable(l.r.detail);
    EXPECT_EQ(l.noms, (QStringList{QStringLiteral("Cellules"), QStringLiteral("Données 2021"),
                                   QStringLiteral("Vide")}));
    // Numbers are expected with a decimal point and no display format, dates as day/month/year,
    // with the time only where there is one. The accented labels also check the decoding of the
    // text.
    verifier(l.feuille,
             {
                 {1, 1, "cas"},
                 {1, 2, "valeur"},
                 {2, 1, "entier"},
                 {2, 2, "12"},
                 {3, 1, "décimal"},
                 {3, 2, "12.5"},
                 {4, 2, "-0.25"},
                 {5, 2, "15/03/2021"},
                 {6, 2, "15/03/2021 10:30:05"},
                 {7, 2, "24"},          // the formula's last result
                 {8, 2, "Ca2+"},        // runs joined, the phonetic guide left out
                 {9, 2, "Forage n° 3"}, // an inline string in the .xlsx
                 {10, 2, "TRUE"},
                 {11, 2, "#DIV/0!"},
                 {12, 1, "vide"},
                 {12, 2, ""},
                 {13, 2, "abc"}, // a formula's text result
                 {14, 2, "0.0001234"},
                 {15, 2, "123456789012"},
                 {16, 1, ""}, // rows missing from the file
                 {20, 1, "après un trou"},
                 {20, 2, "7"},
                 {21, 1, ""},
                 {2, 3, ""},
             },
             fichier);
    // The extent goes to the last filled row: rows 16 to 19 are blank but still count, because row
    // 20 holds "après un trou".
    EXPECT_EQ(l.feuille.nb_lignes(), 20);
    // Column IW, past the last one of an .xls.
    if (QString::fromUtf8(GetParam()) != QLatin1String("xls")) {
        EXPECT_EQ(l.feuille.lire_cellule(2, 257), QStringLiteral("loin"));
        EXPECT_EQ(l.feuille.nb_colonnes(), 257);
    } else {
        EXPECT_EQ(l.feuille.nb_colonnes(), 2);
    }

    Lu deux = lire(donnee(fichier), 2);
    ASSERT_TRUE(deux.r.ok());
    verifier(deux.feuille, {{1, 1, "Nom"}, {2, 1, "P1"}, {1, 2, ""}}, fichier + QStringLiteral(" feuille 2"));
    // An empty sheet is a successful read with an extent of 0 by 0, unlike sheet 4 below, which
    // does not exist and must give an error.
    Lu trois = lire(donnee(fichier), 3);
    ASSERT_TRUE(trois.r.ok());
    EXPECT_EQ(trois.feuille.nb_lignes(), 0);
    EXPECT_EQ(trois.feuille.nb_colonnes(), 0);

    // The names alone, without reading a sheet.
    QStringList noms;
    EXPECT_TRUE(lire_classeur(donnee(fichier), noms).ok());
    EXPECT_EQ(noms, l.noms);
    Lu absente = lire(donnee(fichier), 4);
    EXPECT_EQ(absente.r.erreur, ErreurClasseur::feuille_absente);
    EXPECT_EQ(absente.feuille.nb_lignes(), 0);
}

// Without a name generator, googletest numbers these runs by position: /0 is xlsx, /1 ods and /2
// xls. Reordering the values changes which format a failing test name points to.
INSTANTIATE_TEST_SUITE_P(Formats, MemesCellules, ::testing::Values("xlsx", "ods", "xls"));

// ---- saved by a spreadsheet program: every cell as the CSV it came from

QList<QStringList> lire_csv(const QString& chemin)
{
    // A small reader for this fixture only. It splits on line ends before looking at quotes, so a
    // quoted field may not contain a line break, and the lines must end with "\n" alone or a "\r"
    // would stay in the last field.
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(chemin);
    QList<QStringList> lignes;
    for (const QString& ligne : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Starts with one empty field so that champs.last() exists from the first character on; a
        // line of n separating commas therefore gives n + 1 fields, the last one possibly empty.
        QStringList champs{QString()};
        bool guillemets = false;
        for (QChar c : ligne) {
            // Quotes only switch the state and are not stored: a,"b,c" gives the two fields a and
            // b,c, since the second comma is met while guillemets is true.
            if (c == QLatin1Char('"'))
                guillemets = !guillemets;
            else if (c == QLatin1Char(',') && !guillemets)
                champs.append(QString());
            else
                champs.last() += c;
        }
        lignes.append(champs);
    }
    return lignes;
}

class EnregistreParUnTableur : public ::testing::TestWithParam<const char*> {};

// The CSV is the reference, so the expected texts are not typed again here. Only its dates need
// converting before the comparison.
TEST_P(EnregistreParUnTableur, ChaqueCelluleCommeDansLeCsv)
{
    const QString fichier = QStringLiteral("analyses_tableur.") + QString::fromUtf8(GetParam());
    Lu l = lire(donnee(fichier));
    ASSERT_TRUE(l.r.ok()) << qPrintable(l.r.detail);
    ASSERT_EQ(l.noms.size(), 1);
    const QList<QStringList> csv = lire_csv(donnee(QStringLiteral("analyses_tableur.csv")));
    // Stops the test if the CSV was not read as expected; with an empty list the loop below would
    // compare nothing and still pass.
    ASSERT_EQ(csv.size(), 8);
    for (int r = 0; r < csv.size(); ++r)
        for (int c = 0; c < csv[r].size(); ++c) {
            // An ISO date is recognised by its length of 10 and a dash at index 4. 2021-03-15 is
            // cut into 15, 03 and 2021 and becomes 15/03/2021, the way the reader writes dates.
            QString attendu = csv[r][c];
            // The program read the ISO dates as dates.
            if (attendu.size() == 10 && attendu[4] == QLatin1Char('-'))
                attendu = attendu.mid(8, 2) + QLatin1Char('/') + attendu.mid(5, 2) + QLatin1Char('/') +
                          attendu.left(4);
            EXPECT_EQ(l.feuille.lire_cellule(r + 1, c + 1), attendu)
                << qPrintable(fichier) << " " << qPrintable(lettres_colonne(c + 1)) << r + 1;
        }
    // The loop looks only at cells the CSV has, so the extent is what would reveal extra rows or
    // columns read from the workbook.
    EXPECT_EQ(l.feuille.nb_lignes(), 8);
    EXPECT_EQ(l.feuille.nb_colonnes(), 15);
}

INSTANTIATE_TEST_SUITE_P(Formats, EnregistreParUnTableur, ::testing::Values("xlsx", "ods", "xls"));

// ---- what only one format has

TEST(Classeur, ParticularitesXlsx)
{
    Lu l = lire(donnee(QStringLiteral("particularites.xlsx")));
    ASSERT_TRUE(l.r.ok()) << qPrintable(l.r.detail);
    // Cells without a reference take the place after the previous one, and a row without a number
    // follows the row before it. A mistake in that count would shift the texts that come next, so
    // their positions are checked as much as their contents.
    verifier(l.feuille,
             {
                 {1, 1, "15/03/2021"}, // 1904 calendar, a date format of its own
                 {1, 2, "10:30:05"},   // an elapsed time
                 {2, 1, "premier"},    // cells that do not say where they are
                 {2, 2, "deuxième"},
                 {2, 4, "4"},
                 {3, 1, "ligne suivante"}, // a row that does not say where it is
                 {4, 1, "tab\tulation"},   // "_x0009_"
                 {5, 1, "???"},            // a formula never computed
                 {6, 1, "3"},              // '0.00" jours"' shows no date
                 {8, 2, "10"},             // a formula shared down a column
                 {9, 2, "20"},
             },
             QStringLiteral("particularites.xlsx"));
}

TEST(Classeur, ParticularitesOds)
{
    Lu l = lire(donnee(QStringLiteral("particularites.ods")));
    ASSERT_TRUE(l.r.ok()) << qPrintable(l.r.detail);
    // Repetition counts move the position of what follows: "y" is in column 6 only if the columns
    // before it were counted, blank ones included, and "fusion" is in row 5 only if the repeated
    // rows were. The covered cell keeps its column too, so "après" stays in column 3.
    verifier(l.feuille,
             {
                 {1, 1, "x"},
                 {1, 3, "x"},
                 {1, 4, ""},
                 {1, 5, ""},
                 {1, 6, "y"}, // repeated columns
                 {2, 1, "r"},
                 {4, 1, "r"},
                 {4, 2, "5"},
                 {5, 1, "fusion"}, // repeated rows
                 {5, 2, ""},
                 {5, 3, "après"}, // a covered cell
                 {6, 1, "ligne 1\nligne 2"},
                 {6, 2, "a   b"},
                 {6, 3, "visible"},
                 {7, 1, "0.25"},
                 {7, 2, "10:30:05"},
                 {7, 3, "3.5"},
                 {7, 4, "???"},
             },
             QStringLiteral("particularites.ods"));
    // A million empty rows repeated cost nothing and count for nothing.
    EXPECT_EQ(l.feuille.nb_lignes(), 7);
}

TEST(Classeur, ParticularitesXls)
{
    Lu l = lire(donnee(QStringLiteral("particularites_1904.xls")));
    ASSERT_TRUE(l.r.ok()) << qPrintable(l.r.detail);
    // The 1904 calendar, for a date and for a formula's date result.
    verifier(l.feuille, {{1, 1, "15/03/2021"}, {1, 2, "16/03/2021"}},
             QStringLiteral("particularites_1904.xls"));
}

// ---- files that are not (whole) workbooks

TEST(Classeur, FichiersRefusesAvecLeurRaison)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    // Returns the path so that a file can be created inside the table of cases below. The QFile
    // closes as the lambda ends, so the bytes are on disk before a reader opens them.
    const auto ecrire = [&](const QString& nom, const QByteArray& octets) {
        QFile f(d.filePath(nom));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
        return d.filePath(nom);
    };
    QFile source(donnee(QStringLiteral("cellules.xlsx")));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray xlsx = source.readAll();
    QFile source_xls(donnee(QStringLiteral("cellules.xls")));
    ASSERT_TRUE(source_xls.open(QIODevice::ReadOnly));
    const QByteArray xls = source_xls.readAll();

    // A workbook whose sheet is cut short.
    const auto couper = [&](const QString& nom, const QString& fixture, const char* partie,
                            const char* moitie) {
        // Works on a copy in the temporary folder: the fixture stays as it is, and the rest of the
        // archive remains valid, so a refusal can only come from the replaced part.
        QFile f(donnee(fixture));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QString chemin = ecrire(nom, f.readAll());
        int e = 0;
        zip_t* z = zip_open(QFile::encodeName(chemin).constData(), 0, &e);
        EXPECT_NE(z, nullptr);
        // The last argument, 0, leaves the buffer to the caller, and libzip reads it only at
        // zip_close. moitie must live until then, which holds for the string literals passed here.
        zip_source_t* s = zip_source_buffer(z, moitie, std::strlen(moitie), 0);
        EXPECT_GE(zip_file_add(z, partie, s, ZIP_FL_OVERWRITE), 0);
        EXPECT_EQ(zip_close(z), 0);
        return chemin;
    };
    // The part replaced must be the one behind sheet 1, the sheet that lire() asks for. The XML
    // stops after a complete value, so a reader that kept what it had already parsed would return
    // a row and fail the check on nb_lignes().
    const QString coupe_xlsx =
        couper(QStringLiteral("coupe.xlsx"), QStringLiteral("cellules.xlsx"), "xl/worksheets/sheet2.xml",
               "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
               "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v>");
    // Here the cut falls inside the cell's own tag, before its closing bracket, so the XML ends in
    // the middle of an element's attributes.
    const QString coupe_ods =
        couper(QStringLiteral("coupe.ods"), QStringLiteral("cellules.ods"), "content.xml",
               "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
               "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\"><office:body>"
               "<office:spreadsheet><table:table table:name=\"A\"><table:table-row>"
               "<table:table-cell office:value-type=\"float\" office:value=\"1\"");

    // The error tells how far recognition went. Plain text named .xlsx and an empty .xls have no
    // known signature: format_inconnu. The first 200 bytes of a zip, or 700 of an .xls (its
    // 512-byte header and 188 more), still start like a workbook: contenu_invalide. A folder
    // exists but cannot be read as a file: illisible, not introuvable.
    struct Cas {
        QString chemin;
        ErreurClasseur erreur;
    } cas[] = {
        {d.filePath(QStringLiteral("absent.xlsx")), ErreurClasseur::introuvable},
        {ecrire(QStringLiteral("texte.xlsx"), "Nom;Ca\nP1;12\n"), ErreurClasseur::format_inconnu},
        {ecrire(QStringLiteral("vide.xls"), QByteArray()), ErreurClasseur::format_inconnu},
        {ecrire(QStringLiteral("tronque.xlsx"), xlsx.left(200)), ErreurClasseur::contenu_invalide},
        {ecrire(QStringLiteral("tronque.xls"), xls.left(700)), ErreurClasseur::contenu_invalide},
        {coupe_xlsx, ErreurClasseur::contenu_invalide},
        {coupe_ods, ErreurClasseur::contenu_invalide},
        {d.path(), ErreurClasseur::illisible},
    };
    for (const Cas& c : cas) {
        Lu l = lire(c.chemin);
        EXPECT_EQ(l.r.erreur, c.erreur) << qPrintable(c.chemin) << " " << qPrintable(l.r.detail);
        // A refused workbook must leave no partial sheet behind, since a caller could otherwise
        // show it as if it were complete.
        EXPECT_EQ(l.feuille.nb_lignes(), 0) << qPrintable(c.chemin);
    }
    // The same bytes under another name read the same: the content decides.
    Lu renomme = lire(ecrire(QStringLiteral("renomme.xls"), xlsx));
    ASSERT_TRUE(renomme.r.ok());
    EXPECT_EQ(renomme.feuille.lire_cellule(2, 2), QStringLiteral("12"));
}

// ---- texts of serial dates and number formats

TEST(Classeur, DatesEnNumerosDeSerie)
{
    using classeur::texte_serie_date;
    // The whole part counts days and the fraction is the time: 0.4375 * 24 = 10.5, so 10:30:00.
    // 44270.99999999 is less than a millisecond short of midnight, and rounding must carry into
    // the next day. The 1904 calendar starts 1462 days later, hence 44270 - 1462 = 42808 for the
    // same date. Below 1 only the time is written, and a negative number stays a number.
    struct Cas {
        double serie;
        bool base1904;
        const char* texte;
    } cas[] = {
        {44270, false, "15/03/2021"},
        {44270.4375, false, "15/03/2021 10:30:00"},
        {44270.99999999, false, "16/03/2021"}, // rounded to the second
        {59, false, "28/02/1900"},
        {61, false, "01/03/1900"}, // the 1900 calendar's 29 February never was
        {0.5, false, "12:00:00"},
        {0.5, true, "12:00:00"},
        {42808, true, "15/03/2021"},
        {-1, false, "-1"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(texte_serie_date(c.serie, c.base1904), QString::fromUtf8(c.texte)) << c.serie;
}

TEST(Classeur, FormatsQuiMontrentUneDate)
{
    // Date letters count only outside quotes, escapes and colour brackets: the d of [Red], of \d
    // and of "d" shows no date, while [h] does, being elapsed hours. A wrong answer here would
    // turn plain numbers into dates, or the reverse, when a sheet is read.
    struct Cas {
        const char* code;
        bool date;
    } cas[] = {
        {"dd/mm/yyyy", true},      {"yyyy-mm-dd;@", true}, {"[h]:mm:ss", true},
        {"h:mm AM/PM", true},      {"General", false},     {"0.00", false},
        {"0.00\" jours\"", false}, {"[Red]0.00", false},   {"#,##0.00\\ \"€\"", false},
        {"\\d0", false},           {"_(* #,##0_)", false}, {"0;[Red]-0;\"d\"", false},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(classeur::code_format_est_date(QString::fromUtf8(c.code)), c.date) << c.code;
}

// ---- the .xlsx written back

struct Ecrite {
    // In letters and digits, as both lire_reference and openpyxl take it, so one table drives the
    // writing, our reading and the independent one.
    const char* ref;
    const char* texte;              // written
    const char* relu;               // read back by our reader
    const char* type;               // openpyxl's data_type, "" for an empty cell
    const char* openpyxl = nullptr; // what openpyxl reads, when not relu
};

// Covers how a typed text is stored: "7,5" and "1E-3" become numbers, "007" stays text because a
// number would lose its zeros, and an empty text clears the cell. In the first sheet of
// cellules.xlsx, B2 replaces a number, B7 a formula and IW2 the far cell, while C25, A30 and B31
// lie below the last row.
const Ecrite ecrites[] = {
    {"B2", "texte sur nombre", "texte sur nombre", "s"},
    {"B3", "7,5", "7.5", "n"},
    {"C2", "-21", "-21", "n"},
    {"D5", "100", "100", "n"},
    {"C25", "nouvelle ligne", "nouvelle ligne", "s"},
    {"A30", "007", "007", "s"},
    {"B31", "1E-3", "0.001", "n"},
    {"B7", "", "", ""},
    {"IW2", "", "", ""},
    {"B20", "  blancs  ", "  blancs  ", "s"},
    {"B14", "a<b & \"c\"", "a<b & \"c\"", "s"},
    // Escaped as the format says; openpyxl does not undo that escape.
    {"E1", "_x0041_ littéral", "_x0041_ littéral", "s", "_x005F_x0041_ littéral"},
};

class EcritureXlsx : public ::testing::TestWithParam<std::pair<const char*, int>> {};

// The sheet as read before writing serves as the model: the expected texts are put into it, then
// the whole grid is compared with what is read after.
TEST_P(EcritureXlsx, RelueParNotreLecteurEtParOpenpyxl)
{
    const auto [nom_source, numero] = GetParam();
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString chemin = d.filePath(QStringLiteral("ecrit.xlsx"));
    ASSERT_TRUE(QFile::copy(donnee(QString::fromUtf8(nom_source)), chemin));
    Lu avant = lire(chemin, numero);
    ASSERT_TRUE(avant.r.ok());

    std::vector<CelluleEcrite> cellules;
    for (const Ecrite& e : ecrites) {
        int l = 0, c = 0;
        // Gives the row, then the column: "IW2" sets l to 2 and c to 257. The result is checked
        // here, so the second pass over the same table does without.
        ASSERT_TRUE(classeur::lire_reference(QString::fromUtf8(e.ref), l, c));
        cellules.push_back({l, c, QString::fromUtf8(e.texte)});
    }
    // Source and destination are the same path, so the original must be read before it is
    // replaced.
    const ResultatClasseur r = ecrire_xlsx_modifie(chemin, chemin, numero, cellules);
    ASSERT_TRUE(r.ok()) << qPrintable(r.detail);

    Lu apres = lire(chemin, numero);
    ASSERT_TRUE(apres.r.ok()) << qPrintable(apres.r.detail);
    EXPECT_EQ(apres.noms, avant.noms);
    for (const Ecrite& e : ecrites) {
        int l = 0, c = 0;
        classeur::lire_reference(QString::fromUtf8(e.ref), l, c);
        EXPECT_EQ(apres.feuille.lire_cellule(l, c), QString::fromUtf8(e.relu)) << e.ref;
        // Brings the model up to date with the text as read back, not as typed: for B3 that is
        // "7.5", not "7,5". Without it the comparison below would fail on each changed cell.
        avant.feuille.poser(l, c, QString::fromUtf8(e.relu));
    }
    // Every other cell kept.
    for (int l = 1; l <= std::max(avant.feuille.nb_lignes(), apres.feuille.nb_lignes()); ++l)
        for (int c = 1; c <= std::max(avant.feuille.nb_colonnes(), apres.feuille.nb_colonnes()); ++c)
            EXPECT_EQ(apres.feuille.lire_cellule(l, c), avant.feuille.lire_cellule(l, c))
                << qPrintable(lettres_colonne(c)) << l;

    // The order of calculation goes, the formulas are recomputed at opening.
    const classeur::Archive a(chemin);
    EXPECT_FALSE(a.contient(QStringLiteral("xl/calcChain.xml")));
    QByteArray octets;
    ASSERT_TRUE(a.lire(QStringLiteral("xl/workbook.xml"), octets));
    EXPECT_TRUE(octets.contains("fullCalcOnLoad=\"1\"")) << octets.constData();
    // The list of content types and the workbook's relations both name parts of the archive. An
    // entry left in either would point to a part that has been removed.
    ASSERT_TRUE(a.lire(QStringLiteral("[Content_Types].xml"), octets));
    EXPECT_FALSE(octets.contains("calcChain"));
    ASSERT_TRUE(a.lire(QStringLiteral("xl/_rels/workbook.xml.rels"), octets));
    EXPECT_FALSE(octets.contains("calcChain"));

    const QString python = python_avec_openpyxl();
    // GTEST_SKIP returns from the test, but only after the checks with our own reader have run;
    // just the second opinion is lost.
    if (python.isEmpty())
        GTEST_SKIP() << "no python3 with openpyxl on the search path: the independent reading is not checked";
    QStringList refs;
    for (const Ecrite& e : ecrites)
        refs << QString::fromUtf8(e.ref);
    // After -c, sys.argv[1] is the path, [2] the sheet number and the rest the references.
    // worksheets counts from 0, hence the - 1. openpyxl gives a blank cell the type "n", so the
    // script sends "" when there is no value, to tell it from a number. Values JSON cannot hold,
    // such as dates, are sent as text.
    QStringList arguments = {
        QStringLiteral("-c"),
        QStringLiteral("import json, sys, openpyxl\n"
                       "wb = openpyxl.load_workbook(sys.argv[1])\n"
                       "ws = wb.worksheets[int(sys.argv[2]) - 1]\n"
                       "print(json.dumps({r: [ws[r].data_type if ws[r].value is not None else '', "
                       "ws[r].value if ws[r].value is None or isinstance(ws[r].value, (int, float, str)) "
                       "else str(ws[r].value)] for r in sys.argv[3:]}))\n"),
        chemin, QString::number(numero)};
    QProcess p;
    p.start(python, arguments + refs);
    // Also false when the program could not be started, not only after the 60 seconds.
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    const QJsonObject lu = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    for (const Ecrite& e : ecrites) {
        const auto v = lu.value(QString::fromUtf8(e.ref)).toArray();
        // Output that is not JSON, or a missing reference, ends up as an empty array here, so this
        // one check catches both before v[0] and v[1] are used.
        ASSERT_EQ(v.size(), 2) << e.ref;
        EXPECT_EQ(v[0].toString(), QString::fromUtf8(e.type)) << e.ref;
        // Numbers are compared by value, because openpyxl returns them as numbers and not as the
        // text our reader makes. Cleared cells need no more than the type check above.
        if (QString::fromUtf8(e.type) == QLatin1String("n")) {
            EXPECT_DOUBLE_EQ(v[1].toDouble(), QString::fromUtf8(e.relu).toDouble()) << e.ref;
        } else if (QString::fromUtf8(e.type) == QLatin1String("s")) {
            EXPECT_EQ(v[1].toString(), QString::fromUtf8(e.openpyxl ? e.openpyxl : e.relu)) << e.ref;
        }
    }
}

// A workbook made by a library, one saved by a spreadsheet program, and a
// sheet that is not the first.
INSTANTIATE_TEST_SUITE_P(Sources, EcritureXlsx,
                         ::testing::Values(std::pair{"cellules.xlsx", 1},
                                           std::pair{"analyses_tableur.xlsx", 1},
                                           std::pair{"cellules.xlsx", 2}, std::pair{"cellules.xlsx", 3}));

TEST(Classeur, EcritureSurLaCelluleQuiPorteUneFormulePartagee)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString chemin = d.filePath(QStringLiteral("partagee.xlsx"));
    ASSERT_TRUE(QFile::copy(donnee(QStringLiteral("particularites.xlsx")), chemin));
    // B8 is the cell that defines the shared formula, and B9 only refers to it by index, so
    // overwriting B8 alone must also change how B9 is stored.
    ASSERT_TRUE(ecrire_xlsx_modifie(chemin, chemin, 1, {{8, 2, QStringLiteral("5")}}).ok());
    // B9 used B8's formula: it keeps its last value rather than a formula that no longer exists.
    Lu l = lire(chemin);
    ASSERT_TRUE(l.r.ok()) << qPrintable(l.r.detail);
    verifier(l.feuille, {{8, 2, "5"}, {9, 2, "20"}, {9, 1, "2"}}, QStringLiteral("partagee.xlsx"));
    const classeur::Archive a(chemin);
    QByteArray feuille;
    ASSERT_TRUE(a.lire(QStringLiteral("xl/worksheets/sheet1.xml"), feuille));
    // Checked in the raw XML because our reader shows 20 for B9 either way: a leftover reference
    // to the formula would not appear in the text of the cell.
    EXPECT_FALSE(feuille.contains("si=\"0\"")) << feuille.constData();
    EXPECT_TRUE(feuille.contains("<c r=\"B9\"><v>20</v></c>")) << feuille.constData();
}

// Three reasons to refuse, each with the other conditions met: a format that cannot be written, a
// sheet number past the third and last, and a destination in a folder that does not exist.
TEST(Classeur, EcritureRefuseeSansToucherAuFichier)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString ods = d.filePath(QStringLiteral("c.ods"));
    ASSERT_TRUE(QFile::copy(donnee(QStringLiteral("cellules.ods")), ods));
    EXPECT_EQ(ecrire_xlsx_modifie(ods, ods, 1, {{1, 1, QStringLiteral("x")}}).erreur,
              ErreurClasseur::format_inconnu);
    const QString xlsx = d.filePath(QStringLiteral("c.xlsx"));
    ASSERT_TRUE(QFile::copy(donnee(QStringLiteral("cellules.xlsx")), xlsx));
    EXPECT_EQ(ecrire_xlsx_modifie(xlsx, xlsx, 4, {{1, 1, QStringLiteral("x")}}).erreur,
              ErreurClasseur::feuille_absente);
    EXPECT_EQ(ecrire_xlsx_modifie(xlsx, d.filePath(QStringLiteral("absent/sortie.xlsx")), 1,
                                  {{1, 1, QStringLiteral("x")}})
                  .erreur,
              ErreurClasseur::ecriture);
    // Both refused .xlsx writes had this copy as their source, so comparing its bytes with the
    // fixture covers them together.
    QFile a(donnee(QStringLiteral("cellules.xlsx"))), b(xlsx);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

} // namespace
