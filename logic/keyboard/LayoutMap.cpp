#include "keyboard/LayoutMap.h"

#include "keyboard/AttributedTitle.h"
#include "keyboard/KeyCodes.h"
#include "text/Localization.h"

namespace {

constexpr char16_t space = 0x0020;
constexpr char16_t gujaratiVirama = 0x0ACD;   // a dead key that shows it types nothing
constexpr char16_t endOfText = 0x0003;

// One key in one plane, after the translation and the zero-width rule.
struct Classified {
    uint16_t character = 0;   // what the slot keeps; 0 = nothing
    bool dead = false;        // a dead key (meaningful only with one unit)
    QString cap = QStringLiteral(" ");   // the key cap: one or two units, a space for nothing
    bool produced = false;    // the translation gave at least one unit
};

Classified classify(const KeyTranslation &translation)
{
    Classified c;
    // A key without a third or fourth level types nothing of its own with
    // AltGr: that plane is empty.
    const QString text = translation.levelFallback ? QString() : translation.text.left(2);
    if (!text.isEmpty()) {
        c.cap = text;
        c.produced = true;
    }
    if (text.size() == 1) {
        c.dead = translation.deadKey;
        if (c.dead && text.at(0) == QChar(gujaratiVirama))
            c.cap = QStringLiteral(" ");
        else
            c.character = text.at(0).unicode();
    }
    if (LayoutMap::isZeroWidth(c.cap)) {
        if (c.cap.at(0) == QChar(endOfText)) {
            c.produced = false;
            c.character = 0;
            c.cap = QStringLiteral(" ");
        } else {
            c.character = c.cap.at(0).unicode();
            c.cap.truncate(1);
        }
    }
    return c;
}

QString fromUnit(uint16_t unit) { return unit ? QString(QChar(unit)) : QStringLiteral(" "); }

StyledText plainTitle(const QString &text)
{
    StyledText t;
    t.text = text;
    return t;
}

const FontValue tinyFont{QStringLiteral("Lucida Grande"), 1};
const FontValue capFont{QStringLiteral("Monaco"), 13.7};

}

bool LayoutMap::isZeroWidth(const QString &text)
{
    if (text.isEmpty())
        return false;
    if (text.at(0) == QChar(endOfText))
        return true;
    const char32_t first = text.at(0).isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate()
                               ? QChar::surrogateToUcs4(text.at(0), text.at(1))
                               : char32_t(text.at(0).unicode());
    switch (QChar::category(first)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return true;
    default:
        return false;
    }
}

QString LayoutMap::displayedCharacter(const QString &title)
{
    if (title.size() == 23)
        return title.mid(11, 1);
    if (title.size() == 25)
        return title.mid(12, 1);
    return title;
}

QString LayoutMap::selectableToolTip()
{
    return localized("Click this key to include the sign to (or to exclude it from) the training set on this "
                     "level or press the corresponding key on your real keyboard");
}

QString LayoutMap::notSelectableToolTip() { return localized("This key is not selectable"); }

uint16_t LayoutMap::jisCharacter(int keyCode, int plane) const
{
    if (plane < 0 || plane >= planeCount)
        return 0;
    if (keyCode == KeyCodes::isoSection)
        return jisYen.letU[size_t(plane)];
    if (keyCode == KeyCodes::grave)
        return jisUnderscore.letU[size_t(plane)];
    return 0;
}

void LayoutMap::rebuild(const KeyTranslate &translate, uint32_t keyboardType)
{
    letU.fill(0);
    dead_keys.fill(0);
    half_dead_keys.fill(0);
    jisYen = {};
    jisUnderscore = {};
    titles.clear();
    titles.reserve(usedSlots);
    for (KeyHalf &h : halves)
        h = KeyHalf();

    // Shift off, then on; within each Option off, then on; keys upwards.
    for (int shift = 0; shift < 2; ++shift) {
        for (int option = 0; option < 2; ++option) {
            const int plane = (shift ? Shift : Plain) | (option ? Option : Plain);
            for (int k = 0; k < keyCount; ++k) {
                const int i = slot(k, plane);
                const bool skipped = k == KeyCodes::returnKey || k == KeyCodes::tab ||
                                     (k == KeyCodes::isoSection && keyboardType == KeyboardType::ansi);
                Classified c;
                if (!skipped && translate) {
                    c = classify(translate(k, modifierState(plane), keyboardType));
                    letU[size_t(i)] = c.character;
                    dead_keys[size_t(i)] = c.dead ? 1 : 0;
                }
                titles.append(c.cap);
                if (!option)
                    label(k + upperHalf * shift, i, c.cap, c.produced);
            }
        }
    }

    // The script, from the plain plane.
    auto plainHolds = [this](char16_t character) {
        for (int k = 0; k < keyCount; ++k)
            if (letU[size_t(k)] == character)
                return true;
        return false;
    };
    hebrew = plainHolds(0x05E9);   // shin
    arabic = plainHolds(0x0644);   // lam
    thai = plainHolds(0x0E1F);     // fo fan
    rightToLeft = hebrew || arabic;

    letU[KeyCodes::space] = space;

    if (keyboardType == KeyboardType::jis)
        applyJisFixups(translate, keyboardType);
}

