#include "platform/KeyboardLayouts.h"

#include <QFile>
#include <QHash>

#include <libintl.h>
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>
// xcb/xkb.h has a field named `explicit`, which C++ does not accept.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>
#include <mutex>

#include "keyboard/KeyCodes.h"

// ---------------------------------------------------------------------------
// Names

QString CurrentLayout::identifier() const
{
    static const char *sources[] = {"x", "env", "file", "builtin"};
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(QLatin1String(sources[int(source)]), names.rules, names.model, names.layout, names.variant,
             names.options)
        .arg(group);
}

// ---------------------------------------------------------------------------
// The translator

namespace {

// One context for compiling keymaps and the compose table; the XKB_DEFAULT_*
// variables are ignored so that only the names we pass count.
xkb_context *sharedContext()
{
    static xkb_context *context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    return context;
}

std::mutex &accentMutex()
{
    static std::mutex mutex;
    return mutex;
}

xkb_compose_table *composeTable()
{
    // Loaded on first use; the program's own display does not depend on the
    // user's locale, so the generic UTF-8 table serves every layout.
    static xkb_compose_table *table = [] {
        xkb_compose_table *t = xkb_compose_table_new_from_locale(sharedContext(), "en_US.UTF-8",
                                                                 XKB_COMPOSE_COMPILE_NO_FLAGS);
        if (!t)
            t = xkb_compose_table_new_from_locale(sharedContext(), "C", XKB_COMPOSE_COMPILE_NO_FLAGS);
        return t;
    }();
    return table;
}

// The accent a dead key shows, for every dead keysym xkbcommon knows: the
// spacing form of the accent where Unicode has one (˚ for the ring, not the
// degree sign the compose table gives), else the combining mark itself.
struct DeadKeyAccent {
    xkb_keysym_t sym;
    char16_t accent;
};
constexpr xkb_keysym_t deadHamza = 0xfe8d;   // newer than the keysym header of Debian 12
constexpr DeadKeyAccent deadKeyAccents[] = {
    {XKB_KEY_dead_grave, 0x0060},                 // `
    {XKB_KEY_dead_acute, 0x00B4},                 // ´
    {XKB_KEY_dead_circumflex, 0x005E},            // ^
    {XKB_KEY_dead_tilde, 0x007E},                 // ~ (also dead_perispomeni)
    {XKB_KEY_dead_macron, 0x00AF},                // ¯
    {XKB_KEY_dead_breve, 0x02D8},                 // ˘
    {XKB_KEY_dead_abovedot, 0x02D9},              // ˙
    {XKB_KEY_dead_diaeresis, 0x00A8},             // ¨
    {XKB_KEY_dead_abovering, 0x02DA},             // ˚
    {XKB_KEY_dead_doubleacute, 0x02DD},           // ˝
    {XKB_KEY_dead_caron, 0x02C7},                 // ˇ
    {XKB_KEY_dead_cedilla, 0x00B8},               // ¸
    {XKB_KEY_dead_ogonek, 0x02DB},                // ˛
    {XKB_KEY_dead_iota, 0x037A},                  // ͺ
    {XKB_KEY_dead_voiced_sound, 0x309B},          // ゛
    {XKB_KEY_dead_semivoiced_sound, 0x309C},      // ゜
    {XKB_KEY_dead_belowdot, 0x0323},              // combining dot below
    {XKB_KEY_dead_hook, 0x0309},                  // combining hook above
    {XKB_KEY_dead_horn, 0x031B},                  // combining horn
    {XKB_KEY_dead_stroke, 0x002F},                // /
    {XKB_KEY_dead_abovecomma, 0x1FBF},            // ᾿ (dead_psili)
    {XKB_KEY_dead_abovereversedcomma, 0x1FFE},    // ῾ (dead_dasia)
    {XKB_KEY_dead_doublegrave, 0x02F5},           // ˵
    {XKB_KEY_dead_belowring, 0x02F3},             // ˳
    {XKB_KEY_dead_belowmacron, 0x02CD},           // ˍ
    {XKB_KEY_dead_belowcircumflex, 0xA788},       // ꞈ
    {XKB_KEY_dead_belowtilde, 0x02F7},            // ˷
    {XKB_KEY_dead_belowbreve, 0x032E},            // combining breve below
    {XKB_KEY_dead_belowdiaeresis, 0x0324},        // combining diaeresis below
    {XKB_KEY_dead_invertedbreve, 0x0311},         // combining inverted breve
    {XKB_KEY_dead_belowcomma, 0x0326},            // combining comma below
    {XKB_KEY_dead_currency, 0x00A4},              // ¤
    {XKB_KEY_dead_a, 0x1D43},                     // ᵃ
    {XKB_KEY_dead_A, 0x1D2C},                     // ᴬ
    {XKB_KEY_dead_e, 0x1D49},                     // ᵉ
    {XKB_KEY_dead_E, 0x1D31},                     // ᴱ
    {XKB_KEY_dead_i, 0x2071},                     // ⁱ
    {XKB_KEY_dead_I, 0x1D35},                     // ᴵ
    {XKB_KEY_dead_o, 0x1D52},                     // ᵒ
    {XKB_KEY_dead_O, 0x1D3C},                     // ᴼ
    {XKB_KEY_dead_u, 0x1D58},                     // ᵘ
    {XKB_KEY_dead_U, 0x1D41},                     // ᵁ
    {XKB_KEY_dead_small_schwa, 0x1D4A},           // ᵊ
    {XKB_KEY_dead_capital_schwa, 0x018F},         // Ə
    {XKB_KEY_dead_greek, 0x00B5},                 // µ
    {deadHamza, 0x0654},                          // combining hamza above
    {XKB_KEY_dead_lowline, 0x005F},               // _
    {XKB_KEY_dead_aboveverticalline, 0x02C8},     // ˈ
    {XKB_KEY_dead_belowverticalline, 0x02CC},     // ˌ
    {XKB_KEY_dead_longsolidusoverlay, 0x0338},    // combining long solidus overlay
};

QString fixedAccent(xkb_keysym_t sym)
{
    for (const DeadKeyAccent &a : deadKeyAccents)
        if (a.sym == sym)
            return QString(QChar(a.accent));
    return {};
}

bool isDeadKeysym(xkb_keysym_t sym)
{
    if (sym == XKB_KEY_NoSymbol)
        return false;
    if (!fixedAccent(sym).isEmpty())
        return true;
    char name[64];
    if (xkb_keysym_get_name(sym, name, sizeof name) <= 0)
        return false;
    return qstrncmp(name, "dead_", 5) == 0;
}

QString composed(xkb_compose_state *state, xkb_keysym_t first, xkb_keysym_t second)
{
    xkb_compose_state_reset(state);
    xkb_compose_state_feed(state, first);
    xkb_compose_state_feed(state, second);
    if (xkb_compose_state_get_status(state) != XKB_COMPOSE_COMPOSED)
        return {};
    char utf8[64];
    const int n = xkb_compose_state_get_utf8(state, utf8, sizeof utf8);
    return n > 0 ? QString::fromUtf8(utf8, n) : QString();
}

// The spacing accent a dead key shows: the fixed accent, else (a dead keysym
// newer than the table) the compose table's dead + dead, then dead + space.
QString spacingAccent(xkb_keysym_t sym)
{
    const QString fixed = fixedAccent(sym);
    if (!fixed.isEmpty())
        return fixed;
    std::lock_guard<std::mutex> lock(accentMutex());
    static QHash<xkb_keysym_t, QString> cache;
    const auto found = cache.constFind(sym);
    if (found != cache.constEnd())
        return *found;
    QString accent;
    if (xkb_compose_table *table = composeTable()) {
        xkb_compose_state *state = xkb_compose_state_new(table, XKB_COMPOSE_STATE_NO_FLAGS);
        accent = composed(state, sym, sym);
        if (accent.isEmpty())
            accent = composed(state, sym, XKB_KEY_space);
        xkb_compose_state_unref(state);
    }
    cache.insert(sym, accent);
    return accent;
}

uint32_t modMask(xkb_keymap *keymap, const char *name)
{
    const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap, name);
    return index == XKB_MOD_INVALID ? 0 : (1u << index);
}

}

