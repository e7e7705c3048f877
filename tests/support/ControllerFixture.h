#pragma once
// A controller whose keyboards and layout map are built for a fixed layout,
// with no start-up fade running: the tests start lines themselves.  Timers run
// on the manual clock, alerts are answered at once and sounds are recorded.

#include "tests/TestFixture.h"
#include "app/lessons/LevelBook.h"
#include "app/typing/LineStart.h"

#include "widgets/Alert.h"
#include "platform/SoundOutput.h"
#include "platform/SoundPlayer.h"

struct ControllerFixture : TestFixture {
    explicit ControllerFixture(const QByteArray &layout = "us", uint32_t type = KeyboardType::ansi,
                               const QVariantMap &stored = {})
        : TestFixture(withAgreementAccepted(stored), layout, type)
    {
        TimerDriver::setManual(true);
        Alerts::setResponder([](const AlertContent &) { return Alerts::firstButton; });
        Alerts::clearLog();
        c->setUpInterface();
        c->settingsKeeper().loadSettings();
        c->keyboardTypeChooser().detectKeyboardType();   // builds the keyboards and the layout map at once
        c->lifecycle().stopAnimation();
        c->sounds().setOn(true);
        c->programState().leaveCustomiseMode();
        newSounds();
    }

    ~ControllerFixture()
    {
        // Timers of this controller must not outlive it.
        c->typingLine().stopBlinkTimer();
        c->levelBook().stopCopyBlink();
        for (Timer *t : {c->housekeeping().timer()})
            if (t)
                t->invalidate();
        c->lifecycle().stopAnimation();
        TimerDriver::runUntilIdle(0);
    }

    // This version's agreement counts as accepted, so the keyboards are built at once.
    static QVariantMap withAgreementAccepted(QVariantMap stored)
    {
        if (!stored.contains("VersionNumber"))
            stored.insert("VersionNumber", KLAVOLO_VERSION " (" KLAVOLO_BUILD_NUMBER ")");
        return stored;
    }

    RecordingSoundOutput &output() const { return static_cast<RecordingSoundOutput &>(c->sounds().player().output()); }
    QStringList played() const { return output().played(); }
    // The sounds played since the fixture was made or the last call; they
    // have all come to their end, so the next play of one sounds again.
    QStringList newSounds()
    {
        output().sounding.clear();
        const QStringList all = played();
        const QStringList fresh = all.mid(playedSoFar);
        playedSoFar = all.size();
        return fresh;
    }
    qsizetype playedSoFar = 0;
};

// Starts a line of level 0 on the keys A and J and runs its slide-in until
// typing can start; false where it never ends.
inline bool startLevelLine(Controller &c)
{
    c.settingsToArrange().level = 0;
    LevelModel::TrainingSet set;
    for (int code : {3, 38})
        set.append(code);
    c.levelBook().setTrainingSet(set);
    c.lineStart().startNextLine();
    for (int t = 0; t < 200; ++t) {
        TimerDriver::advance(0.5 / 60 * 1.0001);   // a step of the slide-in, a hair over
        if (!programState().busy())
            return true;
    }
    return false;
}
