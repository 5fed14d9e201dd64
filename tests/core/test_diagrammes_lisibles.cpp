#include "core/projet.h"
#include "core/selection.h"
#include "fixture_piper.h"

#include "core/langue.h"
#include "core/legende.h"
#include "platform/canvas_enregistreur.h"
#include "render/chd_dessin.h"
#include "render/korjinski_dessin.h"
#include "render/riverside_dessin.h"
#include "render/stiff_dessin.h"

#include <QLine>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// ---- Dendrogram ------------------------------------------------------------

// A finished run over a fixed tree: five samples, the fusions (0, 2), (1, 4),
// (3, 0+2), then the last two, so that in sample order 1 stands between 0 and
// 2 and the branches would cross.
EtatCHD arbre_fixe()
{
    EtatCHD e;
    e.N = 5;
    e.P = 1;
    e.Clusters.assign(9, ClusterCHD{});
    for (int x = 0; x < 5; ++x)
        e.Clusters[static_cast<size_t>(x)].premier = x;
    const struct {
        int i, j;
        double d;
    } f[] = {{0, 2, 1}, {1, 4, 2}, {3, 5, 3}, {6, 7, 4}};
    int nouveau = 5;
    for (const auto& k : f) {
        e.Fusions.push_back({k.i, k.j, k.d, nouveau});
        e.Clusters[static_cast<size_t>(nouveau)].premier = e.Clusters[static_cast<size_t>(k.i)].premier;
        ++nouveau;
    }
    e.GroupMap = {0, 1, 0, 0, 1};
    e.nb_groupes_chd = 2;
    e.effectifs_groupes_chd = {3, 2};
    e.minDist = 1;
    e.maxDist = 4;
    e.seuil_reel_chd = 2.5;
    e.noms_echantillons_chd = {QStringLiteral("e1"), QStringLiteral("e2"), QStringLiteral("e3"),
                               QStringLiteral("e4"), QStringLiteral("e5")};
    return e;
}

TEST(Dendrogramme, FeuillesDansLOrdreDeLArbre)
{
    const EtatCHD e = arbre_fixe();
    EXPECT_EQ(ordre_feuilles_chd(e), (std::vector<int>{1, 4, 3, 0, 2}));
    // Every node's samples stand side by side, left of the next node's.
    const std::vector<int> pos = positions_noeuds_chd(e, 545);
    for (const FusionCHD& f : e.Fusions) {
        std::vector<int> xs;
        for (int s : elements_cluster(e, f.nouveau))
            xs.push_back(pos[static_cast<size_t>(s)]);
        std::sort(xs.begin(), xs.end());
        for (int x = 0; x < e.N; ++x) {
            const int p = pos[static_cast<size_t>(x)];
            const bool dedans = std::find(xs.begin(), xs.end(), p) != xs.end();
            if (!dedans) {
                EXPECT_TRUE(p < xs.front() || p > xs.back()) << "noeud " << f.nouveau << " feuille " << x;
            }
        }
    }
    // The leaves stand right of the scale, in order, inside the picture.
    std::vector<int> feuilles(pos.begin(), pos.begin() + e.N);
    std::sort(feuilles.begin(), feuilles.end());
    EXPECT_GT(feuilles.front(), marge_echelle_chd);
    EXPECT_LT(feuilles.back(), 545);
    EXPECT_EQ(std::adjacent_find(feuilles.begin(), feuilles.end()), feuilles.end());
}

