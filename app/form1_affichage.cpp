// The main window's display modes, the activity model, the language items
// beyond the four languages, the view options, the folder panel, the manuals
// and the way to the constants window.

#include "app/demarrage.h"
#include "app/form1.h"
#include "core/constantes.h"
#include "core/langue.h"
#include "core/parametres.h"
#include "core/projet.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "io/documents.h"
#include "io/lecture_fichiers.h"
#include "io/modeles.h"
#include "platform/dossiers.h"
#include "platform/invite.h"
#include "ui/commun/applique_langue.h"
#include "ui/commun/form_constante.h"
#include "ui/diagrammes/diag_piper.h"
#include "ui/diagrammes/diag_schoeller.h"
#include "ui/diagrammes/diag_stadler.h"
#include "ui/diagrammes/diag_stiff.h"
#include "ui/fenetres/bloc_notes.h"
#include "ui/graphes/diag_xy.h"
#include "ui/graphes/korjinski.h"
#include "ui/widgets/vue_grille.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <functional>

namespace {

// The header row and the current cell of the small grids take these two colours in
// peindre_petite_grille.
const QColor couleur_boutons(243, 227, 195);
const QColor couleur_cellule_courante(122, 223, 248);

// The controls the simple display hides; a control another part of the
// window has not built yet is simply skipped.
constexpr const char* controles_avances[] = {"Panel13",
                                             "Panel45",
                                             "RadioGroup1",
                                             "RadioGroup_HCO3",
                                             "CheckBox_correction_ions",
                                             "CheckBox_HCO3",
                                             "CheckBox_Alu",
                                             "CheckBox_correction_BCa",
                                             "StringGrid3",
                                             "Panel2",
                                             "Panel3",
                                             "Panel4",
                                             "Panel5",
                                             "Panel7",
                                             "Edit1",
                                             "Edit2",
                                             "Edit3",
                                             "Edit4",
                                             "Panel8",
                                             "SpeedButton1_test",
                                             "Panel25",
                                             "Panel26",
                                             "Panel27",
                                             "Panel28",
                                             "Panel43",
                                             "Panel29",
                                             "Panel30",
                                             "Panel31",
                                             "Panel32",
                                             "Panel33",
                                             "Panel34",
                                             "Panel35",
                                             "Panel36",
                                             "Panel70",
                                             "Panel6",
                                             "Panel37",
                                             "Panel38",
                                             "Panel58",
                                             "Titre_Edit3",
                                             "Panel59",
                                             "Label18",
                                             "Edit5",
                                             "Modif_cellule_RadioButton1",
                                             "Modif_globale_RadioButton2"};

// Mouse moves over a label, in its own coordinates; the event goes on.
class SurvolEtiquette : public QObject {
public:
    // The parent owns the filter. construire_affichage passes the label itself, so the callback,
    // which holds a raw pointer to that label, goes away with it.
    SurvolEtiquette(std::function<void(QPoint)> survol, QObject* parent)
        : QObject(parent), survol_(std::move(survol))
    {
    }

protected:
    // The base class returns false, so the label still receives the event after the callback has
    // run. Qt sends moves without a pressed button only to a widget with mouse tracking on, so the
    // label needs that set as well.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseMove) survol_(static_cast<QMouseEvent*>(e)->position().toPoint());
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void(QPoint)> survol_;
};

// The object name is what findChild searches for. Label18, for instance, is shown and hidden
// through its name in controles_avances, so a label created without the right name would escape
// the display modes.
QLabel* libelle(const QString& nom, const QString& texte, QWidget* parent)
{
    auto* l = new QLabel(texte, parent);
    l->setObjectName(nom);
    return l;
}

// The action belongs to the menu. The name goes through QLatin1String and so must stay within
// Latin-1, while the visible text is a full QString.
QAction* article(QMenu* menu, const char* nom, const QString& texte)
{
    QAction* a = menu->addAction(texte);
    a->setObjectName(QLatin1String(nom));
    return a;
}

// The grids of the main window with a header row: header and current cell
// painted, the rest left to the grid.
void peindre_petite_grille(VueGrille* vue)
{
    // A null view is accepted, which lets callers pass the result of findChild without testing it.
    if (!vue) return;
    // The painter is asked cell by cell and returns nullopt wherever the grid should draw as
    // usual.
    vue->setPeintre([vue](int col, int row) -> std::optional<VueGrille::StyleCellule> {
        const Grille* g = vue->grille();
        if (!g) return std::nullopt;
        if (row == 0) return VueGrille::StyleCellule{couleur_boutons, Qt::black, false, std::nullopt};
        const QModelIndex c = vue->currentIndex();
        // The view's index counts rows from below the fixed ones, while the painter receives grid
        // rows, hence the shift. With one fixed row, current index row 2 is grid row 3. Columns
        // are compared without any shift.
        if (c.isValid() && c.column() == col && c.row() + g->FixedRows() == row)
            return VueGrille::StyleCellule{couleur_cellule_courante, Qt::black, false, std::nullopt};
        return std::nullopt;
    });
}

} // namespace

