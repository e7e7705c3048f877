#pragma once
// Every change of a setting after the load goes through here and is told as
// changed(key), with the key of the settings file the value is kept under.
// The load replaces the values wholesale: it is told once as reloaded(), never
// key by key, so that a listener on one key does not take a value read from
// the file for a change of it.  (The factory restore after a confirmed
// restore-defaults alert writes the store; of the values in memory it changes
// the levels and the run-log path, each told as changed(key).)
//
// A field is named together with its key (Setting::drawerOpen and so on), so
// that a change cannot name the one without the other.

#include <QObject>
#include <QString>
#include <type_traits>

#include "settings/Settings.h"

// A field of the settings and the key it is kept under.
template <typename T>
struct SettingsField {
    T Settings::*member;
    const char *key;
};

// The fields of the settings, by their names in Settings (the sound pop-ups,
// one array under eight keys, are changed by slot: SettingsChanges::setSound).
namespace Setting {
inline constexpr SettingsField<QColor> backgroundColor{&Settings::backgroundColor, "BackgroundColor"};
inline constexpr SettingsField<int16_t> stepperIncrement{&Settings::stepperIncrement, "StepperIncrement"};
inline constexpr SettingsField<bool> createReport{&Settings::createReport, "CreateReport"};
inline constexpr SettingsField<bool> drawerOpen{&Settings::drawerOpen, "DrawerOpen"};
inline constexpr SettingsField<FontValue> font{&Settings::font, "FontForText"};
inline constexpr SettingsField<uint32_t> keyboardType{&Settings::keyboardType, "KeyboardType"};
inline constexpr SettingsField<int32_t> layoutNumber{&Settings::layoutNumber, "LayoutNumber"};
inline constexpr SettingsField<bool> localSoundOn{&Settings::localSoundOn, "LocalSoundOn"};
inline constexpr SettingsField<int32_t> metronomeFrequency{&Settings::metronomeFrequency, "MetronomeFrequence"};
inline constexpr SettingsField<bool> mixedStringFont{&Settings::mixedStringFont, "TheMixedStringFont"};
inline constexpr SettingsField<bool> scrolling{&Settings::scrolling, "Scrolling"};
inline constexpr SettingsField<bool> showBackground{&Settings::showBackground, "ShowBackground"};
inline constexpr SettingsField<uint32_t> stringTerminator{&Settings::stringTerminator, "StringTerminator"};
inline constexpr SettingsField<bool> repeatText{&Settings::repeatText, "repeatText"};
inline constexpr SettingsField<int32_t> typingPriority{&Settings::typingPriority, "TypingPriority"};
inline constexpr SettingsField<QString> versionNumber{&Settings::versionNumber, "VersionNumber"};
inline constexpr SettingsField<QColor> windowColor{&Settings::windowColor, "WindowColor"};
inline constexpr SettingsField<bool> windowIsTextured{&Settings::windowIsTextured, "WindowIsTextured"};
inline constexpr SettingsField<bool> alertSuppress{&Settings::alertSuppress, "AlertSuppress"};
inline constexpr SettingsField<QStringList> soundFiles{&Settings::soundFiles, "SoundFiles"};
inline constexpr SettingsField<bool> checkAtStartup{&Settings::checkAtStartup, "SUCheckAtStartup"};
inline constexpr SettingsField<QDateTime> initialDate{&Settings::initialDate, "TheInitialDate"};
inline constexpr SettingsField<int32_t> level{&Settings::level, "TheLevel"};
inline constexpr SettingsField<Levels> currentLevels{&Settings::currentLevels, "CurrentLevels"};
inline constexpr SettingsField<int32_t> rule1{&Settings::rule1, "IncMin"};
inline constexpr SettingsField<int32_t> rule2{&Settings::rule2, "MistakeMax"};
inline constexpr SettingsField<int32_t> rule3{&Settings::rule3, "Rule_3"};
inline constexpr SettingsField<int32_t> rule4{&Settings::rule4, "Rule_4"};
inline constexpr SettingsField<int32_t> rule5{&Settings::rule5, "Rule_5"};
inline constexpr SettingsField<QString> runLogName{&Settings::runLogName, "RunLogName"};
inline constexpr SettingsField<bool> drawerClose{&Settings::drawerClose, "DrawerClose"};
inline constexpr SettingsField<bool> drawerDown{&Settings::drawerDown, "DrawerDown"};
inline constexpr SettingsField<bool> scrollingHorizontally{&Settings::scrollingHorizontally, "ScrollingHorizontally"};
inline constexpr SettingsField<QString> memoRTF{&Settings::memoRTF, "MemoRTF"};
inline constexpr SettingsField<int32_t> memoPos{&Settings::memoPos, "MemoPos"};
inline constexpr SettingsField<bool> resetToolbar{&Settings::resetToolbar, "ResetToolbar"};
inline constexpr SettingsField<bool> resmart{&Settings::resmart, "Resmart"};
inline constexpr SettingsField<bool> fitFont{&Settings::fitFont, "FitFont"};
inline constexpr SettingsField<int32_t> factor{&Settings::factor, "Factor"};
inline constexpr SettingsField<bool> forcedQuit{&Settings::forcedQuit, "ForcedQuit"};
inline constexpr SettingsField<int32_t> countDown{&Settings::countDown, "CountDown"};
inline constexpr SettingsField<QColor> terminatorColor{&Settings::terminatorColor, "theCyanColor"};
}   // namespace Setting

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
