#pragma once

#include <QString>

// One sheet of cells read as text, rows and columns counted from 1.
class Feuille {
public:
    virtual ~Feuille() = default;
    virtual QString lire_cellule(int ligne, int colonne) const = 0;
    virtual int nb_lignes() const = 0;
    virtual int nb_colonnes() const = 0;
};
