// What the tool windows keep and say: the constants window's ion grid saved
// with the constants (one box per edit), and the correlation window naming
// what it correlated, with empty cells where r is undefined.
#include "app/form1.h"
#include "chemins_test.h"
#include "core/colonnes.h"
#include "core/constantes.h"
#include "core/langue.h"
#include "core/projet.h"
#include "fenetres/fixture_fenetres.h"
#include "platform/invite.h"
#include "ui/commun/form_constante.h"
#include "ui/commun/liaisons_fenetres.h"
#include "ui/graphes/stat.h"
#include "ui/widgets/vue_grille.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A box that takes the focus as a real modal box does.
class InviteModale : public InviteScriptee {
public:
    // Not owned. Left null, the box only records its text like the base class; set, it names the
    // widget that takes the focus on each box.
    QWidget* focus = nullptr;
    void afficher(const QString& texte) override
    {
        InviteScriptee::afficher(texte);
        // The text is recorded first, then the focus leaves the grid's editor while the edit is
        // still being handled. An editor that committed again on losing the focus would call
        // afficher a second time, and vus would hold two texts.
        if (focus) {
            focus->setFocus();
            // Delivers the pending events before afficher returns, so that what the focus change
            // sets off happens inside the box, as it would with a modal one.
            QCoreApplication::processEvents();
        }
    }
};

// Runs each test on the delivered constants. constantes() is shared by the whole program, so
// texte_nb_constantes is cleared both before and after a test and no test starts from another's
// text.
class IonsSauves : public FenetresNeuves {
protected:
    void SetUp() override
    {
        FenetresNeuves::SetUp();
        definir_rep_donnees_livrees(QString::fromUtf8(chemins_test::donnees_livrees));
        constantes().texte_nb_constantes.clear();
    }
    void TearDown() override
    {
        if (Form_Constante) Form_Constante->close();
        FenetresNeuves::TearDown();
        definir_rep_donnees_livrees(QString());
        constantes().texte_nb_constantes.clear();
    }
    // Finds a species by its exact, case-sensitive name in column 0, blanks around the cell
    // ignored. Row 0 is the header and is skipped; -1 means absent. The row found also indexes
    // table_ions, so it must be checked before the cast to size_t.
    static int ligne_ion(const char* nom)
    {
        const Grille& ions = constantes().ions;
        for (int r = 1; r < ions.RowCount(); ++r)
            if (ions.Cells(0, r).trimmed() == QLatin1String(nom)) return r;
        return -1;
    }
    InviteModale script;
};

