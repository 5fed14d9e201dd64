/*
 * Drives the ternary diagram window through its handlers, its controls and mouse events, then
 * checks its fields and grids, the files it writes and the project's modified flag. Answers to
 * file and question dialogs are queued in the script before the action that consumes them, so the
 * order of the queue must follow the order of the questions. The base fixture gives a new window
 * and a temporary folder with a copy of the carbonates file. The zones fixture goes on from there
 * with that file open, the ternary layout chosen and the editing panel shown, which lets its tests
 * place lines, detect surfaces and assign groups to waters.
 */
#include "chemins_test.h"
#include "core/dossier_programme_test.h"
#include "core/etat_programme.h"
#include "core/fixture_piper.h"
#include "core/projet.h"
#include "io/ternaire_fichier.h"
#include "ui/commun/liaisons_fenetres.h"
#include "ui/diagrammes/diag_piper.h"
#include "ui/widgets/vue_grille.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Tests work on a copy of this file in the temporary folder, since some of them save over it.
const QString fixture =
    (QString::fromUtf8(chemins_test::donnees) + QStringLiteral("/ternaire_carbonates.ternaire.txt"));

// Raw bytes without decoding, so that comparisons also see line endings and the encoding of
// accents. A file that cannot be opened gives an empty array, just as an empty file does.
QByteArray octets(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class FenetreTernaire : public TableauPiper {
protected:
    void SetUp() override
    {
        TableauPiper::SetUp();
        // Back to default hooks before the window exists, so that a hook set by another test is
        // not called here.
        liaisons() = LiaisonsFenetres{};
        ASSERT_TRUE(programme.valide());
        fenetre = std::make_unique<TForm3>(projet());
        // Cleared after the window is built: the tests below read this flag to tell a change to
        // the project from a change to the diagram.
        projet().donnees_modifiees = false;
        // With a 1000 by 1000 screen, mouse positions on the image equal the diagram's own
        // coordinates: a press at (300, 400) is stored as "300", "400".
        etat_programme().ecran.larg = etat_programme().ecran.haut = 1000;
        carbonates = programme.chemin(QStringLiteral("carbonates.ternaire.txt"));
        ASSERT_TRUE(QFile::copy(fixture, carbonates));
    }
    // The editing hook goes first because a test may have set a lambda that captures its own local
    // list by reference, dead by now. The window is then destroyed before the base fixture takes
    // down what it was built on.
    void TearDown() override
    {
        liaisons().editer_ternaire = nullptr;
        fenetre.reset();
        projet().donnees_modifiees = false;
        TableauPiper::TearDown();
    }
    // Goes the user's way: the queued name is what the file dialog returns when the button's
    // handler asks for it.
    void ouvrir(const QString& chemin)
    {
        script.reponses_fichiers.push_back(chemin);
        fenetre->SpeedButton6Click();
    }
    // The answers in reponses are for the overwrite question, so they are given when the target
    // exists; a new file is saved without one. A surplus answer would stay queued and reply to a
    // later question.
    void sauver(const QString& chemin, std::initializer_list<bool> reponses = {})
    {
        script.reponses_fichiers.push_back(chemin);
        for (bool r : reponses)
            script.reponses_confirmer.push_back(r);
        fenetre->SpeedButton7Click();
    }
    // A missing field gives a text of its own, so the comparison fails with a readable value and
    // is not mistaken for an empty field.
    QString texte_vu(const char* nom) const
    {
        auto* e = fenetre->findChild<QLineEdit*>(QLatin1String(nom));
        return e ? e->text() : QStringLiteral("<absent>");
    }
    // Searches the messages kept in the script, including those of earlier steps of the same test.
    bool message_contient(const QString& morceau) const
    {
        for (const QString& v : script.vus)
            if (v.contains(morceau)) return true;
        return false;
    }

    DossierProgrammeTemporaire programme;
    std::unique_ptr<TForm3> fenetre;
    QString carbonates;
};

TEST_F(FenetreTernaire, OuvrirRemplitLePanneauEtRetientLeFichier)
{
    ouvrir(carbonates);
    TForm3& f = *fenetre;
    EXPECT_EQ(f.titre_ternaire, QStringLiteral("Carbonates du Jura - été"));
    EXPECT_EQ(texte_vu("Edit21"), f.titre_ternaire);
    // The field joins the factor and the quantity of one corner: factor 5, quantity Mg.
    EXPECT_EQ(texte_vu("Edit15"), QStringLiteral("5 * Mg"));
    EXPECT_EQ(f.ComboBox_listes[2]->currentText(), QStringLiteral("SiO2"));
    EXPECT_EQ(f.Edit23, QStringLiteral("carbonates.ternaire.txt"));
    EXPECT_EQ(f.Edit33, QFileInfo(carbonates).absolutePath());
    EXPECT_EQ(f.nb_droites, 2);
    EXPECT_EQ(f.nb_zones, 4);
    // A header row plus two lines makes 3. Columns 2 to 5 hold x1, y1, x2, y2, so Cells(5, 1) is
    // the y2 of the first line.
    ASSERT_EQ(f.ligne_StringGrid.RowCount(), 3);
    EXPECT_EQ(f.ligne_StringGrid.Cells(0, 2), QStringLiteral("2"));
    EXPECT_EQ(f.ligne_StringGrid.Cells(1, 1), QStringLiteral("calcaire"));
    EXPECT_EQ(f.ligne_StringGrid.Cells(5, 1), QStringLiteral("300"));
    // Header plus four zones. Columns 4 and 5 are the position of the zone's text.
    ASSERT_EQ(f.zone_StringGrid1.RowCount(), 5);
    EXPECT_EQ(f.zone_StringGrid1.Cells(3, 1), QStringLiteral("calcaire, dolomie"));
    EXPECT_EQ(f.zone_StringGrid1.Cells(4, 1), QStringLiteral("400"));
    EXPECT_EQ(f.zones_pointillees, 1);
    EXPECT_EQ(f.legende_x, QStringLiteral("60"));
    EXPECT_FALSE(f.panneau_ternaire);
    // The diagram keeps its own names; the project's legend is left alone.
    EXPECT_EQ(f.legendes_ternaire.value(0), QStringLiteral("Calcaires"));
    // The names count from 0 and the legend grids have a header, so name 2 would have landed in
    // row 3, the row checked below.
    EXPECT_EQ(f.legendes_ternaire.value(2), QStringLiteral("Marnes"));
    EXPECT_NE(f.StringGrid2.Cells(2, 3), QStringLiteral("Marnes"));
    EXPECT_NE(tableau().legende.Cells(1, 3), QStringLiteral("Marnes"));
    // Reading a diagram file is not a change to the project's data.
    EXPECT_FALSE(projet().donnees_modifiees);
    EXPECT_EQ(dernier_fichier_ternaire(), carbonates);
    EXPECT_EQ(dernier_dossier_ternaire(), QFileInfo(carbonates).absolutePath());
    // The drawing gets the two lines.
    const DefinitionTernaire d = f.definition_ternaire();
    // The lines of the definition are numbered from 1 like the grid rows: value(2) is the second
    // line.
    EXPECT_EQ(d.nb_droites, 2);
    EXPECT_EQ(d.lignes.value(2).x2, QStringLiteral("880"));
}

// Compares two files written by the program, b and then c saved after reading b. This proves that
// nothing written is lost on reading, without requiring the fixture itself to have the writer's
// exact layout.
TEST_F(FenetreTernaire, OuvrirPuisSauverRedonneLeMemeFichier)
{
    ouvrir(carbonates);
    // Typed without an extension: ".ternaire.txt" is added on disk and in the remembered path,
    // while the window keeps showing "b".
    const QString b = programme.chemin(QStringLiteral("b"));
    sauver(b);
    const QString b_complet = b + QStringLiteral(".ternaire.txt");
    ASSERT_TRUE(QFileInfo::exists(b_complet));
    EXPECT_EQ(fenetre->Edit23, QStringLiteral("b"));
    EXPECT_EQ(dernier_fichier_ternaire(), b_complet);
    ouvrir(b_complet);
    const QString c = programme.chemin(QStringLiteral("c.ternaire.txt"));
    sauver(c);
    EXPECT_EQ(octets(b_complet), octets(c));
    // Byte E9 is é in a single-byte Western encoding; UTF-8 would have written C3 A9.
    EXPECT_TRUE(octets(c).contains(QByteArray("Carbonates du Jura - \xE9t\xE9\r\n")));
}

TEST_F(FenetreTernaire, FichierAbimeNeChangeRien)
{
    ouvrir(carbonates);
    const QString abime = programme.chemin(QStringLiteral("abime.ternaire.txt"));
    QFile f(abime);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The valid title comes before the unreadable count "deux". A reader that filled the window as
    // it went would already have replaced the title when it failed.
    f.write("& titre\r\nautre\r\n& nombre\r\ndeux\r\n1\r\n1\r\n");
    f.close();
    ouvrir(abime);
    EXPECT_EQ(fenetre->titre_ternaire, QStringLiteral("Carbonates du Jura - été"));
    EXPECT_EQ(fenetre->ligne_StringGrid.RowCount(), 3);
    EXPECT_EQ(fenetre->Edit23, QStringLiteral("carbonates.ternaire.txt"));
    EXPECT_TRUE(message_contient(QStringLiteral("Rien n'a été changé")));
    EXPECT_EQ(dernier_fichier_ternaire(), carbonates);
}

TEST_F(FenetreTernaire, GrandeurInconnueSignaleeLeResteLu)
{
    QByteArray t = octets(carbonates);
    // Matching across the line break picks the Mg that stands just before SiO2 in the list of
    // quantities, which makes it the second one, as the message says.
    t.replace("Mg\r\nSiO2", "Xyz\r\nSiO2");
    const QString autre = programme.chemin(QStringLiteral("autre.ternaire.txt"));
    QFile f(autre);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(t);
    f.close();
    // A value different from the file's, so that the check below tells a quantity left alone from
    // one reset or read.
    fenetre->grandeur_droite = QStringLiteral("Na");
    ouvrir(autre);
    EXPECT_TRUE(message_contient(QStringLiteral("grandeur 2 non trouvée <Xyz>")));
    EXPECT_EQ(fenetre->grandeur_droite, QStringLiteral("Na"));
    EXPECT_EQ(fenetre->nb_droites, 2);
}

TEST_F(FenetreTernaire, SauverSurUnFichierExistant)
{
    ouvrir(carbonates);
    const QByteArray avant = octets(carbonates);
    // Makes the window differ from the file, so that any write would show in the bytes.
    fenetre->titre_ternaire = QStringLiteral("modifié");
    const QString autre = programme.chemin(QStringLiteral("autre.ternaire.txt"));
    // Another name is remembered first; otherwise the check after the refusal would pass even if
    // the save had remembered nothing.
    ASSERT_TRUE(retenir_fichier_ternaire(autre));
    // No: nothing written, the name is still remembered.
    sauver(carbonates, {false});
    EXPECT_EQ(octets(carbonates), avant);
    EXPECT_EQ(dernier_fichier_ternaire(), carbonates);
    // A name typed without its extension may still name an existing file: asked too.
    sauver(programme.chemin(QStringLiteral("carbonates")), {false});
    EXPECT_EQ(octets(carbonates), avant);
    // Both refusals were consumed, which proves that the question was also asked for the name
    // without its extension.
    EXPECT_TRUE(script.reponses_confirmer.empty());
    sauver(carbonates, {true});
    EXPECT_NE(octets(carbonates), avant);
    EXPECT_TRUE(octets(carbonates).contains(QByteArray("modifi\xE9\r\n")));
}

TEST_F(FenetreTernaire, SauverLaisseLesDonneesModifiees)
{
    // The flag speaks for the project's table. Were saving a diagram to lower it, unsaved analyses
    // would pass for saved.
    projet().donnees_modifiees = true;
    // The editing panel's own "Sauver" does the same.
    script.reponses_fichiers.push_back(programme.chemin(QStringLiteral("n.ternaire.txt")));
    fenetre->SpeedButton11->click();
    EXPECT_TRUE(QFileInfo::exists(programme.chemin(QStringLiteral("n.ternaire.txt"))));
    EXPECT_TRUE(projet().donnees_modifiees);
}

TEST_F(FenetreTernaire, SauverDansUnDossierAbsentEstSignale)
{
    const QString nom = programme.chemin(QStringLiteral("absent/n.ternaire.txt"));
    // Unlike a refused overwrite, which still remembers the chosen name, a failed write must leave
    // this one in place.
    ASSERT_TRUE(retenir_fichier_ternaire(carbonates));
    sauver(nom);
    EXPECT_FALSE(QFileInfo::exists(nom));
    EXPECT_TRUE(message_contient(QStringLiteral("n'a pas été enregistré")));
    EXPECT_EQ(dernier_fichier_ternaire(), carbonates);
}

TEST_F(FenetreTernaire, NouveauDemandeAvantDEffacer)
{
    ouvrir(carbonates);
    script.reponses_confirmer.push_back(false);
    fenetre->SpeedButton8Click();
    // The panel is shown even after a No; the answer decides whether the contents are erased.
    EXPECT_TRUE(fenetre->panneau_ternaire);
    EXPECT_EQ(fenetre->titre_ternaire, QStringLiteral("Carbonates du Jura - été"));

    script.reponses_confirmer.push_back(true);
    fenetre->SpeedButton8Click();
    TForm3& f = *fenetre;
    EXPECT_EQ(f.titre_ternaire, QString());
    EXPECT_EQ(f.Edit23, QString());
    EXPECT_EQ(texte_vu("Edit14"), QString());
    // In order: the three factors at 1, no line, one zone and one surface, since a triangle that
    // no line cuts is a single piece.
    EXPECT_EQ(QStringList({f.facteur_bas, f.facteur_droite, f.facteur_gauche, f.nombre_droites,
                           f.nombre_zones, f.nombre_surfaces}),
              (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"),
                           QStringLiteral("1"), QStringLiteral("1")}));
    EXPECT_EQ(f.nb_droites, 0);
    EXPECT_EQ(f.nb_zones, 1);
    // One empty row stays under the header even with no line, so 2 rows here do not mean one line;
    // nb_droites holds the real count.
    EXPECT_EQ(f.ligne_StringGrid.RowCount(), 2);
    EXPECT_EQ(f.ligne_StringGrid.Cells(2, 1), QString());
    EXPECT_EQ(f.zone_StringGrid1.RowCount(), 2);
    EXPECT_EQ(f.zones_pointillees, 1);
    EXPECT_FALSE(f.sans_echelle);
    EXPECT_EQ(f.couleur_droites_ternaire, clBlack);
    EXPECT_FALSE(f.legende_montree);
    // New raises the flag, whereas opening and saving leave it as it was.
    EXPECT_TRUE(projet().donnees_modifiees);
    // What New leaves is saved and read back the same.
    const QString a = programme.chemin(QStringLiteral("neuf.ternaire.txt"));
    const QString b = programme.chemin(QStringLiteral("neuf2.ternaire.txt"));
    sauver(a);
    ouvrir(a);
    sauver(b);
    EXPECT_EQ(octets(a), octets(b));
}

