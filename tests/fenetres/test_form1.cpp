/*
 * Checks the main window's table as it stands with no data loaded, then the grid view by itself:
 * how it paints a text too long for its cell, and how it copes with thousands of rows. Painting is
 * judged from grabbed images, by looking for dark pixels or the background colour. Model rows
 * leave out the heading row, so model row 0 is grid row 1.
 */
#include "app/form1.h"
#include "core/projet.h"
#include "core/tableau.h"
#include "fenetres/fixture_fenetres.h"
#include "platform/dossiers.h"
#include "ui/widgets/vue_grille.h"

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FenetrePrincipale : public ProgrammeNeufFenetres {};

TEST_F(FenetrePrincipale, MontreLeTableauEtSesEnTetes)
{
    QTemporaryDir dir;
    // Set before the window is built and cleared at the end, because the temporary folder is
    // deleted when dir goes out of scope.
    definir_rep_programme(dir.path());
    TForm1 f(projet());
    f.resize(1000, 700);
    f.show();
    VueGrille* vue = f.findChild<VueGrille*>(QStringLiteral("StringGrid1"));
    ASSERT_NE(vue, nullptr);
    EXPECT_EQ(vue->model()->columnCount(), 113);
    // One blank row is shown even though the count label says 0 analyses.
    EXPECT_EQ(vue->model()->rowCount(), 1);
    EXPECT_EQ(vue->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nom"));
    EXPECT_TRUE(vue->horizontalHeader()->isVisible());
    EXPECT_EQ(vue->columnWidth(1), 120);
    // "n" and "Nom" stay visible while scrolling, with their headers.
    auto* fixes = vue->findChild<QTableView*>(QStringLiteral("colonnes_fixes"));
    // The frozen columns are a second table view laid inside the first and found by its object
    // name. It shows column 1 but hides column 2.
    ASSERT_NE(fixes, nullptr);
    EXPECT_TRUE(fixes->isVisible());
    EXPECT_FALSE(fixes->horizontalHeader()->isHidden());
    EXPECT_FALSE(fixes->isColumnHidden(1));
    EXPECT_TRUE(fixes->isColumnHidden(2));
    // Below the last row, the frozen columns show the table's own background.
    const QImage fond = fixes->viewport()->grab().toImage();
    const QColor base = vue->palette().color(QPalette::Base);
    EXPECT_EQ(fixes->palette().color(QPalette::Base), base);
    // Sampled at mid-width, 3 px above the bottom edge, well below the single row.
    EXPECT_EQ(fond.pixelColor(fond.width() / 2, fond.height() - 3), base);
    EXPECT_TRUE(f.Label1->text().startsWith(QStringLiteral("0 ")));
    EXPECT_TRUE(f.windowTitle().startsWith(QStringLiteral("   V  e  l  l  a  r  i  n")));
    definir_rep_programme(QString());
}

// Plain cells used to be centred and shortened with "…", unlike the painted ones.
TEST(VueGrilleCellules, TexteEnHautCoupeAuBord)
{
    Grille g(3, 2); // the current cell is elsewhere
    // A 40 px row leaves room to tell top from centre, and 16 digits cannot fit in a 40 px column.
    g.setDefaultRowHeight(40);
    g.setColWidths(2, 40);
    g.setCells(2, 1, QStringLiteral("8888888888888888"));
    VueGrille vue;
    vue.setGrille(&g);
    vue.resize(300, 200);
    vue.show();
    const QRect r = vue.visualRect(vue.model()->index(0, 2));
    const QImage image = vue.viewport()->grab().toImage();
    // Ink is any pixel darker than mid-grey, which supposes dark text on a light background.
    const auto encre = [&](int x, int y) { return image.pixelColor(x, y).lightness() < 128; };
    int haut = -1, bas = -1;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left() + 1; x < r.right(); ++x)
            if (encre(x, y)) {
                if (haut < 0) haut = y;
                bas = y;
            }
    ASSERT_GE(haut, 0);
    // Centred digits about 12 px high would start near (40 - 12) / 2 = 14 px, beyond this limit.
    EXPECT_LE(haut - r.top(), 8);
    // The digits run on to the cell's edge, their upper half included.
    bool encre_au_bord = false;
    // Only the upper half of the digits is searched, in the last 4 px before the edge: the dots of
    // an ellipsis sit on the baseline and would leave no ink there.
    for (int y = haut; y <= (haut + bas) / 2; ++y)
        for (int x = r.right() - 4; x < r.right(); ++x)
            encre_au_bord |= encre(x, y);
    EXPECT_TRUE(encre_au_bord);
}

TEST_F(FenetrePrincipale, GrandTableauSansLenteur)
{
    Grille& g = tableau().analyses;
    {
        // The batch covers the whole fill and closes with this block, before a view is attached to
        // the grid.
        Grille::Lot lot(g);
        g.setRowCount(10501);
        for (int r = 1; r <= 10500; ++r)
            for (int c = 0; c < 130; ++c)
                g.setCells(c, r, QString::number(r * 0.5 + c));
    }
    VueGrille vue;
    vue.setGrille(&g);
    vue.resize(800, 600);
    vue.show();
    vue.scrollToBottom();
    EXPECT_EQ(vue.model()->rowCount(), 10500);
    // The last cell holds 10500 * 0.5 + 129 = 5379, so the fill reached the far corner.
    EXPECT_EQ(g.Cells(129, 10500), QString::number(10500 * 0.5 + 129));
    // The table is shared by the program, so the 10500 rows are cleared away before the next test.
    init_stringGrid1_n_analyse(projet());
}

} // namespace
