/*
 * Reads a text table of analyses, matches its header fields to the columns of the program and
 * installs the rows as a new table of the project. importer_fichier_texte opens the file, looks
 * for the header line, settles the unit from the "#unit=" line or a callback, then hands the text
 * to lire_fichier_texte. That one runs lire_texte_analyses, which builds all rows in a TexteLu of
 * its own, and replaces the table only when the result is ok. The callbacks in liens_import_texte
 * and the stop flag of etat_programme are shared by the whole program, and the flag is cleared
 * before each such read.
 */
#include "io/import_texte.h"
#include "core/projet.h"

#include "core/langue.h"
#include "core/limites_lecture.h"
#include "core/parametres.h"
#include "core/reglages_fenetres.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"
#include "io/legende_lue.h"
#include "io/projet_vrn.h"
#include "io/unites_entete.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"
#include "platform/separateur.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

const QChar tab = QLatin1Char('\t');
const QChar guillemet = QLatin1Char('"');

QStringList liste(std::initializer_list<const char16_t*> l)
{
    QStringList r;
    for (const char16_t* s : l)
        r.append(QString::fromUtf16(s));
    return r;
}

// Header texts compared without case, signs or quotes: "Li+" is LI, "HS-" is HS.
QString cle(QStringView s)
{
    QString r;
    r.reserve(s.size());
    // Signs go wherever they stand, not only at the end: "NO3-N" gives NO3N. Cutting off such a
    // suffix is the work of analyser_entete, which colonne_de_cle calls first.
    for (QChar c : s)
        if (c != QLatin1Char('+') && c != QLatin1Char('-') && c != guillemet) r += c;
    return r.trimmed().toUpper();
}

// The keys of the wanted columns, made once for all the fields of a header.
QStringList cles_des_cibles(const QStringList& cibles)
{
    // Key i belongs to target i. The searches find an index in one list and use it in the other,
    // so both must keep the same order and length.
    QStringList cles;
    cles.reserve(cibles.size());
    for (const QString& c : cibles)
        cles.append(cle(c));
    return cles;
}

// Declared here because the alias search below needs it, while its definition comes after
// colonnes_texte and the field splitting.
QString colonne_de_cle(const QString& entete, const QStringList& cibles, const QStringList& cles);

bool contient_mot_nom(const QString& maj, const char* mot)
{
    // Both sides must already be upper case, as the comparison itself minds case.
    return maj.contains(QLatin1String(mot));
}

bool ligne_a_mot_nom(QStringView ligne)
{
    // The whole line is searched before it is split, since the separator is not known yet. A word
    // inside a longer one counts too.
    const QString maj = ligne.toString().toUpper();
    return contient_mot_nom(maj, "NOM") || contient_mot_nom(maj, "NAME") || contient_mot_nom(maj, "SAMPLE");
}

// A header the alias file gives for the sample names (Site, Code, ID...).
bool alias_de_nom(const QString& entete)
{
    // nom_standard rewrites its argument, so it works on a copy.
    QString s = entete;
    nom_standard(s);
    return s == QStringLiteral("Nom");
}

// The name column: the header holding SAMPLE, else NAME, else NOM, else a
// header the alias file gives for "Nom"; -1 when none.
int colonne_des_noms(const QStringList& entetes)
{
    // The words form the outer loop, so the better word wins over the earlier field: in
    // "Nom;Sample" the result is 1, not 0.
    for (const char* mot : {"SAMPLE", "NAME", "NOM"})
        for (int i = 0; i < entetes.size(); ++i)
            if (contient_mot_nom(entetes[i].toUpper(), mot)) return i;
    for (int i = 0; i < entetes.size(); ++i)
        if (alias_de_nom(entetes[i])) return i;
    return -1;
}

QStringList champs_repares(QStringView ligne, QChar sep)
{
    // Empty fields are kept, so an index in this list is also the index of the field in the data
    // lines below.
    QStringList champs = decouper_champs(ligne, sep);
    for (QString& c : champs) {
        reparer_utf8(c);
        c = c.trimmed();
    }
    return champs;
}

