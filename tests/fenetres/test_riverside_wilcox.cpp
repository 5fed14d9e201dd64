/*
 * Tests the Riverside / Wilcox window at two levels. The first group builds the window alone over
 * a one-water table and a 1000 by 1000 screen, so a place in thousandths is also a pixel, and
 * checks drawings, exports, settings and group tables by pixels or recorded canvas calls. The
 * second opens the example project in the main window, launches the diagram from there and drives
 * it with synthetic mouse events: group choice, batch painting, dragged names, a moved legend.
 * Settings, screen size and drawn points are global, so the fixtures put back what they change,
 * and scripted answers are queued before the action that asks for them.
 */
#include "app/liaisons_diagrammes.h"
#include "core/canvas_outils.h"
#include "core/etat_programme.h"
#include "core/fixture_piper.h"
#include "core/langue.h"
#include "core/lignes.h"
#include "core/projet.h"
#include "core/util_nombres.h"
#include "fenetres/champs_illisibles.h"
#include "fenetres/fixture_fenetres.h"
#include "io/projet_vrn.h"
#include "platform/canvas_enregistreur.h"
#include "platform/canvas_rendu.h"
#include "render/export_dessin.h"
#include "ui/commun/applique_langue.h"
#include "ui/commun/liaisons_fenetres.h"
#include "ui/diagrammes/diag_piper.h"
#include "ui/diagrammes/groupe.h"
#include "ui/graphes/riverside_wilcox.h"
#include "ui/widgets/groupe_radio.h"
#include "ui/widgets/vue_grille.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The group tables a fresh project has.
void tables_groupes_neuves()
{
    // These tables are global and changed in place through the reference, so two fixtures call
    // this both before and after each test; otherwise one test's symbols or dragged names would
    // reach the next.
    ReglagesFenetres& rf = reglages_fenetres();
    rf.xy.groupes.vider();
    init_grille_legende(rf.xy.groupes);
    init_StringGrid_wilcox(rf.riverside.qualificatifs);
}

// The window alone, with no main window behind it: the links to the rest of the program start
// empty, and a test that needs one installs its own. One water, in group 1, is in the table when a
// test begins.
class FenetreRiverside : public TableauPiper {
protected:
    void SetUp() override
    {
        TableauPiper::SetUp();
        // Emptied before the window is built, so that no link set earlier in the process can be
        // called from it.
        liaisons() = LiaisonsFenetres{};
        tables_groupes_neuves();
        fenetre = std::make_unique<TForm10>(projet());
        // At this size one thousandth of the drawing is one pixel, which lets the tests read
        // image().pixel() with the coordinates of the point table.
        etat_programme().ecran.larg = etat_programme().ecran.haut = 1000;
        // Squares, centred on their points.
        groupes_piper().setCells(5, 1, QStringLiteral("4"));
        // The symbol goes into both tables: the window's own and the master one, from which the
        // samples are drawn.
        reglages_fenetres().xy.groupes.setCells(5, 1, QStringLiteral("4"));
        // 1000 µS/cm, Na % = 100 (8 + 2) / 18: Wilcox at (400, 411).
        s1 = eau("1", {{u"c25°C", "1000"}, {u"Ca", "4"}, {u"Mg", "4"}, {u"Na", "8"}, {u"K", "2"}});
    }
    void TearDown() override
    {
        // A test's callback may hold its local variables by reference, as the one counting returns
        // does. Those are gone by now, so the links are cut before the window is destroyed.
        liaisons().exporter_dessin = nullptr;
        liaisons().retour_tableau = nullptr;
        // The window refers to the global group table rather than to a copy, so it goes before the
        // tables are refilled and the base fixture is taken down.
        fenetre.reset();
        tables_groupes_neuves();
        TableauPiper::TearDown();
    }
    std::unique_ptr<TForm10> fenetre;
    // Row of the water in the analysis table, which a drawn point carries in its ligne field.
    int s1 = 0;
};

