#include "fixture_piper.h"

#include "core/colonnes_grille.h"
#include "core/etat_programme.h"

#include "platform/canvas_enregistreur.h"
#include "render/axes_xy_calcul.h"
#include "render/korjinski_dessin.h"
#include "render/riverside_dessin.h"
#include "render/schoeller_dessin.h"
#include "render/stat_calcul.h"
#include "render/xy_dessin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

// A drawing reads the project it is handed, whatever the program shows: the
// same waters in a table whose columns stand in another order draw the same
// picture, and the shown project's columns and values never leak into it.

namespace {

using namespace grille_axes_xy;

struct Eau {
    const char *groupe, *ph, *c25, *Ca, *Mg, *Na, *K, *Cl, *NO3, *SO4, *HCO3, *SiO2;
};

// meq/L (the fixture's ions weigh their charge), six waters of three groups.
const Eau eaux[] = {
    {"1", "7.4", "510", "4.6", "0.4", "0.2", "0.05", "0.2", "0.1", "0.2", "4.7", "0.09"},
    {"1", "7.2", "460", "3.9", "0.5", "0.3", "0.04", "0.3", "0.07", "0.25", "4.1", "0.1"},
    {"2", "7.1", "3400", "28", "5.3", "1", "0.1", "0.9", "0.05", "29.5", "4.1", "0.23"},
    {"2", "7.3", "2500", "20", "4", "1.1", "0.1", "0.8", "0.2", "20", "4.6", "0.21"},
    {"3", "6.5", "90", "0.34", "0.16", "0.36", "0.04", "0.25", "0.06", "0.1", "0.48", "0.29"},
    {"3", "8.1", "51500", "20.6", "106", "469", "10.2", "553", "0.1", "56", "2.5", "0.02"},
};

// The columns the drawings read, in the order the fixture's table has them.
const char16_t* const colonnes_lues[] = {
    u"Groupe", u"Piper", u"Schoeller", u"XY",  u"Korjinski", u"Stat", u"pH",   u"c25°C", u"Ca",     u"Mg",
    u"Na",     u"K",     u"Cl",        u"NO3", u"SO4",       u"HCO3", u"SiO2", u"Nom",   u"Libellé"};

class ProjetDessine : public TableauPiper {
protected:
    void SetUp() override
    {
        TableauPiper::SetUp();
        reglages_fenetres().reinitialiser();
        for (const Eau& e : eaux) {
            const int i = eau(e.groupe, {{u"pH", e.ph},
                                         {u"c25°C", e.c25},
                                         {u"Ca", e.Ca},
                                         {u"Mg", e.Mg},
                                         {u"Na", e.Na},
                                         {u"K", e.K},
                                         {u"Cl", e.Cl},
                                         {u"NO3", e.NO3},
                                         {u"SO4", e.SO4},
                                         {u"HCO3", e.HCO3},
                                         {u"SiO2", e.SiO2},
                                         {u"Piper", "CAL"},
                                         {u"XY", "oui"},
                                         {u"Korjinski", "oui"},
                                         {u"Stat", "oui"}});
            grille().setCells(indice(QStringLiteral("Nom")), i, QStringLiteral("eau %1").arg(i));
            grille().setCells(indice(QStringLiteral("Libellé")), i, QStringLiteral("libellé %1").arg(i));
            grille().setCells(indice(QStringLiteral("Schoeller")), i, QString::number(i));
        }
        // The handed project: the same waters, its columns in reverse order
        // (the "Groupe" column keeps its place, which the project records).
        donne = std::make_unique<Projet>();
        const Grille& a = grille();
        Grille& g = donne->tableau.analyses;
        g.setColCount(a.ColCount());
        g.setRowCount(a.RowCount());
        const int groupe = indice(QStringLiteral("Groupe"));
        QList<int> ordre;
        for (int c = a.ColCount() - 1; c >= 0; --c)
            if (c != groupe) ordre.append(c);
        ordre.insert(groupe, groupe);
        for (int c = 0; c < a.ColCount(); ++c)
            for (int r = 0; r < a.RowCount(); ++r)
                g.setCells(c, r, a.Cells(ordre[c], r));
        donne->nb_analyse = projet().nb_analyse;
        donne->col_groupe = groupe;
        ASSERT_EQ(g.colonneEntete(u"Groupe"), groupe);
        ASSERT_NE(g.colonneEntete(u"Ca"), indice(QStringLiteral("Ca")));
        regler(projet());
        regler(*donne);
    }

