/*
 * Supplies the pieces the diagram drawings share: scaling, group styles and symbols, angled text,
 * round scale bounds, point tables and the gathering of problems. A group symbol is made in two
 * steps: style_groupe reads a table row into a StyleGroupe, noting unreadable numbers in
 * ProblemesDessin, and symbole_groupe draws it at the scale of an Echelle. The angled text
 * functions share one font builder so that measured and written text agree. InviteDessin sends
 * messages raised during a drawing into the same kind of notes.
 */
#include "render/dessin.h"
#include "core/projet.h"

#include "core/langue.h"
#include "core/legende.h"
#include "core/tableau.h"
#include "core/util_texte.h"

#include <QList>
#include <QPoint>

#include <algorithm>
#include <cmath>
#include <numbers>

int taille_initiale(int hauteur_ecran)
{
    // The multiplication must come first, as 27 / 30 alone is zero in integers. A screen of 1080
    // gives 972.
    return hauteur_ecran * 27 / 30;
}

int plage_verticale_initiale(int hauteur_ecran)
{
    return hauteur_ecran > 660 ? taille_initiale(hauteur_ecran) : 660;
}

int Echelle::dim(int v) const
{
    // The product is formed in 64 bits so that large widths do not overflow. At a width of 800, 9
    // thousandths give 7.2, cut to 7; mid turns 7 back into 8, so a round trip can lose a unit.
    return static_cast<int>(static_cast<long long>(v) * larg_ / 1000);
}

int Echelle::mid(int px) const
{
    if (larg_ == 0) return 0;
    return static_cast<int>(static_cast<long long>(px) * 1000 / larg_);
}

void polygone_regulier(Canvas& canvas, int n, int x, int y, int rayon, double angle)
{
    n = std::clamp(n, 1, 51);
    const double pas = 2 * std::numbers::pi / n;
    // On screen y grows downwards, so pi/2 points to the bottom, and the extra half step puts two
    // vertices level on either side of it. A triangle gets its vertices at 150, 270 and 390
    // degrees: bottom left, top, bottom right.
    const double depart = std::numbers::pi / 2 + angle + pas / 2;
    QList<QPoint> sommets;
    sommets.reserve(n);
    for (int k = 0; k < n; ++k) {
        const double t = k * pas + depart;
        // Half to even, as the drawings always rounded.
        sommets.append(QPoint(static_cast<int>(std::nearbyint(x + rayon * std::cos(t))),
                              static_cast<int>(std::nearbyint(y + rayon * std::sin(t)))));
    }
    canvas.polygone(sommets);
}

// A mode outside 0 to 3 is read as the colour mode, so the table is never indexed out of bounds.
QChar lettre_mode_couleur(int mode)
{
    static const char lettres[] = {'c', 'n', 'g', 't'};
    return QLatin1Char(mode >= 0 && mode < 4 ? lettres[mode] : 'c');
}

Couleur couleur_selon_mode(Couleur c, int mode)
{
    return couleur_impression(c, lettre_mode_couleur(mode));
}

StyleGroupe style_groupe(const Projet& p, const Grille& table, int r, const QString& groupe, int mode_couleur,
                         ProblemesDessin& pb)
{
    // Names the faulty field in a note by the group and the heading in row 0 of the column.
    const auto ou = [&](int c) { return ww(1429).arg(groupe, entete_affichee(table.Cells(c, 0))); };
    StyleGroupe s;
    s.taille = pb.entier(table.Cells(4, r), 9, ou(4));
    s.polyg = pb.entier(table.Cells(5, r), 3, ou(5));
    s.epais = pb.entier(table.Cells(8, r), 2, ou(8));
    // Tilt and fill are flags: whatever the cell holds, not being empty switches them on.
    s.penche = !table.estVide(6, r);
    s.plein = !table.estVide(7, r);
    couleur_groupe(p, mode_couleur, groupe, s.bord, s.fond);
    return s;
}

