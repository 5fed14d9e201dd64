#include "core/calcul.h"
#include "core/projet.h"

#include "core/calcul_etapes.h"
#include "core/calcul_texte.h"
#include "core/colonnes.h"
#include "core/langue.h"
#include "core/limites_lecture.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"
#include "platform/invite.h"
#include "platform/separateur.h"
#include "platform/tas_agrandi_d_avance.h"

#include <QElapsedTimer>
#include <QHash>
#include <QThread>
#include <QThreadPool>
#include <QTime>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>

namespace {

constexpr QChar blanc = QLatin1Char(' ');
constexpr int lignes_message_max = 20;
// Beyond these a measured value belongs to no water: more solute than a litre
// of water weighs, a conductivity fifty times that of a saturated brine, water
// colder than any brine stays liquid or hotter than its critical point.
constexpr double concentration_max = 1e6; // mg/L
constexpr double conductivite_max = 1e7;  // µS/cm
constexpr double temperature_min = -50;   // °C
constexpr double temperature_max = 374;   // °C
// The range over which the equilibrium constants are fitted: beyond it a row is
// computed all the same, with a warning.
constexpr double temperature_constantes_min = 0;   // °C
constexpr double temperature_constantes_max = 100; // °C

// The language messages of the run's warnings. The loader trims each line of
// a language file, so a blank that follows a message is written here.
enum MessageCalcul {
    msg_la_ligne = 1128,      // "la ligne n°"
    msg_ph_errone = 1129,     // " contient un pH erroné de"
    msg_non_calculee = 1130,  // " : la ligne n'est pas calculée"
    msg_ligne = 1131,         // "ligne"
    msg_colonne = 1132,       // ", colonne"
    msg_pas_un_nombre = 1133, // " n'est pas un nombre (lu comme 0)"
    msg_negatif = 1134,       // " est négatif (compté comme 0)"
    msg_hors_limites = 1135,  // " est hors limites"
    msg_force_ionique = 1136, // "force ionique incalculable"
    msg_non_fini = 1137,      // "un résultat sort des nombres représentables"
    msg_masse_nulle = 1138,   // " laissé de côté : sa masse molaire est nulle dans la table des ions"
    msg_calcul = 1139,        // "Calcul :"
    msg_signalements = 1140,  // " signalement(s)"
    msg_et = 1141,            // "... et"
    msg_autres = 1142,        // " autres signalements"
    msg_fois = 1143,          // " fois"
    msg_hors_cstes = 2015,    // " est hors du domaine des constantes (0 à 100 °C) : résultats approchés"
    msg_sans_pH = 2060,       // " analyse(s) sans pH (... laissés vides) :"
};
// Analyses without pH named in the run's message; the others are counted.
constexpr int analyses_sans_pH_nommees = 20;

// A message followed by a blank and a value.
QString ww_et(int n, const QString& valeur)
{
    return ww(n) + QLatin1Char(' ') + valeur;
}

// What a measured cell holds.
enum class Mesure { vide, nombre, illisible };

// A cell read as the run reads numbers (its leading number), told apart: no
// value, a value, or a text that gives none (words, "1-2", a lone sign). A
// number beyond a double reads as infinite, for the caller's range to refuse.
Mesure lire_mesure(QStringView texte, QChar sep, double& v)
{
    v = 0;
    const QStringView t = premier_champ_barre(texte);
    if (t.isEmpty()) return Mesure::vide;
    if (bool depassement = false; !lire_reel_calcul(t, sep, v, depassement)) {
        if (!depassement) return Mesure::illisible;
        const qsizetype signe = t.startsWith(QLatin1Char('<')) ? 1 : 0;
        v = std::numeric_limits<double>::infinity();
        if (signe < t.size() && t[signe] == QLatin1Char('-')) v = -v;
        return Mesure::nombre;
    }
    qsizetype i = 0;
    if (i < t.size() && t[i] == QLatin1Char('<')) ++i;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) ++i;
    if (i < t.size() && (t[i] == QLatin1Char('.') || t[i] == QLatin1Char(','))) ++i;
    return i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9') ? Mesure::nombre
                                                                                : Mesure::illisible;
}

