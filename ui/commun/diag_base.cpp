/*
 * Runs the life of a diagram window: one virtual drawing routine, traite_canvas, feeds the screen
 * image, the printed page and the export engine. init_fenetre_diagramme must come before an
 * export, since it registers that routine under cle_export; the destructor withdraws it. Screen
 * redraws go through cree_image, which paints into a QImage, wraps it in a new label and swaps
 * that into the scroll box. Buttons and keys change the drawing size or call graphe, which
 * redraws, prints or hands over to the export links. That size lives in the program state and is
 * shared, so a zoom or a resize fit made in one window also sets the size that the others use at
 * their next redraw.
 */
#include "ui/commun/diag_base.h"

#include "core/colonnes_grille.h"
#include "core/projet.h"

#include "core/langue.h"
#include "core/legende.h"
#include "core/outils_legende.h"
#include "core/tableau.h"
#include "platform/canvas_qpainter.h"
#include "platform/invite.h"
#include "render/export_dessin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// Falls back to 768 when Qt reports no primary screen, so the sizes computed from it stay usable.
int hauteur_ecran()
{
    const QScreen* e = QGuiApplication::primaryScreen();
    return e ? e->geometry().height() : 768;
}

// Window keys that have a window of their own.
bool cle_connue(const QString& cle)
{
    static const QStringList cles = {QStringLiteral("Piper"), QStringLiteral("Schoeller"),
                                     QStringLiteral("XY"),    QStringLiteral("pH"),
                                     QStringLiteral("Stiff"), QStringLiteral("Stabler"),
                                     QStringLiteral("Korj"),  QStringLiteral("Riverside")};
    return cles.contains(cle);
}

} // namespace

// Overwrites the state shared by the diagram windows: a zoom made in another window is lost when
// this runs. The drawing starts square, and the 12/10 ratio is what ajuster_au_fenetre grows by.
void init_tailles_ecran(int hauteur_ecran)
{
    TaillesEcran& t = etat_programme().ecran;
    t.larg = t.haut = t.larg_init = t.haut_init = taille_initiale(hauteur_ecran);
    etat_programme().zoom_num = 12;
    etat_programme().zoom_den = 10;
}

namespace {

// Fits the shared drawing size to the height a window offers (place): smaller
// by zoom steps while it does not fit; larger again, back to the size it had
// before the window shrank it, as far as it fits. The window keeps that size
// and the one it left; a zoom since then makes the zoomed size the one to
// keep. True when the size changed.
bool ajuster_au_fenetre(QObject& fenetre, TaillesEcran& t, int place)
{
    // Both sizes are kept as dynamic properties of the window, so each window remembers its own
    // while t is common to all.
    static const char* const voulue = "taille_dessin_voulue";
    static const char* const laissee = "taille_dessin_laissee";
    QSize taille_voulue = fenetre.property(voulue).toSize();
    // A size other than the one this window left means a zoom or another window changed it since,
    // so the remembered size no longer counts. On the first call the property is unset, gives an
    // invalid QSize and ends up here too.
    if (fenetre.property(laissee).toSize() != QSize(t.larg, t.haut)) taille_voulue = QSize();
    const QSize avant(t.larg, t.haut);
    // zoom_moins shrinks the size inside the condition; its false result ends the loop when no
    // further step is possible, even if the drawing is still too tall.
    while (t.haut > place && zoom_moins(t.larg, t.haut)) {
    }
    // Only the first shrink records the size to return to. Going from 1000 to 800 and later to 600
    // still aims at 1000.
    if (QSize(t.larg, t.haut) != avant && !taille_voulue.isValid()) taille_voulue = avant;
    const int num = etat_programme().zoom_num, den = etat_programme().zoom_den;
    while (taille_voulue.isValid() && t.haut < taille_voulue.height()) {
        // Once the wanted height fits, it is restored exactly, because repeated integer steps
        // could miss it by rounding.
        if (taille_voulue.height() <= place) {
            t.larg = taille_voulue.width();
            t.haut = taille_voulue.height();
            break;
        }
        const int l = t.larg * num / den, h = t.haut * num / den;
        // With 500 now, 720 wanted and 650 available, 500 * 12 / 10 = 600 is taken, then 720
        // exceeds 650 and the loop stops at 600. The last test prevents an endless loop on tiny
        // sizes: 4 * 12 / 10 is 4 again.
        if (h > place || h >= taille_voulue.height() || h <= t.haut) break;
        t.larg = l;
        t.haut = h;
    }
    // The wanted size is reached, so it is forgotten and a later shrink records a new one.
    if (taille_voulue.isValid() && t.haut >= taille_voulue.height()) taille_voulue = QSize();
    fenetre.setProperty(voulue, taille_voulue);
    fenetre.setProperty(laissee, QSize(t.larg, t.haut));
    return QSize(t.larg, t.haut) != avant;
}

} // namespace

