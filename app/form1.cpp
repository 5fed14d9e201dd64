/*
 * Builds the main window around the project's grids, restores its settings from the parameter file
 * and controls how the program ends. The constructor makes the controls first, then FormCreate
 * fills them, then the views are attached to the grids. Menu ticks, edit fields and the options
 * structure hold the settings between the reading at start and the writing in ecrire_cles_sortie.
 * Quit entries, the Quitter panel and the window's close button all lead to sortie, which asks
 * what it must and then ends the event loop.
 */
#include "app/form1.h"
#include "core/projet.h"

#include "app/a_propos.h"
#include "app/demarrage.h"
#include "core/langue.h"
#include "core/legende.h"
#include "core/parametres.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "platform/dossiers.h"
#include "platform/invite.h"
#include "ui/diagrammes/diag_stiff.h"
#include "ui/diagrammes/dialogue_export.h"
#include "ui/fenetres/bloc_notes.h"
#include "ui/widgets/vue_grille.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

// Assigned by the window factory once the constructor has returned, so it is still null while
// TForm1 is being built: code called from there must use this or test the pointer.
TForm1* Form1 = nullptr;

// Once every part has put its controls in: rows that wrap, side columns down
// the whole window (form1_disposition.cpp).
void disposer_fenetre_principale(TForm1& f);

namespace {

const QColor couleur_boutons(243, 227, 195);
// These two words are what the parameter file holds for a yes/no setting; other words here would
// make settings already saved read as false.
const QString oui_texte = QStringLiteral("true");
const QString non_texte = QStringLiteral("false");

QString cle(const char16_t* c)
{
    return QString::fromUtf16(c);
}

// Works on the file named in etat_programme().fichier_parametre, which FormCreate must therefore
// set before its first call.
QString lire(const char16_t* c, const QString& defaut)
{
    return lire_variable(etat_programme().fichier_parametre, cle(c), defaut);
}

// Just the exact word counts as true. Any other text is false, and so is a missing key, through
// the default passed here.
bool lire_booleen(const char16_t* c)
{
    return lire(c, non_texte) == oui_texte;
}

QString texte_booleen(bool b)
{
    return b ? oui_texte : non_texte;
}

// The window's background: the main window's gradient.
class FondDegrade : public QWidget {
public:
    // Keeps a reference to the form's gradient object, which has to exist whenever this widget
    // paints.
    FondDegrade(TDegradeClass& d, QWidget* parent) : QWidget(parent), degradeur_(d) {}

protected:
    void paintEvent(QPaintEvent*) override { degradeur_.degrade(this, rgb(133, 242, 248), rgb(21, 95, 185)); }

private:
    TDegradeClass& degradeur_;
};

// Each entry made here is an independent tick box. Where choices exclude each other, the code that
// ticks one has to untick the others.
QAction* case_menu(QMenu* menu, const QString& nom, const QString& texte)
{
    QAction* a = menu->addAction(texte);
    a->setObjectName(nom);
    a->setCheckable(true);
    return a;
}

QLabel* etiquette(const QString& nom, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(nom);
    return l;
}

// A label that acts as a button.
class PanneauCliquable : public QLabel {
public:
    // The action runs on the press, without waiting for the release, and is called without a test:
    // an empty function must not be passed.
    PanneauCliquable(std::function<void()> clic, QWidget* parent) : QLabel(parent), clic_(std::move(clic))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent*) override { clic_(); }

private:
    std::function<void()> clic_;
};

} // namespace

