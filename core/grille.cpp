/*
 * Keeps a table of text cells packed row by row and shows it to Qt views as a model. A read takes
 * a slice of the row between two offsets or, for a computed cell, a slice of text made on first
 * demand and kept until the row changes. A write changes text and offsets together, then drops
 * that made text and, for row 0, the header index that colonneEntete searches. Views hear of a
 * change through a signal for the cell or row, or through a single model reset when lot_ shows
 * that a structure change or a Lot is under way.
 */
#include "core/grille.h"

#include "core/cellule_calculee.h"
#include "core/langue.h"

#include <QHash>

#include <algorithm>
#include <climits>
#include <mutex>

// The text of a row's computed cells; the other cells are empty in it.
class TexteCalcule {
public:
    QString texte;
    // Same length as the row's own offsets, so cell c runs from fins[c - 1] to fins[c] here too.
    std::vector<int> fins;
};

namespace {

// A name the program looks rows up by ("Carbone"), kept French in the grids
// and their files, shown in the language loaded.
QString cellule_affichee(const QString& texte)
{
    static const QHash<QString, int> messages = {{QStringLiteral("Carbone"), 2104}};
    const int n = messages.value(texte);
    if (n == 0 || n >= etat_programme().liste_messages.size()) return texte;
    return ww(n).trimmed();
}

// Texts are made at most once per row even when several threads ask at once.
std::mutex& verrou_etendue()
{
    static std::mutex m;
    return m;
}

// Trailing empty cells need no offsets.
void sans_vides_finales(std::vector<int>& fins)
{
    // Offsets {1, 3, 3, 3} become {1, 3}, and {0, 0} becomes {}; a lone offset is compared with 0
    // because there is none before it.
    while (!fins.empty() && (fins.size() == 1 ? fins.back() == 0 : fins.back() == fins[fins.size() - 2]))
        fins.pop_back();
}

} // namespace

// Kept here because the header only declares TexteCalcule, and delete needs the whole type to free
// its string and vector. A null pointer is accepted, so oublier works on a row with no made text.
void LigneTexte::Etendue::detruire(TexteCalcule* t)
{
    delete t;
}

// Flags are held 64 to a word: cell 70 is bit 6 of word 1. Clearing a flag past the last word does
// nothing, since a missing word already reads as not computed.
void LigneTexte::marquer(int c, bool oui)
{
    if (c < 0) return;
    const auto m = static_cast<size_t>(c) >> 6;
    if (m >= calculees.size()) {
        if (!oui) return;
        calculees.resize(m + 1, 0);
    }
    const std::uint64_t bit = std::uint64_t{1} << (c & 63);
    calculees[m] = oui ? (calculees[m] | bit) : (calculees[m] & ~bit);
}

QStringView LigneTexte::texte_cellule(int c) const
{
    if (!calculee(c)) return champ(c);
    // A flag may lie past the last offset; the cell is then empty, and without this test the
    // lookup in t->fins would run beyond its end.
    if (c >= nb_champs()) return {};
    // The acquire pairs with the release store below: a thread that sees the pointer also sees the
    // finished text and offsets.
    const TexteCalcule* t = etendue.p_.load(std::memory_order_acquire);
    if (!t) {
        const std::lock_guard<std::mutex> garde(verrou_etendue());
        // Another thread may have made the text while this one waited; the lock already orders
        // that write, so a relaxed load is enough.
        t = etendue.p_.load(std::memory_order_relaxed);
        if (!t) {
            auto n = new TexteCalcule;
            n->fins.resize(fins.size());
            for (int k = 0; k < nb_champs(); ++k) {
                if (calculee(k)) calculee::etendre(champ(k), n->texte);
                // Set for plain cells too, which gives them an empty slice and keeps the two
                // offset lists the same length.
                n->fins[static_cast<size_t>(k)] = static_cast<int>(n->texte.size());
            }
            etendue.p_.store(n, std::memory_order_release);
            t = n;
        }
    }
    const int debut = c == 0 ? 0 : t->fins[static_cast<size_t>(c - 1)];
    return QStringView(t->texte).sliced(debut, t->fins[static_cast<size_t>(c)] - debut);
}

