/*
 * Builds the calculation panel, turns its controls into an OptionsCalcul and runs the calculation
 * on the project's table; it also handles the spreadsheet, text-file and language menus. The
 * buttons, correction modes and typed table values all end in lancer_calcul, which reads the
 * options, runs calcul, then shows the summary and its message. Handlers share state through
 * options, liens_lecture() and etat_programme(), so they set the H+ option or the recalculation
 * flag before they start a run. Four corrections exclude each other, and each one's handler shows
 * or hides its own controls. The language functions store the chosen file first, then refresh the
 * menu marks and the captions.
 */
#include "app/demarrage.h"
#include "app/form1.h"
#include "app/form1_panneaux.h"
#include "core/calcul.h"
#include "core/colonnes.h"
#include "core/constantes.h"
#include "core/langue.h"
#include "core/projet.h"
#include "core/saisie.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"
#include "io/lecture_fichiers.h"
#include "io/projet_vrn.h"
#include "platform/dossiers.h"
#include "platform/invite.h"
#include "platform/processus.h"
#include "ui/commun/applique_langue.h"
#include "ui/widgets/vue_grille.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include <array>

// The language menu (defined with its handlers below).
void brancher_menu_langue(TForm1& f);

namespace {

QLabel* etiquette_calcul(const QString& nom, const QString& texte, QWidget* parent)
{
    auto* l = new QLabel(texte, parent);
    l->setObjectName(nom);
    return l;
}

QCheckBox* case_calcul(const QString& nom, const QString& texte, QWidget* parent)
{
    auto* c = new QCheckBox(texte, parent);
    c->setObjectName(nom);
    return c;
}

// The position of a text in items is the index that ItemIndex() later returns, and the callers use
// that number directly as an option, so reordering a list changes what a choice means.
RadioGroup* groupe_calcul(const QString& nom, const QString& titre, const QStringList& items, int choix,
                          QWidget* parent)
{
    auto* g = new RadioGroup(nom, static_cast<int>(items.size()), parent);
    g->setTitle(titre);
    g->setItems(items);
    g->setItemIndex(choix);
    return g;
}

// Calls a function on Enter in the watched widget; the key goes on as usual.
class EntreeSurveillee : public QObject {
public:
    EntreeSurveillee(std::function<void()> entree, QObject* parent)
        : QObject(parent), entree_(std::move(entree))
    {
    }

protected:
    // The filter runs before the watched widget handles the key, so the callback has finished by
    // the time the widget reacts to Enter. Both the main Return key and the keypad Enter count.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) entree_();
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> entree_;
};

// The ions and constants a run needs, once: the constants window fills them
// when it is built, but a file may be read before.
void preparer_constantes(double T)
{
    // A non-empty texte_nb_constantes marks the constants as already filled. T therefore counts on
    // the first fill alone; a later call with another temperature changes nothing here.
    if (constantes().texte_nb_constantes.isEmpty()) initialiser_constantes_programme(T);
}

} // namespace

