/*
 * Runs the window that draws the selected analyses as a Schöeller-Berkaloff diagram, with a 300
 * pixel column of options on the right. The controls write straight into the drawing options or
 * the project's Schoeller settings, and a redraw goes through Button1Click to schoeller_graphe,
 * then to dessine_ecran. That last step also records where the lines fell, and FormMouseDown
 * relies on those positions to find the line under the mouse. Highlights are painted on
 * image_ecran_, a copy of the drawn image that must be brought up to date by synchroniser_image
 * before it is used. FormActivate refills the 25 numbered slots of the project from the table, and
 * the highlight reads its rows from them.
 */
#include "ui/diagrammes/diag_schoeller.h"
#include "core/projet.h"

#include "core/langue.h"
#include "core/legende.h"
#include "core/reglages_fenetres.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"
#include "platform/canvas_qpainter.h"
#include "platform/invite.h"
#include "platform/separateur.h"
#include "render/export_dessin.h"
#include "ui/commun/colonne_controles.h"
#include "ui/widgets/groupe_radio.h"
#include "ui/widgets/vue_grille.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFont>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

TForm4* Form4 = nullptr;

namespace {

const QString cle_schoeller = QStringLiteral("Schoeller");

// A radio group whose index is a field of the options.
RadioGroup* groupe_radio(const char* nom, const QString& titre, const QStringList& items, int& choix,
                         std::function<void()> apres, QWidget* parent)
{
    auto* g = new RadioGroup(QLatin1String(nom), titre, items, choix, parent);
    g->suivre(choix, std::move(apres));
    return g;
}

// The typed numbers as the drawing's notes name them: by their controls.
NomsChampsSchoeller noms_champs_schoeller()
{
    NomsChampsSchoeller n;
    // These names must match the ones construire_panneau gives the controls bound to the same
    // fields: Edit7 for hauteur_legende, Edit8 for ecart_tirets.
    n.hauteur_legende = QStringLiteral("Taille, Edit7");
    n.ecart_tirets = QStringLiteral("écart, Edit8");
    return n;
}

// 0.001 with the system's decimal separator.
QString millieme()
{
    // With a comma as separator this gives "0,001", the form in which the user would type it.
    return QLatin1Char('0') + separateur_decimal() + QStringLiteral("001");
}

} // namespace

TForm4::TForm4(Projet& projet, QWidget* parent) : TFormDiagramme(projet, parent)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Schöeller-Berkaloff"));
    init_fenetre_diagramme(cle_schoeller);
    noms_champs = noms_champs_schoeller();
    ajustement = Ajustement::par_l_utilisateur;
    // The small defaults written as the other numbers of the window are.
    echelle_bas = millieme();
    valeur_vide = millieme();
    // The fields get their defaults before this call because each line edit takes the text of its
    // field when it is built. Set later, the fields and the controls would disagree.
    construire_panneau();
    disposer();
}

