#include "app/form1.h"
#include "app/liaisons_diagrammes.h"
#include "core/etat_programme.h"
#include "core/projet.h"
#include "fenetres/fixture_fenetres.h"
#include "platform/dossiers.h"
#include "platform/invite.h"
#include "ui/commun/applique_langue.h"
#include "ui/diagrammes/diag_piper.h"
#include "ui/diagrammes/diag_schoeller.h"
#include "ui/graphes/diag_xy.h"
#include "ui/widgets/vue_grille.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

bool est_controle(const QWidget* w)
{
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
        qobject_cast<const QComboBox*>(w))
        return true;
    const auto* l = qobject_cast<const QLabel*>(w);
    return l && !l->text().trimmed().isEmpty();
}

// The width a control's caption needs to be read whole; 0 when it has none.
int largeur_texte(const QWidget* w)
{
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return l->wordWrap() ? 0 : l->minimumSizeHint().width();
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return w->minimumSizeHint().width();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        QString t = b->text();
        t.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
        return t.isEmpty() ? 0 : b->fontMetrics().horizontalAdvance(t) + 4;
    }
    return 0;
}

QRect sur_ecran(const QWidget* w)
{
    return {w->mapToGlobal(QPoint(0, 0)), w->size()};
}

// The part of w that shows: cut by each parent and by the screen.
QRect partie_visible(const QWidget* w, const QRect& ecran)
{
    QRect vu = sur_ecran(w) & ecran;
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        vu &= sur_ecran(p);
    return vu;
}

QString decrire(const QWidget* w, const char* quoi)
{
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    const auto* e = qobject_cast<const QLabel*>(w);
    const QRect r = sur_ecran(w);
    return QStringLiteral("%1 \"%2\" %3 at %4,%5 %6x%7")
        .arg(w->objectName(), b   ? b->text()
                              : e ? e->text()
                                  : QString())
        .arg(QLatin1String(quoi))
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

// Every control of the window a user cannot see or read whole. A control in
// the column named colonne, which scrolls, counts when scrolling to it does
// not show it, or when sans_defiler asks for every control at once.
QStringList hors_de_portee(QWidget* fenetre, const QRect& ecran, const char* colonne, bool sans_defiler)
{
    QStringList l;
    for (QWidget* w : fenetre->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(fenetre) || !est_controle(w)) continue;
        if (w->width() < largeur_texte(w)) l << decrire(w, "cut");
        if (partie_visible(w, ecran) == sur_ecran(w)) continue;
        QScrollArea* defilement = nullptr;
        for (QWidget* p = w->parentWidget(); p && !defilement; p = p->parentWidget())
            if (p->objectName() == QLatin1String(colonne)) defilement = qobject_cast<QScrollArea*>(p);
        if (defilement && !sans_defiler) {
            // The whole control (for an edit, ensureWidgetVisible shows only its cursor).
            const QPoint c = w->mapTo(defilement->widget(), w->rect().center());
            defilement->ensureVisible(c.x(), c.y(), w->width() / 2 + 1, w->height() / 2 + 1);
            if (partie_visible(w, ecran) == sur_ecran(w)) continue;
        }
        l << decrire(w, "out of sight");
    }
    return l;
}

// Waits for the window to settle with everything in reach.
void verifier_portee(QWidget* fenetre, const QRect& ecran, const char* colonne, bool sans_defiler,
                     const char* quoi)
{
    QStringList hors;
    (void)QTest::qWaitFor(
        [&] {
            hors = hors_de_portee(fenetre, ecran, colonne, sans_defiler);
            return hors.isEmpty();
        },
        2000);
    EXPECT_TRUE(hors.isEmpty()) << quoi << ":\n" << hors.join(QLatin1Char('\n')).toStdString();
}

struct CasEcran {
    int largeur, hauteur;
    const char* langue;
};

