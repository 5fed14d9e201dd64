/*
 * Turns a chromatography report into rows held apart from the project, then replaces the analysis
 * table with them. lire_prn drives it: it reads the text, builds a grid holding just the headers
 * of a new table, and lets LecteurPrn choose a layout from the first line and fill a LecturePrn.
 * Cells are keyed there by column number in that header grid, and installer writes them to the
 * same numbers in the real table. A refusal comes before the project is touched. preparer_xy_prn
 * is a separate step for after a read, as it relies on the new rows and headers.
 */
#include "io/prn.h"
#include "core/projet.h"

#include "core/colonnes.h"
#include "core/langue.h"
#include "core/limites_lecture.h"
#include "core/reglages_fenetres.h"
#include "core/tableau.h"
#include "core/texte_virgules.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"
#include "io/entetes.h"
#include "io/legende_lue.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"
#include "platform/separateur.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <cmath>
#include <map>
#include <vector>

namespace {

// Matching against these symbols is exact, case included.
const QStringList& analytes_prn()
{
    static const QStringList l{QStringLiteral("Na"), QStringLiteral("K"),  QStringLiteral("Mg"),
                               QStringLiteral("Ca"), QStringLiteral("Fe"), QStringLiteral("Mn"),
                               QStringLiteral("Sr")};
    return l;
}

// The analyte a block line opens, empty for another line. The comma layout's
// K line has a blank before K.
QString analyte_de_ligne(const QString& ligne_nette, bool tabulations)
{
    // The whole line must be the symbol: "Na" followed by a TAB opens the Na block, "Na 1" does
    // not.
    if (tabulations) return analytes_prn().contains(ligne_nette) ? ligne_nette : QString();
    for (const QString& a : analytes_prn()) {
        // The comparison covers the full line, quotes included, so a data line with further fields
        // cannot be taken for a block line.
        const QString bloc =
            QStringLiteral("\"\",\"\",\"%1%2\"").arg(a == u"K" ? QStringLiteral(" ") : QString(), a);
        if (ligne_nette == bloc) return a;
    }
    return {};
}

// TABs as blanks, trimmed: how block lines and the "dilutions" line are recognised.
QString ligne_nette(QStringView ligne)
{
    QString s = ligne.toString();
    s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return trim_gauche_droite(s);
}

bool convertir_nombre(QStringView s, double& x)
{
    // Both marks become the one separateur_decimal() gives, so "2.5" and "2,5" reach the
    // conversion as the same text.
    QString t = s.toString();
    for (QChar& c : t)
        if (c == u'.' || c == u',') c = separateur_decimal();
    return str_en_reel_strict(t, x);
}

// A whole text as a number above 0 ("10", "2.5", "1,5"): "10 bis" is no factor.
bool facteur_valide(const QString& texte, double& f)
{
    const QStringView t = vue_trim(texte);
    double x = 0;
    // The number must span the whole trimmed text: in "10 bis" it is 2 characters long out of 6,
    // hence refused. f is written on success alone, so a caller's default survives a refusal.
    if (t.isEmpty() || longueur_nombre_en_tete(t) != t.size() || !convertir_nombre(t, x)) return false;
    // Written as !(x > 0) so that a NaN is refused along with zero and negatives.
    if (!(x > 0) || !std::isfinite(x)) return false;
    f = x;
    return true;
}

// The headers of a new analysis table, without building it.
void modele_nouveau_tableau(const Tableau& t, Grille& m)
{
    // The order of these blocks fixes the column numbers stored in LignePrn::cellules. It must
    // stay that of the table installer() sets up, or values land under the wrong headers.
    QStringList h = colonnes_fixes();
    const QStringList& supplementaires = t.liste_colonnes_supplementaires;
    for (const QStringList* bloc :
         {&colonnes_bilan(), &colonnes_ions(), &colonnes_divers(), &colonnes_calculees(), &supplementaires})
        h += *bloc;
    m.setColCount(static_cast<int>(h.size()));
    m.setRowCount(1);
    for (int c = 0; c < h.size(); ++c)
        m.setCells(c, 0, h[c]);
}

QString texte_facteur(double f)
{
    // A whole factor is shown without decimals (10.0 gives "10"), while 2.5 goes to
    // format_general. The 1e15 bound keeps the cast within the range of long long.
    if (f == std::floor(f) && std::abs(f) < 1e15) return QString::number(static_cast<long long>(f));
    return format_general(f);
}

// A standard of the comma layout: ET, DIST..., ÉTALON... (any first letter), RESLOP..., CAL ZERO, STANDARD...
bool est_etalon(const QString& brut)
{
    // The first tests work on the upper-case copy and so ignore case; the last three look at brut
    // as it stands. mid(1, 5) skips the first letter, whatever form its accent took. "ET" must be
    // the whole name: "ETANG" stays a sample, since its letters after the first are "TANG".
    const QString n = brut.trimmed().toUpper();
    return n == u"ET" || n.startsWith(u"DIST") || n.mid(1, 5) == u"TALON" || n.startsWith(u"RESLOP") ||
           brut == u"CAL ZERO" || brut.startsWith(u"STANDARD") || brut.startsWith(u"RESLOP");
}

// One future row of the table. Columns absent from cellules are not written by installer().
struct LignePrn {
    QString nom;
    QString groupe;
    std::map<int, QString> cellules; // table column -> text
};

// What a read gathers before anything is applied; after a refusal it may be half filled and is
// dropped.
struct LecturePrn {
    std::vector<LignePrn> lignes;
    // The last block met, since each block line overwrites it.
    QString analyte;
    QStringList colonnes;
    QStringList hors_blocs;
    QStringList hors_gamme; // "sample : column" of each value over range, left empty
};

// Made for one read: dilutions_ is appended to and never cleared, so a second lire() would add to
// the first one's factors. It keeps references to the options and the header grid, which must
// outlive it.
class LecteurPrn {
public:
    LecteurPrn(const OptionsPrn& o, const Grille& modele) : o_(o), modele_(modele) {}