// Builds the option column from top to bottom, then the floating style chooser and two hidden
// labels. The small helpers below tie a control to a field by reference, so those fields must live
// as long as the window.
void TForm4::construire_panneau()
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    const ColonneControles colonne(Panel1, true, this);
    QWidget* contenu = colonne.contenu;
    QVBoxLayout* l = colonne.couche;

    const auto redessiner = [this] { Button1Click(); };
    const auto case_ = [&](const char* nom, const QString& texte, bool& champ,
                           const std::function<void()>& apres) {
        QCheckBox* c = nomme(new QCheckBox(texte, contenu), nom);
        // The state is set before the signal is connected, so building the panel neither writes
        // the field back nor starts a drawing.
        c->setChecked(champ);
        // champ is held by reference to reach the option itself, while apres is copied because the
        // caller's function object is gone once the box is built.
        connect(c, &QCheckBox::toggled, this, [&champ, apres](bool v) {
            champ = v;
            if (apres) apres();
        });
        return c;
    };
    const auto edit = [&](const char* nom, QString& champ) {
        QLineEdit* e = nomme(new QLineEdit(champ, contenu), nom);
        // textChanged also fires on setText, so text put in by the program reaches the option too.
        // Typing only stores the text; Enter redraws.
        connect(e, &QLineEdit::textChanged, this, [&champ](const QString& t) { champ = t; });
        connect(e, &QLineEdit::returnPressed, this, redessiner);
        return e;
    };

    Button1 = colonne.bouton("Button1", QStringLiteral("Valider"), redessiner);
    Button5 = colonne.bouton("Button5", QStringLiteral("+"), [this] { Button5Click(); });
    Button6 = colonne.bouton("Button6", QStringLiteral("-"), [this] { Button6Click(); });
    colonne.ligne({Button1, Button5, Button6});
    Panel2 = colonne.bouton("Panel2", QStringLiteral("Tableau"), [this] { Panel2Click(); });
    Quitter_Button7 = colonne.bouton("Quitter_Button7", QStringLiteral("Quitter"), [] {
        // The link is tested first because it may not have been set, and calling an empty one
        // would fail.
        if (liaisons().quitter_programme) liaisons().quitter_programme();
    });
    colonne.ligne({Panel2, Quitter_Button7});
    Button4 = colonne.bouton("Button4", QStringLiteral("Enregistrer l'image"), [this] { Button4Click(); });
    BitBtn1 = colonne.bouton("BitBtn1", QStringLiteral("Presse papier"), [this] { BitBtn1Click(); });
    colonne.ligne({Button4, BitBtn1});
    Button7 = colonne.bouton("Button7", QStringLiteral("Imprimer"), [this] { Button7Click(); });
    Button10_bouton = colonne.bouton("Button10", QStringLiteral("Fonte"), [this] { Button10Click(); });
    Button10_bouton->setToolTip(QStringLiteral("après chaque modification : REDESSINER [F4]"));
    // The button carries the drawing's font: its caption names it.
    QFont fonte = Button10_bouton->font();
    fonte.setFamily(police_options.nom);
    Button10_bouton->setFont(fonte);
    colonne.ligne({Button7, Button10_bouton});

    // An empty last argument means the box only stores its value: the title appears or goes at the
    // next redraw, for example with F4. Boxes given redessiner act at once.
    Titre_CheckBox1_case = case_("Titre_CheckBox1", QStringLiteral("Titre"), lieu_montre, {});
    ReglagesSchoeller& rs = projet_.reglages.schoeller;
    Edit6_edit = new QLineEdit(rs.lieu, contenu);
    Edit6_edit->setObjectName(QStringLiteral("Edit6"));
    // This text belongs to the project, not to the window's options, so a change marks the project
    // as modified. textEdited fires for the user's typing only, so a setText from dessine_ecran
    // does not count as a change.
    connect(Edit6_edit, &QLineEdit::textEdited, this, [this](const QString& t) {
        projet_.reglages.schoeller.lieu = t;
        projet_.donnees_modifiees = true;
    });
    connect(Edit6_edit, &QLineEdit::returnPressed, this, redessiner);
    colonne.ligne({Titre_CheckBox1_case, Edit6_edit});
    colonne.ligne({colonne.etiquette("Label8", QStringLiteral("Taille")), edit("Edit7", hauteur_legende),
                   case_("CheckBox2", QStringLiteral("Gras"), titre_gras, {})});
    colonne.ligne({case_("Titre2_CheckBox1", QStringLiteral("Schöeller-Berkaloff"), titre_montre, {})});

    Edit1_edit = edit("Edit1", echelle_haut);
    Edit2_edit = edit("Edit2", echelle_bas);
    // Edit4 and Edit5 are read-only: dessine_ecran fills them with the scale ends returned by the
    // drawing, beside the ones the user asks for.
    Edit4_edit = new QLineEdit(contenu);
    Edit4_edit->setObjectName(QStringLiteral("Edit4"));
    Edit4_edit->setReadOnly(true);
    Edit5_edit = new QLineEdit(contenu);
    Edit5_edit->setObjectName(QStringLiteral("Edit5"));
    Edit5_edit->setReadOnly(true);
    // The filter lets eventFilter replace the decimal key in the two scale fields.
    for (QLineEdit* e : {Edit1_edit, Edit2_edit})
        e->installEventFilter(this);
    colonne.ligne({colonne.etiquette("Label7", QStringLiteral("meq/L")),
                   colonne.etiquette("Label6", QStringLiteral("valeurs lues"))});
    colonne.ligne({colonne.etiquette("Label3", QStringLiteral("Max.")), Edit1_edit, Edit4_edit});
    colonne.ligne({colonne.etiquette("Label5", QStringLiteral("Min.")), Edit2_edit, Edit5_edit});
    auto* vide = case_("CheckBox_vide", QStringLiteral("cellule vide (meq) ="), remplacer_vides, redessiner);
    auto* edit3 = edit("Edit3", valeur_vide);
    connect(edit3, &QLineEdit::textEdited, this, redessiner);
    colonne.ligne({vide, edit3});

    l->addWidget(groupe_radio("RadioGroup2", QStringLiteral("afficher"),
                              {QStringLiteral("rien"), QStringLiteral("libellé"), QStringLiteral("nom"),
                               QStringLiteral("n°"), QStringLiteral("Date")},
                              texte_points, redessiner, contenu));
    l->addWidget(
        groupe_radio("RadioGroup3", QString(),
                     {QStringLiteral("couleur"), QStringLiteral("noir et blanc"), QStringLiteral("gris")},
                     mode_couleur, redessiner, contenu));
    CheckBox1_case = case_("CheckBox1", QStringLiteral("tirets"), tirets, [this] { CheckBox1Click(); });
    colonne.ligne(
        {CheckBox1_case, colonne.etiquette("Label9", QStringLiteral("écart")), edit("Edit8", ecart_tirets)});

    Grille& g = rs.styles;
    const int largeurs[] = {20, 23, 55, 50};
    for (int c = 0; c < 4; ++c)
        g.setColWidths(c, largeurs[c]);
    StringGrid1_vue = new VueGrille(contenu);
    StringGrid1_vue->setObjectName(QStringLiteral("StringGrid1"));
    // The view is given the address of the project's own grid, not a copy, so that grid must stay
    // alive as long as the view does.
    StringGrid1_vue->setGrille(&g);
    StringGrid1_vue->setToolTip(QStringLiteral("Click droit -> style tirets  et   F9 = recopie"));
    StringGrid1_vue->setEditionEnPlace(true);
    StringGrid1_vue->activerSouris();
    StringGrid1_vue->setMinimumHeight(200);
    // Column 0 of rows 1 to 25 is filled with the row's line colour, used for both colours of the
    // style so that the number stored in the cell does not show. Other cells return nothing and
    // keep their usual look. The row limits also keep the index inside couleurs_schoeller.
    StringGrid1_vue->setPeintre([this](int col, int row) -> std::optional<VueGrille::StyleCellule> {
        if (col != 0 || row < 1 || row > 25) return std::nullopt;
        const QColor c = en_qcolor(couleurs_schoeller[static_cast<size_t>(row)]);
        return VueGrille::StyleCellule{c, c, false, std::nullopt};
    });
    connect(StringGrid1_vue, &VueGrille::celluleEnfoncee, this,
            [this](int col, int row, Qt::MouseButton b, Qt::KeyboardModifiers) {
                StringGrid1MouseDown(col, row, b);
            });
    // The key is passed by reference, which lets StringGrid1KeyDown set it to zero once it has
    // dealt with it.
    StringGrid1_vue->sur_touche_enfoncee = [this](int& touche, Qt::KeyboardModifiers) {
        StringGrid1KeyDown(touche);
    };
    l->addWidget(StringGrid1_vue);
    l->addStretch(1);

    // The floating style chooser, over the drawing's side of the panel.
    Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFrameShape(QFrame::Box);
    Panel3->setAutoFillBackground(true);
    QPalette p = Panel3->palette();
    p.setColor(QPalette::Window, QColor(150, 150, 200));
    Panel3->setPalette(p);
    auto* h = new QHBoxLayout(Panel3);
    h->setContentsMargins(2, 2, 2, 2);
    ListBox1 = new QListWidget(Panel3);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    for (int i = 1; i <= 14; ++i)
        ListBox1->addItem(QString::number(i));
    ListBox1->setFixedWidth(40);
    // The row height of the list is also the step of the sample picture, so each number stands
    // beside its style. When the list gives no height, 16 is used: the picture is then 16 * 14 =
    // 224 pixels high and the list 228.
    const int pas = ListBox1->sizeHintForRow(0) > 0 ? ListBox1->sizeHintForRow(0) : 16;
    ListBox1->setFixedHeight(pas * 14 + 4);
    // Mouse presses in a list widget arrive at its viewport, so a filter on the list itself would
    // miss the right click that closes the chooser.
    ListBox1->viewport()->installEventFilter(this);
    connect(ListBox1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* it) { ListBox1Click(ListBox1->row(it)); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, Panel3, &QWidget::hide);
    Image3 = new QLabel(Panel3);
    Image3->setObjectName(QStringLiteral("Image3"));
    {
        // The samples are painted once, here, with the same step as the list. The painter is
        // closed at the end of the block, before anything else uses the picture.
        QImage styles(120, pas * 14, QImage::Format_RGB32);
        styles.fill(Qt::white);
        CanvasQPainter c(styles);
        dessiner_styles_schoeller(c, Echelle(tailles_ecran.larg, tailles_ecran.haut), 120, pas);
        Image3->setPixmap(QPixmap::fromImage(styles));
    }
    SpeedButton7 = new QToolButton(Panel3);
    SpeedButton7->setObjectName(QStringLiteral("SpeedButton7"));
    SpeedButton7->setText(QStringLiteral("Style Tirets"));
    connect(SpeedButton7, &QToolButton::clicked, this, [this] { Button4Click(); });
    h->addWidget(ListBox1);
    h->addWidget(Image3);
    h->addWidget(SpeedButton7, 0, Qt::AlignTop);
    Panel3->installEventFilter(this);
    Panel3->adjustSize();
    Panel3->hide();

    // Label1 and Label2 are created hidden; eventFilter writes the mouse position into them,
    // converted by mid.
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->hide();
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->hide();
}

