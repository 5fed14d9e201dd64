// Every window of the program, in each shipped language: no caption, hint or
// item is left showing a missing message, and in English none shows French.
#include "app/demarrage.h"
#include "app/form1.h"
#include "chemins_test.h"
#include "core/constantes.h"
#include "core/langue.h"
#include "core/messages_francais.h"
#include "core/projet.h"
#include "core/tableau.h"
#include "fenetres/fixture_fenetres.h"
#include "io/phreeqc.h"
#include "platform/dossiers.h"
#include "platform/invite.h"
#include "ui/commun/applique_langue.h"
#include "ui/commun/colonne_controles.h"
#include "ui/commun/form_constante.h"
#include "ui/diagrammes/diag_stadler.h"
#include "ui/diagrammes/diag_stiff.h"
#include "ui/widgets/groupe_radio.h"
#include "ui/widgets/vue_grille.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Every visible text of a window and of the controls it holds.
QStringList textes_montres(QWidget* fenetre)
{
    // findChildren leaves out the object it is called on, so the window's own title and hint are
    // taken first.
    QStringList t{fenetre->windowTitle(), fenetre->toolTip()};
    for (QWidget* w : fenetre->findChildren<QWidget*>()) {
        t << w->toolTip();
        // These Qt classes are separate branches under QWidget, so a control matches one case at
        // most. QAbstractButton covers push buttons, check boxes and radio buttons alike.
        if (auto* l = qobject_cast<QLabel*>(w))
            t << l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            t << b->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            t << g->title();
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            t << e->text();
        else if (auto* m = qobject_cast<QMenu*>(w))
            t << m->title();
        else if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                t << c->itemText(i);
    }
    // Actions are not widgets, so the loop above misses the menu entries. Qt's toolTip() falls
    // back on the action's text when no hint was set.
    for (QAction* a : fenetre->findChildren<QAction*>())
        t << a->text() << a->toolTip();
    return t;
}

// A fresh program, a program folder of the test's own and the shipped language files.
class DossierDesLangues : public ProgrammeNeufFenetres {
protected:
    // The folders are program-wide settings, so each test sets its own. An unusable temporary
    // folder stops the test before any path points to it.
    void SetUp() override
    {
        ProgrammeNeufFenetres::SetUp();
        ASSERT_TRUE(dossier_.isValid());
        definir_rep_programme(dossier_.path());
        definir_rep_donnees_livrees(QString::fromUtf8(chemins_test::donnees_livrees));
    }
    // The windows go first, while the folders they were built with are still set. The paths are
    // cleared before dossier_ is destroyed with the fixture and takes its folder off the disk.
    void TearDown() override
    {
        detruire_fenetres();
        definir_rep_programme(QString());
        definir_rep_donnees_livrees(QString());
    }
    QTemporaryDir dossier_;
};

class LanguesDesFenetres : public DossierDesLangues, public ::testing::WithParamInterface<const char*> {};

// Builds the windows, applies one language file and searches every collected text for "ww(", the
// mark this test takes as a missing message.
TEST_P(LanguesDesFenetres, AucunMessageManquant)
{
    creer_fenetres();
    applique_langue(QString::fromLatin1(GetParam()));
    // A list shorter than this stops the test at once, rather than giving one failure for each
    // control that shows a missing message.
    ASSERT_GE(etat_programme().liste_messages.size(), 1128);
    int fenetres = 0;
    // Qt also counts parentless popups and helper widgets as top-level, hence the filter on the
    // object name.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->objectName().startsWith(QStringLiteral("Form"))) continue;
        ++fenetres;
        for (const QString& texte : textes_montres(w))
            EXPECT_FALSE(texte.contains(QStringLiteral("ww(")))
                << w->objectName().toStdString() << ": " << texte.toStdString();
    }
    // Without an exact count, a window that was renamed or not created would drop out of the loop
    // and the test would still pass.
    EXPECT_EQ(fenetres, 16);
}

