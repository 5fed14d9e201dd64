// Keys typed on the table in each editing mode, as a user types them, on the
// example project: in "Modification par cellule" (the mode a project opens in)
// typing on a value cell, Enter or a double click take the keyboard to the
// entry box "Nouvelle valeur" with what was typed; no key is lost and the
// current cell never jumps. "Valeur courante" shows the cell as the table does.
#include "core/colonnes.h"
#include "core/projet.h"
#include "core/saisie.h"
#include "core/tableau.h"
#include "fenetres/fixture_fenetres.h"
#include "platform/invite.h"
#include "platform/separateur.h"
#include "ui/widgets/vue_grille.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cctype>
#include <string>

namespace {

enum class Geste { Frappe, Entree, DoubleClic };
const char* const noms_gestes[] = {"frappe", "Entrée", "double clic"};

struct CasSaisie {
    const char* nom;
    bool globale; // "Saisie globale" rather than "Modification par cellule"
    const char16_t* colonne;
    Geste geste;
    const char* tape;
    const char* stocke; // the cell's first field afterwards
};

void PrintTo(const CasSaisie& c, std::ostream* os)
{
    *os << c.nom << " (" << noms_gestes[static_cast<int>(c.geste)] << ')';
}

class SaisieParCellule : public FenetresNeuves {
protected:
    void SetUp() override
    {
        definir_separateur_decimal(QLatin1Char('.'));
        FenetresNeuves::SetUp();
        garde_ = std::make_unique<InviteTemporaire>(script);
        script.reponses_fichiers.push_back(fichier_exemple());
        Form1->Ouvrirunfichierdedonnescomplet1->trigger();
        ASSERT_EQ(projet().nb_analyse, 20);
        Form1->resize(1400, 900);
        Form1->show();
        Form1->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
        vue()->setFocus();
    }
    void TearDown() override
    {
        garde_.reset();
        FenetresNeuves::TearDown();
        separateur_decimal_du_systeme();
    }

    static Grille& g() { return tableau().analyses; }
    static VueGrille* vue() { return Form1->StringGrid1; }
    static QTableView* vue_figee() { return vue()->findChild<QTableView*>(QStringLiteral("colonnes_fixes")); }
    static std::pair<QTableView*, QPoint> centre(int col, int row)
    {
        const QModelIndex i = g().index(row - g().FixedRows(), col);
        if (col < g().FixedCols()) return {vue_figee(), vue_figee()->visualRect(i).center()};
        static_cast<QTableView*>(vue())->scrollTo(i);
        return {vue(), vue()->visualRect(i).center()};
    }
    static void cliquer(int col, int row, bool double_clic = false)
    {
        const auto [v, p] = centre(col, row);
        ASSERT_TRUE(v->viewport()->rect().contains(p)) << col << ',' << row;
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, p);
        if (double_clic) QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, p);
    }
    // Keys go where the keyboard's focus is, capitals after a press of Shift.
    static void taper(const char* texte)
    {
        for (const char* c = texte; *c; ++c) {
            QWidget* w = QApplication::focusWidget();
            ASSERT_NE(w, nullptr);
            const bool maj = std::isupper(static_cast<unsigned char>(*c)) || *c == '*' || *c == '+';
            if (!maj) {
                QTest::keyClick(w, *c);
                continue;
            }
            QTest::keyPress(w, Qt::Key_Shift);
            QTest::keyClick(QApplication::focusWidget(), *c, Qt::ShiftModifier);
            QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Shift);
        }
    }
    static void entree()
    {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, Qt::Key_Return);
    }
    static std::string premier_champ(int col, int row)
    {
        return g().Cells(col, row).section(QLatin1Char('|'), 0, 0).trimmed().toStdString();
    }

    InviteScriptee script;
    std::unique_ptr<InviteTemporaire> garde_;
};

class SaisieParCelluleCas : public SaisieParCellule, public ::testing::WithParamInterface<CasSaisie> {};

TEST_P(SaisieParCelluleCas, LesTouchesArriventDansLeTableau)
{
    const CasSaisie cas = GetParam();
    // A project opens in "Modification par cellule".
    ASSERT_TRUE(Form1->Modif_cellule_RadioButton1->isChecked());
    if (cas.globale) Form1->Panel3->click();
    const int col = indice(QString::fromUtf16(cas.colonne));
    ASSERT_GE(col, 0);
    const int row = 3;
    cliquer(col, row, cas.geste == Geste::DoubleClic);
    ASSERT_EQ(QPoint(g().Col, g().Row), QPoint(col, row));
    if (cas.geste == Geste::Entree) entree();
    taper(cas.tape);
    // Nothing moved while typing.
    EXPECT_EQ(QPoint(g().Col, g().Row), QPoint(col, row));
    if (!cas.globale) {
        EXPECT_EQ(QApplication::focusWidget(), Form1->Edit1);
        EXPECT_EQ(Form1->Edit1->text(), QString::fromUtf8(cas.tape).replace(u',', u'.'));
    }
    entree();
    EXPECT_EQ(premier_champ(col, row), cas.stocke);
    // Back on the table, on the cell typed into (in place, Enter goes one row down).
    if (!cas.globale) {
        EXPECT_EQ(QApplication::focusWidget(), vue());
        EXPECT_EQ(QPoint(g().Col, g().Row), QPoint(col, row));
        EXPECT_EQ(Form1->Edit2->text().toStdString(), cas.stocke);
    }
    EXPECT_TRUE(projet().donnees_modifiees);
}

