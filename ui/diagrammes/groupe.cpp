/*
 * Assigns a group to one sample or to a batch of samples, and shows or erases their marks in the
 * diagram named by Label_Form. The two opening methods record the target (ligne_ or lot_), then
 * ouvrir has FormActivate fill the labels and copy the caller's group table into StringGrid2. The
 * buttons pass the chosen row or letter to the affecter_ functions, and groupesModifies is emitted
 * when something changed. Closing hides the dialog, and hideEvent emits fermeture. Label_Form must
 * hold the caller's name before opening, since the table and the marks concerned depend on it.
 */
#include "ui/diagrammes/groupe.h"

#include "core/colonnes.h"
#include "core/langue.h"
#include "core/legende.h"
#include "core/projet.h"
#include "core/tableau.h"
#include "platform/invite.h"
#include "ui/commun/liaisons_fenetres.h"
#include "ui/widgets/vue_grille.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TForm7* Form7 = nullptr;

namespace {

template <class T> T* nomme(T* w, const char* nom)
{
    w->setObjectName(QLatin1String(nom));
    return w;
}

// The text is read as UTF-8 because captions hold accents and signs such as "n°"; the object name
// is plain Latin-1.
QLabel* etiquette(const char* texte, const char* nom, QWidget* parent)
{
    return nomme(new QLabel(QString::fromUtf8(texte), parent), nom);
}

QPushButton* bouton(const char* texte, const char* nom, QWidget* parent)
{
    return nomme(new QPushButton(QString::fromUtf8(texte), parent), nom);
}

QWidget* fenetre_principale()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Form1")) return w;
    return nullptr;
}

// Reads a cell by column name. A missing column or a row outside 0..RowCount-1 gives an empty
// string, so callers can fill labels without testing first.
QString cellule_tableau(const Grille& g, const QString& nom, int ligne)
{
    if (!colonne_existe(g, nom)) return {};
    const int c = indice(nom);
    return c >= 0 && ligne >= 0 && ligne < g.RowCount() ? g.Cells(c, ligne) : QString();
}

} // namespace

// Piper has its own table and Autre has none, hence the null result callers must test. XY and
// Riverside share the master table when the link supplies one. The pointer is borrowed, not owned.
const Grille* table_groupes_de(Appelant appelant)
{
    if (appelant == Appelant::Piper) return &groupes_piper();
    if (appelant == Appelant::Autre) return nullptr;
    // Until the XY window hands over its master table, the Piper copy (kept
    // in step with it) stands in.
    if (liaisons().table_groupes_maitre)
        if (Grille* g = liaisons().table_groupes_maitre()) return g;
    return &groupes_piper();
}

