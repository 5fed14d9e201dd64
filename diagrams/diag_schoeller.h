#pragma once

#include <QWidget>

// The Schoeller-Berkaloff diagram window.
class TForm4 : public QWidget {
    Q_OBJECT

public:
    explicit TForm4(QWidget* parent = nullptr);
};

extern TForm4* Form4;
