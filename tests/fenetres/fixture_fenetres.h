#pragma once

#include "app/demarrage.h"
#include "core/messages_francais.h"
#include "io/lecture_fichiers.h"
#include "app/form1.h"
#include "core/tableau.h"
#include "platform/dossiers.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The example project shipped with the sources: 20 waters in 5 groups.
inline QString fichier_exemple()
{
    return QDir::cleanPath(QStringLiteral(VELLARIN_TEST_DATA "/../../examples/exemple.vrn"));
}

// A fresh program folder and the sixteen windows, freed at the end with the
// globals the file commands leave behind.
class FenetresNeuves : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dossier_.isValid());
        definir_rep_programme(dossier_.path());
        crochets_ = crochets();
        crochets().fin_programme = [this] { ++fins_; };
        creer_fenetres();
        // The main window starts with no message; the start-up loads them.
        remettre_le_francais();
    }
    void TearDown() override
    {
        detruire_fenetres();
        crochets() = crochets_;
        nb_analyse = 0;
        donnees_modifiees = false;
        // A legend left filled would make the next read ask whether to keep it.
        Grille& legende = tableau().StringGrid2;
        for (int r = 1; r < legende.RowCount(); ++r)
            legende.setCells(1, r, QString());
        recalcul_seul = false;
        fichiers_texte_seulement = false;
        fichier_depart.clear();
        fichier_en_cours.clear();
        nom_fichier_donnees.clear();
        definir_rep_programme(QString());
    }
    QString chemin(const QString& nom) const { return dossier_.filePath(nom); }

    QTemporaryDir dossier_;
    CrochetsProgramme crochets_;
    int fins_ = 0;
};
