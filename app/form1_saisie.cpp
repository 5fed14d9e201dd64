/*
 * Builds the entry bar of the analysis table and turns keys, wheel moves and clicks into changes
 * of that table. construire_saisie creates the controls; brancher_saisie connects them afterwards
 * and also needs StringGrid1. In cell mode a character typed on the grid moves to Edit1, whose
 * Enter stores the value, while in global mode the grid is edited in place and its cells are
 * validated. Insertions, deletions and sorts first end an edit in progress, then place the current
 * cell and refresh the boxes for the analysis now under it.
 */
#include "app/form1.h"
#include "core/projet.h"

#include "core/langue.h"
#include "core/lignes.h"
#include "core/saisie.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "core/util_texte.h"
#include "platform/invite.h"
#include "ui/commun/colonne_controles.h"
#include "ui/widgets/vue_grille.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Keys of a line edit handed to a handler that sees the typed character as the
// grid does: Enter is 13; a changed character is what the edit gets.
class TouchesEdit : public QObject {
public:
    // The edit is the parent and deletes the filter with itself, which is why brancher_saisie can
    // create these objects without keeping a pointer.
    TouchesEdit(QLineEdit* edit, std::function<void(QChar&)> traiter)
        : QObject(edit), traiter_(std::move(traiter))
    {
        edit->installEventFilter(this);
    }

protected:
    // Returning true withholds the event from the edit, false lets it handle the key normally.
    // Only Enter, '.' and ',' reach the handler; letters, digits and editing keys pass straight
    // through.
    bool eventFilter(QObject* objet, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        QChar car;
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            car = QChar(13);
        else if (k->text().size() == 1 &&
                 (k->text().front() == QLatin1Char('.') || k->text().front() == QLatin1Char(',')))
            car = k->text().front();
        if (car.isNull()) return false;
        const QChar tape = car;
        traiter_(car);
        // The test uses the key as typed, so Enter is withheld even if the handler changed its
        // argument.
        if (tape.unicode() == 13) return true;
        // If the handler turns ',' into '.', the edit receives '.'. A handler that sets the
        // character to null swallows the key.
        if (!car.isNull()) static_cast<QLineEdit*>(objet)->insert(QString(car));
        return true;
    }

private:
    std::function<void(QChar&)> traiter_;
};

// Without focus, a click on these buttons leaves the keyboard with the table or the box in use.
QPushButton* bouton(const char* nom, const QString& texte, QWidget* parent)
{
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLineEdit* boite(const char* nom, QWidget* parent, bool lecture_seule)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nom));
    e->setReadOnly(lecture_seule);
    return e;
}

// "<n>  <Nom>" of a row, as the questions name it.
QString identite(const Grille& table, int ligne)
{
    return QLatin1Char('<') + table.Cells(0, ligne) + QStringLiteral(">  <") + table.Cells(1, ligne) +
           QLatin1Char('>');
}

const QString cr = QStringLiteral("\r");

} // namespace

