#pragma once

#include "core/grille.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class VueGrille;

// The constants window ("Constantes et équations"): the ion grid and the
// equilibrium-constant grid of constantes(), log K at a chosen temperature,
// the saved constants, search, copy, the periodic table, a picture of the
// physical constants and a short account of the methods of the chemistry run.
class TForm_Constante : public QWidget {
    Q_OBJECT

public:
    explicit TForm_Constante(QWidget* parent = nullptr);

    // Shown over the program at that temperature, log K computed there.
    void montrer(const QString& temperature);

    void Button2Click(); // "--> Calcul"
    void Edit1KeyPress();
    // Copy of the shown grid's selection, after the question.
    void copier_selection();
    void Button4Click(); // save
    void CheckBox1Click();
    // Search of Edit_trouve's text, forward or backward from the current row.
    void chercher(bool en_avant);
    void Button_debutClick();
    void Button_finClick();
    void Button1Click(); // periodic table
    void Button5Click(); // physical constants
    void Button9Click(); // back to the constants
    void FormActivate();
    // The ion grid's edits reach the ion table of the chemistry run.
    void StringGrid1Exit();
    // The three help lines.
    void aide(const QString& l1, const QString& l2, const QString& l3);
    // The help lines of the constants grid's cell.
    void StringGrid2MouseMove(int col, int row);

    // The physical constants, drawn (or the user's "Cst.jpg" when there is one).
    static QImage image_constantes_physiques();

    // Links to the rest of the program, set at start-up; empty ones do nothing.
    std::function<void(const QString& temperature)> temperature_choisie; // TForm1.Edit3
    std::function<void()> quitter;
    std::function<void(const QString& nom)> ouvrir_document;
    // A model workbook copied and opened; false when it could not be.
    std::function<bool(const QString& modele)> copier_modele;

    VueGrille* StringGrid1 = nullptr;
    VueGrille* StringGrid2 = nullptr;
    VueGrille* StringGrid3 = nullptr;
    Grille grille_atomes{1, 1};
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit_trouve = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPlainTextEdit* Memo3 = nullptr;
    QLabel *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr;
    QPushButton *Button5 = nullptr, *Button6 = nullptr, *Button7 = nullptr, *Button8 = nullptr;
    QPushButton *Button9 = nullptr, *Button10 = nullptr, *Button11 = nullptr, *Button12 = nullptr;
    QPushButton *Button_trouver = nullptr, *Button_precedent = nullptr, *Button_debut = nullptr;
    QPushButton *Button_fin = nullptr, *Quitter_Button7 = nullptr, *Panel2 = nullptr;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void maj_etiquettes();
    void aller_a_ligne(int row);
    bool ions_modifies_ = false;
};

extern TForm_Constante* Form_Constante;
