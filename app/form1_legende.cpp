/*
 * Builds the tools beside the legend of groups and carries out their actions: editing in place,
 * clearing, sorting, copying, pasting, and assigning groups to samples from a floating panel. A
 * handler that alters the tables works on projet_, marks it as modified and repaints the grids
 * concerned; FormClick then tells the rest of the program that the legend changed. Grouping and
 * clearing the assignments first take a snapshot in outils_legende, which Panel62Click can restore
 * once. construire_outils_legende must come first, because the handlers rely on outils_legende.
 */
#include "app/form1_legende.h"
#include "core/projet.h"

#include "app/form1_extraits.h"
#include "core/langue.h"
#include "core/selection.h"
#include "core/tableau.h"
#include "platform/dossiers.h"
#include "platform/fichier_texte.h"
#include "platform/invite.h"
#include "ui/fenetres/bloc_notes.h"
#include "ui/widgets/vue_grille.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace {

QPushButton* panneau(const char* nom, const QString& texte, const QString& bulle, QWidget* parent)
{
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QLatin1String(nom));
    b->setToolTip(bulle);
    return b;
}

bool dans(const QWidget* w, const QWidget* conteneur)
{
    // isAncestorOf does not count a widget as its own ancestor, which is why equality is tested
    // too. A null on either side gives false, so focus leaving for no widget at all counts as
    // leaving the grid.
    return w && conteneur && (w == conteneur || conteneur->isAncestorOf(w));
}

// A press on the main window's own background.
class ClicFond : public QObject {
public:
    ClicFond(std::function<void()> clic, QObject* parent) : QObject(parent), clic_(std::move(clic)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress) clic_();
        // Returning false lets the press go on to its normal handling.
        return false;
    }

private:
    std::function<void()> clic_;
};

} // namespace

