#include "app/form1.h"
#include "app/liaisons_diagrammes.h"
#include "core/colonnes.h"
#include "core/langue.h"
#include "core/projet.h"
#include "fenetres/fixture_fenetres.h"
#include "fenetres/souris_image.h"
#include "platform/invite.h"
#include "ui/commun/diag_base.h"
#include "ui/commun/form_constante.h"
#include "ui/commun/u_message_dlg.h"
#include "ui/diagrammes/diag_piper.h"
#include "ui/diagrammes/diag_schoeller.h"
#include "ui/diagrammes/diag_stadler.h"
#include "ui/diagrammes/diag_stiff.h"
#include "ui/diagrammes/dialogue_export.h"
#include "ui/diagrammes/groupe.h"
#include "ui/fenetres/choix_feuille_xls.h"
#include "ui/graphes/diag_xy.h"
#include "ui/graphes/korjinski.h"
#include "ui/graphes/module_chd.h"
#include "ui/graphes/ph.h"
#include "ui/graphes/riverside_wilcox.h"
#include "ui/graphes/stat.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFontDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <functional>
#include <random>

namespace {

// Events per window in the suite: a few thousand in all, within a minute;
// several times slower under the sanitizers, so fewer there.
#if defined(__SANITIZE_ADDRESS__)
constexpr int evenements_par_fenetre = 120;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int evenements_par_fenetre = 120;
#else
constexpr int evenements_par_fenetre = 300;
#endif
#else
constexpr int evenements_par_fenetre = 300;
#endif

// Every warning or error Qt reports while a test runs: each one is a defect
// of the program (an editor that does not belong to its view, a widget freed
// twice, a connection to nothing...).
QStringList* avertissements_qt = nullptr;

void noter_message_qt(QtMsgType type, const QMessageLogContext&, const QString& texte)
{
    if (type == QtDebugMsg || type == QtInfoMsg || avertissements_qt == nullptr) return;
    // What the headless platform cannot do (raise a window, size hints) is not the program's.
    if (texte.startsWith(QLatin1String("This plugin does not support"))) return;
    avertissements_qt->append(texte);
}

class AvertissementsQt {
public:
    AvertissementsQt() : precedent_(qInstallMessageHandler(noter_message_qt)) { avertissements_qt = &liste; }
    ~AvertissementsQt()
    {
        avertissements_qt = nullptr;
        qInstallMessageHandler(precedent_);
    }
    AvertissementsQt(const AvertissementsQt&) = delete;
    AvertissementsQt& operator=(const AvertissementsQt&) = delete;
    QStringList liste;

private:
    QtMessageHandler precedent_;
};

// The scripted prompt with answers drawn from the test's own sequence: every
// question gets a random yes, no or cancel, every file dialog is cancelled
// (so nothing is saved, nothing else opened).
class InviteAleatoire : public InviteScriptee {
public:
    explicit InviteAleatoire(std::mt19937& hasard) : hasard_(hasard) {}
    QChar message_dlg(const QString& titre, const QString& options, const QString& message,
                      const QString& oui, const QString& non) override
    {
        reponses_dlg.push_back(QStringLiteral("ONE")[static_cast<int>(hasard_() % 3)]);
        return InviteScriptee::message_dlg(titre, options, message, oui, non);
    }
    bool confirmer(const QString& texte) override
    {
        reponses_confirmer.push_back(hasard_() % 2 == 0);
        return InviteScriptee::confirmer(texte);
    }
    QString fichier_a_enregistrer(const QString& titre, const QString& chemin, const QString& filtre) override
    {
        ++enregistrements_demandes;
        return InviteScriptee::fichier_a_enregistrer(titre, chemin, filtre);
    }
    int enregistrements_demandes = 0;

private:
    std::mt19937& hasard_;
};

// Modal dialogs the program opens by itself (colours, fonts) and context
// menus: closed as soon as they show, as a user pressing Escape would, except
// the window under test.
class FermeDialogues {
public:
    FermeDialogues()
    {
        minuterie_.setInterval(5);
        QObject::connect(&minuterie_, &QTimer::timeout, [this] {
            // A context menu or an open list waits in its own loop: it closes as a click elsewhere would.
            if (QWidget* menu = QApplication::activePopupWidget()) {
                menu->close();
                return;
            }
            QWidget* m = QApplication::activeModalWidget();
            if (m == nullptr || m == epargnee) return;
            ++fermes;
            if (auto* d = qobject_cast<QDialog*>(m))
                d->reject();
            else
                m->close();
        });
        minuterie_.start();
    }
    QPointer<QWidget> epargnee;
    int fermes = 0;

private:
    QTimer minuterie_;
};

// Deferred deletions are done as the program's event loop does them once an
// event is over.
void fin_evenement()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class EvenementsAleatoires : public FenetresNeuves {
protected:
    void SetUp() override
    {
        FenetresNeuves::SetUp();
        garde_ = std::make_unique<InviteTemporaire>(script);
        projet = chemin(QStringLiteral("exemple.vrn"));
        ASSERT_TRUE(QFile::copy(fichier_exemple(), projet));
        QFile f(projet);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        contenu_initial = f.readAll();
        script.reponses_fichiers.push_back(projet);
        Form1->show();
        Form1->Ouvrirunfichierdedonnescomplet1->trigger();
        ASSERT_EQ(::projet().nb_analyse, 20);
        // The wheel zooms the diagrams, as the menu item lets the user choose.
        Form1->Zoomparmolette1->setChecked(true);
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->hide();
        fin_evenement();
        garde_.reset();
        FenetresNeuves::TearDown();
    }

    // The sixteen windows, each opened as the program opens it.
    struct Fenetre {
        const char* nom;
        std::function<QWidget*()> ouvrir;
    };
    static std::vector<Fenetre> fenetres()
    {
        const auto montrer = [](QWidget* w) {
            w->show();
            w->raise();
            w->activateWindow();
            return w;
        };
        return {
            {"Form1", [=] { return montrer(Form1); }},
            {"Form3",
             [] {
                 Form1->piper();
                 return static_cast<QWidget*>(Form3);
             }},
            {"Form4",
             [] {
                 Form1->SchoellerBoutonClick();
                 return static_cast<QWidget*>(Form4);
             }},
            {"Form5",
             [] {
                 Form1->StiffBoutonClick();
                 return static_cast<QWidget*>(Form5);
             }},
            {"Form2",
             [] {
                 Form1->autres_Button8Click();
                 return static_cast<QWidget*>(Form2);
             }},
            {"Form6",
             [] {
                 Form6->ouvrir_export(QStringLiteral("Piper"), QLatin1Char('F'));
                 return static_cast<QWidget*>(Form6);
             }},
            {"Form_Constante", [=] { return montrer(Form_Constante); }},
            {"Form7",
             [] {
                 liaisons().ouvrir_choix_echantillon(1, QLatin1Char('P'));
                 return static_cast<QWidget*>(Form7);
             }},
            {"Form8",
             [] {
                 Form1->Button8Click();
                 return static_cast<QWidget*>(Form8);
             }},
            {"FormStat",
             [] {
                 Form1->Button13Click();
                 return static_cast<QWidget*>(FormStat);
             }},
            {"Form9_pH",
             [] {
                 Form1->Button14Click();
                 return static_cast<QWidget*>(Form9_pH);
             }},
            {"Form9", [=] { return montrer(Form9); }},
            {"Form10",
             [] {
                 Form1->Panel42Click();
                 return static_cast<QWidget*>(Form10);
             }},
            {"Form_choix_xls", [=] { return montrer(Form_choix_xls); }},
            {"Form11",
             [] {
                 Form1->StadlerPanel54Click();
                 return static_cast<QWidget*>(Form11);
             }},
            {"Form_CHD",
             [] {
                 Form1->Panel_CHDClick();
                 return static_cast<QWidget*>(Form_CHD);
             }},
        };
    }

    // n random events within window w: clicks of every button (now and then
    // with Shift, Ctrl or Alt), double clicks, drags, wheel turns and keys.
    void secouer(const Fenetre& f, std::mt19937& hasard, int n, FermeDialogues& fermeur)
    {
        const auto tirage = [&](int borne) {
            return static_cast<int>(hasard() % static_cast<unsigned>(borne));
        };
        static const Qt::Key touches[] = {Qt::Key_Return,    Qt::Key_Enter,    Qt::Key_Escape, Qt::Key_Delete,
                                          Qt::Key_Backspace, Qt::Key_Tab,      Qt::Key_F4,     Qt::Key_F9,
                                          Qt::Key_PageUp,    Qt::Key_PageDown, Qt::Key_Down,   Qt::Key_Right,
                                          Qt::Key_Minus,     Qt::Key_Period,   Qt::Key_Comma,  Qt::Key_Space};
        static const Qt::MouseButton boutons[] = {Qt::LeftButton, Qt::LeftButton, Qt::LeftButton,
                                                  Qt::RightButton, Qt::MiddleButton};
        static const Qt::KeyboardModifiers touches_souris[] = {Qt::ShiftModifier, Qt::ControlModifier,
                                                               Qt::AltModifier};
        QPointer<QWidget> w;
        for (int i = 0; i < n; ++i) {
            if (w == nullptr || !w->isVisible()) {
                w = f.ouvrir();
                fermeur.epargnee = w;
                fin_evenement();
                ASSERT_TRUE(w && w->isVisible()) << f.nom;
            }
            QWindow* fenetre = w->windowHandle();
            ASSERT_NE(fenetre, nullptr) << f.nom;
            const QSize taille = w->size();
            const auto point = [&] {
                return QPoint(tirage(std::max(1, taille.width())), tirage(std::max(1, taille.height())));
            };
            const QPoint p = point();
            const Qt::KeyboardModifiers mod = tirage(6) == 0 ? touches_souris[tirage(3)] : Qt::NoModifier;
            const int r = tirage(100);
            if (r < 45) {
                QTest::mouseClick(fenetre, boutons[tirage(5)], mod, p);
            } else if (r < 52) {
                QTest::mouseDClick(fenetre, Qt::LeftButton, mod, p);
            } else if (r < 62) {
                QTest::mousePress(fenetre, Qt::LeftButton, mod, p);
                for (int k = 1; k <= 3 && w; ++k)
                    QTest::mouseMove(fenetre, p + (point() - p) * k / 3);
                if (w && w->windowHandle() == fenetre)
                    QTest::mouseRelease(fenetre, Qt::LeftButton, mod, point());
            } else if (r < 72) {
                QWidget* cible = w->childAt(p);
                if (cible == nullptr) cible = w;
                const QPointF local = cible->mapFrom(w, QPointF(p));
                QWheelEvent roue(local, cible->mapToGlobal(local), QPoint(),
                                 QPoint(0, tirage(2) ? 120 : -120), Qt::NoButton, mod, Qt::NoScrollPhase,
                                 false);
                QApplication::sendEvent(cible, &roue);
            } else if (r < 80) {
                QTest::keyClick(fenetre, static_cast<Qt::Key>(Qt::Key_A + tirage(26)));
            } else if (r < 87) {
                QTest::keyClick(fenetre, static_cast<Qt::Key>(Qt::Key_0 + tirage(10)));
            } else {
                QTest::keyClick(fenetre, touches[tirage(static_cast<int>(std::size(touches)))]);
            }
            fin_evenement();
        }
    }

    // The seed and the count of events per window: fixed for the suite,
    // another seed or more events to search further.
    static unsigned graine()
    {
        bool ok = false;
        const unsigned g = qEnvironmentVariable("VELLARIN_GRAINE_EVENEMENTS").toUInt(&ok);
        return ok ? g : 1u;
    }
    static int nombre_evenements(int defaut)
    {
        bool ok = false;
        const int n = qEnvironmentVariableIntValue("VELLARIN_NOMBRE_EVENEMENTS", &ok);
        return ok && n > 0 ? n : defaut;
    }

    void toutes_les_fenetres(unsigned g, int n)
    {
        std::mt19937 hasard(g);
        InviteAleatoire reponses(hasard);
        const InviteTemporaire garde(reponses);
        FermeDialogues fermeur;
        const AvertissementsQt avertissements;
        for (const Fenetre& f : fenetres()) {
            SCOPED_TRACE(f.nom);
            secouer(f, hasard, n, fermeur);
            if (HasFatalFailure()) return;
            // Back to the table before the next window, as "Tableau" does.
            Form1->retour_du_diagramme(nullptr);
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != Form1 && w->isVisible()) w->hide();
            fin_evenement();
            EXPECT_TRUE(avertissements.liste.isEmpty())
                << f.nom << ": " << avertissements.liste.join(u'\n').toStdString();
            if (!avertissements.liste.isEmpty()) return;
        }
        // Every save dialog was cancelled: the file on disk is as it was.
        QFile fichier(projet);
        ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
        EXPECT_EQ(fichier.readAll(), contenu_initial) << reponses.enregistrements_demandes << " saves asked";
    }

    InviteScriptee script;
    std::unique_ptr<InviteTemporaire> garde_;
    QString projet;
    QByteArray contenu_initial;
};

// The example project and each window, random events from a fixed seed.
TEST_F(EvenementsAleatoires, AucuneFenetreNeTombe)
{
    toutes_les_fenetres(graine(), nombre_evenements(evenements_par_fenetre));
}

} // namespace
