// The main window's display modes, activity model, stop request, language
// items, folder panel and documents, driven as a user would.
#include "chemins_test.h"
#include "core/calcul.h"
#include "core/colonnes.h"
#include "core/langue.h"
#include "core/parametres.h"
#include "core/projet.h"
#include "fenetres/fixture_fenetres.h"
#include "fenetres/lanceur_bureau.h"
#include "io/documents.h"
#include "io/modeles.h"
#include "io/projet_vrn.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"
#include "ui/commun/form_constante.h"
#include "ui/diagrammes/diag_piper.h"
#include "ui/widgets/vue_grille.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

namespace {

using Affichage = FenetresNeuves;

// Column number of a header name in the analysis table. Names go through UTF-8 because some, such
// as "T°C", are not plain ASCII; a test that must tell a missing column checks for a result of at
// least 0.
int col(const char* nom)
{
    return indice(QString::fromUtf8(nom));
}

// The controls of the advanced display, by area; the two tool panels of the
// PRN and model-workbook commands come with those commands.
QStringList controles_avances()
{
    // The names are cut at spaces, so each piece of the literal but the last must end with one:
    // without it two names would join into one that no control bears, and the lookup would give
    // null.
    return QStringLiteral("RadioGroup1 RadioGroup_HCO3 StringGrid3 CheckBox_correction_ions CheckBox_HCO3 "
                          "CheckBox_Alu CheckBox_correction_BCa "
                          "Edit1 Edit2 Edit3 Edit4 Edit5 Titre_Edit3 Label18 SpeedButton1_test "
                          "Panel2 Panel3 Panel4 Panel5 Panel6 Panel7 Panel8 Panel13 Panel59 Panel70 "
                          "Panel25 Panel26 Panel27 Panel28 Panel29 Panel43 "
                          "Panel30 Panel31 Panel32 Panel33 Panel34 Panel35 Panel36 Panel37 Panel38 "
                          "Modif_cellule_RadioButton1 Modif_globale_RadioButton2")
        .split(QLatin1Char(' '));
}

// Searches the whole tree under the main window by object name and gives null when nothing
// matches, so a caller working from a list asserts on the result first.
QWidget* controle(const QString& nom)
{
    return Form1->findChild<QWidget*>(nom);
}

// Clicks the button whose object name is the group's name, an underscore and the item, as in
// RadioGroup1_3, so that the window reacts as to a user. A failed ASSERT here leaves this helper
// alone: the calling test goes on.
void choisir(RadioGroup* g, int item)
{
    auto* b = g->findChild<QRadioButton*>(g->objectName() + QLatin1Char('_') + QString::number(item));
    ASSERT_NE(b, nullptr);
    b->click();
}

TEST_F(Affichage, SimpleCacheLesControlesAvancesEtLesCorrections)
{
    // One correction is ticked and nepasviderGroupesipb1 unticked beforehand, so that the switch
    // to the simple display has something to undo on both sides.
    Form1->CheckBox_HCO3->click();
    ASSERT_TRUE(Form1->CheckBox_HCO3->isChecked());
    Form1->nepasviderGroupesipb1->setChecked(false);
    choisir(Form1->RadioGroup_af_simple_avancer, 0);
    // isHidden reads the control's own state, whereas isVisible would also be false for a child of
    // a window that is not on screen.
    for (const QString& nom : controles_avances()) {
        ASSERT_NE(controle(nom), nullptr) << nom.toStdString();
        EXPECT_TRUE(controle(nom)->isHidden()) << nom.toStdString();
    }
    for (QCheckBox* c : {Form1->CheckBox_correction_BCa, Form1->CheckBox_correction_ions,
                         Form1->CheckBox_HCO3, Form1->CheckBox_Alu})
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
    EXPECT_TRUE(Form1->nepasviderGroupesipb1->isChecked());
    // The commands a simple display keeps.
    for (QWidget* w : std::initializer_list<QWidget*>{Form1->Panel39, Form1->Panel12, Form1->Panel40})
        EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();

    // Back to the advanced display: everything shows but what the (unchecked) corrections hide.
    choisir(Form1->RadioGroup_af_simple_avancer, 1);
    // The simple display has just cleared the correction boxes, so StringGrid3 and RadioGroup_HCO3
    // must stay hidden while the rest of the list comes back.
    for (const QString& nom : controles_avances()) {
        const bool suit_sa_case =
            nom == QLatin1String("StringGrid3") || nom == QLatin1String("RadioGroup_HCO3");
        EXPECT_EQ(controle(nom)->isHidden(), suit_sa_case) << nom.toStdString();
    }
}

// The calcite-precipitation parameters show with the option, each on the line
// of the caption that names it.
TEST_F(Affichage, ParametresBCaSurLaLigneDeLeurLegende)
{
    // isVisible and the global positions compared below mean something only once the window is
    // exposed and laid out.
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    QCheckBox* bca = Form1->CheckBox_correction_BCa;
    // Clicks near the left edge, on the box itself: a check box stretched by its layout does not
    // react in the empty space past its caption, where its centre may fall.
    QTest::mouseClick(bca, Qt::LeftButton, {}, QPoint(8, bca->height() / 2));
    ASSERT_TRUE(bca->isChecked());
    const std::pair<QLabel*, QLineEdit*> lignes[] = {{Form1->Label64, Form1->Edit_coef_085_TDS_EC},
                                                     {Form1->Label67, Form1->Edit_limite_correction_TDS},
                                                     {Form1->Label61, Form1->Edit_floutage_gaussien},
                                                     {Form1->Label63, Form1->Edit_balance_limite_correction},
                                                     {Form1->Label62, Form1->Edit_floutage_balance}};
    for (const auto& [legende, champ] : lignes) {
        SCOPED_TRACE(champ->objectName().toStdString());
        ASSERT_TRUE(legende->isVisible() && champ->isVisible());
        const QRect l(legende->mapToGlobal(QPoint(0, 0)), legende->size());
        const QRect c(champ->mapToGlobal(QPoint(0, 0)), champ->size());
        // Same line means vertical centres no further apart than half the field's height, so 12
        // pixels for a field 24 high. The caption must also end before the field starts, with a
        // gap under 200 pixels.
        EXPECT_LE(std::abs(l.center().y() - c.center().y()), c.height() / 2);
        EXPECT_LE(l.right(), c.left());
        EXPECT_LT(c.left() - l.right(), 200);
    }
    QTest::mouseClick(bca, Qt::LeftButton, {}, QPoint(8, bca->height() / 2));
    for (const auto& [legende, champ] : lignes)
        EXPECT_FALSE(legende->isVisible() || champ->isVisible()) << champ->objectName().toStdString();
    Form1->hide();
}

TEST_F(Affichage, OptionsMinimumAuDemarrage)
{
    // The windows are built again after the variable is written, because it is the building that
    // must pick the setting up. The write reports success by an empty string.
    detruire_fenetres();
    ASSERT_TRUE(ecrire_variable(etat_programme().fichier_parametre, QStringLiteral("options_minimum"),
                                QStringLiteral("true"))
                    .isEmpty());
    creer_fenetres();
    EXPECT_EQ(Form1->RadioGroup_af_simple_avancer->ItemIndex(), 0);
    EXPECT_TRUE(controle(QStringLiteral("Edit5"))->isHidden());
    EXPECT_TRUE(Form1->nepasviderGroupesipb1->isChecked());
}

// A copy of the table, to run the engine on beside the window.
void copier(const Grille& source, Grille& copie)
{
    // The size comes first, so that each cell copied has its place. Row 0 holds the headers and is
    // copied with the rest, which lets the copy be passed to calcul like the table itself.
    copie.setColCount(source.ColCount());
    copie.setRowCount(source.RowCount());
    for (int r = 0; r < source.RowCount(); ++r)
        for (int c = 0; c < source.ColCount(); ++c)
            copie.setCells(c, r, source.Cells(c, r));
}

// The run's message comes once the window says what the run did: the side
// panel already shows its end and its count, the header the table's count.
TEST_F(Affichage, MessageDuCalculApresLesComptes)
{
    // Notes, at the moment a message is shown, what the three labels say, joined by bars. Reading
    // them after the run would not tell whether they were set before or after the message.
    struct InviteTemoin : InviteScriptee {
        QStringList etats;
        void afficher(const QString& texte) override
        {
            InviteScriptee::afficher(texte);
            etats << Form1->Label66->text() + QLatin1Char('|') + Form1->Label65->text() + QLatin1Char('|') +
                         Form1->Label1->text();
        }
    } script;
    InviteTemporaire garde(script);
    ASSERT_TRUE(ouvrir_vrn(projet(), fichier_exemple(), true));
    Form1->af_nb_analyse();
    // Analysis 3 loses its pH so that the run has something to report; one message exactly is
    // expected.
    tableau().analyses.setCells(col("pH"), 3, QString());
    // A text that cannot pass for a result: an "OK" noted later must come from this run.
    Form1->Label66->setText(QStringLiteral("avant"));
    QTest::mouseClick(Form1->Panel39, Qt::LeftButton);
    ASSERT_EQ(script.etats.size(), 1) << script.vus.join(QLatin1Char('|')).toStdString();
    const QStringList vu = script.etats.first().split(QLatin1Char('|'));
    EXPECT_TRUE(vu.value(0).startsWith(QStringLiteral("OK"))) << vu.value(0).toStdString();
    // The space after 20 matters: a count of 200 would otherwise match as well.
    EXPECT_TRUE(vu.value(1).startsWith(QStringLiteral("20 "))) << vu.value(1).toStdString();
    EXPECT_TRUE(vu.value(2).startsWith(QStringLiteral("20 "))) << vu.value(2).toStdString();
}

// The fixture has the same name as the engine's enum and hides it in this namespace, which is why
// the enum is written ::ModeleActivite in the tests.
class ModeleActivite : public Affichage, public ::testing::WithParamInterface<int> {};

TEST_P(ModeleActivite, LeCalculSuitLeChoix)
{
    InviteScriptee script;
    InviteTemporaire garde(script);
    ASSERT_TRUE(ouvrir_vrn(projet(), fichier_exemple(), true));
    const int modele = GetParam();
    // Both grids start at one cell and take their size from copier. One is computed with the model
    // under test, the other with the next one, to prove that the choice matters.
    Grille attendu(1, 1), autre(1, 1);
    copier(tableau().analyses, attendu);
    copier(tableau().analyses, autre);
    // The other options are those of the window, so the two runs beside it differ from the
    // window's own by the model at most.
    OptionsCalcul o = Form1->options_calcul();
    o.modele_activite = static_cast<::ModeleActivite>(modele);
    calcul(attendu, projet().nb_analyse, tableau().legende, tableau().facteurs, o);
    // The neighbouring model, wrapping round: 3 is compared with 4, and 4 with 0.
    o.modele_activite = static_cast<::ModeleActivite>((modele + 1) % 5);
    calcul(autre, projet().nb_analyse, tableau().legende, tableau().facteurs, o);

    // The click is the whole action: the table must be computed again without Panel39 being
    // pressed. The copies were taken before it, so they start from the same data.
    choisir(Form1->RadioGroup1, modele);
    EXPECT_EQ(Form1->options_calcul().modele_activite, static_cast<::ModeleActivite>(modele));
    EXPECT_TRUE(Form1->Label17->text().endsWith(ww(241)));
    const Grille& g = tableau().analyses;
    bool different = false;
    // Cells are compared as text, so the window must match the direct run down to the formatting.
    // One cell that differs under the neighbouring model is enough to set the flag.
    for (const char* nom : {"FI", "IsCalcite", "IsGypse", "IsDolomite"}) {
        const int c = col(nom);
        ASSERT_GE(c, 0) << nom;
        for (int r = 1; r <= projet().nb_analyse; ++r) {
            EXPECT_EQ(g.Cells(c, r), attendu.Cells(c, r)) << nom << " row " << r;
            different = different || autre.Cells(c, r) != attendu.Cells(c, r);
        }
    }
    // Otherwise the check above could not tell the models apart.
    EXPECT_TRUE(different);
}

// The upper bound is left out: the models run are 0 to 4, which goes with the modulo 5 above. A
// model added to the enum needs both changed.
INSTANTIATE_TEST_SUITE_P(Modeles, ModeleActivite, ::testing::Range(0, 5));

TEST_F(Affichage, ModeleGardeDUnDemarrageALAutre)
{
    // Replaces the counting hook of the fixture by one that does nothing; TearDown puts back the
    // hooks saved before the test.
    crochets().fin_programme = [] {};
    Form1->RadioGroup1->setItemIndex(3);
    InviteScriptee script;
    script.reponses_dlg = {QLatin1Char('O')};
    {
        InviteTemporaire garde(script);
        Form1->sortie();
    }
    // The parameter file keeps the item's index as text, so the order of the buttons is part of
    // what is saved. The last check ties index 3 to its enum value.
    EXPECT_EQ(lire_variable_existante(etat_programme().fichier_parametre, QStringLiteral("modele_activite")),
              QStringLiteral("3"));
    // The windows are rebuilt with the same program folder, as at a second start, so the choice
    // has to come back without any click.
    detruire_fenetres();
    creer_fenetres();
    EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), 3);
    EXPECT_EQ(Form1->options_calcul().modele_activite, ::ModeleActivite::guntelberg);
}