// Creates the bar and the menu entries but connects nothing. Row 0 of the layout holds the value
// boxes and the mode choice, row 1 the commands and the search.
QWidget* TForm1::construire_saisie(QWidget* parent)
{
    auto* barre = new QWidget(parent);
    barre->setObjectName(QStringLiteral("barre_saisie"));
    auto* g = new QGridLayout(barre);
    g->setContentsMargins(0, 2, 0, 2);

    Edit2 = boite("Edit2", barre, true);
    Edit1 = boite("Edit1", barre, false);
    Edit4 = boite("Edit4", barre, true);
    g->addWidget(nomme(new QLabel(QStringLiteral("Valeur courante"), barre), "Panel4"), 0, 0);
    g->addWidget(Edit2, 0, 1);
    g->addWidget(nomme(new QLabel(QStringLiteral("Nouvelle valeur"), barre), "Panel5"), 0, 2);
    g->addWidget(Edit1, 0, 3);
    g->addWidget(nomme(new QLabel(QStringLiteral("="), barre), "Panel6"), 0, 4);
    g->addWidget(Edit4, 0, 5);

    Modif_cellule_RadioButton1 = new QRadioButton(barre);
    Modif_cellule_RadioButton1->setObjectName(QStringLiteral("Modif_cellule_RadioButton1"));
    // Cell mode is the starting mode; brancher_saisie turns in-place editing off to agree with it.
    // The two radio buttons share a parent, so Qt keeps them exclusive.
    Modif_cellule_RadioButton1->setChecked(true);
    Modif_globale_RadioButton2 = new QRadioButton(barre);
    Modif_globale_RadioButton2->setObjectName(QStringLiteral("Modif_globale_RadioButton2"));
    Panel2 = bouton("Panel2", QStringLiteral("Modification par cellule"), barre);
    Panel3 = bouton("Panel3", QStringLiteral("Saisie globale"), barre);
    g->addWidget(Modif_cellule_RadioButton1, 0, 6);
    g->addWidget(Panel2, 0, 7);
    g->addWidget(Modif_globale_RadioButton2, 0, 8);
    g->addWidget(Panel3, 0, 9);

    Panel30 = bouton("Panel30", QStringLiteral("Insérer une analyse"), barre);
    Panel31 = bouton("Panel31", QStringLiteral("Supprimer vers le bas"), barre);
    Panel64 = bouton("Panel64", QStringLiteral("haut"), barre);
    Panel32 = bouton("Panel32", QStringLiteral("Tri ab croissant"), barre);
    Panel33 = bouton("Panel33", QStringLiteral("décroissant"), barre);
    Panel34 = bouton("Panel34", QStringLiteral("Tri nb croissant"), barre);
    Panel35 = bouton("Panel35", QStringLiteral("décroissant"), barre);
    Edit5 = boite("Edit5", barre, false);
    Panel37 = bouton("Panel37", QStringLiteral("suivant"), barre);
    Panel38 = bouton("Panel38", QStringLiteral("précédent"), barre);
    // Numbers the layout columns in list order: Panel30 gets column 0, Panel64 column 2, and
    // Panel38, the eleventh, column 10.
    int c = 0;
    QWidget* Panel59 = nomme(new QLabel(QStringLiteral("Chercher"), barre), "Panel59");
    for (QWidget* w : std::initializer_list<QWidget*>{Panel30, Panel31, Panel64, Panel32, Panel33, Panel34,
                                                      Panel35, Panel59, Edit5, Panel37, Panel38})
        g->addWidget(w, 1, c++);

    // Menu entries of the table, in the edit menu whoever builds it.
    QMenu* edition = menuBar()->findChild<QMenu*>(QStringLiteral("Edition1"));
    // A menu created here gets the searched name, so code that looks for it later finds this one
    // and adds no second edit menu.
    if (!edition) {
        edition = menuBar()->addMenu(QStringLiteral("&Edition"));
        edition->setObjectName(QStringLiteral("Edition1"));
    }
    auto action = [&](const char* nom, const QString& texte) {
        QAction* a = edition->addAction(texte);
        a->setObjectName(QString::fromLatin1(nom));
        return a;
    };
    Effacerlecontenudescellulesslectionnes1 =
        action("Effacerlecontenudescellulesslectionnes1",
               QStringLiteral("Effacer le contenu des cellules sélectionnées"));
    Effacerlanalysecourante1 =
        action("Effacerlanalysecourante1", QStringLiteral("Effacer l'analyse courante"));
    Insreruneanalyse1 = action("Insreruneanalyse1", QStringLiteral("Insérer une analyse"));
    return barre;
}

