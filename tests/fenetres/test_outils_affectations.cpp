// Group assignments that keep the legends' meaning: the clustering's write-back
// (asked, legends it does not need kept, undone as the others), the legend
// sort that takes the samples with it, and the question boxes of the legend
// tools with one named action beside "Annuler".
#include "app/form1.h"
#include "app/form1_legende.h"
#include "chemins_test.h"
#include "core/colonnes.h"
#include "core/langue.h"
#include "core/projet.h"
#include "fenetres/fixture_fenetres.h"
#include "io/projet_vrn.h"
#include "platform/invite.h"
#include "render/chd_calcul.h"
#include "ui/commun/invite_fenetres.h"
#include "ui/commun/u_message_dlg.h"
#include "ui/graphes/diag_xy.h"
#include "ui/graphes/module_chd.h"
#include "ui/widgets/vue_grille.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The example's 20 waters and 5 legends, the prompt scripted.
class Affectations : public FenetresNeuves {
protected:
    void SetUp() override
    {
        FenetresNeuves::SetUp();
        garde_ = std::make_unique<InviteTemporaire>(script);
        script.reponses_fichiers.push_back(fichier_exemple());
        Form1->Ouvrirunfichierdedonnescomplet1->trigger();
        ASSERT_EQ(projet().nb_analyse, 20);
        script.vus.clear();
        script.questions.clear();
    }
    void TearDown() override
    {
        garde_.reset();
        FenetresNeuves::TearDown();
    }
    static Grille& table() { return tableau().analyses; }
    static Grille& legende() { return tableau().legende; }
    static QString groupe(int r) { return table().Cells(indice(u"Groupe"_qs), r); }
    static QStringList groupes()
    {
        QStringList l;
        for (int r = 1; r <= projet().nb_analyse; ++r)
            l << groupe(r);
        return l;
    }
    static QStringList legendes(int jusqua = 30)
    {
        QStringList l;
        for (int r = 1; r <= jusqua; ++r)
            l << legende().Cells(1, r);
        return l;
    }
    // The legend text each sample reads through its group number.
    static QStringList legendes_des_echantillons()
    {
        QStringList l;
        for (int r = 1; r <= projet().nb_analyse; ++r) {
            bool ok = false;
            const int g = groupe(r).trimmed().toInt(&ok);
            l << (ok && g >= 1 && g <= 30 ? legende().Cells(1, g) : QStringLiteral("<%1>").arg(groupe(r)));
        }
        return l;
    }
    // A list of columns for the clustering, as the R export saves it.
    void liste_chd(const QStringList& colonnes)
    {
        Grille g(table().ColCount(), 2);
        for (int c = 0; c < table().ColCount(); ++c)
            g.setCells(c, 0, table().Cells(c, 0));
        for (const QString& nom : colonnes)
            g.setCells(indice(nom), 1, QStringLiteral("x"));
        ASSERT_EQ(enregistrer_liste_colonnes(g, fichier_liste_chd(), 1), QString());
    }
    // Analyses 1..10 low, 11..20 high on Ca, Mg and Cl: two clusters.
    static void deux_paquets()
    {
        for (int r = 1; r <= 20; ++r)
            for (const char* ion : {"Ca", "Mg", "Cl"})
                table().setCells(indice(QLatin1String(ion)), r, r <= 10 ? u"1"_qs : u"100"_qs);
    }

    InviteScriptee script;

private:
    std::unique_ptr<InviteTemporaire> garde_;
};

struct CasClassement {
    const char* nom;
    std::vector<const char*> legendes_avant; // rows 1..
    bool oui;
    const char* remplacees;                  // lines the question lists, joined by '|'; nullptr: none listed
    std::vector<const char*> legendes_apres; // rows 1..
};

class AffectationCHD : public Affectations, public ::testing::WithParamInterface<CasClassement> {};

