/*
 * Runs the titration simulation window: its controls become a set of drawing options, and the
 * drawing comes back as an image and a result the mouse can read. A redraw goes from options()
 * through dessiner_ph() into resultat_, which the mouse handlers use to turn a position into
 * volume, pH and species shares. The window draws its rubber band and curve marker in XOR on
 * image_ecran_, its own copy of the picture, so they can be erased without a redraw. A finished
 * drag writes new bounds into grille_axes_ and redraws. Pixels, thousandths of the image width and
 * plot data are three separate units, converted at each step.
 */
#include "ui/graphes/ph.h"

#include "core/couleurs.h"
#include "core/legende.h"
#include "core/util_nombres.h"
#include "platform/canvas_qpainter.h"
#include "render/export_dessin.h"
#include "ui/commun/applique_langue.h"
#include "ui/commun/colonne_controles.h"
#include "ui/widgets/groupe_radio.h"
#include "ui/widgets/vue_grille.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// Starts null; neither the constructor nor the destructor below touches it.
TForm9_pH* Form9_pH = nullptr;

namespace {

const QString cle_ph = QStringLiteral("pH");

// Data of the plot frame from thousandths of the drawing.
double volume_en(const FenetrePh& f, int X)
{
    // The frame spans thousandths 100 to 900, hence the offset and the 800. With v_mini 0 and a
    // range of 20, X = 500 gives 400 * 20 / 800 = 10. An X outside the frame extrapolates, so
    // callers that care must check the range themselves.
    return f.v_mini + (X - 100) * f.plage_v() / 800;
}
double ph_en(const FenetrePh& f, int Y)
{
    // Y grows downwards while pH grows upwards, so the bottom of the frame, 900, is ph_mini. With
    // ph_mini 0 and a range of 14, Y = 500 gives 7.
    return f.ph_mini + (900 - Y) * f.plage_ph() / 800;
}

// Radius of the read-out's marker, thousandths.
constexpr int rayon_marqueur = 5;

} // namespace

// Gives the pixel height of each species, in the order A, B, C, D, for a bar of the given height.
// A share that is not finite counts as 0 and the others are held within 0 to 1, so no height is
// negative or exceeds the bar.
std::array<int, 4> hauteurs_barre_especes(const EspecesPh& e, int hauteur)
{
    const double parts[4] = {e.a, e.b, e.c, e.d};
    std::array<int, 4> h{};
    for (int i = 0; i < 4; ++i) {
        const double p = std::isfinite(parts[i]) ? std::clamp(parts[i], 0.0, 1.0) : 0.0;
        // The share is rounded to a ten-thousandth, then the height is cut down to a whole pixel:
        // 0.335 in a bar of 100 gives 3350 * 100 / 10000 = 33. The four heights can therefore add
        // up to slightly less than the bar.
        h[static_cast<size_t>(i)] = static_cast<int>(std::lround(p * 10000) * hauteur / 10000);
    }
    return h;
}

// Works out what the mouse position, in thousandths, says about the last drawing; it changes no
// widget, FormMouseMove() does that. The pH under the cursor comes from Y alone, the calculated
// one from the curve model at the volume under X.
LectureSouris lecture_souris(const ResultatPh& r, int X, int Y)
{
    LectureSouris l;
    const FenetrePh& f = r.fenetre;
    l.volume = volume_en(f, X);
    l.ph_curseur = ph_en(f, Y);
    // Two volumes live side by side: the displayed one goes only into the texts, while the model
    // and the marker work with l.volume. Mixing them would put the marker in the wrong place
    // whenever the two differ.
    const double affiche = volume_affiche(r.modele, l.volume);
    l.Label_volume = QLatin1Char('(') + reel_en_chaine(affiche, 5, 2) + QStringLiteral(" ; ") +
                     reel_en_chaine(l.ph_curseur, 5, 2) + QLatin1Char(')');
    // Without a curve (sample that cannot be titrated) there is no pH to read.
    const double p = r.courbe ? ph_au_volume(r.modele, l.volume) : std::nan("");
    l.ph_calcule = std::isfinite(p);
    l.Label_pH = QStringLiteral(" pH(") + reel_en_chaine(affiche, 5, 2) + QStringLiteral(")=") +
                 (l.ph_calcule ? reel_en_chaine(p, 5, 2) : QString()) + QLatin1Char(' ');
    // Species shares and their percentages exist only for a calculated pH; on this early return
    // they keep their initial values, and callers must test ph_calcule before using pH or especes.
    if (!l.ph_calcule) return l;
    l.pH = p;
    l.especes = especes_ph(r.modele, p);
    const double parts[4] = {l.especes.a, l.especes.b, l.especes.c, l.especes.d};
    for (int i = 0; i < 4; ++i)
        l.Label_pc[i] = reel_en_chaine(100 * parts[i], 5, 1);
    return l;
}

