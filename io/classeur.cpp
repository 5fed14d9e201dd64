/*
 * Keeps a sheet as a sparse list of row ranges, and reads workbooks into it whatever their format.
 * lire_classeur recognises the format from the file's bytes, hands the file to the xlsx, ods or
 * xls reader, then turns a sheet refused as too large into an error and empties the sheet on
 * failure. The grid rests on one order: ranges sorted by row without overlap, cells sorted by
 * column inside each. The classeur namespace holds shared helpers that turn numbers, dates,
 * references and escapes into text or back, and an Archive that inflates zip parts under size
 * limits.
 */
#include "io/classeur.h"
#include "io/classeur_interne.h"

#include "core/util_nombres.h"
#include "io/zip_a_la_demande.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

// ---- the sparse grid

namespace {

// Binary search for the first cell at or after the column, so the list must be sorted by column.
// The result may be end() or a later column: callers check both before using it.
template <typename Cellules> auto position(Cellules& l, int colonne)
{
    return std::lower_bound(l.begin(), l.end(), colonne,
                            [](const auto& c, int col) { return c.colonne < col; });
}

} // namespace

// Ranges do not overlap, so only the last one starting at or before the row can hold it; null when
// the row falls in a gap. Inserting into rangees_ invalidates the pointer.
const FeuilleClasseur::Rangee* FeuilleClasseur::rangee(int ligne) const
{
    const auto it = std::upper_bound(rangees_.begin(), rangees_.end(), ligne,
                                     [](int l, const Rangee& r) { return l < r.premiere; });
    return it != rangees_.begin() && std::prev(it)->derniere >= ligne ? &*std::prev(it) : nullptr;
}

// Gives the cells of this row alone, to be modified: creates the row when it is missing and splits
// a range shared with other rows. The reference holds only until the next insertion into rangees_.
QList<FeuilleClasseur::Cellule>& FeuilleClasseur::cellules_de(int ligne)
{
    // Readers fill rows in order: the last row is the usual one.
    if (!rangees_.empty() && rangees_.back().premiere == ligne && rangees_.back().derniere == ligne)
        return rangees_.back().cellules;
    auto it = std::upper_bound(rangees_.begin(), rangees_.end(), ligne,
                               [](int l, const Rangee& r) { return l < r.premiere; });
    if (it == rangees_.begin() || std::prev(it)->derniere < ligne) {
        Rangee nouvelle{ligne, ligne, {}};
        // A new row is as wide as the last one filled, as a rule.
        nouvelle.cellules.reserve(taille_derniere_ligne_);
        return rangees_.insert(it, std::move(nouvelle))->cellules;
    }
    // Splitting keeps the neighbours' contents: row 5 of a range 3-10 leaves 3-4, 5 and 6-10, all
    // with the same cells. insert() may move the whole vector, so r is taken again from its result
    // each time.
    auto r = std::prev(it);
    if (r->premiere < ligne) {
        Rangee avant{r->premiere, ligne - 1, r->cellules};
        r->premiere = ligne;
        r = rangees_.insert(r, std::move(avant)) + 1;
    }
    if (r->derniere > ligne) {
        Rangee apres{ligne + 1, r->derniere, r->cellules};
        r->derniere = ligne;
        r = rangees_.insert(r + 1, std::move(apres)) - 1;
    }
    return r->cellules;
}

QString FeuilleClasseur::lire_cellule(int ligne, int colonne) const
{
    const Rangee* r = rangee(ligne);
    if (!r) return {};
    const auto it = position(r->cellules, colonne);
    return it != r->cellules.end() && it->colonne == colonne ? it->texte : QString();
}

// Ranges are sorted, so the last one ends the sheet. A row whose cells were all erased still
// counts.
int FeuilleClasseur::nb_lignes() const
{
    return rangees_.empty() ? 0 : rangees_.back().derniere;
}

int FeuilleClasseur::nb_colonnes() const
{
    return nb_colonnes_;
}

// The limit bears on the whole rectangle from the first cell, not on the filled cells: one lone
// cell far away counts for all the area it opens. Only the first refusal is remembered, for
// demesuree().
bool FeuilleClasseur::accepte(int ligne, int colonne)
{
    // 64 bits, as the product of two int sizes can exceed an int.
    const long long lignes = std::max(nb_lignes(), ligne);
    const long long colonnes = std::max(nb_colonnes_, colonne);
    if (lignes * colonnes <= cellules_max_feuille) return true;
    if (ligne_refusee_ == 0) {
        ligne_refusee_ = ligne;
        colonne_refusee_ = colonne;
    }
    return false;
}

