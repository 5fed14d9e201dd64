#pragma once

#include "core/grille.h"
#include "render/ph_dessin.h"
#include "ui/commun/diag_base.h"

#include <QImage>
#include <QPoint>

#include <array>
#include <functional>
#include <optional>

class RadioGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class VueGrille;

// The titration window. The chemistry and the drawing are ph_calcul and
// ph_dessin; the window reads its controls into OptionsPh, keeps what the last
// screen drawing computed for the mouse read-out, and zooms its axes by a drag.

// Heights in pixels of the four parts of the species bar, A at the bottom:
// Round(% x 100) x hauteur div 10000 each.
std::array<int, 4> hauteurs_barre_especes(const EspecesPh& e, int hauteur);

// What the mouse read-out shows at a point of the drawing.
struct LectureSouris {
    QString Label_volume, Label_pH;
    bool ph_calcule = false; // the pH at that volume exists
    double volume = 0;       // on the simulation's scale
    double pH = 0;           // computed at that volume
    double ph_curseur = 0;   // under the mouse
    EspecesPh especes;
    QString Label_pc[4];
};
// X, Y in thousandths of the drawing; r is what the last drawing left.
LectureSouris lecture_souris(const ResultatPh& r, int X, int Y);

// The axis window a drag gives, on the added-volume scale: nullopt when the
// two volumes differ by 0.1 or less (the default axes come back). A drag that
// is flat in pH keeps the current pH bounds.
struct ZoomPh {
    double v_mini, v_maxi, ph_mini, ph_maxi;
};
std::optional<ZoomPh> zoom_glisse(const ResultatPh& r, QPoint depart, QPoint arrivee);

class TForm9_pH : public TFormDiagramme {
    Q_OBJECT

public:
    explicit TForm9_pH(Projet& projet, QWidget* parent = nullptr);
    ~TForm9_pH() override;

    // Export and print: the drawing alone, the read-out left as it is.
    void traite_canvas(QChar mode, Canvas& canvas, int larg, int haut) override;
    // 'E' new image, 'e' over the image shown, 'C'/'F' export, 'P' print.
    void pH_graphe(QChar mode);
    OptionsPh options() const;
    // Shows o in the controls (the axis grid aside).
    void afficher_options(const OptionsPh& o);
    // What the last screen drawing left for the mouse.
    const ResultatPh& resultat() const { return resultat_; }
    // The image as shown: drawings made over it, the marker and the rubber band.
    const QImage& image_affichee() const { return image_ecran_; }
    Grille& grille_axes() { return grille_axes_; }
    // The marker of the read-out on the curve, if shown (thousandths).
    std::optional<QPoint> marqueur() const { return marqueur_; }

    void Button1Click();      // "Redessiner", F4, Enter, the options
    void Button7Click();      // "par dessus"
    void Button2Click();      // "Enregistrer l'image"
    void BitBtn1Click();      // "Presse papier"
    void Button3Click();      // "Imprimer"
    void Button4Click();      // "Quitter direct"
    void Panel2Click();       // "Tableau", Esc, closing
    void SpeedButton5Click(); // both concentrations divided by sqrt(10)
    void SpeedButton4Click(); // multiplied by sqrt(10)
    // Mouse on the drawing, in image pixels.
    void FormMouseDown(Qt::MouseButton bouton, QPoint p);
    void FormMouseMove(QPoint p);
    void FormMouseUp(Qt::MouseButton bouton, QPoint p);

    QFrame* Panel_pc1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button7 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Quitter_Button7 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Panel2 = nullptr;
    RadioGroup* RadioGroup1 = nullptr;
    RadioGroup* RadioGroup2 = nullptr;
    RadioGroup* RadioGroup_acide_ou_base = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QLineEdit* Edit_ajout_par = nullptr;
    QLineEdit* Edit_act_0 = nullptr;
    QLineEdit* Edit_act_1 = nullptr;
    QLineEdit* Edit_act_2 = nullptr;
    QLineEdit* Edit_act_3 = nullptr;
    QLineEdit* Edit_pKa1 = nullptr;
    QLineEdit* Edit_pKa2 = nullptr;
    QLineEdit* Edit_pKa3 = nullptr;
    QLineEdit* Edit_ph_initial = nullptr;
    QLineEdit* Edit_Vol = nullptr;
    QLineEdit* Edit_Conc = nullptr;
    QLineEdit* Edit_Reactif = nullptr;
    QCheckBox* CheckBox_derivee = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* Titre_CheckBox1 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox_activite = nullptr;
    QCheckBox* CheckBox_pKa1 = nullptr;
    QCheckBox* CheckBox_pKa2 = nullptr;
    QCheckBox* CheckBox_pKa3 = nullptr;
    QCheckBox* CheckBox_ph_initial = nullptr;
    QLabel* Panel_coul_A = nullptr;
    QLabel* Panel_coul_B = nullptr;
    QLabel* Panel_coul_C = nullptr;
    QLabel* Panel_coul_D = nullptr;
    QLabel* Label_pc0 = nullptr;
    QLabel* Label_pc1 = nullptr;
    QLabel* Label_pc2 = nullptr;
    QLabel* Label_pc3 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label_volume = nullptr;
    QLabel* Label_pH = nullptr;
    QLabel* Label11 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    VueGrille* StringGrid1 = nullptr;

protected:
    void dessine_ecran(QChar mode, Canvas& canvas, int larg, int haut) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;
    bool souris_enfoncee(const QMouseEvent& m) override;
    bool souris_deplacee(const QMouseEvent& m) override;
    bool souris_relachee(const QMouseEvent& m) override;

private:
    void construire_panneau();
    void disposer() override;
    void init_grille_axes_ph();
    void changer_concentrations(double facteur);
    void afficher_image();
    void suivre_image();
    int largeur_image() const;
    QPoint en_milliemes(QPoint p) const;
    int en_pixels(int milliemes) const;
    void rectangle_xor(QPoint a, QPoint b);
    void marqueur_xor(QPoint centre);
    void barre_especes(const EspecesPh& e);

    Grille grille_axes_;
    ResultatPh resultat_;
    Couleur couleurs_especes_[4] = {};
    QImage image_ecran_;
    QPointer<QLabel> image_suivie_;
    std::optional<QPoint> marqueur_;
    QPoint depart_glisse_, dernier_glisse_;
    bool rectangle_trace_ = false;
    QScrollArea* defilement_panneau_ = nullptr;
};

extern TForm9_pH* Form9_pH;