// A molar mass typed in the grid's own editor: one box, used at once, saved
// by "Enregistrer" and found again after a restart; declined, nothing is saved.
TEST_F(IonsSauves, MasseTapeeUneFoisAnnonceeEnregistreeEtRelue)
{
    Form1->Formulaire1->trigger();
    ASSERT_TRUE(Form_Constante->isVisible());
    // QApplication::focusWidget() answers for the active window only; without this wait the editor
    // looked up below could come back null.
    Form_Constante->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form_Constante));
    const int ca = ligne_ion("Ca"), na = ligne_ion("Na");
    // Rules out both the header row and the -1 of a species not found, since these rows index
    // table_ions below.
    ASSERT_GT(ca, 0);
    ASSERT_GT(na, 0);
    InviteTemporaire garde(script);
    script.focus = Form_Constante->Edit1;

    const struct {
        int ligne;
        const char* tape;
        double masse;
    } editions[] = {{ca, "40.5", 40.5}, {na, "23.5", 23.5}};
    for (const auto& e : editions) {
        // Emptied for each edit, so that the size checked below counts the boxes of this edit
        // alone.
        script.vus.clear();
        VueGrille* vue = Form_Constante->StringGrid1;
        vue->setFocus();
        vue->placer_cellule(1, e.ligne);
        // Opens the editor through the base class, whose edit(index) is a public slot. The editor
        // then holds the focus, which is how the next line finds it.
        static_cast<QAbstractItemView*>(vue)->edit(vue->currentIndex());
        auto* editeur = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editeur, nullptr);
        // The typed digits replace the old mass instead of being added to its text.
        editeur->selectAll();
        QTest::keyClicks(editeur, QString::fromLatin1(e.tape));
        QTest::keyClick(editeur, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(script.vus.size(), 1) << script.vus.join(u'|').toStdString();
        // Checked before any saving: the number must already be in the table used for computing,
        // at the same row as in the grid.
        EXPECT_DOUBLE_EQ(constantes().table_ions[static_cast<size_t>(e.ligne)].masse_molaire, e.masse);
    }

    const QString ions = rep_programme() + QStringLiteral("ions_comma.dat");
    // The first click is answered N and must leave no file; the second, answered O, writes it. The
    // order matters, because a file already written would hide a refusal that saves.
    script.reponses_dlg = {u'N'};
    Form_Constante->Button4->click();
    EXPECT_FALSE(QFile::exists(ions));
    script.reponses_dlg = {u'O'};
    script.vus.clear();
    Form_Constante->Button4->click();
    ASSERT_TRUE(QFile::exists(ions));
    ASSERT_EQ(script.vus.size(), 1);
    EXPECT_TRUE(script.vus[0].contains(ww(1963).arg(QDir::toNativeSeparators(ions))));

    // The next start reads them back.
    Form_Constante->close();
    // Windows, table and text are all dropped before the restart, so 40.5 and 23.5 can only come
    // back from the saved file.
    detruire_fenetres();
    constantes().table_ions = {};
    constantes().texte_nb_constantes.clear();
    creer_fenetres();
    initialiser_constantes_programme(25);
    // The grid must give back the text as typed, the table its numeric value. The rows found
    // before the restart are still used, so the species order must not change.
    EXPECT_EQ(constantes().ions.Cells(1, ca), u"40.5"_qs);
    EXPECT_DOUBLE_EQ(constantes().table_ions[static_cast<size_t>(ca)].masse_molaire, 40.5);
    EXPECT_DOUBLE_EQ(constantes().table_ions[static_cast<size_t>(na)].masse_molaire, 23.5);
}

// A saved ion file of another species list changes only the species it names;
// a file that is not an ion grid changes nothing.
TEST_F(IonsSauves, FichierDIonsRelu)
{
    initialiser_constantes_programme(25);
    // The delivered values are kept for comparison: they are what a species left alone must still
    // show.
    const QString ca_livre = constantes().ions.Cells(1, ligne_ion("Ca"));
    const QString mg_livre = constantes().ions.Cells(1, ligne_ion("Mg"));
    // A null ca means that the delivered mass is expected. The second text also has a row "Ca,41",
    // so only its header tells it from an ion grid; were the header ignored, Ca would become 41.
    const struct {
        const char* nom;
        const char* texte;
        const char* ca;
        bool lu;
    } cas[] = {
        {"une_espece",
         "espèce,g/Mol,charge,\"Cond Mol.\",R[nm],coef-b\nCa,41,2,59.47,0.6,0.165\nXx,1,1,1,1,1\n", "41",
         true},
        {"pas_une_grille_d_ions", "cste,Log(K(25))\nCa,41\n", nullptr, false},
    };
    for (const auto& c : cas) {
        // Reloaded for each case, otherwise the 41 read by the first case would still be there
        // when the second expects the delivered mass.
        initialiser_constantes_programme(25);
        const QString f = rep_programme() + QStringLiteral("essai_ions.dat");
        QFile fichier(f);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
        fichier.write(c.texte);
        // Closed before the read, so that the buffered text is on disk.
        fichier.close();
        EXPECT_EQ(lire_ions_comma(f), c.lu) << c.nom;
        EXPECT_EQ(constantes().ions.Cells(1, ligne_ion("Ca")), c.ca ? QString::fromLatin1(c.ca) : ca_livre)
            << c.nom;
        // Mg is in neither text, so it keeps its delivered mass whether the file is accepted or
        // refused.
        EXPECT_EQ(constantes().ions.Cells(1, ligne_ion("Mg")), mg_livre) << c.nom;
    }
}

