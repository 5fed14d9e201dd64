#include "ui/graphes/riverside_wilcox.h"
#include "core/projet.h"

#include "core/colonnes.h"
#include "core/groupe_logique.h"
#include "core/langue.h"
#include "core/legende.h"
#include "core/reglages_fenetres.h"
#include "core/selection.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "ui/commun/applique_langue.h"
#include "ui/commun/colonne_controles.h"
#include "ui/widgets/groupe_radio.h"
#include "ui/widgets/vue_grille.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <cmath>

TForm10* Form10 = nullptr;

namespace {

constexpr int largeur_etroite = 325; // after "Valider"
constexpr int largeur_large = 500;   // after "Options..." or a click in the group table

Grille& maitre_modifiable(Projet& projet)
{
    if (liaisons().table_groupes_maitre)
        if (Grille* g = liaisons().table_groupes_maitre()) return *g;
    return projet.reglages.xy.groupes;
}

// Floating help of the option controls: messages of Memo1's three lines (0: emptied).
struct AideControle {
    const char* nom;
    std::array<int, 3> lignes;
};
constexpr AideControle aides[] = {
    {"Button1", {358, 359, 360}},         {"Button3", {355, 356, 357}},  {"Panel1", {0, 372, 373}},
    {"Legende_CheckBox1", {367, 368, 0}}, {"Edit9", {374, 0, 0}},        {"SpeedButton2", {0, 309, 0}},
    {"SpeedButton5", {0, 786, 0}},        {"StringGrid1", {0, 1715, 0}},
};

QString texte_aide(int n)
{
    return n == 0 ? QString() : ww(n);
}

// The Wilcox data of a point dragged to, as the table shows them: whole
// µS/cm, percent to a tenth.
QString texte_x(double v)
{
    return QString::number(std::lround(v));
}
QString texte_y(double v)
{
    return FloatToStr(std::round(v * 10) / 10);
}

} // namespace

TForm10::TForm10(Projet& projet, QWidget* parent)
    : TFormDiagramme(projet, parent), StringGrid2(projet.reglages.piper.groupes)
{
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("Riverside / Wilcox"));
    init_fenetre_diagramme(QStringLiteral("Riverside"));
    // A launcher's placement keeps the size the other windows open with.
    ajustement = Ajustement::par_l_utilisateur;
    // Laid out once; a table the Piper window already holds keeps its groups.
    if (StringGrid2.Cells(0, 0) != entetes_table_groupes().first()) init_grille_legende(StringGrid2);
    suivre_legende(this, projet_, StringGrid2);
    construire_panneau();
    montrer_qualificatifs();
    largeur_panneau(largeur_etroite);
}

TForm10::~TForm10()
{
    // The views are children, destroyed after the members: they must not keep the grids.
    for (VueGrille* v : {StringGrid1_vue, StringGrid2_vue})
        if (v) v->setGrille(nullptr);
}

const Grille& TForm10::table_maitre() const
{
    return maitre_modifiable(projet_);
}

OptionsRiverside TForm10::options() const
{
    const auto coche = [this](const char* nom) { return cases_.value(QLatin1String(nom))->isChecked(); };
    const auto texte = [this](const char* nom) { return edits_.value(QLatin1String(nom))->text(); };
    OptionsRiverside o;
    o.noms_champs.hauteur_titre = QStringLiteral("hauteur du titre, Edit8");
    o.noms_champs.epaisseur_lignes = QStringLiteral("épaisseur des lignes de classe, Edit3");
    o.noms_champs.hauteur_etiquettes = QStringLiteral("hauteur des étiquettes, Edit9");
    o.noms_champs.interligne_legende = QStringLiteral("interligne de la légende, Edit9");
    o.noms_champs.legende_x = QStringLiteral("position de la légende, Edit1");
    o.noms_champs.legende_y = QStringLiteral("position de la légende, Edit2");
    o.type = RadioGroup2_groupe->ItemIndex();
    o.grandeur = RadioGroup5_groupe->ItemIndex();
    o.conductivite_calculee = RadioGroup4_groupe->ItemIndex() == 1;
    o.mode_couleurs = RadioGroup1_groupe->ItemIndex();
    o.contenu_etiquettes = RadioGroup3_groupe->ItemIndex();
    o.titre_affiche = coche("Titre_CheckBox1");
    o.titre = texte("Edit6");
    o.nom_du_type_affiche = coche("Titre2_CheckBox1");
    o.hauteur_titre = texte("Edit8");
    o.titre_gras = coche("CheckBox3");
    o.titre_x = texte("Edit4");
    o.titre_sar = texte("Edit5");
    o.titre_na_pourcent = texte("Edit7");
    o.titre_esp = texte("Edit10");
    o.taille_etiquettes = texte("Edit9");
    o.angle_etiquettes = static_cast<int>(str_en_entier(texte("Edit15")));
    o.epaisseur_lignes = texte("Edit3");
    o.couleur_textes = couleur_textes_;
    o.couleur_etiquettes = couleur_etiquettes_;
    o.couleur_lignes = couleur_lignes_;
    o.etiquettes_colorees = coche("CheckBox11");
    o.legende_affichee = coche("Legende_CheckBox1");
    o.legende_x = texte("Edit1");
    o.legende_y = texte("Edit2");
    o.quadrillage = coche("quadrillage_CheckBox");
    o.qualificatifs_affiches = coche("af_qualif_CheckBox");
    o.police = police_;
    return o;
}