// The order matters: the builders make the edits and menu entries that FormCreate fills and ticks,
// and FormCreate prepares the tables before the views show them. The final layout call comes last,
// when all the controls are in place.
TForm1::TForm1(Projet& projet, QWidget* parent) : QMainWindow(parent), projet_(projet)
{
    setObjectName(QStringLiteral("Form1"));

    defilement_ = new QScrollArea(this);
    // The background follows the window's size, down to its minimum height. FormCreate sets that
    // minimum on small screens, and scrolling starts below it.
    defilement_->setWidgetResizable(true);
    defilement_->setFrameShape(QFrame::NoFrame);
    // A click on a button that takes no focus would hand it to the scroll area:
    // the keys typed next belong to the table.
    defilement_->setFocusPolicy(Qt::NoFocus);
    fond_ = new FondDegrade(degradeur, defilement_);
    auto* disposition = new QVBoxLayout(fond_);
    disposition->setContentsMargins(4, 4, 4, 4);

    auto* entete = new QHBoxLayout;
    Label1 = etiquette(QStringLiteral("Label1"), fond_);
    Label5 = etiquette(QStringLiteral("Label5"), fond_);
    Label_dedicace = etiquette(QStringLiteral("Label_dedicace"), fond_);
    entete->addWidget(Label1);
    entete->addStretch(1);
    entete->addWidget(Label5);
    entete->addWidget(Label_dedicace);

    auto* separation = new QSplitter(Qt::Horizontal, fond_);
    StringGrid1 = new VueGrille(separation);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setCouleurFixe(couleur_boutons);
    // The analysis table keeps the widths its columns are given and the user drags.
    StringGrid1->setEntetesEntieres(false);

    auto* cote = new QWidget(separation);
    auto* disposition_cote = new QVBoxLayout(cote);
    disposition_cote->setContentsMargins(0, 0, 0, 0);
    Label14 = etiquette(QStringLiteral("Label14"), cote);
    StringGrid2 = new VueGrille(cote);
    StringGrid2->setObjectName(QStringLiteral("StringGrid2"));
    StringGrid2->setCouleurFixe(couleur_boutons);
    disposition_cote->addWidget(Label14);
    disposition_cote->addWidget(StringGrid2, 1);
    // The side column must already have its layout here, because construire_options adds its box
    // through parent->layout().
    construire_options(cote);
    separation->addWidget(StringGrid1);
    separation->addWidget(cote);
    // The indexes follow the addWidget order: the table is 0 and the side column 1. Extra width is
    // shared about four to one between them.
    separation->setStretchFactor(0, 4);
    separation->setStretchFactor(1, 1);

    StringGrid3 = new VueGrille(fond_);
    StringGrid3->setObjectName(QStringLiteral("StringGrid3"));
    StringGrid3->setFixedHeight(52);
    // On a narrow window the factors scroll sideways: the bar goes under their row, not over it.
    connect(StringGrid3->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int maxi) {
        StringGrid3->setFixedHeight(52 +
                                    (maxi > 0 ? StringGrid3->horizontalScrollBar()->sizeHint().height() : 0));
    });

    Panel4 = new QWidget(fond_);
    Panel4->setObjectName(QStringLiteral("Panel_bas")); // "Panel4" names the entry bar's label
    auto* bas = new QHBoxLayout(Panel4);
    bas->setContentsMargins(0, 0, 0, 0);
    Label13 = etiquette(QStringLiteral("Label13"), Panel4);
    // Goes through sortie like the menu entries, so the save question cannot be bypassed from
    // here.
    Panel40 = new PanneauCliquable([this] { sortie(); }, Panel4);
    Panel40->setObjectName(QStringLiteral("Panel40"));
    Panel40->setText(QStringLiteral("Quitter"));
    Panel40->setFrameShape(QFrame::Panel);
    Panel40->setFrameShadow(QFrame::Raised);
    Panel40->setAutoFillBackground(true);
    QPalette p = Panel40->palette();
    p.setColor(QPalette::Window, couleur_boutons);
    Panel40->setPalette(p);
    Panel40->setMinimumWidth(90);
    Panel40->setAlignment(Qt::AlignCenter);
    bas->addWidget(Label13, 1);
    bas->addWidget(Panel40);

    disposition->addLayout(entete);
    disposition->addWidget(separation, 1);
    disposition->addWidget(construire_saisie(fond_));
    disposition->addWidget(StringGrid3);
    disposition->addWidget(Panel4);
    defilement_->setWidget(fond_);
    setCentralWidget(defilement_);

    construire_menus();
    construire_fichiers();
    construire_calcul();
    construire_phreeqc();
    construire_bloc_notes();
    construire_import_texte();
    construire_prn_et_export();
    construire_affichage();
    construire_classeurs();
    // Needs the controls made above: it ticks menu entries, writes into the edits and measures
    // Label5 and StringGrid1.
    FormCreate();

    // The views receive the addresses of the project's own grids, so the project has to outlive
    // this window.
    Tableau& t = projet_.tableau;
    StringGrid1->setGrille(&t.analyses);
    // The numbers reach five digits.
    StringGrid1->setLargeurMinimale(0, QStringLiteral("10000"));
    StringGrid2->setGrille(&t.legende);
    StringGrid3->setGrille(&t.facteurs);
    brancher_saisie();
    installer_selection();
    construire_outils_legende();
    construire_extraits();
    construire_modeles();
    construire_bdh();
    construire_aide_flottante();
    brancher_relecture();
    disposer_fenetre_principale(*this);
}

