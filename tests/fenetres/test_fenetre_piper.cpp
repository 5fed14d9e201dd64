/*
 * Plays mouse, wheel, keyboard and button input on the Piper diagram window and checks what it
 * draws and what it writes back. The fixture draws four waters once, which fills the point tables
 * of reglages_fenetres(); the tests read symbol positions there to know where to click. Effects
 * are then read from the displayed image, the table, the saved settings, the modified flag and the
 * callbacks of liaisons(). These are globals shared by all the window tests, so the fixture resets
 * them around each test. Two plain tests cover the nearest-point search and the title note without
 * any window.
 */
#include "core/etat_programme.h"
#include "core/fixture_piper.h"
#include "core/langue.h"
#include "core/lignes.h"
#include "core/projet.h"
#include "core/selection.h"
#include "fenetres/souris_image.h"
#include "io/projet_vrn.h"
#include "ui/commun/applique_langue.h"
#include "ui/commun/liaisons_fenetres.h"
#include "ui/diagrammes/diag_piper.h"
#include "ui/widgets/vue_grille.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// The window on a table of four waters whose cation points lie far apart.
class FenetrePiperSouris : public TableauPiper {
protected:
    void SetUp() override
    {
        TableauPiper::SetUp();
        // Drops callbacks left by other tests before the window can call them.
        liaisons() = LiaisonsFenetres{};
        projet().donnees_modifiees = false;
        projet().ligne_piper_surlignee = -1;
        // A fresh window gives the titles their defaults.
        ReglagesPiper& rp = reglages_fenetres().piper;
        for (QString* t : {&rp.titre, &rp.titre_cations, &rp.titre_anions, &rp.titre2})
            t->clear();
        fenetre = std::make_unique<TForm3>(projet());
        // With a 1000 by 1000 drawing, one pixel is one thousandth, so the same numbers serve as
        // mouse positions and as stored label or legend positions.
        etat_programme().ecran.larg = etat_programme().ecran.haut = 1000;
        // Each water balances at 4 on both sides: here 2 + 1 + 1 for the cations against 4 for
        // HCO3.
        s1 = eau("1", {{u"Ca", "2"}, {u"Mg", "1"}, {u"Na", "1"}, {u"HCO3", "4"}});
        s2 = eau("2", {{u"Na", "3"}, {u"Mg", "1"}, {u"Cl", "4"}});
        s3 = eau("1", {{u"Ca", "4"}, {u"SO4", "4"}});
        s4 = eau("3", {{u"Mg", "3"}, {u"Ca", "1"}, {u"NO3", "1"}, {u"HCO3", "3"}});
        const int col_nom = indice(QStringLiteral("Nom"));
        // Entry 0 is a filler because table rows start at 1. The names are out of alphabetical
        // order, so a sort by name moves the rows: Puits B goes from row 2 to row 3.
        const char* noms[] = {"", "Source A", "Puits B", "Forage C", "Lac D"};
        for (int i = 1; i <= 4; ++i)
            grille().setCells(col_nom, i, QString::fromUtf8(noms[i]));
        // The choosers are replaced by recorders, so a test sees which row and which triangle
        // letter the window would have passed on.
        liaisons().ouvrir_choix_echantillon = [this](int ligne, QChar repere) {
            choix.push_back({ligne, repere});
        };
        liaisons().ouvrir_choix_lot = [this](const QList<int>& lignes, QChar repere) {
            lots.push_back(lignes);
            reperes_lot.push_back(repere);
        };
        // This first drawing fills the point tables; before it, cation() and anion() would have no
        // positions to give. The modified flag is cleared after it so that tests start from
        // unmodified data.
        fenetre->piper_graphe(QLatin1Char('E'));
        projet().donnees_modifiees = false;
    }
    // The callbacks capture the fixture, so they must go before it does. The window is destroyed
    // before the base class tears down the table it was built on.
    void TearDown() override
    {
        liaisons().ouvrir_choix_echantillon = nullptr;
        liaisons().ouvrir_choix_lot = nullptr;
        fenetre.reset();
        projet().ligne_piper_surlignee = -1;
        projet().donnees_modifiees = false;
        TableauPiper::TearDown();
    }
    // Looked up at each call, so the result follows the latest drawing. A test that needs an
    // earlier position has to keep the returned point.
    static QPoint cation(int ligne)
    {
        const point_dessin& p = reglages_fenetres().points_cations[static_cast<size_t>(ligne)];
        return {p.x, p.y};
    }
    static QPoint anion(int ligne)
    {
        const point_dessin& p = reglages_fenetres().points_anions[static_cast<size_t>(ligne)];
        return {p.x, p.y};
    }
    void souris(QEvent::Type type, QPoint p, Qt::MouseButton bouton, Qt::MouseButtons boutons,
                Qt::KeyboardModifiers touches = Qt::NoModifier)
    {
        souris_sur(fenetre->Image1, type, p, bouton, boutons, touches);
    }
    // The press may redraw: the release goes to the image shown then.
    void clic(QPoint p, Qt::MouseButton bouton, Qt::KeyboardModifiers touches = Qt::NoModifier)
    {
        souris(QEvent::MouseButtonPress, p, bouton, bouton, touches);
        souris(QEvent::MouseButtonRelease, p, bouton, Qt::NoButton, touches);
    }
    // A drag as Qt reports it: the moves carry no button of their own, but the left one stays in
    // the held buttons. The halfway move makes it a movement in steps rather than a jump.
    void glisser(QPoint de, QPoint a)
    {
        souris(QEvent::MouseButtonPress, de, Qt::LeftButton, Qt::LeftButton);
        souris(QEvent::MouseMove, (de + a) / 2, Qt::NoButton, Qt::LeftButton);
        souris(QEvent::MouseMove, a, Qt::NoButton, Qt::LeftButton);
        souris(QEvent::MouseButtonRelease, a, Qt::LeftButton, Qt::NoButton);
    }
    // Finds the i-th radio button of a group, counted from 0 in child order; value() gives null
    // past the end.
    QRadioButton* item(const char* groupe, int i)
    {
        return fenetre->findChild<QGroupBox*>(QLatin1String(groupe))->findChildren<QRadioButton*>().value(i);
    }

