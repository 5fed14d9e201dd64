/*
 * Drives a TForm4 window without ever showing it: the tests call its handlers directly or send it
 * key and mouse events, then read back pixels, fields, the style grid and the selection held by
 * the project. The fixture builds the window on the shared test project and forces a drawing size
 * of 1000 by 1000, so that coordinates in the tests can be written as constants. The screen size,
 * the callbacks, the settings and the project are program-wide, so the fixture resets or restores
 * them around each test. Messages and confirmations go through the script of the base fixture,
 * which records the texts and supplies the answers.
 */
#include "core/etat_programme.h"
#include "core/fixture_schoeller.h"
#include "core/fixture_tableau.h"
#include "core/langue.h"
#include "core/projet.h"
#include "core/reglages_fenetres.h"
#include "platform/canvas_enregistreur.h"
#include "platform/separateur.h"
#include "render/export_dessin.h"
#include "ui/commun/liaisons_fenetres.h"
#include "ui/diagrammes/diag_schoeller.h"
#include "ui/widgets/vue_grille.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drawings 1000 pixels square: thousandths are pixels. A water of 1 meq/L of
// every ion lies on the level y = 508 of every column.
class FenetreSchoeller : public TableauNeuf {
protected:
    void SetUp() override
    {
        TableauNeuf::SetUp();
        // Drops callbacks that an earlier test may have left: they can hold references to that
        // test's local variables.
        liaisons() = LiaisonsFenetres{};
        ions_schoeller();
        reglages_fenetres().reinitialiser();
        // The size is saved before the window is built, so TearDown gives back what was there
        // before this fixture touched anything.
        larg_avant = etat_programme().ecran.larg;
        haut_avant = etat_programme().ecran.haut;
        fenetre = std::make_unique<TForm4>(projet());
        // Set after the constructor, so that the drawings are 1000 square whatever the constructor
        // does to the size.
        etat_programme().ecran.larg = etat_programme().ecran.haut = 1000;
    }
    void TearDown() override
    {
        // The window goes first: it was built on projet(), whose selection is emptied below.
        fenetre.reset();
        etat_programme().ecran.larg = larg_avant;
        etat_programme().ecran.haut = haut_avant;
        // The slots belong to the shared project. Clearing the count alone would leave row numbers
        // and texts in them for the next test.
        for (EauSelection& e : projet().eaux_schoeller)
            e = {};
        projet().nb_eaux_schoeller = 0;
        projet().donnees_modifiees = false;
        constantes().table_ions = {};
        TableauNeuf::TearDown();
    }
    // Adds an analysis whose Schoeller cell holds numero, gives it its ions through eau_un_meq and
    // returns its row in the table. The balance of 0.5 is fixed here because the information panel
    // shows it after the name.
    int eau(const char* numero, const char* nom)
    {
        const int r = ajouter_analyse({{u"Nom", nom}, {u"Schoeller", numero}, {u"Balance", "0.5"}});
        eau_un_meq(r);
        return r;
    }
    // Finds a child by its object name. ASSERT_NE needs a void function, so a missing control is
    // recorded with EXPECT_NE and the null goes back to the caller, which is why the loops below
    // test the pointer before using it.
    template <class W> W* controle(const char* nom)
    {
        W* w = fenetre->findChild<W*>(QLatin1String(nom));
        EXPECT_NE(w, nullptr) << nom;
        return w;
    }
    // The style grid lives in the window settings and not in the window, so a cell written here is
    // the one that the window's view reads.
    Grille& styles() { return reglages_fenetres().schoeller.styles; }

    std::unique_ptr<TForm4> fenetre;
    int larg_avant = 0, haut_avant = 0;
};

// A control's object name with the text expected in it, in UTF-8.
struct CasTexte {
    const char* nom;
    const char* texte;
};

