/*
 * Checks the defaults of the legend grid and group colours, the help text for a grid cell, the
 * window titles and the zoom steps. The grid tests call init_grille_legende on a local Grille and
 * read its cells back. Messages and colours live in state shared by the whole program, so a test
 * that replaces the messages must put them back. Zooming changes a width and height in place and
 * reports a refusal through a hook that the test installs.
 */
#include "core/langue.h"
#include "core/legende.h"

#include <gtest/gtest.h>

namespace {

TEST(GrilleLegende, DispositionEtValeursParDefaut)
{
    // The odd starting size shows that the set-up resizes the grid itself, to one header row plus
    // 30 groups.
    Grille g(3, 4);
    init_grille_legende(g);
    ASSERT_EQ(g.RowCount(), 31);
    ASSERT_EQ(g.ColCount(), 10);
    EXPECT_EQ(g.ColWidths(0), 20);
    EXPECT_EQ(g.ColWidths(1), 20);
    EXPECT_EQ(g.ColWidths(2), 150);
    const QStringList entetes = {u"Gr."_qs,    u"Bord"_qs,   u"Légende"_qs, u"Affiche"_qs, u"Taille"_qs,
                                 u"Polyg."_qs, u"Penché"_qs, u"Plein"_qs,   u"épais."_qs,  u"Croix"_qs};
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(g.Cells(c, 0), entetes.at(c));
    EXPECT_EQ(g.Cells(0, 7), u"7"_qs);
    EXPECT_EQ(g.Cells(3, 7), u"x"_qs);
    EXPECT_EQ(g.Cells(4, 7), u"9"_qs);
    EXPECT_EQ(g.Cells(6, 7), QString());
    EXPECT_EQ(g.Cells(7, 7), u"x"_qs);
    EXPECT_EQ(g.Cells(8, 7), u"2"_qs);
    EXPECT_EQ(g.Cells(9, 7), QString());
    // Vertices wrap at 15: group 1 has 3, group 13 none, group 14 one, group 30 two.
    const std::pair<int, const char16_t*> sommets[] = {
        {1, u"3"}, {12, u"14"}, {13, u"0"}, {14, u"1"}, {30, u"2"}};
    // The expected counts fit (group + 2) modulo 15: group 12 gives 14, group 13 gives 15 and so
    // 0, group 30 gives 32 and so 2.
    for (auto [groupe, attendu] : sommets)
        EXPECT_EQ(g.Cells(5, groupe), QString::fromUtf16(attendu)) << groupe;
}

// Setting the grid up again keeps what is in the legend and border columns, but puts size and
// slant back to their defaults.
TEST(GrilleLegende, UneNouvelleMiseEnPlaceGardeLesLegendes)
{
    Grille g;
    init_grille_legende(g);
    g.setCells(2, 4, u"Sources karstiques"_qs);
    g.setCells(1, 4, u"#"_qs);
    g.setCells(4, 4, u"15"_qs);
    g.setCells(6, 4, u"x"_qs);
    init_grille_legende(g);
    EXPECT_EQ(g.Cells(2, 4), u"Sources karstiques"_qs);
    EXPECT_EQ(g.Cells(1, 4), u"#"_qs);
    EXPECT_EQ(g.Cells(4, 4), u"9"_qs);
    EXPECT_EQ(g.Cells(6, 4), QString());
}

TEST(GrilleLegende, AideSelonLaColonne)
{
    // The message list is shared with other tests, so it is saved here and restored at the end.
    const QStringList sauvegarde = etat_programme().liste_messages;
    etat_programme().liste_messages.clear();
    // Each message spells its own index, so an expected "m670" shows which entry was looked up.
    // The list must reach at least index 672.
    for (int n = 0; n < 700; ++n)
        etat_programme().liste_messages.append(u"m"_qs + QString::number(n));
    Grille g;
    init_grille_legende(g);
    struct Cas {
        int col, row;
        QStringList attendu;
    };
    const Cas cas[] = {
        {2, 3, {u"m670"_qs, u"m671"_qs, u"m672"_qs}}, {1, 3, {u"m661"_qs, u"m663"_qs, QString()}},
        {6, 30, {u"m666"_qs, u"m658"_qs, QString()}}, {2, 0, {QString(), QString(), QString()}}, // headers
        {-1, 5, {QString(), QString(), QString()}}, // outside the grid
    };
    for (const Cas& c : cas)
        EXPECT_EQ(aide_grille_legende(g, c.col, c.row), c.attendu) << c.col << "," << c.row;
    etat_programme().liste_messages = sauvegarde;
}

TEST(CouleursGroupes, ValeursParDefaut)
{
    // Spoils group 3 first, so its expected colours below can come only from the initialisation.
    reglages_fenetres().couleurs_groupes[3] = {clBlack, clBlack};
    init_couleurs_groupes();
    struct Cas {
        int groupe;
        int fond[3];
        int bord[3];
    };
    const Cas cas[] = {
        {0, {255, 255, 255}, {0, 0, 128}},    {1, {255, 115, 50}, {112, 50, 3}},
        {3, {255, 229, 61}, {130, 115, 13}},  {15, {155, 115, 50}, {155, 15, 50}},
        {20, {154, 0, 6}, {124, 22, 86}},     {29, {121, 151, 131}, {30, 15, 78}},
        {30, {71, 145, 209}, {13, 130, 115}},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(reglages_fenetres().couleurs_groupes[c.groupe].fond, rgb(c.fond[0], c.fond[1], c.fond[2]))
            << c.groupe;
        EXPECT_EQ(reglages_fenetres().couleurs_groupes[c.groupe].bord, rgb(c.bord[0], c.bord[1], c.bord[2]))
            << c.groupe;
    }
    // Stored as Windows values $00BBGGRR: group 1's fill is $003273FF.
    EXPECT_EQ(reglages_fenetres().couleurs_groupes[1].fond, 0x003273FFu);
}

// The titles are compared character for character, including their uneven spacing.
TEST(TitresFenetres, LegendeDuFichier)
{
    const TitresFenetres t = titres_fenetres(u"Causse Méjean.vrn"_qs);
    EXPECT_EQ(t.piper, u" P i p e r  (Causse Méjean.vrn)"_qs);
    EXPECT_EQ(t.schoeller, u" Schoeller-Berkaloff  (Causse Méjean.vrn)"_qs);
    EXPECT_EQ(t.stiff, u" S t i f f   (Causse Méjean.vrn)"_qs);
    EXPECT_EQ(t.xy, u" Vellarin X Y (Causse Méjean.vrn)"_qs);
}

// One zoom step: direction and starting size, then whether it is accepted and the size expected
// afterwards.
struct CasZoom {
    bool plus;
    int largeur, hauteur;
    bool accepte;
    int largeur_apres, hauteur_apres;
};

class Zoom : public ::testing::TestWithParam<CasZoom> {};

TEST_P(Zoom, PasEtLimites)
{
    const CasZoom& c = GetParam();
    int bips = 0;
    // The hook holds a reference to the local counter, so it must be removed before this function
    // returns.
    definir_bip_refus([&] { ++bips; });
    int l = c.largeur, h = c.hauteur;
    const bool r = c.plus ? zoom_plus(l, h) : zoom_moins(l, h);
    definir_bip_refus({});
    EXPECT_EQ(r, c.accepte);
    EXPECT_EQ(l, c.largeur_apres);
    EXPECT_EQ(h, c.hauteur_apres);
    // A refusal beeps exactly once and an accepted step stays silent.
    EXPECT_EQ(bips, c.accepte ? 0 : 1);
}

// A step multiplies or divides by 1.2 and drops the fraction: 2083 gives 2499.6 and so 2499, 151
// gives 125.8 and so 125. Enlarging is refused when either side is 2100, reducing when the width
// is 150, and a refusal leaves both sides unchanged.
INSTANTIATE_TEST_SUITE_P(Legende, Zoom,
                         ::testing::Values(CasZoom{true, 2000, 1500, true, 2400, 1800},
                                           CasZoom{true, 2100, 1500, false, 2100, 1500},
                                           CasZoom{true, 1500, 2100, false, 1500, 2100},
                                           CasZoom{true, 2083, 100, true, 2499, 120},
                                           CasZoom{false, 150, 100, false, 150, 100},
                                           CasZoom{false, 151, 100, true, 125, 83},
                                           CasZoom{false, 1200, 900, true, 1000, 750}));

} // namespace