    std::unique_ptr<TForm3> fenetre;
    // Table rows of the four waters as entered; after a sort they no longer designate the same
    // waters.
    int s1 = 0, s2 = 0, s3 = 0, s4 = 0;
    std::vector<std::pair<int, QChar>> choix;
    std::vector<QList<int>> lots;
    std::vector<QChar> reperes_lot;
};

// Captions are applied by looking widgets up by object name, so a renamed or unnamed widget would
// keep its old text without any error. The language table itself supplies the names to check.
TEST_F(FenetrePiperSouris, ControlesNommesCommeLesLegendesLesCherchent)
{
    for (const ReglageLangue& r : reglages_langue()) {
        // An entry with an empty component names no child, so there is nothing to look up for it.
        if (QLatin1String(r.fenetre) != QLatin1String("Form3") || *r.composant == '\0') continue;
        EXPECT_NE(fenetre->findChild<QObject*>(QLatin1String(r.composant)), nullptr) << r.composant;
    }
    // The font button is a button; the font itself stays an option of the drawing.
    EXPECT_EQ(fenetre->Button8_bouton->objectName(), QStringLiteral("Button8"));
    EXPECT_EQ(fenetre->police_options.nom, QStringLiteral("ARIAL"));
    // Window defaults.
    EXPECT_TRUE(item("RadioGroup2", 2)->isChecked());
    EXPECT_FALSE(fenetre->findChild<QCheckBox*>(QStringLiteral("CheckBox2"))->isChecked());
    EXPECT_TRUE(fenetre->findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->isChecked());
    EXPECT_EQ(fenetre->couleur_cercles, rgb(41, 241, 101));
    EXPECT_TRUE(fenetre->SpeedButton1->isChecked());
    EXPECT_EQ(fenetre->findChild<QLineEdit*>(QStringLiteral("Edit2"))->text(),
              QStringLiteral("Diagramme de Piper"));
}

TEST_F(FenetrePiperSouris, ClicDroitDonneLEchantillonAuChoixDuGroupe)
{
    // Clicks 3 px right and 2 px above the symbol: the nearest point is taken, not an exact hit.
    clic(cation(s2) + QPoint(3, -2), Qt::RightButton);
    ASSERT_EQ(choix.size(), 1u);
    EXPECT_EQ(choix[0].first, s2);
    EXPECT_EQ(choix[0].second, QLatin1Char('C'));
    // The click also moves the table's current row to the sample, in step with the information
    // line of the window.
    EXPECT_EQ(grille().Row, s2);
    EXPECT_EQ(fenetre->ligne_info_piper, s2);
    EXPECT_TRUE(script.vus.isEmpty());
    // On the anion triangle, with no label kind: the note first, then the chooser.
    item("RadioGroup2", 0)->click();
    clic(anion(s4), Qt::RightButton);
    ASSERT_EQ(choix.size(), 2u);
    EXPECT_EQ(choix[1], std::make_pair(s4, QChar(u'A')));
    EXPECT_EQ(script.vus.value(0), ww(354));
}