TEST_F(Affichage, EntreeDansLaTemperatureRecalculeEtVaAuxConstantes)
{
    InviteScriptee script;
    InviteTemporaire garde(script);
    ASSERT_TRUE(ouvrir_vrn(projet(), fichier_exemple(), true));
    Grille& g = tableau().analyses;
    // With the temperature column emptied, the value typed in Edit3 is what the computation has to
    // go by.
    const int c_T = col("T°C"), c_is = col("IsCalcite");
    for (int r = 1; r <= projet().nb_analyse; ++r)
        g.setCells(c_T, r, QString());
    // Lowered after the cells are changed, so that finding it raised later is the work of the
    // Enter key.
    projet().donnees_modifiees = false;
    Form1->Edit3->setText(QStringLiteral("5"));
    QTest::keyClick(Form1->Edit3, Qt::Key_Return);
    // Kept to compare with the run at 30: the calcite index must change with the temperature. The
    // second run uses the keypad's Enter where the first used Return, as both keys must work.
    const QString a_5 = g.Cells(c_is, 1);
    EXPECT_EQ(Form_Constante->Edit1->text(), QStringLiteral("5"));
    EXPECT_TRUE(projet().donnees_modifiees);
    Form1->Edit3->setText(QStringLiteral("30"));
    QTest::keyClick(Form1->Edit3, Qt::Key_Enter);
    EXPECT_EQ(Form_Constante->Edit1->text(), QStringLiteral("30"));
    EXPECT_NE(g.Cells(c_is, 1), a_5);
}