// The ticks made here are also where the settings live: the parameter file is read into them at
// start, and ecrire_cles_sortie writes the file from their state.
void TForm1::construire_menus()
{
    Fichier1 = menuBar()->addMenu(QStringLiteral("&Fichier"));
    Fichier1->setObjectName(QStringLiteral("Fichier1"));
    Rouvrir1 = Fichier1->addMenu(QStringLiteral("Rouvrir"));
    Rouvrir1->setObjectName(QStringLiteral("Rouvrir1"));
    Fichier1->addSeparator();
    Quitter1 = Fichier1->addAction(QStringLiteral("&Quitter"));
    Quitter1->setObjectName(QStringLiteral("Quitter1"));
    connect(Quitter1, &QAction::triggered, this, &TForm1::sortie);

    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("Options1"));
    Excel1 = case_menu(options, QStringLiteral("Excel1"), QStringLiteral("Excel"));
    OpenOffice1 =
        case_menu(options, QStringLiteral("OpenOffice1"), QStringLiteral("OpenOffice / LibreOffice"));
    Fichierstexte1 = case_menu(options, QStringLiteral("Fichierstexte1"), QStringLiteral("Fichiers texte"));
    utiliserlalibrairieExcel1 =
        case_menu(options, QStringLiteral("utiliserlalibrairieExcel1"), QStringLiteral("Librairie Excel"));
    utiliserlalibrairieOpenOfficeLibreOfficepourlescalculs1 =
        case_menu(options, QStringLiteral("utiliserlalibrairieOpenOfficeLibreOfficepourlescalculs1"),
                  QStringLiteral("Librairie OpenOffice / LibreOffice"));
    options->addSeparator();
    ChercherNomquedanslafeuillen11 = case_menu(options, QStringLiteral("ChercherNomquedanslafeuillen11"),
                                               QStringLiteral("Feuille 1 seulement"));
    Quittersansconfirmation1 = case_menu(options, QStringLiteral("Quittersansconfirmation1"),
                                         QStringLiteral("Quitter sans confirmation"));
    Aideflottante1 = case_menu(options, QStringLiteral("Aideflottante1"), QStringLiteral("Aide flottante"));
    nepasviderGroupesipb1 =
        case_menu(options, QStringLiteral("nepasviderGroupesipb1"), QStringLiteral("Ne pas vider Groupe"));
    calculdufacteurdeconcentration1 = case_menu(options, QStringLiteral("calculdufacteurdeconcentration1"),
                                                QStringLiteral("Calcul du facteur de concentration"));
    TDSsansSiO21 = case_menu(options, QStringLiteral("TDSsansSiO21"), QStringLiteral("TDS sans SiO2"));
    Zoomparmolette1 =
        case_menu(options, QStringLiteral("Zoomparmolette1"), QStringLiteral("Zoom par molette"));
    // Not a tick box: it opens the parameter file as text, for settings such as CO or T1/2 that
    // have no edit field in construire_options.
    EditiondecertainsparamtresTDSECtritium1 =
        options->addAction(QStringLiteral("Paramètres TDS, EC, tritium"));
    EditiondecertainsparamtresTDSECtritium1->setObjectName(
        QStringLiteral("EditiondecertainsparamtresTDSECtritium1"));
    connect(EditiondecertainsparamtresTDSECtritium1, &QAction::triggered, this,
            &TForm1::EditiondecertainsparamtresTDSECtritium1Click);

    QMenu* langue = menuBar()->addMenu(QStringLiteral("&Langue"));
    langue->setObjectName(QStringLiteral("Langue1"));
    Franais1 = case_menu(langue, QStringLiteral("Franais1"), QStringLiteral("Français"));
    Anglais1 = case_menu(langue, QStringLiteral("Anglais1"), QStringLiteral("English"));
    Allemand1 = case_menu(langue, QStringLiteral("Allemand1"), QStringLiteral("Deutsch"));
    // Despite its name this entry is the Spanish one: FormCreate ticks it for Vellarin_lng.es.txt.
    Portugais1 = case_menu(langue, QStringLiteral("Portugais1"), QStringLiteral("Español"));
    Autres1 = case_menu(langue, QStringLiteral("Autres1"), QStringLiteral("Autres"));

    QMenu* aide = menuBar()->addMenu(QStringLiteral("&?"));
    aide->setObjectName(QStringLiteral("Aide1"));
    Apropos1 = aide->addAction(QStringLiteral("À propos"));
    Apropos1->setObjectName(QStringLiteral("Apropos1"));
    connect(Apropos1, &QAction::triggered, this, &TForm1::Apropos1Click);

    Quitter2 = menuBar()->addAction(QStringLiteral("&Quitter"));
    Quitter2->setObjectName(QStringLiteral("Quitter2"));
    connect(Quitter2, &QAction::triggered, this, &TForm1::sortie);
}

// Makes the box of options under the legend. The five edits are created hidden, but they hold the
// text that is saved, so they must exist before the parameter file is read.
void TForm1::construire_options(QWidget* parent)
{
    auto* boite = new QWidget(parent);
    auto* f = new QFormLayout(boite);
    f->setContentsMargins(0, 0, 0, 0);
    RadioGroup_af_simple_avancer = new RadioGroup(QStringLiteral("RadioGroup_af_simple_avancer"), 2, boite);
    RadioGroup_af_simple_avancer->setItems({QStringLiteral("simple"), QStringLiteral("avancé")});
    // Advanced is the starting choice; FormCreate switches to simple when options_minimum is true
    // in the parameter file.
    RadioGroup_af_simple_avancer->setItemIndex(1);
    f->addRow(RadioGroup_af_simple_avancer);
    CheckBox_aide_flottante = new QCheckBox(QStringLiteral("Aide flottante"), boite);
    CheckBox_aide_flottante->setObjectName(QStringLiteral("CheckBox_aide_flottante"));
    f->addRow(CheckBox_aide_flottante);
    // The calcite-precipitation parameters, placed beside their captions by construire_calcul.
    for (auto [e, nom] : {std::pair{&Edit_coef_085_TDS_EC, "Edit_coef_085_TDS_EC"},
                          {&Edit_limite_correction_TDS, "Edit_limite_correction_TDS"},
                          {&Edit_balance_limite_correction, "Edit_balance_limite_correction"},
                          {&Edit_floutage_gaussien, "Edit_floutage_gaussien"},
                          {&Edit_floutage_balance, "Edit_floutage_balance"}}) {
        *e = new QLineEdit(boite);
        (*e)->setObjectName(QLatin1String(nom));
        (*e)->setMaximumWidth(70);
        (*e)->hide();
    }
    // The menu entry follows the check box, whose state is the one saved. Aideflottante1 is made
    // later, by construire_menus, so the box must not be toggled before that.
    connect(CheckBox_aide_flottante, &QCheckBox::toggled, this,
            [this](bool b) { Aideflottante1->setChecked(b); });
    parent->layout()->addWidget(boite);
}

