#pragma once

#include "platform/canvas.h"

#include <QByteArray>

#include <optional>

// Little-endian bytes of a metafile record.
class Octets {
public:
    Octets& u8(quint8 v);
    Octets& u16(quint16 v);
    Octets& i16(qint16 v) { return u16(quint16(v)); }
    Octets& u32(quint32 v);
    Octets& i32(qint32 v) { return u32(quint32(v)); }
    Octets& f32(float v);
    Octets& octets(const QByteArray& b);
    // Zero bytes up to a multiple of n.
    Octets& aligner(int n);
    const QByteArray& donnees() const { return d_; }
    qsizetype taille() const { return d_.size(); }

private:
    QByteArray d_;
};

// 16-bit coordinate of the older formats, clamped rather than wrapped.
qint16 coordonnee_16(int v);

// Values of the drawing records shared by both metafile formats.
namespace gdi {
constexpr quint32 r2_masque = 9; // R2_MASKPEN
constexpr quint32 r2_xor = 7;    // R2_XORPEN
constexpr quint32 r2_copie = 13; // R2_COPYPEN
constexpr quint32 fond_transparent = 1;
constexpr quint32 fond_opaque = 2;
constexpr quint32 ps_null = 5;
constexpr quint32 bs_solid = 0;
constexpr quint32 bs_null = 1;
quint32 style_crayon(StyleCrayon s);
quint32 rop2(ModeCrayon m);
} // namespace gdi

struct CrayonGdi {
    StyleCrayon style = StyleCrayon::plein;
    int epaisseur = 1;
    CouleurGdi couleur = 0;
    bool operator==(const CrayonGdi&) const = default;
};

struct BrosseGdi {
    StyleBrosse style = StyleBrosse::plein;
    CouleurGdi couleur = 0xFFFFFF;
    bool operator==(const BrosseGdi&) const = default;
};

// What the EMF and WMF writers share: each drawing call first brings the
// selected pen, brush, font and the device settings in line with the canvas
// state, writing only what changed, then writes its record.
class CanvasMetafichier : public Canvas {
protected:
    CanvasMetafichier(int largeur, int hauteur);

    // Record writers of the format; objects are created at the given index of
    // the format's object table (lowest free one from premier_indice on).
    virtual quint32 premier_indice() const = 0;
    virtual void ecrire_crayon(quint32 indice, const CrayonGdi& c) = 0;
    virtual void ecrire_brosse(quint32 indice, const BrosseGdi& b) = 0;
    virtual void ecrire_police(quint32 indice, const Police& p) = 0;
    virtual void ecrire_selection(quint32 indice) = 0;
    virtual void ecrire_suppression(quint32 indice) = 0;
    // Device settings, each one 32-bit value in both formats.
    enum class Reglage { rop2, mode_fond, couleur_fond, couleur_texte, alignement };
    virtual void ecrire_reglage(Reglage r, quint32 valeur) = 0;
    virtual void ecrire_deplacement(QPoint p) = 0;
    virtual void ecrire_ligne_vers(QPoint p) = 0;
    // Rectangles as the drawing code gives them: right and bottom excluded.
    virtual void ecrire_rectangle(bool ellipse, int x1, int y1, int x2, int y2) = 0;
    virtual void ecrire_polygone(const QList<QPoint>& sommets, bool ferme) = 0;
    virtual void ecrire_texte(QPoint p, const QString& t) = 0;

    // Deletes the objects still selected (the writer first selects neutral
    // ones where the format has them); called once before the end record.
    void liberer_objets();
    // Size the object table needed.
    quint32 taille_table_objets() const { return plus_grand_ + 1; }

    int largeur() const { return largeur_; }
    int hauteur() const { return hauteur_; }

    void dessiner_ligne(QPoint de, QPoint a) override;
    void dessiner_rectangle(const QRect& r, bool contour) override;
    void dessiner_ellipse(const QRect& r) override;
    void dessiner_polygone(const QList<QPoint>& sommets, bool ferme) override;
    void dessiner_texte(QPoint p, const QString& t) override;

private:
    template <class T, class F>
    void choisir(std::optional<std::pair<T, quint32>>& choisi, const T& voulu, F creer);
    void preparer_trace(const CrayonGdi& crayon, const BrosseGdi& brosse, ModeCrayon mode);
    void liberer(quint32 indice);
    void regler(std::optional<quint32>& ecrit, Reglage r, quint32 voulu);

    int largeur_;
    int hauteur_;
    std::optional<std::pair<CrayonGdi, quint32>> crayon_;
    std::optional<std::pair<BrosseGdi, quint32>> brosse_;
    std::optional<std::pair<Police, quint32>> police_;
    std::optional<quint32> rop2_, mode_fond_, alignement_, couleur_fond_, couleur_texte_;
    std::optional<QPoint> position_ecrite_;
    QList<quint32> utilises_;
    quint32 plus_grand_ = 0;
};
