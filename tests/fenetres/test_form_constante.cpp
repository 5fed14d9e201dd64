// The constants window, reached from the main window's "Constantes" item.
#include "chemins_test.h"
#include "core/constantes.h"
#include "core/langue.h"
#include "core/util_nombres.h"
#include "fenetres/fixture_fenetres.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"
#include "ui/commun/form_constante.h"
#include "ui/widgets/vue_grille.h"

#include <QAction>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <cmath>

namespace {

// Runs each test on the shipped constants database from the test data folder. The constants are
// global, so their count text is cleared before and after each test to keep one from inheriting
// the state of another.
class Constantes_ : public FenetresNeuves {
protected:
    void SetUp() override
    {
        // The base set-up comes first, and in TearDown the shared settings are put back only after
        // the base has finished with the windows.
        FenetresNeuves::SetUp();
        definir_rep_donnees_livrees(QString::fromUtf8(chemins_test::donnees_livrees));
        constantes().texte_nb_constantes.clear();
    }
    void TearDown() override
    {
        // Tested for null because the windows may already be gone, for instance when a test
        // destroyed them itself.
        if (Form_Constante) Form_Constante->close();
        FenetresNeuves::TearDown();
        definir_rep_donnees_livrees(QString());
        constantes().texte_nb_constantes.clear();
    }
    static Grille& g() { return constantes().equilibres; }
    // Converts the view's row to a grid row by adding the fixed rows: with one heading row, view
    // row 0 gives 1. Returns -1 when no cell is current.
    static int ligne_courante()
    {
        const QModelIndex i = Form_Constante->StringGrid2->currentIndex();
        return i.isValid() ? i.row() + g().FixedRows() : -1;
    }
    // Compares the whole text of column 1, ignoring case, from row 1 on. The first match wins; -1
    // means not found, which callers exclude with an ASSERT before using the row.
    static int ligne_de(const QString& mineral)
    {
        for (int r = 1; r < g().RowCount(); ++r)
            if (g().Cells(1, r).compare(mineral, Qt::CaseInsensitive) == 0) return r;
        return -1;
    }
    InviteScriptee script_;
};

TEST_F(Constantes_, MenuMontreLesConstantesALaTemperatureDuTableau)
{
    // Typed before the window opens, since the constants window takes its temperature from this
    // field.
    Form1->Edit3->setText(QStringLiteral("10"));
    Form1->Formulaire1->trigger();
    ASSERT_TRUE(Form_Constante->isVisible());
    EXPECT_EQ(Form_Constante->Edit1->text(), QStringLiteral("10"));
    const int k1 = ligne_constante(u"K1");
    ASSERT_GT(k1, 0);
    const int c = g().colonneEntete(QStringLiteral("Log(K(T))"));
    // 10 °C is 283.15 K. The cell holds rounded text, hence a tolerance and not an exact match.
    EXPECT_NEAR(g().Cells(c, k1).toDouble(), calcul_log_K(k1, 283.15), 1e-4);
    EXPECT_FALSE(Form_Constante->Memo1->toPlainText().isEmpty());
    EXPECT_FALSE(Form_Constante->Label7->text().isEmpty());

    // A temperature typed in the window goes back to the main window.
    Form_Constante->Edit1->setText(QStringLiteral("40"));
    // Return commits the typed temperature: the main window's field follows and the column is
    // recomputed at 40 + 273.15 = 313.15 K.
    QTest::keyClick(Form_Constante->Edit1, Qt::Key_Return);
    EXPECT_EQ(Form1->Edit3->text(), QStringLiteral("40"));
    EXPECT_NEAR(g().Cells(c, k1).toDouble(), calcul_log_K(k1, 313.15), 1e-4);
    QTest::keyClick(Form_Constante, Qt::Key_Escape);
    EXPECT_FALSE(Form_Constante->isVisible());
}

// K1 and K2 (near 1e-7 and 1e-11) keep their digits; no scientific form is
// cut in its column (it would lose its exponent); a K of ordinary size keeps
// its decimals.
TEST_F(Constantes_, PetitesConstantesEnFormeScientifique)
{
    Form1->Edit3->setText(QStringLiteral("25"));
    Form1->Formulaire1->trigger();
    ASSERT_TRUE(Form_Constante->isVisible());
    const int c = g().colonneEntete(QStringLiteral("K(T)"));
    ASSERT_GE(c, 0);
    for (const char16_t* cle : {u"K0", u"K1", u"K2"}) {
        const int r = ligne_constante(cle);
        ASSERT_GT(r, 0);
        const QString texte = g().Cells(c, r);
        // The expected K is rebuilt from its logarithm at 25 °C, so it does not depend on how the
        // cell was formatted.
        const double attendu = std::pow(10.0, calcul_log_K(r, 298.15));
        // A ratio is compared because the values are tiny: with an absolute tolerance of 1e-3, a
        // K2 near 1e-11 displayed as 0 would pass.
        EXPECT_NEAR(str_en_reel(texte) / attendu, 1, 1e-3) << texte.toStdString();
    }
    EXPECT_TRUE(g().Cells(c, ligne_constante(u"K0")).startsWith(QStringLiteral("0.03")));
    EXPECT_TRUE(g().Cells(c, ligne_constante(u"K2")).contains(QStringLiteral("E-11")));
    // The cell's text starts 2 px in.
    const QFontMetrics mesure(Form_Constante->StringGrid2->font());
    const int largeur = Form_Constante->StringGrid2->columnWidth(c) - 2;
    for (int r = 1; r < g().RowCount(); ++r) {
        const QString texte = g().Cells(c, r);
        // The letter E marks the scientific form; other texts are not measured.
        if (texte.contains(u'E')) {
            // ASSERT stops at the first text that is too wide, so one narrow column does not
            // produce a failure for each row.
            ASSERT_LE(mesure.horizontalAdvance(texte), largeur) << texte.toStdString() << " row " << r;
        }
    }
}

TEST_F(Constantes_, RechercheAvantArriereSansResultat)
{
    Form1->Formulaire1->trigger();
    const int calcite = ligne_de(QStringLiteral("calcite"));
    const int gypse = ligne_de(QStringLiteral("gypsum"));
    const int aragonite = ligne_de(QStringLiteral("aragonite"));
    ASSERT_GT(calcite, 0);
    ASSERT_GT(gypse, calcite);
    // The searches below rely on the order calcite, gypsum, aragonite: each one starts from the
    // row found by the previous one.
    ASSERT_GT(aragonite, gypse);
    Form_Constante->Button_debut->click();
    EXPECT_EQ(ligne_courante(), 1);
    // The spaces and the capital are deliberate: the search must ignore both.
    Form_Constante->Edit_trouve->setText(QStringLiteral(" Aragonite "));
    Form_Constante->Button_trouver->click();
    EXPECT_EQ(ligne_courante(), aragonite);
    EXPECT_EQ(Form_Constante->StringGrid2->currentIndex().column(), 2);
    Form_Constante->Edit_trouve->setText(QStringLiteral("calcite"));
    // Goes backwards from aragonite to calcite, a row above it.
    Form_Constante->Button_precedent->click();
    EXPECT_EQ(ligne_courante(), calcite);
    Form_Constante->Edit_trouve->setText(QStringLiteral("gypsum"));
    // Return in the search field searches forwards, as the find button does: from calcite down to
    // gypsum.
    QTest::keyClick(Form_Constante->Edit_trouve, Qt::Key_Return);
    EXPECT_EQ(ligne_courante(), gypse);
    Form_Constante->Edit_trouve->setText(QStringLiteral("introuvable_xyz"));
    Form_Constante->Button_trouver->click();
    Form_Constante->Button_precedent->click();
    // A name that is not found leaves the current row alone in both directions.
    EXPECT_EQ(ligne_courante(), gypse);
    Form_Constante->Button_fin->click();
    EXPECT_EQ(ligne_courante(), g().RowCount() - 1);
}

TEST_F(Constantes_, EnregistreesPuisRelues)
{
    Form1->Formulaire1->trigger();
    const int r = ligne_de(QStringLiteral("gypsum"));
    ASSERT_GT(r, 0);
    const int c = g().colonneEntete(QStringLiteral("Log(K(25))"));
    // An edited value, so that the reread cells cannot be mistaken for those of the shipped
    // database.
    g().setCells(c, r, QStringLiteral("-4.61"));
    QStringList avant;
    for (int i = 0; i < g().RowCount(); ++i)
        for (int j = 0; j < g().ColCount(); ++j)
            avant << g().Cells(j, i);
    script_.reponses_dlg = {QLatin1Char('O')};
    {
        InviteTemporaire garde(script_);
        // Asks for confirmation, then writes the file to the program folder. The guard ends with
        // this block, before the windows are destroyed.
        Form_Constante->Button4->click();
    }
    EXPECT_TRUE(QFile::exists(rep_programme() + QStringLiteral("wateq4f_comma.dat")));
    EXPECT_TRUE(script_.vus.size() == 1)
        << script_.vus.join(QLatin1Char('|')).toStdString(); // the question only

    // The next start reads them before the shipped database.
    detruire_fenetres();
    constantes().texte_nb_constantes.clear();
    creer_fenetres();
    initialiser_constantes_programme(25);
    QStringList apres;
    for (int i = 0; i < g().RowCount(); ++i)
        for (int j = 0; j < g().ColCount(); ++j)
            apres << g().Cells(j, i);
    EXPECT_EQ(apres, avant);
    EXPECT_TRUE(constantes().origine.contains(QStringLiteral("wateq4f_comma.dat")));
}

TEST_F(Constantes_, RefusLaisseLeFichier)
{
    const QString fichier = rep_programme() + QStringLiteral("wateq4f_comma.dat");
    // The writer returns an error text, so empty means success. This old content is the reference
    // for both refusals.
    ASSERT_TRUE(ecrire_fichier_texte(fichier, QStringLiteral("n°,ancien\r\n")).isEmpty());
    Form1->Formulaire1->trigger();
    // Either letter must leave the file as it was. The queue is refilled on each turn because the
    // click consumes the answer.
    for (QChar r : {QLatin1Char('N'), QLatin1Char('E')}) {
        script_.reponses_dlg = {r};
        InviteTemporaire garde(script_);
        Form_Constante->Button4->click();
        EXPECT_EQ(lire_fichier_texte(fichier).texte, QStringLiteral("n°,ancien\r\n"));
    }
}

TEST_F(Constantes_, EcritureImpossibleSignalee)
{
    // A folder where the file should go: nothing can be written there.
    ASSERT_TRUE(QDir(rep_programme()).mkdir(QStringLiteral("wateq4f_comma.dat")));
    Form1->Formulaire1->trigger();
    script_.reponses_dlg = {QLatin1Char('O')};
    InviteTemporaire garde(script_);
    Form_Constante->Button4->click();
    // Two prompts are expected: the question, then the error message.
    ASSERT_EQ(script_.vus.size(), 2);
    // Only the part of the message before its first %1 is compared, as the rest depends on the
    // inserted text.
    EXPECT_TRUE(script_.vus.last().startsWith(ww(1763).section(QStringLiteral("%1"), 0, 0)))
        << script_.vus.last().toStdString();
}

TEST_F(Constantes_, CopieDeLaSelection)
{
    Form1->Formulaire1->trigger();
    VueGrille* v = Form_Constante->StringGrid2;
    // Model indexes take the row first: rows 0 to 2, columns 1 to 3.
    const QModelIndex a = v->model()->index(0, 1), b = v->model()->index(2, 3);
    v->setCurrentIndex(a);
    v->selectionModel()->select(QItemSelection(a, b), QItemSelectionModel::ClearAndSelect);
    // A known text, so that a refused copy can be seen to leave the clipboard untouched.
    QGuiApplication::clipboard()->setText(QStringLiteral("avant"));
    // One answer for each click: the first copy is refused, the second accepted.
    script_.reponses_confirmer = {false, true};
    InviteTemporaire garde(script_);
    Form_Constante->Button3->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("avant"));
    Form_Constante->Button3->click();
    const int f = g().FixedRows();
    // Here the column comes first, and rows are grid rows: with one fixed row, view rows 0 to 2
    // become 1 to 3.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), texte_selection_grille(g(), 1, f, 3, 2 + f));
    // Each field is followed by a tab, the last one included, and the line ends with CR LF.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(
        QStringLiteral("minéral_ions\téquilibre\tcste\t\r\n")));
}

