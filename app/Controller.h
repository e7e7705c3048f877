#pragma once
// The central controller: it makes the program's parts (the concerns that own
// their state: program state, sounds, toolbar, levels, the lessons and the
// customise mode, imported text, keyboard layout, session record, file
// notices, update check, documents, lifecycle), connects them, keeps the
// controls' handlers and the state not yet given to an owner.  Its operations
// are defined under app/, in the folder of their concern (typing/, lessons/,
// texts/, keyboards/, record/, quit/).
//
// A flag whose name is also an operation's carries the suffix Flag
// (levelMenuOpenFlag beside levelMenuOpen()).  The stages of the fades, slides and drawer
// moves continue through single-shot connections to the signals of the
// running animation and of the drawer.  A control whose name is also an
// operation's carries the suffix of its kind (showRTFPanel beside showRTF(),
// ansiButton beside ansi()).

#include <QColor>
#include <QRect>
#include <QSize>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/views/BusyControls.h"
#include "app/InterfaceControls.h"
#include "app/ProgramState.h"
#include "app/Lifecycle.h"
#include "app/Sounds.h"
#include "app/typing/Housekeeping.h"
#include "app/keyboards/KeyboardLayout.h"
#include "app/keyboards/KeyboardTypeChooser.h"
#include "app/keyboards/LineTerminator.h"
#include "app/typing/TypingLine.h"
#include "app/texts/ImportedText.h"
#include "app/texts/SourceTextPanel.h"
#include "app/texts/TextImporter.h"
#include "app/texts/TextMode.h"
#include "engine/KeyGuidance.h"
#include "exercises/LevelModel.h"
#include "exercises/LineLayout.h"
#include "exercises/RenderedLine.h"
#include "exercises/TrainingLevels.h"
#include "keyboard/LayoutMap.h"
#include "settings/Settings.h"
#include "text/StyledText.h"
#include "platform/Timer.h"
#include "widgets/TickAnimation.h"
#include "text/Values.h"

class SettingsStore;
class Application;
class SessionRecord;
class FileNotices;
class UpdateCheckAndWebLinks;
class Documents;

// The answer to a terminate request.
enum class TerminateReply { Cancel, Now, Later };

class Controller : public QObject, private InterfaceControls {
    Q_OBJECT
    friend class Interface;      // fills the controls in when it has made the views
public:
    // Creates the controller with its start values, its own signal connections,
    // factory levels and settings, and the support folder.  Touches no window.
    explicit Controller(QObject *parent = nullptr);
    ~Controller() override;

    // What the program is doing, the imported text's place and the visual
    // keyboard's buttons; the windows that read it are given it when made.
    ProgramState &programState() { return programState_; }
    const ProgramState &programState() const { return programState_; }

    // The controls the controller drives (filled in by the interface).
    const InterfaceControls &controls() const { return *this; }

    // The main window's toolbar: its items, selection, visibility and arrangement.
    class Toolbar &toolbar() { return *toolbar_; }
    const class Toolbar &toolbar() const { return *toolbar_; }

    // The levels: factory levels, increments, the copied level, the level
    // rules' counters, the pending level edit, the pop-up's titles and the
    // training set.
    class LevelBook &levelBook() { return *levelBook_; }
    const class LevelBook &levelBook() const { return *levelBook_; }
    // The lessons' operations: the level change and commands, copy and paste
    // of a level, the factory levels, the rule pop-ups, the key selection.
    class Lessons &lessons() { return *lessons_; }
    const class Lessons &lessons() const { return *lessons_; }
    // The customise mode: its entry and leave with their stages.
    class CustomiseMode &customiseMode() { return *customiseMode_; }
    const class CustomiseMode &customiseMode() const { return *customiseMode_; }
    // The preferences panel: its options, colours and font, and the font
    // refit and line-width factor that wait for the next rebuild.
    class PreferencesPanel &preferencesPanel() { return *preferencesPanel_; }
    const class PreferencesPanel &preferencesPanel() const { return *preferencesPanel_; }

