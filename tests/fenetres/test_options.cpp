/*
 * Drives the main form's widgets and checks two things: the calculation options read back from
 * them, and what a recalculation, or its absence, leaves in the analyses grid. Parameterised
 * suites pair an action on the controls with its expected result, and single tests cover exclusive
 * corrections, saved settings, messages and the conductivity copy. The form, the project, the grid
 * and the reading flags are reached through globals, so the fixtures set them up before each test
 * body. Where a dialog may appear, a scripted prompt is installed first, holding the answers and
 * recording the messages shown.
 */
#include "chemins_test.h"
#include "core/calcul_etat.h"
#include "core/colonnes.h"
#include "core/constantes.h"
#include "core/parametres.h"
#include "core/projet.h"
#include "core/util_nombres.h"
#include "fenetres/fixture_fenetres.h"
#include "io/projet_vrn.h"
#include "platform/invite.h"
#include "ui/widgets/vue_grille.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace {

using Options = FenetresNeuves;

// The run's options as the controls set them.
struct CasOptions {
    // Becomes the suffix of the generated test name, so it must be unique within its suite and
    // made of letters, digits or underscores.
    const char* nom;
    std::function<void(TForm1&)> poser;
    std::function<void(const OptionsCalcul&)> verifier;
};

class OptionsDesControles : public Options, public ::testing::WithParamInterface<CasOptions> {};

TEST_P(OptionsDesControles, RassembleesPourLeCalcul)
{
    // The controls are changed first because options_calcul() reads their state at the moment it
    // is called.
    GetParam().poser(*Form1);
    GetParam().verifier(Form1->options_calcul());
}

INSTANTIATE_TEST_SUITE_P(
    Options, OptionsDesControles,
    ::testing::Values(CasOptions{"ParDefaut", [](TForm1&) {},
                                 [](const OptionsCalcul& o) {
                                     EXPECT_EQ(o.option_H, QStringLiteral("avec H+"));
                                     EXPECT_EQ(o.option_HCO3, 2);
                                     EXPECT_FALSE(o.alu);
                                     EXPECT_EQ(o.temperature_defaut, 25);
                                     // One assertion covers four switches: it fails as soon as one
                                     // of them is on by default.
                                     EXPECT_FALSE(o.correction_ions || o.correction_BCa || o.tds_sans_sio2 ||
                                                  o.facteur_concentration);
                                     EXPECT_DOUBLE_EQ(o.coef_085_TDS_EC, 0.85);
                                     EXPECT_DOUBLE_EQ(o.limite_correction_TDS, 20);
                                 }},
                      CasOptions{"ModeHCO3SeulementCoche",
                                 [](TForm1& f) {
                                     // Selects item 4 without ticking CheckBox_HCO3, while the
                                     // aluminium group gets both its tick and its item.
                                     f.RadioGroup_HCO3->setItemIndex(4);
                                     f.CheckBox_Alu->setChecked(true);
                                     f.RadioGroup_Alu->setItemIndex(1);
                                 },
                                 [](const OptionsCalcul& o) {
                                     // Item 4 is ignored while its box is unticked, so the mode
                                     // stays at the default 2. The aluminium choice, whose box is
                                     // ticked, does come through as 1.
                                     EXPECT_EQ(o.option_HCO3, 2);
                                     EXPECT_TRUE(o.alu);
                                     EXPECT_EQ(o.option_Alu, 1);
                                 }},
                      CasOptions{"ModeHCO3Coche",
                                 [](TForm1& f) {
                                     f.CheckBox_HCO3->setChecked(true);
                                     f.RadioGroup_HCO3->setItemIndex(4);
                                 },
                                 [](const OptionsCalcul& o) { EXPECT_EQ(o.option_HCO3, 4); }},
                      CasOptions{"TemperatureEtParametres",
                                 [](TForm1& f) {
                                     // A decimal comma here and a decimal point in the next edit:
                                     // both spellings must be read as numbers, 12.5 and 0.7.
                                     f.Edit3->setText(QStringLiteral("12,5"));
                                     f.Edit_coef_085_TDS_EC->setText(QStringLiteral("0.7"));
                                     f.Edit_floutage_balance->setText(QString());
                                     f.Edit_limite_correction_TDS->setText(QStringLiteral("15"));
                                 },
                                 [](const OptionsCalcul& o) {
                                     EXPECT_DOUBLE_EQ(o.temperature_defaut, 12.5);
                                     EXPECT_DOUBLE_EQ(o.coef_085_TDS_EC, 0.7);
                                     // The form's own stored options must hold 0.7 too, not only
                                     // the result handed to the check.
                                     EXPECT_DOUBLE_EQ(Form1->options.coef_085_TDS_EC, 0.7);
                                     // An empty edit gives 0.
                                     EXPECT_EQ(o.floutage_balance, 0);
                                     EXPECT_DOUBLE_EQ(o.limite_correction_TDS, 15);
                                     // The limit is carried both as a number and as the text
                                     // typed, and the two must agree.
                                     EXPECT_EQ(o.texte_limite_correction_TDS, QStringLiteral("15"));
                                 }},
                      CasOptions{"TemperatureIllisible",
                                 [](TForm1& f) { f.Edit3->setText(QStringLiteral("chaud")); },
                                 [](const OptionsCalcul& o) { EXPECT_EQ(o.temperature_defaut, 25); }},
                      CasOptions{"MenusEtBCa",
                                 [](TForm1& f) {
                                     f.TDSsansSiO21->setChecked(true);
                                     f.calculdufacteurdeconcentration1->setChecked(true);
                                     f.CheckBox_correction_BCa->setChecked(true);
                                     f.CheckBox_reaffecter_groupe->setChecked(true);
                                     f.RadioGroup_correction_precipitation->setItemIndex(1);
                                 },
                                 [](const OptionsCalcul& o) {
                                     EXPECT_TRUE(o.tds_sans_sio2);
                                     EXPECT_TRUE(o.facteur_concentration);
                                     EXPECT_TRUE(o.correction_BCa);
                                     EXPECT_TRUE(o.reaffecter_groupe);
                                     EXPECT_EQ(o.correction_precipitation, 1);
                                 }}),
    [](const ::testing::TestParamInfo<CasOptions>& i) { return std::string(i.param.nom); });

