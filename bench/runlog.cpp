// The quit-time report work with histories of 1,000, 10,000 and 100,000
// sessions (each written by the program's own history writer): the session
// close, the history update, the report pages of the session log (a few
// hundred lines), the retrospective table, the two speed graphs, the keyboard
// images of four layers on which every key was typed, and the run-log
// assembly and write.  Runs it offscreen on the same session log, history and
// key counts (eleven times at 1,000 sessions, three at 10,000, once at
// 100,000) and prints, per size, "sessions=N runlog_ms=<median>" with the
// highest resident memory while it ran against the memory before the quit;
// then the keyboard images alone; and last the median at 1,000 sessions:
// "runlog_ms=412".  Sizes given as arguments replace the three (e.g.
// `runlog 1000 20000`); RUNLOG_KEEP=<folder> keeps the run log of each size there.
//
// The memory before the quit is the program's at rest: the history lies on the
// disk as an earlier run left it.  It is made and written by a process of its
// own (this program started again with --write-history), so that neither the
// history built in memory nor its file's text is held, or left in the heap,
// when the quit's memory is measured.

#include "Workload.h"

#include "tests/support/ControllerFixture.h"
#include "app/record/SessionRecord.h"

#include "engine/TypingEngine.h"
#include "platform/HistoryFile.h"
#include "platform/Paths.h"
#include "statistics/StatisticsHistory.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A session log of `lines` exercise lines with their grey value pieces and a
// summary block every twenty lines, as typing writes it.
StyledText sessionLog(int lines)
{
    StyledText log;
    log.append(QStringLiteral("2024-03-07 09:05\nSession started\n\nLanguage/Layout: English (US)\n"
                              "Typing priority: \"Quality\"\n"),
               {});
    TextStyle value;
    value.background = Qt::gray;
    value.foreground = Qt::white;
    TextStyle spacer;
    spacer.font = FontValue{Fonts::monospace, 1.0};
    for (int n = 1; n <= lines; ++n) {
        log.append(QStringLiteral("09:%1  fjdk slal ghgh fjfj dkdk slsl a;a; fjdk slal  ").arg(n % 60, 2, 10, QChar(u'0')),
                   {});
        log.append(QStringLiteral(" %1 ").arg(150 + n % 90), value);
        log.append(QStringLiteral(" cpm\n"), {});
        if (n % 20 == 0) {
            log.append(QStringLiteral("\n"), {});
            log.append(QStringLiteral(" "), spacer);
            log.append(QStringLiteral("\nCharacters typed: "), {});
            log.append(QStringLiteral(" %1 ").arg(n * 48), value);
            log.append(QStringLiteral("\nAccuracy: "), {});
            log.append(QStringLiteral(" 97 % "), value);
            log.append(QStringLiteral("\n"), {});
        }
    }
    return log;
}

// A history of `sessions` sessions as Klavolo's own history writer writes
// it, into `path`.  RUNLOG_UNEVEN=1: arrays of unequal length (a history an
// older version or a hand edit left): all but the sessions' starts hold only
// the newer half of the sessions.
bool writeHistory(int sessions, const QString &path)
{
    StatisticsHistory history;
    const QDateTime first(QDate(2000, 1, 1), QTime(8, 0));
    for (int s = 0; s < sessions; ++s) {
        const QDateTime started = first.addSecs(qint64(s) * 6 * 3600);
        history.prepend(StatisticsHistory::makeEntry(started, started.addSecs(1800), 25, 6000 + s % 5000, 90 + s % 40,
                                                     180 + s % 70));
    }
    if (qEnvironmentVariableIntValue("RUNLOG_UNEVEN") == 1) {
        QVariantMap root;
        for (const auto &[key, value] : history.toDictionary()) {
            QVariantList items = value.toList();
            if (key != QLatin1String("SessionStarted"))
                items.resize(items.size() / 2);
            root.insert(key, items);
        }
        StatisticsHistory::fromDictionary(root, history);
    }
    const QByteArray stored = HistoryFile::toXml(history);
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(stored) == stored.size() && file.flush();
}

// The same, written by a process of its own.
bool writeHistoryApart(int sessions, const QString &path)
{
    return QProcess::execute(QCoreApplication::applicationFilePath(),
                             {QStringLiteral("--write-history"), QString::number(sessions), path}) == 0;
}

// A memory figure of this process from /proc/self/status, in MiB: "VmHWM"
// (the highest resident memory since the last reset) or "VmRSS" (now).
double residentMb(const QByteArray &field = "VmHWM")
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

// Starts the peak over from the memory in use now.
void resetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

}

