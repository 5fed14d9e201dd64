/*
 * Reads a DIONEX PRN report into a new table and, separately, cleans a DIONEX workbook into a
 * copy. For the report, a file name is put in Label22, and Panel_traite_prnClick reads it back
 * from there, runs lire_prn with the panel's options and then brings the main window into line
 * with the new table. For the workbook, Panel45Click lists the sheets in Panel44, ListBox2Click
 * records the selected one in two labels, and Panel50Click writes the copy from those labels and
 * classeur_.
 */
#include "app/form1_prn.h"
#include "core/projet.h"

#include "app/form1.h"
#include "app/form1_export_tableau.h"
#include "app/form1_panneaux.h"
#include "core/langue.h"
#include "core/tableau.h"
#include "io/documents.h"
#include "io/lecture_fichiers.h"
#include "io/nettoyage_dionex.h"
#include "io/projet_vrn.h"
#include "io/tableur.h"
#include "platform/invite.h"
#include "ui/fenetres/bloc_notes.h"
#include "ui/widgets/groupe_radio.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// Serves both as the label's first text and as the mark for "no file chosen", so
// Panel_traite_prnClick compares against this same constant.
const QString sans_fichier = QStringLiteral("fichier PRN");

QCheckBox* case_a_cocher(const char* nom, const QString& texte, QWidget* parent)
{
    auto* c = new QCheckBox(texte, parent);
    c->setObjectName(QLatin1String(nom));
    return c;
}

// The background colour needs setAutoFillBackground, as a child widget does not otherwise paint
// its own. The final hide keeps the panel from appearing together with the main window.
void panneau_flottant(QFrame* p, const QColor& fond)
{
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Raised);
    p->setAutoFillBackground(true);
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, fond);
    p->setPalette(pal);
    p->hide();
}

} // namespace