// Copies a row onto the "fois" rows below it, replacing what they held: row 5 with fois 3 fills
// rows 6 to 8. Returns false only when the sheet would become too large; a missing or empty row is
// simply nothing to do.
bool FeuilleClasseur::repeter_ligne(int ligne, int fois)
{
    const Rangee* r = ligne >= 1 && fois >= 1 ? rangee(ligne) : nullptr;
    // fois is capped before the addition, so that a huge repeat count cannot overflow the int.
    const int derniere = std::min(ligne + std::min(fois, lignes_max_classeur), lignes_max_classeur);
    if (!r || r->cellules.isEmpty() || derniere <= ligne) return true;
    if (!accepte(derniere, r->cellules.back().colonne)) return false;
    // The usual case: the last row read, repeated below it.
    if (r == &rangees_.back() && r->derniere == ligne) {
        // Lengthening the range costs no copy, however many rows are repeated.
        rangees_.back().derniere = derniere;
        return true;
    }
    // A copy is needed: cellules_de may insert ranges below and leave r dangling.
    const QList<Cellule> cellules = r->cellules;
    for (int l = ligne + 1; l <= derniere; ++l)
        cellules_de(l) = cellules;
    return true;
}

// The first refused cell as a reference, such as "AB5" for column 28, row 5; empty when nothing
// was refused.
QString FeuilleClasseur::demesuree() const
{
    return ligne_refusee_ == 0 ? QString()
                               : lettres_colonne(colonne_refusee_) + QString::number(ligne_refusee_);
}

// False means the sheet would exceed the size limit. A cell outside the row and column bounds is
// dropped and still returns true, so a reader goes on.
bool FeuilleClasseur::poser(int ligne, int colonne, const QString& texte)
{
    if (ligne < 1 || ligne > lignes_max_classeur || colonne < 1 || colonne > colonnes_max_classeur)
        return true;
    // Empty texts are not stored: they erase the cell. The lookup goes through rangee first,
    // because cellules_de would create or split a row even when there is nothing to erase.
    if (texte.isEmpty()) {
        const Rangee* r = rangee(ligne);
        if (!r) return true;
        const auto it = position(r->cellules, colonne);
        if (it == r->cellules.end() || it->colonne != colonne) return true;
        QList<Cellule>& l = cellules_de(ligne);
        // Searched again: the iterator found above belongs to the shared range, which cellules_de
        // may have split or moved.
        l.erase(position(l, colonne));
        return true;
    }
    if (!accepte(ligne, colonne)) return false;
    QList<Cellule>& l = cellules_de(ligne);
    nb_colonnes_ = std::max(nb_colonnes_, colonne);
    // Readers give the cells of a row in order: appending is the usual case.
    if (l.empty() || l.back().colonne < colonne) {
        l.append({colonne, texte});
        taille_derniere_ligne_ = l.size();
        return true;
    }
    const auto it = position(l, colonne);
    if (it != l.end() && it->colonne == colonne)
        it->texte = texte;
    else
        l.insert(it, {colonne, texte});
    return true;
}

// Forgets the recorded refusal too, otherwise the next sheet read into this object would be
// reported as too large.
void FeuilleClasseur::vider()
{
    rangees_.clear();
    nb_colonnes_ = 0;
    taille_derniere_ligne_ = 0;
    ligne_refusee_ = colonne_refusee_ = 0;
}

// Letters have no zero digit, hence the c - 1: 28 gives 'B' then 1, which gives 'A', so "AB"; 26
// gives "Z" and stops. Zero or less gives an empty text.
QString lettres_colonne(int colonne)
{
    QString s;
    for (int c = colonne; c > 0; c = (c - 1) / 26)
        s.prepend(QLatin1Char(static_cast<char>('A' + (c - 1) % 26)));
    return s;
}

// ---- format and dispatch

