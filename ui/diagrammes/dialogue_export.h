#pragma once

#include "ui/commun/degradeur.h"

#include <QDialog>

#include <memory>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
struct Projet;

// The export dialog "Taille du Dessin vectoriel": size in percent and file
// type, then the drawing of the calling window goes to the clipboard or to a
// file through the export engine (render/export_dessin.h). One instance
// for the whole run, shown modeless.
//
// A diagram window registers its drawing once (enregistrer_source_export with
// its export key), then its "Enregistrer l'image" button calls
// Form6->ouvrir_export(key, 'F') and its "Presse papier" button
// Form6->ouvrir_export(key, 'C'); its entry's 'C'/'F' branch calls
// Form6->exporter_dessin(key, mode) directly.
class TForm6 : public QDialog {
    Q_OBJECT

public:
    explicit TForm6(Projet& projet, QWidget* parent = nullptr);
    ~TForm6() override;

    // What a window's export buttons do: the key and the mode (Label3) are
    // written, the dialog made visible and focused, and the preview drawn.
    void ouvrir_export(const QString& cle, QChar mode);

    // mode 'E' (preview), 'C' (clipboard) or 'F' (file) at the size and file
    // type shown in the dialog.
    void exporter_dessin(const QString& cle, QChar mode);

    void FormActivate();
    void BitBtn1Click();
    // Hides the dialog with the modal result Cancel.
    void Button2Click();

    // The file-type item 0..3: "*.emf", "*.wmf", "*.jpg", "*.bmp".
    int ItemIndex() const;
    void setItemIndex(int i);

    QString nom_fiche; // the calling window's export key

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label6 = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* Button2 = nullptr;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    Projet& projet_; // the project the window reads and writes

    QButtonGroup* types_ = nullptr;
    std::unique_ptr<TDegradeClass> degradeur_;
};

extern TForm6* Form6;
