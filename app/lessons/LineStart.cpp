// The line builder and the start of a line: the line is taken from an
// imported text or drawn from the level, rendered, its first keystroke guided
// on the visual keyboard, the line field placed below the typing strip with
// the pointers over its first character; then the line slides in (or, for a
// horizontally scrolling text, goes on in place) and typing starts.

#include "app/Controller.h"
#include "app/lessons/LevelBook.h"
#include "app/typing/TypingSession.h"
#include "app/Toolbar.h"
#include "app/Documents.h"

#include "program/UpdateCheck.h"
#include "app/MainWindow.h"
#include "app/SourceTextView.h"
#include "engine/KeyGuidance.h"
#include "engine/TypingEngine.h"
#include "exercises/LineGenerator.h"
#include "exercises/LineLayout.h"
#include "exercises/LineRenderer.h"
#include "widgets/KeyButton.h"
#include "keyboard/KeyboardGeometry.h"
#include "widgets/Alert.h"
#include "widgets/Appearance.h"
#include "widgets/Controls.h"
#include "widgets/Drawer.h"
#include "text/Localization.h"
#include "platform/SettingsStore.h"
#include "platform/StartupTrace.h"

#include <utility>
#include "widgets/StyledTextField.h"
#include "widgets/TickAnimation.h"
#include "platform/WebPages.h"

#include <QAction>
#include <QButtonGroup>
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

void setTextColour(QWidget *field, const QColor &colour)
{
    const QColor ink = Appearance::readableInk(colour, Appearance::isDark());
    QPalette p = field->palette();
    p.setColor(QPalette::WindowText, ink);
    p.setColor(QPalette::ButtonText, ink);
    field->setPalette(p);
}

QColor darkGreen() { return QColor::fromRgbF(0, 0.5f, 0, 1); }
QColor systemBlue() { return QColor::fromRgbF(0, 0.478f, 1, 1); }

}

// ---- the line builder ------------------------------------------------------------------------

void Controller::startNextLine()
{
    if (!importedText().isFound() && !importedText().drop() && !importedText().lastString())
        sourceTextPanel().closeSourceText(SourceTextPanel::ToolbarDuringResize::HiddenOutsideCustomiseMode);   // a level line has no source text

    // Where the line comes from: an imported text (drop) or the level.
    textMode().runTextSteps();

    LineRenderer renderer = newLineRenderer();
    renderer.colourPhase = engine().colourPhase();
    renderer.lostCode = typingLine().lostCode();

    // A text line: the characters of the text mapped to keystrokes, cut at a
    // word boundary and cleaned of surplus blanks.
    RenderedLine line;
    const bool textLine = importedText().drop() && textMode().buildTextLine(renderer, line);
    if (!textLine)
        line = renderLevelLine(renderer);
    // The text may have ended inside the line (its last line).
    renderer.setup().drop = importedText().drop();
    renderer.setup().lastString = importedText().lastString();
    typingLine().keepLostCode(renderer.lostCode);

    // Display: the line's colours, the guidance for its first keystroke.
    renderer.finishColours(line);
    if (line.keystrokeCount() > 0)
        guideKeystroke(std::abs(line.keys[0]), LineRenderer::isLostCharacter(line.string, 0));
    renderer.finishStart(line);
    typingLine().takeRenderedLine(line);

    // The line comes in as the engine's line, the cursor at its start, its
    // mistakes cleared; the clock waits for the start of typing.
    engine().showLine(line, importedText().drop(), importedText().lastString(), renderer.colourPhase);
    textImporter().updateAbandonTextItem();

    bringLineIn();
}

LineRenderer Controller::newLineRenderer() const
{
    LineRenderer::Setup setup;
    setup.map = &keyboardLayout().map();
    setup.translate = keyboardLayout().translate();
    setup.keyboardType = settings().keyboardType;
    setup.drop = importedText().drop();
    setup.lastString = importedText().lastString();
    setup.isProportional = settings().mixedStringFont;
    setup.theFont = settings().font;
    setup.dark = lifecycle().darkAppearance();
    return LineRenderer(setup);
}

