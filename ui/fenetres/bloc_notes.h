#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The program's own text-file window: the side files (settings next to the
// program) and the text results are shown and edited here.

// The file meant by a folder and a name: a name that is already a full path
// wins over the folder; an empty name means the folder itself.
QString chemin_blocnote(const QString& rep, const QString& fichier);

// Where the windows of n files go on a screen of the given width: "biface"
// with exactly two files puts them side by side, anything else cascades them.
QList<QRect> disposition_blocnote(int n, const QString& disposition, int largeur_ecran);

// The list of reserved column names: the title line, an empty line, then each
// header with its column number from 1.
QStringList lignes_mots_reserves(const QString& titre, const QStringList& intitules);

class TBlocNotes : public QWidget {
    Q_OBJECT
public:
    explicit TBlocNotes(const QString& chemin, QWidget* parent = nullptr);

    QString chemin() const { return chemin_; }
    // False when the file exists but could not be read (already reported):
    // such a window must not be shown, a save would replace the file.
    bool lisible() const { return lisible_; }
    bool modifie() const;

    // Reads the file again; unsaved edits are only dropped when the user says so.
    bool recharger();
    // Atomic save; a failure is reported and leaves the edits in the window.
    bool enregistrer();
    void ouvrir_avec_editeur();

    QLabel* Label_Chemin = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button_Enregistrer = nullptr;
    QPushButton* Button_Recharger = nullptr;
    QPushButton* Button_Editeur = nullptr;
    QPushButton* Button_Fermer = nullptr;

signals:
    // The file on disk now holds the window's text.
    void enregistre();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool lire();
    void titre();

    QString chemin_;
    bool lisible_ = true;
};

// Opens (or brings back) the window of each non-empty file among the first
// three, placed by disposition_blocnote. A file already shown keeps its window;
// a file that cannot be read gets none.
QList<TBlocNotes*> blocnote_multi(const QStringList& fichiers, const QString& disposition);
TBlocNotes* blocnote(const QString& rep, const QString& fichier);

// The windows open now.
QList<TBlocNotes*> blocs_notes_ouverts();

// Makes the PHREEQC exchange show its text files here (the windows' links to
// this window are filled with the others, in the program's wiring).
void installer_bloc_notes();
