#include "app/Controller.h"
#include "app/MyParentWindow.h"
#include "platform/NotificationCenter.h"

void Controller::awakeFromNib()
{
    if (window)
        window->show();
}

void Controller::awakeI(const Notification &) {}
