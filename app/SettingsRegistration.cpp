#include "app/Controller.h"

#include "platform/Paths.h"
#include "platform/SettingsStore.h"

QVariantList Controller::levelsAsSetting(const Levels &levels) { return Settings::levelsAsSetting(levels); }

const QStringList &Controller::settingsKeys() { return Settings::keys(); }

void Controller::registerFactorySettings()
{
    const Settings factory = Settings::factory(Paths::desktopFolder());
    runLogName = factory.runLogName;
    theDefaults = &SettingsStore::standard();
    theDefaults->registerDefaults(factory.values());
}
