#pragma once

// What the running program holds outside any project and outside any one
// window: state every layer may read, kept in one place so that nothing of it
// hides in a global of its own.
struct EtatProgramme {
    // Menu "Tableur souhaité = EXCEL" (else OpenOffice/LibreOffice): which program shows a workbook.
    bool tableur_excel = false;
};

// The state of this run.
EtatProgramme& etat_programme();