// A window on a screen of that size, less a panel and the title bar, in that language.
class EcranLangue : public FenetresNeuves, public ::testing::WithParamInterface<CasEcran> {
protected:
    void SetUp() override
    {
        FenetresNeuves::SetUp();
        definir_rep_donnees_livrees(QString::fromUtf8(chemins_test::donnees_livrees));
        applique_langue(QString::fromLatin1(GetParam().langue));
        Form1->setWindowState(Qt::WindowNoState);
        Form1->setGeometry(zone());
        Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
        // Placed again once shown: the window system may have moved it for its frame.
        Form1->setGeometry(zone());
        ASSERT_TRUE(QTest::qWaitFor([] { return Form1->geometry() == zone(); }, 2000));
    }
    void TearDown() override
    {
        FenetresNeuves::TearDown();
        definir_rep_donnees_livrees(QString());
    }
    static QRect ecran() { return {0, 0, GetParam().largeur, GetParam().hauteur}; }
    static QRect zone() { return {0, 70, GetParam().largeur, GetParam().hauteur - 70}; }
    // Everything at once on a full HD screen; on a smaller one the column of
    // options may scroll, but each of its controls can be brought into view.
    static bool sans_defiler() { return GetParam().largeur >= 1920; }
};

using EcranPrincipal = EcranLangue;

TEST_P(EcranPrincipal, ChaqueControleSurLEcranAvecChaqueOption)
{
    auto verifier = [&](const char* quoi) {
        verifier_portee(Form1, ecran(), "defilement_calcul", sans_defiler(), quoi);
        EXPECT_EQ(Form1->size(), zone().size()) << quoi;
        // The correction factors' row, when shown, is whole above any scroll bar.
        VueGrille* facteurs = Form1->StringGrid3;
        if (facteurs->isVisible()) {
            const QRect rang = facteurs->visualRect(facteurs->model()->index(0, 0));
            EXPECT_TRUE(facteurs->viewport()->rect().contains(rang)) << quoi;
        }
    };
    verifier("at start");
    for (QCheckBox* option : {Form1->CheckBox_correction_BCa, Form1->CheckBox_correction_ions,
                              Form1->CheckBox_HCO3, Form1->CheckBox_Alu}) {
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
        ASSERT_TRUE(option->isChecked());
        verifier(option->objectName().toUtf8().constData());
    }
    // The conductivity copy panel, with the last correction still shown.
    QTest::mouseClick(Form1->Panel70, Qt::LeftButton);
    ASSERT_TRUE(Form1->Panel_copie_cond->isVisible());
    verifier("Panel_copie_cond");
    Form1->hide();
}

// The Piper window over the example project, opened on its ternary tools
// from the main window, which it takes the place of.
// A diagram window over the example project, launched from the main window
// and placed on the screen's zone.
class EcranExemple : public EcranLangue {
protected:
    void SetUp() override
    {
        EcranLangue::SetUp();
        script.reponses_fichiers.push_back(fichier_exemple());
        Form1->Ouvrirunfichierdedonnescomplet1->trigger();
        ASSERT_EQ(projet().nb_analyse, 20);
    }
    void TearDown() override
    {
        QFile::remove(fichier_sauvegarde_auto());
        EcranLangue::TearDown();
    }
    // The window on the zone; the offscreen window system may have shifted it for its frame.
    static void caler(QWidget* f)
    {
        f->setGeometry(zone());
        ASSERT_TRUE(QTest::qWaitFor([f] { return f->geometry() == zone(); }, 2000));
    }

    InviteScriptee script;
    InviteTemporaire garde{script};
};

using EcranPiper = EcranExemple;

TEST_P(EcranPiper, ChaqueControleDesTernairesSurLEcran)
{
    QTest::mouseClick(Form1->Roches_Panel59, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form3));
    ASSERT_EQ(Form3->disposition, 3);
    ASSERT_TRUE(Form3->roche_Panel3->isVisible());
    // In the main window's place.
    EXPECT_EQ(Form3->size(), zone().size());
    caler(Form3);
    verifier_portee(Form3, ecran(), "defilement_panneau", sans_defiler(), "ternary tools");
    // The editing panel, opened by "modifier", comes on top.
    QTest::mouseClick(Form3->SpeedButton9, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return Form3->Panel3_panneau->isVisible(); }, 2000));
    verifier_portee(Form3, ecran(), "defilement_panneau", sans_defiler(), "editing panel");
    // The Piper diagram itself, with its own options.
    auto* global = Form3->Choix_groupe->findChildren<QRadioButton*>().value(0);
    ASSERT_NE(global, nullptr);
    QTest::mouseClick(global, Qt::LeftButton, {}, QPoint(8, global->height() / 2));
    ASSERT_TRUE(QTest::qWaitFor([] { return Form3->roche_Panel3->isHidden(); }, 2000));
    verifier_portee(Form3, ecran(), "defilement_panneau", sans_defiler(), "Piper");
    Form3->Panel2Click();
}

// The XY window over the example project with every panel of its column
// open and the variable list shown: the column may scroll, the closing
// commands stay in sight.
using EcranXY = EcranExemple;