    // ---- creation ---------------------------------------------------------
    void registerFactorySettings();            // the fifty keys and their factory values
    void startUp();                       // after the interface is connected
    void setUpInterface();                     // the first phase of startUp
    void loadSettings();                       // the crash check, the load, the settings shown
    void showAppearanceSettings();             // colours, font
    void showMetronomeSettings();
    void showSoundSettings();
    void showLessonSettings();                 // level, typing priority, level rules
    void showGeneralSettings();                // drawer, keyboard type, scrolling, terminator, menus
    void crashCheck();                         // recovery when the last run ended abnormally
    void writeFactorySettings();               // every key's factory value into the store
    Settings factorySettingsToWrite() const;   // with this version, the levels and run-log path in memory
    // The settings as loaded and changed since, the keys the last load set
    // back to factory values, and the store they are loaded from and saved to.
    Settings &settings() { return settings_; }
    const Settings &settings() const { return settings_; }
    const QStringList &settingsRepairs() const { return settingsRepairs_; }
    SettingsStore *settingsStore() const { return settingsStore_; }
    // Loads from and saves to `store` from now on (the standard store unless
    // a test gives another).
    void useSettingsStore(SettingsStore *store) { settingsStore_ = store; }
private:
    Settings settings_;
    QStringList settingsRepairs_;
    SettingsStore *settingsStore_ = nullptr;
public:

    // ---- keyboards -------------------------------------------------------------
    void buildCustomisationKeyboard();
    void rebuildLayoutMap();                   // the map and the key caps for the current layout
    // The exercise font becomes `chosen` fitted to the typing line, when it is
    // another font or the fit setting changed.
    void takeChosenFont(const FontValue &chosen);
    void fadeIn();                             // shows the window after a (re)build
    // The resting labels of the visual keyboard: every title empty, finger digits on the home keys.
    void homeLabelling();
    // Labels a visual-keyboard button, or its alternate title while its key is held.
    void setButtonLabel(int index, const QString &title, int size);

    // ---- alerts -------------------------------------------------------------
    void restoreDefaultsAnswered(int returnCode);       // the restore-defaults confirmation

public slots:
    // ---- actions (called with their sender) --------------------------------
    void restoreDefaultSounds(QObject *sender);
    void switchLocalSound(QObject *sender);
    void changeSound(QObject *sender);
    void playTheSound(QObject *sender);
    void customSound(QObject *sender);
    void goToSoundPage(QObject *sender);
    void restoreDefaultSettings(QObject *sender);
    void buildKeyboards(QObject *sender);              // builds the keyboards and the wall
    void restart(QObject *sender);             // rebuilds for the current layout
    void ansi(QObject *sender);                // the keyboard-type chooser
    void iso(QObject *sender);
    void jis(QObject *sender);
    void chooseKeyboardType(QObject *sender);  // the menu command: the chooser asks again
    // A close request on the agreement or the chooser (sender: the panel).
    void closeWaitingPanel(QObject *sender);

public:
    // ---- quit -------------------------------------------------------------
    TerminateReply applicationShouldTerminate(Application *application);

    // ---- handlers of the windows' signals and of the loader ------------------
    void wallClickedAway();
    void keyboardTypeKnown();

    // ---- application delegate ----------------------------------------------
    bool application_openFile(Application *application, const QString &path);
    // A second launch handed over its files, or asked us to come to the front.
    void handOver(const QStringList &files);

public:
    // ---- animation ---------------------------------------------------------
    // A continuation made by a stage that waits for a signal: it runs at the
    // next emission only, and asking for it twice makes it once.
    static constexpr Qt::ConnectionType continuation =
        Qt::ConnectionType(Qt::SingleShotConnection | Qt::UniqueConnection);

    // ======== Each concern below keeps its own declarations in its own block. ========

