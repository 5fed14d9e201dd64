/*
 * Checks what happens to a text typed into the table: it is worked out as a formula, converted
 * from mmol/L, kept as it is or refused. The tests go from the evaluator alone (evaluer_formule),
 * through the text to store (traite_formule), to the project, where a value comes from the entry
 * box (entrer_valeur) or from a grid cell (valider_cellule). The one-step undo relies on a
 * remembered cell that both of these share. Tests that depend on the decimal separator run under
 * both of them.
 */
#include "core/projet.h"
#include "core/saisie.h"

#include "core/programme_neuf.h"
#include "core/tableau.h"
#include "fixture_tableau.h"
#include "separateurs.h"

#include <vector>

namespace {

// Formulas whose value is worked out by hand; the texts use "." where the
// test's separator goes.
struct CasFormule {
    const char* texte;
    const char* attendu;
};

// The trickier ones fix the order and the signs: 2/4*2 is (2/4)*2 = 1, a minus after an operator
// belongs to the number that follows, and the sign after E is part of the exponent, so 3E+2-1 is
// 300 - 1.
const CasFormule formules[] = {
    {"2+3*4", "14"},  {"2-3+1", "0"},     {"2/4*2", "1"},      {"2*-3", "-6"},  {"8-2-1", "5"},
    {"-5", "-5"},     {"+5", "5"},        {"2--3", "5"},       {"10/4", "2.5"}, {"1.5*3*2", "9"},
    {"1E-5", "1E-5"}, {"1E-5*2", "2E-5"}, {"3E+2-1", "299"},   {"007", "7"},    {"12.5", "12.5"},
    {"1/8", "0.125"}, {"6/4-1", "0.5"},   {"2*3+4*5-6", "20"}, {"-2*-2", "4"},  {"0.1+0.2", "0.3"},
};

class Formules : public SousSeparateur {};

TEST_P(Formules, ValeurStockeeDansCa)
{
    for (const CasFormule& c : formules) {
        // Both separators are accepted as typed, whatever the system's.
        for (QString texte : {QString::fromLatin1(c.texte), loc(c.texte)}) {
            const ResultatSaisie r = traite_formule(projet().tableau, texte, 28);
            EXPECT_TRUE(r.ok) << c.texte;
            // The result uses the separator of the test, even when the formula was typed with the
            // other one.
            EXPECT_EQ(r.texte, loc(c.attendu)) << c.texte;
        }
    }
}

// Here the two separators are written out literally, so each is tried under both settings; the
// result, 3, needs no separator itself.
TEST_P(Formules, VirguleEtPointCommeTapes)
{
    EXPECT_EQ(traite_formule(projet().tableau, QStringLiteral("1,5*2"), 28).texte, QStringLiteral("3"));
    EXPECT_EQ(traite_formule(projet().tableau, QStringLiteral("1.5*2"), 28).texte, QStringLiteral("3"));
}

SOUS_LES_DEUX_SEPARATEURS(Formules);

class EvaluerFormule : public ProgrammeNeuf {};

// Left to right, 12/3/2 is 4/2 = 2; grouping from the right would give 12/1.5 = 8.
TEST_F(EvaluerFormule, DeuxDivisionsDeGaucheADroite)
{
    const ResultatFormule r = evaluer_formule(u"12/3/2");
    ASSERT_TRUE(r.ok);
    EXPECT_DOUBLE_EQ(r.valeur, 2);
}

struct CasErreur {
    const char* texte;
    const char* message;
};

// An error comes back as a text for the caller to show. A division by zero or a misplaced operator
// quotes the whole formula, a malformed number only that number.
TEST_F(EvaluerFormule, ErreursSignaleesSansValeur)
{
    // 1E999 is well written but too large for a double; it is refused as a number instead of
    // becoming infinite.
    const CasErreur cas[] = {
        {"5/0", "Division par zéro dans <5/0>"},  {"2*3/0.0", "Division par zéro dans <2*3/0.0>"},
        {"5*", "Formule <5*> non valide"},        {"*5", "Formule <*5> non valide"},
        {"1.2.3*2", "Nombre <1.2.3> non valide"}, {"E", "Nombre <E> non valide"},
        {"2E", "Nombre <2E> non valide"},         {"1E999*10", "Nombre <1E999> non valide"},
    };
    for (const CasErreur& c : cas) {
        const ResultatFormule r = evaluer_formule(QString::fromUtf8(c.texte));
        EXPECT_FALSE(r.ok) << c.texte;
        EXPECT_EQ(r.erreur, QString::fromUtf8(c.message)) << c.texte;
    }
}

class Saisie : public TableauNeuf {
protected:
    void SetUp() override
    {
        TableauNeuf::SetUp();
        // Just two ions with a molar mass, one positive and one negative, as needed by the mmol/L
        // conversions.
        constantes().table_ions[1] = fiche_ion{1, QStringLiteral("Ca"), 40.08, {}, 2, 0, {}, 0, 0};
        constantes().table_ions[2] = fiche_ion{2, QStringLiteral("SO4"), 96.06, {}, -2, 0, {}, 0, 0};
        // Lowered after the preparation, so that a raised flag can only come from the entry under
        // test.
        projet().donnees_modifiees = false;
        // The rows the project announces as typed into, as the main window hears them.
        QObject::connect(
            &projet().avis, &AvisProjet::change, &ecoute,
            [this](ChangementProjet quoi, int ligne) {
                // Other kinds of change are ignored. The direct connection runs this inside the
                // call that stores the value, so the list is complete as soon as that call
                // returns.
                if (quoi == ChangementProjet::valeur_saisie) recalculs.push_back(ligne);
            },
            Qt::DirectConnection);
    }
    int col(const char16_t* nom) { return indice(QString::fromUtf16(nom)); }