TEST(Dendrogramme, AucuneBrancheNeCroiseUneAutreEtUneEchelleDesDistances)
{
    const EtatCHD e = arbre_fixe();
    CanvasEnregistreur c;
    dessiner_dendrogramme_CHD(c, e, 545, 409);
    // The branches: plain lines right of the scale.
    QList<QLine> horizontales, verticales;
    for (const AppelCanvas& a : c.appels_nommes(QStringLiteral("tracer_vers"))) {
        const QLine l(a.points.value(0), a.points.value(1));
        if (a.etat.style_crayon != StyleCrayon::plein || std::min(l.x1(), l.x2()) < marge_echelle_chd)
            continue;
        (l.dy() == 0 ? horizontales : verticales).append(l);
    }
    ASSERT_EQ(verticales.size(), 8);
    // A vertical meets a horizontal only at one of its ends.
    for (const QLine& v : verticales)
        for (const QLine& h : horizontales) {
            const int x = v.x1(), y = h.y1();
            const int y1 = std::min(v.y1(), v.y2()), y2 = std::max(v.y1(), v.y2());
            const bool traverse =
                x > std::min(h.x1(), h.x2()) && x < std::max(h.x1(), h.x2()) && y > y1 && y < y2;
            EXPECT_FALSE(traverse) << "verticale x=" << x << " horizontale y=" << y;
        }
    // Each part hangs down to its own fusion, not to the bottom: the bottom
    // is reached by the five leaves only.
    EXPECT_EQ(std::count_if(verticales.begin(), verticales.end(),
                            [](const QLine& v) { return std::max(v.y1(), v.y2()) == 409; }),
              5);
    // The scale: 0 at the bottom, the largest distance at the top.
    const QStringList textes = c.textes();
    for (const char* t : {"0", "1", "2", "3", "4"})
        EXPECT_TRUE(textes.contains(QString::fromLatin1(t))) << t;
    const AppelCanvas* zero = c.appel_du_texte(QStringLiteral("0"));
    const AppelCanvas* quatre = c.appel_du_texte(QStringLiteral("4"));
    ASSERT_NE(zero, nullptr);
    ASSERT_NE(quatre, nullptr);
    EXPECT_LT(zero->points.value(0).x(), marge_echelle_chd);
    EXPECT_GT(zero->points.value(0).y(), quatre->points.value(0).y());
}

// ---- Stiff -----------------------------------------------------------------

class StiffLisible : public TableauPiper {
protected:
    void SetUp() override
    {
        TableauPiper::SetUp();
        options.format_a4 = 0;
        options.nom_diagramme = false;
        options.texte_points = 2;
    }
    int eau_stiff(const char* numero, const char* na, const char* cl, const char* nom)
    {
        const int r = ajouter_analyse({{u"Na", na}, {u"Cl", cl}, {u"Nom", nom}});
        grille().setCells(indice(QStringLiteral("Stiff")), r, QString::fromUtf8(numero));
        return r;
    }
    OptionsStiff options;
};

// A brine at the default 3 meq/L scale stays in its frame, off the names.
TEST_F(StiffLisible, UneSaumureResteDansSonCadre)
{
    eau_stiff("1", "600", "650", "Saumure");
    eau_stiff("2", "1", "1", "Source");
    CanvasEnregistreur c;
    reconstruire_eaux_stiff(projet());
    dessiner_stiff(projet(), options, QLatin1Char('E'), c, 1000, 1000, problemes);
    const QList<AppelCanvas> tous = c.appels_nommes(QStringLiteral("polygone"));
    QList<AppelCanvas> p;
    for (const AppelCanvas& a : tous)
        if (a.points.size() != 3) p.append(a);
    ASSERT_EQ(p.size(), 2);
    // Its two values beyond the scale (Na+K, Cl) are marked by an arrow each.
    EXPECT_EQ(tous.size(), 4);
    // One column 300 wide centred on 500, the arrows inside it.
    for (const AppelCanvas& a : tous)
        for (const QPoint& s : a.points) {
            EXPECT_GE(s.x(), 350);
            EXPECT_LE(s.x(), 650);
        }
    // The small water keeps its shape.
    EXPECT_EQ(p[1].points.size(), 6);
    EXPECT_EQ(p[1].points.value(0).x(), 450);
    // The brine's name ends left of the frame.
    const AppelCanvas* nom = c.appel_du_texte(QStringLiteral("Saumure"));
    ASSERT_NE(nom, nullptr);
    EXPECT_LE(nom->points.value(0).x(), 350);
}