// Edit3, StringGrid2 and RadioGroup_af_simple_avancer must already exist, as they are used without
// a test. The panels and menus looked up by name may be absent, and then their additions are left
// out. Call this before appliquer_affichage_demarrage, which applies the display mode to what is
// built here.
void TForm1::construire_affichage()
{
    // The activity model, under the "Calculer" row.
    RadioGroup1 = new RadioGroup(QStringLiteral("RadioGroup1"), 5, this);
    RadioGroup1->setTitle(QStringLiteral("Modèle d'activité"));
    RadioGroup1->setItems({QStringLiteral("WATEQ Debye-Hückel"), QStringLiteral("Debye-Hückel simple"),
                           QStringLiteral("Debye-Hückel"), QStringLiteral("Güntelberg"),
                           QStringLiteral("Davies")});
    // The first model is selected before the signal is connected, so this default does not start
    // RadioGroup1Click and its recalculation during construction.
    RadioGroup1->setItemIndex(0);
    if (auto* calcul = findChild<QWidget*>(QStringLiteral("Panel_calcul"))) {
        RadioGroup1->setParent(calcul);
        // Index 1 puts the group second in the panel's layout, after the first item. Without
        // Panel_calcul it stays a direct child of the window.
        if (auto* d = qobject_cast<QBoxLayout*>(calcul->layout())) d->insertWidget(1, RadioGroup1);
    }
    connect(RadioGroup1, &RadioGroup::Click, this, &TForm1::RadioGroup1Click);
    connect(RadioGroup_af_simple_avancer, &RadioGroup::Click, this,
            &TForm1::RadioGroup_af_simple_avancerClick);
    // Despite the handler's name, it runs when Return or Enter is pressed, not at each key, so a
    // half-typed value does not start a calculation.
    connect(Edit3, &QLineEdit::returnPressed, this, &TForm1::Edit3KeyPress);

    // "Colonnes supplémentaires" beside the table's tools; the help hook of the legend.
    if (auto* barre = findChild<QWidget*>(QStringLiteral("barre_saisie"))) {
        auto* p = new QPushButton(QStringLiteral("Colonnes supplémentaires"), barre);
        p->setObjectName(QStringLiteral("Panel36"));
        // Columns are numbered from 0, so columnCount() names the first one past the end: with 4
        // columns the button goes into a new column 4, on row 1.
        if (auto* g = qobject_cast<QGridLayout*>(barre->layout())) g->addWidget(p, 1, g->columnCount());
        connect(p, &QPushButton::clicked, this, &TForm1::Colonnessupplmentaires1Click);
    }
    if (auto* cote = StringGrid2->parentWidget(); cote && cote->layout()) {
        auto* l = libelle(QStringLiteral("Label18"), QStringLiteral("?"), cote);
        // Without tracking, the label would report moves only while a button is held, and the help
        // would not follow a plain hover.
        l->setMouseTracking(true);
        // The legend's help for the column below the pointer, about the current group.
        l->installEventFilter(new SurvolEtiquette(
            [this, l](QPoint pos) {
                // Left of the cells (over the row numbers) counts as the first column.
                const QPoint p = StringGrid2->viewport()->mapFromGlobal(l->mapToGlobal(pos));
                const int col = p.x() < 0 ? 0 : StringGrid2->columnAt(p.x());
                // Row 0 is the header, so a legend whose current row is 0 is treated as being on
                // row 1; a current row of 5 stays 5.
                StringGrid2MouseMove(col, std::max(projet_.tableau.legende.Row, 1));
            },
            l));
        // Inserting at the grid's own index pushes the grid one place further, which leaves the
        // label just before it.
        if (auto* d = qobject_cast<QBoxLayout*>(cote->layout())) d->insertWidget(d->indexOf(StringGrid2), l);
    }

    // The progress of a long operation and its stop panel, over the table.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setAutoFillBackground(true);
    QPalette p = Panel1->palette();
    p.setColor(QPalette::Window, QColor(0, 255, 255));
    Panel1->setPalette(p);
    auto* ligne = new QHBoxLayout(Panel1);
    Label_progres = libelle(QStringLiteral("Label_progres"), QString(), Panel1);
    Label_progres->setMinimumWidth(160);
    Panel_esc = new QPushButton(QStringLiteral("ESC"), Panel1);
    Panel_esc->setObjectName(QStringLiteral("Panel_esc"));
    // Clicking the button must not take the keyboard focus away from the control that has it.
    Panel_esc->setFocusPolicy(Qt::NoFocus);
    ligne->addWidget(Label_progres);
    ligne->addWidget(Panel_esc);
    Panel1->hide();
    connect(Panel_esc, &QPushButton::clicked, this, &TForm1::f_stop_svp);

    // The folder a file dialog opens at, shown while it is open.
    Panel_rep = new QFrame(this);
    Panel_rep->setObjectName(QStringLiteral("Panel_rep"));
    Panel_rep->setFrameShape(QFrame::Panel);
    Panel_rep->setAutoFillBackground(true);
    // The two labels have no layout. af_panel_rep_donnees sizes and places them each time the
    // panel is shown, because the folder's length varies.
    Label95 = libelle(QStringLiteral("Label95"), QStringLiteral("répertoire ciblé initialement"), Panel_rep);
    Label_rep = libelle(QStringLiteral("Label_rep"), QString(), Panel_rep);
    Panel_rep->hide();

    // Menus.
    QMenu* affichage = menuBar()->addMenu(QStringLiteral("Affichage"));
    affichage->setObjectName(QStringLiteral("Affichage1"));
    Barresdedfilement1 = article(affichage, "Barresdedfilement1", QStringLiteral("Barres de défilement"));
    Barresdedfilement1->setCheckable(true);
    // triggered comes from the user's choice and not from setChecked, and the check mark has
    // already changed when the slot runs, so the slot can simply read isChecked().
    connect(Barresdedfilement1, &QAction::triggered, this, &TForm1::Barresdedfilement1Click);

    if (QMenu* langue = menuBar()->findChild<QMenu*>(QStringLiteral("Langue1"))) {
        langue->addSeparator();
        avecn1 = article(langue, "avecn1", QStringLiteral("avec n°"));
        avecn1->setCheckable(true);
        Editerlefichiertexte1 =
            article(langue, "Editerlefichiertexte1", QStringLiteral("Editer le fichier texte "));
        connect(avecn1, &QAction::triggered, this, &TForm1::avecn1Click);
        connect(Editerlefichiertexte1, &QAction::triggered, this, &TForm1::Editerlefichiertexte1Click);
    }
    if (QMenu* aide = menuBar()->findChild<QMenu*>(QStringLiteral("Aide1"))) {
        // value(0) gives a null pointer for an empty menu, and inserting before null appends.
        // Since each insertion below goes before this same action, the final order is Constantes,
        // Manuels, separator, then the former first entry.
        QAction* premier = aide->actions().value(0);
        Formulaire1 = new QAction(QStringLiteral("Constantes"), aide);
        Formulaire1->setObjectName(QStringLiteral("Formulaire1"));
        aide->insertAction(premier, Formulaire1);
        connect(Formulaire1, &QAction::triggered, this, &TForm1::Formulaire1Click);
        QMenu* manuels = new QMenu(QStringLiteral("Manuels"), aide);
        manuels->setObjectName(QStringLiteral("Manuel1"));
        aide->insertMenu(premier, manuels);
        // Each row holds the address of the member that receives the action, the action's object
        // name and the file to open. The file names are UTF-16 because one of them has accents.
        const std::pair<QAction**, std::pair<const char*, const char16_t*>> documents[] = {
            {&Manueldebase1, {"Manueldebase1", u"Manuel_VELLARIN.pdf"}},
            {&BasiManualENG1, {"BasiManualENG1", u"Manuel_VELLARIN.en.pdf"}},
            {&problmesOLEetc1, {"problmesOLEetc1", u"Problèmes_et_solutions_rencontrés_avec_VELLARIN.pdf"}}};
        // These captions are matched to the rows of documents by position, so both arrays must
        // keep the same order and length.
        const QString textes[] = {QStringLiteral("Manuel de base"),
                                  QStringLiteral("Manuel de base (anglais)"),
                                  QStringLiteral("problèmes OLE..., serveur RPC...")};
        int i = 0;
        for (const auto& [action, d] : documents) {
            *action = article(manuels, d.first, textes[i++]);
            // The lambda keeps its own copy of the name, since the loop variables are gone by the
            // time the user picks the entry.
            const QString nom = QString::fromUtf16(d.second);
            connect(*action, &QAction::triggered, this, [this, nom] { ouvrir_document(nom); });
        }
        aide->insertSeparator(premier);
    }
}

