// Texts the program writes as it works (summaries, help lines, questions,
// default names), in each shipped language, on the example project.
#include "app/form1.h"
#include "app/form1_bdh.h"
#include "chemins_test.h"
#include "core/colonnes.h"
#include "core/langue.h"
#include "core/projet.h"
#include "core/reglages_fenetres.h"
#include "fenetres/fixture_fenetres.h"
#include "platform/dossiers.h"
#include "platform/invite.h"
#include "ui/commun/applique_langue.h"
#include "ui/diagrammes/diag_piper.h"
#include "ui/graphes/diag_xy.h"
#include "ui/graphes/riverside_wilcox.h"
#include "ui/graphes/stat.h"
#include "ui/widgets/groupe_radio.h"
#include "ui/widgets/vue_grille.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <array>
#include <string>

namespace {

// The order fr, en, de, es is shared by this array, every Textes below and the suite's parameter,
// so a language added or moved in one must be added or moved in all.
const std::array<const char*, 4> fichiers = {"Vellarin_lng.fr.txt", "Vellarin_lng.en.txt",
                                             "Vellarin_lng.de.txt", "Vellarin_lng.es.txt"};

// One text in the four languages: fr, en, de, es.
using Textes = std::array<const char*, 4>;

// Each test runs once per language with the example project open. GetParam() is the index, 0 to 3,
// of both the language file and the expected text.
class TextesEnCours : public FenetresNeuves, public ::testing::WithParamInterface<int> {
protected:
    // The order counts: the scripted prompts are in place before anything can ask, and the
    // language is applied before the project opens, so what the opening writes comes out in that
    // language.
    void SetUp() override
    {
        FenetresNeuves::SetUp();
        definir_rep_donnees_livrees(QString::fromUtf8(chemins_test::donnees_livrees));
        garde_ = std::make_unique<InviteTemporaire>(script);
        applique_langue(QString::fromLatin1(fichiers.at(static_cast<size_t>(GetParam()))));
        Form1->show();
        const QString projet = chemin(u"exemple.vrn"_qs);
        ASSERT_TRUE(QFile::copy(fichier_exemple(), projet));
        // The answer is queued before the trigger, because the file is asked for while the action
        // runs.
        script.reponses_fichiers.push_back(projet);
        Form1->Ouvrirunfichierdedonnescomplet1->trigger();
        // The leading :: is needed, as the local QString projet hides the function of the same
        // name.
        ASSERT_EQ(::projet().nb_analyse, 20);
        // Drops what the opening left behind, so that tests can count the questions and messages
        // of their own steps from zero.
        script.vus.clear();
        script.questions.clear();
    }
    void TearDown() override
    {
        // The steps of SetUp are undone here before the base class takes down its own part.
        garde_.reset();
        installer_traduction_qt(langue_anglaise());
        definir_rep_donnees_livrees(QString());
        FenetresNeuves::TearDown();
    }
    // Picks the run's language by index: with parameter 2, the balance range is expected to start
    // with " Spanne = ". The literals hold accents, hence fromUtf8, and at() throws on an index
    // out of range.
    QString attendu(const Textes& t) const
    {
        return QString::fromUtf8(t.at(static_cast<size_t>(GetParam())));
    }

