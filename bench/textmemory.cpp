// Memory of an imported text: launches the program offscreen, as a new user
// who has accepted the agreement, once without a text and once for each kind
// of text named at launch (an RTF file of 10 MB in paragraphs of about 500
// characters, and the same as one paragraph); when the first line takes keys
// (the "klavolo.startup" log) and the program has rested, its resident memory
// is read from /proc.  The figures are the differences to the run without a
// text, in MiB, at rest and at the peak.
//
// The same text pasted: the offscreen clipboard of a process is its own, so
// the paste is measured in a process of its own (this program, run again
// with "--paste"), which makes the program's controller and interface as the
// tests do, offers the paragraphs' 10 MB of plain text on the clipboard as
// another program would (UTF-8 bytes, converted at every read), waits for
// the first line, takes the Paste Copied Text command and waits for the
// text's first line.  Its figures are what the paste adds to that process,
// at rest and at the peak.
//
// The last line is "text_rss_mib=<paragraphs at rest> text_peak_mib=<paragraphs
// at the peak> one_paragraph_rss_mib=<...> one_paragraph_peak_mib=<...>
// paste_rss_mib=<...> paste_peak_mib=<...>".

#include "FreshUser.h"
#include "Workload.h"

#include "tests/support/ControllerFixture.h"
#include "tests/support/Widgets.h"
#include "widgets/Drawer.h"
#include "app/ProgramState.h"
#include "app/texts/ImportedText.h"
#include "app/typing/LineStart.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Memory {
    double rssMib = -1, peakMib = -1;
};

// VmRSS and VmHWM of a process, in MiB.
Memory memoryOf(qint64 pid)
{
    Memory m;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return m;
    for (const QByteArray &line : status.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 2 && fields[0] == "VmRSS:")
            m.rssMib = fields[1].toDouble() / 1024;
        if (fields.size() >= 2 && fields[0] == "VmHWM:")
            m.peakMib = fields[1].toDouble() / 1024;
    }
    return m;
}

// An RTF document of about `bytes` of words, in paragraphs of about
// `paragraph` characters (0: one paragraph); or, `plain`, the same words as
// plain text with a line end after each paragraph.
QByteArray textOf(qint64 bytes, int paragraph, bool plain = false)
{
    static const char *words[] = {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "typing", "tutor",
                                  "keyboard", "lesson", "practice", "speed", "accuracy", "finger", "home", "row"};
    QRandomGenerator random(1);
    QByteArray rtf = plain ? QByteArray() : QByteArray("{\\rtf1\\ansi\\deff0 {\\fonttbl{\\f0 Helvetica;}}\\f0 ");
    rtf.reserve(bytes + 4096);
    int inParagraph = 0;
    while (rtf.size() < bytes) {
        rtf += words[random.bounded(int(std::size(words)))];
        if (paragraph > 0 && inParagraph > paragraph) {
            rtf += plain ? "\n" : "\\par\n";
            inParagraph = 0;
        } else {
            rtf += ' ';
            inParagraph += 7;
        }
    }
    if (!plain)
        rtf += '}';
    return rtf;
}

// One launch; `text` names the file to open (none: empty).
Memory launch(const QString &text, int restMs)
{
    Memory memory;
    QTemporaryDir home;
    const std::optional<QProcessEnvironment> env = FreshUser::environment(home);
    if (!env)
        return memory;

    QProcess program;
    program.setProcessEnvironment(*env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(KLAVOLO_BINARY), text.isEmpty() ? QStringList() : QStringList{text});
    QElapsedTimer clock;
    clock.start();
    QByteArray said;
    bool typing = false;
    while (!typing && clock.elapsed() < 60000 && program.state() != QProcess::NotRunning) {
        if (program.waitForReadyRead(100)) {
            said += program.readAllStandardOutput();
            typing = said.contains("klavolo.startup: first line takes keys:");
        }
    }
    if (typing) {
        // At rest: the events of the first line handled, the view drawn.
        QElapsedTimer rest;
        rest.start();
        while (rest.elapsed() < restMs)
            program.waitForReadyRead(50);
        memory = memoryOf(program.processId());
    } else {
        std::fprintf(stderr, "the program said: %s (state %d)\n", said.constData(), int(program.state()));
    }
    program.kill();
    program.waitForFinished(5000);
    return memory;
}

// Advances the program's manual clock until it takes keys on a line (and
// `also` holds).
bool untilTyping(const std::function<bool()> &also = {})
{
    for (int t = 0; t < 4000; ++t) {
        QCoreApplication::processEvents();
        if (!programState().busy() && programState().lineBeingTyped() && (!also || also()))
            return true;
        TimerDriver::advance(0.5 / 60 * 1.0001);
    }
    return false;
}