TEST_P(EcranXY, PanneauxOuvertsEtCommandesEnVue)
{
    QTest::mouseClick(Form1->Panel17, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));
    caler(Form2);
    for (QPushButton* ouvrant : {Form2->Panel10, Form2->Panel11, Form2->Panel16})
        QTest::mouseClick(ouvrant, Qt::LeftButton);
    ASSERT_TRUE(Form2->Panel_regression_panneau->isVisible());
    QTest::mouseClick(Form2->ComboBox1_choix->lineEdit(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return Form2->ListBox1->isVisible(); }, 2000));
    verifier_portee(Form2, ecran(), "defilement_panneau", false, "panels open");
    auto* colonne = Form2->findChild<QScrollArea*>(QStringLiteral("defilement_panneau"));
    ASSERT_NE(colonne, nullptr);
    // Scrolled to either end, "Tableau" and "Quitter" show whole.
    for (int bout : {colonne->verticalScrollBar()->minimum(), colonne->verticalScrollBar()->maximum()}) {
        colonne->verticalScrollBar()->setValue(bout);
        for (QWidget* commande :
             {static_cast<QWidget*>(Form2->Panel2), static_cast<QWidget*>(Form2->Quitter_Button7)})
            EXPECT_EQ(partie_visible(commande, ecran()), sur_ecran(commande))
                << decrire(commande, "hidden").toStdString() << " scrolled to " << bout;
    }
    Form2->Panel2Click();
}

const CasEcran ecrans[] = {{1920, 1080, "Vellarin_lng.fr.txt"}, {1920, 1080, "Vellarin_lng.en.txt"},
                           {1920, 1080, "Vellarin_lng.de.txt"}, {1920, 1080, "Vellarin_lng.es.txt"},
                           {1366, 768, "Vellarin_lng.fr.txt"},  {1366, 768, "Vellarin_lng.en.txt"},
                           {1366, 768, "Vellarin_lng.de.txt"},  {1366, 768, "Vellarin_lng.es.txt"},
                           {1280, 720, "Vellarin_lng.fr.txt"},  {1280, 720, "Vellarin_lng.en.txt"},
                           {1280, 720, "Vellarin_lng.de.txt"},  {1280, 720, "Vellarin_lng.es.txt"}};

std::string nom_ecran(const ::testing::TestParamInfo<CasEcran>& i)
{
    return std::to_string(i.param.largeur) + "x" + std::to_string(i.param.hauteur) + "_" +
           std::string(i.param.langue).substr(13, 2);
}

INSTANTIATE_TEST_SUITE_P(Ecrans, EcranPrincipal, ::testing::ValuesIn(ecrans), nom_ecran);
INSTANTIATE_TEST_SUITE_P(Ecrans, EcranPiper, ::testing::ValuesIn(ecrans), nom_ecran);
INSTANTIATE_TEST_SUITE_P(Ecrans, EcranXY, ::testing::ValuesIn(ecrans), nom_ecran);

// The diagram windows launched from the main window on the example project.
class FenetresLancees : public FenetresNeuves {
protected:
    void SetUp() override
    {
        FenetresNeuves::SetUp();
        garde_ = std::make_unique<InviteTemporaire>(script);
        larg_avant_ = etat_programme().ecran.larg;
        haut_avant_ = etat_programme().ecran.haut;
        Form1->setWindowState(Qt::WindowNoState);
        Form1->setGeometry(20, 30, 760, 765);
        Form1->show();
        script.reponses_fichiers.push_back(fichier_exemple());
        Form1->Ouvrirunfichierdedonnescomplet1->trigger();
        ASSERT_EQ(projet().nb_analyse, 20);
        QFile::remove(fichier_sauvegarde_auto());
    }
    void TearDown() override
    {
        quitter_tableau_a_cote();
        etat_programme().ecran.larg = larg_avant_;
        etat_programme().ecran.haut = haut_avant_;
        garde_.reset();
        FenetresNeuves::TearDown();
    }

    InviteScriptee script;

private:
    std::unique_ptr<InviteTemporaire> garde_;
    int larg_avant_ = 0, haut_avant_ = 0;
};

// Resized as the user does it, through the window system.
void redimensionner(QWidget* f, QSize taille)
{
    f->windowHandle()->resize(taille);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f->size() == taille; }, 2000));
}

