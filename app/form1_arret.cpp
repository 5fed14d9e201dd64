// The stop request: while a long operation (a read, the chemistry run) shows
// its progress panel, Escape or the "ESC" panel asks to stop it.

#include "app/form1.h"
#include "core/langue.h"
#include "core/tableau.h"
#include "platform/invite.h"
#include "ui/widgets/vue_grille.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// Installed on the application while an operation runs. The events pending
// then are handled (repaints, timers), but the user's input reaches only the
// stop request and the table's scrolling: a click on another command would
// start a second operation in the middle of the first one. A dialog opened
// meanwhile (the stop question) gets its input as usual.
class GardeOperation : public QObject {
public:
    GardeOperation(TForm1* f) : QObject(f), f_(f), modale_(QApplication::activeModalWidget()) {}

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!est_saisie(e->type())) return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w) return false;
        QWidget* modale = QApplication::activeModalWidget();
        if (modale && modale != modale_ && (w == modale || modale->isAncestorOf(w))) return false;
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
            f_->f_stop_svp();
            return true;
        }
        // The table scrolls meanwhile: the wheel moves the view (not the
        // current row, which would start the row's commands), the scroll bars
        // take their clicks.
        const bool sur_grille = f_->StringGrid1 && (w == f_->StringGrid1 || f_->StringGrid1->isAncestorOf(w));
        if (sur_grille && e->type() == QEvent::Wheel) {
            defiler(*static_cast<QWheelEvent*>(e));
            return true;
        }
        if (sur_grille && qobject_cast<QScrollBar*>(w) && e->type() != QEvent::Wheel) return false;
        const bool sur_esc = f_->Panel_esc && (w == f_->Panel_esc || f_->Panel_esc->isAncestorOf(w));
        return !sur_esc;
    }

private:
    void defiler(const QWheelEvent& e)
    {
        const QPoint crans = e.angleDelta() + reste_;
        reste_ = QPoint(crans.x() % 120, crans.y() % 120);
        const int lignes = QApplication::wheelScrollLines();
        for (auto [barre, n] : {std::pair{f_->StringGrid1->verticalScrollBar(), crans.y() / 120},
                                std::pair{f_->StringGrid1->horizontalScrollBar(), crans.x() / 120}})
            if (n) barre->setValue(barre->value() - n * lignes * barre->singleStep());
    }

    static bool est_saisie(QEvent::Type t)
    {
        switch (t) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return true;
        default:
            return false;
        }
    }

    TForm1* f_;
    QPointer<QWidget> modale_;
    QPoint reste_;
};

} // namespace

void TForm1::debut_operation_longue()
{
    if (operations_en_cours_++ > 0) return;
    // The panel is built with the rest of the window; an operation started
    // earlier (tests building the window piecemeal) simply shows nothing.
    if (!Panel1) return;
    Label_progres->clear();
    Panel1->adjustSize();
    const int bas = StringGrid1->mapTo(this, QPoint(0, StringGrid1->height())).y();
    Panel1->move((width() - Panel1->width()) / 2, std::max(0, bas - 3 * Panel1->height()));
    Panel1->show();
    Panel1->raise();
    garde_operation_ = new GardeOperation(this);
    qApp->installEventFilter(garde_operation_);
    // From now on the loops let the pending events through now and then; a
    // short operation ends before any, as it would without a stop request.
    auto debut = std::make_shared<QElapsedTimer>();
    auto dernier = std::make_shared<qint64>(-1000);
    debut->start();
    etat_programme().fonction_ecouter_arret = [debut, dernier, delai = delai_ecoute_arret_ms] {
        const qint64 t = debut->elapsed();
        if (t < delai || t - *dernier < 40) return;
        *dernier = t;
        QCoreApplication::processEvents();
    };
}

void TForm1::fin_operation_longue()
{
    if (operations_en_cours_ == 0 || --operations_en_cours_ > 0) return;
    etat_programme().fonction_ecouter_arret = nullptr;
    delete garde_operation_;
    garde_operation_ = nullptr;
    if (Panel1) Panel1->hide();
}

void TForm1::f_stop_svp()
{
    if (!operation_en_cours() || !Panel1 || Panel1->isHidden()) return;
    if (!invite().confirmer(ww(1026) + QLatin1Char('\n'))) return;
    etat_programme().arret_demande = true;
    memo3_sur_grille(false);
    Panel1->hide();
    // The hourglass of the operation gives way; the operation's own end
    // takes the override away.
    if (QApplication::overrideCursor()) QApplication::changeOverrideCursor(Qt::ArrowCursor);
}