void TForm10::construire_panneau()
{
    Panel1 = nomme(new QFrame(this), "Panel1");
    Panel1->resize(largeur_etroite, height());
    Panel1->setMouseTracking(true);
    const ColonneControles colonne(Panel1, true, this);
    defilement_panneau_ = colonne.defilement;
    // The column from top to bottom, part by part.
    for (void (TForm10::*partie)(const ColonneControles&) :
         {&TForm10::construire_commandes, &TForm10::construire_modes_souris, &TForm10::construire_choix,
          &TForm10::construire_titres, &TForm10::construire_textes, &TForm10::construire_legende,
          &TForm10::construire_groupes})
        (this->*partie)(colonne);
    for (const AideControle& a : aides)
        if (auto* w = findChild<QWidget*>(QLatin1String(a.nom))) {
            w->setMouseTracking(true);
            w->installEventFilter(this);
        }
}

QCheckBox* TForm10::case_option(QWidget* contenu, const char* nom, const QString& texte, bool coche)
{
    QCheckBox* c = nomme(new QCheckBox(texte, contenu), nom);
    c->setChecked(coche);
    connect(c, &QCheckBox::toggled, this, [this] { Button1Click(); });
    cases_.insert(QLatin1String(nom), c);
    return c;
}

// An edit; Enter redraws. A number takes little room.
QLineEdit* TForm10::edit_option(QWidget* contenu, const char* nom, const QString& texte, int largeur)
{
    QLineEdit* e = nomme(new QLineEdit(texte, contenu), nom);
    if (largeur > 0) e->setFixedWidth(largeur);
    connect(e, &QLineEdit::returnPressed, this, [this] { Button1Click(); });
    edits_.insert(QLatin1String(nom), e);
    return e;
}

QFrame* TForm10::panneau_couleur(QWidget* contenu, const char* nom, Couleur& couleur)
{
    QFrame* p = nomme(new QFrame(contenu), nom);
    p->setFrameShape(QFrame::Box);
    p->setFixedSize(30, 18);
    p->setToolTip(ww(382));
    poser_couleur_panneau(p, couleur);
    p->installEventFilter(this);
    p->setProperty("couleur", QVariant::fromValue(static_cast<void*>(&couleur)));
    return p;
}

RadioGroup* TForm10::groupe_option(QWidget* contenu, const char* nom, const QString& titre,
                                   const QStringList& items, int choix, std::function<void()> apres)
{
    auto* g = new RadioGroup(QLatin1String(nom), titre, items, choix, contenu);
    g->suivre(std::move(apres));
    return g;
}

