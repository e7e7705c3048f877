// Problems with the user's files, told once per file and run in the window;
// standard error hears of every one.

#include "app/Sounds.h"
#include "app/FileNotices.h"

#include "app/views/MainWindowView.h"
#include "app/views/Views.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "widgets/Alert.h"
#include "text/Localization.h"

#include "platform/OutsideFile.h"
#include "platform/Paths.h"
#include "platform/UserFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

FileNotices::FileNotices(const Views &views, Sounds &sounds) : views(views), sounds(sounds) {}

void FileNotices::tell(const QString &file, const QString &message, const QString &details)
{
    // A write that fails again (each sync of the settings) says nothing new.
    const QString problem = file + QLatin1Char('\n') + message;
    if (!said.contains(problem)) {
        said.append(problem);
        std::fprintf(stderr, "klavolo: %s %s\n", qPrintable(message),
                     qPrintable(QString(details).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    }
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
    AlertContent alert;
    alert.message = notice.message;
    alert.informative = notice.details;
    alert.critical = true;
    sounds.play(SoundSlot::Wrong);
    Alerts::beginSheet(views.main ? views.main->window() : nullptr, alert, [this, then](int, bool) { show(then); });
}

QString FileNotices::keptPath() { return Paths::supportFolder() + QStringLiteral("/quit notices.json"); }

bool FileNotices::keepWaiting(const QString &path) const
{
    if (waiting.isEmpty())
        return true;
    QJsonArray kept;
    for (const Notice &notice : waiting)
        kept.append(QJsonObject{{QStringLiteral("file"), notice.file},
                                {QStringLiteral("message"), notice.message},
                                {QStringLiteral("details"), notice.details}});
    QString reason;
    if (UserFile::write(path, QJsonDocument(kept).toJson(), &reason))
        return true;
    std::fprintf(stderr, "klavolo: the notices above could not be kept for the next start in \"%s\": %s\n",
                 qPrintable(path), qPrintable(reason));
    return false;
}

QList<FileNotices::Notice> FileNotices::tellKept(const QString &path)
{
    OutsideFile::Problem problem;
    const std::optional<QByteArray> bytes = OutsideFile::read(path, &problem, 1024 * 1024);
    if (!bytes && problem.kind == OutsideFile::Problem::Kind::Missing)
        return {};
    // Removed first: whatever it holds is told once.
    if (!QFile::remove(path))
        std::fprintf(stderr, "klavolo: \"%s\" could not be removed.\n", qPrintable(path));
    if (!bytes)
        return {};
    QList<Notice> shown;
    for (const QJsonValue &value : QJsonDocument::fromJson(*bytes).array()) {
        const QJsonObject notice = value.toObject();
        const QString file = notice.value(QStringLiteral("file")).toString();
        const QString message = notice.value(QStringLiteral("message")).toString();
        if (file.isEmpty() || message.isEmpty())
            continue;
        const QString details = QStringLiteral("%1\n%2").arg(localized("At Klavolo's last quit:"),
                                                             notice.value(QStringLiteral("details")).toString());
        if (!told.contains(file))
            shown.append({file, message, details});
        tell(file, message, details);
    }
    return shown;
}

void FileNotices::withdraw(const QString &file)
{
    waiting.removeIf([&file](const Notice &notice) { return notice.file == file; });
}
