#pragma once

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

// Small helpers of the main window's floating panels: controls named as the
// caption applier finds them, and the hourglass for the length of a block.

inline QPushButton* bouton_panneau(const char* nom, const QString& texte, QWidget* parent)
{
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QLatin1String(nom));
    return b;
}

inline QLabel* etiquette_panneau(const char* nom, const QString& texte, QWidget* parent)
{
    auto* l = new QLabel(texte, parent);
    l->setObjectName(QLatin1String(nom));
    return l;
}

struct Sablier {
    Sablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Sablier() { QApplication::restoreOverrideCursor(); }
    Sablier(const Sablier&) = delete;
    Sablier& operator=(const Sablier&) = delete;
};

// The memo that names the file being read over the table: its last line
// follows the reading, under the six that name the file.
inline void progres_sur_memo(QPlainTextEdit* memo, const QString& texte)
{
    if (!memo || memo->isHidden() || texte.isEmpty()) return;
    QStringList lignes = memo->toPlainText().split(QLatin1Char('\n'));
    lignes.resize(6);
    lignes << QString() << QString(20, QLatin1Char(' ')) + texte;
    memo->setPlainText(lignes.join(QLatin1Char('\n')));
}
