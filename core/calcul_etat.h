#pragma once

#include "core/cellule_calculee.h"
#include "core/constantes.h"
#include "core/grille.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

// The frame of one chemistry run, shared by its stages. The windows gather the
// options from their controls; the run itself needs no widget.

// Working record of one species of table_ions for the current row.
struct fiche_calcul {
    double mmol = 0;
    double mg_l = 0;
    double meq = 0;
    double terme_I = 0;
    double log_gamma = 0;
    double gamma = 1;
    double activite = 0;
};

// The activity models, in the order the main window offers them.
enum class ModeleActivite : int {
    wateq_debye_huckel = 0, // -Az² µ^0.5/(1+Ba°µ^0.5) + bµ
    debye_huckel_simple,    // -Az² µ^0.5
    debye_huckel,           // -Az² µ^0.5/(1+Ba°µ^0.5)
    guntelberg,             // -Az² µ^0.5/(1+µ^0.5)
    davies,                 // -Az² (µ^0.5/(1+µ^0.5) - 0.3µ)
};

// What the run reads of the main window's option controls and parameter edits.
struct OptionsCalcul {
    ModeleActivite modele_activite = ModeleActivite::wateq_debye_huckel;
    QString option_H = QStringLiteral("avec H+");
    int option_HCO3 = 2;            // RadioGroup_HCO3.ItemIndex, 2 "ne pas modifier"
    bool alu = false;               // CheckBox_Alu
    int option_Alu = 2;             // RadioGroup_Alu.ItemIndex
    double temperature_defaut = 25; // °C, for a row without temperature
    bool correction_ions = false;   // CheckBox_correction_ions (factors: the table's facteurs grid)
    bool tds_sans_sio2 = false;     // menu TDSsansSiO21
    bool correction_BCa = false;    // CheckBox_correction_BCa
    // The five parameter globals.
    double coef_085_TDS_EC = 0.85;
    double limite_correction_TDS = 20;
    double floutage_gaussien = 20;
    double balance_limite_correction = 5;
    double floutage_balance = 5;
    // Seed of the correction noise, so that runs can be repeated.
    std::uint64_t graine = 5489;
    // Threads of the row loop; 0: one per core. The table does not depend on it.
    int fils = 0;

    bool facteur_concentration = false; // menu calculdufacteurdeconcentration1
    bool recalcul_seul = false;         // run started by TForm1.recalcule
    int ligne_signalee = 0;             // after an edit: the one row whose warnings are shown; 0 all
    bool import_multiple = false;       // several files in one command: no closing dialog
    QDateTime debut_lecture;            // start of the last file import; invalid when none
    // The run's message is left in its summary for the caller to show once
    // its window says what the run did (counts, table).
    bool message_au_demandeur = false;

    // --- Read by the later stages (carbonate, isotopes, corrections).
    double tritium_initial = 8.1;     // parameter "CO"
    double demi_vie_tritium = 12.32;  // parameter "T1/2", years
    bool reaffecter_groupe = false;   // CheckBox_reaffecter_groupe
    int correction_precipitation = 0; // RadioGroup_correction_precipitation.ItemIndex
    QString texte_limite_correction_TDS = QStringLiteral("20"); // Edit_limite_correction_TDS's text
};

struct EtatCalcul;

// A cell the run is writing: its text and numbers, kept as the run gives them
// (see cellule_calculee.h). Built in one expression; without its column it
// goes nowhere.
class EcritureCellule {
public:
    EcritureCellule() = default;
    EcritureCellule(EtatCalcul* e, int c);
    ~EcritureCellule();
    EcritureCellule(const EcritureCellule&) = delete;
    EcritureCellule& operator=(const EcritureCellule&) = delete;
    EcritureCellule& texte(QStringView t);
    // ajouter_reel_en_chaine(x, precision, decimales).
    EcritureCellule& reel(double x, int precision, int decimales);
    // FloatToStr(x).
    EcritureCellule& general(double x);

private:
    EtatCalcul* e_ = nullptr;
    int c_ = -1;
};

// The log K the run reads, by index.
enum class CleK { K0, K1, K2, Kc, Kr, Kd, Kg, Ka, Ki13, Ki14, nombre };

