// The zones of the Piper window's user ternary diagram: the tools of the
// ternary panel that cut the triangle into surfaces, detect and colour them,
// edit the lines and texts with the mouse, and give every sample the group of
// the surface it falls in. The geometry is render/ternaire_zones.

#include "core/langue.h"
#include "core/legende.h"
#include "core/projet.h"
#include "core/tableau.h"
#include "platform/invite.h"
#include "render/ternaire_zones.h"
#include "ui/commun/applique_langue.h"
#include "ui/commun/liaisons_fenetres.h"
#include "ui/diagrammes/diag_piper.h"
#include "ui/widgets/groupe_radio.h"
#include "ui/widgets/vue_grille.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace {

const QString saut = QStringLiteral("\n ");

// A press on a colour panel, handed to the window.
class PresseSouris : public QObject {
public:
    PresseSouris(QWidget* cible, std::function<void(Qt::MouseButton)> action)
        : QObject(cible), action_(std::move(action))
    {
        cible->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::MouseButtonPress) return false;
        action_(static_cast<QMouseEvent*>(e)->button());
        return true;
    }

private:
    std::function<void(Qt::MouseButton)> action_;
};

bool entier_tape(const QString& texte, int& n)
{
    bool ok = false;
    n = texte.trimmed().toInt(&ok);
    return ok && n >= 0;
}

} // namespace

void TForm3::construire_outils_zones(QVBoxLayout* panneau, QVBoxLayout* edition)
{
    QWidget* parent = roche_Panel3;
    const auto ligne = [&](QVBoxLayout* l, std::initializer_list<QWidget*> ws) {
        auto* h = new QHBoxLayout;
        h->setSpacing(2);
        for (QWidget* w : ws)
            h->addWidget(w);
        l->addLayout(h);
    };
    const auto bouton = [&](const char* nom, const QString& texte, const QString& bulle, auto action) {
        auto* b = new QPushButton(texte, parent);
        b->setObjectName(QLatin1String(nom));
        b->setToolTip(bulle);
        connect(b, &QPushButton::clicked, this, action);
        return b;
    };
    const auto case_ = [this](const char* nom, const QString& texte, bool& champ,
                              const std::function<void()>& apres) {
        return case_ternaire(nom, texte, champ, apres);
    };
    const auto panneau_couleur = [&](const char* nom, Couleur couleur) {
        auto* p = new QFrame(parent);
        p->setObjectName(QLatin1String(nom));
        p->setFrameShape(QFrame::Box);
        p->setFixedSize(30, 18);
        poser_couleur_panneau(p, couleur);
        return p;
    };
    // A text of the panel copied into the option of the Piper panel it stands for.
    const auto copie = [&](const char* nom, QString& champ, QString& option, const char* controle) {
        auto* e = new QLineEdit(champ, parent);
        e->setObjectName(QLatin1String(nom));
        connect(e, &QLineEdit::textEdited, this, [this, &champ, &option, controle](const QString& t) {
            champ = option = t;
            if (auto* o = findChild<QLineEdit*>(QLatin1String(controle))) o->setText(t);
        });
        connect(e, &QLineEdit::returnPressed, this, [this] { Button1Click(); });
        return e;
    };

    // The panels take the height of what they hold, and the option panel keeps
    // its width whatever the longest column name.
    for (QWidget* w : {static_cast<QWidget*>(roche_Panel3), static_cast<QWidget*>(Panel3_panneau)}) {
        w->setMinimumHeight(0);
        w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    }
    for (QComboBox* liste : ComboBox_listes) {
        liste->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        liste->setMinimumContentsLength(6);
    }

    // The zone operations.
    SpeedButton9 = new QToolButton(parent);
    SpeedButton9->setObjectName(QStringLiteral("SpeedButton9"));
    SpeedButton9->setText(ww(1730));
    SpeedButton9->setToolTip(ww(1731));
    connect(SpeedButton9, &QToolButton::clicked, this, [this] { SpeedButton9Click(); });
    juste_colorer_Button9 = bouton("juste_colorer_Button9", ww(1735), ww(1736),
                                   [this] { roche_carbonatee_testClick(OperationZones::colorer); });
    roche_carbonatee_test = bouton("roche_carbonatee_test", ww(1737), ww(1738),
                                   [this] { roche_carbonatee_testClick(OperationZones::detecter); });
    affectation_auto_Button = bouton("affectation_auto_Button", ww(1734), QString(),
                                     [this] { roche_carbonatee_testClick(OperationZones::affecter); });
    ligne(panneau, {SpeedButton9, roche_carbonatee_test});
    ligne(panneau, {juste_colorer_Button9, affectation_auto_Button});

    // Sample texts, as the Piper panel has them.
    auto* sigles = new RadioGroup(
        QStringLiteral("RadioGroup3"), QStringLiteral("Sigle d'affichage"),
        {QStringLiteral("rien"), QStringLiteral("libellé"), QStringLiteral("nom"), QStringLiteral("n°")},
        sigle_ternaire, parent);
    sigles->suivre(sigle_ternaire, [this] {
        texte_points = sigle_ternaire;
        if (auto* g = qobject_cast<RadioGroup*>(RadioGroup2_groupe)) g->setItemIndex(texte_points);
        Button1Click();
    });
    auto* taille = new QLabel(QStringLiteral("Taille"), parent);
    taille->setObjectName(QStringLiteral("Label32"));
    QLineEdit* angle = copie("Edit31", angle_sigles_points, angle_etiquettes, "Edit13");
    angle->setToolTip(QStringLiteral("Angle d'écriture"));
    ligne(panneau,
          {sigles, taille, copie("Edit32", taille_sigles_points, hauteur_etiquettes, "Edit1"), angle});

    // The group texts' own colour.
    auto* panel4 = panneau_couleur("Panel4", couleur_etiquettes);
    const auto couleur_textes = [this, panel4](Qt::MouseButton b) {
        if (b != Qt::RightButton || !liaisons().choisir_couleur(couleur_etiquettes, this)) return;
        poser_couleur_panneau(panel4, couleur_etiquettes);
        if (auto* p = findChild<QWidget*>(QStringLiteral("coul_font_Panel3")))
            poser_couleur_panneau(p, couleur_etiquettes);
    };
    new PresseSouris(panel4, couleur_textes);
    ligne(panneau, {case_("CheckBox8", QString(), CheckBox8,
                          [this] {
                              une_couleur = CheckBox8;
                              if (auto* c = findChild<QCheckBox*>(QStringLiteral("CheckBox5"))) {
                                  const QSignalBlocker bloque(c);
                                  c->setChecked(une_couleur);
                              }
                          }),
                    panel4, case_("CheckBox7", ww(1740), entourer_numero, {}),
                    case_("CheckBox9", ww(1741), encadrer_numero, {})});
    panneau->addWidget(case_("CheckBox10", ww(1742), sens_lecture, {}));

    relier_outils_zones(edition);
}

