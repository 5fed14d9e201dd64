#include "platform/canvas_emf.h"

#include <cmath>

namespace {
// Stock objects selected before ours are deleted at the end.
constexpr quint32 stock = 0x80000000;
constexpr quint32 white_brush = stock | 0, black_pen = stock | 7, device_default_font = stock | 14;
constexpr quint32 mm_text = 1;
constexpr quint32 gm_compatible = 1;

Octets& rect(Octets& o, int x1, int y1, int x2, int y2)
{
    return o.i32(x1).i32(y1).i32(x2).i32(y2);
}
} // namespace

CanvasEmf::CanvasEmf(int largeur, int hauteur, const QString& createur, const QString& description)
    : CanvasMetafichier(largeur, hauteur)
{
    if (!createur.isEmpty() || !description.isEmpty())
        description_ = createur + QChar(0) + description + QChar(0) + QChar(0);
    enregistrement_u32(emr::setmapmode, mm_text);
}

void CanvasEmf::enregistrement(quint32 type, const Octets& parametres)
{
    Octets o;
    o.u32(type).u32(quint32(8 + parametres.taille())).octets(parametres.donnees());
    corps_.append(o.donnees());
    ++nb_enregistrements_;
}

void CanvasEmf::enregistrement_u32(quint32 type, quint32 valeur)
{
    enregistrement(type, Octets().u32(valeur));
}

void CanvasEmf::ecrire_crayon(quint32 indice, const CrayonGdi& c)
{
    enregistrement(emr::createpen, Octets()
                                       .u32(indice)
                                       .u32(gdi::style_crayon(c.style))
                                       .i32(std::max(1, c.epaisseur))
                                       .i32(0)
                                       .u32(c.couleur));
}

void CanvasEmf::ecrire_brosse(quint32 indice, const BrosseGdi& b)
{
    enregistrement(emr::createbrushindirect,
                   Octets()
                       .u32(indice)
                       .u32(b.style == StyleBrosse::plein ? gdi::bs_solid : gdi::bs_null)
                       .u32(b.couleur)
                       .u32(0));
}

void CanvasEmf::ecrire_police(quint32 indice, const Police& p)
{
    Octets o;
    // The orientation repeats the escapement: in the compatible graphics mode
    // they are one angle, and some readers look only at the orientation.
    // The height is written as the em size the advances are measured with: a
    // cell height would leave the size to whatever font the reader puts in
    // the face's place, and the advances would no longer fit its letters.
    o.u32(indice)
        .i32(-taille_pixels_police(p))
        .i32(0)
        .i32(p.echappement)
        .i32(p.echappement)
        .i32(p.gras ? 700 : 400);
    o.u8(p.italique).u8(0).u8(0).u8(0 /* ANSI */).u8(4 /* TT */).u8(0).u8(2 /* proof */).u8(0);
    const QString nom = p.nom.left(31);
    for (int i = 0; i < 32; ++i)
        o.u16(i < nom.size() ? nom.at(i).unicode() : 0);
    enregistrement(emr::extcreatefontindirectw, o);
}

void CanvasEmf::ecrire_selection(quint32 indice)
{
    enregistrement_u32(emr::selectobject, indice);
}

void CanvasEmf::ecrire_suppression(quint32 indice)
{
    enregistrement_u32(emr::deleteobject, indice);
}

void CanvasEmf::ecrire_reglage(Reglage r, quint32 valeur)
{
    static constexpr quint32 types[] = {emr::setrop2, emr::setbkmode, emr::setbkcolor, emr::settextcolor,
                                        emr::settextalign};
    enregistrement_u32(types[int(r)], valeur);
}

void CanvasEmf::ecrire_deplacement(QPoint p)
{
    enregistrement(emr::movetoex, Octets().i32(p.x()).i32(p.y()));
}

void CanvasEmf::ecrire_ligne_vers(QPoint p)
{
    enregistrement(emr::lineto, Octets().i32(p.x()).i32(p.y()));
}

