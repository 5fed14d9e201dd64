// The main window's pieces around the files and the diagram windows: printing
// without a printer, the parameter file edited in the text window, the
// spreadsheet launches, the text-only choice across restarts, the spreadsheet
// panels, the stop panel during a workbook import and the legend hand-over.

#include "app/demarrage.h"
#include "app/form1_bdh.h"
#include "app/form1_legende.h"
#include "chemins_test.h"
#include "core/langue.h"
#include "core/parametres.h"
#include "core/projet.h"
#include "fenetres/fixture_fenetres.h"
#include "fenetres/lanceur_bureau.h"
#include "fenetres/outils_import.h"
#include "io/import_feuille.h"
#include "io/modeles.h"
#include "io/projet_vrn.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"
#include "ui/commun/diag_base.h"
#include "ui/commun/form_constante.h"
#include "ui/commun/u_message_dlg.h"
#include "ui/diagrammes/diag_piper.h"
#include "ui/diagrammes/diag_schoeller.h"
#include "ui/diagrammes/diag_stadler.h"
#include "ui/diagrammes/diag_stiff.h"
#include "ui/fenetres/bloc_notes.h"
#include "ui/graphes/diag_xy.h"
#include "ui/graphes/korjinski.h"
#include "ui/graphes/ph.h"
#include "ui/graphes/riverside_wilcox.h"
#include "ui/widgets/groupe_radio.h"
#include "ui/widgets/vue_grille.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

#include <functional>

