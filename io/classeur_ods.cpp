// .ods workbooks read from content.xml, byte by byte (see BalayeurXml): a
// spreadsheet program writes 80 MB of it for 10,000 rows of 60 cells.
#include "io/balayeur_xml.h"
#include "io/classeur_interne.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace classeur {

namespace {

// "PT10H30M05S" (hours may pass 24, days may come first: "P1DT2H").
QString texte_duree(QStringView s)
{
    double jours = 0, heures = 0, minutes = 0, secondes = 0, nombre = 0, diviseur = 0;
    bool partie_temps = false, chiffre = false;
    if (s.isEmpty() || s[0] != QLatin1Char('P')) return {};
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
    if (!chiffre) return {};
    const auto total =
        static_cast<long long>(std::llround(((jours * 24 + heures) * 60 + minutes) * 60 + secondes));
    return texte_heure(static_cast<int>(total / 3600), static_cast<int>(total / 60 % 60),
                       static_cast<int>(total % 60));
}

// The names of the elements and attributes read, with the prefixes the document
// gives the three namespaces (the usual ones when it declares none).
struct Noms {
    explicit Noms(const BalayeurXml& b)
    {
        const auto prefixe = [&](std::string_view uri, const char* usuel) {
            const std::string p = b.prefixe(uri);
            return (p.empty() ? std::string(usuel) : p) + ':';
        };
        const std::string t = prefixe("urn:oasis:names:tc:opendocument:xmlns:table:1.0", "table");
        const std::string o = prefixe("urn:oasis:names:tc:opendocument:xmlns:office:1.0", "office");
        const std::string x = prefixe("urn:oasis:names:tc:opendocument:xmlns:text:1.0", "text");
        table = t + "table";
        nom = t + "name";
        ligne = t + "table-row";
        lignes_repetees = t + "number-rows-repeated";
        groupes = {t + "table-header-rows", t + "table-row-group", t + "table-rows"};
        cellule = t + "table-cell";
        couverte = t + "covered-table-cell";
        colonnes_repetees = t + "number-columns-repeated";
        formule = t + "formula";
        type = o + "value-type";
        valeur = o + "value";
        date = o + "date-value";
        heure = o + "time-value";
        booleen = o + "boolean-value";
        chaine = o + "string-value";
        commentaire = o + "annotation";
        paragraphe = x + "p";
        espaces = x + "s";
        nb_espaces = x + "c";
        tabulation = x + "tab";
        saut = x + "line-break";
        note = x + "note";
    }
    std::string table, nom, ligne, lignes_repetees, cellule, couverte, colonnes_repetees, formule;
    std::vector<std::string> groupes;
    std::string type, valeur, date, heure, booleen, chaine, commentaire;
    std::string paragraphe, espaces, nb_espaces, tabulation, saut, note;
};

// At most the sheet's height: sums of repetitions cannot overflow.
int repetition(std::string_view v)
{
    int n = 0;
    const auto r = std::from_chars(v.data(), v.data() + v.size(), n);
    return r.ec == std::errc() && n > 0 ? std::min(n, lignes_max_classeur) : 1;
}

// The text of a paragraph's element, spaces, tabs and line breaks included;
// ends on its end tag.
bool texte_paragraphe(BalayeurXml& b, const Noms& n, std::string& s, int profondeur = 0)
{
    // Spans within spans have a depth; a hundred levels is no document's.
    if (profondeur > 100) return b.sauter_element();
    return b.enfants(
        [&] {
            if (b.nom() == n.espaces) {
                s.append(static_cast<size_t>(std::min(repetition(b.attribut(n.nb_espaces)), 1000)), ' ');
                return b.sauter_element();
            }
            if (b.nom() == n.tabulation || b.nom() == n.saut) {
                s += b.nom() == n.tabulation ? '\t' : '\n';
                return b.sauter_element();
            }
            if (b.nom() == n.note || b.nom() == n.commentaire) return b.sauter_element();
            return texte_paragraphe(b, n, s, profondeur + 1); // spans, links: their text counts
        },
        [&] { b.ajouter_texte(s); });
}

// The text of the cell whose start tag was just read; ends on its end tag.
bool texte_cellule(BalayeurXml& b, const Noms& n, QString& resultat)
{
    // Views into the document: they stay valid while it is read on.
    const std::string_view type = b.attribut(n.type);
    const bool formule = !b.attribut(n.formule).empty();
    std::string_view valeur;
    bool a_valeur = true;
    if (type == "float" || type == "percentage" || type == "currency") {
        const std::string_view v = b.attribut(n.valeur);
        double x = 0;
        const char* d = v.data() + (!v.empty() && v.front() == '+' ? 1 : 0);
        const auto r = std::from_chars(d, v.data() + v.size(), x);
        resultat =
            r.ec == std::errc() && r.ptr == v.data() + v.size() && !v.empty() ? texte_nombre(x) : illisible();
    } else if (type == "date") {
        resultat = texte_date_iso(QString::fromLatin1(b.attribut(n.date)));
    } else if (type == "time") {
        resultat = texte_duree(QString::fromLatin1(b.attribut(n.heure)));
    } else if (type == "boolean") {
        valeur = b.attribut(n.booleen);
        resultat = valeur == "true"    ? texte_vrai_faux(true)
                   : valeur == "false" ? texte_vrai_faux(false)
                                       : QString();
    } else if (type == "string" && !(valeur = b.attribut(n.chaine)).empty()) {
        std::string s;
        BalayeurXml::decoder(valeur, s);
        resultat = QString::fromUtf8(s);
    } else {
        a_valeur = false;
    }
    if (a_valeur && resultat.isEmpty()) resultat = illisible();

    // Strings, errors and cells without a type: the paragraphs, one per line.
    std::string paragraphes;
    bool premier = true;
    const bool ok = b.enfants([&] {
        if (a_valeur || b.nom() != n.paragraphe) return b.sauter_element(); // comments, shapes
        if (!premier) paragraphes += '\n';
        premier = false;
        return texte_paragraphe(b, n, paragraphes);
    });
    if (!a_valeur)
        // A formula never computed has nothing to show.
        resultat = premier && formule ? illisible() : QString::fromUtf8(paragraphes);
    return ok;
}

struct Lecture {
    FeuilleClasseur* feuille = nullptr;
    int ligne = 0; // rows read so far in the sheet
};

bool lire_ligne(BalayeurXml& b, const Noms& n, Lecture& l)
{
    const int premiere = l.ligne + 1;
    const int derniere = std::min(l.ligne + repetition(b.attribut(n.lignes_repetees)), lignes_max_classeur);
    int colonne = 0;
    bool remplie = false;
    const bool ok = b.enfants([&] {
        const bool cellule = b.nom() == n.cellule;
        if (!cellule && b.nom() != n.couverte) return b.sauter_element();
        const int nb = repetition(b.attribut(n.colonnes_repetees));
        // Covered cells of a merged range take their place and hold nothing.
        QString texte;
        if (!(cellule ? texte_cellule(b, n, texte) : b.sauter_element())) return false;
        if (!texte.isEmpty()) {
            // Empty cells and rows repeated to the end of the sheet cost nothing; a
            // filled cell repeated is written out, up to what a sheet may span.
            const int fin_colonne = std::min(colonne + nb, colonnes_max_classeur);
            if (!l.feuille->accepte(derniere, fin_colonne)) return false;
            for (int c = colonne + 1; c <= fin_colonne; ++c)
                l.feuille->poser(premiere, c, texte);
            remplie = true;
        }
        colonne = std::min(colonne + nb, colonnes_max_classeur);
        return true;
    });
    l.ligne = derniere;
    return ok && (!remplie || l.feuille->repeter_ligne(premiere, derniere - premiere));
}

// Rows may be grouped (header rows, row groups): every level is walked.
bool lire_lignes_table(BalayeurXml& b, const Noms& n, Lecture& l, int profondeur = 0)
{
    return b.enfants([&] {
        if (b.nom() == n.ligne) return lire_ligne(b, n, l);
        if (profondeur < 100 && std::find(n.groupes.begin(), n.groupes.end(), b.nom()) != n.groupes.end())
            return lire_lignes_table(b, n, l, profondeur + 1);
        return b.sauter_element();
    });
}

} // namespace