QString u16(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// Boxes raised while the run goes (a cell that does not convert, a missing
// column) are kept and shown once at the end: a long table must not raise one
// box per cell. Questions and file dialogs go on to the interface in place.
class InviteCollectrice : public Invite {
public:
    explicit InviteCollectrice(Invite& suivante) : suivante_(suivante) {}

    QChar message_dlg(const QString& titre, const QString& options, const QString& message,
                      const QString& bouton_oui, const QString& bouton_non) override
    {
        const Attente a(*this);
        return suivante_.message_dlg(titre, options, message, bouton_oui, bouton_non);
    }
    bool confirmer(const QString& texte) override
    {
        const Attente a(*this);
        return suivante_.confirmer(texte);
    }
    void afficher(const QString& texte) override
    {
        if (int& n = compte_[texte]; n++ == 0) textes.append(texte);
    }
    QString fichier_a_ouvrir(const QString& titre, const QString& dossier, const QString& filtre) override
    {
        const Attente a(*this);
        return suivante_.fichier_a_ouvrir(titre, dossier, filtre);
    }
    QString fichier_a_enregistrer(const QString& titre, const QString& chemin, const QString& filtre) override
    {
        const Attente a(*this);
        return suivante_.fichier_a_enregistrer(titre, chemin, filtre);
    }

    int fois(const QString& texte) const { return compte_.value(texte); }
    // Time the user spent answering, which the run's time leaves out.
    qint64 ms_attente() const { return ms_attente_.load(); }

    QStringList textes;

private:
    struct Attente {
        explicit Attente(InviteCollectrice& i) : invite(i) { chrono.start(); }
        ~Attente() { invite.ms_attente_ += chrono.elapsed(); }
        InviteCollectrice& invite;
        QElapsedTimer chrono;
    };
    Invite& suivante_;
    QHash<QString, int> compte_;
    std::atomic<qint64> ms_attente_{0};
};

// A column of the analyte block whose header names a species of table_ions.
struct ColonneEspece {
    int col = -1;
    int k = 0;
    QString nom;
    double M = 0;
    int z = 0;
    double conductance = 0;
    double a = 0;
    double b = 0;
    double facteur = 1;
};

// The species the run names, as indexes of table_ions (0 when absent).
struct Especes {
    int Ca, Mg, Na, K, HCO3, SO4, Cl, NO2, NO3, PO4, Br, F, CO2, H3O, OH, SiO2;
    double M_H3O, M_OH, M_HCO3, M_Al, M_SiO2, M_H4SiO4, M_H3SiO4, M_H2SiO4, M_NO3;
};

class Execution {
public:
    Execution(Grille& g, int nb, Grille& legende, const Grille& facteurs, const OptionsCalcul& o,
              const RappelProgres& p)
        : g_(g), nb_(nb), legende_(legende), facteurs_(facteurs), o_(o), progres_(p),
          sep_(separateur_decimal())
    {
    }

    ResumeCalcul lancer();

private:
    int col(const char16_t* nom) const { return g_.colonneEntete(QStringView(nom)); }
    QStringView cellule(int c) const { return e_.cellule_colonne(c); }
    void ecrire(int c, const QString& t) { e_.ecrire_colonne(c, t); }
    void vider(int c) { ecrire(c, QString()); }
    double lire(QStringView texte, int c);
    double lire(int c) { return lire(e_.premier_champ_colonne(c), c); }
    // A warning on the current row, then on one of its cells, whose text is quoted.
    void signaler(const QString& motif)
    {
        r_.lignes_signalees.push_back(
            {e_.ligne, ww(msg_ligne) + QLatin1Char(' ') + analyse_nommee() + QStringLiteral(" : ") + motif});
    }
    // The row as the user sees it in the table: its number "n" and its name.
    QString analyse_nommee() const;
    void signaler_cellule(int c, QStringView texte, const QString& motif);
    double concentration(int c, bool& refusee);
    bool ligne_vide() const;
    bool valeurs_refusees();
    void refuser_ligne();
    bool progresser(int ligne, int total, const QString& texte_progres, const QString& numero_ligne);

    void preparer();
    bool ligne_calcul();
    void silice();
    void raz_variables();
    void lire_ions_ligne();
    // What a pass of activities computes: the H3O+ and OH- coefficients that
    // the next pH pass reads, every species, or every species and the
    // conductivity.
    enum class Activites { H3O_OH, toutes, conductivite };
    void activites_ions(Activites quoi);
    // The ionic strength and temperature of the last pass over every species.
    double I_toutes_ = std::numeric_limits<double>::quiet_NaN(), T_toutes_ = 0;
    void calcul_H3O_OH();
    void option_HCO3();
    bool option_Alu();
    void activites_finales();
    void balance();
    void conductivite();
    const QString& refaire();
    void indices_saturation();
    bool facteur_concentration();
    void resume();
    QString message_final(const InviteCollectrice& collecte) const;

    double activite(int k) const { return k == 0 ? 1.0 : e_.especes[static_cast<size_t>(k)].activite; }
    double log_activite(int k) const { return std::log10(activite(k) / 1000); }
    double meq(int k) const { return k == 0 ? 0 : e_.especes[static_cast<size_t>(k)].meq; }
    double mmol(int k) const { return k == 0 ? 0 : e_.especes[static_cast<size_t>(k)].mmol; }
    static void ajoute_rc(QString& s, double x, int p, int d) { ajouter_reel_en_chaine(s, x, p, d); }
    // The text being built for a cell: one buffer for the whole run.
    QString& neuf()
    {
        t_.truncate(0);
        return t_;
    }
    EcritureCellule calculee(int c) { return e_.ecrire_colonne(c); }
    void ecrire_rc(int c, double x, int p, int d) { calculee(c).reel(x, p, d); }
    void ecrire_indice(int c, double SI);
    // A percentage as FormatFloat("0", x) gives it: no decimals, no padding.
    static constexpr int entier = 15, sans_decimales = -1;

    Grille& g_;
    int nb_;
    Grille& legende_;
    const Grille& facteurs_;
    const OptionsCalcul& o_;
    const RappelProgres& progres_;
    const QChar sep_;
    EtatCalcul e_;
    ResumeCalcul r_;
    QString t_;
    Especes s_{};

    // Columns, looked up once per run.
    int c_T = -1, c_pH = -1, c_c25 = -1, c_cCALC = -1, c_ecart = -1, c_balance = -1, c_refaire = -1;
    int c_cations = -1, c_anions = -1, c_TDS = -1, c_H3O = -1, c_OH = -1, c_HCO3 = -1, c_Al = -1;
    int c_SiO2 = -1, c_H4SiO4 = -1, c_H3SiO4 = -1, c_H2SiO4 = -1;
    int c_is_dolomite = -1, c_phs_dolomite = -1, c_is_calcite = -1, c_phs_calcite = -1, c_ryznar = -1;
    int c_is_aragonite = -1, c_phs_aragonite = -1, c_is_gypse = -1, c_is_anhydrite = -1;
    int c_premier_ion = -1, c_dernier_ion = -1; // "Ca" .. "H4SiO4"
    int c_n = -1, c_nom = -1;                   // how the user names an analysis
    int c_eH = -1, c_3H = -1, c_13C = -1;       // measured outside the analyte block
    std::vector<int> resultats_;                // the run's own columns, emptied for a refused row

    std::vector<ColonneEspece> chargees_;   // "Ca" .. "SiO2": loaded into the working records
    std::vector<ColonneEspece> activites_;  // "Ca" .. "H4SiO4" but "SiO2": activities and cell rewrite
    std::vector<ColonneEspece> sans_masse_; // species of zero molar mass: never loaded
    std::vector<double> mg_;                // the row's value of each loaded column, mg/L
    int i_H3O = -1, i_OH = -1, i_HCO3 = -1, i_SiO2 = -1; // their places in chargees_
    double SiO2_mg_ = 0;                                 // the row's silica as measured
    bool silice_sans_pH_ = false;                        // the row's silica species left empty
    bool ligne_vide_ = false;                            // the row holds no measured value
    double A25_ = 0, B25_ = 0;                           // Debye-Hückel constants of the 25 °C conductivity
    std::vector<char> refusees_;                         // by row: refused, so left out of the closing passes

    int n_balance = 0, n_ecart = 0;

public:
    // What one row gave, kept until the row takes its place in the table: rows
    // are computed on several threads, and put in place, counted and reported
    // in their order.
    struct LigneFaite {
        LigneTexte ligne;
        bool changee = false;
        bool calculee = false;
        bool refusee = false;
        bool a_balance = false, a_ecart = false;
        double balance = 0, ecart = 0;
        bool sans_pH = false;         // computed without its pH-dependent results
        bool vide = false;            // nothing measured: not computed
        bool mesure_reecrite = false; // a typed or read value replaced
        QString nom;                  // as the message names it
        std::vector<LigneSignalee> signalees;
        QStringList messages;
    };
    void calculer(int r, LigneFaite& f);

private:
    // The row's balance and conductivity deviation, for the run's statistics.
    bool a_balance_ = false, a_ecart_ = false;
    double balance_ = 0, ecart_ = 0;
    // Messages of the row's cells that do not convert.
    class InviteLigne;
    InviteLigne* invite_ligne_ = nullptr;
    void installer(LigneFaite& f, int r, InviteCollectrice& collecte);
    bool boucle(InviteCollectrice& collecte);
};

double Execution::lire(QStringView texte, int c)
{
    double v = 0;
    if (lire_mesure(texte, sep_, v) == Mesure::illisible) signaler_cellule(c, texte, ww(msg_pas_un_nombre));
    return v;
}

QString Execution::analyse_nommee() const
{
    const QStringView n = c_n >= 0 ? vue_trim(e_.cellule_colonne(c_n)) : QStringView();
    QString t = n.isEmpty() ? QString::number(e_.ligne) : valeur_citee(n);
    const QStringView nom = c_nom >= 0 ? vue_trim(e_.cellule_colonne(c_nom)) : QStringView();
    if (!nom.isEmpty()) t += QStringLiteral(" (") + valeur_citee(nom) + QLatin1Char(')');
    return t;
}

void Execution::signaler_cellule(int c, QStringView texte, const QString& motif)
{
    // A cell of megabytes is quoted short: the message goes to a box and to a terminal.
    r_.lignes_signalees.push_back(
        {e_.ligne, ww(msg_ligne) + QLatin1Char(' ') + analyse_nommee() +
                       ww_et(msg_colonne, trim_gauche_droite(g_.cellule(c, 0))) + QStringLiteral(" : <") +
                       valeur_citee(vue_trim(premier_champ_barre(texte))) + QLatin1Char('>') + motif});
}

// A measured concentration in mg/L. A text or a negative value counts as
// nothing and is reported; a value no water holds refuses the row rather than
// overflow its sums.
double Execution::concentration(int c, bool& refusee)
{
    const QStringView texte = e_.premier_champ_colonne(c);
    double v = 0;
    switch (lire_mesure(texte, sep_, v)) {
    case Mesure::vide:
        return 0;
    case Mesure::illisible:
        signaler_cellule(c, texte, ww(msg_pas_un_nombre));
        return 0;
    case Mesure::nombre:
        break;
    }
    if (v < 0) {
        signaler_cellule(c, texte, ww(msg_negatif));
        return 0;
    }
    if (!(v <= concentration_max)) {
        signaler_cellule(c, texte, ww(msg_hors_limites) + ww(msg_non_calculee));
        refusee = true;
        return 0;
    }
    return v;
}

bool Execution::progresser(int ligne, int total, const QString& texte_progres, const QString& numero_ligne)
{
    if (progres_) {
        ProgresCalcul p;
        p.ligne = ligne;
        p.total = total;
        p.texte_progres = texte_progres;
        p.numero_ligne = numero_ligne;
        progres_(p);
    }
    return !etat_programme().arret_demande;
}

void Execution::preparer()
{
    e_.options = &o_;
    e_.grille = &g_;
    e_.legende = &legende_;
    e_.ecriture_differee = true;
    e_.alea.seed(o_.graine);
    e_.oublier_caches();

    c_T = col(u"T°C");
    c_pH = col(u"pH");
    c_n = col(u"n");
    c_nom = col(u"Nom");
    c_eH = col(u"eH");
    c_3H = col(u"3H");
    c_13C = col(u"13C");
    c_c25 = col(u"c25°C");
    c_cCALC = col(u"cCALC");
    c_ecart = col(u"cC±%");
    c_balance = col(u"Balance");
    c_refaire = col(u"refaire");
    c_cations = col(u"Cations[meq]");
    c_anions = col(u"Anions[meq]");
    c_TDS = col(u"TDS");
    c_H3O = col(u"H3O+");
    c_OH = col(u"OH-");
    c_HCO3 = col(u"HCO3");
    c_Al = col(u"Al");
    c_SiO2 = col(u"SiO2");
    c_H4SiO4 = col(u"H4SiO4");
    c_H3SiO4 = col(u"H3SiO4");
    c_H2SiO4 = col(u"H2SiO4");
    c_is_dolomite = col(u"IsDolomite");
    c_phs_dolomite = col(u"pHs dolomite");
    c_is_calcite = col(u"IsCalcite");
    c_phs_calcite = col(u"pHs calcite");
    c_ryznar = g_.colonneEntete(entete_ryznar_langelier());
    c_is_aragonite = col(u"IsAragonite");
    c_phs_aragonite = col(u"pHs aragonite");
    c_is_gypse = col(u"IsGypse");
    c_is_anhydrite = col(u"IsAnhydrite");
    c_premier_ion = col(u"Ca");
    c_dernier_ion = c_H4SiO4;
    A25_ = A_debye_huckel(298.15);
    B25_ = B_debye_huckel(298.15);
    // The constants' indexes are made here, before the rows' threads read them.
    e_.log_Kw_espece();
    e_.log_K(CleK::K0);
    resultats_.clear();
    for (int c : {c_balance, c_TDS, c_cations, c_anions, c_cCALC, c_ecart, c_refaire, c_H3O, c_OH,
                  c_is_dolomite, c_phs_dolomite, c_is_calcite, c_phs_calcite, c_ryznar, c_is_aragonite,
                  c_phs_aragonite, c_is_gypse, c_is_anhydrite})
        if (c >= 0) resultats_.push_back(c);
    refusees_.assign(static_cast<size_t>(nb_) + 1, 0);

    auto k = [](const char16_t* nom) { return indice_ion(u16(nom)); };
    auto M = [](const char16_t* nom) { return constante_ion(QLatin1Char('M'), u16(nom)); };
    s_ = Especes{k(u"Ca"),     k(u"Mg"),     k(u"Na"),     k(u"K"),   k(u"HCO3"), k(u"SO4"), k(u"Cl"),
                 k(u"NO2"),    k(u"NO3"),    k(u"PO4"),    k(u"Br"),  k(u"F"),    k(u"CO2"), k(u"H3O+"),
                 k(u"OH-"),    k(u"SiO2"),   M(u"H3O+"),   M(u"OH-"), M(u"HCO3"), M(u"Al"),  M(u"SiO2"),
                 M(u"H4SiO4"), M(u"H3SiO4"), M(u"H2SiO4"), M(u"NO3")};

    // The analyte block is walked by position between its headers.
    const Grille& facteurs = facteurs_;
    if (c_premier_ion >= 0) {
        for (int c = c_premier_ion; c_dernier_ion >= 0 && c <= c_dernier_ion; ++c) {
            ColonneEspece ce;
            ce.col = c;
            ce.nom = trim_gauche_droite(g_.cellule(c, 0));
            ce.k = indice_ion(ce.nom);
            if (ce.k == 0) continue;
            const fiche_ion& f = constantes().table_ions[static_cast<size_t>(ce.k)];
            ce.M = f.masse_molaire;
            ce.z = f.charge;
            ce.conductance = f.conductance;
            ce.a = f.rayon;
            ce.b = f.coef_b;
            if (o_.correction_ions) {
                double v = 0;
                lire_reel_calcul(facteurs.cellule(c - c_premier_ion, 1), sep_, v);
                ce.facteur = v;
            }
            const bool silice_seule = ce.nom == QLatin1String("SiO2");
            if (!silice_seule) activites_.push_back(ce);
            const bool dans_bloc_charge = c_SiO2 >= 0 && c <= c_SiO2;
            if (!dans_bloc_charge || ce.nom == QLatin1String("H2SiO4") || ce.nom == QLatin1String("H3SiO4"))
                continue;
            if (silice_seule && o_.tds_sans_sio2) continue;
            // A zero molar mass would give an infinite concentration: the value
            // readers leave such a species aside, and so does the run.
            if (!(ce.M > 0)) {
                sans_masse_.push_back(ce);
                continue;
            }
            if (ce.col == c_H3O)
                i_H3O = static_cast<int>(chargees_.size());
            else if (ce.col == c_OH)
                i_OH = static_cast<int>(chargees_.size());
            else if (ce.col == c_HCO3)
                i_HCO3 = static_cast<int>(chargees_.size());
            else if (ce.col == c_SiO2)
                i_SiO2 = static_cast<int>(chargees_.size());
            chargees_.push_back(ce);
        }
    }
    mg_.assign(chargees_.size(), 0.0);

    if (c_cCALC >= 0 && g_.ColWidths(c_cCALC) < 60) g_.setColWidths(c_cCALC, 60);

    e_.balance_somme = 0;
    e_.balance_min = 300000;
    e_.balance_max = -300000;
    e_.ecart_cond_somme = 0;
    e_.ecart_cond_min = 300000;
    e_.ecart_cond_max = -300000;
}

void Execution::raz_variables()
{
    e_.TDS_somme = 0;
    e_.somme_cations = 0;
    e_.somme_anions = 0;
    e_.force_ionique = 0;
    e_.cond_calculee = 0;
}

void Execution::lire_ions_ligne()
{
    for (size_t i = 0; i < chargees_.size(); ++i) {
        const ColonneEspece& c = chargees_[i];
        fiche_calcul& f = e_.especes[static_cast<size_t>(c.k)];
        f.mg_l = mg_[i];
        e_.TDS_somme += f.mg_l;
        f.mmol = f.mg_l / c.M;
        f.meq = std::abs(c.z) * f.mmol;
        f.terme_I = f.mmol / 1000 * c.z * c.z;
        e_.force_ionique += f.terme_I / 2;
        if (c.z > 0)
            e_.somme_cations += f.meq;
        else if (c.z < 0)
            e_.somme_anions += f.meq;
    }
    if (e_.force_ionique >= 0) e_.racine_I = std::sqrt(e_.force_ionique);
}

// Activities at the row's temperature. The computed conductivity is the one
// at 25 °C, what the "c25°C" column holds: its activities are those at 25 °C.
void Execution::activites_ions(Activites quoi)
{
    e_.T_kelvin = e_.T_celsius + 273.15;
    e_.constantes_debye_huckel();
    const bool a_25 = e_.T_celsius == 25;
    const bool h_seuls = quoi == Activites::H3O_OH;
    for (const ColonneEspece& c : activites_) {
        if (h_seuls && c.k != s_.H3O && c.k != s_.OH) continue;
        fiche_calcul& f = e_.especes[static_cast<size_t>(c.k)];
        f.log_gamma = log_gamma_modele(o_.modele_activite, c.z, c.a, c.b, e_.force_ionique, e_.A_DH, e_.B_DH);
        f.gamma = std::pow(10.0, f.log_gamma);
        f.activite = f.gamma * f.mmol;
        if (quoi != Activites::conductivite) continue;
        // A species absent adds nothing, unless its coefficient overflows.
        const double lg_25 =
            a_25 ? f.log_gamma
                 : log_gamma_modele(o_.modele_activite, c.z, c.a, c.b, e_.force_ionique, A25_, B25_);
        if (f.mmol == 0 && lg_25 < 300) continue;
        const double gamma_25 = a_25 ? f.gamma : std::pow(10.0, lg_25);
        e_.cond_calculee += std::abs(c.z) * gamma_25 * f.mmol * c.conductance * 1.109;
    }
    I_toutes_ = h_seuls ? std::numeric_limits<double>::quiet_NaN() : e_.force_ionique;
    T_toutes_ = e_.T_celsius;
}

void Execution::calcul_H3O_OH()
{
    const double g_H3O = s_.H3O == 0 ? 1.0 : e_.especes[static_cast<size_t>(s_.H3O)].gamma;
    const double g_OH = s_.OH == 0 ? 1.0 : e_.especes[static_cast<size_t>(s_.OH)].gamma;
    double h = 1e-7, oh = 1e-7;
    if (!e_.pH_mesure) {
        h = oh = 0;
    } else if (e_.pH > 0 && g_H3O > 0 && g_OH > 0) {
        h = std::pow(10.0, -e_.pH) / g_H3O;
        oh = std::pow(10.0, e_.pH + e_.log_Kw_espece()) / g_OH;
    }
    e_.H3O_mg_l = h * s_.M_H3O * 1000;
    e_.OH_mg_l = oh * s_.M_OH * 1000;
}

void Execution::silice()
{
    // The row's writes wait for its end: this view of the grid stays valid.
    const QStringView champ = e_.premier_champ_colonne(c_SiO2);
    if (champ.isEmpty()) return;
    silice_sans_pH_ = !e_.pH_mesure;
    e_.T_kelvin = e_.T_celsius + 273.15;
    const double lk13 = e_.log_K(CleK::Ki13);
    const double lk14 = e_.log_K(CleK::Ki14);
    const double K1 = std::pow(10.0, lk13);
    const double K2 = std::pow(10.0, lk14 - lk13);
    const double H = std::pow(10.0, -e_.pH);
    const double alpha0 = 1 / (1 + K1 / H + K1 * K2 / (H * H));
    const double alpha1 = 1 / (H / K1 + 1 + K2 / H);
    const double alpha2 = 1 / (H * H / (K1 * K2) + H / K2 + 1);
    const double v = SiO2_mg_;
    const double SiO2_mmol = s_.M_SiO2 > 0 ? v / s_.M_SiO2 : v;
    if (silice_sans_pH_) {
        // The split between the species is the pH's.
        for (int c : {c_H4SiO4, c_H3SiO4, c_H2SiO4})
            vider(c);
    } else {
        ecrire_rc(c_H4SiO4, s_.M_H4SiO4 * alpha0 * SiO2_mmol, 5, 5);
        ecrire_rc(c_H3SiO4, s_.M_H3SiO4 * alpha1 * SiO2_mmol, 5, 5);
        ecrire_rc(c_H2SiO4, s_.M_H2SiO4 * alpha2 * SiO2_mmol, 5, 10);
    }
    // The measured text is kept before the cell is rewritten.
    QString& t = neuf();
    t += champ;
    t += QLatin1String(" | ");
    calculee(c_SiO2)
        .texte(t)
        .reel(SiO2_mmol, 5, 4)
        .texte(u" | ")
        .reel(lk13, 5, 3)
        .texte(u" | ")
        .reel(lk14 - lk13, 5, 3);
}

void Execution::option_HCO3()
{
    if (c_HCO3 < 0) return;
    QString t;
    switch (o_.option_HCO3) {
    case 0:
        if (!(s_.M_H3O > 0) || !e_.pH_mesure) return;
        t = FloatToStr(e_.H3O_mg_l / s_.M_H3O * s_.M_HCO3);
        break;
    case 1: {
        const double co2 = mmol(s_.CO2);
        if (!(co2 > 0) || !(e_.H3O_mg_l > 0) || !e_.pH_mesure) return;
        t = FloatToStr(co2 * 1000 / e_.H3O_mg_l * s_.M_H3O * std::pow(10.0, e_.log_K(CleK::K1)) * s_.M_HCO3);
        break;
    }
    case 3:
        t = QStringLiteral("0");
        break;
    default:
        return;
    }
    if (t != e_.premier_champ_colonne(c_HCO3)) e_.mesure_reecrite = true;
    ecrire(c_HCO3, t);
    if (i_HCO3 >= 0) {
        const ColonneEspece& c = chargees_[static_cast<size_t>(i_HCO3)];
        mg_[static_cast<size_t>(i_HCO3)] = std::max(0.0, std::max(0.0, lire(t, c.col)) * c.facteur);
    }
}

bool Execution::option_Alu()
{
    if (!o_.alu || c_Al < 0) return false;
    const double M_H3O = s_.M_H3O > 0 ? s_.M_H3O : 1;
    QString t;
    switch (o_.option_Alu) {
    case 0:
    case 1:
        // Aluminium from H+ needs the pH.
        if (!e_.pH_mesure) return false;
        t = FloatToStr((o_.option_Alu == 0 ? 1 : 4) * e_.H3O_mg_l / M_H3O * s_.M_Al);
        break;
    case 3:
        t = QStringLiteral("0");
        break;
    default:
        return false;
    }
    if (t != e_.premier_champ_colonne(c_Al)) e_.mesure_reecrite = true;
    ecrire(c_Al, t);
    return true;
}

void Execution::activites_finales()
{
    // The last pass computed every species at this strength and temperature already.
    if (!(I_toutes_ == e_.force_ionique && T_toutes_ == e_.T_celsius)) activites_ions(Activites::toutes);
    QString& t = t_;
    for (const ColonneEspece& c : activites_) {
        const fiche_calcul& f = e_.especes[static_cast<size_t>(c.k)];
        // The value keeps its text, its separator at the fourth place: a
        // second run finds the same first field and writes the same cell.
        const QStringView v = e_.premier_champ_colonne(c.col);
        t.truncate(0);
        const qsizetype p = v.indexOf(sep_) + 1;
        if (p == 0 && v.size() < 4)
            t.fill(blanc, 2 * (4 - v.size()));
        else if (p > 0 && p <= 4)
            t.fill(blanc, 2 * (4 - p + 1));
        t += v;
        if (t.size() < 10) t.resize(t.size() + 2 * (10 - t.size()), blanc);
        t += QLatin1String(" | ");
        calculee(c.col)
            .texte(t)
            .reel(c.z == 0 ? f.mmol : f.meq, 5, 5)
            .texte(u"  | ")
            .reel(f.gamma, 5, 5)
            .texte(u"  | ")
            .reel(f.gamma * f.mmol, 5, 5);
    }
}

void Execution::balance()
{
    const double somme = e_.somme_cations + e_.somme_anions;
    if (somme == 0) {
        // No ion left in the row: its former results must not stay.
        e_.balance = 0;
        for (int c : {c_balance, c_TDS, c_cations, c_anions})
            vider(c);
        return;
    }
    const double b = (e_.somme_cations - e_.somme_anions) / somme * 100;
    e_.balance = b;
    a_balance_ = true;
    balance_ = b;
    if (b > -0.5)
        calculee(c_balance).texte(u"+").reel(std::abs(b), entier, sans_decimales).texte(u"%");
    else
        calculee(c_balance).texte(u" ").reel(b, entier, sans_decimales).texte(u"%");
    calculee(c_TDS).reel(e_.TDS_somme, 5, 0).texte(u"      | ").reel(e_.TDS_somme - 31 * meq(s_.HCO3), 4, 0);
    ecrire_rc(c_cations, e_.somme_cations, 5, 5);
    ecrire_rc(c_anions, e_.somme_anions, 5, 5);
}

void Execution::conductivite()
{
    if (c_cCALC < 0) return;
    double T_ref = o_.temperature_defaut;
    if (T_ref == 0) T_ref = 25;
    double cond = e_.cond_calculee / (1 + 0.023 * (25 - T_ref));
    if (cond > 40000) cond = 40000 + (cond - 40000) / 1.5;
    e_.cond_calculee = cond;
    const int decimales = cond < 1 ? 3 : (cond < 10 ? 1 : 0);
    const QStringView c25 = vue_trim(cellule(c_c25));
    if (c25.isEmpty() || c25 == QLatin1String(".") || c25 == QLatin1String(",")) {
        if (cond > 0)
            ecrire_rc(c_cCALC, cond, 5, decimales);
        else
            vider(c_cCALC);
        // Without a measured conductivity there is no deviation to show.
        vider(c_ecart);
        vider(c_refaire);
        return;
    }
    // A negative conductivity is told with the row's values and counts as 0.
    e_.c25_mesuree = std::max(0.0, lire(c25, c_c25));
    const double somme = cond + e_.c25_mesuree;
    const double ecart = somme == 0 ? 100 : (cond - e_.c25_mesuree) * 100 / somme;
    e_.ecart_cond = ecart;
    ecrire_rc(c_cCALC, cond, 5, decimales);
    if (ecart > -0.5)
        calculee(c_ecart).texte(u"+").reel(std::abs(ecart), entier, sans_decimales).texte(u"%");
    else
        calculee(c_ecart).reel(ecart, entier, sans_decimales).texte(u"%");
    a_ecart_ = true;
    ecart_ = ecart;
    if (c_refaire >= 0) ecrire(c_refaire, refaire());
}

const QString& Execution::refaire()
{
    const double b = e_.balance, ec = e_.ecart_cond;
    // Each hint that holds goes in front of the diagnosis, the last one first.
    const std::pair<bool, QLatin1String> indices[] = {
        {meq(s_.F) > meq(s_.Ca), QLatin1String("? F et Ca  ")},
        {meq(s_.K) > meq(s_.Na), QLatin1String("? Na <=> K ")},
        {s_.M_NO3 * meq(s_.NO3) > 50, QLatin1String("? (H)NO3 >50")},
        {meq(s_.Br) > meq(s_.NO3), QLatin1String("? Br <=> NO3")},
        {meq(s_.PO4) > meq(s_.SO4), QLatin1String("? PO4 <=> SO4 ")},
        {meq(s_.NO2) > meq(s_.Cl), QLatin1String("? NO2 <=> Cl ")}};
    QString& t = neuf();
    for (const auto& [vrai, texte] : indices)
        if (vrai) t += texte;
    if (std::abs(b) <= 7)
        t += std::abs(ec) >= 10 ? QLatin1String("tout +et-")
                                : (ec * b > 0 ? QLatin1String("+") : QLatin1String("-"));
    else
        t += ec * b > 0 ? QLatin1String("+ cations") : QLatin1String("- anions");
    return t;
}

void Execution::ecrire_indice(int c, double SI)
{
    if (c < 0) return;
    calculee(c).reel(SI, 5, 2).texte(u"    |  ").reel(std::pow(10.0, SI), 5, 2);
}

void Execution::indices_saturation()
{
    const double pH = e_.pH;
    // Carbonate is the pH's: without one the carbonate minerals are not known.
    const bool ca = activite(s_.Ca) > 0, hco3 = activite(s_.HCO3) > 0 && e_.pH_mesure;
    e_.log_aCO3 = hco3 ? log_activite(s_.HCO3) + e_.log_K(CleK::K2) + pH : 0;

    if (activite(s_.Mg) > 0 && hco3 && ca) {
        const double SI = log_activite(s_.Mg) + log_activite(s_.Ca) + 2 * e_.log_aCO3 - e_.log_K(CleK::Kd);
        ecrire_indice(c_is_dolomite, SI);
        ecrire_rc(c_phs_dolomite, pH - SI / 2, 5, 2);
    } else {
        vider(c_is_dolomite);
        vider(c_phs_dolomite);
    }

    if (ca && hco3) {
        const double SI = log_activite(s_.Ca) + e_.log_aCO3 - e_.log_K(CleK::Kc);
        const double pHs = pH - SI;
        ecrire_indice(c_is_calcite, SI);
        ecrire_rc(c_phs_calcite, pHs, 5, 2);
        if (c_ryznar >= 0) {
            const double R = 2 * pHs - pH;
            const double L = pH - pHs;
            calculee(c_ryznar)
                .reel(R, 5, 2)
                .texte(u"  \t")
                .texte(classe_ryznar(R))
                .texte(u"  \t")
                .reel(L, 5, 2)
                .texte(u"  \t")
                .texte(L < 0 ? u"eau agressive" : u"eau incrustante");
        }
        const double SI_a = log_activite(s_.Ca) + e_.log_aCO3 - e_.log_K(CleK::Kr);
        ecrire_indice(c_is_aragonite, SI_a);
        ecrire_rc(c_phs_aragonite, pH - SI_a, 5, 2);
    } else {
        for (int c : {c_is_calcite, c_phs_calcite, c_ryznar, c_is_aragonite, c_phs_aragonite})
            vider(c);
    }

    // Gypsum and anhydrite need calcium and sulphate, whatever the carbonates.
    if (ca && activite(s_.SO4) > 0) {
        const double iap = log_activite(s_.Ca) + log_activite(s_.SO4);
        ecrire_indice(c_is_gypse, iap - e_.log_K(CleK::Kg));
        ecrire_indice(c_is_anhydrite, iap - e_.log_K(CleK::Ka));
    } else {
        vider(c_is_gypse);
        vider(c_is_anhydrite);
    }
}

// A row with nothing measured (an inserted analysis not filled yet): there is
// no water to compute, and no TDS 0 or conductivity to invent for it.
bool Execution::ligne_vide() const
{
    auto vide = [this](int c) { return c < 0 || e_.premier_champ_colonne(c).isEmpty(); };
    for (int c : {c_pH, c_c25, c_SiO2, c_eH, c_3H, c_13C})
        if (!vide(c)) return false;
    for (const auto* colonnes : {&chargees_, &sans_masse_})
        for (const ColonneEspece& c : *colonnes)
            if (c.col != c_H3O && c.col != c_OH && !vide(c.col)) return false;
    return true;
}

// Reads and checks the row's measured values: temperature, pH, conductivity and
// concentrations. True when one of them refuses the row; each is reported.
bool Execution::valeurs_refusees()
{
    bool refusee = false;

    const QStringView T = cellule(c_T);
    const bool T_vide = vue_trim(T).isEmpty();
    e_.T_celsius = T_vide ? o_.temperature_defaut : lire(T, c_T);
    e_.T_kelvin = e_.T_celsius + 273.15;
    if (!(e_.T_celsius >= temperature_min && e_.T_celsius <= temperature_max)) {
        signaler_cellule(c_T, T_vide ? FloatToStr(o_.temperature_defaut) : T.toString(),
                         ww(msg_hors_limites) + ww(msg_non_calculee));
        refusee = true;
    } else if (!(e_.T_celsius >= temperature_constantes_min && e_.T_celsius <= temperature_constantes_max)) {
        signaler_cellule(c_T, T_vide ? FloatToStr(o_.temperature_defaut) : T.toString(), ww(msg_hors_cstes));
    }

    const QStringView pH_texte = vue_trim(cellule(c_pH));
    e_.pH_mesure = true;
    if (pH_texte.isEmpty() || pH_texte == QLatin1String(",") || pH_texte == QLatin1String(".")) {
        // No pH is no neutral water: what depends on it stays empty.
        e_.pH = 7.0;
        e_.pH_mesure = false;
    } else if (lire_mesure(pH_texte, sep_, e_.pH) != Mesure::nombre || e_.pH < 0 || e_.pH > 14) {
        // Outside 0..14 the ions of water alone would outweigh the analysis.
        r_.lignes_signalees.push_back({e_.ligne, ww(msg_la_ligne) + QLatin1Char(' ') + analyse_nommee() +
                                                     ww_et(msg_ph_errone, valeur_citee(pH_texte)) +
                                                     ww(msg_non_calculee)});
        refusee = true;
    }

    const QStringView c25 = vue_trim(cellule(c_c25));
    double v = 0;
    if (lire_mesure(c25, sep_, v) == Mesure::nombre && !(std::abs(v) <= conductivite_max)) {
        signaler_cellule(c_c25, c25, ww(msg_hors_limites) + ww(msg_non_calculee));
        refusee = true;
    } else if (v < 0) {
        signaler_cellule(c_c25, c25, ww(msg_negatif));
    }

    // Silica is split into its species as measured, without its correction factor.
    SiO2_mg_ = i_SiO2 < 0 && c_SiO2 >= 0 ? concentration(c_SiO2, refusee) : 0;
    for (size_t i = 0; i < chargees_.size(); ++i) {
        const ColonneEspece& c = chargees_[i];
        if (static_cast<int>(i) == i_H3O || static_cast<int>(i) == i_OH) continue;
        const double brut = concentration(c.col, refusee);
        if (static_cast<int>(i) == i_SiO2) SiO2_mg_ = brut;
        // A negative correction factor counts as nothing.
        mg_[i] = std::max(0.0, brut * c.facteur);
        if (!(mg_[i] <= concentration_max)) {
            signaler_cellule(c.col, cellule(c.col), ww(msg_hors_limites) + ww(msg_non_calculee));
            refusee = true;
        }
    }
    for (const ColonneEspece& c : sans_masse_) {
        if (lire_mesure(e_.premier_champ_colonne(c.col), sep_, v) == Mesure::nombre && v > 0)
            signaler(c.nom + ww(msg_masse_nulle));
    }
    return refusee;
}

// A row the run does not compute: every cell it would write is emptied and each
// measured cell keeps its value as typed, so that no result of other data stays.
void Execution::refuser_ligne()
{
    refusees_[static_cast<size_t>(e_.ligne)] = 1;
    const bool silice_calculee = c_SiO2 >= 0 && !premier_champ_barre(cellule(c_SiO2)).isEmpty();
    for (int c : resultats_)
        vider(c);
    for (const ColonneEspece& c : activites_) {
        if (c.col == c_H3O || c.col == c_OH) continue;
        const bool espece_silice = c.col == c_H4SiO4 || c.col == c_H3SiO4 || c.col == c_H2SiO4;
        ecrire(c.col,
               silice_calculee && espece_silice ? QString() : premier_champ_barre(cellule(c.col)).toString());
    }
    if (c_SiO2 >= 0) ecrire(c_SiO2, premier_champ_barre(cellule(c_SiO2)).toString());
    vider_carbonate(e_);
    vider_redox_isotopes(e_);
    vider_corrections_BCa(e_);
}

// One analysis row; false when the row could not be computed.
bool Execution::ligne_calcul()
{
    for (fiche_calcul& f : e_.especes)
        f = fiche_calcul{};
    I_toutes_ = std::numeric_limits<double>::quiet_NaN();
    silice_sans_pH_ = false;
    ligne_vide_ = false;
    e_.pH_mesure = true;
    e_.mesure_reecrite = false;
    e_.balance = 0;
    e_.ecart_cond = 0;
    e_.log_aCO3 = 0;
    e_.c25_mesuree = 0;
    e_.H3O_mg_l = 0;
    e_.OH_mg_l = 0;
    // Whatever slips past the checks, no NAN or INF reaches the table.
    const std::uint64_t non_finis = nombres_non_finis_formates();

    if (ligne_vide()) {
        refuser_ligne();
        ligne_vide_ = true;
        return false;
    }
    if (valeurs_refusees()) {
        refuser_ligne();
        return false;
    }

    silice();

    auto poser_H3O_OH = [&](double h, double oh) {
        if (i_H3O >= 0)
            mg_[static_cast<size_t>(i_H3O)] =
                std::max(0.0, h * chargees_[static_cast<size_t>(i_H3O)].facteur);
        if (i_OH >= 0)
            mg_[static_cast<size_t>(i_OH)] = std::max(0.0, oh * chargees_[static_cast<size_t>(i_OH)].facteur);
    };

    const bool avec_H = o_.option_H == QLatin1String("avec H+");
    if (avec_H) {
        for (int passe = 0; passe < 3; ++passe) {
            raz_variables();
            calcul_H3O_OH();
            poser_H3O_OH(e_.H3O_mg_l, e_.OH_mg_l);
            lire_ions_ligne();
            if (!(e_.force_ionique >= 0)) break;
            // Only H3O+ and OH- are read before the last pass.
            activites_ions(Activites::H3O_OH);
        }
        for (auto [c, v] : {std::pair{c_H3O, e_.H3O_mg_l}, std::pair{c_OH, e_.OH_mg_l}}) {
            if (e_.pH_mesure)
                ecrire(c, FloatToStr(v));
            else
                vider(c);
        }
        option_HCO3();
        raz_variables();
        lire_ions_ligne();
        if (e_.force_ionique >= 0) activites_ions(Activites::conductivite);
    } else {
        raz_variables();
        e_.H3O_mg_l = e_.OH_mg_l = 0;
        ecrire(c_H3O, QStringLiteral("0"));
        ecrire(c_OH, QStringLiteral("0"));
        poser_H3O_OH(0, 0);
        lire_ions_ligne();
        activites_ions(Activites::conductivite);
    }
    if (!std::isfinite(e_.force_ionique) || e_.force_ionique < 0) {
        signaler(ww(msg_force_ionique) + ww(msg_non_calculee));
        refuser_ligne();
        return false;
    }

    if (e_.force_ionique >= 0 && option_Alu() && c_Al >= 0) {
        // The substituted Al is the row's Al: its meq and the balance follow it.
        for (size_t i = 0; i < chargees_.size(); ++i)
            if (chargees_[i].col == c_Al)
                mg_[i] = std::max(0.0, std::max(0.0, lire(c_Al)) * chargees_[i].facteur);
        raz_variables();
        lire_ions_ligne();
        activites_ions(Activites::conductivite);
    }

    activites_finales();
    if (!e_.pH_mesure) {
        // No first field to carry the activity fields: the cells stay empty.
        if (avec_H)
            for (int c : {c_H3O, c_OH})
                vider(c);
        if (silice_sans_pH_)
            for (int c : {c_H4SiO4, c_H3SiO4, c_H2SiO4})
                vider(c);
    }
    balance();
    conductivite();
    indices_saturation();
    etape_carbonate(e_);
    etape_redox_isotopes(e_);
    etape_corrections_BCa(e_);
    if (nombres_non_finis_formates() != non_finis) {
        signaler(ww(msg_non_fini) + ww(msg_non_calculee));
        refuser_ligne();
        return false;
    }
    return true;
}

bool Execution::facteur_concentration()
{
    if (!o_.facteur_concentration || c_premier_ion < 0 || c_dernier_ion < c_premier_ion) return true;
    std::vector<std::pair<int, double>> colonnes; // column, molar mass
    for (int c = c_premier_ion; c <= c_dernier_ion; ++c) {
        const int k = indice_ion(trim_gauche_droite(g_.cellule(c, 0)));
        if (k > 0) colonnes.emplace_back(c, constantes().table_ions[static_cast<size_t>(k)].masse_molaire);
    }
    const int total = 2 * static_cast<int>(colonnes.size()) * nb_;
    int compteur = 0;
    auto pas = [&]() {
        ++compteur;
        if (compteur % 20 != 0) return true;
        return progresser(compteur, total,
                          ww(969) + FormatFloat(QStringLiteral("0 %   "), 100.0 * compteur / total),
                          QString());
    };
    std::vector<double> valeurs(static_cast<size_t>(nb_) + 1);
    QString t;
    for (const auto& [c, M] : colonnes) {
        double plus_petit = 1000000;
        for (int r = 1; r <= nb_; ++r) {
            e_.ligne = r;
            double v = 0;
            // A refused row's values take no part.
            if (!refusees_[static_cast<size_t>(r)]) lire_reel_calcul(g_.cellule(c, r), sep_, v);
            v = M > 0 ? v / M : v;
            valeurs[static_cast<size_t>(r)] = v;
            if (v > 0 && v < plus_petit) plus_petit = v;
            if (!pas()) return false;
        }
        for (int r = 1; r <= nb_; ++r) {
            // The factor is the fifth field: it replaces the one of a former
            // run, and a cell the run gave no fields to is left as it is.
            const QStringView cell = g_.cellule(c, r);
            qsizetype barres = 0, coupe = cell.size();
            for (qsizetype i = 0; i < cell.size(); ++i)
                if (cell[i] == QLatin1Char('|') && ++barres == 4) {
                    coupe = i;
                    break;
                }
            const double facteur = valeurs[static_cast<size_t>(r)] / plus_petit;
            if (barres >= 3 && std::isfinite(facteur)) {
                qsizetype fin = coupe;
                while (fin > 0 && cell[fin - 1] == blanc)
                    --fin;
                t = cell.first(fin).toString();
                t += QLatin1String(" | ");
                ajoute_rc(t, facteur, 4, 2);
                g_.setCells(c, r, t);
            }
            if (!pas()) return false;
        }
    }
    return true;
}

void Execution::resume()
{
    // Means and ranges over the rows that gave a value; "-" when none did.
    auto moyenne = [](double somme, int n) {
        return n == 0 ? QStringLiteral("-") : FloatToStr(std::round(somme / n));
    };
    auto etendue = [](double mini, double maxi, int n) {
        return n == 0 ? QStringLiteral("-") : FloatToStr(std::round(maxi - mini));
    };
    r_.texte_balance_moyenne =
        QStringLiteral(" Bal% = ") + moyenne(e_.balance_somme, n_balance) + QStringLiteral(" % ");
    r_.texte_ecart_cond_moyen =
        QStringLiteral("  cC% = ") + moyenne(e_.ecart_cond_somme, n_ecart) + QStringLiteral(" % ");
    r_.texte_etendue_balance = (QLatin1Char(' ') + ww(2400) + QStringLiteral(" = ")) +
                               etendue(e_.balance_min, e_.balance_max, n_balance) + QStringLiteral(" % ");
    r_.texte_etendue_ecart_cond = (QLatin1Char(' ') + ww(2400) + QStringLiteral(" = ")) +
                                  etendue(e_.ecart_cond_min, e_.ecart_cond_max, n_ecart) +
                                  QStringLiteral(" % ");
    r_.texte_nb_analyses = QString::number(nb_) + QLatin1Char(' ') + ww(97);
    const QDateTime debut_lecture = o_.debut_lecture.isValid() ? o_.debut_lecture : r_.debut_calcul;
    r_.t_lecture = debut_lecture.msecsTo(r_.debut_calcul) / 1000.0;
    r_.t_calcul = r_.debut_calcul.msecsTo(r_.fin_calcul) / 1000.0;
    if (o_.recalcul_seul)
        r_.texte_fin = QStringLiteral("OK     ") + ww(971) + QStringLiteral(" : ") +
                       FormatFloat(QStringLiteral("0.0 s"), r_.t_calcul);
    else
        r_.texte_fin = QStringLiteral("OK =>  ") + ww(972) + QStringLiteral(" : ") +
                       FormatFloat(QStringLiteral("0.0 s"), r_.t_lecture) + QStringLiteral(" ") +
                       QStringLiteral("     ") + ww(971) + QStringLiteral(" : ") +
                       FormatFloat(QStringLiteral("0.0 s"), r_.t_calcul);
    const qint64 total_ms = debut_lecture.msecsTo(r_.fin_calcul);
    r_.texte_total =
        QStringLiteral("TOTAL   ") + QTime(0, 0).addMSecs(total_ms).toString(QStringLiteral("HH:mm:ss"));
    // A recalculation is timed alone: the last import may lie far behind it.
    const double duree = o_.recalcul_seul ? r_.t_calcul : total_ms / 1000.0;
    if (!o_.import_multiple && duree > 30)
        invite().message_dlg(QStringLiteral("    \n") + ww(972) + QStringLiteral(", ") + ww(971),
                             QStringLiteral("N"), QStringLiteral("\n\n       ") + ww(973), QString(),
                             QStringLiteral("Ok"));
}

QString Execution::message_final(const InviteCollectrice& collecte) const
{
    QStringList lignes;
    std::vector<LigneSignalee> de_la_ligne;
    if (o_.ligne_signalee > 0)
        for (const LigneSignalee& s : r_.lignes_signalees)
            if (s.ligne == o_.ligne_signalee) de_la_ligne.push_back(s);
    const auto& signalees = o_.ligne_signalee > 0 ? de_la_ligne : r_.lignes_signalees;
    for (size_t i = 0; i < signalees.size() && lignes.size() < lignes_message_max; ++i)
        lignes.append(signalees[i].motif);
    if (signalees.size() > static_cast<size_t>(lignes.size()))
        lignes.append(ww_et(msg_et, QString::number(signalees.size() - static_cast<size_t>(lignes.size()))) +
                      ww(msg_autres));
    // After an edit the row's pH is being typed: no note at each value.
    if (o_.ligne_signalee <= 0 && !r_.analyses_sans_pH.empty()) {
        const auto& sans = r_.analyses_sans_pH;
        QStringList noms;
        for (size_t i = 0; i < sans.size() && i < analyses_sans_pH_nommees; ++i)
            noms.append(sans[i].motif);
        QString t = QString::number(sans.size()) + ww(msg_sans_pH) + QLatin1Char(' ') + noms.join(u", ");
        if (sans.size() > analyses_sans_pH_nommees)
            t += QStringLiteral(", ... (+") + QString::number(sans.size() - analyses_sans_pH_nommees) +
                 QLatin1Char(')');
        lignes.append(t);
    }
    for (const QString& t : collecte.textes) {
        const int n = collecte.fois(t);
        lignes.append(n > 1 ? t + QStringLiteral("  (") + QString::number(n) + ww(msg_fois) + QLatin1Char(')')
                            : t);
    }
    if (lignes.isEmpty()) return {};
    const size_t note_pH = o_.ligne_signalee <= 0 && !r_.analyses_sans_pH.empty() ? 1 : 0;
    return ww_et(msg_calcul,
                 QString::number(signalees.size() + note_pH + static_cast<size_t>(collecte.textes.size()))) +
           ww(msg_signalements) + QStringLiteral("\n\n") + lignes.join(QLatin1Char('\n'));
}

// Messages of a row's computation (cells that do not convert) are kept with
// the row and told when it takes its place; questions go on.
class Execution::InviteLigne : public InviteRelais {
public:
    explicit InviteLigne(Invite& suivante) : InviteRelais(suivante) {}
    void afficher(const QString& texte) override
    {
        if (messages)
            messages->append(texte);
        else
            suivante().afficher(texte);
    }

    QStringList* messages = nullptr;
};

void Execution::calculer(int r, LigneFaite& f)
{
    e_.ligne = r;
    a_balance_ = a_ecart_ = false;
    r_.lignes_signalees.clear();
    invite_ligne_->messages = &f.messages;
    f.calculee = ligne_calcul();
    invite_ligne_->messages = nullptr;
    f.sans_pH = f.calculee && !e_.pH_mesure;
    f.vide = ligne_vide_;
    f.mesure_reecrite = e_.mesure_reecrite;
    if (f.sans_pH) f.nom = analyse_nommee();
    f.changee = e_.ligne_ecrite(f.ligne);
    f.refusee = refusees_[static_cast<size_t>(r)] != 0;
    f.a_balance = a_balance_;
    f.balance = balance_;
    f.a_ecart = a_ecart_;
    f.ecart = ecart_;
    f.signalees = std::move(r_.lignes_signalees);
    r_.lignes_signalees.clear();
}

void Execution::installer(LigneFaite& f, int r, InviteCollectrice& collecte)
{
    // The former row is freed with the others at the end of the loop:
    // freeing rows between the new rows' allocations costs the allocator more
    // than the rest of the row.
    if (f.changee) g_.echangerLigne(r, f.ligne);
    refusees_[static_cast<size_t>(r)] = f.refusee;
    if (f.calculee) ++r_.lignes_calculees;
    if (f.sans_pH) r_.analyses_sans_pH.push_back({r, std::move(f.nom)});
    if (f.mesure_reecrite) r_.donnees_reecrites = true;
    if (f.vide) ++r_.analyses_vides;
    if (f.a_balance) {
        e_.balance_somme += f.balance;
        e_.balance_min = std::min(e_.balance_min, f.balance);
        e_.balance_max = std::max(e_.balance_max, f.balance);
        ++n_balance;
    }
    if (f.a_ecart) {
        e_.ecart_cond_somme += f.ecart;
        e_.ecart_cond_min = std::min(e_.ecart_cond_min, f.ecart);
        e_.ecart_cond_max = std::max(e_.ecart_cond_max, f.ecart);
        ++n_ecart;
    }
    // After an edit, the edited row's messages only: the others were told before.
    if (o_.ligne_signalee <= 0 || o_.ligne_signalee == r)
        for (const QString& m : std::as_const(f.messages))
            collecte.afficher(m);
    for (LigneSignalee& s : f.signalees)
        r_.lignes_signalees.push_back(std::move(s));
    f.messages.clear();
    f.signalees.clear();
}

// The row loop. Rows are taken in blocks by every thread, this one included,
// each with its own copy of the run's state; this thread puts the finished
// rows in place in their order, tells the progress and counts them, so that
// the table, the messages and the statistics are those of a loop on one
// thread. A stop request ends it after the row being put in place: later rows
// already computed are dropped and keep what they held.
bool Execution::boucle(InviteCollectrice& collecte)
{
    const int nb = nb_;
    int fils = o_.fils > 0 ? o_.fils : QThread::idealThreadCount();
    // The noise of the corrections is drawn row after row.
    if (o_.correction_BCa) fils = 1;
    fils = std::clamp(fils, 1, nb);
    const int bloc = std::clamp(nb / (fils * 8), 1, 64);

    std::vector<LigneFaite> faites(static_cast<size_t>(nb) + 1);
    std::unique_ptr<std::atomic<char>[]> pret(new std::atomic<char>[static_cast<size_t>(nb) + 2]());
    std::atomic<int> prochain{1};
    std::atomic<bool> arret{false};
    std::mutex verrou;
    std::condition_variable signal;
    int actifs = 0;

    // One block of rows; false when none is left.
    auto prendre_bloc = [&](Execution& x) {
        if (arret.load(std::memory_order_relaxed)) return false;
        const int a = prochain.fetch_add(bloc);
        if (a > nb) return false;
        const int b = std::min(nb, a + bloc - 1);
        for (int r = a; r <= b; ++r)
            x.calculer(r, faites[static_cast<size_t>(r)]);
        {
            const std::lock_guard<std::mutex> garde(verrou);
            for (int r = a; r <= b; ++r)
                pret[static_cast<size_t>(r)].store(1, std::memory_order_release);
        }
        signal.notify_all();
        return true;
    };

    // What a computed row takes, about.
    const size_t octets_par_ligne = static_cast<size_t>(g_.ColCount()) * 30;
    std::vector<std::unique_ptr<Execution>> copies;
    QThreadPool pool;
    pool.setMaxThreadCount(fils - 1);
    for (int i = 1; i < fils; ++i) {
        copies.push_back(std::make_unique<Execution>(*this));
        Execution* x = copies.back().get();
        {
            const std::lock_guard<std::mutex> garde(verrou);
            ++actifs;
        }
        pool.start([&, x] {
            agrandir_tas_d_avance(static_cast<size_t>(nb / fils) * octets_par_ligne);
            InviteLigne invite_fil(collecte);
            x->invite_ligne_ = &invite_fil;
            {
                InviteDuFil garde_fil(invite_fil);
                while (prendre_bloc(*x)) {
                }
            }
            {
                const std::lock_guard<std::mutex> garde(verrou);
                --actifs;
            }
            signal.notify_all();
        });
    }

    agrandir_tas_d_avance(static_cast<size_t>(nb / fils) * octets_par_ligne);
    Execution x(*this);
    InviteLigne invite_fil(collecte);
    x.invite_ligne_ = &invite_fil;
    bool termine = true;
    {
        InviteDuFil garde_fil(invite_fil);
        int posee = 0;
        while (posee < nb && termine) {
            const bool calcule = prendre_bloc(x);
            while (posee < nb && pret[static_cast<size_t>(posee) + 1].load(std::memory_order_acquire)) {
                const int r = ++posee;
                installer(faites[static_cast<size_t>(r)], r, collecte);
                QString texte_progres, numero_ligne;
                if (r == 1 || r == nb || r % 20 == 0)
                    texte_progres =
                        ww(1027) + QLatin1Char(' ') + FormatFloat(QStringLiteral("0 %   "), 100.0 * r / nb);
                if (r % 10 == 0) numero_ligne = QString::number(r);
                if (!progresser(r, nb, texte_progres, numero_ligne)) {
                    termine = false;
                    break;
                }
            }
            if (!termine || calcule || posee >= nb) continue;
            // Nothing left to take: the other threads' rows are awaited.
            std::unique_lock<std::mutex> attente(verrou);
            signal.wait(attente, [&] {
                return pret[static_cast<size_t>(posee) + 1].load(std::memory_order_acquire) || actifs == 0;
            });
            if (!pret[static_cast<size_t>(posee) + 1].load(std::memory_order_acquire)) break;
        }
    }
    arret.store(true);
    pool.waitForDone();
    return termine;
}

ResumeCalcul Execution::lancer()
{
    r_.texte_nb_analyses = QString::number(nb_) + QLatin1Char(' ') + ww(97);
    if (etat_programme().arret_demande) return r_;
    r_.debut_calcul = QDateTime::currentDateTime();
    // A count beyond the grid's rows would read rows that do not exist.
    nb_ = std::min(nb_, g_.RowCount() - 1);
    if (nb_ <= 0) return r_;
    r_.execute = true;

    Invite& dehors = invite();
    InviteCollectrice collecte(dehors);
    bool termine = true;
    {
        InviteTemporaire garde(collecte);
        Grille::Lot lot(g_);
        preparer();
        termine = boucle(collecte);
        termine = termine && facteur_concentration();
    }
    r_.arrete = !termine;
    // The run's time ends here and leaves out the questions it asked: the
    // message below waits for the user as long as he reads it.
    r_.fin_calcul = QDateTime::currentDateTime().addMSecs(-collecte.ms_attente());
    r_.message = message_final(collecte);
    if (termine) resume();
    if (!r_.message.isEmpty() && !o_.message_au_demandeur) dehors.afficher(r_.message);
    return r_;
}

} // namespace

