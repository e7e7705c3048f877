#pragma once
// The start of a line: the line builder takes the next line from an imported
// text or draws it from the level, renders it and guides its first keystroke;
// the line on screen waits below the typing strip with the pointers over its
// first character, slides in (or, for a horizontally scrolling text, goes on
// in place), and typing starts: the source-text controls, the typing menus,
// the status, the one alert of a line start, the housekeeping timer and the
// engine's clock.

#include <QColor>
#include <QObject>
#include <QString>

struct Settings;
struct Views;
class ImportedText;
class Lifecycle;
class LineBuilder;
class LineOnScreen;
class LineStartAlert;
class ProgramState;
class Sounds;
class TypingEngine;

class LineStart : public QObject {
    Q_OBJECT
public:
    // What the line start works on.  `views` are read as the interface fills
    // them in.
    struct Parts {
        const Views &views;
        const Settings &settings;
        ProgramState &programState;
        ImportedText &importedText;
        const TypingEngine &engine;
        Lifecycle &lifecycle;
        Sounds &sounds;
        // The next line built and handed to the engine.
        LineBuilder &lineBuilder;
        // The line as it is shown: its placing, the pointers, the slide-in.
        LineOnScreen &lineOnScreen;
        // The one alert of a line start.
        LineStartAlert &lineStartAlert;
    };
    LineStart(const Parts &parts, QObject *parent = nullptr);

    // ---- the line coming in ------------------------------------------------------------
    // The next line built, shown below the typing strip and brought in.
    void startNextLine();
    void bringLineIn();
    // A step of the slide-in of a new line: it has risen `risen` pixels.
    void scrollIn(int risen);
    void lineSlidIn();

    // ---- the start of typing ----------------------------------------------------------
    // The start of typing once a new line is in place.
    void beginTyping();
    // The start of typing, part by part.
    void showSourceTextControls();
    void enableTypingInterface();
    void openSourceTextOfImport();
    void showTypingStatus();

signals:
    // The line is in place and the typing interface up: the start-up's
    // stages show the toolbar and end the first build.
    void lineInPlace();
    // The line is about to come in: the housekeeping tick rests meanwhile.
    void lineComingIn();
    // The line is in place and the window ready: the housekeeping tick runs
    // again and the typing engine takes the line (cursor at its start, clock
    // armed), in that order.
    void typingStarts();
    // The clock fields show `status` in `colour`.
    void clockShowRequested(const QString &status, const QColor &colour);

private:
    const Parts parts_;
};
