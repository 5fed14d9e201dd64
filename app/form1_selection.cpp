/*
 * Connects the analyses grid and the legend grid to the project: painting, mouse presses, double
 * clicks, hover texts, bulk column fills and the questions that build legends or groups.
 * installer_selection comes first, since it sets the painters, the signal connections, and the
 * buttons and label that later handlers use without a null check. A press records its cell in
 * souris_col and souris_row and moves the current row of the model. The commands that follow read
 * that current row rather than the widget's own selection. Changes are made in projet_ by free
 * functions, after which the handlers repaint the grids.
 */
#include "app/demarrage.h"
#include "app/form1.h"
#include "app/form1_legende.h"
#include "core/langue.h"
#include "core/projet.h"
#include "core/selection.h"
#include "core/tableau.h"
#include "core/util_nombres.h"
#include "platform/invite.h"
#include "ui/commun/dessin_grille.h"
#include "ui/commun/u_message_dlg.h"
#include "ui/diagrammes/diag_piper.h"
#include "ui/widgets/groupe_radio.h"
#include "ui/widgets/vue_grille.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

namespace {

const QString CR2 = QStringLiteral("\r\r");

// The returned painter keeps references to the grid model and the settings, so both must outlive
// the widget it is given to. In return, a change in either shows at the next repaint without
// installing the painter again. An empty result from the drawing function is passed on as no
// style.
VueGrille::Peintre peintre(std::optional<DessinCellule> (*dessin)(const Grille&, const ReglagesFenetres&, int,
                                                                  int, Couleur),
                           Grille& g, const ReglagesFenetres& reglages)
{
    return [dessin, &g, &reglages](int col, int row) -> std::optional<VueGrille::StyleCellule> {
        const auto d = dessin(g, reglages, col, row, couleur_boutons_defaut);
        if (!d) return std::nullopt;
        return VueGrille::StyleCellule{en_qcolor(d->fond), en_qcolor(d->texte), d->gras, d->texte_affiche};
    };
}

QPushButton* panneau(const QString& nom, const QString& texte, QWidget* parent)
{
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(nom);
    return b;
}

// The extra fields of the question box, shown for one question.
void champs_question(bool montrer)
{
    // Both question handlers can run without Form9; they then keep their default values.
    if (!Form9) return;
    for (QWidget* w : std::initializer_list<QWidget*>{Form9->Edit1, Form9->Label3})
        w->setVisible(montrer);
}

} // namespace

void TForm1::installer_selection()
{
    Tableau& t = projet_.tableau;
    StringGrid1->setPeintre(peintre(&dessin_cellule_tableau, t.analyses, projet_.reglages));
    StringGrid2->setPeintre(peintre(&dessin_cellule_legende, t.legende, projet_.reglages));
    StringGrid1->activerSouris();
    StringGrid2->activerSouris();
    connect(StringGrid1, &VueGrille::celluleEnfoncee, this,
            [this](int c, int r, Qt::MouseButton b, Qt::KeyboardModifiers m) {
                StringGrid1MouseDown(b, m, c, r);
            });
    connect(StringGrid1, &VueGrille::celluleDoubleCliquee, this, [this](int c, int r) {
        // Where the double click's first press was.
        souris_col = c;
        souris_row = r;
        Grille& g = projet_.tableau.analyses;
        // Row 0 holds the headers and never becomes the current row. The row is set before
        // StringGrid1DblClick because the toggle made there acts on the model's Row, not on
        // souris_row.
        if (r > 0 && r < g.RowCount()) g.Row = r;
        StringGrid1DblClick();
    });
    connect(StringGrid1, &VueGrille::celluleSurvolee, this, &TForm1::StringGrid1MouseMove);
    connect(
        StringGrid2, &VueGrille::celluleEnfoncee, this,
        [this](int c, int r, Qt::MouseButton b, Qt::KeyboardModifiers) { StringGrid2MouseDown(b, c, r); });

    QWidget* cote = StringGrid2->parentWidget();
    auto* rangee = new QHBoxLayout;
    Panel23 = panneau(QStringLiteral("Panel23"), QStringLiteral("Nom/Libellé => Légende"), cote);
    Panel65 = panneau(QStringLiteral("Panel65"), QStringLiteral("Echantillons => Légende"), cote);
    Panel24 = panneau(QStringLiteral("Panel24"), QStringLiteral("=> 1..30"), cote);
    Label42 = new QLabel(cote);
    Label42->setObjectName(QStringLiteral("Label42"));
    for (QWidget* w : std::initializer_list<QWidget*>{Panel23, Panel65, Panel24, Label42})
        rangee->addWidget(w);
    // The row of buttons goes just under the legend grid: with the grid at index 2 it is inserted
    // at 3. Were the grid not directly in this layout, indexOf would give -1 and the row would go
    // to the top.
    if (auto* d = qobject_cast<QBoxLayout*>(cote->layout()))
        d->insertLayout(d->indexOf(StringGrid2) + 1, rangee);
    // The button passes itself as Sender, which is how Button15Click tells the two commands apart.
    connect(Panel23, &QPushButton::clicked, this, [this] { Button15Click(Panel23); });
    connect(Panel65, &QPushButton::clicked, this, [this] { Button15Click(Panel65); });
    connect(Panel24, &QPushButton::clicked, this, &TForm1::Button22Click);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
}

