#pragma once

#include <QLatin1String>
#include <QObject>

class QFrame;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// Gives a control its component name, by which the language files find it.
template <class W> W* nomme(W* w, const char* nom)
{
    w->setObjectName(QLatin1String(nom));
    return w;
}

// The column of controls beside a diagram: a scroll area on the window's panel
// (for short screens) holding one vertical layout that the window fills row by row.
struct ColonneControles {
    // With `remplir`, the scroll area fills the panel through a layout; without
    // it, the window sizes the area itself as it lays the panel out.
    ColonneControles(QFrame* panneau, bool remplir);

    QScrollArea* defilement;
    QWidget* contenu;
    QVBoxLayout* couche;
};
