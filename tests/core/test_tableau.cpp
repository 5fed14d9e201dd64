/*
 * Checks the table of analyses from construction to reset: its headers, extra columns read from a
 * text file, companion grids and lists, and a few small helpers. Most tests run on a fixture whose
 * table is already built when the body starts, so they look at it directly. Those that rebuild it
 * call initialisation_tableau or init_stringGrid1_n_analyse first, then complement_initialisation,
 * which brings the grid from its 13 fixed columns to the full width. Column positions are the
 * common thread: extra columns start at 113, right after FI at 112.
 */
#include "core/fixture_tableau.h"
#include "core/langue.h"
#include "core/projet.h"
#include "platform/fichier_texte.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// The headers of a standard table, in order, written out independently.
const char16_t* const entetes_attendus[] = {
    u"n", u"Nom", u"Libellé", u"Date", u"Groupe", u"Piper", u"Schoeller", u"Stiff", u"XY", u"Korjinski",
    u"Phreeq", u"Stat", u"TDS",
    // 13
    u"T°C", u"pH", u"c25°C", u"c25Lab", u"cCALC", u"cC±%", u"BCa_ca", u"BCa_bic", u"BCa_tds",
    u"Bal=0% si HCO3=", u"Bal=0% si Ca=", u"Balance", u"refaire", u"Cations[meq]", u"Anions[meq]",
    // 28
    u"Ca", u"Mg", u"Na", u"K", u"Fer", u"Fe(II)", u"Fe(III)", u"Mn", u"Sr", u"Li+", u"Al", u"NH4", u"H3O+",
    u"HCO3", u"CO3", u"Cl", u"SO4", u"PO4", u"NO3", u"NO2", u"HS-", u"S2-", u"OH-", u"H2SiO4", u"H3SiO4",
    u"F", u"Br", u"CO2", u"SiO2", u"H4SiO4",
    // 58
    u"TOC", u"18O", u"13C", u"a_C14", u"2H", u"3H", u"age3H", u"eH", u"densité", u"O2", u"Débit", u"TAC",
    u"dureté[°THf]", u"IEB", u"Ryznar\tR-tendance\tLangelier\tL-tendance", u"Na+K/Na+K+Ca", u"Cl/Cl+HCO3",
    u"Mg/Ca", u"Sr/Ca", u"Ca/Mg", u"Na/K", u"Ca+Mg", u"Na+K", u"Cl/Na", u"Br/Cl", u"Act.Rés.Ca",
    u"Act.Rés.Ca+Mg", u"Ca+Mg-Na-K", u"HCO3+CO3-Cl-SO4", u"Durov_X_SO4_HCO3", u"Durov_Y_NaK_Ca",
    // 89
    u"IsCalcite", u"pHs calcite", u"IsAragonite", u"pHs aragonite", u"IsDolomite", u"pHs dolomite",
    u"IsGypse", u"IsAnhydrite", u"pCO2 éq.[atm]", u"H2CO3 éq.[mmol/L]", u"CO3calc", u"CMTD", u"_TAC",
    u"_H2CO3", u"_HCO3", u"_CO3", u"_pCO2", u"C14calc", u"C13calc", u"C13Ouvert", u"C13Fermé",
    u"C13gazOuvert", u"C13gazFermé", u"FI"};

using Construction = TableauNeuf;

TEST_F(Construction, LesCentTreizeEnTetesDansLeurOrdre)
{
    // Both sizes are asserted, not just expected, because the loop below indexes the array and the
    // grid up to 112 and must not run past either end.
    ASSERT_EQ(std::size(entetes_attendus), 113u);
    ASSERT_EQ(grille().ColCount(), 113);
    for (int c = 0; c < 113; ++c)
        EXPECT_EQ(grille().Cells(c, 0), QString::fromUtf16(entetes_attendus[c])) << c;
    // A table without analyses still has two rows: the header row and one blank row, while
    // nb_analyse is 0.
    EXPECT_EQ(grille().RowCount(), 2);
    EXPECT_EQ(grille().FixedCols(), 2);
    EXPECT_EQ(grille().FixedRows(), 1);
    EXPECT_EQ(projet().nb_analyse, 0);
    // Groupe is the fifth header, so index 4 counting from 0. The 13 fixed columns run from n to
    // TDS, and T°C is the first one after them.
    EXPECT_EQ(projet().col_groupe, 4);
    EXPECT_EQ(tableau().nb_colonnes_fixes, 13);
    EXPECT_EQ(grille().ColWidths(1), 120);
    EXPECT_EQ(grille().RowHeights(0), 18);
    EXPECT_TRUE(script.vus.isEmpty());
}

