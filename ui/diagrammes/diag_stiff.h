#pragma once

#include "render/stiff_dessin.h"
#include "ui/diagrammes/colonne_stiff.h"
#include "ui/widgets/groupe_radio.h"

class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

#include <QGroupBox>

#include <functional>

// The Stiff diagram window. The drawing is dessiner_stiff; the window only
// reads its controls into OptionsStiff. The place name and the four colours
// are the project's (projet_.reglages.stiff).
class TForm5 : public TFormColonneStiff {
    Q_OBJECT

public:
    explicit TForm5(Projet& projet, QWidget* parent = nullptr);

    void traite_canvas(QChar mode, Canvas& canvas, int larg, int haut) override;
    void stiff_graphe(QChar mode);
    // The drawing's choices as the controls hold them now.
    OptionsStiff options() const;

    void Button1Click();       // "Valider", F4, every option that redraws
    void Button4Click();       // "Enregistrer l'image": initial size first
    void RetourTableauClick(); // "Tableau", Esc: initial size, then the table
    void Button10Click();      // "Fonte"
    void Button_zoom_toutClick();
    void SpeedButton1Click(); // graph paper shown or not
    void CheckBox_af_que_polygoneClick();
    void format_a4_RadioGroup1Click();
    void FormActivate() override;
    // A colour panel clicked: the right button asks for a colour first.
    void coul_PanelMouseDown(int numero, Qt::MouseButton bouton);
    void Panel_colorMouseDown(bool gras);

    QPushButton* Button10 = nullptr;
    QPushButton* Button_zoom_tout = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QLineEdit* Edit7 = nullptr;
    QLineEdit* Edit8 = nullptr;
    QLineEdit* Edit9 = nullptr;
    QLineEdit* Edit10 = nullptr;
    QLineEdit* Edit11 = nullptr;
    QLineEdit* Edit12 = nullptr;
    QLineEdit* Edit13 = nullptr;
    // The two factors, kept in the parameter file.
    QLineEdit* Edit14 = nullptr; // f_mul
    QLineEdit* Edit15 = nullptr; // f_div
    QCheckBox* Titre_CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* Titre2_CheckBox1 = nullptr;
    QCheckBox* une_seule_zone_CheckBox = nullptr;
    QCheckBox* CheckBox_af_que_polygone = nullptr;
    QCheckBox* CheckBox10 = nullptr;
    RadioGroup* RadioGroup1 = nullptr;
    RadioGroup* RadioGroup2 = nullptr;
    RadioGroup* RadioGroup3 = nullptr;
    RadioGroup* RadioGroup4 = nullptr;
    RadioGroup* format_a4_RadioGroup1 = nullptr;
    QFrame* coul_1_Panel = nullptr;
    QFrame* coul_2_Panel = nullptr;
    QFrame* coul_3_Panel = nullptr;
    QFrame* coul_4_Panel = nullptr;
    QFrame* Panel_grilles = nullptr;
    QFrame* Panel_color_1 = nullptr;
    QFrame* Panel_color_gras = nullptr;
    // The font of every text; the button shows its name.
    Police police_Button10{QStringLiteral("ARIAL")};

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void construire_panneau();
    void disposer() override;
    void remettre_reglages() override;
    // Asks for a colour; false when cancelled.
    bool choisir_couleur(Couleur& couleur);
    // The largest value of the last drawing, whole: "valeurs lues" shows it rounded.
    double valeur_lue_ = 0;
};

extern TForm5* Form5;

// The drawing size of the Stiff and Stabler windows: square (item 0) or A4 upright.
void poser_format_stiff(int item);
// Their layout: the control column on the right, the drawing beside it.
void disposer_fenetre_stiff(QWidget* fenetre, QFrame* panneau, QScrollArea* defilement, QWidget* dessin);
