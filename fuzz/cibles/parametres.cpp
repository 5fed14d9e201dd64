#include "fuzz/cibles/environnement.h"

#include "core/parametres.h"

// The same bytes as the parameter file, the reopen list and a one-line file,
// each read (and rewritten) as the program does at start.
int fuzz_parametres(const uint8_t* data, size_t size)
{
    preparer_fuzz();
    fichier_fuzz(QStringLiteral("~vellarin.~prm"), data, size);
    lire_variable(etat_programme().fichier_parametre, QStringLiteral("rep_vrn"), QStringLiteral("/tmp"));
    lire_variable_existante(etat_programme().fichier_parametre, QStringLiteral("langue"));
    ecrire_variable(etat_programme().fichier_parametre, QStringLiteral("taille"), QStringLiteral("12"));

    fichier_fuzz(QStringLiteral("~vellarin.~rvr"), data, size);
    lire_fichiers_recents(QStringLiteral("~vellarin.~rvr"));
    ajouter_fichier_recent(QStringLiteral("~vellarin.~rvr"),
                           dossier_fuzz() + QStringLiteral("~vellarin.~prm"));

    fichier_fuzz(QStringLiteral("~vellarin.~ter"), data, size);
    lire_ligne_fichier(QStringLiteral("~vellarin.~ter"));
    lire_ligne_n(QStringLiteral("~vellarin.~ter"), 3);
    return 0;
}
