// The settings save at quit (every key written back from its field, global or
// control: the mirror of the load) and the factory restore after a confirmed
// restore-defaults alert.

#include "app/Controller.h"

#include "app/Globals.h"
#include "app/MyParentWindow.h"
#include "settings/SettingsFormats.h"
#include "exercises/LevelModel.h"
#include "keyboard/KeyboardGeometry.h"
#include "widgets/KeyButton.h"
#include "widgets/Controls.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"

#include <QComboBox>
#include <QToolBar>

namespace {

// The index a sound pop-up stores.  Its last item is the command that assigns
// a sound file, never a selection: while that command's file panel is open
// (a quit can arrive then) the slot's confirmed selection is stored instead.
int storedSoundIndex(const QComboBox *popUp, int confirmed)
{
    const int index = popUp->currentIndex();
    if (popUp->count() > 0 && index == popUp->count() - 1)
        return confirmed;
    return index;
}

QVariantList stringArray(const QStringList &strings)
{
    QVariantList list;
    for (const QString &s : strings)
        list.append(s);
    return list;
}

}

void Controller::saveSettings()
{
    SettingsStore &store = *theDefaults;

    // Level "OFF" holds the keys lit on the customisation keyboard: Space first,
    // then the lit plain keys and the lit Shift keys in ascending order.  Before
    // that keyboard is built (a quit during the start-up) level 0 stays as loaded.
    if (theLevel == 0 && butTONS.size() == LevelModel::buttonCount) {
        LevelModel::Buttons lit{};
        for (int b = 0; b < LevelModel::buttonCount; ++b)
            lit[size_t(b)] = KeyboardGeometry::isKeyHalf(b) && butTONS[b]->isEnabledTo(butTONS[b]->parentWidget());
        currentLevels[0] = LevelModel::levelFromButtons(lit);
    }

    // The text to resume: the current imported text, or, while a resume is still
    // pending (a quit during the start-up or a rebuild), the text it will load.
    const QString textToResume = !globals::fileName.isEmpty() ? globals::fileName : memoRTF;

    // The toolbar's visibility; without a toolbar the loaded value stays.
    bool toolbarShown = resetToolbar;
    if (window) {
        const auto bars = window->findChildren<QToolBar *>();
        if (!bars.isEmpty())
            toolbarShown = std::any_of(bars.begin(), bars.end(), [this](QToolBar *b) { return b->isVisibleTo(window); });
    }

    store.setColor(QStringLiteral("BackgroundColor"), screenColorWell->color());
    store.setInteger(QStringLiteral("StepperIncrement"), theStepperIncrementValue);
    store.setBool(QStringLiteral("CreateReport"), createReport);
    store.setBool(QStringLiteral("DrawerOpen"), drawerOpen);
    store.setFont(QStringLiteral("FontForText"), theFont);
    store.setInteger(QStringLiteral("KeyboardType"), qint64(keyboard_type));
    store.setInteger(QStringLiteral("LayoutNumber"), identifier);
    store.setBool(QStringLiteral("LocalSoundOn"), globals::localSoundOn);
    store.setInteger(QStringLiteral("MetronomeFrequence"), metronomeStepper->value());
    store.setBool(QStringLiteral("TheMixedStringFont"), isProportional);
    store.setBool(QStringLiteral("Scrolling"), scrolling);
    store.setBool(QStringLiteral("ShowBackground"), globals::screenFull);
    store.setInteger(QStringLiteral("SoundBegin"), storedSoundIndex(soundBegin, saveIndex[3]));
    store.setInteger(QStringLiteral("SoundEnd"), storedSoundIndex(soundEnd, saveIndex[4]));
    store.setInteger(QStringLiteral("SoundOff"), storedSoundIndex(soundOff, saveIndex[8]));
    store.setInteger(QStringLiteral("SoundOn"), storedSoundIndex(soundOn, saveIndex[7]));
    store.setInteger(QStringLiteral("SoundRight"), storedSoundIndex(soundRight, saveIndex[5]));
    store.setInteger(QStringLiteral("SoundWrong"), storedSoundIndex(soundWrong, saveIndex[6]));
    store.setInteger(QStringLiteral("StringTerminator"), returnTerminator);
    store.setBool(QStringLiteral("repeatText"), repeatText);
    store.setInteger(QStringLiteral("TypingPriority"), globals::accuracy);
    store.setString(QStringLiteral("VersionNumber"), theVersionNumber);
    store.setColor(QStringLiteral("WindowColor"), windowColorWell->color());
    store.setBool(QStringLiteral("WindowIsTextured"), isMainTextured);
    store.setInteger(QStringLiteral("SoundMetronome"), storedSoundIndex(soundMetronome, saveIndex[1]));
    store.setInteger(QStringLiteral("SoundSmile"), storedSoundIndex(soundSmile, saveIndex[2]));
    store.setObject(QStringLiteral("SoundFiles"), stringArray(soundFiles));
    store.setBool(QStringLiteral("SUCheckAtStartup"), sparkle);
    // A date that could not be read at start-up keeps its stored text.
    if (initDate.isValid())
        store.setString(QStringLiteral("TheInitialDate"), SettingsFormats::dateText(initDate));
    store.setInteger(QStringLiteral("TheLevel"), theLevel);
    store.setObject(QStringLiteral("CurrentLevels"), levelsAsSetting(currentLevels));
    store.setInteger(QStringLiteral("MistakeMax"), theRule_2);
    store.setInteger(QStringLiteral("IncMin"), theRule_1);
    store.setString(QStringLiteral("RunLogName"), runLogName);
    store.setBool(QStringLiteral("DrawerClose"), theDrawerClose);
    store.setBool(QStringLiteral("DrawerDown"), theDrawerOpen);
    store.setBool(QStringLiteral("ScrollingHorizontally"), scrollingHorizontally);
    store.setString(QStringLiteral("MemoRTF"), textToResume);
    store.setInteger(QStringLiteral("MemoPos"), globals::memoPos);
    store.setBool(QStringLiteral("ResetToolbar"), toolbarShown);
    store.setBool(QStringLiteral("Resmart"), resmart);
    store.setInteger(QStringLiteral("Rule_3"), theRule_3);
    store.setInteger(QStringLiteral("FitFont"), theFitFont ? 1 : 0);
    store.setInteger(QStringLiteral("Factor"), theFactor);
    store.setInteger(QStringLiteral("Rule_4"), theRule_4);
    store.setInteger(QStringLiteral("Rule_5"), theRule_5);
    store.setInteger(QStringLiteral("CountDown"), countDown);
    store.setColor(QStringLiteral("theCyanColor"), terminatorColorWell->color());
}

void Controller::restoreFactorySettingsAtQuit()
{
    // The levels and the run-log path go back to their factory contents in
    // memory as well: the run-log steps that follow use them.
    for (int k = 0; k < TrainingLevels::levelCount && k < defaultLevels.size(); ++k)
        currentLevels[k] = defaultLevels[k];
    runLogName = Paths::desktopFolder() + QStringLiteral("/Klavolo Run Log.pdf");

    SettingsStore &store = *theDefaults;
    const QString storedInitialDate = store.stringForKey(QStringLiteral("TheInitialDate"));
    // The same writes as the recovery after a crash ("VersionNumber" keeps this
    // version, so the agreement stays accepted), and besides them:
    writeFactorySettings();
    store.setInteger(QStringLiteral("LayoutNumber"), 0);
    // the date of the first start stays known;
    store.setString(QStringLiteral("TheInitialDate"),
                    initDate.isValid() ? SettingsFormats::dateText(initDate) : storedInitialDate);
    // and months of typing history are kept aside rather than deleted.
    keepHistoryAside();
}