// Turns a drag, both ends in thousandths, into axis bounds. The ends may come in any order:
// volumes 12 then 5 give 5 to 12. No value means the drag was too narrow to be a zoom, which
// FormMouseUp() treats as a return to the default axes.
std::optional<ZoomPh> zoom_glisse(const ResultatPh& r, QPoint depart, QPoint arrivee)
{
    const FenetrePh& f = r.fenetre;
    double v1 = volume_affiche(r.modele, volume_en(f, depart.x()));
    double v2 = volume_affiche(r.modele, volume_en(f, arrivee.x()));
    double p1 = ph_en(f, depart.y()), p2 = ph_en(f, arrivee.y());
    if (v2 < v1) std::swap(v1, v2);
    if (p2 < p1) std::swap(p1, p2);
    // The test is written as a negation so that a volume that is not a number is refused too,
    // since each comparison with NaN is false.
    if (!(std::abs(v2 - v1) > 0.1)) return std::nullopt;
    // A drag along a line has no pH range: the window would fall back on
    // 0..100; the volumes are zoomed alone.
    if (!(p2 - p1 > 0)) {
        p1 = f.ph_mini;
        p2 = f.ph_maxi;
    }
    return ZoomPh{v1, v2, p1, p2};
}

TForm9_pH::TForm9_pH(Projet& projet, QWidget* parent) : TFormDiagramme(projet, parent)
{
    setObjectName(QStringLiteral("Form9_pH"));
    setWindowTitle(QStringLiteral("Simulation de dosage"));
    init_fenetre_diagramme(cle_ph);
    init_grille_axes_ph();
    // The panel must be built before its colours are read below and before disposer(), which does
    // nothing without it.
    construire_panneau();
    // The species keep the colours their panels had when the window was made.
    const QLabel* panneaux[4] = {Panel_coul_A, Panel_coul_B, Panel_coul_C, Panel_coul_D};
    for (int i = 0; i < 4; ++i)
        couleurs_especes_[i] = de_qcolor(panneaux[i]->palette().color(QPalette::Window));
    marqueur_.reset();
    disposer();
}

TForm9_pH::~TForm9_pH()
{
    // The view is a child, destroyed after the members: it must not keep the grid.
    if (StringGrid1) StringGrid1->setGrille(nullptr);
}

// Puts the default axis bounds back into the grid without redrawing the curve. The constructor
// calls it before the grid view is built, hence the test on StringGrid1.
void TForm9_pH::init_grille_axes_ph()
{
    ::init_grille_axes_ph(grille_axes_);
    if (StringGrid1) StringGrid1->repeindre();
}

