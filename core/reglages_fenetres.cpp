/*
 * Builds the default settings of the diagram windows and brings a project back to them. The
 * constructor and the full reset both end in reinitialiser_reglages, which copies its grids from
 * one static set, filled on first use by the forme_ functions and the legend and Wilcox
 * initialisers. The Wilcox names are rewritten after the copy because they depend on the language
 * loaded. Other functions work on a live project: one clears the moved marks of the XY labels,
 * another rebuilds the XY column choices from the analysis headers.
 */
#include "core/reglages_fenetres.h"
#include "core/projet.h"

#include "core/colonnes.h"
#include "core/langue.h"
#include "core/legende.h"
#include "core/tableau.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {

void entetes(Grille& g, std::initializer_list<const char16_t*> noms)
{
    int c = 0;
    for (const char16_t* n : noms)
        g.setCells(c++, 0, QString::fromUtf16(n));
}

void forme_axes_xy(Grille& g)
{
    Grille::Lot lot(g);
    g.setColCount(9);
    g.setRowCount(3);
    entetes(g, {u"", u"mini", u"maxi", u"pas", u"déb pas", u"minLU", u"maxLU", u"taille", u"modulo"});
    const char16_t* x[] = {u"X", u"1", u"1070", u"100", u"0", u"", u"", u"22", u"1"};
    const char16_t* y[] = {u"Y", u"-7", u"108", u"10", u"0", u"", u"", u"22", u"1"};
    for (int c = 0; c < 9; ++c) {
        g.setCells(c, 1, QString::fromUtf16(x[c]));
        g.setCells(c, 2, QString::fromUtf16(y[c]));
    }
}

void forme_droites_xy(Grille& g)
{
    Grille::Lot lot(g);
    g.setColCount(12);
    g.setRowCount(7);
    g.setFixedCols(2);
    entetes(g, {u"n°", u"", u"ep", u"?", u"texte", u"at", u"x1", u"y1", u"x2", u"y2", u"xt", u"yt"});
    // Colour, then x1, y1, x2, y2; row 5 takes the regression, row 6 the y = A.x + B line.
    struct Droite {
        Couleur couleur;
        const char16_t* bouts[4];
    };
    // The ends fit the default ranges set in forme_axes_xy (X 1 to 1070, Y -7 to 108), so changing
    // those ranges means revisiting these points.
    static const Droite droites[] = {
        {rgb(15, 100, 153), {u"2", u"-7", u"1070", u"108"}},
        {rgb(5, 88, 30), {u"1", u"-7", u"535.27", u"108"}},
        {rgb(120, 125, 13), {u"1", u"-7", u"1070", u"58"}},
        {rgb(5, 61, 190), {u"1", u"7.52", u"1070", u"68"}},
        {rgb(136, 6, 151), {u"1", u"57", u"1070", u"108"}},
        {rgb(39, 12, 194), {u"1", u"108", u"1070", u"98"}},
    };
    for (int r = 1; r < 7; ++r) {
        const Droite& d = droites[r - 1];
        g.setCells(0, r, QString::number(r));
        g.setCells(1, r, QString::number(d.couleur));
        g.setCells(2, r, QStringLiteral("2"));
        g.setCells(4, r, QStringLiteral("droite n° ") + QString::number(r));
        // k from 0 to 3 fills columns 6 to 9, that is x1, y1, x2, y2; columns 3, 5, 10 and 11 get
        // only their header here.
        for (int k = 0; k < 4; ++k)
            g.setCells(6 + k, r, QString::fromUtf16(d.bouts[k]));
    }
}

void forme_styles_schoeller(Grille& g)
{
    static constexpr Couleur couleurs[] = {
        rgb(152, 60, 3),   rgb(5, 88, 30),   rgb(120, 125, 13), rgb(5, 61, 190),  rgb(136, 6, 151),
        rgb(139, 12, 44),  rgb(0, 145, 137), rgb(252, 130, 53), rgb(105, 48, 30), rgb(180, 85, 43),
        rgb(105, 31, 190), rgb(236, 6, 151), rgb(239, 6, 44),   rgb(100, 75, 137)};
    Grille::Lot lot(g);
    g.setColCount(4);
    g.setRowCount(26);
    entetes(g, {u"", u"n", u"style tirets", u"épaisseur"});
    for (int i = 1; i <= 25; ++i) {
        // The palette holds 14 colours: slot 14 reads couleurs[13], the last one, and slots 15 to
        // 25 turn black instead of reading past the end.
        const Couleur c = i <= 14 ? couleurs[i - 1] : clBlack;
        g.setCells(0, i, QString::number(c));
        g.setCells(1, i, QString::number(i));
        g.setCells(2, i, QString::number(i));
        g.setCells(3, i, QStringLiteral("3"));
    }
}

// The diagram tables of a fresh start.
struct TablesInitiales {
    Grille groupes{10, 31};
    Grille styles_schoeller{4, 26};
    Grille axes_xy{9, 3};
    Grille droites_xy{12, 7};
    Grille wilcox{4, 6};
    TablesInitiales()
    {
        init_grille_legende(groupes);
        forme_styles_schoeller(styles_schoeller);
        forme_axes_xy(axes_xy);
        forme_droites_xy(droites_xy);
        init_StringGrid_wilcox(wilcox);
    }
};

const TablesInitiales& tables_initiales()
{
    static const TablesInitiales t;
    return t;
}

} // namespace

ReglagesFenetres::ReglagesFenetres()
    : points_anions(nb_points_max + 1), points_losange(nb_points_max + 1), points_cations(nb_points_max + 1),
      points_xy(nb_points_max + 1)
{
    reinitialiser_reglages();
}

