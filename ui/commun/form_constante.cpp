/*
 * Builds and runs the window over the shared tables of constantes(): an editable ion grid on the
 * left, the constants grid in the middle and the reference buttons on the right. A recalculation
 * goes from Edit1 through calcul_tous_les_KT() to the shared tables, after which the labels and
 * the view are refreshed from them. Ion edits raise a flag that StringGrid1Exit() consumes when it
 * makes the chemistry table reread them. The links to the rest of the program are std::function
 * members tested when they are used, so they may be set after construction. Shortcut keys and help
 * texts come in through event() and eventFilter().
 */
#include "ui/commun/form_constante.h"

#include "core/constantes.h"
#include "core/langue.h"
#include "core/util_nombres.h"
#include "platform/dossiers.h"
#include "platform/invite.h"
#include "platform/separateur.h"
#include "ui/commun/applique_langue.h"
#include "ui/widgets/vue_grille.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

// Starts null, and the constructor does not set it, so whoever creates the window has to assign
// it.
TForm_Constante* Form_Constante = nullptr;

namespace {

// Returns the pointer it was given, with its own type, so a widget can be created, named and
// stored in one expression. The names matter: the document buttons are found again by findChild().
template <class T> T* nomme(T* w, const char* nom)
{
    w->setObjectName(QLatin1String(nom));
    return w;
}

QPushButton* bouton(const char* nom, const QString& texte, QWidget* parent)
{
    return nomme(new QPushButton(texte, parent), nom);
}

QLabel* etiquette(const char* nom, const QString& texte, QWidget* parent)
{
    return nomme(new QLabel(texte, parent), nom);
}

// For aucune the result is an invalid QColor, which the grid's painter takes as "keep the normal
// style".
QColor couleur_teinte(TeinteConstante t)
{
    switch (t) {
    case TeinteConstante::van_t_hoff:
    case TeinteConstante::espece:
        return QColor(0, 255, 255);
    case TeinteConstante::constante:
        return QColor(0, 255, 0);
    case TeinteConstante::aucune:
        break;
    }
    return {};
}

// The documents of the side buttons.
const std::pair<const char*, const char16_t*> documents_boutons[] = {
    {"Button6", u"fr-black.pdf"},
    {"Button7", u"fr-color25.pdf"},
    {"Button8", u"isotopes.txt"},
    {"Button10", u"C14_Formules.pdf"},
};

} // namespace