// Finds a grid column by its name, so the tests don't depend on column positions.
int col(const char* nom)
{
    return indice(QString::fromUtf8(nom));
}

// The example read, then its computed balance wiped, so that a run shows.
class Recalcul : public Options {
protected:
    // The base SetUp runs first because the rest needs what it creates. The prompt guard covers
    // only the reading, so each test that may raise a dialog installs its own. The two flags are
    // cleared last: whatever reading and wiping left in them, a true value seen later comes from
    // the test's own action.
    void SetUp() override
    {
        Options::SetUp();
        InviteTemporaire garde(script_);
        ASSERT_TRUE(ouvrir_vrn(projet(), fichier_exemple(), true));
        effacer_balance();
        projet().donnees_modifiees = false;
        liens_lecture().recalcul_seul = false;
    }
    void effacer_balance()
    {
        // Analyses occupy rows 1 to nb_analyse inclusive, hence the loops that start at 1
        // throughout these tests.
        for (int r = 1; r <= projet().nb_analyse; ++r)
            tableau().analyses.setCells(col("Balance"), r, QString());
    }
    // Counts the analyses whose balance cell holds something other than blanks. A computed balance
    // of zero still counts, since it is the text that is tested and not its value.
    int balances_calculees() const
    {
        int n = 0;
        for (int r = 1; r <= projet().nb_analyse; ++r)
            n += tableau().analyses.Cells(col("Balance"), r).trimmed().isEmpty() ? 0 : 1;
        return n;
    }
    // Shared by SetUp and the test bodies. The guards that install it are locals, so they are gone
    // before this member is destroyed.
    InviteScriptee script_;
};

struct CasRecalcul {
    const char* nom;
    // Must start the run by itself, since the test body calls nothing else before checking the
    // balances.
    std::function<void(TForm1&)> lancer;
    const char* option_H;
};

