#pragma once
// The line terminator: the key (Space, Return or Tab) that accepts a finished
// line, chosen from its menu.

#include <functional>

struct Settings;
struct Views;
class SettingsChanges;
class QObject;
class TypingEngine;

class LineTerminator {
public:
    // The terminators, by the numbers the settings keep.
    enum class Key { Space = 0, Return = 1, Tab = 2 };

    // `labelTerminator` moves the finished line's hint to a terminator (0
    // Space, 1 Return, 2 Tab) on the visual keyboard.  `views` are read as
    // the interface fills them in.
    LineTerminator(SettingsChanges &settingsChanges, const TypingEngine &engine, const Views &views,
                   std::function<void(int terminator)> labelTerminator);
    LineTerminator(const LineTerminator &) = delete;
    LineTerminator &operator=(const LineTerminator &) = delete;

    // A menu item of the terminators: `key` accepts the lines from now on.
    void changeStringTerminator(Key key);

private:
    const Settings &settings_;
    SettingsChanges &settingsChanges_;
    const TypingEngine &engine_;
    const Views &views_;
    std::function<void(int)> labelTerminator_;
};