TForm7::TForm7(Projet& projet, QWidget* parent)
    : QDialog(parent, Qt::Dialog), projet_(projet), degradeur_(std::make_unique<TDegradeClass>())
{
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("Choix du groupe et affichage"));
    setModal(false);
    QPalette p = palette();
    p.setColor(QPalette::Window, en_qcolor(rgb(220, 220, 55)));
    setPalette(p);
    // The grid is prepared before the view below is attached to it.
    init_grille_legende(StringGrid2);

    Label3 = etiquette("n°", "Label3", this);
    num_Label4 = etiquette("", "num_Label4", this);
    Label1 = etiquette("Nom", "Label1", this);
    nom_Label3 = etiquette("", "nom_Label3", this);

    Panel2 = nomme(new QGroupBox(this), "Panel2");
    Label2 = etiquette("Groupe courant", "Label2", Panel2);
    groupe_Label3 = etiquette("", "groupe_Label3", Panel2);
    vue_groupes = nomme(new VueGrille(Panel2), "StringGrid2");
    // The view holds a pointer to this member, which is why the destructor detaches it.
    vue_groupes->setGrille(&StringGrid2);
    vue_groupes->setSelectionBehavior(QAbstractItemView::SelectRows);
    vue_groupes->setSelectionMode(QAbstractItemView::SingleSelection);
    vue_groupes->setMinimumSize(360, 240);
    // The row number is also the index into couleurs_groupes: cell (1, 3) takes the bord colour of
    // entry 3, cell (0, 3) its fond colour. Row 0, rows beyond the colours and columns after 1 get
    // no style. The colours are read on each call, so a changed setting shows at the next repaint.
    vue_groupes->setPeintre([this](int col, int row) -> std::optional<VueGrille::StyleCellule> {
        if (row < 1 || row >= static_cast<int>(projet_.reglages.couleurs_groupes.size()) || col > 1)
            return std::nullopt;
        const Couleur c = col == 0 ? projet_.reglages.couleurs_groupes[row].fond
                                   : projet_.reglages.couleurs_groupes[row].bord;
        return VueGrille::StyleCellule{en_qcolor(c), Qt::black, false, std::nullopt};
    });
    vue_groupes->activerSouris();
    Button1 = bouton("Ok", "Button1", Panel2);
    Button2 = bouton("Annuler", "Button2", Panel2);
    auto* d2 = new QGridLayout(Panel2);
    d2->addWidget(Label2, 0, 0);
    d2->addWidget(groupe_Label3, 0, 1);
    d2->addWidget(vue_groupes, 1, 0, 1, 2);
    d2->addWidget(Button1, 2, 0);
    d2->addWidget(Button2, 2, 1);

    Label4 = etiquette("Repère(s)  courant(s) : ", "Label4", this);
    repere_crt = etiquette("", "repere_crt", this);
    // Holds the caller's name, and is the single place where the dialog keeps it.
    Label_Form = etiquette("Form", "Label_Form", this);

    Panel1 = nomme(new QGroupBox(this), "Panel1");
    Label5 = etiquette("Afficher ou non le sigle dans le repère", "Label5", Panel1);
    repere_Label = etiquette("", "repere_Label", Panel1);
    QFont gras = repere_Label->font();
    gras.setBold(true);
    repere_Label->setFont(gras);
    Button3 = bouton("afficher", "Button3", Panel1);
    Button5 = bouton("Effacer", "Button5", Panel1);
    Button4 = bouton("Annuler", "Button4", Panel1);
    Button6 = bouton("TOUS les effacer", "Button6", Panel1);
    Button7 = bouton("TOUS les afficher", "Button7", Panel1);
    auto* d1 = new QGridLayout(Panel1);
    d1->addWidget(Label5, 0, 0, 1, 3);
    d1->addWidget(repere_Label, 1, 0, 1, 3, Qt::AlignHCenter);
    d1->addWidget(Button3, 2, 0);
    d1->addWidget(Button5, 2, 1);
    d1->addWidget(Button4, 2, 2);
    d1->addWidget(Button6, 3, 0, 1, 3);
    d1->addWidget(Button7, 4, 0, 1, 3);

    auto* d = new QGridLayout(this);
    d->addWidget(Label3, 0, 0);
    d->addWidget(num_Label4, 0, 1);
    d->addWidget(Label1, 1, 0);
    d->addWidget(nom_Label3, 1, 1);
    d->addWidget(Panel2, 2, 0, 1, 2);
    auto* reperes = new QHBoxLayout;
    reperes->addWidget(Label4);
    reperes->addWidget(repere_crt);
    reperes->addStretch();
    reperes->addWidget(Label_Form);
    d->addLayout(reperes, 3, 0, 1, 2);
    d->addWidget(Panel1, 4, 0, 1, 2);
    d->setColumnStretch(1, 1);

    connect(Button1, &QPushButton::clicked, this, &TForm7::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm7::annuler);
    connect(Button3, &QPushButton::clicked, this, &TForm7::Button3Click);
    connect(Button5, &QPushButton::clicked, this, &TForm7::Button5Click);
    connect(Button4, &QPushButton::clicked, this, &TForm7::annuler);
    connect(Button6, &QPushButton::clicked, this, &TForm7::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TForm7::Button7Click);
    // A double click counts as selecting the row and pressing Ok; row 0 is not a group and is
    // ignored.
    connect(vue_groupes, &VueGrille::celluleDoubleCliquee, this, [this](int, int row) {
        if (row < 1 || row >= StringGrid2.RowCount()) return;
        choisir_ligne(row);
        Button1Click();
    });

    adjustSize();
    // Leaves half a dialog width free on the right. On a screen 1920 wide with a dialog 400 wide,
    // x is 1920 - 600 = 1320 and y is 200.
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
        move(ecran->geometry().width() - width() * 3 / 2, width() / 2);
}