// The zone tools' links: colours, sizes and counts copied across, the
// editing grids' behaviour.
void TForm3::relier_outils_zones(QVBoxLayout* edition)
{
    // The line colour: right button, the colour dialog; any press redraws.
    new PresseSouris(coul_trait_roche_Panel3, [this](Qt::MouseButton b) {
        if (b == Qt::RightButton && liaisons().choisir_couleur(couleur_droites_ternaire, this))
            poser_couleur_panneau(coul_trait_roche_Panel3, couleur_droites_ternaire);
        Button1Click();
    });

    // The legend size of the Piper panel comes back here.
    if (auto* e10 = findChild<QLineEdit*>(QStringLiteral("Edit10")))
        connect(e10, &QLineEdit::textEdited, this, [this](const QString& t) {
            taille_legende = t;
            remettre_ternaire();
        });

    // The counts.
    const std::pair<const char*, void (TForm3::*)(const QString&)> comptes[] = {
        {"Edit24", &TForm3::Edit24Change},
        {"Edit25", &TForm3::Edit25Change},
        {"Edit26", &TForm3::Edit26Change}};
    for (auto [nom, action] : comptes)
        if (auto* e = findChild<QLineEdit*>(QLatin1String(nom)))
            connect(e, &QLineEdit::textEdited, this,
                    [this, action = action](const QString& t) { (this->*action)(t); });
    // Enter on a factor or divisor makes the corner text again.
    const std::pair<const char*, int> grandeurs[] = {{"Edit17", 1}, {"Edit34", 1}, {"Edit35", 1},
                                                     {"Edit36", 1}, {"Edit18", 2}, {"Edit19", 3}};
    for (auto [nom, k] : grandeurs)
        if (auto* e = findChild<QLineEdit*>(QLatin1String(nom))) {
            disconnect(e, &QLineEdit::returnPressed, this, nullptr);
            connect(e, &QLineEdit::returnPressed, this, [this, k = k] { ComboBoxClick(k); });
        }

    // The editing panel: the grids follow their current rows in red, the
    // surfaces' groups in their colours.
    SpeedButton12 = new QToolButton(Panel3_panneau);
    SpeedButton12->setObjectName(QStringLiteral("SpeedButton12"));
    SpeedButton12->setText(ww(1732));
    SpeedButton12->setToolTip(ww(1733));
    connect(SpeedButton12, &QToolButton::clicked, this, [this] { SpeedButton9Click(); });
    edition->addWidget(SpeedButton12);
    for (VueGrille* v : {ligne_StringGrid_vue, zone_StringGrid1_vue}) {
        const bool zones = v == zone_StringGrid1_vue;
        Grille* g = v->grille();
        v->setPeintre([this, v, g, zones](int col, int row) -> std::optional<VueGrille::StyleCellule> {
            if (row < 1 || row >= g->RowCount()) return std::nullopt;
            if (col <= 1 && row == g->Row && v->hasFocus())
                return VueGrille::StyleCellule{QColor(255, 0, 0), Qt::black, false, std::nullopt};
            if (zones && col == 2) {
                bool ok = false;
                g->Cells(2, row).trimmed().toInt(&ok);
                if (ok)
                    return VueGrille::StyleCellule{
                        en_qcolor(couleur_zone(projet_.reglages.couleurs_groupes, g->Cells(2, row))),
                        Qt::black, false, std::nullopt};
            }
            return std::nullopt;
        });
        v->sur_selection_cellule = [this](int, int row) {
            if (row >= 1 && !selection_sans_dessin_) Button1Click();
        };
        v->sur_edition_validee = [this](int, int) { Button1Click(); };
        v->sur_touche_enfoncee = [this](int& touche, Qt::KeyboardModifiers) {
            if (touche == Qt::Key_Return || touche == Qt::Key_Enter) Button1Click();
        };
        v->sur_touche_relachee = [v](int, Qt::KeyboardModifiers) { v->repeindre(); };
    }
    // The views are held apart from the window: focus moves while it is destroyed.
    connect(qApp, &QApplication::focusChanged, this,
            [vues = std::array<QPointer<VueGrille>, 2>{ligne_StringGrid_vue, zone_StringGrid1_vue}] {
                for (const QPointer<VueGrille>& v : vues)
                    if (v) v->repeindre();
            });
    // A double click sorts: it must not open the cell's editor (F2 or typing does).
    zone_StringGrid1_vue->setEditTriggers(QAbstractItemView::EditKeyPressed |
                                          QAbstractItemView::AnyKeyPressed);
    zone_StringGrid1_vue->setToolTip(ww(1739));
    zone_StringGrid1_vue->activerSouris();
    connect(zone_StringGrid1_vue, &VueGrille::celluleEnfoncee, this,
            [this](int col, int, Qt::MouseButton, Qt::KeyboardModifiers) {
                if (col >= 0) colonne_tri_zones = col;
            });
    connect(zone_StringGrid1_vue, &VueGrille::celluleDoubleCliquee, this, [this](int col, int) {
        if (col >= 0) colonne_tri_zones = col;
        zone_StringGrid1DblClick();
    });
}

