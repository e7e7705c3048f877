#include "platform/StartupTrace.h"

#include <QFile>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcStartup, "klavolo.startup", QtWarningMsg)

double StartupTrace::sinceProcessStart()
{
    // Field 22 of /proc/self/stat: the start in clock ticks after boot.
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');        // the command name may hold spaces
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    if (fields.size() < 20)
        return -1;
    const double started = double(fields[19].toULongLong()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6 - started;
}

double StartupTrace::cpuUsed()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

void StartupTrace::mark(const char *step)
{
    if (lcStartup().isInfoEnabled())
        qCInfo(lcStartup, "%s: %.1f ms after the process started, %.1f ms CPU", step, sinceProcessStart(), cpuUsed());
}
