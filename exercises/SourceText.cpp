#include "app/Controller.h"
#include "platform/NotificationCenter.h"

void Controller::textDidChange(const Notification &) {}
