#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringView>

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

class TexteCalcule;

// The cells of one row kept end to end in one string, with the end offset of
// each cell; cells past the last offset are empty. A row the chemistry run
// wrote also marks its computed cells, which hold their compact form (see
// cellule_calculee.h) and whose text is made when first asked for.
struct LigneTexte {
    QString texte;
    std::vector<int> fins;
    std::vector<std::uint64_t> calculees; // bit c: cell c is computed
    int nb_champs() const { return static_cast<int>(fins.size()); }
    // The cell as kept (the compact form of a computed cell).
    QStringView champ(int i) const
    {
        if (i < 0 || i >= nb_champs()) return {};
        const int debut = i == 0 ? 0 : fins[static_cast<size_t>(i - 1)];
        return QStringView(texte).sliced(debut, fins[static_cast<size_t>(i)] - debut);
    }
    bool calculee(int c) const
    {
        const auto m = static_cast<size_t>(c) >> 6;
        return c >= 0 && m < calculees.size() && (calculees[m] >> (c & 63) & 1);
    }
    void marquer(int c, bool calculee);

    // The text of the computed cells, made on demand; a copy or a change
    // makes it again.
    class Etendue {
    public:
        Etendue() = default;
        Etendue(const Etendue&) {}
        Etendue& operator=(const Etendue&)
        {
            oublier();
            return *this;
        }
        Etendue(Etendue&& o) noexcept : p_(o.p_.exchange(nullptr)) {}
        Etendue& operator=(Etendue&& o) noexcept
        {
            if (this != &o) detruire(p_.exchange(o.p_.exchange(nullptr)));
            return *this;
        }
        ~Etendue() { oublier(); }
        void oublier() { detruire(p_.exchange(nullptr)); }

    private:
        friend struct LigneTexte;
        static void detruire(TexteCalcule* t);
        mutable std::atomic<TexteCalcule*> p_{nullptr};
    };
    Etendue etendue;
    // The text of cell c, computed or not; valid until the row changes.
    QStringView texte_cellule(int c) const;
};

// A grid of text cells addressed as (column, row), with the row and column
// counts, fixed rows and columns, and column widths of a string grid. Row 0 of a
// grid with fixed rows holds the column headers.
//
// The cells of a row are kept in one string with the end offsets of its cells,
// so a table of 10,500 rows by 130 columns costs little more than its text.
// As a model, the grid shows the rows below the fixed ones; the first fixed row
// gives the column headers.
class Grille : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit Grille(int colonnes = 5, int lignes = 5, QObject* parent = nullptr);

    int ColCount() const { return col_count_; }
    int RowCount() const { return static_cast<int>(lignes_.size()); }
    void setColCount(int n);
    void setRowCount(int n);
    int FixedCols() const { return fixed_cols_; }
    int FixedRows() const { return fixed_rows_; }
    void setFixedCols(int n);
    void setFixedRows(int n);

    // Current cell (the grid's selection), as column and row.
    int Col = 1;
    int Row = 1;

    QString Cells(int col, int row) const { return cellule(col, row).toString(); }
    // A view of the cell's text, valid until the row is next changed. A
    // computed cell's text is made on the first demand (any thread may ask).
    QStringView cellule(int col, int row) const;
    // The cell as kept: the compact form of a computed cell (cellule_calculee.h).
    QStringView celluleBrute(int col, int row) const;
    bool estCalculee(int col, int row) const;
    // A row as the chemistry run builds it, put in place of row `row`; l then
    // holds the former row, for the caller to free where it costs least.
    void echangerLigne(int row, LigneTexte& l);
    // The row as kept (read-only), for a reader that walks it cell by cell.
    const LigneTexte* ligne(int row) const;
    void setCells(int col, int row, const QString& texte);
    bool estVide(int col, int row) const { return celluleBrute(col, row).isEmpty(); }

    // Every cell of the grid emptied; counts unchanged.
    void vider();
    // Cells, counts, fixed rows and columns, sizes and current cell taken from
    // another grid (a table set up once and handed out again); views are told
    // by one model reset.
    void copier(const Grille& source);
    // Rows inserted or removed at `ligne`, later rows moving down or up.
    void insererLigne(int ligne);
    void supprimerLigne(int ligne);
    // Exchanges two rows (sorting).
    void echangerLignes(int a, int b);
    // Several cells of one row at once (those whose flag is set in
    // `changees`, by column): the row's text is rebuilt once instead of being
    // moved for each cell. Nothing happens when they hold these texts already.
    void setCellsLigne(int row, const std::vector<QString>& textes, const std::vector<char>& changees);
    // Row `row` replaced by cells given end to end (texte) with the end offset of
    // each (fins); cells past them are empty. The grid widens to hold them.
    void setLigneTexte(int row, QString texte, std::vector<int> fins);
    // Every row replaced at once (row 0 first), the grid taking `colonnes`
    // columns or the widest row's count if larger. The former rows are handed
    // back, for the caller to free where it costs least.
    std::vector<LigneTexte> remplacerLignes(std::vector<LigneTexte> lignes, int colonnes);

    int ColWidths(int col) const;
    void setColWidths(int col, int largeur);
    int DefaultColWidth() const { return largeur_defaut_; }
    void setDefaultColWidth(int l) { largeur_defaut_ = l; }
    int RowHeights(int row) const;
    void setRowHeights(int row, int hauteur);
    int DefaultRowHeight() const { return hauteur_defaut_; }
    void setDefaultRowHeight(int h) { hauteur_defaut_ = h; }

    // Views show the headers in the user's language (entete_affichee); the
    // analysis table shows its column names as they are.
    void setEntetesTraduits(bool oui) { entetes_traduits_ = oui; }

    // The last column whose header (row 0, blanks trimmed) equals `nom`
    // (already trimmed); -1 when none. Answered from an index kept with the grid.
    int colonneEntete(QStringView nom) const;

    // Many changes in a row: views are told once, at the end, by a model reset.
    class Lot {
    public:
        explicit Lot(Grille& g);
        ~Lot();
        Lot(const Lot&) = delete;
        Lot& operator=(const Lot&) = delete;

    private:
        Grille& g_;
    };

    // Model
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Cells are editable in a view that allows it; the text goes to setCells.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& valeur, int role = Qt::EditRole) override;

signals:
    void geometrieChangee();

private:
    using Ligne = LigneTexte;

    void signaler_cellule(int col, int row);
    void debut_changement_structure();
    void fin_changement_structure();

    void entetes_changees() { index_entetes_valide_ = false; }

    std::vector<Ligne> lignes_;
    // (hash of the trimmed header, column), sorted: rebuilt after a header
    // change without a string or a node per column.
    mutable std::vector<std::pair<size_t, int>> index_entetes_;
    mutable bool index_entetes_valide_ = false;
    int col_count_;
    bool entetes_traduits_ = true;
    int fixed_cols_ = 1;
    int fixed_rows_ = 1;
    int largeur_defaut_ = 64;
    int hauteur_defaut_ = 24;
    std::vector<int> largeurs_;
    std::vector<int> hauteurs_;
    int lot_ = 0;
};