KeyTranslator::KeyTranslator(xkb_keymap *keymap, int group) : m_keymap(keymap), m_group(group)
{
    const int layouts = int(xkb_keymap_num_layouts(keymap));
    if (m_group < 0 || m_group >= layouts)
        m_group = 0;
    m_state = xkb_state_new(keymap);
    m_shiftMask = modMask(keymap, XKB_MOD_NAME_SHIFT);
    m_lockMask = modMask(keymap, XKB_MOD_NAME_CAPS);
    m_controlMask = modMask(keymap, XKB_MOD_NAME_CTRL);
    // AltGr: LevelThree is Mod5 in xkb-data.
    m_levelThreeMask = modMask(keymap, "Mod5");
}

KeyTranslator::~KeyTranslator()
{
    xkb_state_unref(m_state);
    xkb_keymap_unref(m_keymap);
}

std::shared_ptr<KeyTranslator> KeyTranslator::fromNames(const LayoutNames &names, int group)
{
    const LayoutNames complete = KeyboardLayouts::withBuiltInNames(names);
    const QByteArray rules = complete.rules.toUtf8();
    const QByteArray model = complete.model.toUtf8();
    const QByteArray layout = complete.layout.toUtf8();
    const QByteArray variant = complete.variant.toUtf8();
    const QByteArray options = complete.options.toUtf8();
    const xkb_rule_names rmlvo = {rules.constData(), model.constData(), layout.constData(), variant.constData(),
                                  options.constData()};
    xkb_keymap *keymap = xkb_keymap_new_from_names(sharedContext(), &rmlvo, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap)
        return nullptr;
    return std::shared_ptr<KeyTranslator>(new KeyTranslator(keymap, group));
}

