#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
struct ListeFeuilles;
struct Projet;

// The sheet chooser of the spreadsheet import: the workbook's sheets, the
// unit of their values, a name filter and the rows to read. Its controls are
// the import's choices (choix_feuille()) and follow them.
class TForm_choix_xls : public QDialog {
    Q_OBJECT

public:
    explicit TForm_choix_xls(Projet& projet, QWidget* parent = nullptr);

    // The sheets of the workbook just listed, the chosen one selected.
    void remplir(const ListeFeuilles& l);
    // The controls set from choix_feuille().
    void montrer_choix();

    void ListBox3Click();
    // "Traiter": imports sheet Label34 of the current workbook.
    void Panel52Click();

    QListWidget* ListBox3 = nullptr;
    QLabel* Label33 = nullptr; // workbook
    QLabel* Label32 = nullptr; // chosen sheet
    QLabel* Label34 = nullptr; // its number, from 1
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QRadioButton* RadioButton1 = nullptr; // mg/L
    QRadioButton* RadioButton2 = nullptr; // meq/L
    QRadioButton* RadioButton3 = nullptr; // mmol/L
    QLineEdit* Edit1 = nullptr;           // name filter
    QLineEdit* Edit2 = nullptr;           // first row read
    QLineEdit* Edit3 = nullptr;           // last row read
    QPushButton* Panel52 = nullptr;       // "Traiter"
    QPushButton* Panel1 = nullptr;        // "Quitter": the program's quit path, wired by the program

    // Closed by its title bar or Escape: the main window is given back.
    void done(int r) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Projet& projet_; // the project the window reads and writes

    void choix_modifie();
    bool en_remplissage_ = false;
};

extern TForm_choix_xls* Form_choix_xls;
