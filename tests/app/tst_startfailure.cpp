// A start that cannot go on says why in a window of its own, with the path
// and what to do, before the controller exists; standard error keeps its line.

#include <QtTest>

#include "app/startup/StartFailure.h"
#include "tests/support/LockFiles.h"

#include <QLabel>
#include <QLocalServer>
#include <QMessageBox>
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

KLAVOLO_TEST_MAIN(TestStartFailure)
} // namespace tst_startfailure
#include "tst_startfailure.moc"
