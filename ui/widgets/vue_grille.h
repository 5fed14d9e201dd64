#pragma once

#include <QHash>
#include <QPersistentModelIndex>
#include <QPointer>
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

    // Editing and keys. Cells are given in grid coordinates (row 0 = headers).
    // In-place editing: typing, F2 or a double click opens the cell's editor
    // (in the fixed columns' view for a fixed cell). Enter writes the text into
    // the cell and moves one row down; Tab moves right; a click anywhere else,
    // a key the editor leaves to the grid, a move or a rebuilt table write it too.
    // Escape leaves the cell as it was.
    void setEditionEnPlace(bool oui);
    bool editionEnPlace() const;
    // The open editor's text written into its cell, the editor closed; nothing
    // when no editor is open. To call before changing the table's rows.
    void terminer_edition();
    void placer_cellule(int col, int row);
    // The selected rectangle (left, top, right, bottom); the current cell when
    // nothing is selected.
    QRect rectangle_selection() const;
    // First scrolling column and first row in view, and how many are fully visible.
    int LeftCol() const;
    void setLeftCol(int col);
    int TopRow() const;
    int VisibleColCount() const;
    int VisibleRowCount() const;

    // The window's handlers. A key pressed (touche := 0 ends it there); the
    // character it types (Enter 13, Escape 27, Ctrl+Z 26; changed, it is what
    // the editor gets; QChar() ends it); a key released; the current cell
    // changed; the editor's text written into the cell; one wheel step
    // (+1 down, -1 up; true when handled).
    std::function<void(int& touche, Qt::KeyboardModifiers modificateurs)> sur_touche_enfoncee;
    std::function<void(QChar& car)> sur_caractere;
    std::function<void(int touche, Qt::KeyboardModifiers modificateurs)> sur_touche_relachee;
    std::function<void(int col, int row)> sur_selection_cellule;
    std::function<void(int col, int row)> sur_edition_validee;
    std::function<bool(int sens)> sur_molette;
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
    // Column col is never narrower than texte written in the view's font.
    void setLargeurMinimale(int col, const QString& texte);
    // Each column is at least as wide as its title row's text, whatever the
    // table holds (the default).
    void setEntetesEntieres(bool oui);
    // The titles changed outside the table (another language): widths laid out again.
    void entetes_retraduites() { appliquer_geometrie(); }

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

    // Editing and keys.
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void currentChanged(const QModelIndex& courant, const QModelIndex& precedent) override;
    bool edit(const QModelIndex& index, EditTrigger declencheur, QEvent* e) override;
    void commitData(QWidget* editeur) override;
    void closeEditor(QWidget* editeur, QAbstractItemDelegate::EndEditHint fin) override;
    void wheelEvent(QWheelEvent* e) override;
    // A string grid does not jump to the row whose text starts with the typed letters.
    void keyboardSearch(const QString&) override {}
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    class Figee;

    void appliquer_geometrie();
    int largeur_colonne(int col) const;
    void placer_vue_figee();
    void retablir_cellule();

    Grille* grille_ = nullptr;
    Figee* figee_ = nullptr; // the fixed columns, drawn over the left edge
    QHash<int, QString> largeurs_minimales_;
    bool entetes_entieres_ = true;
    QColor couleur_fixe_;

    // Editing and keys. One editor at a time, in this view or in the fixed
    // columns' view; both views' commits and closings come here.
    void editeur_ouvert(QAbstractItemView* vue, const QModelIndex& index);
    void ecrire_editeur(QAbstractItemView* vue, QWidget* editeur);
    void fermer_editeur(QAbstractItemView* vue, QWidget* editeur, QAbstractItemDelegate::EndEditHint fin);
    void aller_a(int col, int row);
    struct Edition {
        QPointer<QWidget> editeur;
        QAbstractItemView* vue = nullptr;
        QPersistentModelIndex index;
    };
    Edition edition_;
    QObject* garde_ = nullptr; // on the application while an editor is open
    // The cell written by the editor, reported once the editor is closed.
    struct CelluleEcrite {
        int col = -1;
        int row = -1;
    };
    std::optional<CelluleEcrite> ecrite_;
    int largeur_colonnes_fixes() const;
    int molette_ = 0;             // wheel movement not yet made into steps
    bool retablissement_ = false; // the current cell put back after a rebuild
    Peintre peintre_;
};
