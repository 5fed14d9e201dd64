// The statistics extraction panel of the main window: opening, the column
// picker, and the files, clipboard and text window of both extracts.
#include "app/form1_extraits.h"
#include "chemins_test.h"
#include "core/projet.h"

#include "core/langue.h"
#include "core/parametres.h"
#include "fixture_fenetres.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"
#include "platform/separateur.h"
#include "tests/core/fixture_extraits.h"
#include "ui/fenetres/bloc_notes.h"
#include "ui/graphes/stat.h"
#include "ui/widgets/vue_grille.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Reads the file raw, so comparisons cover line endings and encoding too. A file that cannot be
// opened yields "<absent>", which keeps it distinct from an empty one.
QByteArray octets(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

// The expected bytes come through the same octets(), so no text conversion can hide a difference.
QByteArray attendu(const char* nom)
{
    return octets((QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/extraits/")) +
                  QLatin1String(nom));
}

// Drives the panel owned by Form1 on a small filled table, with dialogs answered and recorded by
// script. The table, legend, project count and decimal separator are shared state, so TearDown has
// to undo what is left in them.
class Extraction : public FenetresNeuves {
protected:
    void SetUp() override
    {
        FenetresNeuves::SetUp();
        // A fixed separator keeps the extracts independent of the machine's locale; TearDown
        // returns to the system's own.
        definir_separateur_decimal(QLatin1Char('.'));
        Form1->resize(1400, 900);
        // cliquer_colonne() takes its positions from the laid-out view, so the window must be on
        // screen at a known size before a test clicks.
        Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
        e = Form1->extraits;
        ASSERT_NE(e, nullptr);
        projet().nb_analyse = remplir_analyses_extrait(tableau().analyses);
        legendes_extrait(tableau().legende);
        Form1->Label5->setText(QStringLiteral("exemple.vrn"));
        // Extracts go to the folder of the last project, blanks and accents included.
        dossier = chemin(QStringLiteral("projets é"));
        ASSERT_TRUE(QDir().mkpath(dossier));
        ecrire_variable(etat_programme().fichier_parametre, QStringLiteral("rep_vrn"),
                        dossier + QLatin1Char('/'));
    }
    void TearDown() override
    {
        // Text windows opened by a test would otherwise be counted by the next one, which expects
        // exactly one or none.
        for (TBlocNotes* b : blocs_notes_ouverts())
            b->close();
        // Runs the deletions that closing may have posted, as no event loop turns between two
        // tests.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        separateur_decimal_du_systeme();
        projet().nb_analyse = 0;
        for (int r = 1; r <= 30; ++r)
            tableau().legende.setCells(1, r, QString());
        FenetresNeuves::TearDown();
    }
    QString fichier(const char* nom) const { return dossier + QLatin1Char('/') + QLatin1String(nom); }
    // A click on cell (col, row) of the column picker; row 0 is its header.
    void cliquer_colonne(const char16_t* entete, int row = 1)
    {
        VueGrille* v = e->StringGrid6;
        // The model does not count the header: grid row 1 is model row 0.
        const QModelIndex i =
            v->model()->index(row - 1, tableau().analyses.colonneEntete(QStringView(entete)));
        // visualRect() is in viewport coordinates, so a column beyond the visible part must be
        // scrolled in before its centre can be clicked.
        static_cast<QTableView*>(v)->scrollTo(i);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
    }
    QString marque(const char16_t* entete) const
    {
        return e->colonnes->Cells(tableau().analyses.colonneEntete(QStringView(entete)), 1);
    }
    void ouvrir()
    {
        // Panel48 is a toggle: clicking it while the panel is open would close it.
        if (!e->Panel9->isVisible()) e->Panel48->click();
        ASSERT_TRUE(e->Panel9->isVisible());
    }
    // Gives both extracts a known old content, so that an unwanted write or deletion shows up.
    void ecrire_ancien()
    {
        for (const char* nom : {"extrait.txt", "extrait2.txt"})
            ASSERT_TRUE(ecrire_fichier_texte(fichier(nom), QStringLiteral("ancien\r\n")).isEmpty());
    }

    TForm1::PanneauExtraits* e = nullptr;
    QString dossier;
    InviteScriptee script;
    // Declared after script because it refers to it: members are destroyed in reverse order, so
    // the guard goes first.
    InviteTemporaire garde{script};
};

// The panel has three ways in: its toggle button, the menu action and a button of the statistics
// window. The toggle's checked state must follow the panel.
TEST_F(Extraction, OuvertureParLeBoutonLeMenuEtLaCorrelation)
{
    e->Panel48->click();
    EXPECT_TRUE(e->Panel9->isVisible());
    EXPECT_TRUE(e->Panel48->isChecked());
    EXPECT_EQ(e->colonnes->ColCount(), tableau().analyses.ColCount());
    EXPECT_EQ(e->colonnes->Cells(indice(QStringLiteral("Ca")), 0), QStringLiteral("Ca"));
    EXPECT_EQ(e->ComboBox1->count(), tableau().colonnes_extraction.size());
    EXPECT_EQ(e->ComboBox1->currentIndex(), tableau().colonne_extraction_choisie);
    e->Panel48->click();
    EXPECT_FALSE(e->Panel9->isVisible());
    EXPECT_FALSE(e->Panel48->isChecked());

    e->Extrairedesdonnes1->trigger();
    EXPECT_TRUE(e->Panel9->isVisible());
    e->SpeedButton5->click();
    EXPECT_FALSE(e->Panel9->isVisible());

    FormStat->show();
    // FormStat has its own Panel48, which opens the extraction panel of the main window and hides
    // FormStat.
    FormStat->Panel48->click();
    EXPECT_TRUE(e->Panel9->isVisible());
    EXPECT_FALSE(FormStat->isVisible());
}

// A click toggles the mark of its column alone: Ca, clicked twice, ends empty while Mg, clicked
// once in between, keeps its mark.
TEST_F(Extraction, MarquesAPartirDeTDS)
{
    ouvrir();
    cliquer_colonne(u"Ca");
    EXPECT_EQ(marque(u"Ca"), QStringLiteral("  x"));
    cliquer_colonne(u"Mg");
    cliquer_colonne(u"Ca");
    EXPECT_EQ(marque(u"Ca"), QString());
    EXPECT_EQ(marque(u"Mg"), QStringLiteral("  x"));
    // Columns left of "TDS" and the header row take no mark.
    cliquer_colonne(u"Nom");
    cliquer_colonne(u"TDS", 0);
    EXPECT_EQ(marque(u"Nom"), QString());
    EXPECT_EQ(marque(u"TDS"), QString());
    // Mg is still marked at this point, so the empty cell below shows that Button4 cleared it.
    e->Button4->click();
    EXPECT_EQ(marque(u"Mg"), QString());
}

// "Calcul ->" in both modes: the golden file, the clipboard, the message, the text window.
TEST_F(Extraction, CalculEcritLeFichierDuMode)
{
    // Each case pairs the two radio choices with the golden file they must reproduce.
    const struct {
        int statistique;
        int ensemble;
        const char* attendu;
    } cas[] = {{1, 1, "extrait_groupes.txt"}, {0, 0, "extrait_tout.txt"}};
    ouvrir();
    // The columns are marked once for both cases, so the second also checks that a calculation
    // leaves the marks in place.
    cliquer_colonne(u"Ca");
    cliquer_colonne(u"Mg");
    for (const auto& c : cas) {
        e->RadioGroup2->setItemIndex(c.statistique);
        e->RadioGroup_tout_ou_groupe->setItemIndex(c.ensemble);
        // Messages accumulate in script, so they are emptied to count those of this case alone.
        script.vus.clear();
        e->Button1->click();
        EXPECT_EQ(octets(fichier("extrait.txt")), attendu(c.attendu)) << c.attendu;
        EXPECT_EQ(QGuiApplication::clipboard()->text(), lire_fichier_texte(fichier("extrait.txt")).texte);
        ASSERT_EQ(script.vus.size(), 1);
        EXPECT_TRUE(script.vus[0].endsWith(fichier("extrait.txt"))) << script.vus[0].toStdString();
        // Still one on the second pass: a new calculation must not pile up text windows.
        ASSERT_EQ(blocs_notes_ouverts().size(), 1);
        EXPECT_EQ(blocs_notes_ouverts()[0]->chemin(), fichier("extrait.txt"));
    }
    EXPECT_FALSE(QFile::exists(fichier("extrait2.txt")));
}

// One click writes two files, but the clipboard and the text window take the second, extrait2.txt.
TEST_F(Extraction, ExtraireEcritLesDeuxFichiers)
{
    ouvrir();
    e->ComboBox1->setCurrentIndex(e->ComboBox1->findText(QStringLiteral("Ca")));
    e->Par_colonne->click();
    // The parameter and its unit head both files.
    EXPECT_EQ(octets(fichier("extrait.txt")), "Ca [mg/L]\r\n" + attendu("extrait_colonne.txt"));
    // The golden files hold the body without the heading line, which is added here.
    EXPECT_EQ(octets(fichier("extrait2.txt")), "Ca [mg/L]\r\n" + attendu("extrait2_colonne.txt"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), lire_fichier_texte(fichier("extrait2.txt")).texte);
    ASSERT_EQ(blocs_notes_ouverts().size(), 1);
    EXPECT_EQ(blocs_notes_ouverts()[0]->chemin(), fichier("extrait2.txt"));
}

// What is refused leaves the previous extract as it was.
TEST_F(Extraction, RefusSansToucherAuxFichiers)
{
    // A message of 0 means that the refusal is recognised by its text instead of by a ww() number.
    // Both buttons are covered, calcul choosing between them.
    const struct {
        const char* nom;
        bool calcul;
        const char* precision;
        const char* decimales;
        bool legendes;
        int message;
    } cas[] = {
        {"precision_decimale", true, "5.5", "2", true, 1850},
        {"decimales_en_lettres", true, "5", "deux", true, 1850},
        {"precision_nulle", false, "0", "2", true, 1850},
        {"decimales_vides", false, "5", "", true, 1850},
        {"aucun_groupe_legende", false, "5", "2", false, 0},
    };
    ouvrir();
    cliquer_colonne(u"Ca");
    // A marker text: a refused extract must not reach the clipboard either.
    QGuiApplication::clipboard()->setText(QStringLiteral("presse-papier"));
    for (const auto& c : cas) {
        ecrire_ancien();
        script.vus.clear();
        e->Edit11->setText(QLatin1String(c.precision));
        e->Edit12->setText(QString::fromUtf8(c.decimales));
        // The legends emptied here are not refilled, so the case without legends has to stay last
        // in the table.
        for (int r = 1; r <= 30; ++r)
            if (!c.legendes) tableau().legende.setCells(1, r, QString());
        (c.calcul ? e->Button1 : e->Par_colonne)->click();
        EXPECT_EQ(octets(fichier("extrait.txt")), QByteArray("ancien\r\n")) << c.nom;
        EXPECT_EQ(octets(fichier("extrait2.txt")), QByteArray("ancien\r\n")) << c.nom;
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("presse-papier")) << c.nom;
        ASSERT_EQ(script.vus.size(), 1) << c.nom;
        if (c.message)
            EXPECT_EQ(script.vus[0], ww(c.message)) << c.nom;
        else
            EXPECT_TRUE(script.vus[0].contains(QStringLiteral("Aucun résultat trouvé"))) << c.nom;
        // The text window belongs to a successful extract; a refusal shows its message alone.
        EXPECT_TRUE(blocs_notes_ouverts().isEmpty()) << c.nom;
    }
}

} // namespace