// Call once, after construire_saisie and once StringGrid1 exists: a second call would connect
// every button twice, and one click would then insert or delete twice.
void TForm1::brancher_saisie()
{
    new TouchesEdit(Edit1, [this](QChar& k) { Edit1KeyPress(k); });
    new TouchesEdit(Edit5, [this](QChar& k) { Edit5KeyPress(k); });
    connect(Modif_globale_RadioButton2, &QRadioButton::clicked, this,
            &TForm1::Modif_globale_RadioButton2Click);
    connect(Modif_cellule_RadioButton1, &QRadioButton::clicked, this,
            &TForm1::Modif_cellule_RadioButton1Click);
    connect(Panel2, &QPushButton::clicked, this, &TForm1::Panel2Click);
    connect(Panel3, &QPushButton::clicked, this, &TForm1::Panel3Click);
    connect(Panel30, &QPushButton::clicked, this, &TForm1::Ins_Button8Click);
    // Both buttons share one method; the flag tells whether its second choice deletes downwards
    // (false) or upwards (true).
    connect(Panel31, &QPushButton::clicked, this, [this] { Suppr_Button8Click(false); });
    connect(Panel64, &QPushButton::clicked, this, [this] { Suppr_Button8Click(true); });
    connect(Panel32, &QPushButton::clicked, this, &TForm1::Button_trierClick);
    connect(Panel33, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Panel34, &QPushButton::clicked, this, &TForm1::Button_trier_nbClick);
    connect(Panel35, &QPushButton::clicked, this, &TForm1::Button6Click);
    connect(Panel37, &QPushButton::clicked, this, &TForm1::Button20Click);
    connect(Panel38, &QPushButton::clicked, this, &TForm1::Button21Click);
    connect(Effacerlecontenudescellulesslectionnes1, &QAction::triggered, this,
            &TForm1::Effacerlecontenudescellulesslectionnes1Click);
    connect(Effacerlanalysecourante1, &QAction::triggered, this, [this] { Suppr_Button8Click(false); });
    connect(Insreruneanalyse1, &QAction::triggered, this, &TForm1::Insreruneanalyse1Click);

    StringGrid1->sur_caractere = [this](QChar& k) { StringGrid1KeyPress(k); };
    StringGrid1->sur_touche_enfoncee = [this](int& k, Qt::KeyboardModifiers m) { StringGrid1KeyDown(k, m); };
    StringGrid1->sur_selection_cellule = [this](int c, int r) { StringGrid1SelectCell(c, r); };
    StringGrid1->sur_edition_validee = [this](int c, int r) { StringGrid1SetEditText(c, r); };
    StringGrid1->sur_molette = [this](int sens) { return StringGrid1MouseWheel(sens); };
    // Releasing a key applies the rules of the selection columns ("Piper" letters, "Groupe" digits).
    StringGrid1->sur_touche_relachee = [this](int touche, Qt::KeyboardModifiers m) {
        // The second argument is true only for the digits 0 to 9 of the numeric keypad, which Qt
        // reports with the same key codes as the main row.
        selection_touche_relachee(touche, m.testFlag(Qt::KeypadModifier) && touche >= Qt::Key_0 &&
                                              touche <= Qt::Key_9);
    };
    StringGrid1->setEditionEnPlace(false);
    // "Valeur courante" follows the current cell through edits and runs.
    connect(&projet_.tableau.analyses, &QAbstractItemModel::dataChanged, this,
            [this] { maj_valeur_courante(); });
    connect(&projet_.tableau.analyses, &QAbstractItemModel::modelReset, this,
            [this] { maj_valeur_courante(); });
}

// The leading :: reaches the free function; without it the name would mean this method. On failure
// the error is shown and resultat keeps its former value.
bool TForm1::traite_formule(const QString& texte, int colonne, int, QString& resultat)
{
    const ResultatSaisie r = ::traite_formule(projet_.tableau, texte, colonne);
    if (!r.ok) {
        invite().afficher(r.erreur);
        return false;
    }
    resultat = r.texte;
    return true;
}

