#pragma once
// The settings store: a persistent domain (a JSON file read and written through
// QSettings) over an in-memory registration domain of factory values.  A read
// gives the stored value when there is one and the factory value otherwise.
// The typed Settings are loaded from it and saved to it.

#include <QColor>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "settings/Settings.h"
#include "text/Values.h"

class SettingsStore : public SettingsSource, public SettingsSink {
public:
    // Opens the store on `filePath`.  A file that is not a JSON object is kept
    // aside under a ".damaged" name and the store starts empty; the reason is
    // then in damageReport().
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

    // Writes pending changes to the file now; false when the write failed
    // (the file then keeps its old contents, and the changes wait for the
    // next sync).  syncError() says why, in a sentence.
    bool sync();
    QString syncError() const { return syncErrorText; }

    QString filePath() const { return path; }
    QString damageReport() const { return damage; }

    // The JSON format registered with QSettings (".json" files).
    static QSettings::Format jsonFormat();

private:
    QString path;
    QString damage;
    QString syncErrorText;
    bool unsaved = false;   // changes made since the last successful sync
    QVariantMap registration;
    std::unique_ptr<QSettings> settings;
};
