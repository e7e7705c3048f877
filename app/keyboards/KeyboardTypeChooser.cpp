#include "app/keyboards/KeyboardTypeChooser.h"

#include "app/FileNotices.h"
#include "app/MainWindow.h"
#include "app/views/MainWindowView.h"
#include "app/Lifecycle.h"
#include "app/Sounds.h"
#include "app/keyboards/KeyboardLayout.h"
#include "app/views/KeyboardTypeChooserView.h"
#include "app/views/Views.h"
#include "platform/KeyboardType.h"
#include "settings/Settings.h"
#include "app/settings/SettingsChanges.h"
#include "text/Localization.h"
#include "widgets/Alert.h"

#include <QAction>
#include <QDialog>

KeyboardTypeChooser::KeyboardTypeChooser(SettingsChanges &settingsChanges, KeyboardLayout &keyboardLayout, Lifecycle &lifecycle,
                                         Sounds &sounds, FileNotices &fileNotices, const Views &views, QObject *parent)
    : QObject(parent), settings_(settingsChanges.settings()), settingsChanges_(settingsChanges), keyboardLayout_(keyboardLayout),
      lifecycle_(lifecycle), sounds_(sounds), fileNotices_(fileNotices), views_(views)
{
}

void KeyboardTypeChooser::detectKeyboardType()
{
    // The desktop's answer: the model's type, or the user's answer of an earlier start.
    const uint32_t type = keyboardLayout_.hardwareType();
    if (type != KeyboardType::undetermined) {
        // A known type wins for this run, whatever was stored.
        settingsChanges_.set(Setting::keyboardType, type);
        emit keyboardTypeKnown();
        return;
    }
    // Ask: the start-up waits for one of the chooser's buttons.
    lifecycle_.askKeyboardTypeAtStartUp(true);
    views_.main->setMenusEnabled(false);
    showKeyboardTypeChooser();
}

// The chooser in front, its button of the type last chosen as the default
// (Return presses it).
void KeyboardTypeChooser::showKeyboardTypeChooser() { views_.chooser->showInFront(settings_.keyboardType); }

// The menu command: the chooser asks again.  Where the model names the
// type there is nothing to answer, and the command is off.
void KeyboardTypeChooser::chooseKeyboardType()
{
    if (keyboardLayout_.typeNamedByModel() || views_.chooser->window()->isVisible())
        return;
    sounds_.play(SoundSlot::On);
    showKeyboardTypeChooser();
}

void KeyboardTypeChooser::chooseType(uint32_t type)
{
    views_.chooser->window()->hide();
    // The answer is the desktop's from now on: the next starts ask no more.
    QString reason;
    if (!keyboardLayout_.rememberAnswer(type, &reason))
        fileNotices_.tell(keyboardLayout_.answerPath(),
                          localized("The keyboard type could not be kept; Klavolo will ask again at the next start."),
                          reason);
    if (lifecycle_.keyboardTypeAskedAtStartUp()) {
        lifecycle_.askKeyboardTypeAtStartUp(false);
        settingsChanges_.set(Setting::keyboardType, type);
        emit keyboardTypeKnown();
        return;
    }
    // Asked again by its command: the keyboards of this run keep their shape
    // (the type is fixed for a run), and the program goes on; an information
    // alert says that the new one comes with the next start.
    if (type == settings_.keyboardType) {
        sounds_.play(SoundSlot::Off);
        return;
    }
    sounds_.play(SoundSlot::On);
    AlertContent alert;
    alert.message = QStringLiteral("%1\n%2").arg(localized("The keyboard will take the new shape"),
                                                 localized("after the next start"));
    Alerts::beginSheet(views_.main->window(), alert, [this](int, bool) { sounds_.play(SoundSlot::Off); });
}

// A close request on a panel that waits for an answer (the window manager's
// close, Escape): at the start-up it is the Quit command of that window, as
// Ctrl+Q there is; the chooser opened later by its command just goes.
void KeyboardTypeChooser::closeWaitingPanel(WaitingPanel panel)
{
    if (panel == WaitingPanel::Chooser && !lifecycle_.keyboardTypeAskedAtStartUp()) {
        views_.chooser->window()->hide();
        sounds_.play(SoundSlot::Off);
        return;
    }
    emit quitRequested();
}
