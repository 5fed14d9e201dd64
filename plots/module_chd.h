#pragma once

#include <QWidget>

// The hierarchical clustering window.
class TForm_CHD : public QWidget {
    Q_OBJECT

public:
    explicit TForm_CHD(QWidget* parent = nullptr);
};

extern TForm_CHD* Form_CHD;
