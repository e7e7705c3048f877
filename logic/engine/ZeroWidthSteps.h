#pragma once
// The steps after a judged keystroke that keep zero-width characters typable
// and visible: in an imported text every zero-width character just ahead of
// the cursor gets a space of its own to stand on, marked as inserted; the
// space goes again when its character is typed, so that a finished line holds
// the text as it was imported.  A zero-width character and the one before it
// are marked together, and in a Thai level line so is SARA AM.
//
// The typing engine runs them through its after-key hook; the controller
// installs `run` as that hook.

#include "engine/TypingEngine.h"

namespace ZeroWidthSteps {

// One step on the typing line of `context`.  Here N is the text index after
// the character of the keystroke just judged.
//  - InsertedSpaces (text lines): a zero-width character at N + 1 gets a space
//    at N + 1, unless N holds a space, in which case one at N + 2 gets it.
//  - ZeroWidthMarking: a zero-width character at N + 1 and the one at N show
//    blue, on yellow in a text line, on white in a level line.
//  - SpaceRemoval: the inserted space under the character just typed goes.
//  - InsertedSpaceBackground: while a space stands inserted, the character at
//    N (after the removal) shows on yellow.
//  - SaraAmMarking (Thai level lines): SARA AM at N + 1 and the character at
//    N show blue on white.
void run(AfterKeyStep step, AfterKeyContext &context);

}
