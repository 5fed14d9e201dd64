/*
 * Links the main window's menu entries, buttons and labels to the commands that open, save and
 * reread a data file, then shows the outcome. The entry points obtain an Affichage from a command
 * and pass it to finalise_lecture, which updates the labels, the titles and the current file name.
 * During a read, control comes back through the functions stored in liens_lecture(), which show
 * the file being read and run the calculation. construire_fichiers must come first: it stores
 * those functions and creates Memo3, which finalise_lecture uses without a test.
 */
#include "app/demarrage.h"
#include "app/form1.h"
#include "app/form1_export_tableau.h"
#include "app/form1_prn.h"
#include "core/calcul.h"
#include "core/legende.h"
#include "core/tableau.h"
#include "io/lecture_fichiers.h"
#include "io/projet_vrn.h"
#include "platform/invite.h"
#include "ui/commun/diag_base.h"
#include "ui/diagrammes/diag_piper.h"
#include "ui/diagrammes/diag_schoeller.h"
#include "ui/diagrammes/diag_stadler.h"
#include "ui/diagrammes/diag_stiff.h"
#include "ui/graphes/diag_xy.h"
#include "ui/graphes/korjinski.h"
#include "ui/graphes/ph.h"
#include "ui/graphes/riverside_wilcox.h"
#include "ui/widgets/vue_grille.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The hourglass for as long as a file is read and computed.
void curseur_attente(bool attente)
{
    // Qt stacks override cursors, so each call with true needs its call with false. The test below
    // makes a call with false harmless when no override cursor is set.
    if (attente)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// Calls a function on every press of the mouse on the watched widget.
class ClicSurveille : public QObject {
public:
    ClicSurveille(std::function<void()> clic, QObject* parent) : QObject(parent), clic_(std::move(clic)) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The press is observed, not consumed: the base class returns false and the widget still
        // receives it. Qt reports the second press of a double click as another event type, so a
        // double click calls the function once.
        if (e->type() == QEvent::MouseButtonPress) clic_();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> clic_;
};

QPushButton* bouton(const QString& nom, const QString& texte, QWidget* parent)
{
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(nom);
    return b;
}

} // namespace

void TForm1::construire_fichiers()
{
    // Insertions all go before this same action, so the entries appear in the order of the calls,
    // just above the reopen submenu.
    QAction* avant = Rouvrir1->menuAction();
    auto action = [&](const QString& nom, const QString& texte) {
        auto* a = new QAction(texte, Fichier1);
        a->setObjectName(nom);
        Fichier1->insertAction(avant, a);
        return a;
    };
    Ouvrirunfichierdedonnescomplet1 = action(QStringLiteral("Ouvrirunfichierdedonnescomplet1"),
                                             QStringLiteral("Ouvrir un fichier de données complet"));
    Ouvrirunfichierdedonnes1 = action(QStringLiteral("Ouvrirunfichierdedonnes1"),
                                      QStringLiteral("Ouvrir un fichier de données sans couleurs et formes"));
    Fichier1->insertSeparator(avant);
    Enregistrerlesdonnesettableaux1 = action(QStringLiteral("Enregistrerlesdonnesettableaux1"),
                                             QStringLiteral("Enregistrer les données et tableaux"));
    Fichier1->insertSeparator(avant);
    // The action is captured by value, as the loop variable is gone when the signal comes;
    // Button4Click compares this pointer to know what was asked.
    for (QAction* a : {Ouvrirunfichierdedonnescomplet1, Ouvrirunfichierdedonnes1})
        connect(a, &QAction::triggered, this, [this, a] { Button4Click(a); });
    connect(Enregistrerlesdonnesettableaux1, &QAction::triggered, this, [this] { Button5Click(); });

    Panel12 = bouton(QStringLiteral("Panel12"), QStringLiteral("Lire un fichier de données"), Panel4);
    Panel13 = bouton(QStringLiteral("Panel13"), QStringLiteral("Lire uniquement les données  "), Panel4);
    Panel14 = bouton(QStringLiteral("Panel14"), QStringLiteral("Enregistrer le tableau"), Panel4);
    // The cast is unchecked: Panel4 must already have a box layout when this runs.
    auto* bas = static_cast<QBoxLayout*>(Panel4->layout());
    // Positions 0, 1 and 2 put the three buttons at the head of the bar and push the widgets
    // already there to the right.
    int place = 0;
    for (QWidget* w : {Panel12, Panel13, Panel14})
        bas->insertWidget(place++, w);
    for (QPushButton* b : {Panel12, Panel13})
        connect(b, &QPushButton::clicked, this, [this, b] { Button4Click(b); });
    connect(Panel14, &QPushButton::clicked, this, [this] { Button5Click(); });

    // As a child of the grid, the memo can cover it exactly and is destroyed with it.
    Memo3 = new QPlainTextEdit(StringGrid1);
    Memo3->setObjectName(QStringLiteral("Memo3"));
    Memo3->setReadOnly(true);
    Memo3->hide();

    // Captures nothing and looks Form1 up at each call, so a read without a main window passes
    // quietly. The call with true and the one with false must come in pairs, to balance the wait
    // cursor and the start and end of the long operation.
    liens_lecture().lecture_en_cours = [](const QString& nom, bool en_cours) {
        if (!Form1) return;
        const QFileInfo f(nom);
        Form1->af_fichier_en_cours(f.absolutePath(), f.fileName(), en_cours);
        curseur_attente(en_cours);
        if (en_cours)
            Form1->debut_operation_longue();
        else
            Form1->fin_operation_longue();
    };
    liens_lecture().calcul_apres_lecture = [] {
        if (Form1) Form1->calcul_apres_lecture();
    };
}