std::shared_ptr<KeyTranslator> KeyTranslator::fromXServer(xcb_connection_t *connection, int32_t deviceId, int group)
{
    if (!connection || deviceId < 0)
        return nullptr;
    xkb_keymap *keymap = xkb_x11_keymap_new_from_device(sharedContext(), connection, deviceId,
                                                        XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap)
        return nullptr;
    return std::shared_ptr<KeyTranslator>(new KeyTranslator(keymap, group));
}

int KeyTranslator::layoutCount() const { return int(xkb_keymap_num_layouts(m_keymap)); }

QString KeyTranslator::layoutName() const
{
    const char *name = xkb_keymap_layout_get_name(m_keymap, xkb_layout_index_t(m_group));
    return name ? QString::fromUtf8(name) : QString();
}

KeyTranslation KeyTranslator::translate(int keyCode, unsigned modifierState, uint32_t keyboardType) const
{
    const QString name = KeyCodes::xkbKeyName(keyCode, keyboardType);
    if (name.isEmpty())
        return {};
    return translateKeyName(name, modifierState);
}

KeyTranslation KeyTranslator::translateKeyName(const QString &keyName, unsigned modifierState) const
{
    const xkb_keycode_t keycode = xkb_keymap_key_by_name(m_keymap, keyName.toLatin1().constData());
    if (keycode == XKB_KEYCODE_INVALID)
        return {};
    return translateKeycode(keycode, modifierState);
}

KeyTranslation KeyTranslator::translateKeycode(uint32_t keycode, unsigned modifierState) const
{
    KeyTranslation result;
    xkb_mod_mask_t mods = 0;
    if (modifierState & ModifierState::shift)
        mods |= m_shiftMask;
    if (modifierState & ModifierState::capsLock)
        mods |= m_lockMask;
    if (modifierState & ModifierState::option)
        mods |= m_levelThreeMask;
    if (modifierState & ModifierState::control)
        mods |= m_controlMask;
    xkb_state_update_mask(m_state, mods, 0, 0, 0, 0, xkb_layout_index_t(m_group));
    const xkb_layout_index_t layout = xkb_state_key_get_layout(m_state, keycode);
    if (layout == XKB_LAYOUT_INVALID)
        return result;
    if ((modifierState & ModifierState::option) && xkb_state_key_get_level(m_state, keycode, layout) < 2)
        result.levelFallback = true;
    const xkb_keysym_t sym = xkb_state_key_get_one_sym(m_state, keycode);
    if (isDeadKeysym(sym)) {
        result.deadKey = true;
        result.text = spacingAccent(sym);
        return result;
    }
    char utf8[64];
    const int n = xkb_state_key_get_utf8(m_state, keycode, utf8, sizeof utf8);
    if (n > 0)
        result.text = QString::fromUtf8(utf8, std::min<int>(n, int(sizeof utf8) - 1));
    return result;
}

