/*
 * Classifies samples by ascending hierarchical clustering. A matrix of N samples by P parameters
 * comes from the analysis table or from random numbers, is optionally standardised, and is merged
 * pair by pair into a tree; cutting that tree at a percentage of its last merge distance gives the
 * groups. Clusters share one numbering throughout: 0 to N-1 are the samples, and the k-th merge,
 * counted from 0, creates cluster N+k. The run builds its state aside and hands it over only when
 * complete. Writing groups back to the table is a separate, later step that relies on the rows and
 * fingerprints kept in that state.
 */
#include "render/chd_calcul.h"
#include "core/projet.h"

#include "core/colonnes.h"
#include "core/langue.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"
#include "platform/invite.h"
#include "platform/separateur.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <unordered_map>

// Red, blue, green, purple, olive, teal, fuchsia, navy, maroon, aqua.
const std::array<Couleur, 10> palette_chd = {clRed,    0xFF0000, 0x008000, 0x800080, 0x008080,
                                             0x808000, 0xFF00FF, clNavy,   clMaroon, 0xFFFF00};

namespace {

// A random set this large would take the machine's memory rather than teach anything.
constexpr int N_max_aleatoire = 20000;
// At both limits the values alone take 20000 x 1000 x 8 bytes, or 160 MB, and the centres held by
// agglomerer_CHD take about 320 MB more.
constexpr int P_max_aleatoire = 1000;
// The main legend has this many groups.
constexpr int nb_groupes_legende = 30;

// QString::number writes a point whatever the locale, so the configured separator is substituted
// afterwards.
QString fixe(double x, int decimales)
{
    QString s = QString::number(x, 'f', decimales);
    s.replace(QLatin1Char('.'), separateur_decimal());
    return s;
}

// An integer edit: anything but a whole number reads as 0.
int entier_chd(const QString& texte)
{
    const QString t = texte.trimmed();
    if (t.isEmpty() || !est_nombre(t)) return 0;
    bool ok = false;
    // Digits beyond the range of int fail here and also read as 0, which the callers then raise to
    // their own minimum.
    const int v = t.toInt(&ok);
    return ok ? v : 0;
}

// A real number typed with "." or ","; empty gives 0 and `vide`.
bool reel_chd(QStringView texte, double& v, bool& vide)
{
    QString t = texte.trimmed().toString();
    vide = t.isEmpty();
    v = 0;
    // An empty text counts as success, so a caller for which empty and 0 differ must test `vide`.
    if (vide) return true;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    v = t.toDouble(&ok);
    return ok && std::isfinite(v);
}

// The n-th "|" field of a cell (runs of "|" count as one), empty when absent.
QStringView champ_barre(QStringView cellule, int n)
{
    // For "12|0.6", field 2 is "0.6"; for "||5", field 1 is "5". The result is a view into the
    // cell's text and is valid only as long as that text.
    int k = 0;
    qsizetype debut = 0;
    while (debut <= cellule.size()) {
        while (debut < cellule.size() && cellule[debut] == QLatin1Char('|'))
            ++debut;
        qsizetype fin = cellule.indexOf(QLatin1Char('|'), debut);
        if (fin < 0) fin = cellule.size();
        if (++k == n) return cellule.sliced(debut, fin - debut);
        if (fin >= cellule.size()) break;
        debut = fin + 1;
    }
    return {};
}

// mg/L to meq/L through the ion table (mmol/L for a neutral species, unchanged
// for a species the table lacks), as valeur_meq reads a cell.
double en_meq(const QString& nom, double v)
{
    // With a molar mass of 40 and a charge of 2, 80 mg/L gives 80 / 40 x 2 = 4 meq/L. The absolute
    // charge keeps anions positive, and the test for a zero mass comes first because the mass is a
    // divisor.
    const fiche_ion& f = constantes().table_ions[static_cast<size_t>(rang_ion(nom))];
    if (f.masse_molaire == 0) return v;
    return f.charge == 0 ? v / f.masse_molaire : v / f.masse_molaire * std::abs(f.charge);
}

// The two failures have different reach: `vide` leaves one analysis out, while `invalide` abandons
// the whole classification.
enum class Lecture { valeur, vide, invalide };

// One parameter of one analysis. Ions: the meq/L value the chemistry run wrote
// as second field, else the first field converted (a row typed since the run).
Lecture lire_parametre(QStringView cellule, const QString& nom, bool ion, double& v, QString& texte)
{
    // A leading "<" (detection limit) is dropped, as everywhere else in the table.
    const auto sans_limite = [](QStringView t) {
        // Trimming comes first, or a leading space would hide the "<". The caller's `texte` keeps
        // the sign, so an error message quotes the cell as typed.
        t = t.trimmed();
        return t.startsWith(QLatin1Char('<')) ? t.sliced(1) : t;
    };
    bool vide = false;
    if (ion) {
        // A second field that is present decides alone: if it cannot be read the result is
        // `invalide`, with no return to the first field.
        const QStringView deuxieme = champ_barre(cellule, 2);
        if (!deuxieme.trimmed().isEmpty()) {
            texte = deuxieme.trimmed().toString();
            return reel_chd(sans_limite(deuxieme), v, vide) ? Lecture::valeur : Lecture::invalide;
        }
    }
    const QStringView premier = champ_barre(cellule, 1);
    texte = premier.trimmed().toString();
    // Emptiness is tested after the parse and before the conversion, so a blank ion cell is
    // reported as missing and not as 0 meq/L.
    if (!reel_chd(sans_limite(premier), v, vide)) return Lecture::invalide;
    if (vide) return Lecture::vide;
    if (ion) v = en_meq(nom, v);
    return Lecture::valeur;
}

// Joins the name and the chosen cells of a row so that affecter_groupes_CHD can later tell whether
// the row changed. The U+001F separator keeps cells apart: "1" then "23" does not match "12" then
// "3".
QString empreinte_ligne(const Grille& g, int ligne, const std::vector<int>& colonnes, int colonne_nom)
{
    QString s;
    if (colonne_nom >= 0) s = g.Cells(colonne_nom, ligne);
    for (int c : colonnes) {
        s += QChar(0x1F);
        s += g.cellule(c, ligne);
    }
    return s;
}

QString nom_analyse(const Grille& g, int ligne, int colonne_nom)
{
    const QString nom = colonne_nom >= 0 ? trim_gauche_droite(g.cellule(colonne_nom, ligne)) : QString();
    return nom.isEmpty() ? ww(1396).arg(ligne) : ww(1397).arg(nom, QString::number(ligne));
}

QString message_peu_de_parametres(int P)
{
    return QStringLiteral(" P = %1\n\n  ").arg(P) + ww(1398) + QStringLiteral("   \n");
}

QString message_peu_d_echantillons(int N)
{
    return ww(1399).arg(N);
}

// Chooses the columns, then reads the rows, stopping with `erreur` set when fewer than two
// parameters or two complete analyses remain. Excluded analyses go to `exclues`, which is no
// failure in itself.
bool remplir_depuis_tableau(const Projet& p, EtatCHD& e, const OptionsCHD& o, QStringList& exclues,
                            QString& erreur)
{
    const Grille& g = p.tableau.analyses;
    e.colonnes_chd.clear();
    e.entetes_chd.clear();
    e.colonnes_ignorees_chd.clear();
    if (o.colonnes_marquees && o.colonnes_marquees->RowCount() > 1) {
        // The two grids correspond by column position, so the scan ends at the narrower one; a
        // non-empty cell in row 1 of the marks selects the column.
        const int fin = std::min(g.ColCount(), o.colonnes_marquees->ColCount());
        // The descriptive columns (names, dates, group numbers, diagram marks)
        // are not measurements: a list saved for the R export may hold them.
        static const QStringList descriptives = {
            QStringLiteral("n"),         QStringLiteral("Nom"),    QStringLiteral("Libellé"),
            QStringLiteral("Date"),      QStringLiteral("Groupe"), QStringLiteral("Piper"),
            QStringLiteral("Schoeller"), QStringLiteral("Stiff"),  QStringLiteral("XY"),
            QStringLiteral("Korjinski"), QStringLiteral("Phreeq"), QStringLiteral("Stat")};
        for (int c = 0; c < fin; ++c)
            if (!vue_trim(o.colonnes_marquees->cellule(c, 1)).isEmpty()) {
                const QString entete = trim_gauche_droite(g.cellule(c, 0));
                if (descriptives.contains(entete)) {
                    e.colonnes_ignorees_chd.append(entete);
                    continue;
                }
                e.colonnes_chd.push_back(c);
                e.entetes_chd.append(trim_gauche_droite(g.cellule(c, 0)));
            }
    }
    e.P = static_cast<int>(e.colonnes_chd.size());
    if (e.P < 2) {
        erreur = message_peu_de_parametres(e.P);
        if (!e.colonnes_ignorees_chd.isEmpty())
            erreur += ww(1965).arg(e.colonnes_ignorees_chd.join(QStringLiteral(", "))) + QLatin1Char('\n');
        return false;
    }
    // The ion columns, by position in the table.
    const int col_Ca = g.colonneEntete(u"Ca"), col_SiO2 = g.colonneEntete(u"SiO2");
    std::vector<char> ion(static_cast<size_t>(e.P));
    for (int j = 0; j < e.P; ++j) {
        const int c = e.colonnes_chd[static_cast<size_t>(j)];
        // Every selected column from Ca to SiO2 inclusive is read as an ion. If either header is
        // absent, no column is, and all values are taken from the first field unconverted.
        ion[static_cast<size_t>(j)] = col_Ca >= 0 && col_SiO2 >= 0 && c >= col_Ca && c <= col_SiO2;
    }
    const int colonne_nom = g.colonneEntete(u"Nom");
    // Row 0 holds the headers, so a grid of 11 rows offers at most 10 analyses.
    const int nb_lignes = std::min(p.nb_analyse, g.RowCount() - 1);
    e.donnees_chd.clear();
    e.donnees_chd.reserve(static_cast<size_t>(std::max(nb_lignes, 0)) * e.P);
    e.lignes_chd.clear();
    e.noms_echantillons_chd.clear();
    e.empreintes_chd.clear();
    std::vector<double> ligne_valeurs(static_cast<size_t>(e.P));
    QString texte;
    for (int r = 1; r <= nb_lignes; ++r) {
        bool complete = true;
        for (int j = 0; j < e.P; ++j) {
            const int c = e.colonnes_chd[static_cast<size_t>(j)];
            double v = 0;
            const Lecture l =
                lire_parametre(g.cellule(c, r), e.entetes_chd[j], ion[static_cast<size_t>(j)], v, texte);
            // The row is read to its end even after an empty cell, so an unreadable value is
            // reported in an analysis that would have been left out anyway.
            if (l == Lecture::invalide) {
                erreur =
                    QStringLiteral("La valeur « %1 » de la colonne <%2>, analyse %3, n'est pas un nombre : "
                                   "classification abandonnée.")
                        .arg(texte, e.entetes_chd[j], nom_analyse(g, r, colonne_nom));
                return false;
            }
            if (l == Lecture::vide) complete = false;
            ligne_valeurs[static_cast<size_t>(j)] = v;
        }
        // A missing measurement is not a zero: the analysis stays out.
        if (!complete) {
            exclues.append(nom_analyse(g, r, colonne_nom));
            continue;
        }
        // The buffer is appended only for a complete row, so the matrix holds exactly P values per
        // kept sample, row after row.
        e.donnees_chd.insert(e.donnees_chd.end(), ligne_valeurs.begin(), ligne_valeurs.end());
        // Row numbers, names and fingerprints grow together and share the sample's index. If row 2
        // is excluded, samples 0 and 1 are rows 1 and 3, named e1 and e3.
        e.lignes_chd.push_back(r);
        e.noms_echantillons_chd.append(QStringLiteral("e%1").arg(r));
        e.empreintes_chd.append(empreinte_ligne(g, r, e.colonnes_chd, colonne_nom));
    }
    e.N = static_cast<int>(e.lignes_chd.size());
    if (e.N < 2) {
        erreur = message_peu_d_echantillons(e.N);
        if (!exclues.isEmpty()) erreur += QLatin1Char('\n') + ww(1400).arg(exclues.size());
        return false;
    }
    return true;
}

bool remplir_aleatoire(EtatCHD& e, const OptionsCHD& o, QString& erreur)
{
    // A typed count of 0 or 1 sample is refused just below, whereas P is silently raised to 2. The
    // upper limits are checked before the matrix is allocated.
    e.N = std::max(1, entier_chd(o.n_aleatoire));
    e.P = std::max(2, entier_chd(o.p_aleatoire));
    if (e.N < 2) {
        erreur = message_peu_d_echantillons(e.N);
        return false;
    }
    if (e.N > N_max_aleatoire || e.P > P_max_aleatoire) {
        erreur = ww(1401).arg(e.N).arg(e.P).arg(N_max_aleatoire).arg(P_max_aleatoire);
        return false;
    }
    // A given seed reproduces the same set, provided the values continue to be drawn row by row in
    // the same order.
    QRandomGenerator hasard = o.graine ? QRandomGenerator(*o.graine) : QRandomGenerator::securelySeeded();
    // Columns 0, 3, 6 and so on range from 0 to 9.9 and the others from 0 to 99.9, so without
    // standardisation the wider columns dominate the distances.
    e.donnees_chd.assign(static_cast<size_t>(e.N) * e.P, 0.0);
    for (int i = 0; i < e.N; ++i)
        for (int j = 0; j < e.P; ++j)
            e.valeur(i, j) = j % 3 == 0 ? hasard.bounded(100) / 10.0 : hasard.bounded(1000) / 10.0;
    e.noms_echantillons_chd.clear();
    for (int i = 1; i <= e.N; ++i)
        e.noms_echantillons_chd.append(QStringLiteral("e%1").arg(i));
    e.lignes_chd.clear();
    e.colonnes_chd.clear();
    e.entetes_chd.clear();
    e.empreintes_chd.clear();
    return true;
}

} // namespace

