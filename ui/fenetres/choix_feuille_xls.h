#pragma once

#include <QDialog>

// The sheet chooser of the spreadsheet import.
class TForm_choix_xls : public QDialog {
    Q_OBJECT

public:
    explicit TForm_choix_xls(QWidget* parent = nullptr);
};

extern TForm_choix_xls* Form_choix_xls;
