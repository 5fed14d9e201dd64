#pragma once

#include <QWidget>

class QLineEdit;

// The Stiff diagram window.
class TForm5 : public QWidget {
    Q_OBJECT

public:
    explicit TForm5(QWidget* parent = nullptr);

    // The two factors, kept in the parameter file.
    QLineEdit* Edit14 = nullptr; // f_mul
    QLineEdit* Edit15 = nullptr; // f_div
};

extern TForm5* Form5;
