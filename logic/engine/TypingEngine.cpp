#include "engine/TypingEngine.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "engine/LevelRules.h"
#include "engine/TypingSpeed.h"
#include "keyboard/LayoutMap.h"
#include "text/LineColors.h"

namespace {

// `color` blended with the fraction `fraction` of `other`: what a judgement
// gives while colourPhase is set, so that neighbouring characters never share one
// colour run.
QColor blended(const QColor &color, double fraction, const QColor &other)
{
    const QColor a = color.toRgb(), b = other.toRgb();
    auto mix = [fraction](float x, float y) { return float(double(x) * (1 - fraction) + double(y) * fraction); };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
                            mix(a.alphaF(), b.alphaF()));
}

bool isRed(const QColor &c)
{
    return c.isValid() && c.toRgb() == LineColors::red();
}

// Key code and modifier state of an expected keystroke code.
struct SplitCode {
    int key;
    unsigned state;
};
SplitCode split(int code)
{
    if (code < 0x200)
        return {code, 0};
    if (code < 0x800)
        return {code - 0x200, ModifierState::shift};
    if (code < 0xA00)
        return {code - 0x800, ModifierState::option};
    return {code - 0xA00, ModifierState::shift | ModifierState::option};
}

constexpr int jisYenKey = 93;
constexpr int jisUnderscoreKey = 94;
constexpr uint32_t capsLockFlag = 0x10000;
constexpr int spaceCode = 0x31;
constexpr int deleteKey = 0x33;

}

QColor TypingEngine::lightGray() { return LineColors::named(0.8, 0.8, 0.8); }
QColor TypingEngine::gray() { return LineColors::named(0.5, 0.5, 0.5); }

void TypingEngine::setLayout(KeyTranslate t, const LayoutMap *m, uint32_t type)
{
    translate = std::move(t);
    map = m;
    keyboardType = type;
}

void TypingEngine::startLine(const RenderedLine &line, bool drop, bool lastString, bool colourPhase)
{
    showLine(line, drop, lastString, colourPhase);
    counters_.mistakeSum = 0;
    manageClock = true;
    clockStarted = false;
    counters_.clockSumAtLineStart = counters_.clockSum;
}

void TypingEngine::showLine(const RenderedLine &line, bool drop, bool lastString, bool colourPhase)
{
    current = line;
    position = 0;
    textPosition = 0;
    switchFlag = colourPhase;
    dropFlag = drop;
    lastStringFlag = lastString;
    mistakeFlag = false;
    brownFlag = false;
    counters_.brownString = 0;
}

void TypingEngine::clearText()
{
    current.string.clear();
    current.spaceInserted = 0;
    current.insertedSpaces.clear();
}

void TypingEngine::placeCursor(uint32_t keystroke, uint32_t textIndex)
{
    position = keystroke;
    textPosition = textIndex;
}