class RecalculSelonOption : public Recalcul, public ::testing::WithParamInterface<CasRecalcul> {};

TEST_P(RecalculSelonOption, RecalculeToutEtMarqueModifie)
{
    InviteTemporaire garde(script_);
    GetParam().lancer(*Form1);
    // The example holds 20 analyses and SetUp blanked every balance, so 20 means that the run
    // reached each row.
    EXPECT_EQ(balances_calculees(), 20);
    EXPECT_TRUE(projet().donnees_modifiees);
    EXPECT_TRUE(liens_lecture().recalcul_seul);
    EXPECT_EQ(Form1->options.option_H, QString::fromLatin1(GetParam().option_H));
    // The status label must begin with OK; its full text is printed if it does not.
    EXPECT_TRUE(Form1->Label66->text().startsWith(QStringLiteral("OK")))
        << Form1->Label66->text().toStdString();
}

// Ticking a correction only selects it, so the click on Panel39 is what starts the run. click()
// acts as a user would and emits clicked, which setChecked() does not.
void cocher_puis_calculer(QCheckBox* c, TForm1& f)
{
    c->click();
    f.Panel39->click();
}

// The two H+ boxes start the run on their own click, without Panel39. Ticking CheckBox_sans_H and
// unticking CheckBox_avec_H must end in the same option, "sans H+".
INSTANTIATE_TEST_SUITE_P(
    Options, RecalculSelonOption,
    ::testing::Values(
        CasRecalcul{"Calculer", [](TForm1& f) { f.Panel39->click(); }, "avec H+"},
        CasRecalcul{"SansH", [](TForm1& f) { f.CheckBox_sans_H->click(); }, "sans H+"},
        CasRecalcul{"AvecHDecoche", [](TForm1& f) { f.CheckBox_avec_H->click(); }, "sans H+"},
        CasRecalcul{"BCa", [](TForm1& f) { cocher_puis_calculer(f.CheckBox_correction_BCa, f); }, "avec H+"},
        CasRecalcul{"FacteursCorrectifs",
                    [](TForm1& f) { cocher_puis_calculer(f.CheckBox_correction_ions, f); }, "avec H+"},
        CasRecalcul{"Aluminium", [](TForm1& f) { cocher_puis_calculer(f.CheckBox_Alu, f); }, "avec H+"},
        CasRecalcul{"EntreeDansLesFacteurs",
                    [](TForm1& f) {
                        f.CheckBox_correction_ions->click();
                        // Return pressed in the factors grid starts the run; the click before it
                        // only selects the correction.
                        QTest::keyClick(f.StringGrid3, Qt::Key_Return);
                    },
                    "avec H+"},
        CasRecalcul{"ModeHCO3",
                    [](TForm1& f) {
                        f.CheckBox_HCO3->click();
                        // Clicks the real radio button, the fourth since at() counts from 0. That
                        // click starts the run, with no need for Panel39.
                        f.RadioGroup_HCO3->findChildren<QRadioButton*>().at(3)->click();
                    },
                    "avec H+"}),
    [](const ::testing::TestParamInfo<CasRecalcul>& i) { return std::string(i.param.nom); });

TEST_F(Recalcul, HCO3TelQueBalanceNulle)
{
    InviteTemporaire garde(script_);
    Form1->CheckBox_HCO3->click();
    Form1->RadioGroup_HCO3->findChildren<QRadioButton*>().at(4)->click();
    // Checked before the loop so that the values read there are computed balances and not cells
    // left blank.
    ASSERT_EQ(balances_calculees(), 20);
    for (int r = 1; r <= projet().nb_analyse; ++r)
        EXPECT_NEAR(str_en_reel(tableau().analyses.Cells(col("Balance"), r)), 0, 0.5) << r;
}

// A new analysis typed by hand gets its computed columns at once, whether
// its values go through the entry box or the grid's own editor.
struct CasEntree {
    const char* nom;
    // Enters valeur into the current cell of StringGrid1, so the caller must place the cell
    // beforehand.
    void (*taper)(TForm1& f, const QString& valeur);
};

