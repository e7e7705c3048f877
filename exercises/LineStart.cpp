#include "app/Controller.h"
#include "platform/NotificationCenter.h"

void Controller::closeSheet(const Notification &) {}
