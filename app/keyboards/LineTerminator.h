#pragma once
// The line terminator: the key (Space, Return or Tab) that accepts a finished
// line, chosen from its menu.

#include <functional>

struct InterfaceControls;
struct Settings;
class SettingsChanges;
class QObject;
class TypingEngine;

class LineTerminator {
public:
    // `labelTerminator` moves the finished line's hint to a terminator (0
    // Space, 1 Return, 2 Tab) on the visual keyboard.  `controls` are read as
    // the interface fills them in.
    LineTerminator(SettingsChanges &settingsChanges, const TypingEngine &engine, const InterfaceControls &controls,
                   std::function<void(int terminator)> labelTerminator);
    LineTerminator(const LineTerminator &) = delete;
    LineTerminator &operator=(const LineTerminator &) = delete;

    // A menu item of the terminators (its tag: 0 Space, 1 Return, 2 Tab).
    void changeStringTerminator(QObject *sender);

private:
    const Settings &settings_;
    SettingsChanges &settingsChanges_;
    const TypingEngine &engine_;
    const InterfaceControls &controls_;
    std::function<void(int)> labelTerminator_;
};
