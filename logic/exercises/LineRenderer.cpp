#include "exercises/LineRenderer.h"

#include "keyboard/LayoutMap.h"
#include "text/LineColors.h"

#include <QFontDatabase>
#include <QHash>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int shiftCode = 0x200;
constexpr int optionCode = 0x800;
constexpr int shiftOptionCode = 0xA00;
constexpr int firstOptionCode = optionCode;   // from here a keystroke needs Option

// Appends `more` in `style` after every run of `text`: the last run grows,
// or a new one follows it, without rebuilding the run list (a line is built
// one character at a time).
void appendAtEnd(StyledText &text, const QString &more, const TextStyle &style)
{
    const int start = text.length();
    const bool afterEveryRun = std::all_of(text.runs.cbegin(), text.runs.cend(), [start](const StyledText::Run &r) {
        return r.start + r.length <= start;
    });
    if (!afterEveryRun) {
        text.append(more, style);
        return;
    }
    text.text += more;
    if (more.isEmpty())
        return;
    StyledText::Run *last = text.runs.isEmpty() ? nullptr : &text.runs.last();
    if (last && last->start + last->length == start && last->style == style)
        last->length += int(more.size());
    else
        text.runs.append({start, int(more.size()), style});
}

// The modifier part of a keystroke code, compared as an unsigned 16-bit value.
struct Decoded {
    int key = 0;
    unsigned state = 0;
    int plane = LayoutMap::Plain;
};

Decoded decode(int code)
{
    const int c = int(uint16_t(code));
    if (c < shiftCode)
        return {c, 0, LayoutMap::Plain};
    if (c < optionCode)
        return {c - shiftCode, ModifierState::shift, LayoutMap::Shift};
    if (c < shiftOptionCode)
        return {c - optionCode, ModifierState::option, LayoutMap::Option};
    return {c - shiftOptionCode, ModifierState::shift | ModifierState::option, LayoutMap::ShiftOption};
}

}

LineRenderer::LineRenderer() = default;

LineRenderer::LineRenderer(Setup setup)
    : setup_(std::move(setup))
{
}

// ---- fonts and colours ----------------------------------------------------------------

FontValue LineRenderer::lineFont() const
{
    if (setup_.textMode())
        return setup_.theFont;
    if (!setup_.isProportional)
        return FontValue{QStringLiteral("Monaco"), 47.4};
    const FontAvailable available = setup_.fontAvailable
                                        ? setup_.fontAvailable
                                        : FontAvailable([](const QString &family) {
                                              // Asked at every keystroke: the answer is kept, as
                                              // asking the font configuration each time is slow.
                                              static QHash<QString, bool> known;
                                              const auto it = known.constFind(family);
                                              if (it != known.cend())
                                                  return *it;
                                              return *known.insert(family, QFontDatabase::hasFamily(family));
                                          });
    if (setup_.map && setup_.map->thai)
        return available(QStringLiteral("Garuda")) ? FontValue{QStringLiteral("Garuda"), 35.9}
                                                   : FontValue{QStringLiteral("Lucida Grande"), 50.1};
    if (available(QStringLiteral("Chalkboard")))
        return FontValue{QStringLiteral("Chalkboard"), 47.4};
    if (available(QStringLiteral("Comic Sans MS")))
        return FontValue{QStringLiteral("Comic Sans MS"), 35.9};
    return FontValue{QStringLiteral("Lucida Grande"), 50.1};
}

QColor LineRenderer::alternatingColour(bool colourPhase, bool dark)
{
    // White or black blended with a trace of the other, so that neighbours
    // always carry different colour attributes.
    if (colourPhase)
        return dark ? QColor::fromRgbF(0.999f, 0.999f, 0.999f, 1) : QColor::fromRgbF(0.001f, 0.001f, 0.001f, 1);
    return dark ? QColor::fromRgbF(0.998f, 0.998f, 0.998f, 1) : QColor();
}

QColor LineRenderer::oneColour(bool dark)
{
    return dark ? QColor::fromRgbF(0.999f, 0.999f, 0.999f, 1) : QColor::fromRgbF(0.001f, 0.001f, 0.001f, 1);
}

