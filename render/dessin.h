#pragma once

#include "core/couleurs.h"
#include "core/reglages_fenetres.h"
#include "platform/canvas.h"
#include "platform/invite.h"

#include <QPolygonF>
#include <QSizeF>
#include <QString>
#include <QStringList>

struct Projet;

// What every diagram drawing shares: the scale between thousandths of the
// width and pixels, sample symbols, group colours, texts at an angle and round
// scale bounds. Widget-free: the same routines draw on the screen image, a
// printer page and every file format.

// The size of a fresh window's drawing for a screen of this height (27/30 of
// it, square).
int taille_initiale(int hauteur_ecran);
// Vertical scroll range of a fresh window: the drawing, but never under 660.
int plage_verticale_initiale(int hauteur_ecran);

// The scale of one drawing, taken from its target: thousandths of the
// target's width to pixels (truncated toward zero), and back; mid is 0 while
// the width is 0.
class Echelle {
public:
    Echelle(int larg, int haut) : larg_(larg), haut_(haut) {}
    int dim(int v) const;
    int mid(int px) const;
    int largeur() const { return larg_; }
    int hauteur() const { return haut_; }

private:
    int larg_;
    int haut_;
};

// Filled regular polygon of n vertices (at most 51) around (x, y) with the
// canvas's pen and brush; angle 0 stands it on a flat bottom edge.
void polygone_regulier(Canvas& canvas, int n, int x, int y, int rayon, double angle);

// Colour modes of the diagram windows, in the order of their radio items.
enum ModeCouleur { mode_couleur = 0, mode_noir_blanc = 1, mode_gris = 2, mode_transparent = 3 };
// First letter of the item, as couleur_impression reads it.
QChar lettre_mode_couleur(int mode);
Couleur couleur_selon_mode(Couleur c, int mode);

// Border and fill of a group in a colour mode: black on white in black and
// white, the group's colours of the main legend otherwise (grey with a black
// border in grey mode). A group missing from the legend takes the colours of
// entry 0. The legend is the project's (its group names in column 0), and so
// are the group colours.
void couleur_groupe(const Projet& p, int mode, const QString& groupe, Couleur& couleur_bord,
                    Couleur& couleur_fond);

// One line of text at (x, y) pixels. Horizontal: (x, y) is its top-left
// corner. At an angle (tenths of a degree, counter-clockwise): written at
// (x, y) with the canvas's text alignment, at the height of its first
// character. The brush, its style and the pen mode come back afterwards; the
// font colour stays couleur_texte.
void texte_oriente(Canvas& canvas, int x, int y, const QString& texte, int angle, Couleur couleur_texte,
                   Couleur couleur_fond, StyleBrosse style_fond, ModeCrayon mode_crayon);

// The size of that line of texte_oriente along and across its direction, in
// pixels: at an angle it is written at the height of its first character.
QSizeF taille_texte_oriente(Canvas& canvas, const QString& texte, int angle);
// Where the ink of that line of texte_oriente can fall, in pixels: its box
// less the room above the capitals and below the baseline.
QPolygonF encre_texte_oriente(Canvas& canvas, int x, int y, const QString& texte, int angle);

// x rounded up (strictly) or down to k times a power of ten, k = 1..10. Out of
// range: 10 (up) or 1 (down), with k left as it was.
double graduation_dessus(double x, int& k);
double graduation_dessous(double x, int& k);

// Forgets the moved labels of the Piper diagram for samples 1..nb_analyse.
void raz_marques_piper(Projet& p);

// Makes room in a point table for rows 1..n: tables grow with the analysis table.
void agrandir_points(TablePoints& points, int n);

// Reading an integer field of a window or of a group table: a text that is not
// an integer takes the default and leaves a note for after the drawing.
class ProblemesDessin {
public:
    int entier(const QString& texte, int defaut, const QString& champ);
    void noter(const QString& texte);
    const QStringList& liste() const { return liste_; }
    bool vide() const { return liste_.isEmpty(); }
    void vider() { liste_.clear(); }
    // All the notes as one message (empty when none).
    QString message() const { return liste_.join(QLatin1Char('\n')); }

private:
    QStringList liste_;
};

// How a group's samples are drawn, from its row of a group table.
struct StyleGroupe {
    int taille = 9;
    int polyg = 3;
    bool penche = false;
    bool plein = false;
    int epais = 2;
    Couleur bord = clBlack;
    Couleur fond = clWhite;
};

// Row r of a group table (the table_groupes layout): size, sides, tilt, fill
// and pen width, a size, side count or width that is no integer taking its
// default with a note; colours from the group's legend under the colour mode.
StyleGroupe style_groupe(const Projet& p, const Grille& table, int r, const QString& groupe, int mode_couleur,
                         ProblemesDessin& pb);
// A group symbol centred on (x, y), in pixels: a regular polygon of 3 to 49
// sides (turned half a side when tilted), else a circle; a hollow symbol
// draws its outline in the mask pen mode.
void symbole_groupe(Canvas& canvas, const Echelle& e, const StyleGroupe& s, int x, int y);

// Installed while a drawing runs, so that no message box stops it: what the
// table readers would show is noted instead (each text once) and every
// question is answered "cancel".
class InviteDessin : public Invite {
public:
    explicit InviteDessin(ProblemesDessin& notes) : notes_(notes) {}
    QChar message_dlg(const QString& titre, const QString& options, const QString& message,
                      const QString& oui, const QString& non) override;
    bool confirmer(const QString& texte) override;
    void afficher(const QString& texte) override { notes_.noter(texte); }
    QString fichier_a_ouvrir(const QString&, const QString&, const QString&) override { return {}; }
    QString fichier_a_enregistrer(const QString&, const QString&, const QString&) override { return {}; }

private:
    ProblemesDessin& notes_;
};
