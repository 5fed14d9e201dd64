#pragma once

#include "core/reglages_fenetres.h"

#include <QtGlobal>

#include <array>
#include <cstddef>
#include <vector>

struct Projet;

// How a window that acts on the samples of its last screen drawing finds them
// again after the analysis table changed: the rows followed by their content,
// and the moved labels that follow their samples.

// Which row holds now the sample that a row held at the last drawing: rows
// are known by their content, so a sort, an insertion or a deletion since the
// drawing does not make the window act on another sample.
class SuiviLignes {
public:
    explicit SuiviLignes(const Projet& projet) : projet_(projet) {}
    void photographier(); // the analysis table, now
    // The current row of the sample that was in row_au_dessin; 0 when gone.
    int ligne_courante(int ligne_au_dessin) const;
    // The row the sample now in ligne was in at the drawing; 0 when not drawn.
    int ligne_au_dessin(int ligne) const;

private:
    const Projet& projet_;           // the analysis table and its row count
    std::vector<size_t> empreintes_; // index = row at the drawing
};

// Moved labels are kept by table row: they follow their samples through the
// sorts, insertions and deletions made between two screen drawings. When
// someone else wrote the labels meanwhile (a project file read, a reset),
// theirs are by the current rows already and stay as they are.
class EtiquettesSuivies {
public:
    using Tables = std::array<TablePoints*, 3>;
    // Before a screen drawing; suivi holds the rows of the last drawing.
    void suivre(const Tables& tables, const SuiviLignes& suivi, int nb);
    // After it: the labels as drawn.
    void retenir(const Tables& tables, int nb);
    // A label moved by the window, in the row of the last drawing.
    void deplacer(const Tables& tables, int table, int ligne_au_dessin, int x, int y);

private:
    struct Etiquette {
        quint8 deplacee = 0;
        int x = 0, y = 0;
        bool operator==(const Etiquette&) const = default;
    };
    static Etiquette de(const TablePoints& t, int ligne);
    std::array<std::vector<Etiquette>, 3> retenues_;
};