TEST_F(FenetreTernaire, EditerOuvreLeDernierFichier)
{
    QStringList ouverts;
    // Captures the local list by reference; TearDown drops the hook once the list is gone.
    liaisons().editer_ternaire = [&](const QString& chemin) { ouverts << chemin; };
    // No file is remembered yet: the user gets a message and the editor is not called.
    fenetre->SpeedButton10Click();
    EXPECT_TRUE(ouverts.isEmpty());
    EXPECT_FALSE(script.vus.isEmpty());
    ouvrir(carbonates);
    fenetre->SpeedButton10Click();
    EXPECT_EQ(ouverts, QStringList{carbonates});
}

TEST_F(FenetreTernaire, ChoixTernaireLitLeDernierFichier)
{
    ASSERT_TRUE(retenir_fichier_ternaire(carbonates));
    ASSERT_FALSE(projet().donnees_modifiees);
    // Layout 3 is the ternary one. The handler then reads the remembered file without any file
    // dialog, hence no queued name.
    fenetre->disposition = 3;
    fenetre->ChoixClick();
    EXPECT_EQ(fenetre->titre_ternaire, QStringLiteral("Carbonates du Jura - été"));
    EXPECT_EQ(fenetre->ComboBox_listes[0]->currentText(), QStringLiteral("Ca"));
}

