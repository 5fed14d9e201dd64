// Quitting and reading a file over unsaved analyses: the questions asked, their
// texts and what each answer does; the folders the file dialogs open at; the
// read time shown after a read.
#include "chemins_test.h"
#include "core/colonnes.h"
#include "core/langue.h"
#include "core/parametres.h"
#include "core/projet.h"
#include "fenetres/fixture_fenetres.h"
#include "io/projet_vrn.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"
#include "ui/diagrammes/diag_schoeller.h"
#include "ui/diagrammes/dialogue_export.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <functional>

namespace {

// The scripted prompts, with something done each time the user is asked.
class InviteEssai : public InviteScriptee {
public:
    std::function<void()> pendant;

    QChar message_dlg(const QString& titre, const QString& options, const QString& message,
                      const QString& bouton_oui, const QString& bouton_non) override
    {
        agir();
        return InviteScriptee::message_dlg(titre, options, message, bouton_oui, bouton_non);
    }
    bool confirmer(const QString& texte) override
    {
        agir();
        return InviteScriptee::confirmer(texte);
    }
    void afficher(const QString& texte) override
    {
        agir();
        InviteScriptee::afficher(texte);
    }
    QString fichier_a_ouvrir(const QString& titre, const QString& dossier, const QString& filtre) override
    {
        agir();
        return InviteScriptee::fichier_a_ouvrir(titre, dossier, filtre);
    }
    QString fichier_a_enregistrer(const QString& titre, const QString& chemin, const QString& filtre) override
    {
        agir();
        return InviteScriptee::fichier_a_enregistrer(titre, chemin, filtre);
    }

private:
    void agir()
    {
        if (pendant) pendant();
    }
};

QString nom_ligne(int r)
{
    return tableau().analyses.Cells(indice(QStringLiteral("Nom")), r);
}

// Every text of a question, for the check that none is a missing message.
QString textes(const QuestionPosee& q)
{
    return q.titre + u'|' + q.message + u'|' + q.bouton_oui + u'|' + q.bouton_non;
}

const QString modifiee = QStringLiteral("Source modifiée");

// The example opened, then one of its analyses edited: unsaved work.
class TravailNonEnregistre : public FenetresNeuves {
protected:
    void SetUp() override
    {
        FenetresNeuves::SetUp();
        // The windows' own French texts: a missing one shows as "ww(n)=?".
        definir_rep_donnees_livrees(QString::fromUtf8(chemins_test::donnees_livrees));
        ASSERT_TRUE(charger_langue(langue_francaise()));
        Form1->show();
        InviteTemporaire garde(script);
        script.reponses_fichiers.push_back(fichier_exemple());
        Form1->Ouvrirunfichierdedonnescomplet1->trigger();
        ASSERT_EQ(::projet().nb_analyse, 20);
        origine = nom_ligne(3);
        script = {};
        // Legends left filled would add their own question to every read.
        Grille& legende = tableau().legende;
        for (int r = 1; r < legende.RowCount(); ++r)
            legende.setCells(1, r, QString());
    }
    void TearDown() override
    {
        etat_programme().liste_messages.clear();
        definir_rep_donnees_livrees(QString());
        FenetresNeuves::TearDown();
    }
    void modifier()
    {
        tableau().analyses.setCells(indice(QStringLiteral("Nom")), 3, modifiee);
        ::projet().donnees_modifiees = true;
    }
    // The saved project holds the edit.
    void modification_dans(const QString& projet)
    {
        ::projet().nb_analyse = 0;
        ASSERT_TRUE(ouvrir_vrn(::projet(), projet, false));
        EXPECT_EQ(nom_ligne(3), modifiee);
    }
    void repondre(const char* reponses)
    {
        for (const char* r = reponses; *r; ++r)
            script.reponses_dlg.push_back(QLatin1Char(*r));
    }
    // The questions whose title is titre.
    int questions_titrees(const QString& titre) const
    {
        int n = 0;
        for (const QuestionPosee& q : script.questions)
            n += q.titre == titre ? 1 : 0;
        return n;
    }
    void sans_message_manquant() const
    {
        for (const QuestionPosee& q : script.questions)
            EXPECT_FALSE(textes(q).contains(QStringLiteral("ww("))) << textes(q).toStdString();
        for (const QString& v : script.vus)
            EXPECT_FALSE(v.contains(QStringLiteral("ww("))) << v.toStdString();
    }
    // The one save question: save, discard or cancel, each said plainly.
    void question_enregistrer_claire(const QuestionPosee& q) const
    {
        EXPECT_EQ(q.options, QStringLiteral("ONE"));
        EXPECT_EQ(q.bouton_oui, QStringLiteral("Enregistrer"));
        EXPECT_EQ(q.bouton_non, QStringLiteral("Ne pas enregistrer"));
        EXPECT_TRUE(q.message.contains(QStringLiteral("Enregistrer")) ||
                    q.message.contains(QStringLiteral("enregistrer")))
            << q.message.toStdString();
    }

