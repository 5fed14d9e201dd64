/*
 * Runs the XY plot window: it builds the column of controls, keeps the settings they edit and
 * turns clicks into redraws. Controls write fields of the window or of projet_.reglages.xy; a
 * redraw then goes through XY_graphe to dessine_ecran and dessiner_xy, whose result is copied back
 * into the grids, the labels and the positions the mouse handlers use. Row 5 of the extra lines
 * grid belongs to the regression and row 6 to the y = A.x + B line. Bounds come from the data
 * through etendues_xy then zoom_tout_axes, and bornes_fixees_ marks those to keep.
 */
#include "ui/graphes/diag_xy.h"
#include "core/projet.h"

#include "core/colonnes.h"
#include "core/langue.h"
#include "core/legende.h"
#include "core/lignes.h"
#include "core/reglages_fenetres.h"
#include "core/selection.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"
#include "platform/invite.h"
#include "ui/commun/colonne_controles.h"
#include "ui/graphes/riverside_wilcox.h"
#include "ui/widgets/groupe_radio.h"
#include "ui/widgets/vue_grille.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

TForm2* Form2 = nullptr;

namespace {

// The controls take this width at the right of the window and the drawing gets the rest: a window
// 1500 wide leaves 1040 for the plot.
constexpr int largeur_panneau = 460;

// autoFillBackground is needed for the Window colour to be painted at all on a plain child widget.
// The Button role is set too, for the widgets that paint themselves with it.
void fond(QWidget* w, const QColor& c)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
}

// Bold type is how a button shows that its panel or list is open, so code that hides a panel by
// another path has to call this as well.
void gras(QWidget* w, bool oui)
{
    QFont f = w->font();
    f.setBold(oui);
    w->setFont(f);
}

// Sets a text without the change handlers hearing of it.
void texte_calme(QLineEdit* e, const QString& t)
{
    // Blocking the signals also silences the handler that copies the text into its setting, so a
    // caller must write that setting itself, as appliquer_resultat does for angle_segment. The
    // equality test leaves the cursor of an unchanged box where it is.
    if (!e || e->text() == t) return;
    const QSignalBlocker bloque(e);
    e->setText(t);
}

// As with texte_calme, the setting bound to the box is not updated: RadioGroup_isotopesClick, for
// instance, unticks the two log boxes with this and then clears log_en_x and log_en_y by hand.
void cocher_calme(QCheckBox* c, bool oui)
{
    const QSignalBlocker bloque(c);
    c->setChecked(oui);
}

// unites_des_axes selects an entry by its number, so inserting, removing or reordering one would
// show the wrong unit. The fourth entry is the empty one, for a value without a unit.
QStringList items_unites()
{
    // In the order of UniteAxeXY.
    return {QStringLiteral("(meq/L)"),  QStringLiteral("(mg/L)"),
            QStringLiteral("(mmol/L)"), QString(),
            QStringLiteral("(µS/cm)"),  QStringLiteral("(mS/cm)"),
            QString(QChar(0x2030)),     QStringLiteral("(mV)")};
}

// A colour swatch: a press (a right-button press for some) opens the colour
// dialog; OK stores the colour. apres runs whether a colour was chosen or not.
class Pastille : public QObject {
public:
    // The colour is held by reference: the setting behind it must outlive the frame. The object is
    // a child of its own frame and goes away with it, which is why nothing keeps a pointer to it.
    Pastille(QFrame* cadre, Couleur& couleur, bool clic_droit, std::function<void()> apres, QWidget* fenetre)
        : QObject(cadre), cadre_(cadre), couleur_(couleur), clic_droit_(clic_droit), apres_(std::move(apres)),
          fenetre_(fenetre)
    {
        cadre->setFixedSize(22, 18);
        cadre->setFrameShape(QFrame::Box);
        fond(cadre, en_qcolor(couleur));
        cadre->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::MouseButtonPress) return false;
        if (clic_droit_ && static_cast<QMouseEvent*>(e)->button() != Qt::RightButton) return false;
        // The dialog works on a copy, so a cancelled choice leaves the setting and the swatch as
        // they were. With no dialog linked, the colour stays too, yet apres_ still runs.
        Couleur c = couleur_;
        if (liaisons().choisir_couleur && liaisons().choisir_couleur(c, fenetre_)) {
            couleur_ = c;
            fond(cadre_, en_qcolor(c));
        }
        if (apres_) apres_();
        return true;
    }

private:
    QFrame* cadre_;
    Couleur& couleur_;
    bool clic_droit_;
    std::function<void()> apres_;
    QWidget* fenetre_;
};

// A panel of the column, hidden until its button shows it, with its own column of rows.
QFrame* panneau_cache(const char* nom, const QColor& couleur, QWidget* parent)
{
    QFrame* p = nomme(new QFrame(parent), nom);
    fond(p, couleur);
    p->setFrameShape(QFrame::StyledPanel);
    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(3, 3, 3, 3);
    l->setSpacing(2);
    p->hide();
    return p;
}

QVBoxLayout* dans(QFrame* p)
{
    // The cast holds for frames made by panneau_cache, which gives them a QVBoxLayout. A frame
    // built otherwise must not be passed here.
    return static_cast<QVBoxLayout*>(p->layout());
}

QFrame* pastille(const char* nom, Couleur& couleur, bool clic_droit, std::function<void()> apres,
                 QWidget* parent, QWidget* fenetre)
{
    QFrame* f = nomme(new QFrame(parent), nom);
    new Pastille(f, couleur, clic_droit, std::move(apres), fenetre);
    return f;
}

QCheckBox* case_simple(const char* nom, const QString& texte, QWidget* parent)
{
    return nomme(new QCheckBox(texte, parent), nom);
}

// Unlike champ_option, this binds the box to no setting: the caller connects what it needs. With
// the validator, Qt emits returnPressed only for an acceptable number, so Enter in an emptied
// integer box starts nothing. Text set by code is not checked by the validator.
QLineEdit* ligne_edit(const char* nom, const QString& texte, QWidget* parent, bool entier = false)
{
    QLineEdit* e = nomme(new QLineEdit(texte, parent), nom);
    if (entier) e->setValidator(new QIntValidator(-100000, 100000, e));
    return e;
}

// The typed numbers as the drawing's notes name them: by their controls.
NomsChampsXY noms_champs_xy()
{
    NomsChampsXY n;
    n.epaisseur_axes = QStringLiteral("épaisseur des axes, Edit23");
    n.taille_titres = QStringLiteral("taille des titres, Edit5");
    n.epaisseur_textes_droites = QStringLiteral("épaisseur des textes, Edit7");
    n.epaisseur_polyligne = QStringLiteral("épaisseur des lignes, Edit20");
    n.taille_etiquettes = QStringLiteral("taille des étiquettes, Edit2");
    n.angle_etiquettes = QStringLiteral("angle des étiquettes, Edit15");
    n.nombre_classes = QStringLiteral("nombre de classes, Edit17");
    n.taille_classes = QStringLiteral("taille des classes, Edit19");
    n.forme_classes = QStringLiteral("forme des classes, Edit18");
    n.epaisseur_segment = QStringLiteral("épaisseur du segment, Edit3");
    n.angle_segment = QStringLiteral("angle du segment, Edit6");
    n.taille_legende = QStringLiteral("interligne de la légende, Edit10");
    n.legende_x = QStringLiteral("position de la légende, Edit8");
    n.legende_y = QStringLiteral("position de la légende, Edit9");
    n.largeur_bande = QStringLiteral("bande, Edit_bande");
    return n;
}

} // namespace

// construire_panneau has to come before the last two calls: init_comboBox12_liste1 fills the boxes
// it creates, and disposer returns at once without Panel1. The variable handlers that run during
// this setup do not draw, because they test isVisible() first.
TForm2::TForm2(Projet& projet, QWidget* parent)
    : TFormDiagramme(projet, parent), StringGrid2(projet_.reglages.xy.groupes)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Graphes binaires XY"));
    init_fenetre_diagramme(QStringLiteral("XY"));
    ajustement = Ajustement::par_l_utilisateur;
    // A group table that already carries the expected first header is kept as it is. Any other is
    // initialised, so a table filled earlier is not wiped when the window is built.
    if (StringGrid2.Cells(0, 0) != entetes_table_groupes().first()) init_grille_legende(StringGrid2);
    suivre_legende(this, projet_, StringGrid2);
    projet_.reglages.garder_marques_xy = false;
    noms_champs = noms_champs_xy();
    construire_panneau();
    init_comboBox12_liste1();
    disposer();
}

TForm2::~TForm2()
{
    // The views are children, destroyed after the grids they show may have gone.
    for (VueGrille* v : {StringGrid1_vue, StringGrid2_vue, StringGrid3_vue})
        if (v) v->setGrille(nullptr);
}

// ---------------------------------------------------------------- controls

void TForm2::construire_panneau()
{
    Panel1 = nomme(new QFrame(this), "Panel1");
    fond(Panel1, QColor(200, 200, 200));
    Panel1->installEventFilter(this);
    ColonneControles colonne(Panel1, true, this);
    // The column from top to bottom, part by part.
    for (void (TForm2::*partie)(ColonneControles&) :
         {&TForm2::construire_commandes, &TForm2::construire_groupes, &TForm2::construire_variables,
          &TForm2::construire_grille_axes, &TForm2::construire_apparence, &TForm2::construire_droites,
          &TForm2::construire_relation, &TForm2::construire_regression, &TForm2::construire_frequences,
          &TForm2::construire_fin})
        (this->*partie)(colonne);
    // These labels are created by construire_relation and construire_frequences, so the filters
    // can be installed only after every part has run. eventFilter uses them to show a help text
    // when the mouse enters.
    for (QLabel* l : {Label17, Label18, Label19, Label25})
        l->installEventFilter(this);
    // Result texts wrap inside the column rather than widen it.
    for (QLabel* l : {L_n, Lmod, LErr, Label9, Label11})
        l->setWordWrap(true);
}

// The setting follows the box at each keystroke, but drawing waits for Enter, and only if entree
// is given. champ is captured by reference and must therefore outlive the box: the callers pass
// settings of the window. For an integer box, an emptied text is still stored although Enter then
// does nothing.
QLineEdit* TForm2::champ_option(QWidget* parent, const char* nom, QString& champ, bool entier,
                                const std::function<void()>& entree)
{
    QLineEdit* e = nomme(new QLineEdit(champ, parent), nom);
    // An integer field refuses anything else as it is typed.
    if (entier) e->setValidator(new QIntValidator(-100000, 100000, e));
    connect(e, &QLineEdit::textChanged, this, [&champ](const QString& t) { champ = t; });
    if (entree) connect(e, &QLineEdit::returnPressed, this, entree);
    return e;
}

QCheckBox* TForm2::case_option(QWidget* parent, const char* nom, const QString& texte, bool& champ,
                               Suite suite)
{
    QCheckBox* c = nomme(new QCheckBox(texte, parent), nom);
    // Set before the connection is made, so showing the stored state neither rewrites the setting
    // nor draws. Afterwards a change writes the setting first and then follows suite: no drawing,
    // a drawing, or a drawing only below 50 analyses.
    c->setChecked(champ);
    connect(c, &QCheckBox::toggled, this, [this, &champ, suite](bool v) {
        champ = v;
        if (suite == Suite::redessin) Button2_validerClick();
        if (suite == Suite::si_peu) redessiner_si_peu();
    });
    return c;
}

QToolButton* TForm2::outil_souris(QWidget* parent, const char* nom, const QString& texte,
                                  const QString& bulle)
{
    QToolButton* b = nomme(new QToolButton(parent), nom);
    b->setText(texte);
    b->setToolTip(bulle);
    b->setCheckable(true);
    // Auto-exclusive buttons with the same parent form one group, so checking a tool releases the
    // former one. The mouse handlers ask the buttons themselves which tool is on. SpeedButton4 is
    // built apart and is not checkable: it is a command, not a tool.
    b->setAutoExclusive(true);
    connect(b, &QToolButton::clicked, this, [this] { curseur_du_mode(); });
    return b;
}

QToolButton* TForm2::bouton_fermer(const char* nom, QFrame* p, QPushButton* ouvrant)
{
    auto* b = nomme(new QToolButton(p), nom);
    b->setText(QStringLiteral("x"));
    // The three flags are read again from all the panels, whichever one was closed. isHidden() is
    // used instead of isVisible(), which would also be false for an open panel whose window is not
    // shown. Bounds are computed again only when closing the panel ended the frequency classes,
    // and that must happen before the drawing.
    connect(b, &QToolButton::clicked, this, [this, p, ouvrant] {
        p->hide();
        if (ouvrant) gras(ouvrant, false);
        segment_visible = !Panel8_panneau->isHidden();
        regression_visible = !Panel_regression_panneau->isHidden();
        angle_relation_visible = !Panel7_panneau->isHidden();
        if (suivre_mode_frequences()) bornes_des_analyses();
        Button2_validerClick();
    });
    return b;
}

void TForm2::construire_commandes(ColonneControles& colonne)
{
    QWidget* contenu = colonne.contenu;
    const auto redessiner = [this] { Button2_validerClick(); };

    // Redraw, zoom, print and leave.
    Button2_valider = colonne.bouton("Button2_valider", QStringLiteral("Valider"), redessiner);
    // Dropping bornes_fixees_ gives up typed or preset bounds for good: later activations may then
    // take them from the data again. Button_zoom_toutClick itself leaves that flag alone, since
    // other methods call it too.
    Button_zoom_tout = colonne.bouton("Button_zoom_tout", QStringLiteral("Zoom tout"), [this] {
        bornes_fixees_ = false;
        // The whole plot in view: the magnification of "+" goes too.
        tailles_ecran.initiales();
        ScrollBox->horizontalScrollBar()->setValue(0);
        ScrollBox->verticalScrollBar()->setValue(0);
        Button_zoom_toutClick();
    });
    Button_zoom_tout->setToolTip(QStringLiteral("Encadre toutes les eaux"));
    Button_zoom_tout->installEventFilter(this);
    Button5 = colonne.bouton("Button5", QStringLiteral("+"), [this] {
        if (zoom_plus(tailles_ecran.larg, tailles_ecran.haut)) XY_graphe(QLatin1Char('E'));
    });
    Button6 = colonne.bouton("Button6", QStringLiteral("-"), [this] {
        if (zoom_moins(tailles_ecran.larg, tailles_ecran.haut)) XY_graphe(QLatin1Char('E'));
    });
    colonne.ligne({Button2_valider, Button_zoom_tout, Button5, Button6});

    SpeedButton1 =
        outil_souris(contenu, "SpeedButton1", QStringLiteral("D"), QStringLiteral("Déplacement du dessin"));
    SpeedButton2 = outil_souris(contenu, "SpeedButton2", QStringLiteral("L"),
                                QStringLiteral("Déplacement de la légende"));
    SpeedButton3 = outil_souris(contenu, "SpeedButton3", QStringLiteral("E"),
                                QStringLiteral("Déplacement des étiquettes"));
    SpeedButton4 = nomme(new QToolButton(contenu), "SpeedButton4");
    SpeedButton4->setText(QStringLiteral("R"));
    SpeedButton4->setToolTip(QStringLiteral("Remise en place des étiquettes"));
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    SpeedButton5 =
        outil_souris(contenu, "SpeedButton5", QStringLiteral("G"), QStringLiteral("Affectation par lot"));
    SpeedButton5->installEventFilter(this);
    SpeedButton1->setChecked(true);
    connect(SpeedButton1, &QToolButton::clicked, this, redessiner);
    Panel49 = colonne.bouton("Panel49", QStringLiteral("Options"), [this] { basculer(Panel9, Panel49); });
    Panel49->installEventFilter(this);
    colonne.ligne({SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5, Panel49});
}

