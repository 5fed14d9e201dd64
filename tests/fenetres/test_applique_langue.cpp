/*
 * Checks how the texts of a chosen language reach windows, controls and menus, which are looked up
 * by object name. The fixture fills the program-wide message list with numbered texts and builds
 * small windows carrying the expected names; each test then calls appliquer_textes() and reads the
 * captions back. Messages must be in place before that call, and a later change, such as another
 * spreadsheet choice, shows after calling it again. The derived fixture at the end replaces the
 * numbered messages by loading real language files through applique_langue().
 */
#include "chemins_test.h"
#include "core/langue.h"
#include "platform/dossiers.h"
#include "platform/invite.h"
#include "ui/commun/applique_langue.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Message n reads "m<n>", so that every text tells where it came from.
void messages_numerotes()
{
    // Entry 0 is a filler, so that index n in the list is message n.
    etat_programme().liste_messages = QStringList{QStringLiteral(" ")};
    for (int n = 1; n <= 1499; ++n)
        etat_programme().liste_messages << QStringLiteral("m%1").arg(n);
}

// The parent owns the new control. The object name is what both the code under test and
// composant() search by, so a misspelt name here would look like a missing control.
template <class T> T* ajouter(QWidget* parent, const char* nom)
{
    auto* w = new T(parent);
    w->setObjectName(QLatin1String(nom));
    return w;
}

// These windows have no parent, so the vector owns them. It stores unique_ptr, so growing it moves
// the pointers but not the widgets, and the raw pointer returned stays valid until the vector is
// cleared.
QWidget* fenetre(std::vector<std::unique_ptr<QWidget>>& fenetres, const char* nom)
{
    fenetres.push_back(std::make_unique<QWidget>());
    fenetres.back()->setObjectName(QLatin1String(nom));
    return fenetres.back().get();
}

// Small stand-ins for the windows, holding only a few of their controls.
class AppliqueLangue : public ::testing::Test {
protected:
    // Must stay declared before form1 to form11: members are initialised in declaration order, and
    // each of those initialisers pushes into this vector.
    std::vector<std::unique_ptr<QWidget>> fenetres;
    QWidget* form1 = fenetre(fenetres, "Form1");
    QWidget* form3 = fenetre(fenetres, "Form3");
    QWidget* form5 = fenetre(fenetres, "Form5");
    QWidget* form8 = fenetre(fenetres, "Form8");
    QWidget* form9ph = fenetre(fenetres, "Form9_pH");
    QWidget* form10 = fenetre(fenetres, "Form10");
    QWidget* form11 = fenetre(fenetres, "Form11");
    // Owned by its menu; kept here so that a test can change the spreadsheet choice.
    QAction* excel = nullptr;

