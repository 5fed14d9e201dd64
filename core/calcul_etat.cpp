#include "core/calcul_etat.h"

#include "core/colonnes.h"
#include "core/constantes.h"
#include "core/util_texte.h"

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

double EtatCalcul::log_K_espece(QStringView cle) const
{
    // Most rows share their temperature: the last value of each key is kept.
    for (ConstanteMemorisee& c : constantes_) {
        if (c.cle != cle)
            continue;
        if (c.Tk != T_kelvin) {
            c.Tk = T_kelvin;
            c.log_K = c.ligne < 0 ? 0 : calcul_log_K(c.ligne, T_kelvin);
        }
        return c.log_K;
    }
    ConstanteMemorisee c;
    c.cle = cle.toString();
    c.ligne = ligne_constante(cle);
    c.Tk = T_kelvin;
    c.log_K = c.ligne < 0 ? 0 : calcul_log_K(c.ligne, T_kelvin);
    constantes_.push_back(c);
    return c.log_K;
}

int EtatCalcul::colonne(const QString& nom) const
{
    if (!grille)
        return -1;
    const auto it = colonnes_.constFind(nom);
    if (it != colonnes_.constEnd())
        return it.value();
    const QString cle = trim_gauche_droite(nom);
    const int c = cle.isEmpty() ? -1 : grille->colonneEntete(cle);
    colonnes_.insert(nom, c);
    return c;
}

QString EtatCalcul::cellule(const QString& nom) const
{
    const int c = colonne(nom);
    return c < 0 ? QString() : grille->Cells(c, ligne);
}

void EtatCalcul::ecrire(const QString& nom, const QString& texte)
{
    const int c = colonne(nom);
    if (c >= 0)
        grille->setCells(c, ligne, texte);
}

void EtatCalcul::oublier_caches()
{
    colonnes_.clear();
    constantes_.clear();
}
