/*
 * Turns the analysis grid into TAB-separated lines for a spreadsheet, for R or for a fixed column
 * model, writes them to a text file, and brings R's clusters back as groups. construire_export
 * hands the grid to Constructeur, which first works out each column's header, unit and field, then
 * builds the lines in one of three layouts. Values are taken out of "|"-separated cells, cleaned,
 * and given the decimal separator or R's quoting as the layout requires. The caller passes the
 * lines to ecrire_presse_papier. clusters_en_groupes goes the other way and relies on cluster
 * lines following the order of the grid's rows.
 */
#include "io/export_tableau.h"
#include "io/prn.h"

#include "core/colonnes.h"
#include "core/langue.h"
#include "core/lignes.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"
#include "platform/dossiers.h"
#include "platform/fichier_texte.h"
#include "platform/separateur.h"

#include <QDir>
#include <QHash>
#include <QSet>

namespace {

constexpr QChar tab = u'\t';

// Field k (from 1) of a "|"-separated cell; runs of "|" count as one.
QStringView champ_barre(QStringView s, int k, int* nb = nullptr)
{
    // The loop runs one step past the end to close the last field. "a||b" has two fields, so k = 2
    // gives "b" and nb is 2; a k beyond nb gives an empty view. The result points into the cell's
    // text, which must outlive it.
    int i = 0;
    QStringView trouve;
    qsizetype debut = 0;
    for (qsizetype p = 0; p <= s.size(); ++p) {
        if (p < s.size() && s[p] != u'|') continue;
        if (p > debut) {
            ++i;
            if (i == k) trouve = s.sliced(debut, p - debut);
        }
        debut = p + 1;
    }
    if (nb) *nb = i;
    return trouve;
}

// Field k of a cell, field 1 when the cell has fewer.
QStringView champ_ou_premier(QStringView s, int k)
{
    int nb = 0;
    const QStringView v = champ_barre(s, k, &nb);
    return nb < k ? champ_barre(s, 1) : v;
}

// What each field of a column the run writes holds: a name added to the
// column's own (none for the column's main value) and a unit.
struct Champ {
    const char16_t* titre;
    const char16_t* unite;
};
using Champs = std::vector<Champ>;

const QHash<QString, Champs>& champs_connus()
{
    // The order of each list is the order of the fields in the cell, since the constructor uses
    // the same number for both. The keys must equal the grid's headers once trimmed, or the column
    // falls back to the general treatment.
    static const QHash<QString, Champs> h = [] {
        QHash<QString, Champs> t;
        const auto un = [&](std::initializer_list<const char16_t*> noms, const char16_t* unite) {
            for (const char16_t* n : noms)
                t.insert(QString::fromUtf16(n), {{u"", unite}});
        };
        un({u"T°C"}, u"°C");
        un({u"c25°C", u"c25Lab", u"cCALC"}, u"µS/cm");
        un({u"cC±%", u"Balance", u"Durov_X_SO4_HCO3", u"Durov_Y_NaK_Ca"}, u"%");
        un({u"TOC", u"O2"}, u"mg/L");
        un({u"18O", u"2H", u"13C"}, u"‰");
        un({u"3H"}, u"UT");
        t.insert(QStringLiteral("TDS"), {{u"", u"mg/L"}, {u"résidu sec", u"mg/L"}});
        t.insert(QStringLiteral("Bal=0% si HCO3="), {{u"", u"mg/L"}, {u"HCO3 mesuré", u"mg/L"}});
        // Here the two factors come before the concentration, so the main value asked for with
        // valeur 0 is a factor.
        t.insert(QStringLiteral("Bal=0% si Ca="),
                 {{u"facteur", u""}, {u"facteur selon la conductivité", u""}, {u"", u"mg/L"}});
        // Both fields are the same quantity in two units; without a title, only the unit tells
        // their headers apart.
        for (const char16_t* n : {u"Ca+Mg-Na-K", u"HCO3+CO3-Cl-SO4"})
            t.insert(QString::fromUtf16(n), {{u"", u"%"}, {u"", u"meq/L"}});
        for (const char16_t* n : {u"IsCalcite", u"IsAragonite", u"IsDolomite", u"IsGypse", u"IsAnhydrite"})
            t.insert(QString::fromUtf16(n), {{u"", u""}, {u"PAI/K", u""}});
        t.insert(QStringLiteral("pCO2 éq.[atm]"), {{u"", u""}, {u"log", u""}});
        t.insert(QStringLiteral("H2CO3 éq.[mmol/L]"), {{u"", u""}, {u"", u"mg/L"}});
        t.insert(QStringLiteral("CO3calc"), {{u"", u"mmol/L"}, {u"", u"mg/L"}});
        t.insert(QStringLiteral("_TAC"), {{u"", u"mmol/L"}, {u"HCO3", u"mmol/L"}});
        t.insert(QStringLiteral("CMTD"), {{u"", u"mmol/L"}, {u"HCO3+CO3+CO2", u"mmol/L"}, {u"log K", u""}});
        for (const char16_t* n : {u"_H2CO3", u"_HCO3", u"_CO3"})
            t.insert(QString::fromUtf16(n), {{u"", u"mmol/L"}, {u"alpha", u""}});
        t.insert(QStringLiteral("_pCO2"), {{u"", u"atm"}, {u"log", u""}});
        t.insert(QStringLiteral("eH"), {{u"", u"mV"}, {u"pe", u""}});
        t.insert(QStringLiteral("FI"), {{u"", u"mmol/L"}, {u"selon la conductivité", u"mmol/L"}});
        return t;
    }();
    return h;
}

// A value without the blanks that align it in the table, in each of its
// TAB-separated parts (a cell under a header that names several columns).
void ajouter_sans_blancs(QString& ligne, QStringView v)
{
    bool premier = true;
    for (const QStringView morceau : v.tokenize(tab)) {
        if (!premier) ligne += tab;
        ligne += vue_trim(morceau);
        premier = false;
    }
}

// Field k of an ion cell, trimmed; nothing when the value itself (field 1)
// is blank: the run writes a meq/L, a coefficient and an activity of 0 for an
// ion not measured, which would read as a measurement.
QStringView champ_ion(QStringView cellule, int k)
{
    if (vue_trim(champ_barre(cellule, 1)).isEmpty()) return {};
    return vue_trim(champ_barre(cellule, k));
}

// A field that is a number as a whole, blanks and a detection limit "<" aside.
bool champ_numerique(QStringView f)
{
    f = vue_trim(f);
    if (f.startsWith(u'<')) f = vue_trim(f.sliced(1));
    // The number has to fill the whole field: "<0.05" passes, "12 mg" doesn't.
    return !f.isEmpty() && longueur_nombre_en_tete(f) == f.size();
}

// A field for R: "<" and ">" as blanks, trimmed; the apostrophe a spreadsheet
// puts before a number to keep it as text dropped; a text holding a quote (a
// name such as "Source salée d'Arc") or R's comment sign quoted as R reads it.
QString champ_R(QStringView v)
{
    QString s = v.toString();
    for (QChar& c : s)
        if (c == u'<' || c == u'>') c = u' ';
    s = trim_gauche_droite(s);
    if (s.startsWith(u'\'')) {
        const QStringView reste = QStringView(s).sliced(1);
        // The apostrophe goes only when a number or nothing follows it: "'12" becomes "12", while
        // "'abc" keeps it and is quoted below.
        if (vue_trim(reste).isEmpty() || champ_numerique(reste)) s = trim_gauche_droite(reste);
    }
    if (s.contains(u'\'') || s.contains(u'"') || s.contains(u'#'))
        s = u'"' + s.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return s;
}

bool vide_ou_manquant(QStringView v, const QString& manquant)
{
    return v.isEmpty() || v.compare(manquant, Qt::CaseInsensitive) == 0;
}

// The ion columns: from "Ca" to "SiO2".
struct Colonnes {
    int ca = -1, sio2 = -1, nom = -1, date = -1, libelle = -1, n = -1, groupe = -1, tds = -1;
    int h4sio4 = -1, balance = -1;
    explicit Colonnes(const Grille& t)
    {
        h4sio4 = t.colonneEntete(u"H4SiO4");
        balance = t.colonneEntete(u"Balance");
        ca = t.colonneEntete(u"Ca");
        sio2 = t.colonneEntete(u"SiO2");
        nom = t.colonneEntete(u"Nom");
        date = t.colonneEntete(u"Date");
        libelle = t.colonneEntete(u"Libellé");
        n = t.colonneEntete(u"n");
        groupe = t.colonneEntete(u"Groupe");
        tds = t.colonneEntete(u"TDS");
    }
    // When either bound is missing from the grid, no column counts as an ion.
    bool ion(int c) const { return ca >= 0 && sio2 >= 0 && c >= ca && c <= sio2; }
};

// Builds one export. The constructor fills vectors that run parallel to the grid's columns, so the
// layouts index them by column number without looking headers up again. The grid, the legends and
// the options are held by reference and must live as long as the object, and the column count must
// not change in between.
class Constructeur {
public:
    Constructeur(const Grille& t, const Grille& legendes, const OptionsExportTableau& o)
        : t_(t), leg_(legendes), o_(o), col_(t), r_(o.mode == ModeExport::r)
    {
        // Values 0 to 4 ask for fields 1 to 5 of a cell. 5 (two columns, mg/L and meq/L) and 6
        // (computed mmol/L) are no field numbers: valeur_ion treats them apart, and other columns
        // then use their first field.
        k_ = o.valeur + 1;
        const auto n = static_cast<size_t>(t.ColCount());
        masses_.resize(n);
        unites_.resize(n);
        champ_.assign(n, 0);
        pourcent_.assign(n, false);
        parts_.assign(n, 1);
        entetes_.resize(n);
        for (int c = 0; c < t.ColCount(); ++c) {
            const auto i = static_cast<size_t>(c);
            const QString entete = trim_gauche_droite(t.cellule(c, 0));
            // Needed by en_mmol; the entries of other columns stay 0, which that method treats as
            // no known mass.
            if (col_.ion(c) || c == col_.h4sio4) masses_[i] = constante_ion(u'M', entete);
            if (col_.ion(c)) {
                unites_[i] = unite_colonne(entete, o.valeur);
                continue;
            }
            entetes_[i] = t.Cells(c, 0);
            // A header with three TABs names four columns, and valeur_autre then has to give four
            // parts in every row to keep the line aligned.
            parts_[i] = entetes_[i].count(tab) + 1;
            if (c == col_.h4sio4) {
                // A neutral species: in mmol/L where the ions give meq/L, as silica does.
                entetes_[i] += h4sio4_mmol() ? QStringLiteral("[mmol/L]") : QStringLiteral("[mg/L]");
                continue;
            }
            const auto connu = champs_connus().constFind(entete);
            if (connu == champs_connus().cend()) continue;
            // The field the value asks for; the main one when the column has no such field.
            const int k = o.valeur <= 4 && k_ <= static_cast<int>(connu->size()) ? k_ : 1;
            champ_[i] = k;
            const Champ& ch = (*connu)[static_cast<size_t>(k - 1)];
            pourcent_[i] = QStringView(ch.unite) == u"%";
            QString e = entetes_[i];
            // A further field is another quantity: the unit the header
            // gives its main value goes.
            if (k > 1 && e.endsWith(u']') && e.lastIndexOf(u'[') > 0) e.truncate(e.lastIndexOf(u'['));
            if (*ch.titre) e += u' ' + QString::fromUtf16(ch.titre);
            if (*ch.unite) e += u'[' + QString::fromUtf16(ch.unite) + u']';
            if (r_ && e != entetes_[i]) e.replace(u' ', u'_');
            entetes_[i] = e;
        }
    }

