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
        Setting::backgroundColor.key, Setting::stepperIncrement.key, Setting::createReport.key,
        Setting::drawerOpen.key, Setting::font.key, Setting::keyboardType.key, Setting::layoutNumber.key,
        Setting::localSoundOn.key, Setting::metronomeFrequency.key, Setting::mixedStringFont.key,
        Setting::scrolling.key, Setting::showBackground.key, "SoundBegin", "SoundEnd", "SoundOff", "SoundOn",
        "SoundRight", "SoundWrong", Setting::stringTerminator.key, Setting::repeatText.key,
        Setting::typingPriority.key, Setting::versionNumber.key, Setting::windowColor.key,
        Setting::windowIsTextured.key, "SoundMetronome", "SoundSmile", Setting::alertSuppress.key,
        Setting::soundFiles.key, Setting::checkAtStartup.key, Setting::initialDate.key, Setting::level.key,
        Setting::currentLevels.key, Setting::rule2.key, Setting::rule1.key, Setting::runLogName.key,
        Setting::drawerClose.key, Setting::drawerDown.key, Setting::scrollingHorizontally.key,
        Setting::memoRTF.key, Setting::memoPos.key, Setting::resetToolbar.key, Setting::resmart.key,
        Setting::rule3.key, Setting::fitFont.key, Setting::factor.key, Setting::rule4.key, Setting::rule5.key,
        Setting::forcedQuit.key, Setting::countDown.key, Setting::terminatorColor.key};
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
    s.backgroundColor = r.color(Setting::backgroundColor.key);
    s.stepperIncrement = int16_t(r.integerIn(Setting::stepperIncrement.key, 1, stepperIncrementChoices));
    s.createReport = r.flag(Setting::createReport.key);
    s.drawerOpen = r.flag(Setting::drawerOpen.key);
    s.font = r.font(Setting::font.key);
    s.keyboardType = uint32_t(r.integerIn(Setting::keyboardType.key, 0, UINT32_MAX));
    // The layout number is only kept for the versions before: its range is
    // checked, but a stray value is no damage worth a report.
    {
        const qint64 n = toInteger(r.object(Setting::layoutNumber.key));
        s.layoutNumber = n >= INT32_MIN && n <= INT32_MAX ? int32_t(n) : factory.layoutNumber;
    }
    s.localSoundOn = r.flag(Setting::localSoundOn.key);
    s.metronomeFrequency = int32_t(r.integerIn(Setting::metronomeFrequency.key, 0, 300));
    s.mixedStringFont = r.flag(Setting::mixedStringFont.key);
    s.scrolling = r.flag(Setting::scrolling.key);
    s.showBackground = r.flag(Setting::showBackground.key);
    // A sound pop-up offers its named sounds and the custom sound.
    const int lastSound = soundChoices() - 1;
    for (SoundSlot slot : {SoundSlot::Begin, SoundSlot::End, SoundSlot::Off, SoundSlot::On, SoundSlot::Right, SoundSlot::Wrong})
        s.sound(slot) = int32_t(r.integerIn(soundKeys()[size_t(slot)], 0, lastSound));
    s.stringTerminator = uint32_t(r.integerIn(Setting::stringTerminator.key, 0, 2));
    s.repeatText = r.flag(Setting::repeatText.key);
    s.typingPriority = int32_t(r.integerIn(Setting::typingPriority.key, 0, 2));
    s.versionNumber = r.text(Setting::versionNumber.key);
    s.windowColor = r.color(Setting::windowColor.key);
    s.windowIsTextured = r.flag(Setting::windowIsTextured.key);
    for (SoundSlot slot : {SoundSlot::Metronome, SoundSlot::Smile})
        s.sound(slot) = int32_t(r.integerIn(soundKeys()[size_t(slot)], 0, lastSound));
    s.alertSuppress = r.flag(Setting::alertSuppress.key);
    s.soundFiles = r.soundFiles(Setting::soundFiles.key);
    s.checkAtStartup = r.flag(Setting::checkAtStartup.key);
    const QString dateText = r.text(Setting::initialDate.key);
    s.initialDate = dateText.isEmpty() ? QDateTime::currentDateTime() : parseDateText(dateText);
    s.level = int32_t(r.integerIn(Setting::level.key, 0, TrainingLevels::levelCount - 1));
    if (takeStoredLevels(toArray(r.object(Setting::currentLevels.key)), s.currentLevels))
        r.repaired(Setting::currentLevels.key);
    s.rule2 = r.tagIn(Setting::rule2.key, rule2Tags());
    s.rule1 = r.tagIn(Setting::rule1.key, rule1Tags());
    // An empty or relative stored path keeps the default path.
    const QString storedRunLogName = r.text(Setting::runLogName.key);
    if (isUsableRunLogPath(storedRunLogName))
        s.runLogName = normalisedRunLogPath(storedRunLogName);
    else
        r.repaired(Setting::runLogName.key);
    s.drawerClose = r.flag(Setting::drawerClose.key);
    s.drawerDown = r.flag(Setting::drawerDown.key);
    s.scrollingHorizontally = r.flag(Setting::scrollingHorizontally.key);
    s.memoRTF = r.text(Setting::memoRTF.key);
    s.memoPos = int32_t(r.integerIn(Setting::memoPos.key, 0, INT32_MAX));
    s.resetToolbar = r.flag(Setting::resetToolbar.key);
    s.resmart = r.flag(Setting::resmart.key);
    s.rule3 = r.tagIn(Setting::rule3.key, rule3Tags());
    s.fitFont = r.flag(Setting::fitFont.key);
    // A factor above 2 is taken as 2.
    s.factor = std::min(int32_t(r.integerIn(Setting::factor.key, 0, INT32_MAX)), int32_t(2));
    // Rule 4 may not lie below rule 1: it rises to the smallest value allowed.
    s.rule4 = LevelModel::applyRuleFourConstraint(s.rule1, r.tagIn(Setting::rule4.key, rule4Tags()), rule4Tags(), {}).theRule_4;
    s.rule5 = r.tagIn(Setting::rule5.key, rule5Tags());
    s.forcedQuit = r.flag(Setting::forcedQuit.key);
    s.countDown = int32_t(r.integerIn(Setting::countDown.key, INT32_MIN, INT32_MAX));
    s.terminatorColor = r.color(Setting::terminatorColor.key);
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
        {Setting::backgroundColor.key, [](const Settings &s) { return QVariant(Colors::toVariant(s.backgroundColor)); }},
        {Setting::stepperIncrement.key, [](const Settings &s) { return QVariant(qint64(s.stepperIncrement)); }},
        {Setting::createReport.key, [](const Settings &s) { return QVariant(s.createReport); }},
        {Setting::drawerOpen.key, [](const Settings &s) { return QVariant(s.drawerOpen); }},
        {Setting::font.key, [](const Settings &s) { return QVariant(s.font.toVariant()); }},
        {Setting::keyboardType.key, [](const Settings &s) { return QVariant(qint64(s.keyboardType)); }},
        {Setting::layoutNumber.key, [](const Settings &s) { return QVariant(qint64(s.layoutNumber)); }},
        {Setting::localSoundOn.key, [](const Settings &s) { return QVariant(s.localSoundOn); }},
        {Setting::metronomeFrequency.key, [](const Settings &s) { return QVariant(qint64(s.metronomeFrequency)); }},
        {Setting::mixedStringFont.key, [](const Settings &s) { return QVariant(s.mixedStringFont); }},
        {Setting::scrolling.key, [](const Settings &s) { return QVariant(s.scrolling); }},
        {Setting::showBackground.key, [](const Settings &s) { return QVariant(s.showBackground); }},
        {"SoundBegin", [](const Settings &s) { return QVariant(qint64(s.sound(SoundSlot::Begin))); }},
        {"SoundEnd", [](const Settings &s) { return QVariant(qint64(s.sound(SoundSlot::End))); }},
        {"SoundOff", [](const Settings &s) { return QVariant(qint64(s.sound(SoundSlot::Off))); }},
        {"SoundOn", [](const Settings &s) { return QVariant(qint64(s.sound(SoundSlot::On))); }},
        {"SoundRight", [](const Settings &s) { return QVariant(qint64(s.sound(SoundSlot::Right))); }},
        {"SoundWrong", [](const Settings &s) { return QVariant(qint64(s.sound(SoundSlot::Wrong))); }},
        {Setting::stringTerminator.key, [](const Settings &s) { return QVariant(qint64(s.stringTerminator)); }},
        {Setting::repeatText.key, [](const Settings &s) { return QVariant(s.repeatText); }},
        {Setting::typingPriority.key, [](const Settings &s) { return QVariant(qint64(s.typingPriority)); }},
        {Setting::versionNumber.key, [](const Settings &s) { return QVariant(s.versionNumber); }},
        {Setting::windowColor.key, [](const Settings &s) { return QVariant(Colors::toVariant(s.windowColor)); }},
        {Setting::windowIsTextured.key, [](const Settings &s) { return QVariant(s.windowIsTextured); }},
        {"SoundMetronome", [](const Settings &s) { return QVariant(qint64(s.sound(SoundSlot::Metronome))); }},
        {"SoundSmile", [](const Settings &s) { return QVariant(qint64(s.sound(SoundSlot::Smile))); }},
        {Setting::alertSuppress.key, [](const Settings &s) { return QVariant(s.alertSuppress); }},
        {Setting::soundFiles.key, [](const Settings &s) { return QVariant(stringArray(s.soundFiles)); }},
        {Setting::checkAtStartup.key, [](const Settings &s) { return QVariant(s.checkAtStartup); }},
        {Setting::initialDate.key, [](const Settings &s) {
             return QVariant(s.initialDate.isValid() ? dateText(s.initialDate) : QString());
         }},
        {Setting::level.key, [](const Settings &s) { return QVariant(qint64(s.level)); }},
        {Setting::currentLevels.key, [](const Settings &s) { return QVariant(levelsAsSetting(s.currentLevels)); }},
        {Setting::rule2.key, [](const Settings &s) { return QVariant(qint64(s.rule2)); }},
        {Setting::rule1.key, [](const Settings &s) { return QVariant(qint64(s.rule1)); }},
        {Setting::runLogName.key, [](const Settings &s) { return QVariant(s.runLogName); }},
        {Setting::drawerClose.key, [](const Settings &s) { return QVariant(s.drawerClose); }},
        {Setting::drawerDown.key, [](const Settings &s) { return QVariant(s.drawerDown); }},
        {Setting::scrollingHorizontally.key, [](const Settings &s) { return QVariant(s.scrollingHorizontally); }},
        {Setting::memoRTF.key, [](const Settings &s) { return QVariant(s.memoRTF); }},
        {Setting::memoPos.key, [](const Settings &s) { return QVariant(qint64(s.memoPos)); }},
        {Setting::resetToolbar.key, [](const Settings &s) { return QVariant(s.resetToolbar); }},
        {Setting::resmart.key, [](const Settings &s) { return QVariant(s.resmart); }},
        {Setting::rule3.key, [](const Settings &s) { return QVariant(qint64(s.rule3)); }},
        {Setting::fitFont.key, [](const Settings &s) { return QVariant(s.fitFont); }},
        {Setting::factor.key, [](const Settings &s) { return QVariant(qint64(s.factor)); }},
        {Setting::rule4.key, [](const Settings &s) { return QVariant(qint64(s.rule4)); }},
        {Setting::rule5.key, [](const Settings &s) { return QVariant(qint64(s.rule5)); }},
        {Setting::forcedQuit.key, [](const Settings &s) { return QVariant(s.forcedQuit); }},
        {Setting::countDown.key, [](const Settings &s) { return QVariant(qint64(s.countDown)); }},
        {Setting::terminatorColor.key, [](const Settings &s) { return QVariant(Colors::toVariant(s.terminatorColor)); }},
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
        if (key == QLatin1String(Setting::alertSuppress.key) || key == QLatin1String(Setting::forcedQuit.key))
            continue;
        if (key == QLatin1String(Setting::initialDate.key) && !initialDate.isValid())
            continue;
        if (key == QLatin1String(Setting::fitFont.key))
            sink.setObject(key, qint64(fitFont ? 1 : 0));   // a number, as the save has always written it
        else
            sink.setObject(key, value(key));
    }
}
