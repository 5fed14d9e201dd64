/*
 * Converts the description of a ternary diagram to keyword-led text lines and back. Reading cuts
 * the text into lines, wraps them in a lookup by keyword, checks the counts, then fills a copy of
 * the caller's starting values; a refused number discards the whole result. The writer and the
 * reader share the keywords and the position of each value below its keyword, so a change on one
 * side needs the same change on the other. Two one-line files remember the last file and the last
 * folder.
 */
#include "io/ternaire_fichier.h"

#include "core/langue.h"
#include "core/limites_lecture.h"
#include "core/parametres.h"
#include "platform/fichier_texte.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <array>
#include <cmath>
#include <optional>

namespace {

// Compared with a whole trimmed line, case included, so "& taille" does not match "& taille
// légende". A keyword added here must also go into est_cle, or the block before it would run on
// through it.
const QString cle_titre = QStringLiteral("& titre");
const QString cle_auteurs = QStringLiteral("& auteurs");
const QString cle_publication = QStringLiteral("& publication");
const QString cle_grandeurs = QStringLiteral("& grandeurs");
const QString cle_nom = QStringLiteral("& nom");
const QString cle_indice = QStringLiteral("& indice");
const QString cle_facteur = QStringLiteral("& facteur");
const QString cle_diviseur = QStringLiteral("& diviseur");
const QString cle_nombre = QStringLiteral("& nombre");
const QString cle_epaisseur = QStringLiteral("& épaisseur");
const QString cle_sans_echelle = QStringLiteral("& sans échelle");
const QString cle_taille = QStringLiteral("& taille");
const QString cle_tirets = QStringLiteral("& tirets");
const QString cle_points = QStringLiteral("& points");
const QString cle_surfaces = QStringLiteral("& surfaces");
const QString cle_groupes = QStringLiteral("& groupes");
const QString cle_inverse = QStringLiteral("& inverse");
const QString cle_position_legende = QStringLiteral("& position légende");
const QString cle_taille_legende = QStringLiteral("& taille légende");

// Closes the free-text blocks, where an empty line is content and cannot mark the end.
const QString fin_bloc = QStringLiteral("#");
const QString vrai = QStringLiteral("TRUE");
const QString faux = QStringLiteral("FALSE");
const QChar virgule = QLatin1Char(',');

bool est_cle(const QString& ligne)
{
    static const QString cles[] = {cle_titre,   cle_auteurs,          cle_publication,   cle_grandeurs,
                                   cle_nom,     cle_indice,           cle_facteur,       cle_diviseur,
                                   cle_nombre,  cle_epaisseur,        cle_sans_echelle,  cle_taille,
                                   cle_tirets,  cle_points,           cle_surfaces,      cle_groupes,
                                   cle_inverse, cle_position_legende, cle_taille_legende};
    const QString t = ligne.trimmed();
    for (const QString& c : cles)
        if (t == c) return true;
    return false;
}

// The lines of the file, looked up by keyword: only the first occurrence counts.
class Lignes {
public:
    explicit Lignes(QStringList l) : lignes_(std::move(l)) {}

