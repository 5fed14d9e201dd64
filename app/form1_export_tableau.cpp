/*
 * Lets the user pick columns of the analyses table and an output form, writes the result to a text
 * file and the clipboard, and can start an R script. The choice lives in row 1 of a two-row grid
 * whose columns follow those of the table: clicks, a preset, list files and marquer() set marks
 * there, and the export reads them as flags. The same panel also edits a column list for the CHD
 * panel; a flag in the window's options then makes closing it lead back there. The last method
 * creates the panels with their buttons and menu entries, and needs Panel4, Fichier1 and Quitter1
 * to exist.
 */
#include "app/form1_export_tableau.h"
#include "core/projet.h"

#include "app/demarrage.h"
#include "app/form1.h"
#include "app/form1_panneaux.h"
#include "app/form1_prn.h"
#include "core/colonnes.h"
#include "core/langue.h"
#include "core/parametres.h"
#include "core/tableau.h"
#include "core/util_texte.h"
#include "io/lecture_fichiers.h"
#include "io/projet_vrn.h"
#include "platform/dossiers.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"
#include "ui/fenetres/bloc_notes.h"
#include "ui/widgets/groupe_radio.h"
#include "ui/widgets/vue_grille.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>

namespace {

// The leading spaces carry no meaning: marques() trims each cell and takes whatever is left as a
// mark, so this and the bare "x" written by marquer() count the same.
const QString marque = QStringLiteral("  x");
// A bare name, handed as it is to lire_ligne_n() and blocnote(); only the existence test in
// Button_rClick() joins it to rep_programme().
const QString script_r = QStringLiteral("rep_nom_R_script.txt");
// The fixed file of BitBtn6Click(), which saves there without asking for a name.
const QString liste_rapide = QStringLiteral("liste-cochée-CHD.dls");

// The folder for display: long ones shortened in the middle.
QString dossier_affiche(const QString& d)
{
    const QString n = QDir::toNativeSeparators(d);
    // A path of 50 characters is kept whole; one of 60 becomes its first 3, three dots and its
    // last 41, 47 in all. The result is good for a label only, never as a path.
    return n.size() > 50 ? n.left(3) + QStringLiteral("...") + n.right(41) : n;
}

// Shared by the dialogs that save and read a list, so both offer the same two choices; ";;" is
// Qt's separator between filters.
QString filtre_listes()
{
    return QStringLiteral("Fichiers Listes  (*.dls);;") + ww(682) + QStringLiteral(" (*)");
}

} // namespace