TEST_F(FenetreRiverside, DessineLeWilcoxParDefaut)
{
    EXPECT_EQ(fenetre->cle_fenetre, QStringLiteral("Riverside"));
    EXPECT_EQ(fenetre->cle_export, QStringLiteral("Riverside"));
    // Addresses are compared, not contents: an edit in the window must reach the shared table
    // itself, and a copy with equal cells would fail here.
    EXPECT_EQ(&fenetre->StringGrid2, &groupes_piper());
    EXPECT_EQ(&fenetre->table_maitre(), &reglages_fenetres().xy.groupes);
    fenetre->divers_graphe(QLatin1Char('E'));
    const QImage& image = fenetre->image();
    ASSERT_EQ(image.size(), QSize(1000, 1000));
    ASSERT_NE(fenetre->Image1, nullptr);
    EXPECT_EQ(QColor(image.pixel(400, 411)), en_qcolor(reglages_fenetres().couleurs_groupes[1].fond));
    // Drawn points are numbered from 1, so index 1 is the first water.
    const point_dessin& p = reglages_fenetres().points_anions[1];
    // The frame runs from x = 200 to 900 for 0 to 3500 µS/cm and from y = 800 up to 100 for 0 to
    // 100 %. So 1000 µS/cm gives 200 + 1000 × 700 / 3500 = 400, and 55.56 % gives 800 - 388.9,
    // that is 411.
    EXPECT_EQ(QPoint(p.x, p.y), QPoint(400, 411));
    EXPECT_EQ(p.ligne, s1);
    EXPECT_EQ(fenetre->nb_points, 1);
    EXPECT_TRUE(script.vus.isEmpty());
}

// The samples' symbols are the master table's, and a group's colour changed
// anywhere shows at the next drawing.
// A size or place typed as no integer: the drawing takes the default and the
// note names the field as the window does.
TEST_F(FenetreRiverside, UnNombreIllisibleEstNommeCommeSonChamp)
{
    // Each row holds the field, the name expected in the note and the default the drawing falls
    // back on. The two legend positions share their wording, so the field's own name is what tells
    // them apart.
    verifier_champs_illisibles(*fenetre,
                               {
                                   {"Edit8", "hauteur du titre, Edit8", 42},
                                   {"Edit3", "épaisseur des lignes de classe, Edit3", 2},
                                   {"Edit9", "interligne de la légende, Edit9", 25},
                                   {"Edit1", "position de la légende, Edit1", 830},
                                   {"Edit2", "position de la légende, Edit2", 90},
                               },
                               script.vus, [this] { fenetre->divers_graphe(QLatin1Char('E')); });
}

TEST_F(FenetreRiverside, SymbolesDeLaTableMaitreEtCouleursDesGroupes)
{
    reglages_fenetres().xy.groupes.setCells(4, 1, QStringLiteral("40")); // a big square in the master table
    fenetre->divers_graphe(QLatin1Char('E'));
    const QColor fond = en_qcolor(reglages_fenetres().couleurs_groupes[1].fond);
    // The window's own table keeps its former size, so the group's colour 20 pixels right of the
    // centre shows that the size of 40 came from the master table.
    EXPECT_EQ(QColor(fenetre->image().pixel(400 + 20, 411)), fond);
    reglages_fenetres().couleurs_groupes[1].fond = rgb(10, 200, 30);
    // The table is not touched again: the new colour has to be read from the settings during this
    // redraw.
    fenetre->Button1Click();
    EXPECT_EQ(QColor(fenetre->image().pixel(400 + 20, 411)), QColor(10, 200, 30));
}

TEST_F(FenetreRiverside, EauNonPlaceeSignaleeUneFoisApresLeDessin)
{
    eau("1", {{u"c25°C", "0"}, {u"Ca", "4"}, {u"Mg", "4"}, {u"Na", "8"}, {u"K", "2"}});
    fenetre->divers_graphe(QLatin1Char('E'));
    // Exactly one message: the zero conductivity is reported once for the whole drawing, and it
    // does not stop the other water from being placed.
    ASSERT_EQ(script.vus.size(), 1);
    EXPECT_TRUE(script.vus.first().contains(QStringLiteral("nulle")));
    EXPECT_EQ(fenetre->nb_points, 1); // the other one is drawn
    EXPECT_EQ(QColor(fenetre->image().pixel(400, 411)),
              en_qcolor(reglages_fenetres().couleurs_groupes[1].fond));
}

TEST_F(FenetreRiverside, UnExportLaisseLesPointsDeLEcran)
{
    fenetre->divers_graphe(QLatin1Char('E'));
    liaisons().exporter_dessin = [&](TFormDiagramme& f, QChar) {
        // 123 serves as a marker. A screen drawing would write 400 back here, so finding 123
        // afterwards proves that the export left alone the points the mouse relies on.
        reglages_fenetres().points_anions[1].x = 123; // changed only by a screen drawing
        rendre_image(f.routine_dessin(QLatin1Char('E')), 300, 300);
    };
    // 'F' goes through the export link installed above, whereas 'E' draws on the screen.
    fenetre->divers_graphe(QLatin1Char('F'));
    EXPECT_EQ(etat_programme().ecran.larg, 1000);
    EXPECT_EQ(reglages_fenetres().points_anions[1].x, 123);
    // Another marker, since one point is really drawn: the export routine must not write its own
    // count here.
    fenetre->nb_points = 5;
    const QImage petite = rendre_image(fenetre->routine_dessin(QLatin1Char('C')), 300, 300);
    EXPECT_EQ(fenetre->nb_points, 5);
    // The same water at 300 pixels: 400 × 0.3 = 120 and 411 × 0.3 = 123.3. It is found there
    // although the stored x was altered, so the export works out its places from the data.
    EXPECT_EQ(QColor(petite.pixel(120, 123)), en_qcolor(reglages_fenetres().couleurs_groupes[1].fond));
}

