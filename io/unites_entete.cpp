/*
 * Turns the header of an imported column into a name, a unit and a chemical form, and works out
 * how the column's values become those of a program column. analyser_entete takes the header
 * apart; lecture_colonne sets the result against the nature of the target column and yields either
 * a refusal text or a factor and perhaps a unit. convertir_valeur then applies these to one value
 * at a time, with the unit of the whole file standing in where the header gives none. The target
 * column is chosen by the caller. The last functions recognise the program's own headers and word
 * the message about columns left out.
 */
#include "io/unites_entete.h"

#include "core/colonnes.h"
#include "core/langue.h"
#include "core/tableau.h"
#include "core/util_nombres.h"

#include <QRegularExpression>

namespace {

// Molar masses of the species a value may be counted as (g/mol).
constexpr double masse_azote = 14.0067;
constexpr double masse_phosphore = 30.9738;
constexpr double masse_caco3 = 100.0869;

QString l1(const char* s)
{
    return QString::fromLatin1(s);
}

// Lower-cased, micro signs as "u", blanks collapsed.
QString forme_simple(const QString& s)
{
    // Brings typographic variants to one spelling, which the patterns and the unit table rely on:
    // "mg·L⁻¹" becomes "mg l-1", and genre_du_texte then drops the blank and finds "mgl-1". The
    // masculine ordinal sign is often typed for the degree sign, so it becomes one.
    QString r = s.toLower();
    r.replace(QChar(0x00B5), QLatin1Char('u')).replace(QChar(0x03BC), QLatin1Char('u'));
    r.replace(QChar(0x207B), QLatin1Char('-')).replace(QChar(0x00B9), QLatin1Char('1'));
    r.replace(QChar(0x00B7), QLatin1Char(' ')).replace(QChar(0x00BA), QChar(0x00B0));
    return r.simplified();
}

// "at 25 deg C", "à 25°C", "@25C": the temperature a conductivity refers to, not a unit.
const QRegularExpression& reference_temperature()
{
    // Expects text already passed through forme_simple, since the pattern has lower case letters
    // alone. A number is required, so the unit "°c" by itself stays, while "us/cm at 25°c" is cut
    // to "us/cm". The final lookahead keeps the match from ending inside a word.
    static const QRegularExpression r(
        QStringLiteral("(?:\\s*(?:at|à|a|@|,))?\\s*\\d+(?:[.,]\\d+)?\\s*(?:°\\s*c|deg(?:rees?)?\\.?\\s*c(?:"
                       "elsius)?|degc|°|c)(?![a-z])"));
    return r;
}

// Finds the species after "as", "en" and the like, in lower-cased text. The whole match is what
// unite_du_texte cuts out: "mg/l as n" gives the form "n" and leaves "mg/l".
const QRegularExpression& forme_apres_as()
{
    static const QRegularExpression r(
        QStringLiteral("(?:^|\\s)(?:as|en|exprim[ée]e?s? en|expressed as)\\s+([a-z][a-z0-9]*)(?![a-z0-9])"));
    return r;
}

// Words that begin a unit: a bracket whose text begins so, or holds "/", "%",
// "°" or "‰", is a unit, known or not; any other bracket names a species or a
// qualifier ("(NO3)", "(II)", "(total)").
bool ressemble_a_une_unite(const QString& s)
{
    if (s.contains(QLatin1Char('/')) || s.contains(QLatin1Char('%')) || s.contains(QChar(0x00B0)) ||
        s.contains(QChar(0x2030)))
        return true;
    static const QStringList debuts = {l1("mg"),
                                       l1("ug"),
                                       l1("ng"),
                                       l1("kg"),
                                       l1("mol"),
                                       l1("mmol"),
                                       l1("umol"),
                                       l1("meq"),
                                       QStringLiteral("méq"),
                                       l1("eq"),
                                       l1("mval"),
                                       l1("ms"),
                                       l1("us"),
                                       l1("mv"),
                                       l1("tu"),
                                       l1("ut"),
                                       l1("pmc"),
                                       l1("pcm"),
                                       l1("ppm"),
                                       l1("ppb"),
                                       l1("ppt"),
                                       l1("ntu"),
                                       l1("fnu"),
                                       l1("jtu"),
                                       l1("m"),
                                       l1("cm"),
                                       l1("mm"),
                                       l1("l"),
                                       l1("ml"),
                                       l1("units"),
                                       l1("unit"),
                                       QStringLiteral("unités"),
                                       QStringLiteral("unité"),
                                       l1("standard"),
                                       l1("std"),
                                       l1("su"),
                                       l1("ph"),
                                       l1("deg"),
                                       l1("degc"),
                                       l1("degf"),
                                       l1("celsius"),
                                       l1("fahrenheit"),
                                       l1("per"),
                                       l1("umho"),
                                       l1("umhos"),
                                       l1("mmho"),
                                       l1("micromhos"),
                                       l1("microsiemens")};
    // The whole leading run of letters is compared, not a prefix: "mg l-1" gives "mg", a unit,
    // while "magnesium" is not taken for "m". Text that begins with a digit or a sign gives an
    // empty word and is no unit, unless one of the signs above was found.
    static const QRegularExpression mot(QStringLiteral("^[a-zé]+"));
    const QString premier = mot.match(s).captured(0);
    return !premier.isEmpty() && debuts.contains(premier);
}

// Expects the output of forme_simple. Blanks are dropped so that "standard units" and
// "standardunits" are one entry. An empty text gives aucune and a text without an entry gives
// inconnue; lecture_colonne treats the two differently, as the first falls back on a default and
// the second is refused.
GenreUnite genre_du_texte(const QString& simple)
{
    QString c = simple;
    c.remove(QLatin1Char(' '));
    if (c.isEmpty()) return GenreUnite::aucune;
    // Tested by prefix, unlike the table below, so a reference standard may follow the sign, as in
    // "‰ VSMOW".
    if (c.startsWith(QChar(0x2030)) || c.startsWith(l1("permil")) || c.startsWith(l1("o/oo")) ||
        c.startsWith(l1("%o")))
        return GenreUnite::pour_mille;
    struct Texte {
        const char* texte;
        GenreUnite genre;
    };
    // Entries must be lower case, without blanks and with "u" for micro, or the exact comparison
    // below cannot find them. A new unit whose text has none of the signs tested in
    // ressemble_a_une_unite also needs its first word in the list there, otherwise unite_du_texte
    // drops it before it gets here.
    static const Texte textes[] = {
        {"mg/l", GenreUnite::mg_l},
        {"mg/dm3", GenreUnite::mg_l},
        {"mgl-1", GenreUnite::mg_l},
        {"mg.l-1", GenreUnite::mg_l},
        {"ppm", GenreUnite::mg_l},
        {"mg/litre", GenreUnite::mg_l},
        {"mg/liter", GenreUnite::mg_l},
        {"ug/l", GenreUnite::ug_l},
        {"ugl-1", GenreUnite::ug_l},
        {"ug.l-1", GenreUnite::ug_l},
        {"ppb", GenreUnite::ug_l},
        {"meq/l", GenreUnite::meq_l},
        {"meql-1", GenreUnite::meq_l},
        {"meq.l-1", GenreUnite::meq_l},
        {"mval/l", GenreUnite::meq_l},
        {"mmol/l", GenreUnite::mmol_l},
        {"mmoll-1", GenreUnite::mmol_l},
        {"mmol.l-1", GenreUnite::mmol_l},
        {"us/cm", GenreUnite::us_cm},
        {"us", GenreUnite::us_cm},
        {"umho/cm", GenreUnite::us_cm},
        {"umhos/cm", GenreUnite::us_cm},
        {"micromhos/cm", GenreUnite::us_cm},
        {"microsiemens/cm", GenreUnite::us_cm},
        {"uscm-1", GenreUnite::us_cm},
        {"us.cm-1", GenreUnite::us_cm},
        {"ms/cm", GenreUnite::ms_cm},
        {"ms", GenreUnite::ms_cm},
        {"mmho/cm", GenreUnite::ms_cm},
        {"mscm-1", GenreUnite::ms_cm},
        {"ms.cm-1", GenreUnite::ms_cm},
        {"c", GenreUnite::degre_c},
        {"degc", GenreUnite::degre_c},
        {"deg.c", GenreUnite::degre_c},
        {"degreesc", GenreUnite::degre_c},
        {"celsius", GenreUnite::degre_c},
        {"f", GenreUnite::degre_f},
        {"degf", GenreUnite::degre_f},
        {"tu", GenreUnite::tu},
        {"ut", GenreUnite::tu},
        {"t.u.", GenreUnite::tu},
        {"u.t.", GenreUnite::tu},
        {"pmc", GenreUnite::pmc},
        {"pcm", GenreUnite::pmc},
        {"%modern", GenreUnite::pmc},
        {"mv", GenreUnite::mv},
        {"standardunits", GenreUnite::unites_ph},
        {"stdunits", GenreUnite::unites_ph},
        {"units", GenreUnite::unites_ph},
        {"su", GenreUnite::unites_ph},
        {"ph", GenreUnite::unites_ph},
        {"phunits", GenreUnite::unites_ph},
        {"unitésph", GenreUnite::unites_ph},
        {"unitéph", GenreUnite::unites_ph},
        {"uph", GenreUnite::unites_ph},
    };
    // "°C", "°f": the degree sign, then the letter.
    if (c.startsWith(QChar(0x00B0))) {
        const QString reste = c.mid(1);
        if (reste == QLatin1String("c") || reste == QLatin1String("celsius")) return GenreUnite::degre_c;
        // Fahrenheit and French degrees share one value. Among the columns whose unit is checked,
        // lecture_colonne accepts it for TAC alone, so a temperature in °F is refused rather than
        // read as °C.
        if (reste == QLatin1String("f") || reste == QLatin1String("fr")) return GenreUnite::degre_f;
        return GenreUnite::inconnue;
    }
    // Decoded as UTF-8 because some entries hold "é", which Latin-1 decoding would split into two
    // characters.
    for (const Texte& t : textes)
        if (c == QString::fromUtf8(t.texte)) return t.genre;
    return GenreUnite::inconnue;
}

// The text of a bracket (or of a unit written after the name) read as a unit.
// nullopt: it is no unit (a species, a qualifier).
std::optional<UniteEntete> unite_du_texte(const QString& brut, bool entre_crochets)
{
    // Peels the text in a fixed order: reference temperature, then form, then what is left as the
    // unit. "mg/L as N" becomes "mg/l as n", gives the form N, and leaves "mg/l", read as mg_l.
    // texte keeps the spelling of the header because the refusal message shows it.
    UniteEntete u;
    u.texte = brut.trimmed();
    QString s = forme_simple(brut);
    // Must come before the unit is looked up: the table is compared exactly, so "us/cm at 25°c"
    // would be unknown with its temperature still there.
    s.replace(reference_temperature(), QString());
    s = s.simplified();
    const QRegularExpressionMatch as = forme_apres_as().match(s);
    if (as.hasMatch()) {
        u.forme = as.captured(1).toUpper();
        s.remove(as.capturedStart(0), as.capturedLength(0));
        s = s.simplified();
    }
    if (u.forme.isEmpty()) {
        // "mg N/L", then "mg/L N", "mg/L-N", "mg/L NO3".
        static const QRegularExpression milieu(
            QStringLiteral("^(mg|ug|ng|mmol|meq)\\s+([a-z][a-z0-9]*)\\s*/\\s*l$"));
        static const QRegularExpression apres(QStringLiteral("^(\\S+/l)\\s*[-\\s]\\s*([a-z][a-z0-9]*)$"));
        // In both patterns the species is cut out and a plain unit is left: "mg n/l" gives N and
        // "mg/l", and so does "mg/l-n". The fixed "/l" at the end of the first pattern is why it
        // can be rebuilt as text.
        if (const QRegularExpressionMatch m = milieu.match(s); m.hasMatch()) {
            u.forme = m.captured(2).toUpper();
            s = m.captured(1) + QStringLiteral("/l");
        } else if (const QRegularExpressionMatch a = apres.match(s); a.hasMatch()) {
            u.forme = a.captured(2).toUpper();
            s = a.captured(1);
        }
    }
    // A species alone: "(as N)", "(N)", "(CaCO3)" give the form, not a unit.
    if (!u.forme.isEmpty() && s.isEmpty()) return u;
    // Bare letters count as a form inside brackets only. As the last word of a header, as in "NO3
    // N", they are left in the name for forme_du_nom to judge against the species before them.
    if (entre_crochets &&
        (s == QLatin1String("n") || s == QLatin1String("p") || s == QLatin1String("caco3"))) {
        u.forme = s.toUpper();
        return u;
    }
    // "(25°C)" is empty once its temperature is gone, but the raw text holds a digit, so it counts
    // as a unit text and leaves the name. An empty bracket "()" holds none and gives nullopt.
    if (s.isEmpty()) {
        // Only a reference temperature: "(25°C)".
        if (!u.forme.isEmpty() || forme_simple(brut).contains(QRegularExpression(QStringLiteral("\\d"))))
            return u;
        return std::nullopt;
    }
    if (!ressemble_a_une_unite(s) && !u.forme.isEmpty()) {
        // "(as N)" with a word that is no unit: a qualifier beside the form.
        return u;
    }
    // With nullopt the bracket stays part of the name and analyser_entete tries the next one,
    // which is how "Fe(II)" keeps its "(II)".
    if (!ressemble_a_une_unite(s)) return std::nullopt;
    // The genre may still be inconnue: "mg/kg" passes for a unit through its "/" but has no entry
    // in the table. Returning it, rather than nullopt, lets lecture_colonne refuse the column
    // instead of taking the number as if no unit stood there.
    u.genre = genre_du_texte(s);
    return u;
}

// Bracket groups "(...)" and "[...]" of s, last first: their start and end (exclusive).
struct Groupe {
    qsizetype debut, fin;
};
// In "Fe(II) (mg/L)" the groups are 2 to 6 and 7 to 13, returned as 7 to 13 first, because a unit
// usually stands after the qualifiers. Only brackets of the opening kind are counted for nesting,
// so a "[" inside "(...)" does not disturb the match.
QList<Groupe> groupes_entre_crochets(const QString& s)
{
    QList<Groupe> g;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar ouvre = s.at(i);
        if (ouvre != QLatin1Char('(') && ouvre != QLatin1Char('[')) continue;
        const QChar ferme = ouvre == QLatin1Char('(') ? QLatin1Char(')') : QLatin1Char(']');
        int niveau = 0;
        qsizetype j = i;
        for (; j < s.size(); ++j) {
            if (s.at(j) == ouvre) ++niveau;
            if (s.at(j) == ferme && --niveau == 0) break;
        }
        // An unclosed bracket runs to the end of the header.
        g.prepend({i, std::min(j + 1, s.size())});
        // Resumes after the closing bracket, so inner brackets are not listed as groups of their
        // own.
        i = j;
    }
    return g;
}

