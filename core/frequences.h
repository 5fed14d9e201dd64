#pragma once

#include <QString>

#include <array>

struct Projet;

// The frequency classes of one column of the analysis table, as the XY
// window draws them: counts of the shown analyses per class of a given width.

// One class of the frequency table.
struct FrequenceClasse {
    int nombre = 0;
    double centre = 0;
    double pourcentage = 0;
};

// Records 1..255 are used; record 0 stays empty.
using TableFrequences = std::array<FrequenceClasse, 256>;

// Which analyses are counted, and how a cell is read.
struct OptionsFrequences {
    QString colonne;    // header of the column
    double pas = 1;     // class width (0 behaves as 1)
    int nb_classes = 0; // at most 255
    bool tous_groupes = true;
    bool un_groupe = false; // with tous_groupes false: only the group numbered `groupe`
    QString groupe;
    int unite = 1;        // ion columns: 0 meq/L, 1 mg/L, 2 mmol/L ("Fact. Conc.")
    bool cumulee = false; // every class also counts those below it
};

struct ResultatFrequences {
    // False when the table holds no analysis: nothing was computed.
    bool calculees = false;
    TableFrequences table{};
    int nb_classes = 0;
    int compte = 0; // analyses counted
};

// Classes k = 1..nb_classes centred on (k - 1/2) x pas; a value v falls in
// class floor(v / pas) + 1 (negative values and classes beyond 255 have no
// record); percentages against the analyses counted. An unknown column gives
// empty classes.
ResultatFrequences frequences_classes(const Projet& p, const OptionsFrequences& o);

// "n classes [pas]  n=compte", the width as it was typed; empty when no
// analysis was counted.
QString resume_frequences(const ResultatFrequences& r, const QString& pas);
