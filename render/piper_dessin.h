#pragma once

#include "render/dessin.h"

#include <QChar>
#include <QPoint>
#include <QString>

// The Piper diagram, drawn from the analysis table on any canvas: the cation
// and anion triangles and the diamond (or one triangle alone), their grids and
// texts, one symbol per sample in its group's style, labels, TDS circles,
// titles and the group legend. Widget-free; the window holds the choices below.

// What the window's controls say at drawing time; the names are the controls'.
// The titles (Edit2, Titre2_Edit3, Edit6, Edit7) and the group table are the
// project's (reglages_fenetres().piper, groupes_piper()).
struct OptionsPiper {
    int Choix = 0;               // "Global", "Cations", "Anions", "Ternaire"
    int RadioGroup1 = 0;         // colour mode: "couleur", "n && b", "gris", "transparent"
    int RadioGroup2 = 0;         // label: "rien", "libellé", "nom", "n°", "date"
    int RadioGroup3_cations = 0; // "  Ca    + Mg", "Na+K + Mg", "Na+K + Ca"
    int RadioGroup4_anions = 0;  // "Cl+NO3 + SO4", "Cl+NO3 + HCO3+CO3", "SO4      + HCO3+CO3 "
    bool CheckBox_no3 = false;   // "sans NO3-"
    bool Titre_CheckBox1 = true;
    QString Edit5 = QStringLiteral("40"); // title height
    bool CheckBox2 = true;                // "Gras"
    QString Edit21;                       // ternary title
    bool Titre2_CheckBox1 = false;
    bool CheckBox3 = false;                // "Masquer Ca, Cl..."
    QString Edit11 = QStringLiteral("35"); // axis text height
    QString Edit12 = QStringLiteral("18"); // scale number height
    bool Exemple_CheckBox1 = false;        // water types drawn before the symbols
    bool Exemple_CheckBox2 = false;        // ... and after
    bool tiret_CheckBox6 = false;          // "sans échelle"
    bool CheckBox_triangle_plein = false;  // "triangles -----___"
    bool CheckBox10 = false;               // "direction de lecture"
    bool cercles_CheckBox1 = false;        // "Cercles : D,A="
    QString Edit3 = QStringLiteral("10");  // circle factor
    bool CheckBox_aire = false;            // area proportional
    bool CheckBox1 = false;                // circles in the group's colour
    Couleur coul_croix_Panel3 = clBlack;
    QString Edit4 = QStringLiteral("1");  // circle pen width, pixels
    QString Edit1 = QStringLiteral("25"); // label height
    QString Edit13 = QStringLiteral("0"); // label angle, degrees
    bool CheckBox5 = false;               // labels and legend in one colour
    Couleur coul_font_Panel3 = clBlack;
    bool CheckBox4 = false; // transparent labels
    bool Legende_CheckBox1 = true;
    QString Edit10 = QStringLiteral("25"); // legend line height
    QString Edit8 = QStringLiteral("50");  // legend position
    QString Edit9 = QStringLiteral("85");
    Police Button8; // the "Fonte" button's font

    // Water types and ternary layout
    QString ComboBox1 = QStringLiteral("Ca"); // columns of the bottom, right and left quantities
    QString ComboBox2 = QStringLiteral("Mg");
    QString ComboBox3 = QStringLiteral("SiO2");
    QString Edit28 = QStringLiteral("1"); // units: 2 meq/L, 3 mmol/L, else mg/L
    QString Edit29 = QStringLiteral("1");
    QString Edit30 = QStringLiteral("1");
    QString Edit17 = QStringLiteral("1"); // factors
    QString Edit18 = QStringLiteral("5");
    QString Edit19 = QStringLiteral("10");
    QString Edit34 = QStringLiteral("1"); // divisors, 0 or empty = none
    QString Edit35 = QStringLiteral("1");
    QString Edit36 = QStringLiteral("1");
    QString Edit14 = QStringLiteral("Ca"); // side texts: base, right, left
    QString Edit15 = QStringLiteral("Mg");
    QString Edit16 = QStringLiteral("SiO2");
    bool CheckBox_inverse = false;         // "symétrie gauche/droite"
    QString Edit20 = QStringLiteral("3");  // zone line width
    QString Edit27 = QStringLiteral("25"); // zone label height
    bool CheckBox7 = false;                // "entourer le n°"
    bool CheckBox9 = false;                // "encadrer le n°"
    int tiret_RadioGroup3 = 0;             // "_______", "_ _ _ _ _"
    bool Panel3 = false;                   // ternary editing panel shown
};

// Ion quantities of one sample, meq/L.
struct IonsPiper {
    double Ca = 0, Mg = 0, Na = 0, K = 0;
    double Cl = 0, NO3 = 0, SO4 = 0, HCO3 = 0, CO3 = 0;
};
// The sample of row ligne, read through valeur_meq.
IonsPiper ions_piper(int ligne);

// Percentages along the two measured sides of each plot.
struct PourcentagesPiper {
    double a_cations = 0, b_cations = 0;
    double a_anions = 0, b_anions = 0;
    double a_losange = 0, b_losange = 0;
};
PourcentagesPiper pourcentages_piper(IonsPiper ions, int orientation_cations, int orientation_anions,
                                     bool sans_no3);

// One plot in pixels: left corner of a triangle, or the lowest vertex of the
// diamond, and its side.
struct CadrePiper {
    int x0 = 0, y0 = 0, cote = 0;
};
// The plot of code 'C', 'A' or 'B' in a layout, at a drawing's scale.
CadrePiper cadre_piper(QChar code, int choix, int marge, const Echelle& e);
// A point of a triangle (a along the base, b along the left side) or of the
// diamond (a toward the left vertex, b toward the right one), pixels.
QPoint point_triangle(const CadrePiper& c, int a, int b);
QPoint point_losange(const CadrePiper& c, int a, int b);
// Where a sample with these percentages is plotted.
QPoint position_piper(QChar code, const CadrePiper& c, double a, double b);

// The point records a drawing fills: index = analysis row. The screen's are
// the project's (the mouse and the saved labels read them); a print or an
// export draws into a copy of them, so that the screen's stay right.
struct PointsPiper {
    TablePoints& cations;
    TablePoints& anions;
    TablePoints& losange;
    int nb_points = 0;
    TablePoints& table(QChar code);
};
PointsPiper points_piper_ecran();

class CopiePointsPiper {
public:
    // Starts from the screen's records, so that moved labels stay where they are.
    CopiePointsPiper();
    PointsPiper& points() { return vue_; }

private:
    TablePoints cations_, anions_, losange_;
    PointsPiper vue_{cations_, anions_, losange_};
};

// The whole diagram for a target of larg x haut pixels. Mode 'P' moves it 150
// thousandths down, 'E' frames it.
// Nothing stops the drawing: bad numbers and missing columns are noted in
// problemes, and the caller shows them once afterwards.
void dessiner_piper(const OptionsPiper& o, QChar mode, Canvas& canvas, int larg, int haut,
                    PointsPiper& points, ProblemesDessin& problemes);
// The same with the user ternary diagram that layout "Ternaire" shows.
struct DefinitionTernaire;
void dessiner_piper(const OptionsPiper& o, QChar mode, Canvas& canvas, int larg, int haut,
                    PointsPiper& points, ProblemesDessin& problemes, const DefinitionTernaire& ternaire);