struct EtatCalcul {
    EtatCalcul() = default;
    EtatCalcul(const EtatCalcul& e);
    EtatCalcul& operator=(const EtatCalcul&) = delete;

    const OptionsCalcul* options = nullptr;
    Grille* grille = nullptr;

    std::array<fiche_calcul, 32> especes{}; // indexed like table_ions

    int ligne = 0;
    double T_celsius = 25;
    double T_kelvin = 298.15;
    double pH = 7;
    // False when the row has no pH: whatever depends on it is left empty, never
    // computed from an assumed value.
    bool pH_mesure = true;
    // Set when the row's run replaced a value the user typed or read (HCO3 or
    // Al substituted, the group reassigned, the legend renamed).
    bool mesure_reecrite = false;
    double force_ionique = 0;
    double racine_I = 0;
    double A_DH = 0;
    double B_DH = 0;
    double H3O_mg_l = 0;
    double OH_mg_l = 0;

    // Row accumulators (raz_variables).
    double TDS_somme = 0;
    double somme_cations = 0;
    double somme_anions = 0;
    double cond_calculee = 0;
    double c25_mesuree = 0;

    // Whole-run statistics of the balance and of the conductivity deviation.
    double balance_somme = 0;
    double balance_min = 300000;
    double balance_max = -300000;
    double ecart_cond_somme = 0;
    double ecart_cond_min = 300000;
    double ecart_cond_max = -300000;

    // Row values the later stages read.
    double balance = 0;    // ion balance, %; 0 when the row has no ion
    double ecart_cond = 0; // computed against measured conductivity, %; 0 without a measure
    double log_aCO3 = 0;   // log10 of the CO3 activity (mol/L); 0 without HCO3 activity

    std::mt19937_64 alea{5489};

    // Activity (mmol/L) of a species; 1.0 when it is not in table_ions.
    double valeur_espece(const QString& nom) const;
    // log10 of the activity in mol/L.
    double log_valeur_espece(const QString& nom) const;
    double mmol_espece(const QString& nom) const;
    double meq_espece(const QString& nom) const;
    // The same by a name the caller keeps (a literal): looked up once per run.
    int ion(const char16_t* nom) const;
    double mmol(const char16_t* nom) const;
    double meq(const char16_t* nom) const;
    double log_activite(const char16_t* nom) const;
    double activite(const char16_t* nom) const;
    // Molar mass of the ion table's species (constante_ion 'M').
    double masse(const char16_t* nom) const;
    // log K of the constant keyed cle at the current T_kelvin; 0 when missing.
    double log_K_espece(QStringView cle) const;
    double log_K(CleK k) const;
    // log10 of the water's ionic product at the current T_kelvin.
    double log_Kw_espece() const;
    // Debye-Hückel constants at the current T_kelvin.
    void constantes_debye_huckel();

    // A cell of the current row, found by header; empty when the column is absent.
    QString cellule(const QString& nom) const;
    QStringView cellule(const char16_t* nom) const;
    // Writes a cell of the current row; nothing when the column is absent.
    void ecrire(const QString& nom, const QString& texte);
    EcritureCellule ecrire(const char16_t* nom) { return EcritureCellule(this, colonne(nom)); }
    void vider(const char16_t* nom) { ecrire_colonne(colonne(nom), QStringView()); }
    // The column of a header the caller keeps (a literal); -1 when absent.
    int colonne(const char16_t* nom) const;

    // Forgets the looked-up columns and constants (the run starts afresh).
    void oublier_caches();

    // The cells of the current row by column index. While ecriture_differee
    // is set, writes are kept until finir_ligne, which puts them into the grid
    // at once (reads see them); otherwise they go to the grid directly.
    bool ecriture_differee = false;
    QStringView cellule_colonne(int c) const;
    // Its first "|"-field, trimmed (premier_champ_barre): for a computed cell
    // whose first field is text, without making the cell's text.
    QStringView premier_champ_colonne(int c) const;
    void ecrire_colonne(int c, QStringView texte);
    EcritureCellule ecrire_colonne(int c) { return EcritureCellule(this, c); }
    void finir_ligne();
    // The row the kept writes make, without touching the grid: false when they
    // change nothing. The writes are forgotten either way.
    bool ligne_ecrite(LigneTexte& nouvelle);

