/*
 * Displays a Grille in a table view with string-grid behaviour: fixed columns, a painter supplied
 * by the owner, in-place editing and key hooks. The fixed columns are a second view, figee_, laid
 * over the first and sharing its model, selection and scroll position. The grid's coordinates
 * count the header rows while the model's do not, so rows are shifted by FixedRows() wherever the
 * two meet. An edit in either view is recorded in edition_, written by ecrire_editeur and closed
 * by fermer_editeur, which then reports the cell. setGrille comes before setPeintre, which
 * connects to the selection model present at that moment.
 */
#include "ui/widgets/vue_grille.h"

#include "core/grille.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include <algorithm>
#include <limits>

namespace {

// Draws ordinary cells, over a background colour when one is set. An invalid QColor means no fill,
// which is what the scrolling part of the grid uses.
class DelegueFixe : public QStyledItemDelegate {
public:
    DelegueFixe(const QColor& c, QObject* parent) : QStyledItemDelegate(parent), couleur(c) {}
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        if (couleur.isValid()) p->fillRect(o.rect, couleur);
        QStyledItemDelegate::paint(p, o, i);
    }
    QColor couleur;

protected:
    // Plain cells read like the painted ones: from the top left, cut at the
    // cell's edge rather than shortened with an ellipsis.
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override
    {
        QStyledItemDelegate::initStyleOption(o, i);
        o->displayAlignment = Qt::AlignLeft | Qt::AlignTop;
        o->textElideMode = Qt::ElideNone;
    }
};

// Paints a cell or a header the way the owner's painter says.
void peindre_style(QPainter* p, const QRect& r, const VueGrille::StyleCellule& st, const QString& texte,
                   const QFont& police)
{
    // Save and restore keep the font, pen and clip from leaking into the cells painted next with
    // the same painter.
    p->save();
    p->fillRect(r, st.fond);
    QFont f = police;
    f.setBold(st.gras);
    p->setFont(f);
    p->setPen(st.texte);
    // Without the clip, a text wider than its cell would run over the neighbouring one.
    p->setClipRect(r);
    p->drawText(r.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, texte);
    p->restore();
}

// Asks the owner's painter first and falls back on the plain drawing when there is no painter or
// it declines the cell. It derives from DelegueFixe, which the cast in setCouleurFixe relies on.
class DeleguePeint : public DelegueFixe {
public:
    DeleguePeint(const VueGrille* vue, const QColor& c, QObject* parent) : DelegueFixe(c, parent), vue_(vue)
    {
    }
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        const Grille* g = vue_->grille();
        if (g && vue_->peintre()) {
            // The painter speaks in grid rows: with one fixed row, model row 0 is grid row 1.
            if (const auto st = vue_->peintre()(i.column(), i.row() + g->FixedRows())) {
                peindre_style(p, o.rect, *st, st->texte_affiche.value_or(i.data().toString()), o.font);
                return;
            }
        }
        DelegueFixe::paint(p, o, i);
    }

private:
    const VueGrille* vue_;
};

// Draws grid row 0, which the views show as their horizontal header, with the same painter as the
// cells. Both views use one, so the header of the fixed columns looks like the rest.
class EntetePeint : public QHeaderView {
public:
    EntetePeint(const VueGrille* vue, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), vue_(vue)
    {
        // As the table view's own header.
        setSectionsClickable(true);
        setHighlightSections(true);
    }

protected:
    void paintSection(QPainter* p, const QRect& r, int colonne) const override
    {
        // Without a fixed row, grid row 0 belongs to the body and must not be painted as a header.
        if (vue_->grille() && vue_->grille()->FixedRows() > 0 && vue_->peintre()) {
            if (const auto st = vue_->peintre()(colonne, 0)) {
                const QString texte =
                    st->texte_affiche.value_or(model()->headerData(colonne, Qt::Horizontal).toString());
                peindre_style(p, r, *st, texte, font());
                // The painter's fill covers the whole section, so the right and bottom separators
                // are drawn again on top.
                p->save();
                p->setPen(palette().color(QPalette::Mid));
                p->drawLine(r.topRight(), r.bottomRight());
                p->drawLine(r.bottomLeft(), r.bottomRight());
                p->restore();
                return;
            }
        }
        QHeaderView::paintSection(p, r, colonne);
    }

private:
    const VueGrille* vue_;
};

