// The one alert of a line start and the answers to it.

#include "app/typing/LineStartAlert.h"
#include "app/views/MainWindowView.h"
#include "app/views/Views.h"

#include "app/Lifecycle.h"
#include "app/MainWindow.h"
#include "app/Sounds.h"
#include "app/keyboards/KeyboardLayout.h"
#include "app/settings/SettingsChanges.h"
#include "app/settings/SettingsKeeper.h"
#include "app/texts/ImportedText.h"
#include "app/texts/TextImporter.h"
#include "settings/Settings.h"

#include "engine/TypingEngine.h"
#include "platform/WebPages.h"
#include "program/UpdateCheck.h"
#include "text/Localization.h"
#include "widgets/Alert.h"

#include <QColor>

LineStartAlert::LineStartAlert(const Parts &parts)
    : parts_(parts)
{
}

const Settings &LineStartAlert::settings() const { return parts_.settingsKeeper.settings(); }

// One alert at most: the forced quit of the last session, a file of another
// kind than RTF named at launch (kept for a later line while the first
// shows), or a text whose first character the layout cannot type.
void LineStartAlert::show()
{
    if (parts_.lifecycle.takeForcedQuitNotice()) {
        parts_.sounds.play(SoundSlot::On);
        AlertContent alert;
        alert.message = localized("Last session was forced to quit or quit unexpectedly.");
        alert.informative = localized("NOTE: All defaults are restored. Statistics summary is reset.");
        alert.critical = true;
        Alerts::beginSheet(parts_.views.main->window(), alert, {});
    } else if (!parts_.importedText.takeRefusalFromLaunch().isEmpty()) {
        parts_.textImporter.showOtherThanRtfRefusal();
    } else if (!settings().alertSuppress && parts_.importedText.drop()
               && parts_.importedText.textLineStart() == 0 && parts_.engine.line().string.length() > 0
               && parts_.engine.line().string.styleAt(0).foreground == QColor::fromRgbF(1, 0, 0, 1)) {
        // The text's first character is one the layout cannot type.
        parts_.sounds.play(SoundSlot::On);
        AlertContent alert;
        alert.message = QStringLiteral("%1\n\n%2%3").arg(
            localized("The first character of the text is not found in the current keyboard layout."),
            localized("You have the following layout currently set: "), parts_.keyboardLayout.currentName());
        alert.informative = localized(
            "NOTE: In monolingual texts, you should set an appropriate keyboard layout previously. In bilingual or "
            "multilingual texts, you may enter any character (i.e. space character) to pass red-marked fragments "
            "of the text.");
        alert.buttons = QStringList{localized("OK"), localized("Add Language/Layout"),
                                    localized("Change Language/Layout")};
        alert.critical = true;
        alert.suppressionBox = true;
        Alerts::beginSheet(parts_.views.main->window(), alert, [this](int returnCode, bool suppressed) {
            missingCharacterAnswered(returnCode, suppressed);
        });
    }
}

void LineStartAlert::missingCharacterAnswered(int returnCode, bool suppressed)
{
    // The keeper writes the change to the store at once.
    if (suppressed && parts_.settingsKeeper.settingsStore())
        parts_.settingsKeeper.settingsChanges().set(Setting::alertSuppress, true);
    const QUrl help = WebLinks::layoutSwitchingSearch();
    switch (returnCode) {
    case Alerts::firstButton:
        parts_.sounds.play(SoundSlot::Off);
        break;
    case Alerts::firstButton + 1: {
        const bool opened = parts_.keyboardLayout.openSettings();
        if (!opened)
            WebPages::open(help);
        break;
    }
    case Alerts::firstButton + 2:
        WebPages::open(help);
        break;
    default:
        break;
    }
}