bool remplir_donnees_CHD(const Projet& p, EtatCHD& e, const OptionsCHD& o, QStringList& exclues,
                         QString& erreur)
{
    // The source is recorded in the state because affecter_groupes_CHD accepts only groups
    // computed from the table.
    e.donnees_tableau_chd = o.donnees_tableau_chd;
    return o.donnees_tableau_chd ? remplir_depuis_tableau(p, e, o, exclues, erreur)
                                 : remplir_aleatoire(e, o, erreur);
}

// Gives each column a mean of 0 and a standard deviation of 1, so that parameters weigh equally
// whatever their units, then finds the largest value of the matrix.
void CenterReduceColumns(EtatCHD& e, bool normaliser)
{
    if (normaliser && e.N > 0) {
        for (int j = 0; j < e.P; ++j) {
            double somme = 0, mini = e.valeur(0, j), maxi = mini;
            for (int x = 0; x < e.N; ++x) {
                const double v = e.valeur(x, j);
                somme += v;
                mini = std::min(mini, v);
                maxi = std::max(maxi, v);
            }
            // A column that does not spread is all zeros once centred; its
            // rounded mean must not leave crumbs that a tiny deviation would
            // blow up to whole units.
            if (mini == maxi) {
                for (int x = 0; x < e.N; ++x)
                    e.valeur(x, j) = 0;
                continue;
            }
            const double moyenne = somme / e.N;
            double carres = 0;
            for (int x = 0; x < e.N; ++x)
                carres += (e.valeur(x, j) - moyenne) * (e.valeur(x, j) - moyenne);
            // The variance divides by N, not N - 1: a column holding 1 and 3 has mean 2 and
            // deviation 1, and becomes -1 and 1.
            double ecart = std::sqrt(carres / e.N);
            // Values that differ by very little can have squares that underflow to 0; dividing by
            // 1 then avoids infinities.
            if (ecart == 0) ecart = 1;
            for (int x = 0; x < e.N; ++x)
                e.valeur(x, j) = (e.valeur(x, j) - moyenne) / ecart;
        }
    }
    // This runs with or without standardisation, and after it, so the maximum describes the values
    // actually clustered.
    e.maxi_data = -std::numeric_limits<double>::infinity();
    for (double v : e.donnees_chd)
        if (v >= e.maxi_data) e.maxi_data = v;
}

