/*
 * Fills a grid with the correlation coefficients between the table's columns from TDS to the last
 * one, then masks, marks, exports and colours that grid. entetes_stat must run first: it sizes the
 * grid and stores in EtatStat the ion positions that calcul_stat and the colouring read.
 * calcul_stat loads the retained rows into a CorrelationStat and asks it for one pair of columns
 * at a time. On the diagonal of the ion block it gets means instead of coefficients, and the
 * cation and anion means left in EtatStat on the way become the divisors of the percentages after
 * them. The export works from the grid's texts alone, where row 1 also carries the export marks.
 */
#include "render/stat_calcul.h"

#include "core/colonnes.h"
#include "core/langue.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"
#include "platform/separateur.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString nom_anions = QStringLiteral("Anions[meq]");

// Exact comparison, first match, -1 when there is none. Searching column 0 is enough, since
// entetes_stat writes the same headers along both edges.
int position_entete(const Grille& matrice, const QString& nom)
{
    for (int r = 1; r < matrice.RowCount(); ++r)
        if (matrice.Cells(0, r) == nom) return r;
    return -1;
}

// Both ends are included. A bound of -1, a header not found, makes the range empty; without that
// test a missing first column would stretch it back to the start.
bool dans(int k, int debut, int fin)
{
    return debut >= 0 && fin >= 0 && k >= debut && k <= fin;
}

// A missing column reads as empty cells: without a "Stat" column no row is chosen, and without a
// "Groupe" column a chosen group keeps no row.
QString texte_cellule(const Grille& g, int col, int row)
{
    return col >= 0 ? trim_gauche_droite(g.cellule(col, row)) : QString();
}

} // namespace

QString marque_export_stat()
{
    return QStringLiteral("  x");
}

bool est_marque_export(QStringView texte)
{
    return trim_gauche_droite(texte) == QLatin1String("x");
}

void entetes_stat(const Grille& table, Grille& matrice, EtatStat& etat)
{
    const int tds = table.colonneEntete(u"TDS");
    // Counts TDS itself. With TDS in column 10 of 30, n is 20 and position k = 1 stands for table
    // column 10. Without TDS the grid shrinks to its corner and the positions below are all -1.
    const int n = tds < 0 ? 0 : table.ColCount() - tds;
    {
        Grille::Lot lot(matrice);
        matrice.setColCount(n + 1);
        matrice.setRowCount(n + 1);
        matrice.setFixedCols(1);
        matrice.setFixedRows(1);
        for (int k = 1; k <= n; ++k) {
            const QString entete = table.Cells(tds - 1 + k, 0);
            matrice.setCells(k, 0, entete);
            matrice.setCells(0, k, entete);
        }
        matrice.setColWidths(0, 50);
    }
    // These are used as range bounds (Ca to K, HCO3 to Br, the cation sum to Br), so the colours
    // and percentages rely on the table keeping its columns in that order.
    etat.k_ca = position_entete(matrice, QStringLiteral("Ca"));
    etat.k_k = position_entete(matrice, QStringLiteral("K"));
    etat.k_h3o = position_entete(matrice, QStringLiteral("H3O+"));
    etat.k_hco3 = position_entete(matrice, QStringLiteral("HCO3"));
    etat.k_br = position_entete(matrice, QStringLiteral("Br"));
    etat.k_cations = position_entete(matrice, QStringLiteral("Cations[meq]"));
    // No |r| exceeds 1, so any useful minimum lies under 2 and the next calcul_stat computes the
    // matrix instead of only masking it.
    etat.seuil = 2;
}