// Places the option column, the drawing's scroll box and the style chooser from the current window
// size. It does nothing until the panel exists, as a layout may be asked for before that.
void TForm4::disposer()
{
    if (!Panel1) return;
    constexpr int largeur_panneau = 300;
    Panel1->setGeometry(width() - largeur_panneau, 0, largeur_panneau, height());
    // In a window 1000 pixels wide the panel starts at 700 and the box takes the 700 pixels to its
    // left. A window narrower than the panel gives a box of width 0, never a negative one.
    ScrollBox->setGeometry(0, 0, std::max(0, width() - largeur_panneau), height());
    // At the "Tableau" button's left edge, 20 pixels under it.
    const QPoint coin = Panel2->mapTo(this, QPoint(0, Panel2->height() + 20));
    // The chooser is pushed left when it would pass the window's right edge. With a width of 1000
    // and a chooser of 250, its left edge is at most 750, so a button at 710 leaves it at 710. The
    // button's place depends on Panel1, which is why the panel is set first.
    Panel3->move(std::min(coin.x(), std::max(0, width() - Panel3->width())), coin.y());
    Panel3->raise();
}

void TForm4::traite_canvas(QChar mode, Canvas& canvas, int larg, int haut)
{
    // The drawing writes its point positions into a copy. Otherwise a print or export at another
    // size would replace the screen's positions, and mouse presses would then look for lines in
    // the wrong places.
    PositionsSchoeller copie = positions_schoeller();
    selection_schoeller(projet_);
    dessiner_schoeller(projet_, *this, couleurs_schoeller, mode, canvas, larg, haut, copie, problemes_dessin);
}