// Lists the samples under a cluster with an explicit stack, so a long chain of merges cannot
// exhaust the call stack.
QList<int> elements_cluster(const EtatCHD& e, int c)
{
    QList<int> elements;
    std::vector<int> pile{c};
    while (!pile.empty()) {
        const int n = pile.back();
        pile.pop_back();
        if (n < e.N) {
            elements.append(n);
            continue;
        }
        // Relies on merge k having created cluster N + k: with 4 samples, cluster 5 is described
        // by Fusions[1].
        const FusionCHD& f = e.Fusions[static_cast<size_t>(n - e.N)];
        pile.push_back(f.j); // the second part comes out after the first
        pile.push_back(f.i);
    }
    return elements;
}

// Root of the summed squared distances over every pair of samples, one from each cluster. It is a
// sum, not a mean, so it grows with cluster size: between {0} and {3, 5} it is the root of 9 + 25,
// about 5.83. agglomerer_CHD gets the same quantity, up to rounding, without visiting the pairs.
double distance_clusters(const EtatCHD& e, int a, int b)
{
    double somme = 0;
    const QList<int> ea = elements_cluster(e, a), eb = elements_cluster(e, b);
    for (int x : ea)
        for (int y : eb)
            for (int j = 0; j < e.P; ++j) {
                const double d = e.valeur(x, j) - e.valeur(y, j);
                somme += d * d;
            }
    return std::sqrt(somme);
}

