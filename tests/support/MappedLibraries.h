#pragma once
// The libraries a process has mapped, from /proc/PID/maps: what a start of
// the program loaded and what it left for later.

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

// The files mapped into the process `pid` (0: this one) whose file names
// contain `name`.
inline QStringList mapped(const QString &name, qint64 pid = 0)
{
    QFile maps(pid ? QStringLiteral("/proc/%1/maps").arg(pid) : QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(unreadable)")};
    QStringList found;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QString file = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
        if (line.contains('/') && QFileInfo(file).fileName().contains(name) && !found.contains(file))
            found << file;
    }
    return found;
}
