#include "statistics/QuitDecision.h"

namespace QuitDecision {

Answer decide(const Request &r)
{
    Answer a;
    if (r.agreementPending) {
        a.clearVersionNumber = true;
        return a;
    }
    // The closing animation asks again at its end; that request, and any
    // request that comes after the work was done (a signal during the
    // animation, the end of the alerts shown before leaving), repeat nothing:
    // the animation has emptied the interface (the toolbar among it), the
    // session is already in the history, and the request that did the work
    // marked the orderly quit.
    if (r.animationEnd || r.workDone) {
        a.markOrderlyQuit = !r.workDone;
        return a;
    }

    // A request while busy saves as well: a quit at the wrong moment must not
    // lose the settings of the session.
    a.settings = r.restoreDefaults ? Settings::FactoryRestore : Settings::Save;
    a.runLogSteps = r.reportOn;
    a.historyUpdate = r.reportOn && !r.restoreDefaults;

    if (r.hidden || r.fromOutside)
        return a;
    if (!r.busy && r.selfTerminated) {
        a.postAnimated = true;
        a.quitNow = false;
        return a;
    }
    a.waitForEndSound = true;
    return a;
}

qint64 waitWhilePlaying(const std::function<bool()> &playing, const std::function<void(int)> &sleep,
                        const std::function<qint64()> &now, int limitMs, int pollMs)
{
    const qint64 start = now();
    qint64 waited = 0;
    while (playing()) {
        waited = now() - start;
        if (waited >= limitMs)
            break;
        sleep(int(std::min<qint64>(pollMs, limitMs - waited)));
        waited = now() - start;
    }
    return waited;
}

}