    ExportTableau construire()
    {
        // contenu 0 and 1 export the selected cells, 2 to 4 whole rows with chosen columns, and
        // anything above the fixed model.
        if (o_.contenu <= 1)
            selection();
        else if (o_.contenu <= 4)
            table();
        else
            modele();
        // The lines are moved out of the member, which leaves the builder empty: it can be called
        // once per object.
        return std::move(res_);
    }

private:
    bool h4sio4_mmol() const { return o_.valeur == 1 || o_.valeur == 6; }

    // mg/L into mmol/L. A missing or unreadable value stays missing, and so
    // does a species of unknown mass: a zero would read as a measurement.
    void en_mmol(QString& ligne, int c, QStringView cellule) const
    {
        const QStringView v = champ_barre(cellule, 1);
        // mg/L divided by g/mol gives mmol/L: 100 mg/L at a mass of 50 is 2. When the test fails
        // nothing is appended, and the field stays empty behind its TAB.
        const double m = masses_[static_cast<size_t>(c)];
        if (champ_numerique(v) && m > 0) ajouter_reel_en_chaine(ligne, str_en_reel(v) / m, 5, 5);
    }

    // The unit of the second column "mg/L et meq/L" gives an ion: silica's in mmol/L.
    QString unite_meq(int c) const
    {
        // Always asks for item 1, whatever the chosen value, because this header belongs to the
        // added meq/L column.
        return u'[' + unite_colonne(trim_gauche_droite(t_.cellule(c, 0)), 1) + u']';
    }