// Merges the two closest clusters N - 1 times. A refusal from `continuer` returns an empty list,
// never a partial tree, so the caller can recognise a stop by the number of merges. `donnees` must
// hold at least N x P values, row by row.
std::vector<FusionCHD> agglomerer_CHD(const std::vector<double>& donnees, int N, int P,
                                      const std::function<bool(int, int)>& continuer)
{
    // The sum over every pair of elements of two clusters A and B is
    //   nA nB |mA - mB|^2 + nB WA + nA WB
    // (m the centre, W the sum of squared deviations from it): each distance
    // costs P operations whatever the sizes, and two identical samples stay at
    // exactly 0. Each cluster keeps its closest later cluster, so a step only
    // looks again at the rows that pointed to the pair just merged.
    std::vector<FusionCHD> fusions;
    if (N < 2 || P < 1) return fusions;
    // There is room for the N samples and the N - 1 clusters to come. The arrays are indexed by
    // cluster number and never resized, so the pointers taken in `distance` stay valid.
    const int total = 2 * N - 1;
    const size_t p = static_cast<size_t>(P);
    std::vector<double> centre(static_cast<size_t>(total) * p);
    std::copy(donnees.begin(), donnees.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(N) * p),
              centre.begin());
    std::vector<double> dispersion(static_cast<size_t>(total), 0.0);
    std::vector<double> taille(static_cast<size_t>(total), 1.0);
    // -1 means that no active cluster comes later in the list, which is the case of the last one.
    std::vector<int> voisin(static_cast<size_t>(total), -1);
    std::vector<double> distance_voisin(static_cast<size_t>(total), 0.0);
    std::vector<int> actifs(static_cast<size_t>(N));
    std::iota(actifs.begin(), actifs.end(), 0);
    actifs.reserve(static_cast<size_t>(N) + 1);

    auto distance = [&](int a, int b) {
        const double* ca = &centre[static_cast<size_t>(a) * p];
        const double* cb = &centre[static_cast<size_t>(b) * p];
        double s = 0;
        for (size_t j = 0; j < p; ++j) {
            const double d = ca[j] - cb[j];
            s += d * d;
        }
        const double na = taille[static_cast<size_t>(a)], nb = taille[static_cast<size_t>(b)];
        if (na == 1 && nb == 1) return std::sqrt(s);
        // For {0} and {3, 5}, the centres are 0 and 4 and the second dispersion is 2: 1 x 2 x 16 +
        // 2 x 0 + 1 x 2 = 34, the same as 9 + 25 over the pairs.
        return std::sqrt(na * nb * s + nb * dispersion[static_cast<size_t>(a)] +
                         na * dispersion[static_cast<size_t>(b)]);
    };
    // Closest active cluster after the one at place k of the list; the first
    // such among equals.
    auto chercher = [&](size_t k) {
        const int c = actifs[k];
        int meilleur = -1;
        double d_meilleur = 0;
        for (size_t m = k + 1; m < actifs.size(); ++m) {
            const double d = distance(c, actifs[m]);
            if (meilleur < 0 || d < d_meilleur) {
                meilleur = actifs[m];
                d_meilleur = d;
            }
        }
        voisin[static_cast<size_t>(c)] = meilleur;
        distance_voisin[static_cast<size_t>(c)] = d_meilleur;
    };

    // Progress counts N neighbour searches and then N - 1 merges, so 5 samples make 9 steps.
    const int etapes = 2 * N - 1;
    for (size_t k = 0; k < actifs.size(); ++k) {
        chercher(k);
        if (continuer && !continuer(static_cast<int>(k) + 1, etapes)) return {};
    }
    fusions.reserve(static_cast<size_t>(N) - 1);
    for (int s = 1; s < N; ++s) {
        // The closest pair overall is the smallest of the remembered distances; among equals, the
        // earliest in the list wins. One is always found, because at least two clusters are active
        // here and all but the last have a neighbour.
        int a = -1;
        for (int c : actifs)
            if (voisin[static_cast<size_t>(c)] >= 0 &&
                (a < 0 || distance_voisin[static_cast<size_t>(c)] < distance_voisin[static_cast<size_t>(a)]))
                a = c;
        const int b = voisin[static_cast<size_t>(a)];
        const int n = N + s - 1;
        fusions.push_back({a, b, distance_voisin[static_cast<size_t>(a)], n});

        const double na = taille[static_cast<size_t>(a)], nb = taille[static_cast<size_t>(b)];
        double ecart = 0;
        // The old centres are still intact, since the merged one is written to its own place. Both
        // the gap between them and the weighted mean are taken in this single pass.
        for (size_t j = 0; j < p; ++j) {
            const double ma = centre[static_cast<size_t>(a) * p + j],
                         mb = centre[static_cast<size_t>(b) * p + j];
            ecart += (ma - mb) * (ma - mb);
            // Equal centres stay equal to the last bit.
            centre[static_cast<size_t>(n) * p + j] = ma + (mb - ma) * (nb / (na + nb));
        }
        taille[static_cast<size_t>(n)] = na + nb;
        // Merging {0} with {3, 5}: 0 + 2 + (1 x 2 / 3) x 16 = 12.67, the sum of squared deviations
        // of 0, 3 and 5 from their mean 2.67.
        dispersion[static_cast<size_t>(n)] = dispersion[static_cast<size_t>(a)] +
                                             dispersion[static_cast<size_t>(b)] + na * nb / (na + nb) * ecart;

        // Erasing keeps the order of the survivors, and the new cluster goes last. It is therefore
        // later than all the others and needs no neighbour of its own.
        std::erase_if(actifs, [&](int c) { return c == a || c == b; });
        actifs.push_back(n);
        voisin[static_cast<size_t>(n)] = -1;
        for (size_t k = 0; k + 1 < actifs.size(); ++k) {
            const size_t c = static_cast<size_t>(actifs[k]);
            // A row whose neighbour has just vanished must be searched again in full; that search
            // already includes the new cluster.
            if (voisin[c] == a || voisin[c] == b) {
                chercher(k);
            } else {
                const double d = distance(actifs[k], n);
                // Other rows keep a valid neighbour and need only be compared with the new
                // cluster. A negative neighbour belongs to the cluster that was last until now. On
                // a tie the older neighbour stays.
                if (voisin[c] < 0 || d < distance_voisin[c]) {
                    voisin[c] = n;
                    distance_voisin[c] = d;
                }
            }
        }
        if (continuer && !continuer(N + s, etapes)) return {};
    }
    return fusions;
}

