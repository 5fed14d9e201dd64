/*
 * Checks what a grid cell should look like and which help text explains it, without painting
 * anything. The drawing functions return an optional description with background, text colour and
 * sometimes replacement text; an empty one means the standard drawing applies. Explanations are
 * lists of lines built from numbered messages, equilibrium constants and a context. Fixtures based
 * on TableauNeuf fill the shared grids first, and tests then look columns up by header. The base
 * SetUp has to run before rows are added or settings changed.
 */
#include "core/constantes.h"
#include "core/langue.h"
#include "core/legende.h"
#include "fixture_tableau.h"
#include "ui/commun/dessin_grille.h"

namespace {

TEST(TexteLisible, BlancSurLesFondsSombres)
{
    // Brightness sqrt(0.241 R² + 0.691 G² + 0.068 B²), worked by hand.
    const struct {
        // The two closest cases enclose the switch: 124.7 still takes white text and 133.1 already
        // takes black.
        Couleur fond;
        Couleur texte;
    } cas[] = {
        {rgb(255, 255, 255), clBlack}, // 255
        {rgb(0, 0, 128), clWhite},     // 33
        {rgb(101, 51, 231), clWhite},  // 88.8, group 9
        {rgb(254, 0, 6), clWhite},     // 124.7, group 6
        {rgb(98, 127, 250), clBlack},  // 133.1, group 4
        {rgb(255, 229, 61), clBlack},  // group 3
    };
    for (const auto& c : cas)
        EXPECT_EQ(texte_lisible(c.fond), c.texte) << std::hex << c.fond;
}

// Four analyses, one for each way a group can be read: 9 is a dark group, 31 lies past the last
// group, "abc" is not a number and 3 is a light group.
class DessinTableau : public TableauNeuf {
protected:
    void SetUp() override
    {
        TableauNeuf::SetUp();
        init_couleurs_groupes();
        ajouter_analyse({{u"n", "1"}, {u"Groupe", "9"}});
        ajouter_analyse({{u"n", "2"}, {u"Groupe", "31"}});
        ajouter_analyse({{u"n", "x"}, {u"Groupe", "abc"}});
        ajouter_analyse({{u"n", "4"}, {u"Groupe", "3"}});
        // Row 4 is current, so rows 1 to 3 show the ordinary colours. Column 5 is the Piper
        // column, which the current cell check relies on.
        grille().Row = 4;
        grille().Col = 5;
    }
    // Takes a header rather than a column number, so the tests don't depend on the order of the
    // columns. Row 0 gives the header cell itself.
    std::optional<DessinCellule> dessin(const char16_t* nom, int r)
    {
        return dessin_cellule_tableau(grille(), reglages_fenetres(), indice(QString::fromUtf16(nom)), r);
    }
};

TEST_F(DessinTableau, EntetesParBloc)
{
    const Couleur boutons = couleur_boutons_defaut;
    // Colours go by block: Ca and K are red on the button colour, HCO3 and Br navy on white, the
    // diagram columns blue on white. Only the temperature and conductivity headers are bold.
    const struct {
        const char16_t* entete;
        Couleur fond, texte;
        bool gras;
    } cas[] = {
        {u"T°C", boutons, clMaroon, true}, {u"c25°C", boutons, clMaroon, true},
        {u"Ca", boutons, clRed, false},    {u"K", boutons, clRed, false},
        {u"Fer", boutons, clNavy, false},  {u"HCO3", clWhite, clNavy, false},
        {u"Br", clWhite, clNavy, false},   {u"IEB", clWhite, clNavy, false},
        {u"Na/K", clWhite, clNavy, false}, {u"Piper", clWhite, clBlue, false},
        {u"Stat", clWhite, clBlue, false}, {u"Groupe", boutons, clNavy, false},
        {u"TDS", boutons, clNavy, false},  {u"FI", boutons, clNavy, false},
        {u"n", boutons, clNavy, false},
    };
    for (const auto& c : cas) {
        const auto d = dessin(c.entete, 0);
        // Reading through an empty optional is undefined, so the test must stop here when no
        // drawing is returned.
        ASSERT_TRUE(d) << QString::fromUtf16(c.entete).toStdString();
        EXPECT_EQ(d->fond, c.fond) << QString::fromUtf16(c.entete).toStdString();
        EXPECT_EQ(d->texte, c.texte) << QString::fromUtf16(c.entete).toStdString();
        EXPECT_EQ(d->gras, c.gras) << QString::fromUtf16(c.entete).toStdString();
    }
}

TEST_F(DessinTableau, CouleursDesGroupesEtLigneCourante)
{
    const Couleur groupe9 = rgb(101, 51, 231);
    auto d = dessin(u"Groupe", 1);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->fond, groupe9);
    EXPECT_EQ(d->texte, clWhite); // dark group: white text
    // The "n" cell takes its colour from the group of its row, not from its own value.
    d = dessin(u"n", 1);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->fond, groupe9);
    EXPECT_EQ(d->texte, clWhite);
    d = dessin(u"Groupe", 2); // "31" is past the groups: group 0
    ASSERT_TRUE(d);
    EXPECT_EQ(d->fond, rgb(255, 255, 255));
    EXPECT_EQ(d->texte, clBlack);
    EXPECT_FALSE(dessin(u"Groupe", 3)); // "abc": standard drawing
    EXPECT_FALSE(dessin(u"n", 3));      // "n" not a number
    EXPECT_FALSE(dessin(u"Nom", 1));
    // Current row 4: the group cell keeps its colour, "n" turns lime.
    d = dessin(u"Groupe", 4);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->fond, rgb(255, 229, 61));
    // On the current row lime replaces the group colour in "n", so the text becomes maroon instead
    // of following the brightness rule.
    d = dessin(u"n", 4);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->fond, clLime);
    EXPECT_EQ(d->texte, clMaroon);
    // Yellow marks the current cell alone; it needs both Row and Col to match.
    d = dessin(u"Piper", 4); // the current cell
    ASSERT_TRUE(d);
    EXPECT_EQ(d->fond, clYellow);
    EXPECT_EQ(d->texte, clNavy);
}