void symbole_groupe(Canvas& c, const Echelle& e, const StyleGroupe& s, int x, int y)
{
    // The size is a radius, so the symbol is twice as wide as the scaled value.
    const int r = e.dim(s.taille);
    c.definir_style_brosse(StyleBrosse::plein);
    c.definir_couleur_brosse(s.fond);
    c.definir_mode_crayon(s.plein ? ModeCrayon::copie : ModeCrayon::masque);
    c.definir_style_crayon(StyleCrayon::plein);
    c.definir_couleur_crayon(s.bord);
    c.definir_epaisseur_crayon(e.dim(s.epais));
    // The tilt of pi / n is half the angle between two vertices, which turns a square by 45
    // degrees to stand on a corner.
    if (s.polyg < 3 || s.polyg >= 50)
        c.ellipse(x - r, y - r, x + r, y + r);
    else
        polygone_regulier(c, s.polyg, x, y, r, s.penche ? std::numbers::pi / s.polyg : 0.0);
}

void couleur_groupe(const Projet& p, int mode, const QString& groupe, Couleur& couleur_bord,
                    Couleur& couleur_fond)
{
    const Grille& legende = p.tableau.legende;
    const std::array<CouleursGroupe, 31>& couleurs = p.reglages.couleurs_groupes;
    if (mode == mode_noir_blanc) {
        couleur_bord = clBlack;
        couleur_fond = clWhite;
        return;
    }
    // Legend row r goes with colour entry r. Entry 0 stays chosen when no row matches, and the
    // search stops at the end of the shorter table, so at most rows 1 to 30 count. The first match
    // wins, whatever the case of its letters.
    int g = 0;
    for (int r = 1; r < legende.RowCount() && r < static_cast<int>(couleurs.size()); ++r) {
        if (legende.cellule(0, r).compare(groupe, Qt::CaseInsensitive) == 0) {
            g = r;
            break;
        }
    }
    couleur_fond = couleurs[static_cast<size_t>(g)].fond;
    couleur_bord = couleurs[static_cast<size_t>(g)].bord;
    if (mode == mode_gris) {
        couleur_bord = clBlack;
        couleur_fond = couleur_grise(couleur_fond);
    }
}

namespace {

// The font of a text written at an angle: the canvas's, at the height of its first character.
Police police_tournee(Canvas& canvas, const QString& texte, int angle)
{
    // Works on a copy, so the canvas keeps its own font until the caller installs this one. The
    // height is measured in the font in force, so this must run before the change.
    Police tournee = canvas.police();
    tournee.hauteur = canvas.hauteur_texte(texte.left(1));
    tournee.echappement = angle;
    tournee.italique = false;
    return tournee;
}

} // namespace

void texte_oriente(Canvas& canvas, int x, int y, const QString& texte, int angle, Couleur couleur_texte,
                   Couleur couleur_fond, StyleBrosse style_fond, ModeCrayon mode_crayon)
{
    // Returns before anything is touched, so an empty text leaves even the font colour alone.
    if (texte.isEmpty()) return;
    const CouleurGdi brosse = canvas.etat().couleur_brosse;
    const ModeCrayon mode = canvas.etat().mode_crayon;
    const StyleBrosse style = canvas.etat().style_brosse;
    canvas.definir_style_brosse(style_fond);
    canvas.definir_couleur_brosse(couleur_fond);
    canvas.definir_mode_crayon(mode_crayon);
    canvas.definir_couleur_police(couleur_texte);
    if (angle == 0) {
        const int h = canvas.hauteur_texte(QStringLiteral("M"));
        const int w = canvas.largeur_texte(texte);
        canvas.texte_dans_rectangle(x, y, x + w, y + h, texte, AlignementRectangle::centre);
    } else {
        const Police avant = canvas.police();
        canvas.definir_police(police_tournee(canvas, texte, angle));
        canvas.texte(x, y, texte);
        canvas.definir_police(avant);
    }
    canvas.definir_style_brosse(style);
    canvas.definir_couleur_brosse(brosse);
    canvas.definir_mode_crayon(mode);
}

namespace {

// Exact powers of ten from 10^-9 to 10^11.
double puissance_dix(int e)
{
    return std::pow(10.0, e);
}

} // namespace