// Characters other than Enter leave here with the decimal separator adapted, and TouchesEdit
// inserts them. Enter stores the text in the table's current cell, provided that this is below the
// heading row.
void TForm1::Edit1KeyPress(QChar& Key)
{
    Key = car_separateur_decimal(Key);
    if (Key.unicode() != 13) return;
    const Grille& g = projet_.tableau.analyses;
    const int col = g.Col, row = g.Row;
    if (row < 1 || col < 0) return;
    const EntreeValeur e = entrer_valeur(projet_, Edit1->text(), col, row);
    if (!e.stockee) {
        // Edit2 is refreshed before the message opens, so it shows what the cell really holds
        // while the user reads the error. Edit1 keeps the refused text for correction.
        maj_valeur_courante();
        invite().afficher(e.erreur);
        return;
    }
    maj_valeur_courante();
    // Edit4 shows what the cell holds after storage, which may differ from the text typed. It does
    // so from column 9 on.
    if (col >= 9) Edit4->setText(g.Cells(col, row));
    af_nb_analyse();
    StringGrid1->viewport()->update();
    // Typing started on the table goes on there.
    if (edit1_depuis_grille) {
        // The flag serves one entry: focus goes back to the grid if vers_edit1 took it from there,
        // but stays in Edit1 if the user clicked into the box.
        edit1_depuis_grille = false;
        StringGrid1->setFocus();
    }
}

// Tells whether a key typed on this cell belongs in Edit1. It needs cell mode and an existing cell
// below the headings; the group column and the selection columns handle their keys on the grid.
bool TForm1::saisie_dans_edit1(int col, int row) const
{
    if (!Modif_cellule_RadioButton1->isChecked() || Modif_globale_RadioButton2->isChecked()) return false;
    const Grille& g = projet_.tableau.analyses;
    if (row < 1 || row >= g.RowCount() || col < 0 || col >= g.ColCount()) return false;
    if (col == projet_.col_groupe) return false;
    // The selection columns keep their keys and double clicks.
    static const QStringList selection = {QStringLiteral("Groupe"),    QStringLiteral("Piper"),
                                          QStringLiteral("Schoeller"), QStringLiteral("Stiff"),
                                          QStringLiteral("XY"),        QStringLiteral("Korjinski"),
                                          QStringLiteral("Phreeq"),    QStringLiteral("Stat")};
    // Selection columns are recognised by their heading without surrounding spaces, so they may
    // stand at any position, but a renamed heading would make its column an ordinary one.
    return !selection.contains(trim_gauche_droite(g.Cells(col, 0)));
}

// Starts an entry from the grid: an empty argument loads the current value, a character replaces
// whatever Edit1 held.
void TForm1::vers_edit1(const QString& tape)
{
    const Grille& g = projet_.tableau.analyses;
    if (tape.isEmpty()) {
        // Enter or a double click: the cell's value, ready to be typed over.
        Edit1->setText(texte_affiche_cellule(projet_.tableau, g.Col, g.Row));
        Edit1->selectAll();
    } else {
        Edit1->setText(tape);
        // Puts the cursor after the first character with nothing selected, so typing 1 then 2
        // gives 12 and the 2 does not replace the 1.
        Edit1->end(false);
    }
    edit1_depuis_grille = true;
    // A line edit selects its whole text when focus comes by Tab; this reason leaves the selection
    // as set above.
    Edit1->setFocus(Qt::OtherFocusReason);
}

// Can run before the bar is built, hence the test on Edit2, and while the current cell lies
// outside a table that has just shrunk, in which case the box is emptied.
void TForm1::maj_valeur_courante()
{
    const Grille& g = projet_.tableau.analyses;
    if (!Edit2) return;
    const QString t = g.Row >= 1 && g.Row < g.RowCount() && g.Col >= 0 && g.Col < g.ColCount()
                          ? texte_affiche_cellule(projet_.tableau, g.Col, g.Row)
                          : QString();
    // The box is written only on a real change, as this runs at each data change of the table.
    if (Edit2->text() != t) Edit2->setText(t);
}

