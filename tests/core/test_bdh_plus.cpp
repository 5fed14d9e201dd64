/*
 * Checks the export of a grid of analyses to three semicolon-separated files, from splitting dates
 * and finding a period in a name up to writing on disk. The fixture fills a grid and the settings,
 * and the tests read a formatting, then either build the contents in memory with construire_bdh or
 * write them with exporter_bdh. Confirmations are answered from script.reponses_confirmer, which
 * must be filled before an export that asks questions, and script.vus keeps the messages to be
 * examined afterwards. Refusals and failures are judged by the files left in the temporary folder
 * as much as by the result.
 */
#include "chemins_test.h"
#include "core/projet.h"
#include "core/tableau.h"
#include "fixture_tableau.h"
#include "io/bdh_plus.h"
#include "io/classeur.h"
#include "platform/fichier_texte.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The first three fields are the cells given to the function; jour and temps are the date and time
// expected back.
struct CasDate {
    const char* date;
    const char* heure;
    const char* minute;
    const char* jour;
    const char* temps;
};

class DateHeureEchantillon : public ::testing::TestWithParam<CasDate> {};

// A time inside the date cell wins over the columns: "2024-05-17T10:30:00" with 8 and 5 gives
// 10:30:00. Without one, the columns are padded and an empty minute counts as zero, so "9" gives
// 09:00:00. With no time anywhere the result stays empty rather than midnight, and the day keeps
// the notation it came in.
TEST_P(DateHeureEchantillon, DateEtHeure)
{
    const CasDate& c = GetParam();
    const DateHeure d = date_heure_echantillon(QString::fromUtf8(c.date), QString::fromUtf8(c.heure),
                                               QString::fromUtf8(c.minute));
    EXPECT_EQ(d.date, QString::fromUtf8(c.jour));
    EXPECT_EQ(d.heure, QString::fromUtf8(c.temps));
}

INSTANTIATE_TEST_SUITE_P(Cas, DateHeureEchantillon,
                         ::testing::Values(CasDate{"2024-05-17T10:30:00", "8", "5", "2024-05-17", "10:30:00"},
                                           CasDate{"2024-05-17", "9", "", "2024-05-17", "09:00:00"},
                                           CasDate{"17/05/2024", "", "", "17/05/2024", ""},
                                           CasDate{"17/05/2024", "14", "5", "17/05/2024", "14:05:00"},
                                           CasDate{"17/05/2024 08:45:10", "9", "", "17/05/2024", "08:45:10"},
                                           // A date-only cell read as midnight keeps the time columns.
                                           CasDate{"17/05/2024 00:00:00", "11", "30", "17/05/2024",
                                                   "11:30:00"},
                                           CasDate{"2024-05-17 00:00:00", "", "", "2024-05-17", ""}));

TEST(PeriodeChiffres, HuitEtSixChiffres)
{
    // An underscore between the years becomes a dash, a two-digit end year is kept as written, and
    // a name without digits gives an empty period.
    const std::pair<const char*, const char*> cas[] = {{"BDH_2019_2023", "2019-2023"},
                                                       {"releves 2019-23.vrn", "2019-23"},
                                                       {"campagne 2021", "2021"},
                                                       {"sans", ""}};
    for (const auto& [nom, periode] : cas)
        EXPECT_EQ(periode_chiffres(QString::fromUtf8(nom)), QString::fromUtf8(periode)) << nom;
}

// A table of three analyses with "Heure" and "Minute" columns, and a formatting
// read from lines or from the workbook of tests/data/bdh.
class ExportBdh : public TableauNeuf {
protected:
    // Each test gets a new fixture, hence a new empty folder; the tests that count files there
    // rely on it.
    QTemporaryDir sortie;
    ReglagesBdh reglages;