QString KeyTranslator::deadKeyAccent(uint32_t keysym)
{
    return isDeadKeysym(keysym) ? spacingAccent(keysym) : QString();
}

KeyTranslate KeyTranslator::function() const
{
    std::shared_ptr<const KeyTranslator> self = shared_from_this();
    return [self](int keyCode, unsigned modifierState, uint32_t keyboardType) {
        return self->translate(keyCode, modifierState, keyboardType);
    };
}

// ---------------------------------------------------------------------------
// The service

KeyboardLayouts::KeyboardLayouts() : KeyboardLayouts(Options()) {}

KeyboardLayouts::KeyboardLayouts(const Options &options) : m_options(options)
{
    if (!m_options.askXServer || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection)
            xcb_disconnect(connection);
        return;
    }
    if (!xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr)) {
        xcb_disconnect(connection);
        return;
    }
    const int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int k = 0; k < screenNumber && screens.rem; ++k)
        xcb_screen_next(&screens);
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof xkbRulesNamesProperty - 1, xkbRulesNamesProperty),
        nullptr);
    if (device < 0 || !screens.rem || !atom) {
        free(atom);
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    m_deviceId = device;
    m_root = screens.data->root;
    m_rulesAtom = atom->atom;
    free(atom);
    followChanges();
}

// The server is asked to tell of a change of layout: another keymap, a group
// locked (not merely held), the layout names' property on the root window.
// Where it cannot, the layout is asked for at every look.
void KeyboardLayouts::followChanges()
{
    const xcb_query_extension_reply_t *xkb = xcb_get_extension_data(m_connection, &xcb_xkb_id);
    if (!xkb || !xkb->present)
        return;
    constexpr uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY
                                | XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
    constexpr uint16_t mapParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP
                                  | XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_KEY_ACTIONS
                                  | XCB_XKB_MAP_PART_VIRTUAL_MODS | XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
    xcb_xkb_select_events_details_t details{};
    details.affectNewKeyboard = details.newKeyboardDetails = XCB_XKB_NKN_DETAIL_KEYCODES;
    details.affectState = details.stateDetails = XCB_XKB_STATE_PART_GROUP_LOCK;
    const xcb_void_cookie_t selected = xcb_xkb_select_events_aux_checked(
        m_connection, xcb_xkb_device_spec_t(m_deviceId), events, 0, 0, mapParts, mapParts, &details);
    const uint32_t propertyChanges = XCB_EVENT_MASK_PROPERTY_CHANGE;
    const xcb_void_cookie_t watched =
        xcb_change_window_attributes_checked(m_connection, m_root, XCB_CW_EVENT_MASK, &propertyChanges);
    xcb_generic_error_t *selectError = xcb_request_check(m_connection, selected);
    xcb_generic_error_t *watchError = xcb_request_check(m_connection, watched);
    m_followsChanges = !selectError && !watchError;
    m_xkbEvent = xkb->first_event;
    free(selectError);
    free(watchError);
}

// Reads the events that have come, without waiting; true when one of them
// tells of a change of layout.
bool KeyboardLayouts::layoutChangedSinceLastLook()
{
    bool changed = false;
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_PROPERTY_NOTIFY) {
            const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event);
            changed = changed || (property->window == m_root && property->atom == m_rulesAtom);
        } else if (type == m_xkbEvent) {
            const uint8_t kind = reinterpret_cast<const uint8_t *>(event)[1];   // xkbType
            if (kind == XCB_XKB_NEW_KEYBOARD_NOTIFY || kind == XCB_XKB_MAP_NOTIFY)
                changed = true;
            else if (kind == XCB_XKB_STATE_NOTIFY)
                changed = changed
                          || (reinterpret_cast<const xcb_xkb_state_notify_event_t *>(event)->changed
                              & XCB_XKB_STATE_PART_GROUP_LOCK);
        }
        free(event);
    }
    return changed;
}

