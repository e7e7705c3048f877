#pragma once
// The XKB rule names (rules, model, layout, variant, options) of the keyboard
// in use, as setxkbmap -query shows them: the one reader of them, for the
// keyboard type and for the keyboard-layout service.
//
// They come from the X server when there is one (the root window's
// _XKB_RULES_NAMES property), taken whole.  Without an X server each name
// comes on its own from its XKB_DEFAULT_* environment variable, failing that
// from Debian's keyboard-configuration file /etc/default/keyboard (XKBMODEL,
// XKBLAYOUT, XKBVARIANT, XKBOPTIONS), as libxkbcommon takes its defaults; the
// variant always comes from where the layout came from.  An empty value
// counts as not given; blanks around a value do not count.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

struct xcb_get_property_reply_t;

// The five names from which XKB compiles a keymap.  The layout, variant and
// options may be comma-separated lists ("de,us"): one entry per group.
struct LayoutNames {
    QString rules;
    QString model;
    QString layout;    // may list several layouts: "de,us"
    QString variant;
    QString options;   // comma-separated: "grp:alt_shift_toggle,compose:ralt"

    bool operator==(const LayoutNames &) const = default;
    // The layout and the variant of group `group` ("" when there is none).
    QString layoutOf(int group) const;
    QString variantOf(int group) const;
    int layoutCount() const;
};

struct XkbNames : LayoutNames {
    // Where the layout was named: the X server (which gives all five names),
    // the environment, the default keyboard file, or nowhere (the caller's
    // built-in layout applies).
    enum class Source { XServer, Environment, DefaultFile, BuiltIn };
    Source source = Source::BuiltIn;

    bool operator==(const XkbNames &) const = default;
};

inline constexpr char xkbRulesNamesProperty[] = "_XKB_RULES_NAMES";

// The value of the _XKB_RULES_NAMES property: five NUL-terminated fields
// "rules\0model\0layout\0variant\0options\0".  Missing trailing fields are
// empty; nullopt for an empty value.
std::optional<XkbNames> parseXkbRulesNames(const QByteArray &value);
// The same for the reply to a GetProperty request of the property (type
// STRING); nullopt for no reply or one that is not 8-bit text.
std::optional<XkbNames> parseXkbRulesNames(const xcb_get_property_reply_t *reply);

// Asks the X server: through the application's own X connection when it has
// one, else through a connection of its own to $DISPLAY.  nullopt when there is
// no X server or it does not publish the names.
std::optional<XkbNames> xkbNamesFromXServer();

// XKB_DEFAULT_RULES, _MODEL, _LAYOUT, _VARIANT and _OPTIONS.
XkbNames xkbNamesFromEnvironment();

// The shell-style assignments of a keyboard(5) file ("XKBMODEL=pc105",
// "XKBLAYOUT=\"de\"", ...); comments and other lines are skipped, the last
// assignment of a name wins.  The file has no rules.
XkbNames parseKeyboardFile(const QByteArray &contents);
// The same for a file on disk; all empty when it cannot be read.
XkbNames xkbNamesFromKeyboardFile(const QString &path);

// Debian's keyboard configuration (constant-initialised: safe in static objects).
inline constexpr QLatin1String defaultKeyboardFile("/etc/default/keyboard");

// Where the names are looked up; tests replace the X server and the file.  An
// empty xServer asks no X server.
struct XkbNamesSources {
    std::function<std::optional<XkbNames>()> xServer = xkbNamesFromXServer;
    QString keyboardFile = QString(defaultKeyboardFile);
};

// The names in force, in the order: X server, environment, keyboard file.
XkbNames currentXkbNames(const XkbNamesSources &sources = {});
