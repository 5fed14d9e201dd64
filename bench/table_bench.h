#pragma once

#include "core/colonnes.h"
#include "core/projet.h"
#include "core/tableau.h"

#include <QGuiApplication>

#include <utility>
#include <vector>

// An ion of a benchmark table: name, molar mass, charge.
struct IonBench {
    const char* nom;
    double masse_molaire;
    int charge;
};

// Once per process: an offscreen application (fonts measured as on screen),
// the table initialised, the ions given as the first records of the ion
// table, and the legend numbered 1..30.
inline void demarrer_table_bench(const char* programme, const std::vector<IonBench>& ions)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static QByteArray nom(programme);
    static char* argv[] = {nom.data(), nullptr};
    new QGuiApplication(argc, argv);

    initialisation_tableau(projet(), QString());
    complement_initialisation(projet());
    int k = 0;
    for (const IonBench& ion : ions) {
        fiche_ion& f = constantes().table_ions[static_cast<size_t>(++k)];
        f.numero = k;
        f.nom = QString::fromUtf8(ion.nom);
        f.masse_molaire = ion.masse_molaire;
        f.charge = ion.charge;
    }
    Grille& legende = tableau().legende;
    for (int r = 1; r < legende.RowCount(); ++r)
        legende.setCells(0, r, QString::number(r));
}
