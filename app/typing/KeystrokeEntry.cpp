// `enterKeystroke:`: one key press while a line is typed.  The typing engine judges
// it; the typing session carries out what the engine asks for (line colours,
// cursor, finger hints, pointers, sounds, clock fields, speed field, the
// drawer) and reads the cursor, the line and the counters in the engine.

#include "app/typing/TypingSession.h"
#include "app/typing/LineOnScreen.h"
#include "app/ProgramState.h"
#include "app/Sounds.h"
#include "app/record/SessionRecord.h"
#include "app/texts/ImportedText.h"
#include "app/texts/TextMode.h"
#include "app/views/MainWindowView.h"
#include "app/views/DrawerView.h"
#include "app/views/Views.h"
#include "settings/Settings.h"

#include "engine/KeyGuidance.h"
#include "engine/LevelRules.h"
#include "engine/TypingEngine.h"
#include "exercises/LineRenderer.h"
#include "platform/Timer.h"
#include "widgets/KeyButton.h"
#include "keyboard/KeyboardGeometry.h"
#include "widgets/Controls.h"
#include "text/Localization.h"
#include "widgets/StyledTextField.h"

#include <QComboBox>
#include <QPushButton>

#include <cstdlib>

namespace {

constexpr double blinkSeconds = 0.1;

QColor clockBlue() { return QColor::fromRgbF(0, 0, 1, 1); }
QColor clockRed() { return QColor::fromRgbF(0.9f, 0, 0, 1); }

}

// ---- the line --------------------------------------------------------------------------------

void TypingSession::startTypingLine()
{
    TypingEngine &e = parts_.engine;
    e.startLine(parts_.lineOnScreen.renderedLine(), parts_.importedText.drop(), parts_.importedText.lastString(), e.colourPhase());
}

void TypingSession::abandonTypingLine() { parts_.engine.abandonLine(); }

TypingSettings TypingSession::typingSettings() const
{
    TypingSettings s;
    // The load keeps the priority within 0..2; anything else is judged as Quantity.
    s.accuracy = parts_.programState.typingPriority() >= 0 && parts_.programState.typingPriority() <= 2 ? parts_.programState.typingPriority() : 0;
    s.localSoundOn = parts_.sounds.on();
    s.metronomeRunning = parts_.views.main && parts_.views.main->metronomeFrequency() != 0;
    s.theDrawerOpen = parts_.settings.drawerDown;
    s.theDrawerClose = parts_.settings.drawerClose;
    s.drawerOpen = parts_.views.main ? parts_.views.main->drawerShown() : parts_.settings.drawerOpen;
    s.returnTerminator = LevelRules::terminatorOf(int(parts_.settings.stringTerminator));
    return s;
}

// ---- the clock fields ------------------------------------------------------------------------------

void TypingSession::showClock(const QString &status, const QColor &colour)
{
    parts_.lineOnScreen.showClock(status, colour);
}

void TypingSession::runClock()
{
    TypingEngine &e = parts_.engine;
    if (e.clockArmed()) {
        // The tick shows the typing clock; the time itself comes from the
        // engine's monotonic clock, so a late tick loses none of it.
        e.tick();
        parts_.lineOnScreen.showRunningClock(TypingSpeed::minutesSeconds(e.counters().clockSum));
    }
}

// ---- enterKeystroke: -------------------------------------------------------------------------------------

void TypingSession::enterKeystroke(const KeyPress &key)
{
    const KeystrokeResult r = parts_.engine.enterKeystroke(key, typingSettings());
    if (r.kind == KeystrokeResult::Kind::RightTerminator)
        rightTerminator();
    else if (r.kind == KeystrokeResult::Kind::WrongTerminator)
        wrongTerminator(r);
    else
        showKeystroke(r);
}

// What the engine asks for after a keystroke inside the line, in its order.
// The labels are worked out on one copy and shown once, so that only the
// buttons whose label changes are touched.
void TypingSession::showKeystroke(const KeystrokeResult &r)
{
    std::optional<KeyGuidance::LabelState> labels;
    auto edited = [&]() -> KeyGuidance::LabelState & {
        if (!labels)
            labels = parts_.lineOnScreen.labelState();
        return *labels;
    };
    auto showLabels = [&] {
        if (labels)
            parts_.lineOnScreen.showLabelState(*labels);
        labels.reset();
    };
    bool lineShown = false;
    for (const TypingEvent event : r.events) {
        switch (event) {
        case TypingEvent::ClockStarted:
            showClock(localized("Timing started"), clockBlue());
            break;
        case TypingEvent::RightSound:
            parts_.sounds.play(SoundSlot::Right);
            break;
        case TypingEvent::WrongSound:
            parts_.sounds.playAfresh(SoundSlot::Wrong);
            break;
        case TypingEvent::WrongKeyBlink:
            // The blink disables the blinking buttons: those of
            // the expected keystroke, or the Delete key's after a Delete hint.
            showLabels();
            // The Quality priority leaves a held key's button alone.
            startBlink(false, parts_.programState.typingPriority() == 1);
            break;
        case TypingEvent::DeleteHint:
            KeyGuidance::deleteHint(edited());
            break;
        case TypingEvent::EraseStroke:
            KeyGuidance::eraseDeleteHint(edited());
            break;
        case TypingEvent::OpenDrawer:
        case TypingEvent::CloseDrawer:
            parts_.views.main->pressDrawerButton();
            break;
        case TypingEvent::LabelReset:
            KeyGuidance::resetLabels(edited());
            break;
        case TypingEvent::KeyGuidance:
            lineShown = guideNextKeystroke(r.guidedCode, labels) || lineShown;
            break;
        case TypingEvent::LineComplete:
            showLabels();
            showLineCompletion(r);
            parts_.textMode.endOfTextSteps();
            lineShown = true;
            break;
        case TypingEvent::EndSound:
            parts_.sounds.play(SoundSlot::End);
            break;
        default:
            break;
        }
    }
    showLabels();
    if (!lineShown && r.kind == KeystrokeResult::Kind::Judged) {
        // The line refresh: the colours of the judgement, the frame as it is.
        const TypingEngine &e = parts_.engine;
        parts_.lineOnScreen.placeAtKeystroke(e.line(), int(e.keystrokeIndex()));
    }
}

