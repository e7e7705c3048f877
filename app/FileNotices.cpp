// Problems with the user's files, told once per file and run in the window;
// standard error hears of every one.

#include "app/Sounds.h"
#include "app/FileNotices.h"

#include "app/views/MainWindowView.h"
#include "app/views/Views.h"
#include "app/Sounds.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "widgets/Alert.h"
#include "text/Localization.h"
#include "platform/SettingsStore.h"

#include <cstdio>

FileNotices::FileNotices(const Views &views, Sounds &sounds) : views(views), sounds(sounds) {}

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
    const Application *app = Application::instance();
    if (app && app->answeringOutsideRequest())
        return false;
    const MainWindow *window = views.main ? views.main->window() : nullptr;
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
    sounds.play(SoundSlot::Wrong);
    Alerts::beginSheet(views.main ? views.main->window() : nullptr, alert, [this, then](int, bool) { show(then); });
}
