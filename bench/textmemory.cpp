// Memory of an imported text: launches the program offscreen, as a new user
// who has accepted the agreement, once without a text and once for each kind
// of text named at launch (an RTF file of 10 MB in paragraphs of about 500
// characters, and the same as one paragraph); when the first line takes keys
// (the "klavolo.startup" log) and the program has rested, its resident memory
// is read from /proc.  The figures are the differences to the run without a
// text, in MiB, at rest and at the peak.  The last line is
// "text_rss_mib=<paragraphs at rest> text_peak_mib=<paragraphs at the peak>
// one_paragraph_rss_mib=<...> one_paragraph_peak_mib=<...>".

#include "FreshUser.h"
#include "Workload.h"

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
// `paragraph` characters (0: one paragraph).
QByteArray textOf(qint64 bytes, int paragraph)
{
    static const char *words[] = {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "typing", "tutor",
                                  "keyboard", "lesson", "practice", "speed", "accuracy", "finger", "home", "row"};
    QRandomGenerator random(1);
    QByteArray rtf = "{\\rtf1\\ansi\\deff0 {\\fonttbl{\\f0 Helvetica;}}\\f0 ";
    rtf.reserve(bytes + 4096);
    int inParagraph = 0;
    while (rtf.size() < bytes) {
        rtf += words[random.bounded(int(std::size(words)))];
        if (paragraph > 0 && inParagraph > paragraph) {
            rtf += "\\par\n";
            inParagraph = 0;
        } else {
            rtf += ' ';
            inParagraph += 7;
        }
    }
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
    std::vector<double> without, withRss, withPeak, oneRss, onePeak;
    for (int round = 0; round < rounds; ++round) {
        const Memory none = launch(QString(), restMs);
        const Memory many = launch(paragraphs, restMs);
        const Memory one = launch(oneParagraph, restMs);
        if (none.rssMib < 0 || many.rssMib < 0 || one.rssMib < 0) {
            std::printf("round %d: a run did not reach its first line\n", round + 1);
            return 1;
        }
        std::printf("round %d: no text %.1f MiB (peak %.1f); paragraphs %.1f (peak %.1f); one paragraph %.1f "
                    "(peak %.1f)\n",
                    round + 1, none.rssMib, none.peakMib, many.rssMib, many.peakMib, one.rssMib, one.peakMib);
        without.push_back(none.rssMib);
        withRss.push_back(many.rssMib - none.rssMib);
        withPeak.push_back(many.peakMib - none.peakMib);
        oneRss.push_back(one.rssMib - none.rssMib);
        onePeak.push_back(one.peakMib - none.peakMib);
    }
    std::printf("text of %lld bytes; without a text %.1f MiB at rest\n", bytes, median(without));
    std::printf("text_rss_mib=%.1f text_peak_mib=%.1f one_paragraph_rss_mib=%.1f one_paragraph_peak_mib=%.1f\n",
                median(withRss), median(withPeak), median(oneRss), median(onePeak));
    return 0;
}
