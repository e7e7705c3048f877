// Keystroke latency: types 2,000 keystrokes of generated level lines into the
// real main window (offscreen) as key events with their X11 keycodes, and
// measures each from the key press to the repainted typing line (with every
// other repaint the keystroke asked for).  Prints the median and the 99th
// percentile as its last line: "median_ms=0.21 p99_ms=0.87".  The factory
// settings keep the report on, so line ends write the session log.  The repaint is
// what the event loop does next: every region the keystroke marked is drawn
// (sendPostedEvents), and the typing line must be among them.

#include "Workload.h"
#include "app/typing/LineStart.h"

#include "tests/support/ControllerFixture.h"
#include "app/record/SessionRecord.h"
#include "app/lessons/LevelBook.h"
#include "engine/TypingEngine.h"

#include "app/MainWindow.h"
#include "exercises/LevelModel.h"
#include "widgets/Controls.h"
#include "widgets/Drawer.h"
#include "keyboard/KeyCodes.h"
#include "text/Random.h"
#include "widgets/StyledTextField.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// The X11 keycode of each program key code.
std::map<int, quint32> scanCodes(uint32_t keyboardType)
{
    std::map<int, quint32> codes;
    for (quint32 scan = 8; scan < 256; ++scan) {
        const int code = KeyCodes::fromScanCode(scan, keyboardType);
        if (code >= 0 && !codes.count(code))
            codes[code] = scan;
    }
    return codes;
}

void send(QWidget *target, QEvent::Type type, quint32 scan, bool shift)
{
    QKeyEvent event(type, 0, shift ? Qt::ShiftModifier : Qt::NoModifier, scan, 0, shift ? 0x1u : 0u, QString());
    QApplication::sendEvent(target, &event);
}

// Counts the paint events of the typing line.
struct PaintCounter : QObject {
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};
bool untilTyping()
{
    for (int t = 0; t < 400; ++t) {
        if (!programState().busy() && programState().lineBeingTyped())
            return true;
        TimerDriver::advance(0.5 / 60 * 1.0001);
    }
    return false;
}

}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KLAVOLO_SOUND_OUTPUT", "none");
    QApplication app(argc, argv);
    Random::seed(2024);

    const int keystrokes = Workload::size(2000, 100);
    std::vector<double> ms, handling, lineRepaint, lineEnds;
    ms.reserve(size_t(keystrokes));
    {
        ControllerFixture f("us", KeyboardType::ansi);
        Controller &c = *f.c;
        programState().chooseTypingPriority(0);
        widgets().metronomeStepper->setValue(0);
        widgets().window->setWindowOpacity(1);
        widgets().window->show();
        if (widgets().drawer)
            widgets().drawer->show();
        QCoreApplication::processEvents();
        const std::map<int, quint32> scan = scanCodes(c.settings().keyboardType);
        const quint32 space = scan.at(KeyCodes::space);
        // A level with Shift keys.
        c.settingsToArrange().level = 16;
        PopUp::selectItemWithTag(widgets().levelMenu, 16);
        const LevelModel::TrainingSet set = LevelModel::trainingSetFromLevel(c.settings().currentLevels[16]);
        c.levelBook().setTrainingSet(set);
        c.lineStart().startNextLine();
        if (!untilTyping()) {
            std::fprintf(stderr, "no line started\n");
            return 1;
        }
        // The controls are looked up before the clock runs: the lookup walks
        // every child of the windows, which is the test support's work, not the
        // program's.  They stay the same from line to line (checked below).
        QLineEdit *const keyField = widgets().theTextField;
        StyledTextField *const typingLine = widgets().viewScroll;
        PaintCounter paints;
        typingLine->installEventFilter(&paints);
        int unpainted = 0;
        QElapsedTimer clock;
        int wrongEvery = 0;
        while (int(ms.size()) < keystrokes) {
            if (widgets().theTextField != keyField || widgets().viewScroll != typingLine) {
                std::fprintf(stderr, "the typing line's controls were made anew\n");
                return 1;
            }
            const QList<int32_t> keys = c.typingLine().renderedLine().keys;
            for (int k = 0; k < keys.size() && int(ms.size()) < keystrokes; ++k) {
                const int code = std::abs(keys[k]);
                const bool shift = code & 0x200;
                // One keystroke in 25 is a wrong one.
                int key = code & 0x1FF;
                if (++wrongEvery % 25 == 0)
                    key = key == 7 ? 8 : 7;
                const quint32 s = scan.at(key);
                TimerDriver::advance(0.15);
                // What the tick and the last key's release asked for is drawn first.
                QCoreApplication::sendPostedEvents();
                clock.start();
                send(keyField, QEvent::KeyPress, s, shift);
                const qint64 handled = clock.nsecsElapsed();
                const int paintsBefore = paints.count;
                // The repaints the keystroke asked for, the typing line's among them.
                QCoreApplication::sendPostedEvents();
                const qint64 all = clock.nsecsElapsed();
                if (paints.count == paintsBefore)
                    ++unpainted;
                ms.push_back(double(all) / 1e6);
                if (c.engine().keystrokeIndex() >= c.engine().keystrokeCount())
                    lineEnds.push_back(double(all) / 1e6);
                handling.push_back(double(handled) / 1e6);
                lineRepaint.push_back(double(all - handled) / 1e6);
                send(keyField, QEvent::KeyRelease, s, shift);
            }
            if (c.engine().keystrokeIndex() < c.engine().keystrokeCount())
                break;
            // The terminator, then the next line slides in.
            send(keyField, QEvent::KeyPress, space, false);
            send(keyField, QEvent::KeyRelease, space, false);
            QCoreApplication::processEvents();
            if (!untilTyping()) {
                std::fprintf(stderr, "the next line did not start\n");
                return 1;
            }
        }
        std::printf("keystrokes without a repainted typing line: %d\n", unpainted);
        std::printf("lines=%d characters=%d mistakes=%d level=%d\n", int(c.engine().counters().stringNum), int(c.engine().counters().characterSum),
                    int(c.engine().counters().brownSum), int(c.settings().level));
        // The factory settings keep the report on: every line end writes to the session log.
        std::printf("report=%s session_log_characters=%d\n", c.settings().createReport ? "on" : "off", c.sessionRecord().report().length());
    }
    std::sort(ms.begin(), ms.end());
    std::sort(handling.begin(), handling.end());
    std::sort(lineRepaint.begin(), lineRepaint.end());
    std::sort(lineEnds.begin(), lineEnds.end());
    if (!lineEnds.empty())
        std::printf("line ends=%d median_ms=%.3f max_ms=%.3f\n", int(lineEnds.size()), lineEnds[lineEnds.size() / 2],
                    lineEnds.back());
    std::printf("median handling_ms=%.3f repaint_ms=%.3f\n", handling[handling.size() / 2],
                lineRepaint[lineRepaint.size() / 2]);
    const double median = ms[ms.size() / 2];
    const double p99 = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))];
    std::printf("keystrokes=%d max_ms=%.3f\n", int(ms.size()), ms.back());
    std::printf("median_ms=%.2f p99_ms=%.2f\n", median, p99);
    return 0;
}
