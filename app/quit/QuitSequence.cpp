// The answer to a terminate request and the quit-time sequence.

#include "app/quit/QuitSequence.h"

#include "app/FileNotices.h"
#include "app/Lifecycle.h"
#include "app/ProgramState.h"
#include "app/Sounds.h"
#include "app/record/SessionRecord.h"
#include "app/settings/SettingsKeeper.h"
#include "app/views/MainWindowView.h"
#include "app/views/LicenseView.h"
#include "app/views/Views.h"
#include "settings/Settings.h"

#include "app/Application.h"
#include "app/MainWindow.h"
#include "platform/SettingsStore.h"
#include "platform/SoundPlayer.h"
#include "statistics/QuitDecision.h"

#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

QuitSequence::QuitSequence(SettingsKeeper &settingsKeeper, ProgramState &programState, Lifecycle &lifecycle,
                           SessionRecord &sessionRecord, FileNotices &fileNotices, Sounds &sounds,
                           const Views &views, QObject *parent)
    : QObject(parent), settingsKeeper(settingsKeeper), programState(programState), lifecycle(lifecycle),
      sessionRecord(sessionRecord), fileNotices(fileNotices), sounds(sounds), views(views)
{
}

TerminateReply QuitSequence::applicationShouldTerminate(Application *)
{
    QuitDecision::Request request;
    request.agreementPending = views.license && views.license->window()->isVisible();
    request.busy = programState.busy();
    request.animationEnd = lifecycle.answeringAnimationEnd();
    request.workDone = lifecycle.quitTimeWorkDone();
    request.restoreDefaults = lifecycle.defaultsRestoredAtQuit();
    request.reportOn = sessionRecord.reportOn();
    request.hidden = applicationIsHidden();
    request.fromOutside = programState.quitFromOutside();
    request.selfTerminated = programState.terminateRequested();
    const QuitDecision::Answer answer = QuitDecision::decide(request);

    if (answer.clearVersionNumber)
        settingsKeeper.settingsStore()->setString(QStringLiteral("VersionNumber"), QString());

    switch (answer.settings) {
    case QuitDecision::Settings::Save:
        settingsKeeper.saveSettings();
        break;
    case QuitDecision::Settings::FactoryRestore:
        settingsKeeper.restoreFactorySettingsAtQuit();
        break;
    case QuitDecision::Settings::None:
        break;
    }
    // On disk with the settings, before anything else can happen: a process
    // ended during the history's update, the run log, the closing animation
    // or the end-sound wait is not a crash, and its next start keeps the
    // settings.  (The session joins the history before the run log's pages
    // are printed: a kill while the run log is made costs only the run log.)
    if (answer.markOrderlyQuit)
        markOrderlyQuit();
    if (answer.runLogSteps)
        sessionRecord.runLogSteps(answer.historyUpdate);
    if (answer.settings != QuitDecision::Settings::None)
        lifecycle.markQuitTimeWorkDone();

    // A file that could not be written is told before the program leaves,
    // when the quit was asked from the interface; the quit then goes on as
    // it would have (its work is done, so the next request quits at once).
    if (fileNotices.readyToShow()) {
        const bool animate = answer.postAnimated;
        fileNotices.show([this, animate] {
            QTimer::singleShot(0, this, [this, animate] {
                if (animate)
                    emit closingAnimationRequested();
                if (animate && programState.busy())
                    return;   // the closing animation asks again at its end
                if (auto *app = Application::instance())
                    app->terminate();
            });
        });
        return TerminateReply::Cancel;
    }

    // What cannot be shown now is told at the next start.
    if (!fileNotices.pending().isEmpty())
        fileNotices.keepWaiting(FileNotices::keptPath());

    if (answer.postAnimated) {
        emit closingAnimationRequested();
        // The closing animation sets busy when it starts and asks again at its
        // end.  When it did not start, nothing would ever ask again: quit now.
        if (programState.busy())
            return TerminateReply::Cancel;
    }
    if (answer.waitForEndSound)
        waitForEndSound();
    return TerminateReply::Now;
}

void QuitSequence::terminateAfterAnimation()
{
    lifecycle.quitRequestedByAnimation([this] {
        if (auto *app = Application::instance())
            app->terminate();
        else
            applicationShouldTerminate(nullptr);
    });
}

bool QuitSequence::applicationIsHidden() const
{
    const QWidget *window = views.main ? views.main->window() : nullptr;
    return window && (window->isMinimized() || !window->isVisible());
}

void QuitSequence::markOrderlyQuit() { settingsKeeper.markOrderlyQuit(); }

void QuitSequence::waitForEndSound()
{
    // The slot's pop-up names the sound: there is none before the preferences.
    if (!sounds.on() || !views.preferences)
        return;
    QElapsedTimer clock;
    clock.start();
    // The sound is looked up by the pop-up's title at every check.
    QuitDecision::waitWhilePlaying([this] { return sounds.isPlaying(SoundSlot::End); },
                                   [](int ms) { QThread::msleep(ulong(ms)); },
                                   [&clock] { return clock.elapsed(); });
}
