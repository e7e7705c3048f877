// The line builder and the start of a line: the line is taken from an
// imported text or drawn from the level, rendered, its first keystroke guided
// on the visual keyboard (the finger guide), the line field placed below the
// typing strip with the pointers over its first character (the line
// placement); then the line slides in (or, for a horizontally scrolling text,
// goes on in place) and typing starts.

#include "app/typing/LineStart.h"
#include "app/views/MainWindowView.h"
#include "app/views/SourceTextStrip.h"
#include "app/views/Views.h"

#include "app/Documents.h"
#include "app/Lifecycle.h"
#include "app/ProgramState.h"
#include "app/Sounds.h"
#include "app/keyboards/KeyboardLayout.h"
#include "app/lessons/LevelBook.h"
#include "app/texts/ImportedText.h"
#include "app/texts/SourceTextPanel.h"
#include "app/texts/TextImporter.h"
#include "app/texts/TextMode.h"
#include "app/typing/FingerGuide.h"
#include "app/typing/Housekeeping.h"
#include "app/typing/LinePlacement.h"
#include "app/typing/TypingLine.h"
#include "settings/Settings.h"
#include "app/settings/SettingsChanges.h"
#include "app/settings/SettingsKeeper.h"
#include "app/views/DrawerView.h"

#include "program/UpdateCheck.h"
#include "app/MainWindow.h"
#include "app/SourceTextView.h"
#include "engine/TypingEngine.h"
#include "exercises/LevelModel.h"
#include "exercises/LineGenerator.h"
#include "exercises/LineLayout.h"
#include "exercises/LineRenderer.h"
#include "widgets/Alert.h"
#include "widgets/Drawer.h"
#include "text/Localization.h"
#include "platform/StartupTrace.h"

#include <utility>
#include "widgets/StyledTextField.h"
#include "widgets/TickAnimation.h"
#include "platform/WebPages.h"

#include <algorithm>
#include <QAction>
#include <QButtonGroup>
#include <QColor>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include <cstdlib>

namespace {

// The slide-in: the new line rises 60 pixels, 2 a tick, then one more tick
// ends it; a line that does not slide shows its final position at the first
// tick and ends at the second.
constexpr int slideHeight = 60;
constexpr double slideInterval = 0.5 / slideHeight;

using LineField = MainWindowView::LineField;

QColor darkGreen() { return QColor::fromRgbF(0, 0.5f, 0, 1); }

}

LineStart::LineStart(const Parts &parts, QObject *parent)
    : QObject(parent), views(parts.views), settings(parts.settingsKeeper.settings()), settingsKeeper(parts.settingsKeeper), programState(parts.programState),
      importedText(parts.importedText), levelBook(parts.levelBook), keyboardLayout(parts.keyboardLayout),
      engine(parts.engine), typingLine(parts.typingLine), textMode(parts.textMode), textImporter(parts.textImporter),
      sourceTextPanel(parts.sourceTextPanel), lifecycle(parts.lifecycle),
      sounds(parts.sounds), linePlacement(parts.linePlacement),
      fingerGuide(parts.fingerGuide)
{
}

// ---- the line builder ------------------------------------------------------------------------

void LineStart::startNextLine()
{
    if (!importedText.isFound() && !importedText.drop() && !importedText.lastString())
        sourceTextPanel.closeSourceText(SourceTextPanel::ToolbarDuringResize::HiddenOutsideCustomiseMode);   // a level line has no source text

    // Where the line comes from: an imported text (drop) or the level.
    textMode.runTextSteps();

    LineRenderer renderer = newLineRenderer();
    renderer.colourPhase = engine.colourPhase();
    renderer.lostCode = typingLine.lostCode();

    // A text line: the characters of the text mapped to keystrokes, cut at a
    // word boundary and cleaned of surplus blanks.
    RenderedLine line;
    const bool textLine = importedText.drop() && textMode.buildTextLine(renderer, line);
    if (!textLine)
        line = renderLevelLine(renderer);
    // The text may have ended inside the line (its last line).
    renderer.setup().drop = importedText.drop();
    renderer.setup().lastString = importedText.lastString();
    typingLine.keepLostCode(renderer.lostCode);

    // Display: the line's colours, the guidance for its first keystroke.
    renderer.finishColours(line);
    if (line.keystrokeCount() > 0)
        fingerGuide.guideKeystroke(std::abs(line.keys[0]), LineRenderer::isLostCharacter(line.string, 0));
    renderer.finishStart(line);
    typingLine.takeRenderedLine(line);

    // The line comes in as the engine's line, the cursor at its start, its
    // mistakes cleared; the clock waits for the start of typing.
    engine.showLine(line, importedText.drop(), importedText.lastString(), renderer.colourPhase);
    textImporter.updateAbandonTextItem();

    bringLineIn();
}

