/*
 * Checks the text of table exports by filling a small table with three awkward analyses and
 * comparing the result with reference files or with single fields. Most tests describe an export
 * in an OptionsExportTableau, which construire_export turns, with the grid and the legend, into
 * lines and a count of duplicate indexes. Other tests take the line cleaning, decimal separator,
 * unit and clipboard functions on their own, and the Clusters tests go the other way, from cluster
 * numbers back into the groups. The decimal separator outlives a test, so each one that sets it
 * also restores it.
 */
#include "chemins_test.h"
#include "dossier_programme_test.h"
#include "fixture_tableau.h"
#include "io/export_tableau.h"
#include "platform/fichier_texte.h"
#include "platform/separateur.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Reads the reference text stored under the export folder as nom plus ".txt". A file that cannot
// be read fails the test by name without stopping it, so the other comparisons still run.
QString attendu(const QString& nom)
{
    const LectureTexte t =
        lire_fichier_texte((QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/export/")) + nom +
                           QStringLiteral(".txt"));
    EXPECT_TRUE(t.ok) << nom.toStdString();
    return t.texte;
}

// Three analyses: a name holding a point, a date, a detection limit, multi-valued
// ion cells (mg/L|meq/L|coefficient|activity|factor), computed cells aligned
// with blanks (TDS, the balance closed by Ca, a balance of -0.4 % shown
// "+0%", a deviation in %, the four values under the Ryznar header, two
// tritium ages under one header), an ion not measured whose cell the run
// filled with zeros, an empty cell, two equal names.
class ExportTableau_ : public TableauNeuf {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and taken down last, so its table is there for all the
        // steps that fill it or empty it.
        TableauNeuf::SetUp();
        // The molar masses of the mmol/L export.
        initialiser_constantes(constantes_.path(), 25);
        // The numbers of the reference files are compared as text, so the separator must not
        // depend on the machine's locale.
        definir_separateur_decimal(u'.');
        // Cells are given by header and absent ones stay empty. The pH is typed with a comma on
        // purpose, unlike the other decimals.
        ajouter_analyse({{u"n", "1"},
                         {u"Nom", "P.1"},
                         {u"Libellé", "source"},
                         {u"Date", "12.05.2020"},
                         {u"Groupe", "1"},
                         {u"pH", "7,2"},
                         {u"Ca", "40.08|2.000|0.55|0.61|1.2"},
                         {u"SiO2", "12.01686|0.2"},
                         {u"TDS", "    417      |   269"},
                         {u"Bal=0% si Ca=", "   1.0  |  1.2  |  93.15"},
                         {u"Balance", "+0%"},
                         {u"cC±%", " -4%"},
                         {u"Ryznar\tR-tendance\tLangelier\tL-tendance",
                          "  7.01  \tLégèrement corrosive  \t  0.22  \teau incrustante"},
                         {u"age3H", "   25.3 \t   30.1"},
                         {u"Cations[meq]", "4.6"},
                         {u"Anions[meq]", "4.637"}});
        // No date, and a pH below its detection limit. Mg has a blank first field followed by
        // zeros, which must not pass for a measurement.
        ajouter_analyse({{u"n", "2"},
                         {u"Nom", "P2"},
                         {u"Libellé", "puits"},
                         {u"Groupe", "2"},
                         {u"pH", "<7.5"},
                         {u"Ca", "80.16|4.000"},
                         {u"Mg", "          | 0.00000  | 1.00000  | 0.00000"}});
        // Same name as analysis 2, a group that is not a number, "na" as a value and a number
        // marked as text by its apostrophe.
        ajouter_analyse({{u"n", "3"}, {u"Nom", "P2"}, {u"Groupe", "x"}, {u"Ca", "na"}, {u"SiO2", "'6"}});
        // Names for groups 1 and 2. Group "x" of the third analysis has no legend row here.
        tableau().legende.setCells(1, 1, u"calcaire"_qs);
        tableau().legende.setCells(1, 2, u"granite"_qs);
    }
    void TearDown() override
    {
        separateur_decimal_du_systeme();
        for (int r = 1; r <= 2; ++r)
            tableau().legende.setCells(1, r, QString());
        TableauNeuf::TearDown();
    }

    // A member, so that the folder of the constants lasts as long as the test that uses them.
    QTemporaryDir constantes_;

    // Options for an export of chosen columns: one mark per grid column, 1 for the names given and
    // 0 elsewhere. Each name must be a header of the table, as its index goes straight into the
    // vector. The marks follow the grid's column order, whatever the order of the names.
    OptionsExportTableau marques(std::initializer_list<const char16_t*> noms)
    {
        OptionsExportTableau o;
        o.contenu = 4;
        o.colonnes.assign(static_cast<size_t>(grille().ColCount()), 0);
        for (const char16_t* n : noms)
            o.colonnes[static_cast<size_t>(indice(QString::fromUtf16(n)))] = 1;
        return o;
    }
    // Joins the lines as the reference files hold them, with a line end after the last one too.
    QString texte(const OptionsExportTableau& o)
    {
        return construire_export(grille(), tableau().legende, o).lignes.join(u'\n') + u'\n';
    }
};

