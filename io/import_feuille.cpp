/*
 * Reads an open workbook sheet into the analysis table, either as a new table or as rows added to
 * the present one. The entry function at the end connects the workbook, settles the unit and the
 * choice between the two, and calls one of the two import functions. These first list the sheet
 * rows that hold analyses, then have TableLue read the cells column by column, and touch the
 * analyses after that reading is complete, so a stop during it leaves them alone. The chooser's
 * settings, the error log and the window callbacks are shared single objects, and a stop flag is
 * polled along the way.
 */
#include "io/import_feuille.h"
#include "core/projet.h"

#include "core/colonnes.h"
#include "core/langue.h"
#include "core/reglages_fenetres.h"
#include "core/selection.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"
#include "io/import_texte.h"
#include "io/lecture_fichiers.h"
#include "io/legende_lue.h"
#include "io/phreeqc.h"
#include "io/projet_vrn.h"
#include "io/unites_entete.h"
#include "platform/dossiers.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <deque>

namespace {

// The stiff and Schoeller diagrams take every analysis of a sheet this small.
constexpr int nb_stiff_tous = 40;
constexpr int nb_schoeller_tous = 14;
// Consecutive rows without a name that end the sheet's analyses.
constexpr int lignes_vides_fin = 90;
// Rows below the analyses where the group legends are looked for, and how many.
constexpr int lignes_legendes = 40;
constexpr int nb_max_legendes = 30;

// Lets the loops below build names from u"" literals: QStringLiteral takes a literal, not a loop
// variable.
QString texte(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// texte is trimmed and stored; mesure and nombre both pass the unit check of the header and the
// number conversion. Only mesure can count as a major ion, whose blank cell is logged.
enum class Lecteur { texte, mesure, nombre };

struct ColonneFeuille {
    QString nom;
    Lecteur lecteur;
};

// The columns read from a sheet, in their reading order; the extra columns follow as measured.
const std::vector<ColonneFeuille>& colonnes_feuille()
{
    static const std::vector<ColonneFeuille> l = [] {
        // The order matters. "Groupe" comes before the ions because lire blanks a row's group when
        // a major ion is missing, and reading the groups later would write them back. "TAC" comes
        // after HCO3 because colonne_alcalinite passes over sheet columns already taken.
        std::vector<ColonneFeuille> r;
        for (const char16_t* n : {u"Libellé", u"Date", u"Groupe"})
            r.push_back({texte(n), Lecteur::texte});
        r.push_back({texte(u"T°C"), Lecteur::mesure});
        for (const char16_t* n : {u"pH", u"c25°C", u"c25Lab", u"TDSLab"})
            r.push_back({texte(n), Lecteur::nombre});
        for (const char16_t* n :
             {u"Ca",  u"Mg",  u"Na",   u"K",       u"Fer",  u"Fe(II)", u"Fe(III)", u"Mn",  u"Sr",  u"Li+",
              u"Al",  u"NH4", u"HCO3", u"CO3",     u"Cl",   u"SO4",    u"PO4",     u"NO3", u"NO2", u"HS-",
              u"S2-", u"F",   u"Br",   u"CO2",     u"SiO2", u"H4SiO4", u"TOC",     u"18O", u"13C", u"a_C14",
              u"2H",  u"3H",  u"eH",   u"densité", u"O2",   u"Débit",  u"TAC"})
            r.push_back({texte(n), Lecteur::mesure});
        return r;
    }();
    return l;
}

// Without these an analysis cannot be balanced: their absence is logged.
bool ion_majeur(const QString& nom)
{
    static const QStringList majeurs = {QStringLiteral("HCO3"), QStringLiteral("Cl"), QStringLiteral("SO4"),
                                        QStringLiteral("Ca"),   QStringLiteral("Mg"), QStringLiteral("Na"),
                                        QStringLiteral("K")};
    return majeurs.contains(nom);
}

// A number typed in a chooser's edit: empty gives 0, anything else not a whole number -1.
int entier_saisi(const QString& s)
{
    const QString t = s.trimmed();
    if (t.isEmpty()) return 0;
    bool ok = false;
    const int n = t.toInt(&ok);
    // A typed 0 or a negative number is refused as well, so a result of 0 can only mean that the
    // field was left blank.
    return ok && n >= 1 ? n : -1;
}

// Both arguments must already be in upper case, as the comparison is case-sensitive. A filter
// keeps the names that begin with it, and a leading "-" reverses this: "-F" drops "F12" and keeps
// "S1". An empty filter or a lone "-" keeps every name.
bool nom_retenu(const QString& maj, const QString& filtre)
{
    if (filtre.isEmpty()) return true;
    if (filtre.startsWith(QLatin1Char('-'))) {
        const QString sauf = filtre.mid(1);
        return sauf.isEmpty() || !maj.startsWith(sauf);
    }
    return maj.startsWith(filtre);
}

QString question_colonne_name(const Feuille& f, int ligne, int col)
{
    const QString cellule = f.lire_cellule(ligne, col);
    const QString l = QString::number(ligne);
    QString s =
        QStringLiteral(" Repérage des intitulés de toutes les colonnes : chercher la cellule contant NOM "
                       "ou NAME\n\n    trouvé <") +
        cellule + QStringLiteral(">\n") +
        QStringLiteral("vérifier que la ligne des intitulés soit bien en ligne ") + l +
        QStringLiteral(" du fichier XLS\n") + QStringLiteral(" ligne ") + l + QStringLiteral(" :\n");
    // Shows the header row up to ten cells past the one found, so that the user can judge whether
    // it really is the header row. Cells beyond the sheet read as empty.
    for (int c = 1; c <= col + 10; ++c)
        s += QStringLiteral(" - ") + f.lire_cellule(ligne, c);
    s +=
        QStringLiteral("...") + QStringLiteral("\n\n") + QStringLiteral(" sinon renommer la cellule <") +
        cellule +
        QStringLiteral("> du fichier source (elle ne plus contenir du tout NOM ou NAME ou nom ou name...) ") +
        QStringLiteral("\n\n\n") + QStringLiteral(" Continuer ? ") + QStringLiteral("\n");
    return s;
}

// Without a name header: the header row is the one of "Mg", the names the
// column whose cells weigh most in letters.
bool colonne_des_noms_par_poids(const Feuille& f, NomsFeuille& r)
{
    int ligne = -1, col = 255;
    chercher_nom(f, QStringLiteral("Mg"), ligne, col);
    if (ligne < 1) return false;
    constexpr int nb_colonnes = 51, nb_lignes = 20;
    std::vector<int> poids;
    // Joins twenty cells of the column, header row included, and weighs them as one text. The
    // weights are stored from index 0 for column 1, hence the + 1 below: the heaviest at index 2
    // means column 3.
    for (int c = 1; c <= nb_colonnes; ++c) {
        QString tout;
        for (int l = ligne; l < ligne + nb_lignes; ++l)
            tout += f.lire_cellule(l, c).toUpper();
        poids.push_back(poids_lettres(tout));
    }
    r.ligne_entetes = ligne;
    r.col_noms = colonne_plus_lourde(poids) + 1;
    return true;
}

// The sheet cells of the analyses, column by column, and what the reading found.
class TableLue {
public:
    // Both f and noms are kept by reference and must outlive this object, so the workbook has to
    // stay connected meanwhile. premiere_analyse is 1 for a new table, or the row after the last
    // analysis when adding; it serves to number the rows in the error log.
    TableLue(const Feuille& f, const NomsFeuille& noms, int premiere_analyse)
        : f_(f), noms_(noms), premiere_(premiere_analyse)
    {
        chrono_.start();
    }

    // The column nom of the new rows, made when missing.
    std::vector<QString>& colonne(const QString& nom)
    {
        // Headers and cell columns are parallel lists, so a position in one is valid in the other.
        // A column made here starts with one empty text per analysis, which lets lire and rang
        // index it without checking its length.
        const qsizetype i = entetes.lastIndexOf(nom);
        if (i >= 0) return cellules[static_cast<size_t>(i)];
        entetes.append(nom);
        cellules.emplace_back(noms_.lignes.size());
        return cellules.back();
    }
    int nb() const { return static_cast<int>(noms_.lignes.size()); }

    // Reads column c of the list; false when a stop was asked.
    bool lire(const ColonneFeuille& c, int rang, const ChoixFeuille& choix, int groupe_par_defaut)
    {
        int ligne = noms_.ligne_entetes, col = 0;
        chercher_entete(f_, c.nom, ligne, col, true, noms_.ligne_entetes);
        unite_ = choix.unite;
        LectureColonne lecture;
        if (col > 0 && c.lecteur != Lecteur::texte) {
            // A header whose unit does not suit the column leaves it out.
            const QString entete = f_.lire_cellule(ligne, col).trimmed();
            lecture = lecture_colonne(c.nom, entete, analyser_entete(entete), choix.unite);
            if (lecture.refusee()) {
                // The refusal is kept by sheet column for the final message. From here the column
                // counts as absent: its cells stay empty, unless it is HCO3, for which an
                // alkalinity column is looked for next.
                refus[col] = lecture.refus;
                col = 0;
            }
        }
        // Alkalinity gives HCO3 in a sheet without HCO3.
        if (col == 0 && c.nom == QLatin1String("HCO3")) col = colonne_alcalinite(choix, lecture);
        // Marks the sheet column as used, including one taken as alkalinity. This keeps it out of
        // a later alkalinity search and out of the list of headers left aside.
        if (col > 0) prises.insert(col);
        // The laboratory's TDS has a column only when the sheet gives one.
        if (col == 0 && c.nom == QLatin1String("TDSLab") && !entetes.contains(c.nom)) return true;
        std::vector<QString>& v = colonne(c.nom);
        if (col > 0 && c.lecteur != Lecteur::texte && col > choix_feuille().colonne_lointaine &&
            lointaine.isEmpty()) {
            lointaine = f_.lire_cellule(ligne, col).trimmed();
            col_lointaine = col;
        }
        if (col > 0 && c.nom == QLatin1String("Groupe")) col_groupe = col;
        const bool majeur = c.lecteur == Lecteur::mesure && ion_majeur(c.nom);
        // This may add a column while v is still held, which the deque allows. When c is "Groupe"
        // itself, v and groupes are the same column.
        std::vector<QString>& groupes = colonne(QStringLiteral("Groupe"));
        for (int i = 0; i < nb(); ++i) {
            if (const auto p = af_progression(rang, i + 1, c.nom, nb(), secondes())) {
                if (liens_import_feuille().progression) liens_import_feuille().progression(*p);
            }
            // Leaves the column half filled. Both callers then return before using what was read,
            // so nothing partial reaches the analyses.
            if (etat_programme().arret_demande) return false;
            QString& cellule = v[static_cast<size_t>(i)];
            // The loop still runs for an absent column, to give the default group and keep the
            // progress going. As it skips the rest, a major ion without a column is not logged;
            // only a blank cell in an existing column is.
            if (col == 0) {
                if (c.nom == QLatin1String("Groupe")) cellule = QString::number(groupe_par_defaut);
                continue;
            }
            // The sheet row comes from the name pass, not from i plus an offset, since blank,
            // filtered and repeated header rows were skipped there.
            QString s = f_.lire_cellule(noms_.lignes[static_cast<size_t>(i)], col);
            if (c.lecteur == Lecteur::texte) {
                s = s.trimmed();
                cellule = c.nom == QLatin1String("Groupe") ? garder_chiffres(s) : s;
                continue;
            }
            normaliser_nombre(s);
            s = aligne_decimale(s, c.nom == QLatin1String("TAC") ? 2 : 4);
            convertir_valeur(s, c.nom, lecture, choix.unite);
            // Tested after the conversion, so a cell that these steps leave with nothing but
            // blanks is stored as a truly empty text.
            if (s.trimmed().isEmpty()) {
                s.clear();
                // With ne_pas_vider_groupe set, the missing ion is neither logged nor costs the
                // row its group. Otherwise each missing ion counts as one error, so a row without
                // Ca and K adds two. The row logged is that of the table: with premiere_ at 41,
                // the third analysis read is 43.
                if (majeur && !choix_feuille().ne_pas_vider_groupe) {
                    JournalImport& j = journal_import();
                    j.lignes.append(ww(841) + QLatin1Char(' ') + QString::number(premiere_ + i) +
                                    QStringLiteral(" : ") + c.nom + QStringLiteral(" = ") + ww(842));
                    ++j.nb_erreurs;
                    groupes[static_cast<size_t>(i)].clear();
                }
            }
            cellule = s;
        }
        return true;
    }

    // The first alkalinity of the header row whose unit can be read; 0 when none.
    int colonne_alcalinite(const ChoixFeuille& choix, LectureColonne& lecture)
    {
        const int l = noms_.ligne_entetes;
        for (int c = 1; c <= std::min(255, f_.nb_colonnes()); ++c) {
            const QString entete = f_.lire_cellule(l, c).trimmed();
            if (c == noms_.col_noms || prises.contains(c) || entete.isEmpty()) continue;
            const EnteteAnalysee a = analyser_entete(entete);
            if (!a.alcalinite) continue;
            lecture = lecture_colonne(QStringLiteral("HCO3"), entete, a, choix.unite);
            if (!lecture.refusee()) return c;
            // A refused alkalinity is noted and the search goes on, as a later column may have a
            // readable unit.
            refus[c] = lecture.refus;
        }
        // lecture may still hold the last refused reading; it is reset so that the caller does not
        // go on with it.
        lecture = {};
        return 0;
    }

    // The headers of the header row that no column took, with why.
    QList<EnteteLaissee> entetes_laissees(const QStringList& supplementaires) const
    {
        // Call this after lire_tout: it relies on the columns taken, the refusals and the unit
        // which that reading stored.
        QList<EnteteLaissee> r;
        const int l = noms_.ligne_entetes;
        for (int c = 1; c <= std::min(255, f_.nb_colonnes()); ++c) {
            const QString entete = f_.lire_cellule(l, c).trimmed();
            if (c == noms_.col_noms || prises.contains(c) || entete.isEmpty() ||
                entete.startsWith(QLatin1String("#unit")))
                continue;
            // A unit refusal is looked up first. Such a header would also be recognised below and
            // would then be given a more general reason than the one already known.
            if (const auto i = refus.constFind(c); i != refus.cend()) {
                r.append({entete, *i});
                continue;
            }
            QString nommee;
            for (const ColonneFeuille& lue : colonnes_feuille())
                if (reconnaitre_entete(entete, lue.nom).accord != Accord::aucun) {
                    nommee = lue.nom;
                    break;
                }
            for (const QString& s : supplementaires)
                if (nommee.isEmpty() && reconnaitre_entete(entete, s).accord != Accord::aucun) nommee = s;
            // The columns the run computes, in a table the program exported.
            if (colonne_du_programme(entete) && nommee != entete) continue;
            r.append({entete, raison_laissee(entete, nommee, unite_)});
        }
        return r;
    }

    // Every column of the list, then the extra columns.
    bool lire_tout(const ChoixFeuille& choix, int groupe_par_defaut, const QStringList& supplementaires)
    {
        // The rank starts at 1 and runs on through the extra columns, because the progress
        // percentage is derived from it.
        int rang = 0;
        for (const ColonneFeuille& c : colonnes_feuille())
            if (!lire(c, ++rang, choix, groupe_par_defaut)) return false;
        for (const QString& nom : supplementaires)
            if (!lire({nom, Lecteur::mesure}, ++rang, choix, groupe_par_defaut)) return false;
        return true;
    }

    // Asked at every cell: a monotonic clock, not the calendar's.
    double secondes() const { return static_cast<double>(chrono_.elapsed()) / 1000.0; }

    // Row r (from 0) with its cells end to end.
    LigneTexte rang(int r) const
    {
        // Packs the row into one text and the end position of each cell. The cells "12", "F1" and
        // an empty one give "12F1" with ends 2, 4, 4: an empty cell repeats the end before it.
        LigneTexte l;
        for (size_t c = 0; c < cellules.size(); ++c) {
            l.texte += cellules[c][static_cast<size_t>(r)];
            l.fins.push_back(static_cast<int>(l.texte.size()));
        }
        return l;
    }

    // Kept in step with cellules: entetes[i] is the header of cellules[i], so a column is added,
    // moved or removed in both.
    QStringList entetes;
    // By column, then analysis; a deque, so that a column made while another is
    // being filled leaves it in place.
    std::deque<std::vector<QString>> cellules;
    QString lointaine; // a measured header far to the right
    int col_lointaine = 0;
    int col_groupe = 0;        // the sheet's "Groupe" column, 0 when absent
    QSet<int> prises;          // the sheet's columns read
    QHash<int, QString> refus; // headers left out for their unit, and why

private:
    const Feuille& f_;
    const NomsFeuille& noms_;
    Unite unite_ = Unite::mg_l;
    int premiere_; // table row of the first analysis
    QElapsedTimer chrono_;
};

// The table hidden behind the name of the file being read, and the hourglass.
class ImportEnCours {
public:
    explicit ImportEnCours(const QString& nom) : nom_(nom)
    {
        // A stop asked during an earlier reading would otherwise end this one at its first check.
        etat_programme().arret_demande = false;
        liens_lecture().debut_lecture = QDateTime::currentDateTime();
        if (liens_lecture().lecture_en_cours) liens_lecture().lecture_en_cours(nom_, true);
        if (liens_import_feuille().progression) liens_import_feuille().progression({ww(966), QString()});
    }
    // Runs on each way out of an import function, so an early return needs no clean-up of its own
    // to take down the hourglass.
    ~ImportEnCours()
    {
        // A refused or stopped sheet leaves no "in progress" text behind.
        if (!fini_ && liens_import_feuille().progression) liens_import_feuille().progression({});
        if (liens_lecture().lecture_en_cours) liens_lecture().lecture_en_cours(nom_, false);
    }
    // To be called once the analyses are in place; the destructor then leaves the progress text as
    // it stands.
    void fini() { fini_ = true; }
    // A copy would run the destructor a second time and announce the end of the reading twice.
    ImportEnCours(const ImportEnCours&) = delete;
    ImportEnCours& operator=(const ImportEnCours&) = delete;

private:
    QString nom_;
    bool fini_ = false;
};

void numeros_des_colonnes(TableLue& t, const NomsFeuille& noms, int premiere)
{
    // n stays valid while the next call may add "Nom", thanks to the deque. When adding to a
    // table, these are the first columns made; their place in the grid is found later by header.
    std::vector<QString>& n = t.colonne(QStringLiteral("n"));
    std::vector<QString>& nom = t.colonne(QStringLiteral("Nom"));
    for (int i = 0; i < t.nb(); ++i) {
        n[static_cast<size_t>(i)] = QString::number(premiere + i);
        nom[static_cast<size_t>(i)] = noms.noms[i];
    }
    for (const char* c : {"XY", "Stat", "Korjinski"}) {
        std::vector<QString>& v = t.colonne(QLatin1String(c));
        std::fill(v.begin(), v.end(), QStringLiteral("oui"));
    }
}

// The laboratory's TDS, read last, goes beside the TDS the table computes.
void placer_tds_labo(TableLue& t)
{
    const qsizetype labo = t.entetes.indexOf(QStringLiteral("TDSLab"));
    const qsizetype tds = t.entetes.indexOf(QStringLiteral("TDS"));
    if (labo < 0 || tds < 0 || labo == tds + 1) return;
    std::vector<QString> cellules = std::move(t.cellules[static_cast<size_t>(labo)]);
    t.cellules.erase(t.cellules.begin() + labo);
    t.entetes.removeAt(labo);
    // Taking a column out shifts those after it. With TDSLab at 5 and TDS at 10, TDS drops to 9
    // and the place beside it is 10, the old index of TDS. With TDSLab at 30 and TDS at 10, TDS
    // does not move and the place is 11.
    const qsizetype apres = labo < tds ? tds : tds + 1;
    t.cellules.insert(t.cellules.begin() + apres, std::move(cellules));
    t.entetes.insert(apres, QStringLiteral("TDSLab"));
}

// The place: the cell holding "Lieu" near the top left, after "Lieu :".
void lire_lieu(const Feuille& f)
{
    // The search ignores the callback test below. Once found, "Lieu : Arc" is cut after the word,
    // which leaves ": Arc", then "Arc".
    int ligne = -1, col = 255;
    chercher_nom(f, QStringLiteral("LIEU"), ligne, col);
    if (!liens_import_feuille().lieu_lu) return;
    // A new table keeps no place of the file read before.
    if (ligne < 1) {
        liens_import_feuille().lieu_lu(QString());
        return;
    }
    const QString cellule = f.lire_cellule(ligne, col);
    QString reste = cellule.mid(cellule.toUpper().indexOf(QLatin1String("LIEU")) + 4).trimmed();
    if (reste.startsWith(QLatin1Char(':'))) reste = reste.mid(1).trimmed();
    liens_import_feuille().lieu_lu(reste);
}

// Group legends written below the analyses, in the group column; false
// when the sheet names no group.
bool lire_legendes(Grille& legende, const Feuille& f, const TableLue& t, const NomsFeuille& noms)
{
    // The group column is known once lire has read "Groupe", so this must follow lire_tout.
    if (t.col_groupe == 0 || noms.lignes.empty()) return false;
    const int fin = noms.lignes.back();
    int rang = 1;
    for (int l = fin + 1; l <= fin + lignes_legendes && rang <= nb_max_legendes; ++l) {
        const QString s = f.lire_cellule(l, t.col_groupe).trimmed();
        // A blank cell does not use up a group number: two legends separated by empty rows still
        // become groups 1 and 2. A legend past the grid's last row is counted but not written.
        if (s.isEmpty()) continue;
        if (rang < legende.RowCount()) legende.setCells(1, rang, s);
        ++rang;
    }
    return rang > 1;
}

void signaler_lointaine(const TableLue& t)
{
    if (t.lointaine.isEmpty()) return;
    invite().afficher(ww(891) + t.lointaine + ww(892) + QLatin1Char(' ') + QString::number(t.col_lointaine) +
                      QLatin1Char(' ') + ww(893));
}

// The name pass, with its refusals told; its issue says whether to go on.
NomsFeuille noms_de_la_feuille(const Feuille& f, int place)
{
    // An empty result is turned into a refusal here, so an import function that gets past its test
    // of the issue has at least one analysis to read.
    NomsFeuille noms = reperer_intitules_xls(f, choix_feuille(), place);
    if (noms.issue == IssueFeuille::importee && noms.noms.isEmpty()) {
        // A full table takes none of them: said as by every reader.
        invite().afficher(noms.laissees > 0
                              ? message_trop_d_analyses(noms.laissees) + QStringLiteral("\n\n") + ww(1543)
                              : ww(1542) + QStringLiteral("\n\n") + ww(1543));
        noms.issue = IssueFeuille::refusee;
    }
    return noms;
}

// What the sheet left out (rows, then columns), told once the analyses are in the table.
void signaler_lignes_laissees(const NomsFeuille& noms, const QString& nom,
                              const QList<EnteteLaissee>& colonnes)
{
    // Gathers up to three parts in one message, and shows none when the sheet was taken whole.
    QStringList parties;
    if (noms.laissees > 0) parties.append(message_trop_d_analyses(noms.laissees));
    if (!noms.ignorees.isEmpty())
        parties.append(ww(1987).arg(noms.ignorees.size()) + liste_pour_message(noms.ignorees));
    if (!colonnes.isEmpty()) parties.append(message_entetes_laissees(colonnes));
    if (!parties.isEmpty())
        invite().afficher(QFileInfo(nom).fileName() + QStringLiteral("\n\n") +
                          parties.join(QStringLiteral("\n\n")));
}

} // namespace

// One object for the whole program, made at the first call. A change made during an import, such
// as the answer about emptying groups, therefore holds for the next ones until something resets
// it.
ChoixFeuille& choix_feuille()
{
    static ChoixFeuille c;
    return c;
}

// Shared by the files of one run: the entry function resets it at the first file and writes it out
// at the last.
JournalImport& journal_import()
{
    static JournalImport j;
    return j;
}

QString fichier_journal_import()
{
    return rep_programme_sans_barre() + QStringLiteral("/erreur_log.txt");
}

// The callbacks to the window. They may be unset, so test each one before calling it.
LiensImportFeuille& liens_import_feuille()
{
    static LiensImportFeuille l;
    return l;
}

std::optional<Progression> af_progression(int colonne, int ligne, const QString& nom, int nb_lus,
                                          double secondes)
{
    if (nom.isEmpty()) return std::nullopt;
    // Called for every cell but answers for few: row 1, each twentieth row and, from the third
    // column on, the last row. For 45 analyses that is rows 1, 20, 40 and 45.
    if (ligne != 1 && ligne % 20 != 0 && !(colonne >= 3 && ligne == nb_lus)) return std::nullopt;
    Progression p;
    if (ligne >= 1 && colonne >= 2) {
        // Each column counts for 2 %, up to 50 columns: column 13 shows 26 %. The fixed list has
        // 45 columns and so ends at 90 %; 100 % shows only when there are at least five extra
        // columns.
        const int faites = std::min(colonne, 50);
        const QString temps = QStringLiteral("  ") + format_fixe(secondes, 15, 1) + QStringLiteral(" s");
        if (faites < 50)
            p.avancement = QString::number(faites * 2) + QStringLiteral(" %   ") + temps;
        else
            p.avancement = ww(972) + QStringLiteral("  100 %   ") + temps;
    }
    p.ligne_lue = ww(499) + QStringLiteral(" 1  ") + QString::number(nb_lus) + QLatin1Char(' ') +
                  QString::number(ligne) + QStringLiteral("  ") + nom;
    return p;
}

std::optional<Unite> unite_de_la_feuille(const Feuille& f)
{
    // Where the headers are looked for: a unit line stands above them.
    const int lignes = std::min(40, f.nb_lignes());
    const int colonnes = std::min(255, f.nb_colonnes());
    for (int l = 1; l <= lignes; ++l)
        for (int c = 1; c <= colonnes; ++c) {
            QString cellule = f.lire_cellule(l, c).trimmed();
            if (!cellule.startsWith(QLatin1String("#unit"))) continue;
            // "#unit=" alone in its cell: the unit is in the next one.
            if (cellule == QLatin1String("#unit=") || cellule == QLatin1String("#unit"))
                cellule = QStringLiteral("#unit=") + f.lire_cellule(l, c + 1).trimmed();
            // A unit cell that cannot be read does not end the search. Rows are scanned from the
            // top and left to right, and the first readable unit wins.
            if (const std::optional<Unite> u = unite_du_fichier(cellule)) return u;
        }
    return std::nullopt;
}

NomsFeuille reperer_intitules_xls(const Feuille& f, const ChoixFeuille& choix, int place)
{
    NomsFeuille r;
    const int premiere = entier_saisi(choix.premiere);
    const int derniere = entier_saisi(choix.derniere);
    // Blank fields come back as 0 and mean no bound, so the order of the two is checked only when
    // both were typed.
    if (premiere < 0 || derniere < 0 || (premiere > 0 && derniere > 0 && premiere > derniere)) {
        invite().afficher(ww(1609) + QStringLiteral("\n\n   ") + valeur_citee(choix.premiere.trimmed()) +
                          QStringLiteral(" .. ") + valeur_citee(choix.derniere.trimmed()));
        r.issue = IssueFeuille::refusee;
        return r;
    }
    int ligne = -1, col = 255;
    chercher_nom(f, QStringLiteral("Nom"), ligne, col);
    // The search for the header may have been interrupted; without this test a question would
    // still come up after the stop.
    if (etat_programme().arret_demande) {
        r.issue = IssueFeuille::arretee;
        return r;
    }
    if (ligne >= 1) {
        const QString maj = f.lire_cellule(ligne, col).toUpper();
        // "NAME" without "NOM" is the doubtful case and needs the user's agreement. A cell holding
        // "NOM" is taken without asking.
        if (maj.contains(QLatin1String("NAME")) && !maj.contains(QLatin1String("NOM")) &&
            !invite().confirmer(question_colonne_name(f, ligne, col))) {
            r.issue = IssueFeuille::arretee;
            return r;
        }
        r.ligne_entetes = ligne;
        r.col_noms = col;
    } else {
        if (!colonne_des_noms_par_poids(f, r) || r.ligne_entetes > 10500) {
            r.issue = IssueFeuille::sans_entetes;
            return r;
        }
        const QString question =
            QStringLiteral(" La colonne <Noms, Name, Sample> est absente.\n <Mg> semblant être une recherche "
                           "pertinente...\n < Mg > a été trouvé en ligne ") +
            QString::number(r.ligne_entetes) + QStringLiteral("\n") +
            QStringLiteral(" et le calcul a détecté les <Noms> en colonne ") + QString::number(r.col_noms) +
            QStringLiteral("\n") + QStringLiteral(" Continuer ? ") + QStringLiteral("\n");
        if (invite().message_dlg(QStringLiteral(" Importation de données "), QStringLiteral("ONE"), question,
                                 QString(), QString()) != QLatin1Char('O')) {
            r.issue = IssueFeuille::arretee;
            return r;
        }
    }

    // Positions are counted from the row below the headers: 5 to 10 skips 4 rows and wants 6
    // analyses. voulues is compared with the names kept, so a blank, filtered or repeated header
    // row does not use one up.
    const int a_sauter = premiere > 0 ? premiere - 1 : 0;
    const int voulues = derniere > 0 ? derniere - a_sauter : std::numeric_limits<int>::max();
    // place is the room left in the table; a negative value is taken as none.
    const int limite = std::min(voulues, std::max(place, 0));
    const QString filtre = choix.filtre.trimmed().toUpper();
    const QString entete_noms = f.lire_cellule(r.ligne_entetes, r.col_noms);
    int vides = 0;
    // With headers in row 3 and a first analysis of 5, the reading starts at row 8. A gap of 90
    // rows without a name is still crossed; the 91st ends the loop.
    for (int l = r.ligne_entetes + a_sauter + 1; l <= f.nb_lignes() && vides <= lignes_vides_fin; ++l) {
        if (etat_programme().arret_demande) {
            r.issue = IssueFeuille::arretee;
            return r;
        }
        const QString nom = f.lire_cellule(l, r.col_noms).trimmed();
        const QString maj = nom.toUpper();
        if (maj.isEmpty()) {
            ++vides;
            continue;
        }
        // Reset before the filter is applied: a row the filter rejects still shows that the sheet
        // goes on.
        vides = 0;
        // Tested before the filter too, so a header row repeated lower down is reported whatever
        // the filter is.
        if (repete_un_intitule(nom, entete_noms)) {
            r.ignorees.append(ww(1989).arg(QString::number(l), valeur_citee(nom)));
            continue;
        }
        if (!nom_retenu(maj, filtre)) continue;
        if (static_cast<int>(r.noms.size()) >= limite) {
            // The rows asked for are read; past the table's room the rest is counted.
            if (limite == voulues) break;
            ++r.laissees;
            continue;
        }
        // The two lists grow together: TableLue and numeros_des_colonnes use the same index for a
        // name and its sheet row.
        r.noms.append(nom);
        r.lignes.push_back(l);
    }
    r.tronquee = r.laissees > 0;
    return r;
}

IssueFeuille importer_xls_complet(Projet& p, const Feuille& f, const QString& nom)
{
    ImportEnCours en_cours(nom);
    const NomsFeuille noms = noms_de_la_feuille(f, nb_max_analyses);
    if (noms.issue != IssueFeuille::importee) return noms.issue;
    // Asked once: after a "no", the setting stays on, so later sheets neither ask nor log missing
    // major ions.
    if (noms.noms.size() > 50 && !choix_feuille().ne_pas_vider_groupe) {
        const QChar r = invite().message_dlg(ww(949) + QLatin1Char(' ') + QString::number(noms.noms.size()),
                                             QStringLiteral("ON"), ww(947) + QStringLiteral("\r\r") + ww(948),
                                             QString(), QString());
        choix_feuille().ne_pas_vider_groupe = r == QLatin1Char('N');
        // So many numbers would cover the first plot of the table.
        p.reglages.xy.etiquettes_points = 0;
    }

    TableLue t(f, noms, 1);
    const Tableau& tab = p.tableau;
    // The columns are laid out in table order beforehand, and lire finds them by name. Without
    // this they would stand in reading order. They are sized to the number of analyses, as rang
    // reads a cell from each one, filled or not.
    t.entetes = colonnes_fixes() + colonnes_bilan() + colonnes_ions() + colonnes_divers() +
                colonnes_calculees() + tab.liste_colonnes_supplementaires;
    t.cellules.assign(static_cast<size_t>(t.entetes.size()), std::vector<QString>(noms.lignes.size()));
    numeros_des_colonnes(t, noms, 1);
    if (!t.lire_tout(choix_feuille(), 1, tab.liste_colonnes_supplementaires)) return IssueFeuille::arretee;
    // Must come before the titles and rows are packed, which follow the column order as it stands.
    placer_tds_labo(t);

    if (liens_import_feuille().progression)
        liens_import_feuille().progression({ww(977), ww(971) + QStringLiteral("...")});
    lire_lieu(f);
    // Legends sit below the analyses only when the whole sheet was read.
    const bool feuille_entiere =
        choix_feuille().premiere.trimmed().isEmpty() && choix_feuille().derniere.trimmed().isEmpty();
    if (!feuille_entiere || !lire_legendes(p.tableau.legende, f, t, noms))
        legende_sans_noms_lus(p.tableau.legende);
    // The first entry holds the titles, packed like the analyses, which follow from index 1.
    std::vector<LigneTexte> rangs;
    rangs.reserve(static_cast<size_t>(t.nb()) + 1);
    LigneTexte titres;
    for (const QString& e : t.entetes) {
        titres.texte += e;
        titres.fins.push_back(static_cast<int>(titres.texte.size()));
    }
    rangs.push_back(std::move(titres));
    for (int i = 0; i < t.nb(); ++i)
        rangs.push_back(t.rang(i));
    // The rows now hold their own copy of the texts, so the column copy is released before the
    // table is installed. The headers and refusals in t are still needed for the messages.
    t.cellules.clear();
    p.ligne_entetes_feuille = noms.ligne_entetes;
    p.ligne_piper_surlignee = -1;
    p.reglages.garder_marques_xy = false;
    installer_tableau_lu(p, nom, std::move(rangs));
    // These follow the installation because they depend on the new number of analyses. A table of
    // 14 gets both diagrams for every analysis, one of 30 the Stiff diagrams alone, one of 41
    // neither.
    if (p.nb_analyse <= nb_stiff_tous) stiff_tous(p, QLatin1Char('O'), 1);
    if (p.nb_analyse <= nb_schoeller_tous) schoeller_tous(p, QLatin1Char('O'), 1);
    en_cours.fini();
    signaler_lointaine(t);
    signaler_lignes_laissees(noms, nom, t.entetes_laissees(tab.liste_colonnes_supplementaires));
    if (liens_import_feuille().nouveau_tableau) liens_import_feuille().nouveau_tableau();
    return IssueFeuille::importee;
}

IssueFeuille importer_xls_mesures(Projet& p, const Feuille& f, const QString& nom, int groupe)
{
    ImportEnCours en_cours(nom);
    const NomsFeuille noms = noms_de_la_feuille(f, nb_max_analyses - p.nb_analyse);
    if (noms.issue != IssueFeuille::importee) return noms.issue;
    const int premiere = p.nb_analyse + 1;
    // Starts without columns, unlike a new table: those read are made as they come and are matched
    // to the grid by header below.
    TableLue t(f, noms, premiere);
    numeros_des_colonnes(t, noms, premiere);
    if (!t.lire_tout(choix_feuille(), groupe, p.tableau.liste_colonnes_supplementaires))
        return IssueFeuille::arretee;

    Grille& g = p.tableau.analyses;
    {
        // The batch covers the changes to the grid and ends with this block, before the count is
        // updated and the calculation runs.
        Grille::Lot lot(g);
        std::vector<int> place;
        for (const QString& e : t.entetes) {
            int c = g.colonneEntete(e);
            if (c < 0) {
                c = g.ColCount();
                g.setColCount(c + 1);
                g.setCells(c, 0, e);
            }
            place.push_back(c);
        }
        // Row 0 holds the headers. With 40 analyses and 5 new ones, premiere is 41 and the grid
        // gets 46 rows, 0 to 45.
        g.setRowCount(premiere + t.nb());
        // Sized after the missing columns were added, so that every index in place fits. changees
        // marks the columns the sheet reading supplies; the texts of the others stay empty in
        // ligne.
        std::vector<QString> ligne(static_cast<size_t>(g.ColCount()));
        std::vector<char> changees(static_cast<size_t>(g.ColCount()), 0);
        for (size_t k = 0; k < place.size(); ++k)
            changees[static_cast<size_t>(place[k])] = 1;
        for (int i = 0; i < t.nb(); ++i) {
            for (size_t k = 0; k < place.size(); ++k)
                ligne[static_cast<size_t>(place[k])] = t.cellules[k][static_cast<size_t>(i)];
            g.setCellsLigne(premiere + i, ligne, changees);
        }
    }
    p.nb_analyse = premiere - 1 + t.nb();
    // Looked up again because the "Groupe" column may just have been added.
    p.col_groupe = indice_grid(p.tableau.analyses, QStringLiteral("Groupe"));
    p.ligne_entetes_feuille = noms.ligne_entetes;
    if (liens_lecture().calcul_apres_lecture) liens_lecture().calcul_apres_lecture();
    init_comboBox12_liste1(p);
    en_cours.fini();
    if (liens_lecture().tableau_lu) liens_lecture().tableau_lu(TableauLu::ajout);
    signaler_lointaine(t);
    signaler_lignes_laissees(noms, nom, t.entetes_laissees(p.tableau.liste_colonnes_supplementaires));
    if (liens_import_feuille().nouveau_tableau) liens_import_feuille().nouveau_tableau();
    return IssueFeuille::importee;
}

// Takes file k of nbfic, counted from 1, and tells whether its analyses were imported. The calls
// must run in order, since the first resets the error log and the last writes it.
bool traite_xls_no_afchoix_nbfic(Projet& p, const QString& fichier_donne, int k, int nbfic)
{
    QString fichier = fichier_donne;
    if (fichier.startsWith(QLatin1Char('"'))) fichier.remove(0, 1);
    if (fichier.endsWith(QLatin1Char('"'))) fichier.chop(1);
    JournalImport& journal = journal_import();
    if (k == 1) journal = {0, {ww(840), QString()}};
    bool lu = false;
    if (!fichier.trimmed().isEmpty() && connecter_tableur(fichier)) {
        const QString nom_classeur = QFileInfo(fichier).fileName();
        choix_feuille().classeur = fichier;
        const Feuille& f = *feuille_connectee();
        // The sheet's own unit line wins over the chooser's, for this sheet only.
        const Unite unite_choisie = choix_feuille().unite;
        if (const std::optional<Unite> u = unite_de_la_feuille(f)) {
            choix_feuille().unite = *u;
            invite().afficher(QStringLiteral("\n ") + ww(2100).arg(nom_classeur) +
                              QStringLiteral("   \n\n      ") + ww(2101).arg(texte_unite(*u)) +
                              QStringLiteral("   \n"));
        }
        // Stands when the user cancels or the present table is not released: nothing is imported,
        // and the workbook is still disconnected below.
        IssueFeuille issue = IssueFeuille::arretee;
        bool nouveau = false;
        // The question comes with the first file only; the later files of a run are added to the
        // table without asking.
        if (p.nb_analyse > 0 && k == 1) {
            const QChar r = invite().message_dlg(
                ww(103) + nom_classeur + QLatin1Char('>'), QStringLiteral("ONE"),
                ww(104) + QStringLiteral("\r\r\r") + ww(105) + QStringLiteral("\r\r\r"), ww(106), ww(107));
            if (r == QLatin1Char('O')) {
                if (table_liberee(p, ww(103) + nom_classeur + QLatin1Char('>'))) {
                    // A new table, as into an empty one: no balance correction left on.
                    if (liens_import_feuille().decocher_correction_bca)
                        liens_import_feuille().decocher_correction_bca();
                    issue = importer_xls_complet(p, f, fichier);
                    nouveau = true;
                    // The new table is the workbook's: unmodified, unless the run replaced a value read.
                    if (issue == IssueFeuille::importee)
                        p.donnees_modifiees = liens_lecture().lecture_reecrite;
                }
            } else if (r == QLatin1Char('N')) {
                // The default group follows that of the last analysis and wraps at 31: 7 gives 8,
                // 30 gives 0. A blank or non-numeric group gives 1. It applies when the sheet has
                // no "Groupe" column.
                const QString g = p.tableau.analyses.Cells(p.col_groupe, p.nb_analyse).trimmed();
                const int groupe =
                    est_nombre(g) && !g.isEmpty() ? static_cast<int>(str_en_entier(g) + 1) % 31 : 1;
                issue = importer_xls_mesures(p, f, fichier, groupe);
                if (issue == IssueFeuille::importee) p.donnees_modifiees = true;
            }
        } else if (p.nb_analyse > 0) {
            // The default group is the file's rank, so that files without a "Groupe" column stay
            // apart: file 3 gets group 3, file 31 gets 0.
            issue = importer_xls_mesures(p, f, fichier, k % 31);
            if (issue == IssueFeuille::importee) p.donnees_modifiees = true;
        } else {
            if (liens_import_feuille().decocher_correction_bca)
                liens_import_feuille().decocher_correction_bca();
            issue = importer_xls_complet(p, f, fichier);
            nouveau = true;
            // Unmodified, unless the run replaced a value read.
            if (issue == IssueFeuille::importee) p.donnees_modifiees = liens_lecture().lecture_reecrite;
        }
        // Restored whatever the outcome; otherwise one sheet's unit line would carry over to the
        // next file.
        choix_feuille().unite = unite_choisie;
        lu = issue == IssueFeuille::importee;
        // A new table is the workbook's; appended analyses stay in the project they joined.
        if (lu && nouveau) {
            p.fichier_en_cours = fichier;
            p.nom_fichier_donnees = nom_classeur;
        }
        // Taken while the workbook is still connected, because the message and the chooser below
        // need it after the disconnection. f must not be used past that point.
        const ListeFeuilles feuilles = liste_feuilles();
        deconnecter_tableur();
        if (issue == IssueFeuille::sans_entetes) {
            invite().afficher(ww(673) + ww(976) + QLatin1Char(' ') + QString::number(feuilles.numero));
            // The sheet chooser opens for a single file; in a run of several, the message alone is
            // shown.
            if (nbfic == 1 && liens_import_feuille().montrer_choix_feuille)
                liens_import_feuille().montrer_choix_feuille(feuilles, ww(673));
        }
    }
    // Done at the last file even when that file could not be read, so the errors of the earlier
    // ones are still written. The log is displayed only if writing it returned no error.
    if (k == nbfic && journal.nb_erreurs > 0) {
        const QString e = ecrire_fichier_lignes(fichier_journal_import(), journal.lignes);
        if (e.isEmpty() && liens_lecture().blocnote_multi)
            liens_lecture().blocnote_multi({fichier_journal_import()}, QStringLiteral("cascade"));
    }
    return lu;
}