void TForm1::initialisation()
{
    initialisation_tableau(projet_,
                           chercher_fichier_programme(QStringLiteral("colonnes_supplementaires.txt")));
    init_couleurs_groupes();
}

// The global function of the same name does the work; without the leading colons the member would
// hide it.
void TForm1::complement_initialisation()
{
    ::complement_initialisation(projet_);
}

// Label65 is rewritten just when its text starts with a digit, that is when it already shows a
// count; any other message is left alone. With 12 analyses it becomes "12 " followed by message
// 97. The label may still be null when this is called.
void TForm1::af_nb_analyse()
{
    Label1->setText(texte_nb_analyse(projet_));
    // The side panel's count follows the table between runs too (a row inserted, a file read).
    if (Label65 && !Label65->text().isEmpty() && Label65->text().front().isDigit())
        Label65->setText(QString::number(projet_.nb_analyse) + QLatin1Char(' ') + ww(97));
}

void TForm1::maj_titre(const QString& fichier)
{
    // The limit comes from traite_alignement_ecran and follows the window's width. If shortening
    // leaves nothing, the bare file name is shown instead; an empty name leaves the banner alone
    // in the title and clears Label5.
    QString court = raccourcir_chemin(fichier, options.long_max_nom_fichier);
    if (court.isEmpty() && !fichier.isEmpty()) court = QFileInfo(fichier).fileName();
    setWindowTitle(banniere_titre() + court);
    Label5->setText(court);
}

// Brings the new window to its starting state, in an order where later steps rely on earlier ones:
// parameter file path, tables, geometry, language, recent files, command line, then the saved
// settings. It runs once, from the constructor.
void TForm1::FormCreate()
{
    // Comes first because every setting read below through lire looks in this file.
    etat_programme().fichier_parametre = chemin_fichier_parametre();
    initialisation();
    complement_initialisation();
    af_nb_analyse();
    setWindowTitle(banniere_titre());
    options.rep_tmp = repertoire_temp();
    if (options.rep_tmp.isEmpty()) options.rep_tmp = rep_programme_sans_barre() + QLatin1Char('/');
    // Filling the tables above is not the user's work: without this reset, quitting could ask to
    // save a table nobody has touched.
    projet_.donnees_modifiees = false;

    if (const QScreen* ecran = QGuiApplication::primaryScreen()) {
        // Small screens scroll over the designed height.
        if (ecran->size().height() <= 660) fond_->setMinimumHeight(660);
        // The bounds matter above 1920 by 1080: on a 2560 by 1440 screen the window is 1920 by
        // 1080, placed at 320, 180. A screen within both limits gets a maximized window.
        setGeometry(geometrie_fenetre_principale(ecran->size(), ecran->availableGeometry()));
        if (ecran->size().width() <= 1920 && ecran->size().height() <= 1080)
            setWindowState(Qt::WindowMaximized);
    }
    // Holds the leftmost column, the current column and the current row, in the order changeEvent
    // uses. The views have no grid yet, so the current cell is taken from the table itself.
    position_tableau = {0, projet_.tableau.analyses.Col, projet_.tableau.analyses.Row};
    const QColor couleur_tableau(184, 252, 240);
    for (QWidget* w : std::initializer_list<QWidget*>{
             StringGrid1, StringGrid2, StringGrid3, Edit_coef_085_TDS_EC, Edit_limite_correction_TDS,
             Edit_balance_limite_correction, Edit_floutage_gaussien, Edit_floutage_balance}) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Base, couleur_tableau);
        w->setPalette(pal);
    }
    Label14->setText(QStringLiteral("30 groupes"));

    options.fichier_langue = lire(u"langage", QStringLiteral("Vellarin_lng.fr.txt"));
    // A language file that is named in the settings but no longer there falls back to the French
    // one, so the menu tick and the saved name agree with what is used.
    if (!QFileInfo::exists(chemin_fichier_langue(options.fichier_langue)))
        options.fichier_langue = QStringLiteral("Vellarin_lng.fr.txt");
    // All five are cleared first, then one is ticked by the file name. A name matching none of the
    // four known languages counts as Autres1.
    menu_langage_checked_all_false();
    if (options.fichier_langue.contains(QStringLiteral(".fr")))
        Franais1->setChecked(true);
    else if (options.fichier_langue.contains(QStringLiteral(".en")))
        Anglais1->setChecked(true);
    else if (options.fichier_langue.contains(QStringLiteral(".de")))
        Allemand1->setChecked(true);
    else if (options.fichier_langue == QStringLiteral("Vellarin_lng.es.txt"))
        Portugais1->setChecked(true);
    else
        Autres1->setChecked(true);
    etat_programme().liste_messages.clear();

    const QString dedicace = QStringLiteral("vellarin.~ded");
    const QString premiere =
        QFileInfo::exists(rep_programme() + dedicace) ? lire_ligne_n(dedicace, 0) : QString();
    // The label shows three lines of the file, provided the third and fourth characters of the
    // first line are "di". With no file the text is empty, the test fails and the label is hidden.
    if (premiere.mid(2, 2) == QStringLiteral("di")) {
        Label_dedicace->setText(premiere + QLatin1Char('\n') + lire_ligne_n(dedicace, 1) + QLatin1Char('\n') +
                                lire_ligne_n(dedicace, 2));
        Label_dedicace->show();
    } else {
        Label_dedicace->hide();
    }

    signaler_ecriture(rep_programme() + QStringLiteral("~vellarin.~rvr"),
                      lire_fichiers_recents(QStringLiteral("~vellarin.~rvr")));
    // Must follow the reading of the recent files, from which the entries are made.
    init_menu_anc_fic_nom();

    // The program's own name, the first argument, is dropped before the rest is joined into one
    // file name.
    options.fichier_depart = fichier_depart_des_arguments(QCoreApplication::arguments().mid(1));
    // An argument that merely contains this name, a full path for instance, is reduced to the name
    // alone.
    if (options.fichier_depart.contains(QStringLiteral("z_exe.vrn")))
        options.fichier_depart = QStringLiteral("z_exe.vrn");

    if (lire_booleen(u"options_minimum")) RadioGroup_af_simple_avancer->setItemIndex(0);
    // Keeps the index between 0 and 4: a stored 7 gives 4, a negative number 0, and text that is
    // no number also 0.
    RadioGroup1->setItemIndex(std::clamp(lire(u"modele_activite", QStringLiteral("0")).toInt(), 0, 4));
    // Must come before lire_variable_fichier_parametre, which ends in choisir_librairie: that one
    // respects a text-only choice made here, but otherwise ticks the program that goes with the
    // stored library, even against this key.
    choisir_tableur(lire(u"tableur", QStringLiteral("OpenLibreOffice")));
    Zoomparmolette1->setChecked(lire_booleen(u"zoom_par_molette"));
    lire_variable_fichier_parametre();
    // The check box signals just its changes, so its state is also copied to the menu entry here.
    Aideflottante1->setChecked(CheckBox_aide_flottante->isChecked());

    options.option_H = QStringLiteral("avec H+");
    traite_alignement_ecran();
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
        projet_.tableau.legende.setDefaultRowHeight(ecran->size().width() <= 1400 ? 15 : 19);
    options.origine_xy = QStringLiteral("début");
    // Stored as top, left, height, width.
    options.bornes_tableau = {StringGrid1->y(), StringGrid1->x(), StringGrid1->height(),
                              StringGrid1->width()};

    lire(u"repertoire_presse_papier", rep_programme_sans_barre());
    Label13->setText(dossier_echanges());
    options.retour_chd = false;
}

