// The session log: its header, the notes of a session's changes, the exercise
// summary blocks and the run-log lines of finished lines.

#include "app/keyboards/KeyboardLayout.h"
#include "app/record/SessionRecord.h"
#include "app/settings/SettingsChanges.h"
#include "app/views/PreferencesView.h"
#include "app/views/Views.h"
#include "app/ProgramState.h"
#include "app/typing/TypingLine.h"

#include "engine/SummaryBlock.h"
#include "engine/TypingEngine.h"
#include "platform/KeyboardLayouts.h"
#include "platform/Paths.h"
#include "text/Localization.h"

#include <QCheckBox>

namespace {

// The typing priorities as the session log names them, by tag.
const char *const priorityNames[] = {"Quantity", "Quality", "Accuracy"};

}

SessionRecord::SessionRecord(const Parts &parts)
    : parts_(parts), statAccuFileName_(Paths::supportFolder() + QStringLiteral("/statAccu"))
{
    const TextStyle headerStyle{FontValue{Fonts::monospace, 17}, {}, {}};
    contentHeader_.append(QStringLiteral("%1\n").arg(localized("NN  Speed   Training Content")), headerStyle);
    QObject::connect(&parts_.settingsChanges, &SettingsChanges::reloaded, &lifetime_, [this] { showRunLogName(); });
}

const Settings &SessionRecord::settings() const { return parts_.settingsChanges.settings(); }

bool SessionRecord::reportOn() const { return settings().createReport; }

void SessionRecord::startRun()
{
    if (reportOn())
        startSessionLog();
}

void SessionRecord::startSessionLog()
{
    sessionStartedDate_ = currentDate_();
    const QString now = sessionStartedDate_.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    report_.clear();
    report_.append(QStringLiteral("%1\n%2\n\n").arg(now, localized("Session started")), TextStyle{});
    report_.append(QStringLiteral("%1 %2\n").arg(localized("Language/Layout:"),
                                                 parts_.keyboardLayout.service().layoutDisplayName()),
                   TextStyle{});
    report_.append(localized("Typing priority: "), TextStyle{});
    const int priority = parts_.programState.typingPriority();
    if (priority >= 0 && priority <= 2)
        report_.append(QStringLiteral("\"%1\"\n").arg(localized(priorityNames[priority])), TextStyle{});
}

void SessionRecord::changeReport()
{
    // The checkbox tells, whoever asks.
    if (!parts_.views.preferences)
        return;
    const bool ticked = parts_.views.preferences->isOn(Setting::createReport);
    if (ticked && !settings().createReport) {
        parts_.settingsChanges.set(Setting::createReport, true);
        startSessionLog();
    } else if (!ticked && settings().createReport) {
        // Frozen: the log keeps what it holds and nothing more is written to it.
        parts_.settingsChanges.set(Setting::createReport, false);
    }
}

void SessionRecord::appendToLog(const QString &text, const TextStyle &style)
{
    report_.append(text, style);
}

void SessionRecord::noteLayout(const QString &layoutName)
{
    if (settings().createReport)
        report_.append(QStringLiteral("%1 %2\n").arg(localized("Language/Layout:"), layoutName), TextStyle{});
}

void SessionRecord::noteTypingPriority(int tag)
{
    if (!settings().createReport || tag < 0 || tag > 2)
        return;
    report_.append(localized("Sign Handling: "), TextStyle{});
    report_.append(QStringLiteral("\"%1\"\n").arg(localized(priorityNames[tag])), TextStyle{});
}

bool SessionRecord::closeStretch(bool endOfText)
{
    if (!reportOn() || !parts_.engine.counters().statistics)
        return false;
    appendExerciseSummaryBlock(endOfText);
    return true;
}

bool SessionRecord::textWentRound()
{
    if (!reportOn())
        return false;
    headNextContent();
    return closeStretch(true);
}

void SessionRecord::appendExerciseSummaryBlock(bool endOfText)
{
    const TypingSpeed::MinutesSeconds duration =
        SummaryBlock::appendExerciseSummary(report_, parts_.engine.counters(),
                                            endOfText ? SummaryBlock::Variant::EndOfText
                                                      : SummaryBlock::Variant::Standard);
    parts_.typingLine.setClock(duration);
}

void SessionRecord::appendRunLogLine(RunLogLine::Input line)
{
    if (!reportOn())
        return;
    line.contentHeader = contentHeader_;
    if (!runLogWidth_)
        runLogWidth_ = RunLogLine::cachedTextWidth();
    line.width = runLogWidth_;
    // The rows fit the page the session log is printed on.
    line.pageTextWidth = PdfPrinter::pageLayout().paintRect(QPageLayout::Point).width();

    RunLogLine::Headings headings{contentIsHeaded_, isHeaded_};
    report_.append(RunLogLine::entry(line, headings));
    contentIsHeaded_ = headings.contentIsHeaded;
    isHeaded_ = headings.isHeaded;
}

void SessionRecord::setReportManifest(int number, const PdfPrinter::PageManifest &manifest)
{
    if (number >= 0 && number < int(reportManifests_.size()))
        reportManifests_[size_t(number)] = manifest;
}
