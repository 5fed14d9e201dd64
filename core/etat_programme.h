#pragma once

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
    // The diagram windows' screen drawing size.
    TaillesEcran ecran;
};

// The state of this run.
EtatProgramme& etat_programme();