void TForm1::construire_calcul()
{
    // A value typed into the table is computed at once, with the options shown.
    connect(
        &projet_.avis, &AvisProjet::change, this,
        [this](ChangementProjet quoi, int ligne) {
            if (quoi != ChangementProjet::valeur_saisie) return;
            // A stop request left over from an earlier run would otherwise still be set when this
            // one starts.
            etat_programme().arret_demande = false;
            liens_lecture().recalcul_seul = true;
            // The edited row's warnings: the others' were shown by the runs before.
            lancer_calcul([ligne](OptionsCalcul& o) { o.ligne_signalee = std::max(ligne, 0); });
        },
        Qt::DirectConnection);

    // The whole panel is built inside boite, which joins the layout of StringGrid2's parent once
    // it is complete.
    QWidget* cote = StringGrid2->parentWidget();
    auto* boite = new QWidget(cote);
    boite->setObjectName(QStringLiteral("Panel_calcul"));
    auto* d = new QVBoxLayout(boite);
    d->setContentsMargins(0, 0, 0, 0);

    auto* ligne_h = new QHBoxLayout;
    Panel39 = new QPushButton(QStringLiteral("Calculer"), boite);
    Panel39->setObjectName(QStringLiteral("Panel39"));
    CheckBox_avec_H = case_calcul(QStringLiteral("CheckBox_avec_H"), QStringLiteral("avec H+ et OH-"), boite);
    CheckBox_avec_H->setChecked(true);
    CheckBox_sans_H = case_calcul(QStringLiteral("CheckBox_sans_H"), QStringLiteral("sans"), boite);
    Edit3 = new QLineEdit(QStringLiteral("25"), boite);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setMaximumWidth(40);
    // "Balance ionique :" with or without H+ and OH-, in one panel beside "Calculer".
    auto* Panel71 = new QFrame(boite);
    Panel71->setObjectName(QStringLiteral("Panel71"));
    Panel71->setFrameShape(QFrame::Panel);
    Panel71->setFrameShadow(QFrame::Raised);
    auto* balance = new QHBoxLayout(Panel71);
    balance->setContentsMargins(4, 1, 4, 1);
    auto* Label94 = new QLabel(QStringLiteral("Balance ionique :"), Panel71);
    Label94->setObjectName(QStringLiteral("Label94"));
    // The two check boxes were created as children of boite; they move into the frame here so that
    // they are laid out and shown with it.
    for (QWidget* w : std::initializer_list<QWidget*>{Label94, CheckBox_avec_H, CheckBox_sans_H}) {
        w->setParent(Panel71);
        balance->addWidget(w);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{
             Panel39, Panel71,
             etiquette_calcul(QStringLiteral("Panel7"), QStringLiteral("Température"), boite), Edit3,
             etiquette_calcul(QStringLiteral("Panel8"), QStringLiteral("°C"), boite)})
        ligne_h->addWidget(w);
    d->addLayout(ligne_h);

    CheckBox_correction_BCa = case_calcul(QStringLiteral("CheckBox_correction_BCa"),
                                          QStringLiteral("Calcul précipitation BCa"), boite);
    RadioGroup_correction_precipitation =
        groupe_calcul(QStringLiteral("RadioGroup_correction_precipitation"),
                      QStringLiteral("Calcul limité aux Groupe suivants"),
                      {QStringLiteral("groupe 2        (TDS dessous                 la limite)"),
                       QStringLiteral("groupe 2 et 3 (TDS dessous et dessus la limite)")},
                      0, boite);
    CheckBox_reaffecter_groupe = case_calcul(QStringLiteral("CheckBox_reaffecter_groupe"),
                                             QStringLiteral("réaffecter le groupe"), boite);
    Label61 = etiquette_calcul(QStringLiteral("Label61"), QStringLiteral("bruit TDS (mg/L)"), boite);
    Label62 = etiquette_calcul(QStringLiteral("Label62"), QStringLiteral("limite TDS %"), boite);
    Label63 = etiquette_calcul(QStringLiteral("Label63"), QStringLiteral("balance limite (%)"), boite);
    Label64 = etiquette_calcul(QStringLiteral("Label64"), QStringLiteral("coef. TDS / c25"), boite);
    Label67 = etiquette_calcul(QStringLiteral("Label67"), QStringLiteral("écart TDS toléré (mg/L)"), boite);
    Label69 = etiquette_calcul(QStringLiteral("Label69"), QStringLiteral("TDS = somme des ions"), boite);
    Label70 =
        etiquette_calcul(QStringLiteral("Label70"), QStringLiteral("TDS = somme des ions sans SiO2"), boite);
    for (QWidget* w : std::initializer_list<QWidget*>{
             CheckBox_correction_BCa, RadioGroup_correction_precipitation, CheckBox_reaffecter_groupe})
        d->addWidget(w);
    // Each parameter on the line of the caption that names it, in a box of its
    // own: the column's rows wrap, these stay aligned.
    Panel_parametres_BCa = new QWidget(boite);
    Panel_parametres_BCa->setObjectName(QStringLiteral("Panel_parametres_BCa"));
    auto* parametres = new QGridLayout(Panel_parametres_BCa);
    parametres->setContentsMargins(0, 0, 0, 0);
    int rang = 0;
    // The five fields are not created in this method. Adding them to the grid makes them children
    // of Panel_parametres_BCa, so hiding that panel hides them too. The buddy link ties each
    // caption to its field.
    for (auto [etiquette, champ] : {std::pair{Label64, Edit_coef_085_TDS_EC},
                                    {Label67, Edit_limite_correction_TDS},
                                    {Label61, Edit_floutage_gaussien},
                                    {Label63, Edit_balance_limite_correction},
                                    {Label62, Edit_floutage_balance}}) {
        parametres->addWidget(etiquette, rang, 0);
        parametres->addWidget(champ, rang++, 1);
        etiquette->setBuddy(champ);
    }
    // Column 2 holds no widget: it takes the spare width, which keeps each field next to its
    // caption.
    parametres->setColumnStretch(2, 1);
    Panel_parametres_BCa->hide();
    d->addWidget(Panel_parametres_BCa);
    for (QWidget* w : {Label69, Label70})
        d->addWidget(w);

    CheckBox_correction_ions = case_calcul(QStringLiteral("CheckBox_correction_ions"),
                                           QStringLiteral("Facteurs correctifs "), boite);
    d->addWidget(CheckBox_correction_ions);
    // The pairs hold the address of each member, so the loop can both create the label and store
    // it. The texts stay empty until a run fills them in lancer_calcul.
    for (auto [l, nom] :
         {std::pair{&Label8, "Label8"}, {&Label4, "Label4"}, {&Label10, "Label10"}, {&Label45, "Label45"}}) {
        *l = etiquette_calcul(QString::fromLatin1(nom), QString(), boite);
        d->addWidget(*l);
    }
    CheckBox_HCO3 = case_calcul(QStringLiteral("CheckBox_HCO3"), QStringLiteral("Calcul de HCO3-"), boite);
    // The order is part of the contract: the index goes to the calculation as option_HCO3. Index
    // 2, the default, leaves HCO3 as it is, and index 4 makes RadioGroup_HCO3Click run twice.
    RadioGroup_HCO3 =
        groupe_calcul(QStringLiteral("RadioGroup_HCO3"), QStringLiteral("calcul de HCO3=,,,"),
                      {QStringLiteral("HCO3 = H+"), QStringLiteral("HCO3 = ka1 x CO2 / H+   (si CO2<>0)"),
                       QStringLiteral("ne pas modifier"), QStringLiteral("HCO3 = 0"),
                       QStringLiteral("HCO3 tel que Bal=0%")},
                      2, boite);
    CheckBox_Alu = case_calcul(QStringLiteral("CheckBox_Alu"), QStringLiteral("Calcul de Al 3+"), boite);
    // The index is passed on as option_Alu, so the order of these items must not change on its
    // own. The default, 2, is "ne pas modifier".
    RadioGroup_Alu = groupe_calcul(QStringLiteral("RadioGroup_Alu"), QStringLiteral("calcul de Al 3+"),
                                   {QStringLiteral("Al 3+ = H+"), QStringLiteral("Al 3+ = 4 H+ Al(OH)4-"),
                                    QStringLiteral("ne pas modifier"), QStringLiteral("Al 3+ = 0")},
                                   2, boite);
    for (QWidget* w :
         std::initializer_list<QWidget*>{CheckBox_HCO3, RadioGroup_HCO3, CheckBox_Alu, RadioGroup_Alu})
        d->addWidget(w);
    Label65 = etiquette_calcul(QStringLiteral("Label65"), QString(), boite);
    Label66 = etiquette_calcul(QStringLiteral("Label66"), QString(), boite);
    Label68 = etiquette_calcul(QStringLiteral("Label68"), QString(), boite);
    for (QWidget* w : {Label65, Label66, Label68})
        d->addWidget(w);

    Panel70 = new QPushButton(QStringLiteral("cCALC => c25Lab ou c25°C"), boite);
    Panel70->setObjectName(QStringLiteral("Panel70"));
    d->addWidget(Panel70);
    Panel_copie_cond = new QWidget(boite);
    Panel_copie_cond->setObjectName(QStringLiteral("Panel_copie_cond"));
    auto* c = new QVBoxLayout(Panel_copie_cond);
    // These three choices must stay in the same order as the sens table in Button_copie_condClick,
    // which is indexed by the selected item.
    RadioGroup12 = groupe_calcul(QStringLiteral("RadioGroup12"), QStringLiteral("Copie"),
                                 {QStringLiteral("cCALC    => c25Lab"), QStringLiteral("cCALC    => c25°C"),
                                  QStringLiteral("c25Lab   => c25°C")},
                                 0, Panel_copie_cond);
    RadioGroup13 = groupe_calcul(QStringLiteral("RadioGroup13"), QString(),
                                 {QStringLiteral("que si vide"), QStringLiteral("dans tous les cas")}, 0,
                                 Panel_copie_cond);
    Button_copie_cond = new QPushButton(QStringLiteral("OK"), Panel_copie_cond);
    Button_copie_cond->setObjectName(QStringLiteral("Button_copie_cond"));
    SpeedButton12 = new QPushButton(QStringLiteral("X"), Panel_copie_cond);
    SpeedButton12->setObjectName(QStringLiteral("SpeedButton12"));
    for (QWidget* w :
         std::initializer_list<QWidget*>{RadioGroup12, RadioGroup13, Button_copie_cond, SpeedButton12})
        c->addWidget(w);
    Panel_copie_cond->hide();
    d->addWidget(Panel_copie_cond);
    cote->layout()->addWidget(boite);

    connect(Panel39, &QPushButton::clicked, this, &TForm1::recalcule);
    // The boxes use clicked, which Qt emits for a user's action and not for setChecked. The
    // handlers can therefore change each other's boxes without starting a second run or calling
    // themselves again.
    connect(CheckBox_avec_H, &QCheckBox::clicked, this, &TForm1::CheckBox_avec_HClick);
    connect(CheckBox_sans_H, &QCheckBox::clicked, this, &TForm1::CheckBox_sans_HClick);
    connect(RadioGroup_HCO3, &RadioGroup::Click, this, &TForm1::RadioGroup_HCO3Click);
    connect(RadioGroup_Alu, &RadioGroup::Click, this, &TForm1::RadioGroup_AluClick);
    // The precipitation choice shares the aluminium handler: it selects the H+ balance and starts
    // no run.
    connect(RadioGroup_correction_precipitation, &RadioGroup::Click, this, &TForm1::RadioGroup_AluClick);
    connect(CheckBox_correction_BCa, &QCheckBox::clicked, this, &TForm1::CheckBox_correction_BCaClick);
    connect(CheckBox_correction_ions, &QCheckBox::clicked, this, &TForm1::CheckBox_correction_ionsClick);
    connect(CheckBox_HCO3, &QCheckBox::clicked, this, &TForm1::CheckBox_HCO3Click);
    connect(CheckBox_Alu, &QCheckBox::clicked, this, &TForm1::CheckBox_AluClick);
    connect(TDSsansSiO21, &QAction::triggered, this, &TForm1::TDSsansSiO21Click);
    // Enter stores the value at once but starts no calculation. A value typed without Enter is
    // picked up by options_calcul before the next run.
    for (QLineEdit* e : {Edit_coef_085_TDS_EC, Edit_limite_correction_TDS, Edit_floutage_gaussien,
                         Edit_balance_limite_correction, Edit_floutage_balance})
        connect(e, &QLineEdit::returnPressed, this, [this, e] { parametre_valide(e); });
    connect(Excel1, &QAction::triggered, this, &TForm1::Excel1Click);
    connect(OpenOffice1, &QAction::triggered, this, &TForm1::OpenOffice1Click);
    connect(Fichierstexte1, &QAction::triggered, this, &TForm1::Fichierstexte1Click);
    // The file commands follow the mark however it is set, the parameter file included.
    connect(Fichierstexte1, &QAction::toggled, this,
            [](bool b) { liens_lecture().fichiers_texte_seulement = b; });
    connect(Button_copie_cond, &QPushButton::clicked, this, &TForm1::Button_copie_condClick);
    connect(Panel70, &QPushButton::clicked, this, &TForm1::Panel70Click);
    // The panel itself is the receiver: "X" closes it without copying.
    connect(SpeedButton12, &QPushButton::clicked, Panel_copie_cond, &QWidget::hide);

    connect(utiliserlalibrairieExcel1, &QAction::triggered, this,
            [this] { choisir_tableur(QStringLiteral("Excel")); });
    connect(utiliserlalibrairieOpenOfficeLibreOfficepourlescalculs1, &QAction::triggered, this,
            [this] { choisir_tableur(QStringLiteral("OpenLibreOffice")); });
    // The filter belongs to the grid it watches and is destroyed with it.
    StringGrid3->installEventFilter(new EntreeSurveillee([this] { StringGrid3KeyPress(); }, StringGrid3));

    // The menu is looked up by its object name. If it is not found, the action is not created and
    // the rest of the window is still built.
    if (auto* options = menuBar()->findChild<QMenu*>(QStringLiteral("Options1"))) {
        TerminerlesprocessusEXCEL1 = options->addAction(QStringLiteral("Terminer les processus du tableur"));
        TerminerlesprocessusEXCEL1->setObjectName(QStringLiteral("TerminerlesprocessusEXCEL1"));
        connect(TerminerlesprocessusEXCEL1, &QAction::triggered, this,
                &TForm1::TerminerlesprocessusEXCEL1Click);
    }

    brancher_menu_langue(*this);

    // Every correction starts unchecked, its controls hidden.
    CheckBox_correction_BCaClick();
    CheckBox_correction_ionsClick();
    CheckBox_HCO3Click();
    CheckBox_AluClick();
}