TEST_F(FenetreSchoeller, ControlesAvecLeursNomsEtValeursDeDepart)
{
    EXPECT_EQ(fenetre->objectName(), QStringLiteral("Form4"));
    EXPECT_EQ(fenetre->windowTitle(), QStringLiteral("Schöeller-Berkaloff"));
    // 0.001 as the system writes it, like the values read beside it.
    const QString millieme = QStringLiteral("0") + separateur_decimal() + QStringLiteral("001");
    EXPECT_EQ(controle<QLineEdit>("Edit2")->text(), millieme);
    EXPECT_EQ(controle<QLineEdit>("Edit3")->text(), millieme);
    const CasTexte edits[] = {{"Edit1", "300"}, {"Edit6", ""}, {"Edit7", "22"}, {"Edit8", "15"}};
    for (const CasTexte& c : edits)
        if (auto* e = controle<QLineEdit>(c.nom)) {
            EXPECT_EQ(e->text(), QString::fromUtf8(c.texte)) << c.nom;
        }
    const CasTexte boutons[] = {{"Button1", "Valider"},
                                {"Button5", "+"},
                                {"Button6", "-"},
                                {"Panel2", "Tableau"},
                                {"Button4", "Enregistrer l'image"},
                                {"BitBtn1", "Presse papier"},
                                {"Button7", "Imprimer"},
                                {"Quitter_Button7", "Quitter"},
                                {"Button10", "Fonte"}};
    for (const CasTexte& c : boutons)
        if (auto* b = controle<QPushButton>(c.nom)) {
            EXPECT_EQ(b->text(), QString::fromUtf8(c.texte)) << c.nom;
        }
    const std::pair<const char*, bool> cases[] = {{"Titre_CheckBox1", true},
                                                  {"CheckBox2", true},
                                                  {"Titre2_CheckBox1", true},
                                                  {"CheckBox_vide", false},
                                                  {"CheckBox1", false}};
    for (auto [nom, coche] : cases)
        if (auto* c = controle<QCheckBox>(nom)) {
            EXPECT_EQ(c->isChecked(), coche) << nom;
        }
    EXPECT_TRUE(controle<QRadioButton>("RadioGroup2_2")->isChecked());
    EXPECT_EQ(controle<QRadioButton>("RadioGroup2_2")->text(), QStringLiteral("nom"));
    EXPECT_TRUE(controle<QRadioButton>("RadioGroup3_0")->isChecked());
    // The window is never shown, so isVisible() would be false for any child. isVisibleTo() tells
    // whether the panel would appear if the window did.
    EXPECT_FALSE(fenetre->Panel3->isVisibleTo(fenetre.get()));
    EXPECT_EQ(fenetre->ListBox1->count(), 14);
    EXPECT_EQ(fenetre->police_options.nom, QStringLiteral("ARIAL"));
    EXPECT_EQ(fenetre->couleurs_schoeller[1], rgb(152, 60, 3));
    EXPECT_EQ(fenetre->couleurs_schoeller[15], clBlack);
    EXPECT_NE(source_export(QStringLiteral("Schoeller")), nullptr);
}

TEST_F(FenetreSchoeller, DessineEtLitLesExtremes)
{
    const int r = eau("1", "W1");
    fenetre->schoeller_graphe(QLatin1Char('E'));
    const QImage& image = fenetre->image();
    ASSERT_EQ(image.size(), QSize(1000, 1000));
    // Mid-way between the Ca and Mg points, the line in the slot's colour.
    EXPECT_EQ(QColor(image.pixel(180, 508)), en_qcolor(rgb(152, 60, 3)));
    // Edit4 and Edit5 receive the extremes of the drawn values. Every ion is at 1 meq/L, so both
    // read 1.
    EXPECT_EQ(fenetre->Edit4_edit->text(), QStringLiteral("1"));
    EXPECT_EQ(fenetre->Edit5_edit->text(), QStringLiteral("1"));
    // Positions are indexed by the analysis's row in the table and not by its Schoeller number.
    EXPECT_EQ(fenetre->positions_schoeller().y[static_cast<size_t>(r)][1], 508);
    // Drawing also writes the row number of the analysis into the style grid, on the line of its
    // slot.
    EXPECT_EQ(styles().Cells(1, 1), QString::number(r));
}

TEST_F(FenetreSchoeller, EchelleRefuseeRemetLesValeursDessinees)
{
    eau("1", "W1");
    // Zero has no place on a logarithmic scale. The refused value must be reported in a message
    // and replaced by 0.001, the bound of the last accepted scale, in both the field and
    // echelle_bas.
    fenetre->Edit2_edit->setText(QStringLiteral("0"));
    fenetre->schoeller_graphe(QLatin1Char('E'));
    EXPECT_EQ(fenetre->Edit2_edit->text(),
              QStringLiteral("0") + separateur_decimal() + QStringLiteral("001"));
    EXPECT_EQ(fenetre->echelle_bas, fenetre->Edit2_edit->text());
    ASSERT_FALSE(script.vus.isEmpty());
}

