#include "settings/Settings.h"

#include "exercises/LevelModel.h"
#include "settings/SettingsFormats.h"
#include "text/SoundSynth.h"

#include <QHash>
#include <algorithm>
#include <climits>
#include <functional>

namespace {

using namespace SettingsFormats;

// The values of one source with the factory values under them, and the keys
// that had to be set back.
struct Reader {
    const SettingsSource &source;
    const Settings &factory;
    QStringList *repairs;

    QVariant object(const char *key) const
    {
        const QString k = QLatin1String(key);
        return source.hasStoredValue(k) ? source.storedValue(k) : factory.value(k);
    }
    QVariant registered(const char *key) const { return factory.value(QLatin1String(key)); }
    void repaired(const char *key) const
    {
        if (repairs)
            repairs->append(QLatin1String(key));
    }

    // An integer that must lie in [low, high]; a value outside, or one that is
    // no number at all (a text, a list), takes the factory value.
    qint64 integerIn(const char *key, qint64 low, qint64 high) const
    {
        const QVariant v = object(key);
        if (isNumber(v)) {
            const qint64 n = toInteger(v);
            if (n >= low && n <= high)
                return n;
        }
        repaired(key);
        return registered(key).toLongLong();
    }
    // A value chosen from a pop-up must be the tag of one of its items; any
    // other, or one that is no number at all, takes the factory value.
    int32_t tagIn(const char *key, const QList<int> &tags) const
    {
        const QVariant v = object(key);
        if (isNumber(v)) {
            const qint64 n = toInteger(v);
            if (n >= INT32_MIN && n <= INT32_MAX && tags.contains(int(n)))
                return int32_t(n);
        }
        repaired(key);
        return int32_t(registered(key).toLongLong());
    }
    bool flag(const char *key) const { return toBool(object(key)); }
    QString text(const char *key) const { return toText(object(key)); }
    QColor color(const char *key) const
    {
        QColor c = toColor(object(key));
        if (!c.isValid()) {
            repaired(key);
            c = Colors::fromVariant(registered(key));
        }
        return c;
    }
    FontValue font(const char *key) const
    {
        FontValue f = FontValue::fromVariant(object(key));
        if (!f.isValid()) {
            repaired(key);
            f = FontValue::fromVariant(registered(key));
        }
        return f;
    }
    // Eight texts, one per sound slot.
    QStringList soundFiles(const char *key) const
    {
        const QVariantList files = toArray(object(key));
        const bool sound = files.size() == soundSlotCount
                           && std::all_of(files.begin(), files.end(),
                                          [](const QVariant &f) { return f.typeId() == QMetaType::QString; });
        if (!sound)
            repaired(key);
        QStringList names;
        for (const QVariant &f : sound ? files : registered(key).toList())
            names.append(f.toString());
        return names;
    }
};

QVariantList stringArray(const QStringList &strings)
{
    QVariantList list;
    for (const QString &s : strings)
        list.append(s);
    return list;
}

}

const QStringList &Settings::keys()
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

const std::array<const char *, soundSlotCount> &Settings::soundKeys()
{
    static const std::array<const char *, soundSlotCount> keys{
        "SoundMetronome", "SoundSmile", "SoundBegin", "SoundEnd", "SoundRight", "SoundWrong", "SoundOn", "SoundOff"};
    return keys;
}

const QList<int> &Settings::rule1Tags()
{
    static const QList<int> tags{1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 20};
    return tags;
}

const QList<int> &Settings::rule2Tags()
{
    static const QList<int> tags{0, 1, 2, 3, 4, 5};
    return tags;
}

const QList<int> &Settings::rule3Tags()
{
    static const QList<int> tags{1, 2, 3, 4, 5, 6, 8, 10};
    return tags;
}

const QList<int> &Settings::rule4Tags()
{
    static const QList<int> tags{1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 20, 25, 30, 40, 50};
    return tags;
}

