/*
 * Gives the stages of a run their view of the current row: species amounts, constants at the row's
 * temperature, and cells read or written by header or column. Lookups are memorised until
 * oublier_caches, so a change to the headers or the constants is not seen before that call. A
 * written cell is built in its column's buffer, and changees_ records whether it is untouched,
 * plain text or computed. With deferred writing the buffers collect the whole row, reads see them
 * first, and finir_ligne or ligne_ecrite has to be called before ligne moves on, or the writes
 * would be applied to another row.
 */
#include "core/calcul_etat.h"

#include "core/calcul.h"
#include "core/calcul_texte.h"
#include "core/cellule_calculee.h"
#include "core/colonnes.h"
#include "core/constantes.h"
#include "core/util_texte.h"

#include <algorithm>
#include <cmath>

namespace {

// Must follow the order of CleK, since log_K_espece casts the index found here to that enum; the
// assertion below checks the count, not the order.
const char16_t* const noms_K[] = {u"K0", u"K1", u"K2", u"Kc", u"Kr", u"Kd", u"Kg", u"Ka", u"Ki13", u"Ki14"};
static_assert(std::size(noms_K) == static_cast<size_t>(CleK::nombre));

} // namespace

// The pointers to options, grid and legend are shared with the source, not duplicated. The
// generator is copied in its present state, so both objects draw the same numbers until one is
// reseeded.
EtatCalcul::EtatCalcul(const EtatCalcul& e)
    : options(e.options), grille(e.grille), especes(e.especes), ligne(e.ligne), T_celsius(e.T_celsius),
      T_kelvin(e.T_kelvin), pH(e.pH), balance_somme(e.balance_somme), balance_min(e.balance_min),
      balance_max(e.balance_max), ecart_cond_somme(e.ecart_cond_somme), ecart_cond_min(e.ecart_cond_min),
      ecart_cond_max(e.ecart_cond_max), alea(e.alea), ecriture_differee(e.ecriture_differee),
      legende(e.legende), note_type_eau(e.note_type_eau), note_type_eau_a_donner(e.note_type_eau_a_donner),
      colonnes_(e.colonnes_), colonnes_litterales_(e.colonnes_litterales_), ions_(e.ions_),
      masses_(e.masses_), lignes_K_(e.lignes_K_), lignes_K_lues_(e.lignes_K_lues_), ligne_Kw_(e.ligne_Kw_),
      coefs_K_(e.coefs_K_), ligne_eau_(e.ligne_eau_), coefs_eau_(e.coefs_eau_),
      par_temperature_(e.par_temperature_)
{
    // The copy starts with no write pending and its own cache pointer.
}

// Index 0 from indice_ion means the species is unknown, so the first record is never returned
// here.
double EtatCalcul::valeur_espece(const QString& nom) const
{
    const int k = indice_ion(nom);
    return k == 0 ? 1.0 : especes[static_cast<size_t>(k)].activite;
}

// The division turns mmol into mol: an activity of 2 gives log10(0.002), about -2.70. A zero
// activity gives minus infinity.
double EtatCalcul::log_valeur_espece(const QString& nom) const
{
    return std::log10(valeur_espece(nom) / 1000);
}

// An unknown species counts as 0 and so adds nothing to a sum.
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

// The cache key is the address, not the characters. A buffer refilled with another name would get
// the first name's index back, so pass literals only; equal literals at two addresses merely take
// two entries.
int EtatCalcul::ion(const char16_t* nom) const
{
    if (const int* k = ions_.trouver(nom)) return *k;
    const int k = indice_ion(QString::fromUtf16(nom));
    ions_.mettre(nom, k);
    return k;
}

double EtatCalcul::mmol(const char16_t* nom) const
{
    const int k = ion(nom);
    return k == 0 ? 0 : especes[static_cast<size_t>(k)].mmol;
}

double EtatCalcul::meq(const char16_t* nom) const
{
    const int k = ion(nom);
    return k == 0 ? 0 : especes[static_cast<size_t>(k)].meq;
}

double EtatCalcul::activite(const char16_t* nom) const
{
    const int k = ion(nom);
    return k == 0 ? 1.0 : especes[static_cast<size_t>(k)].activite;
}

double EtatCalcul::log_activite(const char16_t* nom) const
{
    return std::log10(activite(nom) / 1000);
}

double EtatCalcul::masse(const char16_t* nom) const
{
    if (const double* m = masses_.trouver(nom)) return *m;
    const double m = constante_ion(QLatin1Char('M'), QString::fromUtf16(nom));
    masses_.mettre(nom, m);
    return m;
}