// Turns the mouse events of the views and headers into grid coordinates.
class FiltreSouris : public QObject {
public:
    // Owned by the grid, and installed by activerSouris on the viewports of both views and both
    // headers.
    FiltreSouris(VueGrille* vue, QTableView* figee) : QObject(vue), vue_(vue), figee_(figee) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        // Other events pass untouched, and the handled ones are not consumed either: the views
        // still select, resize and scroll after the signal has gone out.
        if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonDblClick && t != QEvent::MouseMove)
            return false;
        const auto* m = static_cast<QMouseEvent*>(e);
        const QPoint c = cellule(o, m->position().toPoint());
        if (t == QEvent::MouseButtonPress)
            emit vue_->celluleEnfoncee(c.x(), c.y(), m->button(), m->modifiers());
        else if (t == QEvent::MouseButtonDblClick)
            emit vue_->celluleDoubleCliquee(c.x(), c.y());
        else
            emit vue_->celluleSurvolee(c.x(), c.y());
        return false;
    }

private:
    // Gives (column, grid row), or (-1, -1) off the cells. A header answers with row 0; with one
    // fixed row, a press on model row 4 gives grid row 5.
    QPoint cellule(QObject* o, QPoint pos) const
    {
        const Grille* g = vue_->grille();
        if (!g) return {-1, -1};
        for (QHeaderView* h : {vue_->horizontalHeader(), figee_->horizontalHeader()}) {
            if (o == h->viewport()) {
                const int col = h->logicalIndexAt(pos.x());
                return col < 0 ? QPoint(-1, -1) : QPoint(col, 0);
            }
        }
        // The fixed columns exist in both views, so the position must be looked up in the view
        // that received the event.
        const QTableView* v = o == figee_->viewport() ? figee_ : vue_;
        const QModelIndex i = v->indexAt(pos);
        return i.isValid() ? QPoint(i.column(), i.row() + g->FixedRows()) : QPoint(-1, -1);
    }

    VueGrille* vue_;
    QTableView* figee_;
};

// While a cell is being edited, a press anywhere but in its editor first writes
// the text into the cell, as in a spreadsheet: buttons that take no focus, the
// menus and the other grids act on the table with the typed value in it.
class GardeEdition : public QObject {
public:
    GardeEdition(QObject* parent, std::function<QWidget*()> editeur, std::function<void()> terminer)
        : QObject(parent), editeur_(std::move(editeur)), terminer_(std::move(terminer))
    {
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The non-client press covers the window's title bar and frame, which are outside the
        // widgets.
        const QEvent::Type t = e->type();
        if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonDblClick &&
            t != QEvent::NonClientAreaMouseButtonPress)
            return false;
        QWidget* editeur = editeur_();
        if (!editeur) return false;
        // The editor's own context menu is a window of its own, still its child.
        for (QObject* p = o; p; p = p->parent())
            if (p == editeur) return false;
        // The text is written before the press goes on to its target, which therefore acts on the
        // updated table.
        terminer_();
        return false;
    }

private:
    std::function<QWidget*()> editeur_;
    std::function<void()> terminer_;
};

} // namespace

// The fixed columns: a second view over the same model and selection. A fixed
// cell is edited here, where it is seen; its editor is handled by the grid.
class VueGrille::Figee : public QTableView {
public:
    explicit Figee(VueGrille* vue) : QTableView(vue), vue_(vue) {}

    // These three give VueGrille access to protected members of the view. ecrire and fermer name
    // QTableView explicitly: the overrides below would send the call back to the grid and recurse
    // without end.
    bool editer(const QModelIndex& i, EditTrigger declencheur, QEvent* e) { return edit(i, declencheur, e); }
    void ecrire(QWidget* editeur) { QTableView::commitData(editeur); }
    void fermer(QWidget* editeur, QAbstractItemDelegate::EndEditHint fin)
    {
        QTableView::closeEditor(editeur, fin);
    }

protected:
    bool edit(const QModelIndex& i, EditTrigger declencheur, QEvent* e) override
    {
        // The grid says when a cell may be edited (its triggers change with the cell).
        setEditTriggers(vue_->editTriggers());
        const bool ouvert = QTableView::edit(i, declencheur, e);
        // An editor opened here is registered with the grid, which keeps one record of the current
        // edit for both views.
        if (ouvert) vue_->editeur_ouvert(this, i);
        return ouvert;
    }
    void commitData(QWidget* editeur) override { vue_->ecrire_editeur(this, editeur); }
    void closeEditor(QWidget* editeur, QAbstractItemDelegate::EndEditHint fin) override
    {
        vue_->fermer_editeur(this, editeur, fin);
    }
    // Keys its editor leaves go to the grid, as the grid's own editor's do.
    void keyPressEvent(QKeyEvent* e) override { vue_->keyPressEvent(e); }
    void keyReleaseEvent(QKeyEvent* e) override { vue_->keyReleaseEvent(e); }

private:
    VueGrille* vue_;
};

