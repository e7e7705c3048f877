#pragma once
// The rendering of an exercise line: each keystroke code becomes the
// character the typing line shows, appended to the working line in the
// exercise font with an alternating foreground colour; characters the layout
// cannot type (lost characters) are marked red; a character without width of
// its own (a combining mark) is drawn on a space and cannot start a level
// line.  Every keystroke records the stretch of UTF-16 units it occupies
// (RenderedLine::ranges), so later steps never have to count characters.
//
// Once a line is cut, the finishing steps give it the colours with which
// typing starts: one colour for Arabic text lines, a space inserted under a
// zero-width second character of a text line, the highlight of the first
// character, and the alignment of right-to-left layouts.
//
// No window is involved: widths come from an injectable TextWidth, the
// availability of fonts from an injectable predicate.

#include <QColor>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

#include "exercises/LevelModel.h"
#include "exercises/LineGenerator.h"
#include "exercises/LineLayout.h"
#include "exercises/RenderedLine.h"
#include "keyboard/KeyTranslation.h"
#include "keyboard/KeyboardTypeCodes.h"
#include "text/StyledText.h"
#include "text/Values.h"

class LayoutMap;

class LineRenderer {
public:
    // Whether a font family is installed.
    using FontAvailable = std::function<bool(const QString &family)>;

    static constexpr char16_t saraAm = 0x0E33;   // Thai SARA AM: never starts a level line

    struct Setup {
        const LayoutMap *map = nullptr;   // letU, half_dead_keys, JIS keys, script flags
        KeyTranslate translate;           // the current layout's key translation
        uint32_t keyboardType = KeyboardType::ansi;
        bool drop = false;                // text mode: the line is cut from an imported text
        bool lastString = false;          // text mode: the line reached the text's end
        bool isProportional = true;       // level lines in a proportional font
        FontValue theFont;                // the font of text lines
        bool dark = false;                // dark appearance
        LineLayout::TextWidth width;      // empty: LineLayout::defaultTextWidth()
        FontAvailable fontAvailable;      // empty: the installed families (QFontDatabase)

        bool textMode() const { return drop || lastString; }
    };

    LineRenderer();
    explicit LineRenderer(Setup setup);

    Setup &setup() { return setup_; }
    const Setup &setup() const { return setup_; }

    // ---- state carried across lines and steps (the typing engine and line keep it) ---
    // Colour alternation: flipped once per rendered keystroke; never reset.
    bool colourPhase = true;
    // Set by the text mapping before it renders the joker key in place of a
    // character the layout cannot type; the rendering clears it.
    bool lostCode = false;

    // ---- fonts and colours ------------------------------------------------------------------
    // The font of the working line: theFont for text lines; for level lines a
    // proportional face ("Garuda" 35.9 with a Thai layout, else "Chalkboard"
    // 47.4, else "Comic Sans MS" 35.9, each only when installed, else "Lucida
    // Grande" 50.1) or "Monaco" 47.4 without the proportional setting.
    FontValue lineFont() const;
    // The foreground colour of a rendered character for a state of colourPhase;
    // invalid (no colour attribute) for colourPhase clear in the light appearance.
    static QColor alternatingColour(bool colourPhase, bool dark);
    // The one colour of a line drawn in one colour.
    static QColor oneColour(bool dark);

    // ---- one line, keystroke by keystroke -------------------------------------------------------
    // Empties the working line and the previous-line copy.
    void startLine();
    // The translation of a keystroke code as the line shows it, before any
    // combining-mark or JIS treatment: at most two UTF-16 units, a space when
    // the layout gives nothing.
    QString displayOf(int code) const;
    // The width probe: the text has no width, or is wider followed by an "a"
    // than preceded by one, or is SARA AM.  Measured without attributes.
    bool isCombiningMark(const QString &display) const;
    // Whether a level line refuses `code` as its first keystroke (the probe on
    // its display).  Always false in text mode.
    bool rejectsFirstKey(int code) const;
    // `renderKeystroke:`.  Appends the keystroke's character (and the code to
    // the line's keys, with its stretch); false when refused: a combining mark
    // as the first keystroke of a level line (nothing changes then).
    bool renderKeystroke(int code);
    // The text-mode entry for a dead-key composition: the base keystroke
    // `baseCode` shows the text's own `character`.
    void renderCharacter(int baseCode, const QString &character);
    // A dead-key stroke of a text line: stored as the negative code, it shows
    // nothing of its own (an empty stretch where its character will follow).
    void appendDeadKeyStroke(int deadKeyCode);

    const RenderedLine &line() const { return line_; }
    RenderedLine &line() { return line_; }
    // The line as it was before the last keystroke was appended.
    StyledText previousLine() const;
    // The keystroke rendered last (Space at a line start and after a refusal).
    int previousKeystroke() const { return previousKeystroke_; }
    // Some kept keystroke of the line is a combining mark drawn on a space.
    bool hasMarkOnSpace() const;
    // Cuts the working line back to its first `keystrokes` keystrokes.
    void keepKeystrokes(int keystrokes);

    // Width of a styled text with this renderer's measure.
    double width(const StyledText &text) const;
    // The width a level line must stay below: 600, 580 with a Thai layout.
    double levelWidthLimit() const;

    // A whole level line: the generator draws while fewer than 150 keys were
    // drawn and the rendered line stays below the width limit; a combining
    // mark is refused as the first key; then the line is cut (the keystroke
    // that ended the loop, and a Space then ending the line, are dropped).
    // Returns the cut line (also line()); the generator holds the same keys.
    const RenderedLine &renderLevelLine(LevelLineGenerator &generator, LevelModel::TrainingSet &set,
                                        const LevelLineGenerator::Situation &situation);

    // ---- finishing, on the cut line ---------------------------------------------------------------------
    // Step before the first guidance: one colour for a line of an Arabic text
    // that is not the text's last line, and for a level line holding a
    // combining mark drawn on a space.
    void finishColours(RenderedLine &line) const;
    // Steps after the first guidance: the space under a zero-width second
    // character of a text line (spaceInserted = 1), the first character's
    // highlight, the alignment.
    void finishStart(RenderedLine &line) const;

    // The pieces of the finishing, for callers that hold their own state.
    static void applyOneColour(StyledText &string, bool dark);
    // Inserts a space at index 1 when the line's second character is a
    // zero-width character of the layout (the first slot of 0..101 holding it
    // is flagged); the space joins the second character's stretch.  Returns
    // whether it inserted.
    static bool insertSpaceUnderZeroWidth(RenderedLine &line, const LayoutMap &map);
    static void highlightFirstCharacter(RenderedLine &line);
    // The character at `index` is lost: it has a red background.
    static bool isLostCharacter(const StyledText &string, int index);

private:
    void append(const QString &display, int code, bool markOnSpace);

    Setup setup_;
    RenderedLine line_;
    int previousEnd_ = 0;       // the working line's length before the last keystroke was appended
    QList<bool> markOnSpace_;   // per keystroke of line_
    FontValue appliedFont_;     // the font the working line is set in
    int previousKeystroke_ = LevelModel::spaceKey;
};
