// A desktop portal of the appearance alone, for the tests and the measures at
// rest on a session bus of their own: it takes org.freedesktop.portal.Desktop
// on the session bus and answers org.freedesktop.portal.Settings.Read of the
// appearance's colour scheme with the scheme it was given (0 no preference,
// 1 dark, 2 light), or never with --silent.  Each line on its standard input
// ("1", "2", ...) is the new scheme, told as a SettingChanged notice.  It
// prints "ready" once it holds the name and "read" for every read it gets,
// and runs until it is ended.
//
//   appearance_portal SCHEME [--silent]

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>
#include <QSocketNotifier>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

const QString appearance = QStringLiteral("org.freedesktop.appearance");
const QString colorScheme = QStringLiteral("color-scheme");

void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

class Settings : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    Settings(uint scheme, bool silent) : scheme(scheme), silent(silent) {}

    void tell(uint newScheme)
    {
        scheme = newScheme;
        QDBusMessage notice = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                         QStringLiteral("org.freedesktop.portal.Settings"),
                                                         QStringLiteral("SettingChanged"));
        notice << appearance << colorScheme << QVariant::fromValue(QDBusVariant(scheme));
        QDBusConnection::sessionBus().send(notice);
    }

public slots:
    // The value comes as a variant in a variant, as the portal sends it.
    QDBusVariant Read(const QString &group, const QString &key)
    {
        say("read");
        if (silent) {
            setDelayedReply(true);
            held << message();   // never answered
            return {};
        }
        if (group != appearance || key != colorScheme) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("no such setting"));
            return {};
        }
        return QDBusVariant(QVariant::fromValue(QDBusVariant(scheme)));
    }

private:
    uint scheme;
    bool silent;
    QList<QDBusMessage> held;
};

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const uint scheme = args.value(1).toUInt();
    Settings settings(scheme, args.contains(QStringLiteral("--silent")));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()
        || !bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &settings,
                               QDBusConnection::ExportAllSlots)
        || !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "appearance_portal: no session bus, or the portal's name is taken\n");
        return 1;
    }
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[64];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer - 1);
        if (n <= 0) {
            input.setEnabled(false);   // nothing more to tell; the portal stays
            return;
        }
        buffer[n] = 0;
        for (const QByteArray &line : QByteArray(buffer).split('\n'))
            if (!line.trimmed().isEmpty())
                settings.tell(line.trimmed().toUInt());
    });
    say("ready");
    return app.exec();
}

#include "AppearancePortal.moc"
