// The main window's floating help: three fixed lines and a panel following
// the mouse, filled by the controls' mouse movements.

#include "app/form1.h"
#include "core/langue.h"
#include "core/projet.h"
#include "core/tableau.h"
#include "ui/commun/aide_flottante.h"
#include "ui/fenetres/splash.h"
#include "ui/widgets/vue_grille.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The margin applies on both sides of the text, which is why the labels are made 16 pixels
// narrower than the panel.
constexpr int marge_panneau = 8;

// Mouse moves over the hooked controls; the event goes on to the control.
class FiltreAide : public QObject {
public:
    // The form is the filter's parent and therefore frees it. The background widget is kept apart
    // because a move over it clears the help instead of looking one up.
    FiltreAide(TForm1* f, QWidget* fond) : QObject(f), f_(f), fond_(fond)
    {
        setObjectName(QStringLiteral("filtre_aide"));
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Returning false on every path lets the control handle the event normally.
        if (e->type() != QEvent::MouseMove) return false;
        if (o == fond_) {
            f_->fond_survole();
            return false;
        }
        const auto souris = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
        // The help table can depend on what Label13 currently shows, so its text is read at each
        // move; before that label exists the context is empty.
        const ContexteAide ctx{f_->Label13 ? f_->Label13->text() : QString()};
        // When the table has nothing for this control, the previous help stays until another
        // control or the background replaces it.
        if (const auto l = aide_du_composant(nom_composant(o), ctx))
            f_->afficher_aide_flottante(l->at(0), l->at(1), l->at(2), souris);
        return false;
    }

    // A grid's moves arrive on its viewport.
    static QString nom_composant(QObject* o)
    {
        if (o->objectName().isEmpty())
            if (auto* vue = qobject_cast<QAbstractScrollArea*>(o->parent()); vue && vue->viewport() == o)
                return vue->objectName();
        return o->objectName();
    }

private:
    TForm1* f_;
    QWidget* fond_;
};

QLabel* ligne_aide(const QString& nom, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(nom);
    return l;
}

// Mouse moves arrive in quick succession, mostly with the same help, so an unchanged text is not
// set again.
void poser_si_change(QLabel* l, const QString& t)
{
    if (l->text() != t) l->setText(t);
}

} // namespace

// The background, Panel4, StringGrid2 and both help switches must exist beforehand. The filter is
// created near the end but before installer_aide_flottante, which does nothing without it.
void TForm1::construire_aide_flottante()
{
    auto* zone = new QWidget(fond_);
    zone->setObjectName(QStringLiteral("zone_aide"));
    auto* lignes = new QVBoxLayout(zone);
    lignes->setContentsMargins(0, 0, 0, 0);
    lignes->setSpacing(0);
    Label15 = ligne_aide(QStringLiteral("Label15"), zone);
    Label16 = ligne_aide(QStringLiteral("Label16"), zone);
    Label17 = ligne_aide(QStringLiteral("Label17"), zone);
    for (QLabel* l : {Label15, Label16, Label17})
        lignes->addWidget(l);
    // Until some help shows, one line says what the place is for.
    Label15->setText(ww(2420));
    // Above the bottom panel.
    if (auto* d = qobject_cast<QVBoxLayout*>(fond_->layout())) d->insertWidget(d->indexOf(Panel4), zone);

    Panel54 = new QFrame(this);
    Panel54->setObjectName(QStringLiteral("Panel54"));
    Panel54->setFrameShape(QFrame::Panel);
    Panel54->setFrameShadow(QFrame::Raised);
    Panel54->setLineWidth(5);
    Panel54->setAutoFillBackground(true);
    QPalette p = Panel54->palette();
    p.setColor(QPalette::Window, QColor(0, 255, 255));
    Panel54->setPalette(p);
    Label39 = ligne_aide(QStringLiteral("Label39"), Panel54);
    Label40 = ligne_aide(QStringLiteral("Label40"), Panel54);
    Label41 = ligne_aide(QStringLiteral("Label41"), Panel54);
    // The lines are 16 pixels apart. The width of 10 given to the panel below is provisional, as
    // afficher_aide_flottante computes the real one from the texts; the height of 62 is kept.
    const int hauts[] = {8, 24, 40};
    int i = 0;
    for (QLabel* l : {Label39, Label40, Label41})
        l->move(marge_panneau, hauts[i++]);
    Panel54->resize(10, 62);
    Panel54->hide();

    // The menu entry and the check box copy each other's state. This cannot loop, because
    // triggered and clicked are not emitted by setChecked.
    connect(Aideflottante1, &QAction::triggered, this, &TForm1::Aideflottante1Click);
    connect(CheckBox_aide_flottante, &QCheckBox::clicked, this, &TForm1::CheckBox_aide_flottanteClick);
    connect(StringGrid2, &VueGrille::celluleSurvolee, this, &TForm1::StringGrid2MouseMove);

    filtre_aide = new FiltreAide(this, fond_);
    fond_->setMouseTracking(true);
    fond_->installEventFilter(filtre_aide);
    installer_aide_flottante();
}