void TForm1::construire_outils_legende()
{
    // A second call stops here; otherwise the buttons, the focus connection and the event filter
    // would be doubled and each action would run twice.
    if (outils_legende) return;
    auto* o = outils_legende = new OutilsLegende(this);
    QWidget* cote = StringGrid2->parentWidget();
    auto* rangee = new QHBoxLayout;
    o->Panel53 = panneau("Panel53", QStringLiteral("Effacer"),
                         QStringLiteral("à partir de la position courante"), cote);
    o->Panel67 = panneau("Panel67", QStringLiteral("Trier"), QString(), cote);
    o->Panel56 = panneau("Panel56", QStringLiteral("Coller"), QString(), cote);
    o->Panel57 = panneau("Panel57", QStringLiteral("Copier"), QString(), cote);
    o->Panel55 = panneau("Panel55", QStringLiteral("Grouper"), QString(), cote);
    o->Panel55->setCheckable(true);
    const std::pair<QPushButton*, void (TForm1::*)()> boutons[] = {{o->Panel53, &TForm1::Panel53Click},
                                                                   {o->Panel67, &TForm1::Panel67Click},
                                                                   {o->Panel56, &TForm1::Panel56Click},
                                                                   {o->Panel57, &TForm1::Panel57Click},
                                                                   {o->Panel55, &TForm1::Panel55Click}};
    for (auto [b, clic] : boutons) {
        // The current legend row stays the one the user chose.
        b->setFocusPolicy(Qt::NoFocus);
        rangee->addWidget(b);
        connect(b, &QPushButton::clicked, this, clic);
    }
    if (auto* d = qobject_cast<QBoxLayout*>(cote->layout())) {
        // Below the legend and the row of its selection panels.
        const int i = d->indexOf(StringGrid2);
        // With the legend at index 3, the buttons go in at 5 when Panel23 and its row exist, and
        // at 4 otherwise.
        d->insertLayout(i + (Panel23 ? 2 : 1), rangee);
    }

    // Belongs to no layout; Panel56Click sizes and places it each time it is shown.
    o->Memo1 = new QPlainTextEdit(this);
    o->Memo1->setObjectName(QStringLiteral("Memo1"));
    o->Memo1->setReadOnly(true);
    o->Memo1->hide();

    o->Panel60 = cadre_flottant("Panel60", QColor(255, 240, 200), this);
    auto* d = new QVBoxLayout(o->Panel60);
    o->RadioGroup9 = new RadioGroup(QStringLiteral("RadioGroup9"), QStringLiteral("en fonction des..."),
                                    {QStringLiteral("Noms"), QStringLiteral("Libellés")}, 0, o->Panel60);
    o->CheckBox6 = new QCheckBox(QStringLiteral("majuscule = minuscule"), o->Panel60);
    o->CheckBox6->setObjectName(QStringLiteral("CheckBox6"));
    o->CheckBox6->setChecked(true);
    // Panel61Click casts the chosen index to ModeCorrespondance, so the order of these items has
    // to follow that enumeration.
    o->RadioGroup10 =
        new RadioGroup(QStringLiteral("RadioGroup10"), QString(),
                       {QStringLiteral("égalité complète"), QStringLiteral("égalité partielle du début"),
                        QStringLiteral("légende du groupe inclu dans le nom/libellé")},
                       0, o->Panel60);
    // Index 1 restricts the grouping to samples that have no group yet.
    o->RadioGroup11 = new RadioGroup(
        QStringLiteral("RadioGroup11"), QStringLiteral("cible "),
        {QStringLiteral("tous les échantillons"), QStringLiteral("non affectés à un groupe")}, 0, o->Panel60);
    o->Panel61 = panneau("Panel61", QStringLiteral("Traiter "), QString(), o->Panel60);
    o->Panel62 =
        panneau("Panel62", QStringLiteral("Annuler la dernière modification"), QString(), o->Panel60);
    o->Panel63 = panneau("Panel63", QStringLiteral("désaffecter tout (groupe=vide)"), QString(), o->Panel60);
    o->SpeedButton4 = panneau("SpeedButton4", QStringLiteral("X"), QString(), o->Panel60);
    auto* haut = new QHBoxLayout;
    haut->addWidget(o->RadioGroup9, 1);
    haut->addWidget(o->SpeedButton4, 0, Qt::AlignTop);
    d->addLayout(haut);
    for (QWidget* w : std::initializer_list<QWidget*>{o->CheckBox6, o->RadioGroup10, o->RadioGroup11,
                                                      o->Panel61, o->Panel62, o->Panel63})
        d->addWidget(w);
    connect(o->Panel61, &QPushButton::clicked, this, &TForm1::Panel61Click);
    connect(o->Panel62, &QPushButton::clicked, this, &TForm1::Panel62Click);
    connect(o->Panel63, &QPushButton::clicked, this, &TForm1::Panel63Click);
    connect(o->SpeedButton4, &QPushButton::clicked, this, &TForm1::SpeedButton4Click);
    o->Panel60->adjustSize();
    o->Panel60->hide();

    if (Fichiersannexes1) {
        o->ListedecorrespondancedescolonnesCaCalciumetc1 = Fichiersannexes1->addAction(
            QStringLiteral("Liste complémentaire de correspondance des colonnes (Ca=Ca++=Calcium etc,,,)"));
        o->ListedecorrespondancedescolonnesCaCalciumetc1->setObjectName(
            QStringLiteral("ListedecorrespondancedescolonnesCaCalciumetc1"));
        connect(o->ListedecorrespondancedescolonnesCaCalciumetc1, &QAction::triggered, this,
                &TForm1::ListedecorrespondancedescolonnesCaCalciumetc1Click);
    }

    // Entering and leaving the legend, its editor included.
    const QPointer<VueGrille> grille(StringGrid2);
    // The connection has o as its context and ends with it.
    connect(qApp, &QApplication::focusChanged, o, [this, grille](QWidget* avant, QWidget* apres) {
        // Not while the grid or the main window is being destroyed.
        if (!qobject_cast<VueGrille*>(grille.data()) || !qobject_cast<TForm1*>(grille->window())) return;
        // When focus passes between the grid and its own cell editor, both values are true and
        // neither handler runs, so opening an editor does not end the edit.
        const bool etait = dans(avant, grille), est = dans(apres, grille);
        if (!etait && est) StringGrid2Enter();
        if (etait && !est) StringGrid2Exit();
    });
    // touche is a reference, so the 0 written after F9 reaches the caller; other keys pass
    // unchanged.
    StringGrid2->sur_touche_enfoncee = [this](int& touche, Qt::KeyboardModifiers) {
        if (touche != Qt::Key_F9) return;
        StringGrid2KeyDown(touche);
        touche = 0;
    };
    StringGrid2->sur_edition_validee = [this](int, int) { projet_.donnees_modifiees = true; };
    // The filter sees only events that reach fond_ itself: a press accepted by a child widget does
    // not trigger it.
    fond_->installEventFilter(new ClicFond([this] { FormClick(); }, o));
    // The hook is reached through a function and may outlive this window; the QPointer turns null
    // with the window, and the call then does nothing.
    crochet_legende_modifiee() = [moi = QPointer<TForm1>(this)] {
        if (moi) moi->FormClick();
    };
}

// The legend can be edited in place only while it holds the focus; StringGrid2Exit turns this off
// again.
void TForm1::StringGrid2Enter()
{
    StringGrid2->setEditionEnPlace(true);
    outils_legende->edition = true;
}

void TForm1::StringGrid2Exit()
{
    // The open editor is ended before editing is switched off, and FormClick comes last, so
    // listeners read the legend once the edit is over.
    StringGrid2->terminer_edition();
    StringGrid2->setEditionEnPlace(false);
    StringGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    outils_legende->edition = false;
    FormClick();
}