void TForm2::construire_groupes(ColonneControles& colonne)
{
    QWidget* contenu = colonne.contenu;
    const auto redessiner = [this] { Button2_validerClick(); };

    // The master group table.
    Panel9 = panneau_cache("Panel9", QColor(255, 255, 100), contenu);
    StringGrid2_vue = nomme(new VueGrille(Panel9), "StringGrid2");
    StringGrid2_vue->setGrille(&StringGrid2);
    StringGrid2_vue->setEditionEnPlace(true);
    StringGrid2_vue->activerSouris();
    StringGrid2_vue->setMinimumHeight(180);
    // Columns 0 and 1 are painted with the group's fill and border colours instead of the default
    // style. The row number is used directly as the index in couleurs_groupes, so entry 0 matches
    // the header row and is skipped, and a row beyond the stored colours keeps the default look.
    StringGrid2_vue->setPeintre([this](int c, int r) -> std::optional<VueGrille::StyleCellule> {
        if (r < 1 || c > 1 || r >= static_cast<int>(projet_.reglages.couleurs_groupes.size()))
            return std::nullopt;
        const CouleursGroupe& g = projet_.reglages.couleurs_groupes[static_cast<size_t>(r)];
        return VueGrille::StyleCellule{en_qcolor(c == 0 ? g.fond : g.bord), Qt::black, false, std::nullopt};
    });
    connect(StringGrid2_vue, &VueGrille::celluleDoubleCliquee, this,
            [this](int c, int r) { StringGrid2DblClick(c, r); });
    connect(
        StringGrid2_vue, &VueGrille::celluleEnfoncee, this,
        [this](int c, int r, Qt::MouseButton b, Qt::KeyboardModifiers) { StringGrid2MouseDown(c, r, b); });
    connect(StringGrid2_vue, &VueGrille::celluleSurvolee, this, [this](int c, int r) {
        const QStringList l = aide_grille_legende(StringGrid2, c, r);
        aide_xy(l.value(0), l.value(1), l.value(2));
    });
    StringGrid2_vue->sur_touche_enfoncee = [this](int& touche, Qt::KeyboardModifiers) {
        if (touche != Qt::Key_F9) return;
        touche = 0;
        StringGrid2F9();
    };
    StringGrid2_vue->installEventFilter(this);
    dans(Panel9)->addWidget(StringGrid2_vue);
    {
        QCheckBox* lignes =
            case_option(contenu, "CheckBox16", QStringLiteral("Lignes"), relier_points, Suite::redessin);
        QCheckBox* ronds =
            case_option(contenu, "CheckBox17", QStringLiteral("Ronds"), cercles, Suite::redessin);
        QLineEdit* e20 = champ_option(contenu, "Edit20", epaisseur_polyligne, true, redessiner);
        e20->setToolTip(QStringLiteral("Groupe traité"));
        auto* fermer = nomme(new QToolButton(Panel9), "SpeedButton6");
        fermer->setText(QStringLiteral("x"));
        connect(fermer, &QToolButton::clicked, this, [this] {
            Panel9->hide();
            gras(Panel49, false);
            Button2_validerClick();
        });
        colonne.ligne({lignes, ronds, e20, fermer}, dans(Panel9));
    }
    colonne.couche->addWidget(Panel9);
}

