/*
 * Turns columns of an analysis table into TAB-separated lines, either as statistics or as one
 * column of values per group. Grouped work first maps the rows to group numbers, with 0 for a row
 * in no group. For statistics, cells become doubles, then per-group figures, then formatted pairs.
 * For the extraction, cell fields are gathered group by group and joined line by line, giving a
 * full list and a shortened one. Nothing is kept between calls, and data rows count from 1 because
 * row 0 holds the headers.
 */
#include "core/extraits.h"

#include "core/util_nombres.h"
#include "core/util_texte.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Arrays indexed by group are sized one more than this, so that a group number is its own index
// and entry 0 stays free for rows without a group or for the whole table.
constexpr int nb_groupes_max = 30;
const QChar tab = QLatin1Char('\t');

bool est_chiffre(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool est_separateur(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char(',');
}

bool est_exposant(QChar c)
{
    return c == QLatin1Char('e') || c == QLatin1Char('E');
}

bool est_signe(QChar c)
{
    return c == QLatin1Char('+') || c == QLatin1Char('-');
}

// The whole of s as one number: sign, digits, one separator, exponent.
bool lire_nombre(QStringView s, double& v)
{
    // An ASCII copy in the form std::from_chars takes: "." as separator whatever was typed, and no
    // leading "+", which from_chars refuses. " -3,5" trimmed by the caller thus becomes "-3.5".
    std::string a;
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && est_signe(s[i])) {
        if (s[i] == QLatin1Char('-')) a += '-';
        ++i;
    }
    int chiffres = 0;
    bool separateur = false;
    for (; i < n; ++i) {
        if (est_chiffre(s[i])) {
            ++chiffres;
        } else if (est_separateur(s[i]) && !separateur) {
            separateur = true;
            a += '.';
            continue;
        } else {
            // A second separator or a foreign character stops the digits here; unless it opens an
            // exponent, the end-of-text test below then refuses the whole text.
            break;
        }
        a += char(s[i].unicode());
    }
    // Counts digits on either side of the separator, so ".5" and "5." pass while "." or "-" alone
    // do not.
    if (chiffres == 0) return false;
    if (i < n && est_exposant(s[i])) {
        a += 'e';
        ++i;
        if (i < n && est_signe(s[i])) a += char(s[i++].unicode());
        const qsizetype debut_exposant = i;
        while (i < n && est_chiffre(s[i]))
            a += char(s[i++].unicode());
        // An exponent letter needs at least one digit after it: "12e" and "12e+" are no numbers.
        if (i == debut_exposant) return false;
    }
    if (i != n) return false;
    double x = 0;
    const auto [fin, ec] = std::from_chars(a.data(), a.data() + a.size(), x);
    // A value out of the range of a double is refused too, and v is written only on success, so a
    // caller keeps its own value on failure.
    if (ec != std::errc() || fin != a.data() + a.size() || !std::isfinite(x)) return false;
    v = x;
    return true;
}

// Group number 1..30 of a "Groupe" cell; 0 for none.
int groupe_de(const Grille& table, int colonne_groupe, int r)
{
    if (colonne_groupe < 0) return 0;
    const QStringView cellule = vue_trim(table.cellule(colonne_groupe, r));
    if (cellule.isEmpty()) return 0;
    const long long g = str_en_entier(cellule);
    // The range is tested on the wide integer before the narrowing, so a huge number cannot wrap
    // into a valid group; 31 or -2 counts as no group.
    return g >= 1 && g <= nb_groupes_max ? static_cast<int>(g) : 0;
}

std::vector<int> groupes_des_lignes(const Grille& table, int nb)
{
    const int colonne_groupe = table.colonneEntete(u"Groupe");
    // One entry more than the rows, so that the index is the table row; entry 0 is never a sample.
    std::vector<int> groupes(static_cast<size_t>(nb) + 1, 0);
    for (int r = 1; r <= nb; ++r)
        groupes[static_cast<size_t>(r)] = groupe_de(table, colonne_groupe, r);
    return groupes;
}

