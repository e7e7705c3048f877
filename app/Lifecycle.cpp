#include "app/Lifecycle.h"

bool Lifecycle::takeForcedQuitNotice()
{
    if (!wasForcedToQuit_)
        return false;
    wasForcedToQuit_ = false;
    return true;
}