// The finger hint for the expected keystroke (`code`: the key, or the Delete
// key while an erase is pending), the line placed around the cursor and the
// pointers over it.  After a dead-key stroke (or without an advance over a
// right first keystroke) nothing is guided: false, the refresh stays.
bool TypingSession::guideNextKeystroke(int code, std::optional<KeyGuidance::LabelState> &labels)
{
    const TypingEngine &e = parts_.engine;
    const StyledText &lineText = e.line().string;
    const uint32_t keystroke = e.keystrokeIndex();
    if (keystroke == 0 || e.line().keys.value(qsizetype(keystroke) - 1) < 0)
        return false;
    if (!labels)
        labels = parts_.lineOnScreen.labelState();
    KeyGuidance::guideKeystroke(*labels, code, LineRenderer::isLostCharacter(lineText, int(e.textIndex())),
                                parts_.lineOnScreen.fingers());
    parts_.lineOnScreen.showLabelState(*labels);
    labels.reset();
    // The pointers move (a move repaints just the old and the new place).
    parts_.lineOnScreen.moveToKeystroke(e.line(), int(keystroke));
    return true;
}

// ---- the line completion ------------------------------------------------------------------------------

void TypingSession::showLineCompletion(const KeystrokeResult &r)
{
    // The clock pauses while the finished line is shown, with the time of
    // the lines up to this one's last keystroke.
    parts_.lineOnScreen.setClock(TypingSpeed::minutesSeconds(parts_.engine.counters().clockSum));
    showClock(localized("Timing paused"), clockRed());

    // The whole line is shown with its terminator slot in white, the solid
    // pointers over that slot.
    parts_.lineOnScreen.showFinishedLine(parts_.engine.line().string);

    // The finger digit moves onto the terminator key; the completion names the buttons that blink next.
    labelTerminator(int(parts_.settings.stringTerminator));
    parts_.lineOnScreen.setBlinkingButtons(r.completion.blinkButton);

    // The line's speed and word count appear in the speed display.
    parts_.views.main->showSpeed(r.completion.speed, r.completion.words);

    // The line's trace in the session log.
    parts_.sessionRecord.appendRunLogLine(runLogLineInput());
}

// ---- the terminator hint ---------------------------------------------------------------------------------

void TypingSession::labelTerminator(int terminator)
{
    using namespace KeyboardGeometry;
    auto label = [this](int button, const char *text) {
        if (button < 0 || button >= parts_.views.drawer->visualKeys().size())
            return;
        emit buttonLabelRequested(button, QString::fromLatin1(text), parts_.views.drawer->visualKeys()[button]->titleSize());
    };
    auto thumbs = [this](int size) {
        for (int b : {int(LeftThumbMark), int(RightThumbMark)})
            emit buttonLabelRequested(b, QStringLiteral("1"), size);
    };
    const int a = fi[10], semicolon = fi[0];
    switch (LevelRules::terminatorOf(terminator)) {
    case 0:
        thumbs(largeTitleSize);
        label(TabKey, "");
        label(a, "5");
        label(ReturnKey, "");
        label(semicolon, "5");
        break;
    case 1:
        label(ReturnKey, "5");
        label(semicolon, "");
        label(TabKey, "");
        label(a, "5");
        thumbs(smallTitleSize);
        break;
    default:
        label(TabKey, "5");
        label(a, "");
        label(ReturnKey, "");
        label(semicolon, "5");
        thumbs(smallTitleSize);
        break;
    }
    const std::array<int16_t, 3> blink = LevelRules::terminatorBlinkButtons(terminator);
    parts_.lineOnScreen.setBlinkingButtons(blink);
}

void TypingSession::unlabelTerminator(int terminator)
{
    using namespace KeyboardGeometry;
    switch (LevelRules::terminatorOf(terminator)) {
    case 0:
        for (int b : {int(LeftThumbMark), int(RightThumbMark)})
            emit buttonLabelRequested(b, QStringLiteral("1"), smallTitleSize);
        break;
    case 1:
        emit buttonLabelRequested(ReturnKey, QString(), parts_.views.drawer->visualKeys().value(ReturnKey)->titleSize());
        emit buttonLabelRequested(fi[0], QStringLiteral("5"), smallTitleSize);
        break;
    default:
        emit buttonLabelRequested(TabKey, QString(), parts_.views.drawer->visualKeys().value(TabKey)->titleSize());
        emit buttonLabelRequested(fi[10], QStringLiteral("5"), smallTitleSize);
        break;
    }
}

// ---- the wrong-key blink -------------------------------------------------------------------------------------

void TypingSession::startBlink(bool terminatorMarkers, bool skipHeld)
{
    // A blink still running ends first, so that its buttons come back.
    if (parts_.lineOnScreen.stopRunningBlink())
        blink();
    parts_.lineOnScreen.startBlink(terminatorMarkers, skipHeld, [this] {
        return Timer::scheduled(blinkSeconds, [this](Timer *) { blink(); }, false, this);
    });
}
