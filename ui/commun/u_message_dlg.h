#pragma once

#include "ui/commun/degradeur.h"

#include <QDialog>
#include <QLabel>

class QLineEdit;

// A navy panel used as a button: pressing the mouse on it closes the box with
// its result.
class PanneauReponse : public QLabel {
    Q_OBJECT

public:
    PanneauReponse(const QString& nom, const QString& texte, int resultat, QWidget* parent);
    int resultat() const { return resultat_; }

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    int resultat_;
};

// The program's question box: borderless, rounded, painted with a gradient,
// dragged with the mouse. Created once and reused for every question.
class TForm9 : public QDialog {
    Q_OBJECT

public:
    // Results the panels and keys close the box with.
    enum { mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

    explicit TForm9(QWidget* parent = nullptr);

    // Asks and waits: 'O' for Oui, 'N' for Non, 'E' for anything else
    // (Annuler, Escape, OK). options lists the panels shown (O, N, E, K);
    // empty captions give messages 286 (Oui) and 287 (Non).
    QChar message_dlg(const QString& titre, const QString& options, const QString& message,
                      const QString& bouton_oui = {}, const QString& bouton_non = {});

    // The letter typed to answer yes: the character just before the first "&"
    // of message 9; null when there is none.
    static QChar lettre_oui();

    QLabel* Label1 = nullptr;           // message
    QLabel* Label2 = nullptr;           // title
    PanneauReponse* Button2P = nullptr; // Oui
    PanneauReponse* Button1p = nullptr; // Non
    PanneauReponse* Button3p = nullptr; // Annuler
    PanneauReponse* Button4p = nullptr; // OK
    QLabel* Image1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLabel* Label3 = nullptr; // "modulo"
    QLabel* Label4 = nullptr; // "sur"
    QLabel* Label5 = nullptr; // "caractères"
    QString options;
    TDegradeClass degradeur;

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void FormActivate();
    bool traite_touche(QKeyEvent* e);

    bool souris_enfoncee_ = false;
    QPoint point_enfonce_;
};

// The box of this run, created with the other windows at start-up.
extern TForm9* Form9;
