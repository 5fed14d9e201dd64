/*
 * Runs the Piper window: a column of controls bound to the drawing's fields, the mouse modes over
 * the image, and the ternary tools with their description file. A control writes its field at
 * once; the redraw goes through piper_graphe, which refreshes the edits, draws, lays the window
 * out and renews a working copy of the image. Marks and batch paint exist only in that copy and
 * end with the next drawing. The points known to the mouse are numbered by row at the last
 * drawing, so suivi_ translates them before the table is touched.
 */
#include "ui/diagrammes/diag_piper.h"
#include "core/projet.h"

#include "core/colonnes.h"
#include "core/groupe_logique.h"
#include "core/langue.h"
#include "core/legende.h"
#include "core/reglages_fenetres.h"
#include "core/selection.h"
#include "core/tableau.h"
#include "platform/invite.h"
#include "ui/commun/applique_langue.h"
#include "ui/widgets/groupe_radio.h"
#include "ui/widgets/vue_grille.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <array>

TForm3* Form3 = nullptr;

namespace {

// A radio group whose choice follows the field it edits, then redraws or
// updates as apres says.
RadioGroup* groupe_radio_piper(const QString& nom, const QString& titre, const QStringList& items, int& choix,
                               std::function<void()> apres, QWidget* parent)
{
    auto* g = new RadioGroup(nom, titre, items, choix, parent);
    g->suivre(choix, std::move(apres));
    return g;
}

} // namespace

namespace {

// Floating help of the option controls: messages of Memo1's three lines
// (0: the line emptied, -1: two blanks).
struct AideControle {
    // Object name of the control. construire_panneau finds the widget by it and eventFilter
    // compares it at each move, so renaming a control without its entry here silently loses its
    // help.
    const char* nom;
    std::array<int, 3> lignes;
};
// Searched from the top, first match wins. Controls of one subject, such as a caption and its
// edit, repeat the same numbers.
constexpr AideControle aides[] = {
    {"Button4", {355, 356, 357}},
    {"Button1", {358, 359, 360}},
    {"Button6", {0, 361, 0}},
    {"Button5", {0, 362, 0}},
    {"Label5", {365, 366, 0}},
    {"Legende_CheckBox1", {367, 368, 0}},
    {"CheckBox5", {367, 368, 0}},
    {"Label8", {369, 370, 371}},
    {"Label7", {0, 727, 0}},
    {"Edit11", {0, 727, 0}},
    {"Edit12", {0, 727, 0}},
    {"Label4", {374, 0, 0}},
    {"Label9", {374, 0, 0}},
    {"Edit1", {374, 0, 0}},
    {"Label3", {375, 0, 0}},
    {"Edit10", {375, 0, 0}},
    {"Label6", {309, 0, 0}},
    {"Edit8", {309, 0, 0}},
    {"Edit9", {309, 0, 0}},
    {"Label11", {376, 377, 378}},
    {"Exemple_CheckBox1", {376, 377, 378}},
    {"Exemple_CheckBox2", {376, 377, 378}},
    {"cercles_CheckBox1", {379, 380, 0}},
    {"CheckBox_aire", {379, 380, 0}},
    {"coul_croix_Panel3", {381, 0, 382}},
    {"Edit4", {383, -1, 0}},
    {"CheckBox1", {384, 385, 0}},
    {"CheckBox3", {386, 387, 0}},
    {"Titre_CheckBox1", {388, 0, 0}},
    {"Button7", {696, 697, 0}},
    {"Panel1", {0, 372, 373}},
    {"SpeedButton5", {0, 786, 0}},
    {"CheckBox_triangle_plein", {1095, 1096, 1097}},
    {"CheckBox8", {367, 368, 0}},
    {"Label32", {374, 0, 0}},
    {"Edit32", {374, 0, 0}},
    {"Label18", {375, 0, 0}},
    {"Edit20", {375, 0, 0}},
    {"Edit37", {375, 0, 0}},
};

// Controls side by side, one row of the panel.
void ajouter_ligne(QVBoxLayout* l, std::initializer_list<QWidget*> ws)
{
    auto* h = new QHBoxLayout;
    h->setSpacing(2);
    for (QWidget* w : ws)
        h->addWidget(w);
    l->addLayout(h);
}

// The typed numbers as the drawing's notes name them: by their controls.
NomsChampsPiper noms_champs_piper()
{
    NomsChampsPiper n;
    n.hauteur_titre = QStringLiteral("hauteur du titre, Edit5");
    n.hauteur_axes = QStringLiteral("hauteur des textes des axes, Edit11");
    n.hauteur_graduations = QStringLiteral("hauteur des graduations, Edit12");
    n.hauteur_etiquettes = QStringLiteral("hauteur des étiquettes, Edit1");
    n.hauteur_types_eaux = QStringLiteral("hauteur des types d'eaux, Edit1");
    n.hauteur_legende = QStringLiteral("hauteur des lignes de la légende, Edit10");
    n.legende_x = QStringLiteral("position de la légende, Edit8");
    n.legende_y = QStringLiteral("position de la légende, Edit9");
    n.facteur_bas = QStringLiteral("facteur, Edit17");
    n.facteur_droite = QStringLiteral("facteur, Edit18");
    n.facteur_gauche = QStringLiteral("facteur, Edit19");
    n.hauteur_sigles = QStringLiteral("taille des sigles, Edit27");
    return n;
}

QString texte_aide(int n)
{
    if (n == 0) return {};
    if (n < 0) return QStringLiteral("  ");
    return ww(n);
}

} // namespace

// The window's defaults are set before construire_panneau, because each control takes its first
// state from the field it edits. The lists of quantities and the first layout come last, since
// they need the finished panel.
TForm3::TForm3(Projet& projet, QWidget* parent)
    : TFormDiagramme(projet, parent), StringGrid2(projet.reglages.piper.groupes)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("P i p e r  "));
    // The window's own defaults, where the drawing's differ.
    titre_gras = false;
    texte_points = 2;
    cercles_couleur_groupe = true;
    couleur_etiquettes = 0x800000;
    couleur_cercles = rgb(41, 241, 101);
    police_options.nom = QStringLiteral("ARIAL");
    noms_champs = noms_champs_piper();

    init_fenetre_diagramme(QStringLiteral("Piper"));
    ajustement = Ajustement::fenetre_visible;
    init_grille_legende(StringGrid2);
    suivre_legende(this, projet_, StringGrid2);
    ReglagesPiper& rp = projet_.reglages.piper;
    // Only empty titles get a default; those already in the project are kept.
    if (rp.titre.isEmpty()) rp.titre = QStringLiteral("Diagramme de Piper");
    if (rp.titre_cations.isEmpty()) rp.titre_cations = QStringLiteral("Cations");
    if (rp.titre_anions.isEmpty()) rp.titre_anions = QStringLiteral("Anions");
    construire_panneau();
    // The wheel over the panel scrolls it: a list changes with the wheel only
    // once the user has clicked into it.
    for (QComboBox* liste : defilement_panneau_->widget()->findChildren<QComboBox*>()) {
        // With strong focus a list takes the focus by click or Tab but not by the wheel.
        // eventFilter relies on it: a list without the focus passes its wheel events to the panel.
        liste->setFocusPolicy(Qt::StrongFocus);
        liste->installEventFilter(this);
    }
    // The two widths start equal. largeur_panneau1_init is the normal width, largeur_colonne_ the
    // present one; comparing them tells whether the column has been widened.
    largeur_panneau1_init = Panel1->width();
    largeur_colonne_ = largeur_panneau1_init;
    raz_marques_xy();
    {
        // No label starts moved; that is no change to the data.
        const bool modifiees = projet_.donnees_modifiees;
        raz_marques_piper(projet_);
        projet_.donnees_modifiees = modifiees;
    }
    // Lets code outside this window toggle a sample's mark or ask for a redraw. Both functions
    // hold this window's address, so the destructor has to empty them.
    crochet_piper() = {[this](int ligne) { trianguler(ligne); }, [this] { Button1Click(); }};
    // The last ternary file, forgotten when it is gone; read when the layout is chosen.
    oublier_ternaire_disparu();
    // The lists were built empty. Filling them also selects the quantities held in the fields.
    remplir_grandeurs();
    disposer();
}

TForm3::~TForm3()
{
    // The views are children, destroyed after the members: they must not keep the grids.
    for (VueGrille* v : {ligne_StringGrid_vue, zone_StringGrid1_vue})
        if (v) v->setGrille(nullptr);
    // The hook outlives the window; a call left in it would reach a destroyed object.
    CrochetPiper& c = crochet_piper();
    c = {};
}

// The option column under construction and the makers of its controls: each
// control is named like the component it stands for.
struct PanneauPiper {
    // Receiver of the connections, so that they end with the window.
    TForm3* f;
    Projet& projet; // the window's, marked modified by the persisted texts
    // Parent of each control made here, the widget inside the scroll area.
    QWidget* contenu;
    QVBoxLayout* l;

    // Controls side by side, one row of the column.
    void ligne(std::initializer_list<QWidget*> ws) { ajouter_ligne(l, ws); }
    std::function<void()> redessin() const
    {
        // The window's pointer is copied into the function instead of this: the maker is a local
        // variable of construire_panneau and is gone long before a control is used.
        return [f = f] { f->Button1Click(); };
    }

    template <typename Action> QPushButton* bouton(const char* nom, const QString& texte, Action action)
    {
        auto* b = new QPushButton(texte, contenu);
        b->setObjectName(QLatin1String(nom));
        QObject::connect(b, &QPushButton::clicked, f, action);
        return b;
    }
    QLabel* etiquette(const char* nom, const QString& texte)
    {
        auto* e = new QLabel(texte, contenu);
        e->setObjectName(QLatin1String(nom));
        // Tracking makes moves arrive with no button pressed, which the floating help needs.
        e->setMouseTracking(true);
        return e;
    }
    // Binds a check box to a field held by reference, so the field must live as long as the box.
    // The field is written before apres runs, and a redraw started there already sees the new
    // value.
    QCheckBox* case_(const char* nom, const QString& texte, bool& champ, const std::function<void()>& apres)
    {
        auto* c = new QCheckBox(texte, contenu);
        c->setObjectName(QLatin1String(nom));
        // Set before the connection is made, so building the panel starts no redraw.
        c->setChecked(champ);
        c->setMouseTracking(true);
        QObject::connect(c, &QCheckBox::toggled, f, [&champ, apres](bool v) {
            champ = v;
            if (apres) apres();
        });
        return c;
    }
    // An edit bound to a text; Enter redraws when asked; persisted texts mark the data modified.
    QLineEdit* edit(const char* nom, QString& champ, bool entree_redessine, bool garde_projet = false)
    {
        auto* e = new QLineEdit(champ, contenu);
        e->setObjectName(QLatin1String(nom));
        e->setMouseTracking(true);
        // textEdited comes from the user's typing and not from setText. The program can therefore
        // put a text back into the edit without marking the data modified.
        QObject::connect(e, &QLineEdit::textEdited, f,
                         [&champ, garde_projet, &projet = projet](const QString& t) {
                             champ = t;
                             if (garde_projet) projet.donnees_modifiees = true;
                         });
        if (entree_redessine)
            QObject::connect(e, &QLineEdit::returnPressed, f, [f = f] { f->Button1Click(); });
        return e;
    }
    // Makes a colour swatch. The colour is not changed from here: eventFilter recognises the
    // swatch by its object name and opens the chooser on a right press.
    QFrame* panneau_couleur(const char* nom, Couleur& couleur, bool redessine)
    {
        auto* p = new QFrame(contenu);
        p->setObjectName(QLatin1String(nom));
        p->setFrameShape(QFrame::Box);
        p->setFixedSize(30, 18);
        poser_couleur_panneau(p, couleur);
        p->setProperty("redessine", redessine);
        p->installEventFilter(f);
        p->setMouseTracking(true);
        return p;
    }
};