LineRenderer LineStart::newLineRenderer() const
{
    LineRenderer::Setup setup;
    setup.map = &keyboardLayout.map();
    setup.translate = keyboardLayout.translate();
    setup.keyboardType = settings.keyboardType;
    setup.drop = importedText.drop();
    setup.lastString = importedText.lastString();
    setup.isProportional = settings.mixedStringFont;
    setup.theFont = settings.font;
    setup.dark = lifecycle.darkAppearance();
    return LineRenderer(setup);
}

// The keys: drawn from the training set, favouring the level's new keys and
// the keys mistyped, rendered until the line is full, then cut.
RenderedLine LineStart::renderLevelLine(LineRenderer &renderer)
{
    renderer.setup().drop = importedText.drop();
    renderer.setup().lastString = importedText.lastString();
    LevelLineGenerator::Situation situation;
    situation.theLevel = settings.level;
    situation.levelInc = levelBook.levelInc();
    // The level's new keys that this layout types (the level may hold others).
    situation.newKeys = LevelModel::typableEntries(levelBook.newKeysOf(settings.level), [this](int slot) {
        return keyboardLayout.map().hasCharacter(slot);
    });
    situation.stati = engine.keyStatistics().stati;
    situation.selectedButtons = views.drawer->customisationKeysLit();
    for (int k = 0; k < LevelModel::keyCount; ++k)
        situation.F[size_t(k)] = fingerGuide.fingers()[size_t(k)];
    LevelModel::TrainingSet set = levelBook.trainingSet();

    LevelLineGenerator generator;
    const RenderedLine line = renderer.renderLevelLine(generator, set, situation);
    levelBook.setTrainingSet(set);
    return line;
}

// Hand-off: the line waits below the strip, the pointers over its first
// character; the housekeeping timer rests while the line comes in.  A
// scrolling text goes on in place, any other line slides in.
void LineStart::bringLineIn()
{
    const RenderedLine &line = engine.line();
    const double centre = linePlacement.placeLine(line.string, LineLayout::characterOfKeystroke(line, 0), true);
    if (!keyboardLayout.map().rightToLeft)
        linePlacement.placePointers(centre);
    emit lineComingIn();
    if (textMode.textLineScrolls() && !importedText.first()) {
        LineLayout::Frame frame = linePlacement.lineFrame(LineField::Typing);
        frame.y = 0;
        linePlacement.setLineFrame(LineField::Typing, frame);
        views.main->clearLineField(MainWindowView::LineField::Finished);
        beginTyping();
        return;
    }
    importedText.firstLineStarted();
    const int risenAtStart = settings.scrolling ? 0 : slideHeight - 2;
    const int ticks = (slideHeight - risenAtStart) / 2 + 1;
    // A step that comes late (or several ticks at once) still ends in place.
    TickAnimation *animation = lifecycle.startAnimation(slideInterval, ticks, [this, risenAtStart](int tick) {
        scrollIn(std::min(risenAtStart + 2 * tick, slideHeight));
    }, this);
    connect(animation, &TickAnimation::finished, this, &LineStart::lineSlidIn, Qt::SingleShotConnection);
}

// ---- the slide-in --------------------------------------------------------------------------------

void LineStart::scrollIn(int risen)
{
    // The new line rises from below while the finished one leaves at the top.
    LineLayout::Frame incoming = linePlacement.lineFrame(LineField::Typing);
    incoming.y = risen - LineLayout::containerHeight;
    linePlacement.setLineFrame(LineField::Typing, incoming);
    LineLayout::Frame outgoing = linePlacement.lineFrame(LineField::Finished);
    outgoing.y = risen;
    linePlacement.setLineFrame(LineField::Finished, outgoing);
    // Drawn with the next frame, once, whatever else this step changed.
    views.main->updateTypingStrip();
}

void LineStart::lineSlidIn()
{
    views.main->clearLineField(MainWindowView::LineField::Finished);
    beginTyping();
}

// ---- the start of typing ----------------------------------------------------------------------------

void LineStart::beginTyping()
{
    showSourceTextControls();
    enableTypingInterface();
    if (importedText.isWeb() || importedText.drop())
        openSourceTextOfImport();

    // After a forced quit the default sounds come back; the start-up's stages
    // take the line in place (the toolbar, the end of the first build).
    if (lifecycle.lastRunWasForcedToQuit())
        sounds.restoreDefaults();
    emit lineInPlace();

    showTypingStatus();
    views.main->focusTypingField();
    sounds.play(SoundSlot::Begin);
    showLineStartAlert();

    // The housekeeping timer runs again and the typing engine takes the line.
    emit typingStarts();
}

