#pragma once

#include "render/dessin.h"
#include "platform/canvas.h"
#include "platform/canvas_rendu.h"

#include <QChar>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;

class QLabel;
class QPrinter;
class QScrollArea;

// What every diagram window shares: its set-up, the screen image rebuilt at
// each redraw, zoom, drag-scroll, keys, printing and the hand-over to the
// export engine. The drawing itself is the window's traite_canvas, the same
// routine for the screen, the printer, the clipboard and every file format.
class TFormDiagramme : public QWidget {
    Q_OBJECT

public:
    explicit TFormDiagramme(QWidget* parent = nullptr);

    // Draws the whole diagram on canvas for a target of larg x haut pixels.
    // Called as it is by the print protocol and the export engine: it must not
    // touch what the mouse reads of the screen drawing.
    virtual void traite_canvas(QChar mode, Canvas& canvas, int larg, int haut) = 0;

    // The window's entry: 'E' screen, 'P' print, 'C' clipboard, 'F' image file.
    void graphe(QChar mode);

    // Set-up by key ("Piper", "Schoeller", "XY", "pH", "Stiff", "Stabler",
    // "Korj", "Riverside"): shared sizes, and for a known key the window's
    // scroll ranges, colour and placement.
    void init_fenetre_diagramme(const QString& cle);
    QString cle_fenetre;
    // Key that the export engine knows the window by.
    QString cle_export;

    // Rebuilds the screen image from the table at larg_dessin x haut_dessin.
    void cree_image(QChar mode);
    const QImage& image() const { return image_; }
    QScrollArea* ScrollBox = nullptr;
    QLabel* Image1 = nullptr;
    int position_defilement_h = 0;
    int position_defilement_v = 0;

    // Print protocol on this printer: page preview on screen, confirmation,
    // then the page. Sizes come back as they were whatever the answer.
    void imprimer_sur(QPrinter& imprimante);
    // "Imprimer": none installed does nothing; several: the printer dialog first.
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

    // The drawing as a routine for the renderers (export engine, tests).
    RoutineDessin routine_dessin(QChar mode);

protected:
    // The screen drawing: by default traite_canvas; a window whose mouse reads
    // point records draws there into the records it keeps for the screen.
    virtual void dessine_ecran(QChar mode, Canvas& canvas, int larg, int haut);

    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    QImage image_;
    QPoint derniere_position_;
};

// Where the screen image sits in its box: centred across when narrower,
// centred down (on the window height less 40) when shorter.
QPoint position_image(int largeur_boite, int hauteur_boite, int hauteur_fenetre, int larg, int haut);

// Filled by the export engine: exports the window's drawing with mode 'C'
// (clipboard) or 'F' (image file) once the sizes are saved.
extern std::function<void(TFormDiagramme&, QChar mode)> exporter_dessin_crochet;
// Filled by the export engine: shows its dialog for the window, "C" or "F".
extern std::function<void(TFormDiagramme&, QChar mode)> afficher_export_crochet;
// Filled by the main window: back to the analysis table.
extern std::function<void(TFormDiagramme&)> retour_tableau_crochet;

// Font chooser of a window's "Fonte" button; true when a font was chosen.
bool choix_police(Police& police, QWidget* parent);
// The same for a button that shows the chosen font's name in that font.
bool choix_police_bouton(Police& police, QAbstractButton* bouton, QWidget* parent);
