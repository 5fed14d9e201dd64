/*
 * Checks how the waters numbered in the Stiff column are drawn as pairs of percentage bars,
 * cations above and anions below. The rounding of shares is tested alone on parts_stabler. The
 * drawing tests add analyses, rebuild the project's Stiff list from the cells, draw on a recording
 * canvas and compare the recorded points, colours and text settings. Expected positions are exact
 * pixels, so a change in the layout or in the recorder's letter widths moves many of them at once.
 * Options and noted problems belong to the fixture object, which Google Test creates anew for each
 * test.
 */
#include "core/projet.h"
#include "core/selection.h"
#include "fixture_piper.h"

#include "core/langue.h"
#include "platform/canvas_enregistreur.h"
#include "render/stadler_dessin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// ---- Shares of one bar -----------------------------------------------------

struct CasParts {
    // Becomes the end of the test's name, so it must be unique within its list and contain only
    // letters, digits and underscores.
    const char* nom;
    std::array<double, 5> valeurs;
    // Whole per cents that add up to 100, or all zero when there is nothing to share out.
    std::array<int, 5> parts;
};

class PartsStabler : public ::testing::TestWithParam<CasParts> {};

TEST_P(PartsStabler, PourCentsEntiersQuiRemplissentLaBarre)
{
    EXPECT_EQ(parts_stabler(GetParam().valeurs), GetParam().parts);
}

// An infinite value is left out of the total as well as of the shares: with 1 and 3 beside it the
// total is 4, hence 25 and 75.
constexpr double infini = std::numeric_limits<double>::infinity();