// ---- one line ------------------------------------------------------------------------------

void LineRenderer::startLine()
{
    line_ = RenderedLine();
    appliedFont_ = FontValue();
    previousEnd_ = 0;
    markOnSpace_.clear();
    previousKeystroke_ = LevelModel::spaceKey;
}

QString LineRenderer::displayOf(int code) const
{
    const Decoded d = decode(code);
    KeyTranslation t;
    if (setup_.translate)
        t = setup_.translate(d.key, d.state, setup_.keyboardType);
    // A key without the asked-for level types nothing of its own there.
    QString text = t.levelFallback ? QString() : t.text.left(2);
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

double LineRenderer::width(const StyledText &text) const { return LineLayout::styledWidth(text, setup_.width); }

bool LineRenderer::isCombiningMark(const QString &display) const
{
    const LineLayout::TextWidth measure = setup_.width ? setup_.width : LineLayout::defaultTextWidth();
    const FontValue plain = LineLayout::plainFont();
    const QString a = QStringLiteral("a");
    return measure(display, plain) == 0 || measure(display + a, plain) > measure(a + display, plain)
           || display == QString(QChar(saraAm));
}

bool LineRenderer::rejectsFirstKey(int code) const
{
    return !setup_.textMode() && isCombiningMark(displayOf(code));
}

bool LineRenderer::renderKeystroke(int code)
{
    previousKeystroke_ = code;
    QString display = displayOf(code);
    bool markOnSpace = false;
    if (!setup_.textMode() && isCombiningMark(display)) {
        if (line_.keystrokeCount() == 0) {
            previousKeystroke_ = LevelModel::spaceKey;
            return false;
        }
        display = QStringLiteral(" ") + display.left(1);
        markOnSpace = true;
    }
    if (setup_.keyboardType == KeyboardType::jis && setup_.map) {
        const Decoded d = decode(code);
        if ((d.key == 10 || d.key == 50) && (d.plane == LayoutMap::Plain || d.plane == LayoutMap::Shift)) {
            const uint16_t jis = setup_.map->jisCharacter(d.key, d.plane);
            if (jis != 0)
                display[0] = QChar(jis);
        }
    }
    append(display, code, markOnSpace);
    return true;
}

void LineRenderer::renderCharacter(int baseCode, const QString &character)
{
    previousKeystroke_ = baseCode;
    append(character.left(2), baseCode, false);
}

void LineRenderer::appendDeadKeyStroke(int deadKeyCode)
{
    line_.keys.append(-std::abs(deadKeyCode));
    line_.ranges.append(CharacterRange{line_.string.length(), 0});
    markOnSpace_.append(false);
}

void LineRenderer::append(const QString &display, int code, bool markOnSpace)
{
    StyledText &working = line_.string;
    const int start = working.length();
    previousEnd_ = start;
    const FontValue font = lineFont();

    // The font over the whole line (the text before is in it already unless
    // the font changed).
    if (font != appliedFont_ || start == 0) {
        working.restyle(0, start, [&font](TextStyle &s) { s.font = font; });
        appliedFont_ = font;
    }
    TextStyle style;
    style.font = font;
    if (display.size() > 1)
        appendAtEnd(working, display.left(display.size() - 1), style);
    if (!display.isEmpty()) {
        // The alternating colour on the last unit only (a mark drawn on a
        // space leaves the space uncoloured); a lost character on red.
        style.foreground = alternatingColour(colourPhase, setup_.dark);
        if (lostCode)
            style.background = LineColors::red();
        appendAtEnd(working, display.right(1), style);
    }
    colourPhase = !colourPhase;
    lostCode = false;

    line_.keys.append(int32_t(code));
    line_.ranges.append(CharacterRange{start, int(display.size())});
    markOnSpace_.append(markOnSpace);
}

StyledText LineRenderer::previousLine() const
{
    return LineLayout::styledLeft(line_.string, std::min(previousEnd_, line_.string.length()));
}

bool LineRenderer::hasMarkOnSpace() const
{
    return std::any_of(markOnSpace_.begin(), markOnSpace_.end(), [](bool b) { return b; });
}

void LineRenderer::keepKeystrokes(int keystrokes)
{
    LineLayout::keepKeystrokes(line_, keystrokes);
    markOnSpace_.resize(std::min<qsizetype>(markOnSpace_.size(), line_.keystrokeCount()));
}

double LineRenderer::levelWidthLimit() const
{
    return LineLayout::levelWidthLimit(setup_.map && setup_.map->thai);
}

const RenderedLine &LineRenderer::renderLevelLine(LevelLineGenerator &generator, LevelModel::TrainingSet &set,
                                                   const LevelLineGenerator::Situation &situation)
{
    startLine();
    const double limit = levelWidthLimit();
    const QList<int32_t> kept = generator.buildLine(
        set, situation,
        [this, limit](int code) {
            // The generator asked rejectsFirstKey for an empty line, so
            // nothing is refused here.
            renderKeystroke(code);
            return width(line_.string) < limit;
        },
        [this](int code) { return rejectsFirstKey(code); });
    LineLayout::cutLevelLine(line_);
    markOnSpace_.resize(line_.keystrokeCount());
    Q_ASSERT(line_.keys == kept);
    Q_UNUSED(kept);
    return line_;
}

// ---- finishing --------------------------------------------------------------------------------------

void LineRenderer::applyOneColour(StyledText &string, bool dark)
{
    const QColor colour = oneColour(dark);
    string.restyle(0, string.length(), [&colour](TextStyle &s) { s.foreground = colour; });
}

void LineRenderer::finishColours(RenderedLine &line) const
{
    const bool arabicText = setup_.map && setup_.map->arabic && setup_.drop;
    const bool levelMark = !setup_.textMode() && hasMarkOnSpace();
    if (arabicText || levelMark)
        applyOneColour(line.string, setup_.dark);
}

bool LineRenderer::insertSpaceUnderZeroWidth(RenderedLine &line, const LayoutMap &map)
{
    // A line of one character has no second one, even when a dead-key stroke
    // gives it two keystrokes.
    if (line.string.length() < 2)
        return false;
    const QChar second = line.string.text.at(1);
    for (int slot = 0; slot < LevelModel::slotCount; ++slot) {
        const uint16_t unit = map.letU[size_t(slot)];
        if (unit == 0 || QChar(unit) != second)
            continue;
        if (!map.half_dead_keys[size_t(slot)])
            return false;
        // The space belongs to the character standing on it.
        LineLayout::insertSpace(line, 1);
        return true;
    }
    return false;
}

bool LineRenderer::isLostCharacter(const StyledText &string, int index)
{
    return index >= 0 && index < string.length() && string.styleAt(index).background == LineColors::red();
}

void LineRenderer::highlightFirstCharacter(RenderedLine &line)
{
    if (line.string.length() == 0)
        return;
    CharacterRange first = LineLayout::characterOfKeystroke(line, 0);
    if (first.length == 0)
        first = CharacterRange{0, 1};
    // The inserted space under a zero-width second character is not part of
    // the first character.
    const int length = first.start == 0 ? first.length : 1;
    const int32_t key = line.keys.isEmpty() ? 0 : line.keys.first();
    if (isLostCharacter(line.string, 0)) {
        line.string.restyle(0, length, [](TextStyle &s) {
            s.background = LineColors::white();
            s.foreground = LineColors::red();
        });
    } else {
        const QColor background = key < 0 ? LineColors::yellow() : LineColors::white();
        const QColor foreground = std::abs(key) >= firstOptionCode ? LineColors::magenta() : LineColors::blue();
        line.string.restyle(0, length, [&](TextStyle &s) {
            s.background = background;
            s.foreground = foreground;
        });
    }
    if (line.spaceInserted != 0)
        line.string.restyle(0, length, [](TextStyle &s) { s.background = LineColors::yellow(); });
}

void LineRenderer::finishStart(RenderedLine &line) const
{
    if (setup_.textMode() && setup_.map)
        insertSpaceUnderZeroWidth(line, *setup_.map);
    highlightFirstCharacter(line);
    line.rightAligned = setup_.map && setup_.map->rightToLeft;
}
