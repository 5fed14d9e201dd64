/*
 * Inserts, deletes, clears, fills, sorts and searches the rows of p.tableau.analyses, where row 0
 * holds the headers. Row numbers are also kept outside the grid, in the highlighted Piper row and
 * the selection lists, so moving rows means updating the first and then rebuilding the lists.
 * trier works out the whole order from keys before it moves a row; date_en_jours and
 * valeur_balance supply the keys for dates and for the balance.
 */
#include "core/lignes.h"
#include "core/projet.h"

#include "core/calcul_texte.h"
#include "core/selection.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"
#include "platform/invite.h"

#include <QCollator>
#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

// The highlighted Piper row follows its analysis; a dropped one is forgotten.
void deplacer_ligne_piper(Projet& p, int premiere_supprimee, int nb_supprimees, int inseree)
{
    int& l = p.ligne_piper_surlignee;
    // Zero or less means that no row is highlighted.
    if (l <= 0) return;
    if (inseree > 0) {
        if (l >= inseree) ++l;
        return;
    }
    // With rows 3 to 5 removed, a highlight on 7 moves to 4, one on 4 becomes -1 and one on 2
    // stays.
    if (l >= premiere_supprimee + nb_supprimees)
        l -= nb_supprimees;
    else if (l >= premiere_supprimee)
        l = -1;
}

// Rows premiere..derniere removed, later rows moving up.
void supprimer_lignes(Projet& p, int premiere, int derniere)
{
    Grille& g = p.tableau.analyses;
    // Clamping protects the header row and lets callers pass a range that overruns the table; a
    // range left empty, such as row 0 alone, changes nothing.
    premiere = std::max(premiere, 1);
    derniere = std::min(derniere, g.RowCount() - 1);
    if (premiere > derniere) return;
    const int m = derniere - premiere + 1;
    {
        Grille::Lot lot(g);
        // Deleting 2 to 3 out of rows 1 to 5 exchanges 2 with 4, then 3 with 5. Going upwards
        // keeps the remaining rows in order and collects the removed ones at the end, where the
        // shorter row count cuts them off.
        for (int r = derniere + 1; r < g.RowCount(); ++r)
            g.echangerLignes(r - m, r);
        g.setRowCount(g.RowCount() - m);
        // One row stays below the headers even when every analysis is gone; inserer_analyse then
        // fills that row.
        if (g.RowCount() < 2) g.setRowCount(2);
    }
    // m counts grid rows, which may be more than the analyses counted, hence the floor at 0.
    p.nb_analyse = std::max(0, p.nb_analyse - m);
    deplacer_ligne_piper(p, premiere, m, 0);
    reconstruire_listes_selection(p);
    p.donnees_modifiees = true;
}

// A new analysis is numbered after the highest number of the table and put in
// group 1, as a read file's analyses are; it is marked for no diagram.
void numeroter_nouvelle(Grille& g, int ligne)
{
    // Each column is optional: when one is missing, the other is still filled.
    const int c_n = g.colonneEntete(u"n");
    const int c_groupe = g.colonneEntete(u"Groupe");
    if (c_n >= 0) {
        long long plus_grand = 0;
        for (int r = 1; r < g.RowCount(); ++r) {
            if (r == ligne) continue;
            // "12", or "12   | 7" once renumbered: the number in front.
            double v = 0;
            const QStringView texte = g.cellule(c_n, r);
            // Numbers 4, 9 and 7 give 10 to the new row, and a table without readable numbers
            // gives 1. Values of 1e9 and above are passed over, and decimals are cut, so 12.5
            // counts as 12.
            if (str_en_reel_strict(premier_champ_barre(texte), v) && v > plus_grand && v < 1e9)
                plus_grand = static_cast<long long>(v);
        }
        g.setCells(c_n, ligne, QString::number(plus_grand + 1));
    }
    if (c_groupe >= 0) g.setCells(c_groupe, ligne, QStringLiteral("1"));
}

} // namespace

