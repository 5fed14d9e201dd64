/*
 * Cuts a height into 256 bands, gives each an interpolated colour and fills them with a painter.
 * The widget overload opens a painter and passes it to the other overload, which takes its bands
 * from `bandes`; the start colour and differences kept in the object are overwritten on each call.
 */
#include "ui/commun/degradeur.h"

#include <QPainter>
#include <QWidget>

#include <cstdlib>

int mul_div(int a, int b, int c)
{
    if (c == 0) return -1;
    const long long n = static_cast<long long>(a) * b;
    const long long an = std::llabs(n), ac = std::llabs(static_cast<long long>(c));
    // Rounds on absolute values, then restores the sign: -5 * 1 / 2 gives (5 + 1) / 2 = 3, hence
    // -3.
    const long long q = (an + ac / 2) / ac;
    return static_cast<int>((n < 0) != (c < 0) ? -q : q);
}

std::array<BandeDegrade, 256> TDegradeClass::bandes(int hauteur, Couleur couleur1, Couleur couleur2)
{
    rouge_debut_ = rouge(couleur1);
    vert_debut_ = vert(couleur1);
    bleu_debut_ = bleu(couleur1);
    ecart_rouge_ = rouge(couleur2) - rouge_debut_;
    ecart_vert_ = vert(couleur2) - vert_debut_;
    ecart_bleu_ = bleu(couleur2) - bleu_debut_;
    std::array<BandeDegrade, 256> b;
    for (int i = 0; i < 256; ++i) {
        b[i].haut = mul_div(i, hauteur, 256);
        // The same expression as the next band's top, so bands neither overlap nor leave gaps.
        b[i].bas = mul_div(i + 1, hauteur, 256);
        // Dividing by 255 makes the last band exactly `couleur2`.
        b[i].couleur = rgb((rouge_debut_ + mul_div(i, ecart_rouge_, 255)) & 0xFF,
                           (vert_debut_ + mul_div(i, ecart_vert_, 255)) & 0xFF,
                           (bleu_debut_ + mul_div(i, ecart_bleu_, 255)) & 0xFF);
    }
    return b;
}

void TDegradeClass::degrade(QPainter& p, const QRect& zone, Couleur couleur1, Couleur couleur2)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (const BandeDegrade& b : bandes(zone.height(), couleur1, couleur2)) {
        if (b.bas > b.haut)
            p.fillRect(QRect(zone.left(), zone.top() + b.haut, zone.width(), b.bas - b.haut),
                       en_qcolor(b.couleur));
    }
    p.restore();
}

void TDegradeClass::degrade(QWidget* fenetre, Couleur couleur1, Couleur couleur2)
{
    if (!fenetre) return;
    QPainter p(fenetre);
    degrade(p, fenetre->rect(), couleur1, couleur2);
}
