#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The about box, made each time it is asked for.
class TA_propos_Form6 : public QDialog {
    Q_OBJECT

public:
    explicit TA_propos_Form6(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr; // temporary folder
    QLabel* Label2 = nullptr; // mail link
    QLabel* Label3 = nullptr; // program name and version
    QLabel* Label4 = nullptr; // download link
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void lien_survole(QLabel* l, bool survole);
};

// Where the about box's links lead.
QString page_telechargement();
QString adresse_mainteneur();