// Qt::Window keeps this a separate window even when it has a parent. The widgets are all created
// before the connections, since findChild(), the event filters and the final CheckBox1Click() need
// them to exist.
TForm_Constante::TForm_Constante(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form_Constante"));
    setWindowTitle(QStringLiteral("Constantes et équations"));
    // Without tracking, moves would arrive only with a button held, and event() could not clear
    // the help lines when the pointer goes over the bare window.
    setMouseTracking(true);
    auto* principal = new QHBoxLayout(this);

    // Left: the ion grid.
    auto* gauche = new QVBoxLayout;
    gauche->addWidget(etiquette("Label2", QStringLiteral("Ions"), this));
    StringGrid1 = nomme(new VueGrille(this), "StringGrid1");
    StringGrid1->setGrille(&constantes().ions);
    StringGrid1->setEditionEnPlace(true);
    gauche->addWidget(StringGrid1, 1);
    principal->addLayout(gauche, 2);

    // Middle: the commands, then the constants grid with the periodic table
    // and the picture over it.
    auto* milieu = new QVBoxLayout;
    auto* ligne1 = new QHBoxLayout;
    Edit1 = nomme(new QLineEdit(QStringLiteral("25"), this), "Edit1");
    Edit1->setMaximumWidth(60);
    Button2 = bouton("Button2", QStringLiteral("--> Calcul"), this);
    CheckBox1 = nomme(new QCheckBox(QStringLiteral("Modifiable"), this), "CheckBox1");
    Button4 = bouton("Button4", QStringLiteral("Enregistrer"), this);
    Button3 = bouton("Button3", QStringLiteral("presse-papier"), this);
    ligne1->addWidget(etiquette("Label1", QStringLiteral("Température (°C)"), this));
    for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Button2, CheckBox1, Button4, Button3})
        ligne1->addWidget(w);
    ligne1->addStretch(1);
    auto* ligne2 = new QHBoxLayout;
    Edit_trouve = nomme(new QLineEdit(this), "Edit_trouve");
    Button_trouver = bouton("Button_trouver", QStringLiteral("suivant"), this);
    Button_precedent = bouton("Button_precedent", QStringLiteral("précédent"), this);
    Button_debut = bouton("Button_debut", QStringLiteral("Début"), this);
    Button_fin = bouton("Button_fin", QStringLiteral("Fin"), this);
    ligne2->addWidget(etiquette("Label4", QStringLiteral("Rechercher"), this));
    for (QWidget* w : std::initializer_list<QWidget*>{Edit_trouve, Button_trouver, Button_precedent,
                                                      Button_debut, Button_fin})
        ligne2->addWidget(w);
    ligne2->addStretch(1);
    auto* ligne3 = new QHBoxLayout;
    Label6 = etiquette("Label6", QString(), this);
    Label7 = etiquette("Label7", QString(), this);
    Label8 = etiquette("Label8", QString(), this);
    Label5 = etiquette("Label5", QString(), this);
    ligne3->addWidget(etiquette("Label3", QStringLiteral("Constantes d'équilibre"), this));
    ligne3->addWidget(Label8);
    ligne3->addWidget(etiquette("Label9", QStringLiteral("Source des constantes"), this));
    ligne3->addWidget(Label7, 1);
    ligne3->addWidget(Label6);
    milieu->addLayout(ligne1);
    milieu->addLayout(ligne2);
    milieu->addLayout(ligne3);
    milieu->addWidget(Label5);

    // The two grids and the picture share cell (0, 0), so they lie on top of each other. The
    // constants grid is never hidden: the other two cover it when shown and raised, and uncover it
    // when hidden.
    auto* pile = new QGridLayout;
    StringGrid2 = nomme(new VueGrille(this), "StringGrid2");
    StringGrid2->setGrille(&constantes().equilibres);
    StringGrid2->activerSouris();
    // constantes() is read again at each call, so the colours follow the current table and the
    // current end of the species rows. Returning nullopt leaves a cell as it is.
    StringGrid2->setPeintre([](int col, int row) -> std::optional<VueGrille::StyleCellule> {
        const Constantes& c = constantes();
        const QColor fond =
            couleur_teinte(teinte_constante(c.equilibres, col, row, c.derniere_ligne_especes));
        if (!fond.isValid()) return std::nullopt;
        return VueGrille::StyleCellule{fond, Qt::black, false, std::nullopt};
    });
    StringGrid3 = nomme(new VueGrille(this), "StringGrid3");
    StringGrid3->setGrille(&grille_atomes);
    StringGrid3->hide();
    ScrollBox1 = nomme(new QScrollArea(this), "ScrollBox1");
    Image1 = etiquette("Image1", QString(), ScrollBox1);
    ScrollBox1->setWidget(Image1);
    ScrollBox1->hide();
    pile->addWidget(StringGrid2, 0, 0);
    pile->addWidget(StringGrid3, 0, 0);
    pile->addWidget(ScrollBox1, 0, 0);
    milieu->addLayout(pile, 1);
    Memo3 = nomme(new QPlainTextEdit(this), "Memo3");
    Memo3->setReadOnly(true);
    // Room for the three help lines plus one, with 12 pixels for the frame and margins: a line
    // spacing of 16 gives 4 * 16 + 12 = 76 pixels.
    Memo3->setMaximumHeight(4 * Memo3->fontMetrics().lineSpacing() + 12);
    milieu->addWidget(Memo3);
    principal->addLayout(milieu, 5);

    // Right: the reference buttons and the account of the methods.
    auto* droite = new QVBoxLayout;
    Button9 = bouton("Button9", QStringLiteral("Constantes WATEQ"), this);
    Button1 = bouton("Button1", QStringLiteral("Tableau périodique (masse...)"), this);
    Button5 = bouton("Button5", QStringLiteral("Constantes physiques"), this);
    // A single & in a button's text marks a shortcut letter, so it is doubled to show "N&B".
    Button6 = bouton("Button6", QStringLiteral("Tableau périodique N&&B"), this);
    Button7 = bouton("Button7", QStringLiteral("Tableau périodique couleur"), this);
    Button8 = bouton("Button8", QStringLiteral("Isotopes"), this);
    Button10 = bouton("Button10", QStringLiteral("C14 : formules"), this);
    Button11 = bouton("Button11", QStringLiteral("Tableau périodique perso"), this);
    Button12 = bouton("Button12", QStringLiteral("N interpolations entre 2 valeurs"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{Button9, Button1, Button5, Button6, Button7, Button8,
                                                      Button10, Button11, Button12})
        droite->addWidget(w);
    Memo1 = nomme(new QPlainTextEdit(this), "Memo1");
    Memo1->setReadOnly(true);
    droite->addWidget(Memo1, 1);
    Panel2 = bouton("Panel2", QStringLiteral("Tableau"), this);
    Quitter_Button7 = bouton("Quitter_Button7", QStringLiteral("Quitter"), this);
    droite->addWidget(Panel2);
    droite->addWidget(Quitter_Button7);
    principal->addLayout(droite, 2);

    connect(Button2, &QPushButton::clicked, this, &TForm_Constante::Button2Click);
    connect(Edit1, &QLineEdit::returnPressed, this, &TForm_Constante::Edit1KeyPress);
    connect(Button3, &QPushButton::clicked, this, &TForm_Constante::copier_selection);
    connect(Button4, &QPushButton::clicked, this, &TForm_Constante::Button4Click);
    connect(CheckBox1, &QCheckBox::clicked, this, &TForm_Constante::CheckBox1Click);
    connect(Button_trouver, &QPushButton::clicked, this, [this] { chercher(true); });
    connect(Button_precedent, &QPushButton::clicked, this, [this] { chercher(false); });
    connect(Button_debut, &QPushButton::clicked, this, &TForm_Constante::Button_debutClick);
    connect(Button_fin, &QPushButton::clicked, this, &TForm_Constante::Button_finClick);
    connect(Button1, &QPushButton::clicked, this, &TForm_Constante::Button1Click);
    connect(Button5, &QPushButton::clicked, this, &TForm_Constante::Button5Click);
    connect(Button9, &QPushButton::clicked, this, &TForm_Constante::Button9Click);
    // The names in documents_boutons must match those given to bouton() above, or findChild()
    // returns null and the button stays unconnected. The file name is captured by value because
    // the lambda outlives the loop.
    for (const auto& [nom, document] : documents_boutons) {
        const QString fichier = QString::fromUtf16(document);
        connect(findChild<QPushButton*>(QLatin1String(nom)), &QPushButton::clicked, this, [this, fichier] {
            if (ouvrir_document) ouvrir_document(fichier);
        });
    }
    const std::pair<QPushButton*, const char16_t*> modeles[] = {
        {Button11, u"Tableau_périodique_ncoul"}, {Button12, u"correction de dérive linéaire entre 2 points"}};
    for (const auto& [b, modele] : modeles) {
        const QString nom = QString::fromUtf16(modele);
        // With a copier set, the click ends there; the "introuvable" message serves only when the
        // link is empty.
        connect(b, &QPushButton::clicked, this, [this, nom] {
            if (copier_modele) {
                copier_modele(nom);
                return;
            }
            // No copier given: the template cannot be reached.
            invite().afficher(QLatin1Char('<') + chercher_fichier_programme(nom + QStringLiteral(".xl0")) +
                              QStringLiteral("> introuvable"));
        });
    }
    // Panel2 only closes this window, while Quitter_Button7 asks the program to quit through its
    // link.
    connect(Panel2, &QPushButton::clicked, this, &QWidget::close);
    connect(Quitter_Button7, &QPushButton::clicked, this, [this] {
        if (quitter) quitter();
    });
    connect(StringGrid2, &VueGrille::celluleSurvolee, this, &TForm_Constante::StringGrid2MouseMove);
    connect(StringGrid2, &VueGrille::celluleEnfoncee, this,
            [this](int, int, Qt::MouseButton b, Qt::KeyboardModifiers) {
                if (b == Qt::RightButton) copier_selection();
            });
    // The flag must be raised before the call, because StringGrid1Exit() announces the edit only
    // if it finds it set.
    StringGrid1->sur_edition_validee = [this](int, int) {
        ions_modifies_ = true;
        StringGrid1Exit();
    };
    // The ion grid is left when the focus goes anywhere but the grid and its editor.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* ancien, QWidget* nouveau) {
        const auto dans = [this](QWidget* w) {
            return w && (w == StringGrid1 || StringGrid1->isAncestorOf(w));
        };
        if (dans(ancien) && !dans(nouveau)) StringGrid1Exit();
    });
    // Each widget listed here gets the Page Up, Page Down, Home and End shortcuts of
    // eventFilter(); the two buttons are there for their help texts too.
    for (QWidget* w : std::initializer_list<QWidget*>{StringGrid1, StringGrid2, StringGrid3, Edit_trouve,
                                                      Button3, Button4})
        w->installEventFilter(this);
    Button3->setMouseTracking(true);
    Button4->setMouseTracking(true);
    // Applies the box's initial unchecked state, so the constants grid starts without in-place
    // editing.
    CheckBox1Click();
}

