/*
 * Keeps one process-wide function pointer, null until installed, and passes file paths to it; the
 * last one installed wins.
 */
#include "platform/bureau.h"

namespace {

OuvreurDuBureau& ouvreur_installe()
{
    static OuvreurDuBureau ouvreur = nullptr;
    return ouvreur;
}

} // namespace

void installer_ouvreur_du_bureau(OuvreurDuBureau ouvreur)
{
    ouvreur_installe() = ouvreur;
}

bool ouvrir_avec_le_bureau(const QString& chemin)
{
    const OuvreurDuBureau ouvreur = ouvreur_installe();
    return ouvreur != nullptr && ouvreur(chemin);
}
