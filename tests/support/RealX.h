#pragma once
// The real program on a real X server, for what an offscreen test cannot see:
// key events that pass the X keymap and Qt's input context, window-manager
// frames and hints, shortcuts while the main window is hidden.
//
//   RealX::Server   an Xvfb of its own on a free display (-displayfd), with
//                   openbox managing it, its keymap set with setxkbmap, driven
//                   with xdotool and read with xprop; the root window's
//                   properties are followed (xprop -spy), so that a wait for
//                   the window manager, a new window or the active window
//                   wakes when they change rather than polling with tools;
//   RealX::Program  one run of the klavolo binary on that server, with its own
//                   home, settings and data folders and no sound output; its
//                   settings file is written before the start and read after
//                   the quit.
//
// A test skips (REALX_SKIP_UNLESS_AVAILABLE) when a tool is missing.  Set
// KLAVOLO_REALX_SCREENSHOTS to a folder to keep the screenshots a test takes.

#include <QtTest>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

namespace RealX {

// The tools of a real-X test that are not installed.
inline QStringList missingTools()
{
    QStringList missing;
    for (const char *tool : {"Xvfb", "openbox", "xdotool", "setxkbmap", "xprop"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            missing << QLatin1String(tool);
    return missing;
}

// Polls `done` every 50 ms until it holds or `timeoutMs` passed.
inline bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (done())
            return true;
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(50);
    }
}

class Server {
public:
    Server() = default;
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;
    ~Server() { stop(); }

