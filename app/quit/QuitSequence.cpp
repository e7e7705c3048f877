// The answer to a terminate request and the quit-time sequence.

#include "app/Controller.h"
#include "app/FileNotices.h"
#include "app/record/SessionRecord.h"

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

namespace {

QuitDecision::Request describeRequest(const Controller &c)
{
    QuitDecision::Request r;
    r.agreementPending = c.controls().licensePanel && c.controls().licensePanel->isVisible();
    r.busy = c.programState().busy();
    r.animationEnd = c.lifecycle().answeringAnimationEnd();
    r.workDone = c.lifecycle().quitTimeWorkDone();
    r.restoreDefaults = c.lifecycle().defaultsRestoredAtQuit();
    r.reportOn = c.settings().createReport;
    r.hidden = c.applicationIsHidden();
    r.fromOutside = c.programState().quitFromOutside();
    r.selfTerminated = c.programState().terminateRequested();
    return r;
}

}

TerminateReply Controller::applicationShouldTerminate(Application *)
{
    const QuitDecision::Answer answer = QuitDecision::decide(describeRequest(*this));

    if (answer.clearVersionNumber)
        settingsStore()->setString(QStringLiteral("VersionNumber"), QString());

    switch (answer.settings) {
    case QuitDecision::Settings::Save:
        saveSettings();
        break;
    case QuitDecision::Settings::FactoryRestore:
        restoreFactorySettingsAtQuit();
        break;
    case QuitDecision::Settings::None:
        break;
    }
    if (answer.runLogSteps)
        sessionRecord().runLogSteps(answer.historyUpdate);
    if (answer.settings != QuitDecision::Settings::None)
        lifecycle().markQuitTimeWorkDone();

    // On disk before anything else can happen: a process ended during the
    // closing animation or the end-sound wait is not a crash.
    if (answer.markOrderlyQuit)
        markOrderlyQuit();

    // A file that could not be written is told before the program leaves,
    // when the quit was asked from the interface; the quit then goes on as
    // it would have (its work is done, so the next request quits at once).
    if (fileNotices().readyToShow()) {
        const bool animate = answer.postAnimated;
        fileNotices().show([this, animate] {
            QTimer::singleShot(0, this, [this, animate] {
                if (animate)
                    emit closingAnimationRequested();
                if (animate && programState().busy())
                    return;   // the closing animation asks again at its end
                if (auto *app = Application::instance())
                    app->terminate(this);
            });
        });
        return TerminateReply::Cancel;
    }

    if (answer.postAnimated) {
        emit closingAnimationRequested();
        // The closing animation sets busy when it starts and asks again at its
        // end.  When it did not start, nothing would ever ask again: quit now.
        if (programState().busy())
            return TerminateReply::Cancel;
    }
    if (answer.waitForEndSound)
        waitForEndSound();
    return TerminateReply::Now;
}

void Controller::terminateAfterAnimation()
{
    lifecycle().quitRequestedByAnimation([this] {
        if (auto *app = Application::instance())
            app->terminate(this);
        else
            applicationShouldTerminate(nullptr);
    });
}

bool Controller::applicationIsHidden() const
{
    return window && (window->isMinimized() || !window->isVisible());
}

void Controller::markOrderlyQuit()
{
    settingsStore()->setBool(QStringLiteral("ForcedQuit"), false);
    syncSettings();
}

void Controller::waitForEndSound()
{
    if (!sounds().on() || !sounds().popUp(SoundSlot::End))
        return;
    QElapsedTimer clock;
    clock.start();
    // The sound is looked up by the pop-up's title at every check.
    QuitDecision::waitWhilePlaying([this] { return sounds().isPlaying(SoundSlot::End); },
                                   [](int ms) { QThread::msleep(ulong(ms)); },
                                   [&clock] { return clock.elapsed(); });
}
