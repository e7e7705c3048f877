#pragma once
// Text import: the Import panel, a file opened from the desktop, the
// clipboard by menu or toolbar, a text pasted into the source-text view, and
// the loader behind every way a text comes in (these, a file dropped on the
// customise prompt); the Abandon Text command.  The loader reads the text,
// refuses one shorter than two characters, keeps a pasted text as
// "last import.rtf" and hands over to the customise-mode switch, which leaves
// the mode towards the text's first line.

#include <QObject>
#include <QString>

#include <optional>

#include "exercises/TextImport.h"

struct Views;
struct Settings;
class ImportedText;
class LevelBook;
class ProgramState;
class Sounds;
class SourceTextPanel;
class Toolbar;

// The way a text reached the text loader.
enum class TextOrigin {
    PassThrough,   // it came outside customise mode: the mode's entry passed it on
    Dropped,       // a file dropped on the customise prompt
    Clipboard,     // Paste Copied Text (menu or toolbar)
    ImportPanel,   // the Import panel
    Desktop,       // a file opened from the desktop
};

class TextImporter : public QObject {
    Q_OBJECT
public:
    // `views`: the windows' views as the interface fills them in (read at
    // each use, so the importer may be made before the interface).
    TextImporter(const Views &views, const Settings &settings, ProgramState &programState, ImportedText &importedText,
                 LevelBook &levelBook, Sounds &sounds, Toolbar &toolbar, SourceTextPanel &sourceTextPanel,
                 QObject *parent = nullptr);

    // The Import panel: an RTF file to type.
    void openDocument();
    // A file opened from the desktop (a file manager, the command line, a
    // second start).  While `launching` it is only remembered: the first line
    // loads it.  Later it is loaded at once, unless the program is busy.  A
    // file of another kind (a plain text) is refused and changes nothing, the
    // text being typed and the one to resume stay; named at launch, it is
    // refused when the first line starts.  Any other file is passed on: one
    // that cannot be read, or holds no text, reads as empty.
    void openFromDesktop(const QString &path, bool launching);
    // The Paste menu item: selects the Paste toolbar item, then pasteClipboardText().
    void pasteClipboardTextFromMenu();
    // Takes the clipboard's text to type; without text, or (outside the
    // customise mode) with one the loader would refuse (blanks alone, one
    // character), the command is undone, "Nothing to paste" says why and the
    // line being typed goes on.
    void pasteClipboardText();
    // The text loader on the text that came in from `origin`.
    void loadText(TextOrigin origin);
    // The user changed the source text: a text pasted into the view.
    void textDidChange();
    // Abandons the imported text and switches the customise mode.
    void abandonText();

    // "last import.rtf" in the support folder: the last pasted text.
    static QString lastImportPath();
    // The refusal of a file of another kind than RTF: the wrong sound and its sheet.
    void showOtherThanRtfRefusal();
    // An opened text's file noted in the desktop's list of recent files.
    void noteRecentDocument(const QString &path);
    // "Abandon Text" is there to use while a text is imported.
    void updateAbandonTextItem();

signals:
    // The text loader takes a text that came in from `origin`.
    void textLoading(TextOrigin origin);
    // The customise mode is entered or left (the edit button's operation): a
    // text taken outside the mode passes through it.
    void customizeRequested();

private:
    // A file of another kind than RTF (a plain text, say) is refused with the
    // wrong sound and a sheet that says so, and nothing else changes: true
    // then.  False for any other file, which goes on to the loader.
    bool refuseOtherThanRtf(const QString &path);
    // A file chosen in the Import panel or opened from the desktop becomes the
    // text: loaded in customise mode, passed through the mode outside it.
    // Outside it the file is read first: a text the loader would refuse is
    // refused there, and the line being typed goes on as it was.
    void takeChosenFile(const QString &path, TextOrigin origin);
    // The loader's refusal of a text: the wrong sound and a sheet that says
    // why (`reason`: a file refused unread, else the refusal's own message).
    void showTextRefusal(TextImport::Refusal refusal, const QString &reason);
    // customize for the loader and abandonText(); the edit button shows the new mode.
    void switchCustomiseMode();
    // A pasted text kept as "last import.rtf", so that it can be resumed after
    // a restart (fileName names it); when it cannot be written it is typed all
    // the same, fileName is emptied and standard error says so.
    void keepPastedText();
    // The end of the loader's sheets and of the refusal: the off sound.
    void alertDidEnd(int returnCode);

    const Views &views_;
    const Settings &settings_;
    ProgramState &programState_;
    ImportedText &importedText_;
    LevelBook &levelBook_;
    Sounds &sounds_;
    Toolbar &toolbar_;
    SourceTextPanel &sourceTextPanel_;
    // The clipboard's text as the paste command read it, for the loader.
    QString pasted_;
    // A file's text read before the pass through the customise mode, for the
    // loader (which would read it again).
    struct ReadAhead {
        QString path;
        QString text;
    };
    std::optional<ReadAhead> readAhead_;
};