TEST_F(FenetreRiverside, TableauEtEchapRendentLeTableauALaTailleDeDepart)
{
    int retours = 0;
    liaisons().retour_tableau = [&retours](TFormDiagramme&) { ++retours; };
    // The starting size differs from the current 1000, so that going back to it can be seen.
    etat_programme().ecran.larg_init = etat_programme().ecran.haut_init = 700;
    fenetre->Panel2->click();
    EXPECT_EQ(retours, 1);
    EXPECT_EQ(QSize(etat_programme().ecran.larg, etat_programme().ecran.haut), QSize(700, 700));
    // Stands for a zoom made since, so that Escape has a size to restore just as the button had.
    etat_programme().ecran.larg = etat_programme().ecran.haut = 1200;
    QTest::keyClick(fenetre.get(), Qt::Key_Escape);
    EXPECT_EQ(retours, 2);
    EXPECT_EQ(etat_programme().ecran.larg, 700);
}

// The kind and quantity through their radio groups: the drawing's class lines
// follow (as the drawing's own tests place them), Wilcox always reads Na %.
TEST_F(FenetreRiverside, TypeEtGrandeurParLesBoutons)
{
    // Clicks the real button so that the window's own handlers run. The index must exist in the
    // group: value(i) gives a null pointer past the last button.
    const auto choisir = [&](const char* groupe, int i) {
        fenetre->findChild<QGroupBox*>(QLatin1String(groupe))
            ->findChildren<QRadioButton*>()
            .value(i)
            ->click();
    };
    const Couleur teal = rgb(0, 128, 128);
    struct Cas {
        const char* groupe;
        int item;
        int type, grandeur;
        bool noms_montres;
        QPoint de, a; // a class line of that kind
    };
    // The rows are played in order on one window, each starting from the state the previous one
    // left. After ESP under Riverside, choosing the logarithmic Wilcox brings back SAR, and
    // choosing Wilcox brings Na %. Under Wilcox a click on SAR leaves Na % in place, while ESP is
    // accepted.
    const Cas cas[] = {
        {"RadioGroup2", 0, type_riverside, grandeur_sar, false, {900, 625}, {200, 100}},
        {"RadioGroup5", 2, type_riverside, grandeur_esp, false, {900, 625}, {200, 100}},
        {"RadioGroup2", 1, type_wilcox_log, grandeur_sar, false, {95, 581}, {148, 581}},
        {"RadioGroup5", 1, type_wilcox_log, grandeur_na_pourcent, false, {95, 406}, {148, 406}},
        {"RadioGroup2", 2, type_wilcox, grandeur_na_pourcent, true, {796, 800}, {796, 160}},
        {"RadioGroup5", 0, type_wilcox, grandeur_na_pourcent, true, {796, 800}, {796, 160}}, // SAR refused
        {"RadioGroup5", 2, type_wilcox, grandeur_esp, true, {796, 800}, {796, 160}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.groupe) + " " + std::to_string(c.item));
        choisir(c.groupe, c.item);
        EXPECT_EQ(fenetre->options().type, c.type);
        EXPECT_EQ(fenetre->options().grandeur, c.grandeur);
        // The radio group must show the quantity in use even when the click was refused, otherwise
        // the button and the drawing would disagree.
        EXPECT_EQ(fenetre->RadioGroup5_groupe->ItemIndex(), c.grandeur);
        EXPECT_EQ(fenetre->StringGrid1_vue->isVisibleTo(fenetre.get()), c.noms_montres);
        EXPECT_EQ(fenetre->af_qualif->isVisibleTo(fenetre.get()), c.noms_montres);
        CanvasEnregistreur canvas;
        fenetre->traite_canvas(QLatin1Char('E'), canvas, 1000, 1000);
        const QList<AppelCanvas> traits = canvas.appels_nommes(QStringLiteral("tracer_vers"));
        // A class line is recognised by both its ends and its pen colour, so another stroke that
        // happens to share its ends does not count. value() gives a null point when a call has
        // fewer points than expected.
        EXPECT_TRUE(std::any_of(traits.begin(), traits.end(), [&](const AppelCanvas& t) {
            return t.points.value(0) == c.de && t.points.value(1) == c.a && t.etat.couleur_crayon == teal;
        }));
        // The Y axis titled for the quantity drawn.
        const OptionsRiverside o = fenetre->options();
        // The order must follow the numbering of the quantities, since g is compared with
        // c.grandeur: exactly one of the three titles may appear on the canvas.
        const QString* titres[] = {&o.titre_sar, &o.titre_na_pourcent, &o.titre_esp};
        for (int g = 0; g < 3; ++g)
            EXPECT_EQ(canvas.appel_du_texte(*titres[g]) != nullptr, g == c.grandeur) << g;
    }
}

