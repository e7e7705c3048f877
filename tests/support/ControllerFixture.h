#pragma once
// A controller with its interface and keyboards built for a fixed layout
// (XKB_DEFAULT_LAYOUT, no X server), timers on the manual clock, alerts
// answered at once and sounds recorded.

#include <QtTest>

#include "app/Controller.h"
#include "app/Globals.h"
#include "app/Interface.h"
#include "app/MyWindow.h"
#include "platform/Alert.h"
#include "platform/KeyboardLayouts.h"
#include "platform/KeyboardTypeCodes.h"
#include "platform/SettingsStore.h"
#include "platform/SoundOutput.h"
#include "platform/SoundPlayer.h"
#include "platform/Timer.h"

#include <memory>

struct ControllerFixture {
    QTemporaryDir home;
    std::unique_ptr<Controller> c;
    std::unique_ptr<Interface> ui;

    explicit ControllerFixture(const QByteArray &layout = "us", uint32_t type = KeyboardType::ansi,
                               const QVariantMap &stored = {})
    {
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
        qputenv("XKB_DEFAULT_LAYOUT", layout);
        qputenv("XKB_DEFAULT_MODEL", "pc105");
        qunsetenv("XKB_DEFAULT_VARIANT");
        TimerDriver::setManual(true);
        Alerts::setResponder([](const AlertSpec &) { return Alerts::firstButton; });
        Alerts::clearLog();
        SettingsStore::resetStandard();
        {
            SettingsStore s(SettingsStore::defaultFilePath());
            // The agreement of this version counts as accepted: the keyboards are built at once.
            s.setString("VersionNumber", KLAVOLO_VERSION " (" KLAVOLO_BUILD_NUMBER ")");
            for (auto it = stored.begin(); it != stored.end(); ++it)
                s.setObject(it.key(), it.value());
            s.sync();
        }
        SettingsStore::resetStandard();
        c = std::make_unique<Controller>();
        ui = std::make_unique<Interface>(*c);
        KeyboardLayouts::Options options;
        options.askXServer = false;
        options.defaultKeyboardFile = home.filePath("no-keyboard-file");
        c->layouts = std::make_shared<KeyboardLayouts>(options);
        c->hardwareKeyboardType = [type] { return type; };
        c->setUpInterface();
        c->loadSettings();
        c->detectKeyboardType();   // builds the keyboards and the layout map at once
        // The tests start lines themselves: the start-up fade does not run.
        if (c->timer)
            c->timer->invalidate();
        globals::localSoundOn = true;
        globals::customize = false;
        newSounds();
    }

    ~ControllerFixture()
    {
        // Timers of this controller must not outlive it.
        for (Timer *t : {c->timer.data(), c->blinker.data(), c->layouter.data()})
            if (t)
                t->invalidate();
        TimerDriver::runUntilIdle(0);
        delete c->wall;
        ui.reset();
        c.reset();
        globals::buttons.clear();
        SettingsStore::resetStandard();
        qunsetenv("XKB_DEFAULT_LAYOUT");
        qunsetenv("XKB_DEFAULT_MODEL");
    }

    RecordingSoundOutput &output() const { return static_cast<RecordingSoundOutput &>(c->sounds().output()); }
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