namespace {

// The "Imprimer" buttons of the eight diagram windows, found by their caption.
QList<QPushButton*> boutons_imprimer_par_fenetre(QStringList& sans_bouton)
{
    const std::pair<QWidget*, const char*> fenetres[] = {
        {Form3, "Form3"}, {Form4, "Form4"}, {Form5, "Form5"},       {Form11, "Form11"},
        {Form2, "Form2"}, {Form8, "Form8"}, {Form9_pH, "Form9_pH"}, {Form10, "Form10"}};
    QList<QPushButton*> boutons;
    for (const auto& [f, nom] : fenetres) {
        int n = 0;
        if (f)
            for (QPushButton* b : f->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("Imprimer")) {
                    boutons << b;
                    ++n;
                }
        if (n != 1) sans_bouton << QLatin1String(nom);
    }
    return boutons;
}

class Impression : public FenetresNeuves {
protected:
    void SetUp() override
    {
        FenetresNeuves::SetUp();
        systeme_ = imprimantes_installees();
    }
    void TearDown() override
    {
        imprimantes_installees() = systeme_;
        FenetresNeuves::TearDown();
    }
    std::function<QStringList()> systeme_;
    InviteScriptee script_;
};

// At start-up, no print queue: the eight buttons go; one queue: they stay.
TEST_F(Impression, BoutonsCachesAuDemarrageSansImprimante)
{
    InviteTemporaire garde(script_);
    QStringList sans_bouton;
    const QList<QPushButton*> boutons = boutons_imprimer_par_fenetre(sans_bouton);
    ASSERT_TRUE(sans_bouton.isEmpty()) << sans_bouton.join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(boutons.size(), 8);

    imprimantes_installees() = [] { return QStringList{QStringLiteral("bureau")}; };
    Form1->Traite_parametre();
    for (QPushButton* b : boutons)
        EXPECT_FALSE(b->isHidden()) << b->window()->objectName().toStdString();

    imprimantes_installees() = [] { return QStringList(); };
    Form1->Traite_parametre();
    for (QPushButton* b : boutons)
        EXPECT_TRUE(b->isHidden()) << b->window()->objectName().toStdString();
}

// In the program's start the system is asked for its queues once the table
// has shown, not before: the buttons go then.
TEST_F(Impression, FilesDemandeesApresLePremierAffichage)
{
    InviteTemporaire garde(script_);
    QStringList sans_bouton;
    const QList<QPushButton*> boutons = boutons_imprimer_par_fenetre(sans_bouton);
    ASSERT_EQ(boutons.size(), 8);
    int demandes = 0;
    imprimantes_installees() = [&demandes] {
        ++demandes;
        return QStringList();
    };
    attendre_premier_affichage();
    Form1->Traite_parametre();
    EXPECT_EQ(demandes, 0);
    for (QPushButton* b : boutons)
        EXPECT_FALSE(b->isHidden()) << b->window()->objectName().toStdString();

    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    ASSERT_TRUE(QTest::qWaitFor([&demandes] { return demandes > 0; }));
    EXPECT_EQ(demandes, 1);
    for (QPushButton* b : boutons)
        EXPECT_TRUE(b->isHidden()) << b->window()->objectName().toStdString();
    // The table shown, the check is made at once again.
    Form1->Traite_parametre();
    EXPECT_EQ(demandes, 2);
}

// A queue gone since the start: the button that is still there says why
// nothing was printed, and asks nothing.
TEST_F(Impression, ClicSansImprimanteDitPourquoi)
{
    imprimantes_installees() = [] { return QStringList(); };
    InviteTemporaire garde(script_);
    QStringList sans_bouton;
    for (QPushButton* b : boutons_imprimer_par_fenetre(sans_bouton)) {
        script_.vus.clear();
        b->click();
        EXPECT_EQ(script_.vus, QStringList{ww(1975)}) << b->window()->objectName().toStdString();
    }
    EXPECT_TRUE(script_.questions.isEmpty());
    EXPECT_TRUE(sans_bouton.isEmpty());
}

// --- "Paramètres TDS, EC, tritium": the parameter file in the text window.

class ParametresEdites : public FenetresNeuves {
protected:
    void TearDown() override
    {
        for (TBlocNotes* b : blocs_notes_ouverts())
            delete b;
        FenetresNeuves::TearDown();
    }
    static TBlocNotes* fenetre_parametres()
    {
        for (TBlocNotes* b : blocs_notes_ouverts())
            if (QFileInfo(b->chemin()) == QFileInfo(etat_programme().fichier_parametre)) return b;
        return nullptr;
    }
    // The value of a key's line typed over in the window, as a user would.
    static void remplacer_ligne(TBlocNotes& b, const QString& cle, const QString& valeur)
    {
        QTextCursor c = b.Memo1->document()->find(cle + QStringLiteral(" = "));
        ASSERT_FALSE(c.isNull()) << cle.toStdString();
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        b.Memo1->setTextCursor(c);
        QTest::keyClicks(b.Memo1, cle + QStringLiteral(" = ") + valeur);
    }
    InviteScriptee script_;
};

TEST_F(ParametresEdites, FichierOuvertPuisRelu)
{
    InviteTemporaire garde(script_);
    // A BCa field typed over and not saved yet.
    Form1->Edit_limite_correction_TDS->selectAll();
    QTest::keyClicks(Form1->Edit_limite_correction_TDS, QStringLiteral("33"));
    Form1->Quittersansconfirmation1->trigger();
    ASSERT_TRUE(Form1->Quittersansconfirmation1->isChecked());

    Form1->EditiondecertainsparamtresTDSECtritium1->trigger();
    TBlocNotes* b = fenetre_parametres();
    ASSERT_NE(b, nullptr);
    // Nothing typed on screen was lost, and the file shows it.
    EXPECT_EQ(Form1->Edit_limite_correction_TDS->text(), QStringLiteral("33"));
    EXPECT_DOUBLE_EQ(Form1->options.limite_correction_TDS, 33);
    EXPECT_TRUE(Form1->Quittersansconfirmation1->isChecked());
    EXPECT_TRUE(b->Memo1->toPlainText().contains(QStringLiteral("limite_correction_TDS = 33")));
    EXPECT_TRUE(b->Memo1->toPlainText().contains(QStringLiteral("quit_direct = true")));

    // The keys only the file holds, changed and saved in the window.
    remplacer_ligne(*b, QStringLiteral("CO"), QStringLiteral("7.5"));
    remplacer_ligne(*b, QStringLiteral("T1/2"), QStringLiteral("12.5"));
    remplacer_ligne(*b, QStringLiteral("d3H"), QStringLiteral("1/6/1963"));
    remplacer_ligne(*b, QStringLiteral("n_col_lointaine"), QStringLiteral("80"));
    remplacer_ligne(*b, QStringLiteral("floutage_gaussien"), QStringLiteral("15"));
    EXPECT_DOUBLE_EQ(Form1->options.CO, 8.1);
    b->Button_Enregistrer->click();
    EXPECT_FALSE(b->modifie());
    EXPECT_DOUBLE_EQ(Form1->options.CO, 7.5);
    EXPECT_DOUBLE_EQ(Form1->options.T1_2, 12.5);
    EXPECT_EQ(Form1->options.d3H.date(), QDate(1963, 6, 1));
    EXPECT_EQ(Form1->options.n_col_lointaine, 80);
    EXPECT_EQ(Form1->Edit_floutage_gaussien->text(), QStringLiteral("15"));
    EXPECT_DOUBLE_EQ(Form1->options.floutage_gaussien, 15);
    EXPECT_EQ(Form1->Edit_limite_correction_TDS->text(), QStringLiteral("33"));

    // A second click brings the same window back, still read back on save.
    Form1->EditiondecertainsparamtresTDSECtritium1->trigger();
    EXPECT_EQ(fenetre_parametres(), b);
    remplacer_ligne(*b, QStringLiteral("CO"), QStringLiteral("6"));
    b->Button_Enregistrer->click();
    EXPECT_DOUBLE_EQ(Form1->options.CO, 6);
    EXPECT_TRUE(script_.vus.isEmpty()) << script_.vus.join(QLatin1Char('|')).toStdString();
}

// --- Every spreadsheet launch says why when the program does not start.

class Bureau : public QObject {
    Q_OBJECT
public slots:
    void ouvrir(const QUrl& u) { ouverts.append(u.toLocalFile()); }

public:
    QStringList ouverts;
};

class LancementsTableur : public FenetresNeuves {
protected:
    void SetUp() override
    {
        FenetresNeuves::SetUp();
        definir_rep_donnees_livrees(QString::fromUtf8(chemins_test::donnees_livrees));
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &bureau_, "ouvrir");
        // The spreadsheet program named for OpenOffice/LibreOffice is not there.
        ASSERT_TRUE(ecrire_fichier_texte(chemin(QStringLiteral("rep_nom_openoffice_scalc.txt")),
                                         QStringLiteral("'\r\n") + dossier_.path() +
                                             QStringLiteral("\r\ntableur_absent_xyz\r\n"))
                        .isEmpty());
    }
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        definir_rep_donnees_livrees(QString());
        projet().fichier_en_cours.clear();
        FenetresNeuves::TearDown();
    }
    // One launch: the question about the file naming the program is declined,
    // then the failure is told, naming the file to open.
    void lancer(const char* quoi, const std::function<void()>& clic, const QString& fichier)
    {
        SCOPED_TRACE(quoi);
        script_.vus.clear();
        script_.reponses_dlg = {QLatin1Char('N')};
        clic();
        const QString programme = QDir(dossier_.path()).filePath(QStringLiteral("tableur_absent_xyz"));
        const QString echec =
            ww(1762).arg(QDir::toNativeSeparators(programme), QDir::toNativeSeparators(fichier));
        EXPECT_EQ(script_.vus.count(echec), 1) << script_.vus.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(script_.vus.value(script_.vus.size() - 1), echec);
        EXPECT_TRUE(script_.reponses_dlg.empty());
    }
    Bureau bureau_;
    InviteScriptee script_;
};

