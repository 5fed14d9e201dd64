/*
 * Takes one sheet of a workbook, decides cell by cell in its top left block what has to change,
 * and writes the result to a copy. nettoyer_dionex leads: it has the sheet read into memory,
 * measures the width on row 1, puts each cell through nettoyer_cellule and gathers the changed
 * ones in a list. That list then goes one of two ways: an .xlsx source is copied with those cells
 * replaced, while another format has its sheet rebuilt by ecrire_xlsx_nouveau. The rebuild
 * assembles the XML parts in memory, zips them into a temporary file and saves the bytes under the
 * final name.
 */
#include "io/nettoyage_dionex.h"

#include "core/util_texte.h"
#include "io/zip_a_la_demande.h"
#include "platform/fichier_texte.h"
#include "platform/separateur.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <list>
#include <map>

namespace {

constexpr int lignes_nettoyees = 20;
constexpr int colonnes_max = 100;

ResultatClasseur erreur(ErreurClasseur e, const QString& detail)
{
    ResultatClasseur r;
    r.erreur = e;
    r.detail = detail;
    return r;
}

// toHtmlEscaped turns <, >, & and the double quote into entities, so the result fits both an
// element's text and a quoted attribute such as the sheet name.
QByteArray xml_texte(const QString& t)
{
    return t.toHtmlEscaped().toUtf8();
}

// A cell the spreadsheet reads as a number: digits with a point and an exponent.
bool nombre_point(const QString& t)
{
    // Both ends are anchored and a digit is required on each side of the point: "-1.2e-3" passes,
    // ".5", "5." and "3 mg" do not.
    static const QRegularExpression motif(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?([eE][+-]?[0-9]+)?$"));
    return motif.match(t).hasMatch();
}

} // namespace

QString nom_copie_nettoyee(const QString& source)
{
    const QFileInfo f(source);
    // completeBaseName drops the last suffix alone: "essai.v2.xls" gives "essai.v2_nettoye.xlsx".
    return f.absoluteDir().filePath(f.completeBaseName() + QStringLiteral("_nettoye.xlsx"));
}

bool nettoyer_cellule(const QString& texte, QString& nouveau, bool& remplacement)
{
    // A formula stays as it is, even when its arguments hold commas that would look like decimal
    // signs.
    if (texte.startsWith(u'=')) return false;
    const QString t = trim_gauche_droite(texte);
    // The first three characters decide, after trimming and in lower case: "n.a", "n.a." and " n.a
    // " are all emptied, "N.A" is not.
    if (t.left(3) == u"n.a") {
        nouveau.clear();
        remplacement = true;
        return true;
    }
    // Only a cell that holds the other decimal sign changes; in the copy a
    // number always has a point, whatever the system's sign.
    const QChar autre = separateur_decimal() == u'.' ? u',' : u'.';
    if (!t.contains(autre)) return false;
    QString n = t;
    for (QChar& c : n)
        if (c == u',') c = u'.';
    // With a point as the system's sign, "1,5" becomes "1.5" and is kept, but "1,234.5" becomes
    // "1.234.5": two points, so the cell stays as it was. Words that hold a comma fail the number
    // pattern.
    if (n.count(u'.') > 1 || !nombre_point(n)) return false;
    nouveau = n;
    remplacement = false;
    return true;
}

ResultatNettoyage nettoyer_dionex(const QString& source, int numero)
{
    ResultatNettoyage r;
    QStringList noms;
    FeuilleClasseur feuille;
    r.classeur = lire_classeur(source, noms, numero, &feuille);
    // On a failed reading the result goes back with zero counts and an empty copy name.
    if (!r.classeur.ok()) return r;
    int derniere = 0;
    // A column to the right of a gap in row 1 is not cleaned, even if it holds data lower down. An
    // empty A1 gives a width of 0: no cell changes, yet the copy is still written.
    while (derniere < colonnes_max && !feuille.lire_cellule(1, derniere + 1).isEmpty())
        ++derniere;
    std::vector<CelluleEcrite> cellules;
    for (int l = 1; l <= lignes_nettoyees; ++l)
        for (int c = 1; c <= derniere; ++c) {
            QString nouveau;
            bool remplacement = false;
            if (!nettoyer_cellule(feuille.lire_cellule(l, c), nouveau, remplacement)) continue;
            ++(remplacement ? r.remplacements : r.numerisations);
            cellules.push_back({l, c, nouveau});
        }
    // The name is set before the writing, so it is filled in even when the writing fails: classeur
    // tells whether the copy exists.
    r.copie = nom_copie_nettoyee(source);
    if (format_classeur(source) == FormatClasseur::xlsx)
        r.classeur = ecrire_xlsx_modifie(source, r.copie, numero, cellules);
    else
        r.classeur = ecrire_xlsx_nouveau(r.copie, noms.value(numero - 1), feuille, cellules);
    return r;
}

ResultatClasseur ecrire_xlsx_nouveau(const QString& destination, const QString& nom_feuille,
                                     const Feuille& feuille, const std::vector<CelluleEcrite>& remplacees)
{
    // Keyed by row and column; if a cell is listed twice, the later text wins.
    std::map<std::pair<int, int>, QString> changees;
    for (const CelluleEcrite& c : remplacees)
        changees[{c.ligne, c.colonne}] = c.texte;
    QByteArray donnees =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    // The whole sheet is walked, not just the cleaned block, since cells left out here would be
    // missing from the copy.
    for (int l = 1; l <= feuille.nb_lignes(); ++l) {
        QByteArray ligne;
        for (int c = 1; c <= feuille.nb_colonnes(); ++c) {
            const auto i = changees.find({l, c});
            const QString t = i != changees.end() ? i->second : feuille.lire_cellule(l, c);
            // This test comes after the lookup, so a cell emptied by the clean-up hides its old
            // text and is left out of the copy.
            if (t.isEmpty()) continue;
            // Each cell carries its own reference, such as B3 for row 3, column 2. Skipped cells
            // therefore do not shift those after them.
            const QByteArray ref = (lettres_colonne(c) + QString::number(l)).toLatin1();
            // A number goes in as a bare value. Other text goes in as an inline string, which
            // needs no shared string table in the archive.
            if (nombre_point(t))
                ligne += "<c r=\"" + ref + "\"><v>" + t.toLatin1() + "</v></c>";
            else
                ligne += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" +
                         xml_texte(t) + "</t></is></c>";
        }
        if (!ligne.isEmpty()) donnees += "<row r=\"" + QByteArray::number(l) + "\">" + ligne + "</row>";
    }
    donnees += "</sheetData></worksheet>";
    // Excel refuses sheet names longer than 31 characters.
    const QString nom = nom_feuille.isEmpty() ? QStringLiteral("Feuil1") : nom_feuille.left(31);
    // The parts point at each other: rId1 in workbook.xml must match the Id in workbook.xml.rels,
    // and the targets must match the part names here. The list also owns the bytes that libzip
    // reads later, so it has to outlive zip_close.
    const std::list<std::pair<const char*, QByteArray>> parties{
        {"[Content_Types].xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></"
         "Types>"},
        {"_rels/.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
         "Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                            "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                            "relationships\"><sheets><sheet name=\"" +
                                xml_texte(nom) + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
         "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", donnees},
    };
    // Written beside the destination, then put in its place: a failed write
    // leaves no half copy.
    const QString provisoire = destination + QStringLiteral(".tmp");
    QFile::remove(provisoire);
    int code = 0;
    zip_t* z = zipd::zip_open(QFile::encodeName(provisoire).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z) return erreur(ErreurClasseur::ecriture, destination);
    for (const auto& [partie, octets] : parties) {
        zip_source_t* s =
            zipd::zip_source_buffer(z, octets.constData(), static_cast<zip_uint64_t>(octets.size()), 0);
        // A successful zip_file_add takes over the source; after a failed one it must be freed
        // here.
        if (!s || zipd::zip_file_add(z, partie, s, ZIP_FL_ENC_UTF_8) < 0) {
            if (s) zipd::zip_source_free(s);
            zipd::zip_discard(z);
            return erreur(ErreurClasseur::ecriture, destination);
        }
    }
    // libzip writes the archive at this point. If that fails the handle is still open, and
    // zip_discard releases it.
    if (zipd::zip_close(z) != 0) {
        zipd::zip_discard(z);
        QFile::remove(provisoire);
        return erreur(ErreurClasseur::ecriture, destination);
    }
    // The archive is put in place by an atomic save: the old file stays
    // whole until the new one is complete on disk.
    QFile fait(provisoire);
    const QByteArray octets = fait.open(QIODevice::ReadOnly) ? fait.readAll() : QByteArray();
    fait.close();
    QFile::remove(provisoire);
    // A temporary file that cannot be read back counts as a failed write, and the destination is
    // not touched.
    if (octets.isEmpty()) return erreur(ErreurClasseur::ecriture, destination);
    if (const QString e = ecrire_fichier_octets(destination, octets); !e.isEmpty())
        return erreur(ErreurClasseur::ecriture, destination + QStringLiteral(" : ") + e);
    return {};
}