    // The value of an ion cell for the chosen item.
    void valeur_ion(QString& ligne, int c, QStringView cellule) const
    {
        if (o_.valeur == 6)
            en_mmol(ligne, c, cellule);
        else
            ligne += champ_ion(cellule, o_.valeur == 5 ? 1 : k_);
    }

    // The value of another column: the field its header names, without the
    // blanks that align it in the table, in as many TAB-separated parts as
    // its header names columns.
    QString valeur_autre(int c, int r, QStringView cellule) const
    {
        QString v;
        valeur_autre(v, c, r, cellule);
        const auto n = static_cast<qsizetype>(parts_[static_cast<size_t>(c)]);
        // An empty cell under a four-column header splits into one part and is padded to four,
        // which makes three TABs; a cell with two parts under a single header keeps the first.
        if (v.count(tab) + 1 != n) {
            // An empty Ryznar cell still fills its four columns; the two
            // tritium ages under one header give the first.
            QStringList p = v.split(tab);
            p.resize(n);
            v = p.join(tab);
        }
        return v;
    }

    void valeur_autre(QString& ligne, int c, int r, QStringView cellule) const
    {
        // Tested before the field table: "Balance" is listed there too, but that entry serves only
        // its header.
        if (c == col_.balance) {
            // As a number: the cell shows it rounded, with its sign as text.
            if (const auto b = valeur_balance(t_, r)) ligne += trim_gauche_droite(reel_en_chaine(*b, 4, 1));
            return;
        }
        if (c == col_.h4sio4) {
            if (h4sio4_mmol())
                en_mmol(ligne, c, cellule);
            else
                ligne += vue_trim(champ_barre(cellule, 1));
            return;
        }
        const int k = champ_[static_cast<size_t>(c)];
        if (k > 0) {
            // The line passed in holds nothing but this value, so the "%" removed below can't
            // belong to a neighbouring column.
            ajouter_sans_blancs(ligne, champ_barre(cellule, k));
            // "-4%" under a header in % is the number -4.
            if (pourcent_[static_cast<size_t>(c)] && ligne.endsWith(u'%')) ligne.chop(1);
        } else if (col_.tds >= 0 && c < col_.tds)
            // Names, labels, dates and marks are texts, whatever they hold.
            ajouter_sans_blancs(ligne, cellule);
        else
            ajouter_sans_blancs(ligne, champ_ou_premier(cellule, o_.valeur <= 4 ? k_ : 1));
    }

