#include "app/demarrage.h"
#include "app/liaisons_diagrammes.h"
#include "ui/fenetres/bloc_notes.h"

#include "app/form1.h"
#include "core/langue.h"
#include "core/projet.h"
#include "core/tableau.h"
#include "platform/bureau.h"
#include "platform/dossiers.h"
#include "platform/tas_agrandi_d_avance.h"
#include "ui/commun/applique_langue.h"
#include "ui/commun/form_constante.h"
#include "ui/commun/invite_fenetres.h"
#include "ui/commun/u_message_dlg.h"
#include "ui/diagrammes/diag_piper.h"
#include "ui/diagrammes/diag_schoeller.h"
#include "ui/diagrammes/diag_stadler.h"
#include "ui/diagrammes/diag_stiff.h"
#include "ui/diagrammes/dialogue_export.h"
#include "ui/diagrammes/groupe.h"
#include "ui/fenetres/choix_feuille_xls.h"
#include "ui/fenetres/splash.h"
#include "ui/graphes/diag_xy.h"
#include "ui/graphes/korjinski.h"
#include "ui/graphes/module_chd.h"
#include "ui/graphes/ph.h"
#include "ui/graphes/riverside_wilcox.h"
#include "ui/graphes/stat.h"
#include "ui/widgets/vue_grille.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

CrochetsProgramme& crochets()
{
    static CrochetsProgramme c = [] {
        CrochetsProgramme d;
        d.enregistrer_projet = [] { return Form1 && Form1->Button5Click(); };
        d.ecrire_sauvegarde_auto = [] {
            return sauvegarde_auto(projet(), ModeSauvegarde::sauvegarde).isEmpty();
        };
        d.traite_parametre = [] {
            if (Form1) Form1->Traite_parametre();
        };
        // The user has answered: the loop ends without a round of close
        // requests, which would bring the quit question back.
        d.fin_programme = [] { QCoreApplication::exit(0); };
        // No question about missing files when the language files are not installed.
        d.appliquer_langue = [] {
            const QString fichier_langue = Form1 ? Form1->options.fichier_langue : QString();
            const bool francais = fichier_langue == langue_francaise();
            if (QFileInfo::exists(
                    chercher_fichier_programme(francais ? langue_francaise() : langue_anglaise())))
                applique_langue(fichier_langue);
        };
        return d;
    }();
    return c;
}

void supprimer_sauvegarde_auto()
{
    sauvegarde_auto(projet(), ModeSauvegarde::sortie);
}

QString fichier_depart_des_arguments(const QStringList& arguments)
{
    QString s = arguments.join(QLatin1Char(' ')).trimmed();
    if (s.size() >= 2 && s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"')))
        s = s.mid(1, s.size() - 2).trimmed();
    return s;
}

QRect geometrie_fenetre_principale(const QSize& ecran, const QRect& zone_travail)
{
    QRect r(0, 0, ecran.width(), zone_travail.height());
    if (ecran.width() > 1920) {
        r.setWidth(1920);
        r.moveLeft((ecran.width() - 1920) / 2);
    }
    if (ecran.height() > 1080) {
        r.setHeight(1080);
        r.moveTop((ecran.height() - 1080) / 2);
    }
    return r;
}

QString chemin_verrou_instance()
{
    QString d = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (d.isEmpty()) d = QDir::tempPath();
    return d + QStringLiteral("/vellarin.lock");
}

bool prendre_instance_unique(QLockFile& verrou)
{
    // Only a lock left by a process that no longer runs counts as stale.
    verrou.setStaleLockTime(0);
    return verrou.tryLock(0);
}

namespace {

struct FenetreCreee {
    const char* nom;
    std::function<QWidget*()> creer;
};

// A window that works on the project is made on the program's one.
template <class T> std::function<QWidget*()> fabrique(T*& variable)
{
    return [&variable]() -> QWidget* {
        variable = new T(projet());
        return variable;
    };
}

// The windows that never touch the project.
template <class T> std::function<QWidget*()> fabrique_sans_projet(T*& variable)
{
    return [&variable]() -> QWidget* {
        variable = new T;
        return variable;
    };
}

const std::vector<FenetreCreee>& fenetres()
{
    static const std::vector<FenetreCreee> f = {
        {"Form1", fabrique(Form1)},
        {"Form3", fabrique(Form3)},
        {"Form4", fabrique(Form4)},
        {"Form5", fabrique(Form5)},
        {"Form2", fabrique(Form2)},
        {"Form6", fabrique(Form6)},
        {"Form_Constante", fabrique_sans_projet(Form_Constante)},
        {"Form7", fabrique(Form7)},
        {"Form8", fabrique(Form8)},
        {"FormStat", fabrique(FormStat)},
        {"Form9_pH", fabrique(Form9_pH)},
        {"Form9", fabrique_sans_projet(Form9)},
        {"Form10", fabrique(Form10)},
        {"Form_choix_xls", fabrique(Form_choix_xls)},
        {"Form11", fabrique(Form11)},
        {"Form_CHD", fabrique(Form_CHD)},
    };
    return f;
}

template <class T> void detruire(T*& variable)
{
    delete variable;
    variable = nullptr;
}

class PremierAffichage;

// The watch under way, if any.
QPointer<PremierAffichage>& premier_affichage()
{
    static QPointer<PremierAffichage> p;
    return p;
}

// Keeps the start-up work left for later until the table's first paint, then
// runs it from the event loop, once that paint is on the screen.
class PremierAffichage : public QObject {
public:
    explicit PremierAffichage(QWidget* vue) : QObject(vue) { vue->installEventFilter(this); }

    std::vector<std::function<void()>> travaux;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // A paint let through by a long operation (the run after reading)
        // is not the table shown yet.
        if (e->type() != QEvent::Paint || lance_ || (Form1 && Form1->operation_en_cours())) return false;
        lance_ = true;
        QTimer::singleShot(0, this, [this] {
            // Work added meanwhile runs too; the watch ends first, so that
            // anything added from here on runs at once.
            const auto a_faire = std::move(travaux);
            premier_affichage() = nullptr;
            deleteLater();
            for (const auto& t : a_faire)
                t();
        });
        return false;
    }

private:
    bool lance_ = false;
};

} // namespace