void CanvasEmf::ecrire_rectangle(bool ellipse, int x1, int y1, int x2, int y2)
{
    Octets o;
    enregistrement(ellipse ? emr::ellipse : emr::rectangle, rect(o, x1, y1, x2, y2));
}

void CanvasEmf::ecrire_polygone(const QList<QPoint>& sommets, bool ferme)
{
    QRect b;
    for (const QPoint& s : sommets)
        b |= QRect(s, QSize(1, 1));
    Octets o;
    rect(o, b.left(), b.top(), b.right(), b.bottom()).u32(quint32(sommets.size()));
    for (const QPoint& s : sommets)
        o.i16(coordonnee_16(s.x())).i16(coordonnee_16(s.y()));
    o.aligner(4);
    enregistrement(ferme ? emr::polygon16 : emr::polyline16, o);
}

void CanvasEmf::ecrire_texte(QPoint p, const QString& t)
{
    // Advance of each character, from the same measure the canvas gives.
    QList<quint32> avances;
    int total = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const int fin = mesure_texte_police(police(), t.left(i + 1)).width();
        avances.append(quint32(std::max(0, fin - total)));
        total = fin;
    }
    const int h = mesure_texte_police(police(), t).height();
    // The text starts at its reference point (see dessiner_texte).
    const int gauche = p.x();

    constexpr quint32 debut_texte = 76; // record header, bounds, mode, scales, EmrText
    const quint32 taille_texte = quint32((t.size() * 2 + 3) / 4 * 4);
    const float echelle = pas_pixel / 100.0f;
    Octets o;
    rect(o, gauche, p.y() - h, gauche + total, p.y() + h).u32(gm_compatible).f32(echelle).f32(echelle);
    o.i32(p.x()).i32(p.y()).u32(quint32(t.size())).u32(debut_texte).u32(0);
    rect(o, 0, 0, -1, -1).u32(debut_texte + taille_texte);
    for (QChar c : t)
        o.u16(c.unicode());
    o.aligner(4);
    for (quint32 a : avances)
        o.u32(a);
    enregistrement(emr::exttextoutw, o);
}

QByteArray CanvasEmf::terminer()
{
    if (!fichier_.isEmpty()) return fichier_;
    enregistrement_u32(emr::selectobject, black_pen);
    enregistrement_u32(emr::selectobject, white_brush);
    enregistrement_u32(emr::selectobject, device_default_font);
    liberer_objets();
    enregistrement(emr::eof, Octets().u32(0).u32(16).u32(20));

    // Header with both extensions (pixel format, micrometres), then the
    // description in UTF-16.
    constexpr quint32 taille_entete = 108;
    Octets desc;
    for (QChar c : description_)
        desc.u16(c.unicode());
    desc.aligner(4);
    const quint32 taille_record = taille_entete + quint32(desc.taille());
    const int l = largeur(), h = hauteur();
    const int l_mm100 = int(std::lround(double(l) * pas_pixel / 100.0));
    const int h_mm100 = int(std::lround(double(h) * pas_pixel / 100.0));
    Octets e;
    e.u32(emr::header).u32(taille_record);
    rect(e, 0, 0, l - 1, h - 1);
    rect(e, 0, 0, l_mm100 - 1, h_mm100 - 1);
    e.u32(0x464D4520).u32(0x10000);
    e.u32(quint32(taille_record + corps_.size())).u32(nb_enregistrements_ + 1);
    e.u16(quint16(taille_table_objets())).u16(0);
    e.u32(quint32(description_.size())).u32(description_.isEmpty() ? 0 : taille_entete);
    e.u32(0);
    // Reference device: the drawing's own size at the export's pitch.
    e.i32(l).i32(h).i32(std::max(1, l_mm100 / 100)).i32(std::max(1, h_mm100 / 100));
    e.u32(0).u32(0).u32(0);
    e.i32(l_mm100 * 10).i32(h_mm100 * 10);
    e.octets(desc.donnees());
    fichier_ = e.donnees() + corps_;
    return fichier_;
}
