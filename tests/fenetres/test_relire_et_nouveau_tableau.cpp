// The current file read again from the labels that name it, and what a new
// table brings into the diagram windows.
#include "app/form1_export_tableau.h"
#include "app/form1_legende.h"
#include "app/form1_prn.h"
#include "chemins_test.h"
#include "core/langue.h"
#include "core/reglages_fenetres.h"
#include "fenetres/fixture_fenetres.h"
#include "fenetres/outils_import.h"
#include "io/classeur.h"
#include "io/import_feuille.h"
#include "platform/dossiers.h"
#include "platform/invite.h"
#include "ui/commun/aide_flottante.h"
#include "ui/commun/applique_langue.h"
#include "ui/commun/form_constante.h"
#include "ui/diagrammes/diag_piper.h"
#include "ui/diagrammes/diag_stadler.h"
#include "ui/fenetres/choix_feuille_xls.h"
#include "ui/graphes/diag_xy.h"
#include "ui/graphes/riverside_wilcox.h"
#include "ui/widgets/vue_grille.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStorageInfo>
#include <QTableView>
#include <QTest>

namespace {

QString exemple_labo(const char* extension)
{
    return QDir::cleanPath(QString::fromUtf8(chemins_test::donnees) +
                           QStringLiteral("/../../examples/analyses_labo.") + QString::fromLatin1(extension));
}

QStringList cellules_tableau()
{
    const Grille& g = tableau().analyses;
    QStringList l;
    for (int r = 0; r < g.RowCount(); ++r)
        for (int c = 0; c < g.ColCount(); ++c)
            l.append(g.Cells(c, r));
    return l;
}

class Relecture : public ImportFenetre {};

// Every label of the main window whose help says a click reads the current
// file again does so, the panels' labels as the file's own name.
TEST_F(Relecture, ChaqueLibelleDuFichierRelit)
{
    script.reponses_fichiers.push_back(fichier_exemple());
    Form1->Ouvrirunfichierdedonnescomplet1->trigger();
    ASSERT_EQ(projet().nb_analyse, 20);
    const QStringList lues = cellules_tableau();
    QStringList relus;
    for (QLabel* l : Form1->findChildren<QLabel*>()) {
        const auto aide = aide_du_composant(l->objectName());
        if (!aide || (*aide)[2] != ww(773)) continue;
        tableau().analyses.setCells(indice(QStringLiteral("Nom")), 2, QStringLiteral("changé"));
        script.reponses_dlg = {QLatin1Char('O')};
        QTest::mouseClick(l, Qt::LeftButton);
        EXPECT_EQ(cellules_tableau(), lues) << l->objectName().toStdString();
        relus.append(l->objectName());
    }
    relus.sort();
    EXPECT_EQ(relus,
              (QStringList{QStringLiteral("Label19"), QStringLiteral("Label20"), QStringLiteral("Label22"),
                           QStringLiteral("Label24"), QStringLiteral("Label5")}));
}

// A copy of the laboratory's workbook grown to n analyses: its eight
// samples again under new names.
QString classeur_agrandi(const QTemporaryDir& dossier, int n)
{
    const QString copie = dossier.filePath(QStringLiteral("campagne.xlsx"));
    QFile::copy(exemple_labo("xlsx"), copie);
    QStringList feuilles;
    FeuilleClasseur f;
    EXPECT_TRUE(lire_classeur(copie, feuilles, 1, &f).ok());
    constexpr int premiere = 5, nb_modele = 8;
    std::vector<CelluleEcrite> cellules;
    for (int i = nb_modele; i < n; ++i) {
        const int modele = premiere + i % nb_modele, ligne = premiere + i;
        for (int c = 1; c <= f.nb_colonnes(); ++c)
            cellules.push_back({ligne, c, f.lire_cellule(modele, c), c <= 3});
        cellules.push_back({ligne, 1, QStringLiteral("sample%1").arg(i + 1), true});
    }
    EXPECT_TRUE(ecrire_xlsx_modifie(copie, copie, 1, cellules).ok());
    return copie;
}

// Above fifty analyses the import asks whether an analysis missing an ion
// leaves its group empty; the first plot of such a table shows no labels.
TEST_F(Relecture, GrandClasseurSansEtiquettesXY)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    choix_feuille().unite = Unite::meq_l;
    // The user's numbers stay over a small table read anew; a large one's
    // question takes them away.
    // The first opening of the window picks its own pair and labels.
    // Over the table while it is read: the file and the reading's progress.
    QStringList memo;
    const auto progression = liens_import_feuille().progression;
    liens_import_feuille().progression = [&](const Progression& p) {
        progression(p);
        memo.append(Form1->Memo3->toPlainText());
    };
    const struct {
        int n, etiquettes;
    } lectures[] = {{12, -1}, {12, 3}, {60, 0}};
    for (const auto [n, etiquettes] : lectures) {
        script.questions.clear();
        script.reponses_dlg = {QLatin1Char('O'), QLatin1Char('O')};
        Form1->options.fichier_depart = classeur_agrandi(d, n);
        crochets().traite_parametre();
        ASSERT_EQ(projet().nb_analyse, n);
        Form1->Panel17->click();
        QTRY_VERIFY(Form2->isVisible());
        if (etiquettes >= 0) {
            EXPECT_EQ(Form2->RadioGroup2_groupe->ItemIndex(), etiquettes) << n;
        }
        Form2->RadioGroup2_groupe->setItemIndex(3);
        Form2->contenu_etiquettes = 3;
        Form2->Quitter_Button7->click();
        QTRY_VERIFY(Form1->isEnabled());
        QFile::remove(d.filePath(QStringLiteral("campagne.xlsx")));
    }
    liens_import_feuille().progression = progression;
    ASSERT_FALSE(memo.isEmpty());
    EXPECT_TRUE(memo.last().contains(QStringLiteral("campagne.xlsx")));
    EXPECT_TRUE(memo.last().contains(ww(977))) << memo.last().toStdString();
    // A volume with no name of its own is not repeated as one.
    const QStorageInfo volume(d.path());
    if (volume.displayName() == volume.rootPath()) {
        EXPECT_FALSE(memo.last().contains(volume.rootPath() + QLatin1Char(')'))) << memo.last().toStdString();
    }
}

