#pragma once

#include "ui/commun/colonne_controles.h"
#include "ui/commun/diag_base.h"

#include <functional>

class QFrame;
class QPushButton;
class QScrollArea;

// What the Stiff and Stabler windows share: the column of controls on the
// right of the drawing and its three rows of commands (image, clipboard;
// print, quit, table; redraw, +, -).
class TFormColonneStiff : public TFormDiagramme {
    Q_OBJECT

public:
    using TFormDiagramme::TFormDiagramme;

    QFrame* Panel1 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* Button7 = nullptr;
    QPushButton* Quitter_Button7 = nullptr;
    QPushButton* Panel2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;

protected:
    // The commands that differ between the two windows.
    struct Commandes {
        std::function<void()> enregistrer; // "Enregistrer l'image"
        std::function<void()> tableau;     // "Tableau"
        std::function<void()> valider;     // "Valider"
    };
    // Makes the panel and its column with the command rows; the window adds
    // its own controls below them.
    ColonneControles ouvrir_colonne(const Commandes& commandes);

    QScrollArea* defilement_panneau_ = nullptr;
};
