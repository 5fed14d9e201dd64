/*
 * Gives project and import tests a throwaway program folder and known global state. ProjetNeuf
 * starts from the fresh table, redirects the program folder, rebuilds the legend and drops the
 * reading hooks; ProjetAvecConstantes adds the shipped data folder, a point as separator and the
 * constants. Each SetUp calls its parent's first and each TearDown its parent's last, so a derived
 * step works on state that is already in place.
 */
#pragma once

#include "chemins_test.h"
#include "core/fixture_tableau.h"
#include "core/parametres.h"
#include "core/projet.h"
#include "core/reglages_fenetres.h"
#include "core/util_nombres.h"
#include "io/lecture_fichiers.h"
#include "io/projet_vrn.h"
#include "platform/dossiers.h"
#include "platform/separateur.h"

#include <QDir>
#include <QTemporaryDir>

// A fresh table and fresh window settings, the program folder in a temporary
// folder, and no chemistry run after reads.
class ProjetNeuf : public TableauNeuf {
protected:
    void SetUp() override
    {
        TableauNeuf::SetUp();
        // A failure leaves this SetUp before the program folder is set to an unusable path; gtest
        // then skips the test body but still runs TearDown.
        ASSERT_TRUE(dossier.isValid());
        definir_rep_programme(dossier.path());
        etat_programme().fichier_parametre = rep_programme() + QStringLiteral("~vellarin.~prm");
        reglages_fenetres().reinitialiser();
        initialisation_legende();
        for (QString& f : etat_programme().fichiers_recents)
            f.clear();
        reglages_fenetres().garder_marques_xy = false;
        projet().donnees_modifiees = false;
        projet().fichier_en_cours.clear();
        projet().nom_fichier_donnees.clear();
        liens_lecture().fichiers_texte_seulement = false;
        liens_lecture().calcul_apres_lecture = nullptr;
        liens_lecture().import_texte = nullptr;
        liens_lecture().import_tableur = nullptr;
        // The slots are blanked along with the count, so a test that raises the count does not
        // meet a water chosen earlier.
        for (EauSelection& e : projet().eaux_stiff)
            e = EauSelection{};
        projet().nb_eaux_stiff = 0;
    }
    void TearDown() override
    {
        definir_rep_programme(QString());
        etat_programme().fichier_parametre.clear();
        TableauNeuf::TearDown();
    }

    // Row 0 holds the headers and rows 1 to 30 the groups, hence 31 rows: a group's number is its
    // row.
    static void initialisation_legende()
    {
        Grille& l = tableau().legende;
        l.vider();
        l.setColCount(4);
        l.setRowCount(31);
        const char16_t* entetes[] = {u"Groupe", u"Légende", u"Fond", u"Bord"};
        for (int c = 0; c < 4; ++c)
            l.setCells(c, 0, QString::fromUtf16(entetes[c]));
        for (int r = 1; r <= 30; ++r)
            l.setCells(0, r, QString::number(r));
    }

    // For files a test writes: they go away with the temporary folder, whereas donnee points into
    // the test data itself.
    QString chemin(const QString& nom) const { return dossier.filePath(nom); }
    static QString donnee(const char* nom)
    {
        return (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/")) + QString::fromUtf8(nom);
    }
    QString cellule(const char16_t* colonne, int ligne)
    {
        return grille().Cells(indice(QString::fromUtf16(colonne)), ligne);
    }

    QTemporaryDir dossier;
};

// The same for the importers: the shipped alias file, a point for decimals and
// the constants of the test data (the molar masses of the unit conversions).
class ProjetAvecConstantes : public ProjetNeuf {
protected:
    void SetUp() override
    {
        ProjetNeuf::SetUp();
        definir_separateur_decimal(QLatin1Char('.'));
        // Two levels up from the test data: /p/tests/data gives /p/data/files.
        definir_rep_donnees_livrees(QDir::cleanPath(
            (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/../../data/files"))));
        initialiser_constantes(dossier.path(), 25);
    }
    void TearDown() override
    {
        definir_rep_donnees_livrees(QString());
        separateur_decimal_du_systeme();
        constantes().table_ions = {};
        ProjetNeuf::TearDown();
    }

    // A cell of the table by its column's name, trimmed, and as a number.
    QString c(const char* colonne, int ligne)
    {
        return grille().Cells(grille().colonneEntete(QString::fromUtf8(colonne)), ligne).trimmed();
    }
    double nombre(const char* colonne, int ligne) { return str_en_reel(c(colonne, ligne)); }
};