int KeyboardLayouts::changeDescriptor() const
{
    if (!m_connection || !m_followsChanges || xcb_connection_has_error(m_connection))
        return -1;
    return xcb_get_file_descriptor(m_connection);
}

std::optional<bool> KeyboardLayouts::capsLockOn()
{
    if (!m_connection)
        return std::nullopt;
    const xcb_xkb_get_state_cookie_t cookie = xcb_xkb_get_state(m_connection, xcb_xkb_device_spec_t(m_deviceId));
    xcb_xkb_get_state_reply_t *state = xcb_xkb_get_state_reply(m_connection, cookie, nullptr);
    if (!state)
        return std::nullopt;
    const bool on = (state->lockedMods & XCB_MOD_MASK_LOCK) != 0;
    free(state);
    return on;
}

KeyboardLayouts::~KeyboardLayouts()
{
    m_translator.reset();
    if (m_connection)
        xcb_disconnect(m_connection);
}

std::optional<CurrentLayout> KeyboardLayouts::layoutFromXServer()
{
    if (!m_connection)
        return std::nullopt;
    // The events that have come (none from a connection that has broken).
    const bool changed = layoutChangedSinceLastLook();
    if (xcb_connection_has_error(m_connection)) {
        // The server went away: from now on the other sources decide.
        m_translator.reset();
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        m_serverLayout.reset();
        return std::nullopt;
    }
    // Without a change told since the last look, the layout is the one seen then.
    if (m_followsChanges && !changed && m_serverLayout)
        return m_serverLayout;
    ++m_serverQuestions;
    // Both requests go out together: one round trip.
    const xcb_get_property_cookie_t propertyCookie =
        xcb_get_property(m_connection, 0, m_root, m_rulesAtom, XCB_ATOM_STRING, 0, 1024);
    const xcb_xkb_get_state_cookie_t stateCookie = xcb_xkb_get_state(m_connection, xcb_xkb_device_spec_t(m_deviceId));
    xcb_get_property_reply_t *property = xcb_get_property_reply(m_connection, propertyCookie, nullptr);
    xcb_xkb_get_state_reply_t *state = xcb_xkb_get_state_reply(m_connection, stateCookie, nullptr);

    CurrentLayout current;
    current.source = CurrentLayout::Source::XServer;
    if (const std::optional<XkbNames> names = parseXkbRulesNames(property))
        current.names = static_cast<const LayoutNames &>(*names);
    free(property);
    if (state) {
        // The locked group is the layout the user has chosen; a group that is
        // only held (a group shift key) is no change of layout.
        current.group = state->lockedGroup;
        free(state);
    }
    const int count = current.names.layoutCount();
    if (count > 0 && current.group >= count)
        current.group %= count;
    m_serverLayout = current;
    m_serverIdentifier = current.identifier();
    return current;
}

QString KeyboardLayouts::layoutIdentifier()
{
    if (layoutFromXServer())
        return m_serverIdentifier;
    return currentLayout().identifier();
}

LayoutNames KeyboardLayouts::builtInNames()
{
    return {QStringLiteral("evdev"), QStringLiteral("pc105"), QStringLiteral("us"), QString(), QString()};
}

LayoutNames KeyboardLayouts::withBuiltInNames(LayoutNames names)
{
    const LayoutNames builtIn = builtInNames();
    if (names.rules.isEmpty())
        names.rules = builtIn.rules;
    if (names.model.isEmpty())
        names.model = builtIn.model;
    if (names.layout.isEmpty()) {
        names.layout = builtIn.layout;
        names.variant = builtIn.variant;
    }
    return names;
}

