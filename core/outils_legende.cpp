/*
 * Edits the legend column of a grid and writes group numbers into the "Groupe" column of the
 * analysis table. Row 0 is the header, so rows are counted from 1, and analysis columns are found
 * by their header text at each call: without "Groupe", no analysis is changed. For matching, names
 * and patterns go through the same folding before they are compared. A snapshot must be taken with
 * prendre before a bulk change; restaurer then finds each analysis again by its content, or
 * failing that by its identity.
 */
#include "core/outils_legende.h"

#include "core/util_texte.h"

#include <QHash>

#include <algorithm>

namespace {

constexpr int derniere_legende = 30;

// The last legend row to handle: 30, or less in a shorter grid. A grid with only its header gives
// 0, so the loops from row 1 do nothing.
int fin_legendes(const Grille& legende)
{
    return std::min(derniere_legende, legende.RowCount() - 1);
}

// With sans_casse, "nord, été," gives the two patterns NORD and ETE.
QStringList motifs(QStringView legende, bool sans_casse)
{
    QStringList l;
    for (QStringView morceau : legende.split(QLatin1Char(','))) {
        QString m = trim_gauche_droite(morceau);
        // An empty pattern (a legend ending with a comma) would match every name.
        if (m.isEmpty()) continue;
        if (sans_casse) sans_accents_majuscules(m);
        l << m;
    }
    return l;
}

// Compares the texts exactly as they stand: any folding must already have been done on both sides.
bool correspond(const QString& v, const QString& motif, ModeCorrespondance mode)
{
    switch (mode) {
    case ModeCorrespondance::complete:
        return v == motif;
    case ModeCorrespondance::debut:
        return v.startsWith(motif);
    case ModeCorrespondance::inclus:
        return v.contains(motif);
    }
    return false;
}

// Headers the table lacks are left out, so an index in the result does not tell which name it came
// from.
std::vector<int> colonnes_nommees(const Grille& table, std::initializer_list<const char16_t*> noms)
{
    std::vector<int> c;
    for (const char16_t* nom : noms) {
        const int i = table.colonneEntete(QStringView(nom));
        if (i >= 0) c.push_back(i);
    }
    return c;
}

} // namespace

void sans_accents_majuscules(QString& s)
{
    for (QChar& c : s) {
        switch (c.unicode()) {
        case u'è':
        case u'é':
        case u'ê':
        case u'ë':
            c = QLatin1Char('E');
            break;
        case u'à':
        case u'â':
        case u'ä':
            c = QLatin1Char('A');
            break;
        case u'ù':
        case u'ü':
            c = QLatin1Char('U');
            break;
        default:
            // A small letter lies 32 above its capital: 'a' is 97, 'A' is 65.
            if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
        }
    }
}

void effacer_legendes(Grille& legende, int depuis)
{
    for (int r = std::max(depuis, 1); r <= fin_legendes(legende); ++r)
        legende.setCells(1, r, QString());
}

// Sorts and writes the legends first, noting each row's new place in nouveau, then translates the
// analyses' groups through it. With "sud", "", "est" in rows 1 to 3, est goes from 3 to 1, sud
// from 1 to 2 and the empty row from 2 to 3, so an analysis of group 3 becomes group 1.
int trier_legendes(Grille& legende, int depuis, Grille* table, int nb)
{
    depuis = std::max(depuis, 1);
    const int fin = fin_legendes(legende);
    // Each row's new place: the non-empty legends sorted, then the empty ones
    // in their order, so that every group of the range has a number to go to.
    struct Rang {
        int ligne;
        QString texte;
    };
    std::vector<Rang> pleins, vides;
    for (int r = depuis; r <= fin; ++r) {
        const QString t = trim_gauche_droite(legende.cellule(1, r));
        (t.isEmpty() ? vides : pleins).push_back({r, t});
    }
    // A stable sort: legends that differ only in case keep their order.
    std::stable_sort(pleins.begin(), pleins.end(), [](const Rang& a, const Rang& b) {
        return a.texte.compare(b.texte, Qt::CaseInsensitive) < 0;
    });
    pleins.insert(pleins.end(), vides.begin(), vides.end());
    QHash<int, int> nouveau;
    for (size_t i = 0; i < pleins.size(); ++i)
        nouveau.insert(pleins[i].ligne, depuis + static_cast<int>(i));
    for (size_t i = 0; i < pleins.size(); ++i)
        legende.setCells(1, depuis + static_cast<int>(i), pleins[i].texte);

    // The samples follow their legend.
    int changes = 0;
    const int colonne = table ? table->colonneEntete(u"Groupe") : -1;
    if (colonne < 0) return 0;
    Grille::Lot lot(*table);
    for (int r = 1; r <= nb && r < table->RowCount(); ++r) {
        bool ok = false;
        const int g = trim_gauche_droite(table->cellule(colonne, r)).toInt(&ok);
        // An empty cell or one that is not a whole number stays as it is.
        if (!ok) continue;
        // A group's number is taken to be its legend's row. A number outside the sorted rows is
        // not in the map and gives itself, hence no change.
        const int n = nouveau.value(g, g);
        if (n == g) continue;
        table->setCells(colonne, r, QString::number(n));
        ++changes;
    }
    return changes;
}

