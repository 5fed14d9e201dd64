// .ods workbooks read from content.xml with a streaming XML reader.
#include "io/classeur_interne.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace classeur {

namespace {

const QLatin1StringView ns_table("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QLatin1StringView ns_office("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QLatin1StringView ns_text("urn:oasis:names:tc:opendocument:xmlns:text:1.0");

bool est(const QXmlStreamReader& r, QLatin1StringView ns, QLatin1StringView nom)
{
    return r.name() == nom && r.namespaceUri() == ns;
}

int repetition(const QXmlStreamReader& r, QLatin1StringView attribut)
{
    bool ok = false;
    const int n = r.attributes().value(ns_table, attribut).toInt(&ok);
    return ok && n > 0 ? n : 1;
}

// The text of an element of a paragraph, spaces, tabs and line breaks included.
void texte_paragraphe(QXmlStreamReader& r, QString& texte)
{
    while (!r.atEnd()) {
        r.readNext();
        if (r.isCharacters()) {
            texte += r.text();
        } else if (r.isStartElement()) {
            if (est(r, ns_text, QLatin1String("s"))) {
                bool ok = false;
                const int n = r.attributes().value(ns_text, QLatin1String("c")).toInt(&ok);
                texte += QString(ok && n > 0 ? std::min(n, 1000) : 1, QLatin1Char(' '));
                r.skipCurrentElement();
            } else if (est(r, ns_text, QLatin1String("tab"))) {
                texte += QLatin1Char('\t');
                r.skipCurrentElement();
            } else if (est(r, ns_text, QLatin1String("line-break"))) {
                texte += QLatin1Char('\n');
                r.skipCurrentElement();
            } else if (est(r, ns_text, QLatin1String("note")) || est(r, ns_office, QLatin1String("annotation"))) {
                r.skipCurrentElement();
            } else {
                texte_paragraphe(r, texte); // spans, links: their text counts
            }
        } else if (r.isEndElement()) {
            return;
        }
    }
}

// "PT10H30M05S" (hours may pass 24, days may come first: "P1DT2H").
QString texte_duree(QStringView s)
{
    double jours = 0, heures = 0, minutes = 0, secondes = 0, nombre = 0, diviseur = 0;
    bool partie_temps = false, chiffre = false;
    if (s.isEmpty() || s[0] != QLatin1Char('P'))
        return {};
    for (qsizetype i = 1; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.isDigit()) {
            if (diviseur > 0) {
                nombre += (c.unicode() - '0') / diviseur;
                diviseur *= 10;
            } else {
                nombre = nombre * 10 + (c.unicode() - '0');
            }
            chiffre = true;
            continue;
        }
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            diviseur = 10;
            continue;
        }
        if (c == QLatin1Char('T')) {
            partie_temps = true;
        } else if (c == QLatin1Char('D')) {
            jours = nombre;
        } else if (c == QLatin1Char('H') && partie_temps) {
            heures = nombre;
        } else if (c == QLatin1Char('M') && partie_temps) {
            minutes = nombre;
        } else if (c == QLatin1Char('S') && partie_temps) {
            secondes = nombre;
        } else {
            return {};
        }
        nombre = 0;
        diviseur = 0;
    }
    if (!chiffre)
        return {};
    const auto total = static_cast<long long>(std::llround(((jours * 24 + heures) * 60 + minutes) * 60 + secondes));
    return texte_heure(static_cast<int>(total / 3600), static_cast<int>(total / 60 % 60), static_cast<int>(total % 60));
}

// The text of the cell whose start tag was just read; the reader ends on its end tag.
QString texte_cellule(QXmlStreamReader& r)
{
    const QXmlStreamAttributes at = r.attributes();
    const QStringView type = at.value(ns_office, QLatin1String("value-type"));
    const bool formule = at.hasAttribute(ns_table, QLatin1String("formula"));
    QString valeur;
    bool a_valeur = false;
    if (type == QLatin1String("float") || type == QLatin1String("percentage") || type == QLatin1String("currency")) {
        bool ok = false;
        const double v = at.value(ns_office, QLatin1String("value")).toDouble(&ok);
        valeur = ok ? texte_nombre(v) : illisible();
        a_valeur = true;
    } else if (type == QLatin1String("date")) {
        valeur = texte_date_iso(at.value(ns_office, QLatin1String("date-value")));
        if (valeur.isEmpty())
            valeur = illisible();
        a_valeur = true;
    } else if (type == QLatin1String("time")) {
        valeur = texte_duree(at.value(ns_office, QLatin1String("time-value")));
        if (valeur.isEmpty())
            valeur = illisible();
        a_valeur = true;
    } else if (type == QLatin1String("boolean")) {
        const QStringView b = at.value(ns_office, QLatin1String("boolean-value"));
        valeur = b == QLatin1String("true") ? texte_vrai_faux(true)
                 : b == QLatin1String("false") ? texte_vrai_faux(false)
                                               : illisible();
        a_valeur = true;
    } else if (type == QLatin1String("string") && at.hasAttribute(ns_office, QLatin1String("string-value"))) {
        valeur = at.value(ns_office, QLatin1String("string-value")).toString();
        a_valeur = true;
    }

    // Strings, errors and cells without a type: the paragraphs, one per line.
    QString paragraphes;
    bool premier = true;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (!a_valeur && est(r, ns_text, QLatin1String("p"))) {
                if (!premier)
                    paragraphes += QLatin1Char('\n');
                premier = false;
                texte_paragraphe(r, paragraphes);
            } else {
                r.skipCurrentElement(); // comments, shapes
            }
        } else if (r.isEndElement()) {
            break;
        }
    }
    if (a_valeur)
        return valeur;
    if (premier && formule)
        return illisible(); // a formula never computed
    return paragraphes;
}