// Exports, printing, leaving, redrawing.
void TForm10::construire_commandes(const ColonneControles& colonne)
{
    const auto redessiner = [this] { Button1Click(); };
    Button4 = colonne.bouton("Button4", QStringLiteral("Enregistrer l'image"), [this] {
        largeur_panneau(largeur_etroite);
        TFormDiagramme::Button2Click();
    });
    BitBtn1 = colonne.bouton("BitBtn1", QStringLiteral("Presse papier"), [this] {
        largeur_panneau(largeur_etroite);
        TFormDiagramme::BitBtn1Click();
    });
    colonne.ligne({Button4, BitBtn1});
    Button7 = colonne.bouton("Button7", QStringLiteral("Imprimer"), [this] {
        TFormDiagramme::Button3Click();
        disposer();
    });
    Button2 = colonne.bouton("Button2", QStringLiteral("Quitter"), [] {
        if (liaisons().quitter_programme) liaisons().quitter_programme();
    });
    Panel2 = colonne.bouton("Panel2", QStringLiteral("Tableau"), [this] { Panel2Click(); });
    poser_couleur_panneau(Panel2, rgb(0, 255, 255));
    colonne.ligne({Button7, Button2, Panel2});
    Button1 = colonne.bouton("Button1", QStringLiteral("Valider"), redessiner);
    Button1->setToolTip(QStringLiteral("après chaque modification : REDESSINER [F4]"));
    Button3 = colonne.bouton("Button3", QStringLiteral("Options..."), [this] { Button3Click(); });
    Button8_bouton = colonne.bouton("Button8", QStringLiteral("Fonte"), [this] { Button8Click(); });
    Button8_bouton->setFont(QFont(QStringLiteral("Arial")));
    colonne.ligne({Button1, Button3, Button8_bouton});
}

void TForm10::construire_modes_souris(const ColonneControles& colonne)
{
    QWidget* contenu = colonne.contenu;
    modes_souris_ = new QButtonGroup(this);
    modes_souris_->setExclusive(true);
    const std::pair<int, const char*> modes[] = {
        {1, "Déplacement du dessin"}, {2, "Déplacement de la légende"}, {5, "Affectation par lot"}};
    QToolButton* boutons[3];
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(contenu);
        b->setObjectName(QStringLiteral("SpeedButton%1").arg(modes[i].first));
        b->setText(QString::number(modes[i].first));
        b->setToolTip(QString::fromUtf8(modes[i].second));
        b->setCheckable(true);
        modes_souris_->addButton(b, modes[i].first);
        boutons[i] = b;
    }
    SpeedButton1 = boutons[0];
    SpeedButton2 = boutons[1];
    SpeedButton5 = boutons[2];
    SpeedButton1->setChecked(true);
    connect(modes_souris_, &QButtonGroup::idClicked, this, [this](int id) {
        if (id == 1) Button1Click();
        curseur_du_mode();
    });
    colonne.ligne({SpeedButton1, SpeedButton2, SpeedButton5});
}

// Kind, quantity, conductivity, colours, labels.
void TForm10::construire_choix(const ColonneControles& colonne)
{
    QWidget* contenu = colonne.contenu;
    const OptionsRiverside d; // what the controls show first
    const auto redessiner = [this] { Button1Click(); };
    RadioGroup2_groupe =
        groupe_option(contenu, "RadioGroup2", QStringLiteral("Titre 2"),
                      {QStringLiteral("Riverside"), QStringLiteral("Wilcox log"), QStringLiteral("Wilcox")},
                      d.type, [this] { RadioGroup2Click(); });
    RadioGroup5_groupe = groupe_option(
        contenu, "RadioGroup5", QStringLiteral("[meq/L]"),
        {QStringLiteral("SAR = Na/SQR[(Ca+Mg)/2]"), QStringLiteral("Na% = 100 x (Na+K)/(Ca+Mg+Na+K)"),
         QStringLiteral("ESP = 100 x (b.SAR-a)/(1+b.SAR-a)  a=0.0126 b=0.01475")},
        d.grandeur, [this] { RadioGroup5Click(); });
    colonne.ligne({RadioGroup2_groupe});
    colonne.ligne({RadioGroup5_groupe});
    RadioGroup4_groupe = groupe_option(contenu, "RadioGroup4", QStringLiteral("conductivité"),
                                       {QStringLiteral("mesurée"), QStringLiteral("calculée")},
                                       d.conductivite_calculee ? 1 : 0, redessiner);
    RadioGroup1_groupe =
        groupe_option(contenu, "RadioGroup1", QString(),
                      {QStringLiteral("couleur"), QStringLiteral("n && b"), QStringLiteral("gris")},
                      d.mode_couleurs, redessiner);
    RadioGroup3_groupe = groupe_option(
        contenu, "RadioGroup3", QStringLiteral("afficher"),
        {QStringLiteral("rien"), QStringLiteral("libellé"), QStringLiteral("nom"), QStringLiteral("n°")},
        d.contenu_etiquettes, redessiner);
    colonne.ligne({RadioGroup4_groupe, RadioGroup1_groupe, RadioGroup3_groupe});
}

