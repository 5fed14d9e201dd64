/*
 * Turns drawing calls into the bytes of a Windows metafile. The constructor sets the window, then
 * the ecrire_ overrides pack their parameters for enregistrement(), which appends a record to
 * corps_ and tracks the longest in plus_long_. terminer() ends the list and puts both headers in
 * front, since they need the final sizes; later drawing no longer reaches the file.
 */
#include "platform/canvas_wmf.h"

#include "platform/fichier_texte.h"

CanvasWmf::CanvasWmf(int largeur, int hauteur) : CanvasMetafichier(largeur, hauteur)
{
    enregistrement_point(meta::setwindoworg, 0, 0);
    enregistrement_point(meta::setwindowext, largeur, hauteur);
}

QByteArray texte_cp1252(const QString& t)
{
    QByteArray r;
    for (QChar c : t) {
        // A character stored as a surrogate pair is two QChars and so gives two '?'.
        const QString un(c);
        r.append(tient_en_cp1252(un) ? encoder_texte(un) : QByteArray("?"));
    }
    return r;
}

void CanvasWmf::enregistrement(quint16 fonction, const Octets& parametres)
{
    // Sizes count 16-bit words: two for the size itself, one for the function, then the
    // parameters, which must fill whole words. A point's 4 bytes give 3 + 2 = 5.
    const quint32 mots = quint32(3 + parametres.taille() / 2);
    Octets o;
    o.u32(mots).u16(fonction).octets(parametres.donnees());
    corps_.append(o.donnees());
    plus_long_ = std::max(plus_long_, mots);
}

void CanvasWmf::enregistrement_u16(quint16 fonction, quint16 valeur)
{
    enregistrement(fonction, Octets().u16(valeur));
}

// Points of the older format are stored y first.
void CanvasWmf::enregistrement_point(quint16 fonction, int x, int y)
{
    enregistrement(fonction, Octets().i16(coordonnee_16(y)).i16(coordonnee_16(x)));
}

// The index is not written: a WMF reader puts a new object in the lowest free slot, so the
// caller's numbering must follow the same rule.
void CanvasWmf::ecrire_crayon(quint32, const CrayonGdi& c)
{
    enregistrement(meta::createpenindirect, Octets()
                                                .u16(quint16(gdi::style_crayon(c.style)))
                                                .i16(coordonnee_16(std::max(1, c.epaisseur)))
                                                .i16(0)
                                                .u32(c.couleur));
}

void CanvasWmf::ecrire_brosse(quint32, const BrosseGdi& b)
{
    enregistrement(meta::createbrushindirect,
                   Octets()
                       .u16(quint16(b.style == StyleBrosse::plein ? gdi::bs_solid : gdi::bs_null))
                       .u32(b.couleur)
                       .u16(0));
}

void CanvasWmf::ecrire_police(quint32, const Police& p)
{
    Octets o;
    // Orientation = escapement, and the height as the em size the texts were
    // placed with, as in the EMF writer.
    o.i16(coordonnee_16(-taille_pixels_police(p)))
        .i16(0)
        .i16(coordonnee_16(p.echappement))
        .i16(coordonnee_16(p.echappement));
    o.i16(p.gras ? 700 : 400);
    o.u8(p.italique).u8(0).u8(0).u8(0 /* ANSI */).u8(4 /* TT */).u8(0).u8(2 /* proof */).u8(0);
    // The face name takes at most 32 bytes with its zero, hence 31. "Arial" gives 18 fixed bytes +
    // 6 = 24, a record of 15 words.
    QByteArray nom = texte_cp1252(p.nom).left(31);
    nom.append('\0');
    o.octets(nom).aligner(2);
    enregistrement(meta::createfontindirect, o);
}

void CanvasWmf::ecrire_selection(quint32 indice)
{
    enregistrement_u16(meta::selectobject, quint16(indice));
}

void CanvasWmf::ecrire_suppression(quint32 indice)
{
    enregistrement_u16(meta::deleteobject, quint16(indice));
}

// The 16-bit settings are followed by a reserved word: 32 bits for all.
void CanvasWmf::ecrire_reglage(Reglage r, quint32 valeur)
{
    // Indexed by the value of Reglage, so the order here must match its enumerators.
    static constexpr quint16 fonctions[] = {meta::setrop2, meta::setbkmode, meta::setbkcolor,
                                            meta::settextcolor, meta::settextalign};
    enregistrement(fonctions[int(r)], Octets().u32(valeur));
}

void CanvasWmf::ecrire_deplacement(QPoint p)
{
    enregistrement_point(meta::moveto, p.x(), p.y());
}

void CanvasWmf::ecrire_ligne_vers(QPoint p)
{
    enregistrement_point(meta::lineto, p.x(), p.y());
}

void CanvasWmf::ecrire_rectangle(bool ellipse, int x1, int y1, int x2, int y2)
{
    // The format stores the corners backwards: 10, 20, 30, 40 is written 40, 30, 20, 10.
    enregistrement(
        ellipse ? meta::ellipse : meta::rectangle,
        Octets().i16(coordonnee_16(y2)).i16(coordonnee_16(x2)).i16(coordonnee_16(y1)).i16(coordonnee_16(x1)));
}

void CanvasWmf::ecrire_polygone(const QList<QPoint>& sommets, bool ferme)
{
    Octets o;
    // Unlike single points, vertices are stored x first, after their count.
    o.i16(coordonnee_16(int(sommets.size())));
    for (const QPoint& s : sommets)
        o.i16(coordonnee_16(s.x())).i16(coordonnee_16(s.y()));
    enregistrement(ferme ? meta::polygon : meta::polyline, o);
}

void CanvasWmf::ecrire_texte(QPoint p, const QString& t)
{
    const QByteArray octets = texte_cp1252(t);
    Octets o;
    // The count leaves out the padding: "abc" is stored as 3, then four bytes.
    o.i16(qint16(octets.size())).octets(octets).aligner(2);
    o.i16(coordonnee_16(p.y())).i16(coordonnee_16(p.x()));
    enregistrement(meta::textout, o);
}

QByteArray CanvasWmf::terminer()
{
    // A second call returns the same bytes instead of adding another end record.
    if (!fichier_.isEmpty()) return fichier_;
    liberer_objets();
    enregistrement(meta::eof, Octets());

    Octets placable;
    placable.u32(cle_placable).u16(0);
    placable.i16(0).i16(0).i16(coordonnee_16(largeur())).i16(coordonnee_16(hauteur()));
    placable.u16(unites_par_pouce).u32(0);
    quint16 somme = 0;
    // The checksum is the XOR of the ten words before it, low byte first; quint8 keeps a negative
    // char from spreading into the high byte.
    for (int i = 0; i < 10; ++i)
        somme ^=
            quint16(quint8(placable.donnees().at(2 * i)) | (quint8(placable.donnees().at(2 * i + 1)) << 8));
    placable.u16(somme);

    constexpr quint32 mots_entete = 9;
    Octets entete;
    entete.u16(1).u16(quint16(mots_entete)).u16(0x0300);
    // The total leaves out the placeable header: with just the two window records and eof it is 9
    // + 5 + 5 + 3 = 22 words.
    entete.u32(quint32(mots_entete + corps_.size() / 2));
    entete.u16(quint16(taille_table_objets())).u32(plus_long_).u16(0);
    fichier_ = placable.donnees() + entete.donnees() + corps_;
    return fichier_;
}
