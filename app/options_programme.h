#pragma once

#include <QDateTime>
#include <QString>

// What the run holds outside the project: the start-up's choices and the
// parameters of the chemistry run kept in the parameter file. The main window
// owns one and hands it to what needs it.
struct BornesTableau {
    int Top = 0, Left = 0, Height = 0, Width = 0;
};
struct OptionsProgramme {
    QString rep_tmp;        // the user's temporary folder, with a trailing "/"
    QString fichier_langue; // language file chosen (no folder)
    QString fichier_depart; // file given on the command line, opened once the window shows
    QString origine_xy;     // who opened the XY window
    QString option_H = QStringLiteral("avec H+"); // hydrogen-ion mode of the chemistry run
    bool retour_chd = false;
    BornesTableau bornes_tableau;
    int long_max_nom_fichier = 100;

    // Parameters of the chemistry run kept in the parameter file.
    double coef_085_TDS_EC = 0.85;
    double limite_correction_TDS = 20;
    double balance_limite_correction = 5;
    double floutage_gaussien = 20;
    double floutage_balance = 5;
    double CO = 8.1;     // initial tritium content
    QDateTime d3H;       // tritium reference date
    double T1_2 = 12.32; // tritium half-life, years
    int n_col_lointaine = 50;
};