// The keys: drawn from the training set, favouring the level's new keys and
// the keys mistyped, rendered until the line is full, then cut.
RenderedLine Controller::renderLevelLine(LineRenderer &renderer)
{
    renderer.setup().drop = importedText().drop();
    renderer.setup().lastString = importedText().lastString();
    LevelLineGenerator::Situation situation;
    situation.theLevel = settings().level;
    situation.levelInc = levelBook().levelInc();
    situation.newKeys = levelBook().newKeysOf(settings().level);
    situation.stati = engine().keyStatistics().stati;
    for (int b = 0; b < selectionKeys.size() && b < int(situation.selectedButtons.size()); ++b)
        situation.selectedButtons[size_t(b)] = selectionKeys[b]->isEnabledTo(selectionKeys[b]->parentWidget());
    for (int k = 0; k < LevelModel::keyCount; ++k)
        situation.F[size_t(k)] = KeyboardGeometry::F[size_t(k)];
    LevelModel::TrainingSet set = levelBook().trainingSet();

    LevelLineGenerator generator;
    const RenderedLine line = renderer.renderLevelLine(generator, set, situation);
    levelBook().setTrainingSet(set);
    return line;
}

// Hand-off: the line waits below the strip, the pointers over its first
// character; the housekeeping timer rests while the line comes in.  A
// scrolling text goes on in place, any other line slides in.
void Controller::bringLineIn()
{
    const RenderedLine &line = engine().line();
    const double centre = placeLine(line.string, LineLayout::characterOfKeystroke(line, 0), true);
    if (!keyboardLayout().map().rightToLeft)
        placePointers(centre);
    if (!lifecycle().restartPending())
        housekeeping().stop();
    if (textMode().textLineScrolls() && !importedText().first()) {
        LineLayout::Frame frame = lineFrame(viewScroll);
        frame.y = 0;
        setLineFrame(viewScroll, frame);
        viewScrollPlus->clear();
        beginTyping(this);
        return;
    }
    importedText().firstLineStarted();
    const int risenAtStart = settings().scrolling ? 0 : slideHeight - 2;
    const int ticks = (slideHeight - risenAtStart) / 2 + 1;
    TickAnimation *animation = lifecycle().startAnimation(slideInterval, ticks, [this, risenAtStart](int tick) {
        const int risen = risenAtStart + 2 * tick;
        if (risen <= slideHeight)
            scrollIn(risen);
    }, this);
    connect(animation, &TickAnimation::finished, this, &Controller::lineSlidIn, Qt::SingleShotConnection);
}

// ---- placement -------------------------------------------------------------------------------

LineLayout::Frame Controller::lineFrame(const QWidget *field) const
{
    const double height = viewString ? viewString->height() : LineLayout::containerHeight;
    const QRect r = field->geometry();
    return LineLayout::Frame{double(r.x()), height - r.y() - r.height(), double(r.width()), double(r.height())};
}

void Controller::setLineFrame(QWidget *field, const LineLayout::Frame &frame)
{
    const double height = viewString ? viewString->height() : LineLayout::containerHeight;
    field->setGeometry(qRound(frame.x), qRound(height - frame.y - frame.height), qRound(frame.width),
                       qRound(frame.height));
}

double Controller::placeLine(const StyledText &line, CharacterRange current, bool lineStart)
{
    LineLayout::PlaceContext context;
    // A text line may scroll horizontally; a level line never does.
    context.horizontalScrolling = textMode().textLineScrolls();
    context.rightToLeft = keyboardLayout().map().rightToLeft;
    context.stringL = importedText().stringL();
    context.stringR = importedText().stringR();
    context.theCyan = settings().terminatorColor;
    std::optional<LineLayout::Frame> frame;
    if (!lineStart)
        frame = lineFrame(viewScroll);
    const LineLayout::Placement placement = LineLayout::placeLine(line, current, context, frame);
    setLineFrame(viewScroll, placement.frame);
    viewScroll->setRightAligned(keyboardLayout().map().rightToLeft);
    viewScroll->setStyledText(placement.shown);
    return placement.centre;
}

void Controller::placePointers(double centre)
{
    const bool textLine = importedText().drop() || importedText().lastString();
    for (QLabel *pointer : {pointerBot, pointerTop}) {
        const std::optional<double> x = KeyGuidance::pointerX(centre, pointer->width(), textLine, keyboardLayout().map().rightToLeft);
        if (!x)
            return;
        pointer->move(qRound(*x), pointer->y());
        pointer->show();
        pointer->repaint();
    }
}

// ---- key guidance on the visual keyboard -------------------------------------------------------

