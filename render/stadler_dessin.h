#pragma once

#include "render/dessin.h"

#include <QChar>
#include <QString>

#include <array>

// The Stabler diagram: for each water numbered in the "Stiff" column, two
// bars of the same length, the cations' shares of their sum above and the
// anions' below (meq/L, whole per cent). The waters and their columns are the
// Stiff diagram's. Widget-free; the window fills the choices below from its
// controls.

// An ion panel: the segment's fill and the colour of its name inside the bar.
struct PanneauIon {
    Couleur fond = clWhite;
    Couleur texte = clBlack;
    bool operator==(const PanneauIon&) const = default;
};

struct OptionsStabler {
    QString pas_vertical = QStringLiteral("100"); // vertical pitch of one water
    QString hauteur_noms = QStringLiteral("30");  // name height
    QString titre;                                // title
    QString hauteur_titre = QStringLiteral("32"); // title height
    bool titre_montre = true;
    bool titre_gras = true;                                // bold title
    int position_titre = 0;                                // title: "à droite", "centré", "à gauche"
    bool nom_diagramme = true;                             // the word "Stabler"
    int texte_points = 2;                                  // name: "rien", "libellé", "nom", "n°", "Date"
    int format_a4 = 1;                                     // "carré", "A4 "
    bool noms_exterieurs = true;                           // ion names outside the bars
    QString nom_alcalinite = QStringLiteral("Alcalinité"); // name of the alkalinity segment
    QString colonne_alcalinite = QStringLiteral("HCO3");   // column read as the alkalinity
    Couleur couleur_noms = clNavy;                         // title and names
    PanneauIon ion_ca{rgb(0, 128, 0), clBlack};
    PanneauIon ion_mg{rgb(128, 128, 0), clBlack};
    PanneauIon ion_k{rgb(128, 0, 128), clBlack};
    PanneauIon ion_na{clYellow, clBlack};
    PanneauIon ion_h{clRed, clBlack};
    PanneauIon ion_alk{rgb(255, 0, 255), clBlack};
    PanneauIon ion_so4{rgb(0, 255, 255), clBlack};
    PanneauIon ion_no3{clLime, clBlack};
    PanneauIon ion_cl{rgb(0, 128, 128), clBlack};
    PanneauIon ion_oh{clNavy, clWhite};
    Police police_options{QStringLiteral("ARIAL")};
};

// Whole per cent shares of five values, rounded half to even, then the first
// of the largest takes 100 less the other four so that the bar is full.
// Values below zero or not finite count as 0; a sum of 0.00001 or less gives
// five zeros (an empty bar).
std::array<int, 5> parts_stabler(const std::array<double, 5>& valeurs);

// The ten quantities of one water in meq/L, each group in the order its
// shares are adjusted: cations Ca, Mg, Na, K, H3O+; anions Cl, alkalinity
// (the column `alcalinite`), SO4, NO3, OH-.
struct IonsStabler {
    std::array<double, 5> cations{};
    std::array<double, 5> anions{};
};
IonsStabler ions_stabler(const Grille& analyses, int ligne, const QString& alcalinite);

// The whole drawing for a target of larg x haut pixels. Nothing stops it:
// settings out of their limits take their defaults and are noted in
// problemes, as are an empty selection and a missing alkalinity column.
// The waters are the project's Stiff slots (eaux_stiff), rebuilt by the caller.
struct Projet;
void dessiner_stabler(const Projet& p, const OptionsStabler& o, QChar mode, Canvas& canvas, int larg,
                      int haut, ProblemesDessin& problemes);