// The paste, in this process (see the head of the file): prints
// "paste <rest before> <rest after> <peak after>" in MiB.
int measurePaste(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KLAVOLO_SOUND_OUTPUT", "none");
    QApplication app(argc, argv);
    const QByteArray text = textOf(Workload::size(10'000'000, 100'000), 500, true);
    // As the program is when its first line waits: launched, the drawer open.
    ControllerFixture f("us", KeyboardType::ansi);
    Controller &c = *f.c;
    c.applicationDidFinishLaunching();
    widgets().window->show();
    c.settingsToArrange().drawerOpen = true;
    widgets().drawer->open();
    TimerDriver::runUntilIdle(2);
    c.lineStart().startNextLine();
    if (!untilTyping()) {
        std::fprintf(stderr, "no line started\n");
        return 1;
    }
    // Another program's text: bytes, which every read converts.
    auto *offered = new QMimeData;
    offered->setData(QStringLiteral("text/plain;charset=utf-8"), text);
    offered->setData(QStringLiteral("text/plain"), text);
    QGuiApplication::clipboard()->setMimeData(offered);
    QCoreApplication::processEvents();
    const Memory before = memoryOf(QCoreApplication::applicationPid());
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");   // the peak starts over from here
    clear.close();

    widgets().menuPasteboard->setEnabled(true);
    widgets().menuPasteboard->trigger();
    if (!untilTyping([&] { return c.importedText().isWeb() && c.importedText().fileContents().size() > text.size() / 2; })) {
        std::fprintf(stderr, "the pasted text's first line did not start (busy %d, typing %d, pasted %d, %lld characters, %lld alerts%s)\n",
                     int(programState().busy()), int(programState().lineBeingTyped()), int(c.importedText().isWeb()),
                     qint64(c.importedText().fileContents().size()), qint64(Alerts::log().size()),
                     Alerts::log().isEmpty() ? "" : qPrintable(": " + Alerts::log().first().message));
        return 1;
    }
    for (int k = 0; k < 20; ++k)
        QCoreApplication::processEvents();
    const Memory after = memoryOf(QCoreApplication::applicationPid());
    std::printf("paste %.2f %.2f %.2f\n", before.rssMib, after.rssMib, after.peakMib);
    return 0;
}

// One paste in a process of its own: what it adds at rest and at the peak.
Memory paste()
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--paste")});
    program.waitForFinished(300000);
    const QList<QByteArray> said = program.readAllStandardOutput().split('\n');
    for (const QByteArray &line : said)
        if (line.startsWith("paste ")) {
            const QList<QByteArray> f = line.split(' ');
            if (f.size() == 4)
                return {f[2].toDouble() - f[1].toDouble(), f[3].toDouble() - f[1].toDouble()};
        }
    std::fprintf(stderr, "the paste run said: %s%s\n", said.join('\n').constData(),
                 program.readAllStandardError().constData());
    return {};
}

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}

int main(int argc, char **argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--paste")
        return measurePaste(argc, argv);
    QCoreApplication app(argc, argv);
    const qint64 bytes = Workload::size(10'000'000, 100'000);
    const int restMs = Workload::size(4000, 500);
    const int rounds = Workload::size(3, 1);
    QTemporaryDir files;
    const QString paragraphs = files.filePath(QStringLiteral("paragraphs.rtf"));
    const QString oneParagraph = files.filePath(QStringLiteral("one paragraph.rtf"));
    for (const auto &[path, length] : {std::pair{paragraphs, 500}, std::pair{oneParagraph, 0}}) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(textOf(bytes, length)) < 0) {
            std::printf("cannot write %s\n", qPrintable(path));
            return 1;
        }
    }

    // The runs take turns, so that a change of the machine's load meets all.
    std::vector<double> without, withRss, withPeak, oneRss, onePeak, pasteRss, pastePeak;
    for (int round = 0; round < rounds; ++round) {
        const Memory none = launch(QString(), restMs);
        const Memory many = launch(paragraphs, restMs);
        const Memory one = launch(oneParagraph, restMs);
        const Memory pasted = paste();
        if (none.rssMib < 0 || many.rssMib < 0 || one.rssMib < 0 || pasted.peakMib < 0) {
            std::printf("round %d: a run did not reach its first line\n", round + 1);
            return 1;
        }
        std::printf("round %d: no text %.1f MiB (peak %.1f); paragraphs %.1f (peak %.1f); one paragraph %.1f "
                    "(peak %.1f); pasted +%.1f (peak +%.1f)\n",
                    round + 1, none.rssMib, none.peakMib, many.rssMib, many.peakMib, one.rssMib, one.peakMib,
                    pasted.rssMib, pasted.peakMib);
        without.push_back(none.rssMib);
        withRss.push_back(many.rssMib - none.rssMib);
        withPeak.push_back(many.peakMib - none.peakMib);
        oneRss.push_back(one.rssMib - none.rssMib);
        onePeak.push_back(one.peakMib - none.peakMib);
        pasteRss.push_back(pasted.rssMib);
        pastePeak.push_back(pasted.peakMib);
    }
    std::printf("text of %lld bytes; without a text %.1f MiB at rest\n", bytes, median(without));
    std::printf("text_rss_mib=%.1f text_peak_mib=%.1f one_paragraph_rss_mib=%.1f one_paragraph_peak_mib=%.1f "
                "paste_rss_mib=%.1f paste_peak_mib=%.1f\n",
                median(withRss), median(withPeak), median(oneRss), median(onePeak), median(pasteRss),
                median(pastePeak));
    return 0;
}
