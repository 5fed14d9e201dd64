#include "chemins_test.h"
#include "core/colonnes.h"
#include "core/projet.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"
#include "fenetres/fixture_fenetres.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"
#include "ui/commun/liaisons_fenetres.h"
#include "ui/graphes/diag_xy.h"
#include "ui/graphes/stat.h"
#include "ui/widgets/vue_grille.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The example's 20 waters, all marked for statistics, and the correlation
// window opened from the main window.
class FenetreStat : public FenetresNeuves {
protected:
    void SetUp() override
    {
        FenetresNeuves::SetUp();
        garde_ = std::make_unique<InviteTemporaire>(script);
        ouvrir_ = liaisons().ouvrir_texte_stat;
        liaisons().ouvrir_texte_stat = [this](const QString& chemin) { ouverts.append(chemin); };
        Form1->show();
        // A copy: the clipboard file is written beside the project.
        const QString projet = chemin(u"exemple.vrn"_qs);
        ASSERT_TRUE(QFile::copy(fichier_exemple(), projet));
        script.reponses_fichiers.push_back(projet);
        Form1->Ouvrirunfichierdedonnescomplet1->trigger();
        ASSERT_EQ(::projet().nb_analyse, 20);
        Grille& t = tableau().analyses;
        for (int r = 1; r <= ::projet().nb_analyse; ++r)
            t.setCells(indice(u"Stat"_qs), r, u"x"_qs);
        script.vus.clear();
        QTest::mouseClick(Form1->Panel19, Qt::LeftButton);
        ASSERT_TRUE(FormStat->isVisible());
        FormStat->FormActivate();
    }
    void TearDown() override
    {
        liaisons().ouvrir_texte_stat = ouvrir_;
        garde_.reset();
        FenetresNeuves::TearDown();
    }
    int k(const QString& nom) const
    {
        const Grille& g = FormStat->grille_stat;
        for (int r = 1; r < g.RowCount(); ++r)
            if (g.Cells(0, r) == nom) return r;
        return -1;
    }
    QString cellule(const QString& col, const QString& row) const
    {
        return FormStat->grille_stat.Cells(k(col), k(row));
    }

    InviteScriptee script;
    QStringList ouverts;

private:
    std::unique_ptr<InviteTemporaire> garde_;
    std::function<void(const QString&)> ouvrir_;
};

TEST_F(FenetreStat, ComposantsEtLegendes)
{
    const struct {
        const char* nom;
        const char* texte;
    } boutons[] = {
        {"Button_calcul", "Calcul"}, {"Button1", "Presse papier"},    {"Button2", "Diagonale à 1"},
        {"Button3", "Aide"},         {"Button4", "X/Y-> D. binaire"}, {"Button_retour", "Retour"},
        {"Panel2", "Tableau"},       {"Button_Quitter", "Quitter"},
    };
    for (const auto& b : boutons) {
        auto* w = FormStat->findChild<QPushButton*>(QLatin1String(b.nom));
        ASSERT_NE(w, nullptr) << b.nom;
        EXPECT_EQ(w->text(), QString::fromUtf8(b.texte));
    }
    EXPECT_EQ(FormStat->Edit1->text(), u"0.0"_qs);
    EXPECT_EQ(FormStat->Edit2->text(), u"100"_qs);
    EXPECT_EQ(FormStat->CheckBox1->text(), u"Matrice triangulaire"_qs);
    EXPECT_NE(FormStat->findChild<VueGrille*>(u"StringGrid_stat"_qs), nullptr);
    EXPECT_EQ(FormStat->grille_stat.Cells(1, 0), u"TDS"_qs);

    // "Aide" shows the help, a click on it hides it.
    EXPECT_FALSE(FormStat->Memo2->isVisible());
    FormStat->Button3->click();
    ASSERT_TRUE(FormStat->Memo2->isVisible());
    EXPECT_TRUE(FormStat->Memo2->toPlainText().startsWith(u"Pour exporter que quelques valeurs"_qs));
    QTest::mouseClick(FormStat->Memo2->viewport(), Qt::LeftButton);
    EXPECT_FALSE(FormStat->Memo2->isVisible());
}