TForm7::~TForm7()
{
    // The view is a child, destroyed after the members: it must not keep the grid.
    vue_groupes->setGrille(nullptr);
}

// Worked out from the label at each call, so a new caller name takes effect at once.
Appelant TForm7::appelant() const
{
    return appelant_de(Label_Form->text());
}

// Drops any earlier batch, so that the buttons act on this row alone. The analyses table's current
// row follows when the number is a valid row from 1 up; otherwise it stays where it was.
void TForm7::ouvrir_pour_echantillon(int ligne)
{
    ligne_ = ligne;
    lot_.clear();
    lot_en_cours_ = false;
    Grille& g = projet_.tableau.analyses;
    if (ligne >= 1 && ligne < g.RowCount()) g.Row = ligne;
    ouvrir();
}

// Batch mode lasts until a group is validated or a single sample is opened. ligne_ is reset
// because it has no meaning here.
void TForm7::ouvrir_pour_lot(const QList<int>& lignes)
{
    ligne_ = 0;
    lot_ = lignes;
    lot_en_cours_ = true;
    ouvrir();
}

void TForm7::ouvrir()
{
    // An unrecognised caller is treated as Piper; otherwise table_groupes_de would give null and
    // the group list would not be filled.
    if (appelant() == Appelant::Autre) Label_Form->setText(QStringLiteral("Piper"));
    // Filled here rather than at each activation: the confirmation of the
    // "TOUS" buttons gives the focus back, which must not reset the choice.
    FormActivate();
    show();
    raise();
    activateWindow();
}

// Refills the whole dialog from the project. A batch has no single number, name or group, so those
// captions are hidden or their texts replaced.
void TForm7::FormActivate()
{
    const Appelant a = appelant();
    Label3->setVisible(!lot_en_cours_);
    Label1->setVisible(!lot_en_cours_);
    Panel1->setVisible(true);
    if (lot_en_cours_) {
        num_Label4->setText(ww(549));
        nom_Label3->clear();
        groupe_Label3->clear();
    } else {
        num_Label4->setText(cellule_tableau(projet_.tableau.analyses, QStringLiteral("n"), ligne_));
        nom_Label3->setText(cellule_tableau(projet_.tableau.analyses, QStringLiteral("Nom"), ligne_));
        groupe_Label3->setText(cellule_tableau(projet_.tableau.analyses, QStringLiteral("Groupe"), ligne_));
    }
    // For Piper the current mark is read from the sample's row; XY and Riverside show just their
    // name.
    switch (a) {
    case Appelant::Piper:
        if (!lot_en_cours_)
            repere_crt->setText(cellule_tableau(projet_.tableau.analyses, QStringLiteral("Piper"), ligne_));
        break;
    case Appelant::XY:
        repere_crt->setText(QStringLiteral("XY"));
        break;
    case Appelant::Riverside:
        repere_crt->setText(QStringLiteral("Riverside"));
        break;
    case Appelant::Autre:
        break;
    }
    // The dialog works on a copy of the table, so the view must be repainted once the copy is
    // refreshed.
    if (const Grille* source = table_groupes_de(a)) {
        copier_table_groupes(StringGrid2, *source);
        vue_groupes->repeindre();
    }
    // A batch starts on the first group. A single sample starts on the row found for its present
    // group, and if none is found the selection is not moved.
    if (lot_en_cours_) {
        choisir_ligne(1);
    } else if (const std::optional<int> r = ligne_groupe_initiale(groupe_Label3->text(), StringGrid2, a)) {
        choisir_ligne(*r);
    }
}

