#pragma once
// The line builder: the next line taken from an imported text or drawn from
// the level, rendered, its first keystroke guided on the visual keyboard, and
// handed to the typing engine as its line.  The source-text panel closes for
// a level line and the text menu's abandon item follows the line's source.

#include "exercises/RenderedLine.h"

struct Settings;
struct Views;
class ImportedText;
class KeyboardLayout;
class LevelBook;
class Lifecycle;
class LineOnScreen;
class LineRenderer;
class SourceTextPanel;
class TextImporter;
class TextMode;
class TypingEngine;

class LineBuilder {
public:
    // What the builder reads and hands the line to.  `views` are read as the
    // interface fills them in.  All outlive the builder.
    struct Parts {
        const Views &views;
        const Settings &settings;
        ImportedText &importedText;
        LevelBook &levelBook;
        const KeyboardLayout &keyboardLayout;
        TypingEngine &engine;
        TextMode &textMode;
        TextImporter &textImporter;
        SourceTextPanel &sourceTextPanel;
        Lifecycle &lifecycle;
        // The line's state, its first finger hint and the finger table.
        LineOnScreen &lineOnScreen;
    };
    explicit LineBuilder(const Parts &parts);
    LineBuilder(const LineBuilder &) = delete;
    LineBuilder &operator=(const LineBuilder &) = delete;

    // The next line built and made the engine's line (cursor at its start,
    // its mistakes cleared; the clock waits for the start of typing).
    void buildNextLine();
    // A renderer for the layout, the font and the mode.
    LineRenderer newLineRenderer() const;
    // A line of the level's keys, drawn from its training set.
    RenderedLine renderLevelLine(LineRenderer &renderer);

private:
    const Parts parts_;
};
