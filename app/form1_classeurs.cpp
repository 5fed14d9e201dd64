#include "app/demarrage.h"
#include "app/form1.h"
#include "app/form1_panneaux.h"
#include "core/projet.h"
#include "io/modeles.h"

#include "core/calcul.h"
#include "core/constantes.h"
#include "core/etat_programme.h"
#include "core/langue.h"
#include "core/parametres.h"
#include "core/tableau.h"
#include "io/import_feuille.h"
#include "io/lecture_fichiers.h"
#include "io/projet_vrn.h"
#include "io/tableur.h"
#include "platform/dossiers.h"
#include "platform/invite.h"
#include "ui/fenetres/choix_feuille_xls.h"
#include "ui/graphes/stat.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

namespace {

// While a sheet is read the window repaints, but takes no input: Escape and
// the "ESC" panel ask to stop, every other key and click waits for the end.
class SaisieSuspendue : public QObject {
public:
    explicit SaisieSuspendue(QWidget* esc) : esc_(esc) { qApp->installEventFilter(this); }
    ~SaisieSuspendue() override { qApp->removeEventFilter(this); }
    SaisieSuspendue(const SaisieSuspendue&) = delete;
    SaisieSuspendue& operator=(const SaisieSuspendue&) = delete;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // A question asked during the read is answered as usual.
        if (QApplication::activeModalWidget()) return false;
        // The stop panel takes its clicks (the read's own guard lets them through too).
        if (auto* w = qobject_cast<QWidget*>(o); w && esc_ && (w == esc_ || esc_->isAncestorOf(w)))
            return false;
        switch (e->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) etat_programme().arret_demande = true;
            return true;
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
            return true;
        default:
            return false;
        }
    }

private:
    QPointer<QWidget> esc_;
};

} // namespace

void TForm1::construire_classeurs()
{
    QAction* avant = Rouvrir1->menuAction();
    OuvrirunfichierExcel1 = new QAction(QStringLiteral("Traiter des fichiers Excel"), Fichier1);
    OuvrirunfichierExcel1->setObjectName(QStringLiteral("OuvrirunfichierExcel1"));
    CrationdunfichierExcelnormalisvide1 =
        new QAction(QStringLiteral("Création d'un fichier Excel normalisé vide"), Fichier1);
    CrationdunfichierExcelnormalisvide1->setObjectName(QStringLiteral("CrationdunfichierExcelnormalisvide1"));
    Fichier1->insertAction(avant, OuvrirunfichierExcel1);
    Fichier1->insertAction(avant, CrationdunfichierExcelnormalisvide1);
    Fichier1->insertSeparator(avant);
    connect(OuvrirunfichierExcel1, &QAction::triggered, this, &TForm1::OuvrirunfichierExcel1Click);
    connect(CrationdunfichierExcelnormalisvide1, &QAction::triggered, this,
            &TForm1::CrationdunfichierExcelnormalisvide1Click);

    choix_feuille().ne_pas_vider_groupe = nepasviderGroupesipb1->isChecked();
    connect(nepasviderGroupesipb1, &QAction::toggled, this,
            [](bool b) { choix_feuille().ne_pas_vider_groupe = b; });

    liens_lecture().import_tableur = [](const QString& nom) {
        return Form1 && Form1->importer_classeur(nom, 1, 1);
    };
    LiensImportFeuille& liens = liens_import_feuille();
    liens.progression = [](const Progression& p) {
        if (!Form1) return;
        Form1->Label65->setText(p.avancement);
        Form1->Label66->setText(p.ligne_lue);
        progres_sur_memo(Form1->Memo3, p.avancement + QLatin1Char(' ') + p.ligne_lue);
        // Often enough for the labels and a stop key; not at every row.
        static QElapsedTimer dernier;
        if (dernier.isValid() && dernier.elapsed() < 100) return;
        dernier.start();
        QCoreApplication::processEvents();
    };
    liens.lieu_lu = [](const QString& lieu) {
        if (Form1) Form1->Titre_Edit3->setText(lieu);
    };
    liens.nouveau_tableau = [] {
        if (FormStat) FormStat->nouveau_tableau();
    };
    liens.montrer_choix_feuille = [](const ListeFeuilles& feuilles, const QString& message) {
        if (Form1) Form1->montrer_choix_feuille(feuilles, message);
    };
    liens.decocher_correction_bca = [] {
        if (!Form1) return;
        Form1->CheckBox_correction_BCa->setChecked(false);
        Form1->CheckBox_correction_BCaClick();
    };
}

void TForm1::installer_classeurs()
{
    if (Form_choix_xls)
        connect(Form_choix_xls->Panel1, &QPushButton::clicked, this, &TForm1::sortie, Qt::UniqueConnection);
}

bool TForm1::importer_classeur(const QString& nom, int k, int nbfic)
{
    // The conversion to mg/L needs the molar masses, which the first chemistry run would load.
    if (constantes().texte_nb_constantes.isEmpty())
        initialiser_constantes_programme(options_calcul().temperature_defaut);
    choix_feuille().colonne_lointaine = options.n_col_lointaine;
    bool lu = false;
    {
        SaisieSuspendue suspendue(Panel_esc);
        lu = traite_xls_no_afchoix_nbfic(projet_, nom, k, nbfic);
    }
    nepasviderGroupesipb1->setChecked(choix_feuille().ne_pas_vider_groupe);
    // Stopped by Escape: the labels say the table is the one read before.
    if (!lu && etat_programme().arret_demande) Label65->setText(ww(1543));
    af_nb_analyse();
    return lu;
}