void TForm2::construire_variables(ColonneControles& colonne)
{
    QWidget* contenu = colonne.contenu;
    const auto redessiner = [this] { Button2_validerClick(); };

    // The variables.
    ComboBox1_choix = nomme(new QComboBox(contenu), "ComboBox1");
    ComboBox2_choix = nomme(new QComboBox(contenu), "ComboBox2");
    // The boxes can be typed in, but NoInsert keeps Enter from adding an entry. The positions
    // therefore go on matching the project's column list, on which index_x, index_y and the pick
    // list rely.
    for (QComboBox* c : {ComboBox1_choix, ComboBox2_choix}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMinimumContentsLength(10);
    }
    connect(ComboBox1_choix, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
    connect(ComboBox2_choix, &QComboBox::currentIndexChanged, this, [this] { ComboBox2Change(); });
    X_Edit4_edit = champ_option(contenu, "X_Edit4", titre_axe_x, false, redessiner);
    Y_Edit3_edit = champ_option(contenu, "Y_Edit3", titre_axe_y, false, redessiner);
    // A stored title keeps the unit it was saved with: the box shows it
    // without, and the project is saved again as it was read.
    for (QLineEdit* e : {X_Edit4_edit, Y_Edit3_edit})
        connect(e, &QLineEdit::textChanged, this, [this, e](const QString& t) {
            // With "Ca (mg/L)" stored and "Ca" put in the box, the two agree once the unit is
            // removed and the stored text stays. Typing "Calcium" replaces the whole stored title,
            // unit included.
            QString& stocke = e == X_Edit4_edit ? projet_.reglages.xy.titre_x : projet_.reglages.xy.titre_y;
            if (titre_sans_unite(stocke) != t) stocke = t;
        });
    unitX_ComboBox_choix = nomme(new QComboBox(contenu), "unitX_ComboBox");
    unitY_ComboBox_choix = nomme(new QComboBox(contenu), "unitY_ComboBox");
    unitX_ComboBox_choix->setMaxVisibleItems(10);
    unitY_ComboBox_choix->setMaxVisibleItems(50);
    for (QComboBox* u : {unitX_ComboBox_choix, unitY_ComboBox_choix}) {
        // Filled before the connection: the first entry added to an empty box becomes the current
        // one, which would otherwise be taken for a choice of unit.
        u->addItems(items_unites());
        connect(u, &QComboBox::currentIndexChanged, this, [this, u] {
            (u == unitX_ComboBox_choix ? unite_titre_x : unite_titre_y) = u->currentText();
            if (isVisible()) Button2_validerClick();
        });
    }
    SpeedButton_liste_x = nomme(new QToolButton(contenu), "SpeedButton_liste_x");
    SpeedButton_liste_x->setText(QStringLiteral("X"));
    connect(SpeedButton_liste_x, &QToolButton::clicked, this, [this] { ouvrir_liste(true); });
    SpeedButton_liste_y = nomme(new QToolButton(contenu), "SpeedButton_liste_y");
    SpeedButton_liste_y->setText(QStringLiteral("Y"));
    connect(SpeedButton_liste_y, &QToolButton::clicked, this, [this] { ouvrir_liste(false); });
    QCheckBox* abs_x = case_option(contenu, "CheckBox1", QStringLiteral("abs(X)"), x_absolu, Suite::rien);
    abs_x->setToolTip(QStringLiteral("Valeur absolue"));
    QCheckBox* abs_y = case_option(contenu, "CheckBox2", QStringLiteral("abs(Y)"), y_absolu, Suite::rien);
    abs_y->setToolTip(QStringLiteral("Valeur absolue"));
    QCheckBox* log_x = case_option(contenu, "CheckBox12", QStringLiteral("log"), log_en_x, Suite::rien);
    QCheckBox* log_y = case_option(contenu, "CheckBox13", QStringLiteral("log"), log_en_y, Suite::rien);
    // case_option has connected its own handler already, and Qt calls handlers in the order of
    // connection. log_en_x and log_en_y thus hold the new state when echelle_changee computes
    // bounds from them.
    connect(log_x, &QCheckBox::toggled, this, [this] { echelle_changee(true); });
    connect(log_y, &QCheckBox::toggled, this, [this] { echelle_changee(false); });
    Label16 = colonne.etiquette("Label16", ww(2401));
    fond(Label16, QColor(200, 200, 200));
    Label16->installEventFilter(this);
    colonne.ligne({Label16});
    colonne.ligne({SpeedButton_liste_x, ComboBox1_choix, X_Edit4_edit, unitX_ComboBox_choix, abs_x, log_x});
    colonne.ligne({SpeedButton_liste_y, ComboBox2_choix, Y_Edit3_edit, unitY_ComboBox_choix, abs_y, log_y});
    // The pick list lies over the controls under the variables, as a drop-down
    // does: opening it moves nothing down the column (ouvrir_liste places it).
    ListBox1 = nomme(new QListWidget(contenu), "ListBox1");
    ListBox1->hide();
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
    // Entering a variable's box opens the pick list for it, and so does a
    // click into it when it has the focus already.
    for (QComboBox* c : {ComboBox1_choix, ComboBox2_choix}) {
        // Both objects are watched because a click in an editable box goes to the line edit inside
        // it, not to the box.
        c->installEventFilter(this);
        if (c->lineEdit()) c->lineEdit()->installEventFilter(this);
    }

    QCheckBox* titre =
        case_option(contenu, "Titre_CheckBox1", QStringLiteral("Titre"), titre_visible, Suite::si_peu);
    Edit1_edit = champ_option(contenu, "Edit1", titre_diagramme, false, redessiner);
    // textEdited comes from typing and not from setText, so the titles written by maj_titre do not
    // count as typed and do not mark the project as modified.
    connect(Edit1_edit, &QLineEdit::textEdited, this, [this](const QString& t) {
        projet_.donnees_modifiees = true;
        // Emptied, it follows the variables again.
        titre_saisi_ = !vue_trim(t).isEmpty();
    });
    colonne.ligne({titre, Edit1_edit});

    RadioGroup1_groupe =
        new RadioGroup(QStringLiteral("RadioGroup1"), QStringLiteral("unités"),
                       {QStringLiteral("meq/L"), QStringLiteral("mg/L"), QStringLiteral("Fact. Conc.")},
                       unite_ions, contenu);
    RadioGroup1_groupe->setToolTip(QStringLiteral("Ca/Mg Ca+Mg ... non afféctés !"));
    RadioGroup1_groupe->suivre(unite_ions, [this] { RadioGroup1Click(); });
    Label8 = colonne.etiquette("Label8", QStringLiteral("meq/L"));
    fond(Label8, QColor(200, 200, 200));
    RadioGroup2_groupe = new RadioGroup(
        QStringLiteral("RadioGroup2"), QStringLiteral("afficher"),
        {QStringLiteral("rien"), QStringLiteral("libellé"), QStringLiteral("nom"), QStringLiteral("n°")},
        contenu_etiquettes, contenu);
    // The choice is stored before the check, so the message does not cancel it: it only tells the
    // user, when labels are asked for, that xy_present found nothing for them.
    RadioGroup2_groupe->quand_choisi(this, [this] {
        contenu_etiquettes = RadioGroup2_groupe->ItemIndex();
        if (contenu_etiquettes != 0 && !xy_present(projet_)) invite().afficher(ww(741));
        redessiner_si_peu();
    });
    RadioGroup3_groupe = new RadioGroup(QStringLiteral("RadioGroup3"), QString(),
                                        {QStringLiteral("couleur"), QStringLiteral("noir et blanc"),
                                         QStringLiteral("gris"), QStringLiteral("transparent")},
                                        mode_couleurs, contenu);
    RadioGroup3_groupe->suivre(mode_couleurs, redessiner);
    colonne.ligne({RadioGroup1_groupe, Label8, RadioGroup2_groupe, RadioGroup3_groupe});
}

void TForm2::construire_grille_axes(ColonneControles& colonne)
{
    QWidget* contenu = colonne.contenu;

    // The axis grid.
    Grille& axes = projet_.reglages.xy.axes;
    axes.setColWidths(0, 15);
    axes.setColWidths(3, 25);
    StringGrid1_vue = nomme(new VueGrille(contenu), "StringGrid1");
    StringGrid1_vue->setGrille(&axes);
    StringGrid1_vue->setEditionEnPlace(true);
    StringGrid1_vue->setMinimumHeight(80);
    // The extents read show four significant figures; their cells keep every
    // digit for "Zoom tout" and the project file.
    StringGrid1_vue->setPeintre([this](int col, int row) -> std::optional<VueGrille::StyleCellule> {
        using namespace grille_axes_xy;
        const Grille& a = projet_.reglages.xy.axes;
        // A cell whose text is not strictly a number, an empty one for example, keeps the default
        // style. Only the displayed text is shortened here; the grid's own cell is not written.
        double v = 0;
        if ((col != min_lu && col != max_lu) || row < 1 || !str_en_reel_strict(a.Cells(col, row), v))
            return std::nullopt;
        const QPalette& p = StringGrid1_vue->palette();
        return VueGrille::StyleCellule{p.color(QPalette::Base), p.color(QPalette::Text), false,
                                       chiffres_significatifs(v, 4)};
    });
    StringGrid1_vue->sur_touche_enfoncee = [this](int& touche, Qt::KeyboardModifiers) {
        StringGrid1Touche(touche);
    };
    StringGrid1_vue->sur_edition_validee = [this](int col, int row) {
        // The step is checked against the new maximum before the drawing reads the row.
        // axes_modifies is then raised so that leaving the grid also resets the label marks.
        if (col == grille_axes_xy::maxi) verifier_pas(projet_.reglages.xy.axes, row);
        axes_modifies = true;
        // Bounds typed by the user stay until changed again or "Zoom tout".
        if (col >= grille_axes_xy::mini && col <= grille_axes_xy::debut_pas) bornes_fixees_ = true;
        Button2_validerClick();
    };
    StringGrid1_vue->installEventFilter(this);
    colonne.ligne({colonne.etiquette("Label26", QStringLiteral("valeurs lues")),
                   colonne.etiquette("Label3", QStringLiteral("Taille"))});
    colonne.couche->addWidget(StringGrid1_vue);
}

void TForm2::construire_apparence(ColonneControles& colonne)
{
    QWidget* contenu = colonne.contenu;
    const auto redessiner = [this] { Button2_validerClick(); };

    // Sizes, font and colours.
    QLineEdit* e2 = champ_option(contenu, "Edit2", taille_etiquettes, true, redessiner);
    QLineEdit* e15 = champ_option(contenu, "Edit15", angle_etiquettes, true, redessiner);
    e15->setToolTip(QStringLiteral("Angle d'écriture"));
    QCheckBox* c11 = case_option(contenu, "CheckBox11", QString(), etiquettes_couleur_fixe, Suite::redessin);
    // This swatch answers to the right button and has no follow-up: a new label colour is stored
    // at once but appears with the next drawing. The axis colours below pass apres_couleur and are
    // redrawn immediately.
    QFrame* coul_font = pastille("coul_font_Panel3", couleur_etiquettes, true, {}, contenu, this);
    colonne.ligne(
        {colonne.etiquette("Label4", QStringLiteral("Taille des points")), e2, e15, c11, coul_font});
    QLineEdit* e5 = champ_option(contenu, "Edit5", taille_titres, true, redessiner);
    QCheckBox* c3 = case_option(contenu, "CheckBox3", QStringLiteral("Gras"), titres_gras, Suite::rien);
    QLineEdit* e23 = champ_option(contenu, "Edit23", epaisseur_axes, true, redessiner);
    QPushButton* fonte = colonne.bouton("Button10", QStringLiteral("Fonte"), [this] {
        if (choix_police(police_textes, this)) Button2_validerClick();
    });
    colonne.ligne({colonne.etiquette("Label5", QStringLiteral("Taille du titre")), e5, c3,
                   colonne.etiquette("Label7", QStringLiteral("Epaisseur")), e23, fonte});
    QCheckBox* c4 =
        case_option(contenu, "CheckBox4", QStringLiteral("Légende"), legende_visible, Suite::si_peu);
    QCheckBox* coul_leg = case_option(contenu, "CheckBox_coul_legende", QStringLiteral("couleur de groupe"),
                                      legende_en_couleur, Suite::si_peu);
    QLineEdit* e10 = champ_option(contenu, "Edit10", taille_legende, true, redessiner);
    QLineEdit* e8 = champ_option(contenu, "Edit8", legende_x, true, {});
    QLineEdit* e9 = champ_option(contenu, "Edit9", legende_y, true, {});
    // These two boxes are not for typing: they carry the legend's position. FormMouseUp finds them
    // by their names and sets their text, and the connection made by champ_option passes it on to
    // legende_x and legende_y. Renaming or dropping them would break the placing of the legend by
    // mouse.
    e8->hide();
    e9->hide();
    colonne.ligne(
        {c4, coul_leg, colonne.etiquette("Label6", QStringLiteral("Taille de la légende")), e10, e8, e9});
    CheckBox10_case =
        case_option(contenu, "CheckBox10", QStringLiteral("Histogramme"), barres, Suite::si_peu);
    fond(CheckBox10_case, QColor(200, 200, 200));
    // A missing value is never drawn: the box says so and stays ticked.
    QCheckBox* vide =
        case_simple("vide_cell_CheckBox", QStringLiteral("Eviter les données manquantes"), contenu);
    vide->setChecked(true);
    vide->setEnabled(false);
    colonne.ligne({CheckBox10_case, vide});
    unit_visible_CheckBox_case = case_option(contenu, "unit_visible_CheckBox", QStringLiteral("Unités"),
                                             unites_visibles, Suite::si_peu);
    QCheckBox* biss = case_option(contenu, "bissectrice_CheckBox1", QStringLiteral("bissectrice"),
                                  bissectrice_visible, Suite::redessin);
    CheckBox_une_une_droite_case =
        nomme(new QCheckBox(QStringLiteral("y = a.x + b"), contenu), "CheckBox_une_une_droite");
    // Connected by hand because the setting must be written before CheckBox_une_une_droiteClick,
    // which reads relation_visible to decide whether to set up the relation or put the default
    // line back.
    connect(CheckBox_une_une_droite_case, &QCheckBox::toggled, this, [this](bool v) {
        relation_visible = v;
        CheckBox_une_une_droiteClick();
    });
    colonne.ligne({unit_visible_CheckBox_case, biss, CheckBox_une_une_droite_case});
    const auto apres_couleur = [this] { Button2_validerClick(); };
    QFrame* p4 = pastille("Panel4", couleur_titres, true, {}, contenu, this);
    QFrame* p6 = pastille("Panel6", couleur_grille, false, apres_couleur, contenu, this);
    QFrame* p12 = pastille("Panel12", couleur_axes, false, apres_couleur, contenu, this);
    QFrame* p13 = pastille("Panel13", couleur_graduations, false, apres_couleur, contenu, this);
    QFrame* p14 = pastille("Panel14", couleur_chiffres, false, apres_couleur, contenu, this);
    for (QFrame* p : {p6, p12, p13, p14})
        p->setToolTip(QStringLiteral("Couleur du quadrillage"));
    colonne.ligne({p4, p6, p12, p13, p14});

    RadioGroup_isotopes_groupe =
        new RadioGroup(QStringLiteral("RadioGroup_isotopes"), QString(),
                       {QStringLiteral("autres"), QStringLiteral("18O / 2H"), QStringLiteral("18O / Cl"),
                        QStringLiteral("Cl / 18O"), QStringLiteral("SO4 / 18O")},
                       isotopes, contenu);
    // The choice is stored first: RadioGroup_isotopesClick looks up the preset from isotopes, and
    // droites_aux_bornes tests the same field during the drawing that follows.
    RadioGroup_isotopes_groupe->quand_choisi(this, [this] {
        isotopes = RadioGroup_isotopes_groupe->ItemIndex();
        RadioGroup_isotopesClick();
    });
    colonne.couche->addWidget(RadioGroup_isotopes_groupe);

    Button7 = colonne.bouton("Button7", QStringLiteral("Y/n"), [this] { Button7Click(); });
    Button8 = colonne.bouton("Button8", QStringLiteral("X/n"), [this] { Button8Click(); });
    Button9 = colonne.bouton("Button9", QStringLiteral("Y/X"), [this] { Button9Click(); });
    Button2 = colonne.bouton("Button2", QStringLiteral("-> Statistiques"), [this] { Button2Click(); });
    for (QPushButton* b : {Button7, Button8, Button9})
        b->installEventFilter(this);
    colonne.ligne({Button7, Button8, Button9, Button2});
}

void TForm2::construire_fin(ColonneControles& colonne)
{
    QWidget* contenu = colonne.contenu;

    Label12 = colonne.etiquette("Label12", QString());
    Label27 = colonne.etiquette("Label27", QString());
    Label28 = colonne.etiquette("Label28", QString());
    for (QLabel* l : {Label12, Label27, Label28})
        l->setWordWrap(true);
    for (QLabel* l : {Label12, Label27, Label28})
        colonne.ligne({l});
    Memo1 = nomme(new QPlainTextEdit(contenu), "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setFixedHeight(56);
    colonne.couche->addWidget(Memo1);

    // The control names and the methods they call do not match, since Button1 calls the base
    // class's Button3Click and Button3 its Button2Click. The qualification is essential for the
    // latter: this class has a Button2Click of its own, which leaves for the statistics instead of
    // saving the picture.
    Button1 =
        colonne.bouton("Button1", QStringLiteral("Imprimer"), [this] { TFormDiagramme::Button3Click(); });
    Button3 = colonne.bouton("Button3", QStringLiteral("Enregistrer l'image"),
                             [this] { TFormDiagramme::Button2Click(); });
    BitBtn1 = colonne.bouton("BitBtn1", QStringLiteral("Presse papier"),
                             [this] { TFormDiagramme::BitBtn1Click(); });
    Panel2 = colonne.bouton("Panel2", QStringLiteral("Tableau"), [this] { Panel2Click(); });
    Quitter_Button7 = colonne.bouton("Quitter_Button7", QStringLiteral("Quitter"), [] {
        if (liaisons().quitter_programme) liaisons().quitter_programme();
    });
    colonne.couche->addStretch(1);
    // The closing commands sit under the column, in sight however far its
    // open panels make it scroll.
    auto* pied = new QVBoxLayout;
    pied->setContentsMargins(4, 2, 4, 4);
    pied->setSpacing(2);
    colonne.ligne({Button1, Button3, BitBtn1}, pied);
    colonne.ligne({Panel2, Quitter_Button7}, pied);
    qobject_cast<QVBoxLayout*>(Panel1->layout())->addLayout(pied);
}

void TForm2::construire_droites(ColonneControles& colonne)
{
    QWidget* contenu = colonne.contenu;
    const auto redessiner = [this] { Button2_validerClick(); };
    Grille& droites = projet_.reglages.xy.droites;

    // Extra lines and the free segment.
    Panel10 = colonne.bouton("Panel10", QStringLiteral("Droites supplémentaires"),
                             [this] { basculer(Panel8_panneau, Panel10); });
    Panel11 = colonne.bouton("Panel11", QStringLiteral("Régressions linéaires"),
                             [this] { basculer(Panel_regression_panneau, Panel11); });
    Panel16 = colonne.bouton("Panel16", QStringLiteral("Fréquences"),
                             [this] { basculer(Panel15_frequence_panneau, Panel16); });
    colonne.ligne({Panel10, Panel11, Panel16});

    Panel8_panneau = panneau_cache("Panel8", QColor(150, 240, 255), contenu);
    StringGrid3_vue = nomme(new VueGrille(Panel8_panneau), "StringGrid3");
    for (int c = 0; c < 4; ++c)
        droites.setColWidths(c, 15);
    droites.setColWidths(col_droites_xy::texte, 40);
    StringGrid3_vue->setGrille(&droites);
    StringGrid3_vue->setEditionEnPlace(true);
    StringGrid3_vue->activerSouris();
    StringGrid3_vue->setMinimumHeight(150);
    // The colour test comes first, so the current row keeps its swatch while its cells from column
    // at onwards turn dark red. Label29 is created further down, which is fine because the
    // function is called only when the grid is painted.
    StringGrid3_vue->setPeintre([this](int c, int r) -> std::optional<VueGrille::StyleCellule> {
        const Grille& d = projet_.reglages.xy.droites;
        if (r >= 1 && c == col_droites_xy::couleur) {
            const QColor q = en_qcolor(static_cast<Couleur>(str_en_entier(d.cellule(c, r))));
            return VueGrille::StyleCellule{q, q, false, std::nullopt};
        }
        if (r >= 1 && c >= col_droites_xy::at && QString::number(r) == Label29->text())
            return VueGrille::StyleCellule{QColor(128, 0, 0), Qt::white, false, std::nullopt};
        return std::nullopt;
    });
    connect(
        StringGrid3_vue, &VueGrille::celluleEnfoncee, this,
        [this](int c, int r, Qt::MouseButton b, Qt::KeyboardModifiers) { StringGrid3MouseDown(c, r, b); });
    StringGrid3_vue->sur_edition_validee = [this](int, int) { StringGrid3_vue->repeindre(); };
    dans(Panel8_panneau)->addWidget(StringGrid3_vue);
    Label29 = colonne.etiquette("Label29", QStringLiteral("1"), Panel8_panneau);
    CheckBox5_case = case_simple(
        "CheckBox5", QStringLiteral("segment suplémentaire (Maj+clik gauche ou droit)"), Panel8_panneau);
    CheckBox5_case->installEventFilter(this);
    CheckBox14 = case_simple("CheckBox14", QStringLiteral("Positionnement des textes"), Panel8_panneau);
    CheckBox19 = case_simple("CheckBox19", QStringLiteral("Positionner la ligne courante"), Panel8_panneau);
    // The free segment and the two tools for placing a line all use modified clicks, so ticking
    // CheckBox5 releases the other two and ticking either of them releases it. An unticked box
    // changes none of the others, which stops the exchange after one step. CheckBox14 and
    // CheckBox19 may be on together.
    connect(CheckBox5_case, &QCheckBox::toggled, this, [this](bool v) {
        segment_trace = v;
        if (v) {
            CheckBox19->setChecked(false);
            CheckBox14->setChecked(false);
        }
        Button2_validerClick();
    });
    connect(CheckBox14, &QCheckBox::toggled, this, [this](bool v) {
        if (v) CheckBox5_case->setChecked(false);
        // Whole rows are selected while texts are being placed, since the click then concerns a
        // line and not one of its cells.
        StringGrid3_vue->setSelectionBehavior(v ? QAbstractItemView::SelectRows
                                                : QAbstractItemView::SelectItems);
    });
    connect(CheckBox19, &QCheckBox::toggled, this, [this](bool v) {
        if (v) CheckBox5_case->setChecked(false);
    });
    colonne.ligne({Label29, CheckBox5_case, bouton_fermer("SpeedButton7", Panel8_panneau, Panel10)},
                  dans(Panel8_panneau));
    colonne.ligne({CheckBox14, CheckBox19}, dans(Panel8_panneau));
    {
        QLineEdit* e3 = ligne_edit("Edit3", epaisseur_segment, Panel8_panneau, true);
        QLineEdit* e4 = ligne_edit("Edit4", texte_segment, Panel8_panneau);
        e4->setToolTip(QStringLiteral("Texte associé à la droite"));
        Edit6_edit = ligne_edit("Edit6", angle_segment, Panel8_panneau, true);
        Edit6_edit->setToolTip(QStringLiteral("Angle d'écriture"));
        connect(e3, &QLineEdit::textChanged, this, [this](const QString& t) { epaisseur_segment = t; });
        connect(e4, &QLineEdit::textChanged, this, [this](const QString& t) { texte_segment = t; });
        connect(Edit6_edit, &QLineEdit::textChanged, this, [this](const QString& t) { angle_segment = t; });
        // Unlike the other boxes, these three are bound by hand: each keystroke updates the
        // segment's setting, and Enter draws it.
        for (QLineEdit* e : {e3, e4, Edit6_edit})
            connect(e, &QLineEdit::returnPressed, this, redessiner);
        e4->installEventFilter(this);
        Edit6_edit->installEventFilter(this);
        QFrame* p3 = pastille("Panel3", couleur_segment, false, {}, Panel8_panneau, this);
        Label11 = colonne.etiquette("Label11", QString(), Panel8_panneau);
        Label11->installEventFilter(this);
        colonne.ligne({p3, e3, e4, Edit6_edit}, dans(Panel8_panneau));
        colonne.ligne({Label11}, dans(Panel8_panneau));
    }
    colonne.couche->addWidget(Panel8_panneau);
}

void TForm2::construire_relation(ColonneControles& colonne)
{
    QWidget* contenu = colonne.contenu;
    const auto redessiner = [this] { Button2_validerClick(); };

    // The y = A.x + B line.
    Panel7_panneau = panneau_cache("Panel7", QColor(190, 218, 251), contenu);
    Edit_A = ligne_edit("Edit_A", QStringLiteral("8"), Panel7_panneau);
    Edit_B = ligne_edit("Edit_B", QStringLiteral("10"), Panel7_panneau);
    // While the relation is on, its text quotes A and B and must be written again before drawing.
    // Otherwise the numbers are just reread by droites_aux_bornes, which uses them for the first
    // isotope preset.
    connect(Edit_A, &QLineEdit::returnPressed, this, [this] {
        if (relation_visible) texte_relation_vers_edit13();
        Button2_validerClick();
    });
    connect(Edit_B, &QLineEdit::returnPressed, this, [this] {
        if (relation_visible) texte_relation_vers_edit13();
        Button2_validerClick();
    });
    QFrame* p5 = pastille(
        "Panel5", couleur_textes_droites, false,
        [this] {
            projet_.reglages.xy.droites.setCells(col_droites_xy::couleur, 6,
                                                 QString::number(couleur_textes_droites));
        },
        Panel7_panneau, this);
    QLineEdit* e7 = ligne_edit("Edit7", epaisseur_textes_droites, Panel7_panneau, true);
    CheckBox_droite_meteorique = case_simple("CheckBox_droite_meteorique",
                                             QStringLiteral("droite météorique mondiale "), Panel7_panneau);
    CheckBox_droite_meteorique->setChecked(true);
    Edit13 = ligne_edit("Edit13", QStringLiteral("droite météorique mondiale"), Panel7_panneau);
    Edit13->setToolTip(QStringLiteral("Texte associé à la droite"));
    Edit13->installEventFilter(this);
    CheckBox9_case = case_simple("CheckBox9", QStringLiteral("Texte"), Panel7_panneau);
    CheckBox9_case->setChecked(true);
    titre_relation = true;
    Edit14 = ligne_edit("Edit14", QStringLiteral("45"), Panel7_panneau, true);
    Edit14->installEventFilter(this);
    Edit_bande_edit = ligne_edit("Edit_bande", largeur_bande, Panel7_panneau, true);
    QFrame* p18 = pastille("Panel18", couleur_bande, false, redessiner, Panel7_panneau, this);
    Label30 = colonne.etiquette("Label30", QStringLiteral("Droite locale => segment supplémentaire"),
                                Panel7_panneau);
    const auto ep_ligne6 = [this, e7] {
        projet_.reglages.xy.droites.setCells(col_droites_xy::ep, 6, e7->text());
    };
    connect(e7, &QLineEdit::textChanged, this, [this, ep_ligne6](const QString& t) {
        epaisseur_textes_droites = t;
        ep_ligne6();
    });
    connect(Edit_bande_edit, &QLineEdit::textChanged, this, [this, ep_ligne6](const QString& t) {
        largeur_bande = t;
        ep_ligne6();
    });
    connect(Edit_bande_edit, &QLineEdit::returnPressed, this, [this] { CheckBox_une_une_droiteClick(); });
    // The text of row 6 follows the box whether or not the line is traced. texte_droite follows it
    // only while the relation is on, because the world meteoric line also uses this box.
    connect(Edit13, &QLineEdit::textChanged, this, [this](const QString& t) {
        projet_.reglages.xy.droites.setCells(col_droites_xy::texte, 6, t);
        if (relation_visible) texte_droite = t;
    });
    connect(Edit13, &QLineEdit::returnPressed, this, redessiner);
    // In the lines grid an "x" in the trace column means that the line is drawn and an empty cell
    // that it is not. The row keeps its coordinates, colour and text, so ticking the box again
    // brings the line back.
    connect(CheckBox_droite_meteorique, &QCheckBox::toggled, this, [this](bool v) {
        projet_.reglages.xy.droites.setCells(col_droites_xy::trace, 6, v ? QStringLiteral("x") : QString());
        Button2_validerClick();
    });
    connect(CheckBox9_case, &QCheckBox::toggled, this, [this](bool v) {
        titre_relation = v;
        projet_.reglages.xy.droites.setCells(col_droites_xy::texte, 6, v ? Edit13->text() : QString());
        Button2_validerClick();
    });
    // The labels are assigned while the row is being built, in the middle of the list.
    // construire_panneau needs the pointers afterwards to install its filters.
    colonne.ligne({Label17 = colonne.etiquette("Label17", QStringLiteral("A"), Panel7_panneau), Edit_A,
                   Label18 = colonne.etiquette("Label18", QStringLiteral("B"), Panel7_panneau), Edit_B, p5,
                   e7},
                  dans(Panel7_panneau));
    // No opening button is passed, because this panel is shown by the "y = a.x + b" box or by an
    // isotope preset: there is no bold type to take off.
    colonne.ligne({CheckBox_droite_meteorique, bouton_fermer("SpeedButton8", Panel7_panneau, nullptr)},
                  dans(Panel7_panneau));
    colonne.ligne({CheckBox9_case, Edit13, Edit14}, dans(Panel7_panneau));
    colonne.ligne(
        {Label19 = colonne.etiquette("Label19", QStringLiteral("épaisseur bande +-"), Panel7_panneau),
         Edit_bande_edit, p18},
        dans(Panel7_panneau));
    colonne.ligne({Label30}, dans(Panel7_panneau));
    colonne.couche->addWidget(Panel7_panneau);
}

void TForm2::construire_regression(ColonneControles& colonne)
{
    QWidget* contenu = colonne.contenu;

    // The regression.
    Panel_regression_panneau = panneau_cache("Panel_regression", QColor(227, 255, 198), contenu);
    CheckBox6 = case_simple("CheckBox6", QStringLiteral("Groupe n°"), Panel_regression_panneau);
    Edit11 = ligne_edit("Edit11", QStringLiteral("1"), Panel_regression_panneau);
    CheckBox8 = case_simple("CheckBox8", QStringLiteral("Tous les groupes"), Panel_regression_panneau);
    CheckBox8->setChecked(true);
    // clicked comes from the user alone, so ticks set by code do not start a fit. Clicking a
    // ticked box leaves both boxes off, and choix_regression passes that state on as it is, unlike
    // the frequency pair, whose boxes are kept opposite.
    connect(CheckBox6, &QCheckBox::clicked, this, [this] {
        cocher_calme(CheckBox8, false);
        SpeedButton10Click();
    });
    connect(CheckBox8, &QCheckBox::clicked, this, [this] {
        cocher_calme(CheckBox6, false);
        SpeedButton10Click();
    });
    auto* valider = nomme(new QPushButton(QStringLiteral("Valider les choix"), Panel_regression_panneau),
                          "SpeedButton10");
    connect(valider, &QPushButton::clicked, this, [this] { SpeedButton10Click(); });
    CheckBox15 = case_simple("CheckBox15", QStringLiteral("Afficher la droite"), Panel_regression_panneau);
    connect(CheckBox15, &QCheckBox::clicked, this, [this](bool v) {
        // Ticked with no fit of the values shown: the fit is computed, never an old line shown.
        if (v && !regression_) {
            SpeedButton10Click();
            return;
        }
        // With a fit at hand, only the mark of row 5 changes. Its end points are refreshed by
        // suivre_regression in the drawing that follows, which also fits again if the variables
        // have changed meanwhile.
        projet_.reglages.xy.droites.setCells(col_droites_xy::trace, 5, v ? QStringLiteral("x") : QString());
        Button2_validerClick();
    });
    Edit16 = ligne_edit("Edit16", QStringLiteral("y = a . x + b"), Panel_regression_panneau);
    // Text typed here reaches row 5 on Enter, or else at the next fit, when SpeedButton10Click
    // copies the box. Until then the drawing keeps the former text.
    connect(Edit16, &QLineEdit::returnPressed, this, [this] {
        projet_.reglages.xy.droites.setCells(col_droites_xy::texte, 5, Edit16->text());
        Button2_validerClick();
    });
    QCheckBox* c7 = case_simple("CheckBox7", QStringLiteral("Titre"), Panel_regression_panneau);
    connect(c7, &QCheckBox::toggled, this, [this](bool v) {
        titre_regression = v;
        Button2_validerClick();
    });
    Edit12_edit = ligne_edit("Edit12", texte_regression, Panel_regression_panneau);
    connect(Edit12_edit, &QLineEdit::textChanged, this, [this](const QString& t) { texte_regression = t; });
    L_n = colonne.etiquette("L_n", QString(), Panel_regression_panneau);
    Lmod = colonne.etiquette("Lmod", QString(), Panel_regression_panneau);
    LErr = colonne.etiquette("LErr", QString(), Panel_regression_panneau);
    Label9 = colonne.etiquette("Label9", QString(), Panel_regression_panneau);
    colonne.ligne(
        {CheckBox6, Edit11, CheckBox8, bouton_fermer("SpeedButton9", Panel_regression_panneau, Panel11)},
        dans(Panel_regression_panneau));
    colonne.ligne({valider, CheckBox15, Edit16}, dans(Panel_regression_panneau));
    colonne.ligne({c7, Edit12_edit}, dans(Panel_regression_panneau));
    colonne.ligne({L_n, Label9}, dans(Panel_regression_panneau));
    colonne.ligne({Lmod, LErr}, dans(Panel_regression_panneau));
    colonne.ligne({colonne.etiquette("Label10", QStringLiteral("( Droite supplémentaire n°5 )"),
                                     Panel_regression_panneau)},
                  dans(Panel_regression_panneau));
    colonne.couche->addWidget(Panel_regression_panneau);
}

void TForm2::construire_frequences(ColonneControles& colonne)
{
    QWidget* contenu = colonne.contenu;
    const auto redessiner = [this] { Button2_validerClick(); };

    // The frequency classes.
    Panel15_frequence_panneau = panneau_cache("Panel15_frequence", QColor(220, 240, 200), contenu);
    Panel15_frequence_panneau->installEventFilter(this);
    Edit17_edit = ligne_edit("Edit17", nombre_classes, Panel15_frequence_panneau, true);
    Edit17_edit->setToolTip(QStringLiteral("255 classes au maximum"));
    connect(Edit17_edit, &QLineEdit::textChanged, this, [this](const QString& t) { nombre_classes = t; });
    // The count is brought within its limits once typing ends and not at each keystroke, which
    // would change a number while it is being written. The setting is assigned by hand because
    // texte_calme silences textChanged.
    connect(Edit17_edit, &QLineEdit::editingFinished, this, [this] {
        texte_calme(Edit17_edit, classes_bornees(Edit17_edit->text())), nombre_classes = Edit17_edit->text();
    });
    connect(Edit17_edit, &QLineEdit::returnPressed, this, [this] { SpeedButton12Click(); });
    auto* calcul =
        nomme(new QPushButton(QStringLiteral("Calcul"), Panel15_frequence_panneau), "SpeedButton12");
    connect(calcul, &QPushButton::clicked, this, [this] { SpeedButton12Click(); });
    RadioGroup4 = new RadioGroup(QStringLiteral("RadioGroup4"), QStringLiteral("fréquence"),
                                 {QStringLiteral("cumulée"), QStringLiteral("non cumulée")}, 0,
                                 Panel15_frequence_panneau);
    QLineEdit* e18 = ligne_edit("Edit18", forme_classes, Panel15_frequence_panneau, true);
    QLineEdit* e19 = ligne_edit("Edit19", taille_classes, Panel15_frequence_panneau, true);
    connect(e18, &QLineEdit::textChanged, this, [this](const QString& t) { forme_classes = t; });
    connect(e19, &QLineEdit::textChanged, this, [this](const QString& t) { taille_classes = t; });
    QFrame* p15 = pastille("Panel15", fond_classes, false, redessiner, Panel15_frequence_panneau, this);
    QFrame* p17 = pastille("Panel17", bord_classes, false, redessiner, Panel15_frequence_panneau, this);
    p15->setToolTip(QStringLiteral("Couleur de fond"));
    p17->setToolTip(QStringLiteral("Couleur du bord"));
    CheckBox18 = case_simple("CheckBox18", QStringLiteral("Histogramme"), Panel15_frequence_panneau);
    // The box drives CheckBox10 instead of the setting, so both show the same state when it is
    // toggled, and CheckBox10's own handler stores barres and draws if the table is small.
    connect(CheckBox18, &QCheckBox::toggled, this, [this](bool v) { CheckBox10_case->setChecked(v); });
    CheckBox20 = case_simple("CheckBox20", QStringLiteral("Groupe n°"), Panel15_frequence_panneau);
    CheckBox21 = case_simple("CheckBox21", QStringLiteral("Tous les groupes"), Panel15_frequence_panneau);
    CheckBox21->setChecked(true);
    // The two boxes are kept opposite: whichever is toggled gives its partner the reverse state.
    // The partner is set quietly, or the two handlers would answer each other.
    connect(CheckBox20, &QCheckBox::toggled, this, [this](bool v) { cocher_calme(CheckBox21, !v); });
    connect(CheckBox21, &QCheckBox::toggled, this, [this](bool v) { cocher_calme(CheckBox20, !v); });
    Edit21 = ligne_edit("Edit21", QStringLiteral("1"), Panel15_frequence_panneau);
    Edit22 = ligne_edit("Edit22", QString(), Panel15_frequence_panneau);
    Edit22->setReadOnly(true);
    colonne.ligne(
        {Label25 = colonne.etiquette("Label25", QStringLiteral("Nb de classes"), Panel15_frequence_panneau),
         Edit17_edit, calcul, bouton_fermer("SpeedButton11", Panel15_frequence_panneau, Panel16)},
        dans(Panel15_frequence_panneau));
    colonne.ligne({RadioGroup4, CheckBox18}, dans(Panel15_frequence_panneau));
    colonne.ligne(
        {colonne.etiquette("LabelForme", QStringLiteral("Forme (nb côtés)"), Panel15_frequence_panneau), e18,
         colonne.etiquette("LabelTaille", QStringLiteral("Taille"), Panel15_frequence_panneau), e19, p15,
         p17},
        dans(Panel15_frequence_panneau));
    colonne.ligne({CheckBox20, Edit21, CheckBox21}, dans(Panel15_frequence_panneau));
    colonne.ligne({Edit22}, dans(Panel15_frequence_panneau));
    colonne.couche->addWidget(Panel15_frequence_panneau);
}

// Splits the window between the drawing at the left and the column at the right. With a width of
// 1200, the column starts at 740 and the drawing is 740 wide; with 400, the column takes all 400
// and the drawing has none. Before the panel is built there is nothing to place.
void TForm2::disposer()
{
    if (!Panel1) return;
    Panel1->setGeometry(std::max(0, width() - largeur_panneau), 0, std::min(largeur_panneau, width()),
                        height());
    ScrollBox->setGeometry(0, 0, std::max(0, width() - largeur_panneau), height());
    // The window's new size changed the drawing's: it is drawn again at that size.
    if (isVisible() && !image().isNull() && image().size() != QSize(tailles_ecran.larg, tailles_ecran.haut))
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && image().size() != QSize(tailles_ecran.larg, tailles_ecran.haut))
                XY_graphe(QLatin1Char('E'));
        });
}

