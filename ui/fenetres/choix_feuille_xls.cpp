/*
 * Lets the user pick a sheet, a unit, a name filter and a row range, then starts the import with
 * them. The choices live in the shared record returned by choix_feuille(): montrer_choix copies it
 * to the controls and choix_modifie copies the controls back. While code fills the controls,
 * en_remplissage_ is raised so that their signals do not write half-filled values into the record.
 * The sheet number is held by Label34, which Panel52Click reads when the import starts.
 */
#include "ui/fenetres/choix_feuille_xls.h"

#include "core/projet.h"
#include "io/import_feuille.h"
#include "io/lecture_fichiers.h"
#include "io/tableur.h"
#include "ui/commun/liaisons_fenetres.h"

#include <QButtonGroup>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

TForm_choix_xls* Form_choix_xls = nullptr;

namespace {

template <class T> T* nomme(T* w, const char* nom)
{
    w->setObjectName(QLatin1String(nom));
    return w;
}

} // namespace

TForm_choix_xls::TForm_choix_xls(Projet& projet, QWidget* parent)
    : QDialog(parent, Qt::Dialog), projet_(projet)
{
    setObjectName(QStringLiteral("Form_choix_xls"));
    setWindowTitle(QStringLiteral("Feuille à lire"));
    auto* d = new QVBoxLayout(this);

    Label33 = nomme(new QLabel(QStringLiteral("Classeur"), this), "Label33");
    QFont gras = Label33->font();
    gras.setBold(true);
    Label33->setFont(gras);
    d->addWidget(Label33);
    ListBox3 = nomme(new QListWidget(this), "ListBox3");
    ListBox3->setMinimumHeight(140);
    d->addWidget(ListBox3);
    auto* choisie = new QHBoxLayout;
    Label34 = nomme(new QLabel(QStringLiteral("1"), this), "Label34");
    Label32 = nomme(new QLabel(QStringLiteral("Feuille"), this), "Label32");
    Label32->setFont(gras);
    choisie->addWidget(Label34);
    choisie->addWidget(Label32, 1);
    d->addLayout(choisie);

    auto* unite = new QHBoxLayout;
    Label4 = nomme(new QLabel(QStringLiteral("unité des valeurs"), this), "Label4");
    unite->addWidget(Label4);
    auto* groupe = new QButtonGroup(this);
    RadioButton1 = nomme(new QRadioButton(QStringLiteral("mg/L"), this), "RadioButton1");
    RadioButton2 = nomme(new QRadioButton(QStringLiteral("meq/L"), this), "RadioButton2");
    RadioButton3 = nomme(new QRadioButton(QStringLiteral("mmol/L"), this), "RadioButton3");
    for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3}) {
        groupe->addButton(b);
        unite->addWidget(b);
        // toggled fires for the button switched off as well as for the one switched on. Each call
        // rereads every choice, so the last one leaves the record right.
        connect(b, &QRadioButton::toggled, this, [this] { choix_modifie(); });
    }
    unite->addStretch(1);
    d->addLayout(unite);

    auto* champs = new QFormLayout;
    Label3 = nomme(new QLabel(QStringLiteral("filtre sur les noms (-X : sauf X)"), this), "Label3");
    Label1 = nomme(new QLabel(QStringLiteral("1re ligne lue"), this), "Label1");
    Label2 = nomme(new QLabel(QStringLiteral("dernière ligne lue"), this), "Label2");
    Edit1 = nomme(new QLineEdit(this), "Edit1");
    Edit2 = nomme(new QLineEdit(this), "Edit2");
    Edit3 = nomme(new QLineEdit(this), "Edit3");
    champs->addRow(Label3, Edit1);
    champs->addRow(Label1, Edit2);
    champs->addRow(Label2, Edit3);
    d->addLayout(champs);
    for (QLineEdit* e : {Edit1, Edit2, Edit3})
        connect(e, &QLineEdit::textChanged, this, [this] { choix_modifie(); });
    Edit3->installEventFilter(this);

    Memo1 = nomme(new QPlainTextEdit(this), "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setMaximumHeight(70);
    d->addWidget(Memo1);

    auto* boutons = new QHBoxLayout;
    Panel52 = nomme(new QPushButton(QStringLiteral("Traiter"), this), "Panel52");
    Panel1 = nomme(new QPushButton(QStringLiteral("Quitter"), this), "Panel1");
    Panel52->setDefault(true);
    boutons->addWidget(Panel52, 1);
    boutons->addWidget(Panel1);
    d->addLayout(boutons);

    connect(ListBox3, &QListWidget::currentRowChanged, this, [this] { ListBox3Click(); });
    connect(Panel52, &QPushButton::clicked, this, &TForm_choix_xls::Panel52Click);

    montrer_choix();
    resize(360, 440);
    // Centred by subtracting the dialog's own centre: on a 1920 x 1080 area starting at (0, 0),
    // (959, 539) - (179, 219) puts the corner at (780, 320).
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
        move(ecran->availableGeometry().center() - rect().center());
}