    // The settings a drawing reads from its project.
    static void regler(Projet& p)
    {
        ReglagesXY& xy = p.reglages.xy;
        init_grille_legende(xy.groupes);
        for (int l : {ligne_x, ligne_y}) {
            xy.axes.setCells(mini, l, QStringLiteral("0"));
            xy.axes.setCells(maxi, l, QStringLiteral("30"));
            xy.axes.setCells(pas, l, QStringLiteral("5"));
        }
        selection_schoeller(p);
    }

    // The shown project now holds other waters in other columns: every row
    // reversed, and the cations' columns swapped with the anions'.
    void brouiller_projet_montre()
    {
        Grille& g = grille();
        for (int r = 1, s = projet().nb_analyse; r < s; ++r, --s)
            g.echangerLignes(r, s);
        const std::pair<const char*, const char*> echanges[] = {
            {"Ca", "Cl"}, {"Mg", "SO4"}, {"Na", "HCO3"}, {"pH", "c25°C"}, {"SiO2", "K"}};
        for (auto [x, y] : echanges) {
            const int cx = indice(QString::fromUtf8(x)), cy = indice(QString::fromUtf8(y));
            g.setCells(cx, 0, QString::fromUtf8(y));
            g.setCells(cy, 0, QString::fromUtf8(x));
        }
    }

    // Every call, as text: name, points, text and alignment.
    static QStringList appels(const CanvasEnregistreur& c)
    {
        QStringList l;
        for (const AppelCanvas& a : c.appels()) {
            QString t = a.nom + QLatin1Char(' ') + a.texte;
            for (const QPoint& p : a.points)
                t += QStringLiteral(" (%1,%2)").arg(p.x()).arg(p.y());
            l.append(t);
        }
        return l;
    }