    // The refusal came from a value of the file, not from the options.
    bool refus_du_fichier() const { return dans_le_fichier_; }

    // False with erreur when a factor or the multiplier is no number above 0;
    // a factor of the file is named by its line and field.
    bool lire(const QStringList& lignes, LecturePrn& l, QString& erreur)
    {
        // Checked first, even for the modes that apply no factor and for an empty file. The flag
        // of ici() stays down here, so lire_prn does not blame the file for a bad option.
        if (!facteur_valide(o_.multiplicateur, m_)) {
            erreur = ww(1800).arg(valeur_citee(o_.multiplicateur));
            return false;
        }
        // The factors stand after the rows they belong to, so they are collected in a pass of
        // their own before a row needs one.
        if (o_.dilutions_en_fin && !lire_dilutions(lignes, erreur)) return false;
        if (lignes.isEmpty()) return true;
        if (lignes.first().contains(QLatin1Char('\t'))) {
            invite().afficher(QStringLiteral("le séparateur est tabulation et non #9"));
            lire_tabulations(lignes, l);
            return true;
        }
        return lire_virgules(lignes, l, erreur);
    }

private:
    bool lire_dilutions(const QStringList& lignes, QString& erreur)
    {
        // Index of the line after the marker; as soon as it is set the loop condition ends the
        // search.
        qsizetype debut = -1;
        for (qsizetype i = 0; i < lignes.size() && debut < 0; ++i)
            if (ligne_nette(lignes[i]) == u"dilutions") debut = i + 1;
        // A missing marker is no refusal: the list stays empty and facteur() then gives each
        // analysis 1 times the multiplier.
        if (debut < 0) {
            invite().afficher(QStringLiteral(
                "pas trouvé la ligne intitulée \"dilutions\" \nsuivi des facteurs de dilution"));
            return true;
        }
        for (qsizetype i = debut; i < lignes.size(); ++i) {
            const QString t = ligne_nette(lignes[i]);
            // Blank lines take no rank: the third non-blank line is the factor of analysis 3.
            if (t.isEmpty()) continue;
            double f = 0;
            if (!facteur_valide(t, f)) {
                erreur = ici(i, 1, ww(1802).arg(QString::number(dilutions_.size() + 1), valeur_citee(t)));
                return false;
            }
            dilutions_.push_back(f);
        }
        invite().afficher(QString::number(dilutions_.size()) + QStringLiteral(" dilutions de récupérées "));
        return true;
    }