// Applies only the merges below the threshold and gives each sample the number of the topmost
// cluster it then belongs to. With 4 samples merged as 0+1 into 4, 2+3 into 5 and 4+5 into 6,
// refusing the last merge gives 4, 4, 5, 5.
void couper_arbre(const std::vector<FusionCHD>& Fusions, int N, double seuil, std::vector<int>& GroupMap,
                  const std::function<void(const QString&)>& journal)
{
    const int nb_noeuds = std::max(2 * N - 1, N);
    std::vector<int> parent(static_cast<size_t>(nb_noeuds));
    std::iota(parent.begin(), parent.end(), 0);
    for (size_t i = 0; i < Fusions.size(); ++i) {
        const FusionCHD& f = Fusions[i];
        if (journal)
            journal(QStringLiteral("      i = %1 :  Fusions[i].Dist [%2] < seuil [%3] ")
                        .arg(i)
                        .arg(fixe(f.Dist, 3), fixe(seuil, 3)));
        // The comparison is strict: a merge exactly at the threshold is not applied, and a
        // threshold of 0 leaves even identical samples apart.
        if (f.Dist < seuil) {
            if (journal) journal(QStringLiteral("        <!"));
            parent[static_cast<size_t>(f.nouveau)] = f.nouveau;
            parent[static_cast<size_t>(f.i)] = f.nouveau;
            parent[static_cast<size_t>(f.j)] = f.nouveau;
        }
    }
    // A parent always comes after its parts: roots are settled from the top down.
    std::vector<int> racine(parent.size());
    for (int c = nb_noeuds - 1; c >= 0; --c) {
        const int pc = parent[static_cast<size_t>(c)];
        racine[static_cast<size_t>(c)] = pc == c ? c : racine[static_cast<size_t>(pc)];
    }
    GroupMap.assign(racine.begin(), racine.begin() + N);
}

// Replaces the root numbers in GroupMap by consecutive group numbers from 0, fills the group sizes
// and returns the number of groups.
int numeroter_groupes(std::vector<int>& GroupMap, std::vector<int>& effectifs)
{
    std::vector<int> racines(GroupMap);
    // Sorting is needed before `unique`, which removes only adjacent duplicates.
    std::sort(racines.begin(), racines.end());
    racines.erase(std::unique(racines.begin(), racines.end()), racines.end());
    // Groups are numbered in the text order of their roots, not the numeric one: of roots 4 and
    // 12, "12" comes first and becomes group 0. Changing this order would change the group numbers
    // written to the table.
    std::sort(racines.begin(), racines.end(),
              [](int a, int b) { return QString::number(a) < QString::number(b); });
    std::unordered_map<int, int> groupe;
    for (size_t g = 0; g < racines.size(); ++g)
        groupe[racines[g]] = static_cast<int>(g);
    // There is one place per sample, the largest possible number of groups; places beyond the last
    // group stay 0, and the log uses that to find the end.
    effectifs.assign(std::max(GroupMap.size(), size_t(1)), 0);
    for (int& g : GroupMap) {
        g = groupe[g];
        ++effectifs[static_cast<size_t>(g)];
    }
    return static_cast<int>(racines.size());
}

// Gives the samples from left to right so that the members of each cluster are neighbours, which
// keeps the branches of the tree from crossing.
std::vector<int> ordre_feuilles_chd(const EtatCHD& e)
{
    std::vector<int> ordre;
    const size_t n_noeuds = static_cast<size_t>(std::max(2 * e.N - 1, 0));
    if (e.N <= 0) return ordre;
    // The parts of every fusion node; a cluster no fusion made is a leaf.
    std::vector<std::pair<int, int>> parties(n_noeuds, {-1, -1});
    std::vector<bool> fils(n_noeuds, false);
    for (const FusionCHD& f : e.Fusions) {
        const auto valide = [&](int c) { return c >= 0 && static_cast<size_t>(c) < n_noeuds; };
        // A merge that names a cluster outside the numbering is skipped, so it cannot index past
        // the arrays; its samples are still placed at the end.
        if (!valide(f.nouveau) || !valide(f.i) || !valide(f.j)) continue;
        parties[static_cast<size_t>(f.nouveau)] = {f.i, f.j};
        fils[static_cast<size_t>(f.i)] = fils[static_cast<size_t>(f.j)] = true;
    }
    std::vector<bool> vu(static_cast<size_t>(e.N), false);
    // Each tree of the forest from its root, first part before second, without recursion.
    const auto parcourir = [&](int racine) {
        // The second part is pushed first because the stack returns the latest entry; the first
        // part is thus laid out to the left.
        std::vector<int> pile{racine};
        while (!pile.empty()) {
            const int c = pile.back();
            pile.pop_back();
            if (c < e.N) {
                if (!vu[static_cast<size_t>(c)]) ordre.push_back(c);
                vu[static_cast<size_t>(c)] = true;
                continue;
            }
            const auto [i, j] = parties[static_cast<size_t>(c)];
            if (j >= 0) pile.push_back(j);
            if (i >= 0) pile.push_back(i);
        }
    };
    // A root has parts and is no part of another cluster. The loop goes down from the highest
    // number, and its decrement inside the test lets the unsigned index stop after 0.
    for (size_t c = n_noeuds; c-- > 0;)
        if (!fils[c] && parties[c].first >= 0) parcourir(static_cast<int>(c));
    // Samples no fusion holds close the row, in sample order.
    for (int x = 0; x < e.N; ++x)
        if (!vu[static_cast<size_t>(x)]) ordre.push_back(x);
    return ordre;
}

