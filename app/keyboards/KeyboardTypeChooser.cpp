#include "app/Controller.h"
#include "app/FileNotices.h"

#include "app/MainWindow.h"
#include "platform/KeyboardType.h"
#include "text/Localization.h"
#include "widgets/Alert.h"

#include <QAction>
#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

void Controller::detectKeyboardType()
{
    // The desktop's answer: the model's type, or the user's answer of an earlier start.
    const uint32_t type = keyboardLayout().hardwareType();
    if (type != KeyboardType::undetermined) {
        // A known type wins for this run, whatever was stored.
        settings().keyboardType = type;
        keyboardTypeKnown();
        return;
    }
    // Ask: the start-up waits for one of the chooser's buttons.
    lifecycle().askKeyboardTypeAtStartUp(true);
    for (QAction *item : {modeMenu, menuPreferences, menuShowHide, menuCheck, menuFile, menuLevel, menuAbout,
                          menuHandling, menuMisc})
        item->setEnabled(false);
    showKeyboardTypeChooser();
}

// The chooser in front, its button of the type last chosen as the default
// (Return presses it).
void Controller::showKeyboardTypeChooser()
{
    ansiButton->setDefault(settings().keyboardType == KeyboardType::ansi);
    isoButton->setDefault(settings().keyboardType == KeyboardType::iso);
    jisButton->setDefault(settings().keyboardType == KeyboardType::jis);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        panel->move(screen->availableGeometry().center() - QPoint(panel->width() / 2, panel->height() / 2));
    panel->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    panel->show();
    panel->raise();
    panel->activateWindow();
}

// The menu command: the chooser asks again.  Where the model names the
// type there is nothing to answer, and the command is off.
void Controller::chooseKeyboardType(QObject *)
{
    if (keyboardLayout().typeNamedByModel() || panel->isVisible())
        return;
    sounds().play(SoundSlot::On);
    showKeyboardTypeChooser();
}

static void chooseType(Controller &c, uint32_t type)
{
    c.controls().panel->hide();
    // The answer is the desktop's from now on: the next starts ask no more.
    QString reason;
    if (!c.keyboardLayout().rememberAnswer(type, &reason))
        c.fileNotices().tell(c.keyboardLayout().answerPath(),
                             localized("The keyboard type could not be kept; Klavolo will ask again at the next start."),
                             reason);
    if (c.lifecycle().keyboardTypeAskedAtStartUp()) {
        c.lifecycle().askKeyboardTypeAtStartUp(false);
        c.settings().keyboardType = type;
        c.keyboardTypeKnown();
        return;
    }
    // Asked again by its command: the keyboards of this run keep their shape.
    if (type == c.settings().keyboardType) {
        c.sounds().play(SoundSlot::Off);
        return;
    }
    c.sounds().play(SoundSlot::On);
    AlertSpec alert;
    alert.critical = true;
    alert.message = QStringLiteral("%1\n%2\n\n%3")
                        .arg(localized("The keyboard will take the new shape"), localized("after the next start"),
                             localized("Application will be terminated"));
    Alerts::beginSheet(c.controls().window, alert, [&c](int, bool) { c.qui(&c); });
}

void Controller::ansi(QObject *) { chooseType(*this, KeyboardType::ansi); }
void Controller::iso(QObject *) { chooseType(*this, KeyboardType::iso); }
void Controller::jis(QObject *) { chooseType(*this, KeyboardType::jis); }

// A close request on a panel that waits for an answer (the window manager's
// close, Escape): at the start-up it is the Quit command of that window, as
// Ctrl+Q there is; the chooser opened later by its command just goes.
void Controller::closeWaitingPanel(QObject *sender)
{
    if (sender == panel && !lifecycle().keyboardTypeAskedAtStartUp()) {
        panel->hide();
        sounds().play(SoundSlot::Off);
        return;
    }
    term(this);
}