    // Where a refused value stands: line i (from 0) and field (from 1) of the file.
    QString ici(qsizetype i, int champ, const QString& raison) const
    {
        // Tells lire_prn, through refus_du_fichier(), to put the file's name in front of the
        // message.
        dans_le_fichier_ = true;
        return ww(1930).arg(QString::number(i + 1), QString::number(champ), raison);
    }

    // Factor of analysis `ligne` (from 1) whose raw name is brut, times the
    // multiplier; brut is field 3 of line i of the file.
    bool facteur(const QString& brut, int ligne, qsizetype i, double& f, QString& erreur) const
    {
        // Example with separator " x" and multiplier 2: "Puits x10" leaves "10", so f is 10, then
        // 20; "Puits" and "Puits x" keep 1 and end at 2; "Puits x10 bis" is refused.
        f = 1;
        if (o_.dilutions_en_fin) {
            // An analysis past the end of the list keeps the factor 1. In this mode a suffix in
            // the name is not read as a factor.
            if (ligne >= 1 && ligne <= static_cast<int>(dilutions_.size()))
                f = dilutions_[static_cast<size_t>(ligne - 1)];
        } else if (!o_.separateur.isEmpty()) {
            const qsizetype p = brut.indexOf(o_.separateur);
            if (p >= 0) {
                const QString reste = trim_gauche_droite(brut.mid(p + o_.separateur.size()));
                if (!reste.isEmpty() && !facteur_valide(reste, f)) {
                    erreur = ici(i, 3, ww(1801).arg(valeur_citee(reste), valeur_citee(brut)));
                    return false;
                }
            }
        }
        f *= m_;
        return true;
    }

    // A value over the range of the instrument is left empty, and said.
    static void hors_gamme(LecturePrn& l, const QString& nom, const QString& analyte)
    {
        l.hors_gamme.append(valeur_citee(nom) + QStringLiteral(" : ") + colonne_analyte_prn(analyte));
    }

    // A negative result stands for a column the table lacks; the callers then drop the value but
    // keep the row.
    int colonne(const QString& analyte) const { return modele_.colonneEntete(colonne_analyte_prn(analyte)); }

    void marquer(LecturePrn& l, const QString& analyte) const
    {
        l.analyte = analyte;
        const QString c = colonne_analyte_prn(analyte);
        // An analyte whose block comes back is listed once, at the place where it was first met.
        if (!l.colonnes.contains(c)) l.colonnes.append(c);
    }

    void poser(LignePrn& ligne, int col, const ValeurPrn& v) const
    {
        if (col < 0) return;
        ligne.cellules[col] = v.cellule;
        // The companion sits at a fixed distance, so inserting a column between an analyte and its
        // companion would break the pair. Past the last column it is left out.
        if (col + 12 < modele_.ColCount()) ligne.cellules[col + 12] = v.compagnon;
    }