TEST_F(Construction, EnTeteRyznarTrouveSeulementParSonTexteExact)
{
    // The four names joined by tabs are the header of a single column. 58 headers come before TOC,
    // and Ryznar is 14 places after it, hence 72. A part of the text, or spaces in place of the
    // tabs, finds nothing.
    EXPECT_EQ(indice(QStringLiteral("Ryznar\tR-tendance\tLangelier\tL-tendance")), 72);
    EXPECT_FALSE(colonne_existe(grille(), QStringLiteral("Ryznar")));
    EXPECT_FALSE(colonne_existe(grille(), QStringLiteral("Ryznar R-tendance Langelier L-tendance")));
}

TEST_F(Construction, GrilleDesFacteursDeCaASiO2)
{
    const Grille& f = tableau().facteurs;
    // Ca is column 28 of the main table and SiO2 is column 56, which gives 56 - 28 + 1 = 29
    // factors. H4SiO4, at 57, is left out. Row 0 holds the names and row 1 the factors, kept as
    // text.
    ASSERT_EQ(f.ColCount(), 29);
    EXPECT_EQ(f.Cells(0, 0), QStringLiteral("Ca"));
    EXPECT_EQ(f.Cells(28, 0), QStringLiteral("SiO2"));
    for (int c = 0; c < 29; ++c)
        EXPECT_EQ(f.Cells(c, 1), QStringLiteral("1.0"));
    EXPECT_EQ(largeur_grille(f), 957);
}

TEST_F(Construction, ChoixDeLExtractionStatistique)
{
    const QStringList& l = tableau().colonnes_extraction;
    // Three entries, n, TDS and Libellé, come first and in that order, which is not the order of
    // the table. Then come the columns from T°C (13) to FI (112), that is 100 names.
    ASSERT_EQ(l.size(), 3 + 100);
    EXPECT_EQ(l.mid(0, 4), (QStringList{QStringLiteral("n"), QStringLiteral("TDS"), QStringLiteral("Libellé"),
                                        QStringLiteral("T°C")}));
    EXPECT_EQ(l.last(), QStringLiteral("FI"));
    EXPECT_EQ(tableau().colonne_extraction_choisie, 6);
}

struct CasColonnesSupplementaires {
    const char* nom;
    const char* contenu;
    QStringList attendues;
};

// Adds the file cases to the ready-made table, so each case rebuilds a table that already has its
// standard columns.
class ColonnesSupplementaires : public TableauNeuf,
                                public ::testing::WithParamInterface<CasColonnesSupplementaires> {};

TEST_P(ColonnesSupplementaires, ApresLesColonnesPredefinies)
{
    QTemporaryDir dir;
    const QString chemin = dir.filePath(QStringLiteral("colonnes_supplementaires.txt"));
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(GetParam().contenu); // raw bytes: some cases are not UTF-8
    // Closing flushes the bytes to disk; the table reads the file by its path just after.
    f.close();
    initialisation_tableau(projet(), chemin);
    complement_initialisation(projet());
    const QStringList& attendues = GetParam().attendues;
    // Asserted before the loop so that a missing column stops the case instead of reading cells
    // outside the grid. An exact width also shows that the rebuild replaces the earlier columns
    // and does not add to them.
    ASSERT_EQ(grille().ColCount(), 113 + attendues.size());
    for (int i = 0; i < attendues.size(); ++i)
        EXPECT_EQ(grille().Cells(113 + i, 0), attendues[i]);
    EXPECT_EQ(grille().Cells(112, 0), QStringLiteral("FI"));
}

// Blank lines and lines starting with an apostrophe give no column, and the blanks around a name
// are trimmed. CRLF endings leave nothing in the name. A name that already exists still gets its
// own column. In the last case the byte B5 alone is not valid UTF-8 and must come out as µ; the
// escape ends there because g is not a hexadecimal digit.
INSTANTIATE_TEST_SUITE_P(
    Fichiers, ColonnesSupplementaires,
    ::testing::Values(
        CasColonnesSupplementaires{
            "blancs_et_commentaires", "\n'commentaire\n   Uranium   \n", {QStringLiteral("Uranium")}},
        CasColonnesSupplementaires{
            "ordre_du_fichier",
            "Uranium\r\nArsenic\r\nBore\r\n",
            {QStringLiteral("Uranium"), QStringLiteral("Arsenic"), QStringLiteral("Bore")}},
        CasColonnesSupplementaires{"doublon_d_une_predefinie", "Ca\n", {QStringLiteral("Ca")}},
        CasColonnesSupplementaires{"fichier_vide", "", {}},
        CasColonnesSupplementaires{"windows_1252", "Lithium \xB5g/L\n", {QStringLiteral("Lithium µg/L")}}),
    [](const auto& i) { return std::string(i.param.nom); });