    // Declared before ecoute, hence destroyed after it: the connection that writes here is gone
    // before the list is.
    std::vector<int> recalculs;
    QObject ecoute; // the connection goes with the test
};

class SaisieSeparateur : public Saisie, public ::testing::WithParamInterface<char> {
protected:
    void SetUp() override
    {
        // Set before the table is prepared, and put back to the system's in TearDown after the
        // table is gone, so that other tests do not inherit it.
        definir_separateur_decimal(QLatin1Char(GetParam()));
        Saisie::SetUp();
    }
    void TearDown() override
    {
        Saisie::TearDown();
        separateur_decimal_du_systeme();
    }
    // Writes an expected number with the separator of the current run.
    QString loc(const char* s) const
    {
        QString t = QString::fromUtf8(s);
        t.replace(QLatin1Char('.'), QLatin1Char(GetParam()));
        return t;
    }
};

// A number followed by m or M, with or without a space, is taken as mmol/L and stored in mg/L: 2 x
// 96.06 = 192.12 for SO4. Whatever does not fit exactly, such as a unit, a sum or a column without
// molar mass, is kept as typed and is not an error.
TEST_P(SaisieSeparateur, MmolSeulementPourUnNombreSuiviDeM)
{
    const struct {
        const char16_t* colonne;
        const char* tape;
        const char* stocke;
    } cas[] = {
        {u"Ca", "12.5m", "501"}, // 12.5 mmol/L x 40.08
        {u"Ca", "12,5M", "501"},   {u"Ca", "0.5m", "20.04"},
        {u"SO4", "2 m", "192.12"}, {u"Ca", "5 mg", "5 mg"}, // a unit: kept as typed
        {u"Ca", "5mm", "5mm"},     {u"Ca", "nm", "nm"},
        {u"Ca", "abc", "abc"},     {u"T°C", "5m", "5m"}, // no molar mass
        {u"Ca", "1+2m", "1+2m"},   {u"Ca", "m", "m"},
    };
    for (const auto& c : cas) {
        const ResultatSaisie r = traite_formule(projet().tableau, QString::fromUtf8(c.tape), col(c.colonne));
        EXPECT_TRUE(r.ok) << c.tape;
        EXPECT_EQ(r.texte, loc(c.stocke)) << c.tape;
    }
}

TEST_P(SaisieSeparateur, NombresTapesDansLaBoiteDeSaisie)
{
    const int ca = col(u"Ca");
    ajouter_analyse({{u"Nom", "P1"}, {u"Ca", "10"}});
    const EntreeValeur e = entrer_valeur(projet(), loc("1.5*2"), ca, 1);
    EXPECT_TRUE(e.stockee);
    // The value from before the entry, returned with the new one so that the box can show both.
    EXPECT_EQ(e.valeur_courante, QStringLiteral("10"));
    EXPECT_EQ(e.valeur_stockee, QStringLiteral("3"));
    EXPECT_EQ(grille().Cells(ca, 1), QStringLiteral("3"));
    EXPECT_EQ(entrer_valeur(projet(), QStringLiteral("10/4"), ca, 1).valeur_stockee, loc("2.5"));
    EXPECT_TRUE(projet().donnees_modifiees);
    // Row 1 is announced once per stored value, so twice here.
    EXPECT_EQ(recalculs, (std::vector<int>{1, 1}));
}

SOUS_LES_DEUX_SEPARATEURS(SaisieSeparateur);

TEST_F(Saisie, NomDeLieuDansUneColonneSupplementaire)
{
    // The extra column must be listed before the table is initialised again, because the
    // initialisation is what creates it.
    tableau().liste_colonnes_supplementaires = {QStringLiteral("Commune")};
    init_stringGrid1_n_analyse(projet());
    complement_initialisation(projet());
    const int c = col(u"Commune");
    ASSERT_EQ(c, 113);
    ajouter_analyse({{u"Nom", "P1"}});
    // Hyphens and an apostrophe must not make a place name look like a formula.
    for (const char* lieu : {"Montpellier", "Saint-Martin-de-Londres", "Mas d'Azil"}) {
        EXPECT_TRUE(entrer_valeur(projet(), QString::fromUtf8(lieu), c, 1).stockee);
        EXPECT_EQ(grille().Cells(c, 1), QString::fromUtf8(lieu));
    }
}

TEST_F(Saisie, ColonnesDescriptivesGardentLeTexte)
{
    ajouter_analyse({{u"Nom", "P1"}});
    const int libelle = col(u"Libellé");
    const EntreeValeur e = entrer_valeur(projet(), QStringLiteral("2*3"), libelle, 1);
    EXPECT_TRUE(e.stockee);
    EXPECT_EQ(grille().Cells(libelle, 1), QStringLiteral("2*3"));
    // In a descriptive column nothing is worked out, so there is no computed value to report
    // although the text was stored.
    EXPECT_TRUE(e.valeur_stockee.isEmpty());
}

TEST_F(Saisie, PremiereValeurDansUnTableauVideCreeLAnalyse)
{
    // Typing in row 1 of an empty table must add the analysis by itself, or the value would lie
    // outside the counted rows.
    ASSERT_EQ(projet().nb_analyse, 0);
    entrer_valeur(projet(), QStringLiteral("P1"), col(u"Nom"), 1);
    EXPECT_EQ(projet().nb_analyse, 1);
}

TEST_F(Saisie, DivisionParZeroGardeLaCellule)
{
    const int ca = col(u"Ca");
    ajouter_analyse({{u"Ca", "12"}});
    const EntreeValeur e = entrer_valeur(projet(), QStringLiteral("5/0"), ca, 1);
    EXPECT_FALSE(e.stockee);
    EXPECT_EQ(e.erreur, QStringLiteral("Division par zéro dans <5/0>"));
    // A refused formula leaves no trace: the old value stays, the project is not marked as
    // modified and no row is announced.
    EXPECT_EQ(grille().Cells(ca, 1), QStringLiteral("12"));
    EXPECT_FALSE(projet().donnees_modifiees);
    EXPECT_TRUE(recalculs.empty());
}

TEST_F(Saisie, FormuleTapeeDansLaGrille)
{
    const int ca = col(u"Ca"), xy = col(u"XY");
    ajouter_analyse({{u"Ca", "12"}});
    // Remembers "12", as happens when the cell is selected. The texts are then written straight
    // into the grid, the way its editor would, and valider_cellule has to replace them or undo
    // them.
    memoriser_annulation(projet().tableau, ca, 1);
    grille().setCells(ca, 1, QStringLiteral("0.5m"));
    QString erreur;
    EXPECT_TRUE(valider_cellule(projet(), ca, 1, erreur));
    EXPECT_EQ(grille().Cells(ca, 1), QStringLiteral("20.04"));
    // A bad formula gives the cell back the value it had when selected.
    grille().setCells(ca, 1, QStringLiteral("3/0"));
    EXPECT_FALSE(valider_cellule(projet(), ca, 1, erreur));
    EXPECT_EQ(erreur, QStringLiteral("Division par zéro dans <3/0>"));
    // Back to 12 and not to 20.04: the successful entry in between did not renew the remembered
    // value.
    EXPECT_EQ(grille().Cells(ca, 1), QStringLiteral("12"));
    // Column 8 ("XY") is worked out in the grid, column 2 is not.
    grille().setCells(xy, 1, QStringLiteral("2*3"));
    EXPECT_TRUE(valider_cellule(projet(), xy, 1, erreur));
    EXPECT_EQ(grille().Cells(xy, 1), QStringLiteral("6"));
    grille().setCells(2, 1, QStringLiteral("2*3"));
    EXPECT_TRUE(valider_cellule(projet(), 2, 1, erreur));
    EXPECT_EQ(grille().Cells(2, 1), QStringLiteral("2*3"));
}

// Of a cell with several fields the first one is taken, without its "<" and with a point as
// separator. A text that is not a number comes back unchanged.
TEST_F(Saisie, ValeurCouranteNormalisee)
{
    ajouter_analyse({{u"Ca", "<2,5 | 0.12 | 0.9"}, {u"Nom", "P1"}, {u"FI", "0,01"}});
    EXPECT_EQ(texte_valeur_courante(projet().tableau, col(u"Ca"), 1, true), QStringLiteral("2.5"));
    EXPECT_EQ(texte_valeur_courante(projet().tableau, col(u"Nom"), 1, true), QStringLiteral("P1"));
    // Past "SiO2" only the entry box normalises.
    EXPECT_EQ(texte_valeur_courante(projet().tableau, col(u"FI"), 1, true), QStringLiteral("0,01"));
    // The last argument is false for the entry box, true for the grid.
    EXPECT_EQ(texte_valeur_courante(projet().tableau, col(u"FI"), 1, false), QStringLiteral("0.01"));
    // A missing value stays missing.
    EXPECT_EQ(texte_valeur_courante(projet().tableau, col(u"Mg"), 1, true), QString());
}

TEST_F(Saisie, AnnulationDUnPas)
{
    const int ca = col(u"Ca"), mg = col(u"Mg");
    ajouter_analyse({{u"Ca", "12,50"}});
    // entrer_valeur remembers the cell before changing it, so no separate call is needed here.
    entrer_valeur(projet(), QStringLiteral("30"), ca, 1);
    EXPECT_TRUE(annuler_saisie(projet(), ca, 1));
    // The text comes back exactly as it was, with its comma and final zero, because it is the text
    // that is remembered and not the number.
    EXPECT_EQ(grille().Cells(ca, 1), QStringLiteral("12,50"));
    // An empty cell comes back empty, not as 0.
    entrer_valeur(projet(), QStringLiteral("7"), mg, 1);
    EXPECT_TRUE(annuler_saisie(projet(), mg, 1));
    // The memory holds one cell, and it is now this one; that is why undoing in Ca is refused
    // next.
    EXPECT_TRUE(grille().Cells(mg, 1).isEmpty());
    // Another cell than the remembered one is left alone.
    EXPECT_FALSE(annuler_saisie(projet(), ca, 1));
    EXPECT_EQ(grille().Cells(ca, 1), QStringLiteral("12,50"));
}

} // namespace