    // Values are matched to rows by name: the k-th line of a name in a block
    // goes to the k-th row of that name. A name no earlier block held gets a
    // row of its own at the end, and is reported.
    void lire_tabulations(const QStringList& lignes, LecturePrn& l) const
    {
        // Example: a first block with lines A, A, B makes rows 0, 1, 2, so A owns rows 0 and 1. A
        // second block with lines A, B, A then fills rows 0, 2, 1.
        QString analyte;
        QHash<QString, std::vector<int>> rangs; // name -> its rows, in order
        QHash<QString, int> vus;                // name -> lines of the current block
        int blocs = 0;
        const QString groupe = o_.lecture == 0 ? QStringLiteral("1") : QString();
        for (const QString& brute : lignes) {
            const QString a = analyte_de_ligne(ligne_nette(brute), true);
            if (!a.isEmpty()) {
                // A block line repeating the current analyte does not restart the count, so the
                // lines after it are further lines of the same block.
                if (a != analyte) {
                    vus.clear();
                    ++blocs;
                }
                analyte = a;
                marquer(l, a);
                continue;
            }
            // Empty fields are skipped, so the name is the third non-empty field and the value the
            // fourth.
            const QStringList champs = brute.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
            const QString nom = champs.size() > 2 ? champs[2] : QString();
            // Standards are left out here whatever o_.lecture says, as are lines before the first
            // block line.
            if (analyte.isEmpty() || nom.isEmpty() || nom == u"CAL ZERO" || nom.startsWith(u"STANDARD") ||
                nom.contains(u"RESLOP"))
                continue;
            QString valeur = champs.size() > 3 ? champs[3] : QString();
            // Emptied, not skipped: the sample keeps its row and its rank among lines of the same
            // name.
            if (valeur == u"OVER") {
                valeur.clear();
                hors_gamme(l, nom, analyte);
            }
            const int k = vus[nom]++;
            std::vector<int>& r = rangs[nom];
            // k never exceeds r.size(): it grows by one per line, and a row is added whenever it
            // reaches the size. After this block r[k] therefore exists.
            if (k >= static_cast<int>(r.size())) {
                // In the first block every name is new, so names are reported from the second
                // block on.
                if (blocs > 1 && !l.hors_blocs.contains(nom)) l.hors_blocs.append(nom);
                LignePrn n;
                n.nom = nom;
                n.groupe = groupe;
                l.lignes.push_back(std::move(n));
                r.push_back(static_cast<int>(l.lignes.size()) - 1);
            }
            const int col = colonne(analyte);
            // This layout stores the text as read, with no factor and no companion cell.
            if (col >= 0) l.lignes[static_cast<size_t>(r[static_cast<size_t>(k)])].cellules[col] = valeur;
        }
    }

    bool lire_virgules(const QStringList& lignes, LecturePrn& l, QString& erreur) const
    {
        // Reading samples only, lines of one name share a row across blocks through par_nom. With
        // standards read too, each line gets a row of its own.
        QString analyte;
        QHash<QString, int> par_nom;
        for (qsizetype i = 0; i < lignes.size(); ++i) {
            const QString& brute = lignes[i];
            // From the list of factors on, nothing is a row.
            if (brute.startsWith(u"dilution")) break;
            const QString a = analyte_de_ligne(ligne_nette(brute), false);
            if (!a.isEmpty()) {
                analyte = a;
                marquer(l, a);
                continue;
            }
            const QStringList champs = lire_texte_virgules(brute);
            // Fields count from 0, and one past the end reads as empty, so a short line needs no
            // further test.
            const auto champ = [&champs](int i) { return i < champs.size() ? champs[i] : QString(); };
            const QString brut = trim_gauche_droite(champ(2));
            // The cut name identifies the row, while brut is kept because its suffix holds the
            // factor. "Puits x10" in one block and "Puits" in another thus meet on the same row.
            const QString nom = couper_nom_prn(brut, o_);
            const bool etalon = est_etalon(brut);
            QString groupe;
            if (o_.lecture == 0) {
                if (etalon) continue;
                groupe = QStringLiteral("1");
            } else if (etalon) {
                // When standards are read, a standard's group is one more than the number taken
                // from its name, and samples are left without a group.
                groupe =
                    QString::number(str_en_entier(garder_chiffres(extrait(brut, 2, QLatin1Char(' ')))) + 1);
            }
            if (champs.size() <= 4 || analyte.isEmpty()) continue;
            QString valeur = champ(o_.absorbance ? 6 : 3);
            if (valeur == u"OVER") {
                valeur.clear();
                hors_gamme(l, nom, analyte);
            }
            int r = -1;
            if (o_.lecture == 0) r = par_nom.value(nom, -1);
            if (r < 0) {
                LignePrn n;
                n.nom = nom;
                n.groupe = groupe;
                l.lignes.push_back(std::move(n));
                r = static_cast<int>(l.lignes.size()) - 1;
                if (o_.lecture == 0) par_nom.insert(nom, r);
            }
            double f = 1;
            // r + 1 is the rank at which the row was created, and the factors listed at the end of
            // the file are matched by that rank. The other modes leave f at 1, which
            // traite_valeur_prn does not use for them.
            if (o_.calcul == 0 && !facteur(brut, r + 1, i, f, erreur)) return false;
            poser(l.lignes[static_cast<size_t>(r)], colonne(analyte),
                  traite_valeur_prn(valeur, f, champ(5), champ(8), o_));
        }
        return true;
    }

