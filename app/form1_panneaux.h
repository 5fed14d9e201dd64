#pragma once

#include <QApplication>
#include <QLabel>
#include <QPushButton>

// Small helpers of the main window's floating panels: controls named as the
// caption applier finds them, and the hourglass for the length of a block.

inline QPushButton* bouton_panneau(const char* nom, const QString& texte, QWidget* parent)
{
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QLatin1String(nom));
    return b;
}

inline QLabel* etiquette_panneau(const char* nom, const QString& texte, QWidget* parent)
{
    auto* l = new QLabel(texte, parent);
    l->setObjectName(QLatin1String(nom));
    return l;
}

struct Sablier {
    Sablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Sablier() { QApplication::restoreOverrideCursor(); }
    Sablier(const Sablier&) = delete;
    Sablier& operator=(const Sablier&) = delete;
};