// Moves the grid's row and the view's cell together: groupe_choisi reads the former, the user sees
// the latter. Row 0 and rows past the end are refused.
void TForm7::choisir_ligne(int r)
{
    if (r < 1 || r >= StringGrid2.RowCount()) return;
    StringGrid2.Row = r;
    vue_groupes->placer_cellule(0, r);
}

// Empty when the current row is 0 or out of range, which valider_groupe takes as nothing chosen.
QString TForm7::groupe_choisi() const
{
    const int r = StringGrid2.Row;
    return r >= 1 && r < StringGrid2.RowCount() ? StringGrid2.Cells(0, r) : QString();
}

// One signal per operation, however many rows changed, and none when nothing did.
void TForm7::signaler(int nb_changees)
{
    if (nb_changees > 0) emit groupesModifies();
}

void TForm7::valider_groupe()
{
    const QString groupe = groupe_choisi();
    // Without a group name nothing is assigned, and a batch stays pending without lotTermine.
    if (groupe.trimmed().isEmpty()) return;
    if (lot_en_cours_) {
        signaler(affecter_lot_groupe(projet_, lot_, groupe, StringGrid2));
        // The batch is cleared before lotTermine is emitted, so a slot that opens the next batch
        // straight away does not have it wiped on return.
        lot_en_cours_ = false;
        lot_.clear();
        emit lotTermine();
    } else {
        signaler(affecter_groupe(projet_, ligne_, groupe) ? 1 : 0);
    }
}

void TForm7::Button1Click()
{
    valider_groupe();
    fermer();
}

// Applies the letter held in repere_Label to the batch or to the single row. Unlike
// valider_groupe, it leaves the batch state alone and does not emit lotTermine.
void TForm7::valider_sigle(bool afficher)
{
    const QString lettre = repere_Label->text();
    if (lot_en_cours_)
        signaler(affecter_lot_sigle(projet_, appelant(), lot_, lettre, afficher));
    else
        signaler(affecter_sigle(projet_, appelant(), ligne_, lettre, afficher) ? 1 : 0);
    fermer();
}

// Ignores ligne_ and lot_: the change covers the caller's marks as a whole, hence the
// confirmation. Declining changes nothing but still closes the dialog.
void TForm7::tous_les_sigles(bool afficher)
{
    if (invite().confirmer(ww(afficher ? 1127 : 1126)))
        signaler(affecter_tous_sigles(projet_, appelant(), afficher));
    fermer();
}

// Shared by both "Annuler" buttons and Escape; assigns nothing.
void TForm7::annuler()
{
    fermer();
}

void TForm7::fermer()
{
    setResult(QDialog::Rejected);
    // Hiding triggers hideEvent, so fermeture must not be emitted here as well.
    hide();
}

void TForm7::hideEvent(QHideEvent* e)
{
    QDialog::hideEvent(e);
    // Emitted from the hide event so that the title bar's close button is reported like the
    // dialog's own buttons.
    emit fermeture();
}

void TForm7::paintEvent(QPaintEvent*)
{
    degradeur_->degrade(this, rgb(133, 242, 248), rgb(21, 95, 185));
}

void TForm7::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // update() queues a repaint of the main window rather than drawing at once; there may be no
    // main window yet.
    if (QWidget* principale = fenetre_principale()) principale->update();
}

void TForm7::keyPressEvent(QKeyEvent* e)
{
    // Handled here so that Escape goes through annuler instead of QDialog's own reject.
    if (e->key() == Qt::Key_Escape) {
        annuler();
        return;
    }
    QDialog::keyPressEvent(e);
}
