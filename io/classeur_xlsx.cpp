// .xlsx workbooks read from their zip parts with a streaming XML reader.
#include "io/balayeur_xml.h"
#include "io/classeur_interne.h"

#include <QHash>
#include <QXmlStreamReader>

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace classeur {

namespace {

// name() gives the local name without its prefix, so a part written with "x:row" matches "row"
// just as one with "row" does.
bool nom_est(const QXmlStreamReader& r, QLatin1StringView nom)
{
    return r.name() == nom;
}

// XML booleans have two spellings for true. A missing attribute arrives as an empty view and so
// counts as false.
bool vrai_xml(QStringView v)
{
    return v == QLatin1String("1") || v == QLatin1String("true");
}

// The text of a string item (<si>, <is>): its runs joined, phonetic runs left out.
QString texte_chaine(QXmlStreamReader& r)
{
    QString texte;
    // Called with the reader on the item's start tag. The name is copied because the view returned
    // by name() does not outlive the next readNext(), and it is what ends the loop for both <si>
    // and <is>.
    const QString fin = r.name().toString();
    int dans_phonetique = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            // Text inside <rPh> also sits in <t> elements. While the counter is above zero those
            // are stepped through token by token and their characters dropped. A kept <t> is
            // consumed up to its end tag by readElementText.
            if (nom_est(r, QLatin1String("rPh")))
                ++dans_phonetique;
            else if (nom_est(r, QLatin1String("t")) && dans_phonetique == 0)
                texte += r.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (r.isEndElement()) {
            if (nom_est(r, QLatin1String("rPh")))
                --dans_phonetique;
            else if (r.name() == fin)
                break;
        }
    }
    return decoder_xstring(texte);
}

QString attribut(const QXmlStreamReader& r, QLatin1StringView nom)
{
    return r.attributes().value(nom).toString();
}

} // namespace

// Keeps the trailing slash so that callers can append a name directly: "xl/workbook.xml" gives
// "xl/", and a name without any slash gives an empty string.
QString dossier_partie(const QString& partie)
{
    const qsizetype i = partie.lastIndexOf(QLatin1Char('/'));
    return i < 0 ? QString() : partie.left(i + 1);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". An empty part name gives "_rels/.rels",
// the relations of the whole package.
QString relations_partie(const QString& partie)
{
    const QString dossier = dossier_partie(partie);
    return dossier + QStringLiteral("_rels/") + partie.mid(dossier.size()) + QStringLiteral(".rels");
}

// Turns a relation target into a part name without a leading slash. With the folder "xl/",
// "../docProps/a.xml" becomes "docProps/a.xml", while "/xl/styles.xml" is taken from the root and
// ignores the folder. A ".." with nothing left to remove is dropped, so the result cannot climb
// above the root.
QString resoudre_cible(const QString& dossier, const QString& cible)
{
    QString c = cible;
    c.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString complet = c.startsWith(QLatin1Char('/')) ? c.mid(1) : dossier + c;
    QStringList parties;
    for (const QString& p : complet.split(QLatin1Char('/'))) {
        if (p.isEmpty() || p == QLatin1String(".")) continue;
        if (p == QLatin1String("..")) {
            if (!parties.isEmpty()) parties.removeLast();
        } else {
            parties.append(p);
        }
    }
    return parties.join(QLatin1Char('/'));
}

// A relations part that cannot be read gives an empty list, the same result as a part without
// relations.
QList<RelationXlsx> lire_relations(const Archive& a, const QString& partie)
{
    QByteArray octets;
    if (!a.lire(relations_partie(partie), octets)) return {};
    return lire_relations(octets, dossier_partie(partie));
}

// Malformed XML ends the loop without an error being reported: the relations read up to that point
// are returned.
QList<RelationXlsx> lire_relations(const QByteArray& octets, const QString& dossier)
{
    QList<RelationXlsx> l;
    QXmlStreamReader r(octets);
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement() || !nom_est(r, QLatin1String("Relationship"))) continue;
        // An external target is not a part of the archive, and resolving it against the folder
        // would produce a meaningless part name.
        if (attribut(r, QLatin1String("TargetMode")) == QLatin1String("External")) continue;
        l.append({attribut(r, QLatin1String("Id")), attribut(r, QLatin1String("Type")),
                  resoudre_cible(dossier, attribut(r, QLatin1String("Target")))});
    }
    return l;
}