void TForm4::dessine_ecran(QChar mode, Canvas& canvas, int larg, int haut)
{
    selection_schoeller(projet_);
    // Unlike traite_canvas, this passes the shared positions themselves, since the mouse works on
    // what the screen shows.
    const ResultatSchoeller r = dessiner_schoeller(projet_, *this, couleurs_schoeller, mode, canvas, larg,
                                                   haut, positions_schoeller(), problemes_dessin);
    // The field is rewritten only when it differs, because setText moves the cursor to the end.
    // Signals are blocked so that the update stays a display matter.
    if (Edit6_edit->text() != projet_.reglages.schoeller.lieu) {
        const QSignalBlocker bloque(Edit6_edit);
        Edit6_edit->setText(projet_.reglages.schoeller.lieu);
    }
    Edit4_edit->setText(r.echelle_haut_lue);
    Edit5_edit->setText(r.echelle_bas_lue);
    if (r.echelle_refusee) {
        // What is drawn is what the fields say.
        Edit1_edit->setText(QStringLiteral("300"));
        Edit2_edit->setText(millieme());
    }
}

void TForm4::schoeller_graphe(QChar mode)
{
    // The image must be drawn first, as synchroniser_image compares its key with the last one
    // copied. The grid is repainted last to show the current colours.
    graphe(mode);
    disposer();
    synchroniser_image();
    StringGrid1_vue->repeindre();
}