void TForm3::Edit24Change(const QString& texte)
{
    if (texte.trimmed().isEmpty()) return;
    int n = 0;
    if (!entier_tape(texte, n)) return; // not a count: the counts stay as they are
    if (n > nb_droites_max_ternaire) {
        // The equations and the letters "A".."J" stop at ten lines.
        invite().afficher(ww(1758).arg(n).arg(nb_droites_max_ternaire));
        nombre_droites = QString::number(nb_droites);
        remettre_ternaire();
        return;
    }
    nb_droites = n;
    nb_zones = nb_surfaces = surfaces_annoncees(n);
    nombre_droites = QString::number(n);
    nombre_zones = nombre_surfaces = QString::number(nb_zones);
    const auto refaire = [](Grille& g, int lignes) {
        const Grille::Lot lot(g);
        g.setRowCount(std::max(lignes, 1) + 1);
        for (int r = 1; r < g.RowCount(); ++r) {
            g.setCells(0, r, QString::number(r));
            for (int c = 2; c <= 5; ++c)
                g.setCells(c, r, QString());
        }
        g.Row = std::clamp(g.Row, 1, g.RowCount() - 1);
    };
    refaire(ligne_StringGrid, n);
    refaire(zone_StringGrid1, nb_zones);
    remettre_ternaire();
}

void TForm3::Edit25Change(const QString& texte)
{
    if (int n = 0; entier_tape(texte, n)) nb_zones = n;
}

