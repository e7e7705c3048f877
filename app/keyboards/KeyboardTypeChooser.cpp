#include "app/keyboards/KeyboardTypeChooser.h"

#include "app/FileNotices.h"
#include "app/InterfaceControls.h"
#include "app/MainWindow.h"
#include "app/Lifecycle.h"
#include "app/Sounds.h"
#include "app/keyboards/KeyboardLayout.h"
#include "platform/KeyboardType.h"
#include "settings/Settings.h"
#include "text/Localization.h"
#include "widgets/Alert.h"

#include <QAction>
#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

KeyboardTypeChooser::KeyboardTypeChooser(Settings &settings, KeyboardLayout &keyboardLayout, Lifecycle &lifecycle,
                                         Sounds &sounds, FileNotices &fileNotices, const InterfaceControls &controls,
                                         Steps steps)
    : settings_(settings), keyboardLayout_(keyboardLayout), lifecycle_(lifecycle), sounds_(sounds),
      fileNotices_(fileNotices), controls_(controls), steps_(std::move(steps))
{
}

void KeyboardTypeChooser::detectKeyboardType()
{
    // The desktop's answer: the model's type, or the user's answer of an earlier start.
    const uint32_t type = keyboardLayout_.hardwareType();
    if (type != KeyboardType::undetermined) {
        // A known type wins for this run, whatever was stored.
        settings_.keyboardType = type;
        steps_.keyboardTypeKnown();
        return;
    }
    // Ask: the start-up waits for one of the chooser's buttons.
    lifecycle_.askKeyboardTypeAtStartUp(true);
    const InterfaceControls &c = controls_;
    for (QAction *item : {c.modeMenu, c.menuPreferences, c.menuShowHide, c.menuCheck, c.menuFile, c.menuLevel,
                          c.menuAbout, c.menuHandling, c.menuMisc})
        item->setEnabled(false);
    showKeyboardTypeChooser();
}

// The chooser in front, its button of the type last chosen as the default
// (Return presses it).
void KeyboardTypeChooser::showKeyboardTypeChooser()
{
    controls_.ansiButton->setDefault(settings_.keyboardType == KeyboardType::ansi);
    controls_.isoButton->setDefault(settings_.keyboardType == KeyboardType::iso);
    controls_.jisButton->setDefault(settings_.keyboardType == KeyboardType::jis);
    QDialog *panel = controls_.panel;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        panel->move(screen->availableGeometry().center() - QPoint(panel->width() / 2, panel->height() / 2));
    panel->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    panel->show();
    panel->raise();
    panel->activateWindow();
}

// The menu command: the chooser asks again.  Where the model names the
// type there is nothing to answer, and the command is off.
void KeyboardTypeChooser::chooseKeyboardType(QObject *)
{
    if (keyboardLayout_.typeNamedByModel() || controls_.panel->isVisible())
        return;
    sounds_.play(SoundSlot::On);
    showKeyboardTypeChooser();
}

void KeyboardTypeChooser::chooseType(uint32_t type)
{
    controls_.panel->hide();
    // The answer is the desktop's from now on: the next starts ask no more.
    QString reason;
    if (!keyboardLayout_.rememberAnswer(type, &reason))
        fileNotices_.tell(keyboardLayout_.answerPath(),
                          localized("The keyboard type could not be kept; Klavolo will ask again at the next start."),
                          reason);
    if (lifecycle_.keyboardTypeAskedAtStartUp()) {
        lifecycle_.askKeyboardTypeAtStartUp(false);
        settings_.keyboardType = type;
        steps_.keyboardTypeKnown();
        return;
    }
    // Asked again by its command: the keyboards of this run keep their shape.
    if (type == settings_.keyboardType) {
        sounds_.play(SoundSlot::Off);
        return;
    }
    sounds_.play(SoundSlot::On);
    AlertSpec alert;
    alert.critical = true;
    alert.message = QStringLiteral("%1\n%2\n\n%3")
                        .arg(localized("The keyboard will take the new shape"), localized("after the next start"),
                             localized("Application will be terminated"));
    Alerts::beginSheet(controls_.window, alert, [quit = steps_.quit](int, bool) { quit(); });
}

// A close request on a panel that waits for an answer (the window manager's
// close, Escape): at the start-up it is the Quit command of that window, as
// Ctrl+Q there is; the chooser opened later by its command just goes.
void KeyboardTypeChooser::closeWaitingPanel(QObject *sender)
{
    if (sender == controls_.panel && !lifecycle_.keyboardTypeAskedAtStartUp()) {
        controls_.panel->hide();
        sounds_.play(SoundSlot::Off);
        return;
    }
    steps_.quit();
}

void KeyboardTypeChooser::ansi(QObject *) { chooseType(KeyboardType::ansi); }
void KeyboardTypeChooser::iso(QObject *) { chooseType(KeyboardType::iso); }
void KeyboardTypeChooser::jis(QObject *) { chooseType(KeyboardType::jis); }
