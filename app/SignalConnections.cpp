// The signals the controller follows, connected once the interface is set up:
// the main window's key presses, the wall's click, a file dropped on the
// prompt, the program becoming active and the sound pop-ups' titles.  (The
// clipboard is followed from the controller's creation.)

#include "app/Controller.h"

#include "app/Globals.h"
#include "app/MyParentWindow.h"
#include "app/MyTextField.h"

#include <QComboBox>
#include <QGuiApplication>

void Controller::connectSignals()
{
    connect(window, &MyParentWindow::keystroke, this, &Controller::takeKey);
    connect(window, &MyParentWindow::keySelected, this, &Controller::selectKey);
    connect(window, &MyParentWindow::keyRefused, this, &Controller::toThisKeyIsNotSelectable);
    connect(displayString, &MyTextField::fileDropped, this, [this] { customizeE(TextOrigin::Dropped); });
    // After the application delegate's own answer to the change (MyApplication).
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &Controller::bringBackWall);

    // The window and text classes play sounds by the titles their pop-ups show.
    const std::pair<QString *, QComboBox *> copies[] = {{&globals::soundOffTitle, soundOff},
                                                        {&globals::soundWrongTitle, soundWrong},
                                                        {&globals::soundEndTitle, soundEnd},
                                                        {&globals::soundBeginTitle, soundBegin}};
    for (const auto &[copy, slot] : copies) {
        *copy = slot->currentText();
        connect(slot, &QComboBox::currentTextChanged, this, [copy = copy](const QString &title) { *copy = title; });
    }
}