// Lines are written as they come, untrimmed; an empty one empties its row, and rows below the last
// line keep their legend.
void coller_legendes(Grille& legende, int depuis, const QStringList& lignes)
{
    depuis = std::max(depuis, 1);
    for (qsizetype i = 0; i < lignes.size() && depuis + i <= fin_legendes(legende); ++i)
        legende.setCells(1, depuis + static_cast<int>(i), lignes[i]);
}

QStringList legendes_a_copier(const Grille& legende)
{
    QStringList l;
    const int fin = fin_legendes(legende);
    for (int r = 1; r <= fin; ++r) {
        const bool vide = legende.estVide(1, r);
        // A lone empty legend between two others is kept, so that each line still stands for its
        // row when pasted back: "a", "", "b", "", "" gives "a", "", "b". The test on fin comes
        // first so that the row after the last is not read.
        if (vide && (r == fin || legende.estVide(1, r + 1))) break;
        l << legende.Cells(1, r);
    }
    return l;
}

// Fills down to the grid's last row, without the limit of fin_legendes.
bool recopier_legende(Grille& legende, int ligne)
{
    if (ligne < 1 || ligne + 1 >= legende.RowCount()) return false;
    const QString t = legende.Cells(1, ligne);
    for (int r = ligne + 1; r < legende.RowCount(); ++r)
        legende.setCells(1, r, t);
    return true;
}

bool copier_legende_vers_tables(const Grille& legende, const QList<Grille*>& tables)
{
    bool change = false;
    for (Grille* t : tables) {
        // Column 2 is written below, so a table needs at least three columns.
        if (!t || t->ColCount() < 3) continue;
        for (int r = 1; r < legende.RowCount() && r < t->RowCount(); ++r) {
            for (auto [source, cible] : {std::pair{0, 0}, std::pair{1, 2}}) {
                // Equal cells are skipped, so that the result reports real changes only.
                if (t->cellule(cible, r) == legende.cellule(source, r)) continue;
                t->setCells(cible, r, legende.Cells(source, r));
                change = true;
            }
        }
    }
    return change;
}

// Goes through legends, then patterns, then analyses, and writes at each match, which is why the
// last match wins. With non_affectes it is the reverse: an analysis given a number by one match is
// skipped by the next ones. Without it, an analysis that fits two patterns adds 2 to
// correspondances but at most 1 to modifications.
ResultatGrouper grouper_par_noms(Grille& table, int nb, const Grille& legende, const OptionsGrouper& o)
{
    ResultatGrouper res;
    const int colonne_groupe = table.colonneEntete(u"Groupe");
    const int colonne = table.colonneEntete(o.par_libelle ? QStringView(u"Libellé") : QStringView(u"Nom"));
    if (colonne_groupe < 0 || colonne < 0) return res;
    // Keeps rows within the table; avant and noms then hold row r at index r - 1.
    nb = std::min(nb, table.RowCount() - 1);
    // Read before any emptying, so that a group emptied and then given back the same number does
    // not count as modified.
    QStringList avant;
    for (int r = 1; r <= nb; ++r)
        avant << table.Cells(colonne_groupe, r);
    Grille::Lot lot(table);
    if (o.vider_d_abord)
        for (int r = 1; r <= nb; ++r)
            table.setCells(colonne_groupe, r, QString());

    // Names folded once, not once per pattern.
    QStringList noms;
    for (int r = 1; r <= nb; ++r) {
        QString v = trim_gauche_droite(table.cellule(colonne, r));
        if (o.sans_casse) sans_accents_majuscules(v);
        noms << v;
    }
    for (int g = 1; g <= fin_legendes(legende); ++g) {
        const QString numero = legende.Cells(0, g);
        for (const QString& motif : motifs(legende.cellule(1, g), o.sans_casse)) {
            for (int r = 1; r <= nb; ++r) {
                // The cell is read afresh for each pattern: it reflects the matches already made,
                // and the emptying when vider_d_abord is set.
                if (o.non_affectes && !vue_trim(table.cellule(colonne_groupe, r)).isEmpty()) continue;
                if (!correspond(noms[r - 1], motif, o.mode)) continue;
                table.setCells(colonne_groupe, r, numero);
                ++res.correspondances;
            }
        }
    }
    for (int r = 1; r <= nb; ++r)
        if (table.cellule(colonne_groupe, r) != avant[r - 1]) ++res.modifications;
    return res;
}

SauvegardeGroupes::Echantillon SauvegardeGroupes::lire(const Grille& table, int r,
                                                       const std::vector<int>& identite,
                                                       const std::vector<int>& autres, int colonne_groupe)
{
    Echantillon e;
    for (int c : identite) {
        e.identite += table.cellule(c, r);
        // The separator keeps neighbouring cells apart: "ab", "c" and "a", "bc" would otherwise
        // give the same identity.
        e.identite += QChar(0x1f);
    }
    size_t h = 0;
    // Each hash is the seed of the next, so the result depends on the order of the columns as well
    // as on their texts.
    for (int c : autres)
        h = qHash(table.cellule(c, r), h);
    e.contenu = h;
    e.groupe = table.Cells(colonne_groupe, r);
    return e;
}