// The launcher draws through graphe: the shown copy follows each new image.
void TForm4::synchroniser_image()
{
    // The cache key changes whenever the image does, so an unchanged key on the same label means
    // the copy is still good and its highlights must be kept.
    if (Image1 == nullptr || (image().cacheKey() == cle_image_ && Image1 == image_suivie_)) return;
    // A deep copy is taken so that the XOR marks never reach the image that was drawn. A fresh
    // copy carries no mark, hence the reset of slot_surligne.
    image_ecran_ = image().copy();
    cle_image_ = image().cacheKey();
    slot_surligne = 0;
    if (Image1 != image_suivie_) {
        image_suivie_ = Image1;
        // A new Image1 has neither mouse tracking nor an information label, so both are set up
        // again. Without tracking, moves would be reported only while a button is held down.
        Image1->setMouseTracking(true);
        panneau_info = new QLabel(Image1);
        panneau_info->setObjectName(QStringLiteral("panneau_info"));
        panneau_info->setAutoFillBackground(true);
        QPalette p = panneau_info->palette();
        p.setColor(QPalette::Window, palette().color(QPalette::Base));
        panneau_info->setPalette(p);
        panneau_info->hide();
    }
}

void TForm4::afficher_image()
{
    if (Image1) Image1->setPixmap(QPixmap::fromImage(image_ecran_));
}

void TForm4::Button1Click()
{
    schoeller_graphe(QLatin1Char('E'));
}

void TForm4::Button5Click()
{
    // The sizes are changed in place by the call, and the redraw is spared when it returns false.
    if (zoom_plus(tailles_ecran.larg, tailles_ecran.haut)) Button1Click();
}

void TForm4::Button6Click()
{
    if (zoom_moins(tailles_ecran.larg, tailles_ecran.haut)) Button1Click();
}

void TForm4::Button4Click()
{
    Panel3->hide();
    TFormDiagramme::Button2Click();
}

