#pragma once

#include "core/grille.h"
#include "io/export_tableau.h"

#include <QFrame>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProcess;
class QPushButton;
class RadioGroup;
class TForm1;
class VueGrille;

// The main window's export panel: the table, or the columns marked in the
// picker, to presse_papier.txt and the clipboard for a spreadsheet or for R;
// the column lists; R started on its script; clusters back into groups.
class PanneauPressePapier : public QFrame {
    Q_OBJECT

public:
    explicit PanneauPressePapier(TForm1& f);

    // Panel20 and the menu item: the panel shown or hidden.
    void Panel20Click();
    // The clustering window's list of columns edited here; saving the list or
    // closing the panel goes back to that window.
    void editer_liste_chd(const QString& fichier);
    void SpeedButton8Click();
    void RadioGroup5Click();
    void RadioGroup_sans_nom_uniqueClick();
    void StringGrid4MouseDown(int col, int row);
    void Button_decocherClick();
    // The export: "Fichier pour les tableurs" or "Fichier pour R".
    void Button_OK_ppClick(ModeExport mode);
    void Button2Click();
    void BitBtn6Click();
    void Button_sauve_cocheClick();
    void Button_lire_cocheClick();
    void Button_rClick();
    void RpertoiredeRetscripts1Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn_cluster_groupeClick();

    // "x" under the table column named nom.
    void marquer(const QString& nom);
    // The picker's marks, by table column.
    std::vector<char> marques() const;
    // The R started last, while it runs.
    bool r_en_cours() const;

    // The folder dialog of Button2; tests answer it.
    std::function<QString(const QString& titre, const QString& dossier)> choisir_dossier;

    Grille grille4{2, 2}; // row 0 the table's headers, row 1 the marks
    VueGrille* StringGrid4 = nullptr;
    QLabel* Label19 = nullptr;
    QLabel* Label20 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label47 = nullptr;
    QLabel* Label21 = nullptr;
    RadioGroup* RadioGroup5 = nullptr;
    RadioGroup* RadioGroup4 = nullptr;
    RadioGroup* RadioGroup_sans_nom_unique = nullptr;
    RadioGroup* RadioGroup_idx_nomR = nullptr;
    QLineEdit* Edit_car_liaison = nullptr;
    QLineEdit* Edit6 = nullptr;
    QCheckBox* CheckBox_legende = nullptr;
    QCheckBox* CheckBox_sans_intitule = nullptr;
    QPushButton* Button_OK_pp = nullptr;
    QPushButton* Button_point = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button_decocher = nullptr;
    QPushButton* BitBtn1 = nullptr; // R
    QPushButton* BitBtn2 = nullptr; // read a list
    QPushButton* BitBtn3 = nullptr; // save a list as
    QPushButton* BitBtn4 = nullptr; // the R scripts' sources
    QPushButton* BitBtn5 = nullptr; // help
    QPushButton* BitBtn6 = nullptr; // quick save of the list
    QPushButton* BitBtn_cluster_groupe = nullptr;
    QPushButton* SpeedButton8 = nullptr;
    QPlainTextEdit* Memo4 = nullptr;

private:
    void copier_entetes();
    void retour_vers_chd();

    TForm1& f_;
    QProcess* r_ = nullptr;
};