// A new table's Piper title speaks the language in use.
class LangueNouveauTableau : public ImportFenetre, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        ImportFenetre::SetUp();
        definir_rep_donnees_livrees(QString::fromUtf8(chemins_test::donnees_livrees));
    }
    void TearDown() override
    {
        applique_langue(langue_francaise());
        definir_rep_donnees_livrees(QString());
        ImportFenetre::TearDown();
    }
};

TEST_P(LangueNouveauTableau, TitrePiperDeLaLangue)
{
    applique_langue(QString::fromLatin1(GetParam()));
    ReponsePanneau reponse(1);
    script.reponses_fichiers.push_back(exemple_labo("csv"));
    Form1->Panel12->click();
    ASSERT_EQ(projet().nb_analyse, 8);
    EXPECT_EQ(reglages_fenetres().piper.titre, ww(264));
    Form1->Panel_piper->click();
    QTRY_VERIFY(Form3->isVisible());
    EXPECT_EQ(Form3->Edit2_edit->text(), ww(264));
    Form3->Quitter_Button7->click();
}

INSTANTIATE_TEST_SUITE_P(Langues, LangueNouveauTableau,
                         ::testing::Values("Vellarin_lng.fr.txt", "Vellarin_lng.en.txt",
                                           "Vellarin_lng.de.txt", "Vellarin_lng.es.txt"),
                         [](const auto& i) { return std::string(i.param).substr(13, 2); });

QString donnee(const char* nom)
{
    return QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/") + QString::fromUtf8(nom);
}

