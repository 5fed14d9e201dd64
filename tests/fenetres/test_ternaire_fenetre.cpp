#include "core/dossier_programme_test.h"
#include "core/fixture_piper.h"
#include "io/ternaire_fichier.h"
#include "ui/diagrammes/diag_piper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const QString fixture = QStringLiteral(VELLARIN_TEST_DATA "/ternaire_carbonates.ternaire.txt");

QByteArray octets(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class FenetreTernaire : public TableauPiper {
protected:
    void SetUp() override
    {
        TableauPiper::SetUp();
        ASSERT_TRUE(programme.valide());
        fenetre = std::make_unique<TForm3>();
        donnees_modifiees = false;
        larg_ecran = haut_ecran = 1000;
        carbonates = programme.chemin(QStringLiteral("carbonates.ternaire.txt"));
        ASSERT_TRUE(QFile::copy(fixture, carbonates));
    }
    void TearDown() override
    {
        liaisons().editer_ternaire = nullptr;
        fenetre.reset();
        donnees_modifiees = false;
        TableauPiper::TearDown();
    }
    void ouvrir(const QString& chemin)
    {
        script.reponses_fichiers.push_back(chemin);
        fenetre->SpeedButton6Click();
    }
    void sauver(const QString& chemin, std::initializer_list<bool> reponses = {})
    {
        script.reponses_fichiers.push_back(chemin);
        for (bool r : reponses)
            script.reponses_confirmer.push_back(r);
        fenetre->SpeedButton7Click();
    }
    QString texte_vu(const char* nom) const
    {
        auto* e = fenetre->findChild<QLineEdit*>(QLatin1String(nom));
        return e ? e->text() : QStringLiteral("<absent>");
    }
    bool message_contient(const QString& morceau) const
    {
        for (const QString& v : script.vus)
            if (v.contains(morceau)) return true;
        return false;
    }

    DossierProgrammeTemporaire programme;
    std::unique_ptr<TForm3> fenetre;
    QString carbonates;
};

TEST_F(FenetreTernaire, OuvrirRemplitLePanneauEtRetientLeFichier)
{
    ouvrir(carbonates);
    TForm3& f = *fenetre;
    EXPECT_EQ(f.titre_ternaire, QStringLiteral("Carbonates du Jura - été"));
    EXPECT_EQ(texte_vu("Edit21"), f.titre_ternaire);
    EXPECT_EQ(texte_vu("Edit15"), QStringLiteral("5 * Mg"));
    EXPECT_EQ(f.ComboBox_listes[2]->currentText(), QStringLiteral("SiO2"));
    EXPECT_EQ(f.Edit23, QStringLiteral("carbonates.ternaire.txt"));
    EXPECT_EQ(f.Edit33, QFileInfo(carbonates).absolutePath());
    EXPECT_EQ(f.nb_droites, 2);
    EXPECT_EQ(f.nb_zones, 4);
    ASSERT_EQ(f.ligne_StringGrid.RowCount(), 3);
    EXPECT_EQ(f.ligne_StringGrid.Cells(0, 2), QStringLiteral("2"));
    EXPECT_EQ(f.ligne_StringGrid.Cells(1, 1), QStringLiteral("calcaire"));
    EXPECT_EQ(f.ligne_StringGrid.Cells(5, 1), QStringLiteral("300"));
    ASSERT_EQ(f.zone_StringGrid1.RowCount(), 5);
    EXPECT_EQ(f.zone_StringGrid1.Cells(3, 1), QStringLiteral("calcaire, dolomie"));
    EXPECT_EQ(f.zone_StringGrid1.Cells(4, 1), QStringLiteral("400"));
    EXPECT_EQ(f.zones_pointillees, 1);
    EXPECT_EQ(f.legende_x, QStringLiteral("60"));
    EXPECT_FALSE(f.panneau_ternaire);
    // The legends go to the Piper table and on to the main legend.
    EXPECT_EQ(f.StringGrid2.Cells(2, 1), QStringLiteral("Calcaires"));
    EXPECT_EQ(f.StringGrid2.Cells(2, 3), QStringLiteral("Marnes"));
    EXPECT_EQ(tableau().StringGrid2.Cells(1, 3), QStringLiteral("Marnes"));
    EXPECT_EQ(dernier_fichier_ternaire(), carbonates);
    EXPECT_EQ(dernier_dossier_ternaire(), QFileInfo(carbonates).absolutePath());
    // The drawing gets the two lines.
    const DefinitionTernaire d = f.definition_ternaire();
    EXPECT_EQ(d.nb_droites, 2);
    EXPECT_EQ(d.lignes.value(2).x2, QStringLiteral("880"));
}

TEST_F(FenetreTernaire, OuvrirPuisSauverRedonneLeMemeFichier)
{
    ouvrir(carbonates);
    const QString b = programme.chemin(QStringLiteral("b"));
    sauver(b);
    const QString b_complet = b + QStringLiteral(".ternaire.txt");
    ASSERT_TRUE(QFileInfo::exists(b_complet));
    EXPECT_EQ(fenetre->Edit23, QStringLiteral("b"));
    EXPECT_EQ(dernier_fichier_ternaire(), b_complet);
    ouvrir(b_complet);
    const QString c = programme.chemin(QStringLiteral("c.ternaire.txt"));
    sauver(c);
    EXPECT_EQ(octets(b_complet), octets(c));
    EXPECT_TRUE(octets(c).contains(QByteArray("Carbonates du Jura - \xE9t\xE9\r\n")));
}

TEST_F(FenetreTernaire, FichierAbimeNeChangeRien)
{
    ouvrir(carbonates);
    const QString abime = programme.chemin(QStringLiteral("abime.ternaire.txt"));
    QFile f(abime);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("& titre\r\nautre\r\n& nombre\r\ndeux\r\n1\r\n1\r\n");
    f.close();
    ouvrir(abime);
    EXPECT_EQ(fenetre->titre_ternaire, QStringLiteral("Carbonates du Jura - été"));
    EXPECT_EQ(fenetre->ligne_StringGrid.RowCount(), 3);
    EXPECT_EQ(fenetre->Edit23, QStringLiteral("carbonates.ternaire.txt"));
    EXPECT_TRUE(message_contient(QStringLiteral("Rien n'a été changé")));
    EXPECT_EQ(dernier_fichier_ternaire(), carbonates);
}

TEST_F(FenetreTernaire, GrandeurInconnueSignaleeLeResteLu)
{
    QByteArray t = octets(carbonates);
    t.replace("Mg\r\nSiO2", "Xyz\r\nSiO2");
    const QString autre = programme.chemin(QStringLiteral("autre.ternaire.txt"));
    QFile f(autre);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(t);
    f.close();
    fenetre->grandeur_droite = QStringLiteral("Na");
    ouvrir(autre);
    EXPECT_TRUE(message_contient(QStringLiteral("grandeur 2 non trouvée <Xyz>")));
    EXPECT_EQ(fenetre->grandeur_droite, QStringLiteral("Na"));
    EXPECT_EQ(fenetre->nb_droites, 2);
}

TEST_F(FenetreTernaire, SauverSurUnFichierExistant)
{
    ouvrir(carbonates);
    const QByteArray avant = octets(carbonates);
    fenetre->titre_ternaire = QStringLiteral("modifié");
    const QString autre = programme.chemin(QStringLiteral("autre.ternaire.txt"));
    ASSERT_TRUE(retenir_fichier_ternaire(autre));
    // No: nothing written, the name is still remembered.
    sauver(carbonates, {false});
    EXPECT_EQ(octets(carbonates), avant);
    EXPECT_EQ(dernier_fichier_ternaire(), carbonates);
    // A name typed without its extension may still name an existing file: asked too.
    sauver(programme.chemin(QStringLiteral("carbonates")), {false});
    EXPECT_EQ(octets(carbonates), avant);
    EXPECT_TRUE(script.reponses_confirmer.empty());
    sauver(carbonates, {true});
    EXPECT_NE(octets(carbonates), avant);
    EXPECT_TRUE(octets(carbonates).contains(QByteArray("modifi\xE9\r\n")));
}

TEST_F(FenetreTernaire, SauverLaisseLesDonneesModifiees)
{
    donnees_modifiees = true;
    // The editing panel's own "Sauver" does the same.
    script.reponses_fichiers.push_back(programme.chemin(QStringLiteral("n.ternaire.txt")));
    fenetre->SpeedButton11->click();
    EXPECT_TRUE(QFileInfo::exists(programme.chemin(QStringLiteral("n.ternaire.txt"))));
    EXPECT_TRUE(donnees_modifiees);
}

TEST_F(FenetreTernaire, SauverDansUnDossierAbsentEstSignale)
{
    const QString nom = programme.chemin(QStringLiteral("absent/n.ternaire.txt"));
    ASSERT_TRUE(retenir_fichier_ternaire(carbonates));
    sauver(nom);
    EXPECT_FALSE(QFileInfo::exists(nom));
    EXPECT_TRUE(message_contient(QStringLiteral("n'a pas été enregistré")));
    EXPECT_EQ(dernier_fichier_ternaire(), carbonates);
}

TEST_F(FenetreTernaire, NouveauDemandeAvantDEffacer)
{
    ouvrir(carbonates);
    script.reponses_confirmer.push_back(false);
    fenetre->SpeedButton8Click();
    EXPECT_TRUE(fenetre->panneau_ternaire);
    EXPECT_EQ(fenetre->titre_ternaire, QStringLiteral("Carbonates du Jura - été"));

    script.reponses_confirmer.push_back(true);
    fenetre->SpeedButton8Click();
    TForm3& f = *fenetre;
    EXPECT_EQ(f.titre_ternaire, QString());
    EXPECT_EQ(f.Edit23, QString());
    EXPECT_EQ(texte_vu("Edit14"), QString());
    EXPECT_EQ(QStringList({f.facteur_bas, f.facteur_droite, f.facteur_gauche, f.nombre_droites,
                           f.nombre_zones, f.nombre_surfaces}),
              (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"),
                           QStringLiteral("1"), QStringLiteral("1")}));
    EXPECT_EQ(f.nb_droites, 0);
    EXPECT_EQ(f.nb_zones, 1);
    EXPECT_EQ(f.ligne_StringGrid.RowCount(), 2);
    EXPECT_EQ(f.ligne_StringGrid.Cells(2, 1), QString());
    EXPECT_EQ(f.zone_StringGrid1.RowCount(), 2);
    EXPECT_EQ(f.zones_pointillees, 1);
    EXPECT_FALSE(f.sans_echelle);
    EXPECT_EQ(f.couleur_droites_ternaire, clBlack);
    EXPECT_FALSE(f.legende_montree);
    EXPECT_TRUE(donnees_modifiees);
    // What New leaves is saved and read back the same.
    const QString a = programme.chemin(QStringLiteral("neuf.ternaire.txt"));
    const QString b = programme.chemin(QStringLiteral("neuf2.ternaire.txt"));
    sauver(a);
    ouvrir(a);
    sauver(b);
    EXPECT_EQ(octets(a), octets(b));
}