// Builds the controls from top to bottom in a scrolling column, then fills them with the default
// options. Three small helpers create the edits, check boxes and colour labels, so that object
// names and redraw connections are set in one way.
void TForm9_pH::construire_panneau()
{
    Panel_pc1 = new QFrame(this);
    Panel_pc1->setObjectName(QStringLiteral("Panel_pc1"));
    // disposer() takes the panel's width from the widget itself, so this 310 decides how much room
    // is left for the picture.
    Panel_pc1->resize(310, height());
    const ColonneControles colonne(Panel_pc1, false, this);
    defilement_panneau_ = colonne.defilement;
    QWidget* contenu = colonne.contenu;
    QVBoxLayout* l = colonne.couche;
    const auto redessiner = [this] { Button1Click(); };
    // Enter in any of these edits redraws; leaving the field does not. A width of 0 leaves the
    // edit free to stretch, as for the title.
    const auto edit = [&](const char* nom, const QString& texte, int largeur = 60) {
        auto* e = new QLineEdit(texte, contenu);
        e->setObjectName(QLatin1String(nom));
        connect(e, &QLineEdit::returnPressed, this, redessiner);
        if (largeur > 0) e->setMaximumWidth(largeur);
        return e;
    };
    // Boxes made with redessine false take effect only at the next redraw. The connection is on
    // clicked, which setChecked() does not emit, so filling the controls from code starts no
    // drawing.
    const auto case_ = [&](const char* nom, const QString& texte, bool coche, bool redessine) {
        auto* c = new QCheckBox(texte, contenu);
        c->setObjectName(QLatin1String(nom));
        c->setChecked(coche);
        if (redessine) connect(c, &QCheckBox::clicked, this, redessiner);
        return c;
    };
    const auto panneau_couleur = [&](const char* nom, const QString& texte) {
        QLabel* p = colonne.etiquette(nom, texte);
        p->setAlignment(Qt::AlignCenter);
        p->setMinimumSize(24, 20);
        return p;
    };

    Button1 = colonne.bouton("Button1", QStringLiteral("Redessiner"), redessiner);
    Button1->setToolTip(QStringLiteral("après chaque modification : REDESSINER [F4]"));
    Button7 = colonne.bouton("Button7", QStringLiteral("par dessus"), [this] { Button7Click(); });
    colonne.ligne({Button1, Button7});
    Button2 = colonne.bouton("Button2", QStringLiteral("Enregistrer l'image"), [this] { Button2Click(); });
    BitBtn1 = colonne.bouton("BitBtn1", QStringLiteral("Presse papier"), [this] { BitBtn1Click(); });
    Button3 = colonne.bouton("Button3", QStringLiteral("Imprimer"), [this] { Button3Click(); });
    colonne.ligne({Button2, BitBtn1, Button3});
    Quitter_Button7 = colonne.bouton("Quitter_Button7", QStringLiteral("Quitter"), [] {
        if (liaisons().quitter_programme) liaisons().quitter_programme();
    });
    Button4 = colonne.bouton("Button4", QStringLiteral("Quitter direct"), [this] { Button4Click(); });
    Panel2 = colonne.bouton("Panel2", QStringLiteral("Tableau"), [this] { Panel2Click(); });
    poser_couleur_panneau(Panel2, rgb(0, 255, 255));
    colonne.ligne({Quitter_Button7, Button4, Panel2});

    RadioGroup1 = new RadioGroup(
        QStringLiteral("RadioGroup1"), QStringLiteral("Courbe pH=f(v)"),
        {QStringLiteral("points"), QStringLiteral("lignes"), QStringLiteral("cercles")}, 0, contenu);
    RadioGroup2 = new RadioGroup(
        QStringLiteral("RadioGroup2"), QStringLiteral("% des espèces"),
        {QStringLiteral("points"), QStringLiteral("cercles"), QStringLiteral("aucune")}, 0, contenu);
    colonne.ligne({RadioGroup1, RadioGroup2});
    Edit3 = edit("Edit3", QString(), 40);
    Edit2 = edit("Edit2", QString(), 40);
    colonne.ligne({colonne.etiquette("Label6", QStringLiteral("épaisseur")), Edit3,
                   colonne.etiquette("Label7", QStringLiteral("épaisseur")), Edit2});
    Edit_ajout_par = edit("Edit_ajout_par", QString());
    colonne.ligne({colonne.etiquette("Label5", QStringLiteral("résolution")), Edit_ajout_par});

    StringGrid1 = new VueGrille(contenu);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    // The view works on the window's own grid, the same one options() reads and a zoom writes. It
    // holds a pointer, which the destructor must take back.
    StringGrid1->setGrille(&grille_axes_);
    StringGrid1->setEditionEnPlace(true);
    StringGrid1->setMinimumHeight(80);
    StringGrid1->setMaximumHeight(90);
    StringGrid1->sur_touche_relachee = [this](int touche, Qt::KeyboardModifiers) {
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) Button1Click();
    };
    l->addWidget(StringGrid1);

    CheckBox_derivee = case_("CheckBox_derivee", QStringLiteral("dérivée seconde"), false, true);
    CheckBox1 = case_("CheckBox1", QStringLiteral("courbe de Gran"), false, true);
    CheckBox1->setToolTip(QStringLiteral("Suivi de la qté de H+"));
    colonne.ligne({CheckBox_derivee, CheckBox1});
    Label11 = colonne.etiquette("Label11", QStringLiteral("qté H+ = f(v) = [H+] . Vtot = [H+].(v0+v)"));
    Label11->setWordWrap(true);
    l->addWidget(Label11);

    Titre_CheckBox1 = case_("Titre_CheckBox1", QStringLiteral("Titre"), false, false);
    Edit5 = edit("Edit5", QString(), 0);
    colonne.ligne({Titre_CheckBox1, Edit5});
    CheckBox3 = case_("CheckBox3", QStringLiteral("Gras"), false, false);
    Edit1 = edit("Edit1", QString(), 40);
    colonne.ligne({CheckBox3, Edit1});

    CheckBox_activite = case_("CheckBox_activite", QStringLiteral("coef. d'activité"), false, false);
    Edit_act_0 = edit("Edit_act_0", QString(), 40);
    Edit_act_1 = edit("Edit_act_1", QString(), 40);
    Edit_act_2 = edit("Edit_act_2", QString(), 40);
    Edit_act_3 = edit("Edit_act_3", QString(), 40);
    colonne.ligne({CheckBox_activite, Edit_act_0, Edit_act_1, Edit_act_2, Edit_act_3});

    CheckBox_pKa1 = case_("CheckBox_pKa1", QStringLiteral("A <=> B + H  pKa1= "), false, false);
    Edit_pKa1 = edit("Edit_pKa1", QString());
    colonne.ligne({CheckBox_pKa1, Edit_pKa1});
    CheckBox_pKa2 = case_("CheckBox_pKa2", QStringLiteral("B <=> C + H  pKa2="), false, false);
    Edit_pKa2 = edit("Edit_pKa2", QString());
    colonne.ligne({CheckBox_pKa2, Edit_pKa2});
    CheckBox_pKa3 = case_("CheckBox_pKa3", QStringLiteral("C <=> D + H  pKa3="), false, false);
    Edit_pKa3 = edit("Edit_pKa3", QString());
    colonne.ligne({CheckBox_pKa3, Edit_pKa3});

    Panel_coul_A = panneau_couleur("Panel_coul_A", QStringLiteral("A"));
    Panel_coul_B = panneau_couleur("Panel_coul_B", QStringLiteral("B"));
    Panel_coul_C = panneau_couleur("Panel_coul_C", QStringLiteral("C"));
    Panel_coul_D = panneau_couleur("Panel_coul_D", QStringLiteral("D"));
    colonne.ligne({Panel_coul_A, Panel_coul_B, Panel_coul_C, Panel_coul_D});
    Label_pc0 = colonne.etiquette("Label_pc0", QStringLiteral("%A"));
    Label_pc1 = colonne.etiquette("Label_pc1", QStringLiteral("%B"));
    Label_pc2 = colonne.etiquette("Label_pc2", QStringLiteral("%C"));
    Label_pc3 = colonne.etiquette("Label_pc3", QStringLiteral("%D"));
    for (QLabel* e : {Label_pc0, Label_pc1, Label_pc2, Label_pc3})
        e->setMinimumWidth(50);
    Image2 = colonne.etiquette("Image2", QString());
    // barre_especes() takes its drawing size from this label; at 100 pixels high, one pixel stands
    // for one percent.
    Image2->setFixedSize(24, 100);
    Image2->setFrameShape(QFrame::Box);
    {
        auto* h = new QHBoxLayout;
        auto* v = new QVBoxLayout;
        // The percentages are laid out from D at the top to A at the bottom, the order in which
        // barre_especes() stacks the colours.
        for (QLabel* e : {Label_pc3, Label_pc2, Label_pc1, Label_pc0})
            v->addWidget(e);
        h->addLayout(v);
        h->addWidget(Image2);
        h->addStretch(1);
        l->addLayout(h);
    }

    CheckBox_ph_initial =
        case_("CheckBox_ph_initial", QStringLiteral("pH initial de l'échantillon ="), false, true);
    Edit_ph_initial = edit("Edit_ph_initial", QString());
    colonne.ligne({CheckBox_ph_initial, Edit_ph_initial});
    Edit_Vol = edit("Edit_Vol", QString());
    colonne.ligne(
        {colonne.etiquette("Label1", QStringLiteral("Volume initial de l'échantillon en mL")), Edit_Vol});
    Edit_Conc = edit("Edit_Conc", QString());
    colonne.ligne({colonne.etiquette("Label3", QStringLiteral("Concentration de l'échantillon en mol.L-1")),
                   Edit_Conc});
    Edit_Reactif = edit("Edit_Reactif", QString());
    colonne.ligne(
        {colonne.etiquette("Label4", QStringLiteral("Réactif  dans la burette mol.L-1")), Edit_Reactif});
    const auto bouton_vitesse = [&](const char* nom, const QString& texte, auto action) {
        auto* b = new QToolButton(contenu);
        b->setObjectName(QLatin1String(nom));
        b->setText(texte);
        connect(b, &QToolButton::clicked, this, action);
        return b;
    };
    SpeedButton5 = bouton_vitesse("SpeedButton5", QStringLiteral("/ √10"), [this] { SpeedButton5Click(); });
    SpeedButton4 = bouton_vitesse("SpeedButton4", QStringLiteral("x √10"), [this] { SpeedButton4Click(); });
    RadioGroup_acide_ou_base =
        new RadioGroup(QStringLiteral("RadioGroup_acide_ou_base"), QStringLiteral("réactif"),
                       {QStringLiteral("acide"), QStringLiteral("basique")}, 0, contenu);
    colonne.ligne({SpeedButton5, SpeedButton4, RadioGroup_acide_ou_base});
    Edit4 = edit("Edit4", QString(), 40);
    Edit6 = edit("Edit6", QString(), 40);
    colonne.ligne({colonne.etiquette("Label_virage1", QStringLiteral("pH virage 1")), Edit4,
                   colonne.etiquette("Label_virage2", QStringLiteral("pH virage 2")), Edit6});

    Label2 = colonne.etiquette("Label2", QStringLiteral("pH(0)"));
    Label8 = colonne.etiquette("Label8", QStringLiteral("pHeq"));
    Label9 = colonne.etiquette("Label9", QStringLiteral("pHeq"));
    Label10 = colonne.etiquette("Label10", QStringLiteral("pHeq"));
    for (QLabel* e : {Label2, Label8, Label9, Label10})
        l->addWidget(e);
    Label_volume = colonne.etiquette("Label_volume", QStringLiteral("(x,y)"));
    Label_pH = colonne.etiquette("Label_pH", QStringLiteral("pH(v)="));
    colonne.ligne({Label_volume, Label_pH});
    l->addStretch(1);

    // The controls start from the drawing's defaults.
    afficher_options(OptionsPh{});
    // Connected only after the defaults are in place, so that setting the choices above cannot
    // start a drawing while the window is still being built.
    for (RadioGroup* g : {RadioGroup1, RadioGroup2, RadioGroup_acide_ou_base})
        g->quand_choisi(this, redessiner);
}

