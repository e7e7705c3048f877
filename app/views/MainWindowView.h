#pragma once
// The main window: its controls, menus and fields as its interface definition
// makes them, and what the program asks of the window as a whole: the busy
// state, the typing clock, the speed display, the pointers over the typing
// line, the level controls, the offer of a layout switch, the priority
// pop-up and the metronome.  The form is the view's own; the interface reads its controls to wire
// them to their handlers.

#include "app/views/BusyControls.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

class Interface;
class KeyButton;
class MainWindow;
class QAction;
class ProgramState;
class SettingsChanges;
struct Settings;
class QColor;
class QLabel;
class QRect;
class StyledTextField;
class QString;
class QWidget;
class Wall;
class SourceTextStrip;
class WallView;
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
    // The source-text strip below the typing area.
    SourceTextStrip &sourceStrip() const { return *strip; }
    // The background wall behind the main window.
    WallView &wall() const { return *wallView; }

    // The view follows the program state: a busy spell (the busy indicator
    // and the working controls), the start and end of a line (the typing
    // menus) and the customise mode (the mode's check marks, its alerts
    // ended as it is left).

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
    // The menu item itself, for what keeps its state with it (the toolbar's
    // show and hide).
    QAction *commandItem(Command command) const { return action(command); }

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
    // The typing field takes the keys.
    void focusTypingField();

    // ---- window -------------------------------------------------------------------------------
    // The menus and the program's commands in them rest while the program
    // waits for something (an answer, the end of a busy spell), or act again:
    // the whole menus and the About, Check for Updates and Preferences items.
    void setMenusEnabled(bool enabled);

    // The drawer's button and the edit button (the mode's switch) act or rest.
    void setDrawerButtonEnabled(bool enabled);
    void setEditButtonEnabled(bool enabled);
    // The drawer's button comes back after a customise mode cut short.
    void showDrawerButton();
    // The edit button's press, as the user's (nothing while it rests).
    void pressEditButton();


    // The two fields of the typing line: the line being typed, and the
    // finished line that waits for its terminator.
    enum class LineField { Typing, Finished };
    // The typing line and the prompt in its place (the customise mode's
    // invitation), one shown at a time.
    void showTypingLine();
    void showPrompt(const QString &text);
    // The prompt empties (it stays as shown).
    void clearPrompt();
    void clearLineField(LineField field);
    // A field stands `rise` pixels above the bottom of the typing line (a
    // slide-out's step).
    void raiseLineField(LineField field, int rise);

    // The start-up's trace notes the first paint of the wall and of the main window.
    void traceFirstPaints();
    // ---- typing ----
    // The typing strip's two line fields (made with the typing line at set-up):
    // the line being typed, and the finished line that slides out above the
    // next one.  A field's place in the strip, and the strip's height.
    QRect lineFieldGeometry(LineField field) const;
    void setLineFieldGeometry(LineField field, const QRect &geometry);
    int typingStripHeight() const;
    // The line being typed shows `line`; right-aligned for a right-to-left layout.
    void showTypedLine(const StyledText &line);
    void setTypedLineRightAligned(bool rightAligned);
    // The finished field takes the place and the text of the line just typed
    // (to slide out), and is emptied.
    void keepFinishedLine();
    // The strip is drawn with the next frame, once.
    void updateTypingStrip();
    // The menus while a line is typed: the commands of typing mode act (those
    // of customise mode rest), or all of them rest while a finished line closes.
    void setTypingMenusEnabled(bool enabled);
    // The drawer is shown; its button and menu command mark it.
    bool drawerShown() const;
    void markDrawerShown(bool shown);
    // The drawer button is pressed: its handler opens or closes the drawer.
    void pressDrawerButton();
    // The mute button is pressed: its mark flips and its handler switches the sounds.
    void pressMuteButton();

    // ---- lessons and preferences ----
    // The drawer's colour field and its keyboards' place, which the drawer's
    // view makes; the view paints them with the window.
    void reachDrawer(QLabel *drawerColour, QWidget *drawerView);
    // The main window and the drawer behind the keyboards painted in `colour`.
    void paintWindow(const QColor &colour);

    // ---- texts, record and documents ----
    // The edit button shows the mode: pressed in the customise mode.
    void showModeOnEditButton(bool customiseMode);

    // ---- set-up ----
    // The height of the window's content.
    static constexpr int contentHeight = 297;
    // The window starts centred and invisible; the start-up fade shows it.
    void centreInvisibly();
    // The menu items' keyboard shortcuts (Command is Ctrl here; an upper-case
    // letter adds Shift); they work in every window.
    void setUpShortcuts();
    // The typing line: a strip whose two fields rest just below its visible
    // area until a line slides in.
    void makeTypingLine();

    // ---- the settings shown ----------------------------------------------------------------
    // From now on the window shows the settings as they are loaded (the level,
    // the typing priority, the terminator and repeat-text commands, the
    // metronome and its step, the drawer's mark, the mute button) and as the
    // typing priority, the terminator and the metronome's step change.
    void followSettings(const SettingsChanges &changes);
    // The priority pop-up and the priority commands' marks.
    void showTypingPriority(int priority);

private:
    void showSetting(const Settings &settings, const QString &key);
    void showLoadedSettings(const Settings &settings);
    // The wiring of the controls to their handlers reads the form.
    friend class Interface;
    const Ui::MainWindow &ui() const { return *form; }
    std::pair<QLabel *, QLabel *> pointers(Pointers pair) const;
    QAction *action(Command command) const;
    // Busy, the progress indicator spins and the controls of `controls` rest,
    // the source-text button and its menu item with them; no longer busy, the
    // indicator goes and those controls act again (the source-text controls
    // follow the line that starts).
    void showBusy(bool busy, BusyControls controls);
    // The customise mode's check marks; its alerts end as it is left.
    void showCustomiseMode(bool on);

    const std::unique_ptr<Ui::MainWindow> form;
    MainWindow *mainWindow;
    std::unique_ptr<SourceTextStrip> strip;
    std::unique_ptr<WallView> wallView;
    // The typing strip and its two line fields, as makeTypingLine made them.
    StyledTextField *stripField(LineField field) const { return field == LineField::Typing ? typedField : finishedField; }
    QWidget *typingStrip = nullptr;
    StyledTextField *typedField = nullptr, *finishedField = nullptr;
    // The minutes and seconds the clock field shows.
    std::pair<int, int> clockShown{-1, -1};

    // ---- lessons and preferences ----
    QLabel *drawerColour = nullptr;
    QWidget *drawerView = nullptr;
};