// On a fresh table: a legend left shorter by an earlier test has no row 5.
class DessinLegende : public TableauNeuf {};

TEST_F(DessinLegende, FondsBordsEtCelluleCourante)
{
    init_couleurs_groupes();
    Grille& l = tableau().legende;
    l.setCells(1, 0, QStringLiteral("Légende"));
    l.setCells(0, 5, QStringLiteral("5"));
    // Makes (1, 5) the current cell. It is the one legend cell of column 1 expected in light blue,
    // while (1, 4) gets the standard drawing.
    l.Row = 5;
    l.Col = 1;
    const struct {
        int col, row;
        Couleur fond;
    } cas[] = {{2, 5, rgb(248, 121, 250)},     {3, 5, rgb(146, 0, 151)},   {0, 5, couleur_boutons_defaut},
               {0, 0, couleur_boutons_defaut}, {1, 5, bleu_clair_legende}, {3, 0, couleur_boutons_defaut}};
    for (const auto& c : cas) {
        const auto d = dessin_cellule_legende(l, reglages_fenetres(), c.col, c.row);
        ASSERT_TRUE(d) << c.col << ',' << c.row;
        EXPECT_EQ(d->fond, c.fond) << c.col << ',' << c.row;
        // Text stays black even on rgb(146, 0, 151), whose brightness is about 82: the legend does
        // not apply the light-on-dark rule of the main table.
        EXPECT_EQ(d->texte, clBlack);
    }
    EXPECT_FALSE(dessin_cellule_legende(l, reglages_fenetres(), 1, 4)); // not the current cell
    const auto entete = dessin_cellule_legende(l, reglages_fenetres(), 1, 0);
    ASSERT_TRUE(entete && entete->texte_affiche);
    // The header of column 1 is shown shifted by 14 spaces, through the replacement text.
    EXPECT_EQ(*entete->texte_affiche, QString(14, QLatin1Char(' ')) + QStringLiteral("Légende"));
}

// Messages "#n", so that every line shows which message it took.
class Explications : public TableauNeuf {
protected:
    void SetUp() override
    {
        TableauNeuf::SetUp();
        // The message list belongs to the whole program; it is kept here and put back in TearDown.
        sauvegarde_ = etat_programme().liste_messages;
        etat_programme().liste_messages.clear();
        // Fills every index up to 1200, so message n reads "#n" and the highest number expected
        // below, 1034, exists.
        for (int n = 0; n <= 1200; ++n)
            etat_programme().liste_messages << QStringLiteral("#%1").arg(n);
        etat_programme().liste_messages[209] = QStringLiteral("TDS: total");
        Grille& k = constantes().equilibres;
        k.vider();
        // A header and two constants, with the key in column 3 and the value at 25° in column 5.
        // K0, K2 and Kg are left out on purpose, so that the explanations naming them show the
        // "non trouvée" text.
        k.setRowCount(3);
        k.setCells(3, 0, QStringLiteral("cste"));
        k.setCells(5, 0, QStringLiteral("Log(K(25))"));
        k.setCells(3, 1, QStringLiteral("K1"));
        k.setCells(5, 1, QStringLiteral("-6.35"));
        k.setCells(3, 2, QStringLiteral("kc"));
        k.setCells(5, 2, QStringLiteral("-8.48"));
        ctx.temperature_reference = QStringLiteral("20");
    }
    // Undoes this fixture's changes before the base class undoes its own, the reverse of SetUp.
    void TearDown() override
    {
        etat_programme().liste_messages = sauvegarde_;
        constantes().equilibres.vider();
        TableauNeuf::TearDown();
    }
    // Explains row 1 of the named column. A missing explanation becomes "rien", which keeps it
    // distinct from a list of empty lines, as expected for BCa_ca.
    QStringList lignes(const QString& nom)
    {
        const auto l = explication_cellule(grille(), tableau().legende, indice(nom), 1, ctx);
        return l ? *l : QStringList{QStringLiteral("rien")};
    }