// Returns the horizontal position of every cluster, indexed by cluster number, for a drawing of
// the given width.
std::vector<int> positions_noeuds_chd(const EtatCHD& e, int largeur)
{
    std::vector<int> pos(static_cast<size_t>(std::max(2 * e.N - 1, 0)), 0);
    const std::vector<int> ordre = ordre_feuilles_chd(e);
    const int utile = largeur - marge_echelle_chd;
    // N samples leave N + 1 equal gaps: with 3 samples and 400 usable pixels they stand 100, 200
    // and 300 beyond the scale margin.
    for (size_t rang = 0; rang < ordre.size(); ++rang)
        pos[static_cast<size_t>(ordre[rang])] =
            marge_echelle_chd + static_cast<int>(std::nearbyint((rang + 1.0) * utile / (e.N + 1)));
    // A merged cluster stands midway between its parts. The merges must be taken in order of
    // creation, so that both parts already have their positions.
    for (const FusionCHD& f : e.Fusions)
        if (f.nouveau >= 0 && static_cast<size_t>(f.nouveau) < pos.size())
            pos[static_cast<size_t>(f.nouveau)] =
                (pos[static_cast<size_t>(f.i)] + pos[static_cast<size_t>(f.j)]) / 2;
    return pos;
}

namespace {

// Writes the matrix as tab-separated lines. Samples are labelled by index from 0 here, which
// differs from the e1, e3 names built from table rows.
void journal_matrice(const EtatCHD& e, const std::function<void(const QString&)>& journal)
{
    QString ligne = QStringLiteral("nom");
    for (int j = 0; j < e.P; ++j)
        ligne += QStringLiteral("\tp%1").arg(j);
    journal(ligne);
    for (int x = 0; x < e.N; ++x) {
        ligne = QStringLiteral("e%1").arg(x);
        for (int j = 0; j < e.P; ++j) {
            ligne += QLatin1Char('\t');
            ligne += fixe(e.valeur(x, j), 3);
        }
        journal(ligne);
    }
}

QString message_exclues(const QStringList& exclues)
{
    constexpr int montrees = 10;
    // The heading gives the full count even though only the first ten names are listed.
    QString m = ww(1403).arg(exclues.size());
    for (qsizetype i = 0; i < std::min<qsizetype>(exclues.size(), montrees); ++i)
        m += QStringLiteral("\n  ") + exclues[i];
    if (exclues.size() > montrees) m += QStringLiteral("\n  ...");
    return m;
}

} // namespace