ResultatClasseur lire_parties_xlsx(const Archive& a, PartiesXlsx& p)
{
    p = PartiesXlsx{};
    // Default kept when the package relations are unreadable or name no main document. If several
    // do, the last one wins.
    p.classeur = QStringLiteral("xl/workbook.xml");
    for (const RelationXlsx& rel : lire_relations(a, QString()))
        if (rel.type.endsWith(QLatin1String("/officeDocument"))) p.classeur = rel.cible;

    QHash<QString, RelationXlsx> relations;
    for (const RelationXlsx& rel : lire_relations(a, p.classeur)) {
        relations.insert(rel.id, rel);
        // Only the end of the type is compared, because the transitional and strict forms of the
        // format use different URI prefixes for the same relation.
        if (rel.type.endsWith(QLatin1String("/sharedStrings")))
            p.chaines = rel.cible;
        else if (rel.type.endsWith(QLatin1String("/styles")))
            p.styles = rel.cible;
    }

    QByteArray octets;
    if (!a.lire(p.classeur, octets)) return echec(ErreurClasseur::contenu_invalide, p.classeur);
    return lire_classeur_xlsx(octets, relations, p);
}

// Fills p.noms and p.feuilles in step, so an index into one is valid in the other. A sheet element
// names its part only through a relation id, which is why the relations must be read first.
ResultatClasseur lire_classeur_xlsx(const QByteArray& octets, const QHash<QString, RelationXlsx>& relations,
                                    PartiesXlsx& p)
{
    QXmlStreamReader r(octets);
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement()) continue;
        if (nom_est(r, QLatin1String("workbookPr"))) {
            p.base1904 = vrai_xml(r.attributes().value(QLatin1String("date1904")));
        } else if (nom_est(r, QLatin1String("sheet"))) {
            QString id;
            // The relation id is the "id" attribute that carries a namespace. Testing the
            // namespace rather than the prefix accepts whatever prefix the file declares for it.
            for (const QXmlStreamAttribute& at : r.attributes())
                if (at.name() == QLatin1String("id") && !at.namespaceUri().isEmpty())
                    id = at.value().toString();
            const auto rel = relations.constFind(id);
            // Chart sheets hold no cells: only worksheets are listed.
            if (rel == relations.constEnd() || !rel->type.endsWith(QLatin1String("/worksheet"))) continue;
            // Sheet numbers therefore count worksheets only: with a worksheet, a chart sheet and
            // another worksheet, number 2 is the third tab.
            p.noms.append(attribut(r, QLatin1String("name")));
            p.feuilles.append(rel->cible);
        }
    }
    if (r.hasError())
        return echec(ErreurClasseur::contenu_invalide, p.classeur + QStringLiteral(" : ") + r.errorString());
    return {};
}

ResultatClasseur lire_chaines(const QByteArray& octets, const QString& partie, QStringList& chaines)
{
    QXmlStreamReader r(octets);
    while (!r.atEnd()) {
        r.readNext();
        // Empty items are appended too, since cells refer to strings by position and a skipped
        // item would shift all that follow.
        if (r.isStartElement() && nom_est(r, QLatin1String("si"))) chaines.append(texte_chaine(r));
    }
    if (r.hasError())
        return echec(ErreurClasseur::contenu_invalide, partie + QStringLiteral(" : ") + r.errorString());
    return {};
}

// Builds one flag per cell format, indexed by the style number that cells carry. The flags are
// worked out after the whole part has been read, and dates is left untouched if the XML is
// malformed.
ResultatClasseur lire_styles(const QByteArray& octets, const QString& partie, std::vector<bool>& dates)
{
    QHash<int, bool> codes_dates;
    std::vector<int> numeros;
    QXmlStreamReader r(octets);
    bool dans_xfs = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (nom_est(r, QLatin1String("numFmt")))
                codes_dates.insert(r.attributes().value(QLatin1String("numFmtId")).toInt(),
                                   code_format_est_date(r.attributes().value(QLatin1String("formatCode"))));
            else if (nom_est(r, QLatin1String("cellXfs")))
                dans_xfs = true;
            else if (dans_xfs && nom_est(r, QLatin1String("xf")))
                numeros.push_back(r.attributes().value(QLatin1String("numFmtId")).toInt());
        } else if (r.isEndElement() && nom_est(r, QLatin1String("cellXfs"))) {
            dans_xfs = false;
        }
    }
    if (r.hasError())
        return echec(ErreurClasseur::contenu_invalide, partie + QStringLiteral(" : ") + r.errorString());
    dates.clear();
    // A format code declared in the part takes precedence over the meaning of its number. With
    // formats 0 and 164, where only 164 is declared, the first flag comes from
    // format_numero_est_date(0) and the second from the declared code.
    for (int n : numeros)
        dates.push_back(codes_dates.contains(n) ? codes_dates.value(n) : format_numero_est_date(n));
    return {};
}