// What rounding leaves over or short goes to the largest share, and to the first one among equals.
// That share hides the correction best: in "plus_grande_ailleurs" 17, 17, 17 and 50 make 101, so
// 50 becomes 49. A total as small as 0.000008 counts as nothing, and gives zeros instead of two
// halves.
INSTANTIATE_TEST_SUITE_P(Stabler, PartsStabler,
                         ::testing::Values(
                             // 33.3 each: 99 in all, the first of the largest makes it 100.
                             CasParts{"tiers", {1, 1, 1, 0, 0}, {34, 33, 33, 0, 0}},
                             CasParts{"un_seul", {2, 0, 0, 0, 0}, {100, 0, 0, 0, 0}},
                             CasParts{"cinquiemes", {1, 1, 1, 1, 1}, {20, 20, 20, 20, 20}},
                             // 40.6 + 40.6 + 18.8 round to 101: the first 41 gives one back.
                             CasParts{"trop", {40.6, 40.6, 18.8, 0, 0}, {40, 41, 19, 0, 0}},
                             // 16.7 x 3 + 50 round to 101: the largest is the fourth.
                             CasParts{"plus_grande_ailleurs", {1, 1, 1, 3, 0}, {17, 17, 17, 49, 0}},
                             // Halves go to the even number: 12.5 -> 12, 87.5 -> 88.
                             CasParts{"moities_paires", {12.5, 87.5, 0, 0, 0}, {12, 88, 0, 0, 0}},
                             CasParts{"rien", {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
                             CasParts{"somme_infime", {0.000004, 0.000004, 0, 0, 0}, {0, 0, 0, 0, 0}},
                             // A negative or endless value has no share; the others still fill the bar.
                             CasParts{"negatif", {-1, 1, 0, 0, 0}, {0, 100, 0, 0, 0}},
                             CasParts{"que_du_negatif", {-3, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
                             CasParts{"infini", {infini, 1, 3, 0, 0}, {0, 25, 75, 0, 0}},
                             CasParts{"pas_un_nombre", {std::nan(""), 1, 0, 0, 0}, {0, 100, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.nom); });

// ---- The drawing -----------------------------------------------------------

// Waters in meq/L (see TableauPiper), drawn 1000 x 1000 "carré": one column
// of 300 from x = 350; one water's bars start at (1000 - 100) div 2 = 450.
class DessinStabler : public TableauPiper {
protected:
    void SetUp() override
    {
        // The base set-up comes first, then titles and water names are switched off. Only bars and
        // ion names are then recorded, which lets tests compare the complete list of texts.
        TableauPiper::SetUp();
        options.format_a4 = 0;
        options.titre_montre = false;
        options.nom_diagramme = false;
        options.texte_points = 0;
    }
    // The number is passed as text because it goes directly into the Stiff cell; an empty one
    // leaves the water out of the drawing. Returns the grid row of the new analysis.
    int eau_stiff(const char* numero, std::initializer_list<std::pair<const char16_t*, const char*>> ions)
    {
        const int r = ajouter_analyse(ions);
        grille().setCells(indice(QStringLiteral("Stiff")), r, QString::fromUtf8(numero));
        return r;
    }
    void dessiner(CanvasEnregistreur& c, QChar mode = QLatin1Char('E'))
    {
        // The numbers were written straight into the grid, so the list has to be rebuilt before
        // each drawing or it would not contain the waters just added.
        reconstruire_eaux_stiff(projet());
        dessiner_stabler(projet(), options, mode, c, 1000, 1000, problemes);
    }
    // Two opposite corners and the brush colour. The defaulted comparison lets a test check a
    // whole list at once, including the order in which the segments are painted.
    struct Remplissage {
        QList<QPoint> coins;
        CouleurGdi couleur;
        bool operator==(const Remplissage&) const = default;
    };
    static QList<Remplissage> remplissages(const CanvasEnregistreur& c)
    {
        QList<Remplissage> l;
        // The colour comes from the state stored with each call, because the brush changes from
        // one segment to the next.
        for (const AppelCanvas& a : c.appels_nommes(QStringLiteral("remplir_rectangle")))
            l.append({a.points, a.etat.couleur_brosse});
        return l;
    }

    OptionsStabler options;
    // Notes stay here from one drawing to the next. A test that draws several times and checks the
    // notes has to empty it in between.
    ProblemesDessin problemes;
};

TEST_F(DessinStabler, SegmentsEtNomsDesIons)
{
    // Cations 2 + 1 + 1 = 4: Ca 50 %, Mg 25 %, Na 25 %; anions HCO3 3, Cl 1.
    eau_stiff("1", {{u"Ca", "2"}, {u"Mg", "1"}, {u"Na", "1"}, {u"HCO3", "3"}, {u"Cl", "1"}});
    CanvasEnregistreur c;
    dessiner(c);
    // The bar is 300 wide from x = 350. Ca takes 150 and ends at 500, Mg and Na take 75 each and
    // end at 575 and 650. Below, alkalinity takes 225 and ends at 575. Each bar is 20 high, and
    // the lower one starts where the upper one ends.
    const QList<Remplissage> attendu{
        {{{350, 450}, {500, 470}}, options.ion_ca.fond}, {{{500, 450}, {575, 470}}, options.ion_mg.fond},
        {{{575, 450}, {650, 470}}, options.ion_na.fond}, {{{350, 470}, {575, 490}}, options.ion_alk.fond},
        {{{575, 470}, {650, 490}}, options.ion_cl.fond},
    };
    EXPECT_EQ(remplissages(c), attendu);
    EXPECT_EQ(c.textes(), QStringList({QStringLiteral("Ca"), QStringLiteral("Mg"), QStringLiteral("Na"),
                                       QStringLiteral("Alcalinité"), QStringLiteral("Cl")}));

    // Outside: centred on their segment (recorder: 15 high, 7.5 wide per
    // letter), above the upper bar and below the lower one, in the names' colour.
    struct Nom {
        // The x is the middle of the segment less half the text width, both cut to whole pixels.
        // Ca: the middle of 350 and 500 is 425, two letters are 15 wide, so 7 is taken off.
        // Alcalinité: ten letters are 75 wide, so 37 is taken off 462.
        const char* texte;
        QPoint point;
        int alignement;
    } noms[] = {
        {"Ca", {425 - 7, 450}, alignement::gauche | alignement::bas},
        {"Na", {612 - 7, 450}, alignement::gauche | alignement::bas},
        {"Alcalinité", {462 - 37, 490}, alignement::gauche | alignement::haut},
        {"Cl", {612 - 7, 490}, alignement::gauche | alignement::haut},
    };
    for (const Nom& n : noms) {
        const AppelCanvas* a = c.appel_du_texte(QString::fromUtf8(n.texte));
        // The pointer is null when the text was not drawn, so the test has to stop before it is
        // used.
        ASSERT_TRUE(a) << n.texte;
        EXPECT_EQ(a->points.value(0), n.point) << n.texte;
        EXPECT_EQ(a->etat.alignement_texte, n.alignement) << n.texte;
        EXPECT_EQ(a->etat.police.hauteur, 15) << n.texte;
        EXPECT_EQ(a->etat.police.couleur, options.couleur_noms) << n.texte;
    }
    EXPECT_TRUE(problemes.vide()) << problemes.message().toStdString();
}

TEST_F(DessinStabler, EcritureInterieureDansLaCouleurDuPanneau)
{
    eau_stiff("1", {{u"Ca", "1"}, {u"HCO3", "1"}});
    // Inside the bars each ion has its own text colour; outside, the names share couleur_noms. Ca
    // gets a distinctive colour here to show which of the two is used.
    options.noms_exterieurs = false;
    options.ion_ca.texte = rgb(1, 2, 3);
    options.nom_alcalinite = QStringLiteral("TAC");
    CanvasEnregistreur c;
    dessiner(c);
    // Both full: the names 5 below each bar's top.
    const AppelCanvas* ca = c.appel_du_texte(QStringLiteral("Ca"));
    ASSERT_TRUE(ca);
    EXPECT_EQ(ca->points.value(0), QPoint(500 - 7, 455));
    EXPECT_EQ(ca->etat.alignement_texte, alignement::gauche | alignement::haut);
    EXPECT_EQ(ca->etat.police.couleur, rgb(1, 2, 3));
    const AppelCanvas* alc = c.appel_du_texte(QStringLiteral("TAC"));
    ASSERT_TRUE(alc);
    // Three letters are 22.5 wide, and half of that is cut to 11. The lower bar starts at 470, so
    // its name starts at 475.
    EXPECT_EQ(alc->points.value(0), QPoint(500 - 11, 475));
    EXPECT_EQ(alc->etat.police.couleur, options.ion_alk.texte);
}

TEST_F(DessinStabler, SegmentsDeUnPourCentSansChevauchement)
{
    eau_stiff("1", {{u"Ca", "97"}, {u"Mg", "1"}, {u"K", "1"}, {u"Na", "1"}});
    CanvasEnregistreur c;
    dessiner(c);
    // Ends at 641, 644, 647, 650: each name starts a blank after the previous
    // one at the earliest (no "MgKNa"), never left of its own segment.
    const std::pair<const char*, int> debuts[] = {{"Ca", 488}, {"Mg", 641}, {"K", 663}, {"Na", 677}};
    for (auto [nom, x] : debuts) {
        const AppelCanvas* a = c.appel_du_texte(QString::fromUtf8(nom));
        ASSERT_TRUE(a) << nom;
        EXPECT_EQ(a->points.value(0).x(), x) << nom;
    }
}

TEST_F(DessinStabler, DeuxBarresDeMemeLongueurEnDeuxColonnes)
{
    // A pitch of 400 leaves room for two per column: the third water starts
    // the second column (x0 670, width 240); the top is (1000 - 800) div 2.
    options.pas_vertical = QStringLiteral("400");
    eau_stiff("1", {{u"Na", "1"}});
    eau_stiff("2", {{u"Na", "1"}});
    eau_stiff("3", {{u"Ca", "1"}, {u"Mg", "1"}, {u"Na", "1"}, {u"HCO3", "1"}});
    CanvasEnregistreur c;
    dessiner(c);
    const QList<Remplissage> r = remplissages(c);
    // A share of zero paints nothing, so the first two waters give one rectangle each. The third
    // gives three cations and one anion. The indices below rely on this count.
    ASSERT_EQ(r.size(), 1 + 1 + 4);
    EXPECT_EQ(r[0].coins.value(0), QPoint(170, 100));
    EXPECT_EQ(r[1].coins.value(0), QPoint(170, 500));
    // 34, 33, 33 % of 240: 81.6, 79.2, 79.2 would lose a thousandth to each
    // truncation; the ends are taken from the running total and reach 910.
    const QList<Remplissage> troisieme = r.mid(2);
    // The ends are 670 + 81.6 and 670 + 160.8, cut to 751 and 830. Cutting each width by itself
    // would give 81, 79 and 79, and the bar would stop at 909.
    EXPECT_EQ(troisieme[0].coins, (QList<QPoint>{{670, 100}, {751, 120}}));
    EXPECT_EQ(troisieme[1].coins, (QList<QPoint>{{751, 100}, {830, 120}}));
    EXPECT_EQ(troisieme[2].coins, (QList<QPoint>{{830, 100}, {910, 120}}));
    EXPECT_EQ(troisieme[3].coins, (QList<QPoint>{{670, 120}, {910, 140}}));
}

TEST_F(DessinStabler, SommesNullesBarresVides)
{
    struct Cas {
        const char* nom;
        // The elements live as long as the array cas, whose braces create them. Copying an
        // initializer_list does not copy its elements, so a Cas must not be kept beyond cas.
        std::initializer_list<std::pair<const char16_t*, const char*>> ions;
        QStringList textes;
        int remplissages;
    } cas[] = {
        // Only Ca and HCO3: one full segment each, no other names.
        {"calcium_bicarbonate",
         {{u"Ca", "2"}, {u"HCO3", "2"}},
         {QStringLiteral("Ca"), QStringLiteral("Alcalinité")},
         2},
        {"sans_cations", {{u"Cl", "2"}}, {QStringLiteral("Cl")}, 1},
        {"sans_anions", {{u"H3O+", "0.5"}}, {QStringLiteral("H3O+")}, 1},
        {"vide", {}, {}, 0},
        {"que_du_negatif", {{u"Ca", "-2"}, {u"Cl", "-1"}}, {}, 0},
    };
    for (const Cas& k : cas) {
        // Drops the water of the previous case and keeps the header row. Otherwise several rows
        // would carry the number 1.
        grille().setRowCount(1);
        projet().nb_analyse = 0;
        eau_stiff("1", k.ions);
        CanvasEnregistreur c;
        dessiner(c);
        EXPECT_EQ(c.textes(), k.textes) << k.nom;
        EXPECT_EQ(c.nombre(QStringLiteral("remplir_rectangle")), k.remplissages) << k.nom;
        // A single ion takes the whole bar, so each rectangle must run from 350 to 650. In the
        // cases without any rectangle this loop checks nothing, and the count above does the work.
        for (const Remplissage& r : remplissages(c)) {
            EXPECT_EQ(r.coins.value(0).x(), 350) << k.nom;
            EXPECT_EQ(r.coins.value(1).x(), 650) << k.nom;
        }
    }
}

TEST_F(DessinStabler, ColonneDAlcalinite)
{
    // There are no cations, so the first rectangle recorded belongs to the lower bar. With HCO3 or
    // CO3 as the alkalinity column, it shares the bar equally with Cl and ends at 500; the other
    // carbonate column is not added to the total.
    eau_stiff("1", {{u"HCO3", "1"}, {u"CO3", "1"}, {u"Cl", "1"}});
    struct Cas {
        const char* colonne;
        int fin_alcalinite; // of the lower bar's first segment; 0: none
        // A note is expected only for a column that does not exist. Ca exists but is empty in this
        // water, which simply gives no alkalinity segment.
        bool note;
    } cas[] = {{"HCO3", 500, false}, {"CO3", 500, false}, {"Ca", 0, false}, {"XYZ", 0, true}};
    for (const Cas& k : cas) {
        options.colonne_alcalinite = QString::fromUtf8(k.colonne);
        problemes.vider();
        CanvasEnregistreur c;
        dessiner(c);
        const QList<Remplissage> r = remplissages(c);
        // Recognised by colour, because Cl moves to first place when alkalinity has no share. The
        // empty check comes first since r[0] needs an element.
        const bool alcalinite = !r.isEmpty() && r[0].couleur == options.ion_alk.fond;
        EXPECT_EQ(alcalinite, k.fin_alcalinite != 0) << k.colonne;
        if (alcalinite) {
            EXPECT_EQ(r[0].coins.value(1).x(), k.fin_alcalinite) << k.colonne;
        }
        EXPECT_EQ(!problemes.vide(), k.note) << k.colonne;
    }
}

TEST_F(DessinStabler, OrdreDesNumerosEtNomsDesEaux)
{
    // The rows stand in the opposite order to the numbers, so the positions show that the waters
    // are drawn by number. The one without a number gets neither a place nor a name.
    eau_stiff("2", {{u"Nom", "B"}, {u"Ca", "1"}});
    eau_stiff("", {{u"Nom", "hors"}, {u"Ca", "1"}});
    eau_stiff("1", {{u"Nom", "A"}, {u"Ca", "1"}});
    options.texte_points = 2;
    CanvasEnregistreur c;
    dessiner(c);
    // Two places from (1000 - 200) div 2 = 400; each name ends at x0, its top at y.
    const std::pair<const char*, QPoint> noms[] = {{"A ", {350, 400}}, {"B ", {350, 500}}};
    for (auto [nom, p] : noms) {
        const AppelCanvas* a = c.appel_du_texte(QString::fromUtf8(nom));
        ASSERT_TRUE(a) << nom;
        EXPECT_EQ(a->points.value(0), p) << nom;
        EXPECT_EQ(a->etat.alignement_texte, alignement::droite | alignement::haut);
        EXPECT_EQ(a->etat.police.hauteur, 30);
        EXPECT_FALSE(a->etat.police.gras);
    }
    EXPECT_FALSE(c.appel_du_texte(QStringLiteral("hors ")));
}

TEST_F(DessinStabler, TitresEtCadre)
{
    eau_stiff("1", {{u"Ca", "1"}});
    options.titre_montre = true;
    options.nom_diagramme = true;
    options.titre = QStringLiteral("Causse");
    // Position 1 is the centred title, as the recorded alignment shows.
    options.position_titre = 1;
    CanvasEnregistreur c;
    dessiner(c);
    const AppelCanvas* titre = c.appel_du_texte(QStringLiteral("Causse"));
    ASSERT_TRUE(titre);
    EXPECT_EQ(titre->nom, QStringLiteral("texte_dans_rectangle"));
    EXPECT_EQ(titre->points, (QList<QPoint>{{10, 370}, {950, 402}}));
    EXPECT_EQ(titre->alignement_rectangle, AlignementRectangle::centre);
    EXPECT_EQ(titre->etat.police.couleur, options.couleur_noms);
    EXPECT_TRUE(titre->etat.police.gras);
    const AppelCanvas* mot = c.appel_du_texte(QStringLiteral("Stabler"));
    ASSERT_TRUE(mot);
    // The diagram's name starts level with the top of the single bar, 450.
    EXPECT_EQ(mot->points.value(0), QPoint(30, 450));
    EXPECT_EQ(mot->etat.police.couleur, CouleurGdi(0x808080));
    EXPECT_EQ(mot->etat.police.hauteur, 32);
    // The screen frame, not on paper; nothing paints the page white.
    EXPECT_EQ(c.appels_nommes(QStringLiteral("rectangle")).value(0).points,
              (QList<QPoint>{{0, 0}, {1000, 1000}}));
    // A second recorder, so the calls of the screen drawing are not counted again. The one filled
    // rectangle is the Ca segment; painting a page background with the same call would make it
    // two.
    CanvasEnregistreur papier;
    dessiner(papier, QLatin1Char('P'));
    EXPECT_EQ(papier.nombre(QStringLiteral("rectangle")), 0);
    EXPECT_EQ(papier.nombre(QStringLiteral("remplir_rectangle")), 1);
}

TEST_F(DessinStabler, FormatA4SurLaHauteur)
{
    eau_stiff("1", {{u"Ca", "1"}});
    options.format_a4 = 1;
    CanvasEnregistreur c;
    // dessiner() always uses a page of 1000 x 1000, so this test calls the drawing itself and has
    // to rebuild the list first.
    reconstruire_eaux_stiff(projet());
    dessiner_stabler(projet(), options, QLatin1Char('P'), c, 707, 1000, problemes);
    // 1000 pixels are 1414 thousandths of 707: the bar's top at (1414 - 100) div 2.
    EXPECT_EQ(remplissages(c).value(0).coins.value(0), QPoint(350 * 707 / 1000, 657 * 707 / 1000));
}

TEST_F(DessinStabler, SelectionVideAvecAnalyses)
{
    // The analysis has no Stiff number, so the grid is not empty but the selection is. The drawing
    // then notes a problem and paints no bar, yet the title still appears.
    ajouter_analyse({{u"Ca", "1"}});
    options.titre_montre = true;
    options.titre = QStringLiteral("Causse Méjean");
    CanvasEnregistreur c;
    dessiner(c);
    EXPECT_EQ(c.nombre(QStringLiteral("remplir_rectangle")), 0);
    EXPECT_TRUE(problemes.liste().contains(ww(816)));
    EXPECT_TRUE(c.appel_du_texte(QStringLiteral("Causse Méjean")));
}

struct CasReglage {
    const char* nom;
    // A pointer to member lets one test body put its text into whichever option the case names.
    QString OptionsStabler::*champ;
    const char* texte;
};

// DessinStabler already brings the Google Test base class, so only the parameter interface is
// added. TestWithParam would bring that base in a second time.
class ReglageStablerHorsLimites : public DessinStabler, public ::testing::WithParamInterface<CasReglage> {};

// Not a whole number, zero or negative: the default is taken, the user is
// told, and the bars stand where the default puts them.
TEST_P(ReglageStablerHorsLimites, DefautEtNote)
{
    eau_stiff("1", {{u"Ca", "1"}});
    options.*(GetParam().champ) = QString::fromUtf8(GetParam().texte);
    CanvasEnregistreur c;
    dessiner(c);
    // This is where a single bar stands with untouched options. A pitch used as given, such as 0
    // or -100, would move its top, which lies at half of 1000 less the pitch.
    EXPECT_EQ(remplissages(c).value(0).coins.value(0), QPoint(350, 450));
    EXPECT_FALSE(problemes.vide());
}

// The prefix is the same as for the shares above, but the suite is another one, so the full test
// names stay distinct.
INSTANTIATE_TEST_SUITE_P(Stabler, ReglageStablerHorsLimites,
                         ::testing::Values(CasReglage{"pas_nul", &OptionsStabler::pas_vertical, "0"},
                                           CasReglage{"pas_negatif", &OptionsStabler::pas_vertical, "-100"},
                                           CasReglage{"pas_texte", &OptionsStabler::pas_vertical, "haut"},
                                           CasReglage{"noms_decimal", &OptionsStabler::hauteur_noms, "2.5"},
                                           CasReglage{"titre_texte", &OptionsStabler::hauteur_titre,
                                                      "grand"}),
                         [](const auto& info) { return std::string(info.param.nom); });

} // namespace
