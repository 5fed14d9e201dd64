#include "chemins_test.h"
#include "core/colonnes.h"
#include "core/couleurs.h"
#include "core/projet.h"
#include "fenetres/fixture_fenetres.h"
#include "platform/canvas_enregistreur.h"
#include "platform/invite.h"
#include "render/piper_types_dessin.h"
#include "render/ternaire_zones.h"
#include "ui/commun/u_message_dlg.h"
#include "ui/diagrammes/diag_piper.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

namespace {

// The example project (twenty waters in five groups) and the example ternary
// diagram of their anion facies, opened from the Piper window's panel.
class TernaireSurfaces : public FenetresNeuves {
protected:
    void SetUp() override
    {
        FenetresNeuves::SetUp();
        garde_ = std::make_unique<InviteTemporaire>(script);
        const QString projet = chemin(QStringLiteral("exemple.vrn"));
        ASSERT_TRUE(QFile::copy(fichier_exemple(), projet));
        script.reponses_fichiers.push_back(projet);
        Form1->Ouvrirunfichierdedonnescomplet1->trigger();
        ASSERT_EQ(::projet().nb_analyse, 20);
        Form1->Roches_Panel59Click();
        ASSERT_EQ(Form3->disposition, 3);
        ::projet().donnees_modifiees = false;
    }
    void TearDown() override
    {
        garde_.reset();
        FenetresNeuves::TearDown();
    }
    void ouvrir_exemple()
    {
        script.reponses_fichiers.push_back(
            QDir::cleanPath((QString::fromUtf8(chemins_test::donnees) +
                             QStringLiteral("/../../examples/facies_anionique.ternaire.txt"))));
        Form3->SpeedButton6Click();
        ASSERT_EQ(Form3->nb_droites, 3);
    }
    // The legend of the main window and of the Piper table, groups 1..6.
    static QStringList legende_projet()
    {
        QStringList l;
        for (int r = 1; r <= 6; ++r)
            l << tableau().legende.Cells(1, r) << Form3->StringGrid2.Cells(2, r);
        return l;
    }
    // The share of the pixels around p (nine by nine) in this colour.
    static double part_de_couleur(const QImage& image, QPoint p, const QColor& couleur)
    {
        int n = 0;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                if (QColor(image.pixel(p + QPoint(dx, dy))) == couleur) ++n;
        return n / 81.0;
    }
    // The texts the window's drawing writes.
    static QStringList textes_dessin()
    {
        CanvasEnregistreur c;
        Form3->traite_canvas(QLatin1Char('F'), c, 1000, 1000);
        return c.textes();
    }

