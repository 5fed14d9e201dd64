/*
 * Builds and runs the window that computes and displays a matrix of linear correlation
 * coefficients. The controls are read through options(), calcul_stat fills grille_stat from the
 * project's analyses, and StringGrid_stat displays that grid with colours chosen by
 * couleurs_cellule_stat. The current cell (grille_stat.Col and Row) names the X/Y pair that the
 * labels, the count of rows used and the binary diagram work on. etat carries the threshold and
 * display state from one computation to the next, and dernier_calcul keeps the counts per pair.
 * Other windows are reached through the hooks in liaisons(), which are tested before they are
 * called.
 */
#include "ui/graphes/stat.h"
#include "core/projet.h"

#include "core/langue.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"
#include "io/lecture_fichiers.h"
#include "platform/dossiers.h"
#include "ui/commun/applique_langue.h"
#include "ui/commun/liaisons_fenetres.h"
#include "ui/widgets/vue_grille.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

// Null until the code that creates the window assigns it; the constructor does not set it.
TFormStat* FormStat = nullptr;

namespace {

// The hourglass for the length of a block.
class Sablier {
public:
    // Override cursors form a stack, so this push is matched by exactly one restore in the
    // destructor, early returns included.
    Sablier() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Sablier() { QGuiApplication::restoreOverrideCursor(); }
    // A copy would run the destructor twice and pop a cursor that another block had pushed.
    Sablier(const Sablier&) = delete;
    Sablier& operator=(const Sablier&) = delete;
};

// Shared by the constructor and Button3Click, which reads the text again at each opening instead
// of keeping the first one.
QString texte_aide_stat()
{
    return texte_aide(1315, 1318);
}

} // namespace