// Builds the panel as a scroll area holding two columns side by side: cote_ on the left, empty at
// first, and colonne_ with the options. The parts then add their rows to colonne_ from top to
// bottom, so their order in the list is the order on screen.
void TForm3::construire_panneau()
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setToolTip(QStringLiteral("Redessiner après chaque MODIFICATION"));
    Panel1->resize(339, height());
    defilement_panneau_ = new QScrollArea(Panel1);
    defilement_panneau_->setObjectName(QStringLiteral("defilement_panneau"));
    defilement_panneau_->setWidgetResizable(true);
    defilement_panneau_->setFrameShape(QFrame::NoFrame);
    auto* contenu = new QWidget;
    auto* h = new QHBoxLayout(contenu);
    h->setContentsMargins(4, 4, 4, 4);
    h->setSpacing(4);
    cote_ = new QVBoxLayout;
    cote_->setSpacing(0);
    // The stretch stays below whatever is inserted at index 0, which keeps the ternary tools at
    // the top of this column.
    cote_->addStretch(1);
    h->addLayout(cote_);
    auto* l = new QVBoxLayout;
    l->setSpacing(2);
    h->addLayout(l, 1);
    colonne_ = l;
    defilement_panneau_->setWidget(contenu);

    // Needed during the building only; the controls it makes belong to contenu.
    PanneauPiper panneau{this, projet_, contenu, l};
    // The column from top to bottom, part by part.
    for (void (TForm3::*partie)(PanneauPiper&) :
         {&TForm3::construire_commandes, &TForm3::construire_modes, &TForm3::construire_titres,
          &TForm3::construire_textes, &TForm3::construire_legende, &TForm3::construire_types_eaux,
          &TForm3::construire_fin})
        (this->*partie)(panneau);

    // Runs after the parts, because findChild sees only controls that exist already. An entry
    // without a control is passed over.
    for (const AideControle& a : aides)
        if (auto* w = findChild<QWidget*>(QLatin1String(a.nom))) {
            w->setMouseTracking(true);
            w->installEventFilter(this);
        }
}

// Exports, printing, leaving, redrawing.
void TForm3::construire_commandes(PanneauPiper& p)
{
    Button2 = p.bouton("Button2", QStringLiteral("Enregistrer l'image"),
                       [this] { TFormDiagramme::Button2Click(); });
    BitBtn1 =
        p.bouton("BitBtn1", QStringLiteral("Presse papier"), [this] { TFormDiagramme::BitBtn1Click(); });
    p.ligne({Button2, BitBtn1});
    Button3 = p.bouton("Button3", QStringLiteral("Imprimer"), [this] {
        TFormDiagramme::Button3Click();
        // The window is laid out again once printing is over.
        disposer();
    });
    Quitter_Button7 = p.bouton("Quitter_Button7", QStringLiteral("Quitter"), [] {
        if (liaisons().quitter_programme) liaisons().quitter_programme();
    });
    // The table button goes through RetourBouttonClick, not straight to the base class, so the
    // mouse mode is put back to the first one on leaving.
    Panel2 = p.bouton("Panel2", QStringLiteral("Tableau"), [this] { RetourBouttonClick(); });
    poser_couleur_panneau(Panel2, rgb(0, 255, 255));
    p.ligne({Button3, Quitter_Button7, Panel2});
    Button1 = p.bouton("Button1", QStringLiteral("Valider"), [this] { Button1Click(); });
    Button1->setToolTip(QStringLiteral("après chaque modification : REDESSINER [F4]"));
    Button5 = p.bouton("Button5", QStringLiteral("+"), [this] { Button5Click(); });
    Button5->setToolTip(QStringLiteral("[PageDown]"));
    Button6 = p.bouton("Button6", QStringLiteral("-"), [this] { Button6Click(); });
    Button6->setToolTip(QStringLiteral("[PageUp]"));
    p.ligne({Button1, Button5, Button6});
}

// Mouse modes, layout and colour mode.
void TForm3::construire_modes(PanneauPiper& p)
{
    modes_souris_ = new QButtonGroup(this);
    modes_souris_->setExclusive(true);
    const char* bulles[] = {"Déplacement du dessin", "Déplacement de la légende",
                            "Déplacement des étiquettes", "Etiquettes à leur place", "Affectation par lot"};
    QToolButton* modes[5];
    for (int i = 0; i < 5; ++i) {
        modes[i] = new QToolButton(p.contenu);
        modes[i]->setObjectName(QStringLiteral("SpeedButton%1").arg(i + 1));
        modes[i]->setText(QString::number(i + 1));
        modes[i]->setToolTip(QString::fromUtf8(bulles[i]));
        modes[i]->setCheckable(true);
        modes[i]->setMouseTracking(true);
        // Button ids run from 1 to 5. The click handler below tests them and curseur_du_mode uses
        // them as an index, so a mode added or moved here must be changed there too.
        modes_souris_->addButton(modes[i], i + 1);
    }
    SpeedButton1 = modes[0];
    SpeedButton2 = modes[1];
    SpeedButton3 = modes[2];
    SpeedButton4 = modes[3];
    SpeedButton5 = modes[4];
    SpeedButton1->setChecked(true);
    // idClicked answers clicks, not setChecked, so RetourBouttonClick can reset the mode without a
    // redraw. Mode 1 redraws and mode 4 offers to put the labels back. The cursor is set last,
    // because a redraw may have changed the image widget it applies to.
    connect(modes_souris_, &QButtonGroup::idClicked, this, [this](int id) {
        if (id == 1) Button1Click();
        if (id == 4) SpeedButton4Click();
        curseur_du_mode();
    });
    p.ligne({SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5});

    // The position of an item is the value of disposition: 0 global, 1 cations, 2 anions, 3
    // ternary. ChoixClick and trianguler test these numbers, so the order must not change.
    Choix_groupe = groupe_radio_piper(
        QStringLiteral("Choix"), QStringLiteral("Diagramme"),
        {QStringLiteral("Global"), QStringLiteral("Cations"), QStringLiteral("Anions"),
         QStringLiteral("Ternaire")},
        disposition, [this] { ChoixClick(); }, p.contenu);
    RadioGroup1_groupe = groupe_radio_piper(QStringLiteral("RadioGroup1"), QString(),
                                            {QStringLiteral("couleur"), QStringLiteral("n && b"),
                                             QStringLiteral("gris"), QStringLiteral("transparent")},
                                            mode_couleur, p.redessin(), p.contenu);
    p.ligne({Choix_groupe, RadioGroup1_groupe});
}

// Titles, font, the table beside the diagram.
void TForm3::construire_titres(PanneauPiper& p)
{
    const auto redessiner = p.redessin();
    ReglagesPiper& rp = projet_.reglages.piper;
    // Enter in Edit5 does not redraw; the height typed there waits for the next redraw.
    p.ligne({p.case_("Titre_CheckBox1", QStringLiteral("Titre du diagramme"), titre_montre, redessiner),
             p.case_("CheckBox2", QStringLiteral("Gras"), titre_gras, redessiner),
             p.edit("Edit5", hauteur_titre, false)});
    Edit2_edit = p.edit("Edit2", rp.titre, false, true);
    p.l->addWidget(Edit2_edit);
    p.ligne({p.edit("Edit6", rp.titre_cations, false, true), p.edit("Edit7", rp.titre_anions, false, true)});
    Titre2_Edit3_edit = p.edit("Titre2_Edit3", rp.titre2, true, true);
    // A second connection on the same edit passes the title on to the hook. The first one, made
    // inside edit, has run by then, so the project already holds the new text. A title arriving
    // from outside is set with setText and does not come back through here.
    connect(Titre2_Edit3_edit, &QLineEdit::textEdited, this, [](const QString& t) {
        if (liaisons().titre_principal_modifie) liaisons().titre_principal_modifie(t);
    });
    p.ligne({p.case_("Titre2_CheckBox1", QStringLiteral("Titre 2"), titre2_montre, redessiner),
             Titre2_Edit3_edit});

    Button8_bouton = p.bouton("Button8", QStringLiteral("Fonte"), [this] { Button8Click(); });
    Button8_bouton->setFont(QFont(QStringLiteral("Arial")));
    Button7 = p.bouton("Button7", QStringLiteral("Tableau + diagramme"), [this] { Button7Click(); });
    Button7->setToolTip(QStringLiteral("visualise le lien tableau-diagramme "));
    p.ligne({Button8_bouton, Button7});
    p.l->addWidget(p.case_("CheckBox3", QStringLiteral("Masquer Ca, Cl... "), masquer_ions, redessiner));
}

// Sample texts.
void TForm3::construire_textes(PanneauPiper& p)
{
    const auto redessiner = p.redessin();
    // The position chosen goes into texte_points; 0 means no text beside the points, a case
    // FormMouseDown tests before it looks for a sample.
    RadioGroup2_groupe =
        groupe_radio_piper(QStringLiteral("RadioGroup2"), QStringLiteral("Sigle d'affichage"),
                           {QStringLiteral("rien"), QStringLiteral("libellé"), QStringLiteral("nom"),
                            QStringLiteral("n°"), QStringLiteral("date")},
                           texte_points, redessiner, p.contenu);
    p.l->addWidget(RadioGroup2_groupe);
    QLineEdit* edit13 = p.edit("Edit13", angle_etiquettes, true);
    edit13->setToolTip(QStringLiteral("Angle d'écriture"));
    p.ligne({p.etiquette("Label4", QStringLiteral("Taille")), p.edit("Edit1", hauteur_etiquettes, true),
             edit13,
             p.case_("CheckBox4", QStringLiteral("Transparent"), etiquettes_transparentes, redessiner)});
    // A right press on the swatch changes the label colour and redraws.
    p.ligne({p.case_("CheckBox5", QString(), une_couleur, redessiner),
             p.panneau_couleur("coul_font_Panel3", couleur_etiquettes, true)});
}

// Legend and the sizes of the axis texts.
void TForm3::construire_legende(PanneauPiper& p)
{
    Edit8_edit = p.edit("Edit8", legende_x, false);
    Edit9_edit = p.edit("Edit9", legende_y, false);
    // The legend's position is kept as text and set by dragging or by a ternary file. The two
    // edits stay hidden but must exist, since remettre_reglages finds them by name.
    Edit8_edit->hide();
    Edit9_edit->hide();
    p.ligne({p.case_("Legende_CheckBox1", QStringLiteral("Légende"), legende_montree, p.redessin()),
             p.etiquette("Label3", QStringLiteral("Taille")), p.edit("Edit10", hauteur_legende, true),
             Edit8_edit, Edit9_edit});
    // Enter does not redraw from these two sizes, unlike the legend's size above.
    p.ligne({p.etiquette("Label7", QStringLiteral("Tailles")), p.edit("Edit11", hauteur_axes, false),
             p.edit("Edit12", hauteur_graduations, false)});
}

// Water types, circles, nitrate, triangles.
void TForm3::construire_types_eaux(PanneauPiper& p)
{
    const auto redessiner = p.redessin();
    p.l->addWidget(p.etiquette("Label11", QStringLiteral("Types d'eaux")));
    p.ligne({p.case_("Exemple_CheckBox1", QStringLiteral("dessinés avant les polygones"), types_eaux_avant,
                     redessiner),
             p.case_("Exemple_CheckBox2", QStringLiteral("dessinés après"), types_eaux_apres, redessiner)});
    p.ligne({p.case_("cercles_CheckBox1", QStringLiteral("Cercles : D,A="), cercles, redessiner),
             p.etiquette("Label5", QStringLiteral("TDS x ")), p.edit("Edit3", facteur_cercles, true),
             p.edit("Edit4", epaisseur_cercles, true),
             p.panneau_couleur("coul_croix_Panel3", couleur_cercles, false)});
    // The two boxes redraw at once, while the colour swatch of the circles above waits for the
    // next redraw.
    p.ligne({p.case_("CheckBox1", QStringLiteral("Couleur groupe"), cercles_couleur_groupe, redessiner),
             p.case_("CheckBox_aire", QStringLiteral("Aire proporrtionnelle"), cercles_aire, redessiner)});
    // The triangles box redraws by itself only below 300 samples; from 300 on the field changes
    // and the user asks for the drawing. The count is read when the box is clicked, not when it is
    // built.
    p.ligne({p.case_("CheckBox_no3", QStringLiteral("sans NO3-"), sans_no3, redessiner),
             p.case_("CheckBox_triangle_plein", QStringLiteral("triangles -----___"), triangles_pleins,
                     [this] { redessiner_si(projet_.nb_analyse < 300); })});
    // One action serves both groups, because the title depends on the two orientations together.
    const auto orientation = [this] { orientation_changee(); };
    RadioGroup3_groupe = groupe_radio_piper(
        QStringLiteral("RadioGroup3_cations"), QStringLiteral("Triangle cations"),
        {QStringLiteral("  Ca    + Mg"), QStringLiteral("Na+K + Mg"), QStringLiteral("Na+K + Ca")},
        orientation_cations, orientation, p.contenu);
    RadioGroup4_groupe =
        groupe_radio_piper(QStringLiteral("RadioGroup4_anions"), QStringLiteral("Triangle anions"),
                           {QStringLiteral("Cl+NO3 + SO4"), QStringLiteral("Cl+NO3 + HCO3+CO3"),
                            QStringLiteral("SO4      + HCO3+CO3 ")},
                           orientation_anions, orientation, p.contenu);
    p.ligne({RadioGroup3_groupe, RadioGroup4_groupe});
}

