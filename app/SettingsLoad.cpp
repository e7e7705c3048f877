#include "app/Controller.h"

#include "views/AboutWindow.h"
#include "app/Globals.h"
#include "app/MyParentWindow.h"
#include "settings/SettingsFormats.h"
#include "engine/Metronome.h"
#include "exercises/LevelModel.h"
#include "keyboard/KeyboardGeometry.h"
#include "widgets/Controls.h"
#include "platform/KeyboardType.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>
#include <cstdio>

namespace {

}

void Controller::loadSettings()
{
    SettingsStore &store = *theDefaults;
    settingsRepairs.clear();
    auto repaired = [this](const char *key) { settingsRepairs.append(QLatin1String(key)); };
    // An integer that must lie in [low, high]; a value outside, or one that is
    // no number at all (a text, a list), takes the factory value.
    auto integerIn = [&](const char *key, qint64 low, qint64 high) -> qint64 {
        if (store.isNumber(QLatin1String(key))) {
            const qint64 v = store.integerForKey(QLatin1String(key));
            if (v >= low && v <= high)
                return v;
        }
        repaired(key);
        return store.registeredValue(QLatin1String(key)).toLongLong();
    };
    // A value chosen from a pop-up must be the tag of one of its items; any
    // other, or one that is no number at all, takes the factory value.
    auto tagIn = [&](const char *key, const QComboBox *popUp) -> int32_t {
        if (store.isNumber(QLatin1String(key))) {
            const qint64 v = store.integerForKey(QLatin1String(key));
            if (v >= INT32_MIN && v <= INT32_MAX && PopUp::indexOfItemWithTag(popUp, int(v)) >= 0)
                return int32_t(v);
        }
        repaired(key);
        return int32_t(store.registeredValue(QLatin1String(key)).toLongLong());
    };
    // An integer that only has to fit its field.
    auto int32For = [&](const char *key) { return int32_t(integerIn(key, INT32_MIN, INT32_MAX)); };
    auto colorFor = [&](const char *key) {
        QColor c = store.colorForKey(QLatin1String(key));
        if (!c.isValid()) {
            repaired(key);
            c = Colors::fromVariant(store.registeredValue(QLatin1String(key)));
        }
        return c;
    };

    // 1. Resets, which the crash recovery writes as factory values.
    for (int k = 0; k < TrainingLevels::levelCount; ++k)
        currentLevels[k] = defaultLevels[k];
    runLogName = Paths::desktopFolder() + QStringLiteral("/Klavolo Run Log.pdf");

    // 2. The crash check.
    crashCheck();

    // 3. The keys, in order.
    screenColorWell->setColor(colorFor("BackgroundColor"));

    theStepperIncrementValue = int16_t(integerIn("StepperIncrement", 1, popStepperIncrement->count()));
    popStepperIncrement->setCurrentIndex(theStepperIncrementValue - 1);
    metronomeStepper->setIncrement(theStepperIncrementValue);

    createReport = store.boolForKey(QStringLiteral("CreateReport"));
    if (!createReport)
        reportCreate->setChecked(false);

    drawerOpen = store.boolForKey(QStringLiteral("DrawerOpen"));
    drawerButton->setChecked(!drawerOpen);
    menuDrawer->setChecked(drawerOpen);

    theFont = store.fontForKey(QStringLiteral("FontForText"));
    if (!theFont.isValid()) {
        repaired("FontForText");
        theFont = FontValue::fromVariant(store.registeredValue(QStringLiteral("FontForText")));
    }
    FontPanel::setSelectedFont(theFont);

    keyboard_type = uint32_t(integerIn("KeyboardType", 0, UINT32_MAX));
    if (KeyboardType::detect() == KeyboardType::undetermined) {
        // The chooser will ask; the stored type is its default answer.
        if (keyboard_type == KeyboardType::ansi)
            ansiButton->setDefault(true);
        else if (keyboard_type == KeyboardType::iso)
            isoButton->setDefault(true);
        else if (keyboard_type == KeyboardType::jis)
            jisButton->setDefault(true);
    }

    globals::localSoundOn = store.boolForKey(QStringLiteral("LocalSoundOn"));
    menuSoundSetOFF->setChecked(!globals::localSoundOn);
    if (!globals::localSoundOn)
        muteButton->setChecked(!muteButton->isChecked());

    theFrequence = int32_t(integerIn("MetronomeFrequence", 0, 300));
    metronomeStepper->setValue(theFrequence);
    metronomeInput->setValue(theFrequence);
    const MetronomeTiming timing = metronomeTiming(theFrequence, int16_t(metronomeTakt));
    layouterInc = timing.period;
    if (theFrequence != 0) {
        metronomeTakt = timing.ticksPerBeat;
        metronomeTaktSum = metronomeTakt;
    }
    Matrix::setEnabled(metronome, theFrequence != 0);
    menuMetronomeOff->setChecked(theFrequence != 0);

    isProportional = store.boolForKey(QStringLiteral("TheMixedStringFont"));
    if (!isProportional)
        Matrix::selectCellWithTag(theMixedStringFont, 0);

    scrolling = store.boolForKey(QStringLiteral("Scrolling"));
    Matrix::selectCellWithTag(stringChange, scrolling ? 1 : 0);

    globals::screenFull = store.boolForKey(QStringLiteral("ShowBackground"));
    if (!globals::screenFull)
        menuBackground->setChecked(false);

    // A sound pop-up offers its named sounds and the custom sound; its last
    // item is the assign command, which is never a selection.
    auto loadSoundIndex = [&](const char *key, QComboBox *popUp, int slot) {
        const int v = int(integerIn(key, 0, std::max(0, popUp->count() - 2)));
        popUp->setCurrentIndex(v);
        saveIndex[slot + 1] = v;
    };
    loadSoundIndex("SoundBegin", soundBegin, 2);
    loadSoundIndex("SoundEnd", soundEnd, 3);
    loadSoundIndex("SoundOff", soundOff, 7);
    loadSoundIndex("SoundOn", soundOn, 6);
    loadSoundIndex("SoundRight", soundRight, 4);
    loadSoundIndex("SoundWrong", soundWrong, 5);

    returnTerminator = uint32_t(integerIn("StringTerminator", 0, 2));
    menuTermSpace->setChecked(returnTerminator == 0);
    menuTermLF->setChecked(returnTerminator == 1);
    menuTermTab->setChecked(returnTerminator == 2);

    repeatText = store.boolForKey(QStringLiteral("repeatText"));
    menuRepeatText->setChecked(repeatText);

    globals::accuracy = int32_t(integerIn("TypingPriority", 0, 2));
    PopUp::selectItemWithTag(priorityMenu, globals::accuracy);
    menuQuantityMain->setChecked(globals::accuracy == 0);
    menuQualityMain->setChecked(globals::accuracy == 1);
    menuAccuracyMain->setChecked(globals::accuracy == 2);

    windowColorWell->setColor(colorFor("WindowColor"));

    isMainTextured = store.boolForKey(QStringLiteral("WindowIsTextured"));
    windowIsTextured->setChecked(isMainTextured);
    if (!isMainTextured) {
        const QColor color = windowColorWell->color();
        for (QWidget *w : std::initializer_list<QWidget *>{window, prefsPanel, licensePanel, panel, theAboutWindow,
                                                           showRTFPanel, theColorPanel})
            paintBackground(w, color);
    }

    loadSoundIndex("SoundMetronome", soundMetronome, 0);
    loadSoundIndex("SoundSmile", soundSmile, 1);

    soundFiles.clear();
    const QVariantList files = store.arrayForKey(QStringLiteral("SoundFiles"));
    const bool filesSound = files.size() == 8 && std::all_of(files.begin(), files.end(), [](const QVariant &f) {
        return f.typeId() == QMetaType::QString;
    });
    if (!filesSound)
        repaired("SoundFiles");
    for (const QVariant &f : filesSound ? files : store.registeredValue(QStringLiteral("SoundFiles")).toList())
        soundFiles.append(f.toString());
    const QList<QComboBox *> soundSlots{soundMetronome, soundSmile, soundBegin, soundEnd,
                                   soundRight, soundWrong, soundOn, soundOff};
    for (int s = 0; s < 8; ++s)
        PopUp::setItemEnabled(soundSlots[s], soundSlots[s]->count() - 2, registerCustomSound(s, soundFiles[s]));

    sparkle = store.boolForKey(QStringLiteral("SUCheckAtStartup"));
    if (!sparkle)
        Matrix::selectCellWithTag(checkAtStartup, 0);

    const QString dateText = store.stringForKey(QStringLiteral("TheInitialDate"));
    initDate = dateText.isEmpty() ? QDateTime::currentDateTime() : SettingsFormats::parseDateText(dateText);

    theLevel = int32_t(integerIn("TheLevel", 0, 30));
    PopUp::selectItemWithTag(levelMenu, theLevel);

    if (SettingsFormats::takeStoredLevels(store.arrayForKey(QStringLiteral("CurrentLevels")), currentLevels))
        repaired("CurrentLevels");

    theRule_2 = tagIn("MistakeMax", rule_2);
    PopUp::selectItemWithTag(rule_2, theRule_2);
    theRule_1 = tagIn("IncMin", rule_1);
    PopUp::selectItemWithTag(rule_1, theRule_1);

    // An empty or relative stored path keeps the default path.
    const QString storedRunLogName = store.stringForKey(QStringLiteral("RunLogName"));
    if (SettingsFormats::isUsableRunLogPath(storedRunLogName))
        runLogName = SettingsFormats::normalisedRunLogPath(storedRunLogName);
    else
        repaired("RunLogName");
    showRunLogName();

    theDrawerClose = store.boolForKey(QStringLiteral("DrawerClose"));
    if (!theDrawerClose)
        Matrix::selectCellWithTag(drawerClose, 0);
    theDrawerOpen = store.boolForKey(QStringLiteral("DrawerDown"));
    if (!theDrawerOpen)
        Matrix::selectCellWithTag(drawerDown, 0);
    scrollingHorizontally = store.boolForKey(QStringLiteral("ScrollingHorizontally"));
    Matrix::selectCellWithTag(scrollingDirection, scrollingHorizontally ? 1 : 0);

    memoRTF = store.stringForKey(QStringLiteral("MemoRTF"));
    globals::memoPos = int32_t(integerIn("MemoPos", 0, INT32_MAX));

    resetToolbar = store.boolForKey(QStringLiteral("ResetToolbar"));
    {
        const auto bars = window->findChildren<QToolBar *>();
        menuShowToolbar->setChecked(std::any_of(bars.begin(), bars.end(), [](QToolBar *b) { return b->isVisible(); }));
    }

    resmart = store.boolForKey(QStringLiteral("Resmart"));
    if (!resmart)
        Matrix::selectCellWithTag(resmarting, 0);

    theRule_3 = tagIn("Rule_3", rule_3);
    PopUp::selectItemWithTag(rule_3, theRule_3);

    theFitFont = store.boolForKey(QStringLiteral("FitFont"));
    if (theFitFont)
        fitFont->setChecked(true);

    theFactor = int32_t(integerIn("Factor", 0, INT32_MAX));
    if (theFactor > 2)
        theFactor = 2;
    PopUp::selectItemWithTag(factor, theFactor);

    theRule_4 = tagIn("Rule_4", rule_4);
    {
        QList<int> tags;
        QList<bool> enabled;
        for (int k = 0; k < rule_4->count(); ++k) {
            tags.append(PopUp::tagOfItem(rule_4, k));
            enabled.append(PopUp::isItemEnabled(rule_4, k));
        }
        const LevelModel::RuleFourPopup r = LevelModel::applyRuleFourConstraint(theRule_1, theRule_4, tags, enabled);
        for (int k = 0; k < r.enabled.size(); ++k)
            PopUp::setItemEnabled(rule_4, k, r.enabled[k]);
        theRule_4 = r.theRule_4;
        rule_4->setCurrentIndex(r.selectedIndex);
    }

    theRule_5 = tagIn("Rule_5", rule_5);
    PopUp::selectItemWithTag(rule_5, theRule_5);

    countDown = int32For("CountDown");

    terminatorColorWell->setColor(colorFor("theCyanColor"));
    theCyan = terminatorColorWell->color();

    if (!settingsRepairs.isEmpty())
        std::fprintf(stderr, "klavolo: settings out of range or of the wrong kind were set back to their factory values: %s\n",
                     qPrintable(settingsRepairs.join(QStringLiteral(", "))));
}