// Copies the texts held by constantes() into the labels, so it must run after whatever changes
// them: a calculation, a save or an activation.
void TForm_Constante::maj_etiquettes()
{
    const Constantes& c = constantes();
    Label5->setText(c.rapport);
    // "de <file>": the word in the user's language.
    Label7->setText(c.origine.startsWith(QLatin1String("de ")) ? ww(2010) + c.origine.mid(2) : c.origine);
    Label8->setText(c.texte_nb_constantes);
    Memo1->setPlainText(texte_aide(1770, 1779));
}

// An empty texte_nb_constantes is taken to mean that the constants are not initialised yet, so
// later openings skip that step. Edit1 must be filled before Button2Click(), which reads the
// temperature from it, and the modality must be set before show(), as Qt ignores a change on a
// visible window.
void TForm_Constante::montrer(const QString& temperature)
{
    if (constantes().texte_nb_constantes.isEmpty())
        initialiser_constantes_programme(str_en_reel(temperature));
    Edit1->setText(temperature);
    Button2Click();
    setWindowModality(Qt::ApplicationModal);
    show();
    Edit1->setFocus();
    raise();
    activateWindow();
}

// The calculation changes the shared table behind the view's back, so the labels and the grid are
// refreshed after it.
void TForm_Constante::Button2Click()
{
    calcul_tous_les_KT(str_en_reel(Edit1->text()));
    maj_etiquettes();
    StringGrid2->repeindre();
}