    InviteEssai script;
    QString origine;
};

struct CasQuitter {
    const char* nom;
    bool modifiees;
    const char* reponses;
    const char* fichier; // answer to the save dialog; nullptr: not asked
    bool fin;
    bool enregistre;
    bool sauvegarde_auto_gardee;
};

class Quitter : public TravailNonEnregistre, public ::testing::WithParamInterface<CasQuitter> {};

TEST_P(Quitter, UneQuestionUneIssue)
{
    const CasQuitter& c = GetParam();
    if (c.modifiees) modifier();
    ASSERT_TRUE(ecrire_fichier_texte(fichier_sauvegarde_auto(), QStringLiteral("ancienne")).isEmpty());
    repondre(c.reponses);
    const QString projet = chemin(QStringLiteral("fin.vrn"));
    if (c.fichier) script.reponses_fichiers.push_back(c.fichier[0] ? projet : QString());
    // The window's close button pressed while the question is open asks nothing more.
    script.pendant = [] { Form1->close(); };
    InviteTemporaire garde(script);

    Form1->sortie();

    ASSERT_EQ(script.questions.size(), 1);
    sans_message_manquant();
    if (c.modifiees) question_enregistrer_claire(script.questions.front());
    EXPECT_TRUE(script.reponses_dlg.empty());
    EXPECT_TRUE(script.reponses_fichiers.empty());
    EXPECT_EQ(fins_, c.fin ? 1 : 0);
    EXPECT_EQ(QFile::exists(projet), c.enregistre);
    if (c.enregistre) {
        modification_dans(projet);
    } else if (c.modifiees && !c.fin) {
        EXPECT_TRUE(::projet().donnees_modifiees);
        EXPECT_EQ(nom_ligne(3), modifiee);
    }
    EXPECT_EQ(QFile::exists(fichier_sauvegarde_auto()), c.sauvegarde_auto_gardee);

    // A second close request once the run is ending, or after a cancel with the
    // question answered, asks at most the one question of a new quit.
    script.pendant = nullptr;
    const qsizetype avant = script.questions.size();
    Form1->close();
    EXPECT_EQ(script.questions.size(), avant + (c.fin ? 0 : 1));
    EXPECT_EQ(fins_, c.fin ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Fichiers, Quitter,
    ::testing::Values(CasQuitter{"ModifieesEnregistrer", true, "O", "fin.vrn", true, true, false},
                      CasQuitter{"ModifieesNePasEnregistrer", true, "N", nullptr, true, false, false},
                      CasQuitter{"ModifieesAnnuler", true, "E", nullptr, false, false, true},
                      // A save given up in its dialog keeps the program and the data.
                      CasQuitter{"ModifieesEnregistrementAbandonne", true, "O", "", false, false, true},
                      CasQuitter{"NonModifieesQuitter", false, "O", nullptr, true, false, false},
                      CasQuitter{"NonModifieesNon", false, "N", nullptr, false, false, true}),
    [](const ::testing::TestParamInfo<CasQuitter>& i) { return std::string(i.param.nom); });

struct CasOuvrir {
    const char* nom;
    bool modifiees;
    const char* reponses;
    const char* fichier; // answer to the save dialog; nullptr: not asked
    bool remplace;       // the table is the other file's
    int analyses;
    bool enregistre;
    bool modifiees_apres;
};

class OuvrirPardessus : public TravailNonEnregistre, public ::testing::WithParamInterface<CasOuvrir> {};

TEST_P(OuvrirPardessus, DemandeDEnregistrerAvantDeRemplacer)
{
    const CasOuvrir& c = GetParam();
    const QString autre = chemin(QStringLiteral("autre.vrn"));
    ASSERT_TRUE(QFile::copy(fichier_exemple(), autre));
    if (c.modifiees) modifier();
    const QString titre_avant = Form1->windowTitle();
    const QString projet = chemin(QStringLiteral("garde.vrn"));
    script.reponses_fichiers.push_back(autre);
    repondre(c.reponses);
    if (c.fichier) script.reponses_fichiers.push_back(c.fichier[0] ? projet : QString());
    InviteTemporaire garde(script);

    Form1->Ouvrirunfichierdedonnescomplet1->trigger();

    sans_message_manquant();
    EXPECT_TRUE(script.reponses_dlg.empty());
    EXPECT_TRUE(script.reponses_fichiers.empty());
    // The replace / append question, then, before unsaved analyses are replaced,
    // the quit's save question: each once.
    ASSERT_GE(script.questions.size(), 1);
    EXPECT_EQ(script.questions.front().bouton_oui, ww(182));
    const bool question_enregistrer = c.modifiees && c.reponses[0] == 'O';
    ASSERT_EQ(script.questions.size(), question_enregistrer ? 2 : 1);
    if (question_enregistrer) question_enregistrer_claire(script.questions.back());

    EXPECT_EQ(::projet().nb_analyse, c.analyses);
    EXPECT_EQ(nom_ligne(3), c.modifiees && !c.remplace ? modifiee : origine);
    EXPECT_EQ(QFile::exists(projet), c.enregistre);
    EXPECT_EQ(::projet().donnees_modifiees, c.modifiees_apres);
    if (c.enregistre) modification_dans(projet);
    if (c.remplace) {
        EXPECT_TRUE(Form1->windowTitle().endsWith(QStringLiteral("autre.vrn")));
    } else if (c.analyses == 20) {
        EXPECT_EQ(Form1->windowTitle(), titre_avant);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fichiers, OuvrirPardessus,
    ::testing::Values(CasOuvrir{"RemplacerEnregistrer", true,
                                "O"
                                "O",
                                "garde.vrn", true, 20, true, false},
                      CasOuvrir{"RemplacerNePasEnregistrer", true,
                                "O"
                                "N",
                                nullptr, true, 20, false, false},
                      // Cancel leaves everything as it was, the unsaved edit included.
                      CasOuvrir{"RemplacerAnnuler", true,
                                "O"
                                "E",
                                nullptr, false, 20, false, true},
                      CasOuvrir{"RemplacerEnregistrementAbandonne", true,
                                "O"
                                "O",
                                "", false, 20, false, true},
                      // Appending loses nothing: no save question.
                      CasOuvrir{"Ajouter", true, "N", nullptr, false, 40, false, true},
                      CasOuvrir{"AnnulerDesLaPremiereQuestion", true, "E", nullptr, false, 20, false, true},
                      CasOuvrir{"NonModifieeRemplacee", false, "O", nullptr, true, 20, false, false}),
    [](const ::testing::TestParamInfo<CasOuvrir>& i) { return std::string(i.param.nom); });

// The reading time of the status line, in seconds.
double duree_lecture()
{
    const QString t = Form1->Label66->text();
    const QRegularExpression re(ww(972) + QStringLiteral(" : ([0-9]+)[.,]([0-9]) s"));
    const QRegularExpressionMatch m = re.match(t);
    if (!m.hasMatch()) {
        ADD_FAILURE() << "no reading time in <" << t.toStdString() << ">";
        return -1;
    }
    return m.captured(1).toDouble() + m.captured(2).toDouble() / 10;
}

struct CasDuree {
    const char* nom;
    bool modifiees;
    bool legende_remplie; // the group table already has legends: a question comes during the read
    const char* reponses;
};

class DureeDeLecture : public TravailNonEnregistre, public ::testing::WithParamInterface<CasDuree> {};

// Every time the user is asked, the read's clock is put back by the 84 s a user
// may take to answer: the time shown must not hold them.
TEST_P(DureeDeLecture, SansLeTempsDesReponses)
{
    const CasDuree& c = GetParam();
    if (c.modifiees) modifier();
    Grille& legende = tableau().legende;
    for (int r = 1; r < legende.RowCount(); ++r)
        legende.setCells(1, r,
                         c.legende_remplie ? QStringLiteral("groupe ") + QString::number(r) : QString());
    script.reponses_fichiers.push_back(fichier_exemple());
    repondre(c.reponses);
    script.reponses_fichiers.push_back(chemin(QStringLiteral("garde.vrn")));
    script.pendant = [] { liens_lecture().debut_lecture = liens_lecture().debut_lecture.addSecs(-84); };
    InviteTemporaire garde(script);

    Form1->Ouvrirunfichierdedonnescomplet1->trigger();

    EXPECT_TRUE(script.reponses_dlg.empty());
    EXPECT_EQ(questions_titrees(QStringLiteral("Groupes")), c.legende_remplie ? 1 : 0);
    EXPECT_GE(duree_lecture(), 0);
    EXPECT_LT(duree_lecture(), 60) << Form1->Label66->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Fichiers, DureeDeLecture,
                         ::testing::Values(CasDuree{"Ajouter", false, false, "N"},
                                           CasDuree{"RemplacerApresEnregistrement", true, false, "OO"},
                                           CasDuree{"QuestionPendantLaLecture", false, true, "OO"}),
                         [](const ::testing::TestParamInfo<CasDuree>& i) {
                             return std::string(i.param.nom);
                         });

// Where the open, save and export dialogs start, and the folder the bottom bar names.
class DossierDesDialogues : public FenetresNeuves {
protected:
    void TearDown() override
    {
        if (Form6) Form6->hide();
        FenetresNeuves::TearDown();
    }
    // The folders the open, save and image-export dialogs start at, all cancelled.
    QStringList dossiers_de_depart()
    {
        InviteScriptee script;
        InviteTemporaire garde(script);
        script.reponses_fichiers = {QString(), QString(), QString()};
        Form1->Panel12->click();
        Form1->Panel14->click();
        Form6->ouvrir_export(Form4->cle_export, QLatin1Char('F'));
        Form6->BitBtn1->click();
        QStringList l;
        for (const QString& d : script.dossiers_dialogues)
            l.append(QFileInfo(d).isDir() ? QDir(d).absolutePath() : QFileInfo(d).absolutePath());
        return l;
    }
};

TEST_F(DossierDesDialogues, LeDossierDuProjetSinonLeDernierUtilise)
{
    // Never the settings folder, even when an older run left it as the last one.
    ecrire_variable(etat_programme().fichier_parametre, QStringLiteral("rep_vrn"),
                    rep_programme_sans_barre());
    ecrire_variable(etat_programme().fichier_parametre, QStringLiteral("rep_image"), rep_programme());
    ::projet().nb_analyse = 1; // so that the save dialog is offered
    const QString maison = QDir::homePath();
    EXPECT_EQ(dossiers_de_depart(), QStringList(3, maison));
    EXPECT_EQ(Form1->Label13->text(), maison);

    // The last folder used, without a project.
    const QString ailleurs = chemin(QStringLiteral("ailleurs"));
    ASSERT_TRUE(QDir().mkpath(ailleurs));
    ecrire_variable(etat_programme().fichier_parametre, QStringLiteral("rep_vrn"), ailleurs);
    EXPECT_EQ(dossiers_de_depart(), QStringList(3, ailleurs));

    // With a project, its folder; the bar names it too.
    ::projet().nb_analyse = 0;
    {
        InviteScriptee script;
        InviteTemporaire garde(script);
        script.reponses_fichiers.push_back(fichier_exemple());
        Form1->Ouvrirunfichierdedonnescomplet1->trigger();
    }
    ASSERT_EQ(::projet().nb_analyse, 20);
    const QString projet = QFileInfo(fichier_exemple()).absolutePath();
    EXPECT_EQ(Form1->Label13->text(), projet);
    ecrire_variable(etat_programme().fichier_parametre, QStringLiteral("rep_vrn"), ailleurs);
    ecrire_variable(etat_programme().fichier_parametre, QStringLiteral("rep_image"), ailleurs);
    EXPECT_EQ(dossiers_de_depart(), QStringList(3, projet));
}

} // namespace
