#pragma once

#include <QWidget>

// The correlation matrix window.
class TFormStat : public QWidget {
    Q_OBJECT

public:
    explicit TFormStat(QWidget* parent = nullptr);
};

extern TFormStat* FormStat;
