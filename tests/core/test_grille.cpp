/*
 * Checks a text grid that is also a Qt table model. A long random run drives it side by side with
 * a plain vector of strings and compares the two after each step; shorter cases then pin down
 * resizing, out-of-range access, model signals, header lookup, whole-row replacement and copying.
 * Grid calls take the column first and the row second, while the reference is indexed by row and
 * then column. Grid row 0 holds the headers that the lookup by name searches.
 */
#include "core/grille.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <random>

namespace {

// The reference: one string per cell.
using Reference = std::vector<std::vector<QString>>;

// A failed ASSERT returns from this helper alone, so the calling loop has to test HasFatalFailure
// itself to stop. The row count is checked first because the loops then index the reference with
// the grid's own rows.
void comparer(const Grille& g, const Reference& ref, int etape)
{
    ASSERT_EQ(g.RowCount(), static_cast<int>(ref.size())) << etape;
    for (int r = 0; r < g.RowCount(); ++r)
        for (int c = 0; c < g.ColCount(); ++c)
            ASSERT_EQ(g.Cells(c, r), ref[static_cast<size_t>(r)][static_cast<size_t>(c)])
                << "etape " << etape << " cellule " << c << "," << r;
}

TEST(Grille, LeStockageCompactSeComporteCommeUneCaseParCellule)
{
    // The fixed seed replays the same operations on each run, so the step number printed on
    // failure is enough to find the faulty operation again.
    std::mt19937 alea(12345);
    const int colonnes = 12;
    Grille g(colonnes, 6);
    Reference ref(6, std::vector<QString>(colonnes));
    const QString textes[] = {QString(), QStringLiteral("x"), QStringLiteral("12.5 | 0.6"),
                              QStringLiteral("Libellé long"), QStringLiteral("oui")};
    for (int etape = 0; etape < 4000; ++etape) {
        // Values 0, 1 and 2 change the rows, and the other 17 out of 20 write a cell. A 1 drawn
        // when two rows are left also falls through to the write.
        const int op = static_cast<int>(alea() % 20);
        // The modulo needs at least one row. Deletion is allowed above two rows only, so the count
        // stays at two or more.
        const int r = static_cast<int>(alea() % static_cast<unsigned>(g.RowCount()));
        if (op == 0) {
            g.insererLigne(r);
            ref.insert(ref.begin() + r, std::vector<QString>(colonnes));
        } else if (op == 1 && g.RowCount() > 2) {
            g.supprimerLigne(r);
            ref.erase(ref.begin() + r);
        } else if (op == 2) {
            // The second row can equal the first, so exchanging a row with itself is covered as
            // well.
            const int b = static_cast<int>(alea() % static_cast<unsigned>(g.RowCount()));
            g.echangerLignes(r, b);
            std::swap(ref[static_cast<size_t>(r)], ref[static_cast<size_t>(b)]);
        } else {
            const int c = static_cast<int>(alea() % colonnes);
            const QString& t = textes[alea() % 5];
            g.setCells(c, r, t);
            ref[static_cast<size_t>(r)][static_cast<size_t>(c)] = t;
        }
        comparer(g, ref, etape);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(Grille, CompteDeColonnesReduitPuisAgrandiOublieLesCellulesCoupees)
{
    Grille g(5, 2);
    for (int c = 0; c < 5; ++c)
        g.setCells(c, 1, QString::number(c));
    // Row 1 holds "0" to "4". Cutting to three columns drops "3" and "4", and widening again must
    // show blanks there, not the old text.
    g.setColCount(3);
    EXPECT_EQ(g.Cells(2, 1), QStringLiteral("2"));
    EXPECT_EQ(g.Cells(3, 1), QString());
    g.setColCount(5);
    EXPECT_EQ(g.Cells(3, 1), QString());
    EXPECT_EQ(g.Cells(4, 1), QString());
    g.setCells(4, 1, QStringLiteral("z"));
    EXPECT_EQ(g.Cells(4, 1), QStringLiteral("z"));
    EXPECT_EQ(g.Cells(1, 1), QStringLiteral("1"));
}

TEST(Grille, HorsLimitesLecturesVidesEcrituresQuiAgrandissent)
{
    Grille g(3, 3);
    EXPECT_EQ(g.Cells(-1, 0), QString());
    EXPECT_EQ(g.Cells(5, 5), QString());
    // A write grows the grid just far enough: column 4 and row 6 give 5 columns and 7 rows. The 5
    // also shows that reading (5, 5) above added nothing, since that would have made 6 columns.
    g.setCells(4, 6, QStringLiteral("a"));
    EXPECT_EQ(g.ColCount(), 5);
    EXPECT_EQ(g.RowCount(), 7);
    EXPECT_EQ(g.Cells(4, 6), QStringLiteral("a"));
}

TEST(Grille, ModeleLigne0EnEnTetesEtUnSeulSignalParLot)
{
    Grille g(3, 4);
    // The fixed row leaves the model: 4 grid rows give 3 model rows, and model index (1, 1) is
    // grid cell (1, 2). The header text shows its tab as a space.
    g.setFixedRows(1);
    g.setCells(0, 0, QStringLiteral("Ryznar\tR"));
    g.setCells(1, 2, QStringLiteral("v"));
    EXPECT_EQ(g.rowCount(), 3);
    EXPECT_EQ(g.columnCount(), 3);
    EXPECT_EQ(g.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Ryznar R"));
    EXPECT_EQ(g.data(g.index(1, 1), Qt::DisplayRole).toString(), QStringLiteral("v"));

    QSignalSpy changes(&g, &QAbstractItemModel::dataChanged);
    QSignalSpy remises(&g, &QAbstractItemModel::modelReset);
    g.setCells(2, 1, QStringLiteral("w"));
    EXPECT_EQ(changes.count(), 1);
    {
        // While the Lot lives, the three writes and the new row count send no signal of their own.
        // Its destruction at the closing brace gives one reset, so the counts must be read after
        // the block.
        Grille::Lot lot(g);
        for (int r = 1; r < 4; ++r)
            g.setCells(0, r, QStringLiteral("x"));
        g.setRowCount(10);
    }
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(remises.count(), 1);
}

TEST(Grille, IndexDesEnTetesSuitLesChangements)
{
    Grille g(4, 2);
    // Header text is matched without its outer spaces, so columns 0 and 2 both answer to "Ca"
    // until column 2 is renamed.
    g.setCells(0, 0, QStringLiteral(" Ca "));
    g.setCells(2, 0, QStringLiteral("Ca"));
    EXPECT_EQ(g.colonneEntete(u"Ca"), 2); // the last match
    g.setCells(2, 0, QStringLiteral("Mg"));
    EXPECT_EQ(g.colonneEntete(u"Ca"), 0);
    // The exchange brings the blank row 1 up as the header row, so the lookup must follow row
    // moves as well as cell writes.
    g.echangerLignes(0, 1);
    EXPECT_EQ(g.colonneEntete(u"Ca"), -1);
    g.echangerLignes(0, 1);
    g.setColCount(1);
    EXPECT_EQ(g.colonneEntete(u"Mg"), -1);
    EXPECT_EQ(g.colonneEntete(u"Ca"), 0);
}

// Rows adopted whole, as a file read hands them over: the grid takes their
// cells (trailing empty fields included), widens to the widest row, rebuilds its
// header index, and gives the former rows back untouched.
TEST(Grille, LignesRemplaceesEnBlocEtAnciennesRendues)
{
    Grille g(6, 3);
    g.setColWidths(5, 90);
    g.setCells(0, 0, QStringLiteral("Ca"));
    g.setCells(1, 2, QStringLiteral("vieux"));
    std::vector<LigneTexte> nouvelles(2);
    nouvelles[0].texte = QStringLiteral("nMg");
    // Each entry of fins is the end offset of a field in texte: {1, 3} cuts "nMg" into "n" and
    // "Mg", and {1, 2, 4, 4, 4} cuts "12ab" into "1", "2", "ab" and two empty fields.
    nouvelles[0].fins = {1, 3};
    nouvelles[1].texte = QStringLiteral("12ab");
    nouvelles[1].fins = {1, 2, 4, 4, 4};
    QSignalSpy remises(&g, &QAbstractItemModel::modelReset);
    // The second argument is a minimum column count. The widest row has 5 fields against 2 asked
    // for, so the grid ends with 5 columns, fewer than its former 6, and column 5 loses its width
    // of 90.
    const std::vector<LigneTexte> anciennes = g.remplacerLignes(std::move(nouvelles), 2);
    EXPECT_EQ(remises.count(), 1);
    ASSERT_EQ(anciennes.size(), 3u);
    EXPECT_EQ(anciennes[2].champ(1), u"vieux");
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_EQ(g.ColCount(), 5);
    EXPECT_EQ(g.ColWidths(5), g.DefaultColWidth());
    EXPECT_EQ(g.Cells(1, 0), QStringLiteral("Mg"));
    EXPECT_EQ(g.Cells(2, 1), QStringLiteral("ab"));
    EXPECT_TRUE(g.estVide(4, 1));
    EXPECT_EQ(g.colonneEntete(u"Ca"), -1);
    EXPECT_EQ(g.colonneEntete(u"Mg"), 1);
    // Writing past a row's trailing empty fields still works.
    g.setCells(4, 1, QStringLiteral("z"));
    EXPECT_EQ(g.Cells(4, 1), QStringLiteral("z"));
    EXPECT_EQ(g.Cells(2, 1), QStringLiteral("ab"));
    // A wider count asked for is kept.
    g.remplacerLignes({}, 7);
    EXPECT_EQ(g.ColCount(), 7);
    EXPECT_EQ(g.RowCount(), 0);
}

// A grid handed out again from one set up once: the copy is the source in every
// respect a reader or a view sees (its header index included), and the two
// then live apart.
TEST(Grille, CopieEntiereDUneGrilleEtIndependante)
{
    Grille source(3, 2);
    source.setFixedCols(0);
    source.setFixedRows(1);
    source.setDefaultColWidth(35);
    source.setColWidths(1, 90);
    source.setRowHeights(1, 17);
    source.setCells(0, 0, QStringLiteral("Ca"));
    source.setCells(2, 0, QStringLiteral("Mg"));
    source.setCells(1, 1, QStringLiteral("12"));
    source.Col = 2;
    ASSERT_EQ(source.colonneEntete(u"Mg"), 2);

    Grille g(8, 9);
    g.setCells(5, 0, QStringLiteral("Ca"));
    g.setCells(7, 8, QStringLiteral("reste"));
    g.setColWidths(2, 300);
    // The target is larger than the source and has already answered a lookup, so leftovers would
    // show: a stale index would still give 5 for "Ca" after the copy, not 0.
    ASSERT_EQ(g.colonneEntete(u"Ca"), 5);
    QSignalSpy remises(&g, &QAbstractItemModel::modelReset);
    g.copier(source);
    EXPECT_EQ(remises.count(), 1);
    EXPECT_EQ(g.ColCount(), 3);
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_EQ(g.FixedCols(), 0);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.Col, 2);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(g.ColWidths(c), source.ColWidths(c)) << c;
        for (int r = 0; r < 2; ++r)
            EXPECT_EQ(g.Cells(c, r), source.Cells(c, r)) << c << "," << r;
    }
    EXPECT_EQ(g.RowHeights(1), 17);
    EXPECT_EQ(g.colonneEntete(u"Ca"), 0);
    EXPECT_EQ(g.colonneEntete(u"Mg"), 2);

    g.setCells(0, 0, QStringLiteral("Na"));
    g.setCells(1, 1, QStringLiteral("autre"));
    g.setColWidths(1, 10);
    EXPECT_EQ(g.colonneEntete(u"Na"), 0);
    EXPECT_EQ(g.colonneEntete(u"Ca"), -1);
    EXPECT_EQ(source.Cells(0, 0), QStringLiteral("Ca"));
    EXPECT_EQ(source.Cells(1, 1), QStringLiteral("12"));
    EXPECT_EQ(source.ColWidths(1), 90);
    EXPECT_EQ(source.colonneEntete(u"Ca"), 0);
}

} // namespace
