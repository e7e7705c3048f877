#include "app/Controller.h"

// Until the quit-time sequence is in place, every request ends the program.
TerminateReply Controller::applicationShouldTerminate(MyApplication *)
{
    return TerminateReply::Now;
}