TEST_F(LancementsTableur, EchecsSignales)
{
    InviteTemporaire garde(script_);
    // "Voir Excel" opens the workbook last read.
    choix_feuille().classeur = chemin(QStringLiteral("analyses.xlsx"));
    ASSERT_TRUE(ecrire_fichier_texte(choix_feuille().classeur, QStringLiteral("x")).isEmpty());
    lancer(
        "Panel46", [] { Form1->Panel46->click(); }, choix_feuille().classeur);
    lancer(
        "Panel47", [] { Form1->Panel47->click(); }, chemin_copie_modele(QStringLiteral("Balance")));
    const QString derive =
        chemin_copie_modele(QStringLiteral("correction de dérive linéaire entre 2 points"));
    lancer(
        "Panel58", [] { Form1->Panel58->click(); }, derive);
    const QString norme = chemin_copie_modele(QStringLiteral("__Fichier exemple1"));
    lancer(
        "Panel10", [] { Form1->Panel10->click(); }, norme);
    lancer(
        "menu", [] { Form1->CrationdunfichierExcelnormalisvide1->trigger(); }, norme);
    Form1->Formulaire1->trigger();
    lancer(
        "constantes", [] { Form_Constante->Button12->click(); }, derive);
    lancer(
        "constantes", [] { Form_Constante->Button11->click(); },
        chemin_copie_modele(QStringLiteral("Tableau_périodique_ncoul")));
    Form_Constante->close();
    const QString formatage = chemin(QStringLiteral("formatage.xlsx"));
    ASSERT_TRUE(ecrire_fichier_texte(formatage, QStringLiteral("x")).isEmpty());
    Form1->bdh->Edit15->setText(formatage);
    lancer(
        "BDH+", [] { Form1->bdh->SpeedButton_edit_bdhplus->click(); }, formatage);
    EXPECT_TRUE(bureau_.ouverts.isEmpty()) << bureau_.ouverts.join(QLatin1Char('|')).toStdString();
}