TEST_F(FenetreTernaire, UnFichierDisparuEstOublieALaCreation)
{
    ASSERT_TRUE(retenir_fichier_ternaire(programme.chemin(QStringLiteral("parti.ternaire.txt"))));
    ASSERT_TRUE(retenir_dossier_ternaire(programme.chemin(QStringLiteral("parti"))));
    // The constructor checks the remembered paths and forgets those that no longer exist. The new
    // window is built before the assignment destroys the old one, so both live for a moment.
    fenetre = std::make_unique<TForm3>(projet());
    EXPECT_EQ(dernier_fichier_ternaire(), QString());
    EXPECT_EQ(dernier_dossier_ternaire(), QString());
    // The new window reads the last file when its ternary layout is chosen.
    ASSERT_TRUE(retenir_fichier_ternaire(carbonates));
    projet().donnees_modifiees = false;
    fenetre->disposition = 3;
    fenetre->ChoixClick();
    EXPECT_EQ(fenetre->Edit23, QStringLiteral("carbonates.ternaire.txt"));
}

// The zones: lines placed with the mouse, surfaces detected and named,
// samples given the group of their surface.
class ZonesFenetre : public FenetreTernaire {
protected:
    // The order counts: the file is opened first, so it is the remembered one when the layout is
    // chosen. SpeedButton9Click is a toggle, and a second call closes the panel again.
    void SetUp() override
    {
        FenetreTernaire::SetUp();
        ouvrir(carbonates);
        fenetre->disposition = 3;
        fenetre->ChoixClick();
        fenetre->SpeedButton9Click(); // the editing panel
        projet().donnees_modifiees = false;
    }
    // Press at de, move, release at a (the same point: a click), on the image of the moment.
    void souris(QPoint de, QPoint a, Qt::MouseButton bouton, Qt::KeyboardModifiers touches)
    {
        // In Qt's terms b is the button that caused the event and tenus those held after it: a
        // move has no causing button, and a release has none held. The image is fetched again for
        // each event because a redraw may replace it.
        const auto envoyer = [&](QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons tenus) {
            QLabel* image = fenetre->Image1;
            ASSERT_NE(image, nullptr);
            QMouseEvent e(type, QPointF(p), image->mapToGlobal(QPointF(p)), b, tenus, touches);
            QApplication::sendEvent(image, &e);
        };
        envoyer(QEvent::MouseButtonPress, de, bouton, bouton);
        // One move at the midpoint: from (300, 400) to (600, 700) it passes through (450, 550).
        if (a != de) envoyer(QEvent::MouseMove, (de + a) / 2, Qt::NoButton, bouton);
        envoyer(QEvent::MouseButtonRelease, a, bouton, Qt::NoButton);
        // The redraw comes once the event is over.
        QCoreApplication::processEvents();
    }
    // Row first, then the first and last columns, both included; Cells itself takes the column
    // first.
    QStringList cellules(const Grille& g, int r, int de, int a) const
    {
        QStringList l;
        for (int c = de; c <= a; ++c)
            l << g.Cells(c, r);
        return l;
    }
    // Types key by key over the selected text, so the field's handler runs on each intermediate
    // value: "11" is first seen as "1".
    void taper(const char* nom, const char* texte)
    {
        auto* e = fenetre->findChild<QLineEdit*>(QLatin1String(nom));
        ASSERT_NE(e, nullptr);
        e->selectAll();
        QTest::keyClicks(e, QString::fromUtf8(texte));
    }
    // Three lines: the cross x + y = 1100, y = x + 100, and y = 700. Seven
    // surfaces in the triangle; sorted ('+' first) they get the groups 7 to 1.
    void trois_droites()
    {
        // The count must come first, because changing it rebuilds the line grid and empties it.
        taper("Edit24", "3");
        const int v[3][4] = {{200, 900, 800, 300}, {200, 300, 800, 900}, {0, 700, 1000, 700}};
        for (int r = 1; r <= 3; ++r)
            for (int c = 0; c < 4; ++c)
                fenetre->ligne_StringGrid.setCells(c + 2, r, QString::number(v[r - 1][c]));
    }
    // The answer is to the question asked before the surfaces are replaced: 'O' accepts, 'N' keeps
    // the grid. With a single zone no question is asked and the answer stays queued.
    void detecter(QChar reponse = QLatin1Char('O'))
    {
        script.reponses_dlg.push_back(reponse);
        fenetre->roche_carbonatee_test->click();
    }
    void affecter(QChar reponse = QLatin1Char('O'))
    {
        script.reponses_dlg.push_back(reponse);
        fenetre->affectation_auto_Button->click();
    }
    // Waters by their quantities Ca, 5 Mg and 10 SiO2 (the file's factors),
    // here (8, 1, 1), (1, 8, 1), (1, 1, 8) and (2, 2, 1): placed by hand at
    // (185, 822), (815, 822), (500, 276) and (500, 744).
    void quatre_eaux()
    {
        // Values before the factors: Mg 0.2 times 5 and SiO2 0.1 times 10 both give 1, hence (8,
        // 1, 1) for the first water. They start in group 9, which none of the seven surfaces uses.
        const char* q[4][3] = {
            {"8", "0.2", "0.1"}, {"1", "1.6", "0.1"}, {"1", "0.2", "0.8"}, {"2", "0.4", "0.1"}};
        for (auto& e : q)
            eau("9", {{u"Ca", e[0]}, {u"Mg", e[1]}, {u"SiO2", e[2]}});
    }
    // Read from the project's table, in the order of the analyses, not from the window's grid of
    // surfaces.
    QStringList groupes() const
    {
        QStringList l;
        const int c = indice(QStringLiteral("Groupe"));
        for (int i = 1; i <= projet().nb_analyse; ++i)
            l << tableau().analyses.Cells(c, i);
        return l;
    }
};