// Gathers the settings of one run from the panel, the menu marks, options and liens_lecture(). It
// also writes to options, since the five parameter fields are stored there first and then copied
// into the result.
OptionsCalcul TForm1::options_calcul()
{
    // Without this pass, a parameter typed but not confirmed with Enter would be shown in the
    // window while the run used the former value.
    for (QLineEdit* e : {Edit_coef_085_TDS_EC, Edit_limite_correction_TDS, Edit_floutage_gaussien,
                         Edit_balance_limite_correction, Edit_floutage_balance})
        parametre_valide(e);
    OptionsCalcul o;
    // Without RadioGroup1 the first activity model, value 0, is used.
    o.modele_activite = static_cast<ModeleActivite>(RadioGroup1 ? RadioGroup1->ItemIndex() : 0);
    o.option_H = options.option_H;
    // When the box is unchecked the hidden group's choice is ignored and 2, "ne pas modifier", is
    // sent. For aluminium the raw index is sent along with the state of its box.
    o.option_HCO3 = CheckBox_HCO3->isChecked() ? RadioGroup_HCO3->ItemIndex() : 2;
    o.alu = CheckBox_Alu->isChecked();
    o.option_Alu = RadioGroup_Alu->ItemIndex();
    // Text that is not a number gives 25: an empty field or "abc" runs at 25, while "18" runs at
    // 18.
    o.temperature_defaut = est_nombre(Edit3->text()) ? str_en_reel(Edit3->text()) : 25;
    o.correction_ions = CheckBox_correction_ions->isChecked();
    o.tds_sans_sio2 = TDSsansSiO21->isChecked();
    o.correction_BCa = CheckBox_correction_BCa->isChecked();
    o.coef_085_TDS_EC = options.coef_085_TDS_EC;
    o.limite_correction_TDS = options.limite_correction_TDS;
    o.floutage_gaussien = options.floutage_gaussien;
    o.balance_limite_correction = options.balance_limite_correction;
    o.floutage_balance = options.floutage_balance;
    o.facteur_concentration = calculdufacteurdeconcentration1->isChecked();
    o.recalcul_seul = liens_lecture().recalcul_seul;
    o.debut_lecture = liens_lecture().debut_lecture;
    o.tritium_initial = options.CO;
    o.demi_vie_tritium = options.T1_2;
    o.reaffecter_groupe = CheckBox_reaffecter_groupe->isChecked();
    o.correction_precipitation = RadioGroup_correction_precipitation->ItemIndex();
    o.texte_limite_correction_TDS = Edit_limite_correction_TDS->text();
    return o;
}