// The example project: twenty waters, five named groups, a place.
class ApresLeProjet : public ImportFenetre {
protected:
    void SetUp() override
    {
        ImportFenetre::SetUp();
        script.reponses_fichiers.push_back(fichier_exemple());
        Form1->Ouvrirunfichierdedonnescomplet1->trigger();
        ASSERT_EQ(projet().nb_analyse, 20);
        ASSERT_FALSE(Form1->Titre_Edit3->text().isEmpty());
        script.questions.clear();
    }
    // A text file that names neither groups nor place, read in place of the table.
    void lire_texte_sans_groupes(QChar legende)
    {
        ReponsePanneau reponse(1);
        script.reponses_dlg = {QLatin1Char('O'), legende};
        script.reponses_fichiers.push_back(donnee("texte_unite_meq.csv"));
        Form1->Panel12->click();
        ASSERT_EQ(projet().nb_analyse, 1);
    }
    QString legende(int rang) const { return tableau().legende.Cells(1, rang).trimmed(); }
};

// The names of the former project's groups are not the new table's own: the
// user keeps or clears them, and the group tables of the diagrams follow.
class LegendeDuTableauPrecedent : public ApresLeProjet, public ::testing::WithParamInterface<char> {};

TEST_P(LegendeDuTableauPrecedent, DemandeeAvecSesActions)
{
    const QString karst = legende(1);
    ASSERT_FALSE(karst.isEmpty());
    lire_texte_sans_groupes(QLatin1Char(GetParam()));
    const QuestionPosee& q = script.questions.last();
    EXPECT_EQ(q.message, QStringLiteral("\r\r") + ww(2270));
    EXPECT_EQ(q.bouton_oui, ww(2271));
    EXPECT_EQ(q.bouton_non, ww(2272));
    const QString attendu = GetParam() == 'N' ? QString() : karst;
    EXPECT_EQ(legende(1), attendu);
    // The view's rows start under the fixed one: its row 0 is group 1.
    EXPECT_EQ(
        Form1->StringGrid2->model()->data(Form1->StringGrid2->model()->index(0, 1)).toString().trimmed(),
        attendu);
}

INSTANTIATE_TEST_SUITE_P(Reponses, LegendeDuTableauPrecedent, ::testing::Values('O', 'N', 'E'));

// The same project read again brings its own legend: nothing to ask. A
// legend changed since is asked about, its buttons naming their action.
TEST_F(ApresLeProjet, MemeLegendeRelueSansQuestion)
{
    script.reponses_dlg = {QLatin1Char('O')};
    QTest::mouseClick(Form1->Label5, Qt::LeftButton);
    ASSERT_EQ(script.questions.size(), 1);
    EXPECT_EQ(script.questions[0].bouton_oui, ww(182));

    script.questions.clear();
    tableau().legende.setCells(1, 2, QStringLiteral("Gypse (revu)"));
    projet().donnees_modifiees = false;
    script.reponses_dlg = {QLatin1Char('O'), QLatin1Char('N')};
    QTest::mouseClick(Form1->Label5, Qt::LeftButton);
    ASSERT_EQ(script.questions.size(), 2);
    EXPECT_EQ(script.questions[1].message, QStringLiteral("\r\r") + ww(825));
    EXPECT_EQ(script.questions[1].bouton_oui, ww(2271));
    EXPECT_EQ(script.questions[1].bouton_non, ww(2273));
    EXPECT_NE(legende(2), QStringLiteral("Gypse (revu)"));
}

// A table with no place shows none: not the former project's, not a
// placeholder word in any language.
class SansLieu : public ApresLeProjet, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        definir_rep_donnees_livrees(QString::fromUtf8(chemins_test::donnees_livrees));
        ApresLeProjet::SetUp();
        applique_langue(QString::fromLatin1(GetParam()));
    }
    void TearDown() override
    {
        applique_langue(langue_francaise());
        definir_rep_donnees_livrees(QString());
        ApresLeProjet::TearDown();
    }
    void aucun_lieu()
    {
        EXPECT_TRUE(Form1->Titre_Edit3->text().isEmpty()) << Form1->Titre_Edit3->text().toStdString();
        EXPECT_TRUE(reglages_fenetres().piper.titre2.isEmpty());
        EXPECT_TRUE(reglages_fenetres().schoeller.lieu.isEmpty());
        EXPECT_TRUE(reglages_fenetres().stiff.lieu.isEmpty());
        EXPECT_TRUE(Form11->Edit6->text().isEmpty()) << Form11->Edit6->text().toStdString();
        EXPECT_TRUE(Form10->findChild<QLineEdit*>(QStringLiteral("Edit6"))->text().isEmpty());
    }
};

