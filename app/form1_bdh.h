/*
 * Holds the widgets of the BDH+ panel together with the formatting read from the workbook, as a
 * class nested in TForm1. The pointers are null until construire_bdh fills them, and the widgets
 * belong to their Qt parents, not to this object.
 */
#pragma once

#include "app/form1.h"
#include "io/bdh_plus.h"

#include <QObject>

class Grille;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

// The BDH+ export panel and its launcher.
class TForm1::PanneauBdh : public QObject {
public:
    using QObject::QObject;

    QPushButton* Panel68 = nullptr; // "BDH+"
    QFrame* Panel_bdh = nullptr;
    QLineEdit *Edit15 = nullptr, *Edit13 = nullptr, *Edit14 = nullptr, *Edit7 = nullptr, *Edit8 = nullptr,
              *Edit16 = nullptr;
    // Beside each setting, shown once the settings differ from the file.
    QLabel *Label88 = nullptr, *Label89 = nullptr, *Label90 = nullptr, *Label91 = nullptr, *Label92 = nullptr,
           *Label93 = nullptr;
    QPushButton *SpeedButton_enreg_ini = nullptr, *SpeedButton11 = nullptr, *SpeedButton_select_xls = nullptr,
                *SpeedButton_edit_bdhplus = nullptr, *Button_rep_hp = nullptr, *SpeedButton7 = nullptr,
                *SpeedButton1 = nullptr, *SpeedButton10 = nullptr;
    VueGrille* StringGrid9 = nullptr;
    Grille* parametres = nullptr; // its grid, owned by the view
    QPlainTextEdit* Memo6 = nullptr;
    QLabel *Label57 = nullptr, *Label74 = nullptr, *Label79 = nullptr, *Label86 = nullptr, *Label84 = nullptr,
           *Label_compte = nullptr;
    // File names only, without folder, rewritten whenever the prefix in Edit13 changes.
    QLabel* noms_sortie[3] = {};
    QListWidget *ListBox_nom = nullptr, *ListBox_z = nullptr;

    FormatageBdh formatage;
    // True once formatage comes from a complete read; choosing another workbook in the dialog
    // lowers it.
    bool formatage_lu = false;
};
