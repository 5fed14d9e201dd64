// Outputs that say what they hold: the spreadsheet/R export writes under each
// header the value it names, with its unit and the table's precision; the
// statistics extracts state their formula and their parameter.
#include "chemins_test.h"
#include "core/constantes.h"
#include "core/extraits.h"
#include "core/outils_legende.h"
#include "fixture_tableau.h"
#include "io/export_tableau.h"
#include "platform/separateur.h"

#include <QTemporaryDir>

namespace {

// A karst water and sea water as the chemistry run writes them: TDS first
// (mg/L, five digits) then the dry residue (four digits), ions mg/L|meq/L.
class ExportUnites : public TableauNeuf {
protected:
    void SetUp() override
    {
        TableauNeuf::SetUp();
        initialiser_constantes(constantes_.path(), 25);
        definir_separateur_decimal(u'.');
        ajouter_analyse({{u"n", "1"},
                         {u"Nom", "Karst"},
                         {u"TDS", "417      | 269"},
                         {u"Ca", "110.2|5.499"},
                         {u"Ca+Mg-Na-K", "78.5 | 4.9"}});
        ajouter_analyse({{u"n", "2"},
                         {u"Nom", "Mer"},
                         {u"TDS", "35287      | 3.529E4"},
                         {u"Ca", "412|20.56"},
                         {u"Ca+Mg-Na-K", "-60.2 | -3.4"}});
    }
    void TearDown() override
    {
        separateur_decimal_du_systeme();
        TableauNeuf::TearDown();
    }
    // Column `nom` of the export: its header and its two values.
    QStringList colonne(const OptionsExportTableau& o, const char* entete) const
    {
        const ExportTableau e = construire_export(tableau().analyses, tableau().legende, o);
        QStringList l;
        if (e.lignes.isEmpty()) return l;
        const QStringList titres = e.lignes[0].split(u'\t');
        qsizetype c = -1;
        const QString nom = QString::fromUtf8(entete);
        for (qsizetype i = 0; i < titres.size() && c < 0; ++i)
            if (titres[i] == nom || titres[i].startsWith(nom + u'[')) c = i;
        if (c < 0) return l;
        for (const QString& ligne : e.lignes)
            l << ligne.split(u'\t').value(c).trimmed();
        return l;
    }

