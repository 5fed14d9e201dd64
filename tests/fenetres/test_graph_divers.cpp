/*
 * Checks the Riverside window TForm10, which draws waters on a Wilcox diagram, for the screen and
 * for exports. One fixture builds the window alone over a one-water table and calls divers_graphe;
 * the other loads the example project and clicks the main window's launcher. Results are read from
 * image pixels and from the globals nb_points and points_anions, which a screen drawing fills and
 * an export must leave alone.
 */
#include "app/liaisons_diagrammes.h"
#include "core/fixture_piper.h"
#include "fenetres/fixture_fenetres.h"
#include "platform/canvas_rendu.h"
#include "render/export_dessin.h"
#include "ui/graphes/graph_divers.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class FenetreRiverside : public TableauPiper {
protected:
    void SetUp() override
    {
        TableauPiper::SetUp();
        fenetre = std::make_unique<TForm10>();
        larg_ecran = haut_ecran = 1000;
        groupes_piper().setCells(5, 1, QStringLiteral("4")); // a square, centred on its point
        // 1000 µS/cm, Na % = 100 (8 + 2) / 18: Wilcox at (400, 411).
        s1 = eau("1", {{u"c25°C", "1000"}, {u"Ca", "4"}, {u"Mg", "4"}, {u"Na", "8"}, {u"K", "2"}});
    }
    void TearDown() override
    {
        // The hook is global and its lambda refers to the test's window, so it is cleared before
        // that window is destroyed.
        liaisons().exporter_dessin = nullptr;
        fenetre.reset();
        TableauPiper::TearDown();
    }
    std::unique_ptr<TForm10> fenetre;
    int s1 = 0;
};

TEST_F(FenetreRiverside, DessineLeWilcoxParDefaut)
{
    EXPECT_EQ(fenetre->cle_fenetre, QStringLiteral("Riverside"));
    EXPECT_EQ(fenetre->cle_export, QStringLiteral("Riverside"));
    // Same address, not equal contents: the window works on the shared group table, without a
    // copy.
    EXPECT_EQ(&fenetre->StringGrid2, &groupes_piper());
    fenetre->divers_graphe(QLatin1Char('E'));
    const QImage& image = fenetre->image();
    ASSERT_EQ(image.size(), QSize(1000, 1000));
    ASSERT_NE(fenetre->Image1, nullptr);
    EXPECT_EQ(QColor(image.pixel(400, 411)), en_qcolor(couleurs_groupes[1].fond));
    const point_dessin& p = reglages_fenetres().points_anions[1];
    EXPECT_EQ(QPoint(p.x, p.y), QPoint(400, 411));
    EXPECT_EQ(p.ligne, s1);
    EXPECT_EQ(nb_points, 1);
    EXPECT_TRUE(script.vus.isEmpty());
}

TEST_F(FenetreRiverside, EauNonPlaceeSignaleeUneFoisApresLeDessin)
{
    eau("1", {{u"c25°C", "0"}, {u"Ca", "4"}, {u"Mg", "4"}, {u"Na", "8"}, {u"K", "2"}});
    fenetre->divers_graphe(QLatin1Char('E'));
    ASSERT_EQ(script.vus.size(), 1);
    EXPECT_TRUE(script.vus.first().contains(QStringLiteral("nulle")));
    EXPECT_EQ(nb_points, 1); // the other one is drawn
    EXPECT_EQ(QColor(fenetre->image().pixel(400, 411)), en_qcolor(couleurs_groupes[1].fond));
}

TEST_F(FenetreRiverside, UnExportLaisseLesPointsDeLEcran)
{
    fenetre->divers_graphe(QLatin1Char('E'));
    // Stands in for the export engine: 'F' ends here, and the routine is then drawn at 300 by 300.
    liaisons().exporter_dessin = [&](TFormDiagramme& f, QChar) {
        reglages_fenetres().points_anions[1].x = 123; // changed only by a screen drawing
        rendre_image(f.routine_dessin(QLatin1Char('E')), 300, 300);
    };
    fenetre->divers_graphe(QLatin1Char('F'));
    EXPECT_EQ(larg_ecran, 1000);
    // 123 proves two things: the hook ran, and no drawing after it put the screen position, 400,
    // back.
    EXPECT_EQ(reglages_fenetres().points_anions[1].x, 123);
    // A deliberately false count: a drawing that counted its points would bring it back to 1.
    nb_points = 5;
    const QImage petite = rendre_image(fenetre->routine_dessin(QLatin1Char('C')), 300, 300);
    EXPECT_EQ(nb_points, 5);
    // The screen point scaled by 300 / 1000: 400 gives 120 and 411 gives 123.3, so pixel 123.
    EXPECT_EQ(QColor(petite.pixel(120, 123)), en_qcolor(couleurs_groupes[1].fond));
}

class LanceurRiverside : public FenetresNeuves {
protected:
    void TearDown() override
    {
        larg_ecran = larg_avant_;
        haut_ecran = haut_avant_;
        FenetresNeuves::TearDown();
    }
    InviteScriptee script;
    // Declared after script, so it is destroyed first and never outlives the answers it refers to.
    InviteTemporaire garde{script};
    int larg_avant_ = larg_ecran, haut_avant_ = haut_ecran;
};

// The main window's launcher shows the diagram of the example project; the
// export engine knows the window.
TEST_F(LanceurRiverside, LeLanceurMontreLeDiagrammeDeLExemple)
{
    script.reponses_fichiers.push_back(fichier_exemple());
    Form1->Ouvrirunfichierdedonnescomplet1->trigger();
    ASSERT_EQ(nb_analyse, 20);
    // Drops what opening the file recorded, so that the final check sees only the diagram's
    // messages.
    script.vus.clear();
    QTest::mouseClick(Form1->Panel42, Qt::LeftButton);
    ASSERT_TRUE(Form10->isVisible());
    EXPECT_FALSE(Form10->image().isNull());
    EXPECT_EQ(Form10->image().width(), larg_ecran);
    // Every water of the example has its conductivity and major ions.
    EXPECT_EQ(nb_points, 20);
    EXPECT_TRUE(script.vus.isEmpty()) << script.vus.join(u'\n').toStdString();
    const SourceExport* source = source_export(QStringLiteral("Riverside"));
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->dessin);
    Form10->close();
    EXPECT_TRUE(Form1->isEnabled());
}

} // namespace