// Calcul on the example, then Enter in "Balance maxi" with a tighter filter.
TEST_F(FenetreStat, CalculEtFiltre)
{
    // The column after TDS measured nowhere: its pairs use no analysis, the
    // matrix as a whole uses all 20.
    Grille& t = tableau().analyses;
    const int apres_tds = indice(u"TDS"_qs) + 1;
    for (int r = 1; r <= ::projet().nb_analyse; ++r)
        t.setCells(apres_tds, r, QString());
    FormStat->Button_calcul->click();
    EXPECT_TRUE(FormStat->Label3->text().startsWith(u"20 sur 20 (20 "_qs))
        << FormStat->Label3->text().toStdString();
    EXPECT_TRUE(cellule(u"Ca"_qs, u"Ca"_qs).endsWith(u'%'));
    EXPECT_TRUE(cellule(u"HCO3"_qs, u"HCO3"_qs).endsWith(u'%'));
    const QString r = cellule(u"Ca"_qs, u"HCO3"_qs);
    EXPECT_EQ(r, cellule(u"HCO3"_qs, u"Ca"_qs));
    EXPECT_TRUE(est_nombre(r)) << r.toStdString();
    EXPECT_LE(std::abs(str_en_reel(r)), 1.0);

    // Enter in "Groupe": trimmed in place and applied; no water is in group 9.
    FormStat->Edit3->setText(u"  9 "_qs);
    QTest::keyClick(FormStat->Edit3, Qt::Key_Return);
    EXPECT_EQ(FormStat->Edit3->text(), u"9"_qs);
    EXPECT_EQ(cellule(u"Ca"_qs, u"HCO3"_qs), QString()); // no row: r undefined
    EXPECT_TRUE(FormStat->Label3->text().startsWith(u"0 sur 20 (20 "_qs));
    // Enter in "Balance maxi" recomputes too.
    FormStat->Edit3->setText(QString());
    FormStat->Edit2->setText(u"-1"_qs);
    QTest::keyClick(FormStat->Edit2, Qt::Key_Return);
    EXPECT_EQ(cellule(u"Ca"_qs, u"HCO3"_qs), QString());
    FormStat->Edit2->setText(u"100"_qs);
    QTest::keyClick(FormStat->Edit2, Qt::Key_Return);
    EXPECT_EQ(cellule(u"Ca"_qs, u"HCO3"_qs), r);

    FormStat->Button2->click();
    EXPECT_EQ(cellule(u"Ca"_qs, u"Ca"_qs), u"1"_qs);
}

// Marks on row 1, the export to the file and the clipboard, the XY window on a pair.
TEST_F(FenetreStat, MarquesExportEtPaireXY)
{
    FormStat->Button_calcul->click();
    FormStat->StringGrid_statMouseDown(k(u"Ca"_qs), 1);
    FormStat->StringGrid_statMouseDown(k(u"Mg"_qs), 1);
    EXPECT_EQ(FormStat->Label7->text(), u"Mg"_qs);
    EXPECT_EQ(FormStat->Label8->text(), u"TDS"_qs);

    script.reponses_confirmer = {true};
    FormStat->Button1->click();
    const QString chemin = rep_programme() + u"presse_papier.txt"_qs;
    ASSERT_EQ(ouverts, QStringList{chemin});
    const QString texte = lire_fichier_texte(chemin).texte;
    const QStringList lignes = texte.split(u"\r\n"_qs, Qt::SkipEmptyParts);
    ASSERT_EQ(lignes.size(), 3) << texte.toStdString();
    EXPECT_EQ(lignes[0], u"\tCa\tMg\t"_qs);
    EXPECT_TRUE(lignes[1].startsWith(u"Ca\t"_qs));
    EXPECT_TRUE(lignes[2].startsWith(u"Mg\t"_qs));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), texte);

    // The pair picked: column HCO3, row Ca.
    FormStat->StringGrid_statMouseDown(k(u"HCO3"_qs), k(u"Ca"_qs));
    EXPECT_EQ(FormStat->Label7->text(), u"HCO3"_qs);
    EXPECT_EQ(FormStat->Label8->text(), u"Ca"_qs);
    FormStat->Button4->click();
    EXPECT_EQ(Form1->options.origine_xy, u"Stat"_qs);
    EXPECT_TRUE(Form2->isVisible());
}