// This runs once the controls exist. It connects the constants window to the main one when that
// window has been created, then applies the display mode by calling the radio group's handler
// directly, as no click has happened yet.
void TForm1::appliquer_affichage_demarrage()
{
    for (const char* nom : {"StringGrid3", "StringGrid4", "StringGrid5"})
        peindre_petite_grille(findChild<VueGrille*>(QLatin1String(nom)));
    if (Form_Constante) {
        // setText does not emit returnPressed, so taking over the temperature does not by itself
        // go through Edit3KeyPress and recalculate.
        Form_Constante->temperature_choisie = [this](const QString& t) { Edit3->setText(t); };
        Form_Constante->quitter = [this] { sortie(); };
        Form_Constante->ouvrir_document = [this](const QString& nom) { ouvrir_document(nom); };
        Form_Constante->copier_modele = [](const QString& nom) { return ouvrir_copie_modele(nom); };
    }
    RadioGroup_af_simple_avancerClick();
}

// The names are searched again at each call, so a control created since the last call is included
// in the next one. Hiding a panel also hides what it contains, whether or not the contents are
// listed.
void TForm1::afficher_controles_avances(bool visible)
{
    for (const char* nom : controles_avances)
        if (auto* w = findChild<QWidget*>(QLatin1String(nom))) w->setVisible(visible);
}