// Tries the last temperature used, then the table of temperatures already met, and computes only
// when both fail. Temperatures are compared exactly, so values differing in the last digit get
// separate entries.
const EtatCalcul::ConstantesT& EtatCalcul::a_temperature() const
{
    if (constantes_T_ && T_memorisee_ == T_kelvin) return *constantes_T_;
    if (!lignes_K_lues_) {
        for (size_t i = 0; i < lignes_K_.size(); ++i) {
            // A negative row marks a constant that is absent; its log K is then 0.
            lignes_K_[i] = ligne_constante(QStringView(noms_K[i]));
            coefs_K_[i] = lignes_K_[i] < 0 ? CoefficientsK{} : coefficients_K(lignes_K_[i]);
        }
        ligne_eau_ = ligne_eau();
        coefs_eau_ = ligne_eau_ > 0 ? coefficients_K(ligne_eau_) : CoefficientsK{};
        lignes_K_lues_ = true;
    }
    auto it = par_temperature_.find(T_kelvin);
    if (it == par_temperature_.end()) {
        // A run meets a few hundred temperatures at most; beyond, start afresh.
        if (par_temperature_.size() > 4096) par_temperature_.clear();
        ConstantesT c;
        for (size_t i = 0; i < lignes_K_.size(); ++i)
            c.log_K[i] = lignes_K_[i] < 0 ? 0 : calcul_log_K(coefs_K_[i], T_kelvin);
        c.log_Kw = log_Kw(ligne_eau_, coefs_eau_, T_kelvin);
        c.A = A_debye_huckel(T_kelvin);
        c.B = B_debye_huckel(T_kelvin);
        it = par_temperature_.insert(T_kelvin, c);
    }
    // The pointer aims inside the hash, where an insertion or a clear can invalidate it, so it is
    // set again after every such change.
    T_memorisee_ = T_kelvin;
    constantes_T_ = &it.value();
    return *constantes_T_;
}

double EtatCalcul::log_K(CleK k) const
{
    return a_temperature().log_K[static_cast<size_t>(k)];
}

// The ten names of CleK share the per-temperature table; other keys get their own entry in
// constantes_, each with its own values by temperature.
double EtatCalcul::log_K_espece(QStringView cle) const
{
    for (size_t i = 0; i < std::size(noms_K); ++i)
        if (cle == QStringView(noms_K[i])) return log_K(static_cast<CleK>(i));
    ConstanteMemorisee* c = nullptr;
    for (ConstanteMemorisee& m : constantes_)
        if (m.cle == cle) {
            c = &m;
            break;
        }
    if (!c) {
        const int ligne = ligne_constante(cle);
        constantes_.push_back(ConstanteMemorisee{
            cle.toString(), ligne, ligne < 0 ? CoefficientsK{} : coefficients_K(ligne), {}});
        // Taken after push_back, which may move the elements; the pointer must not be kept across
        // another insertion.
        c = &constantes_.back();
    }
    if (c->ligne < 0) return 0;
    if (const auto it = c->log_K.constFind(T_kelvin); it != c->log_K.constEnd()) return it.value();
    if (c->log_K.size() > 4096) c->log_K.clear();
    const double v = calcul_log_K(c->coefs, T_kelvin);
    c->log_K.insert(T_kelvin, v);
    return v;
}

double EtatCalcul::log_Kw_espece() const
{
    return a_temperature().log_Kw;
}

// A_DH and B_DH are plain copies, so this must be called again whenever T_kelvin changes.
void EtatCalcul::constantes_debye_huckel()
{
    const ConstantesT& c = a_temperature();
    A_DH = c.A;
    B_DH = c.B;
}

// An absent column is remembered as -1 too, so one added later stays unseen until oublier_caches.
// A blank name gives -1 without searching the headers.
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

int EtatCalcul::colonne(const char16_t* nom) const
{
    if (!grille) return -1;
    if (const int* c = colonnes_litterales_.trouver(nom)) return *c;
    const int c = colonne(QString::fromUtf16(nom));
    colonnes_litterales_.mettre(nom, c);
    return c;
}

QString EtatCalcul::cellule(const QString& nom) const
{
    return cellule_colonne(colonne(nom)).toString();
}

// The view may point into a buffer that the next write to the same column reuses, so copy the text
// if it has to outlive that write.
QStringView EtatCalcul::cellule(const char16_t* nom) const
{
    return cellule_colonne(colonne(nom));
}

