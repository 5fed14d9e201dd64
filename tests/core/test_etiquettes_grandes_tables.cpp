#include "core/fixture_projet.h"
#include "core/projet.h"

#include <QBuffer>

#include <algorithm>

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
    ASSERT_EQ(enregistrer_vrn(projet(), b), QString());
    b.close();

    rf.reinitialiser();
    rf.points_losange.assign(nb_points_max + 1, point_dessin{});
    b.open(QIODevice::ReadOnly);
    ASSERT_EQ(ouvrir_vrn(projet(), b, true), QString());
    ASSERT_GT(rf.points_losange.size(), static_cast<size_t>(n - 5));
    const point_dessin& p = rf.points_losange[static_cast<size_t>(n - 5)];
    EXPECT_TRUE(p.deplacee);
    EXPECT_EQ(p.etiquette_x, 120);
    EXPECT_EQ(p.etiquette_y, 80);
}

// The point tables leave fresh memory unwritten: a point that comes into a
// table after others were removed from it, or after a reset, must still be a
// default point, whatever the ways the table grew and shrank.
TEST_F(GrandeTable, PointsNeufsToujoursParDefaut)
{
    const point_dessin marque{400, 300, 7, 120, 80, QLatin1Char('B'), 1};
    const auto par_defaut = [](const TablePoints& t, size_t debut) {
        for (size_t i = debut; i < t.size(); ++i) {
            const point_dessin& p = t[i];
            if (p.x || p.y || p.ligne || p.etiquette_x || p.etiquette_y || !p.code.isNull() || p.deplacee)
                return false;
        }
        return true;
    };
    TablePoints t(100);
    EXPECT_TRUE(par_defaut(t, 0));
    std::fill(t.begin(), t.end(), marque);
    t.resize(10);  // shrinks within its room
    t.resize(100); // and grows back into it
    EXPECT_TRUE(par_defaut(t, 10));
    t.assign(5, marque);
    t.resize(50);
    EXPECT_TRUE(par_defaut(t, 5));
    TablePoints copie(30, marque);
    t = copie; // a copy smaller than the room it lands in
    t.resize(80);
    EXPECT_TRUE(par_defaut(t, 30));
    t.clear();
    t.resize(100);
    EXPECT_TRUE(par_defaut(t, 0));

    ReglagesFenetres& rf = reglages_fenetres();
    rf.points_xy[3] = marque;
    rf.points_anions[nb_points_max] = marque;
    rf.reinitialiser();
    EXPECT_EQ(rf.points_xy.size(), static_cast<size_t>(nb_points_max) + 1);
    EXPECT_TRUE(par_defaut(rf.points_xy, 0));
    EXPECT_TRUE(par_defaut(rf.points_anions, 0));
}

} // namespace
