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
    // A default-made Settings holds the values the program starts with before
    // any load; it has no colours, sound files or run-log path yet, and the
    // levels are the caller's.  factory() gives every factory value.
    QColor backgroundColor;                       // "BackgroundColor"
    int16_t stepperIncrement = 5;                 // "StepperIncrement"
    bool createReport = true;                     // "CreateReport"
    bool drawerOpen = true;                       // "DrawerOpen"
    FontValue font{Fonts::proportional, 50.1};    // "FontForText"
    uint32_t keyboardType = 0x414E5349;           // "KeyboardType" ('ANSI')
    int32_t layoutNumber = 0;                     // "LayoutNumber"
    bool localSoundOn = true;                     // "LocalSoundOn"
    int32_t metronomeFrequency = 40;              // "MetronomeFrequence"
    bool mixedStringFont = true;                  // "TheMixedStringFont"
    bool scrolling = true;                        // "Scrolling"
    bool showBackground = true;                   // "ShowBackground"
    // "SoundMetronome", "SoundSmile", "SoundBegin", "SoundEnd", "SoundRight",
    // "SoundWrong", "SoundOn", "SoundOff": the position chosen in each pop-up.
    std::array<int32_t, soundSlotCount> sounds{0, 14, 13, 7, 15, 2, 11, 9};
    int32_t &sound(SoundSlot slot) { return sounds[size_t(slot)]; }
    int32_t sound(SoundSlot slot) const { return sounds[size_t(slot)]; }
    uint32_t stringTerminator = 0;                // "StringTerminator": Space, Return, Tab
    bool repeatText = false;                      // "repeatText"
    int32_t typingPriority = 1;                   // "TypingPriority"
    QString versionNumber;                        // "VersionNumber": the version whose agreement was accepted
    QColor windowColor;                           // "WindowColor"
    bool windowIsTextured = true;                 // "WindowIsTextured"
    bool alertSuppress = false;                   // "AlertSuppress"
    QStringList soundFiles;                       // "SoundFiles": one per slot
    bool checkAtStartup = true;                   // "SUCheckAtStartup": look for an update at start-up
    QDateTime initialDate;                        // "TheInitialDate"; invalid when its text cannot be read
    int32_t level = 4;                            // "TheLevel"
    Levels currentLevels;                         // "CurrentLevels"
    int32_t rule1 = 5;                            // "IncMin"
    int32_t rule2 = 1;                            // "MistakeMax"
    int32_t rule3 = 3;                            // "Rule_3"
    int32_t rule4 = 10;                           // "Rule_4"
    int32_t rule5 = 0;                            // "Rule_5"
    QString runLogName;                           // "RunLogName"
    bool drawerClose = false;                     // "DrawerClose"
    bool drawerDown = true;                       // "DrawerDown"
    bool scrollingHorizontally = true;            // "ScrollingHorizontally"
    QString memoRTF;                              // "MemoRTF": the imported text to resume
    int32_t memoPos = 0;                          // "MemoPos": where in it
    bool resetToolbar = true;                     // "ResetToolbar": the toolbar is shown
    bool resmart = true;                          // "Resmart"
    bool fitFont = true;                          // "FitFont"
    int32_t factor = 2;                           // "Factor"
    bool forcedQuit = false;                      // "ForcedQuit": set while the program runs
    int32_t countDown = 10;                       // "CountDown"
    QColor terminatorColor;                       // "theCyanColor"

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