// "Vellarin_lng." is 13 characters long, so substr(13, 2) gives "fr", "en", "de" or "es" as the
// test's name. GoogleTest wants these names unique and free of dots.
INSTANTIATE_TEST_SUITE_P(Fichiers, LanguesDesFenetres,
                         ::testing::Values("Vellarin_lng.fr.txt", "Vellarin_lng.en.txt",
                                           "Vellarin_lng.de.txt", "Vellarin_lng.es.txt"),
                         [](const auto& i) { return std::string(i.param).substr(13, 2); });

// A plain TEST has no fixture behind it, so the folders are set and cleared by hand here. The
// checks are EXPECT and not ASSERT, so a failure still reaches the cleanup at the end.
TEST(LanguesDesFenetres, FrancaisPuisAnglais)
{
    QTemporaryDir dossier;
    definir_rep_programme(dossier.path());
    definir_rep_donnees_livrees(QString::fromUtf8(chemins_test::donnees_livrees));
    creer_fenetres();
    applique_langue(QStringLiteral("Vellarin_lng.fr.txt"));
    // The French text is copied before the second switch, since ww(22) answers in the language
    // applied last.
    const QString francais = ww(22);
    applique_langue(QStringLiteral("Vellarin_lng.en.txt"));
    EXPECT_EQ(francais, QStringLiteral("Calculer"));
    EXPECT_EQ(ww(22), QStringLiteral("Calculate"));
    detruire_fenetres();
    definir_rep_programme(QString());
    definir_rep_donnees_livrees(QString());
}

// The order is a rule: TextesTraduits uses one index for this array, for TexteTraduit::textes and
// for its local arrays, with 0 fr, 1 en, 2 de and 3 es.
const char* const langues[] = {"Vellarin_lng.fr.txt", "Vellarin_lng.en.txt", "Vellarin_lng.de.txt",
                               "Vellarin_lng.es.txt"};

// A window's texts with where they come from: captions, hints, items, titles,
// the help memos and the headers of its small tables. Edits hold the user's
// values and grids their data: only their hints and headers count.
QList<QPair<QString, QString>> textes_avec_origine(QWidget* fenetre)
{
    QList<QPair<QString, QString>> t;
    // Each text is paired with "window.control", so that a failure message says where to look.
    const auto noter = [&](QObject* o, const QString& texte) {
        t.append({fenetre->objectName() + QLatin1Char('.') + o->objectName(), texte});
    };
    noter(fenetre, fenetre->windowTitle());
    // Cells takes the column first, then the row: row 0 holds the column names. They are trimmed
    // here and at the comparison below, so padding cannot make a column name pass for a caption.
    const QStringList colonnes_du_tableau = [] {
        QStringList l;
        const Grille& g = tableau().analyses;
        for (int c = 0; c < g.ColCount(); ++c)
            l << g.Cells(c, 0).trimmed();
        return l;
    }();
    for (QWidget* w : fenetre->findChildren<QWidget*>()) {
        noter(w, w->toolTip());
        // As in textes_montres, but line edits are left out and a memo counts only when it is
        // read-only. An editable memo gives nothing beyond its hint.
        if (auto* l = qobject_cast<QLabel*>(w))
            noter(w, l->text());
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            noter(w, b->text());
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            noter(w, g->title());
        else if (auto* m = qobject_cast<QMenu*>(w))
            noter(w, m->title());
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(w); memo && memo->isReadOnly())
            noter(w, memo->toPlainText());
        else if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                // Lists of the analysis table's columns hold its data.
                if (!colonnes_du_tableau.contains(c->itemText(i).trimmed())) noter(w, c->itemText(i));
        // This stands outside the chain above and is tried for every widget. A view without a grid
        // is skipped, and so is a view of the analysis table, recognised by its address, because
        // its headers are the user's data.
        if (auto* vue = qobject_cast<VueGrille*>(w);
            vue && vue->grille() && vue->grille() != &tableau().analyses)
            for (int c = 0; c < vue->grille()->ColCount(); ++c)
                noter(w, vue->grille()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    }
    for (QAction* a : fenetre->findChildren<QAction*>()) {
        noter(a, a->text());
        noter(a, a->toolTip());
    }
    return t;
}

// Removes the mnemonic marks so that texts compare equal with or without them. An ampersand
// followed by another is kept: "&Oui" becomes "Oui", and "A && B" becomes "A & B", as it is seen
// on screen.
QString sans_marques(QString t)
{
    t.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return t.trimmed();
}

