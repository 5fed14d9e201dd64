#pragma once

#include "platform/canvas_metafichier.h"

// A Windows metafile (WMF) with its placeable header, in pixels at 96 per
// inch. 16-bit coordinates (clamped) and 8-bit texts in Windows-1252 (a
// character outside it becomes '?'). terminer() gives the file's bytes.
class CanvasWmf : public CanvasMetafichier {
public:
    CanvasWmf(int largeur, int hauteur);

    QByteArray terminer();

    static constexpr quint32 cle_placable = 0x9AC6CDD7;
    static constexpr int unites_par_pouce = 96;

protected:
    quint32 premier_indice() const override { return 0; }
    void ecrire_crayon(quint32 indice, const CrayonGdi& c) override;
    void ecrire_brosse(quint32 indice, const BrosseGdi& b) override;
    void ecrire_police(quint32 indice, const Police& p) override;
    void ecrire_selection(quint32 indice) override;
    void ecrire_suppression(quint32 indice) override;
    void ecrire_reglage(Reglage r, quint32 valeur) override;
    void ecrire_deplacement(QPoint p) override;
    void ecrire_ligne_vers(QPoint p) override;
    void ecrire_rectangle(bool ellipse, int x1, int y1, int x2, int y2) override;
    void ecrire_polygone(const QList<QPoint>& sommets, bool ferme) override;
    void ecrire_texte(QPoint p, const QString& t) override;

private:
    void enregistrement(quint16 fonction, const Octets& parametres);
    void enregistrement_u16(quint16 fonction, quint16 valeur);
    void enregistrement_point(quint16 fonction, int x, int y);

    QByteArray corps_;
    quint32 plus_long_ = 0;
    QByteArray fichier_;
};

// Record functions of the Windows metafile format.
namespace meta {
constexpr quint16 eof = 0x0000, setbkmode = 0x0102, setrop2 = 0x0104, settextalign = 0x012E,
                  selectobject = 0x012D, deleteobject = 0x01F0, setbkcolor = 0x0201, settextcolor = 0x0209,
                  setwindoworg = 0x020B, setwindowext = 0x020C, lineto = 0x0213, moveto = 0x0214,
                  polygon = 0x0324, polyline = 0x0325, ellipse = 0x0418, rectangle = 0x041B, textout = 0x0521,
                  createpenindirect = 0x02FA, createfontindirect = 0x02FB, createbrushindirect = 0x02FC;
}

// Text of a WMF record: Windows-1252, '?' for what it cannot hold.
QByteArray texte_cp1252(const QString& t);
