/*
 * Builds the right-hand panel that two diagram windows share and fills its first rows with
 * commands. What differs between the windows arrives as functions in commandes; the rest calls the
 * common handlers of the base class.
 */
#include "ui/diagrammes/colonne_stiff.h"

#include "core/couleurs.h"
#include "ui/commun/applique_langue.h"
#include "ui/commun/liaisons_fenetres.h"

#include <QFrame>
#include <QPushButton>

ColonneControles TFormColonneStiff::ouvrir_colonne(const Commandes& commandes)
{
    Panel1 = nomme(new QFrame(this), "Panel1");
    Panel1->resize(300, height());
    ColonneControles colonne(Panel1, false, this);
    // Kept because the column object goes back to the caller, while the window still needs the
    // scroll area.
    defilement_panneau_ = colonne.defilement;

    Button4 = colonne.bouton("Button4", QStringLiteral("Enregistrer l'image"), commandes.enregistrer);
    BitBtn1 = colonne.bouton("BitBtn1", QStringLiteral("Presse papier"), [this] { BitBtn1Click(); });
    colonne.ligne({Button4, BitBtn1});
    Button7 = colonne.bouton("Button7", QStringLiteral("Imprimer"), [this] {
        // The layout is redone once the command has finished, here as for + and -.
        Button3Click();
        disposer();
    });
    Quitter_Button7 = colonne.bouton("Quitter_Button7", QStringLiteral("Quitter"), [] {
        // Quitting goes through a hook; while none is set the button does nothing.
        if (liaisons().quitter_programme) liaisons().quitter_programme();
    });
    Panel2 = colonne.bouton("Panel2", QStringLiteral("Tableau"), commandes.tableau);
    poser_couleur_panneau(Panel2, rgb(0, 255, 255));
    colonne.ligne({Button7, Quitter_Button7, Panel2});
    Button1 = colonne.bouton("Button1", QStringLiteral("Valider"), commandes.valider);
    Button5 = colonne.bouton("Button5", QStringLiteral("+"), [this] {
        Button5Click();
        disposer();
    });
    Button6 = colonne.bouton("Button6", QStringLiteral("-"), [this] {
        Button6Click();
        disposer();
    });
    colonne.ligne({Button1, Button5, Button6});
    return colonne;
}