void LayoutMap::label(int half, int i, const QString &cap, bool produced)
{
    KeyHalf &h = halves[size_t(half)];
    h.cap = cap;
    h.clickEnabled = true;
    if (letU[size_t(i)] == 0) {
        h.kind = produced ? KeyHalf::Kind::NotKept : KeyHalf::Kind::NotProducible;
        AttributedTitle t(QStringLiteral("..........   .........."));
        t.setFont(0, 23, tinyFont);
        t.setFont(10, 3, capFont);
        t.setBackground(0, 23, produced ? notKeptColor() : notProducibleColor());
        h.title = t.styledText();
        h.centred = true;
        h.selectable = false;
        h.toolTip = notSelectableToolTip();
        return;
    }
    h.selectable = true;
    h.toolTip = selectableToolTip();
    if (dead_keys[size_t(i)]) {
        h.kind = KeyHalf::Kind::DeadKey;
        AttributedTitle t(QStringLiteral(".......... %1 ..........").arg(cap));
        t.setFont(0, t.length(), tinyFont);
        t.setFont(10, t.length() - 20, capFont);
        t.setForeground(0, t.length(), QColor(255, 255, 255));
        t.setBackground(0, t.length(), deadKeyColor());
        h.title = t.styledText();
        h.centred = true;
    } else if (isZeroWidth(cap)) {
        h.kind = KeyHalf::Kind::ZeroWidth;
        AttributedTitle t(QStringLiteral("..........  %1  ..........").arg(cap));
        t.setFont(0, t.length(), tinyFont);
        t.setFont(10, t.length() - 21, capFont);
        t.setBackground(0, t.length(), zeroWidthColor());
        h.title = t.styledText();
        h.centred = true;
        half_dead_keys[size_t(i)] = 1;
    } else {
        h.kind = KeyHalf::Kind::Ordinary;
        h.title = plainTitle(cap);
        h.centred = false;
        half_dead_keys[size_t(i)] = 0;
    }
}

void LayoutMap::applyJisFixups(const KeyTranslate &translate, uint32_t keyboardType)
{
    // The yen and underscore keys, translated into storage of their own.
    QString yenShiftedText;
    auto fill = [&](JisKey &key, int keyCode) {
        for (int plane = 0; plane < planeCount; ++plane) {
            const KeyTranslation t = translate ? translate(keyCode, modifierState(plane), keyboardType)
                                               : KeyTranslation();
            const Classified c = classify(t);
            key.letU[size_t(plane)] = c.character;
            key.dead_keys[size_t(plane)] = c.dead ? 1 : 0;
            key.half_dead_keys[size_t(plane)] =
                plane < Option && c.character && !c.dead && isZeroWidth(c.cap) ? 1 : 0;
            if (keyCode == KeyCodes::jisYen && plane == Shift)
                yenShiftedText = t.text.left(2);
        }
    };
    fill(jisYen, KeyCodes::jisYen);
    fill(jisUnderscore, KeyCodes::jisUnderscore);

    auto setTitle = [this](int half, const QString &text) {
        KeyHalf &h = halves[size_t(half)];
        h.kind = KeyHalf::Kind::Jis;
        h.title = plainTitle(text);
        h.centred = false;
    };
    auto blank = [this](int half) {
        KeyHalf &h = halves[size_t(half)];
        h.kind = KeyHalf::Kind::Blank;
        h.title = plainTitle(QStringLiteral(" "));
        h.centred = false;
        h.clickEnabled = false;
    };

    const uint16_t yen = jisYen.letU[Plain];
    setTitle(KeyCodes::isoSection, yen == u'\\' ? QString(QChar(0x00A5)) : fromUnit(yen));
    setTitle(KeyCodes::grave, fromUnit(jisUnderscore.letU[Plain]));
    setTitle(KeyCodes::isoSection + upperHalf, yenShiftedText.isEmpty() ? QStringLiteral(" ") : yenShiftedText);
    if (jisUnderscore.letU[Shift] == jisUnderscore.letU[Plain])
        blank(KeyCodes::grave + upperHalf);
    else
        setTitle(KeyCodes::grave + upperHalf, fromUnit(jisUnderscore.letU[Shift]));

    // The "0" key: when Shift gives the same character as the key alone, one
    // of its halves is blank.
    const int zero = 29, nine = 25;
    if (letU[size_t(slot(zero, Shift))] == letU[size_t(slot(zero, Plain))]) {
        if (letU[size_t(slot(nine, Shift))] == letU[size_t(slot(zero, Shift))])
            blank(zero);
        else
            blank(zero + upperHalf);
    }
}

LayoutMap::ScriptControls LayoutMap::applyScriptSettings(bool &scrollingHorizontally, bool &isProportional) const
{
    ScriptControls controls;
    if (rightToLeft) {
        scrollingHorizontally = false;
        controls.scrollingDirectionEnabled = false;
    }
    if (arabic) {
        isProportional = true;
        controls.mixedStringFontEnabled = false;
    }
    return controls;
}