// Opens a closed panel or closes an open one, with the bold type and the flags following its new
// state. A drawing is made only if this ended the frequency classes: opening or closing the other
// panels leaves the image alone until it is next drawn.
void TForm2::basculer(QWidget* panneau, QPushButton* bouton)
{
    panneau->setVisible(panneau->isHidden());
    if (!panneau->isHidden()) panneau->raise();
    gras(bouton, !panneau->isHidden());
    segment_visible = !Panel8_panneau->isHidden();
    regression_visible = !Panel_regression_panneau->isHidden();
    // The classes shown go with their panel: the analyses are drawn again.
    if (suivre_mode_frequences()) {
        bornes_des_analyses();
        Button2_validerClick();
    }
}

// Moves the Y axis title in and out of the frequency display and says whether that display has
// just ended. The classes show while their panel is open and their count is valid. With "Ca" as Y
// title, "Calcul" puts it aside for the frequency title; closing the panel puts "Ca" back and
// returns true, and a second call returns false. On true, the caller has to restore the bounds and
// draw.
bool TForm2::suivre_mode_frequences()
{
    frequences_visibles = !Panel15_frequence_panneau->isHidden();
    // Closed, the panel takes its classes with it.
    if (!frequences_visibles) frequences_valides_ = false;
    const bool classes = frequences_visibles && frequences_valides_;
    bool sortie = false;
    if (classes) {
        // Saved on entering only. Later calls while the classes are shown would otherwise save the
        // frequency title over the variable's own.
        if (!titre_y_hors_frequences_) titre_y_hors_frequences_ = Y_Edit3_edit->text();
        Y_Edit3_edit->setText(ww(RadioGroup4->ItemIndex() == 0 ? 1664 : 1665));
    } else if (titre_y_hors_frequences_) {
        Y_Edit3_edit->setText(*titre_y_hors_frequences_);
        titre_y_hors_frequences_.reset();
        sortie = true;
    }
    maj_titre();
    return sortie;
}

// The calls depend on their order: etendues_xy first puts the extents read into the axis grid,
// then zoom_tout_axes makes bounds of them. If either fails, the label marks are left as they
// were. No drawing is made here.
void TForm2::bornes_des_analyses()
{
    // The classes' 0..100 % is no bound of the analyses.
    if (projet_.nb_analyse > 0 && etendues_xy(projet_, *this, projet_.reglages.xy.axes) &&
        zoom_tout_axes(projet_.reglages.xy.axes, log_en_x, log_en_y))
        raz_marques_xy();
}

void TForm2::quitter_frequences_et_regression()
{
    if (!Panel15_frequence_panneau->isHidden()) {
        Panel15_frequence_panneau->hide();
        gras(Panel16, false);
    }
    // The saved title is thrown away before the call below, which would otherwise write the former
    // variable's title back into the box. Callers go on to set the new variables, their bounds and
    // the drawing, so the returned value is not needed.
    titre_y_hors_frequences_.reset();
    suivre_mode_frequences();
    effacer_regression();
}

