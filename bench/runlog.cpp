// The quit-time report work with a history of 1,000 sessions: the session
// close, the history update, the report pages of the session log (a few
// hundred lines), the retrospective table, the two speed graphs, the keyboard
// images of four layers on which every key was typed, and the run-log
// assembly and write.  Runs it eleven times offscreen, each on the same
// session log, history and key counts, then the keyboard images alone as
// often, and prints the median of the whole as its last line: "runlog_ms=412".

#include "Workload.h"

#include "tests/support/ControllerFixture.h"
#include "app/record/SessionRecord.h"

#include "engine/TypingEngine.h"
#include "platform/HistoryFile.h"
#include "platform/Paths.h"
#include "statistics/StatisticsHistory.h"

#include <QApplication>
#include <QElapsedTimer>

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

}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KLAVOLO_SOUND_OUTPUT", "none");
    QApplication app(argc, argv);

    const int runs = Workload::size(11, 1);
    std::vector<double> ms, keyboardMs;
    int pages = 0;
    {
        ControllerFixture f("us", KeyboardType::ansi);
        Controller &c = *f.c;
        c.sessionRecord().setClock([] { return QDateTime(QDate(2024, 3, 7), QTime(10, 0)); });
        c.settings().createReport = true;
        c.settings().runLogName = f.home.filePath("Klavolo Run Log.pdf");
        Paths::createSupportFolder();

        StatisticsHistory history;
        const QDateTime first(QDate(2020, 1, 1), QTime(8, 0));
        for (int s = 0; s < 1000; ++s)
            history.prepend(StatisticsHistory::makeEntry(first.addDays(s), first.addDays(s).addSecs(1800), 25,
                                                         6000 + s, 90 + s % 40, 180 + s % 70));
        const QByteArray stored = HistoryFile::toXml(history);
        const StyledText log = sessionLog(300);
        // Every key counted on every layer, with four- and five-digit counts.
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 51; ++k) {
                c.engine().editKeyStatistics().sumKey[size_t(row)][size_t(k)] = 40 + 397 * k + row;
                c.engine().editKeyStatistics().misKey[size_t(row)][size_t(k)] = (k * 7 + row) % 23;
            }

        for (int r = 0; r < runs; ++r) {
            // The same quit every time: this session's log, the stored history
            // and totals of a session too short to join it.
            QFile file(c.sessionRecord().statAccuFileName());
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(stored) != stored.size()) {
                std::fprintf(stderr, "cannot write the history\n");
                return 1;
            }
            file.close();
            c.sessionRecord().setLog(log);
            ExerciseCounters &k = c.engine().editCounters();
            k = ExerciseCounters{};
            k.characterSumTot = 14400, k.characterSpeedSumTot = 14100, k.brownSumTot = 420, k.clockSumTot = 480;

            QElapsedTimer clock;
            clock.start();
            c.sessionRecord().runLogSteps(true);
            ms.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        if (c.sessionRecord().statisticsHistory().sessionCount() != 1000 || !QFile::exists(c.settings().runLogName)) {
            std::fprintf(stderr, "the quit did not do its work\n");
            return 1;
        }
        pages = c.sessionRecord().reportManifests()[1].pageCount();
        if (c.sessionRecord().reportManifests()[0].pageCount() != 4) {
            std::fprintf(stderr, "the keyboard images did not make four pages\n");
            return 1;
        }
        for (int r = 0; r < runs; ++r) {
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
    std::sort(ms.begin(), ms.end());
    std::printf("%d runs, history of 1000 sessions, session log of 300 lines on %d pages; fastest %.1f ms, slowest %.1f ms\n",
                runs, pages, ms.front(), ms.back());
    std::printf("of which the four keyboard images and \"report 0\": %.1f ms (median alone)\n",
                keyboardMs[keyboardMs.size() / 2]);
    std::printf("runlog_ms=%.0f\n", ms[ms.size() / 2]);
    return 0;
}
