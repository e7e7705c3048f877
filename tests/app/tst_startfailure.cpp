// A start that cannot go on says why in a window of its own, with the path
// and what to do, before the controller exists; standard error keeps its line.

#include <QtTest>

#include "app/startup/StartFailure.h"
#include "platform/XDisplay.h"
#include "tests/support/LockFiles.h"

#include <QLabel>
#include <QLocalServer>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/TestMain.h"

namespace tst_startfailure {

class TestStartFailure : public QObject {
    Q_OBJECT
private slots:
    void aStartThatCannotGoOnIsToldInAWindow_data();
    void aStartThatCannotGoOnIsToldInAWindow();
    void withoutADisplayThatOpensTheStartSaysWhyAndEnds_data();
    void withoutADisplayThatOpensTheStartSaysWhyAndEnds();
};

namespace {


// What the alert on screen showed, read once it is drawn.
struct Seen {
    bool shown = false;
    QString text;          // all its labels' texts
    bool pathDrawn = false;   // the label naming the path has text drawn on it
};

// The visible message box, if any.
QMessageBox *shownBox()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(window); box && box->isVisible())
            return box;
    return nullptr;
}

// Whether `label` inside `box` has something drawn on it beyond its background.
bool drawnOn(QMessageBox *box, QLabel *label)
{
    const QImage picture = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area(label->mapTo(box, QPoint(0, 0)), label->size());
    QImage background(area.size(), QImage::Format_RGB32);
    background.fill(box->palette().color(QPalette::Window));
    return !area.isEmpty() && picture.copy(area) != background;
}

}

void TestStartFailure::aStartThatCannotGoOnIsToldInAWindow_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("toDo");   // a piece of what the window says to do
    QTest::newRow("no private folder for the lock") << "no folder" << int(SingleInstance::Start::NoLock) << "chmod 700";
    QTest::newRow("another user's running program holds the lock")
        << "held by another user" << int(SingleInstance::Start::NoLock) << "Quit the program that holds it";
    QTest::newRow("the running Klavolo does not answer")
        << "no answer" << int(SingleInstance::Start::NoAnswer) << "Quit that Klavolo";
}

void TestStartFailure::aStartThatCannotGoOnIsToldInAWindow()
{
    QFETCH(QString, situation);
    QFETCH(int, result);
    QFETCH(QString, toDo);
    if (situation == "held by another user" && ::geteuid() != 0)
        QSKIP("only root can give a lock to another user");

    QTemporaryDir home;
    const QString runtime = home.filePath("runtime");
    QVERIFY(QDir().mkdir(runtime));
    QCOMPARE(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
    QFile(home.filePath("a file")).open(QIODevice::WriteOnly);
    // Without a runtime folder, the cache folder is a file: no private folder can be made.
    const bool noFolder = situation == "no folder";
    Environment cache("XDG_CACHE_HOME", QFile::encodeName(home.filePath(noFolder ? "a file" : "cache")));
    Environment variable("XDG_RUNTIME_DIR", noFolder ? QByteArray() : QFile::encodeName(runtime));
    const QString key = QStringLiteral("klavolo-test-failure-%1").arg(QCoreApplication::applicationPid());

    std::unique_ptr<SingleInstance> running;
    QLocalServer deaf;   // accepts, never answers
    int holder = -1;
    if (situation == "held by another user") {
        const QString lockPath = SingleInstance(key).lockPath();
        QFile(lockPath).open(QIODevice::WriteOnly);
        QCOMPARE(::chown(QFile::encodeName(lockPath).constData(), 65534, 65534), 0);
        holder = ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CLOEXEC);
        QCOMPARE(::flock(holder, LOCK_EX | LOCK_NB), 0);
    } else if (situation == "no answer") {
        running = std::make_unique<SingleInstance>(key);
        QVERIFY(running->acquire());
        QVERIFY(deaf.listen(running->socketPath()));
    }

    SingleInstance instance(key);
    const SingleInstance::Start start = instance.start({}, 300, 60000);
    if (holder >= 0)
        ::close(holder);
    QCOMPARE(int(start), result);
    const StartFailure::Told told = StartFailure::told(start, instance);
    // Standard error's line, as it was.
    const QByteArray line = start == SingleInstance::Start::NoAnswer
        ? QByteArray("another Klavolo is running but does not answer.")
        : "the lock that keeps Klavolo to one per user cannot be taken: " + instance.problem().toLocal8Bit();
    QCOMPARE(told.line, line);
    const QString path = noFolder ? home.filePath("a file/Klavolo/runtime-") : instance.lockPath();

    Seen seen;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        QMessageBox *box = shownBox();
        if (!box)
            return;
        look.stop();
        seen.shown = true;
        for (QLabel *label : box->findChildren<QLabel *>()) {
            if (!label->isVisible())
                continue;
            seen.text += label->text() + QLatin1Char('\n');
            if (label->text().contains(path))
                seen.pathDrawn = drawnOn(box, label);
        }
        box->defaultButton()->click();
    });
    look.start(20);
    QElapsedTimer clock;
    clock.start();
    StartFailure::show(told.alert);   // returns once answered
    QVERIFY(clock.elapsed() < 20000);
    QVERIFY(seen.shown);
    QVERIFY2(seen.text.contains(QLatin1String("Klavolo cannot start.")), qPrintable(seen.text));
    QVERIFY2(seen.text.contains(path), qPrintable(seen.text));
    QVERIFY2(seen.text.contains(toDo), qPrintable(seen.text));
    QVERIFY(seen.pathDrawn);
}

