/*
 * Builds a scrollable column of controls. The layout is installed on contenu before setWidget,
 * which hands contenu to the scroll area; couche is initialised from contenu, so the member order
 * in the struct matters.
 */
#include "diagrams/colonne_controles.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

ColonneControles::ColonneControles(QFrame* panneau, bool remplir)
    : defilement(new QScrollArea(panneau)), contenu(new QWidget), couche(new QVBoxLayout(contenu))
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
