/*
 * Runs the window for the Stabler diagram: it builds a column of controls, reads them into an
 * OptionsStabler for each drawing and passes that to dessiner_stabler. A redraw goes from
 * Button1Click through stadler_graphe to graphe, and traite_canvas draws on the canvas it receives
 * after rebuilding the waters shared with the Stiff window. Colours have no field of their own:
 * they live in the palettes of the small labels, changed by coul_PanelMouseDown and read back by
 * options(). The controls must exist before the alkalinity list, the format or the layout is
 * touched, which fixes the order in the constructor.
 */
#include "ui/diagrammes/diag_stadler.h"
#include "core/projet.h"

#include "core/legende.h"
#include "core/selection.h"
#include "core/tableau.h"
#include "render/export_dessin.h"
#include "ui/commun/applique_langue.h"
#include "ui/commun/colonne_controles.h"
#include "ui/diagrammes/diag_stiff.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

TForm11* Form11 = nullptr;

namespace {

// The ion panels, each with its part of the drawing's choices.
struct PanneauFenetre {
    // Pointers to members, not to objects: the table is constant and holds no window, and is
    // applied with this->* for the label and o.* for the option.
    QLabel* TForm11::*panneau;
    PanneauIon OptionsStabler::*options;
    const char* nom;
    // Null where the caption is not fixed but is the alkalinity text the user types.
    const char* legende;
};

// Read twice, to build the labels and to collect their colours, so both sides stay paired. A new
// ion needs an entry here and a place in one of the rows of construire_panneau. Its name must
// start with "coul_", or eventFilter will not react to clicks on it.
const PanneauFenetre panneaux_ions[] = {
    {&TForm11::coul_ca_Panel, &OptionsStabler::ion_ca, "coul_ca_Panel", "Ca"},
    {&TForm11::coul_mg_Panel, &OptionsStabler::ion_mg, "coul_mg_Panel", "Mg"},
    {&TForm11::coul_k_Panel, &OptionsStabler::ion_k, "coul_k_Panel", "K"},
    {&TForm11::coul_na_Panel, &OptionsStabler::ion_na, "coul_na_Panel", "Na"},
    {&TForm11::coul_H_Panel, &OptionsStabler::ion_h, "coul_H_Panel", "H+"},
    {&TForm11::coul_alk_Panel, &OptionsStabler::ion_alk, "coul_alk_Panel", nullptr},
    {&TForm11::coul_so4_Panel, &OptionsStabler::ion_so4, "coul_so4_Panel", "SO4"},
    {&TForm11::coul_no3_Panel, &OptionsStabler::ion_no3, "coul_no3_Panel", "NO3"},
    {&TForm11::coul_cl_Panel, &OptionsStabler::ion_cl, "coul_cl_Panel", "Cl"},
    {&TForm11::coul_OH_Panel, &OptionsStabler::ion_oh, "coul_OH_Panel", "OH-"},
};

// The fill is read back from the palette because the label is where this window keeps it.
Couleur fond_panneau(const QWidget* p)
{
    return de_qcolor(p->palette().color(QPalette::Window));
}

Couleur texte_panneau(const QWidget* p)
{
    return de_qcolor(p->palette().color(QPalette::WindowText));
}

// Changes one role in a copy of the current palette, so the fill set earlier stays as it was.
void colorer_texte(QWidget* p, Couleur c)
{
    QPalette palette = p->palette();
    palette.setColor(QPalette::WindowText, en_qcolor(c));
    p->setPalette(palette);
}

} // namespace

TForm11::TForm11(Projet& projet, QWidget* parent) : TFormColonneStiff(projet, parent)
{
    setObjectName(QStringLiteral("Form11"));
    setWindowTitle(QStringLiteral("Stabler"));
    init_fenetre_diagramme(QStringLiteral("Stabler"));
    ajustement = Ajustement::par_l_utilisateur;
    construire_panneau();
    remplir_ComboBox1();
    format_a4_RadioGroup1Click();
    disposer();
}

