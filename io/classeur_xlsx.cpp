// .xlsx workbooks read from their zip parts with a streaming XML reader.
#include "io/classeur_interne.h"

#include <QHash>
#include <QXmlStreamReader>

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

// The text of the cell whose start tag was just read.
QString texte_cellule(QXmlStreamReader& r, const Contexte& ctx, QStringView type, int style)
{
    QString valeur, en_ligne;
    bool formule = false, a_valeur = false, a_en_ligne = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (nom_est(r, QLatin1String("v"))) {
                valeur = r.readElementText(QXmlStreamReader::IncludeChildElements);
                a_valeur = true;
            } else if (nom_est(r, QLatin1String("f"))) {
                formule = true;
                r.skipCurrentElement();
            } else if (nom_est(r, QLatin1String("is"))) {
                en_ligne = texte_chaine(r);
                a_en_ligne = true;
            } else {
                r.skipCurrentElement();
            }
        } else if (r.isEndElement()) {
            break; // </c>
        }
    }
    if (type == QLatin1String("inlineStr"))
        return a_en_ligne ? en_ligne : decoder_xstring(valeur);
    if (!a_valeur)
        // A formula never computed has no value to give.
        return formule ? illisible() : QString();
    if (type.isEmpty() || type == QLatin1String("n")) {
        if (valeur.isEmpty())
            return formule ? illisible() : QString();
        bool ok = false;
        const double v = valeur.toDouble(&ok);
        if (!ok)
            return illisible();
        if (style >= 0 && static_cast<size_t>(style) < ctx.dates.size() && ctx.dates[static_cast<size_t>(style)] &&
            v >= 0)
            return texte_serie_date(v, ctx.base1904);
        return texte_nombre(v);
    }
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int i = valeur.toInt(&ok);
        return ok && i >= 0 && i < ctx.chaines.size() ? ctx.chaines.at(i) : illisible();
    }
    if (type == QLatin1String("str"))
        return decoder_xstring(valeur);
    if (type == QLatin1String("b")) {
        const QString v = valeur.trimmed();
        if (v == QLatin1String("1") || v == QLatin1String("true"))
            return texte_vrai_faux(true);
        if (v == QLatin1String("0") || v == QLatin1String("false"))
            return texte_vrai_faux(false);
        return illisible();
    }
    if (type == QLatin1String("e"))
        return valeur.isEmpty() ? illisible() : valeur;
    if (type == QLatin1String("d")) {
        const QString d = texte_date_iso(valeur.trimmed());
        return d.isEmpty() ? illisible() : d;
    }
    return illisible();
}

ResultatClasseur lire_feuille_xlsx(const Archive& a, const QString& partie, const Contexte& ctx,
                                   FeuilleClasseur& feuille)
{
    QByteArray octets;
    if (!a.lire(partie, octets))
        return echec(ErreurClasseur::contenu_invalide, partie);
    QXmlStreamReader r(octets);
    octets.clear();
    int ligne = 0, colonne = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        if (nom_est(r, QLatin1String("row"))) {
            // Rows and cells may leave their position out: they follow the previous one.
            const QStringView n = r.attributes().value(QLatin1String("r"));
            bool ok = false;
            const int v = n.toInt(&ok);
            ligne = ok && v > 0 ? v : ligne + 1;
            colonne = 0;
        } else if (nom_est(r, QLatin1String("c"))) {
            const QXmlStreamAttributes at = r.attributes();
            int l = 0, c = 0;
            if (lire_reference(at.value(QLatin1String("r")), l, c)) {
                ligne = l;
                colonne = c;
            } else {
                ++colonne;
            }
            bool ok = false;
            int style = at.value(QLatin1String("s")).toInt(&ok);
            if (!ok)
                style = 0;
            const QString texte = texte_cellule(r, ctx, at.value(QLatin1String("t")), style);
            if (!texte.isEmpty())
                feuille.poser(ligne, colonne, texte);
        } else if (nom_est(r, QLatin1String("sheetData"))) {
            ligne = 0;
        }
    }
    if (r.hasError())
        return echec(ErreurClasseur::contenu_invalide, partie + QStringLiteral(" : ") + r.errorString());
    return {};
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
