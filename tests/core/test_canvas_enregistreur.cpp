/*
 * Checks that drawing on a CanvasEnregistreur leaves a list of calls that can be read back, each
 * with its points and the state in force when it was made. Setting a pen, brush or font adds no
 * entry of its own; it shows in the state of the calls that follow. The current position links the
 * calls: moves and texts set it, and the next line starts from it. Each test uses its own canvas,
 * so nothing passes between them.
 */
#include "platform/canvas_enregistreur.h"

#include <gtest/gtest.h>

TEST(CanvasEnregistreur, GardeChaqueAppelAvecLEtatDuMoment)
{
    CanvasEnregistreur c;
    c.definir_mode_crayon(ModeCrayon::masque);
    c.definir_epaisseur_crayon(3);
    c.deplacer_vers(10, 20);
    c.tracer_vers(30, 40);
    c.definir_mode_crayon(ModeCrayon::copie);
    c.definir_couleur_brosse(couleur_gdi(255, 0, 0));
    c.rectangle(11, 12, 1, 2); // corners in either order
    c.ellipse(5, 5, 5, 9);     // empty: nothing drawn
    c.polygone({{0, 0}, {10, 0}, {5, 5}});

    const auto& a = c.appels();
    // Nine calls leave four entries: the four settings and the empty ellipse are not listed.
    ASSERT_EQ(a.size(), 4);
    EXPECT_EQ(a[0].nom, QStringLiteral("deplacer_vers"));
    EXPECT_EQ(a[1].nom, QStringLiteral("tracer_vers"));
    // A line is recorded with both ends, its start being the point of the move before it.
    EXPECT_EQ(a[1].points, (QList<QPoint>{{10, 20}, {30, 40}}));
    // Still the mode set before the line, though it was changed afterwards: the state is copied at
    // the time of the call.
    EXPECT_EQ(a[1].etat.mode_crayon, ModeCrayon::masque);
    EXPECT_EQ(a[1].etat.epaisseur_crayon, 3);
    EXPECT_EQ(a[2].nom, QStringLiteral("rectangle"));
    // The corners come back sorted, top left first.
    EXPECT_EQ(a[2].points, (QList<QPoint>{{1, 2}, {11, 12}}));
    EXPECT_EQ(a[2].etat.mode_crayon, ModeCrayon::copie);
    EXPECT_EQ(a[2].etat.couleur_brosse, couleur_gdi(255, 0, 0));
    EXPECT_EQ(c.nombre(QStringLiteral("ellipse")), 0);
    EXPECT_EQ(c.nombre(QStringLiteral("polygone")), 1);
    EXPECT_EQ(c.appels_nommes(QStringLiteral("polygone")).first().points.size(), 3);
}

// TextOut leaves the current position at the end of the text, DrawText does
// not move it: a following LineTo starts from there.
TEST(CanvasEnregistreur, PositionCouranteApresLesTextes)
{
    CanvasEnregistreur c;
    c.definir_hauteur_police(10);
    c.texte(100, 50, QStringLiteral("Ca"));
    EXPECT_EQ(c.position(),
              QPoint(100 + CanvasEnregistreur::taille_texte(c.police(), QStringLiteral("Ca")).width(), 50));
    c.texte_dans_rectangle(0, 0, 200, 100, QStringLiteral("Titre"), AlignementRectangle::centre);
    c.tracer_vers(0, 0);
    // Taken after the last drawing call, since a list that grows may move its elements.
    const AppelCanvas* ligne = &c.appels().last();
    // "Ca" is 10 wide at height 10, so the line starts at 100 + 10. The title drawn in between has
    // not moved it.
    EXPECT_EQ(ligne->points.first(), QPoint(110, 50));

    const AppelCanvas* titre = c.appel_du_texte(QStringLiteral("Titre"));
    ASSERT_NE(titre, nullptr);
    EXPECT_EQ(titre->nom, QStringLiteral("texte_dans_rectangle"));
    EXPECT_EQ(titre->alignement_rectangle, AlignementRectangle::centre);
    EXPECT_EQ(titre->points, (QList<QPoint>{{0, 0}, {200, 100}}));
    EXPECT_EQ(c.textes(), (QStringList{QStringLiteral("Ca"), QStringLiteral("Titre")}));
    EXPECT_EQ(c.appel_du_texte(QStringLiteral("absent")), nullptr);
}

// The text background follows the brush (a clear brush writes transparent
// text) until it is set on its own; the next brush change takes over again.
TEST(CanvasEnregistreur, FondDuTexteSuitLaBrosse)
{
    CanvasEnregistreur c;
    EXPECT_TRUE(c.etat().fond_opaque);
    c.definir_style_brosse(StyleBrosse::vide);
    EXPECT_FALSE(c.etat().fond_opaque);
    c.definir_fond_opaque(true);
    EXPECT_TRUE(c.etat().fond_opaque);
    // The colour change recomputes the background from the style, which is still empty, so the
    // opaque setting made by hand is lost.
    c.definir_couleur_brosse(0xFFFFFF);
    EXPECT_FALSE(c.etat().fond_opaque);
    c.definir_style_brosse(StyleBrosse::plein);
    EXPECT_TRUE(c.etat().fond_opaque);
}

TEST(CanvasEnregistreur, AlignementRenduCommeSetTextAlign)
{
    CanvasEnregistreur c;
    const int avant = c.definir_alignement_texte(alignement::centre | alignement::bas);
    EXPECT_EQ(avant, alignement::gauche | alignement::haut);
    // The setter returns the previous value, here the centre and bottom flags combined, 14, and so
    // lets a caller restore what it found.
    EXPECT_EQ(c.definir_alignement_texte(avant), 14);
    // An empty text leaves no entry.
    c.texte(0, 0, QString());
    EXPECT_TRUE(c.appels().isEmpty());
}
