#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Running external programs (PHREEQC, editors, the spreadsheet program) and
// finding them again by name. Only processes started through these functions
// are ever ended: a matching process of the user's own is counted, never killed.

struct ResultatExecution {
    bool demarre = false;       // false: the program could not be started
    bool termine = false;       // it ended by itself (exit code meaningful)
    int code_sortie = -1;       // exit code when termine
    bool annule = false;        // stopped because arreter answered true
    bool delai_depasse = false; // stopped because the time limit ran out
    QString erreur;             // why it did not start or did not end normally
    QByteArray sortie;          // the end of what it wrote (standard output and errors)
};

// Starts programme with its arguments in dossier (the current folder when empty)
// and waits for its end. arreter, when given, is polled while waiting and stops
// the program when it answers true; delai_ms < 0 means no time limit.
ResultatExecution execute_et_attend(const QString& programme, const QStringList& arguments,
                                    const QString& dossier = {}, const std::function<bool()>& arreter = {},
                                    int delai_ms = -1);

// Starts a program and leaves it running; returns its process id, 0 when it
// could not be started. The process is remembered as ours.
qint64 lancer_detache(const QString& programme, const QStringList& arguments, const QString& dossier = {});

// Number of running processes whose executable is named nom: the base name
// without folder and extension, compared upper-cased, whole name only.
int nb_processus(const QString& nom);
// True when a process of that name runs; with tuer, ends the first one of them
// that this program started (none of the others).
bool tuer_processus(const QString& nom, bool tuer);