    void SetUp() override
    {
        messages_numerotes();
        // Main window: panels, menus and the spreadsheet choice.
        ajouter<QPushButton>(form1, "Panel39");
        ajouter<QPushButton>(form1, "Panel11");
        ajouter<QPushButton>(form1, "Panel10");
        ajouter<QPushButton>(form1, "Panel46");
        ajouter<QPushButton>(form1, "Panel12");
        ajouter<QPushButton>(form1, "Panel24");
        // The two labels start at different heights, 200 and 20, so that bringing Label70 level
        // with Label69 is a visible change. Its x of 300 must survive.
        ajouter<QLabel>(form1, "Label69")->move(10, 200);
        ajouter<QLabel>(form1, "Label70")->move(300, 20);
        auto* barre = ajouter<QMenuBar>(form1, "MainMenu1");
        QMenu* fichier = barre->addMenu(QStringLiteral("Fichier"));
        fichier->setObjectName(QStringLiteral("Fichier1"));
        QAction* avec_n = fichier->addAction(QStringLiteral("avec n°"));
        avec_n->setObjectName(QStringLiteral("avecn1"));
        excel = fichier->addAction(QStringLiteral("Excel"));
        excel->setObjectName(QStringLiteral("Excel1"));
        excel->setCheckable(true);
        excel->setChecked(true);

        // Piper window: a button, a radio group box, a font button.
        ajouter<QPushButton>(form3, "Button1");
        auto* sigle = ajouter<QGroupBox>(form3, "RadioGroup2");
        // The order of creation matters: findChildren() returns the buttons in that order, and the
        // test expects messages 343 to 346 on them in turn.
        for (int i = 0; i < 4; ++i)
            new QRadioButton(QStringLiteral("?"), sigle);
        auto* police = ajouter<QPushButton>(form3, "Button8");
        QFont f = police->font();
        // The family is fixed because the caption of this button ends with it: "m732 : Arial".
        f.setFamily(QStringLiteral("Arial"));
        police->setFont(f);

        // Korjinski: the label choice as a combo box, too short for its last item.
        auto* choix = ajouter<QComboBox>(form8, "RadioGroup2");
        choix->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});

        // pH window: a numbered button group inside its box.
        auto* cadre = ajouter<QGroupBox>(form9ph, "cadre_acide_base");
        // A button group is not a widget and has no place in the box, so it gets the window as
        // parent; otherwise a search from the window would not find it.
        auto* groupe = new QButtonGroup(form9ph);
        groupe->setObjectName(QStringLiteral("RadioGroup_acide_ou_base"));
        // The numbers run against the order of creation, 1 before 0. Code that went by position
        // instead of by number would swap the two captions and fail the test.
        groupe->addButton(new QRadioButton(cadre), 1);
        groupe->addButton(new QRadioButton(cadre), 0);

        ajouter<QCheckBox>(form10, "Titre2_CheckBox1");
        ajouter<QLineEdit>(form11, "Edit2")->setText(QStringLiteral("Alcalinité"));
        ajouter<QLabel>(form11, "coul_alk_Panel");
        ajouter<QLabel>(form11, "coul_ca_Panel");
        ajouter<QLabel>(form5, "Panel_color_gras");
    }
    // The message list belongs to the whole program, so it is emptied to keep numbered texts out
    // of later tests.
    void TearDown() override { etat_programme().liste_messages.clear(); }

    // Searches at any depth below f and reports a missing control under its name.
    template <class T = QWidget> T* composant(QWidget* f, const char* nom)
    {
        auto* c = f->findChild<T*>(QLatin1String(nom));
        EXPECT_NE(c, nullptr) << nom;
        return c;
    }
    QString texte_bouton(QWidget* f, const char* nom) { return composant<QAbstractButton>(f, nom)->text(); }
};

TEST_F(AppliqueLangue, LegendesBullesEtElementsDesFenetresPresentes)
{
    appliquer_textes();

    EXPECT_EQ(form3->windowTitle(), QStringLiteral("m304"));
    EXPECT_EQ(texte_bouton(form3, "Button1"), QStringLiteral("m313"));
    EXPECT_EQ(composant(form3, "Button1")->toolTip(), QStringLiteral("m312"));
    auto* sigle = composant<QGroupBox>(form3, "RadioGroup2");
    EXPECT_EQ(sigle->title(), QStringLiteral("m329"));
    EXPECT_EQ(sigle->toolTip(), QStringLiteral("m328"));
    // Relies on the order of creation in SetUp: items[0] must read m343 and items[3] m346.
    const QList<QRadioButton*> items = sigle->findChildren<QRadioButton*>();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(items[i]->text(), QStringLiteral("m%1").arg(343 + i));
    EXPECT_EQ(texte_bouton(form3, "Button8"), QStringLiteral("m732 : Arial"));

    // Items of a combo box; an item past its end is left out.
    auto* choix = composant<QComboBox>(form8, "RadioGroup2");
    ASSERT_EQ(choix->count(), 3);
    EXPECT_EQ(choix->itemText(0), QStringLiteral("m343"));
    EXPECT_EQ(choix->itemText(2), QStringLiteral("m345"));
    EXPECT_EQ(form8->windowTitle(), QStringLiteral("m550"));

    // A numbered button group: item i is button number i.
    auto* groupe = form9ph->findChild<QButtonGroup*>(QStringLiteral("RadioGroup_acide_ou_base"));
    EXPECT_EQ(groupe->button(0)->text(), QStringLiteral("m628"));
    EXPECT_EQ(groupe->button(1)->text(), QStringLiteral("m629"));

    // Menus: a submenu's title and an action's text.
    EXPECT_EQ(form1->findChild<QMenu*>(QStringLiteral("Fichier1"))->title(), QStringLiteral("m66"));
    EXPECT_EQ(form1->findChild<QAction*>(QStringLiteral("avecn1"))->text(), QStringLiteral("m1005"));
}