// The image is not redrawn after the sort, so the click lands on the old symbol of Puits B. The
// row handed over must be the one where that water now stands, not the row it had when drawn.
TEST_F(FenetrePiperSouris, ClicDroitApresUnTriSuitLEchantillon)
{
    const QPoint p = cation(s2);
    ASSERT_TRUE(
        trier(projet(), QLatin1Char('A'), indice(QStringLiteral("Nom")))); // Forage, Lac, Puits, Source
    // Proves that the sort moved the row; otherwise the last check would pass without testing
    // anything.
    ASSERT_NE(grille().Cells(indice(QStringLiteral("Nom")), s2), QStringLiteral("Puits B"));
    clic(p, Qt::RightButton);
    ASSERT_EQ(choix.size(), 1u);
    EXPECT_EQ(grille().Cells(indice(QStringLiteral("Nom")), choix[0].first), QStringLiteral("Puits B"));
}

TEST_F(FenetrePiperSouris, RienSurUneTableVide)
{
    // The drawn points are still in the tables, so the click does fall on a symbol; the empty
    // analysis count alone must stop it.
    projet().nb_analyse = 0;
    clic(cation(s1), Qt::RightButton);
    EXPECT_TRUE(choix.empty());
}

TEST_F(FenetrePiperSouris, LotPeintDonneExactementLesEchantillonsPeints)
{
    fenetre->SpeedButton5->click();
    // A press on s1, then a held drag ending on s3's anion point; s2 and s4 untouched.
    souris(QEvent::MouseButtonPress, cation(s1), Qt::LeftButton, Qt::LeftButton);
    // The drag crosses from the cation triangle to the anion one: a sample can be painted by any
    // of its points.
    souris(QEvent::MouseMove, anion(s3), Qt::NoButton, Qt::LeftButton);
    souris(QEvent::MouseButtonRelease, anion(s3), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(fenetre->mode_lot);
    // With samples painted, a right click hands over the whole batch, and the single-sample
    // chooser stays silent.
    clic(QPoint(500, 960), Qt::RightButton);
    ASSERT_EQ(lots.size(), 1u);
    EXPECT_EQ(lots[0], (QList<int>{s1, s3}));
    EXPECT_TRUE(choix.empty());
    // Ctrl + click paints as well, outside the batch mode button.
    fenetre->SpeedButton1->click(); // a redraw: the paint is gone
    EXPECT_FALSE(fenetre->mode_lot);
    clic(cation(s4), Qt::LeftButton, Qt::ControlModifier);
    clic(QPoint(500, 960), Qt::RightButton);
    ASSERT_EQ(lots.size(), 2u);
    EXPECT_EQ(lots[1], QList<int>{s4});
}

TEST_F(FenetrePiperSouris, EtiquetteDeplaceeGardeSaPlace)
{
    const int col_piper = indice(QStringLiteral("Piper"));
    // The Piper cell selects which label is drawn; "C" gives s1 one beside its cation symbol,
    // which the drag can then take.
    grille().setCells(col_piper, s1, QStringLiteral("C"));
    fenetre->Button1Click();
    fenetre->SpeedButton3->click();
    projet().donnees_modifiees = false;
    // Dropped in the empty top right corner.
    glisser(cation(s1), QPoint(850, 150));
    // A reference, not a copy: the checks after the zoom read what the redraw left in the table.
    const point_dessin& p = reglages_fenetres().points_cations[static_cast<size_t>(s1)];
    EXPECT_TRUE(p.deplacee);
    EXPECT_EQ(p.etiquette_x, 850);
    EXPECT_EQ(p.etiquette_y, 150);
    EXPECT_TRUE(projet().donnees_modifiees);

    // Zoomed: the label is where it was, in thousandths, and drawn there.
    fenetre->Button5Click();
    // One zoom step multiplies by 12/10, so 1000 becomes 1200.
    ASSERT_EQ(etat_programme().ecran.larg, 1200);
    EXPECT_EQ(p.etiquette_x, 850);
    EXPECT_EQ(p.etiquette_y, 150);
    EXPECT_NE(cation(s1), QPoint(209, 808)); // the symbol did follow the zoom
    // True if a pixel of the 80 by 30 box starting at coin is not white. It works for this test
    // because the chosen corner is empty without the label.
    const auto texte_en = [this](QPoint coin) {
        for (int x = coin.x(); x < coin.x() + 80; ++x)
            for (int y = coin.y(); y < coin.y() + 30; ++y)
                if (QColor(fenetre->image_affichee().pixel(x, y)) != QColor(Qt::white)) return true;
        return false;
    };
    // The label at 850, 150 thousandths falls at 850 x 1.2 = 1020 and 150 x 1.2 = 180 pixels.
    EXPECT_TRUE(texte_en(QPoint(1020, 180)));

    // Through a project file.
    QBuffer fichier;
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    ASSERT_EQ(enregistrer_vrn(projet(), fichier), QString());
    fichier.close();
    // Clears the marks in memory, so that a moved label found after reading can come from the file
    // alone.
    raz_marques_piper(projet());
    ASSERT_FALSE(reglages_fenetres().points_cations[static_cast<size_t>(s1)].deplacee);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    ASSERT_EQ(ouvrir_vrn(projet(), fichier, true), QString());
    fenetre->Button1Click();
    const point_dessin& lu = reglages_fenetres().points_cations[static_cast<size_t>(s1)];
    EXPECT_TRUE(lu.deplacee);
    EXPECT_EQ(lu.etiquette_x, 850);
    EXPECT_EQ(lu.etiquette_y, 150);
    EXPECT_TRUE(texte_en(QPoint(1020, 180)));

    // "4" puts every label back beside its symbol, once confirmed.
    script.reponses_confirmer = {true};
    // The confirmation is answered by the script set just above; the label must leave both the
    // table and the corner of the image.
    fenetre->SpeedButton4->click();
    EXPECT_FALSE(lu.deplacee);
    EXPECT_FALSE(texte_en(QPoint(1020, 180)));
}

// Press and release at the same place, with no move between them, is not a drag: no label is
// pinned and the data stay unmodified.
TEST_F(FenetrePiperSouris, ClicSansMouvementNeDeplaceAucuneEtiquette)
{
    fenetre->SpeedButton3->click();
    clic(cation(s1), Qt::LeftButton);
    for (int i : {s1, s2, s3, s4})
        EXPECT_FALSE(reglages_fenetres().points_cations[static_cast<size_t>(i)].deplacee);
    EXPECT_FALSE(projet().donnees_modifiees);
}

TEST_F(FenetrePiperSouris, LegendeDeplaceeDansLeDessinSeulement)
{
    fenetre->SpeedButton2->click();
    clic(QPoint(300, 400), Qt::LeftButton);
    EXPECT_EQ(fenetre->legende_x, QStringLiteral("300"));
    EXPECT_EQ(fenetre->legende_y, QStringLiteral("400"));
    // A click on the left edge, x = 0, and one at y = 1000, just past the last pixel row 999, must
    // both leave the legend at 300, 400.
    clic(QPoint(0, 500), Qt::LeftButton);
    clic(QPoint(500, 1000), Qt::LeftButton);
    EXPECT_EQ(fenetre->legende_x, QStringLiteral("300"));
    EXPECT_EQ(fenetre->legende_y, QStringLiteral("400"));
}

// The highlight is an XOR, so drawing it again restores the pixels without a redraw. The tests on
// the mark below use this to check which sample is marked.
TEST_F(FenetrePiperSouris, SurlignageXorDessineDeuxFoisRendLImage)
{
    const QImage avant = fenetre->image_affichee();
    fenetre->trianguler(s1);
    const QImage marque = fenetre->image_affichee();
    EXPECT_NE(marque, avant);
    // The line runs through the three points, in the XOR of cyan.
    const QRgb fond = avant.pixel(anion(s1));
    // The masks drop the alpha byte, which the XOR is not meant to concern. On a white background
    // FFFFFF the line would show as FF0000.
    EXPECT_EQ(marque.pixel(anion(s1)) & 0xFFFFFF, (fond ^ 0x00FFFF) & 0xFFFFFF);
    fenetre->trianguler(s1);
    EXPECT_EQ(fenetre->image_affichee(), avant);
}

TEST_F(FenetrePiperSouris, CurseurDuTableauDeplaceLaMarque)
{
    const QImage nue = fenetre->image_affichee();
    maj_piper_ligne(projet(), s1);
    maj_piper_ligne(projet(), s2);
    // Only s2's mark is left: drawing it once more gives the bare image.
    fenetre->trianguler(s2);
    EXPECT_EQ(fenetre->image_affichee(), nue);
    // The check above erased the mark by drawing over it; this puts it back so that image and
    // window agree again.
    fenetre->trianguler(s2);
    // A redraw keeps the highlighted sample marked, so the next move still erases it.
    fenetre->Button1Click();
    EXPECT_NE(fenetre->image_affichee(), nue);
    maj_piper_ligne(projet(), s3);
    fenetre->trianguler(s3);
    EXPECT_EQ(fenetre->image_affichee(), nue);
}

// Once the row is forgotten, ligne_piper_surlignee can no longer tell which mark to erase. The
// next highlight must still remove the old one, or two triangles would remain on the image.
TEST_F(FenetrePiperSouris, MarqueOublieeEffaceeAuSuivant)
{
    const QImage nue = fenetre->image_affichee();
    maj_piper_ligne(projet(), s1);
    fenetre->FormDeactivate(); // forgets the row, the mark stays on the image
    EXPECT_EQ(projet().ligne_piper_surlignee, -1);
    maj_piper_ligne(projet(), s2);
    fenetre->trianguler(s2);
    EXPECT_EQ(fenetre->image_affichee(), nue);
}

// Goes from the full diagram to a single triangle, then to the ternary layout and back. Each
// layout shows its own panels, and the return must give s1 its first position again.
TEST_F(FenetrePiperSouris, ChoixChangeDeDisposition)
{
    const QPoint global = cation(s1);
    item("Choix", 1)->click();
    EXPECT_EQ(fenetre->disposition, 1);
    EXPECT_NE(cation(s1), global); // one large triangle
    EXPECT_EQ(reglages_fenetres().piper.titre_cations, ww(348));
    // isVisibleTo() tells whether the panel itself is hidden, without depending on the window
    // being on screen.
    EXPECT_FALSE(fenetre->roche_Panel3->isVisibleTo(fenetre.get()));
    EXPECT_TRUE(fenetre->RadioGroup3_groupe->isVisibleTo(fenetre.get()));

    projet().donnees_modifiees = false;
    // A group made of blanks counts as missing: the ternary layout must replace it with "1".
    grille().setCells(indice(QStringLiteral("Groupe")), s2, QStringLiteral("  "));
    item("Choix", 3)->click();
    EXPECT_TRUE(fenetre->roche_Panel3->isVisibleTo(fenetre.get()));
    EXPECT_FALSE(fenetre->RadioGroup3_groupe->isVisibleTo(fenetre.get()));
    EXPECT_EQ(grille().Cells(indice(QStringLiteral("Groupe")), s2), QStringLiteral("1"));
    // The Piper column was empty on all four rows, so the layout fills it with "CA" throughout.
    for (int i : {s1, s2, s3, s4})
        EXPECT_EQ(grille().Cells(indice(QStringLiteral("Piper")), i), QStringLiteral("CA"));
    EXPECT_TRUE(projet().donnees_modifiees);

    // Set by hand to show that returning to the full diagram clears it.
    fenetre->sans_echelle = true;
    item("Choix", 0)->click();
    EXPECT_FALSE(fenetre->sans_echelle);
    EXPECT_EQ(cation(s1), global);
}

// The automatic "CA" depends on the whole column, not on each cell: a single filled one, here on
// s3, leaves the empty ones empty.
TEST_F(FenetrePiperSouris, TernaireLaissePiperRempliQuandUneCelluleLEst)
{
    grille().setCells(indice(QStringLiteral("Piper")), s3, QStringLiteral("L"));
    item("Choix", 3)->click();
    EXPECT_EQ(grille().Cells(indice(QStringLiteral("Piper")), s1), QString());
    EXPECT_EQ(grille().Cells(indice(QStringLiteral("Piper")), s3), QStringLiteral("L"));
}

// The note stays as long as one of the two orientations is not the first choice, so it must
// survive the return of the cations alone and go with that of the anions.
TEST_F(FenetrePiperSouris, OrientationMarqueLeTitre)
{
    item("RadioGroup3_cations", 1)->click();
    EXPECT_EQ(reglages_fenetres().piper.titre, QStringLiteral("Diagramme de Piper (modifié)"));
    EXPECT_EQ(fenetre->findChild<QLineEdit*>(QStringLiteral("Edit2"))->text(),
              QStringLiteral("Diagramme de Piper (modifié)"));
    item("RadioGroup4_anions", 2)->click();
    item("RadioGroup3_cations", 0)->click();
    EXPECT_TRUE(reglages_fenetres().piper.titre.endsWith(QStringLiteral(" (modifié)")));
    item("RadioGroup4_anions", 0)->click();
    EXPECT_EQ(reglages_fenetres().piper.titre, QStringLiteral("Diagramme de Piper"));
}

// Every write the window makes to the table or to a saved setting marks the data modified.
TEST_F(FenetrePiperSouris, EcrituresMarquentLesDonneesModifiees)
{
    // Each action makes one kind of write; the flag is cleared before each, so that no case can
    // pass thanks to the previous one.
    const struct {
        const char* cas;
        std::function<void()> action;
    } cas[] = {
        {"Affiche basculé", [this] { fenetre->StringGrid2DblClick(3, 2); }},
        {"légende copiée",
         [this] {
             // A typed legend stays in the window's grid until the grid is left; leaving it copies
             // the text to the table's legend and to the groups of the xy settings, both checked
             // after the loop.
             fenetre->StringGrid2.setCells(2, 4, QStringLiteral("Calcaire"));
             fenetre->StringGrid2Exit();
         }},
        {"groupes changés par le choix", [this] { fenetre->groupes_modifies(); }},
        {"titre tapé",
         [this] {
             auto* e = fenetre->findChild<QLineEdit*>(QStringLiteral("Edit2"));
             e->setFocus();
             QTest::keyClick(e, Qt::Key_X);
         }},
    };
    for (const auto& c : cas) {
        projet().donnees_modifiees = false;
        c.action();
        EXPECT_TRUE(projet().donnees_modifiees) << c.cas;
    }
    EXPECT_EQ(tableau().legende.Cells(1, 4), QStringLiteral("Calcaire"));
    EXPECT_EQ(reglages_fenetres().xy.groupes.Cells(2, 4), QStringLiteral("Calcaire"));
    // The first case emptied this cell, so a second double click has to put the "x" back.
    EXPECT_EQ(fenetre->StringGrid2.Cells(3, 2), QString());
    fenetre->StringGrid2DblClick(3, 2);
    EXPECT_EQ(fenetre->StringGrid2.Cells(3, 2), QStringLiteral("x"));
    // Leaving the table with nothing changed since is no edit.
    fenetre->StringGrid2Exit();
    // The first exit may copy changes still pending from the double click; with the flag cleared
    // again, the second exit has nothing new to write and must leave it alone.
    projet().donnees_modifiees = false;
    fenetre->StringGrid2Exit();
    EXPECT_FALSE(projet().donnees_modifiees);
}

// Checks the order in which equal distances are settled: the lowest row first, then anion, diamond
// and cation within a row. Without a fixed order, overlapping symbols would give an unpredictable
// sample.
TEST(PointLePlusProche, EgaliteAuPremierRencontre)
{
    // Four entries for rows 1 and 2, because the tables are indexed by row number and entry 0 is
    // not used.
    TablePoints anions(4), losange(4), cations(4);
    const auto poser = [](TablePoints& t, int ligne, int x, int y, char code) {
        t[static_cast<size_t>(ligne)] = {x, y, ligne, x, y, QLatin1Char(code), 0};
    };
    // Rows 1 and 2 at the same distance from (100, 100); row 2's diamond nearer than its cation.
    poser(anions, 1, 110, 100, 'A');
    poser(losange, 1, 900, 900, 'B');
    poser(cations, 1, 100, 110, 'C');
    poser(anions, 2, 90, 100, 'A');
    poser(losange, 2, 100, 95, 'B');
    poser(cations, 2, 95, 100, 'C');
    // The second round below holds only if t sees the cells that poser() changes after this line.
    const TablesPiper t{anions, losange, cations};
    const Echelle e(1000, 1000);
    QChar code;
    // Row 2's diamond at (100, 95) and cation at (95, 100) are both 5 px away, against 10 px for
    // row 1. Row 2 wins, and the diamond comes before the cation.
    EXPECT_EQ(point_le_plus_proche(t, 2, 100, 100, false, 0, e, code), 2);
    EXPECT_EQ(code, QLatin1Char('B'));
    poser(losange, 2, 100, 90, 'B');
    poser(cations, 2, 90, 100, 'C');
    // All but row 1's diamond are now 10 px away, so the first one met, the anion of row 1, is
    // kept.
    EXPECT_EQ(point_le_plus_proche(t, 2, 100, 100, false, 0, e, code), 1);
    EXPECT_EQ(code, QLatin1Char('A'));
    // Labels: a small radius (1000 squared pixels).
    code = QLatin1Char('?');
    // The nearest point gives 190² + 200² = 76100, far above 1000: the result is row 0, which is
    // no sample, and code keeps its former value.
    EXPECT_EQ(point_le_plus_proche(t, 2, 300, 300, true, 0, e, code), 0);
    EXPECT_EQ(code, QLatin1Char('?'));
    // 10² = 100 is within the radius of 1000.
    EXPECT_EQ(point_le_plus_proche(t, 2, 120, 100, true, 0, e, code), 1); // 10 px away
}

// The note can be requested at each change of orientation, so adding it twice or removing it when
// absent must change nothing.
TEST(TitreOrientation, NoteAjouteeUneFoisEtRetiree)
{
    const struct {
        const char* titre;
        bool usuelles;
        const char* attendu;
    } cas[] = {
        {"Piper", false, "Piper (modifié)"},
        {"Piper (modifié)", false, "Piper (modifié)"},
        {"Piper (modifié)", true, "Piper"},
        {"Piper", true, "Piper"},
    };
    // The titles hold an accent, hence fromUtf8() on both sides.
    for (const auto& c : cas)
        EXPECT_EQ(titre_selon_orientation(QString::fromUtf8(c.titre), c.usuelles),
                  QString::fromUtf8(c.attendu))
            << c.titre;
}

} // namespace