namespace {

bool est_projet_vrn(const QString& f)
{
    return QFileInfo(f).suffix().compare(QLatin1String("vrn"), Qt::CaseInsensitive) == 0;
}

// After a workbook was read: a new table is named after it; analyses appended
// to a project leave the project's name, caption and next save as they were.
Affichage affichage_apres_classeur(const Projet& projet, const QString& classeur)
{
    return ::finalise_lecture(projet, projet.fichier_en_cours.isEmpty() ? classeur : projet.fichier_en_cours);
}

} // namespace

void TForm1::montrer_choix_feuille(const ListeFeuilles& feuilles, const QString& message)
{
    Form_choix_xls->remplir(feuilles);
    Form_choix_xls->montrer_choix();
    Form_choix_xls->Memo1->setPlainText(message);
    // The main window waits for the sheet.
    setEnabled(false);
    Form_choix_xls->show();
    Form_choix_xls->raise();
    Form_choix_xls->activateWindow();
    Form_choix_xls->ListBox3->setFocus();
}

void TForm1::traiter_feuille_choisie()
{
    // The chooser steps aside while the sheet is read; it comes back when the
    // sheet gave nothing, for another sheet or other rows.
    Form_choix_xls->hide();
    setEnabled(true);
    activateWindow();
    liens_lecture().long_affichage_nom = options.long_max_nom_fichier;
    const QString nom = choix_feuille().classeur;
    if (importer_classeur(nom, 1, 1)) {
        finalise_lecture(affichage_apres_classeur(projet_, nom));
    } else if (!Form_choix_xls->isVisible()) {
        setEnabled(false);
        Form_choix_xls->show();
        Form_choix_xls->raise();
        Form_choix_xls->activateWindow();
    }
}

void TForm1::OuvrirunfichierExcel1Click()
{
    if (liens_lecture().fichiers_texte_seulement) {
        invite().afficher(ww(897));
        Button4Click(Panel12);
        return;
    }
    const QString filtre = ww(etat_programme().tableur_excel ? 108 : 109).trimmed() +
                           QStringLiteral(" (*.xls *.xlsx *.ods *.vrn);;") + ww(682) + QStringLiteral(" (*)");
    QStringList fichiers =
        invite().fichiers_a_ouvrir(ww(67), dossier_dialogues(QStringLiteral("rep_xls")), filtre);
    // What is neither a workbook nor a project is refused before any question.
    QStringList refuses;
    for (const QString& f : fichiers)
        if (!est_projet_vrn(f) && format_classeur(f) == FormatClasseur::inconnu)
            refuses.append(QFileInfo(f).fileName());
    if (!refuses.isEmpty()) {
        invite().afficher(ww(1991).arg(liste_pour_message(refuses)));
        fichiers.removeIf([](const QString& f) {
            return !est_projet_vrn(f) && format_classeur(f) == FormatClasseur::inconnu;
        });
    }
    if (fichiers.isEmpty()) return;
    // One workbook: the sheet chooser asks the unit with the sheet. Several: asked here, once.
    const qsizetype nb_classeurs = std::count_if(fichiers.cbegin(), fichiers.cend(),
                                                 [](const QString& f) { return !est_projet_vrn(f); });
    const bool un_classeur = fichiers.size() == 1 && nb_classeurs == 1;
    if (!un_classeur && nb_classeurs > 0) {
        const int unite = choisir_unite_texte(fichiers.first());
        if (unite < 0) return;
        choix_feuille().unite = unite == 1 ? Unite::meq_l : unite == 2 ? Unite::mmol_l : Unite::mg_l;
    }
    Form_choix_xls->montrer_choix();
    const QString dossier = QFileInfo(fichiers.first()).absolutePath();
    if (retenir_variable(QStringLiteral("rep_xls"), dossier))
        retenir_variable(QStringLiteral("rep_vrn"), dossier);
    liens_lecture().long_affichage_nom = options.long_max_nom_fichier;

    if (un_classeur) {
        const QString& nom = fichiers.first();
        if (!connecter_tableur(nom)) return;
        choix_feuille().classeur = nom;
        const ListeFeuilles feuilles = liste_feuilles();
        // The unit the sheet names is the one its import applies: ticked from the start.
        if (const Feuille* f = feuille_connectee())
            if (const std::optional<Unite> u = unite_de_la_feuille(*f)) choix_feuille().unite = *u;
        deconnecter_tableur();
        montrer_choix_feuille(feuilles, ww(950));
        return;
    }
    QString dernier;
    for (int k = 1; k <= fichiers.size(); ++k) {
        const QString& f = fichiers.at(k - 1);
        if (!est_projet_vrn(f)) {
            if (importer_classeur(f, k, static_cast<int>(fichiers.size()))) dernier = f;
        } else {
            if (lire_fichier_vrn(projet_, f).lu) dernier = f;
        }
    }
    if (!dernier.isEmpty()) finalise_lecture(affichage_apres_classeur(projet_, dernier));
}

void TForm1::CrationdunfichierExcelnormalisvide1Click()
{
    // The template stays as shipped; the user works on a copy.
    ouvrir_copie_modele(QStringLiteral("__Fichier exemple1"));
}
