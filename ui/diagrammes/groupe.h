#pragma once

#include "core/grille.h"
#include "core/groupe_logique.h"
#include "ui/commun/degradeur.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class VueGrille;
struct Projet;

// The group chooser "Choix du groupe et affichage", shared by the Piper, XY
// and Riverside windows: moves an analysis (or a painted batch) to another
// group and shows or hides its label on the caller's diagram. One instance for
// the whole run, shown modeless; it never draws.
//
// The caller first writes its key into Label_Form ("Piper", "XY",
// "Riverside"; another text is taken as "Piper") and the letter of the point
// into repere_Label ("C", "A", "L" for Piper), then opens it. Everything
// written goes through the analysis table and marks the data modified.
class TForm7 : public QDialog {
    Q_OBJECT

public:
    explicit TForm7(Projet& projet, QWidget* parent = nullptr);
    ~TForm7() override;

    // Opens the chooser on one analysis row (a right click on its point).
    void ouvrir_pour_echantillon(int ligne);
    // Opens it on a painted batch of analysis rows.
    void ouvrir_pour_lot(const QList<int>& lignes);

    // Fills the window for the opening under way: identity, caller's group
    // table, selected group.
    void FormActivate();
    // "Ok" (and a double click in the group table): the selected group for the
    // analysis or the batch, then closes.
    void Button1Click();
    // "afficher" / "Effacer": the label shown or hidden, then closes.
    void Button3Click() { valider_sigle(true); }
    void Button5Click() { valider_sigle(false); }
    // "TOUS les effacer" / "TOUS les afficher", after a confirmation.
    void Button6Click() { tous_les_sigles(false); }
    void Button7Click() { tous_les_sigles(true); }
    // "Annuler" (both), Esc: closes, nothing written.
    void annuler();

    void valider_groupe();
    void valider_sigle(bool afficher);

    // The group chosen in the table ("Gr." of the selected row).
    QString groupe_choisi() const;
    // Selects row r of the group table.
    void choisir_ligne(int r);
    bool en_lot() const { return lot_en_cours_; }
    int ligne_courante() const { return ligne_; }

    // The chooser's copy of the caller's group table.
    Grille StringGrid2;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* num_Label4 = nullptr;
    QLabel* nom_Label3 = nullptr;
    QLabel* groupe_Label3 = nullptr;
    QLabel* repere_crt = nullptr;
    QLabel* repere_Label = nullptr;
    QLabel* Label_Form = nullptr;
    QGroupBox* Panel1 = nullptr;
    QGroupBox* Panel2 = nullptr;
    VueGrille* vue_groupes = nullptr; // shows StringGrid2, named "StringGrid2"
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button7 = nullptr;

signals:
    // Emitted after the table was written, so that the diagram redraws.
    void groupesModifies();
    // A batch was given its group: the caller's painting is over.
    void lotTermine();
    // The chooser closed, whatever was done: the caller redraws (its painted
    // points or highlight go away).
    void fermeture();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    Projet& projet_; // the project the window reads and writes

    void ouvrir();
    void fermer();
    void tous_les_sigles(bool afficher);
    Appelant appelant() const;
    void signaler(int nb_changees);

    int ligne_ = 0;
    QList<int> lot_;
    bool lot_en_cours_ = false;
    std::unique_ptr<TDegradeClass> degradeur_;
};

extern TForm7* Form7;

// The group table that an opening from this caller copies; nullptr for an
// unknown caller.
const Grille* table_groupes_de(Appelant appelant);