    const OptionsPrn& o_;
    const Grille& modele_;
    // The multiplier, valid once lire() has accepted it.
    double m_ = 1;
    // Index 0 holds the factor of analysis 1.
    std::vector<double> dilutions_;
    // Mutable because ici() raises it from const methods.
    mutable bool dans_le_fichier_ = false;
};

void installer(Projet& projet, const LecturePrn& l)
{
    // The table is reset before its columns are looked up, as the numbers below must be those of
    // the new headers.
    init_stringGrid1_n_analyse(projet);
    complement_initialisation(projet);
    Grille& g = projet.tableau.analyses;
    const int n = static_cast<int>(l.lignes.size());
    const int c_n = indice_grid(g, QStringLiteral("n"));
    const int c_nom = indice_grid(g, QStringLiteral("Nom"));
    const int c_groupe = indice_grid(g, QStringLiteral("Groupe"));
    Grille::Lot lot(g);
    // One row more than the analyses, for the headers in row 0.
    g.setRowCount(n + 1);
    std::vector<QString> textes(static_cast<size_t>(g.ColCount()));
    std::vector<char> changees(static_cast<size_t>(g.ColCount()));
    for (int i = 0; i < n; ++i) {
        const LignePrn& p = l.lignes[static_cast<size_t>(i)];
        // textes still holds the former row's strings; clearing the flags is what marks them as
        // not belonging to this row.
        std::fill(changees.begin(), changees.end(), 0);
        const auto mettre = [&](int c, const QString& t) {
            // Drops a value whose column was not found or lies outside the grid.
            if (c < 0 || c >= g.ColCount()) return;
            textes[static_cast<size_t>(c)] = t;
            changees[static_cast<size_t>(c)] = 1;
        };
        mettre(c_n, QString::number(i + 1));
        mettre(c_nom, p.nom);
        mettre(c_groupe, p.groupe);
        for (const auto& [c, t] : p.cellules)
            mettre(c, t);
        g.setCellsLigne(i + 1, textes, changees);
    }
    projet.nb_analyse = n;
}

} // namespace