TFormStat::TFormStat(Projet& projet, QWidget* parent) : QWidget(parent, Qt::Window), projet_(projet)
{
    setObjectName(QStringLiteral("FormStat"));
    setWindowTitle(QStringLiteral("Coefficients de corrélation linéaire "));

    auto* principal = new QVBoxLayout(this);
    // The layout then imposes no minimum size, so the window can be made smaller than its controls
    // ask for.
    principal->setSizeConstraint(QLayout::SetNoConstraint);

    const auto etiquette = [this](const char* nom, const QString& texte) {
        auto* l = new QLabel(texte, this);
        l->setObjectName(QLatin1String(nom));
        return l;
    };
    // The three fields share this builder, so Enter in one of them starts the computation just as
    // the Calcul button does.
    const auto edition = [this](const char* nom, const QString& texte) {
        auto* e = new QLineEdit(texte, this);
        e->setObjectName(QLatin1String(nom));
        e->setMaximumWidth(60);
        connect(e, &QLineEdit::returnPressed, this, &TFormStat::Button_calculClick);
        return e;
    };
    // The action is a pointer to a member of TFormStat: a click calls it on this window, and the
    // clicked(bool) argument is dropped.
    const auto bouton = [this](const char* nom, const QString& texte, void (TFormStat::*action)()) {
        auto* b = new QPushButton(texte, this);
        b->setObjectName(QLatin1String(nom));
        connect(b, &QPushButton::clicked, this, action);
        return b;
    };

    Label1 = etiquette("Label1", QStringLiteral("Coef minimum"));
    Edit1 = edition("Edit1", QStringLiteral("0.0"));
    Label2 = etiquette("Label2", QStringLiteral("Balance maxi"));
    Edit2 = edition("Edit2", QStringLiteral("100"));
    Label4 = etiquette("Label4", QStringLiteral("Groupe"));
    Edit3 = edition("Edit3", QStringLiteral(" "));
    // Balance and group decide which rows enter the computation, so a change of either goes
    // through filtre_change. Edit1 and CheckBox1 have no such connection: they are simply read at
    // the next computation.
    connect(Edit2, &QLineEdit::textChanged, this, &TFormStat::filtre_change);
    connect(Edit3, &QLineEdit::textChanged, this, &TFormStat::filtre_change);

    RadioGroup1 = new QGroupBox(QStringLiteral("Type"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1_boutons = new QButtonGroup(RadioGroup1);
    auto* radios = new QHBoxLayout(RadioGroup1);
    const QString items[] = {QStringLiteral("coef de corrélation"), QString::fromUtf8("R²")};
    for (int i = 0; i < 2; ++i) {
        auto* r = new QRadioButton(items[i], RadioGroup1);
        // The index doubles as the button's id: 0 for the coefficient, 1 for R². options() relies
        // on it when it tests checkedId() == 1.
        RadioGroup1_boutons->addButton(r, i);
        radios->addWidget(r);
    }
    RadioGroup1_boutons->button(0)->setChecked(true);
    // idClicked comes from the user's clicks, not from setChecked, so the default choice above
    // does not count as a change of type.
    connect(RadioGroup1_boutons, &QButtonGroup::idClicked, this, &TFormStat::filtre_change);

    CheckBox1 = new QCheckBox(QStringLiteral("Matrice triangulaire"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));

    Button_calcul = bouton("Button_calcul", QStringLiteral("Calcul"), &TFormStat::Button_calculClick);
    Label3 = etiquette("Label3", QStringLiteral("analyses"));
    Label5 = etiquette("Label5", QStringLiteral("de Ca à SiO2 [% en meq.L-1]"));
    Label7 = etiquette("Label7", QStringLiteral("X="));
    Label8 = etiquette("Label8", QStringLiteral("Y="));
    Label9 = etiquette("Label9", QString());
    // What the matrix holds is a sentence: it wraps rather than leaving the window.
    Label5->setWordWrap(true);
    Button1 = bouton("Button1", QStringLiteral("Presse papier"),
                     &TFormStat::CopierTOUTletableaudanslepressepapier1Click);
    Button1->setToolTip(QString::fromUtf8("Export de tout ou partie du tableau (clik en 1ère ligne)"));
    Button2 = bouton("Button2", QString::fromUtf8("Diagonale à 1"), &TFormStat::Button2Click);
    Button3 = bouton("Button3", QStringLiteral("Aide"), &TFormStat::Button3Click);
    Button4 = bouton("Button4", QStringLiteral("X/Y-> D. binaire"), &TFormStat::Button4Click);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("-"));
    connect(SpeedButton1, &QToolButton::clicked, this, &TFormStat::SpeedButton1Click);
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("+"));
    connect(SpeedButton2, &QToolButton::clicked, this, &TFormStat::SpeedButton2Click);
    Button_retour = bouton("Button_retour", QStringLiteral("Retour"), &TFormStat::Button_retourClick);
    // Does the same as Button_retour: both close the window.
    Panel2 = bouton("Panel2", QStringLiteral("Tableau"), &TFormStat::Button_retourClick);
    Panel48 = bouton("Panel48", QStringLiteral("Extraire"), &TFormStat::Panel48Click);
    // The program's one quit path (which asks to save).
    Button_Quitter = new QPushButton(QStringLiteral("Quitter"), this);
    Button_Quitter->setObjectName(QStringLiteral("Button_Quitter"));
    // An unset hook makes the button do nothing instead of throwing on an empty std::function.
    connect(Button_Quitter, &QPushButton::clicked, this, [] {
        if (liaisons().quitter_programme) liaisons().quitter_programme();
    });

    // Three short rows, so the window fits over a small main window.
    const auto rangee = [principal](std::initializer_list<QWidget*> widgets) {
        auto* l = new QHBoxLayout;
        principal->addLayout(l);
        for (QWidget* w : widgets)
            l->addWidget(w);
        // The stretch takes the spare width, which keeps the controls packed to the left.
        l->addStretch(1);
    };
    rangee({Label1, Edit1, Label2, Edit2, Label4, Edit3, CheckBox1});
    rangee({RadioGroup1, Button_calcul, Label3, Label5});
    rangee({Label7, Label8, Label9, Button4, Button1, Button2, Button3, SpeedButton1, SpeedButton2,
            Button_retour, Panel2, Panel48, Button_Quitter});

    StringGrid_stat = new VueGrille(this);
    StringGrid_stat->setObjectName(QStringLiteral("StringGrid_stat"));
    // grille_stat is a member with a QObject parent. Members are destroyed before QWidget deletes
    // its children, and the grid then leaves the child list by itself, so it is not deleted twice.
    grille_stat.setParent(this);
    grille_stat.setObjectName(QStringLiteral("grille_stat"));
    grille_stat.setColWidths(0, 50);
    // The grid must be set before the painter: setPeintre hooks its repaint on a change of current
    // cell to the selection model, which exists once a model is in place.
    StringGrid_stat->setGrille(&grille_stat);
    StringGrid_stat->activerSouris();
    // Returning nullopt hands the cell back to the plain delegate. The lambda reads the current
    // cell and etat at paint time, so a change to either shows after a repaint.
    StringGrid_stat->setPeintre([this](int col, int row) -> std::optional<VueGrille::StyleCellule> {
        const CouleursStat c = couleurs_cellule_stat(col, row, grille_stat.Col, grille_stat.Row, etat);
        if (c.defaut) return std::nullopt;
        VueGrille::StyleCellule s;
        s.fond = en_qcolor(c.fond);
        s.texte = en_qcolor(c.texte);
        return s;
    });
    // The signal leaves from an event filter, before the view itself handles the press.
    // grille_stat.Col and Row are thus already up to date when the view moves its own current
    // cell.
    connect(StringGrid_stat, &VueGrille::celluleEnfoncee, this,
            [this](int col, int row, Qt::MouseButton, Qt::KeyboardModifiers) {
                StringGrid_statMouseDown(col, row);
            });
    // The position is ignored because the first press of a double click has already made that cell
    // the current one.
    connect(StringGrid_stat, &VueGrille::celluleDoubleCliquee, this, [this] { StringGrid_statDblClick(); });
    principal->addWidget(StringGrid_stat, 1);

    Memo2 = new QPlainTextEdit(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setReadOnly(true);
    Memo2->setStyleSheet(QStringLiteral("background-color: aqua;"));
    Memo2->setPlainText(texte_aide_stat());
    // A scroll area receives its mouse presses on its viewport, so the filter goes there and not
    // on Memo2 itself.
    Memo2->viewport()->installEventFilter(this);
    Memo2->hide();
    principal->addWidget(Memo2);

    // Small screens scroll the window instead of squeezing it.
    if (const QScreen* ecran = QGuiApplication::primaryScreen(); ecran && ecran->geometry().height() <= 660)
        setMinimumHeight(660);
}

TFormStat::~TFormStat()
{
    // The view is a child, destroyed after the members: it must not keep the grid.
    if (StringGrid_stat) StringGrid_stat->setGrille(nullptr);
}

// Takes a snapshot of the controls at the time of the call; nothing is cached, so the computation
// sees what is on screen.
OptionsStat TFormStat::options() const
{
    OptionsStat o;
    o.coef_minimum = str_en_reel(Edit1->text());
    o.balance_maxi = str_en_reel(Edit2->text());
    o.groupe = Edit3->text();
    o.r_carre = RadioGroup1_boutons->checkedId() == 1;
    o.matrice_triangulaire = CheckBox1->isChecked();
    return o;
}

void TFormStat::filtre_change()
{
    // Back to the starting value, the same one nouveau_tableau sets, so that the next calcul_stat
    // does not go on from a threshold reached with other filters.
    etat.seuil = 2;
}

void TFormStat::caption_Label5()
{
    // What the coefficients are of: the table's values as they are (ions in
    // mg/L); only the diagonal of the ion block shows % of meq/L.
    const int type = RadioGroup1_boutons->checkedId();
    // checkedId() is -1 when no button is checked; max turns that into 0, so button() is not asked
    // for an id it does not have.
    Label5->setText(ww(1966).arg(RadioGroup1_boutons->button(std::max(type, 0))->text()));
}

// The labels, the counts and the threshold are reset together with the grid, since each of them
// describes the former table. The filters typed by the user stay as they are.
void TFormStat::nouveau_tableau()
{
    efface_grille_stat(grille_stat);
    grille_stat.Col = grille_stat.Row = 1;
    dernier_calcul = ResumeStat();
    etat.seuil = 2;
    Label3->setWordWrap(false);
    Label3->setText(ww(647));
    Label7->setText(QStringLiteral("X="));
    Label8->setText(QStringLiteral("Y="));
    Label9->clear();
    StringGrid_stat->repeindre();
}

// Runs at each activation of the window, through event(), so headers and caption follow changes
// made elsewhere in the meantime.
void TFormStat::FormActivate()
{
    caption_Label5();
    // Headers only: the cells keep their last values.
    entetes_stat(projet_.tableau.analyses, grille_stat, etat);
    StringGrid_stat->repeindre();
}

void TFormStat::Button_calculClick()
{
    Sablier sablier;
    // If trimming changes the text, textChanged runs filtre_change at once, so the threshold is
    // reset before options() is read below.
    Edit3->setText(trim_gauche_droite(Edit3->text()));
    // The table may have changed since the window was last activated.
    entetes_stat(projet_.tableau.analyses, grille_stat, etat);
    // The callback uses repaint(), which draws immediately. update() would merely queue a paint
    // event, and the event loop does not run again until this method has returned.
    const ResumeStat r = calcul_stat(projet_.tableau.analyses, projet_.nb_analyse, grille_stat, options(),
                                     etat, [this] { StringGrid_stat->viewport()->repaint(); });
    if (!r.texte_analyses.isEmpty()) {
        // The counts stay on one line; the message that nothing is marked wraps.
        Label3->setWordWrap(!r.calcule);
        Label3->setText(r.texte_analyses);
    }
    // A run that yields no pairs leaves the former counts in place, so a press on a cell still
    // finds those of the last run that had some.
    if (!r.paires.empty()) dernier_calcul = r;
    caption_Label5();
    // The count shown belonged to a pair of the former run; the next press on a cell fills it
    // again.
    Label9->clear();
    StringGrid_stat->repeindre();
}

void TFormStat::CopierTOUTletableaudanslepressepapier1Click()
{
    // The trailing slash makes the folder a prefix to which a file name can be appended. When
    // nothing is exported, the clipboard keeps its content and no text window opens.
    const ResultatExportStat r = exporter_stat(grille_stat, dossier_echanges() + QLatin1Char('/'));
    if (!r.fait) return;
    // Straight to the clipboard: a text box would drop the CR of the line ends.
    QGuiApplication::clipboard()->setText(r.presse_papier);
    if (liaisons().ouvrir_texte_stat) liaisons().ouvrir_texte_stat(r.chemin);
}

void TFormStat::Button2Click()
{
    // Works on the grid's cells alone: no recomputation takes place and dernier_calcul is
    // untouched.
    diagonale_a_un(grille_stat);
    StringGrid_stat->repeindre();
}

void TFormStat::Button3Click()
{
    if (Memo2->isVisible())
        Memo2->hide();
    else {
        Memo2->setPlainText(texte_aide_stat());
        Memo2->show();
    }
}

// Hands over the header texts of the current column (X) and row (Y), not their indices. A double
// click on the grid ends up here too.
void TFormStat::Button4Click()
{
    if (liaisons().ouvrir_xy)
        liaisons().ouvrir_xy(grille_stat.Cells(grille_stat.Col, 0), grille_stat.Cells(0, grille_stat.Row));
}

// Changes cell size in steps of 3, down here and up in SpeedButton2Click; taille_cellule_stat also
// receives the number of columns or rows to settle the new size.
void TFormStat::SpeedButton1Click()
{
    grille_stat.setDefaultColWidth(
        taille_cellule_stat(grille_stat.DefaultColWidth(), -3, grille_stat.ColCount()));
    grille_stat.setDefaultRowHeight(
        taille_cellule_stat(grille_stat.DefaultRowHeight(), -3, grille_stat.RowCount()));
    // The view rereads widths and heights in appliquer_geometrie when this signal arrives.
    emit grille_stat.geometrieChangee();
}

void TFormStat::SpeedButton2Click()
{
    grille_stat.setDefaultColWidth(
        taille_cellule_stat(grille_stat.DefaultColWidth(), 3, grille_stat.ColCount()));
    grille_stat.setDefaultRowHeight(
        taille_cellule_stat(grille_stat.DefaultRowHeight(), 3, grille_stat.RowCount()));
    emit grille_stat.geometrieChangee();
}

void TFormStat::Button_retourClick()
{
    // Closing gives the table back (the main window watches its windows close).
    close();
}

void TFormStat::Panel48Click()
{
    // The window closes first, then the hook opens the extraction panel over the table.
    Button_retourClick();
    if (liaisons().ouvrir_extraction) liaisons().ouvrir_extraction();
}

void TFormStat::StringGrid_statMouseDown(int col, int row)
{
    // Coordinates outside the body leave the current value alone. A press on the header of column
    // 3 arrives as (3, 0): Col becomes 3 and Row stays. A press outside the cells arrives as (-1,
    // -1) and changes neither.
    if (col >= 1 && col < grille_stat.ColCount()) grille_stat.Col = col;
    if (row >= 1 && row < grille_stat.RowCount()) grille_stat.Row = row;
    Label7->setText(grille_stat.Cells(grille_stat.Col, 0));
    Label8->setText(grille_stat.Cells(0, grille_stat.Row));
    const int paires = dernier_calcul.paires_utilisees(grille_stat.Col, grille_stat.Row);
    // A negative count means there is no figure for this pair, and the label is then emptied.
    Label9->setText(paires >= 0 ? ww(1967).arg(paires) : QString());
    // The mark toggles on grid row 1, the first row under the headers. It applies to the current
    // column, so a press in column 0 of that row acts on the column selected before.
    if (row == 1 && grille_stat.Row == 1) basculer_marque_export(grille_stat, grille_stat.Col);
    StringGrid_stat->repeindre();
}

void TFormStat::StringGrid_statDblClick()
{
    {
        // The inner block ends the hourglass before setCursor: an override cursor would otherwise
        // hide the arrow set on the window.
        Sablier sablier;
        Button4Click();
    }
    setCursor(Qt::ArrowCursor);
}

bool TFormStat::event(QEvent* e)
{
    // The arrow set by a double click lasts until the window is deactivated. Both cases still pass
    // the event to QWidget, which needs it for its own handling.
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    else if (e->type() == QEvent::WindowDeactivate)
        unsetCursor();
    return QWidget::event(e);
}

void TFormStat::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        Button_retourClick();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool TFormStat::eventFilter(QObject* objet, QEvent* e)
{
    // The filter does not consume the press, so Memo2 still receives the click that hides it.
    if (objet == Memo2->viewport() && e->type() == QEvent::MouseButtonPress) Memo2->hide();
    return QWidget::eventFilter(objet, e);
}
