/*
 * Shows one grid through two table views: the main one scrolls, and a second, laid over its left
 * edge, shows just the fixed columns. Both share the model and the selection, and their vertical
 * scroll bars drive each other. setGrille ties the grid's signals to appliquer_geometrie, which
 * copies heights and widths into both views, then has placer_vue_figee fit the overlay. Resizes
 * and the table's own layout updates come back to that last step.
 */
#include "platform/widgets/vue_grille.h"

#include "core/grille.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

class DelegueFixe : public QStyledItemDelegate {
public:
    DelegueFixe(const QColor& c, QObject* parent) : QStyledItemDelegate(parent), couleur(c) {}
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        // The fill goes first so that the text lands on top; an invalid colour, as at
        // construction, leaves the standard drawing alone.
        if (couleur.isValid())
            p->fillRect(o.rect, couleur);
        QStyledItemDelegate::paint(p, o, i);
    }
    QColor couleur;
};

} // namespace

VueGrille::VueGrille(QWidget* parent) : QTableView(parent)
{
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);

    figee_ = new QTableView(this);
    figee_->setObjectName(QStringLiteral("colonnes_fixes"));
    figee_->setFocusPolicy(Qt::NoFocus);
    figee_->verticalHeader()->hide();
    figee_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    figee_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    figee_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    figee_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    figee_->setWordWrap(false);
    figee_->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    figee_->setItemDelegate(new DelegueFixe(QColor(), figee_));
    viewport()->stackUnder(figee_);
    figee_->hide();

    // The two bars can drive each other without looping, since valueChanged is emitted only when
    // the value differs.
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, figee_->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(figee_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int taille) {
        if (grille_ && col < grille_->FixedCols()) {
            figee_->setColumnWidth(col, taille);
            placer_vue_figee();
        }
    });
}

void VueGrille::setGrille(Grille* g)
{
    if (grille_)
        disconnect(grille_, nullptr, this, nullptr);
    grille_ = g;
    setModel(g);
    figee_->setModel(g);
    // Must follow both setModel calls, since each gives its view a new selection model.
    figee_->setSelectionModel(selectionModel());
    if (g) {
        connect(g, &Grille::geometrieChangee, this, &VueGrille::appliquer_geometrie);
        connect(g, &QAbstractItemModel::modelReset, this, &VueGrille::appliquer_geometrie);
    }
    appliquer_geometrie();
}

void VueGrille::setCouleurFixe(const QColor& c)
{
    couleur_fixe_ = c;
    // The cast holds because the constructor installs a DelegueFixe on this view.
    static_cast<DelegueFixe*>(figee_->itemDelegate())->couleur = c;
    figee_->viewport()->update();
}

void VueGrille::appliquer_geometrie()
{
    if (!grille_)
        return;
    const int h = grille_->DefaultRowHeight();
    verticalHeader()->setDefaultSectionSize(h);
    figee_->verticalHeader()->setDefaultSectionSize(h);
    if (grille_->FixedRows() > 0) {
        horizontalHeader()->show();
        // Row 0 gives the height, but never less than a text line plus 4: 12 with a font 16 high
        // gives 20.
        horizontalHeader()->setFixedHeight(std::max(grille_->RowHeights(0), fontMetrics().height() + 4));
    } else {
        horizontalHeader()->hide();
    }
    // isHidden tells what was asked for, whereas isVisible would be false until the window itself
    // is shown.
    figee_->horizontalHeader()->setVisible(!horizontalHeader()->isHidden());
    figee_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    const int fixes = grille_->FixedCols();
    for (int c = 0; c < grille_->ColCount(); ++c) {
        const int l = grille_->ColWidths(c);
        setColumnWidth(c, l);
        if (c < fixes) {
            figee_->setColumnWidth(c, l);
            figee_->setColumnHidden(c, false);
        } else {
            // The overlay has the whole model, so the scrolling columns must be hidden in it.
            figee_->setColumnHidden(c, true);
        }
    }
    // When all columns are fixed there is nothing to scroll beneath, and the main view is enough.
    figee_->setVisible(fixes > 0 && fixes < grille_->ColCount());
    figee_->raise();
    placer_vue_figee();
}

void VueGrille::placer_vue_figee()
{
    if (!grille_ || !figee_->isVisible())
        return;
    int largeur = 0;
    for (int c = 0; c < grille_->FixedCols(); ++c)
        largeur += columnWidth(c);
    // The header's height is added so that the overlay covers the fixed columns' headers too.
    figee_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), largeur,
                        viewport()->height() + horizontalHeader()->height());
}

void VueGrille::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    placer_vue_figee();
}

void VueGrille::updateGeometries()
{
    QTableView::updateGeometries();
    placer_vue_figee();
}

QModelIndex VueGrille::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex courant = QTableView::moveCursor(action, modifiers);
    if (!grille_ || grille_->FixedCols() == 0)
        return courant;
    // Keep the current cell out from under the fixed columns.
    int largeur = 0;
    for (int c = 0; c < grille_->FixedCols(); ++c)
        largeur += columnWidth(c);
    if (action == MoveLeft && courant.column() >= grille_->FixedCols() &&
        visualRect(courant).topLeft().x() < largeur) {
        // Scroll values are pixels here: at 200, a cell at x 30 beside 100 pixels of fixed columns
        // gives 130, which moves the cell to x 100.
        const int nouvelle = horizontalScrollBar()->value() + visualRect(courant).topLeft().x() - largeur;
        horizontalScrollBar()->setValue(nouvelle);
    }
    return courant;
}

void VueGrille::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // Scrolling to a fixed column would pull the main view back to the left, though the overlay
    // already shows that column.
    if (!grille_ || index.column() >= grille_->FixedCols())
        QTableView::scrollTo(index, hint);
}