// Values of a column for rows 1..nb (entry 0 unused); NaN where a cell holds no number.
std::vector<double> valeurs_colonne(const Grille& table, int nb, int colonne)
{
    // NaN rather than 0 marks a missing value, which keeps empty cells out of the means and
    // minima.
    std::vector<double> v(static_cast<size_t>(nb) + 1, std::numeric_limits<double>::quiet_NaN());
    for (int r = 1; r <= nb; ++r) {
        QStringView cellule = table.cellule(colonne, r);
        const qsizetype barre = cellule.indexOf(QLatin1Char('|'));
        // Further fields are cut off before the reading: "12,5|0,6" gives 12.5.
        if (barre >= 0) cellule = cellule.first(barre);
        double x = 0;
        if (nombre_extrait(cellule, x, true)) v[static_cast<size_t>(r)] = x;
    }
    return v;
}

// Statistics of every group at once (entry g), or of all rows in entry 0.
std::array<StatColonne, nb_groupes_max + 1> statistiques(const std::vector<double>& valeurs,
                                                         const std::vector<int>* groupes)
{
    // Two passes are needed, as the deviations are taken from means that are known only once every
    // value has been summed. For 2, 4 and 6 the mean is 4, the squares add up to 8 and the
    // deviation is sqrt(8 / 3), about 1.63.
    std::array<StatColonne, nb_groupes_max + 1> s{};
    std::array<double, nb_groupes_max + 1> somme{};
    const auto groupe = [&](size_t r) { return groupes ? static_cast<size_t>((*groupes)[r]) : size_t(0); };
    for (size_t r = 1; r < valeurs.size(); ++r) {
        const double x = valeurs[r];
        const size_t g = groupe(r);
        // With groups given, rows of group 0 are left out; without them, entry 0 takes every row
        // that has a number.
        if (std::isnan(x) || (groupes && g == 0)) continue;
        StatColonne& c = s[g];
        // The first value of a group always replaces the initial 0, which would otherwise stay as
        // the minimum of an all-positive column.
        if (c.n == 0 || x < c.minimum) c.minimum = x;
        if (c.n == 0 || x > c.maximum) c.maximum = x;
        ++c.n;
        somme[g] += x;
    }
    for (size_t g = 0; g < s.size(); ++g)
        if (s[g].n > 0) s[g].moyenne = somme[g] / s[g].n;
    std::array<double, nb_groupes_max + 1> carres{};
    for (size_t r = 1; r < valeurs.size(); ++r) {
        const double x = valeurs[r];
        const size_t g = groupe(r);
        if (std::isnan(x) || (groupes && g == 0)) continue;
        carres[g] += (x - s[g].moyenne) * (x - s[g].moyenne);
    }
    for (size_t g = 0; g < s.size(); ++g)
        if (s[g].n > 0) s[g].ecart_type = std::sqrt(carres[g] / s[g].n);
    return s;
}

// "a TAB - TAB b", or "_ TAB - TAB _" when the column held no value.
QString paire(const StatColonne& s, const OptionsStatistiques& o, bool reel)
{
    if (s.n == 0) return QStringLiteral("_\t-\t_");
    const double a = o.mini_maxi ? s.minimum : s.moyenne;
    const double b = o.mini_maxi ? s.maximum : s.ecart_type;
    const auto texte = [&](double x) {
        return reel ? reel_en_chaine(x, o.chiffres, o.decimales) : FloatToStr(x);
    };
    return texte(a) + tab + QLatin1Char('-') + tab + texte(b);
}

QString entetes(const Grille& table, const QList<int>& colonnes)
{
    QString l;
    for (qsizetype k = 0; k < colonnes.size(); ++k) {
        // A pair fills three cells (value, dash, value), so the next header stands three TABs
        // further on. The single first TAB steps over the cell that precedes the first pair. A
        // change to the layout of paire must be matched here.
        l += k == 0 ? QStringLiteral("\t") : QStringLiteral("\t\t\t");
        l += table.Cells(colonnes[k], 0);
    }
    return l;
}

QString numero_groupe(int g)
{
    return QString::number(g).leftJustified(5);
}

} // namespace

bool nombre_extrait(QStringView texte, double& v, bool debut)
{
    QStringView t = vue_trim(texte);
    if (!debut) return lire_nombre(t, v);
    // Reads "<0,05 mg" as 0.05: the sign is dropped and the run ends at the blank. In "1-2" the
    // run takes in the dash, so lire_nombre sees all three characters and refuses them.
    if (t.startsWith(QLatin1Char('<'))) t = t.sliced(1);
    // The run of characters a number is made of: a range such as 1-2 is no value.
    qsizetype n = 0;
    bool separateur = false;
    while (n < t.size() && (est_chiffre(t[n]) || est_signe(t[n]) || est_exposant(t[n]) ||
                            (est_separateur(t[n]) && !separateur))) {
        separateur = separateur || est_separateur(t[n]);
        ++n;
    }
    return lire_nombre(t.first(n), v);
}