// --- Stop request.

class Arret : public Affichage {
protected:
    // The delay is a member of Form1, so it can be set only after the base SetUp has built the
    // windows.
    void SetUp() override
    {
        Affichage::SetUp();
        // The Escape key is heard from the first row on.
        Form1->delai_ecoute_arret_ms = 0;
    }
    // The flag lives in the program's state and not in a window, so destroying the windows would
    // not lower it.
    void TearDown() override
    {
        etat_programme().arret_demande = false;
        Affichage::TearDown();
    }
    // The example repeated up to n analyses.
    static void grand_tableau(int n)
    {
        // Row r past the example takes row (r - 1) % base + 1: with 20 analyses, row 21 repeats
        // row 1, row 40 repeats row 20 and row 41 starts again at 1. The example must be read
        // first, as base may not be 0; the extra row is the header.
        Grille& g = tableau().analyses;
        const int base = projet().nb_analyse;
        g.setRowCount(n + 1);
        for (int r = base + 1; r <= n; ++r)
            for (int c = 0; c < g.ColCount(); ++c)
                g.setCells(c, r, g.Cells(c, (r - 1) % base + 1));
        projet().nb_analyse = n;
    }
    // A zero timer fires when the event loop next turns, which is inside the long operation if
    // that one lets events through. Call it just before starting the operation, with nothing
    // between that would process events.
    static void escape_au_prochain_tour()
    {
        QTimer::singleShot(0, [] { QTest::keyClick(Form1->StringGrid1, Qt::Key_Escape); });
    }
    InviteScriptee script_;
};

