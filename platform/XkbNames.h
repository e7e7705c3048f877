#pragma once
// The XKB rule names (rules, model, layout, variant, options) of the keyboard
// in use, as setxkbmap -query shows them.
//
// They come from the X server when there is one (the root window's
// _XKB_RULES_NAMES property), taken whole.  Without an X server each name comes
// from the XKB_DEFAULT_* environment variables, failing those from Debian's
// keyboard-configuration file /etc/default/keyboard (XKBMODEL, XKBLAYOUT,
// XKBVARIANT, XKBOPTIONS).  The variant always comes from where the layout
// came from.  An empty value counts as not given.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

struct XkbNames {
    QString rules;
    QString model;
    QString layout;    // may list several layouts: "de,us"
    QString variant;
    QString options;   // comma-separated: "grp:alt_shift_toggle,compose:ralt"
    bool fromXServer = false;

    bool operator==(const XkbNames &) const = default;
};

// The value of the _XKB_RULES_NAMES property: five NUL-terminated fields
// "rules\0model\0layout\0variant\0options\0".  Missing trailing fields are
// empty; nullopt for an empty value.
std::optional<XkbNames> parseXkbRulesNames(const QByteArray &value);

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

inline const QString defaultKeyboardFile = QStringLiteral("/etc/default/keyboard");

// Where the names are looked up; tests replace the X server and the file.
struct XkbNamesSources {
    std::function<std::optional<XkbNames>()> xServer = xkbNamesFromXServer;
    QString keyboardFile = defaultKeyboardFile;
};

// The names in force, in the order: X server, environment, keyboard file.
XkbNames currentXkbNames(const XkbNamesSources &sources = {});
