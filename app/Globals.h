#pragma once
// Process-wide values shared by the controller and the window, text-field and
// text-view classes.

#include "program/ToolbarModel.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>

class KeyButton;
class QWidget;

namespace globals {

inline bool waiT = true;            // busy: key presses ignored, quit answered at once
inline bool iN = false;             // an exercise line is being typed
inline bool customize = false;      // customise mode
inline bool start = true;           // the first build of this run is in progress
inline bool startup = false;        // the running update check was started by the start-up fade
inline bool screenFull = true;      // the background wall is shown
inline bool selfTerminator = false; // a terminate request went through MyApplication::terminate
inline bool quitFromDock = true;    // the quit did not come from the program's own Quit command
inline bool localSoundOn = true;    // sounds are on
inline int32_t accuracy = 0;        // typing priority: 0 Quantity, 1 Quality, 2 Accuracy

// The visual keyboard.
inline QList<KeyButton *> buttons;
inline std::array<bool, 71> buttonFont{};
inline QString bulletPoint;
inline QWidget *theCapsLock = nullptr;

// The imported text.
inline QString fileName;
inline int32_t filePos = 0;
inline int32_t memoPos = 0;

// Copies of the sound pop-ups' titles for the window and text classes.
inline QString soundOffTitle;
inline QString soundWrongTitle;
inline QString soundEndTitle;
inline QString soundBeginTitle;

// The program's own release number, compared by the update check.
inline int32_t actualRelease = 13;

}
