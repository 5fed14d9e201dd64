/*
 * Runs a descending hierarchical classification, either on random data or on the project's table,
 * and shows its dendrogram, groups and logs. The window gathers its choices into options, calls
 * the global traiter_CHD with callbacks for the log and progress, and draws three pictures from
 * the resulting state. For table data the chosen columns come from a list file and are kept as
 * marks in row 1 of StringGrid4, which the check list rebuilds on each change. The callbacks let
 * events through during a run, so en_cours_ bars a second run and arret_ carries the stop request.
 * The window is hidden rather than closed, so results remain until another data file or an edited
 * list calls for a new load.
 */
#include "ui/graphes/module_chd.h"
#include "core/projet.h"

#include "core/colonnes.h"
#include "core/langue.h"
#include "core/outils_legende.h"
#include "core/tableau.h"
#include "core/util_texte.h"
#include "io/lecture_fichiers.h"
#include "io/projet_vrn.h"
#include "platform/canvas_rendu.h"
#include "platform/dossiers.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"
#include "render/chd_dessin.h"
#include "render/export_dessin.h"
#include "ui/commun/colonne_controles.h"
#include "ui/commun/liaisons_fenetres.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TForm_CHD* Form_CHD = nullptr;

namespace {

// The dendrogram and the leaves strip share the same width and are stacked without a gap, so that
// the strip lines up under the tree. image_bevel repeats this arrangement from the same constants.
constexpr int larg_image1 = 545, haut_image1 = 409;
constexpr int larg_image2 = 545, haut_image2 = 25;
constexpr int larg_image3 = 281, haut_image3 = 409;
constexpr int ecart_images = 8;
constexpr int bord_bevel = 2;

const char* const aide_chd[] = {
    "",
    "1- Aide pédagogique pour appréhender la CHD (Classification Hiérarchique Descendante)",
    "   totalement indépendante des données de VELLARIN (ça ne coûte rien) ",
    "",
    "     Click sur [a] pour tester l'impact du seuil, du nombre d'individus, du nombre de paramètre",
    "     sur un échantillon aléatoire sans cesse renouvelé à chaque click sur [a]",
    "",
    "",
    "2- Outil pour regrouper les échantillons de VELLARIN ",
    "",
    "    Click sur [b] pour traiter ces données avec la possibilité de régler le seuilen %",
    "    de façon à diminuer ou augmenter le nombre de groupes formés",
    "",
    "    Modifier la valeur du seuil pour visualiser son impact avec la touche <Entrée> ou click sur [b]",
    "",
    "    Click sur [c] une fois satisfait du découpage résultant pour l'afffectation des Grouoes",
    "",
    "    Click sur [d] pour modifier la liste des paramètres à traiter. Le choix sera enregistré",
    "",
    "  notes - Les paramètres ioniques seront récupérés en meq/L pour les ions",
    "        - après modification du seuil, de N, de P, valider en appuyant sur <Entrée> pour réafficher",
    "",
    "",
    "",
    "        appuyer une touche pour sortir...",
};

// The list file, made sure to exist: a missing one is copied from its factory
// default (same name followed by "0", in the program folder or shipped).
// False when there is no default to copy (message empty: the user chooses the
// columns) or when the copy fails (message given).
bool assurer_liste_chd(const QString& fichier, QString& message)
{
    // An existing file is never overwritten, so the user's own choice of columns survives.
    if (QFile::exists(fichier)) return true;
    // The default beside the file is tried first, for example liste-cochée-CHD.dls0 for
    // liste-cochée-CHD.dls, then the one found by the program's file search. A default that cannot
    // be opened counts as none: false with the message untouched.
    QString defaut = fichier + QLatin1Char('0');
    if (!QFile::exists(defaut)) defaut = chercher_fichier_programme(QStringLiteral("liste-cochée-CHD.dls0"));
    QFile source(defaut);
    if (!QFile::exists(defaut) || !source.open(QIODevice::ReadOnly)) return false;
    // The writer returns an empty string on success and the reason otherwise.
    if (const QString e = ecrire_fichier_octets(fichier, source.readAll()); !e.isEmpty()) {
        message = QStringLiteral("Impossible de créer %1 : %2").arg(fichier, e);
        return false;
    }
    return true;
}

} // namespace

// The one path used both for loading the list and for editing it; the two must agree or an edited
// list would not be read back.
QString fichier_liste_chd()
{
    return rep_programme_sans_barre() + QStringLiteral("/liste-cochée-CHD.dls");
}

