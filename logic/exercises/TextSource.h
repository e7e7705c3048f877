#pragma once
// Where the next exercise line comes from when it starts: the imported-text
// state and the steps that decide it.  A file opened while the program was
// launching is taken; the text typed when the program last quit (or before a
// keyboard-layout rebuild) is resumed at the start of the line that was being
// typed; a finished text starts again, or its mistyped words become the text;
// a starting point chosen in the source text takes effect.  Afterwards `drop`
// tells a text line from a level line.
//
// Files are read through an injected reader; no window is involved.  What the
// window has to show of a step comes back as an Outcome.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace TextSource {

// The imported-text state (ImportedText holds it; its place and the two
// settings are the program state's and the settings').
struct State {
    QString fileContents;            // the text as plain text
    uint32_t fileEnd = 0;            // its length in UTF-16 units; reading stops here
    int32_t filePos = 0;             // the next character to take
    int32_t memoPos = 0;             // the first character of the current line; where a text resumes
    QString fileName;                // the text's file; empty when there is none
    QString memoRTF;                 // the file of a text to resume; empty when there is none
    QString repeatContents;          // mistyped words, to be typed once more after the text
    bool isWeb = false;              // the text came from the clipboard
    bool drop = false;               // text mode: lines are cut from fileContents
    bool lastString = false;         // the line being typed is the text's last
    bool first = false;              // the next line is the first of a newly taken text
    bool isFound = false;            // a starting point chosen in the source text waits
    bool fileInDock = false;         // a file was opened while the program was launching
    bool doScrollingHorizontally = false;   // the text's lines scroll horizontally
    int32_t theLevel = 0;
};

struct Settings {
    bool repeatText = false;             // "repeatText": a finished text starts again
    bool scrollingHorizontally = true;   // "ScrollingHorizontally"
};

// The plain text of a file, or nothing when it cannot be read.
using ReadText = std::function<std::optional<QString>(const QString &path)>;

// Which step took a text for the line.
enum class Taken { None, Launch, Resume, Repeat, ChosenStart };

struct Outcome {
    Taken taken = Taken::None;
    bool levelOff = false;          // the level pop-up shows "OFF"
    bool showText = false;          // the source-text view shows fileContents
    bool resetTrainingSet = false;  // the training set is Space alone; the customisation keys go dark
    bool noteRecentDocument = false;
    bool sourceControls = false;    // "Show source text ->" on green, its menu item and button enabled
    bool emptyStringL = false;      // the left context of horizontal scrolling is emptied
};

// The text steps at a line start.  A file that turns out empty or unreadable
// leaves text mode off and the level as it was; a remembered position outside
// the resumed text resumes it at its start.
Outcome lineStart(State &state, const Settings &settings, const ReadText &read);

// The plain text of an RTF file's bytes; nothing when they are no RTF
// document.  A damaged document gives the text read up to the damage.  (The
// program reads the bytes with the checks of a file from outside.)
std::optional<QString> rtfText(const QByteArray &data);

// Whether a file whose beginning is `head` (a few kilobytes) holds something
// (more than blanks) that is no RTF document: a plain text, say.  False for
// an empty one (or one that could not be read) and an RTF document, damaged
// or not.
bool holdsOtherThanRtf(const QByteArray &head);

}
