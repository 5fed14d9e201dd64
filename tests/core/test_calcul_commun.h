#pragma once

#include "core/calcul.h"
#include "core/constantes.h"
#include "core/projet.h"
#include "core/util_texte.h"
#include "fixture_tableau.h"
#include "platform/separateur.h"

#include <QTemporaryDir>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// A standard table with the built-in ion table and constants, a point as the
// decimal separator, and H3O+/OH- left out unless a test asks for them, so
// that the expected values can be worked out by hand.
class CalculTest : public TableauNeuf {
protected:
    void SetUp() override
    {
        TableauNeuf::SetUp();
        definir_separateur_decimal(QLatin1Char('.'));
        initialiser_constantes(dossier_vide.path(), 25);
        options.option_H = QStringLiteral("sans H+");
    }
    void TearDown() override
    {
        separateur_decimal_du_systeme();
        TableauNeuf::TearDown();
    }

    // Replaces the constants grid by rows of fixed log K (no temperature term).
    static void constantes_fixes(std::initializer_list<std::pair<const char16_t*, double>> lignes)
    {
        Grille& g = constantes().StringGrid2;
        const int cste = g.colonneEntete(u"cste"), k25 = g.colonneEntete(u"Log(K(25))");
        g.setRowCount(static_cast<int>(lignes.size()) + 1);
        int r = 1;
        for (auto [cle, log_K] : lignes) {
            for (int c = 0; c < g.ColCount(); ++c)
                g.setCells(c, r, QString());
            g.setCells(0, r, QString::number(r));
            g.setCells(cste, r, QString::fromUtf16(cle));
            g.setCells(k25, r, QString::number(log_K, 'g', 10));
            ++r;
        }
    }

    ResumeCalcul lancer(const RappelProgres& progres = {}) { return calcul(options, progres); }
    QString cell(const char16_t* nom, int ligne)
    {
        return grille().Cells(indice(QString::fromUtf16(nom)), ligne);
    }
    QString champ(const char16_t* nom, int ligne, int n) { return extrait_barre(cell(nom, ligne), n); }
    void poser(const char16_t* nom, int ligne, const char* texte)
    {
        grille().setCells(indice(QString::fromUtf16(nom)), ligne, QString::fromUtf8(texte));
    }
    // Every cell of the analysis rows, named, to compare two states of the table.
    std::vector<std::string> contenu()
    {
        std::vector<std::string> l;
        for (int r = 0; r <= projet().nb_analyse; ++r)
            for (int c = 0; c < grille().ColCount(); ++c)
                l.push_back(grille().Cells(c, 0).toStdString() + "[" + std::to_string(r) +
                            "] = " + grille().Cells(c, r).toStdString());
        return l;
    }

    QTemporaryDir dossier_vide;
    OptionsCalcul options;
};
