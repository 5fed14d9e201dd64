/*
 * Checks drawing helpers that turn numbers into sizes, polygons, axis graduations and colours,
 * without opening a window. Canvas tests draw into CanvasEnregistreur, then read back the recorded
 * calls with the points and drawing state of each. Group colours and Piper marks live in state
 * shared by the program, reached through tableau(), projet() and reglages_fenetres(), so those
 * tests set what they depend on before calling the helper. The last test covers invalid integers,
 * which are replaced by a default and noted.
 */
#include "core/projet.h"
#include "render/dessin.h"

#include "core/legende.h"
#include "core/messages_francais.h"
#include "core/tableau.h"
#include "platform/canvas_enregistreur.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

TEST(TailleDessin, FenetreNeuveSelonLEcran)
{
    struct Cas {
        int ecran, taille, plage;
    };
    // Nine tenths of the screen, truncated: 1024 gives 921.6, hence 921. The range equals that
    // size for 661 but stays at 660 for 600 and 660, so the pair 660/661 pins the switch.
    for (const Cas c : {Cas{1024, 921, 921}, Cas{600, 540, 660}, Cas{660, 594, 660}, Cas{661, 594, 594}}) {
        EXPECT_EQ(taille_initiale(c.ecran), c.taille) << c.ecran;
        EXPECT_EQ(plage_verticale_initiale(c.ecran), c.plage) << c.ecran;
    }
}

TEST(TailleDessin, MillemesEtPixels)
{
    // With 921 pixels for 1000 thousandths, dim(500) is 460.5, cut to 460. Going back, mid(460) is
    // 499.46, cut to 499, so a round trip can lose one unit.
    const Echelle e(921, 500);
    EXPECT_EQ(e.dim(500), 460);
    EXPECT_EQ(e.dim(-3), -2); // toward zero
    EXPECT_EQ(e.dim(1000), 921);
    EXPECT_EQ(e.mid(460), 499);
    EXPECT_EQ(e.mid(-460), -499);
    // A zero size must give 0 both ways; mid would otherwise divide by zero.
    const Echelle vide(0, 0);
    EXPECT_EQ(vide.mid(460), 0);
    EXPECT_EQ(vide.dim(500), 0);
}

TEST(PolygoneRegulier, SommetsDesExemples)
{
    CanvasEnregistreur c;
    // The exact corners are 100 ± 8.66 across and 105 down, so 91.34 becomes 91 and 108.66 becomes
    // 109: coordinates are rounded to the nearest pixel, not truncated. The list comparison also
    // fixes the order of the vertices, starting at bottom left.
    polygone_regulier(c, 3, 100, 100, 10, 0);
    ASSERT_EQ(c.nombre(QStringLiteral("polygone")), 1);
    EXPECT_EQ(c.appels().last().points, (QList<QPoint>{{91, 105}, {100, 90}, {109, 105}}));

    // A square stands on an edge; tilted by pi/4 it stands on a vertex.
    c.vider();
    polygone_regulier(c, 4, 0, 0, 10, 0);
    EXPECT_EQ(c.appels().last().points, (QList<QPoint>{{-7, 7}, {-7, -7}, {7, -7}, {7, 7}}));
    c.vider();
    polygone_regulier(c, 4, 0, 0, 10, std::numbers::pi / 4);
    EXPECT_EQ(c.appels().last().points, (QList<QPoint>{{-10, 0}, {0, -10}, {10, 0}, {0, 10}}));
}

TEST(PolygoneRegulier, PasPlusDe51Sommets)
{
    CanvasEnregistreur c;
    // The request for 400 sides is still drawn, with its vertex list capped at 51.
    polygone_regulier(c, 400, 0, 0, 10, 0);
    EXPECT_EQ(c.appels().last().points.size(), 51);
}

TEST(Graduations, Dessus)
{
    struct Cas {
        double x, attendu;
        int k;
    };
    // The result is strictly above x: 5 goes to 6, not 5. k is the leading factor, so 0.034 gives
    // 4 × 0.01, and 999 gives k = 10 rather than 1 with the next power. Zero and negative values
    // fall back to 1e-9 with k = 1.
    for (const Cas c : {Cas{5, 6, 6}, Cas{9.5, 10, 10}, Cas{0, 1e-9, 1}, Cas{-4, 1e-9, 1},
                        Cas{0.034, 0.04, 4}, Cas{250, 300, 3}, Cas{999, 1000, 10}}) {
        int k = -1;
        EXPECT_DOUBLE_EQ(graduation_dessus(c.x, k), c.attendu) << c.x;
        EXPECT_EQ(k, c.k) << c.x;
    }
    // Beyond the range handled, the result is 10 and k keeps the caller's value; starting it at 7
    // makes that visible.
    int k = 7;
    EXPECT_DOUBLE_EQ(graduation_dessus(1e12, k), 10);
    EXPECT_EQ(k, 7);
}