CurrentLayout KeyboardLayouts::currentLayout()
{
    if (std::optional<CurrentLayout> fromServer = layoutFromXServer())
        return *fromServer;
    // The X server, if any, is asked above over the service's own connection.
    XkbNamesSources sources;
    sources.xServer = nullptr;
    sources.keyboardFile = m_options.defaultKeyboardFile;
    const XkbNames names = currentXkbNames(sources);
    CurrentLayout current;
    current.source = names.source;
    current.names = withBuiltInNames(names);
    return current;
}

std::shared_ptr<KeyTranslator> KeyboardLayouts::translator()
{
    const CurrentLayout current = currentLayout();
    const QString identifier = current.identifier();
    if (m_translator && identifier == m_translatorIdentifier)
        return m_translator;
    std::shared_ptr<KeyTranslator> made;
    if (current.source == CurrentLayout::Source::XServer)
        made = KeyTranslator::fromXServer(m_connection, m_deviceId, current.group);
    if (!made)
        made = KeyTranslator::fromNames(current.names, current.group);
    if (!made)
        made = KeyTranslator::fromNames(builtInNames());
    m_translator = made;
    m_translatorIdentifier = identifier;
    return m_translator;
}

QString KeyboardLayouts::layoutDisplayName()
{
    const CurrentLayout current = currentLayout();
    QString name = displayName(current.layout(), current.variant(), m_options.rulesXml);
    if (name.isEmpty()) {
        if (std::shared_ptr<KeyTranslator> t = translator())
            name = t->layoutName();
    }
    return name.isEmpty() ? current.layout() : name;
}

// ---------------------------------------------------------------------------
// Names of layouts

