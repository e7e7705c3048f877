// The line on screen: its placing and pointers, its finger hints, its clock
// fields and its wrong-key blink.

#include "app/typing/LineOnScreen.h"
#include "app/views/MainWindowView.h"
#include "app/views/DrawerView.h"
#include "app/views/Views.h"

#include "app/ProgramState.h"
#include "app/keyboards/KeyboardLayout.h"
#include "app/texts/ImportedText.h"
#include "app/typing/TypingLine.h"

#include "exercises/LineLayout.h"
#include "exercises/LineRenderer.h"
#include "exercises/RenderedLine.h"
#include "platform/Timer.h"
#include "widgets/Appearance.h"
#include "widgets/KeyButton.h"

#include <QColor>
#include <QString>

#include <cstdlib>

namespace {

using LineField = MainWindowView::LineField;

QColor orange() { return QColor::fromRgbF(1, 0.5f, 0, 1); }

}

LineOnScreen::LineOnScreen(const Parts &parts)
    : parts_(parts),
      placement_(parts.views, parts.settings, parts.importedText, parts.keyboardLayout, parts.textMode),
      fingerGuide_(parts.programState, parts.views, parts.typingLine, parts.fingers)
{
}

// ---- a new line ---------------------------------------------------------------------------------

const RenderedLine &LineOnScreen::renderedLine() const { return parts_.typingLine.renderedLine(); }

void LineOnScreen::takeRenderedLine(const RenderedLine &line) { parts_.typingLine.takeRenderedLine(line); }

bool LineOnScreen::lostCode() const { return parts_.typingLine.lostCode(); }

void LineOnScreen::keepLostCode(bool lost) { parts_.typingLine.keepLostCode(lost); }

void LineOnScreen::guideFirstKeystroke(const RenderedLine &line)
{
    if (line.keystrokeCount() > 0)
        fingerGuide_.guideKeystroke(std::abs(line.keys[0]), LineRenderer::isLostCharacter(line.string, 0));
}

void LineOnScreen::placeBelowStrip(const RenderedLine &line)
{
    const double centre = placement_.placeLine(line.string, LineLayout::characterOfKeystroke(line, 0), true);
    if (!parts_.keyboardLayout.map().rightToLeft)
        placement_.placePointers(centre);
}

bool LineOnScreen::scrollsHorizontally() const { return placement_.scrollsHorizontally(); }

void LineOnScreen::goOnInPlace()
{
    LineLayout::Frame frame = placement_.lineFrame(LineField::Typing);
    frame.y = 0;
    placement_.setLineFrame(LineField::Typing, frame);
    parts_.views.main->clearLineField(LineField::Finished);
}

void LineOnScreen::slideIn(int risen)
{
    LineLayout::Frame incoming = placement_.lineFrame(LineField::Typing);
    incoming.y = risen - LineLayout::containerHeight;
    placement_.setLineFrame(LineField::Typing, incoming);
    LineLayout::Frame outgoing = placement_.lineFrame(LineField::Finished);
    outgoing.y = risen;
    placement_.setLineFrame(LineField::Finished, outgoing);
    // Drawn with the next frame, once, whatever else this step changed.
    parts_.views.main->updateTypingStrip();
}

void LineOnScreen::showMovingPointers()
{
    if (!parts_.keyboardLayout.map().rightToLeft)
        parts_.views.main->showPointers(MainWindowView::Pointers::Moving);
}

// ---- the keystrokes ---------------------------------------------------------------------------------

double LineOnScreen::placeAtKeystroke(const RenderedLine &line, int keystroke)
{
    return placement_.placeLine(line.string, LineLayout::characterOfKeystroke(line, keystroke), false);
}

void LineOnScreen::moveToKeystroke(const RenderedLine &line, int keystroke)
{
    const double centre = placeAtKeystroke(line, keystroke);
    parts_.views.main->placePointers(MainWindowView::Pointers::Moving, centre, parts_.importedText.typingTextLine(),
                               parts_.keyboardLayout.map().rightToLeft);
}

void LineOnScreen::setBlinkingButtons(const std::array<int16_t, 3> &buttons)
{
    parts_.typingLine.setBlinkingButtons(buttons);
}