// Common path of the runs started in this window. It returns the summary so that the caller can
// test execute, for instance before marking the project as modified.
ResumeCalcul TForm1::lancer_calcul(const std::function<void(OptionsCalcul&)>& completer)
{
    OptionsCalcul o = options_calcul();
    o.message_au_demandeur = true;
    // The caller's changes come after the panel has been read, so they win, and before the
    // constants are prepared, so a changed temperature would count there too.
    if (completer) completer(o);
    preparer_constantes(o.temperature_defaut);
    // The wait cursor and the long operation are opened here and closed in reverse order after
    // calcul. Qt stacks override cursors, so each set needs its own restore; a return added in
    // between would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    debut_operation_longue();
    ResumeCalcul r = calcul(projet_, o, [this](const ProgresCalcul& p) {
        // An empty progress text leaves the labels unchanged, but the stop request is still looked
        // at on that call.
        if (!p.texte_progres.isEmpty()) {
            Label66->setText(p.texte_progres);
            if (Label_progres) Label_progres->setText(p.texte_progres);
            progres_sur_memo(Memo3, p.texte_progres);
        }
        // Lets the stop request through; the run tests it after the row.
        arret_entendu();
    });
    fin_operation_longue();
    QApplication::restoreOverrideCursor();
    // When the run did not execute, the figures of the previous run stay on display. Otherwise
    // Label66, used for progress during the run, receives the closing text.
    if (r.execute) {
        const std::pair<QLabel*, QString> textes[] = {{Label65, r.texte_nb_analyses},
                                                      {Label66, r.texte_fin},
                                                      {Label68, r.texte_total},
                                                      {Label8, r.texte_balance_moyenne},
                                                      {Label4, r.texte_ecart_cond_moyen},
                                                      {Label10, r.texte_etendue_balance},
                                                      {Label45, r.texte_etendue_ecart_cond}};
        for (const auto& [l, t] : textes)
            l->setText(t);
    }
    af_nb_analyse();
    // The run's one message comes once the window shows the table and counts it speaks of.
    if (!r.message.isEmpty()) {
        StringGrid1->viewport()->update();
        invite().afficher(r.message);
    }
    return r;
}