namespace {

// The descriptions of one layout and of one of its variants.
struct Described {
    QString layout;    // "de" -> "German"
    QString variant;   // "de(mac)" -> "German (Macintosh)"
};

// The text of an element, its entities and character references decoded.
QString elementText(QByteArrayView raw)
{
    if (!raw.contains('&'))
        return QString::fromUtf8(raw);
    QByteArray out;
    out.reserve(raw.size());
    for (qsizetype k = 0; k < raw.size(); ++k) {
        const qsizetype semicolon = raw[k] == '&' ? raw.sliced(k).indexOf(';') : -1;
        if (semicolon < 0) {
            out += raw[k];
            continue;
        }
        const QByteArrayView entity = raw.sliced(k + 1, semicolon - 1);
        if (entity == "lt")
            out += '<';
        else if (entity == "gt")
            out += '>';
        else if (entity == "amp")
            out += '&';
        else if (entity == "quot")
            out += '"';
        else if (entity == "apos")
            out += '\'';
        else if (entity.startsWith('#')) {
            bool ok = false;
            const uint code = entity.startsWith("#x") ? entity.sliced(2).toByteArray().toUInt(&ok, 16)
                                                      : entity.sliced(1).toByteArray().toUInt(&ok, 10);
            if (ok) {
                const char32_t character = char32_t(code);
                out += QString::fromUcs4(&character, 1).toUtf8();
            }
        } else {
            out += raw.sliced(k, semicolon + 1);
        }
        k += semicolon;
    }
    return QString::fromUtf8(out);
}

// Reads a layout's and one of its variants' descriptions from the XKB
// registry (about a quarter of a megabyte, read at every start): a plain scan
// of its tags, which are simple (no CDATA, no nesting inside <name> and
// <description>).  Only the texts of the entries asked for are decoded; where
// an entry comes twice, the last one counts.
Described readRules(const QString &path, const QString &wantedLayout, const QString &wantedVariant)
{
    Described result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QByteArray data = file.readAll();
    const QByteArrayView xml(data);
    const QByteArray layoutUtf8 = wantedLayout.toUtf8(), variantUtf8 = wantedVariant.toUtf8();
    // Whether an element's raw text, decoded, is `wanted`.
    const auto is = [](QByteArrayView raw, const QString &wanted, const QByteArray &wantedUtf8) {
        return !wanted.isEmpty() && (raw.contains('&') ? elementText(raw) == wanted : raw == QByteArrayView(wantedUtf8));
    };
    // Whether it is empty, decoded.
    const auto blank = [](QByteArrayView raw) { return raw.isEmpty() || (raw.contains('&') && elementText(raw).isEmpty()); };
    bool layoutNamed = false, inWantedLayout = false;
    bool inVariant = false, inConfigItem = false;
    QByteArrayView name, description;
    qsizetype at = 0;
    for (;;) {
        const qsizetype open = xml.indexOf('<', at);
        if (open < 0)
            break;
        const QByteArrayView rest = xml.sliced(open);
        if (rest.startsWith("<!--")) {
            const qsizetype close = xml.indexOf("-->", open + 4);
            if (close < 0)
                break;
            at = close + 3;
            continue;
        }
        const qsizetype close = xml.indexOf('>', open);
        if (close < 0)
            break;
        at = close + 1;
        if (rest.startsWith("<?") || rest.startsWith("<!"))
            continue;
        QByteArrayView tag = xml.sliced(open + 1, close - open - 1);
        const bool ending = tag.startsWith('/');
        const bool empty = !ending && tag.endsWith('/');
        if (ending)
            tag = tag.sliced(1);
        qsizetype nameEnd = 0;
        while (nameEnd < tag.size() && !QChar::isSpace(uchar(tag[nameEnd])) && tag[nameEnd] != '/')
            ++nameEnd;
        const QByteArrayView element = tag.first(nameEnd);
        if (!ending) {
            if (element == "layout") {
                layoutNamed = inWantedLayout = false;
                inVariant = false;
            } else if (element == "variant") {
                inVariant = true;
            } else if (element == "configItem") {
                inConfigItem = true;
                name = description = QByteArrayView();
            } else if (inConfigItem && (element == "name" || element == "description")) {
                // The element's text, up to its end tag, which is passed over.
                QByteArrayView text;
                if (!empty) {
                    const qsizetype textEnd = xml.indexOf('<', at);
                    if (textEnd < 0)
                        break;
                    text = xml.sliced(at, textEnd - at);
                    const qsizetype endTag = xml.indexOf('>', textEnd);
                    if (endTag < 0)
                        break;
                    at = endTag + 1;
                }
                (element == "name" ? name : description) = text;
                continue;
            }
            if (!empty)
                continue;
        }
        if (element == "configItem") {
            inConfigItem = false;
            if (!inVariant && !layoutNamed && !blank(name)) {
                layoutNamed = true;
                inWantedLayout = is(name, wantedLayout, layoutUtf8);
                if (inWantedLayout)
                    result.layout = elementText(description);
            } else if (inVariant && layoutNamed && inWantedLayout && is(name, wantedVariant, variantUtf8)) {
                result.variant = elementText(description);
            }
        } else if (element == "variant") {
            inVariant = false;
        } else if (element == "layout") {
            layoutNamed = inWantedLayout = false;
        }
    }
    return result;
}

const Described &described(const QString &path, const QString &layout, const QString &variant)
{
    static std::mutex mutex;
    static QHash<QString, Described> cache;
    std::lock_guard<std::mutex> lock(mutex);
    const QString key = path + QChar(0) + layout + QChar(0) + variant;
    auto found = cache.find(key);
    if (found == cache.end())
        found = cache.insert(key, readRules(path, layout, variant));
    return *found;
}

QString translated(const QString &description)
{
    static const bool bound = [] {
        bind_textdomain_codeset("xkeyboard-config", "UTF-8");
        return true;
    }();
    Q_UNUSED(bound);
    const QByteArray id = description.toUtf8();
    return QString::fromUtf8(dgettext("xkeyboard-config", id.constData()));
}

}

QString KeyboardLayouts::displayName(const QString &layout, const QString &variant, const QString &rulesXml)
{
    const Described &known = described(rulesXml, layout, variant);
    QString description;
    if (!variant.isEmpty())
        description = known.variant;
    if (description.isEmpty())
        description = known.layout;
    return description.isEmpty() ? QString() : translated(description);
}

int32_t KeyboardLayouts::layoutNumber(const QString &identifier)
{
    // FNV-1a over the UTF-8 text: the same number in every run and build.
    uint32_t hash = 2166136261u;
    for (const char c : identifier.toUtf8()) {
        hash ^= uint8_t(c);
        hash *= 16777619u;
    }
    return hash == 0 ? 1 : int32_t(hash);
}
