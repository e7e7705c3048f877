#include "app/Controller.h"

#include "platform/Paths.h"
#include "platform/SettingsStore.h"

void Controller::registerFactorySettings()
{
    const Settings factory = Settings::factory(Paths::desktopFolder());
    settings().runLogName = factory.runLogName;
    settingsStore_ = &SettingsStore::standard();
    settingsStore()->registerDefaults(factory.values());
}
