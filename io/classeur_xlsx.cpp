// .xlsx workbooks read from their zip parts with a streaming XML reader.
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

bool nom_est(const QXmlStreamReader& r, QLatin1StringView nom) { return r.name() == nom; }

bool vrai_xml(QStringView v) { return v == QLatin1String("1") || v == QLatin1String("true"); }

// The text of a string item (<si>, <is>): its runs joined, phonetic runs left out.
QString texte_chaine(QXmlStreamReader& r)
{
    QString texte;
    const QString fin = r.name().toString();
    int dans_phonetique = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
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

QString dossier_partie(const QString& partie)
{
    const qsizetype i = partie.lastIndexOf(QLatin1Char('/'));
    return i < 0 ? QString() : partie.left(i + 1);
}

QString relations_partie(const QString& partie)
{
    const QString dossier = dossier_partie(partie);
    return dossier + QStringLiteral("_rels/") + partie.mid(dossier.size()) + QStringLiteral(".rels");
}

QString resoudre_cible(const QString& dossier, const QString& cible)
{
    QString c = cible;
    c.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString complet = c.startsWith(QLatin1Char('/')) ? c.mid(1) : dossier + c;
    QStringList parties;
    for (const QString& p : complet.split(QLatin1Char('/'))) {
        if (p.isEmpty() || p == QLatin1String("."))
            continue;
        if (p == QLatin1String("..")) {
            if (!parties.isEmpty())
                parties.removeLast();
        } else {
            parties.append(p);
        }
    }
    return parties.join(QLatin1Char('/'));
}

QList<RelationXlsx> lire_relations(const Archive& a, const QString& partie)
{
    QList<RelationXlsx> l;
    QByteArray octets;
    if (!a.lire(relations_partie(partie), octets))
        return l;
    const QString dossier = dossier_partie(partie);
    QXmlStreamReader r(octets);
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement() || !nom_est(r, QLatin1String("Relationship")))
            continue;
        if (attribut(r, QLatin1String("TargetMode")) == QLatin1String("External"))
            continue;
        l.append({attribut(r, QLatin1String("Id")), attribut(r, QLatin1String("Type")),
                  resoudre_cible(dossier, attribut(r, QLatin1String("Target")))});
    }
    return l;
}

ResultatClasseur lire_parties_xlsx(const Archive& a, PartiesXlsx& p)
{
    p = PartiesXlsx{};
    p.classeur = QStringLiteral("xl/workbook.xml");
    for (const RelationXlsx& rel : lire_relations(a, QString()))
        if (rel.type.endsWith(QLatin1String("/officeDocument")))
            p.classeur = rel.cible;

    QHash<QString, RelationXlsx> relations;
    for (const RelationXlsx& rel : lire_relations(a, p.classeur)) {
        relations.insert(rel.id, rel);
        if (rel.type.endsWith(QLatin1String("/sharedStrings")))
            p.chaines = rel.cible;
        else if (rel.type.endsWith(QLatin1String("/styles")))
            p.styles = rel.cible;
    }

    QByteArray octets;
    if (!a.lire(p.classeur, octets))
        return echec(ErreurClasseur::contenu_invalide, p.classeur);
    QXmlStreamReader r(octets);
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        if (nom_est(r, QLatin1String("workbookPr"))) {
            p.base1904 = vrai_xml(r.attributes().value(QLatin1String("date1904")));
        } else if (nom_est(r, QLatin1String("sheet"))) {
            QString id;
            for (const QXmlStreamAttribute& at : r.attributes())
                if (at.name() == QLatin1String("id") && !at.namespaceUri().isEmpty())
                    id = at.value().toString();
            const auto rel = relations.constFind(id);
            // Chart sheets hold no cells: only worksheets are listed.
            if (rel == relations.constEnd() || !rel->type.endsWith(QLatin1String("/worksheet")))
                continue;
            p.noms.append(attribut(r, QLatin1String("name")));
            p.feuilles.append(rel->cible);
        }
    }
    if (r.hasError())
        return echec(ErreurClasseur::contenu_invalide, p.classeur + QStringLiteral(" : ") + r.errorString());
    return {};
}

