#pragma once
// A PulseAudio server of a test's own, with a null sink ("test_sink"), in a
// home of its own: what the program plays reaches it, and the test counts or
// records it there (pactl, parec).  Stopped when the object goes.

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

struct PrivateSoundServer {
    PrivateSoundServer() = default;
    PrivateSoundServer(const PrivateSoundServer &) = delete;
    PrivateSoundServer &operator=(const PrivateSoundServer &) = delete;

    QTemporaryDir home;
    QString pulseaudio = QStandardPaths::findExecutable("pulseaudio");
    QString parec = QStandardPaths::findExecutable("parec");
    QString pactl = QStandardPaths::findExecutable("pactl");
    QString socket, server;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QProcess daemon;

    // Empty when it runs, otherwise why not (the test skips).
    QString start()
    {
        if (pulseaudio.isEmpty() || parec.isEmpty() || pactl.isEmpty())
            return "pulseaudio, parec and pactl (pulseaudio, pulseaudio-utils) are needed";
        if (!home.isValid())
            return "no temporary folder";
        QDir(home.path()).mkpath("runtime");
        QDir(home.path()).mkpath("config");
        QFile::setPermissions(home.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        socket = home.filePath("runtime/pulse/native");
        server = "unix:" + socket;
        env.insert("HOME", home.path());
        env.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.remove("DISPLAY");
        // No session or system bus: the server looks for both, which is slow and
        // would reach the machine's own buses.
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home.filePath("no-bus"));
        env.insert("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + home.filePath("no-bus"));
        env.remove("PULSE_SERVER");

        daemon.setProcessEnvironment(env);
        daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        daemon.start(pulseaudio, {"--daemonize=no", "--exit-idle-time=-1", "-n",
                                  "--load=module-null-sink sink_name=test_sink",
                                  "--load=module-native-protocol-unix"});
        if (!daemon.waitForStarted(5000))
            return "pulseaudio does not start here";
        if (!QTest::qWaitFor([&] { return QFile::exists(socket) || daemon.state() == QProcess::NotRunning; }, 10000)
            || daemon.state() == QProcess::NotRunning)
            return "pulseaudio did not come up";
        env.insert("PULSE_SERVER", server);
        return {};
    }
    ~PrivateSoundServer()
    {
        if (daemon.state() == QProcess::NotRunning)
            return;
        daemon.terminate();
        if (!daemon.waitForFinished(5000))
            daemon.kill();
    }
    // Ready once its main loop answers; streams started before that stall.
    // A stream begun within about the first second of a new server's null
    // sink stops being rendered after a few tenths of a second (seen with
    // PulseAudio 16.1), so sounds are played only when the server has aged.
    bool waitUntilReady()
    {
        const auto answers = [&] {
            QProcess info;
            info.setProcessEnvironment(env);
            info.start(pactl, {"--server=" + server, "info"});
            return info.waitForFinished(5000) && info.exitStatus() == QProcess::NormalExit && info.exitCode() == 0;
        };
        if (!QTest::qWaitFor(answers, 10000))
            return false;
        QTest::qWait(1500);
        return true;
    }

    // Runs pactl with `arguments` against the server; its output.
    QByteArray pactlOutput(const QStringList &arguments) const
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(pactl, arguments);
        p.waitForFinished(5000);
        return p.readAllStandardOutput();
    }

    // The server's clients that process `pid` opened, by their index.
    QList<int> clientsOf(qint64 pid) const
    {
        QList<int> found;
        int client = -1;
        const QByteArray ownedBy = "application.process.id = \"" + QByteArray::number(pid) + '"';
        for (const QByteArray &line : pactlOutput({QStringLiteral("list"), QStringLiteral("clients")}).split('\n')) {
            const QByteArray l = line.trimmed();
            if (l.startsWith("Client #"))
                client = l.mid(8).toInt();
            else if (l == ownedBy && client >= 0)
                found << client;
        }
        return found;
    }
};

// The server's events (pactl subscribe) from the moment it is made: "Event
// 'new' on sink-input #12", one a line.  Made, it waits until the
// subscription stands (it has seen a client come and go).
class SoundServerEvents {
public:
    explicit SoundServerEvents(const PrivateSoundServer &server) : server(server)
    {
        file = server.home.filePath(QStringLiteral("events-%1.txt").arg(quintptr(this), 0, 16));
        subscriber.setProcessEnvironment(server.env);
        subscriber.setStandardOutputFile(file);
        subscriber.start(server.pactl, {QStringLiteral("subscribe")});
        if (!subscriber.waitForStarted(5000))
            return;
        standing_ = QTest::qWaitFor([&] {
            server.pactlOutput({QStringLiteral("info")});
            return QTest::qWaitFor([&] { return text().contains("on client"); }, 500);
        }, 10000);
    }
    ~SoundServerEvents() { stop(); }
    SoundServerEvents(const SoundServerEvents &) = delete;
    SoundServerEvents &operator=(const SoundServerEvents &) = delete;

    bool standing() const { return standing_; }
    // What was seen so far.
    QByteArray text() const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The streams the server started so far: each play of a sound from its cache.
    int streamsStarted() const { return int(text().count("'new' on sink-input")); }
    // Whether these clients of the server have gone: the server has then
    // handled all that they asked for, and told what came of it before.
    bool clientsLeft(const QList<int> &clients) const
    {
        const QByteArray seen = text();
        return std::all_of(clients.begin(), clients.end(), [&](int client) {
            return seen.contains("'remove' on client #" + QByteArray::number(client) + '\n');
        });
    }
    void stop()
    {
        if (subscriber.state() == QProcess::NotRunning)
            return;
        subscriber.terminate();
        if (!subscriber.waitForFinished(5000))
            subscriber.kill();
    }

private:
    const PrivateSoundServer &server;
    QString file;
    QProcess subscriber;
    bool standing_ = false;
};
