#include "app/Controller.h"
#include "app/FileNotices.h"
#include "app/UpdateCheckAndWebLinks.h"
#include "app/Documents.h"

#include "app/Application.h"
#include "app/Interface.h"
#include "app/lessons/LevelBook.h"
#include "app/lessons/Lessons.h"
#include "app/lessons/CustomiseMode.h"
#include "app/PreferencesPanel.h"
#include "app/keyboards/KeyboardTypeChooser.h"
#include "app/quit/ClosingAnimation.h"
#include "app/quit/QuitSequence.h"
#include "app/startup/StartUpStages.h"
#include "app/window/WindowAndDrawer.h"
#include "keyboard/KeyboardGeometry.h"
#include "app/typing/LineBuilder.h"
#include "app/typing/LineOnScreen.h"
#include "app/typing/LineStartAlert.h"
#include "app/typing/LineStart.h"
#include "app/typing/TypingSession.h"
#include "app/typing/SessionInterruption.h"
#include "app/MainWindow.h"
#include "app/PromptField.h"
#include "app/SourceTextView.h"
#include "app/views/MainWindowView.h"
#include "app/views/SourceTextStrip.h"
#include "app/views/PreferencesView.h"
#include "widgets/Appearance.h"

#include <utility>
#include "app/Toolbar.h"
#include "app/record/SessionRecord.h"
#include "engine/TypingEngine.h"
#include "engine/ZeroWidthSteps.h"
#include "platform/ClipboardWatch.h"
#include "platform/CrashMark.h"
#include "platform/Paths.h"
#include "platform/RecentDocuments.h"
#include "platform/SettingsStore.h"
#include "platform/SoundPlayer.h"
#include "platform/Timer.h"
#include "platform/UserFile.h"

#include <QDateTime>
#include <QGuiApplication>

namespace {

// The typing engine.  Zero-width characters of a text get a space of their
// own while typed; the typing clock runs on the monotonic clock of the timers
// (the tests' manual clock while they drive the program).
std::shared_ptr<TypingEngine> makeTypingEngine()
{
    auto engine = std::make_shared<TypingEngine>();
    engine->setAfterKeyHook(&ZeroWidthSteps::run);
    engine->setClock([] { return TimerDriver::now(); });
    return engine;
}

}