KeyGuidance::LabelState Controller::labelState() const
{
    KeyGuidance::LabelState state;
    for (int b = 0; b < KeyGuidance::buttonCount && b < programState().visualKeys().size(); ++b) {
        const KeyButton *button = programState().visualKeys()[b];
        KeyGuidance::ButtonLabel &label = state.buttons[size_t(b)];
        label.title = button->title();
        label.alternateTitle = button->alternateTitle();
        label.titleSize = button->titleSize();
        label.buttonFont = programState().largeKeyTitles()[size_t(b)];
    }
    state.blinkButton = typingLine().blinkingButtons();
    return state;
}

void Controller::showLabelState(const KeyGuidance::LabelState &state)
{
    for (int b = 0; b < KeyGuidance::buttonCount && b < programState().visualKeys().size(); ++b) {
        KeyButton *button = programState().visualKeys()[b];
        const KeyGuidance::ButtonLabel &label = state.buttons[size_t(b)];
        if (button->titleSize() != label.titleSize)
            button->setTitleSize(label.titleSize);
        if (button->title() != label.title)
            button->setTitle(label.title);
        if (button->alternateTitle() != label.alternateTitle)
            button->setAlternateTitle(label.alternateTitle);
        programState().largeKeyTitles()[size_t(b)] = label.buttonFont;
    }
    typingLine().setBlinkingButtons(state.blinkButton);
}

void Controller::guideKeystroke(int code, bool lostCharacter)
{
    KeyGuidance::LabelState state = labelState();
    KeyGuidance::guideKeystroke(state, code, lostCharacter, KeyboardGeometry::F);
    showLabelState(state);
}

// ---- the slide-in --------------------------------------------------------------------------------

void Controller::scrollIn(int risen)
{
    // The new line rises from below while the finished one leaves at the top.
    LineLayout::Frame incoming = lineFrame(viewScroll);
    incoming.y = risen - LineLayout::containerHeight;
    setLineFrame(viewScroll, incoming);
    LineLayout::Frame outgoing = lineFrame(viewScrollPlus);
    outgoing.y = risen;
    setLineFrame(viewScrollPlus, outgoing);
    // Drawn with the next frame, once, whatever else this step changed.
    viewString->update();
}

void Controller::lineSlidIn()
{
    viewScrollPlus->clear();
    beginTyping(this);
}

// ---- the start of typing ----------------------------------------------------------------------------

void Controller::beginTyping(QObject *)
{
    showSourceTextControls();
    enableTypingInterface();
    if (importedText().isWeb() || importedText().drop())
        openSourceTextOfImport();

    // After a forced quit the default sounds and the default toolbar come back.
    if (lifecycle().lastRunWasForcedToQuit()) {
        restoreDefaultSounds(this);
        toolbar().resetToDefaultSet();
    }
    // The toolbar, when it is to be shown.
    if (documents().showsAboutAtStartUp() || settings().resetToolbar)
        toolbar().show();

    showTypingStatus();
    theTextField->setFocus();
    programState().setFirstBuild(false);
    documents().startUpOver();
    sounds().play(SoundSlot::Begin);
    showLineStartAlert();

    // The housekeeping timer runs again (a running one is replaced, never doubled).
    housekeeping().start();
    // The typing engine takes the line: cursor at its start, clock armed.
    typingSession().startTypingLine();
}

// The source-text controls by mode: a text line offers its source text, a
// level line has none.
void Controller::showSourceTextControls()
{
    if (importedText().drop() || importedText().lastString()) {
        menuSource->setEnabled(true);
        menuSource->setChecked(false);
        if (showSourceButton->isHidden()) {
            showSourceTitle->setText(localized("Show source text ->"));
            setTextColour(showSourceTitle, darkGreen());
            showSourceButton->show();
            showSourceTitle->show();
            showSourceButton->setEnabled(true);
        }
    } else {
        menuSource->setEnabled(false);
        menuSource->setChecked(false);
        if (!showSourceButton->isHidden()) {
            showSourceButton->hide();
            showSourceTitle->hide();
        }
    }
}