// Both display modes pass through here: first the whole list is shown or hidden, then the four
// correction handlers run, then the screen is aligned again. The list comes first because showing
// everything after the handlers would undo what they do to the controls they manage.
void TForm1::Minimum1Click()
{
    const std::pair<QCheckBox*, void (TForm1::*)()> corrections[] = {
        {CheckBox_correction_BCa, &TForm1::CheckBox_correction_BCaClick},
        {CheckBox_correction_ions, &TForm1::CheckBox_correction_ionsClick},
        {CheckBox_HCO3, &TForm1::CheckBox_HCO3Click},
        {CheckBox_Alu, &TForm1::CheckBox_AluClick},
    };
    // Item 0 is the simple display; any other index, including -1 for no selection, counts as
    // advanced.
    const bool avance = RadioGroup_af_simple_avancer->ItemIndex() != 0;
    afficher_controles_avances(avance);
    // The corrections' own controls follow their boxes; the simple display has none.
    for (const auto& [c, clic] : corrections) {
        // The simple display clears the four corrections, and returning to the advanced one does
        // not tick them again. The handler is called in both modes, even when the box did not
        // change, so its controls match the box after the general showing or hiding.
        if (!avance) c->setChecked(false);
        (this->*clic)();
    }
    // The alignment comes last so that it works with the final visibility of the controls.
    traite_alignement_ecran();
}

