#include "app/Controller.h"

#include "platform/KeyboardType.h"

#include <QAction>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

void Controller::detectKeyboardType()
{
    const uint32_t type = keyboardLayout().hardwareType();
    if (type != KeyboardType::undetermined) {
        // A known type wins for this run, whatever was stored.
        settings().keyboardType = type;
        keyboardTypeKnown();
        return;
    }
    // Ask: the start-up waits for one of the chooser's buttons.
    for (QAction *item : {modeMenu, menuPreferences, menuShowHide, menuCheck, menuFile, menuLevel, menuAbout,
                          menuHandling, menuMisc})
        item->setEnabled(false);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        panel->move(screen->availableGeometry().center() - QPoint(panel->width() / 2, panel->height() / 2));
    panel->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    panel->show();
    panel->raise();
    panel->activateWindow();
}

static void chooseType(Controller &c, uint32_t type)
{
    c.settings().keyboardType = type;
    c.controls().panel->hide();
    c.keyboardTypeKnown();
}

void Controller::ansi(QObject *) { chooseType(*this, KeyboardType::ansi); }
void Controller::iso(QObject *) { chooseType(*this, KeyboardType::iso); }
void Controller::jis(QObject *) { chooseType(*this, KeyboardType::jis); }