// An axis on which the image does not fit stays at 0, so that scrolling reaches its start. With a
// box of 1000 x 780, a window 800 high and an image of 600 x 600, the result is (200, 80). The
// clamp matters when the image fits the box but not the window height less 40: 620 - 40 - 600
// would give -10.
QPoint position_image(int largeur_boite, int hauteur_boite, int hauteur_fenetre, int larg, int haut)
{
    QPoint p;
    if (largeur_boite > larg) p.setX((largeur_boite - larg) / 2);
    if (hauteur_boite > haut) p.setY(std::max(0, (hauteur_fenetre - 40 - haut) / 2));
    return p;
}

TFormDiagramme::TFormDiagramme(Projet& projet, QWidget* parent) : QWidget(parent, Qt::Window), projet_(projet)
{
    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox->setWidgetResizable(false);
    ScrollBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // An empty view until the first drawing, so that its hint can be set
    // already; each drawing's view takes the hint over.
    auto* fond = new QWidget;
    fond->setObjectName(QStringLiteral("fond_image"));
    auto* vue = new QLabel(fond);
    vue->setObjectName(QStringLiteral("Image1"));
    ScrollBox->setWidget(fond);
    setFocusPolicy(Qt::StrongFocus);
}

TFormDiagramme::~TFormDiagramme()
{
    // The registered source holds lambdas that capture this window, so it must be withdrawn before
    // the window goes.
    if (!cle_export.isEmpty()) oublier_source_export(cle_export);
}

void TFormDiagramme::init_fenetre_diagramme(const QString& cle)
{
    const int h = hauteur_ecran();
    init_tailles_ecran(h);
    glissement_en_cours = false;
    nb_points = 0;
    // Until something is drawn, the shared screen size stands in as the last drawing's size.
    dernier_dessin_ = QSize(tailles_ecran.larg, tailles_ecran.haut);
    cle_fenetre = cle;
    // A key set before this call is kept. Otherwise the export key equals the window key, except
    // for "Stabler", which is registered as "Stadler".
    if (cle_export.isEmpty()) cle_export = cle == QStringLiteral("Stabler") ? QStringLiteral("Stadler") : cle;
    SourceExport source;
    // Exports draw with the window's own routine; the engine keeps the
    // screen's point records.
    source.dessin = [this](Canvas& canvas, int larg, int haut, CibleDessin cible) {
        // Recorded for exports as well, so dernier_dessin() may describe an export's size rather
        // than the image on screen.
        dernier_dessin_ = QSize(larg, haut);
        traite_canvas(mode_graphe(cible), canvas, larg, haut);
        ajouter_colonnes_notees(projet_.tableau.analyses);
    };
    source.dernier_dessin = [this] { return dernier_dessin_; };
    enregistrer_source_export(cle_export, source);
    // An unknown key is still registered for export, but leaves its colour, placement and scroll
    // bars as they are.
    if (!cle_connue(cle)) return;
    position_defilement_h = position_defilement_v = 0;
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(186, 184, 135));
    setPalette(p);
    setAutoFillBackground(true);
    if (const QScreen* e = QGuiApplication::primaryScreen())
        setGeometry(0, 0, e->geometry().width(), e->geometry().height() - 20);
    setWindowState(windowState() | Qt::WindowMaximized);
    ScrollBox->verticalScrollBar()->setRange(0, plage_verticale_initiale(h));
}

void TFormDiagramme::graphe(QChar mode)
{
    switch (mode.unicode()) {
    case 'E':
        cree_image(mode);
        break;
    case 'P': {
        QPrinter imprimante(QPrinter::HighResolution);
        imprimer_sur(imprimante);
        break;
    }
    case 'C':
    case 'F':
        // The screen is redrawn before the hand-over, so any notes of the drawing are shown before
        // the export begins.
        cree_image(QLatin1Char('E'));
        if (liaisons().exporter_dessin) liaisons().exporter_dessin(*this, mode);
        break;
    default:
        break;
    }
}

void TFormDiagramme::dessine_ecran(QChar mode, Canvas& canvas, int larg, int haut)
{
    traite_canvas(mode, canvas, larg, haut);
}

// The routine captures this window and must not outlive it. Unlike the registered export source,
// it leaves dernier_dessin_ unchanged.
RoutineDessin TFormDiagramme::routine_dessin(QChar mode)
{
    return [this, mode](Canvas& canvas, int larg, int haut) {
        traite_canvas(mode, canvas, larg, haut);
        ajouter_colonnes_notees(projet_.tableau.analyses);
    };
}