void TForm1::brancher_relecture()
{
    // The file's name and the labels of the PRN and export panels: a click
    // reads the current file again, as their floating help says.
    for (QLabel* l : {Label5, Panel41 ? Panel41->Label22 : nullptr, Panel41 ? Panel41->Label24 : nullptr,
                      Panel_presse_papier ? Panel_presse_papier->Label19 : nullptr,
                      Panel_presse_papier ? Panel_presse_papier->Label20 : nullptr}) {
        // Panels that do not exist give null entries in the list, passed over here.
        if (!l || l->findChild<ClicSurveille*>()) continue;
        // The label is the filter's parent, so the filter lives as long as the label it watches.
        l->installEventFilter(new ClicSurveille([this] { Label5Click(); }, l));
        l->setCursor(Qt::PointingHandCursor);
    }
}

void TForm1::Button4Click(QObject* Sender)
{
    liens_lecture().long_affichage_nom = options.long_max_nom_fichier;
    // Panel12 and the first menu entry ask for a complete read. Panel13 gives complet false and
    // the last argument true; the second menu entry gives false for both, so these two commands
    // are not the same request.
    const bool complet = Sender == Panel12 || Sender == Ouvrirunfichierdedonnescomplet1;
    Affichage a;
    avec_panneau_rep([&] { a = commande_ouvrir(projet_, complet, Sender == Panel13); });
    finalise_lecture(a);
}

// Saving also goes through finalise_lecture, so the labels and titles follow the name the command
// reports. The result is the same lu flag that decides whether they are updated.
bool TForm1::Button5Click()
{
    liens_lecture().long_affichage_nom = options.long_max_nom_fichier;
    Affichage a;
    avec_panneau_rep([&] { a = commande_enregistrer(projet_); });
    finalise_lecture(a);
    return a.lu;
}

void TForm1::Rouvrir(QAction* Sender)
{
    // The file's name travels in the action's data; a null action or one without a name is
    // ignored.
    const QString nom = Sender ? Sender->data().toString() : QString();
    if (nom.isEmpty()) return;
    liens_lecture().long_affichage_nom = options.long_max_nom_fichier;
    finalise_lecture(rouvrir(projet_, nom));
}

void TForm1::Traite_parametre()
{
    // Without a print queue the diagram windows offer no printing. Asking the
    // system for its queues is slow: at start-up the table comes first.
    apres_premier_affichage([this] {
        // The printer query may not be set, hence the test before calling it. The buttons are
        // hidden only when the query exists and returns an empty list.
        if (imprimantes_installees() && imprimantes_installees()().isEmpty())
            for (QWidget* b : boutons_imprimer())
                b->hide();
    });
    liens_lecture().long_affichage_nom = options.long_max_nom_fichier;
    finalise_lecture(traite_parametre(projet_, options.fichier_depart));
}

