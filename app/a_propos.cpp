/*
 * Builds the about dialog and turns two of its labels into links. The constructor fills in the
 * texts and puts the dialog itself as event filter on Label2 and Label4; eventFilter then restyles
 * them through lien_survole and opens the mail or download address on a press. The box ends
 * through reject, called by its button or by changeEvent when another window becomes active.
 */
#include "app/a_propos.h"

#include "app/demarrage.h"
#include "app/form1.h"
#include "core/langue.h"
#include "core/legende.h"
#include "platform/invite.h"
#include "ui/commun/applique_langue.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

QString page_telechargement()
{
    return QStringLiteral("https://vellarin.org/telechargement");
}

QString adresse_mainteneur()
{
    return QStringLiteral("contact@vellarin.org");
}

namespace {

const QColor couleur_lien(0, 0, 200);

QLabel* etiquette(const QString& nom, const QString& texte, QWidget* parent)
{
    auto* l = new QLabel(texte, parent);
    l->setObjectName(nom);
    return l;
}

} // namespace

TA_propos_Form6::TA_propos_Form6(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("A_propos_Form6"));
    // Apropos1Click makes the box on the stack, so closing it must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(449, 414);
    move(300, 50);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(100, 206, 164));
    setPalette(p);

    auto* d = new QVBoxLayout(this);
    Label3 = etiquette(QStringLiteral("Label3"), banniere_titre(), this);
    QFont f = Label3->font();
    f.setBold(true);
    Label3->setFont(f);
    Label1 = etiquette(QStringLiteral("Label1"), ww(2029) + QLatin1Char(' ') + Form1->options.rep_tmp, this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setPlainText(texte_aide(1468, 1469));
    Label4 =
        etiquette(QStringLiteral("Label4"), QStringLiteral("  ") + ww(1467) + QStringLiteral("  "), this);
    Label2 = etiquette(QStringLiteral("Label2"), adresse_mainteneur(), this);
    Button1 = new QPushButton(ww(1288), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    for (QLabel* l : {Label1, Label2, Label3, Label4}) {
        l->setAutoFillBackground(true);
        l->setPalette(p);
    }
    // Runs after the loop above, which replaces the whole palette: the other way round, the link
    // colour set by lien_survole would be lost.
    for (QLabel* l : {Label2, Label4}) {
        l->installEventFilter(this);
        lien_survole(l, false);
    }
    d->addWidget(Label3);
    d->addWidget(Label1);
    d->addWidget(Memo1, 1);
    d->addWidget(Label4);
    d->addWidget(Label2);
    d->addWidget(Button1, 0, Qt::AlignRight);
}

// Starts from the label's own font and palette and changes just the underline and text colour, so
// the green background stays.
void TA_propos_Form6::lien_survole(QLabel* l, bool survole)
{
    QFont f = l->font();
    f.setUnderline(survole);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, survole ? QColor(Qt::red) : couleur_lien);
    l->setPalette(p);
    l->setCursor(survole ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

bool TA_propos_Form6::eventFilter(QObject* o, QEvent* e)
{
    auto* l = qobject_cast<QLabel*>(o);
    if (!l) return QDialog::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::Enter:
        lien_survole(l, true);
        break;
    case QEvent::Leave:
        lien_survole(l, false);
        break;
    // A press is consumed by returning true, while entering and leaving still reach the base
    // class.
    case QEvent::MouseButtonPress:
        if (l == Label4) {
            invite().afficher(ww(1466));
            QDesktopServices::openUrl(QUrl(page_telechargement()));
        } else {
            QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + adresse_mainteneur()));
        }
        return true;
    default:
        break;
    }
    return QDialog::eventFilter(o, e);
}

void TA_propos_Form6::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // The box goes away as soon as another window takes the focus.
    const QWidget* active = QApplication::activeWindow();
    // With no active window, as when another application takes over, the box stays. A window whose
    // parent is the box does not close it either.
    if (e->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() && active &&
        active->parentWidget() != this)
        reject();
}