// Reads the number a cell starts with, false when there is none; callers then put in their own
// substitute. "12 mg" gives 12, and "<0,05" gives 0.05: a value below a limit counts as the limit.
bool valeur_stat(QStringView cellule, double& v)
{
    // The leading number only: cells may carry further '|' fields or a unit.
    const QChar sep = separateur_decimal();
    qsizetype a = 0, b = cellule.size();
    while (a < b && cellule[a].isSpace())
        ++a;
    if (a < b && cellule[a] == QLatin1Char('<')) ++a;
    QString prefixe;
    bool separateur_vu = false;
    for (qsizetype i = a; i < b; ++i) {
        QChar c = cellule[i];
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            // Point and comma both become the current separator, and a second one ends the number:
            // "1.234,5" reads as 1.234.
            if (separateur_vu) break;
            separateur_vu = true;
            c = sep;
        } else if (!c.isDigit() && c != QLatin1Char('+') && c != QLatin1Char('-') && c != QLatin1Char('e') &&
                   c != QLatin1Char('E'))
            break;
        // isDigit also accepts digits of other scripts; they end the number here.
        if (c.unicode() > 127 && c != sep) break;
        prefixe += c;
    }
    // A prefix that does not convert (a range such as 1-2) is no value either.
    bool chiffre = false;
    for (QChar c : prefixe)
        chiffre = chiffre || c.isDigit();
    // The digit test turns away prefixes made only of signs or an exponent letter. Testing for a
    // finite value leaves NaN free to mean "missing" in CorrelationStat.
    return chiffre && str_en_reel_strict(prefixe, v) && std::isfinite(v);
}

CorrelationStat::CorrelationStat(const Grille& table, const OptionsStat& options) : r2_(options.r_carre)
{
    const int tds = table.colonneEntete(u"TDS");
    const int balance = table.colonneEntete(u"Balance");
    const int groupe = table.colonneEntete(u"Groupe");
    const int stat = table.colonneEntete(u"Stat");
    // The same count and offset as in entetes_stat, so that index k names the same column in the
    // grid and here.
    const int n = tds < 0 ? 0 : table.ColCount() - tds;
    const double bmax = options.balance_maxi;
    const QString groupe_choisi = trim_gauche_droite(options.groupe);

    std::vector<int> lignes;
    for (int r = 1; r < table.RowCount(); ++r) {
        if (texte_cellule(table, stat, r).isEmpty()) continue;
        // m_ counts the rows marked in "Stat" before the balance and group filters, retenues_
        // those left after them.
        ++m_;
        // A balance that is not a number passes, as an empty one does.
        double b = 0;
        if (balance >= 0 && !valeur_stat(table.cellule(balance, r), b)) b = 0;
        // The sign does not matter: with a limit of 5, a balance of -7 is left out like one of 7.
        if (std::abs(b) > bmax) continue;
        if (!groupe_choisi.isEmpty() && texte_cellule(table, groupe, r) != groupe_choisi) continue;
        lignes.push_back(r);
    }
    retenues_ = static_cast<int>(lignes.size());

    // A missing value keeps its place as NaN, so all columns have one entry per retained row and
    // the same index means the same analysis in each.
    const double manquant = std::numeric_limits<double>::quiet_NaN();
    colonnes_.assign(static_cast<size_t>(n), {});
    for (int k = 1; k <= n; ++k) {
        const int col = tds - 1 + k;
        entetes_ << trim_gauche_droite(table.cellule(col, 0));
        std::vector<double>& valeurs = colonnes_[static_cast<size_t>(k - 1)];
        valeurs.reserve(lignes.size());
        for (int r : lignes) {
            double v = 0;
            valeurs.push_back(valeur_stat(table.cellule(col, r), v) ? v : manquant);
        }
    }
}

