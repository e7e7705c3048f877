// The settings save at quit (every key written back from its field, global or
// control: the mirror of the load) and the factory restore after a confirmed
// restore-defaults alert.

#include "app/Controller.h"
#include "app/lessons/LevelBook.h"
#include "app/Toolbar.h"
#include "app/record/SessionRecord.h"

#include "app/MainWindow.h"
#include "exercises/LevelModel.h"
#include "keyboard/KeyboardGeometry.h"
#include "widgets/KeyButton.h"
#include "widgets/Controls.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"

#include <QComboBox>

void Controller::saveSettings()
{
    // Level "OFF" holds the keys lit on the customisation keyboard: Space first,
    // then the lit plain keys and the lit Shift keys in ascending order.  Before
    // that keyboard is built (a quit during the start-up) level 0 stays as loaded.
    if (settings().level == 0 && selectionKeys.size() == LevelModel::buttonCount) {
        LevelModel::Buttons lit{};
        for (int b = 0; b < LevelModel::buttonCount; ++b)
            lit[size_t(b)] = KeyboardGeometry::isKeyHalf(b) && selectionKeys[b]->isEnabledTo(selectionKeys[b]->parentWidget());
        settings().currentLevels[0] = LevelModel::levelFromButtons(lit);
    }

    // The text to resume: the current imported text, or, while a resume is still
    // pending (a quit during the start-up or a rebuild), the text it will load.
    const QString textToResume = !importedText().importedFileName().isEmpty() ? importedText().importedFileName() : settings().memoRTF;

    // The toolbar's visibility; without a toolbar the loaded value stays.
    const bool toolbarShown = toolbar().shownForNextStart();

    // The settings as they are, with what the controls and the program's
    // state hold of them.
    Settings saved = settings();
    saved.backgroundColor = screenColorWell->color();
    saved.layoutNumber = keyboardLayout().savedNumber();
    saved.localSoundOn = sounds().on();
    saved.metronomeFrequency = metronomeStepper->value();
    saved.showBackground = programState().wallShown();
    sounds().storeChoices(saved);
    saved.typingPriority = programState().typingPriority();
    // Only the agreement's Accept makes this version the accepted one.
    saved.versionNumber = lifecycle().agreementAccepted() ? lifecycle().versionNumber() : QString();
    saved.windowColor = windowColorWell->color();
    saved.memoRTF = textToResume;
    saved.memoPos = importedText().textLineStart();
    saved.resetToolbar = toolbarShown;
    saved.terminatorColor = terminatorColorWell->color();
    saved.save(*settingsStore());
}

void Controller::restoreFactorySettingsAtQuit()
{
    // The levels and the run-log path go back to their factory contents in
    // memory as well: the run-log steps that follow use them.
    for (int k = 0; k < TrainingLevels::levelCount && k < levelBook().defaultLevels().size(); ++k)
        settings().currentLevels[k] = levelBook().defaultLevels()[k];
    settings().runLogName = Paths::desktopFolder() + QStringLiteral("/Klavolo Run Log.pdf");

    // The factory values, as the recovery after a crash writes them
    // ("VersionNumber" keeps this version when its agreement was accepted),
    // and besides them the layout number 0; the date of the first start stays
    // known (a date that could not be read keeps its stored text); and months
    // of typing history are kept aside rather than deleted.
    Settings factory = factorySettingsToWrite();
    factory.initialDate = settings().initialDate;
    QStringList keys = Settings::keys();
    keys.removeAll(QStringLiteral("ForcedQuit"));
    if (!settings().initialDate.isValid())
        keys.removeAll(QStringLiteral("TheInitialDate"));
    factory.write(*settingsStore(), keys);
    sessionRecord().keepHistoryAside();
}