// This can be called again after more controls have been built: names not found now are skipped,
// and a later call picks them up. Each table entry may list several control names separated by
// spaces.
void TForm1::installer_aide_flottante()
{
    if (!filtre_aide) return;
    for (const EntreeAide& e : table_aide()) {
        for (const QString& nom : QString::fromLatin1(e.composants).split(QLatin1Char(' '))) {
            auto* w = findChild<QWidget*>(nom);
            if (!w) continue;
            // A scroll area receives its mouse moves on the viewport, so both the tracking and the
            // filter go there.
            if (auto* vue = qobject_cast<QAbstractScrollArea*>(w)) w = vue->viewport();
            w->setMouseTracking(true);
            // Installing again only moves the filter to the front.
            w->installEventFilter(filtre_aide);
        }
    }
}

// For callers that have no mouse event at hand, the pointer's present position is used.
void TForm1::afficher_aide_flottante(const QString& t1, const QString& t2, const QString& t3)
{
    afficher_aide_flottante(t1, t2, t3, QCursor::pos());
}

void TForm1::afficher_aide_flottante(const QString& t1, const QString& t2, const QString& t3, QPoint souris)
{
    const LignesAide l{t1, t2, t3};
    poser_si_change(Label15, t1);
    poser_si_change(Label16, t2);
    poser_si_change(Label17, t3);
    // The three fixed lines are already updated at this point, so they keep working when the
    // moving panel is switched off.
    if (!CheckBox_aide_flottante->isChecked()) return;
    if (aide_vide(l)) {
        Panel54->hide();
        return;
    }
    Panel54->show();
    Panel54->raise();
    const QFontMetrics mesure(font());
    const int w =
        largeur_panneau_aide(l, marge_panneau, [&](const QString& t) { return mesure.horizontalAdvance(t); });
    if (w != Panel54->width()) Panel54->resize(w, Panel54->height());
    for (QLabel* e : {Label39, Label40, Label41})
        e->resize(w - 2 * marge_panneau, e->sizeHint().height());
    const QScreen* ecran = screen();
    // right() is the last pixel inside the screen, so 1 is added to get the edge: a screen from 0
    // to 1919 gives 1920. With no screen known, the limit leaves exactly the panel's width to the
    // right of the pointer.
    const int droite = ecran ? ecran->geometry().right() + 1 : souris.x() + w;
    // The position is worked out in screen coordinates, but the panel is a child of the window and
    // must be moved in the window's own.
    const QPoint coin = mapFromGlobal(position_panneau_aide(souris, w, droite));
    if (coin != Panel54->pos()) Panel54->move(coin);
    poser_si_change(Label39, t1);
    poser_si_change(Label40, t2);
    poser_si_change(Label41, t3);
}

void TForm1::Aideflottante1Click()
{
    // The action's own check mark is already flipped.
    CheckBox_aide_flottante->setChecked(Aideflottante1->isChecked());
}

void TForm1::CheckBox_aide_flottanteClick()
{
    Aideflottante1->setChecked(CheckBox_aide_flottante->isChecked());
}

// Both the grid's hover signal and the filter on Label18 lead here. A cell without help leaves the
// current text in place.
void TForm1::StringGrid2MouseMove(int col, int row)
{
    if (const auto l = aide_legende(projet_.tableau.legende, col, row))
        afficher_aide_flottante(l->at(0), l->at(1), l->at(2));
}

void TForm1::fond_survole()
{
    if (SplashForm) {
        TSplashForm* s = SplashForm;
        // The global pointer is cleared before the window is closed, so a further move arriving
        // meanwhile finds nothing left to close. deleteLater puts off the destruction until
        // control is back in the event loop.
        SplashForm = nullptr;
        s->hide();
        s->close();
        s->deleteLater();
    }
    // Three empty texts blank the fixed lines, including the initial message, and hide the panel
    // if floating help is on.
    afficher_aide_flottante({}, {}, {});
}

void TForm1::afficher_explication(const QStringList& lignes)
{
    // value() returns an empty string past the end, so a list with one line gives that line and
    // two blanks; entries after the third are not shown.
    afficher_aide_flottante(lignes.value(0), lignes.value(1), lignes.value(2));
}