int main(int argc, char **argv)
{
    // runlog --write-history SESSIONS PATH: the history alone, for the measuring process.
    if (argc == 4 && QByteArray(argv[1]) == "--write-history")
        return writeHistory(QByteArray(argv[2]).toInt(), QString::fromLocal8Bit(argv[3])) ? 0 : 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KLAVOLO_SOUND_OUTPUT", "none");
    QApplication app(argc, argv);

    QList<int> sizes;
    for (int a = 1; a < argc; ++a)
        if (const int n = QByteArray(argv[a]).toInt(); n > 0)
            sizes.append(n);
    if (sizes.isEmpty())
        sizes = Workload::smoke() ? QList<int>{100} : QList<int>{1000, 10000, 100000};

    double thousandMs = -1;
    std::vector<double> keyboardMs;
    {
        ControllerFixture f("us", KeyboardType::ansi);
        Controller &c = *f.c;
        c.sessionRecord().setClock([] { return QDateTime(QDate(2024, 3, 7), QTime(10, 0)); });
        c.settingsToArrange().createReport = true;
        c.settingsToArrange().runLogName = f.home.filePath("Klavolo Run Log.pdf");
        Paths::createSupportFolder();
        const StyledText log = sessionLog(300);
        // Every key counted on every layer, with four- and five-digit counts.
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 51; ++k) {
                c.engine().editKeyStatistics().sumKey[size_t(row)][size_t(k)] = 40 + 397 * k + row;
                c.engine().editKeyStatistics().misKey[size_t(row)][size_t(k)] = (k * 7 + row) % 23;
            }

        for (const int sessions : sizes) {
            const QString kept = f.home.filePath(QStringLiteral("history %1").arg(sessions));
            if (!writeHistoryApart(sessions, kept)) {
                std::fprintf(stderr, "cannot write the history\n");
                return 1;
            }
            const int runs = Workload::smoke() ? 1 : sessions <= 1000 ? 11 : sessions <= 10000 ? 3 : 1;
            std::vector<double> ms;
            c.sessionRecord().setLog({});
            resetPeakResident();
            const double before = residentMb("VmRSS");
            for (int r = 0; r < runs; ++r) {
                // The same quit every time: this session's log, the stored history
                // and totals of a session too short to join it.
                QFile::remove(c.sessionRecord().statAccuFileName());
                if (!QFile::copy(kept, c.sessionRecord().statAccuFileName())) {
                    std::fprintf(stderr, "cannot put the history in place\n");
                    return 1;
                }
                c.sessionRecord().setLog(log);
                ExerciseCounters &k = c.engine().editCounters();
                k = ExerciseCounters{};
                k.characterSumTot = 14400, k.characterSpeedSumTot = 14100, k.brownSumTot = 420, k.clockSumTot = 480;

                QElapsedTimer clock;
                clock.start();
                c.sessionRecord().runLogSteps(true);
                ms.push_back(double(clock.nsecsElapsed()) / 1e6);
            }
            const double peak = residentMb();
            if (c.sessionRecord().statisticsHistory().sessionCount() != sessions || !QFile::exists(c.settings().runLogName)) {
                std::fprintf(stderr, "the quit did not do its work\n");
                return 1;
            }
            if (c.sessionRecord().reportManifests()[0].pageCount() != 4) {
                std::fprintf(stderr, "the keyboard images did not make four pages\n");
                return 1;
            }
            // RUNLOG_KEEP=<folder> keeps each size's run log there to be looked at.
            if (const QString keep = qEnvironmentVariable("RUNLOG_KEEP"); !keep.isEmpty())
                QFile::copy(c.settings().runLogName, QDir(keep).filePath(QStringLiteral("run log %1.pdf").arg(sessions)));
            std::sort(ms.begin(), ms.end());
            const double median = ms[ms.size() / 2];
            if (sessions == 1000)
                thousandMs = median;
            std::printf("sessions=%d runlog_ms=%.0f (%d runs, fastest %.1f ms, slowest %.1f ms; session log on %d pages, "
                        "table on %d pages; peak resident memory %.0f MiB, %.0f MiB before)\n",
                        sessions, median, runs, ms.front(), ms.back(), c.sessionRecord().reportManifests()[1].pageCount(),
                        c.sessionRecord().reportManifests()[2].pageCount(), peak, before);
            std::fflush(stdout);
        }
        for (int r = 0, runs = Workload::size(11, 1); r < runs; ++r) {
            c.sessionRecord().setLog({});
            QElapsedTimer clock;
            clock.start();
            if (c.sessionRecord().printKeyboardImages() != 4) {
                std::fprintf(stderr, "not four keyboard images\n");
                return 1;
            }
            keyboardMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
    }
    std::sort(keyboardMs.begin(), keyboardMs.end());
    std::printf("the four keyboard images and \"report 0\" alone: %.1f ms (median)\n", keyboardMs[keyboardMs.size() / 2]);
    if (thousandMs >= 0)
        std::printf("runlog_ms=%.0f\n", thousandMs);
    return 0;
}
