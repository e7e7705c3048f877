#include "app/startup/StartFailure.h"

#include "platform/XDisplay.h"
#include "text/Localization.h"

#include <QEventLoop>
#include <QGuiApplication>

namespace StartFailure {

namespace {

AlertContent alert(const QString &why, const QString &whatToDo)
{
    AlertContent content;
    content.critical = true;
    content.message = localized("Klavolo cannot start.");
    content.informative = why + QStringLiteral("\n\n") + whatToDo;
    return content;
}

}

Told told(SingleInstance::Start result, const SingleInstance &instance)
{
    switch (result) {
    case SingleInstance::Start::Primary:
    case SingleInstance::Start::HandedOver:
        break;
    case SingleInstance::Start::NoAnswer:
        return {"another Klavolo is running but does not answer.",
                alert(localized("Another Klavolo is running but does not answer; it holds the lock \"%1\".")
                          .arg(instance.lockPath()),
                      localized("Quit that Klavolo (or end it, if it does not quit), then start Klavolo again."))};
    case SingleInstance::Start::NoLock:
        // No private folder for it, or a lock of another user's in the way.
        if (instance.folder().isEmpty())
            return {"the lock that keeps Klavolo to one per user cannot be taken: " + instance.problem().toLocal8Bit(),
                    alert(instance.problem(),
                          localized("Klavolo keeps its lock in a folder that only you may enter: your runtime "
                                    "folder ($XDG_RUNTIME_DIR) or, without one, the folder named above. Make that "
                                    "folder yours and closed to others (chmod 700), then start Klavolo again."))};
        return {"the lock that keeps Klavolo to one per user cannot be taken: " + instance.problem().toLocal8Bit(),
                alert(instance.problem(),
                      localized("Quit the program that holds it (a Klavolo started as another user, with sudo, "
                                "say), or remove the lock, then start Klavolo again."))};
    case SingleInstance::Start::Foreign:
        return {instance.socketPath().toLocal8Bit() + " belongs to another user; nothing was handed to it.",
                alert(localized("\"%1\", where the running Klavolo should listen, belongs to another user; nothing "
                                "was handed to it.").arg(instance.socketPath()),
                      localized("Quit the Klavolo that runs as another user (one started with sudo, say), or "
                                "remove the socket, then start Klavolo again."))};
    }
    return {};
}

bool displayOpens()
{
    // On xcb (the program's platform wherever DISPLAY is set) the X server
    // must answer; a Wayland display is taken as named.
    if (qEnvironmentVariable("QT_QPA_PLATFORM").section(QLatin1Char(':'), 0, 0) == QLatin1String("xcb"))
        return XDisplay::opens();
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

bool platformShowsWindows()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void show(const AlertContent &content)
{
    QEventLoop loop;
    bool answered = false;
    Alerts::beginSheet(nullptr, content, [&loop, &answered](int, bool) {
        answered = true;
        loop.quit();
    });
    if (!answered)
        loop.exec();
}

}
