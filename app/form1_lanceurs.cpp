/*
 * Creates the launcher buttons, the table navigation and the Diagrammes menu, and opens the
 * diagram windows from them. Apart from the CHD window, a launcher goes through lancer_fenetre,
 * which disables the main window, saves and shows the target; the launcher then has it drawn where
 * it has a drawing. retour_du_diagramme is the way back and enables the main window again. The
 * navigation handlers compute a column and leave the bounds to montrer_colonne. The large table
 * follows the tick of GrandTableau1, so construire_lanceurs must run before anything calls
 * taille_tableau.
 */
#include "app/demarrage.h"
#include "app/form1.h"
#include "app/liaisons_diagrammes.h"
#include "core/colonnes.h"
#include "core/grille.h"
#include "core/projet.h"
#include "core/tableau.h"
#include "io/lecture_fichiers.h"
#include "render/dessin.h"
#include "ui/commun/diag_base.h"
#include "ui/diagrammes/diag_piper.h"
#include "ui/diagrammes/diag_schoeller.h"
#include "ui/diagrammes/diag_stadler.h"
#include "ui/diagrammes/diag_stiff.h"
#include "ui/graphes/diag_xy.h"
#include "ui/graphes/korjinski.h"
#include "ui/graphes/module_chd.h"
#include "ui/graphes/ph.h"
#include "ui/graphes/riverside_wilcox.h"
#include "ui/graphes/stat.h"
#include "ui/widgets/couche_flux.h"
#include "ui/widgets/groupe_radio.h"
#include "ui/widgets/vue_grille.h"

#include <QAbstractButton>
#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>