void TFormDiagramme::cree_image(QChar mode)
{
    cree_image(mode, QSize(tailles_ecran.larg, tailles_ecran.haut));
}

void TFormDiagramme::cree_image(QChar mode, QSize taille)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (ScrollBox->widget()) {
        // Read before the old view is removed, so that the redraw can put the scroll position back
        // at the end.
        position_defilement_h = ScrollBox->horizontalScrollBar()->value();
        position_defilement_v = ScrollBox->verticalScrollBar()->value();
    }
    // At least one pixel each way: a QImage of zero width or height is null and cannot be painted
    // on.
    const int larg = std::max(taille.width(), 1), haut = std::max(taille.height(), 1);
    image_ = QImage(larg, haut, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so the background has to be painted first.
    image_.fill(Qt::white);
    // Emptied before drawing, so that the list holds the notes of this drawing alone.
    problemes_dessin.vider();
    {
        // The canvas lives in its own block so that painting on image_ has ended before the pixmap
        // is made from it.
        CanvasQPainter canvas(image_);
        dernier_dessin_ = QSize(larg, haut);
        dessine_ecran(mode, canvas, larg, haut);
    }
    // The columns the drawing looked for, added as the table's own lookups add them.
    ajouter_colonnes_notees(projet_.tableau.analyses);
    ScrollBox->setGeometry(rect());
    // The window's own panels take their room first: the image is centred in what is left.
    disposer();
    auto* fond = new QWidget;
    fond->setObjectName(QStringLiteral("fond_image"));
    const QLabel* vue =
        ScrollBox->widget() ? ScrollBox->widget()->findChild<QLabel*>(QStringLiteral("Image1")) : nullptr;
    const QString bulle = vue ? vue->toolTip() : QString();
    Image1 = new QLabel(fond);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setToolTip(bulle);
    Image1->setPixmap(QPixmap::fromImage(image_));
    Image1->resize(larg, haut);
    // Read after disposer(), which may have changed the room left to the scroll box.
    const QSize boite = ScrollBox->viewport()->size();
    Image1->move(position_image(boite.width(), boite.height(), height(), larg, haut));
    // The background covers the whole viewport even under a small image, and grows to the image's
    // far edges under a large one, which gives the scroll bars their range.
    fond->resize(std::max(boite.width(), Image1->x() + larg), std::max(boite.height(), Image1->y() + haut));
    Image1->installEventFilter(this);
    // A redraw may come from an event of the image it replaces (a click, the
    // wheel, a dialog opened from a click): the old image is freed only once
    // that event is over. Until then it stays hidden and nameless under the
    // window, which frees it at the latest.
    if (QWidget* ancien = ScrollBox->takeWidget()) {
        ancien->setParent(this);
        ancien->hide();
        ancien->setObjectName(QString());
        for (QObject* o : ancien->findChildren<QObject*>())
            o->setObjectName(QString());
        ancien->deleteLater();
    }
    ScrollBox->setWidget(fond);
    // Set only after the new view is in place, since the bars clamp to the range it gives them.
    ScrollBox->horizontalScrollBar()->setValue(position_defilement_h);
    ScrollBox->verticalScrollBar()->setValue(position_defilement_v);
    QGuiApplication::restoreOverrideCursor();
    // For a print preview the notes stay in the list; imprimer_sur merges them with those of the
    // page.
    if (mode == QLatin1Char('E')) montrer_problemes();
}

void TFormDiagramme::montrer_problemes()
{
    if (problemes_dessin.vide()) return;
    const QString m = problemes_dessin.message();
    // Emptied before the message goes up, so that a call made while it is shown finds nothing to
    // repeat.
    problemes_dessin.vider();
    invite().afficher(m);
}

void TFormDiagramme::imprimer_sur(QPrinter& imprimante)
{
    // The preview has a fixed size and leaves the shared screen size alone, so the next ordinary
    // redraw returns to that size. Refusing the confirmation leaves the preview on screen.
    cree_image(QLatin1Char('P'), QSize(420, 594));
    // Copied before the question, because a redraw while it is open would empty the window's list.
    ProblemesDessin notes = problemes_dessin;
    if (!invite().confirmer(ww(350) + QStringLiteral("\r\r") + imprimante.printerName())) return;
    {
        CanvasQPainter canvas(imprimante);
        // A printer that cannot be painted on gives a note with its name instead of a page.
        if (canvas.actif()) {
            dernier_dessin_ = QSize(imprimante.width(), imprimante.height());
            traite_canvas(QLatin1Char('P'), canvas, imprimante.width(), imprimante.height());
            ajouter_colonnes_notees(projet_.tableau.analyses);
            for (const QString& t : problemes_dessin.liste())
                notes.noter(t);
        } else {
            notes.noter(ww(1470).arg(imprimante.printerName()));
        }
    }
    // The merged notes of preview and page become the window's list, then are shown once after the
    // canvas is closed.
    problemes_dessin = notes;
    montrer_problemes();
}

