#include "core/projet.h"

Projet& projet()
{
    static Projet p;
    return p;
}

Tableau& tableau()
{
    Tableau& t = projet().tableau;
    // The analysis table's headers are its column names.
    static const bool noms_de_colonnes = (t.analyses.setEntetesTraduits(false), true);
    (void)noms_de_colonnes;
    return t;
}

ReglagesFenetres& reglages_fenetres()
{
    return projet().reglages;
}
