#pragma once
// The libraries a process has mapped, from /proc/PID/maps: what a start of
// the program loaded and what it left for later.

#include "platform/SingleInstance.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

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

// The environment of a new user whose folders are in `home`, offscreen.
inline QProcessEnvironment newUserEnvironment(const QTemporaryDir &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_CACHE_HOME", home.filePath("cache"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

// Starts `binary` in `env` (a new user of `home`) and returns whether it came
// to rest: its window up and its single-instance socket listening.
inline bool startedAtRest(QProcess &program, const QString &binary, const QProcessEnvironment &env,
                          const QTemporaryDir &home)
{
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
    const QString socket = SingleInstance().socketPath();
    qputenv("XDG_CONFIG_HOME", config);

    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(binary, {});
    if (!program.waitForStarted())
        return false;
    if (!QTest::qWaitFor([&] { return QFileInfo::exists(socket) || program.state() != QProcess::Running; }, 20000))
        return false;
    QTest::qWait(500);
    return program.state() == QProcess::Running && QFileInfo::exists(socket);
}
