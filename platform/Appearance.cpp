#include "platform/Appearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QObject>

#include <optional>

namespace {

std::optional<QPalette> &keptDesktopPalette()
{
    static std::optional<QPalette> kept;
    return kept;
}

// Whether the session's bus is there to be asked: its address in the
// environment, or the user's bus socket in the runtime folder.  Without
// either, the D-Bus library would launch a bus of its own (on X11), which has
// no portal on it.
bool sessionBusKnown()
{
    static const bool known = [] {
        if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            return true;
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        return !runtime.isEmpty() && QFileInfo(runtime + QStringLiteral("/bus")).exists();
    }();
    return known;
}

// The portal's "color-scheme": 1 prefers dark, 2 prefers light, 0 no preference.
int portalColorScheme()
{
    if (!sessionBusKnown())
        return 0;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return 0;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
                                                       QStringLiteral("/org/freedesktop/portal/desktop"),
                                                       QStringLiteral("org.freedesktop.portal.Settings"),
                                                       QStringLiteral("Read"));
    call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    const QDBusMessage reply = bus.call(call, QDBus::Block, 300);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return 0;
    QVariant value = reply.arguments().first();
    // The answer is a variant that may hold another variant.
    while (value.canConvert<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value.toInt();
}

// When the portal was asked last (its answer is kept for two seconds).
QElapsedTimer &portalAsked()
{
    static QElapsedTimer asked;
    return asked;
}

// Hears the portal's notices of a changed setting.
class PortalListener : public QObject {
    Q_OBJECT
public:
    std::function<void()> changed;
public slots:
    void settingChanged(const QString &group, const QString &key, const QDBusVariant &)
    {
        if (group != QLatin1String("org.freedesktop.appearance") || key != QLatin1String("color-scheme"))
            return;
        portalAsked().invalidate();
        if (changed)
            changed();
    }
};

}

namespace Appearance {

bool followChanges(std::function<void()> changed)
{
    const QString chosen = qEnvironmentVariable("KLAVOLO_APPEARANCE").trimmed().toLower();
    if (chosen == QLatin1String("dark") || chosen == QLatin1String("light"))
        return true;
    // Without a portal the palette decides, and Qt tells of its changes.
    if (!sessionBusKnown())
        return true;
    static PortalListener *listener = nullptr;
    static bool listening = false;
    if (!listener) {
        listener = new PortalListener;
        QDBusConnection bus = QDBusConnection::sessionBus();
        listening = bus.isConnected()
                    && bus.connect(QStringLiteral("org.freedesktop.portal.Desktop"),
                                   QStringLiteral("/org/freedesktop/portal/desktop"),
                                   QStringLiteral("org.freedesktop.portal.Settings"),
                                   QStringLiteral("SettingChanged"), listener,
                                   SLOT(settingChanged(QString, QString, QDBusVariant)));
    }
    listener->changed = std::move(changed);
    return listening;
}

bool isDark()
{
    const QString chosen = qEnvironmentVariable("KLAVOLO_APPEARANCE").trimmed().toLower();
    if (chosen == QLatin1String("dark"))
        return true;
    if (chosen == QLatin1String("light"))
        return false;
    // The desktop is asked at most every two seconds: the housekeeping tick
    // looks several times a second.
    QElapsedTimer &asked = portalAsked();
    static int scheme = 0;
    if (!asked.isValid() || asked.elapsed() > 2000) {
        scheme = portalColorScheme();
        asked.start();
    }
    switch (scheme) {
    case 1:
        return true;
    case 2:
        return false;
    default:
        return desktopPalette().color(QPalette::Window).lightness() < 128;
    }
}

QPalette desktopPalette()
{
    return keptDesktopPalette() ? *keptDesktopPalette() : QGuiApplication::palette();
}

void keepDesktopPalette(const QPalette &palette)
{
    keptDesktopPalette() = palette;
}

void forgetDesktopPalette()
{
    keptDesktopPalette().reset();
}

}

#include "Appearance.moc"