Grille::Grille(int colonnes, int lignes, QObject* parent)
    : QAbstractTableModel(parent), lignes_(static_cast<size_t>(std::max(0, lignes))),
      col_count_(std::max(0, colonnes))
{
}

QStringView Grille::cellule(int col, int row) const
{
    if (row < 0 || row >= RowCount() || col < 0 || col >= col_count_) return {};
    return lignes_[static_cast<size_t>(row)].texte_cellule(col);
}

QStringView Grille::celluleBrute(int col, int row) const
{
    if (row < 0 || row >= RowCount() || col < 0 || col >= col_count_) return {};
    return lignes_[static_cast<size_t>(row)].champ(col);
}

bool Grille::estCalculee(int col, int row) const
{
    if (row < 0 || row >= RowCount() || col < 0 || col >= col_count_) return false;
    return lignes_[static_cast<size_t>(row)].calculee(col);
}

const LigneTexte* Grille::ligne(int row) const
{
    return row < 0 || row >= RowCount() ? nullptr : &lignes_[static_cast<size_t>(row)];
}

void Grille::echangerLigne(int row, LigneTexte& l)
{
    if (row < 0) return;
    if (row >= RowCount()) setRowCount(row + 1);
    if (l.nb_champs() > col_count_) setColCount(l.nb_champs());
    if (row == 0) entetes_changees();
    std::swap(lignes_[static_cast<size_t>(row)], l);
    lignes_[static_cast<size_t>(row)].etendue.oublier();
    if (lot_ == 0) {
        if (row < fixed_rows_)
            emit headerDataChanged(Qt::Horizontal, 0, col_count_ - 1);
        else
            emit dataChanged(index(row - fixed_rows_, 0), index(row - fixed_rows_, col_count_ - 1));
    }
}

void Grille::setCells(int col, int row, const QString& texte)
{
    if (row < 0 || col < 0) return;
    // Writing beyond the counts grows them, as a string grid keeps such cells.
    if (row >= RowCount()) setRowCount(row + 1);
    if (col >= col_count_) setColCount(col + 1);
    // Taken after the counts have grown, because setRowCount may move lignes_ in memory.
    Ligne& l = lignes_[static_cast<size_t>(row)];
    if (col >= static_cast<int>(l.fins.size())) {
        if (texte.isEmpty()) return;
        // The new offsets all equal the text's length, which makes the cells up to col empty
        // before the splice.
        l.fins.resize(static_cast<size_t>(col) + 1, static_cast<int>(l.texte.size()));
    }
    const int debut = col == 0 ? 0 : l.fins[static_cast<size_t>(col - 1)];
    const int fin = l.fins[static_cast<size_t>(col)];
    const int delta = static_cast<int>(texte.size()) - (fin - debut);
    // A computed cell goes on even when its compact form equals the new text, since its flag still
    // has to be cleared.
    if (delta == 0 && !l.calculee(col) && QStringView(l.texte).sliced(debut, fin - debut) == texte) return;
    if (row == 0) entetes_changees();
    l.texte.replace(debut, fin - debut, texte);
    // Later cells shift with the text: cells "ab" and "cd" have offsets {2, 4}; writing "xyz" in
    // the first gives {3, 5}.
    for (size_t i = static_cast<size_t>(col); i < l.fins.size(); ++i)
        l.fins[i] += delta;
    // A computed cell written as text is text from now on.
    l.marquer(col, false);
    // The made text follows the former offsets and would now give wrong slices.
    l.etendue.oublier();
    sans_vides_finales(l.fins);
    if (l.fins.empty()) l.texte.clear();
    signaler_cellule(col, row);
}

void Grille::setColCount(int n)
{
    n = std::max(0, n);
    if (n == col_count_) return;
    debut_changement_structure();
    if (n < col_count_) {
        for (Ligne& l : lignes_) {
            if (static_cast<int>(l.fins.size()) > n) {
                l.fins.resize(static_cast<size_t>(n));
                l.texte.truncate(n == 0 ? 0 : l.fins.back());
                sans_vides_finales(l.fins);
                // Clears to the end of the last word, so a column added back later does not report
                // its empty cells as computed.
                for (int c = n; c < static_cast<int>(l.calculees.size()) * 64; ++c)
                    l.marquer(c, false);
                l.etendue.oublier();
            }
        }
    }
    // Widening changes no row: a cell without an offset reads as empty.
    col_count_ = n;
    if (static_cast<int>(largeurs_.size()) > n) largeurs_.resize(static_cast<size_t>(n));
    fin_changement_structure();
}

