/*
 * Walks UTF-8 XML in place and hands out one token per call of suivant(), with names, attribute
 * values and text as views into the caller's bytes. Each call moves the cursor and may replace the
 * current name, attributes or text, so what is needed must be taken before scanning on. Nesting is
 * kept as a plain count: an end tag's name is not compared with its start tag, and running out of
 * bytes is a normal end only at depth zero. References stay as written until ajouter_texte() or
 * decoder() undoes them.
 */
#include "io/balayeur_xml.h"

#include <charconv>
#include <cstring>

namespace classeur {

namespace {

bool blanc(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Cuts after the last colon: "table:table-cell" gives "table-cell", and a name without a colon
// comes back whole.
std::string_view sans_prefixe(std::string_view n)
{
    const size_t i = n.rfind(':');
    return i == std::string_view::npos ? n : n.substr(i + 1);
}

std::string_view sans_blancs_finaux(std::string_view n)
{
    while (!n.empty() && blanc(n.back()))
        n.remove_suffix(1);
    return n;
}

// Appends one code point as one to four bytes. U+20AC takes the three-byte branch and gives E2 82
// AC. The caller has already bounded the value to 0x10FFFF.
void utf8(char32_t c, std::string& s)
{
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

BalayeurXml::BalayeurXml(const QByteArray& octets)
    : p_(octets.constData()), fin_(octets.constData() + octets.size())
{
    // A byte order mark left in place would come out as a text token ahead of the first element.
    if (commence("\xEF\xBB\xBF")) p_ += 3;
}

BalayeurXml::Jeton BalayeurXml::suivant()
{
    // A self-closing tag such as <c/> yields two tokens: balise_ouvrante() returned debut and set
    // this flag, and the matching fin is made here without reading a byte. The name still held is
    // that element's.
    if (fin_en_attente_) {
        fin_en_attente_ = false;
        --profondeur_;
        return fin;
    }
    for (;;) {
        if (p_ >= fin_) return profondeur_ == 0 ? termine : erreur;
        if (*p_ != '<') {
            const char* a = p_;
            // With no further '<' the text runs to the end of the bytes, and the next call decides
            // between termine and erreur.
            p_ = chercher('<');
            texte_ = {a, static_cast<size_t>(p_ - a)};
            cdata_ = false;
            return texte;
        }
        // The order of these tests matters: comments and CDATA also begin with "<!", so the
        // general case must come after them or it would stop at the first '>' inside them.
        if (commence("<?")) {
            if (!sauter("?>")) return erreur;
        } else if (commence("<!--")) {
            if (!sauter("-->")) return erreur;
        } else if (commence("<![CDATA[")) {
            const char* a = p_ + 9;
            p_ = a;
            if (!sauter("]]>")) return erreur;
            texte_ = {a, static_cast<size_t>(p_ - 3 - a)};
            cdata_ = true;
            return texte;
        } else if (commence("<!")) {
            if (!sauter(">")) return erreur;
        } else if (commence("</")) {
            const char* a = p_ + 2;
            p_ = chercher('>');
            // Refusing an end tag when nothing is open keeps the depth from going negative.
            if (p_ >= fin_ || profondeur_ == 0) return erreur;
            nom_ = sans_blancs_finaux({a, static_cast<size_t>(p_ - a)});
            local_ = sans_prefixe(nom_);
            ++p_;
            --profondeur_;
            return fin;
        } else {
            return balise_ouvrante();
        }
    }
}

bool BalayeurXml::sauter_element()
{
    // Counted, not recursive: a file nested a million deep must not exhaust the stack.
    for (int niveau = 1;;) {
        // The count starts at 1 for the element already open. A self-closing child adds one and
        // takes it off again through its pending end.
        switch (suivant()) {
        case debut:
            ++niveau;
            break;
        case fin:
            if (--niveau == 0) return true;
            break;
        case texte:
            break;
        case termine:
        case erreur:
            return false;
        }
    }
}

// An absent attribute and one written with an empty value both give an empty view.
std::string_view BalayeurXml::attribut(std::string_view nom_qualifie) const
{
    for (const auto& [n, v] : attributs_)
        if (n == nom_qualifie) return v;
    return {};
}

std::string_view BalayeurXml::attribut_local(std::string_view local) const
{
    for (const auto& [n, v] : attributs_)
        if (sans_prefixe(n) == local) return v;
    return {};
}

// Declarations accumulate over the whole scan and are not dropped when their element closes; the
// first prefix met for the namespace wins. Only tags already scanned count, and a default "xmlns="
// is not recorded.
std::string BalayeurXml::prefixe(std::string_view uri) const
{
    for (const auto& [p, u] : espaces_)
        if (u == uri) return p;
    return {};
}

void BalayeurXml::ajouter_texte(std::string& s) const
{
    if (cdata_)
        s.append(texte_);
    else
        decoder(texte_, s);
}

void BalayeurXml::decoder(std::string_view brut, std::string& s)
{
    for (size_t i = 0; i < brut.size(); ++i) {
        const char c = brut[i];
        const size_t pv = c == '&' ? brut.find(';', i) : std::string_view::npos;
        if (pv == std::string_view::npos) {
            s += c;
            continue;
        }
        const std::string_view ref = brut.substr(i + 1, pv - i - 1);
        char32_t code = 0;
        if (ref == "lt")
            code = '<';
        else if (ref == "gt")
            code = '>';
        else if (ref == "amp")
            code = '&';
        else if (ref == "quot")
            code = '"';
        else if (ref == "apos")
            code = '\'';
        else if (ref.size() > 1 && ref[0] == '#') {
            const bool hexa = ref[1] == 'x' || ref[1] == 'X';
            unsigned v = 0;
            const auto r =
                std::from_chars(ref.data() + (hexa ? 2 : 1), ref.data() + ref.size(), v, hexa ? 16 : 10);
            // The digits must fill the whole reference: "#65" gives 65, while "#65z" leaves the
            // code at 0. Zero, overflow and values above 0x10FFFF are turned away too, and 0 then
            // means that nothing was recognised.
            if (r.ec == std::errc() && r.ptr == ref.data() + ref.size() && v > 0 && v <= 0x10FFFF) code = v;
        }
        if (code == 0) {
            s += c; // not a reference: kept as written
            continue;
        }
        utf8(code, s);
        // Stops on the ';', which the loop's own increment then steps over.
        i = pv;
    }
}

// Returns the end of the bytes when the character is absent, so the result can always close a
// range.
const char* BalayeurXml::chercher(char c) const
{
    const void* t = std::memchr(p_, c, static_cast<size_t>(fin_ - p_));
    return t ? static_cast<const char*>(t) : fin_;
}

bool BalayeurXml::commence(std::string_view s) const
{
    return static_cast<size_t>(fin_ - p_) >= s.size() && std::memcmp(p_, s.data(), s.size()) == 0;
}

bool BalayeurXml::sauter(std::string_view s)
{
    const std::string_view reste(p_, static_cast<size_t>(fin_ - p_));
    const size_t i = reste.find(s, 1);
    if (i == std::string_view::npos) return false;
    p_ += i + s.size();
    return true;
}

// Reads with its own cursor and moves p_ only once the tag is closed, so a broken tag returns
// erreur with p_ still on its '<'.
BalayeurXml::Jeton BalayeurXml::balise_ouvrante()
{
    const char* q = p_ + 1;
    const char* a = q;
    while (q < fin_ && !blanc(*q) && *q != '>' && *q != '/')
        ++q;
    nom_ = {a, static_cast<size_t>(q - a)};
    local_ = sans_prefixe(nom_);
    attributs_.clear();
    for (;;) {
        while (q < fin_ && blanc(*q))
            ++q;
        if (q >= fin_) return erreur;
        if (*q == '>') {
            p_ = q + 1;
            break;
        }
        if (*q == '/') {
            if (q + 1 >= fin_ || q[1] != '>') return erreur;
            p_ = q + 2;
            fin_en_attente_ = true;
            break;
        }
        const char* n = q;
        while (q < fin_ && *q != '=' && !blanc(*q) && *q != '>')
            ++q;
        const std::string_view nom_attribut(n, static_cast<size_t>(q - n));
        while (q < fin_ && blanc(*q))
            ++q;
        if (q >= fin_ || *q != '=') return erreur;
        ++q;
        while (q < fin_ && blanc(*q))
            ++q;
        if (q >= fin_ || (*q != '"' && *q != '\'')) return erreur;
        const char guillemet = *q++;
        const char* v = q;
        // The value ends at the same kind of quote that opened it, so '>' , '/' and the other
        // quote may stand inside.
        while (q < fin_ && *q != guillemet)
            ++q;
        if (q >= fin_) return erreur;
        const std::string_view valeur(v, static_cast<size_t>(q - v));
        attributs_.emplace_back(nom_attribut, valeur);
        if (nom_attribut.substr(0, 6) == "xmlns:")
            espaces_.emplace_back(std::string(nom_attribut.substr(6)), std::string(valeur));
        ++q;
    }
    ++profondeur_;
    return debut;
}

} // namespace classeur
