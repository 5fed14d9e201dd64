#pragma once

#include "render/dessin.h"
#include "render/ph_calcul.h"

#include <QChar>
#include <QString>

// The titration curve drawn on any canvas: title, axes with their grid, pKa
// lines, two indicator strips, pH against the added volume, and on request the
// second derivative, the Gran-type function and the species shares.
// Widget-free; the window passes its controls in OptionsPh.

// What a drawing leaves for the window: its read-outs, and the model and the
// window on the simulation's scale, which the mouse read-out uses until the
// next drawing.
struct ResultatPh {
    bool courbe = false; // false when the sample or the reagent could not be titrated
    ModelePh modele;
    FenetrePh fenetre;
    Titrage titrage;
    QString texte_depart;                      // "pH(v)=" of the first step
    std::array<QString, 3> texte_equivalences; // the same at each equivalence point
    // Concentrations of A..D at the last computed pH, mol/L.
    double fraction_a = 0, fraction_b = 0, fraction_c = 0, fraction_d = 0;
};

// The whole drawing for a target of larg x haut pixels, in thousandths of the
// width. Mode 'E' frames it, 'e' draws over what the canvas holds (no white
// fill). Nothing stops the
// drawing: bad numbers are replaced and noted in problemes, which the caller
// shows once afterwards.
ResultatPh dessiner_ph(const OptionsPh& o, QChar mode, Canvas& canvas, int larg, int haut,
                       ProblemesDessin& problemes);
