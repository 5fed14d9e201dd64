#pragma once

#include "core/couleurs.h"

#include <array>

class QPainter;
class QRect;
class QWidget;

// One horizontal band of a gradient: rows haut .. bas - 1 (empty when equal).
struct BandeDegrade {
    int haut = 0;
    int bas = 0;
    Couleur couleur = 0;
};

// Paints a window's background in 256 bands from one colour at the top to
// another at the bottom.
class TDegradeClass {
public:
    // The 256 bands of a client area hauteur pixels high.
    std::array<BandeDegrade, 256> bandes(int hauteur, Couleur couleur1, Couleur couleur2);
    // Paints zone through p.
    void degrade(QPainter& p, const QRect& zone, Couleur couleur1, Couleur couleur2);
    // Paints the client area of fenetre; call it from its paint event.
    void degrade(QWidget* fenetre, Couleur couleur1, Couleur couleur2);

private:
    int rouge_debut_ = 0, vert_debut_ = 0, bleu_debut_ = 0;
    int ecart_rouge_ = 0, ecart_vert_ = 0, ecart_bleu_ = 0;
};

// a * b / c rounded to the nearest, halves away from zero.
int mul_div(int a, int b, int c);