// Return passes the temperature to the rest of the program before recalculating; the "--> Calcul"
// button recalculates without passing it on.
void TForm_Constante::Edit1KeyPress()
{
    if (temperature_choisie) temperature_choisie(Edit1->text());
    Button2Click();
}

// Takes the periodic table when it is visible, otherwise the constants grid. QRect::right() and
// bottom() are inclusive: a selection 3 columns wide starting at column 2 gives 2 and 4.
void TForm_Constante::copier_selection()
{
    if (!invite().confirmer(ww(513))) return;
    VueGrille* vue = StringGrid3->isVisible() ? StringGrid3 : StringGrid2;
    const Grille* g = vue->grille();
    const QRect s = vue->rectangle_selection();
    QGuiApplication::clipboard()->setText(
        texte_selection_grille(*g, s.left(), s.top(), s.right(), s.bottom()));
}

// Any answer other than 'O' leaves both files untouched.
void TForm_Constante::Button4Click()
{
    const QString fichier = fichier_constantes_enregistrees();
    const QChar r = invite().message_dlg(
        ww(524), QStringLiteral("OE"),
        ww(525) + QStringLiteral("\r\r") + ww(1764).arg(QDir::toNativeSeparators(fichier)) +
            QLatin1Char('\r') + ww(1963).arg(QDir::toNativeSeparators(fichier_ions_enregistres())) +
            QStringLiteral("\r\r") + ww(527),
        ww(100), QString());
    if (r != QLatin1Char('O')) return;
    // The ion grid is saved beside them: its edits are used by the chemistry
    // run and must come back at the next start as well.
    const QString ions = fichier_ions_enregistres();
    // Each writer returns an error text, empty on success, and the first error ends the save. If
    // the constants fail, the ions are not tried; if only the ions fail, the constants file is
    // already written but the displayed origin stays as it was.
    for (const auto& [nom, ecrire] :
         {std::pair{fichier, &ecrire_wateq4f_comma}, std::pair{ions, &ecrire_ions_comma}})
        if (const QString erreur = ecrire(nom); !erreur.isEmpty()) {
            invite().afficher(ww(1763).arg(QDir::toNativeSeparators(nom), erreur));
            return;
        }
    // The prefix stays the literal "de " whatever the language, because maj_etiquettes() looks for
    // it and translates it on display.
    constantes().origine = QStringLiteral("de ") + QDir::toNativeSeparators(fichier);
    maj_etiquettes();
}

