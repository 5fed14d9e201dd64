// Typing straight into the analysis table ("Saisie globale"), with the keys and
// clicks a user makes, on the example project with the real chemistry run:
// every typed value stays in its cell and in the saved project.
#include "core/colonnes.h"
#include "core/projet.h"
#include "core/tableau.h"
#include "fenetres/fixture_fenetres.h"
#include "io/projet_vrn.h"
#include "platform/invite.h"
#include "platform/separateur.h"
#include "ui/widgets/vue_grille.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

// Qt's complaints about editors and views, caught for the test in progress.
QStringList& plaintes_vues()
{
    static QStringList l;
    return l;
}
QtMessageHandler gestionnaire_precedent = nullptr;

void noter_message(QtMsgType type, const QMessageLogContext& contexte, const QString& message)
{
    if (message.contains(QStringLiteral("does not belong to this view")) ||
        message.startsWith(QStringLiteral("QAbstractItemView::")))
        plaintes_vues().append(message);
    if (gestionnaire_precedent) gestionnaire_precedent(type, contexte, message);
}

enum class Preparation { Aucune, InsertionAvant, InsertionApres, Suppression, Tri };
enum class Fin { Entree, Tab, Clic };

struct CasColonne {
    const char* nom; // test name
    const char16_t* colonne;
    bool figee; // typed while the columns up to "Nom" are frozen
};

struct CasGrille {
    Preparation preparation;
    CasColonne colonne;
};

const char* const noms_preparations[] = {"Direct", "InsertionAvant", "InsertionApres", "Suppression", "Tri"};

void PrintTo(const CasGrille& c, std::ostream* os)
{
    *os << noms_preparations[static_cast<int>(c.preparation)] << ' ' << c.colonne.nom;
}

// Typed text and what the cell then holds: columns from "XY" on store a
// number or a formula as its value; a typed "," becomes the decimal separator
// in every column.
struct Frappe {
    const char* tape;
    const char* texte_stocke;
    const char* chimie_stocke;
};
const Frappe frappes[] = {
    {"12", "12", "12"},
    {"7,3", "7.3", "7.3"},
    {"2*3+1", "2*3+1", "7"},
    {"Forage", "Forage", "Forage"},
};
const Fin fins[] = {Fin::Entree, Fin::Tab, Fin::Clic};