// The question names the legends that go; the others stay; the main window's
// "Annuler la dernière modification" puts groups and legends back.
TEST_P(AffectationCHD, DemandeGardeEtSAnnule)
{
    const CasClassement& c = GetParam();
    for (int r = 1; r <= 30; ++r)
        legende().setCells(
            1, r, r <= int(c.legendes_avant.size()) ? QString::fromUtf8(c.legendes_avant[r - 1]) : QString());
    const QStringList groupes_avant = groupes(), legendes_avant = legendes();
    liste_chd({u"Ca"_qs, u"Mg"_qs, u"Cl"_qs});
    deux_paquets();
    Form_CHD->Button_import_vrn->click();
    ASSERT_EQ(Form_CHD->Label14->text(), u"2 groupes"_qs);

    script.vus.clear();
    script.reponses_confirmer = {c.oui};
    Form_CHD->Button_exporter->click();
    ASSERT_EQ(script.vus.size(), 1);
    const QString question = script.vus[0];
    EXPECT_TRUE(question.startsWith(u" Affecter ces 2 groupes aux 20 échantillons ?"_qs))
        << question.toStdString();
    if (c.remplacees) {
        EXPECT_TRUE(question.contains(ww(1961)));
        for (const QString& l : QString::fromUtf8(c.remplacees).split(u'|'))
            EXPECT_TRUE(question.contains(l)) << l.toStdString() << "\n" << question.toStdString();
    } else {
        EXPECT_FALSE(question.contains(ww(1961))) << question.toStdString();
    }
    QStringList attendues;
    for (const char* l : c.legendes_apres)
        attendues << QString::fromUtf8(l);
    EXPECT_EQ(legendes(int(attendues.size())), attendues);
    if (!c.oui) {
        EXPECT_EQ(groupes(), groupes_avant);
        return;
    }
    // The diagrams' group tables follow the new legends.
    EXPECT_EQ(Form2->StringGrid2.Cells(2, 1), u"gr1"_qs);
    EXPECT_NE(groupes(), groupes_avant);

    script.reponses_dlg = {u'O'};
    Form1->outils_legende->Panel62->click();
    EXPECT_EQ(groupes(), groupes_avant);
    EXPECT_EQ(legendes(), legendes_avant);
}

INSTANTIATE_TEST_SUITE_P(
    Outils, AffectationCHD,
    ::testing::Values(
        CasClassement{"legendes_du_projet",
                      {"Karst calcaire", "Gypse et évaporites", "Socle granitique", "Eaux thermales",
                       "Eau de mer et mélanges"},
                      true,
                      "1  Karst calcaire  ->  gr1|2  Gypse et évaporites  ->  gr2",
                      {"gr1", "gr2", "Socle granitique", "Eaux thermales", "Eau de mer et mélanges", ""}},
        CasClassement{"non",
                      {"Karst calcaire", "Gypse et évaporites", "Socle granitique"},
                      false,
                      "1  Karst calcaire  ->  gr1",
                      {"Karst calcaire", "Gypse et évaporites", "Socle granitique"}},
        // Nothing of the user's is lost: the question lists nothing.
        CasClassement{
            "legendes_vides_ou_deja_gr", {"", "gr2", "garde"}, true, nullptr, {"gr1", "gr2", "garde"}}),
    [](const auto& i) { return std::string(i.param.nom); });

// A list saved for the R export holds "Nom" and "Groupe": they are skipped and
// the window says so; with fewer than two measurements left, no run.
TEST_F(Affectations, ListeAvecNomEtGroupe)
{
    const struct {
        const char* nom;
        QStringList colonnes;
        bool calcule;
    } cas[] = {{"deux_mesures", {u"Nom"_qs, u"Groupe"_qs, u"Ca"_qs, u"Mg"_qs}, true},
               {"une_mesure", {u"Nom"_qs, u"Libellé"_qs, u"Ca"_qs}, false}};
    for (const auto& c : cas) {
        Form_CHD->etat_chd() = EtatCHD{};
        liste_chd(c.colonnes);
        script.vus.clear();
        Form_CHD->Button_import_vrn->click();
        QStringList ignorees;
        for (const QString& n : c.colonnes)
            if (n != u"Ca"_qs && n != u"Mg"_qs) ignorees << n;
        const QString dit = ww(1965).arg(ignorees.join(QStringLiteral(", ")));
        if (c.calcule) {
            EXPECT_EQ(Form_CHD->etat_chd().entetes_chd, (QStringList{u"Ca"_qs, u"Mg"_qs})) << c.nom;
            EXPECT_TRUE(Form_CHD->Label22->text().contains(dit)) << Form_CHD->Label22->text().toStdString();
            for (const QString& v : script.vus)
                EXPECT_FALSE(v.contains(u"n'est pas un nombre"_qs)) << v.toStdString();
        } else {
            ASSERT_FALSE(script.vus.isEmpty()) << c.nom;
            EXPECT_TRUE(script.vus.last().contains(dit)) << script.vus.last().toStdString();
            EXPECT_TRUE(Form_CHD->etat_chd().GroupMap.empty()) << c.nom;
        }
    }
}

struct CasTri {
    const char* nom;
    int depuis;
    std::vector<const char*> legendes; // rows 1..
    std::vector<const char*> triees;   // rows 1.. after the sort
};

class TriLegende : public Affectations, public ::testing::WithParamInterface<CasTri> {};