void apres_premier_affichage(std::function<void()> travail)
{
    if (PremierAffichage* p = premier_affichage())
        p->travaux.push_back(std::move(travail));
    else
        travail();
}

void attendre_premier_affichage()
{
    if (Form1 && !premier_affichage())
        premier_affichage() = new PremierAffichage(Form1->StringGrid1->viewport());
}

QStringList ordre_creation_fenetres()
{
    QStringList l;
    for (const FenetreCreee& f : fenetres())
        l.append(QString::fromLatin1(f.nom));
    return l;
}

void creer_fenetres()
{
    for (const FenetreCreee& f : fenetres())
        f.creer();
    installer_liaisons_diagrammes();
    installer_bloc_notes();
    installer_ouvreur_du_bureau(ouvrir_par_les_services_du_bureau);
    Form1->appliquer_affichage_demarrage();
}

void detruire_fenetres()
{
    // The text windows opened along the way, shown or hidden, belong to no
    // other window.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<TBlocNotes*>(w)) delete b;
    detruire(Form_CHD);
    detruire(Form11);
    detruire(Form_choix_xls);
    detruire(Form10);
    detruire(Form9);
    detruire(Form9_pH);
    detruire(FormStat);
    detruire(Form8);
    detruire(Form7);
    detruire(Form_Constante);
    detruire(Form6);
    detruire(Form2);
    detruire(Form5);
    detruire(Form4);
    detruire(Form3);
    detruire(Form1);
}

int programme_principal(int argc, char** argv)
{
    // Before anything is allocated: the heap that a large project's rows need.
    preparer_tas_du_processus();
    // One copy per user; a second one ends at once, silently, before it even
    // reaches the display.
    QLockFile verrou(chemin_verrou_instance());
    if (!prendre_instance_unique(verrou)) return 0;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vellarin"));
    installer_invite_fenetres();
    SplashForm = new TSplashForm;
    SplashForm->show();
    SplashForm->repaint();
    QCoreApplication::processEvents();
    creer_fenetres();
    poser_couleurs_initiales();
    if (crochets().appliquer_langue) crochets().appliquer_langue();
    SplashForm->repaint();
    Form1->show();
    Form1->repaint();
    SplashForm->close();
    SplashForm->deleteLater();
    SplashForm = nullptr;

    // From here the table is shown first: what it does not need waits.
    attendre_premier_affichage();
    if (crochets().traite_parametre) crochets().traite_parametre();
    const int statut = QApplication::exec();
    detruire_fenetres();
    // Freed only now: every text the windows show until the end is still there.
    etat_programme().liste_messages.clear();
    return statut;
}
