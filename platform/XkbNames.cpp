#include "platform/XkbNames.h"

#include <QFile>
#include <QGuiApplication>
#include <QList>
#include <QStringList>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

QStringList splitList(const QString &list) { return list.split(QLatin1Char(',')); }

QString entryOf(const QString &list, int index)
{
    const QStringList entries = splitList(list);
    return index >= 0 && index < entries.size() ? entries.at(index).trimmed() : QString();
}

}

QString LayoutNames::layoutOf(int group) const { return entryOf(layout, group); }
QString LayoutNames::variantOf(int group) const { return entryOf(variant, group); }
int LayoutNames::layoutCount() const { return layout.isEmpty() ? 0 : int(splitList(layout).size()); }

std::optional<XkbNames> parseXkbRulesNames(const QByteArray &value)
{
    if (value.isEmpty())
        return std::nullopt;
    const QList<QByteArray> fields = value.split('\0');
    auto field = [&](int n) { return n < fields.size() ? QString::fromUtf8(fields[n]) : QString(); };
    XkbNames names;
    names.rules = field(0);
    names.model = field(1);
    names.layout = field(2);
    names.variant = field(3);
    names.options = field(4);
    names.source = XkbNames::Source::XServer;
    return names;
}

std::optional<XkbNames> parseXkbRulesNames(const xcb_get_property_reply_t *reply)
{
    if (!reply || reply->format != 8)
        return std::nullopt;
    return parseXkbRulesNames(QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                                         xcb_get_property_value_length(reply)));
}

namespace {

std::optional<XkbNames> readRulesNames(xcb_connection_t *connection)
{
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, sizeof xkbRulesNamesProperty - 1, xkbRulesNamesProperty),
        nullptr);
    if (!atom)
        return std::nullopt;
    const xcb_atom_t property = atom->atom;
    free(atom);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (property == XCB_ATOM_NONE || !screen)
        return std::nullopt;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, screen->root, property, XCB_ATOM_STRING, 0, 1024),
        nullptr);
    const std::optional<XkbNames> names = parseXkbRulesNames(reply);
    free(reply);
    return names;
}

QString environmentValue(const char *name)
{
    return qEnvironmentVariable(name).trimmed();
}

// A shell word: "double quoted", 'single quoted' or bare up to a blank or '#';
// blanks inside the quotes around the value do not count.
QString shellValue(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return {};
    const QChar quote = text.front();
    if (quote == u'"' || quote == u'\'') {
        const qsizetype end = text.indexOf(quote, 1);
        return (end < 0 ? text.mid(1) : text.mid(1, end - 1)).trimmed().toString();
    }
    qsizetype end = 0;
    while (end < text.size() && !text[end].isSpace() && text[end] != u'#')
        ++end;
    return text.left(end).toString();
}

}

std::optional<XkbNames> xkbNamesFromXServer()
{
    if (auto *app = qGuiApp) {
        if (auto *x11 = app->nativeInterface<QNativeInterface::QX11Application>()) {
            if (xcb_connection_t *connection = x11->connection())
                return readRulesNames(connection);
        }
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return std::nullopt;
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    std::optional<XkbNames> names;
    if (!xcb_connection_has_error(connection))
        names = readRulesNames(connection);
    xcb_disconnect(connection);
    return names;
}

XkbNames xkbNamesFromEnvironment()
{
    XkbNames names;
    names.rules = environmentValue("XKB_DEFAULT_RULES");
    names.model = environmentValue("XKB_DEFAULT_MODEL");
    names.layout = environmentValue("XKB_DEFAULT_LAYOUT");
    names.variant = environmentValue("XKB_DEFAULT_VARIANT");
    names.options = environmentValue("XKB_DEFAULT_OPTIONS");
    return names;
}

XkbNames parseKeyboardFile(const QByteArray &contents)
{
    XkbNames names;
    const QString text = QString::fromUtf8(contents);
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(u"export "))
            line = line.mid(7).trimmed();
        const qsizetype equals = line.indexOf(u'=');
        if (line.startsWith(u'#') || equals <= 0)
            continue;
        const QStringView name = line.left(equals);
        const QString value = shellValue(line.mid(equals + 1));
        if (name == u"XKBMODEL")
            names.model = value;
        else if (name == u"XKBLAYOUT")
            names.layout = value;
        else if (name == u"XKBVARIANT")
            names.variant = value;
        else if (name == u"XKBOPTIONS")
            names.options = value;
    }
    return names;
}

XkbNames xkbNamesFromKeyboardFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseKeyboardFile(file.readAll());
}

XkbNames currentXkbNames(const XkbNamesSources &sources)
{
    if (sources.xServer) {
        if (std::optional<XkbNames> names = sources.xServer())
            return *names;
    }
    const XkbNames environment = xkbNamesFromEnvironment();
    const XkbNames file = xkbNamesFromKeyboardFile(sources.keyboardFile);
    auto pick = [](const QString &first, const QString &second) { return first.isEmpty() ? second : first; };
    XkbNames names;
    names.rules = environment.rules;
    names.model = pick(environment.model, file.model);
    if (!environment.layout.isEmpty()) {
        names.layout = environment.layout;
        names.variant = environment.variant;
        names.source = XkbNames::Source::Environment;
    } else {
        names.layout = file.layout;
        names.variant = file.variant;
        if (!file.layout.isEmpty())
            names.source = XkbNames::Source::DefaultFile;
    }
    names.options = pick(environment.options, file.options);
    return names;
}