qsizetype longueur_nombre_en_tete(QStringView s)
{
    // Lengths found: "-0,3 mg" gives 4, "1E-3" gives 4, ".5" gives 2, "5." gives 2, and "+." gives
    // 0 for want of a digit.
    qsizetype i = 0;
    const qsizetype n = s.size();
    // Tests the end of the text as well, so the loops below can run up to it.
    const auto chiffre = [&](qsizetype k) { return k < n && s[k] >= u'0' && s[k] <= u'9'; };
    if (i < n && (s[i] == u'+' || s[i] == u'-')) ++i;
    int chiffres = 0;
    for (; chiffre(i); ++i)
        ++chiffres;
    if (i < n && (s[i] == u'.' || s[i] == u',')) {
        for (++i; chiffre(i); ++i)
            ++chiffres;
    }
    if (chiffres == 0) return 0;
    if (i < n && (s[i] == u'E' || s[i] == u'e')) {
        // j looks ahead while i stays put: the exponent counts only if it has a digit. "5E" and
        // "5E+" therefore have length 1.
        qsizetype j = i + 1;
        if (j < n && (s[j] == u'+' || s[j] == u'-')) ++j;
        if (chiffre(j)) {
            while (chiffre(j))
                ++j;
            i = j;
        }
    }
    return i;
}

QString colonne_analyte_prn(const QString& analyte)
{
    return analyte == u"Fe" ? QStringLiteral("Fe(II)") : analyte;
}

QString couper_nom_prn(const QString& nom, const OptionsPrn& options)
{
    // The first occurrence counts, as in facteur(): with " x", "Puits x10" gives "Puits" but "Eau
    // xylo x5" gives "Eau". Both cuts must stay alike, or a name would keep part of its factor.
    if (options.calcul != 1 && !options.separateur.isEmpty()) {
        const qsizetype p = nom.indexOf(options.separateur);
        if (p >= 0) return trim_gauche_droite(nom.left(p));
    }
    return trim_gauche_droite(nom);
}

bool nombre_en_tete(QStringView texte, double& x)
{
    // Text after the number is ignored, unlike in facteur_valide: "12.5 mg" gives 12.5.
    const QStringView s = vue_trim(texte);
    const qsizetype n = longueur_nombre_en_tete(s);
    return n > 0 && convertir_nombre(s.left(n), x);
}

ValeurPrn traite_valeur_prn(const QString& valeur, double facteur, const QString& precision,
                            const QString& dilution_mecanique, const OptionsPrn& o)
{
    ValeurPrn v;
    double x = 0;
    const bool nombre = nombre_en_tete(valeur, x);
    if (o.calcul == 1 || o.calcul == 2) {
        // These two modes copy the text unchanged, even when it is no number; a negative
        // concentration becomes "0", whereas a negative absorbance is kept.
        v.cellule = nombre && x < 0 && !o.absorbance ? QStringLiteral("0") : valeur;
        v.compagnon = o.calcul == 1 ? precision : dilution_mecanique;
        return v;
    }
    // Set before the tests below, so the factor is shown even beside an empty or zero cell.
    v.compagnon = texte_facteur(facteur);
    // Nothing measured ("OVER", a text) stays empty: a zero would read as a measurement.
    if (!nombre) return v;
    // With standards read too, a negative value goes on to the general case and keeps its sign.
    if (x < 0 && o.lecture == 0) {
        v.cellule = QStringLiteral("0");
        return v;
    }
    // Example: "2,5" with a factor of 20 becomes 50. An absorbance is never scaled, though its
    // companion still shows the factor.
    if (facteur > 0 && !o.absorbance) x *= facteur;
    v.cellule = trim_gauche_droite(reel_en_chaine(x, 4, 3));
    return v;
}

