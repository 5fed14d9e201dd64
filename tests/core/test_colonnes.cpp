/*
 * Checks how a grid column is found from its header text and how a cell is then read as mg/L, mmol
 * or meq. The first group of tests works on a grid of 113 columns and covers lookup, the message
 * for a missing name and automatic creation. The second group adds five ions and one analysis row
 * in its set-up, then reads them by name. Grid, options and ion table are reached through global
 * accessors, so an option has to be set before the call it affects.
 */
#include "core/fixture_tableau.h"
#include "platform/separateur.h"

namespace {

class Recherche : public TableauNeuf {};

TEST_F(Recherche, RegleDeComparaison)
{
    const std::pair<const char*, int> cas[] = {
        {"Ca", 28}, {"  Ca ", 28}, {"FI", 112}, {"n", 0}, {"T°C", 13}, {"H4SiO4", 57}, {"Durov_Y_NaK_Ca", 88},
    };
    // Blanks around the name are ignored, so "  Ca " finds column 28 just as "Ca" does. Index 0 is
    // a real column, which is why absence has to be -1.
    for (auto [nom, attendu] : cas)
        EXPECT_EQ(indice(QString::fromUtf8(nom)), attendu) << nom;
    EXPECT_TRUE(script.vus.isEmpty());
}

TEST_F(Recherche, ColonneAbsenteSignaleeUneFoisSansRienPerdre)
{
    EXPECT_EQ(indice(QStringLiteral("ca")), -1); // case-sensitive
    ASSERT_EQ(script.vus.size(), 1);
    EXPECT_TRUE(script.vus[0].contains(QStringLiteral("La colonne <ca> n'existe pas")));
    EXPECT_EQ(indice(QStringLiteral("ca")), -1);
    EXPECT_EQ(script.vus.size(), 1); // not again for the same name
    EXPECT_EQ(grille().ColCount(), 113);
    // A second unknown name brings its own message, hence two in total.
    EXPECT_EQ(valeur(QStringLiteral("Uranium"), 1), 0); // a missing column reads as 0
    EXPECT_EQ(script.vus.size(), 2);
}

TEST_F(Recherche, NomVideNiCreationNiMessage)
{
    // Even with creation switched on, a blank name must give -1; otherwise a column without a
    // usable header would be added.
    etat_programme().ajout_colonne_auto = true;
    for (const QString& nom : {QString(), QStringLiteral("   ")}) {
        EXPECT_EQ(indice(nom), -1);
        EXPECT_FALSE(colonne_existe(grille(), nom));
    }
    EXPECT_EQ(grille().ColCount(), 113);
    EXPECT_TRUE(script.vus.isEmpty());
}

TEST_F(Recherche, CreationAutomatiqueUneSeuleFois)
{
    etat_programme().ajout_colonne_auto = true;
    // 113 is the old column count, so the new column lands just after index 112. The second call
    // has to find it, not add another.
    EXPECT_EQ(indice(QStringLiteral("Uranium")), 113);
    EXPECT_EQ(indice(QStringLiteral("Uranium")), 113);
    EXPECT_EQ(grille().ColCount(), 114);
    EXPECT_EQ(grille().Cells(113, 0), QStringLiteral("Uranium"));
    EXPECT_TRUE(script.vus.isEmpty());
}

TEST_F(Recherche, CreationDansLaPremiereEnTeteVide)
{
    etat_programme().ajout_colonne_auto = true;
    // A header made of blanks counts as free: column 50 is reused and the count stays at 113.
    grille().setCells(50, 0, QStringLiteral("   "));
    EXPECT_EQ(indice(QStringLiteral(" Bore")), 50);
    EXPECT_EQ(grille().Cells(50, 0), QStringLiteral(" Bore")); // written untrimmed
    EXPECT_EQ(grille().ColCount(), 113);
}

TEST_F(Recherche, DerniereColonneEnDoubleGagne)
{
    // "Ca" now heads columns 28 and 113, so the search cannot stop at its first match.
    grille().setColCount(114);
    grille().setCells(113, 0, QStringLiteral("Ca"));
    EXPECT_EQ(indice(QStringLiteral("Ca")), 113);
}

TEST_F(Recherche, IndicePiperChercheDansLaTableDesGroupes)
{
    Grille& g = groupes_piper();
    g.setCells(0, 0, QStringLiteral("Gr."));
    g.setCells(2, 0, QStringLiteral("Légende"));
    EXPECT_EQ(indice_piper(QStringLiteral("Légende")), 2);
    EXPECT_TRUE(colonne_existe(g, QStringLiteral(" Gr. ")));
}

// Ions of charge 2, -2, 1, 0 and a species the table lacks.
class Valeurs : public TableauNeuf {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so nothing it prepares can overwrite the ions and the row
        // added below.
        TableauNeuf::SetUp();
        auto ion = [](int k, const char* nom, double masse, int charge) {
            fiche_ion& f = constantes().table_ions[static_cast<size_t>(k)];
            f.numero = k;
            f.nom = QString::fromUtf8(nom);
            f.masse_molaire = masse;
            f.charge = charge;
            // These values derive from k so that a mixed-up ion or field shows: ion 3 has
            // conductance 30, ion 2 radius 2.5, ion 4 coefficient 0.04.
            f.conductance = 10 * k;
            f.rayon = k + 0.5;
            f.coef_b = k / 100.0;
        };
        ion(1, "Ca", 40.08, 2);
        ion(2, "SO4", 96, -2);
        ion(3, "Na", 22.98977, 1);
        ion(4, "SiO2", 60.08, 0);
        ion(5, "Fer", 0, 3); // a zero mass is never divided by
        // The texts cover the accepted cell forms: the number before the first "|" is the value,
        // and "<6,008" reads as 6.008 despite the sign and the comma.
        ligne = ajouter_analyse({{u"Ca", "40.08"},
                                 {u"SO4", "96"},
                                 {u"Na", "45.97954 | 2 | 0.9"},
                                 {u"SiO2", "<6,008"},
                                 {u"TOC", "5"},
                                 {u"Fer", "0.3"}});
    }
    int ligne = 0;
};