// The ternary tools, the group table, the help and the export status.
void TForm3::construire_fin(PanneauPiper& p)
{
    // The ternary tools take this place when "Ternaire" is chosen.
    roche_Panel3 = new QFrame(p.contenu);
    roche_Panel3->setObjectName(QStringLiteral("roche_Panel3"));
    poser_couleur_panneau(roche_Panel3, rgb(172, 118, 68));
    roche_Panel3->setMinimumHeight(40);
    roche_Panel3->hide();
    p.l->addWidget(roche_Panel3);
    // Remembered so that placer_ternaire can put the tools back at the same height after they have
    // been beside the options. Rows added later come below and do not shift this index.
    place_ternaire_ = p.l->indexOf(roche_Panel3);
    construire_panneau_ternaire();

    // Text and visibility are set by dessine_ecran, from the number of samples the drawing left
    // out.
    Label_laissees = p.etiquette("Label_laissees", QString());
    Label_laissees->setWordWrap(true);
    Label_laissees->hide();
    p.l->addWidget(Label_laissees);
    Button4 = p.bouton("Button4", QStringLiteral("Options de formes et de couleurs des groupes"),
                       [this] { Button4Click(); });
    p.l->addWidget(Button4);
    construire_grille();
    // The stretch gives the spare height of the column to the group table.
    p.l->addWidget(StringGrid2_vue, 1);

    Memo1 = new QPlainTextEdit(p.contenu);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringLiteral("aide\ncontextuelle\nen ligne"));
    Memo1->setFixedHeight(64);
    {
        QPalette palette = Memo1->palette();
        palette.setColor(QPalette::Base, QColor(0, 255, 255));
        Memo1->setPalette(palette);
    }
    p.l->addWidget(Memo1);
    Label1 = p.etiquette("Label1", QString());
    Label2 = p.etiquette("Label2", QString());
    // These two labels receive the pointer's coordinates from FormMouseMove but are not shown.
    Label1->hide();
    Label2->hide();
    p.l->addWidget(Label1);
    p.l->addWidget(Label2);
    p.etiquette("Label6", QString())->hide();
}

void TForm3::construire_grille()
{
    StringGrid2_vue = new VueGrille(Panel1);
    StringGrid2_vue->setObjectName(QStringLiteral("StringGrid2"));
    StringGrid2_vue->setGrille(&StringGrid2);
    StringGrid2_vue->setEditionEnPlace(true);
    StringGrid2_vue->setMinimumHeight(200);
    // Columns 0 and 1 show a group's fill and border colours instead of text, the row number being
    // the index in couleurs_groupes. The heading row, the other columns and rows beyond the array
    // return nullopt and have no style of their own.
    StringGrid2_vue->setPeintre([this](int col, int row) -> std::optional<VueGrille::StyleCellule> {
        if (row < 1 || col > 1 || row >= static_cast<int>(projet_.reglages.couleurs_groupes.size()))
            return std::nullopt;
        const CouleursGroupe& c = projet_.reglages.couleurs_groupes[static_cast<size_t>(row)];
        return VueGrille::StyleCellule{en_qcolor(col == 0 ? c.fond : c.bord), Qt::black, false, std::nullopt};
    });
    StringGrid2_vue->activerSouris();
    connect(StringGrid2_vue, &VueGrille::celluleDoubleCliquee, this,
            [this](int col, int row) { StringGrid2DblClick(col, row); });
    connect(StringGrid2_vue, &VueGrille::celluleEnfoncee, this,
            [this](int col, int row, Qt::MouseButton bouton, Qt::KeyboardModifiers) {
                // The bounds are checked before the array is indexed. Only a right press opens the
                // colour chooser; other buttons leave the colours alone.
                if (bouton != Qt::RightButton || row < 1 ||
                    row >= static_cast<int>(projet_.reglages.couleurs_groupes.size()))
                    return;
                if (col == 0)
                    choisir_couleur(projet_.reglages.couleurs_groupes[static_cast<size_t>(row)].fond, nullptr,
                                    false);
                if (col == 1)
                    choisir_couleur(projet_.reglages.couleurs_groupes[static_cast<size_t>(row)].bord, nullptr,
                                    false);
                StringGrid2_vue->repeindre();
            });
    // The help for a cell goes straight into the memo, because it depends on column and row and
    // cannot come from the fixed table of controls.
    connect(StringGrid2_vue, &VueGrille::celluleSurvolee, this, [this](int col, int row) {
        const QStringList a = aide_grille_legende(StringGrid2, col, row);
        Memo1->setPlainText(a.join(QLatin1Char('\n')));
    });
    // The key comes by reference; F9 is set to zero after it has been dealt with.
    StringGrid2_vue->sur_touche_enfoncee = [this](int& touche, Qt::KeyboardModifiers) {
        if (touche == Qt::Key_F9) {
            StringGrid2Touche(touche);
            touche = 0;
        }
    };
    StringGrid2_vue->sur_edition_validee = [this](int, int) { projet_.donnees_modifiees = true; };
    // Watched for the loss of focus, which is when the group table is copied to the others.
    StringGrid2_vue->installEventFilter(this);
}

// Places the panel at the right edge and gives the rest of the window to the drawing. It is called
// after each drawing and whenever a control appears or goes, so calling it again with nothing
// changed must give the same layout.
void TForm3::disposer()
{
    // Longer captions (another language) widen the column rather than being cut.
    const int marge =
        defilement_panneau_->verticalScrollBar()->sizeHint().width() + 2 * defilement_panneau_->frameWidth();
    const QMargins m = defilement_panneau_->widget()->layout()->contentsMargins();
    const int besoin = colonne_->minimumSize().width() + m.left() + m.right() + marge;
    // If the column has its normal width, that width grows as well, so that the two stay equal and
    // Button4Click still sees an unwidened column. With 339 and a need of 360 both become 360; a
    // column opened to 500 stays as it is.
    if (largeur_colonne_ < besoin) {
        if (largeur_colonne_ == largeur_panneau1_init) largeur_panneau1_init = besoin;
        largeur_colonne_ = besoin;
    }
    // The ternary tools go beside the options where the drawing keeps a square
    // of the window's height: the whole panel then fits without scrolling.
    const int large_ternaire =
        std::max(roche_Panel3->minimumSizeHint().width(), largeur_colonne_ - marge) + 4;
    // With a column of 339 and tools of 350, a window 1600 by 900 leaves 911 for the drawing, at
    // least its height, so the tools go beside. At a width of 1500 only 811 remain and they stay
    // in the column. isHidden is used because it also answers correctly before the window is
    // shown.
    const bool a_cote = !roche_Panel3->isHidden() && width() - largeur_colonne_ - large_ternaire >= height();
    placer_ternaire(a_cote);
    Panel1->resize(largeur_colonne_ + (a_cote ? large_ternaire : 0), Panel1->height());
    const int l = Panel1->width();
    // In a window narrower than the panel the left edge stays at 0, and the drawing's width below
    // falls to 0 rather than becoming negative.
    Panel1->setGeometry(std::max(0, width() - l), 0, l, height());
    defilement_panneau_->setGeometry(Panel1->rect());
    ScrollBox->setGeometry(0, 0, std::max(0, width() - l), height());
    Panel1->raise();
    // The window's new size changed the drawing's: it is drawn again at that size.
    if (isVisible() && !image().isNull() && image().size() != QSize(tailles_ecran.larg, tailles_ecran.haut))
        QTimer::singleShot(0, this, [this] {
            // The sizes are compared again when the timer fires: a redraw queued earlier may have
            // brought them together, or the window may have been hidden. The delay also keeps
            // piper_graphe, which calls disposer, from being started inside it.
            if (isVisible() && image().size() != QSize(tailles_ecran.larg, tailles_ecran.haut))
                piper_graphe(QLatin1Char('E'));
        });
}

void TForm3::placer_ternaire(bool a_cote)
{
    // The layout that holds the frame tells which side it is on; nothing is moved when it is there
    // already. disposer can thus call this at each layout.
    if (a_cote == (cote_->indexOf(roche_Panel3) >= 0)) return;
    QVBoxLayout* depuis = a_cote ? colonne_ : cote_;
    // This takes the frame out of the layout only. Its parent remains the same widget, so it is
    // neither destroyed nor hidden between the two columns.
    depuis->removeWidget(roche_Panel3);
    if (a_cote)
        cote_->insertWidget(0, roche_Panel3);
    else
        colonne_->insertWidget(place_ternaire_, roche_Panel3);
    // Beside the options its tables give up room to fit the window's height;
    // in the column that scrolls they keep the height of what they hold.
    const auto hauteur = a_cote ? QSizePolicy::Preferred : QSizePolicy::Minimum;
    for (QWidget* w : {static_cast<QWidget*>(roche_Panel3), static_cast<QWidget*>(Panel3_panneau)})
        w->setSizePolicy(QSizePolicy::Preferred, hauteur);
}

// Draws for an output other than the screen. It works on a copy of the points, so that a drawing
// of another size does not replace the ones the mouse uses.
void TForm3::traite_canvas(QChar mode, Canvas& canvas, int larg, int haut)
{
    CopiePointsPiper copie(projet_);
    traite_canvas(mode, canvas, larg, haut, copie.points());
}

// Common end of both kinds of drawing. The window passes itself as the source of the options,
// together with the group table and the ternary definition built afresh from the grids.
void TForm3::traite_canvas(QChar mode, Canvas& canvas, int larg, int haut, PointsPiper& points)
{
    dessiner_piper(projet_, *this, StringGrid2, mode, canvas, larg, haut, points, problemes_dessin,
                   definition_ternaire());
}

void TForm3::dessine_ecran(QChar mode, Canvas& canvas, int larg, int haut)
{
    ReglagesFenetres& rf = projet_.reglages;
    // The order anions, diamond, cations is the one FormMouseUp uses to choose a table by index.
    const EtiquettesSuivies::Tables tables{&rf.points_anions, &rf.points_losange, &rf.points_cations};
    // Moved labels are carried to the current rows while suivi_ still holds the previous drawing.
    // Only then are the rows photographed anew; in the other order each row would be found at its
    // own place and the labels would stay with the old numbers.
    etiquettes_.suivre(tables, suivi_, projet_.nb_analyse);
    suivi_.photographier();
    PointsPiper ecran = points_piper_ecran(projet_);
    traite_canvas(mode, canvas, larg, haut, ecran);
    nb_points = ecran.nb_points;
    Label_laissees->setText(QString::number(ecran.laissees) + ww(2062));
    Label_laissees->setVisible(ecran.laissees > 0);
    // Taken after the drawing, as the state the next suivre compares with to see whether someone
    // else has written the labels.
    etiquettes_.retenir(tables, projet_.nb_analyse);
}

// The usual way to redraw. The edits are refreshed first; the layout follows the drawing, and the
// working copy is made last from the image just produced.
void TForm3::piper_graphe(QChar mode)
{
    remettre_reglages();
    graphe(mode);
    disposer();
    synchroniser_image();
}

// Puts the fields back into their edits, for changes that did not come from typing, such as a
// project read or a legend dragged. An edit that already shows the right text is not touched,
// because setText would send the cursor to its end while the user types.
void TForm3::remettre_reglages()
{
    const ReglagesPiper& rp = projet_.reglages.piper;
    const std::pair<const char*, const QString*> champs[] = {
        {"Edit2", &rp.titre},         {"Edit6", &rp.titre_cations}, {"Edit7", &rp.titre_anions},
        {"Titre2_Edit3", &rp.titre2}, {"Edit8", &legende_x},        {"Edit9", &legende_y}};
    for (auto [nom, texte] : champs)
        if (auto* e = findChild<QLineEdit*>(QLatin1String(nom)); e && e->text() != *texte) {
            const QSignalBlocker bloque(e);
            e->setText(*texte);
        }
}

