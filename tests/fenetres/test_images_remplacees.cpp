#include "app/form1.h"
#include "core/projet.h"
#include "fenetres/fixture_fenetres.h"
#include "fenetres/souris_image.h"
#include "platform/invite.h"
#include "ui/commun/diag_base.h"
#include "ui/diagrammes/diag_piper.h"
#include "ui/diagrammes/diag_schoeller.h"
#include "ui/diagrammes/diag_stiff.h"
#include "ui/graphes/diag_xy.h"
#include "ui/graphes/riverside_wilcox.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QWheelEvent>

#include <functional>

namespace {

// A redraw asked by an event of a diagram's image replaces that image: the
// event ends on the image it started on, the new image comes once it is over
// and the old one is freed then. Each case was a crash under random events.
class ImagesRemplacees : public FenetresNeuves {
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
        Form1->Zoomparmolette1->setChecked(true);
    }
    void TearDown() override
    {
        garde_.reset();
        FenetresNeuves::TearDown();
    }
    InviteScriptee script;
    std::unique_ptr<InviteTemporaire> garde_;
};

void roue(QWidget* cible, int sens)
{
    const QPointF p(20, 20);
    QWheelEvent e(p, cible->mapToGlobal(p), QPoint(), QPoint(0, sens), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(cible, &e);
}

void clic_maj(QWidget* cible)
{
    const QPoint p(30, 30);
    QMouseEvent appui(QEvent::MouseButtonPress, QPointF(p), cible->mapToGlobal(QPointF(p)), Qt::LeftButton,
                      Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(cible, &appui);
    QMouseEvent relache(QEvent::MouseButtonRelease, QPointF(p), cible->mapToGlobal(QPointF(p)),
                        Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    QApplication::sendEvent(cible, &relache);
}

TEST_F(ImagesRemplacees, LaNouvelleImageVientApresLEvenement)
{
    const struct {
        const char* cas;
        std::function<TFormDiagramme*()> ouvrir;
        std::function<void(QWidget*)> evenement;
    } cas[] = {
        {"Schoeller, molette",
         [] {
             Form1->SchoellerBoutonClick();
             return static_cast<TFormDiagramme*>(Form4);
         },
         [](QWidget* i) { roue(i, -120); }},
        {"Stiff, molette",
         [] {
             Form1->StiffBoutonClick();
             return static_cast<TFormDiagramme*>(Form5);
         },
         [](QWidget* i) { roue(i, 120); }},
        {"Piper, molette",
         [] {
             Form1->piper();
             return static_cast<TFormDiagramme*>(Form3);
         },
         [](QWidget* i) { roue(i, -120); }},
        {"XY, molette",
         [] {
             Form1->autres_Button8Click();
             return static_cast<TFormDiagramme*>(Form2);
         },
         [](QWidget* i) { roue(i, 120); }},
        {"XY, Maj + clic",
         [] {
             Form1->autres_Button8Click();
             return static_cast<TFormDiagramme*>(Form2);
         },
         clic_maj},
        {"Riverside, Maj + clic",
         [] {
             Form1->Panel42Click();
             return static_cast<TFormDiagramme*>(Form10);
         },
         clic_maj},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        TFormDiagramme* f = c.ouvrir();
        ASSERT_NE(f, nullptr);
        QCoreApplication::processEvents();
        const QPointer<QLabel> avant = f->Image1;
        ASSERT_FALSE(avant.isNull());
        c.evenement(avant);
        // The event is over on the image it began on.
        EXPECT_EQ(f->Image1, avant);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_NE(f->Image1, nullptr);
        EXPECT_TRUE(avant.isNull()) << "the replaced image is freed";
        Form1->retour_du_diagramme(f);
    }
}

// The Riverside information label lives on the image: a redraw between a
// press and its release (the group chooser answered meanwhile, a "Valider")
// must not leave the release working on the label of the freed image.
TEST_F(ImagesRemplacees, LEtiquetteRiversideSuitLaNouvelleImage)
{
    Form1->Panel42Click();
    QCoreApplication::processEvents();
    const QPointer<QLabel> image = Form10->Image1;
    ASSERT_FALSE(image.isNull());
    souris_sur(image, QEvent::MouseButtonPress, QPoint(40, 40), Qt::LeftButton, Qt::LeftButton);
    Form10->Button1Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(image.isNull());
    souris_sur(Form10->Image1, QEvent::MouseButtonRelease, QPoint(60, 60), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(Form10->glissement_en_cours);
}

} // namespace
