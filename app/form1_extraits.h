#pragma once

#include "app/form1.h"

#include <QObject>

class Grille;
class QComboBox;

// The statistics extraction panel (Panel9) and its launchers.
class TForm1::PanneauExtraits : public QObject {
public:
    using QObject::QObject;

    QPushButton* Panel48 = nullptr; // "Extraire"
    QAction* Extrairedesdonnes1 = nullptr;
    QFrame* Panel9 = nullptr;
    VueGrille* StringGrid6 = nullptr; // column picker: headers, then the marks
    Grille* colonnes = nullptr;       // its grid, owned by the view
    QPushButton* Button4 = nullptr;   // "tout décocher"
    RadioGroup* RadioGroup2 = nullptr;
    RadioGroup* RadioGroup_tout_ou_groupe = nullptr;
    QComboBox* ComboBox1 = nullptr;
    RadioGroup* RadioGroup3 = nullptr;
    QCheckBox* CheckBox7 = nullptr;
    QLineEdit* Edit11 = nullptr;
    QLineEdit* Edit12 = nullptr;
    QLabel* Label12 = nullptr;
    QPushButton* Button1 = nullptr;     // "Calcul ->"
    QPushButton* Par_colonne = nullptr; // "Extraire ->"
    QPushButton* SpeedButton5 = nullptr;
};

// A raised panel shown over the main window (hidden until asked for).
QFrame* cadre_flottant(const char* nom, const QColor& fond, QWidget* parent);

// The folder of the extract files: key "rep_vrn", else the program folder.
QString dossier_extraits();
