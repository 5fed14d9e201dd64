#include "core/texte_virgules.h"

#include <gtest/gtest.h>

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