    // ---- start-up sequence and appearance ----------------------------------------
    // (start-up)
public slots:
    void licenseAccept(QObject *sender);
    void changeStringTerminator(QObject *sender);
public:
    void beginStartUp();                       // busy state, About window, session header
    // Busy, key presses go unheard and the main window shows it (see
    // MainWindowView::setBusy); no longer busy, they are heard again.
    void setBusy(bool busy, BusyControls controls = BusyControls::Working);
    void takeAppearance();                     // pointer colours for the light or dark appearance
    void showAppearance();                     // the pointers and keys in the appearance's colours
    void showAgreementAfterFade();
    void openDrawerII(int tick);               // one tick of the wall fade
    void fadeInWindow();
    void openDrawerIII(int tick);              // one tick of the window fade
    void showWindowForFadeIn();
    void windowFadedIn();                      // the end of the fades: the drawer opens, the first line

    // ---- main window, wall, drawer and the closing animation -----------------------
    // (drawer)
public slots:
    void toggleWall(QObject *sender);    // shows or hides the wall
    void toggleDrawer(QObject *sender);        // the drawer button and menu item
    void changeDrawerClose(QObject *sender);   // the two drawer preferences (radio matrices)
    void changeDrawerOpen(QObject *sender);
    void openWindow(QObject *sender);          // brings the main window back
    void miniaturize(QObject *sender);         // the Window menu's Minimize: the main window
    void term(QObject *sender);                // the Quit command: quit with the closing animation
    void qui(QObject *sender);                 // the second quit command, the same
    void changeMode(QObject *sender);          // clicks the edit button
    void closeDrawerII(QObject *sender);       // closing animation: closes the drawer or goes on

public:
    // The main window's delegate (MainWindow calls these).
    bool windowShouldZoom(QWidget *sender, const QRect &proposedFrame);   // toggles the wall; false
    bool windowShouldClose(QWidget *sender);                             // asks to terminate; false
    void windowDidBecomeKey(QWidget *keyWindow);                         // keeps the About window in front

    // The drawer's guards and signals reach the controller (the interface
    // calls this once it has made the drawer).
    void connectDrawer();
    bool drawerShouldClose(QObject *sender);
    void drawerWillResizeContents(QSize proposedSize);
    void drawerDidOpen();
    void drawerDidClose();

    // The application's delegate (Application and the main window call these).
    void applicationWillResignActive();
    void applicationWillHide();
    void applicationDidUnhide();
    void applicationWillBecomeActive();
    bool applicationShouldHandleReopen(Application *application, bool hasVisibleWindows);   // false

    // The closing animation and its stages, in their order.
    void startClosingAnimation();
    void closePanelsForClosing();
    void emptyInterfaceForClosing();
    void showFingerNumbersOnly();
    void closeDrawerI(int tick);               // a tick of the line's slide-out
    void lineSlidOutForClosing();
    void closeDrawerIII();                     // the drawer is shut: the main window fades out
    void closeDrawerIV(int tick);              // a tick of the main window's fade-out
    void windowFadedOut();
    void rebuildAfterClosing();
    void closeDrawerV(int tick);               // a tick of the wall's fade-out

signals:
    // Asks for the closing animation (the quit and the session interruption).
    void closingAnimationRequested();
    // Asks for the next exercise line (the end of a line, of the start-up, of
    // the customise mode; the apply of a chosen start).
    void nextLineRequested();