class AnalyseTapee : public Recalcul, public ::testing::WithParamInterface<CasEntree> {};

TEST_P(AnalyseTapee, CalculeeAussitot)
{
    InviteTemporaire garde(script_);
    // Queued before the insertion, which asks its question while Ins_Button8Click() runs.
    script_.reponses_dlg.push_back(QLatin1Char('N')); // a new, empty analysis after the current one
    Form1->Ins_Button8Click();
    // Read after the insertion, when the current row is that of the new analysis.
    const int r = tableau().analyses.Row;
    // The 20 analyses of the example plus the new one. The next two checks make sure its row
    // starts without a name or a balance, so a balance found later comes from the typing.
    ASSERT_EQ(projet().nb_analyse, 21);
    ASSERT_TRUE(tableau().analyses.Cells(col("Nom"), r).isEmpty());
    ASSERT_TRUE(tableau().analyses.Cells(col("Balance"), r).trimmed().isEmpty());
    for (auto [nom, valeur] : {std::pair{"Ca", "40.08"}, std::pair{"HCO3", "122.03"}}) {
        // The cell is placed again for each value, so it does not matter where validating the
        // previous one left the cursor.
        Form1->StringGrid1->placer_cellule(col(nom), r);
        GetParam().taper(*Form1, QString::fromLatin1(valeur));
        // A fatal assertion inside a typing helper only leaves that helper. This check is what
        // stops the test when a value has not reached the grid.
        ASSERT_FALSE(tableau().analyses.Cells(col(nom), r).isEmpty()) << nom;
    }
    // 2 meq/L of Ca against 2 meq/L of HCO3: a balanced water.
    EXPECT_NEAR(str_en_reel(tableau().analyses.Cells(col("Balance"), r)), 0, 1.5)
        << tableau().analyses.Cells(col("Balance"), r).toStdString();
    // 40.08 mg/L of Ca at 20.04 mg per meq gives 2 meq/L, and 122.03 mg/L of HCO3 at about 61.02
    // gives 2 as well. Since a zero balance could hide a run that did little, the TDS must be
    // filled too.
    EXPECT_FALSE(tableau().analyses.Cells(col("TDS"), r).trimmed().isEmpty());
    EXPECT_TRUE(projet().donnees_modifiees);
}

// Setting the text does not validate it; the Return key does.
void taper_dans_la_boite(TForm1& f, const QString& valeur)
{
    f.Edit1->setText(valeur);
    QTest::keyClick(f.Edit1, Qt::Key_Return);
}

// The grid's own editor opens on the first character typed into the grid.
void taper_dans_la_grille(TForm1& f, const QString& valeur)
{
    // The value must not be empty, as its first character opens the editor and the rest is typed
    // into it: for "40.08", "4" goes to the grid and "0.08" to the editor.
    VueGrille* vue = f.StringGrid1;
    QTest::keyClick(vue, valeur.at(0).toLatin1());
    // The open editor is the widget the view holds at its current index. The cast gives null if no
    // editor opened, or one of another type.
    auto* editeur = qobject_cast<QLineEdit*>(vue->indexWidget(vue->currentIndex()));
    ASSERT_NE(editeur, nullptr);
    QTest::keyClicks(editeur, valeur.mid(1));
    QTest::keyClick(editeur, Qt::Key_Return);
    // Qt's standard delegate queues the commit when Return is pressed, so pending events must run
    // before the caller reads the cell.
    QCoreApplication::processEvents();
}

INSTANTIATE_TEST_SUITE_P(Options, AnalyseTapee,
                         ::testing::Values(CasEntree{"BoiteDeSaisie", taper_dans_la_boite},
                                           CasEntree{"EditeurDeLaGrille", taper_dans_la_grille}),
                         [](const ::testing::TestParamInfo<CasEntree>& i) {
                             return std::string(i.param.nom);
                         });

