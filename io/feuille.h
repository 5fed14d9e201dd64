#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

// One sheet of a workbook as the readers see it: cells addressed by row, then
// column, both counted from 1. A cell outside the sheet reads as empty.
class Feuille {
public:
    virtual ~Feuille() = default;
    virtual QString lire_cellule(int ligne, int colonne) const = 0;
    virtual int nb_lignes() const = 0;
    virtual int nb_colonnes() const = 0;
};

// A sheet held in memory: rows of cells, row 1 first.
class FeuilleEnMemoire : public Feuille {
public:
    FeuilleEnMemoire() = default;
    explicit FeuilleEnMemoire(std::vector<QStringList> lignes) : lignes_(std::move(lignes)) {}

    QString lire_cellule(int ligne, int colonne) const override
    {
        if (ligne < 1 || ligne > nb_lignes()) return {};
        return lignes_[static_cast<size_t>(ligne - 1)].value(colonne - 1);
    }
    int nb_lignes() const override { return static_cast<int>(lignes_.size()); }
    int nb_colonnes() const override
    {
        qsizetype n = 0;
        for (const QStringList& l : lignes_)
            n = std::max(n, l.size());
        return static_cast<int>(n);
    }
    void ecrire_cellule(int ligne, int colonne, const QString& texte)
    {
        if (ligne < 1 || colonne < 1) return;
        if (lignes_.size() < static_cast<size_t>(ligne)) lignes_.resize(static_cast<size_t>(ligne));
        QStringList& l = lignes_[static_cast<size_t>(ligne - 1)];
        while (l.size() < colonne)
            l.append(QString());
        l[colonne - 1] = texte;
    }

private:
    std::vector<QStringList> lignes_;
};
