#include "app/Controller.h"
#include "platform/NotificationCenter.h"

void Controller::closeDrawerIII(const Notification &) {}

void Controller::animated(const Notification &) {}