// The example's waters in the correlation window.
class CorrelationFenetre : public FenetresNeuves {
protected:
    // Loads the example, marks its 20 analyses with "x" in the Stat column, then opens the
    // correlation window from the main window. The file answer is queued before the action that
    // asks for it, and the boxes seen while loading are cleared before the tests count theirs.
    void SetUp() override
    {
        FenetresNeuves::SetUp();
        garde_ = std::make_unique<InviteTemporaire>(script);
        // Replaced by an empty function, so that no text window opens during the tests.
        liaisons().ouvrir_texte_stat = [](const QString&) {};
        Form1->show();
        script.reponses_fichiers.push_back(fichier_exemple());
        Form1->Ouvrirunfichierdedonnescomplet1->trigger();
        ASSERT_EQ(projet().nb_analyse, 20);
        Grille& t = tableau().analyses;
        for (int r = 1; r <= projet().nb_analyse; ++r)
            t.setCells(indice(u"Stat"_qs), r, u"x"_qs);
        script.vus.clear();
        QTest::mouseClick(Form1->Panel19, Qt::LeftButton);
        ASSERT_TRUE(FormStat->isVisible());
        FormStat->FormActivate();
    }
    void TearDown() override
    {
        // The guard goes before the base class takes the windows down; script, which it refers to,
        // is still alive.
        garde_.reset();
        FenetresNeuves::TearDown();
    }
    // Looks for a label in column 0. The number found serves as a row and as a column alike,
    // because the matrix lists the same variables in the same order both ways. -1 when the label
    // is absent.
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
    void clic(const QString& col, const QString& row) { FormStat->StringGrid_statMouseDown(k(col), k(row)); }

    InviteScriptee script;

private:
    std::unique_ptr<InviteTemporaire> garde_;
};

// Empty and constant columns get empty cells; the pair pressed says how many
// analyses it used; the caption names what was correlated; the export's
// question speaks of the matrix.
TEST_F(CorrelationFenetre, CasesVidesPairesEtLegende)
{
    Grille& t = tableau().analyses;
    const QString vide = u"TOC"_qs, constante = u"18O"_qs;
    ASSERT_GE(indice(vide), 0);
    ASSERT_GE(indice(constante), 0);
    for (int r = 1; r <= projet().nb_analyse; ++r) {
        t.setCells(indice(vide), r, QString());
        t.setCells(indice(constante), r, u"-7.5"_qs);
    }
    // Five waters without chloride: the pairs with Cl use 15.
    for (int r = 1; r <= 5; ++r)
        t.setCells(indice(u"Cl"_qs), r, QString());
    // The table was changed after the window was activated, so the matrix has to be computed
    // again.
    FormStat->Button_calcul->click();

    // A pair counts the analyses where both cells are filled: Cl/Na gives 20 - 5 = 15. The
    // constant column has all 20 pairs, yet its variance is zero and r is undefined, so its cell
    // is empty even on the diagonal.
    const struct {
        QString x, y;
        bool vide;
        int paires;
    } cas[] = {
        {vide, u"Ca"_qs, true, 0},       {u"Ca"_qs, vide, true, 0},        {constante, u"Ca"_qs, true, 20},
        {vide, vide, true, 0},           {constante, constante, true, 20}, {u"Ca"_qs, u"Na"_qs, false, 20},
        {u"Cl"_qs, u"Na"_qs, false, 15},
    };
    for (const auto& c : cas) {
        const QString v = cellule(c.x, c.y);
        EXPECT_EQ(v.isEmpty(), c.vide)
            << c.x.toStdString() << "/" << c.y.toStdString() << " <" << v.toStdString() << ">";
        clic(c.x, c.y);
        EXPECT_EQ(FormStat->Label9->text(), ww(1967).arg(c.paires))
            << c.x.toStdString() << "/" << c.y.toStdString();
    }
    EXPECT_EQ(FormStat->Label5->text(), ww(1966).arg(FormStat->RadioGroup1_boutons->button(0)->text()));
    EXPECT_FALSE(FormStat->Label5->text().contains(u"[% en meq.L-1]"_qs));

    // The question is answered no, which is enough here: its text is recorded, and nothing needs
    // exporting.
    script.reponses_confirmer = {false};
    script.vus.clear();
    FormStat->Button1->click();
    ASSERT_EQ(script.vus.size(), 1);
    EXPECT_TRUE(script.vus[0].contains(u"matrice de corrélation"_qs)) << script.vus[0].toStdString();
}

} // namespace