TEST_P(SansLieu, FichierTexte)
{
    lire_texte_sans_groupes(QLatin1Char('O'));
    aucun_lieu();
}

TEST_P(SansLieu, RapportDeChromatographe)
{
    PanneauPrn* p = Form1->Panel41;
    p->montrer_fichier(QDir::cleanPath(QString::fromUtf8(chemins_test::donnees) +
                                       QStringLiteral("/../../examples/dionex_cations.prn")));
    script.reponses_dlg = {QLatin1Char('O')};
    p->Panel_traite_prn->click();
    ASSERT_EQ(projet().nb_analyse, 8);
    aucun_lieu();
}

INSTANTIATE_TEST_SUITE_P(Langues, SansLieu,
                         ::testing::Values("Vellarin_lng.fr.txt", "Vellarin_lng.en.txt",
                                           "Vellarin_lng.de.txt", "Vellarin_lng.es.txt"),
                         [](const auto& i) { return std::string(i.param).substr(13, 2); });

// Saved, then looked at in the XY window: nothing to save on the way out.
TEST_F(ApresLeProjet, RegarderNeModifiePas)
{
    script.reponses_fichiers.push_back(chemin(QStringLiteral("vu.vrn")));
    Form1->Panel14->click();
    ASSERT_FALSE(projet().donnees_modifiees);
    Form1->Panel17->click();
    QTRY_VERIFY(Form2->isVisible());
    Form2->Quitter_Button7->click();
    QTRY_VERIFY(Form1->isEnabled());
    EXPECT_FALSE(projet().donnees_modifiees);
}

// A table read from a workbook is the workbook's: replacing it asks only
// whether to replace.
TEST_F(ApresLeProjet, ClasseurRemplaceUneSeuleQuestion)
{
    choix_feuille().unite = Unite::meq_l;
    for (int fois = 0; fois < 2; ++fois) {
        script.questions.clear();
        // The project's legends cleared the first time.
        script.reponses_dlg = {QLatin1Char('O'), QLatin1Char('N')};
        Form1->options.fichier_depart = exemple_labo("xlsx");
        crochets().traite_parametre();
        ASSERT_EQ(projet().nb_analyse, 8);
        EXPECT_FALSE(projet().donnees_modifiees);
        ASSERT_EQ(script.questions.size(), fois == 0 ? 2 : 1);
        EXPECT_EQ(script.questions[0].bouton_oui, ww(106));
    }
}

// Questions whose "Non" would do what "Annuler" does offer one named action
// and "Annuler"; the others name both answers.
struct CasQuestion {
    const char* nom;
    void (*poser)();
    const char* options;
    int bouton_oui, bouton_non;
};

class QuestionsNommees : public ApresLeProjet, public ::testing::WithParamInterface<CasQuestion> {};

TEST_P(QuestionsNommees, BoutonsDeLAction)
{
    const CasQuestion& c = GetParam();
    script.reponses_dlg = {QLatin1Char('E')};
    c.poser();
    ASSERT_FALSE(script.questions.isEmpty());
    const QuestionPosee& q = script.questions.first();
    EXPECT_EQ(q.options, QString::fromLatin1(c.options));
    EXPECT_EQ(q.bouton_oui, ww(c.bouton_oui));
    EXPECT_EQ(q.bouton_non, c.bouton_non ? ww(c.bouton_non) : QString());
}