VueGrille::VueGrille(QWidget* parent) : QTableView(parent)
{
    setHorizontalHeader(new EntetePeint(this, this));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    setEditionEnPlace(false);

    figee_ = new Figee(this);
    figee_->setObjectName(QStringLiteral("colonnes_fixes"));
    figee_->setHorizontalHeader(new EntetePeint(this, figee_));
    // The keyboard stays with the main view, where keyPressEvent and its hooks are.
    figee_->setFocusPolicy(Qt::NoFocus);
    figee_->verticalHeader()->hide();
    figee_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The fixed columns widen from their own header, which covers the view's.
    figee_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The bars are hidden but still hold the scroll position, which the connections below keep in
    // step.
    figee_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    figee_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    figee_->setWordWrap(false);
    // No style sheet: it would cut the overlay off the view's palette, and its
    // empty area below the last row would not match the view's.
    figee_->setFrameShape(QFrame::NoFrame);
    // A view does not own its delegate, hence the explicit parents.
    setItemDelegate(new DelegueFixe(QColor(), this));
    figee_->setItemDelegate(new DelegueFixe(QColor(), figee_));
    // Puts the main viewport below the overlay; otherwise the scrolling columns would be drawn
    // over the fixed ones.
    viewport()->stackUnder(figee_);
    figee_->hide();

    // The two connections do not loop: setValue emits valueChanged only when the value differs, so
    // the second call stops there.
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
    // The width test ends the exchange with the connection above: once both columns have the same
    // width, nothing is set again.
    connect(figee_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int taille) {
        if (grille_ && col < grille_->FixedCols() && columnWidth(col) != taille) setColumnWidth(col, taille);
    });
    // Built once but installed on the application only while an editor is open, from
    // editeur_ouvert to fermer_editeur.
    garde_ = new GardeEdition(
        this, [this] { return edition_.editeur.data(); }, [this] { terminer_edition(); });
}

// Accepts null to detach the view, as an owner does before its grid is destroyed. The order
// matters: the old grid is disconnected first, and setModel creates a new selection model, which
// the overlay must then be given so that both views share one selection.
void VueGrille::setGrille(Grille* g)
{
    if (grille_) disconnect(grille_, nullptr, this, nullptr);
    grille_ = g;
    setModel(g);
    figee_->setModel(g);
    figee_->setSelectionModel(selectionModel());
    if (g) {
        // A rebuilt table drops every editor: the typed text goes into its cell first.
        connect(g, &QAbstractItemModel::modelAboutToBeReset, this, &VueGrille::terminer_edition);
        connect(g, &Grille::geometrieChangee, this, &VueGrille::appliquer_geometrie);
        connect(g, &QAbstractItemModel::modelReset, this, &VueGrille::appliquer_geometrie);
        // Header texts affect the geometry only when columns are widened to fit them.
        connect(g, &QAbstractItemModel::headerDataChanged, this, [this] {
            if (entetes_entieres_) appliquer_geometrie();
        });
        // Last of all the model's listeners: both views clear the selection
        // they share when the model is reset.
        connect(g, &QAbstractItemModel::modelReset, this, &VueGrille::retablir_cellule);
    }
    appliquer_geometrie();
    retablir_cellule();
}

void VueGrille::setCouleurFixe(const QColor& c)
{
    // Kept apart from the delegate because setPeintre replaces that delegate and must pass the
    // colour on.
    couleur_fixe_ = c;
    static_cast<DelegueFixe*>(figee_->itemDelegate())->couleur = c;
    figee_->viewport()->update();
}

