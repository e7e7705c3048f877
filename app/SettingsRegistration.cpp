#include "app/Controller.h"

#include "platform/Paths.h"
#include "platform/SettingsStore.h"

QVariantList Controller::levelsAsSetting(const Levels &levels)
{
    QVariantList outer;
    for (const Level &level : levels) {
        QVariantList inner;
        for (int entry : level)
            inner.append(entry);
        outer.append(QVariant(inner));
    }
    return outer;
}

const QStringList &Controller::settingsKeys()
{
    static const QStringList keys{
        "BackgroundColor", "StepperIncrement", "CreateReport", "DrawerOpen", "FontForText", "KeyboardType",
        "LayoutNumber", "LocalSoundOn", "MetronomeFrequence", "TheMixedStringFont", "Scrolling", "ShowBackground",
        "SoundBegin", "SoundEnd", "SoundOff", "SoundOn", "SoundRight", "SoundWrong", "StringTerminator",
        "repeatText", "TypingPriority", "VersionNumber", "WindowColor", "WindowIsTextured", "SoundMetronome",
        "SoundSmile", "AlertSuppress", "SoundFiles", "SUCheckAtStartup", "TheInitialDate", "TheLevel",
        "CurrentLevels", "MistakeMax", "IncMin", "RunLogName", "DrawerClose", "DrawerDown",
        "ScrollingHorizontally", "MemoRTF", "MemoPos", "ResetToolbar", "Resmart", "Rule_3", "FitFont", "Factor",
        "Rule_4", "Rule_5", "ForcedQuit", "CountDown", "theCyanColor"};
    return keys;
}

void Controller::registerFactorySettings()
{
    runLogName = Paths::desktopFolder() + QStringLiteral("/Klavolo Run Log.pdf");

    QVariantList noSounds;
    for (int s = 0; s < 8; ++s)
        noSounds.append(QStringLiteral("noname"));

    const QVariantMap factory{
        {"BackgroundColor", Colors::toVariant(QColor::fromRgbF(0, 0, 0, 0.7f))},
        {"StepperIncrement", 5},
        {"CreateReport", true},
        {"DrawerOpen", true},
        {"FontForText", theFont.toVariant()},
        {"KeyboardType", qint64(0x414E5349)},   // 'ANSI'
        {"LayoutNumber", 0},
        {"LocalSoundOn", true},
        {"MetronomeFrequence", 40},
        {"TheMixedStringFont", true},
        {"Scrolling", true},
        {"ShowBackground", true},
        {"SoundBegin", 13},
        {"SoundEnd", 7},
        {"SoundOff", 9},
        {"SoundOn", 11},
        {"SoundRight", 15},
        {"SoundWrong", 2},
        {"StringTerminator", 0},
        {"repeatText", false},
        {"TypingPriority", 1},
        {"VersionNumber", QString()},
        {"WindowColor", Colors::toVariant(Colors::darkGray())},
        {"WindowIsTextured", true},
        {"SoundMetronome", 0},
        {"SoundSmile", 14},
        {"AlertSuppress", false},
        {"SoundFiles", noSounds},
        {"SUCheckAtStartup", true},
        {"TheInitialDate", QString()},
        {"TheLevel", 4},
        {"CurrentLevels", levelsAsSetting(currentLevels)},
        {"MistakeMax", 1},
        {"IncMin", 5},
        {"RunLogName", runLogName},
        {"DrawerClose", false},
        {"DrawerDown", true},
        {"ScrollingHorizontally", true},
        {"MemoRTF", QString()},
        {"MemoPos", 0},
        {"ResetToolbar", true},
        {"Resmart", true},
        {"Rule_3", 3},
        {"FitFont", true},
        {"Factor", 2},
        {"Rule_4", 10},
        {"Rule_5", 0},
        {"ForcedQuit", false},
        {"CountDown", 10},
        {"theCyanColor", Colors::toVariant(Colors::white())},
    };
    theDefaults = &SettingsStore::standard();
    theDefaults->registerDefaults(factory);
}
