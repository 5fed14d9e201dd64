#pragma once

#include "platform/canvas_metafichier.h"

// An enhanced metafile (EMF) written record by record, in pixels of a
// reference device at 2643 hundredths of a millimetre per 100 pixels (the
// export's pixel pitch). terminer() closes it and gives the file's bytes.
class CanvasEmf : public CanvasMetafichier {
public:
    // createur and description form the header's description text (empty: none).
    CanvasEmf(int largeur, int hauteur, const QString& createur = {}, const QString& description = {});

    // Closes the file: neutral objects selected, ours deleted, end record,
    // header completed. Drawing after it is ignored; later calls give the
    // same bytes.
    QByteArray terminer();

    // Hundredths of a millimetre per 100 pixels.
    static constexpr int pas_pixel = 2643;

protected:
    quint32 premier_indice() const override { return 1; }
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
    void enregistrement(quint32 type, const Octets& parametres);
    void enregistrement_u32(quint32 type, quint32 valeur);

    QString description_;
    QByteArray corps_;
    quint32 nb_enregistrements_ = 0;
    QByteArray fichier_;
};

// Record types of the enhanced metafile format.
namespace emr {
constexpr quint32 header = 1, polygon16 = 86, polyline16 = 87, eof = 14, setmapmode = 17, setbkmode = 18,
                  setrop2 = 20, settextalign = 22, settextcolor = 24, setbkcolor = 25, movetoex = 27,
                  selectobject = 37, createpen = 38, createbrushindirect = 39, deleteobject = 40,
                  ellipse = 42, rectangle = 43, lineto = 54, exttextoutw = 84, extcreatefontindirectw = 82;
}
