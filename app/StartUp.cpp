#include "app/Controller.h"
#include "app/MyParentWindow.h"
#include "platform/ActionDispatch.h"
#include "platform/NotificationCenter.h"

void Controller::awakeFromNib()
{
    setUpInterface();
    loadSettings();
    detectKeyboardType();
    // Until the start-up fade exists the window simply appears.
    window->setWindowOpacity(1.0);
    window->show();
}

// Until the agreement and start-up chain exist, the keyboards are built at once.
void Controller::awakeI(const Notification &)
{
    err = ActionDispatch::sendAction("awakeX:", this, this);
}

// Until the fade-in chain exists the window simply appears.
void Controller::fadeIn()
{
    window->setWindowOpacity(1.0);
}
