#include "app/Controller.h"
#include "platform/NotificationCenter.h"

void Controller::customizeII(const Notification &) {}
void Controller::customizeIII(const Notification &) {}
void Controller::customizeIIa(const Notification &) {}
void Controller::customizeIV(const Notification &) {}

// The text loader behind "connectBrowser", "customize", "customizeI",
// "openDocument" and "openFile".
void Controller::customizeE(const Notification &) {}