// --- Text files only: the choice kept over restarts.

TEST_F(FenetresNeuves, FichiersTexteSeulementApresTroisRedemarrages)
{
    InviteScriptee script;
    InviteTemporaire garde(script);
    Form1->Fichierstexte1->trigger();
    for (int redemarrage = 1; redemarrage <= 3; ++redemarrage) {
        SCOPED_TRACE(redemarrage);
        ASSERT_TRUE(Form1->Fichierstexte1->isChecked());
        // The last question of the quit: yes, quit.
        script.reponses_dlg = {QLatin1Char('O')};
        Form1->sortie();
        EXPECT_EQ(lire_variable_existante(etat_programme().fichier_parametre, QStringLiteral("tableur")),
                  QStringLiteral("Texte"));
        EXPECT_EQ(lire_variable_existante(etat_programme().fichier_parametre, QStringLiteral("librairie")),
                  QStringLiteral("librairie texte"));
        detruire_fenetres();
        creer_fenetres();
        EXPECT_TRUE(Form1->Fichierstexte1->isChecked());
        EXPECT_FALSE(Form1->OpenOffice1->isChecked());
        EXPECT_FALSE(Form1->Excel1->isChecked());
        EXPECT_TRUE(liens_lecture().fichiers_texte_seulement);
        for (QWidget* w : {static_cast<QWidget*>(Form1->Panel11), static_cast<QWidget*>(Form1->Panel10),
                           static_cast<QWidget*>(Form1->Panel46)})
            EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    }
    EXPECT_EQ(fins_, 3);
    // Back to a spreadsheet program: the panels come back.
    Form1->Fichierstexte1->trigger();
    EXPECT_TRUE(Form1->Excel1->isChecked());
    EXPECT_FALSE(Form1->Panel46->isHidden());
    liens_lecture().fichiers_texte_seulement = false;
}

// --- The controls of the main window around the spreadsheet and the balance.

class ControlesPrincipaux : public ImportFenetre {
protected:
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        definir_rep_donnees_livrees(QString());
        choix_feuille().unite = Unite::mg_l;
        etat_programme().arret_demande = false;
        projet().fichier_en_cours.clear();
        ImportFenetre::TearDown();
    }
    static QString classeur_exemple()
    {
        return QDir::cleanPath((QString::fromUtf8(chemins_test::donnees) +
                                QStringLiteral("/../../examples/analyses_labo.xlsx")));
    }
};