void TForm4::BitBtn1Click()
{
    TFormDiagramme::BitBtn1Click();
}

void TForm4::Button7Click()
{
    Button3Click();
}

void TForm4::Button10Click()
{
    if (choix_police_bouton(police_options, Button10_bouton, this)) Button1Click();
}

void TForm4::CheckBox1Click()
{
    // case_ has already stored the new value in tirets when this runs. The chooser offers dash
    // styles, so it goes away when dashes are turned off.
    if (!tirets) Panel3->hide();
    Button1Click();
}

void TForm4::Panel2Click()
{
    // The screen sizes go back to their initial values before leaving for the table, so a zoom
    // does not last into the next drawing.
    tailles_ecran.initiales();
    TFormDiagramme::Panel2Click();
}

// Rebuilds the numbered slots from the table's "Schoeller" column. Slot n holds the text and the
// table row of the analysis numbered n; slot 0 is not used, and a slot whose row is 0 is empty.
void TForm4::FormActivate()
{
    // The table may have changed while the window was away.
    const Grille& t = projet_.tableau.analyses;
    for (EauSelection& e : projet_.eaux_schoeller)
        e = {};
    // Without the column the index is negative, the loop does not run and all the slots stay
    // empty. Row 0 holds the headers, so reading starts at 1.
    const int col = t.colonneEntete(u"Schoeller");
    for (int r = 1; col >= 0 && r < t.RowCount(); ++r) {
        const QString s = trim_gauche_droite(t.Cells(col, r));
        if (s.isEmpty()) continue;
        // The number is rounded, and anything outside 1 to 25 is left out. When two rows carry the
        // same number the later one wins: with 3 in rows 4 and 9, slot 3 holds row 9.
        const double n = std::nearbyint(str_en_reel(s));
        if (n >= 1 && n <= 25) projet_.eaux_schoeller[static_cast<size_t>(n)] = {s, r};
    }
    // Filled slots are counted after the loop, not during it, so a number used twice counts once.
    projet_.nb_eaux_schoeller =
        static_cast<int>(std::count_if(projet_.eaux_schoeller.begin() + 1, projet_.eaux_schoeller.end(),
                                       [](const EauSelection& e) { return e.ligne != 0; }));
}

// Paints or removes the highlight of one slot on the screen copy, without showing it:
// afficher_image must follow. The slot must be a valid index, since the array is read before
// anything is tested.
void TForm4::surligner(int slot)
{
    const int r = projet_.eaux_schoeller[static_cast<size_t>(slot)].ligne;
    if (image_ecran_.isNull() || r <= 0) return;
    QPainter p(&image_ecran_);
    // XOR undoes itself, so the same strokes painted twice restore the pixels. This needs the same
    // positions, scale and pen widths both times. Yellow over white shows as blue.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    QPen crayon(en_qcolor(clYellow));
    crayon.setWidth(std::max(1, dim(9)));
    p.setPen(crayon);
    for (const QPolygon& morceau : morceaux_ligne_schoeller(positions_schoeller(), r, echelle_ecran()))
        p.drawPolyline(morceau);
    crayon.setWidth(std::max(1, dim(20)));
    p.setPen(crayon);
    // The short mark has one line per slot, 30 units apart before scaling: slot 1 is at 240, slot
    // 3 at 300 and slot 25 at 960.
    const int y = dim(30 * slot + 210);
    p.drawLine(dim(750), y, dim(720), y);
}