// The menus and controls of typing mode (the customise-mode items rest);
// input is accepted again and an exercise is running.
void Controller::enableTypingInterface()
{
    for (QAction *item : {modeMenu, menuPreferences, menuShowHide, menuCheck, menuFile, menuLevel, menuAbout,
                          menuHandling, modeMenuII, windowMenu, menuMini, menuMisc, menuDrawer})
        item->setEnabled(true);
    for (QAction *item : {modeMenuI, menuSelect, menuCopy, menuPaste, menuRestore})
        item->setEnabled(false);

    setBusy(false);
    programState().setLineBeingTyped(true);
    menuMetronomeOff->setEnabled(true);

    Matrix::setEnabled(metronome, settings().metronomeFrequency != 0);
    menuMetronomeOff->setChecked(settings().metronomeFrequency != 0);
}

// An imported text opens its source-text panel at every line.
void Controller::openSourceTextOfImport()
{
    showSourceButton->show();
    showSourceButton->setEnabled(true);
    showSourceTitle->setText(localized("Hide source text ->"));
    setTextColour(showSourceTitle, systemBlue());
    showSourceTitle->show();
    if (findTextView->isHidden()) {
        showSourceButton->setEnabled(true);
        showSourceButton->click();
    }
    menuSource->setEnabled(true);
    menuSource->setChecked(true);
}

// The pointers (a right-to-left line has none), the clock waiting for the
// first keystroke, the drawer button and item mirroring the drawer; the
// rebuild is over (the engine arms the clock when it takes the line).
void Controller::showTypingStatus()
{
    if (!keyboardLayout().map().rightToLeft) {
        pointerBot->show();
        pointerTop->show();
    }
    speedField->hide();
    speedBox->hide();

    lifecycle().restartDone();
    // From here the line takes keys; the start-up log tells when the first did.
    static bool firstLine = true;
    if (std::exchange(firstLine, false))
        StartupTrace::mark("first line takes keys");

    typingSession().showClock(localized("Timing ready"), darkGreen());
    timing1->show();
    timing2->show();

    const bool drawerShown = drawer && drawer->isVisible();
    drawerButton->setChecked(!drawerShown);
    menuDrawer->setChecked(drawerShown);
}

// One alert at most: the forced quit of the last session, a file of another
// kind than RTF named at launch (kept for a later line while the first
// shows), or a text whose first character the layout cannot type.
void Controller::showLineStartAlert()
{
    if (lifecycle().takeForcedQuitNotice()) {
        sounds().play(SoundSlot::On);
        AlertSpec alert;
        alert.message = localized("Last session was forced to quit or quit unexpectedly.");
        alert.informative = localized("NOTE: All defaults are restored. Statistics summary is reset.");
        alert.critical = true;
        Alerts::beginSheet(window, alert, {});
    } else if (!importedText().takeRefusalFromLaunch().isEmpty()) {
        textImporter().showOtherThanRtfRefusal();
    } else if (!settings().alertSuppress && importedText().drop()
               && importedText().textLineStart() == 0 && engine().line().string.length() > 0
               && engine().line().string.styleAt(0).foreground == QColor::fromRgbF(1, 0, 0, 1)) {
        // The text's first character is one the layout cannot type.
        sounds().play(SoundSlot::On);
        AlertSpec alert;
        alert.message = QStringLiteral("%1\n\n%2%3").arg(
            localized("The first character of the text is not found in the current keyboard layout."),
            localized("You have the following layout currently set: "), keyboardLayout().currentName());
        alert.informative = localized(
            "NOTE: In monolingual texts, you should set an appropriate keyboard layout previously. In bilingual or "
            "multilingual texts, you may enter any character (i.e. space character) to pass red-marked fragments "
            "of the text.");
        alert.buttons = QStringList{localized("OK"), localized("Add Language/Layout"),
                                    localized("Change Language/Layout")};
        alert.critical = true;
        alert.suppressionBox = true;
        Alerts::beginSheet(window, alert, [this](int returnCode, bool suppressed) {
            missingCharacterAnswered(returnCode, suppressed);
        });
    }
}

void Controller::missingCharacterAnswered(int returnCode, bool suppressed)
{
    if (suppressed && settingsStore()) {
        settings().alertSuppress = true;
        settings().write(*settingsStore(), {QStringLiteral("AlertSuppress")});
        syncSettings();
    }
    const QUrl help = WebLinks::layoutSwitchingSearch();
    switch (returnCode) {
    case Alerts::firstButton:
        sounds().play(SoundSlot::Off);
        break;
    case Alerts::firstButton + 1: {
        const bool opened = keyboardLayout().openSettings();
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
