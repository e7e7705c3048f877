#pragma once
// Every change of a setting after the load goes through here and is told as
// changed(key), with the key of the settings file the value is kept under.
// The load replaces the values wholesale: it is told once as reloaded(), never
// key by key, so that a listener on one key does not take a value read from
// the file for a change of it.  (The factory restore after a confirmed
// restore-defaults alert writes the store; of the values in memory it changes
// the levels and the run-log path, each told as changed(key).)
//
// A change names the field together with its key (Setting::drawerOpen and so
// on, in settings/Settings.h), so that it cannot name the one without the other.

#include <QObject>
#include <QString>
#include <type_traits>

#include "settings/Settings.h"

class SettingsChanges : public QObject {
    Q_OBJECT
public:
    // Changes `settings`, which the caller keeps.
    explicit SettingsChanges(Settings &settings, QObject *parent = nullptr) : QObject(parent), settings_(settings) {}

    const Settings &settings() const { return settings_; }

    // Sets `field` to `value`, then tells changed(key) - also when the value
    // was already that one: a key written to the store as it is set is
    // written each time.
    template <typename T>
    void set(const SettingsField<T> &field, const std::type_identity_t<T> &value)
    {
        settings_.*field.member = value;
        emit changed(QString::fromLatin1(field.key));
    }

    // Sets the sound chosen for `slot`, then tells changed(key) with the slot's key.
    void setSound(SoundSlot slot, int32_t choice)
    {
        settings_.sound(slot) = choice;
        emit changed(QString::fromLatin1(Settings::soundKeys()[size_t(slot)]));
    }

    // The settings were loaded or set back to their factory values as a whole.
    void announceReload() { emit reloaded(); }

signals:
    void changed(const QString &key);
    void reloaded();

private:
    Settings &settings_;
};