TEST_F(ControlesPrincipaux, PanneauxDuTableurEtBalance)
{
    // "Balance ionique :" and its two boxes in one panel.
    auto* panel71 = Form1->findChild<QWidget*>(QStringLiteral("Panel71"));
    ASSERT_NE(panel71, nullptr);
    for (QWidget* w :
         {Form1->findChild<QWidget*>(QStringLiteral("Label94")),
          static_cast<QWidget*>(Form1->CheckBox_avec_H), static_cast<QWidget*>(Form1->CheckBox_sans_H)})
        EXPECT_TRUE(w && w->parentWidget() == panel71);

    // "Fichier Excel normé": the empty workbook copied and opened.
    definir_rep_donnees_livrees(QString::fromUtf8(chemins_test::donnees_livrees));
    CheminLanceur lanceur(true);
    Bureau bureau;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &bureau, "ouvrir");
    Form1->Panel10->click();
    EXPECT_EQ(bureau.ouverts, QStringList{chemin_copie_modele(QStringLiteral("__Fichier exemple1"))});
    // "Traiter des fichiers Excel": the workbooks asked for (none chosen here).
    Form1->Panel11->click();
    EXPECT_EQ(script.dossiers_dialogues.size(), 1);

    // A workbook given on the command line: Panel46 names it.
    choix_feuille().unite = Unite::meq_l;
    Form1->options.fichier_depart = classeur_exemple();
    crochets().traite_parametre();
    tableau_lu(8, classeur_exemple());
    const QString attendu = QStringLiteral("Tableur ( analyses_labo.xlsx )");
    EXPECT_EQ(Form1->Panel46->text(), attendu);
    EXPECT_EQ(Form1->Panel46->toolTip(), attendu);
}

// The "ESC" panel stops a workbook import: the click reaches it.
TEST_F(ControlesPrincipaux, PanneauEscPendantLImportDUnClasseur)
{
    Form1->delai_ecoute_arret_ms = 0;
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    choix_feuille().unite = Unite::meq_l;
    script.reponses_confirmer = {true};
    bool fini = false, clique = false;
    std::function<void()> cliquer_esc = [&] {
        if (fini) return;
        if (Form1->Panel1->isHidden()) {
            QTimer::singleShot(0, cliquer_esc);
            return;
        }
        clique = true;
        QTest::mouseClick(Form1->Panel_esc, Qt::LeftButton);
    };
    QTimer::singleShot(0, cliquer_esc);
    const bool lu = Form1->importer_classeur(classeur_exemple(), 1, 1);
    fini = true;
    EXPECT_TRUE(clique);
    EXPECT_FALSE(lu);
    EXPECT_TRUE(etat_programme().arret_demande);
    EXPECT_EQ(script.vus.count(ww(1026) + QLatin1Char('\n')), 1);
    EXPECT_EQ(projet().nb_analyse, 0);
    EXPECT_EQ(Form1->Label65->text(), ww(1543));
    EXPECT_FALSE(Form1->operation_en_cours());
}