namespace {

struct ColonnesEchantillon {
    std::vector<int> identite;
    std::vector<int> autres;
    int groupe = -1;
};

ColonnesEchantillon colonnes_echantillon(const Grille& table)
{
    ColonnesEchantillon c;
    c.identite = colonnes_nommees(table, {u"n", u"Nom", u"Libellé", u"Date"});
    // Kept apart from the content: a grouping changes this column, and analyses compared on it
    // would no longer be recognised.
    c.groupe = table.colonneEntete(u"Groupe");
    // The selection columns change with a click: they do not tell samples apart.
    const std::vector<int> selection = colonnes_nommees(
        table, {u"Groupe", u"Piper", u"Schoeller", u"Stiff", u"XY", u"Korjinski", u"Phreeq", u"Stat"});
    for (int i = 0; i < table.ColCount(); ++i)
        if (std::find(c.identite.begin(), c.identite.end(), i) == c.identite.end() &&
            std::find(selection.begin(), selection.end(), i) == selection.end())
            c.autres.push_back(i);
    return c;
}

} // namespace

SauvegardeGroupes SauvegardeGroupes::prendre(const Grille& table, int nb, const Grille& legende)
{
    SauvegardeGroupes s;
    // Set even when there is nothing to save, so that vide() tells a missing snapshot from an
    // empty one.
    s.prise_ = true;
    const ColonnesEchantillon c = colonnes_echantillon(table);
    if (c.groupe >= 0)
        for (int r = 1; r <= nb && r < table.RowCount(); ++r)
            s.echantillons_.push_back(lire(table, r, c.identite, c.autres, c.groupe));
    for (int r = 1; r <= fin_legendes(legende); ++r)
        s.legendes_ << legende.Cells(1, r);
    return s;
}

// The first pass pairs rows of equal identity and content, the second the remaining rows by
// identity alone. If two saved analyses share an identity and the table now has one edited row of
// it, two candidates are free: the row is left alone and both count as not found.
int SauvegardeGroupes::restaurer(Grille& table, int nb, Grille& legende) const
{
    if (!prise_) return 0;
    for (int r = 1; r <= fin_legendes(legende) && r <= legendes_.size(); ++r)
        legende.setCells(1, r, legendes_[r - 1]);
    const ColonnesEchantillon c = colonnes_echantillon(table);
    // The legends are already back at this point; without a "Groupe" column no analysis can be, so
    // all count as not found.
    if (c.groupe < 0) return static_cast<int>(echantillons_.size());
    nb = std::min(nb, table.RowCount() - 1);

    // Same sample: same identity and content. Equal samples take the saved
    // groups in table order.
    QHash<QString, QList<int>> par_contenu;
    QHash<QString, QList<int>> par_identite;
    for (int i = 0; i < static_cast<int>(echantillons_.size()); ++i) {
        const Echantillon& e = echantillons_[static_cast<size_t>(i)];
        par_contenu[e.identite + QString::number(e.contenu)] << i;
        par_identite[e.identite] << i;
    }
    std::vector<char> pris(echantillons_.size(), 0);
    std::vector<Echantillon> lignes;
    std::vector<int> restes;
    Grille::Lot lot(table);
    for (int r = 1; r <= nb; ++r) {
        lignes.push_back(lire(table, r, c.identite, c.autres, c.groupe));
        const Echantillon& e = lignes.back();
        QList<int>& candidats = par_contenu[e.identite + QString::number(e.contenu)];
        if (candidats.isEmpty()) {
            restes.push_back(r);
            continue;
        }
        // Taken off the list, so that one saved analysis serves one row only.
        const int i = candidats.takeFirst();
        pris[static_cast<size_t>(i)] = 1;
        table.setCells(c.groupe, r, echantillons_[static_cast<size_t>(i)].groupe);
    }
    // A sample edited since keeps its name: it is found by that name alone,
    // when the name is still unambiguous on both sides.
    QHash<QString, int> restes_par_identite;
    // Counted over all the remaining rows before any is paired, since a second row of the same
    // identity may come later.
    for (int r : restes)
        ++restes_par_identite[lignes[static_cast<size_t>(r - 1)].identite];
    for (int r : restes) {
        const QString& identite = lignes[static_cast<size_t>(r - 1)].identite;
        if (restes_par_identite.value(identite) != 1) continue;
        int trouve = -1, libres = 0;
        for (int i : par_identite.value(identite))
            if (!pris[static_cast<size_t>(i)]) {
                trouve = i;
                ++libres;
            }
        if (libres != 1) continue;
        pris[static_cast<size_t>(trouve)] = 1;
        table.setCells(c.groupe, r, echantillons_[static_cast<size_t>(trouve)].groupe);
    }
    return static_cast<int>(std::count(pris.begin(), pris.end(), 0));
}
