// The statistics history: the property list, newest first, the ten-minute
// rule, a damaged file kept aside, and the controller's update and reset.

#include <QtTest>

#include "statistics/StatisticsHistory.h"

namespace {

StatisticsHistory::Entry entry(const QString &started, qint64 minutes, qint64 typed = 1000, qint64 wrong = 10,
                               qint64 speed = 200)
{
    StatisticsHistory::Entry e;
    e.sessionStarted = started;
    e.sessionTerminated = QStringLiteral(" 12:00 ");
    e.typingDuration = minutes;
    e.charactersTyped = typed;
    e.wronglyTyped = wrong;
    e.averageSpeed = speed;
    return e;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The quit-time update of the pure unit, as the controller runs it.
StatisticsHistory update(const QString &path, int mins, const StatisticsHistory::Entry &e)
{
    const StatisticsHistory::Load stored = StatisticsHistory::load(path);
    StatisticsHistory h;
    if (StatisticsHistory::counts(mins))
        h.prepend(e);
    h.appendAll(stored.history);
    if (stored.status != StatisticsHistory::Status::CouldNotKeepAside)
        h.save(path);
    return h;
}

}

class TestHistory : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(dir.isValid()); path = dir.filePath(QStringLiteral("statAccu")); }
    void cleanup() { dir.remove(); dir = QTemporaryDir(); }

    void roundTripKeepsEveryElement()
    {
        StatisticsHistory h;
        h.prepend(entry(" 2024-03-07 23:50 ", 20, 4000, 40, 210));
        h.prepend(entry(" 2024-03-08 08:00 ", 10, 300, -1, 0));   // a wrapped counter stays negative
        QVERIFY(h.save(path));

        const QByteArray xml = readFile(path);
        QVERIFY(xml.startsWith("<?xml"));
        QVERIFY(xml.contains("<plist version=\"1.0\">"));
        QVERIFY(xml.contains("<key>SessionStarted</key>"));
        QVERIFY(xml.contains("<string> 2024-03-08 08:00 </string>"));
        QVERIFY(xml.contains("<integer>4000</integer>"));

        const StatisticsHistory::Load back = StatisticsHistory::load(path);
        QCOMPARE(back.status, StatisticsHistory::Status::Read);
        QCOMPARE(back.history.sessionCount(), 2);
        QCOMPARE(back.history.entry(0).sessionStarted, QStringLiteral(" 2024-03-08 08:00 "));
        QCOMPARE(back.history.entry(0).wronglyTyped, -1);
        QCOMPARE(back.history.entry(1).typingDuration, 20);
        QCOMPARE(back.history.entry(1).averageSpeed, 210);
        QCOMPARE(back.history.entry(1).sessionTerminated, QStringLiteral(" 12:00 "));
        QVERIFY(back.history == h);
    }

    // Elements of other types, written by someone else, are taken over as they are.
    void foreignElementsSurvive()
    {
        writeFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                  "<plist version=\"1.0\"><dict>\n"
                  "<key>SessionStarted</key><array><string> a </string><string> b </string></array>\n"
                  "<key>AverageSpeed</key><array><real>97.25</real><date>2024-12-14T10:00:00Z</date></array>\n"
                  "<key>Other</key><array><integer>5</integer></array>\n"
                  "</dict></plist>");
        const StatisticsHistory stored = StatisticsHistory::load(path).history;
        QCOMPARE(stored.sessionCount(), 2);
        QVERIFY(stored.column("TypingDuration").isEmpty());
        QCOMPARE(stored.column("AverageSpeed").at(0).toDouble(), 97.25);
        QCOMPARE(stored.column("AverageSpeed").at(1).toDateTime(),
                 QDateTime(QDate(2024, 12, 14), QTime(10, 0), Qt::UTC));
        QVERIFY(stored.save(path));
        const StatisticsHistory again = StatisticsHistory::load(path).history;
        QVERIFY(again == stored);
        QVERIFY(!readFile(path).contains("Other"));
    }

    void sessionsJoinNewestFirst_data()
    {
        QTest::addColumn<int>("mins");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("9 minutes, no file: six empty arrays") << 9 << -1 << 0;
        QTest::newRow("10 minutes, no file") << 10 << -1 << 1;
        QTest::newRow("9 minutes, three stored") << 9 << 3 << 3;
        QTest::newRow("10 minutes, three stored") << 10 << 3 << 4;
        QTest::newRow("negative minutes") << -5 << 3 << 3;
    }
    void sessionsJoinNewestFirst()
    {
        QFETCH(int, mins);
        QFETCH(int, stored);
        QFETCH(int, expected);
        if (stored >= 0) {
            StatisticsHistory old;
            for (int k = stored; k >= 1; --k)
                old.prepend(entry(QStringLiteral(" old %1 ").arg(k), 10 + k));
            QVERIFY(old.save(path));
        }
        const StatisticsHistory h = update(path, mins, entry(" new ", mins));
        QCOMPARE(h.sessionCount(), expected);
        const StatisticsHistory onDisk = StatisticsHistory::load(path).history;
        QVERIFY(onDisk == h);
        for (const QString &key : StatisticsHistory::keys())
            QCOMPARE(onDisk.column(key).size(), expected);
        const bool added = StatisticsHistory::counts(mins);
        if (added)
            QCOMPARE(onDisk.entry(0).sessionStarted, QStringLiteral(" new "));
        for (int k = 1; k <= qMax(stored, 0); ++k)
            QCOMPARE(onDisk.entry(k - 1 + int(added)).sessionStarted, QStringLiteral(" old %1 ").arg(k));
    }

    // Unequal stored arrays are extended one by one and stay unequal.
    void unequalArraysStayUnequal()
    {
        writeFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<plist version=\"1.0\"><dict>\n"
                  "<key>SessionStarted</key><array><string> a </string><string> b </string></array>\n"
                  "<key>TypingDuration</key><array><integer>12</integer></array>\n"
                  "</dict></plist>");
        const StatisticsHistory h = update(path, 15, entry(" new ", 15));
        QCOMPARE(h.column("SessionStarted").size(), 3);
        QCOMPARE(h.column("TypingDuration").size(), 2);
        QCOMPARE(h.column("WronglyTyped").size(), 1);
        QCOMPARE(h.entry(1).typingDuration, 12);
        QCOMPARE(h.entry(2).typingDuration, 0);   // missing element: 0
    }

    void damagedFileIsKeptAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("months of typing");
        QTest::newRow("cut short") << QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Sess");
        QTest::newRow("root is an array") << QByteArray("<plist version=\"1.0\"><array/></plist>");
        QTest::newRow("value not an array")
            << QByteArray("<plist version=\"1.0\"><dict><key>TypingDuration</key><integer>3</integer></dict></plist>");
    }
    void damagedFileIsKeptAside()
    {
        QFETCH(QByteArray, content);
        writeFile(path, content);
        writeFile(path + ".damaged", "an earlier damaged history");

        const StatisticsHistory::Load load = StatisticsHistory::load(path);
        QCOMPARE(load.status, StatisticsHistory::Status::KeptAside);
        QCOMPARE(load.history.sessionCount(), 0);
        QCOMPARE(load.keptAsidePath, path + ".damaged-2");
        QVERIFY(load.message.contains(load.keptAsidePath));
        QCOMPARE(readFile(path + ".damaged-2"), content);
        QCOMPARE(readFile(path + ".damaged"), QByteArray("an earlier damaged history"));
        QVERIFY(!QFile::exists(path));

        // The update goes on with a history of the session alone.
        const StatisticsHistory h = update(path, 12, entry(" new ", 12));
        QCOMPARE(StatisticsHistory::load(path).history.sessionCount(), 1);
        QCOMPARE(h.sessionCount(), 1);
    }

    void damagedFileThatCannotMoveIsNotOverwritten()
    {
        QDir(dir.path()).mkdir("locked");
        const QString locked = dir.filePath("locked/statAccu");
        writeFile(locked, "months of typing");
        QFile::setPermissions(dir.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
        if (QFile::rename(locked, locked + ".probe"))
            QSKIP("the folder cannot be made read-only here (running as root?)");
        const StatisticsHistory::Load load = StatisticsHistory::load(locked);
        QCOMPARE(load.status, StatisticsHistory::Status::CouldNotKeepAside);
        QVERIFY(!load.message.isEmpty());
        update(locked, 12, entry(" new ", 12));
        QCOMPARE(readFile(locked), QByteArray("months of typing"));
        QFile::setPermissions(dir.filePath("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void textForms()
    {
        const QDateTime start(QDate(2024, 3, 7), QTime(23, 50, 59));
        const QDateTime end(QDate(2024, 3, 8), QTime(0, 10, 2));
        const StatisticsHistory::Entry e = StatisticsHistory::makeEntry(start, end, 20, 4000, 40, 200);
        QCOMPARE(e.sessionStarted, QStringLiteral(" 2024-03-07 23:50 "));
        QCOMPARE(e.sessionStarted.size(), 18);
        QCOMPARE(e.sessionTerminated, QStringLiteral(" 00:10 "));
        QCOMPARE(e.typingDuration, 20);
    }

private:
    QTemporaryDir dir;
    QString path;
};

QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