FormatClasseur format_classeur(const QString& chemin)
{
    // Judged by content, so a wrong file extension does not matter. A file shorter than a
    // signature matches none and is unknown.
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) return FormatClasseur::inconnu;
    const QByteArray debut = f.read(8);
    f.close();
    if (debut == QByteArray::fromHex("d0cf11e0a1b11ae1")) return FormatClasseur::xls;
    if (!debut.startsWith("PK\x03\x04")) return FormatClasseur::inconnu;
    const classeur::Archive a(chemin);
    if (!a.ouverte()) return FormatClasseur::inconnu;
    if (a.contient(QStringLiteral("[Content_Types].xml"))) return FormatClasseur::xlsx;
    QByteArray type;
    if (a.lire(QStringLiteral("mimetype"), type) &&
        type.trimmed().startsWith("application/vnd.oasis.opendocument.spreadsheet"))
        return FormatClasseur::ods;
    // content.xml is enough when the mimetype part is absent or does not match.
    if (a.contient(QStringLiteral("content.xml"))) return FormatClasseur::ods;
    return FormatClasseur::inconnu;
}

// feuille may be null, when only the sheet names are wanted. Names and sheet are cleared before
// any check, so an early failure leaves nothing from a previous read.
ResultatClasseur lire_classeur(const QString& chemin, QStringList& noms, int numero, FeuilleClasseur* feuille)
{
    noms.clear();
    if (feuille) feuille->vider();
    const QFileInfo info(chemin);
    if (!info.exists()) return classeur::echec(ErreurClasseur::introuvable, chemin);
    if (!info.isFile() || !info.isReadable()) return classeur::echec(ErreurClasseur::illisible, chemin);
    ResultatClasseur r;
    switch (format_classeur(chemin)) {
    case FormatClasseur::xlsx:
        r = classeur::lire_xlsx(chemin, noms, numero, feuille);
        break;
    case FormatClasseur::ods:
        r = classeur::lire_ods(chemin, noms, numero, feuille);
        break;
    case FormatClasseur::xls:
        r = classeur::lire_xls(chemin, noms, numero, feuille);
        break;
    case FormatClasseur::inconnu: {
        // A zip or compound file that cannot be opened is a damaged workbook.
        QFile f(chemin);
        const QByteArray debut = f.open(QIODevice::ReadOnly) ? f.read(4) : QByteArray();
        if (debut == "PK\x03\x04" || debut == QByteArray::fromHex("d0cf11e0"))
            return classeur::echec(ErreurClasseur::contenu_invalide, info.fileName());
        return classeur::echec(ErreurClasseur::format_inconnu, info.fileName());
    }
    }
    // Replaces whatever the reader returned, success included, since cells are missing from the
    // sheet. The error's detail is the first refused cell.
    if (feuille && !feuille->demesuree().isEmpty())
        r = classeur::echec(ErreurClasseur::feuille_demesuree, feuille->demesuree());
    // Half a sheet would pass for a whole one.
    if (!r.ok() && feuille) feuille->vider();
    return r;
}