void TForm2::aide_xy(const QString& l0, const QString& l1, const QString& l2)
{
    const QString t = l0 + QLatin1Char('\n') + l1 + QLatin1Char('\n') + l2;
    // Mouse moves call this continually. Comparing first avoids resetting the box, and with it its
    // scroll position and selection, when the help has not changed.
    if (Memo1 && Memo1->toPlainText() != t) Memo1->setPlainText(t);
}

void TForm2::curseur_du_mode()
{
    if (!Image1) return;
    // The label, legend and batch tools each have their cursor; the arrow remains for the plain
    // moving tool. Image1 may still be missing when a tool is clicked, hence the test above.
    Qt::CursorShape c = Qt::ArrowCursor;
    if (SpeedButton2->isChecked()) c = Qt::DragMoveCursor;
    if (SpeedButton3->isChecked()) c = Qt::DragCopyCursor;
    if (SpeedButton5->isChecked()) c = Qt::CrossCursor;
    Image1->setCursor(c);
}

// ---------------------------------------------------------------- variables

// The two variable lists and the pick list hold the table's columns.
void TForm2::remplir_listes_variables(const QStringList& colonnes)
{
    // Clearing and filling a box changes its current entry several times. Unblocked, each change
    // would run the variable handlers and overwrite the stored choices with whatever entry
    // happened to be current. The boxes end on an entry nobody chose, so a caller has to select
    // the variables afterwards.
    for (QComboBox* c : {ComboBox1_choix, ComboBox2_choix}) {
        const QSignalBlocker bloque(c);
        c->clear();
        c->addItems(colonnes);
    }
    ListBox1->clear();
    ListBox1->addItems(colonnes);
}

void TForm2::init_comboBox12_liste1()
{
    ::init_comboBox12_liste1(projet_);
    ReglagesXY& r = projet_.reglages.xy;
    remplir_listes_variables(r.colonnes);
    // Qt signals a change of index only when it really changes. Passing through -1 makes the next
    // line run ComboBox1Change even if "Ca" was already current. If the table has no such column,
    // indexOf gives -1 and the box stays without a selection.
    ComboBox1_choix->setCurrentIndex(-1);
    ComboBox1_choix->setCurrentIndex(static_cast<int>(r.colonnes.indexOf(QStringLiteral("Ca"))));
    ComboBox2_choix->setCurrentIndex(-1);
    ComboBox2_choix->setCurrentIndex(static_cast<int>(r.colonnes.indexOf(QStringLiteral("HCO3"))));
    // The two handlers have just recorded these defaults as choices. Setting them back to -1 means
    // the user has picked nothing yet, so the Y/n, X/n and Y/X buttons do nothing for now.
    choix_x = choix_y = -1;
    r.choix_x = r.choix_y = -1;
    unites_des_axes();
}

// Builds the plot's title from the two axis titles, for example "HCO3=f(Ca)". It must therefore be
// called after both boxes are up to date. A title typed by the user is left alone until it is
// emptied.
void TForm2::maj_titre()
{
    if (titre_saisi_) return;
    Edit1_edit->setText(Y_Edit3_edit->text() + QStringLiteral("=f(") + X_Edit4_edit->text() +
                        QLatin1Char(')'));
}

// There are two ways in. With lancer_changement, the box's change handler does everything,
// including the bounds and perhaps a drawing. Without it, the column, its index, the axis title
// and the unit are set quietly, and the caller takes care of the bounds, the plot title and the
// drawing. The quiet way leaves choix_x and choix_y alone, which lets the rank plots show another
// pair without forgetting the chosen one.
void TForm2::choisir_variable(bool x, int index, bool lancer_changement)
{
    QComboBox* c = x ? ComboBox1_choix : ComboBox2_choix;
    if (lancer_changement) {
        // Selecting the entry already current sends no signal, so the handler is called directly.
        // The setCurrentIndex that follows then has no effect.
        if (c->currentIndex() == index) (x ? ComboBox1Change() : ComboBox2Change());
        c->setCurrentIndex(index);
        return;
    }
    const QSignalBlocker bloque(c);
    c->setCurrentIndex(index);
    (x ? colonne_x : colonne_y) = c->currentText();
    (x ? projet_.reglages.xy.index_x : projet_.reglages.xy.index_y) = index;
    (x ? X_Edit4_edit : Y_Edit3_edit)->setText(c->currentText());
    unites_des_axes();
}

// Shows the unit of each plotted column. The boxes are changed quietly, since their handler would
// draw once for each axis; the two title units that handler normally stores are therefore assigned
// here.
void TForm2::unites_des_axes()
{
    const Grille& g = projet_.tableau.analyses;
    for (bool x : {true, false}) {
        const LecteurAxeXY lecteur(g, x ? colonne_x : colonne_y, unite_ions, false, !x);
        QComboBox* c = x ? unitX_ComboBox_choix : unitY_ComboBox_choix;
        const QSignalBlocker bloque(c);
        c->setCurrentIndex(lecteur.unite());
        (x ? unite_titre_x : unite_titre_y) = c->currentText();
    }
}

// The order counts: the axis title and the unit are set first, then the classes are dropped, which
// may bring the Y title back, and only then is the plot title composed from both. The choice is
// recorded in three places, and typed bounds are given up because they belonged to the former
// variable.
void TForm2::ComboBox1Change()
{
    colonne_x = ComboBox1_choix->currentText();
    X_Edit4_edit->setText(colonne_x);
    unites_des_axes();
    // The classes counted the former X: the analyses are drawn until "Calcul".
    if (frequences_valides_) {
        frequences_valides_ = false;
        suivre_mode_frequences();
    }
    maj_titre();
    choix_x = projet_.reglages.xy.choix_x = projet_.reglages.xy.index_x = ComboBox1_choix->currentIndex();
    bornes_fixees_ = false;
    // The moved labels belonged to the former plot.
    projet_.reglages.garder_marques_xy = false;
    raz_marques_xy();
    // Small tables are drawn at once with bounds taken from the new data: 49 analyses do it, 50 do
    // not. Larger ones wait for the user to ask for the drawing.
    if (projet_.nb_analyse < 50 && isVisible()) Button_zoom_toutClick();
}

// Follows ComboBox1Change, except that the frequency classes stay valid: options_frequences counts
// the column of the X box, so a new Y does not affect them.
void TForm2::ComboBox2Change()
{
    colonne_y = ComboBox2_choix->currentText();
    if (titre_y_hors_frequences_)
        // The classes keep the Y axis; the variable's title comes back with the analyses.
        titre_y_hors_frequences_ = colonne_y;
    else
        Y_Edit3_edit->setText(colonne_y);
    unites_des_axes();
    maj_titre();
    choix_y = projet_.reglages.xy.choix_y = projet_.reglages.xy.index_y = ComboBox2_choix->currentIndex();
    bornes_fixees_ = false;
    projet_.reglages.garder_marques_xy = false;
    raz_marques_xy();
    if (projet_.nb_analyse < 50 && isVisible()) Button_zoom_toutClick();
}

// Sets up a pair of variables for another window. A name missing from the list gives index -1 and
// leaves that axis without a variable. Bounds, when given, are written alike to the X and Y rows,
// and bornes_fixees_ keeps them from being replaced when the window is activated. Without bounds,
// the next opening takes them from the data.
void TForm2::choisir_axes(const QString& x, const QString& y, const std::optional<BornesAxes>& bornes)
{
    // Lists whose length differs from the project's columns are stale, and the names searched
    // below might be missing or elsewhere. They are loaded again before any lookup.
    if (ComboBox1_choix->count() != projet_.reglages.xy.colonnes.size()) init_comboBox12_liste1();
    quitter_frequences_et_regression();
    titre_saisi_ = false;
    // No drawing in between: the caller draws once both are set.
    choisir_variable(true, ComboBox1_choix->findText(x), false);
    choisir_variable(false, ComboBox2_choix->findText(y), false);
    choix_x = projet_.reglages.xy.choix_x = ComboBox1_choix->currentIndex();
    choix_y = projet_.reglages.xy.choix_y = ComboBox2_choix->currentIndex();
    maj_titre();
    projet_.reglages.garder_marques_xy = false;
    raz_marques_xy();
    bornes_fixees_ = bornes.has_value();
    if (bornes) {
        Grille& a = projet_.reglages.xy.axes;
        for (int l : {grille_axes_xy::ligne_x, grille_axes_xy::ligne_y}) {
            a.setCells(grille_axes_xy::mini, l, bornes->mini);
            a.setCells(grille_axes_xy::maxi, l, bornes->maxi);
            a.setCells(grille_axes_xy::pas, l, bornes->pas);
        }
    }
}

void TForm2::ouvrir_liste(bool x)
{
    // A second request for the same axis closes the list. A request for the other axis goes on
    // below and turns the open list over to it.
    if (!ListBox1->isHidden() && liste_pour_x_ == x) {
        ListBox1->hide();
        gras(SpeedButton_liste_x, false);
        gras(SpeedButton_liste_y, false);
        return;
    }
    liste_pour_x_ = x;
    const QString texte = (x ? ComboBox1_choix : ComboBox2_choix)->currentText();
    const QList<QListWidgetItem*> l = ListBox1->findItems(texte, Qt::MatchExactly);
    if (!l.isEmpty()) ListBox1->setCurrentItem(l.first());
    gras(SpeedButton_liste_x, x);
    gras(SpeedButton_liste_y, !x);
    projet_.reglages.garder_marques_xy = false;
    QWidget* contenu = ListBox1->parentWidget();
    const int haut = ComboBox2_choix->mapTo(contenu, QPoint(0, ComboBox2_choix->height())).y() + 2;
    int bas = contenu->height();
    // Down to the bottom of what the column shows.
    if (QWidget* vue = contenu->parentWidget())
        bas = std::min(bas, contenu->mapFrom(vue, QPoint(0, vue->height())).y());
    // The height is what remains visible under the Y box, held between 80 and 320. With haut at
    // 100, a visible bottom at 600 gives 500, cut to 320; a bottom at 150 gives 50, raised to 80.
    ListBox1->setGeometry(0, haut, contenu->width(), std::clamp(bas - haut, 80, 320));
    ListBox1->raise();
    ListBox1->show();
}

void TForm2::ListBox1Click()
{
    const int p = ListBox1->currentRow();
    if (p < 0) return;
    const bool x = liste_pour_x_;
    // Neither letter stays bold, as the list closes whatever the outcome. The axis was copied into
    // x beforehand, because the focus change and the handlers that follow may touch the list's
    // state.
    gras(SpeedButton_liste_x, false);
    gras(SpeedButton_liste_y, false);
    // The focus leaves the list for the axis title, not for a box that would open it again.
    if (ListBox1->hasFocus()) (x ? X_Edit4_edit : Y_Edit3_edit)->setFocus(Qt::OtherFocusReason);
    ListBox1->hide();
    // The same variable again: nothing changes, a typed axis title stays.
    if ((x ? ComboBox1_choix : ComboBox2_choix)->currentIndex() == p) return;
    choisir_variable(x, p, true);
}

// ---------------------------------------------------------------- drawing

void TForm2::dessine_ecran(QChar mode, Canvas& canvas, int larg, int haut)
{
    message_si_vide = liaisons().signaler_dessin_vide && liaisons().signaler_dessin_vide();
    garder_marques = projet_.reglages.garder_marques_xy;
    Projet& p = projet_;
    // The table of classes is passed only while it is valid; with a null pointer the analyses
    // themselves are plotted. The result goes into the member resultat_ because XY_graphe,
    // appliquer_resultat and the mouse handlers read it after the drawing has ended.
    resultat_ = dessiner_xy(p, *this, mode, canvas, larg, haut,
                            frequences_valides_ ? &table_frequences_ : nullptr, problemes_dessin);
    // The screen's positions and frame stay for the mouse.
    reporter_grille(p.reglages.xy.axes, *resultat_.axes);
    reporter_grille(p.reglages.xy.droites, *resultat_.droites);
    p.reglages.points_xy = resultat_.points;
    cadre_ = resultat_.cadre;
    if (resultat_.nb_points) nb_points = *resultat_.nb_points;
    // Said once: the same empty plot redrawn says nothing more.
    if (!resultat_.message_vide.isEmpty() && resultat_.message_vide != dernier_message_vide_)
        problemes_dessin.noter(resultat_.message_vide);
    // Remembered even when empty. A plot that shows points thus clears the memory, and the same
    // message is given again if the plot later becomes empty once more.
    dernier_message_vide_ = resultat_.message_vide;
}

void TForm2::traite_canvas(QChar mode, Canvas& canvas, int larg, int haut)
{
    // Print and export targets keep their own positions and frame: the
    // screen's stay for the mouse.
    garder_marques = projet_.reglages.garder_marques_xy;
    Projet& p = projet_;
    // A local result is enough here: points_xy, cadre_ and nb_points are not touched, so clicks go
    // on matching the image on the screen. Only the two grids are written back.
    const ResultatXY r = dessiner_xy(p, *this, mode, canvas, larg, haut,
                                     frequences_valides_ ? &table_frequences_ : nullptr, problemes_dessin);
    reporter_grille(p.reglages.xy.axes, *r.axes);
    reporter_grille(p.reglages.xy.droites, *r.droites);
}

// Every screen drawing passes through here. The layout is settled first because it decides the
// size, and the lines are computed before graphe so that they span the bounds about to be drawn.
// For modes other than 'E' the work ends with graphe, since the labels, grids and image copy
// describe the screen.
void TForm2::XY_graphe(QChar mode)
{
    if (Panel1) Panel1->setFixedWidth(std::min(largeur_panneau, std::max(width(), 1)));
    disposer();
    droites_aux_bornes();
    if (mode != QLatin1Char('E')) {
        graphe(mode);
        return;
    }
    graphe(mode);
    appliquer_resultat();
    synchroniser_image();
    // A logarithmic X bound corrected in the grid: the window redraws at once.
    if (resultat_.bornes == BornesXY::corrigees_redessiner) {
        // One more pass, using the corrected bound now in the grid. The outcome of this pass is
        // not tested again, so it cannot loop.
        graphe(mode);
        appliquer_resultat();
        synchroniser_image();
    }
}

void TForm2::appliquer_resultat()
{
    const ResultatXY& r = resultat_;
    // Optional results are applied only when the drawing supplied them. The box is set quietly, so
    // angle_segment is assigned next to it; Edit14 has no such setting to keep in step.
    if (r.angle_segment) texte_calme(Edit6_edit, *r.angle_segment), angle_segment = *r.angle_segment;
    if (r.angle_relation) texte_calme(Edit14, *r.angle_relation);
    if (!r.equation_segment.isEmpty()) Label11->setText(r.equation_segment);
    // The counts of a drawing whose bounds were refused would mean nothing, so the labels keep the
    // last valid ones. The reasons for samples left out go on a second line, and only if there are
    // any.
    if (r.bornes == BornesXY::valides) {
        Label12->setText(r.ecartes.isEmpty() ? r.texte_compte
                                             : r.texte_compte + QLatin1Char('\n') + r.ecartes);
        Label27->setText(r.manquantes_x);
        Label28->setText(r.manquantes_y);
    }
    StringGrid1_vue->repeindre();
    StringGrid3_vue->repeindre();
}