// The panel is a child of the main window but sits in no layout of it, so the methods that open it
// must size, centre and raise it themselves. Nothing here reads the table: the headings come with
// copier_entetes() when the panel opens.
PanneauPressePapier::PanneauPressePapier(TForm1& f) : QFrame(&f), f_(f)
{
    setObjectName(QStringLiteral("Panel_presse_papier"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    // Without this a child widget does not paint its background, and the controls under the panel
    // would show through the colour set below.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(198, 198, 255));
    setPalette(pal);
    // An explicit hide keeps Qt from showing the panel together with its parent, and gives
    // Panel20Click() a hidden state to toggle from.
    hide();

    auto* d = new QVBoxLayout(this);
    auto* haut = new QHBoxLayout;
    Label19 = etiquette_panneau("Label19", QStringLiteral("Presse-papier et..."), this);
    QFont gras = Label19->font();
    gras.setBold(true);
    Label19->setFont(gras);
    SpeedButton8 = bouton_panneau("SpeedButton8", QStringLiteral("X"), this);
    SpeedButton8->setFixedWidth(28);
    haut->addWidget(Label19, 1);
    haut->addWidget(SpeedButton8);
    d->addLayout(haut);

    StringGrid4 = new VueGrille(this);
    StringGrid4->setObjectName(QStringLiteral("StringGrid4"));
    grille4.setParent(this);
    // Row 0 holds the headings and row 1 the marks. No column is fixed, since the first ones can
    // be marked like the others.
    grille4.setFixedRows(1);
    grille4.setFixedCols(0);
    StringGrid4->setGrille(&grille4);
    StringGrid4->setFixedHeight(64);
    StringGrid4->activerSouris();
    d->addWidget(StringGrid4);

    auto* choix = new QHBoxLayout;
    // The order of the items is a contract: the index goes to the export as o.contenu,
    // RadioGroup5Click() reacts to 2, and a click on a mark or the reading of a list selects 4.
    RadioGroup5 = new RadioGroup(QStringLiteral("RadioGroup5"), QStringLiteral("Copier"),
                                 {QStringLiteral("les cellules sélectionnées"),
                                  QStringLiteral("les cellules sélectionnées + n et Nom"),
                                  QStringLiteral("pH..Ca..SiO2, dureté et indices de saturation"),
                                  QStringLiteral("tout le tableau"),
                                  QStringLiteral("Selon le choix suivant...(cases cochées)"),
                                  QStringLiteral("tableau modèle Balance.xls avec intitulés"),
                                  QStringLiteral("tableau modèle Balance.xls sans intitulés")},
                                 3, this);
    // The index is also handed over when a list is saved and taken back when one is read, with 0
    // to 6 accepted. Moving an item would change what the saved number selects.
    RadioGroup4 =
        new RadioGroup(QStringLiteral("RadioGroup4"), QStringLiteral("valeur"),
                       {QStringLiteral("mg/L ou 1re valeur"), QStringLiteral("meq/L ou 2e valeur"),
                        QStringLiteral("coef. d'activité ou 3e valeur"), QStringLiteral("activité (mmol/L)"),
                        QStringLiteral("facteur de concentration"), QStringLiteral("mg/L et meq/L"),
                        QStringLiteral("mmol/L")},
                       0, this);
    // Item 0 is the format that needs a unique index: it shows the index fields and turns on the
    // checks for marks and duplicates in Button_OK_ppClick().
    RadioGroup_sans_nom_unique =
        new RadioGroup(QStringLiteral("RadioGroup_sans_nom_unique"), QStringLiteral("format pour R"),
                       {QStringLiteral("ACP et CHD avec FactoMineR"), QStringLiteral("ACP et CHD sous Shiny"),
                        QStringLiteral("courbes de distribution (Ridges)")},
                       0, this);
    RadioGroup_idx_nomR =
        new RadioGroup(QStringLiteral("RadioGroup_idx_nomR"), QStringLiteral("index UNIQUE"),
                       {QStringLiteral("nom"), QStringLiteral("nom + date"), QStringLiteral("nom + libellé"),
                        QStringLiteral("nom + n"), QStringLiteral("n + nom"), QStringLiteral("n"),
                        QStringLiteral("libellé")},
                       0, this);
    choix->addWidget(RadioGroup5);
    choix->addWidget(RadioGroup4);
    auto* r = new QVBoxLayout;
    r->addWidget(RadioGroup_sans_nom_unique);
    r->addWidget(RadioGroup_idx_nomR);
    auto* liaison = new QHBoxLayout;
    Label21 = etiquette_panneau("Label21", QStringLiteral("liaison"), this);
    Edit_car_liaison = new QLineEdit(QStringLiteral("_"), this);
    Edit_car_liaison->setObjectName(QStringLiteral("Edit_car_liaison"));
    Edit_car_liaison->setMaximumWidth(40);
    Edit6 = new QLineEdit(QStringLiteral("NA"), this);
    Edit6->setObjectName(QStringLiteral("Edit6"));
    Edit6->setMaximumWidth(60);
    liaison->addWidget(Label21);
    liaison->addWidget(Edit_car_liaison);
    liaison->addWidget(etiquette_panneau("Label_valeur_manquante", QStringLiteral("valeur manquante"), this));
    liaison->addWidget(Edit6);
    r->addLayout(liaison);
    CheckBox_legende = new QCheckBox(QStringLiteral("légendes des groupes"), this);
    CheckBox_legende->setObjectName(QStringLiteral("CheckBox_legende"));
    CheckBox_sans_intitule = new QCheckBox(QStringLiteral("sans intitulé"), this);
    CheckBox_sans_intitule->setObjectName(QStringLiteral("CheckBox_sans_intitule"));
    r->addWidget(CheckBox_legende);
    r->addWidget(CheckBox_sans_intitule);
    choix->addLayout(r);
    d->addLayout(choix);

    auto* boutons = new QGridLayout;
    Button_OK_pp = bouton_panneau("Button_OK_pp", QStringLiteral("Fichier pour les tableurs"), this);
    Button_point = bouton_panneau("Button_point", QStringLiteral("Fichier pour R"), this);
    BitBtn1 = bouton_panneau("BitBtn1", QStringLiteral("Lancer R"), this);
    BitBtn_cluster_groupe =
        bouton_panneau("BitBtn_cluster_groupe", QStringLiteral("Clusters => Groupes"), this);
    Button_decocher = bouton_panneau("Button_decocher", QStringLiteral("Tout décocher"), this);
    BitBtn6 = bouton_panneau("BitBtn6", QStringLiteral("Enregistrer la liste"), this);
    BitBtn3 = bouton_panneau("BitBtn3", QStringLiteral("Enregistrer la liste sous..."), this);
    BitBtn2 = bouton_panneau("BitBtn2", QStringLiteral("Lire une liste..."), this);
    BitBtn4 = bouton_panneau("BitBtn4", QStringLiteral("Sources R"), this);
    BitBtn5 = bouton_panneau("BitBtn5", QStringLiteral("Aide"), this);
    Button2 = bouton_panneau("Button2", QStringLiteral("Répertoire..."), this);
    const QPushButton* ordre[] = {Button_OK_pp,    Button_point, BitBtn1, BitBtn_cluster_groupe,
                                  Button_decocher, BitBtn6,      BitBtn3, BitBtn2,
                                  BitBtn4,         BitBtn5,      Button2};
    int i = 0;
    for (const QPushButton* b : ordre) {
        // Four buttons to a row: i = 5, "Enregistrer la liste", lands in row 1, column 1. The
        // array's order is therefore the order on screen.
        boutons->addWidget(const_cast<QPushButton*>(b), i / 4, i % 4);
        ++i;
    }
    d->addLayout(boutons);
    Label11 = etiquette_panneau("Label11", QStringLiteral("presse_papier.txt :"), this);
    Label20 = etiquette_panneau("Label20", QString(), this);
    Label47 =
        etiquette_panneau("Label47", QStringLiteral("Clic en ligne 2 : cocher / décocher une colonne"), this);
    auto* fichier = new QHBoxLayout;
    fichier->addWidget(Label11);
    fichier->addWidget(Label20, 1);
    d->addLayout(fichier);
    d->addWidget(Label47);
    Memo4 = new QPlainTextEdit(this);
    Memo4->setObjectName(QStringLiteral("Memo4"));
    Memo4->setReadOnly(true);
    Memo4->hide();
    d->addWidget(Memo4);

    connect(SpeedButton8, &QPushButton::clicked, this, &PanneauPressePapier::SpeedButton8Click);
    // Both file buttons run the same export; only the mode differs, and with it the checks made
    // for R.
    connect(Button_OK_pp, &QPushButton::clicked, this, [this] { Button_OK_ppClick(ModeExport::tableur); });
    connect(Button_point, &QPushButton::clicked, this, [this] { Button_OK_ppClick(ModeExport::r); });
    connect(Button2, &QPushButton::clicked, this, &PanneauPressePapier::Button2Click);
    connect(Button_decocher, &QPushButton::clicked, this, &PanneauPressePapier::Button_decocherClick);
    connect(BitBtn6, &QPushButton::clicked, this, &PanneauPressePapier::BitBtn6Click);
    connect(BitBtn3, &QPushButton::clicked, this, &PanneauPressePapier::Button_sauve_cocheClick);
    connect(BitBtn2, &QPushButton::clicked, this, &PanneauPressePapier::Button_lire_cocheClick);
    connect(BitBtn1, &QPushButton::clicked, this, &PanneauPressePapier::Button_rClick);
    connect(BitBtn4, &QPushButton::clicked, this, &PanneauPressePapier::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &PanneauPressePapier::BitBtn5Click);
    connect(BitBtn_cluster_groupe, &QPushButton::clicked, this,
            &PanneauPressePapier::BitBtn_cluster_groupeClick);
    RadioGroup5->quand_choisi(this, [this] { RadioGroup5Click(); });
    RadioGroup_sans_nom_unique->quand_choisi(this, [this] { RadioGroup_sans_nom_uniqueClick(); });
    connect(
        StringGrid4, &VueGrille::celluleEnfoncee, this,
        [this](int col, int row, Qt::MouseButton, Qt::KeyboardModifiers) { StringGrid4MouseDown(col, row); });
    // Called once by hand so that the index fields and the legend box agree with the initial
    // choice before any click.
    RadioGroup_sans_nom_uniqueClick();
}

// Brings the grid's columns in line with the table, so that column c means the same in both. Only
// row 0 is written here; clearing the marks is left to the callers that want it.
void PanneauPressePapier::copier_entetes()
{
    const Grille& t = f_.projet_.tableau.analyses;
    Grille::Lot lot(grille4);
    // A table without columns still leaves one column in the grid, with an empty heading.
    if (grille4.ColCount() != t.ColCount()) grille4.setColCount(std::max(1, t.ColCount()));
    grille4.setRowCount(2);
    for (int c = 0; c < t.ColCount(); ++c)
        grille4.setCells(c, 0, t.Cells(c, 0));
}

// Opens or closes the panel, from the button as well as from the menu. It also undoes what
// editer_liste_chd() changed, by restoring the title and showing the controls hidden there.
void PanneauPressePapier::Panel20Click()
{
    adjustSize();
    resize(std::min(f_.width() - 20, 900), height());
    f_.centrer_sur_form1(this);
    setVisible(!isVisible());
    // The menu entry does not press the button, and a click has already toggled it, so its state
    // is set from the panel's. setChecked() does not emit clicked, so this cannot call the method
    // again.
    if (f_.Panel20) f_.Panel20->setChecked(isVisible());
    copier_entetes();
    Label19->setText(ww(1849));
    // The same widgets as in editer_liste_chd(): one hidden there and left out here would stay
    // hidden in ordinary use.
    for (QWidget* w :
         std::initializer_list<QWidget*>{RadioGroup5, RadioGroup4, Button_OK_pp, Button2, Label11, Label47,
                                         BitBtn4, BitBtn2, BitBtn3, CheckBox_sans_intitule})
        w->show();
    Label20->setText(dossier_affiche(dossier_echanges()) + QStringLiteral("/presse_papier.txt"));
    if (isVisible()) raise();
}

// Opens the panel to edit one given list. The controls for exporting and for choosing another file
// are hidden, while BitBtn6, which saves and then returns to the CHD panel, is left alone.
void PanneauPressePapier::editer_liste_chd(const QString& fichier)
{
    Label19->setText(ww(1305));
    for (QWidget* w :
         std::initializer_list<QWidget*>{RadioGroup5, RadioGroup4, Button_OK_pp, Button2, Label11, Label47,
                                         BitBtn4, BitBtn2, BitBtn3, CheckBox_sans_intitule})
        w->hide();
    // The headings come first and the old marks go next, so the file is read into a grid that
    // matches the table and holds no earlier choice.
    copier_entetes();
    Button_decocherClick();
    Grille lue;
    int nb = 0, n = 0;
    const QString erreur = lire_liste_colonnes(f_.projet_.tableau, grille4, lue, fichier, nb, n);
    // A list that cannot be read is reported but does not stop the opening: the user can still
    // mark columns and save.
    if (!erreur.isEmpty()) invite().afficher(fichier + QLatin1Char('\n') + erreur);
    // From here on, closing the panel goes back to the CHD panel.
    f_.options.retour_chd = true;
    adjustSize();
    resize(std::min(f_.width() - 20, 900), height());
    f_.centrer_sur_form1(this);
    show();
    raise();
    if (f_.Panel20) f_.Panel20->setChecked(true);
}

// Called after a successful save. In ordinary use the flag is off and the panel stays open.
void PanneauPressePapier::retour_vers_chd()
{
    if (!f_.options.retour_chd) return;
    SpeedButton8Click();
}

void PanneauPressePapier::SpeedButton8Click()
{
    hide();
    if (f_.Panel20) f_.Panel20->setChecked(false);
    if (f_.options.retour_chd) {
        // Lowered before the CHD panel is called, so that one request gives one return and a later
        // ordinary close stays a plain close.
        f_.options.retour_chd = false;
        f_.Panel_CHDClick();
    }
}

// Fills the marks for the preset of index 2. Every other index leaves the grid alone, so marks set
// by hand survive a change of choice.
void PanneauPressePapier::RadioGroup5Click()
{
    if (RadioGroup5->ItemIndex() != 2) return;
    const Grille& t = f_.projet_.tableau.analyses;
    std::vector<char> m(static_cast<size_t>(grille4.ColCount()), 0);
    // Marks the columns from one heading to another, both included: with "Ca" in column 5 and
    // "SiO2" in column 17, columns 5 to 17. If either lookup gives a negative column, or the
    // second lies before the first, the loop marks nothing.
    const auto plage = [&](const char16_t* de, const char16_t* a) {
        const int c1 = t.colonneEntete(QString::fromUtf16(de)), c2 = t.colonneEntete(QString::fromUtf16(a));
        for (int c = c1; c >= 0 && c <= c2 && c < static_cast<int>(m.size()); ++c)
            m[static_cast<size_t>(c)] = 1;
    };
    // The first three columns are taken by position, not by heading; the size test covers a grid
    // with fewer.
    for (int c = 0; c <= 2 && c < static_cast<int>(m.size()); ++c)
        m[static_cast<size_t>(c)] = 1;
    plage(u"Ca", u"SiO2");
    plage(u"TDS", u"Débit");
    // The same heading at both ends marks that single column.
    for (const char16_t* n : {u"IsCalcite", u"IsAragonite", u"IsDolomite", u"IsGypse", u"pCO2 éq.[atm]"})
        plage(n, n);
    Grille::Lot lot(grille4);
    // The whole row is rewritten, so marks outside the preset are removed.
    for (int c = 0; c < grille4.ColCount(); ++c)
        grille4.setCells(c, 1, m[static_cast<size_t>(c)] ? marque : QString());
}

// Shows the index fields for format 0 alone. The legend box is set on every change of format, to
// on for index 2 and off otherwise, which replaces what the user had ticked.
void PanneauPressePapier::RadioGroup_sans_nom_uniqueClick()
{
    const int i = RadioGroup_sans_nom_unique->ItemIndex();
    for (QWidget* w : std::initializer_list<QWidget*>{RadioGroup_idx_nomR, Edit_car_liaison, Label21,
                                                      BitBtn_cluster_groupe})
        w->setVisible(i == 0);
    CheckBox_legende->setChecked(i == 2);
}

void PanneauPressePapier::StringGrid4MouseDown(int col, int row)
{
    // Row 1 is the "ligne 2" of the label under the grid; a click on the headings or outside the
    // columns does nothing.
    if (row != 1 || col < 0 || col >= grille4.ColCount()) return;
    grille4.setCells(col, 1, trim_gauche_droite(grille4.Cells(col, 1)).isEmpty() ? marque : QString());
    // A hand-made mark switches the export to the ticked columns. Index 4 is not the preset, so
    // RadioGroup5Click() would not overwrite the mark.
    RadioGroup5->setItemIndex(4);
}

void PanneauPressePapier::Button_decocherClick()
{
    Grille::Lot lot(grille4);
    for (int c = 0; c < grille4.ColCount(); ++c)
        grille4.setCells(c, 1, QString());
}

// Adds one mark by heading and keeps the others. The headings are refreshed first if the table's
// column count has changed, because the column found in the table is used directly in the grid; a
// heading that is not found is ignored.
void PanneauPressePapier::marquer(const QString& nom)
{
    if (grille4.ColCount() != f_.projet_.tableau.analyses.ColCount()) copier_entetes();
    const int c = f_.projet_.tableau.analyses.colonneEntete(nom);
    if (c >= 0 && c < grille4.ColCount()) grille4.setCells(c, 1, QStringLiteral("x"));
}

// One flag per grid column, 0 or 1, whatever the text of the mark: "  x" and "x" both give 1, and
// blanks give 0.
std::vector<char> PanneauPressePapier::marques() const
{
    std::vector<char> m(static_cast<size_t>(grille4.ColCount()), 0);
    for (int c = 0; c < grille4.ColCount(); ++c)
        m[static_cast<size_t>(c)] = !trim_gauche_droite(grille4.Cells(c, 1)).isEmpty();
    return m;
}

// Gathers the options from the controls, builds the lines, writes the file, then copies the same
// text to the clipboard and opens the file. The order matters: a failed write stops everything
// after it.
void PanneauPressePapier::Button_OK_ppClick(ModeExport mode)
{
    Sablier s;
    const QString dossier = dossier_echanges();
    Label20->setText(dossier_affiche(dossier) + QStringLiteral("/presse_papier.txt"));
    // The flags are matched to the table by position, so the grid must have the table's columns
    // before marques() reads it.
    if (grille4.ColCount() != f_.projet_.tableau.analyses.ColCount()) copier_entetes();
    OptionsExportTableau o;
    // A negative index, as when no item is chosen, is turned into the first item; the same is done
    // for the other groups.
    o.contenu = std::max(0, RadioGroup5->ItemIndex());
    o.valeur = std::max(0, RadioGroup4->ItemIndex());
    o.mode = mode;
    o.format_r = std::max(0, RadioGroup_sans_nom_unique->ItemIndex());
    o.index_r = std::max(0, RadioGroup_idx_nomR->ItemIndex());
    o.liaison = Edit_car_liaison->text();
    o.manquant = Edit6->text();
    o.legendes = CheckBox_legende->isChecked();
    o.sans_intitule = CheckBox_sans_intitule->isChecked();
    o.colonnes = marques();
    // Only R needs the unique index; a spreadsheet export keeps the user's marks.
    if (mode == ModeExport::r && o.format_r == 0 && !marques_acp(o.colonnes)) {
        invite().afficher(QStringLiteral("Pour l'ACP, il faut décocher n, Libellé, Date et cocher Nom \n de "
                                         "façon à choisir l'index UNIQUE "));
        // The first four columns are copied back from the flags, so that the grid shows what this
        // export will use. The export goes on after the message.
        for (int c = 0; c < 4 && c < grille4.ColCount(); ++c)
            grille4.setCells(c, 1, o.colonnes[static_cast<size_t>(c)] ? marque : QString());
    }
    // QRect's right() and bottom() are inclusive: a rectangle at column 2 that is 3 wide ends at
    // 4. With no table view the default QRect gives left 0 and right -1, an empty range.
    const QRect sel = f_.StringGrid1 ? f_.StringGrid1->rectangle_selection() : QRect();
    o.gauche = sel.left();
    o.haut = sel.top();
    o.droite = sel.right();
    o.bas = sel.bottom();
    const ExportTableau e = construire_export(f_.projet_.tableau.analyses, f_.projet_.tableau.legende, o);
    const EcriturePressePapier w = ecrire_presse_papier(dossier, e.lignes);
    for (const QString& m : w.messages)
        invite().afficher(m);
    // On failure the clipboard keeps its former content; the reasons have already been shown by
    // the loop above.
    if (!w.ok) return;
    QGuiApplication::clipboard()->setText(w.texte);
    // Duplicates in the index are only a warning: by now the file and the clipboard have been
    // filled.
    if (mode == ModeExport::r && o.format_r == 0 && e.doublons > 0)
        invite().afficher(
            QStringLiteral(" pca et hcpc.FactomineR ne supportent pas les doublons dans la première "
                           "colonne,") +
            QString::number(e.doublons) + QStringLiteral(" doublon(s) détecté , choisir un index unique"));
    // The file is opened from the path the writer reports, not from the label, which may be
    // shortened.
    const QFileInfo ecrit(w.chemin);
    blocnote(ecrit.absolutePath(), ecrit.fileName());
    QApplication::beep();
}

void PanneauPressePapier::Button2Click()
{
    const QString titre = QStringLiteral("Choix du répertoire de données");
    // choisir_dossier, when set, takes the place of Qt's own dialog; both give an empty text when
    // nothing was chosen, and then nothing changes.
    const QString d = choisir_dossier ? choisir_dossier(titre, dossier_echanges())
                                      : QFileDialog::getExistingDirectory(this, titre, dossier_echanges());
    if (d.isEmpty()) return;
    f_.Label13->setText(d);
    Label20->setText(dossier_affiche(d) + QStringLiteral("/presse_papier.txt"));
    // The choice is stored in the settings file after the labels are updated, so if this fails the
    // window still shows the new folder and the message tells why it was not kept.
    const QString erreur =
        ecrire_variable(etat_programme().fichier_parametre, QStringLiteral("repertoire_presse_papier"), d);
    if (!erreur.isEmpty()) invite().afficher(erreur);
}

void PanneauPressePapier::BitBtn6Click()
{
    const QString fichier = rep_programme_sans_barre() + QLatin1Char('/') + liste_rapide;
    const QString erreur =
        enregistrer_liste_colonnes(grille4, fichier, std::max(0, RadioGroup4->ItemIndex()));
    if (!erreur.isEmpty()) {
        invite().afficher(ww(1487).arg(fichier) + QLatin1Char('\n') + erreur);
        return;
    }
    invite().afficher(fichier + QStringLiteral(" a été enregistré \n\n") +
                      QString::number(grille4.ColCount()) + QStringLiteral(" colonnes et ") +
                      QString::number(grille4.RowCount()) + QStringLiteral(" lignes..."));
    // Reached only after a successful save: on an error the panel stays open with the marks, and
    // the user can try again.
    retour_vers_chd();
}

void PanneauPressePapier::Button_sauve_cocheClick()
{
    // Proposes the project's name without its last suffix: "site.2.vrn" gives "site.2" in the
    // program folder.
    const QString propose = rep_programme() + QFileInfo(f_.projet_.fichier_en_cours).completeBaseName();
    QString nom = invite().fichier_a_enregistrer(QStringLiteral("ENREGISTRER la liste des cases cochées"),
                                                 propose, filtre_listes());
    if (nom.isEmpty()) return;
    // The test ignores case: "liste.DLS" is kept as it is, while "liste" becomes "liste.dls".
    if (!nom.toUpper().contains(u".DLS")) nom += QStringLiteral(".dls");
    const QString erreur = enregistrer_liste_colonnes(grille4, nom, std::max(0, RadioGroup4->ItemIndex()));
    if (!erreur.isEmpty()) {
        invite().afficher(ww(1487).arg(nom) + QLatin1Char('\n') + erreur);
        return;
    }
    // The folder of the saved list is remembered under "rep_vrn".
    retenir_variable(QStringLiteral("rep_vrn"), QFileInfo(nom).absolutePath());
    invite().afficher(nom + QStringLiteral(" a été enregistré "));
    retour_vers_chd();
}

// Replaces the current marks with those of a file. The name is checked before anything is cleared,
// so a cancelled dialog or a wrong extension leaves the grid untouched.
void PanneauPressePapier::Button_lire_cocheClick()
{
    const QString nom = invite().fichier_a_ouvrir(QStringLiteral("LIRE la liste des cases cochées"),
                                                  rep_programme_sans_barre(), filtre_listes());
    if (nom.isEmpty()) return;
    if (!nom.toUpper().contains(u".DLS")) {
        invite().afficher(nom + QStringLiteral("  impossible, mauvaise extension de fichier *.dls"));
        return;
    }
    // Headings, then clearing, then reading, as in editer_liste_chd(): without the clearing, old
    // marks would mix with those of the file.
    copier_entetes();
    Button_decocherClick();
    Grille lue;
    int nb = 0, n = 0;
    const QString erreur = lire_liste_colonnes(f_.projet_.tableau, grille4, lue, nom, nb, n);
    if (!erreur.isEmpty()) {
        invite().afficher(nom + QLatin1Char('\n') + erreur);
        return;
    }
    invite().afficher(QString::number(nb) + QStringLiteral(" cellules cochées  (x)..."));
    // RadioGroup4 has seven items; a number outside 0 to 6 leaves the present choice.
    if (n >= 0 && n <= 6) RadioGroup4->setItemIndex(n);
    RadioGroup5->setItemIndex(4);
}

bool PanneauPressePapier::r_en_cours() const
{
    // A process still starting counts as running, since only NotRunning is taken as free.
    return r_ && r_->state() != QProcess::NotRunning;
}

// Reads the settings file, asks whether to edit it or launch, then starts the script without
// waiting for it. The end of the run is handled by the two functions connected to the process.
void PanneauPressePapier::Button_rClick()
{
    const QString parametres = rep_programme() + script_r;
    if (!QFileInfo::exists(parametres)) {
        invite().afficher(ww(1813).arg(QDir::toNativeSeparators(rep_programme_sans_barre())));
        return;
    }
    // The arguments count from 0, so 7 is the eighth line of the file: R's folder, then the
    // program, then the script passed to it.
    const QString rep = trim_gauche_droite(lire_ligne_n(script_r, 7));
    QString exe = trim_gauche_droite(lire_ligne_n(script_r, 8));
    const QString script = trim_gauche_droite(lire_ligne_n(script_r, 9));
    if (exe.isEmpty()) exe = QStringLiteral("Rscript");
    const QString nom = QFileInfo(exe).completeBaseName();
    if (r_en_cours()) {
        invite().afficher(QStringLiteral("1  session(s) déjà en cours de ") + nom);
        return;
    }
    // An absolute program is used as given. A relative one is taken from R's folder if it exists
    // there: "Rscript" in "/opt/R/bin" gives "/opt/R/bin/Rscript". Otherwise the bare name is
    // kept, and the system looks for it in its search path.
    const QString programme = QFileInfo(exe).isAbsolute() || !QFileInfo::exists(QDir(rep).filePath(exe))
                                  ? exe
                                  : QDir(rep).filePath(exe);
    const QChar r =
        invite().message_dlg(QStringLiteral(" Lancement de R "), QStringLiteral("ONE"),
                             QStringLiteral("\n") + QDir::toNativeSeparators(programme) +
                                 QStringLiteral(" \"") + script + QStringLiteral("\"  \n\n") +
                                 QStringLiteral("Ou voulez-vous éditer le fichier de paramétrage ? \n\n"),
                             QStringLiteral("Editer"), QStringLiteral("Lancer"));
    // The answers follow the two labels: O is "Editer" and N is "Lancer". Any other answer gives
    // up.
    if (r == u'O') {
        blocnote(rep_programme_sans_barre(), script_r);
        return;
    }
    if (r != u'N') return;
    // Tested again because the first test dates from before the question, and QProcess does not
    // start a second time while it is running.
    if (r_en_cours()) {
        invite().afficher(QStringLiteral("1  session déjà en cours de ") + nom);
        return;
    }
    // One process object serves all launches. Its connections are made here once; made at each
    // click, they would repeat every message. Merging the channels lets readAll() return R's error
    // output too.
    if (!r_) {
        r_ = new QProcess(this);
        r_->setProcessChannelMode(QProcess::MergedChannels);
        connect(r_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
            // Only a failed start is handled here, because finished is not emitted in that case.
            // After a crash finished does come, and the function below reports it.
            if (e != QProcess::FailedToStart) return;
            if (invite().message_dlg(
                    QStringLiteral(" Problème de lancement de R "), QStringLiteral("ONE"),
                    ww(1808).arg(r_->errorString()) +
                        QStringLiteral("\n\rle fichier <rep_nom_R_script.txt> \n\rcontient des "
                                       "renseignements erronés\r\rVoulez-vous éditer ce fichier ? "
                                       "\r\r"),
                    QStringLiteral("Oui"), QStringLiteral("Non")) == u'O')
                blocnote(rep_programme_sans_barre(), script_r);
        });
        connect(r_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus etat) {
            // A clean end with code 0 says nothing to the user.
            if (code == 0 && etat == QProcess::NormalExit) return;
            // What R said goes to a file of the program folder, shown in the text window.
            const QString sortie = QString::fromLocal8Bit(r_->readAll());
            const QString fichier = rep_programme() + QStringLiteral("R_messages.txt");
            // The exit code means something only after a normal end; for a crash the process's own
            // error text is used.
            const QString texte =
                ww(1807).arg(etat == QProcess::NormalExit ? QString::number(code) : r_->errorString()) +
                QStringLiteral("\n\n") + sortie;
            if (ecrire_fichier_texte(fichier, texte).isEmpty())
                blocnote(rep_programme_sans_barre(), QStringLiteral("R_messages.txt"));
            else
                invite().afficher(texte);
        });
    }
    // The folder must be set before start(). An empty or wrong folder in the settings falls back
    // to the exchange folder.
    r_->setWorkingDirectory(QFileInfo(rep).isDir() ? rep : dossier_echanges());
    // The script is passed as a single argument, so a path with spaces is not split; an empty line
    // gives no argument at all.
    r_->start(programme, script.isEmpty() ? QStringList() : QStringList{script});
}

