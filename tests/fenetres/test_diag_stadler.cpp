/*
 * Checks a TForm11 window by what reaches its options() and by the calls that a recording canvas
 * notes, so most of the checks need no pixels. The fixture builds the window alone on a fresh
 * table and replaces the colour dialog and the return to the table by lambdas through liaisons().
 * An analysis enters the diagram through its Stiff column, and the tests fill that cell with
 * eau_stiff. The last test uses another fixture, where the program's own Form11 exists, and draws
 * through the registered export source instead of calling the window.
 */
#include "core/etat_programme.h"
#include "core/fixture_piper.h"
#include "core/langue.h"
#include "core/projet.h"
#include "fenetres/fixture_fenetres.h"
#include "platform/canvas_enregistreur.h"
#include "render/export_dessin.h"
#include "ui/commun/applique_langue.h"
#include "ui/commun/liaisons_fenetres.h"
#include "ui/diagrammes/diag_stadler.h"
#include "ui/diagrammes/diag_stiff.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Holds one window and the colour callback to give back. TearDown drops the callbacks before it
// destroys the window and leaves the table to the base class.
class FenetreStabler : public TableauPiper {
protected:
    void SetUp() override
    {
        TableauPiper::SetUp();
        liaisons() = LiaisonsFenetres{};
        // Saved after the reset, so it is the default callback and never one left by another test.
        choix_avant = liaisons().choisir_couleur;
        fenetre = std::make_unique<TForm11>(projet());
        // Comes after the constructor, so the drawings start from a known square size.
        etat_programme().ecran.larg = etat_programme().ecran.haut = 1000;
    }
    void TearDown() override
    {
        // The lambdas of the tests capture local variables that no longer exist at this point, so
        // they are removed before anything else can call them.
        liaisons().choisir_couleur = choix_avant;
        liaisons().retour_tableau = nullptr;
        fenetre.reset();
        TableauPiper::TearDown();
    }
    // Adds an analysis from its ions, then writes its number in the Stiff column, which is what
    // selects it for the diagram. Without that number the analysis stays in the table but is not
    // drawn.
    int eau_stiff(const char* numero, std::initializer_list<std::pair<const char16_t*, const char*>> ions)
    {
        const int r = ajouter_analyse(ions);
        grille().setCells(indice(QStringLiteral("Stiff")), r, QString::fromUtf8(numero));
        return r;
    }
    std::unique_ptr<TForm11> fenetre;
    std::function<bool(Couleur&, QWidget*)> choix_avant;
};

TEST_F(FenetreStabler, ControlesNommesAvecLeursValeursDeDepart)
{
    const std::pair<const char*, const char*> edits[] = {
        {"Edit1", "30"}, {"Edit2", "Alcalinité"}, {"Edit4", "100"}, {"Edit6", ""}, {"Edit7", "32"}};
    for (auto [nom, texte] : edits) {
        auto* e = fenetre->findChild<QLineEdit*>(QLatin1String(nom));
        ASSERT_TRUE(e) << nom;
        EXPECT_EQ(e->text(), QString::fromUtf8(texte)) << nom;
    }
    for (const char* nom : {"Titre_CheckBox1", "CheckBox2", "Titre2_CheckBox1", "CheckBox_exterieur"}) {
        auto* c = fenetre->findChild<QCheckBox*>(QLatin1String(nom));
        ASSERT_TRUE(c) << nom;
        EXPECT_TRUE(c->isChecked()) << nom;
    }
    for (const char* nom : {"Button1", "Button4", "BitBtn1", "Button7", "Button5", "Button6", "Button10",
                            "Panel2", "Quitter_Button7"})
        EXPECT_TRUE(fenetre->findChild<QPushButton*>(QLatin1String(nom))) << nom;
    EXPECT_EQ(fenetre->Button10->text(), QStringLiteral("ARIAL"));
    EXPECT_EQ(fenetre->RadioGroup2->ItemIndex(), 2);
    EXPECT_EQ(fenetre->RadioGroup3->ItemIndex(), 0);
    EXPECT_EQ(fenetre->format_a4_RadioGroup1->ItemIndex(), 1);
    // The name and the caption of each panel. A null caption means that only the panel's existence
    // is checked.
    const std::pair<const char*, const char*> panneaux[] = {
        {"coul_ca_Panel", "Ca"},   {"coul_mg_Panel", "Mg"},   {"coul_k_Panel", "K"},
        {"coul_na_Panel", "Na"},   {"coul_H_Panel", "H+"},    {"coul_alk_Panel", "Alcalinité"},
        {"coul_so4_Panel", "SO4"}, {"coul_no3_Panel", "NO3"}, {"coul_cl_Panel", "Cl"},
        {"coul_OH_Panel", "OH-"},  {"coul_4_Panel", nullptr}};
    for (auto [nom, legende] : panneaux) {
        auto* p = fenetre->findChild<QLabel*>(QLatin1String(nom));
        ASSERT_TRUE(p) << nom;
        if (legende) {
            EXPECT_EQ(p->text(), QString::fromUtf8(legende)) << nom;
        }
    }
    // The panels start with the drawing's default colours.
    EXPECT_EQ(fenetre->options().ion_oh, (PanneauIon{clNavy, clWhite}));
    EXPECT_EQ(fenetre->options().couleur_noms, clNavy);
    // Two different keys: the window goes by Stabler, while its export source is registered under
    // Stadler.
    EXPECT_EQ(fenetre->cle_fenetre, QStringLiteral("Stabler"));
    EXPECT_EQ(fenetre->cle_export, QStringLiteral("Stadler"));
    const SourceExport* s = source_export(QStringLiteral("Stadler"));
    ASSERT_TRUE(s);
    // Both functions must be set; the last test of this file calls them.
    EXPECT_TRUE(s->dessin && s->dernier_dessin);
}

