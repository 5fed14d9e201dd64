// The main window's final arrangement, once every part has put its controls
// in: rows of controls wrap instead of running off the screen, the side
// columns take the window's height, and the table gives up its room first.

#include "app/form1.h"
#include "ui/widgets/couche_flux.h"
#include "ui/widgets/vue_grille.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>

namespace {

// A column of controls that scrolls down only when the window is too short
// for it, and is always wide enough for its widest control.
class ColonneDefilante : public QScrollArea {
public:
    ColonneDefilante(QWidget* contenu, QWidget* parent) : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("defilement_calcul"));
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFocusPolicy(Qt::NoFocus);
        // The window's gradient shows through.
        viewport()->setAutoFillBackground(false);
        contenu->setAutoFillBackground(false);
        setWidget(contenu);
        contenu->installEventFilter(this);
    }

    QSize minimumSizeHint() const override
    {
        return {largeur(), std::min(120, widget()->minimumSizeHint().height())};
    }
    QSize sizeHint() const override { return {largeur(), widget()->sizeHint().height()}; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // A control shown or a text changed: the column may need another width.
        if (o == widget() && e->type() == QEvent::LayoutRequest) updateGeometry();
        return QScrollArea::eventFilter(o, e);
    }

private:
    int largeur() const
    {
        return widget()->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width() +
               2 * frameWidth();
    }
};

// Another parent for w: an explicitly hidden control stays hidden, a shown one shown.
void deplacer(QWidget* w, QWidget* parent)
{
    const bool montre = w->isVisible();
    w->setParent(parent);
    if (montre) w->show();
}

// The widgets of a layout in its order (nested layouts included), the layout emptied.
QList<QWidget*> vider(QLayout* l)
{
    QList<QWidget*> widgets;
    while (QLayoutItem* item = l->takeAt(0)) {
        if (QWidget* w = item->widget()) widgets.append(w);
        if (QLayout* sous = item->layout()) widgets.append(vider(sous));
        if (!item->layout()) delete item;
    }
    return widgets;
}

// Each row nested in the column's layout becomes a row that wraps.
void rangees_en_flux(QWidget* colonne)
{
    auto* v = qobject_cast<QBoxLayout*>(colonne->layout());
    for (int i = 0; v && i < v->count(); ++i) {
        QLayout* rangee = v->itemAt(i)->layout();
        if (!rangee) continue;
        auto* unite = new QWidget(colonne);
        auto* flux = new CoucheFlux(unite, 2, 2);
        for (QWidget* w : vider(rangee)) {
            deplacer(w, unite);
            flux->addWidget(w);
        }
        v->removeItem(rangee);
        delete rangee;
        v->insertWidget(i, unite);
    }
}

} // namespace