ResultatPrn lire_prn(Projet& projet, const QString& chemin, const OptionsPrn& options)
{
    ResultatPrn r;
    const LectureTexte t = lire_fichier_texte(chemin);
    if (!t.ok) {
        r.erreur = ww(1804).arg(chemin, t.erreur);
        return r;
    }
    // The columns the values go to, from the headers the new table will have.
    LecturePrn l;
    {
        // The header grid is needed during parsing alone; the column numbers it gave live on in l.
        Grille modele;
        modele_nouveau_tableau(projet.tableau, modele);
        LecteurPrn lecteur(options, modele);
        // Nothing in the project has changed yet, so returning here leaves the former table whole.
        if (!lecteur.lire(decouper_lignes(t.texte), l, r.erreur)) {
            // A value of the file: the message names the file too.
            if (lecteur.refus_du_fichier())
                r.erreur = ww(1804).arg(QDir::toNativeSeparators(chemin), r.erreur);
            return r;
        }
    }
    // Lowered before raz_marques_xy() is called below, as the project reader also does around that
    // call.
    projet.reglages.garder_marques_xy = false;
    r.analyte = l.analyte;
    r.colonnes = l.colonnes;
    r.hors_blocs = l.hors_blocs;
    // The former table stays, with lu false and erreur empty: that pair tells a report without
    // analyses from a refused one.
    if (l.lignes.empty()) {
        invite().afficher(QStringLiteral(" aucune analyse récupérable"));
        return r;
    }
    // No more rows than the table holds.
    int laissees = 0;
    if (l.lignes.size() > static_cast<size_t>(nb_max_analyses)) {
        // Counted before the resize, which loses the number. The rows dropped are the last ones
        // created.
        laissees = static_cast<int>(l.lignes.size()) - nb_max_analyses;
        l.lignes.resize(static_cast<size_t>(nb_max_analyses));
    }
    legende_sans_noms_lus(projet.tableau.legende);
    installer(projet, l);
    // Labels moved on the former table do not stay moved on the new rows.
    raz_marques_xy(projet);
    r.hors_gamme = l.hors_gamme;
    r.laissees = laissees;
    if (!l.hors_blocs.isEmpty()) invite().afficher(ww(1803) + QLatin1Char('\n') + l.hors_blocs.join(u", "));
    // Both notices go into one message headed by the file's name, so the user answers a single
    // prompt.
    QStringList parties;
    if (laissees > 0) parties.append(message_trop_d_analyses(laissees));
    if (!l.hors_gamme.isEmpty()) parties.append(ww(1990) + liste_pour_message(l.hors_gamme));
    if (!parties.isEmpty())
        invite().afficher(QFileInfo(chemin).fileName() + QStringLiteral("\n\n") +
                          parties.join(QStringLiteral("\n\n")));
    r.lu = true;
    // Read back from the project, where installer() has just set it, so rows dropped for lack of
    // room are not counted.
    r.nb_analyses = projet.nb_analyse;
    return r;
}

void preparer_xy_prn(Projet& projet, const QString& analyte)
{
    // Must follow a read: it uses the number of analyses and the headers of the new table. Without
    // an "XY" column the marking is skipped and the axes are still set.
    Grille& g = projet.tableau.analyses;
    const int c_xy = g.colonneEntete(u"XY");
    if (c_xy >= 0) {
        Grille::Lot lot(g);
        for (int r = 1; r <= projet.nb_analyse; ++r)
            g.setCells(c_xy, r, QStringLiteral("oui"));
    }
    // Comes before xy.colonnes is used, as the indexes set below are positions in that list.
    init_comboBox12_liste1(projet);
    ReglagesXY& xy = projet.reglages.xy;
    // A report is a new table: its own pair, whatever the former table showed.
    if (xy.colonnes.isEmpty()) return;
    xy.index_x = xy.choix_x = 0;
    xy.titre_x = xy.colonnes[0];
    const QString nom = colonne_analyte_prn(analyte);
    // The choices list the table's headers from "T°C" on after four others: an
    // analyte column past the first ten is one of them.
    const int c = nom.isEmpty() ? -1 : g.colonneEntete(nom);
    if (c > 9) {
        const int i = static_cast<int>(xy.colonnes.indexOf(nom));
        // When the analyte is not among the choices, Y stays as it was.
        if (i >= 0) {
            xy.index_y = xy.choix_y = i;
            xy.titre_y = xy.colonnes[i];
        }
    }
    xy.etiquettes_points = 2;
}