TEST_F(FenetreStabler, ListeDAlcalinite)
{
    QStringList items;
    for (int i = 0; i < fenetre->ComboBox1->count(); ++i)
        items << fenetre->ComboBox1->itemText(i);
    // Four descriptive columns, then the measured and computed ones in table order.
    ASSERT_GT(items.size(), 8);
    EXPECT_EQ(items.mid(0, 5),
              QStringList({QStringLiteral("n"), QStringLiteral("TDS"), QStringLiteral("Libellé"),
                           QStringLiteral("Groupe"), QStringLiteral("T°C")}));
    // The column that holds the selection numbers is no candidate for the alkalinity.
    EXPECT_FALSE(items.contains(QStringLiteral("Stiff")));
    EXPECT_LT(items.indexOf(QStringLiteral("Ca")), items.indexOf(QStringLiteral("HCO3")));
    EXPECT_EQ(fenetre->ComboBox1->currentText(), QStringLiteral("HCO3"));

    // The choice reaches the drawing and stays over a rebuilt list.
    fenetre->ComboBox1->setCurrentText(QStringLiteral("CO3"));
    // Activation rebuilds the list. CO3 differs from the starting HCO3, so a rebuild that fell
    // back on the default would be seen.
    fenetre->FormActivate();
    EXPECT_EQ(fenetre->options().colonne_alcalinite, QStringLiteral("CO3"));
}

TEST_F(FenetreStabler, TexteAlcaliniteRenommeLePanneauEtLeSegment)
{
    // HCO3 is the alkalinity column at the start, so this value alone gives the segment whose
    // label is looked for.
    eau_stiff("1", {{u"HCO3", "1"}});
    fenetre->Edit2->clear();
    QTest::keyClicks(fenetre->Edit2, QStringLiteral("TAC"));
    // The panel follows the typing at once, before any drawing is made.
    EXPECT_EQ(fenetre->coul_alk_Panel->text(), QStringLiteral("TAC"));
    CanvasEnregistreur c;
    fenetre->traite_canvas(QLatin1Char('E'), c, 1000, 1000);
    EXPECT_TRUE(c.appel_du_texte(QStringLiteral("TAC")));
    EXPECT_FALSE(c.appel_du_texte(QStringLiteral("Alcalinité")));
}

TEST_F(FenetreStabler, CouleursDesPanneauxSansRedessin)
{
    int questions = 0;
    // Stands in for the colour dialog: it counts the calls and always accepts the same colour.
    liaisons().choisir_couleur = [&questions](Couleur& c, QWidget*) {
        ++questions;
        c = rgb(1, 2, 3);
        return true;
    };
    fenetre->coul_PanelMouseDown(fenetre->coul_ca_Panel, Qt::LeftButton);
    // The left button changes the first colour of the pair and leaves the second.
    EXPECT_EQ(fenetre->options().ion_ca, (PanneauIon{rgb(1, 2, 3), clBlack}));
    fenetre->coul_PanelMouseDown(fenetre->coul_so4_Panel, Qt::RightButton);
    // The right button changes the second colour and leaves the first.
    EXPECT_EQ(fenetre->options().ion_so4, (PanneauIon{rgb(0, 255, 255), rgb(1, 2, 3)}));
    // The names' panel takes its colour from either button.
    fenetre->coul_PanelMouseDown(fenetre->coul_4_Panel, Qt::RightButton);
    EXPECT_EQ(fenetre->options().couleur_noms, rgb(1, 2, 3));
    EXPECT_EQ(questions, 3);
    // Three colours were chosen and still no image exists: choosing one does not redraw.
    EXPECT_TRUE(fenetre->image().isNull());
    // Cancelled: nothing changes.
    liaisons().choisir_couleur = [](Couleur&, QWidget*) { return false; };
    fenetre->coul_PanelMouseDown(fenetre->coul_mg_Panel, Qt::LeftButton);
    EXPECT_EQ(fenetre->options().ion_mg, (PanneauIon{rgb(128, 128, 0), clBlack}));
}