namespace {

// What a <c> element holds, as read.
struct CelluleBrute {
    std::string type;
    int style = 0;
    std::string valeur, en_ligne;
    // The flags tell an element that is present but empty from one that is absent, which the
    // strings alone cannot do.
    bool a_valeur = false, a_en_ligne = false, formule = false;
};

// Turns the raw cell into display text according to its type. An empty result means there is
// nothing to place in the sheet, while illisible() marks content that is present but cannot be
// interpreted.
QString texte_cellule(const CelluleBrute& c, const Contexte& ctx)
{
    const std::string_view type = c.type;
    if (type == "inlineStr") return decoder_xstring(QString::fromUtf8(c.a_en_ligne ? c.en_ligne : c.valeur));
    if (!c.a_valeur)
        // A formula never computed has no value to give.
        return c.formule ? illisible() : QString();
    const std::string_view v = c.valeur;
    if (type.empty() || type == "n") {
        if (v.empty()) return c.formule ? illisible() : QString();
        double x = 0;
        // from_chars accepts a leading minus but not a plus, so the plus is stepped over.
        const char* debut = v.data() + (v.front() == '+' ? 1 : 0);
        const auto [fin, erreur] = std::from_chars(debut, v.data() + v.size(), x);
        // The whole text must be consumed: "12abc" parses as 12 but stops early, and is reported
        // as unreadable rather than shortened.
        if (erreur != std::errc() || fin != v.data() + v.size()) return illisible();
        // A style outside the table, or a negative number under a date format, falls through to
        // plain number text.
        if (c.style >= 0 && static_cast<size_t>(c.style) < ctx.dates.size() &&
            ctx.dates[static_cast<size_t>(c.style)] && x >= 0)
            return texte_serie_date(x, ctx.base1904);
        return texte_nombre(x);
    }
    if (type == "s") {
        // Shared strings are numbered from zero, so "3" is the fourth one. An index that is
        // malformed or past the end of the table is unreadable.
        int i = -1;
        const auto [fin, erreur] = std::from_chars(v.data(), v.data() + v.size(), i);
        return erreur == std::errc() && fin == v.data() + v.size() && i >= 0 && i < ctx.chaines.size()
                   ? ctx.chaines.at(i)
                   : illisible();
    }
    if (type == "str") return decoder_xstring(QString::fromUtf8(c.valeur));
    if (type == "b") {
        if (v == "1" || v == "true") return texte_vrai_faux(true);
        if (v == "0" || v == "false") return texte_vrai_faux(false);
        return illisible();
    }
    if (type == "e") return v.empty() ? illisible() : QString::fromUtf8(c.valeur);
    if (type == "d") {
        const QString d = texte_date_iso(QString::fromUtf8(c.valeur).trimmed());
        return d.isEmpty() ? illisible() : d;
    }
    return illisible();
}

// Gives defaut for empty text, trailing characters or overflow: "12" gives 12, but "12x" gives
// defaut.
int entier(std::string_view s, int defaut)
{
    int v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() ? v : defaut;
}

} // namespace