// Run behind "Calculer" and the two H+ boxes. It sets the balance option from the boxes again,
// which replaces an "avec H+" set by the HCO3, aluminium or factor grid handlers.
void TForm1::recalcule()
{
    options.option_H = CheckBox_sans_H->isChecked() ? QStringLiteral("sans H+") : QStringLiteral("avec H+");
    etat_programme().arret_demande = false;
    liens_lecture().recalcul_seul = true;
    // A run that did not execute leaves the modified mark as it was, so it does not by itself flag
    // the project as changed.
    if (lancer_calcul().execute) projet_.donnees_modifiees = true;
}

void TForm1::CheckBox_avec_HClick()
{
    // The two boxes work as one choice: the other takes the opposite state, so unchecking "avec
    // H+" checks "sans". As setChecked emits no clicked, the run starts once.
    CheckBox_sans_H->setChecked(!CheckBox_avec_H->isChecked());
    recalcule();
}

void TForm1::CheckBox_sans_HClick()
{
    CheckBox_avec_H->setChecked(!CheckBox_sans_H->isChecked());
    recalcule();
}

namespace {

// The runs started by the HCO3 modes and the factor grid.
void calcul_avec_H(TForm1& f, int fois)
{
    f.options.option_H = QStringLiteral("avec H+");
    liens_lecture().recalcul_seul = true;
    for (int i = 0; i < fois; ++i)
        f.lancer_calcul();
    f.projet_.donnees_modifiees = true;
}

} // namespace