// Leaving the group table copies it to the master table and its legends to
// the main legend; leaving it unchanged is no change to the data.
TEST_F(FenetreRiverside, QuitterLaTableDesGroupesLaRecopie)
{
    fenetre->divers_graphe(QLatin1Char('E'));
    fenetre->StringGrid2.setCells(2, 2, QStringLiteral("Alluvions"));
    fenetre->StringGrid2.setCells(4, 2, QStringLiteral("17"));
    projet().donnees_modifiees = false;
    // The event is sent by hand, so the test does not depend on the view really holding the
    // keyboard focus.
    QFocusEvent sortie(QEvent::FocusOut);
    QApplication::sendEvent(fenetre->StringGrid2_vue, &sortie);
    const Grille& maitre = reglages_fenetres().xy.groupes;
    EXPECT_EQ(maitre.Cells(2, 2), QStringLiteral("Alluvions"));
    EXPECT_EQ(maitre.Cells(4, 2), QStringLiteral("17"));
    EXPECT_EQ(tableau().legende.Cells(1, 2), QStringLiteral("Alluvions"));
    EXPECT_TRUE(projet().donnees_modifiees);
    projet().donnees_modifiees = false;
    // The table now equals the master, so the exit has to compare the cells; setting the flag on
    // each exit would make a mere visit count as a change.
    fenetre->StringGrid2Exit();
    EXPECT_FALSE(projet().donnees_modifiees);
    // A double click shows or hides a group.
    fenetre->StringGrid2DblClick(3, 1);
    EXPECT_TRUE(fenetre->StringGrid2.Cells(3, 1).isEmpty());
    EXPECT_TRUE(projet().donnees_modifiees);
    fenetre->Button1Click();
    // The single water belongs to group 1, now hidden, so no point remains.
    EXPECT_EQ(fenetre->nb_points, 0);
}

// Runs the diagram inside the real main window. The screen size is global and the launcher and
// zooms work with it, so it is put back after each test.
class LanceurRiverside : public FenetresNeuves {
protected:
    void TearDown() override
    {
        etat_programme().ecran.larg = larg_avant_;
        etat_programme().ecran.haut = haut_avant_;
        FenetresNeuves::TearDown();
    }
    InviteScriptee script;
    // Declared after script on purpose: members are destroyed in reverse order, so the scripted
    // prompt is lifted before the answers it draws from disappear.
    InviteTemporaire garde{script};
    // Read while the fixture is constructed, thus before SetUp and the test can change the size.
    int larg_avant_ = etat_programme().ecran.larg, haut_avant_ = etat_programme().ecran.haut;
};

// The main window's launcher shows the diagram of the example project; the
// export engine knows the window.
TEST_F(LanceurRiverside, LeLanceurMontreLeDiagrammeDeLExemple)
{
    script.reponses_fichiers.push_back(fichier_exemple());
    Form1->Ouvrirunfichierdedonnescomplet1->trigger();
    ASSERT_EQ(projet().nb_analyse, 20);
    // Messages from opening the file are dropped, so the check further down concerns the drawing
    // alone.
    script.vus.clear();
    QTest::mouseClick(Form1->Panel42, Qt::LeftButton);
    ASSERT_TRUE(Form10->isVisible());
    EXPECT_FALSE(Form10->image().isNull());
    EXPECT_EQ(Form10->image().width(), etat_programme().ecran.larg);
    // Every water of the example has its conductivity and major ions.
    EXPECT_EQ(Form10->nb_points, 20);
    EXPECT_TRUE(script.vus.isEmpty()) << script.vus.join(u'\n').toStdString();
    const SourceExport* source = source_export(QStringLiteral("Riverside"));
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->dessin);
    Form10->close();
    EXPECT_TRUE(Form1->isEnabled());
}

