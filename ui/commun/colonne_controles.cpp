/*
 * Wraps one content widget in a scroll area and stacks rows of controls in its vertical layout.
 * Labels and buttons are first created as children of the content widget, then `ligne` places
 * them; `largeur_colonne` measures the widest row, so it is called once the rows are in.
 */
#include "ui/commun/colonne_controles.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

ColonneControles::ColonneControles(QFrame* panneau, bool remplir, QObject* fenetre)
    : defilement(new QScrollArea(panneau)), contenu(new QWidget), couche(new QVBoxLayout(contenu)),
      fenetre(fenetre)
{
    defilement->setObjectName(QStringLiteral("defilement_panneau"));
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    couche->setContentsMargins(4, 4, 4, 4);
    couche->setSpacing(2);
    defilement->setWidget(contenu);
    if (remplir) {
        auto* cadre = new QVBoxLayout(panneau);
        cadre->setContentsMargins(0, 0, 0, 0);
        cadre->addWidget(defilement);
    }
}

QLabel* ColonneControles::etiquette(const char* nom, const QString& texte, QWidget* parent) const
{
    return nomme(new QLabel(texte, parent ? parent : contenu), nom);
}

void ColonneControles::ligne(std::initializer_list<QWidget*> controles, QVBoxLayout* dans) const
{
    auto* h = new QHBoxLayout;
    h->setSpacing(2);
    // `addLayout` hands the row to the layout that receives it, so nothing here has to delete it.
    for (QWidget* w : controles)
        h->addWidget(w);
    (dans ? dans : couche)->addLayout(h);
}

int largeur_colonne(const QScrollArea* defilement)
{
    const QWidget* contenu = defilement->widget();
    // The bar's size hint counts even while the bar is hidden, which keeps room for it when it
    // appears.
    const int barre = defilement->verticalScrollBar()->sizeHint().width();
    return (contenu ? contenu->sizeHint().width() : 0) + barre + 2 * defilement->frameWidth();
}