// Creates the controls, arranges them, then hides those that the current mode does not need. The
// mode buttons show some of them again later. No calculation starts here: the first one comes with
// the window's activation.
TForm_CHD::TForm_CHD(Projet& projet, QWidget* parent) : QWidget(parent, Qt::Window), projet_(projet)
{
    setObjectName(QStringLiteral("Form_CHD"));
    setWindowTitle(QStringLiteral("CHD"));
    StringGrid4.setParent(this);
    StringGrid8.setParent(this);

    const auto etiquette = [this](const char* nom, const QString& texte) {
        auto* l = new QLabel(texte, this);
        l->setObjectName(QLatin1String(nom));
        return l;
    };
    const auto bouton = [this](const char* nom, const QString& texte, void (TForm_CHD::*action)()) {
        auto* b = new QPushButton(texte, this);
        b->setObjectName(QLatin1String(nom));
        connect(b, &QPushButton::clicked, this, action);
        return b;
    };
    // Enter in any of these boxes starts a run directly, with the data source chosen last.
    const auto edition = [this](const char* nom, const QString& texte) {
        auto* e = new QLineEdit(texte, this);
        e->setObjectName(QLatin1String(nom));
        e->setMaximumWidth(60);
        connect(e, &QLineEdit::returnPressed, this, &TForm_CHD::traiter_CHD);
        return e;
    };
    const auto liste = [this](const char* nom) {
        auto* l = new QListWidget(this);
        l->setObjectName(QLatin1String(nom));
        return l;
    };
    const auto memo = [this](const char* nom) {
        auto* m = new QPlainTextEdit(this);
        m->setObjectName(QLatin1String(nom));
        m->setReadOnly(true);
        return m;
    };
    // A white picture of the final size stands in until the first run, so the layout does not move
    // when the drawings arrive.
    const auto image = [this](const char* nom, int l, int h) {
        auto* i = new QLabel(this);
        i->setObjectName(QLatin1String(nom));
        i->setFixedSize(l, h);
        QImage blanc(l, h, QImage::Format_RGB32);
        blanc.fill(Qt::white);
        i->setPixmap(QPixmap::fromImage(blanc));
        return i;
    };

    Label_titre =
        etiquette("Label_titre", QStringLiteral("Classification Hiérarchique Descendante , dendrogramme"));
    Button_import_vrn = bouton("Button_import_vrn", QStringLiteral("CHD avec les données de VELLARIN "),
                               &TForm_CHD::Button_import_vrnClick);
    Button_test_alea =
        bouton("Button_test_alea", QStringLiteral("a- CHD avec un nouveau jeu de données aléatoires "),
               &TForm_CHD::Button_test_aleaClick);
    Button_exporter = bouton("Button_exporter", QStringLiteral("Affectation de ces Groupes"),
                             &TForm_CHD::Button_exporterClick);
    Button_parametre = bouton("Button_parametre", QStringLiteral("choix des paramètres entrant "),
                              &TForm_CHD::Button_parametreClick);
    Button_calcul = bouton("Button_calcul", QStringLiteral("Calcul"), &TForm_CHD::Button_calculClick);
    Button_arret = bouton("Button_arret", QStringLiteral("Arrêter"), &TForm_CHD::Button_arretClick);
    // Enabled only by traiter_CHD, for the length of a run.
    Button_arret->setEnabled(false);
    Button1 = bouton("Button1", QStringLiteral("aide"), &TForm_CHD::Button1Click);
    Button2 = bouton("Button2", QStringLiteral("Fermer"), &TForm_CHD::Button2Click);
    Button2->setToolTip(QStringLiteral(" on n'est pas obligé de fermer cette fenêtre "));
    Button3 = bouton("Button3", QStringLiteral("sauver image"), &TForm_CHD::Button3Click);
    Button4 = bouton("Button4", QStringLiteral("presse-papier IMG"), &TForm_CHD::Button4Click);
    Button5 = bouton("Button5", QStringLiteral("presse-papier TXT"), &TForm_CHD::Button5Click);

    CheckBox_normalisation = new QCheckBox(QStringLiteral("normalisation"), this);
    CheckBox_normalisation->setObjectName(QStringLiteral("CheckBox_normalisation"));
    CheckBox_normalisation->setChecked(true);
    // clicked is sent for user clicks but not for setChecked, so code can set the box without
    // starting a run.
    connect(CheckBox_normalisation, &QCheckBox::clicked, this, &TForm_CHD::traiter_CHD);

    Label4 = etiquette("Label4", QStringLiteral("nombre d'échantillons"));
    Edit1 = edition("Edit1", QStringLiteral("5"));
    Label5 = etiquette("Label5", QStringLiteral("nombre de paramètres"));
    Edit2 = edition("Edit2", QStringLiteral("3"));
    Label11 = etiquette("Label11", QStringLiteral("seuil %"));
    Edit3 = edition("Edit3", QStringLiteral("25"));
    Edit3->installEventFilter(this);

    CheckListBox1 = liste("CheckListBox1");
    CheckListBox1->setToolTip(QStringLiteral(" pour les essais successifs  "));
    // itemChanged also fires for changes made by code, which is why the list is filled under a
    // signal blocker.
    connect(CheckListBox1, &QListWidget::itemChanged, this, &TForm_CHD::CheckListBox1Click);
    Label26 = etiquette("Label26", QStringLiteral("Paramètres activés"));
    Label25 = etiquette("Label25", QStringLiteral("Fichier"));
    Label12 = etiquette("Label12", QString());
    Label14 = etiquette("Label14", QString());
    Label22 = etiquette("Label22", QString());
    Label23 = etiquette("Label23", QString());
    Label24 = etiquette("Label24", QString());
    Label22->setWordWrap(true);
    Label24->setWordWrap(true);
    Label27 =
        etiquette("Label27", QStringLiteral("( dans VELLARIN, la touche F8 copie tout la colonne ciblée )"));
    Label3 = etiquette("Label3", QStringLiteral("journal"));
    Label6 = etiquette("Label6", QString());
    Label7 = etiquette("Label7", QString());
    Label8 = etiquette("Label8", QStringLiteral("racines"));
    Label9 = etiquette("Label9", QStringLiteral("groupes"));
    Label10 = etiquette("Label10", QStringLiteral("effectifs"));
    Label15 = etiquette("Label15", QStringLiteral("N"));
    Label16 = etiquette("Label16", QStringLiteral("P"));
    Label17 = etiquette("Label17", QString());
    Label18 = etiquette("Label18", QString());
    Label19 = etiquette("Label19", QString());

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Box);
    Image1 = image("Image1", larg_image1, haut_image1);
    Image2 = image("Image2", larg_image2, haut_image2);
    Image3 = image("Image3", larg_image3, haut_image3);
    auto* images = new QGridLayout(Bevel1);
    images->setContentsMargins(bord_bevel, bord_bevel, bord_bevel, bord_bevel);
    images->setHorizontalSpacing(ecart_images);
    images->setVerticalSpacing(0);
    for (QLabel* i : {Image1, Image2, Image3})
        i->setParent(Bevel1);
    images->addWidget(Image1, 0, 0);
    images->addWidget(Image2, 1, 0);
    // The bar picture spans both rows and is held to the top, the same place image_bevel gives it.
    images->addWidget(Image3, 0, 1, 2, 1, Qt::AlignTop);

    Memo1 = memo("Memo1");
    Memo2 = memo("Memo2");
    Memo3 = memo("Memo3");
    Memo3->setMinimumWidth(260);
    Memo2->setStyleSheet(QStringLiteral("background-color: rgb(216, 216, 216);"));
    // Mouse presses reach the viewport and key presses the text widget itself, so closing the help
    // by either one needs both filters.
    Memo2->viewport()->installEventFilter(this);
    Memo2->installEventFilter(this);
    {
        QStringList lignes;
        for (const char* l : aide_chd)
            lignes << QString::fromUtf8(l);
        Memo2->setPlainText(lignes.join(QLatin1Char('\n')));
    }
    ListBox1 = liste("ListBox1");
    ListBox2 = liste("ListBox2");
    ListBox3 = liste("ListBox3");
    ListBox4 = liste("ListBox4");

    // Everything but the stop button is set aside during a run: the log lets
    // events through and a second run must not start inside the first.
    commandes_ = new QWidget(this);
    commandes_->setObjectName(QStringLiteral("Panel_commandes"));
    auto* droite = new QVBoxLayout(commandes_);
    droite->setContentsMargins(0, 0, 0, 0);
    // Each widget is moved into commandes_, so that disabling this one parent disables the whole
    // row during a run.
    const auto rangee = [droite, this](std::initializer_list<QWidget*> widgets) {
        auto* l = new QHBoxLayout;
        droite->addLayout(l);
        for (QWidget* w : widgets) {
            w->setParent(commandes_);
            l->addWidget(w);
        }
        l->addStretch(1);
    };
    rangee({Button_import_vrn});
    rangee({Button_test_alea});
    rangee({Label4, Edit1, Label5, Edit2});
    rangee({Label11, Edit3, Button_calcul, CheckBox_normalisation});
    rangee({Label12, Label14, Label17});
    rangee({Button_exporter, Button_parametre});
    rangee({Label26, Label25});
    CheckListBox1->setParent(commandes_);
    droite->addWidget(CheckListBox1, 1);
    Memo3->setParent(commandes_);
    droite->addWidget(Memo3, 2);
    rangee({Button3, Button4, Button5});
    rangee({Button1, Button2});

    auto* principal = new QGridLayout(this);
    principal->addWidget(Label_titre, 0, 0);
    principal->addWidget(Bevel1, 1, 0);
    auto* sous_images = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{Label22, Label23, Label24, Label27, Label18, Label19,
                                                      Label6, Label7, Label15, Label16, Label3})
        sous_images->addWidget(w);
    auto* travail = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{Label8, ListBox1, Label9, ListBox2, ListBox3, Label10, ListBox4})
        travail->addWidget(w);
    sous_images->addLayout(travail);
    sous_images->addWidget(Memo1, 1);
    sous_images->addWidget(Memo2, 1);
    principal->addLayout(sous_images, 2, 0);
    principal->addWidget(commandes_, 0, 1, 3, 1);
    // Placed outside commandes_ on purpose: inside it, the stop button would be disabled with the
    // rest just when it is needed.
    principal->addWidget(Button_arret, 3, 1);

    // FormCreate
    for (QWidget* w : std::initializer_list<QWidget*>{
             Memo1,   ListBox1, ListBox2, ListBox3, ListBox4, Label3,          Label4,          Label5,
             Label6,  Label7,   Label8,   Label9,   Label10,  Label15,         Label16,         Label17,
             Label18, Label19,  Edit1,    Edit2,    Memo2,    Button_exporter, Button_parametre})
        w->hide();
    // The pictures, their gap and borders, the trial memo's least width and a margin: 545 + 281 +
    // 8 + 4 + 260 + 50 = 1148. The height comes to 409 + 25 + 260 = 694.
    const int largeur =
        larg_image1 + larg_image3 + ecart_images + 2 * bord_bevel + Memo3->minimumWidth() + 50;
    resize(largeur, haut_image1 + haut_image2 + 260);
    // Centred, then shifted 100 to the right, and never given a negative position. On an area 1920
    // wide the window goes to x = (1920 - 1148) / 2 + 100 = 486.
    if (const QScreen* ecran = QGuiApplication::primaryScreen()) {
        const QRect r = ecran->availableGeometry();
        move(std::max(0, (r.width() - width()) / 2 + 100), std::max(0, (r.height() - height()) / 2));
    }
}