void TForm3::Edit26Change(const QString& texte)
{
    if (int n = 0; entier_tape(texte, n)) nb_surfaces = n;
}

void TForm3::SpeedButton9Click()
{
    montrer_panel3(!panneau_ternaire);
    projet_.donnees_modifiees = true;
    Button1Click();
}

void TForm3::choisir_disposition(int choix)
{
    disposition = choix;
    if (auto* g = qobject_cast<RadioGroup*>(Choix_groupe)) g->setItemIndex(choix);
    ChoixClick();
}

void TForm3::zone_StringGrid1DblClick()
{
    const QChar r = invite().message_dlg(QString(), QStringLiteral("ONE"),
                                         ww(1757).arg(colonne_tri_zones + 1), QString(), QString());
    if (r != QLatin1Char('O') && r != QLatin1Char('N')) return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    trier_zones(zone_StringGrid1, colonne_tri_zones, r == QLatin1Char('O'));
    QGuiApplication::restoreOverrideCursor();
    zone_StringGrid1_vue->repeindre();
}

void TForm3::roche_carbonatee_testClick(OperationZones operation, QPoint curseur)
{
    if (nb_zones < 2) {
        invite().afficher(ww(1743));
        return;
    }
    const QString question = ww(1745) + QStringLiteral("\n\n ") + ww(1746);
    const auto oui = [&](int titre) {
        return invite().message_dlg(QLatin1Char(' ') + ww(titre), QStringLiteral("ON"), question, QString(),
                                    QString()) == QLatin1Char('O');
    };
    // Only a clear yes erases the groups: a dialog closed otherwise changes nothing.
    if (operation == OperationZones::affecter && !oui(1744)) return;
    const std::vector<DroiteZone> droites = calcul_droites(ligne_StringGrid, nb_droites);
    switch (operation) {
    case OperationZones::curseur: {
        const ZonePoint z = zone_du_point(droites, zone_StringGrid1, curseur.x(), curseur.y());
        if (z.ligne > 0) {
            // Drawn at the release: a new image now would lose the drag.
            const bool avant = std::exchange(selection_sans_dessin_, true);
            zone_StringGrid1_vue->placer_cellule(std::max(zone_StringGrid1.Col, 1), z.ligne);
            selection_sans_dessin_ = avant;
            zone_StringGrid1.Row = z.ligne;
            zone_StringGrid1_vue->repeindre();
        }
        return;
    }
    case OperationZones::colorer:
        // Under the grid, the lines and the samples; left on the screen until the next drawing.
        dessiner_surfaces_colorees();
        invite().afficher(ww(1756));
        return;
    case OperationZones::detecter: {
        if (!oui(1747)) return;
        invite().afficher(QLatin1Char(' ') + ww(1748) + saut + ww(1749).arg(nb_droites));
        const QStringList codes = codes_surfaces(droites);
        // Each text inside its own surface, at the size the drawing writes it.
        bool ok = false;
        const int taille = hauteur_sigles.trimmed().toInt(&ok);
        remplir_grille_zones(zone_StringGrid1, codes, droites, ok && taille > 0 ? taille : 25);
        // The counts follow the grid, so that a save keeps every surface.
        const int n = static_cast<int>(codes.size());
        nb_zones = nb_surfaces = n;
        nombre_zones = nombre_surfaces = QString::number(n);
        remettre_ternaire();
        zone_StringGrid1_vue->repeindre();
        invite().afficher(ww(1750) + saut + ww(1751).arg(n) + saut + ww(1752));
        dessiner_surfaces_colorees();
        invite().afficher(QLatin1Char(' ') + ww(1753) + saut + ww(1754).arg(n) + saut + ww(1755));
        Button1Click();
        return;
    }
    case OperationZones::affecter: {
        const BilanAffectation bilan = affecter_groupes_zones(projet_, *this, droites, zone_StringGrid1);
        legendes_des_zones();
        Button1Click();
        // Analyses with no point in the triangle keep their group: the user is told how many.
        if (bilan.sans_position > 0) invite().afficher(ww(1980).arg(bilan.sans_position));
        return;
    }
    }
}

void TForm3::dessiner_surfaces_colorees()
{
    surfaces_colorees_ = true;
    Button1Click();
    surfaces_colorees_ = false;
}