void Grille::setRowCount(int n)
{
    n = std::max(0, n);
    if (n == RowCount()) return;
    debut_changement_structure();
    lignes_.resize(static_cast<size_t>(n));
    if (static_cast<int>(hauteurs_.size()) > n) hauteurs_.resize(static_cast<size_t>(n));
    fin_changement_structure();
}

void Grille::setFixedCols(int n)
{
    fixed_cols_ = std::max(0, n);
    emit geometrieChangee();
}

void Grille::setFixedRows(int n)
{
    if (n == fixed_rows_) return;
    debut_changement_structure();
    fixed_rows_ = std::max(0, n);
    fin_changement_structure();
}

// Row 0 goes with the rest, so named columns are not found until headers are written again.
// Widths, heights and fixed counts stay.
void Grille::vider()
{
    debut_changement_structure();
    for (Ligne& l : lignes_) {
        l.texte.clear();
        l.fins.clear();
        l.calculees.clear();
        l.etendue.oublier();
    }
    fin_changement_structure();
}

void Grille::copier(const Grille& source)
{
    if (&source == this) return;
    // Has to come before the copies: it marks the header index invalid, and the source's index and
    // its validity are taken over further down.
    debut_changement_structure();
    // Rows copy their text shared; a computed cell's text is made again on demand.
    lignes_ = source.lignes_;
    col_count_ = source.col_count_;
    fixed_cols_ = source.fixed_cols_;
    fixed_rows_ = source.fixed_rows_;
    largeur_defaut_ = source.largeur_defaut_;
    hauteur_defaut_ = source.hauteur_defaut_;
    largeurs_ = source.largeurs_;
    hauteurs_ = source.hauteurs_;
    entetes_traduits_ = source.entetes_traduits_;
    Col = source.Col;
    Row = source.Row;
    // Same headers, same index: a table handed out again is not indexed again.
    index_entetes_ = source.index_entetes_;
    index_entetes_valide_ = source.index_entetes_valide_;
    fin_changement_structure();
}

void Grille::insererLigne(int ligne)
{
    // Places out of range are brought to the nearest end: with 5 rows, 9 appends and -2 inserts
    // before row 0.
    ligne = std::clamp(ligne, 0, RowCount());
    debut_changement_structure();
    lignes_.insert(lignes_.begin() + ligne, Ligne{});
    fin_changement_structure();
}

void Grille::supprimerLigne(int ligne)
{
    if (ligne < 0 || ligne >= RowCount()) return;
    debut_changement_structure();
    lignes_.erase(lignes_.begin() + ligne);
    fin_changement_structure();
}

void Grille::echangerLignes(int a, int b)
{
    if (a == b || a < 0 || b < 0 || a >= RowCount() || b >= RowCount()) return;
    std::swap(lignes_[static_cast<size_t>(a)], lignes_[static_cast<size_t>(b)]);
    if (a == 0 || b == 0) entetes_changees();
    if (lot_ == 0) {
        for (int r : {a, b}) {
            if (r < fixed_rows_)
                emit headerDataChanged(Qt::Horizontal, 0, col_count_ - 1);
            else
                emit dataChanged(index(r - fixed_rows_, 0), index(r - fixed_rows_, col_count_ - 1));
        }
    }
}

