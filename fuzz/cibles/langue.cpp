#include "fuzz/cibles/environnement.h"

#include "core/langue.h"

namespace {

void charger(const QString& nom, const uint8_t* data, size_t size)
{
    fichier_fuzz(nom, data, size);
    charger_langue(nom);
    // What the windows ask of a loaded list.
    (void)ww(1);
    (void)ww(1127);
    (void)entete_affichee(QStringLiteral("Groupe"));
}

} // namespace

// A language file: a built-in name replaces the messages, any other overlays
// them by number. A leading choice byte picks one of the two and the
// numbered mode; without it the file is read both ways. The French messages
// come back before the next input.
int fuzz_langue(const uint8_t* data, size_t size)
{
    preparer_fuzz();
    const QString surcouche = QStringLiteral("surcouche_lng.txt");
    const int choix = choix_en_tete(data, size);
    if (choix < 0) {
        charger(langue_anglaise(), data, size);
        charger(surcouche, data, size);
        return 0;
    }
    etat_programme().langue_avec_numeros = (choix & 2) != 0;
    charger((choix & 1) ? surcouche : langue_anglaise(), data, size);
    return 0;
}
