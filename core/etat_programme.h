#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// What the running program holds outside any project and outside any one
// window: state every layer may read, kept in one place so that nothing of it
// hides in a global of its own.
// The drawing size of the diagram windows on screen (pixels), one for all of
// them: a zoom in one window is the size the next one opens with. Only the
// windows read it; a drawing takes its size from its target.
struct TaillesEcran {
    int larg = 0;
    int haut = 0;
    // The size of a fresh window.
    int larg_init = 0;
    int haut_init = 0;
    // Back to the size of a fresh window.
    void initiales()
    {
        larg = larg_init;
        haut = haut_init;
    }
};

struct EtatProgramme {
    // A stop was asked (the Escape key) while a long loop runs.
    bool arret_demande = false;
    // Set by the main window: lets the pending window events through (the Escape
    // key among them), so that a long loop hears a stop request.
    std::function<void()> fonction_ecouter_arret;

    // While set, a missing column is created instead of reported (project files).
    bool ajout_colonne_auto = false;
    // Unit factor of a conductivity read from a spreadsheet (1000 for mS/cm).
    double facteur_conductivite = 1;

    // The numbered language messages; entry 0 is a blank.
    QStringList liste_messages;
    // Numbered mode ("avec n°", menu item avecn1): every message keeps its number
    // in front of its text, so that a translator sees where a caption comes from.
    bool langue_avec_numeros = false;

    // Full path of the parameter file of this run.
    QString fichier_parametre;
    // The reopen list: slots 1..5, slot 1 the newest data file (slot 0 unused).
    std::array<QString, 6> fichiers_recents;

    // Zoom step of the diagram windows, set by their common set-up.
    int zoom_num = 12;
    int zoom_den = 10;

    // The diagram windows' screen drawing size.
    TaillesEcran ecran;

    // Menu "Tableur souhaité = EXCEL" (else OpenOffice/LibreOffice): which program shows a workbook.
    bool tableur_excel = false;
};

// The state of this run.
EtatProgramme& etat_programme();
