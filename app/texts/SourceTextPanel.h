#pragma once
// The source-text panel: the whole imported text below the typing area, with
// the line being typed selected; opened and closed by the button beside the
// typing line, the menu item and every line start of a text.  A passage
// marked with the mouse and applied starts the next line at its first
// character.  The window grows to make room for the panel and shrinks back
// when it closes.


#include <QObject>


struct Views;
struct Settings;
class SettingsChanges;
class ImportedText;
class Lifecycle;
class ProgramState;
class Sounds;
class Toolbar;

class SourceTextPanel : public QObject {
    Q_OBJECT
public:
    // `views`: the windows' views as the interface fills them in (read at
    // each use, so the panel may be made before the interface).
    SourceTextPanel(const Views &views, SettingsChanges &settingsChanges, ProgramState &programState, ImportedText &importedText,
                    Sounds &sounds, Toolbar &toolbar, const Lifecycle &lifecycle, QObject *parent = nullptr);

    // Opens the panel when it is closed, closes it when it is open.
    void sourceTextStart();
    // The panel closes (when it is open); whether the toolbar is hidden during
    // the resize depends on who closes it.
    enum class ToolbarDuringResize {
        HiddenWhenShown,               // the loader after a refused text
        HiddenOutsideCustomiseMode,    // the line builder, the prelude of the customise mode
        Kept,                          // the closing animation (it has hidden the toolbar itself)
    };
    void closeSourceText(ToolbarDuringResize toolbar);
    // The apply button: the marked passage's first character starts the next
    // line, or a sheet asks for a mark.  Nothing in the customise mode or
    // while the program is busy.
    void findApply();
    // The panel's controls placed in the room below the typing area, for
    // a content of `contentHeight`.
    void placeSourcePanel(int contentHeight);

signals:
    // What an applied passage asks of the rest of the program as it gives up
    // the line being typed, in this order: the resting labels of the visual
    // keyboard, the line's time counting nowhere, the next line starting at
    // the passage's first character.
    void homeLabellingRequested();
    void typingLineAbandonRequested();
    void nextLineRequested();

private:
    // The end of the sheet of an apply without a mark: "Continue selection"
    // (1000) gives the focus to the view, any other answer to the typing line.
    void applyWithoutMarkAnswered(int returnCode);
    // The main window's frame keeps its top-left corner and width and gets
    // `height`, in an animated change that has ended when the call returns;
    // the content grows downwards (the panel's room) and never shrinks below
    // its closed height.  Input waits meanwhile (busy).
    void animateWindowHeight(int height);

    const Views &views_;
    const Settings &settings_;
    SettingsChanges &settingsChanges_;
    ProgramState &programState_;
    ImportedText &importedText_;
    Sounds &sounds_;
    Toolbar &toolbar_;
    const Lifecycle &lifecycle_;
};