void TForm_Constante::CheckBox1Click()
{
    StringGrid2->setEditionEnPlace(CheckBox1->isChecked());
}

// Row 0 and rows past the end are ignored, so callers may pass a computed row unchecked: with a
// single row, "Fin" asks for row 0 and nothing moves.
void TForm_Constante::aller_a_ligne(int row)
{
    if (row >= 1 && row < constantes().equilibres.RowCount()) StringGrid2->placer_cellule(2, row);
}

void TForm_Constante::chercher(bool en_avant)
{
    const Grille& g = constantes().equilibres;
    const QModelIndex c = StringGrid2->currentIndex();
    // The view's index counts from the first row below the fixed ones, while the search counts all
    // grid rows: with one fixed row, index row 0 is grid row 1. With no current cell the search
    // starts from 0.
    const int courante = c.isValid() ? c.row() + g.FixedRows() : 0;
    aller_a_ligne(chercher_constante(g, Edit_trouve->text(), courante, en_avant));
}

void TForm_Constante::Button_debutClick()
{
    aller_a_ligne(1);
}

void TForm_Constante::Button_finClick()
{
    aller_a_ligne(constantes().equilibres.RowCount() - 1);
}

void TForm_Constante::Button1Click()
{
    ScrollBox1->hide();
    const QString atomes = chercher_fichier_programme(QStringLiteral("atomes.txt"));
    // The file is read again at each click; when it is absent, the grid is shown with what it
    // already holds.
    if (QFileInfo::exists(atomes)) lire_atomes(atomes, grille_atomes);
    StringGrid3->show();
    StringGrid3->raise();
}

void TForm_Constante::Button5Click()
{
    if (ScrollBox1->isVisible()) {
        ScrollBox1->hide();
        return;
    }
    Image1->setPixmap(QPixmap::fromImage(image_constantes_physiques()));
    // The scroll area does not resize its widget by itself, so the label has to take the pixmap's
    // size for the whole picture to be reachable.
    Image1->adjustSize();
    ScrollBox1->show();
    ScrollBox1->raise();
}