double permittivite_eau(double Tk)
{
    // The fit holds from 0 to 100 °C; beyond, its end value rather than a wild cubic.
    const double t = std::clamp(Tk - 273.15, 0.0, 100.0);
    return 87.74 - 0.40008 * t + 9.398e-4 * t * t - 1.410e-6 * t * t * t;
}

double A_debye_huckel(double Tk)
{
    return 1820000 * std::pow(permittivite_eau(Tk) * Tk, -1.5);
}

double B_debye_huckel(double Tk)
{
    return 50.3 * std::pow(permittivite_eau(Tk) * Tk, -0.5);
}

double log_gamma_modele(ModeleActivite modele, int z, double a, double b, double I, double A, double B)
{
    const double r = std::sqrt(I);
    const double z2 = static_cast<double>(z) * z;
    switch (modele) {
    case ModeleActivite::wateq_debye_huckel:
        return -A * z2 * r / (1 + B * a * r) + b * I;
    case ModeleActivite::debye_huckel_simple:
        return -A * z2 * r;
    case ModeleActivite::debye_huckel:
        return -A * z2 * r / (1 + B * a * r);
    case ModeleActivite::guntelberg:
        return -A * z2 * r / (1 + r);
    case ModeleActivite::davies:
        return -A * z2 * (r / (1 + r) - 0.3 * I);
    }
    return 0;
}

QString classe_ryznar(double R)
{
    if (R >= 9) return QStringLiteral("Très fortement corrosive");
    if (R >= 7.5) return QStringLiteral("Fortement corrosive");
    if (R >= 7) return QStringLiteral("Légèrement corrosive");
    if (R >= 6) return QStringLiteral("Equilibre");
    if (R >= 5) return QStringLiteral("Faiblement incrustante");
    if (R >= 4) return QStringLiteral("Très incrustante");
    return QStringLiteral("hors cadre");
}

ResumeCalcul calcul(Grille& grille, int nb_analyse, Grille& legende, const Grille& facteurs,
                    const OptionsCalcul& options, const RappelProgres& progres)
{
    Execution x(grille, nb_analyse, legende, facteurs, options, progres);
    return x.lancer();
}

ResumeCalcul calcul(Projet& p, const OptionsCalcul& options, const RappelProgres& progres)
{
    return calcul(p.tableau.analyses, p.nb_analyse, p.tableau.legende, p.tableau.facteurs, options, progres);
}
