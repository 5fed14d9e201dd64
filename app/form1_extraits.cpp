/*
 * Builds the floating extraction panel and turns the table of analyses into text extracts, written
 * to a file and copied to the clipboard. construire_extraits has to run first, since the click
 * handlers use the extraits pointer without testing it. Each opening of the panel copies the
 * table's current headings into the picker; clicks then put marks under them. One calculation
 * reads those marks to make statistics, the other takes the single column chosen in the combo box.
 * Both check the number fields first, compute under a wait cursor, then write into the folder
 * given by dossier_extraits and open the result.
 */
#include "app/form1_extraits.h"
#include "core/projet.h"

#include "core/extraits.h"
#include "core/grille.h"
#include "core/langue.h"
#include "core/parametres.h"
#include "core/tableau.h"
#include "platform/dossiers.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"
#include "ui/fenetres/bloc_notes.h"
#include "ui/widgets/vue_grille.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>

namespace {

// Button1Click looks for a bare "x" once the cell has gone through enlever_espaces, so the letter
// must stay the same in both places; the leading spaces only place it in the cell.
const QString marque = QStringLiteral("  x");

// Hands the widget back with its own type, so that creating, naming and adding to a layout fit in
// one expression.
template <class W> W* nomme(W* w, const char* nom)
{
    w->setObjectName(QLatin1String(nom));
    return w;
}

// Writes the extract, puts its text on the clipboard; false (reported) when
// the file could not be written.
bool ecrire_extrait(const QString& chemin, const QStringList& lignes, bool presse_papier)
{
    // Built once, so that the file and the clipboard receive the same string.
    const QString texte = texte_extrait(lignes);
    const QString erreur = ecrire_fichier_texte(chemin, texte);
    if (!erreur.isEmpty()) {
        invite().afficher(ww(1458).arg(chemin) + QLatin1Char(' ') + erreur);
        return false;
    }
    // Reached only after a successful write: a failed one leaves the clipboard's earlier content
    // in place.
    if (presse_papier) QGuiApplication::clipboard()->setText(texte);
    return true;
}

// The message announces both the clipboard and the file, so call this only after ecrire_extrait
// has returned true with presse_papier set.
void montrer_extrait(const QString& dossier, const QString& nom)
{
    invite().afficher(QStringLiteral(" Résultat dans le Presse papier et dans le fichier\n") + dossier +
                      QLatin1Char('/') + nom);
    blocnote(dossier, nom);
}

// Precision (Edit11) and decimals (Edit12) are checked before any file is
// touched: a refusal leaves the previous extract as it was.
bool precision_valide(const TForm1::PanneauExtraits& e, int& chiffres, int& decimales)
{
    const auto p = entier_extrait(e.Edit11->text(), 1);
    const auto d = entier_extrait(e.Edit12->text(), 0);
    if (!p || !d) {
        invite().afficher(ww(1850));
        return false;
    }
    // Assigned only once both fields have been accepted, so a refusal never leaves the caller with
    // one new value and one old.
    chiffres = *p;
    decimales = *d;
    return true;
}

// Runs calcul under the wait cursor and passes its result through. The guard restores the cursor
// on return and also when calcul throws; Qt stacks override cursors, so a missed restore would
// leave the hourglass on.
template <class F> auto en_attente(F calcul)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto fin = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    return calcul();
}

} // namespace

// The frame comes back without layout or size, and not hidden: the caller sees to these, as
// construire_extraits does for Panel9.
QFrame* cadre_flottant(const char* nom, const QColor& fond, QWidget* parent)
{
    auto* f = nomme(new QFrame(parent), nom);
    f->setFrameShape(QFrame::Panel);
    f->setFrameShadow(QFrame::Raised);
    // Without this a child widget does not paint its own background, and the colour put in the
    // palette below would not show.
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, fond);
    f->setPalette(p);
    return f;
}

// The result normally ends without a separator, because the callers add "/" and the file name
// themselves.
QString dossier_extraits()
{
    QString f = lire_variable(etat_programme().fichier_parametre, QStringLiteral("rep_vrn"),
                              rep_programme_sans_barre());
    const auto barre = [&f] { return f.endsWith(QLatin1Char('/')) || f.endsWith(QLatin1Char('\\')); };
    // Trailing separators go one at a time: "C:/data//" has 9 characters and ends as "C:/data"
    // with 7. The size limit keeps a short root such as "C:/" whole, where removing the bar would
    // change the meaning of the path.
    while (f.size() > 4 && barre())
        f.chop(1);
    // The default given to lire_variable does not cover a key that is there but blank, hence this
    // second fallback.
    if (f.trimmed().isEmpty()) f = rep_programme_sans_barre();
    return f;
}