void TForm1::menu_langage_checked_all_false()
{
    for (QAction* a : {Franais1, Anglais1, Allemand1, Portugais1, Autres1})
        a->setChecked(false);
}

// Any value other than the two known names means text files. In that case the library ticks stay
// as they were, since they are chosen separately.
void TForm1::choisir_tableur(const QString& tableur)
{
    if (tableur == QStringLiteral("OpenLibreOffice")) {
        OpenOffice1->setChecked(true);
        utiliserlalibrairieOpenOfficeLibreOfficepourlescalculs1->setChecked(true);
        Excel1->setChecked(false);
        Fichierstexte1->setChecked(false);
        utiliserlalibrairieExcel1->setChecked(false);
    } else if (tableur == QStringLiteral("Excel")) {
        Excel1->setChecked(true);
        utiliserlalibrairieExcel1->setChecked(true);
        Fichierstexte1->setChecked(false);
        OpenOffice1->setChecked(false);
        utiliserlalibrairieOpenOfficeLibreOfficepourlescalculs1->setChecked(false);
    } else {
        Fichierstexte1->setChecked(true);
        Excel1->setChecked(false);
        OpenOffice1->setChecked(false);
    }
}

// Any text but "librairie Excel" selects the OpenOffice library, including "librairie texte",
// which is what gets saved when text files are the choice.
void TForm1::choisir_librairie(const QString& librairie)
{
    const bool excel = librairie == QStringLiteral("librairie Excel");
    utiliserlalibrairieExcel1->setChecked(excel);
    utiliserlalibrairieOpenOfficeLibreOfficepourlescalculs1->setChecked(!excel);
    // Text files only stays the choice: no spreadsheet program is ticked beside
    // it, else the next quit would save that program instead.
    if (Fichierstexte1->isChecked()) return;
    Excel1->setChecked(excel);
    OpenOffice1->setChecked(!excel);
}