void PanneauPressePapier::RpertoiredeRetscripts1Click()
{
    // The R settings are read on lines 8, 9 and 10 (counted from 1).
    invite().afficher(QStringLiteral("  le fichier <rep_nom_R_script.txt>\r  présent dans le répertoire ") +
                      QDir::toNativeSeparators(rep_programme_sans_barre()) +
                      QStringLiteral("\rdevrait contenir le répertoire de R en ligne 8"
                                     "\r                 et le nom de l'exécutable en ligne 9"
                                     "\r   le script des librairies initiales en ligne 10 et "
                                     "\r   en ligne 11 le script de calcul"));
    blocnote(rep_programme_sans_barre(), script_r);
}

void PanneauPressePapier::BitBtn4Click()
{
    blocnote(rep_programme_sans_barre(), QStringLiteral("acp-ridges_sources_R_VRN.txt"));
}

void PanneauPressePapier::BitBtn5Click()
{
    // The button works as a switch: a second press hides the text. The help is read again at each
    // opening, so a changed file shows without a restart.
    if (Memo4->isVisible()) {
        Memo4->hide();
        return;
    }
    const QString aide = rep_programme() + QStringLiteral("acp_VRN_help.txt");
    if (QFileInfo::exists(aide)) Memo4->setPlainText(lire_fichier_texte(aide).texte);
    Memo4->show();
}