void TForm1::construire_extraits()
{
    // A second call would add another button, another menu entry and a second set of connections.
    if (extraits) return;
    auto* e = extraits = new PanneauExtraits(this);

    e->Panel48 = nomme(new QPushButton(QStringLiteral("Extraire"), Panel4), "Panel48");
    e->Panel48->setFocusPolicy(Qt::NoFocus);
    e->Panel48->setCheckable(true);
    e->Panel48->setToolTip(QStringLiteral("maxi-mini, moyenne, caractère unique"));
    // Index 1 puts the button second in the bar. If Panel4's layout is not a box layout the cast
    // gives null and the button is simply not inserted.
    if (auto* bas = qobject_cast<QBoxLayout*>(Panel4->layout())) bas->insertWidget(1, e->Panel48);
    connect(e->Panel48, &QPushButton::clicked, this, &TForm1::Panel48Click);
    e->Extrairedesdonnes1 =
        nomme(new QAction(QStringLiteral("E&xtraire des données"), this), "Extrairedesdonnes1");
    Fichier1->insertAction(Quitter1, e->Extrairedesdonnes1);
    connect(e->Extrairedesdonnes1, &QAction::triggered, this, &TForm1::Panel48Click);

    e->Panel9 = cadre_flottant("Panel9", QColor(250, 236, 190), this);
    auto* d = new QVBoxLayout(e->Panel9);

    auto* haut = new QHBoxLayout;
    haut->addWidget(
        nomme(new QLabel(QStringLiteral("Colonnes à traiter à partir de [TDS]    (x)"), e->Panel9),
              "Label44"),
        1);
    e->Button4 = nomme(new QPushButton(QStringLiteral("tout décocher"), e->Panel9), "Button4");
    e->SpeedButton5 = nomme(new QPushButton(QStringLiteral("X"), e->Panel9), "SpeedButton5");
    haut->addWidget(e->Button4);
    haut->addWidget(e->SpeedButton5);
    d->addLayout(haut);

    e->StringGrid6 = nomme(new VueGrille(e->Panel9), "StringGrid6");
    // A single column to start with: the table's width is read only when the panel opens, and
    // Panel48Click then resizes this grid. Row 0 takes the headings and row 1 the marks.
    e->colonnes = new Grille(1, 2, e->StringGrid6);
    e->colonnes->setFixedCols(0);
    e->colonnes->setEntetesTraduits(false);
    e->StringGrid6->setGrille(e->colonnes);
    e->StringGrid6->activerSouris();
    e->StringGrid6->setFixedHeight(76);
    d->addWidget(e->StringGrid6);

    auto* milieu = new QHBoxLayout;
    auto* calcul = new QVBoxLayout;
    // The order of the items is part of the logic: Button1Click reads index 0 here as mini-maxi,
    // and index 1 of the next group as a calculation by group.
    e->RadioGroup2 =
        new RadioGroup(QStringLiteral("RadioGroup2"), QString(),
                       {QStringLiteral("Mini - maxi"), QStringLiteral("Moyenne - écart type")}, 1, e->Panel9);
    e->RadioGroup_tout_ou_groupe = new RadioGroup(
        QStringLiteral("RadioGroup_tout_ou_groupe"), QString(),
        {QStringLiteral("Toutes les analyses confondues"), QStringLiteral("Par Groupe séparé LÉGENDÉS")}, 1,
        e->Panel9);
    e->Button1 = nomme(new QPushButton(QStringLiteral("Calcul ->"), e->Panel9), "Button1");
    calcul->addWidget(e->RadioGroup2);
    calcul->addWidget(e->RadioGroup_tout_ou_groupe);
    calcul->addWidget(e->Button1);
    calcul->addStretch(1);
    milieu->addLayout(calcul);

    auto* colonne = new QVBoxLayout;
    colonne->addWidget(nomme(new QLabel(QStringLiteral("Extraire le caractère "), e->Panel9), "Label6"));
    e->ComboBox1 = nomme(new QComboBox(e->Panel9), "ComboBox1");
    e->ComboBox1->setMaxVisibleItems(20);
    colonne->addWidget(e->ComboBox1);
    // Par_colonneClick passes the index plus one as the field number: the first item gives 1,
    // "mg/L et meq/L" gives 6 and the last gives 7. Inserting or moving an item shifts these
    // numbers.
    e->RadioGroup3 =
        new RadioGroup(QStringLiteral("RadioGroup3"), QString(),
                       {QStringLiteral("mg/L                ou 1ère valeur"),
                        QStringLiteral("meq/L              ou 2ème valeur "),
                        QStringLiteral("coef d'activité  ou 3ème ...."), QStringLiteral("activité mmol/L"),
                        QStringLiteral("FC"), QStringLiteral("mg/L et meq/L"), QStringLiteral("mmol/L")},
                       0, e->Panel9);
    colonne->addWidget(e->RadioGroup3);
    colonne->addWidget(nomme(new QLabel(QStringLiteral("pour l'ensemble des Groupes"), e->Panel9), "Label2"));
    e->Par_colonne = nomme(new QPushButton(QStringLiteral("Extraire ->"), e->Panel9), "Par_colonne");
    colonne->addWidget(e->Par_colonne);
    milieu->addLayout(colonne);
    d->addLayout(milieu);

    auto* bas = new QHBoxLayout;
    e->CheckBox7 = nomme(new QCheckBox(QStringLiteral("précision ->"), e->Panel9), "CheckBox7");
    e->CheckBox7->setChecked(true);
    e->Edit11 = nomme(new QLineEdit(QStringLiteral("5"), e->Panel9), "Edit11");
    e->Edit12 = nomme(new QLineEdit(QStringLiteral("2"), e->Panel9), "Edit12");
    for (QLineEdit* l : {e->Edit11, e->Edit12})
        l->setMaximumWidth(40);
    e->Label12 = nomme(new QLabel(QStringLiteral("-/-"), e->Panel9), "Label12");
    bas->addWidget(e->CheckBox7);
    bas->addWidget(e->Edit11);
    bas->addWidget(e->Edit12);
    bas->addWidget(nomme(new QLabel(QStringLiteral("décimales"), e->Panel9), "Label46"));
    bas->addStretch(1);
    bas->addWidget(e->Label12);
    d->addLayout(bas);
    e->Panel9->resize(720, 420);
    // A child still unhidden when the main window is first shown would appear along with it.
    e->Panel9->hide();

    connect(e->SpeedButton5, &QPushButton::clicked, this, &TForm1::SpeedButton5Click);
    // Clears the whole mark row, columns before TDS included, and sets the count back to 0.
    // Otherwise Label12 keeps the count of the last calculation, as clicks in the picker do not
    // update it.
    connect(e->Button4, &QPushButton::clicked, this, [this] {
        Grille& g = *extraits->colonnes;
        for (int c = 0; c < g.ColCount(); ++c)
            g.setCells(c, 1, QString());
        extraits->Label12->setText(QStringLiteral("0"));
    });
    // The mouse button and the modifiers are dropped: they make no difference to the marking.
    connect(e->StringGrid6, &VueGrille::celluleEnfoncee, this,
            [this](int c, int r, Qt::MouseButton, Qt::KeyboardModifiers) { StringGrid6MouseDown(c, r); });
    connect(e->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(e->Par_colonne, &QPushButton::clicked, this, &TForm1::Par_colonneClick);
}

// Shared by the button and the menu entry, this shows the panel or hides it. The choices are
// refreshed only on the way to visible.
void TForm1::Panel48Click()
{
    PanneauExtraits& e = *extraits;
    centrer_sur_form1(e.Panel9);
    e.Panel9->setVisible(!e.Panel9->isVisible());
    // A click has already toggled the checkable button, while the menu entry leaves it alone.
    // Taking the state from the panel itself keeps both paths right.
    e.Panel48->setChecked(e.Panel9->isVisible());
    if (!e.Panel9->isVisible()) return;

    // The column choices follow the table's layout.
    const QStringList& choix = projet_.tableau.colonnes_extraction;
    QStringList items;
    for (int i = 0; i < e.ComboBox1->count(); ++i)
        items << e.ComboBox1->itemText(i);
    // The list is rebuilt only when it differs from the table's, because clear() would lose the
    // user's current choice at each opening.
    if (items != choix) {
        e.ComboBox1->clear();
        e.ComboBox1->addItems(choix);
        e.ComboBox1->setCurrentIndex(projet_.tableau.colonne_extraction_choisie);
    }
    // With more than three entries, index 0 or no selection gives way to the fourth entry; an
    // index of 5 stays as it is.
    if (e.ComboBox1->count() > 3 && e.ComboBox1->currentIndex() <= 0) e.ComboBox1->setCurrentIndex(3);

    const Grille& table = projet_.tableau.analyses;
    Grille& g = *e.colonnes;
    g.setColCount(table.ColCount());
    // Only the headings are copied; this loop leaves the marks in row 1 alone.
    for (int c = 0; c < table.ColCount(); ++c)
        g.setCells(c, 0, table.Cells(c, 0));
    const int tds = table.colonneEntete(u"TDS");
    if (tds >= 0) {
        e.StringGrid6->setLeftCol(tds);
        e.StringGrid6->placer_cellule(tds, 1);
    }
}

// Closes the panel without going through Panel48Click, so the button has to be unchecked here as
// well.
void TForm1::SpeedButton5Click()
{
    extraits->Panel9->hide();
    extraits->Panel48->setChecked(false);
}

void TForm1::StringGrid6MouseDown(int col, int row)
{
    const int tds = projet_.tableau.analyses.colonneEntete(u"TDS");
    // Marks are accepted in row 1 only, from the TDS column on. With TDS in column 12, a click in
    // column 11 is ignored and one in column 12 toggles its mark. A table without TDS accepts
    // none.
    if (row != 1 || tds < 0 || col < tds) return;
    Grille& g = *extraits->colonnes;
    g.setCells(col, 1, g.estVide(col, 1) ? marque : QString());
}

void TForm1::Button1Click()
{
    PanneauExtraits& e = *extraits;
    OptionsStatistiques o;
    if (!precision_valide(e, o.chiffres, o.decimales)) return;
    o.mini_maxi = e.RadioGroup2->ItemIndex() == 0;
    o.par_groupe = e.RadioGroup_tout_ou_groupe->ItemIndex() == 1;
    o.precision = e.CheckBox7->isChecked();
    o.fichier = Label5->text();

    const Grille& table = projet_.tableau.analyses;
    const int tds = table.colonneEntete(u"TDS");
    QList<int> colonnes;
    // Both column counts bound the scan, since the table may have changed since the picker was
    // filled: with TDS at 12, 40 columns in the picker and 38 in the table, columns 12 to 37 are
    // read. Without TDS the loop does not start and the list stays empty.
    for (int c = std::max(tds, 0); tds >= 0 && c < e.colonnes->ColCount() && c < table.ColCount(); ++c)
        if (enlever_espaces(e.colonnes->cellule(c, 1)) == QLatin1String("x")) colonnes << c;
    e.Label12->setText(QString::number(colonnes.size()));

    const QStringList lignes = en_attente(
        [&] { return lignes_statistiques(table, projet_.nb_analyse, colonnes, projet_.tableau.legende, o); });
    const QString dossier = dossier_extraits();
    const QString nom = QStringLiteral("extrait.txt");
    if (ecrire_extrait(dossier + QLatin1Char('/') + nom, lignes, true)) montrer_extrait(dossier, nom);
}

void TForm1::Par_colonneClick()
{
    PanneauExtraits& e = *extraits;
    OptionsColonne o;
    if (!precision_valide(e, o.chiffres, o.decimales)) return;
    // The column is found by its heading because the combo box has its own list, whose indexes are
    // not the table's.
    o.colonne = projet_.tableau.analyses.colonneEntete(e.ComboBox1->currentText().trimmed());
    o.champ = e.RadioGroup3->ItemIndex() + 1;
    o.precision = e.CheckBox7->isChecked();
    {
        const Grille& t = projet_.tableau.analyses;
        const int ca = t.colonneEntete(u"Ca"), sio2 = t.colonneEntete(u"SiO2");
        // True for a column from Ca to SiO2, ends included, provided both headings exist in that
        // order. With Ca at 20 and SiO2 at 30, column 25 qualifies and column 31 does not. Only
        // the heading made by intitule_extrait depends on it.
        const bool ion = o.colonne >= 0 && ca >= 0 && sio2 >= ca && o.colonne >= ca && o.colonne <= sio2;
        o.intitule = intitule_extrait(e.ComboBox1->currentText(), o.champ, ion);
    }

    const ExtraitColonne x = en_attente([&] {
        return extrait_par_groupe(projet_.tableau.analyses, projet_.nb_analyse, projet_.tableau.legende, o);
    });
    // Nothing to write: the previous extract stays.
    if (x.brut.isEmpty()) {
        invite().afficher(QStringLiteral(
            " Aucun résultat trouvé, car le Libellé des Groupes utilisés ne doit pas être vide."));
        return;
    }
    const QString dossier = dossier_extraits();
    const QString nom = QStringLiteral("extrait2.txt");
    // The raw lines go to the same extrait.txt that Button1Click writes, so each replaces the
    // other's result. They skip the clipboard, which is kept for the final lines; if this write
    // fails, extrait2.txt is not touched.
    if (!ecrire_extrait(dossier + QStringLiteral("/extrait.txt"), x.brut, false)) return;
    if (!ecrire_extrait(dossier + QLatin1Char('/') + nom, x.final, true)) return;
    montrer_extrait(dossier, nom);
}
