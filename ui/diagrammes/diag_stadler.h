#pragma once

#include "render/stadler_dessin.h"
#include "ui/diagrammes/colonne_stiff.h"

class RadioGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

// The Stabler diagram window. The drawing is dessiner_stabler; the window only
// reads its controls into OptionsStabler. Its waters are the Stiff window's;
// its settings live in its controls for the run and are not saved.
class TForm11 : public TFormColonneStiff {
    Q_OBJECT

public:
    explicit TForm11(Projet& projet, QWidget* parent = nullptr);

    void traite_canvas(QChar mode, Canvas& canvas, int larg, int haut) override;
    void stadler_graphe(QChar mode);
    // The drawing's choices as the controls hold them now.
    OptionsStabler options() const;

    void Button1Click();  // "Valider" and every option that redraws
    void Button10Click(); // "Fonte"
    // "Tableau" and Esc: the drawing size back to a fresh window's, then the table.
    void RetourTableauClick();
    void format_a4_RadioGroup1Click();
    void FormActivate() override;
    // The alkalinity list: "n", "TDS", "Libellé", "Groupe", then every column
    // from "T°C" on; the choice is kept when it is still there, else "HCO3".
    void remplir_ComboBox1();
    // An ion panel clicked: left for its fill, right for its text colour;
    // coul_4_Panel takes its colour from either button. No redraw.
    void coul_PanelMouseDown(QLabel* panneau, Qt::MouseButton bouton);

    QPushButton* Button10 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QLineEdit* Edit7 = nullptr;
    QCheckBox* Titre_CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* Titre2_CheckBox1 = nullptr;
    QCheckBox* CheckBox_exterieur = nullptr;
    RadioGroup* RadioGroup2 = nullptr;
    RadioGroup* RadioGroup3 = nullptr;
    RadioGroup* format_a4_RadioGroup1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLabel* coul_4_Panel = nullptr;
    QLabel* coul_ca_Panel = nullptr;
    QLabel* coul_mg_Panel = nullptr;
    QLabel* coul_k_Panel = nullptr;
    QLabel* coul_na_Panel = nullptr;
    QLabel* coul_H_Panel = nullptr;
    QLabel* coul_alk_Panel = nullptr;
    QLabel* coul_so4_Panel = nullptr;
    QLabel* coul_no3_Panel = nullptr;
    QLabel* coul_cl_Panel = nullptr;
    QLabel* coul_OH_Panel = nullptr;
    // The font of every text; the button shows its name.
    Police police_Button10{QStringLiteral("ARIAL")};

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void construire_panneau();
    void disposer() override;
};

extern TForm11* Form11;