class SaisieGrille : public FenetresNeuves {
protected:
    void SetUp() override
    {
        // A column of the user's own after the computed ones: the table's last.
        QFile f(dossier_.filePath(QStringLiteral("colonnes_supplementaires.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Remarque\n");
        f.close();
        definir_separateur_decimal(QLatin1Char('.'));
        plaintes_vues().clear();
        gestionnaire_precedent = qInstallMessageHandler(noter_message);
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
        Form1->Panel3->click(); // "Saisie globale"
        ASSERT_TRUE(vue()->editionEnPlace());
    }
    void TearDown() override
    {
        garde_.reset();
        FenetresNeuves::TearDown();
        qInstallMessageHandler(gestionnaire_precedent);
        separateur_decimal_du_systeme();
        EXPECT_TRUE(plaintes_vues().isEmpty()) << plaintes_vues().join(QLatin1Char('\n')).toStdString();
    }

    static Grille& g() { return tableau().analyses; }
    static VueGrille* vue() { return Form1->StringGrid1; }
    static QTableView* vue_figee() { return vue()->findChild<QTableView*>(QStringLiteral("colonnes_fixes")); }

    // The view a cell is seen in, and its place there.
    static std::pair<QTableView*, QRect> position(int col, int row)
    {
        const QModelIndex i = g().index(row - g().FixedRows(), col);
        // Scrolled to first, as a user would; the frozen columns scroll down with the table.
        if (col < g().FixedCols()) {
            vue_figee()->scrollTo(i);
            return {vue_figee(), vue_figee()->visualRect(i)};
        }
        static_cast<QTableView*>(vue())->scrollTo(i);
        return {vue(), vue()->visualRect(i)};
    }
    static void cliquer(int col, int row)
    {
        const auto [v, r] = position(col, row);
        ASSERT_TRUE(v->viewport()->rect().contains(r.center())) << col << ',' << row;
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Keys go where the keyboard's focus is, as a user's do; capitals and
    // signs come after a press of Shift of their own, as from a keyboard.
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
            w = QApplication::focusWidget();
            QTest::keyClick(w, *c, Qt::ShiftModifier);
            QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Shift);
        }
    }
    static void touche(Qt::Key k)
    {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, k);
    }
    // An editor shown in the grid or its frozen columns.
    static bool editeur_ouvert()
    {
        const QList<QLineEdit*> l = vue()->findChildren<QLineEdit*>();
        return std::any_of(l.begin(), l.end(), [](QLineEdit* e) { return e->isVisible(); });
    }
    // A double click on the "Nom" header freezes "n" and "Nom"; the table scrolled right.
    static void figer_jusqu_au_nom()
    {
        const int nom = indice(QStringLiteral("Nom"));
        QHeaderView* entete = vue()->horizontalHeader();
        const QPoint p(entete->sectionViewportPosition(nom) + entete->sectionSize(nom) / 2,
                       entete->height() / 2);
        QTest::mouseDClick(entete->viewport(), Qt::LeftButton, {}, p);
        ASSERT_EQ(g().FixedCols(), 2);
        ASSERT_TRUE(vue_figee()->isVisible());
        vue()->setLeftCol(indice(QStringLiteral("pH")));
    }
    static QPoint courante() { return {g().Col, g().Row}; }
    // The typed part of a cell: an ion's cell also holds what the run computed, after a "|".
    static std::string valeur(int col, int row)
    {
        return g().Cells(col, row).section(QLatin1Char('|'), 0, 0).trimmed().toStdString();
    }
    static QPoint courante_vue()
    {
        const QModelIndex i = vue()->currentIndex();
        return {i.column(), i.row() + g().FixedRows()};
    }

    InviteScriptee script;
    std::unique_ptr<InviteTemporaire> garde_;
};

class SaisieGrilleCas : public SaisieGrille, public ::testing::WithParamInterface<CasGrille> {};

