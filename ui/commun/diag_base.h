#pragma once

#include "core/etat_programme.h"
#include "platform/canvas.h"
#include "platform/canvas_rendu.h"
#include "render/dessin.h"
#include "ui/commun/liaisons_fenetres.h"

#include <QChar>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QMouseEvent;
class QWheelEvent;
struct Projet;

class QLabel;
class QPrinter;
class QScrollArea;
struct Projet;

// What every diagram window shares: its set-up, the screen image rebuilt at
// each redraw, zoom, drag-scroll, keys, printing and the hand-over to the
// export engine. The drawing itself is the window's traite_canvas, the same
// routine for the screen, the printer, the clipboard and every file format.
class TFormDiagramme : public QWidget {
    Q_OBJECT

public:
    explicit TFormDiagramme(Projet& projet, QWidget* parent = nullptr);
    ~TFormDiagramme() override;

    // Draws the whole diagram on canvas for a target of larg x haut pixels.
    // Called as it is by the print protocol and the export engine: it must not
    // touch what the mouse reads of the screen drawing.
    virtual void traite_canvas(QChar mode, Canvas& canvas, int larg, int haut) = 0;

    // The window's entry: 'E' screen, 'P' print, 'C' clipboard, 'F' image file.
    void graphe(QChar mode);

    // Set-up by key ("Piper", "Schoeller", "XY", "pH", "Stiff", "Stabler",
    // "Korj", "Riverside"): shared sizes, the drawing registered with the
    // export engine under cle_export, and for a known key the window's scroll
    // ranges, colour and placement.
    void init_fenetre_diagramme(const QString& cle);
    QString cle_fenetre;
    // Key that the export engine knows the window by.
    QString cle_export;

    // Rebuilds the screen image from the table at the shared screen size, or
    // at the given size (the print preview).
    void cree_image(QChar mode);
    void cree_image(QChar mode, QSize taille);
    const QImage& image() const { return image_; }
    // The scale of the image shown, for what the mouse points at on it and
    // what is drawn over it.
    Echelle echelle_ecran() const { return {image_.width(), image_.height()}; }
    int dim(int v) const { return echelle_ecran().dim(v); }
    int mid(int px) const { return echelle_ecran().mid(px); }
    QScrollArea* ScrollBox = nullptr;
    // The image shown; null once it is gone (a redraw replaces it).
    QPointer<QLabel> Image1;
    int position_defilement_h = 0;
    int position_defilement_v = 0;

    // Print protocol on this printer: page preview on screen, confirmation,
    // then the page.
    void imprimer_sur(QPrinter& imprimante);
    // "Imprimer": none installed says so and prints nothing; several: the
    // printer dialog first.
    void Button3Click();
    // "Valider", "+", "-".
    void Button1Click() { graphe(QLatin1Char('E')); }
    void Button5Click();
    void Button6Click();
    // "Enregistrer l'image" and "Presse papier": hand over to the export dialog.
    void Button2Click();
    void BitBtn1Click();
    // "Tableau" and Esc.
    void Panel2Click();

    // The notes of the last drawing (numbers that are not numbers, missing
    // columns); a screen redraw or a print shows them once when it is done.
    ProblemesDessin problemes_dessin;
    // Shows the notes once, then forgets them.
    void montrer_problemes();

    // Drag-scroll: the drawing follows the mouse moved from de to a (pixels),
    // by two thirds of the move in thousandths.
    void defiler_glissement(QPoint de, QPoint a);
    // A drag (scroll, label or selection) is under way with the button held.
    bool glissement_en_cours = false;
    // Points recorded by the window's last screen drawing.
    int nb_points = 0;
    // The screen drawing size, shared by all the diagram windows.
    TaillesEcran& tailles_ecran = etat_programme().ecran;

    // The drawing as a routine for the renderers (export engine, tests).
    RoutineDessin routine_dessin(QChar mode);
    // Size of the window's last drawing, whatever its target: the Stiff and
    // Stabler exports take their shape from it.
    QSize dernier_dessin() const { return dernier_dessin_; }

protected:
    // The project the window draws and edits.
    Projet& projet_;

    // The screen drawing: by default traite_canvas; a window whose mouse reads
    // point records draws there into the records it keeps for the screen.
    virtual void dessine_ecran(QChar mode, Canvas& canvas, int larg, int haut);

    // What a window adds to the shared events: its panels laid out again at
    // each resize and show, its fields put back when shown, what it does on
    // gaining or losing the focus, and on a resize that shrank the drawing.
    virtual void disposer() {}
    virtual void remettre_reglages() {}
    virtual void FormActivate() {}
    virtual void FormDeactivate() {}
    virtual void dessin_reduit() {}
    // When a resize shrinks the shared drawing size to the window's height
    // (less 40): never, whenever the window is shown, or only on a resize by
    // the user, so that a launcher's placement keeps the size the other
    // windows open with.
    enum class Ajustement { aucun, fenetre_visible, par_l_utilisateur };
    Ajustement ajustement = Ajustement::aucun;

    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    // Sends the mouse on the drawing's image to the handlers below; a window
    // that watches controls of its own passes their events on here.
    bool eventFilter(QObject* objet, QEvent* e) override;

    // The mouse on the drawing's image: pressed, moved, released, its wheel
    // turned. A window that reads the mouse on its drawing overrides them and
    // returns true for an event it has used up. By default the left button
    // drags the drawing and the wheel does nothing.
    virtual bool souris_enfoncee(const QMouseEvent& m);
    virtual bool souris_deplacee(const QMouseEvent& m);
    virtual bool souris_relachee(const QMouseEvent& m);
    virtual bool molette_image(const QWheelEvent&) { return false; }

    QSize dernier_dessin_;

private:
    QImage image_;
    QPoint derniere_position_;
};

// The sizes of a fresh window for a screen of this height and the zoom step.
void init_tailles_ecran(int hauteur_ecran);

// Where the screen image sits in its box: centred across when narrower,
// centred down (on the window height less 40) when shorter.
QPoint position_image(int largeur_boite, int hauteur_boite, int hauteur_fenetre, int larg, int haut);

// One dot of a batch selection painted on a screen image (a round dot of the
// given width in couleur_selection); couleur_selection becomes exactly the
// colour the image stored there, so that the painted points are found again.
void peindre_selection(QImage& image, int x, int y, int largeur, Couleur& couleur_selection);

// While `fenetre` lives, its group table takes the numbers and legends of the
// project's main legend each time the project announces a legend change.
void suivre_legende(QWidget* fenetre, Projet& p, Grille& table_groupes);

// The names of the print queues the system offers; tests put a list of their own here.
std::function<QStringList()>& imprimantes_installees();

// Font chooser of a window's "Fonte" button; true when a font was chosen.
bool choix_police(Police& police, QWidget* parent);
// The same for a button that shows the chosen font's name in that font.
bool choix_police_bouton(Police& police, QAbstractButton* bouton, QWidget* parent);
