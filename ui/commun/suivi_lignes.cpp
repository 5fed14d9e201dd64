/*
 * Follows samples and their moved labels through changes of the analysis table by hashing the
 * cells of each row. photographier stores one hash per row at a drawing; the two lookups then
 * translate between a row at that drawing and a row now, in either direction. The label keeper
 * builds on them: suivre rewrites the three point tables for the current row order, retenir copies
 * the labels once drawn, and deplacer records a move made in between. suivre needs the hashes of
 * the previous drawing, so it must run before photographier takes new ones.
 */
#include "ui/commun/suivi_lignes.h"
#include "core/projet.h"

#include "core/tableau.h"
#include "render/dessin.h"

#include <QHash>

#include <algorithm>

namespace {

// A row known by its content.
size_t empreinte(const Grille& g, int r)
{
    // Each cell is hashed with the result so far as seed, so column order counts. Editing any cell
    // normally makes the row unknown to the lookups.
    size_t h = 0;
    for (int c = 0; c < g.ColCount(); ++c)
        h = qHashMulti(h, g.Cells(c, r));
    return h;
}

} // namespace

void SuiviLignes::photographier()
{
    const Grille& g = projet_.tableau.analyses;
    // The entry at index 0 stands for the heading row, so that an index equals a row number.
    empreintes_.assign(1, 0);
    for (int r = 1; r <= projet_.nb_analyse && r < g.RowCount(); ++r)
        empreintes_.push_back(empreinte(g, r));
}

int SuiviLignes::ligne_courante(int ligne_au_dessin) const
{
    // Before the first photographier call the vector is empty and every row gives 0.
    if (ligne_au_dessin < 1 || static_cast<size_t>(ligne_au_dessin) >= empreintes_.size()) return 0;
    const Grille& g = projet_.tableau.analyses;
    const size_t voulue = empreintes_[static_cast<size_t>(ligne_au_dessin)];
    const int n = std::min(projet_.nb_analyse, g.RowCount() - 1);
    // Trying the same row first keeps twins apart: if rows 2 and 5 hold equal cells, 5 answers 5,
    // where the search alone would answer 2.
    if (ligne_au_dessin <= n && empreinte(g, ligne_au_dessin) == voulue) return ligne_au_dessin;
    for (int r = 1; r <= n; ++r)
        if (empreinte(g, r) == voulue) return r;
    return 0;
}

int SuiviLignes::ligne_au_dessin(int ligne) const
{
    const Grille& g = projet_.tableau.analyses;
    if (ligne < 1 || ligne >= g.RowCount() || ligne > projet_.nb_analyse) return 0;
    const size_t e = empreinte(g, ligne);
    if (static_cast<size_t>(ligne) < empreintes_.size() && empreintes_[static_cast<size_t>(ligne)] == e)
        return ligne;
    for (size_t r = 1; r < empreintes_.size(); ++r)
        if (empreintes_[r] == e) return static_cast<int>(r);
    return 0;
}

EtiquettesSuivies::Etiquette EtiquettesSuivies::de(const TablePoints& t, int ligne)
{
    if (ligne < 1 || static_cast<size_t>(ligne) >= t.size()) return {};
    const point_dessin& p = t[static_cast<size_t>(ligne)];
    return {p.deplacee, p.etiquette_x, p.etiquette_y};
}

void EtiquettesSuivies::retenir(const Tables& tables, int nb)
{
    for (size_t k = 0; k < tables.size(); ++k) {
        retenues_[k].assign(1, Etiquette{});
        for (int r = 1; r <= nb; ++r)
            retenues_[k].push_back(de(*tables[k], r));
    }
}

void EtiquettesSuivies::deplacer(const Tables& tables, int table, int ligne_au_dessin, int x, int y)
{
    TablePoints& t = *tables[static_cast<size_t>(table)];
    agrandir_points(t, ligne_au_dessin);
    point_dessin& p = t[static_cast<size_t>(ligne_au_dessin)];
    p.deplacee = 1;
    p.etiquette_x = x;
    p.etiquette_y = y;
    std::vector<Etiquette>& r = retenues_[static_cast<size_t>(table)];
    // The kept copy must follow the table, or the next suivre would take this move for someone
    // else's writing and stop.
    if (static_cast<size_t>(ligne_au_dessin) < r.size())
        r[static_cast<size_t>(ligne_au_dessin)] = de(t, ligne_au_dessin);
}

void EtiquettesSuivies::suivre(const Tables& tables, const SuiviLignes& suivi, int nb)
{
    for (size_t k = 0; k < tables.size(); ++k) {
        const std::vector<Etiquette>& r = retenues_[k];
        // Nothing was retained, before the first drawing or with no samples, so there is nothing
        // to carry over.
        if (r.size() <= 1) return;
        for (size_t i = 1; i < r.size(); ++i)
            if (de(*tables[k], static_cast<int>(i)) != r[i]) return;
    }
    for (size_t k = 0; k < tables.size(); ++k) {
        const std::vector<Etiquette>& r = retenues_[k];
        TablePoints& t = *tables[k];
        agrandir_points(t, nb);
        for (int i = 1; i <= nb; ++i) {
            // A row edited since (no longer found) keeps its own label; a
            // sample new to the table has none moved.
            int avant = suivi.ligne_au_dessin(i);
            if (avant == 0 && static_cast<size_t>(i) < r.size() && suivi.ligne_courante(i) == 0) avant = i;
            const Etiquette e = avant > 0 && static_cast<size_t>(avant) < r.size()
                                    ? r[static_cast<size_t>(avant)]
                                    : Etiquette{};
            point_dessin& p = t[static_cast<size_t>(i)];
            p.deplacee = e.deplacee;
            // An unmoved label keeps the coordinates already in the table.
            if (e.deplacee) {
                p.etiquette_x = e.x;
                p.etiquette_y = e.y;
            }
        }
    }
}
