#include "core/calcul_etat.h"

#include "core/colonnes.h"
#include "core/constantes.h"

#include <cmath>

double EtatCalcul::valeur_espece(const QString& nom) const
{
    const int k = indice_ion(nom);
    return k == 0 ? 1.0 : especes[static_cast<size_t>(k)].activite;
}

double EtatCalcul::log_valeur_espece(const QString& nom) const { return std::log10(valeur_espece(nom) / 1000); }

double EtatCalcul::mmol_espece(const QString& nom) const
{
    const int k = indice_ion(nom);
    return k == 0 ? 0 : especes[static_cast<size_t>(k)].mmol;
}

double EtatCalcul::meq_espece(const QString& nom) const
{
    const int k = indice_ion(nom);
    return k == 0 ? 0 : especes[static_cast<size_t>(k)].meq;
}

double EtatCalcul::log_K_espece(QStringView cle) const { return log_K_cle(cle, T_kelvin); }

QString EtatCalcul::cellule(const QString& nom) const
{
    if (!grille || !colonne_existe(*grille, nom))
        return {};
    return grille->Cells(indice_grid(*grille, nom), ligne);
}

void EtatCalcul::ecrire(const QString& nom, const QString& texte)
{
    if (!grille || !colonne_existe(*grille, nom))
        return;
    grille->setCells(indice_grid(*grille, nom), ligne, texte);
}