// Numbers are passed as typed, and the marks as a pointer to the live grid. The grid must
// therefore stay unchanged while a run uses these options, which the disabled controls ensure for
// the check list.
OptionsCHD TForm_CHD::options() const
{
    OptionsCHD o;
    o.n_aleatoire = Edit1->text();
    o.p_aleatoire = Edit2->text();
    o.seuil_pourcent = Edit3->text();
    o.normaliser = CheckBox_normalisation->isChecked();
    o.donnees_tableau_chd = donnees_tableau_chd;
    o.colonnes_marquees = &StringGrid4;
    o.largeur_dendrogramme = larg_image1;
    return o;
}

QString TForm_CHD::libelle_normalisation_chd() const
{
    return CheckBox_normalisation->isChecked() ? QStringLiteral("Normé") : QStringLiteral("=====");
}

// With laisser_passer the pending events are handled after each line, so the log repaints and the
// stop button responds. Handlers can then run in the middle of a calculation, hence their tests on
// en_cours_.
void TForm_CHD::journal(const QString& ligne, bool laisser_passer)
{
    Memo1->appendPlainText(ligne);
    if (laisser_passer) QCoreApplication::processEvents();
}

// One complete run: lock the controls, calculate with callbacks, unlock, then publish the results.
// The lock and unlock steps must stay paired, or the window would remain disabled with the wait
// cursor showing.
void TForm_CHD::traiter_CHD()
{
    if (en_cours_) return;
    en_cours_ = true;
    // Cleared at the start, so a stop request left over from an earlier run does not end this one.
    arret_ = false;
    commandes_->setEnabled(false);
    Button_arret->setEnabled(true);
    SortiesCHD s;
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        Memo1->clear();
        RappelsCHD r;
        // Two log channels: the first lets events through after each line, the second only writes.
        r.journal = [this](const QString& l) { journal(l, true); };
        r.journal_direct = [this](const QString& l) { journal(l, false); };
        // Events are handled first and the flag is read afterwards, so a stop clicked just now
        // counts at once. Returning false asks the calculation to end.
        r.progres = [this](int, int) {
            QCoreApplication::processEvents();
            return !arret_;
        };
        // The leading colons reach the global function; without them the name would be found in
        // the class, whose method has the same name.
        s = ::traiter_CHD(projet_, options(), etat_, r);
        QGuiApplication::restoreOverrideCursor();
    }
    Button_arret->setEnabled(false);
    commandes_->setEnabled(true);
    en_cours_ = false;
    // A run that did not execute leaves the former labels, lists and trial lines in place.
    if (s.execute) {
        // The entries refer to the strings of s without copying them, which is fine as s lives to
        // the end of the function.
        const struct {
            QLabel* label;
            const QString& texte;
        } labels[] = {{Label6, s.texte_n},
                      {Label7, s.texte_p},
                      {Label12, s.texte_seuil},
                      {Label14, s.texte_nb_groupes},
                      {Label18, s.texte_distance_min},
                      {Label19, s.texte_distance_max},
                      {Label22, s.texte_donnees},
                      {Label23, s.texte_echantillons},
                      {Label24, s.texte_donnees_graphe}};
        for (const auto& l : labels)
            l.label->setText(l.texte);
        const struct {
            QListWidget* liste;
            const QStringList& lignes;
        } listes[] = {{ListBox1, s.racines},
                      {ListBox2, s.racines_unifiees},
                      {ListBox3, s.groupes},
                      {ListBox4, s.effectifs}};
        for (const auto& l : listes) {
            l.liste->clear();
            l.liste->addItems(l.lignes);
        }
        // Appended, not replaced: Memo3 keeps the results of successive trials until a list is
        // loaded again.
        for (const QString& l : s.lignes_journal)
            Memo3->appendPlainText(l);
    }
    // The pictures always show the run the write-back would apply.
    dessiner_images();
    // Brings the log back to its first line after the appended text scrolled it down.
    Memo1->moveCursor(QTextCursor::Start);
}