// Builds both panels. Qt parents own the widgets, so there is no destructor to maintain; f_ is a
// reference, and the main window must therefore outlive the panel, which it does as its parent.
PanneauPrn::PanneauPrn(TForm1& f) : QFrame(&f), f_(f)
{
    setObjectName(QStringLiteral("Panel41"));
    panneau_flottant(this, QColor(140, 240, 255));
    const QString bulle = QStringLiteral("Seuls Ca Mg Na K Fe Mn Sr sont récupérés");
    auto* d = new QVBoxLayout(this);
    auto* haut = new QHBoxLayout;
    Panel44_lire_prn =
        bouton_panneau("Panel44_lire_prn", QStringLiteral("Choisir un fichier   *.PRN "), this);
    Panel44_lire_prn->setToolTip(bulle);
    SpeedButton9 = bouton_panneau("SpeedButton9", QStringLiteral("X"), this);
    SpeedButton9->setFixedWidth(28);
    haut->addWidget(Panel44_lire_prn, 1);
    haut->addWidget(SpeedButton9);
    d->addLayout(haut);
    Label22 = etiquette_panneau("Label22", sans_fichier, this);
    Label24 = etiquette_panneau("Label24", QString(), this);
    QFont gras = Label24->font();
    gras.setBold(true);
    Label24->setFont(gras);
    d->addWidget(Label24);
    d->addWidget(Label22);
    RadioGroup6 = new RadioGroup(QStringLiteral("RadioGroup6"), QStringLiteral("lire"),
                                 {QStringLiteral("échantillons seuls ( sans ET,  DIST, ÉTALON )"),
                                  QStringLiteral("échantillons + étalons")},
                                 0, this);
    RadioGroup7 = new RadioGroup(QStringLiteral("RadioGroup7"), QStringLiteral("Calcul"),
                                 {QStringLiteral("avec dilution ( facteur dans colonnes anions )"),
                                  QStringLiteral("sans dilution ( précision dans colonnes anions )"),
                                  QStringLiteral("sans dilution ( dilution mécanique dans les anions )")},
                                 0, this);
    d->addWidget(RadioGroup6);
    d->addWidget(RadioGroup7);
    auto* champs = new QFormLayout;
    Edit9 = new QLineEdit(QStringLiteral(" x"), this);
    Edit9->setObjectName(QStringLiteral("Edit9"));
    Edit10 = new QLineEdit(QStringLiteral("1"), this);
    Edit10->setObjectName(QStringLiteral("Edit10"));
    champs->addRow(etiquette_panneau("Label23", QStringLiteral("chaîne avant le facteur de dilution"), this),
                   Edit9);
    champs->addRow(etiquette_panneau("Label25", QStringLiteral("multiplicateur"), this), Edit10);
    d->addLayout(champs);
    CheckBox3 = case_a_cocher("CheckBox3", QStringLiteral("dilutions en fin de fichier"), this);
    CheckBox3->setToolTip(QStringLiteral("chaîne 'dilutions' avant les valeurs"));
    CheckBox4 = case_a_cocher("CheckBox4", QStringLiteral("ouvrir le PRN dans le blocknote"), this);
    CheckBox5 = case_a_cocher("CheckBox5", QStringLiteral("Absorbance (plus mg/L)"), this);
    CheckBox5->setToolTip(QStringLiteral("Les échantillons ne sont pas affectés à un groupe"));
    CheckBox2 = case_a_cocher("CheckBox2", QStringLiteral("générer presse-papier.txt"), this);
    for (QCheckBox* c : {CheckBox3, CheckBox4, CheckBox5, CheckBox2})
        d->addWidget(c);
    auto* bas = new QHBoxLayout;
    Panel_traite_prn = bouton_panneau("Panel_traite_prn", QStringLiteral("Traiter "), this);
    Panel_traite_prn->setToolTip(bulle);
    Label31 = etiquette_panneau("Label31", QStringLiteral("métal"), this);
    bas->addWidget(Panel_traite_prn, 1);
    bas->addWidget(Label31);
    d->addLayout(bas);
    Panel45 = bouton_panneau("Panel45", QStringLiteral("DIONEX remplacer n.a. et ./,  "), this);
    d->addWidget(Panel45);

    connect(Panel44_lire_prn, &QPushButton::clicked, this, &PanneauPrn::Panel44_lire_prnClick);
    connect(Panel_traite_prn, &QPushButton::clicked, this, &PanneauPrn::Panel_traite_prnClick);
    connect(SpeedButton9, &QPushButton::clicked, this, &PanneauPrn::SpeedButton9Click);
    connect(Panel45, &QPushButton::clicked, this, &PanneauPrn::Panel45Click);
    // The absorbance is read on the standards too.
    connect(CheckBox5, &QCheckBox::clicked, this, [this] { RadioGroup6->setItemIndex(1); });

    // Child of the main window and not of this panel, so it can be centred there and stays visible
    // when the PRN panel is hidden.
    Panel44 = new QFrame(&f);
    Panel44->setObjectName(QStringLiteral("Panel44"));
    panneau_flottant(Panel44, QColor(255, 255, 200));
    auto* c = new QVBoxLayout(Panel44);
    auto* titre = new QHBoxLayout;
    Label27 = etiquette_panneau("Label27", QString(), Panel44);
    Label27->setFont(gras);
    SpeedButton2 = bouton_panneau("SpeedButton2", QStringLiteral("X"), Panel44);
    SpeedButton2->setFixedWidth(28);
    titre->addWidget(Label27, 1);
    titre->addWidget(SpeedButton2);
    c->addLayout(titre);
    ListBox2 = new QListWidget(Panel44);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    c->addWidget(ListBox2);
    auto* feuille = new QHBoxLayout;
    Label29 = etiquette_panneau("Label29", QString(), Panel44);
    Label28 = etiquette_panneau("Label28", QString(), Panel44);
    feuille->addWidget(Label29);
    feuille->addWidget(Label28, 1);
    c->addLayout(feuille);
    Panel50 = bouton_panneau("Panel50", QStringLiteral("Traiter "), Panel44);
    c->addWidget(Panel50);
    // currentRowChanged also fires for arrow keys and for setCurrentRow, so the sheet labels
    // follow the selection however it is changed.
    connect(ListBox2, &QListWidget::currentRowChanged, this, &PanneauPrn::ListBox2Click);
    connect(Panel50, &QPushButton::clicked, this, &PanneauPrn::Panel50Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &PanneauPrn::SpeedButton2Click);
}

