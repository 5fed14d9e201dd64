// Writing into an .xlsx: the parts are copied as they are, except the rows of
// the sheet that receive cells, which are rebuilt, and what tells the
// spreadsheet program to recompute the formulas on opening.
#include "io/classeur_interne.h"
#include "io/zip_a_la_demande.h"
#include "platform/fichier_texte.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <functional>
#include <list>
#include <map>
#include <set>

namespace classeur {

namespace {

// An element of an XML text and where it lies: [debut, fin), its start tag
// ending at fin_balise.
struct Element {
    QString nom;      // local name
    QString qualifie; // with its prefix
    // Offsets into the text given to the reader. An element closed in its own start tag has fin
    // equal to fin_balise, which is how modifier_feuille() recognises <sheetData/>.
    qsizetype debut = 0, fin_balise = 0, fin = 0;
    QXmlStreamAttributes attributs;
};

// Searches backwards from the end of a tag for its "<". Well-formed XML has no raw "<" inside an
// attribute value, so the first one met opens the tag. Works on closing tags too, which is how the
// callers find where to insert before </sheetData>.
qsizetype debut_balise(const QString& xml, qsizetype fin_balise)
{
    return xml.lastIndexOf(QLatin1Char('<'), fin_balise - 1);
}

// The element whose start tag the reader just read, its attributes aside.
Element element_ouvert(const QXmlStreamReader& r, const QString& xml)
{
    Element e;
    e.nom = r.name().toString();
    e.qualifie = r.qualifiedName().toString();
    e.fin_balise = r.characterOffset();
    e.debut = debut_balise(xml, e.fin_balise);
    return e;
}

// The elements at depth `profondeur` of xml (0: the root). The reader's
// positions are those of the text: no other parse is needed to patch it.
bool elements(const QString& xml, int profondeur, std::vector<Element>& l, QString& erreur)
{
    // The stack holds the open elements, so its size just before a push, or just after a pop, is
    // the depth of the element at hand. With profondeur 1, <worksheet> meets size 0 and is passed
    // over, <sheetData> meets size 1 and is kept.
    l.clear();
    QXmlStreamReader r(xml);
    std::vector<Element> pile;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            Element e = element_ouvert(r, xml);
            // Attributes are copied only at the wanted depth; deeper elements, such as the cells
            // of a large sheet, go through the stack without them.
            if (static_cast<int>(pile.size()) == profondeur) e.attributs = r.attributes();
            pile.push_back(e);
        } else if (r.isEndElement()) {
            Element e = std::move(pile.back());
            pile.pop_back();
            e.fin = r.characterOffset();
            // Elements are stored as they close. Those of one depth cannot overlap, so the list is
            // still in document order, which modifier_classeur() needs to find the first follower
            // of calcPr.
            if (static_cast<int>(pile.size()) == profondeur) l.push_back(std::move(e));
        }
    }
    // A parse error also ends the loop through atEnd(), so l may then hold the elements closed
    // before it; callers must drop them on false.
    if (r.hasError()) {
        erreur = r.errorString();
        return false;
    }
    return true;
}

QString prefixe(const Element& e)
{
    // The colon is kept, so the result can be put straight before a local name: "x:sheetData"
    // gives "x:", "sheetData" gives an empty text.
    const qsizetype i = e.qualifie.indexOf(QLatin1Char(':'));
    return i < 0 ? QString() : e.qualifie.left(i + 1);
}

// A number written as a number: digits with "." or "," and an exponent, no
// leading zero ("007" stays a text, as a sample name would).
bool nombre_ecrit(const QString& texte, QString& valeur)
{
    // One decimal separator at most: "1234,5" passes, "1.234,5" does not and stays a text. "5."
    // fails as well, since digits must follow the separator.
    static const QRegularExpression motif(
        QStringLiteral("^[+-]?(0|[1-9][0-9]*)?([.,][0-9]+)?([eE][+-]?[0-9]+)?$"));
    const QString t = texte.trimmed();
    // "", "-", ".5" and "-,5" are no numbers a cell would hold.
    const bool signe = t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'));
    // The first character after an optional sign must be a digit. The pattern alone would not
    // ensure it, all its groups being optional.
    if (t.size() <= (signe ? 1 : 0) || !t[signe ? 1 : 0].isDigit()) return false;
    if (!motif.match(t).hasMatch()) return false;
    QString point = t;
    point.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = point.toDouble(&ok);
    // A number too large for a double, such as "1e999", is refused here and ends up written as a
    // text.
    if (!ok || !std::isfinite(v)) return false;
    // The shortest digits that read back as the same double, so "1.50" is written as 1.5. valeur
    // is left alone on every false return.
    valeur = QString::number(v, 'g', QLocale::FloatingPointShortest);
    return true;
}

