#pragma once
// Text mode: the lines of an imported text.  At a line start, where the
// line's text comes from (a file opened at launch, the resumed text, a
// repeat, a chosen start) and what the window shows of it (the level pop-up,
// the source text, the keys of the text on the customisation keyboard); the
// text line itself; and at a line's end, the summary where a text went
// round, the left context of a scrolling text, the mistyped words and the
// end of the text.

#include <functional>

struct Views;
struct RenderedLine;
struct Settings;
class FileNotices;
class ImportedText;
class KeyboardLayout;
class LevelBook;
class LineRenderer;
class SessionRecord;
class TextImporter;
class TypingEngine;

class TextMode {
public:
    // The key halves of the customisation keyboard as a text lights them:
    // every one dark, and one lit (a key half by its button number).
    struct KeyHalves {
        std::function<void()> darken;
        std::function<void(int)> light;
    };

    // `views`: the windows' views as the interface fills them in (read at
    // each use).  `foldExerciseCounters`: the fold after a block, the
    // exercise counters into the session counters (its argument: the
    // brownString is reset too).
    TextMode(const Views &views, const Settings &settings, ImportedText &importedText, LevelBook &levelBook,
             const KeyboardLayout &keyboardLayout, const TypingEngine &engine, SessionRecord &sessionRecord,
             FileNotices &fileNotices, TextImporter &textImporter, KeyHalves keyHalves,
             std::function<void(bool)> foldExerciseCounters);
    TextMode(const TextMode &) = delete;
    TextMode &operator=(const TextMode &) = delete;

    // The text source stage of the line builder: a file opened at launch,
    // the resume, the repeat, a chosen start; afterwards `ImportedText::drop()` tells.
    void runTextSteps();
    // Builds a text line into `line`; false when nothing of the text was left
    // and a level line is to be built instead.
    bool buildTextLine(LineRenderer &renderer, RenderedLine &line);
    // The current line is a text line that scrolls horizontally.
    bool textLineScrolls() const;
    // The rest of the key press that finished a line (after the line
    // completion and its run-log line): the summary where a text went round,
    // the left context of a scrolling text, the mistyped words, the end of
    // the text.
    void endOfTextSteps();

private:
    // The keys of the training set lit on the customisation keyboard.
    void lightTrainingSetKeys();

    const Views &views_;
    const Settings &settings_;
    ImportedText &importedText_;
    LevelBook &levelBook_;
    const KeyboardLayout &keyboardLayout_;
    const TypingEngine &engine_;
    SessionRecord &sessionRecord_;
    FileNotices &fileNotices_;
    TextImporter &textImporter_;
    KeyHalves keyHalves_;
    std::function<void(bool)> foldExerciseCounters_;
};
