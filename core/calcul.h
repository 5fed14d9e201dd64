#pragma once

#include "core/calcul_etat.h"
#include "core/grille.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <functional>
#include <vector>

// The chemistry run: every analysis row of the table recomputed from its
// measured cells, results written back as text. The windows gather the options
// and show the summary; the run needs no widget. Constants come from
// constantes() and table_ions.

// A row the run could not treat as it stands, and why: the line of the
// run's message, which names the row (and the column when a cell is at fault).
struct LigneSignalee {
    int ligne = 0;
    QString motif;
};

// Told after each row (and each row of the closing passes); the callback may
// process pending events and set arret_demande, which the run tests next.
struct ProgresCalcul {
    int ligne = 0;
    int total = 0;
    QString Label66; // progress text, set on the rows where it changes
    QString Label5;  // row number, every tenth row
};
using RappelProgres = std::function<void(const ProgresCalcul&)>;

// What the run leaves on the windows' labels, and what it found.
struct ResumeCalcul {
    bool execute = false; // false when a stop request or an empty table ended it at once
    bool arrete = false;  // a stop request ended it after a row
    int lignes_calculees = 0;
    QString Label65; // number of analyses
    QString Label66; // "OK ..." and the times
    QString Label68; // "TOTAL   " and the elapsed time
    QString Label8;  // mean balance
    QString Label4;  // mean conductivity deviation
    QString Label10; // balance range
    QString Label45; // conductivity deviation range
    QDateTime debut_calcul;
    QDateTime fin_calcul;
    double t_lecture = 0; // s
    double t_calcul = 0;  // s
    std::vector<LigneSignalee> lignes_signalees;
    QString message; // the one message shown for the whole run, when any
};

ResumeCalcul calcul(Grille& grille, int nb_analyse, const OptionsCalcul& options,
                    const RappelProgres& progres = {});
// The analysis table of the program.
ResumeCalcul calcul(const OptionsCalcul& options, const RappelProgres& progres = {});

// Relative permittivity of water at Tk kelvin.
double permittivite_eau(double Tk);
// Debye-Hückel constants at Tk kelvin, with the permittivity of water at Tk.
double A_debye_huckel(double Tk);
double B_debye_huckel(double Tk);
// log10 of the activity coefficient by the model (RadioGroup1.ItemIndex) for a
// species of charge z, ion size a and coefficient b at ionic strength I.
double log_gamma_modele(int modele, int z, double a, double b, double I, double A, double B);
// Tendency of a Ryznar index.
QString classe_ryznar(double R);