// The French texts that English says otherwise, and the words the English file
// itself writes with French letters (column and file names).
struct Reperes {
    // Whole texts, already passed through sans_marques: look up only texts treated the same way.
    QSet<QString> francais;
    // Single words, in the exact case the English file writes them.
    QSet<QString> mots_anglais;
};

// Reads both files directly, independently of the language applied at the time, and pairs their
// messages by index.
Reperes reperes()
{
    const QStringList fr = messages_du_fichier(langue_francaise());
    const QStringList en = messages_du_fichier(langue_anglaise());
    Reperes r;
    QSet<QString> anglais;
    // With the Unicode option \w also matches accented letters. Without it a word would be cut at
    // each accent, and the words gathered here would not match those that the accent search finds.
    static const QRegularExpression mot(QStringLiteral("[\\w\\-]+"),
                                        QRegularExpression::UseUnicodePropertiesOption);
    // All the English texts must be gathered before the loop below, which checks each French text
    // against the complete set.
    for (const QString& t : en) {
        anglais.insert(sans_marques(t));
        for (const QRegularExpressionMatch& m : mot.globalMatch(t))
            r.mots_anglais.insert(m.captured());
    }
    // Index 0 is skipped and the shorter list sets the end. "Calculer" against "Calculate" is kept
    // as French, while a text such as "Global", the same in both languages, is not. A French text
    // that is also the English of some other message is dropped too, as finding it on screen would
    // prove nothing.
    for (qsizetype n = 1; n < std::min(fr.size(), en.size()); ++n)
        if (sans_marques(fr[n]) != sans_marques(en[n]) && !anglais.contains(sans_marques(fr[n])))
            r.francais.insert(sans_marques(fr[n]));
    return r;
}

class AnglaisDesFenetres : public DossierDesLangues {};

// Looks for French in two ways: a whole text known from the French file, then any accented word
// the English file does not use. The second way also finds a text written straight into a window
// and absent from both files.
TEST_F(AnglaisDesFenetres, AucunTexteFrancais)
{
    creer_fenetres();
    // Column 1, row 0. With the name in the header row, textes_avec_origine treats a list item
    // "Nom" as a column name and not as a caption left in French.
    tableau().analyses.setCells(1, 0, QStringLiteral("Nom")); // the table's columns, as at start-up
    // A PHREEQC run of an earlier test leaves its result headers, which are data.
    grille_indices_phreeqc().setColCount(1);
    // The one remaining column is blanked as well; its empty header is then skipped by the loop
    // below.
    grille_indices_phreeqc().setCells(0, 0, QString());
    applique_langue(langue_anglaise());
    const Reperes r = reperes();
    // Captures the whole word around an accented letter. The set has lower-case letters only, so a
    // capitalised code such as ÉTALON, which the English texts keep, is not picked up.
    static const QRegularExpression accentue(QStringLiteral("[\\w\\-]*[àâçéèêëîïôûùüœ][\\w\\-]*"),
                                             QRegularExpression::UseUnicodePropertiesOption);
    int textes = 0;
    for (QWidget* f : QApplication::topLevelWidgets()) {
        if (!f->objectName().startsWith(QStringLiteral("Form"))) continue;
        for (const auto& [ou, brut] : textes_avec_origine(f)) {
            const QString texte = sans_marques(brut);
            if (texte.isEmpty()) continue;
            // Counts the texts really compared, after the empty ones are dropped. The minimum at
            // the end keeps the test from passing because the windows gave almost nothing to
            // check.
            ++textes;
            EXPECT_FALSE(r.francais.contains(texte)) << ou.toStdString() << ": " << texte.toStdString();
            for (const QRegularExpressionMatch& m : accentue.globalMatch(texte))
                EXPECT_TRUE(r.mots_anglais.contains(m.captured()))
                    << ou.toStdString() << ": " << texte.toStdString();
        }
    }
    EXPECT_GT(textes, 700);
}

// Qt's own dialogs speak the chosen language, whatever the system's.
struct CasQt {
    // The name alone is used, to work out the language of Qt's texts. The expected code follows in
    // langue_qt.
    const char* fichier;
    const char* langue_qt;
    const char* oui; // the Yes button of a message box
};