// ---- the line's completion ----------------------------------------------------------------------------

void LineOnScreen::showFinishedLine(const StyledText &line)
{
    const double centre = placement_.placeFinishedLine(line);
    if (!parts_.keyboardLayout.map().rightToLeft) {
        MainWindowView &window = *parts_.views.main;
        window.hidePointers(MainWindowView::Pointers::Moving);
        window.placePointers(MainWindowView::Pointers::Solid, centre, placement_.scrollsHorizontally(), false);
        window.showPointers(MainWindowView::Pointers::Solid);
    }
}

void LineOnScreen::hideSolidPointers()
{
    if (!parts_.keyboardLayout.map().rightToLeft)
        parts_.views.main->hidePointers(MainWindowView::Pointers::Solid);
}

// ---- the clock fields -----------------------------------------------------------------------------------

void LineOnScreen::setClock(const TypingSpeed::MinutesSeconds &time) { parts_.typingLine.setClock(time); }

void LineOnScreen::showRunningClock(const TypingSpeed::MinutesSeconds &time)
{
    parts_.typingLine.setClock(time);
    parts_.views.main->showClock(int(time.mins), int(time.secs));
}

void LineOnScreen::showClock(const QString &status, const QColor &colour)
{
    parts_.views.main->showClock(int(parts_.typingLine.clock().mins), int(parts_.typingLine.clock().secs), colour, status);
}

// ---- the wrong-key blink -----------------------------------------------------------------------------------

bool LineOnScreen::stopRunningBlink()
{
    if (!parts_.typingLine.blinkRunning())
        return false;
    parts_.typingLine.stopBlinkTimer();
    return true;
}

void LineOnScreen::startBlink(bool terminatorMarkers, bool skipHeld, const std::function<Timer *()> &scheduleEnd)
{
    QList<int> disabled;
    for (int16_t index : parts_.typingLine.blinkingButtons()) {
        if (index < 0 || index >= parts_.views.drawer->visualKeys().size())
            continue;
        KeyButton *button = parts_.views.drawer->visualKeys()[index];
        if (skipHeld && button->title() == KeyGuidance::bullet())
            continue;
        if (button->isEnabled() && !disabled.contains(index)) {
            button->setEnabled(false);
            disabled.append(index);
        }
    }
    if (!parts_.keyboardLayout.map().rightToLeft) {
        // The lower marker jolts down, the upper one up (y grows downwards here).
        parts_.views.main->setPointers(terminatorMarkers ? MainWindowView::Pointers::Solid : MainWindowView::Pointers::Moving,
                                 Appearance::readableInk(orange(), Appearance::isDark()),
                                 qRound(parts_.typingLine.lowerPointerJolted()), qRound(parts_.typingLine.upperPointerJolted()));
        // The move and the new colour repaint them in the next frame.
    }
    parts_.typingLine.blinkStarted(disabled, terminatorMarkers, scheduleEnd());
}

void LineOnScreen::endBlink(bool atLineEnd)
{
    // Exactly the buttons this blink disabled come back.
    for (int index : parts_.typingLine.endBlink())
        if (index >= 0 && index < parts_.views.drawer->visualKeys().size())
            parts_.views.drawer->visualKeys()[index]->setEnabled(true);

    // A right-to-left line shows no markers.
    if (parts_.keyboardLayout.map().rightToLeft)
        return;
    // The markers of the position as it is now, and those the blink
    // jolted when they are the other pair.
    const QColor ink = Appearance::isDark() ? QColor(Qt::yellow) : QColor(Qt::blue);
    auto restore = [this, &ink](bool solid) {
        // Their colour, by the appearance as it is now, and back to their rest heights.
        parts_.views.main->setPointers(solid ? MainWindowView::Pointers::Solid : MainWindowView::Pointers::Moving, ink,
                                 qRound(parts_.typingLine.lowerPointerRest()), qRound(parts_.typingLine.upperPointerRest()));
    };
    const bool solid = atLineEnd;
    restore(solid);
    if (parts_.typingLine.blinkedTerminatorMarkers() != solid)
        restore(parts_.typingLine.blinkedTerminatorMarkers());
    parts_.typingLine.setBlinkedTerminatorMarkers(solid);
}