    qsizetype position(const QString& cle) const
    {
        for (qsizetype i = 0; i < lignes_.size(); ++i)
            if (lignes_[i].trimmed() == cle) return i;
        return -1;
    }
    bool contient(const QString& cle) const { return position(cle) >= 0; }
    // The line (from 0) of the n-th line after the keyword, -1 without the keyword.
    qsizetype ligne(const QString& cle, int n) const
    {
        const qsizetype k = position(cle);
        return k < 0 ? -1 : k + n;
    }
    // The n-th line after the keyword, as it stands; empty when the keyword
    // or the line is missing.
    QString valeur(const QString& cle, int n) const
    {
        const qsizetype k = position(cle);
        // Lines are counted blindly, so the values must stand directly below the keyword with no
        // comment or blank line between; value() gives an empty text past the end.
        return k < 0 ? QString() : lignes_.value(k + n);
    }
    // The lines after the keyword up to the end marker, another keyword or
    // the end of the file.
    QStringList bloc(const QString& cle) const
    {
        QStringList b;
        const qsizetype k = position(cle);
        if (k < 0) return b;
        for (qsizetype i = k + 1; i < lignes_.size(); ++i) {
            // Empty lines are kept, so the n-th entry stays the n-th line under the keyword.
            if (lignes_[i].trimmed() == fin_bloc || est_cle(lignes_[i])) break;
            b.append(lignes_[i]);
        }
        return b;
    }
    // Rows of a table block: they end at an empty or comment line, another
    // keyword or the end of the file.
    QStringList rangees(const QString& cle) const
    {
        QStringList b;
        const qsizetype k = position(cle);
        if (k < 0) return b;
        for (qsizetype i = k + 1; i < lignes_.size(); ++i) {
            const QString t = lignes_[i].trimmed();
            // Stopping at the first gap keeps the rows contiguous, which lets the reader compute a
            // row's line number from its index. The end marker does not stop a table.
            if (t.isEmpty() || t.startsWith(QLatin1Char('\'')) || est_cle(t)) break;
            b.append(lignes_[i]);
        }
        return b;
    }

private:
    QStringList lignes_;
};

// A number of a table row: '.' or ',' as separator, rounded to the nearest
// integer (halves to even); an empty cell stays empty. nullopt when the cell
// holds something else: the file is refused rather than read as 0.
std::optional<QString> entier_arrondi(const QString& champ)
{
    QString t = champ.trimmed();
    if (t.isEmpty()) return QString();
    t.replace(virgule, QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    // In the default rounding mode 12.5 gives 12 and 13.5 gives 14.
    const double r = std::nearbyint(v);
    // -0.4 rounds to minus zero; replacing it by 0.0 keeps a stray sign out of the text.
    return QString::number(r == 0 ? 0.0 : r, 'f', 0);
}

// Where a refused value stands, for the message: line i (from 0), field champ (from 1).
QString ici(qsizetype i, int champ, const QString& raison)
{
    return ww(1930).arg(QString::number(i + 1), QString::number(champ), raison);
}

bool entier_strict(const QString& texte, int& n)
{
    bool ok = false;
    n = texte.trimmed().toInt(&ok, 10);
    return ok;
}

QString booleen(bool b)
{
    return b ? vrai : faux;
}

// Fields cut on single commas, a run of commas making empty fields; the free
// text of a row takes what lies between its fixed fields, commas included.
QStringList champs(const QString& ligne, int avant, int apres)
{
    QStringList p = ligne.split(virgule);
    // With no more parts than fixed fields nothing is joined; callers read the absent ones as
    // empty through value().
    if (p.size() <= avant + apres) return p;
    QStringList r = p.mid(0, avant);
    // With avant 3 and apres 2, "4,ab,2,x,y,10,20" has 7 parts: the first three and the last two
    // are fixed, and the 2 in the middle are joined again as "x,y".
    r.append(p.mid(avant, p.size() - avant - apres).join(virgule));
    r.append(p.mid(p.size() - apres));
    return r;
}

} // namespace

// Remarks go above the keyword, never between it and its values, because the reader counts lines
// from the keyword.
QStringList lignes_ternaire(const FichierTernaire& f)
{
    QStringList l;
    const QString vide;
    l << QStringLiteral("'    Fichier de description des zones du diagramme ternaire");
    l << cle_titre << f.titre_ternaire << vide;
    l << cle_auteurs << f.auteurs << vide;
    l << cle_publication << f.publication << fin_bloc << vide;
    l << QStringLiteral("' les 3 grandeurs en BAS, à  DROITE et à GAUCHE")
      << QStringLiteral(
             "'        elles doivent être en concordance avec le fichier <colonnes_supplementaires.txt>")
      << cle_grandeurs << f.grandeur_bas << f.grandeur_droite << f.grandeur_gauche << vide;
    l << QStringLiteral("'    le nom des ces trois grandeurs") << cle_nom << f.texte_bas << f.texte_droite
      << f.texte_gauche << vide;
    l << QStringLiteral("'    l'indice des ces trois grandeurs 1=mg/L 2=meq/L 3=mmol/L etc...") << cle_indice
      << f.unite_bas << f.unite_droite << f.unite_gauche << vide;
    l << QStringLiteral("' facteur multiplicatif") << cle_facteur << f.facteur_bas << f.facteur_droite
      << f.facteur_gauche << vide;
    l << QStringLiteral("' diviseur de conversion") << cle_diviseur << f.diviseur_bas << f.diviseur_droite
      << f.diviseur_gauche << vide;
    l << QStringLiteral(
             "'------ le nombre de droites, le nombre de zones, le nombre de surfaces élémentaires")
      << cle_nombre << f.nombre_droites << f.nombre_zones << f.nombre_surfaces << vide;
    l << QStringLiteral("' --- aspect des droites") << cle_epaisseur << f.epaisseur_zones << vide;
    l << cle_sans_echelle << booleen(f.sans_echelle) << cle_taille << f.hauteur_sigles << vide;
    l << cle_tirets << (f.zones_pointillees == 1 ? QStringLiteral("1") : QStringLiteral("0")) << vide;
    l << QStringLiteral("'-------les N couples de points en millièmes pour chaque SEGMENT de droite, "
                        "valeurs séparées par une virgule")
      << cle_points;
    // The reader cuts these rows on commas, so only d may hold one; the four coordinates must not.
    for (const FichierTernaire::Segment& s : f.segments)
        l << QStringList{s.x1, s.y1, s.x2, s.y2, s.d}.join(virgule);
    l << vide;
    l << QStringLiteral("'------- les N surfaces élémentaires, la position par rapport aux droites,le "
                        "groupe,le texte et les coordonnées du texte")
      << QStringLiteral("'        texte = sigle sur le graphique") << vide << cle_surfaces;
    // Only texte may hold commas: it is found again by counting three fields from the left and two
    // from the right.
    for (const FichierTernaire::Surface& s : f.surfaces)
        l << QStringList{s.n, s.code, s.groupe, s.texte, s.x, s.y}.join(virgule);
    l << vide;
    l << QStringLiteral("'----------Légende des groupes        ") << cle_groupes;
    // Every legend up to the last one given, empty ones included: the k-th
    // line is the legend of group k.
    qsizetype dernier = 0;
    // The legends "A", "", "C", "" give dernier = 3: the gap keeps C on the third line and the
    // trailing empty one is left out.
    for (qsizetype i = 0; i < f.legendes.size() && i < nb_groupes_ternaire; ++i)
        if (!f.legendes[i].trimmed().isEmpty()) dernier = i + 1;
    for (qsizetype i = 0; i < dernier; ++i)
        l << f.legendes[i].trimmed();
    l << fin_bloc;
    l << cle_inverse << booleen(f.symetrie) << vide;
    l << QStringLiteral("'----------position Légende des groupes        ") << cle_position_legende
      << f.legende_x << f.legende_y << cle_taille_legende << f.taille_legende << vide;
    return l;
}

QString ecrire_ternaire(const QString& chemin, const FichierTernaire& f)
{
    return ecrire_fichier_lignes(chemin, lignes_ternaire(f));
}

// depart supplies what the file leaves out: column names that colonne refuses, the legend's
// position and size when empty, and legends beyond those given. The other texts read here are
// overwritten, by an empty text when their keyword is missing.
LectureTernaire lire_texte_ternaire(const QString& texte, const FichierTernaire& depart,
                                    const std::function<bool(const QString&)>& colonne)
{
    LectureTernaire r;
    const Lignes lignes(decouper_lignes(texte));

    // The counts first: without them the file cannot be read at all. A
    // panel saved before any count was typed leaves them empty: none.
    int n[3] = {0, 0, 0};
    if (!lignes.contient(cle_nombre)) {
        r.erreur = ww(1388);
        return r;
    }
    for (int k = 0; k < 3; ++k) {
        const QString v = lignes.valeur(cle_nombre, k + 1);
        // An empty count leaves n[k] at 0; -1 or 2.5 refuses the file.
        if (!v.trimmed().isEmpty() && !(entier_strict(v, n[k]) && n[k] >= 0)) {
            r.erreur = ici(lignes.ligne(cle_nombre, k + 1), 1, ww(1388));
            return r;
        }
    }
    if (n[0] > nb_droites_max_ternaire) {
        r.erreur = ici(lignes.ligne(cle_nombre, 1), 1, ww(1389).arg(n[0]).arg(nb_droites_max_ternaire));
        return r;
    }
    const QStringList points = lignes.rangees(cle_points);
    // More rows than the count announces are accepted and all kept below; only missing ones refuse
    // the file.
    if (points.size() < n[0]) {
        // Where the first missing segment was expected.
        const qsizetype i = lignes.contient(cle_points) ? lignes.ligne(cle_points, 1) + points.size()
                                                        : lignes.ligne(cle_nombre, 1);
        r.erreur = ici(i, 1, ww(1390).arg(n[0]).arg(points.size()));
        return r;
    }

    FichierTernaire& f = r.valeurs;
    f = depart;
    f.titre_ternaire = lignes.valeur(cle_titre, 1);
    f.auteurs = lignes.valeur(cle_auteurs, 1);
    f.publication = lignes.bloc(cle_publication);
    QString* grandeurs[] = {&f.grandeur_bas, &f.grandeur_droite, &f.grandeur_gauche};
    for (int k = 0; k < 3; ++k) {
        const QString nom = lignes.valeur(cle_grandeurs, k + 1);
        // Without a colonne function no name is accepted: the starting names stay and three
        // warnings are added.
        if (colonne && colonne(nom))
            *grandeurs[k] = nom;
        else
            r.avertissements.append(ww(1391).arg(QString::number(k + 1), nom));
    }
    // The pointers lead into r.valeurs, in the order lignes_ternaire writes the three lines:
    // bottom, right, left, or lines, zones, surfaces for the counts.
    const std::pair<const QString*, std::array<QString*, 3>> triples[] = {
        {&cle_nom, {&f.texte_bas, &f.texte_droite, &f.texte_gauche}},
        {&cle_facteur, {&f.facteur_bas, &f.facteur_droite, &f.facteur_gauche}},
        {&cle_diviseur, {&f.diviseur_bas, &f.diviseur_droite, &f.diviseur_gauche}},
        {&cle_indice, {&f.unite_bas, &f.unite_droite, &f.unite_gauche}},
        {&cle_nombre, {&f.nombre_droites, &f.nombre_zones, &f.nombre_surfaces}},
    };
    for (const auto& [cle, champs_cle] : triples)
        for (int k = 0; k < 3; ++k)
            *champs_cle[static_cast<size_t>(k)] = lignes.valeur(*cle, k + 1);
    f.epaisseur_zones = lignes.valeur(cle_epaisseur, 1);
    f.hauteur_sigles = lignes.valeur(cle_taille, 1);
    const auto si_donne = [&](QString& champ, const QString& cle, int k) {
        const QString v = lignes.valeur(cle, k);
        // Unlike the fields above, an absent or empty value leaves the starting one in place.
        if (v.isEmpty()) return false;
        champ = v;
        return true;
    };
    si_donne(f.legende_x, cle_position_legende, 1);
    si_donne(f.legende_y, cle_position_legende, 2);
    r.taille_legende_lue = si_donne(f.taille_legende, cle_taille_legende, 1);
    f.sans_echelle = lignes.valeur(cle_sans_echelle, 1).trimmed() == vrai;
    f.symetrie = lignes.valeur(cle_inverse, 1).trimmed() == vrai;
    f.zones_pointillees = lignes.valeur(cle_tirets, 1).trimmed() == QLatin1String("1") ? 1 : 0;

    // Every row the file holds, so that a save gives the same rows back; a
    // coordinate or number that is not one refuses the file.
    QString refus;
    const auto nombre = [&](const QStringList& c, int k, qsizetype i) {
        // Once a field is refused the later ones are skipped, so the message names the first bad
        // one.
        if (!refus.isEmpty()) return QString();
        const std::optional<QString> v = entier_arrondi(c.value(k));
        // k + 1 counts the free text as one field however many commas it holds, since champs has
        // joined it.
        if (!v) refus = ici(i, k + 1, ww(1931).arg(valeur_citee(c.value(k).trimmed())));
        return v.value_or(QString());
    };
    f.segments.clear();
    for (qsizetype j = 0; j < points.size(); ++j) {
        const QStringList c = champs(points[j], 4, 0);
        const qsizetype i = lignes.ligne(cle_points, 1) + j;
        // A braced list is evaluated left to right, so the leftmost bad field is the one reported;
        // d is kept as written.
        f.segments.append({nombre(c, 0, i), nombre(c, 1, i), nombre(c, 2, i), nombre(c, 3, i), c.value(4)});
    }
    f.surfaces.clear();
    const QStringList surfaces = lignes.rangees(cle_surfaces);
    for (qsizetype j = 0; j < surfaces.size(); ++j) {
        const QStringList c = champs(surfaces[j], 3, 2);
        const qsizetype i = lignes.ligne(cle_surfaces, 1) + j;
        f.surfaces.append(
            {nombre(c, 0, i), c.value(1), nombre(c, 2, i), c.value(3), nombre(c, 4, i), nombre(c, 5, i)});
    }
    if (!refus.isEmpty()) {
        r.erreur = refus;
        // f refers to r.valeurs, which by now holds part of the file; emptying it keeps a
        // half-read description from the caller.
        r.valeurs = FichierTernaire{};
        return r;
    }
    // The legends given replace those of the first groups; the others stay.
    if (lignes.contient(cle_groupes)) {
        const QStringList l = lignes.bloc(cle_groupes);
        // The list must reach the written indexes first: with 1 legend and 3 lines given, two
        // empty ones are added. With 5 legends and 3 lines, the last two stay.
        while (f.legendes.size() < std::min<qsizetype>(l.size(), nb_groupes_ternaire))
            f.legendes.append(QString());
        for (qsizetype i = 0; i < l.size() && i < nb_groupes_ternaire; ++i)
            f.legendes[i] = l[i];
    }
    r.nb_droites = n[0];
    r.nb_zones = n[1];
    r.nb_surfaces = n[2];
    r.ok = true;
    return r;
}

LectureTernaire lire_fichier_ternaire(const QString& chemin, const FichierTernaire& depart,
                                      const std::function<bool(const QString&)>& colonne)
{
    const LectureTexte t = lire_fichier_texte(chemin);
    LectureTernaire r;
    if (t.ok) r = lire_texte_ternaire(t.texte, depart, colonne);
    // An unreadable file leaves r as built, so both failures end here with the path and their own
    // reason. The two texts go in one arg call, so that a %2 in the path is not taken for a
    // placeholder.
    if (!r.ok)
        r.erreur = ww(1392).arg(QDir::toNativeSeparators(chemin), t.ok ? r.erreur : t.erreur) +
                   QLatin1Char('\n') + ww(1393);
    return r;
}

namespace {
const QString fichier_dernier = QStringLiteral("~vellarin.~ter");
const QString fichier_dossier = QStringLiteral("~vellarin.~t");
} // namespace

QString dernier_fichier_ternaire()
{
    return lire_ligne_fichier(fichier_dernier);
}
QString dernier_dossier_ternaire()
{
    return lire_ligne_fichier(fichier_dossier);
}
bool retenir_fichier_ternaire(const QString& chemin)
{
    return ecrire_ligne_fichier(fichier_dernier, chemin);
}
bool retenir_dossier_ternaire(const QString& dossier)
{
    return ecrire_ligne_fichier(fichier_dossier, dossier);
}

void oublier_ternaire_disparu()
{
    const QString f = dernier_fichier_ternaire();
    // Nothing is written when the remembered path is already empty; a path that has become a
    // folder counts as gone.
    if (!f.trimmed().isEmpty() && !QFileInfo(f).isFile()) retenir_fichier_ternaire(QString());
    const QString d = dernier_dossier_ternaire();
    if (!d.trimmed().isEmpty() && !QFileInfo(d).isDir()) retenir_dossier_ternaire(QString());
}

QString nom_avec_extension_ternaire(const QString& nom)
{
    // The extension counts wherever it stands in the name, with its case.
    return nom.contains(extension_ternaire) ? nom : nom + extension_ternaire;
}