// Counterpart of the recalculation suite: the same boxes clicked without Panel39 must leave the
// wiped balances blank and the project unmodified.
TEST_F(Recalcul, CocherUneCorrectionNeRecalculePas)
{
    for (QCheckBox* c : {Form1->CheckBox_correction_BCa, Form1->CheckBox_correction_ions,
                         Form1->CheckBox_HCO3, Form1->CheckBox_Alu})
        c->click();
    EXPECT_EQ(balances_calculees(), 0);
    EXPECT_FALSE(projet().donnees_modifiees);
}

// The four corrections exclude each other and show only their own controls.
struct CasExclusion {
    const char* nom;
    // Indexes into both arrays of the test, so they must lie between 0 and 3. They must also
    // differ, because a second click on the same box would untick it.
    int avant, apres; // 0 BCa, 1 ions, 2 HCO3, 3 Al
};

class CorrectionsExclusives : public Options, public ::testing::WithParamInterface<CasExclusion> {};

TEST_P(CorrectionsExclusives, LaDerniereCocheeSeuleVisible)
{
    TForm1& f = *Form1;
    QCheckBox* cases[] = {f.CheckBox_correction_BCa, f.CheckBox_correction_ions, f.CheckBox_HCO3,
                          f.CheckBox_Alu};
    // Kept in the same order as the boxes above: entry i is the control that belongs to box i.
    QWidget* controles[] = {f.Edit_floutage_gaussien, f.StringGrid3, f.RadioGroup_HCO3, f.RadioGroup_Alu};
    cases[GetParam().avant]->click();
    // isVisibleTo() tells whether the control would show if the form did, so the form need not be
    // on screen.
    EXPECT_TRUE(controles[GetParam().avant]->isVisibleTo(&f));
    cases[GetParam().apres]->click();
    // Checks all four pairs, not just the two clicked. With {2, 1}, HCO3 is ticked and then ions:
    // only box 1 may stay ticked and only StringGrid3 may stay visible.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cases[i]->isChecked(), i == GetParam().apres) << i;
        EXPECT_EQ(controles[i]->isVisibleTo(&f), i == GetParam().apres) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Options, CorrectionsExclusives,
    ::testing::Values(CasExclusion{"IonsApresHCO3", 2, 1}, CasExclusion{"BCaApresIons", 1, 0},
                      CasExclusion{"HCO3ApresBCa", 0, 2}, CasExclusion{"AlApresIons", 1, 3},
                      CasExclusion{"IonsApresAl", 3, 1}),
    [](const ::testing::TestParamInfo<CasExclusion>& i) { return std::string(i.param.nom); });

TEST_F(Options, DefinitionDuTDSSelonBCaEtSiO2)
{
    TForm1& f = *Form1;
    // Label69 stands for BCa alone and Label70 for BCa with the SiO2 menu on; without BCa neither
    // shows, whatever the menu says.
    auto visibles = [&] { return std::pair{f.Label69->isVisibleTo(&f), f.Label70->isVisibleTo(&f)}; };
    EXPECT_EQ(visibles(), std::pair(false, false));
    f.CheckBox_correction_BCa->click();
    EXPECT_EQ(visibles(), std::pair(true, false));
    f.TDSsansSiO21->trigger();
    EXPECT_EQ(visibles(), std::pair(false, true));
    // Unticks BCa while the menu entry stays on, which must hide Label70 too.
    f.CheckBox_correction_BCa->click();
    EXPECT_EQ(visibles(), std::pair(false, false));
}

TEST_F(Options, ParametreValideParEntree)
{
    Form1->Edit_floutage_gaussien->setText(QStringLiteral("12"));
    // Changing the text alone leaves the stored value at 20; it becomes 12 only once the entry is
    // validated.
    EXPECT_DOUBLE_EQ(Form1->options.floutage_gaussien, 20);
    // Emitting the signal directly runs the validation without needing keyboard focus.
    emit Form1->Edit_floutage_gaussien->returnPressed();
    EXPECT_DOUBLE_EQ(Form1->options.floutage_gaussien, 12);
}

