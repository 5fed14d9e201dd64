#pragma once

#include "io/prn.h"

#include <QFrame>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class RadioGroup;
class TForm1;

// The main window's PRN panel: a DIONEX report read into a new table, and the
// clean-up of a DIONEX workbook into a copy.
class PanneauPrn : public QFrame {
    Q_OBJECT

public:
    explicit PanneauPrn(TForm1& f);

    // "PRN (Cations)": the panel shown over the table.
    void Panel44_lire_prn_0Click();
    // The file chosen; nothing is read yet.
    void Panel44_lire_prnClick();
    // The reopen list's PRN entry: the file named, the panel shown.
    void montrer_fichier(const QString& nom);
    // "Traiter ": the report read with the panel's options, then the XY settings.
    void Panel_traite_prnClick();
    void SpeedButton9Click();
    OptionsPrn options() const;

    // The workbook clean-up: a workbook chosen, its sheets listed, the copy written.
    void Panel45Click();
    void ListBox2Click();
    void Panel50Click();
    void SpeedButton2Click();

    QLabel* Label22 = nullptr; // the full file name
    QLabel* Label24 = nullptr; // the file name
    QLabel* Label31 = nullptr; // the last analyte read
    QPushButton* Panel44_lire_prn = nullptr;
    QPushButton* Panel_traite_prn = nullptr;
    QPushButton* SpeedButton9 = nullptr;
    RadioGroup* RadioGroup6 = nullptr;
    RadioGroup* RadioGroup7 = nullptr;
    QLineEdit* Edit9 = nullptr;
    QLineEdit* Edit10 = nullptr;
    QCheckBox* CheckBox2 = nullptr; // presse_papier.txt after the read
    QCheckBox* CheckBox3 = nullptr; // dilutions at the end of the file
    QCheckBox* CheckBox4 = nullptr; // the report in the text-file window
    QCheckBox* CheckBox5 = nullptr; // absorbance
    QPushButton* Panel45 = nullptr; // DIONEX clean-up

    QFrame* Panel44 = nullptr; // the workbook and its sheets
    QLabel* Label27 = nullptr; // workbook
    QLabel* Label28 = nullptr; // sheet name
    QLabel* Label29 = nullptr; // sheet number
    QListWidget* ListBox2 = nullptr;
    QPushButton* Panel50 = nullptr;
    QPushButton* SpeedButton2 = nullptr;

private:
    TForm1& f_;
    QString classeur_; // the workbook to clean, in full
};
