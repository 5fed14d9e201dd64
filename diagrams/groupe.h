/*
 * Declares a dialog holding its grid by value, sharing its lifetime.
 */
#pragma once

#include "core/grille.h"

#include <QDialog>

// The group chooser.
class TForm7 : public QDialog {
    Q_OBJECT

public:
    explicit TForm7(QWidget* parent = nullptr);

    Grille StringGrid2;
};

extern TForm7* Form7;
