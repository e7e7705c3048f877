// The settings and their store: the factory values, the load at start-up with
// the crash check, the save at quit (the settings as they are) and the factory
// restore after a confirmed restore-defaults alert.

#include "app/settings/SettingsKeeper.h"

#include "app/Lifecycle.h"
#include "app/ProgramState.h"

#include "text/Localization.h"
#include "platform/CrashMark.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"

#include <cstdio>
#include <utility>

SettingsKeeper::SettingsKeeper(ProgramState &programState, Lifecycle &lifecycle, QObject *parent)
    : QObject(parent), programState(programState), lifecycle(lifecycle)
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

    if (!settingsRepairs().isEmpty()) {
        const QString keys = settingsRepairs().join(QStringLiteral(", "));
        std::fprintf(stderr, "klavolo: settings out of range or of the wrong kind were set back to their factory values: %s\n",
                     qPrintable(keys));
        // The values set back are the user's own, perhaps edited by hand:
        // the file as it is stays beside the one the quit writes.
        QString why;
        const QString copy = settingsStore_->keepDamagedCopy(&why);
        const QString file = settingsStore_->filePath();
        emit fileNoticeRequested(file, localized("Some settings were damaged and have been set back to their factory values."),
                                 copy.isEmpty() ? QStringLiteral("%1: %2\n%3").arg(file, keys, why)
                                                : QStringLiteral("%1: %2\n%3").arg(file, keys, localized("The file as it was is kept as %1.").arg(copy)));
    }

    // This run is under way (the crash check has read the last one's mark).
    // A folder where the mark cannot be written keeps no settings either.
    QString why;
    if (!CrashMark::markRunning(settingsStore_->filePath(), quitNote_, &why))
        emit fileNoticeRequested(settingsStore_->filePath(), notSavedMessage(),
                                 QStringLiteral("%1\n%2").arg(settingsStore_->filePath(), why));
}

void SettingsKeeper::crashCheck()
{
    SettingsStore &store = *settingsStore();
    if (!store.damageReport().isEmpty())
        emit fileNoticeRequested(store.filePath(),
                                 store.leftInPlace() ? localized("The settings file could not be read.")
                                                     : localized("The settings file was damaged and has been set aside."),
                                 store.damageReport());
    // How the last run ended is marked beside the settings file (a mark that
    // its quit could not take away, in a folder turned read-only, is covered
    // by the quit's note in the runtime folder); a version before the mark
    // kept it in the settings themselves ("ForcedQuit" YES while it ran),
    // which still counts when there is no mark.
    const QString file = store.filePath();
    const CrashMark::LastRun lastRun = CrashMark::lastRun(file, quitNote_);
    const bool crashed = lastRun == CrashMark::LastRun::Crashed
        || (lastRun == CrashMark::LastRun::Orderly && Settings::load(store, Settings::factory(Paths::desktopFolder())).forcedQuit);
    // (Told apart from this run's own problems with the file, which follow.)
    if (lastRun == CrashMark::LastRun::QuitUnsaved)
        emit fileNoticeRequested(CrashMark::unsavedPath(file), localized("Klavolo could not save its settings when it last quit."),
                                 QStringLiteral("%1\n%2").arg(file, localized("The settings saved before are used.")));
    if (!crashed)
        return;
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

void SettingsKeeper::markOrderlyQuit()
{
    settingsStore()->setBool(QLatin1String(Setting::forcedQuit.key), false);
    CrashMark::markQuit(settingsStore()->filePath(), syncSettings(), quitNote_);
}

QString SettingsKeeper::notSavedMessage() { return localized("Klavolo could not save its settings."); }

bool SettingsKeeper::syncSettings()
{
    if (!settingsStore() || settingsStore()->sync())
        return true;
    emit fileNoticeRequested(settingsStore()->filePath(), notSavedMessage(),
                             QStringLiteral("%1\n%2").arg(settingsStore()->filePath(), settingsStore()->syncError()));
    return false;
}