// Only sends the notice and stores nothing, so it can be called when nothing has changed, as on
// leaving the legend. After a change it must come last, or the listeners would read the old
// legend.
void TForm1::FormClick()
{
    // The diagram windows take the legend into their group tables.
    emit projet_.avis.change(ChangementProjet::legende, 0);
}

void TForm1::StringGrid2KeyDown(int touche)
{
    if (touche != Qt::Key_F9) return;
    Grille& l = projet_.tableau.legende;
    // The question quotes column 1 of the current row, with "< > " standing for an empty cell.
    const QString s = l.Cells(1, l.Row);
    if (!invite().confirmer((s.isEmpty() ? QStringLiteral("< > ") : s) + ww(303))) return;
    // The project is marked and the notice sent only when recopier_legende returns true; the grid
    // is repainted either way.
    if (recopier_legende(l, l.Row)) {
        projet_.donnees_modifiees = true;
        FormClick();
    }
    StringGrid2->repeindre();
}

void TForm1::Panel53Click()
{
    // Two answers: the action, named, and "Annuler".
    if (invite().message_dlg(ww(170), QStringLiteral("OE"), ww(813), ww(292), QString()) != QLatin1Char('O'))
        return;
    // Starts at the current row, as the button's tooltip says. Any answer other than "O" has
    // already returned with nothing changed.
    effacer_legendes(projet_.tableau.legende, projet_.tableau.legende.Row);
    projet_.donnees_modifiees = true;
    FormClick();
    StringGrid2->repeindre();
}

void TForm1::Panel67Click()
{
    if (!invite().confirmer(ww(936) + QStringLiteral(" ?\n\n") + ww(1962))) return;
    // The analyses are handed over along with the legend, so both grids are repainted afterwards.
    trier_legendes(projet_.tableau.legende, projet_.tableau.legende.Row, &projet_.tableau.analyses,
                   projet_.nb_analyse);
    projet_.donnees_modifiees = true;
    FormClick();
    StringGrid1->repeindre();
    StringGrid2->repeindre();
}

void TForm1::Panel56Click()
{
    QPlainTextEdit* memo = outils_legende->Memo1;
    // What is about to be pasted, beside the question.
    memo->setPlainText(QGuiApplication::clipboard()->text());
    // At most 400 high, with 40 left free in a low window: a height of 700 gives 400, a height of
    // 300 gives 260.
    memo->resize(480, std::min(height() - 40, 400));
    memo->move(width() / 2 + 160, (height() - memo->height()) / 2);
    memo->raise();
    memo->show();
    const QChar r = invite().message_dlg(
        QStringLiteral(" Récupérer la liste des groupes du presse-papier"), QStringLiteral("OE"),
        QStringLiteral(" DEBUT DU COLLAGE à PARTIR DU GROUPE COURANT.\n\n Vérifier la cohérence..."),
        ww(1970), QString());
    memo->hide();
    if (r != QLatin1Char('O')) return;
    // Takes the lines from the memo and not from the clipboard again, so what is pasted is what
    // the user saw, even if the clipboard changed while the question was open. hide does not empty
    // the memo.
    coller_legendes(projet_.tableau.legende, projet_.tableau.legende.Row,
                    decouper_lignes(memo->toPlainText()));
    projet_.donnees_modifiees = true;
    FormClick();
    StringGrid2->repeindre();
}

