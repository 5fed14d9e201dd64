#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The description file of a user ternary diagram ("*.ternaire.txt"), written
// and read without widgets: the Piper window's ternary panel fills and reads
// a FichierTernaire. Lines end with CR LF; keywords begin with "& ", comment
// lines with an apostrophe; blocks may stand in any order.

// What the file carries, named after the panel's controls.
struct FichierTernaire {
    QString titre_ternaire;  // title
    QString auteurs;         // authors
    QStringList publication; // publication, one entry per line
    // The quantities: columns, corner texts, units (2 meq/L, 3 mmol/L, else
    // mg/L), factors and divisors, as the panel holds them.
    QString grandeur_bas, grandeur_droite, grandeur_gauche;
    QString texte_bas, texte_droite, texte_gauche;
    QString unite_bas, unite_droite, unite_gauche;
    QString facteur_bas, facteur_droite, facteur_gauche;
    QString diviseur_bas, diviseur_droite, diviseur_gauche;
    QString nombre_droites; // counts of lines, zones, elementary surfaces
    QString nombre_zones;
    QString nombre_surfaces;
    QString epaisseur_zones = QStringLiteral("3"); // line width, thousandths
    bool sans_echelle = false;                     // "sans échelle"
    QString hauteur_sigles = QStringLiteral("25"); // size of the surface texts
    int zones_pointillees = 0;                     // 0 solid lines, 1 dashed
    // Line segments, rows 1.. of ligne_StringGrid.
    struct Segment {
        QString x1, y1, x2, y2, d;
        bool operator==(const Segment&) const = default;
    };
    QList<Segment> segments;
    // Elementary surfaces, rows 1.. of zone_StringGrid1.
    struct Surface {
        QString n, code, groupe, texte, x, y;
        bool operator==(const Surface&) const = default;
    };
    QList<Surface> surfaces;
    // Legends of groups 1.. (entry 0 = group 1).
    QStringList legendes;
    bool symetrie = false;                    // "symétrie gauche/droite"
    QString legende_x = QStringLiteral("50"); // legend position, thousandths
    QString legende_y = QStringLiteral("85");
    QString taille_legende = QStringLiteral("25"); // legend size
};

// Lines are named "A" to "J": no more than ten.
constexpr int nb_droites_max_ternaire = 10;
constexpr int nb_groupes_ternaire = 30;

// The file's lines, without line ends.
QStringList lignes_ternaire(const FichierTernaire& f);
// Writes the file at once or not at all; an empty text on success, else the error.
QString ecrire_ternaire(const QString& chemin, const FichierTernaire& f);

struct LectureTernaire {
    bool ok = false; // false: refused, nothing is to change
    QString erreur;  // why, for the user
    // Quantities that are not columns of the analysis table: reported, left as they were.
    QStringList avertissements;
    FichierTernaire valeurs;
    bool taille_legende_lue = false; // the legend size of the window follows taille_legende
    int nb_droites = 0, nb_zones = 0, nb_surfaces = 0;
};

// Reads the file over `depart`: what the file leaves out keeps its value
// where the format says so. A damaged file (counts that are not integers,
// more than ten lines, a missing line segment) is refused whole. colonne
// tells whether a quantity names a column of the analysis table.
LectureTernaire lire_texte_ternaire(const QString& texte, const FichierTernaire& depart,
                                    const std::function<bool(const QString&)>& colonne);
LectureTernaire lire_fichier_ternaire(const QString& chemin, const FichierTernaire& depart,
                                      const std::function<bool(const QString&)>& colonne);

// The last file and its folder, in the one-line files "~vellarin.~ter" and
// "~vellarin.~t" of the program folder.
QString dernier_fichier_ternaire();
QString dernier_dossier_ternaire();
bool retenir_fichier_ternaire(const QString& chemin);
bool retenir_dossier_ternaire(const QString& dossier);
// A remembered file or folder that no longer exists is forgotten.
void oublier_ternaire_disparu();

// The extension every description file carries.
inline const QString extension_ternaire = QStringLiteral(".ternaire.txt");
// A name typed without it gets it.
QString nom_avec_extension_ternaire(const QString& nom);