TEST_F(FenetresLancees, LeDessinSuitLaFenetreReduiteEtAgrandie)
{
    const std::pair<QPushButton*, TFormDiagramme*> cas[] = {{Form1->Panel17, Form2},
                                                            {Form1->Panel_piper, Form3}};
    for (const auto& [lanceur, fenetre] : cas) {
        TFormDiagramme* f = fenetre; // clang before 16 cannot capture a structured binding in a lambda
        SCOPED_TRACE(f->objectName().toStdString());
        QTest::mouseClick(lanceur, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
        const QSize dessin = f->image().size();
        ASSERT_GT(dessin.height(), 300);
        // A window that holds its whole drawing, whatever size an earlier test left it.
        const QSize pleine = dessin + QSize(80, 80);
        redimensionner(f, pleine);
        ASSERT_EQ(f->image().size(), dessin);
        redimensionner(f, QSize(300, 200));
        EXPECT_TRUE(QTest::qWaitFor([&] { return f->image().height() <= 160; }, 2000)) << f->image().height();
        redimensionner(f, pleine);
        EXPECT_TRUE(QTest::qWaitFor([&] { return f->image().size() == dessin; }, 2000))
            << f->image().width() << "x" << f->image().height();
        // The drawing shown is the new one.
        ASSERT_NE(f->Image1, nullptr);
        EXPECT_EQ(f->Image1->size(), dessin);
        f->Panel2Click();
    }
}

TEST_F(FenetresLancees, QuitterTableauEtDiagrammeRendLesTailles)
{
    const QRect principale = Form1->geometry();
    auto* cote = Form3 ? Form3->findChild<QPushButton*>(QStringLiteral("Button7")) : nullptr;
    ASSERT_NE(cote, nullptr);
    // Back by "Tableau", then from the narrow table straight to another diagram.
    for (const char* sortie : {"Tableau", "Schoeller"}) {
        SCOPED_TRACE(sortie);
        QTest::mouseClick(Form1->Panel_piper, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form3));
        const QRect piper = Form3->geometry();
        QTest::mouseClick(cote, Qt::LeftButton);
        ASSERT_LT(Form1->width(), principale.width() / 2);
        ASSERT_TRUE(Form1->isEnabled());
        if (QByteArray(sortie) == "Tableau") {
            Form3->RetourBouttonClick();
            EXPECT_EQ(Form1->geometry(), principale);
            Form3->show();
            EXPECT_EQ(Form3->geometry().size(), piper.size());
            Form3->hide();
        }
        QTest::mouseClick(Form1->Panel15, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form4));
        EXPECT_EQ(Form1->geometry(), principale);
        EXPECT_EQ(Form4->geometry(), principale);
        Form4->Panel2Click();
        Form3->hide();
    }
}

// Panels that keep their layout: the Piper group table after "Valider", the
// XY column when the variable list opens.
TEST_F(FenetresLancees, PanneauxGardentLeurDisposition)
{
    QTest::mouseClick(Form1->Panel_piper, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form3));
    auto* groupes = Form3->findChild<QWidget*>(QStringLiteral("StringGrid2"));
    auto* valider = Form3->findChild<QPushButton*>(QStringLiteral("Button1"));
    ASSERT_TRUE(groupes && valider);
    const int largeur = groupes->width();
    ASSERT_GT(largeur, 200);
    QTest::mouseClick(valider, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(groupes->width(), largeur);
    Form3->Panel2Click();

    QTest::mouseClick(Form1->Panel17, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));
    auto* colonne = Form2->findChild<QScrollArea*>(QStringLiteral("defilement_panneau"));
    ASSERT_NE(colonne, nullptr);
    const bool barre_avant = colonne->verticalScrollBar()->isVisible();
    const QRect bas_avant = Form2->Quitter_Button7->geometry();
    QTest::mouseClick(Form2->ComboBox1_choix->lineEdit(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form2->ListBox1->isVisible(); }, 2000));
    QApplication::processEvents();
    EXPECT_EQ(colonne->verticalScrollBar()->isVisible(), barre_avant);
    EXPECT_EQ(Form2->Quitter_Button7->geometry(), bas_avant);
    // The list lies under the variables, inside the column.
    EXPECT_GE(Form2->ListBox1->y(), Form2->ComboBox2_choix->mapTo(colonne->widget(), QPoint(0, 0)).y());
    EXPECT_LE(Form2->ListBox1->geometry().right(), colonne->widget()->width());
    Form2->Panel2Click();
}

} // namespace
