#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

// The PATH the desktop's launcher is looked for in, for one test: a folder
// holding a stand-in "xdg-open" (tests that catch the opened files with a URL
// handler; without a launcher the program does not ask the desktop at all), or
// an empty one alone (no launcher). The old PATH comes back at the end.
class CheminLanceur {
public:
    explicit CheminLanceur(bool avec_lanceur) : ancien_(qgetenv("PATH"))
    {
        if (avec_lanceur) {
            QFile f(dossier_.filePath(QStringLiteral("xdg-open")));
            if (f.open(QIODevice::WriteOnly)) f.write("#!/bin/sh\nexit 0\n");
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", avec_lanceur ? QFile::encodeName(dossier_.path()) + ':' + ancien_
                                     : QFile::encodeName(dossier_.path()));
    }
    ~CheminLanceur() { qputenv("PATH", ancien_); }
    CheminLanceur(const CheminLanceur&) = delete;
    CheminLanceur& operator=(const CheminLanceur&) = delete;

private:
    QTemporaryDir dossier_;
    QByteArray ancien_;
};