    // R takes no blank in a column title.
    void entete_ion(QString& ligne, int c, bool r_souligne) const
    {
        // In an R table, "Ca" with valeur 3 reads "Ca[activité_(mmol/L)]".
        QString e = t_.Cells(c, 0) + u'[' + unites_[static_cast<size_t>(c)] + u']';
        if (r_souligne) e.replace(u' ', u'_');
        ligne += e;
    }

    void finir(QString& ligne)
    {
        // Fields are appended with their TAB in front, so one has to go at the end. Removing a
        // single TAB keeps an empty first field: two TABs and "x" leave one TAB and "x".
        if (ligne.startsWith(tab)) ligne.remove(0, 1);
    }

    void selection()
    {
        const int item = o_.contenu;
        for (int r = 0; r <= o_.bas && r < t_.RowCount(); ++r) {
            // Contents 1 adds the header row even when the selection starts lower; with 0, rows
            // outside haut..bas are left out.
            const bool ecrite = (r == 0 && item == 1) || (r >= o_.haut && r <= o_.bas);
            if (!ecrite) continue;
            QString ligne;
            for (int c = 0; c <= o_.droite && c < t_.ColCount(); ++c) {
                const QStringView cellule = t_.cellule(c, r);
                // The first two columns identify the row: contents 1 writes them wherever the
                // selection begins on the left, contents 0 leaves them out even when they are
                // selected.
                if (c == 0 || c == 1) {
                    if (item == 1) {
                        ligne += tab;
                        ligne += r == 0 ? cellule : vue_trim(cellule);
                    }
                } else if (c < o_.gauche || c > o_.droite) {
                    continue;
                } else if (col_.ion(c)) {
                    ligne += tab;
                    if (r == 0 && item == 1)
                        entete_ion(ligne, c, false);
                    else
                        valeur_ion(ligne, c, cellule);
                    // Value 5 makes two columns of each ion, so header and rows must both add the
                    // second field here or the columns below would shift.
                    if (o_.valeur == 5) {
                        ligne += tab;
                        if (r == 0)
                            ligne += t_.cellule(c, 0), ligne += unite_meq(c);
                        else
                            ligne += champ_ion(cellule, 2);
                    }
                } else {
                    ligne += tab;
                    if (r == 0) {
                        ligne += entetes_[static_cast<size_t>(c)];
                        continue;
                    }
                    const QString v = valeur_autre(c, r, cellule);
                    if (r_)
                        ajouter_manquant_r(ligne, v);
                    else
                        ligne += v;
                }
            }
            finir(ligne);
            if (r_)
                ligne = nettoyer_ligne_R(ligne, o_.manquant);
            else
                separateur_des_nombres(ligne);
            res_.lignes.append(std::move(ligne));
        }
    }