// Copies the grid's sizes to both views. It runs when the grid is set, after a model reset and
// when the grid emits geometrieChangee, so changed default sizes show once that signal has gone
// out.
void VueGrille::appliquer_geometrie()
{
    if (!grille_) return;
    // An edit in the fixed columns is written and closed before those columns are resized, or
    // hidden with the overlay.
    if (edition_.vue == figee_) terminer_edition();
    const int h = grille_->DefaultRowHeight();
    verticalHeader()->setDefaultSectionSize(h);
    figee_->verticalHeader()->setDefaultSectionSize(h);
    if (grille_->FixedRows() > 0) {
        horizontalHeader()->show();
        // The header is at least as high as a line of text plus 4 pixels: with a row height of 12
        // and a font height of 16, it gets 20.
        horizontalHeader()->setFixedHeight(std::max(grille_->RowHeights(0), fontMetrics().height() + 4));
    } else {
        horizontalHeader()->hide();
    }
    // isHidden tells what was asked for. isVisible would be false until the window is shown and
    // would hide the overlay's header for good.
    figee_->horizontalHeader()->setVisible(!horizontalHeader()->isHidden());
    figee_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    const int fixes = grille_->FixedCols();
    for (int c = 0; c < grille_->ColCount(); ++c) {
        const int l = largeur_colonne(c);
        setColumnWidth(c, l);
        if (c < fixes) {
            figee_->setColumnWidth(c, l);
            figee_->setColumnHidden(c, false);
        } else {
            figee_->setColumnHidden(c, true);
        }
    }
    // The overlay is useful only when some columns, but not all, are fixed. With 1 fixed column
    // out of 5 it shows; with 5 out of 5 nothing scrolls beneath it.
    figee_->setVisible(fixes > 0 && fixes < grille_->ColCount());
    figee_->raise();
    placer_vue_figee();
}

// Takes the largest of the grid's own width, the minimum text set for the column and, when asked,
// the header text. A grid width of 50 with a text 70 pixels wide gives 76. The caller must have
// checked that a grid is set.
int VueGrille::largeur_colonne(int col) const
{
    int l = grille_->ColWidths(col);
    const auto m = largeurs_minimales_.constFind(col);
    // The cell's text starts 2 pixels in; as much again on the right.
    if (m != largeurs_minimales_.cend()) l = std::max(l, fontMetrics().horizontalAdvance(*m) + 6);
    if (entetes_entieres_ && grille_->FixedRows() > 0)
        l = std::max(l, horizontalHeader()->fontMetrics().horizontalAdvance(
                            grille_->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString()) +
                            6);
    return l;
}

void VueGrille::setEntetesEntieres(bool oui)
{
    entetes_entieres_ = oui;
    appliquer_geometrie();
}

void VueGrille::setLargeurMinimale(int col, const QString& texte)
{
    largeurs_minimales_.insert(col, texte);
    appliquer_geometrie();
}

void VueGrille::placer_vue_figee()
{
    // A hidden overlay is left alone; resizeEvent and updateGeometries come back here once the
    // view is laid out.
    if (!grille_ || !figee_->isVisible()) return;
    int largeur = 0;
    for (int c = 0; c < grille_->FixedCols(); ++c)
        largeur += columnWidth(c);
    // Starts inside the frame and spans header and viewport, so the overlay's header lies exactly
    // over the main one. Fixed columns of 50 and 80 pixels give a width of 130.
    figee_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), largeur,
                        viewport()->height() + horizontalHeader()->height());
}

void VueGrille::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    placer_vue_figee();
}

// The base class calls this when headers or scroll bars change size, which also changes the height
// the overlay must cover.
void VueGrille::updateGeometries()
{
    QTableView::updateGeometries();
    placer_vue_figee();
}

QModelIndex VueGrille::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex courant = QTableView::moveCursor(action, modifiers);
    if (!grille_ || grille_->FixedCols() == 0) return courant;
    // Keep the current cell out from under the fixed columns.
    int largeur = 0;
    for (int c = 0; c < grille_->FixedCols(); ++c)
        largeur += columnWidth(c);
    if (action == MoveLeft && courant.column() >= grille_->FixedCols() &&
        visualRect(courant).topLeft().x() < largeur) {
        // The base class knows nothing of the overlay and regards a cell beneath it as visible.
        // With an overlay of 130 pixels and a cell starting at 100, the bar moves back by 30. This
        // works in pixels because horizontal scrolling is per pixel.
        const int nouvelle = horizontalScrollBar()->value() + visualRect(courant).topLeft().x() - largeur;
        horizontalScrollBar()->setValue(nouvelle);
    }
    return courant;
}

void VueGrille::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // A fixed column is already in view through the overlay; scrolling to it would push the other
    // columns back to the start.
    if (!grille_ || index.column() >= grille_->FixedCols()) QTableView::scrollTo(index, hint);
}