    // Starts Xvfb on a free display and openbox on it; false (and error())
    // when either does not come up.
    bool start(const QSize &screen = QSize(1280, 800))
    {
        // Xvfb finds a free display itself and writes its number to the
        // descriptor -displayfd names: here its standard output.  -noreset
        // keeps the keymap setxkbmap sets when the last client leaves.
        xvfb.setProgram(QStringLiteral("Xvfb"));
        xvfb.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                           QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
                           QStringLiteral("0"),
                           QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height())});
        xvfb.setProcessChannelMode(QProcess::SeparateChannels);
        xvfb.start();
        if (!xvfb.waitForStarted(5000))
            return fail(QStringLiteral("Xvfb does not start"));
        // It names the display once it is ready to serve, which on a busy
        // machine takes long: 4 to 8 s on two cores shared with builds, for
        // well under a second of its own work.  The wait ends as soon as it
        // has named it.
        QByteArray number;
        waitUntil([&] {
            xvfb.waitForReadyRead(50);
            number += xvfb.readAllStandardOutput();
            return number.contains('\n') || xvfb.state() != QProcess::Running;
        }, 60000);
        bool ok = false;
        const int n = number.trimmed().toInt(&ok);
        if (!ok)
            return fail(QStringLiteral("Xvfb names no display: ") + QString::fromLocal8Bit(xvfb.readAllStandardError()));
        displayName = QStringLiteral(":%1").arg(n);

        // The root window's properties, printed at once and at every change
        // (all of them: a property named by the window manager does not
        // exist before it starts, and xprop would never report it).
        spy.setProgram(QStringLiteral("xprop"));
        spy.setArguments({QStringLiteral("-root"), QStringLiteral("-spy")});
        spy.setProcessEnvironment(toolEnvironment());
        spy.setProcessChannelMode(QProcess::SeparateChannels);
        spy.start();
        if (!spy.waitForStarted(5000))
            return fail(QStringLiteral("xprop does not start"));

        // openbox names itself on the root window (_NET_SUPPORTING_WM_CHECK)
        // before it has finished starting: a window mapped in that time may
        // never be managed (it stays unmapped, never exposed).  It runs its
        // --startup command once it is ready; that command marks the root
        // window, which the spy reports.
        wm.setProgram(QStringLiteral("openbox"));
        wm.setArguments({QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                         QStringLiteral("xprop -root -f %1 8s -set %1 1").arg(QLatin1String(readyMark))});
        wm.setProcessEnvironment(toolEnvironment());
        wm.setProcessChannelMode(QProcess::MergedChannels);
        wm.start();
        if (!wm.waitForStarted(5000))
            return fail(QStringLiteral("openbox does not start"));
        if (!waitForRootChange([this] { return rootProperties.contains(QLatin1String(readyMark)); }, 10000))
            return fail(QStringLiteral("openbox does not manage the display: ") +
                        QString::fromLocal8Bit(wm.readAll()));
        return true;
    }

    // Waits until `done` holds, checking it again whenever a followed property
    // of the root window changes (a window is managed or unmanaged, another
    // window is active) and at the latest every `recheckMs` (for what the root
    // window does not tell: titles, sizes, visibility).
    bool waitForRootChange(const std::function<bool()> &done, int timeoutMs, int recheckMs = 200) const
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            readRootChanges();
            if (done())
                return true;
            const qint64 left = timeoutMs - clock.elapsed();
            if (left <= 0)
                return false;
            if (spy.state() == QProcess::Running)
                spy.waitForReadyRead(int(qMin<qint64>(left, recheckMs)));
            else
                QThread::msleep(50);
        }
    }

    // The active window (as xdotool names windows: a decimal id), empty when none.
    QString activeWindow() const
    {
        readRootChanges();
        return rootProperties.value(QStringLiteral("_NET_ACTIVE_WINDOW"));
    }

    void stop()
    {
        for (QProcess *p : {&spy, &wm, &xvfb}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(3000)) {
                p->kill();
                p->waitForFinished(3000);
            }
        }
    }

    QString display() const { return displayName; }
    QString error() const { return lastError; }

    // The environment of a tool run on this display.
    QProcessEnvironment toolEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), displayName);
        env.remove(QStringLiteral("XAUTHORITY"));
        return env;
    }

    // Runs a tool on this display and returns its standard output; `ok` says
    // whether it ended with status 0 within the time.
    QByteArray run(const QString &program, const QStringList &arguments, bool *ok = nullptr,
                   int timeoutMs = 10000) const
    {
        QProcess p;
        p.setProcessEnvironment(toolEnvironment());
        p.start(program, arguments);
        const bool finished = p.waitForStarted(5000) && p.waitForFinished(timeoutMs);
        if (!finished)
            p.kill();
        if (ok)
            *ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        return p.readAllStandardOutput();
    }

    // The keyboard: an XKB layout (and variant) on a model.  pc104 tells the
    // program an ANSI keyboard; pc105 leaves the shape to its chooser.
    bool setKeyboard(const QString &layout, const QString &variant = QString(),
                     const QString &model = QStringLiteral("pc105"))
    {
        QStringList arguments{QStringLiteral("-model"), model, QStringLiteral("-layout"), layout};
        if (!variant.isEmpty())
            arguments << QStringLiteral("-variant") << variant;
        bool ok = false;
        run(QStringLiteral("setxkbmap"), arguments, &ok);
        return ok;
    }

    // Presses keys one after the other.  A key is an xdotool key name, or an
    // X key code (the physical key, whatever the layout puts on it), each with
    // modifiers: "space", "ctrl+q", "49", "shift+34".
    bool typeKeys(const QStringList &keys, int delayMs = 25) const
    {
        bool ok = false;
        run(QStringLiteral("xdotool"),
            QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QString::number(delayMs)} + keys, &ok,
            30000);
        return ok;
    }

    bool xdotool(const QStringList &arguments) const
    {
        bool ok = false;
        run(QStringLiteral("xdotool"), arguments, &ok);
        return ok;
    }

    // The visible windows of process `pid` whose title matches `pattern` (a
    // regular expression).  The title is the one a window manager shows
    // (_NET_WM_NAME): a window of no title of its own has none in WM_NAME,
    // which is all xdotool's own name search reads.
    QStringList windows(qint64 pid, const QString &pattern = QString()) const
    {
        const QByteArray out = run(QStringLiteral("xdotool"),
                                   {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                                    QStringLiteral("--pid"), QString::number(pid)});
        const QRegularExpression title(pattern);
        QStringList found;
        for (const QString &window : QString::fromLatin1(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (pattern.isEmpty() || title.match(windowTitle(window)).hasMatch())
                found << window;
        return found;
    }

    QString windowTitle(const QString &window) const
    {
        return QString::fromUtf8(run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window})).trimmed();
    }

    // The first visible window of `pid` whose title matches, once there is one.
    QString waitForWindow(qint64 pid, const QString &pattern, int timeoutMs = 15000) const
    {
        QString found;
        waitForRootChange([&] {
            const QStringList all = windows(pid, pattern);
            found = all.value(0);
            return !found.isEmpty();
        }, timeoutMs);
        return found;
    }

    // The value of a window property as xprop prints it (after " = "), empty
    // when the window has none.
    QString property(const QString &window, const QString &name) const
    {
        const QString out = QString::fromUtf8(
            run(QStringLiteral("xprop"), {QStringLiteral("-len"), QStringLiteral("4000000"), QStringLiteral("-id"), window, name}))
                                .trimmed();   // the whole value, however long
        const qsizetype equals = out.indexOf(QLatin1String(" = "));
        return equals < 0 ? QString() : out.mid(equals + 3);
    }

    // The frame-less geometry of a window: position on the screen and size.
    QRect geometry(const QString &window) const
    {
        const QString out = QString::fromLatin1(
            run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}));
        auto value = [&out](const char *key) {
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("^%1=(-?\\d+)$").arg(QLatin1String(key)),
                                   QRegularExpression::MultilineOption).match(out);
            return m.hasMatch() ? m.captured(1).toInt() : -1;
        };
        return QRect(value("X"), value("Y"), value("WIDTH"), value("HEIGHT"));
    }

    // Clicks with the first mouse button at a point of a window.
    bool click(const QString &window, const QPoint &point) const
    {
        return xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                        QString::number(point.x()), QString::number(point.y()), QStringLiteral("click"),
                        QStringLiteral("1")});
    }

    // Gives a window the keyboard through the window manager; true once it has it.
    bool activate(const QString &window) const
    {
        xdotool({QStringLiteral("windowactivate"), window});
        return waitForRootChange([&] { return activeWindow() == window; }, 3000);
    }

    // Whether a window is drawn without a frame (the wall, the drawer).
    bool frameless(const QString &window) const
    {
        const QStringList motif = property(window, QStringLiteral("_MOTIF_WM_HINTS")).split(QLatin1String(", "));
        const uint flags = motif.value(0).toUInt(nullptr, 16);
        const uint decorations = motif.value(2).toUInt(nullptr, 16);
        return (flags & 0x2) && decorations == 0;
    }

    // Keeps a picture of the screen in the folder KLAVOLO_REALX_SCREENSHOTS
    // names (nothing when unset or without ImageMagick's import), as `name`
    // in lower case with a hyphen for anything but letters and digits, .png.
    void screenshot(const QString &name) const
    {
        const QString folder = qEnvironmentVariable("KLAVOLO_REALX_SCREENSHOTS");
        if (folder.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("import")).isEmpty())
            return;
        QDir().mkpath(folder);
        const QString file = name.toLower().replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")),
                                                    QStringLiteral("-"));
        run(QStringLiteral("import"),
            {QStringLiteral("-window"), QStringLiteral("root"), QDir(folder).filePath(file + QStringLiteral(".png"))});
    }