// Without NOM, NAME or SAMPLE anywhere: the first line that holds a sample-name
// alias beside at least one known column.
qsizetype ligne_entetes_par_alias(const QList<QStringView>& lignes, const QStringList& cibles)
{
    const QStringList cles = cles_des_cibles(cibles);
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        // A line without any separator has a single field and could not hold a name beside another
        // column.
        const QChar sep = separateur_entete(lignes[i]);
        if (sep.isNull()) continue;
        const QStringList champs = champs_repares(lignes[i], sep);
        const int noms = colonne_des_noms(champs);
        if (noms < 0) continue;
        // The second known column is what tells a header line from a title or remark that merely
        // holds a word such as "Site". The name field itself does not count as that column.
        for (int k = 0; k < champs.size(); ++k)
            if (k != noms && !colonne_de_cle(champs[k], cibles, cles).isEmpty()) return i;
    }
    return -1;
}

// The place: in the first line above the headers that holds LIEU, the text
// after "Lieu :" in that field, else the next non-empty field; none without.
QString lieu_des_lignes(const QList<QStringView>& lignes, qsizetype entetes, QChar sep)
{
    for (qsizetype i = 0; i < entetes; ++i) {
        // A quick look at the raw line avoids splitting and repairing each line above the headers.
        if (!lignes[i].toString().toUpper().contains(QLatin1String("LIEU"))) continue;
        const QStringList champs = champs_repares(lignes[i], sep);
        for (int k = 0; k < champs.size(); ++k) {
            const qsizetype p = champs[k].toUpper().indexOf(QLatin1String("LIEU"));
            if (p < 0) continue;
            // The 4 is the length of LIEU. "Lieu : Dijon" leaves ": Dijon", then "Dijon"; with
            // "Lieu :;Dijon" nothing is left and the next non-empty field gives the place.
            QString reste = champs[k].mid(p + 4).trimmed();
            if (reste.startsWith(QLatin1Char(':'))) reste = reste.mid(1).trimmed();
            if (!reste.isEmpty()) return reste;
            for (int j = k + 1; j < champs.size(); ++j)
                if (!champs[j].isEmpty()) return champs[j];
            // The first field with LIEU settles the matter: lines further down are not tried when
            // nothing follows it.
            return {};
        }
    }
    return {};
}

bool est_chiffre(QChar c)
{
    // Only the ASCII digits; QChar::isDigit would also let through digits of other scripts.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A whole field as a number (sign, digits, one "." or ",", exponent), written
// with the system's separator; false for anything else ("n.d.", "<0.5", "-").
bool nombre_du_champ(QStringView s, QString& sortie)
{
    // Trimming comes first because marque, found below, is an index into the trimmed text and is
    // used again on its copy.
    s = s.trimmed();
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) ++i;
    qsizetype chiffres = 0;
    qsizetype marque = -1;
    // Stops at the first character that cannot belong to the mantissa. A second mark stops it as
    // well, so "1,234.5" ends at the "." and is refused by the length test below; "1 234" fails
    // the same way at the space.
    for (; i < n; ++i) {
        if (est_chiffre(s[i]))
            ++chiffres;
        else if ((s[i] == QLatin1Char('.') || s[i] == QLatin1Char(',')) && marque < 0)
            marque = i;
        else
            break;
    }
    // Refuses an empty field, "-" and "." alone, while ".5" and "5." pass.
    if (chiffres == 0) return false;
    // An exponent needs at least one digit: "2,5E-3" is a number, "2E" is not.
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) ++i;
        const qsizetype debut = i;
        while (i < n && est_chiffre(s[i]))
            ++i;
        if (i == debut) return false;
    }
    if (i != n) return false;
    // sortie is written only once the whole field is accepted, so a refused field leaves the
    // caller's text as it was.
    sortie = s.toString();
    if (marque >= 0) sortie[marque] = separateur_decimal();
    return true;
}

// How a field is treated: texte is kept as text; mesure is aligned and converted to the unit of
// the import; nombre must be a number but is neither aligned nor converted; libre is aligned when
// it is a number and kept as text otherwise.
enum class Genre { texte, mesure, nombre, libre };

Genre genre_colonne(const QString& c, qsizetype rang, qsizetype nb_integrees)
{
    // rang is the place in the list of targets, where the built-in columns come first and the
    // extra ones after. Joining those lists in the other order would give every column the wrong
    // kind.
    if (rang >= nb_integrees) return Genre::libre;
    if (c == QStringLiteral("Libellé") || c == QLatin1String("Date")) return Genre::texte;
    if (c == QLatin1String("n") || c == QLatin1String("Groupe")) return Genre::nombre;
    return Genre::mesure;
}