void TForm10::construire_titres(const ColonneControles& colonne)
{
    QWidget* contenu = colonne.contenu;
    const OptionsRiverside d;
    colonne.ligne({case_option(contenu, "Titre_CheckBox1", QStringLiteral("Titre"), d.titre_affiche),
                   edit_option(contenu, "Edit6", d.titre)});
    colonne.ligne({case_option(contenu, "Titre2_CheckBox1", QStringLiteral("Titre 2"), d.nom_du_type_affiche),
                   colonne.etiquette("Label8", QStringLiteral("taille")),
                   edit_option(contenu, "Edit8", d.hauteur_titre, 45),
                   case_option(contenu, "CheckBox3", QStringLiteral("Gras"), d.titre_gras)});
    // Kept for the language table; the drawing has no use for it, so it stays out of sight.
    QCheckBox* checkbox2 = nomme(new QCheckBox(QStringLiteral("Gras"), contenu), "CheckBox2");
    checkbox2->setChecked(true);
    checkbox2->hide();
    colonne.ligne(
        {colonne.etiquette("Label5", QStringLiteral("Axe X")), edit_option(contenu, "Edit4", d.titre_x)});
    colonne.ligne(
        {colonne.etiquette("Label6", QStringLiteral("Axe Y")), edit_option(contenu, "Edit5", d.titre_sar)});
    colonne.ligne(
        {edit_option(contenu, "Edit7", d.titre_na_pourcent), edit_option(contenu, "Edit10", d.titre_esp)});
}

void TForm10::construire_textes(const ColonneControles& colonne)
{
    QWidget* contenu = colonne.contenu;
    const OptionsRiverside d;
    QLineEdit* edit15 = edit_option(contenu, "Edit15", QString::number(d.angle_etiquettes), 45);
    edit15->setToolTip(QStringLiteral("Angle d'écriture"));
    colonne.ligne({colonne.etiquette("Label9", QStringLiteral("Textes")),
                   edit_option(contenu, "Edit9", d.taille_etiquettes, 45), edit15,
                   colonne.etiquette("Label3", QStringLiteral("Trait")),
                   edit_option(contenu, "Edit3", d.epaisseur_lignes, 45),
                   panneau_couleur(contenu, "Panel23", couleur_lignes_)});
    QCheckBox* checkbox11 =
        case_option(contenu, "CheckBox11", QStringLiteral("étiquettes"), d.etiquettes_colorees);
    checkbox11->setToolTip(QStringLiteral("Décalage d'affichage des groupes"));
    colonne.ligne({colonne.etiquette("Label4", QStringLiteral("Couleur des textes")),
                   panneau_couleur(contenu, "Panel4", couleur_textes_), checkbox11,
                   panneau_couleur(contenu, "coul_font_Panel3", couleur_etiquettes_)});
}

// Legend, grid, quality names.
void TForm10::construire_legende(const ColonneControles& colonne)
{
    QWidget* contenu = colonne.contenu;
    const OptionsRiverside d;
    Edit1_edit = edit_option(contenu, "Edit1", d.legende_x);
    Edit2_edit = edit_option(contenu, "Edit2", d.legende_y);
    Edit1_edit->hide();
    Edit2_edit->hide();
    colonne.ligne({case_option(contenu, "Legende_CheckBox1", QStringLiteral("Légende"), d.legende_affichee),
                   case_option(contenu, "quadrillage_CheckBox", QStringLiteral("quadrillage"), d.quadrillage),
                   Edit1_edit, Edit2_edit});
    af_qualif =
        case_option(contenu, "af_qualif_CheckBox", QStringLiteral("=> afficher"), d.qualificatifs_affiches);
    colonne.ligne({af_qualif});
    StringGrid1_vue = nomme(new VueGrille(contenu), "StringGrid1");
    StringGrid1_vue->setGrille(&projet_.reglages.riverside.qualificatifs);
    StringGrid1_vue->setEditionEnPlace(true);
    StringGrid1_vue->setFixedSize(205, 130);
    StringGrid1_vue->sur_edition_validee = [this](int, int) { projet_.donnees_modifiees = true; };
    StringGrid1_vue->sur_touche_enfoncee = [this](int& touche, Qt::KeyboardModifiers) {
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) redessiner_apres_evenement();
    };
    colonne.ligne({StringGrid1_vue});
}

