#pragma once

#include "core/grille.h"
#include "render/stat_calcul.h"

#include <QWidget>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class VueGrille;
struct Projet;

// The correlation matrix window.
class TFormStat : public QWidget {
    Q_OBJECT

public:
    explicit TFormStat(Projet& projet, QWidget* parent = nullptr);
    ~TFormStat() override;

    // The controls as the computation reads them.
    OptionsStat options() const;

    void FormActivate();
    void Button_calculClick();
    void CopierTOUTletableaudanslepressepapier1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void Button_retourClick();
    // Back to the table with its extraction panel.
    void Panel48Click();
    // A press on a cell: X and Y labels, the export mark on row 1.
    void StringGrid_statMouseDown(int col, int row);
    void StringGrid_statDblClick();
    // Label5 names what the matrix holds.
    void caption_Label5();
    // Another table is in: no coefficient, count or pair of the former one stays.
    void nouveau_tableau();

    Grille grille_stat{2, 2};
    EtatStat etat;
    // The last computation's rows per pair.
    ResumeStat dernier_calcul;

    VueGrille* StringGrid_stat = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QButtonGroup* RadioGroup1_boutons = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr; // rows used for the pair pressed
    QPushButton* Button_calcul = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QPushButton* Button_retour = nullptr;
    QPushButton* Panel2 = nullptr;
    QPushButton* Panel48 = nullptr; // "Extraire"
    QPushButton* Button_Quitter = nullptr;
    QPlainTextEdit* Memo2 = nullptr;

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    Projet& projet_; // the project the window reads and writes

    // A change of balance, group or type asks for a full computation.
    void filtre_change();
};

extern TFormStat* FormStat;
