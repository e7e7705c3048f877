#pragma once
// The central controller: the program's composition.  It makes the parts that
// own their state (the settings keeper, the program state, the sounds, the
// keyboards, the window and drawer, the start-up's stages, the lessons and the
// customise mode, the line start and the typing session, the imported text,
// the session record, the quit, ...), hands each its collaborators, connects
// them and hands them out; the controls are wired to their owners
// (Interface.cpp).  Each part lives in the folder of its concern under app/
// (typing/, lessons/, texts/, keyboards/, record/, quit/, window/, startup/,
// settings/).
//
// The stages of the fades, slides and drawer moves continue through
// single-shot connections to the signals of the running animation and of the
// drawer.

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

#include "app/ApplicationDelegate.h"
#include "app/views/Views.h"
#include "app/ProgramState.h"
#include "app/Lifecycle.h"
#include "app/Sounds.h"
#include "app/typing/Housekeeping.h"
#include "app/keyboards/KeyboardLayout.h"
#include "app/keyboards/KeyboardTypeChooser.h"
#include "app/keyboards/LineTerminator.h"
#include "app/keyboards/VisualKeyboards.h"
#include "app/settings/SettingsKeeper.h"
#include "app/typing/TypingLine.h"
#include "app/texts/ImportedText.h"
#include "app/texts/SourceTextPanel.h"
#include "app/texts/TextImporter.h"
#include "app/texts/TextMode.h"
#include "engine/KeyGuidance.h"
#include "settings/Settings.h"

class SettingsStore;
class SessionRecord;
class FileNotices;
class UpdateCheckAndWebLinks;
class Documents;
class WindowAndDrawer;
class ClosingAnimation;
class StartUpStages;
class QuitSequence;

class Controller : public QObject, public ApplicationDelegate {
    Q_OBJECT
    friend class Interface;      // fills the views in when it has made the windows
public:
    // Creates the controller with its start values, its own signal connections,
    // factory levels and settings, and the support folder.  Touches no window.
    explicit Controller(QObject *parent = nullptr);
    ~Controller() override;

    // What the program is doing and the visual keyboard's label sizes; the
    // windows that read it are given it when made.
    ProgramState &programState() { return programState_; }
    // The windows' views, as the interface filled them in (none before): the
    // way to a window's controls.
    const Views &views() const { return views_; }
    const ProgramState &programState() const { return programState_; }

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
    void startUp();                       // after the interface is connected
    void setUpInterface();   // the first phase of startUp (tests set up the interface alone)
    // The settings and their store: the load with the crash check, the
    // settings shown, the restore-defaults alert, the save at quit.
    SettingsKeeper &settingsKeeper() { return *settingsKeeper_; }
    const SettingsKeeper &settingsKeeper() const { return *settingsKeeper_; }
    // The settings as loaded and changed since, the keys the last load set
    // back to factory values, and the store they are loaded from and saved to.
    const Settings &settings() const { return settingsKeeper_->settings(); }
    // Every change of a setting after the load, told with its key.
    SettingsChanges &settingsChanges() { return settingsKeeper_->settingsChanges(); }
    // The settings with no change told: a test arranges its state with them.
    Settings &settingsToArrange() { return settingsKeeper_->settingsToArrange(); }
    const QStringList &settingsRepairs() const { return settingsKeeper_->settingsRepairs(); }
    SettingsStore *settingsStore() const { return settingsKeeper_->settingsStore(); }

    // ---- keyboards -------------------------------------------------------------
    // The drawer's keyboards and the wall: their build and rebuild for the
    // current layout, the visual keyboard's labels, the exercise font's fit,
    // the drawer's size, the toolbar's Add Language/Layout.
    VisualKeyboards &visualKeyboards() { return *visualKeyboards_; }
    const VisualKeyboards &visualKeyboards() const { return *visualKeyboards_; }

    // ---- application delegate ----------------------------------------------
    // Activation and the key window go to the window and drawer; a terminate
    // request is marked in the program state and answered by the quit
    // sequence.
    void applicationWillBecomeActive() override;
    void applicationWillResignActive() override;
    void windowDidBecomeKey(QWidget *keyWindow) override;
    void applicationTerminateRequested(bool fromOutside) override;
    bool applicationShouldTerminate() override;
    // A file opened from the desktop goes to the text import, which knows
    // whether the program is still launching.
    bool applicationOpenFile(const QString &path) override;
    // A second launch handed over its files, or asked us to come to the front.
    void handOver(const QStringList &files);