    std::unique_ptr<Projet> donne;
};

// The Piper of p at its defaults on a 1000 x 1000 canvas, with fresh label tables.
void dessiner_piper_de(const Projet& p, Canvas& c, ProblemesDessin& pb)
{
    OptionsPiper o;
    std::array<TablePoints, 3> t;
    for (TablePoints& tp : t)
        tp.assign(nb_points_max + 1, point_dessin{});
    PointsPiper points{t[0], t[1], t[2]};
    dessiner_piper(p, o, groupes_piper(), QLatin1Char('E'), c, 1000, 1000, points, pb);
}

struct CasDessin {
    const char* nom;
    std::function<void(const Projet&, Canvas&)> dessiner;
};

void PrintTo(const CasDessin& c, std::ostream* os)
{
    *os << c.nom;
}

class ChaqueDessin : public ProjetDessine, public ::testing::WithParamInterface<CasDessin> {};

TEST_P(ChaqueDessin, LitLeProjetQuOnLuiDonne)
{
    // The handed project drawn while the shown one holds the same waters.
    const Projet& p = *donne;
    CanvasEnregistreur attendu;
    GetParam().dessiner(p, attendu);
    ASSERT_GT(attendu.appels().size(), 20);

    brouiller_projet_montre();
    CanvasEnregistreur obtenu;
    GetParam().dessiner(p, obtenu);
    EXPECT_EQ(appels(obtenu), appels(attendu));
    // Nothing was asked of the user about the shown project's columns.
    EXPECT_TRUE(script.vus.isEmpty()) << script.vus.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    ProjetDessine, ChaqueDessin,
    ::testing::Values(CasDessin{"Piper",
                                [](const Projet& p, Canvas& c) {
                                    ProblemesDessin pb;
                                    dessiner_piper_de(p, c, pb);
                                }},
                      CasDessin{"Schoeller",
                                [](const Projet& p, Canvas& c) {
                                    OptionsSchoeller o;
                                    CouleursSchoeller couleurs = couleurs_schoeller_initiales();
                                    PositionsSchoeller positions;
                                    ProblemesDessin pb;
                                    dessiner_schoeller(p, o, couleurs, QLatin1Char('E'), c, 1000, 1000,
                                                       positions, pb);
                                }},
                      CasDessin{"XY",
                                [](const Projet& p, Canvas& c) {
                                    OptionsDessinXY o;
                                    o.colonne_x = o.titre_axe_x = QStringLiteral("Na");
                                    o.colonne_y = o.titre_axe_y = QStringLiteral("Cl");
                                    ProblemesDessin pb;
                                    dessiner_xy(p, o, QLatin1Char('E'), c, 1000, 1000, nullptr, pb);
                                }},
                      CasDessin{"Riverside",
                                [](const Projet& p, Canvas& c) {
                                    OptionsRiverside o;
                                    o.type = type_riverside;
                                    o.grandeur = grandeur_sar;
                                    TablePoints points(nb_points_max + 1, point_dessin{});
                                    ProblemesDessin pb;
                                    dessiner_riverside(p, o, QLatin1Char('E'), c, 1000, 1000, groupes_piper(),
                                                       points, pb);
                                }},
                      CasDessin{"Korjinski",
                                [](const Projet& p, Canvas& c) {
                                    OptionsDessinKorjinski o;
                                    o.temperature = 0;
                                    TableKorjinski table;
                                    TablePoints points(nb_points_max + 1, point_dessin{});
                                    ProblemesDessin pb;
                                    dessiner_korjinski(p, o, QLatin1Char('E'), c, 1000, 1000, table,
                                                       groupes_piper(), points, pb);
                                }}),
    [](const ::testing::TestParamInfo<CasDessin>& i) { return std::string(i.param.nom); });

// The correlation matrix of the handed table names and fills its columns by
// their headers, wherever they stand.
TEST_F(ProjetDessine, LaCorrelationLitLaTableQuOnLuiDonne)
{
    const auto matrice_par_nom = [](const Grille& table, int nb) {
        Grille m;
        EtatStat etat;
        OptionsStat o;
        calcul_stat(table, nb, m, o, etat);
        QMap<QString, QString> valeurs;
        for (int c = 1; c < m.ColCount(); ++c)
            for (int r = 1; r < m.RowCount(); ++r)
                valeurs.insert(m.Cells(c, 0) + QLatin1Char('/') + m.Cells(0, r), m.Cells(c, r));
        return valeurs;
    };
    const auto attendu = matrice_par_nom(donne->tableau.analyses, donne->nb_analyse);
    brouiller_projet_montre();
    EXPECT_EQ(matrice_par_nom(donne->tableau.analyses, donne->nb_analyse), attendu);
}

// While the program adds missing columns (a file was opened), a drawing only
// notes the columns it looked for in vain; its window adds them to the table
// it drew afterwards, as a lookup in the shown table would have.
TEST_F(ProjetDessine, UneColonneAbsenteEstNoteePuisAjouteeParSaFenetre)
{
    Grille& g = donne->tableau.analyses;
    const int co3 = g.colonneEntete(u"CO3");
    ASSERT_GE(co3, 0);
    g.setCells(co3, 0, QString());
    const int colonnes = g.ColCount();
    const int colonnes_montrees = grille().ColCount();
    const auto dessiner = [&] {
        ProblemesDessin pb;
        CanvasEnregistreur c;
        dessiner_piper_de(*donne, c, pb);
        return pb.liste().join(QLatin1Char('\n'));
    };
    oublier_colonnes_signalees();
    etat_programme().ajout_colonne_auto = true;
    EXPECT_FALSE(dessiner().contains(QStringLiteral("CO3")));
    EXPECT_LT(g.colonneEntete(u"CO3"), 0);
    EXPECT_EQ(g.ColCount(), colonnes);
    ajouter_colonnes_notees(grille()); // another table's notes are not its own
    EXPECT_EQ(grille().ColCount(), colonnes_montrees);
    ajouter_colonnes_notees(g);
    EXPECT_EQ(g.colonneEntete(u"CO3"), co3); // the first column without a name

    // Otherwise nothing is added, and the missing column is reported.
    etat_programme().ajout_colonne_auto = false;
    g.setCells(co3, 0, QString());
    EXPECT_TRUE(dessiner().contains(QStringLiteral("CO3")));
    ajouter_colonnes_notees(g);
    EXPECT_LT(g.colonneEntete(u"CO3"), 0);
}

} // namespace
