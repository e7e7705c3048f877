#pragma once
// A controller with its interface, started on stored settings and a fixed
// keyboard layout, for the tests of the program's windows.

#include <QtTest>

#include "app/Controller.h"
#include "tests/support/UnderTest.h"
#include "app/Interface.h"
#include "platform/KeyboardLayouts.h"
#include "keyboard/KeyboardTypeCodes.h"
#include "platform/SettingsStore.h"
#include "platform/Timer.h"

struct TestFixture {
    QTemporaryDir home;
    std::unique_ptr<Controller> c;
    std::unique_ptr<Interface> ui;

    // Stores `stored` in a fresh settings file and makes the controller and its
    // interface; the layout is `layout` (XKB name), the hardware type `hardware`.
    // Unless `stored` names a "VersionNumber", the running version's agreement
    // counts as accepted (start-up goes on without the agreement panel).
    explicit TestFixture(QVariantMap stored = {}, const QByteArray &layout = "us",
                         uint32_t hardware = KeyboardType::iso)
    {
        if (!stored.contains("VersionNumber"))
            stored.insert("VersionNumber", QString(KLAVOLO_VERSION " (" KLAVOLO_BUILD_NUMBER ")"));
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
        useLayout(layout);
        SettingsStore::resetStandard();
        {
            SettingsStore s(SettingsStore::defaultFilePath());
            for (auto it = stored.begin(); it != stored.end(); ++it)
                s.setObject(it.key(), it.value());
            s.sync();
        }
        SettingsStore::resetStandard();
        makeUnderTest(c, ui);
        KeyboardLayouts::Options options;
        options.askXServer = false;
        options.defaultKeyboardFile = home.filePath("no-keyboard-file");
        c->keyboardLayout().setService(std::make_shared<KeyboardLayouts>(options));
        c->keyboardLayout().setHardwareType([hardware] { return hardware; });
    }
    QWidget *mainWindow() const { return ui ? ui->windows().value(0) : nullptr; }
    static void useLayout(const QByteArray &layout)
    {
        qputenv("XKB_DEFAULT_LAYOUT", layout);
        qputenv("XKB_DEFAULT_MODEL", "pc105");
        qunsetenv("XKB_DEFAULT_VARIANT");
    }
    // The start-up as far as the interface load takes it (startUp).
    void awake() { c->startUp(); }
    // The whole start-up, the agreement and the fades included (manual timers).
    void start()
    {
        c->startUp();
        settle();
    }
    // Runs the manual clock until every timer but the housekeeping tick has
    // ended, or `limit` seconds have passed.  The tick repeats for as long as
    // the program runs, so waiting for it to end would tick through the whole
    // limit (an hour by default) for nothing.
    void settle(double limit = 3600) { settle(*c, limit); }
    static void settle(const Controller &controller, double limit = 3600)
    {
        // Housekeeping ticks run on between the other timers as they do on the
        // real clock; a step of a tenth of a second fires each timer at its own time.
        constexpr double step = 0.1;
        const double end = TimerDriver::now() + limit;
        auto othersPending = [&controller] {
            const bool ticking = controller.housekeeping().isTicking();
            return TimerDriver::pendingCount() > (ticking ? 1 : 0);
        };
        while (othersPending() && TimerDriver::now() < end)
            TimerDriver::advance(std::min(step, end - TimerDriver::now()));
    }
    ~TestFixture()
    {
        dropUnderTest(c, ui);
        SettingsStore::resetStandard();
        qunsetenv("XKB_DEFAULT_LAYOUT");
        qunsetenv("XKB_DEFAULT_MODEL");
    }
};