QList<QWidget*> TForm1::boutons_imprimer()
{
    // A window that has not been created gives a null entry, filtered out below. A new diagram
    // window with a print button has to be added here for Traite_parametre to hide it.
    const QList<QWidget*> boutons = {
        Form3 ? Form3->Button3 : nullptr,       Form4 ? Form4->Button7 : nullptr,
        Form5 ? Form5->Button7 : nullptr,       Form11 ? Form11->Button7 : nullptr,
        Form2 ? Form2->Button1 : nullptr,       Form8 ? Form8->Button3 : nullptr,
        Form9_pH ? Form9_pH->Button3 : nullptr, Form10 ? Form10->Button7 : nullptr};
    QList<QWidget*> l;
    for (QWidget* b : boutons)
        if (b) l.append(b);
    return l;
}

void TForm1::finalise_lecture(const Affichage& a)
{
    // Done before the test of lu, so that the memo leaves the grid after a cancelled or failed
    // command too.
    memo3_sur_grille(false);
    // The bar names the folder the next dialogs open at.
    Label13->setText(dossier_echanges());
    // From here on only a successful command counts: otherwise the label, the title and
    // fichier_affiche keep naming the previous file, which Label5Click can still reread.
    if (!a.lu) return;
    if (a.panneau_prn && Panel41) Panel41->montrer_fichier(a.nom);
    if (a.panneau_tableur) panneau_tableur(a.nom);
    Label5->setText(a.nom_court);
    // Kept apart from the label, which shows only nom_court: this is the name given to recharger.
    fichier_affiche = a.nom;
    setWindowTitle(a.titre);
    af_nb_analyse();
    const TitresFenetres t = titres_fenetres(a.nom);
    const std::pair<QWidget*, QString> fenetres[] = {
        {Form3, t.piper}, {Form4, t.schoeller}, {Form5, t.stiff}, {Form2, t.xy}};
    for (const auto& [fenetre, titre] : fenetres)
        if (fenetre) fenetre->setWindowTitle(titre);
    init_menu_anc_fic_nom();
}

void TForm1::Label5Click()
{
    liens_lecture().long_affichage_nom = options.long_max_nom_fichier;
    const Affichage a = recharger(projet_, fichier_affiche);
    finalise_lecture(a);
    if (a.lu) af_nb_analyse();
}

void TForm1::af_fichier_en_cours(const QString& dossier, const QString& nom, bool montrer)
{
    // The text is set before the memo is shown, because memo3_sur_grille paints at once.
    Memo3->setPlainText(texte_fichier_en_cours(dossier, nom).join(QLatin1Char('\n')));
    memo3_sur_grille(montrer);
}

void TForm1::memo3_sur_grille(bool montrer)
{
    if (!montrer) {
        Memo3->hide();
        return;
    }
    // Taken again at each showing, since the grid may have been resized; rect() is already in the
    // coordinates of the memo's parent.
    Memo3->setGeometry(StringGrid1->rect());
    Memo3->show();
    Memo3->raise();
    // Paints immediately: an ordinary update would wait for the event loop, which a running read
    // can hold up.
    Memo3->repaint();
}

// Called through the function stored in liens_lecture(), in the course of a read. The flags set
// first outlive a run, so they are reset before lancer_calcul starts.
void TForm1::calcul_apres_lecture()
{
    // A stop asked during an earlier run must not cut this one short.
    etat_programme().arret_demande = false;
    liens_lecture().recalcul_seul = false;
    // The groups are the file's: the balance correction does not reassign them
    // (nor rename the legend) on a run the user did not ask for.
    const ResumeCalcul r = lancer_calcul([](OptionsCalcul& o) { o.reaffecter_groupe = false; });
    // A value the run replaced is not in the file any more: the read leaves the data modified.
    liens_lecture().lecture_reecrite = r.donnees_reecrites;
}