namespace {

// The image keeps the positions from before the sort while the table rows have moved. The mark for
// row 3 must therefore use the points drawn for s2, and the mark of s1 must be erased where it was
// drawn.
TEST_F(FenetrePiperSouris, MarqueSuitLEchantillonApresUnTri)
{
    const QImage nue = fenetre->image_affichee();
    maj_piper_ligne(projet(), s1);
    ASSERT_TRUE(
        trier(projet(), QLatin1Char('A'), indice(QStringLiteral("Nom")))); // Forage, Lac, Puits, Source
    const int puits = 3;
    ASSERT_EQ(grille().Cells(indice(QStringLiteral("Nom")), puits), QStringLiteral("Puits B"));
    maj_piper_ligne(projet(), puits);
    // Only the well's mark is left, at the well's points of the drawing.
    QImage attendue = nue;
    const ReglagesFenetres& rf = reglages_fenetres();
    // The expected image is built apart from the window. 0xFFFF00 is the same cyan as the 0x00FFFF
    // read from the pixels in the XOR test above, with red and blue in the opposite byte order.
    xor_polyligne(attendue,
                  triangle_echantillon({rf.points_anions, rf.points_losange, rf.points_cations}, s2),
                  0xFFFF00);
    EXPECT_EQ(fenetre->image_affichee(), attendue);
}

TEST_F(FenetrePiperSouris, MoletteSeulementAvecLeMenuCoche)
{
    // A delta of 120 is one wheel notch. Pending events are processed after it, in case the zoom
    // is applied later than the event itself.
    const auto molette = [this](int delta) {
        QWheelEvent e(QPointF(100, 100), fenetre->Image1->mapToGlobal(QPointF(100, 100)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(fenetre->Image1, &e);
        QCoreApplication::processEvents();
    };
    // Without a zoom_par_molette callback the wheel must not zoom.
    molette(-120);
    EXPECT_EQ(etat_programme().ecran.larg, 1000);
    liaisons().zoom_par_molette = [] { return true; };
    molette(-120); // down: larger
    EXPECT_EQ(etat_programme().ecran.larg, 1200);
    EXPECT_EQ(fenetre->image_affichee().width(), 1200);
    // One notch up undoes one notch down: 1200 x 10/12 = 1000.
    molette(120);
    EXPECT_EQ(etat_programme().ecran.larg, 1000);
    // TearDown of this fixture clears just the two chooser callbacks, so this one is dropped here.
    liaisons().zoom_par_molette = nullptr;
}

TEST_F(FenetrePiperSouris, AideDuDessinAuSurvol)
{
    // No button is held: plain hovering is enough to fill the help text and the two coordinate
    // labels.
    souris(QEvent::MouseMove, QPoint(250, 500), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(fenetre->Memo1->toPlainText(),
              ww(351) + QLatin1Char('\n') + ww(352) + QLatin1Char('\n') + ww(353));
    EXPECT_EQ(fenetre->Label1->text(), QStringLiteral("250"));
    EXPECT_EQ(fenetre->Label2->text(), QStringLiteral("500"));
}

TEST_F(FenetrePiperSouris, F9RecopieVersLeBasUneSeuleCellule)
{
    Grille& g = fenetre->StringGrid2;
    g.setCells(4, 5, QStringLiteral("12"));
    // F9 works from the current cell of the view, so the cell must be selected and not just
    // filled.
    fenetre->StringGrid2_vue->placer_cellule(4, 5);
    script.reponses_confirmer = {true};
    fenetre->StringGrid2Touche(Qt::Key_F9);
    ASSERT_EQ(script.vus.size(), 1);
    EXPECT_EQ(script.vus[0], QStringLiteral("12") + ww(303));
    // The copy runs from the row below the source to the last row of the grid; the row above must
    // stay as it was.
    for (int r = 6; r < g.RowCount(); ++r)
        EXPECT_EQ(g.Cells(4, r), QStringLiteral("12")) << r;
    EXPECT_NE(g.Cells(4, 4), QStringLiteral("12"));
    EXPECT_TRUE(projet().donnees_modifiees);
}

} // namespace

namespace {

// The second title mirrors the main title of the table. Activation pulls it in through one
// callback, and typing pushes it back through the other as well as into the saved setting.
TEST_F(FenetrePiperSouris, Titre2SuitLeTitreDuTableau)
{
    QString principal = QStringLiteral("Campagne 2025");
    liaisons().titre_principal = [&] { return principal; };
    liaisons().titre_principal_modifie = [&](const QString& t) { principal = t; };
    fenetre->FormActivate();
    auto* e = fenetre->findChild<QLineEdit*>(QStringLiteral("Titre2_Edit3"));
    EXPECT_EQ(e->text(), QStringLiteral("Campagne 2025"));
    EXPECT_FALSE(projet().donnees_modifiees); // a mirror, not an edit
    e->setFocus();
    // Key_B without Shift types a lowercase b at the end of the text.
    QTest::keyClick(e, Qt::Key_B);
    EXPECT_EQ(principal, QStringLiteral("Campagne 2025b"));
    EXPECT_EQ(reglages_fenetres().piper.titre2, QStringLiteral("Campagne 2025b"));
    EXPECT_TRUE(projet().donnees_modifiees);
    // Both callbacks refer to the local variable principal, so they must not outlive this test.
    liaisons().titre_principal = nullptr;
    liaisons().titre_principal_modifie = nullptr;
}

TEST_F(FenetrePiperSouris, Button4ElargitPuisRendLePanneau)
{
    const int initiale = fenetre->Panel1->width();
    fenetre->Button4->click();
    EXPECT_EQ(fenetre->Panel1->width(), 500);
    fenetre->Button4->click();
    EXPECT_EQ(fenetre->Panel1->width(), initiale);
    // Widened again so that the redraw has something to put back.
    fenetre->Button4->click();
    fenetre->Button1->click(); // every redraw puts it back
    EXPECT_EQ(fenetre->Panel1->width(), initiale);
}

} // namespace

namespace {

// Moving a label ties it to its sample, not to its row number: after the sort and a redraw, the
// label dragged for s2 must be found on row 3.
TEST_F(FenetrePiperSouris, EtiquetteDeplaceeSuitSonEchantillonApresUnTri)
{
    grille().setCells(indice(QStringLiteral("Piper")), s2, QStringLiteral("C"));
    fenetre->Button1Click();
    fenetre->SpeedButton3->click();
    glisser(cation(s2), QPoint(850, 150));
    ASSERT_TRUE(
        trier(projet(), QLatin1Char('A'), indice(QStringLiteral("Nom")))); // Forage, Lac, Puits, Source
    const int puits = 3;
    ASSERT_EQ(grille().Cells(indice(QStringLiteral("Nom")), puits), QStringLiteral("Puits B"));
    fenetre->Button1Click();
    const TablePoints& c = reglages_fenetres().points_cations;
    // Exactly one row may carry the moved label; a copy left on the old row 2 would fail here too.
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(c[static_cast<size_t>(r)].deplacee != 0, r == puits) << r;
    EXPECT_EQ(c[static_cast<size_t>(puits)].etiquette_x, 850);
    EXPECT_EQ(c[static_cast<size_t>(puits)].etiquette_y, 150);
    // A row edited since keeps its own label.
    grille().setCells(indice(QStringLiteral("Nom")), puits, QStringLiteral("Puits B'"));
    fenetre->Button1Click();
    // The name no longer matches the one the label was moved under, yet the row did not move, so
    // the label stays.
    EXPECT_TRUE(c[static_cast<size_t>(puits)].deplacee);
}

} // namespace

namespace {

// Shrinking a window too small for the drawing could go on without end; the refusal to zoom below
// a minimum has to stop it.
TEST_F(FenetrePiperSouris, FenetreTresPetiteArreteDeRetrecirAuRefus)
{
    int refus = 0;
    definir_bip_refus([&] { ++refus; });
    // A maximised window might not take the size requested below.
    fenetre->setWindowState(Qt::WindowNoState);
    fenetre->show();
    // Showing the window can already resize the drawing, so the starting size is set again for the
    // count to be predictable.
    etat_programme().ecran.larg = etat_programme().ecran.haut = 1000;
    fenetre->resize(300, 100);
    // With whole pixels the steps are 833, 694, 578, 481, 400, 333, 277, 230, 191, 159 and 132,
    // the first below 150.
    EXPECT_EQ(etat_programme().ecran.larg, 132); // 1000 shrunk by 10/12 until 150 is passed
    EXPECT_EQ(etat_programme().ecran.haut, 132);
    EXPECT_GE(refus, 1);
    fenetre->hide();
    // The callback counts into a local variable, so it is removed before the test returns.
    definir_bip_refus(nullptr);
}

} // namespace
