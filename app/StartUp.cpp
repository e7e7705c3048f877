#include "app/Controller.h"
#include "app/MyParentWindow.h"
#include "platform/NotificationCenter.h"

void Controller::awakeFromNib()
{
    setUpInterface();
    loadSettings();
    // Until the start-up fade exists the window simply appears.
    window->setWindowOpacity(1.0);
    window->show();
}

void Controller::awakeI(const Notification &) {}