TEST_F(FenetreStabler, LesControlesArriventAuDessin)
{
    eau_stiff("1", {{u"Ca", "1"}, {u"Nom", "Source A"}});
    fenetre->Titre_CheckBox1->setChecked(false);
    fenetre->Titre2_CheckBox1->setChecked(false);
    fenetre->CheckBox_exterieur->setChecked(false);
    // The height of the names, found again in the font recorded with the text.
    fenetre->Edit1->setText(QStringLiteral("40"));
    fenetre->format_a4_RadioGroup1->setItemIndex(0);
    CanvasEnregistreur c;
    fenetre->traite_canvas(QLatin1Char('E'), c, 1000, 1000);
    EXPECT_FALSE(c.appel_du_texte(QStringLiteral("Lieu")));
    EXPECT_FALSE(c.appel_du_texte(QStringLiteral("Stabler")));
    // The name is drawn with a space after it, and the search takes the exact text.
    const AppelCanvas* nom = c.appel_du_texte(QStringLiteral("Source A "));
    ASSERT_TRUE(nom);
    EXPECT_EQ(nom->etat.police.hauteur, 40);
    // Inside the bar, 5 below its top at (1000 - 100) div 2.
    const AppelCanvas* ca = c.appel_du_texte(QStringLiteral("Ca"));
    ASSERT_TRUE(ca);
    EXPECT_EQ(ca->points.value(0).y(), 455);
}

TEST_F(FenetreStabler, SelectionVideMontreLeMessage)
{
    // A value for Ca but no number in the Stiff column: the table is not empty, the selection is.
    ajouter_analyse({{u"Ca", "1"}});
    fenetre->stadler_graphe(QLatin1Char('E'));
    EXPECT_TRUE(script.vus.contains(ww(816))) << script.vus.join(u'|').toStdString();
    // The message does not stop the drawing: an image of the full size is still made.
    EXPECT_EQ(fenetre->image().size(), QSize(1000, 1000));
}

TEST_F(FenetreStabler, FormatCarreOuA4)
{
    // 891 is three times 297, so the A4 width of 891 * 210 / 297 is exactly 630, with no rounding.
    // Both formats start from these initial sizes and not from the 1000 of the fixture.
    etat_programme().ecran.larg_init = etat_programme().ecran.haut_init = 891;
    fenetre->format_a4_RadioGroup1->setItemIndex(0);
    fenetre->format_a4_RadioGroup1Click();
    EXPECT_EQ(etat_programme().ecran.larg, 891);
    EXPECT_EQ(etat_programme().ecran.haut, 891);
    fenetre->format_a4_RadioGroup1->setItemIndex(1);
    fenetre->format_a4_RadioGroup1Click();
    EXPECT_EQ(etat_programme().ecran.larg, 891 * 210 / 297);
    EXPECT_EQ(etat_programme().ecran.haut, 891);
}

TEST_F(FenetreStabler, EchapSeulementVersLeTableau)
{
    int retours = 0;
    liaisons().retour_tableau = [&retours](TFormDiagramme&) { ++retours; };
    QTest::keyClick(fenetre.get(), Qt::Key_Escape);
    EXPECT_EQ(retours, 1);
    // F4 and the page keys belong to the other windows.
    etat_programme().ecran.larg = etat_programme().ecran.haut = 1000;
    QTest::keyClick(fenetre.get(), Qt::Key_F4);
    QTest::keyClick(fenetre.get(), Qt::Key_PageDown);
    EXPECT_TRUE(fenetre->image().isNull());
    EXPECT_EQ(etat_programme().ecran.larg, 1000);
    // The button takes the same way back as Escape, hence the second return.
    fenetre->Panel2->click();
    EXPECT_EQ(retours, 2);
}

} // namespace

// Tests here work on the program's global window and not on one of their own.
class StablerDansLeProgramme : public FenetresNeuves {};

TEST_F(StablerDansLeProgramme, CouleursDeDepartEtExportParSaCle)
{
    ASSERT_TRUE(Form11);
    poser_couleurs_initiales();
    // Checked after poser_couleurs_initiales(), which sets the starting colours of the program's
    // windows.
    EXPECT_EQ(Form11->options().ion_ca.fond, rgb(242, 196, 98));
    const SourceExport* s = source_export(QStringLiteral("Stadler"));
    ASSERT_TRUE(s);
    CanvasEnregistreur c;
    // Drawn through the source found by its key, the way an export does it, on a canvas that is
    // not square so that a swapped width and height would show.
    s->dessin(c, 800, 400, CibleDessin::presse_papier);
    // The export drew the window's diagram, and its shape is the one exported next.
    EXPECT_EQ(s->dernier_dessin(), QSize(800, 400));
    EXPECT_TRUE(c.appel_du_texte(QStringLiteral("Stabler")));
}
