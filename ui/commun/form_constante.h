#pragma once

#include <QWidget>

// The constants window (equilibrium constants and the ion table).
class TForm_Constante : public QWidget {
    Q_OBJECT

public:
    explicit TForm_Constante(QWidget* parent = nullptr);
};

extern TForm_Constante* Form_Constante;