void TForm1::StringGrid1MouseDown(Qt::MouseButton bouton, Qt::KeyboardModifiers touches, int col, int row)
{
    // A press that extends the selection leaves the cells alone.
    if (touches & (Qt::ShiftModifier | Qt::ControlModifier)) return;
    Grille& g = projet_.tableau.analyses;
    // Recorded for the header too, where the current row stays as it was: a press on row 0 with
    // row 5 current gives souris_row 0 and Row 5.
    souris_col = col;
    souris_row = row;
    if (row > 0 && row < g.RowCount()) {
        g.Row = row;
        if (col >= 0) g.Col = col;
        StringGrid1->repeindre();
    }
    if (bouton == Qt::LeftButton) {
        if (Form3 && Form3->isVisible()) maj_piper_ligne(projet_, row);
        // "Modification par cellule" types values in the entry box, except in "Groupe".
        if (const auto* par_cellule =
                findChild<QRadioButton*>(QStringLiteral("Modif_cellule_RadioButton1"))) {
            // With the cell mode checked, a press in "Groupe" leaves key editing on and a press in
            // another column turns it off. Unchecked, keys edit in place everywhere. The triggers
            // are set again at each plain left press, so they follow the column just pressed.
            const bool sur_place = col == g.colonneEntete(u"Groupe") || !par_cellule->isChecked();
            const auto frappe = QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed;
            StringGrid1->setEditTriggers(sur_place ? frappe : QAbstractItemView::NoEditTriggers);
        }
    } else if (!question_colonne(projet_, col, g.Row) && bouton == Qt::RightButton && col >= 0 &&
               g.Row <= projet_.nb_analyse) {
        // Reached by a right press when question_colonne has returned false for the column. The
        // row asked about is the current one, so a press on the header concerns the sample
        // selected before it. Rows beyond nb_analyse are left out.
        const QChar r = question_phreeqc_ligne(projet_, g.Row);
        if ((r == u'O' || r == u'N') && crochet_traite_phreeqc) crochet_traite_phreeqc(r, g.Row, g.Row);
    }
    StringGrid1->repeindre();
}

void TForm1::StringGrid1DblClick()
{
    Grille& g = projet_.tableau.analyses;
    // A header double click is about frozen columns, so it is handled before the cell cases. A
    // negative count means that the frozen columns stay as they are.
    if (souris_row == 0) {
        const int fixes = colonnes_figees_apres_double_clic(souris_col, g.FixedCols());
        if (fixes >= 0) g.setFixedCols(fixes);
    } else if (saisie_dans_edit1(souris_col, souris_row)) {
        vers_edit1(QString());
    } else if (souris_row >= 1 && souris_col >= 1) {
        inverse_groupe_ou_aff(souris_col);
    }
}