TEST_F(FenetreTernaire, EditerOuvreLeDernierFichier)
{
    QStringList ouverts;
    liaisons().editer_ternaire = [&](const QString& chemin) { ouverts << chemin; };
    fenetre->SpeedButton10Click();
    EXPECT_TRUE(ouverts.isEmpty());
    EXPECT_FALSE(script.vus.isEmpty());
    ouvrir(carbonates);
    fenetre->SpeedButton10Click();
    EXPECT_EQ(ouverts, QStringList{carbonates});
}

TEST_F(FenetreTernaire, ChoixTernaireLitLeDernierFichier)
{
    ASSERT_TRUE(retenir_fichier_ternaire(carbonates));
    ASSERT_FALSE(donnees_modifiees);
    fenetre->disposition = 3;
    fenetre->ChoixClick();
    EXPECT_EQ(fenetre->titre_ternaire, QStringLiteral("Carbonates du Jura - été"));
    EXPECT_EQ(fenetre->ComboBox_listes[0]->currentText(), QStringLiteral("Ca"));
}

TEST_F(FenetreTernaire, UnFichierDisparuEstOublieALaCreation)
{
    ASSERT_TRUE(retenir_fichier_ternaire(programme.chemin(QStringLiteral("parti.ternaire.txt"))));
    ASSERT_TRUE(retenir_dossier_ternaire(programme.chemin(QStringLiteral("parti"))));
    fenetre = std::make_unique<TForm3>();
    EXPECT_EQ(dernier_fichier_ternaire(), QString());
    EXPECT_EQ(dernier_dossier_ternaire(), QString());
    // The new window reads the last file when its ternary layout is chosen.
    ASSERT_TRUE(retenir_fichier_ternaire(carbonates));
    donnees_modifiees = false;
    fenetre->disposition = 3;
    fenetre->ChoixClick();
    EXPECT_EQ(fenetre->Edit23, QStringLiteral("carbonates.ternaire.txt"));
}

} // namespace