// Loads the file into both the controls and options. It runs at start, when the parameter editor
// is opened and after each save there, so it has to be repeatable and overwrites edits not written
// to the file.
void TForm1::lire_variable_fichier_parametre()
{
    const struct {
        const char16_t* cle;
        const char* defaut;
        QLineEdit* edit;
        double* global;
    } reels[] = {
        {u"coef_085_TDS_EC", "0.85", Edit_coef_085_TDS_EC, &options.coef_085_TDS_EC},
        {u"limite_correction_TDS", "20", Edit_limite_correction_TDS, &options.limite_correction_TDS},
        {u"balance_limite_correction", "5", Edit_balance_limite_correction,
         &options.balance_limite_correction},
        {u"floutage_gaussien", "20", Edit_floutage_gaussien, &options.floutage_gaussien},
        {u"floutage_balance", "5", Edit_floutage_balance, &options.floutage_balance},
    };
    // The edit shows the text as it stands in the file, while options gets the number parsed from
    // it. The default, such as 0.85, goes through the same two steps.
    for (const auto& r : reels) {
        const QString v = lire(r.cle, QString::fromLatin1(r.defaut));
        r.edit->setText(v);
        *r.global = str_en_reel(v);
    }
    options.CO = str_en_reel(lire(u"CO", QStringLiteral("8.1")));
    // Day first, then month: the default is the first of December 1960. Text that does not fit the
    // pattern gives an invalid date.
    options.d3H =
        QDateTime::fromString(lire(u"d3H", QStringLiteral("1/12/1960")), QStringLiteral("d/M/yyyy"));
    options.T1_2 = str_en_reel(lire(u"T1/2", QStringLiteral("12.32")));
    // Parsed as a real number and then rounded, so 49.6 gives column 50.
    options.n_col_lointaine = qRound(str_en_reel(lire(u"n_col_lointaine", QStringLiteral("50"))));

    // The null entry stands for the floating help, whose state is kept in the check box rather
    // than in a menu action.
    const std::pair<const char16_t*, QAction*> cases[] = {
        {u"Feuille1-Only", ChercherNomquedanslafeuillen11},
        {u"quit_direct", Quittersansconfirmation1},
        {u"aide_flottante", nullptr},
        {u"ne_pas_vider_groupe", nepasviderGroupesipb1},
        {u"calcul_facteur_concentration", calculdufacteurdeconcentration1},
        {u"TDS_sans_SiO2", TDSsansSiO21},
    };
    for (auto [c, action] : cases) {
        const bool b = lire_booleen(c);
        if (action)
            action->setChecked(b);
        else
            CheckBox_aide_flottante->setChecked(b);
    }
    choisir_librairie(lire(u"librairie", QStringLiteral("librairie OpenLibreOffice")));
}

void TForm1::ecrire_variable_fichier_parametre()
{
    const QLineEdit* edits[] = {Edit_coef_085_TDS_EC, Edit_limite_correction_TDS,
                                Edit_balance_limite_correction, Edit_floutage_gaussien,
                                Edit_floutage_balance};
    // Matched with the edits above by position: a key added or moved in one list must be added or
    // moved in the other.
    const char16_t* cles_edits[] = {u"coef_085_TDS_EC", u"limite_correction_TDS",
                                    u"balance_limite_correction", u"floutage_gaussien", u"floutage_balance"};
    const bool excel = Excel1->isChecked();
    const bool openoffice = OpenOffice1->isChecked();
    std::vector<std::pair<const char16_t*, QString>> cles;
    for (size_t i = 0; i < std::size(edits); ++i)
        cles.emplace_back(cles_edits[i], edits[i]->text());
    // The library is derived from the ticked program, not from the library ticks, and Excel wins
    // if both programs are ticked.
    cles.insert(cles.end(), {{u"Feuille1-Only", texte_booleen(ChercherNomquedanslafeuillen11->isChecked())},
                             {u"quit_direct", texte_booleen(Quittersansconfirmation1->isChecked())},
                             {u"aide_flottante", texte_booleen(CheckBox_aide_flottante->isChecked())},
                             {u"ne_pas_vider_groupe", texte_booleen(nepasviderGroupesipb1->isChecked())},
                             {u"calcul_facteur_concentration",
                              texte_booleen(calculdufacteurdeconcentration1->isChecked())},
                             {u"TDS_sans_SiO2", texte_booleen(TDSsansSiO21->isChecked())},
                             {u"librairie", excel        ? QStringLiteral("librairie Excel")
                                            : openoffice ? QStringLiteral("librairie OpenLibreOffice")
                                                         : QStringLiteral("librairie texte")}});
    QString erreur;
    // Stops writing at the first failure and keeps its message, so the user gets one message
    // rather than one per key. Keys written before it stay written.
    for (const auto& [c, valeur] : cles)
        if (erreur.isEmpty()) erreur = ecrire_variable(etat_programme().fichier_parametre, cle(c), valeur);
    if (!erreur.isEmpty()) invite().afficher(erreur);
}

// Writes the screen's settings to the file, reads them back so that options holds them too, then
// opens the file in a text window. The unique connection keeps a window that is opened again from
// causing several reads per save.
void TForm1::EditiondecertainsparamtresTDSECtritium1Click()
{
    // The file shows the settings as they are on screen, edits not saved yet
    // included, so that reading it back loses none of them.
    ecrire_variable_fichier_parametre();
    lire_variable_fichier_parametre();
    // Each save of the file in the text window is read back at once.
    if (TBlocNotes* b = ::blocnote(rep_programme_sans_barre(), etat_programme().fichier_parametre))
        connect(b, &TBlocNotes::enregistre, this, &TForm1::lire_variable_fichier_parametre,
                Qt::UniqueConnection);
}