TEST(StiffDecoupe, PolygoneEntreDeuxVerticales)
{
    const QList<QPoint> p{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    EXPECT_EQ(decouper_polygone_stiff(p, 20, 60), (QList<QPoint>{{20, 0}, {60, 0}, {60, 100}, {20, 100}}));
    EXPECT_EQ(decouper_polygone_stiff(p, -10, 200), p);
    EXPECT_TRUE(decouper_polygone_stiff(p, 150, 200).isEmpty());
}

// Every scale number drawn keeps clear of its neighbours and of the units.
TEST_F(StiffLisible, LesGraduationsNeSeChevauchentPas)
{
    eau_stiff("1", "400", "450", "Saumure");
    struct Cas {
        const char* max;
        const char* pas;
        QStringList montres; // the numbers written
    };
    const Cas cas[] = {
        {"500", "50", {u"0"_qs, u"250"_qs, u"500"_qs}}, // after "Zoom tout"
        // Six steps of 25 thousandths: every other number.
        {"3", "0.5", {u"0"_qs, u"1"_qs, u"2"_qs, u"3"_qs}},
        {"1000", "10", {u"0"_qs, u"500"_qs, u"1000"_qs}},
        // Room for every one.
        {"3", "1", {u"0"_qs, u"1"_qs, u"2"_qs, u"3"_qs}},
    };
    for (const Cas& k : cas) {
        options.meq_bord = QString::fromLatin1(k.max);
        options.pas_graduation = QString::fromLatin1(k.pas);
        CanvasEnregistreur c;
        reconstruire_eaux_stiff(projet());
        dessiner_stiff(projet(), options, QLatin1Char('E'), c, 1000, 1000, problemes);
        // Each number's box, as the recorder measures it, by row.
        std::map<int, QList<QRect>> lignes;
        QStringList montres;
        for (const AppelCanvas& a : c.appels_nommes(QStringLiteral("texte"))) {
            const bool nombre = !a.texte.isEmpty() && a.texte[0].isDigit();
            if (!nombre && a.texte != u"Meq/L") continue;
            if (nombre && !montres.contains(a.texte)) montres << a.texte;
            const QSize t = CanvasEnregistreur::taille_texte(a.etat.police, a.texte);
            const QPoint o = a.points.value(0);
            const int gauche = o.x() + decalage_horizontal(a.etat.alignement_texte, t.width());
            // "0" is written twice in the same place, once for each side.
            const QRect boite(gauche, o.y(), t.width(), t.height());
            if (!lignes[o.y()].contains(boite)) lignes[o.y()].append(boite);
        }
        EXPECT_EQ(montres, k.montres) << k.max;
        for (const auto& [y, boites] : lignes)
            for (qsizetype i = 0; i < boites.size(); ++i)
                for (qsizetype j = i + 1; j < boites.size(); ++j)
                    EXPECT_FALSE(boites[i].intersects(boites[j])) << k.max << " y=" << y;
    }
}

// ---- Korjinski ---------------------------------------------------------------

class KorjinskiVide : public TableauPiper {
protected:
    void SetUp() override
    {
        TableauPiper::SetUp();
        table.emplace();
    }
    void TearDown() override
    {
        table.reset();
        TableauPiper::TearDown();
    }
    ResultatKorjinski dessiner()
    {
        CanvasEnregistreur c;
        return dessiner_korjinski(projet(), opt, QLatin1Char('E'), c, 1000, 1000, *table, groupes_piper(),
                                  reglages_fenetres().points_anions, problemes);
    }
    OptionsDessinKorjinski opt;
    std::optional<TableKorjinski> table;
};

TEST_F(KorjinskiVide, DitQuAucuneAnalyseNEstMarquee)
{
    const int i = eau("1", {{u"SiO2", "20"}, {u"Na", "10"}, {u"pH", "7"}});
    dessiner();
    EXPECT_TRUE(problemes.liste().contains(ww(2000)));
    EXPECT_FALSE(ww(2000).contains(QStringLiteral("?")));
    grille().setCells(indice(QStringLiteral("Korjinski")), i, QStringLiteral("oui"));
    problemes.vider();
    dessiner();
    EXPECT_FALSE(problemes.liste().contains(ww(2000)));
}

// An empty table is no fault.
TEST_F(KorjinskiVide, TableVideSansMessage)
{
    dessiner();
    EXPECT_FALSE(problemes.liste().contains(ww(2000)));
}

// ---- Wilcox legend ------------------------------------------------------------

class LegendeWilcox : public TableauPiper {
protected:
    void SetUp() override
    {
        TableauPiper::SetUp();
        options.titre_affiche = false;
        options.nom_du_type_affiche = false;
        options.legende_affichee = true;
        options.type = type_wilcox;
        options.grandeur = grandeur_na_pourcent;
        for (int g = 1; g <= 30; ++g)
            groupes_piper().setCells(5, g, QStringLiteral("4"));
        const char* noms[] = {"Karst calcaire", "Sources thermales", "Eaux gypseuses", "Eau de mer",
                              "Nappe alluviale"};
        for (int g = 1; g <= 5; ++g)
            groupes_piper().setCells(2, g, QString::fromUtf8(noms[g - 1]));
    }
    OptionsRiverside options;
};

// Left at its default place, the legend covers no sample and no quality name.
TEST_F(LegendeWilcox, SaPlaceParDefautNeCacheRien)
{
    // Waters spread over the diagram, salty ones in the upper right.
    const struct {
        const char *c25, *ca, *mg, *na;
    } eaux[] = {{"450", "3", "1", "0.5"}, {"900", "4", "2", "3"},   {"1500", "3", "2", "9"},
                {"2500", "2", "1", "20"}, {"3000", "1", "1", "25"}, {"3300", "1", "0.5", "30"},
                {"2900", "6", "4", "2"},  {"1800", "5", "3", "4"}};
    int g = 0;
    for (const auto& e : eaux)
        eau(QByteArray::number(g++ % 5 + 1).constData(),
            {{u"c25°C", e.c25}, {u"Ca", e.ca}, {u"Mg", e.mg}, {u"Na", e.na}, {u"K", "0"}});
    CanvasEnregistreur c;
    const ResultatRiverside r =
        dessiner_riverside(projet(), options, QLatin1Char('E'), c, 1000, 1000, groupes_piper(),
                           reglages_fenetres().points_anions, problemes);
    ASSERT_EQ(r.nb_points, 8);
    // The legend's box: its texts and their symbols 20 to the left.
    QRect legende;
    for (int k = 1; k <= 5; ++k) {
        const AppelCanvas* a = c.appel_du_texte(groupes_piper().Cells(2, k));
        ASSERT_NE(a, nullptr) << k;
        const QSize t = CanvasEnregistreur::taille_texte(a->etat.police, a->texte);
        legende |= QRect(a->points.value(0) - QPoint(30, 0), t + QSize(30, 0));
    }
    for (const QRect& nom : zones_qualificatifs(projet(), options, Echelle(1000, 1000)))
        if (!nom.isEmpty()) {
            EXPECT_FALSE(legende.intersects(nom)) << nom.x() << "," << nom.y();
        }
    for (int i = 1; i <= r.nb_points; ++i) {
        const point_dessin& p = reglages_fenetres().points_anions[static_cast<size_t>(i)];
        EXPECT_FALSE(legende.adjusted(-5, -5, 5, 5).contains(p.x, p.y)) << i;
    }
    // Inside the drawing.
    EXPECT_TRUE(QRect(0, 0, 1000, 1000).contains(legende));

    // A place the user chose is kept.
    options.legende_x = QStringLiteral("600");
    options.legende_y = QStringLiteral("150");
    CanvasEnregistreur c2;
    dessiner_riverside(projet(), options, QLatin1Char('E'), c2, 1000, 1000, groupes_piper(),
                       reglages_fenetres().points_anions, problemes);
    EXPECT_EQ(c2.appel_du_texte(groupes_piper().Cells(2, 1))->points.value(0), QPoint(640, 150));
}

} // namespace