// Works in two passes: the first finds the last cell that really changes and the growth of the
// text, the second builds new text and offsets beside the old ones and then moves them in.
void Grille::setCellsLigne(int row, const std::vector<QString>& textes, const std::vector<char>& changees)
{
    if (row < 0) return;
    const int n = static_cast<int>(std::min(textes.size(), changees.size()));
    int derniere = -1;
    qsizetype ajout = 0;
    const Ligne* avant_l = ligne(row);
    for (int c = 0; c < n; ++c) {
        if (!changees[static_cast<size_t>(c)]) continue;
        const QStringView avant = celluleBrute(c, row);
        // Compares the kept form; a computed cell counts as changed even when the text is the
        // same, since it has to become plain text.
        if (avant != textes[static_cast<size_t>(c)] || (avant_l && avant_l->calculee(c))) {
            derniere = c;
            ajout += textes[static_cast<size_t>(c)].size() - avant.size();
        }
    }
    if (derniere < 0) return;
    if (row >= RowCount()) setRowCount(row + 1);
    if (derniere >= col_count_) setColCount(derniere + 1);
    Ligne& l = lignes_[static_cast<size_t>(row)];
    const int cellules = std::max(static_cast<int>(l.fins.size()), derniere + 1);
    QString texte;
    texte.reserve(l.texte.size() + ajout);
    std::vector<int> fins(static_cast<size_t>(cellules));
    for (int c = 0; c < cellules; ++c) {
        if (c < n && changees[static_cast<size_t>(c)]) {
            texte += textes[static_cast<size_t>(c)];
            l.marquer(c, false);
        } else {
            // Reads the old text through the old offsets, so both must stay in place until the
            // loop ends.
            texte += l.champ(c);
        }
        fins[static_cast<size_t>(c)] = static_cast<int>(texte.size());
    }
    sans_vides_finales(fins);
    if (row == 0) entetes_changees();
    l.texte = std::move(texte);
    l.fins = std::move(fins);
    l.etendue.oublier();
    if (l.fins.empty()) l.texte.clear();
    for (int c = 0; c <= derniere; ++c)
        if (changees[static_cast<size_t>(c)]) signaler_cellule(c, row);
}

int Grille::ColWidths(int col) const
{
    if (col >= 0 && col < static_cast<int>(largeurs_.size()) && largeurs_[static_cast<size_t>(col)] >= 0)
        return largeurs_[static_cast<size_t>(col)];
    return largeur_defaut_;
}

void Grille::setColWidths(int col, int largeur)
{
    if (col < 0) return;
    // The gap is filled with -1 so that columns before col keep the default width, even if that
    // default changes later.
    if (col >= static_cast<int>(largeurs_.size())) largeurs_.resize(static_cast<size_t>(col) + 1, -1);
    largeurs_[static_cast<size_t>(col)] = largeur;
    if (lot_ == 0) emit geometrieChangee();
}

int Grille::RowHeights(int row) const
{
    if (row >= 0 && row < static_cast<int>(hauteurs_.size()) && hauteurs_[static_cast<size_t>(row)] >= 0)
        return hauteurs_[static_cast<size_t>(row)];
    return hauteur_defaut_;
}

void Grille::setRowHeights(int row, int hauteur)
{
    if (row < 0) return;
    if (row >= static_cast<int>(hauteurs_.size())) hauteurs_.resize(static_cast<size_t>(row) + 1, -1);
    hauteurs_[static_cast<size_t>(row)] = hauteur;
    if (lot_ == 0) emit geometrieChangee();
}

Grille::Lot::Lot(Grille& g) : g_(g)
{
    // Only the outermost Lot or structure change opens the reset; with two nested, lot_ goes 1, 2,
    // 1, 0 and the views are told at 0.
    if (g_.lot_++ == 0) g_.beginResetModel();
}

Grille::Lot::~Lot()
{
    if (--g_.lot_ == 0) {
        g_.endResetModel();
        emit g_.geometrieChangee();
    }
}

void Grille::signaler_cellule(int col, int row)
{
    if (lot_ > 0) return;
    // A fixed row belongs to the header; the others are numbered from the first row below the
    // fixed ones, so grid row 5 with one fixed row is model row 4.
    if (row < fixed_rows_)
        emit headerDataChanged(Qt::Horizontal, col, col);
    else
        emit dataChanged(index(row - fixed_rows_, col), index(row - fixed_rows_, col));
}

void Grille::debut_changement_structure()
{
    entetes_changees();
    if (lot_++ == 0) beginResetModel();
}

void Grille::fin_changement_structure()
{
    if (--lot_ == 0) {
        endResetModel();
        emit geometrieChangee();
    }
}

int Grille::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(0, RowCount() - fixed_rows_);
}

int Grille::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : col_count_;
}

QVariant Grille::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole && entetes_traduits_)
        return cellule_affichee(cellule(index.column(), index.row() + fixed_rows_).toString());
    // An editor gets the stored text, not the translated one, so a translation on show is not
    // written back by setData.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return cellule(index.column(), index.row() + fixed_rows_).toString();
    return {};
}