// Editing and keys.

namespace {

// The character a key types, as the window's handlers know it.
QChar caractere_touche(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        return QChar(27);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(13);
    default:
        break;
    }
    // Ctrl+Z is reported as character 26. Other Ctrl combinations, and keys that yield no single
    // character, give a null QChar, for which sur_caractere is not called.
    if (e->key() == Qt::Key_Z && (e->modifiers() & Qt::ControlModifier)) return QChar(26);
    const QString t = e->text();
    return t.size() == 1 && !(e->modifiers() & Qt::ControlModifier) ? t.front() : QChar();
}

// Keys a line editor leaves alone that act on the grid or its window.
bool touche_de_la_grille(int touche)
{
    switch (touche) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Insert:
        return true;
    default:
        // Function keys have consecutive codes from F1 to F35, so a range test covers them.
        return touche >= Qt::Key_F1 && touche <= Qt::Key_F35;
    }
}

} // namespace

void VueGrille::setEditionEnPlace(bool oui)
{
    // The triggers are the sole record of this setting: editionEnPlace reads them back, and the
    // overlay copies them before it opens an editor.
    setEditTriggers(oui ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed
                        : QAbstractItemView::NoEditTriggers);
}

bool VueGrille::editionEnPlace() const
{
    return editTriggers() != QAbstractItemView::NoEditTriggers;
}

void VueGrille::placer_cellule(int col, int row)
{
    if (!grille_) return;
    // Converts to a model row; a position for which the model returns no valid index leaves the
    // current cell where it is.
    const QModelIndex i = grille_->index(row - grille_->FixedRows(), col);
    if (i.isValid()) setCurrentIndex(i);
}

// Returns, in grid coordinates, the smallest rectangle around the selection. Without a selection
// it is the current cell, or the cell the grid remembers when the view has none.
QRect VueGrille::rectangle_selection() const
{
    const int lignes_fixes = grille_ ? grille_->FixedRows() : 0;
    const QModelIndex courant = currentIndex();
    int gauche = courant.column(), haut = courant.row();
    if (!courant.isValid() && grille_) {
        gauche = grille_->Col;
        haut = grille_->Row - lignes_fixes;
    }
    int droite = gauche, bas = haut;
    const QItemSelection s = selectionModel() ? selectionModel()->selection() : QItemSelection();
    if (!s.isEmpty()) {
        // Reversed bounds let the first range set all four sides. With one fixed row, model ranges
        // of columns 1-2, rows 0-1 and column 4, row 3 give columns 1 to 4 and grid rows 1 to 4.
        gauche = haut = std::numeric_limits<int>::max();
        droite = bas = -1;
        for (const QItemSelectionRange& p : s) {
            gauche = std::min(gauche, p.left());
            haut = std::min(haut, p.top());
            droite = std::max(droite, p.right());
            bas = std::max(bas, p.bottom());
        }
    }
    return QRect(QPoint(gauche, haut + lignes_fixes), QPoint(droite, bas + lignes_fixes));
}

int VueGrille::largeur_colonnes_fixes() const
{
    int largeur = 0;
    for (int c = 0; grille_ && c < grille_->FixedCols(); ++c)
        largeur += columnWidth(c);
    return largeur;
}

int VueGrille::LeftCol() const
{
    // Looks one pixel past the overlay, so a column partly covered by it counts as the first. When
    // no column is there, the first scrolling column is returned.
    const int c = columnAt(largeur_colonnes_fixes() + 1);
    return c < 0 ? (grille_ ? grille_->FixedCols() : 0) : c;
}

void VueGrille::setLeftCol(int col)
{
    if (col < 0 || col >= horizontalHeader()->count()) return;
    // Aligns the column with the overlay's right edge: a column starting at 300 with 130 pixels of
    // fixed columns gives a scroll value of 170. The bar limits the value to its own range.
    horizontalScrollBar()->setValue(horizontalHeader()->sectionPosition(col) - largeur_colonnes_fixes());
}

int VueGrille::TopRow() const
{
    const int r = rowAt(0);
    // rowAt gives -1 on an empty table, which max turns into the first body row.
    return std::max(r, 0) + (grille_ ? grille_->FixedRows() : 0);
}