void TForm1::StringGrid1MouseMove(int col, int row)
{
    ContexteExplication ctx;
    // Without the Edit3 field the context keeps its default reference temperature.
    if (const auto* edit3 = findChild<QLineEdit*>(QStringLiteral("Edit3")))
        ctx.temperature_reference = edit3->text();
    ctx.CO = options.CO;
    ctx.tds_sans_sio2 = TDSsansSiO21 && TDSsansSiO21->isChecked();
    // When the cell has no explanation nothing is sent, so this handler does not clear the text
    // shown before.
    if (const auto lignes =
            explication_cellule(projet_.tableau.analyses, projet_.tableau.legende, col, row, ctx))
        afficher_explication(*lignes);
}

void TForm1::selection_touche_relachee(int touche, bool chiffre_du_pave)
{
    // A true result is signalled by a beep; the grid is repainted in both cases.
    if (touche_relachee_selection(projet_, touche, chiffre_du_pave)) QApplication::beep();
    StringGrid1->repeindre();
}

// The leading :: in the body selects the free function. Without it the name would resolve to this
// one-argument method and the call would not compile.
void TForm1::inverse_groupe_ou_aff(int colonne)
{
    ::inverse_groupe_ou_aff(projet_, colonne, projet_.tableau.analyses.Row);
    StringGrid1->repeindre();
}

// This and the similar methods below change the project without repainting, so the caller has to
// refresh the grid.
void TForm1::XY_tous(const QString& valeur)
{
    remplir_colonne(projet_, QStringLiteral("XY"), valeur);
}
void TForm1::Korjinski_tous(const QString& valeur)
{
    remplir_colonne(projet_, QStringLiteral("Korjinski"), valeur);
}
void TForm1::Stat_tous(const QString& valeur)
{
    remplir_colonne(projet_, QStringLiteral("Stat"), valeur);
}
void TForm1::Phreeq_tous(const QString& valeur)
{
    remplir_colonne(projet_, QStringLiteral("Phreeq"), valeur);
}
void TForm1::Piper_tous(const QString& valeur)
{
    remplir_colonne(projet_, QStringLiteral("Piper"), valeur);
}
// The current row goes along with the reply, unlike the fills above, which need just a column and
// a value.
void TForm1::stiff_tous(QChar reponse)
{
    ::stiff_tous(projet_, reponse, projet_.tableau.analyses.Row);
}
void TForm1::Schoeller_tous(QChar reponse)
{
    ::schoeller_tous(projet_, reponse, projet_.tableau.analyses.Row);
}
void TForm1::groupe_tous(const QString& valeur)
{
    ::groupe_tous(projet_, valeur);
}

void TForm1::StringGrid2MouseDown(Qt::MouseButton bouton, int col, int row)
{
    Grille& l = projet_.tableau.legende;
    if (row >= 1 && row < l.RowCount()) {
        l.Row = row;
        if (col >= 1) {
            // The legend leaves row selection for cell editing.
            l.Col = col;
            StringGrid2->setSelectionBehavior(QAbstractItemView::SelectItems);
        }
    }
    // Reads the current legend row, not the pressed one: a press on the header leaves the label on
    // the legend selected before.
    Label42->setText(l.Cells(0, l.Row));
    if (bouton == Qt::RightButton && row >= 1 && (col == 2 || col == 3)) invite().afficher(ww(935));
    StringGrid2->repeindre();
    StringGrid1->repeindre();
}

