#pragma once
// The session interruption: when the keyboard layout or the appearance
// changes (the layout switch, the housekeeping tick), the open stretch of
// lines is summed up in the session log, the main window goes busy and the
// closing animation runs with a rebuild pending, so that it ends in the
// rebuild of keyboard and line instead of a quit.

#include <QObject>

struct Views;
class Housekeeping;
class KeyboardLayout;
class LevelBook;
class Lifecycle;
class ProgramState;
class SessionRecord;
class Sounds;
class TypingEngine;

class SessionInterruption : public QObject {
    Q_OBJECT
public:
    // What the interruption works on (all outlive it); `views` are read as
    // the interface fills them in.
    struct Parts {
        ProgramState &programState;
        Lifecycle &lifecycle;
        TypingEngine &engine;
        const KeyboardLayout &keyboardLayout;
        LevelBook &levelBook;
        SessionRecord &sessionRecord;
        Housekeeping &housekeeping;
        Sounds &sounds;
        const Views &views;
    };

    explicit SessionInterruption(const Parts &parts, QObject *parent = nullptr);

    // The layout or the appearance changed: the session is interrupted.
    void changeLayout();

signals:
    // The closing animation, ending in a rebuild.
    void closingAnimationRequested();

private:
    const Parts parts_;
};