// Positions count from 1; one out of range gives an undefined result. Although const, it writes
// into etat: the diagonal calls for the cation and anion sums store their means there.
CoefStat CorrelationStat::coef_correlation(int i, int j, EtatStat& etat) const
{
    CoefStat res;
    if (i < 1 || j < 1 || i > N() || j > N()) return res;
    const std::vector<double>& xs = colonnes_[static_cast<size_t>(i - 1)];
    const std::vector<double>& ys = colonnes_[static_cast<size_t>(j - 1)];
    double sx = 0, sy = 0;
    // Only rows with a value in both columns count, so n and the means differ from pair to pair:
    // with x = 1, 2, none, 4 and y = 2, 4, 5, none, two rows remain.
    for (size_t r = 0; r < xs.size(); ++r)
        if (!std::isnan(xs[r]) && !std::isnan(ys[r])) {
            ++res.n;
            sx += xs[r];
            sy += ys[r];
        }
    const double mx = res.n > 0 ? sx / res.n : 0;
    const double my = res.n > 0 ? sy / res.n : 0;

    if (i == j && dans(i, etat.k_cations, etat.k_br)) {
        // The ion block's diagonal carries the mean composition.
        double moyenne = mx;
        const QString& nom = entetes_[i - 1];
        if (i == etat.k_cations)
            etat.moyenne_cations = mx;
        else if (nom == nom_anions)
            etat.moyenne_anions = mx;
        else if (const int rang = rang_ion(nom); rang > 0) {
            const fiche_ion& ion = constantes().table_ions[static_cast<size_t>(rang)];
            // A neutral species stays in mmol/L, as valeur_meq does.
            const double masse_par_charge =
                ion.charge != 0 ? ion.masse_molaire / std::abs(ion.charge) : ion.masse_molaire;
            moyenne = masse_par_charge != 0 ? mx / masse_par_charge : 0;
        }
        res.valeur = moyenne;
        // A mean needs one value only, where a coefficient needs two.
        res.defini = res.n > 0;
        return res;
    }

    // Centred sums: the one-pass form loses every digit on large, nearly
    // constant values and can leave |r| above 1.
    double sxy = 0, sxx = 0, syy = 0;
    for (size_t r = 0; r < xs.size(); ++r)
        if (!std::isnan(xs[r]) && !std::isnan(ys[r])) {
            const double dx = xs[r] - mx, dy = ys[r] - my;
            sxy += dx * dy;
            sxx += dx * dx;
            syy += dy * dy;
        }
    // A column constant up to rounding has no correlation: 0, not noise.
    const auto constante = [n = res.n](double s, double moyenne) {
        // The variance is compared with the squared mean, so the test does not depend on the unit:
        // a spread under about 1e-10 of the mean counts as constant.
        return s / n <= 1e-20 * moyenne * moyenne || s <= 0;
    };
    // The count is tested first, which keeps constante from dividing by zero.
    if (res.n < 2 || constante(sxx, mx) || constante(syy, my)) return res;
    // For x = 1, 2, 3 and y = 2, 4, 6 the sums are 4, 2 and 8, and 4 / sqrt(16) = 1. The clamp
    // removes a rounding excess beyond 1.
    const double r = std::clamp(sxy / std::sqrt(sxx * syy), -1.0, 1.0);
    // Squaring drops the sign, and the minimum is then compared with r²: a limit of 0.5 hides any
    // |r| under about 0.71.
    res.valeur = r2_ ? r * r : r;
    res.defini = true;
    return res;
}

