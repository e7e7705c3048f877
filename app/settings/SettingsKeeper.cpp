// The settings and their store: the factory values, the load at start-up with
// the crash check, the save at quit (the settings as they are) and the factory
// restore after a confirmed restore-defaults alert.

#include "app/settings/SettingsKeeper.h"

#include "app/Lifecycle.h"
#include "app/ProgramState.h"
#include "app/views/MainWindowView.h"
#include "app/views/PreferencesView.h"
#include "app/views/Views.h"

#include "app/MainWindow.h"
#include "text/Localization.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"

#include <cstdio>
#include <utility>

SettingsKeeper::SettingsKeeper(ProgramState &programState, Lifecycle &lifecycle, const Views &views, QObject *parent)
    : QObject(parent), programState(programState), lifecycle(lifecycle), views(views)
{
    // "AlertSuppress" (not saved at quit) and "SUCheckAtStartup" reach the
    // disk as they are set.
    connect(&changes_, &SettingsChanges::changed, this, [this](const QString &key) {
        const bool writtenAtOnce =
            key == QLatin1String(Setting::alertSuppress.key) || key == QLatin1String(Setting::checkAtStartup.key);
        if (writtenAtOnce && settingsStore_) {
            settings_.write(*settingsStore_, {key});
            syncSettings();
        }
    });
    // The choices the program's state holds are kept as they are made.
    connect(&programState, &ProgramState::wallShownChanged, this, [this](bool shown) {
        if (settings_.showBackground != shown)
            changes_.set(Setting::showBackground, shown);
    });
    connect(&programState, &ProgramState::typingPriorityChosen, this,
            [this](int32_t priority) { changes_.set(Setting::typingPriority, priority); });
    // Only the agreement's Accept makes this version the accepted one.
    connect(&lifecycle, &Lifecycle::agreementAcceptedNow, this,
            [this] { changes_.set(Setting::versionNumber, this->lifecycle.versionNumber()); });
}

void SettingsKeeper::registerFactorySettings()
{
    const Settings factory = Settings::factory(Paths::desktopFolder());
    settings_.runLogName = factory.runLogName;
    settingsStore_ = &SettingsStore::standard();
    settingsStore()->registerDefaults(factory.values());
}

void SettingsKeeper::loadSettings()
{
    settingsRepairs_.clear();
    // The recovery after a crash writes the levels and the run-log path as they
    // are in memory: their factory contents.
    const Settings factory = Settings::factory(Paths::desktopFolder());
    settings_.currentLevels = factory.currentLevels;
    settings_.runLogName = factory.runLogName;

    // Whether this version's agreement was accepted, as the settings tell it
    // before anything of this run is written.
    lifecycle.takeAcceptedVersion(settingsStore_->storedValue(QLatin1String(Setting::versionNumber.key)).toString());

    crashCheck();

    settings_ = Settings::load(*settingsStore_, factory, &settingsRepairs_);
    // The values that are this run's own: the layout number (nothing in the
    // program gives it one), the version (this one only when its agreement
    // was accepted).
    settings_.layoutNumber = 0;
    settings_.versionNumber = lifecycle.agreementAccepted() ? lifecycle.versionNumber() : QString();
    programState.takeSavedChoices(settings().showBackground, settings().typingPriority);
    // Whoever shows or uses a setting takes the loaded values now.
    changes_.announceReload();

    if (!settingsRepairs().isEmpty())
        std::fprintf(stderr, "klavolo: settings out of range or of the wrong kind were set back to their factory values: %s\n",
                     qPrintable(settingsRepairs().join(QStringLiteral(", "))));
}

void SettingsKeeper::crashCheck()
{
    SettingsStore &store = *settingsStore();
    if (!store.damageReport().isEmpty())
        emit fileNoticeRequested(store.filePath(),
                                 store.leftInPlace() ? localized("The settings file could not be read.")
                                                     : localized("The settings file was damaged and has been set aside."),
                                 store.damageReport());
    if (!Settings::load(store, Settings::factory(Paths::desktopFolder())).forcedQuit) {
        // The flag must reach the disk now: one that did not would turn the
        // next ordinary start into a recovery.
        store.setBool(QLatin1String(Setting::forcedQuit.key), true);
        syncSettings();
        return;
    }
    // The last run did not end in an orderly quit.
    lifecycle.noteForcedQuit();
    writeFactorySettings();
    store.removeObject(QLatin1String(Setting::initialDate.key));
    emit historyAsideRequested();
    syncSettings();
}

Settings SettingsKeeper::factorySettingsToWrite() const
{
    Settings factory = Settings::factory(Paths::desktopFolder());
    // An accepted agreement stays accepted; one not accepted is offered again.
    factory.versionNumber = lifecycle.agreementAccepted() ? lifecycle.versionNumber() : QString();
    factory.currentLevels = settings().currentLevels;
    factory.runLogName = settings().runLogName;
    return factory;
}

void SettingsKeeper::writeFactorySettings()
{
    QStringList keys = Settings::keys();
    keys.removeAll(QLatin1String(Setting::layoutNumber.key));
    keys.removeAll(QLatin1String(Setting::forcedQuit.key));
    factorySettingsToWrite().write(*settingsStore(), keys);
}

void SettingsKeeper::saveSettings()
{
    settings().save(*settingsStore());
    emit settingsSaved();
}

void SettingsKeeper::restoreFactorySettingsAtQuit()
{
    // The levels and the run-log path go back to their factory contents in
    // memory as well: the run-log steps that follow use them.
    emit factoryLevelsRequested();
    changes_.set(Setting::runLogName, Paths::desktopFolder() + QStringLiteral("/Klavolo Run Log.pdf"));

    // The factory values, as the recovery after a crash writes them
    // ("VersionNumber" keeps this version when its agreement was accepted),
    // and besides them the layout number 0; the date of the first start stays
    // known (a date that could not be read keeps its stored text); and months
    // of typing history are kept aside rather than deleted.
    Settings factory = factorySettingsToWrite();
    factory.initialDate = settings().initialDate;
    QStringList keys = Settings::keys();
    keys.removeAll(QLatin1String(Setting::forcedQuit.key));
    if (!settings().initialDate.isValid())
        keys.removeAll(QLatin1String(Setting::initialDate.key));
    factory.write(*settingsStore(), keys);
    emit historyAsideRequested();
}

bool SettingsKeeper::syncSettings()
{
    if (!settingsStore() || settingsStore()->sync())
        return true;
    emit fileNoticeRequested(settingsStore()->filePath(), localized("Klavolo could not save its settings."),
                             QStringLiteral("%1\n%2").arg(settingsStore()->filePath(), settingsStore()->syncError()));
    return false;
}
