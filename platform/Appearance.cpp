#include "platform/Appearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QFileInfo>
#include <QGuiApplication>
#include <QObject>

#include <optional>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalSettings = QStringLiteral("org.freedesktop.portal.Settings");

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

// The portal's "color-scheme" in a value it sent: 1 prefers dark, 2 prefers
// light, 0 no preference.  The value may be a variant holding another variant.
int schemeIn(QVariant value)
{
    while (value.canConvert<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value.toInt();
}

// The appearance portal as the program knows it: the colour scheme it last
// gave, the read still on its way, its notices of a new scheme.  Nothing here
// waits for the portal: a read is sent, and its answer taken once it is there.
class Portal : public QObject {
    Q_OBJECT
public:
    static Portal &shared()
    {
        static Portal *portal = new Portal;
        return *portal;
    }

    int scheme = 0;
    std::function<void()> changed;

    void listen()
    {
        if (listening)
            return;
        listening = true;
        if (!sessionBusKnown())
            return;
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return;
        // The notice comes whole: a slot that names the value's type
        // (QDBusVariant) is refused until that type has been used once in
        // the program, which without a portal it never is.
        bus.connect(portalService, portalPath, portalSettings, QStringLiteral("SettingChanged"), this,
                    SLOT(settingChanged(QDBusMessage)));
        // A portal that comes later (started after the program, or again) is asked then.
        auto *arrivals = new QDBusServiceWatcher(portalService, bus, QDBusServiceWatcher::WatchForRegistration, this);
        connect(arrivals, &QDBusServiceWatcher::serviceRegistered, this, [this] { read(); });
        read();
    }

    // The answer of the read, once it is there (no wait).
    void takeAnswer()
    {
        if (!reading || !reading->isFinished())
            return;
        const QDBusMessage reply = reading->reply();
        reading.reset();
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            take(schemeIn(reply.arguments().first()));
    }

public slots:
    // A notice of a changed setting: its group, its key, its value.
    void settingChanged(const QDBusMessage &notice)
    {
        const QList<QVariant> arguments = notice.arguments();
        if (arguments.size() < 3 || arguments[0].toString() != QLatin1String("org.freedesktop.appearance")
            || arguments[1].toString() != QLatin1String("color-scheme"))
            return;
        // The notice is newer than any answer still on its way.
        reading.reset();
        take(schemeIn(arguments[2]));
    }

private:
    void read()
    {
        QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, portalSettings,
                                                           QStringLiteral("Read"));
        call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
        reading = QDBusConnection::sessionBus().asyncCall(call);
        auto *answer = new QDBusPendingCallWatcher(*reading, this);
        connect(answer, &QDBusPendingCallWatcher::finished, this, [this, answer] {
            answer->deleteLater();
            takeAnswer();
        });
    }

    void take(int newScheme)
    {
        if (newScheme == scheme)
            return;
        scheme = newScheme;
        if (changed)
            changed();
    }

    bool listening = false;
    std::optional<QDBusPendingCall> reading;
};

}

namespace Appearance {

void askDesktop() { Portal::shared().listen(); }

void followChanges(std::function<void()> changed)
{
    Portal &portal = Portal::shared();
    portal.changed = std::move(changed);
    portal.listen();
}

bool isDark()
{
    const QString chosen = qEnvironmentVariable("KLAVOLO_APPEARANCE").trimmed().toLower();
    if (chosen == QLatin1String("dark"))
        return true;
    if (chosen == QLatin1String("light"))
        return false;
    Portal &portal = Portal::shared();
    portal.takeAnswer();
    switch (portal.scheme) {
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