// Index 4, "HCO3 tel que Bal=0%", gives two runs; the other four modes give one.
void TForm1::RadioGroup_HCO3Click()
{
    // Balancing by HCO3 needs the balance of a first run.
    calcul_avec_H(*this, RadioGroup_HCO3->ItemIndex() == 4 ? 2 : 1);
}

// Serves both the aluminium and the precipitation groups. The visibility is set from the aluminium
// box, so a click in the precipitation group does not reveal the aluminium choices.
void TForm1::RadioGroup_AluClick()
{
    RadioGroup_Alu->setVisible(CheckBox_Alu->isChecked());
    options.option_H = QStringLiteral("avec H+");
}

namespace {

// The four corrections exclude each other: every other checked one is
// unchecked through its handler, so that it hides its controls too.
void exclure_autres(TForm1& f, QCheckBox* garde)
{
    // Each box is paired with the handler that manages its controls. A new exclusive correction
    // needs an entry here, and a call to exclure_autres in its own handler.
    const std::pair<QCheckBox*, void (TForm1::*)()> corrections[] = {
        {f.CheckBox_correction_BCa, &TForm1::CheckBox_correction_BCaClick},
        {f.CheckBox_correction_ions, &TForm1::CheckBox_correction_ionsClick},
        {f.CheckBox_HCO3, &TForm1::CheckBox_HCO3Click},
        {f.CheckBox_Alu, &TForm1::CheckBox_AluClick},
    };
    for (const auto& [c, clic] : corrections)
        if (c != garde && c->isChecked()) {
            // The box must be unchecked before its handler is called. The handler then sees false,
            // hides its controls and does not call exclure_autres again, which would otherwise
            // recurse. Checking HCO3 while BCa is on thus unchecks BCa and hides its parameters,
            // and HCO3 stays checked.
            c->setChecked(false);
            (f.*clic)();
        }
}

} // namespace

void TForm1::CheckBox_correction_BCaClick()
{
    const bool b = CheckBox_correction_BCa->isChecked();
    // The captions and fields are switched individually as well as their panel, because a widget
    // hidden explicitly stays hidden when its parent is shown again.
    for (QWidget* w : std::initializer_list<QWidget*>{
             Label61, Label62, Label63, Label64, Label67, Edit_coef_085_TDS_EC, Edit_limite_correction_TDS,
             Edit_floutage_gaussien, Edit_balance_limite_correction, Edit_floutage_balance,
             RadioGroup_correction_precipitation, CheckBox_reaffecter_groupe, Panel_parametres_BCa})
        w->setVisible(b);
    // The two TDS captions depend on this box as well as on the menu mark, so they are worked out
    // again here.
    TDSsansSiO21Click();
    if (b) exclure_autres(*this, CheckBox_correction_BCa);
}

void TForm1::CheckBox_correction_ionsClick()
{
    const bool b = CheckBox_correction_ions->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{StringGrid3, Label4, Label8, Label10, Label45})
        w->setVisible(b);
    // The caption changes with the state of the box, so it is set on each call, including the
    // first one made by construire_calcul.
    CheckBox_correction_ions->setText(ww(b ? 735 : 775));
    if (b) exclure_autres(*this, CheckBox_correction_ions);
}

void TForm1::CheckBox_HCO3Click()
{
    const bool b = CheckBox_HCO3->isChecked();
    RadioGroup_HCO3->setVisible(b);
    if (b) exclure_autres(*this, CheckBox_HCO3);
}

void TForm1::CheckBox_AluClick()
{
    const bool b = CheckBox_Alu->isChecked();
    RadioGroup_Alu->setVisible(b);
    if (b) exclure_autres(*this, CheckBox_Alu);
}

