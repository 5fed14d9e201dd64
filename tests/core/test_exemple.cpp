/*
 * Opens the example project from disk, checks a few of its values and the ion balance of its
 * analyses, then compares the text the project would save with the text in the file. When an
 * environment variable is set, the file is first built from the table of waters by construire(),
 * saved, and the project reset, so the same checks then run on the new file. Building and reading
 * share the current project, its grids and its window settings, which is why the reset stands
 * between them. Without the variable, the table and construire() play no part in the test.
 */
#include "chemins_test.h"
#include "core/fixture_projet.h"
#include "core/projet.h"
#include "platform/fichier_texte.h"

#include <QFile>

#include <cmath>
#include <cstdlib>

// The example project shipped in examples/: twenty waters of five kinds, built
// through the project writer. VELLARIN_ECRIRE_EXEMPLE=1 writes the file anew.

namespace {

// Starts from the test data folder and climbs two levels to reach examples/. The same path serves
// for writing and for reading.
const QString fichier_exemple =
    (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/../../examples/exemple.vrn"));

// One analysis, its measures kept as text so that they reach the cells exactly as typed, with no
// number formatting in between. groupe runs from 1 to 5 and picks a legend one place lower: group
// 1 goes with legendes[0].
struct Eau {
    const char16_t* nom;
    const char16_t* libelle;
    int groupe;
    const char16_t* date;
    // The rows of eaux fill these by position and they share one type, so two values swapped in a
    // row still compile. A new member must be added at the same place in each row.
    const char *T, *pH, *c25, *Ca, *Mg, *Na, *K, *HCO3, *Cl, *SO4, *NO3, *SiO2;
};

// mg/L, balances within 1 %.
const Eau eaux[] = {
    {u"Source de la Loue", u"Karst du Jura", 1, u"14/03/2023", "9.8", "7.45", "510", "92", "4.8", "3.1",
     "0.9", "291.6", "5.2", "8.5", "6.1", "5.2"},
    {u"Fontaine de Vaucluse", u"Karst urgonien", 1, u"15/03/2023", "12.6", "7.38", "460", "78", "6.2", "4.5",
     "0.8", "254.7", "7.9", "9.8", "4.2", "6"},
    {u"Grotte de Choranche", u"Karst du Vercors", 1, u"16/03/2023", "8.7", "7.62", "390", "71", "3.1", "1.9",
     "0.4", "227.5", "2.8", "4.2", "2.5", "3.9"},
    {u"Perte du Doubs", u"Karst, crue de mars", 1, u"17/03/2023", "7.2", "7.8", "340", "62", "2.4", "2.8",
     "1.1", "185.3", "4.9", "7.1", "9.6", "4.4"},
    {u"Forage Bélier", u"Gypse du Keuper", 2, u"03/04/2023", "13.5", "7.05", "3420", "560", "64", "21", "3.8",
     "250", "31", "1419", "3.2", "14.1"},
    {u"Source salée d'Arc", u"Évaporites triasiques", 2, u"04/04/2023", "12.1", "7.12", "4550", "612", "91",
     "168", "6.5", "210", "265", "1680", "1.8", "11.3"},
    {u"Puits des Marnes", u"Marnes gypsifères", 2, u"05/04/2023", "11.4", "7.21", "2520", "402", "48", "26",
     "4.2", "280", "28", "956", "12.5", "12.8"},
    {u"Source Sainte-Hélène", u"Gypse, Maurienne", 2, u"06/04/2023", "9.3", "7.3", "2980", "468", "71", "12",
     "2.1", "230", "9.5", "1249", "2.2", "9.7"},
    {u"Ruisseau du Lizieux", u"Granite du Velay", 3, u"22/05/2023", "8.4", "6.45", "90", "6.8", "1.9", "8.2",
     "1.6", "29.32", "8.9", "5.1", "3.8", "17.5"},
    {u"Source Font-Morte", u"Arène granitique", 3, u"23/05/2023", "10.2", "6.2", "60", "4.9", "1.2", "6.1",
     "1.1", "17.08", "6.8", "3.9", "5.4", "14.2"},
    {u"Forage de Bréhat", u"Granite fissuré", 3, u"24/05/2023", "12.9", "6.85", "250", "18.5", "5.6", "24.1",
     "2.3", "65.96", "36.2", "12.4", "8.9", "21.3"},
    {u"Captage du Mézenc", u"Basalte et granite", 3, u"25/05/2023", "7.6", "6.95", "130", "10.3", "4.8",
     "7.9", "2.8", "65.01", "5.6", "3.2", "2.9", "24.8"},
    {u"Chaudes-Aigues, Par", u"Thermale, socle", 4, u"12/06/2023", "81.5", "7.85", "1040", "4.1", "0.6",
     "228", "9.8", "513.5", "61", "18.5", "", "92"},
    {u"Source du Vernet", u"Thermale sulfatée", 4, u"13/06/2023", "43.2", "7.55", "680", "42", "3.9", "98",
     "4.1", "184.4", "52", "112", "", "48.5"},
    {u"Griffon de Dax", u"Thermale, Crétacé", 4, u"14/06/2023", "61", "7.2", "1210", "118", "28", "86", "6.9",
     "177.1", "132", "265", "", "29.1"},
    {u"Bains de Néris", u"Thermale bicarbonatée", 4, u"15/06/2023", "52.3", "7.05", "1310", "21", "2.8",
     "265", "12.4", "560.7", "68", "102", "", "71"},
    {u"Eau de mer, Banyuls", u"Méditerranée", 5, u"03/07/2023", "18.5", "8.12", "51500", "412", "1290",
     "10780", "399", "152", "19620", "2710", "", "1.2"},
    {u"Estuaire de l'Aulne", u"Mélange 30 % mer", 5, u"04/07/2023", "14.2", "7.85", "16400", "172", "412",
     "3380", "128", "130.5", "6120", "860", "8.5", "4.8"},
    {u"Puits côtier, Noirmoutier", u"Intrusion saline", 5, u"05/07/2023", "13.1", "7.4", "4930", "210", "98",
     "690", "28", "475.4", "1310", "205", "22", "9.6"},
    {u"Lagune de Thau", u"Lagune saumâtre", 5, u"06/07/2023", "20.4", "8.05", "47100", "395", "1210", "9800",
     "355", "158", "17920", "2530", "0.9", "1.9"},
};

// Entry i names group i + 1. The loop in construire() runs to a fixed 5, so a sixth group needs
// both changed.
const char16_t* const legendes[] = {u"Karst calcaire", u"Gypse et évaporites", u"Socle granitique",
                                    u"Eaux thermales", u"Eau de mer et mélanges"};

// Rows drawn on the Schoeller and Stiff diagrams, in their order.
const int rangs_schoeller[] = {1, 5, 9, 14, 18, 19};
// The numbers are grid rows, counted from 1, not indexes into eaux: 17 is eaux[16], the sea water
// of Banyuls. Inserting a water in the table shifts the rows meant here and above.
const int rangs_stiff[] = {1, 5, 11, 15, 17};

using Exemple = ProjetNeuf;

// Expects a project with no analysis yet: the rows are numbered on from nb_analyse, and the two
// rank lists count on the first water being in row 1.
void construire()
{
    Grille& g = tableau().analyses;
    for (const Eau& e : eaux) {
        // The count is raised first because it is also the row being filled. Row 0 holds no
        // analysis, hence one row more than there are waters: 21 rows after the last.
        ++projet().nb_analyse;
        g.setRowCount(projet().nb_analyse + 1);
        // Each text travels with its column heading and indice() finds the column, so the order
        // here need not follow the order of the grid.
        const std::pair<const char16_t*, QString> cellules[] = {{u"n", QString::number(projet().nb_analyse)},
                                                                {u"Nom", QString::fromUtf16(e.nom)},
                                                                {u"Libellé", QString::fromUtf16(e.libelle)},
                                                                {u"Date", QString::fromUtf16(e.date)},
                                                                {u"Groupe", QString::number(e.groupe)},
                                                                {u"Piper", QStringLiteral("CAL")},
                                                                {u"XY", QStringLiteral("oui")},
                                                                {u"T°C", QString::fromLatin1(e.T)},
                                                                {u"pH", QString::fromLatin1(e.pH)},
                                                                {u"c25°C", QString::fromLatin1(e.c25)},
                                                                {u"Ca", QString::fromLatin1(e.Ca)},
                                                                {u"Mg", QString::fromLatin1(e.Mg)},
                                                                {u"Na", QString::fromLatin1(e.Na)},
                                                                {u"K", QString::fromLatin1(e.K)},
                                                                {u"HCO3", QString::fromLatin1(e.HCO3)},
                                                                {u"Cl", QString::fromLatin1(e.Cl)},
                                                                {u"SO4", QString::fromLatin1(e.SO4)},
                                                                {u"NO3", QString::fromLatin1(e.NO3)},
                                                                {u"SiO2", QString::fromLatin1(e.SiO2)}};
        for (const auto& [nom, texte] : cellules)
            g.setCells(indice(QString::fromUtf16(nom)), projet().nb_analyse, texte);
    }
    ReglagesFenetres& rf = reglages_fenetres();
    for (int i = 0; i < 5; ++i) {
        const QString l = QString::fromUtf16(legendes[i]);
        // setCells takes the column, then the row. The name of group 1 goes to row 1, in column 1
        // of the legend and column 2 of the two group grids.
        tableau().legende.setCells(1, i + 1, l);
        rf.piper.groupes.setCells(2, i + 1, l);
        rf.xy.groupes.setCells(2, i + 1, l);
    }
    int n = 0;
    for (int r : rangs_schoeller) {
        ++n;
        g.setCells(indice(QStringLiteral("Schoeller")), r, QString::number(n));
        // The rank is stored twice, in the grid cell and in this list, and the two must agree. The
        // list is filled from index 1: the third row, 9, gets "3" in its cell and
        // eaux_schoeller[3] = {"3", 9}.
        projet().eaux_schoeller[n] = {QString::number(n), r};
    }
    projet().nb_eaux_schoeller = n;
    n = 0;
    for (int r : rangs_stiff) {
        ++n;
        g.setCells(indice(QStringLiteral("Stiff")), r, QString::number(n));
        projet().eaux_stiff[n] = {QString::number(n), r};
    }
    projet().nb_eaux_stiff = n;
    rf.piper.titre = QStringLiteral("Vingt eaux de France");
    rf.piper.titre2 = QStringLiteral("karst, gypse, socle, eaux thermales, mer");
    rf.piper.titre_cations = QStringLiteral("Cations");
    rf.piper.titre_anions = QStringLiteral("Anions");
    rf.schoeller.lieu = QStringLiteral("France");
    rf.stiff.lieu = QStringLiteral("France");
    rf.stiff.couleur_contour = rgb(0, 0, 128);
    rf.stiff.couleur_remplissage = rgb(170, 210, 255);
    init_comboBox12_liste1(projet());
    rf.xy.titre_x = QStringLiteral("Cl (mg/L)");
    rf.xy.titre_y = QStringLiteral("Na (mg/L)");
    // indexOf gives -1 for a heading that is not in the list, so the list must already hold Cl and
    // Na at this point.
    rf.xy.index_x = static_cast<int>(rf.xy.colonnes.indexOf(QStringLiteral("Cl")));
    rf.xy.index_y = static_cast<int>(rf.xy.colonnes.indexOf(QStringLiteral("Na")));
    // One line per axis, X then Y, written to the grid one place further both ways: axes[0][1],
    // "30000", lands in column 2 of row 1.
    const char* axes[2][4] = {{"1", "30000", "1", "0"}, {"1", "20000", "1", "0"}};
    for (int a = 0; a < 2; ++a)
        for (int c = 0; c < 4; ++c)
            rf.xy.axes.setCells(c + 1, a + 1, QString::fromLatin1(axes[a][c]));
}

TEST_F(Exemple, ProjetDExempleLisibleEtStable)
{
    // Being set is enough, whatever the value: VELLARIN_ECRIRE_EXEMPLE=0 also rewrites the file.
    if (std::getenv("VELLARIN_ECRIRE_EXEMPLE")) {
        construire();
        ASSERT_EQ(enregistrer_vrn(projet(), fichier_exemple), QString());
        init_stringGrid1_n_analyse(projet());
        complement_initialisation(projet());
        // Without this reset, the axis heading checked below could come from construire() and not
        // from the file.
        reglages_fenetres().reinitialiser();
    }
    ASSERT_TRUE(ouvrir_vrn(projet(), fichier_exemple, true));
    EXPECT_EQ(projet().nb_analyse, 20);
    EXPECT_EQ(tableau().legende.Cells(1, 5), QStringLiteral("Eau de mer et mélanges"));
    EXPECT_EQ(reglages_fenetres().xy.texte_x(), QStringLiteral("Cl"));
    EXPECT_EQ(projet().nb_eaux_stiff, 5);
    EXPECT_EQ(cellule(u"Nom", 6), QStringLiteral("Source salée d'Arc"));

    // Every analysis balances within 2 %: meq/L from molar masses and charges.
    const struct {
        // meq_par_mg is the charge divided by the molar mass: for calcium 2 / 40.078 = 0.0499, so
        // 92 mg/L make 4.59 meq/L. Silica has no entry, as it carries no charge in this balance.
        const char16_t* ion;
        double meq_par_mg;
        int signe;
    } ions[] = {{u"Ca", 2 / 40.078, 1},  {u"Mg", 2 / 24.305, 1},    {u"Na", 1 / 22.990, 1},
                {u"K", 1 / 39.098, 1},   {u"HCO3", 1 / 61.017, -1}, {u"Cl", 1 / 35.453, -1},
                {u"SO4", 2 / 96.06, -1}, {u"NO3", 1 / 62.004, -1}};
    for (int r = 1; r <= projet().nb_analyse; ++r) {
        double cations = 0;
        double anions = 0;
        for (const auto& i : ions) {
            const double meq = cellule(i.ion, r).toDouble() * i.meq_par_mg;
            (i.signe > 0 ? cations : anions) += meq;
        }
        // The gap is taken relative to the sum of both sides. Row 1 has 5.144 against 5.201 meq/L,
        // that is 0.057 / 10.345 = 0.0055. A row without any ion gives 0 / 0, which is not below
        // 0.02, so it fails as well.
        EXPECT_LT(std::abs(cations - anions) / (cations + anions), 0.02) << r;
    }

    // Saving what was read gives the file back.
    QFile f(fichier_exemple);
    // The comparison is made on decoded text, not on bytes, and nothing is written to disk for it.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(decoder_texte(f.readAll()), texte_vrn(projet()));
}

} // namespace