// Creates the controls from a default OptionsStabler, so that a first drawing with nothing touched
// uses the drawing's own defaults. ComboBox1 is left empty here, since its items depend on the
// table.
void TForm11::construire_panneau()
{
    const auto redessiner = [this] { Button1Click(); };
    const ColonneControles colonne =
        ouvrir_colonne({[this] { Button2Click(); }, [this] { RetourTableauClick(); }, redessiner});
    QWidget* contenu = colonne.contenu;
    QVBoxLayout* l = colonne.couche;
    const OptionsStabler o;

    // The edits redraw only through "Valider".
    const auto edit = [&](const char* nom, const QString& texte) {
        auto* e = new QLineEdit(texte, contenu);
        e->setObjectName(QLatin1String(nom));
        // Meant for short numbers; the title and the alkalinity text lift this limit with
        // QWIDGETSIZE_MAX.
        e->setMaximumWidth(70);
        return e;
    };
    const auto case_ = [&](const char* nom, const QString& texte, bool coche) {
        auto* c = new QCheckBox(texte, contenu);
        c->setObjectName(QLatin1String(nom));
        c->setChecked(coche);
        // clicked comes from the user and not from setChecked, so ticking a box from code does not
        // start a drawing.
        connect(c, &QCheckBox::clicked, this, redessiner);
        return c;
    };
    const auto panneau = [&](const char* nom, const QString& texte, Couleur fond, Couleur couleur_texte) {
        auto* p = new QLabel(texte, contenu);
        p->setObjectName(QLatin1String(nom));
        p->setFrameShape(QFrame::Box);
        p->setAlignment(Qt::AlignCenter);
        p->setMinimumSize(40, 20);
        poser_couleur_panneau(p, fond);
        colorer_texte(p, couleur_texte);
        // A QLabel has no click signal; the press is caught in eventFilter.
        p->installEventFilter(this);
        return p;
    };

    Edit4 = edit("Edit4", o.pas_vertical);
    colonne.ligne({colonne.etiquette("Label3", QStringLiteral("Hauteur d'un élément")), Edit4});
    Edit1 = edit("Edit1", o.hauteur_noms);
    colonne.ligne({colonne.etiquette("Label1", QStringLiteral("Taille des noms")), Edit1});
    Titre_CheckBox1 = case_("Titre_CheckBox1", QStringLiteral("Titre"), o.titre_montre);
    CheckBox2 = case_("CheckBox2", QStringLiteral("Gras"), o.titre_gras);
    Edit7 = edit("Edit7", o.hauteur_titre);
    colonne.ligne({Titre_CheckBox1, CheckBox2, colonne.etiquette("Label7", QStringLiteral("Taille")), Edit7});
    Edit6 = edit("Edit6", o.titre);
    Edit6->setMaximumWidth(QWIDGETSIZE_MAX);
    l->addWidget(Edit6);
    RadioGroup3 =
        new RadioGroup(QStringLiteral("RadioGroup3"), QString(),
                       {QStringLiteral("à droite"), QStringLiteral("centré"), QStringLiteral("à gauche")},
                       o.position_titre, contenu);
    l->addWidget(RadioGroup3);
    Titre2_CheckBox1 = case_("Titre2_CheckBox1", QStringLiteral("Stabler"), o.nom_diagramme);
    l->addWidget(Titre2_CheckBox1);
    RadioGroup2 = new RadioGroup(QStringLiteral("RadioGroup2"), QStringLiteral("afficher"),
                                 {QStringLiteral("rien"), QStringLiteral("libellé"), QStringLiteral("nom"),
                                  QStringLiteral("n°"), QStringLiteral("Date")},
                                 o.texte_points, contenu);
    RadioGroup2->quand_choisi(this, redessiner);
    format_a4_RadioGroup1 =
        new RadioGroup(QStringLiteral("format_a4_RadioGroup1"), QStringLiteral("Format"),
                       {QStringLiteral("carré"), QStringLiteral("A4 ")}, o.format_a4, contenu);
    // The size is set before the drawing; the other way round the picture would come out in the
    // former format.
    format_a4_RadioGroup1->quand_choisi(this, [this] {
        format_a4_RadioGroup1Click();
        Button1Click();
    });
    colonne.ligne({RadioGroup2, format_a4_RadioGroup1});
    CheckBox_exterieur =
        case_("CheckBox_exterieur", QStringLiteral("écriture extérieure"), o.noms_exterieurs);
    l->addWidget(CheckBox_exterieur);

    Edit2 = edit("Edit2", o.nom_alcalinite);
    Edit2->setMaximumWidth(QWIDGETSIZE_MAX);
    colonne.ligne({colonne.etiquette("Label2", QStringLiteral("Texte alcalinité")), Edit2});
    ComboBox1 = new QComboBox(contenu);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    colonne.ligne({colonne.etiquette("Label4", QStringLiteral("données alcalinité")), ComboBox1});

    // The entry without a caption takes the default alkalinity text, the same one Edit2 starts
    // with, so label and edit agree from the start.
    for (const PanneauFenetre& p : panneaux_ions) {
        const PanneauIon& defaut = o.*(p.options);
        this->*(p.panneau) = panneau(p.nom, p.legende ? QString::fromUtf8(p.legende) : o.nom_alcalinite,
                                     defaut.fond, defaut.texte);
    }
    colonne.ligne({coul_ca_Panel, coul_mg_Panel, coul_k_Panel, coul_na_Panel, coul_H_Panel});
    colonne.ligne({coul_alk_Panel, coul_so4_Panel, coul_no3_Panel, coul_cl_Panel, coul_OH_Panel});
    auto* aide = colonne.etiquette(
        "Label_couleurs", QStringLiteral("Clik gauche => couleur fond\nClik droit => couleur  texte"));
    l->addWidget(aide);
    // Its fill is the colour of the names. The white text is fixed, as coul_PanelMouseDown does
    // not change the text colour of this label.
    coul_4_Panel = panneau("coul_4_Panel", QStringLiteral("Noms"), o.couleur_noms, clWhite);
    Button10 = colonne.bouton("Button10", police_Button10.nom, [this] { Button10Click(); });
    colonne.ligne({coul_4_Panel, Button10});
    l->addStretch(1);

    // The typed name shows on its panel at once; the drawing takes it when
    // the edit is left.
    connect(Edit2, &QLineEdit::textChanged, this, [this](const QString& t) { coul_alk_Panel->setText(t); });
    // editingFinished comes on Return as well as when the focus leaves, so one long name costs one
    // drawing and not one per letter.
    connect(Edit2, &QLineEdit::editingFinished, this, redessiner);
}