void TForm1::Edit5KeyPress(QChar& Key)
{
    if (Key.unicode() == 13) Button20Click();
}

// Brings the entry boxes in line with the given cell. Also called directly after an insertion, a
// deletion or a sort, when the position may be the same but the content is not.
void TForm1::StringGrid1SelectCell(int ACol, int ARow)
{
    Edit2->setText(texte_affiche_cellule(projet_.tableau, ACol, ARow));
    // A value typed for the former cell is not this one's: Enter would store it here.
    Edit1->clear();
    Edit4->clear();
    // Remembers the cell for annuler_saisie, so this must happen on arrival, before anything is
    // typed.
    memoriser_annulation(projet_.tableau, ACol, ARow);
    // In cell mode the group column alone is edited on the grid; in global mode each cell is.
    StringGrid1->setEditionEnPlace(ACol == projet_.col_groupe || Modif_globale_RadioButton2->isChecked());
}

// Handles a character typed on the grid. Ordinary cells in cell mode pass it on to Edit1; what
// remains is the selection and group columns, global mode, and the control characters.
void TForm1::StringGrid1KeyPress(QChar& Key)
{
    // Must come before the transfer: vers_edit1 writes the text directly, so the key filter of
    // Edit1 never sees this first character.
    Key = car_separateur_decimal(Key);
    const Grille& g = projet_.tableau.analyses;
    if (saisie_dans_edit1(g.Col, g.Row) && (Key.unicode() == 13 || Key.isPrint())) {
        // The value is typed in the entry box: the key goes there, none is lost.
        vers_edit1(Key.unicode() == 13 ? QString() : QString(Key));
        // A null character marks the key as used, otherwise the grid could act on it as well.
        Key = QChar();
        return;
    }
    // 27 is Escape and 26 is the character of Ctrl+Z. Neither is printable, so the transfer above
    // lets them through.
    if (Key.unicode() == 27 || Key.unicode() == 26) {
        QApplication::beep();
        annuler_saisie(projet_, g.Col, g.Row);
    } else if (Key.unicode() == 13 && g.Col >= 8 && g.Row >= 1) {
        QString erreur;
        if (!valider_cellule(projet_, g.Col, g.Row, erreur)) invite().afficher(erreur);
        af_nb_analyse();
    }
    StringGrid1->viewport()->update();
}

// End of an in-place edit: the text is already in the cell, so it is checked there, and the number
// of analyses is brought up to date even after an error.
void TForm1::StringGrid1SetEditText(int ACol, int ARow)
{
    QString erreur;
    if (!valider_cellule(projet_, ACol, ARow, erreur)) invite().afficher(erreur);
    af_nb_analyse();
}