TEST_F(Options, FichiersTexteSeulementPuisRetourAExcel)
{
    TForm1& f = *Form1;
    // Starts from OpenOffice so that the later return to Excel cannot be mistaken for a return to
    // the previous choice.
    f.OpenOffice1->trigger();
    EXPECT_TRUE(f.OpenOffice1->isChecked());
    f.Fichierstexte1->trigger();
    EXPECT_TRUE(f.Fichierstexte1->isChecked());
    EXPECT_FALSE(f.Excel1->isChecked() || f.OpenOffice1->isChecked());
    EXPECT_TRUE(liens_lecture().fichiers_texte_seulement);
    // Unchecking gives Excel, whatever was chosen before.
    f.Fichierstexte1->trigger();
    EXPECT_FALSE(f.Fichierstexte1->isChecked());
    EXPECT_TRUE(f.Excel1->isChecked());
    EXPECT_FALSE(f.OpenOffice1->isChecked());
    EXPECT_FALSE(liens_lecture().fichiers_texte_seulement);
    // Chosen in the parameter file, it holds from the start.
    f.Fichierstexte1->trigger();
    // Leaving through sortie() comes before the windows are destroyed, so that the choice is kept
    // for the next start.
    f.sortie();
    detruire_fenetres();
    // This flag is global and outlives the windows. Resetting it proves that the true value seen
    // below was restored by creer_fenetres().
    liens_lecture().fichiers_texte_seulement = false;
    creer_fenetres();
    EXPECT_TRUE(Form1->Fichierstexte1->isChecked());
    EXPECT_TRUE(liens_lecture().fichiers_texte_seulement);
}

TEST_F(Options, OptionsGardeesDUnLancementALAutre)
{
    TForm1* f = Form1;
    // trigger() flips a checkable action, so each of these must start unchecked to be found
    // checked after the restart.
    for (QAction* a : {f->TDSsansSiO21, f->calculdufacteurdeconcentration1, f->nepasviderGroupesipb1,
                       f->ChercherNomquedanslafeuillen11, f->Quittersansconfirmation1})
        a->trigger();
    f->Excel1->trigger();
    f->Edit_coef_085_TDS_EC->setText(QStringLiteral("0.7"));
    f->Edit_floutage_balance->setText(QStringLiteral("3"));
    f->sortie();
    // The exit must have been signalled exactly once before the windows are rebuilt.
    ASSERT_EQ(fins_, 1);

    detruire_fenetres();
    creer_fenetres();
    // The old pointer refers to a destroyed form, so it is taken again from Form1 before further
    // use.
    f = Form1;
    for (QAction* a : {f->TDSsansSiO21, f->calculdufacteurdeconcentration1, f->nepasviderGroupesipb1,
                       f->ChercherNomquedanslafeuillen11, f->Quittersansconfirmation1, f->Excel1})
        EXPECT_TRUE(a->isChecked()) << a->objectName().toStdString();
    EXPECT_FALSE(f->OpenOffice1->isChecked());
    EXPECT_EQ(f->Edit_coef_085_TDS_EC->text(), QStringLiteral("0.7"));
    // Read straight from the stored options, before options_calcul() is called, so the value was
    // already loaded when the windows were created.
    EXPECT_DOUBLE_EQ(Form1->options.coef_085_TDS_EC, 0.7);
    EXPECT_DOUBLE_EQ(f->options_calcul().floutage_balance, 3);
}

TEST_F(Options, RecalculMontreSonMessageUneFois)
{
    InviteScriptee script;
    InviteTemporaire garde(script);
    Grille& g = tableau().analyses;
    g.setRowCount(2);
    projet().nb_analyse = 1;
    g.setCells(col("Ca"), 1, QStringLiteral("40"));
    // A pH of 20 is out of range for a water, which makes the run raise its message.
    g.setCells(col("pH"), 1, QStringLiteral("20"));
    for (int calcul = 1; calcul <= 2; ++calcul) {
        Form1->recalcule();
        // The list of messages seen grows across runs: one after the first, two after the second.
        // A message repeated within a run, or missing from the next, breaks the equality.
        EXPECT_EQ(script.vus.size(), calcul);
    }
    // The rejected analysis gets no computed TDS.
    EXPECT_TRUE(g.Cells(col("TDS"), 1).isEmpty());
}

