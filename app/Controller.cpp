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
#include "app/typing/FingerGuide.h"
#include "app/typing/LinePlacement.h"
#include "app/typing/LineStart.h"
#include "app/typing/TypingSession.h"
#include "platform/KeyboardType.h"
#include "widgets/Controls.h"

#include <utility>
#include "app/Toolbar.h"
#include "app/record/SessionRecord.h"
#include "engine/TypingEngine.h"
#include "engine/ZeroWidthSteps.h"
#include "platform/ClipboardWatch.h"
#include "platform/Paths.h"
#include "platform/OutputMute.h"
#include "text/Random.h"
#include "platform/SettingsStore.h"
#include "platform/SoundPlayer.h"
#include "platform/Timer.h"

#include <ctime>


Controller::Controller(QObject *parent) : QObject(parent)
{
    // The settings first: every concern below takes them.
    settingsKeeper_ = std::make_unique<SettingsKeeper>(
        programState(), lifecycle(), controls(), views(),
        SettingsKeeper::Later{.sounds = [this]() -> Sounds & { return sounds(); },
                              .fileNotices = [this]() -> FileNotices & { return fileNotices(); },
                              .importedText = [this]() -> ImportedText & { return importedText(); },
                              .keyboardLayout = [this]() -> KeyboardLayout & { return keyboardLayout(); },
                              .housekeeping = [this]() -> Housekeeping & { return housekeeping(); },
                              .sessionRecord = [this]() -> SessionRecord & { return sessionRecord(); },
                              .levelBook = [this]() -> LevelBook & { return levelBook(); },
                              .toolbar = [this]() -> Toolbar & { return toolbar(); }});
    sounds_ = std::make_unique<Sounds>(settingsChanges());
    fileNotices_ = std::make_unique<FileNotices>(controls(), *sounds_);
    importedText_ = std::make_unique<ImportedText>(settingsChanges());
    settingsChanges().set(Setting::countDown, 10);

    Random::seed(uint32_t(std::time(nullptr)));

    settingsChanges().set(Setting::stringTerminator, 0);

    // The typing engine lives as long as the controller.  Zero-width
    // characters of a text get a space of their own while typed.
    typingEngine = std::make_shared<TypingEngine>();
    typingEngine->setAfterKeyHook(&ZeroWidthSteps::run);
    // The typing clock runs on the monotonic clock of the timers (the tests'
    // manual clock while they drive the program).
    typingEngine->setClock([] { return TimerDriver::now(); });
    keyboardLayout_ = std::make_unique<KeyboardLayout>(*typingEngine, settings().keyboardType);
    // The housekeeping timer and its tick; what the tick asks of the concerns
    // made after it is handed in as functions.
    housekeeping_ = std::make_unique<Housekeeping>(
        this,
        Housekeeping::Parts{settingsChanges(), programState(), sounds(), keyboardLayout(), fileNotices(), lifecycle(),
                            controls(), views()},
        Housekeeping::Steps{.runClock = [this] { typingSession().runClock(); },
                            .takeEditedLevel = [this] { lessons().takeEditedLevel(); },
                            .followClipboard = [this](bool hasText) { toolbar().followClipboard(hasText); },
                            .showAppearance = [this] { startUpStages().showAppearance(); },
                            .changeLayout = [this] { typingSession().changeLayout(this); }});
    windowAndDrawer_ = std::make_unique<WindowAndDrawer>(settingsChanges(), programState(), sounds(), housekeeping(),
                                                         controls(), views(), [this] { return visualKeyboards().drawerSize(); });

    sessionRecord_ = std::make_unique<SessionRecord>(SessionRecord::Parts{
        settingsChanges(), keyboardLayout().map(), controls(), views(), *fileNotices_, *sounds_, *typingEngine, typingLine(),
        programState(), keyboardLayout()});
    settingsChanges().set(Setting::font, FontValue{Fonts::proportional, 50.1});

    preferencesPanel_ = std::make_unique<PreferencesPanel>(
        controls(), views(), settingsChanges(), programState(), sounds(),
        PreferencesPanel::Steps{.quit = [this] { closingAnimation().quit(); }});
    levelBook_ = std::make_unique<LevelBook>(settingsChanges());
    customiseMode_ = std::make_unique<CustomiseMode>(
        settingsChanges(), programState(), levelBook(), importedText(), sessionRecord(), engine(), keyboardLayout(),
        housekeeping(), lifecycle(), controls(), views(),
        CustomiseMode::Steps{
            .setBusy = [this](bool busy, BusyControls controls) { windowAndDrawer().setBusy(busy, controls); },
            .closeSourceText =
                [this] { sourceTextPanel().closeSourceText(SourceTextPanel::ToolbarDuringResize::HiddenOutsideCustomiseMode); },
            .abandonTypingLine = [this] { typingSession().abandonTypingLine(); },
            .foldExerciseCounters = [this] { typingSession().foldExerciseCounters(true); },
            .homeLabelling = [this] { visualKeyboards().homeLabelling(); },
            .startHousekeeping = [this] { housekeeping().start(); },
            .lineFrame = [this](const QWidget *field) { return linePlacement().lineFrame(field); },
            .setLineFrame = [this](QWidget *field, const LineLayout::Frame &frame) { linePlacement().setLineFrame(field, frame); },
            .loadPassedText = [this] { textImporter().loadText(TextOrigin::PassThrough); },
            .takePendingFactor = [this] { preferencesPanel().takePendingFactor(); },
            .takeChosenFont = [this](const FontValue &chosen) { visualKeyboards().takeChosenFont(chosen); },
        });
    connect(customiseMode_.get(), &CustomiseMode::nextLineRequested, this, &Controller::nextLineRequested);
    lessons_ = std::make_unique<Lessons>(settingsChanges(), levelBook(), importedText(), sessionRecord(), sounds(), programState(),
                                         keyboardLayout(), controls(), views(), [this] { customiseMode().customize(); });

    keyboardTypeChooser_ = std::make_unique<KeyboardTypeChooser>(
        settingsChanges(), keyboardLayout(), lifecycle(), sounds(), fileNotices(), controls(), views(),
        KeyboardTypeChooser::Steps{.keyboardTypeKnown = [this] { keyboardTypeKnown(); },
                                   .quit = [this] { closingAnimation().quit(); }});
    lineTerminator_ = std::make_unique<LineTerminator>(
        settingsChanges(), engine(), controls(), [this](int terminator) { typingSession().labelTerminator(terminator); });

    settingsKeeper().registerFactorySettings();
    toolbar_ = std::make_unique<Toolbar>(*settingsStore(), settingsChanges(), programState(),
                                         [this](QAction *item, const QString &identifier) {
                                             Interface::wireToolbarItem(*this, item, identifier);
                                         });
    updateCheckAndWebLinks_ =
        std::make_unique<UpdateCheckAndWebLinks>(controls(), views(), settingsChanges(), programState(), sounds(), toolbar(), lessons());
    documents_ = std::make_unique<Documents>(
        controls(), views(), settingsChanges(), lifecycle(), sounds(), toolbar(),
        Documents::Steps{.settingsStore = [this]() -> SettingsStore & { return *settingsStore(); },
                         .syncSettings = [this] { syncSettings(); },
                         .buildKeyboards = [this] { visualKeyboards().buildKeyboards(); }});

    // The drawer's keyboards and the wall; the build fills in their controls.
    visualKeyboards_ = std::make_unique<VisualKeyboards>(
        settingsChanges(), programState(), static_cast<InterfaceControls &>(*this), views(), keyboardLayout(), engine(),
        importedText(), levelBook(), lessons(), preferencesPanel(), toolbar(), documents(),
        VisualKeyboards::Steps{.fadeIn = [this] { startUpStages().fadeIn(); },
                               .wallClickedAway = [this] { windowAndDrawer().wallClickedAway(); },
                               .setBusy = [this](bool busy, BusyControls controls) { windowAndDrawer().setBusy(busy, controls); }});

    // The imported text's operations: its source-text panel, its import, its lines.
    sourceTextPanel_ = std::make_unique<SourceTextPanel>(
        controls(), views(), settingsChanges(), programState(), importedText(), sounds(), toolbar(), lifecycle(),
        SourceTextPanel::LineSteps{[this] { visualKeyboards().homeLabelling(); }, [this] { typingSession().abandonTypingLine(); },
                                   [this](bool busy, BusyControls controls) { windowAndDrawer().setBusy(busy, controls); }});
    connect(sourceTextPanel_.get(), &SourceTextPanel::nextLineRequested, this, &Controller::nextLineRequested);
    textImporter_ = std::make_unique<TextImporter>(controls(), views(), settings(), programState(), importedText(), levelBook(),
                                                   sounds(), toolbar(), sourceTextPanel(), [this] { customiseMode().customize(); });
    textMode_ = std::make_unique<TextMode>(controls(), settings(), importedText(), levelBook(), keyboardLayout(),
                                           engine(), sessionRecord(), fileNotices(), textImporter(),
                                           [this](bool resetBrownString) {
                                               typingSession().foldExerciseCounters(resetBrownString);
                                           });

    // The typing line's placing and the finger hints.
    linePlacement_ = std::make_unique<LinePlacement>(controls(), views(), settings(), importedText(), keyboardLayout(), textMode());
    fingerGuide_ = std::make_unique<FingerGuide>(programState(), typingLine());
    // The typing session: the key presses of a line, its end, the blink, the
    // typing priority and the session's interruption.
    typingSession_ = std::make_unique<TypingSession>(
        TypingSession::Parts{settings(), programState(), sounds(), engine(), typingLine(), importedText(),
                             keyboardLayout(), textMode(), sessionRecord(), levelBook(), lessons(), lifecycle(),
                             housekeeping(), linePlacement(), fingerGuide(), controls(), views()},
        TypingSession::Steps{
            .setButtonLabel = [this](int index, const QString &title, int size) { visualKeyboards().setButtonLabel(index, title, size); },
            .setBusy = [this](bool busy, BusyControls controls) { windowAndDrawer().setBusy(busy, controls); },
        });
    connect(typingSession_.get(), &TypingSession::nextLineRequested, this, &Controller::nextLineRequested);
    connect(typingSession_.get(), &TypingSession::closingAnimationRequested, this,
            &Controller::closingAnimationRequested);

    // The answer to a terminate request; the quit commands and the closing
    // animation, which the quit's answer and the session interruption ask for.
    quitSequence_ = std::make_unique<QuitSequence>(
        settings(), programState(), lifecycle(), sessionRecord(), fileNotices(), sounds(), controls(), views(),
        QuitSequence::Steps{.settingsStore = [this]() -> SettingsStore & { return *settingsStore(); },
                            .saveSettings = [this] { settingsKeeper().saveSettings(); },
                            .restoreFactorySettingsAtQuit = [this] { settingsKeeper().restoreFactorySettingsAtQuit(); },
                            .syncSettings = [this] { syncSettings(); }});
    connect(quitSequence_.get(), &QuitSequence::closingAnimationRequested, this, &Controller::closingAnimationRequested);
    closingAnimation_ = std::make_unique<ClosingAnimation>(
        settingsChanges(), programState(), lifecycle(), engine(), importedText(), keyboardLayout(), toolbar(), sounds(),
        housekeeping(), sourceTextPanel(), windowAndDrawer(), controls(), views(),
        ClosingAnimation::Steps{.abandonTypingLine = [this] { typingSession().abandonTypingLine(); },
                                .restart = [this] { visualKeyboards().restart(); },
                                .terminateAfterAnimation = [this] { quitSequence().terminateAfterAnimation(); }});
    connect(this, &Controller::closingAnimationRequested, closingAnimation_.get(), &ClosingAnimation::start);
    startUpStages_ = std::make_unique<StartUpStages>(settingsChanges(), programState(), lifecycle(), keyboardLayout(), toolbar(),
                                                     documents(), updateCheckAndWebLinks(), sessionRecord(),
                                                     windowAndDrawer(), controls(), views(), [this] { return visualKeyboards().drawerSize(); });
    connect(startUpStages_.get(), &StartUpStages::nextLineRequested, this, &Controller::nextLineRequested);
    // The line start.
    lineStart_ = std::make_unique<LineStart>(
        LineStart::Parts{controls(), views(), settingsChanges(), programState(), importedText(), levelBook(), keyboardLayout(), engine(),
                         typingLine(), textMode(), textImporter(), sourceTextPanel(), lifecycle(), housekeeping(),
                         sounds(), toolbar(), documents(), linePlacement(), fingerGuide()},
        LineStart::Steps{.setBusy = [this](bool busy, BusyControls controls) { windowAndDrawer().setBusy(busy, controls); },
                         .startTypingLine = [this] { typingSession().startTypingLine(); },
                         .showClock = [this](const QString &status, const QColor &colour) { typingSession().showClock(status, colour); },
                         .settingsStore = [this] { return settingsStore(); }});
    connect(this, &Controller::nextLineRequested, lineStart_.get(), &LineStart::startNextLine);

    // The folder for history and imports, with any missing parents: on a fresh
    // account ~/.local/share may not exist yet.
    Paths::createSupportFolder();

    ClipboardWatch::follow(this, [this](bool hasText) { housekeeping().clipboardChanged(hasText); });
}

// The typing engine, made with the controller.
TypingEngine &Controller::engine() { return *typingEngine; }

const TypingEngine &Controller::engine() const { return *typingEngine; }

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