// With the BCa correction on, exactly one of the two captions shows, chosen by the menu mark; with
// it off, both are hidden. This changes the display alone: the mark itself is read by
// options_calcul at the next run.
void TForm1::TDSsansSiO21Click()
{
    const bool bca = CheckBox_correction_BCa->isChecked();
    Label69->setVisible(bca && !TDSsansSiO21->isChecked());
    Label70->setVisible(bca && TDSsansSiO21->isChecked());
}

// Called by the key filter on Enter in the factor grid, before the grid handles the key.
void TForm1::StringGrid3KeyPress()
{
    calcul_avec_H(*this, 1);
}

void TForm1::parametre_valide(QLineEdit* edit)
{
    // Links each field to the option it feeds. An edit that is not in this table changes nothing,
    // so a new parameter must be added here and to the field lists in construire_calcul and
    // options_calcul.
    const std::pair<QLineEdit*, double*> liens[] = {
        {Edit_coef_085_TDS_EC, &options.coef_085_TDS_EC},
        {Edit_limite_correction_TDS, &options.limite_correction_TDS},
        {Edit_floutage_gaussien, &options.floutage_gaussien},
        {Edit_balance_limite_correction, &options.balance_limite_correction},
        {Edit_floutage_balance, &options.floutage_balance},
    };
    for (const auto& [e, global] : liens)
        if (e == edit) *global = str_en_reel(e->text());
}

namespace {

void appliquer_langue_choisie()
{
    // The hook can be unset, in which case the captions stay as they are.
    if (crochets().appliquer_langue) crochets().appliquer_langue();
}

void appliquer_langue_en_gardant_l_etat(TForm1& f)
{
    // The captions go back to their plain messages: the count of analyses and
    // the name of the open file are shown again, in the language.
    const QString nom_fichier = f.Label5->text();
    appliquer_langue_choisie();
    if (!f.projet_.fichier_en_cours.isEmpty()) f.Label5->setText(nom_fichier);
    f.af_nb_analyse();
}

// The language items and the file each one chooses.
std::array<std::pair<QAction*, QString>, 4> items_de_langue(const TForm1& f)
{
    return {{{f.Franais1, langue_francaise()},
             {f.Anglais1, langue_anglaise()},
             {f.Allemand1, langue_allemande()},
             {f.Portugais1, langue_espagnole()}}};
}

// Exactly one language item is checked: the one of the file in use.
void cocher_langue(TForm1& f)
{
    // livree becomes true when the file in use is one of the four listed. Any other value, such as
    // the full path of a file chosen elsewhere, checks Autres1 instead. Setting the marks does not
    // emit triggered, so no language is loaded again.
    bool livree = false;
    for (const auto& [item, fichier] : items_de_langue(f)) {
        item->setChecked(f.options.fichier_langue == fichier);
        livree = livree || f.options.fichier_langue == fichier;
    }
    f.Autres1->setChecked(!livree);
}

void choisir_langue(TForm1& f, const QString& fichier)
{
    // The choice is stored first: cocher_langue compares against it, and the language hook takes
    // no argument that could carry it.
    f.options.fichier_langue = fichier;
    cocher_langue(f);
    appliquer_langue_en_gardant_l_etat(f);
}

// "Autres...": any language file. One kept beside the program is named
// alone; one chosen elsewhere keeps its folder, so that the next start finds it.
void choisir_autre_langue(TForm1& f)
{
    const QString chemin = invite().fichier_a_ouvrir(
        ww(684), rep_programme_sans_barre(),
        QStringLiteral("Vellarin_lng*.??.txt (Vellarin_lng*.??.txt);;") + ww(1218) + QStringLiteral(" (*)"));
    // Choosing the menu item may already have changed its mark, so a cancelled dialog sets the
    // marks again from the language still in use.
    if (chemin.isEmpty()) {
        cocher_langue(f);
        return;
    }
    const QFileInfo choisi(chemin);
    // Canonical paths resolve links and "..", so two spellings of one folder compare equal. A
    // folder that does not exist gives an empty path, hence the test: two empty paths would
    // otherwise match.
    const QString dossier = choisi.absoluteDir().canonicalPath();
    const bool programme = !dossier.isEmpty() && (dossier == QDir(rep_programme()).canonicalPath() ||
                                                  dossier == QDir(rep_donnees_livrees()).canonicalPath());
    // A file from the program's folder or the delivered data folder is stored as its bare name;
    // one from another folder is stored with its absolute path.
    choisir_langue(f, programme ? choisi.fileName() : choisi.absoluteFilePath());
}

} // namespace