// Finds the line nearest to the press, shows its table row, name and balance in a small label, and
// switches its highlight. The point is in image pixels.
void TForm4::FormMouseDown(Qt::MouseButton, QPoint p)
{
    // This comes first so that the highlight is painted on a copy of the current image, and so
    // that the information label exists.
    synchroniser_image();
    if (projet_.nb_analyse == 0) return;
    const int s = eau_la_plus_proche(projet_, positions_schoeller(), p.x(), p.y(), echelle_ecran());
    if (s <= 0) return;
    const int r = projet_.eaux_schoeller[static_cast<size_t>(s)].ligne;
    const Grille& t = projet_.tableau.analyses;
    // A missing column gives an empty text, so the label still shows the rest.
    const auto cellule = [&](const char16_t* nom) {
        const int c = t.colonneEntete(nom);
        return c >= 0 ? t.Cells(c, r) : QString();
    };
    if (panneau_info && ScrollBox) {
        panneau_info->setText(QString::number(r) + QStringLiteral(" : ") + cellule(u"Nom") +
                              QLatin1Char(' ') + cellule(u"Balance"));
        panneau_info->adjustSize();
        panneau_info->resize(std::max(120, panneau_info->width()), 15);
        // Bottom right of the box, wherever the drawing is scrolled.
        const QPoint dans_boite(ScrollBox->width() - 300, ScrollBox->height() - 40);
        // The label is a child of Image1, so the point in the box has to be turned into image
        // coordinates. In a box of 1000 by 700 the point is (700, 660); with the image scrolled
        // 200 pixels down, y becomes 860.
        panneau_info->move(Image1->mapFrom(ScrollBox, dans_boite));
        panneau_info->show();
        panneau_info->raise();
    }
    // Drawn in XOR: a second press on the same line takes it off.
    surligner(s);
    slot_surligne = slot_surligne == s ? 0 : s;
    afficher_image();
}

// Right click on the styles grid: column 0 opens the colour dialog, column 2 shows or hides the
// style chooser, and another column hides it. The row limits match the 25 colours.
void TForm4::StringGrid1MouseDown(int col, int row, Qt::MouseButton bouton)
{
    if (bouton != Qt::RightButton || row < 1 || row > 25 || col < 0) return;
    // The clicked cell is made current first, because ListBox1Click writes to the selected cell
    // and not to a remembered one.
    StringGrid1_vue->placer_cellule(col, row);
    Grille& g = projet_.reglages.schoeller.styles;
    if (col == 0) {
        const QColor c =
            QColorDialog::getColor(en_qcolor(couleurs_schoeller[static_cast<size_t>(row)]), this);
        // A cancelled dialog returns an invalid colour, and then nothing changes. Otherwise the
        // colour goes both to the array the drawing uses and to the project's grid, which must
        // agree.
        if (c.isValid()) {
            const Couleur v = rgb(c.red(), c.green(), c.blue());
            couleurs_schoeller[static_cast<size_t>(row)] = v;
            g.setCells(0, row, QString::number(v));
            projet_.donnees_modifiees = true;
        }
    } else if (col == 2) {
        Panel3->setVisible(Panel3->isHidden());
        Panel3->raise();
    } else {
        Panel3->hide();
    }
    StringGrid1_vue->repeindre();
}

// F9 copies the selected cell into the rows below it, in the same column, after a question. Any
// other key is left as it is.
void TForm4::StringGrid1KeyDown(int& touche)
{
    if (touche != Qt::Key_F9) return;
    // The key is cleared before the selection is checked, so F9 reads as zero to the caller even
    // when nothing is copied.
    touche = 0;
    const QRect sel = StringGrid1_vue->rectangle_selection();
    if (sel.width() != 1 || sel.height() != 1) return;
    Grille& g = projet_.reglages.schoeller.styles;
    const int col = sel.left(), row = sel.top();
    const QString texte = g.Cells(col, row);
    const QString question = (texte.isEmpty() ? QStringLiteral("< > ") : texte) + ww(303);
    if (!invite().confirmer(question)) return;
    // With 26 rows and row 3 selected, rows 4 to 25 are overwritten; on the last row nothing is.
    for (int r = row + 1; r < g.RowCount(); ++r)
        g.setCells(col, r, texte);
    // Colours are kept both in the grid and in the array, so copying in column 0 means reading the
    // array again from the grid.
    if (col == 0) couleurs_schoeller_depuis_grille(couleurs_schoeller, g);
    projet_.donnees_modifiees = true;
    StringGrid1_vue->repeindre();
}