// Three ways to ask for a stop, namely the key, the direct call and the click on Panel_esc, are
// tried with nothing running. None may raise the flag, ask a question or show Panel1.
TEST_F(Arret, EscapeSansOperationNeFaitRien)
{
    InviteTemporaire garde(script_);
    QTest::keyClick(Form1->StringGrid1, Qt::Key_Escape);
    Form1->f_stop_svp();
    Form1->Panel_esc->click();
    EXPECT_FALSE(etat_programme().arret_demande);
    EXPECT_TRUE(script_.vus.isEmpty()) << script_.vus.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Form1->Panel1->isHidden());
}

TEST_F(Arret, EscapePendantLeCalculArreteApresLaLigne)
{
    InviteTemporaire garde(script_);
    ASSERT_TRUE(ouvrir_vrn(projet(), fichier_exemple(), true));
    // The table is made long so that the stop can fall part-way: the checks below need at least
    // one row computed and at least one left.
    grand_tableau(10500);
    Grille& g = tableau().analyses;
    const int c_balance = col("Balance"), c_ca = col("Ca");
    // Emptied so that a filled balance marks a row this run has computed.
    for (int r = 1; r <= projet().nb_analyse; ++r)
        g.setCells(c_balance, r, QString());
    // Copied after the balances are emptied and before the run, so that it is the exact state the
    // untouched rows must keep.
    Grille avant(1, 1);
    copier(g, avant);
    script_.reponses_confirmer = {true};
    escape_au_prochain_tour();
    // click() returns once the run is over, so the checks that follow see its final state. The
    // Escape is handled within this call.
    Form1->Panel39->click();

    EXPECT_TRUE(etat_programme().arret_demande);
    EXPECT_EQ(script_.vus.count(ww(1026) + QLatin1Char('\n')), 1);
    EXPECT_TRUE(Form1->Panel1->isHidden());
    EXPECT_FALSE(Form1->operation_en_cours());
    // Counts the filled balances from the top down to the first empty one, which gives the last
    // row computed. A count of 0 or of 10500 would mean that the stop did not fall part-way.
    int calculees = 0;
    while (calculees < projet().nb_analyse && !g.Cells(c_balance, calculees + 1).trimmed().isEmpty())
        ++calculees;
    ASSERT_GE(calculees, 1);
    ASSERT_LT(calculees, 10500);
    // The rows computed are whole; the others are as they were, cell by cell.
    EXPECT_TRUE(g.Cells(c_ca, calculees).contains(QLatin1Char('|')));
    // One row in 97 is compared, from the first one not computed, in each of its columns: about
    // 108 rows at most, which keeps the test quick on a table this size.
    for (int r = calculees + 1; r <= projet().nb_analyse; r += 97)
        for (int c = 0; c < g.ColCount(); ++c)
            ASSERT_EQ(g.Cells(c, r), avant.Cells(c, r)) << "row " << r << " col " << c;
    // The stop was for that run only.
    etat_programme().arret_demande = false;
    script_.vus.clear();
    // The table is cut back to the 20 analyses and their header before running again. With the
    // flag lowered, this run must reach its end.
    projet().nb_analyse = 20;
    g.setRowCount(21);
    Form1->Panel39->click();
    EXPECT_TRUE(Form1->Label66->text().startsWith(QStringLiteral("OK")));
}

