/*
 * Translates canvas drawing calls into the record writers that a metafile format supplies. Each
 * call first goes through choisir for pen, brush or font and through regler for device settings;
 * both remember what the file already holds and write only differences. The geometry or text
 * record follows, since it is drawn with whatever is selected at that point. Object indices are
 * handed out from utilises_, and plus_grand_ keeps the highest one for the format's header. Octets
 * supplies the little-endian bytes of the records.
 */
#include "platform/canvas_metafichier.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

Octets& Octets::u8(quint8 v)
{
    d_.append(char(v));
    return *this;
}

Octets& Octets::u16(quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    d_.append(b, 2);
    return *this;
}

Octets& Octets::u32(quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    d_.append(b, 4);
    return *this;
}

Octets& Octets::f32(float v)
{
    quint32 bits;
    std::memcpy(&bits, &v, 4);
    return u32(bits);
}

Octets& Octets::octets(const QByteArray& b)
{
    d_.append(b);
    return *this;
}

Octets& Octets::aligner(int n)
{
    // An aligned buffer stays as it is: with n = 4, 6 bytes grow to 8 and 8 stay 8.
    while (d_.size() % n)
        d_.append('\0');
    return *this;
}

qint16 coordonnee_16(int v)
{
    // A plain cast would turn 40000 into -25536 and throw the point to the other side; clamping
    // gives 32767.
    return qint16(std::clamp(v, -32768, 32767));
}

quint32 gdi::style_crayon(StyleCrayon s)
{
    switch (s) {
    case StyleCrayon::tirets:
        return 1;
    case StyleCrayon::points:
        return 2;
    case StyleCrayon::tiret_point:
        return 3;
    case StyleCrayon::tiret_point_point:
        return 4;
    case StyleCrayon::aucun:
        return ps_null;
    default:
        return 0;
    }
}

quint32 gdi::rop2(ModeCrayon m)
{
    switch (m) {
    case ModeCrayon::masque:
        return r2_masque;
    case ModeCrayon::ou_exclusif:
        return r2_xor;
    default:
        return r2_copie;
    }
}

CanvasMetafichier::CanvasMetafichier(int largeur, int hauteur) : largeur_(largeur), hauteur_(hauteur) {}

// The new object is created and selected before the old one is deleted, so a selected object is
// never deleted. The two therefore exist together for a moment and need different indices: with
// pen 1 and brush 2, a new pen takes 3, then 1 is freed and goes to the next object created.
template <class T, class F>
void CanvasMetafichier::choisir(std::optional<std::pair<T, quint32>>& choisi, const T& voulu, F creer)
{
    if (choisi && choisi->first == voulu) return;
    quint32 i = premier_indice();
    while (utilises_.contains(i))
        ++i;
    utilises_.append(i);
    // Never lowered when an object is freed, because the table must hold the peak, not the final
    // count.
    plus_grand_ = std::max(plus_grand_, i);
    (this->*creer)(i, voulu);
    ecrire_selection(i);
    if (choisi) liberer(choisi->second);
    choisi = std::make_pair(voulu, i);
}

void CanvasMetafichier::liberer(quint32 indice)
{
    ecrire_suppression(indice);
    utilises_.removeOne(indice);
}

void CanvasMetafichier::liberer_objets()
{
    if (crayon_) liberer(crayon_->second);
    if (brosse_) liberer(brosse_->second);
    if (police_) liberer(police_->second);
    crayon_.reset();
    brosse_.reset();
    police_.reset();
}

void CanvasMetafichier::preparer_trace(const CrayonGdi& crayon, const BrosseGdi& brosse, ModeCrayon mode)
{
    choisir(crayon_, crayon, &CanvasMetafichier::ecrire_crayon);
    choisir(brosse_, brosse, &CanvasMetafichier::ecrire_brosse);
    regler(rop2_, Reglage::rop2, gdi::rop2(mode));
}

void CanvasMetafichier::regler(std::optional<quint32>& ecrit, Reglage r, quint32 voulu)
{
    // An unset optional equals no value, so the first use of a setting is written even if it
    // matches the reader's default.
    if (ecrit == voulu) return;
    ecrire_reglage(r, voulu);
    ecrit = voulu;
}

namespace {
CrayonGdi crayon_de(const EtatCanvas& e)
{
    return {e.style_crayon, e.epaisseur_crayon, e.couleur_crayon};
}
BrosseGdi brosse_de(const EtatCanvas& e)
{
    return {e.style_brosse, e.couleur_brosse};
}
} // namespace