// Counts columns from LeftCol() whose right edge fits in the viewport; one cut off on the right
// ends the count.
int VueGrille::VisibleColCount() const
{
    const int largeur = viewport()->width();
    int n = 0;
    for (int c = LeftCol(); c < horizontalHeader()->count(); ++c) {
        if (columnViewportPosition(c) + columnWidth(c) > largeur) break;
        ++n;
    }
    return n;
}

int VueGrille::VisibleRowCount() const
{
    const int h = verticalHeader()->defaultSectionSize();
    // Assumes rows of the default height. The division drops a partly visible last row: 200 pixels
    // with rows of 18 gives 11.
    return h > 0 ? viewport()->height() / h : 0;
}

void VueGrille::retablir_cellule()
{
    // A rebuilt table keeps its current cell, as a string grid does; staying on
    // the same cell is no new selection.
    if (grille_ && grille_->RowCount() > grille_->FixedRows() && grille_->ColCount() > 0) {
        // The flag tells currentChanged that this move is a restoration. The remembered cell is
        // clamped to the new size: row 12 in a table that now has 8 rows becomes row 7. The
        // condition above guarantees that the lower bound does not exceed the upper one.
        retablissement_ = true;
        placer_cellule(std::clamp(grille_->Col, 0, grille_->ColCount() - 1),
                       std::clamp(grille_->Row, grille_->FixedRows(), grille_->RowCount() - 1));
        retablissement_ = false;
    }
}

void VueGrille::aller_a(int col, int row)
{
    // Out-of-range rows are ignored, so Enter on the last row stays there.
    if (grille_ && row >= grille_->FixedRows() && row < grille_->RowCount()) placer_cellule(col, row);
}

