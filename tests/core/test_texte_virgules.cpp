#include "core/texte_virgules.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Comma text as the program's files have always held it.
struct CasVirgules {
    const char* ligne;
    std::vector<const char*> champs;
};

const CasVirgules cas_lecture[] = {
    {"a,b", {"a", "b"}},
    {"a b", {"a", "b"}},
    {"a b\tc", {"a", "b", "c"}},
    {" a , b ", {"a", "b"}},
    {"\"a b\",c", {"a b", "c"}},
    {"\"H2O + CO2  <=> H2CO3\",K0", {"H2O + CO2  <=> H2CO3", "K0"}},
    {"\"dit \"\"oui\"\"\",x", {"dit \"oui\"", "x"}},
    {"\"dit \"\"x\"\"\",\" \"", {"dit \"x\"", " "}},
    {"a,,b", {"a", "", "b"}},
    {"a,,b,", {"a", "", "b", ""}},
    {"a,", {"a", ""}},
    {",a", {"", "a"}},
    {"\"\"", {""}},
    {"\"x,y\",\"\"", {"x,y", ""}},
    {"", {}},
};

TEST(TexteVirgules, LectureCommeLesFichiersHistoriques)
{
    for (const CasVirgules& c : cas_lecture) {
        QStringList attendu;
        for (const char* s : c.champs)
            attendu.append(QString::fromUtf8(s));
        EXPECT_EQ(lire_texte_virgules(QString::fromUtf8(c.ligne)), attendu) << c.ligne;
        // What is written reads back the same.
        EXPECT_EQ(lire_texte_virgules(en_texte_virgules(attendu)), attendu) << c.ligne;
    }
}

// A stray NUL (a damaged file) is read as a blank: the line is read to its end.
TEST(TexteVirgules, CaractereNulLuCommeUnBlanc)
{
    const QString ligne = QStringLiteral("a,b") + QChar(0) + QStringLiteral("c,") + QChar(0);
    EXPECT_EQ(lire_texte_virgules(ligne),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(lire_texte_virgules(QString(QChar(0))), QStringList{});
}

// The reading rule written plainly, one character at a time: the reader, which
// classifies a whole line at once and walks its fields by bit operations, must
// agree with it on any line.
QStringList lecture_de_reference(QStringView l)
{
    QStringList champs;
    const qsizetype n = l.size();
    qsizetype i = 0;
    auto blancs = [&] {
        while (i < n && l[i].unicode() <= u' ')
            ++i;
    };
    blancs();
    while (i < n) {
        QString champ;
        if (l[i] == u'"') {
            ++i;
            while (i < n) {
                if (l[i] != u'"')
                    champ += l[i++];
                else if (i + 1 < n && l[i + 1] == u'"') {
                    champ += u'"';
                    i += 2;
                } else {
                    ++i;
                    break;
                }
            }
        } else {
            while (i < n && l[i].unicode() > u' ' && l[i] != u',')
                champ += l[i++];
        }
        champs.append(champ);
        blancs();
        if (i < n && l[i] == u',') {
            if (i + 1 == n) champs.append(QString());
            ++i;
            blancs();
        }
    }
    return champs;
}

TEST(TexteVirgules, LignesAuHasardLuesCommeParLaRegle)
{
    // Short alphabets make commas, quotes and blanks meet in every order; long
    // lines put fields across the reader's blocks of 16 and 64 characters.
    const char16_t alphabet[] = {u'a', u'7',  u'.',  u',',      u',',     u'"',
                                 u' ', u'\t', u'\0', u'\u00e9', u'\u2013'};
    std::mt19937 alea(12345);
    std::uniform_int_distribution<int> lettre(0, static_cast<int>(std::size(alphabet)) - 1);
    std::uniform_int_distribution<int> longueur(0, 300);
    for (int essai = 0; essai < 3000; ++essai) {
        QString ligne;
        const int n = longueur(alea);
        for (int k = 0; k < n; ++k)
            ligne += QChar(alphabet[lettre(alea)]);
        // Read from the middle of a longer text, as lines are.
        const QString texte = QStringLiteral("x\n") + ligne + QStringLiteral("\ny");
        const QStringView vue = QStringView(texte).sliced(2, ligne.size());
        ASSERT_EQ(lire_texte_virgules(vue), lecture_de_reference(vue)) << ligne.toStdString();
    }
}

TEST(TexteVirgules, LignesDUnTableauLuesEnParallele)
{
    // Enough lines to be shared among threads: each comes back in its place.
    QStringList lignes;
    for (int r = 0; r < 5000; ++r)
        lignes.append(QStringLiteral("%1,\"Forage n° %1\",,%2").arg(r).arg(r * 0.5));
    std::vector<QStringView> vues(lignes.begin(), lignes.end());
    const std::vector<LigneTexte> lues = lire_lignes_virgules(vues);
    ASSERT_EQ(lues.size(), vues.size());
    for (int r = 0; r < 5000; r += 499) {
        ASSERT_EQ(lues[r].nb_champs(), 4);
        EXPECT_EQ(lues[r].champ(1), QStringLiteral("Forage n° %1").arg(r));
        EXPECT_EQ(lues[r].champ(3), QString::number(r * 0.5));
    }
}

TEST(TexteVirgules, EcritureEntoureBlancsVirgulesGuillemetsEtTabulations)
{
    EXPECT_EQ(en_texte_virgules({QStringLiteral("a b"), QStringLiteral("c,d"), QStringLiteral("q\""),
                                 QString(), QStringLiteral("x"), QStringLiteral("t\tu")}),
              QStringLiteral("\"a b\",\"c,d\",\"q\"\"\",,x,\"t\tu\""));
    EXPECT_EQ(en_texte_virgules({QString()}), QStringLiteral("\"\""));
    EXPECT_EQ(en_texte_virgules({QString(), QString()}), QStringLiteral(","));
    EXPECT_EQ(en_texte_virgules({QStringLiteral("Libellé"), QStringLiteral("T°C")}),
              QStringLiteral("Libellé,T°C"));
    EXPECT_EQ(
        en_texte_virgules({QStringLiteral("n°"), QStringLiteral("a b"), QString(), QStringLiteral("x,y")}),
        QStringLiteral("n°,\"a b\",,\"x,y\""));
}

} // namespace
