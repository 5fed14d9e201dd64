#include "fuzz/cibles/classeurs.h"

#include "fuzz/cibles/environnement.h"

#include "io/classeur.h"

void lire_classeur_fuzz(const QString& nom, const uint8_t* data, size_t size)
{
    preparer_fuzz();
    // The .xls helper of this build, not one beside the fuzzer.
    static const bool lecteur = (definir_lecteur_xls(QStringLiteral(VELLARIN_LECTEUR_XLS)), true);
    (void)lecteur;
    QStringList noms;
    FeuilleClasseur feuille;
    lire_classeur(fichier_fuzz(nom, data, size), noms, 1, &feuille);
}
