#pragma once
// Keyboard layouts through libxkbcommon: which layout is current, its name,
// and what each key types on it.
//
//   KeyTranslator   one compiled keymap with one active layout (group); it
//                   answers the character of a program key code in a modifier
//                   state, dead keys included.
//   KeyboardLayouts the service: the current layout (the X server's names
//                   and active group, else the names of currentXkbNames() with
//                   the built-in ones for what nothing names), a cheap
//                   identifier of it for a periodic change check, the
//                   translator of the current layout (recompiled only when the
//                   identifier changes) and the human-readable layout name.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

#include "keyboard/KeyTranslation.h"
#include "platform/XkbNames.h"

struct xkb_keymap;
struct xkb_state;
struct xcb_connection_t;

struct CurrentLayout {
    // Where the layout was named (BuiltIn: nowhere, "us" applies).
    using Source = XkbNames::Source;
    Source source = Source::BuiltIn;
    LayoutNames names;
    int group = 0;   // the active layout among names.layout

    bool operator==(const CurrentLayout &) const = default;
    QString layout() const { return names.layoutOf(group); }
    QString variant() const { return names.variantOf(group); }
    // One text that changes whenever the layout the user types with changes:
    // the source, the five names and the group.
    QString identifier() const;
};

class KeyTranslator : public std::enable_shared_from_this<KeyTranslator> {
public:
    // Compiles the keymap of `names`, completed by
    // KeyboardLayouts::withBuiltInNames() (the XKB_DEFAULT_* variables play no
    // part); nullptr when it does not compile.  `group` selects the active
    // layout.
    static std::shared_ptr<KeyTranslator> fromNames(const LayoutNames &names, int group = 0);
    // The keymap of the X server's core keyboard, with layout `group` active;
    // nullptr when it cannot be read.
    static std::shared_ptr<KeyTranslator> fromXServer(xcb_connection_t *connection, int32_t deviceId, int group);

    ~KeyTranslator();
    KeyTranslator(const KeyTranslator &) = delete;
    KeyTranslator &operator=(const KeyTranslator &) = delete;

    // What program key code `keyCode` (0..50, 93, 94, 51 Delete, 53 Escape)
    // shows in `modifierState` (bits of ModifierState) on a `keyboardType`
    // keyboard.  Keys 10 and 50 follow the geometry (KeyCodes::xkbKeyName).
    // A dead key gives its accent: every dead keysym has one of its own (the
    // spacing form where Unicode has one); a dead keysym newer than that table
    // gives the composition of the dead key with itself, else with a space.
    // A key with no level for Option gives what it types on its own levels,
    // marked as a level fallback.  A key the geometry lacks gives nothing.
    KeyTranslation translate(int keyCode, unsigned modifierState, uint32_t keyboardType) const;
    // The same for a key given by its XKB key name ("AC01").
    KeyTranslation translateKeyName(const QString &keyName, unsigned modifierState) const;
    // The accent dead keysym `keysym` shows (one character); empty for a
    // keysym that is no dead key.
    static QString deadKeyAccent(uint32_t keysym);
    // translate() as a function value that keeps this translator alive.
    KeyTranslate function() const;

    int group() const { return m_group; }
    int layoutCount() const;
    // The keymap's own name of the active layout ("German", "English (US)").
    QString layoutName() const;

private:
    KeyTranslator(xkb_keymap *keymap, int group);
    KeyTranslation translateKeycode(uint32_t keycode, unsigned modifierState) const;

    xkb_keymap *m_keymap = nullptr;
    xkb_state *m_state = nullptr;
    int m_group = 0;
    uint32_t m_shiftMask = 0, m_lockMask = 0, m_controlMask = 0, m_levelThreeMask = 0;
};

class KeyboardLayouts {
public:
    struct Options {
        // Debian's keyboard configuration, read without an X server for the
        // names the environment does not give.
        QString defaultKeyboardFile = QString(::defaultKeyboardFile);
        // The descriptions of the layouts and variants.
        QString rulesXml = QStringLiteral("/usr/share/X11/xkb/rules/evdev.xml");
        // Ask the X server named by DISPLAY first.
        bool askXServer = true;
    };

    KeyboardLayouts();
    explicit KeyboardLayouts(const Options &options);
    ~KeyboardLayouts();
    KeyboardLayouts(const KeyboardLayouts &) = delete;
    KeyboardLayouts &operator=(const KeyboardLayouts &) = delete;

    // True when an X server with the XKB extension answers.
    bool hasXServer() const { return m_connection != nullptr; }

    // The current layout: from the X server (its _XKB_RULES_NAMES property and
    // locked group) when there is one, else each name from its XKB_DEFAULT_*
    // variable, else from the default keyboard file (currentXkbNames()), and
    // for a name given nowhere the built-in one (withBuiltInNames()).  The
    // source is where the layout came from.
    CurrentLayout currentLayout();
    // currentLayout().identifier(), cheap enough for a periodic tick: the X
    // server tells of a change of layout, and is asked only after one (the
    // identifier of the layout it gave last is kept), or a small file is read.
    QString layoutIdentifier();
    // The translator of the current layout.  The keymap is compiled again
    // only when the layout's identifier has changed since the last call.
    std::shared_ptr<KeyTranslator> translator();
    // The human-readable name of the current layout, localised when the
    // xkeyboard-config translations have it for the current locale.
    QString layoutDisplayName();
    // Whether Caps Lock is locked on, asked of the X server; no answer without one.
    std::optional<bool> capsLockOn();
    // How many times the X server has been asked for the layout.
    int serverQuestions() const { return m_serverQuestions; }
    // The descriptor of the connection on which the X server tells of a change
    // of layout: it becomes readable when a notice comes (layoutIdentifier()
    // then reads it).  -1 when no server tells of changes, so that only a
    // look tells.
    int changeDescriptor() const;

    // evdev, pc105, us, no variant, no options.
    static LayoutNames builtInNames();
    // `names` with the built-in rules, model and layout in place of empty
    // ones; a layout given by nobody takes no variant either.
    static LayoutNames withBuiltInNames(LayoutNames names);

    // The description of `layout` or of its `variant` in the rules file
    // ("German", "German (Macintosh)"), translated through the gettext domain
    // "xkeyboard-config"; empty when the rules file does not list the layout.
    static QString displayName(const QString &layout, const QString &variant,
                               const QString &rulesXml = QStringLiteral("/usr/share/X11/xkb/rules/evdev.xml"));
    // A stable non-zero 32-bit number for a layout identifier (for a setting
    // that remembers the layout of the last rebuild).
    static int32_t layoutNumber(const QString &identifier);

private:
    std::optional<CurrentLayout> layoutFromXServer();
    void followChanges();
    bool layoutChangedSinceLastLook();

    Options m_options;
    xcb_connection_t *m_connection = nullptr;
    int32_t m_deviceId = -1;
    uint32_t m_root = 0;
    uint32_t m_rulesAtom = 0;
    bool m_followsChanges = false;     // the server tells of changes of layout
    uint8_t m_xkbEvent = 0;            // the XKB extension's event number
    std::optional<CurrentLayout> m_serverLayout;   // as last asked
    QString m_serverIdentifier;                    // its identifier
    int m_serverQuestions = 0;
    QString m_translatorIdentifier;
    std::shared_ptr<KeyTranslator> m_translator;
};