// One column of the file that the table takes.
struct ColonneLue {
    QString nom;
    // Stays -1 for "n" and "Groupe" when the file has no such header; the reader then fills them
    // itself.
    int champ = -1;   // field of the file
    // Set before the column is stored among those read, so the row loop uses it without a test.
    int colonne = -1; // column of the new table
    Genre genre = Genre::mesure;
    LectureColonne lecture; // the unit its header states
    // Non-empty fields that were not numbers; the count goes into the warning.
    int non_numeriques = 0;
};

int derniere_colonne(const QStringList& entetes, const QString& nom)
{
    // Searched from the end, so the last of two equal names is the one filled.
    for (qsizetype c = entetes.size() - 1; c >= 0; --c)
        if (entetes[c].trimmed() == nom) return static_cast<int>(c);
    return -1;
}

// A row of the new table, its cells end to end.
class Rang {
public:
    // The number of cells is fixed here and operator[] does not check its index, so all columns
    // must be known before the first row is made.
    explicit Rang(int nb) : cellules_(static_cast<size_t>(nb)) {}
    QString& operator[](int c) { return cellules_[static_cast<size_t>(c)]; }
    LigneTexte ligne() const
    {
        LigneTexte l;
        // The total length is summed first, so that the text is allocated once.
        qsizetype taille = 0;
        for (const QString& c : cellules_)
            taille += c.size();
        l.texte.reserve(taille);
        l.fins.reserve(cellules_.size());
        for (const QString& c : cellules_) {
            l.texte += c;
            // Each entry is where its cell ends in the joined text. Cells "A", "" and "12" give
            // the text "A12" with ends 1, 1 and 3: an empty cell repeats the end before it.
            l.fins.push_back(static_cast<int>(l.texte.size()));
        }
        return l;
    }

private:
    std::vector<QString> cellules_;
};

// The value of a numeric field as the table keeps it; false when it is not a number.
bool valeur_mesure(const ColonneLue& c, QStringView champ, Unite unite, QString& valeur)
{
    if (!nombre_du_champ(champ, valeur)) return false;
    // "n" and "Groupe" stop here: their digits stay as written, with only the decimal separator
    // changed.
    if (c.genre == Genre::nombre) return true;
    valeur = aligne_decimale(valeur, c.nom == QLatin1String("TAC") ? 2 : 4);
    // Only a mesure has had its header read for a unit, so the numbers of the extra columns keep
    // the unit of the file.
    if (c.genre == Genre::mesure) convertir_valeur(valeur, c.nom, c.lecture, unite);
    return true;
}

QString message_refus(const QString& texte)
{
    return texte + QStringLiteral("\n\n") + ww(1543);
}

// Lines of the "#unit=" key: the parameter-file reading, the trailing
// separators of a spreadsheet's export left out.
QString valeur_ligne_unit(QStringView ligne)
{
    // This runs for the data lines too, so a plain search spares them the copy and the parsing.
    if (!ligne.contains(QLatin1String("#unit"))) return {};
    QString t = ligne.toString();
    t.remove(guillemet);
    const LigneParametre p = analyser_ligne_parametre(t);
    if (!p.est_cle || p.cle != QLatin1String("#unit")) return {};
    QString v = p.valeur;
    // A row exported as "#unit=mg/L,,," comes down to "mg/L".
    while (v.endsWith(QLatin1Char(',')) || v.endsWith(QLatin1Char(' ')))
        v.chop(1);
    // A single space stands for a "#unit" line without a value. Callers take an empty result to
    // mean that the line is not a "#unit" line, and would otherwise read it as a header or an
    // analysis.
    return v.isEmpty() ? QStringLiteral(" ") : v;
}

} // namespace