// While the run goes, the wheel scrolls the table (the current row stays) and
// a stop request is heard: the window answers throughout.
TEST_F(Arret, LeTableauDefileEtLArretEstEntenduPendantLeCalcul)
{
    InviteTemporaire garde(script_);
    ASSERT_TRUE(ouvrir_vrn(projet(), fichier_exemple(), true));
    grand_tableau(10500);
    Grille& g = tableau().analyses;
    const int c_balance = col("Balance");
    for (int r = 1; r <= projet().nb_analyse; ++r)
        g.setCells(c_balance, r, QString());
    // The scroll bar has a range only once the table is laid out on screen, hence the window shown
    // and the wait for that range before the bar is set to 0.
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    QScrollBar* barre = Form1->StringGrid1->verticalScrollBar();
    QTRY_VERIFY(barre->maximum() > 10);
    barre->setValue(0);
    const int ligne = g.Row;
    script_.reponses_confirmer = {true};
    bool en_cours = false;
    int valeur = -1;
    // Runs in the middle of the computation and notes what it sees in the test's own variables,
    // checked once the click has returned. The wheel goes before the Escape, so that scrolling is
    // tested while the run is still going.
    QTimer::singleShot(0, [&] {
        en_cours = Form1->operation_en_cours();
        QWidget* vue = Form1->StringGrid1->viewport();
        // A wheel notch counts 120, and a negative angle scrolls down, so -240 is two notches. At
        // 3 lines a notch the bar must move by 6 single steps from 0.
        QWheelEvent bas(QPointF(50, 50), vue->mapToGlobal(QPoint(50, 50)), QPoint(), QPoint(0, -240),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(vue, &bas);
        // Read at once: the position has to change during the run, not when it is over.
        valeur = barre->value();
        QTest::keyClick(Form1->StringGrid1, Qt::Key_Escape);
    });
    Form1->Panel39->click();

    EXPECT_TRUE(en_cours);
    EXPECT_EQ(valeur, 2 * QApplication::wheelScrollLines() * barre->singleStep());
    // Scrolling moves the view alone; the current row must be the one noted before the run.
    EXPECT_EQ(g.Row, ligne);
    EXPECT_TRUE(etat_programme().arret_demande);
    EXPECT_FALSE(Form1->operation_en_cours());
    // Stopped after the row being put in place: the last rows are as they were.
    EXPECT_FALSE(g.Cells(c_balance, 1).trimmed().isEmpty());
    EXPECT_TRUE(g.Cells(c_balance, projet().nb_analyse).trimmed().isEmpty());
}

TEST_F(Arret, EscapePendantLaLectureGardeLeTableauEtLeFichier)
{
    // Makes a project file long enough to be interrupted: the example is repeated up to 10,500
    // analyses, then saved in the temporary program folder.
    const QString grand = chemin(QStringLiteral("grand.vrn"));
    {
        InviteTemporaire garde(script_);
        ASSERT_TRUE(ouvrir_vrn(projet(), fichier_exemple(), true));
        grand_tableau(10500);
        ASSERT_TRUE(enregistrer_vrn(projet(), grand).isEmpty());
    }
    projet().donnees_modifiees = false; // the 10,500 rows need no saving
    // The example is opened through the window, as a user would, so that the title, the label and
    // the current file are those of a normal opening. They are the state the stopped read must
    // leave alone.
    script_.reponses_fichiers = {fichier_exemple()};
    script_.reponses_dlg = {QLatin1Char('O')};
    {
        InviteTemporaire garde(script_);
        Form1->Button4Click(Form1->Panel12);
    }
    ASSERT_EQ(projet().nb_analyse, 20);
    const QString titre = Form1->windowTitle();
    const QString label5 = Form1->Label5->text();
    const QString courant = projet().fichier_en_cours;
    const QString nom_un = tableau().analyses.Cells(col("Nom"), 1);

    // Cleared so that the count of messages at the end concerns the second opening alone.
    script_.vus.clear();
    projet().donnees_modifiees = false;
    script_.reponses_fichiers = {grand};
    script_.reponses_dlg = {QLatin1Char('O')};
    // Yes to the stop question. The earlier answers are the file to open and the agreement to
    // replace the table.
    script_.reponses_confirmer = {true};
    escape_au_prochain_tour();
    {
        InviteTemporaire garde(script_);
        Form1->Button4Click(Form1->Panel12);
    }
    EXPECT_EQ(projet().nb_analyse, 20);
    // 20 analyses and the header: the rows already read from the long file must not have reached
    // the table.
    EXPECT_EQ(tableau().analyses.RowCount(), 21);
    EXPECT_EQ(tableau().analyses.Cells(col("Nom"), 1), nom_un);
    EXPECT_EQ(projet().fichier_en_cours, courant);
    EXPECT_EQ(Form1->Label5->text(), label5);
    EXPECT_EQ(Form1->windowTitle(), titre);
    // The dialog, the replace question, then the stop question: a stopped read is no error.
    ASSERT_EQ(script_.vus.size(), 3) << script_.vus.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(script_.vus.last(), ww(1026) + QLatin1Char('\n'));
    EXPECT_TRUE(Form1->Panel1->isHidden());
    EXPECT_TRUE(Form1->Memo3->isHidden());
}

// --- Language items.

class LangueAffichage : public Affichage {
protected:
    // The folder of delivered data is set after the base SetUp, and gives the tests the language
    // files shipped with the program.
    void SetUp() override
    {
        Affichage::SetUp();
        definir_rep_donnees_livrees(QString::fromUtf8(chemins_test::donnees_livrees));
    }
    // The order counts: Form1 is still needed for the first line, and the base TearDown destroys
    // it. The delivered folder is cleared last, since the base does not do it.
    void TearDown() override
    {
        Form1->options.fichier_langue = langue_francaise();
        etat_programme().langue_avec_numeros = false;
        Affichage::TearDown();
        definir_rep_donnees_livrees(QString());
    }
};

TEST_F(LangueAffichage, AnglaisPuisFrancaisDansToutesLesFenetres)
{
    // The expected texts are read from the language files themselves, so a reworded translation
    // does not break the test.
    const QStringList anglais = messages_du_fichier(langue_anglaise());
    const QStringList francais = messages_du_fichier(langue_francaise());
    // A button of another window than the one whose menu is used, to show that the change of
    // language reaches beyond the main window.
    auto* quitter_piper = Form3->findChild<QPushButton*>(QStringLiteral("Quitter_Button7"));
    ASSERT_NE(quitter_piper, nullptr);
    // If both languages had the same text here, the checks on this button would pass without any
    // change of language.
    ASSERT_NE(anglais.value(325), francais.value(325));
    Form1->Anglais1->trigger();
    EXPECT_EQ(Form1->Panel39->text(), anglais.value(22));
    EXPECT_EQ(Form1->RadioGroup1->title(), anglais.value(58));
    EXPECT_EQ(quitter_piper->text(), anglais.value(325));
    Form1->Franais1->trigger();
    EXPECT_EQ(Form1->Panel39->text(), francais.value(22));
    EXPECT_EQ(quitter_piper->text(), francais.value(325));
}

TEST_F(LangueAffichage, AutreFichierGardeSonCheminEtAvecNumerosLeRelit)
{
    // Must live to the end of the test: the folder is deleted with this object, and the windows
    // rebuilt below have to find the language file there.
    QTemporaryDir ailleurs;
    const QString perso = ailleurs.filePath(QStringLiteral("Vellarin_lng.perso.it.txt"));
    // A language file of a single message, number 22, which is the caption of Panel39.
    ASSERT_TRUE(ecrire_fichier_texte(perso, QStringLiteral("22 Calcolare\r\n")).isEmpty());
    InviteScriptee script;
    script.reponses_fichiers = {perso};
    {
        InviteTemporaire garde(script);
        Form1->Autres1->trigger();
    }
    EXPECT_EQ(Form1->options.fichier_langue, perso);
    EXPECT_EQ(Form1->Panel39->text(), QStringLiteral("Calcolare"));
    // The option puts the message number before its text, "22 Calcolare". Triggering it again
    // takes the number off, and the chosen file must stay in use both times.
    Form1->avecn1->trigger();
    EXPECT_TRUE(etat_programme().langue_avec_numeros);
    EXPECT_EQ(Form1->Panel39->text(), QStringLiteral("22 Calcolare"));
    EXPECT_TRUE(Form1->Autres1->isChecked());
    Form1->avecn1->trigger();
    EXPECT_EQ(Form1->Panel39->text(), QStringLiteral("Calcolare"));

    // The next start finds the file where it was chosen.
    crochets().fin_programme = [] {};
    script.reponses_dlg = {QLatin1Char('O')};
    {
        InviteTemporaire garde(script);
        Form1->sortie();
    }
    // The full path is saved, not the bare name, since the file is outside the program folder.
    EXPECT_EQ(lire_variable_existante(etat_programme().fichier_parametre, QStringLiteral("langage")), perso);
    detruire_fenetres();
    creer_fenetres();
    EXPECT_EQ(Form1->options.fichier_langue, perso);
    EXPECT_TRUE(Form1->Autres1->isChecked());
}

// --- Folder panel.

// Answers a file dialog as the script says, noting what the main window showed meanwhile.
class InviteQuiRegarde : public InviteScriptee {
public:
    // Looks at the window before handing over to the scripted answer, because the panel is
    // expected only while the dialog is open and would be hidden again by the time the test could
    // check.
    QString fichier_a_ouvrir(const QString& titre, const QString& dossier, const QString& filtre) override
    {
        panneau_visible = !Form1->Panel_rep->isHidden();
        dossier_montre = Form1->Label_rep->text();
        return InviteScriptee::fichier_a_ouvrir(titre, dossier, filtre);
    }
    bool panneau_visible = false;
    QString dossier_montre;
};

TEST_F(Affichage, PanneauDuDossierPendantLeDialogue)
{
    InviteQuiRegarde script;
    {
        InviteTemporaire garde(script);
        Form1->Button4Click(Form1->Panel12); // cancelled
    }
    EXPECT_TRUE(script.panneau_visible);
    ASSERT_EQ(script.dossiers_dialogues.size(), 1);
    // The label must show the very folder handed to the dialog, written with the platform's
    // separators.
    EXPECT_EQ(script.dossier_montre, QDir::toNativeSeparators(script.dossiers_dialogues.first()));
    EXPECT_TRUE(Form1->Panel_rep->isHidden());
}

// A folder name of one "d" followed by longueur letters, with the point size and weight its label
// must then have.
struct CasDossier {
    int longueur;
    int taille;
    bool gras;
};

class PanneauDossier : public Affichage, public ::testing::WithParamInterface<CasDossier> {};

TEST_P(PanneauDossier, CentreEtPoliceSelonLaPlace)
{
    // At 1200 pixels wide, the panel of 600 must start at (1200 - 600) / 2 = 300.
    Form1->resize(1200, 800);
    const QString dossier = QStringLiteral("d") + QString(GetParam().longueur, QLatin1Char('x'));
    Form1->af_panel_rep_donnees(dossier);
    EXPECT_FALSE(Form1->Panel_rep->isHidden());
    EXPECT_EQ(Form1->Panel_rep->width(), 600);
    EXPECT_EQ(Form1->Panel_rep->x(), (Form1->width() - 600) / 2);
    EXPECT_EQ(Form1->Label_rep->text(), QDir::toNativeSeparators(dossier));
    EXPECT_EQ(Form1->Label_rep->font().pointSize(), GetParam().taille);
    EXPECT_EQ(Form1->Label_rep->font().bold(), GetParam().gras);
    // The middle of the label must fall at 300, half the panel's width; the tolerance of 1 covers
    // rounding when the label's width is odd.
    EXPECT_NEAR(Form1->Label_rep->x() + Form1->Label_rep->width() / 2.0, 300, 1);
}

// A name of 21 characters keeps the 10-point bold font, while one of 301 drops to 8 points without
// bold.
INSTANTIATE_TEST_SUITE_P(Longueurs, PanneauDossier,
                         ::testing::Values(CasDossier{20, 10, true}, CasDossier{300, 8, false}));

// --- Documents and the spreadsheet program.

class Bureau : public QObject {
    Q_OBJECT
public slots:
    // Stands in for the desktop and notes each file it is asked to open. setUrlHandler finds this
    // slot by its name given as text, so a new name has to be changed there too, and it must
    // remain a slot.
    void ouvrir(const QUrl& u) { ouverts.append(u.toLocalFile()); }

public:
    QStringList ouverts;
};

class Documents : public Affichage {
protected:
    void SetUp() override
    {
        Affichage::SetUp();
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &bureau_, "ouvrir");
    }
    // The handler is taken away while bureau_ still exists, so that Qt keeps no link to an object
    // about to be destroyed with the fixture.
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        Affichage::TearDown();
    }
    // A member, so PATH is changed before SetUp builds the windows and comes back after TearDown.
    CheminLanceur lanceur_{true};
    Bureau bureau_;
    InviteScriptee script_;
};