void TForm1::Panel57Click()
{
    const QStringList l = legendes_a_copier(projet_.tableau.legende);
    // Each line ends with a newline, the last one included: A and B give A, newline, B, newline.
    // An empty list gives empty text rather than a lone newline.
    QGuiApplication::clipboard()->setText(l.isEmpty() ? QString()
                                                      : l.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    invite().afficher(QStringLiteral("le tableau des groupes est copié dans le presse-papier"));
    projet_.donnees_modifiees = true;
}

void TForm1::Panel55Click()
{
    QFrame* panneau = outils_legende->Panel60;
    centrer_sur_form1(panneau);
    // Shown or hidden by its own state, whether the main window is on screen or not.
    panneau->setVisible(panneau->isHidden());
    // The button is checkable and flips by itself on a click; this sets it to the panel's real
    // state so the two cannot drift apart.
    outils_legende->Panel55->setChecked(!panneau->isHidden());
}

void TForm1::SpeedButton4Click()
{
    outils_legende->Panel60->hide();
    // setChecked does not emit clicked, so releasing the button here does not open the panel
    // again.
    outils_legende->Panel55->setChecked(false);
}

// Call it before the change to be undone. It replaces the previous snapshot, so there is a single
// level of undo.
void TForm1::sauver_groupes()
{
    outils_legende->sauvegarde =
        SauvegardeGroupes::prendre(projet_.tableau.analyses, projet_.nb_analyse, projet_.tableau.legende);
}

void TForm1::Panel61Click()
{
    OutilsLegende& o = *outils_legende;
    sauver_groupes();
    OptionsGrouper options;
    // This answer does not cancel anything: a refusal still runs the grouping, only without
    // emptying the groups first.
    options.vider_d_abord = invite().confirmer(ww(1119) + QStringLiteral("\n\n") + ww(1120) +
                                               QStringLiteral("\n\n") + ww(1121) + QLatin1Char('\n'));
    options.par_libelle = o.RadioGroup9->ItemIndex() == 1;
    options.sans_casse = o.CheckBox6->isChecked();
    // The clamp keeps the cast within the three modes; with nothing selected, -1 becomes 0,
    // complete equality.
    options.mode = static_cast<ModeCorrespondance>(std::clamp(o.RadioGroup10->ItemIndex(), 0, 2));
    options.non_affectes = o.RadioGroup11->ItemIndex() == 1;
    const ResultatGrouper r =
        grouper_par_noms(projet_.tableau.analyses, projet_.nb_analyse, projet_.tableau.legende, options);
    projet_.donnees_modifiees = true;
    StringGrid1->repeindre();
    invite().afficher(QString::number(r.correspondances) + QStringLiteral("  correspondances  trouvées et ") +
                      QString::number(r.modifications) + QStringLiteral(" modifications effectuées"));
}

void TForm1::Panel62Click()
{
    OutilsLegende& o = *outils_legende;
    // No snapshot has been taken yet, or the last one was already used by an undo.
    if (o.sauvegarde.vide()) {
        invite().afficher(ww(1851));
        return;
    }
    if (invite().message_dlg(QStringLiteral(" restaurer l'affectation précédente"), QStringLiteral("OE"),
                             QString(), ww(2278), QString()) != QLatin1Char('O'))
        return;
    // Restores both the samples' groups and the legend, hence the notice and the two repaints
    // below. The returned count is reported only when it is above zero.
    const int perdus =
        o.sauvegarde.restaurer(projet_.tableau.analyses, projet_.nb_analyse, projet_.tableau.legende);
    // Undone once: a second undo would throw away what was done since.
    o.sauvegarde = SauvegardeGroupes();
    projet_.donnees_modifiees = true;
    FormClick();
    StringGrid1->repeindre();
    StringGrid2->repeindre();
    if (perdus > 0) invite().afficher(ww(1852).arg(perdus));
}

void TForm1::Panel63Click()
{
    const QChar r = invite().message_dlg(
        QStringLiteral(" Désaffecter tous les échantillons "), QStringLiteral("OE"),
        QStringLiteral(" Les cellules \"Groupe\" seront vidées\n\n continuer ?"), ww(1969), QString());
    if (r != QLatin1Char('O')) return;
    // Taken after the confirmation, so that a refusal leaves the earlier snapshot available to
    // Panel62Click.
    sauver_groupes();
    Grille& table = projet_.tableau.analyses;
    const int groupe = table.colonneEntete(u"Groupe");
    if (groupe < 0) return;
    {
        // The inner block ends the life of lot before the grid is repainted.
        Grille::Lot lot(table);
        // Row 0 is skipped as the header, and the second test guards against a count larger than
        // the grid: 10 analyses in a grid of 8 rows clears rows 1 to 7.
        for (int i = 1; i <= projet_.nb_analyse && i < table.RowCount(); ++i)
            table.setCells(groupe, i, QString());
    }
    projet_.donnees_modifiees = true;
    StringGrid1->repeindre();
}

void TForm1::ListedecorrespondancedescolonnesCaCalciumetc1Click()
{
    // Three answers are offered, and only "O" goes on to the file.
    if (invite().message_dlg(ww(814), QStringLiteral("ONE"), QLatin1Char('\n') + ww(815), ww(286), ww(287)) !=
        QLatin1Char('O'))
        return;
    const QString nom = QStringLiteral("Vellarin_correspondance.txt");
    // The user edits a copy of the shipped file in the program folder, which then takes its place.
    const QString copie = rep_programme() + nom;
    const QString livre = chercher_fichier_programme(nom);
    // An existing copy is left alone, so the user's earlier edits are not overwritten. QFile::copy
    // carries the permissions over, so a copy of a read-only file needs the owner's write
    // permission added before it can be edited.
    if (!QFile::exists(copie) && QFile::exists(livre) && QFile::copy(livre, copie))
        QFile::setPermissions(copie, QFile::permissions(copie) | QFileDevice::WriteOwner);
    blocnote(rep_programme_sans_barre(), nom);
}