const QImage& TForm3::image_affichee()
{
    synchroniser_image();
    return image_ecran_;
}

void TForm3::synchroniser_image()
{
    // Nothing is done while both the drawing and the widget that shows it are the ones seen last
    // time. The widget is compared too, because the info label and the mouse tracking belong to
    // it.
    if (Image1 == nullptr || (image().cacheKey() == cle_image_ && Image1 == image1_vue_)) return;
    // Marks and batch paint go on this copy; the drawing's own image stays as it was drawn.
    image_ecran_ = image().copy();
    // The key is that of the drawing, since the copy has its own. Key and widget are recorded
    // before the highlight at the end: trianguler calls back here and must find nothing left to
    // do, or the two would call each other without end.
    cle_image_ = image().cacheKey();
    image1_vue_ = Image1;
    // The new copy carries no mark. A mark kept in the list would be drawn, not erased, by its
    // next XOR.
    marques_.clear();
    // A fresh drawing carries no batch paint.
    mode_lot = false;
    peinture_lot = false;
    panneau_info_piper = new QLabel(Image1);
    panneau_info_piper->setObjectName(QStringLiteral("panneau_info_piper"));
    panneau_info_piper->resize(220, 15);
    panneau_info_piper->setAutoFillBackground(true);
    panneau_info_piper->hide();
    Image1->setMouseTracking(true);
    // The highlighted sample stays highlighted through a redraw.
    if (projet_.ligne_piper_surlignee > 0) trianguler(projet_.ligne_piper_surlignee);
}

void TForm3::afficher_image()
{
    if (Image1) Image1->setPixmap(QPixmap::fromImage(image_ecran_));
}

// Toggles the mark of a sample, given by its current row. At most one mark stays: calling with the
// marked row removes it, and calling with another row removes it and draws the new one. Layouts
// other than the global one have no marks.
void TForm3::trianguler(int ligne)
{
    synchroniser_image();
    if (Image1 == nullptr || disposition != 0) return;
    constexpr Couleur couleur = 0xFFFF00;
    for (qsizetype k = 0; k < marques_.size(); ++k) {
        if (marques_[k].ligne == ligne) {
            // The same polygon drawn twice with XOR gives back the first pixels, so no repaint of
            // the drawing is needed. It is also why the vertices are stored: they must be exactly
            // those drawn.
            xor_polyligne(image_ecran_, marques_[k].sommets, couleur);
            marques_.removeAt(k);
            afficher_image();
            return;
        }
    }
    // Marks left by a row forgotten since (deactivation, a sort) go first.
    for (const Marque& m : std::as_const(marques_))
        xor_polyligne(image_ecran_, m.sommets, couleur);
    marques_.clear();
    const ReglagesFenetres& rf = projet_.reglages;
    const TablesPiper t{rf.points_anions, rf.points_losange, rf.points_cations};
    // The point tables are numbered by row at the drawing, so the current row is translated first.
    // A sample that was not drawn gives row 0; an empty triangle adds no mark.
    const QPolygon p = triangle_echantillon(t, suivi_.ligne_au_dessin(ligne));
    if (!p.isEmpty()) {
        xor_polyligne(image_ecran_, p, couleur);
        marques_.append({ligne, p});
    }
    afficher_image();
}

int TForm3::point_le_plus_proche(int x, int y, QChar& code) const
{
    const ReglagesFenetres& rf = projet_.reglages;
    const TablesPiper t{rf.points_anions, rf.points_losange, rf.points_cations};
    // Labels are looked for instead of points only while one is being dragged in mode 3.
    // FormMouseDown therefore sets glissement_en_cours before it asks for the nearest one. The
    // result is a row of the last drawing, not of the table as it is now.
    const bool etiquettes = glissement_en_cours && SpeedButton3->isChecked();
    return ::point_le_plus_proche(t, projet_.nb_analyse, x, y, etiquettes, 0, echelle_ecran(), code);
}

// Paints the selection colour round the pointer on the working copy. The pixels themselves are the
// selection: lot_peint later reads the chosen samples from them.
void TForm3::colorer_zone_groupe(int x, int y)
{
    synchroniser_image();
    if (image_ecran_.isNull()) return;
    peindre_selection(image_ecran_, x, y, dim(20), projet_.couleur_selection);
    // Tells choix_groupe_ferme that a redraw is needed to remove the paint, and FormActivate that
    // the batch has to be kept.
    peinture_lot = true;
    afficher_image();
}

// Finds the samples whose points lie under the batch paint. The rows read from the image are those
// of the drawing; each is translated to its current row, and samples deleted or edited since are
// dropped.
QList<int> TForm3::lot_peint()
{
    const ReglagesFenetres& rf = projet_.reglages;
    const TablesPiper t{rf.points_anions, rf.points_losange, rf.points_cations};
    QList<int> lignes;
    for (int i : lignes_peintes(image_affichee(), t, projet_.nb_analyse, projet_.couleur_selection))
        if (const int r = suivi_.ligne_courante(i); r > 0) lignes.append(r);
    return lignes;
}

// Shares the presses out in order: the zone tools first, then a plain left press that starts a
// drag, a plain right press that opens the chooser for a sample or a batch, and last the presses
// that paint a batch.
void TForm3::FormMouseDown(Qt::MouseButton bouton, Qt::KeyboardModifiers touches, QPoint p)
{
    synchroniser_image();
    if (zones_souris_enfoncee(bouton, touches, p)) return;
    const bool ctrl = touches & Qt::ControlModifier;
    const bool alt = touches & Qt::AltModifier;
    const bool lot = SpeedButton5->isChecked();
    if (bouton == Qt::LeftButton && !ctrl && !alt && !lot) {
        // Set before the search below, which looks for labels only during a drag.
        glissement_en_cours = true;
        if (Image1) Image1->setCursor(Qt::PointingHandCursor);
        souris_depart_piper = p;
        if (SpeedButton3->isChecked()) {
            QChar code;
            // This is a row of the drawing and is kept as such until the button is released. Its
            // current row r serves only to read the texts of the info label.
            etiquette_saisie = point_le_plus_proche(p.x(), p.y(), code);
            code_etiquette_saisie = code;
            const int r = suivi_.ligne_courante(etiquette_saisie);
            if (etiquette_saisie > 0 && r > 0 && panneau_info_piper) {
                const Grille& g = projet_.tableau.analyses;
                // A column missing from the table gives an empty text instead of an error.
                const auto cellule = [&](const char16_t* nom) {
                    const int c = g.colonneEntete(QStringView(nom));
                    return c >= 0 ? g.Cells(c, r) : QString();
                };
                panneau_info_piper->setStyleSheet(QStringLiteral("background: #ffff00"));
                panneau_info_piper->setText(QString(lettre_repere(code)) + QLatin1Char(' ') + cellule(u"n") +
                                            QLatin1Char(' ') + cellule(u"Nom"));
                panneau_info_piper->move(p.x(), p.y() + 20);
                panneau_info_piper->show();
            }
        }
        return;
    }
    // From here on the presses act on samples. They do nothing when there are none, or when the
    // water types are drawn before the polygons.
    if (projet_.nb_analyse == 0 || types_eaux_avant) return;
    if (bouton == Qt::RightButton && !ctrl && !alt) {
        if (texte_points == 0) invite().afficher(ww(354));
        QChar code = QLatin1Char('P');
        const int i0 = point_le_plus_proche(p.x(), p.y(), code);
        const QChar repere = lettre_repere(code);
        // Outside a batch the press concerns one sample: it must still be in the table, it becomes
        // the table's current row, and its row goes to the chooser.
        if (!mode_lot) {
            const int i = suivi_.ligne_courante(i0);
            if (i <= 0) return;
            Grille& g = projet_.tableau.analyses;
            const auto cellule = [&](const char16_t* nom) {
                const int c = g.colonneEntete(QStringView(nom));
                return c >= 0 ? g.Cells(c, i) : QString();
            };
            if (panneau_info_piper) {
                panneau_info_piper->setStyleSheet(QStringLiteral("background: rgb(186,184,135)"));
                panneau_info_piper->setText(QString::number(i) + QStringLiteral(" : ") + cellule(u"Nom") +
                                            QLatin1Char(' ') + cellule(u"Balance"));
                placer_info_en_bas();
            }
            g.Row = i;
            if (disposition == 0) maj_piper_ligne(projet_, i);
            ligne_info_piper = i;
            if (liaisons().ouvrir_choix_echantillon) liaisons().ouvrir_choix_echantillon(i, repere);
        } else {
            if (panneau_info_piper) {
                panneau_info_piper->setText(QString());
                placer_info_en_bas();
            }
            ligne_info_piper = 0;
            // The rows are collected at the moment the chooser opens, so paint added since the
            // first press counts too.
            const QList<int> lignes = lot_peint();
            if (liaisons().ouvrir_choix_lot) liaisons().ouvrir_choix_lot(lignes, repere);
        }
        return;
    }
    const bool alt_seul = alt && !ctrl && (bouton == Qt::LeftButton || bouton == Qt::RightButton);
    // Ctrl with the left or right button paints in any mode, and so does a press in mode 5, unless
    // Alt is held alone. A plain left press thus drags in mode 1 and paints in mode 5.
    if ((ctrl && (bouton == Qt::LeftButton || bouton == Qt::RightButton)) || (lot && !alt_seul)) {
        mode_lot = true;
        colorer_zone_groupe(p.x(), p.y());
    }
}

// Follows the pointer: coordinates and general help first, then a zone tool, a drag or batch
// painting, whichever applies.
void TForm3::FormMouseMove(Qt::MouseButtons boutons, Qt::KeyboardModifiers touches, QPoint p)
{
    Label1->setText(QString::number(mid(p.x())));
    Label2->setText(QString::number(mid(p.y())));
    aide(351, 352, 353);
    const bool ctrl = touches & Qt::ControlModifier;
    // A move used by the zone tools needs no more work here; the branch is empty so that neither
    // the scroll nor the paint follows.
    if (zones_souris_deplacee(p)) {
    } else if (glissement_en_cours) {
        // Only the drawing's own drag scrolls: a label or the legend is
        // dragged over a still drawing.
        if (!SpeedButton2->isChecked() && !SpeedButton3->isChecked()) defiler_glissement(souris_piper, p);
    } else if (mode_lot) {
        // Painting goes on while Ctrl is held with a button, or with the left button alone in mode
        // 5. Without a button the pointer passes over the drawing and leaves no paint.
        const bool cliques = boutons & (Qt::LeftButton | Qt::RightButton);
        if ((ctrl && cliques) || ((boutons & Qt::LeftButton) && SpeedButton5->isChecked()))
            colorer_zone_groupe(p.x(), p.y());
    }
    // Stored after the scroll, which needs the previous position to know how far the pointer went.
    souris_piper = p;
    if (panneau_info_piper) panneau_info_piper->move(p.x(), p.y() + 20);
}

void TForm3::FormMouseUp(QPoint p)
{
    if (Image1 == nullptr || zones_souris_relachee(p)) return;
    Image1->setCursor(Qt::ArrowCursor);
    // In legend mode the point of release becomes the legend's position, provided it is a valid
    // one.
    if (SpeedButton2->isChecked() && position_legende_valide(mid(p.x()), mid(p.y()))) {
        legende_x = QString::number(mid(p.x()));
        legende_y = QString::number(mid(p.y()));
        redessiner_apres_evenement();
    }
    curseur_du_mode();
    // A press and release at the same point is a click, not a move, and leaves the label where it
    // was.
    if (p != souris_depart_piper && SpeedButton3->isChecked() && glissement_en_cours &&
        etiquette_saisie > 0) {
        // Kept in the row of the drawing: the next drawing takes it to
        // wherever its sample is in the table by then.
        ReglagesFenetres& rf = projet_.reglages;
        const EtiquettesSuivies::Tables tables{&rf.points_anions, &rf.points_losange, &rf.points_cations};
        // Same order as the tables above: code A is table 0 (anions), B table 1 (diamond), the
        // rest table 2 (cations).
        const int table = code_etiquette_saisie == QLatin1Char('A')   ? 0
                          : code_etiquette_saisie == QLatin1Char('B') ? 1
                                                                      : 2;
        // The move is dropped if the sample has left the table since the drawing; otherwise
        // deplacer gets the drawing's row, as the point tables require.
        if (suivi_.ligne_courante(etiquette_saisie) > 0) {
            etiquettes_.deplacer(tables, table, etiquette_saisie, mid(p.x()), mid(p.y()));
            projet_.donnees_modifiees = true;
            redessiner_apres_evenement();
        }
    }
    if (panneau_info_piper) panneau_info_piper->hide();
    // Cleared at the end, because the label test above still needs it.
    glissement_en_cours = false;
    etiquette_saisie = 0;
    souris_depart_piper = p;
}

