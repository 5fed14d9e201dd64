/*
 * Sends analyses of the table to PHREEQC and hands back what the run produced. construire_phreeqc
 * must come first, since the run reads its options from RadioGroup8. A button and a menu action
 * both lead to Button18Click, which either runs at once or opens Panel51, whose own button starts
 * the run. Both paths, and the hook for other callers, end in the member traite_phreeqc, which
 * fills the options, calls the free function of the same name, then fills the clipboard and shows
 * the files.
 */
#include "app/form1.h"
#include "core/grille.h"
#include "core/langue.h"
#include "core/projet.h"
#include "core/tableau.h"
#include "io/phreeqc.h"
#include "io/projet_vrn.h"
#include "platform/invite.h"
#include "ui/widgets/vue_grille.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>

#include <memory>

namespace {

QLabel* etiquette_panneau(const char* nom, const QString& texte, QWidget* parent)
{
    auto* l = new QLabel(texte, parent);
    l->setObjectName(QLatin1String(nom));
    return l;
}

} // namespace

// Builds the controls once. Panel51 serves as the mark that this was done, so a second call adds
// no second button or menu entry. Panel4, Fichier1 and Quitter1 must exist already.
void TForm1::construire_phreeqc()
{
    if (Panel51) return;
    Panel22 = new QPushButton(QStringLiteral("Phreeq"), Panel4);
    Panel22->setObjectName(QStringLiteral("Panel22"));
    Panel22->setFocusPolicy(Qt::NoFocus);
    Panel22->setToolTip(QStringLiteral("Envoyer les analyses cochées vers PHREEQC"));
    // With a layout that is not a QBoxLayout the cast gives null, and the button stays a plain
    // child of Panel4 at no managed place.
    if (auto* bas = qobject_cast<QBoxLayout*>(Panel4->layout())) bas->insertWidget(0, Panel22);
    connect(Panel22, &QPushButton::clicked, this, &TForm1::Button18Click);

    Phreeq1 = new QAction(QStringLiteral("envoi vers Phreeq"), this);
    Phreeq1->setObjectName(QStringLiteral("Phreeq1"));
    Fichier1->insertAction(Quitter1, Phreeq1);
    connect(Phreeq1, &QAction::triggered, this, &TForm1::Button18Click);

    Panel51 = new QFrame(this);
    Panel51->setObjectName(QStringLiteral("Panel51"));
    Panel51->setFrameShape(QFrame::Panel);
    Panel51->setFrameShadow(QFrame::Raised);
    Panel51->setAutoFillBackground(true);
    QPalette p = Panel51->palette();
    p.setColor(QPalette::Window, QColor(128, 237, 116));
    Panel51->setPalette(p);
    auto* d = new QVBoxLayout(Panel51);
    Label34 = etiquette_panneau("Label34", QStringLiteral("Création de trois fichiers texte"), Panel51);
    Label36 = etiquette_panneau("Label36", QStringLiteral("1-fichier de sortie de Phreeqc"), Panel51);
    Label37 = etiquette_panneau("Label37", QStringLiteral("2-fichier résumé"), Panel51);
    Label38 = etiquette_panneau(
        "Label38", QStringLiteral("3-fichier des indices de saturation copié dans le prresse-papier"),
        Panel51);
    Label35 = etiquette_panneau(
        "Label35",
        QStringLiteral("la liste des indices exportés est modifiable dans le menu Fichiers annexes / "
                       "Liste des indices de saturation pour Phreeqc"),
        Panel51);
    for (QLabel* l : {Label34, Label36, Label37, Label38, Label35})
        d->addWidget(l);
    RadioGroup8 = new RadioGroup(QStringLiteral("RadioGroup8"), 2, Panel51);
    RadioGroup8->setItems({QStringLiteral("Indices de saturation directement copiés dans le presse-papier"),
                           QStringLiteral("Ouverture des trois fichiers")});
    RadioGroup8->setItemIndex(1);
    d->addWidget(RadioGroup8);
    auto* boutons = new QHBoxLayout;
    Panel52 = new QPushButton(QStringLiteral("Traiter "), Panel51);
    Panel52->setObjectName(QStringLiteral("Panel52"));
    Panel52->setToolTip(QStringLiteral("Seuls Ca Mg Na K Fe Mn Sr sont récupérés"));
    SpeedButton3 = new QPushButton(QStringLiteral("X"), Panel51);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    boutons->addWidget(Panel52, 1);
    boutons->addWidget(SpeedButton3);
    d->addLayout(boutons);
    connect(Panel52, &QPushButton::clicked, this, &TForm1::Panel52Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TForm1::SpeedButton3Click);
    Panel51->adjustSize();
    Panel51->hide();

    // The view is given the address of the index list, not a copy, so that list must outlive the
    // view.
    StringGrid5 = new VueGrille(this);
    StringGrid5->setObjectName(QStringLiteral("StringGrid5"));
    StringGrid5->setGrille(&grille_indices_phreeqc());
    StringGrid5->hide();

    // Lets a caller choose the mode and the rows itself, for instance rows 3 to 5, where the
    // buttons below send the whole table.
    crochet_traite_phreeqc = [this](QChar mode, int premiere, int derniere) {
        traite_phreeqc(mode, premiere, derniere);
    };
}

