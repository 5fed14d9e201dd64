#pragma once

#include "core/grille.h"

#include <QWidget>

// The Piper diagram window.
class TForm3 : public QWidget {
    Q_OBJECT

public:
    explicit TForm3(QWidget* parent = nullptr);

    // Its group table is the one the column lookup reads (groupes_piper).
    Grille& StringGrid2;
};

extern TForm3* Form3;