namespace {

QPushButton* panneau(const QString& nom, const QString& texte, QWidget* parent)
{
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(nom);
    // Without focus, a click leaves the keyboard where it was, for example in the table.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The screen drawing of a window that has one; the others only show.
void dessiner_ecran(QWidget* f)
{
    // A dynamic_cast of a null pointer gives null, so a window that does not exist is passed over
    // like one of another type.
    if (auto* d = dynamic_cast<TFormDiagramme*>(f)) d->graphe(QLatin1Char('E'));
}

// The XY window opened, drawn, on its axes.
void ouvrir_xy(TForm1& f, const std::function<void()>& avant)
{
    // The avant callback runs inside lancer_fenetre, which returns early when Form2 is null. The
    // callbacks passed here can therefore use Form2 without a test, and their axes are in place
    // before the drawing below.
    f.lancer_fenetre(Form2, true, avant);
    // "Stat", set by ouvrir_xy_sur just before the call, survives here; any other origin becomes
    // "Diag_eaux".
    if (f.options.origine_xy != QLatin1String("Stat")) f.options.origine_xy = QStringLiteral("Diag_eaux");
    if (Form2) Form2->dessiner_a_l_ouverture();
}

} // namespace

void TForm1::construire_lanceurs()
{
    // A second call does nothing, so the buttons, the menu and their connections exist once.
    if (Panel_lanceurs) return;
    Panel_lanceurs = new QWidget(this);
    Panel_lanceurs->setObjectName(QStringLiteral("Panel_lanceurs"));
    // Launchers that wrap where the window is narrow, then the navigation on
    // two rows of its own.
    auto* flux = new CoucheFlux(Panel_lanceurs, 2, 2);
    auto* navigation = new QWidget(Panel_lanceurs);
    navigation->setObjectName(QStringLiteral("Panel_navigation"));
    auto* grille = new QGridLayout(navigation);
    grille->setContentsMargins(12, 0, 0, 0);
    grille->setSpacing(2);
    // Each row holds a reference to the member pointer, which the loop below fills. The order
    // matters: the diagram launchers come first, then the navigation buttons.
    const struct {
        QPushButton*& panneau;
        const char* nom;
        QString texte;
        void (TForm1::*action)();
    } lanceurs[] = {
        {Panel_piper, "Panel_piper", QStringLiteral("Piper"), &TForm1::piper},
        {Roches_Panel59, "Roches_Panel59", QStringLiteral("Ternaires"), &TForm1::Roches_Panel59Click},
        {Panel15, "Panel15", QStringLiteral("Schöeller Berkaloff"), &TForm1::SchoellerBoutonClick},
        {Panel16, "Panel16", QStringLiteral("Stiff"), &TForm1::StiffBoutonClick},
        {StadlerPanel54, "StadlerPanel54", QStringLiteral("Stabler"), &TForm1::StadlerPanel54Click},
        {Panel17, "Panel17", QStringLiteral("graphes binaires XY"), &TForm1::autres_Button8Click},
        {Panel66_durov, "Panel66_durov", QStringLiteral("Durov"), &TForm1::Panel66_durovClick},
        {Panel66_chadah, "Panel66_chadah", QStringLiteral("Chadah"), &TForm1::Panel66_chadahClick},
        {Panel18, "Panel18", QStringLiteral("Korjinski"), &TForm1::Button8Click},
        {Panel42, "Panel42", QStringLiteral("Riverside / Wilcox"), &TForm1::Panel42Click},
        {Panel19, "Panel19", QStringLiteral("Statistique"), &TForm1::Button13Click},
        {Panel21, "Panel21", QStringLiteral("Simulation pH"), &TForm1::Button14Click},
        {Panel_CHD, "Panel_CHD", QStringLiteral("CHD"), &TForm1::Panel_CHDClick},
        {Panel25, "Panel25", QStringLiteral("<< Début"), &TForm1::Panel25Click},
        {Panel26, "Panel26", QStringLiteral("<"), &TForm1::Panel26Click},
        {Panel27, "Panel27", QStringLiteral("Cations"), &TForm1::Panel27Click},
        {Panel28, "Panel28", QStringLiteral("Anions"), &TForm1::Panel28Click},
        {Panel43, "Panel43", QStringLiteral(">"), &TForm1::Panel43Click},
        {Panel29, "Panel29", QStringLiteral("Fin >>"), &TForm1::Panel29Click},
        {SpeedButton1_test, "SpeedButton1_test", QStringLiteral("[ ]"), &TForm1::GrandTableau1Click},
    };
    // Must equal the number of rows before Panel25. A launcher added above that row without
    // raising this count would push the last launcher, Panel_CHD, into the navigation grid.
    constexpr int nb_lanceurs = 13;
    int i = 0;
    for (const auto& l : lanceurs) {
        l.panneau = panneau(QLatin1String(l.nom), l.texte, i < nb_lanceurs ? Panel_lanceurs : navigation);
        connect(l.panneau, &QPushButton::clicked, this, l.action);
        // Navigation buttons fill a grid of four columns: i = 13 gives row 0, column 0, and i = 17
        // (Panel43) gives row 1, column 0.
        if (i < nb_lanceurs)
            flux->addWidget(l.panneau);
        else
            grille->addWidget(l.panneau, (i - nb_lanceurs) / 4, (i - nb_lanceurs) % 4);
        ++i;
    }
    flux->addWidget(navigation);
    // Above the bottom row (or the row that holds it), in the column of rows under the table.
    for (QWidget* rangee = Panel4; rangee->parentWidget(); rangee = rangee->parentWidget()) {
        auto* d = qobject_cast<QBoxLayout*>(rangee->parentWidget()->layout());
        // Climbs from Panel4 until a parent stacks its children from top to bottom; rows laid out
        // sideways are passed over. Inserting at the index of rangee itself puts the launchers
        // just above it. If no parent fits, Panel_lanceurs stays outside the layouts.
        if (d && d->direction() == QBoxLayout::TopToBottom && d->indexOf(rangee) >= 0) {
            d->insertWidget(d->indexOf(rangee), Panel_lanceurs);
            break;
        }
    }

    Diagrammes1 = new QMenu(QStringLiteral("&Diagrammes"), this);
    Diagrammes1->setObjectName(QStringLiteral("Vellarin1"));
    menuBar()->insertMenu(Quitter2, Diagrammes1);
    const struct {
        QAction*& action;
        const char* nom;
        QString texte;
        void (TForm1::*gestion)();
    } menus[] = {
        {Piper1, "Piper1", QStringLiteral("Piper"), &TForm1::piper},
        {Ternaire1, "Ternaire1", QStringLiteral("Ternaire"), &TForm1::Roches_Panel59Click},
        {SchellerBerkaloff1, "SchellerBerkaloff1", QStringLiteral("Schöeller Berkaloff"),
         &TForm1::SchoellerBoutonClick},
        {Stiff1, "Stiff1", QStringLiteral("Stiff"), &TForm1::StiffBoutonClick},
        {Grilleaxonomtriquesetc1, "Grilleaxonomtriquesetc1", QStringLiteral("Grille axonométrique, etc."),
         &TForm1::StiffBoutonClick},
        {graphesbinairesXY1, "graphesbinairesXY1", QStringLiteral("graphes binaires XY"),
         &TForm1::autres_Button8Click},
        {Korjinski1, "Korjinski1", QStringLiteral("Korjinski"), &TForm1::Button8Click},
        {Riverside1, "Riverside1", QStringLiteral("Riverside / Wilcox"), &TForm1::Riverside1Click},
        {Statistiquescoefcorrlationlinaire1, "Statistiquescoefcorrlationlinaire1",
         QStringLiteral("Statistiques (coef. corrélation linéaire)"), &TForm1::Button13Click},
        {SimulationpH1, "SimulationpH1", QStringLiteral("Simulation pH"), &TForm1::Button14Click},
        // The menu item ticks itself.
        {GrandTableau1, "GrandTableau1", QStringLiteral("Grand tableau"), &TForm1::taille_tableau},
    };
    for (const auto& m : menus) {
        m.action = Diagrammes1->addAction(m.texte);
        m.action->setObjectName(QLatin1String(m.nom));
        connect(m.action, &QAction::triggered, this, m.gestion);
    }
    // A checkable action changes its tick before it emits triggered, so taille_tableau, connected
    // above, reads the new state.
    GrandTableau1->setCheckable(true);
}

void TForm1::caler_sur_form1(QWidget* f)
{
    // A maximised main window gives a maximised window; otherwise its very bounds.
    const Qt::WindowStates plein = Qt::WindowMaximized | Qt::WindowFullScreen;
    // Clears both flags on f, then copies those of the main window, and leaves other states such
    // as minimised alone. The geometry is copied only for a normal window, since a maximised one
    // takes its size from the screen.
    f->setWindowState((f->windowState() & ~plein) | (windowState() & plein));
    if (!(windowState() & plein)) f->setGeometry(geometry());
}

// The window is disabled before the save and stays so until retour_du_diagramme enables it.
void TForm1::desactiver_et_sauvegarder()
{
    setEnabled(false);
    sauvegarde_auto(projet_, ModeSauvegarde::sauvegarde);
}

// The position is relative to this window, so c must be its direct child: 400 wide in a window
// 1200 wide gives x = 400.
void TForm1::centrer_sur_form1(QWidget* c)
{
    c->raise();
    c->move((width() - c->width()) / 2, (height() - c->height()) / 2);
}

void TForm1::lancer_fenetre(QWidget* f, bool carre, const std::function<void()>& avant)
{
    // Tested before anything else, so that the main window is not left disabled with no diagram
    // window to come back from.
    if (!f) return;
    // A window opened from the narrow table opens at the table's usual size.
    quitter_tableau_a_cote();
    if (carre) dessin_carre();
    desactiver_et_sauvegarder();
    // Runs after the save and before show, so the window first appears with its settings already
    // made.
    if (avant) avant();
    f->show();
    caler_sur_form1(f);
    f->raise();
    f->activateWindow();
    f->setFocus();
}

void TForm1::piper()
{
    lancer_fenetre(Form3, true);
    // lancer_fenetre returns silently on a null window, so the pointer is tested again before it
    // is used.
    if (!Form3) return;
    if (auto* roche = Form3->findChild<QWidget*>(QStringLiteral("roche_Panel3"))) roche->hide();
    if (auto* tiret = Form3->findChild<QAbstractButton*>(QStringLiteral("tiret_CheckBox6")))
        tiret->setChecked(false);
    Form3->piper_graphe(QLatin1Char('E'));
    // Back from the ternary diagrams: the Piper diagram itself.
    if (Form3->disposition == 3) Form3->choisir_disposition(0);
}

void TForm1::Roches_Panel59Click()
{
    lancer_fenetre(Form3, true);
    if (!Form3) return;
    Form3->piper_graphe(QLatin1Char('E'));
    // The ternary tools come with the layout.
    Form3->choisir_disposition(3);
}

void TForm1::SchoellerBoutonClick()
{
    lancer_fenetre(Form4, true);
    dessiner_ecran(Form4);
}

// Serves two menu items, Stiff and the axonometric grid, as well as the button.
void TForm1::StiffBoutonClick()
{
    lancer_fenetre(Form5, false);
    dessiner_ecran(Form5);
}

void TForm1::StadlerPanel54Click()
{
    lancer_fenetre(Form11, false);
    dessiner_ecran(Form11);
}

void TForm1::autres_Button8Click()
{
    ouvrir_xy(*this, [] {
        // Ca against HCO3 is only a starting choice: once an axis choice is there, reopening the
        // window keeps it.
        if (!Form2->ComboBox1_choix->currentText().isEmpty()) return;
        // The units follow the columns plotted (choisir_axes).
        Form2->choisir_axes(QStringLiteral("Ca"), QStringLiteral("HCO3"));
        if (Form2->RadioGroup2_groupe) Form2->RadioGroup2_groupe->setItemIndex(0);
        Form2->contenu_etiquettes = 0;
    });
}

void TForm1::ouvrir_xy_sur(const QString& x, const QString& y)
{
    // "Stat" brings the user back to the correlation window.
    options.origine_xy = QStringLiteral("Stat");
    ouvrir_xy(*this, [x, y] { Form2->choisir_axes(x, y); });
}

void TForm1::Panel66_durovClick()
{
    ouvrir_xy(*this, [] {
        Form2->choisir_axes(
            QStringLiteral("Durov_X_SO4_HCO3"), QStringLiteral("Durov_Y_NaK_Ca"),
            TForm2::BornesAxes{QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("10")});
    });
}

void TForm1::Panel66_chadahClick()
{
    ouvrir_xy(*this, [] {
        // Differences of percentages: from -100 to 100.
        Form2->choisir_axes(
            QStringLiteral("Ca+Mg-Na-K"), QStringLiteral("HCO3+CO3-Cl-SO4"),
            TForm2::BornesAxes{QStringLiteral("-100"), QStringLiteral("100"), QStringLiteral("20")});
    });
}

void TForm1::Button8Click()
{
    lancer_fenetre(Form8, false);
    dessiner_ecran(Form8);
}

void TForm1::Panel42Click()
{
    lancer_fenetre(Form10, true);
    dessiner_ecran(Form10);
}

void TForm1::Button13Click()
{
    lancer_fenetre(FormStat, false);
}

void TForm1::Button14Click()
{
    lancer_fenetre(Form9_pH, false);
    dessiner_ecran(Form9_pH);
}

void TForm1::Panel_CHDClick()
{
    // This window does not go through lancer_fenetre: the main window stays enabled, nothing is
    // saved, and both can be used side by side. The callback only brings the table to the front.
    if (!Form_CHD) return;
    Form_CHD->retour_tableau = [this] {
        show();
        raise();
        activateWindow();
    };
    Form_CHD->show();
    Form_CHD->raise();
    Form_CHD->activateWindow();
}

// Counterpart of lancer_fenetre. The main window is shown before f is hidden, so one of the two
// stays on screen. f may be null.
void TForm1::retour_du_diagramme(QWidget* f)
{
    quitter_tableau_a_cote();
    setEnabled(true);
    show();
    raise();
    activateWindow();
    // Applies the large table again according to its tick; nothing happens if it is already in the
    // right state.
    if (f == Form3) taille_tableau();
    if (f && f->isVisible()) f->hide();
}

void TForm1::GrandTableau1Click()
{
    // setChecked does not emit triggered, so the tick is turned by hand and taille_tableau then
    // called once, directly.
    GrandTableau1->setChecked(!GrandTableau1->isChecked());
    taille_tableau();
}

// Acts only when the tick and the state stored on the content widget differ, so repeated calls are
// harmless.
void TForm1::taille_tableau()
{
    // The large table: everything around the table steps aside; they come back
    // exactly as they were.
    static const char* const cle = "cache_par_grand_tableau";
    QWidget* fond = centralWidget();
    // Inside a scroll area the layouts belong to the scrolled widget, not to the central one.
    if (auto* defilement = qobject_cast<QScrollArea*>(fond)) fond = defilement->widget();
    const bool plein = fond->property("grand_tableau").toBool();
    if (GrandTableau1->isChecked() && !plein) {
        // Everything in the layouts around the table but the launchers.
        QList<QWidget*> voisins;
        // Walks the layouts level by level through a queue. A widget that contains the table is
        // not hidden, since that would hide the table too; its own layout is queued instead and
        // its other children are collected. In a splitter holding the table and a memo, only the
        // memo is taken.
        QList<QLayout*> couches{fond->layout()};
        while (!couches.isEmpty()) {
            // May be null, when a container has no layout; the loop condition then skips it.
            QLayout* l = couches.takeFirst();
            for (int i = 0; l && i < l->count(); ++i) {
                QWidget* w = l->itemAt(i)->widget();
                if (QLayout* sous = l->itemAt(i)->layout()) couches.append(sous);
                if (!w || w == StringGrid1 || w == Panel_lanceurs) continue;
                if (auto* separation = qobject_cast<QSplitter*>(w)) {
                    for (int k = 0; k < separation->count(); ++k) {
                        QWidget* c = separation->widget(k);
                        if (c == StringGrid1) continue;
                        if (c->isAncestorOf(StringGrid1))
                            couches.append(c->layout());
                        else
                            voisins.append(c);
                    }
                    continue;
                }
                if (w->isAncestorOf(StringGrid1))
                    couches.append(w->layout());
                else
                    voisins.append(w);
            }
        }
        for (QWidget* w : voisins) {
            // Widgets already hidden are not marked, so the way back does not reveal them.
            // isHidden looks at the widget's own state, whereas isVisible would also depend on its
            // parents.
            if (w->isHidden()) continue;
            w->setProperty(cle, true);
            w->hide();
        }
        fond->setProperty("grand_tableau", true);
        StringGrid1->repeindre();
    } else if (!GrandTableau1->isChecked() && plein) {
        // Searches at every depth, because the hidden widgets come from nested layouts. An invalid
        // QVariant removes the mark, which leaves the next round with a clean start.
        for (QWidget* w : fond->findChildren<QWidget*>()) {
            if (!w->property(cle).toBool()) continue;
            w->setProperty(cle, QVariant());
            w->show();
        }
        fond->setProperty("grand_tableau", false);
        StringGrid1->repeindre();
    }
}

void TForm1::montrer_colonne(int col)
{
    const Grille& g = projet_.tableau.analyses;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires, even for a table with no free column. With 2 fixed columns out of 40, column 60
    // becomes 39 and -5 becomes 2.
    col = std::clamp(col, g.FixedCols(), std::max(g.FixedCols(), g.ColCount() - 1));
    StringGrid1->setLeftCol(col);
    // Keeps the current row, but moves it out of the header rows.
    StringGrid1->placer_cellule(col, std::max(g.Row, g.FixedRows()));
}

void TForm1::Panel25Click()
{
    montrer_colonne(projet_.tableau.analyses.FixedCols());
}

void TForm1::Panel26Click()
{
    // Ten columns back, stopping at the first free one: with 2 fixed columns, 15 gives 5 and 6
    // gives 2.
    montrer_colonne(std::max(StringGrid1->LeftCol() - 10, projet_.tableau.analyses.FixedCols()));
}

void TForm1::Panel27Click()
{
    montrer_colonne_nommee(QStringLiteral("Ca"));
}

void TForm1::Panel28Click()
{
    montrer_colonne_nommee(QStringLiteral("HCO3"));
}

void TForm1::montrer_colonne_nommee(const QString& nom)
{
    // A table without that column stays where it is.
    if (colonne_existe(projet_.tableau.analyses, nom)) montrer_colonne(indice(nom));
}

void TForm1::Panel43Click()
{
    // Ten columns on, but no further than nine from the end: with 60 columns, 45 gives 51, not 55.
    // In a table of fewer than nine columns the result is negative and montrer_colonne brings it
    // back into range.
    montrer_colonne(std::min(StringGrid1->LeftCol() + 10, projet_.tableau.analyses.ColCount() - 9));
}

void TForm1::Panel29Click()
{
    // With 60 columns this shows column 34; a shorter table may give a negative number, which
    // montrer_colonne raises to the first free column.
    montrer_colonne(projet_.tableau.analyses.ColCount() - 26);
}
