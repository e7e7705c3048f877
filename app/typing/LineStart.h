#pragma once
// The start of a line: the line builder takes the next line from an imported
// text or draws it from the level, renders it and guides its first keystroke;
// the line waits below the typing strip with the pointers over its first
// character, slides in (or, for a horizontally scrolling text, goes on in
// place), and typing starts: the source-text controls, the typing menus, the
// status, the one alert of a line start, the housekeeping timer and the
// engine's clock.

#include "exercises/LevelModel.h"
#include "exercises/RenderedLine.h"

#include <QColor>
#include <QObject>
#include <QString>

struct Settings;
class SettingsKeeper;
struct Views;
class FingerGuide;
class ImportedText;
class KeyboardLayout;
class LevelBook;
class LinePlacement;
class LineRenderer;
class Lifecycle;
class ProgramState;
class Sounds;
class SourceTextPanel;
class TextImporter;
class TextMode;
class TypingEngine;
class TypingLine;

class LineStart : public QObject {
    Q_OBJECT
public:
    // What the line start works on.  `views` are read as the interface fills
    // them in.
    struct Parts {
        const Views &views;
        // The settings, their changes and their store (none in some tests).
        SettingsKeeper &settingsKeeper;
        ProgramState &programState;
        ImportedText &importedText;
        LevelBook &levelBook;
        const KeyboardLayout &keyboardLayout;
        TypingEngine &engine;
        TypingLine &typingLine;
        TextMode &textMode;
        TextImporter &textImporter;
        SourceTextPanel &sourceTextPanel;
        Lifecycle &lifecycle;
        Sounds &sounds;
        LinePlacement &linePlacement;
        FingerGuide &fingerGuide;
    };
    LineStart(const Parts &parts, QObject *parent = nullptr);

    // ---- the line builder -------------------------------------------------------------
    // The next line rendered, shown below the typing strip and brought in.
    void startNextLine();
    LineRenderer newLineRenderer() const;    // for the layout, the font and the mode
    RenderedLine renderLevelLine(LineRenderer &renderer);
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
    void showLineStartAlert();
    // End of the sheet about a first character missing from the layout:
    // keeps the suppression, plays the off sound (1000), opens the desktop's
    // keyboard settings (1001) or a help page on switching layouts (1002).
    void missingCharacterAnswered(int returnCode, bool suppressed);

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
    const Views &views;
    const Settings &settings;
    SettingsKeeper &settingsKeeper;
    ProgramState &programState;
    ImportedText &importedText;
    LevelBook &levelBook;
    const KeyboardLayout &keyboardLayout;
    TypingEngine &engine;
    TypingLine &typingLine;
    TextMode &textMode;
    TextImporter &textImporter;
    SourceTextPanel &sourceTextPanel;
    Lifecycle &lifecycle;
    Sounds &sounds;
    LinePlacement &linePlacement;
    FingerGuide &fingerGuide;
};