    ContexteExplication ctx;
    QStringList sauvegarde_;
};

TEST_F(Explications, TexteDesColonnes)
{
    // Messages are joined directly to values, so some expected texts run together: "#21920#220" is
    // message 219, the reference temperature 20, then message 220. Likewise "#235-8.48" is message
    // 235 followed by the value stored under kc.
    const struct {
        QString entete;
        QStringList attendu;
    } cas[] = {
        {QStringLiteral("Nom"), liste_utf8({"#185", "", "#186"})},
        {QStringLiteral("Ca"), liste_utf8({"#187", "#188", "#740"})},
        {QStringLiteral("H3SiO4"), liste_utf8({"#807", "#188", "#740"})},
        {QStringLiteral("Fer"), liste_utf8({"", "", "#877"})},
        {QStringLiteral("SiO2"), liste_utf8({"#809", "#810", "#806"})},
        {QStringLiteral("Stiff"), liste_utf8({"#205", "#206", "#184"})},
        {QStringLiteral("n"), liste_utf8({"#6", "", "#208"})},
        {QStringLiteral("Schoeller"), liste_utf8({"#203 25 #204", "#192", "#184"})},
        {QStringLiteral("T°C"), liste_utf8({"#21820)", "#21920#220", ""})},
        {QStringLiteral("TDS"), liste_utf8({"TDS: total", "#210", "         TDS"})},
        {QStringLiteral("_HCO3"), liste_utf8({"#766", "", "#7701"})},
        {entete_ryznar_langelier(), liste_utf8({"#874", "#875", "#876"})},
        {QStringLiteral("pHs calcite"),
         liste_utf8({"#234 Kc #237    pHs=pH-log(ISca)  #851", "#235-8.48", "#236"})},
        {QStringLiteral("IsGypse"), liste_utf8({"#234  Kg #237", "#238 log Kg(25)=non trouvée ", "#236"})},
        {QStringLiteral("H2CO3 éq.[mmol/L]"), liste_utf8({"#227  logK0(25)=non trouvée   logK1(25)=-6.35",
                                                          "  logK2(25)=non trouvée  #228", "#761"})},
        {QStringLiteral("BCa_ca"), liste_utf8({"", "", ""})},
    };
    for (const auto& c : cas)
        EXPECT_EQ(lignes(c.entete), c.attendu) << c.entete.toStdString();
}

TEST_F(Explications, GroupeTdsEtHorsDesCellules)
{
    // The group's line quotes both the key and the name of this legend row, so the row is made
    // current and both cells are filled.
    tableau().legende.Row = 3;
    tableau().legende.setCells(0, 3, QStringLiteral("3"));
    tableau().legende.setCells(1, 3, QStringLiteral("Forages"));
    EXPECT_EQ(lignes(QStringLiteral("Groupe")).front(), QStringLiteral("#189 = 3 (Forages)"));
    // The option changes the last TDS line, which is otherwise just the word TDS after spaces.
    ctx.tds_sans_sio2 = true;
    EXPECT_EQ(lignes(QStringLiteral("TDS")).back(), QStringLiteral("     Menu/Options =>     #1034"));
    // A negative column or row yields no explanation at all. The function is called directly
    // because the helper would look up a header and always use row 1.
    EXPECT_FALSE(explication_cellule(grille(), tableau().legende, -1, 1, ctx));
    EXPECT_FALSE(explication_cellule(grille(), tableau().legende, indice(QStringLiteral("pH")), -1, ctx));
}

TEST_F(Explications, ConstanteParSaCleSansLaCasse)
{
    // The key is stored as "kc" and asked for as "KC". A failed search returns a text that ends
    // with a space, which the comparison includes.
    EXPECT_EQ(cherche_logk(QStringLiteral("KC")), QStringLiteral("-8.48"));
    EXPECT_EQ(cherche_logk(QStringLiteral("Kx")), QStringLiteral("non trouvée "));
    // The header row is not a constant.
    EXPECT_EQ(cherche_logk(QStringLiteral("cste")), QStringLiteral("non trouvée "));
}

} // namespace
