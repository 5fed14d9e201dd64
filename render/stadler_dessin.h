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
    QString Edit4 = QStringLiteral("100");  // vertical pitch of one water
    QString Edit1 = QStringLiteral("30");   // name height
    QString Edit6 = QStringLiteral("Lieu"); // title
    QString Edit7 = QStringLiteral("32");   // title height
    bool Titre_CheckBox1 = true;
    bool CheckBox2 = true;                        // bold title
    int RadioGroup3 = 0;                          // title: "à droite", "centré", "à gauche"
    bool Titre2_CheckBox1 = true;                 // the word "Stabler"
    int RadioGroup2 = 2;                          // name: "rien", "libellé", "nom", "n°", "Date"
    int format_a4_RadioGroup1 = 1;                // "carré", "A4 "
    bool CheckBox_exterieur = true;               // ion names outside the bars
    QString Edit2 = QStringLiteral("Alcalinité"); // name of the alkalinity segment
    QString ComboBox1 = QStringLiteral("HCO3");   // column read as the alkalinity
    Couleur coul_4_Panel = clNavy;                // title and names
    PanneauIon coul_ca_Panel{rgb(0, 128, 0), clBlack};
    PanneauIon coul_mg_Panel{rgb(128, 128, 0), clBlack};
    PanneauIon coul_k_Panel{rgb(128, 0, 128), clBlack};
    PanneauIon coul_na_Panel{clYellow, clBlack};
    PanneauIon coul_H_Panel{clRed, clBlack};
    PanneauIon coul_alk_Panel{rgb(255, 0, 255), clBlack};
    PanneauIon coul_so4_Panel{rgb(0, 255, 255), clBlack};
    PanneauIon coul_no3_Panel{clLime, clBlack};
    PanneauIon coul_cl_Panel{rgb(0, 128, 128), clBlack};
    PanneauIon coul_OH_Panel{clNavy, clWhite};
    Police Button10{QStringLiteral("ARIAL")};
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
IonsStabler ions_stabler(int ligne, const QString& alcalinite);

// The whole drawing for a target of larg x haut pixels. Nothing stops it:
// settings out of their limits take their defaults and are noted in
// problemes, as are an empty selection and a missing alkalinity column.
void dessiner_stabler(const OptionsStabler& o, QChar mode, Canvas& canvas, int larg, int haut,
                      ProblemesDessin& problemes);