void EtatCalcul::ecrire(const QString& nom, const QString& texte)
{
    ecrire_colonne(colonne(nom), texte);
}

// Also drops writes still pending for the row, while the column buffers keep their size for reuse.
void EtatCalcul::oublier_caches()
{
    colonnes_.clear();
    colonnes_litterales_.vider();
    ions_.vider();
    masses_.vider();
    constantes_.clear();
    lignes_K_lues_ = false;
    par_temperature_.clear();
    constantes_T_ = nullptr;
    changees_.assign(changees_.size(), 0);
}

// A pending write hides the grid's cell. Computed content is turned into text in lus_, where the
// next read of the same column replaces it.
QStringView EtatCalcul::cellule_colonne(int c) const
{
    if (!grille || c < 0) return {};
    const auto i = static_cast<size_t>(c);
    if (i < changees_.size() && changees_[i]) {
        if (changees_[i] == 1) return textes_[i];
        if (lus_.size() <= i) lus_.resize(i + 1);
        lus_[i] = calculee::texte(textes_[i]);
        return lus_[i];
    }
    return grille->cellule(c, ligne);
}

QStringView EtatCalcul::premier_champ_colonne(int c) const
{
    if (!grille || c < 0) return {};
    const auto i = static_cast<size_t>(c);
    const bool ecrite = i < changees_.size() && changees_[i];
    // Plain text, pending or in the grid, needs no formatting and takes the short way.
    if (ecrite ? changees_[i] == 1 : !grille->estCalculee(c, ligne))
        return premier_champ_barre(cellule_colonne(c));
    // A computed cell: its text as far as its first field, the numbers
    // beyond left unformatted.
    const QStringView brut = ecrite ? QStringView(textes_[i]) : grille->celluleBrute(c, ligne);
    if (QStringView champ; calculee::premier_champ_simple(brut, champ)) return champ;
    if (champs_.size() <= i) champs_.resize(std::max(i + 1, static_cast<size_t>(grille->ColCount())));
    QString& t = champs_[i];
    t.truncate(0);
    calculee::etendre_premier_champ(brut, t);
    return premier_champ_barre(t);
}

// Expects a grid and a column of 0 or more, which its callers check. The cell starts as plain text
// (1) and becomes computed (2) only when an appended piece requires it.
calculee::Tampon& EtatCalcul::debut_cellule(int c)
{
    const auto i = static_cast<size_t>(c);
    if (i >= changees_.size()) {
        // Sized for the whole grid at once, and textes_ always grows with changees_ so that one
        // index serves both.
        changees_.resize(std::max(i + 1, static_cast<size_t>(grille->ColCount())), 0);
        textes_.resize(changees_.size());
    }
    // The column's own buffer is reused from row to row.
    calculee::Tampon& t = textes_[i];
    t.vider();
    changees_[i] = 1;
    return t;
}

void EtatCalcul::fin_cellule(int c)
{
    if (ecriture_differee) return;
    // Written at once: the cell alone goes into the grid.
    const auto i = static_cast<size_t>(c);
    if (changees_[i] == 1) {
        grille->setCells(c, ligne, QStringView(textes_[i]).toString());
    } else {
        // A computed cell needs its mark as well as its content, so the whole row is rebuilt
        // around it and swapped in.
        LigneTexte l;
        if (const LigneTexte* a = grille->ligne(ligne)) {
            l.texte = a->texte;
            l.fins = a->fins;
            l.calculees = a->calculees;
        }
        const int n = std::max(l.nb_champs(), c + 1);
        QString texte;
        std::vector<int> fins(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) {
            texte += k == c ? QStringView(textes_[i]) : l.champ(k);
            // Each entry is the end of its field in the joined text: fields of 2, 0 and 1
            // characters give 2, 2, 3.
            fins[static_cast<size_t>(k)] = static_cast<int>(texte.size());
        }
        // Replaced only after the loop, because champ still reads the old text and ends until
        // then.
        l.texte = std::move(texte);
        l.fins = std::move(fins);
        l.marquer(c, true);
        grille->echangerLigne(ligne, l);
    }
    // The grid now holds the cell, so later reads must go there.
    changees_[i] = 0;
}

void EtatCalcul::ecrire_colonne(int c, QStringView texte)
{
    if (!grille || c < 0) return;
    if (!ecriture_differee) {
        grille->setCells(c, ligne, texte.toString());
        return;
    }
    // An empty text is still a write: it blanks the cell instead of leaving the old content.
    debut_cellule(c).ajouter(texte.data(), texte.size());
}