// The one place where the controls meet the drawing's options: options()
// reads them, afficher_options() shows a set of options in them (the axis
// grid excepted, which init_grille_axes_ph lays out).
OptionsPh TForm9_pH::options() const
{
    OptionsPh o;
    o.noms_champs.epaisseur_courbe = QStringLiteral("épaisseur de la courbe, Edit3");
    o.noms_champs.epaisseur_especes = QStringLiteral("épaisseur des espèces, Edit2");
    o.noms_champs.hauteur_titre = QStringLiteral("hauteur du titre, Edit1");
    o.style_courbe = RadioGroup1->ItemIndex();
    // Thicknesses, resolution and title height are passed on as typed, without conversion here;
    // the other numeric fields are converted on the way.
    o.epaisseur_courbe = Edit3->text();
    o.style_especes = RadioGroup2->ItemIndex();
    o.epaisseur_especes = Edit2->text();
    o.resolution = Edit_ajout_par->text();
    o.axes = lire_grille_axes_ph(grille_axes_);
    o.derivee_seconde = CheckBox_derivee->isChecked();
    o.courbe_gran = CheckBox1->isChecked();
    o.titre_visible = Titre_CheckBox1->isChecked();
    o.titre = Edit5->text();
    o.titre_gras = CheckBox3->isChecked();
    o.hauteur_titre = Edit1->text();
    o.correction_activite = CheckBox_activite->isChecked();
    const QLineEdit* activites[4] = {Edit_act_0, Edit_act_1, Edit_act_2, Edit_act_3};
    for (int i = 0; i < 4; ++i)
        o.activites[i] = reel_ph(activites[i]->text());
    const QCheckBox* cases_pka[3] = {CheckBox_pKa1, CheckBox_pKa2, CheckBox_pKa3};
    const QLineEdit* pka[3] = {Edit_pKa1, Edit_pKa2, Edit_pKa3};
    for (int i = 0; i < 3; ++i) {
        o.pka_coches[i] = cases_pka[i]->isChecked();
        o.pka[i] = reel_ph(pka[i]->text());
    }
    // The colours come from the copy taken in the constructor, not from the panels.
    for (int i = 0; i < 4; ++i)
        o.couleurs_especes[i] = couleurs_especes_[i];
    o.ph_initial_impose = CheckBox_ph_initial->isChecked();
    o.ph_initial = str_en_reel(Edit_ph_initial->text());
    o.volume_echantillon = reel_ph(Edit_Vol->text());
    o.conc_echantillon = reel_ph(Edit_Conc->text());
    o.conc_reactif = reel_ph(Edit_Reactif->text());
    o.reactif_acide = RadioGroup_acide_ou_base->ItemIndex() == 0;
    o.ph_virage[0] = str_en_reel(Edit4->text());
    o.ph_virage[1] = str_en_reel(Edit6->text());
    return o;
}

