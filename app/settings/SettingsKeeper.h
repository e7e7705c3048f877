#pragma once
// The settings and their store: the factory values registered, the load at
// start-up (the crash check and recovery, the repairs, the load told to whoever
// shows or uses a setting), the save at quit and the factory values written
// after a confirmed restore, and the store synced with a failure told as a
// file notice.

#include <QObject>
#include <QStringList>

#include "app/settings/SettingsChanges.h"
#include "settings/Settings.h"

class Lifecycle;
class ProgramState;
class SettingsStore;

class SettingsKeeper : public QObject {
    Q_OBJECT
public:
    SettingsKeeper(ProgramState &programState, Lifecycle &lifecycle, QObject *parent = nullptr);

    // The settings as loaded and changed since, the keys the last load set
    // back to factory values, and the store they are loaded from and saved to.
    const Settings &settings() const { return settings_; }
    // Every change after the load, told with its key; the load is told as a reload.
    SettingsChanges &settingsChanges() { return changes_; }
    // The settings with no change told: a test arranges its state with them.
    Settings &settingsToArrange() { return settings_; }
    const QStringList &settingsRepairs() const { return settingsRepairs_; }
    SettingsStore *settingsStore() const { return settingsStore_; }
    // Loads from and saves to `store` from now on (the standard store unless
    // a test gives another).
    void useSettingsStore(SettingsStore *store) { settingsStore_ = store; }
    // Where an orderly quit whose mark of the running program stays (a
    // settings folder that turned read-only) notes that it quit in order: a
    // file in the private runtime folder (platform/CrashMark).  None by default.
    void keepQuitNoteAt(const QString &path) { quitNote_ = path; }
    QString quitNotePath() const { return quitNote_; }

    // The fifty keys and their factory values; the standard store from now on.
    void registerFactorySettings();
    // The crash check and the load; then reloaded() is told, and whoever
    // shows or uses a setting takes the loaded values.  Values set back to
    // their factory values leave the file as it was beside it.  Ends with this
    // run marked as running (platform/CrashMark).
    void loadSettings();
    // Recovery when the last run ended abnormally (its mark of a running
    // program is still there); a last quit that could not save is told.
    void crashCheck();
    // Every key's factory value into the store.
    void writeFactorySettings();
    // The factory values with this version, the levels and run-log path in memory.
    Settings factorySettingsToWrite() const;
    // The settings to disk; a failure is told as a file notice.  False when it failed.
    bool syncSettings();
    // The message of that notice.
    static QString notSavedMessage();
    // The orderly quit: "ForcedQuit" := NO, the settings synced, and the mark
    // of the running program taken away (kept as the mark of an unsaved quit
    // when the sync failed; noted at the quit note's path when it cannot be
    // taken away): the next start is an ordinary one.
    void markOrderlyQuit();

    // The settings save: the settings as they are.
    void saveSettings();
    // After a confirmed restore: every key's factory value (keeping "VersionNumber" and
    // "TheInitialDate"), the levels and the run-log path reset, the history put aside.
    void restoreFactorySettingsAtQuit();

signals:
    // What the keeper asks of the parts made after it (they take its settings).
    // A problem with the settings file, told as a file notice.
    void fileNoticeRequested(const QString &file, const QString &message, const QString &details);
    // The typing history is put aside (a recovery, a confirmed restore).
    void historyAsideRequested();
    // The settings were saved (the level list as saved is the one kept from now on).
    void settingsSaved();
    // The levels go back to their factory contents (a confirmed restore, at the quit).
    void factoryLevelsRequested();

private:
    Settings settings_;
    SettingsChanges changes_{settings_};
    QStringList settingsRepairs_;
    SettingsStore *settingsStore_ = nullptr;
    QString quitNote_;
    ProgramState &programState;
    Lifecycle &lifecycle;
};