// Builds one <c> element in the sheet's own prefix p. The result may be empty, and the callers
// simply append it to the row.
QString cellule_xml(const QString& p, const QString& ref, const QString& style, const QString& texte,
                    bool texte_force)
{
    const QString debut = QLatin1Char('<') + p + QStringLiteral("c r=\"") + ref + QLatin1Char('"') +
                          (style.isEmpty() ? QString() : QStringLiteral(" s=\"") + style + QLatin1Char('"'));
    // Emptying a cell drops the element altogether, unless it has a style: then <c r="B2" s="3"/>
    // remains, so that its formatting survives.
    if (texte.isEmpty()) return style.isEmpty() ? QString() : debut + QStringLiteral("/>");
    QString valeur;
    if (!texte_force && nombre_ecrit(texte, valeur))
        return debut + QStringLiteral("><") + p + QStringLiteral("v>") + valeur + QStringLiteral("</") + p +
               QStringLiteral("v></") + p + QStringLiteral("c>");
    // XML readers may trim blanks at the ends of a text unless xml:space says otherwise. front()
    // and back() need a non-empty text, which the return above ensures.
    const bool garder_blancs = texte.front().isSpace() || texte.back().isSpace();
    // The text goes inline into the cell rather than into the workbook's shared strings, so no
    // other part has to change for it. HTML escaping comes last, on the encoded text, to cover
    // "<", "&" and quotes.
    return debut + QStringLiteral(" t=\"inlineStr\"><") + p + QStringLiteral("is><") + p + QLatin1Char('t') +
           (garder_blancs ? QStringLiteral(" xml:space=\"preserve\"") : QString()) + QLatin1Char('>') +
           encoder_xstring(texte).toHtmlEscaped() + QStringLiteral("</") + p + QStringLiteral("t></") + p +
           QStringLiteral("is></") + p + QStringLiteral("c>");
}

// A start tag with its attribute r set and without spans (they would be stale).
QString balise_ligne(const QString& xml, const Element& e, int ligne)
{
    // Works on a copy of the tag, so the row's other attributes, such as height or style, are
    // kept: <row r="5" spans="1:3" ht="20"> gives <row r="5" ht="20">.
    QString b = xml.mid(e.debut, e.fin_balise - e.debut);
    static const QRegularExpression spans(QStringLiteral("\\s+spans\\s*=\\s*(\"[^\"]*\"|'[^']*')"));
    static const QRegularExpression r(QStringLiteral("\\s+r\\s*=\\s*(\"[^\"]*\"|'[^']*')"));
    b.remove(spans);
    b.remove(r);
    // The end of the tag is cut off in either form and a plain ">" put back, so a self-closed tag
    // comes back open. A rebuilt row gets its closing tag from modifier_feuille().
    if (b.endsWith(QLatin1String("/>")))
        b.chop(2);
    else
        b.chop(1);
    // One more than the name for the "<": for "row" this is offset 4, right behind "<row".
    const qsizetype apres_nom = e.qualifie.size() + 1;
    b.insert(apres_nom, QStringLiteral(" r=\"") + QString::number(ligne) + QLatin1Char('"'));
    return b + QLatin1Char('>');
}

// The cell text with its position: an r added when it was left out.
QString cellule_existante(const QString& xml, const Element& c, const QString& ref)
{
    // A cell without r takes its place from the cell before it, which would shift once a new cell
    // is put in front. With ref "C4", <c s="2"> becomes <c r="C4" s="2">.
    QString t = xml.mid(c.debut, c.fin - c.debut);
    if (!c.attributs.hasAttribute(QLatin1String("r")))
        t.insert(c.qualifie.size() + 1, QStringLiteral(" r=\"") + ref + QLatin1Char('"'));
    return t;
}