// A key goes through several stages: the open edit, the key hook, the character hook, the move on
// Enter, then the view's own handling. A stage that consumes the key ends the chain.
void VueGrille::keyPressEvent(QKeyEvent* e)
{
    // A key the editor leaves to the grid (a move, F9, Insert...) acts on the
    // cell with the typed text in it. Shift, dead keys and the like pass by.
    if (edition_.editeur && touche_de_la_grille(e->key())) terminer_edition();
    const bool entree = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    int touche = e->key();
    if (sur_touche_enfoncee) {
        sur_touche_enfoncee(touche, e->modifiers());
        // The hook cancels the key by setting the code to 0.
        if (touche == 0) {
            e->accept();
            return;
        }
    }
    QChar car = caractere_touche(e);
    if (!car.isNull() && sur_caractere) {
        // The hook may change the character: null swallows it, while a different one is sent on in
        // a rebuilt event. A "." replaced by "," therefore reaches the view, and an editor opened
        // by typing, as ",".
        const QChar tape = car;
        sur_caractere(car);
        if (car.isNull()) {
            e->accept();
            return;
        }
        if (car != tape) {
            QKeyEvent change(e->type(), e->key(), e->modifiers(), QString(car), e->isAutoRepeat(),
                             e->count());
            QTableView::keyPressEvent(&change);
            e->setAccepted(change.isAccepted());
            return;
        }
        // Enter, Escape and Ctrl+Z stop here once the hook has seen them, so the view does not act
        // on them too. In edit mode Enter still moves down one row.
        if (car.unicode() == 13 || car.unicode() == 27 || car.unicode() == 26) {
            if (entree && editionEnPlace() && grille_) aller_a(grille_->Col, grille_->Row + 1);
            e->accept();
            return;
        }
    }
    // Reached when no character hook is set: Enter moves down in the same way.
    if (entree && editionEnPlace() && grille_) {
        aller_a(grille_->Col, grille_->Row + 1);
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

void VueGrille::keyReleaseEvent(QKeyEvent* e)
{
    if (sur_touche_relachee) sur_touche_relachee(e->key(), e->modifiers());
    QTableView::keyReleaseEvent(e);
}

void VueGrille::currentChanged(const QModelIndex& courant, const QModelIndex& precedent)
{
    // The current cell can change with an editor still open; the typed text is written before the
    // move is announced.
    if (edition_.editeur) {
        // The cell moved to is where a table rebuilt by the written value comes back.
        if (grille_ && courant.isValid()) {
            grille_->Col = courant.column();
            grille_->Row = courant.row() + grille_->FixedRows();
        }
        terminer_edition();
    }
    QTableView::currentChanged(courant, precedent);
    if (!grille_ || !courant.isValid()) return;
    // Compared before Col and Row are overwritten below, otherwise the two would be equal in every
    // case.
    const bool meme_cellule =
        grille_->Col == courant.column() && grille_->Row == courant.row() + grille_->FixedRows();
    grille_->Col = courant.column();
    grille_->Row = courant.row() + grille_->FixedRows();
    // The hook is skipped when a rebuilt table returns to the same cell. If clamping led to
    // another cell, the owner is told.
    if (sur_selection_cellule && !(retablissement_ && meme_cellule))
        sur_selection_cellule(grille_->Col, grille_->Row);
}

bool VueGrille::edit(const QModelIndex& index, EditTrigger declencheur, QEvent* e)
{
    // Under the fixed columns' view this view's editor would be hidden.
    if (grille_ && index.isValid() && index.column() < grille_->FixedCols() && figee_->isVisibleTo(this))
        return figee_->editer(index, declencheur, e);
    // Registered here for the main view; Figee::edit does the same for its own editors.
    const bool ouvert = QTableView::edit(index, declencheur, e);
    if (ouvert) editeur_ouvert(this, index);
    return ouvert;
}

void VueGrille::editeur_ouvert(QAbstractItemView* vue, const QModelIndex& index)
{
    // edit() can report success without a widget in the cell, or for the editor already
    // registered; neither starts a new record.
    QWidget* editeur = vue->indexWidget(index);
    if (!editeur || editeur == edition_.editeur) return;
    // The persistent index follows its cell when rows are inserted or removed during the edit.
    edition_ = {editeur, vue, QPersistentModelIndex(index)};
    ecrite_.reset();
    // Filters installed last run first, so this view sees Enter and the decimal keys before the
    // delegate's own filter does.
    editeur->installEventFilter(this);
    qApp->installEventFilter(garde_);
}

void VueGrille::commitData(QWidget* editeur)
{
    ecrire_editeur(this, editeur);
}

void VueGrille::closeEditor(QWidget* editeur, QAbstractItemDelegate::EndEditHint fin)
{
    fermer_editeur(this, editeur, fin);
}

// The common write path for both views. It calls the base implementation of the view that owns the
// editor, then notes the cell in ecrite_ so that fermer_editeur can report it.
void VueGrille::ecrire_editeur(QAbstractItemView* vue, QWidget* editeur)
{
    const bool le_notre = editeur && editeur == edition_.editeur && vue == edition_.vue;
    // Its cell gone with a rebuilt table, the editor has nothing left to write to.
    if (le_notre && vue->indexWidget(edition_.index) != editeur) return;
    if (vue == this)
        QTableView::commitData(editeur);
    else
        figee_->ecrire(editeur);
    if (le_notre && grille_)
        ecrite_ = CelluleEcrite{edition_.index.column(), edition_.index.row() + grille_->FixedRows()};
}

// The common closing path. An edit that was cancelled has no ecrite_, so its cell is not reported.
void VueGrille::fermer_editeur(QAbstractItemView* vue, QWidget* editeur,
                               QAbstractItemDelegate::EndEditHint fin)
{
    const bool le_notre = editeur && editeur == edition_.editeur && vue == edition_.vue;
    // If the editor no longer sits in its cell, the view has already let go of it, and neither
    // closing nor reporting takes place.
    const bool a_fermer = !le_notre || vue->indexWidget(edition_.index) == editeur;
    if (le_notre) {
        // Cleared before the base class closes the editor, so that a terminer_edition call
        // triggered by the closing finds nothing to do.
        edition_ = {};
        qApp->removeEventFilter(garde_);
    }
    if (!a_fermer) {
        ecrite_.reset();
        return;
    }
    const bool avait_le_focus = editeur && editeur->hasFocus();
    // Tab and Backtab move once the written cell is reported, without opening the next one.
    const bool suivant = fin == QAbstractItemDelegate::EditNextItem;
    const bool precedent = fin == QAbstractItemDelegate::EditPreviousItem;
    // With NoHint the base class does not open an editor in the next cell; the move itself is made
    // at the end of this method.
    if (suivant || precedent) fin = QAbstractItemDelegate::NoHint;
    if (vue == this)
        QTableView::closeEditor(editeur, fin);
    else
        figee_->fermer(editeur, fin);
    // The fixed columns' view takes no focus: the keys come back here.
    if (avait_le_focus && vue != this) setFocus();
    if (le_notre && ecrite_) {
        // Copied and cleared before the hook runs, because the hook may rebuild the table or start
        // another edit.
        const CelluleEcrite c = *ecrite_;
        ecrite_.reset();
        if (sur_edition_validee) sur_edition_validee(c.col, c.row);
    }
    if (suivant || precedent) {
        const QModelIndex i = moveCursor(suivant ? MoveNext : MovePrevious, Qt::NoModifier);
        if (i.isValid()) setCurrentIndex(i);
    }
}

// Writes and closes the current edit. It does nothing when none is open, so callers need not test
// first.
void VueGrille::terminer_edition()
{
    if (!edition_.editeur) return;
    QAbstractItemView* vue = edition_.vue;
    QWidget* editeur = edition_.editeur;
    ecrire_editeur(vue, editeur);
    fermer_editeur(vue, editeur, QAbstractItemDelegate::SubmitModelCache);
}

bool VueGrille::eventFilter(QObject* objet, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && objet == edition_.editeur) {
        auto* touche = static_cast<QKeyEvent*>(e);
        // Enter writes the cell at once and goes one row down; the delegate
        // would write it later, after the grid had seen the key.
        if ((touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter) && grille_ &&
            edition_.index.isValid()) {
            // Read before terminer_edition, which empties edition_.
            const int col = edition_.index.column();
            const int row = edition_.index.row() + grille_->FixedRows();
            terminer_edition();
            aller_a(col, row + 1);
            return true;
        }
        // "." and "," become the decimal separator as they are typed.
        auto* ligne = qobject_cast<QLineEdit*>(objet);
        const QString t = touche->text();
        if (sur_caractere && ligne && t.size() == 1 &&
            (t.front() == QLatin1Char('.') || t.front() == QLatin1Char(','))) {
            QChar car = t.front();
            // The hook decides what is inserted: a replacement separator, the same character, or
            // nothing if it returns null. The original key is consumed in each case, so the
            // character is not entered twice.
            sur_caractere(car);
            if (!car.isNull()) ligne->insert(QString(car));
            return true;
        }
    }
    return QTableView::eventFilter(objet, e);
}

// With a hook set, the wheel is turned into steps: +1 for a turn towards the user, -1 for the
// other way.
void VueGrille::wheelEvent(QWheelEvent* e)
{
    if (!sur_molette) {
        QTableView::wheelEvent(e);
        return;
    }
    molette_ += e->angleDelta().y();
    // Wheel deltas come in eighths of a degree, 120 for a usual notch, and fine devices send less.
    // Three events of -50 add up to -150: one step of +1 is sent and -30 is kept for the next
    // event.
    while (std::abs(molette_) >= 120) {
        const int sens = molette_ < 0 ? 1 : -1;
        molette_ += sens * 120;
        // A hook that returns false declines the step: the remainder is dropped and the view
        // scrolls normally.
        if (!sur_molette(sens)) {
            molette_ = 0;
            QTableView::wheelEvent(e);
            return;
        }
    }
    e->accept();
}

void VueGrille::setPeintre(Peintre p)
{
    peintre_ = std::move(p);
    // The delegates are replaced at the first call. Later calls just swap the function, since the
    // delegates and headers ask the view for it at each paint.
    if (!dynamic_cast<DeleguePeint*>(itemDelegate())) {
        setItemDelegate(new DeleguePeint(this, QColor(), this));
        figee_->setItemDelegate(new DeleguePeint(this, couleur_fixe_, figee_));
        // The painter reads the current cell from the grid.
        if (selectionModel())
            connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
                    [this](const QModelIndex& i) {
                        if (grille_ && i.isValid()) {
                            grille_->Col = i.column();
                            grille_->Row = i.row() + grille_->FixedRows();
                            repeindre();
                        }
                    });
    }
    repeindre();
}

// To be called once per view: a second filter would emit each signal twice.
void VueGrille::activerSouris()
{
    auto* filtre = new FiltreSouris(this, figee_);
    for (QWidget* w : {viewport(), figee_->viewport(), horizontalHeader()->viewport(),
                       figee_->horizontalHeader()->viewport()}) {
        // Without tracking, moves arrive only while a button is held and celluleSurvolee would
        // miss plain hovering.
        w->setMouseTracking(true);
        w->installEventFilter(filtre);
    }
}

// Schedules four viewports, because updating the table widget itself would reach neither the cells
// nor the headers of the two views.
void VueGrille::repeindre()
{
    for (QTableView* v : {static_cast<QTableView*>(this), static_cast<QTableView*>(figee_)}) {
        v->viewport()->update();
        v->horizontalHeader()->viewport()->update();
    }
}
