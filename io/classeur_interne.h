#pragma once

// What the three workbook readers and the .xlsx writer share; not for callers.

#include "io/classeur.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <string_view>
#include <vector>

struct zip;

namespace classeur {

// Cell texts, the same whatever the format.
QString texte_nombre(double v);
QString texte_vrai_faux(bool v);
// dd/mm/yyyy, then " hh:mm:ss" when the time is not zero.
QString texte_date(int annee, int mois, int jour, int heures, int minutes, int secondes);
QString texte_heure(int heures, int minutes, int secondes);
// A serial day number of the 1900 or 1904 calendar; a number below 1 is a time alone.
QString texte_serie_date(double serie, bool base1904);
// "2021-03-15", "2021-03-15T10:30:05[.fff]" and "2021-03-15 10:30:05"; empty when malformed.
QString texte_date_iso(QStringView s);
inline QString illisible()
{
    return QStringLiteral("???");
}

// Number formats that show a date or a time: the built-in ones by number, the
// others by their code.
bool format_numero_est_date(int numero);
bool code_format_est_date(QStringView code);

// "B12" -> row 12, column 2; false when malformed or outside the sheet.
bool lire_reference(QStringView ref, int& ligne, int& colonne);
bool lire_reference(std::string_view ref, int& ligne, int& colonne);

// "_x000D_" escapes of the .xlsx strings.
QString decoder_xstring(const QString& s);
QString encoder_xstring(const QString& s);

// What a part may inflate to: 512 MiB at most (a sheet of a million rows
// takes less), and past 16 MiB no more than 500 bytes per compressed byte
// (spreadsheet XML compresses 10 to 300 times; a zip bomb about 1,000 times).
constexpr unsigned long long taille_max_partie = 512ULL << 20;
constexpr unsigned long long taille_libre_partie = 16ULL << 20;
constexpr unsigned long long rapport_max_partie = 500;
// What all the parts read from one archive may add up to (the writer copies them all).
constexpr unsigned long long taille_max_archive = 1024ULL << 20;

// A zip archive opened for reading; parts are found whatever their case.
class Archive {
public:
    explicit Archive(const QString& chemin);
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    bool ouverte() const { return z_ != nullptr; }
    bool contient(const QString& partie) const;
    // False when the part is missing, cannot be inflated or inflates past
    // the bounds above; the first part refused for its size is remembered.
    bool lire(const QString& partie, QByteArray& octets) const;
    const QString& partie_demesuree() const { return demesuree_; }
    zip* poignee() const { return z_; }

private:
    zip* z_ = nullptr;
    mutable QString demesuree_;
    mutable unsigned long long total_lu_ = 0;
};

// The part's XML as text, without a byte order mark.
QString texte_xml(const QByteArray& octets);

// The parts of an .xlsx that say where everything is.
struct RelationXlsx {
    QString id, type, cible; // cible: the part's full name in the archive
};
QString dossier_partie(const QString& partie);   // "xl/workbook.xml" -> "xl/"
QString relations_partie(const QString& partie); // -> "xl/_rels/workbook.xml.rels"
QString resoudre_cible(const QString& dossier, const QString& cible);
QList<RelationXlsx> lire_relations(const Archive& a, const QString& partie);
// The relations part's own XML; dossier: the folder of the part they belong to.
QList<RelationXlsx> lire_relations(const QByteArray& octets, const QString& dossier);

struct PartiesXlsx {
    QString classeur;     // "xl/workbook.xml" as a rule
    QStringList noms;     // worksheets in workbook order
    QStringList feuilles; // their parts
    QString chaines, styles;
    bool base1904 = false;
};
ResultatClasseur lire_parties_xlsx(const Archive& a, PartiesXlsx& p);
// The workbook part itself (sheet names, calendar), its relations by id given;
// p.noms and p.feuilles are appended to.
ResultatClasseur lire_classeur_xlsx(const QByteArray& octets, const QHash<QString, RelationXlsx>& relations,
                                    PartiesXlsx& p);

// The other parts, each from its XML; partie names it in messages.
ResultatClasseur lire_chaines(const QByteArray& octets, const QString& partie, QStringList& chaines);
// For each cell format (the "s" of a cell), whether it shows a date.
ResultatClasseur lire_styles(const QByteArray& octets, const QString& partie, std::vector<bool>& dates);
struct Contexte {
    QStringList chaines;
    std::vector<bool> dates;
    bool base1904 = false;
};
ResultatClasseur lire_feuille_xlsx(const QByteArray& octets, const QString& partie, const Contexte& ctx,
                                   FeuilleClasseur& feuille);
// An .ods's content.xml: the sheet names and, when feuille is given, sheet numero.
// False when the XML is broken.
bool lire_contenu_ods(const QByteArray& octets, QStringList& noms, int numero, FeuilleClasseur* feuille);

ResultatClasseur lire_xlsx(const QString& chemin, QStringList& noms, int numero, FeuilleClasseur* feuille);
ResultatClasseur lire_ods(const QString& chemin, QStringList& noms, int numero, FeuilleClasseur* feuille);
// Through the helper program: what it writes is read back.
ResultatClasseur lire_xls(const QString& chemin, QStringList& noms, int numero, FeuilleClasseur* feuille);
// In this process, with the library: what the helper runs.
ResultatClasseur lire_xls_direct(const QString& chemin, QStringList& noms, int numero,
                                 FeuilleClasseur* feuille);
// The helper's output (numero 0 when only the sheet names were asked for), and
// its reading; an output cut short or malformed is a lecteur_arrete.
// Texts are written out for each cell: past taille_max bytes the read is refused.
QByteArray sortie_lecteur_xls(const ResultatClasseur& r, const QStringList& noms,
                              const FeuilleClasseur* feuille,
                              qsizetype taille_max = static_cast<qsizetype>(taille_max_partie));
ResultatClasseur lire_sortie_lecteur_xls(const QByteArray& sortie, QStringList& noms,
                                         FeuilleClasseur* feuille);
// A real workbook is read in seconds.
constexpr int delai_lecteur_xls_ms = 60000;
// Another limit for tests; 0 puts that one back.
void definir_delai_lecteur_xls(int ms);
// What the helper may write for one file: the bounded output and room for its frame.
constexpr qsizetype taille_max_sortie_lecteur_xls = static_cast<qsizetype>(taille_max_partie + (1 << 20));
// The helper (vellarin-lecteur-xls --serveur) is asked for each file in one
// line, requete_lecteur_xls; repondre_lecteur_xls is its output for that
// file, read in a child process of the helper. A malformed request gets an
// empty output.
QByteArray requete_lecteur_xls(const QString& chemin, int numero);
QByteArray repondre_lecteur_xls(const QByteArray& requete);

inline ResultatClasseur echec(ErreurClasseur e, const QString& detail = {})
{
    return {e, detail};
}

} // namespace classeur