    bool prise(int c) const
    {
        if (o_.contenu == 3) return true;
        // A column beyond the end of the marks counts as not chosen, so the vector may be shorter
        // than the grid.
        return c < static_cast<int>(o_.colonnes.size()) && o_.colonnes[static_cast<size_t>(c)];
    }

    // The FactoMineR index of row r in place of its name.
    QString index_r(int r) const
    {
        // A column the grid lacks gives an empty text, and the joining text is still written: name
        // "P1" and joint "_" give "P1_7" in case 3 when n is 7, "P1_" when there is no such
        // column.
        const auto cell = [&](int c) { return c < 0 ? QString() : trim_gauche_droite(t_.cellule(c, r)); };
        const QString& j = o_.liaison;
        switch (o_.index_r) {
        case 1:
            return cell(col_.nom) + j + cell(col_.date);
        case 2:
            return cell(col_.nom) + j + cell(col_.libelle);
        case 3:
            return cell(col_.nom) + j + cell(col_.n);
        case 4:
            return cell(col_.n) + j + cell(col_.nom);
        case 5:
            return cell(col_.n);
        case 6:
            return cell(col_.libelle);
        default:
            return cell(col_.nom);
        }
    }

    // Each TAB-separated part of v, a missing one as R's missing value.
    void ajouter_manquant_r(QString& ligne, QStringView v) const
    {
        bool premier = true;
        for (QStringView p : v.tokenize(tab)) {
            if (!premier) ligne += tab;
            premier = false;
            p = vue_trim(p);
            // Working part by part keeps the columns of a multiple cell: parts 12, empty and 7
            // become 12, NA and 7 when NA is the missing mark.
            if (vide_ou_manquant(p, o_.manquant))
                ligne += vue_trim(o_.manquant);
            else
                ligne += p;
        }
    }