TEST_F(Construction, FichierDeColonnesAbsentNiColonneNiMessage)
{
    // The file of extra columns is optional: without it the table has its standard width and the
    // user is told nothing.
    initialisation_tableau(projet(), QStringLiteral("/nonexistent/colonnes_supplementaires.txt"));
    complement_initialisation(projet());
    EXPECT_EQ(grille().ColCount(), 113);
    EXPECT_TRUE(script.vus.isEmpty());
}

TEST_F(Construction, ColonneSupplementaireEnDoubleTrouveeEnDernier)
{
    tableau().liste_colonnes_supplementaires = {QStringLiteral("Ca")};
    init_stringGrid1_n_analyse(projet());
    complement_initialisation(projet());
    // Ca now stands at 28 and at 113, and the lookup gives the last match. An extra column with a
    // standard name therefore hides the standard one from code that searches by header.
    EXPECT_EQ(indice(QStringLiteral("Ca")), 113);
}

TEST_F(Construction, LigneDEtat)
{
    etat_programme().liste_messages.clear();
    projet().nb_analyse = 12;
    const QString s = texte_nb_analyse(projet());
    EXPECT_TRUE(s.startsWith(QStringLiteral("12 "))) << s.toStdString();
    EXPECT_TRUE(s.endsWith(QStringLiteral(" L-)"))) << s.toStdString();
    // The end of the text gives the header line of the sheet: a dash as long as none is set, then
    // its number.
    projet().ligne_entetes_feuille = 3;
    EXPECT_TRUE(texte_nb_analyse(projet()).endsWith(QStringLiteral(" L3)")));
}

TEST(Selection, OrdonneCAL)
{
    // The result is in capitals, in the order C, A, L whatever the input order. Other letters are
    // dropped and a repeated letter counts once, so LLc gives CL.
    const std::pair<const char*, const char*> cas[] = {{"lc", "CL"}, {"lac", "CAL"}, {"AC", "CA"},
                                                       {"xyz", ""},  {"", ""},       {"LLc", "CL"}};
    for (auto [s, attendu] : cas)
        EXPECT_EQ(ordonne_CAL(QString::fromUtf8(s)), QString::fromUtf8(attendu)) << s;
}

TEST_F(Construction, XyPresent)
{
    EXPECT_TRUE(xy_present(projet())); // empty table
    ajouter_analyse({{u"Nom", "A"}});
    ajouter_analyse({{u"Nom", "B"}});
    // Neither analysis has an XY, so the answer turns false; filling row 2 alone is then enough to
    // make it true again.
    EXPECT_FALSE(xy_present(projet()));
    grille().setCells(indice(QStringLiteral("XY")), 2, QStringLiteral("     "));
    EXPECT_TRUE(xy_present(projet())); // five blanks count
}

TEST_F(Construction, ReconstructionRemetLesCompagnons)
{
    ajouter_analyse({{u"Nom", "A"}});
    // These values point at rows of the table, so they must be reset with it or they would refer
    // to analyses that are gone.
    projet().nb_eaux_schoeller = 3;
    projet().eaux_schoeller[1] = {QStringLiteral("1"), 1};
    projet().ligne_piper_surlignee = 1;
    init_stringGrid1_n_analyse(projet());
    EXPECT_EQ(projet().nb_analyse, 0);
    EXPECT_EQ(projet().nb_eaux_schoeller, 0);
    EXPECT_EQ(projet().eaux_schoeller[1].ligne, 0);
    // The value for no highlighted row is -1, not 0.
    EXPECT_EQ(projet().ligne_piper_surlignee, -1);
    // complement_initialisation has not been called here, so just the fixed columns are there.
    EXPECT_EQ(grille().ColCount(), 13);
    EXPECT_EQ(grille().Cells(1, 1), QString());
}

TEST(GrilleStat, EffaceLesResultatsSaufSiArretDemande)
{
    Grille g(3, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            g.setCells(c, r, QStringLiteral("x"));
    // While a stop is requested, the call leaves the whole grid as it was. The flag is lowered
    // again before the second call, which also leaves it down for later tests.
    etat_programme().arret_demande = true;
    efface_grille_stat(g);
    EXPECT_EQ(g.Cells(1, 1), QStringLiteral("x"));
    etat_programme().arret_demande = false;
    efface_grille_stat(g);
    EXPECT_EQ(g.Cells(1, 1), QString());
    EXPECT_EQ(g.Cells(2, 2), QString());
    EXPECT_EQ(g.Cells(0, 1), QStringLiteral("x")); // headers stay
    EXPECT_EQ(g.Cells(1, 0), QStringLiteral("x"));
}

} // namespace
