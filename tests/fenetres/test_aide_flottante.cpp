// The main window's help lines and floating panel, driven by mouse moves sent
// to its controls as the window system would.

#include "fixture_fenetres.h"

#include "app/form1.h"
#include "core/colonnes.h"
#include "core/langue.h"
#include "core/tableau.h"
#include "ui/widgets/vue_grille.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

// Works on Form1, the main window that FenetresNeuves sets up. The tests read two sets of three
// labels: the fixed lines Label15 to Label17, and Label39 to Label41 of the floating panel
// Panel54.
class AideFlottanteFenetre : public FenetresNeuves {
protected:
    void SetUp() override
    {
        FenetresNeuves::SetUp();
        f = Form1;
        ASSERT_TRUE(f);
        f->show();
        // Waits until the window is really on screen: isVisible() on the panel and the global
        // positions compared below mean little before that.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    }

    // Sends one button-less move, given in screen coordinates and converted to those of w.
    // sendEvent delivers it before returning, so the labels can be read on the very next line
    // without running an event loop.
    void survoler(QWidget* w, QPoint global)
    {
        QMouseEvent e(QEvent::MouseMove, w->mapFromGlobal(global), global, Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    void survoler(QWidget* w) { survoler(w, w->mapToGlobal(w->rect().center())); }
    QStringList lignes_fixes() const { return {f->Label15->text(), f->Label16->text(), f->Label17->text()}; }
    QStringList lignes_panneau() const
    {
        return {f->Label39->text(), f->Label40->text(), f->Label41->text()};
    }
    void aide(bool active)
    {
        // A click toggles, so it is sent just when the state differs. Calling aide() twice with
        // the same value therefore leaves the box as it is.
        if (f->CheckBox_aide_flottante->isChecked() != active) f->CheckBox_aide_flottante->click();
    }

    TForm1* f = nullptr;
};

TEST_F(AideFlottanteFenetre, ControleNommeRemplitLesLignesFixes)
{
    aide(false);
    struct Cas {
        QWidget* controle;
        QStringList attendu;
    };
    const Cas cas[] = {
        {f->Panel38, {ww(774), QString(), ww(774)}},
        {f->Panel70, {QString(), QString(), ww(1035)}},
        {f->Panel2, {ww(242), ww(243), QString()}},
        {f->Panel15, {ww(266) + QStringLiteral(" 25") + ww(268), ww(267), QString()}},
    };
    for (const Cas& c : cas) {
        ASSERT_TRUE(c.controle);
        survoler(c.controle);
        EXPECT_EQ(lignes_fixes(), c.attendu) << c.controle->objectName().toStdString();
    }
    // Help off: the floating panel is neither shown nor moved.
    EXPECT_FALSE(f->Panel54->isVisible());
}

TEST_F(AideFlottanteFenetre, LePanneauSuitLaSourisSeulementQuandActive)
{
    aide(true);
    EXPECT_TRUE(f->Aideflottante1->isChecked());
    // The point is taken in the window's coordinates, so the panel's expected place follows from
    // it: a pointer at (120, 300) puts the panel's top left corner at (120, 280), 20 pixels
    // higher.
    const QPoint souris = f->mapToGlobal(QPoint(120, 300));
    survoler(f->Panel38, souris);
    ASSERT_TRUE(f->Panel54->isVisible());
    EXPECT_EQ(lignes_panneau(), lignes_fixes());
    EXPECT_EQ(f->Panel54->mapToGlobal(QPoint(0, 0)), souris - QPoint(0, 20));
    // The panel has to grow with its text: the measured width of the message plus at least 16
    // pixels.
    EXPECT_GE(f->Panel54->width(), QFontMetrics(f->font()).horizontalAdvance(ww(774)) + 16);

    // Switched off from the menu: the panel stays where it was, the fixed lines follow.
    f->Aideflottante1->trigger();
    EXPECT_FALSE(f->CheckBox_aide_flottante->isChecked());
    const QPoint avant = f->Panel54->pos();
    survoler(f->Panel70, f->mapToGlobal(QPoint(300, 100)));
    EXPECT_EQ(f->Panel54->pos(), avant);
    EXPECT_TRUE(f->Panel54->isVisible());
    EXPECT_EQ(f->Label17->text(), ww(1035));
    // The floating line still holds message 774 while the fixed one has moved on to 1035, so
    // switching off freezes the panel's text as well as its place.
    EXPECT_EQ(f->Label41->text(), ww(774));

    // On again: only line 3 shows, the two above it empty.
    f->Aideflottante1->trigger();
    EXPECT_TRUE(f->CheckBox_aide_flottante->isChecked());
    survoler(f->Panel70, f->mapToGlobal(QPoint(300, 100)));
    EXPECT_EQ(lignes_panneau(), (QStringList{QString(), QString(), ww(1035)}));
    EXPECT_EQ(f->Panel54->mapToGlobal(QPoint(0, 0)), f->mapToGlobal(QPoint(300, 80)));

    // Three empty lines hide it.
    f->afficher_aide_flottante({}, {}, {});
    EXPECT_FALSE(f->Panel54->isVisible());
}

TEST_F(AideFlottanteFenetre, BordDroitDeLEcran)
{
    aide(true);
    const QRect ecran = f->screen()->geometry();
    // The pointer is 3 pixels short of the right edge, too close for the message to fit, so the
    // panel has to be pushed back to the left.
    f->afficher_aide_flottante(ww(774), {}, {}, QPoint(ecran.right() - 3, 400));
    ASSERT_TRUE(f->Panel54->isVisible());
    // QRect::right() is the last pixel inside the screen. On a screen 1920 wide starting at 0 it
    // is 1919, and the panel's outer edge at x = 1920 touches the border exactly.
    EXPECT_EQ(f->Panel54->mapToGlobal(QPoint(f->Panel54->width(), 0)).x(), ecran.right() + 1);
}

TEST_F(AideFlottanteFenetre, LegendeEtTableauPassentParLesMemesLignes)
{
    aide(false);
    Grille& legende = tableau().legende;
    legende.setCells(1, 4, QStringLiteral("karst"));
    legende.Row = 4;
    emit f->StringGrid2->celluleSurvolee(1, 2);
    EXPECT_EQ(f->Label15->text(), ww(240));
    EXPECT_EQ(f->Label17->text(),
              QStringLiteral("Groupe courant = ") + legende.Cells(0, 4) + QStringLiteral("     (karst)"));
    // Over the header row nothing changes.
    emit f->StringGrid2->celluleSurvolee(0, 0);
    EXPECT_EQ(f->Label15->text(), ww(240));

    // The table's explanation of a column goes to the same lines.
    f->StringGrid1MouseMove(indice(QStringLiteral("Piper")), 1);
    EXPECT_EQ(f->Label15->text(), ww(193));
    EXPECT_EQ(f->Label16->text(), ww(194));
    EXPECT_EQ(f->Label17->text(), ww(195));
}

} // namespace