void TForm4::ListBox1Click(int item)
{
    const QRect sel = StringGrid1_vue->rectangle_selection();
    // The style goes only to a cell of column 2 below the header. The test is needed because the
    // selection may have moved while the chooser stayed open.
    if (item < 0 || sel.left() != 2 || sel.top() < 1) return;
    // List rows count from 0 and styles from 1: the fifth line, item 4, stores "5". The diagram
    // itself is not redrawn here.
    projet_.reglages.schoeller.styles.setCells(2, sel.top(), QString::number(item + 1));
    projet_.donnees_modifiees = true;
    StringGrid1_vue->repeindre();
}

void TForm4::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        Panel2Click();
        return;
    }
    const std::pair<int, void (TForm4::*)()> touches[] = {{Qt::Key_F4, &TForm4::Button1Click},
                                                          {Qt::Key_PageDown, &TForm4::Button5Click},
                                                          {Qt::Key_PageUp, &TForm4::Button6Click}};
    // Alt turns off only the three keys of the table; Escape has been handled above with any
    // modifier. Keys not found go on to the base class.
    if (!(e->modifiers() & Qt::AltModifier))
        for (auto [touche, action] : touches)
            if (e->key() == touche) {
                (this->*action)();
                return;
            }
    TFormDiagramme::keyPressEvent(e);
}

void TForm4::closeEvent(QCloseEvent* e)
{
    Panel3->hide();
    TFormDiagramme::closeEvent(e);
}

bool TForm4::eventFilter(QObject* objet, QEvent* e)
{
    if ((objet == Edit1_edit || objet == Edit2_edit) && e->type() == QEvent::KeyPress) {
        // The decimal key types the system separator.
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        // When the conversion changes the typed character, for example "." to "," on a system
        // using the comma, the converted one is inserted and the original key stopped, or both
        // would appear. Other keys take their normal course.
        if (t.size() == 1 && car_separateur_decimal(t[0]) != t[0]) {
            static_cast<QLineEdit*>(objet)->insert(QString(car_separateur_decimal(t[0])));
            return true;
        }
        return false;
    }
    if (objet == ListBox1->viewport() || objet == Panel3) {
        if (e->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
            Panel3->hide();
            return true;
        }
        return false;
    }
    if (objet == Image1) {
        switch (e->type()) {
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(e);
            // The base class handles the press first and its answer is returned unchanged, whether
            // or not a line is then highlighted.
            const bool resultat = TFormDiagramme::eventFilter(objet, e);
            if (m->button() == Qt::LeftButton || m->button() == Qt::RightButton)
                FormMouseDown(m->button(), m->position().toPoint());
            return resultat;
        }
        case QEvent::MouseMove: {
            const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
            Label1->setText(QString::number(mid(p.y())));
            Label2->setText(QString::number(mid(p.x())));
            break;
        }
        case QEvent::Wheel:
            if (liaisons().zoom_par_molette && liaisons().zoom_par_molette()) {
                // The redraw replaces the image under the wheel: it waits until the event is over.
                const int d = static_cast<QWheelEvent*>(e)->angleDelta().y();
                // Turning the wheel towards the user enlarges and away reduces. The sizes change
                // at once and only the redraw waits. The event is consumed even when the size
                // could not change.
                if ((d < 0 && zoom_plus(tailles_ecran.larg, tailles_ecran.haut)) ||
                    (d > 0 && zoom_moins(tailles_ecran.larg, tailles_ecran.haut)))
                    QMetaObject::invokeMethod(
                        this, [this] { Button1Click(); }, Qt::QueuedConnection);
                return true;
            }
            break;
        default:
            break;
        }
    }
    return TFormDiagramme::eventFilter(objet, e);
}