INSTANTIATE_TEST_SUITE_P(
    Questions, QuestionsNommees,
    ::testing::Values(CasQuestion{"annuler_affectation",
                                  [] {
                                      Form1->sauver_groupes();
                                      Form1->outils_legende->Panel62->click();
                                  },
                                  "OE", 2278, 0},
                      CasQuestion{"constantes", [] { Form_Constante->Button4->click(); }, "OE", 100, 0},
                      CasQuestion{"bdh_heure_minute", [] { Form1->SpeedButton1Click(); }, "ON", 2274, 2275}),
    [](const auto& i) { return std::string(i.param.nom); });

// Counts and boxes follow the table at once.
TEST_F(ApresLeProjet, FichiersTexteGardeLEntete)
{
    const QString nom = Form1->Label5->text();
    Form1->Fichierstexte1->trigger();
    EXPECT_EQ(Form1->Label5->text(), nom);
    EXPECT_TRUE(Form1->Label1->text().startsWith(QStringLiteral("20 ")))
        << Form1->Label1->text().toStdString();
    Form1->Fichierstexte1->trigger();
    EXPECT_EQ(Form1->Label5->text(), nom);
}

TEST_F(ApresLeProjet, CompteDuPanneauApresInsertionEtLecture)
{
    ASSERT_TRUE(Form1->Label65->text().startsWith(QStringLiteral("20 ")));
    Form1->StringGrid1->setFocus();
    script.reponses_dlg = {QLatin1Char('N')};
    Form1->Panel30->click();
    ASSERT_EQ(projet().nb_analyse, 21);
    EXPECT_TRUE(Form1->Label65->text().startsWith(QStringLiteral("21 ")))
        << Form1->Label65->text().toStdString();
    // As if saved: the next reading asks nothing about the inserted row.
    projet().donnees_modifiees = false;
    lire_texte_sans_groupes(QLatin1Char('O'));
    EXPECT_TRUE(Form1->Label65->text().startsWith(QStringLiteral("1 ")))
        << Form1->Label65->text().toStdString();
}

// The row numbers reach five digits and their column widens from its header.
TEST_F(ApresLeProjet, ColonneDesNumeros)
{
    Form1->show();
    VueGrille* vue = Form1->StringGrid1;
    EXPECT_GE(vue->columnWidth(0), vue->fontMetrics().horizontalAdvance(QStringLiteral("10000")) + 4);
    auto* figee = vue->findChild<QTableView*>(QStringLiteral("colonnes_fixes"));
    ASSERT_TRUE(figee);
    QHeaderView* entete = figee->horizontalHeader();
    EXPECT_EQ(entete->sectionResizeMode(0), QHeaderView::Interactive);
    const int large = vue->columnWidth(0) + 40;
    entete->resizeSection(0, large);
    EXPECT_EQ(vue->columnWidth(0), large);
    EXPECT_EQ(figee->width(), large + vue->columnWidth(1));
}

TEST_F(ApresLeProjet, NouvelleValeurDUneAutreCellule)
{
    Form1->show();
    VueGrille* vue = Form1->StringGrid1;
    const int nom = indice(QStringLiteral("Nom"));
    const auto cliquer = [&](int col, int ligne) {
        const QModelIndex i = vue->model()->index(ligne, col);
        static_cast<QAbstractItemView*>(vue)->scrollTo(i);
        QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, vue->visualRect(i).center());
    };
    cliquer(nom, 2);
    QTest::keyClick(vue, Qt::Key_Return);
    ASSERT_FALSE(Form1->Edit1->text().isEmpty());
    cliquer(nom, 5);
    EXPECT_TRUE(Form1->Edit1->text().isEmpty()) << Form1->Edit1->text().toStdString();
    cliquer(nom, 3);
    QTest::keyClick(vue, Qt::Key_Return);
    ASSERT_FALSE(Form1->Edit1->text().isEmpty());
    lire_texte_sans_groupes(QLatin1Char('O'));
    EXPECT_TRUE(Form1->Edit1->text().isEmpty()) << Form1->Edit1->text().toStdString();
}

} // namespace