// The position is taken 300 pixels from the right and 40 from the bottom of the scroll area, then
// translated into the image's coordinates. The info therefore stays in sight wherever the drawing
// is scrolled. The caller checks that the label exists.
void TForm3::placer_info_en_bas()
{
    // Near the bottom right of the visible part of the drawing.
    panneau_info_piper->move(
        Image1->mapFrom(ScrollBox, QPoint(ScrollBox->width() - 300, ScrollBox->height() - 40)));
    panneau_info_piper->show();
}

void TForm3::curseur_du_mode()
{
    static const Qt::CursorShape curseurs[] = {Qt::ArrowCursor,    Qt::ArrowCursor, Qt::DragCopyCursor,
                                               Qt::DragMoveCursor, Qt::ArrowCursor, Qt::CrossCursor};
    // checkedId gives -1 when no mode is chosen, brought to entry 0; modes 1 to 5 use the entries
    // of the same number. Mode 3, for example, shows the move cursor.
    if (Image1) Image1->setCursor(curseurs[std::clamp(modes_souris_->checkedId(), 0, 5)]);
}

// Writes three help lines into the memo. It runs at each mouse move, so the text is replaced only
// when a line differs.
void TForm3::aide(int l0, int l1, int l2)
{
    if (Memo1 == nullptr) return;
    QStringList lignes = Memo1->toPlainText().split(QLatin1Char('\n'));
    // Filled up to three lines so that the comparison below can index them; lines beyond the third
    // are dropped when the text is rewritten.
    while (lignes.size() < 3)
        lignes.append(QString());
    bool change = false;
    const int n[] = {l0, l1, l2};
    for (int k = 0; k < 3; ++k) {
        const QString t = texte_aide(n[k]);
        if (lignes[k] != t) {
            lignes[k] = t;
            change = true;
        }
    }
    if (change) Memo1->setPlainText(lignes.mid(0, 3).join(QLatin1Char('\n')));
}

// The full redraw asked for by most controls. It also returns the column to its normal width,
// which closes the group table if Button4Click had widened it.
void TForm3::Button1Click()
{
    // The group table follows the panel through its layout.
    largeur_colonne_ = largeur_panneau1_init;
    // The scroll positions are noted before the redraw, while the old image is still in place.
    if (ScrollBox->widget()) {
        position_defilement_h = ScrollBox->horizontalScrollBar()->value();
        position_defilement_v = ScrollBox->verticalScrollBar()->value();
    }
    piper_graphe(QLatin1Char('E'));
}

void TForm3::redessiner_apres_evenement()
{
    // The redraw replaces the image that is handling the event: it waits
    // until that event is over.
    QMetaObject::invokeMethod(
        this, [this] { Button1Click(); }, Qt::QueuedConnection);
}

void TForm3::redessiner_si(bool oui)
{
    if (oui) Button1Click();
}

void TForm3::Button5Click()
{
    position_defilement_h = ScrollBox->horizontalScrollBar()->value();
    position_defilement_v = ScrollBox->verticalScrollBar()->value();
    // A zoom that reports no change causes no redraw. Unlike Button1Click, this way leaves a
    // widened column as it is.
    if (zoom_plus(tailles_ecran.larg, tailles_ecran.haut)) piper_graphe(QLatin1Char('E'));
}

void TForm3::Button6Click()
{
    position_defilement_h = ScrollBox->horizontalScrollBar()->value();
    position_defilement_v = ScrollBox->verticalScrollBar()->value();
    if (zoom_moins(tailles_ecran.larg, tailles_ecran.haut)) piper_graphe(QLatin1Char('E'));
}

// Runs after the radio group has written disposition. It swaps the ternary tools with the two
// orientation groups, prepares the table when the ternary diagram is chosen, sets the title of a
// single triangle, and redraws once at the end.
void TForm3::ChoixClick()
{
    const bool ternaire = disposition == 3;
    roche_Panel3->setVisible(ternaire);
    RadioGroup3_groupe->setVisible(!ternaire);
    RadioGroup4_groupe->setVisible(!ternaire);
    disposer();
    if (ternaire) {
        remplir_grandeurs();
        // The last ternary description file, unless one is shown or edits are unsaved.
        if (!projet_.donnees_modifiees && Edit23.trimmed().isEmpty())
            lire_ternaire(dernier_fichier_ternaire());
        Grille& g = projet_.tableau.analyses;
        const int col_groupe = g.colonneEntete(u"Groupe");
        const int col_piper = g.colonneEntete(u"Piper");
        // Bounded by the number of samples and by the rows the grid really has, without its
        // heading.
        const int n = std::min(projet_.nb_analyse, g.RowCount() - 1);
        bool ecrit = false;
        // Each sample without a group gets group 1; groups already given are kept.
        if (col_groupe >= 0)
            for (int i = 1; i <= n; ++i)
                if (g.Cells(col_groupe, i).trimmed().isEmpty()) {
                    g.setCells(col_groupe, i, QStringLiteral("1"));
                    ecrit = true;
                }
        // This column is filled only when it is blank for all samples. One filled cell among fifty
        // is enough to leave the other forty-nine empty.
        if (col_piper >= 0) {
            bool vide = true;
            for (int i = 1; i <= n && vide; ++i)
                vide = g.Cells(col_piper, i).trimmed().isEmpty();
            if (vide && n > 0) {
                for (int i = 1; i <= n; ++i)
                    g.setCells(col_piper, i, QStringLiteral("CA"));
                ecrit = true;
            }
        }
        if (ecrit) projet_.donnees_modifiees = true;
    } else {
        // The option without a scale belongs to the ternary diagram and ends with it.
        sans_echelle = false;
    }
    // The one triangle shown is titled in the language, as its item reads.
    if (disposition == 1 || disposition == 2) {
        QString& titre =
            disposition == 1 ? projet_.reglages.piper.titre_cations : projet_.reglages.piper.titre_anions;
        const QString texte = ww(disposition == 1 ? 348 : 349);
        if (titre != texte) {
            titre = texte;
            projet_.donnees_modifiees = true;
        }
    }
    Button1Click();
}

void TForm3::orientation_changee()
{
    QString& titre = projet_.reglages.piper.titre;
    // The last argument is true only when both triangles have their first orientation; the title
    // is adapted to that. A title that comes back unchanged does not mark the data modified.
    const QString t = titre_selon_orientation(titre, orientation_cations == 0 && orientation_anions == 0);
    if (t != titre) {
        titre = t;
        projet_.donnees_modifiees = true;
    }
    Button1Click();
}

// Leaves for the table, from the button or with Escape. The first mouse mode is restored, so the
// window does not come back in a label or batch mode.
void TForm3::RetourBouttonClick()
{
    if (Image1) Image1->setCursor(Qt::ArrowCursor);
    SpeedButton1->setChecked(true);
    TFormDiagramme::Panel2Click();
    if (liaisons().taille_tableau) liaisons().taille_tableau();
}

void TForm3::Button4Click()
{
    // Goes back and forth between the normal width and 500 pixels, to show the whole group table:
    // 339, 500, then 339 again. The test is on the normal width, which disposer may have raised.
    largeur_colonne_ = largeur_colonne_ != largeur_panneau1_init ? largeur_panneau1_init : 500;
    disposer();
}

void TForm3::Button7Click()
{
    // The link sizes both windows and gives their sizes back when the mode ends.
    if (liaisons().tableau_a_cote) liaisons().tableau_a_cote();
}

void TForm3::Button8Click()
{
    // If the dialog is cancelled, neither the font nor the button changes.
    if (!choix_police(police_options, this)) return;
    QFont f(police_options.nom);
    f.setBold(police_options.gras);
    f.setItalic(police_options.italique);
    // The button shows the chosen font at a fixed size, so that it does not grow with the
    // drawing's text.
    f.setPointSize(12);
    Button8_bouton->setFont(f);
    Button8_bouton->setText(police_options.nom);
    Button1Click();
}

void TForm3::SpeedButton4Click()
{
    if (!invite().confirmer(ww(752))) return;
    // If a label had been moved, the tables now differ from what etiquettes_ retained. The next
    // suivre sees it and leaves them alone instead of moving the labels out again.
    raz_marques_piper(projet_);
    Button1Click();
}

// Changes the colour given by reference. panneau may be null when no swatch shows that colour, as
// for the group table, which repaints itself. redessiner is false where the user redraws when
// ready.
void TForm3::choisir_couleur(Couleur& couleur, QWidget* panneau, bool redessiner)
{
    const QColor c = QColorDialog::getColor(en_qcolor(couleur), this);
    // A cancelled dialog returns an invalid colour; nothing is then marked modified.
    if (!c.isValid()) return;
    couleur = de_qcolor(c);
    if (panneau) poser_couleur_panneau(panneau, couleur);
    projet_.donnees_modifiees = true;
    if (redessiner) Button1Click();
}

void TForm3::StringGrid2DblClick(int col, int row)
{
    if (basculer_case_groupe(StringGrid2, col, row)) projet_.donnees_modifiees = true;
}

// Copies the selected cell down to the end of its column, after a confirmation. A selection of
// several cells is refused, because one value must be the source.
void TForm3::StringGrid2Touche(int touche)
{
    if (touche != Qt::Key_F9) return;
    const QRect s = StringGrid2_vue->rectangle_selection();
    if (s.left() != s.right() || s.top() != s.bottom()) return;
    const int col = s.left(), row = s.top();
    if (row < 1 || row >= StringGrid2.RowCount()) return;
    // From column 2 on, the text of the cell is copied; an empty cell can be copied too and is
    // named "< > " in the question. Columns 0 and 1 hold colours, kept in the project and not in
    // the grid, hence the second branch.
    if (col >= 2) {
        const QString t = StringGrid2.Cells(col, row);
        if (!invite().confirmer((t.isEmpty() ? QStringLiteral("< > ") : t) + ww(303))) return;
        for (int r = row + 1; r < StringGrid2.RowCount(); ++r)
            StringGrid2.setCells(col, r, t);
    } else if (col >= 0) {
        if (!invite().confirmer(QLatin1Char(' ') + ww(340))) return;
        std::array<CouleursGroupe, 31>& couleurs = projet_.reglages.couleurs_groupes;
        const size_t n = couleurs.size();
        // Starts below the source row and goes to the end of the colour array: with 31 entries and
        // row 4 selected, rows 5 to 30 are written.
        for (size_t r = static_cast<size_t>(row) + 1; r < n; ++r) {
            if (col == 0)
                couleurs[r].fond = couleurs[static_cast<size_t>(row)].fond;
            else
                couleurs[r].bord = couleurs[static_cast<size_t>(row)].bord;
        }
    }
    projet_.donnees_modifiees = true;
    StringGrid2_vue->repeindre();
}

// Copies the group table to those of the other windows and to the project's legend. It runs when
// the table loses the focus and when the window is left, since either can end an edit.
void TForm3::StringGrid2Exit()
{
    const QList<Grille*> autres =
        liaisons().autres_tables_groupes ? liaisons().autres_tables_groupes() : QList<Grille*>{};
    // Only a real change makes the data modified: leaving the window alone is not an edit.
    if (recopier_table_groupes(StringGrid2, autres, projet_.tableau.legende)) {
        projet_.donnees_modifiees = true;
        // The first call gives the stored function, the second pair of parentheses runs it.
        if (crochet_legende_modifiee()) crochet_legende_modifiee()();
    }
}

void TForm3::groupes_modifies()
{
    projet_.donnees_modifiees = true;
    Button1Click();
}