struct CasValeur {
    int valeur;
    ModeExport mode;
};

// The fixture already derives from a test class, so the parameter comes through WithParamInterface
// rather than TestWithParam, which would bring in a second test base.
class ExportValeurs : public ExportTableau_, public ::testing::WithParamInterface<CasValeur> {};

// Each value of the multi-valued cells, for a spreadsheet and for R.
TEST_P(ExportValeurs, FichiersAttendus)
{
    OptionsExportTableau o = marques(
        {u"Nom", u"Groupe", u"pH", u"Ca", u"Mg", u"SiO2", u"TDS", u"Bal=0% si Ca=", u"Balance", u"cC±%"});
    o.valeur = GetParam().valeur;
    o.mode = GetParam().mode;
    o.format_r = 1;
    // The case names its reference file: value 3 for R is compared with valeur3_r.txt.
    const QString nom =
        QStringLiteral("valeur%1_%2").arg(o.valeur).arg(o.mode == ModeExport::r ? u"r" : u"tableur");
    EXPECT_EQ(texte(o).toStdString(), attendu(nom).toStdString()) << nom.toStdString();
}

// Two modes times values 0 to 6, so 14 cases and as many reference files.
std::vector<CasValeur> cas_valeurs()
{
    std::vector<CasValeur> l;
    for (ModeExport m : {ModeExport::tableur, ModeExport::r})
        for (int v = 0; v <= 6; ++v)
            l.push_back({v, m});
    return l;
}

// The suffix repeats the name of the reference file, so a failing test points at it. Suffixes must
// differ from case to case.
INSTANTIATE_TEST_SUITE_P(Export, ExportValeurs, ::testing::ValuesIn(cas_valeurs()), [](const auto& i) {
    return "valeur" + std::to_string(i.param.valeur) + (i.param.mode == ModeExport::r ? "_r" : "_tableur");
});

// Whole table, selection and model table: the other builders.
TEST_F(ExportTableau_, AutresContenus)
{
    struct Cas {
        const char* nom;
        OptionsExportTableau o;
    };
    // A block of cells: columns Date to Ca, rows 2 and 3. Row 0 holds the headers, so these are
    // the second and third analyses.
    OptionsExportTableau selection;
    selection.contenu = 1;
    selection.gauche = indice(u"Date"_qs);
    selection.droite = indice(u"Ca"_qs);
    selection.haut = 2;
    selection.bas = 3;
    // Keeps the left edge and the rows of the first selection, but ends at pH and is written for
    // R.
    OptionsExportTableau selection_r = selection;
    selection_r.contenu = 0;
    selection_r.mode = ModeExport::r;
    selection_r.droite = indice(u"pH"_qs);
    OptionsExportTableau modele;
    modele.contenu = 5;
    OptionsExportTableau modele_sans_titres = modele;
    modele_sans_titres.contenu = 6;
    OptionsExportTableau legendes = marques({u"Nom", u"Groupe"});
    legendes.legendes = true;
    legendes.mode = ModeExport::r;
    legendes.format_r = 2;
    OptionsExportTableau sans_intitule = marques({u"Nom", u"pH"});
    sans_intitule.sans_intitule = true;
    const Cas cas[] = {{"selection_n_nom", selection},
                       {"selection_r", selection_r},
                       {"modele", modele},
                       {"modele_sans_titres", modele_sans_titres},
                       {"legendes", legendes},
                       {"sans_intitule", sans_intitule}};
    // One mismatch does not stop the loop, and the name printed is that of the reference file.
    for (const Cas& c : cas)
        EXPECT_EQ(texte(c.o).toStdString(), attendu(QString::fromUtf8(c.nom)).toStdString()) << c.nom;
}

