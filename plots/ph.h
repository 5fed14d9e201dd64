#pragma once

#include <QWidget>

// The pH titration window.
class TForm9_pH : public QWidget {
    Q_OBJECT

public:
    explicit TForm9_pH(QWidget* parent = nullptr);
};

extern TForm9_pH* Form9_pH;