std::optional<int> entier_extrait(QStringView texte, int minimum)
{
    const QStringView t = vue_trim(texte);
    if (t.isEmpty()) return std::nullopt;
    // A sign is accepted only in first place and with something after it; "2.5" is refused, not
    // rounded.
    for (qsizetype i = 0; i < t.size(); ++i)
        if (!est_chiffre(t[i]) && !(i == 0 && est_signe(t[i]) && t.size() > 1)) return std::nullopt;
    bool ok = false;
    const int v = t.toInt(&ok);
    // The conversion also fails on a number too large for an int, so ok is tested before the
    // bounds.
    if (!ok || v < minimum || v > 30) return std::nullopt;
    return v;
}

QStringList lignes_statistiques(const Grille& table, int nb, const QList<int>& colonnes,
                                const Grille& legende, const OptionsStatistiques& o)
{
    QStringList lignes;
    std::vector<std::array<StatColonne, nb_groupes_max + 1>> stats;
    stats.reserve(static_cast<size_t>(colonnes.size()));
    const std::vector<int> groupes = o.par_groupe ? groupes_des_lignes(table, nb) : std::vector<int>{};
    // One entry per requested column, in the order of colonnes, which entetes follows as well; the
    // null pointer asks for a single set of figures in entry 0.
    for (int c : colonnes)
        stats.push_back(statistiques(valeurs_colonne(table, nb, c), o.par_groupe ? &groupes : nullptr));

    // The standard deviation is the population's (divided by n): said in the
    // title, as a spreadsheet's STDEV would give another number.
    const QString formule =
        o.mini_maxi ? QString()
                    : QStringLiteral("   (écart type de la population = racine(somme((x - moyenne)²) / n))");
    if (!o.par_groupe) {
        lignes << (o.mini_maxi
                       ? QStringLiteral("   MIN-MAX pour l'ensemble des échantillons de ")
                       : QStringLiteral("   Moyenne-écart type pour l'ensemble des échantillons de  ")) +
                      o.fichier + formule;
        lignes << QString();
        lignes << QString::number(nb) + tab + QStringLiteral("échantillons");
        lignes << entetes(table, colonnes);
        QString valeurs;
        for (const auto& s : stats)
            valeurs += tab + paire(s[0], o, o.precision);
        lignes << valeurs;
        return lignes;
    }

    lignes << (o.mini_maxi ? QStringLiteral("   MIN-MAX type par Groupe     ")
                           : QStringLiteral("   Moyenne-écart type par Groupe     ")) +
                  o.fichier + formule;
    lignes << QStringLiteral("   n°") + tab + legende.Cells(0, 0).leftJustified(12) + tab +
                  QStringLiteral("nb") + entetes(table, colonnes);
    // Counts the rows of each group, including those whose cell holds no number, so the "nb" shown
    // can exceed the number of values behind a mean.
    std::array<int, nb_groupes_max + 1> membres{};
    for (size_t r = 1; r < groupes.size(); ++r)
        ++membres[static_cast<size_t>(groupes[r])];
    for (int g = 1; g <= nb_groupes_max; ++g) {
        const int m = membres[static_cast<size_t>(g)];
        if (m == 0) continue;
        QString nom = trim_gauche_droite(legende.cellule(1, g));
        if (nom.isEmpty()) nom = QStringLiteral("Groupe-") + QString::number(g);
        QString l = numero_groupe(g) + tab + nom + tab;
        for (size_t k = 0; k < stats.size(); ++k) {
            // The row count is written once, before the first pair, to fall under "nb".
            if (k == 0) l += QString::number(m) + tab;
            l += paire(stats[k][static_cast<size_t>(g)], o, true) + QLatin1Char(' ') + tab;
        }
        // Removes the TAB left after the last pair, or after the name when no column was asked
        // for.
        l.chop(1);
        lignes << l;
    }
    return lignes;
}

