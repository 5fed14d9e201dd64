#pragma once

#include "core/grille.h"
#include "diagrams/diag_base.h"
#include "diagrams/piper_dessin.h"

// The Piper diagram window. Its drawing choices are plain members named after
// their controls (OptionsPiper); titles and the group table are the project's.
class TForm3 : public TFormDiagramme, public OptionsPiper {
    Q_OBJECT

public:
    explicit TForm3(QWidget* parent = nullptr);

    // Its group table is the one the column lookup reads (groupes_piper).
    Grille& StringGrid2;

    // Print and export targets: the records drawn go to a copy, the screen's stay.
    void traite_canvas(QChar mode, Canvas& canvas, int larg, int haut) override;
    // The drawing into the given point records.
    void traite_canvas(QChar mode, Canvas& canvas, int larg, int haut, PointsPiper& points);
    void piper_graphe(QChar mode) { graphe(mode); }

protected:
    void dessine_ecran(QChar mode, Canvas& canvas, int larg, int haut) override;
};

extern TForm3* Form3;