// Takes the clusters written by R back into the table as groups. The user confirms first, then
// says whether the present group numbers are to be kept in the Libellé column; a missing result
// file only leads to a message with zeros.
void PanneauPressePapier::BitBtn_cluster_groupeClick()
{
    const QString dossier = dossier_echanges();
    const QString f = QDir(dossier).filePath(QStringLiteral("acp_res_clusters.txt"));
    RetourClusters r;
    if (QFileInfo::exists(f)) {
        if (invite().message_dlg(
                QStringLiteral("Ré-affectation des Groupes en fonction des Clusters"), QStringLiteral("ONE"),
                QStringLiteral(" à partir du fichier     acp_res_clusters.txt sous R\r\r   dans   ") +
                    QDir::toNativeSeparators(dossier),
                QStringLiteral("Oui"), QStringLiteral("Non")) != u'O')
            return;
        // Anything but "Oui" means the old numbers are not kept; it does not cancel the operation.
        const bool garder =
            invite().message_dlg(
                QStringLiteral("Ré-affectation des Groupes en fonction des Clusters"), QStringLiteral("ON"),
                QStringLiteral("stocker le n° des Groupes existant dans la colonne Libellé ?\r\r"
                               "(permet de comparer Groupes et clusters, à ne faire qu'une fois)"),
                QStringLiteral("Oui"), QStringLiteral("Non")) == u'O';
        const LectureTexte t = lire_fichier_texte(f);
        if (!t.ok) {
            invite().afficher(f + QLatin1Char('\n') + t.erreur);
            return;
        }
        // The legend's current row, but at least 1, so that row 0 is never passed; 1 as well when
        // there is no legend view.
        const int ligne = f_.StringGrid2 ? std::max(1, f_.projet_.tableau.legende.Row) : 1;
        r = clusters_en_groupes(t.texte, garder, f_.projet_.tableau.analyses, f_.projet_.tableau.legende,
                                ligne);
        // The project is marked as modified only if at least one group was reassigned.
        if (r.reaffectations > 0) f_.projet_.donnees_modifiees = true;
    } else {
        r.message = QStringLiteral("0 ré-affectations effectuées dans 0 Groupes = clusters...");
    }
    if (!r.message.isEmpty()) invite().afficher(r.message);
}