    void SetUp() override
    {
        TableauNeuf::SetUp();
        ASSERT_TRUE(sortie.isValid());
        // The column count grows first, so ColCount() - 1 is then the new last column; row 0 holds
        // the headings.
        for (const char16_t* nom : {u"Heure", u"Minute"}) {
            grille().setColCount(grille().ColCount() + 1);
            grille().setCells(grille().ColCount() - 1, 0, QString::fromUtf16(nom));
        }
        // The three analyses land in rows 1 to 3 and differ on purpose: time inside the date here,
        // time in the "Heure" column for the second, no temperature or pH for the third. Tests
        // address these rows by number, so a change of order breaks them.
        ajouter_analyse({{u"Nom", "Source des Prés"},
                         {u"Libellé", "SP-2019-01"},
                         {u"Date", "2019-05-17T10:30:00"},
                         {u"T°C", "12,5"},
                         {u"pH", "7.2"},
                         {u"Ca", "85|<"},
                         {u"Cl", "12"},
                         {u"Débit", "3,2"}});
        ajouter_analyse({{u"Nom", "Forage F1"},
                         {u"Libellé", "FF1-2020"},
                         {u"Date", "17/05/2020"},
                         {u"Heure", "9"},
                         {u"T°C", "11"},
                         {u"pH", "7"},
                         {u"Ca", "60"},
                         {u"HCO3", "250"}});
        ajouter_analyse({{u"Nom", "Inconnu"},
                         {u"Libellé", "IN-1"},
                         {u"Date", "18/05/2020 14:05:00"},
                         {u"Ca", "40"},
                         {u"Débit", "0,5"}});
        // The period in this prefix is compared with the one in the data file name during export;
        // changing it changes how many questions are asked.
        reglages.prefixe = QStringLiteral("BDH_2019_2020");
        reglages.repertoire = sortie.path();
        reglages.contributeurs = QStringLiteral("contributeur@exemple.fr");
        reglages.validateurs = QStringLiteral("validateur@exemple.fr");
        reglages.site = QStringLiteral("Site test");
    }