// Qt's warnings while a test runs.
QStringList* messages_qt = nullptr;
// Qt takes a plain function as its message handler, with no room for data of the caller's, hence
// the global pointer. Debug and information messages are dropped, and nothing is noted while the
// pointer is null.
void noter_message_qt(QtMsgType type, const QMessageLogContext&, const QString& texte)
{
    if (type != QtDebugMsg && type != QtInfoMsg && messages_qt) messages_qt->append(texte);
}

// A desktop with no program to open files: the button says so, and the
// desktop is not asked (Qt would only log that it found no launcher).
TEST_F(Documents, SansLanceurDuBureau)
{
    // With the test's handler gone, a request to open a file would go to the real desktop
    // services, which is what must not happen here.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    definir_rep_donnees_livrees(QString::fromUtf8(chemins_test::donnees_livrees));
    InviteTemporaire garde(script_);
    QStringList avertissements;
    messages_qt = &avertissements;
    const QtMessageHandler precedent = qInstallMessageHandler(noter_message_qt);
    {
        CheminLanceur sans_lanceur(false);
        Form1->Panel10->click();
    }
    // The previous handler comes back before the pointer is cleared and before the list it points
    // to goes out of scope.
    qInstallMessageHandler(precedent);
    messages_qt = nullptr;
    const QString copie = chemin_copie_modele(QStringLiteral("__Fichier exemple1"));
    EXPECT_EQ(script_.vus, QStringList{ww(1761).arg(QDir::toNativeSeparators(copie))});
    EXPECT_TRUE(avertissements.isEmpty()) << avertissements.join(QLatin1Char('|')).toStdString();
    definir_rep_donnees_livrees(QString());
}