// One value of the table of typed texts and endings per row, from the row the
// preparation leaves current: each ending leaves the current cell where it should.
TEST_P(SaisieGrilleCas, ValeurGardeeDansLeTableauEtLeProjet)
{
    const CasGrille cas = GetParam();
    const int col = indice(QString::fromUtf16(cas.colonne.colonne));
    ASSERT_GE(col, 0);
    ASSERT_EQ(col == g().ColCount() - 1, std::u16string_view(cas.colonne.colonne) == u"Remarque");
    const int nom = indice(QStringLiteral("Nom"));
    if (cas.colonne.figee) figer_jusqu_au_nom();
    const int depart = 5;
    cliquer(col, depart);
    ASSERT_EQ(courante(), QPoint(col, depart));
    const QString nom_depart = g().Cells(nom, depart);
    int premiere = depart;
    switch (cas.preparation) {
    case Preparation::Aucune:
        break;
    case Preparation::InsertionAvant:
    case Preparation::InsertionApres:
        script.reponses_dlg = {cas.preparation == Preparation::InsertionAvant ? QLatin1Char('O')
                                                                              : QLatin1Char('N')};
        QTest::mouseClick(Form1->Panel30, Qt::LeftButton);
        ASSERT_EQ(projet().nb_analyse, 21);
        premiere = cas.preparation == Preparation::InsertionAvant ? depart : depart + 1;
        EXPECT_TRUE(g().Cells(nom, premiere).isEmpty());
        EXPECT_EQ(g().Cells(nom, cas.preparation == Preparation::InsertionAvant ? depart + 1 : depart),
                  nom_depart);
        break;
    case Preparation::Suppression:
        script.reponses_dlg = {QLatin1Char('O')};
        QTest::mouseClick(Form1->Panel31, Qt::LeftButton);
        ASSERT_EQ(projet().nb_analyse, 19);
        EXPECT_NE(g().Cells(nom, depart), nom_depart);
        break;
    case Preparation::Tri:
        QTest::mouseClick(Form1->Panel33, Qt::LeftButton); // "décroissant", by the current column
        break;
    }
    ASSERT_TRUE(Form1->Modif_globale_RadioButton2->isChecked());
    // "Saisie globale", chosen again by an insertion, unfreezes the columns.
    if (cas.colonne.figee && g().FixedCols() == 0) figer_jusqu_au_nom();
    EXPECT_EQ(courante(), QPoint(col, premiere));
    EXPECT_EQ(courante_vue(), QPoint(col, premiere));

    struct Attendu {
        int row;
        std::string texte;
        std::string nom; // the row's analysis, to find it in the saved project
    };
    std::vector<Attendu> attendus;
    int row = premiere;
    for (const Frappe& frappe : frappes) {
        for (const Fin fin : fins) {
            SCOPED_TRACE(std::string(frappe.tape) + " row " + std::to_string(row) + " ending " +
                         std::to_string(static_cast<int>(fin)));
            // The first cell is typed into as the program left it current.
            if (row != premiere) cliquer(col, row);
            ASSERT_EQ(courante(), QPoint(col, row));
            taper(frappe.tape);
            auto* editeur = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(editeur, nullptr);
            // A frozen cell is edited where it is seen, not under the frozen columns.
            EXPECT_EQ(vue_figee()->isAncestorOf(editeur), cas.colonne.figee);
            EXPECT_TRUE(editeur->isVisible());
            QPoint apres;
            switch (fin) {
            case Fin::Entree:
                touche(Qt::Key_Return);
                apres = QPoint(col, row + 1);
                break;
            case Fin::Tab:
                touche(Qt::Key_Tab);
                apres = col + 1 < g().ColCount() ? QPoint(col + 1, row) : QPoint(0, row + 1);
                break;
            case Fin::Clic:
                cliquer(col, row + 2);
                apres = QPoint(col, row + 2);
                break;
            }
            QCoreApplication::processEvents();
            const std::string texte = col >= 8 ? frappe.chimie_stocke : frappe.texte_stocke;
            EXPECT_EQ(valeur(col, row), texte);
            EXPECT_EQ(courante(), apres);
            EXPECT_EQ(courante_vue(), apres);
            EXPECT_FALSE(editeur_ouvert());
            EXPECT_TRUE(projet().donnees_modifiees);
            attendus.push_back({row, texte, valeur(nom, row)});
            ++row;
        }
    }

    // Saved through the program's command, then read back.
    const QString sortie = chemin(QStringLiteral("saisie.vrn"));
    script.reponses_fichiers.push_back(sortie);
    Form1->Enregistrerlesdonnesettableaux1->trigger();
    ASSERT_TRUE(QFile::exists(sortie));
    EXPECT_FALSE(projet().donnees_modifiees);
    projet().nb_analyse = 0;
    ASSERT_TRUE(ouvrir_vrn(projet(), sortie, false));
    ASSERT_EQ(indice(QString::fromUtf16(cas.colonne.colonne)), col);
    for (const Attendu& a : attendus) {
        EXPECT_EQ(valeur(col, a.row), a.texte) << "row " << a.row;
        EXPECT_EQ(valeur(nom, a.row), a.nom) << "row " << a.row;
    }
}

std::vector<CasGrille> cas_grille()
{
    const CasColonne colonnes[] = {
        {"Libelle", u"Libellé", false}, {"NomFige", u"Nom", true}, {"TC", u"T°C", false},
        {"pH", u"pH", false},           {"Mg", u"Mg", false},      {"Derniere", u"Remarque", false},
    };
    std::vector<CasGrille> l;
    for (Preparation p : {Preparation::Aucune, Preparation::InsertionAvant, Preparation::InsertionApres,
                          Preparation::Suppression, Preparation::Tri})
        for (const CasColonne& c : colonnes)
            l.push_back({p, c});
    return l;
}