int inserer_analyse(Projet& p, int ligne, bool avant)
{
    Grille& g = p.tableau.analyses;
    // Without any analysis, row 1 is filled in place and no row is inserted; `ligne` and `avant`
    // play no part.
    if (p.nb_analyse <= 0) {
        if (g.RowCount() < 2) g.setRowCount(2);
        p.nb_analyse = 1;
        numeroter_nouvelle(g, 1);
        p.donnees_modifiees = true;
        return 1;
    }
    // Row 0 becomes 1, so nothing is ever inserted above the headers. After the last row, `cible`
    // equals RowCount and the new row is appended.
    ligne = std::clamp(ligne, 1, g.RowCount() - 1);
    const int cible = avant ? ligne : ligne + 1;
    g.insererLigne(cible);
    // The row must exist by now: numbering before the insertion would overwrite the analysis that
    // stood there.
    numeroter_nouvelle(g, cible);
    ++p.nb_analyse;
    deplacer_ligne_piper(p, 0, 0, cible);
    reconstruire_listes_selection(p);
    p.donnees_modifiees = true;
    return cible;
}

void supprimer_analyse(Projet& p, int ligne)
{
    supprimer_lignes(p, ligne, ligne);
}

// Row `ligne` goes too, with everything below it, including rows beyond the analyses counted.
void supprimer_vers_le_bas(Projet& p, int ligne)
{
    supprimer_lignes(p, ligne, p.tableau.analyses.RowCount() - 1);
}

void supprimer_vers_le_haut(Projet& p, int ligne)
{
    supprimer_lignes(p, 1, ligne);
}

void vider_cellules(Projet& p, int gauche, int haut, int droite, int bas)
{
    Grille& g = p.tableau.analyses;
    haut = std::max(haut, 1);
    Grille::Lot lot(g);
    // The rectangle is cut to the grid on all sides. The rows themselves stay, so neither
    // nb_analyse nor the highlighted row changes.
    for (int r = haut; r <= bas && r < g.RowCount(); ++r)
        for (int c = std::max(gauche, 0); c <= droite && c < g.ColCount(); ++c)
            g.setCells(c, r, QString());
    p.donnees_modifiees = true;
}

void copier_vers_le_bas(Projet& p, int colonne, int ligne)
{
    Grille& g = p.tableau.analyses;
    const QString t = g.Cells(colonne, ligne);
    Grille::Lot lot(g);
    // Runs to the end of the grid and overwrites whatever the cells below held.
    for (int r = ligne + 1; r < g.RowCount(); ++r)
        g.setCells(colonne, r, t);
    p.donnees_modifiees = true;
}

QString texte_colonne(const Projet& p, int colonne)
{
    const Grille& g = p.tableau.analyses;
    QStringList lignes;
    // Starts with the header; an empty cell still gives its own line, which keeps the lines in
    // step with the rows.
    for (int r = 0; r < g.RowCount(); ++r)
        lignes.append(trim_gauche_droite(g.cellule(colonne, r)));
    return lignes.join(QLatin1Char('\n'));
}

std::optional<double> date_en_jours(QStringView s)
{
    // The \2 demands the same separator twice: "3/4/2020" matches, "3/4-2020" does not. Years have
    // two or four digits, and a time needs at least hours and minutes.
    static const QRegularExpression jour_d_abord(QStringLiteral(
        R"(^(\d{1,2})([/.\-])(\d{1,2})\2(\d{4}|\d{2})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?$)"));
    static const QRegularExpression iso(
        QStringLiteral(R"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:[\sT]+(\d{1,2}):(\d{2})(?::(\d{2}))?)?$)"));
    const QString t = s.trimmed().toString();
    int j = 0, m = 0, a = 0, heure_debut = 0;
    QRegularExpressionMatch r = jour_d_abord.match(t);
    if (r.hasMatch()) {
        j = r.captured(1).toInt();
        m = r.captured(3).toInt();
        a = r.captured(4).toInt();
        if (r.capturedLength(4) == 2) {
            // Two-digit years fall within the hundred years around today.
            const int base = QDate::currentDate().year() - 50;
            // Were the year 2030, base would be 1980: "85" becomes 1985 and stays, while "79"
            // becomes 1979, falls below base and moves to 2079.
            a += (base / 100) * 100;
            if (a < base) a += 100;
        }
        // Number of the capture group that holds the hour; minutes and seconds follow it. It is 5
        // here because the separator takes a group, and 4 in the ISO pattern. A group added before
        // the hour shifts it.
        heure_debut = 5;
    } else if ((r = iso.match(t)).hasMatch()) {
        a = r.captured(1).toInt();
        m = r.captured(2).toInt();
        j = r.captured(3).toInt();
        heure_debut = 4;
    } else {
        return std::nullopt;
    }
    const QDate d(a, m, j);
    // The patterns check only the shape: "31/02/2020" gets this far and is refused here.
    if (!d.isValid()) return std::nullopt;
    // 1 January 1900 counts as 0, and earlier dates are negative.
    double jours = static_cast<double>(QDate(1900, 1, 1).daysTo(d));
    if (r.capturedLength(heure_debut) > 0) {
        const int h = r.captured(heure_debut).toInt(), mn = r.captured(heure_debut + 1).toInt();
        const int sec = r.captured(heure_debut + 2).toInt();
        if (h > 23 || mn > 59 || sec > 59) return std::nullopt;
        // "2/1/1900 12:00" gives 1.5. Absent seconds read as 0, since an empty capture converts to
        // 0.
        jours += (h * 3600 + mn * 60 + sec) / 86400.0;
    }
    return jours;
}

