#pragma once

#include "render/korjinski_dessin.h"
#include "ui/commun/diag_base.h"

#include <QPointF>

class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class VueGrille;

// The Korjinski mineral-stability diagram window. Its drawing choices are
// plain members named after their controls (OptionsDessinKorjinski); the
// mineral table is the window's own (table_korjinski()).
class TForm8 : public TFormDiagramme, public OptionsDessinKorjinski {
    Q_OBJECT

public:
    explicit TForm8(Projet& projet, QWidget* parent = nullptr);
    ~TForm8() override;

    void traite_canvas(QChar mode, Canvas& canvas, int larg, int haut) override;
    // The mineral table the drawing reads and the "Tableau" panel edits.
    TableKorjinski& table_korjinski() { return table_; }
    // The window has no zoom: every drawing fits the window's height.
    void Korjinski_graphe(QChar mode);

    void Button1Click(); // "Valider", F4, Enter in maille / valeur_tiers
    void Button4Click(); // "+": valeur_tiers += pas_fleches
    void Button7Click(); // "-": valeur_tiers -= pas_fleches
    void Button8Click(); // "Fonte"
    void Button9Click(); // "Aide"
    void Button5Click(); // mineral table "Enregistrer"
    void Button6Click(); // mineral table "Charger"
    // Arrows: pan by half a step, or widen by a step while Ctrl is held.
    void SpeedButtonClick(int sens); // 0 left, 1 right, 2 up, 3 down
    void ComboBox1Change(int index);
    void ComboBox2Change(int index);
    void ComboBox3Change(int index);
    void Panel2Click(); // "Tableau", Esc

    // Mouse on the drawing, image pixels.
    void FormMouseDown(Qt::MouseButton bouton, QPoint p);
    void FormMouseMove(QPoint p);
    // Mineral table.
    void StringGrid1MouseDown(int col, int row, Qt::MouseButton bouton);
    void StringGrid1DblClick(int col, int row);
    void StringGrid1MouseMove(int col, int row);

    bool second_clic = false;
    QPointF premier_point;
    bool ctrl_enfonce = false;
    // The screen image's side: the window's height less 80, never under 200.
    int cote_image() const;

    QFrame* Panel1 = nullptr;
    QPushButton* Button1 = nullptr;
    QLineEdit* Edit2_edit = nullptr;
    QLineEdit* Edit5_edit = nullptr;
    QLineEdit* X_Edit4_edit = nullptr;
    QLineEdit* Y_Edit3_edit = nullptr;
    QLineEdit* Edit6_edit = nullptr;
    QLineEdit* Edit3_edit = nullptr;
    QLineEdit* Edit1_edit = nullptr;
    QLineEdit* Edit4_edit = nullptr;
    QLineEdit* Edit7_edit = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button7 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QComboBox* ComboBox1_choix = nullptr;
    QComboBox* ComboBox2_choix = nullptr;
    QComboBox* ComboBox3_choix = nullptr;
    QGroupBox* RadioGroup1_groupe = nullptr;
    QGroupBox* RadioGroup2_groupe = nullptr;
    QGroupBox* RadioGroup3_groupe = nullptr;
    QFrame* coul_font_Panel3_panneau = nullptr; // named "coul_font_Panel3"
    QPushButton* Button8_bouton = nullptr;      // "Fonte", named "Button8"
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label_hors_cadre = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QPushButton* Button9 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Panel2 = nullptr;
    QPushButton* Quitter_Button7 = nullptr;
    VueGrille* StringGrid2_vue = nullptr;
    VueGrille* StringGrid1_vue = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;

protected:
    void FormActivate() override;
    void dessine_ecran(QChar mode, Canvas& canvas, int larg, int haut) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;
    bool souris_enfoncee(const QMouseEvent& m) override;
    bool souris_deplacee(const QMouseEvent& m) override;
    bool souris_relachee(const QMouseEvent& m) override;

private:
    void construire_panneau();
    void disposer() override;
    void aide(const QStringList& lignes);
    void couleur_police_choisie(Couleur c);
    QPointer<QLabel> image_suivie_;
    TableKorjinski table_;
};

extern TForm8* Form8;