// The group table and the floating help under it.
void TForm10::construire_groupes(const ColonneControles& colonne)
{
    QWidget* contenu = colonne.contenu;
    StringGrid2_vue = nomme(new VueGrille(contenu), "StringGrid2");
    StringGrid2_vue->setGrille(&StringGrid2);
    StringGrid2_vue->setEditionEnPlace(true);
    StringGrid2_vue->setMinimumHeight(200);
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
            [this](int, int, Qt::MouseButton, Qt::KeyboardModifiers) { largeur_panneau(largeur_large); });
    connect(StringGrid2_vue, &VueGrille::celluleSurvolee, this, [this](int col, int row) {
        Memo1->setPlainText(aide_grille_legende(StringGrid2, col, row).join(QLatin1Char('\n')));
    });
    StringGrid2_vue->sur_edition_validee = [this](int, int) { projet_.donnees_modifiees = true; };
    StringGrid2_vue->installEventFilter(this);
    colonne.couche->addWidget(StringGrid2_vue, 1);

    Memo1 = nomme(new QPlainTextEdit(contenu), "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setPlainText(ww(1265));
    Memo1->setFixedHeight(64);
    {
        QPalette p = Memo1->palette();
        p.setColor(QPalette::Base, QColor(0, 255, 255));
        Memo1->setPalette(p);
    }
    colonne.couche->addWidget(Memo1);
    Label1 = colonne.etiquette("Label1", QString());
    Label2 = colonne.etiquette("Label2", QString());
    Label1->hide();
    Label2->hide();
}

void TForm10::disposer()
{
    if (!Panel1) return;
    const int l = Panel1->width();
    Panel1->setGeometry(std::max(0, width() - l), 0, l, height());
    ScrollBox->setGeometry(0, 0, std::max(0, width() - l), height());
    Panel1->raise();
}

void TForm10::largeur_panneau(int l)
{
    // Never narrower than its widest row: no control hides behind a scroll bar.
    Panel1->resize(std::max(l, largeur_colonne(defilement_panneau_)), Panel1->height());
    disposer();
}

void TForm10::montrer_qualificatifs()
{
    const bool wilcox = RadioGroup2_groupe->ItemIndex() == type_wilcox;
    af_qualif->setVisible(wilcox);
    StringGrid1_vue->setVisible(wilcox);
}

void TForm10::traite_canvas(QChar mode, Canvas& canvas, int larg, int haut)
{
    TablePoints copie = projet_.reglages.points_anions;
    dessiner_riverside(projet_, options(), mode, canvas, larg, haut, StringGrid2, table_maitre(), copie,
                       problemes_dessin);
}

void TForm10::dessine_ecran(QChar mode, Canvas& canvas, int larg, int haut)
{
    suivi_.photographier();
    TablePoints& ecran = projet_.reglages.points_anions;
    const ResultatRiverside r = dessiner_riverside(projet_, options(), mode, canvas, larg, haut, StringGrid2,
                                                   table_maitre(), ecran, problemes_dessin);
    nb_dessines_ = nb_points = r.nb_points;
    points_dessines_.assign(ecran.begin(),
                            ecran.begin() + std::min<qsizetype>(ecran.size(), nb_dessines_ + 1));
}

void TForm10::divers_graphe(QChar mode)
{
    graphe(mode);
    disposer();
    synchroniser_image();
}

const QImage& TForm10::image_affichee()
{
    synchroniser_image();
    return image_ecran_;
}