// The chooser is closed, so the batch is over. Its paint is only in the working copy, and the
// redraw makes a new copy without it.
void TForm3::choix_groupe_ferme()
{
    mode_lot = false;
    if (peinture_lot) redessiner_apres_evenement();
}

void TForm3::FormActivate()
{
    if (liaisons().titre_principal) {
        // The main title may have changed while another window was in use, so it is taken again
        // and put into its edit.
        const QString t = liaisons().titre_principal();
        projet_.reglages.piper.titre2 = t;
        remettre_reglages();
    }
    // The activation may come after the click that painted a batch (the
    // chooser just closed): that batch stays.
    if (!peinture_lot) mode_lot = false;
    // A drag under way when the window was left is given up: its release may have gone elsewhere.
    glissement_en_cours = false;
}

void TForm3::FormDeactivate()
{
    StringGrid2Exit();
    // No sample is highlighted any more, so a later redraw will not mark one again.
    projet_.ligne_piper_surlignee = -1;
    if (Image1) Image1->setCursor(Qt::ArrowCursor);
}

void TForm3::keyPressEvent(QKeyEvent* e)
{
    // The cursor announces what Alt does; keyReleaseEvent brings back the arrow.
    if (e->key() == Qt::Key_Alt && Image1) Image1->setCursor(Qt::DragCopyCursor);
    if (e->modifiers() & Qt::AltModifier) {
        TFormDiagramme::keyPressEvent(e); // Alt + arrows scroll
        return;
    }
    // Each key does the same as its button: Escape returns to the table, PageUp and PageDown zoom
    // out and in, F4 redraws. A key found here does not reach the base class.
    const std::pair<int, void (TForm3::*)()> touches[] = {{Qt::Key_Escape, &TForm3::RetourBouttonClick},
                                                          {Qt::Key_PageUp, &TForm3::Button6Click},
                                                          {Qt::Key_PageDown, &TForm3::Button5Click},
                                                          {Qt::Key_F4, &TForm3::Button1Click}};
    for (auto [touche, action] : touches) {
        if (e->key() == touche) {
            (this->*action)();
            return;
        }
    }
    TFormDiagramme::keyPressEvent(e);
}

void TForm3::keyReleaseEvent(QKeyEvent* e)
{
    if (Image1) Image1->setCursor(Qt::ArrowCursor);
    QWidget::keyReleaseEvent(e);
}

void TForm3::closeEvent(QCloseEvent* e)
{
    TFormDiagramme::Panel2Click();
    TFormDiagramme::closeEvent(e);
}

// This handler and the next two unpack the Qt event for the FormMouse methods and report it as
// handled in every case.
bool TForm3::souris_enfoncee(const QMouseEvent& m)
{
    FormMouseDown(m.button(), m.modifiers(), m.position().toPoint());
    return true;
}

bool TForm3::souris_deplacee(const QMouseEvent& m)
{
    FormMouseMove(m.buttons(), m.modifiers(), m.position().toPoint());
    return true;
}

bool TForm3::souris_relachee(const QMouseEvent& m)
{
    FormMouseUp(m.position().toPoint());
    return true;
}

bool TForm3::molette_image(const QWheelEvent& m)
{
    // With wheel zoom switched off, or no hook to tell, the event is refused and left to the
    // caller.
    if (!liaisons().zoom_par_molette || !liaisons().zoom_par_molette()) return false;
    const int d = m.angleDelta().y();
    // Turning the wheel towards the user enlarges, away from the user shrinks. A sideways turn
    // gives 0 and changes nothing. The redraw waits, because the image receiving this event would
    // be replaced by it.
    if ((d < 0 && zoom_plus(tailles_ecran.larg, tailles_ecran.haut)) ||
        (d > 0 && zoom_moins(tailles_ecran.larg, tailles_ecran.haut)))
        redessiner_apres_evenement();
    return true;
}

// Sorts the events of the watched controls: the wheel over the lists, the mouse over the image,
// the group table losing the focus, the colour swatches, then the floating help. The order counts,
// since the image must reach the base class before the general tests on widgets.
bool TForm3::eventFilter(QObject* objet, QEvent* e)
{
    if (e->type() == QEvent::Wheel)
        if (auto* liste = qobject_cast<QComboBox*>(objet); liste && !liste->hasFocus()) {
            // Sent to the panel's scroll bar, so that rolling over a list moves the panel and does
            // not change the list's choice by accident.
            QCoreApplication::sendEvent(defilement_panneau_->verticalScrollBar(), e);
            return true;
        }
    // The drawing's image: the shared filter sends its mouse to the handlers below.
    if (objet == Image1 && Image1 != nullptr) return TFormDiagramme::eventFilter(objet, e);
    if (objet == StringGrid2_vue && e->type() == QEvent::FocusOut) {
        StringGrid2Exit();
        // The table still has to treat its own loss of focus, so the event is not stopped.
        return false;
    }
    if (auto* w = qobject_cast<QWidget*>(objet)) {
        if (e->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
            if (w->objectName() == u"coul_font_Panel3") {
                choisir_couleur(couleur_etiquettes, w, true);
                return true;
            }
            if (w->objectName() == u"coul_croix_Panel3") {
                choisir_couleur(couleur_cercles, w, false);
                return true;
            }
        }
        // Enter is taken as well as the moves, so the help changes as soon as the pointer arrives.
        // The event then goes on to the control.
        if (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter) {
            for (const AideControle& a : aides)
                if (w->objectName() == QLatin1String(a.nom)) {
                    aide(a.lignes[0], a.lignes[1], a.lignes[2]);
                    break;
                }
        }
    }
    return TFormDiagramme::eventFilter(objet, e);
}

// ---- Ternary description file: the panel roche_Panel3 and its "*.ternaire.txt".

namespace {

QString filtre_ternaire()
{
    // Qt's form for file filters: a name with its pattern in parentheses, the choices separated by
    // two semicolons.
    return ww(1477) + QStringLiteral(" (*.ternaire.txt);;") + ww(1218) + QStringLiteral(" (*)");
}

QString cellule_legende(const Grille& g, int col, int r)
{
    // A legend with fewer rows or columns than asked for gives an empty text.
    return col < g.ColCount() && r < g.RowCount() ? g.Cells(col, r) : QString();
}

} // namespace

// A check box of the ternary panel bound to its field: a change redraws, a read puts it back.
QCheckBox* TForm3::case_ternaire(const char* nom, const QString& texte, bool& champ,
                                 const std::function<void()>& apres)
{
    auto* c = new QCheckBox(texte, roche_Panel3);
    c->setObjectName(QLatin1String(nom));
    c->setChecked(champ);
    // The field is written first, then apres brings the dependent fields into line, and the redraw
    // comes last with all of them up to date.
    connect(c, &QCheckBox::toggled, this, [this, &champ, apres](bool v) {
        champ = v;
        if (apres) apres();
        Button1Click();
    });
    // Registered for remettre_ternaire. Signals are blocked because toggled also answers
    // setChecked: each box put back after a file read would start its own redraw.
    remises_ternaire_.push_back([c, &champ] {
        const QSignalBlocker bloque(c);
        c->setChecked(champ);
    });
    return c;
}