// Entering the simple display also ticks nepasviderGroupesipb1. The tick stays when the user goes
// back to the advanced display, since nothing here remembers the earlier state.
void TForm1::RadioGroup_af_simple_avancerClick()
{
    if (RadioGroup_af_simple_avancer->ItemIndex() == 0) nepasviderGroupesipb1->setChecked(true);
    Minimum1Click();
}

// The formulas of all five models are shown whichever one was picked, so the user can compare
// them: two on the first line and three on the second. The recalculation follows.
void TForm1::RadioGroup1Click()
{
    afficher_aide_flottante(
        QStringLiteral("WATEQ-Debye-Hückel log(act)= -Az² µ^0.5/(1+Ba°µ^0.5) + bµ     "
                       "Debye-Hückel log(act)= -Az² µ^0.5/(1+Ba°µ^0.5) "),
        QStringLiteral("Debye-Hückel simple = -Az² µ^0.5        Güntelberg  = -Az² µ^0.5/(1+µ^0.5)    "
                       "Davies = -Az² µ^0.5/(1+µ^0.5) -0.3µ"),
        QString(32, QLatin1Char(' ')) + ww(241));
    recalcule();
}

void TForm1::avecn1Click()
{
    // The flag is stored before the hook runs, so code reached through the hook sees the new
    // choice. An unset hook is skipped and af_nb_analyse still runs.
    etat_programme().langue_avec_numeros = avecn1->isChecked();
    if (crochets().appliquer_langue) crochets().appliquer_langue();
    af_nb_analyse();
}

void TForm1::Editerlefichiertexte1Click()
{
    blocnote(rep_programme_sans_barre(), chemin_fichier_langue(options.fichier_langue));
}

void TForm1::Barresdedfilement1Click()
{
    // Unticking the entry does not remove the bars: they go back to appearing when the contents
    // are too tall.
    const Qt::ScrollBarPolicy politique =
        Barresdedfilement1->isChecked() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
    // Only the vertical bar is changed. In the diagram windows the search stops at direct
    // children, so a scroll area nested deeper keeps its own policy, and a window that does not
    // exist yet is passed over.
    defilement_->setVerticalScrollBarPolicy(politique);
    // The diagram windows that scroll their contents follow the main one.
    for (QWidget* f : std::initializer_list<QWidget*>{Form3, Form4, Form2, Form8, Form11, Form5})
        if (f)
            for (QScrollArea* a : f->findChildren<QScrollArea*>(Qt::FindDirectChildrenOnly))
                a->setVerticalScrollBarPolicy(politique);
}

void TForm1::Formulaire1Click()
{
    if (!Form_Constante) return;
    caler_sur_form1(Form_Constante);
    // Where the desktop does not maximise, the window still covers the main one.
    Form_Constante->setGeometry(geometry());
    // The current temperature text is handed over at each opening, the counterpart of
    // temperature_choisie, which brings a choice back into Edit3.
    Form_Constante->montrer(Edit3->text());
}

// The Edit1 written here belongs to the constants window and is not the main window's control of
// the same name. It is updated before the recalculation, so both windows already hold the same
// temperature when that starts.
void TForm1::Edit3KeyPress()
{
    if (Form_Constante) Form_Constante->Edit1->setText(Edit3->text());
    recalcule();
}

