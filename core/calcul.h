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
// and show the summary; the run needs no widget. Constants come from the
// constants' grids and table_ions.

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
    QString texte_progres; // progress text, set on the rows where it changes
    QString numero_ligne;  // row number, every tenth row
};
using RappelProgres = std::function<void(const ProgresCalcul&)>;

// What the run leaves on the windows' labels, and what it found.
struct ResumeCalcul {
    bool execute = false; // false when a stop request or an empty table ended it at once
    bool arrete = false;  // a stop request ended it after a row
    int lignes_calculees = 0;
    QString texte_nb_analyses;        // number of analyses
    QString texte_fin;                // "OK ..." and the times
    QString texte_total;              // "TOTAL   " and the elapsed time
    QString texte_balance_moyenne;    // mean balance
    QString texte_ecart_cond_moyen;   // mean conductivity deviation
    QString texte_etendue_balance;    // balance range
    QString texte_etendue_ecart_cond; // conductivity deviation range
    QDateTime debut_calcul;
    QDateTime fin_calcul;
    double t_lecture = 0; // s
    double t_calcul = 0;  // s
    std::vector<LigneSignalee> lignes_signalees;
    // Analyses computed without a pH (motif: the analysis as the table names it):
    // their pH-dependent results are left empty.
    std::vector<LigneSignalee> analyses_sans_pH;
    // Analyses with nothing measured: not computed, every result left empty.
    int analyses_vides = 0;
    // The run replaced a value read or typed (HCO3 or Al substituted, a group
    // reassigned, the legend renamed): the data no longer are the file's.
    bool donnees_reecrites = false;
    QString message; // the one message shown for the whole run, when any
};

struct Projet;

// The run over rows 1..nb_analyse of grille: legende receives the names of the
// correction cases, facteurs holds the ions' correction factors.
ResumeCalcul calcul(Grille& grille, int nb_analyse, Grille& legende, const Grille& facteurs,
                    const OptionsCalcul& options, const RappelProgres& progres = {});
// The analysis table of the project, with its legend and factor grids.
ResumeCalcul calcul(Projet& p, const OptionsCalcul& options, const RappelProgres& progres = {});

// Relative permittivity of water at Tk kelvin.
double permittivite_eau(double Tk);
// Debye-Hückel constants at Tk kelvin, with the permittivity of water at Tk.
double A_debye_huckel(double Tk);
double B_debye_huckel(double Tk);
// log10 of the activity coefficient by the model for a species of charge z, ion
// size a and coefficient b at ionic strength I.
double log_gamma_modele(ModeleActivite modele, int z, double a, double b, double I, double A, double B);
// Tendency of a Ryznar index.
QString classe_ryznar(double R);