// The example project in the window, opened by its launcher, with the real
// group chooser behind the right click.
class RiversideExemple : public LanceurRiverside {
protected:
    void SetUp() override
    {
        LanceurRiverside::SetUp();
        // Must come before the file is opened: a project file carries the places of the quality
        // names, and a later reset would wipe them.
        tables_groupes_neuves();
        script.reponses_fichiers.push_back(fichier_exemple());
        Form1->Ouvrirunfichierdedonnescomplet1->trigger();
        ASSERT_EQ(projet().nb_analyse, 20);
        QTest::mouseClick(Form1->Panel42, Qt::LeftButton);
        ASSERT_TRUE(Form10->isVisible());
        // Its activation would come in the middle of the first mouse work, and end it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form10));
        // Opening and launching are over; from here a raised flag or a message is the test's own
        // doing.
        projet().donnees_modifiees = false;
        script.vus.clear();
    }
    void TearDown() override
    {
        tables_groupes_neuves();
        projet().donnees_modifiees = false;
        LanceurRiverside::TearDown();
    }
    // The point drawn for the analysis in row ligne, thousandths, and on the image.
    static QPoint milliemes_de(int ligne)
    {
        const TablePoints& p = reglages_fenetres().points_anions;
        // Entries 1 to nb_points belong to the last drawing; the table is not read beyond them.
        for (int k = 1; k <= Form10->nb_points; ++k)
            if (p[static_cast<size_t>(k)].ligne == ligne)
                return {p[static_cast<size_t>(k)].x, p[static_cast<size_t>(k)].y};
        // ASSERT macros cannot be used in a function that returns a value, so the failure is
        // recorded and the test goes on with the point (0, 0).
        ADD_FAILURE() << "row " << ligne << " not drawn";
        return {};
    }
    static QPoint point_de(int ligne)
    {
        const QPoint m = milliemes_de(ligne);
        // The window is not 1000 pixels wide here, so thousandths go through dim() to become
        // pixels of the current image.
        return {Form10->dim(m.x()), Form10->dim(m.y())};
    }
    // A row whose point has no other within d thousandths.
    static int ligne_isolee(int d, int sauf = 0)
    {
        const TablePoints& p = reglages_fenetres().points_anions;
        for (int k = 1; k <= Form10->nb_points; ++k) {
            const point_dessin& a = p[static_cast<size_t>(k)];
            // sauf leaves out a row already picked, though it still counts as a neighbour below.
            // Its default of 0 excludes nothing, as analysis rows start at 1.
            bool seul = a.ligne != sauf;
            for (int j = 1; j <= Form10->nb_points && seul; ++j) {
                const point_dessin& b = p[static_cast<size_t>(j)];
                // A point is not its own neighbour, and a distance of exactly d is too close. With
                // d = 40, points at (400, 411) and (430, 411) rule each other out. Distances are
                // in thousandths, so the choice does not depend on the zoom.
                seul = j == k || std::hypot(a.x - b.x, a.y - b.y) > d;
            }
            if (seul) return a.ligne;
        }
        ADD_FAILURE() << "no isolated point";
        return 0;
    }
    static void souris(QEvent::Type type, QPoint p, Qt::MouseButton bouton, Qt::MouseButtons boutons,
                       Qt::KeyboardModifiers touches = Qt::NoModifier)
    {
        // As in Qt, bouton is the button that caused the event and boutons those still held after
        // it: a move has no cause but keeps the left button held, and a release holds none. Image1
        // is looked up at each call in case a redraw has replaced it.
        QMouseEvent e(type, QPointF(p), Form10->Image1->mapToGlobal(QPointF(p)), bouton, boutons, touches);
        QApplication::sendEvent(Form10->Image1, &e);
        // Redraws asked by the mouse come once the event is over.
        QCoreApplication::processEvents();
    }
    static void clic(QPoint p, Qt::MouseButton bouton, Qt::KeyboardModifiers touches = Qt::NoModifier)
    {
        souris(QEvent::MouseButtonPress, p, bouton, bouton, touches);
        souris(QEvent::MouseButtonRelease, p, bouton, Qt::NoButton, touches);
    }
    static QString cellule(const char16_t* nom, int ligne)
    {
        return tableau().analyses.Cells(indice(QString::fromUtf16(nom)), ligne);
    }
    // Group g chosen in the open chooser, then "Ok".
    static void choisir_groupe(int g)
    {
        // A failed ASSERT leaves this helper but not the test that called it. The chooser stays
        // open after the right click returns, which is why it can be driven from here without a
        // timer.
        ASSERT_TRUE(Form7->isVisible());
        Form7->choisir_ligne(g);
        Form7->Button1->click();
        QCoreApplication::processEvents();
    }
};