ResumeStat calcul_stat(const Grille& table, int nb_analyses, Grille& matrice, const OptionsStat& options,
                       EtatStat& etat, const std::function<void()>& repeindre)
{
    ResumeStat resume;
    etat.moyenne_cations = etat.moyenne_anions = 0;
    const double cmin = options.coef_minimum;
    const int n = matrice.ColCount() - 1;
    const bool triangle = options.matrice_triangulaire;
    // i is the column and j the row, with j >= i in the loops, so a triangular matrix fills the
    // part below the diagonal; otherwise the mirror cell gets the same text.
    const auto ecrire = [&](int i, int j, const QString& texte) {
        matrice.setCells(i, j, texte);
        if (!triangle) matrice.setCells(j, i, texte);
    };

    // Masking overwrites the coefficient, so this branch can hide more cells but never bring one
    // back. It returns with no row counts and no pair counts in resume.
    if (cmin >= etat.seuil) {
        // Only the filter: the coefficients already shown are masked.
        Grille::Lot lot(matrice);
        for (int i = 1; i <= n; ++i)
            for (int j = i; j < matrice.RowCount(); ++j) {
                const QString t = matrice.Cells(i, j);
                if (est_nombre(t) && std::abs(str_en_reel(t)) < cmin) ecrire(i, j, QStringLiteral("_"));
            }
        resume.calcule = true;
        return resume;
    }

    const CorrelationStat donnees(table, options);
    resume.m = donnees.m();
    resume.n = donnees.retenues();
    // Only a table without any marked row stops here. When the filters leave none of the marked
    // rows, the computation goes on and every coefficient is undefined.
    if (donnees.m() == 0) {
        efface_grille_stat(matrice);
        resume.texte_analyses = ww(2001);
        invite().afficher(ww(2001));
        return resume;
    }

    QElapsedTimer horloge;
    horloge.start();
    // With a zero mean the sign stands alone instead of a division by zero; an ion at 2 meq/L
    // against a sum of 8 gives 25 %.
    const auto pourcentage = [](double valeur, double moyenne) {
        return moyenne == 0 ? QStringLiteral("%")
                            : reel_en_chaine(100 * valeur / moyenne, 3, 1) + QLatin1Char('%');
    };
    // The grid and the table may differ in size if the table changed after the headers were
    // written; only the common part is computed.
    const int nn = std::min(n, donnees.N());
    resume.dimension = nn + 1;
    // A flat square indexed i * dimension + j and filled on both sides of the diagonal; row and
    // column 0, the headers, stay at -1.
    resume.paires.assign(static_cast<size_t>(resume.dimension) * resume.dimension, -1);
    const auto noter = [&](int i, int j, int paires) {
        resume.paires[static_cast<size_t>(i) * resume.dimension + j] = paires;
        resume.paires[static_cast<size_t>(j) * resume.dimension + i] = paires;
    };
    // The ascending order matters: the diagonal cells of the cation and anion sums have to be
    // computed before those of their ions, or the percentages find a mean of zero.
    for (int i = 1; i <= nn; ++i) {
        for (int j = i; j <= nn; ++j) {
            if (j == i) {
                if (dans(i, etat.k_cations, etat.k_br)) {
                    const CoefStat c = donnees.coef_correlation(i, i, etat);
                    QString texte;
                    // Tested before the cation range, which includes its end HCO3: in the other
                    // order HCO3 would be given as a share of the cations.
                    if (dans(i, etat.k_hco3, etat.k_br))
                        texte = pourcentage(c.valeur, etat.moyenne_anions);
                    else if (dans(i, etat.k_ca, etat.k_hco3))
                        texte = pourcentage(c.valeur, etat.moyenne_cations);
                    else
                        texte = reel_en_chaine(c.valeur, 4, 2);
                    // No value in the column: no mean either.
                    if (!c.defini) texte.clear();
                    noter(i, i, c.n);
                    matrice.setCells(i, i, texte);
                } else {
                    // A column without variation correlates with nothing, not even itself.
                    const CoefStat c = donnees.coef_correlation(i, i, etat);
                    noter(i, i, c.n);
                    matrice.setCells(i, i, c.defini ? QStringLiteral("   1") : QString());
                }
            } else {
                const CoefStat c = donnees.coef_correlation(i, j, etat);
                noter(i, j, c.n);
                const double r = c.valeur;
                QString texte;
                if (!c.defini)
                    texte.clear(); // r undefined: no number at all, not a zero
                else if (std::abs(r) < cmin)
                    texte = QStringLiteral("_");
                else if (r == 0)
                    texte = QStringLiteral("  0");
                else
                    texte = reel_en_chaine(r, 4, 2);
                ecrire(i, j, texte);
            }
            // A progress mark one column ahead; when grid and table agree in size, the next pass
            // over i replaces it with the result.
            if (i + 1 <= n && j + 1 <= n) matrice.setCells(i + 1, j + 1, QStringLiteral("<="));
            // Repaints about once a second at most, and not at all when the caller gives no
            // function.
            if (repeindre && horloge.elapsed() > 1000) {
                repeindre();
                horloge.restart();
            }
        }
    }
    resume.calcule = true;
    resume.texte_analyses = QString::number(resume.n) + ww(846) + QLatin1Char(' ') +
                            QString::number(resume.m) + QStringLiteral(" (") + QString::number(nb_analyses) +
                            QLatin1Char(' ') + ww(647) + QLatin1Char(')');
    return resume;
}

// Replaces the means and percentages on the diagonal with the 1 of a plain correlation matrix.
void diagonale_a_un(Grille& matrice)
{
    Grille::Lot lot(matrice);
    for (int k = 1; k < std::min(matrice.ColCount(), matrice.RowCount()); ++k)
        matrice.setCells(k, k, QStringLiteral("1"));
}

void basculer_marque_export(Grille& matrice, int col)
{
    if (col < 1 || col >= matrice.ColCount() || matrice.RowCount() < 2) return;
    // The mark takes the place of what row 1 held in that column; taking it away leaves the cell
    // empty, the earlier coefficient does not come back.
    matrice.setCells(col, 1, est_marque_export(matrice.cellule(col, 1)) ? QString() : marque_export_stat());
}

