// Start-up: launches the program ten times, offscreen, each time as a new
// user who has accepted the agreement (an empty home but for that), and reads
// the "klavolo.startup" log: when the wall and the main window were first
// painted and the CPU used by then, and when the first line took keys.  The
// wall's fade before the main window shows is design, not cost, and is taken
// off the main window's time.  Times are measured here, from the launch to the
// log line's arrival.  The last lines are
// "typing_ms=<median launch to the first line taking keys>" (offscreen the
// fades run, as under a compositing manager, so they are part of it) and
// "startup_ms=<median main-window first paint minus the fade> startup_cpu_ms=<median CPU until then>".
// KLAVOLO_STARTUP_BINARY names another build of the program to launch instead
// of this build's (two builds measured in turns, on the same loaded machine).

#include "FreshUser.h"
#include "Workload.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct Run {
    double wallMs = -1, mainMs = -1, fadeMs = -1, cpuMs = -1, wallCpuMs = -1, typingMs = -1;
};

Run launch()
{
    Run run;
    QTemporaryDir home;
    const std::optional<QProcessEnvironment> env = FreshUser::environment(home);
    if (!env)
        return run;

    static const QRegularExpression painted(R"(klavolo\.startup: (wall|main window) first painted: .* ([0-9.]+) ms CPU)");
    static const QRegularExpression fade(R"(after a fade of ([0-9.]+) ms)");
    static const QRegularExpression typing(R"(klavolo\.startup: first line takes keys:)");
    QProcess program;
    program.setProcessEnvironment(*env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    clock.start();
    const QString binary = qEnvironmentVariableIsEmpty("KLAVOLO_STARTUP_BINARY")
        ? QStringLiteral(KLAVOLO_BINARY) : qEnvironmentVariable("KLAVOLO_STARTUP_BINARY");
    program.start(binary, {});
    QByteArray pending;
    while (run.typingMs < 0 && clock.elapsed() < 20000 && program.state() != QProcess::NotRunning) {
        if (!program.waitForReadyRead(100))
            continue;
        const double at = double(clock.nsecsElapsed()) / 1e6;
        pending += program.readAllStandardOutput();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end));
            if (qEnvironmentVariableIsSet("STARTUP_VERBOSE"))
                std::fprintf(stderr, "%s\n", qPrintable(line));
            pending.remove(0, end + 1);
            if (typing.match(line).hasMatch())
                run.typingMs = at;
            if (const auto m = fade.match(line); m.hasMatch())
                run.fadeMs = m.captured(1).toDouble();
            if (const auto m = painted.match(line); m.hasMatch()) {
                if (m.captured(1) == QLatin1String("wall")) {
                    run.wallMs = at;
                    run.wallCpuMs = m.captured(2).toDouble();
                } else {
                    run.mainMs = at;
                    run.cpuMs = m.captured(2).toDouble();
                }
            }
        }
    }
    if (run.typingMs < 0)
        std::fprintf(stderr, "the program said: %s%s (state %d, exit code %d)\n", pending.constData(),
                     program.readAllStandardOutput().constData(), int(program.state()), program.exitCode());
    program.kill();
    program.waitForFinished(5000);
    return run;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = Workload::size(10, 1);
    std::vector<double> main, wall, cpu, wallCpu, typing;
    for (int r = 0; r < runs; ++r) {
        const Run run = launch();
        if (run.mainMs < 0 || run.fadeMs < 0 || run.typingMs < 0) {
            std::printf("run %d: the main window was not painted or the first line took no keys (is the "
                        "klavolo.startup log there?)\n", r + 1);
            return 1;
        }
        std::printf("run %d: wall %.1f ms (%.1f ms CPU), main window %.1f ms (%.1f ms CPU), fade %.1f ms, "
                    "first line takes keys %.1f ms\n", r + 1,
                    run.wallMs, run.wallCpuMs, run.mainMs, run.cpuMs, run.fadeMs, run.typingMs);
        typing.push_back(run.typingMs);
        main.push_back(run.mainMs - run.fadeMs);
        wall.push_back(run.wallMs);
        cpu.push_back(run.cpuMs);
        wallCpu.push_back(run.wallCpuMs);
    }
    std::printf("wall_ms=%.1f wall_cpu_ms=%.1f\n", median(wall), median(wallCpu));
    std::printf("typing_ms=%.1f\n", median(typing));
    std::printf("startup_ms=%.1f startup_cpu_ms=%.1f\n", median(main), median(cpu));
    return 0;
}