TEST_F(AppliqueLangue, ReglagesIrreguliers)
{
    appliquer_textes();
    EXPECT_EQ(texte_bouton(form1, "Panel12"), QStringLiteral(" m19"));
    // This caption is a fixed text; no message number appears in it.
    EXPECT_EQ(texte_bouton(form1, "Panel24"), QStringLiteral("=> 1..30"));
    // Only the height is aligned: y goes from 20 to 200, x stays at 300.
    EXPECT_EQ(composant(form1, "Label70")->y(), composant(form1, "Label69")->y());
    EXPECT_EQ(composant(form1, "Label70")->x(), 300);
    EXPECT_EQ(texte_bouton(form10, "Titre2_CheckBox1"), QStringLiteral("m475 2"));
    // The alkalinity label: the default in the language, then what the user typed.
    auto* alcalinite = composant<QLineEdit>(form11, "Edit2");
    // The box started with the French word set in SetUp. That counts as a default, so the first
    // call translates it, and the coloured label coul_alk_Panel takes the same text.
    EXPECT_EQ(alcalinite->text(), QStringLiteral("m1205"));
    EXPECT_EQ(composant<QLabel>(form11, "coul_alk_Panel")->text(), QStringLiteral("m1205"));
    alcalinite->setText(QStringLiteral("TAC"));
    // The second call finds a text typed by the user and must keep it, while the label still
    // follows the box.
    appliquer_textes();
    EXPECT_EQ(alcalinite->text(), QStringLiteral("TAC"));
    EXPECT_EQ(composant<QLabel>(form11, "coul_alk_Panel")->text(), QStringLiteral("TAC"));
}

// Captions carry "&" marks for buttons; a plain label used to show them as they stand.
TEST(LegendeDEtiquette, EsperluettesSelonLeControle)
{
    struct Cas {
        const char16_t* legende;
        const char16_t* etiquette;
    };
    // In Qt a single "&" marks the next letter and "&&" stands for one visible "&". So "&&&Nom"
    // gives "&Nom": the first two make one sign, the third marks the N and disappears. A lone "&"
    // at the end marks nothing and is dropped.
    const Cas cas[] = {
        {u"Q&uitter", u"Quitter"}, {u"Sels && gaz", u"Sels & gaz"},  {u"&&&Nom", u"&Nom"},
        {u"fin &", u"fin "},       {u"sans marque", u"sans marque"}, {u"", u""},
    };
    QWidget fenetre;
    auto* label = new QLabel(&fenetre);
    auto* bouton = new QPushButton(&fenetre);
    auto* avec_copain = new QLabel(&fenetre);
    // A QLabel with a buddy treats "&" as a shortcut mark, as a button does, so its caption must
    // keep the marks unchanged.
    avec_copain->setBuddy(new QLineEdit(&fenetre));
    for (const Cas& c : cas) {
        const QString legende = QString::fromUtf16(c.legende);
        ASSERT_TRUE(poser_texte(label, legende));
        ASSERT_TRUE(poser_texte(bouton, legende));
        ASSERT_TRUE(poser_texte(avec_copain, legende));
        EXPECT_EQ(label->text(), QString::fromUtf16(c.etiquette)) << legende.toStdString();
        EXPECT_EQ(bouton->text(), legende); // the button's mnemonic
        EXPECT_EQ(avec_copain->text(), legende);
    }
}

// Only the three spreadsheet panels follow the spreadsheet choice.
TEST_F(AppliqueLangue, LeChoixDuTableurNeChangeQueTroisPanneaux)
{
    appliquer_textes();
    EXPECT_EQ(texte_bouton(form1, "Panel11"), QStringLiteral(" m17 "));
    EXPECT_EQ(texte_bouton(form1, "Panel10"), QStringLiteral("m23 "));
    EXPECT_EQ(texte_bouton(form1, "Panel46"), QStringLiteral("m750 Excel"));
    // Kept to prove that the other choice leaves this panel alone.
    const QString calculer = texte_bouton(form1, "Panel39");

    // Changing the action is not enough for this test: the captions are read after a second
    // appliquer_textes(), which looks at the choice again.
    excel->setChecked(false);
    appliquer_textes();
    EXPECT_EQ(texte_bouton(form1, "Panel11"), QStringLiteral(" m777 "));
    EXPECT_EQ(texte_bouton(form1, "Panel10"), QStringLiteral("m778 "));
    EXPECT_EQ(texte_bouton(form1, "Panel46"), QStringLiteral("m750 OpenOffice/LibreOffice"));
    EXPECT_EQ(texte_bouton(form1, "Panel39"), calculer);
}

