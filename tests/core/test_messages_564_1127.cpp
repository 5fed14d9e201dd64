/*
 * Checks the message table on disk as raw text, without loading it through the program's own
 * language code. Every test reads the file afresh through one helper, which reports an unreadable
 * file or invalid UTF-8 and returns the lines. The tests then look at the numbering, the shape of
 * the lines, whether the texts fit Windows-1252, and whether reserved numbers agree between
 * languages.
 */
#include "chemins_test.h"
#include "platform/fichier_texte.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>
#include <string>

namespace {

// Source table of messages 564..1127: number, where shown, then French, English, German, Spanish.
const std::string chemin_table =
    std::string(chemins_test::donnees) + "/../../data/langue/messages_564_1127.tsv";

QStringList lignes_table()
{
    QFile fichier(QDir::cleanPath(QString::fromStdString(chemin_table)));
    if (!fichier.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << chemin_table;
        // The failure is recorded before returning, so a test that loops over an empty list still
        // fails.
        return {};
    }
    const QByteArray octets = fichier.readAll();
    // The table is UTF-8 whatever it holds: a stray Windows-1252 byte would be misread.
    EXPECT_EQ(QString::fromUtf8(octets).toUtf8(), octets) << "the table is not valid UTF-8";
    QStringList lignes = QString::fromUtf8(octets).split(QLatin1Char('\n'));
    // A final newline leaves one empty piece after the split. Only that one is removed; a blank
    // line elsewhere stays and fails the tests.
    if (!lignes.isEmpty() && lignes.constLast().isEmpty()) lignes.removeLast();
    return lignes;
}

// Compares the encoded bytes with UTF-8: "é" is one byte, E9, in Windows-1252 but C3 A9 in UTF-8,
// so equal bytes mean the text didn't fit. Pure ASCII is the same in both and is accepted without
// comparing.
bool tient_en_windows_1252(const QString& texte)
{
    // The language files are written in the ANSI code page when everything fits.
    for (const QChar c : texte)
        if (c.unicode() > 0x7F) return encoder_texte(texte) != texte.toUtf8();
    return true;
}

TEST(Messages564a1127, ChaqueNumeroUneFoisDansLOrdre)
{
    const QStringList lignes = lignes_table();
    ASSERT_FALSE(lignes.isEmpty()) << chemin_table;
    // Both ends count: 1127 - 564 + 1 = 564 lines.
    ASSERT_EQ(lignes.size(), 1127 - 564 + 1);
    QSet<int> vus;
    int attendu = 564;
    for (const QString& ligne : lignes) {
        bool ok = false;
        const int n = ligne.section(QLatin1Char('\t'), 0, 0).toInt(&ok);
        ASSERT_TRUE(ok) << qPrintable(ligne);
        EXPECT_FALSE(vus.contains(n)) << n;
        vus.insert(n);
        EXPECT_EQ(n, attendu) << "lines must follow the numbers";
        ++attendu;
    }
}

TEST(Messages564a1127, SixColonnesEtAucunTexteVide)
{
    for (const QString& ligne : lignes_table()) {
        // The split is on line feeds alone, so a CRLF ending would leave a carriage return in the
        // last text.
        EXPECT_FALSE(ligne.contains(QLatin1Char('\r'))) << qPrintable(ligne);
        const QStringList champs = ligne.split(QLatin1Char('\t'));
        // Stops the test here, since a missing or extra tab shifts the languages.
        ASSERT_EQ(champs.size(), 6) << qPrintable(ligne);
        for (const QString& champ : champs)
            EXPECT_FALSE(champ.trimmed().isEmpty()) << qPrintable(ligne);
    }
}

TEST(Messages564a1127, TextesEncodablesEnWindows1252)
{
    for (const QString& ligne : lignes_table()) {
        const QStringList champs = ligne.split(QLatin1Char('\t'));
        // Starts at 2 to skip the number and the place, which aren't message texts.
        for (int i = 2; i < champs.size(); ++i)
            EXPECT_TRUE(tient_en_windows_1252(champs.at(i))) << qPrintable(champs.at(i));
    }
}

TEST(Messages564a1127, NumerosInutilisesNeutresDansLesQuatreLangues)
{
    const QStringList neutres = {QStringLiteral("(réservé)"), QStringLiteral("(reserved)"),
                                 QStringLiteral("(reserviert)"), QStringLiteral("(reservado)")};
    for (const QString& ligne : lignes_table()) {
        const QStringList champs = ligne.split(QLatin1Char('\t'));
        ASSERT_EQ(champs.size(), 6);
        // French sets the reference: if it is reserved, the other three must hold their own
        // reserved text, and otherwise none may.
        const bool reserve_fr = champs.at(2) == neutres.at(0);
        // A number is neutral in every language or in none.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(champs.at(2 + i) == neutres.at(i), reserve_fr) << qPrintable(ligne);
    }
}

} // namespace
