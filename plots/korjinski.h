#pragma once

#include <QWidget>

// The Korjinski mineral-stability diagram window.
class TForm8 : public QWidget {
    Q_OBJECT

public:
    explicit TForm8(QWidget* parent = nullptr);
};

extern TForm8* Form8;
