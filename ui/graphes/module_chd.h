#pragma once

#include "core/grille.h"
#include "render/chd_calcul.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
struct Projet;

// The list of parameters of the clustering, in the program folder.
QString fichier_liste_chd();

// The hierarchical clustering window.
class TForm_CHD : public QWidget {
    Q_OBJECT

public:
    explicit TForm_CHD(Projet& projet, QWidget* parent = nullptr);

    // The controls as a run reads them.
    OptionsCHD options() const;
    // The last run: its samples, its tree and its groups.
    EtatCHD& etat_chd() { return etat_; }

    void traiter_CHD();
    void charger_parametres_CHD();
    // False when the list could not be read (message given).
    bool lire_liste_cochee_CHD(const QString& fichier);
    QString libelle_normalisation_chd() const;
    void sortie();

    void FormActivate();
    void Button_import_vrnClick();
    void Button_test_aleaClick();
    void Button_calculClick();
    void Button_exporterClick();
    void Button_parametreClick();
    void CheckListBox1Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button_arretClick();

    // The exported picture: the three images as the window lays them out.
    QImage image_bevel() const;
    bool calcul_en_cours() const { return en_cours_; }

    // Shows the main window back; installed by the main window.
    std::function<void()> retour_tableau;

    // Row 1 marks the table columns used as parameters; the list file as read.
    Grille StringGrid4{2, 2};
    Grille StringGrid8{2, 2};
    int numero_essai_chd = 1;
    bool donnees_tableau_chd = false;
    // The data file the list was loaded for, in full.
    QString fichier_liste_charge;

    QPushButton* Button_import_vrn = nullptr;
    QPushButton* Button_test_alea = nullptr;
    QPushButton* Button_exporter = nullptr;
    QPushButton* Button_parametre = nullptr;
    QPushButton* Button_calcul = nullptr;
    QPushButton* Button_arret = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QCheckBox* CheckBox_normalisation = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QListWidget* CheckListBox1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QListWidget* ListBox2 = nullptr;
    QListWidget* ListBox3 = nullptr;
    QListWidget* ListBox4 = nullptr;
    QLabel* Label_titre = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* Label15 = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* Label17 = nullptr;
    QLabel* Label18 = nullptr;
    QLabel* Label19 = nullptr;
    QLabel* Label22 = nullptr;
    QLabel* Label23 = nullptr;
    QLabel* Label24 = nullptr;
    QLabel* Label25 = nullptr;
    QLabel* Label26 = nullptr;
    QLabel* Label27 = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Image3 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QPlainTextEdit* Memo3 = nullptr;

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    Projet& projet_; // the project the window reads and writes

    // True with at least two parameters listed; otherwise the window tells how
    // to choose them.
    bool assez_de_parametres();
    void dessiner_images();
    void ligne_essai();
    void journal(const QString& ligne, bool laisser_passer);

    QWidget* commandes_ = nullptr;
    bool en_cours_ = false;
    bool arret_ = false;
    bool liste_chargee_ = false;
    bool liste_a_relire_ = false; // edited in the main window meanwhile
    int n_liste_ = 0;
    EtatCHD etat_;
};

extern TForm_CHD* Form_CHD;
