#pragma once
// The imported text being typed (text mode): the text, its file, where its
// lines are cut (the next character to take, the start of the current line),
// the mistyped words collected for another round, where it came from, and
// the left and right context a horizontally scrolling text line shows.  The
// text to resume and the level are settings; the window-free steps
// (exercises/TextSource, TextImport, TextLine) work on both together.

#include "exercises/TextImport.h"
#include "exercises/TextLine.h"
#include "exercises/TextSource.h"
#include "text/StyledText.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

struct Settings;
class SettingsChanges;

class ImportedText {
public:
    explicit ImportedText(SettingsChanges &settingsChanges);
    ImportedText(const ImportedText &) = delete;
    ImportedText &operator=(const ImportedText &) = delete;

    // ---- what is being typed -------------------------------------------------------------
    // Text mode: the lines are cut from the text.
    bool drop() const { return state_.drop; }
    // The line being typed is the text's last.
    bool lastString() const { return state_.lastString; }
    // The line being typed comes from the text.
    bool typingTextLine() const { return state_.drop || state_.lastString; }
    // The text as plain text, and its length in UTF-16 units.
    const QString &fileContents() const { return state_.fileContents; }
    uint32_t fileEnd() const { return state_.fileEnd; }
    // The mistyped words, to be typed once more after the text.
    const QString &repeatContents() const { return state_.repeatContents; }
    // The text came from the clipboard.
    bool isWeb() const { return state_.isWeb; }
    // A starting point chosen in the source text waits for the next line.
    bool isFound() const { return state_.isFound; }
    // A file was opened while the program was launching; the first line takes it.
    bool fileInDock() const { return state_.fileInDock; }
    // The next line is the first of a newly taken text.
    bool first() const { return state_.first; }
    void firstLineStarted() { state_.first = false; }
    // The text's lines scroll horizontally (the setting when it was taken).
    bool doScrollingHorizontally() const { return state_.doScrollingHorizontally; }
    // The current line is a text line that scrolls horizontally (never with a
    // right-to-left layout).
    bool textLineScrolls(bool rightToLeft) const
    {
        return typingTextLine() && state_.doScrollingHorizontally && !rightToLeft;
    }
    // A text is on its way into customise mode: a command outside the mode
    // entered it so that the loader takes the text.
    bool inDock() const { return inDock_; }

    // The finished text to the left of a scrolling line, and the text still to
    // come to its right.
    const StyledText &stringL() const { return stringL_; }
    const StyledText &stringR() const { return stringR_; }
    void clearContext();

    // ---- its file and place ------------------------------------------------------------------
    // The file of the text (empty for a text from the clipboard that could not
    // be kept, or none).
    const QString &importedFileName() const { return state_.fileName; }
    // The next character of the text to take.
    int32_t textReadPosition() const { return state_.filePos; }
    // The first character of the current line: where the text resumes.
    int32_t textLineStart() const { return state_.memoPos; }
    // The end of the current line: the read position, or the text's end on its
    // last line (reading then starts over at the text's beginning).
    int32_t textLineEnd() const
    {
        return state_.lastString && state_.filePos <= state_.memoPos ? int32_t(state_.fileEnd) : state_.filePos;
    }
    // The text to resume and its place, as the settings remember them (the
    // load); the next line start takes it.
    void resume(const QString &file, int32_t lineStart);
    // A rebuild resumes the current text where its line starts.
    void resumeAfterRebuild();

    // ---- where a text comes from ---------------------------------------------------------
    // A file chosen in the Import panel or opened from the desktop.
    void fileChosen(const QString &path);
    // A file dropped on the customise prompt.
    void fileDropped(const QString &path);
    // The clipboard's text is to be taken, from its first character.
    void clipboardChosen();
    // A pasted text was kept in `path` for a restart (empty: it could not be kept).
    void pastedTextKeptIn(const QString &path);
    // A file opened while launching, taken by the first line.
    void fileOpenedWhileLaunching(const QString &path);
    // A file of another kind than RTF named while launching: refused when the
    // first line starts (the text to resume stays).  The refused file, once.
    void refusedWhileLaunching(const QString &path) { refusedWhileLaunching_ = path; }
    QString takeRefusalFromLaunch() { return std::exchange(refusedWhileLaunching_, QString()); }
    // A text was taken from the file at `path`; the folder of the last such
    // file (not that of `lastImport`, which keeps a pasted text) is where the
    // Import panel opens.  Empty until a file's text was taken.
    void noteFileText(const QString &path, const QString &lastImport);
    const QString &lastFileFolder() const { return lastFileFolder_; }
    // The command passes the text through customise mode, and the mode has taken it.
    void passThroughCustomiseMode() { inDock_ = true; }
    void passedThroughCustomiseMode() { inDock_ = false; }
    // The text no longer counts as pasted (the run-log content names it as a file).
    void forgetClipboardOrigin() { state_.isWeb = false; }
    // A start chosen in the source text: `position` starts the next line.
    void chooseStart(int32_t position);

