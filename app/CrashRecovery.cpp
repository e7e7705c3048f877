#include "app/Controller.h"
#include "app/Toolbar.h"
#include "app/FileNotices.h"
#include "app/record/SessionRecord.h"

#include "app/Application.h"
#include "app/MainWindow.h"
#include "widgets/Alert.h"
#include "text/Localization.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"

#include <QComboBox>
#include <QDialog>

void Controller::crashCheck()
{
    SettingsStore &store = *settingsStore();
    if (!store.damageReport().isEmpty())
        fileNotices().tell(store.filePath(), localized("The settings file was damaged and has been set aside."),
                        store.damageReport());
    if (!Settings::load(store, Settings::factory(Paths::desktopFolder())).forcedQuit) {
        // The flag must reach the disk now: one that did not would turn the
        // next ordinary start into a recovery.
        store.setBool(QStringLiteral("ForcedQuit"), true);
        syncSettings();
        return;
    }
    // The last run did not end in an orderly quit.
    lifecycle().noteForcedQuit();
    writeFactorySettings();
    store.removeObject(QStringLiteral("TheInitialDate"));
    sessionRecord().keepHistoryAside();
    syncSettings();
}

Settings Controller::factorySettingsToWrite() const
{
    Settings factory = Settings::factory(Paths::desktopFolder());
    // An accepted agreement stays accepted; one not accepted is offered again.
    factory.versionNumber = lifecycle().agreementAccepted() ? lifecycle().versionNumber() : QString();
    factory.currentLevels = settings().currentLevels;
    factory.runLogName = settings().runLogName;
    return factory;
}

void Controller::writeFactorySettings()
{
    QStringList keys = Settings::keys();
    keys.removeAll(QStringLiteral("LayoutNumber"));
    keys.removeAll(QStringLiteral("ForcedQuit"));
    factorySettingsToWrite().write(*settingsStore(), keys);
}

void Controller::restoreDefaultSettings(QObject *)
{
    prefsPanel->hide();
    sounds().play(SoundSlot::On);
    AlertSpec alert;
    alert.message = QStringLiteral("%1\n%2\n\n%3").arg(localized("The default settings will be restored"),
                                                       localized("after the next start"),
                                                       localized("Application will be terminated"));
    alert.buttons = {localized("Confirm"), localized("Cancel")};
    alert.critical = true;
    Alerts::beginSheet(window, alert, [this](int code, bool) { restoreDefaultsAnswered(code); });
}

void Controller::restoreDefaultsAnswered(int returnCode)
{
    sounds().play(SoundSlot::Off);
    if (returnCode != Alerts::firstButton)
        return;
    lifecycle().restoreDefaultsAtQuit();
    sounds().restoreDefaults();
    toolbar().resetToDefaultSet();
    if (auto *app = Application::instance())
        app->terminate(this);
}
