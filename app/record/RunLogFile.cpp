// The run log: its assembly from the report files at quit, and the choice of
// its file in the preferences.

#include "app/Sounds.h"
#include "app/record/SessionRecord.h"
#include "settings/Settings.h"
#include "app/settings/SettingsChanges.h"
#include "app/views/PreferencesView.h"
#include "app/views/Views.h"

#include "app/FileNotices.h"

#include "settings/SettingsFormats.h"
#include "widgets/Alert.h"
#include "platform/FileAttributes.h"
#include "widgets/FileDialogs.h"
#include "text/Localization.h"
#include "platform/Paths.h"
#include "platform/PdfAssembly.h"
#include "platform/UserFile.h"
#include "statistics/RunLogPlan.h"

#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <utility>

// ---- assembly ------------------------------------------------------------------------

void SessionRecord::removeReportFiles()
{
    reportProblem_.clear();
    reportProblemFile_.clear();
    for (int n = 0; n < int(reportManifests_.size()); ++n) {
        reportManifests_[size_t(n)] = {};
        const QString path = reportFilePath(n);
        if (QFileInfo::exists(path) && !QFile::remove(path))
            qWarning().noquote() << QStringLiteral("Could not remove the earlier \"%1\"").arg(path);
    }
}

QString SessionRecord::lastRunLogPath()
{
    return QDir(Paths::supportFolder()).filePath(QStringLiteral("last run log.pdf"));
}

void SessionRecord::assembleRunLog(int keyboardImageCount)
{
    RunLogPlan::Reports printed;
    for (size_t n = 0; n < printed.size(); ++n)
        printed[n] = reportManifests_[n].pageHasContent;
    QList<PdfAssembly::Page> pages;
    for (const RunLogPlan::Page &page : RunLogPlan::plan(printed, keyboardImageCount))
        pages.append({reportFilePath(page.report), page.page, page.rotation});

    const QString &runLog = settings().runLogName;
    const QString message = localized("Klavolo could not write the run log.");
    const QString leftAsItWas = localized("\"%1\" was left as it was.").arg(runLog);
    // Whatever goes wrong, the file at runLogName keeps what it holds.
    if (pages.isEmpty()) {
        const QString why = reportProblem_.isEmpty() ? localized("No page of it was printed.")
                                                     : localized("Its pages could not be printed in \"%1\": %2")
                                                           .arg(Paths::supportFolder(), reportProblem_);
        parts_.fileNotices.tell(runLog, message, QStringLiteral("%1\n%2\n%3").arg(runLog, why, leftAsItWas));
        return;
    }
    // The run log is written into its file's temporary as qpdf makes it,
    // never held whole in memory (with a long history it has megabytes).
    PdfAssembly::Result assembled;
    bool toldSkipped = false;   // (a second write puts the pages together again)
    const auto assembleInto = [&](int fd, QString *why) {
        assembled = PdfAssembly::assembleInto(pages, fd);
        if (!std::exchange(toldSkipped, true))
            for (const QString &skipped : assembled.skipped)
                qWarning().noquote() << QStringLiteral("A page of the run log is missing: %1").arg(skipped);
        *why = assembled.error;
        return assembled.error.isEmpty();
    };

    QString reason;
    if (!UserFile::write(runLog, assembleInto, &reason)) {
        if (!assembled.error.isEmpty() && !assembled.notWritten) {
            parts_.fileNotices.tell(runLog, message,
                              QStringLiteral("%1\n%2\n%3")
                                  .arg(runLog, localized("Its pages could not be put together: %1").arg(assembled.error),
                                       leftAsItWas));
            return;
        }
        // The run log of this quit is not lost: it is kept in the support folder.
        const QString copy = lastRunLogPath();
        QString copyReason;
        const QString where =
            UserFile::write(copy, assembleInto, &copyReason)
                ? localized("The run log of this quit was saved as \"%1\".").arg(copy)
                : localized("It could not be saved as \"%1\" either (%2). %3").arg(copy, copyReason, leftAsItWas);
        parts_.fileNotices.tell(runLog, message, QStringLiteral("%1\n%2\n%3").arg(runLog, reason, where));
    } else if (!reportProblem_.isEmpty()) {
        // Written, but without the pages of a report that could not be printed.
        parts_.fileNotices.tell(runLog, localized("Klavolo could not print all of the run log."),
                                       QStringLiteral("%1\n%2\n%3")
                                           .arg(reportProblemFile_, reportProblem_,
                                                localized("The run log \"%1\" was written without those pages.")
                                                    .arg(runLog)));
    }
    FileAttributes::setCustomIcon(runLog, QStringLiteral("run-log"));
    FileAttributes::setExtensionHidden(runLog, true);
}

// ---- the chooser ---------------------------------------------------------------------


void SessionRecord::showRunLogName()
{
    if (parts_.views.preferences)
        parts_.views.preferences->showRunLogName(settings().runLogName);
}

void SessionRecord::customizeRunLogName(RunLogItem item)
{
    switch (item) {
    case RunLogItem::Separator:
        if (parts_.views.preferences)
            parts_.views.preferences->reselectRunLogPath();
        return;
    case RunLogItem::ChooseAnother:
        break;
    default:
        return;
    }
    if (!parts_.views.preferences)
        return;
    PreferencesView &chooser = *parts_.views.preferences;

    FileQuestion panel;
    panel.save = true;
    // The question is asked below, for the name the run log will really have.
    panel.confirmOverwrite = false;
    if (!settings().windowIsTextured)
        panel.background = chooser.colour(PreferencesView::Well::Window);
    panel.title = localized("Klavolo - Save Run Log As...");
    panel.message = localized("Customize run log's file name and location:");
    panel.prompt = localized("Save");
    parts_.sounds.play(SoundSlot::On);
    panel.folder = QFileInfo(settings().runLogName).absolutePath();
    const QString chosen = FileDialogs::run(chooser.window(), panel);

    QPointer<QDialog> guarded(chooser.window());
    auto cancelled = [this, guarded, &chooser] {
        parts_.sounds.play(SoundSlot::Off);
        if (guarded)
            chooser.reselectRunLogPath();
    };
    if (chosen.isEmpty()) {
        cancelled();
        return;
    }
    const QString path = SettingsFormats::normalisedRunLogPath(chosen);
    auto take = [this, path] {
        parts_.settingsChanges.set(Setting::runLogName, path);
        showRunLogName();
    };
    // Every quit with the report on replaces the file at this path: a file of
    // another name than the run log's own is replaced only when the user says so.
    if (path == settings().runLogName || !QFileInfo::exists(path)) {
        take();
        return;
    }
    AlertContent alert;
    alert.message = localized("\"%1\" already exists.").arg(QFileInfo(path).fileName());
    alert.informative = localized("The run log written at every quit will replace the file in \"%1\".")
                            .arg(QFileInfo(path).absolutePath());
    alert.buttons = {localized("Replace"), localized("Cancel")};
    Alerts::beginSheet(chooser.window(), alert, [take, cancelled](int returnCode, bool) {
        if (returnCode == Alerts::firstButton)
            take();
        else
            cancelled();
    });
}