void disposer_fenetre_principale(TForm1& f)
{
    auto* defilement = qobject_cast<QScrollArea*>(f.centralWidget());
    QWidget* fond = defilement ? defilement->widget() : nullptr;
    auto* separation = qobject_cast<QSplitter*>(f.StringGrid1->parentWidget());
    auto* d = qobject_cast<QVBoxLayout*>(fond ? fond->layout() : nullptr);
    if (!separation || !d) return;

    // The table, and under it everything that sat under the table and the
    // legend: the side columns beside them reach down the whole window.
    auto* gauche = new QWidget(fond);
    gauche->setObjectName(QStringLiteral("Panel_gauche"));
    auto* g = new QVBoxLayout(gauche);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(2);
    QList<QWidget*> dessous;
    for (int i = d->indexOf(separation) + 1; i < d->count(); ++i)
        if (QWidget* w = d->itemAt(i)->widget()) dessous.append(w);
    separation->replaceWidget(separation->indexOf(f.StringGrid1), gauche);
    g->addWidget(f.StringGrid1, 1);
    for (QWidget* w : dessous) {
        d->removeWidget(w);
        deplacer(w, gauche);
        g->addWidget(w);
    }

    // The chemistry options in a column of their own, beside the legend's.
    if (auto* calcul = f.findChild<QWidget*>(QStringLiteral("Panel_calcul"))) {
        calcul->parentWidget()->layout()->removeWidget(calcul);
        rangees_en_flux(calcul);
        // What the column does not need stays below its last control.
        if (auto* v = qobject_cast<QBoxLayout*>(calcul->layout())) v->addStretch(1);
        separation->addWidget(new ColonneDefilante(calcul, separation));
    }
    separation->setChildrenCollapsible(false);
    for (int i = 0; i < separation->count(); ++i)
        separation->setStretchFactor(i, i == 0 ? 1 : 0);

    // The entry bar: what belongs together stays together, the groups wrap.
    if (auto* barre = f.findChild<QWidget*>(QStringLiteral("barre_saisie"))) {
        auto* grille = qobject_cast<QGridLayout*>(barre->layout());
        QList<QWidget*> reste = grille ? vider(grille) : QList<QWidget*>{};
        delete grille;
        auto prendre = [&](const char* nom) {
            for (QWidget* w : reste)
                if (w->objectName() == QLatin1String(nom)) {
                    reste.removeOne(w);
                    return w;
                }
            return static_cast<QWidget*>(nullptr);
        };
        const std::vector<std::vector<const char*>> unites = {
            {"Panel4", "Edit2"},
            {"Panel5", "Edit1", "Panel6", "Edit4"},
            {"Modif_cellule_RadioButton1", "Panel2", "Modif_globale_RadioButton2", "Panel3"},
            {"Panel30", "Panel31", "Panel64"},
            {"Panel32", "Panel33", "Panel34", "Panel35"},
            {"Panel59", "Edit5", "Panel37", "Panel38"},
        };
        auto* flux = new CoucheFlux(barre, 8, 2);
        for (const auto& u : unites) {
            QList<QWidget*> membres;
            for (const char* nom : u)
                if (QWidget* w = prendre(nom)) membres.append(w);
            if (membres.isEmpty()) continue;
            auto* unite = new QWidget(barre);
            auto* h = new QHBoxLayout(unite);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(4);
            for (QWidget* w : membres) {
                deplacer(w, unite);
                h->addWidget(w);
            }
            flux->addWidget(unite);
        }
        for (QWidget* w : reste)
            flux->addWidget(w);
        for (QLineEdit* e : {f.Edit1, f.Edit2, f.Edit4})
            e->setMinimumWidth(170);
        f.Edit5->setMinimumWidth(120);
    }

    // The bottom commands wrap; "Quitter" stays at the right end.
    if (auto* bas = qobject_cast<QBoxLayout*>(f.Panel4->layout())) {
        bas->removeWidget(f.Panel40);
        auto* rangee = new QWidget(gauche);
        rangee->setObjectName(QStringLiteral("Panel_commandes"));
        delete g->replaceWidget(f.Panel4, rangee);
        auto* h = new QHBoxLayout(rangee);
        h->setContentsMargins(0, 0, 0, 0);
        deplacer(f.Panel4, rangee);
        deplacer(f.Panel40, rangee);
        mettre_en_flux(f.Panel4, 2, 2);
        h->addWidget(f.Panel4, 1);
        h->addWidget(f.Panel40, 0, Qt::AlignBottom);
    }

    // The legend's rows of buttons wrap within their column.
    if (QWidget* cote = f.StringGrid2->parentWidget()) rangees_en_flux(cote);

    // The legend stays readable: its column is never narrower than its cells.
    VueGrille* legende = f.StringGrid2;
    auto ajuster = [legende] {
        legende->setMinimumWidth(legende->horizontalHeader()->length() + 2 * legende->frameWidth() +
                                 legende->verticalScrollBar()->sizeHint().width());
    };
    QObject::connect(legende->horizontalHeader(), &QHeaderView::sectionResized, legende, ajuster);
    QObject::connect(legende->horizontalHeader(), &QHeaderView::sectionCountChanged, legende, ajuster);
    ajuster();
}