TEST_F(Documents, CopieDeLUtilisateurPuisLivreeSinonIntrouvable)
{
    definir_rep_donnees_livrees(QString::fromUtf8(chemins_test::donnees_livrees));
    // The manual exists in both folders, and the user's copy in the program folder must win. The
    // English one is found among the delivered files, and fr-black.pdf in neither, so the message
    // names its path in the program folder.
    const QString manuel = chemin(QStringLiteral("Manuel_VELLARIN.pdf"));
    ASSERT_TRUE(ecrire_fichier_texte(manuel, QStringLiteral("%PDF-1.4")).isEmpty());
    InviteTemporaire garde(script_);
    Form1->Manueldebase1->trigger();
    Form1->BasiManualENG1->trigger();
    const QStringList attendus = {manuel, (QString::fromUtf8(chemins_test::donnees_livrees) +
                                           QStringLiteral("/Manuel_VELLARIN.en.pdf"))};
    EXPECT_EQ(bureau_.ouverts, attendus);
    EXPECT_TRUE(script_.vus.isEmpty());
    Form1->ouvrir_document(QStringLiteral("fr-black.pdf"));
    EXPECT_EQ(bureau_.ouverts.size(), 2);
    EXPECT_EQ(script_.vus, QStringList{QLatin1Char('<') +
                                       QDir::toNativeSeparators(chemin(QStringLiteral("fr-black.pdf"))) +
                                       QStringLiteral("> introuvable")});
    // Neither Documents nor its bases clear the delivered folder in TearDown, so the test does it
    // itself.
    definir_rep_donnees_livrees(QString());
}