TEST_F(ZonesFenetre, CtrlPlaceLesExtremitesDeLaDroiteCourante)
{
    Grille& g = fenetre->ligne_StringGrid;
    // The current row chooses which line the mouse moves; row 1 must come out untouched.
    g.Row = 2;
    // A drag draws the line from the press to the release.
    souris({300, 400}, {600, 700}, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(cellules(g, 2, 2, 5), liste_utf8({"300", "400", "600", "700"}));
    // A right click moves the second end alone.
    souris({650, 350}, {650, 350}, Qt::RightButton, Qt::ControlModifier);
    EXPECT_EQ(cellules(g, 2, 2, 5), liste_utf8({"300", "400", "650", "350"}));
    EXPECT_EQ(cellules(g, 1, 2, 5), liste_utf8({"120", "880", "700", "300"}));
    // Mirrored, the drawing shows x at 1000 - x: the grid keeps the line's own x.
    fenetre->symetrie = true;
    souris({300, 450}, {300, 450}, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(cellules(g, 2, 2, 3), liste_utf8({"700", "450"}));
    EXPECT_EQ(fenetre->definition_ternaire().lignes.value(2).x1, QStringLiteral("700"));
    // Without the editing panel the Ctrl click paints a batch instead.
    fenetre->SpeedButton9Click();
    souris({200, 800}, {200, 800}, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(cellules(g, 2, 2, 3), liste_utf8({"700", "450"}));
}

TEST_F(ZonesFenetre, AltPlaceLeTexteDeLaZone)
{
    Grille& z = fenetre->zone_StringGrid1;
    // Surface 3 already has group 4 in the file, so giving it to surface 1 is enough to join them.
    z.setCells(2, 1, QStringLiteral("4")); // surfaces 1 and 3 make one zone, group 4
    // Alt + left click: the surface under the mouse becomes the current one.
    souris({600, 500}, {600, 500}, Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(z.Row, 2); // x + y >= 1000, below the second line: +A-B
    // Row 3 is made current, yet row 1 must follow as it shares the group, while row 2 keeps its
    // text position.
    z.Row = 3;
    // Alt + right drag: the zone's text follows the mouse, every surface of the group.
    souris({100, 100}, {420, 640}, Qt::RightButton, Qt::AltModifier);
    EXPECT_EQ(cellules(z, 1, 4, 5), liste_utf8({"420", "640"}));
    EXPECT_EQ(cellules(z, 3, 4, 5), liste_utf8({"420", "640"}));
    EXPECT_EQ(cellules(z, 2, 4, 5), liste_utf8({"600", "800"}));
    EXPECT_FALSE(projet().donnees_modifiees);
}

TEST_F(ZonesFenetre, LeNombreDeDroitesRefaitLesGrilles)
{
    taper("Edit24", "3");
    EXPECT_EQ(fenetre->nb_droites, 3);
    // A typed count gives two zones per line: 6 for 3 lines. Detection later replaces this with
    // the real number of surfaces.
    EXPECT_EQ(fenetre->nb_zones, 6);
    EXPECT_EQ(fenetre->nb_surfaces, 6);
    EXPECT_EQ(texte_vu("Edit25"), QStringLiteral("6"));
    EXPECT_EQ(fenetre->ligne_StringGrid.RowCount(), 4);
    // The first line had coordinates before; changing the count wipes them.
    EXPECT_EQ(cellules(fenetre->ligne_StringGrid, 1, 2, 5), liste_utf8({"", "", "", ""}));
    EXPECT_EQ(fenetre->zone_StringGrid1.RowCount(), 7);
    // An eleventh line has no letter: refused, the count stays.
    taper("Edit24", "11");
    EXPECT_TRUE(message_contient(QStringLiteral("au plus 10")));
    // The first key already set the count to 1, and the second, making 11, is refused; so the
    // count left is 1 and not the 3 typed before.
    EXPECT_EQ(fenetre->nb_droites, 1);
    EXPECT_EQ(texte_vu("Edit24"), QStringLiteral("1"));
    EXPECT_EQ(fenetre->ligne_StringGrid.RowCount(), 2);
    taper("Edit24", "x");
    EXPECT_EQ(fenetre->nb_droites, 1);
}

TEST_F(ZonesFenetre, DetecterSauverRelireRedonneLesMemesSurfacesEtGroupes)
{
    trois_droites();
    quatre_eaux();
    detecter(QLatin1Char('N'));
    // Refused: still the header and the 6 zones that came with the typed count.
    EXPECT_EQ(fenetre->zone_StringGrid1.RowCount(), 7);

    detecter();
    const Grille& z = fenetre->zone_StringGrid1;
    // Seven surfaces and a header. Of the eight sign combinations, -A-B+C cannot exist: below 100
    // + x with y over 700, x exceeds 600 and x + y is far above 1100.
    ASSERT_EQ(z.RowCount(), 8);
    EXPECT_EQ(cellules(z, 1, 0, 3), liste_utf8({"1", "+A+B+C", "7", "g7"}));
    EXPECT_EQ(cellules(z, 7, 0, 3), liste_utf8({"7", "-A-B-C", "1", "g1"}));
    // The counts follow the grid.
    EXPECT_EQ(fenetre->nb_zones, 7);
    EXPECT_EQ(fenetre->nb_surfaces, 7);
    EXPECT_EQ(texte_vu("Edit26"), QStringLiteral("7"));
    EXPECT_TRUE(message_contient(QStringLiteral("= 7")));
    // Each "Groupe" cell in its group's colour.
    const std::optional<VueGrille::StyleCellule> style = fenetre->zone_StringGrid1_vue->peintre()(2, 1);
    // Cell (2, 1) is the "Groupe" cell of the first surface, which holds 7.
    ASSERT_TRUE(style.has_value());
    EXPECT_EQ(style->fond, en_qcolor(reglages_fenetres().couleurs_groupes[7].fond));
    // Detection changes the diagram alone; the flag rises later, when the groups are written into
    // the table.
    EXPECT_FALSE(projet().donnees_modifiees);

    affecter();
    // The first water, at (185, 822), has x + y = 1007 under 1100, y above x + 100 and above 700:
    // -A+B+C, group 3. The third, at (500, 276), is on the minus side of all three lines: group 1.
    const QStringList attendus = liste_utf8({"3", "5", "1", "7"});
    EXPECT_EQ(groupes(), attendus);
    EXPECT_TRUE(projet().donnees_modifiees);

    const QString sauve = programme.chemin(QStringLiteral("sept.ternaire.txt"));
    sauver(sauve);
    EXPECT_TRUE(octets(sauve).contains("& nombre\r\n3\r\n7\r\n7\r\n"));
    QList<QStringList> surfaces;
    for (int r = 1; r < z.RowCount(); ++r)
        surfaces << cellules(z, r, 0, 5);

    // New empties the window, so whatever is found afterwards must come from the file. z refers to
    // the window's own grid and stays valid, as the window is not rebuilt.
    script.reponses_confirmer.push_back(true);
    fenetre->SpeedButton8Click();
    ouvrir(sauve);
    ASSERT_EQ(z.RowCount(), 8);
    for (int r = 1; r < z.RowCount(); ++r)
        EXPECT_EQ(cellules(z, r, 0, 5), surfaces[r - 1]);
    EXPECT_EQ(fenetre->nb_surfaces, 7);
    const int col = indice(QStringLiteral("Groupe"));
    // Back to 9, otherwise the groups of the first assignment would satisfy the last check by
    // themselves.
    for (int i = 1; i <= projet().nb_analyse; ++i)
        tableau().analyses.setCells(col, i, QStringLiteral("9"));
    affecter();
    EXPECT_EQ(groupes(), attendus);
}

TEST_F(ZonesFenetre, AffectationSansChangementNeMarquePasLesDonnees)
{
    trois_droites();
    quatre_eaux();
    detecter();
    affecter(QLatin1Char('N'));
    EXPECT_EQ(groupes(), liste_utf8({"9", "9", "9", "9"}));
    affecter();
    // The first assignment raised the flag; the second finds the same groups and must leave it
    // down, although it still asks its question.
    projet().donnees_modifiees = false;
    affecter();
    EXPECT_FALSE(projet().donnees_modifiees);
    ASSERT_FALSE(script.questions.isEmpty());
    EXPECT_TRUE(script.questions.last().message.contains(QStringLiteral("seront perdues")));
}

TEST_F(ZonesFenetre, UneSeuleZoneRienAFaire)
{
    script.reponses_confirmer.push_back(true);
    fenetre->SpeedButton8Click();
    detecter();
    EXPECT_TRUE(message_contient(QStringLiteral("une seule zone")));
    // The message comes instead of the question, not after it.
    EXPECT_TRUE(script.questions.isEmpty());
    EXPECT_EQ(fenetre->zone_StringGrid1.RowCount(), 2);
}

TEST_F(ZonesFenetre, ColorerPeintLesSurfacesSansToucherAuTableau)
{
    quatre_eaux();
    // Taken once the waters are in the table, to be compared with the image after colouring.
    const QImage avant = fenetre->image_affichee();
    fenetre->juste_colorer_Button9->click();
    const QImage apres = fenetre->image_affichee();
    // The surface under (500, 400) is -A-B, group 5 in the file.
    EXPECT_EQ(QColor(apres.pixel(500, 400)), en_qcolor(reglages_fenetres().couleurs_groupes[5].fond));
    EXPECT_NE(avant, apres);
    EXPECT_EQ(groupes(), liste_utf8({"9", "9", "9", "9"}));
    EXPECT_TRUE(message_contient(QStringLiteral("repérer les couleurs")));
}

TEST_F(ZonesFenetre, DoubleClicTrieLaGrilleDesSurfaces)
{
    Grille& z = fenetre->zone_StringGrid1;
    // A two-digit group tells the orders apart: descending by number gives 10, 4, 3, 2, while by
    // text 10 would come last.
    z.setCells(2, 4, QStringLiteral("10"));
    fenetre->colonne_tri_zones = 2;
    script.reponses_dlg.push_back(QLatin1Char('N')); // No: descending
    fenetre->zone_StringGrid1DblClick();
    EXPECT_EQ(QStringList({z.Cells(2, 1), z.Cells(2, 2), z.Cells(2, 3), z.Cells(2, 4)}),
              liste_utf8({"10", "4", "3", "2"}));
    // The name has moved with its group: whole rows are sorted, except column 0, which keeps
    // numbering the positions.
    EXPECT_EQ(z.Cells(3, 1), QStringLiteral("silice"));
    EXPECT_EQ(z.Cells(0, 1), QStringLiteral("1"));
    // With this third answer nothing is sorted, so 10 stays on top. The question counts columns
    // from 1: index 3 is called "colonne 4".
    script.reponses_dlg.push_back(QLatin1Char('E'));
    fenetre->colonne_tri_zones = 3;
    fenetre->zone_StringGrid1DblClick();
    EXPECT_EQ(z.Cells(2, 1), QStringLiteral("10"));
    EXPECT_TRUE(script.questions.last().message.contains(QStringLiteral("colonne 4")));
}

} // namespace