// A start that cannot go on where DISPLAY names an X server that is gone (an
// ended ssh forwarding): no window can be shown, so the program says why on
// standard error and ends with status 1, without making the application
// object (whose platform would end the process with an abort).
void TestStartFailure::withoutADisplayThatOpensTheStartSaysWhyAndEnds_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("line");   // standard error's line
    QTest::newRow("no private folder for the lock")
        << "no folder" << "klavolo: the lock that keeps Klavolo to one per user cannot be taken: ";
    QTest::newRow("the running Klavolo does not answer")
        << "no answer" << "klavolo: another Klavolo is running but does not answer.";
}

void TestStartFailure::withoutADisplayThatOpensTheStartSaysWhyAndEnds()
{
    QFETCH(QString, situation);
    QFETCH(QString, line);
    // A display number no server answers on.
    QByteArray display;
    for (int number = 97; number < 120 && display.isEmpty(); ++number) {
        const QByteArray name = ':' + QByteArray::number(number);
        Environment named("DISPLAY", name);
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)) && !XDisplay::opens())
            display = name;
    }
    QVERIFY2(!display.isEmpty(), "every display from :97 to :119 answers");

    QTemporaryDir home;
    const QString runtime = home.filePath("runtime");
    QVERIFY(QDir().mkdir(runtime));
    QCOMPARE(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
    QFile(home.filePath("a file")).open(QIODevice::WriteOnly);
    const bool noFolder = situation == "no folder";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_CACHE_HOME", home.filePath(noFolder ? "a file" : "cache"));
    env.insert("XDG_RUNTIME_DIR", noFolder ? QString() : runtime);
    env.insert("KLAVOLO_SOUND_OUTPUT", "none");
    env.insert("DISPLAY", QString::fromLatin1(display));
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");   // the program's own choice: xcb, where DISPLAY is set

    // The lock of the program's settings, held by a Klavolo that never answers.
    std::unique_ptr<SingleInstance> running;
    QLocalServer deaf;
    if (!noFolder) {
        Environment config("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
        Environment variable("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        running = std::make_unique<SingleInstance>();
        QVERIFY(running->acquire());
        QVERIFY(deaf.listen(running->socketPath()));
    }

    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(KLAVOLO_BINARY), {});
    QVERIFY(program.waitForFinished(60000));
    const QString said = QString::fromLocal8Bit(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QVERIFY2(said.startsWith(line), qPrintable(said));
    QVERIFY2(!said.contains(QLatin1String("platform plugin")), qPrintable(said));
    QVERIFY2(!said.contains(QLatin1String("connect to display")), qPrintable(said));
}

KLAVOLO_TEST_MAIN(TestStartFailure)
} // namespace tst_startfailure
#include "tst_startfailure.moc"