std::function<QStringList()>& imprimantes_installees()
{
    static std::function<QStringList()> f = [] { return QPrinterInfo::availablePrinterNames(); };
    return f;
}

void TFormDiagramme::Button3Click()
{
    // An empty function counts as no printer installed.
    const QStringList imprimantes = imprimantes_installees() ? imprimantes_installees()() : QStringList();
    if (imprimantes.isEmpty()) {
        // A queue removed since the start: the button is still there.
        invite().afficher(ww(1975));
        return;
    }
    QPrinter imprimante(QPrinter::HighResolution);
    // With a single printer no dialog opens and the default QPrinter is used as it is.
    if (imprimantes.size() >= 2) {
        QPrintDialog dialogue(&imprimante, this);
        if (dialogue.exec() != QDialog::Accepted) return;
    }
    imprimer_sur(imprimante);
}

void TFormDiagramme::Button5Click()
{
    // The shared size changes first, because graphe('E') reads it to build the new image.
    zoom_plus(tailles_ecran.larg, tailles_ecran.haut);
    graphe(QLatin1Char('E'));
}

void TFormDiagramme::Button6Click()
{
    zoom_moins(tailles_ecran.larg, tailles_ecran.haut);
    graphe(QLatin1Char('E'));
}

void TFormDiagramme::Button2Click()
{
    if (liaisons().afficher_export) liaisons().afficher_export(*this, QLatin1Char('F'));
}

void TFormDiagramme::BitBtn1Click()
{
    if (liaisons().afficher_export) liaisons().afficher_export(*this, QLatin1Char('C'));
}

void TFormDiagramme::Panel2Click()
{
    if (liaisons().retour_tableau) liaisons().retour_tableau(*this);
}

void TFormDiagramme::keyPressEvent(QKeyEvent* e)
{
    QScrollBar* h = ScrollBox->horizontalScrollBar();
    QScrollBar* v = ScrollBox->verticalScrollBar();
    // Alt with an arrow scrolls by 10 and stops there; Alt with another key goes on to the table
    // below. Keys found in neither table go to QWidget.
    if (e->modifiers() & Qt::AltModifier) {
        const struct {
            int touche;
            QScrollBar* barre;
            int pas;
        } fleches[] = {
            {Qt::Key_Left, h, -10}, {Qt::Key_Right, h, 10}, {Qt::Key_Up, v, -10}, {Qt::Key_Down, v, 10}};
        for (const auto& f : fleches) {
            if (e->key() == f.touche) {
                f.barre->setValue(f.barre->value() + f.pas);
                return;
            }
        }
    }
    const std::pair<int, void (TFormDiagramme::*)()> touches[] = {
        {Qt::Key_F4, &TFormDiagramme::Button1Click},
        {Qt::Key_PageDown, &TFormDiagramme::Button5Click},
        {Qt::Key_PageUp, &TFormDiagramme::Button6Click},
        {Qt::Key_Escape, &TFormDiagramme::Panel2Click}};
    for (auto [touche, action] : touches) {
        if (e->key() == touche) {
            (this->*action)();
            return;
        }
    }
    QWidget::keyPressEvent(e);
}

void TFormDiagramme::resizeEvent(QResizeEvent* e)
{
    // The box fills the window, as an alClient control does.
    ScrollBox->setGeometry(rect());
    QWidget::resizeEvent(e);
    // Resizes that arrive before the window is visible never touch the shared size. Spontaneous
    // events come from the window system, so par_l_utilisateur ignores those caused by a
    // setGeometry call in the program.
    const bool ajuster = ajustement == Ajustement::fenetre_visible     ? isVisible()
                         : ajustement == Ajustement::par_l_utilisateur ? isVisible() && e->spontaneous()
                                                                       : false;
    const bool change = ajuster && ajuster_au_fenetre(*this, tailles_ecran, height() - 40);
    disposer();
    // Called after the panels are laid out, and for any change of size: a window made taller again
    // may have enlarged the drawing.
    if (change) dessin_reduit();
}

void TFormDiagramme::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The fields are put back before disposer() lays out the panels.
    remettre_reglages();
    disposer();
}