    // The plain text of a file to resume or open (tests may replace the reader).
    void setFileReader(TextSource::ReadText read) { readTextFile_ = std::move(read); }
    // The plain text of the file at `path`; empty when there is none or it
    // cannot be read.  `refusal` says why a file was refused (see readRtfFile).
    QString readFile(const QString &path, QString *refusal = nullptr) const;
    // The program's reader: the plain text of an RTF file from outside;
    // nothing when it cannot be read or is no RTF document.  A file that is
    // not a regular file (a pipe, a device, a folder) or is larger than
    // OutsideFile::largestSize is refused unread, and `refusal` says why.
    static std::optional<QString> readRtfFile(const QString &path, QString *refusal = nullptr);

    // ---- the steps ---------------------------------------------------------------------------
    // The loader on a text read from its source, or on the text in memory.
    TextImport::Outcome take(const QString &text, bool scrollingHorizontally);
    // A text pasted into the source-text view, typed from its first character.
    void takePasted(const QString &text, bool scrollingHorizontally);
    // The text source stage of a line start: a file opened at launch, the
    // resume, the repeat, a chosen start.  A file that was refused unread
    // is named in `refused` (its path, and why).
    struct Refusal {
        QString path, reason;
    };
    TextSource::Outcome lineStart(Refusal *refused = nullptr);
    // Builds the next text line into the renderer; the right context is kept.
    // A character the layout cannot produce is typed with the joker key.
    TextLine::Result buildLine(LineRenderer &renderer, LevelModel::TrainingSet &set, const TextLine::Setup &setup);
    // The joker key: chosen at the first character the layout cannot
    // produce, kept until the layout changes.
    const TextMapping::Joker &joker() const { return joker_; }
    void forgetJoker() { joker_.joker = false; }
    // The line of a text just finished: its scrolling left context (with the
    // exercise font), and its mistyped words collected unless the whole text
    // repeats.  The text no longer counts as pasted.
    void lineFinished(const StyledText &finished, const FontValue &font, bool rightToLeft, bool repeatText);
    // After the text's last line: it is no longer remembered for the next
    // start.  False when the line was not the last.
    bool endAfterLastLine();
    // The mistyped words of an earlier text are forgotten.
    void forgetMistypedWords() { state_.repeatContents.clear(); }
    // The text is given up: text mode ends; its text and words are forgotten.
    void giveUp();
    // The level changes: text mode ends, the text is not resumed.
    void leaveForLevel();
    // The Abandon command: the text, its place and its origin are forgotten.
    void abandon();

    // ---- the Paste menu item -------------------------------------------------------------
    // What the Paste menu item found before its command made the program busy.
    struct PasteCommandState {
        bool busy = false;
        bool menuPasteboardEnabled = false;
    };
    void notePasteCommandState(PasteCommandState state) { pasteCommandState_ = state; }
    // The noted state (or `current` when none is noted); the note is used up.
    PasteCommandState takePasteCommandState(PasteCommandState current);

    // ---- set-up ------------------------------------------------------------------------------
    // The state read and changed directly, where no user step leads there
    // cheaply (tests set up a line of a text this way).
    const TextSource::State &state() const { return state_; }
    void setUpState(const std::function<void(TextSource::State &)> &change)
    {
        change(state_);
        keepPlace();
    }

private:
    // The text to resume at the next start and its place into the settings:
    // the current text's file, else the one a line start is still to resume.
    void keepPlace();
    // Runs a window-free step on the text with the setting it reads and
    // changes (the level); the place is kept after it.
    template <typename Step>
    auto withPlace(Step step);
    TextSource::ReadText reader(Refusal *refused = nullptr) const;

    const Settings &settings_;
    SettingsChanges &settingsChanges_;
    // The context of the connections to the settings: they end with the text.
    QObject lifetime_;
    TextSource::State state_;
    bool inDock_ = false;
    StyledText stringL_, stringR_;
    TextMapping::Joker joker_;
    std::optional<PasteCommandState> pasteCommandState_;
    QString refusedWhileLaunching_;
    QString lastFileFolder_;
    TextSource::ReadText readTextFile_;
};