// Builds the ternary tools. Next to its control, each maker registers a function that puts the
// field back into it; reading a file then needs only to change the fields and call
// remettre_ternaire. A control added here without such a function would go on showing its old
// value.
void TForm3::construire_panneau_ternaire()
{
    auto* l = new QVBoxLayout(roche_Panel3);
    l->setContentsMargins(3, 3, 3, 3);
    l->setSpacing(2);
    const auto ligne = [&](std::initializer_list<QWidget*> ws) { ajouter_ligne(l, ws); };
    const auto bouton = [&](const char* nom, const QString& texte, void (TForm3::*action)()) {
        auto* b = new QToolButton(roche_Panel3);
        b->setObjectName(QLatin1String(nom));
        b->setText(texte);
        connect(b, &QToolButton::clicked, this, [this, action] { (this->*action)(); });
        return b;
    };
    const auto etiquette = [&](const char* nom, const QString& texte) {
        auto* e = new QLabel(texte, roche_Panel3);
        e->setObjectName(QLatin1String(nom));
        return e;
    };
    // An edit bound to a text, put back from it after a read; Enter redraws.
    const auto edit = [&](const char* nom, QString& champ, const std::function<void()>& apres = {}) {
        auto* e = new QLineEdit(champ, roche_Panel3);
        e->setObjectName(QLatin1String(nom));
        connect(e, &QLineEdit::textEdited, this, [&champ, apres](const QString& t) {
            champ = t;
            if (apres) apres();
        });
        connect(e, &QLineEdit::returnPressed, this, [this] { Button1Click(); });
        remises_ternaire_.push_back([e, &champ] {
            // Leaving an equal text alone keeps the cursor in place when this runs after the
            // user's own typing.
            if (e->text() == champ) return;
            const QSignalBlocker bloque(e);
            e->setText(champ);
        });
        return e;
    };
    const auto case_ = [this](const char* nom, const QString& texte, bool& champ,
                              const std::function<void()>& apres = {}) {
        return case_ternaire(nom, texte, champ, apres);
    };

    SpeedButton6 = bouton("SpeedButton6", QStringLiteral("Ouvrir"), &TForm3::SpeedButton6Click);
    SpeedButton7 = bouton("SpeedButton7", QStringLiteral("Sauver"), &TForm3::SpeedButton7Click);
    SpeedButton8 = bouton("SpeedButton8", QStringLiteral("Nouveau"), &TForm3::SpeedButton8Click);
    SpeedButton10 = bouton("SpeedButton10", QStringLiteral("Editer TXT"), &TForm3::SpeedButton10Click);
    SpeedButton10->setToolTip(QStringLiteral("contenu du fichier *.ternaire.txt"));
    SpeedButton13 = new QToolButton(roche_Panel3);
    SpeedButton13->setObjectName(QStringLiteral("SpeedButton13"));
    SpeedButton13->setText(QStringLiteral("X"));
    // Closing the tools does not change the layout chosen: the diagram stays ternary and only the
    // frame goes.
    connect(SpeedButton13, &QToolButton::clicked, this, [this] {
        roche_Panel3->hide();
        disposer();
    });
    ligne({SpeedButton6, SpeedButton7, SpeedButton8, SpeedButton10, SpeedButton13});
    ligne({edit("Edit23", Edit23), edit("Edit33", Edit33)});
    ligne({etiquette("Label_titre_ternaire", QStringLiteral("titre")), edit("Edit21", titre_ternaire)});
    ligne({etiquette("Label_auteurs_ternaire", QStringLiteral("auteurs")), edit("Edit22", auteurs)});
    auto* memo2 = new QPlainTextEdit(roche_Panel3);
    memo2->setObjectName(QStringLiteral("Memo2"));
    memo2->setFixedHeight(44);
    connect(memo2, &QPlainTextEdit::textChanged, this, [this, memo2] {
        const QString t = memo2->toPlainText();
        // An empty text must give an empty list; split alone would give a list with one empty
        // line.
        publication = t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n'));
    });
    remises_ternaire_.push_back([this, memo2] {
        const QString t = publication.join(QLatin1Char('\n'));
        if (memo2->toPlainText() == t) return;
        const QSignalBlocker bloque(memo2);
        memo2->setPlainText(t);
    });
    l->addWidget(memo2);

    // The three quantities: bottom, right, left (the last two exchanged in the captions when mirrored).
    struct Grandeur {
        // Points to the heading of the chosen table column.
        QString* colonne;
        // Points to the displayed name, the factor, the unit index and the divisor. They are the
        // window's own fields, which the edits below write directly.
        QString *nom, *facteur, *indice, *diviseur;
        // Object names of the edits and of the caption, and the caption's first text.
        const char *n_nom, *n_facteur, *n_indice, *n_diviseur, *n_legende, *legende;
    };
    // The order bottom, right, left is repeated in ComboBoxClick and in the function that puts the
    // lists back; the three must agree.
    const Grandeur grandeurs[3] = {
        {&grandeur_bas, &texte_bas, &facteur_bas, &unite_bas, &diviseur_bas, "Edit14", "Edit17", "Edit28",
         "Edit34", "Label14", "bas"},
        {&grandeur_droite, &texte_droite, &facteur_droite, &unite_droite, &diviseur_droite, "Edit15",
         "Edit18", "Edit29", "Edit35", "Label15", "droite"},
        {&grandeur_gauche, &texte_gauche, &facteur_gauche, &unite_gauche, &diviseur_gauche, "Edit16",
         "Edit19", "Edit30", "Edit36", "Label16", "gauche"}};
    for (int k = 0; k < 3; ++k) {
        const Grandeur& g = grandeurs[k];
        auto* liste = new QComboBox(roche_Panel3);
        liste->setObjectName(QStringLiteral("ComboBox%1").arg(k + 1));
        ComboBox_listes[static_cast<size_t>(k)] = liste;
        // activated answers a choice made by the user, not setCurrentIndex, so putting a list back
        // does not rename the quantity.
        connect(liste, &QComboBox::activated, this, [this, k] { ComboBoxClick(k + 1); });
        QLineEdit* indice = edit(g.n_indice, *g.indice);
        indice->setToolTip(QStringLiteral("1=mg/L 2=meq/L 3=mmole/L ou ième valeurs"));
        QLineEdit* diviseur = edit(g.n_diviseur, *g.diviseur);
        diviseur->setToolTip(QStringLiteral("facteur de conversion d'unité"));
        ligne({etiquette(g.n_legende, QString::fromUtf8(g.legende)), liste, edit(g.n_nom, *g.nom),
               edit(g.n_facteur, *g.facteur), indice, diviseur});
    }
    remises_ternaire_.push_back([this] {
        const QString* colonnes[] = {&grandeur_bas, &grandeur_droite, &grandeur_gauche};
        for (size_t k = 0; k < 3; ++k) {
            QComboBox* liste = ComboBox_listes[k];
            const QSignalBlocker bloque(liste);
            // For a column the table lacks, findText gives -1 and the list shows no choice. The
            // field keeps the name, and ComboBoxClick falls back on it.
            liste->setCurrentIndex(liste->findText(*colonnes[k]));
        }
        // Mirrored, the captions of the right and left rows change places.
        if (auto* l15 = findChild<QLabel*>(QStringLiteral("Label15")))
            l15->setText(ww(symetrie ? 1258 : 1257));
        if (auto* l16 = findChild<QLabel*>(QStringLiteral("Label16")))
            l16->setText(ww(symetrie ? 1257 : 1258));
    });
    QLineEdit* e24 = edit("Edit24", nombre_droites);
    e24->setToolTip(QStringLiteral("nombre de droites"));
    QLineEdit* e25 = edit("Edit25", nombre_zones);
    e25->setToolTip(QStringLiteral("nombre de zones"));
    QLineEdit* e26 = edit("Edit26", nombre_surfaces);
    e26->setToolTip(QStringLiteral("nbre surfaces élémentaires"));
    ligne({e24, e25, e26});

    coul_trait_roche_Panel3 = new QFrame(roche_Panel3);
    coul_trait_roche_Panel3->setObjectName(QStringLiteral("coul_trait_roche_Panel3"));
    coul_trait_roche_Panel3->setFrameShape(QFrame::Box);
    coul_trait_roche_Panel3->setFixedSize(30, 18);
    remises_ternaire_.push_back(
        [this] { poser_couleur_panneau(coul_trait_roche_Panel3, couleur_droites_ternaire); });
    auto* tirets = groupe_radio_piper(
        QStringLiteral("tiret_RadioGroup3"), QString(),
        {QStringLiteral("_______"), QStringLiteral("_ _ _ _ _")}, zones_pointillees,
        [this] { Button1Click(); }, roche_Panel3);
    remises_ternaire_.push_back([this, tirets] { tirets->setItemIndex(zones_pointillees); });
    ligne({etiquette("Label18", QStringLiteral("épaisseur")), edit("Edit20", epaisseur_zones),
           coul_trait_roche_Panel3, tirets,
           case_("tiret_CheckBox6", QStringLiteral("sans échelle"), sans_echelle)});
    // Passes the ternary panel's legend box on to the general one. Signals are blocked there
    // because that box would redraw by itself, in addition to the redraw case_ternaire makes.
    const auto legende_suit = [this] {
        legende_montree = CheckBox6;
        if (auto* c = findChild<QCheckBox*>(QStringLiteral("Legende_CheckBox1"))) {
            const QSignalBlocker bloque(c);
            c->setChecked(legende_montree);
        }
    };
    // Same for the legend's size. No blocking is needed here, since Edit10 listens to typing and
    // not to setText.
    const auto taille_suit = [this] {
        hauteur_legende = taille_legende;
        if (auto* e = findChild<QLineEdit*>(QStringLiteral("Edit10")); e && e->text() != hauteur_legende)
            e->setText(hauteur_legende);
    };
    ligne({etiquette("Label_sigles", QStringLiteral("taille sigles")), edit("Edit27", hauteur_sigles),
           case_("CheckBox6", QStringLiteral("Légende"), CheckBox6, legende_suit),
           edit("Edit37", taille_legende, taille_suit)});
    // The symmetry exchanges the captions of the right and left rows, so the panel is refreshed
    // before the redraw.
    l->addWidget(case_("CheckBox_inverse", QStringLiteral("symétrie gauche/droite"), symetrie,
                       [this] { remettre_ternaire(); }));

    construire_edition_ternaire(l);
    // Brings the whole panel into its first state, including the colour swatch and the captions,
    // whose texts are set by the registered functions.
    remettre_ternaire();
}

// The editing panel: the lines and the elementary surfaces, and the zone tools.
void TForm3::construire_edition_ternaire(QVBoxLayout* l)
{
    Panel3_panneau = new QFrame(roche_Panel3);
    Panel3_panneau->setObjectName(QStringLiteral("Panel3"));
    poser_couleur_panneau(Panel3_panneau, rgb(202, 148, 98));
    auto* p3 = new QVBoxLayout(Panel3_panneau);
    p3->setContentsMargins(2, 2, 2, 2);
    // Prepares a grid and its view together: a fixed heading row, a fixed number column, the
    // titles and the widths. The grid belongs to the window and the view only shows it, which is
    // why the destructor detaches the two.
    const auto grille = [&](const char* nom, Grille& g, const QStringList& titres,
                            std::initializer_list<int> largeurs) {
        g.setFixedRows(1);
        g.setFixedCols(1);
        g.setDefaultRowHeight(15);
        for (int c = 0; c < titres.size(); ++c)
            g.setCells(c, 0, titres[c]);
        int c = 0;
        for (int w : largeurs)
            g.setColWidths(c++, w);
        auto* v = new VueGrille(Panel3_panneau);
        v->setObjectName(QLatin1String(nom));
        v->setGrille(&g);
        v->setEditionEnPlace(true);
        v->setMinimumHeight(90);
        p3->addWidget(v);
        return v;
    };
    // The column order is a rule for other methods: fichier_ternaire, appliquer_ternaire and
    // definition_ternaire read and write these cells by number, with d. in 1 and the two end
    // points in 2 to 5.
    ligne_StringGrid_vue = grille("ligne_StringGrid", ligne_StringGrid,
                                  {QStringLiteral("n"), QStringLiteral("d."), QStringLiteral("X1"),
                                   QStringLiteral("Y1"), QStringLiteral("X2"), QStringLiteral("Y2")},
                                  {20, 40, 40, 40, 40, 40});
    // Here the code is in column 1, the group in 2, the text in 3 and its position in 4 and 5.
    zone_StringGrid1_vue =
        grille("zone_StringGrid1", zone_StringGrid1,
               {QStringLiteral("n"), QStringLiteral("- en dessous/ + au dessus"), QStringLiteral("Groupe"),
                QStringLiteral("Texte"), QStringLiteral("X"), QStringLiteral("Y")},
               {20, 130, 20, 50, 40, 40});
    SpeedButton11 = new QToolButton(roche_Panel3);
    SpeedButton11->setObjectName(QStringLiteral("SpeedButton11"));
    SpeedButton11->setText(QStringLiteral("Sauver"));
    connect(SpeedButton11, &QToolButton::clicked, this, [this] { SpeedButton7Click(); });
    SpeedButton11->setParent(Panel3_panneau);
    p3->addWidget(SpeedButton11);
    construire_outils_zones(l, p3);
    // Opened by montrer_panel3, for instance when a new diagram is started.
    Panel3_panneau->hide();
    l->addWidget(Panel3_panneau);
}

// Goes from the fields to the controls, not the other way. It can run at any time, since typed
// texts are already in their fields.
void TForm3::remettre_ternaire()
{
    for (const auto& remise : remises_ternaire_)
        remise();
}

void TForm3::montrer_panel3(bool oui)
{
    panneau_ternaire = oui;
    if (Panel3_panneau) Panel3_panneau->setVisible(oui);
}

// Offers the table's headings as quantities: TDS, then each column from T°C to the last. A table
// headed n, Nom, TDS, T°C, pH gives TDS, T°C, pH.
void TForm3::remplir_grandeurs()
{
    const Grille& g = projet_.tableau.analyses;
    QStringList items;
    if (const int tds = g.colonneEntete(u"TDS"); tds >= 0) items << g.Cells(tds, 0);
    if (const int t = g.colonneEntete(u"T°C"); t >= 0)
        for (int c = t; c < g.ColCount(); ++c)
            items << g.Cells(c, 0);
    for (QComboBox* liste : ComboBox_listes) {
        // Emptying a list loses its choice. Signals are blocked meanwhile, and remettre_ternaire
        // selects the quantity again from the field.
        const QSignalBlocker bloque(liste);
        liste->clear();
        liste->addItems(items);
    }
    remettre_ternaire();
}

// Takes the quantity chosen in list k, from 1 to 3, and derives its displayed name, replacing one
// typed by hand.
void TForm3::ComboBoxClick(int k)
{
    QString* colonnes[] = {&grandeur_bas, &grandeur_droite, &grandeur_gauche};
    QString* noms[] = {&texte_bas, &texte_droite, &texte_gauche};
    const QString* facteurs[] = {&facteur_bas, &facteur_droite, &facteur_gauche};
    const size_t i = static_cast<size_t>(k - 1);
    // A list without a choice (a column the table lacks) keeps the quantity.
    const QString item =
        ComboBox_listes[i]->currentIndex() >= 0 ? ComboBox_listes[i]->currentText() : *colonnes[i];
    *colonnes[i] = item;
    // A comma is accepted as decimal sign. A factor "2,5" reads as 2.5 and gives the name "2,5 *
    // Ca" for the column Ca. A factor not above 1, or one that is no number and reads as 0, gives
    // the heading alone.
    QString f = facteurs[i]->trimmed();
    f.replace(QLatin1Char(','), QLatin1Char('.'));
    *noms[i] = QLocale::c().toDouble(f) > 1 ? *facteurs[i] + QStringLiteral(" * ") + item : item;
    remettre_ternaire();
    Button1Click();
}

// Gathers the fields and both grids into the form the file has. It serves for saving, and also as
// the starting values of a read.
FichierTernaire TForm3::fichier_ternaire() const
{
    FichierTernaire f;
    f.titre_ternaire = titre_ternaire;
    f.auteurs = auteurs;
    f.publication = publication;
    f.grandeur_bas = grandeur_bas;
    f.grandeur_droite = grandeur_droite;
    f.grandeur_gauche = grandeur_gauche;
    f.texte_bas = texte_bas;
    f.texte_droite = texte_droite;
    f.texte_gauche = texte_gauche;
    f.unite_bas = unite_bas;
    f.unite_droite = unite_droite;
    f.unite_gauche = unite_gauche;
    f.facteur_bas = facteur_bas;
    f.facteur_droite = facteur_droite;
    f.facteur_gauche = facteur_gauche;
    f.diviseur_bas = diviseur_bas;
    f.diviseur_droite = diviseur_droite;
    f.diviseur_gauche = diviseur_gauche;
    f.nombre_droites = nombre_droites;
    f.nombre_zones = nombre_zones;
    f.nombre_surfaces = nombre_surfaces;
    f.epaisseur_zones = epaisseur_zones;
    f.sans_echelle = sans_echelle;
    f.hauteur_sigles = hauteur_sigles;
    f.zones_pointillees = zones_pointillees;
    // Row 0 holds the headings. The order differs from the grid's: the four coordinates first,
    // then d. from column 1.
    for (int r = 1; r < ligne_StringGrid.RowCount(); ++r)
        f.segments.append({ligne_StringGrid.Cells(2, r), ligne_StringGrid.Cells(3, r),
                           ligne_StringGrid.Cells(4, r), ligne_StringGrid.Cells(5, r),
                           ligne_StringGrid.Cells(1, r)});
    for (int r = 1; r < zone_StringGrid1.RowCount(); ++r)
        f.surfaces.append({zone_StringGrid1.Cells(0, r), zone_StringGrid1.Cells(1, r),
                           zone_StringGrid1.Cells(2, r), zone_StringGrid1.Cells(3, r),
                           zone_StringGrid1.Cells(4, r), zone_StringGrid1.Cells(5, r)});
    // The diagram's own names of its groups; a diagram that has none takes
    // the legends as the main window shows them.
    const bool propres = std::any_of(legendes_ternaire.cbegin(), legendes_ternaire.cend(),
                                     [](const QString& l) { return !l.trimmed().isEmpty(); });
    const Grille& legende = projet_.tableau.legende;
    // One name per group up to nb_groupes_ternaire, whichever source is used. A single name that
    // is not blank is enough for the diagram's own list to be taken whole; value gives an empty
    // text beyond its end.
    for (int r = 1; r <= nb_groupes_ternaire; ++r)
        f.legendes.append(propres ? legendes_ternaire.value(r - 1) : cellule_legende(legende, 1, r));
    f.symetrie = symetrie;
    f.legende_x = legende_x;
    f.legende_y = legende_y;
    f.taille_legende = taille_legende;
    return f;
}