// Mirror of options(): an option added to one must be added to the other, with the same meaning
// for each radio index, such as 0 for an acid reagent. It only fills controls and does not redraw.
void TForm9_pH::afficher_options(const OptionsPh& o)
{
    // QString::number() keeps six significant digits and always writes a decimal point, so
    // 0.123456789 is shown, and later read back, as 0.123457.
    const auto nombre = [](double v) { return QString::number(v); };
    RadioGroup1->setItemIndex(o.style_courbe);
    Edit3->setText(o.epaisseur_courbe);
    RadioGroup2->setItemIndex(o.style_especes);
    Edit2->setText(o.epaisseur_especes);
    Edit_ajout_par->setText(o.resolution);
    CheckBox_derivee->setChecked(o.derivee_seconde);
    CheckBox1->setChecked(o.courbe_gran);
    Titre_CheckBox1->setChecked(o.titre_visible);
    Edit5->setText(o.titre);
    CheckBox3->setChecked(o.titre_gras);
    Edit1->setText(o.hauteur_titre);
    CheckBox_activite->setChecked(o.correction_activite);
    QLineEdit* activites[4] = {Edit_act_0, Edit_act_1, Edit_act_2, Edit_act_3};
    for (int i = 0; i < 4; ++i)
        activites[i]->setText(nombre(o.activites[i]));
    QCheckBox* cases_pka[3] = {CheckBox_pKa1, CheckBox_pKa2, CheckBox_pKa3};
    QLineEdit* pka[3] = {Edit_pKa1, Edit_pKa2, Edit_pKa3};
    for (int i = 0; i < 3; ++i) {
        cases_pka[i]->setChecked(o.pka_coches[i]);
        pka[i]->setText(nombre(o.pka[i]));
    }
    QLabel* panneaux[4] = {Panel_coul_A, Panel_coul_B, Panel_coul_C, Panel_coul_D};
    for (int i = 0; i < 4; ++i)
        poser_couleur_panneau(panneaux[i], o.couleurs_especes[i]);
    CheckBox_ph_initial->setChecked(o.ph_initial_impose);
    Edit_ph_initial->setText(nombre(o.ph_initial));
    Edit_Vol->setText(nombre(o.volume_echantillon));
    Edit_Conc->setText(nombre(o.conc_echantillon));
    Edit_Reactif->setText(nombre(o.conc_reactif));
    RadioGroup_acide_ou_base->setItemIndex(o.reactif_acide ? 0 : 1);
    Edit4->setText(nombre(o.ph_virage[0]));
    Edit6->setText(nombre(o.ph_virage[1]));
}

// Draws with the current options on a canvas handed in, and drops the result: resultat_ keeps
// describing the picture on screen, which the mouse handlers depend on.
void TForm9_pH::traite_canvas(QChar mode, Canvas& canvas, int larg, int haut)
{
    dessiner_ph(options(), mode, canvas, larg, haut, problemes_dessin);
}

// Same drawing for the screen, but the result is kept: the mouse read-out, the zoom and the marker
// all use its window and model, and the labels show its starting and equivalence texts.
void TForm9_pH::dessine_ecran(QChar mode, Canvas& canvas, int larg, int haut)
{
    resultat_ = dessiner_ph(options(), mode, canvas, larg, haut, problemes_dessin);
    Label2->setText(resultat_.texte_depart);
    Label8->setText(resultat_.texte_equivalences[0]);
    Label9->setText(resultat_.texte_equivalences[1]);
    Label10->setText(resultat_.texte_equivalences[2]);
    // The former marker is gone with the former drawing.
    marqueur_.reset();
}