    QTemporaryDir constantes_;
};

struct CasExport {
    const char* nom;
    int valeur;
    ModeExport mode;
    const char* colonne;
    std::vector<const char*> attendu; // header, Karst, Mer
};

class ExportColonnes : public ExportUnites, public ::testing::WithParamInterface<CasExport> {};

TEST_P(ExportColonnes, ChaqueColonneTientCeQueDitSonTitre)
{
    const CasExport& c = GetParam();
    OptionsExportTableau o;
    o.contenu = 4;
    o.valeur = c.valeur;
    o.mode = c.mode;
    o.format_r = 1;
    o.colonnes.assign(static_cast<size_t>(grille().ColCount()), 0);
    for (const char16_t* n : {u"Nom", u"TDS", u"Ca", u"Ca+Mg-Na-K"})
        o.colonnes[static_cast<size_t>(indice(QString::fromUtf16(n)))] = 1;
    QStringList attendu;
    for (const char* a : c.attendu)
        attendu << QString::fromUtf8(a);
    EXPECT_EQ(colonne(o, c.colonne), attendu);
}

INSTANTIATE_TEST_SUITE_P(
    Export, ExportColonnes,
    ::testing::Values(
        // The second value in that mode: the dry residue, named as such.
        CasExport{"tds_meq_tableur",
                  1,
                  ModeExport::tableur,
                  "TDS résidu sec",
                  {"TDS résidu sec[mg/L]", "269", "3.529E4"}},
        CasExport{
            "tds_meq_r", 1, ModeExport::r, "TDS_résidu_sec", {"TDS_résidu_sec[mg/L]", "269", "3.529E4"}},
        CasExport{"tds_mg", 0, ModeExport::tableur, "TDS", {"TDS[mg/L]", "417", "35287"}},
        CasExport{"tds_coef_activite", 2, ModeExport::tableur, "TDS", {"TDS[mg/L]", "417", "35287"}},
        CasExport{"ca_meq", 1, ModeExport::tableur, "Ca", {"Ca[meq/L]", "5.499", "20.56"}},
        CasExport{"ca_mg_et_meq", 5, ModeExport::tableur, "Ca", {"Ca[mg/L]", "110.2", "412"}},
        // A computed column other than an ion's: the value the mode asks for, its unit in the header.
        CasExport{"indice_mg", 0, ModeExport::tableur, "Ca+Mg-Na-K", {"Ca+Mg-Na-K[%]", "78.5", "-60.2"}},
        CasExport{"indice_meq", 1, ModeExport::tableur, "Ca+Mg-Na-K", {"Ca+Mg-Na-K[meq/L]", "4.9", "-3.4"}}),
    [](const auto& i) { return std::string(i.param.nom); });

// Mean and standard deviation: the population formula is written in the title.
TEST(ExtraitsFormules, TitreDesStatistiques)
{
    Grille table(3, 4);
    table.setCells(0, 0, QStringLiteral("Groupe"));
    table.setCells(1, 0, QStringLiteral("TDS"));
    for (int r = 1; r <= 3; ++r) {
        table.setCells(0, r, QStringLiteral("1"));
        table.setCells(1, r, QString::number(r));
    }
    Grille legende(2, 31);
    legende.setCells(1, 1, QStringLiteral("Karst"));
    const struct {
        bool mini_maxi, par_groupe, formule;
    } cas[] = {{false, false, true}, {false, true, true}, {true, false, false}, {true, true, false}};
    for (const auto& c : cas) {
        OptionsStatistiques o;
        o.mini_maxi = c.mini_maxi;
        o.par_groupe = c.par_groupe;
        o.fichier = QStringLiteral("exemple.vrn");
        const QStringList l = lignes_statistiques(table, 3, {1}, legende, o);
        ASSERT_FALSE(l.isEmpty());
        EXPECT_EQ(
            l[0].contains(QStringLiteral("écart type de la population = racine(somme((x - moyenne)²) / n)")),
            c.formule)
            << l[0].toStdString();
        EXPECT_TRUE(l[0].contains(QStringLiteral("exemple.vrn")));
    }
}

// "Extraire ->": the parameter and its unit on the first line, and the file
// ends with the longest group's last value.
TEST(ExtraitsFormules, ColonneParGroupeTitreSansLignesVides)
{
    const struct {
        const char* entete;
        int champ;
        bool ion;
        const char* intitule;
    } intitules[] = {{"Ca", 1, true, "Ca [mg/L]"},
                     {"Ca", 2, true, "Ca [meq/L]"},
                     {"SiO2", 2, true, "SiO2 [mmol/L]"},
                     {"Ca", 3, true, "Ca [coef d'activité]"},
                     {"TDS", 1, false, "TDS [mg/L]"},
                     {"pH", 1, false, "pH"},
                     {"Ca+Mg-Na-K", 2, false, "Ca+Mg-Na-K [2ème valeur]"}};
    for (const auto& c : intitules)
        EXPECT_EQ(intitule_extrait(QString::fromUtf8(c.entete), c.champ, c.ion),
                  QString::fromUtf8(c.intitule));

    Grille table(2, 6);
    table.setCells(0, 0, QStringLiteral("Groupe"));
    table.setCells(1, 0, QStringLiteral("Ca"));
    const char* groupes[] = {"1", "2", "1", "1", "2"};
    for (int r = 1; r <= 5; ++r) {
        table.setCells(0, r, QString::fromLatin1(groupes[r - 1]));
        table.setCells(1, r, QString::number(10 * r) + QStringLiteral("|1"));
    }
    Grille legende(2, 31);
    legende.setCells(1, 1, QStringLiteral("Karst"));
    legende.setCells(1, 2, QStringLiteral("Mer"));
    OptionsColonne o;
    o.colonne = 1;
    o.precision = false;
    o.intitule = intitule_extrait(QStringLiteral("Ca"), 1, true);
    const ExtraitColonne e = extrait_par_groupe(table, 5, legende, o);
    EXPECT_EQ(e.final, (QStringList{QStringLiteral("Ca [mg/L]"), QStringLiteral("1     \t2    "),
                                    QStringLiteral("Karst \tMer"), QStringLiteral("10 \t20"),
                                    QStringLiteral("30 \t50"), QStringLiteral("40 \t")}));
    EXPECT_EQ(e.brut.value(0), QStringLiteral("Ca [mg/L]"));
}

// The legend sort without the window: samples keep their legend text, group
// numbers outside the sorted rows stay.
TEST(TriLegendes, NumerosSuivent)
{
    Grille legende(2, 31);
    const char* textes[] = {"zinc", "Alpha", "", "beta"};
    for (int r = 1; r <= 4; ++r)
        legende.setCells(1, r, QString::fromLatin1(textes[r - 1]));
    Grille table(1, 7);
    table.setCells(0, 0, QStringLiteral("Groupe"));
    const char* groupes[] = {"1", "2", " 4 ", "3", "31", "x"};
    for (int r = 1; r <= 6; ++r)
        table.setCells(0, r, QString::fromLatin1(groupes[r - 1]));
    EXPECT_EQ(trier_legendes(legende, 1, &table, 6), 4);
    QStringList l, g;
    for (int r = 1; r <= 4; ++r)
        l << legende.Cells(1, r);
    for (int r = 1; r <= 6; ++r)
        g << table.Cells(0, r);
    EXPECT_EQ(l, (QStringList{u"Alpha"_qs, u"beta"_qs, u"zinc"_qs, QString()}));
    EXPECT_EQ(g, (QStringList{u"3"_qs, u"1"_qs, u"2"_qs, u"4"_qs, u"31"_qs, u"x"_qs}));
}

} // namespace
