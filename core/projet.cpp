/*
 * Hands out one Projet, built on first use, and references to parts inside it.
 */
#include "core/projet.h"

Projet& projet()
{
    static Projet p;
    return p;
}

Tableau& tableau()
{
    return projet().tableau;
}

ReglagesFenetres& reglages_fenetres()
{
    return projet().reglages;
}

Grille& groupes_piper()
{
    return projet().reglages.piper.groupes;
}