Controller::Controller(QObject *parent) : QObject(parent)
{
    // The settings first: every concern below takes them.
    settingsKeeper_ = std::make_unique<SettingsKeeper>(programState(), lifecycle());
    sounds_ = std::make_unique<Sounds>(settingsChanges(), views());
    fileNotices_ = std::make_unique<FileNotices>(views(), *sounds_);
    importedText_ = std::make_unique<ImportedText>(settingsChanges());

    // The typing engine lives as long as the controller.
    typingEngine = makeTypingEngine();
    keyboardLayout_ = std::make_unique<KeyboardLayout>(*typingEngine, settings().keyboardType);
    // The housekeeping timer and its tick (its timers are the controller's).
    housekeeping_ = std::make_unique<Housekeeping>(
        this, Housekeeping::Parts{settingsChanges(), programState(), sounds(), keyboardLayout(), fileNotices(),
                                  lifecycle(), views()});
    windowAndDrawer_ = std::make_unique<WindowAndDrawer>(settingsChanges(), programState(), sounds(), housekeeping(), views());

    sessionRecord_ = std::make_unique<SessionRecord>(SessionRecord::Parts{
        settingsChanges(), keyboardLayout().map(), views(), *fileNotices_, *sounds_, *typingEngine, typingLine(),
        programState(), keyboardLayout()});

    preferencesPanel_ =
        std::make_unique<PreferencesPanel>(views(), settingsChanges(), programState(), lifecycle(), sounds());
    levelBook_ = std::make_unique<LevelBook>(settingsChanges(), views());
    customiseMode_ = std::make_unique<CustomiseMode>(settingsChanges(), programState(), levelBook(), importedText(),
                                                     sessionRecord(), engine(), keyboardLayout(), housekeeping(),
                                                     lifecycle(), views());
    lessons_ = std::make_unique<Lessons>(settingsChanges(), levelBook(), importedText(), sessionRecord(), sounds(), programState(),
                                         keyboardLayout(), views());

    keyboardTypeChooser_ = std::make_unique<KeyboardTypeChooser>(settingsChanges(), keyboardLayout(), lifecycle(),
                                                                 sounds(), fileNotices(), views());
    lineTerminator_ = std::make_unique<LineTerminator>(settingsChanges(), engine(), views());

    settingsKeeper().registerFactorySettings();
    toolbar_ = std::make_unique<Toolbar>(*settingsStore(), settingsChanges(), programState(),
                                         [this](QAction *item, const QString &identifier) {
                                             Interface::wireToolbarItem(*this, item, identifier);
                                         });
    updateCheckAndWebLinks_ =
        std::make_unique<UpdateCheckAndWebLinks>(views(), settingsChanges(), programState(), sounds(), toolbar(), lessons());
    documents_ = std::make_unique<Documents>(views(), settingsKeeper(), lifecycle(), sounds(), toolbar());

    // The drawer's keyboards and the wall; the build fills in their controls.
    visualKeyboards_ = std::make_unique<VisualKeyboards>(settingsChanges(), programState(), views(), keyboardLayout(),
                                                         engine(), importedText(), levelBook(), lessons(),
                                                         preferencesPanel(), toolbar(), documents());

    // The imported text's operations: its source-text panel, its import, its lines.
    sourceTextPanel_ = std::make_unique<SourceTextPanel>(views(), settingsChanges(), programState(), importedText(),
                                                         sounds(), toolbar(), lifecycle());
    textImporter_ = std::make_unique<TextImporter>(views(), settings(), programState(), importedText(), levelBook(),
                                                   sounds(), toolbar(), sourceTextPanel());
    textMode_ = std::make_unique<TextMode>(views(), settings(), importedText(), levelBook(), keyboardLayout(),
                                           engine(), sessionRecord(), fileNotices(), textImporter());

    // The line on screen: its placing, the pointers and the finger hints.
    lineOnScreen_ = std::make_unique<LineOnScreen>(LineOnScreen::Parts{
        typingLine(), views(), settings(), programState(), importedText(), keyboardLayout(), textMode(),
        KeyboardGeometry::F});
    // The typing session: the key presses of a line, its end, the blink, the
    // typing priority and the session's interruption.
    typingSession_ = std::make_unique<TypingSession>(
        TypingSession::Parts{settings(), programState(), sounds(), engine(), lineOnScreen(), importedText(),
                             keyboardLayout(), textMode(), sessionRecord(), levelBook(), views()});
    sessionInterruption_ = std::make_unique<SessionInterruption>(SessionInterruption::Parts{
        programState(), lifecycle(), engine(), keyboardLayout(), levelBook(), sessionRecord(), housekeeping(), sounds(),
        views()});

    // The answer to a terminate request; the quit commands and the closing
    // animation, which the quit's answer and the session interruption ask for.
    quitSequence_ = std::make_unique<QuitSequence>(settingsKeeper(), programState(), lifecycle(), sessionRecord(),
                                                   fileNotices(), sounds(), views());
    closingAnimation_ = std::make_unique<ClosingAnimation>(
        settingsChanges(), programState(), lifecycle(), engine(), importedText(), keyboardLayout(), toolbar(), sounds(),
        housekeeping(), sourceTextPanel(), windowAndDrawer(), quitSequence(), views());
    startUpStages_ = std::make_unique<StartUpStages>(settingsChanges(), programState(), lifecycle(), keyboardLayout(), toolbar(),
                                                     documents(), updateCheckAndWebLinks(), sessionRecord(),
                                                     windowAndDrawer(), views());
    // The line start: the line builder, the alert of a line start and the line
    // coming in.
    lineBuilder_ = std::make_unique<LineBuilder>(LineBuilder::Parts{
        views(), settings(), importedText(), levelBook(), keyboardLayout(), engine(), textMode(), textImporter(),
        sourceTextPanel(), lifecycle(), lineOnScreen()});
    lineStartAlert_ = std::make_unique<LineStartAlert>(LineStartAlert::Parts{
        views(), settingsKeeper(), importedText(), keyboardLayout(), engine(), textImporter(), lifecycle(), sounds()});
    lineStart_ = std::make_unique<LineStart>(LineStart::Parts{views(), settings(), programState(), importedText(),
                                                              engine(), lifecycle(), sounds(), *lineBuilder_,
                                                              lineOnScreen(), lineStartAlert()});

    // The folder for history and imports, with any missing parents: on a fresh
    // account ~/.local/share may not exist yet.
    Paths::createSupportFolder();

    ClipboardWatch::follow(this, [this](bool hasText) { housekeeping().clipboardChanged(hasText); });
    connectParts();
}