// Pairs each label with its drawing function and size, and renders all three from the same state,
// so that the pictures cannot show different runs.
void TForm_CHD::dessiner_images()
{
    const EtatCHD& e = etat_chd();
    const struct {
        QLabel* image;
        void (*dessin)(Canvas&, const EtatCHD&, int, int);
        int l, h;
    } images[] = {{Image1, dessiner_dendrogramme_CHD, larg_image1, haut_image1},
                  {Image2, dessiner_feuilles_CHD, larg_image2, haut_image2},
                  {Image3, dessiner_barres_CHD, larg_image3, haut_image3}};
    for (const auto& i : images) {
        const QImage img = rendre_image([&](Canvas& c, int l, int h) { i.dessin(c, e, l, h); }, i.l, i.h);
        i.image->setPixmap(QPixmap::fromImage(img));
    }
}

// Rebuilds the framed group from the pixmaps already on screen, for the file and the clipboard.
// The image is 545 + 8 + 281 + 4 + 2 = 840 wide and 409 + 25 + 4 + 2 = 440 high; the leaves strip
// starts at y = 411 and the bars at x = 555.
QImage TForm_CHD::image_bevel() const
{
    QImage bevel(larg_image1 + ecart_images + larg_image3 + 2 * bord_bevel + 2,
                 haut_image1 + haut_image2 + 2 * bord_bevel + 2, QImage::Format_RGB32);
    bevel.fill(Qt::white);
    QPainter p(&bevel);
    p.drawPixmap(bord_bevel, bord_bevel, Image1->pixmap());
    p.drawPixmap(bord_bevel, bord_bevel + haut_image1, Image2->pixmap());
    p.drawPixmap(bord_bevel + larg_image1 + ecart_images, bord_bevel, Image3->pixmap());
    return bevel;
}