// Serves both legend buttons. In either question 'O' means names and 'N' means labels, hence the r
// == u'N' flag passed on and the radio index 1 for labels. Another reply leaves the project
// unchanged.
void TForm1::Button15Click(QObject* Sender)
{
    const QString titre = ww(170) + QStringLiteral(" 30 ") + ww(171);
    const QString noms = ww(450);
    const QString libelles = ww(1465);
    if (Sender == Panel23) {
        const QChar r =
            invite().message_dlg(titre, QStringLiteral("ONE"),
                                 ww(172) + CR2 + ww(173) + QStringLiteral(" 30 ") + ww(174), noms, libelles);
        if (r == u'O' || r == u'N') {
            // The analyses' groups change too: "Annuler la dernière modification" puts them back.
            if (outils_legende) sauver_groupes();
            copier_noms_vers_legende(projet_, r == u'N');
            // Grouping by legend later matches what the legends were made of.
            if (outils_legende) outils_legende->RadioGroup9->setItemIndex(r == u'N' ? 1 : 0);
        }
    } else {
        // Fewest samples that make a group when legends are made from the names.
        int seuil_groupe = 2;
        // These starting values also serve when there is no Form9: a threshold of 2 and an empty
        // length.
        QString seuil = QString::number(seuil_groupe);
        QString longueur;
        if (Form9) {
            Form9->Edit1->setText(seuil);
            Form9->Label3->setText(ww(937));
            Form9->Edit2->clear();
            Form9->Label5->setText(ww(1109));
            Form9->Label4->setText(ww(1110));
            for (QWidget* w : std::initializer_list<QWidget*>{Form9->Edit2, Form9->Label4, Form9->Label5})
                w->show();
            champs_question(true);
        }
        const QChar r =
            invite().message_dlg(titre, QStringLiteral("ONE"), ww(172) + CR2 + ww(867), noms, libelles);
        // The fields are read once the question has been answered, and hidden whatever the reply,
        // so that they don't appear in the next question that uses the same box.
        if (Form9) {
            seuil = Form9->Edit1->text();
            longueur = Form9->Edit2->text();
            for (QWidget* w : std::initializer_list<QWidget*>{Form9->Edit2, Form9->Label4, Form9->Label5})
                w->hide();
            champs_question(false);
        }
        seuil_groupe = static_cast<int>(str_en_entier(seuil));
        if (r == u'O' || r == u'N') {
            const int nb = groupe_echantillons_vers_legende(projet_, r == u'N', longueur, seuil_groupe);
            // The grouping panel opens set for the legends just made: names or
            // labels, compared whole or by their first letters.
            if (outils_legende && nb > 0) {
                outils_legende->RadioGroup9->setItemIndex(r == u'N' ? 1 : 0);
                // A length of "3" selects index 1, comparison by first letters. An empty or blank
                // field selects index 0, whole names.
                outils_legende->RadioGroup10->setItemIndex(longueur.trimmed().isEmpty() ? 0 : 1);
                // Panel55Click is called just when Panel60 is hidden; a panel already open is left
                // alone.
                if (outils_legende->Panel60->isHidden()) Panel55Click();
            }
        }
    }
    StringGrid1->repeindre();
    StringGrid2->repeindre();
}

// Proposes the number of filled legends as the length of the cycle and lets the user change it.
// With 5 filled legends the question shows 5; typing 3 makes k 3, and without Form9 it stays 5.
void TForm1::Button22Click()
{
    int k = nb_legendes_remplies(projet_);
    if (Form9) {
        Form9->Edit1->setText(QString::number(k));
        Form9->Label3->setText(ww(721));
        champs_question(true);
    }
    const QChar r = invite().message_dlg(
        ww(170), QStringLiteral("OE"),
        ww(688) + CR2 + ww(689) + u' ' + QString::number(k) + QStringLiteral(" ?"), ww(1971), QString());
    // The typed number replaces k before the reply is tested, but it has an effect only with 'O'.
    // The fields are hidden on a refusal too.
    if (Form9) {
        k = static_cast<int>(str_en_entier(Form9->Edit1->text()));
        champs_question(false);
    }
    // The current row is passed with the cycle length, so the row selected in the grid matters to
    // this command.
    if (r == u'O') groupes_cycliques(projet_, k, projet_.tableau.analyses.Row);
    StringGrid1->repeindre();
}