namespace classeur {

// ---- cell texts

QString texte_nombre(double v)
{
    // Negative zero equals 0 as well, so it never shows a sign.
    if (v == 0) return QStringLiteral("0");
    return reel_en_str_point(v);
}

QString texte_vrai_faux(bool v)
{
    return v ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

QString texte_heure(int heures, int minutes, int secondes)
{
    return QStringLiteral("%1:%2:%3")
        .arg(heures, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(secondes, 2, 10, QLatin1Char('0'));
}

// Midnight is taken as "no time": 5 March 2024 at 00:00:00 gives "05/03/2024" alone.
QString texte_date(int annee, int mois, int jour, int heures, int minutes, int secondes)
{
    QString s = QStringLiteral("%1/%2/%3")
                    .arg(jour, 2, 10, QLatin1Char('0'))
                    .arg(mois, 2, 10, QLatin1Char('0'))
                    .arg(annee, 4, 10, QLatin1Char('0'));
    if (heures != 0 || minutes != 0 || secondes != 0)
        s += QLatin1Char(' ') + texte_heure(heures, minutes, secondes);
    return s;
}

// A serial counts days, its fraction being the time: 1.5 is 129600 seconds, thus day 1 and 43200
// seconds, "01/01/1900 12:00:00" in the 1900 calendar. A value that is negative, not finite or too
// large stays a plain number.
QString texte_serie_date(double serie, bool base1904)
{
    if (!std::isfinite(serie) || serie < 0 || serie > 2958466) return texte_nombre(serie);
    // To the second, a time of 23:59:59.6 going on to the next day.
    const auto secondes_total = static_cast<long long>(std::llround(serie * 86400.0));
    const long long jours = secondes_total / 86400;
    const int s = static_cast<int>(secondes_total % 86400);
    // Less than one day is a time without a date, in both calendars: 0.75 gives "18:00:00".
    if (jours == 0) return texte_heure(s / 3600, s / 60 % 60, s % 60);
    // The 1900 calendar changes its origin at 61 to absorb the day that never was: 59 gives
    // 28/02/1900, 60 and 61 both 01/03/1900.
    QDate d;
    if (base1904)
        d = QDate(1904, 1, 1).addDays(jours);
    else if (jours < 61) // before the 1900 calendar's 29 February, which never was
        d = QDate(1899, 12, 31).addDays(jours);
    else
        d = QDate(1899, 12, 30).addDays(jours);
    return texte_date(d.year(), d.month(), d.day(), s / 3600, s / 60 % 60, s % 60);
}

namespace {

// ok is only ever lowered, so several calls can share one flag tested once at the end. The length
// is checked before reading, so a text that is too short fails instead of being read past its end.
int chiffres(QStringView s, qsizetype debut, qsizetype n, bool& ok)
{
    int v = 0;
    if (debut + n > s.size()) {
        ok = false;
        return 0;
    }
    for (qsizetype i = debut; i < debut + n; ++i) {
        const QChar c = s[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            ok = false;
            return 0;
        }
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

} // namespace

// Reads "yyyy-mm-dd", then an optional time after 'T' or a space, at fixed positions; empty when
// the date or the digits do not fit.
QString texte_date_iso(QStringView s)
{
    bool ok = true;
    const int a = chiffres(s, 0, 4, ok), mo = chiffres(s, 5, 2, ok), j = chiffres(s, 8, 2, ok);
    // ok comes first: it proves that the text has at least ten characters, which s[4] and s[7]
    // rely on.
    if (!ok || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-') || !QDate::isValid(a, mo, j)) return {};
    int h = 0, mi = 0, se = 0;
    if (s.size() > 10 && (s[10] == QLatin1Char('T') || s[10] == QLatin1Char(' '))) {
        h = chiffres(s, 11, 2, ok);
        mi = chiffres(s, 14, 2, ok);
        // Seconds may be left out: "2024-03-05T14:30" counts as 14:30:00.
        se = s.size() >= 19 ? chiffres(s, 17, 2, ok) : 0;
        if (!ok) return {};
        // Fractions of a second rounded, as for the serial dates.
        if (s.size() > 20 && s[19] == QLatin1Char('.') && s[20] >= QLatin1Char('5') &&
            s[20] <= QLatin1Char('9')) {
            // Goes through QDateTime to carry over: "2024-12-31T23:59:59.7" becomes "01/01/2025",
            // its midnight not being written.
            const QDateTime t = QDateTime(QDate(a, mo, j), QTime(h, mi, se)).addSecs(1);
            return texte_date(t.date().year(), t.date().month(), t.date().day(), t.time().hour(),
                              t.time().minute(), t.time().second());
        }
    }
    return texte_date(a, mo, j, h, mi, se);
}

// Answers from the format's number alone, where code_format_est_date reads its text. Bounds are
// inclusive: 22 is a date, 23 is not.
bool format_numero_est_date(int numero)
{
    return (numero >= 14 && numero <= 22) || (numero >= 27 && numero <= 36) ||
           (numero >= 45 && numero <= 47) || (numero >= 50 && numero <= 58);
}

// True at the first d, m, y, h or s that counts, in either case: "dd/mm/yyyy" stops at once, while
// "0.00" runs to its end and is no date.
bool code_format_est_date(QStringView code)
{
    // Only the first section counts (positive numbers); quoted text, escaped
    // characters, fill and padding characters and colours say nothing.
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        switch (c.unicode()) {
        case ';':
            return false;
        case '"': {
            const qsizetype fin = code.indexOf(QLatin1Char('"'), i + 1);
            if (fin < 0) return false;
            i = fin;
            break;
        }
        case '\\':
        case '_':
        case '*':
            // Skips the character that follows, so the d of "\d" is not taken for a day.
            ++i;
            break;
        case '[': {
            const qsizetype fin = code.indexOf(QLatin1Char(']'), i + 1);
            if (fin < 0) return false;
            // [h], [mm], [ss]: elapsed time.
            const QStringView dedans = code.mid(i + 1, fin - i - 1);
            // The length limit tells elapsed time from a colour: "[mm]" is a time, "[Magenta]"
            // also begins with m but is skipped.
            if (!dedans.isEmpty() &&
                (dedans[0].toLower() == QLatin1Char('h') || dedans[0].toLower() == QLatin1Char('m') ||
                 dedans[0].toLower() == QLatin1Char('s')) &&
                dedans.size() <= 3)
                return true;
            i = fin;
            break;
        }
        default:
            switch (c.toLower().unicode()) {
            case 'd':
            case 'm':
            case 'y':
            case 'h':
            case 's':
                return true;
            default:
                break;
            }
        }
    }
    return false;
}

// ---- references

namespace {

char16_t car(QStringView s, qsizetype i)
{
    return s[i].unicode();
}
char16_t car(std::string_view s, size_t i)
{
    return static_cast<unsigned char>(s[i]);
}

// Reads "B7" or "$AB$12", the latter as column 1 * 26 + 2 = 28, row 12. The whole text must be one
// reference, so "A1:B2" fails. ligne and colonne are written only on success.
template <typename Vue> bool reference(Vue ref, int& ligne, int& colonne)
{
    size_t i = 0;
    const auto n = static_cast<size_t>(ref.size());
    if (i < n && car(ref, i) == u'$') ++i;
    int col = 0;
    for (; i < n; ++i) {
        const char16_t c = car(ref, i);
        if (c >= u'A' && c <= u'Z')
            col = col * 26 + (c - u'A' + 1);
        else if (c >= u'a' && c <= u'z')
            col = col * 26 + (c - u'a' + 1);
        else
            break;
        // Checked at each letter, as the row is at each digit below, so that an endless reference
        // stops before overflowing.
        if (col > colonnes_max_classeur) return false;
    }
    if (i < n && car(ref, i) == u'$') ++i;
    long long lig = 0;
    const size_t debut_chiffres = i;
    for (; i < n; ++i) {
        const char16_t c = car(ref, i);
        if (c < u'0' || c > u'9') return false;
        lig = lig * 10 + (c - u'0');
        if (lig > lignes_max_classeur) return false;
    }
    if (col == 0 || i == debut_chiffres || lig == 0) return false;
    ligne = static_cast<int>(lig);
    colonne = col;
    return true;
}

} // namespace

bool lire_reference(QStringView ref, int& ligne, int& colonne)
{
    return reference(ref, ligne, colonne);
}

bool lire_reference(std::string_view ref, int& ligne, int& colonne)
{
    return reference(ref, ligne, colonne);
}

// ---- "_xHHHH_" escapes

namespace {

int hexa(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    return -1;
}

// The code of an escape at i ("_x000D_"), -1 when there is none.
int echappement(const QString& s, qsizetype i)
{
    // The length test comes first: an escape takes seven characters, and the tests after it read
    // up to i + 6.
    if (i + 7 > s.size() || s[i] != QLatin1Char('_') || s[i + 1] != QLatin1Char('x') ||
        s[i + 6] != QLatin1Char('_'))
        return -1;
    int v = 0;
    for (qsizetype k = i + 2; k < i + 6; ++k) {
        const int h = hexa(s[k]);
        if (h < 0) return -1;
        v = v * 16 + h;
    }
    return v;
}

} // namespace

// Decoded characters are not examined again: "_x005F_x000D_" gives "_" and then "x000D_" as it
// stands, thus the literal "_x000D_". This is what makes it undo encoder_xstring.
QString decoder_xstring(const QString& s)
{
    if (!s.contains(QLatin1String("_x"))) return s;
    QString r;
    r.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const int v = echappement(s, i);
        if (v >= 0) {
            r += QChar(static_cast<char16_t>(v));
            // Six here and one from the loop: the seven characters of the escape.
            i += 6;
        } else {
            r += s[i];
        }
    }
    return r;
}

// Only the underscore that opens a literal escape is replaced; the rest follows unchanged. Control
// characters other than tab and line breaks are escaped, U+0001 becoming "_x0001_".
QString encoder_xstring(const QString& s)
{
    QString r;
    r.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (echappement(s, i) >= 0)
            r += QLatin1String("_x005F_"); // a literal "_x000D_" stays literal
        else if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') &&
                 c != QLatin1Char('\r'))
            r += QStringLiteral("_x") +
                 QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')) +
                 QLatin1Char('_');
        else
            r += c;
    }
    return r;
}

// ---- zip archives

Archive::Archive(const QString& chemin)
{
    int erreur = 0;
    // z_ stays null when the file cannot be opened; the other methods test it.
    z_ = zipd::zip_open(QFile::encodeName(chemin).constData(), ZIP_RDONLY, &erreur);
}

Archive::~Archive()
{
    // Closes without writing anything back.
    if (z_) zipd::zip_discard(z_);
}

bool Archive::contient(const QString& partie) const
{
    return z_ && zipd::zip_name_locate(z_, partie.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
}

// On any failure octets ends up empty. Although const, it updates the running total of the archive
// and the name of the first part refused for its size.
bool Archive::lire(const QString& partie, QByteArray& octets) const
{
    octets.clear();
    if (!z_) return false;
    const zip_int64_t index = zipd::zip_name_locate(z_, partie.toUtf8().constData(), ZIP_FL_NOCASE);
    if (index < 0) return false;
    zip_stat_t st;
    zipd::zip_stat_init(&st);
    if (zipd::zip_stat_index(z_, static_cast<zip_uint64_t>(index), 0, &st) != 0) return false;
    // An unstated compressed size counts as 0, then as 1 in the ratio below, which makes that
    // limit the strictest.
    const zip_uint64_t compresse = st.valid & ZIP_STAT_COMP_SIZE ? st.comp_size : 0;
    const auto refuser = [&] {
        octets.clear();
        octets.squeeze();
        if (demesuree_.isEmpty()) demesuree_ = partie;
        return false;
    };
    // The sizes the archive states are only claims: they are checked again on
    // what actually comes out while inflating.
    if (st.valid & ZIP_STAT_SIZE && st.size > taille_max_partie) return refuser();
    zip_file_t* f = zipd::zip_fopen_index(z_, static_cast<zip_uint64_t>(index), 0);
    if (!f) return false;
    // Reserves at most 16 MiB in advance, since the stated size may be far from the real one.
    if (st.valid & ZIP_STAT_SIZE)
        octets.reserve(static_cast<qsizetype>(std::min<zip_uint64_t>(st.size, 1 << 24)));
    constexpr qsizetype bloc = 1 << 16;
    for (;;) {
        const qsizetype avant = octets.size();
        // Grown by a full block before each read, then cut back to what was received.
        octets.resize(avant + bloc);
        const zip_int64_t lu = zipd::zip_fread(f, octets.data() + avant, bloc);
        if (lu < 0) {
            zipd::zip_fclose(f);
            octets.clear();
            return false;
        }
        octets.resize(avant + static_cast<qsizetype>(lu));
        const auto total = static_cast<zip_uint64_t>(octets.size());
        // Three limits checked after each block, before more is inflated: the part, the archive
        // with the parts already read, and the expansion ratio. The ratio applies only beyond
        // taille_libre_partie, as small parts may compress very well.
        if (total > taille_max_partie || total_lu_ + total > taille_max_archive ||
            (total > taille_libre_partie &&
             total > rapport_max_partie * std::max<zip_uint64_t>(compresse, 1))) {
            zipd::zip_fclose(f);
            return refuser();
        }
        if (lu == 0) break;
    }
    zipd::zip_fclose(f);
    // Added once the part is read to its end, so reading the same part twice counts twice.
    total_lu_ += static_cast<unsigned long long>(octets.size());
    // A part shorter or longer than stated is treated as damaged, not returned in pieces.
    if (st.valid & ZIP_STAT_SIZE && static_cast<zip_uint64_t>(octets.size()) != st.size) {
        octets.clear();
        return false;
    }
    return true;
}

QString texte_xml(const QByteArray& octets)
{
    QString s = QString::fromUtf8(octets);
    // Removes the byte order mark, so that the text begins with the XML itself.
    if (s.startsWith(QChar(0xFEFF))) s.remove(0, 1);
    return s;
}

} // namespace classeur