// Runs as a state machine over scanner events: start tags set flags and reset the cell, text goes
// to the buffer the flags select, and the end of <c> converts the cell and places it. Cells placed
// before an error stay in feuille.
ResultatClasseur lire_feuille_xlsx(const QByteArray& octets, const QString& partie, const Contexte& ctx,
                                   FeuilleClasseur& feuille)
{
    // Element names are compared below as single-byte text, so UTF-16 content would match none of
    // them. Its byte order mark is caught here.
    if (octets.startsWith("\xff\xfe") || octets.startsWith("\xfe\xff"))
        return echec(ErreurClasseur::contenu_invalide, partie + QStringLiteral(" : UTF-16"));
    BalayeurXml b(octets);
    int ligne = 0, colonne = 0;
    CelluleBrute c;
    bool dans_cellule = false, dans_v = false, dans_is = false, dans_t = false;
    int dans_phonetique = 0, dans_f = 0;
    for (;;) {
        switch (b.suivant()) {
        case BalayeurXml::debut: {
            const std::string_view n = b.local();
            if (n == "row") {
                // Rows and cells may leave their position out: they follow the previous one.
                const int v = entier(b.attribut_local("r"), 0);
                // A row without a number after row 5 becomes row 6. The column returns to 0 so
                // that a first cell without a reference lands in column 1.
                ligne = v > 0 ? v : ligne + 1;
                colonne = 0;
            } else if (n == "c") {
                int l = 0, col = 0;
                if (lire_reference(b.attribut_local("r"), l, col)) {
                    // The reference on the cell overrides the row number of the enclosing <row>.
                    // Later cells without a reference continue from this position.
                    ligne = l;
                    colonne = col;
                } else {
                    ++colonne;
                }
                c.type = b.attribut_local("t");
                c.style = entier(b.attribut_local("s"), 0);
                // The same object serves every cell, so whatever is not cleared here would leak
                // from the previous cell into this one.
                c.valeur.clear();
                c.en_ligne.clear();
                c.a_valeur = c.a_en_ligne = c.formule = false;
                dans_cellule = true;
            } else if (dans_cellule && n == "v") {
                dans_v = true;
                c.a_valeur = true;
            } else if (dans_cellule && n == "f") {
                ++dans_f;
                c.formule = true;
            } else if (dans_cellule && n == "is") {
                dans_is = true;
                c.a_en_ligne = true;
            } else if (dans_is && n == "rPh") {
                ++dans_phonetique;
            } else if (dans_is && n == "t") {
                dans_t = true;
            } else if (n == "sheetData") {
                ligne = 0;
            }
            break;
        }
        case BalayeurXml::fin: {
            const std::string_view n = b.local();
            if (n == "c" && dans_cellule) {
                // Everything opened inside the cell is closed with it, so no flag or counter
                // carries over to the next cell.
                dans_cellule = dans_v = dans_is = dans_t = false;
                dans_phonetique = dans_f = 0;
                const QString texte = texte_cellule(c, ctx);
                // Empty cells are never placed. A refused placement stops the reading at once.
                if (!texte.isEmpty() && !feuille.poser(ligne, colonne, texte))
                    return echec(ErreurClasseur::feuille_demesuree, feuille.demesuree());
            } else if (n == "v") {
                dans_v = false;
            } else if (n == "f") {
                // An <f> outside a cell is not counted at its start but still arrives here.
                // Without the floor the counter would go negative and the test for zero would
                // reject the text of later values.
                dans_f = std::max(0, dans_f - 1);
            } else if (n == "is") {
                dans_is = false;
            } else if (n == "rPh") {
                // Same floor as for <f>: an <rPh> outside <is> is not counted when it opens.
                dans_phonetique = std::max(0, dans_phonetique - 1);
            } else if (n == "t") {
                dans_t = false;
            }
            break;
        }
        case BalayeurXml::texte:
            if (dans_v && dans_f == 0)
                b.ajouter_texte(c.valeur);
            else if (dans_t && dans_phonetique == 0)
                b.ajouter_texte(c.en_ligne);
            break;
        case BalayeurXml::termine:
            return {};
        case BalayeurXml::erreur:
            return echec(ErreurClasseur::contenu_invalide, partie);
        }
    }
}

namespace {

// With a null feuille only the sheet names are read. Otherwise numero is 1-based, and noms is
// already filled when the number turns out to be out of range.
ResultatClasseur lire_xlsx(const Archive& a, QStringList& noms, int numero, FeuilleClasseur* feuille)
{
    PartiesXlsx p;
    if (ResultatClasseur res = lire_parties_xlsx(a, p); !res.ok()) return res;
    noms = p.noms;
    if (!feuille) return {};
    if (numero < 1 || numero > p.feuilles.size())
        return echec(ErreurClasseur::feuille_absente, QString::number(numero));
    Contexte ctx;
    ctx.base1904 = p.base1904;
    QByteArray octets;
    // A workbook without any text or any format has no such part.
    if (!p.chaines.isEmpty() && a.lire(p.chaines, octets))
        if (ResultatClasseur res = lire_chaines(octets, p.chaines, ctx.chaines); !res.ok()) return res;
    if (!p.styles.isEmpty() && a.lire(p.styles, octets))
        if (ResultatClasseur res = lire_styles(octets, p.styles, ctx.dates); !res.ok()) return res;
    const QString& partie = p.feuilles.at(numero - 1);
    if (!a.lire(partie, octets)) return echec(ErreurClasseur::contenu_invalide, partie);
    return lire_feuille_xlsx(octets, partie, ctx, *feuille);
}

} // namespace

// The size check comes after the reading and overrides even a success, because a failed read of
// the strings or styles does not show in the result.
ResultatClasseur lire_xlsx(const QString& chemin, QStringList& noms, int numero, FeuilleClasseur* feuille)
{
    const Archive a(chemin);
    if (!a.ouverte()) return echec(ErreurClasseur::contenu_invalide, chemin);
    ResultatClasseur r = lire_xlsx(a, noms, numero, feuille);
    // A part refused for its size is what went wrong, whatever followed from it.
    if (!a.partie_demesuree().isEmpty()) return echec(ErreurClasseur::partie_demesuree, a.partie_demesuree());
    return r;
}

} // namespace classeur