// "Trier" through the main window's button: every sample keeps its legend text.
TEST_P(TriLegende, LesEchantillonsSuiventLeurLegende)
{
    const CasTri& c = GetParam();
    for (int r = 1; r <= 30; ++r)
        legende().setCells(1, r,
                           r <= int(c.legendes.size()) ? QString::fromUtf8(c.legendes[r - 1]) : QString());
    // Samples of every group of the legend, one in group 29, one without.
    for (int r = 1; r <= 20; ++r)
        table().setCells(indice(u"Groupe"_qs), r,
                         r == 19   ? u"29"_qs
                         : r == 20 ? QString()
                                   : QString::number(1 + (r - 1) % int(c.legendes.size())));
    const QStringList avant = legendes_des_echantillons();
    legende().Row = c.depuis;
    script.reponses_confirmer = {true};
    Form1->outils_legende->Panel67->click();
    ASSERT_EQ(script.vus.size(), 1);
    EXPECT_TRUE(script.vus[0].contains(ww(1962)));
    QStringList attendues;
    for (const char* l : c.triees)
        attendues << QString::fromUtf8(l);
    EXPECT_EQ(legendes(int(attendues.size())), attendues);
    EXPECT_EQ(legendes_des_echantillons(), avant);
    EXPECT_EQ(groupe(20), QString());
    EXPECT_TRUE(projet().donnees_modifiees);

    // Declined: nothing moves.
    const QStringList groupes_apres = groupes();
    script.reponses_confirmer = {false};
    Form1->outils_legende->Panel67->click();
    EXPECT_EQ(groupes(), groupes_apres);
}

INSTANTIATE_TEST_SUITE_P(
    Outils, TriLegende,
    ::testing::Values(CasTri{"projet",
                             1,
                             {"Karst calcaire", "Gypse et évaporites", "Socle granitique", "Eaux thermales",
                              "Eau de mer et mélanges"},
                             {"Eau de mer et mélanges", "Eaux thermales", "Gypse et évaporites",
                              "Karst calcaire", "Socle granitique"}},
                      // Rows above the current one stay; an empty legend with samples goes after the others.
                      CasTri{"depuis_la_ligne_2_avec_un_trou",
                             2,
                             {"zeta", "gamma", "", "alpha", "Beta"},
                             {"zeta", "alpha", "Beta", "gamma", ""}}),
    [](const auto& i) { return std::string(i.param.nom); });

// "Nom/Libellé => Légende" says that the analyses' groups change, and
// "Annuler la dernière modification" puts groups and legends back.
TEST_F(Affectations, NomsVersLegendeDitEtAnnuleLeChangementDeGroupes)
{
    Form1->show();
    const QStringList groupes_avant = groupes(), legendes_avant = legendes();
    ASSERT_NE(groupes_avant.join(QString()), QString());
    const struct {
        QChar reponse;
        const char16_t* colonne;
    } cas[] = {{u'O', u"Nom"}, {u'N', u"Libellé"}};
    for (const auto& c : cas) {
        script.questions.clear();
        script.reponses_dlg = {c.reponse};
        Form1->Panel23->click();
        ASSERT_EQ(script.questions.size(), 1);
        EXPECT_TRUE(script.questions[0].message.contains(u"« Groupe » actuel est remplacé"_qs))
            << script.questions[0].message.toStdString();
        for (int r = 1; r <= 20; ++r) {
            EXPECT_EQ(groupe(r), QString::number(r));
            EXPECT_EQ(legende().Cells(1, r), table().Cells(indice(QString::fromUtf16(c.colonne)), r));
        }

        script.reponses_dlg = {u'O'};
        script.vus.clear();
        Form1->outils_legende->Panel62->click();
        EXPECT_FALSE(script.vus.contains(ww(1851)));
        EXPECT_EQ(groupes(), groupes_avant);
        EXPECT_EQ(legendes(), legendes_avant);
    }
}