double TypingEngine::now() const
{
    if (clock_)
        return clock_();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// clockSum takes in the time since it last did.  (A fold in the middle of a
// line thus keeps only the time after it.)
void TypingEngine::takeInTime(double at)
{
    if (at > clockReadAt)
        counters_.clockSum += float(at - clockReadAt);
    clockReadAt = std::max(clockReadAt, at);
}

bool TypingEngine::tick()
{
    if (!clockRunning())
        return false;
    takeInTime(now());
    return true;
}

void TypingEngine::abandonLine()
{
    if (!manageClock)
        return;
    manageClock = false;
    counters_.clockSum = counters_.clockSumAtLineStart;
}

QList<StyledRange> TypingEngine::priorityChanged()
{
    const bool pending = mistakeFlag, carried = brownFlag;
    mistakeFlag = false;
    brownFlag = false;
    counters_.mistakeSum = 0;
    KeystrokeResult result;
    if (position >= keystrokeCount() || !(pending || carried))
        return result.changes;
    if (position > 0 && current.keys.at(position - 1) < 0 && current.keys.at(position) >= 0) {
        // The base key of a dead-key stroke typed right: the character shows
        // as after a right dead-key stroke.
        const QColor bg = LineColors::green(), fg = LineColors::blue();
        paint(CharacterRange{rangeOf(position).start, 1}, &bg, &fg, result);
    } else {
        // Orange, or hidden while an erase was pending: the character to type.
        nextCharacterMarking(position, false, result);
    }
    return result.changes;
}

QString TypingEngine::translateText(int keyCode, unsigned modifierState) const
{
    if (!translate)
        return {};
    QString text = translate(keyCode, modifierState, keyboardType).text;
    const qsizetype zero = text.indexOf(QChar(0));
    if (zero >= 0)
        text.truncate(zero);
    return text.left(2);
}

CharacterRange TypingEngine::rangeOf(uint32_t keystroke) const
{
    return current.ranges.value(qsizetype(keystroke));
}

// The text of the character that keystroke `keystroke` belongs to: a
// dead-key stroke shows nothing of its own, so its character is its base
// keystroke's.
CharacterRange TypingEngine::characterRangeOf(uint32_t keystroke) const
{
    CharacterRange r = rangeOf(keystroke);
    if (r.length > 0)
        return r;
    const CharacterRange base = keystroke + 1 < keystrokeCount() ? rangeOf(keystroke + 1) : CharacterRange{};
    r.length = base.length > 0 ? base.length : 1;
    return r;
}

void TypingEngine::restyle(int start, int length, const std::function<void(TextStyle &)> &change,
                           KeystrokeResult &result)
{
    StyledText &text = current.string;
    const int from = std::clamp(start, 0, text.length());
    const int to = std::clamp(start + length, from, text.length());
    for (int k = from; k < to; ++k) {
        TextStyle s = text.styleAt(k);
        change(s);
        text.setStyle(k, 1, s);
        if (!result.changes.isEmpty()) {
            StyledRange &last = result.changes.last();
            if (last.start + last.length == k && last.style == s) {
                last.length += 1;
                continue;
            }
        }
        result.changes.append({k, 1, s});
    }
}

// ---- enterKeystroke: -----------------------------------------------------------------------

KeystrokeResult TypingEngine::enterKeystroke(const KeyPress &key, const TypingSettings &settings)
{
    KeystrokeResult result;
    // The line end first: there is no expected keystroke any more (keys[keystrokeCount]
    // is not part of the line).
    if (position >= keystrokeCount()) {
        endOfLine(key, settings, result);
        result.keystrokeIndex = position;
        result.textIndex = textPosition;
        return result;
    }

    if (position == 0) {
        // Every attempt at the first keystroke shows "Timing started"; the
        // line's time runs from the first of them.
        result.events.append(TypingEvent::ClockStarted);
        if (!clockStarted) {
            clockStarted = true;
            lineStartedAt = clockReadAt = now();
        }
    }

    KeystrokeValues &v = result.values;
    v.typedText = translateText(key.keyval, (key.theKeyModifiers >> 8) & 0xFF);
    v.expectedCode = std::abs(current.keys.at(position));
    const SplitCode expected = split(v.expectedCode);
    v.expectedText = translateText(expected.key, expected.state);
    v.expectedLength = rangeOf(position).length;
    result.guidedCode = v.expectedCode;
    v.keyval = key.keyval;
    if (keyboardType == KeyboardType::jis) {
        if (v.keyval == jisYenKey)
            v.keyval = 10;
        else if (v.keyval == jisUnderscoreKey)
            v.keyval = 50;
    }

    bool handled = true;
    switch (settings.accuracy) {
    case 0:
        handled = judgeQuantity(key, settings, result);
        break;
    case 1:
        handled = judgeQuality(key, settings, result);
        break;
    case 2:
        handled = judgeAccuracy(key, settings, result);
        break;
    default:
        break;   // judges nothing; the advance still runs
    }
    if (!handled) {
        result.kind = KeystrokeResult::Kind::NotHandled;
    } else {
        result.kind = KeystrokeResult::Kind::Judged;
        advance(settings, result);
    }
    result.keystrokeIndex = position;
    result.textIndex = textPosition;
    return result;
}

// ---- shared effects ---------------------------------------------------------------------

void TypingEngine::rightSound(const TypingSettings &settings, KeystrokeResult &result) const
{
    if (position + 1 < keystrokeCount() && settings.localSoundOn && !settings.metronomeRunning)
        result.events.append(TypingEvent::RightSound);
}

void TypingEngine::wrongSound(const TypingSettings &settings, KeystrokeResult &result, bool atLastKeystroke) const
{
    // In the Quantity priority the last keystroke of a line is followed by the
    // line-end sound instead; Quality and Accuracy sound there too.
    if (settings.localSoundOn && (atLastKeystroke || position + 1 < keystrokeCount()))
        result.events.append(TypingEvent::WrongSound);
}

void TypingEngine::drawerRule(const TypingSettings &settings, KeystrokeResult &result) const
{
    if (settings.theDrawerOpen && counters_.mistakeSum > 1 && !settings.drawerOpen)
        result.events.append(TypingEvent::OpenDrawer);
}

bool TypingEngine::lostAt(const CharacterRange &range) const
{
    return range.start >= 0 && range.start < current.string.length() &&
           isRed(current.string.styleAt(range.start).foreground);
}

void TypingEngine::paint(const CharacterRange &range, const QColor *background, const QColor *foreground,
                         KeystrokeResult &result)
{
    restyle(range.start, range.length, [&](TextStyle &s) {
        if (background)
            s.background = *background;
        if (foreground)
            s.foreground = *foreground;
    }, result);
}

// A character typed right after a mistake at it (or at its dead-key stroke).
void TypingEngine::mistypedColouring(const CharacterRange &range, bool underline, KeystrokeResult &result)
{
    const bool blend = switchFlag;
    restyle(range.start, range.length, [&](TextStyle &s) {
        s.background = gray();
        s.foreground = blend ? blended(LineColors::white(), 0.001, LineColors::black()) : LineColors::white();
        s.underline = underline;
    }, result);
}

bool TypingEngine::underlined(const KeyPress &key, const KeystrokeValues &v) const
{
    if (key.modifierFlags & capsLockFlag)
        return true;
    const int c = v.expectedCode, k = v.keyval;
    const bool sameKey = (k == c && !key.shift && !key.alternateKey) || (k == c - 0x200 && key.shift) ||
                         (k == c - 0x800 && key.alternateKey) ||
                         (k == c - 0xA00 && key.alternateKey && key.shift);
    return !sameKey;
}

void TypingEngine::rightKeyColouring(const CharacterRange &range, bool underline, KeystrokeResult &result)
{
    const bool blend = switchFlag;
    restyle(range.start, range.length, [&](TextStyle &s) {
        s.background = lightGray();
        s.foreground = blend ? blended(LineColors::black(), 0.001, LineColors::white()) : LineColors::black();
        s.underline = underline;
    }, result);
}

void TypingEngine::deadKeyColouring(int start, bool right, KeystrokeResult &result)
{
    const bool blend = switchFlag;
    restyle(start, 1, [&](TextStyle &s) {
        if (right) {
            s.background = LineColors::green();
            s.foreground = blend ? blended(LineColors::blue(), 0.001, LineColors::white()) : LineColors::blue();
        } else {
            s.background = gray();
            s.foreground = blend ? blended(LineColors::white(), 0.001, LineColors::black()) : LineColors::white();
        }
    }, result);
}

// Marks the character of keystroke `next` as the one to type next.  With
// `lostCheck`, a lost character (red background) shows red on white.
void TypingEngine::nextCharacterMarking(uint32_t next, bool lostCheck, KeystrokeResult &result)
{
    if (next >= keystrokeCount())
        return;
    const CharacterRange r = characterRangeOf(next);
    if (r.start >= current.string.length())
        return;
    if (lostCheck && isRed(current.string.styleAt(r.start).background)) {
        restyle(r.start, r.length, [](TextStyle &s) {
            s.background = LineColors::white();
            s.foreground = LineColors::red();
        }, result);
        return;
    }
    const int32_t code = current.keys.at(next);
    restyle(r.start, r.length, [code](TextStyle &s) {
        s.background = code < 0 ? LineColors::yellow() : LineColors::white();
        s.foreground = std::abs(code) >= 0x800 ? LineColors::magenta() : LineColors::blue();
    }, result);
}

void TypingEngine::runHook(AfterKeyStep step, KeystrokeResult &result)
{
    if (!afterKeyHook)
        return;
    AfterKeyContext context{current,        position, textPosition, dropFlag || lastStringFlag, firstInsertion, map,
                            result.changes, [this](QChar c) { return isZeroWidthCharacter(c); }};
    afterKeyHook(step, context);
}

void TypingEngine::afterKeySteps(const TypingSettings &, KeystrokeResult &result)
{
    runHook(AfterKeyStep::InsertedSpaces, result);
    if (position + 1 < keystrokeCount())
        nextCharacterMarking(position + 1, true, result);
    runHook(AfterKeyStep::ZeroWidthMarking, result);
    runHook(AfterKeyStep::SpaceRemoval, result);
    runHook(AfterKeyStep::InsertedSpaceBackground, result);
    runHook(AfterKeyStep::SaraAmMarking, result);
}

bool TypingEngine::isZeroWidthCharacter(QChar character) const
{
    if (!map || character.unicode() == 0)
        return false;
    for (int slot = 0; slot < 2 * LayoutMap::keyCount; ++slot)
        if (map->letU[size_t(slot)] == character.unicode())
            return map->half_dead_keys[size_t(slot)] != 0;
    for (const LayoutMap::JisKey *jisKey : {&map->jisYen, &map->jisUnderscore})
        for (int plane = 0; plane < 2; ++plane)
            if (jisKey->letU[size_t(plane)] == character.unicode())
                return jisKey->half_dead_keys[size_t(plane)] != 0;
    return false;
}

// ---- the priorities ---------------------------------------------------------------------

bool TypingEngine::judgeQuantity(const KeyPress &key, const TypingSettings &settings, KeystrokeResult &result)
{
    const KeystrokeValues &v = result.values;
    const int32_t expected = current.keys.at(position);
    const CharacterRange range = rangeOf(position);

    if (expected < 0) {
        // A dead-key stroke: the character is finished by its base keystroke.
        result.right = v.expectedText == v.typedText && !key.modi;
        if (result.right) {
            rightSound(settings, result);
            deadKeyColouring(range.start, true, result);
            keyStatistics_.countRight(v.expectedCode);
        } else {
            counters_.brownString += 1;
            wrongSound(settings, result);
            deadKeyColouring(range.start, false, result);
            keyStatistics_.countWrong(v.expectedCode);
            // The base keystroke is skipped: the whole character is one wrong keystroke.
            position += 1;
            if (position + 1 < keystrokeCount())
                nextCharacterMarking(position + 1, false, result);
        }
        return true;
    }

    const bool lost = range.start < current.string.length() && isRed(current.string.styleAt(range.start).foreground);
    result.right = (v.expectedText == v.typedText && !key.modi) || lost;
    if (result.right) {
        rightSound(settings, result);
        if (!lost)
            keyStatistics_.countRight(v.expectedCode);
        rightKeyColouring(range, underlined(key, v), result);
    } else {
        counters_.brownString += 1;
        wrongSound(settings, result);
        const bool blend = switchFlag;
        restyle(range.start, range.length, [&](TextStyle &s) {
            s.background = gray();
            s.foreground = blend ? blended(LineColors::white(), 0.001, LineColors::black()) : LineColors::white();
        }, result);
        keyStatistics_.countWrong(v.expectedCode);
    }
    afterKeySteps(settings, result);
    return true;
}

bool TypingEngine::judgeQuality(const KeyPress &key, const TypingSettings &settings, KeystrokeResult &result)
{
    const KeystrokeValues &v = result.values;
    const int code = v.expectedCode;
    const bool matches = v.expectedText == v.typedText && !key.modi;

    if (current.keys.at(position) < 0) {
        // A dead-key stroke shares its character with the base key: one unit at the text index.
        const CharacterRange unit{rangeOf(position).start, 1};
        if (!matches) {
            qualityWrongSteps(code, unit, LineColors::black(), settings, result);
            return true;
        }
        if (!mistakeFlag) {
            rightSound(settings, result);
            const QColor bg = LineColors::green(), fg = LineColors::blue();
            paint(unit, &bg, &fg, result);
            keyStatistics_.weighRight(code);
        } else {
            // The mistake is carried to the base character.
            counters_.mistakeSum = 0;
            mistakeFlag = false;
            brownFlag = true;
            rightSound(settings, result);
            const QColor bg = LineColors::black(), fg = LineColors::orange();
            paint(unit, &bg, &fg, result);
        }
        keyStatistics_.tallyRight(code);
        result.right = true;
        return true;
    }

    const CharacterRange range = rangeOf(position);
    const bool lost = lostAt(range);
    if (!matches && !lost) {
        qualityWrongSteps(code, range, code == spaceCode ? LineColors::orange() : LineColors::black(), settings, result);
        return true;
    }
    rightKeySteps(key, v, code, range, lost, settings, result);
    return true;
}

// A right key under the Quality and Accuracy priorities: counted, sounded and
// coloured, as mistyped when mistakes went before it at this character.
void TypingEngine::rightKeySteps(const KeyPress &key, const KeystrokeValues &v, int code, const CharacterRange &range,
                                 bool lost, const TypingSettings &settings, KeystrokeResult &result)
{
    result.right = true;
    if (!lost)
        keyStatistics_.tallyRight(code);
    if (!mistakeFlag && !brownFlag) {
        rightSound(settings, result);
        if (!lost)
            keyStatistics_.weighRight(code);
        rightKeyColouring(range, underlined(key, v), result);
    } else {
        counters_.brownString += 1;
        mistakeFlag = false;
        brownFlag = false;
        rightSound(settings, result);
        mistypedColouring(range, underlined(key, v), result);
    }
    afterKeySteps(settings, result);
}

// The Quality form of a wrong keystroke: the cursor waits at the character.
void TypingEngine::qualityWrongSteps(int code, const CharacterRange &range, const QColor &background,
                                     const TypingSettings &settings, KeystrokeResult &result)
{
    result.right = false;
    wrongSound(settings, result, true);
    result.events.append(TypingEvent::WrongKeyBlink);
    const QColor fg = LineColors::orange();
    paint(range, &background, &fg, result);
    if (!mistakeFlag) {
        counters_.mistakeSum = 0;
        mistakeFlag = true;
        keyStatistics_.weighWrong(code);
    }
    keyStatistics_.tallyWrong(code);
    counters_.mistakeSum += 1;
    drawerRule(settings, result);
}

bool TypingEngine::judgeAccuracy(const KeyPress &key, const TypingSettings &settings, KeystrokeResult &result)
{
    KeystrokeValues &v = result.values;
    // While a mistake is pending the remembered code stands for the expected
    // one (statistics, underline, the Space test); the match still compares
    // the characters of keys[keystrokeIndex].
    if (mistakeFlag) {
        v.expectedCode = memoKey;
        result.guidedCode = memoKey;
    }
    const int code = v.expectedCode;
    const bool matches = v.expectedText == v.typedText && !key.modi;
    // An erase is pending after a wrong keystroke at this position until the
    // Delete key.  The count of wrong keystrokes in a row alone does not make
    // one: a mistake corrected under Quality leaves its count behind, and the
    // next keystroke under Accuracy is judged afresh (Delete does not skip the
    // character, the right key is right).
    const bool erasePending = counters_.mistakeSum > 0 && mistakeFlag;
    const bool dead = current.keys.at(position) < 0;
    const CharacterRange range = dead ? CharacterRange{rangeOf(position).start, 1} : rangeOf(position);

    if (erasePending && v.keyval == deleteKey) {
        // The erase stroke: the character shows again, in orange; the cursor still waits.
        if (settings.localSoundOn && !settings.metronomeRunning)
            result.events.append(TypingEvent::RightSound);
        counters_.mistakeSum = 0;
        // Orange text; a space becomes an orange block.
        const QColor ink = LineColors::orange();
        paint(range, code == spaceCode ? &ink : nullptr, &ink, result);
        result.events.append(TypingEvent::EraseStroke);
        result.right = true;
        return true;
    }

    if (dead) {
        if (!erasePending && matches) {
            if (!mistakeFlag) {
                rightSound(settings, result);
                const QColor bg = LineColors::green(), fg = LineColors::blue();
                paint(range, &bg, &fg, result);
                keyStatistics_.weighRight(code);
            } else {
                mistakeFlag = false;
                brownFlag = true;
                rightSound(settings, result);
                const QColor bg = LineColors::black(), fg = LineColors::orange();
                paint(range, &bg, &fg, result);
            }
            keyStatistics_.tallyRight(code);
            result.right = true;
        } else {
            accuracyWrongSteps(code, range, characterRangeOf(position), settings, result);
        }
        return true;
    }

    const bool lost = lostAt(range);
    if (!((!erasePending && matches) || lost)) {
        accuracyWrongSteps(code, range, range, settings, result);
        return true;
    }
    rightKeySteps(key, v, code, range, lost, settings, result);
    return true;
}

// The Accuracy form of a wrong keystroke: the character is blacked out and the
// Delete key is to be typed next.
void TypingEngine::accuracyWrongSteps(int code, const CharacterRange &backgroundRange,
                                      const CharacterRange &textRange, const TypingSettings &settings,
                                      KeystrokeResult &result)
{
    result.right = false;
    wrongSound(settings, result, true);
    if (!mistakeFlag) {
        counters_.mistakeSum = 0;
        mistakeFlag = true;
        keyStatistics_.weighWrong(code);
    }
    keyStatistics_.tallyWrong(code);
    counters_.mistakeSum += 1;
    drawerRule(settings, result);
    // Black on black hides the character (a dead-key stroke's text range may
    // reach further than its background's one unit).
    const QColor ink = LineColors::black();
    const int from = std::min(backgroundRange.start, textRange.start);
    const int to = std::max(backgroundRange.start + backgroundRange.length, textRange.start + textRange.length);
    restyle(from, to - from, [&, k = from](TextStyle &style) mutable {
        if (k >= backgroundRange.start && k < backgroundRange.start + backgroundRange.length)
            style.background = ink;
        if (k >= textRange.start && k < textRange.start + textRange.length)
            style.foreground = ink;
        ++k;
    }, result);
    result.events.append(TypingEvent::DeleteHint);
    result.events.append(TypingEvent::WrongKeyBlink);
    memoKey = int16_t(code);
    result.guidedCode = deleteKey;
}

// ---- advance and completion -------------------------------------------------------------

void TypingEngine::advance(const TypingSettings &settings, KeystrokeResult &result)
{
    if (settings.accuracy == 0 || !mistakeFlag) {
        switchFlag = !switchFlag;
        if (current.keys.at(position) >= 0) {
            // The cursor moves over the keystroke's recorded text, never past the line's end.
            const CharacterRange r = rangeOf(position);
            textPosition = uint32_t(std::clamp(r.start + r.length, 0, current.string.length()));
        }
        position += 1;
        result.advanced = true;
        if (position >= keystrokeCount())
            counters_.brownSum += counters_.brownString;
        else
            result.guidedCode = std::abs(current.keys.at(position));
        result.events.append(TypingEvent::LabelReset);
    }
    if (position < keystrokeCount())
        result.events.append(TypingEvent::KeyGuidance);
    else
        completeLine(settings, result);
}

void TypingEngine::completeLine(const TypingSettings &settings, KeystrokeResult &result)
{
    // The line's time: from its first keystroke to this one on the typing
    // clock, which clockSum takes in too, so that line speeds, the level rules
    // and the summaries' averages rest on the same time.
    double seconds = 0;
    if (clockRunning()) {
        const double at = now();
        takeInTime(at);
        seconds = std::max(0.0, at - lineStartedAt);
    }
    manageClock = false;
    result.lineComplete = true;
    result.events.append(TypingEvent::LineComplete);
    counters_.statistics = true;

    LineCompletion &c = result.completion;
    c.lineCharacters = int32_t(std::count_if(current.keys.cbegin(), current.keys.cend(), [](int32_t k) { return k >= 0; }));
    c.seconds = seconds;
    c.speed = TypingSpeed::lineSpeed(c.lineCharacters, c.seconds);
    c.words = TypingSpeed::wordsPerMinute(c.speed);
    c.blinkButton = LevelRules::terminatorBlinkButtons(settings.returnTerminator);
    counters_.speed = c.speed;
    counters_.characterSum += c.lineCharacters;
    counters_.characterSpeedSum += c.lineCharacters - 1;

    if (settings.theDrawerClose && counters_.brownString == 0 && settings.drawerOpen)
        result.events.append(TypingEvent::CloseDrawer);
    else if (settings.localSoundOn)
        result.events.append(TypingEvent::EndSound);
    counters_.stringNum += 1;
}

void TypingEngine::endOfLine(const KeyPress &key, const TypingSettings &settings, KeystrokeResult &result)
{
    if (LevelRules::isRightTerminator(key.keyval, settings.returnTerminator)) {
        counters_.mistakeSum = 0;
        result.kind = KeystrokeResult::Kind::RightTerminator;
        result.right = true;
        result.events.append(TypingEvent::RightTerminator);
        return;
    }
    result.kind = KeystrokeResult::Kind::WrongTerminator;
    counters_.mistakeSum += 1;
    if (settings.theDrawerOpen && counters_.mistakeSum > 1 && !settings.drawerOpen)
        result.events.append(TypingEvent::OpenDrawer);
    else if (settings.localSoundOn)
        result.events.append(TypingEvent::EndSoundRestarted);
    result.events.append(TypingEvent::TerminatorBlink);
}