void TForm2::synchroniser_image()
{
    // cacheKey changes when the image's contents do, so an unchanged image in the same widget
    // needs no work. This makes it cheap to call at the start of each mouse press.
    if (Image1 == nullptr || (image().cacheKey() == cle_image_ && Image1 == image1_vue_)) return;
    // A deep copy: batch painting colours this one and leaves the drawing itself untouched. The
    // fresh copy has nothing painted on it, hence the two flags cleared below.
    image_ecran_ = image().copy();
    cle_image_ = image().cacheKey();
    image1_vue_ = Image1;
    mode_lot = false;
    peinture_lot = false;
    // The small label lies on the image as its child, so its position is in image coordinates,
    // like the mouse positions used to move it.
    panneau_info_xy = nomme(new QLabel(Image1), "panneau_info_xy");
    panneau_info_xy->resize(220, 15);
    panneau_info_xy->setAutoFillBackground(true);
    panneau_info_xy->hide();
    Image1->setMouseTracking(true);
    curseur_du_mode();
}

void TForm2::Button2_validerClick()
{
    XY_graphe(QLatin1Char('E'));
}

void TForm2::droites_aux_bornes()
{
    // Every drawing, whatever asked for it ("Valider", "Zoom tout", a new
    // variable): the lines run across the bounds drawn, and the regression
    // belongs to the values plotted.
    if (isotopes == 1 || relation_visible)
        droite_ax_b(projet_.reglages.xy.droites, 6, projet_.reglages.xy.axes, str_en_reel(Edit_A->text()),
                    str_en_reel(Edit_B->text()));
    suivre_regression();
}

// Builds a text that changes whenever the fit would have to be computed again. suivre_regression
// compares it with the one stored with the fit. The four switches are packed into one number:
// abs(Y) with a logarithmic X gives 2 + 4 = 6. Anything new that affects the fit has to be added
// here, or an outdated line would stay on the plot.
QString TForm2::cle_regression() const
{
    // What the fit depends on: the values plotted, the scales, the groups taken and shown.
    QStringList cle{
        colonne_x,
        colonne_y,
        QString::number(unite_ions),
        QString::number(int(x_absolu) + 2 * int(y_absolu) + 4 * int(log_en_x) + 8 * int(log_en_y)),
        QString::number(projet_.nb_analyse),
        QString::number(int(CheckBox6->isChecked()) + 2 * int(CheckBox8->isChecked())),
        Edit11->text()};
    const Grille& g = StringGrid2;
    for (int r = 1; r < g.RowCount(); ++r)
        cle << g.Cells(col_groupes_xy::groupe, r) + g.Cells(col_groupes_xy::affiche, r);
    // The separator is a control character not expected in names, which keeps neighbouring parts
    // apart: "a" then "bc" must not give the same key as "ab" then "c".
    return cle.join(QChar(0x1F));
}

// Fits the values and fills the result labels. It returns false with fewer than two values, after
// removing the former fit. It neither marks row 5 as traced nor draws: SpeedButton10Click and
// suivre_regression do the rest.
bool TForm2::calculer_regression()
{
    const ResultatRegressionXY r = regression_xy(projet_, *this, choix_regression());
    if (r.n < 2) {
        // Must come before the label is written, because it clears L_n along with the other
        // results. The user then still sees how many values were found.
        effacer_regression();
        L_n->setText(QStringLiteral("n = ") + QString::number(r.n));
        return false;
    }
    L_n->setText(QStringLiteral("n = ") + QString::number(r.n));
    Label9->setText(ComboBox1_choix->currentText() + QStringLiteral(" / ") + ComboBox2_choix->currentText());
    Lmod->setText(texte_Lmod(r));
    LErr->setText(texte_LErr(r));
    Edit12_edit->setText(texte_titre_regression(r));
    // The key is stored with the coefficients, so a later drawing can tell whether they still
    // belong to what is plotted.
    regression_ = RegressionTracee{cle_regression(), r.a, r.b};
    return true;
}

// Removes the fit, its texts and the mark that has row 5 drawn. Clearing Edit12 also empties
// texte_regression through the box's handler, so the title goes from the drawing as well. The
// other cells of row 5 are left in place.
void TForm2::effacer_regression()
{
    regression_.reset();
    for (QLabel* l : {L_n, Lmod, LErr, Label9})
        l->clear();
    Edit12_edit->clear();
    cocher_calme(CheckBox15, false);
    projet_.reglages.xy.droites.setCells(col_droites_xy::trace, 5, QString());
}

// Called before each drawing to keep the regression in step with the plot. If the key has changed,
// a traced line is fitted again and an untraced one forgotten. With no fit in memory nothing is
// touched, so a row 5 that came with a project is drawn as it was read.
void TForm2::suivre_regression()
{
    if (!regression_) return;
    Grille& d = projet_.reglages.xy.droites;
    const bool tracee = vue_trim(d.cellule(col_droites_xy::trace, 5)) == QLatin1String("x");
    if (regression_->cle != cle_regression()) {
        // Other variables, scales or groups: the fit shown is theirs, or none.
        if (!tracee || !calculer_regression()) {
            effacer_regression();
            return;
        }
    }
    // Even with an unchanged fit the end points are computed again, since the bounds may have
    // moved since the last drawing.
    if (tracee) droite_ax_b(d, 5, projet_.reglages.xy.axes, regression_->a, regression_->b);
}

void TForm2::groupes_modifies()
{
    projet_.donnees_modifiees = true;
    if (isVisible()) Button2_validerClick();
}

void TForm2::choix_groupe_ferme()
{
    // Only a painted image needs replacing. The new drawing gives synchroniser_image a clean copy,
    // which also clears peinture_lot.
    mode_lot = false;
    // Queued: the chooser's own event may still be running.
    if (peinture_lot)
        QMetaObject::invokeMethod(
            this, [this] { Button2_validerClick(); }, Qt::QueuedConnection);
}

void TForm2::prendre_reglages()
{
    ReglagesXY& r = projet_.reglages.xy;
    // Copied before anything else: choisir_variable writes the column names into the title boxes,
    // whose handlers store them in these very settings. Read later, the titles brought by the
    // project would already be lost.
    const QString titre_x = r.titre_x, titre_y = r.titre_y;
    const int ix = r.index_x, iy = r.index_y;
    bool change = false;
    QStringList items;
    for (int i = 0; i < ComboBox1_choix->count(); ++i)
        items << ComboBox1_choix->itemText(i);
    if (items != r.colonnes) {
        remplir_listes_variables(r.colonnes);
        change = true;
    }
    // The window writes its choices into the settings as they change: a
    // difference comes from a reader.
    if (change || ComboBox1_choix->currentIndex() != ix || ComboBox2_choix->currentIndex() != iy) {
        choisir_variable(true, ix, false);
        choisir_variable(false, iy, false);
        choix_x = r.choix_x;
        choix_y = r.choix_y;
        // Variables that came from a reader get bounds from their own data at the next opening,
        // instead of those typed for the former pair.
        bornes_fixees_ = false;
        change = true;
    }
    // The unit a stored title names may not be the one plotted: it is written apart.
    for (auto [edit, titre] : {std::pair{X_Edit4_edit, titre_sans_unite(titre_x)},
                               std::pair{Y_Edit3_edit, titre_sans_unite(titre_y)}})
        if (!titre.isEmpty() && edit->text() != titre) {
            edit->setText(titre);
            change = true;
        }
    if (change) maj_titre();
    // The labels a reader asks for (the PRN import: the names), once.
    if (r.etiquettes_points >= 0) {
        contenu_etiquettes = r.etiquettes_points;
        RadioGroup2_groupe->setItemIndex(contenu_etiquettes);
        // The request is cleared once obeyed, so later calls leave the user's own choice of labels
        // alone.
        r.etiquettes_points = -1;
    }
}

void TForm2::nouveau_tableau(bool reglages_lus)
{
    // The regression and the frequency classes belong to the former table.
    frequences_valides_ = false;
    table_frequences_ = {};
    titre_saisi_ = false;
    suivre_mode_frequences();
    // effacer_regression is not used here because it would also remove the mark of row 5, which
    // must survive when the settings were read with a project. That mark is dealt with just below,
    // according to reglages_lus.
    regression_.reset();
    for (QLabel* l : {L_n, Lmod, LErr, Label9})
        l->clear();
    Edit12_edit->clear();
    // A project brings its own lines; any other table has no regression yet.
    if (!reglages_lus) projet_.reglages.xy.droites.setCells(col_droites_xy::trace, 5, QString());
    cocher_calme(CheckBox15, vue_trim(projet_.reglages.xy.droites.cellule(col_droites_xy::trace, 5)) ==
                                 QLatin1String("x"));
    mode_lot = false;
    // A hidden window stops here, with its leftovers from the former table already cleared. The
    // lists and the drawing are brought up to date only for a visible one.
    if (!isVisible()) return;
    prendre_reglages();
    dessiner_a_l_ouverture();
}

void TForm2::redessiner_si_peu()
{
    if (projet_.nb_analyse < 50) Button2_validerClick();
}

// Takes both axes' bounds from the data and draws. It does nothing without two variables, and when
// no bounds can be made the present drawing stays. It does not change bornes_fixees_, so callers
// decide whether bounds are to be kept.
void TForm2::Button_zoom_toutClick()
{
    if (ComboBox1_choix->currentIndex() < 0 || ComboBox2_choix->currentIndex() < 0) return;
    // The extents as the drawing finds them, without drawing first: bounds
    // the drawing refuses would leave them stale.
    etendues_xy(projet_, *this, projet_.reglages.xy.axes);
    if (!zoom_tout_axes(projet_.reglages.xy.axes, log_en_x, log_en_y)) return;
    XY_graphe(QLatin1Char('E'));
}

void TForm2::echelle_changee(bool x)
{
    // The axis switched between linear and logarithmic takes its bounds from
    // the data as "Zoom tout" gives them; the other axis keeps its own.
    Grille& a = projet_.reglages.xy.axes;
    const int autre = x ? grille_axes_xy::ligne_y : grille_axes_xy::ligne_x;
    // zoom_tout_axes rewrites both rows, so the other axis is set aside beforehand and put back
    // afterwards. The cells are stored in column order, which is why the restoring loop reads
    // position c - mini.
    QStringList garde;
    for (int c = grille_axes_xy::mini; c <= grille_axes_xy::debut_pas; ++c)
        garde << a.Cells(c, autre);
    if (ComboBox1_choix->currentIndex() >= 0 && ComboBox2_choix->currentIndex() >= 0 &&
        etendues_xy(projet_, *this, a) && zoom_tout_axes(a, log_en_x, log_en_y)) {
        for (int c = grille_axes_xy::mini; c <= grille_axes_xy::debut_pas; ++c)
            a.setCells(c, autre, garde.value(c - grille_axes_xy::mini));
        raz_marques_xy();
    }
    if (isVisible()) Button2_validerClick();
}

void TForm2::RadioGroup1Click()
{
    static const char16_t* unites[] = {u"meq/L", u"mg/L", u"mmol/L"};
    // The clamp keeps the index within the three texts whatever value a project brings. The values
    // plotted change with the unit, so the method ends by taking new bounds from them.
    Label8->setText(QString::fromUtf16(unites[std::clamp(unite_ions, 0, 2)]));
    unites_des_axes();
    if (unite_ions > 1) {
        invite().afficher(QStringLiteral("Facteur de Concentration en abscisse (mg/L)\n"
                                         "     et concentration en ordonnée (mmol/L)\n"
                                         " exemple\n"
                                         "   1- cocher log en X et Y\n"
                                         "   2- FC(Cl) <=> Cl et [Zoom tout] pour caler l'amplitude\n"
                                         "   3- choisir successivement les autres ions et [Valider]"));
    }
    Button_zoom_toutClick();
}

// ---------------------------------------------------------------- rank plots

namespace {

// Sorts the project's analyses on one column, so that their rank follows its values. Nothing is
// done when the table has no such column or fewer than two analyses.
void trier_par(Projet& projet, const QString& colonne)
{
    const int c = projet.tableau.analyses.colonneEntete(colonne);
    if (c < 0 || projet.nb_analyse < 2) return;
    trier(projet, QLatin1Char('N'), c);
}

} // namespace

// Plots the last chosen Y against the first entry of the variable list, after sorting the table on
// that Y. The variables are set quietly, so choix_x and choix_y still hold the user's pair and
// Button9Click can bring it back.
void TForm2::Button7Click()
{
    if (choix_y < 0) return;
    choisir_variable(true, 0, false);
    choisir_variable(false, choix_y, false);
    maj_titre();
    trier_par(projet_, ComboBox2_choix->currentText());
    Button_zoom_toutClick();
}

// Same as Button7Click for the chosen X, which is moved to the vertical axis: here the sort column
// is read from ComboBox2 as well, because that box now holds the X variable.
void TForm2::Button8Click()
{
    if (choix_x < 0) return;
    choisir_variable(true, 0, false);
    choisir_variable(false, choix_x, false);
    maj_titre();
    trier_par(projet_, ComboBox2_choix->currentText());
    Button_zoom_toutClick();
}

// Brings the chosen pair back after a rank plot. Sorting on "n" replaces the order left by the
// other two buttons.
void TForm2::Button9Click()
{
    if (choix_x < 0 || choix_y < 0) return;
    choisir_variable(true, choix_x, false);
    choisir_variable(false, choix_y, false);
    maj_titre();
    trier_par(projet_, QStringLiteral("n"));
    Button_zoom_toutClick();
}

// ---------------------------------------------------------------- leaving, keys, activation

void TForm2::Panel2Click()
{
    if (Image1) Image1->setCursor(Qt::ArrowCursor);
    SpeedButton1->setChecked(true);
    // The magnification is given up before leaving, so the window does not come back enlarged. The
    // visibility flags are cleared by hand, since hiding the panels does not update them.
    tailles_ecran.initiales();
    for (QFrame* p : {Panel_regression_panneau, Panel8_panneau, Panel9})
        p->hide();
    segment_visible = regression_visible = false;
    CheckBox_une_une_droite_case->setToolTip(ww(1074));
    TFormDiagramme::Panel2Click();
}

void TForm2::Button2Click()
{
    // A true answer means that the statistics window took over. Otherwise, including when no link
    // is set, the user is taken back to the table.
    if (liaisons().retour_statistiques && liaisons().retour_statistiques()) return;
    Panel2Click();
}

void TForm2::keyPressEvent(QKeyEvent* e)
{
    if (e->modifiers() & Qt::AltModifier) {
        TFormDiagramme::keyPressEvent(e); // Alt + arrows scroll
        return;
    }
    // Page Up shrinks and Page Down enlarges, the same way round as the wheel. The keys press the
    // buttons themselves, so both paths run one handler. Keys not listed go to the base class.
    switch (e->key()) {
    case Qt::Key_Escape:
        Button2Click();
        return;
    case Qt::Key_PageUp:
        Button6->click();
        return;
    case Qt::Key_PageDown:
        Button5->click();
        return;
    case Qt::Key_F4:
        Button2_validerClick();
        return;
    default:
        TFormDiagramme::keyPressEvent(e);
    }
}

// Unlike Button_zoom_toutClick, this draws even when no bounds can be taken from the data, so an
// empty table also gets its image. Typed, preset or requested bounds are used as they are.
void TForm2::dessiner_a_l_ouverture()
{
    if (!bornes_fixees_ && projet_.nb_analyse > 0 && etendues_xy(projet_, *this, projet_.reglages.xy.axes) &&
        zoom_tout_axes(projet_.reglages.xy.axes, log_en_x, log_en_y))
        raz_marques_xy();
    XY_graphe(QLatin1Char('E'));
}

void TForm2::FormActivate()
{
    axes_modifies = false;
    // A drag begun before the window lost the focus may not have received its release. Cleared
    // here, it cannot go on scrolling the plot.
    glissement_en_cours = false;
    // The activation may come after the click that painted a batch (the
    // chooser just closed): that batch stays, and so does its image.
    if (peinture_lot) return;
    mode_lot = false;
    if (!bornes_fixees_ && projet_.nb_analyse > 0) Button_zoom_toutClick();
}