struct CelluleLue {
    // Taken from the cell's r, or counted from the cell before when r is missing.
    int colonne = 0;
    Element e;
    // Empty for a cell outside any shared formula; the tests on groupes_perdus check that first.
    QString si_partage;  // the shared formula group it belongs to
    bool maitre = false; // holds that group's formula
};

struct LigneLue {
    int ligne = 0;
    Element e;
    std::vector<CelluleLue> cellules;
};

// The rows of sheetData with their cells.
bool lire_lignes(const QString& xml, const Element& donnees, std::vector<LigneLue>& lignes, QString& erreur)
{
    // Positions count from the start of the text: read from there, keep sheetData's part.
    QXmlStreamReader r(xml);
    int ligne = 0, colonne = 0;
    // courante and cellule point into vectors. A row is pushed only while courante is null, and a
    // cell only while cellule is null, so no push can move what they point to.
    LigneLue* courante = nullptr;
    CelluleLue* cellule = nullptr;
    std::vector<Element> pile;
    // Reading stops once sheetData is closed; what follows it in the sheet is of no use here.
    while (!r.atEnd() && r.characterOffset() < donnees.fin) {
        r.readNext();
        if (r.isStartElement()) {
            Element e = element_ouvert(r, xml);
            // Elements outside sheetData, and sheetData itself, are only stacked, so that each end
            // tag still pops its own start.
            if (e.debut < donnees.fin_balise || e.debut >= donnees.fin) {
                pile.push_back(e);
                continue;
            }
            e.attributs = r.attributes();
            if (e.nom == QLatin1String("row") && !courante) {
                bool ok = false;
                const int v = e.attributs.value(QLatin1String("r")).toInt(&ok);
                // A row without a valid r follows the one before: after row 5 it is row 6, and the
                // first of the sheet is row 1.
                ligne = ok && v > 0 ? v : ligne + 1;
                colonne = 0;
                lignes.push_back({ligne, e, {}});
                courante = &lignes.back();
            } else if (e.nom == QLatin1String("c") && courante && !cellule) {
                int l = 0, c = 0;
                // Only the column of the reference is used; the row number comes from the
                // enclosing <row>. Without a readable reference the cell stands right of the
                // previous one: after B comes C.
                if (lire_reference(e.attributs.value(QLatin1String("r")), l, c))
                    colonne = c;
                else
                    ++colonne;
                courante->cellules.push_back({colonne, e, {}, false});
                cellule = &courante->cellules.back();
            } else if (e.nom == QLatin1String("f") && cellule) {
                if (e.attributs.value(QLatin1String("t")) == QLatin1String("shared")) {
                    cellule->si_partage = e.attributs.value(QLatin1String("si")).toString();
                    // In a shared group, the cell whose <f> has a ref attribute carries the
                    // formula and its range; the others refer to it by si alone.
                    cellule->maitre = e.attributs.hasAttribute(QLatin1String("ref"));
                }
            }
            pile.push_back(e);
        } else if (r.isEndElement()) {
            Element e = pile.back();
            pile.pop_back();
            e.fin = r.characterOffset();
            // Comparing the start offsets makes sure this end tag closes the cell being read, and
            // not a nested element of the same name.
            if (cellule && e.nom == QLatin1String("c") && e.debut == cellule->e.debut) {
                cellule->e.fin = e.fin;
                cellule = nullptr;
            } else if (courante && !cellule && e.nom == QLatin1String("row") &&
                       e.debut == courante->e.debut) {
                courante->e.fin = e.fin;
                courante = nullptr;
            }
        }
    }
    if (r.hasError()) {
        erreur = r.errorString();
        return false;
    }
    return true;
}

// A shared formula's cell without its formula: the group has lost its master.
QString sans_formule(QString t)
{
    // Matches <f .../> as well as <f ...>text</f>, with or without a prefix, and leaves the <v>
    // beside it: <c r="A3"><f t="shared" si="0"/><v>12</v></c> becomes <c r="A3"><v>12</v></c>.
    static const QRegularExpression f(
        QStringLiteral("<([A-Za-z0-9_]+:)?f\\b[^>]*(/>|>[^<]*</([A-Za-z0-9_]+:)?f>)"));
    t.remove(f);
    return t;
}