namespace {

ResultatClasseur lire_chaines(const Archive& a, const QString& partie, QStringList& chaines)
{
    QByteArray octets;
    if (partie.isEmpty() || !a.lire(partie, octets))
        return {}; // a workbook without any text has no such part
    QXmlStreamReader r(octets);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && nom_est(r, QLatin1String("si")))
            chaines.append(texte_chaine(r));
    }
    if (r.hasError())
        return echec(ErreurClasseur::contenu_invalide, partie + QStringLiteral(" : ") + r.errorString());
    return {};
}

// For each cell format (the "s" of a cell), whether it shows a date.
ResultatClasseur lire_styles(const Archive& a, const QString& partie, std::vector<bool>& dates)
{
    QByteArray octets;
    if (partie.isEmpty() || !a.lire(partie, octets))
        return {};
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
    for (int n : numeros)
        dates.push_back(codes_dates.contains(n) ? codes_dates.value(n) : format_numero_est_date(n));
    return {};
}

struct Contexte {
    QStringList chaines;
    std::vector<bool> dates;
    bool base1904 = false;
};

// What a <c> element holds, as read.
struct CelluleBrute {
    std::string type;
    int style = 0;
    std::string valeur, en_ligne;
    bool a_valeur = false, a_en_ligne = false, formule = false;
};

QString texte_cellule(const CelluleBrute& c, const Contexte& ctx)
{
    const std::string_view type = c.type;
    if (type == "inlineStr")
        return decoder_xstring(QString::fromUtf8(c.a_en_ligne ? c.en_ligne : c.valeur));
    if (!c.a_valeur)
        // A formula never computed has no value to give.
        return c.formule ? illisible() : QString();
    const std::string_view v = c.valeur;
    if (type.empty() || type == "n") {
        if (v.empty())
            return c.formule ? illisible() : QString();
        double x = 0;
        const char* debut = v.data() + (v.front() == '+' ? 1 : 0);
        const auto [fin, erreur] = std::from_chars(debut, v.data() + v.size(), x);
        if (erreur != std::errc() || fin != v.data() + v.size())
            return illisible();
        if (c.style >= 0 && static_cast<size_t>(c.style) < ctx.dates.size() &&
            ctx.dates[static_cast<size_t>(c.style)] && x >= 0)
            return texte_serie_date(x, ctx.base1904);
        return texte_nombre(x);
    }
    if (type == "s") {
        int i = -1;
        const auto [fin, erreur] = std::from_chars(v.data(), v.data() + v.size(), i);
        return erreur == std::errc() && fin == v.data() + v.size() && i >= 0 && i < ctx.chaines.size()
                   ? ctx.chaines.at(i)
                   : illisible();
    }
    if (type == "str")
        return decoder_xstring(QString::fromUtf8(c.valeur));
    if (type == "b") {
        if (v == "1" || v == "true")
            return texte_vrai_faux(true);
        if (v == "0" || v == "false")
            return texte_vrai_faux(false);
        return illisible();
    }
    if (type == "e")
        return v.empty() ? illisible() : QString::fromUtf8(c.valeur);
    if (type == "d") {
        const QString d = texte_date_iso(QString::fromUtf8(c.valeur).trimmed());
        return d.isEmpty() ? illisible() : d;
    }
    return illisible();
}

// The worksheet part is the one big part of a workbook: 10,000 rows of 60
// cells make 20 MB of XML, which QXmlStreamReader needs seconds to read. It
// is scanned here byte by byte, for the few elements a sheet's cells use.
class Balayeur {
public:
    enum Jeton { debut, fin, texte, termine, erreur };

    explicit Balayeur(const QByteArray& o) : p_(o.constData()), fin_(o.constData() + o.size()) {}