// Compares the wanted items with those present and rebuilds the list only if they differ. It can
// therefore be called at each activation without disturbing the choice.
void TForm11::remplir_ComboBox1()
{
    // Taken before clear(), which would lose it.
    const QString avant = ComboBox1->currentText();
    const Grille& g = projet_.tableau.analyses;
    QStringList items;
    // Columns the table lacks are skipped. The item is the text of header row 0, which options()
    // later gives to the drawing as the column's name.
    for (const char16_t* nom : {u"n", u"TDS", u"Libellé", u"Groupe"})
        if (const int c = g.colonneEntete(QString::fromUtf16(nom)); c >= 0)
            items << g.cellule(c, 0).toString();
    // With "T°C" in column 6 of a 40-column table, the headers of columns 6 to 39 are added, 34
    // items. Without that column the list stops at the four names above.
    const int premiere = g.colonneEntete(u"T°C");
    if (premiere >= 0)
        for (int c = premiere; c < g.ColCount(); ++c)
            items << g.cellule(c, 0).toString();
    QStringList actuels;
    for (int i = 0; i < ComboBox1->count(); ++i)
        actuels << ComboBox1->itemText(i);
    if (items == actuels) return;
    ComboBox1->clear();
    ComboBox1->addItems(items);
    // If neither the former choice nor "HCO3" is found, i stays -1 and nothing is selected;
    // options() then sees an empty text and keeps the default column.
    int i = avant.isEmpty() ? -1 : ComboBox1->findText(avant);
    if (i < 0) i = ComboBox1->findText(QStringLiteral("HCO3"));
    ComboBox1->setCurrentIndex(i);
}

// Numbers are passed on as typed text, without any check here. The font comes from police_Button10
// and not from the caption of its button.
OptionsStabler TForm11::options() const
{
    OptionsStabler o;
    o.pas_vertical = Edit4->text();
    o.hauteur_noms = Edit1->text();
    o.titre = Edit6->text();
    o.hauteur_titre = Edit7->text();
    o.titre_montre = Titre_CheckBox1->isChecked();
    o.titre_gras = CheckBox2->isChecked();
    o.position_titre = RadioGroup3->ItemIndex();
    o.nom_diagramme = Titre2_CheckBox1->isChecked();
    o.texte_points = RadioGroup2->ItemIndex();
    o.format_a4 = format_a4_RadioGroup1->ItemIndex();
    o.noms_exterieurs = CheckBox_exterieur->isChecked();
    o.nom_alcalinite = Edit2->text();
    // No column chosen (an empty table): the usual alkalinity.
    if (!ComboBox1->currentText().isEmpty()) o.colonne_alcalinite = ComboBox1->currentText();
    o.couleur_noms = fond_panneau(coul_4_Panel);
    for (const PanneauFenetre& p : panneaux_ions) {
        const QLabel* panneau = this->*(p.panneau);
        // Fill and text colour are both taken from the label, in the order of PanneauIon's fields.
        o.*(p.options) = PanneauIon{fond_panneau(panneau), texte_panneau(panneau)};
    }
    o.police_options = police_Button10;
    return o;
}

