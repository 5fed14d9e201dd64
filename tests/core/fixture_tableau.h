#pragma once

#include "core/colonnes.h"
#include "core/constantes.h"
#include "core/projet.h"
#include "core/tableau.h"
#include "platform/invite.h"
#include "programme_neuf.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <initializer_list>

// The expected cells of a column, written as UTF-8 literals.
inline QStringList liste_utf8(std::initializer_list<const char*> textes)
{
    QStringList l;
    for (const char* t : textes)
        l << QString::fromUtf8(t);
    return l;
}

// A fresh program with a fresh standard table (no extra columns), and a
// scripted prompt that records what the code reports.
class TableauNeuf : public ProgrammeNeuf {
protected:
    void SetUp() override
    {
        ProgrammeNeuf::SetUp();
        etat_programme().ajout_colonne_auto = false;
        etat_programme().arret_demande = false;
        projet().ligne_entetes_feuille = 0;
        constantes().table_ions = {};
        tableau().liste_colonnes_supplementaires.clear();
        init_stringGrid1_n_analyse(projet());
        complement_initialisation(projet());
    }
    void TearDown() override
    {
        etat_programme().ajout_colonne_auto = false;
        // The ion table back as the constants give it: later runs of the program read it.
        lire_cond_specifique();
    }

    Grille& grille() { return tableau().analyses; }
    // Adds an analysis row and fills the named cells.
    int ajouter_analyse(std::initializer_list<std::pair<const char16_t*, const char*>> cellules)
    {
        ++projet().nb_analyse;
        grille().setRowCount(projet().nb_analyse + 1);
        for (auto [nom, texte] : cellules)
            grille().setCells(indice(QString::fromUtf16(nom)), projet().nb_analyse, QString::fromUtf8(texte));
        return projet().nb_analyse;
    }

    InviteScriptee script;
    InviteTemporaire garde{script};

private:
};