    Jeton suivant()
    {
        if (fin_en_attente_) {
            fin_en_attente_ = false;
            --profondeur_;
            return fin;
        }
        for (;;) {
            if (p_ >= fin_)
                return profondeur_ == 0 ? termine : erreur;
            if (*p_ != '<') {
                const char* a = p_;
                p_ = chercher('<');
                texte_ = {a, static_cast<size_t>(p_ - a)};
                cdata_ = false;
                return texte;
            }
            if (commence("<?")) {
                if (!sauter("?>"))
                    return erreur;
            } else if (commence("<!--")) {
                if (!sauter("-->"))
                    return erreur;
            } else if (commence("<![CDATA[")) {
                const char* a = p_ + 9;
                p_ = a;
                if (!sauter("]]>"))
                    return erreur;
                texte_ = {a, static_cast<size_t>(p_ - 3 - a)};
                cdata_ = true;
                return texte;
            } else if (commence("<!")) {
                if (!sauter(">"))
                    return erreur;
            } else if (commence("</")) {
                const char* a = p_ + 2;
                p_ = chercher('>');
                if (p_ >= fin_ || profondeur_ == 0)
                    return erreur;
                nom_ = local({a, static_cast<size_t>(p_ - a)});
                ++p_;
                --profondeur_;
                return fin;
            } else {
                return balise_ouvrante();
            }
        }
    }

    std::string_view nom() const { return nom_; }
    // The value of an attribute of the start tag just read, by its local name.
    std::string_view attribut(std::string_view nom) const
    {
        for (const auto& [n, v] : attributs_)
            if (n == nom)
                return v;
        return {};
    }
    // The text just read appended to s, its references undone.
    void ajouter_texte(std::string& s) const
    {
        if (cdata_) {
            s.append(texte_);
            return;
        }
        for (size_t i = 0; i < texte_.size(); ++i) {
            const char c = texte_[i];
            if (c != '&') {
                s += c;
                continue;
            }
            const size_t pv = texte_.find(';', i);
            if (pv == std::string_view::npos) {
                s += c;
                continue;
            }
            const std::string_view ref = texte_.substr(i + 1, pv - i - 1);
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
                const auto r = std::from_chars(ref.data() + (hexa ? 2 : 1), ref.data() + ref.size(), v, hexa ? 16 : 10);
                if (r.ec == std::errc() && r.ptr == ref.data() + ref.size() && v > 0 && v <= 0x10FFFF)
                    code = v;
            }
            if (code == 0) {
                s += c;
                continue;
            }
            utf8(code, s);
            i = pv;
        }
    }

private:
    const char* chercher(char c) const
    {
        const void* t = std::memchr(p_, c, static_cast<size_t>(fin_ - p_));
        return t ? static_cast<const char*>(t) : fin_;
    }
    bool commence(std::string_view s) const
    {
        return static_cast<size_t>(fin_ - p_) >= s.size() && std::memcmp(p_, s.data(), s.size()) == 0;
    }
    // Past the next s; false when there is none.
    bool sauter(std::string_view s)
    {
        const std::string_view reste(p_, static_cast<size_t>(fin_ - p_));
        const size_t i = reste.find(s, 1);
        if (i == std::string_view::npos)
            return false;
        p_ += i + s.size();
        return true;
    }
    static bool blanc(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    static std::string_view local(std::string_view n)
    {
        while (!n.empty() && blanc(n.back()))
            n.remove_suffix(1);
        const size_t i = n.rfind(':');
        return i == std::string_view::npos ? n : n.substr(i + 1);
    }
    static void utf8(char32_t c, std::string& s)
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
    Jeton balise_ouvrante()
    {
        const char* q = p_ + 1;
        const char* a = q;
        while (q < fin_ && !blanc(*q) && *q != '>' && *q != '/')
            ++q;
        nom_ = local({a, static_cast<size_t>(q - a)});
        attributs_.clear();
        for (;;) {
            while (q < fin_ && blanc(*q))
                ++q;
            if (q >= fin_)
                return erreur;
            if (*q == '>') {
                p_ = q + 1;
                break;
            }
            if (*q == '/') {
                if (q + 1 >= fin_ || q[1] != '>')
                    return erreur;
                p_ = q + 2;
                fin_en_attente_ = true;
                break;
            }
            const char* n = q;
            while (q < fin_ && *q != '=' && !blanc(*q) && *q != '>')
                ++q;
            const std::string_view nom_attribut = local({n, static_cast<size_t>(q - n)});
            while (q < fin_ && blanc(*q))
                ++q;
            if (q >= fin_ || *q != '=')
                return erreur;
            ++q;
            while (q < fin_ && blanc(*q))
                ++q;
            if (q >= fin_ || (*q != '"' && *q != '\''))
                return erreur;
            const char guillemet = *q++;
            const char* v = q;
            while (q < fin_ && *q != guillemet)
                ++q;
            if (q >= fin_)
                return erreur;
            attributs_.emplace_back(nom_attribut, std::string_view(v, static_cast<size_t>(q - v)));
            ++q;
        }
        ++profondeur_;
        return debut;
    }

    const char* p_;
    const char* fin_;
    int profondeur_ = 0;
    bool fin_en_attente_ = false;
    bool cdata_ = false;
    std::string_view nom_, texte_;
    std::vector<std::pair<std::string_view, std::string_view>> attributs_;
};

