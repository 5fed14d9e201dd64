#pragma once

#include <QDialog>

class QPushButton;

// The export dialog (printer, clipboard, image files).
class TForm6 : public QDialog {
    Q_OBJECT

public:
    explicit TForm6(QWidget* parent = nullptr);

    // Hides the dialog with the modal result Cancel.
    void Button2Click();
    QPushButton* Button2 = nullptr;
};

extern TForm6* Form6;