void TForm11::traite_canvas(QChar mode, Canvas& canvas, int larg, int haut)
{
    // Done before each drawing, so that changes made to the table since the last one are taken in.
    reconstruire_eaux_stiff(projet_);
    dessiner_stabler(projet_, options(), mode, canvas, larg, haut, problemes_dessin);
}

// Lays the window out again after the drawing, so the control column is back at the right edge
// whatever graphe did to the widgets.
void TForm11::stadler_graphe(QChar mode)
{
    graphe(mode);
    disposer();
}

void TForm11::Button1Click()
{
    stadler_graphe(QLatin1Char('E'));
}

void TForm11::Button10Click()
{
    // A false return means no redraw.
    if (choix_police_bouton(police_Button10, Button10, this)) Button1Click();
}

void TForm11::RetourTableauClick()
{
    tailles_ecran.initiales();
    Panel2Click();
}

void TForm11::format_a4_RadioGroup1Click()
{
    poser_format_stiff(format_a4_RadioGroup1->ItemIndex());
}

// The table may have changed while another window was in front, so waters and column list are
// refreshed. The format is set again because poser_format_stiff writes sizes held by the whole
// program. No drawing is asked for here.
void TForm11::FormActivate()
{
    reconstruire_eaux_stiff(projet_);
    remplir_ComboBox1();
    format_a4_RadioGroup1Click();
}

void TForm11::coul_PanelMouseDown(QLabel* panneau, Qt::MouseButton bouton)
{
    const bool texte = bouton == Qt::RightButton && panneau != coul_4_Panel;
    // The current colour goes in as the starting value, and c holds the chosen one if the call
    // succeeds.
    Couleur c = texte ? texte_panneau(panneau) : fond_panneau(panneau);
    // The hook may be unset, so it is tested before the call. Without it, or on a false return,
    // the label keeps its colour.
    if (!liaisons().choisir_couleur || !liaisons().choisir_couleur(c, this)) return;
    if (texte)
        colorer_texte(panneau, c);
    else
        poser_couleur_panneau(panneau, c);
}

// The width must be set first, since disposer_fenetre_stiff reads it from the panel. A column
// needing 340 pixels gets 340, one needing 250 gets the minimum of 300.
void TForm11::disposer()
{
    // The panel as wide as its widest row, whatever the language of its texts.
    Panel1->resize(std::max(300, largeur_colonne(defilement_panneau_)), Panel1->height());
    disposer_fenetre_stiff(this, Panel1, defilement_panneau_, ScrollBox);
}

// Alt+Esc is not taken and goes on to QWidget like the other keys.
void TForm11::keyPressEvent(QKeyEvent* e)
{
    // Esc is the one key of this window.
    if (e->key() == Qt::Key_Escape && !(e->modifiers() & Qt::AltModifier)) {
        RetourTableauClick();
        return;
    }
    // Past the diagram base on purpose: its other keys are not this window's.
    QWidget::keyPressEvent(e); // NOLINT(bugprone-parent-virtual-call)
}

bool TForm11::eventFilter(QObject* objet, QEvent* e)
{
    // Presses on the drawing itself are left to the base class.
    if (e->type() == QEvent::MouseButtonPress && objet != Image1) {
        auto* panneau = qobject_cast<QLabel*>(objet);
        // The object name decides which labels are colour panels; a label without the prefix falls
        // through to the base.
        if (panneau && (panneau == coul_4_Panel || panneau->objectName().startsWith(u"coul_"))) {
            // Copied now because the event no longer exists when the queued call runs.
            const Qt::MouseButton b = static_cast<QMouseEvent*>(e)->button();
            // The dialog waits until the click is over.
            QMetaObject::invokeMethod(
                this, [this, panneau, b] { coul_PanelMouseDown(panneau, b); }, Qt::QueuedConnection);
            return true;
        }
    }
    return TFormDiagramme::eventFilter(objet, e);
}
