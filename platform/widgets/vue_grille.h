#pragma once

#include <QTableView>

class Grille;

// Shows a Grille as a string grid: row 0 as the column headers, the fixed
// columns kept visible while the rest scrolls, the grid's column widths and
// row height. Rows have one height, so scrolling stays smooth on big tables.
class VueGrille : public QTableView {
    Q_OBJECT

public:
    explicit VueGrille(QWidget* parent = nullptr);

    void setGrille(Grille* g);
    Grille* grille() const { return grille_; }
    // Colour of the fixed columns' cells.
    void setCouleurFixe(const QColor& c);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void updateGeometries() override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

private:
    void appliquer_geometrie();
    void placer_vue_figee();

    Grille* grille_ = nullptr;
    QTableView* figee_ = nullptr; // the fixed columns, drawn over the left edge
    QColor couleur_fixe_;
};
