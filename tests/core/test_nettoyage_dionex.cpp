/*
 * Checks the clean-up of Dionex workbooks, first on single cells, then on whole files.
 * nettoyer_cellule decides the fate of one text; nettoyer_dionex applies the clean-up to a sheet
 * and writes the result beside the source under another name. The decimal separator is a global
 * setting, so each test sets the one it needs and restores the system's at the end.
 */
#include "chemins_test.h"
#include "io/nettoyage_dionex.h"
#include "platform/separateur.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString donnee(const char* nom)
{
    return (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/")) + QString::fromUtf8(nom);
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value.
QByteArray empreinte(const QString& f)
{
    QFile e(f);
    EXPECT_TRUE(e.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(e.readAll(), QCryptographicHash::Sha256);
}

// The texts "n.a" and "n.a." become empty and count as replacements, spaces around them ignored.
// Formulas, mixed signs such as "1.234,5" and codes such as "S12,b" are left alone.
TEST(NettoyageDionex, Cellule)
{
    struct Cas {
        char sep;
        const char* texte;
        bool change;
        const char* nouveau;
        bool remplacement;
    };
    // The new text is written with a point whatever the separator. With ',' set, "12.5" therefore
    // reports a change although the text stays "12.5", while "12,5" reports none.
    const Cas cas[] = {
        {'.', "n.a", true, "", true},       {'.', " n.a. ", true, "", true},
        {'.', "12,5", true, "12.5", false}, {'.', "12.5", false, "", false},
        {'.', "=A1*2,5", false, "", false}, {'.', "1.234,5", false, "", false},
        {'.', "S12,b", false, "", false},   {',', "12.5", true, "12.5", false},
        {',', "12,5", false, "", false},    {',', "-0.25E-3", true, "-0.25E-3", false},
    };
    for (const Cas& c : cas) {
        definir_separateur_decimal(QLatin1Char(c.sep));
        // A marker, so that a result never written cannot pass for the expected empty text.
        QString nouveau = QStringLiteral("?");
        bool remplacement = false;
        EXPECT_EQ(nettoyer_cellule(QString::fromUtf8(c.texte), nouveau, remplacement), c.change) << c.texte;
        if (!c.change) continue;
        EXPECT_EQ(nouveau.toStdString(), c.nouveau) << c.texte;
        EXPECT_EQ(remplacement, c.remplacement) << c.texte;
    }
    separateur_decimal_du_systeme();
}

// The copy holds numbers and no "n.a" in the cleaned block; the source is never written.
TEST(NettoyageDionex, CopieDuClasseur)
{
    definir_separateur_decimal(u'.');
    QTemporaryDir dossier;
    const QString source = dossier.filePath(QStringLiteral("analyses dionex.xlsx"));
    // The source is copied first because the cleaned workbook is written in the source's own
    // folder.
    ASSERT_TRUE(QFile::copy(donnee("prn/dionex.xlsx"), source));
    const QByteArray avant = empreinte(source);
    // Sheets are numbered from 1.
    const ResultatNettoyage r = nettoyer_dionex(source, 2);
    ASSERT_TRUE(r.classeur.ok()) << r.classeur.detail.toStdString();
    EXPECT_EQ(r.copie, dossier.filePath(QStringLiteral("analyses dionex_nettoye.xlsx")));
    EXPECT_EQ(r.remplacements, 2);
    EXPECT_EQ(r.numerisations, 3);
    EXPECT_EQ(empreinte(source), avant);

    QStringList noms;
    FeuilleClasseur f;
    ASSERT_TRUE(lire_classeur(r.copie, noms, 2, &f).ok());
    EXPECT_EQ(noms, (QStringList{u"Notes"_qs, u"Cations"_qs}));
    // "1.234,5" stays as the cell test demands, and column 6 keeps its "n.a" and "12,5" because it
    // lies outside the cleaned block.
    const struct {
        int ligne, colonne;
        const char* texte;
    } cellules[] = {{2, 2, ""},        {2, 3, "12.5"}, {3, 2, "3.25"}, {3, 3, ""},     {4, 2, "0.5"},
                    {3, 4, "1.234,5"}, {2, 4, "3.5"},  {2, 6, "n.a"},  {4, 6, "12,5"}, {1, 1, "Nom"}};
    for (const auto& c : cellules)
        EXPECT_EQ(f.lire_cellule(c.ligne, c.colonne).toStdString(), c.texte) << c.ligne << "," << c.colonne;

    // Another format gives a new workbook of the sheet alone.
    const QString ods = dossier.filePath(QStringLiteral("cellules.ods"));
    ASSERT_TRUE(QFile::copy(donnee("classeurs/cellules.ods"), ods));
    QStringList noms_ods;
    FeuilleClasseur lue;
    ASSERT_TRUE(lire_classeur(ods, noms_ods, 1, &lue).ok());
    const ResultatNettoyage o = nettoyer_dionex(ods, 1);
    ASSERT_TRUE(o.classeur.ok()) << o.classeur.detail.toStdString();
    QStringList noms_copie;
    FeuilleClasseur copie;
    ASSERT_TRUE(lire_classeur(o.copie, noms_copie, 1, &copie).ok());
    // Only the cleaned sheet is carried over, under its own name.
    EXPECT_EQ(noms_copie, QStringList{noms_ods.value(0)});
    // Every cell the clean-up leaves alone is copied as it is.
    int copiees = 0;
    for (int l = 1; l <= lue.nb_lignes(); ++l)
        for (int c = 1; c <= lue.nb_colonnes(); ++c) {
            QString nouveau;
            bool remplacement = false;
            // The cell function itself picks out the cells to skip, so what is left must match the
            // source exactly.
            if (nettoyer_cellule(lue.lire_cellule(l, c), nouveau, remplacement)) continue;
            EXPECT_EQ(copie.lire_cellule(l, c), lue.lire_cellule(l, c)) << l << "," << c;
            ++copiees;
        }
    // Guards against a loop that passes because it compared next to nothing.
    EXPECT_GT(copiees, 10);
    separateur_decimal_du_systeme();
}

} // namespace