// Entry point of each drawing. 'E' makes a fresh screen image, 'P' only goes through graphe(), and
// 'e', 'C' and 'F' draw over the image already shown; 'C' and 'F' then hand the window to the
// exporter. Other modes draw nothing.
void TForm9_pH::pH_graphe(QChar mode)
{
    tailles_ecran.initiales();
    switch (mode.unicode()) {
    case 'E':
        graphe(mode);
        suivre_image();
        break;
    case 'P':
        graphe(mode);
        break;
    case 'e':
    case 'C':
    case 'F':
        // Another drawing may have replaced the image widget since the last copy; without this,
        // the curve would be drawn over the old picture.
        if (Image1 != image_suivie_) suivre_image();
        if (image_ecran_.isNull() || Image1 == nullptr) {
            cree_image(QLatin1Char('e'));
            suivre_image();
        } else {
            // Over the image shown, at its own size.
            problemes_dessin.vider();
            {
                // The inner block ends the canvas before afficher_image() reads the image it
                // paints on.
                CanvasQPainter canvas(image_ecran_);
                dessine_ecran(QLatin1Char('e'), canvas, image_ecran_.width(), image_ecran_.height());
            }
            afficher_image();
            montrer_problemes();
        }
        if (mode != QLatin1Char('e') && liaisons().exporter_dessin) liaisons().exporter_dessin(*this, mode);
        break;
    default:
        break;
    }
    // The new image may differ in size from the former one, so it is placed again after each
    // drawing.
    disposer();
}

// A new screen image from the base: the window keeps its own copy, on which
// it draws over, and the marker and the rubber band in XOR.
void TForm9_pH::suivre_image()
{
    if (Image1 == nullptr) return;
    // copy() makes a deep copy, so XOR marks never reach the image held by the base class.
    image_ecran_ = image().copy();
    if (Image1 != image_suivie_) {
        image_suivie_ = Image1;
        // Without tracking, Qt reports moves only while a button is held, and the read-out would
        // stay still under a free mouse.
        Image1->setMouseTracking(true);
    }
    // The fresh copy holds no rubber band; a flag left true would make the next move draw one
    // where it means to erase.
    rectangle_trace_ = false;
}

void TForm9_pH::afficher_image()
{
    if (Image1) Image1->setPixmap(QPixmap::fromImage(image_ecran_));
}

void TForm9_pH::Button1Click()
{
    pH_graphe(QLatin1Char('E'));
}

void TForm9_pH::Button7Click()
{
    pH_graphe(QLatin1Char('e'));
}

void TForm9_pH::Button2Click()
{
    TFormDiagramme::Button2Click();
}

void TForm9_pH::BitBtn1Click()
{
    TFormDiagramme::BitBtn1Click();
}

void TForm9_pH::Button3Click()
{
    tailles_ecran.initiales();
    TFormDiagramme::Button3Click();
}

void TForm9_pH::Button4Click()
{
    if (liaisons().quitter_direct) liaisons().quitter_direct();
}

void TForm9_pH::Panel2Click()
{
    TFormDiagramme::Panel2Click();
}

// Multiplies the sample and reagent concentrations by the same factor and draws over the current
// picture, so the new curve lies on top of the former one. From 0.1, one step of √10 gives about
// 0.316 and two steps give 1. Each field is checked separately: one that is skipped does not stop
// the other.
void TForm9_pH::changer_concentrations(double facteur)
{
    for (QLineEdit* e : {Edit_Conc, Edit_Reactif}) {
        // A text that is not a number stays as typed: the drawing says what
        // is wrong with it rather than the button turning it into 0.
        double c = 0;
        if (!str_en_reel_strict(e->text(), c) || !std::isfinite(c)) continue;
        e->setText(reel_en_str_point(c * facteur));
    }
    pH_graphe(QLatin1Char('e'));
}

void TForm9_pH::SpeedButton5Click()
{
    changer_concentrations(1 / std::sqrt(10.0));
}

void TForm9_pH::SpeedButton4Click()
{
    changer_concentrations(std::sqrt(10.0));
}

// Thousandths of the image shown: its own width, whatever another window has
// since made of the shared drawing size.
int TForm9_pH::largeur_image() const
{
    return image_ecran_.isNull() ? tailles_ecran.larg : image_ecran_.width();
}

// Converts image pixels to thousandths. Both coordinates are divided by the width, so a thousandth
// has the same length on both axes: at a width of 800, the point (400, 200) becomes (500, 250). A
// width of zero gives (0, 0) instead of a division by zero.
QPoint TForm9_pH::en_milliemes(QPoint p) const
{
    const int l = largeur_image();
    if (l <= 0) return {};
    return {static_cast<int>(p.x() * 1000LL / l), static_cast<int>(p.y() * 1000LL / l)};
}

int TForm9_pH::en_pixels(int milliemes) const
{
    // Widened to 64 bits before the product, then cut towards zero: 500 thousandths of an 800
    // pixel image are 400 pixels.
    return static_cast<int>(milliemes * static_cast<long long>(largeur_image()) / 1000);
}