class TraductionQt : public DossierDesLangues, public ::testing::WithParamInterface<CasQt> {
protected:
    // The translation belongs to the application and outlives the test, so English is put back for
    // the tests that come after.
    void TearDown() override
    {
        installer_traduction_qt(langue_anglaise());
        DossierDesLangues::TearDown();
    }
};

TEST_P(TraductionQt, BoutonsEtQuestionsDeQt)
{
    const CasQt& c = GetParam();
    const QString fichier = QString::fromLatin1(c.fichier);
    EXPECT_EQ(langue_qt(fichier), QLatin1String(c.langue_qt));
    installer_traduction_qt(fichier);
    // The box is built after the translation is installed, because its buttons get their text when
    // they are created. It is never shown; the ampersand of the mnemonic is part of the text
    // expected.
    QMessageBox boite(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(boite.button(QMessageBox::Yes)->text(), QString::fromUtf8(c.oui));
    // The question a save dialog asks before replacing a file.
    const char* remplacer = "%1 already exists.\nDo you want to replace it?";
    // translate() finds a text by its context and exact source, so both must be spelled as in Qt,
    // line break included.
    const QString question = QCoreApplication::translate("QFileDialog", remplacer);
    // With no translation, translate() returns the source unchanged. The two sides must therefore
    // agree: unchanged for "en", changed for every other code.
    EXPECT_EQ(question == QLatin1String(remplacer), QLatin1String(c.langue_qt) == QLatin1String("en"));
    // A native dialog is drawn by the system in the system's language, out of reach of the
    // translation installed here.
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
}

// A user's file takes its language from the code before ".txt", and counts as English when it has
// none. Two cases thus expect "en"; the index added to the name keeps them apart as en1 and en5.
INSTANTIATE_TEST_SUITE_P(
    Langues, TraductionQt,
    ::testing::Values(CasQt{"Vellarin_lng.fr.txt", "fr", "&Oui"}, CasQt{"Vellarin_lng.en.txt", "en", "&Yes"},
                      CasQt{"Vellarin_lng.de.txt", "de", "&Ja"}, CasQt{"Vellarin_lng.es.txt", "es", "&Sí"},
                      CasQt{"Vellarin_lng.perso.it.txt", "it", "&Sì"},
                      CasQt{"Vellarin_lng.perso.txt", "en", "&Yes"}),
    [](const auto& i) { return std::string(i.param.langue_qt) + std::to_string(i.index); });

// The language menu: the item chosen alone checked, the whole interface and
// Qt's dialogs in its language at once.
struct CasMenu {
    // A pointer to member, because the cases are listed before any window exists. It is resolved
    // through Form1 once creer_fenetres has run.
    QAction* TForm1::*item;
    const char* fichier;
    const char* calculer; // Panel39
};

class MenuLangue : public DossierDesLangues, public ::testing::WithParamInterface<CasMenu> {
protected:
    // Form1 is used here, so this must come before the base TearDown, which destroys the windows.
    // A test of this fixture has to call creer_fenetres first.
    void TearDown() override
    {
        installer_traduction_qt(langue_anglaise());
        Form1->options.fichier_langue = langue_francaise();
        DossierDesLangues::TearDown();
    }
};

TEST_P(MenuLangue, ChoixAppliqueAussitot)
{
    creer_fenetres();
    // Starting from French makes the change visible in the other cases; the French case checks
    // that choosing the current language again keeps everything in place.
    applique_langue(langue_francaise());
    (Form1->*GetParam().item)->trigger();
    EXPECT_EQ(Form1->options.fichier_langue, QLatin1String(GetParam().fichier));
    // Compares two booleans for each item: the chosen one must be checked and the other four
    // unchecked.
    for (QAction* a : {Form1->Franais1, Form1->Anglais1, Form1->Allemand1, Form1->Portugais1, Form1->Autres1})
        EXPECT_EQ(a->isChecked(), a == Form1->*GetParam().item) << a->objectName().toStdString();
    EXPECT_EQ(Form1->Panel39->text(), QString::fromUtf8(GetParam().calculer));
    EXPECT_EQ(langue_qt(Form1->options.fichier_langue), QLatin1String(GetParam().fichier).mid(13, 2));
    // The count of analyses is still shown, in the new language.
    EXPECT_EQ(Form1->Label1->text(), texte_nb_analyse(projet()));
    // The legend's titles, translated, read whole.
    const QHeaderView* entetes = Form1->StringGrid2->horizontalHeader();
    // Widths are in pixels, measured with the header's own font. A title that grows in translation
    // must widen its column, or it would be cut.
    for (int c = 0; c < Form1->StringGrid2->model()->columnCount(); ++c) {
        const QString t = Form1->StringGrid2->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_GE(entetes->sectionSize(c), entetes->fontMetrics().horizontalAdvance(t)) << t.toStdString();
    }
}

// The item called Portugais1 selects the Spanish file: the names of the actions do not always tell
// their language.
INSTANTIATE_TEST_SUITE_P(Items, MenuLangue,
                         ::testing::Values(CasMenu{&TForm1::Anglais1, "Vellarin_lng.en.txt", "Calculate"},
                                           CasMenu{&TForm1::Allemand1, "Vellarin_lng.de.txt", "Berechnen"},
                                           CasMenu{&TForm1::Portugais1, "Vellarin_lng.es.txt", "Calcular"},
                                           CasMenu{&TForm1::Franais1, "Vellarin_lng.fr.txt", "Calculer"}),
                         [](const auto& i) { return std::string(i.param.fichier).substr(13, 2); });

// Cancelling the file dialog must leave the option, the check marks and the captions as they were.
TEST_F(MenuLangue, AutresAnnuleGardeTout)
{
    creer_fenetres();
    Form1->options.fichier_langue = langue_anglaise();
    applique_langue(Form1->options.fichier_langue);
    // setChecked moves the mark without emitting triggered, so the starting state is set by hand,
    // in step with the option and the language applied above.
    Form1->Anglais1->setChecked(true);
    InviteScriptee script; // the file dialog cancelled
    InviteTemporaire garde(script);
    // Qt changes the mark of a checkable action before it emits triggered. After a cancel the mark
    // must therefore be back on Anglais1 and off Autres1.
    Form1->Autres1->trigger();
    EXPECT_EQ(Form1->options.fichier_langue, langue_anglaise());
    EXPECT_TRUE(Form1->Anglais1->isChecked());
    EXPECT_FALSE(Form1->Autres1->isChecked());
    EXPECT_EQ(Form1->Panel39->text(), QStringLiteral("Calculate"));
}

// A language file of the user's, kept anywhere, is used where it is (the
// parameter file keeps its full path) and laid over the English base.
TEST_F(MenuLangue, AutreFichierGardeSonCheminEtApplique)
{
    creer_fenetres();
    applique_langue(langue_francaise());
    QTemporaryDir ailleurs;
    // Outside the program's folder, and with "it" before ".txt", from which the language of Qt's
    // own dialogs is taken.
    const QString perso = ailleurs.filePath(QStringLiteral("Vellarin_lng.perso.it.txt"));
    QFile f(perso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One message only: its number, a space and its text. Panel39 shows it, while Panel12 shows
    // what happens to a message the file does not give.
    f.write("22 Calcolare\r\n");
    // Closing writes out the buffered bytes; the file must be complete on disk before the menu
    // item reads it.
    f.close();
    InviteScriptee script;
    script.reponses_fichiers.push_back(perso);
    // script is declared before garde and so outlives it. It is read again at the end for the
    // titles of the prompts that were opened.
    InviteTemporaire garde(script);
    Form1->Autres1->trigger();
    EXPECT_EQ(Form1->options.fichier_langue, perso);
    // The file must not have been copied into the program's folder.
    EXPECT_FALSE(QFile::exists(rep_programme() + QStringLiteral("Vellarin_lng.perso.it.txt")));
    EXPECT_TRUE(Form1->Autres1->isChecked());
    EXPECT_FALSE(Form1->Franais1->isChecked());
    EXPECT_EQ(Form1->Panel39->text(), QStringLiteral("Calcolare"));
    EXPECT_EQ(Form1->Panel12->text(), QStringLiteral(" Read a data file")); // the English base
    EXPECT_EQ(langue_qt(Form1->options.fichier_langue), QStringLiteral("it"));
    EXPECT_EQ(script.vus,
              QStringList{QStringLiteral("Choisir un fichier de langue")}); // the dialog, no error
}

// The Stabler and Stiff windows at the smallest screen they must serve: their
// column of controls shows every row whole, whatever the language.
struct CasColonne {
    const char* fenetre;
    const char* fichier;
};

class ColonneLisible : public DossierDesLangues, public ::testing::WithParamInterface<CasColonne> {};

TEST_P(ColonneLisible, SansBarreHorizontaleA1280x720)
{
    creer_fenetres();
    applique_langue(QString::fromLatin1(GetParam().fichier));
    // The two windows have different types, so the casts give the conditional a common one. Any
    // name other than "Form11" selects Form5.
    QWidget* f = QString::fromLatin1(GetParam().fenetre) == QLatin1String("Form11")
                     ? static_cast<QWidget*>(Form11)
                     : static_cast<QWidget*>(Form5);
    f->setGeometry(0, 0, 1280, 720);
    f->show();
    // Layout and visibility are settled only once the window is on screen; the resize and the
    // measurements after it rely on that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    f->resize(1280, 700);
    auto* colonne = f->findChild<QScrollArea*>(QStringLiteral("defilement_panneau"));
    ASSERT_NE(colonne, nullptr);
    // The resize takes effect through the event loop, so the check is repeated while events are
    // processed instead of being made once.
    QTRY_VERIFY(colonne->isVisible());
    EXPECT_FALSE(colonne->horizontalScrollBar()->isVisible());
    // A hidden scroll bar is not enough, since the content could be cut without one. The visible
    // width must also hold the smallest width the controls ask for.
    EXPECT_GE(colonne->viewport()->width(), colonne->widget()->minimumSizeHint().width());
    // The panel stays on the window, beside a drawing area that keeps most of it.
    const QWidget* panneau = colonne->parentWidget();
    // QRect::right() is x + width - 1, so in a window 1280 wide the last column allowed is 1279.
    // The next check wants the panel to start at 640 or beyond, leaving at least the left half to
    // the drawing.
    EXPECT_LE(panneau->geometry().right(), f->width() - 1);
    EXPECT_GE(panneau->x(), f->width() / 2);
    f->hide();
}

INSTANTIATE_TEST_SUITE_P(Fenetres, ColonneLisible,
                         ::testing::Values(CasColonne{"Form11", "Vellarin_lng.fr.txt"},
                                           CasColonne{"Form11", "Vellarin_lng.en.txt"},
                                           CasColonne{"Form11", "Vellarin_lng.de.txt"},
                                           CasColonne{"Form11", "Vellarin_lng.es.txt"},
                                           CasColonne{"Form5", "Vellarin_lng.fr.txt"},
                                           CasColonne{"Form5", "Vellarin_lng.de.txt"}),
                         [](const auto& i) {
                             return std::string(i.param.fenetre) + "_" +
                                    std::string(i.param.fichier).substr(13, 2);
                         });
// Captions, items and hints that once stayed French: each shows its language's text.
struct TexteTraduit {
    const char* fenetre;
    const char* controle;
    int element;                       // the item; -1 the caption, -2 the hint
    // In the order of langues, and written without mnemonic marks, because the text shown goes
    // through sans_marques before it is compared.
    std::array<const char*, 4> textes; // fr, en, de, es
};

const TexteTraduit textes_traduits[] = {
    {"Form1",
     "Panel44_lire_prn_0",
     -1,
     {"PRN (Cations)", "PRN (cations)", "PRN (Kationen)", "PRN (cationes)"}},
    {"Form1",
     "RadioGroup1",
     1,
     {"Debye-Hückel simple", "simple Debye-Hückel", "einfaches Debye-Hückel", "Debye-Hückel simple"}},
    {"Form1",
     "RadioGroup6",
     0,
     {"échantillons seuls ( sans ET,  DIST, ÉTALON )", "samples only ( no ET, DIST, ÉTALON )",
      "nur Proben ( ohne ET, DIST, ÉTALON )", "solo muestras ( sin ET, DIST, ÉTALON )"}},
    {"Form1", "RadioGroup4", -1, {"valeur", "value", "Wert", "valor"}},
    {"Form1",
     "RadioGroup4",
     0,
     {"mg/L ou 1re valeur", "mg/L or 1st value", "mg/L oder 1. Wert", "mg/L o 1.er valor"}},
    {"Form1",
     "RadioGroup_sans_nom_unique",
     -1,
     {"format pour R", "format for R", "Format für R", "formato para R"}},
    {"Form1", "RadioGroup_idx_nomR", 1, {"nom + date", "name + date", "Name + Datum", "nombre + fecha"}},
    {"Form1", "Label21", -1, {"liaison", "joined by", "verbunden mit", "unido con"}},
    {"Form1",
     "Label_valeur_manquante",
     -1,
     {"valeur manquante", "missing value", "fehlender Wert", "valor ausente"}},
    {"Form1", "BitBtn4", -1, {"Sources R", "R sources", "R-Quellen", "Fuentes R"}},
    {"Form2",
     "CheckBox_coul_legende",
     -1,
     {"couleur de groupe", "group colour", "Gruppenfarbe", "color de grupo"}},
    {"Form2", "RadioGroup_isotopes", 0, {"autres", "others", "andere", "otros"}},
    {"Form2", "Button2", -1, {"-> Statistiques", "-> Statistics", "-> Statistik", "-> Estadísticas"}},
    {"Form2",
     "Label16",
     -1,
     {"Variables X et Y", "X and Y variables", "Variablen X und Y", "Variables X e Y"}},
    {"Form2", "RadioGroup1", 2, {"Fact. Conc.", "Conc. fact.", "Konz.-Fakt.", "Fact. conc."}},
    {"Form5", "CheckBox10", -1, {"Transparent", "Transparent", "Transparent", "Transparente"}},
    {"Form10",
     "Memo1",
     -1,
     {"aide contextuelle en ligne", "online context help", "kontextbezogene Online-Hilfe",
      "ayuda contextual en línea"}},
    {"Form3", "Choix", 0, {"Global", "Global", "Gesamt", "Global"}},
    {"Form3", "Choix", 3, {"Ternaire", "Ternary", "Ternär", "Ternario"}},
    {"Form3",
     "Panel1",
     -2,
     {"Redessiner après chaque MODIFICATION", "Redraw after every CHANGE", "Nach jeder ÄNDERUNG neu zeichnen",
      "Redibujar después de cada MODIFICACIÓN"}},
};

// Reads back what one TexteTraduit row describes: -2 gives the hint, 0 and above an item, -1 the
// caption. A control of an unexpected kind gives a text in brackets, which matches no expected
// value and so explains the failure in the test's output.
QString texte_du_controle(QObject* o, int element)
{
    auto* w = qobject_cast<QWidget*>(o);
    if (w == nullptr) return QStringLiteral("(no widget)");
    if (element == -2) return w->toolTip();
    if (element >= 0) {
        if (auto* r = qobject_cast<RadioGroup*>(w)) return r->Items().value(element);
        if (auto* c = qobject_cast<QComboBox*>(w)) return c->itemText(element);
        return QStringLiteral("(no items)");
    }
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return m->toPlainText();
    return QStringLiteral("(no caption)");
}

class TextesTraduits : public DossierDesLangues, public ::testing::WithParamInterface<int> {};

TEST_P(TextesTraduits, DansChaqueLangue)
{
    const int langue = GetParam();
    creer_fenetres();
    applique_langue(QString::fromLatin1(langues[langue]));
    QHash<QString, QWidget*> fenetres;
    // If two top-level widgets share a name, the first one listed is kept.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!fenetres.contains(w->objectName())) fenetres.insert(w->objectName(), w);
    for (const TexteTraduit& t : textes_traduits) {
        QWidget* f = fenetres.value(QLatin1String(t.fenetre));
        // A wrong name in the table stops the test here, before a null pointer is used; the
        // fixture's TearDown still runs.
        ASSERT_NE(f, nullptr) << t.fenetre;
        QObject* o = f->findChild<QObject*>(QLatin1String(t.controle));
        ASSERT_NE(o, nullptr) << t.controle;
        EXPECT_EQ(sans_marques(texte_du_controle(o, t.element)), QString::fromUtf8(t.textes[langue]))
            << t.fenetre << '.' << t.controle << ' ' << t.element;
    }
    // The constants window's row names and header, kept French in the grid itself.
    Form1->Formulaire1->trigger();
    ASSERT_NE(Form_Constante, nullptr);
    const Grille& equilibres = constantes().equilibres;
    // The column is looked up by its French header, which works in every language because only the
    // view translates it. A negative result means that it was not found.
    const int cste = equilibres.colonneEntete(u"cste");
    ASSERT_GE(cste, 0);
    const char* const entetes[] = {"cste", "const.", "Konst.", "cte."};
    EXPECT_EQ(Form_Constante->StringGrid2->model()->headerData(cste, Qt::Horizontal).toString(),
              QString::fromUtf8(entetes[langue]));
    const char* const carbone[] = {"Carbone", "Carbon", "Kohlenstoff", "Carbono"};
    // index() takes the row first and counts from below the header, while Cells takes the column
    // first and counts the header as row 0. Model cell (0, 1) is thus Cells(1, 1): the view shows
    // "Carbon" in English while the grid still holds "Carbone".
    const QModelIndex premier = Form_Constante->StringGrid2->model()->index(0, 1);
    EXPECT_EQ(premier.data().toString(), QString::fromUtf8(carbone[langue]));
    EXPECT_EQ(equilibres.Cells(1, 1), QStringLiteral("Carbone"));
}

INSTANTIATE_TEST_SUITE_P(Langues, TextesTraduits, ::testing::Values(0, 1, 2, 3),
                         [](const auto& i) { return std::string(langues[i.param]).substr(13, 2); });

// Controls the caption table names that no window builds yet, and why: any
// other entry must find its control, or its text silently stays untranslated.
struct Absents {
    const char* fenetre;
    const char* raison;
    std::vector<const char*> controles;
};
// Every window builds its controls now: the list stays for a control that a
// later change would leave out on purpose.
const std::vector<Absents> controles_absents;

// Compares the characters of the names, not their addresses. While the list is empty the answer is
// always false, so every entry of the caption table must find its control.
bool absent_connu(const char* fenetre, const char* controle)
{
    for (const Absents& a : controles_absents)
        if (qstrcmp(a.fenetre, fenetre) == 0)
            for (const char* c : a.controles)
                if (qstrcmp(c, controle) == 0) return true;
    return false;
}

// Built on the plain fixture, as no language is applied here: the test sets a program folder
// itself and clears it at the end.
class TableDesLegendes : public ProgrammeNeufFenetres {};

TEST_F(TableDesLegendes, ChaqueReglageTrouveSaFenetreEtSonControle)
{
    QTemporaryDir dossier;
    definir_rep_programme(dossier.path());
    creer_fenetres();
    QHash<QString, QWidget*> fenetres;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->objectName().isEmpty() && !fenetres.contains(w->objectName()))
            fenetres.insert(w->objectName(), w);
    for (const ReglageLangue& r : reglages_langue()) {
        const std::string cle = std::string(r.fenetre) + '.' + r.composant;
        QWidget* f = fenetres.value(QLatin1String(r.fenetre));
        // An empty component name stands for the window itself. When the window is missing, o is
        // null as well and findChild is not called on a null pointer.
        const QObject* o =
            f == nullptr || *r.composant == '\0' ? f : f->findChild<QObject*>(QLatin1String(r.composant));
        // The list is checked both ways: a control on it must be absent, so an entry cannot stay
        // there once its control is built.
        if (absent_connu(r.fenetre, r.composant))
            EXPECT_EQ(o, nullptr) << cle << " is built now: take it off the list";
        else
            EXPECT_NE(o, nullptr) << cle << " (message " << r.message << ")";
    }
    // Only EXPECT checks come before this, so the cleanup is reached even when some entries fail.
    detruire_fenetres();
    definir_rep_programme(QString());
}

} // namespace
