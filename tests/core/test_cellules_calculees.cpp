// Computed cells: kept as numbers, read as the text the run always wrote.
#include "core/calcul_texte.h"
#include "core/cellule_calculee.h"
#include "core/grille.h"
#include "platform/separateur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <thread>

namespace {

class SeparateurPoint : public ::testing::Test {
protected:
    void SetUp() override { definir_separateur_decimal(QLatin1Char('.')); }
    void TearDown() override { separateur_decimal_du_systeme(); }
};

// A cell built from pieces, then put into row 1, column 2 of a grid.
struct CasCellule {
    const char* nom;
    std::function<void(QString&)> ecrire;
    const char* texte;
    bool calculee;
};

class CellulesCalculees : public SeparateurPoint, public ::testing::WithParamInterface<CasCellule> {};

LigneTexte ligne_avec(int c, const QString& brut, bool calculee)
{
    LigneTexte l;
    for (int k = 0; k <= c; ++k) {
        l.texte += k == c ? brut : QStringLiteral("t%1").arg(k);
        l.fins.push_back(static_cast<int>(l.texte.size()));
    }
    l.marquer(c, calculee);
    return l;
}

TEST_P(CellulesCalculees, LueEnTexteCommeLaCourseLEcrivait)
{
    const CasCellule& cas = GetParam();
    QString brut;
    cas.ecrire(brut);
    const QString attendu =
        *cas.texte ? QString::fromUtf8(cas.texte)
                   : QString(300, QLatin1Char(' ')) + QStringLiteral("| y") + QString(129, QLatin1Char(' '));
    EXPECT_EQ(calculee::texte(brut), attendu);
    Grille g(4, 3);
    LigneTexte l = ligne_avec(2, brut, cas.calculee);
    g.echangerLigne(1, l);
    EXPECT_EQ(g.estCalculee(2, 1), cas.calculee);
    EXPECT_EQ(g.Cells(2, 1), attendu);
    EXPECT_EQ(g.Cells(1, 1), QStringLiteral("t1"));
    EXPECT_EQ(g.data(g.index(0, 2), Qt::DisplayRole).toString(), attendu);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, CellulesCalculees,
    ::testing::Values(
        CasCellule{"champs",
                   [](QString& b) {
                       calculee::ajouter_texte(b, u"  7.25 | ");
                       calculee::ajouter_reel(b, 0.5, 5, 5);
                       calculee::ajouter_texte(b, u"  | ");
                       calculee::ajouter_general(b, 1e-7);
                   },
                   "  7.25 | 0.50000  | 1E-7", true},
        // Padded with two blanks per missing character, ties rounded away from zero.
        CasCellule{"remplissage", [](QString& b) { calculee::ajouter_reel(b, 2.5, 5, 0); }, "        3",
                   true},
        CasCellule{"negatif", [](QString& b) { calculee::ajouter_reel(b, -3.14159, 4, 2); }, "-3.14", true},
        CasCellule{"entier",
                   [](QString& b) {
                       calculee::ajouter_texte(b, u"+");
                       calculee::ajouter_reel(b, 12.4, 15, -1);
                       calculee::ajouter_texte(b, u"%");
                   },
                   "+12%", true},
        CasCellule{"general", [](QString& b) { calculee::ajouter_general(b, 1234.5); }, "1234.5", true},
        CasCellule{"grand", [](QString& b) { calculee::ajouter_reel(b, 1.5e20, 5, 2); }, "1.5E20", true},
        // What is no number stays text (padded as any number), and the run's
        // check still sees it.
        CasCellule{
            "non fini",
            [](QString& b) { calculee::ajouter_reel(b, std::numeric_limits<double>::quiet_NaN(), 5, 2); },
            "    NAN", false},
        // Blank runs and the separators that follow them, however long.
        CasCellule{"blancs",
                   [](QString& b) {
                       calculee::ajouter_texte(b, u"             | ");
                       calculee::ajouter_reel(b, 0, 5, 5);
                       calculee::ajouter_texte(b, u"    |  a b  |x| ");
                   },
                   "             | 0.00000    |  a b  |x| ", true},
        CasCellule{"longs blancs",
                   [](QString& b) {
                       calculee::ajouter_texte(b, QString(300, QLatin1Char(' ')) + QStringLiteral("| y") +
                                                      QString(129, QLatin1Char(' ')));
                   },
                   "", true},
        CasCellule{"blanc seul", [](QString& b) { calculee::ajouter_texte(b, u"a b|c"); }, "a b|c", false},
        CasCellule{"plage et blancs", [](QString& b) { calculee::ajouter_texte(b, u"  \uE805 | \uE8FF  "); },
                   "  \uE805 | \uE8FF  ", true},
        // Text in the marker range goes through unchanged.
        CasCellule{"texte de la plage", [](QString& b) { calculee::ajouter_texte(b, u"a\uE001\uE7FFb"); },
                   "a\uE001\uE7FFb", true}),
    [](const ::testing::TestParamInfo<CasCellule>& i) {
        std::string n = i.param.nom;
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });

// The run reads a computed cell's first field from its compact form: the
// field premier_champ_barre finds in the cell's text.
TEST_F(SeparateurPoint, PremierChampDeLaFormeCompacte)
{
    struct Cas {
        const char16_t* avant; // text, then a number, then text
        bool nombre;
        const char16_t* apres;
    };
    const Cas cas[] = {
        {u"      1.36 | ", true, u"  | "},
        {u"             | ", true, u""},
        {u"|  a b  | x", false, u""},
        {u"a  b | c", false, u""},
        {u"", true, u" | 2"},
        {u"", false, u""},
        {u"  | ", true, u""},
        {u"abc", false, u""},
        {u"x\uE001y | z", false, u""},
        {u"||  q  |", true, u""},
        {u"   ", true, u"   | "},
        {u"  7", true, u"|"},
        {u"\uF000 \uE900  ", false, u"  | b"},
    };
    for (const Cas& c : cas) {
        QString brut;
        calculee::ajouter_texte(brut, c.avant);
        if (c.nombre) calculee::ajouter_reel(brut, 20.913, 5, 3);
        calculee::ajouter_texte(brut, c.apres);
        const QString texte = calculee::texte(brut);
        const QStringView attendu = premier_champ_barre(texte);
        QString etendu;
        calculee::etendre_premier_champ(brut, etendu);
        EXPECT_EQ(premier_champ_barre(etendu), attendu) << texte.toStdString();
        if (QStringView champ; calculee::premier_champ_simple(brut, champ)) {
            EXPECT_EQ(champ, attendu) << texte.toStdString();
        }
    }
}

// The separator is the one of the moment the number was written.
TEST_F(SeparateurPoint, SeparateurDuMomentDeLEcriture)
{
    QString brut;
    definir_separateur_decimal(QLatin1Char(','));
    calculee::ajouter_reel(brut, 1.25, 5, 3);
    definir_separateur_decimal(QLatin1Char('.'));
    calculee::ajouter_reel(brut, 1.25, 5, 3);
    EXPECT_EQ(calculee::texte(brut), QStringLiteral("1,2501.250"));
}

// A computed cell typed over by hand is text from then on; the row's other
// computed cells keep their numbers, through row moves and column cuts.
TEST_F(SeparateurPoint, CelluleCalculeeRetapeeDevientTexte)
{
    Grille g(5, 4);
    LigneTexte l;
    for (int c = 0; c < 4; ++c) {
        if (c == 0)
            calculee::ajouter_texte(l.texte, u"n");
        else
            calculee::ajouter_reel(l.texte, c + 0.25, 4, 2);
        l.fins.push_back(static_cast<int>(l.texte.size()));
        l.marquer(c, c > 0);
    }
    g.echangerLigne(2, l);
    const QStringView vue = g.cellule(1, 2);
    EXPECT_EQ(vue, u"1.25");
    g.setCells(2, 2, QStringLiteral("2.25"));
    EXPECT_FALSE(g.estCalculee(2, 2));
    EXPECT_EQ(g.celluleBrute(2, 2), u"2.25");
    EXPECT_TRUE(g.estCalculee(3, 2));
    EXPECT_EQ(g.Cells(3, 2), QStringLiteral("3.25"));
    g.insererLigne(0);
    g.echangerLignes(3, 1);
    EXPECT_EQ(g.Cells(1, 1), QStringLiteral("1.25"));
    EXPECT_EQ(g.Cells(2, 1), QStringLiteral("2.25"));
    g.setColCount(3);
    g.setColCount(5);
    EXPECT_TRUE(g.estVide(3, 1));
    EXPECT_FALSE(g.estCalculee(3, 1));
    EXPECT_EQ(g.Cells(1, 1), QStringLiteral("1.25"));
    // Emptied by the run's own writer, as text.
    g.setCellsLigne(1, {QString(), QString()}, {0, 1});
    EXPECT_TRUE(g.estVide(1, 1));
    EXPECT_EQ(g.Cells(2, 1), QStringLiteral("2.25"));
}

// The text of a computed row is made once, whichever thread asks first.
TEST_F(SeparateurPoint, TexteFaitUneFoisQuelQueSoitLeFil)
{
    Grille g(40, 50);
    for (int r = 0; r < 50; ++r) {
        LigneTexte l;
        for (int c = 0; c < 40; ++c) {
            calculee::ajouter_reel(l.texte, r + c / 100.0, 2, 2);
            l.fins.push_back(static_cast<int>(l.texte.size()));
            l.marquer(c, true);
        }
        g.echangerLigne(r, l);
    }
    std::vector<std::thread> fils;
    std::vector<int> fautes(8, 0);
    for (int f = 0; f < 8; ++f)
        fils.emplace_back([&, f] {
            for (int r = 0; r < 50; ++r)
                for (int c = 0; c < 40; ++c)
                    if (g.cellule(c, r) != QString::number(r + c / 100.0, 'f', 2))
                        ++fautes[static_cast<size_t>(f)];
        });
    for (std::thread& t : fils)
        t.join();
    EXPECT_EQ(fautes, std::vector<int>(8, 0));
}

} // namespace