void TForm1::init_menu_anc_fic_nom()
{
    // Rebuilt after every read, so that each entry names the file it opens.
    for (QMenu* menu : {Fichier1, Rouvrir1})
        for (QAction* a : menu->actions())
            if (a->objectName().startsWith(QStringLiteral("Rouvrir_"))) {
                // Taken out of the menu at once but deleted later: the entry may be the very one
                // whose click led to this rebuild, and its signal is then still being handled.
                menu->removeAction(a);
                a->deleteLater();
            }
    // The list starts at slot 1, so an empty first slot means there is nothing to offer. The old
    // entries are already gone by then.
    if (etat_programme().fichiers_recents[1].isEmpty()) return;
    // The name begins like those of the entries, so that the next rebuild removes the separator
    // with them.
    Fichier1->addSeparator()->setObjectName(QStringLiteral("Rouvrir_separateur"));
    for (QMenu* menu : {Fichier1, Rouvrir1}) {
        for (int i = 1; i <= 5; ++i) {
            // The shortened path is for display, with each & doubled so that the menu shows it
            // instead of making a shortcut: A&B appears as typed. The full path travels in the
            // action's data.
            const QString texte = raccourcir_chemin(etat_programme().fichiers_recents[i], 100);
            QAction* a = menu->addAction(QString(texte).replace(QLatin1Char('&'), QStringLiteral("&&")));
            a->setObjectName(QStringLiteral("Rouvrir_") + QString::number(i));
            a->setData(etat_programme().fichiers_recents[i]);
            // A slot with no text keeps its entry, but hidden, so that no blank line shows.
            a->setVisible(!texte.isEmpty());
            connect(a, &QAction::triggered, this, [this, a] { Rouvrir(a); });
        }
    }
}

// Saves what the window holds at quit, including the language, spreadsheet and display choices
// that ecrire_variable_fichier_parametre leaves out. Called by sortie on both the abandon path and
// the normal one.
void TForm1::ecrire_cles_sortie()
{
    const bool excel = Excel1->isChecked();
    const bool openoffice = OpenOffice1->isChecked();
    // Brings the library ticks into line with the ticked program before saving. With text files
    // chosen they are left alone.
    if (excel || openoffice)
        choisir_librairie(excel ? QStringLiteral("librairie Excel")
                                : QStringLiteral("librairie OpenLibreOffice"));
    const std::pair<const char16_t*, QString> cles[] = {
        {u"langage", options.fichier_langue},
        {u"options_minimum", texte_booleen(RadioGroup_af_simple_avancer->ItemIndex() == 0)},
        {u"modele_activite", QString::number(RadioGroup1->ItemIndex())},
        {u"aide_flottante", texte_booleen(CheckBox_aide_flottante->isChecked())},
        {u"ne_pas_vider_groupe", texte_booleen(nepasviderGroupesipb1->isChecked())},
        {u"calcul_facteur_concentration", texte_booleen(calculdufacteurdeconcentration1->isChecked())},
        {u"librairie", excel        ? QStringLiteral("librairie Excel")
                       : openoffice ? QStringLiteral("librairie OpenLibreOffice")
                                    : QStringLiteral("librairie texte")},
        {u"tableur", excel        ? QStringLiteral("Excel")
                     : openoffice ? QStringLiteral("OpenLibreOffice")
                                  : QStringLiteral("Texte")},
        {u"Feuille1-Only", texte_booleen(ChercherNomquedanslafeuillen11->isChecked())},
        {u"quit_direct", texte_booleen(Quittersansconfirmation1->isChecked())},
        {u"TDS_sans_SiO2", texte_booleen(TDSsansSiO21->isChecked())},
        {u"zoom_par_molette", texte_booleen(Zoomparmolette1->isChecked())},
        {u"f_mul", Form5 ? Form5->Edit14->text() : QString()},
        {u"f_div", Form5 ? Form5->Edit15->text() : QString()},
        {u"coef_085_TDS_EC", Edit_coef_085_TDS_EC->text()},
        {u"limite_correction_TDS", Edit_limite_correction_TDS->text()},
        {u"floutage_gaussien", Edit_floutage_gaussien->text()},
        {u"balance_limite_correction", Edit_balance_limite_correction->text()},
        {u"floutage_balance", Edit_floutage_balance->text()},
    };
    QString erreur;
    for (const auto& [c, valeur] : cles) {
        // Without the Stiff window its factors stay as they were.
        if (!Form5 && (c == std::u16string_view(u"f_mul") || c == std::u16string_view(u"f_div"))) continue;
        // After a first failure the remaining keys are skipped, and that one message is shown
        // below.
        if (erreur.isEmpty()) erreur = ecrire_variable(etat_programme().fichier_parametre, cle(c), valeur);
    }
    if (!erreur.isEmpty()) invite().afficher(erreur);
}