// clang-format off
const CasSaisie cas_saisie[] = {
    {"analyte", false, u"Ca", Geste::Frappe, "12", "12"},
    {"formule", false, u"Mg", Geste::Frappe, "2*3+1", "7"},
    {"virgule", false, u"pH", Geste::Frappe, "7,3", "7.3"},
    {"nom", false, u"Nom", Geste::Entree, "Forage", "Forage"},
    {"libelle", false, u"Libellé", Geste::DoubleClic, "Karst", "Karst"},
    {"conductivite", false, u"c25°C", Geste::DoubleClic, "455", "455"},
    {"globale_analyte", true, u"Ca", Geste::Frappe, "15", "15"},
    {"globale_nom", true, u"Nom", Geste::Frappe, "Puits", "Puits"},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Table, SaisieParCelluleCas, ::testing::ValuesIn(cas_saisie),
                         [](const auto& i) { return std::string(i.param.nom); });

TEST_F(SaisieParCellule, ColonnesDeChoixGardentLeursTouches)
{
    // The Piper letters toggle in the cell; the keyboard stays on the table.
    const int piper = indice(QStringLiteral("Piper"));
    g().setCells(piper, 4, QStringLiteral("CAL"));
    cliquer(piper, 4);
    taper("a");
    EXPECT_EQ(g().Cells(piper, 4), QStringLiteral("CL"));
    EXPECT_EQ(QApplication::focusWidget(), vue());
    EXPECT_EQ(QPoint(g().Col, g().Row), QPoint(piper, 4));
    // A letter that names no row's start moves nothing.
    taper("s");
    EXPECT_EQ(QPoint(g().Col, g().Row), QPoint(piper, 4));
}

TEST_F(SaisieParCellule, UneSaisieNeSignaleQueSaLigne)
{
    // A fault elsewhere in the table, told by an earlier run.
    g().setCells(indice(QStringLiteral("pH")), 5, QStringLiteral("20"));
    script.vus.clear();
    cliquer(indice(QStringLiteral("Ca")), 3);
    taper("-5");
    entree();
    ASSERT_EQ(script.vus.size(), 1) << script.vus.join(u'\n').toStdString();
    EXPECT_TRUE(script.vus[0].contains(u"<-5>"_qs)) << script.vus[0].toStdString();
    EXPECT_FALSE(script.vus[0].contains(u"pH"_qs)) << script.vus[0].toStdString();
}

TEST_F(SaisieParCellule, ValeurCouranteCommeLeTableauEtApresLesCalculs)
{
    // Each cell clicked shows its value as the table does; a cell not measured
    // shows nothing, whatever fields the run added behind it.
    const struct {
        const char16_t* colonne;
        int ligne;
        const char* montre;
    } cas[] = {
        {u"Al", 1, ""},   // not measured: "   | 0.00000 | ..." after the run
        {u"NO2", 2, ""},  // the same
        {u"Ca", 1, "92"}, // measured, with its meq/L behind
        {u"HCO3", 2, "254.7"}, {u"Nom", 1, "Source de la Loue"},
    };
    for (const auto& c : cas) {
        const int col = indice(QString::fromUtf16(c.colonne));
        ASSERT_GE(col, 0);
        cliquer(col, c.ligne);
        ASSERT_EQ(QPoint(g().Col, g().Row), QPoint(col, c.ligne));
        EXPECT_EQ(Form1->Edit2->text().toStdString(), c.montre) << g().Cells(col, c.ligne).toStdString();
    }

    // A computed cell of several fields shows its value, not its inner text.
    const int silice = indice(QStringLiteral("H4SiO4"));
    cliquer(silice, 3);
    EXPECT_FALSE(Form1->Edit2->text().contains(u'|')) << Form1->Edit2->text().toStdString();
    EXPECT_EQ(Form1->Edit2->text(), texte_affiche_cellule(projet().tableau, silice, 3));

    // A value the run writes again follows the run.
    const int cond = indice(QStringLiteral("cCALC"));
    cliquer(cond, 3);
    const QString avant = Form1->Edit2->text();
    ASSERT_FALSE(avant.isEmpty());
    Form1->Edit3->setFocus();
    Form1->Edit3->selectAll();
    taper("10");
    entree();
    EXPECT_NE(Form1->Edit2->text(), avant);
    EXPECT_EQ(Form1->Edit2->text().toStdString(), premier_champ(cond, 3));
}

} // namespace