// Compares first, then rebuilds the row from the pending cells and the untouched old ones.
bool EtatCalcul::ligne_ecrite(LigneTexte& nouvelle)
{
    const LigneTexte* a = grille ? grille->ligne(ligne) : nullptr;
    const int ecrites = static_cast<int>(changees_.size());
    // Nothing to do when every write gives the cell it finds.
    int derniere = -1;
    qsizetype taille = a ? a->texte.size() : 0;
    for (int c = 0; c < ecrites; ++c) {
        const char ch = changees_[static_cast<size_t>(c)];
        if (!ch) continue;
        const QStringView avant = a ? a->champ(c) : QStringView();
        const bool calculee_avant = a && a->calculee(c);
        // The same characters with a different kind, plain against computed, still count as a
        // change.
        if (avant != QStringView(textes_[static_cast<size_t>(c)]) || calculee_avant != (ch == 2)) {
            derniere = c;
            taille += textes_[static_cast<size_t>(c)].size() - avant.size();
        }
    }
    if (derniere < 0) {
        std::fill(changees_.begin(), changees_.end(), 0);
        return false;
    }
    // The row grows only as far as the last real change, so writes that change nothing beyond its
    // end do not lengthen it.
    const int cellules = std::max(a ? a->nb_champs() : 0, derniere + 1);
    nouvelle.texte.clear();
    nouvelle.texte.reserve(taille);
    nouvelle.fins.resize(static_cast<size_t>(cellules));
    nouvelle.calculees.clear();
    if (a) nouvelle.calculees = a->calculees;
    for (int c = 0; c < cellules; ++c) {
        const char ch = c < ecrites ? changees_[static_cast<size_t>(c)] : 0;
        if (ch) {
            nouvelle.texte += QStringView(textes_[static_cast<size_t>(c)]);
            nouvelle.marquer(c, ch == 2);
        } else if (a) {
            nouvelle.texte += a->champ(c);
        }
        nouvelle.fins[static_cast<size_t>(c)] = static_cast<int>(nouvelle.texte.size());
    }
    // Drops empty fields at the end, whose end equals the one before: 2, 5, 5, 5 becomes 2, 5. A
    // lone field ending at 0 is dropped too.
    while (!nouvelle.fins.empty() &&
           (nouvelle.fins.size() == 1 ? nouvelle.fins.back() == 0
                                      : nouvelle.fins.back() == nouvelle.fins[nouvelle.fins.size() - 2]))
        nouvelle.fins.pop_back();
    if (nouvelle.fins.empty()) nouvelle.texte.clear();
    std::fill(changees_.begin(), changees_.end(), 0);
    return true;
}

// Leaves the grid alone when no cell really changed.
void EtatCalcul::finir_ligne()
{
    if (!grille || !ecriture_differee) return;
    LigneTexte l;
    if (ligne_ecrite(l)) grille->echangerLigne(ligne, l);
}

// Without a state, a grid or a valid column, e_ stays null and all later calls do nothing.
EcritureCellule::EcritureCellule(EtatCalcul* e, int c)
{
    if (!e || !e->grille || c < 0) return;
    e_ = e;
    c_ = c;
    e_->debut_cellule(c);
}

// Completes the cell at the end of the expression that built it; without deferred writing, this is
// when it reaches the grid.
EcritureCellule::~EcritureCellule()
{
    if (e_) e_->fin_cellule(c_);
}

EcritureCellule& EcritureCellule::texte(QStringView t)
{
    // Once a piece makes the cell computed, later plain pieces do not turn it back.
    if (e_ && calculee::ajouter_texte(e_->textes_[static_cast<size_t>(c_)], t))
        e_->changees_[static_cast<size_t>(c_)] = 2;
    return *this;
}

EcritureCellule& EcritureCellule::reel(double x, int precision, int decimales)
{
    if (e_ && calculee::ajouter_reel(e_->textes_[static_cast<size_t>(c_)], x, precision, decimales))
        e_->changees_[static_cast<size_t>(c_)] = 2;
    return *this;
}

EcritureCellule& EcritureCellule::general(double x)
{
    if (e_ && calculee::ajouter_general(e_->textes_[static_cast<size_t>(c_)], x))
        e_->changees_[static_cast<size_t>(c_)] = 2;
    return *this;
}