    // Declared before garde_, which is built on it: members are destroyed in reverse order, so the
    // script outlives the guard even if TearDown has not reset it.
    InviteScriptee script;

private:
    std::unique_ptr<InviteTemporaire> garde_;
};

TEST_P(TextesEnCours, ResumesEtAides)
{
    // The balance range of the run, shown with "Facteurs correctifs".
    const QString etendue = attendu({" étendue = ", " range = ", " Spanne = ", " rango = "});
    // Only the start is compared, since the figures that follow do not depend on the language. The
    // leading space is part of the text.
    EXPECT_TRUE(Form1->Label10->text().startsWith(etendue)) << Form1->Label10->text().toStdString();
    EXPECT_TRUE(Form1->Label45->text().startsWith(etendue)) << Form1->Label45->text().toStdString();

    // The main window's help place, before any help shows.
    EXPECT_EQ(Form1->Label15->text(),
              attendu({"Aide en ligne", "Help shown here", "Hilfe erscheint hier", "Ayuda en línea"}));

    // The count line of the statistics.
    Grille& t = tableau().analyses;
    // Marks rows 1 to 20 in the "Stat" column, which is why the count line below must read 20 out
    // of 20.
    for (int r = 1; r <= ::projet().nb_analyse; ++r)
        t.setCells(indice(u"Stat"_qs), r, u"x"_qs);
    QTest::mouseClick(Form1->Panel19, Qt::LeftButton);
    ASSERT_TRUE(FormStat->isVisible());
    FormStat->Button_calcul->click();
    EXPECT_TRUE(FormStat->Label3->text().startsWith(
        attendu({"20 sur 20 (", "20 out of 20 (", "20 von 20 (", "20 de 20 ("})))
        << FormStat->Label3->text().toStdString();
    FormStat->hide();

    // The XY help of the frequency panel names the buttons as they read.
    QEvent entree(QEvent::Enter);
    // The enter event is sent straight to the panel, so the help appears without moving a real
    // pointer and can be read on the next line.
    QApplication::sendEvent(Form2->Panel15_frequence_panneau, &entree);
    const QStringList lignes = Form2->Memo1->toPlainText().split(u'\n');
    // Must stop the test on failure, as the three lines are indexed just below.
    ASSERT_EQ(lignes.size(), 3);
    EXPECT_EQ(lignes[0],
              attendu({"pour afficher moins de traits verticaux,", "to show fewer vertical lines,",
                       "für weniger senkrechte Striche", "para mostrar menos trazos verticales,"}));
    // The button's name is looked up with ww() in the current language rather than spelled out
    // four times, so the help and the caption cannot drift apart unnoticed.
    EXPECT_TRUE(lignes[1].contains(u'<' + ww(469) + u'>')) << lignes[1].toStdString();
    EXPECT_TRUE(lignes[2].contains(u'<' + ww(649) + u'>')) << lignes[2].toStdString();
}

TEST_P(TextesEnCours, QuestionsDeBdhEtDeFin)
{
    TForm1::PanneauBdh& b = *Form1->bdh;
    QTest::mouseClick(b.Panel68, Qt::LeftButton);
    QTRY_VERIFY(b.Panel_bdh->isVisible());
    // No "Heure"/"Minute" columns made; the example keeps its name.
    script.reponses_dlg = {QLatin1Char('N'), QLatin1Char('N')};
    // One click asks both questions in turn, using up the two answers queued above in that order.
    QTest::mouseClick(b.SpeedButton1, Qt::LeftButton);
    ASSERT_EQ(script.questions.size(), 2);
    // <Heure> and <Minute> stay French in all four texts: only the sentence around the column
    // names is translated.
    EXPECT_EQ(script.questions[0].message,
              attendu({"ni la colonne <Heure> ni la colonne <Minute> n'existe dans le tableau",
                       "neither the column <Heure> nor the column <Minute> is in the table",
                       "weder die Spalte <Heure> noch die Spalte <Minute> ist in der Tabelle",
                       "ni la columna <Heure> ni la columna <Minute> existen en la tabla"}));
    EXPECT_EQ(script.questions[1].titre,
              attendu({"Adapter le nom du fichier de FORMATAGE à la période ciblée",
                       "Fit the name of the FORMATTING workbook to the period aimed at",
                       "Den Namen der FORMATIERUNGSdatei an den Zielzeitraum anpassen",
                       "Adaptar el nombre del archivo de FORMATO al período previsto"}));
    EXPECT_TRUE(script.questions[1].message.endsWith(
        attendu({"Renommer le classeur et modifier ce champ de saisie ?",
                 "Rename the workbook and change this field?",
                 "Die Arbeitsmappe umbenennen und dieses Eingabefeld ändern?",
                 "¿Renombrar el libro y modificar este campo?"})));
    // The start and the end are checked separately, leaving the counts between them free.
    EXPECT_TRUE(
        b.Label_compte->text().startsWith(attendu({"Nlignes = ", "Nlines = ", "NZeilen = ", "Nlíneas = "})))
        << b.Label_compte->text().toStdString();
    EXPECT_TRUE(b.Label_compte->text().endsWith(attendu({" colonnes", " columns", " Spalten", " columnas"})))
        << b.Label_compte->text().toStdString();
    auto* site = Form1->findChild<QLabel*>(u"Label_bdh6"_qs);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->text(), attendu({"site NAME", "site NAME", "NAME des Standorts", "NOMBRE del sitio"}));

