// Problems with the user's files, told once per file and run in the window;
// standard error hears of every one.

#include "app/FileNotices.h"

#include "app/Controller.h"
#include "app/MyApplication.h"
#include "app/MyParentWindow.h"
#include "widgets/Alert.h"
#include "text/Localization.h"
#include "platform/SettingsStore.h"

#include <cstdio>

FileNotices::FileNotices(Controller &controller) : controller(controller) {}

void FileNotices::tell(const QString &file, const QString &message, const QString &details)
{
    std::fprintf(stderr, "klavolo: %s %s\n", qPrintable(message),
                 qPrintable(QString(details).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    if (told.contains(file))
        return;
    told.append(file);
    waiting.append({file, message, details});
}

bool FileNotices::canShow() const
{
    const MyApplication *app = MyApplication::instance();
    if (app && app->answeringOutsideRequest())
        return false;
    const MyParentWindow *window = controller.window;
    return window && window->isVisible() && !window->isMinimized();
}

bool FileNotices::readyToShow() const
{
    return !waiting.isEmpty() && !showing && canShow();
}

void FileNotices::show(std::function<void()> then)
{
    if (waiting.isEmpty()) {
        showing = false;
        if (then)
            then();
        return;
    }
    showing = true;
    const Notice notice = waiting.takeFirst();
    AlertSpec alert;
    alert.message = notice.message;
    alert.informative = notice.details;
    alert.critical = true;
    controller.playSlot(controller.soundWrong);
    Alerts::beginSheet(controller.window, alert, [this, then](int, bool) { show(then); });
}

bool Controller::syncSettings()
{
    if (!theDefaults || theDefaults->sync())
        return true;
    fileNotices().tell(theDefaults->filePath(), localized("Klavolo could not save its settings."),
                       QStringLiteral("%1\n%2").arg(theDefaults->filePath(), theDefaults->syncError()));
    return false;
}