    // ---- line generation and the line on screen (the levels: Lessons) -------------
public slots:
    // The start of typing once a new line is in place.
    void beginTyping(QObject *sender);

public:
    // The line builder: the next line rendered, shown below the typing strip
    // and brought in.
    void startNextLine();
    class LineRenderer newLineRenderer() const;    // for the layout, the font and the mode
    RenderedLine renderLevelLine(class LineRenderer &renderer);
    void bringLineIn();
    // A step of the slide-in of a new line: it has risen `risen` pixels.
    void scrollIn(int risen);
    void lineSlidIn();
    // The start of typing, part by part.
    void showSourceTextControls();
    void enableTypingInterface();
    void openSourceTextOfImport();
    void showTypingStatus();
    void showLineStartAlert();
    // The finger hint of a keystroke on the visual keyboard, by the held-key
    // rule; sets the blinking buttons.  `lostCharacter`: the character to type is
    // lost (red background) and is guided as Space.
    void guideKeystroke(int code, bool lostCharacter);
    // Places the typing line `viewScroll` for the character `current` of
    // `line`: at the line start (`lineStart`) below the visible strip, after a
    // keystroke in its current frame.  Returns the x of the character's
    // centre for placePointers.
    double placeLine(const StyledText &line, CharacterRange current, bool lineStart);
    // Moves the moving pointers above and below the typing line to the centre
    // x and shows them (they stay put with a right-to-left layout).
    void placePointers(double centre);
    // The labels of the visual keyboard as the key guidance sees them, and
    // their display (only buttons that change are touched).
    KeyGuidance::LabelState labelState() const;
    void showLabelState(const KeyGuidance::LabelState &state);
    // The typing line's frame in its container, origin bottom left.
    LineLayout::Frame lineFrame(const QWidget *field) const;
    void setLineFrame(QWidget *field, const LineLayout::Frame &frame);
    // End of the sheet about a first character missing from the layout:
    // keeps the suppression, plays the off sound (1000), opens the desktop's
    // keyboard settings (1001) or a help page on switching layouts (1002).
    void missingCharacterAnswered(int returnCode, bool suppressed);

    // ---- the imported text: text mode, the source-text view, text import ----------------
    // The operations are the concerns' own (textMode(), sourceTextPanel(),
    // textImporter()); the controls' handlers forward to them.
public slots:
    void sourceTextStart(QObject *) { sourceTextPanel().sourceTextStart(); }
    void findApply(QObject *) { sourceTextPanel().findApply(); }
    void openDocument(QObject *) { textImporter().openDocument(); }
    void pasteClipboardTextFromMenu(QObject *) { textImporter().pasteClipboardTextFromMenu(); }
    void pasteClipboardText(QObject *) { textImporter().pasteClipboardText(); }
    void abandonText(QObject *) { textImporter().abandonText(); }

    // ---- typing, end of line and the housekeeping timer -----------------------------
    // (typing)
public:
    // The signals the controller follows: the main window's keys, the wall's
    // click, the prompt's drop, activation, the sound pop-ups (the clipboard
    // is followed from the creation).
    void connectSignals();
    // The typing engine, made with the controller: it owns the line being
    // typed, the cursor, the exercise and session counters and the per-key
    // statistics; everyone reads them there.
    class TypingEngine &engine();
    const class TypingEngine &engine() const;
private:
    std::shared_ptr<class TypingEngine> typingEngine;
public:
    // The typing session: the key presses of a line, its end at the
    // terminator, the wrong-key blink, the typing priority, the fold of the
    // counters and the session's interruption by a layout change.
    class TypingSession &typingSession() { return *typingSession_; }
    const class TypingSession &typingSession() const { return *typingSession_; }
private:
    std::unique_ptr<class TypingSession> typingSession_;

    // ---- quit and the settings save -------------------------------------------------
    // (quit)
public:
    // The closing animation's last stage asks to terminate through this call: the
    // request is marked, so that its answer quits at once and repeats no work.
    void terminateAfterAnimation();
    // The application counts as hidden while the main window is minimised or not shown.
    bool applicationIsHidden() const;
    // The settings save: every key from its field, global or control (the mirror of the load).
    void saveSettings();
    // After a confirmed restore: every key's factory value (keeping "VersionNumber" and
    // "TheInitialDate"), the levels and the run-log path reset, the history put aside.
    void restoreFactorySettingsAtQuit();
    // "ForcedQuit" := NO, synced: the next start is an ordinary one.
    void markOrderlyQuit();
    // Holds the answer while the end sound plays, at most three seconds.
    void waitForEndSound();