void CanvasMetafichier::dessiner_ligne(QPoint de, QPoint a)
{
    preparer_trace(crayon_de(etat()), brosse_de(etat()), etat().mode_crayon);
    // A line starting where the last one ended needs no move: (0, 0) to (10, 0), then on to (10,
    // 5), writes one move and two lines.
    if (position_ecrite_ != de) ecrire_deplacement(de);
    ecrire_ligne_vers(a);
    position_ecrite_ = a;
}

void CanvasMetafichier::dessiner_rectangle(const QRect& r, bool contour)
{
    if (contour) {
        preparer_trace(crayon_de(etat()), brosse_de(etat()), etat().mode_crayon);
        // QRect::right() is the last column inside, while the record wants the excluded edge,
        // hence the added 1.
        ecrire_rectangle(false, r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    } else {
        // FillRect: the brush alone, copied whatever the pen mode; a rectangle
        // without pen fills one pixel less on the right and at the bottom,
        // hence the extra pixel.
        if (etat().style_brosse == StyleBrosse::vide) return;
        preparer_trace(CrayonGdi{StyleCrayon::aucun, 1, 0}, brosse_de(etat()), ModeCrayon::copie);
        ecrire_rectangle(false, r.left(), r.top(), r.right() + 2, r.bottom() + 2);
    }
}

void CanvasMetafichier::dessiner_ellipse(const QRect& r)
{
    preparer_trace(crayon_de(etat()), brosse_de(etat()), etat().mode_crayon);
    ecrire_rectangle(true, r.left(), r.top(), r.right() + 1, r.bottom() + 1);
}

void CanvasMetafichier::dessiner_polygone(const QList<QPoint>& sommets, bool ferme)
{
    preparer_trace(crayon_de(etat()), brosse_de(etat()), etat().mode_crayon);
    ecrire_polygone(sommets, ferme);
}

namespace {
// The font's ascent, from the top of its cell down to the baseline, pixels.
int montee_police(const Police& p)
{
    const int taille = taille_pixels_police(p);
    // Font metrics need a QGuiApplication; without one the ascent is estimated, 18 for a 20 pixel
    // font.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return int(std::lround(taille * 0.9));
    QFont f(p.nom);
    f.setPixelSize(taille);
    f.setBold(p.gras);
    f.setItalic(p.italique);
    return int(std::lround(QFontMetricsF(f).ascent()));
}
} // namespace

void CanvasMetafichier::dessiner_texte(QPoint p, const QString& t)
{
    const EtatCanvas& e = etat();
    choisir(police_, e.police, &CanvasMetafichier::ecrire_police);
    regler(couleur_texte_, Reglage::couleur_texte, e.police.couleur);
    regler(mode_fond_, Reglage::mode_fond, e.fond_opaque ? gdi::fond_opaque : gdi::fond_transparent);
    if (e.fond_opaque) regler(couleur_fond_, Reglage::couleur_fond, e.couleur_brosse);
    // Written from where the text starts, on its baseline, as the screen
    // places it: a reader measuring with other fonts would otherwise centre,
    // right-align or lower it somewhere else.
    const QSize taille = mesure_texte_police(e.police, t);
    // le_long leads from the reference point to the text's start along the baseline; en_travers
    // leads down to the baseline. With height 20 and ascent 16, top alignment gives 16, bottom
    // alignment -4 and baseline alignment 0.
    const double le_long = decalage_horizontal(e.alignement_texte, taille.width());
    const int montee = montee_police(e.police);
    double en_travers = 0;
    switch (e.alignement_texte & alignement::masque_vertical) {
    case alignement::haut:
        en_travers = montee;
        break;
    case alignement::bas:
        en_travers = -(taille.height() - montee);
        break;
    default:
        break;
    }
    // Along the baseline (cos, -sin) and down across it (sin, cos), y downward.
    const double angle = e.police.echappement / 10.0 * std::numbers::pi / 180;
    // The escapement is in tenths of a degree, counter-clockwise. At 900, c is 0 and s is 1, so a
    // le_long of 10 moves the start 10 pixels up and an en_travers of 10 moves it 10 pixels right.
    const double c = std::cos(angle), s = std::sin(angle);
    const QPoint debut(p.x() + static_cast<int>(std::lround(le_long * c + en_travers * s)),
                       p.y() + static_cast<int>(std::lround(-le_long * s + en_travers * c)));
    // The same value for every text, so it is written only once per file.
    regler(alignement_, Reglage::alignement, quint32(alignement::gauche | alignement::ligne_de_base));
    ecrire_texte(debut, t);
}
