// recalc reads the units of a file and of its headers as the program does:
// measured zeros stay 0, each column is converted by its own unit, and every
// column it leaves out is named on its error stream.
#include "chemins_test.h"
#include "core/langue.h"
#include "core/texte_virgules.h"
#include "core/util_nombres.h"
#include "fenetres/outils_import.h"
#include "platform/fichier_texte.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

QString classeur(const char* nom)
{
    return (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/classeurs/")) + u8(nom);
}

// The value of a column in analysis row r of a project file's data (a computed
// cell holds its other values after a "|"), trimmed; "<absent>" when the
// column is not there.
QString cellule_du_projet(const QString& texte, const char* colonne, int r)
{
    const QStringList lignes = section_donnees(texte).split(QStringLiteral("\r\n"));
    // "~DONNEES", the row count, the headers, then the rows.
    if (lignes.size() < 3 + r) return QStringLiteral("<absent>");
    const QStringList entetes = lire_texte_virgules(lignes[2]);
    const qsizetype c = entetes.indexOf(u8(colonne));
    if (c < 0) return QStringLiteral("<absent>");
    return lire_texte_virgules(lignes[2 + r]).value(c).section(QLatin1Char('|'), 0, 0).trimmed();
}

struct Attendu {
    const char* colonne;
    int ligne;
    double valeur;
};

// What a table gives, in each of the formats it is published in.
struct Attente {
    std::vector<Attendu> valeurs;
    std::vector<const char*> vides;   // cells left empty
    std::vector<const char*> nommees; // texts of the error stream
};

struct CasRecalcUnites {
    const char* fichier;
    const char* feuille; // --sheet; nullptr: the first
    const Attente* attente;
};

class RecalcUnites : public ImportFenetre, public ::testing::WithParamInterface<CasRecalcUnites> {};

TEST_P(RecalcUnites, ValeursEtColonnesLaissees)
{
    if (!QFile::exists(programme_recalc())) GTEST_SKIP() << "recalc is not built";
    const CasRecalcUnites& cas = GetParam();
    QTemporaryDir maison;
    const QString sortie = maison.filePath(QStringLiteral("sortie.vrn"));
    QStringList arguments;
    if (cas.feuille) arguments << QStringLiteral("--sheet") << u8(cas.feuille);
    QProcess p;
    lancer_recalc(p, maison, arguments << classeur(cas.fichier) << sortie);
    const QString erreurs = QString::fromUtf8(p.readAllStandardError());
    ASSERT_EQ(p.exitCode(), 0) << erreurs.toStdString();
    const LectureTexte lu = lire_fichier_texte(sortie);
    ASSERT_TRUE(lu.ok);
    for (const Attendu& a : cas.attente->valeurs) {
        const QString v = cellule_du_projet(lu.texte, a.colonne, a.ligne);
        ASSERT_FALSE(v.isEmpty()) << a.colonne << " " << a.ligne;
        ASSERT_NE(v, u8("<absent>")) << a.colonne;
        EXPECT_NEAR(str_en_reel(v), a.valeur, std::abs(a.valeur) * 1e-3)
            << a.colonne << " " << v.toStdString();
    }
    for (const char* colonne : cas.attente->vides)
        EXPECT_TRUE(cellule_du_projet(lu.texte, colonne, 1).isEmpty()) << colonne;
    for (const char* texte : cas.attente->nommees)
        EXPECT_TRUE(erreurs.contains(u8(texte))) << texte << "\n" << erreurs.toStdString();
}

// Measured zeros in meq/L.
const Attente zeros = {{{"Ca", 1, 50.1}, {"Mg", 1, 0}, {"Cl", 1, 0}, {"SO4", 1, 0}, {"Na", 2, 0}}, {"K"}, {}};
// A unit in each header, one of them not readable.
const Attente unites = {{{"Ca", 1, 60.12},
                         {"Mg", 1, 24.305},
                         {"Na", 1, 11.495},
                         {"Cl", 1, 25},
                         {"HCO3", 1, 304.82},
                         {"NO3", 1, 9.296},
                         {"Fer", 1, 0.12},
                         {"c25°C", 1, 1250}},
                        {"Sr"},
                        {"Sr (µmol/L)", "Temperature (°F)", "Turbidity"}};
// A public database's export.
const Attente export_public = {{{"Ca", 2, 88.0},
                                {"Na", 2, 45.2},
                                {"Cl", 2, 62.0},
                                {"SO4", 2, 65.0},
                                {"pH", 2, 7.15},
                                {"HCO3", 2, 323.11}},
                               {},
                               {"Turbidity (NTU)", "Agency code"}};

const CasRecalcUnites cas_recalc[] = {
    {"unites_zeros.csv", nullptr, &zeros},          {"unites_entetes.xlsx", "zeros", &zeros},
    {"unites_entetes.csv", nullptr, &unites},       {"unites_entetes.xlsx", "unites", &unites},
    {"export_public.csv", nullptr, &export_public}, {"unites_entetes.xlsx", "export", &export_public},
};

INSTANTIATE_TEST_SUITE_P(Fichiers, RecalcUnites, ::testing::ValuesIn(cas_recalc));

} // namespace