void TForm_Constante::Button9Click()
{
    StringGrid3->hide();
    ScrollBox1->hide();
}

// Runs at each activation of the window, so a decimal separator changed in the meantime shows up
// on return. A separator other than comma or point is quoted in the message itself, followed by
// '>'.
void TForm_Constante::FormActivate()
{
    const QChar s = separateur_decimal();
    if (s == QLatin1Char(','))
        Label6->setText(ww(516));
    else if (s == QLatin1Char('.'))
        Label6->setText(ww(517));
    else
        Label6->setText(ww(518) + s + QLatin1Char('>'));
    maj_etiquettes();
}

// Reached when the focus leaves the ion grid, when a cell edit is committed and when Return is
// pressed there. The ion values are reread each time, edited or not; only the message depends on
// the flag.
void TForm_Constante::StringGrid1Exit()
{
    // Told only after an edit: merely passing through the grid changes nothing.
    // Reset before the box: the box takes the focus from the grid, which
    // comes back here, and the edit must be announced once.
    const bool annoncer = ions_modifies_;
    ions_modifies_ = false;
    lire_cond_specifique();
    if (annoncer)
        invite().afficher(QStringLiteral("les modifications éventuelles sont prises en compte") +
                          QStringLiteral("\n") + ww(1964));
}

void TForm_Constante::aide(const QString& l1, const QString& l2, const QString& l3)
{
    const QString t = l1 + QLatin1Char('\n') + l2 + QLatin1Char('\n') + l3;
    // Mouse moves call this continually, so the text is replaced only when it differs, which
    // spares needless resets of the memo.
    if (Memo3->toPlainText() != t) Memo3->setPlainText(t);
}

// The order of the tests decides: column 4 wins even in rows 1 to 3. Cell (4, 2) gets the column's
// help, (2, 2) the K0 to K2 lines and (2, 10) the general text, while (6, 10) leaves the previous
// help in place.
void TForm_Constante::StringGrid2MouseMove(int col, int row)
{
    if (col < 0 || row < 0) return;
    if (col == 4)
        aide(ww(519), ww(520), ww(521));
    else if (row >= 1 && row <= 3)
        aide(ww(522), QStringLiteral(" K0=#CO2   137  Ligne 588    K1=#H2CO3 35   Ligne 338"),
             QStringLiteral(" K2=#HCO3- 68   Ligne 350 ") + ww(523));
    else if (col <= 3)
        aide(ww(782), ww(783), QString());
}