    // Uses EXPECT and not ASSERT because the fatal macros need a function returning void. After a
    // failure it therefore goes on and returns whatever was read, which is why callers needing
    // exact contents check the counts themselves.
    FormatageBdh formatage_classeur()
    {
        QStringList noms;
        FeuilleClasseur f;
        const ResultatClasseur r = lire_classeur(
            (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/bdh/formatage.xlsx")), noms, 1, &f);
        EXPECT_TRUE(r.ok()) << r.detail.toStdString();
        FormatageBdh fm;
        // An empty string means success; otherwise the text tells what stopped the reading, such
        // as the name of a missing section.
        EXPECT_EQ(lire_formatage_bdh(lignes_feuille(f), fm), QString());
        return fm;
    }

    static QString attendu(const char* nom)
    {
        const LectureTexte l = lire_fichier_texte(
            (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/bdh/")) + QString::fromUtf8(nom));
        EXPECT_TRUE(l.ok) << nom;
        return l.texte;
    }
};

TEST_F(ExportBdh, FichiersDeReference)
{
    const FormatageBdh f = formatage_classeur();
    // These counts stop the test early if the workbook no longer matches the reference files,
    // before a long comparison of texts.
    ASSERT_EQ(f.nb_parametres(), 11);
    ASSERT_EQ(f.colonnes_mesures.size(), 13);
    ASSERT_EQ(f.colonnes_echantillons.size(), 15);
    ASSERT_EQ(f.colonnes_debits.size(), 6);
    ASSERT_EQ(f.noms.size(), 3);
    script.reponses_confirmer = {true, true};
    const auto e =
        exporter_bdh(grille(), projet().nb_analyse, f, reglages, QStringLiteral("releves_2019_2020.vrn"));
    ASSERT_TRUE(e.ok) << script.vus.join(u'|').toStdString();
    // Same order as e.fichiers: analyses, sampling, flows. The index k ties the written file, its
    // reference and its separator count together.
    const char* references[] = {"attendu_chemical_analysis.CSV", "attendu_sampling.CSV",
                                "attendu_debits.CSV"};
    // For 13, 15 and 6 column names the lines hold 13, 15 and 5 separators: the first two files
    // have one more than the gaps between names, the third has exactly the gaps.
    const int points_virgules[] = {13, 15, 5};
    for (int k = 0; k < 3; ++k) {
        const LectureTexte ecrit = lire_fichier_texte(e.fichiers.at(k));
        ASSERT_TRUE(ecrit.ok);
        EXPECT_EQ(ecrit.texte, attendu(references[k])) << references[k];
        // Every line, head included, holds as many ";" as the column names.
        for (const QString& l : decouper_lignes(ecrit.texte))
            EXPECT_EQ(l.count(QLatin1Char(';')), points_virgules[k]) << l.toStdString();
    }
    EXPECT_TRUE(e.fichiers.at(0).endsWith(QStringLiteral("BDH_2019_2020_chemical_analysis(13col).CSV")));
}

TEST_F(ExportBdh, ParametreSansColonneOuValeurVideSansLigne)
{
    FormatageBdh f;
    // "Inexistant" names no column of the grid, and "HCO3" is filled for the second analysis
    // alone. Two parameters over three analyses thus give one line, not six.
    ASSERT_EQ(lire_formatage_bdh({QStringLiteral("#TABLEAU"), QStringLiteral("colonne\tp\tu\tm\tl\tlab\tr"),
                                  QStringLiteral("Inexistant\tX\tmg/L\t\t\t\t"),
                                  QStringLiteral("HCO3\tBicarbonate\tmg/L\t\t\t\t"), QStringLiteral("\t"),
                                  QStringLiteral("#MESURES"), QStringLiteral("a\tb")},
                                 f),
              QString());
    const ContenuBdh c = construire_bdh(grille(), projet().nb_analyse, f, reglages, QStringLiteral("d.vrn"));
    EXPECT_EQ(c.nb_lignes_chimie, 1);
    EXPECT_TRUE(c.chimie.contains(QStringLiteral("Site test;Forage F1;FF1-2020;Bicarbonate;250;mg/L;")));
    EXPECT_FALSE(c.chimie.contains(QStringLiteral(";X;")));
}

TEST_F(ExportBdh, SansTableauRefuse)
{
    FormatageBdh f;
    // The returned text is the name of the section that was not found.
    EXPECT_EQ(lire_formatage_bdh({QStringLiteral("#MESURES"), QStringLiteral("a\tb")}, f),
              QStringLiteral("#TABLEAU"));
}

TEST_F(ExportBdh, LibellesEgauxDonnentLeFichierDErreurEtLaQuestion)
{
    // Row 3 takes the label of row 1, which makes the duplicate.
    grille().setCells(indice(QStringLiteral("Libellé")), 3, QStringLiteral("SP-2019-01"));
    QString montre;
    // What true means depends on the question: here it stops the export, while for a differing
    // period it lets the export go on.
    script.reponses_confirmer = {true}; // stop to correct
    // The last argument is called with the path of the error file; montre would stay empty if it
    // were not.
    const auto e =
        exporter_bdh(grille(), projet().nb_analyse, formatage_classeur(), reglages,
                     QStringLiteral("releves_2019_2020.vrn"), [&](const QString& c) { montre = c; });
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(montre,
              QDir(sortie.path()).filePath(QStringLiteral("BDH_2019_2020_ERREURS_index_Libellé.txt")));
    const LectureTexte erreurs = lire_fichier_texte(montre);
    ASSERT_TRUE(erreurs.ok);
    // The later row is the one reported, with the earlier row holding the same label in the last
    // field: 3, then 1.
    EXPECT_EQ(decouper_lignes(erreurs.texte),
              QStringList({QStringLiteral("Ligne\tLibellé\tobs\tdoublon"),
                           QStringLiteral("3\tSP-2019-01\t existe déjà en ligne \t1")}));
    // The single file is the error list, so none of the three exports was written.
    EXPECT_EQ(QDir(sortie.path()).entryList(QDir::Files).size(), 1);
    // The isEmpty() test comes first because back() on an empty list is undefined.
    EXPECT_TRUE(script.vus.isEmpty() || !script.vus.back().contains(QStringLiteral("générés")));
}

TEST_F(ExportBdh, PeriodeDuPrefixeDifferenteDemandee)
{
    struct Cas {
        const char* nom_donnees;
        bool continuer;
        int questions; // confirmations asked until the answer stops or all is written
        bool ok;
    };
    // "2019_2020" agrees with the prefix, leaving one question. "2021" differs and adds a question
    // before it: answering false ends there after one, answering true leads to the second and to
    // the files.
    const Cas cas[] = {{"releves_2019_2020.vrn", true, 1, true},
                       {"releves_2021.vrn", false, 1, false},
                       {"releves_2021.vrn", true, 2, true}};
    for (const Cas& c : cas) {
        script.vus.clear();
        script.reponses_confirmer = {c.continuer, true, true};
        // Used answers leave the queue, so the drop in size is the number of questions: three
        // queued and two left means one asked.
        const size_t avant = script.reponses_confirmer.size();
        const auto e = exporter_bdh(grille(), projet().nb_analyse, formatage_classeur(), reglages,
                                    QString::fromUtf8(c.nom_donnees));
        EXPECT_EQ(e.ok, c.ok) << c.nom_donnees;
        EXPECT_EQ(int(avant - script.reponses_confirmer.size()), c.questions) << c.nom_donnees;
        // The folder is shared by all the cases, so the files of one pass are removed before the
        // next; remove() on a missing file merely returns false.
        for (const QString& f : chemins_bdh(reglages))
            QFile::remove(f);
    }
}

TEST_F(ExportBdh, ValeursQuiCoupentLesLignesRefusees)
{
    // A semicolon or a line break inside a value would add a field or a line to the output, so
    // such values are refused rather than written.
    grille().setCells(indice(QStringLiteral("Ca")), 2, QStringLiteral("60;5"));
    grille().setCells(indice(QStringLiteral("Nom")), 3, QStringLiteral("Inconnu\nbis"));
    reglages.site = QStringLiteral("Site;test");
    const ContenuBdh c = construire_bdh(grille(), projet().nb_analyse, formatage_classeur(), reglages,
                                        QStringLiteral("d.vrn"));
    // Row 0 stands for a value from the settings, here the site, and comes before the grid rows.
    // The count is exact: the name in row 3 is reported once, although that row holds both a Ca
    // and a flow value. It is an ASSERT since the lines below index the list.
    ASSERT_EQ(c.refusees.size(), 3u);
    EXPECT_EQ(c.refusees[0].ligne, 0);
    EXPECT_EQ(c.refusees[1].ligne, 2);
    EXPECT_EQ(c.refusees[1].colonne, QStringLiteral("Ca"));
    EXPECT_EQ(c.refusees[2].ligne, 3);
    EXPECT_EQ(c.refusees[2].colonne, QStringLiteral("Nom"));

    script.reponses_confirmer = {true, true};
    const auto e = exporter_bdh(grille(), projet().nb_analyse, formatage_classeur(), reglages,
                                QStringLiteral("d_2019_2020"));
    EXPECT_FALSE(e.ok);
    // One refused value is enough to hold back all the files, and the last message must quote a
    // value so that the user can find it.
    EXPECT_TRUE(QDir(sortie.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(script.vus.back().contains(QStringLiteral("60;5"))) << script.vus.back().toStdString();
}

TEST_F(ExportBdh, EchecDEcritureGardeLesTroisFichiersPrecedents)
{
    const QStringList chemins = chemins_bdh(reglages);
    for (const QString& c : chemins)
        ASSERT_EQ(ecrire_fichier_texte(c, QStringLiteral("ancien")), QString());
    // The third one cannot be replaced: a folder stands in its name.
    QFile::remove(chemins.at(2));
    // The folder makes the last of the three replacements fail, after the first two could already
    // have been done.
    ASSERT_TRUE(QDir().mkpath(chemins.at(2)));
    script.reponses_confirmer = {true, true, true};
    const auto e = exporter_bdh(grille(), projet().nb_analyse, formatage_classeur(), reglages,
                                QStringLiteral("releves_2019_2020.vrn"));
    EXPECT_FALSE(e.ok);
    // The first two must still hold the old text: replacing the files one after the other, without
    // undoing, would leave new contents beside an old third. The loop stops at 2 because the third
    // path is now a folder.
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(lire_fichier_texte(chemins.at(k)).texte, QStringLiteral("ancien"));
    EXPECT_TRUE(script.vus.back().contains(chemins.at(2))) << script.vus.back().toStdString();
}

TEST_F(ExportBdh, ReglagesRelus)
{
    const QString ini = QDir(sortie.path()).filePath(QStringLiteral("oreHplus.ini"));
    // SetUp leaves this field unset; the accent and the space in the path also have to survive the
    // round trip.
    reglages.fichier_description = QStringLiteral("/données/oreHplus 2019.xlsx");
    ASSERT_EQ(ecrire_reglages_bdh(ini, reglages), QString());
    // A fresh object, so the equalities below can come only from what was read in the file.
    ReglagesBdh relu;
    ASSERT_TRUE(lire_reglages_bdh(ini, relu));
    EXPECT_EQ(relu.fichier_description, reglages.fichier_description);
    EXPECT_EQ(relu.prefixe, reglages.prefixe);
    EXPECT_EQ(relu.repertoire, reglages.repertoire);
    EXPECT_EQ(relu.contributeurs, reglages.contributeurs);
    EXPECT_EQ(relu.validateurs, reglages.validateurs);
    EXPECT_EQ(relu.site, reglages.site);
    // A missing file is reported by false, and this runs last so that relu has already been
    // compared.
    EXPECT_FALSE(lire_reglages_bdh(ini + QStringLiteral(".absent"), relu));
}

} // namespace