    // ---- the run-log file ----------------------------------------------------------------
    // (run log)
public slots:
    // The run-log pop-up: tag 1 reselects the path, tag 2 chooses another in a save panel.
    void customizeRunLogName(QObject *sender);

    // ---- the report switch and the report files ----------------------------------------
    // (reports)
public slots:
    // The report switch: ticked while off starts a new session log (a new
    // header); unticked while on freezes the log as it stands.
    void changeReport(QObject *sender);

    // ---- preferences (the wiring tables' handlers: PreferencesPanel) -----------------
public slots:
    void setPrefs(QObject *sender);
    void selectLevelTab(QObject *sender);
    void selectSoundTab(QObject *sender);
    void changeFontType(QObject *sender);
    void changeStringChange(QObject *sender);
    void changeScrollingDirection(QObject *sender);
    void changeResmart(QObject *sender);
    void changeCheckAtStartup(QObject *sender);
    void changeFitFont(QObject *sender);
    void changeFactor(QObject *sender);
    void changeRepeatText(QObject *sender);
    void priorityMenuOpen(QObject *sender);
    void setTerminatorColorDefault(QObject *sender);
    void setFullscreenColorDefault(QObject *sender);
    void makeWindowTextured(QObject *sender);
    void orderFrontTheFontPanel(QObject *sender);
    void restoreDefaultFont(QObject *sender);

    // ---- the exercise font's fit (the customise mode: CustomiseMode) ------------------
public:
    // The height of the typing line's one-space string in a font (tests may
    // replace the measurement).
    std::function<double(const FontValue &)> measureSpaceHeight;

    // ---- toolbar, update check, web links and layout alerts --------------------------
    // (toolbar)
public:
    // The end of launching: ends the "launching" state (Lifecycle::launching) and
    // gives the main window its toolbar.
    void applicationDidFinishLaunching();
public slots:
    // The menu command and the customise items of the toolbar (forwards to it).
    void toggleToolbar(QObject *sender);
    void runToolbarCustomizationPalette(QObject *sender);
    void toAddLayout(QObject *sender);
    void checkForUpdates(QObject *sender);
    void goToProductPage(QObject *sender);
    void regIt(QObject *sender);
    void sendMail(QObject *sender);
public:

    // ---- agreement text, help documents and the About window --------------------------
    // (documents)
public slots:
    void licenseSave(QObject *sender);         // saves the agreement text as RTF
    void showRTF(QObject *sender);             // the help panel; the sender's "tag" picks the document
    void showAbout(QObject *sender);
public:

    // ---- statistics history and session close -----------------------------------------
    // (history)
public slots:
    // The clear-history control of the preferences panel: a confirmation sheet.
    void resetHistory(QObject *sender);

    // ---- problems with the user's files ------------------------------------------------
    // (file notices)
public:
    // The settings to disk; a failure is told as a file notice.  False when it failed.
    bool syncSettings();

    // The session log, the reports, the statistics history and the run log.
public:
    SessionRecord &sessionRecord() { return *sessionRecord_; }
    const SessionRecord &sessionRecord() const { return *sessionRecord_; }
private:
    std::unique_ptr<SessionRecord> sessionRecord_;

private:
    ProgramState programState_;

