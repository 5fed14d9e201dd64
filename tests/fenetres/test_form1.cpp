#include "app/form1.h"
#include "core/tableau.h"
#include "platform/dossiers.h"
#include "platform/widgets/vue_grille.h"

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(FenetrePrincipale, MontreLeTableauEtSesEnTetes)
{
    QTemporaryDir dir;
    definir_rep_programme(dir.path());
    TForm1 f;
    f.resize(1000, 700);
    f.show();
    VueGrille* vue = f.findChild<VueGrille*>(QStringLiteral("StringGrid1"));
    ASSERT_NE(vue, nullptr);
    EXPECT_EQ(vue->model()->columnCount(), 113);
    EXPECT_EQ(vue->model()->rowCount(), 1);
    EXPECT_EQ(vue->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nom"));
    EXPECT_TRUE(vue->horizontalHeader()->isVisible());
    EXPECT_EQ(vue->columnWidth(1), 120);
    // "n" and "Nom" stay visible while scrolling, with their headers.
    auto* fixes = vue->findChild<QTableView*>(QStringLiteral("colonnes_fixes"));
    ASSERT_NE(fixes, nullptr);
    EXPECT_TRUE(fixes->isVisible());
    EXPECT_FALSE(fixes->horizontalHeader()->isHidden());
    EXPECT_FALSE(fixes->isColumnHidden(1));
    EXPECT_TRUE(fixes->isColumnHidden(2));
    // Below the last row, the frozen columns show the table's own background.
    const QImage fond = fixes->viewport()->grab().toImage();
    const QColor base = vue->palette().color(QPalette::Base);
    EXPECT_EQ(fixes->palette().color(QPalette::Base), base);
    EXPECT_EQ(fond.pixelColor(fond.width() / 2, fond.height() - 3), base);
    EXPECT_TRUE(f.Label1->text().startsWith(QStringLiteral("0 ")));
    EXPECT_TRUE(f.windowTitle().startsWith(QStringLiteral("   V  e  l  l  a  r  i  n")));
    definir_rep_programme(QString());
}

TEST(FenetrePrincipale, GrandTableauSansLenteur)
{
    Grille& g = tableau().StringGrid1;
    {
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
    EXPECT_EQ(g.Cells(129, 10500), QString::number(10500 * 0.5 + 129));
    init_stringGrid1_n_analyse();
}

} // namespace