// Command keys of the grid; Key is set to 0 once a command has been dealt with. Qt numbers its
// special keys from Key_Escape upwards, so the comparison with it for the group column picks out
// character keys, and arrows or function keys make no beep.
void TForm1::StringGrid1KeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    Grille& g = projet_.tableau.analyses;
    const QRect s = StringGrid1->rectangle_selection();
    // A QRect includes its right and bottom edges: one cell has left equal to right, and columns 9
    // to 11 give a width of 3.
    const bool une_cellule = s.width() == 1 && s.height() == 1;
    // The group column takes digits only: other typing keys beep (and still act).
    if (g.Col == projet_.col_groupe && Key < Qt::Key_Escape && !(Key >= Qt::Key_0 && Key <= Qt::Key_9))
        QApplication::beep();
    switch (Key) {
    case Qt::Key_Delete: {
        bool vider = false;
        // Global mode clears a single cell without asking. A single cell in cell mode, and a block
        // in either mode, need the answer 'O'.
        if (Modif_globale_RadioButton2->isChecked() && une_cellule) {
            vider = true;
        } else if (une_cellule) {
            vider = invite().message_dlg(ww(300), QStringLiteral("OE"),
                                         ww(301) + cr + cr + QLatin1Char('<') + QString::number(s.left()) +
                                             QLatin1Char(',') + QString::number(s.top()) + ww(302) + cr + cr +
                                             QLatin1Char('<') + g.Cells(g.Col, g.Row) + QStringLiteral("> ?"),
                                         ww(292), QString()) == QLatin1Char('O');
        } else {
            vider = invite().message_dlg(ww(298), QStringLiteral("OE"), ww(299), ww(292), QString()) ==
                    QLatin1Char('O');
        }
        if (vider) {
            vider_cellules(projet_, s.left(), s.top(), s.right(), s.bottom());
            // A change within row 3 passes 3; rows 3 to 5 pass 0, the value also used after a copy
            // downwards or a deletion.
            recalculer(projet_, s.top() == s.bottom() ? s.top() : 0);
        }
        StringGrid1->viewport()->update();
        Key = 0;
        break;
    }
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // If the table was scrolled away from the current cell, that cell is first brought back
        // into view. Key keeps its value, so the movement itself is still to be done.
        garder_cellule_visible(0);
        break;
    case Qt::Key_F9:
        // Both function keys act on a single selected cell. With a block they do nothing, yet the
        // key still counts as used.
        if (une_cellule) {
            const QString t = g.Cells(g.Col, g.Row);
            if (invite().confirmer((t.isEmpty() ? QStringLiteral("< > ") : t) + ww(303))) {
                copier_vers_le_bas(projet_, g.Col, g.Row);
                recalculer(projet_, 0);
            }
            StringGrid1->viewport()->update();
        }
        Key = 0;
        break;
    case Qt::Key_F8:
        if (une_cellule) {
            const QString question = ww(1462).arg(g.Cells(g.Col, 0)) + QStringLiteral("\n\n    ") + ww(1463) +
                                     QStringLiteral("\n\n  ") + ww(1464).arg(g.RowCount() - 1);
            if (invite().confirmer(question))
                QApplication::clipboard()->setText(texte_colonne(projet_, g.Col));
        }
        Key = 0;
        break;
    case Qt::Key_Insert:
        inserer_analyse();
        Key = 0;
        break;
    default:
        break;
    }
}

// Moves the current cell into the visible part, then one row down for a positive sens or up for a
// negative one. With TopRow 20, 10 visible rows and 1 fixed row, rows 20 to 31 stay and row 5
// becomes 20; a positive sens then gives 21.
void TForm1::garder_cellule_visible(int sens)
{
    Grille& g = projet_.tableau.analyses;
    int col = g.Col, row = g.Row;
    const int gauche = StringGrid1->LeftCol(), haut = StringGrid1->TopRow();
    // Frozen columns are always in view.
    if (col >= g.FixedCols() &&
        (col > gauche + StringGrid1->VisibleColCount() + g.FixedCols() || col < gauche))
        col = gauche;
    if (row > haut + StringGrid1->VisibleRowCount() + g.FixedRows() || row < haut) row = haut;
    // The step stops at the last row and at row 1, so the headings never become the current row.
    if (sens > 0 && row < g.RowCount() - 1)
        ++row;
    else if (sens < 0 && row > 1)
        --row;
    if (col != g.Col || row != g.Row) StringGrid1->placer_cellule(col, row);
    StringGrid1->viewport()->update();
}

// The wheel moves the current cell and does not merely scroll the view. The result true reports
// the event as handled.
bool TForm1::StringGrid1MouseWheel(int sens)
{
    garder_cellule_visible(sens);
    return true;
}

