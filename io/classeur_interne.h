#pragma once

// What the three workbook readers and the .xlsx writer share; not for callers.

#include "io/classeur.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <string_view>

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

// A zip archive opened for reading; parts are found whatever their case.
class Archive {
public:
    explicit Archive(const QString& chemin);
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    bool ouverte() const { return z_ != nullptr; }
    bool contient(const QString& partie) const;
    // False when the part is missing or cannot be inflated.
    bool lire(const QString& partie, QByteArray& octets) const;
    zip* poignee() const { return z_; }

private:
    zip* z_ = nullptr;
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

struct PartiesXlsx {
    QString classeur;     // "xl/workbook.xml" as a rule
    QStringList noms;     // worksheets in workbook order
    QStringList feuilles; // their parts
    QString chaines, styles;
    bool base1904 = false;
};
ResultatClasseur lire_parties_xlsx(const Archive& a, PartiesXlsx& p);

ResultatClasseur lire_xlsx(const QString& chemin, QStringList& noms, int numero, FeuilleClasseur* feuille);
ResultatClasseur lire_ods(const QString& chemin, QStringList& noms, int numero, FeuilleClasseur* feuille);
ResultatClasseur lire_xls(const QString& chemin, QStringList& noms, int numero, FeuilleClasseur* feuille);

inline ResultatClasseur echec(ErreurClasseur e, const QString& detail = {})
{
    return {e, detail};
}

} // namespace classeur