std::string nom_cas(const ::testing::TestParamInfo<CasGrille>& i)
{
    return std::string(noms_preparations[static_cast<int>(i.param.preparation)]) + "_" + i.param.colonne.nom;
}

INSTANTIATE_TEST_SUITE_P(Colonnes, SaisieGrilleCas, ::testing::ValuesIn(cas_grille()), nom_cas);

// Enter with no editor open goes down too, and stays on the last row.
TEST_F(SaisieGrille, EntreeSansEditeurDescend)
{
    const int ph = indice(QStringLiteral("pH"));
    cliquer(ph, 19);
    touche(Qt::Key_Return);
    EXPECT_EQ(courante_vue(), QPoint(ph, 20));
    touche(Qt::Key_Return);
    EXPECT_EQ(courante_vue(), QPoint(ph, 20));
    EXPECT_EQ(valeur(ph, 20), "8.05");
}

// A button that takes no focus, clicked while a cell is being typed, acts on
// the table with the typed value in it: the sort moves it with its analysis.
TEST_F(SaisieGrille, BoutonPendantLaSaisie)
{
    const int ph = indice(QStringLiteral("pH"));
    const int nom = indice(QStringLiteral("Nom"));
    const QString analyse = g().Cells(nom, 3);
    cliquer(ph, 3);
    taper("9,1");
    ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    QTest::mouseClick(Form1->Panel34, Qt::LeftButton); // "Tri nb croissant" on pH
    EXPECT_FALSE(editeur_ouvert());
    int ligne = -1;
    for (int r = 1; r < g().RowCount(); ++r)
        if (g().Cells(nom, r) == analyse) ligne = r;
    ASSERT_EQ(ligne, 20); // the highest pH now
    EXPECT_EQ(valeur(ph, ligne), "9.1");
}

// F9 pressed while typing copies the typed value down the column; Shift on
// the way (a capital) leaves the editor open.
TEST_F(SaisieGrille, ToucheDuTableauPendantLaSaisie)
{
    const int tc = indice(QStringLiteral("T°C"));
    cliquer(tc, 18);
    taper("3,5E0");
    ASSERT_TRUE(editeur_ouvert());
    script.reponses_confirmer = {true};
    touche(Qt::Key_F9);
    EXPECT_FALSE(editeur_ouvert());
    for (int r = 18; r <= 20; ++r)
        EXPECT_EQ(valeur(tc, r), "3.5") << r;
    EXPECT_EQ(valeur(tc, 17), "18.5");
}

// A formula that cannot be worked out is reported; the cell keeps its value.
TEST_F(SaisieGrille, FormuleFausseSignalee)
{
    const int ph = indice(QStringLiteral("pH"));
    cliquer(ph, 6);
    taper("5/0");
    touche(Qt::Key_Return);
    ASSERT_FALSE(script.vus.isEmpty());
    EXPECT_EQ(script.vus.back(), QStringLiteral("Division par zéro dans <5/0>"));
    EXPECT_EQ(valeur(ph, 6), "7.12");
    EXPECT_FALSE(editeur_ouvert());
}

// Escape leaves the cell as it was and reports nothing.
TEST_F(SaisieGrille, EchapAbandonneLaSaisie)
{
    const int tc = indice(QStringLiteral("T°C"));
    cliquer(tc, 4);
    projet().donnees_modifiees = false;
    taper("55");
    touche(Qt::Key_Escape);
    EXPECT_FALSE(editeur_ouvert());
    EXPECT_EQ(valeur(tc, 4), "7.2");
    EXPECT_FALSE(projet().donnees_modifiees);
    EXPECT_EQ(courante_vue(), QPoint(tc, 4));
}

} // namespace
