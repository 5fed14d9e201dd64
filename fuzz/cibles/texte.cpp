#include "fuzz/cibles/environnement.h"

#include "core/projet.h"
#include "io/import_texte.h"

// A text or CSV table of analyses, imported as the "Ouvrir" menu imports a
// ".txt" file: its "#unit=" line, else mg/L as if the user chose it.
int fuzz_texte(const uint8_t* data, size_t size)
{
    preparer_fuzz();
    table_neuve_fuzz();
    liens_import_texte().choisir_unite = [](const QString&) { return std::optional<Unite>(Unite::mg_l); };
    importer_fichier_texte(projet(), fichier_fuzz(QStringLiteral("analyses.txt"), data, size));
    return 0;
}