// The swap also hands over the fresh table's written extent of 0, and the old storage goes with
// the temporary. A table grown past nb_points_max + 1 keeps its larger size.
void ReglagesFenetres::reinitialiser()
{
    // Four tables of 10,500 points: fresh zeroed memory, which costs nothing
    // until a point is written. A table shrunk since is given its full size
    // back: drawings index it up to the largest analysis number.
    for (TablePoints* p : {&points_anions, &points_losange, &points_cations, &points_xy})
        TablePoints(std::max(p->size(), static_cast<size_t>(nb_points_max) + 1)).swap(*p);
    reinitialiser_reglages();
}

void ReglagesFenetres::reinitialiser_reglages()
{
    piper.titre.clear();
    piper.titre2.clear();
    piper.titre_cations.clear();
    piper.titre_anions.clear();
    schoeller.lieu.clear();
    stiff = ReglagesStiff{};
    xy.titre_x.clear();
    xy.titre_y.clear();
    xy.colonnes.clear();
    xy.index_x = xy.index_y = -1;
    xy.choix_x = xy.choix_y = -1;
    xy.etiquettes_points = -1;
    // The tables are the same at every reset: built once, then copied.
    const TablesInitiales& t = tables_initiales();
    piper.groupes.copier(t.groupes);
    xy.groupes.copier(t.groupes);
    schoeller.styles.copier(t.styles_schoeller);
    xy.axes.copier(t.axes_xy);
    xy.droites.copier(t.droites_xy);
    riverside.qualificatifs.copier(t.wilcox);
    // The static tables keep the names of the language in use when they were first built; this
    // pass replaces them with those of the current one.
    noms_wilcox_par_defaut(riverside.qualificatifs);
    couleurs_groupes = couleurs_groupes_defaut();
}

void init_StringGrid_wilcox(Grille& g)
{
    Grille::Lot lot(g);
    g.setColCount(4);
    g.setRowCount(6);
    const int largeurs[] = {20, 75, 50, 50};
    for (int c = 0; c < 4; ++c)
        g.setColWidths(c, largeurs[c]);
    entetes(g, {u"n", u"qualificatif", u"X", u"Y"});
    struct Place {
        int x, y;
    };
    const Place places[] = {{209, 33}, {1200, 8}, {1035, 78}, {2050, 86}, {2620, 97}};
    for (int r = 1; r <= 5; ++r) {
        const Place& q = places[r - 1];
        g.setCells(0, r, QString::number(r));
        g.setCells(2, r, QString::number(q.x));
        g.setCells(3, r, QString::number(q.y));
    }
    noms_wilcox_par_defaut(g);
}

// rang is used unchecked as index rang - 1, so it must lie in 1..5.
QString nom_wilcox_francais(int rang)
{
    static const char16_t* const francais[] = {u"Excellente", u"Bonne", u"Admissible", u"Médiocre",
                                               u"Mauvaise"};
    return QString::fromUtf16(francais[rang - 1]);
}

// The messages are consecutive: rang 1 is number 2407 and rang 5 is 2411. A message list too short
// to hold the number gives the French name instead.
QString nom_wilcox_par_defaut(int rang)
{
    const int n = premier_message_wilcox + rang - 1;
    return n < etat_programme().liste_messages.size() ? ww(n) : nom_wilcox_francais(rang);
}

void noms_wilcox_par_defaut(Grille& g)
{
    // The RowCount test lets a table with fewer rows be filled as far as it goes. Only column 1 is
    // written, so the places in X and Y stay.
    for (int r = 1; r <= 5 && r < g.RowCount(); ++r)
        g.setCells(1, r, nom_wilcox_par_defaut(r));
}

void raz_marques_xy(Projet& projet)
{
    if (projet.reglages.garder_marques_xy) return;
    TablePoints& p = projet.reglages.points_xy;
    // Analysis numbers index the points from 1. Only the mark is cleared and the label coordinates
    // stay; reaching an entry through the non-const operator[] also extends what etendue() counts
    // as written.
    for (int i = 1; i <= std::min(projet.nb_analyse, nb_points_max); ++i)
        p[static_cast<size_t>(i)].deplacee = 0;
    projet.donnees_modifiees = true;
}

void raz_marques_xy()
{
    raz_marques_xy(projet());
}

void init_comboBox12_liste1(Projet& p)
{
    const Grille& g = p.tableau.analyses;
    QStringList items;
    for (const char16_t* nom : {u"n", u"TDS", u"Libellé", u"Groupe"}) {
        const QString n = QString::fromUtf16(nom);
        if (colonne_existe(g, n)) items.append(n);
    }
    const QString premiere = QStringLiteral("T°C");
    if (colonne_existe(g, premiere)) {
        const int debut = g.colonneEntete(premiere);
        for (int c = debut; c < g.ColCount(); ++c)
            items.append(g.Cells(c, 0));
    }
    ReglagesXY& xy = p.reglages.xy;
    // The choices keep their texts when the columns moved.
    const QString x = xy.texte_x();
    const QString y = xy.texte_y();
    // Both texts must be read before this line, since texte_x() and texte_y() look their index up
    // in colonnes.
    xy.colonnes = items;
    // If "TDS" disappears from a list n, TDS, Libellé, a choice of Libellé moves from index 2 to
    // 1. A choice whose column is gone becomes -1.
    xy.index_x = x.isEmpty() ? -1 : static_cast<int>(items.indexOf(x));
    xy.index_y = y.isEmpty() ? -1 : static_cast<int>(items.indexOf(y));
}