private:
    // The root window's property that openbox's start-up command sets.
    static constexpr const char *readyMark = "_REALX_WINDOW_MANAGER_READY";

    bool fail(const QString &message)
    {
        lastError = message;
        stop();
        return false;
    }

    // Takes in what the spy printed: of the properties followed, lines
    // "NAME(WINDOW): window id # 0x…" (the first id of a list; none, or 0x0,
    // when there is no window).
    void readRootChanges() const
    {
        spyText += spy.readAllStandardOutput();
        qsizetype end;
        while ((end = spyText.indexOf('\n')) >= 0) {
            const QString line = QString::fromLatin1(spyText.left(end));
            spyText.remove(0, end + 1);
            static const QRegularExpression followed(QStringLiteral(
                "^(_NET_SUPPORTING_WM_CHECK|_NET_CLIENT_LIST|_NET_ACTIVE_WINDOW)\\(WINDOW\\): window id #\\s*(0x[0-9a-f]+)?"));
            if (line.startsWith(QLatin1String(readyMark) + QLatin1Char('('))) {
                rootProperties.insert(QLatin1String(readyMark), QStringLiteral("1"));
                continue;
            }
            const QRegularExpressionMatch m = followed.match(line);
            if (!m.hasMatch())
                continue;
            const qulonglong id = m.captured(2).toULongLong(nullptr, 16);
            if (id != 0)
                rootProperties.insert(m.captured(1), QString::number(id));
            else
                rootProperties.remove(m.captured(1));
        }
    }

    QProcess xvfb;
    QProcess wm;
    mutable QProcess spy;
    mutable QByteArray spyText;
    mutable QMap<QString, QString> rootProperties;
    QString displayName;
    QString lastError;
};

