#pragma once
// The line terminator: the key (Space, Return or Tab) that accepts a finished
// line, chosen from its menu.

#include <QObject>

struct Settings;
struct Views;
class SettingsChanges;
class TypingEngine;

class LineTerminator : public QObject {
    Q_OBJECT
public:
    // The terminators, by the numbers the settings keep.
    enum class Key { Space = 0, Return = 1, Tab = 2 };

    // `views` are read as the interface fills them in.
    LineTerminator(SettingsChanges &settingsChanges, const TypingEngine &engine, const Views &views,
                   QObject *parent = nullptr);

    // A menu item of the terminators: `key` accepts the lines from now on.
    void changeStringTerminator(Key key);

signals:
    // The finished line's hint moves to a terminator (0 Space, 1 Return,
    // 2 Tab) on the visual keyboard.
    void terminatorLabelRequested(int terminator);

private:
    const Settings &settings_;
    SettingsChanges &settingsChanges_;
    const TypingEngine &engine_;
    const Views &views_;
};