void TForm2::FormDeactivate()
{
    // The group table may hold an unfinished edit and unshared changes; they are passed on before
    // another window uses its own copy.
    StringGrid2Exit();
    if (Image1) Image1->setCursor(Qt::ArrowCursor);
}

// ---------------------------------------------------------------- master group table

void TForm2::StringGrid2Exit()
{
    // Ends the cell edit first, so that the text being typed is in the grid when the copies are
    // made.
    StringGrid2_vue->terminer_edition();
    // Only a grid the project saves makes the data modified: the Riverside
    // window's copy is its own.
    bool change = false;
    // Writes a cell only if it differs, and ignores positions that the target grid does not have,
    // since the grids may differ in size. Comparing first is what lets the method tell a real
    // change from a mere passage through the table.
    const auto copier = [&](Grille& cible, int col_source, int col_cible, int r) {
        if (col_cible >= cible.ColCount() || r >= cible.RowCount()) return;
        const QStringView t = StringGrid2.cellule(col_source, r);
        if (cible.cellule(col_cible, r) != t) {
            cible.setCells(col_cible, r, t.toString());
            if (Form10 == nullptr || &cible != &Form10->StringGrid2) change = true;
        }
    };
    QList<Grille*> copies{&projet_.reglages.piper.groupes};
    // Without this test, a Form10 working directly on the project's grid would have the same grid
    // copied twice.
    if (Form10 && &Form10->StringGrid2 != &projet_.reglages.piper.groupes)
        copies.append(&Form10->StringGrid2);
    Grille& legende = projet_.tableau.legende;
    for (int r = 1; r < StringGrid2.RowCount(); ++r) {
        for (Grille* g : copies)
            for (int c = 0; c < 10 && c < StringGrid2.ColCount(); ++c)
                copier(*g, c, c, r);
        copier(legende, col_groupes_xy::legende, 1, r);
    }
    // The hook is called once, after every grid has been updated, so whoever listens finds them
    // all in agreement.
    if (change) {
        projet_.donnees_modifiees = true;
        if (crochet_legende_modifiee()) crochet_legende_modifiee()();
    }
}

void TForm2::StringGrid2DblClick(int col, int row)
{
    using namespace col_groupes_xy;
    // Only these four columns hold marks; in any other a double click has no effect here. The mark
    // switches between "x" and empty, and a cell holding just spaces counts as empty.
    if (row < 1 || !(col == affiche || col == penche || col == plein || col == croix)) return;
    StringGrid2.setCells(col, row,
                         vue_trim(StringGrid2.cellule(col, row)).isEmpty() ? QStringLiteral("x") : QString());
    projet_.donnees_modifiees = true;
    StringGrid2_vue->repeindre();
}

void TForm2::StringGrid2MouseDown(int col, int row, Qt::MouseButton bouton)
{
    if (bouton != Qt::RightButton || row < 1 || col < 0 || col > 1 ||
        row >= static_cast<int>(projet_.reglages.couleurs_groupes.size()))
        return;
    // The reference stays valid during the dialog only as long as couleurs_groupes is not resized.
    // The dialog edits the copy c, and the group's colour changes only if it answers true.
    CouleursGroupe& g = projet_.reglages.couleurs_groupes[static_cast<size_t>(row)];
    Couleur c = col == 0 ? g.fond : g.bord;
    if (liaisons().choisir_couleur && liaisons().choisir_couleur(c, this)) {
        (col == 0 ? g.fond : g.bord) = c;
        projet_.donnees_modifiees = true;
    }
    StringGrid2_vue->repeindre();
}

// Copies the selected cell into all the rows below it, after asking. It needs exactly one selected
// cell outside the header: from row 3 of a table with a RowCount of 10, rows 4 to 9 are filled and
// the rows above keep their values.
void TForm2::StringGrid2F9()
{
    const QRect s = StringGrid2_vue->rectangle_selection();
    if (s.width() == 1 && s.height() == 1 && s.top() >= 1) {
        const int col = s.left(), row = s.top();
        const QString t = StringGrid2.Cells(col, row);
        if (invite().confirmer((t.isEmpty() ? QStringLiteral("< > ") : t) + ww(303))) {
            for (int r = row + 1; r < StringGrid2.RowCount(); ++r)
                StringGrid2.setCells(col, r, t);
            projet_.donnees_modifiees = true;
        }
    }
    StringGrid2_vue->repeindre();
}

// A click on a line makes it the current one: Label29 shows its number and d.Row is the line that
// modified clicks on the image will place. In the trace column, either button switches the line on
// or off; in the colour column, the right button opens the dialog. The plot is drawn after each
// such click.
void TForm2::StringGrid3MouseDown(int col, int row, Qt::MouseButton bouton)
{
    if (bouton != Qt::LeftButton && bouton != Qt::RightButton) return;
    Grille& d = projet_.reglages.xy.droites;
    if (row >= 1) {
        d.Row = row;
        Label29->setText(QString::number(row));
    }
    if (bouton == Qt::RightButton && col == col_droites_xy::couleur && row >= 1) {
        Couleur c = static_cast<Couleur>(str_en_entier(d.cellule(col, row)));
        if (liaisons().choisir_couleur && liaisons().choisir_couleur(c, this))
            d.setCells(col, row, QString::number(c));
    }
    if (col == col_droites_xy::trace && row >= 1)
        d.setCells(col, row, vue_trim(d.cellule(col, row)).isEmpty() ? QStringLiteral("x") : QString());
    StringGrid3_vue->repeindre();
    Button2_validerClick();
}

// ---------------------------------------------------------------- axis grid

void TForm2::StringGrid1Touche(int& touche)
{
    axes_modifies = true;
    if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
        const Grille& a = projet_.reglages.xy.axes;
        Q_UNUSED(a);
    }
}

// Called when the axis grid loses the focus. The edit in progress is ended first, so pas_positifs
// also sees the last step typed. The label marks are reset only if a key or a validated edit
// touched the grid.
void TForm2::StringGrid1Sortie()
{
    StringGrid1_vue->terminer_edition();
    pas_positifs(projet_.reglages.xy.axes);
    if (axes_modifies) raz_marques_xy();
    StringGrid1_vue->repeindre();
}

// ---------------------------------------------------------------- tools

void TForm2::texte_relation_vers_edit13()
{
    texte_droite = texte_relation(ComboBox2_choix->currentText(), ComboBox1_choix->currentText(),
                                  Edit_A->text(), Edit_B->text(), Edit_bande_edit->text());
    // Edit13's own handler then copies the text into row 6, which is where the drawing finds it.
    Edit13->setText(texte_droite);
}

// Turns row 6 into the user's relation or gives it back to the world meteoric line. Switching on
// shows the panel, takes A from the link or 0.85 without one, sets B to 0 and marks the row as
// traced. Switching off puts 8 and 10 back and removes the mark.
void TForm2::CheckBox_une_une_droiteClick()
{
    Grille& d = projet_.reglages.xy.droites;
    if (relation_visible) {
        Panel7_panneau->show();
        angle_relation_visible = true;
        CheckBox_droite_meteorique->setText(ww(1651));
        // Set quietly: the boxes' handlers each write row 6 and draw, which would happen here with
        // the row half changed. titre_relation is assigned by hand for the same reason.
        cocher_calme(CheckBox_droite_meteorique, true);
        cocher_calme(CheckBox9_case, false);
        titre_relation = false;
        Label30->hide();
        const double coef = liaisons().coef_tds_ec ? liaisons().coef_tds_ec() : 0.85;
        Edit_A->setText(reel_en_chaine(coef, 4, 2).trimmed());
        Edit_B->setText(QStringLiteral("0"));
        texte_relation_vers_edit13();
        d.setCells(col_droites_xy::trace, 6, QStringLiteral("x"));
    } else {
        Panel7_panneau->hide();
        angle_relation_visible = false;
        CheckBox_droite_meteorique->setText(ww(1650));
        cocher_calme(CheckBox_droite_meteorique, true);
        cocher_calme(CheckBox9_case, false);
        titre_relation = false;
        Label30->show();
        Edit_A->setText(QStringLiteral("8"));
        Edit_B->setText(QStringLiteral("10"));
        Edit13->setText(ww(1650));
        d.setCells(col_droites_xy::trace, 6, QString());
    }
    Button2_validerClick();
}

void TForm2::RadioGroup_isotopesClick()
{
    Grille& d = projet_.reglages.xy.droites;
    Panel7_panneau->hide();
    angle_relation_visible = false;
    // These two boxes have no member pointer and are found by the names given in
    // construire_apparence and construire_variables, so the names must stay the same. Their
    // signals are blocked, hence the two settings cleared just after the loop.
    for (QCheckBox* c : {findChild<QCheckBox*>(QStringLiteral("bissectrice_CheckBox1")),
                         findChild<QCheckBox*>(QStringLiteral("Titre_CheckBox1"))}) {
        const QSignalBlocker bloque(c);
        c->setChecked(false);
    }
    bissectrice_visible = titre_visible = false;
    d.setCells(col_droites_xy::trace, 6, QString());
    // A choice without a preset keeps the variables and bounds as they are and goes straight to
    // the drawing, with row 6 no longer traced.
    if (const PresetIsotopes* p = preset_isotopes(isotopes)) {
        // The preset's pair, not the classes of another variable.
        quitter_frequences_et_regression();
        titre_saisi_ = false;
        // Both variables first, then one drawing: the preset's bounds are the ones drawn.
        choisir_variable(true, ComboBox1_choix->findText(QString::fromUtf16(p->x)), false);
        choisir_variable(false, ComboBox2_choix->findText(QString::fromUtf16(p->y)), false);
        choix_x = projet_.reglages.xy.choix_x = ComboBox1_choix->currentIndex();
        choix_y = projet_.reglages.xy.choix_y = ComboBox2_choix->currentIndex();
        projet_.reglages.garder_marques_xy = false;
        raz_marques_xy();
        // Written after choisir_variable, which has just put the plain column names into these
        // boxes.
        X_Edit4_edit->setText(QString::fromUtf16(p->titre_x));
        Y_Edit3_edit->setText(QString::fromUtf16(p->titre_y));
        bornes_preset(projet_.reglages.xy.axes, *p);
        bornes_fixees_ = true;
        // δ values run below 0: the preset's axes are linear.
        for (QCheckBox* c : {findChild<QCheckBox*>(QStringLiteral("CheckBox12")),
                             findChild<QCheckBox*>(QStringLiteral("CheckBox13"))})
            cocher_calme(c, false);
        log_en_x = log_en_y = false;
        // Its own line, the world meteoric line δ2H = 8 δ18O + 10, not the
        // relation of the "y = a.x + b" tool.
        if (relation_visible) {
            cocher_calme(CheckBox_une_une_droite_case, false);
            relation_visible = false;
            texte_droite.clear();
            Label30->show();
        }
        CheckBox_droite_meteorique->setText(ww(1650));
        cocher_calme(CheckBox_droite_meteorique, true);
        texte_calme(Edit_A, QStringLiteral("8"));
        texte_calme(Edit_B, QStringLiteral("10"));
        Edit13->setText(ww(1650));
        // The regression of the former pair does not belong to this one.
        effacer_regression();
        // droites_aux_bornes computes the ends of row 6 from Edit_A and Edit_B when isotopes is 1:
        // with 8 and 10, x = -10 gives y = -70. Presets without that line leave the panel closed
        // and the row untraced.
        if (p->droite_meteorique) {
            Panel7_panneau->show();
            angle_relation_visible = true;
            d.setCells(col_droites_xy::trace, 6, QStringLiteral("x"));
            d.setCells(col_droites_xy::texte, 6, Edit13->text());
        }
    }
    Button2_validerClick();
}

ChoixRegressionXY TForm2::choix_regression() const
{
    return {CheckBox6->isChecked(), Edit11->text(), CheckBox8->isChecked()};
}

// Fits the regression and has it drawn as row 5. The mark must be set before the drawing, because
// suivre_regression gives the row its end points only when it is traced.
void TForm2::SpeedButton10Click()
{
    if (projet_.nb_analyse < 2) return;
    // Fewer than two values: no line, and n says why.
    if (!calculer_regression()) {
        Button2_validerClick();
        return;
    }
    cocher_calme(CheckBox15, true);
    Grille& d = projet_.reglages.xy.droites;
    d.setCells(col_droites_xy::texte, 5, Edit16->text());
    // With this box ticked and row 5 made current, a Ctrl + left click on the image places the
    // text of the regression line straight away. Ticking it also releases the free segment.
    CheckBox14->setChecked(true);
    d.Row = 5;
    Label29->setText(QStringLiteral("5"));
    d.setCells(col_droites_xy::trace, 5, QStringLiteral("x"));
    Button2_validerClick();
}

OptionsFrequences TForm2::options_frequences() const
{
    OptionsFrequences o;
    // The classes count the X variable. The step is read from the X row of the axis grid, so that
    // row must be ready before this is called.
    o.colonne = ComboBox1_choix->currentText();
    o.pas = str_en_reel(projet_.reglages.xy.axes.Cells(grille_axes_xy::pas, grille_axes_xy::ligne_x));
    o.nb_classes = static_cast<int>(std::min<long long>(255, str_en_entier(nombre_classes)));
    o.tous_groupes = CheckBox21->isChecked();
    o.un_groupe = CheckBox20->isChecked();
    o.groupe = trim_gauche_droite(Edit21->text());
    o.unite = unite_ions;
    o.cumulee = RadioGroup4->ItemIndex() == 0;
    return o;
}

void TForm2::SpeedButton12Click()
{
    texte_calme(Edit17_edit, classes_bornees(Edit17_edit->text()));
    nombre_classes = Edit17_edit->text();
    // Comes before the count, since options_frequences reads the X step from this same grid. The
    // number of classes is bounded just above too, so it does not depend on the box having
    // finished its edit.
    axes_frequences(projet_.reglages.xy.axes, static_cast<int>(str_en_entier(nombre_classes)));
    const ResultatFrequences r = frequences_classes(projet_, options_frequences());
    // A failed count keeps the former table and its validity. The table is stored before
    // suivre_mode_frequences, which needs frequences_valides_ to put the frequency title on the Y
    // axis.
    if (r.calculees) {
        table_frequences_ = r.table;
        frequences_valides_ = true;
        frequences_comptees = r.compte;
    }
    suivre_mode_frequences();
    if (r.compte > 0)
        Edit22->setText(resume_frequences(
            r, projet_.reglages.xy.axes.Cells(grille_axes_xy::pas, grille_axes_xy::ligne_x)));
    Button2_validerClick();
}

void TForm2::SpeedButton4Click()
{
    if (!invite().confirmer(ww(752))) return;
    // Both steps are needed: the flag tells the drawing to keep moved labels, and the marks record
    // which ones were moved.
    projet_.reglages.garder_marques_xy = false;
    raz_marques_xy();
    Button2_validerClick();
}

// ---------------------------------------------------------------- mouse

int TForm2::point_le_plus_proche(int x, int y, QChar& code) const
{
    // During a drag with the label tool, the search looks at the labels; otherwise it looks at the
    // points. FormMouseDown therefore raises glissement_en_cours before asking. The mouse position
    // is converted from pixels to the thousandths in which points are stored.
    const bool etiquettes = glissement_en_cours && SpeedButton3->isChecked();
    return point_le_plus_proche_xy(projet_.reglages.points_xy, resultat_.dessines, mid(x), mid(y), etiquettes,
                                   code);
}

