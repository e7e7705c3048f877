#pragma once
// A new user for a benchmark's start of the program: its own home and
// folders (the agreement already accepted, so that no panel waits), and the
// program's environment there: offscreen, the start-up log on, a keyboard of
// known shape, so that nobody is asked, and no sound server of the machine's.

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <optional>

namespace FreshUser {

// Lays the folders out in `home`; nothing when they cannot be made.
inline std::optional<QProcessEnvironment> environment(const QTemporaryDir &home)
{
    if (!home.isValid())
        return std::nullopt;
    for (const char *folder : {"config/Klavolo", "data", "cache", "runtime"})
        QDir(home.path()).mkpath(QString::fromLatin1(folder));
    QFile::setPermissions(home.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile settings(home.filePath("config/Klavolo/Klavolo.json"));
    if (!settings.open(QIODevice::WriteOnly))
        return std::nullopt;
    settings.write(QStringLiteral("{\"VersionNumber\": \"%1 (%2)\"}\n")
                       .arg(QStringLiteral(KLAVOLO_VERSION), QStringLiteral(KLAVOLO_BUILD_NUMBER))
                       .toUtf8());
    settings.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_CACHE_HOME", home.filePath("cache"));
    env.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_LOGGING_RULES", "klavolo.startup.info=true");
    env.insert("XKB_DEFAULT_MODEL", "pc104");
    env.insert("XKB_DEFAULT_LAYOUT", "us");
    env.insert("PULSE_SERVER", "unix:" + home.filePath("runtime/no-server"));
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    return env;
}

}