// Replaces [debut, fin) by texte. With debut equal to fin it is an insertion, with an empty texte
// a removal.
struct Patch {
    qsizetype debut, fin;
    QString texte;
};

QString appliquer(const QString& xml, std::vector<Patch> patches)
{
    // An insertion before a row goes before that row's own replacement.
    std::sort(patches.begin(), patches.end(), [](const Patch& a, const Patch& b) {
        return a.debut != b.debut ? a.debut < b.debut : a.fin < b.fin;
    });
    QString r;
    r.reserve(xml.size() + 1024);
    // End of the original text dealt with so far. Each patch copies the gap before it, then its
    // own text, so patches must not overlap: on "abcdef", {2, 4, "X"} gives "abXef".
    qsizetype pos = 0;
    for (const Patch& p : patches) {
        r += QStringView(xml).mid(pos, p.debut - pos);
        r += p.texte;
        pos = p.fin;
    }
    r += QStringView(xml).mid(pos);
    return r;
}

// Only the byte order mark is looked at. The patched part goes back out through toUtf8(), so it
// has to come in as UTF-8.
bool est_utf8(const QByteArray& octets)
{
    // UTF-16 parts are allowed by the format, never seen in practice: refused.
    return !(octets.startsWith("\xff\xfe") || octets.startsWith("\xfe\xff"));
}

