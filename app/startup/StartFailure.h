#pragma once
// A start that cannot go on: no private folder for the lock, a lock or a
// socket of another user's in the way, a running Klavolo that does not
// answer.  It is said on standard error and, where the program's windows are
// seen, in a window of its own with the path and what to do: a program
// started from the desktop's menu that simply did not appear would leave the
// user guessing.  All of it comes before the controller exists.

#include "platform/SingleInstance.h"
#include "widgets/Alert.h"

#include <QByteArray>

namespace StartFailure {

struct Told {
    QByteArray line;   // standard error's line, without the program's name
    AlertContent alert;
};

// What a start that ended in `result` tells (nothing for Primary and HandedOver).
Told told(SingleInstance::Start result, const SingleInstance &instance);

// Whether a window of the program's can be seen: a display that opens (an
// X server that answers; a Wayland display named), asked before the
// application object is made, which could not be made without one.
bool displayOpens();
// Whether the application object's platform shows windows on a screen (the
// offscreen platform draws into memory: an alert there would wait for an
// answer nobody can give).
bool platformShowsWindows();

// Shows `alert` in a window of its own and returns once it is answered (needs
// the application object, nothing else of the program).
void show(const AlertContent &alert);

}