struct Lecture {
    int numero = 0; // the sheet to read, 0 for the names alone
    FeuilleClasseur* feuille = nullptr;
    int ligne = 0; // rows read so far in the sheet
};

void lire_ligne(QXmlStreamReader& r, Lecture& l)
{
    const int repete = repetition(r, QLatin1String("number-rows-repeated"));
    int colonne = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const bool cellule = est(r, ns_table, QLatin1String("table-cell"));
            const bool couverte = est(r, ns_table, QLatin1String("covered-table-cell"));
            if (!cellule && !couverte) {
                r.skipCurrentElement();
                continue;
            }
            const int n = repetition(r, QLatin1String("number-columns-repeated"));
            // Covered cells of a merged range take their place and hold nothing.
            const QString texte = cellule ? texte_cellule(r) : (r.skipCurrentElement(), QString());
            if (!texte.isEmpty()) {
                // An empty row repeated a million times costs nothing; a filled one is bounded by the sheet.
                const int fin_colonne = std::min(colonne + n, colonnes_max_classeur);
                const int fin_ligne = std::min(l.ligne + repete, lignes_max_classeur);
                for (int li = l.ligne + 1; li <= fin_ligne; ++li)
                    for (int c = colonne + 1; c <= fin_colonne; ++c)
                        l.feuille->poser(li, c, texte);
            }
            colonne = std::min(colonne + n, colonnes_max_classeur);
        } else if (r.isEndElement()) {
            break;
        }
    }
    l.ligne = std::min(l.ligne + repete, lignes_max_classeur);
}

// Rows may be grouped (header rows, row groups): every level is walked.
void lire_lignes_table(QXmlStreamReader& r, Lecture& l)
{
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (est(r, ns_table, QLatin1String("table-row")))
                lire_ligne(r, l);
            else if (est(r, ns_table, QLatin1String("table-header-rows")) ||
                     est(r, ns_table, QLatin1String("table-row-group")) ||
                     est(r, ns_table, QLatin1String("table-rows")))
                lire_lignes_table(r, l);
            else
                r.skipCurrentElement();
        } else if (r.isEndElement()) {
            return;
        }
    }
}

} // namespace

ResultatClasseur lire_ods(const QString& chemin, QStringList& noms, int numero, FeuilleClasseur* feuille)
{
    const Archive a(chemin);
    QByteArray octets;
    if (!a.ouverte() || !a.lire(QStringLiteral("content.xml"), octets))
        return echec(ErreurClasseur::contenu_invalide, QStringLiteral("content.xml"));
    QXmlStreamReader r(octets);
    Lecture l;
    l.numero = feuille ? numero : 0;
    l.feuille = feuille;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement() || !est(r, ns_table, QLatin1String("table")))
            continue;
        noms.append(r.attributes().value(ns_table, QLatin1String("name")).toString());
        if (noms.size() == l.numero)
            lire_lignes_table(r, l);
        else
            r.skipCurrentElement();
    }
    if (r.hasError()) {
        // An encrypted document's content is no XML.
        QByteArray manifeste;
        if (a.lire(QStringLiteral("META-INF/manifest.xml"), manifeste) && manifeste.contains("encryption-data"))
            return echec(ErreurClasseur::protege);
        return echec(ErreurClasseur::contenu_invalide, QStringLiteral("content.xml : ") + r.errorString());
    }
    if (feuille && (numero < 1 || numero > noms.size()))
        return echec(ErreurClasseur::feuille_absente, QString::number(numero));
    return {};
}

} // namespace classeur
