/*
 * Wraps a QButtonGroup so that a set of radio buttons is read and set by index. Button ids are the
 * item indices, given once in the first constructor. User clicks come out as Click, while suivre
 * listens to the toggles themselves and so hears checks made by code as well.
 */
#include "ui/widgets/groupe_radio.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

RadioGroup::RadioGroup(const QString& nom, int nb_items, QWidget* parent)
    : QGroupBox(parent), boutons_(new QButtonGroup(this))
{
    setObjectName(nom);
    auto* d = new QVBoxLayout(this);
    d->setContentsMargins(4, 2, 4, 2);
    for (int i = 0; i < nb_items; ++i) {
        auto* b = new QRadioButton(this);
        b->setObjectName(nom + QLatin1Char('_') + QString::number(i));
        boutons_->addButton(b, i);
        d->addWidget(b);
    }
    // idClicked fires on a user's click, not on setChecked.
    connect(boutons_, &QButtonGroup::idClicked, this, [this] { emit Click(); });
}

RadioGroup::RadioGroup(const QString& nom, const QString& titre, const QStringList& items, int choix,
                       QWidget* parent)
    : RadioGroup(nom, static_cast<int>(items.size()), parent)
{
    setTitle(titre);
    layout()->setSpacing(0);
    setItems(items);
    setItemIndex(choix);
}

int RadioGroup::ItemIndex() const
{
    // Gives -1 while no button is checked.
    return boutons_->checkedId();
}

void RadioGroup::setItemIndex(int i)
{
    // An index without a button is ignored and the current choice stays.
    if (QAbstractButton* b = boutons_->button(i)) {
        // The block covers the group's signals, idClicked and idToggled, which feed Click and
        // suivre.
        const QSignalBlocker bloque(boutons_);
        b->setChecked(true);
    }
}

QStringList RadioGroup::Items() const
{
    QStringList l;
    for (QAbstractButton* b : boutons_->buttons())
        l.append(b->text());
    return l;
}

void RadioGroup::setItems(const QStringList& textes)
{
    const QList<QAbstractButton*> b = boutons_->buttons();
    for (int i = 0; i < b.size() && i < textes.size(); ++i)
        b[i]->setText(textes[i]);
}

void RadioGroup::quand_choisi(QObject* contexte, std::function<void()> action)
{
    connect(this, &RadioGroup::Click, contexte, [action = std::move(action)] { action(); });
}

void RadioGroup::suivre(int& choix, std::function<void()> apres)
{
    // choix is held by reference and must outlive this group. Going from item 0 to item 2 toggles
    // both buttons; the unchecked one is skipped, so apres runs once.
    connect(boutons_, &QButtonGroup::idToggled, this, [&choix, apres = std::move(apres)](int id, bool coche) {
        if (!coche) return;
        choix = id;
        if (apres) apres();
    });
}

void RadioGroup::suivre(std::function<void()> apres)
{
    connect(boutons_, &QButtonGroup::idToggled, this, [apres = std::move(apres)](int, bool coche) {
        if (coche && apres) apres();
    });
}
