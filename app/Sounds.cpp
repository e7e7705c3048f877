#include "app/Controller.h"

void Controller::restoreDefaultSounds(QObject *) {}