std::optional<double> valeur_balance(const Grille& g, int r)
{
    // Reads the number in front of the bar; a missing column, a row outside the data, or an empty,
    // unreadable or infinite value all give nullopt.
    const auto nombre = [&](QStringView entete) -> std::optional<double> {
        const int c = g.colonneEntete(entete);
        if (c < 0 || r < 1 || r >= g.RowCount()) return std::nullopt;
        const QStringView t = premier_champ_barre(g.cellule(c, r));
        double v = 0;
        if (t.isEmpty() || !str_en_reel_strict(t, v) || !std::isfinite(v)) return std::nullopt;
        return v;
    };
    const auto cations = nombre(u"Cations[meq]"), anions = nombre(u"Anions[meq]");
    // Cations 5 and anions 4 give 1 / 9 * 100, about 11.1. The sum must be positive, which rules
    // out a division by zero; otherwise the "Balance" cell serves as it stands.
    if (cations && anions && *cations + *anions > 0) return (*cations - *anions) / (*cations + *anions) * 100;
    return nombre(u"Balance");
}

bool trier(Projet& p, QChar mode, int colonne)
{
    Grille& g = p.tableau.analyses;
    const int n = g.RowCount() - 1;
    if (n < 2 || colonne < 0 || colonne >= g.ColCount()) return false;
    char16_t m = mode.unicode();
    // A numeric sort asked on the "Date" column becomes a date sort in the same direction.
    if (colonne == g.colonneEntete(u"Date")) {
        if (m == u'N')
            m = u'D';
        else if (m == u'n')
            m = u'd';
    }
    // Row numbers are sorted, not rows, so the grid stays put while its cells serve as keys. An
    // unknown mode can therefore return false with nothing moved.
    std::vector<int> ordre(static_cast<size_t>(n));
    std::iota(ordre.begin(), ordre.end(), 1);
    auto cle = [&](int r) { return g.cellule(colonne, r); };
    switch (m) {
    case u'A':
    case u'a': {
        // Texts compare as they are read: capitals and accents aside, the
        // numbers inside them as numbers (Source 2 before Source 10).
        // The "C" locale collates code by code: the shared order of the languages stands in.
        const QLocale langue = QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale();
        QCollator ordre_alpha{langue};
        ordre_alpha.setCaseSensitivity(Qt::CaseInsensitive);
        ordre_alpha.setNumericMode(true);
        std::vector<QCollatorSortKey> cles;
        cles.reserve(static_cast<size_t>(n) + 1);
        // Filler for the header row, so that a key's index is its row number. Each key is built
        // once instead of at every comparison.
        cles.push_back(ordre_alpha.sortKey(QString()));
        for (int r = 1; r <= n; ++r)
            cles.push_back(ordre_alpha.sortKey(cle(r).trimmed().toString()));
        const auto k = [&](int r) -> const QCollatorSortKey& { return cles[static_cast<size_t>(r)]; };
        // A capital sorts upwards, a small letter downwards. Descending swaps the operands instead
        // of reversing the result, so equal rows keep their present order both ways.
        if (m == u'A')
            std::stable_sort(ordre.begin(), ordre.end(),
                             [&](int a, int b) { return k(a).compare(k(b)) < 0; });
        else
            std::stable_sort(ordre.begin(), ordre.end(),
                             [&](int a, int b) { return k(b).compare(k(a)) < 0; });
        break;
    }
    case u'N':
    case u'n': {
        std::vector<double> v(static_cast<size_t>(n + 1));
        {
            // A cell that does not read as a number counts 0, without one message per cell.
            InviteScriptee muette;
            InviteTemporaire garde(muette);
            // The balance shows rounded: its rows go by the value found.
            const bool balance = colonne == g.colonneEntete(u"Balance");
            // A row without any usable balance also counts as 0.
            for (int r = 1; r <= n; ++r)
                v[static_cast<size_t>(r)] = balance ? valeur_balance(g, r).value_or(0) : str_en_reel(cle(r));
        }
        const auto x = [&](int r) { return v[static_cast<size_t>(r)]; };
        if (m == u'N')
            std::stable_sort(ordre.begin(), ordre.end(), [&](int a, int b) { return x(a) < x(b); });
        else
            std::stable_sort(ordre.begin(), ordre.end(), [&](int a, int b) { return x(b) < x(a); });
        break;
    }
    case u'D':
    case u'd': {
        std::vector<std::optional<double>> v(static_cast<size_t>(n + 1));
        for (int r = 1; r <= n; ++r)
            v[static_cast<size_t>(r)] = date_en_jours(cle(r));
        const bool montant = m == u'D';
        std::stable_sort(ordre.begin(), ordre.end(), [&](int a, int b) {
            const auto& da = v[static_cast<size_t>(a)];
            const auto& db = v[static_cast<size_t>(b)];
            // Rows without a readable date go last in both directions. Two of them compare as
            // equal, as a strict ordering requires, and keep their order.
            if (!da || !db) return da.has_value() && !db.has_value();
            return montant ? *da < *db : *db < *da;
        });
        break;
    }
    default:
        return false;
    }

    // Rows moved into their new places by exchanges: position[k] = the row now at k.
    std::vector<int> position(static_cast<size_t>(n + 1)), ou(static_cast<size_t>(n + 1));
    std::iota(position.begin(), position.end(), 0);
    // The inverse of position: ou[k] is where the row first numbered k stands now. Both must
    // change together at each exchange.
    std::iota(ou.begin(), ou.end(), 0);
    bool change = false;
    {
        Grille::Lot lot(g);
        for (int i = 1; i <= n; ++i) {
            // For the order 3, 1, 2: rows 1 and 3 are exchanged, which leaves row 1 at place 3;
            // the second step fetches it from there into place 2, and row 2 is then already at
            // place 3.
            const int voulue = ordre[static_cast<size_t>(i - 1)];
            const int j = ou[static_cast<size_t>(voulue)];
            if (j == i) continue;
            g.echangerLignes(i, j);
            // Read before position[i] is overwritten below, or the displaced row would be lost
            // track of.
            const int deplacee = position[static_cast<size_t>(i)];
            position[static_cast<size_t>(j)] = deplacee;
            ou[static_cast<size_t>(deplacee)] = j;
            position[static_cast<size_t>(i)] = voulue;
            ou[static_cast<size_t>(voulue)] = i;
            change = true;
        }
    }
    // A table already in order is not marked as modified. Otherwise `ou`, now final, tells where
    // the highlighted row went.
    if (change) {
        if (p.ligne_piper_surlignee >= 1 && p.ligne_piper_surlignee <= n)
            p.ligne_piper_surlignee = ou[static_cast<size_t>(p.ligne_piper_surlignee)];
        reconstruire_listes_selection(p);
        p.donnees_modifiees = true;
    }
    // True means that the sort was carried out, even if no row moved.
    return true;
}

int chercher_analyse(const Projet& p, QStringView texte, int depuis, bool suivant)
{
    const Grille& g = p.tableau.analyses;
    const QStringView cle = texte.trimmed();
    const int n = g.RowCount() - 1;
    // An empty text would be found in every cell, so it is refused here.
    if (cle.isEmpty() || n < 1) return -1;
    for (int k = 1; k <= n; ++k) {
        // Wraps round both ends: with 5 rows, the next after 5 is 1 and the one before 1 is 5.
        // Adding n is needed because % can give a negative result. When depuis is a data row, it
        // is tried last.
        const int r = ((depuis - 1 + (suivant ? k : -k)) % n + n) % n + 1;
        // Columns 1 and 2 are taken by position, whatever their headers; part of the text is
        // enough, in capitals or not.
        if (g.cellule(1, r).contains(cle, Qt::CaseInsensitive) ||
            g.cellule(2, r).contains(cle, Qt::CaseInsensitive))
            return r;
    }
    return -1;
}
