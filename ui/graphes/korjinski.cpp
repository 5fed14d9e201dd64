/*
 * Builds the stability diagram window and links its side panel to the drawing. Each control writes
 * straight into a field of the options base, and a redraw then hands the whole object, as those
 * options, to dessiner_korjinski together with the mineral table. The screen path runs from
 * Button1Click through Korjinski_graphe, which fixes the image size, to graphe; dessine_ecran does
 * the drawing and copies results back into the panel. Print and export use traite_canvas with
 * their own point table. Mouse handlers turn image pixels into data coordinates with the axes grid
 * and the screen scale, so they depend on the last screen drawing.
 */
#include "ui/graphes/korjinski.h"

#include "core/langue.h"
#include "core/projet.h"
#include "core/reglages_fenetres.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "platform/canvas_qpainter.h"
#include "render/export_dessin.h"
#include "ui/commun/colonne_controles.h"
#include "ui/widgets/groupe_radio.h"
#include "ui/widgets/vue_grille.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

// The constructor does not set this pointer: it stays null until the code that creates the window
// assigns it.
TForm8* Form8 = nullptr;

namespace {

const QString cle_korjinski = QStringLiteral("Korj");
// Pixels kept for the panel at the right edge; disposer gives what is left of the width to the
// drawing.
constexpr int largeur_panneau = 430;

// A radio group whose index is a field of the options.
RadioGroup* groupe_radio(const char* nom, const QString& titre, const QStringList& items, int& choix,
                         std::function<void()> apres, QWidget* parent)
{
    // The field gives the starting index and is then followed by reference, so it must live as
    // long as the group. Here the fields belong to the window's options base.
    auto* g = new RadioGroup(QLatin1String(nom), titre, items, choix, parent);
    g->suivre(choix, std::move(apres));
    return g;
}

// Both palette roles are set because a plain frame paints its background with Window while a text
// edit paints its own with Base. Automatic filling is needed for the frame, which would otherwise
// show its parent's colour.
void fond(QWidget* w, const QColor& c)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

const char* const texte_aide =
    "Pour chaque point du plan, le minéral dessiné est celui dont la valeur\n"
    "(somme des coefficients x variables - log K) / Al est la plus grande parmi\n"
    "les minéraux cochés (x) ; un champ blanc : aucun minéral n'y est stable.\n"
    "La troisième variable est fixée à la valeur choisie (+ / -), la température\n"
    "choisit la colonne de log K. Clic gauche deux fois : équation de la droite ;\n"
    "clic droit : place le nom du minéral.";

} // namespace

TForm8::TForm8(Projet& projet, QWidget* parent) : TFormDiagramme(projet, parent)
{
    // The panel must exist before disposer runs, since disposer returns at once while Panel1 is
    // null.
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Diagramme de Korjinski"));
    init_fenetre_diagramme(cle_korjinski);
    // The drawing's notes name the typed numbers as the panel does.
    noms_champs.maille = QStringLiteral("résolution, Edit2");
    noms_champs.hauteur_mineraux = QStringLiteral("taille des noms de minéraux, Edit4");
    noms_champs.hauteur_textes = QStringLiteral("taille des textes, Edit7");
    ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    construire_panneau();
    disposer();
}

TForm8::~TForm8()
{
    // The view is a child, destroyed after the options base that holds its grid.
    if (StringGrid2_vue) StringGrid2_vue->setGrille(nullptr);
}