    // ---- the parts -------------------------------------------------------------------
    // The start-up's stages: the busy beginning, the appearance, the agreement,
    // the fades and the first line at their end.
    StartUpStages &startUpStages() { return *startUpStages_; }
    // The main window's requests, the wall, the Window menu, the
    // drawer's toggle, guards and preferences, the windows as the application
    // is activated, hidden and reopened.
    WindowAndDrawer &windowAndDrawer() { return *windowAndDrawer_; }
    // The quit commands and the closing animation with its stages.
    ClosingAnimation &closingAnimation() { return *closingAnimation_; }
    // The line start: the next line brought in, the start of typing.
    class LineStart &lineStart() { return *lineStart_; }
    // The one alert of a line start and its answers.
    class LineStartAlert &lineStartAlert() { return *lineStartAlert_; }
    // The line on screen: its placing and pointers, the finger hints, the
    // clock fields, the wrong-key blink.
    class LineOnScreen &lineOnScreen() { return *lineOnScreen_; }
    // The typing line's placing and the pointers over it (the line on screen's).
    class LinePlacement &linePlacement();
    // The typing engine, made with the controller: it owns the line being
    // typed, the cursor, the exercise and session counters and the per-key
    // statistics; everyone reads them there.
    class TypingEngine &engine();
    const class TypingEngine &engine() const;
    // The typing session: the key presses of a line, its end at the
    // terminator, the wrong-key blink, the typing priority, the fold of the
    // counters and the session's interruption by a layout change.
    class TypingSession &typingSession() { return *typingSession_; }
    const class TypingSession &typingSession() const { return *typingSession_; }
    // The session's interruption by a layout or appearance change.
    class SessionInterruption &sessionInterruption() { return *sessionInterruption_; }
    // The answer to a terminate request and the quit-time sequence.
    QuitSequence &quitSequence() { return *quitSequence_; }
    // The end of launching: ends the "launching" state (Lifecycle::launching) and
    // gives the main window its toolbar.
    void applicationDidFinishLaunching() override;

    // The session log, the reports, the statistics history and the run log.
    SessionRecord &sessionRecord() { return *sessionRecord_; }
    const SessionRecord &sessionRecord() const { return *sessionRecord_; }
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
    // The program's life: the version, the rebuild, the start-up's About
    // window, the appearance, the running fade or slide, the quit's progress.
    Lifecycle &lifecycle() { return *lifecycle_; }
    const Lifecycle &lifecycle() const { return *lifecycle_; }

    // The line's state (the line on screen's): the rendered line, the typing
    // clock, the wrong-key blink, the pointers' rest heights.
    TypingLine &typingLine() { return *typingLine_; }
    const TypingLine &typingLine() const { return *typingLine_; }

    // The housekeeping timer and its tick, the metronome's beat and controls, the
    // clipboard watch and the drawer drag.
    Housekeeping &housekeeping() { return *housekeeping_; }
    const Housekeeping &housekeeping() const { return *housekeeping_; }

signals:
    // Asks for the closing animation (the quit and the session interruption).
    void closingAnimationRequested();
    // Asks for the next exercise line (the end of a line, of the start-up, of
    // the customise mode; the apply of a chosen start).
    void nextLineRequested();

private:
    // The keyboard type is known (asked or detected): the start-up goes on.
    void keyboardTypeKnown();
    // The temporary files that writes of a killed run left, beside each file
    // the program writes.
    void removeLeftTemporaries();
    // The settings to disk; a failure is told as a file notice.  False when it failed.
    bool syncSettings() { return settingsKeeper_->syncSettings(); }
    // The signals the controller follows: the main window's keys and the
    // program's activation (the clipboard is followed from the creation).
    void connectSignals();
    // What a part asks of the parts made after it: its signals, connected at
    // the end of the creation.
    void connectParts();

    // The parts (destroyed in the reverse order).
    std::unique_ptr<SettingsKeeper> settingsKeeper_;
    std::unique_ptr<VisualKeyboards> visualKeyboards_;
    std::unique_ptr<StartUpStages> startUpStages_;

    std::unique_ptr<WindowAndDrawer> windowAndDrawer_;
    std::unique_ptr<ClosingAnimation> closingAnimation_;

    std::unique_ptr<class LineOnScreen> lineOnScreen_;
    std::unique_ptr<class LineBuilder> lineBuilder_;
    std::unique_ptr<class LineStartAlert> lineStartAlert_;
    std::unique_ptr<class LineStart> lineStart_;

    std::shared_ptr<class TypingEngine> typingEngine;
    std::unique_ptr<class TypingSession> typingSession_;
    std::unique_ptr<class SessionInterruption> sessionInterruption_;

    std::unique_ptr<QuitSequence> quitSequence_;

    std::unique_ptr<SessionRecord> sessionRecord_;

    ProgramState programState_;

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

    std::unique_ptr<Lifecycle> lifecycle_ = std::make_unique<Lifecycle>();

    Views views_;
    std::unique_ptr<Housekeeping> housekeeping_;
    std::unique_ptr<TypingLine> typingLine_ = std::make_unique<TypingLine>();
};
