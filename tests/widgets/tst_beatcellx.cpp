// The metronome's beat display on a real X server (an Xvfb of the test's
// own): what the screen shows of the cells, at every beat and after changes
// under, beside and over them, must be what Qt paints of them.  Without Xvfb
// the test skips.
#include <QtTest>

#include "tests/support/BeatDisplay.h"
#include "widgets/BeatCell.h"

#include <QButtonGroup>
#include <QImage>
#include <QScreen>
#include <QStandardPaths>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/TestMain.h"

namespace tst_beatcellx {

class tst_BeatCellX : public QObject {
    Q_OBJECT

private slots:
    void init();
    void theScreenShowsTheCellAsQtPaintsIt_data();
    void theScreenShowsTheCellAsQtPaintsIt();
    void aChangeUnderTheCellsShowsInThem();
    void aChangeBesideTheCellsShowsAfterABeat();
    void aCellUncoveredShowsItselfAgain();
};

namespace {

// What the X server shows of `widget`.
QImage onScreen(QWidget *widget)
{
    QWidget *window = widget->window();
    const QImage all = window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    return all.copy(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
}

}

void tst_BeatCellX::init()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("no X server of the test's own (Xvfb missing)");
}

void tst_BeatCellX::theScreenShowsTheCellAsQtPaintsIt_data() { addBackgroundRows(); }

// At every turn of the beat the screen shows each cell as a radio button on
// the same background, as a picture of the window shows it, and nothing
// under the cells is painted.
void tst_BeatCellX::theScreenShowsTheCellAsQtPaintsIt()
{
    QFETCH(QBrush, panel);
    QFETCH(int, tolerance);
    BeatDisplay d(panel);
    QVERIFY(QTest::qWaitForWindowExposed(&d.window));
    QCoreApplication::processEvents();

    for (const bool firstOn : {false, true, false, true}) {
        const int panelPaints = d.under->paints;
        d.group.button(firstOn ? 0 : 1)->setChecked(true);
        QCoreApplication::processEvents();
        QCOMPARE(d.under->paints, panelPaints);
        for (BeatCell *cell : {d.first, d.second}) {
            const bool lit = (cell == d.first) == firstOn;
            const QImage shown = onScreen(cell);
            QVERIFY2(largestDifference(shown, onScreen(lit ? d.on : d.off)) <= tolerance, lit ? "on" : "off");
            const QImage picture = d.window.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(
                QRect(cell->mapTo(&d.window, QPoint(0, 0)), cell->size()));
            QVERIFY2(largestDifference(shown, picture) <= tolerance, "the window's picture");
        }
    }
}

// The panel under the cells starts or stops filling its background (the
// cells' own palette unchanged): the cells show the new background, as the
// radio buttons beside them do.
void tst_BeatCellX::aChangeUnderTheCellsShowsInThem()
{
    BeatDisplay d(QBrush(QColor(30, 120, 200)));
    QVERIFY(QTest::qWaitForWindowExposed(&d.window));
    for (const bool filled : {false, true, false}) {
        d.under->setAutoFillBackground(filled);
        d.under->update();
        QTRY_VERIFY(largestDifference(onScreen(d.first), onScreen(d.on)) <= 1);
        QTRY_VERIFY(largestDifference(onScreen(d.second), onScreen(d.off)) <= 1);
        // And at the next turn of the beat.
        d.group.button(1)->setChecked(true);
        QTRY_VERIFY(largestDifference(onScreen(d.second), onScreen(d.on)) <= 1);
        QTRY_VERIFY(largestDifference(onScreen(d.first), onScreen(d.off)) <= 1);
        d.group.button(0)->setChecked(true);
    }
}

// After a turn of the beat (the cells' own update), what changes beside the
// cells still reaches the screen: a radio button hidden, then shown again.
void tst_BeatCellX::aChangeBesideTheCellsShowsAfterABeat()
{
    BeatDisplay d(QBrush(QColor(30, 120, 200)));
    QVERIFY(QTest::qWaitForWindowExposed(&d.window));
    const QImage shown = onScreen(d.on);
    for (const bool hide : {true, false, true}) {
        d.group.button(hide ? 1 : 0)->setChecked(true);
        QCoreApplication::processEvents();
        d.on->setVisible(!hide);
        QTRY_VERIFY2((largestDifference(onScreen(d.on), shown) > 64) == hide, hide ? "still shown" : "not shown again");
    }
}

// A window that covered the cells goes: the X server asks for what it
// covered to be painted again, and the cells show their look.
void tst_BeatCellX::aCellUncoveredShowsItselfAgain()
{
    BeatDisplay d(QBrush(QColor(30, 120, 200)));
    QVERIFY(QTest::qWaitForWindowExposed(&d.window));
    d.group.button(1)->setChecked(true);
    QCoreApplication::processEvents();
    QWidget cover;
    cover.setWindowFlags(Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
    QPalette dark = cover.palette();
    dark.setColor(QPalette::Window, Qt::black);
    cover.setPalette(dark);
    cover.setAutoFillBackground(true);
    cover.setGeometry(QRect(d.window.mapToGlobal(QPoint(0, 0)), d.window.size()));
    cover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cover));
    // Covered, the screen there shows the cover.
    QImage black(d.second->size(), QImage::Format_RGB32);
    black.fill(Qt::black);
    QTRY_COMPARE(largestDifference(onScreen(d.second), black), 0);
    cover.hide();
    QTRY_VERIFY(largestDifference(onScreen(d.second), onScreen(d.on)) <= 1);
    QTRY_VERIFY(largestDifference(onScreen(d.first), onScreen(d.off)) <= 1);
}

// An Xvfb of the test's own on a free display, found by the server itself
// (-displayfd): the test runs on it through Qt's xcb platform.  Without Xvfb
// it runs offscreen, and every function skips.
int runTests(int argc, char **argv)
{
    pid_t server = -1;
    const QByteArray xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb")).toLocal8Bit();
    int channel[2];
    if (!xvfb.isEmpty() && pipe(channel) == 0) {
        server = fork();
        if (server == 0) {
            close(channel[0]);
            const QByteArray fd = QByteArray::number(channel[1]);
            execl(xvfb.constData(), "Xvfb", "-displayfd", fd.constData(), "-nolisten", "tcp", "-screen", "0",
                  "640x480x24", static_cast<char *>(nullptr));
            _exit(127);
        }
        close(channel[1]);
        // The number and a newline, in as many pieces as they come, until
        // the server closes its end (leaving before would make it fail).
        QByteArray number;
        char piece[16];
        ssize_t got = 0;
        while (server > 0 && (got = read(channel[0], piece, sizeof piece)) > 0)
            number.append(piece, got);
        close(channel[0]);
        number = number.trimmed();
        if (!number.isEmpty() && number.front() >= '0' && number.front() <= '9') {
            qputenv("DISPLAY", ":" + number);
            qputenv("QT_QPA_PLATFORM", "xcb");
        } else if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
            server = -1;
        }
    }
    int status = 0;
    {
        QApplication app(argc, argv);
        tst_BeatCellX test;
        QTEST_SET_MAIN_SOURCE_PATH
        status = TestMain::exec(&test, argc, argv);
    }
    if (server > 0) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
    }
    return status;
}
KLAVOLO_TEST_PROGRAM(runTests)
} // namespace tst_beatcellx

#include "tst_beatcellx.moc"
