/*
 * Holds the one run-wide state, built on the first call.
 */
#include "core/etat_programme.h"

EtatProgramme& etat_programme()
{
    static EtatProgramme e;
    return e;
}
