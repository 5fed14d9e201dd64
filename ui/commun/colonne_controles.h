#pragma once

#include <QLatin1String>
#include <QObject>
#include <QPushButton>

#include <initializer_list>

class QFrame;
class QLabel;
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
    // The buttons' actions run in the context of `fenetre`.
    ColonneControles(QFrame* panneau, bool remplir, QObject* fenetre);

    template <class F> QPushButton* bouton(const char* nom, const QString& texte, F action) const
    {
        QPushButton* b = nomme(new QPushButton(texte, contenu), nom);
        QObject::connect(b, &QPushButton::clicked, fenetre, action);
        return b;
    }
    QLabel* etiquette(const char* nom, const QString& texte, QWidget* parent = nullptr) const;
    // One row of controls, added to the column or to `dans`.
    void ligne(std::initializer_list<QWidget*> controles, QVBoxLayout* dans = nullptr) const;

    QScrollArea* defilement;
    QWidget* contenu;
    QVBoxLayout* couche;
    QObject* fenetre;
};

// The width a column needs to show its widest row whole, its vertical scroll
// bar included: a panel that wide never hides a control behind a horizontal one.
int largeur_colonne(const QScrollArea* defilement);