TEST(Graduations, Dessous)
{
    struct Cas {
        double x, attendu;
        int k;
    };
    // Unlike the upper graduation, an exact one is kept: 10 stays 10, with k = 1 rather than 10.
    for (const Cas c :
         {Cas{7.3, 7, 7}, Cas{10, 10, 1}, Cas{250, 200, 2}, Cas{0.034, 0.03, 3}, Cas{1e-8, 1e-8, 1}}) {
        int k = -1;
        EXPECT_DOUBLE_EQ(graduation_dessous(c.x, k), c.attendu) << c.x;
        EXPECT_EQ(k, c.k) << c.x;
    }
    // For these values the result is 1 and k is not written, so a caller must give k a value
    // beforehand.
    for (double x : {0.0, -3.0, 1e-9}) {
        int k = 7;
        EXPECT_DOUBLE_EQ(graduation_dessous(x, k), 1) << x;
        EXPECT_EQ(k, 7);
    }
}

class CouleurGroupe : public ::testing::Test {
protected:
    void SetUp() override
    {
        Grille& l = tableau().legende;
        // Row 0 is the header, so 31 rows hold groups 1 to 30. Row 4 then swaps its number for a
        // name, to show that a group is found by its legend text and not by reading it as a
        // number.
        l.setRowCount(31);
        for (int r = 1; r <= 30; ++r)
            l.setCells(0, r, QString::number(r));
        l.setCells(0, 4, QStringLiteral("Karst")); // texts compare without case
        init_couleurs_groupes();
    }
};

TEST_F(CouleurGroupe, SelonLeModeDeCouleur)
{
    // Both start at a value that is neither black nor white, so a call that wrote nothing would
    // fail the black and white checks.
    Couleur bord = 1, fond = 1;
    couleur_groupe(projet(), mode_couleur, QStringLiteral("3"), bord, fond);
    EXPECT_EQ(fond, reglages_fenetres().couleurs_groupes[3].fond);
    EXPECT_EQ(bord, reglages_fenetres().couleurs_groupes[3].bord);
    couleur_groupe(projet(), mode_transparent, QStringLiteral("kARST"), bord, fond);
    EXPECT_EQ(fond, reglages_fenetres().couleurs_groupes[4].fond);
    couleur_groupe(projet(), mode_noir_blanc, QStringLiteral("3"), bord, fond);
    EXPECT_EQ(bord, clBlack);
    EXPECT_EQ(fond, clWhite);
    // Grey applies to the fill alone; the border turns black as in black and white mode.
    couleur_groupe(projet(), mode_gris, QStringLiteral("3"), bord, fond);
    EXPECT_EQ(bord, clBlack);
    EXPECT_EQ(fond, couleur_grise(reglages_fenetres().couleurs_groupes[3].fond));
    // Not in the legend: entry 0.
    couleur_groupe(projet(), mode_couleur, QStringLiteral("inconnu"), bord, fond);
    EXPECT_EQ(fond, reglages_fenetres().couleurs_groupes[0].fond);
}

