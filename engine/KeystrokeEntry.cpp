#include "app/Controller.h"
#include "platform/NotificationCenter.h"

void Controller::takeKey(const Notification &) {}