// Samples beyond the Wilcox axis sit on the frame; the legend's texts fit.
TEST_F(RiversideExemple, ToutDansLeCadreEtLaLegendeEntiere)
{
    ASSERT_EQ(Form10->options().type, type_wilcox);
    const TablePoints& p = reglages_fenetres().points_anions;
    for (int k = 1; k <= Form10->nb_points; ++k) {
        const point_dessin& a = p[static_cast<size_t>(k)];
        // A QRect built from two corners includes both of them, so points lying on the frame at
        // 900 or 800 are accepted.
        EXPECT_TRUE(QRect(QPoint(200, 100), QPoint(900, 800)).contains(QPoint(a.x, a.y))) << a.ligne;
    }
    for (int ligne : {6, 17, 18, 20})
        EXPECT_EQ(milliemes_de(ligne).x(), 900) << ligne;
    CanvasEnregistreur c;
    Form10->traite_canvas(QLatin1Char('E'), c, 1000, 1000);
    int legendes = 0;
    for (int r = 1; r <= 5; ++r) {
        const AppelCanvas* a = c.appel_du_texte(tableau().legende.Cells(1, r));
        if (!a) continue;
        ++legendes;
        EXPECT_LE(a->points.value(1).x(), 1000) << a->texte.toStdString();
    }
    // The loop skips a legend that was not drawn, so without this count a missing text would go
    // unnoticed.
    EXPECT_EQ(legendes, 5);
}

TEST_F(RiversideExemple, ClicDroitChoisitLeGroupeDeLEchantillon)
{
    const int ligne = ligne_isolee(40);
    const QString nom = cellule(u"Nom", ligne);
    const QPoint p = point_de(ligne);
    // A Piper drawing since does not move what the mouse finds here.
    Form3->Button1Click();
    // Slightly off the centre: the click has to find the nearby point, and the 40 thousandths of
    // isolation leave no doubt about which one.
    clic(p + QPoint(3, -2), Qt::RightButton);
    ASSERT_TRUE(Form7->isVisible());
    EXPECT_EQ(Form7->Label_Form->text(), QStringLiteral("Riverside"));
    EXPECT_EQ(Form7->repere_Label->text(), QStringLiteral("R"));
    EXPECT_EQ(Form7->ligne_courante(), ligne);
    EXPECT_FALSE(Form7->en_lot());
    EXPECT_EQ(tableau().analyses.Row, ligne);
    EXPECT_EQ(Form10->ligne_info, ligne);
    EXPECT_TRUE(
        Form10->panneau_info->text().startsWith(QString::number(ligne) + QStringLiteral(" : ") + nom));
    // Shown on the image, not past its edge.
    EXPECT_TRUE(Form10->panneau_info->isVisible());
    EXPECT_TRUE(Form10->Image1->rect().contains(Form10->panneau_info->geometry()));

    const QString avant = cellule(u"Groupe", ligne);
    // A group other than the present one, so that the change can be seen in the table, the flag
    // and the image.
    const int g = avant == u"5" ? 4 : 5;
    // A QImage's cache key changes with its contents, so a different key afterwards shows that the
    // diagram was redrawn.
    const qint64 image_avant = Form10->image().cacheKey();
    choisir_groupe(g);
    EXPECT_EQ(cellule(u"Groupe", ligne), QString::number(g));
    EXPECT_TRUE(projet().donnees_modifiees);
    EXPECT_NE(Form10->image().cacheKey(), image_avant);
    EXPECT_EQ(QColor(Form10->image().pixel(p)), en_qcolor(reglages_fenetres().couleurs_groupes[g].fond));

    // The same group again changes nothing.
    projet().donnees_modifiees = false;
    clic(p, Qt::RightButton);
    choisir_groupe(g);
    EXPECT_FALSE(projet().donnees_modifiees);
}

TEST_F(RiversideExemple, ClicDroitApresUnTriSuitLEchantillon)
{
    const int ligne = ligne_isolee(40);
    const QString nom = cellule(u"Nom", ligne);
    const QPoint p = point_de(ligne);
    // Sorted by name, one way or the other, until the sample has moved.
    for (QChar sens : {QLatin1Char('A'), QLatin1Char('D')}) {
        // No redraw is requested after the sort, and p was taken before it: the click must lead to
        // the sample seen on the screen, not to whichever one now occupies its old row.
        ASSERT_TRUE(trier(projet(), sens, indice(QStringLiteral("Nom"))));
        // Ascending order may leave the sample where it was. Descending order then moves it,
        // provided names differ: with 20 rows, row 4 goes to row 17, and no row maps to itself.
        if (cellule(u"Nom", ligne) != nom) break;
    }
    ASSERT_NE(cellule(u"Nom", ligne), nom);
    clic(p, Qt::RightButton);
    ASSERT_TRUE(Form7->isVisible());
    EXPECT_EQ(cellule(u"Nom", Form7->ligne_courante()), nom);
    Form7->annuler();
}