// What a part asks of the parts made after it, connected once they are all
// made (a connection runs at once, in the order made here).
void Controller::connectParts()
{
    // The settings' file problems and the history put aside.
    connect(settingsKeeper_.get(), &SettingsKeeper::fileNoticeRequested, this,
            [this](const QString &file, const QString &message, const QString &details) {
                fileNotices().tell(file, message, details);
            });
    connect(settingsKeeper_.get(), &SettingsKeeper::historyAsideRequested, this,
            [this] { sessionRecord().keepHistoryAside(); });
    // The level list as saved, and the factory levels of a restore at the quit.
    connect(settingsKeeper_.get(), &SettingsKeeper::settingsSaved, this, [this] { levelBook().takeSavedLevels(); });
    connect(settingsKeeper_.get(), &SettingsKeeper::factoryLevelsRequested, lessons_.get(), &Lessons::takeFactoryLevels);
    // The next line, asked for by the end of a line, of the start-up, of the
    // customise mode and by an applied passage; the closing animation, asked
    // for by the quit's answer and the session interruption.
    connect(customiseMode_.get(), &CustomiseMode::nextLineRequested, this, &Controller::nextLineRequested);
    connect(sourceTextPanel_.get(), &SourceTextPanel::nextLineRequested, this, &Controller::nextLineRequested);
    connect(typingSession_.get(), &TypingSession::nextLineRequested, this, &Controller::nextLineRequested);
    connect(startUpStages_.get(), &StartUpStages::nextLineRequested, this, &Controller::nextLineRequested);
    connect(this, &Controller::nextLineRequested, lineStart_.get(), &LineStart::startNextLine);
    connect(sessionInterruption_.get(), &SessionInterruption::closingAnimationRequested, this,
            &Controller::closingAnimationRequested);
    connect(quitSequence_.get(), &QuitSequence::closingAnimationRequested, this, &Controller::closingAnimationRequested);
    connect(this, &Controller::closingAnimationRequested, closingAnimation_.get(), &ClosingAnimation::start);
    // The level the rules chose at a line's end.
    connect(typingSession_.get(), &TypingSession::levelChosenByRules, lessons_.get(), &Lessons::takeLevelOfRules);
    // The line's coming in and the start of typing.
    connect(lineStart_.get(), &LineStart::lineInPlace, startUpStages_.get(), &StartUpStages::lineInPlace);
    connect(lineStart_.get(), &LineStart::lineComingIn, this, [this] { housekeeping().restWhileLineComesIn(); });
    connect(lineStart_.get(), &LineStart::typingStarts, this, [this] { housekeeping().start(); });
    connect(lineStart_.get(), &LineStart::typingStarts, typingSession_.get(), &TypingSession::startTypingLine);
    // The keyboards built: the fade-in; the wall clicked away.
    connect(visualKeyboards_.get(), &VisualKeyboards::fadeInRequested, startUpStages_.get(), &StartUpStages::fadeIn);
    connect(visualKeyboards_.get(), &VisualKeyboards::wallClickedAway, windowAndDrawer_.get(),
            &WindowAndDrawer::wallClickedAway);
    // The typing session labels the visual keyboard's keys.
    connect(typingSession_.get(), &TypingSession::buttonLabelRequested, visualKeyboards_.get(),
            &VisualKeyboards::setButtonLabel);
    // An applied passage gives up the line being typed.
    connect(sourceTextPanel_.get(), &SourceTextPanel::homeLabellingRequested, visualKeyboards_.get(),
            &VisualKeyboards::homeLabelling);
    connect(sourceTextPanel_.get(), &SourceTextPanel::typingLineAbandonRequested, typingSession_.get(),
            &TypingSession::abandonTypingLine);
    // The line start shows the clock ready.
    connect(lineStart_.get(), &LineStart::clockShowRequested, typingSession_.get(), &TypingSession::showClock);
    // The keyboard type known, or the program quits at the chooser.
    connect(keyboardTypeChooser_.get(), &KeyboardTypeChooser::keyboardTypeKnown, this, &Controller::keyboardTypeKnown);
    connect(keyboardTypeChooser_.get(), &KeyboardTypeChooser::quitRequested, closingAnimation_.get(),
            &ClosingAnimation::quit);
    // The finished line's hint moves to a new terminator.
    connect(lineTerminator_.get(), &LineTerminator::terminatorLabelRequested, typingSession_.get(),
            &TypingSession::labelTerminator);
    // The agreement accepted: the keyboards and the wall are built.
    connect(documents_.get(), &Documents::keyboardsBuildRequested, visualKeyboards_.get(),
            &VisualKeyboards::buildKeyboards);
    // The customise mode entered or left for a level picked while typing and
    // for a text taken outside the mode; the fold after a stretch of text.
    connect(lessons_.get(), &Lessons::customizeRequested, customiseMode_.get(), &CustomiseMode::customize);
    connect(textImporter_.get(), &TextImporter::customizeRequested, customiseMode_.get(), &CustomiseMode::customize);
    connect(textMode_.get(), &TextMode::exerciseCountersFoldRequested, typingSession_.get(),
            &TypingSession::foldExerciseCounters);
    // The housekeeping tick: the typing clock, the edited level, the paste
    // item, the appearance's colours and then the rebuild it takes.
    Housekeeping *tick = housekeeping_.get();
    connect(tick, &Housekeeping::clockRunRequested, typingSession_.get(), &TypingSession::runClock);
    connect(tick, &Housekeeping::editedLevelTakeRequested, lessons_.get(), &Lessons::takeEditedLevel);
    connect(tick, &Housekeeping::clipboardFollowRequested, toolbar_.get(), &Toolbar::followClipboard);
    connect(tick, &Housekeeping::appearanceChanged, startUpStages_.get(), &StartUpStages::showAppearance);
    connect(tick, &Housekeeping::appearanceChanged, sessionInterruption_.get(), &SessionInterruption::changeLayout);
    // A new colour scheme told by the desktop's portal wakes a resting tick,
    // whose appearance watch then takes it.
    Appearance::followChanges([tick = QPointer<Housekeeping>(tick)] {
        if (tick)
            tick->wake();
    });
    // Between beats the tick may rest while the typing clock stands and no
    // level edit waits to be taken.
    tick->setRestCheck([this] { return !engine().clockRunning() && !levelBook().edited(); });
    // The customise mode on its way in and out.
    CustomiseMode *mode = customiseMode_.get();
    connect(mode, &CustomiseMode::sourceTextCloseRequested, this, [this] {
        sourceTextPanel().closeSourceText(SourceTextPanel::ToolbarDuringResize::HiddenOutsideCustomiseMode);
    });
    connect(mode, &CustomiseMode::typingLineAbandonRequested, typingSession_.get(), &TypingSession::abandonTypingLine);
    connect(mode, &CustomiseMode::exerciseCountersFoldRequested, typingSession_.get(),
            &TypingSession::foldExerciseCounters);
    connect(mode, &CustomiseMode::homeLabellingRequested, visualKeyboards_.get(), &VisualKeyboards::homeLabelling);
    connect(mode, &CustomiseMode::textLoadRequested, textImporter_.get(), &TextImporter::loadText);
    connect(mode, &CustomiseMode::pendingFactorRequested, preferencesPanel_.get(), &PreferencesPanel::takePendingFactor);
    connect(mode, &CustomiseMode::exerciseFontChosen, visualKeyboards_.get(), &VisualKeyboards::takeChosenFont);
    // The preferences: the restart a texture takes, the toolbar's default set.
    connect(preferencesPanel_.get(), &PreferencesPanel::quitRequested, closingAnimation_.get(), &ClosingAnimation::quit);
    connect(preferencesPanel_.get(), &PreferencesPanel::toolbarResetRequested, toolbar_.get(), &Toolbar::resetToDefaultSet);
    // The closing animation on its way.
    connect(closingAnimation_.get(), &ClosingAnimation::typingLineAbandonRequested, typingSession_.get(),
            &TypingSession::abandonTypingLine);
    connect(closingAnimation_.get(), &ClosingAnimation::restartRequested, visualKeyboards_.get(),
            &VisualKeyboards::restart);
}