TEST_F(Constantes_, CouleursDeLaGrille)
{
    Form1->Formulaire1->trigger();
    // The old row count is also the index of the row about to be added, since rows are numbered
    // from 0.
    const int r = g().RowCount();
    g().setRowCount(r + 1);
    g().setCells(7, r, QStringLiteral("-2.5")); // dH without A: van 't Hoff
    g().setCells(5, r, QStringLiteral("-3"));
    // Calls the view's painter directly with column and row, so the colour is checked without
    // drawing anything. An empty result means the cell gets no style of its own, as for column 9
    // below.
    const auto style = Form_Constante->StringGrid2->peintre()(4, r);
    ASSERT_TRUE(style.has_value());
    EXPECT_EQ(style->fond, QColor(0, 255, 255));
    EXPECT_FALSE(Form_Constante->StringGrid2->peintre()(9, r).has_value());
}

TEST_F(Constantes_, IonModifieRepris)
{
    Form1->Formulaire1->trigger();
    Grille& ions = constantes().ions;
    int ca = -1;
    // The loop does not stop at a match, so the last row named "Ca" is kept; -1 remains if there
    // is none.
    for (int r = 1; r < ions.RowCount(); ++r)
        if (ions.Cells(0, r).trimmed() == QStringLiteral("Ca")) ca = r;
    ASSERT_GT(ca, 0);
    InviteTemporaire garde(script_);
    // Leaving the grid without an edit says nothing.
    Form_Constante->StringGrid1Exit();
    EXPECT_TRUE(script_.vus.isEmpty());
    ions.setCells(1, ca, QStringLiteral("40.5"));
    // setCells changes only the grid's text. The view's edit callback is called by hand, as after
    // typing in the cell, to carry the value into the table of ions.
    Form_Constante->StringGrid1->sur_edition_validee(1, ca);
    EXPECT_EQ(
        script_.vus,
        QStringList{QStringLiteral("les modifications éventuelles sont prises en compte\n") + ww(1964)});
    // The grid row serves directly as index into table_ions, so the two must stay in step.
    EXPECT_DOUBLE_EQ(constantes().table_ions[static_cast<size_t>(ca)].masse_molaire, 40.5);
}

TEST_F(Constantes_, TableauPeriodiqueEtImage)
{
    Form1->Formulaire1->trigger();
    Form_Constante->Button1->click();
    EXPECT_TRUE(Form_Constante->StringGrid3->isVisible());
    // The row number is the atomic number: iron is element 26.
    EXPECT_EQ(Form_Constante->grille_atomes.Cells(1, 26), QStringLiteral("Fe"));
    Form_Constante->Button5->click();
    EXPECT_TRUE(Form_Constante->ScrollBox1->isVisible());
    // Stops here if the picture did not load; a visible but empty scroll box would not be enough.
    ASSERT_FALSE(Form_Constante->Image1->pixmap().isNull());
    // One button hides both the periodic table and the picture.
    Form_Constante->Button9->click();
    EXPECT_FALSE(Form_Constante->StringGrid3->isVisible());
    EXPECT_FALSE(Form_Constante->ScrollBox1->isVisible());
}

} // namespace
