// The byte scanner that reads worksheets and .ods contents.
#include "io/balayeur_xml.h"

#include <gtest/gtest.h>

namespace {

using classeur::BalayeurXml;

// Every token of a text, written back in one line: <nom a=v>, </nom>, "texte".
std::string jetons(const char* xml, bool& ok)
{
    const QByteArray octets(xml);
    BalayeurXml b(octets);
    std::string r;
    // Leaves only on termine or erreur, and both return the tokens gathered so far, so a refused
    // text still shows what was read before the fault.
    for (;;) {
        switch (b.suivant()) {
        case BalayeurXml::debut:
            // The opening tag prints nom(), prefix kept, while the closing one prints local():
            // <x:c a='1'/> gives <x:c a=1></c>, a self-closed element yielding both tokens.
            r += '<' + std::string(b.nom());
            if (!b.attribut("a").empty()) r += " a=" + std::string(b.attribut("a"));
            r += '>';
            break;
        case BalayeurXml::fin:
            r += "</" + std::string(b.local()) + '>';
            break;
        case BalayeurXml::texte: {
            std::string t;
            b.ajouter_texte(t);
            r += '"' + t + '"';
            break;
        }
        case BalayeurXml::termine:
            ok = true;
            return r;
        case BalayeurXml::erreur:
            ok = false;
            return r;
        }
    }
}

TEST(BalayeurXml, JetonsEtErreurs)
{
    // For a refused text, jetons is what comes before the fault: "<r><c/" leaves "<r>", since an
    // unfinished tag yields no token.
    struct Cas {
        const char* xml;
        bool ok;
        const char* jetons;
    } cas[] = {
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?><r><x:c a='1'/></r>", true, "<r><x:c a=1></c></r>"},
        {"<r>a &lt;&amp;&gt; &#176;&#xE9; &inconnu; &</r>", true,
         "<r>\"a <&> \xC2\xB0\xC3\xA9 &inconnu; &\"</r>"},
        {"<r><!-- <c> --><![CDATA[<b>&amp;]]></r>", true, "<r>\"<b>&amp;\"</r>"},
        {"<!DOCTYPE r><r a = \"x y\" ></r >", true, "<r a=x y></r>"},
        {"<r><c>", false, "<r><c>"},
        {"<r></r></r>", false, "<r></r>"},
        {"<r a=\"1></r>", false, ""},
        {"<r><c/", false, "<r>"},
        {"<r><!-- sans fin", false, "<r>"},
    };
    for (const Cas& c : cas) {
        bool ok = false;
        EXPECT_EQ(jetons(c.xml, ok), c.jetons) << c.xml;
        EXPECT_EQ(ok, c.ok) << c.xml;
    }
}

TEST(BalayeurXml, EspacesDeNomsEtSautDElements)
{
    const QByteArray octets(
        "<d xmlns:t=\"urn:table\" xmlns:o=\"urn:office\"><t:a o:v=\"1\"><t:b><t:c/></t:b>x</t:a>"
        "<t:z t:n=\"A &amp; B\"/></d>");
    BalayeurXml b(octets);
    ASSERT_EQ(b.suivant(), BalayeurXml::debut);
    EXPECT_EQ(b.prefixe("urn:table"), "t");
    EXPECT_EQ(b.prefixe("urn:absent"), "");
    ASSERT_EQ(b.suivant(), BalayeurXml::debut);
    EXPECT_EQ(b.attribut("o:v"), "1");
    EXPECT_EQ(b.attribut_local("v"), "1");
    // Called just after the start token of t:a, it must consume the nested t:b, the text x and
    // </t:a>, so that the next token is the start of t:z.
    EXPECT_TRUE(b.sauter_element());
    ASSERT_EQ(b.suivant(), BalayeurXml::debut);
    EXPECT_EQ(b.nom(), "t:z");
    std::string nom;
    // Entities in an attribute go through decoder, which appends or writes into nom: &amp; comes
    // out as a plain &.
    BalayeurXml::decoder(b.attribut("t:n"), nom);
    EXPECT_EQ(nom, "A & B");
}

} // namespace