// Settles unsaved data first, then writes the settings and deals with the backup, and ends the run
// last. Each early return before terminer leaves the program running.
void TForm1::sortie()
{
    // One quit at a time, and none once the run is ending: a close request that
    // arrives meanwhile (window button, session) asks nothing more.
    if (sortie_en_cours_ || fin_demandee_) return;
    sortie_en_cours_ = true;
    // Reset on every way out, a cancelled quit included, so the user can try again. fin_demandee_
    // is never reset here: once set, the run is ending.
    const auto fin_sortie = qScopeGuard([this] { sortie_en_cours_ = false; });

    // Puts the pointer near the middle of the screen before any question appears: at 810, 540 on a
    // 1920 by 1080 screen.
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
        QCursor::setPos(ecran->size().width() / 2 - 150, ecran->size().height() / 2);
    // The flag is raised first, so that a close request arriving during the rest is accepted by
    // closeEvent instead of starting another quit. The default fin_programme then makes exec
    // return, and programme_principal destroys the windows.
    auto terminer = [this] {
        fin_demandee_ = true;
        if (Form6) Form6->Button2Click();
        if (crochets().fin_programme) crochets().fin_programme();
    };

    // Unsaved analyses: one question, whose answer is final.
    const bool a_enregistrer =
        projet_.donnees_modifiees && projet_.nb_analyse >= 1 && !Quittersansconfirmation1->isChecked();
    if (a_enregistrer) {
        // Saving goes on to the common path below, abandoning ends the run here, and cancelling
        // returns with nothing written or deleted.
        switch (question_enregistrer(ww(98), ww(99))) {
        case ChoixEnregistrement::enregistrer:
            // Quitting after a save that did not happen would lose the data.
            if (!crochets().enregistrer_projet || !crochets().enregistrer_projet()) return;
            break;
        case ChoixEnregistrement::abandonner:
            // The answer concerns the table: the program's own settings are kept.
            ecrire_cles_sortie();
            // The user gave up these data, so no backup may bring them back at the next start.
            supprimer_sauvegarde_auto();
            terminer();
            return;
        case ChoixEnregistrement::annuler:
            return;
        }
    }

    // Done before the last question, so the settings are kept even if the user then chooses to
    // stay.
    ecrire_cles_sortie();

    if (Quittersansconfirmation1->isChecked()) {
        // The backup offered at the next start must hold the table as it is now;
        // an older one would bring back data the user has since changed.
        if (projet_.nb_analyse >= 1 && crochets().ecrire_sauvegarde_auto) {
            if (!crochets().ecrire_sauvegarde_auto()) {
                // Without a current backup, quitting would lose the table unasked: the message
                // names the file and the program goes on.
                invite().afficher(ww(1453) + QLatin1Char(' ') + fichier_sauvegarde_auto());
                return;
            }
        } else {
            // With no analyses, or no function to write the backup, an old one must not be left to
            // be offered at the next start.
            supprimer_sauvegarde_auto();
        }
        terminer();
        return;
    }
    // The save question was the one question: the data are saved, the run ends.
    if (a_enregistrer || invite().message_dlg(ww(102), QStringLiteral("ON+"), ww(101), ww(101), ww(2418)) ==
                             QLatin1Char('O')) {
        // Reached after a successful save or an explicit yes. Any other answer leaves the backup
        // and the program as they are.
        supprimer_sauvegarde_auto();
        terminer();
    }
}

// Ignoring the event keeps the window open while sortie asks its questions; if the user agrees,
// the end comes from leaving the event loop, not from this event.
void TForm1::closeEvent(QCloseEvent* e)
{
    // Once the run is ending the window goes quietly.
    if (fin_demandee_) {
        e->accept();
        return;
    }
    // Otherwise it never closes by itself: the run ends through sortie.
    e->ignore();
    sortie();
}

// Remembers the table's position when the window loses activation and uses it when the window
// comes back.
void TForm1::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::ActivationChange) return;
    const QModelIndex courant = StringGrid1->currentIndex();
    if (!isActiveWindow()) {
        // With no current cell both column and row are -1, which the test further down refuses to
        // restore.
        position_tableau = {StringGrid1->columnAt(0), courant.column(), courant.row()};
        return;
    }
    // Only a lost cell comes back: the one the program chose while a question
    // was shown (a row just inserted) stays current.
    if (!courant.isValid() && projet_.tableau.analyses.RowCount() > 2 && position_tableau[2] >= 0 &&
        position_tableau[1] >= 0)
        StringGrid1->setCurrentIndex(StringGrid1->model()->index(position_tableau[2], position_tableau[1]));
    // Label5 may have changed while another window was active, so the file name limit is worked
    // out again.
    traite_alignement_ecran();
    StringGrid1->show();
}

// The base class goes first; the file name limit is then recomputed from the new width and the
// gradient redrawn at the new size.
void TForm1::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    traite_alignement_ecran();
    FormPaint();
}

// Asks for a repaint without drawing anything itself: update() queues the paint event, and
// FondDegrade does the drawing then.
void TForm1::FormPaint()
{
    fond_->update();
    traite_alignement_ecran();
}

void TForm1::traite_alignement_ecran()
{
    if (RadioGroup_af_simple_avancer->ItemIndex() != 0) ajuster_hauteur_tableau();
    // A quarter of the space right of Label5, but never below 100: in a window 1920 wide with the
    // label ending at 1120 the limit is 200, and at 1600 wide it is 120. maj_titre uses it at its
    // next call.
    options.long_max_nom_fichier = std::max(100, qRound((width() - Label5->x() - Label5->width()) / 4.0));
}

// The layout keeps the table 10 pixels above the bottom panel.
void TForm1::ajuster_hauteur_tableau() {}

// exec blocks until the box is rejected, by its button or by losing activation to another window;
// the box is then destroyed on return. The active window becomes its parent, which may be none.
void TForm1::Apropos1Click()
{
    TA_propos_Form6 boite(QApplication::activeWindow());
    boite.exec();
}