// Rows are read first, then the written cells are sorted by row and column, and the changes
// gathered as patches. Every patch holds offsets into the original xml, so they are applied
// together at the end; applying one earlier would shift the others.
ResultatClasseur modifier_feuille(const QString& xml, const std::vector<CelluleEcrite>& cellules,
                                  QString& sortie)
{
    QString erreur;
    std::vector<Element> enfants;
    if (!elements(xml, 1, enfants, erreur)) return echec(ErreurClasseur::contenu_invalide, erreur);
    const auto donnees = std::find_if(enfants.begin(), enfants.end(),
                                      [](const Element& e) { return e.nom == QLatin1String("sheetData"); });
    if (donnees == enfants.end()) return echec(ErreurClasseur::contenu_invalide, QStringLiteral("sheetData"));
    // New rows and cells take the prefix of sheetData, which puts them in the same namespace as
    // the existing ones.
    const QString p = prefixe(*donnees);

    std::vector<LigneLue> lignes;
    if (!lire_lignes(xml, *donnees, lignes, erreur)) return echec(ErreurClasseur::contenu_invalide, erreur);

    // The last text written to a cell wins.
    std::map<int, std::map<int, QString>> ecrites;
    std::set<std::pair<int, int>> textes_forces;
    for (const CelluleEcrite& c : cellules)
        if (c.ligne >= 1 && c.ligne <= lignes_max_classeur && c.colonne >= 1 &&
            c.colonne <= colonnes_max_classeur) {
            // Cells outside the sheet's limits are skipped without an error. The nested maps keep
            // rows and columns in ascending order, the order in which the file must list them.
            ecrites[c.ligne][c.colonne] = c.texte;
            if (c.texte_force)
                textes_forces.insert({c.ligne, c.colonne});
            else
                textes_forces.erase({c.ligne, c.colonne});
        }

    // Overwriting the master of a shared formula leaves its group without a
    // formula: those cells keep their last values rather than break the file.
    std::set<QString> groupes_perdus;
    // This needs a pass of its own before any row is rebuilt, because the cells of a group may lie
    // in other rows than its master. Emptying the master counts as overwriting it.
    for (const LigneLue& l : lignes)
        if (const auto it = ecrites.find(l.ligne); it != ecrites.end())
            for (const CelluleLue& c : l.cellules)
                if (c.maitre && it->second.count(c.colonne)) groupes_perdus.insert(c.si_partage);

    std::vector<Patch> patches;
    std::set<int> lignes_existantes;
    for (const LigneLue& l : lignes) {
        lignes_existantes.insert(l.ligne);
        const auto it = ecrites.find(l.ligne);
        // A row that receives no cell must still be rebuilt when it holds a member of a lost
        // group, to take out the reference to the missing formula.
        const bool touchee = std::any_of(l.cellules.begin(), l.cellules.end(), [&](const CelluleLue& c) {
            return !c.si_partage.isEmpty() && groupes_perdus.count(c.si_partage);
        });
        if (it == ecrites.end() && !touchee) {
            // Rows after a new one must say where they are.
            if (!l.e.attributs.hasAttribute(QLatin1String("r")))
                patches.push_back({l.e.debut, l.e.fin_balise, balise_ligne(xml, l.e, l.ligne)});
            continue;
        }
        // Keyed by column, so that a written cell replaces the old one or falls into its place
        // between the others: C written into a row with B and D comes out as B, C, D.
        std::map<int, QString> contenu;
        for (const CelluleLue& c : l.cellules) {
            const QString ref = lettres_colonne(c.colonne) + QString::number(l.ligne);
            if (!c.si_partage.isEmpty() && groupes_perdus.count(c.si_partage))
                contenu[c.colonne] = sans_formule(cellule_existante(xml, c.e, ref));
            else
                contenu[c.colonne] = cellule_existante(xml, c.e, ref);
        }
        if (it != ecrites.end())
            for (const auto& [colonne, texte] : it->second) {
                // The written cell keeps the style of the one it replaces; a new cell gets none.
                QString style;
                for (const CelluleLue& c : l.cellules)
                    if (c.colonne == colonne) style = c.e.attributs.value(QLatin1String("s")).toString();
                // May store an empty text, which makes the old cell disappear from the row.
                contenu[colonne] = cellule_xml(p, lettres_colonne(colonne) + QString::number(l.ligne), style,
                                               texte, textes_forces.count({l.ligne, colonne}) > 0);
            }
        QString t = balise_ligne(xml, l.e, l.ligne);
        for (const auto& [colonne, x] : contenu)
            t += x;
        t += QStringLiteral("</") + l.e.qualifie + QLatin1Char('>');
        patches.push_back({l.e.debut, l.e.fin, t});
    }

    // New rows, each before the first row that follows it.
    std::map<qsizetype, QString> insertions;
    for (const auto& [ligne, cols] : ecrites) {
        if (lignes_existantes.count(ligne)) continue;
        QString t;
        for (const auto& [colonne, texte] : cols)
            t += cellule_xml(p, lettres_colonne(colonne) + QString::number(ligne), QString(), texte,
                             textes_forces.count({ligne, colonne}) > 0);
        // Only empty texts were written to this row, which does not exist: there is nothing to
        // create.
        if (t.isEmpty()) continue;
        t = QLatin1Char('<') + p + QStringLiteral("row r=\"") + QString::number(ligne) +
            QStringLiteral("\">") + t + QStringLiteral("</") + p + QStringLiteral("row>");
        const auto suivante = std::find_if(lignes.begin(), lignes.end(),
                                           [ligne = ligne](const LigneLue& l) { return l.ligne > ligne; });
        qsizetype position;
        // Without a later row, the new one goes just before the closing tag of sheetData. A
        // self-closed sheetData has no such tag; -1 asks for the whole element to be rewritten
        // below.
        if (suivante != lignes.end())
            position = suivante->e.debut;
        else if (donnees->fin_balise == donnees->fin) // <sheetData/>
            position = -1;
        else
            position = debut_balise(xml, donnees->fin);
        // Several new rows may share one position. With rows 2 and 5 present, 3 and 4 both go
        // before row 5; ecrites is walked in ascending order, so appending keeps 3 before 4.
        insertions[position] += t;
    }
    for (const auto& [position, t] : insertions) {
        if (position >= 0) {
            patches.push_back({position, position, t});
        } else {
            const QString q = donnees->qualifie;
            // Replacing the whole element cannot clash with a row's patch, since a self-closed
            // sheetData has no rows.
            patches.push_back(
                {donnees->debut, donnees->fin,
                 QLatin1Char('<') + q + QLatin1Char('>') + t + QStringLiteral("</") + q + QLatin1Char('>')});
        }
    }

    // The used range grows to the new cells.
    const auto dimension = std::find_if(enfants.begin(), enfants.end(),
                                        [](const Element& e) { return e.nom == QLatin1String("dimension"); });
    if (dimension != enfants.end()) {
        // The minima start at the largest values and the maxima at 0, so the first corner or cell
        // replaces them all, and l2 still at 0 means that none was found.
        int l1 = lignes_max_classeur, c1 = colonnes_max_classeur, l2 = 0, c2 = 0;
        const QString ref = dimension->attributs.value(QLatin1String("ref")).toString();
        for (const QString& coin : ref.split(QLatin1Char(':'))) {
            int l = 0, c = 0;
            if (lire_reference(coin, l, c)) {
                l1 = std::min(l1, l), c1 = std::min(c1, c), l2 = std::max(l2, l), c2 = std::max(c2, c);
            }
        }
        // Emptied cells are passed over and never shrink the range. With "A1:C10", a text written
        // at E12 gives "A1:E12".
        for (const auto& [ligne, cols] : ecrites)
            for (const auto& [colonne, texte] : cols)
                if (!texte.isEmpty())
                    l1 = std::min(l1, ligne), c1 = std::min(c1, colonne), l2 = std::max(l2, ligne),
                    c2 = std::max(c2, colonne);
        if (l2 > 0) {
            const QString a = lettres_colonne(c1) + QString::number(l1),
                          b = lettres_colonne(c2) + QString::number(l2);
            patches.push_back({dimension->debut, dimension->fin,
                               QLatin1Char('<') + dimension->qualifie + QStringLiteral(" ref=\"") +
                                   (a == b ? a : a + QLatin1Char(':') + b) + QStringLiteral("\"/>")});
        }
    }
    sortie = appliquer(xml, patches);
    return {};
}