TEST_F(AppliqueLangue, ListeVideMontreLesNumerosManquants)
{
    // With no messages left, each caption shows the number it asked for, so 304 for the Piper
    // window's title gives "ww(304)=?".
    etat_programme().liste_messages.clear();
    appliquer_textes();
    EXPECT_EQ(form3->windowTitle(), QStringLiteral("ww(304)=?"));
    EXPECT_EQ(texte_bouton(form1, "Panel39"), QStringLiteral("ww(22)=?"));
}

TEST_F(AppliqueLangue, FenetresEtControlesAbsentsIgnores)
{
    // Windows with none of their controls, and windows not created at all.
    fenetres.clear();
    // After the clear, form1 to form11 point to destroyed windows, so this test goes through the
    // vector. Form4 is created first and is therefore fenetres[0].
    fenetre(fenetres, "Form4");
    fenetre(fenetres, "Form1");
    appliquer_textes();
    EXPECT_EQ(fenetres[0]->windowTitle(), QStringLiteral("m389"));
}

// The user's colours survive a change of language; the defaults are set once at start.
TEST_F(AppliqueLangue, CouleursDesPanneauxPoseesUneSeuleFois)
{
    // Colours are set by a call of their own, separate from the texts, which is what allows a
    // change of language to leave them alone.
    poser_couleurs_initiales();
    QWidget* gras = composant(form5, "Panel_color_gras");
    EXPECT_EQ(gras->palette().color(QPalette::Window), QColor(0, 64, 128));
    EXPECT_EQ(composant(form11, "coul_ca_Panel")->palette().color(QPalette::Window), QColor(242, 196, 98));

    // Stands for the user's own choice, different from the initial (0, 64, 128), so that a reset
    // by appliquer_textes() would show.
    poser_couleur_panneau(gras, rgb(10, 20, 30));
    appliquer_textes();
    EXPECT_EQ(gras->palette().color(QPalette::Window), QColor(10, 20, 30));
}

// The whole chain with the shipped files: load, then apply.
class AppliqueLangueLivree : public AppliqueLangue {
protected:
    QTemporaryDir programme;
    InviteScriptee questions;
    // Built from questions, so it has to be declared after it; it is also destroyed first.
    InviteTemporaire guide{questions};

    void SetUp() override
    {
        // The base part comes first, since it creates the windows and the numbered messages.
        // Loading a language then replaces those messages.
        AppliqueLangue::SetUp();
        // The program folder is an empty temporary one, so the language files have to come from
        // the delivered data set on the next line. Both folders are program-wide settings, which
        // is why TearDown empties them.
        definir_rep_programme(programme.path());
        definir_rep_donnees_livrees(QString::fromUtf8(chemins_test::donnees_livrees));
    }
    void TearDown() override
    {
        definir_rep_programme({});
        definir_rep_donnees_livrees({});
        AppliqueLangue::TearDown();
    }
};

TEST_F(AppliqueLangueLivree, FrancaisPuisAnglais)
{
    applique_langue(QStringLiteral("Vellarin_lng.fr.txt"));
    EXPECT_EQ(texte_bouton(form1, "Panel39"), QStringLiteral("Calculer"));
    EXPECT_EQ(form3->windowTitle(), QStringLiteral("P i p e r"));

    // Applied to windows that already carry French texts: the second language has to replace them,
    // not just fill empty captions.
    applique_langue(QStringLiteral("Vellarin_lng.en.txt"));
    EXPECT_EQ(texte_bouton(form1, "Panel39"), QStringLiteral("Calculate"));
    EXPECT_EQ(texte_bouton(form1, "Panel12"), QStringLiteral(" Read a data file"));
    // No message or question may have been raised while either language was loaded.
    EXPECT_TRUE(questions.vus.isEmpty());
}

} // namespace