// The typing engine, made with the controller.
TypingEngine &Controller::engine() { return *typingEngine; }

const TypingEngine &Controller::engine() const { return *typingEngine; }

LinePlacement &Controller::linePlacement() { return lineOnScreen().placement(); }

Controller::~Controller()
{
    typingLine().stopBlinkTimer();
    levelBook().stopCopyBlink();
    housekeeping().stop();
    lifecycle().stopAnimation();
}

// The end of launching: the main window gets its toolbar.
void Controller::applicationDidFinishLaunching()
{
    lifecycle().launchingFinished();
    toolbar().build();
}


// ---- the start-up ---------------------------------------------------------------

// From the loaded interface to the keyboards' build (the stages around it are
// StartUpStages').
void Controller::startUp()
{
    // Every window takes the appearance's palette before the first one shows.
    Appearance::usePalette(Appearance::isDark());
    setUpInterface();
    settingsKeeper().loadSettings();
    // What a quit of the last run could not tell is told now, and what a
    // killed run left half written goes.  A quit that could not save
    // the settings is told once: by its own notice, which says why, rather
    // than by its mark's, which the load has told.
    const QString settingsFile = settingsStore()->filePath();
    for (const FileNotices::Notice &notice : fileNotices().tellKept(FileNotices::keptPath()))
        if (notice.file == settingsFile && notice.message == SettingsKeeper::notSavedMessage())
            fileNotices().withdraw(CrashMark::unsavedPath(settingsFile));
    removeLeftTemporaries();
    startUpStages().beginStartUp();
    keyboardTypeChooser().detectKeyboardType();
    startUpStages().takeAppearance();
}