// fullCalcOnLoad set, so that the formulas follow the written cells.
ResultatClasseur modifier_classeur(const QString& xml, QString& sortie)
{
    QString erreur;
    std::vector<Element> enfants;
    if (!elements(xml, 1, enfants, erreur)) return echec(ErreurClasseur::contenu_invalide, erreur);
    std::vector<Patch> patches;
    const auto calcul = std::find_if(enfants.begin(), enfants.end(),
                                     [](const Element& e) { return e.nom == QLatin1String("calcPr"); });
    if (calcul != enfants.end()) {
        // Only the start tag is replaced, so the other calculation settings stay. Any old
        // fullCalcOnLoad must go first, as an attribute given twice is broken XML.
        QString b = xml.mid(calcul->debut, calcul->fin_balise - calcul->debut);
        static const QRegularExpression existant(
            QStringLiteral("\\s+fullCalcOnLoad\\s*=\\s*(\"[^\"]*\"|'[^']*')"));
        b.remove(existant);
        b.insert(calcul->qualifie.size() + 1, QStringLiteral(" fullCalcOnLoad=\"1\""));
        patches.push_back({calcul->debut, calcul->fin_balise, b});
    } else {
        // Its place in the workbook's sequence of elements.
        static const QStringList apres = {
            QStringLiteral("oleSize"),        QStringLiteral("customWorkbookViews"),
            QStringLiteral("pivotCaches"),    QStringLiteral("smartTagPr"),
            QStringLiteral("smartTagTypes"),  QStringLiteral("webPublishing"),
            QStringLiteral("fileRecoveryPr"), QStringLiteral("webPublishObjects"),
            QStringLiteral("extLst")};
        std::vector<Element> racine;
        if (!elements(xml, 0, racine, erreur) || racine.empty())
            return echec(ErreurClasseur::contenu_invalide, erreur);
        // By default just before the root's closing tag, when no child has to come after calcPr.
        qsizetype position = debut_balise(xml, racine.front().fin);
        for (const Element& e : enfants)
            if (apres.contains(e.nom)) {
                // The first child that must follow calcPr marks the spot: with sheets then extLst,
                // calcPr goes in before extLst.
                position = e.debut;
                break;
            }
        const QString p = prefixe(racine.front());
        patches.push_back(
            {position, position, QLatin1Char('<') + p + QStringLiteral("calcPr fullCalcOnLoad=\"1\"/>")});
    }
    sortie = appliquer(xml, patches);
    return {};
}