    void table()
    {
        // Layout with row names, where the name column is replaced by the index of index_r().
        const bool acp = r_ && o_.format_r == 0;
        const int nb_col = t_.ColCount();
        std::vector<char> prises(static_cast<size_t>(nb_col));
        for (int c = 0; c < nb_col; ++c)
            prises[static_cast<size_t>(c)] = prise(c);
        QSet<QString> index_vus;
        QString valeur;
        for (int r = 0; r < t_.RowCount(); ++r) {
            if (r == 0 && o_.sans_intitule) continue;
            QString ligne;
            ligne.reserve(1024);
            for (int c = 0; c < nb_col; ++c) {
                if (!prises[static_cast<size_t>(c)]) continue;
                const QStringView cellule = t_.cellule(c, r);
                ligne += tab;
                if (col_.ion(c)) {
                    if (r == 0)
                        entete_ion(ligne, c, r_);
                    else if (r_) {
                        // The buffer is shared by all cells and valeur_ion appends to it, so it
                        // must be emptied first.
                        valeur.clear();
                        valeur_ion(valeur, c, cellule);
                        ajouter_manquant_r(ligne, valeur);
                    } else {
                        valeur_ion(ligne, c, cellule);
                    }
                    if (o_.valeur == 5) {
                        ligne += tab;
                        if (r == 0)
                            ligne += t_.cellule(c, 0), ligne += unite_meq(c);
                        else if (r_)
                            ajouter_manquant_r(ligne, champ_ion(cellule, 2));
                        else
                            ligne += champ_ion(cellule, 2);
                    }
                    continue;
                }
                if (acp && c == col_.nom) {
                    if (r == 0) {
                        // No title over the index: the header starts with the next column's.
                        ligne += cellule;
                        // The TAB goes with the title, and finir() then removes the next column's,
                        // so the header has one field fewer than the rows. R's read.table takes
                        // the first column as row names in that case. It applies only when the
                        // name is the first column written.
                        if (ligne == u"\tNom" || ligne == u"\tn" || ligne == u"\tLibellé") ligne.clear();
                    } else {
                        const QString idx = index_r(r);
                        // R refuses duplicate row names. Repeated rows are still written and only
                        // counted: three rows with one index give 2.
                        if (index_vus.contains(idx))
                            ++res_.doublons;
                        else
                            index_vus.insert(idx);
                        ligne += idx;
                    }
                    continue;
                }
                if (r == 0) {
                    // Each header names the value below it and its unit.
                    ligne += entetes_[static_cast<size_t>(c)];
                    continue;
                }
                valeur = valeur_autre(c, r, cellule);
                // Group 3 becomes the text in column 1, row 3 of the legends; a number past their
                // last row stays as it is.
                if (o_.legendes && c == col_.groupe) {
                    bool ok = false;
                    const int g = valeur.toInt(&ok);
                    // A cell that holds no group number keeps its text.
                    if (ok && g >= 0 && g < leg_.RowCount()) valeur = leg_.Cells(1, g);
                }
                // The missing mark starts at the "TDS" column. Names, labels and dates before it
                // stay empty when they are, and without that column none of these fields is
                // marked.
                if (r_ && col_.tds >= 0 && c >= col_.tds)
                    ajouter_manquant_r(ligne, valeur);
                else
                    ligne += valeur;
            }
            finir(ligne);
            separateur_des_nombres(ligne);
            if (r_) ligne = nettoyer_ligne_R(ligne, o_.manquant);
            res_.lignes.append(std::move(ligne));
        }
    }

    void modele()
    {
        // The order of the species and of the list after them is the layout itself. Signs are
        // stripped so that "SO4--" finds the grid's "SO4", and the headers written use the
        // stripped names too.
        static const QStringList especes = [] {
            QStringList l =
                QStringLiteral(
                    "HCO3-\tF-\tCl-\tNO2-\tBr-\tNO3-\tPO4--\tSO4--\tNa+\tNH4+\tK+\tMg++\tCa++\tTOC\tSiO2")
                    .split(tab);
            for (QString& e : l) {
                e.remove(u'+');
                e.remove(u'-');
                e = trim_gauche_droite(e);
            }
            return l;
        }();
        static const QStringList suite{QStringLiteral("c25Lab"),  QStringLiteral("O2"),
                                       QStringLiteral("c25°C"),   QStringLiteral("pH"),
                                       QStringLiteral("T°C"),     QStringLiteral("Date"),
                                       QStringLiteral("Libellé"), QStringLiteral("Nom")};
        std::vector<int> c_especes, c_suite;
        for (const QString& e : especes)
            c_especes.push_back(t_.colonneEntete(e));
        for (const QString& e : suite)
            c_suite.push_back(t_.colonneEntete(e));
        // Contents 5 writes the header row; the other value that leads here starts with the data.
        const int premiere = o_.contenu == 5 ? 0 : 1;
        for (int r = premiere; r < t_.RowCount(); ++r) {
            QString ligne;
            for (qsizetype i = 0; i < especes.size(); ++i) {
                const int c = c_especes[static_cast<size_t>(i)];
                ligne += tab;
                // A species the grid lacks still fills its place, with this text in each row, so
                // the later columns don't move. A column missing from the second list leaves an
                // empty field instead.
                if (c < 0)
                    ligne += QStringLiteral("problème <") + especes[i] + u'>';
                else if (r == 0) {
                    ligne += especes[i];
                    ligne += u'[';
                    ligne += unite_colonne(especes[i], o_.valeur);
                    ligne += u']';
                } else {
                    ligne += champ_ion(t_.cellule(c, r), k_);
                }
            }
            // Done before the second list is appended, so dates, labels and names, but also pH and
            // temperature, go out as the cells hold them.
            separateur_des_nombres(ligne);
            for (int c : c_suite) {
                ligne += tab;
                if (c >= 0) ligne += vue_trim(t_.cellule(c, r));
            }
            finir(ligne);
            res_.lignes.append(std::move(ligne));
        }
    }