void TForm10::synchroniser_image()
{
    if (Image1 == nullptr || (image().cacheKey() == cle_image_ && Image1 == image1_vue_)) return;
    image_ecran_ = image().copy();
    cle_image_ = image().cacheKey();
    image1_vue_ = Image1;
    // A fresh drawing carries no batch paint.
    mode_lot = false;
    panneau_info = nomme(new QLabel(Image1), "panneau_info");
    panneau_info->resize(220, 15);
    panneau_info->setAutoFillBackground(true);
    panneau_info->setStyleSheet(QStringLiteral("background: white"));
    panneau_info->hide();
    Image1->setMouseTracking(true);
    curseur_du_mode();
}

void TForm10::afficher_image()
{
    if (Image1) Image1->setPixmap(QPixmap::fromImage(image_ecran_));
}

void TForm10::Button1Click()
{
    largeur_panneau(largeur_etroite);
    divers_graphe(QLatin1Char('E'));
}

void TForm10::redessiner_apres_evenement()
{
    // The redraw replaces the image that is handling the event: it waits
    // until that event is over.
    QMetaObject::invokeMethod(
        this, [this] { Button1Click(); }, Qt::QueuedConnection);
}

void TForm10::Button3Click()
{
    largeur_panneau(largeur_large);
}

void TForm10::Button8Click()
{
    if (choix_police_bouton(police_, Button8_bouton, this)) Button1Click();
}

void TForm10::Panel2Click()
{
    tailles_ecran.initiales();
    if (Image1) Image1->setCursor(Qt::ArrowCursor);
    SpeedButton1->setChecked(true);
    TFormDiagramme::Panel2Click();
}

void TForm10::RadioGroup2Click()
{
    // Wilcox is percent sodium; the logarithmic kinds start on SAR.
    const int grandeur = RadioGroup2_groupe->ItemIndex() == type_wilcox ? grandeur_na_pourcent : grandeur_sar;
    RadioGroup5_groupe->setItemIndex(grandeur);
    montrer_qualificatifs();
    Button1Click();
}

void TForm10::RadioGroup5Click()
{
    if (RadioGroup2_groupe->ItemIndex() == type_wilcox && RadioGroup5_groupe->ItemIndex() == grandeur_sar) {
        RadioGroup5_groupe->setItemIndex(grandeur_na_pourcent);
    }
    Button1Click();
}

void TForm10::choisir_couleur(Couleur& couleur, QWidget* panneau)
{
    if (!liaisons().choisir_couleur || !liaisons().choisir_couleur(couleur, this)) return;
    poser_couleur_panneau(panneau, couleur);
}

void TForm10::curseur_du_mode()
{
    if (!Image1) return;
    const int id = modes_souris_->checkedId();
    Image1->setCursor(id == 2 ? Qt::DragMoveCursor : id == 5 ? Qt::CrossCursor : Qt::ArrowCursor);
}

void TForm10::aide(int l0, int l1, int l2)
{
    const QString t =
        texte_aide(l0) + QLatin1Char('\n') + texte_aide(l1) + QLatin1Char('\n') + texte_aide(l2);
    if (Memo1->toPlainText() != t) Memo1->setPlainText(t);
}

int TForm10::nom_sous(QPoint p) const
{
    const std::array<QRect, 5> zones = zones_qualificatifs(projet_, options(), echelle_ecran());
    for (size_t k = 0; k < zones.size(); ++k)
        if (zones[k].contains(p)) return static_cast<int>(k) + 1;
    return 0;
}

void TForm10::placer_info(const QString& texte)
{
    if (!panneau_info) return;
    panneau_info->setText(texte);
    // Near the bottom right of the box, on the image whatever its size.
    const QPoint p = Image1->mapFrom(ScrollBox, QPoint(ScrollBox->width() - 300, ScrollBox->height() - 40));
    panneau_info->move(std::clamp(p.x(), 0, std::max(0, Image1->width() - panneau_info->width())),
                       std::clamp(p.y(), 0, std::max(0, Image1->height() - panneau_info->height())));
    panneau_info->show();
}

void TForm10::colorer_zone_groupe(int x, int y)
{
    synchroniser_image();
    if (image_ecran_.isNull()) return;
    peindre_selection(image_ecran_, x, y, dim(20), projet_.couleur_selection);
    afficher_image();
}