// Runs the whole classification in order: threshold, data, standardisation, merging, cutting,
// numbering and positions. `execute` is set only at the very end, and `arrete` marks a run that
// was stopped, as opposed to refused input.
SortiesCHD traiter_CHD(const Projet& p, const OptionsCHD& o, EtatCHD& etat, const RappelsCHD& r)
{
    SortiesCHD s;
    const bool avec_journal = static_cast<bool>(r.journal) || static_cast<bool>(r.journal_direct);
    // The two log callbacks stand in for each other: when only one is provided it receives all the
    // lines, in the order they are produced.
    const std::function<void(const QString&)> journal = [&](const QString& l) {
        if (r.journal)
            r.journal(l);
        else if (r.journal_direct)
            r.journal_direct(l);
    };
    const auto journal_direct = [&](const QString& l) {
        if (r.journal_direct)
            r.journal_direct(l);
        else if (r.journal)
            r.journal(l);
    };

    // The threshold is checked before any data is read. An empty one passes as 0, which applies no
    // merge and leaves each sample in its own group.
    double seuil_pourcent = 0;
    bool seuil_vide = false;
    if (!reel_chd(o.seuil_pourcent, seuil_pourcent, seuil_vide)) {
        invite().afficher(ww(1402).arg(o.seuil_pourcent.trimmed()));
        return s;
    }

    // Work goes into a local state, so an error or a stop leaves the caller's previous
    // classification as it was.
    EtatCHD e;
    QStringList exclues;
    QString erreur;
    if (!remplir_donnees_CHD(p, e, o, exclues, erreur)) {
        invite().afficher(erreur);
        return s;
    }
    if (!exclues.isEmpty()) invite().afficher(message_exclues(exclues));
    if (avec_journal) journal(QStringLiteral("--initialisation Data N =%1").arg(e.N));
    // The random set says what it drew too: P is at least 2 whatever was typed.
    s.texte_donnees = e.donnees_tableau_chd
                          ? ww(1404).arg(QString::number(e.P), e.entetes_chd.join(QStringLiteral(" , ")))
                          : ww(1501).arg(e.P);
    if (!e.colonnes_ignorees_chd.isEmpty())
        s.texte_donnees += QStringLiteral("   (") +
                           ww(1965).arg(e.colonnes_ignorees_chd.join(QStringLiteral(", "))) +
                           QLatin1Char(')');
    s.texte_donnees_graphe = s.texte_donnees;
    s.lignes_journal.append(s.texte_donnees);
    s.texte_echantillons = ww(1405).arg(e.N) + QStringLiteral("  ");
    if (avec_journal) journal_matrice(e, journal);
    s.texte_n = QString::number(e.N);
    s.texte_p = QString::number(e.P);
    e.seuil_pourcent_chd = seuil_pourcent;

    if (avec_journal) journal(QStringLiteral("--CenterReduceColumns"));
    CenterReduceColumns(e, o.normaliser);
    if (avec_journal) {
        journal_matrice(e, journal);
        journal(QStringLiteral("maxi_data = %1").arg(fixe(e.maxi_data, 3)));
        journal(QStringLiteral("--Initialisation des clusters"));
        journal(
            QStringLiteral("  SetLength(Clusters, 2 * N - 1);   n=%1  :Elements: array of Integer;Active: "
                           "Boolean; ")
                .arg(2 * e.N - 1));
    }

    // The callback is asked after each neighbour search and each merge, and the program-wide stop
    // request takes precedence over the progress callback.
    e.Fusions = agglomerer_CHD(e.donnees_chd, e.N, e.P, [&](int fait, int total) {
        if (etat_programme().arret_demande) return false;
        return !r.progres || r.progres(fait, total);
    });
    // A complete tree has exactly N - 1 merges; anything else means the run was interrupted.
    if (e.Fusions.size() != static_cast<size_t>(e.N - 1)) {
        s.arrete = true;
        if (avec_journal) journal(QStringLiteral("-- arrêt demandé : classification interrompue"));
        return s;
    }
    e.Clusters.assign(static_cast<size_t>(2 * e.N - 1), ClusterCHD{});
    for (int x = 0; x < e.N; ++x)
        e.Clusters[static_cast<size_t>(x)].premier = x;
    for (size_t k = 0; k < e.Fusions.size(); ++k) {
        const FusionCHD& f = e.Fusions[k];
        ClusterCHD& a = e.Clusters[static_cast<size_t>(f.i)];
        ClusterCHD& b = e.Clusters[static_cast<size_t>(f.j)];
        // The new cluster takes the first sample of its first part and the sizes of both. Its
        // parts become inactive, so only the last cluster is still active after the loop.
        e.Clusters[static_cast<size_t>(f.nouveau)] = {a.premier, a.taille + b.taille, true};
        a.Active = false;
        b.Active = false;
        if (avec_journal)
            journal_direct(QStringLiteral("    Étape %1 : fusion [%2] et [%3] à distance %4")
                               .arg(k + 1)
                               .arg(f.i)
                               .arg(f.j)
                               .arg(fixe(f.Dist, 3)));
    }

    e.maxDist = 0;
    e.minDist = 1e10;
    for (const FusionCHD& f : e.Fusions) {
        if (f.Dist > e.maxDist) e.maxDist = f.Dist;
        if (f.Dist < e.minDist) e.minDist = f.Dist;
    }
    // Only the reported maximum is raised to 1 when all samples coincide; `derniere` keeps the
    // true 0, and the threshold stays 0 with it.
    if (e.maxDist == 0) e.maxDist = 1.0;
    // Reading the last merge is valid because the data step refuses fewer than two samples.
    const double derniere = e.Fusions.back().Dist;
    if (avec_journal) {
        journal(QStringLiteral("  maxDist = %1  BestDist = %2").arg(fixe(e.maxDist, 3), fixe(derniere, 3)));
        journal(QString());
    }
    s.texte_distance_min = QStringLiteral("  minDist = %1 ").arg(fixe(e.minDist, 3));
    s.texte_distance_max = QStringLiteral("  maxDist = %1 ").arg(fixe(e.maxDist, 3));

    // The percentage applies to the distance of the last merge: 40 % of 12.5 cuts the tree at 5.
    e.seuil_reel_chd = e.seuil_pourcent_chd * derniere / 100;
    s.texte_seuil = fixe(e.seuil_reel_chd, 3);
    if (avec_journal)
        journal(QStringLiteral("--Couper l'arbre à un seuil en pourcent %1 de %2 = [%3]")
                    .arg(fixe(e.seuil_pourcent_chd, 2), fixe(derniere, 3), fixe(e.seuil_reel_chd, 3)));
    // Without a log an empty function is passed, which spares couper_arbre from formatting a line
    // per merge.
    couper_arbre(e.Fusions, e.N, e.seuil_reel_chd, e.GroupMap,
                 avec_journal ? journal : std::function<void(const QString&)>());

    // Each sample's root, then its group: logged from 1, listed from 0.
    const auto lister = [&](const QString& titre, QStringList& liste) {
        if (avec_journal) journal(titre);
        for (int x = 0; x < e.N; ++x) {
            const int v = e.GroupMap[static_cast<size_t>(x)];
            if (avec_journal) journal(QStringLiteral("    %1-  %2").arg(x + 1).arg(v));
            liste.append(QStringLiteral("%1-  %2").arg(x).arg(v));
        }
    };
    if (avec_journal) journal(QStringLiteral("--Normalisation des ID de groupe pour indexer les couleurs"));
    // This listing must come before the numbering, which overwrites the roots in GroupMap; the
    // second listing shows the result.
    lister(QStringLiteral("  liste initiale"), s.racines);
    e.nb_groupes_chd = numeroter_groupes(e.GroupMap, e.effectifs_groupes_chd);
    lister(QStringLiteral("  liste unifiée"), s.racines_unifiees);
    for (int g : e.GroupMap)
        s.groupes.append(QString::number(g));
    const int k = e.nb_groupes_chd;
    s.texte_nb_groupes = QStringLiteral("%1 groupe%2").arg(k).arg(k > 1 ? QStringLiteral("s") : QString());
    for (int g = 0; g < k; ++g)
        s.effectifs.append(
            QStringLiteral("%1    %2").arg(g).arg(e.effectifs_groupes_chd[static_cast<size_t>(g)]));

    if (avec_journal) {
        journal(QStringLiteral("--appartenance des échantillons aux groupes"));
        for (int x = 0; x < e.N; ++x)
            journal_direct(QStringLiteral("%1 appartient au groupe %2")
                               .arg(e.noms_echantillons_chd[x])
                               .arg(e.GroupMap[static_cast<size_t>(x)]));
        journal(QStringLiteral("--nombres d'échantillons par groupe"));
        int g = 0;
        while (g < e.N && e.effectifs_groupes_chd[static_cast<size_t>(g)] > 0) {
            journal(QStringLiteral("  groupe %1 %2 éch.")
                        .arg(g)
                        .arg(e.effectifs_groupes_chd[static_cast<size_t>(g)]));
            ++g;
        }
        journal(QStringLiteral("->%1  groupes").arg(g < e.N ? g : -1));
    }

    e.ClusterPos = positions_noeuds_chd(e, o.largeur_dendrogramme);
    if (avec_journal) {
        journal(QStringLiteral("  ClusterPos[i] en x"));
        for (int x = 0; x < e.N; ++x)
            journal(QStringLiteral("    %1-  %2").arg(x + 1).arg(e.ClusterPos[static_cast<size_t>(x)]));
        journal(QStringLiteral("  échelle verticale"));
    }
    // Groups are counted from 1 here, as in the table's Groupe column, whereas the `effectifs`
    // list above counts them from 0.
    for (int g = 0; g < k; ++g)
        s.lignes_journal.append(
            QStringLiteral("Groupe %1  %2").arg(g + 1).arg(e.effectifs_groupes_chd[static_cast<size_t>(g)]));

    // The caller's state is replaced in one move, once nothing more can fail or be stopped.
    etat = std::move(e);
    s.execute = true;
    return s;
}

