#include "fuzz/cibles/environnement.h"

#include "core/colonnes.h"
#include "core/tableau.h"
#include "io/ternaire_fichier.h"

// The description of a user ternary diagram, read as the Piper window's
// ternary panel reads it.
int fuzz_ternaire(const uint8_t* data, size_t size)
{
    preparer_fuzz();
    table_neuve_fuzz();
    const auto colonne = [](const QString& nom) { return colonne_existe(tableau().analyses, nom); };
    lire_fichier_ternaire(fichier_fuzz(QStringLiteral("essai.ternaire.txt"), data, size), FichierTernaire{},
                          colonne);
    return 0;
}