bool lire_contenu_ods(const QByteArray& octets, QStringList& noms, int numero, FeuilleClasseur* feuille)
{
    BalayeurXml b(octets);
    BalayeurXml::Jeton j = b.suivant();
    while (j == BalayeurXml::texte)
        j = b.suivant();
    if (j != BalayeurXml::debut) return false;
    // The namespaces are declared on the root.
    const Noms n(b);
    Lecture l;
    l.feuille = feuille;
    for (;;) {
        switch (b.suivant()) {
        case BalayeurXml::debut:
            if (b.nom() == n.table) {
                std::string nom;
                BalayeurXml::decoder(b.attribut(n.nom), nom);
                noms.append(QString::fromUtf8(nom));
                if (!(feuille && noms.size() == numero ? lire_lignes_table(b, n, l) : b.sauter_element()))
                    return false;
            }
            break;
        case BalayeurXml::texte:
        case BalayeurXml::fin:
            break;
        case BalayeurXml::termine:
            return true;
        case BalayeurXml::erreur:
            return false;
        }
    }
}

ResultatClasseur lire_ods(const QString& chemin, QStringList& noms, int numero, FeuilleClasseur* feuille)
{
    const Archive a(chemin);
    QByteArray octets;
    if (!a.ouverte() || !a.lire(QStringLiteral("content.xml"), octets)) {
        if (!a.partie_demesuree().isEmpty())
            return echec(ErreurClasseur::partie_demesuree, a.partie_demesuree());
        return echec(ErreurClasseur::contenu_invalide, QStringLiteral("content.xml"));
    }
    if (!lire_contenu_ods(octets, noms, numero, feuille)) {
        if (feuille && !feuille->demesuree().isEmpty())
            return echec(ErreurClasseur::feuille_demesuree, feuille->demesuree());
        // An encrypted document's content is no XML.
        QByteArray manifeste;
        if (a.lire(QStringLiteral("META-INF/manifest.xml"), manifeste) &&
            manifeste.contains("encryption-data"))
            return echec(ErreurClasseur::protege);
        return echec(ErreurClasseur::contenu_invalide, QStringLiteral("content.xml"));
    }
    if (feuille && (numero < 1 || numero > noms.size()))
        return echec(ErreurClasseur::feuille_absente, QString::number(numero));
    return {};
}

} // namespace classeur
