#include "core/calcul_etat.h"

#include "core/colonnes.h"
#include "core/constantes.h"
#include "core/util_texte.h"

#include <algorithm>
#include <cmath>

double EtatCalcul::valeur_espece(const QString& nom) const
{
    const int k = indice_ion(nom);
    return k == 0 ? 1.0 : especes[static_cast<size_t>(k)].activite;
}

double EtatCalcul::log_valeur_espece(const QString& nom) const
{
    return std::log10(valeur_espece(nom) / 1000);
}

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
    ConstanteMemorisee* c = nullptr;
    for (ConstanteMemorisee& m : constantes_)
        if (m.cle == cle) {
            c = &m;
            break;
        }
    if (!c) {
        constantes_.push_back(ConstanteMemorisee{cle.toString(), ligne_constante(cle), {}});
        c = &constantes_.back();
    }
    if (c->ligne < 0) return 0;
    if (const auto it = c->log_K.constFind(T_kelvin); it != c->log_K.constEnd()) return it.value();
    if (c->log_K.size() > 4096) c->log_K.clear();
    const double v = calcul_log_K(c->ligne, T_kelvin);
    c->log_K.insert(T_kelvin, v);
    return v;
}

double EtatCalcul::log_Kw_espece() const
{
    if (const auto it = log_Kw_.constFind(T_kelvin); it != log_Kw_.constEnd()) return it.value();
    if (log_Kw_.size() > 4096) log_Kw_.clear();
    const double v = log_Kw(T_kelvin);
    log_Kw_.insert(T_kelvin, v);
    return v;
}

int EtatCalcul::colonne(const QString& nom) const
{
    if (!grille) return -1;
    const auto it = colonnes_.constFind(nom);
    if (it != colonnes_.constEnd()) return it.value();
    const QString cle = trim_gauche_droite(nom);
    const int c = cle.isEmpty() ? -1 : grille->colonneEntete(cle);
    colonnes_.insert(nom, c);
    return c;
}

QString EtatCalcul::cellule(const QString& nom) const
{
    return cellule_colonne(colonne(nom)).toString();
}

void EtatCalcul::ecrire(const QString& nom, const QString& texte)
{
    ecrire_colonne(colonne(nom), texte);
}

void EtatCalcul::oublier_caches()
{
    colonnes_.clear();
    constantes_.clear();
    log_Kw_.clear();
    changees_.assign(changees_.size(), 0);
}

QStringView EtatCalcul::cellule_colonne(int c) const
{
    if (!grille || c < 0) return {};
    if (static_cast<size_t>(c) < changees_.size() && changees_[static_cast<size_t>(c)])
        return textes_[static_cast<size_t>(c)];
    return grille->cellule(c, ligne);
}

void EtatCalcul::ecrire_colonne(int c, QStringView texte)
{
    if (!grille || c < 0) return;
    if (!ecriture_differee) {
        grille->setCells(c, ligne, texte.toString());
        return;
    }
    const auto i = static_cast<size_t>(c);
    if (i >= changees_.size()) {
        changees_.resize(std::max(i + 1, static_cast<size_t>(grille->ColCount())), 0);
        textes_.resize(changees_.size());
    }
    // The column's own buffer is reused from row to row.
    QString& t = textes_[i];
    t.resize(0);
    t.append(texte);
    changees_[i] = 1;
}

void EtatCalcul::finir_ligne()
{
    if (!grille || !ecriture_differee) return;
    grille->setCellsLigne(ligne, textes_, changees_);
    std::fill(changees_.begin(), changees_.end(), 0);
}