TEST_F(FenetreSchoeller, ExportLaisseLesPositionsDeLEcran)
{
    const int r = eau("1", "W1");
    fenetre->schoeller_graphe(QLatin1Char('E'));
    CanvasEnregistreur c;
    // A new top for the scale and a canvas half as large would both move the points, so the 508
    // checked below can only be the screen's position.
    fenetre->echelle_haut = QStringLiteral("3000");
    fenetre->traite_canvas(QLatin1Char('C'), c, 500, 500);
    // The size is put back before the check, so that nothing below depends on what the export left
    // there.
    etat_programme().ecran.larg = etat_programme().ecran.haut = 1000;
    EXPECT_EQ(fenetre->positions_schoeller().y[static_cast<size_t>(r)][1], 508);
}

TEST_F(FenetreSchoeller, ClicDansLaLegendeSurligneLaLigne)
{
    // Slot 4 and not 1, so that a window that mixed up the slot with the order of the analyses
    // would fail.
    const int r = eau("4", "Quatre");
    fenetre->schoeller_graphe(QLatin1Char('E'));
    // A point of the legend, read before the press. On a drawing of 1000 pixels the same
    // coordinates serve for the image and for the thousandths.
    const QRgb avant = fenetre->image_affichee().pixel(735, 330);
    // Thousandths 310 across the legend: slot 4's line.
    fenetre->FormMouseDown(Qt::LeftButton, QPoint(800, 310));
    EXPECT_EQ(fenetre->slot_surligne, 4);
    ASSERT_NE(fenetre->panneau_info, nullptr);
    EXPECT_TRUE(fenetre->panneau_info->isVisibleTo(fenetre->Image1));
    // The panel gives the row in the table, then the name and the balance: not the slot number.
    EXPECT_EQ(fenetre->panneau_info->text(), QString::number(r) + QStringLiteral(" : Quatre 0.5"));
    EXPECT_NE(fenetre->image_affichee().pixel(735, 330), avant);
    // The line itself, in XOR: a second press takes it off.
    EXPECT_NE(fenetre->image_affichee().pixel(180, 508), fenetre->image().pixel(180, 508));
    fenetre->FormMouseDown(Qt::LeftButton, QPoint(800, 310));
    EXPECT_EQ(fenetre->image_affichee().pixel(735, 330), avant);
}

TEST_F(FenetreSchoeller, SansAnalyseUnClicNeSurligneRien)
{
    fenetre->schoeller_graphe(QLatin1Char('E'));
    const QImage avant = fenetre->image_affichee();
    fenetre->FormMouseDown(Qt::LeftButton, QPoint(800, 230));
    EXPECT_EQ(fenetre->slot_surligne, 0);
    EXPECT_EQ(fenetre->image_affichee(), avant);
    // The panel may not exist yet when nothing has been highlighted, hence the null test before
    // asking whether it is visible.
    EXPECT_FALSE(fenetre->panneau_info && fenetre->panneau_info->isVisibleTo(fenetre->Image1));
}

TEST_F(FenetreSchoeller, ChoixDuStyleParLeClicDroit)
{
    fenetre->StringGrid1MouseDown(2, 3, Qt::RightButton);
    EXPECT_TRUE(fenetre->Panel3->isVisibleTo(fenetre.get()));
    // List items count from 0 and styles from 1: item 6 writes 7.
    fenetre->ListBox1Click(6);
    EXPECT_EQ(styles().Cells(2, 3), QStringLiteral("7"));
    // A second right press on the same cell closes the panel that the first one opened.
    fenetre->StringGrid1MouseDown(2, 3, Qt::RightButton);
    EXPECT_FALSE(fenetre->Panel3->isVisibleTo(fenetre.get()));
    // Another column hides it; a left press does nothing.
    fenetre->StringGrid1MouseDown(2, 3, Qt::RightButton);
    fenetre->StringGrid1MouseDown(3, 3, Qt::RightButton);
    EXPECT_FALSE(fenetre->Panel3->isVisibleTo(fenetre.get()));
    fenetre->StringGrid1MouseDown(2, 3, Qt::LeftButton);
    EXPECT_FALSE(fenetre->Panel3->isVisibleTo(fenetre.get()));
    // Outside the style column the list writes nothing.
    fenetre->StringGrid1_vue->placer_cellule(3, 4);
    // Item 1 would write 2, which differs from the 3 and the 4 expected below, so a stray write in
    // either column would show.
    fenetre->ListBox1Click(1);
    EXPECT_EQ(styles().Cells(3, 4), QStringLiteral("3"));
    EXPECT_EQ(styles().Cells(2, 4), QStringLiteral("4"));
}