// "Echantillons => Légende" in the real question box: every field stands
// inside the box, and no shared name leaves the legend and the groups as
// they were.
TEST_F(Affectations, EchantillonsVersLegendeSansGroupeTrouve)
{
    Form1->show();
    ASSERT_NE(Form9, nullptr);
    const QStringList groupes_avant = groupes(), legendes_avant = legendes();
    InviteFenetres fenetres;
    InviteTemporaire garde(fenetres);
    QStringList hors_boite, chevauchements, messages;
    int questions = 0;
    QTimer veille;
    QObject::connect(&veille, &QTimer::timeout, [&] {
        QWidget* boite = QApplication::activeModalWidget();
        if (boite != Form9 || !Form9->isVisible()) {
            // The message that follows, in a box of its own.
            if (const auto* m = qobject_cast<QMessageBox*>(boite)) messages << m->text();
            if (boite) boite->close();
            return;
        }
        if (!Form9->Edit2->isVisible()) {
            // The message that follows.
            messages << Form9->Label1->text();
            Form9->done(TForm9::mrOk);
            return;
        }
        ++questions;
        QList<QWidget*> visibles;
        for (QWidget* w : Form9->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible()) visibles << w;
        for (QWidget* w : visibles) {
            if (!Form9->rect().contains(w->geometry())) hors_boite << w->objectName();
            for (QWidget* autre : visibles)
                if (w < autre && w != Form9->Image1 && autre != Form9->Image1 &&
                    w->geometry().intersects(autre->geometry()))
                    chevauchements << w->objectName() + u'/' + autre->objectName();
        }
        EXPECT_TRUE(Form9->Label4->isVisible());
        QTest::mouseClick(Form9->Button2P, Qt::LeftButton);
    });
    veille.start(10);
    Form1->Panel65->click();
    veille.stop();
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(hors_boite, QStringList());
    EXPECT_EQ(chevauchements, QStringList());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(u"0 groupes"_qs)) << messages[0].toStdString();
    EXPECT_EQ(legendes(), legendes_avant);
    EXPECT_EQ(groupes(), groupes_avant);
    EXPECT_FALSE(Form9->Edit2->isVisible());
}

// The legend tools' questions: one named action and the box's own "Annuler";
// Escape (E) and the action's letter are the only answers.
TEST_F(Affectations, QuestionsAUneActionNommee)
{
    Form1->show();
    const struct {
        const char* nom;
        std::function<void()> clic;
        QString bouton;
    } cas[] = {
        {"Effacer", [] { Form1->outils_legende->Panel53->click(); }, ww(292)},
        {"Coller", [] { Form1->outils_legende->Panel56->click(); }, ww(1970)},
        {"Désaffecter", [] { Form1->outils_legende->Panel63->click(); }, ww(1969)},
        {"1..30", [] { Form1->Button22Click(); }, ww(1971)},
    };
    for (const auto& c : cas) {
        script.questions.clear();
        script.reponses_dlg = {u'E'};
        const QStringList avant = groupes() + legendes();
        c.clic();
        ASSERT_EQ(script.questions.size(), 1) << c.nom;
        EXPECT_EQ(script.questions[0].options, u"OE"_qs) << c.nom;
        EXPECT_EQ(script.questions[0].bouton_oui, c.bouton) << c.nom;
        EXPECT_NE(c.bouton, ww(134)) << c.nom;
        EXPECT_EQ(groupes() + legendes(), avant) << c.nom;
    }
}

// The real box: with options "OE" two panels show, each with its own caption;
// the input field of "=> 1..30" stands under the text, beside its caption.
TEST_F(Affectations, BoiteDeQuestionReelle)
{
    ASSERT_NE(Form9, nullptr);
    Form9->Edit1->setText(u"5"_qs);
    Form9->Label3->setText(ww(721));
    Form9->Edit1->show();
    Form9->Label3->show();
    QStringList visibles;
    QRect texte, champ, legende_champ;
    QString titre_police;
    QTimer::singleShot(0, Form9, [&] {
        for (const PanneauReponse* p : Form9->findChildren<PanneauReponse*>())
            if (p->isVisible()) visibles << p->text();
        texte = Form9->Label1->geometry();
        champ = Form9->Edit1->geometry();
        legende_champ = Form9->Label3->geometry();
        Form9->reject();
    });
    Form9->message_dlg(QStringLiteral(" Adapter le nom du fichier de FORMATAGE à la période ciblée"),
                       u"OE"_qs, ww(688) + u"\r\r"_qs + ww(689) + u" 5 ?"_qs, ww(1971), QString());
    Form9->Edit1->hide();
    Form9->Label3->hide();
    visibles.sort();
    EXPECT_EQ(visibles.size(), 2) << visibles.join(u'|').toStdString();
    EXPECT_TRUE(visibles.contains(ww(1971)));
    EXPECT_FALSE(champ.intersects(texte));
    EXPECT_FALSE(champ.intersects(legende_champ));
    EXPECT_GE(legende_champ.width(), Form9->Label3->fontMetrics().horizontalAdvance(ww(721)));
    // The long title fits its line.
    EXPECT_LE(Form9->Label2->fontMetrics().horizontalAdvance(Form9->Label2->text()), Form9->Label2->width());
}

} // namespace
