// Problems with the user's files: a settings file or history that could not
// be written, a damaged file set aside.  The user is told once per file and
// run, in the window; standard error hears of every one.

#include "app/Controller.h"

#include "app/Application.h"
#include "app/MainWindow.h"
#include "widgets/Alert.h"
#include "text/Localization.h"
#include "platform/SettingsStore.h"

#include <cstdio>

void Controller::tellFileProblem(const QString &file, const QString &message, const QString &details)
{
    std::fprintf(stderr, "klavolo: %s %s\n", qPrintable(message),
                 qPrintable(QString(details).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    if (toldFiles.contains(file))
        return;
    toldFiles.append(file);
    pendingFileNotices.append({file, message, details});
}

bool Controller::syncSettings()
{
    if (!settingsStore || settingsStore->sync())
        return true;
    tellFileProblem(settingsStore->filePath(), localized("Klavolo could not save its settings."),
                    QStringLiteral("%1\n%2").arg(settingsStore->filePath(), settingsStore->syncError()));
    return false;
}

bool Controller::canShowFileNotices() const
{
    const Application *app = Application::instance();
    if (app && app->answeringOutsideRequest())
        return false;
    return window && window->isVisible() && !window->isMinimized();
}

void Controller::showFileNotices(std::function<void()> then)
{
    if (pendingFileNotices.isEmpty()) {
        showingFileNotices = false;
        if (then)
            then();
        return;
    }
    showingFileNotices = true;
    const FileNotice notice = pendingFileNotices.takeFirst();
    AlertSpec alert;
    alert.message = notice.message;
    alert.informative = notice.details;
    alert.critical = true;
    sounds().play(SoundSlot::Wrong);
    Alerts::beginSheet(window, alert, [this, then](int, bool) { showFileNotices(then); });
}
