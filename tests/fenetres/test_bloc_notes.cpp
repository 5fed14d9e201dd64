// The text-file window: placement, reading, saving and closing with edits.
#include "ui/fenetres/bloc_notes.h"

#include "app/form1.h"
#include "app/liaisons_diagrammes.h"
#include "core/messages_francais.h"
#include "core/projet.h"
#include "core/tableau.h"
#include "fenetres/fixture_fenetres.h"
#include "io/phreeqc.h"
#include "io/projet_vrn.h"
#include "platform/dossiers.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"
#include "ui/diagrammes/diag_piper.h"
#include "ui/graphes/stat.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A bare name is joined to the folder, while a complete path is kept as it stands, with a drive
// letter as well as with a leading slash. An empty name gives the folder itself, without a final
// slash; the unreadable-file test below relies on that.
TEST(CheminBlocNote, NomDossierOuCheminComplet)
{
    const struct {
        const char* rep;
        const char* fichier;
        const char* attendu;
    } cas[] = {
        {"/prog", "phreeqc_indices.txt", "/prog/phreeqc_indices.txt"},
        {"/prog", "D:\\x\\y.txt", "D:\\x\\y.txt"},
        {"/prog", "/tmp/res.txt", "/tmp/res.txt"},
        {"/prog", "", "/prog"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(chemin_blocnote(QString::fromUtf8(c.rep), QString::fromUtf8(c.fichier)),
                  QString::fromUtf8(c.attendu))
            << c.fichier;
}

// Side by side on 1920 pixels, the windows start at 200 and 1160 and are 560 wide. The second ends
// at 1720, which leaves 200 on the right, the same as on the left. In a cascade each window goes
// 40 pixels further right and down, 50, 90, 130, and the size stays 600 by 800 whatever the
// screen's width.
TEST(DispositionBlocNote, BifaceOuCascade)
{
    const struct {
        int n;
        const char* disposition;
        int largeur;
        QList<QRect> attendu;
    } cas[] = {
        {2, "biface", 1920, {QRect(200, 100, 560, 700), QRect(1160, 100, 560, 700)}},
        {3, "cascade", 1920, {QRect(50, 100, 600, 800), QRect(90, 140, 600, 800), QRect(130, 180, 600, 800)}},
        // "biface" needs exactly two files; any other word cascades.
        {3, "biface", 1920, {QRect(50, 100, 600, 800), QRect(90, 140, 600, 800), QRect(130, 180, 600, 800)}},
        {1, "biface", 1920, {QRect(50, 100, 600, 800)}},
        {2, "autre", 1280, {QRect(50, 100, 600, 800), QRect(90, 140, 600, 800)}},
    };
    for (const auto& c : cas)
        EXPECT_EQ(disposition_blocnote(c.n, QString::fromUtf8(c.disposition), c.largeur), c.attendu)
            << c.n << ' ' << c.disposition;
}

// Replaces the text as typing would: the window sees an edit.
void taper(TBlocNotes* b, const QString& texte)
{
    // setPlainText() would clear the document's modified flag, and the window would then see
    // nothing to save.
    b->Memo1->selectAll();
    b->Memo1->insertPlainText(texte);
}

class BlocNotes : public ProgrammeNeufFenetres {
protected:
    void SetUp() override
    {
        ProgrammeNeufFenetres::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The program's own hook is kept for TearDown, then replaced so that no outside editor
        // starts. The replacement captures this, so it must not outlive the test.
        editeur_ = liaisons().editeur_bureau;
        liaisons().editeur_bureau = [this](const QString& c) { editeurs << c; };
    }
    void TearDown() override
    {
        // Edits left in a window must not ask anything while the test ends.
        for (TBlocNotes* b : blocs_notes_ouverts()) {
            b->Memo1->document()->setModified(false);
            b->close();
        }
        // Runs the deferred deletions now, while script and the temporary folder still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        liaisons().editeur_bureau = editeur_;
    }
    QString ecrire(const QString& nom, const QString& texte)
    {
        const QString c = dir.filePath(nom);
        // The writing function returns an error text, so an empty result means success.
        EXPECT_TRUE(ecrire_fichier_texte(c, texte).isEmpty());
        return c;
    }
    static QString lire(const QString& chemin) { return lire_fichier_texte(chemin).texte; }

    QTemporaryDir dir;
    // Has to be declared before garde, which is built from it.
    InviteScriptee script;
    InviteTemporaire garde{script};
    QStringList editeurs;
    std::function<void(const QString&)> editeur_;
};

TEST_F(BlocNotes, EnregistreLesModificationsSurLeFichier)
{
    const QString c = ecrire(QStringLiteral("phreeqc_indices.txt"), QStringLiteral("Calcite\r\nGypse\r\n"));
    TBlocNotes* b = blocnote(dir.path(), QStringLiteral("phreeqc_indices.txt"));
    ASSERT_NE(b, nullptr);
    // The file's CR LF endings become single line feeds in the editor, and reading must not count
    // as an edit.
    EXPECT_EQ(b->Memo1->toPlainText(), QStringLiteral("Calcite\nGypse\n"));
    EXPECT_FALSE(b->modifie());
    EXPECT_EQ(b->windowTitle(), QStringLiteral("phreeqc_indices.txt"));

    // The text ended with a line feed, so its last line is empty. The appended text starts a new
    // line after that one, which is why an empty line precedes "Dolomite" in the saved file.
    b->Memo1->appendPlainText(QStringLiteral("Dolomite"));
    EXPECT_TRUE(b->modifie());
    EXPECT_TRUE(b->windowTitle().startsWith(QLatin1Char('*')));
    b->Button_Enregistrer->click();
    EXPECT_FALSE(b->modifie());
    // The byte count proves that CR LF endings are written back: 7+2, 5+2, 2 and 8 make 26 bytes,
    // where plain line feeds would give 23.
    EXPECT_EQ(QFile(c).size(), QByteArray("Calcite\r\nGypse\r\n\r\nDolomite").size());
    EXPECT_EQ(decouper_lignes(lire(c)), (QStringList{QStringLiteral("Calcite"), QStringLiteral("Gypse"),
                                                     QString(), QStringLiteral("Dolomite")}));
}

TEST_F(BlocNotes, FichierAbsentCreeAuPremierEnregistrement)
{
    const QString c = dir.filePath(QStringLiteral("colonnes_supplementaires.txt"));
    TBlocNotes* b = blocnote(dir.path(), QStringLiteral("colonnes_supplementaires.txt"));
    ASSERT_NE(b, nullptr);
    // A missing file is not an error: the window opens empty, and the disk stays untouched until
    // the first save.
    EXPECT_TRUE(b->Memo1->toPlainText().isEmpty());
    EXPECT_FALSE(QFile::exists(c));
    taper(b, QStringLiteral("Li"));
    ASSERT_TRUE(b->enregistrer());
    EXPECT_EQ(lire(c), QStringLiteral("Li"));
    EXPECT_TRUE(script.vus.isEmpty());
}

// A file that exists but cannot be read (here the folder itself) is reported
// and gets no window, whose first save would have replaced it.
TEST_F(BlocNotes, FichierIlisibleSignaleSansFenetre)
{
    const QString a = ecrire(QStringLiteral("a.txt"), QStringLiteral("A"));
    // The empty name resolves to the folder itself, which exists but cannot be read as text.
    EXPECT_EQ(blocnote(dir.path(), QString()), nullptr);
    ASSERT_EQ(script.vus.size(), 1);
    EXPECT_TRUE(script.vus[0].contains(QDir::toNativeSeparators(dir.path())));
    EXPECT_TRUE(blocs_notes_ouverts().isEmpty());

    // The readable file beside it still opens.
    const QList<TBlocNotes*> l = blocnote_multi({dir.path(), a}, QStringLiteral("biface"));
    // Paths that fail are left out of the result, so its indexes need not match those of the list
    // passed in. Here the readable file, second in the request, is item 0.
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0]->chemin(), a);
}