void TForm2::colorer_zone_groupe(int x, int y)
{
    synchroniser_image();
    if (image_ecran_.isNull()) return;
    // Painting goes into the copy, so the next drawing shows the plot without it. lot_peint later
    // reads the same copy to find which samples were covered.
    peindre_selection(image_ecran_, x, y, dim(20), projet_.couleur_selection);
    peinture_lot = true;
    if (Image1) Image1->setPixmap(QPixmap::fromImage(image_ecran_));
}

// Finds the samples of a batch by looking at the pixel under each drawn point: those now in the
// selection colour are taken. Entry 0 is skipped, as are points not drawn or outside the image.
// The list holds table rows, not positions in the points table.
QList<int> TForm2::lot_peint() const
{
    QList<int> lignes;
    const TablePoints& p = projet_.reglages.points_xy;
    const size_t n = std::min(p.size(), resultat_.dessines.size());
    for (size_t k = 1; k < n; ++k) {
        if (!resultat_.dessines[k]) continue;
        const int x = dim(p[k].x), y = dim(p[k].y);
        if (image_ecran_.valid(x, y) &&
            de_qcolor(QColor(image_ecran_.pixel(x, y))) == projet_.couleur_selection)
            lignes.append(p[k].ligne);
    }
    return lignes;
}

namespace {

// A redraw asked by an event of the image replaces that image: it waits until
// the event is over.
void redessiner_apres_evenement(TForm2* f)
{
    // The window is the context of the queued call, so Qt drops the call if the window is
    // destroyed first.
    QMetaObject::invokeMethod(
        f, [f] { f->XY_graphe(QLatin1Char('E')); }, Qt::QueuedConnection);
}

} // namespace

// Sorts presses by button, modifiers and tool, in an order that matters. A plain left press starts
// a drag, a plain right press opens a chooser, and Alt with either button is left for the release
// to handle. The batch tool then takes every remaining press, including those with Shift or Ctrl.
// Without it, Shift sets the segment's ends and Ctrl + left places a text.
void TForm2::FormMouseDown(Qt::MouseButton bouton, Qt::KeyboardModifiers touches, QPoint p)
{
    synchroniser_image();
    const bool shift = touches & Qt::ShiftModifier, ctrl = touches & Qt::ControlModifier,
               alt = touches & Qt::AltModifier;
    const bool seul = !shift && !ctrl && !alt;
    const Grille& table = projet_.tableau.analyses;
    // Gives an empty text when the column or the row does not exist, so the small label can be
    // composed without checking the table each time.
    const auto cellule = [&](const char16_t* nom, int r) {
        const int c = table.colonneEntete(QStringView(nom));
        return c >= 0 && r < table.RowCount() ? table.Cells(c, r) : QString();
    };
    souris_depart = p;
    if (bouton == Qt::LeftButton && seul && !SpeedButton5->isChecked()) {
        glissement_en_cours = true;
        if (Image1) Image1->setCursor(Qt::PointingHandCursor);
        if (SpeedButton3->isChecked()) {
            QChar code;
            // A result of 0 or less means that no label was close enough. The number is kept until
            // the release, where FormMouseUp uses it to move that label.
            etiquette_saisie = point_le_plus_proche(p.x(), p.y(), code);
            if (etiquette_saisie > 0 && panneau_info_xy) {
                panneau_info_xy->setStyleSheet(QStringLiteral("background: #ffff00"));
                panneau_info_xy->setText(cellule(u"n", etiquette_saisie) + QLatin1Char(' ') +
                                         cellule(u"Nom", etiquette_saisie));
                panneau_info_xy->move(p.x(), p.y() + 20);
                panneau_info_xy->show();
            }
        }
        return;
    }
    if (bouton == Qt::RightButton && seul) {
        const auto en_bas = [this] {
            if (panneau_info_xy)
                panneau_info_xy->move(
                    std::max(0, ScrollBox->width() - 300) + ScrollBox->horizontalScrollBar()->value(),
                    std::max(0, ScrollBox->height() - 40) + ScrollBox->verticalScrollBar()->value());
        };
        // In batch mode the right click ends the painting: it hands over the rows found under the
        // paint instead of picking one sample. The window leaves the mode when choix_groupe_ferme
        // is called.
        if (mode_lot) {
            if (panneau_info_xy) {
                panneau_info_xy->setStyleSheet(QStringLiteral("background: white"));
                panneau_info_xy->setText(QString());
                en_bas();
            }
            if (liaisons().ouvrir_lot_xy) liaisons().ouvrir_lot_xy(lot_peint());
            return;
        }
        if (projet_.nb_analyse <= 0) return;
        QChar code;
        const int r = point_le_plus_proche(p.x(), p.y(), code);
        // A click beside every drawn sample picks none.
        if (r <= 0) return;
        Grille& g = projet_.tableau.analyses;
        // The table's current cell is moved to the sample as well, so the table and the plot agree
        // on it. Without a "Nom" column, only the row changes.
        g.Row = r;
        if (const int c = g.colonneEntete(u"Nom"); c >= 0) g.Col = c;
        if (panneau_info_xy) {
            panneau_info_xy->setStyleSheet(QStringLiteral("background: #ffff00"));
            panneau_info_xy->setText(cellule(u"n", r) + QLatin1Char(' ') + cellule(u"Nom", r) +
                                     QStringLiteral(" : ") + cellule(u"Balance", r));
            en_bas();
            panneau_info_xy->show();
        }
        if (liaisons().ouvrir_choix_xy) liaisons().ouvrir_choix_xy(r);
        return;
    }
    if (alt && !shift && !ctrl && (bouton == Qt::LeftButton || bouton == Qt::RightButton)) return;
    if (SpeedButton5->isChecked()) {
        mode_lot = true;
        colorer_zone_groupe(p.x(), p.y());
        return;
    }
    Grille& d = projet_.reglages.xy.droites;
    // Keeps the row among the lines of the grid: a current row of 0, the header, becomes 1, and
    // one beyond the end becomes the last.
    const int ligne = std::clamp(d.Row, 1, d.RowCount() - 1);
    const int mx = mid(p.x()), my = mid(p.y());
    if (shift && !ctrl && !alt && (bouton == Qt::LeftButton || bouton == Qt::RightButton)) {
        const bool gauche = bouton == Qt::LeftButton;
        (gauche ? segment.x1 : segment.x2) = mx;
        (gauche ? segment.y1 : segment.y2) = my;
        if (CheckBox19->isChecked()) {
            double x = 0, y = 0;
            milliemes_vers_donnees(cadre_, mx, my, x, y);
            d.setCells(gauche ? col_droites_xy::x1 : col_droites_xy::x2, ligne, FloatToStr(x));
            d.setCells(gauche ? col_droites_xy::y1 : col_droites_xy::y2, ligne, FloatToStr(y));
            d.setCells(col_droites_xy::trace, ligne, QStringLiteral("x"));
        }
        redessiner_apres_evenement(this);
        return;
    }
    if (ctrl && !shift && !alt && bouton == Qt::LeftButton) {
        // The first condition that holds decides which text moves: that of the current line, then
        // that of the free segment, then that of row 6 while its panel is open. If none holds, the
        // plot is simply drawn again.
        if (CheckBox14->isChecked()) {
            d.setCells(col_droites_xy::xt, ligne, QString::number(mx));
            d.setCells(col_droites_xy::yt, ligne, QString::number(my));
        } else if (CheckBox5_case->isChecked()) {
            segment.xt = mx;
            segment.yt = my;
        } else if (!Panel7_panneau->isHidden() && CheckBox9_case->isChecked()) {
            d.setCells(col_droites_xy::xt, 6, QString::number(mx));
            d.setCells(col_droites_xy::yt, 6, QString::number(my));
        }
        redessiner_apres_evenement(this);
    }
}

void TForm2::FormMouseMove(Qt::MouseButtons boutons, Qt::KeyboardModifiers touches, QPoint p)
{
    const bool ctrl = touches & Qt::ControlModifier;
    if (glissement_en_cours) {
        // The label and legend tools do not scroll, since the drag then carries something else.
        // The former position is still in souris at this point and is replaced only further down.
        if (!SpeedButton2->isChecked() && !SpeedButton3->isChecked()) defiler_glissement(souris, p);
    } else if (mode_lot) {
        const bool cliques = boutons & (Qt::LeftButton | Qt::RightButton);
        // Painting goes on while the left button is held with the batch tool, or while Ctrl is
        // held with either button.
        if ((ctrl && cliques) || ((boutons & Qt::LeftButton) && SpeedButton5->isChecked()))
            colorer_zone_groupe(p.x(), p.y());
    }
    souris = p;
    if (panneau_info_xy) panneau_info_xy->move(p.x(), p.y() + 20);
    aide_xy(ww(351), ww(352), ww(353));
    // Panel9 can be hidden without its button being told, as Panel2Click does. The bold type is
    // put right here at the next mouse move.
    if (Panel9->isHidden()) gras(Panel49, false);
}

void TForm2::FormMouseUp(Qt::KeyboardModifiers touches, QPoint p)
{
    const int mx = mid(p.x()), my = mid(p.y());
    // The release places the legend if it falls strictly inside the image: 1 to 999 are accepted,
    // 0 and 1000 are not. Writing the two hidden boxes updates legende_x and legende_y, and
    // legende_auto is dropped so that the drawing keeps this position.
    if (((touches & Qt::AltModifier) || SpeedButton2->isChecked()) && mx > 0 && mx < 1000 && my > 0 &&
        my < 1000) {
        findChild<QLineEdit*>(QStringLiteral("Edit8"))->setText(QString::number(mx));
        findChild<QLineEdit*>(QStringLiteral("Edit9"))->setText(QString::number(my));
        legende_auto = false;
        glissement_en_cours = false;
        redessiner_apres_evenement(this);
        return;
    }
    curseur_du_mode();
    // A release at the very point of the press is a click, not a drag: no label moves and the drag
    // is simply ended.
    if (p == souris_depart) {
        if (panneau_info_xy) panneau_info_xy->hide();
        glissement_en_cours = false;
        return;
    }
    if (SpeedButton3->isChecked() && glissement_en_cours && etiquette_saisie > 0 &&
        etiquette_saisie < static_cast<int>(projet_.reglages.points_xy.size())) {
        // etiquette_saisie serves as an index into the points table, hence the size test above.
        // The label is stored in thousandths, 4 pixels above the pointer, and deplacee marks it as
        // placed by hand.
        point_dessin& pt = projet_.reglages.points_xy[static_cast<size_t>(etiquette_saisie)];
        pt.deplacee = 1;
        pt.etiquette_x = mx;
        pt.etiquette_y = mid(p.y() - 4);
        // A label placed by hand stays where it was put until the plot changes.
        projet_.reglages.garder_marques_xy = true;
        projet_.donnees_modifiees = true;
        glissement_en_cours = false;
        redessiner_apres_evenement(this);
    }
    if (panneau_info_xy) panneau_info_xy->hide();
    glissement_en_cours = false;
}

// ---------------------------------------------------------------- events

bool TForm2::souris_enfoncee(const QMouseEvent& m)
{
    FormMouseDown(m.button(), m.modifiers(), m.position().toPoint());
    return true;
}

bool TForm2::souris_deplacee(const QMouseEvent& m)
{
    FormMouseMove(m.buttons(), m.modifiers(), m.position().toPoint());
    return true;
}

bool TForm2::souris_relachee(const QMouseEvent& m)
{
    FormMouseUp(m.modifiers(), m.position().toPoint());
    return true;
}

bool TForm2::molette_image(const QWheelEvent& m)
{
    // Returning false leaves the wheel to its usual scrolling. Once wheel zooming is on, the event
    // is consumed even when the size does not change, so the view does not scroll at the zoom
    // limit.
    if (!liaisons().zoom_par_molette || !liaisons().zoom_par_molette()) return false;
    // The redraw replaces the image under the wheel: it waits until the event is over.
    const int sens = m.angleDelta().y();
    if ((sens < 0 && zoom_plus(tailles_ecran.larg, tailles_ecran.haut)) ||
        (sens > 0 && zoom_moins(tailles_ecran.larg, tailles_ecran.haut)))
        redessiner_apres_evenement(this);
    return true;
}

bool TForm2::eventFilter(QObject* objet, QEvent* e)
{
    // The drawing's image: the shared filter sends its mouse to the handlers below.
    if (objet == Image1 && Image1) return TFormDiagramme::eventFilter(objet, e);
    if (e->type() == QEvent::MouseButtonPress) {
        const auto dans_boite = [objet](QComboBox* c) { return objet == c || objet == c->lineEdit(); };
        const bool x = dans_boite(ComboBox1_choix);
        // The box must already have the focus: a click that gives it the focus is handled by the
        // FocusIn branch below. The test on the list matters because ouvrir_liste closes a list
        // already open for the same axis.
        if ((x || dans_boite(ComboBox2_choix)) && (x ? ComboBox1_choix : ComboBox2_choix)->hasFocus() &&
            (ListBox1->isHidden() || liste_pour_x_ != x))
            ouvrir_liste(x);
    }
    if (e->type() == QEvent::FocusIn && (objet == ComboBox1_choix || objet == ComboBox2_choix)) {
        // By the mouse or the keyboard, not when the focus comes back by itself.
        const Qt::FocusReason raison = static_cast<QFocusEvent*>(e)->reason();
        const bool x = objet == ComboBox1_choix;
        if ((raison == Qt::MouseFocusReason || raison == Qt::TabFocusReason ||
             raison == Qt::BacktabFocusReason) &&
            (ListBox1->isHidden() || liste_pour_x_ != x))
            ouvrir_liste(x);
    }
    if (e->type() == QEvent::Enter) {
        if (objet == Panel1) aide_xy(QString(), ww(372), ww(373));
        if (objet == Button_zoom_tout) aide_xy(QString(), ww(485), QString());
        if (objet == Label16) aide_xy(ww(489), ww(490), ww(491));
        if (objet == Label17 || objet == Label18 || objet == Label19 || objet == Label25)
            aide_xy(QString(), ww(713), QString());
        if (objet == Panel49) aide_xy(ww(355), ww(356), QString());
        if (objet == StringGrid1_vue) aide_xy(ww(1071), ww(1072), ww(1073));
        if (objet == CheckBox5_case) aide_xy(ww(703), ww(704), ww(705));
        // Edit4 is recognised by its name, as the window keeps no pointer to it.
        if (objet->objectName() == QLatin1String("Edit4") || objet == Edit13)
            aide_xy(QString(), ww(707), ww(709));
        if (objet == Edit6_edit || objet == Edit14) aide_xy(QString(), ww(708), QString());
        if (objet == Label11) aide_xy(QString(), ww(713), QString());
        if (objet == Button7) aide_xy(QString(), ww(718), QString());
        if (objet == Button8) aide_xy(QString(), ww(719), QString());
        if (objet == Button9) aide_xy(QString(), ww(720), QString());
        if (objet == SpeedButton5) aide_xy(QString(), ww(786), QString());
        if (objet == Panel15_frequence_panneau)
            aide_xy(ww(2403), ww(2404).arg(ww(469)), ww(2405).arg(ww(649)));
    }
    if (e->type() == QEvent::FocusOut) {
        // Leaving the group table shares its contents with the other grids, and leaving the axis
        // grid finishes its edit and steps. The event still goes on to the base class.
        if (objet == StringGrid2_vue) StringGrid2Exit();
        if (objet == StringGrid1_vue) StringGrid1Sortie();
    }
    return TFormDiagramme::eventFilter(objet, e);
}
