#pragma once

#include "render/schoeller_dessin.h"
#include "ui/commun/diag_base.h"

#include <QImage>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class VueGrille;

// The Schoeller-Berkaloff diagram window. Its drawing choices are plain
// members named after their controls (OptionsSchoeller); the place name and
// the slot grid are the project's (projet_.reglages.schoeller).
class TForm4 : public TFormDiagramme, public OptionsSchoeller {
    Q_OBJECT

public:
    explicit TForm4(Projet& projet, QWidget* parent = nullptr);

    // Print and export targets: drawn into a copy of the screen's positions.
    void traite_canvas(QChar mode, Canvas& canvas, int larg, int haut) override;
    void schoeller_graphe(QChar mode);

    // The slots' colours (the grid's column 0 paints them) and where the
    // screen's drawing put each sample, read by the mouse.
    CouleursSchoeller couleurs_schoeller = couleurs_schoeller_initiales();
    PositionsSchoeller& positions_schoeller() { return positions_; }

    // The image as shown: the drawing and the highlight.
    const QImage& image_affichee()
    {
        synchroniser_image();
        return image_ecran_;
    }

    void Button1Click();  // "Valider", F4 and the options
    void Button5Click();  // "+"
    void Button6Click();  // "-"
    void Button4Click();  // "Enregistrer l'image" (and SpeedButton7)
    void BitBtn1Click();  // "Presse papier"
    void Button7Click();  // "Imprimer"
    void Button10Click(); // "Fonte"
    void CheckBox1Click();
    void Panel2Click(); // "Tableau", Esc
    void FormActivate() override;

    // Mouse on the drawing, image pixels.
    void FormMouseDown(Qt::MouseButton bouton, QPoint p);
    // Slot grid: a right press, F9 on a cell; the style list.
    void StringGrid1MouseDown(int col, int row, Qt::MouseButton bouton);
    void StringGrid1KeyDown(int& touche);
    void ListBox1Click(int item);
    // The last slot highlighted on the image, 0 for none.
    int slot_surligne = 0;

    QFrame* Panel1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Panel2 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* Button7 = nullptr;
    QPushButton* Quitter_Button7 = nullptr;
    QPushButton* Button10_bouton = nullptr; // the "Fonte" button, named "Button10"
    QCheckBox* Titre_CheckBox1_case = nullptr;
    QLineEdit* Edit6_edit = nullptr;
    QLineEdit* Edit1_edit = nullptr;
    QLineEdit* Edit2_edit = nullptr;
    QLineEdit* Edit4_edit = nullptr;
    QLineEdit* Edit5_edit = nullptr;
    QCheckBox* CheckBox1_case = nullptr;
    VueGrille* StringGrid1_vue = nullptr;
    QFrame* Panel3 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QLabel* Image3 = nullptr;
    QToolButton* SpeedButton7 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPointer<QLabel> panneau_info;

protected:
    void dessin_reduit() override
    {
        if (isVisible()) Button1Click();
    }
    void dessine_ecran(QChar mode, Canvas& canvas, int larg, int haut) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void construire_panneau();
    void disposer() override;
    void surligner(int slot);
    void afficher_image();
    void synchroniser_image();

    QImage image_ecran_;
    qint64 cle_image_ = 0;
    QPointer<QLabel> image_suivie_;
    PositionsSchoeller positions_;
};

extern TForm4* Form4;
