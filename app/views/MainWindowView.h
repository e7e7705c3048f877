#pragma once
// The main window: its controls, menus and fields as its interface definition
// makes them, and what the program asks of the window as a whole: the busy
// state, the typing clock, the speed display, the pointers over the typing
// line, the level controls, the offer of a layout switch, the priority
// pop-up and the metronome.  The form is the view's own; the interface reads its controls to wire
// them to their handlers.

#include "app/views/BusyControls.h"

#include <QList>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <utility>

class Interface;
class MainWindow;
class QAction;
class ProgramState;
class QColor;
class QLabel;
class QString;
class QWidget;
class StyledTextField;
struct StyledText;
namespace Ui { class MainWindow; }

class MainWindowView {
public:
    // The two pairs of pointers above and below the typing line: the moving
    // pointers over the character to type, and the solid markers over the
    // terminator slot of a finished line.
    enum class Pointers { Moving, Solid };

    explicit MainWindowView(ProgramState &state);
    ~MainWindowView();
    MainWindowView(const MainWindowView &) = delete;
    MainWindowView &operator=(const MainWindowView &) = delete;

    MainWindow *window() const { return mainWindow; }

    // Busy, the progress indicator spins and the controls of `controls` rest,
    // the source-text button and its menu item with them; no longer busy, the
    // indicator goes and those controls act again (the source-text controls
    // follow the line that starts).
    void setBusy(bool busy, BusyControls controls = BusyControls::Working);

    // ---- the menus --------------------------------------------------------------------------
    // The menu commands the program enables, disables or marks, by their
    // titles; the last seven are whole menus.
    enum class Command {
        About, CheckForUpdates, Preferences, ImportText, PasteText, SourceText, RepeatText, AbandonText,
        TypingMode, CustomiseMode, Quantity, Quality, Accuracy, ChooseTypingPriority,
        FirstLevel, PreviousLevel, NextLevel, LastLevel, LevelOff, ChooseLevel,
        SelectAllKeys, CopyLevel, PasteLevel, RestoreDefaultLevels,
        TerminatorSpace, TerminatorReturn, TerminatorTab, Metronome, SoundsOff,
        Background, KeyboardDrawer, Toolbar, Minimise, KeyboardType,
        TextMenu, ModeMenu, LevelMenu, TypingMenu, ViewMenu, WindowMenu, HelpMenu,
    };
    void setCommandEnabled(Command command, bool enabled);
    void setCommandsEnabled(std::initializer_list<Command> commands, bool enabled);
    bool commandEnabled(Command command) const;
    // The check mark beside a command.
    void checkCommand(Command command, bool checked);
    bool commandChecked(Command command) const;

    // ---- the typing clock ------------------------------------------------------------------
    // The typing duration in `colour` (made readable on the appearance) and,
    // with a status, the status beside it in the same colour; without one the
    // status stays as it is.
    void showClock(int minutes, int seconds, const QColor &colour, const QString &status);
    // The running clock: the duration moves on in the colour it has.
    void showClock(int minutes, int seconds);
    // The duration and the status appear or go together.
    void setClockShown(bool shown);

    // ---- the speed display -----------------------------------------------------------------
    // A finished line's speed (characters per minute) and words per minute.
    void showSpeed(int speed, int words);
    void hideSpeed();
    // The display in its font, hidden until the first line is finished.
    void setUpSpeedDisplay();

    // ---- the pointers ----------------------------------------------------------------------
    // Moves a pair across to stand over `centre` of the typing line (see
    // KeyGuidance::pointerX); false, and nothing moves, when the line has no
    // pointers (a right-to-left layout).
    bool placePointers(Pointers pair, double centre, bool textLine, bool rightToLeft);
    // Shows a pair; `now` paints it at once (inside an animation that holds
    // the event loop).
    void showPointers(Pointers pair, bool now = false);
    void hidePointers(Pointers pair);
    // Both pairs go.
    void hidePointers();
    // A pair in `ink` at the heights of its lower and its upper pointer (at
    // rest, or jolted by a blink).
    void setPointers(Pointers pair, const QColor &ink, int lowerY, int upperY);
    // Every pointer in the ink of the appearance.
    void setPointerInk(const QColor &ink);
    // The heights the window's layout gives the lower and the upper pointers.
    std::pair<int, int> pointerRestHeights() const;

