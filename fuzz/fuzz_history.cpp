// The statistics history reader and writer: any file is read without harm,
// and a history that was read is written so that it reads back the same.

#include "fuzz/FuzzTarget.h"
#include "platform/HistoryFile.h"

#include <QByteArray>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    StatisticsHistory history;
    if (!HistoryFile::fromPropertyList(bytes, history))
        return 0;
    // What the quit-time update does with it: a session in front, then the
    // file; the file read again holds the same sessions.
    const int stored = history.sessionCount();
    for (int k = 0; k < stored; ++k)
        history.entry(k);
    StatisticsHistory updated;
    updated.prepend(StatisticsHistory::makeEntry(QDateTime(QDate(2024, 3, 7), QTime(23, 50)),
                                                 QDateTime(QDate(2024, 3, 8), QTime(0, 10)), 12, 3000, 30, 250));
    updated.appendAll(history);
    StatisticsHistory readBack;
    FUZZ_CHECK(HistoryFile::fromPropertyList(HistoryFile::toXml(updated), readBack));
    FUZZ_CHECK(readBack.sessionCount() == stored + 1);
    for (const QString &key : StatisticsHistory::keys())
        FUZZ_CHECK(readBack.column(key).size() == updated.column(key).size());
    // Written once more, the file does not change: nothing is lost or altered
    // by a second quit.
    FUZZ_CHECK(HistoryFile::toXml(readBack) == HistoryFile::toXml(updated));
    return 0;
}