// 'O' runs at once on rows 1 to RowCount() - 1, row 0 holding the headings; 'N' opens the panel,
// so that the output can be chosen first; another answer does nothing.
void TForm1::Button18Click()
{
    const QChar r =
        invite().message_dlg(ww(166), QStringLiteral("ONE"), ww(168) + QStringLiteral("\r\r") + ww(169),
                             QStringLiteral("WinPhreeq"), QStringLiteral("Phreeq"));
    if (r == u'O') {
        traite_phreeqc(u'O', 1, projet_.tableau.analyses.RowCount() - 1);
    } else if (r == u'N') {
        Panel51->adjustSize();
        centrer_sur_form1(Panel51);
        // When the radio group is off its first choice, the panel is aligned with the top of
        // StringGrid2, converted to window coordinates; otherwise it sits at y = 1. Only the x
        // found by centring is kept.
        const bool avance = RadioGroup_af_simple_avancer && RadioGroup_af_simple_avancer->ItemIndex() != 0;
        const int haut = avance && StringGrid2 ? StringGrid2->mapTo(this, QPoint(0, 0)).y() : 1;
        Panel51->move(Panel51->x(), haut);
        Panel51->show();
        Panel51->raise();
    }
}

void TForm1::Panel52Click()
{
    // RadioGroup8 is read again after the run: the panel closes if the files were to be opened and
    // stays for another run if not.
    traite_phreeqc(u'N', 1, projet_.tableau.analyses.RowCount() - 1);
    if (RadioGroup8->ItemIndex() == 1) Panel51->hide();
}

void TForm1::SpeedButton3Click()
{
    Panel51->hide();
}

// Wraps the free function with what needs a window: options, stop button, clipboard and display.
// The two lambdas capture locals by reference, so they are valid only during this call.
void TForm1::traite_phreeqc(QChar mode, int premiere, int derniere)
{
    OptionsPhreeqc options;
    options.temperature_travail = Edit3 ? Edit3->text() : QString();
    options.ouvrir_fichiers = RadioGroup8->ItemIndex() == 1;
    // The run may take long on a big table: a stop button shows while it lasts,
    // and Escape (arret_demande) stops it as well.
    etat_programme().arret_demande = false;
    std::unique_ptr<QProgressDialog> attente;
    // Polled during the run. The dialog is created at the first poll, and its 0 to 0 range shows a
    // busy bar without a percentage.
    options.arreter = [&] {
        if (!attente) {
            attente = std::make_unique<QProgressDialog>(ww(1334), ww(1286), 0, 0, this);
            attente->setObjectName(QStringLiteral("attente_phreeqc"));
            attente->setWindowModality(Qt::WindowModal);
            attente->setMinimumDuration(400);
            attente->setValue(0);
        }
        // Without this the window could not handle the click on the stop button or the Escape key
        // while the run holds the thread.
        QCoreApplication::processEvents();
        return attente->wasCanceled() || etat_programme().arret_demande;
    };
    // The stop button goes as soon as PHREEQC ends, before any message about its output.
    options.apres_execution = [&] { attente.reset(); };
    const ResultatPhreeqc r = ::traite_phreeqc(projet_, mode, premiere, derniere, options);
    // Harmless if apres_execution has already emptied the pointer; it covers a run that returns
    // without calling it.
    attente.reset();
    etat_programme().arret_demande = false;

    // An empty result leaves the user's clipboard as it was.
    if (!r.presse_papier.isEmpty()) QGuiApplication::clipboard()->setText(r.presse_papier);
    if (r.fichiers_a_afficher.isEmpty()) return;
    if (liens_lecture().blocnote_multi)
        liens_lecture().blocnote_multi(r.fichiers_a_afficher, r.disposition);
    else
        invite().afficher(ww(1335) + QLatin1Char('\n') + r.fichiers_a_afficher.join(QLatin1Char('\n')));
}