    // ---- the level controls ----------------------------------------------------------------
    // The level pop-up and the Level menu act, or rest while a change is made.
    void setLevelControlsEnabled(bool enabled);
    // The level the pop-up shows (0 is "OFF"), and the program's choice of one.
    int selectedLevel() const;
    void selectLevel(int level);
    // The pop-up's list opens; the user's pick then reaches the level change.
    void openLevelMenu();
    // The pop-up's titles, by level; the levels from 1 on take `titles` (the
    // first is level 1's), drawn in their styles.
    QStringList levelTitles() const;
    void showLevelTitles(const QList<StyledText> &titles);
    // The title of the level shown, in its styles.
    StyledText levelTitle() const;

    // ---- the layout switch -----------------------------------------------------------------
    // The switch to a layout other than the keyboard's, offered with the
    // layout's name; withdrawn; whether it is offered.
    void offerLayoutSwitch(const QString &layoutName);
    void withdrawLayoutSwitch();
    bool layoutSwitchOffered() const;

    // ---- the level row and the metronome ---------------------------------------------------
    // The typing priority the pop-up shows (0 quantity, 1 quality, 2
    // accuracy), and the program's choice of one.
    int selectedPriority() const;
    void selectPriority(int priority);
    // The priority pop-up's list opens; the user's pick then reaches the
    // priority change.
    void openPriorityMenu();
    // The mute button's mark flips; its handler does not hear of it.
    void flipMuteButton();
    // Which of the working controls act (the level and priority pop-ups, the
    // drawer and edit buttons, the layout switch, the metronome's field and
    // stepper), and those states given back after a busy spell: a control
    // that waited for something keeps waiting.
    QList<bool> workingControlsEnabled() const;
    void restoreWorkingControls(const QList<bool> &enabled);
    // The metronome's frequency (beats per minute, 0 is off) as the stepper
    // holds it; shown, the stepper takes it and the field shows what the
    // stepper holds.
    int metronomeFrequency() const;
    void showMetronomeFrequency(int frequency);
    // The beat indicator acts while the metronome runs; with the frequency.
    bool metronomeOn() const;
    void setMetronomeOn(bool on);
    void showMetronome(int frequency, bool on);
    // A running metronome's indicator shows the beat: `second`, the other of
    // its two cells.
    void showMetronomeBeat(bool second);
    // The stepper takes the focus, which ends an edit of the field; its step.
    void focusMetronomeStepper();
    void setMetronomeStep(double increment);

    // ---- the source text -------------------------------------------------------------------
    // The strip below the typing area: the source-text view, the two green
    // labels and the apply button beside them.  Set up once: the view's tip,
    // font and the controls it speaks to; the apply button takes no focus and
    // rests until the view has it.
    void setUpSourceText();
    // The view and its row of labels and apply button appear or go together.
    void setSourceTextShown(bool shown);
    // The view `width` wide from `left`, from `top` down to above the row of
    // labels and apply button at the height `row`.
    void placeSourceText(int left, int top, int width, int row);
    // The typing field takes the keys.
    void focusTypingField();

    // ---- set-up ----
    // The height of the window's content.
    static constexpr int contentHeight = 297;
    // The window starts centred and invisible; the start-up fade shows it.
    void centreInvisibly();
    // The menu items' keyboard shortcuts (Command is Ctrl here; an upper-case
    // letter adds Shift); they work in every window.
    void setUpShortcuts();
    // The source text starts closed: the view, its row and its button and title hidden.
    void closeSourceTextAtStart();
    // The typing line: a strip whose two fields rest just below its visible
    // area until a line slides in.
    struct TypingLineFields {
        QWidget *strip;
        StyledTextField *field, *nextField;
    };
    TypingLineFields makeTypingLine();

private:
    // The wiring of the controls to their handlers reads the form.
    friend class Interface;
    const Ui::MainWindow &ui() const { return *form; }
    std::pair<QLabel *, QLabel *> pointers(Pointers pair) const;
    QAction *action(Command command) const;

    const std::unique_ptr<Ui::MainWindow> form;
    MainWindow *mainWindow;
};