const QList<int> &Settings::rule5Tags()
{
    static const QList<int> tags{0, 50, 75, 100, 125, 150, 175, 200, 250, 300};
    return tags;
}

int Settings::soundChoices() { return int(SoundSynth::names().size()) + 1; }

Settings Settings::factory(const QString &desktopFolder)
{
    Settings s;
    s.backgroundColor = QColor::fromRgbF(0, 0, 0, 0.7f);
    s.font = FontValue{Fonts::proportional, 50.1};
    s.windowColor = Colors::darkGray();
    s.soundFiles = QStringList(soundSlotCount, QStringLiteral("noname"));
    s.currentLevels = TrainingLevels::factoryLevels();
    s.runLogName = desktopFolder + QStringLiteral("/Klavolo Run Log.pdf");
    s.terminatorColor = Colors::white();
    return s;
}

Settings Settings::load(const SettingsSource &source, const Settings &factory, QStringList *repairs)
{
    const Reader r{source, factory, repairs};
    Settings s = factory;
    // The keys are read in the order of the file, so that the repairs are
    // reported in that order too.
    s.backgroundColor = r.color("BackgroundColor");
    s.stepperIncrement = int16_t(r.integerIn("StepperIncrement", 1, stepperIncrementChoices));
    s.createReport = r.flag("CreateReport");
    s.drawerOpen = r.flag("DrawerOpen");
    s.font = r.font("FontForText");
    s.keyboardType = uint32_t(r.integerIn("KeyboardType", 0, UINT32_MAX));
    // The layout number is only kept for the versions before: its range is
    // checked, but a stray value is no damage worth a report.
    {
        const qint64 n = toInteger(r.object("LayoutNumber"));
        s.layoutNumber = n >= INT32_MIN && n <= INT32_MAX ? int32_t(n) : factory.layoutNumber;
    }
    s.localSoundOn = r.flag("LocalSoundOn");
    s.metronomeFrequency = int32_t(r.integerIn("MetronomeFrequence", 0, 300));
    s.mixedStringFont = r.flag("TheMixedStringFont");
    s.scrolling = r.flag("Scrolling");
    s.showBackground = r.flag("ShowBackground");
    // A sound pop-up offers its named sounds and the custom sound.
    const int lastSound = soundChoices() - 1;
    for (SoundSlot slot : {SoundSlot::Begin, SoundSlot::End, SoundSlot::Off, SoundSlot::On, SoundSlot::Right, SoundSlot::Wrong})
        s.sound(slot) = int32_t(r.integerIn(soundKeys()[size_t(slot)], 0, lastSound));
    s.stringTerminator = uint32_t(r.integerIn("StringTerminator", 0, 2));
    s.repeatText = r.flag("repeatText");
    s.typingPriority = int32_t(r.integerIn("TypingPriority", 0, 2));
    s.versionNumber = r.text("VersionNumber");
    s.windowColor = r.color("WindowColor");
    s.windowIsTextured = r.flag("WindowIsTextured");
    for (SoundSlot slot : {SoundSlot::Metronome, SoundSlot::Smile})
        s.sound(slot) = int32_t(r.integerIn(soundKeys()[size_t(slot)], 0, lastSound));
    s.alertSuppress = r.flag("AlertSuppress");
    s.soundFiles = r.soundFiles("SoundFiles");
    s.checkAtStartup = r.flag("SUCheckAtStartup");
    const QString dateText = r.text("TheInitialDate");
    s.initialDate = dateText.isEmpty() ? QDateTime::currentDateTime() : parseDateText(dateText);
    s.level = int32_t(r.integerIn("TheLevel", 0, TrainingLevels::levelCount - 1));
    if (takeStoredLevels(toArray(r.object("CurrentLevels")), s.currentLevels))
        r.repaired("CurrentLevels");
    s.rule2 = r.tagIn("MistakeMax", rule2Tags());
    s.rule1 = r.tagIn("IncMin", rule1Tags());
    // An empty or relative stored path keeps the default path.
    const QString storedRunLogName = r.text("RunLogName");
    if (isUsableRunLogPath(storedRunLogName))
        s.runLogName = normalisedRunLogPath(storedRunLogName);
    else
        r.repaired("RunLogName");
    s.drawerClose = r.flag("DrawerClose");
    s.drawerDown = r.flag("DrawerDown");
    s.scrollingHorizontally = r.flag("ScrollingHorizontally");
    s.memoRTF = r.text("MemoRTF");
    s.memoPos = int32_t(r.integerIn("MemoPos", 0, INT32_MAX));
    s.resetToolbar = r.flag("ResetToolbar");
    s.resmart = r.flag("Resmart");
    s.rule3 = r.tagIn("Rule_3", rule3Tags());
    s.fitFont = r.flag("FitFont");
    // A factor above 2 is taken as 2.
    s.factor = std::min(int32_t(r.integerIn("Factor", 0, INT32_MAX)), int32_t(2));
    // Rule 4 may not lie below rule 1: it rises to the smallest value allowed.
    s.rule4 = LevelModel::applyRuleFourConstraint(s.rule1, r.tagIn("Rule_4", rule4Tags()), rule4Tags(), {}).theRule_4;
    s.rule5 = r.tagIn("Rule_5", rule5Tags());
    s.forcedQuit = r.flag("ForcedQuit");
    s.countDown = int32_t(r.integerIn("CountDown", INT32_MIN, INT32_MAX));
    s.terminatorColor = r.color("theCyanColor");
    return s;
}