// xml without the children of its root that a_retirer picks.
ResultatClasseur retirer(const QString& xml, const std::function<bool(const Element&)>& a_retirer,
                         QString& sortie)
{
    QString erreur;
    std::vector<Element> enfants;
    if (!elements(xml, 1, enfants, erreur)) return echec(ErreurClasseur::contenu_invalide, erreur);
    std::vector<Patch> patches;
    // Only direct children of the root are offered to a_retirer, which suits the flat lists of
    // relationships and content types. When none is picked, the text comes out unchanged.
    for (const Element& e : enfants)
        if (a_retirer(e)) patches.push_back({e.debut, e.fin, QString()});
    sortie = appliquer(xml, patches);
    return {};
}

// A new archive in memory: libzip writes into a buffer source.
class ArchiveMemoire {
public:
    ArchiveMemoire()
    {
        zip_error_t e;
        zipd::zip_error_init(&e);
        source_ = zipd::zip_source_buffer_create(nullptr, 0, 0, &e);
        if (source_) {
            // The opened archive takes over one reference to the source and gives it up on
            // closing. This second one keeps the buffer readable in fermer() and is released by
            // the destructor.
            zipd::zip_source_keep(source_);
            z_ = zipd::zip_open_from_source(source_, ZIP_TRUNCATE, &e);
        }
        zipd::zip_error_fini(&e);
    }
    ~ArchiveMemoire()
    {
        // Still set only if fermer() was not called or zip_close() failed; the pending entries are
        // then dropped without being written.
        if (z_) zipd::zip_discard(z_);
        if (source_) zipd::zip_source_free(source_);
    }
    bool ok() const { return z_ != nullptr; }
    bool ajouter(const QString& nom, const QByteArray& octets)
    {
        donnees_.push_back(octets);
        // libzip does not copy the bytes: it reads them at zip_close(). Hence the pointer into
        // donnees_, a list, whose elements stay in place as others are added.
        zip_source_t* s = zipd::zip_source_buffer(z_, donnees_.back().constData(),
                                                  static_cast<zip_uint64_t>(octets.size()), 0);
        if (!s) return false;
        // On success the archive owns the source; on failure it is still ours to free. A name
        // already in the archive is also a failure, as overwriting is not asked for.
        if (zipd::zip_file_add(z_, nom.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8) < 0) {
            zipd::zip_source_free(s);
            return false;
        }
        return true;
    }
    bool ajouter_dossier(const QString& nom)
    {
        return zipd::zip_dir_add(z_, nom.toUtf8().constData(), ZIP_FL_ENC_UTF_8) >= 0;
    }
    // The archive's bytes; the archive is closed.
    bool fermer(QByteArray& octets)
    {
        if (zipd::zip_close(z_) != 0) return false;
        // zip_close() has freed the handle, so the destructor must not discard it. After a failed
        // close the handle is still valid and stays set.
        z_ = nullptr;
        zip_stat_t st;
        if (zipd::zip_source_stat(source_, &st) != 0 || zipd::zip_source_open(source_) != 0) return false;
        octets.resize(static_cast<qsizetype>(st.size));
        const zip_int64_t lu = zipd::zip_source_read(source_, octets.data(), st.size);
        zipd::zip_source_close(source_);
        // Fewer bytes than the archive's size count as a failure, so a cut archive is never
        // returned as good.
        return lu >= 0 && static_cast<zip_uint64_t>(lu) == st.size;
    }

private:
    zip_source_t* source_ = nullptr;
    zip_t* z_ = nullptr;
    std::list<QByteArray> donnees_; // alive until the archive is written
};

} // namespace

} // namespace classeur