// Draws or erases the rubber band: the same call made twice restores the pixels. The corners are
// in image pixels, unlike marqueur_xor(), which takes thousandths. XOR with pure red flips only
// the red channel, so white turns to cyan and back.
void TForm9_pH::rectangle_xor(QPoint a, QPoint b)
{
    if (image_ecran_.isNull()) return;
    QPainter p(&image_ecran_);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 0, 0));
    // normalized() accepts a drag in any direction, where the second corner may lie above or to
    // the left of the first.
    p.drawRect(QRect(a, b).normalized());
}

// Draws or erases the marker in the same way; to erase it, the centre must be exactly the one it
// was drawn with, which is why marqueur_ keeps it.
void TForm9_pH::marqueur_xor(QPoint centre)
{
    if (image_ecran_.isNull()) return;
    QPainter p(&image_ecran_);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QColor aqua = en_qcolor(0xFFFF00);
    p.setPen(aqua);
    p.setBrush(aqua);
    // At least one pixel, because 5 thousandths of an image under 200 pixels wide would round down
    // to 0.
    const int r = std::max(1, en_pixels(rayon_marqueur));
    p.drawEllipse(QPoint(en_pixels(centre.x()), en_pixels(centre.y())), r, r);
}

// Paints the species shares as a stacked bar, A at the bottom and D at the top. With shares of
// 0.25 for A and 0.75 for B in 100 pixels, A fills rows 75 to 99 and B rows 0 to 74. Pixels lost
// to rounding stay white at the top.
void TForm9_pH::barre_especes(const EspecesPh& e)
{
    const int l = Image2->width(), h = Image2->height();
    QImage barre(l, h, QImage::Format_RGB32);
    barre.fill(Qt::white);
    QPainter p(&barre);
    const std::array<int, 4> hauteurs = hauteurs_barre_especes(e, h);
    int bas = h;
    for (int i = 0; i < 4; ++i) {
        const int part = hauteurs[static_cast<size_t>(i)];
        p.fillRect(0, bas - part, l, part, en_qcolor(couleurs_especes_[i]));
        bas -= part;
    }
    // The painter must let go of the image before it is converted to a pixmap.
    p.end();
    Image2->setPixmap(QPixmap::fromImage(barre));
}

// The left button only notes where a drag starts, in pixels; another button restores the default
// axes and redraws at once.
void TForm9_pH::FormMouseDown(Qt::MouseButton bouton, QPoint p)
{
    if (bouton == Qt::LeftButton) {
        glissement_en_cours = true;
        depart_glisse_ = dernier_glisse_ = p;
        rectangle_trace_ = false;
        return;
    }
    init_grille_axes_ph();
    Button1Click();
}

// Updates the read-out, then the rubber band, then the marker, all on the window's copy, and shows
// it once at the end. XOR does not depend on order, so band and marker can overlap and still be
// erased separately.
void TForm9_pH::FormMouseMove(QPoint p)
{
    const QPoint m = en_milliemes(p);
    const LectureSouris l = lecture_souris(resultat_, m.x(), m.y());
    Label_volume->setText(l.Label_volume);
    Label_pH->setText(l.Label_pH);
    QLabel* pc[4] = {Label_pc0, Label_pc1, Label_pc2, Label_pc3};
    for (int i = 0; i < 4; ++i)
        pc[i]->setText(l.Label_pc[i]);
    // Without a calculated pH the bar keeps its last picture, while the percentage texts are still
    // replaced.
    if (l.ph_calcule) barre_especes(l.especes);

    if (glissement_en_cours && p != dernier_glisse_) {
        // Erase the former band before drawing the new one; dernier_glisse_ must change only after
        // both, as it is the corner needed to erase.
        if (rectangle_trace_) rectangle_xor(depart_glisse_, dernier_glisse_);
        rectangle_xor(depart_glisse_, p);
        rectangle_trace_ = true;
        dernier_glisse_ = p;
    }

    const FenetrePh& f = resultat_.fenetre;
    // Outside the volume range of the window, or without a curve, the former marker stays where it
    // was.
    if (l.ph_calcule && l.volume >= f.v_mini && l.volume <= f.v_maxi) {
        if (marqueur_) marqueur_xor(*marqueur_);
        // The marker uses the calculated pH, not the cursor's, so it runs along the curve while
        // the mouse moves freely above or below it.
        const QPoint nouveau = point_ph(f, l.volume, l.pH);
        marqueur_xor(nouveau);
        marqueur_ = nouveau;
    }
    afficher_image();
}

// Ends a left drag: erases the band, writes the bounds into the axis grid and redraws from it. A
// plain click gives no zoom and so brings the default axes back. A release without a drag under
// way is ignored.
void TForm9_pH::FormMouseUp(Qt::MouseButton bouton, QPoint p)
{
    if (bouton != Qt::LeftButton || !glissement_en_cours) return;
    glissement_en_cours = false;
    if (rectangle_trace_) {
        rectangle_xor(depart_glisse_, dernier_glisse_);
        rectangle_trace_ = false;
    }
    const std::optional<ZoomPh> z = zoom_glisse(resultat_, en_milliemes(depart_glisse_), en_milliemes(p));
    if (z) {
        Grille::Lot lot(grille_axes_);
        // The first index picks the bound, 1 for the minimum and 2 for the maximum; the second
        // picks the axis, 1 for the volume and 2 for the pH.
        grille_axes_.setCells(1, 1, reel_en_str_point(z->v_mini));
        grille_axes_.setCells(2, 1, reel_en_str_point(z->v_maxi));
        grille_axes_.setCells(1, 2, reel_en_str_point(z->ph_mini));
        grille_axes_.setCells(2, 2, reel_en_str_point(z->ph_maxi));
    } else {
        ::init_grille_axes_ph(grille_axes_);
    }
    StringGrid1->repeindre();
    Button1Click();
}