QImage TForm_Constante::image_constantes_physiques()
{
    // A picture the user put beside the program takes the place of the drawing.
    const QString fichier = chercher_fichier_programme(QStringLiteral("Cst.jpg"));
    // A file that exists but cannot be decoded gives a null image, and the drawing below is used
    // instead.
    if (QImage lue(fichier); QFileInfo::exists(fichier) && !lue.isNull()) return lue;

    // Some values depend on others and must change with them: 8.314462618 / 4.184 = 1.987204
    // cal/(mol.K), and 2.302585093 * 8.314462618 * 298.15 / 96485.33212 = 0.05916 V.
    const struct {
        const char16_t* nom;
        const char16_t* symbole;
        const char16_t* valeur;
    } lignes[] = {
        {u"constante des gaz parfaits", u"R", u"8.314462618 J/(mol.K)  =  1.987204 cal/(mol.K)"},
        {u"constante de Faraday", u"F", u"96485.33212 C/mol"},
        {u"nombre d'Avogadro", u"NA", u"6.02214076 E23 /mol"},
        {u"constante de Boltzmann", u"k", u"1.380649 E-23 J/K"},
        {u"charge élémentaire", u"e", u"1.602176634 E-19 C"},
        {u"constante de Planck", u"h", u"6.62607015 E-34 J.s"},
        {u"vitesse de la lumière", u"c", u"299792458 m/s"},
        {u"zéro de l'échelle Celsius", u"T0", u"273.15 K"},
        {u"calorie thermochimique", u"cal", u"4.184 J"},
        {u"ln(10)", u"", u"2.302585093"},
        {u"2.303 RT/F à 25 °C", u"", u"0.05916 V"},
        {u"produit ionique de l'eau à 25 °C", u"pKw", u"13.995"},
        {u"masse volumique de l'eau à 25 °C", u"", u"0.99705 g/cm3"},
        {u"permittivité relative de l'eau à 25 °C", u"", u"78.4"},
    };
    constexpr int hauteur_ligne = 26;
    // The height follows the number of entries: 14 rows give 60 + 26 * 14 = 424 pixels. The last
    // row starts at y = 50 + 13 * 26 = 388 and its rule lies at 410, still inside the image.
    QImage image(760, 60 + hauteur_ligne * static_cast<int>(std::size(lignes)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    QFont f = p.font();
    f.setPixelSize(20);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 8, image.width(), 30), Qt::AlignHCenter, QStringLiteral("Constantes physiques"));
    f.setPixelSize(15);
    f.setBold(false);
    p.setFont(f);
    int y = 50;
    for (const auto& l : lignes) {
        // The y given to drawText() with a point is the baseline: the first row, at y = 50, has
        // its text on 66 and its grey rule at 72, and the next row starts at 76.
        p.setPen(QColor(210, 210, 210));
        p.drawLine(10, y + hauteur_ligne - 4, image.width() - 10, y + hauteur_ligne - 4);
        p.setPen(Qt::black);
        p.drawText(QPoint(14, y + 16), QString::fromUtf16(l.nom));
        p.drawText(QPoint(330, y + 16), QString::fromUtf16(l.symbole));
        p.drawText(QPoint(400, y + 16), QString::fromUtf16(l.valeur));
        y += hauteur_ligne;
    }
    return image;
}

// Each reaction is an addition: the event still goes on to QWidget::event(), so normal handling is
// kept. A mouse release that reaches the window puts the physical constants picture away.
bool TForm_Constante::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) FormActivate();
    if (e->type() == QEvent::MouseMove) aide(QString(), QString(), QString());
    if (e->type() == QEvent::MouseButtonRelease) ScrollBox1->hide();
    return QWidget::event(e);
}

// Returning true consumes the event, false lets the widget handle it as well. The tests for one
// particular widget come before the shared keys of the switch.
bool TForm_Constante::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter) {
        if (o == Button4) aide(ww(528), ww(529), ww(530));
        if (o == Button3) aide(ww(531), QString(), QString());
        return false;
    }
    if (e->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    // Pressing Alt alone, with no other modifier, copies the selection.
    if (o == StringGrid2 && k->key() == Qt::Key_Alt && k->modifiers() == Qt::AltModifier) {
        copier_selection();
        return true;
    }
    if (o == Edit_trouve && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
        chercher(true);
        return true;
    }
    // Return is not consumed here, so the grid still gives it its usual effect after the ions are
    // reread.
    if (o == StringGrid1 && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
        StringGrid1Exit();
        return false;
    }
    // These keys act on the constants grid from whichever watched widget has the focus: Home in
    // the search box goes to the first constant instead of moving the text cursor.
    switch (k->key()) {
    case Qt::Key_PageDown:
        chercher(true);
        return true;
    case Qt::Key_PageUp:
        chercher(false);
        return true;
    case Qt::Key_Home:
        Button_debutClick();
        return true;
    case Qt::Key_End:
        Button_finClick();
        return true;
    default:
        return false;
    }
}

// Escape arrives here only if the focused child did not use it; other keys keep their default
// handling.
void TForm_Constante::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}
