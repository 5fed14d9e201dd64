/*
 * Tries each python3 along PATH until one can import openpyxl and returns its path, or an empty
 * string if none can.
 */
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>

// openpyxl from a python3 along the search path that has it.
inline QString python_avec_openpyxl()
{
    for (const QString& dossier : qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {dossier});
        if (python.isEmpty()) continue;
        QProcess p;
        p.start(python, {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
        // Python exits with a non-zero code when the import fails.
        if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return python;
    }
    return {};
}
