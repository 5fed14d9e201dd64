#include "core/fixture_projet.h"
#include "core/projet.h"

#include <QBuffer>

#include <algorithm>
#include <functional>
#include <utility>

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

// A save reads a point table only as far as it was written: a label moved by
// any way of writing through the table is saved and read back, and a table
// never written is read no further than its start.
TEST_F(GrandeTable, EtiquetteEcriteDeToutesLesFaconsEnregistree)
{
    constexpr size_t k = 9000;
    const point_dessin marque{400, 300, static_cast<int>(k), 120, 80, QLatin1Char('B'), 1};
    struct Cas {
        const char* nom;
        std::function<void(TablePoints&)> ecrire;
    };
    const Cas cas[] = {
        {"element", [&](TablePoints& t) { t[k] = marque; }},
        {"at", [&](TablePoints& t) { t.at(k) = marque; }},
        {"iterateur", [&](TablePoints& t) { *(t.begin() + static_cast<std::ptrdiff_t>(k)) = marque; }},
        {"iterateur inverse",
         [&](TablePoints& t) { *(t.rbegin() + static_cast<std::ptrdiff_t>(t.size() - 1 - k)) = marque; }},
        {"donnees", [&](TablePoints& t) { t.data()[k] = marque; }},
        {"dernier",
         [&](TablePoints& t) {
             t.resize(k + 1);
             t.back() = marque;
         }},
        {"remplissage",
         [&](TablePoints& t) {
             std::fill(t.begin() + static_cast<std::ptrdiff_t>(k),
                       t.begin() + static_cast<std::ptrdiff_t>(k) + 1, marque);
         }},
        {"copie",
         [&](TablePoints& t) {
             TablePoints autre(t.size());
             autre[k] = marque;
             t = autre;
         }},
        {"table faite pleine",
         [&](TablePoints& t) {
             TablePoints autre(k + 1, marque);
             t = std::move(autre);
         }},
        {"agrandie avec une valeur",
         [&](TablePoints& t) {
             t.resize(k);
             t.resize(k + 1, marque);
         }},
        {"echangee",
         [&](TablePoints& t) {
             TablePoints autre(t.size());
             autre[k] = marque;
             t.swap(autre);
         }},
    };
    ReglagesFenetres& rf = reglages_fenetres();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        rf.reinitialiser();
        EXPECT_EQ(rf.points_losange.etendue(), 0u);
        c.ecrire(rf.points_losange);
        EXPECT_GT(rf.points_losange.etendue(), k);
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        ASSERT_EQ(enregistrer_vrn(projet(), b), QString());
        b.close();
        rf.reinitialiser();
        b.open(QIODevice::ReadOnly);
        ASSERT_EQ(ouvrir_vrn(projet(), b, true), QString());
        ASSERT_GT(rf.points_losange.size(), k);
        const point_dessin& p = std::as_const(rf.points_losange)[k];
        EXPECT_TRUE(p.deplacee);
        EXPECT_EQ(p.etiquette_x, 120);
        EXPECT_EQ(p.etiquette_y, 80);
    }
    // Read through a table as a reader does, it stays unwritten.
    rf.reinitialiser();
    const TablePoints& lue = rf.points_xy;
    EXPECT_EQ(std::count_if(lue.begin(), lue.end(), [](const point_dessin& p) { return p.deplacee != 0; }),
              0);
    EXPECT_EQ(rf.points_xy.etendue(), 0u);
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
    rf.points_losange.resize(20); // shrunk by a smaller project's table
    rf.reinitialiser();
    EXPECT_EQ(rf.points_xy.size(), static_cast<size_t>(nb_points_max) + 1);
    EXPECT_EQ(rf.points_losange.size(), static_cast<size_t>(nb_points_max) + 1);
    EXPECT_TRUE(par_defaut(rf.points_xy, 0));
    EXPECT_TRUE(par_defaut(rf.points_anions, 0));
}

} // namespace