// Takes over the values of a successful read: fields first, then the grids, and the controls last,
// once everything they show is in place. It does not redraw; the callers do that.
void TForm3::appliquer_ternaire(const LectureTernaire& lecture)
{
    const FichierTernaire& f = lecture.valeurs;
    titre_ternaire = f.titre_ternaire;
    auteurs = f.auteurs;
    publication = f.publication;
    grandeur_bas = f.grandeur_bas;
    grandeur_droite = f.grandeur_droite;
    grandeur_gauche = f.grandeur_gauche;
    texte_bas = f.texte_bas;
    texte_droite = f.texte_droite;
    texte_gauche = f.texte_gauche;
    unite_bas = f.unite_bas;
    unite_droite = f.unite_droite;
    unite_gauche = f.unite_gauche;
    facteur_bas = f.facteur_bas;
    facteur_droite = f.facteur_droite;
    facteur_gauche = f.facteur_gauche;
    diviseur_bas = f.diviseur_bas;
    diviseur_droite = f.diviseur_droite;
    diviseur_gauche = f.diviseur_gauche;
    nombre_droites = f.nombre_droites;
    nombre_zones = f.nombre_zones;
    nombre_surfaces = f.nombre_surfaces;
    epaisseur_zones = f.epaisseur_zones;
    sans_echelle = f.sans_echelle;
    hauteur_sigles = f.hauteur_sigles;
    zones_pointillees = f.zones_pointillees;
    // The counts come from the reading itself, while the nombre_ fields above keep the texts shown
    // in the edits.
    nb_droites = lecture.nb_droites;
    nb_zones = lecture.nb_zones;
    nb_surfaces = lecture.nb_surfaces;
    {
        const Grille::Lot lot(ligne_StringGrid);
        // One row more than the segments, for the headings; an empty list leaves the headings
        // alone.
        ligne_StringGrid.setRowCount(static_cast<int>(f.segments.size()) + 1);
        for (int r = 1; r < ligne_StringGrid.RowCount(); ++r) {
            const FichierTernaire::Segment& s = f.segments[r - 1];
            // The first cell is numbered from the row, since a segment carries no number. A
            // surface has its own and keeps it below.
            const QString cellules[] = {QString::number(r), s.d, s.x1, s.y1, s.x2, s.y2};
            for (int c = 0; c < 6; ++c)
                ligne_StringGrid.setCells(c, r, cellules[c]);
        }
    }
    {
        const Grille::Lot lot(zone_StringGrid1);
        zone_StringGrid1.setRowCount(static_cast<int>(f.surfaces.size()) + 1);
        for (int r = 1; r < zone_StringGrid1.RowCount(); ++r) {
            const FichierTernaire::Surface& s = f.surfaces[r - 1];
            const QString cellules[] = {s.n, s.code, s.groupe, s.texte, s.x, s.y};
            for (int c = 0; c < 6; ++c)
                zone_StringGrid1.setCells(c, r, cellules[c]);
        }
    }
    // The diagram keeps its names: the project's legend is no part of its file.
    legendes_ternaire = f.legendes;
    symetrie = f.symetrie;
    legende_x = f.legende_x;
    legende_y = f.legende_y;
    taille_legende = f.taille_legende;
    // The general legend size changes only if the file really gave one; otherwise the size chosen
    // in the window stays.
    if (lecture.taille_legende_lue) hauteur_legende = f.taille_legende;
    if (auto* e = findChild<QLineEdit*>(QStringLiteral("Edit10")); e && e->text() != hauteur_legende) {
        const QSignalBlocker bloque(e);
        e->setText(hauteur_legende);
    }
    remettre_reglages();
    remettre_ternaire();
}

// An empty text from the writer means success. A failure is shown with the file's name, and false
// lets the caller refrain from remembering the file.
bool TForm3::sauve_ternaire(const QString& nom)
{
    const QString erreur = ecrire_ternaire(nom, fichier_ternaire());
    if (erreur.isEmpty()) return true;
    invite().afficher(ww(1471).arg(QDir::toNativeSeparators(nom), erreur));
    return false;
}

bool TForm3::lire_ternaire(const QString& nom)
{
    // No name or no such file is not announced: ChoixClick tries the last file without the user
    // having asked for it.
    if (nom.trimmed().isEmpty() || !QFileInfo(nom).isFile()) return false;
    // The present state is handed to the reader as its starting values, except for the group
    // names, cleared below.
    FichierTernaire depart = fichier_ternaire();
    // The names are the file's alone.
    depart.legendes.clear();
    const LectureTernaire r = lire_fichier_ternaire(
        nom, depart, [this](const QString& n) { return colonne_existe(projet_.tableau.analyses, n); });
    // On a failure nothing has been applied yet, so the diagram shown stays whole.
    if (!r.ok) {
        invite().afficher(r.erreur);
        return false;
    }
    // Warnings do not stop the read; its values are applied all the same.
    for (const QString& a : r.avertissements)
        invite().afficher(a);
    const QFileInfo info(nom);
    // Name and folder are set before the values are applied, because that step refreshes the edits
    // showing them.
    Edit23 = info.fileName();
    Edit33 = info.absolutePath();
    appliquer_ternaire(r);
    return true;
}

// Hands the grids to the drawing. The lists are numbered like the rows, hence the empty element
// put first in each: element 3 is row 3.
DefinitionTernaire TForm3::definition_ternaire() const
{
    DefinitionTernaire d;
    d.lignes.append(DefinitionTernaire::Ligne{});
    for (int r = 1; r < ligne_StringGrid.RowCount(); ++r)
        d.lignes.append({ligne_StringGrid.Cells(2, r), ligne_StringGrid.Cells(3, r),
                         ligne_StringGrid.Cells(4, r), ligne_StringGrid.Cells(5, r)});
    d.zones.append(DefinitionTernaire::Zone{});
    d.codes_zones.append(QString());
    d.groupes_zones.append(QString());
    for (int r = 1; r < zone_StringGrid1.RowCount(); ++r) {
        d.zones.append(
            {zone_StringGrid1.Cells(3, r), zone_StringGrid1.Cells(4, r), zone_StringGrid1.Cells(5, r)});
        // Codes and groups are kept in lists of their own, which must grow together with the zones
        // to share one index.
        d.codes_zones.append(zone_StringGrid1.Cells(1, r));
        d.groupes_zones.append(zone_StringGrid1.Cells(2, r));
    }
    d.legendes = legendes_ternaire;
    d.surfaces_colorees = surfaces_colorees_;
    d.nb_droites = nb_droites;
    d.nb_zones = nb_zones;
    d.couleur_droites_ternaire = couleur_droites_ternaire;
    // The rows selected in the two grids go along, so the drawing can tell them from the others.
    d.ligne_selectionnee = ligne_StringGrid.Row;
    d.zone_selectionnee = zone_StringGrid1.Row;
    return d;
}

void TForm3::SpeedButton6Click()
{
    montrer_panel3(false);
    // With a file name the dialog starts on that file, otherwise in the folder alone.
    const QString depart = Edit23.trimmed().isEmpty() ? Edit33 : QDir(Edit33).filePath(Edit23);
    const QString nom = invite().fichier_a_ouvrir(ww(1472), depart, filtre_ternaire());
    // If the choice is cancelled or the read fails, the diagram is not redrawn and the file is not
    // remembered.
    if (nom.isEmpty() || !lire_ternaire(nom)) return;
    Button1Click();
    Edit33 = QFileInfo(nom).absolutePath();
    retenir_dossier_ternaire(Edit33);
    retenir_fichier_ternaire(nom);
    remettre_ternaire();
}

void TForm3::SpeedButton7Click()
{
    // Offers the current name in the last ternary folder used, which may not be the folder shown
    // in Edit33.
    const QString choisi = invite().fichier_a_enregistrer(
        ww(1473), QDir(dernier_dossier_ternaire()).filePath(Edit23), filtre_ternaire());
    if (choisi.isEmpty()) return;
    const QFileInfo info(choisi);
    retenir_dossier_ternaire(info.absolutePath());
    Edit23 = info.fileName();
    // The extension is added to a new name; the name it makes may exist already.
    const QString nom = QFileInfo::exists(choisi) ? choisi : nom_avec_extension_ternaire(choisi);
    // The question is asked only when the final name exists already, including a name that exists
    // once the extension has been added.
    const bool remplacer = !QFileInfo::exists(nom) || invite().confirmer(ww(1474));
    if (!remplacer || sauve_ternaire(nom)) retenir_fichier_ternaire(nom);
    remettre_ternaire();
}

// Starts a blank ternary diagram and opens the editing panel. The quantities' columns, units and
// divisors are kept; titles, names, factors, lines and zones start afresh.
void TForm3::SpeedButton8Click()
{
    montrer_panel3(true);
    // A number of lines already entered means a diagram is there, so replacing it must be
    // confirmed. After a refusal the editing panel stays open on the present diagram.
    if (!nombre_droites.isEmpty() && !invite().confirmer(ww(1475))) return;
    for (QString* t : {&Edit23, &titre_ternaire, &auteurs, &texte_bas, &texte_droite, &texte_gauche})
        t->clear();
    publication.clear();
    legendes_ternaire.clear();
    facteur_bas = facteur_droite = facteur_gauche = QStringLiteral("1");
    nombre_droites = QStringLiteral("0");
    nombre_zones = nombre_surfaces = QStringLiteral("1");
    // The numbers must agree with the texts just set: no line, one zone, one surface.
    nb_droites = 0;
    nb_zones = nb_surfaces = 1;
    for (Grille* g : {&ligne_StringGrid, &zone_StringGrid1}) {
        // The headings and one blank row to type in; selecting row 1 keeps the selection inside
        // the shortened grid.
        g->setRowCount(2);
        for (int c = 2; c <= 5; ++c)
            g->setCells(c, 1, QString());
        g->Row = 1;
    }
    sans_echelle = false;
    zones_pointillees = 1;
    couleur_droites_ternaire = clBlack;
    // Both legend fields change together, as the ternary panel's own box would do it.
    CheckBox6 = legende_montree = false;
    if (auto* c = findChild<QCheckBox*>(QStringLiteral("Legende_CheckBox1"))) {
        // Blocked so that the box does not redraw while the fields are half reset; one redraw
        // follows at the end.
        const QSignalBlocker bloque(c);
        c->setChecked(false);
    }
    remettre_ternaire();
    Button1Click();
    projet_.donnees_modifiees = true;
}

// Opens the description file used last, as it is on disk; changes not yet saved in the panel are
// not in it. Without such a file a message is shown instead.
void TForm3::SpeedButton10Click()
{
    const QString nom = dernier_fichier_ternaire();
    if (nom.trimmed().isEmpty() || !QFileInfo(nom).isFile()) {
        invite().afficher(ww(1476));
        return;
    }
    if (liaisons().editer_ternaire) liaisons().editer_ternaire(nom);
}