    InviteScriptee script;
    std::unique_ptr<InviteTemporaire> garde_;
};

TEST_F(TernaireSurfaces, OuvrirUnTernaireLaisseLaLegendeDuProjet)
{
    const QStringList avant = legende_projet();
    ASSERT_FALSE(avant.value(8).isEmpty()); // the example names group 5
    ouvrir_exemple();
    // Nothing of the project changed, nothing asked.
    EXPECT_EQ(legende_projet(), avant);
    EXPECT_FALSE(::projet().donnees_modifiees);
    EXPECT_TRUE(script.reponses_dlg.empty());
    EXPECT_EQ(Form3->legendes_ternaire.mid(0, 4), QStringList({u"Eaux bicarbonatées"_qs, u"Eaux sulfatées"_qs,
                                                               u"Eaux chlorurées"_qs, u"Eaux mixtes"_qs}));

    // The drawing's legend lists every group of the project, then the
    // diagram's own names of its zones.
    const QStringList textes = textes_dessin();
    for (int r = 1; r <= 5; ++r)
        EXPECT_TRUE(textes.contains(tableau().legende.Cells(1, r))) << r;
    for (const QString& n : Form3->legendes_ternaire.mid(0, 4))
        EXPECT_TRUE(textes.contains(n)) << n.toStdString();

    // Giving the samples the zones' groups gives the groups the diagram's names;
    // group 5, which no zone gives, keeps its own.
    script.reponses_dlg.push_back(QLatin1Char('O'));
    Form3->affectation_auto_Button->click();
    const QStringList apres = legende_projet();
    EXPECT_EQ(apres.value(2), u"Eaux sulfatées"_qs);
    EXPECT_EQ(apres.value(3), u"Eaux sulfatées"_qs);
    EXPECT_EQ(apres.value(6), u"Eaux mixtes"_qs);
    EXPECT_EQ(apres.value(8), avant.value(8));
    EXPECT_TRUE(::projet().donnees_modifiees);
    // Each name is listed once.
    EXPECT_EQ(textes_dessin().count(u"Eaux sulfatées"_qs), 1);
}

// After a detection, the text of every surface stands in that surface, and
// the colour the surface is filled with, its text and the group its samples
// get are one.
TEST_F(TernaireSurfaces, DetecterPlaceChaqueTexteDansSaSurface)
{
    struct Cas {
        const char* nom;
        std::function<void()> avant;
        bool textes_gardes; // the surface grid already held every code
    };
    const Cas cas[] = {
        {"grille du fichier", [] {}, true},
        // Rows left by another diagram: stale codes, groups and places.
        {"grille d'un autre diagramme",
         [] {
             Grille& g = Form3->zone_StringGrid1;
             const QStringList l[] = {{u"1"_qs, u"+A+B"_qs, u"2"_qs, u"calcaires"_qs, u"110"_qs, u"850"_qs},
                                      {u"2"_qs, u"-A-B"_qs, u"1"_qs, u"marnes"_qs, u"760"_qs, u"850"_qs}};
             g.setRowCount(3);
             for (int r = 1; r <= 2; ++r)
                 for (int c = 0; c < 6; ++c)
                     g.setCells(c, r, l[r - 1][c]);
         },
         false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ouvrir_exemple();
        const QStringList textes_fichier = {
            Form3->zone_StringGrid1.Cells(3, 1), Form3->zone_StringGrid1.Cells(3, 2),
            Form3->zone_StringGrid1.Cells(3, 3), Form3->zone_StringGrid1.Cells(3, 4)};
        c.avant();
        script.reponses_dlg.push_back(QLatin1Char('O'));
        Form3->roche_carbonatee_test->click();
        const Grille& g = Form3->zone_StringGrid1;
        ASSERT_EQ(g.RowCount(), 5);
        EXPECT_EQ(Form3->nb_zones, 4);
        const std::vector<DroiteZone> d = calcul_droites(Form3->ligne_StringGrid, Form3->nb_droites);
        QStringList groupes;
        for (int r = 1; r < g.RowCount(); ++r) {
            const QString code = g.Cells(1, r), groupe = g.Cells(2, r), texte = g.Cells(3, r);
            groupes << groupe;
            if (c.textes_gardes) {
                EXPECT_TRUE(textes_fichier.contains(texte)) << texte.toStdString();
            } else {
                EXPECT_EQ(texte, QLatin1Char('g') + groupe);
            }
            // The middle of the text, where the drawing writes it, is in its surface.
            const QPointF m = milieu_texte_surface(g.Cells(4, r).toInt(), g.Cells(5, r).toInt(), texte, 30);
            EXPECT_EQ(signature_point(d, m.x(), m.y()), code) << texte.toStdString();
            EXPECT_FALSE(polygone_surface(d, code).isEmpty());
            // The point the drawing fills there has the colour of the row's group.
            EXPECT_EQ(zone_du_point(d, g, m.x(), m.y()).groupe, groupe);
        }
        groupes.removeDuplicates();
        EXPECT_EQ(groupes.size(), 4);

        // "Colorer": each surface in its group's colour, under the lines.
        Form3->dessiner_surfaces_colorees();
        const QImage image = Form3->image();
        const Echelle e = Form3->echelle_ecran();
        QList<QPoint> dans_surfaces;
        for (int r = 1; r < g.RowCount(); ++r) {
            // A point of the surface away from its text and from the lines:
            // the polygon's mean corner, pulled toward its first corner.
            const QList<QPointF> p = polygone_surface(d, g.Cells(1, r));
            QPointF centre;
            for (const QPointF& q : p)
                centre += q / static_cast<double>(p.size());
            const QPointF q = centre + (p.first() - centre) * 0.5;
            dans_surfaces << QPoint(e.dim(static_cast<int>(q.x())), e.dim(static_cast<int>(q.y())));
            // Most of the pixels around: the grid's dots and the samples are drawn over it.
            EXPECT_GT(
                part_de_couleur(image, dans_surfaces.last(),
                                en_qcolor(couleur_zone(projet().reglages.couleurs_groupes, g.Cells(2, r)))),
                0.5)
                << g.Cells(3, r).toStdString();
        }
        // The line at 50 % Cl stays drawn over the colours.
        const QColor ligne(image.pixel(e.dim(500), e.dim(510)));
        for (int r = 1; r < g.RowCount(); ++r)
            EXPECT_NE(ligne, en_qcolor(couleur_zone(projet().reglages.couleurs_groupes, g.Cells(2, r))));
        // The next drawing shows the diagram as it was.
        Form3->Button1Click();
        for (int r = 1; r < g.RowCount(); ++r)
            EXPECT_NE(QColor(Form3->image().pixel(dans_surfaces[r - 1])),
                      en_qcolor(couleur_zone(projet().reglages.couleurs_groupes, g.Cells(2, r))));
    }
}

// The wheel over the option panel scrolls it; it changes a list only once the
// user has clicked into it.
TEST_F(TernaireSurfaces, LaMoletteFaitDefilerLePanneau)
{
    QComboBox* liste = Form3->ComboBox_listes[0];
    ASSERT_NE(liste, nullptr);
    Form3->resize(900, 300);
    Form3->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form3));
    // The panel's scroll area in a low window.
    QScrollArea* defilement = nullptr;
    for (QScrollArea* a : Form3->findChildren<QScrollArea*>())
        if (a->isAncestorOf(liste)) defilement = a;
    ASSERT_NE(defilement, nullptr);
    defilement->resize(defilement->width(), 150);
    QApplication::processEvents();
    QScrollBar* barre = defilement->verticalScrollBar();
    ASSERT_GT(barre->maximum(), 0);
    barre->setValue(barre->maximum() / 2);
    const int avant = barre->value();
    const QString choisie = liste->currentText();
    const auto molette = [&] {
        const QPoint p = liste->rect().center();
        QWheelEvent e(p, liste->mapToGlobal(p), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(liste, &e);
    };
    liste->clearFocus();
    molette();
    EXPECT_EQ(liste->currentText(), choisie);
    EXPECT_NE(barre->value(), avant);
    // Clicked into, the list takes the wheel.
    liste->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(liste->hasFocus());
    const int index = liste->currentIndex();
    molette();
    EXPECT_NE(liste->currentIndex(), index);
}

// The titles of the zone questions are read whole, above the message.
TEST(TitreDesQuestions, LesTitresLongsNeSontPasCoupes)
{
    TForm9 f;
    for (const QString& titre : {QStringLiteral(" Détection automatique des surfaces élémentaires"),
                                 QStringLiteral(" Affectation automatique des points aux différentes zones"),
                                 QStringLiteral("Titre")}) {
        QRect r_titre, r_texte;
        int hauteur_voulue = 0;
        QTimer::singleShot(0, &f, [&] {
            r_titre = f.Label2->geometry();
            r_texte = f.Label1->geometry();
            hauteur_voulue = f.Label2->heightForWidth(f.Label2->width());
            f.done(TForm9::mrCancel);
        });
        f.message_dlg(titre, QStringLiteral("ON"),
                      QStringLiteral("les affectations actuelles de groupe seront perdues"), QString(),
                      QString());
        const std::string nom = titre.toStdString();
        EXPECT_GE(r_titre.height(), hauteur_voulue) << nom;
        EXPECT_GT(r_texte.top(), r_titre.bottom()) << nom;
        EXPECT_TRUE(f.rect().contains(r_titre)) << nom;
        EXPECT_TRUE(f.Label2->wordWrap());
    }
}

} // namespace