QVariantList Settings::levelsAsSetting(const Levels &levels)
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

QVariant Settings::value(const QString &key) const
{
    static const QHash<QString, std::function<QVariant(const Settings &)>> fields{
        {"BackgroundColor", [](const Settings &s) { return QVariant(Colors::toVariant(s.backgroundColor)); }},
        {"StepperIncrement", [](const Settings &s) { return QVariant(qint64(s.stepperIncrement)); }},
        {"CreateReport", [](const Settings &s) { return QVariant(s.createReport); }},
        {"DrawerOpen", [](const Settings &s) { return QVariant(s.drawerOpen); }},
        {"FontForText", [](const Settings &s) { return QVariant(s.font.toVariant()); }},
        {"KeyboardType", [](const Settings &s) { return QVariant(qint64(s.keyboardType)); }},
        {"LayoutNumber", [](const Settings &s) { return QVariant(qint64(s.layoutNumber)); }},
        {"LocalSoundOn", [](const Settings &s) { return QVariant(s.localSoundOn); }},
        {"MetronomeFrequence", [](const Settings &s) { return QVariant(qint64(s.metronomeFrequency)); }},
        {"TheMixedStringFont", [](const Settings &s) { return QVariant(s.mixedStringFont); }},
        {"Scrolling", [](const Settings &s) { return QVariant(s.scrolling); }},
        {"ShowBackground", [](const Settings &s) { return QVariant(s.showBackground); }},
        {"SoundBegin", [](const Settings &s) { return QVariant(qint64(s.sound(SoundSlot::Begin))); }},
        {"SoundEnd", [](const Settings &s) { return QVariant(qint64(s.sound(SoundSlot::End))); }},
        {"SoundOff", [](const Settings &s) { return QVariant(qint64(s.sound(SoundSlot::Off))); }},
        {"SoundOn", [](const Settings &s) { return QVariant(qint64(s.sound(SoundSlot::On))); }},
        {"SoundRight", [](const Settings &s) { return QVariant(qint64(s.sound(SoundSlot::Right))); }},
        {"SoundWrong", [](const Settings &s) { return QVariant(qint64(s.sound(SoundSlot::Wrong))); }},
        {"StringTerminator", [](const Settings &s) { return QVariant(qint64(s.stringTerminator)); }},
        {"repeatText", [](const Settings &s) { return QVariant(s.repeatText); }},
        {"TypingPriority", [](const Settings &s) { return QVariant(qint64(s.typingPriority)); }},
        {"VersionNumber", [](const Settings &s) { return QVariant(s.versionNumber); }},
        {"WindowColor", [](const Settings &s) { return QVariant(Colors::toVariant(s.windowColor)); }},
        {"WindowIsTextured", [](const Settings &s) { return QVariant(s.windowIsTextured); }},
        {"SoundMetronome", [](const Settings &s) { return QVariant(qint64(s.sound(SoundSlot::Metronome))); }},
        {"SoundSmile", [](const Settings &s) { return QVariant(qint64(s.sound(SoundSlot::Smile))); }},
        {"AlertSuppress", [](const Settings &s) { return QVariant(s.alertSuppress); }},
        {"SoundFiles", [](const Settings &s) { return QVariant(stringArray(s.soundFiles)); }},
        {"SUCheckAtStartup", [](const Settings &s) { return QVariant(s.checkAtStartup); }},
        {"TheInitialDate", [](const Settings &s) {
             return QVariant(s.initialDate.isValid() ? dateText(s.initialDate) : QString());
         }},
        {"TheLevel", [](const Settings &s) { return QVariant(qint64(s.level)); }},
        {"CurrentLevels", [](const Settings &s) { return QVariant(levelsAsSetting(s.currentLevels)); }},
        {"MistakeMax", [](const Settings &s) { return QVariant(qint64(s.rule2)); }},
        {"IncMin", [](const Settings &s) { return QVariant(qint64(s.rule1)); }},
        {"RunLogName", [](const Settings &s) { return QVariant(s.runLogName); }},
        {"DrawerClose", [](const Settings &s) { return QVariant(s.drawerClose); }},
        {"DrawerDown", [](const Settings &s) { return QVariant(s.drawerDown); }},
        {"ScrollingHorizontally", [](const Settings &s) { return QVariant(s.scrollingHorizontally); }},
        {"MemoRTF", [](const Settings &s) { return QVariant(s.memoRTF); }},
        {"MemoPos", [](const Settings &s) { return QVariant(qint64(s.memoPos)); }},
        {"ResetToolbar", [](const Settings &s) { return QVariant(s.resetToolbar); }},
        {"Resmart", [](const Settings &s) { return QVariant(s.resmart); }},
        {"Rule_3", [](const Settings &s) { return QVariant(qint64(s.rule3)); }},
        {"FitFont", [](const Settings &s) { return QVariant(s.fitFont); }},
        {"Factor", [](const Settings &s) { return QVariant(qint64(s.factor)); }},
        {"Rule_4", [](const Settings &s) { return QVariant(qint64(s.rule4)); }},
        {"Rule_5", [](const Settings &s) { return QVariant(qint64(s.rule5)); }},
        {"ForcedQuit", [](const Settings &s) { return QVariant(s.forcedQuit); }},
        {"CountDown", [](const Settings &s) { return QVariant(qint64(s.countDown)); }},
        {"theCyanColor", [](const Settings &s) { return QVariant(Colors::toVariant(s.terminatorColor)); }},
    };
    const auto field = fields.constFind(key);
    return field == fields.constEnd() ? QVariant() : (*field)(*this);
}

QVariantMap Settings::values() const
{
    QVariantMap map;
    for (const QString &key : keys())
        map.insert(key, value(key));
    return map;
}

void Settings::write(SettingsSink &sink, const QStringList &keysToWrite) const
{
    for (const QString &key : keysToWrite)
        sink.setObject(key, value(key));
}

void Settings::save(SettingsSink &sink) const
{
    for (const QString &key : keys()) {
        if (key == QLatin1String("AlertSuppress") || key == QLatin1String("ForcedQuit"))
            continue;
        if (key == QLatin1String("TheInitialDate") && !initialDate.isValid())
            continue;
        if (key == QLatin1String("FitFont"))
            sink.setObject(key, qint64(fitFont ? 1 : 0));   // a number, as the save has always written it
        else
            sink.setObject(key, value(key));
    }
}