const QStringList& colonnes_texte()
{
    // Built on the first call and kept, so the returned reference stays valid. The size of this
    // list is also the limit between built-in and extra columns in genre_colonne.
    static const QStringList l =
        liste({u"n",      u"Cations", u"Anions", u"Libellé", u"TDSLab",  u"Date", u"Groupe", u"T°C",
               u"pH",     u"c25°C",   u"c25Lab", u"Ca",      u"Mg",      u"Na",   u"K",      u"Fer",
               u"Fe(II)", u"Fe(III)", u"Mn",     u"Sr",      u"Li+",     u"Al",   u"NH4",    u"HCO3",
               u"CO3",    u"Cl",      u"SO4",    u"PO4",     u"NO3",     u"NO2",  u"HS-",    u"S2-",
               u"F",      u"Br",      u"CO2",    u"SiO2",    u"H4SiO4",  u"TOC",  u"18O",    u"13C",
               u"a_C14",  u"2H",      u"3H",     u"eH",      u"densité", u"O2",   u"Débit",  u"TAC"});
    return l;
}

QStringList decouper_champs(QStringView ligne, QChar sep)
{
    QStringList champs;
    qsizetype i = 0;
    const qsizetype n = ligne.size();
    // Each turn reads one field and leaves i on its separator or at the end. With ";", the line
    // a;"b;c"; gives three fields: a, then b;c, then an empty one. An empty line gives one empty
    // field.
    while (true) {
        QString champ;
        // A quoted field: up to the closing quote, "" standing for one quote.
        qsizetype debut = i;
        // Only spaces are skipped, as a TAB may be the separator. They are dropped before a quote;
        // an unquoted field keeps them.
        while (debut < n && ligne[debut] == QLatin1Char(' '))
            ++debut;
        if (debut < n && ligne[debut] == guillemet) {
            i = debut + 1;
            // Separators inside the quotes are plain text. Without a closing quote the field runs
            // to the end of the line.
            while (i < n) {
                if (ligne[i] == guillemet) {
                    if (i + 1 < n && ligne[i + 1] == guillemet) {
                        champ += guillemet;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                champ += ligne[i++];
            }
            // Text after the closing quote belongs to the field.
            while (i < n && ligne[i] != sep)
                champ += ligne[i++];
        } else {
            const qsizetype fin = ligne.indexOf(sep, i);
            const qsizetype j = fin < 0 ? n : fin;
            champ = ligne.sliced(i, j - i).toString();
            i = j;
        }
        champs.append(champ);
        if (i >= n) break;
        ++i; // the separator
        // A separator at the very end opens one more field, which is empty; the loop would
        // otherwise end without it.
        if (i == n) {
            champs.append(QString());
            break;
        }
    }
    return champs;
}

QString extrait_tab(QStringView s, int n, QChar sep)
{
    if (n < 1) return {};
    // value() gives an empty text past the last field, where operator[] would be out of range.
    return decouper_champs(s, sep).value(n - 1);
}

QChar separateur_entete(QStringView ligne)
{
    // The comma comes last because it can also stand inside a header: "Nom;Sodium, dissolved" is
    // split at the ";".
    for (QChar c : {tab, QChar(u';'), QChar(u',')})
        if (ligne.contains(c)) return c;
    return {};
}

QString valeur_unit(QStringView texte)
{
    // The first "#unit" line decides, even one without a value: its single space is trimmed to an
    // empty text here.
    for (QStringView l : decouper_vues(texte))
        if (const QString v = valeur_ligne_unit(l); !v.isEmpty()) return v.trimmed();
    return {};
}

std::optional<Unite> unite_du_fichier(QStringView texte)
{
    return unite_nommee(valeur_unit(texte));
}

QString colonne_du_champ(const QString& entete, const QStringList& cibles)
{
    // Makes the keys at each call. Loops over many headers make them once and call colonne_de_cle
    // directly.
    return colonne_de_cle(entete, cibles, cles_des_cibles(cibles));
}

namespace {

QString colonne_tel_quel(const QString& entete, const QStringList& cibles, const QStringList& cles)
{
    const auto chercher = [&](const QString& k) -> QString {
        // A header of signs or quotes alone has an empty key, which must not match a target whose
        // key is empty too.
        if (k.isEmpty()) return {};
        // When two targets share a key the first one is found, so a built-in column goes before an
        // extra one.
        const qsizetype i = cles.indexOf(k);
        return i >= 0 ? cibles[i] : QString();
    };
    // The header as written is tried before its alias, so the alias file cannot turn away a name
    // that is already a column.
    if (QString c = chercher(cle(entete)); !c.isEmpty()) return c;
    QString s = entete;
    s.remove(guillemet);
    nom_standard(s);
    return chercher(cle(s));
}

QString colonne_de_cle(const QString& entete, const QStringList& cibles, const QStringList& cles)
{
    // The name without its unit, form and qualifiers first: "Fe(II) (mg/L)" is
    // Fe(II), "Sodium, dissolved (mg/L)" is Na, "NO3-N" is NO3.
    const EnteteAnalysee a = analyser_entete(entete);
    // When the analysis changed nothing, the call below makes the same search, so this one is left
    // out.
    if (!a.nom.isEmpty() && a.nom != entete.trimmed())
        if (QString c = colonne_tel_quel(a.nom, cibles, cles); !c.isEmpty()) return c;
    // The whole header is the second try, for a column whose own name holds what the analysis cuts
    // off.
    return colonne_tel_quel(entete, cibles, cles);
}

} // namespace

LigneEntetes trouver_entetes(const QList<QStringView>& lignes, const QString& nom, const QStringList& cibles)
{
    LigneEntetes e;
    qsizetype h = -1;
    // The first line that qualifies wins. A "#unit" line is passed over even when its text holds
    // one of the words.
    for (qsizetype i = 0; i < lignes.size() && h < 0; ++i)
        if (ligne_a_mot_nom(lignes[i]) && valeur_ligne_unit(lignes[i]).isEmpty()) h = i;
    if (h < 0) h = ligne_entetes_par_alias(lignes, cibles);
    if (h < 0) {
        e.erreur = message_refus(nom + QLatin1Char('\n') + ww(895));
        return e;
    }
    e.sep = separateur_entete(lignes[h]);
    if (e.sep.isNull()) {
        e.erreur = message_refus(ww(982) + QLatin1Char(' ') + nom + QLatin1Char('\n') + ww(1540) +
                                 QStringLiteral("\n<") + valeur_citee(lignes[h]) + QStringLiteral(">  sur ") +
                                 QString::number(h) + QStringLiteral("  ") + ww(392));
        return e;
    }
    e.champs = champs_repares(lignes[h], e.sep);
    e.col_noms = colonne_des_noms(e.champs);
    if (e.col_noms < 0) {
        e.erreur = message_refus(nom + QLatin1Char('\n') + ww(895));
        return e;
    }
    // Set last: each refusal above returns with ligne still at -1, which is how callers recognise
    // it.
    e.ligne = h;
    return e;
}

TexteLu lire_texte_analyses(QStringView texte, const QString& nom, Unite unite, const QStringList& entetes,
                            const QStringList& supplementaires, const std::function<void(int, int)>& progres)
{
    TexteLu r;
    // These are views into texte, which must stay alive and unchanged until the read ends.
    const QList<QStringView> lignes = decouper_vues(texte);
    const QStringList cibles = colonnes_texte() + supplementaires;
    const LigneEntetes e = trouver_entetes(lignes, nom, cibles);
    if (e.ligne < 0) {
        r.erreur = e.erreur;
        return r;
    }
    const qsizetype h = e.ligne;
    const QChar sep = e.sep;
    const QStringList& champs_entete = e.champs;
    const int col_noms = e.col_noms;
    r.lieu = lieu_des_lignes(lignes, h, sep);

    // Each column of the table takes the first header that names it, whole.
    QStringList nouvelles = entetes;
    std::vector<ColonneLue> lues;
    // One flag per header field, so that no field fills two columns.
    std::vector<char> pris(static_cast<size_t>(champs_entete.size()), 0);
    // The name field is taken from the start, and no other column can claim it.
    pris[static_cast<size_t>(col_noms)] = 1;
    std::vector<QString> colonne_de(static_cast<size_t>(champs_entete.size()));
    std::vector<EnteteAnalysee> analyses(static_cast<size_t>(champs_entete.size()));
    // Why a header naming a column was left out, by field.
    std::vector<QString> refus(static_cast<size_t>(champs_entete.size()));
    const QStringList cles = cles_des_cibles(cibles);
    for (int k = 0; k < champs_entete.size(); ++k) {
        if (k == col_noms) continue;
        const auto i = static_cast<size_t>(k);
        colonne_de[i] = colonne_de_cle(champs_entete[k], cibles, cles);
        analyses[i] = analyser_entete(champs_entete[k]);
        // Alkalinity stands for HCO3 only in a file without HCO3 (the last pass below).
        if (colonne_de[i].isEmpty() && analyses[i].alcalinite) colonne_de[i] = QStringLiteral("HCO3");
    }
    // The laboratory's TDS stands beside the one the table computes.
    const QString tds_labo = QStringLiteral("TDSLab");
    // The column is added only when the file has a header for it and the table has none. This must
    // come before the loop below, as an insertion shifts the column numbers stored there.
    if (std::find(colonne_de.cbegin(), colonne_de.cend(), tds_labo) != colonne_de.cend() &&
        derniere_colonne(nouvelles, tds_labo) < 0) {
        const int tds = derniere_colonne(nouvelles, QStringLiteral("TDS"));
        nouvelles.insert(tds >= 0 ? tds + 1 : nouvelles.size(), tds_labo);
    }
    for (qsizetype rang = 0; rang < cibles.size(); ++rang) {
        const QString& c = cibles[rang];
        ColonneLue l;
        l.nom = c;
        l.genre = genre_colonne(c, rang, colonnes_texte().size());
        // A header that names the column as written wins over a spelling of it
        // (an exported table holds both "TDS", computed, and "TDSLab"); an
        // alkalinity comes last. A header whose unit does not suit the column
        // is left out.
        for (int passe = 0; passe < 3 && l.champ < 0; ++passe)
            for (int k = 0; k < champs_entete.size(); ++k) {
                const auto i = static_cast<size_t>(k);
                if (pris[i] || !refus[i].isEmpty() || colonne_de[i] != c) continue;
                const bool alcalinite = analyses[i].alcalinite && c == QLatin1String("HCO3");
                // An alkalinity is looked at in pass 2 alone, and nothing else is, so it gets HCO3
                // only if the first two passes found no usable header.
                if (alcalinite != (passe == 2)) continue;
                // Pass 0 compares the key of the whole header. "Ca" matches at once, while "Ca
                // (mg/L)" has the key CA (MG/L) and waits for pass 1.
                if (passe == 0 && cle(champs_entete[k]) != cles[rang]) continue;
                if (l.genre == Genre::mesure) {
                    l.lecture = lecture_colonne(c, champs_entete[k], analyses[i], unite);
                    if (l.lecture.refusee()) {
                        // Keeping the reason also bars this header from the later passes, and the
                        // search goes on to another header for the same column. The reason is
                        // shown at the end.
                        refus[i] = l.lecture.refus;
                        continue;
                    }
                }
                l.champ = k;
                pris[i] = 1;
                break;
            }
        // A column without a header is skipped, except these two, which the row loop fills itself.
        if (l.champ < 0 && c != QLatin1String("n") && c != QLatin1String("Groupe")) continue;
        l.colonne = derniere_colonne(nouvelles, c);
        if (l.colonne < 0) {
            // A column the new table lacks goes at the end, so the numbers already given stay
            // right.
            nouvelles.append(c);
            l.colonne = static_cast<int>(nouvelles.size() - 1);
        }
        lues.push_back(l);
    }
    int col_nom = derniere_colonne(nouvelles, QStringLiteral("Nom"));
    if (col_nom < 0) {
        nouvelles.append(QStringLiteral("Nom"));
        col_nom = static_cast<int>(nouvelles.size() - 1);
    }
    // The width is final from here on: the header row and each analysis are made with it.
    const int nb_col = static_cast<int>(nouvelles.size());

    Rang titres(nb_col);
    for (int c = 0; c < nb_col; ++c)
        titres[c] = nouvelles[c];
    r.rangs.push_back(titres.ligne());

    const int total = static_cast<int>(lignes.size());
    const QString entete_noms = champs_entete[col_noms];
    QString valeur;
    for (qsizetype i = h + 1; i < lignes.size(); ++i) {
        // Every 256 lines. The stop flag is read after the progress call, so a stop requested
        // during that call takes effect at once. The rows read so far are dropped, and the table
        // in place stays.
        if ((i & 255) == 0) {
            if (progres) progres(static_cast<int>(i), total);
            if (etat_programme().arret_demande) {
                r.erreur = message_refus(nom + QLatin1Char('\n') + ww(980));
                r.rangs.clear();
                return r;
            }
        }
        const QStringView ligne = lignes[i];
        if (ligne.trimmed().isEmpty() || !valeur_ligne_unit(ligne).isEmpty()) continue;
        // The fields are raw here, unlike those of the headers: each text is repaired and trimmed
        // only where it is kept.
        const QStringList champs = decouper_champs(ligne, sep);
        // A line shorter than the headers gives an empty name rather than an index out of range.
        QString nom_analyse = champs.value(col_noms);
        reparer_utf8(nom_analyse);
        nom_analyse = nom_analyse.trimmed();
        // A line without a name is no analysis: none of its values is taken,
        // and the message says so when it held some.
        if (nom_analyse.isEmpty()) {
            if (std::any_of(champs.cbegin(), champs.cend(),
                            [](const QString& c) { return !c.trimmed().isEmpty(); }))
                r.sans_nom.append(ww(1989).arg(QString::number(i + 1), valeur_citee(ligne.trimmed())));
            continue;
        }
        if (repete_un_intitule(nom_analyse, entete_noms)) {
            r.ignorees.append(ww(1989).arg(QString::number(i + 1), valeur_citee(nom_analyse)));
            continue;
        }
        // The loop goes on past the maximum instead of ending, so that the message can give the
        // number of analyses left out.
        if (r.nb_analyses >= nb_max_analyses) {
            ++r.laissees;
            continue;
        }
        ++r.nb_analyses;
        Rang rang(nb_col);
        rang[col_nom] = nom_analyse;
        for (ColonneLue& c : lues) {
            if (c.champ < 0) {
                // Without a header of its own, "n" gets the running number of the analysis, so the
                // third one kept has 3, and "Groupe" gets 1.
                rang[c.colonne] =
                    c.nom == QLatin1String("n") ? QString::number(r.nb_analyses) : QStringLiteral("1");
                continue;
            }
            const QString champ = champs.value(c.champ);
            // A blank field leaves its cell empty and is not counted as a value that is not a
            // number.
            if (champ.trimmed().isEmpty()) continue;
            if (c.genre == Genre::texte) {
                QString t = champ;
                reparer_utf8(t);
                rang[c.colonne] = t.trimmed();
            } else if (valeur_mesure(c, champ, unite, valeur)) {
                // An extra column comes through here when its field is a number, and falls to the
                // next branch when it is not.
                rang[c.colonne] = valeur;
            } else if (c.genre == Genre::libre) {
                QString t = champ;
                reparer_utf8(t);
                rang[c.colonne] = t.trimmed();
            } else {
                // "n.d." under Ca leaves the cell empty and adds 1 to the count for Ca.
                ++c.non_numeriques;
            }
        }
        r.rangs.push_back(rang.ligne());
    }
    // Counts analyses and not rows, since rangs already holds the header row.
    if (r.nb_analyses == 0) {
        r.erreur = message_refus(nom + QLatin1Char('\n') + ww(1542));
        r.rangs.clear();
        return r;
    }
    for (const ColonneLue& c : lues)
        if (c.non_numeriques > 0)
            r.avertissement +=
                QStringLiteral("\n   ") + c.nom + QStringLiteral(" : ") + QString::number(c.non_numeriques);
    if (!r.avertissement.isEmpty()) r.avertissement = ww(1541) + r.avertissement;
    // Every header not taken is named, except the table's own columns that the run computes.
    QList<EnteteLaissee> laissees;
    for (int k = 0; k < champs_entete.size(); ++k) {
        const auto i = static_cast<size_t>(k);
        const QString entete = champs_entete[k].trimmed();
        // The name field, the fields taken and blank headers need no mention.
        if (k == col_noms || pris[i] || entete.isEmpty()) continue;
        if (!refus[i].isEmpty())
            laissees.append({entete, refus[i]});
        else if (colonne_du_programme(entete) && colonne_de[i] != entete)
            continue;
        else
            laissees.append({entete, raison_laissee(entete, colonne_de[i], unite)});
    }
    // The parts follow a fixed order: analyses past the maximum, repeated headings, lines without
    // a name, values that are not numbers, headers left out.
    QStringList parties;
    if (r.laissees > 0) parties.append(message_trop_d_analyses(r.laissees));
    if (!r.ignorees.isEmpty())
        parties.append(ww(1987).arg(r.ignorees.size()) + liste_pour_message(r.ignorees));
    if (!r.sans_nom.isEmpty())
        parties.append(ww(1988).arg(r.sans_nom.size()) + liste_pour_message(r.sans_nom));
    // At this point avertissement holds only the counts of values that are not numbers. It must be
    // copied into the parts before the final message overwrites it.
    if (!r.avertissement.isEmpty()) parties.append(r.avertissement);
    if (!laissees.isEmpty()) parties.append(message_entetes_laissees(laissees));
    r.avertissement =
        parties.isEmpty() ? QString() : nom + QStringLiteral("\n\n") + parties.join(QStringLiteral("\n\n"));
    // Every refusal above returns with ok still false.
    r.ok = true;
    return r;
}

LiensImportTexte& liens_import_texte()
{
    // One set for the whole program, made on first use. Each callback may be left empty; the
    // callers test it before the call.
    static LiensImportTexte l;
    return l;
}

bool lire_fichier_texte(Projet& p, const QString& nom, QStringView texte, Unite unite)
{
    // The reading time starts once the unit is known, not while a question waits.
    liens_lecture().debut_lecture = QDateTime::currentDateTime();
    p.reglages.garder_marques_xy = false;
    // A stop request left over from an earlier run would abandon this read at its first check.
    etat_programme().arret_demande = false;
    const LiensImportTexte& liens = liens_import_texte();
    // The new table has the built-in columns and the extra ones, whatever was loaded before.
    const Tableau& t = p.tableau;
    QStringList entetes = colonnes_fixes() + colonnes_bilan() + colonnes_ions() + colonnes_divers() +
                          colonnes_calculees() + t.liste_colonnes_supplementaires;
    // Nothing in the table has changed up to here, so a refusal or a stop leaves the loaded
    // analyses in place.
    TexteLu lu =
        lire_texte_analyses(texte, nom, unite, entetes, t.liste_colonnes_supplementaires, liens.progres);
    if (!lu.ok) {
        invite().afficher(lu.erreur);
        return false;
    }
    p.ligne_piper_surlignee = -1;
    // Told only after a successful read, and with an empty text when the file names no place.
    if (liens.lieu_lu) liens.lieu_lu(lu.lieu);
    legende_sans_noms_lus(p.tableau.legende);
    // The rows are moved out, so lu.rangs must not be used after this; the warning below is a
    // separate member and still holds.
    installer_tableau_lu(p, nom, std::move(lu.rangs));
    if (!lu.avertissement.isEmpty()) invite().afficher(lu.avertissement);
    return true;
}

bool importer_fichier_texte(Projet& p, const QString& nom)
{
    QFile f(nom);
    if (!f.open(QIODevice::ReadOnly)) {
        invite().afficher(nom + QStringLiteral("\n") + f.errorString() + QStringLiteral("\n\n") + ww(981));
        return false;
    }
    const LectureTexte lu = lire_texte(f);
    if (!lu.ok) {
        invite().afficher(nom + QStringLiteral("\n") + lu.erreur + QStringLiteral("\n\n") + ww(981));
        return false;
    }
    // A file that cannot be read is refused before its unit is asked.
    const LigneEntetes e = trouver_entetes(decouper_vues(lu.texte), nom,
                                           colonnes_texte() + p.tableau.liste_colonnes_supplementaires);
    if (e.ligne < 0) {
        invite().afficher(e.erreur);
        return false;
    }
    // Empty when no unit could be named from the file, which leads to the question below.
    std::optional<Unite> unite = unite_du_fichier(lu.texte);
    if (unite) {
        invite().afficher(QStringLiteral("\n ") + ww(2100).arg(QFileInfo(nom).fileName()) +
                          QStringLiteral("   \n\n      ") + ww(2101).arg(texte_unite(*unite)) +
                          QStringLiteral("   \n"));
    } else {
        const LiensImportTexte& liens = liens_import_texte();
        // Without a callback, mg/L is assumed. An empty answer from the callback means the user
        // gave up, and the import ends without a message.
        unite = liens.choisir_unite ? liens.choisir_unite(nom) : std::optional<Unite>(Unite::mg_l);
        if (!unite) return false;
    }
    // The header line is searched again in there, with the same targets, so it finds the same line
    // as the check above.
    return lire_fichier_texte(p, nom, lu.texte, *unite);
}
