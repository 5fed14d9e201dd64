#pragma once

#include "core/grille.h"
#include "render/riverside_dessin.h"
#include "ui/commun/diag_base.h"

// The Riverside and Wilcox irrigation diagrams window. Its drawing choices are
// plain members named after their controls (OptionsRiverside).
class TForm10 : public TFormDiagramme, public OptionsRiverside {
    Q_OBJECT

public:
    explicit TForm10(QWidget* parent = nullptr);

    // The window's group table. Until the XY window holds the master table,
    // it is the Piper one, which the other group tables follow.
    Grille& StringGrid2;

    // Print and export: the points drawn go to a copy, the screen's stay
    // what the mouse reads.
    void traite_canvas(QChar mode, Canvas& canvas, int larg, int haut) override;
    void divers_graphe(QChar mode) { graphe(mode); }

protected:
    // The screen drawing records its points in points_anions.
    void dessine_ecran(QChar mode, Canvas& canvas, int larg, int haut) override;
};

extern TForm10* Form10;