void TForm3::legendes_des_zones()
{
    // The samples now stand in the zones' groups: the diagram's names become theirs.
    bool change = false;
    {
        const Grille::Lot lot(StringGrid2);
        const int n = std::min(
            {static_cast<int>(legendes_ternaire.size()), nb_groupes_ternaire, StringGrid2.RowCount() - 1});
        for (int r = 1; r <= n; ++r) {
            const QString nom = legendes_ternaire[r - 1].trimmed();
            if (nom.isEmpty() || StringGrid2.Cells(2, r) == nom) continue;
            StringGrid2.setCells(2, r, nom);
            change = true;
        }
    }
    // Passed on to the other group tables and the main legend.
    if (change) StringGrid2Exit();
}

void TForm3::placer_texte_zone(int x, int y)
{
    const int r = zone_StringGrid1.Row;
    if (r < 1 || r >= zone_StringGrid1.RowCount()) return;
    // Every surface of the group: their one text goes there.
    const QString groupe = zone_StringGrid1.Cells(2, r);
    const Grille::Lot lot(zone_StringGrid1);
    for (int k = 1; k < zone_StringGrid1.RowCount(); ++k)
        if (zone_StringGrid1.Cells(2, k) == groupe) {
            zone_StringGrid1.setCells(4, k, QString::number(x));
            zone_StringGrid1.setCells(5, k, QString::number(y));
        }
}

bool TForm3::zones_souris_enfoncee(Qt::MouseButton bouton, Qt::KeyboardModifiers touches, QPoint p)
{
    const bool ctrl = touches & Qt::ControlModifier;
    const bool alt = touches & Qt::AltModifier;
    if (!panneau_ternaire || disposition != 3 || !(ctrl || alt) ||
        (bouton != Qt::LeftButton && bouton != Qt::RightButton))
        return false;
    edition_zones_ = {};
    // The lines are given unmirrored.
    const int x = symetrie ? 1000 - mid(p.x()) : mid(p.x());
    const int y = mid(p.y());
    EditionZones::Quoi quoi = EditionZones::rien;
    if (ctrl) {
        const int r = ligne_StringGrid.Row;
        if (r >= 1 && r < ligne_StringGrid.RowCount()) {
            const int c = bouton == Qt::LeftButton ? 2 : 4;
            ligne_StringGrid.setCells(c, r, QString::number(x));
            ligne_StringGrid.setCells(c + 1, r, QString::number(y));
            quoi = bouton == Qt::LeftButton ? EditionZones::extremite1 : EditionZones::extremite2;
        }
    } else {
        if (bouton == Qt::LeftButton)
            roche_carbonatee_testClick(OperationZones::curseur, {x, y});
        else
            placer_texte_zone(x, y);
        if (nb_zones >= 2) quoi = EditionZones::texte;
    }
    // Redrawn at the release: a new image now would lose the drag.
    edition_zones_ = {quoi, p, image_ecran_};
    if (quoi == EditionZones::rien) redessiner_apres_evenement();
    return true;
}

bool TForm3::zones_souris_deplacee(QPoint p)
{
    if (edition_zones_.quoi == EditionZones::rien) return false;
    // The line or the text follows the mouse until the release.
    image_ecran_ = edition_zones_.image;
    {
        QPainter peintre(&image_ecran_);
        peintre.setPen(QPen(QColor(255, 0, 0), 2));
        if (edition_zones_.quoi == EditionZones::texte) {
            const int r = zone_StringGrid1.Row;
            peintre.drawText(p, r >= 1 && r < zone_StringGrid1.RowCount() ? zone_StringGrid1.Cells(3, r)
                                                                          : QString());
        } else {
            peintre.drawLine(edition_zones_.depart, p);
        }
    }
    afficher_image();
    return true;
}

bool TForm3::zones_souris_relachee(QPoint p)
{
    const EditionZones e = std::exchange(edition_zones_, {});
    if (e.quoi == EditionZones::rien) return false;
    const int x = symetrie ? 1000 - mid(p.x()) : mid(p.x());
    const int y = mid(p.y());
    if (p != e.depart) {
        // A drag: the line runs from the press to the release, the text goes to the release.
        const int r = ligne_StringGrid.Row;
        if (e.quoi == EditionZones::texte) {
            placer_texte_zone(x, y);
        } else if (r >= 1 && r < ligne_StringGrid.RowCount()) {
            const int c = e.quoi == EditionZones::extremite1 ? 4 : 2;
            ligne_StringGrid.setCells(c, r, QString::number(x));
            ligne_StringGrid.setCells(c + 1, r, QString::number(y));
        }
    }
    redessiner_apres_evenement();
    return true;
}