void TFormDiagramme::changeEvent(QEvent* e)
{
    // Qt sends this event both on gaining and on losing activation, so the current state decides
    // which hook runs.
    if (e->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            FormActivate();
        else
            FormDeactivate();
    }
    QWidget::changeEvent(e);
}

bool TFormDiagramme::eventFilter(QObject* objet, QEvent* e)
{
    // Image1 already points to the new label after a redraw, so late events of the replaced image
    // are not taken for the current one. Returning true from a handler stops the event there.
    if (objet == Image1 && Image1) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            return souris_enfoncee(*static_cast<QMouseEvent*>(e));
        case QEvent::MouseMove:
            return souris_deplacee(*static_cast<QMouseEvent*>(e));
        case QEvent::MouseButtonRelease:
            return souris_relachee(*static_cast<QMouseEvent*>(e));
        case QEvent::Wheel:
            return molette_image(*static_cast<QWheelEvent*>(e));
        default:
            break;
        }
    }
    return QWidget::eventFilter(objet, e);
}

bool TFormDiagramme::souris_enfoncee(const QMouseEvent& m)
{
    if (m.button() == Qt::LeftButton) {
        glissement_en_cours = true;
        Image1->setCursor(Qt::PointingHandCursor);
        derniere_position_ = m.position().toPoint();
    }
    return false;
}

bool TFormDiagramme::souris_deplacee(const QMouseEvent& m)
{
    const QPoint p = m.position().toPoint();
    if (glissement_en_cours) defiler_glissement(derniere_position_, p);
    // Updated on every move, dragging or not, so each scroll step covers only the distance since
    // the previous event.
    derniere_position_ = p;
    return false;
}

bool TFormDiagramme::souris_relachee(const QMouseEvent&)
{
    glissement_en_cours = false;
    Image1->setCursor(Qt::ArrowCursor);
    return false;
}

// Dragging right or down lowers the scroll values, so the drawing follows the hand. A move worth
// 30 thousandths scrolls by 30 * 2 / 3 = 20; one worth 1 gives 0 by integer division and does not
// scroll.
void TFormDiagramme::defiler_glissement(QPoint de, QPoint a)
{
    if (a == de) return;
    QScrollBar* h = ScrollBox->horizontalScrollBar();
    QScrollBar* v = ScrollBox->verticalScrollBar();
    h->setValue(h->value() - mid(a.x() - de.x()) * 2 / 3);
    v->setValue(v->value() - mid(a.y() - de.y()) * 2 / 3);
}

// The window is the connection's context, so Qt drops the link when it is destroyed. The project
// and the table are captured by reference and must live as long as the connection. Being direct,
// the copy is finished before the signal's emission returns.
void suivre_legende(QWidget* fenetre, Projet& p, Grille& table_groupes)
{
    QObject::connect(
        &p.avis, &AvisProjet::change, fenetre,
        [&p, &table_groupes](ChangementProjet quoi, int) {
            if (quoi == ChangementProjet::legende)
                copier_legende_vers_tables(p.tableau.legende, {&table_groupes});
        },
        Qt::DirectConnection);
}

void peindre_selection(QImage& image, int x, int y, int largeur, Couleur& couleur_selection)
{
    if (image.isNull()) return;
    {
        QPainter p(&image);
        QPen crayon(en_qcolor(couleur_selection));
        crayon.setWidth(std::max(1, largeur));
        crayon.setCapStyle(Qt::RoundCap);
        p.setPen(crayon);
        p.drawPoint(x, y);
    }
    // The image format may round the colour, so the stored value is taken back for later
    // comparisons. A dot centred outside the image leaves the colour unchanged.
    if (image.valid(x, y)) couleur_selection = de_qcolor(QColor(image.pixel(x, y)));
}

// Keeps only the family, bold and italic; a size picked in the dialog is dropped. Cancelling
// leaves police untouched.
bool choix_police(Police& police, QWidget* parent)
{
    QFont f(police.nom);
    f.setBold(police.gras);
    f.setItalic(police.italique);
    bool ok = false;
    const QFont choisie = QFontDialog::getFont(&ok, f, parent);
    if (!ok) return false;
    police.nom = choisie.family();
    police.gras = choisie.bold();
    police.italique = choisie.italic();
    return true;
}

bool choix_police_bouton(Police& police, QAbstractButton* bouton, QWidget* parent)
{
    if (!choix_police(police, parent)) return false;
    QFont f(police.nom);
    // The button's text has a fixed size of 12 points, and bold or italic are not carried over to
    // it.
    f.setPointSize(12);
    bouton->setFont(f);
    bouton->setText(police.nom);
    return true;
}