// Global mode frees column 0 for editing; cell mode freezes it again. The scroll position is read
// before the change and raised if needed: 0 becomes 1 when column 0 is frozen, while 7 stays 7.
void TForm1::maj_colonnes_fixes()
{
    const int gauche = StringGrid1->LeftCol();
    projet_.tableau.analyses.setFixedCols(Modif_globale_RadioButton2->isChecked() ? 0 : 1);
    StringGrid1->setLeftCol(std::max(gauche, projet_.tableau.analyses.FixedCols()));
}

// Shared by the radio button, its panel button and the insertion of an analysis. Besides the
// editing mode it sets the frozen columns and scrolls back to the first column.
void TForm1::edition_globale()
{
    StringGrid1->setEditionEnPlace(true);
    maj_colonnes_fixes();
    // An empty table is counted as having one analysis from here on, so there is a row to type
    // into.
    if (projet_.nb_analyse == 0) {
        projet_.nb_analyse = 1;
        af_nb_analyse();
    }
    StringGrid1->setLeftCol(projet_.tableau.analyses.FixedCols());
}

// Unlike edition_globale this keeps the horizontal position, as far as the frozen column allows.
void TForm1::edition_par_cellule()
{
    StringGrid1->setEditionEnPlace(projet_.tableau.analyses.Col == projet_.col_groupe);
    maj_colonnes_fixes();
}

void TForm1::Modif_globale_RadioButton2Click()
{
    edition_globale();
}

void TForm1::Modif_cellule_RadioButton1Click()
{
    edition_par_cellule();
}

// setChecked does not emit clicked, so the mode is applied by an explicit call. Checking the
// second button is what unchecks the first, because exclusive buttons cannot all be off.
void TForm1::Panel3Click()
{
    Modif_cellule_RadioButton1->setChecked(false);
    Modif_globale_RadioButton2->setChecked(true);
    edition_globale();
}

void TForm1::Panel2Click()
{
    Modif_cellule_RadioButton1->setChecked(true);
    Modif_globale_RadioButton2->setChecked(false);
    edition_par_cellule();
}

// Asks on which side of the current analysis the new row goes; an answer other than 'O' or 'N'
// inserts nothing.
void TForm1::inserer_analyse()
{
    // An open in-place edit must end before the rows move, or its text would land in another
    // analysis.
    StringGrid1->terminer_edition();
    Grille& g = projet_.tableau.analyses;
    // On the heading row the insertion refers to row 1. The column is kept so that the cursor
    // returns to it.
    const int row = std::max(g.Row, 1), col = g.Col;
    const QString id = identite(projet_.tableau.analyses, row);
    const QChar r =
        invite().message_dlg(ww(294), QStringLiteral("ONE"),
                             ww(295) + cr + cr + ww(296) + id + cr + cr + ww(297) + id, ww(296), ww(297));
    if (r != QLatin1Char('O') && r != QLatin1Char('N')) return;
    const int nouvelle = ::inserer_analyse(projet_, row, r == QLatin1Char('O'));
    // Switches to global mode so that the new row can be typed into directly. It also scrolls to
    // the first column, so the cell is placed after it.
    Panel3Click();
    StringGrid1->placer_cellule(col, nouvelle);
    StringGrid1SelectCell(g.Col, g.Row); // another analysis under the same cell
    af_nb_analyse();
    StringGrid1->viewport()->update();
    // The new row is typed into next.
    StringGrid1->setFocus();
}