    // ---- the concerns that own their state ---------------------------------------------
public:
    // The sound slots, the sounds switch and the player.
    Sounds &sounds() { return *sounds_; }
    const Sounds &sounds() const { return *sounds_; }
    // The keyboard layout: the service, the current map and translation, the
    // names, the layout watch.
    KeyboardLayout &keyboardLayout() { return *keyboardLayout_; }
    const KeyboardLayout &keyboardLayout() const { return *keyboardLayout_; }
    // The keyboard-type chooser: the start-up's detection, the question, the answer kept.
    KeyboardTypeChooser &keyboardTypeChooser() { return *keyboardTypeChooser_; }
    // The key that accepts a finished line, chosen from its menu.
    LineTerminator &lineTerminator() { return *lineTerminator_; }
    // Problems with the user's files, told and waiting to be shown.
    FileNotices &fileNotices() { return *fileNotices_; }
    const FileNotices &fileNotices() const { return *fileNotices_; }
    // The update check and the web links.
    UpdateCheckAndWebLinks &updateCheckAndWebLinks() { return *updateCheckAndWebLinks_; }
    const UpdateCheckAndWebLinks &updateCheckAndWebLinks() const { return *updateCheckAndWebLinks_; }
    // The agreement, the help documents and the About window.
    Documents &documents() { return *documents_; }
    const Documents &documents() const { return *documents_; }

    // The imported text being typed: its text, its lines' source and context, where it came from.
    ImportedText &importedText() { return *importedText_; }
    const ImportedText &importedText() const { return *importedText_; }
    // What is done with it: its import, its lines, its source-text panel.
    TextImporter &textImporter() { return *textImporter_; }
    const TextImporter &textImporter() const { return *textImporter_; }
    TextMode &textMode() { return *textMode_; }
    const TextMode &textMode() const { return *textMode_; }
    SourceTextPanel &sourceTextPanel() { return *sourceTextPanel_; }
    const SourceTextPanel &sourceTextPanel() const { return *sourceTextPanel_; }
private:
    std::unique_ptr<Sounds> sounds_;
    std::unique_ptr<ImportedText> importedText_;
    std::unique_ptr<SourceTextPanel> sourceTextPanel_;
    std::unique_ptr<TextImporter> textImporter_;
    std::unique_ptr<TextMode> textMode_;
    std::unique_ptr<class Toolbar> toolbar_;
    std::unique_ptr<FileNotices> fileNotices_;
    std::unique_ptr<UpdateCheckAndWebLinks> updateCheckAndWebLinks_;
    std::unique_ptr<Documents> documents_;
    std::unique_ptr<class LevelBook> levelBook_;
    std::unique_ptr<class CustomiseMode> customiseMode_;
    std::unique_ptr<class Lessons> lessons_;
    std::unique_ptr<class PreferencesPanel> preferencesPanel_;
    std::unique_ptr<KeyboardLayout> keyboardLayout_;
    std::unique_ptr<KeyboardTypeChooser> keyboardTypeChooser_;
    std::unique_ptr<LineTerminator> lineTerminator_;

public:
    // The program's life: the version, the rebuild, the start-up's About
    // window, the appearance, the running fade or slide, the quit's progress.
    Lifecycle &lifecycle() { return *lifecycle_; }
    const Lifecycle &lifecycle() const { return *lifecycle_; }

    // The line on screen: the rendered line, the typing clock, the wrong-key
    // blink, the pointers' rest heights.
    TypingLine &typingLine() { return *typingLine_; }
    const TypingLine &typingLine() const { return *typingLine_; }

private:
    std::unique_ptr<Lifecycle> lifecycle_ = std::make_unique<Lifecycle>();

public:
    // The drawer's content size, kept when the keyboards are built.
    QSize drawerSize() const { return drawerSize_; }
    // The desktop asked the program to hide and it has not become active since.
    bool hideRequested() const { return hideRequested_; }
private:
    QSize drawerSize_;
    bool hideRequested_ = false;

public:
    // The housekeeping timer and its tick, the metronome's beat and controls, the
    // clipboard watch and the drawer drag.
    Housekeeping &housekeeping() { return *housekeeping_; }
    const Housekeeping &housekeeping() const { return *housekeeping_; }
private:
    std::unique_ptr<Housekeeping> housekeeping_;
    std::unique_ptr<TypingLine> typingLine_ = std::make_unique<TypingLine>();
};

// The one controller of the running program (set while it exists).
Controller *theController();