// Nothing marked in "Stat": the same clear message as Korjinski's, in a box
// and in the window, and no matrix of a former computation.
TEST_F(FenetreStat, RienDeMarqueLeDit)
{
    FormStat->Button_calcul->click();
    ASSERT_FALSE(cellule(u"Ca"_qs, u"HCO3"_qs).isEmpty());
    Grille& t = tableau().analyses;
    for (int r = 1; r <= ::projet().nb_analyse; ++r)
        t.setCells(indice(u"Stat"_qs), r, QString());
    script.vus.clear();
    FormStat->Button_calcul->click();
    const QString message = u"Aucune analyse marquée dans la colonne Stat"_qs;
    ASSERT_EQ(script.vus.size(), 1);
    EXPECT_TRUE(script.vus[0].startsWith(message)) << script.vus[0].toStdString();
    EXPECT_TRUE(FormStat->Label3->text().startsWith(message)) << FormStat->Label3->text().toStdString();
    EXPECT_EQ(cellule(u"Ca"_qs, u"HCO3"_qs), QString());
}

// Another project opened: neither the counts, nor the pair picked, nor the
// coefficients of the former table stay in the window.
TEST_F(FenetreStat, NouveauTableauEffaceLesTextes)
{
    FormStat->Button_calcul->click();
    FormStat->StringGrid_statMouseDown(k(u"HCO3"_qs), k(u"Ca"_qs));
    ASSERT_EQ(FormStat->Label7->text(), u"HCO3"_qs);
    ASSERT_FALSE(FormStat->Label9->text().isEmpty());

    const QString autre = chemin(u"autre.vrn"_qs);
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(chemins_test::donnees) + u"/prj_accents_cp1252.vrn"_qs, autre));
    script.reponses_dlg = {QLatin1Char('N')}; // the former table is not saved
    script.reponses_fichiers.push_back(autre);
    Form1->Ouvrirunfichierdedonnescomplet1->trigger();
    ASSERT_EQ(::projet().fichier_en_cours, autre);

    EXPECT_EQ(FormStat->Label3->text(), u"analyses"_qs);
    EXPECT_EQ(FormStat->Label7->text(), u"X="_qs);
    EXPECT_EQ(FormStat->Label8->text(), u"Y="_qs);
    EXPECT_EQ(FormStat->Label9->text(), QString());
    const Grille& g = FormStat->grille_stat;
    for (int r = 1; r < g.RowCount(); ++r)
        for (int c = 1; c < g.ColCount(); ++c)
            ASSERT_EQ(g.Cells(c, r), QString()) << c << ' ' << r;
}

// The whole matrix exported: one header per column, each over its own values
// (a header holding TABs would shift every later one).
TEST_F(FenetreStat, ExportUnEnTeteParColonne)
{
    FormStat->Button_calcul->click();
    script.reponses_confirmer = {true};
    FormStat->Button1->click();
    const QString texte = lire_fichier_texte(rep_programme() + u"presse_papier.txt"_qs).texte;
    const QStringList lignes = texte.split(u"\r\n"_qs, Qt::SkipEmptyParts);
    const int n = FormStat->grille_stat.ColCount() - 1;
    ASSERT_EQ(lignes.size(), n + 1);
    const QStringList entetes = lignes[0].split(u'\t');
    ASSERT_EQ(entetes.size(), n + 2) << lignes[0].toStdString(); // a TAB after each field
    bool ryznar = false;
    for (int r = 1; r <= n; ++r) {
        const QStringList champs = lignes[r].split(u'\t');
        ASSERT_EQ(champs.size(), entetes.size()) << lignes[r].toStdString();
        // The square matrix: row r and column r name the same table column.
        ASSERT_EQ(champs[0], entetes[r]) << r;
        ryznar = ryznar || entetes[r].startsWith(u"Ryznar"_qs);
    }
    EXPECT_TRUE(ryznar);
}

TEST_F(FenetreStat, RetourEtQuitter)
{
    EXPECT_FALSE(Form1->isEnabled());
    FormStat->Button_retour->click();
    EXPECT_TRUE(Form1->isEnabled());
    EXPECT_FALSE(FormStat->isVisible());

    // The one quit path of the program, not an abrupt end.
    Form1->Quittersansconfirmation1->setChecked(true);
    FormStat->Button_Quitter->click();
    EXPECT_EQ(fins_, 1);
}

} // namespace
