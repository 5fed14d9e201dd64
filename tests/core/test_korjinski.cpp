#include "chemins_test.h"
#include "core/dossier_programme_test.h"
#include "core/parametres.h"
#include "core/programme_neuf.h"
#include "core/util_texte.h"
#include "platform/fichier_texte.h"
#include "render/korjinski_calcul.h"
#include "separateurs.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace {

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

QString donnees(const char* nom)
{
    return (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/")) + QLatin1String(nom);
}

// Rows of the table by their "n" cell, the only column nothing renumbers.
QStringList colonne(const TableKorjinski& t, int c)
{
    QStringList l;
    for (int r = 1; r < t.grille.RowCount(); ++r)
        l << t.grille.Cells(c, r);
    return l;
}

// Only the given rows take part in the diagram.
void selectionner(TableKorjinski& t, std::initializer_list<int> lignes)
{
    for (int r = 1; r < t.grille.RowCount(); ++r)
        t.grille.setCells(1, r, QStringLiteral(" "));
    for (int r : lignes)
        t.grille.setCells(1, r, QStringLiteral("x"));
    t.init_mineral();
}

// Every cell and colour of the table, one line per row, to show that
// nothing changed.
std::string photo(const TableKorjinski& t, bool virgules_en_points = false)
{
    QStringList l;
    for (int r = 0; r < t.grille.RowCount(); ++r) {
        QStringList cellules;
        for (int c = 0; c < t.grille.ColCount(); ++c)
            cellules << t.grille.Cells(c, r);
        l << cellules.join(QLatin1Char('|')) + QLatin1Char('|') + QString::number(t.couleurs_mineraux[r]);
    }
    QString texte = l.join(QLatin1Char('\n'));
    // What a table file gives back.
    if (virgules_en_points) texte.replace(QLatin1Char(','), QLatin1Char('.'));
    return texte.toStdString();
}

// Coefficients of the dissolution of each mineral, balanced by hand; the
// reaction is written beside it (H+ and water are not counted).
struct CasFormule {
    const char* formule;
    double si, al, na, k, ca, mg;
    const char* reaction;
};

class Stoechiometrie : public ::testing::TestWithParam<CasFormule> {};

TEST_P(Stoechiometrie, CoefficientsDesReactionsEquilibreesALaMain)
{
    const CasFormule& c = GetParam();
    const QString f = u8(c.formule);
    EXPECT_DOUBLE_EQ(stoeckiometrie(f, u"Si"), c.si) << c.reaction;
    EXPECT_DOUBLE_EQ(stoeckiometrie(f, u"Al"), c.al) << c.reaction;
    EXPECT_DOUBLE_EQ(stoeckiometrie(f, u"Na"), c.na) << c.reaction;
    EXPECT_DOUBLE_EQ(stoeckiometrie(f, u"K"), c.k) << c.reaction;
    EXPECT_DOUBLE_EQ(stoeckiometrie(f, u"Ca"), c.ca) << c.reaction;
    EXPECT_DOUBLE_EQ(stoeckiometrie(f, u"Mg"), c.mg) << c.reaction;
}

// clang-format off
const CasFormule formules[] = {
    {"NaAlSi3O8", 3, 1, 1, 0, 0, 0, "albite + 8 H2O = Na+ + Al(OH)4- + 3 H4SiO4"},
    {"KAlSi3O8", 3, 1, 0, 1, 0, 0, "K-feldspar + 8 H2O = K+ + Al(OH)4- + 3 H4SiO4"},
    {"Al2Si2O5(OH)4", 2, 2, 0, 0, 0, 0, "kaolinite + 7 H2O = 2 Al(OH)4- + 2 H4SiO4 + 2 H+"},
    {"Al(OH)3", 0, 1, 0, 0, 0, 0, "gibbsite + H2O = Al(OH)4- + H+"},
    {"AlOOH", 0, 1, 0, 0, 0, 0, "diaspore + 2 H2O = Al(OH)4- + H+"},
    {"KAl3Si3O10(OH)2", 3, 3, 0, 1, 0, 0, "muscovite + 12 H2O = K+ + 3 Al(OH)4- + 3 H4SiO4 + 2 H+"},
    {"Ca0.165Al2.33Si3.67O10(OH)2", 3.67, 2.33, 0, 0, 0.165, 0,
     "Ca-montmorillonite + 12 H2O = 0.165 Ca++ + 2.33 Al(OH)4- + 3.67 H4SiO4 + 2 H+"},
    {"K0.6Mg0.25Al2.3Si3.5O10(OH)2", 3.5, 2.3, 0, 0.6, 0, 0.25,
     "illite + 11.2 H2O = 0.6 K+ + 0.25 Mg++ + 2.3 Al(OH)4- + 3.5 H4SiO4 + 1.2 H+"},
    {"CaAl2Si2O8", 2, 2, 0, 0, 1, 0, "anorthite + 8 H2O = Ca++ + 2 Al(OH)4- + 2 H4SiO4"},
    {"SiO2", 1, 0, 0, 0, 0, 0, "quartz + 2 H2O = H4SiO4"},
    {"Mg3Si4O10(OH)2", 4, 0, 0, 0, 0, 3, "talc + 4 H2O + 6 H+ = 3 Mg++ + 4 H4SiO4"},
    {"CaMg(CO3)2", 0, 0, 0, 0, 1, 1, "dolomite: Ca++ + Mg++ (carbonate not counted)"},
    // The multiplier of the group, not the subscript, counts inside brackets.
    {"(HNaK)0.14Mg0.45Fe0.33Al1.47Si3.82O10(OH)2", 3.82, 1.47, 0.14, 0.14, 0, 0.45,
     "montmorillonite: 0.14 Na+, 0.14 K+, 0.45 Mg++, 1.47 Al(OH)4-, 3.82 H4SiO4"},
    // Hydrated formulas, as typed and as read back from a file (',' -> '.').
    {"NaAlSi2O6,H2O", 2, 1, 1, 0, 0, 0, "analcime + 5 H2O = Na+ + Al(OH)4- + 2 H4SiO4"},
    {"NaAlSi2O6.H2O", 2, 1, 1, 0, 0, 0, "analcime read back from a file"},
    {"CaMg,2H2O", 0, 0, 0, 0, 1, 1, "the point after Mg separates the water, it is no decimal point"},
    {"CaMg.2H2O", 0, 0, 0, 0, 1, 1, "the same read back from a file"},
    // The slips of the built-in table are read as written.
    {"KMg3AISi3O10(OH)2", 3, 0, 0, 1, 0, 3, "phlogopite typed with a capital I: no aluminium"},
    {"Mg5Al2Si3OlO(OH)8", 3, 2, 0, 0, 0, 5, "chlorite typed with a letter l"},
    {"NaCl", 0, 0, 1, 0, 0, 0, "halite: no potassium"},
    {"BaSO4", 0, 0, 0, 0, 0, 0, "barytine: none of the six species"},
    {"", 0, 0, 0, 0, 0, 0, "empty formula"},
    {"Na1.2.3Al", 0, 1, 1.2, 0, 0, 0, "a run of digits and points reads its leading number"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Mineraux, Stoechiometrie, ::testing::ValuesIn(formules));

// The coefficients do not depend on the decimal separator of the machine.
class StoechiometrieSeparateur : public SousSeparateur {};
TEST_P(StoechiometrieSeparateur, DecimalesLuesAvecLePoint)
{
    EXPECT_DOUBLE_EQ(stoeckiometrie(u"Ca0.165Al2.33Si3.67O10(OH)2", u"Ca"), 0.165);
    TableKorjinski t;
    EXPECT_DOUBLE_EQ(t.mineral[34].log_KT[0], -40.267); // illite, "-40.267"
}
SOUS_LES_DEUX_SEPARATEURS(StoechiometrieSeparateur);

TEST(TableKorjinskiLivree, QuaranteDeuxMinerauxAvecLeursCouleurs)
{
    const TableKorjinski t;
    const Grille& g = t.grille;
    ASSERT_EQ(g.RowCount(), 43);
    ASSERT_EQ(g.ColCount(), 12);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.FixedCols(), 0);
    QStringList entetes;
    for (int c = 0; c < 12; ++c)
        entetes << g.Cells(c, 0);
    EXPECT_EQ(entetes.join(QLatin1Char('|')),
              u8("minéral|(x)|formule|lgK(25)|lgK(50)|lgK(100)|lgK(150)|lgK(200)|lgK(250)|X|Y|n"));

    const auto ligne = [&](int r) {
        QStringList l;
        for (int c = 0; c < 12; ++c)
            l << g.Cells(c, r);
        return l.join(QLatin1Char('|'));
    };
    EXPECT_EQ(ligne(2), u8("kaolinite|x|Al2Si2O5(OH)4|-39.16|-36.44|-32.43|-29.75|-27.94|-26.74| | |2"));
    EXPECT_EQ(ligne(8),
              u8("montmorillonite-A| |(HNaK)0.14Mg0.45Fe0.33Al1.47Si3.82O10(OH)2|-29.68|?|?|?|?|?| | |8"));
    EXPECT_EQ(ligne(9), u8("quartz|x|SiO2|-4.00|-3.66|-3.12|-2.72|-2.41|-2.16| | |9"));
    EXPECT_EQ(ligne(21), u8("zoïsite| |Ca2Al3Si3Ol2(OH)|-25.48|-24.52|-23.55|-23.43|-23.84|-24.58| | |21"));
    EXPECT_EQ(ligne(42), u8("anorthite| |CaAl2Si2O8|24.94|?|?|?|?|?| | |42"));

    QList<int> choisis;
    for (int r = 1; r <= 42; ++r)
        if (g.Cells(1, r) == QLatin1String("x")) choisis << r;
    EXPECT_EQ(choisis, (QList<int>{2, 5, 6, 7, 9, 11}));

    EXPECT_EQ(g.DefaultRowHeight(), 17);
    EXPECT_EQ(g.ColWidths(0), 90);
    EXPECT_EQ(g.ColWidths(1), 20);
    EXPECT_EQ(g.ColWidths(2), 100);
    EXPECT_EQ(g.ColWidths(3), 35);
    EXPECT_EQ(g.ColWidths(5), 43);
    EXPECT_EQ(g.ColWidths(8), 43);
    EXPECT_EQ(g.ColWidths(11), 30);

    EXPECT_EQ(t.couleurs_mineraux[-1], clWhite);
    EXPECT_EQ(t.couleurs_mineraux[0], clWhite);
    EXPECT_EQ(t.couleurs_mineraux[2], rgb(150, 255, 217));
    EXPECT_EQ(t.couleurs_mineraux[31], rgb(150, 255, 217));
    EXPECT_EQ(t.couleurs_mineraux[8], rgb(10, 217, 255));
    EXPECT_EQ(t.couleurs_mineraux[17], rgb(255, 100, 150));
    EXPECT_EQ(t.couleurs_mineraux[34], rgb(200, 117, 255));
    for (int r = 35; r <= n_max_min; ++r) {
        const Couleur c = t.couleurs_mineraux[r];
        EXPECT_LE(std::max({rouge(c), vert(c), bleu(c)}), 254) << r;
    }
    // The same colours on every run.
    EXPECT_EQ(TableKorjinski().couleurs_mineraux[60], t.couleurs_mineraux[60]);
}

TEST(TableKorjinskiLivree, EnregistrementsDesMineraux)
{
    const TableKorjinski t;
    const fiche_mineral& kaolinite = t.mineral[2];
    EXPECT_TRUE(kaolinite.flag);
    EXPECT_DOUBLE_EQ(kaolinite.n_aloh4, 2);
    EXPECT_DOUBLE_EQ(kaolinite.n_h4sio4, 2);
    EXPECT_DOUBLE_EQ(kaolinite.n_h_p, 0);
    EXPECT_DOUBLE_EQ(kaolinite.log_KT[0], -39.16);
    EXPECT_DOUBLE_EQ(kaolinite.log_KT[5], -26.74);

    const fiche_mineral& montmorillonite = t.mineral[8];
    EXPECT_FALSE(montmorillonite.flag);
    EXPECT_TRUE(montmorillonite.log_KT_connu[0]);
    EXPECT_FALSE(montmorillonite.log_KT_connu[1]); // "?"
    EXPECT_DOUBLE_EQ(montmorillonite.n_na, 0.14);
    EXPECT_FALSE(t.mineral[43].flag);
}

// The plane with the built-in selection (kaolinite 2, albite 5, muscovite 6,
// microcline 7, quartz 9, amorphous silica 11) at 25 °C. Values per
// aluminium, worked by hand:
//   kaolinite  (2 Si + 39.16) / 2     = Si + 19.58
//   albite     3 Si + Na + 19.98
//   muscovite  (3 Si + K + 52.31) / 3 = Si + K / 3 + 17.4367
//   microcline 3 Si + K + 22.62
//   quartz     Si + 4.00;  amorphous silica Si + 2.71
struct CasStabilite {
    const char* nom;
    OptionsKorjinski options;
    double x, y, z;
    int attendu;
};

class Stabilite : public ::testing::TestWithParam<CasStabilite> {};

TEST_P(Stabilite, PointsCalculesALaMain)
{
    const CasStabilite& c = GetParam();
    TableKorjinski t;
    t.temp = c.options.temperature;
    EXPECT_EQ(t.mineral_stable(c.x, c.y, c.z, c.options), c.attendu);
}

// clang-format off
const CasStabilite points[] = {
    // Si = -4, Na = 4, K = -4: kaolinite 15.58, albite 11.98, muscovite 12.10.
    {"kaolinite", {0, 1, 2, 0}, -4, 4, -4, 2},
    // Si = -3, Na = 8: albite 18.98 beats kaolinite 16.58.
    {"albite", {0, 1, 2, 0}, -3, 8, -4, 5},
    // Si = -4, Na = 0, K = 6: microcline 16.62 beats kaolinite 15.58, muscovite 15.44.
    {"microcline", {0, 2, 1, 0}, -4, 6, 0, 7},
    {"kaolinite sous la microcline", {0, 2, 1, 0}, -4, 4, 0, 2},
    // Si = -6, K = 8: muscovite 14.10 beats kaolinite 13.58 and microcline 12.62.
    {"muscovite", {0, 2, 1, 0}, -6, 8, 0, 6},
    // The axes swapped: the same point read the other way round.
    {"axes echanges", {1, 0, 2, 0}, 8, -3, -4, 5},
    // A variable chosen twice keeps the later value: Si is y = -3 here.
    {"variable choisie deux fois", {0, 0, 1, 0}, 99, -3, 8, 5},
    // Indexes outside 0..4 fall back on Si, Na and K.
    {"choix hors liste", {7, -1, 9, 0}, -3, 8, -4, 5},
    // Far below every solubility: no field.
    {"sous-sature", {0, 1, 2, 0}, -30, -30, -30, -1},
    // Si = -4, Na = 8 (K = 1e-20): at 25 °C albite 15.98 beats kaolinite 15.58;
    // at 250 °C kaolinite (2 Si + 26.74) / 2 = 9.37 beats albite
    // 3 Si + Na + 13.23 = 9.23 and muscovite (3 Si + 35.66) / 3 = 7.89.
    {"albite a 25 C", {0, 1, 3, 0}, -4, 8, 0, 5},
    {"kaolinite a 250 C", {0, 1, 3, 5}, -4, 8, 0, 2},
    // A temperature outside the six reads as 25 °C.
    {"temperature hors liste", {0, 1, 3, 9}, -4, 8, 0, 5},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Defaut, Stabilite, ::testing::ValuesIn(points), [](const auto& i) {
    std::string s = i.param.nom;
    std::replace_if(
        s.begin(), s.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return s;
});

class StabiliteRegles : public ProgrammeNeuf {};

TEST_F(StabiliteRegles, QuartzSeulAutourDeSaSolubilite)
{
    TableKorjinski t;
    selectionner(t, {9});
    const OptionsKorjinski o;
    EXPECT_EQ(t.mineral_stable(-3.5, 2, -4, o), 9);
    EXPECT_EQ(t.mineral_stable(-4.5, 2, -4, o), -1);
    // Exactly at saturation the water is not above it.
    EXPECT_EQ(t.mineral_stable(-4.0, 2, -4, o), -1);
}

TEST_F(StabiliteRegles, SansMineralChoisiToutEstBlanc)
{
    TableKorjinski t;
    selectionner(t, {});
    for (double x : {-10.0, 0.0, 10.0})
        EXPECT_EQ(t.mineral_stable(x, x, x, OptionsKorjinski{}), -1);
}

TEST_F(StabiliteRegles, AEgaliteLaLigneLaPlusHauteGagne)
{
    TableKorjinski t;
    // Row 10 made a copy of quartz.
    t.grille.setCells(3, 10, QStringLiteral("-4.00"));
    selectionner(t, {10, 9});
    EXPECT_EQ(t.mineral_stable(-3.5, 0, 0, OptionsKorjinski{}), 9);
}

TEST_F(StabiliteRegles, MineralSansLogKOuSansEspeceLaisseDeCote)
{
    TableKorjinski t;
    // Illite has no log K at 50 °C; barytine holds none of the six species
    // (its -log K = 9.93 would otherwise cover the whole plane).
    selectionner(t, {34, 28, 9});
    OptionsKorjinski o;
    o.temperature = 1;
    InviteScriptee questions;
    InviteTemporaire guide(questions);
    const QString message = t.preparer_stabilite(o);
    EXPECT_EQ(t.temp, 1);
    ASSERT_EQ(questions.vus.size(), 1);
    EXPECT_EQ(questions.vus.first(), message);
    EXPECT_TRUE(message.contains(u8("illite : pas de log K à 50 °C"))) << message.toStdString();
    EXPECT_TRUE(message.contains(u8("barytine : la formule <BaSO4>"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("quartz")));
    // Quartz at 50 °C: log K -3.66.
    EXPECT_EQ(t.mineral_stable(-3.5, 0, 0, o), 9);
    EXPECT_EQ(t.mineral_stable(-3.8, 0, 0, o), -1);

    // At 25 °C illite has its log K and takes part; nothing more to say
    // than barytine.
    questions.vus.clear();
    o.temperature = 0;
    EXPECT_FALSE(t.preparer_stabilite(o).contains(QStringLiteral("illite")));
    selectionner(t, {2, 9});
    questions.vus.clear();
    EXPECT_TRUE(t.preparer_stabilite(o).isEmpty());
    EXPECT_TRUE(questions.vus.isEmpty());
}

TEST(Tri, ClicsSurUnIntituleCroissantPuisDecroissant)
{
    TableKorjinski t;
    const QStringList croissant = {u8("ALBITE"),
                                   u8("AMORPHE"),
                                   u8("ANALCIME"),
                                   u8("ANHYDRITE"),
                                   u8("ANORTHITE"),
                                   u8("ARAGONITE"),
                                   u8("BARYTINE"),
                                   u8("BLENDE"),
                                   u8("CALCITE"),
                                   u8("CALCéDOINE"),
                                   u8("CHLORITE"),
                                   u8("CHRYSOTILE"),
                                   u8("CéLESTITE"),
                                   u8("DIASPORE"),
                                   u8("DOLOMITE"),
                                   u8("DOLOMITE"),
                                   u8("DOLOMITE(D)"),
                                   u8("FLUORINE"),
                                   u8("GIBBSITE"),
                                   u8("GOETHITE"),
                                   u8("GYPSE"),
                                   u8("HALITE"),
                                   u8("ILLITE"),
                                   u8("KAOLINITE"),
                                   u8("KMICA"),
                                   u8("LAUMONTITE"),
                                   u8("MARGARITE"),
                                   u8("MICROCLINE"),
                                   u8("MONTMORILLONITE-A"),
                                   u8("MONTMORILLONITE-ABERDEEN"),
                                   u8("MONTMORILLONITE-BELLEFOURCHE"),
                                   u8("MONTMORILLONITE-CA"),
                                   u8("MUSCOVITE"),
                                   u8("PHLOGOPITE"),
                                   u8("PREHNITE"),
                                   u8("PYROPHYLLITE"),
                                   u8("PYRRHOTITE"),
                                   u8("QUARTZ"),
                                   u8("SILICE AMORPHE"),
                                   u8("TALC"),
                                   u8("WAIRAKITE"),
                                   u8("ZOïSITE")};
    const auto noms = [&] {
        QStringList l;
        for (const QString& s : colonne(t, 0))
            l << majuscules(s);
        return l;
    };

    ASSERT_TRUE(t.clic_table(0, 0));
    EXPECT_EQ(noms(), croissant);
    EXPECT_EQ(t.grille.Cells(0, 0), u8("minéral"));
    ASSERT_TRUE(t.clic_table(0, 0));
    QStringList decroissant = croissant;
    std::reverse(decroissant.begin(), decroissant.end());
    EXPECT_EQ(noms(), decroissant);

    // Colours and records follow their minerals.
    for (int r = 1; r <= 42; ++r) {
        const int n = t.grille.Cells(11, r).toInt();
        EXPECT_EQ(t.couleurs_mineraux[r], couleur_defaut_mineral(n)) << r;
    }
    const int ligne_kaolinite = static_cast<int>(colonne(t, 0).indexOf(QStringLiteral("kaolinite"))) + 1;
    EXPECT_TRUE(t.mineral[ligne_kaolinite].flag);
    EXPECT_DOUBLE_EQ(t.mineral[ligne_kaolinite].log_KT[0], -39.16);
    // A mineral row, not the header: no sort.
    EXPECT_FALSE(t.clic_table(0, 3));
}

TEST(Tri, ColonnesNumeriquesEtSensAlterne)
{
    TableKorjinski t;
    t.trier(3); // first sort: ascending
    const QStringList lgk = colonne(t, 3);
    EXPECT_EQ(lgk.mid(0, 4), (QStringList{u8("-52.31"), u8("-52.05"), u8("-45.81"), u8("-45.027")}));
    EXPECT_EQ(lgk.last(), u8("32.20"));
    // The direction alternates whatever the column: descending now.
    t.trier(4);
    const QStringList lgk50 = colonne(t, 4);
    EXPECT_EQ(lgk50.first(), u8("29.33"));
    EXPECT_EQ(lgk50.last(), u8("-49.29"));
    // "?" counts as 0: between 1.63 and -0.27.
    const qsizetype premier_inconnu = lgk50.indexOf(QStringLiteral("?"));
    const qsizetype dernier_inconnu = lgk50.lastIndexOf(QStringLiteral("?"));
    EXPECT_EQ(lgk50[premier_inconnu - 1], u8("1.63"));
    EXPECT_EQ(lgk50[dernier_inconnu + 1], u8("-0.27"));
}

TEST(Tri, CelluleVideDUneLigneDeplaceeRevientEnBlanc)
{
    TableKorjinski t;
    t.grille.setCells(1, 42, QString()); // anorthite deselected by a double click
    t.echanger_lignes(1, 42);
    EXPECT_EQ(t.grille.Cells(0, 1), u8("anorthite"));
    EXPECT_EQ(t.grille.Cells(1, 1), u8(" "));
    EXPECT_EQ(t.couleurs_mineraux[1], couleur_defaut_mineral(42));
    EXPECT_EQ(t.couleurs_mineraux[42], rgb(255, 217, 150));
}

TEST(TableKorjinskiClics, DoubleClicSurLaColonneX)
{
    TableKorjinski t;
    Grille& g = t.grille;
    g.setCells(9, 2, QStringLiteral("-5"));
    g.setCells(10, 2, QStringLiteral("2"));
    t.double_clic_table(1, 2); // kaolinite leaves, with its name position
    EXPECT_EQ(g.Cells(1, 2), QString());
    EXPECT_EQ(g.Cells(9, 2), QString());
    EXPECT_EQ(g.Cells(10, 2), QString());
    t.double_clic_table(1, 2);
    EXPECT_EQ(g.Cells(1, 2), QStringLiteral("x"));
    t.double_clic_table(1, 1); // a blank cell counts as empty
    EXPECT_EQ(g.Cells(1, 1), QStringLiteral("x"));
    t.double_clic_table(0, 3); // other columns and the header: nothing
    t.double_clic_table(1, 0);
    EXPECT_EQ(g.Cells(1, 3), QStringLiteral(" "));
    EXPECT_EQ(g.Cells(1, 0), QStringLiteral("(x)"));

    EXPECT_EQ(t.fond_cellule(4, 0), clYellow);
    EXPECT_EQ(t.fond_cellule(0, 5), rgb(0, 255, 255));
    EXPECT_EQ(t.fond_cellule(1, 2), rgb(150, 255, 217));
    EXPECT_FALSE(t.fond_cellule(2, 2).has_value());
}

class FichierKorjinski : public TestDansDossierProgramme {
protected:
    QString chemin(const char* nom) const { return programme.chemin(QLatin1String(nom)); }
};

TEST_F(FichierKorjinski, AllerRetourDeLaTableLivree)
{
    TableKorjinski t;
    // A comma in a cell comes back as a point; an empty first cell stays in
    // its column.
    t.grille.setCells(9, 5, QStringLiteral("-2,5"));
    t.grille.setCells(0, 12, QString());
    t.couleurs_mineraux[12] = rgb(1, 2, 3);
    // A letter outside the ANSI code page: the file is written in UTF-8.
    t.grille.setCells(0, 9, u8("quartz β"));
    const QString nom = chemin("kor_essai.txt");
    ASSERT_EQ(t.ecrire_table_korjinski(nom), QString());

    TableKorjinski lu;
    selectionner(lu, {});
    lu.trier(0);
    ASSERT_TRUE(lu.lire_table_korjinski(nom));
    EXPECT_TRUE(questions.vus.isEmpty()) << questions.vus.join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(photo(lu), photo(t, true));
    EXPECT_EQ(lu.grille.Cells(2, 4), u8("NaAlSi2O6.H2O"));
    EXPECT_EQ(lu.grille.Cells(1, 12), u8(" "));
    EXPECT_EQ(lu.grille.Cells(2, 12), u8("Al(OH)3"));
    EXPECT_TRUE(lu.mineral[2].flag);
    EXPECT_DOUBLE_EQ(lu.mineral[4].n_h4sio4, 2);
}

TEST_F(FichierKorjinski, LignesEcritesEnAnsiAvecLaCouleur)
{
    TableKorjinski t;
    const QString nom = chemin("kor_lignes.txt");
    ASSERT_EQ(t.ecrire_table_korjinski(nom), QString());
    QFile f(nom);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lignes = f.readAll().split('\n');
    ASSERT_EQ(lignes.size(), 44); // 43 lines, each ended by CR LF
    EXPECT_EQ(lignes[0], QByteArray("min\xe9ral\t(x)\tformule\tlgK(25)\tlgK(50)\tlgK(100)\tlgK(150)\tlgK(200)"
                                    "\tlgK(250)\tX\tY\tn\t#255#255#255#\r"));
    EXPECT_EQ(
        lignes[2],
        QByteArray("kaolinite\tx\tAl2Si2O5(OH)4\t-39.16\t-36.44\t-32.43\t-29.75\t-27.94\t-26.74\t \t \t2"
                   "\t#150#255#217#\r"));
    EXPECT_TRUE(lignes[8].endsWith("\t8\t# 10#217#255#\r")) << lignes[8].toStdString();
    EXPECT_TRUE(lignes[43].isEmpty());
}

TEST_F(FichierKorjinski, FichierAncienEnAnsiAvecUneColonneDePlus)
{
    TableKorjinski t;
    ASSERT_TRUE(t.lire_table_korjinski(donnees("kor_ancien.txt")));
    const Grille& g = t.grille;
    ASSERT_EQ(g.RowCount(), 4); // "~" ends the table before quartz
    EXPECT_EQ(colonne(t, 0), (QStringList{u8("albite"), u8("analcime"), u8("zoïsite")}));
    EXPECT_EQ(colonne(t, 3), (QStringList{u8("-19.98"), u8("-15.98"), u8("-25.48")}));
    EXPECT_EQ(colonne(t, 11), (QStringList{u8("5"), u8("4"), u8("21")}));
    EXPECT_EQ(g.Cells(2, 2), u8("NaAlSi2O6.H2O"));
    EXPECT_EQ(g.Cells(9, 2), u8("-2"));
    EXPECT_EQ(t.couleurs_mineraux[1], rgb(255, 217, 250));
    EXPECT_EQ(t.couleurs_mineraux[2], rgb(300 % 256, 10, 7));
    EXPECT_EQ(t.couleurs_mineraux[3], couleur_defaut_mineral(3)); // no colour on its line

    // The records follow the new table; those of the former rows are gone.
    EXPECT_DOUBLE_EQ(t.mineral[1].log_KT[0], -19.98);
    EXPECT_FALSE(t.mineral[3].flag);
    for (int i = 4; i <= n_max_min; ++i)
        EXPECT_FALSE(t.mineral[i].flag) << i;
    // Albite against analcime at Si = -3, Na = 5: 15.98 and 14.98.
    EXPECT_EQ(t.mineral_stable(-3, 5, 0, OptionsKorjinski{}), 1);
    // Far down, where the former table's kaolinite would have been stable.
    EXPECT_EQ(t.mineral_stable(-4, -10, -4, OptionsKorjinski{}), -1);
}

struct CasFichierRefuse {
    const char* nom;
    const char* fichier; // fixture, or empty for a file made by the test
    const char* contenu; // lines of a file made by the test
    const char* explication;
};

class FichierRefuse : public FichierKorjinski, public ::testing::WithParamInterface<CasFichierRefuse> {};

TEST_P(FichierRefuse, MessageClairEtTableIntacte)
{
    const CasFichierRefuse& c = GetParam();
    QString nom = c.fichier[0] ? donnees(c.fichier) : chemin("kor_fait.txt");
    if (!c.fichier[0] && c.contenu) {
        ASSERT_EQ(ecrire_fichier_texte(nom, u8(c.contenu)), QString());
    }
    TableKorjinski t;
    t.trier(0);
    const std::string avant = photo(t);
    const fiche_mineral ligne_24 = t.mineral[24];

    EXPECT_FALSE(t.lire_table_korjinski(nom));
    ASSERT_EQ(questions.vus.size(), 1);
    EXPECT_TRUE(questions.vus.first().contains(nom));
    EXPECT_TRUE(questions.vus.first().contains(u8(c.explication))) << questions.vus.first().toStdString();
    EXPECT_EQ(photo(t), avant);
    EXPECT_EQ(t.mineral[24].log_KT, ligne_24.log_KT);
}

const char* const entete = "minéral\t(x)\tformule\tlgK(25)\tlgK(50)\tlgK(100)\tlgK(150)\tlgK(200)\tlgK(250)"
                           "\tX\tY\tn\t#255#255#255#\n";
const std::string trop_de_mineraux = [] {
    std::string s = entete;
    for (int i = 1; i <= n_max_min + 1; ++i)
        s += "quartz\tx\tSiO2\t-4.00\t-3.66\t-3.12\t-2.72\t-2.41\t-2.16\t \t \t" + std::to_string(i) +
             "\t#1#2#3#\n";
    return s;
}();
const std::string seulement_entete = std::string(entete) + "\n~\n";
// A log K that is neither a number, "?" nor blank, on the second mineral.
const std::string log_k_en_lettres =
    std::string(entete) + "quartz\tx\tSiO2\t-4.00\t-3.66\t-3.12\t-2.72\t-2.41\t-2.16\t \t \t1\t#1#2#3#\n"
                          "albite\tx\tNaAlSi3O8\t-19,98\tabc\t?\t\t-13,90\t-13,23\t \t \t5\t#1#2#3#\n";

// clang-format off
const CasFichierRefuse fichiers_refuses[] = {
    {"etranger", "kor_etranger.txt", nullptr, "Nom\tCa\tMg\tNa"},
    {"ligne_tronquee", "kor_abime.txt", nullptr, "Ligne 3 : le nom, (x), la formule et les six log K sont attendus, 4 champs lus."},
    {"trop_de_mineraux", "", trop_de_mineraux.c_str(), "plus de 100 minéraux"},
    {"aucun_mineral", "", seulement_entete.c_str(), "aucun minéral"},
    {"log_k_en_lettres", "", log_k_en_lettres.c_str(), "ligne 3, champ 5 (lgK(50)) : « abc » n'est pas un nombre"},
    {"vide", "", "", "\n\r"},
    {"absent", "", nullptr, "Lecture impossible"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Fichiers, FichierRefuse, ::testing::ValuesIn(fichiers_refuses),
                         [](const auto& i) { return std::string(i.param.nom); });

TEST_F(FichierKorjinski, CentMinerauxSontAcceptes)
{
    std::string s = entete;
    for (int i = 1; i <= n_max_min; ++i)
        s += "quartz\tx\tSiO2\t-4.00\t-3.66\t-3.12\t-2.72\t-2.41\t-2.16\t \t \t" + std::to_string(i) +
             "\t#1#2#3#\n";
    const QString nom = chemin("kor_cent.txt");
    ASSERT_EQ(ecrire_fichier_texte(nom, QString::fromStdString(s)), QString());
    TableKorjinski t;
    ASSERT_TRUE(t.lire_table_korjinski(nom));
    EXPECT_EQ(t.grille.RowCount(), n_max_min + 1);
    EXPECT_EQ(t.couleurs_mineraux[n_max_min], rgb(1, 2, 3));
    EXPECT_TRUE(t.mineral[n_max_min].flag);
}

TEST_F(FichierKorjinski, EnregistrerDansUnDossierPointeAjouteTxt)
{
    etat_programme().fichier_parametre = chemin("~vellarin.~prm");
    const QString dossier = chemin("tables.kor");
    ASSERT_TRUE(QDir().mkpath(dossier));
    TableKorjinski t;
    questions.reponses_fichiers.push_back(dossier + QStringLiteral("/korjinski_1"));
    EXPECT_EQ(t.enregistrer_table(), dossier + QStringLiteral("/korjinski_1.txt"));
    EXPECT_TRUE(QFile::exists(dossier + QStringLiteral("/korjinski_1.txt")));
    EXPECT_EQ(lire_variable_existante(etat_programme().fichier_parametre, QStringLiteral("rep_vrn")),
              dossier);

    // Read back through "Charger", the name given as typed.
    TableKorjinski lu;
    questions.reponses_fichiers.push_back(dossier + QStringLiteral("/korjinski_1"));
    EXPECT_EQ(lu.charger_table(), dossier + QStringLiteral("/korjinski_1.txt"));
    EXPECT_EQ(photo(lu), photo(t, true));
    // Cancelled: nothing.
    EXPECT_EQ(lu.charger_table(), QString());
    EXPECT_EQ(t.enregistrer_table(), QString());
    etat_programme().fichier_parametre.clear();
}

TEST_F(FichierKorjinski, EchecDEcritureSignale)
{
    TableKorjinski t;
    questions.reponses_fichiers.push_back(chemin("absent/korjinski.txt"));
    EXPECT_EQ(t.enregistrer_table(), QString());
    ASSERT_FALSE(questions.vus.isEmpty());
    EXPECT_TRUE(questions.vus.last().contains(u8("n'a pas été enregistré")))
        << questions.vus.last().toStdString();
}

} // namespace