// A run killed while it wrote a file left that write's temporary file beside
// it.  Those of every file the program writes are removed, only those that
// have lain there since before this start: the lock is held, so no other
// Klavolo of the user's is writing them now.
void Controller::removeLeftTemporaries()
{
    const qint64 started = QDateTime::currentSecsSinceEpoch();
    sessionRecord().removeLeftTemporaries(started);
    QStringList paths = settingsStore()->pathsWritten();
    paths << CrashMark::runningPath(settingsStore()->filePath()) << keyboardLayout().answerPath()
          << RecentDocuments::listPath() << settingsKeeper().quitNotePath();
    for (const QString &path : std::as_const(paths))
        if (!path.isEmpty())
            UserFile::removeLeftTemporariesOf(path, started);
}

void Controller::setUpInterface()
{
    MainWindowView &mainView = *views().main;
    mainView.centreInvisibly();
    toolbar().attach(mainView.window(), mainView.commandItem(MainWindowView::Command::Toolbar));
    mainView.setUpShortcuts();
    // The source-text view: its menu items, font, tip and outlets, and its fields.
    mainView.setCommandEnabled(MainWindowView::Command::SourceText, false);
    mainView.checkCommand(MainWindowView::Command::SourceText, false);
    mainView.setCommandEnabled(MainWindowView::Command::PasteText, false);
    mainView.sourceStrip().setUpSourceText();
    // Rest heights of the pointers; a jolt moves a lower pointer 2 px down
    // and an upper pointer 2 px up.
    const auto [lower, upper] = mainView.pointerRestHeights();
    typingLine().takePointerRestHeights(float(lower), float(upper));
    // The source-text panel starts closed, placed in its room.
    sourceTextPanel().placeSourcePanel(MainWindowView::contentHeight);
    mainView.sourceStrip().closeSourceTextAtStart();
    mainView.withdrawLayoutSwitch();   // until another layout is offered
    views().preferences->selectTab(PreferencesView::Tab::First);   // the first tab is the one shown
    // Pop-up items keep the enabled state the program gives them (a combo box
    // never enables its items by itself).
    views().preferences->markRunLogSeparator();
    mainView.hidePointers();   // the pointers, moving and solid, wait for a line
    // The sound pop-ups offer the program's sounds, a custom entry and the
    // command that assigns a file.
    sounds().fillPopUps();
    // From here on the controller follows its signals (the copies among them).
    connectSignals();
    sounds().restoreDefaults();
    preferencesPanel().connectColourWells();   // and the colour panel when it is first shown
    mainView.makeTypingLine();
    // Menus that wait for the first line.
    using enum MainWindowView::Command;
    mainView.setCommandsEnabled({TypingMode, CustomiseMode, Minimise, SelectAllKeys, CopyLevel, PasteLevel,
                                 RestoreDefaultLevels, HelpMenu, ModeMenu, Preferences, ViewMenu, CheckForUpdates,
                                 TextMenu, LevelMenu, About, TypingMenu, WindowMenu, KeyboardDrawer},
                                false);
    mainView.setUpSpeedDisplay();   // the speed display appears after each finished line
}

