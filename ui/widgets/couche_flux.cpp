#include "ui/widgets/couche_flux.h"

#include <QWidget>

#include <algorithm>

CoucheFlux::CoucheFlux(QWidget* parent, int espace_h, int espace_v)
    : QLayout(parent), espace_h_(espace_h), espace_v_(espace_v)
{
    setContentsMargins(0, 0, 0, 0);
}

CoucheFlux::~CoucheFlux()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void CoucheFlux::addItem(QLayoutItem* item)
{
    items_.append(item);
}

int CoucheFlux::count() const
{
    return static_cast<int>(items_.size());
}

QLayoutItem* CoucheFlux::itemAt(int index) const
{
    return items_.value(index);
}

QLayoutItem* CoucheFlux::takeAt(int index)
{
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int CoucheFlux::heightForWidth(int largeur) const
{
    return disposer(QRect(0, 0, largeur, 0), false);
}

QSize CoucheFlux::minimumSize() const
{
    // The widest item alone on its row.
    QSize s;
    for (const QLayoutItem* item : items_)
        if (!item->isEmpty()) s = s.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize CoucheFlux::sizeHint() const
{
    // Everything on one row.
    int largeur = 0, hauteur = 0, n = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        largeur += item->sizeHint().width() + (n++ > 0 ? espace_h_ : 0);
        hauteur = std::max(hauteur, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {largeur + m.left() + m.right(), hauteur + m.top() + m.bottom()};
}

void CoucheFlux::setGeometry(const QRect& r)
{
    QLayout::setGeometry(r);
    disposer(r, true);
}

int CoucheFlux::disposer(const QRect& r, bool placer) const
{
    const QRect zone = r.marginsRemoved(contentsMargins());
    int x = zone.x(), y = zone.y(), hauteur_rangee = 0;
    // Items of the current row, placed once the row's height is known.
    QList<std::pair<QLayoutItem*, QRect>> rangee;
    auto fin_rangee = [&] {
        if (placer)
            for (auto& [item, g] : rangee) {
                // Shorter items sit in the middle of their row.
                g.moveTop(g.y() + (hauteur_rangee - g.height()) / 2);
                item->setGeometry(g);
            }
        rangee.clear();
    };
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        QSize s = item->sizeHint().expandedTo(item->minimumSize());
        s.setWidth(std::min(s.width(), zone.width()));
        if (item->hasHeightForWidth()) s.setHeight(item->heightForWidth(s.width()));
        if (!rangee.isEmpty() && x + s.width() > zone.right() + 1) {
            fin_rangee();
            x = zone.x();
            y += hauteur_rangee + espace_v_;
            hauteur_rangee = 0;
        }
        rangee.append({item, QRect(QPoint(x, y), s)});
        x += s.width() + espace_h_;
        hauteur_rangee = std::max(hauteur_rangee, s.height());
    }
    fin_rangee();
    return y + hauteur_rangee - r.y() + contentsMargins().bottom();
}

namespace {

// The widgets of a layout (and of its nested ones) become children of w;
// an explicitly hidden one stays hidden, a shown one is shown again.
void adopter(QWidget* w, QLayout* l)
{
    for (int i = 0; i < l->count(); ++i) {
        QLayoutItem* item = l->itemAt(i);
        if (QWidget* enfant = item->widget()) {
            const bool montre = enfant->isVisible();
            enfant->setParent(w);
            if (montre) enfant->show();
        } else if (QLayout* sous = item->layout()) {
            adopter(w, sous);
        }
    }
}

} // namespace

CoucheFlux* mettre_en_flux(QWidget* w, int espace_h, int espace_v)
{
    QList<QLayoutItem*> items;
    if (QLayout* ancienne = w->layout()) {
        while (QLayoutItem* item = ancienne->takeAt(0)) {
            // Spacers stretched the old row; a wrapping row has no use for them.
            if (item->spacerItem()) {
                delete item;
                continue;
            }
            if (QLayout* sous = item->layout()) {
                // A nested row becomes a widget of its own.
                auto* unite = new QWidget(w);
                sous->setParent(nullptr);
                adopter(unite, sous);
                unite->setLayout(sous);
                items.append(new QWidgetItem(unite));
                continue;
            }
            items.append(item);
        }
        delete ancienne;
    }
    auto* flux = new CoucheFlux(w, espace_h, espace_v);
    for (QLayoutItem* item : items)
        flux->addItem(item);
    return flux;
}