// The panel has a fixed width and a height computed from its two labels. The order matters: text
// and font first, then the label sizes, then the centring that uses those sizes, and finally the
// panel's own size and place.
void TForm1::af_panel_rep_donnees(const QString& dossier)
{
    constexpr int largeur = 600;
    Label_rep->setText(QDir::toNativeSeparators(dossier));
    QFont f = Label_rep->font();
    f.setPointSize(10);
    f.setBold(true);
    // Too long a folder goes in the small font rather than out of the panel.
    if (QFontMetrics(f).horizontalAdvance(Label_rep->text()) + 20 > largeur) {
        f.setPointSize(8);
        f.setBold(false);
    }
    Label_rep->setFont(f);
    Label_rep->adjustSize();
    Label95->adjustSize();
    Label95->move((largeur - Label95->width()) / 2, 4);
    // The folder goes 4 pixels below the caption. With a caption 16 high at y = 4, the folder
    // starts at 24; if it is 18 high, the panel's height becomes 24 + 18 + 6 = 48.
    Label_rep->move((largeur - Label_rep->width()) / 2, Label95->y() + Label95->height() + 4);
    const int hauteur = Label_rep->y() + Label_rep->height() + 6;
    Panel_rep->resize(largeur, hauteur);
    const int haut_tableau = StringGrid1->mapTo(this, QPoint(0, 0)).y();
    const int bas = haut_tableau + 4 * StringGrid1->verticalHeader()->defaultSectionSize();
    // The panel's bottom edge is set four default row heights below the top of StringGrid1. With
    // the grid at 100 and rows of 24, that is 196, so a panel 48 high starts at 148. The maximum
    // with 0 keeps its top inside the window.
    Panel_rep->move((width() - largeur) / 2, std::max(0, bas - hauteur));
    Panel_rep->show();
    // The panel overlaps sibling controls, so it has to be brought in front of them.
    Panel_rep->raise();
}

namespace {

// The file dialogs of one command, with the folder they open at shown on the
// main window while each is open.
class InviteDossier : public InviteRelais {
public:
    // The form is held by reference, so this object must not outlive it; avec_panneau_rep keeps it
    // on the stack for one command.
    InviteDossier(Invite& suivante, TForm1& f) : InviteRelais(suivante), f_(f) {}
    // The question itself is passed on unchanged to the next prompt in the chain, and its answer
    // is returned as it is. The panel surrounds the call, which returns once the dialog is closed.
    QString fichier_a_ouvrir(const QString& titre, const QString& dossier, const QString& filtre) override
    {
        f_.af_panel_rep_donnees(dossier);
        QString r = suivante().fichier_a_ouvrir(titre, dossier, filtre);
        f_.Panel_rep->hide();
        return r;
    }
    QString fichier_a_enregistrer(const QString& titre, const QString& chemin, const QString& filtre) override
    {
        const QFileInfo propose(chemin);
        // The proposal may be a folder or a file. An existing folder is shown as it is; for a file
        // such as /data/a.txt the panel shows /data. A bare file name resolves against the current
        // directory.
        f_.af_panel_rep_donnees(propose.isDir() ? chemin : propose.absolutePath());
        QString r = suivante().fichier_a_enregistrer(titre, chemin, filtre);
        f_.Panel_rep->hide();
        return r;
    }

private:
    TForm1& f_;
};

} // namespace

// The relay takes the prompt in force before garde is set up, so it has a real one to forward to.
// As garde is declared last it is destroyed first, while the relay is still alive. The command
// must ask its questions before it returns, because both objects end with this call.
void TForm1::avec_panneau_rep(const std::function<void()>& commande)
{
    InviteDossier dossier(invite(), *this);
    InviteTemporaire garde(dossier);
    commande();
    // The panel ends up hidden even if the command displayed it by some other way than the relay.
    Panel_rep->hide();
}

// The leading :: selects the free function of the same name; without it the method would call
// itself endlessly.
void TForm1::ouvrir_document(const QString& nom)
{
    ::ouvrir_document(nom);
}