TEST_F(RiversideExemple, ClicDroitManqueNeFaitRien)
{
    const int row = tableau().analyses.Row;
    // The top left corner, far from every point; then just beyond the radius of an isolated one.
    const int ligne = ligne_isolee(80);
    // The second click is 4 thousandths past the radius; the wide isolation asked for above keeps
    // it from landing on a neighbour instead.
    for (QPoint p : {QPoint(Form10->dim(30), Form10->dim(30)),
                     point_de(ligne) + QPoint(Form10->dim(rayon_point_riverside + 4), 0)}) {
        clic(p, Qt::RightButton);
        EXPECT_FALSE(Form7->isVisible());
        EXPECT_EQ(tableau().analyses.Row, row);
        EXPECT_FALSE(Form10->panneau_info->isVisible());
    }
    EXPECT_FALSE(projet().donnees_modifiees);
}

TEST_F(RiversideExemple, LotPeintDeplaceExactementLesEchantillonsPeints)
{
    const int a = ligne_isolee(40);
    const int b = ligne_isolee(40, a);
    QStringList groupes;
    // Groups as they were before painting. The list counts from 0 and the rows from 1, hence the i
    // - 1 below.
    for (int i = 1; i <= projet().nb_analyse; ++i)
        groupes << cellule(u"Groupe", i);
    Form10->SpeedButton5->click();
    souris(QEvent::MouseButtonPress, point_de(a), Qt::LeftButton, Qt::LeftButton);
    // The pointer jumps from a to b with no move in between, so samples lying between the two must
    // keep their group.
    souris(QEvent::MouseMove, point_de(b), Qt::NoButton, Qt::LeftButton);
    souris(QEvent::MouseButtonRelease, point_de(b), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(Form10->mode_lot);
    // An empty spot: while a batch is painted the right click opens the chooser for the whole
    // batch, whereas outside this mode a miss does nothing.
    clic(QPoint(Form10->dim(30), Form10->dim(950)), Qt::RightButton);
    ASSERT_TRUE(Form7->isVisible());
    EXPECT_TRUE(Form7->en_lot());
    const QString g = groupes[a - 1] == u"3" ? QStringLiteral("4") : QStringLiteral("3");
    choisir_groupe(g.toInt());
    EXPECT_FALSE(Form10->mode_lot);
    for (int i = 1; i <= projet().nb_analyse; ++i)
        EXPECT_EQ(cellule(u"Groupe", i), i == a || i == b ? g : groupes[i - 1]) << i;
    EXPECT_TRUE(projet().donnees_modifiees);
}

// A quality name dragged on the Wilcox diagram stays where it was dropped,
// in data units: after a zoom and through the project file.
TEST_F(RiversideExemple, NomDeQualiteGlisseGardeSaPlace)
{
    Grille& noms = reglages_fenetres().riverside.qualificatifs;
    const QRect zone =
        zones_qualificatifs(projet(), Form10->options(), Form10->echelle_ecran())[1]; // "Bonne"
    ASSERT_FALSE(zone.isEmpty());
    const QPoint de = zone.center();
    const QPoint a = de + QPoint(Form10->dim(100), -Form10->dim(70)); // 500 µS/cm and 10 % further
    souris(QEvent::MouseButtonPress, de, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(Form10->glissement_en_cours); // the name is taken, the drawing does not scroll
    souris(QEvent::MouseMove, a, Qt::NoButton, Qt::LeftButton);
    souris(QEvent::MouseButtonRelease, a, Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(projet().donnees_modifiees);
    const double x = str_en_reel(noms.Cells(2, 2)), y = str_en_reel(noms.Cells(3, 2));
    // One pixel is a few µS/cm and a fraction of a percent at this size.
    EXPECT_NEAR(x, 1700, 3 * 3500.0 / Form10->dim(700) + 5);
    EXPECT_NEAR(y, 18, 3 * 100.0 / Form10->dim(700) + 0.2);
    const auto place_dessinee = [] {
        CanvasEnregistreur c;
        // Drawn at a fixed 1000 by 1000 whatever the window's zoom, so places recorded before and
        // after a zoom can be compared directly.
        Form10->traite_canvas(QLatin1Char('E'), c, 1000, 1000);
        const AppelCanvas* t = c.appel_du_texte(QStringLiteral("Bonne"));
        return t ? t->points.value(0) : QPoint();
    };
    const QPoint place = place_dessinee();
    // The drop is drawn from the stored data values: 1700 µS/cm and 18 % would give 200 + 340 =
    // 540 and 800 - 126 = 674.
    EXPECT_EQ(place, QPoint(x_riverside(limites_riverside(type_wilcox), x), y_riverside(y, 100)));

    Form10->Button5Click(); // zoom in
    // Exact equality is intended: zooming must not convert the place to pixels and back, which
    // would shift it a little each time.
    EXPECT_EQ(str_en_reel(noms.Cells(2, 2)), x);
    EXPECT_EQ(place_dessinee(), place);
    EXPECT_EQ(zones_qualificatifs(projet(), Form10->options(), Form10->echelle_ecran())[1].topLeft(),
              QPoint(Form10->dim(place.x()), Form10->dim(place.y())));

    QBuffer fichier;
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    ASSERT_EQ(enregistrer_vrn(projet(), fichier), QString());
    // Closed and opened again so that reading starts at the beginning of the buffer.
    fichier.close();
    init_StringGrid_wilcox(noms);
    // Makes sure the place was really lost by the reset; otherwise the last comparison would pass
    // even if the file held nothing about it.
    ASSERT_NE(place_dessinee(), place);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    script.reponses_dlg.push_back(QLatin1Char('O'));
    ASSERT_EQ(ouvrir_vrn(projet(), fichier, true), QString());
    EXPECT_EQ(place_dessinee(), place);

    // A click on a name without moving changes nothing.
    projet().donnees_modifiees = false;
    const QPoint ici = zones_qualificatifs(projet(), Form10->options(), Form10->echelle_ecran())[1].center();
    clic(ici, Qt::LeftButton);
    EXPECT_FALSE(projet().donnees_modifiees);
}

TEST_F(RiversideExemple, LegendeDeplaceeDansLeDessinSeulement)
{
    Form10->SpeedButton2->click();
    clic(QPoint(Form10->dim(300), Form10->dim(400)), Qt::LeftButton);
    // mid() turns pixels back into thousandths. The expected value takes the same round trip as
    // the click, because rounding to whole pixels may not give 300 back exactly.
    EXPECT_EQ(Form10->options().legende_x, QString::number(Form10->mid(Form10->dim(300))));
    EXPECT_EQ(Form10->options().legende_y, QString::number(Form10->mid(Form10->dim(400))));
    const QString x = Form10->options().legende_x, y = Form10->options().legende_y;
    // A click on the image's left edge is outside the drawing, so the legend must keep the place
    // it was just given.
    clic(QPoint(0, Form10->dim(500)), Qt::LeftButton);
    EXPECT_EQ(Form10->options().legende_x, x);
    EXPECT_EQ(Form10->options().legende_y, y);
}

// Exports of this window in every format, read back by other programs.
TEST_F(RiversideExemple, ExportsRelusParDAutresProgrammes)
{
    const QString dossier = chemin(QStringLiteral("figures"));
    QDir().mkpath(dossier);
    struct Cas {
        FormatImage format;
        const char* nom;
    };
    for (Cas c : {Cas{FormatImage::emf, "wilcox.emf"}, Cas{FormatImage::wmf, "wilcox.wmf"},
                  Cas{FormatImage::jpg, "wilcox.jpg"}, Cas{FormatImage::bmp, "wilcox.bmp"}}) {
        SCOPED_TRACE(c.nom);
        const QString nom = QDir(dossier).filePath(QLatin1String(c.nom));
        // The export asks for its file name, so the answer is queued anew for each format.
        script.reponses_fichiers.push_back(nom);
        const ResultatExport r =
            exporter_dessin(projet(), {QStringLiteral("Riverside"), QLatin1Char('F'), 50, c.format});
        ASSERT_TRUE(r.reussi) << r.etat.toStdString();
        ASSERT_EQ(r.fichier, nom);
        if (c.format == FormatImage::emf || c.format == FormatImage::wmf) {
            // A metafile keeps its texts as text, so they can be looked for once it is converted
            // to SVG. A bitmap has none to search, so below it is checked for its shape and for
            // having something drawn.
            const QString svg = svg_du_metafichier(nom);
            for (const char* t : {"Excellente", "Mauvaise", "3500", "Wilcox"})
                EXPECT_TRUE(svg.contains(QLatin1String(t))) << t;
        } else {
            const QImage image(nom);
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(image.width(), image.height());
            EXPECT_FALSE(zone_dessinee(image).isEmpty());
        }
    }
}

TEST_F(RiversideExemple, TitreDuFichierDeLangueEtTableauRendLaTable)
{
    appliquer_textes();
    EXPECT_EQ(Form10->windowTitle(), ww(742));
    // The main window stays disabled while the diagram is open, and the button must both enable it
    // again and hide the diagram.
    EXPECT_FALSE(Form1->isEnabled());
    Form10->Panel2->click();
    EXPECT_TRUE(Form1->isEnabled());
    EXPECT_FALSE(Form10->isVisible());
}

} // namespace