// The source-text controls by mode: a text line offers its source text, a
// level line has none.
void LineStart::showSourceTextControls()
{
    using Command = MainWindowView::Command;
    MainWindowView &main = *views.main;
    const bool textLine = importedText.drop() || importedText.lastString();
    main.setCommandEnabled(Command::SourceText, textLine);
    main.checkCommand(Command::SourceText, false);
    if (textLine)
        main.sourceStrip().offerSourceTextButton();
    else
        main.sourceStrip().hideSourceTextButton();
}

// The menus and controls of typing mode (the customise-mode items rest);
// input is accepted again and an exercise is running.
void LineStart::enableTypingInterface()
{
    // The typing menus follow the line's start.
    programState.endBusySpell();
    programState.lineStarts();
    views.main->setCommandEnabled(MainWindowView::Command::Metronome, true);

    views.main->setMetronomeOn(settings.metronomeFrequency != 0);
    views.main->checkCommand(MainWindowView::Command::Metronome, settings.metronomeFrequency != 0);
}

// An imported text opens its source-text panel at every line.
void LineStart::openSourceTextOfImport()
{
    views.main->sourceStrip().pressSourceTextButtonToShow();
    views.main->setCommandEnabled(MainWindowView::Command::SourceText, true);
    views.main->checkCommand(MainWindowView::Command::SourceText, true);
}

// The pointers (a right-to-left line has none), the clock waiting for the
// first keystroke, the drawer button and item mirroring the drawer; the
// rebuild is over (the engine arms the clock when it takes the line).
void LineStart::showTypingStatus()
{
    if (!keyboardLayout.map().rightToLeft)
        views.main->showPointers(MainWindowView::Pointers::Moving);
    views.main->hideSpeed();

    lifecycle.restartDone();
    // From here the line takes keys; the start-up log tells when the first did.
    static bool firstLine = true;
    if (std::exchange(firstLine, false))
        StartupTrace::mark("first line takes keys");

    emit clockShowRequested(localized("Timing ready"), darkGreen());
    views.main->setClockShown(true);

    views.main->markDrawerShown(views.main->drawerShown());
}

// One alert at most: the forced quit of the last session, a file of another
// kind than RTF named at launch (kept for a later line while the first
// shows), or a text whose first character the layout cannot type.
void LineStart::showLineStartAlert()
{
    if (lifecycle.takeForcedQuitNotice()) {
        sounds.play(SoundSlot::On);
        AlertContent alert;
        alert.message = localized("Last session was forced to quit or quit unexpectedly.");
        alert.informative = localized("NOTE: All defaults are restored. Statistics summary is reset.");
        alert.critical = true;
        Alerts::beginSheet(views.main->window(), alert, {});
    } else if (!importedText.takeRefusalFromLaunch().isEmpty()) {
        textImporter.showOtherThanRtfRefusal();
    } else if (!settings.alertSuppress && importedText.drop()
               && importedText.textLineStart() == 0 && engine.line().string.length() > 0
               && engine.line().string.styleAt(0).foreground == QColor::fromRgbF(1, 0, 0, 1)) {
        // The text's first character is one the layout cannot type.
        sounds.play(SoundSlot::On);
        AlertContent alert;
        alert.message = QStringLiteral("%1\n\n%2%3").arg(
            localized("The first character of the text is not found in the current keyboard layout."),
            localized("You have the following layout currently set: "), keyboardLayout.currentName());
        alert.informative = localized(
            "NOTE: In monolingual texts, you should set an appropriate keyboard layout previously. In bilingual or "
            "multilingual texts, you may enter any character (i.e. space character) to pass red-marked fragments "
            "of the text.");
        alert.buttons = QStringList{localized("OK"), localized("Add Language/Layout"),
                                    localized("Change Language/Layout")};
        alert.critical = true;
        alert.suppressionBox = true;
        Alerts::beginSheet(views.main->window(), alert, [this](int returnCode, bool suppressed) {
            missingCharacterAnswered(returnCode, suppressed);
        });
    }
}

void LineStart::missingCharacterAnswered(int returnCode, bool suppressed)
{
    // The keeper writes the change to the store at once.
    if (suppressed && settingsKeeper.settingsStore())
        settingsKeeper.settingsChanges().set(Setting::alertSuppress, true);
    const QUrl help = WebLinks::layoutSwitchingSearch();
    switch (returnCode) {
    case Alerts::firstButton:
        sounds.play(SoundSlot::Off);
        break;
    case Alerts::firstButton + 1: {
        const bool opened = keyboardLayout.openSettings();
        if (!opened)
            WebPages::open(help);
        break;
    }
    case Alerts::firstButton + 2:
        WebPages::open(help);
        break;
    default:
        break;
    }
}