    const Grille& t_;
    const Grille& leg_;
    const OptionsExportTableau& o_;
    const Colonnes col_;
    const bool r_;
    int k_ = 1;
    // One entry per grid column in this vector and the next five; the mass is 0 where none is
    // known or needed.
    std::vector<double> masses_;
    std::vector<QString> unites_;
    std::vector<int> champ_;       // the field of a known column, 0 for the others
    std::vector<bool> pourcent_;   // that field is in %
    std::vector<int> parts_;       // the columns a header names (Ryznar's holds four)
    std::vector<QString> entetes_; // the header of each column but the ions
    ExportTableau res_;
};

} // namespace

QString unite_colonne(const QString& entete, int valeur)
{
    switch (valeur) {
    case 1:
        // Silica is taken as neutral, so it has no equivalents and is given in mmol/L.
        return entete == u"SiO2" ? QStringLiteral("mmol/L") : QStringLiteral("meq/L");
    case 2:
        return QStringLiteral("coef activité");
    case 3:
        return QStringLiteral("activité (mmol/L)");
    case 4:
        return QStringLiteral("F.C.");
    case 6:
        return QStringLiteral("mmol/L");
    // Covers 0, and also 5, whose first column is in mg/L.
    default:
        return QStringLiteral("mg/L");
    }
}

QString nettoyer_ligne_R(const QString& ligne, const QString& manquant)
{
    QStringList champs = ligne.split(tab);
    for (QString& c : champs)
        c = champ_R(c);
    const QString s = champs.join(tab);
    const QString m = trim_gauche_droite(manquant);
    // A line left with nothing is replaced by the missing mark alone: in a one-column export a
    // blank line would be skipped by R's read.table and the rows would no longer match.
    return vide_ou_manquant(trim_gauche_droite(s), m) ? m : s;
}

void separateur_des_nombres(QString& ligne)
{
    const QChar sep = separateur_decimal();
    const QChar autre = sep == u'.' ? u',' : u'.';
    // Without the other sign there is nothing to exchange, which spares most lines the
    // field-by-field pass.
    if (!ligne.contains(autre)) return;
    qsizetype debut = 0;
    for (qsizetype p = 0; p <= ligne.size(); ++p) {
        if (p < ligne.size() && ligne[p] != tab) continue;
        const QStringView f = QStringView(ligne).sliced(debut, p - debut);
        // Only fields that are numbers as a whole change: with "." wanted, "<0,05" becomes "<0.05"
        // while a name such as "A,B" keeps its comma. One character replaces another, so the
        // positions of the outer loop stay right.
        if (f.contains(autre) && champ_numerique(f))
            for (qsizetype i = debut; i < p; ++i)
                if (ligne[i] == autre) ligne[i] = sep;
        debut = p + 1;
    }
}

bool marques_acp(std::vector<char>& marques)
{
    if (marques.size() < 4) marques.resize(4);
    const std::vector<char> voulues{0, 1, 0, 0};
    bool deja = true;
    for (size_t c = 0; c < 4; ++c) {
        // Each mark is compared before it is overwritten. {1,1,0,0} gives false and becomes
        // {0,1,0,0}; {0,1} is padded with zeros and gives true. Marks from the fifth column on are
        // left as they are.
        if (bool(marques[c]) != bool(voulues[c])) deja = false;
        marques[c] = voulues[c];
    }
    return deja;
}

ExportTableau construire_export(const Grille& table, const Grille& legendes, const OptionsExportTableau& o)
{
    return Constructeur(table, legendes, o).construire();
}