// Creates the controls from top to bottom and binds them to the option fields through the small
// local builders. Several handlers use controls created further down, so nothing here may fire a
// signal before its targets exist.
void TForm8::construire_panneau()
{
    Panel1 = nomme(new QFrame(this), "Panel1");
    Panel1->installEventFilter(this);
    const ColonneControles colonne(Panel1, true, this);
    QWidget* contenu = colonne.contenu;
    QVBoxLayout* l = colonne.couche;

    const auto redessiner = [this] { Button1Click(); };
    // The field is captured by reference, so each keystroke lands in the options at once without
    // redrawing. Enter redraws only when entree_redessine is true; for the other boxes the new
    // value waits for the next drawing.
    const auto edit = [&](const char* nom, QString& champ, bool entree_redessine) {
        QLineEdit* e = nomme(new QLineEdit(champ, contenu), nom);
        connect(e, &QLineEdit::textChanged, this, [&champ](const QString& t) { champ = t; });
        if (entree_redessine) connect(e, &QLineEdit::returnPressed, this, redessiner);
        return e;
    };
    // The index is set before the signal is connected. In the other order the first selection
    // would call the change handler, which writes to a title box that has not been created yet.
    const auto choix_axe = [&](const char* nom, int index, auto action) {
        QComboBox* c = nomme(new QComboBox(contenu), nom);
        c->addItems(items_axes_korjinski());
        c->setCurrentIndex(index);
        connect(c, &QComboBox::currentIndexChanged, this, action);
        return c;
    };
    // The event filter is there for the hover help only; the click carries its direction n,
    // numbered as SpeedButtonClick expects.
    const auto fleche = [&](const char* nom, Qt::ArrowType sens, int n) {
        QToolButton* b = nomme(new QToolButton(contenu), nom);
        b->setArrowType(sens);
        b->installEventFilter(this);
        connect(b, &QToolButton::clicked, this, [this, n] { SpeedButtonClick(n); });
        return b;
    };

    Button1 = colonne.bouton("Button1", QStringLiteral("Valider"), redessiner);
    Button1->setToolTip(QStringLiteral("après chaque modification : REDESSINER [F4]"));
    Edit2_edit = edit("Edit2", maille, true);
    colonne.ligne({Button1, colonne.etiquette("Label4", QStringLiteral("résolution = ")), Edit2_edit});
    Edit5_edit = edit("Edit5", titre, true);
    colonne.ligne({Edit5_edit});

    ComboBox1_choix = choix_axe("ComboBox1", axe_x, [this](int i) { ComboBox1Change(i); });
    ComboBox2_choix = choix_axe("ComboBox2", axe_y, [this](int i) { ComboBox2Change(i); });
    ComboBox3_choix = choix_axe("ComboBox3", axe_tiers, [this](int i) { ComboBox3Change(i); });
    X_Edit4_edit = edit("X_Edit4", titre_x, true);
    Y_Edit3_edit = edit("Y_Edit3", titre_y, true);
    // This box shows texte_calcule, which dessine_ecran copies back after each screen drawing, so
    // a text typed here may be replaced by the next one.
    Edit6_edit = edit("Edit6", texte_calcule, false);
    colonne.ligne({colonne.etiquette("Label8", QStringLiteral("Axe X")), ComboBox1_choix, X_Edit4_edit});
    colonne.ligne({colonne.etiquette("Label9", QStringLiteral("Axe Y")), ComboBox2_choix, Y_Edit3_edit});
    colonne.ligne({colonne.etiquette("Label7", QStringLiteral("Axe Z")), ComboBox3_choix, Edit6_edit});

    Edit3_edit = edit("Edit3", valeur_tiers, true);
    Edit1_edit = edit("Edit1", pas_fleches, false);
    Button4 = colonne.bouton("Button4", QStringLiteral("+"), [this] { Button4Click(); });
    Button7 = colonne.bouton("Button7", QStringLiteral("-"), [this] { Button7Click(); });
    colonne.ligne(
        {Edit3_edit, colonne.etiquette("Label11", QStringLiteral("pas")), Edit1_edit, Button4, Button7});

    SpeedButton2 = fleche("SpeedButton2", Qt::LeftArrow, 0);
    SpeedButton3 = fleche("SpeedButton3", Qt::RightArrow, 1);
    SpeedButton4 = fleche("SpeedButton4", Qt::UpArrow, 2);
    SpeedButton5 = fleche("SpeedButton5", Qt::DownArrow, 3);
    colonne.ligne({SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5});

    StringGrid2_vue = nomme(new VueGrille(contenu), "StringGrid2");
    // One width for each of the six columns; the loop bound must follow the length of this array.
    const int largeurs[] = {15, 25, 25, 25, 88, 88};
    for (int c = 0; c < 6; ++c)
        grille_axes.setColWidths(c, largeurs[c]);
    StringGrid2_vue->setGrille(&grille_axes);
    StringGrid2_vue->setEditionEnPlace(true);
    StringGrid2_vue->setMinimumHeight(90);
    colonne.ligne({colonne.etiquette("Label6", QStringLiteral("axes")), StringGrid2_vue});

    auto* radios = new QHBoxLayout;
    RadioGroup1_groupe = groupe_radio("RadioGroup1", QStringLiteral("Température"),
                                      items_temperatures_korjinski(), temperature, redessiner, contenu);
    RadioGroup2_groupe = groupe_radio("RadioGroup2", QStringLiteral("afficher"),
                                      {QStringLiteral("rien"), QStringLiteral("libellé"),
                                       QStringLiteral("nom"), QStringLiteral("n°"), QStringLiteral("Date")},
                                      texte_points, redessiner, contenu);
    RadioGroup3_groupe =
        groupe_radio("RadioGroup3", QString(),
                     {QStringLiteral("couleur"), QStringLiteral("n && b"), QStringLiteral("gris")},
                     mode_couleur, redessiner, contenu);
    // Hidden and left out of the layout, but still bound to mode_couleur, so the field keeps
    // working as an option of the drawing.
    RadioGroup3_groupe->hide();
    radios->addWidget(RadioGroup1_groupe);
    radios->addWidget(RadioGroup2_groupe);
    l->addLayout(radios);

    Edit4_edit = edit("Edit4", hauteur_mineraux, false);
    Edit7_edit = edit("Edit7", hauteur_textes, false);
    coul_font_Panel3_panneau = nomme(new QFrame(contenu), "coul_font_Panel3");
    coul_font_Panel3_panneau->setFixedSize(30, 20);
    coul_font_Panel3_panneau->setFrameShape(QFrame::Box);
    coul_font_Panel3_panneau->installEventFilter(this);
    // Called with the colour already in the options, only to paint the swatch at the start. The
    // panel it paints must have been created just before.
    couleur_police_choisie(couleur_textes);
    colonne.ligne({colonne.etiquette("Label10", QStringLiteral("Taille texte")), Edit4_edit});
    colonne.ligne({colonne.etiquette("Label2", QStringLiteral("SiO2 amorphe, quartz")),
                   colonne.etiquette("Label12", QStringLiteral("taille")), Edit7_edit,
                   coul_font_Panel3_panneau});
    Button8_bouton = colonne.bouton("Button8", QStringLiteral("Fonte"), [this] { Button8Click(); });
    Button9 = colonne.bouton("Button9", QStringLiteral("Aide"), [this] { Button9Click(); });
    colonne.ligne({Button8_bouton, Button9});

    Label1 = colonne.etiquette("Label1", QStringLiteral("M1"));
    Label3 = colonne.etiquette("Label3", QStringLiteral("Y=a.X + b"));
    colonne.ligne({Label1});
    colonne.ligne({Label3});
    // How many waters the drawing put on the frame's edge.
    Label_hors_cadre = colonne.etiquette("Label_hors_cadre", QString());
    Label_hors_cadre->setWordWrap(true);
    colonne.ligne({Label_hors_cadre});
    Memo1 = nomme(new QPlainTextEdit(contenu), "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setFixedHeight(70);
    fond(Memo1, QColor(0, 255, 255));
    l->addWidget(Memo1);
    Memo2 = nomme(new QPlainTextEdit(QString::fromUtf8(texte_aide), contenu), "Memo2");
    Memo2->setReadOnly(true);
    Memo2->setFixedHeight(110);
    fond(Memo2, QColor(0, 255, 255));
    Memo2->hide();
    l->addWidget(Memo2);

    Button2 = colonne.bouton("Button2", QStringLiteral("Enregistrer l'image"),
                             [this] { TFormDiagramme::Button2Click(); });
    BitBtn1 = colonne.bouton("BitBtn1", QStringLiteral("Presse papier"),
                             [this] { TFormDiagramme::BitBtn1Click(); });
    colonne.ligne({Button2, BitBtn1});
    Button3 =
        colonne.bouton("Button3", QStringLiteral("Imprimer"), [this] { TFormDiagramme::Button3Click(); });
    Panel2 = colonne.bouton("Panel2", QStringLiteral("Tableau"), [this] { Panel2Click(); });
    // The quit action is an optional callback, hence the test before the call: without one the
    // button does nothing.
    Quitter_Button7 = colonne.bouton("Quitter_Button7", QStringLiteral("Quitter"), [] {
        if (liaisons().quitter_programme) liaisons().quitter_programme();
    });
    colonne.ligne({Button3, Panel2, Quitter_Button7});

    TableKorjinski& t = table_korjinski();
    StringGrid1_vue = nomme(new VueGrille(contenu), "StringGrid1");
    StringGrid1_vue->setGrille(&t.grille);
    StringGrid1_vue->setEditionEnPlace(true);
    StringGrid1_vue->activerSouris();
    StringGrid1_vue->setMinimumHeight(260);
    // The background is asked of the table at each painting, so a colour change only needs a
    // repaint of the view. No value means the table has no colour for that cell.
    StringGrid1_vue->setPeintre([this](int c, int r) -> std::optional<VueGrille::StyleCellule> {
        const std::optional<Couleur> f = table_korjinski().fond_cellule(c, r);
        if (!f) return std::nullopt;
        return VueGrille::StyleCellule{en_qcolor(*f), Qt::black, false, std::nullopt};
    });
    connect(
        StringGrid1_vue, &VueGrille::celluleEnfoncee, this,
        [this](int c, int r, Qt::MouseButton b, Qt::KeyboardModifiers) { StringGrid1MouseDown(c, r, b); });
    connect(StringGrid1_vue, &VueGrille::celluleDoubleCliquee, this,
            [this](int c, int r) { StringGrid1DblClick(c, r); });
    connect(StringGrid1_vue, &VueGrille::celluleSurvolee, this,
            [this](int c, int r) { StringGrid1MouseMove(c, r); });
    l->addWidget(StringGrid1_vue, 1);
    Button5 = colonne.bouton("Button5", QStringLiteral("Enregistrer"), [this] { Button5Click(); });
    Button6 = colonne.bouton("Button6", QStringLiteral("Charger"), [this] { Button6Click(); });
    Label5 = colonne.etiquette("Label5", QString());
    colonne.ligne({Button5, Button6, Label5});
}

// The help text closes whenever the window is activated. The null test covers a call made before
// the panel is built.
void TForm8::FormActivate()
{
    if (Memo2) Memo2->hide();
}

// Splits the width between drawing and panel. A window 1200 wide puts the panel at x = 770 and
// leaves 770 to the drawing; one 400 wide puts the panel at x = -30, and the drawing's width is
// held at 0 instead of going negative.
void TForm8::disposer()
{
    if (!Panel1) return;
    Panel1->setGeometry(width() - largeur_panneau, 0, largeur_panneau, height());
    ScrollBox->setGeometry(0, 0, std::max(0, width() - largeur_panneau), height());
}

// A window 700 high gives a side of 620; one 250 high gives 200, not 170.
int TForm8::cote_image() const
{
    return std::max(200, height() - 80);
}

void TForm8::traite_canvas(QChar mode, Canvas& canvas, int larg, int haut)
{
    // Print and export targets keep their own positions: the screen's stay for the mouse.
    TablePoints copie;
    // The returned result is dropped on purpose of the signature's use: nb_points and the edge
    // label go on describing the screen drawing.
    dessiner_korjinski(projet_, *this, mode, canvas, larg, haut, table_korjinski(),
                       projet_.reglages.xy.groupes, copie, problemes_dessin);
}

// Draws for the screen, records the points where the mouse reads them, then brings the panel up to
// date with what the drawing reports.
void TForm8::dessine_ecran(QChar mode, Canvas& canvas, int larg, int haut)
{
    const ResultatKorjinski r =
        dessiner_korjinski(projet_, *this, mode, canvas, larg, haut, table_korjinski(),
                           projet_.reglages.xy.groupes, projet_.reglages.points_anions, problemes_dessin);
    nb_points = r.nb_points;
    Label_hors_cadre->setText(r.hors_cadre > 0 ? QString::number(r.hors_cadre) + ww(2031) : QString());
    // The blocker keeps setText from firing textChanged, which would write the same text back into
    // the field. The comparison leaves the box alone when nothing changed, since setText would
    // move the cursor to the end.
    if (Edit6_edit->text() != texte_calcule) {
        const QSignalBlocker bloque(Edit6_edit);
        Edit6_edit->setText(texte_calcule);
    }
    StringGrid2_vue->repeindre();
}

// Sizes have to be set before graphe, which draws with them. The position is worked out
// afterwards, because it needs the size of the image label that graphe leaves behind.
void TForm8::Korjinski_graphe(QChar mode)
{
    // Resets the sizes first, so that the square side assigned next is what the drawing gets.
    tailles_ecran.initiales();
    // The screen image is square and fits the window's height.
    tailles_ecran.larg = tailles_ecran.haut = cote_image();
    graphe(mode);
    disposer();
    // Centred in the drawing's part of the window, not in the whole window.
    if (Image1) {
        const QSize boite = ScrollBox->contentsRect().size();
        Image1->move(
            position_image(boite.width(), boite.height(), height(), Image1->width(), Image1->height()));
        // The image's parent is made large enough for both the visible box and the placed image,
        // otherwise the image would be clipped. With a box 770 wide and a 620 image at x = 75, the
        // image ends at 695 and the width stays 770.
        if (QWidget* fond_image = Image1->parentWidget())
            fond_image->resize(std::max(boite.width(), Image1->x() + Image1->width()),
                               std::max(boite.height(), Image1->y() + Image1->height()));
    }
    // Without mouse tracking Qt reports moves only while a button is held, and the position
    // display would stand still. The guarded pointer becomes null if the label is deleted, so a
    // new label is set up even if it reuses the old address.
    if (Image1 && Image1 != image_suivie_) {
        image_suivie_ = Image1;
        Image1->setMouseTracking(true);
    }
}

// The common redraw for the buttons, Enter in the boxes, the arrows and F4; it reads the options
// as they stand.
void TForm8::Button1Click()
{
    Korjinski_graphe(QLatin1Char('E'));
}

// The new value reaches valeur_tiers through the box: setText fires textChanged, which stores the
// text before the redraw reads it. With a value of 3 and a step of 2 the box becomes 5.
void TForm8::Button4Click()
{
    Edit3_edit->setText(FloatToStr(str_en_reel(valeur_tiers) + str_en_reel(pas_fleches)));
    Button1Click();
}

// Same path as Button4Click, downwards: 3 with a step of 2 becomes 1.
void TForm8::Button7Click()
{
    Edit3_edit->setText(FloatToStr(str_en_reel(valeur_tiers) - str_en_reel(pas_fleches)));
    Button1Click();
}

void TForm8::Button8Click()
{
    if (choix_police(police_options, this)) Button1Click();
}

void TForm8::Button9Click()
{
    // isHidden tells whether the memo itself was hidden, whatever the state of its parents, so the
    // toggle does not depend on the window being on screen.
    Memo2->setVisible(Memo2->isHidden());
}

void TForm8::Button5Click()
{
    table_korjinski().enregistrer_table();
}

void TForm8::Button6Click()
{
    // An empty name means nothing was loaded: the label, the table view and the drawing are left
    // as they were.
    const QString nom = table_korjinski().charger_table();
    if (nom.isEmpty()) return;
    Label5->setText(nom);
    StringGrid1_vue->repeindre();
    Button1Click();
}

// Changes the limits of one axis in the grid, as text, then redraws. With limits -10 and 0 and a
// step of 2, right gives -9 to 1 and left gives -11 to -1; with Ctrl, right gives -10 to 2 and
// left gives -12 to 0. The step cell itself is not touched.
void TForm8::SpeedButtonClick(int sens)
{
    // The flag follows the key events this window receives; the live state covers a Ctrl pressed
    // while another widget had the focus. Both ask for Ctrl alone, so Ctrl with Shift pans instead
    // of widening.
    const bool ctrl = ctrl_enfonce || QGuiApplication::keyboardModifiers() == Qt::ControlModifier;
    const int ligne = sens < 2 ? ligne_axes_korj::X : ligne_axes_korj::Y;
    const auto lire = [&](int c) { return str_en_reel(grille_axes.cellule(c, ligne)); };
    const double mini = lire(col_axes_korj::mini), maxi = lire(col_axes_korj::maxi);
    const double pas = lire(col_axes_korj::pas);
    // Left and down lower the values, right and up raise them.
    const double signe = (sens == 0 || sens == 3) ? -1 : 1;
    double n_mini = mini, n_maxi = maxi;
    if (!ctrl) {
        n_mini += signe * pas / 2;
        n_maxi += signe * pas / 2;
    } else if (signe < 0) {
        n_mini -= pas;
    } else {
        n_maxi += pas;
    }
    grille_axes.setCells(col_axes_korj::mini, ligne, FloatToStr(n_mini));
    grille_axes.setCells(col_axes_korj::maxi, ligne, FloatToStr(n_maxi));
    Button1Click();
}

// The title box is overwritten with the axis name, and textChanged passes it on to titre_x, so a
// title typed by hand is lost when the axis changes. An index out of range gives an empty title.
// The drawing waits for the next redraw.
void TForm8::ComboBox1Change(int index)
{
    axe_x = index;
    X_Edit4_edit->setText(items_axes_korjinski().value(index));
}

void TForm8::ComboBox2Change(int index)
{
    axe_y = index;
    Y_Edit3_edit->setText(items_axes_korjinski().value(index));
}

// Builds a text such as name=3 from the third variable and its current value; textChanged stores
// it in texte_calcule.
void TForm8::ComboBox3Change(int index)
{
    axe_tiers = index;
    Edit6_edit->setText(items_axes_korjinski().value(index) + QLatin1Char('=') + valeur_tiers);
}

void TForm8::Panel2Click()
{
    TFormDiagramme::Panel2Click();
}

// A left click works on a line through two points; any other button names the mineral that is
// stable under the mouse. Both start from the same conversion of the pixel into data coordinates.
void TForm8::FormMouseDown(Qt::MouseButton bouton, QPoint p)
{
    const AxesKorjinski a = axes_korjinski(grille_axes);
    double x = 0, y = 0;
    pixel_vers_donnees(a, echelle_ecran(), p.x(), p.y(), x, y);
    if (bouton == Qt::LeftButton) {
        // second_clic alternates: the first click stores its point and announces it, the second
        // gives the line through both and makes the next click a first one again.
        if (!second_clic) {
            premier_point = QPointF(x, y);
            Label3->setText(texte_premier_point_korjinski(x, y));
            second_clic = true;
        } else {
            Label3->setText(texte_droite_korjinski(premier_point.x(), premier_point.y(), x, y));
            second_clic = false;
        }
        return;
    }
    TableKorjinski& t = table_korjinski();
    const int k = t.mineral_stable(x, y, str_en_reel(valeur_tiers), *this);
    // Row 0 is the header, so a usable mineral starts at 1; anything outside the table's rows ends
    // the click with no name and no change.
    if (k < 1 || k >= t.grille.RowCount()) return;
    if (Image1) {
        // The name is painted on a copy of the displayed picture, which then replaces it. No
        // redraw takes place, so the rest of the drawing is unchanged.
        QImage im = Image1->pixmap().toImage();
        if (!im.isNull()) {
            {
                // The canvas lives in its own block so that painting has ended before the image is
                // turned back into a pixmap.
                CanvasQPainter c(im);
                c.definir_police(police_options);
                c.definir_style_brosse(StyleBrosse::plein);
                c.definir_couleur_brosse(t.couleurs_mineraux[k]);
                c.definir_hauteur_police(dim(static_cast<int>(str_en_entier(hauteur_mineraux))));
                c.definir_couleur_police(clBlack);
                c.texte(p.x(), p.y(), t.grille.Cells(0, k));
            }
            Image1->setPixmap(QPixmap::fromImage(im));
        }
    }
    // The clicked position is kept in the mineral's row. The columns are found by their headings,
    // and a missing heading just skips that coordinate.
    const int c_X = t.grille.colonneEntete(u"X"), c_Y = t.grille.colonneEntete(u"Y");
    if (c_X >= 0) t.grille.setCells(c_X, k, FloatToStr(x));
    if (c_Y >= 0) t.grille.setCells(c_Y, k, FloatToStr(y));
    StringGrid1_vue->repeindre();
}

void TForm8::FormMouseMove(QPoint p)
{
    double x = 0, y = 0;
    pixel_vers_donnees(axes_korjinski(grille_axes), echelle_ecran(), p.x(), p.y(), x, y);
    // The line's text in Label3 is passed in with the position, so the two-click result also
    // serves while the mouse moves.
    Label1->setText(texte_position_korjinski(Label3->text(), x, y));
    aide({ww(577), ww(578), ww(579), QString()});
}

// The table handles the click first. Only a click it does not take can open the colour dialog, and
// only by right button on column 1 of a row that has a colour. A cancelled dialog returns an
// invalid colour and changes nothing; a new colour shows in the diagram at the next redraw.
void TForm8::StringGrid1MouseDown(int col, int row, Qt::MouseButton bouton)
{
    TableKorjinski& t = table_korjinski();
    if (t.clic_table(col, row)) {
        StringGrid1_vue->placer_cellule(std::max(col, 0), 1); // back to the top
    } else if (bouton == Qt::RightButton && col == 1 && row >= 1 && CouleursMineraux::valide(row)) {
        const QColor c = QColorDialog::getColor(en_qcolor(t.couleurs_mineraux[row]), this);
        if (c.isValid()) t.couleurs_mineraux[row] = rgb(c.red(), c.green(), c.blue());
    }
    StringGrid1_vue->repeindre();
}

void TForm8::StringGrid1DblClick(int col, int row)
{
    table_korjinski().double_clic_table(col, row);
    StringGrid1_vue->repeindre();
}

void TForm8::StringGrid1MouseMove(int col, int row)
{
    aide(table_korjinski().aide_table(col, row));
}

// Called for each mouse move, so the memo is rewritten only when the text differs; setPlainText
// would otherwise reset its cursor and scrolling each time.
void TForm8::aide(const QStringList& lignes)
{
    const QString texte = lignes.join(QLatin1Char('\n'));
    if (Memo1->toPlainText() != texte) Memo1->setPlainText(texte);
}

// Keeps the option and the swatch in step; a colour assigned to the field alone would leave the
// swatch on the old one.
void TForm8::couleur_police_choisie(Couleur c)
{
    couleur_textes = c;
    fond(coul_font_Panel3_panneau, en_qcolor(c));
}

void TForm8::keyPressEvent(QKeyEvent* e)
{
    ctrl_enfonce = e->modifiers() == Qt::ControlModifier;
    if (e->key() == Qt::Key_Escape) {
        Panel2Click();
        return;
    }
    if (e->key() == Qt::Key_F4) {
        Button1Click();
        return;
    }
    TFormDiagramme::keyPressEvent(e);
}

// Any released key clears the flag, even with Ctrl still down; SpeedButtonClick then relies on the
// live keyboard state.
void TForm8::keyReleaseEvent(QKeyEvent* e)
{
    ctrl_enfonce = false;
    TFormDiagramme::keyReleaseEvent(e);
}

// Hover events return false so that the widgets still process them, clicks included. Only the
// right click on the colour swatch is consumed. Objects not handled here go to the base class,
// which must keep receiving them.
bool TForm8::eventFilter(QObject* objet, QEvent* e)
{
    if (objet == SpeedButton2 || objet == SpeedButton3 || objet == SpeedButton4 || objet == SpeedButton5) {
        if (e->type() == QEvent::Enter) aide({ww(580), ww(581), QString(), QString()});
        return false;
    }
    if (objet == Panel1) {
        if (e->type() == QEvent::Enter) aide({QString(), QString(), QString(), QString()});
        return false;
    }
    if (objet == coul_font_Panel3_panneau) {
        if (e->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
            const QColor c = QColorDialog::getColor(en_qcolor(couleur_textes), this);
            if (c.isValid()) couleur_police_choisie(rgb(c.red(), c.green(), c.blue()));
            return true;
        }
        return false;
    }
    return TFormDiagramme::eventFilter(objet, e);
}

// No drag-scroll here: the image always fits the window.
bool TForm8::souris_enfoncee(const QMouseEvent& m)
{
    // The event's position is fractional; it is rounded to a whole image pixel before use.
    FormMouseDown(m.button(), m.position().toPoint());
    return true;
}

bool TForm8::souris_deplacee(const QMouseEvent& m)
{
    FormMouseMove(m.position().toPoint());
    return true;
}

bool TForm8::souris_relachee(const QMouseEvent&)
{
    // Nothing is done on release, as the two-point line works on presses alone.
    return true;
}