// Hovering the "?" over the legend explains the legend's column below it.
TEST_F(ControlesPrincipaux, AideDuLabel18)
{
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    auto* label18 = Form1->findChild<QLabel*>(QStringLiteral("Label18"));
    ASSERT_NE(label18, nullptr);
    // At its left edge the label stands over the legend's first column, or
    // left of the cells.
    const QPoint bord(1, label18->height() / 2);
    Form1->Label15->clear();
    QMouseEvent survol(QEvent::MouseMove, QPointF(bord), QPointF(label18->mapToGlobal(bord)), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(label18, &survol);
    EXPECT_EQ(Form1->Label15->text(), ww(239));
}

// --- Legends from the names: the grouping panel follows.

// Answers the question box as the user would, the prefix length typed first.
class InviteAvecLongueur : public InviteScriptee {
public:
    QString longueur;
    QChar message_dlg(const QString& titre, const QString& options, const QString& message,
                      const QString& bouton_oui, const QString& bouton_non) override
    {
        if (Form9 && Form9->Edit2->isVisibleTo(Form9)) Form9->Edit2->setText(longueur);
        return InviteScriptee::message_dlg(titre, options, message, bouton_oui, bouton_non);
    }
};

struct CasLegende {
    const char* nom;
    const char* panneau; // "Panel23" or "Panel65"
    char reponse;
    const char* longueur;
    bool panneau_ouvert_avant;
    int radio9, radio10; // -1: left as it was
    bool panneau_ouvert;
    bool noms_pareils; // the second analysis named as the first: one group to find
};

class LegendeDesNoms : public FenetresNeuves, public ::testing::WithParamInterface<CasLegende> {};

TEST_P(LegendeDesNoms, RadiosEtPanneauDeGroupement)
{
    const CasLegende& c = GetParam();
    InviteAvecLongueur script;
    InviteTemporaire garde(script);
    ASSERT_TRUE(ouvrir_vrn(projet(), fichier_exemple(), true));
    if (c.noms_pareils) {
        Grille& t = tableau().analyses;
        const int nom = t.colonneEntete(u"Nom");
        t.setCells(nom, 2, t.Cells(nom, 1));
    }
    TForm1::OutilsLegende& o = *Form1->outils_legende;
    // Set apart from the expected values, so that a change shows.
    o.RadioGroup9->setItemIndex(c.radio9 == 0 ? 1 : 0);
    o.RadioGroup10->setItemIndex(c.radio10 == 1 ? 0 : 1);
    const int radio9_avant = o.RadioGroup9->ItemIndex(), radio10_avant = o.RadioGroup10->ItemIndex();
    if (c.panneau_ouvert_avant) o.Panel55->click();
    ASSERT_EQ(o.Panel60->isHidden(), !c.panneau_ouvert_avant);
    script.longueur = QString::fromLatin1(c.longueur);
    script.reponses_dlg = {QLatin1Char(c.reponse)};
    Form1->findChild<QPushButton*>(QLatin1String(c.panneau))->click();
    EXPECT_EQ(o.RadioGroup9->ItemIndex(), c.radio9 < 0 ? radio9_avant : c.radio9);
    EXPECT_EQ(o.RadioGroup10->ItemIndex(), c.radio10 < 0 ? radio10_avant : c.radio10);
    EXPECT_EQ(!o.Panel60->isHidden(), c.panneau_ouvert);
    EXPECT_EQ(o.Panel55->isChecked(), c.panneau_ouvert);
    projet().nb_analyse = 0;
    projet().donnees_modifiees = false;
}

INSTANTIATE_TEST_SUITE_P(
    Cas, LegendeDesNoms,
    ::testing::Values(CasLegende{"NomsVersLegende", "Panel23", 'O', "", false, 0, -1, false, false},
                      CasLegende{"LibellesVersLegende", "Panel23", 'N', "", false, 1, -1, false, false},
                      CasLegende{"EchantillonsParNom", "Panel65", 'O', "", false, 0, 0, true, true},
                      CasLegende{"EchantillonsParDebutDeLibelle", "Panel65", 'N', "3", false, 1, 1, true,
                                 false},
                      // An open panel stays open.
                      CasLegende{"PanneauDejaOuvert", "Panel65", 'O', "", true, 0, 0, true, true},
                      // No name shared: no legend made, the panel left as it was.
                      CasLegende{"AucunNomPartage", "Panel65", 'O', "", false, -1, -1, false, false},
                      CasLegende{"Abandon", "Panel65", 'E', "3", false, -1, -1, false, false}),
    [](const auto& i) { return std::string(i.param.nom); });

} // namespace

#include "test_pieces_fenetre_principale.moc"