void TForm_choix_xls::remplir(const ListeFeuilles& l)
{
    // Selecting a row below fires ListBox3Click, which would replace the labels by the list's own
    // values. The flag keeps it quiet, so Label32 shows l.choisie as given.
    en_remplissage_ = true;
    ListBox3->clear();
    ListBox3->addItems(l.noms);
    Label33->setText(l.classeur);
    Label34->setText(QString::number(l.numero));
    // Sheet numbers start at 1 and rows at 0. A number outside the list selects nothing, though
    // Label34 still shows it.
    if (l.numero >= 1 && l.numero <= ListBox3->count()) ListBox3->setCurrentRow(l.numero - 1);
    Label32->setText(l.choisie);
    en_remplissage_ = false;
}

void TForm_choix_xls::montrer_choix()
{
    const ChoixFeuille c = choix_feuille();
    // Without the flag, the first control set would run choix_modifie, which would write the other
    // controls' former contents over the record.
    en_remplissage_ = true;
    RadioButton1->setChecked(c.unite == Unite::mg_l);
    RadioButton2->setChecked(c.unite == Unite::meq_l);
    RadioButton3->setChecked(c.unite == Unite::mmol_l);
    Edit1->setText(c.filtre);
    Edit2->setText(c.premiere);
    Edit3->setText(c.derniere);
    en_remplissage_ = false;
}

void TForm_choix_xls::choix_modifie()
{
    if (en_remplissage_) return;
    ChoixFeuille& c = choix_feuille();
    c.unite = RadioButton2->isChecked()   ? Unite::meq_l
              : RadioButton3->isChecked() ? Unite::mmol_l
                                          : Unite::mg_l;
    c.filtre = Edit1->text();
    c.premiere = Edit2->text();
    c.derniere = Edit3->text();
}

void TForm_choix_xls::ListBox3Click()
{
    const int i = ListBox3->currentRow();
    // Clearing the list reports row -1, which names no sheet.
    if (en_remplissage_ || i < 0) return;
    Label34->setText(QString::number(i + 1));
    Label32->setText(ListBox3->item(i)->text());
}

void TForm_choix_xls::Panel52Click()
{
    choix_modifie();
    // A label that is not a number converts to 0 and is raised to 1, the lowest sheet number.
    choix_feuille().numero_feuille = std::max(1, Label34->text().toInt());
    Memo1->clear();
    if (liaisons().traiter_feuille)
        liaisons().traiter_feuille();
    else
        traite_xls_no_afchoix_nbfic(projet_, choix_feuille().classeur, 1, 1);
}

void TForm_choix_xls::done(int r)
{
    // The dialog is closed first, so the link runs with the window already out of the way.
    QDialog::done(r);
    if (liaisons().choix_feuille_ferme) liaisons().choix_feuille_ferme();
}

bool TForm_choix_xls::eventFilter(QObject* o, QEvent* e)
{
    if (o == Edit3 && e->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent*>(e)->key();
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            // Returning true stops the key here. Passed on, Enter would also press the dialog's
            // default button and start the import a second time.
            Panel52Click();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