// Writes the group numbers into the table and renames the legend entries. All checks and the
// confirmation come before the first change, so a refusal leaves the project untouched.
bool affecter_groupes_CHD(Projet& p, const EtatCHD& e, const std::function<void()>& sauver_groupes)
{
    if (!e.donnees_tableau_chd || e.GroupMap.empty() || e.lignes_chd.size() != static_cast<size_t>(e.N)) {
        invite().afficher(ww(1406));
        return false;
    }
    const int k = e.nb_groupes_chd;
    if (k > nb_groupes_legende) {
        invite().afficher(ww(1407).arg(k).arg(nb_groupes_legende));
        return false;
    }
    Grille& g = p.tableau.analyses;
    const int colonne_groupe = g.colonneEntete(u"Groupe");
    const int colonne_nom = g.colonneEntete(u"Nom");
    // Groups are written by remembered row number, so rows sorted, deleted or edited since the run
    // would receive another sample's group. Headers and row fingerprints must therefore match
    // exactly. The Groupe column is not part of the fingerprint, so the same result can be
    // assigned again.
    bool inchange = colonne_groupe >= 0;
    for (size_t j = 0; inchange && j < e.colonnes_chd.size(); ++j) {
        const int c = e.colonnes_chd[j];
        // The column count is tested first so that the header is never read outside the grid; the
        // row test below follows the same order.
        inchange = c < g.ColCount() &&
                   trim_gauche_droite(g.cellule(c, 0)) == e.entetes_chd[static_cast<qsizetype>(j)];
    }
    for (int x = 0; inchange && x < e.N; ++x) {
        const int r = e.lignes_chd[static_cast<size_t>(x)];
        inchange = r <= p.nb_analyse && r < g.RowCount() &&
                   empreinte_ligne(g, r, e.colonnes_chd, colonne_nom) == e.empreintes_chd[x];
    }
    if (!inchange) {
        invite().afficher(ww(1408));
        return false;
    }
    // The legends of groups 1..k become "gr1".."grk"; the user is told which
    // ones are lost, and the others stay.
    Grille& legende = p.tableau.legende;
    const int fin = std::min(nb_groupes_legende, legende.RowCount() - 1);
    QStringList remplacees;
    for (int r = 1; r <= std::min(k, fin); ++r) {
        const QString l = trim_gauche_droite(legende.cellule(1, r));
        // Blank entries and those already reading "gr" with their own number lose nothing, so they
        // are not listed.
        if (!l.isEmpty() && l != QStringLiteral("gr%1").arg(r))
            remplacees << QStringLiteral("   %1  %2  ->  gr%1").arg(r).arg(l);
    }
    QString question = QLatin1Char(' ') + ww(1409).arg(k).arg(e.N);
    if (!remplacees.isEmpty())
        question +=
            QStringLiteral("\n\n") + ww(1961) + QLatin1Char('\n') + remplacees.join(QLatin1Char('\n'));
    if (!invite().confirmer(question)) return false;
    // Undone as the other bulk assignments are.
    if (sauver_groupes) sauver_groupes();
    {
        Grille::Lot lot(g);
        // Group 0 is written as 1, which matches the legend row that is then named "gr1".
        for (int x = 0; x < e.N; ++x)
            g.setCells(colonne_groupe, e.lignes_chd[static_cast<size_t>(x)],
                       QString::number(e.GroupMap[static_cast<size_t>(x)] + 1));
    }
    for (int r = 1; r <= std::min(k, fin); ++r)
        legende.setCells(1, r, QStringLiteral("gr%1").arg(r));
    p.donnees_modifiees = true;
    return true;
}