ExtraitColonne extrait_par_groupe(const Grille& table, int nb, const Grille& legende, const OptionsColonne& o)
{
    ExtraitColonne e;
    const std::vector<int> groupes = groupes_des_lignes(table, nb);
    qsizetype plus_long = 0;
    bool premier = true;
    for (int g = 1; g <= nb_groupes_max && g < legende.RowCount(); ++g) {
        // Only the legend decides here: a group without a name is left out even if it has rows,
        // and a named group without rows still gets its column.
        if (vue_trim(legende.cellule(1, g)).isEmpty()) continue;
        QStringList colonne{numero_groupe(g), legende.Cells(1, g)};
        for (int r = 1; r <= nb; ++r) {
            if (groupes[static_cast<size_t>(r)] != g) continue;
            QString champ = o.colonne >= 0 ? extrait_barre(table.cellule(o.colonne, r), o.champ) : QString();
            if (o.precision) {
                const qsizetype virgule = champ.indexOf(QLatin1Char(','));
                if (virgule >= 0) champ[virgule] = QLatin1Char('.');
                double x = 0;
                // A text that is no number leaves a blank instead of vanishing, so the later
                // values of the group keep their lines.
                champ = nombre_extrait(champ, x, false) ? reel_en_chaine(x, o.chiffres, o.decimales)
                                                        : QStringLiteral(" ");
            }
            colonne << champ;
        }
        // The number and the legend are not values. With nb = 10 and 4 values, the padding below
        // adds 7 empty entries, which makes 2 + 4 + 7 = 13 lines, the same nb + 3 for every group.
        const qsizetype valeurs = colonne.size() - 2;
        plus_long = std::max(plus_long, valeurs);
        // Every group column as long as the table, so that the lines line up.
        for (qsizetype i = valeurs; i <= nb; ++i)
            colonne << QString();
        // The first group opens the lines; each next one follows a blank and a TAB.
        for (qsizetype i = 0; i < colonne.size(); ++i) {
            if (premier)
                e.brut << colonne[i];
            else if (i < e.brut.size())
                e.brut[i] += QStringLiteral(" \t") + colonne[i];
            else
                e.brut << QStringLiteral(" \t") + colonne[i];
        }
        premier = false;
    }
    // The final file ends with the longest group's last value: number, legend
    // and values, then only the lines that still hold something.
    for (qsizetype i = 0; i < e.brut.size(); ++i)
        if (i < plus_long + 2 || !supprimer_blancs(e.brut[i]).isEmpty()) e.final << e.brut[i];
    // What the values are, above the groups.
    if (!e.brut.isEmpty() && !o.intitule.isEmpty()) {
        // Added after the shortening, whose count of plus_long + 2 lines starts at the group
        // numbers; a title put in earlier would shift it by one.
        e.brut.prepend(o.intitule);
        e.final.prepend(o.intitule);
    }
    return e;
}

QString intitule_extrait(const QString& entete, int champ, bool ion)
{
    // The fields of an ion cell, in the order the chemistry run writes them.
    static const char16_t* const unites_ion[] = {u"mg/L", u"meq/L", u"coef d'activité", u"activité mmol/L",
                                                 u"FC"};
    QString unite;
    // Must come before the general ion case, which would give field 2 the unit meq/L.
    if (ion && champ == 2 && trim_gauche_droite(entete) == QLatin1String("SiO2"))
        unite = QStringLiteral("mmol/L"); // silica carries no charge
    else if (ion && champ >= 1 && champ <= 5)
        unite = QString::fromUtf16(unites_ion[champ - 1]);
    else if (!ion && champ == 1 && trim_gauche_droite(entete) == QLatin1String("TDS"))
        unite = QStringLiteral("mg/L");
    else if (champ > 1)
        unite = QString::number(champ) + QStringLiteral("ème valeur");
    const QString e = trim_gauche_droite(entete);
    // "Ca" with field 2 of an ion gives "Ca [meq/L]"; the first field of an ordinary column has no
    // unit and leaves the bare header.
    return unite.isEmpty() ? e : e + QStringLiteral(" [") + unite + QLatin1Char(']');
}

QString texte_extrait(const QStringList& lignes)
{
    QString t;
    for (const QString& l : lignes) {
        t += l;
        // Each line is ended, the last one too; an empty list gives an empty text.
        t += QStringLiteral("\r\n");
    }
    return t;
}

QString enlever_espaces(QStringView s)
{
    QString r;
    r.reserve(s.size());
    for (QChar c : s)
        if (c != QLatin1Char(' ')) r += c;
    return r;
}
