#pragma once
// The settings store: a persistent domain (a JSON file, replaced whole by each
// sync through UserFile) over an in-memory registration domain of factory values.  A read
// gives the stored value when there is one and the factory value otherwise.
// The typed Settings are loaded from it and saved to it.
//
// The file is read once, when the store opens, as a file from outside is read
// (platform/OutsideFile.h): a regular file of at most largestSize bytes,
// opened without waiting.  The values live in the store from then on; a sync
// writes them all.

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "settings/Settings.h"
#include "text/Values.h"

class SettingsStore : public SettingsSource, public SettingsSink {
public:
    // No settings file comes near it.
    static constexpr qint64 largestSize = qint64(16) * 1024 * 1024;

    // Opens the store on `filePath`.  A file that is not a JSON object (or is
    // larger than largestSize) is kept aside under a ".damaged" name and the
    // store starts empty; a named pipe, a device or a folder in its place is
    // left where it is, unread, and nothing is written to it this run (each
    // sync fails and says why), and so is a damaged file that cannot be moved
    // aside.  The reason is then in damageReport().
    explicit SettingsStore(const QString &filePath);
    ~SettingsStore() override;

    // "$XDG_CONFIG_HOME/Klavolo/Klavolo.json" (~/.config/... by default).
    static QString defaultFilePath();
    // The store that the program uses; opened on defaultFilePath() on first use.
    static SettingsStore &standard();
    // Drops the standard store so that the next standard() opens the file again.
    static void resetStandard();

    void registerDefaults(const QVariantMap &factoryValues);
    QVariantMap registeredDefaults() const { return registration; }

    QVariant objectForKey(const QString &key) const;
    QVariant storedValue(const QString &key) const override;   // invalid when nothing is stored
    QVariant registeredValue(const QString &key) const; // invalid when nothing is registered
    bool hasStoredValue(const QString &key) const override;
    QStringList storedKeys() const;

    // Whether the value is a number (not a text, a list, a truth value, ...).
    bool isNumber(const QString &key) const;
    // A number beyond the 64-bit range saturates; a text is read as a number.
    qint64 integerForKey(const QString &key) const;
    double doubleForKey(const QString &key) const;
    bool boolForKey(const QString &key) const;
    QString stringForKey(const QString &key) const;
    QVariantList arrayForKey(const QString &key) const;
    QColor colorForKey(const QString &key) const;       // invalid when the value is no colour
    FontValue fontForKey(const QString &key) const;     // invalid when the value is no font

    void setObject(const QString &key, const QVariant &value) override;
    void setInteger(const QString &key, qint64 value) { setObject(key, value); }
    void setBool(const QString &key, bool value) { setObject(key, value); }
    void setString(const QString &key, const QString &value) { setObject(key, value); }
    void setColor(const QString &key, const QColor &value);
    void setFont(const QString &key, const FontValue &value);
    void removeObject(const QString &key);

    // Writes pending changes to the file now, as the project writes user
    // files (UserFile: a new file in the old one's place once every byte is on
    // the disk), holding the lock beside it ("Klavolo.json.lock") meanwhile;
    // false when the write failed (the file then keeps its old contents, and
    // the changes wait for the next sync).  syncError() says why, in a
    // sentence.  A lock that a killed program left, whoever's it is, is taken
    // over first when nobody holds it; one that cannot be fails the sync at
    // once, with its path, instead of being waited for.
    bool sync();
    QString syncError() const { return syncErrorText; }

    // Keeps the file as it is under a ".damaged" name beside it: the load
    // found values in it that it set back to their factory values (of the
    // wrong kind, out of range), which the next sync would replace.  Returns
    // the copy's path; when no copy could be kept, an empty text with the
    // reason in `error`, and the file is left as it is: no setting is saved
    // to it this run.
    QString keepDamagedCopy(QString *error);

    QString filePath() const { return path; }
    // The files the store writes: its own and the copies of a damaged one
    // (each copy there now, and the name the next one would take).
    QStringList pathsWritten() const;
    QString damageReport() const { return damage; }
    // The file is left as it is and nothing is written to it this run.
    bool leftInPlace() const { return !notWritten.isEmpty(); }

private:
    QString path;
    QString damage;
    QString syncErrorText;
    QString notWritten;     // why the file is not written this run (it is left as it is)
    bool unsaved = false;   // changes made since the last successful sync
    QVariantMap registration;
    QVariantMap stored;     // the persistent domain: as read, and changed since
};