    // --- Row quantities of the carbonate stage, read by the isotope stage;
    // reset for every row (0 when the row has no HCO3 activity).
    double H2CO3_mmol = 0;
    double CO3_mg_l = 0;
    double pCO2 = 0;
    double alpha0 = 0;
    double alpha1 = 0;
    double alpha2 = 0;
    double CT = 0;
    double TAC_utilise = 0;
    // The legend grid the correction cases are named in; none when null.
    Grille* legende = nullptr;
    // The note on the water type (shown on the main window's total line), and whether it is
    // still to be given this run.
    QString note_type_eau;
    bool note_type_eau_a_donner = true;

private:
    friend class EcritureCellule;
    int colonne(const QString& nom) const;
    calculee::Tampon& debut_cellule(int c);
    void fin_cellule(int c);
    struct ConstanteMemorisee {
        QString cle;
        int ligne = -1;
        CoefficientsK coefs;
        QHash<double, double> log_K; // by temperature (K): field temperatures repeat
    };
    // The constants of one temperature, made once: field temperatures repeat.
    struct ConstantesT {
        std::array<double, static_cast<size_t>(CleK::nombre)> log_K{};
        double log_Kw = 0, A = 0, B = 0;
    };
    const ConstantesT& a_temperature() const;
    // Looked up once per run: a row of the loop must not search the headers or
    // the constants grid again.
    mutable QHash<QString, int> colonnes_;
    // Keyed by the address of a literal: a few dozen, asked for on every row.
    template <class V> class ParAdresse {
    public:
        const V* trouver(const void* k) const
        {
            if (t_.empty()) return nullptr;
            for (size_t i = place(k);; i = (i + 1) & masque_) {
                if (t_[i].k == k) return &t_[i].v;
                if (!t_[i].k) return nullptr;
            }
        }
        void mettre(const void* k, V v)
        {
            if (2 * (n_ + 1) > t_.size()) agrandir();
            size_t i = place(k);
            while (t_[i].k && t_[i].k != k)
                i = (i + 1) & masque_;
            if (!t_[i].k) ++n_;
            t_[i] = {k, v};
        }
        void vider()
        {
            t_.assign(t_.size(), {});
            n_ = 0;
        }

    private:
        struct Entree {
            const void* k = nullptr;
            V v{};
        };
        size_t place(const void* k) const
        {
            auto x = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(k));
            x ^= x >> 29;
            x *= 0x9E3779B97F4A7C15ull;
            return static_cast<size_t>(x >> 40) & masque_;
        }
        void agrandir()
        {
            std::vector<Entree> a(std::max<size_t>(64, 2 * t_.size()));
            a.swap(t_);
            masque_ = t_.size() - 1;
            n_ = 0;
            for (const Entree& e : a)
                if (e.k) mettre(e.k, e.v);
        }
        std::vector<Entree> t_;
        size_t masque_ = 0, n_ = 0;
    };
    mutable ParAdresse<int> colonnes_litterales_;
    mutable ParAdresse<int> ions_;
    mutable ParAdresse<double> masses_;
    mutable std::vector<ConstanteMemorisee> constantes_;
    mutable std::array<int, static_cast<size_t>(CleK::nombre)> lignes_K_{};
    mutable bool lignes_K_lues_ = false;
    mutable int ligne_Kw_ = -2;
    // Read once per run: the rows' cells are not parsed at each temperature.
    mutable std::array<CoefficientsK, static_cast<size_t>(CleK::nombre)> coefs_K_{};
    mutable int ligne_eau_ = 0;
    mutable CoefficientsK coefs_eau_;
    mutable QHash<double, ConstantesT> par_temperature_;
    mutable double T_memorisee_ = -1;
    mutable const ConstantesT* constantes_T_ = nullptr;
    std::vector<calculee::Tampon> textes_; // by column: what the row gets (kept form)
    std::vector<char> changees_;           // by column: 0 untouched, 1 text, 2 computed
    mutable std::vector<QString> lus_;     // by column: the text of a computed write, when read back
    mutable std::vector<QString> champs_;  // by column: the first field of a computed cell
};