// The whole table: one line per row, every column, the row's cells in order.
TEST_F(ExportTableau_, TableEntiere)
{
    OptionsExportTableau o;
    o.contenu = 3;
    const ExportTableau e = construire_export(grille(), tableau().legende, o);
    // The header and three analyses. The test stops here on another size, since the lines are
    // indexed below.
    ASSERT_EQ(e.lignes.size(), 4);
    // The Ryznar header holds three TABs of its own.
    EXPECT_EQ(e.lignes[0].count(u'\t'), grille().ColCount() - 1 + 3);
    EXPECT_TRUE(e.lignes[0].startsWith(u"n\tNom\tLibellé\tDate\tGroupe"));
    EXPECT_TRUE(e.lignes[1].startsWith(u"1\tP.1\tsource\t12.05.2020\t1\t"));
    // Analyses 2 and 3 are both named P2, yet nothing is counted in this export.
    EXPECT_EQ(e.doublons, 0);

    // Every row has a field under each header, whatever its cells hold (four
    // Ryznar values or none, two ages), for a spreadsheet and for R, the
    // whole table or a selection of all of it.
    OptionsExportTableau selection;
    // Columns start at 0, but rows start at 1 because row 0 is the header.
    selection.contenu = 1;
    selection.gauche = 0;
    selection.droite = grille().ColCount() - 1;
    selection.haut = 1;
    selection.bas = 3;
    for (const OptionsExportTableau& base : {o, selection}) {
        for (ModeExport m : {ModeExport::tableur, ModeExport::r}) {
            OptionsExportTableau cas = base;
            cas.mode = m;
            const ExportTableau x = construire_export(grille(), tableau().legende, cas);
            for (const QString& l : x.lignes) {
                const QStringList champs = l.split(u'\t');
                // The Ryznar column gives four fields and every other column one, hence the grid's
                // column count plus 3.
                ASSERT_EQ(champs.size(), grille().ColCount() + 3) << l.toStdString();
                // The first age, the four Ryznar values.
                const qsizetype ryznar = e.lignes[0].split(u'\t').indexOf(u"Ryznar"_qs);
                // Positions are found in the split header, not in the grid: a column after Ryznar
                // sits three fields further on, and in the rows too.
                const qsizetype age = e.lignes[0].split(u'\t').indexOf(u"age3H"_qs);
                // The first field tells the lines apart: "n" for the header, "1" for the first
                // analysis. Of its two ages, 25.3 and 30.1, only the first is exported.
                if (champs[0] == u"1") {
                    EXPECT_EQ(champs[age], u"25.3");
                    EXPECT_EQ(champs.mid(ryznar, 4).join(u'|'),
                              u"7.01|Légèrement corrosive|0.22|eau incrustante");
                } else if (m == ModeExport::r && champs[0] != u"n") {
                    // The other two analyses have no Ryznar cell. In R's form the single empty
                    // cell must give four NA, one under each header.
                    EXPECT_EQ(champs.mid(ryznar, 4).join(u'|'), u"NA|NA|NA|NA") << l.toStdString();
                }
            }
        }
    }
}

// FactoMineR wants a unique first column without a title: the index replaces
// "Nom" and equal indexes are counted; a spreadsheet export never counts.
TEST_F(ExportTableau_, IndexUniqueFactoMineR)
{
    struct Cas {
        int index;
        const char* premiere; // row 1's first field
        int doublons;
    };
    // Index 0 is the name alone: P.1, P2, P2, so one duplicate. Index 1 adds the date, but neither
    // P2 has one, so they stay equal. Index 2 adds the label, which only the first P2 has, and
    // that is enough to part them.
    const Cas cas[] = {{0, "P.1", 1},   {1, "P.1_12.05.2020", 1}, {2, "P.1_source", 0},
                       {3, "P.1_1", 0}, {4, "1_P.1", 0},          {5, "1", 0},
                       {6, "source", 0}};
    for (const Cas& c : cas) {
        OptionsExportTableau o = marques({u"Nom", u"pH", u"Ca"});
        o.mode = ModeExport::r;
        o.index_r = c.index;
        const ExportTableau e = construire_export(grille(), tableau().legende, o);
        ASSERT_EQ(e.lignes.size(), 4);
        // "Nom" was marked but has no title here, so the header has one field fewer than the rows,
        // whose first field is the index.
        EXPECT_EQ(e.lignes[0], u"pH\tCa[mg/L]") << c.index;
        EXPECT_EQ(e.lignes[1].section(u'\t', 0, 0).toStdString(), c.premiere) << c.index;
        EXPECT_EQ(e.doublons, c.doublons) << c.index;
        // Same options, only the mode changes: even index 0, with its two P2, then gives no count.
        o.mode = ModeExport::tableur;
        EXPECT_EQ(construire_export(grille(), tableau().legende, o).doublons, 0);
    }
}

