// The signals the controller follows, connected once the interface is set up:
// the main window's key presses, the wall's click, a file dropped on the
// prompt and the program becoming active.  (The clipboard is followed from
// the controller's creation.)

#include "app/Controller.h"
#include "app/lessons/Lessons.h"
#include "app/typing/TypingSession.h"

#include "app/MainWindow.h"
#include "app/PromptField.h"

#include <QGuiApplication>

void Controller::connectSignals()
{
    connect(window, &MainWindow::keystroke, typingSession_.get(), &TypingSession::enterKeystroke);
    connect(window, &MainWindow::keySelected, lessons_.get(), &Lessons::selectPressedKey);
    connect(window, &MainWindow::keyRefused, lessons_.get(), &Lessons::refuseUnselectableKey);
    connect(displayString, &PromptField::fileDropped, this, [this] { textImporter().loadText(TextOrigin::Dropped); });
    // After the application delegate's own answer to the change (Application).
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { housekeeping().bringBackWall(state); });
}
