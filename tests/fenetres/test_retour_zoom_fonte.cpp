#include "app/form1.h"
#include "chemins_test.h"
#include "core/colonnes.h"
#include "core/etat_programme.h"
#include "core/langue.h"
#include "core/projet.h"
#include "fenetres/fixture_fenetres.h"
#include "platform/invite.h"
#include "ui/commun/diag_base.h"
#include "ui/diagrammes/diag_piper.h"
#include "ui/diagrammes/diag_schoeller.h"
#include "ui/diagrammes/diag_stadler.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

namespace {

// The example project in the program's own windows.
class ExempleOuvert : public FenetresNeuves {
protected:
    void SetUp() override
    {
        FenetresNeuves::SetUp();
        garde_ = std::make_unique<InviteTemporaire>(script);
        const QString projet = chemin(QStringLiteral("exemple.vrn"));
        ASSERT_TRUE(QFile::copy(fichier_exemple(), projet));
        script.reponses_fichiers.push_back(projet);
        Form1->Ouvrirunfichierdedonnescomplet1->trigger();
        ASSERT_EQ(::projet().nb_analyse, 20);
    }
    void TearDown() override
    {
        garde_.reset();
        FenetresNeuves::TearDown();
    }
    template <class W> static W* controle(QWidget* f, const char* nom)
    {
        W* w = f->findChild<W*>(QLatin1String(nom));
        EXPECT_NE(w, nullptr) << nom;
        return w;
    }
    InviteScriptee script;
    std::unique_ptr<InviteTemporaire> garde_;
};

// "Tableau" and Esc leave the Stabler window with the size a fresh window
// opens with, as Schoeller, Stiff and XY do: a zoom there no longer becomes
// the size of the next diagram.
TEST_F(ExempleOuvert, StablerRemetLaTailleEnPartant)
{
    const std::function<void()> sorties[] = {
        [] { controle<QPushButton>(Form11, "Panel2")->click(); },
        [] { QTest::keyClick(Form11, Qt::Key_Escape); },
    };
    for (const auto& sortir : sorties) {
        Form1->StadlerPanel54Click();
        controle<QPushButton>(Form11, "Button5")->click();
        controle<QPushButton>(Form11, "Button5")->click();
        ASSERT_GT(etat_programme().ecran.larg, etat_programme().ecran.larg_init);
        sortir();
        EXPECT_EQ(etat_programme().ecran.larg, etat_programme().ecran.larg_init);
        EXPECT_EQ(etat_programme().ecran.haut, etat_programme().ecran.haut_init);
        EXPECT_FALSE(Form11->isVisible());
        EXPECT_TRUE(Form1->isEnabled());
    }
}

// The wheel zooms the Schoeller drawing once the wheel event is over; the
// image that took the event lives until then.
TEST_F(ExempleOuvert, MoletteSchoellerZoomeApresLEvenement)
{
    Form1->Zoomparmolette1->setChecked(true);
    Form1->SchoellerBoutonClick();
    const QPointer<QLabel> image = Form4->Image1;
    ASSERT_FALSE(image.isNull());
    const int largeur = image->width();
    const QPointF p(10, 10);
    // Wheel up: "-".
    QWheelEvent roue(p, image->mapToGlobal(p), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(image, &roue);
    EXPECT_EQ(Form4->Image1, image);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(image.isNull());
    ASSERT_NE(Form4->Image1, nullptr);
    EXPECT_LT(Form4->Image1->width(), largeur);
}

// The Schoeller "Fonte" button shows the name of the font chosen, in that font,
// as the other windows' buttons do.
TEST_F(ExempleOuvert, FonteSchoellerMontreLeNomChoisi)
{
    Form1->SchoellerBoutonClick();
    const QStringList familles = QFontDatabase::families();
    ASSERT_FALSE(familles.isEmpty());
    const QString famille = familles.last();
    QTimer::singleShot(0, [famille] {
        auto* d = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->setCurrentFont(QFont(famille));
        d->accept();
    });
    auto* fonte = controle<QPushButton>(Form4, "Button10");
    fonte->click();
    const QString choisie = Form4->police_options.nom;
    EXPECT_FALSE(choisie.isEmpty());
    EXPECT_EQ(fonte->text(), choisie);
    EXPECT_EQ(fonte->font().family(), QFont(choisie).family());
}

// The ternary "affectation" says how many analyses have no place in the
// triangle: their group stays as it was.
TEST_F(ExempleOuvert, AffectationTernaireCompteLesAnalysesSansPlace)
{
    Form1->Roches_Panel59Click();
    script.reponses_fichiers.push_back(
        QDir::cleanPath((QString::fromUtf8(chemins_test::donnees) +
                         QStringLiteral("/../../examples/facies_anionique.ternaire.txt"))));
    Form3->SpeedButton6Click();
    ASSERT_EQ(Form3->nb_droites, 3);
    Grille& g = tableau().analyses;
    const int groupe = indice(QStringLiteral("Groupe"));
    const QString groupe_3 = g.Cells(groupe, 3), groupe_7 = g.Cells(groupe, 7);
    g.setCells(indice(QStringLiteral("Cl")), 3, QString());
    g.setCells(indice(QStringLiteral("Cl")), 7, QStringLiteral("n.d."));

    const struct {
        QChar reponse;
        bool compte;
    } cas[] = {{QLatin1Char('N'), false}, {QLatin1Char('O'), true}};
    for (const auto& c : cas) {
        script.vus.clear();
        script.reponses_dlg.push_back(c.reponse);
        controle<QPushButton>(Form3, "affectation_auto_Button")->click();
        EXPECT_EQ(script.vus.contains(ww(1980).arg(2)), c.compte) << script.vus.join(u'|').toStdString();
    }
    EXPECT_EQ(g.Cells(groupe, 3), groupe_3);
    EXPECT_EQ(g.Cells(groupe, 7), groupe_7);

    // Every analysis placed: nothing to tell.
    g.setCells(indice(QStringLiteral("Cl")), 3, QStringLiteral("1"));
    g.setCells(indice(QStringLiteral("Cl")), 7, QStringLiteral("1"));
    script.vus.clear();
    script.reponses_dlg.push_back(QLatin1Char('O'));
    controle<QPushButton>(Form3, "affectation_auto_Button")->click();
    EXPECT_FALSE(script.vus.join(u'|').contains(ww(1980).mid(2))) << script.vus.join(u'|').toStdString();
}

} // namespace
