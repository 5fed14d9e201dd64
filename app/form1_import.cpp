/*
 * Shows the progress of a text import, asks the user for its unit, and installs the callbacks
 * through which the reading code reaches the window. The unit question opens a floating panel and
 * waits in a nested event loop until one of two handlers, Panel66Click or SpeedButton6Click, ends
 * it. The answer passes through unite_choisie_, and attente_unite_ points to the loop only while
 * it runs. construire_import_texte has to run first, since it creates the widgets that the other
 * methods use.
 */
#include "app/form1.h"
#include "app/form1_panneaux.h"

#include "core/calcul.h"
#include "core/constantes.h"
#include "core/projet.h"
#include "io/import_texte.h"
#include "io/projet_vrn.h"
#include "platform/dossiers.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEventLoop>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

// fond_ must already have a layout holding at least one item, because itemAt(0) is dereferenced at
// once.
void TForm1::construire_import_texte()
{
    // The place and the progress of a read, on the header line beside the analysis count.
    Titre_Edit3 = new QLineEdit(fond_);
    Titre_Edit3->setObjectName(QStringLiteral("Titre_Edit3"));
    Titre_Edit3->setMinimumWidth(220);
    QPalette p = Titre_Edit3->palette();
    p.setColor(QPalette::Base, QColor(184, 252, 240));
    Titre_Edit3->setPalette(p);
    Label_patience = new QLabel(fond_);
    Label_patience->setObjectName(QStringLiteral("Label_patience"));
    if (auto* entete = qobject_cast<QBoxLayout*>(fond_->layout()->itemAt(0)->layout())) {
        entete->insertWidget(1, Titre_Edit3);
        entete->insertWidget(2, Label_patience);
    }

    // The unit panel floats over the window; it is no child of the central widget,
    // which is disabled while it waits.
    Panel_fic_txt = new QFrame(this);
    Panel_fic_txt->setObjectName(QStringLiteral("Panel_fic_txt"));
    Panel_fic_txt->setFrameShape(QFrame::Panel);
    Panel_fic_txt->setFrameShadow(QFrame::Raised);
    Panel_fic_txt->setAutoFillBackground(true);
    p = Panel_fic_txt->palette();
    p.setColor(QPalette::Window, QColor(245, 197, 27));
    Panel_fic_txt->setPalette(p);
    auto* d = new QVBoxLayout(Panel_fic_txt);
    auto* haut = new QHBoxLayout;
    Labell_nom_fic_txt = new QLabel(QStringLiteral("nom du fichier txt (TAB)"), Panel_fic_txt);
    Labell_nom_fic_txt->setObjectName(QStringLiteral("Labell_nom_fic_txt"));
    QFont gras = Labell_nom_fic_txt->font();
    gras.setBold(true);
    Labell_nom_fic_txt->setFont(gras);
    SpeedButton6 = new QPushButton(QStringLiteral("X"), Panel_fic_txt);
    SpeedButton6->setObjectName(QStringLiteral("SpeedButton6"));
    SpeedButton6->setFixedWidth(28);
    haut->addWidget(Labell_nom_fic_txt, 1);
    haut->addWidget(SpeedButton6);
    d->addLayout(haut);
    Label_complet = new QLabel(Panel_fic_txt);
    Label_complet->setObjectName(QStringLiteral("Label_complet"));
    d->addWidget(Label_complet);
    RadioGroup_unite = new RadioGroup(QStringLiteral("RadioGroup_unite"), 3, Panel_fic_txt);
    RadioGroup_unite->setTitle(QStringLiteral("unité"));
    RadioGroup_unite->setItems(
        {QStringLiteral("mg/L, ppm"), QStringLiteral("meq/L"), QStringLiteral("mmol/L")});
    // The order of the items is a contract with the switch in choisir_unite below: 0 is mg/L, 1
    // meq/L, 2 mmol/L. Nothing here resets the choice later, so the panel reopens on the unit used
    // last.
    RadioGroup_unite->setItemIndex(0);
    d->addWidget(RadioGroup_unite);
    Panel66 = new QPushButton(QStringLiteral("Traiter"), Panel_fic_txt);
    Panel66->setObjectName(QStringLiteral("Panel66"));
    d->addWidget(Panel66);
    Panel_fic_txt->hide();
    connect(Panel66, &QPushButton::clicked, this, &TForm1::Panel66Click);
    connect(SpeedButton6, &QPushButton::clicked, this, &TForm1::SpeedButton6Click);
    // Return and the keypad's Enter are two different Qt keys, so both are bound to the accepting
    // handler.
    for (auto [touche, action] :
         {std::pair{Qt::Key_Return, &TForm1::Panel66Click}, std::pair{Qt::Key_Enter, &TForm1::Panel66Click},
          std::pair{Qt::Key_Escape, &TForm1::SpeedButton6Click}})
        // Active only while the panel shows; the rest of the window is disabled meanwhile.
        connect(new QShortcut(QKeySequence(touche), Panel_fic_txt, nullptr, nullptr, Qt::WindowShortcut),
                &QShortcut::activated, this, action);

    // These links outlive the call, so the callbacks look up the global Form1 each time. Without a
    // window the unit question answers nullopt and the two display callbacks do nothing.
    LiensImportTexte& liens = liens_import_texte();
    liens.choisir_unite = [](const QString& nom) -> std::optional<Unite> {
        if (!Form1) return std::nullopt;
        switch (Form1->choisir_unite_texte(nom)) {
        case 0:
            return Unite::mg_l;
        case 1:
            return Unite::meq_l;
        case 2:
            return Unite::mmol_l;
        default:
            return std::nullopt;
        }
    };
    liens.lieu_lu = [](const QString& lieu) {
        if (Form1) Form1->Titre_Edit3->setText(lieu);
    };
    liens.progres = [](int ligne, int total) {
        if (!Form1) return;
        Form1->Label_patience->setText(QString::number(ligne) + QLatin1Char('/') + QString::number(total));
        progres_sur_memo(Form1->Memo3, Form1->Label_patience->text());
        // The read occupies this thread, so the labels repaint only if events are processed here.
        // Leaving out user input keeps a click or a key from starting another action in the middle
        // of the read.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // projet_ is captured by reference and must live as long as this callback can be called.
    liens_lecture().import_texte = [&projet = projet_](const QString& nom) {
        // The conversion to mg/L needs the molar masses, which the first chemistry run would load.
        if (Form1 && constantes().texte_nb_constantes.isEmpty())
            initialiser_constantes_programme(Form1->options_calcul().temperature_defaut);
        const bool lu = importer_fichier_texte(projet, nom);
        if (Form1) Form1->Label_patience->clear();
        return lu;
    };
}

// Returns the index of the chosen unit, or -1 when the user cancels. The caller is blocked
// meanwhile, but events still run.
int TForm1::choisir_unite_texte(const QString& nom)
{
    Labell_nom_fic_txt->setText(QFileInfo(nom).fileName());
    Label_complet->setText(nom);
    // The size must follow the new texts and come before the centring: a panel 300 wide in a
    // window 1000 wide goes to x = 350.
    Panel_fic_txt->adjustSize();
    Panel_fic_txt->move((width() - Panel_fic_txt->width()) / 2, (height() - Panel_fic_txt->height()) / 2);
    // Nothing else of the window answers while the unit is asked.
    centralWidget()->setEnabled(false);
    menuBar()->setEnabled(false);
    // The hourglass of the open command would hide that the panel waits.
    int curseurs = 0;
    // Override cursors form a stack, so each one is popped and counted, and the same number of
    // wait cursors is pushed back at the end.
    while (QApplication::overrideCursor()) {
        QApplication::restoreOverrideCursor();
        ++curseurs;
    }
    Panel_fic_txt->show();
    Panel_fic_txt->raise();
    // Back from the open dialog or the question: the keys go to the panel.
    activateWindow();
    for (QRadioButton* b : RadioGroup_unite->findChildren<QRadioButton*>())
        if (b->isChecked()) b->setFocus();
    // Set before the loop, so that an exit by any way other than the accepting handler counts as a
    // cancel.
    unite_choisie_ = -1;
    QEventLoop attente;
    // The loop is a local variable, so this pointer must be cleared before the method returns; the
    // handlers test it before calling quit.
    attente_unite_ = &attente;
    attente.exec();
    attente_unite_ = nullptr;
    Panel_fic_txt->hide();
    centralWidget()->setEnabled(true);
    menuBar()->setEnabled(true);
    for (; curseurs > 0; --curseurs)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    return unite_choisie_;
}

void TForm1::Panel66Click()
{
    // Stored before quit, because choisir_unite_texte reads it once exec has returned.
    unite_choisie_ = RadioGroup_unite->ItemIndex();
    if (attente_unite_) attente_unite_->quit();
    Panel_fic_txt->hide();
}

void TForm1::SpeedButton6Click()
{
    unite_choisie_ = -1;
    if (attente_unite_) attente_unite_->quit();
    Panel_fic_txt->hide();
}