// Heads the results of a trial, for example "2- ===Normé==== seuil = 25". The two texts go in by a
// single arg call, so a percent sign typed in the threshold is not taken for a place marker.
void TForm_CHD::ligne_essai()
{
    Memo3->appendPlainText(QStringLiteral("%1- ===%2==== seuil = %3")
                               .arg(numero_essai_chd)
                               .arg(libelle_normalisation_chd(), Edit3->text()));
}

// Reads the list file into marks on StringGrid4, then shows the marked columns as checked items.
// Returns false, with nothing marked and a message shown, when the file cannot be read.
bool TForm_CHD::lire_liste_cochee_CHD(const QString& fichier)
{
    // Setting an item's flags or check state sends itemChanged; unblocked, each added item would
    // count as a new trial and could start a run.
    const QSignalBlocker bloque(CheckListBox1);
    CheckListBox1->clear();
    const Grille& t = projet_.tableau.analyses;
    {
        Grille::Lot lot(StringGrid4);
        // The marks grid takes the table's width, with at least one column, because marks and
        // table columns share the same index. Old marks in row 1 are wiped before the file is
        // read.
        StringGrid4.setColCount(std::max(t.ColCount(), 1));
        StringGrid4.setRowCount(2);
        for (int c = 0; c < StringGrid4.ColCount(); ++c)
            StringGrid4.setCells(c, 1, QString());
    }
    int nb = 0;
    const QString erreur =
        lire_liste_colonnes(projet_.tableau, StringGrid4, StringGrid8, fichier, nb, n_liste_);
    if (!erreur.isEmpty()) {
        // A failed reading may have left some marks behind; they are removed so that no later run
        // uses half a list.
        for (int c = 0; c < StringGrid4.ColCount(); ++c)
            StringGrid4.setCells(c, 1, QString());
        Edit2->setText(QStringLiteral("0"));
        invite().afficher(
            QStringLiteral("La liste des paramètres %1 est illisible :\n%2\nLa refaire avec « choix des "
                           "paramètres entrant ».")
                .arg(fichier, erreur));
        return false;
    }
    // The table's column order, each listed name once.
    for (int c = 0; c < StringGrid4.ColCount(); ++c) {
        // A non-blank mark selects the column, and the name shown comes from the table's own
        // heading row, not from the file.
        if (trim_gauche_droite(StringGrid4.Cells(c, 1)).isEmpty()) continue;
        auto* item = new QListWidgetItem(trim_gauche_droite(t.Cells(c, 0)), CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    // The boxes take the real counts: parameters from the list, samples from the project. The
    // trial numbering then starts over at 1 and the trial memo begins with the data file's name.
    Edit2->setText(QString::number(CheckListBox1->count()));
    Edit1->setText(QString::number(projet_.nb_analyse));
    numero_essai_chd = 1;
    Memo3->clear();
    Memo3->appendPlainText(Label25->text());
    ligne_essai();
    return true;
}

// Loads the column list for the current data file. The caption is set first because
// lire_liste_cochee_CHD copies it into the trial memo.
void TForm_CHD::charger_parametres_CHD()
{
    const QString fichier = fichier_liste_chd();
    Label25->setText(projet_.nom_fichier_donnees.isEmpty() ? QStringLiteral("Fichier")
                                                           : projet_.nom_fichier_donnees);
    // The file is recorded as loaded before the list is read, even if the reading then fails.
    // Otherwise the closing of the error box would activate the window and start the same load
    // again.
    fichier_liste_charge = projet_.fichier_en_cours;
    liste_chargee_ = true;
    QString message;
    if (!assurer_liste_chd(fichier, message)) {
        // With no list at all, the items and marks of the former one are cleared as well, so the
        // count test that follows finds nothing to cluster. An empty message means there is
        // nothing to report.
        const QSignalBlocker bloque(CheckListBox1);
        CheckListBox1->clear();
        for (int c = 0; c < StringGrid4.ColCount(); ++c)
            StringGrid4.setCells(c, 1, QString());
        Edit2->setText(QStringLiteral("0"));
        if (!message.isEmpty()) invite().afficher(message);
        return;
    }
    lire_liste_cochee_CHD(fichier);
}

bool TForm_CHD::assez_de_parametres()
{
    // Counts the items listed, checked or not; right after a load they are all checked, so this
    // equals the number of parameters.
    if (CheckListBox1->count() >= 2) return true;
    // Nothing to cluster yet: the window says how to choose, and the former
    // results go.
    Label22->setText(ww(1500));
    Label23->clear();
    Label24->clear();
    return false;
}

// Leaves the window by hiding it. A run in progress is only asked to stop: it ends by itself at
// its next progress call, then finishes in traiter_CHD as usual.
void TForm_CHD::sortie()
{
    if (en_cours_) arret_ = true;
    hide();
    if (retour_tableau) retour_tableau();
}

// Decides whether coming back to the window needs a new load. Activation also occurs when a
// message box closes or during a run, so this must do nothing in those cases.
void TForm_CHD::FormActivate()
{
    if (en_cours_) return;
    // The same data file still loaded: the former results and choices stay.
    // Checked on the file itself, not on its caption: without a file the caption
    // stays "Fichier", and every message box closing would load and ask again.
    if (liste_a_relire_) {
        // The request is cleared before the load, because a message shown by the load can activate
        // the window and bring control back here.
        liste_a_relire_ = false;
        liste_chargee_ = false;
    }
    if (liste_chargee_ && fichier_liste_charge == projet_.fichier_en_cours) return;
    Button_import_vrnClick();
}

// Switches to the project's table: the count boxes are hidden since the data fix them, the list is
// read, and a run starts only with at least two parameters.
void TForm_CHD::Button_import_vrnClick()
{
    if (en_cours_) return;
    Button_exporter->show();
    Button_parametre->show();
    donnees_tableau_chd = true;
    for (QWidget* w : std::initializer_list<QWidget*>{Label4, Label5, Edit1, Edit2})
        w->hide();
    Button_import_vrn->setToolTip(ww(1484));
    Edit1->setText(QString::number(projet_.nb_analyse));
    charger_parametres_CHD();
    if (assez_de_parametres()) traiter_CHD();
}

// Switches to random data and shows the count boxes again, since the user now chooses N and P.
// Groups from random data must not be written to the table, so the button that does it is hidden.
void TForm_CHD::Button_test_aleaClick()
{
    if (en_cours_) return;
    Button_exporter->hide();
    Button_parametre->hide();
    donnees_tableau_chd = false;
    for (QWidget* w : std::initializer_list<QWidget*>{Label4, Label5, Edit1, Edit2})
        w->show();
    // A sample count of 0 is what an import from an empty table leaves behind. All three boxes
    // then get starting values: 25 samples, 15 parameters and a threshold of 50.
    if (Edit1->text() == QStringLiteral("0")) {
        Edit1->setText(QStringLiteral("25"));
        Edit2->setText(QStringLiteral("15"));
        Edit3->setText(QStringLiteral("50"));
    }
    Button_test_alea->setToolTip(ww(1485));
    traiter_CHD();
}

void TForm_CHD::Button_calculClick()
{
    // Uses whichever data source was chosen last, as donnees_tableau_chd still records it.
    traiter_CHD();
}

void TForm_CHD::Button_arretClick()
{
    // Only raises the flag; the calculation sees it when it next reports progress.
    arret_ = true;
}

// Each tick or untick counts as a new trial. The marks are wiped and rebuilt from the checked
// items, then a run starts if enough of them remain.
void TForm_CHD::CheckListBox1Click()
{
    if (en_cours_) return;
    ++numero_essai_chd;
    ligne_essai();
    const Grille& t = projet_.tableau.analyses;
    for (int c = 0; c < StringGrid4.ColCount(); ++c)
        StringGrid4.setCells(c, 1, QString());
    QStringList coches;
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        const QListWidgetItem* item = CheckListBox1->item(i);
        if (item->checkState() != Qt::Checked) continue;
        // By name, as the list file is read: the table's columns may have moved.
        const int c = indice(item->text());
        // A name the table no longer has is skipped, so it neither marks a column nor counts
        // towards P.
        if (c < 0 || c >= t.ColCount()) continue;
        // The grid was sized when the list was loaded, and a column may now lie further right:
        // with 10 columns, index 12 widens it to 13.
        if (c >= StringGrid4.ColCount()) StringGrid4.setColCount(c + 1);
        StringGrid4.setCells(c, 1, QStringLiteral("x"));
        coches << item->text();
    }
    Memo1->appendPlainText(coches.join(QStringLiteral(", ")));
    // Below two parameters there is no run: the earlier results stay on screen, although the marks
    // and the trial number have already changed.
    if (coches.size() < 2) {
        invite().afficher(QStringLiteral(" P = %1\n\n  ").arg(coches.size()) + ww(1398) +
                          QStringLiteral("   \n"));
        return;
    }
    Edit2->setText(QString::number(coches.size()));
    traiter_CHD();
}

void TForm_CHD::Button_exporterClick()
{
    if (en_cours_) return;
    // Writes the groups of the last run's state, not of the current settings. When nothing was
    // assigned the other windows are not notified.
    if (!affecter_groupes_CHD(projet_, etat_, liaisons().sauver_groupes)) return;
    // The diagrams' group tables take the new legends, as when the legend is left.
    emit projet_.avis.change(ChangementProjet::legende, 0);
}

// Hands the list file to the main window's editor and leaves this one. The user is asked first,
// and refusing changes nothing.
void TForm_CHD::Button_parametreClick()
{
    if (en_cours_) return;
    if (!invite().confirmer(ww(1486))) return;
    const QString fichier = fichier_liste_chd();
    QString message;
    // Failing to create the file only brings a message; the editor is still opened on that path.
    if (!assurer_liste_chd(fichier, message) && !message.isEmpty()) invite().afficher(message);
    // The list is edited in the main window's export panel, which comes back here.
    if (!liaisons().editer_liste_chd) return;
    // Set before leaving, so that the next activation reads the edited list even though the data
    // file is the same.
    liste_a_relire_ = true;
    liaisons().editer_liste_chd(fichier);
    sortie();
}

void TForm_CHD::Button1Click()
{
    Memo2->setVisible(!Memo2->isVisible());
}

void TForm_CHD::Button2Click()
{
    sortie();
}

void TForm_CHD::Button3Click()
{
    QString nom = invite().fichier_a_enregistrer(ww(1488), dossier_dialogues(QStringLiteral("rep_image")),
                                                 QStringLiteral("Bitmaps (*.bmp)"));
    if (nom.isEmpty()) return;
    // The ending is added only if absent, whatever its case: plan becomes plan.bmp, and PLAN.BMP
    // is kept.
    if (!nom.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive)) nom += QStringLiteral(".bmp");
    const QImage image = image_bevel();
    // The picture goes to the clipboard only after the file was written; on failure the clipboard
    // keeps its content.
    if (const QString e = ecrire_bmp(image, nom); !e.isEmpty()) {
        invite().afficher(ww(1489).arg(nom) + QLatin1Char('\n') + e);
        return;
    }
    QGuiApplication::clipboard()->setImage(image);
}