TEST(TexteOriente, HorizontalOuIncline)
{
    CanvasEnregistreur c;
    // Brush colour and pen mode are given values that differ from the ones passed below, so the
    // checks at the end can tell a restored state from one left behind.
    c.definir_hauteur_police(20);
    c.definir_couleur_brosse(0x123456);
    c.definir_mode_crayon(ModeCrayon::masque);
    texte_oriente(c, 10, 30, QStringLiteral("SO4"), 0, 0x0000FF, clWhite, StyleBrosse::plein,
                  ModeCrayon::copie);
    // Empty text records no call, which is why two calls are expected from three.
    texte_oriente(c, 10, 30, QString(), 0, 0, clWhite, StyleBrosse::plein, ModeCrayon::copie);
    texte_oriente(c, 50, 60, QStringLiteral("Cl"), 600, 0xFF0000, clWhite, StyleBrosse::vide,
                  ModeCrayon::copie);
    // Stops the test here if the count is wrong, since the lines below index both calls.
    ASSERT_EQ(c.appels().size(), 2);
    const AppelCanvas& h = c.appels()[0];
    EXPECT_EQ(h.nom, QStringLiteral("texte_dans_rectangle"));
    // Top-left at (10, 30): the box is the text's own width and the height of "M".
    const QSize m = CanvasEnregistreur::taille_texte(h.etat.police, QStringLiteral("M"));
    const QSize t = CanvasEnregistreur::taille_texte(h.etat.police, QStringLiteral("SO4"));
    EXPECT_EQ(h.points, (QList<QPoint>{{10, 30}, {10 + t.width(), 30 + m.height()}}));
    EXPECT_EQ(h.etat.police.couleur, 0x0000FFu);
    EXPECT_TRUE(h.etat.fond_opaque);
    EXPECT_EQ(h.etat.couleur_brosse, clWhite);
    // A non-zero angle takes the other path: plain text at the given point, with the angle passed
    // on to the font as it is. The empty brush style leaves the background transparent.
    const AppelCanvas& o = c.appels()[1];
    EXPECT_EQ(o.nom, QStringLiteral("texte"));
    EXPECT_EQ(o.points.first(), QPoint(50, 60));
    EXPECT_EQ(o.etat.police.echappement, 600);
    EXPECT_FALSE(o.etat.fond_opaque);
    // Afterwards: brush, its style and the pen mode as before; the font upright,
    // in the last text colour.
    EXPECT_EQ(c.etat().couleur_brosse, 0x123456u);
    EXPECT_EQ(c.etat().mode_crayon, ModeCrayon::masque);
    EXPECT_EQ(c.etat().style_brosse, StyleBrosse::plein);
    EXPECT_EQ(c.police().echappement, 0);
    EXPECT_EQ(c.police().couleur, 0xFF0000u);
}

TEST(MarquesPiper, EffaceesJusquAuBoutDeLaTableEtDonneesModifiees)
{
    const int avant = projet().nb_analyse;
    // Analyses are numbered from 1, so the last one uses index nb_analyse and a table needs
    // nb_analyse + 1 entries.
    projet().nb_analyse = nb_points_max + 20; // more analyses than the first tables hold
    ReglagesFenetres& rf = reglages_fenetres();
    // Only the diamond table is enlarged here. The size check on points_anions below therefore
    // shows that raz_marques_piper grows a table that is too short before clearing it.
    agrandir_points(rf.points_losange, projet().nb_analyse);
    rf.points_losange[static_cast<size_t>(projet().nb_analyse)].deplacee = 1;
    rf.points_cations[3].deplacee = 1;
    // Cleared first, so that finding it true afterwards proves the reset marks the data as
    // modified.
    projet().donnees_modifiees = false;
    raz_marques_piper(projet());
    EXPECT_EQ(rf.points_losange[static_cast<size_t>(projet().nb_analyse)].deplacee, 0);
    EXPECT_EQ(rf.points_cations[3].deplacee, 0);
    EXPECT_GE(rf.points_anions.size(), static_cast<size_t>(projet().nb_analyse) + 1);
    EXPECT_TRUE(projet().donnees_modifiees);
    // The project is shared with the other tests, so the count and the flag are put back.
    projet().nb_analyse = avant;
    projet().donnees_modifiees = false;
}

TEST(ProblemesDessin, EntierInvalideNoteUneFois)
{
    // The note reads the French message.
    remettre_le_francais();
    ProblemesDessin p;
    // Surrounding spaces are accepted and leave no note.
    EXPECT_EQ(p.entier(QStringLiteral(" 12 "), 5, QStringLiteral("Edit5")), 12);
    EXPECT_TRUE(p.vide());
    EXPECT_EQ(p.entier(QStringLiteral("1,5"), 5, QStringLiteral("Edit5")), 5);
    EXPECT_EQ(p.entier(QStringLiteral("1,5"), 5, QStringLiteral("Edit5")), 5);
    EXPECT_EQ(p.entier(QString(), 9, QStringLiteral("Taille")), 9);
    // Three failed readings leave two notes: the repeated Edit5 counts once, and the empty text
    // counts as invalid too.
    EXPECT_EQ(p.liste().size(), 2);
    EXPECT_TRUE(p.message().contains(QStringLiteral("Edit5")));
}

} // namespace