EcriturePressePapier ecrire_presse_papier(const QString& dossier, const QStringList& lignes)
{
    EcriturePressePapier e;
    qsizetype taille = 0;
    // Two more characters per line for the CR and LF added below.
    for (const QString& l : lignes)
        taille += l.size() + 2;
    e.texte.reserve(taille);
    for (const QString& l : lignes) {
        e.texte += l;
        e.texte += QStringLiteral("\r\n");
    }
    QString d = QDir::cleanPath(QDir(dossier).absolutePath());
    const QString premier = d + QStringLiteral("/presse_papier.txt");
    // An empty folder would resolve to the current directory, so "?" stands in as the error and
    // the first write is skipped.
    QString erreur = dossier.isEmpty() ? QStringLiteral("?") : ecrire_fichier_texte(premier, e.texte);
    if (erreur.isEmpty()) {
        e.ok = true;
        e.chemin = premier;
        return e;
    }
    e.messages << QStringLiteral("impossible d'ouvrir <") + QDir::toNativeSeparators(premier) +
                      QStringLiteral(">\nerr=") + erreur;
    // The name is joined directly, so rep_programme() has to end with a separator. The messages of
    // the first attempt remain when this one succeeds: ok can be true with messages to show.
    const QString secours = rep_programme() + QStringLiteral("presse_papier.txt");
    e.messages << QStringLiteral("tentative avec ") + QDir::toNativeSeparators(secours);
    erreur = ecrire_fichier_texte(secours, e.texte);
    if (erreur.isEmpty()) {
        e.ok = true;
        e.chemin = secours;
        return e;
    }
    e.messages << QStringLiteral("impossible d'ouvrir <") + QDir::toNativeSeparators(secours) +
                      QStringLiteral(">\nerr=") + erreur;
    return e;
}

RetourClusters clusters_en_groupes(const QString& texte, bool garder, Grille& table, Grille& legendes,
                                   int ligne_legende)
{
    RetourClusters res;
    // Every line checked before anything is written.
    std::vector<std::pair<int, int>> affectations; // row, cluster
    const QStringList lignes = decouper_lignes(texte);
    int i = 0;
    // The first line is the header and is skipped. i is the grid row: a line beginning with an
    // apostrophe doesn't advance it, an unreadable one does. After the header, clusters 2, a
    // remark, "x" and 1 assign row 1 to 2 and row 3 to 1, and row 2 keeps its group.
    for (qsizetype k = 1; k < lignes.size(); ++k) {
        const QString& l = lignes[k];
        if (l.startsWith(u'\'')) continue;
        ++i;
        bool ok = false;
        const int cluster = trim_gauche_droite(extrait_champ(l, 2, tab)).toInt(&ok);
        if (!ok || cluster < 1) {
            ++res.ignorees;
            continue;
        }
        // Refusing here leaves the grid and the legends untouched, since writing starts after the
        // loop. 30 is also the last legend row cleared below.
        if (cluster > 30) {
            res.refuse = true;
            res.message = ww(1806).arg(cluster);
            return res;
        }
        res.plus_grand = std::max(res.plus_grand, cluster);
        if (i < table.RowCount()) affectations.emplace_back(i, cluster);
    }
    const int c_groupe = table.colonneEntete(u"Groupe");
    const int c_libelle = table.colonneEntete(u"Libellé");
    if (c_groupe < 0) {
        res.refuse = true;
        return res;
    }
    {
        Grille::Lot lot(table);
        for (auto [r, cluster] : affectations) {
            // The old group is copied to the label before the next line overwrites it; the reverse
            // order would save the new cluster.
            if (garder && c_libelle >= 0) table.setCells(c_libelle, r, table.Cells(c_groupe, r));
            table.setCells(c_groupe, r, QString::number(cluster));
            ++res.reaffectations;
        }
    }
    // The legends the user typed stay when no group changed.
    if (res.reaffectations > 0) {
        // Rows from ligne_legende to 30 are emptied first, then 1 to plus_grand are named. With
        // ligne_legende 5 and three clusters, rows 5 to 30 are cleared, 1 to 3 renamed and row 4
        // is kept; row 0 is never written.
        for (int r = std::max(ligne_legende, 1); r <= 30 && r < legendes.RowCount(); ++r)
            legendes.setCells(1, r, QString());
        for (int g = 1; g <= res.plus_grand && g < legendes.RowCount(); ++g)
            legendes.setCells(1, g, QStringLiteral("cluster ") + QString::number(g));
    }
    res.message = QString::number(res.reaffectations) + QStringLiteral(" ré-affectations effectuées dans ") +
                  QString::number(res.plus_grand) + QStringLiteral(" Groupes = clusters...");
    if (res.ignorees > 0) res.message += QLatin1Char('\n') + ww(1805).arg(res.ignorees);
    return res;
}
