#pragma once

#include "app/form1.h"
#include "core/outils_legende.h"

#include <QObject>

// The legend's tools and the name-matching panel (Panel60).
class TForm1::OutilsLegende : public QObject {
public:
    using QObject::QObject;

    QPushButton* Panel53 = nullptr;  // "Effacer"
    QPushButton* Panel67 = nullptr;  // "Trier"
    QPushButton* Panel56 = nullptr;  // "Coller"
    QPushButton* Panel57 = nullptr;  // "Copier"
    QPushButton* Panel55 = nullptr;  // "Grouper"
    QPlainTextEdit* Memo1 = nullptr; // what "Coller" is about to paste
    QFrame* Panel60 = nullptr;
    RadioGroup* RadioGroup9 = nullptr;  // names or labels
    QCheckBox* CheckBox6 = nullptr;     // "majuscule = minuscule"
    RadioGroup* RadioGroup10 = nullptr; // matching mode
    RadioGroup* RadioGroup11 = nullptr; // every sample or the unassigned ones
    QPushButton* Panel61 = nullptr;     // "Traiter "
    QPushButton* Panel62 = nullptr;     // undo
    QPushButton* Panel63 = nullptr;     // unassign all
    QPushButton* SpeedButton4 = nullptr;
    QAction* ListedecorrespondancedescolonnesCaCalciumetc1 = nullptr;
    // The groups and legends before the last bulk assignment.
    SauvegardeGroupes sauvegarde;
    bool edition = false; // the legend grid is being edited
};