TEST(MarquesAcp, NomSeulParmiLesQuatrePremieres)
{
    // Among the first four marks only the second may be set. The good vector gives true; the other
    // gives false and is corrected in place, while its fifth mark is left alone.
    std::vector<char> m{0, 1, 0, 0, 1};
    EXPECT_TRUE(marques_acp(m));
    m = {1, 0, 1, 1, 1};
    EXPECT_FALSE(marques_acp(m));
    EXPECT_EQ(m, (std::vector<char>{0, 1, 0, 0, 1}));
}

TEST(LigneR, Nettoyage)
{
    // A name keeps its apostrophe, quoted as R reads it; the apostrophe that
    // marks a number as text goes.
    const std::pair<const char*, const char*> cas[] = {
        {"'P1'\t<5\t>3", "\"'P1'\"\t5\t3"},
        {"Source salée d'Arc\t 417   \t'6", "\"Source salée d'Arc\"\t417\t6"},
        {"puits \"P\" #2", "\"puits \"\"P\"\" #2\""},
        {"  ", "NA"},
        {"na", "NA"},
        {"'", "NA"},
        {"a\tna", "a\tna"}};
    // The missing-value text is passed with blanks around it and is expected without them.
    for (auto [entree, sortie] : cas)
        EXPECT_EQ(nettoyer_ligne_R(QString::fromUtf8(entree), u" NA "_qs).toStdString(), sortie) << entree;
}

TEST(SeparateurDesNombres, SeulsLesNombresChangent)
{
    // A field changes only if the whole of it is a number, a "<" or an exponent being allowed.
    // Dates, names, "1.2.3" and a lone point keep their points.
    definir_separateur_decimal(u',');
    const std::pair<const char*, const char*> cas[] = {
        {"P.1\t12.5\t12.05.2020\t<0.5\t-1.5E-3\tS.O.", "P.1\t12,5\t12.05.2020\t<0,5\t-1,5E-3\tS.O."},
        {"7,2\t1.", "7,2\t1,"},
        {"a.b\t.\t1.2.3", "a.b\t.\t1.2.3"},
    };
    for (auto [entree, sortie] : cas) {
        // The line is changed in place, so each case needs its own copy.
        QString l = QString::fromUtf8(entree);
        separateur_des_nombres(l);
        EXPECT_EQ(l.toStdString(), sortie) << entree;
    }
    // The other way round: 12,5 gets its point, while the comma in the name P,1 stays.
    definir_separateur_decimal(u'.');
    QString l = u"P,1\t12,5"_qs;
    separateur_des_nombres(l);
    EXPECT_EQ(l, u"P,1\t12.5");
    separateur_decimal_du_systeme();
}

TEST(UniteColonne, ParValeur)
{
    // Indexed by the value number, as in the exports above; 0 and 5 both give mg/L.
    const char* unites[] = {"mg/L", "meq/L", "coef activité", "activité (mmol/L)", "F.C.", "mg/L", "mmol/L"};
    for (int v = 0; v <= 6; ++v)
        EXPECT_EQ(unite_colonne(u"Ca"_qs, v).toStdString(), unites[v]);
    // The unit depends on the column as well: value 1 is in meq/L for Ca but in mmol/L for SiO2.
    EXPECT_EQ(unite_colonne(u"SiO2"_qs, 1), u"mmol/L");
}

class PressePapier : public TestDansDossierProgramme {};

TEST_F(PressePapier, FichierEtRepli)
{
    QTemporaryDir ailleurs;
    // The last line ends in an empty field, whose TAB must survive, and holds an accent to test
    // the encoding on rereading.
    const QStringList lignes{u"Nom\tCa"_qs, u"P1\t12.5"_qs, u"Pé\t"_qs};
    EcriturePressePapier e = ecrire_presse_papier(ailleurs.path(), lignes);
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.chemin, ailleurs.filePath(u"presse_papier.txt"_qs));
    EXPECT_TRUE(e.messages.isEmpty());
    EXPECT_EQ(e.texte, u"Nom\tCa\r\nP1\t12.5\r\nPé\t\r\n");
    const LectureTexte relu = lire_fichier_texte(e.chemin);
    EXPECT_EQ(relu.texte, e.texte);

    // A folder that cannot be written: the program folder's file, and why.
    for (const QString& dossier : {ailleurs.filePath(u"absent/plus_bas"_qs), QString()}) {
        e = ecrire_presse_papier(dossier, lignes);
        ASSERT_TRUE(e.ok);
        EXPECT_EQ(e.chemin, rep_programme() + u"presse_papier.txt"_qs);
        // The write still succeeds, so the two messages are the only sign of the detour: first the
        // failure, then the new attempt.
        ASSERT_EQ(e.messages.size(), 2);
        EXPECT_TRUE(e.messages[0].startsWith(u"impossible d'ouvrir <")) << e.messages[0].toStdString();
        EXPECT_TRUE(e.messages[1].startsWith(u"tentative avec ")) << e.messages[1].toStdString();
        EXPECT_EQ(lire_fichier_texte(e.chemin).texte, e.texte);
    }
}