// One run of the klavolo binary on a server, with folders of its own.
class Program {
public:
    explicit Program(const Server &server) : server(server)
    {
        for (const char *folder : {"config/Klavolo", "data", "cache", "runtime"})
            QDir().mkpath(home.filePath(QLatin1String(folder)));
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;
    ~Program() { stop(); }

    QString homePath() const { return home.path(); }
    QString settingsPath() const { return home.filePath(QStringLiteral("config/Klavolo/Klavolo.json")); }
    QString dataPath() const { return home.filePath(QStringLiteral("data/Klavolo")); }

    // The running program's own version text ("1.0 (1)"): stored as
    // "VersionNumber", the agreement counts as accepted.
    static QString versionText() { return QStringLiteral(KLAVOLO_VERSION " (" KLAVOLO_BUILD_NUMBER ")"); }

    // Writes the settings file the program reads at its start.
    void storeSettings(const QVariantMap &values) const
    {
        QFile file(settingsPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(QJsonObject::fromVariantMap(values)).toJson());
    }

    // The settings file as it is now (empty when there is none).
    QJsonObject settings() const
    {
        QFile file(settingsPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    // The clean environment of a run of the program: its own home and
    // folders, this server, nothing of the test's own session.  `environment`
    // adds to it (or, with an empty value, removes from it).
    QProcessEnvironment environment(const QMap<QString, QString> &environment = {}) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Nothing of the test's own session: no platform choice (the program
        // picks xcb with DISPLAY set), no input method, no session bus.
        for (const char *name : {"QT_QPA_PLATFORM", "QT_IM_MODULE", "XMODIFIERS", "GTK_IM_MODULE",
                                 "DBUS_SESSION_BUS_ADDRESS", "XAUTHORITY", "XKB_DEFAULT_LAYOUT",
                                 "XKB_DEFAULT_MODEL", "XKB_DEFAULT_VARIANT", "XKB_DEFAULT_OPTIONS",
                                 "XKB_DEFAULT_RULES", "SESSION_MANAGER"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("DISPLAY"), server.display());
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("KLAVOLO_SOUND_OUTPUT"), QStringLiteral("none"));
        env.insert(QStringLiteral("KLAVOLO_APPEARANCE"), QStringLiteral("light"));
        for (auto it = environment.begin(); it != environment.end(); ++it) {
            if (it.value().isEmpty())
                env.remove(it.key());
            else
                env.insert(it.key(), it.value());
        }
        return env;
    }

    // Starts the program in environment(`environment`).
    bool start(const QMap<QString, QString> &environment = {}, const QStringList &arguments = {})
    {
        const QProcessEnvironment env = this->environment(environment);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(QStringLiteral(KLAVOLO_BINARY), arguments);
        return process.waitForStarted(5000);
    }

    qint64 pid() const { return process.processId(); }
    bool running() const { return process.state() == QProcess::Running; }

    // Waits for the program to end by itself; true when it ended normally with status 0.
    bool waitForQuit(int timeoutMs = 10000)
    {
        if (process.state() != QProcess::NotRunning && !process.waitForFinished(timeoutMs))
            return false;
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    // Asks the program to quit from outside (SIGTERM) and waits for it.
    bool terminate(int timeoutMs = 10000)
    {
        if (process.state() == QProcess::NotRunning)
            return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        process.terminate();
        return waitForQuit(timeoutMs);
    }

    // Ends the program at once when it still runs.
    void stop()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.kill();
        process.waitForFinished(5000);
    }

    // How the run ended, for a failure's message: still running, the exit
    // status, or the signal that ended it.
    QString ending() const
    {
        if (process.state() != QProcess::NotRunning)
            return QStringLiteral("still running");
        if (process.exitStatus() == QProcess::CrashExit)
            return QStringLiteral("ended by signal %1").arg(process.exitCode());
        return QStringLiteral("ended with status %1").arg(process.exitCode());
    }

    // What the program wrote to its standard error so far.
    QString standardError()
    {
        errorText += QString::fromLocal8Bit(process.readAllStandardError());
        return errorText;
    }

    // The main window once its title names the keyboard layout: the start-up
    // has reached the fade-in.
    QString waitForMainWindow(int timeoutMs = 15000) const
    {
        return server.waitForWindow(pid(), QStringLiteral("Layout"), timeoutMs);
    }

    // Waits until the main window is fully opaque: the fade-in has ended.
    bool waitForOpaque(const QString &window, int timeoutMs = 15000) const
    {
        return waitUntil([&] {
            return server.property(window, QStringLiteral("_NET_WM_WINDOW_OPACITY")) == QLatin1String("4294967295");
        }, timeoutMs);
    }

    // Waits until the first line takes keys.  The menus come back together
    // with the input, so a shortcut that shows or hides the toolbar (Ctrl+T:
    // the main window's height changes) tells the moment; before it, the
    // program ignores keys.  The toolbar is left toggled.
    bool waitForTypingLine(const QString &mainWindow) const
    {
        const int before = server.geometry(mainWindow).height();
        return waitUntil([&] {
            server.typeKeys({QStringLiteral("ctrl+t")});
            return waitUntil([&] { return server.geometry(mainWindow).height() != before; }, 400);
        }, 15000);
    }

private:
    const Server &server;
    QTemporaryDir home;
    QProcess process;
    QString errorText;
};

}

// Skips the test when a tool of the real-X tests is missing.
#define REALX_SKIP_UNLESS_AVAILABLE()                                                               \
    do {                                                                                            \
        const QStringList missing_ = RealX::missingTools();                                         \
        if (!missing_.isEmpty())                                                                    \
            QSKIP(qPrintable(QStringLiteral("not installed: ") + missing_.join(QLatin1String(", ")))); \
    } while (false)