// The size is settled before centring. Label24 names a report already read, so it is cleared,
// while Label22 keeps an earlier choice ready to be read again.
void PanneauPrn::Panel44_lire_prn_0Click()
{
    Label24->clear();
    adjustSize();
    f_.centrer_sur_form1(this);
    show();
    raise();
    Panel44_lire_prn->setFocus();
}

void PanneauPrn::Panel44_lire_prnClick()
{
    const QString nom = invite().fichier_a_ouvrir(ww(2022), dossier_dialogues(),
                                                  ww(176) + QStringLiteral(" (*.prn *.PRN);;") + ww(682) +
                                                      QStringLiteral(" (*)"));
    // A cancelled dialog returns an empty name, and the former choice stays in place.
    if (nom.isEmpty()) return;
    // Choosing the file changes nothing of the table: the panel's title and
    // the main window name the report once "Traiter" has read it.
    Label22->setText(nom);
    Label24->clear();
}

void PanneauPrn::montrer_fichier(const QString& nom)
{
    Panel44_lire_prn_0Click();
    Label22->setText(nom);
}

// Gathers what lire_prn needs. A radio group without a selection gives -1, which max turns into 0,
// the first choice. CheckBox2 and CheckBox4 are left out because Panel_traite_prnClick acts on
// them itself.
OptionsPrn PanneauPrn::options() const
{
    OptionsPrn o;
    o.lecture = std::max(0, RadioGroup6->ItemIndex());
    o.calcul = std::max(0, RadioGroup7->ItemIndex());
    o.separateur = Edit9->text();
    o.multiplicateur = Edit10->text();
    o.dilutions_en_fin = CheckBox3->isChecked();
    o.absorbance = CheckBox5->isChecked();
    return o;
}

// Everything that can stop the read comes first: no file, a table the user will not give up, a
// read error. The project's flag, the export choices and the labels are touched only after a
// successful read, so an early return leaves them as they were.
void PanneauPrn::Panel_traite_prnClick()
{
    // An unset texte_langue property converts to an empty string, which cannot match here because
    // an empty name is caught just before it.
    const QString nom = Label22->text();
    // The label shows the chosen file, or its default in some language.
    if (nom == sans_fichier || nom.isEmpty() || nom == Label22->property("texte_langue").toString()) {
        invite().afficher(ww(2021));
        return;
    }
    if (!table_liberee(f_.projet_, ww(2022))) return;
    if (CheckBox4->isChecked()) blocnote(QFileInfo(nom).absolutePath(), QFileInfo(nom).fileName());
    ResultatPrn r;
    {
        // The inner block ends the hourglass before a message can open; otherwise the wait cursor
        // would lie over the dialog.
        Sablier s;
        r = lire_prn(f_.projet_, nom, options());
    }
    if (!r.erreur.isEmpty()) {
        invite().afficher(r.erreur);
        return;
    }
    // Nothing read and no error text: the method ends without a message.
    if (!r.lu) return;
    // A new table: no balance correction left on to rewrite its groups.
    f_.CheckBox_correction_BCa->setChecked(false);
    // setChecked does not emit clicked, so the handler is called by hand to apply the unticked
    // state.
    f_.CheckBox_correction_BCaClick();
    f_.projet_.donnees_modifiees = true;
    f_.af_nb_analyse();
    // The export panel may be absent. If present, its former marks are dropped before "Nom" and
    // the columns just read are marked, so a later export carries this report's columns; the
    // export itself runs now only if CheckBox2 is ticked.
    if (PanneauPressePapier* pp = f_.Panel_presse_papier) {
        pp->Button_decocherClick();
        pp->marquer(QStringLiteral("Nom"));
        for (const QString& c : r.colonnes)
            pp->marquer(c);
        pp->RadioGroup5->setItemIndex(4);
        if (CheckBox2->isChecked()) pp->Button_OK_ppClick(ModeExport::tableur);
    }
    f_.Panel27Click();
    Label31->setText(r.analyte);
    preparer_xy_prn(f_.projet_, r.analyte);
    // A report names no place: the former table's is not this one's.
    f_.Titre_Edit3->clear();
    Label24->setText(QFileInfo(nom).fileName());
    // Two functions share the name: the free one works on the project with the file name, and its
    // result is passed to the main window's method.
    f_.finalise_lecture(finalise_lecture(f_.projet_, nom));
    // The hook is optional, and it comes last so that its listener finds the table and the window
    // already updated.
    if (liens_lecture().tableau_lu) liens_lecture().tableau_lu(TableauLu::nouveau);
}