// The panels are created first because the connections below need them as receivers.
void TForm1::construire_prn_et_export()
{
    Panel41 = new PanneauPrn(*this);
    Panel_presse_papier = new PanneauPressePapier(*this);
    Panel44_lire_prn_0 = bouton_panneau("Panel44_lire_prn_0", QStringLiteral(" PRN (Cations)   "), Panel4);
    Panel44_lire_prn_0->setToolTip(QStringLiteral("Seuls Ca Mg Na K Fe Mn Sr sont récupérés"));
    Panel20 = bouton_panneau("Panel20", QStringLiteral("Presse-papier , R, ACP..."), Panel4);
    // Pressed while the panel shows.
    Panel20->setCheckable(true);
    if (auto* bas = qobject_cast<QBoxLayout*>(Panel4->layout())) {
        // Inserted at 1 and then 2, so the two buttons follow the first item of the bar in this
        // order, ahead of those already there.
        bas->insertWidget(1, Panel44_lire_prn_0);
        bas->insertWidget(2, Panel20);
    }
    connect(Panel44_lire_prn_0, &QPushButton::clicked, Panel41, &PanneauPrn::Panel44_lire_prn_0Click);
    connect(Panel20, &QPushButton::clicked, Panel_presse_papier, &PanneauPressePapier::Panel20Click);

    Copierdanslepressepapier1 = new QAction(QStringLiteral("Copier dans le presse-papier"), this);
    Copierdanslepressepapier1->setObjectName(QStringLiteral("Copierdanslepressepapier1"));
    Fichier1->insertAction(Quitter1, Copierdanslepressepapier1);
    // The same slot as the button, so the menu entry also closes the panel when it is open.
    connect(Copierdanslepressepapier1, &QAction::triggered, Panel_presse_papier,
            &PanneauPressePapier::Panel20Click);
    // Without this menu the entry for R's settings is not created; the rest works the same.
    if (Fichiersannexes1) {
        RpertoiredeRetscripts1 = Fichiersannexes1->addAction(QStringLiteral("Répertoire de R et scripts"));
        RpertoiredeRetscripts1->setObjectName(QStringLiteral("RpertoiredeRetscripts1"));
        connect(RpertoiredeRetscripts1, &QAction::triggered, Panel_presse_papier,
                &PanneauPressePapier::RpertoiredeRetscripts1Click);
    }
}
