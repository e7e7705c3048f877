#include "app/Controller.h"
#include "platform/NotificationCenter.h"

void Controller::selectKey(const Notification &) {}
void Controller::toThisKeyIsNotSelectable(const Notification &) {}