QSizeF taille_texte_oriente(Canvas& canvas, const QString& texte, int angle)
{
    // Follows the two branches of texte_oriente, including the height of an M for horizontal text;
    // a change to one must be made in the other.
    if (angle == 0) return QSizeF(canvas.largeur_texte(texte), canvas.hauteur_texte(QStringLiteral("M")));
    // Measured in the font texte_oriente writes it with.
    const Police avant = canvas.police();
    canvas.definir_police(police_tournee(canvas, texte, angle));
    const QSizeF taille(canvas.largeur_texte(texte), canvas.hauteur_texte(texte));
    canvas.definir_police(avant);
    return taille;
}

QPolygonF encre_texte_oriente(Canvas& canvas, int x, int y, const QString& texte, int angle)
{
    const QSizeF taille = taille_texte_oriente(canvas, texte, angle);
    // Angles come in tenths of a degree and y grows downwards, hence the minus sign. At 900 the
    // text runs straight up and its underside faces right. The point (x, y) is taken as the start
    // of the line's top edge, which fits text aligned left and top.
    const double a = angle / 10.0 * std::numbers::pi / 180;
    const QPointF le_long(std::cos(a), -std::sin(a)), vers_le_bas(std::sin(a), std::cos(a));
    const QPointF p(x, y);
    // Above the capitals and below the baseline a line's box holds no ink.
    const QPointF haut = p + 0.17 * taille.height() * vers_le_bas,
                  bas = p + 0.8 * taille.height() * vers_le_bas;
    const QPointF w = taille.width() * le_long;
    return QPolygonF({haut, haut + w, bas + w, bas});
}

double graduation_dessus(double x, int& k)
{
    // Decades are tried from the smallest, so the first value above x is the nearest: 25 gives 30
    // with k = 3. The test is strict, so 10 moves on to 20, while 9.5 gives 10 with k = 10. Zero
    // or less gives the smallest step, 10^-9.
    for (int e = -9; e <= 10; ++e) {
        const double echelle = puissance_dix(e);
        for (int m = 1; m <= 10; ++m) {
            if (m * echelle > x) {
                k = m;
                return m * echelle;
            }
        }
    }
    return 10.0;
}

double graduation_dessous(double x, int& k)
{
    // Here the largest decades come first: 25 gives 20 with k = 2, and an exact 10 stays 10 with k
    // = 1. Values under 10^-8, zero and negatives included, fall through to the final return.
    for (int e = 11; e >= -8; --e) {
        const double echelle = puissance_dix(e);
        for (int m = 10; m >= 1; --m) {
            if (m * echelle <= x) {
                k = m;
                return m * echelle;
            }
        }
    }
    return 1.0;
}

void agrandir_points(TablePoints& points, int n)
{
    // One entry more than n lets rows be indexed from 1. Tables never shrink here, and a negative
    // n does nothing.
    if (n >= 0 && points.size() < static_cast<size_t>(n) + 1) points.resize(static_cast<size_t>(n) + 1);
}

void raz_marques_piper(Projet& p)
{
    ReglagesFenetres& rf = p.reglages;
    for (TablePoints* t : {&rf.points_cations, &rf.points_anions, &rf.points_losange}) {
        // The tables may be shorter than the analysis table, so they are grown before being
        // indexed.
        agrandir_points(*t, p.nb_analyse);
        for (int i = 1; i <= p.nb_analyse; ++i)
            (*t)[static_cast<size_t>(i)].deplacee = 0;
    }
    p.donnees_modifiees = true;
}

int ProblemesDessin::entier(const QString& texte, int defaut, const QString& champ)
{
    // An empty text or 4.5 fails the conversion, so the caller gets the default and a note is
    // kept.
    bool ok = false;
    const int v = vue_trim(texte).toInt(&ok);
    if (ok) return v;
    noter(ww(1426).arg(texte, champ, QString::number(defaut)));
    return defaut;
}

void ProblemesDessin::noter(const QString& texte)
{
    // A bad cell read again for each sample therefore gives a single line, in the order first met.
    if (!liste_.contains(texte)) liste_.append(texte);
}

QChar InviteDessin::message_dlg(const QString&, const QString&, const QString& message, const QString&,
                                const QString&)
{
    // The title is dropped here, so the same message under two titles is noted once.
    notes_.noter(message);
    return QLatin1Char('E');
}

bool InviteDessin::confirmer(const QString& texte)
{
    notes_.noter(texte);
    return false;
}