void PanneauPrn::SpeedButton9Click()
{
    hide();
}

// Prepares the clean-up without writing anything: the workbook is opened for its sheet names,
// which are then offered in Panel44. An unreadable workbook is reported and leaves the former
// classeur_ and labels untouched.
void PanneauPrn::Panel45Click()
{
    if (f_.Fichierstexte1 && f_.Fichierstexte1->isChecked()) {
        invite().afficher(ww(897));
        return;
    }
    const QString nom = invite().fichier_a_ouvrir(ww(1811), dossier_dialogues(QStringLiteral("rep_xls")),
                                                  ww(1812) + QStringLiteral(" (*.xlsx *.ods *.xls);;") +
                                                      ww(682) + QStringLiteral(" (*)"));
    if (nom.isEmpty()) return;
    QStringList feuilles;
    const ResultatClasseur r = lire_classeur(nom, feuilles);
    if (!r.ok()) {
        invite().afficher(nom + QStringLiteral("\n") + r.detail);
        return;
    }
    // The full path is kept here because Label27 shows the bare file name, which would not be
    // enough to open the workbook again.
    classeur_ = nom;
    Label27->setText(QFileInfo(nom).fileName());
    Label28->clear();
    Label29->clear();
    {
        // Keeps ListBox2Click from running while the list is emptied and refilled. The blocker
        // must be gone before setCurrentRow below, whose signal is wanted.
        const QSignalBlocker bloque(ListBox2);
        ListBox2->clear();
        ListBox2->addItems(feuilles);
    }
    Panel44->adjustSize();
    f_.centrer_sur_form1(Panel44);
    Panel44->show();
    Panel44->raise();
    // Selecting the first sheet fires ListBox2Click, which fills Label28 and Label29. With no
    // sheets both stay empty, and Panel50Click then stops early.
    if (!feuilles.isEmpty()) ListBox2->setCurrentRow(0);
}

// Sheet numbers are counted from 1 while list rows start at 0: row 2 is written as "3". Row -1
// means no current row and leaves the labels alone.
void PanneauPrn::ListBox2Click()
{
    const int i = ListBox2->currentRow();
    if (i < 0) return;
    Label28->setText(ListBox2->item(i)->text());
    Label29->setText(QString::number(i + 1));
}

// Label29 is the source of the sheet number, so "3" is converted back to 3 for nettoyer_dionex.
// The copy's name is worked out beforehand, so that the question can show it before anything is
// written; an answer other than 'O' ends here.
void PanneauPrn::Panel50Click()
{
    Panel44->hide();
    if (Label27->text().isEmpty() || Label29->text().isEmpty()) return;
    const int numero = Label29->text().toInt();
    const QString copie = nom_copie_nettoyee(classeur_);
    const QChar r = invite().message_dlg(
        QStringLiteral("Fichier <") + Label27->text() + QStringLiteral(">  ") + Label29->text() +
            QStringLiteral(" / ") + Label28->text(),
        QStringLiteral("ONE"),
        ww(2023) + QLatin1Char('\r') + QFileInfo(copie).fileName() + QStringLiteral(" ?\r\r"), ww(2024),
        ww(134));
    if (r != u'O') return;
    ResultatNettoyage n;
    {
        Sablier s;
        n = nettoyer_dionex(classeur_, numero);
    }
    if (!n.classeur.ok()) {
        invite().afficher(ww(1810).arg(copie, n.classeur.detail));
        return;
    }
    // Chained arg calls fill the markers in ascending order: the replacements take the lowest one,
    // the conversions the next.
    const QString bilan = ww(2025).arg(n.remplacements).arg(n.numerisations);
    // The copy is already written at this point; the question decides only whether it is opened in
    // the spreadsheet program.
    if (invite().confirmer(bilan + QStringLiteral("\n\n") + ww(1809) + QLatin1Char('\n') + n.copie +
                           QStringLiteral("\n\n") + ww(1814)))
        ouvrir_avec_tableur(n.copie);
}

void PanneauPrn::SpeedButton2Click()
{
    Panel44->hide();
}