// The constants window's two workbooks and the empty normalised workbook:
// each template is copied to the program folder once and the copy opened;
// in text-files-only mode nothing is copied.
TEST_F(Documents, ModelesCopiesPuisOuverts)
{
    definir_rep_donnees_livrees(QString::fromUtf8(chemins_test::donnees_livrees));
    InviteTemporaire garde(script_);
    Form1->Formulaire1->trigger();
    ASSERT_NE(Form_Constante, nullptr);
    Form_Constante->Button11->click();
    Form_Constante->Button12->click();
    Form1->CrationdunfichierExcelnormalisvide1->trigger();
    Form_Constante->close();
    // The order is that of the clicks: Button11, Button12, then the menu item, whose workbook
    // comes last and is the one removed further on.
    QStringList attendus;
    for (const char* nom :
         {"Tableau_périodique_ncoul", "correction de dérive linéaire entre 2 points", "__Fichier exemple1"})
        attendus << chemin_copie_modele(QString::fromUtf8(nom));
    EXPECT_EQ(bureau_.ouverts, attendus);
    for (const QString& copie : attendus)
        EXPECT_TRUE(QFileInfo(copie).isFile()) << copie.toStdString();
    EXPECT_TRUE(script_.vus.isEmpty()) << script_.vus.join(QLatin1Char('|')).toStdString();

    // The copy is removed first, so that its absence afterwards proves the command copied nothing.
    QFile::remove(attendus.last());
    // A global switch, raised for this one command and lowered at once, ahead of the checks.
    liens_lecture().fichiers_texte_seulement = true;
    Form1->CrationdunfichierExcelnormalisvide1->trigger();
    liens_lecture().fichiers_texte_seulement = false;
    EXPECT_EQ(script_.vus, QStringList{ww(897)});
    EXPECT_FALSE(QFileInfo::exists(attendus.last()));
    // Still the three openings from before: the refused command must open nothing either.
    EXPECT_EQ(bureau_.ouverts.size(), 3);
    definir_rep_donnees_livrees(QString());
}

struct CasTableur {
    const char* programme; // line 3 of the file naming the program
    bool ouvert;
};

class Tableur : public Documents, public ::testing::WithParamInterface<CasTableur> {};

TEST_P(Tableur, ProgrammeQuiNeDemarrePasSignale)
{
    // The folder of a program every system has; the name given may not be there.
    const QString dossier = QFileInfo(QStandardPaths::findExecutable(QStringLiteral("true"))).absolutePath();
    ASSERT_FALSE(dossier.isEmpty());
    // The file has three lines: a quote mark, the folder and the name of the program. The folder
    // is real in both cases, so the name alone decides whether the program starts.
    ASSERT_TRUE(ecrire_fichier_texte(chemin(QStringLiteral("rep_nom_openoffice_scalc.txt")),
                                     QStringLiteral("'\r\n") + dossier + QStringLiteral("\r\n") +
                                         QLatin1String(GetParam().programme))
                    .isEmpty());
    const QString classeur = chemin(QStringLiteral("modele.ods"));
    ASSERT_TRUE(ecrire_fichier_texte(classeur, QStringLiteral("x")).isEmpty());
    script_.reponses_dlg = {QLatin1Char('N')}; // not editing the file that names the program
    InviteTemporaire garde(script_);
    EXPECT_EQ(ouvrir_avec_tableur(classeur), GetParam().ouvert);
    // A program that starts gives no message; one that does not must be reported. The two results
    // go together in each case.
    EXPECT_EQ(script_.vus.isEmpty(), GetParam().ouvert) << script_.vus.join(QLatin1Char('|')).toStdString();
    // The program is started directly: the desktop's handler must not be used, not even as a
    // fallback when the start fails.
    EXPECT_TRUE(bureau_.ouverts.isEmpty());
}

// The first case is the very program whose folder was looked up, so it is known to be there.
INSTANTIATE_TEST_SUITE_P(Programmes, Tableur,
                         ::testing::Values(CasTableur{"true", true},
                                           CasTableur{"tableur_absent_xyz", false}));

} // namespace

#include "test_affichage.moc"
