/*
 * Runs the window for the Stiff diagram and holds the format and layout functions that the Stabler
 * window shares. The place name and four colours belong to the project; the other choices live in
 * the controls, and options() joins the two. A redraw goes from Button1Click to stiff_graphe,
 * which first copies the project's values back into the controls, then calls graphe and lays the
 * window out. traite_canvas rebuilds the waters, draws, and keeps the value read from the drawing
 * for the "Zoom tout" button. Colour clicks and the wheel arrive through eventFilter, which queues
 * their work until the event is over.
 */
#include "ui/diagrammes/diag_stiff.h"
#include "core/langue.h"
#include "core/projet.h"

#include "core/legende.h"
#include "core/parametres.h"
#include "core/reglages_fenetres.h"
#include "core/selection.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "ui/commun/applique_langue.h"
#include "ui/commun/colonne_controles.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

TForm5* Form5 = nullptr;

namespace {

// Used to compare a panel with the project's colour, and to read the two graph paper colours,
// which are stored nowhere else.
Couleur couleur_panneau(const QWidget* panneau)
{
    return de_qcolor(panneau->palette().color(QPalette::Window));
}

// The panel's colour, its caption readable on it.
void colorer_panneau(QWidget* panneau, Couleur c)
{
    poser_couleur_panneau(panneau, c);
    QPalette p = panneau->palette();
    // White text below 130, black from 130 up: a luminosity of 100 gives white, 200 gives black.
    // The palette is read after the fill was set, so that the new fill is not overwritten, and the
    // caption label inside the frame inherits the text colour.
    p.setColor(QPalette::WindowText, luminosite(c) < 130 ? Qt::white : Qt::black);
    panneau->setPalette(p);
}

// Returns a reference into the project's settings, so assigning to it changes the project at once.
// Numbers run from 1 to 4 in the order of the coul_N_Panel frames; anything outside is brought to
// the nearest end, 0 to 1 and 9 to 4.
Couleur& couleur_reglee(ReglagesStiff& r, int numero)
{
    Couleur* couleurs[] = {&r.couleur_contour, &r.couleur_remplissage, &r.couleur_cadres, &r.couleur_noms};
    return *couleurs[std::clamp(numero, 1, 4) - 1];
}

} // namespace

// The colours go into the project before construire_panneau, because the panels take their first
// colours from there. The format and the layout come last, as they read controls that must exist
// by then. The place name is left as the project has it.
TForm5::TForm5(Projet& projet, QWidget* parent) : TFormColonneStiff(projet, parent)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Stiff"));
    init_fenetre_diagramme(QStringLiteral("Stiff"));
    ajustement = Ajustement::par_l_utilisateur;
    // The window's colours, kept in the project from now on.
    const OptionsStiff defaut;
    ReglagesStiff& r = projet_.reglages.stiff;
    r.couleur_contour = defaut.couleur_contour;
    r.couleur_remplissage = defaut.couleur_remplissage;
    r.couleur_cadres = defaut.couleur_cadres;
    r.couleur_noms = defaut.couleur_noms;
    construire_panneau();
    format_a4_RadioGroup1Click();
    disposer();
}

