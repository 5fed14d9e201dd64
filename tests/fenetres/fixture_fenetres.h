#pragma once

#include "app/demarrage.h"
#include "app/form1.h"
#include "chemins_test.h"
#include "core/colonnes.h"
#include "core/constantes.h"
#include "core/messages_francais.h"
#include "core/programme_neuf.h"
#include "core/tableau.h"
#include "io/lecture_fichiers.h"
#include "platform/dossiers.h"
#include "ui/commun/liaisons_fenetres.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The example project shipped with the sources: 20 waters in 5 groups.
inline QString fichier_exemple()
{
    return QDir::cleanPath(
        (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/../../examples/exemple.vrn")));
}

// The program as it starts, before its windows are built: its globals, the
// French messages and the links between windows fresh.
class ProgrammeNeufFenetres : public ProgrammeNeuf {
protected:
    void SetUp() override
    {
        ProgrammeNeuf::SetUp();
        liaisons() = LiaisonsFenetres{};
    }
};

// A fresh program, a fresh program folder and the sixteen windows, freed at
// the end with the globals the file commands leave behind.
class FenetresNeuves : public ProgrammeNeufFenetres {
protected:
    void SetUp() override
    {
        ProgrammeNeufFenetres::SetUp();
        ASSERT_TRUE(dossier_.isValid());
        definir_rep_programme(dossier_.path());
        // Constants are loaded again by the first run: a test that emptied the ion
        // table must not leave the next one without molar masses.
        constantes().table_ions = {};
        constantes().texte_nb_constantes.clear();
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
        // The table and file globals are put back by the next test's SetUp.
        definir_rep_programme(QString());
    }
    QString chemin(const QString& nom) const { return dossier_.filePath(nom); }

    QTemporaryDir dossier_;
    CrochetsProgramme crochets_;
    int fins_ = 0;
};
