#include "app/Controller.h"
#include "platform/NotificationCenter.h"

// A click on the background wall.
void Controller::wallRemoved(const Notification &) {}