// 'O' deletes the current analysis. 'N' deletes towards the bottom or the top, depending on the
// flag, after a second confirmation. If that is refused nothing is deleted, but the display is
// still refreshed; another answer returns at once.
void TForm1::effacer_analyse(bool vers_le_haut)
{
    StringGrid1->terminer_edition();
    if (projet_.nb_analyse <= 0) {
        invite().afficher(ww(293));
        return;
    }
    Grille& g = projet_.tableau.analyses;
    const int row = std::max(g.Row, 1), col = g.Col;
    const QChar r = invite().message_dlg(ww(290), QStringLiteral("ONE"),
                                         ww(291) + cr + cr + identite(projet_.tableau.analyses, row) + cr +
                                             ww(vers_le_haut ? 858 : 835),
                                         ww(836), ww(vers_le_haut ? 859 : 837));
    if (r == QLatin1Char('O'))
        supprimer_analyse(projet_, row);
    else if (r == QLatin1Char('N') && !vers_le_haut && invite().confirmer(ww(838)))
        supprimer_vers_le_bas(projet_, row);
    else if (r == QLatin1Char('N') && vers_le_haut && invite().confirmer(ww(860)))
        supprimer_vers_le_haut(projet_, row);
    else if (r != QLatin1Char('N'))
        return;
    af_nb_analyse();
    // After an upward deletion the cursor goes to row 1. Otherwise it keeps its row within the
    // shortened table: from row 12, with RowCount() down to 10, it lands on 9.
    StringGrid1->placer_cellule(col, std::clamp(vers_le_haut ? 1 : row, 1, g.RowCount() - 1));
    StringGrid1SelectCell(g.Col, g.Row); // another analysis under the same cell
    StringGrid1->viewport()->update();
}

void TForm1::Ins_Button8Click()
{
    inserer_analyse();
}

void TForm1::Suppr_Button8Click(bool vers_le_haut)
{
    effacer_analyse(vers_le_haut);
    // The recalculation belongs to this caller and not to effacer_analyse, so new code that calls
    // the latter directly has to do its own.
    recalculer(projet_, 0);
}

// The mode letter carries kind and direction: 'A' and 'a' sort as text, ascending and descending,
// 'N' and 'n' do the same for numbers. The cursor keeps its position and does not follow its
// analysis, so the boxes are reloaded afterwards.
void TForm1::trier(QChar mode, int colonne)
{
    StringGrid1->terminer_edition();
    Grille& g = projet_.tableau.analyses;
    const int col = g.Col, row = g.Row;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ::trier(projet_, mode, colonne);
    QApplication::restoreOverrideCursor();
    StringGrid1->placer_cellule(col, std::clamp(row, 1, g.RowCount() - 1));
    StringGrid1SelectCell(g.Col, g.Row); // another analysis under the same cell
    StringGrid1->viewport()->update();
}

void TForm1::Button_trierClick()
{
    trier(QLatin1Char('A'), projet_.tableau.analyses.Col);
}

void TForm1::Button3Click()
{
    trier(QLatin1Char('a'), projet_.tableau.analyses.Col);
}

void TForm1::Button_trier_nbClick()
{
    trier(QLatin1Char('N'), projet_.tableau.analyses.Col);
}

void TForm1::Button6Click()
{
    trier(QLatin1Char('n'), projet_.tableau.analyses.Col);
}

// Searches forwards from the current row for the text of Edit5; Enter in that box comes here too.
// A result of 0 or less leaves the current cell where it is, a match puts it in column 2 of the
// row found.
void TForm1::Button20Click()
{
    const int r = chercher_analyse(projet_, Edit5->text(), projet_.tableau.analyses.Row, true);
    if (r > 0) StringGrid1->placer_cellule(2, r);
    StringGrid1->viewport()->update();
}

void TForm1::Button21Click()
{
    // Same search in the other direction, chosen by the last argument.
    const int r = chercher_analyse(projet_, Edit5->text(), projet_.tableau.analyses.Row, false);
    if (r > 0) StringGrid1->placer_cellule(2, r);
    StringGrid1->viewport()->update();
}

void TForm1::Effacerlecontenudescellulesslectionnes1Click()
{
    // The menu entry replays the Delete key, so it asks the same questions. A variable is needed
    // because the handler takes the key by reference and sets it to 0.
    int k = Qt::Key_Delete;
    StringGrid1KeyDown(k, Qt::NoModifier);
}

void TForm1::Insreruneanalyse1Click()
{
    inserer_analyse();
}
