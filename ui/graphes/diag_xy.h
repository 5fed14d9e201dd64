#pragma once

#include "core/grille.h"

#include <QWidget>

// The XY diagram window.
class TForm2 : public QWidget {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);

    // The master group table.
    Grille StringGrid2;
};

extern TForm2* Form2;