// Compares the whole text between two commas, not its words, so a phrase such as "total
// recoverable" needs its own entry. The signature also suits std::all_of in analyser_entete.
bool qualificatif(const QString& mot)
{
    static const QStringList mots = {l1("dissolved"),
                                     l1("total"),
                                     l1("field"),
                                     l1("filtered"),
                                     l1("unfiltered"),
                                     l1("lab"),
                                     l1("laboratory"),
                                     l1("water"),
                                     l1("recoverable"),
                                     l1("total recoverable"),
                                     l1("in situ"),
                                     l1("insitu"),
                                     QStringLiteral("dissous"),
                                     QStringLiteral("dissoute"),
                                     QStringLiteral("totale"),
                                     QStringLiteral("terrain"),
                                     QStringLiteral("filtré"),
                                     QStringLiteral("filtrée"),
                                     QStringLiteral("non filtré"),
                                     QStringLiteral("labo"),
                                     QStringLiteral("laboratoire"),
                                     QStringLiteral("eau"),
                                     QStringLiteral("sur site")};
    return mots.contains(mot.simplified().toLower());
}

// "NO3-N", "N-NO3", "Nitrate as N", "PO4-P": the name and the element.
bool forme_du_nom(QString& nom, QString& forme)
{
    // A separator is required before the final letter, so "Mn" is not split into "M" and "n". nom
    // and forme are written only on success; on false both are as the caller left them.
    static const QRegularExpression apres(QStringLiteral("^(.*\\S)\\s*(?:[-_ ]\\s*|\\s+as\\s+)(n|p)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression avant(QStringLiteral("^(n|p)\\s*[-_]\\s*(\\S.*)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString base, element;
    if (const QRegularExpressionMatch m = apres.match(nom); m.hasMatch()) {
        base = m.captured(1);
        element = m.captured(2).toUpper();
    } else if (const QRegularExpressionMatch a = avant.match(nom); a.hasMatch()) {
        base = a.captured(2);
        element = a.captured(1).toUpper();
    } else {
        return false;
    }
    const QString maj = base.toUpper();
    const auto debute = [&](std::initializer_list<const char*> l) {
        return std::any_of(l.begin(), l.end(),
                           [&](const char* d) { return maj.startsWith(QLatin1String(d)); });
    };
    // The element must suit the species, otherwise the letter belongs to the name: "NO3-N" gives
    // NO3 and N, but "Total N" is left whole because "TOTAL" begins with none of the nitrogen
    // prefixes.
    const bool azote = element == QLatin1String("N") && debute({"NO", "NH", "NITR", "AMMON"});
    const bool phosphore = element == QLatin1String("P") && debute({"PO", "PHOSPH", "ORTHOPHOSPH"});
    if (!azote && !phosphore) return false;
    nom = base.trimmed();
    forme = element;
    return true;
}

// Needs a name already freed of unit, form and comma qualifiers, hence its place at the end of
// analyser_entete. "Alkalinity, total" arrives as "Alkalinity", while "Alkalinity total", without
// a comma, needs the entry of its own.
bool est_alcalinite(const QString& nom)
{
    static const QStringList noms = {
        QStringLiteral("ALKALINITY"),        QStringLiteral("ALCALINITÉ"),
        QStringLiteral("ALCALINITE"),        QStringLiteral("ALK"),
        QStringLiteral("TOTAL ALKALINITY"),  QStringLiteral("ALKALINITY TOTAL"),
        QStringLiteral("ALCALINITÉ TOTALE"), QStringLiteral("ALCALINITE TOTALE")};
    return noms.contains(nom.simplified().toUpper());
}

// The species of a column, as a form names it: "Li+" is LI, "Fer" is FE.
QString espece(const QString& colonne)
{
    // The result is compared with forms that were put in upper case, so it must be upper case too.
    // Signs are removed but digits stay, as they tell NO2 from NO3.
    if (colonne == QLatin1String("Fer") || colonne.startsWith(QLatin1String("Fe(")))
        return QStringLiteral("FE");
    QString r = colonne.toUpper();
    r.remove(QLatin1Char('+')).remove(QLatin1Char('-'));
    return r;
}

enum class Nature {
    ion,           // mg/L, converted from meq/L or mmol/L through the ion table
    concentration, // mg/L, no molar mass to convert from meq/L or mmol/L
    temperature,
    ph,
    conductivite,
    isotope_stable,
    tritium,
    carbone14,
    potentiel,
    tac,
    libre, // text, or a column whose unit the table does not fix
};

Nature nature(const QString& c)
{
    // The ions are the stretch from Ca to SiO2 in colonnes_ions, so the order of that list
    // matters: a column moved into or out of the stretch changes how its unit is handled. Both
    // ends must be in the list. A name that is absent has index -1, which lies below Ca.
    const QStringList& ions = colonnes_ions();
    const qsizetype i = ions.indexOf(c);
    if (i >= ions.indexOf(QStringLiteral("Ca")) && i <= ions.indexOf(QStringLiteral("SiO2")))
        return Nature::ion;
    if (c == QLatin1String("H4SiO4") || c == QLatin1String("TOC") || c == QLatin1String("O2") ||
        c == QLatin1String("TDSLab"))
        return Nature::concentration;
    if (c == QStringLiteral("T°C")) return Nature::temperature;
    if (c == QLatin1String("pH")) return Nature::ph;
    if (c == QStringLiteral("c25°C") || c == QLatin1String("c25Lab")) return Nature::conductivite;
    if (c == QLatin1String("18O") || c == QLatin1String("2H") || c == QLatin1String("13C"))
        return Nature::isotope_stable;
    if (c == QLatin1String("3H")) return Nature::tritium;
    if (c == QLatin1String("a_C14")) return Nature::carbone14;
    if (c == QLatin1String("eH")) return Nature::potentiel;
    if (c == QLatin1String("TAC")) return Nature::tac;
    return Nature::libre;
}

bool unite_de_masse(GenreUnite g)
{
    return g == GenreUnite::mg_l || g == GenreUnite::ug_l;
}

// Micrograms map to mg_l as well, and the division by 1000 is left to the caller's factor; a
// caller that forgets it gets values a thousand times too large. aucune gives nullopt like a
// foreign unit, so callers test for it separately.
std::optional<Unite> unite_de_concentration(GenreUnite g)
{
    switch (g) {
    case GenreUnite::mg_l:
    case GenreUnite::ug_l:
        return Unite::mg_l;
    case GenreUnite::meq_l:
        return Unite::meq_l;
    case GenreUnite::mmol_l:
        return Unite::mmol_l;
    default:
        return std::nullopt;
    }
}

// Fills only the refusal text, which quotes the header, the unit as it was written and the target
// column.
LectureColonne refus_unite(const QString& entete, const UniteEntete& u, const QString& colonne)
{
    LectureColonne l;
    l.refus = ww(2143).arg(entete, u.texte, colonne);
    return l;
}

LectureColonne refus_forme(const QString& entete, const UniteEntete& u, const QString& colonne)
{
    LectureColonne l;
    l.refus = ww(2144).arg(entete, u.forme, colonne);
    return l;
}

// Alkalinity into HCO3: as CaCO3 (two HCO3 for one CaCO3) or as HCO3, or in meq/L.
LectureColonne lecture_alcalinite(const QString& entete, const EnteteAnalysee& a, Unite unite_fichier)
{
    // The unit of the header wins over that of the file. l.unite is set only when the header has
    // one; otherwise convertir_valeur falls back on the same unite_fichier used here to choose the
    // factor, so both functions must be given the same value.
    const UniteEntete& u = a.unite;
    LectureColonne l;
    const QString hco3 = QStringLiteral("HCO3");
    std::optional<Unite> unite = unite_de_concentration(u.genre);
    if (u.genre == GenreUnite::aucune) unite = unite_fichier;
    if (!unite) return refus_unite(entete, u, hco3);
    if (u.genre != GenreUnite::aucune) l.unite = unite;
    const bool masse = unite_de_masse(u.genre) || (u.genre == GenreUnite::aucune && *unite == Unite::mg_l);
    if (u.forme == QLatin1String("CACO3")) {
        // An equivalent of alkalinity is the same amount whether counted as CaCO3 or as HCO3, so
        // meq/L needs no factor.
        if (*unite == Unite::meq_l) return l;
        // In mass the factor is 2 × M(HCO3) / 100.0869. With about 61.02 g/mol for HCO3 that is
        // near 1.219, so 100 mg/L as CaCO3 becomes about 122 mg/L of HCO3. In mmol/L the factor is
        // just 2.
        l.facteur = 2 * (masse ? constante_ion(QLatin1Char('M'), hco3) / masse_caco3 : 1);
    } else if (u.forme == QLatin1String("HCO3") || (u.forme.isEmpty() && *unite == Unite::meq_l)) {
        l.facteur = 1;
    } else {
        // Reached in mg/L or mmol/L when no form is given, or with a form other than CaCO3 and
        // HCO3. The number could then mean either species, so the column is refused rather than
        // guessed.
        l.refus = ww(2145).arg(entete);
        return l;
    }
    if (u.genre == GenreUnite::ug_l) l.facteur /= 1000;
    return l;
}

} // namespace

// The order of the steps matters, as each works on what the one before has left. "Nitrate (mg/L as
// N), dissolved" first loses its bracket, which gives mg_l and N, then its comma qualifier, and
// ends as the name "Nitrate".
EnteteAnalysee analyser_entete(const QString& entete)
{
    EnteteAnalysee a;
    QString s = entete.trimmed();
    s.remove(QLatin1Char('"'));
    bool trouvee = false;
    for (const Groupe& g : groupes_entre_crochets(s)) {
        const QString dedans = s.mid(g.debut + 1, g.fin - g.debut - 2);
        if (const std::optional<UniteEntete> u = unite_du_texte(dedans, true)) {
            a.unite = *u;
            s.remove(g.debut, g.fin - g.debut);
            trouvee = true;
            break;
        }
    }
    s = s.simplified();
    if (!trouvee) {
        // "COND mS/cm", "Ca meq/L": a concentration or conductivity unit as the last word.
        const qsizetype blanc = s.lastIndexOf(QLatin1Char(' '));
        if (blanc > 0) {
            const std::optional<UniteEntete> u = unite_du_texte(s.mid(blanc + 1), false);
            // Restricted to concentrations and conductivities because other unit words can be the
            // name itself: "Field pH" would otherwise lose its "pH". A last word that carries a
            // form is not taken either.
            if (u && u->forme.isEmpty() &&
                (unite_de_concentration(u->genre) || u->genre == GenreUnite::us_cm ||
                 u->genre == GenreUnite::ms_cm)) {
                a.unite = *u;
                s = s.left(blanc).trimmed();
            }
        }
    }
    // "Calcium, dissolved", "pH, field", "Alkalinity, filtered, field".
    const QStringList parties = s.split(QLatin1Char(','));
    // One part that is no known qualifier keeps the header whole, so "Nitrate, nitrite" is not
    // shortened to "Nitrate".
    if (parties.size() > 1 && std::all_of(parties.begin() + 1, parties.end(), qualificatif))
        s = parties.first().trimmed();
    // "Nitrate as N", "Alkalinity as CaCO3", "NO3-N".
    static const QRegularExpression comme(QStringLiteral("^(.*\\S)\\s+as\\s+([A-Za-z][A-Za-z0-9]*)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString forme;
    // This spelling accepts any species after "as", CaCO3 included. The narrower forme_du_nom,
    // limited to N and P, is tried only when it does not match.
    if (const QRegularExpressionMatch m = comme.match(s); m.hasMatch()) {
        s = m.captured(1);
        forme = m.captured(2).toUpper();
    } else {
        forme_du_nom(s, forme);
    }
    // A form written with the unit wins over one in the name: "NO3-N (mg/L as NO3)" has the name
    // NO3 and the form NO3, thus no nitrogen factor.
    if (a.unite.forme.isEmpty()) a.unite.forme = forme;
    a.nom = s.trimmed();
    a.alcalinite = est_alcalinite(a.nom);
    return a;
}

LectureColonne lecture_colonne(const QString& colonne, const QString& entete, const EnteteAnalysee& a,
                               Unite unite_fichier)
{
    // Must come before the general path: HCO3 is handled there as an ordinary ion, which would
    // refuse the form CaCO3.
    if (a.alcalinite && colonne == QLatin1String("HCO3")) return lecture_alcalinite(entete, a, unite_fichier);
    const UniteEntete& u = a.unite;
    const Nature n = nature(colonne);
    // Comes before the test for unknown units, so a text column, or one without a fixed unit, is
    // accepted whatever its bracket says.
    if (n == Nature::libre) return {};
    if (u.genre == GenreUnite::inconnue) return refus_unite(entete, u, colonne);
    LectureColonne l;
    // True when the value is counted as the column's own species or no form is given; no mass
    // factor is then needed.
    const bool propre = u.forme.isEmpty() || u.forme == espece(colonne);
    switch (n) {
    case Nature::ion: {
        if (u.genre != GenreUnite::aucune && !unite_de_concentration(u.genre))
            return refus_unite(entete, u, colonne);
        if (u.genre != GenreUnite::aucune) l.unite = unite_de_concentration(u.genre);
        // Used here only to choose the factor. l.unite itself stays empty when the header is
        // silent, and convertir_valeur makes the same fallback.
        const Unite unite = l.unite.value_or(unite_fichier);
        if (!propre) {
            const QString e = espece(colonne);
            // Only nitrogen in NO3, NO2 and NH4 and phosphorus in PO4 can be converted. For NO3
            // the factor is about 62.00 / 14.0067 = 4.427, so 10 mg/L as N becomes about 44.3
            // mg/L. In mmol/L or meq/L the factor is left alone.
            const bool azote =
                u.forme == QLatin1String("N") &&
                (e == QLatin1String("NO3") || e == QLatin1String("NO2") || e == QLatin1String("NH4"));
            const bool phosphore = u.forme == QLatin1String("P") && e == QLatin1String("PO4");
            if (!azote && !phosphore) return refus_forme(entete, u, colonne);
            // One N or P per ion: only a mass changes.
            if (unite == Unite::mg_l)
                l.facteur =
                    constante_ion(QLatin1Char('M'), colonne) / (azote ? masse_azote : masse_phosphore);
        }
        // Divides rather than assigns, to keep the factor for N or P: 500 µg/L as N in NO3 uses
        // about 0.004427 and gives 2.21 mg/L.
        if (u.genre == GenreUnite::ug_l) l.facteur /= 1000;
        return l;
    }
    case Nature::concentration:
        if (u.genre != GenreUnite::aucune && !unite_de_masse(u.genre)) return refus_unite(entete, u, colonne);
        // TOC is carbon already, so the form C changes nothing and is let through without a
        // factor.
        if (!propre && !(colonne == QLatin1String("TOC") && u.forme == QLatin1String("C")))
            return refus_forme(entete, u, colonne);
        if (u.genre == GenreUnite::ug_l) l.facteur = 0.001;
        return l;
    case Nature::conductivite:
        if (u.genre == GenreUnite::ms_cm) {
            // The column is held in µS/cm: 0.65 mS/cm becomes 650.
            l.facteur = 1000;
            return l;
        }
        return u.genre == GenreUnite::aucune || u.genre == GenreUnite::us_cm
                   ? l
                   : refus_unite(entete, u, colonne);
    default:
        break;
    }
    // The natures left have one accepted unit each and no conversion. A header without a unit is
    // accepted as being in that unit; any other unit is refused, and so is any form.
    GenreUnite attendue = GenreUnite::aucune;
    switch (n) {
    case Nature::temperature:
        attendue = GenreUnite::degre_c;
        break;
    case Nature::ph:
        attendue = GenreUnite::unites_ph;
        break;
    case Nature::isotope_stable:
        attendue = GenreUnite::pour_mille;
        break;
    case Nature::tritium:
        attendue = GenreUnite::tu;
        break;
    case Nature::carbone14:
        attendue = GenreUnite::pmc;
        break;
    case Nature::potentiel:
        attendue = GenreUnite::mv;
        break;
    case Nature::tac:
        attendue = GenreUnite::degre_f;
        break;
    default:
        break;
    }
    if (u.genre != GenreUnite::aucune && u.genre != attendue) return refus_unite(entete, u, colonne);
    if (!u.forme.isEmpty()) return refus_forme(entete, u, colonne);
    return l;
}

// Changes the text in place, and leaves a blank value blank rather than turning it into 0. The
// factor comes first, within the unit of the header, then convertir_en_mg_l gets that unit or the
// file's. l.refus is not looked at, so a refusal has to be dealt with before the call.
void convertir_valeur(QString& valeur, const QString& colonne, const LectureColonne& l, Unite unite_fichier)
{
    if (valeur.trimmed().isEmpty()) return;
    if (l.facteur != 1) {
        double x = 0;
        // Text that the strict reading rejects goes to the lenient one, so a factor other than 1
        // always replaces the text by a number. With a factor of 1 this block leaves the text as
        // it is.
        if (!str_en_reel_strict(valeur.trimmed(), x)) x = str_en_reel(valeur);
        valeur = format_general(x * l.facteur, 6);
    }
    convertir_en_mg_l(valeur, colonne, l.unite.value_or(unite_fichier));
}

// The list is built on the first call and kept. The comparison is exact apart from outer blanks,
// so a header in another case is not recognised as the program's own.
bool colonne_du_programme(const QString& entete)
{
    static const QStringList noms = [] {
        QStringList r =
            colonnes_fixes() + colonnes_bilan() + colonnes_ions() + colonnes_divers() + colonnes_calculees();
        // One header of the table stands for four columns of an exported file.
        for (const QString& c : entete_ryznar_langelier().split(QLatin1Char('\t')))
            r.append(c);
        return r;
    }();
    return noms.contains(entete.trimmed());
}

QString message_entetes_laissees(const QList<EnteteLaissee>& laissees)
{
    if (laissees.isEmpty()) return {};
    QStringList lignes;
    // An empty raison means that no more precise text was found, and the general message with the
    // header alone is used.
    for (const EnteteLaissee& e : laissees)
        lignes.append(e.raison.isEmpty() ? ww(2141).arg(e.entete) : e.raison);
    return ww(2140) + liste_pour_message(lignes, 100);
}

// Gives an empty text without a target column, which message_entetes_laissees replaces by its
// general message. Otherwise the header is read again: a refusal gives its own text, and a header
// that reads well was left for another reason, so message 2142 names it with the column.
QString raison_laissee(const QString& entete, const QString& colonne, Unite unite_fichier)
{
    if (colonne.isEmpty()) return {};
    const LectureColonne l = lecture_colonne(colonne, entete, analyser_entete(entete), unite_fichier);
    return l.refusee() ? l.refus : ww(2142).arg(entete, colonne);
}
