#pragma once

#include "core/grille.h"

#include <QWidget>

// The Riverside and Wilcox irrigation diagrams window.
class TForm10 : public QWidget {
    Q_OBJECT

public:
    explicit TForm10(QWidget* parent = nullptr);

    Grille StringGrid2;
};

extern TForm10* Form10;
