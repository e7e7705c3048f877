#pragma once
// Text mode: the lines of an imported text.  At a line start, where the
// line's text comes from (a file opened at launch, the resumed text, a
// repeat, a chosen start) and what the window shows of it (the level pop-up,
// the source text, the keys of the text on the customisation keyboard); the
// text line itself; and at a line's end, the summary where a text went
// round, the left context of a scrolling text, the mistyped words and the
// end of the text.

#include <QObject>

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

class TextMode : public QObject {
    Q_OBJECT
public:
    // `views`: the windows' views as the interface fills them in (read at
    // each use); the drawer's view lights the customisation keyboard's key
    // halves as a text adds its keys.
    TextMode(const Views &views, const Settings &settings, ImportedText &importedText, LevelBook &levelBook,
             const KeyboardLayout &keyboardLayout, const TypingEngine &engine, SessionRecord &sessionRecord,
             FileNotices &fileNotices, TextImporter &textImporter, QObject *parent = nullptr);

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

signals:
    // The fold after a stretch of text: the exercise counters go into the
    // session counters (`resetBrownString`: the brownString is reset too).
    void exerciseCountersFoldRequested(bool resetBrownString);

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
};