TEST_F(BlocNotes, EchecDEnregistrementSignaleEtModificationsGardees)
{
    // The folder "absent" does not exist. Opening still works, as for any missing file, but the
    // save has nowhere to write.
    const QString c = dir.filePath(QStringLiteral("absent/x.txt"));
    // value(0) gives a null pointer on an empty list, which the assertion below then reports.
    TBlocNotes* b = blocnote_multi({c}, QStringLiteral("cascade")).value(0);
    ASSERT_NE(b, nullptr);
    taper(b, QStringLiteral("à garder"));
    EXPECT_FALSE(b->enregistrer());
    // After a failed save the text must still count as modified; otherwise closing would drop it
    // without asking.
    EXPECT_TRUE(b->modifie());
    ASSERT_EQ(script.vus.size(), 1);
    EXPECT_TRUE(script.vus[0].contains(QStringLiteral("x.txt")));
    EXPECT_EQ(b->Memo1->toPlainText(), QStringLiteral("à garder"));
}

// Closing with edits asks: Oui saves, Non drops them, Annuler keeps the window;
// a save that fails keeps the window open too.
TEST_F(BlocNotes, FermetureAvecModificationsDemande)
{
    // The letters are the replies: O for Oui, N for Non, E for Annuler. With dossier_absent the
    // save itself fails, and the expected content is empty because no file ever comes into being.
    const struct {
        QChar reponse;
        bool dossier_absent;
        bool reste_ouverte;
        const char* contenu_final;
    } cas[] = {
        {QLatin1Char('O'), false, false, "nouveau"},
        {QLatin1Char('N'), false, false, "ancien"},
        {QLatin1Char('E'), false, true, "ancien"},
        {QLatin1Char('O'), true, true, ""},
    };
    for (const auto& k : cas) {
        const QString nom = k.dossier_absent ? QStringLiteral("absent/f.txt") : QStringLiteral("f.txt");
        // Each case with an existing folder rewrites the file, so it starts from "ancien" whatever
        // the case before it saved.
        const QString c = k.dossier_absent ? dir.filePath(nom) : ecrire(nom, QStringLiteral("ancien"));
        TBlocNotes* b = blocnote(dir.path(), nom);
        ASSERT_NE(b, nullptr);
        // Becomes null when the window is deleted, which lets the test ask whether it is still
        // there without touching a dead object.
        QPointer<TBlocNotes> garde_fenetre(b);
        taper(b, QStringLiteral("nouveau"));
        // Queued before close(), which asks its question before it returns.
        script.reponses_dlg.push_back(k.reponse);
        const int vus_avant = int(script.vus.size());
        b->close();
        // A window that accepted the close is deleted here; one that stayed open is not affected.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // At least one more text, and not exactly one, because a failed save adds its own message
        // to the question.
        EXPECT_GT(script.vus.size(), vus_avant) << "aucune question";
        // isVisible() is called just when garde_fenetre is not null, so the order of the two
        // conditions matters.
        EXPECT_EQ(!garde_fenetre.isNull() && b->isVisible(), k.reste_ouverte) << k.reponse.toLatin1();
        EXPECT_EQ(lire(c), QString::fromUtf8(k.contenu_final)) << k.reponse.toLatin1();
        if (garde_fenetre) {
            // A window left open must go before the next case: it would be taken up again for the
            // same file, unsaved text included.
            b->Memo1->document()->setModified(false);
            b->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

TEST_F(BlocNotes, FermetureSansModificationNeDemandeRien)
{
    ecrire(QStringLiteral("f.txt"), QStringLiteral("x"));
    TBlocNotes* b = blocnote(dir.path(), QStringLiteral("f.txt"));
    ASSERT_NE(b, nullptr);
    b->close();
    EXPECT_TRUE(script.vus.isEmpty());
}

TEST_F(BlocNotes, RelectureDemandeAvantDAbandonnerLesModifications)
{
    const QString c = ecrire(QStringLiteral("f.txt"), QStringLiteral("v1"));
    TBlocNotes* b = blocnote(dir.path(), QStringLiteral("f.txt"));
    ASSERT_NE(b, nullptr);
    // The file changes on disk behind the open window, so that three texts can be told apart: v1
    // as read, v2 on disk and the user's edits.
    ecrire(QStringLiteral("f.txt"), QStringLiteral("v2"));
    taper(b, QStringLiteral("mes modifications"));

    script.reponses_confirmer.push_back(false);
    // A refusal returns false and leaves the edits in place.
    EXPECT_FALSE(b->recharger());
    EXPECT_EQ(b->Memo1->toPlainText(), QStringLiteral("mes modifications"));

    script.reponses_confirmer.push_back(true);
    EXPECT_TRUE(b->recharger());
    EXPECT_EQ(b->Memo1->toPlainText(), QStringLiteral("v2"));
    EXPECT_FALSE(b->modifie());
    // Reading again drops the edits without writing them: the file still holds v2.
    EXPECT_EQ(lire(c), QStringLiteral("v2"));
}

TEST_F(BlocNotes, EditeurDuBureauRecoitLeFichierEnregistre)
{
    const QString c = ecrire(QStringLiteral("f.txt"), QStringLiteral("v1"));
    TBlocNotes* b = blocnote(dir.path(), QStringLiteral("f.txt"));
    ASSERT_NE(b, nullptr);
    taper(b, QStringLiteral("v2"));
    // The edits have to be saved before the path is handed over, or the outside editor would open
    // the old v1.
    b->Button_Editeur->click();
    EXPECT_EQ(editeurs, QStringList{c});
    EXPECT_EQ(lire(c), QStringLiteral("v2"));
}

TEST_F(BlocNotes, DeuxFichiersCoteACoteEtFenetreDejaOuverteReprise)
{
    const QString a = ecrire(QStringLiteral("a.txt"), QStringLiteral("A"));
    const QString b = ecrire(QStringLiteral("b.txt"), QStringLiteral("B"));
    // The empty path is skipped. That leaves exactly two files, which is what "biface" needs to
    // place them side by side.
    const QList<TBlocNotes*> l = blocnote_multi({a, b, QString()}, QStringLiteral("biface"));
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0]->Memo1->toPlainText(), QStringLiteral("A"));
    EXPECT_EQ(l[1]->Memo1->toPlainText(), QStringLiteral("B"));
    // Different left edges with equal top edges tell this layout from a cascade, where both would
    // differ.
    EXPECT_LT(l[0]->geometry().left(), l[1]->geometry().left());
    EXPECT_EQ(l[0]->geometry().top(), l[1]->geometry().top());

    // Shown again after the file was written anew: the same window, read again.
    ecrire(QStringLiteral("b.txt"), QStringLiteral("B2"));
    // An open window is recognised by its file's path, even under another layout. Without edits it
    // is read again, so B becomes B2.
    EXPECT_EQ(blocnote_multi({b}, QStringLiteral("cascade")).value(0), l[1]);
    EXPECT_EQ(l[1]->Memo1->toPlainText(), QStringLiteral("B2"));

    // Shown again with unsaved edits: the same window, the edits kept.
    taper(l[0], QStringLiteral("A modifié"));
    const QList<TBlocNotes*> encore = blocnote_multi({a}, QStringLiteral("cascade"));
    ASSERT_EQ(encore.size(), 1);
    EXPECT_EQ(encore[0], l[0]);
    EXPECT_EQ(encore[0]->Memo1->toPlainText(), QStringLiteral("A modifié"));
    // Asking again for both files has added no window.
    EXPECT_EQ(blocs_notes_ouverts().size(), 2);
}

TEST_F(BlocNotes, CrochetsInstallesOuvrentLaFenetre)
{
    // These hooks are shared by the whole program, so the three that the test calls are saved here
    // and put back at its end.
    const auto phreeqc = liens_lecture().blocnote_multi;
    const auto ternaire = liaisons().editer_ternaire;
    const auto stat = liaisons().ouvrir_texte_stat;
    // The PHREEQC hook, and the windows' links of the program's wiring.
    installer_bloc_notes();
    installer_liaisons_diagrammes();
    const QString a = ecrire(QStringLiteral("out.txt"), QStringLiteral("sortie"));
    const QString t = ecrire(QStringLiteral("ternaire.txt"), QStringLiteral("tern"));
    const QString s = ecrire(QStringLiteral("stat.txt"), QStringLiteral("stat"));
    liens_lecture().blocnote_multi({a}, QStringLiteral("cascade"));
    liaisons().editer_ternaire(t);
    liaisons().ouvrir_texte_stat(s);
    QStringList vus;
    for (TBlocNotes* f : blocs_notes_ouverts())
        vus << f->chemin();
    // blocs_notes_ouverts() lists the windows in the order they were opened, and the comparison
    // depends on it.
    EXPECT_EQ(vus, (QStringList{a, t, s}));
    liens_lecture().blocnote_multi = phreeqc;
    liaisons().editer_ternaire = ternaire;
    liaisons().ouvrir_texte_stat = stat;
}

TEST_F(BlocNotes, FichiersAnnexesDuMenuDansLeDossierDuProgramme)
{
    // The menu entries look for their files in the program folder, so it is pointed at the
    // temporary one.
    definir_rep_programme(dir.path());
    TForm1 f(projet());
    remettre_le_francais();
    const struct {
        const char* action;
        const char* fichier;
        // Tells whether the entry also shows a message; when it does, the text must name the
        // program folder.
        bool message;
    } cas[] = {
        {"ListesdesindicesdesaturationpourPhreeqc1", "phreeqc_indices.txt", false},
        {"ListedeslementssupplmentairesenvoyerversPhreeqc1", "phreeqc_elements.txt", false},
        {"RpertoiredeWinPreeqc1", "rep_nom_winphreeqc.txt", true},
        {"RpertoiredOpenOffice1", "rep_nom_openoffice_scalc.txt", true},
    };
    for (const auto& c : cas) {
        auto* a = f.findChild<QAction*>(QLatin1String(c.action));
        ASSERT_NE(a, nullptr) << c.action;
        // Emptied for each entry, so that the count below concerns this entry alone.
        script.vus.clear();
        a->trigger();
        const QList<TBlocNotes*> l = blocs_notes_ouverts();
        ASSERT_FALSE(l.isEmpty()) << c.action;
        // Windows of earlier entries stay open, so the one just opened is the last in the list.
        EXPECT_EQ(l.last()->chemin(), dir.filePath(QString::fromUtf8(c.fichier))) << c.action;
        ASSERT_EQ(script.vus.size(), c.message ? 1 : 0) << c.action;
        if (c.message) {
            EXPECT_TRUE(script.vus[0].contains(dir.path())) << c.action;
        }
    }
}

TEST_F(BlocNotes, ColonnesSupplementairesListeLesMotsReservesACoteDuFichier)
{
    // The list is a title, an empty line, then the words numbered from 1, each number followed by
    // two spaces and a tab.
    EXPECT_EQ(lignes_mots_reserves(QStringLiteral("Mots"), {QStringLiteral("Nom"), QStringLiteral("Ca")}),
              (QStringList{QStringLiteral("Mots"), QString(), QStringLiteral("1  \tNom"),
                           QStringLiteral("2  \tCa")}));

    definir_rep_programme(dir.path());
    TForm1 f(projet());
    const QString liste = dir.filePath(QStringLiteral("liste_mots_reserves.txt"));
    auto* a = f.findChild<QAction*>(QStringLiteral("Colonnessupplmentaires1"));
    ASSERT_NE(a, nullptr);

    // A refusal must have no effect at all: no list written and no window opened.
    script.reponses_confirmer.push_back(false);
    a->trigger();
    EXPECT_FALSE(QFile::exists(liste));
    EXPECT_TRUE(blocs_notes_ouverts().isEmpty());

    script.reponses_confirmer.push_back(true);
    a->trigger();
    const Grille& g = tableau().analyses;
    const QStringList lignes = decouper_lignes(lire(liste));
    ASSERT_EQ(lignes.size(), 2 + g.ColCount());
    EXPECT_TRUE(lignes[1].isEmpty());
    EXPECT_EQ(lignes[2], QStringLiteral("1  \t") + g.Cells(0, 0));
    EXPECT_EQ(lignes.last(),
              QString::number(g.ColCount()) + QStringLiteral("  \t") + g.Cells(g.ColCount() - 1, 0));
    // The same list goes to the clipboard. Both sides are split into lines first, so a difference
    // in line endings does not count.
    EXPECT_EQ(decouper_lignes(QApplication::clipboard()->text()), lignes);
    const QList<TBlocNotes*> l = blocs_notes_ouverts();
    // The list of reserved words comes first and on the left, the user's file on its right, so
    // that both can be read together. That second file need not exist yet.
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0]->chemin(), liste);
    EXPECT_EQ(l[1]->chemin(), dir.filePath(QStringLiteral("colonnes_supplementaires.txt")));
    EXPECT_LT(l[0]->geometry().left(), l[1]->geometry().left());
}

} // namespace