class Clusters : public ExportTableau_ {};

TEST_F(Clusters, RetourDansLesGroupes)
{
    Grille& leg = tableau().legende;
    // A legend name beyond the largest cluster returned, to see that it is cleared.
    leg.setCells(1, 5, u"ancienne"_qs);
    // Two lines for three analyses: the third keeps its group.
    RetourClusters r =
        clusters_en_groupes(u"idx\tclust\n'commentaire\nP.1\t3\nP2\t1\n"_qs, true, grille(), leg, 1);
    ASSERT_FALSE(r.refuse);
    // The header and the line opening with an apostrophe are not counted. The other lines go to
    // the analyses in order: 3 to the first, 1 to the second.
    EXPECT_EQ(r.reaffectations, 2);
    EXPECT_EQ(r.plus_grand, 3);
    const int g = indice(u"Groupe"_qs), l = indice(u"Libellé"_qs);
    EXPECT_EQ(grille().Cells(g, 1), u"3");
    EXPECT_EQ(grille().Cells(g, 2), u"1");
    EXPECT_EQ(grille().Cells(g, 3), u"x");
    // The labels of the two analyses now hold what their Groupe cells held before, 1 and 2.
    EXPECT_EQ(grille().Cells(l, 1), u"1");
    EXPECT_EQ(grille().Cells(l, 2), u"2");
    EXPECT_EQ(grille().Cells(l, 3), QString());
    // Legend rows are named up to the largest cluster, so cluster 2 gets a name although no
    // analysis is in it.
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(leg.Cells(1, k), QStringLiteral("cluster %1").arg(k));
    EXPECT_EQ(leg.Cells(1, 5), QString());
    // The second figure is the largest cluster number, 3, not the number of different clusters
    // met, which is 2.
    EXPECT_EQ(r.message, u"2 ré-affectations effectuées dans 3 Groupes = clusters...");
}

TEST_F(Clusters, LignesDouteuses)
{
    Grille& leg = tableau().legende;
    const int g = indice(u"Groupe"_qs), l = indice(u"Libellé"_qs);
    // A line without a whole cluster is skipped but keeps its place.
    RetourClusters r = clusters_en_groupes(u"t\nP.1\tdeux\nP2\t0\nP2\t2.5\n"_qs, false, grille(), leg, 1);
    EXPECT_FALSE(r.refuse);
    // A word, a zero and a decimal number: none is a whole cluster from 1 up.
    EXPECT_EQ(r.ignorees, 3);
    EXPECT_EQ(r.reaffectations, 0);
    EXPECT_TRUE(r.message.contains(u"3 ")) << r.message.toStdString();
    EXPECT_EQ(grille().Cells(g, 1), u"1");

    r = clusters_en_groupes(u"t\nP.1\tzz\nP2\t5\n"_qs, false, grille(), leg, 1);
    EXPECT_EQ(r.ignorees, 1);
    EXPECT_EQ(grille().Cells(g, 1), u"1");
    // Had the skipped line lost its place, this 5 would have gone to the first analysis.
    EXPECT_EQ(grille().Cells(g, 2), u"5");

    // A cluster above 30: nothing written at all.
    r = clusters_en_groupes(u"t\nP.1\t4\nP2\t31\n"_qs, true, grille(), leg, 1);
    EXPECT_TRUE(r.refuse);
    EXPECT_FALSE(r.message.isEmpty());
    // The first line, cluster 4, was valid: its group is unchanged because the refusal covers the
    // whole text.
    EXPECT_EQ(grille().Cells(g, 1), u"1");
    EXPECT_EQ(grille().Cells(l, 1), u"source");
}

} // namespace