TEST_F(Options, LeCalculPrendLaBaseLivree)
{
    // A first run with an empty user folder reads the database shipped beside the program.
    constantes().texte_nb_constantes.clear();
    InviteScriptee script;
    InviteTemporaire garde(script);
    Form1->recalcule();
    // The expected path is rebuilt with native separators, as in the origin text, so the
    // comparison also holds on Windows.
    const QString base = (QString::fromUtf8(chemins_test::donnees_livrees) + QStringLiteral("/wateq4f.dat"));
    EXPECT_EQ(constantes().origine, QStringLiteral("de ") + QDir::toNativeSeparators(base));
}

// Copy of the computed conductivity into the measured columns.
class CopieConductivite : public Options {
protected:
    void SetUp() override
    {
        Options::SetUp();
        Grille& g = tableau().analyses;
        g.setRowCount(4);
        projet().nb_analyse = 3;
        // Covers the three states of a measured cell: spaces only, empty, and already filled. The
        // computed values beside them are 401, 402 and 403.
        const char* lab[] = {"  ", "", "500"};
        for (int r = 1; r <= 3; ++r) {
            g.setCells(col("cCALC"), r, QString::number(400 + r));
            g.setCells(col("c25Lab"), r, QString::fromLatin1(lab[r - 1]));
        }
    }
    // Returns the three cells untrimmed, so a test can tell a cell left with spaces from an empty
    // one.
    QStringList colonne(const char* nom) const
    {
        QStringList l;
        for (int r = 1; r <= 3; ++r)
            l.append(tableau().analyses.Cells(col(nom), r));
        return l;
    }
};

TEST_F(CopieConductivite, QueSiVideRemplitLesCellulesBlanches)
{
    InviteScriptee script;
    // Answers yes to the confirmation asked by the copy.
    script.reponses_confirmer = {true};
    InviteTemporaire garde(script);
    Form1->Panel70->click();
    EXPECT_TRUE(Form1->Panel_copie_cond->isVisibleTo(Form1));
    Form1->Button_copie_cond->click();
    // The cell of spaces counts as empty and receives 401, the empty one receives 402, and the
    // measured 500 is kept.
    EXPECT_EQ(colonne("c25Lab"), (QStringList{u"401"_qs, u"402"_qs, u"500"_qs}));
    // The message opens with the number of cells filled, here rows 1 and 2.
    EXPECT_TRUE(script.vus.last().startsWith(QStringLiteral("2 ")));
    EXPECT_FALSE(Form1->Panel_copie_cond->isVisibleTo(Form1));
    EXPECT_TRUE(projet().donnees_modifiees);
}

TEST_F(CopieConductivite, DansTousLesCasEtRefus)
{
    InviteScriptee script;
    // One answer per click: the first copy is refused, the second accepted.
    script.reponses_confirmer = {false, true};
    InviteTemporaire garde(script);
    // Item 1 copies in all cases, so existing measurements are overwritten as well.
    Form1->RadioGroup13->setItemIndex(1);
    Form1->Button_copie_cond->click();
    // A refusal changes nothing: even the two spaces of row 1 are still there.
    EXPECT_EQ(colonne("c25Lab"), (QStringList{u"  "_qs, QString(), u"500"_qs}));
    Form1->Button_copie_cond->click();
    // This time 500 gives way to 403.
    EXPECT_EQ(colonne("c25Lab"), (QStringList{u"401"_qs, u"402"_qs, u"403"_qs}));
}

TEST_F(Options, TerminerLesProcessusSansProcessus)
{
    InviteScriptee script;
    InviteTemporaire garde(script);
    Form1->TerminerlesprocessusEXCEL1->trigger();
    // Must be fatal, because front() on the next line is not valid on an empty list.
    ASSERT_EQ(script.vus.size(), 1);
    EXPECT_EQ(script.vus.front(), QStringLiteral("Pas de processus Open/LibreOffice en cours"));
}

} // namespace