// The signals the controller follows, connected once the interface is set up:
// the main window's key presses, the wall's click and the program becoming
// active (a file dropped on the prompt is wired with the controls).  (The clipboard is followed from
// the controller's creation.)
void Controller::connectSignals()
{
    MainWindow *window = views().main->window();
    connect(window, &MainWindow::keystroke, typingSession_.get(), &TypingSession::enterKeystroke);
    connect(window, &MainWindow::keySelected, lessons_.get(), &Lessons::selectPressedKey);
    connect(window, &MainWindow::keyRefused, lessons_.get(), &Lessons::refuseUnselectableKey);
    // After the application delegate's own answer to the change (Application).
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { housekeeping().bringBackWall(state); });
}

void Controller::keyboardTypeKnown()
{
    if (lifecycle().agreementAccepted()) {
        visualKeyboards().buildKeyboards();
        return;
    }
    // A new version: its agreement must be accepted first.
    settingsStore()->setString(QStringLiteral("VersionNumber"), QString());
    syncSettings();
    TickAnimation *animation = lifecycle().startAnimation(0.001, 1, {}, this);
    connect(animation, &TickAnimation::finished, startUpStages_.get(), &StartUpStages::showAgreementAfterFade,
            Qt::SingleShotConnection);
}

// ---- the application delegate ---------------------------------------------------

void Controller::applicationWillBecomeActive() { windowAndDrawer().applicationWillBecomeActive(); }

void Controller::applicationWillResignActive() { windowAndDrawer().applicationWillResignActive(); }

void Controller::windowDidBecomeKey(QWidget *keyWindow) { windowAndDrawer().windowDidBecomeKey(keyWindow); }

void Controller::applicationTerminateRequested(bool fromOutside)
{
    if (fromOutside)
        programState().quitAskedFromOutside();
    programState().terminateAsked();
}

bool Controller::applicationShouldTerminate()
{
    return quitSequence().applicationShouldTerminate(Application::instance()) == TerminateReply::Now;
}

bool Controller::applicationOpenFile(const QString &path)
{
    textImporter().openFromDesktop(path, lifecycle().launching());
    return true;
}

void Controller::handOver(const QStringList &files)
{
    for (const QString &path : files)
        applicationOpenFile(path);
    // A second start reopens the running program: its main window comes forward.
    const MainWindow *window = views().main ? views().main->window() : nullptr;
    windowAndDrawer().applicationShouldHandleReopen(Application::instance(), window && window->isVisible());
}