// Copies the archive entry by entry into memory, patching a few parts on the way. destination is
// written only once the new archive is complete, so an error in any part leaves it as it was.
ResultatClasseur ecrire_xlsx_modifie(const QString& source, const QString& destination, int numero,
                                     const std::vector<CelluleEcrite>& cellules)
{
    using namespace classeur;
    if (!QFileInfo::exists(source)) return echec(ErreurClasseur::introuvable, source);
    if (format_classeur(source) != FormatClasseur::xlsx)
        return echec(ErreurClasseur::format_inconnu, QFileInfo(source).fileName());
    const Archive a(source);
    PartiesXlsx p;
    if (ResultatClasseur r = lire_parties_xlsx(a, p); !r.ok()) return r;
    if (numero < 1 || numero > p.feuilles.size())
        return echec(ErreurClasseur::feuille_absente, QString::number(numero));
    const QString partie_feuille = p.feuilles.at(numero - 1);
    const QString rels_classeur = relations_partie(p.classeur);

    // Stays empty when the workbook has no calculation chain; its relationships and content types
    // are then copied untouched.
    QString chaine_calcul;
    for (const RelationXlsx& rel : lire_relations(a, p.classeur))
        if (rel.type.endsWith(QLatin1String("/calcChain"))) chaine_calcul = rel.cible;

    ArchiveMemoire sortie;
    if (!sortie.ok()) return echec(ErreurClasseur::ecriture, destination);
    const zip_int64_t n = zipd::zip_get_num_entries(a.poignee(), 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const QString nom =
            QString::fromUtf8(zipd::zip_get_name(a.poignee(), static_cast<zip_uint64_t>(i), 0));
        // The order of calculation is rebuilt by the spreadsheet program.
        if (!chaine_calcul.isEmpty() && nom.compare(chaine_calcul, Qt::CaseInsensitive) == 0) continue;
        QByteArray octets;
        if (nom.endsWith(QLatin1Char('/'))) {
            if (!sortie.ajouter_dossier(nom)) return echec(ErreurClasseur::ecriture, destination);
            continue;
        }
        // A part that cannot be read stops everything; the archive's own mark tells an oversized
        // part from a broken one.
        if (!a.lire(nom, octets))
            return echec(a.partie_demesuree().isEmpty() ? ErreurClasseur::contenu_invalide
                                                        : ErreurClasseur::partie_demesuree,
                         nom);
        QString modifie;
        ResultatClasseur r;
        const auto est = [&](const QString& partie) { return nom.compare(partie, Qt::CaseInsensitive) == 0; };
        // The relationships and content types are patched only when the calculation chain is left
        // out, as they would otherwise name a part that is no longer there.
        if (est(partie_feuille) || est(p.classeur) ||
            (!chaine_calcul.isEmpty() &&
             (est(rels_classeur) || est(QStringLiteral("[Content_Types].xml"))))) {
            if (!est_utf8(octets)) return echec(ErreurClasseur::contenu_invalide, nom);
            const QString xml = texte_xml(octets);
            if (est(partie_feuille))
                r = modifier_feuille(xml, cellules, modifie);
            else if (est(p.classeur))
                r = modifier_classeur(xml, modifie);
            else if (est(rels_classeur))
                r = retirer(
                    xml,
                    [](const Element& e) {
                        return e.attributs.value(QLatin1String("Type")).endsWith(QLatin1String("/calcChain"));
                    },
                    modifie);
            else
                r = retirer(
                    xml,
                    [&](const Element& e) {
                        // Part names in the content types start with a slash, unlike archive
                        // entries: "/xl/calcChain.xml" for "xl/calcChain.xml".
                        return e.attributs.value(QLatin1String("PartName"))
                                   .compare(QLatin1Char('/') + chaine_calcul, Qt::CaseInsensitive) == 0;
                    },
                    modifie);
            if (!r.ok()) {
                // The patching functions know only the XML text, so the name of the part is added
                // here for the message.
                r.detail = nom + QStringLiteral(" : ") + r.detail;
                return r;
            }
            octets = modifie.toUtf8();
        }
        if (!sortie.ajouter(nom, octets)) return echec(ErreurClasseur::ecriture, destination);
    }
    QByteArray zip_octets;
    if (!sortie.fermer(zip_octets)) return echec(ErreurClasseur::ecriture, destination);
    // ecrire_fichier_octets() returns the error as a text, empty on success.
    if (const QString e = ecrire_fichier_octets(destination, zip_octets); !e.isEmpty())
        return echec(ErreurClasseur::ecriture, destination + QStringLiteral(" : ") + e);
    return {};
}