// The style table's titles read whole, those of a project read later too.
TEST_F(FenetreSchoeller, TitresDesStylesEntiers)
{
    // Returns the titles that are cut, those whose column is narrower than their text in the
    // header's font. An empty list means that all of them fit.
    auto entieres = [this] {
        QStringList coupees;
        const QHeaderView* h = fenetre->StringGrid1_vue->horizontalHeader();
        for (int c = 1; c < styles().ColCount(); ++c) {
            const QString t = styles().Cells(c, 0);
            if (h->sectionSize(c) < h->fontMetrics().horizontalAdvance(t)) coupees << t;
        }
        return coupees;
    };
    EXPECT_TRUE(entieres().isEmpty()) << entieres().join(QLatin1Char('|')).toStdString();
    // Written straight into the grid, with no call to the window: the view has to widen the column
    // by itself.
    styles().setCells(3, 0, QStringLiteral("épaisseur du trait"));
    EXPECT_TRUE(entieres().isEmpty()) << entieres().join(QLatin1Char('|')).toStdString();
}

// A size typed as no integer: the drawing takes the default and the note
// names the field as the window does.
TEST_F(FenetreSchoeller, UnNombreIllisibleEstNommeCommeSonChamp)
{
    eau("1", "W1");
    const struct {
        const char* edit;
        const char* champ;
        int defaut;
    } cas[] = {{"Edit7", "Taille, Edit7", 22}, {"Edit8", "écart, Edit8", 15}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.edit);
        auto* e = controle<QLineEdit>(c.edit);
        ASSERT_NE(e, nullptr);
        const QString avant = e->text();
        e->selectAll();
        // Typed key by key over the selected text, as a user would do it, so the field sends its
        // editing signals.
        QTest::keyClicks(e, QStringLiteral("x"));
        // Emptied just before the press, so that the single message counted below comes from this
        // drawing.
        script.vus.clear();
        QTest::mouseClick(fenetre->Button1, Qt::LeftButton);
        const QString note =
            ww(1426).arg(QStringLiteral("x"), QString::fromUtf8(c.champ), QString::number(c.defaut));
        ASSERT_EQ(script.vus.size(), 1);
        EXPECT_TRUE(script.vus.first().contains(note)) << script.vus.first().toStdString();
        // The readable value returns before the next case, which then meets its own unreadable
        // field alone.
        e->selectAll();
        QTest::keyClicks(e, avant);
    }
}

TEST_F(FenetreSchoeller, F9RecopieVersLeBasApresConfirmation)
{
    styles().setCells(3, 1, QStringLiteral("5"));
    fenetre->StringGrid1_vue->placer_cellule(3, 1);
    // One answer for each press of F9: the first copy is refused and the second accepted.
    script.reponses_confirmer = {false, true};
    int touche = Qt::Key_F9;
    fenetre->StringGrid1KeyDown(touche);
    // Refused, so the row below keeps its starting style of 3.
    EXPECT_EQ(styles().Cells(3, 2), QStringLiteral("3"));
    // Set again so that the second call receives F9 whatever the first one did with the variable.
    touche = Qt::Key_F9;
    fenetre->StringGrid1KeyDown(touche);
    for (int r = 1; r <= 25; ++r)
        EXPECT_EQ(styles().Cells(3, r), QStringLiteral("5")) << r;
    ASSERT_EQ(script.vus.size(), 2);
    // The question starts with the value about to be copied.
    EXPECT_TRUE(script.vus.first().startsWith(QStringLiteral("5")));
}

TEST_F(FenetreSchoeller, ActivationRefaitLaSelection)
{
    eau("2", "A");
    const int b = eau("2.4", "B");
    eau("30", "C");
    fenetre->FormActivate();
    // 2 and 2.4 both fall in slot 2, and the later row takes it. 30 gets no slot, so three
    // analyses leave a count of 1. The text keeps 2.4 as it was typed.
    EXPECT_EQ(projet().eaux_schoeller[2].ligne, b);
    EXPECT_EQ(projet().eaux_schoeller[2].texte, QStringLiteral("2.4"));
    EXPECT_EQ(projet().nb_eaux_schoeller, 1);
}

TEST_F(FenetreSchoeller, TableauRemetLaTailleDeDepart)
{
    etat_programme().ecran.larg = etat_programme().ecran.haut = 700;
    TFormDiagramme* vu = nullptr;
    liaisons().retour_tableau = [&](TFormDiagramme& f) { vu = &f; };
    fenetre->Panel2Click();
    // Removed before vu goes out of scope, since the callback holds a reference to it.
    liaisons().retour_tableau = nullptr;
    EXPECT_EQ(vu, fenetre.get());
    EXPECT_EQ(etat_programme().ecran.larg, etat_programme().ecran.larg_init);
    EXPECT_EQ(etat_programme().ecran.haut, etat_programme().ecran.haut_init);
}

} // namespace