QList<int> TForm10::lot_peint()
{
    const QImage& im = image_affichee();
    QList<int> lignes;
    for (int k = 1; k <= nb_dessines_; ++k) {
        const point_dessin& p = points_dessines_[static_cast<size_t>(k)];
        const int x = dim(p.x), y = dim(p.y);
        if (!im.valid(x, y) || de_qcolor(QColor(im.pixel(x, y))) != projet_.couleur_selection) continue;
        if (const int r = suivi_.ligne_courante(p.ligne); r > 0 && !lignes.contains(r)) lignes.append(r);
    }
    return lignes;
}

void TForm10::FormMouseDown(Qt::MouseButton bouton, Qt::KeyboardModifiers touches, QPoint p)
{
    synchroniser_image();
    const bool ctrl = touches & Qt::ControlModifier;
    const bool alt = touches & Qt::AltModifier;
    const bool maj = touches & Qt::ShiftModifier;
    const bool lot = SpeedButton5->isChecked();
    souris_depart = p;
    if (bouton == Qt::LeftButton && !ctrl && !alt && !maj && !lot) {
        // A quality name under the mouse is taken; elsewhere the drawing scrolls.
        nom_saisi = nom_sous(p);
        if (nom_saisi > 0) {
            decalage_nom =
                zones_qualificatifs(projet_, options(), echelle_ecran())[static_cast<size_t>(nom_saisi - 1)]
                    .topLeft() -
                p;
            if (Image1) Image1->setCursor(Qt::DragMoveCursor);
        } else if (!SpeedButton2->isChecked()) {
            glissement_en_cours = true;
            if (Image1) Image1->setCursor(Qt::PointingHandCursor);
        }
        return;
    }
    if (projet_.nb_analyse <= 0 || alt) return;
    if (bouton == Qt::RightButton && !ctrl && !maj) {
        if (mode_lot) {
            placer_info(QString());
            ligne_info = 0;
            const QList<int> lignes = lot_peint();
            if (liaisons().ouvrir_choix_lot_de)
                liaisons().ouvrir_choix_lot_de(QStringLiteral("Riverside"), lignes, QLatin1Char('R'));
            return;
        }
        // Only a drawn point close to the mouse is a sample; a miss does nothing.
        const int k = point_riverside_proche(points_dessines_, nb_dessines_, mid(p.x()), mid(p.y()));
        if (k <= 0) return;
        const int r = suivi_.ligne_courante(points_dessines_[static_cast<size_t>(k)].ligne);
        if (r <= 0) return;
        Grille& g = projet_.tableau.analyses;
        const auto cellule = [&](const char16_t* nom) {
            const int c = g.colonneEntete(QStringView(nom));
            return c >= 0 ? g.Cells(c, r) : QString();
        };
        placer_info(QString::number(r) + QStringLiteral(" : ") + cellule(u"Nom") + QLatin1Char(' ') +
                    cellule(u"Balance"));
        if (const int c = g.colonneEntete(u"Nom"); c >= 0) g.Col = c;
        g.Row = r;
        ligne_info = r;
        if (liaisons().ouvrir_choix_echantillon_de)
            liaisons().ouvrir_choix_echantillon_de(QStringLiteral("Riverside"), r, QLatin1Char('R'));
        return;
    }
    if (maj && (bouton == Qt::LeftButton || bouton == Qt::RightButton)) {
        redessiner_apres_evenement();
        return;
    }
    if ((ctrl && (bouton == Qt::LeftButton || bouton == Qt::RightButton)) ||
        (lot && bouton == Qt::LeftButton)) {
        mode_lot = true;
        colorer_zone_groupe(p.x(), p.y());
    }
}

void TForm10::FormMouseMove(Qt::MouseButtons boutons, Qt::KeyboardModifiers touches, QPoint p)
{
    Label1->setText(QString::number(mid(p.x())));
    Label2->setText(QString::number(mid(p.y())));
    aide(351, 352, 353);
    if (glissement_en_cours) {
        if (p != souris) {
            QScrollBar* h = ScrollBox->horizontalScrollBar();
            QScrollBar* v = ScrollBox->verticalScrollBar();
            h->setValue(h->value() - mid(p.x() - souris.x()) * 2 / 3);
            v->setValue(v->value() - mid(p.y() - souris.y()) * 2 / 3);
        }
    } else if (mode_lot) {
        const bool ctrl = touches & Qt::ControlModifier;
        const bool cliques = boutons & (Qt::LeftButton | Qt::RightButton);
        if ((ctrl && cliques) || ((boutons & Qt::LeftButton) && SpeedButton5->isChecked()))
            colorer_zone_groupe(p.x(), p.y());
    }
    souris = p;
}