struct CasUnite {
    const char* nom;
    double mg, mmol, meq;
};

TEST_F(Valeurs, MgParLitreEnMmolEtMeq)
{
    // mmol is mg divided by molar mass, and meq is mmol times the absolute charge: Na gives
    // 45.97954 / 22.98977 = 2. A zero charge leaves meq equal to mmol (SiO2, 0.1). Without a
    // usable mass the mg value passes through unchanged, so the charge 3 of Fer has no effect.
    const CasUnite cas[] = {
        {"Ca", 40.08, 1, 2},       {"SO4", 96, 1, 2}, {"Na", 45.97954, 2, 2},
        {"SiO2", 6.008, 0.1, 0.1}, {"TOC", 5, 5, 5},  {"Fer", 0.3, 0.3, 0.3},
    };
    // The row mixes "." and ",", so both must be read whichever separator is set.
    for (const char sep : {'.', ','}) {
        definir_separateur_decimal(QLatin1Char(sep));
        for (const CasUnite& c : cas) {
            const QString nom = QString::fromUtf8(c.nom);
            EXPECT_NEAR(valeur(nom, ligne), c.mg, 1e-12) << c.nom << sep;
            EXPECT_NEAR(valeur_mmol(nom, ligne), c.mmol, 1e-12) << c.nom << sep;
            EXPECT_NEAR(valeur_meq(nom, ligne), c.meq, 1e-12) << c.nom << sep;
        }
    }
    separateur_decimal_du_systeme();
    EXPECT_NEAR(valeur_fois_masse(QStringLiteral("Ca"), ligne), 40.08 * 40.08, 1e-9);
    EXPECT_EQ(valeur(QString(), ligne), 0);
    EXPECT_TRUE(script.vus.isEmpty());
}

TEST_F(Valeurs, ConstantesDesIons)
{
    // The letter selects the field: M molar mass, Q signed charge, X conductance, A radius, B
    // coefficient. An unknown letter or an ion outside the table gives 0.
    EXPECT_EQ(constante_ion(QLatin1Char('M'), QStringLiteral("Ca")), 40.08);
    EXPECT_EQ(constante_ion(QLatin1Char('Q'), QStringLiteral("SO4")), -2);
    EXPECT_EQ(constante_ion(QLatin1Char('X'), QStringLiteral("Na")), 30);
    EXPECT_EQ(constante_ion(QLatin1Char('A'), QStringLiteral("SO4")), 2.5);
    EXPECT_EQ(constante_ion(QLatin1Char('B'), QStringLiteral("SiO2")), 0.04);
    EXPECT_EQ(constante_ion(QLatin1Char('Z'), QStringLiteral("Ca")), 0);
    EXPECT_EQ(constante_ion(QLatin1Char('M'), QStringLiteral("TOC")), 0);
    EXPECT_EQ(indice_ion(QStringLiteral("SiO2")), 4);
    // 0 means not found here, unlike the -1 of a column search, because the ions are numbered from
    // 1.
    EXPECT_EQ(indice_ion(QStringLiteral("TOC")), 0);
    EXPECT_EQ(rang_ion(QStringLiteral("Na")), 3);
}

TEST_F(Valeurs, MultiplierC25SeulementLesNombres)
{
    const int c = indice(QStringLiteral("c25°C"));
    grille().setCells(c, ligne, QStringLiteral("1,2"));
    const int l2 = ajouter_analyse({{u"c25°C", "abc"}});
    const int l3 = ajouter_analyse({});
    // 1.2 times 1000 is written back as "1200". Text that is no number stays as it is, and an
    // empty cell stays empty instead of becoming 0. The factor is global, so it is put back to 1
    // after the call.
    etat_programme().facteur_conductivite = 1000;
    multiplier_c25(1);
    etat_programme().facteur_conductivite = 1;
    EXPECT_EQ(grille().Cells(c, ligne), QStringLiteral("1200"));
    EXPECT_EQ(grille().Cells(c, l2), QStringLiteral("abc"));
    EXPECT_EQ(grille().Cells(c, l3), QString());
}

} // namespace
