#include "app/Controller.h"

// Relabels the customisation keyboard for the current layout and fades in.
void Controller::restart(QObject *) {}
