// The start of a line: the line builder makes the next line the engine's;
// the line on screen waits below the typing strip with the pointers over its
// first character; then the line slides in (or, for a horizontally scrolling
// text, goes on in place) and typing starts.

#include "app/typing/LineStart.h"
#include "app/views/MainWindowView.h"
#include "app/views/SourceTextStrip.h"
#include "app/views/Views.h"

#include "app/Lifecycle.h"
#include "app/ProgramState.h"
#include "app/Sounds.h"
#include "app/texts/ImportedText.h"
#include "app/typing/LineBuilder.h"
#include "app/typing/LineOnScreen.h"
#include "app/typing/LineStartAlert.h"
#include "settings/Settings.h"

#include "engine/TypingEngine.h"
#include "platform/StartupTrace.h"
#include "text/Localization.h"
#include "widgets/TickAnimation.h"

#include <algorithm>
#include <utility>

namespace {

// The slide-in: the new line rises 60 pixels, 2 a tick, then one more tick
// ends it; a line that does not slide shows its final position at the first
// tick and ends at the second.
constexpr int slideHeight = 60;
constexpr double slideInterval = 0.5 / slideHeight;

QColor darkGreen() { return QColor::fromRgbF(0, 0.5f, 0, 1); }

}

LineStart::LineStart(const Parts &parts, QObject *parent)
    : QObject(parent), parts_(parts)
{
}

// ---- the line coming in ----------------------------------------------------------------------

void LineStart::startNextLine()
{
    parts_.lineBuilder.buildNextLine();
    bringLineIn();
}

// Hand-off: the line waits below the strip, the pointers over its first
// character; the housekeeping timer rests while the line comes in.  A
// scrolling text goes on in place, any other line slides in.
void LineStart::bringLineIn()
{
    parts_.lineOnScreen.placeBelowStrip(parts_.engine.line());
    emit lineComingIn();
    if (parts_.lineOnScreen.scrollsHorizontally() && !parts_.importedText.first()) {
        parts_.lineOnScreen.goOnInPlace();
        beginTyping();
        return;
    }
    parts_.importedText.firstLineStarted();
    const int risenAtStart = parts_.settings.scrolling ? 0 : slideHeight - 2;
    const int ticks = (slideHeight - risenAtStart) / 2 + 1;
    // A step that comes late (or several ticks at once) still ends in place.
    TickAnimation *animation = parts_.lifecycle.startAnimation(slideInterval, ticks, [this, risenAtStart](int tick) {
        scrollIn(std::min(risenAtStart + 2 * tick, slideHeight));
    }, this);
    connect(animation, &TickAnimation::finished, this, &LineStart::lineSlidIn, Qt::SingleShotConnection);
}

// ---- the slide-in --------------------------------------------------------------------------------

void LineStart::scrollIn(int risen)
{
    // The new line rises from below while the finished one leaves at the top.
    parts_.lineOnScreen.slideIn(risen);
}

void LineStart::lineSlidIn()
{
    parts_.views.main->clearLineField(MainWindowView::LineField::Finished);
    beginTyping();
}

// ---- the start of typing ----------------------------------------------------------------------------

void LineStart::beginTyping()
{
    showSourceTextControls();
    enableTypingInterface();
    if (parts_.importedText.isWeb() || parts_.importedText.drop())
        openSourceTextOfImport();

    // After a forced quit the default sounds come back; the start-up's stages
    // take the line in place (the toolbar, the end of the first build).
    if (parts_.lifecycle.lastRunWasForcedToQuit())
        parts_.sounds.restoreDefaults();
    emit lineInPlace();

    showTypingStatus();
    parts_.views.main->focusTypingField();
    parts_.sounds.play(SoundSlot::Begin);
    parts_.lineStartAlert.show();

    // The housekeeping timer runs again and the typing engine takes the line.
    emit typingStarts();
}

// The source-text controls by mode: a text line offers its source text, a
// level line has none.
void LineStart::showSourceTextControls()
{
    using Command = MainWindowView::Command;
    MainWindowView &main = *parts_.views.main;
    const bool textLine = parts_.importedText.drop() || parts_.importedText.lastString();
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
    parts_.programState.endBusySpell();
    parts_.programState.lineStarts();
    parts_.views.main->setCommandEnabled(MainWindowView::Command::Metronome, true);

    parts_.views.main->setMetronomeOn(parts_.settings.metronomeFrequency != 0);
    parts_.views.main->checkCommand(MainWindowView::Command::Metronome, parts_.settings.metronomeFrequency != 0);
}

// An imported text opens its source-text panel at every line.
void LineStart::openSourceTextOfImport()
{
    parts_.views.main->sourceStrip().pressSourceTextButtonToShow();
    parts_.views.main->setCommandEnabled(MainWindowView::Command::SourceText, true);
    parts_.views.main->checkCommand(MainWindowView::Command::SourceText, true);
}

// The pointers (a right-to-left line has none), the clock waiting for the
// first keystroke, the drawer button and item mirroring the drawer; the
// rebuild is over (the engine arms the clock when it takes the line).
void LineStart::showTypingStatus()
{
    parts_.lineOnScreen.showMovingPointers();
    parts_.views.main->hideSpeed();

    parts_.lifecycle.restartDone();
    // From here the line takes keys; the start-up log tells when the first did.
    static bool firstLine = true;
    if (std::exchange(firstLine, false))
        StartupTrace::mark("first line takes keys");

    emit clockShowRequested(localized("Timing ready"), darkGreen());
    parts_.views.main->setClockShown(true);

    parts_.views.main->markDrawerShown(parts_.views.main->drawerShown());
}