QVariant Grille::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) {
        if (fixed_rows_ == 0) return QString::number(section);
        // A header may hold TABs (it splits into columns once pasted in a spreadsheet).
        QString t = cellule(section, 0).toString();
        t.replace(QLatin1Char('\t'), QLatin1Char(' '));
        return entetes_traduits_ ? entete_affichee(t) : t;
    }
    return QString::number(section + fixed_rows_);
}

Qt::ItemFlags Grille::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index) | (index.isValid() ? Qt::ItemIsEditable : Qt::NoItemFlags);
}

bool Grille::setData(const QModelIndex& index, const QVariant& valeur, int role)
{
    if (!index.isValid() || role != Qt::EditRole) return false;
    setCells(index.column(), index.row() + fixed_rows_, valeur.toString());
    return true;
}

int Grille::colonneEntete(QStringView nom) const
{
    const auto entete = [this](int c) {
        QStringView e = cellule(c, 0);
        while (!e.isEmpty() && e.front() == QLatin1Char(' '))
            e = e.sliced(1);
        while (!e.isEmpty() && e.back() == QLatin1Char(' '))
            e.chop(1);
        return e;
    };
    if (!index_entetes_valide_) {
        index_entetes_.clear();
        index_entetes_.reserve(static_cast<size_t>(col_count_));
        for (int c = 0; c < col_count_; ++c)
            index_entetes_.emplace_back(qHash(entete(c)), c);
        std::sort(index_entetes_.begin(), index_entetes_.end());
        index_entetes_valide_ = true;
    }
    const size_t h = qHash(nom);
    // Pairs sort by hash, then column, and real columns lie between -1 and INT_MAX, so the two
    // bounds enclose the entries of this hash.
    const auto debut =
        std::lower_bound(index_entetes_.begin(), index_entetes_.end(), std::pair<size_t, int>(h, -1));
    // Same hash: the last column whose header is nom wins.
    for (auto it = std::upper_bound(debut, index_entetes_.end(), std::pair<size_t, int>(h, INT_MAX));
         it != debut;) {
        --it;
        // Different headers may share a hash, so the text decides. Going backwards, a name in
        // columns 4 and 9 gives 9.
        if (entete(it->second) == nom) return it->second;
    }
    return -1;
}

std::vector<LigneTexte> Grille::remplacerLignes(std::vector<LigneTexte> lignes, int colonnes)
{
    debut_changement_structure();
    // 10 columns asked for and a row of 12 cells give 12, so no stored cell lies outside the grid.
    for (const LigneTexte& l : lignes)
        colonnes = std::max(colonnes, l.nb_champs());
    col_count_ = std::max(0, colonnes);
    lignes_.swap(lignes);
    if (static_cast<int>(largeurs_.size()) > col_count_) largeurs_.resize(static_cast<size_t>(col_count_));
    if (hauteurs_.size() > lignes_.size()) hauteurs_.resize(lignes_.size());
    entetes_changees();
    fin_changement_structure();
    return lignes;
}

void Grille::setLigneTexte(int row, QString texte, std::vector<int> fins)
{
    if (row < 0) return;
    if (row >= RowCount()) setRowCount(row + 1);
    // Widens on the offsets as given, before trailing empty cells are cut, so these still count as
    // columns.
    if (static_cast<int>(fins.size()) > col_count_) setColCount(static_cast<int>(fins.size()));
    sans_vides_finales(fins);
    texte.truncate(fins.empty() ? 0 : fins.back());
    if (row == 0) entetes_changees();
    Ligne& l = lignes_[static_cast<size_t>(row)];
    l.texte = std::move(texte);
    l.fins = std::move(fins);
    // The new cells are plain text; a flag left from the former row would have them expanded as
    // compact forms.
    l.calculees.clear();
    l.etendue.oublier();
    if (lot_ == 0) {
        if (row < fixed_rows_)
            emit headerDataChanged(Qt::Horizontal, 0, col_count_ - 1);
        else
            emit dataChanged(index(row - fixed_rows_, 0), index(row - fixed_rows_, col_count_ - 1));
    }
}
