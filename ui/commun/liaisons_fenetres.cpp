/*
 * Holds the single shared set of links between windows and the default actions that work before
 * any wiring.
 */
#include "ui/commun/liaisons_fenetres.h"

#include "core/langue.h"
#include "core/reglages_fenetres.h"
#include "platform/bureau.h"
#include "platform/invite.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>

LiaisonsFenetres& liaisons()
{
    static LiaisonsFenetres l;
    return l;
}

void LiaisonsFenetres::quitter_sans_question()
{
    QCoreApplication::quit();
}

QList<Grille*> LiaisonsFenetres::tables_groupes_xy()
{
    return {&reglages_fenetres().xy.groupes};
}

void LiaisonsFenetres::ouvrir_avec_le_bureau(const QString& chemin)
{
    // The leading :: selects the global function; without it the method would call itself.
    if (!::ouvrir_avec_le_bureau(chemin)) invite().afficher(ww(1761).arg(QDir::toNativeSeparators(chemin)));
}

bool LiaisonsFenetres::choisir_couleur_dialogue(Couleur& couleur, QWidget* parent)
{
    const QColor c = QColorDialog::getColor(en_qcolor(couleur), parent);
    // A cancelled dialog returns an invalid colour, and couleur keeps its value.
    if (!c.isValid()) return false;
    couleur = de_qcolor(c);
    return true;
}