// With no mark the whole matrix is exported; otherwise the marked columns and the rows of the same
// numbers, so the result stays square.
QString texte_export_stat(const Grille& matrice)
{
    const int n = std::min(matrice.ColCount(), matrice.RowCount()) - 1;
    std::vector<char> marque(static_cast<size_t>(n + 1), 0);
    bool tout = true;
    for (int c = 1; c <= n; ++c) {
        marque[static_cast<size_t>(c)] = est_marque_export(matrice.cellule(c, 1));
        tout = tout && !marque[static_cast<size_t>(c)];
    }
    const QChar tab = QLatin1Char('\t');
    // A header may hold TABs of its own ("Ryznar\tR-tendance..."): one field
    // per column, or every later header would name the wrong column.
    const auto entete = [](QString t) {
        for (QChar& c : t)
            if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                c = QLatin1Char(' ');
        return t;
    };
    QString texte;
    for (int r = 0; r <= n; ++r) {
        if (r > 0 && !tout && !marque[static_cast<size_t>(r)]) continue;
        QString ligne;
        if (r == 0) {
            // An empty corner field, so that the column headers stand over their values and not
            // over the row names. Without marks the loop starts at column 0 and exports the corner
            // cell itself.
            if (!tout) ligne += tab;
            for (int c = tout ? 0 : 1; c <= n; ++c)
                if (tout || marque[static_cast<size_t>(c)]) ligne += entete(matrice.Cells(c, 0)) + tab;
        } else {
            ligne += entete(matrice.Cells(0, r)) + tab;
            for (int c = 1; c <= n; ++c) {
                if (!tout && !(marque[static_cast<size_t>(c)] && marque[static_cast<size_t>(r)])) continue;
                QString champ = matrice.Cells(c, r);
                // Row 1 holds the marks: they are not values. A coefficient
                // it still holds (nothing marked) is exported as it stands.
                if (r == 1)
                    champ = c == 1 ? QStringLiteral("1") : est_marque_export(champ) ? QString() : champ;
                // Every field ends with a TAB, the last one too.
                ligne += champ + tab;
            }
        }
        texte += ligne + QStringLiteral("\r\n");
    }
    return texte;
}

ResultatExportStat exporter_stat(const Grille& matrice, const QString& dossier)
{
    ResultatExportStat res;
    // The name is appended as it is, so dossier has to end with its separator.
    res.chemin = dossier + QStringLiteral("presse_papier.txt");
    // On a refusal, as on a failed write, the result carries the path, but fait and the clipboard
    // text are not set.
    if (!invite().confirmer(ww(655) + QStringLiteral("\n\r") + ww(656) + QStringLiteral("\r\r") + res.chemin))
        return res;
    const QString texte = texte_export_stat(matrice);
    const QString erreur = ecrire_fichier_texte(res.chemin, texte);
    if (!erreur.isEmpty()) {
        invite().afficher(QStringLiteral("Le fichier ") + res.chemin +
                          QStringLiteral(" n'a pas été enregistré :\n") + erreur);
        return res;
    }
    res.fait = true;
    res.presse_papier = texte;
    return res;
}

CouleursStat couleurs_cellule_stat(int col, int row, int Col, int Row, const EtatStat& etat)
{
    CouleursStat c;
    const auto style = [&c](Couleur fond, Couleur texte) {
        c.defaut = false;
        c.fond = fond;
        c.texte = texte;
    };
    constexpr Couleur clSilver = 0xC0C0C0;
    // The row and column of (Col, Row) win over the ion colours, headers included.
    if (col == Col || row == Row)
        style(clLime, clBlack);
    else if (row == 0 || col == 0) {
        // A header's index along its own edge. The corner gives 0, which lies in no range since
        // positions start at 1.
        const int k = row == 0 ? col : row;
        if (dans(k, etat.k_ca, etat.k_k))
            style(clSilver, clRed);
        else if (dans(k, etat.k_hco3, etat.k_br))
            style(clWhite, clNavy);
    } else if (dans(col, etat.k_ca, etat.k_br) && dans(row, etat.k_ca, etat.k_br))
        style(clWhite, clBlack);
    return c;
}

int taille_cellule_stat(int taille, int pas, int limite)
{
    const int t = taille + pas;
    // The limit holds only when growing: 18 + 4 with a limit of 20 gives 20, while 30 - 4 gives
    // 26. Shrinking stops at 1.
    if (pas > 0) return std::min(limite, t);
    return std::max(1, t);
}
