#pragma once

#include <QMainWindow>

class QLabel;
class VueGrille;

// The main window: the analysis table, the group legend and the factor grid.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    // The main window's part of the first construction of the table.
    void initialisation();
    // Builds the chemistry and extra columns after init_stringGrid1_n_analyse.
    void complement_initialisation();
    // Rewrites the status line.
    void af_nb_analyse();

    VueGrille* StringGrid1 = nullptr;
    VueGrille* StringGrid2 = nullptr;
    VueGrille* StringGrid3 = nullptr;
    QLabel* Label1 = nullptr;
};

// The window of this run, as the rest of the program reaches it.
extern TForm1* Form1;

// The main window's caption before the file name.
QString banniere_titre();