void TForm10::FormMouseUp(Qt::MouseButton bouton, QPoint p)
{
    glissement_en_cours = false;
    const int x = mid(p.x()), y = mid(p.y());
    const bool dedans = x > 0 && x < 1000 && y > 0 && y < 1000;
    if (nom_saisi > 0) {
        const int r = nom_saisi;
        nom_saisi = 0;
        curseur_du_mode();
        if (p == souris_depart || !dedans) return;
        // Kept in data units: the name stays on its place of the diagram whatever the zoom.
        const QPoint coin = p + decalage_nom;
        const QPointF v = donnees_wilcox(mid(coin.x()), mid(coin.y()));
        Grille& g = projet_.reglages.riverside.qualificatifs;
        const QString tx = texte_x(v.x()), ty = texte_y(v.y());
        if (g.Cells(2, r) != tx || g.Cells(3, r) != ty) {
            g.setCells(2, r, tx);
            g.setCells(3, r, ty);
            projet_.donnees_modifiees = true;
            redessiner_apres_evenement();
        }
        return;
    }
    curseur_du_mode();
    if ((bouton == Qt::MiddleButton || SpeedButton2->isChecked()) && dedans) {
        Edit1_edit->setText(QString::number(x));
        Edit2_edit->setText(QString::number(y));
        redessiner_apres_evenement();
    }
    if (panneau_info && bouton != Qt::RightButton) panneau_info->hide();
}

void TForm10::StringGrid2DblClick(int col, int row)
{
    if (basculer_case_groupe(StringGrid2, col, row)) projet_.donnees_modifiees = true;
}

void TForm10::StringGrid2Exit()
{
    // Only a real change makes the data modified: leaving the window alone is not an edit.
    if (recopier_table_groupes(StringGrid2, {&projet_.reglages.piper.groupes, &maitre_modifiable(projet_)},
                               projet_.tableau.legende)) {
        projet_.donnees_modifiees = true;
        if (crochet_legende_modifiee()) crochet_legende_modifiee()();
    }
}

void TForm10::groupes_modifies()
{
    Button1Click();
}

void TForm10::FormActivate()
{
    mode_lot = false;
    glissement_en_cours = false;
}

void TForm10::FormDeactivate()
{
    StringGrid2Exit();
}

void TForm10::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && !(e->modifiers() & Qt::AltModifier)) {
        Panel2Click();
        return;
    }
    if (e->key() == Qt::Key_F4) {
        Button1Click();
        return;
    }
    TFormDiagramme::keyPressEvent(e);
}

bool TForm10::souris_enfoncee(const QMouseEvent& m)
{
    FormMouseDown(m.button(), m.modifiers(), m.position().toPoint());
    return true;
}

bool TForm10::souris_deplacee(const QMouseEvent& m)
{
    FormMouseMove(m.buttons(), m.modifiers(), m.position().toPoint());
    return true;
}

bool TForm10::souris_relachee(const QMouseEvent& m)
{
    FormMouseUp(m.button(), m.position().toPoint());
    return true;
}

bool TForm10::eventFilter(QObject* objet, QEvent* e)
{
    // The drawing's image: the shared filter sends its mouse to the handlers below.
    if (objet == Image1 && Image1 != nullptr) return TFormDiagramme::eventFilter(objet, e);
    if (objet == StringGrid2_vue && e->type() == QEvent::FocusOut) {
        StringGrid2Exit();
        return false;
    }
    if (auto* w = qobject_cast<QWidget*>(objet)) {
        if (e->type() == QEvent::MouseButtonPress && w->property("couleur").isValid()) {
            choisir_couleur(*static_cast<Couleur*>(w->property("couleur").value<void*>()), w);
            return true;
        }
        if (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter)
            for (const AideControle& a : aides)
                if (w->objectName() == QLatin1String(a.nom)) {
                    aide(a.lignes[0], a.lignes[1], a.lignes[2]);
                    break;
                }
    }
    return TFormDiagramme::eventFilter(objet, e);
}