void brancher_menu_langue(TForm1& f)
{
    for (const auto& [item, fichier] : items_de_langue(f))
        QObject::connect(item, &QAction::triggered, &f,
                         [&f, fichier = fichier] { choisir_langue(f, fichier); });
    QObject::connect(f.Autres1, &QAction::triggered, &f, [&f] { choisir_autre_langue(f); });
}

void TForm1::Excel1Click()
{
    choisir_tableur(QStringLiteral("Excel"));
    appliquer_langue_choisie();
}

void TForm1::OpenOffice1Click()
{
    choisir_tableur(QStringLiteral("OpenLibreOffice"));
    appliquer_langue_choisie();
}

void TForm1::Fichierstexte1Click()
{
    // The action has already toggled its mark: checked now means it was not before.
    if (!Fichierstexte1->isChecked()) {
        // Leaving text mode selects Excel, whichever spreadsheet was marked before; entering it
        // clears both spreadsheet marks.
        OpenOffice1->setChecked(false);
        Excel1->setChecked(true);
    } else {
        Excel1->setChecked(false);
        OpenOffice1->setChecked(false);
    }
    appliquer_langue_en_gardant_l_etat(*this);
}

void TForm1::TerminerlesprocessusEXCEL1Click()
{
    // The Excel mark decides which processes are counted and ended. Without it, including in text
    // mode, the target is soffice.
    const bool excel = Excel1->isChecked();
    const QString nom = excel ? QStringLiteral("EXCEL") : QStringLiteral("soffice");
    const QString qui = excel ? QStringLiteral("EXCEL") : QStringLiteral("Open/LibreOffice");
    int n = nb_processus(nom);
    if (n == 0) {
        invite().afficher(ww(1459).arg(qui));
        return;
    }
    if (!invite().confirmer(ww(1460).arg(qui) + QStringLiteral("\n n=") + QString::number(n))) return;
    // Only the processes this program started can end; the user's own stay, so
    // the loop stops as soon as a call ends none.
    int arretes = 0;
    // The count is taken again after each call, and what is reported is the real drop. With 3
    // processes of which 1 can end, n goes from 3 to 2, the next count is still 2, the loop breaks
    // and 1 is reported.
    while (n > 0 && tuer_processus(nom, true)) {
        const int reste = nb_processus(nom);
        if (reste >= n) break;
        arretes += n - reste;
        n = reste;
    }
    invite().afficher(ww(1461).arg(QString::number(arretes), qui));
}

void TForm1::Button_copie_condClick()
{
    const QStringList items12 = RadioGroup12->Items();
    const QStringList items13 = RadioGroup13->Items();
    // The choice is used as an array index below, so a group with no selection, index -1, falls
    // back to the first entry. The texts use value(), which gives an empty string when the index
    // is out of range.
    const int choix = std::max(0, RadioGroup12->ItemIndex());
    if (!invite().confirmer(ww(1036) + QLatin1Char(' ') + items12.value(choix) + QStringLiteral("  +  ") +
                            items13.value(RadioGroup13->ItemIndex()) + QStringLiteral("  ?")))
        return;
    static const std::pair<const char16_t*, const char16_t*> sens[] = {
        {u"cCALC", u"c25Lab"}, {u"cCALC", u"c25°C"}, {u"c25Lab", u"c25°C"}};
    const int source = indice(QString::fromUtf16(sens[choix].first));
    const int cible = indice(QString::fromUtf16(sens[choix].second));
    const bool toujours = RadioGroup13->ItemIndex() == 1;
    int n = 0;
    Grille& g = projet_.tableau.analyses;
    // If either column is not found, nothing is copied and the message reports 0.
    if (source >= 0 && cible >= 0) {
        Grille::Lot lot(g);
        // Row 0 is skipped and the analyses occupy rows 1 to nb_analyse. With "que si vide" a
        // target holding nothing but blanks counts as empty. An empty source cell is copied and
        // counted like the others.
        for (int r = 1; r <= projet_.nb_analyse; ++r)
            if (toujours || trim_gauche_droite(g.Cells(cible, r)).isEmpty()) {
                g.setCells(cible, r, g.Cells(source, r));
                ++n;
            }
    }
    if (n > 0) projet_.donnees_modifiees = true;
    invite().afficher(QString::number(n) + QLatin1Char(' ') + ww(1037) + QLatin1Char(' ') +
                      QString::number(projet_.nb_analyse) + QLatin1Char(' ') + ww(647));
    // The panel closes after the copy; a refused confirmation returns earlier and leaves it open
    // with its choices.
    Panel_copie_cond->hide();
}

void TForm1::Panel70Click()
{
    Panel_copie_cond->setVisible(!Panel_copie_cond->isVisible());
}
