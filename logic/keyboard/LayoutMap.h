#pragma once
// The layout character map: which character each key of the main key block
// (key codes 0..50) types under the current keyboard layout on four planes
// (plain, Shift, Option, Shift with Option), with its dead-key and zero-width
// flags, the key caps of every plane, the labels of the customisation
// keyboard's key halves, and whether the layout writes Hebrew, Arabic or Thai.
//
// The map is fed by a key translation (KeyTranslate): the real one of the
// current keyboard layout, or a fake in tests.  It touches no window: the
// keyboard layout (app/keyboards) keeps the map and the visual keyboards put
// its results onto the buttons.

#include <QColor>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "keyboard/KeyTranslation.h"
#include "text/StyledText.h"

class LayoutMap {
public:
    static constexpr int keyCount = 51;     // key codes 0..50
    static constexpr int planeCount = 4;
    static constexpr int slotCount = 512;   // 204 used
    static constexpr int usedSlots = keyCount * planeCount;
    static constexpr int halfCount = 121;   // indices of the customisation keyboard
    static constexpr int upperHalf = 70;    // upper (Shift) half of key k: k + 70

    enum Plane { Plain = 0, Shift = 1, Option = 2, ShiftOption = 3 };

    // Slot of key k on plane p: k + 51 × p.
    static constexpr int slot(int key, int plane) { return key + keyCount * plane; }
    // The modifier state that a plane passes to the translation: 0, 2, 8, 10.
    static constexpr unsigned modifierState(int plane)
    {
        return ((plane & Shift) ? ModifierState::shift : 0u) | ((plane & Option) ? ModifierState::option : 0u);
    }
    // Entry of `titles` for key k on plane p: the list runs plain, Option,
    // Shift, Shift with Option.
    static constexpr int titleIndex(int key, int plane)
    {
        return keyCount * (((plane & Option) ? 1 : 0) + ((plane & Shift) ? 2 : 0)) + key;
    }

    // How a key half of the customisation keyboard is labelled.
    struct KeyHalf {
        enum class Kind {
            Unlabelled,      // not a key half, or not built yet
            NotProducible,   // the key types nothing here: red
            NotKept,         // it types something the map cannot keep: magenta
            DeadKey,         // white on orange
            ZeroWidth,       // a combining or format character: yellow
            Ordinary,        // plain title
            Jis,             // plain title set by the JIS fix-ups
            Blank,           // blanked by the JIS fix-ups; cannot be clicked
        };
        Kind kind = Kind::Unlabelled;
        QString cap;             // the key cap: what the key shows
        StyledText title;        // the display button's title and its styles
        bool centred = false;    // the title is a centred paragraph
        bool selectable = false; // click action switchOnOff: (else thisKeyIsNotSelectable:)
        QString toolTip;
        bool clickEnabled = true;
    };

    // Rebuilds everything from `translate` for a keyboard of type
    // `keyboardType` ('ANSI', 'ISO ', 'JIS ').  Every flag and character of
    // the previous layout is cleared first.
    void rebuild(const KeyTranslate &translate, uint32_t keyboardType);

    // ---- results -------------------------------------------------------------
    std::array<uint16_t, slotCount> letU{};            // character per slot, 0 = none
    // Whether the layout gives a character at `slotIndex` (letU is not 0);
    // false outside the slots.  What the level model's cleaning asks.
    bool hasCharacter(int slotIndex) const
    {
        return slotIndex >= 0 && slotIndex < slotCount && letU[size_t(slotIndex)] != 0;
    }
    std::array<uint8_t, slotCount> dead_keys{};        // the slot's key is a dead key
    std::array<uint8_t, slotCount> half_dead_keys{};   // the slot's character is zero-width
    QStringList titles;                                // 204 key caps
    bool hebrew = false, arabic = false, thai = false, rightToLeft = false;
    std::array<KeyHalf, halfCount> halves;             // 0..50 lower, 70..120 upper halves

    // On a JIS keyboard: the yen (93) and underscore (94) keys in their own
    // storage, per plane, read by the typing engine and the line generator in
    // place of keys 10 and 50.  All 0 on other keyboards.
    struct JisKey {
        std::array<uint16_t, planeCount> letU{};
        std::array<uint8_t, planeCount> dead_keys{};
        std::array<uint8_t, planeCount> half_dead_keys{};
    };
    JisKey jisYen, jisUnderscore;
    // The JIS character of key 10 (yen) or 50 (underscore) on `plane`.
    uint16_t jisCharacter(int keyCode, int plane) const;

    // ---- the preference controls that the script decides ------------------------
    struct ScriptControls {
        bool scrollingDirectionEnabled = true;
        bool mixedStringFontEnabled = true;
    };
    // Right-to-left layouts turn horizontal scrolling off (its control shows
    // "no scrolling", tag 0) and lock the control; Arabic forces the
    // proportional font (tag 1) and locks that control.  Other layouts unlock
    // both and change no setting.
    ScriptControls applyScriptSettings(bool &scrollingHorizontally, bool &isProportional) const;

    // ---- rules shared with the level menu and the typing engine -----------------
    // A text is zero-width when its first character is a combining mark, an
    // enclosing mark or a format character (Unicode Mn, Me, Cf), or U+0003,
    // which draws nothing.
    static bool isZeroWidth(const QString &text);
    // The character that a display title shows: the whole of a one-unit
    // title, the cap inside a dead-key or not-producible title (23 units) or a
    // zero-width title (25 units), else the whole title.
    static QString displayedCharacter(const QString &title);

    static QString selectableToolTip();
    static QString notSelectableToolTip();

    // The colours of the key caps.
    static QColor notProducibleColor() { return QColor(255, 0, 0); }
    static QColor notKeptColor() { return QColor(255, 0, 255); }
    static QColor deadKeyColor() { return QColor(255, 128, 0); }
    static QColor zeroWidthColor() { return QColor(255, 255, 0); }

private:
    void label(int half, int slotIndex, const QString &cap, bool produced);
    void applyJisFixups(const KeyTranslate &translate, uint32_t keyboardType);
};
