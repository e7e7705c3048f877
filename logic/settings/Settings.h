#pragma once
// The program's settings: one field per key of the settings file, their
// factory values, the load that sets damaged values back to their factory
// values (and says which), and the save.  Where the values are kept is the
// business of a SettingsSource and a SettingsSink (the settings store).

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <cstdint>

#include "exercises/TrainingLevels.h"
#include "settings/SoundSlot.h"
#include "text/Values.h"

// What the settings are read from.
class SettingsSource {
public:
    virtual ~SettingsSource() = default;
    virtual bool hasStoredValue(const QString &key) const = 0;
    virtual QVariant storedValue(const QString &key) const = 0;   // invalid when nothing is stored
};

// What the settings are written to.
class SettingsSink {
public:
    virtual ~SettingsSink() = default;
    virtual void setObject(const QString &key, const QVariant &value) = 0;
};

struct Settings {
    // One field per key (the keys are named with the fields, in Setting::
    // below).  A default-made Settings holds the values the program starts
    // with before any load; it has no colours, sound files or run-log path yet, and the
    // levels are the caller's.  factory() gives every factory value.
    QColor backgroundColor;
    int16_t stepperIncrement = 5;
    bool createReport = true;
    bool drawerOpen = true;
    FontValue font{Fonts::proportional, 50.1};
    uint32_t keyboardType = 0x414E5349;           // 'ANSI'
    int32_t layoutNumber = 0;
    bool localSoundOn = true;
    int32_t metronomeFrequency = 40;
    bool mixedStringFont = true;
    bool scrolling = true;
    bool showBackground = true;
    // "SoundMetronome", "SoundSmile", "SoundBegin", "SoundEnd", "SoundRight",
    // "SoundWrong", "SoundOn", "SoundOff": the position chosen in each pop-up.
    std::array<int32_t, soundSlotCount> sounds{0, 14, 13, 7, 15, 2, 11, 9};
    int32_t &sound(SoundSlot slot) { return sounds[size_t(slot)]; }
    int32_t sound(SoundSlot slot) const { return sounds[size_t(slot)]; }
    uint32_t stringTerminator = 0;                // Space, Return, Tab
    bool repeatText = false;
    int32_t typingPriority = 1;
    QString versionNumber;                        // the version whose agreement was accepted
    QColor windowColor;
    bool windowIsTextured = true;
    bool alertSuppress = false;
    QStringList soundFiles;                       // one per slot
    bool checkAtStartup = true;                   // look for an update at start-up
    QDateTime initialDate;                        // invalid when its text cannot be read
    int32_t level = 4;
    Levels currentLevels;
    int32_t rule1 = 5;
    int32_t rule2 = 1;
    int32_t rule3 = 3;
    int32_t rule4 = 10;
    int32_t rule5 = 0;
    QString runLogName;
    bool drawerClose = false;
    bool drawerDown = true;
    bool scrollingHorizontally = true;
    QString memoRTF;                              // the imported text to resume
    int32_t memoPos = 0;                          // where in it
    bool resetToolbar = true;                     // the toolbar is shown
    bool resmart = true;
    bool fitFont = true;
    int32_t factor = 2;
    bool forcedQuit = false;                      // set while the program runs
    int32_t countDown = 10;
    QColor terminatorColor;

    // The fifty keys of the settings file, in their order.
    static const QStringList &keys();
    // The keys of the sound pop-ups, by slot.
    static const std::array<const char *, soundSlotCount> &soundKeys();

    // The values offered by the choices the settings are made with.
    static const QList<int> &rule1Tags();
    static const QList<int> &rule2Tags();
    static const QList<int> &rule3Tags();
    static const QList<int> &rule4Tags();
    static const QList<int> &rule5Tags();
    static constexpr int stepperIncrementChoices = 10;
    static int soundChoices();   // the named sounds and the custom sound

    // Every key's factory value; the run log lies in `desktopFolder`.
    static Settings factory(const QString &desktopFolder);

    // Reads every key from `source`; a key with nothing stored takes its value
    // from `factory`.  A value out of its range, off its choices or of the
    // wrong kind takes the factory value too, and its key is appended to
    // `repairs`.
    static Settings load(const SettingsSource &source, const Settings &factory, QStringList *repairs = nullptr);

    // The value stored under `key` (invalid for a key that is none of keys()).
    QVariant value(const QString &key) const;
    // Every key with its value.
    QVariantMap values() const;

    // The save at quit: every key but "AlertSuppress" and "ForcedQuit" (written
    // when they change).  A date that could not be read keeps its stored text.
    void save(SettingsSink &sink) const;
    // Writes `keys` with their values.
    void write(SettingsSink &sink, const QStringList &keys) const;

    static QVariantList levelsAsSetting(const Levels &levels);
};

// A field of the settings and the key it is kept under.
template <typename T>
struct SettingsField {
    T Settings::*member;
    const char *key;
};

// The fields of the settings, by their names in Settings, each with the key
// of the settings file it is kept under: the one place a key is spelled (the
// sound pop-ups, one array under eight keys, have theirs in soundKeys()).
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