// Places the panel against the right edge and gives the rest to the picture's scroll box. In a
// window 1200 wide, the 310 wide panel starts at 890; in one narrower than the panel, it starts at
// 0 and the box has no width.
void TForm9_pH::disposer()
{
    if (!Panel_pc1) return;
    const int l = Panel_pc1->width();
    Panel_pc1->setGeometry(std::max(0, width() - l), 0, l, height());
    defilement_panneau_->setGeometry(Panel_pc1->rect());
    ScrollBox->setGeometry(0, 0, std::max(0, width() - l), height());
    Panel_pc1->raise();
    // The image is placed in the box left of the panel, not under it.
    if (Image1 != nullptr && Image1->parentWidget() != nullptr) {
        const QSize boite = ScrollBox->viewport()->size();
        Image1->move(
            position_image(boite.width(), boite.height(), height(), Image1->width(), Image1->height()));
        // The image's parent must cover the whole image, or the scroll box could not reach its far
        // edges; it is never smaller than the visible box. An image 1000 wide at x = 10 in a box
        // of 890 needs 1010.
        Image1->parentWidget()->resize(std::max(boite.width(), Image1->x() + Image1->width()),
                                       std::max(boite.height(), Image1->y() + Image1->height()));
    }
}

void TForm9_pH::keyPressEvent(QKeyEvent* e)
{
    // Alt combinations go straight to the base class, so Alt+F4 keeps its system meaning instead
    // of redrawing.
    if (!(e->modifiers() & Qt::AltModifier)) {
        if (e->key() == Qt::Key_F4) {
            Button1Click();
            return;
        }
        if (e->key() == Qt::Key_Escape) {
            Panel2Click();
            return;
        }
        // No zoom buttons here: the size is the initial one at each drawing.
        if (e->key() == Qt::Key_PageDown || e->key() == Qt::Key_PageUp) return;
    }
    TFormDiagramme::keyPressEvent(e);
    disposer();
}

void TForm9_pH::keyReleaseEvent(QKeyEvent* e)
{
    // The edits redraw on their own Enter.
    const bool edit = qobject_cast<QLineEdit*>(focusWidget()) != nullptr;
    // Enter elsewhere in the window redraws on release. With an edit focused, returnPressed has
    // already done it, and a second drawing would follow without this test.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !edit) {
        Button1Click();
        return;
    }
    TFormDiagramme::keyReleaseEvent(e);
}

void TForm9_pH::closeEvent(QCloseEvent* e)
{
    // A drag left open would otherwise draw a rubber band at the first mouse move after the window
    // is shown again.
    glissement_en_cours = false;
    TFormDiagramme::closeEvent(e);
}

bool TForm9_pH::eventFilter(QObject* objet, QEvent* e)
{
    // A launcher's drawing made a new image: follow it at its first event
    // (it is painted, or the mouse enters it), which turns tracking on.
    if (objet == Image1 && Image1 != nullptr && Image1 != image_suivie_) {
        suivre_image();
        // Queued, because disposer() moves and resizes the very widget whose event is being
        // handled. With this window as context, Qt drops the call if the window is destroyed
        // first.
        QMetaObject::invokeMethod(
            this, [this] { disposer(); }, Qt::QueuedConnection);
    }
    return TFormDiagramme::eventFilter(objet, e);
}

bool TForm9_pH::souris_enfoncee(const QMouseEvent& m)
{
    const Qt::MouseButton b = m.button();
    const QPoint p = m.position().toPoint();
    // A redraw replaces the image under the event: it waits until the event is over.
    if (b == Qt::LeftButton)
        FormMouseDown(b, p);
    else
        QMetaObject::invokeMethod(
            this, [this, b, p] { FormMouseDown(b, p); }, Qt::QueuedConnection);
    return true;
}

// Runs at once, unlike a release: it only paints on the copy and swaps the pixmap, and does not
// replace the image widget.
bool TForm9_pH::souris_deplacee(const QMouseEvent& m)
{
    FormMouseMove(m.position().toPoint());
    return true;
}

bool TForm9_pH::souris_relachee(const QMouseEvent& m)
{
    // Button and position are copied because the event no longer exists when the queued call runs.
    // The call waits for the same reason as in souris_enfoncee(): FormMouseUp() redraws. A move
    // handled in between is harmless to the band, which is erased at its last drawn corner.
    const Qt::MouseButton b = m.button();
    const QPoint p = m.position().toPoint();
    QMetaObject::invokeMethod(
        this, [this, b, p] { FormMouseUp(b, p); }, Qt::QueuedConnection);
    return true;
}
