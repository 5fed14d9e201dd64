#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A line of /proc/self/status ("VmRSS:", "VmHWM:") in MB; 0 when unreadable.
inline double memoire_Mo(const char* cle)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(cle))
            return l.mid(static_cast<int>(qstrlen(cle))).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}