void TForm_CHD::Button4Click()
{
    QGuiApplication::clipboard()->setImage(image_bevel());
    invite().afficher(QLatin1Char(' ') + ww(1490));
}

void TForm_CHD::Button5Click()
{
    // The selection is just visible feedback; the copied text is the whole memo in any case.
    Memo3->selectAll();
    QGuiApplication::clipboard()->setText(Memo3->toPlainText());
    invite().afficher(QLatin1Char(' ') + ww(1491));
}

bool TForm_CHD::event(QEvent* e)
{
    // Runs before the base class handling, each time the window becomes active, which includes the
    // return from a message box.
    if (e->type() == QEvent::WindowActivate) FormActivate();
    return QWidget::event(e);
}

// Escape has two meanings, each confirmed first: stop the run while one is in progress, otherwise
// leave the window. It is consumed either way; other keys go on to the base class.
void TForm_CHD::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        // While the clustering runs, Escape is the stop request, as in the main window.
        if (en_cours_) {
            if (invite().confirmer(ww(1026) + QLatin1Char('\n'))) arret_ = true;
            return;
        }
        if (invite().confirmer(ww(1492))) sortie();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Closing is refused and turned into hiding, so the results, the marks and the trial memo are
// still there at the next opening.
void TForm_CHD::closeEvent(QCloseEvent* e)
{
    // The window is kept for the whole run of the program.
    e->ignore();
    sortie();
}

// Closes the help on a click or a key, and restricts what can be typed in the threshold box.
bool TForm_CHD::eventFilter(QObject* objet, QEvent* e)
{
    if ((objet == Memo2->viewport() && e->type() == QEvent::MouseButtonPress) ||
        (objet == Memo2 && e->type() == QEvent::KeyPress)) {
        Memo2->hide();
        // True for a key press, which stops there, and false for a mouse press, which the viewport
        // still receives.
        return objet == Memo2;
    }
    if (objet == Edit3 && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        Label17->setText(QString::number(k->key()));
        const QString t = k->text();
        // The point is replaced by the comma the box uses, so typing 12.5 gives 12,5. Returning
        // true keeps the point itself from being inserted as well.
        if (t == QStringLiteral(".")) {
            Edit3->insert(QStringLiteral(","));
            return true;
        }
        // Only digits and the comma are typed; editing and Enter keys pass.
        if (t.size() == 1 && t[0].isPrint() && !t[0].isDigit() && t[0] != QLatin1Char(',')) return true;
    }
    return QWidget::eventFilter(objet, e);
}