// Builds the column from a default OptionsStiff, except for what comes from the project or the
// parameter file. The signals of the check boxes and radio groups are connected at the end, where
// those needing a step before the redraw are treated apart.
void TForm5::construire_panneau()
{
    const auto redessiner = [this] { Button1Click(); };
    const ColonneControles colonne =
        ouvrir_colonne({[this] { Button4Click(); }, [this] { RetourTableauClick(); }, redessiner});
    Button1->setToolTip(QStringLiteral("[F4]"));
    QWidget* contenu = colonne.contenu;
    QVBoxLayout* l = colonne.couche;
    const OptionsStiff o;

    // The optional parent serves the edits inside Panel_grilles, which must be hidden and shown
    // with it.
    const auto edit = [&](const char* nom, const QString& texte, QWidget* parent = nullptr) {
        auto* e = new QLineEdit(texte, parent ? parent : contenu);
        e->setObjectName(QLatin1String(nom));
        e->setMaximumWidth(70);
        // Return redraws at once; leaving the edit does not, and its text is then taken by the
        // next drawing.
        connect(e, &QLineEdit::returnPressed, this, redessiner);
        return e;
    };
    const auto case_ = [&](const char* nom, const QString& texte, bool coche) {
        auto* c = new QCheckBox(texte, contenu);
        c->setObjectName(QLatin1String(nom));
        c->setChecked(coche);
        return c;
    };
    const auto panneau_couleur = [&](const char* nom, const QString& texte, Couleur couleur,
                                     QWidget* parent) {
        auto* p = new QFrame(parent);
        p->setObjectName(QLatin1String(nom));
        p->setFrameShape(QFrame::Box);
        p->setMinimumSize(30, 20);
        // Without a caption the frame stays a bare patch of colour, with no label or layout
        // inside.
        if (!texte.isEmpty()) {
            auto* t = new QLabel(texte, p);
            t->setObjectName(QStringLiteral("texte"));
            auto* lp = new QHBoxLayout(p);
            lp->setContentsMargins(2, 0, 2, 0);
            lp->addWidget(t);
            // Lets the press through to the frame. eventFilter compares the object with the
            // frames, so a label that took the click itself would make the caption area dead.
            t->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        colorer_panneau(p, couleur);
        p->installEventFilter(this);
        return p;
    };

    Edit2 = edit("Edit2", o.meq_bord);
    Edit3 = edit("Edit3", o.pas_graduation);
    colonne.ligne({colonne.etiquette("Label1", QStringLiteral("Max (meq) ")), Edit2,
                   colonne.etiquette("Label2", QStringLiteral("Pas (meq)")), Edit3});
    Edit4 = edit("Edit4", o.pas_vertical);
    colonne.ligne({colonne.etiquette("Label3", QStringLiteral("distance entre polygone")), Edit4});
    // Empty until a drawing returns a value; the user may also type one for "Zoom tout".
    Edit5 = edit("Edit5", QString());
    Button_zoom_tout =
        colonne.bouton("Button_zoom_tout", QStringLiteral("Zoom tout"), [this] { Button_zoom_toutClick(); });
    colonne.ligne({colonne.etiquette("Label4", QStringLiteral("valeurs lues")), Edit5,
                   colonne.etiquette("meq_Label7", QStringLiteral("meq/L")), Button_zoom_tout});
    Edit1 = edit("Edit1", o.hauteur_noms);
    Edit10 = edit("Edit10", o.hauteur_ions);
    colonne.ligne({Edit1, colonne.etiquette("Label5", QStringLiteral("Taille (Na+..")), Edit10});

    Titre_CheckBox1 = case_("Titre_CheckBox1", QStringLiteral("Titre"), o.titre_montre);
    CheckBox2 = case_("CheckBox2", QStringLiteral("Gras"), o.titre_gras);
    Edit7 = edit("Edit7", o.hauteur_titre);
    colonne.ligne({Titre_CheckBox1, CheckBox2, colonne.etiquette("Label7", QStringLiteral("Taille")), Edit7});
    Edit6 = edit("Edit6", projet_.reglages.stiff.lieu);
    Edit6->setMaximumWidth(QWIDGETSIZE_MAX);
    // textEdited comes from typing and not from setText, so when remettre_reglages refreshes this
    // edit the project is not marked as modified.
    connect(Edit6, &QLineEdit::textEdited, this, [this](const QString& t) {
        projet_.reglages.stiff.lieu = t;
        projet_.donnees_modifiees = true;
    });
    l->addWidget(Edit6);
    RadioGroup3 =
        new RadioGroup(QStringLiteral("RadioGroup3"), QString(),
                       {QStringLiteral("à droite"), QStringLiteral("centré"), QStringLiteral("à gauche")},
                       o.position_titre, contenu);
    l->addWidget(RadioGroup3);
    Titre2_CheckBox1 = case_("Titre2_CheckBox1", QStringLiteral("Stiff"), o.nom_diagramme);
    l->addWidget(Titre2_CheckBox1);

    RadioGroup1 = new RadioGroup(QStringLiteral("RadioGroup1"), QString(),
                                 {QStringLiteral("couleur"), QStringLiteral("noir et blanc"),
                                  QStringLiteral("gris"), QStringLiteral("couleur groupe")},
                                 o.mode_couleur, contenu);
    RadioGroup2 = new RadioGroup(QStringLiteral("RadioGroup2"), QStringLiteral("afficher"),
                                 {QStringLiteral("rien"), QStringLiteral("libellé"), QStringLiteral("nom"),
                                  QStringLiteral("n°"), QStringLiteral("Date")},
                                 o.texte_points, contenu);
    colonne.ligne({RadioGroup1, RadioGroup2});
    format_a4_RadioGroup1 =
        new RadioGroup(QStringLiteral("format_a4_RadioGroup1"), QStringLiteral("Format"),
                       {QStringLiteral("carré"), QStringLiteral("A4 ")}, o.format_a4, contenu);
    l->addWidget(format_a4_RadioGroup1);

    une_seule_zone_CheckBox = case_("une_seule_zone_CheckBox", QStringLiteral("Stiff compact"), false);
    l->addWidget(une_seule_zone_CheckBox);
    Edit11 = edit("Edit11", o.epaisseur_contour);
    colonne.ligne({colonne.etiquette("haut_Label8", QStringLiteral("épaisseur du trait")), Edit11});
    Edit12 = edit("Edit12", o.interligne_noms);
    colonne.ligne({colonne.etiquette("Label6", QStringLiteral("interligne des noms")), Edit12});
    Edit13 = edit("Edit13", o.eaux_par_colonne);
    colonne.ligne({colonne.etiquette("Label9", QStringLiteral("eaux maximum pour la 1ère colonne")), Edit13});
    CheckBox_af_que_polygone =
        case_("CheckBox_af_que_polygone", QStringLiteral("N'afficher que les polygones"), o.polygone_seul);
    CheckBox10 = case_("CheckBox10", ww(730), o.transparent);
    l->addWidget(CheckBox_af_que_polygone);
    l->addWidget(CheckBox10);

    // The four frames start from the project's colours, which the constructor has just set, and
    // remettre_reglages keeps them in step afterwards.
    const ReglagesStiff& r = projet_.reglages.stiff;
    coul_1_Panel =
        panneau_couleur("coul_1_Panel", QStringLiteral("Bord polygone"), r.couleur_contour, contenu);
    coul_2_Panel =
        panneau_couleur("coul_2_Panel", QStringLiteral("Fond polygone"), r.couleur_remplissage, contenu);
    coul_3_Panel =
        panneau_couleur("coul_3_Panel", QStringLiteral("Cadres Na+..."), r.couleur_cadres, contenu);
    coul_4_Panel = panneau_couleur("coul_4_Panel", QStringLiteral("Noms"), r.couleur_noms, contenu);
    colonne.ligne({coul_1_Panel, coul_2_Panel});
    colonne.ligne({coul_3_Panel, coul_4_Panel});
    Button10 = colonne.bouton("Button10", police_Button10.nom, [this] { Button10Click(); });
    SpeedButton1 = new QToolButton(contenu);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Grilles"));
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    colonne.ligne({Button10, SpeedButton1});

    // Graph paper.
    Panel_grilles = new QFrame(contenu);
    Panel_grilles->setObjectName(QStringLiteral("Panel_grilles"));
    Panel_grilles->setFrameShape(QFrame::StyledPanel);
    auto* lg = new QVBoxLayout(Panel_grilles);
    lg->setContentsMargins(2, 2, 2, 2);
    RadioGroup4 = new RadioGroup(QStringLiteral("RadioGroup4"), QString(),
                                 {QStringLiteral("AXONO horizontale"), QStringLiteral("AXONO verticale"),
                                  QStringLiteral("90°,135°,135°"), QStringLiteral("90°,120°,150°"),
                                  QStringLiteral("quadrillé (millimétré si..)")},
                                 o.type_papier, Panel_grilles);
    lg->addWidget(RadioGroup4);
    Edit8 = edit("Edit8", o.pas_papier, Panel_grilles);
    Edit9 = edit("Edit9", o.epaisseur_fine, Panel_grilles);
    colonne.ligne({colonne.etiquette("Label_interligne", QStringLiteral("Interligne"), Panel_grilles), Edit8,
                   colonne.etiquette("Label_epaisseur", QStringLiteral("épaisseur"), Panel_grilles), Edit9},
                  lg);
    // This factor and the next start from the program's parameter file rather than from o. Edits
    // made here are not written back by this window.
    Edit14 =
        edit("Edit14",
             lire_variable(etat_programme().fichier_parametre, QStringLiteral("f_mul"), QStringLiteral("1")),
             Panel_grilles);
    Edit15 =
        edit("Edit15",
             lire_variable(etat_programme().fichier_parametre, QStringLiteral("f_div"), QStringLiteral("1")),
             Panel_grilles);
    colonne.ligne({colonne.etiquette("Label_f_mul", QStringLiteral("x"), Panel_grilles), Edit14,
                   colonne.etiquette("Label_f_div", QStringLiteral("/"), Panel_grilles), Edit15},
                  lg);
    Panel_color_1 = panneau_couleur("Panel_color_1", QString(), o.couleur_fine, Panel_grilles);
    Panel_color_gras = panneau_couleur("Panel_color_gras", QString(), o.couleur_grasse, Panel_grilles);
    colonne.ligne({Panel_color_1, Panel_color_gras}, lg);
    // Hidden at the start, which also means no graph paper: options() takes the visibility of this
    // frame as the choice itself.
    Panel_grilles->hide();
    l->addWidget(Panel_grilles);
    l->addStretch(1);

    // CheckBox_af_que_polygone is missing from this list because its own handler must untick
    // CheckBox10 before the drawing.
    for (QCheckBox* c : {Titre_CheckBox1, CheckBox2, Titre2_CheckBox1, une_seule_zone_CheckBox, CheckBox10})
        connect(c, &QCheckBox::clicked, this, redessiner);
    connect(CheckBox_af_que_polygone, &QCheckBox::clicked, this, [this] { CheckBox_af_que_polygoneClick(); });
    for (RadioGroup* g : {RadioGroup1, RadioGroup2, RadioGroup3, RadioGroup4})
        g->quand_choisi(this, redessiner);
    // Kept out of the loop above because the screen size has to be changed before the redraw, not
    // after.
    format_a4_RadioGroup1->quand_choisi(this, [this] {
        format_a4_RadioGroup1Click();
        Button1Click();
    });
}

// The title and the four colours are read from the project and not from their controls, so they
// are right even before remettre_reglages has run. Numbers are passed as typed, without any check
// here.
OptionsStiff TForm5::options() const
{
    OptionsStiff o;
    const ReglagesStiff& r = projet_.reglages.stiff;
    o.hauteur_noms = Edit1->text();
    o.meq_bord = Edit2->text();
    o.pas_graduation = Edit3->text();
    o.pas_vertical = Edit4->text();
    o.titre = r.lieu;
    o.hauteur_titre = Edit7->text();
    o.hauteur_ions = Edit10->text();
    o.epaisseur_contour = Edit11->text();
    o.interligne_noms = Edit12->text();
    o.eaux_par_colonne = Edit13->text();
    o.titre_montre = Titre_CheckBox1->isChecked();
    o.titre_gras = CheckBox2->isChecked();
    o.position_titre = RadioGroup3->ItemIndex();
    o.nom_diagramme = Titre2_CheckBox1->isChecked();
    o.mode_couleur = RadioGroup1->ItemIndex();
    o.texte_points = RadioGroup2->ItemIndex();
    o.format_a4 = format_a4_RadioGroup1->ItemIndex();
    o.une_seule_zone = une_seule_zone_CheckBox->isChecked();
    o.polygone_seul = CheckBox_af_que_polygone->isChecked();
    o.transparent = CheckBox10->isChecked();
    o.couleur_contour = r.couleur_contour;
    o.couleur_remplissage = r.couleur_remplissage;
    o.couleur_cadres = r.couleur_cadres;
    o.couleur_noms = r.couleur_noms;
    o.police_options = police_Button10;
    // isHidden() tells whether the frame itself was hidden. isVisible() would also be false while
    // the whole window is hidden, and the paper would be lost from a drawing made then.
    o.papier = !Panel_grilles->isHidden();
    o.type_papier = RadioGroup4->ItemIndex();
    o.pas_papier = Edit8->text();
    o.epaisseur_fine = Edit9->text();
    o.f_mul = Edit14->text();
    o.f_div = Edit15->text();
    // These two colours are not project settings; the frame's palette is their only store.
    o.couleur_fine = couleur_panneau(Panel_color_1);
    o.couleur_grasse = couleur_panneau(Panel_color_gras);
    return o;
}

// Draws with the current choices on whatever canvas it is given, whose size comes in as larg and
// haut. The waters are rebuilt first so the drawing follows the present table.
void TForm5::traite_canvas(QChar mode, Canvas& canvas, int larg, int haut)
{
    reconstruire_eaux_stiff(projet_);
    const std::optional<double> lu =
        dessiner_stiff(projet_, options(), mode, canvas, larg, haut, problemes_dessin);
    // Without a value, the edit and the stored number keep what they had from an earlier drawing
    // or from the user.
    if (lu) {
        // The member keeps the full double while the edit shows a shortened text;
        // Button_zoom_toutClick compares the two to know whether the user changed it.
        valeur_lue_ = *lu;
        Edit5->setText(chiffres_significatifs(*lu, 4));
    }
}

// The settings are copied first so that the controls on screen agree with what options() takes
// from the project. The layout comes last, after graphe.
void TForm5::stiff_graphe(QChar mode)
{
    remettre_reglages();
    graphe(mode);
    disposer();
}

void TForm5::Button1Click()
{
    stiff_graphe(QLatin1Char('E'));
}

// The size is reset before the base class's action, so that action starts from the initial size
// and not from a zoomed one.
void TForm5::Button4Click()
{
    tailles_ecran.initiales();
    TFormDiagramme::Button2Click();
}

void TForm5::RetourTableauClick()
{
    tailles_ecran.initiales();
    Panel2Click();
}

void TForm5::Button10Click()
{
    // On a false return neither the font nor the picture needs a redraw.
    if (choix_police_bouton(police_Button10, Button10, this)) Button1Click();
}

// Works out a new maximum and step from the value read and writes them into Edit2 and Edit3, where
// options() finds them for the redraw that follows.
void TForm5::Button_zoom_toutClick()
{
    double max_meq = 0, pas_meq = 0;
    // The value read, to its last digit unless the user typed another.
    const QString lu = Edit5->text();
    // An unchanged text means the exact stored value can be used; any other text is converted as
    // typed. Using the shortened text in both cases would lose the digits beyond the fourth.
    const double valeur = lu == chiffres_significatifs(valeur_lue_, 4) ? valeur_lue_ : str_en_reel(lu);
    // On failure the maximum and the step stay as they were and nothing is redrawn.
    if (!zoom_tout_stiff(valeur, max_meq, pas_meq)) return;
    Edit2->setText(reel_en_str_point(max_meq));
    Edit3->setText(reel_en_str_point(pas_meq));
    Button1Click();
}

void TForm5::SpeedButton1Click()
{
    // Passing isHidden() to setVisible flips the frame: hidden becomes shown, and the redraw then
    // has papier true; the next click reverses both.
    Panel_grilles->setVisible(Panel_grilles->isHidden());
    Button1Click();
}

void TForm5::CheckBox_af_que_polygoneClick()
{
    // Showing just the polygons switches CheckBox10 off. setChecked does not emit clicked, so its
    // own redraw does not run and one drawing is made, not two. Unticking does not bring
    // CheckBox10 back.
    if (CheckBox_af_que_polygone->isChecked()) CheckBox10->setChecked(false);
    Button1Click();
}

// Writes the drawing size held by the whole program, so it must be called again when a window
// using it comes to the front. Item 0 restores the initial sizes; any other value gives an upright
// A4.
void poser_format_stiff(int item)
{
    TaillesEcran& tailles_ecran = etat_programme().ecran;
    if (item == 0) {
        tailles_ecran.initiales();
    } else {
        // Starts from larg_init and not from the current width, so repeated calls do not shrink
        // the page. The product comes first because 210 / 297 alone is an integer division giving
        // 0. An initial width of 594 gives 420 wide and 594 high.
        tailles_ecran.larg = tailles_ecran.larg_init * 210 / 297;
        tailles_ecran.haut = tailles_ecran.larg_init;
    }
}

// Puts the panel against the right edge and gives the drawing the rest. In a window 1000 wide with
// a panel of 300, the panel starts at 700 and the drawing is 700 wide. In a window of 200, both
// would go negative, so the panel starts at 0 and the drawing gets no width.
void disposer_fenetre_stiff(QWidget* fenetre, QFrame* panneau, QScrollArea* defilement, QWidget* dessin)
{
    const int l = panneau->width();
    panneau->setGeometry(std::max(0, fenetre->width() - l), 0, l, fenetre->height());
    // rect() is in the panel's own coordinates and is read after the panel's resize, so the scroll
    // area fills its new size.
    defilement->setGeometry(panneau->rect());
    dessin->setGeometry(0, 0, std::max(0, fenetre->width() - l), fenetre->height());
    panneau->raise();
}

// Changes the size without drawing, so that the constructor and FormActivate can use it too.
void TForm5::format_a4_RadioGroup1Click()
{
    poser_format_stiff(format_a4_RadioGroup1->ItemIndex());
}

// The table or the shared drawing size may have changed while another window was in front. Both
// are brought up to date here, and the picture waits for the next redraw.
void TForm5::FormActivate()
{
    reconstruire_eaux_stiff(projet_);
    format_a4_RadioGroup1Click();
}

// The right button opens the colour choice; any other just redraws. The frame is not recoloured
// here: c refers to the project, and the redraw passes through remettre_reglages, which paints the
// frame to match.
void TForm5::coul_PanelMouseDown(int numero, Qt::MouseButton bouton)
{
    Couleur& c = couleur_reglee(projet_.reglages.stiff, numero);
    // The project is marked as modified only when the choice returned true, not when it was
    // refused.
    if (bouton == Qt::RightButton && choisir_couleur(c)) projet_.donnees_modifiees = true;
    Button1Click();
}

// Any button opens the choice. The result goes into the frame's palette, where options() reads it,
// and the project is not marked as modified since nothing in it changes.
void TForm5::Panel_colorMouseDown(bool gras)
{
    QFrame* panneau = gras ? Panel_color_gras : Panel_color_1;
    Couleur c = couleur_panneau(panneau);
    if (choisir_couleur(c)) colorer_panneau(panneau, c);
    Button1Click();
}

bool TForm5::choisir_couleur(Couleur& couleur)
{
    // An unset hook gives false just as a refused choice does, so callers need a single test.
    return liaisons().choisir_couleur && liaisons().choisir_couleur(couleur, this);
}

// Brings the edit and the four frames in line with the project, whose values may have been changed
// from outside this window or by coul_PanelMouseDown.
void TForm5::remettre_reglages()
{
    const ReglagesStiff& r = projet_.reglages.stiff;
    // setText would move the cursor to the end and clear the undo history, so it is skipped when
    // the text is already right.
    if (Edit6->text() != r.lieu) Edit6->setText(r.lieu);
    const std::pair<QFrame*, Couleur> panneaux[] = {{coul_1_Panel, r.couleur_contour},
                                                    {coul_2_Panel, r.couleur_remplissage},
                                                    {coul_3_Panel, r.couleur_cadres},
                                                    {coul_4_Panel, r.couleur_noms}};
    for (auto [p, c] : panneaux)
        if (couleur_panneau(p) != c) colorer_panneau(p, c);
}

// Uses the panel's present width, without fitting it to its contents as the Stabler window does.
void TForm5::disposer()
{
    disposer_fenetre_stiff(this, Panel1, defilement_panneau_, ScrollBox);
}

void TForm5::keyPressEvent(QKeyEvent* e)
{
    // With Alt held, F4 and Esc are not taken here and go to the base class.
    if (!(e->modifiers() & Qt::AltModifier)) {
        if (e->key() == Qt::Key_F4) {
            Button1Click();
            return;
        }
        if (e->key() == Qt::Key_Escape) {
            RetourTableauClick();
            return;
        }
    }
    TFormDiagramme::keyPressEvent(e);
    // The base class's keys may act on the window, so the layout is set again after them.
    disposer();
}

bool TForm5::eventFilter(QObject* objet, QEvent* e)
{
    if (objet == Image1 && e->type() == QEvent::Wheel) {
        // Without the hook, or when it answers false, the wheel is not taken and keeps its
        // ordinary effect on the widget.
        if (!liaisons().zoom_par_molette || !liaisons().zoom_par_molette()) return false;
        const int d = static_cast<QWheelEvent*>(e)->angleDelta().y();
        // A negative step, such as -120, calls zoom_plus and a positive one zoom_moins. The redraw
        // is queued only if the function called returns true; a step of 0 does nothing.
        if ((d < 0 && zoom_plus(tailles_ecran.larg, tailles_ecran.haut)) ||
            (d > 0 && zoom_moins(tailles_ecran.larg, tailles_ecran.haut)))
            QMetaObject::invokeMethod(
                this, [this] { Button1Click(); }, Qt::QueuedConnection);
        // Taken even when the size did not change, so the wheel does not scroll at the same time.
        return true;
    }
    if (e->type() == QEvent::MouseButtonPress) {
        // Copied because the event is gone by the time the queued calls run.
        const Qt::MouseButton b = static_cast<QMouseEvent*>(e)->button();
        // The position gives the number: index 2 is sent as 3, which couleur_reglee turns into
        // couleur_cadres. The order here must follow the one there.
        const QFrame* couleurs[] = {coul_1_Panel, coul_2_Panel, coul_3_Panel, coul_4_Panel};
        for (int i = 0; i < 4; ++i)
            if (objet == couleurs[i]) {
                // The redraw replaces widgets under the event: it waits until the event is over.
                QMetaObject::invokeMethod(
                    this, [this, i, b] { coul_PanelMouseDown(i + 1, b); }, Qt::QueuedConnection);
                return true;
            }
        if (objet == Panel_color_1 || objet == Panel_color_gras) {
            // Which frame was pressed is settled now and captured by value for the queued call.
            const bool gras = objet == Panel_color_gras;
            QMetaObject::invokeMethod(
                this, [this, gras] { Panel_colorMouseDown(gras); }, Qt::QueuedConnection);
            return true;
        }
    }
    return TFormDiagramme::eventFilter(objet, e);
}
