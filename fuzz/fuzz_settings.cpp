// The settings file and its load: any file is read without harm, every value
// that is damaged is repaired, and what the program then saves loads again
// without a repair.  The typed settings alone: what they save loads again
// without a repair and to the same values.

#include "fuzz/FuzzTarget.h"

#include "app/Controller.h"
#include "app/Interface.h"
#include "platform/KeyboardLayouts.h"
#include "keyboard/KeyboardTypeCodes.h"
#include "platform/SettingsStore.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The program once, with its interface, for every input.
struct Program {
    QTemporaryDir home;
    std::unique_ptr<Controller> c;
    std::unique_ptr<Interface> ui;
    QVariantMap factory;
    int inputs = 0;
};
Program *program = nullptr;

// Settings kept in memory.
struct Memory : SettingsSource, SettingsSink {
    QVariantMap values;
    bool hasStoredValue(const QString &key) const override { return values.contains(key); }
    QVariant storedValue(const QString &key) const override { return values.value(key); }
    void setObject(const QString &key, const QVariant &value) override { values.insert(key, value); }
};

void typedSettingsRoundTrip(const SettingsStore &store)
{
    const Settings factory = Settings::factory(program->home.filePath(QStringLiteral("Desktop")));
    const Settings loaded = Settings::load(store, factory);
    Memory memory;
    loaded.save(memory);
    QStringList repairs;
    const Settings again = Settings::load(memory, factory, &repairs);
    if (!repairs.isEmpty())
        std::fprintf(stderr, "typed settings repaired after a save: %s\n", qPrintable(repairs.join(QStringLiteral(", "))));
    FUZZ_CHECK(repairs.isEmpty());
    for (const QString &key : Settings::keys()) {
        // The save leaves out the two keys written when they change, and a
        // date that could not be read.
        if (key == QLatin1String("AlertSuppress") || key == QLatin1String("ForcedQuit")
            || (key == QLatin1String("TheInitialDate") && !loaded.initialDate.isValid()))
            continue;
        if (again.value(key) != loaded.value(key))
            std::fprintf(stderr, "typed settings: %s loads to another value after a save\n", qPrintable(key));
        FUZZ_CHECK(again.value(key) == loaded.value(key));
    }
}

}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KLAVOLO_SOUND_OUTPUT", "none");
    qputenv("XKB_DEFAULT_LAYOUT", "us");
    qputenv("XKB_DEFAULT_MODEL", "pc104");
    static QApplication *app = new QApplication(*argc, *argv);
    program = new Program;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(program->home.filePath("config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(program->home.filePath("data")));
    program->c = std::make_unique<Controller>();
    program->ui = std::make_unique<Interface>(*program->c);
    KeyboardLayouts::Options options;
    options.askXServer = false;
    options.defaultKeyboardFile = program->home.filePath("no-keyboard-file");
    program->c->keyboardLayout().setService(std::make_shared<KeyboardLayouts>(options));
    program->c->keyboardLayout().setHardwareType([] { return KeyboardType::ansi; });
    program->c->setUpInterface();
    program->factory = SettingsStore::standard().registeredDefaults();
    // Gone at the end before what it was made with (the application, the
    // settings store).
    std::atexit([] {
        delete program;
        program = nullptr;
        SettingsStore::resetStandard();
        delete app;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Controller &c = *program->c;
    // A file of its own for every input: QSettings keeps what it read of a file.
    const QString folder = program->home.filePath(QStringLiteral("settings"));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/Klavolo-%1.json").arg(++program->inputs);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }

    auto store = std::make_unique<SettingsStore>(path);
    store->registerDefaults(program->factory);
    for (const QString &key : Settings::keys()) {
        store->objectForKey(key);
        store->isNumber(key);
        store->integerForKey(key);
        store->doubleForKey(key);
        store->boolForKey(key);
        store->stringForKey(key);
        store->arrayForKey(key);
        store->colorForKey(key);
        store->fontForKey(key);
    }
    typedSettingsRoundTrip(*store);
    c.settingsKeeper().useSettingsStore(store.get());
    c.settingsKeeper().loadSettings();

    // Saved as the quit saves them, the settings load again without a repair.
    c.settingsKeeper().saveSettings();
    store->setBool(QStringLiteral("ForcedQuit"), false);
    FUZZ_CHECK(store->sync());
    store = std::make_unique<SettingsStore>(path);
    store->registerDefaults(program->factory);
    FUZZ_CHECK(store->damageReport().isEmpty());
    c.settingsKeeper().useSettingsStore(store.get());
    c.settingsKeeper().loadSettings();
    if (!c.settingsRepairs().isEmpty())
        std::fprintf(stderr, "repaired after a save: %s\n", qPrintable(c.settingsRepairs().join(QStringLiteral(", "))));
    FUZZ_CHECK(c.settingsRepairs().isEmpty());
    c.settingsKeeper().useSettingsStore(&SettingsStore::standard());
    return 0;
}