int entier(std::string_view s, int defaut)
{
    int v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() ? v : defaut;
}

ResultatClasseur lire_feuille_xlsx(const Archive& a, const QString& partie, const Contexte& ctx,
                                   FeuilleClasseur& feuille)
{
    QByteArray octets;
    if (!a.lire(partie, octets))
        return echec(ErreurClasseur::contenu_invalide, partie);
    if (octets.startsWith("\xff\xfe") || octets.startsWith("\xfe\xff"))
        return echec(ErreurClasseur::contenu_invalide, partie + QStringLiteral(" : UTF-16"));
    Balayeur b(octets);
    int ligne = 0, colonne = 0;
    CelluleBrute c;
    bool dans_cellule = false, dans_v = false, dans_is = false, dans_t = false;
    int dans_phonetique = 0, dans_f = 0;
    for (;;) {
        switch (b.suivant()) {
        case Balayeur::debut: {
            const std::string_view n = b.nom();
            if (n == "row") {
                // Rows and cells may leave their position out: they follow the previous one.
                const int v = entier(b.attribut("r"), 0);
                ligne = v > 0 ? v : ligne + 1;
                colonne = 0;
            } else if (n == "c") {
                int l = 0, col = 0;
                if (lire_reference(b.attribut("r"), l, col)) {
                    ligne = l;
                    colonne = col;
                } else {
                    ++colonne;
                }
                c.type = b.attribut("t");
                c.style = entier(b.attribut("s"), 0);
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
        case Balayeur::fin: {
            const std::string_view n = b.nom();
            if (n == "c" && dans_cellule) {
                dans_cellule = dans_v = dans_is = dans_t = false;
                dans_phonetique = dans_f = 0;
                const QString texte = texte_cellule(c, ctx);
                if (!texte.isEmpty())
                    feuille.poser(ligne, colonne, texte);
            } else if (n == "v") {
                dans_v = false;
            } else if (n == "f") {
                dans_f = std::max(0, dans_f - 1);
            } else if (n == "is") {
                dans_is = false;
            } else if (n == "rPh") {
                dans_phonetique = std::max(0, dans_phonetique - 1);
            } else if (n == "t") {
                dans_t = false;
            }
            break;
        }
        case Balayeur::texte:
            if (dans_v && dans_f == 0)
                b.ajouter_texte(c.valeur);
            else if (dans_t && dans_phonetique == 0)
                b.ajouter_texte(c.en_ligne);
            break;
        case Balayeur::termine:
            return {};
        case Balayeur::erreur:
            return echec(ErreurClasseur::contenu_invalide, partie);
        }
    }
}

} // namespace

ResultatClasseur lire_xlsx(const QString& chemin, QStringList& noms, int numero, FeuilleClasseur* feuille)
{
    const Archive a(chemin);
    if (!a.ouverte())
        return echec(ErreurClasseur::contenu_invalide, chemin);
    PartiesXlsx p;
    if (ResultatClasseur res = lire_parties_xlsx(a, p); !res.ok())
        return res;
    noms = p.noms;
    if (!feuille)
        return {};
    if (numero < 1 || numero > p.feuilles.size())
        return echec(ErreurClasseur::feuille_absente, QString::number(numero));
    Contexte ctx;
    ctx.base1904 = p.base1904;
    if (ResultatClasseur res = lire_chaines(a, p.chaines, ctx.chaines); !res.ok())
        return res;
    if (ResultatClasseur res = lire_styles(a, p.styles, ctx.dates); !res.ok())
        return res;
    return lire_feuille_xlsx(a, p.feuilles.at(numero - 1), ctx, *feuille);
}

} // namespace classeur
