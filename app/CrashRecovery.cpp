#include "app/Controller.h"

#include "app/Globals.h"
#include "app/MyApplication.h"
#include "app/MyParentWindow.h"
#include "widgets/Alert.h"
#include "text/Localization.h"
#include "platform/SettingsStore.h"
#include "platform/HistoryBackup.h"

#include <QComboBox>
#include <QDialog>

void Controller::crashCheck()
{
    SettingsStore &store = *theDefaults;
    if (!store.damageReport().isEmpty())
        tellFileProblem(store.filePath(), localized("The settings file was damaged and has been set aside."),
                        store.damageReport());
    if (!store.boolForKey(QStringLiteral("ForcedQuit"))) {
        // The flag must reach the disk now: one that did not would turn the
        // next ordinary start into a recovery.
        store.setBool(QStringLiteral("ForcedQuit"), true);
        syncSettings();
        return;
    }
    // The last run did not end in an orderly quit.
    wasForcedToQuit = true;
    writeFactorySettings();
    store.removeObject(QStringLiteral("TheInitialDate"));
    keepHistoryAside();
    syncSettings();
}

void Controller::writeFactorySettings()
{
    SettingsStore &store = *theDefaults;
    for (const QString &key : settingsKeys()) {
        if (key == QLatin1String("LayoutNumber") || key == QLatin1String("ForcedQuit"))
            continue;
        if (key == QLatin1String("VersionNumber"))
            store.setString(key, theVersionNumber);
        else if (key == QLatin1String("CurrentLevels"))
            store.setObject(key, levelsAsSetting(currentLevels));
        else if (key == QLatin1String("RunLogName"))
            store.setString(key, runLogName);
        else
            store.setObject(key, store.registeredValue(key));
    }
}

bool Controller::keepHistoryAside()
{
    // The history of months of typing is kept as a backup rather than deleted,
    // and no backup that holds sessions is ever replaced.
    const HistoryBackup::Result kept = HistoryBackup::keepAside(statAccuFileName);
    if (!kept.error.isEmpty())
        tellFileProblem(statAccuFileName, localized("Klavolo could not put the statistics history aside."),
                        kept.error);
    return kept.keptAside || kept.removed;
}

void Controller::restoreDefaultSettings(QObject *)
{
    prefsPanel->hide();
    playSlot(soundOn);
    AlertSpec alert;
    alert.message = QStringLiteral("%1\n%2\n\n%3").arg(localized("The default settings will be restored"),
                                                       localized("after the next start"),
                                                       localized("Application will be terminated"));
    alert.buttons = {localized("Confirm"), localized("Cancel")};
    alert.critical = true;
    Alerts::beginSheet(window, alert, [this](int code, bool) { theAlertDidEnd(code); });
}

void Controller::theAlertDidEnd(int returnCode)
{
    playSlot(soundOff);
    if (returnCode != Alerts::firstButton)
        return;
    restoreDefaultSettingsFlag = true;
    restoreDefaultSounds(this);
    resetToolbarToDefaultSet();
    if (auto *app = MyApplication::instance())
        app->terminate(this);
}