    // Quitting: the second button says what it does.
    script.questions.clear();
    // Answering N must leave the program running, which the unchanged fins_ at the end confirms.
    script.reponses_dlg = {QLatin1Char('N')};
    Form1->sortie();
    ASSERT_EQ(script.questions.size(), 1);
    EXPECT_EQ(script.questions[0].bouton_oui, ww(101));
    EXPECT_EQ(script.questions[0].bouton_non,
              attendu({"Continuer", "Continue", "Weiterarbeiten", "Continuar"}));
    EXPECT_EQ(fins_, 0);
}

TEST_P(TextesEnCours, WilcoxEtPiper)
{
    // The project's quality names stay as read.
    Grille& noms = reglages_fenetres().riverside.qualificatifs;
    // Expected in French in every run, because this name came from the project file.
    EXPECT_EQ(noms.Cells(1, 4), QStringLiteral("Médiocre"));
    // The program's own, written at start-up before the language is known,
    // follow it; a name of the user's stays.
    remettre_le_francais();
    // French must be back before the default names are written, and the language applied after, to
    // replay the order of a start-up.
    init_StringGrid_wilcox(noms);
    applique_langue(QString::fromLatin1(fichiers.at(static_cast<size_t>(GetParam()))));
    EXPECT_EQ(noms.Cells(1, 1), attendu({"Excellente", "Excellent", "Ausgezeichnet", "Excelente"}));
    EXPECT_EQ(noms.Cells(1, 5), attendu({"Mauvaise", "Unsuitable", "Ungeeignet", "Inadecuada"}));
    EXPECT_EQ(noms.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              attendu({"qualificatif", "quality", "Güte", "calidad"}));
    noms.setCells(1, 2, u"Très douce"_qs);
    // A second switch, from the run's language to German, shows that an already translated name is
    // still recognised as the program's own, while the typed one is left alone.
    applique_langue(langue_allemande());
    EXPECT_EQ(noms.Cells(1, 1), QStringLiteral("Ausgezeichnet"));
    EXPECT_EQ(noms.Cells(1, 2), QStringLiteral("Très douce"));
    // Back to the run's language, which the checks below expect.
    applique_langue(QString::fromLatin1(fichiers.at(static_cast<size_t>(GetParam()))));

    // Wilcox names an ion missing with the language's "or".
    Grille& t = tableau().analyses;
    // Emptying Na in the first analysis gives the diagram a missing ion to report.
    t.setCells(indice(u"Na"_qs), 1, QString());
    script.vus.clear();
    Form10->divers_graphe(QLatin1Char('E'));
    const QString tous = script.vus.join(u'\n');
    // Either list of ions is accepted, with or without K: the word before the last ion is what is
    // tested.
    EXPECT_TRUE(tous.contains(
                    attendu({"Ca, Mg, Na ou K", "Ca, Mg, Na or K", "Ca, Mg, Na oder K", "Ca, Mg, Na o K"})) ||
                tous.contains(attendu({"Ca, Mg ou Na", "Ca, Mg or Na", "Ca, Mg oder Na", "Ca, Mg o Na"})))
        << tous.toStdString();

    // The anion triangle alone is titled in the language, as the cation one.
    Form3->show();
    auto* disposition = Form3->findChild<RadioGroup*>(u"Choix"_qs);
    ASSERT_NE(disposition, nullptr);
    disposition->setItemIndex(2);
    // Waits for the title to follow the choice. French and English share "Anions", so only the
    // German and Spanish runs can reveal a title left untranslated.
    QTRY_COMPARE(reglages_fenetres().piper.titre_anions, attendu({"Anions", "Anions", "Anionen", "Aniones"}));
    EXPECT_EQ(Form3->findChild<QLineEdit*>(u"Edit7"_qs)->text(), reglages_fenetres().piper.titre_anions);
    disposition->setItemIndex(1);
    QTRY_COMPARE(reglages_fenetres().piper.titre_cations,
                 attendu({"Cations", "Cations", "Kationen", "Cationes"}));
}

// Names each run by its language: "Vellarin_lng." is 13 characters long, so substr(13, 2) gives
// "fr" for parameter 0. A file name with another prefix length would break this.
INSTANTIATE_TEST_SUITE_P(Langues, TextesEnCours, ::testing::Values(0, 1, 2, 3),
                         [](const auto& i) { return std::string(fichiers.at(i.param)).substr(13, 2); });

} // namespace
