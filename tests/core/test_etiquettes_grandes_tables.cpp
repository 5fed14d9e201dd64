#include "core/fixture_projet.h"
#include "core/projet.h"

#include <QBuffer>

namespace {

// With more analyses than the first point tables hold, a moved label past
// entry 10,500 is saved and read back, its table growing to hold it.
class GrandeTable : public ProjetNeuf {};

TEST_F(GrandeTable, EtiquettesAuDelaDesTablesDeDepartGardees)
{
    const int n = nb_points_max + 60;
    Grille& g = grille();
    {
        Grille::Lot lot(g);
        g.setRowCount(n + 1);
        for (int r = 1; r <= n; ++r)
            g.setCells(0, r, QString::number(r));
    }
    projet().nb_analyse = n;
    ReglagesFenetres& rf = reglages_fenetres();
    rf.points_losange.resize(static_cast<size_t>(n) + 1);
    rf.points_losange[static_cast<size_t>(n - 5)] = {400, 300, n - 5, 120, 80, QLatin1Char('B'), 1};
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    ASSERT_EQ(enregistrer_vrn(b), QString());
    b.close();

    rf.reinitialiser();
    rf.points_losange.assign(nb_points_max + 1, point_dessin{});
    b.open(QIODevice::ReadOnly);
    ASSERT_EQ(ouvrir_vrn(b, true), QString());
    ASSERT_GT(rf.points_losange.size(), static_cast<size_t>(n - 5));
    const point_dessin& p = rf.points_losange[static_cast<size_t>(n - 5)];
    EXPECT_TRUE(p.deplacee);
    EXPECT_EQ(p.etiquette_x, 120);
    EXPECT_EQ(p.etiquette_y, 80);
}

} // namespace
