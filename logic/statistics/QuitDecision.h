#pragma once
// The answer to a terminate request, as plain data: which quit-time steps run
// and whether the program quits now or stays for the closing animation.
//
// Every way of leaving the program (the Quit commands, closing the main
// window, an alert's quit button, a signal, logging out, the closing
// animation's last step) ends in one request; the quit sequence describes the
// moment in a Request, and carries out the Answer in its fixed order:
//   1. "VersionNumber" := "" when clearVersionNumber (the agreement is pending);
//   2. the settings save or the factory restore (settings);
//   3. "ForcedQuit" := NO and a sync, as soon as the settings are written
//      (markOrderlyQuit: every answer but those after the work was done, whose
//      request did it already), so that a process ended while the history or
//      the run log is written is no crash;
//   4. with runLogSteps: the session close, the history update (only with
//      historyUpdate), then the report pages and the run log;
//   5. postAnimated: ask for the closing animation and stay (Cancel); otherwise the
//      end-sound wait when waitForEndSound, then quit now.

#include <QtGlobal>
#include <algorithm>
#include <functional>

namespace QuitDecision {

struct Request {
    bool agreementPending = false; // the agreement panel is open
    bool busy = false;             // a fade, a scroll-in, a rebuild, a mode switch
    bool animationEnd = false;     // the marked request sent by the closing animation's last stage
    bool workDone = false;         // an earlier request of this run has done the quit-time work
    bool restoreDefaults = false;  // the restore-defaults alert was confirmed
    bool reportOn = false;         // the report switch
    bool hidden = false;           // the application is hidden (its main window minimised or not shown)
    bool fromOutside = false;      // quitFromOutside: not the program's own Quit commands
    bool selfTerminated = false;   // terminateRequested: the request went through Application::terminate
};

enum class Settings { None, Save, FactoryRestore };

struct Answer {
    bool clearVersionNumber = false; // "VersionNumber" := "" (the agreement is offered again)
    Settings settings = Settings::None;
    bool runLogSteps = false;        // session close, report pages, run log
    bool historyUpdate = false;      // the session joins the statistics history
    bool markOrderlyQuit = true;     // "ForcedQuit" := NO, synced, the mark of the running program taken away
    bool postAnimated = false;       // start the closing animation and stay
    bool waitForEndSound = false;    // hold the answer while the end sound plays
    bool quitNow = true;             // false: cancel this request

    bool operator==(const Answer &) const = default;
};

// The decision.  Pure: no state, no side effects.
//
// - Agreement pending: only "VersionNumber" := "" and quit now.
// - The closing animation's own last request, or any request after the
//   quit-time work was done: nothing more is saved, and the orderly quit that
//   the work marked is not marked again; quit now.
// - Otherwise, busy or not, the settings are saved (factory values after a
//   confirmed restore) and, with the report on, the run-log steps run; the
//   history update is left out after a factory restore, which has just put
//   the old history aside.  Then: hidden or from outside -> quit now; not busy
//   and self-terminated -> ask for the closing animation and cancel; otherwise wait for the
//   end sound and quit now.
Answer decide(const Request &request);

// The longest the answer waits for the end sound.
constexpr int endSoundWaitLimitMs = 3000;
constexpr int endSoundPollMs = 10;

// Holds while `playing` answers true, sleeping `pollMs` at a time, but never
// past `limitMs` on the clock `now` (milliseconds).  Returns the milliseconds
// waited.
qint64 waitWhilePlaying(const std::function<bool()> &playing, const std::function<void(int ms)> &sleep,
                        const std::function<qint64()> &now, int limitMs = endSoundWaitLimitMs,
                        int pollMs = endSoundPollMs);

}
