#pragma once

#include <QTableView>

#include <functional>
#include <optional>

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

    // Cells (and headers) the owner paints itself: fill, text colour, bold,
    // text 2 pixels right and below the corner. nullopt: the standard drawing.
    struct StyleCellule {
        QColor fond;
        QColor texte;
        bool gras = false;
        std::optional<QString> texte_affiche; // in place of the cell's text
    };
    // (column, row) of the grid: row 0 is the header row.
    using Peintre = std::function<std::optional<StyleCellule>(int col, int row)>;
    void setPeintre(Peintre p);
    const Peintre& peintre() const { return peintre_; }
    // Reports presses, double clicks and moves over the cells and the headers
    // (fixed columns included) by the signals below.
    void activerSouris();
    // Everything drawn again (the current row or a colour changed).
    void repeindre();

signals:
    // Grid coordinates; (-1, -1) outside the cells.
    void celluleEnfoncee(int col, int row, Qt::MouseButton bouton, Qt::KeyboardModifiers touches);
    void celluleDoubleCliquee(int col, int row);
    void celluleSurvolee(int col, int row);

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
    Peintre peintre_;
};
