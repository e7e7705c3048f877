// The statistics history: the property list, newest first, the ten-minute
// rule, a damaged file kept aside, and the controller's update and reset.

#include <QtTest>
#include "app/record/SessionRecord.h"

#include "tests/TestFixture.h"
#include "app/FileNotices.h"
#include "app/ControlWiring.h"
#include "app/Application.h"
#include "engine/TypingEngine.h"
#include "widgets/Alert.h"
#include "platform/SoundOutput.h"
#include "platform/SoundPlayer.h"
#include "platform/HistoryFile.h"
#include "platform/PropertyList.h"
#include "statistics/StatisticsHistory.h"
#include "tests/support/DiskFaults.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>

#include "tests/support/TestMain.h"

namespace tst_history {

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

// A controller with its interface, the stored settings loaded, no keyboards.
struct Quitting : TestFixture {
    Quitting()
    {
        c->setUpInterface();
        c->settingsKeeper().loadSettings();
        c->settingsToArrange().createReport = true;
        c->sessionRecord().setLog({});
        c->sessionRecord().setSessionStartedDate(QDateTime(QDate(2024, 3, 7), QTime(23, 50)));
        c->sessionRecord().setClock([] { return QDateTime(QDate(2024, 3, 8), QTime(0, 10)); });
    }
    ExerciseCounters &counters() { return c->engine().editCounters(); }
    QStringList played() { return static_cast<RecordingSoundOutput &>(c->sounds().player().output()).played(); }
};

// A dictionary read back, with the type of every element: an integer read as
// a text, or a text as an integer, must not pass for the same.
QString described(const std::optional<QVariantMap> &root)
{
    if (!root)
        return QStringLiteral("(no dictionary)");
    QString out;
    QDebug(&out) << *root;
    return out;
}

using Dictionary = QList<std::pair<QString, QVariant>>;

// The six keys with these arrays; keys without an array get an empty one.
Dictionary historyOf(const QList<QVariantList> &columns)
{
    Dictionary root;
    const QStringList keys = StatisticsHistory::keys();
    for (qsizetype k = 0; k < keys.size(); ++k)
        root.append({keys[k], columns.value(k)});
    return root;
}

// The quit-time update of the pure unit, as the controller runs it.
StatisticsHistory update(const QString &path, int mins, const StatisticsHistory::Entry &e)
{
    const HistoryFile::Load stored = HistoryFile::load(path);
    StatisticsHistory h;
    if (StatisticsHistory::counts(mins))
        h.prepend(e);
    h.appendAll(stored.history);
    if (stored.status != HistoryFile::Status::CouldNotKeepAside)
        HistoryFile::save(h, path);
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
        QVERIFY(HistoryFile::save(h, path));

        const QByteArray xml = readFile(path);
        QVERIFY(xml.startsWith("<?xml"));
        QVERIFY(xml.contains("<plist version=\"1.0\">"));
        QVERIFY(xml.contains("<key>SessionStarted</key>"));
        QVERIFY(xml.contains("<string> 2024-03-08 08:00 </string>"));
        QVERIFY(xml.contains("<integer>4000</integer>"));

        const HistoryFile::Load back = HistoryFile::load(path);
        QCOMPARE(back.status, HistoryFile::Status::Read);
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
        const StatisticsHistory stored = HistoryFile::load(path).history;
        QCOMPARE(stored.sessionCount(), 2);
        QVERIFY(stored.column("TypingDuration").isEmpty());
        QCOMPARE(stored.column("AverageSpeed").at(0).toDouble(), 97.25);
        QCOMPARE(stored.column("AverageSpeed").at(1).toDateTime(),
                 QDateTime(QDate(2024, 12, 14), QTime(10, 0), Qt::UTC));
        QVERIFY(HistoryFile::save(stored, path));
        const StatisticsHistory again = HistoryFile::load(path).history;
        QVERIFY(again == stored);
        QVERIFY(!readFile(path).contains("Other"));
    }

    // The quit-time update of a stored file, elements of every kind in it,
    // writes the very bytes the program has always written (the fixture was
    // written by an earlier build from the same file and session).
    void theFileKeepsItsBytes()
    {
        const QString fixtures = QStringLiteral(KLAVOLO_SOURCE_DIR "/tests/fixtures/history/");
        writeFile(path, readFile(fixtures + QStringLiteral("statAccu-foreign-values.xml")));
        update(path, 30, entry(" 2024-03-09 10:00 ", 30, 5000, 50, 170));
        QCOMPARE(readFile(path), readFile(fixtures + QStringLiteral("statAccu-foreign-values-updated.xml")));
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
            QVERIFY(HistoryFile::save(old, path));
        }
        const StatisticsHistory h = update(path, mins, entry(" new ", mins));
        QCOMPARE(h.sessionCount(), expected);
        const StatisticsHistory onDisk = HistoryFile::load(path).history;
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

    // A history is written and read without the library's tree of every
    // element, so a long one costs little time and memory.  What is written is
    // what the library writes, byte for byte, and what is read is what the
    // library reads, for every dictionary and file the direct way takes.
    void historyFormIsTheLibrarys_data()
    {
        QTest::addColumn<QList<QVariantList>>("columns");
        const QVariantList noElement;
        QTest::newRow("no session") << QList<QVariantList>{noElement, noElement, noElement, noElement, noElement, noElement};
        QTest::newRow("sessions") << QList<QVariantList>{{" 2024-03-07 09:05 ", " 2024-03-06 20:00 "},
                                                         {" 09:40 ", " 20:31 "},
                                                         {qint64(25), qint64(10)},
                                                         {qint64(6000), qint64(2400)},
                                                         {qint64(90), qint64(0)},
                                                         {qint64(240), qint64(233)}};
        QTest::newRow("texts to escape") << QList<QVariantList>{
            {QStringLiteral("a & b < c > d \" e ' f"), QStringLiteral("&amp; &lt;![CDATA[ ]]> <!-- -->"),
             QStringLiteral("Übung — 日本語 😀"), QStringLiteral("tab\there\nline"), QString(), QStringLiteral("  ")},
            {}, {}, {}, {}, {}};
        QTest::newRow("integers") << QList<QVariantList>{
            {}, {}, {qint64(0), qint64(-1), qint64(1), std::numeric_limits<qint64>::max(),
                     std::numeric_limits<qint64>::min(), qint64(-4294967296)},
            {}, {}, {}};
        QTest::newRow("unequal arrays")
            << QList<QVariantList>{{" 2024-03-07 09:05 "}, {}, {qint64(25), qint64(10), qint64(3)}, {}, {}, {}};
    }
    void historyFormIsTheLibrarys()
    {
        QFETCH(QList<QVariantList>, columns);
        const Dictionary root = historyOf(columns);
        const QByteArray xml = PropertyList::toXml(root);
        QCOMPARE(xml, PropertyList::Library::toXml(root));
        const QStringList keys = StatisticsHistory::keys();
        QCOMPARE(described(PropertyList::readDictionary(xml, keys)),
                 described(PropertyList::Library::readDictionary(xml, keys)));
        // And back as written.
        QVariantMap expected;
        for (const auto &[key, value] : root)
            expected.insert(key, value);
        QCOMPARE(described(PropertyList::readDictionary(xml, keys)), described(expected));
    }

    // Files that a hand or another program may have written: the direct
    // reader reads them as the library does, or leaves them to it.
    void historyFilesReadAsTheLibraryReadsThem_data()
    {
        QTest::addColumn<QByteArray>("body");   // the root dictionary's content
        QTest::newRow("other spacing") << QByteArray("<key>TypingDuration</key><array><integer>25</integer>\n\n  "
                                                     "<integer>10</integer></array>");
        QTest::newRow("empty forms") << QByteArray("<key>SessionStarted</key><array><string/><string></string></array>"
                                                   "<key>TypingDuration</key><array/>");
        QTest::newRow("character references")
            << QByteArray("<key>SessionStarted</key><array><string>&#65;&#x42;&quot;&apos;&amp;&#x1F600;</string></array>");
        QTest::newRow("control character references")
            << QByteArray("<key>SessionStarted</key><array><string>a&#1;b&#x7;c&#0;d</string></array>");
        QTest::newRow("spaces kept in texts")
            << QByteArray("<key>SessionStarted</key><array><string>  a\tb \n </string></array>");
        QTest::newRow("integer forms")
            << QByteArray("<key>TypingDuration</key><array><integer>+5</integer><integer>007</integer>"
                          "<integer>-0</integer><integer> 5 </integer><integer>0x1F</integer></array>");
        QTest::newRow("integer too long") << QByteArray("<key>TypingDuration</key><array>"
                                                        "<integer>99999999999999999999</integer></array>");
        QTest::newRow("not an integer") << QByteArray("<key>TypingDuration</key><array><integer>12a</integer></array>");
        QTest::newRow("other element types")
            << QByteArray("<key>TypingDuration</key><array><real>2.5</real><true/><date>2024-03-07T09:05:00Z</date>"
                          "<data>AAEC</data><array><integer>1</integer></array><dict/></array>");
        QTest::newRow("another key") << QByteArray("<key>Other</key><string>x</string>"
                                                   "<key>TypingDuration</key><array><integer>1</integer></array>");
        QTest::newRow("a key twice") << QByteArray("<key>TypingDuration</key><array><integer>1</integer></array>"
                                                   "<key>TypingDuration</key><array><integer>2</integer></array>");
        QTest::newRow("a key without an array") << QByteArray("<key>TypingDuration</key><integer>1</integer>");
        QTest::newRow("comment and CDATA")
            << QByteArray("<!-- c --><key>SessionStarted</key><array><string><![CDATA[a<b]]></string></array>");
        QTest::newRow("carriage returns")
            << QByteArray("<key>SessionStarted</key>\r\n<array><string>a\r\nb</string></array>");
        QTest::newRow("unclosed") << QByteArray("<key>SessionStarted</key><array><string>a</string>");
    }
    void historyFilesReadAsTheLibraryReadsThem()
    {
        QFETCH(QByteArray, body);
        const QStringList keys = StatisticsHistory::keys();
        for (const QByteArray &head : {QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC "
                                                  "\"-//Apple//DTD PLIST 1.0//EN\" "
                                                  "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"),
                                       QByteArray("<?xml version=\"1.0\"?>")}) {
            const QByteArray file = head + "<plist version=\"1.0\"><dict>" + body + "</dict></plist>\n";
            QCOMPARE(described(PropertyList::readDictionary(file, keys)),
                     described(PropertyList::Library::readDictionary(file, keys)));
        }
    }

    // A file as Klavolo writes it is read without an XML parser; a file
    // that differs from that form anywhere is read as the library reads it.
    void writtenFormChangedAnywhereReadsAsTheLibrary_data()
    {
        QTest::addColumn<QByteArray>("from");   // in the written file
        QTest::addColumn<QByteArray>("to");     // put in its place
        QTest::newRow("as written") << QByteArray() << QByteArray();
        QTest::newRow("a text with an escaped character") << QByteArray(" 09:40 ") << QByteArray("a &amp; b");
        QTest::newRow("a text with a character reference") << QByteArray(" 09:40 ") << QByteArray("a&#66;c");
        QTest::newRow("a text with ]]>") << QByteArray(" 09:40 ") << QByteArray("a]]>b");
        QTest::newRow("a text with a bracket") << QByteArray(" 09:40 ") << QByteArray("[a]");
        QTest::newRow("a text with quotes") << QByteArray(" 09:40 ") << QByteArray("\"a' b");
        QTest::newRow("a text beyond ASCII") << QByteArray(" 09:40 ") << QByteArray("\xc3\x9c 09:40");
        QTest::newRow("a text with a tab") << QByteArray(" 09:40 ") << QByteArray("a\tb");
        QTest::newRow("a text with a line break") << QByteArray(" 09:40 ") << QByteArray("a\nb");
        QTest::newRow("a text with a control character") << QByteArray(" 09:40 ") << QByteArray("a\x01" "b");
        QTest::newRow("an empty text") << QByteArray(" 09:40 ") << QByteArray();
        QTest::newRow("an empty text's short form")
            << QByteArray("<string> 09:40 </string>") << QByteArray("<string/>");
        QTest::newRow("a text for an integer")
            << QByteArray("<integer>6000</integer>") << QByteArray("<string>6000</string>");
        QTest::newRow("18 digits") << QByteArray(">6000<") << QByteArray(">999999999999999999<");
        QTest::newRow("-18 digits") << QByteArray(">6000<") << QByteArray(">-999999999999999999<");
        QTest::newRow("19 digits") << QByteArray(">6000<") << QByteArray(">9223372036854775807<");
        QTest::newRow("beyond 64 bits") << QByteArray(">6000<") << QByteArray(">9223372036854775808<");
        QTest::newRow("a negative integer") << QByteArray(">6000<") << QByteArray(">-5<");
        QTest::newRow("zero") << QByteArray(">6000<") << QByteArray(">0<");
        QTest::newRow("minus zero") << QByteArray(">6000<") << QByteArray(">-0<");
        QTest::newRow("a leading zero") << QByteArray(">6000<") << QByteArray(">06000<");
        QTest::newRow("a plus") << QByteArray(">6000<") << QByteArray(">+6000<");
        QTest::newRow("blanks around an integer") << QByteArray(">6000<") << QByteArray("> 6000 <");
        QTest::newRow("no digits") << QByteArray(">6000<") << QByteArray("><");
        QTest::newRow("a real") << QByteArray("<integer>6000</integer>") << QByteArray("<real>6000</real>");
        QTest::newRow("other spacing") << QByteArray("\t\t<integer>6000") << QByteArray("  <integer>6000");
        QTest::newRow("a comment") << QByteArray("<dict>\n") << QByteArray("<dict>\n<!-- c -->\n");
        QTest::newRow("another key") << QByteArray("TypingDuration") << QByteArray("Other");
        QTest::newRow("a key twice") << QByteArray("TypingDuration") << QByteArray("SessionStarted");
        QTest::newRow("an empty array's long form") << QByteArray("<array/>") << QByteArray("<array>\n\t</array>");
        QTest::newRow("a blank line at the end") << QByteArray("</plist>\n") << QByteArray("</plist>\n\n");
        QTest::newRow("cut short") << QByteArray("</dict>\n</plist>\n") << QByteArray("</dict>\n");
        QTest::newRow("no XML declaration") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")
                                            << QByteArray();
        QTest::newRow("another encoding") << QByteArray("UTF-8") << QByteArray("ISO-8859-1");
    }
    void writtenFormChangedAnywhereReadsAsTheLibrary()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        const Dictionary root = historyOf({{" 2024-03-07 09:05 ", " 2024-03-06 20:00 "},
                                           {" 09:40 ", " 20:31 "},
                                           {qint64(25), qint64(10)},
                                           {qint64(6000), qint64(2400)},
                                           {qint64(90), qint64(0)},
                                           {}});
        QByteArray file = PropertyList::toXml(root);
        QCOMPARE(file, PropertyList::Library::toXml(root));
        if (!from.isEmpty()) {
            const qsizetype at = file.indexOf(from);
            QVERIFY(at >= 0);
            file.replace(at, from.size(), to);
        }
        const QStringList keys = StatisticsHistory::keys();
        const std::optional<QVariantMap> read = PropertyList::readDictionary(file, keys);
        QCOMPARE(described(read), described(PropertyList::Library::readDictionary(file, keys)));
        if (from.isEmpty()) {
            QVariantMap expected;
            for (const auto &[key, value] : root)
                expected.insert(key, value);
            QCOMPARE(described(read), described(expected));
        }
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

        const HistoryFile::Load load = HistoryFile::load(path);
        QCOMPARE(load.status, HistoryFile::Status::KeptAside);
        QCOMPARE(load.history.sessionCount(), 0);
        QCOMPARE(load.keptAsidePath, path + ".damaged-2");
        QVERIFY(load.message.contains(load.keptAsidePath));
        QCOMPARE(readFile(path + ".damaged-2"), content);
        QCOMPARE(readFile(path + ".damaged"), QByteArray("an earlier damaged history"));
        QVERIFY(!QFile::exists(path));

        // The update goes on with a history of the session alone.
        const StatisticsHistory h = update(path, 12, entry(" new ", 12));
        QCOMPARE(HistoryFile::load(path).history.sessionCount(), 1);
        QCOMPARE(h.sessionCount(), 1);
    }

    void damagedFileThatCannotMoveIsNotOverwritten()
    {
        QDir(dir.path()).mkdir("locked");
        const QString locked = dir.filePath("locked/statAccu");
        writeFile(locked, "months of typing");
        OrdinaryUser::permit(dir.path(), true);
        OrdinaryUser::permit(locked, false);
        OrdinaryUser::permit(dir.filePath("locked"), false);
        {
            OrdinaryUser user;   // root could write the folder all the same
            const HistoryFile::Load load = HistoryFile::load(locked);
            QCOMPARE(load.status, HistoryFile::Status::CouldNotKeepAside);
            QVERIFY(!load.message.isEmpty());
            update(locked, 12, entry(" new ", 12));
        }
        QCOMPARE(readFile(locked), QByteArray("months of typing"));
        OrdinaryUser::permit(dir.filePath("locked"), true);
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

    // The session close: the example totals of a run, with or without a pending stretch.
    void sessionClose_data()
    {
        QTest::addColumn<bool>("pending");
        QTest::newRow("no pending stretch") << false;
        QTest::newRow("pending stretch") << true;
    }
    void sessionClose()
    {
        QFETCH(bool, pending);
        Quitting f;
        f.c->sessionRecord().appendToLog("log", TextStyle{});
        ExerciseCounters &k = f.counters();
        if (pending) {
            k.characterSumTot = 200, k.brownSumTot = 2, k.characterSpeedSumTot = 190, k.clockSumTot = 100;
            k.characterSum = 100, k.brownSum = 10, k.characterSpeedSum = 100, k.clockSum = 50;
            k.statistics = true;
        } else {
            k.characterSumTot = 300, k.brownSumTot = 12, k.characterSpeedSumTot = 290, k.clockSumTot = 150;
        }
        const int speed = f.c->sessionRecord().closeSession();
        QCOMPARE(speed, 116);
        QCOMPARE(f.c->engine().counters().characterSumTot, 300);
        QCOMPARE(f.c->engine().counters().brownSumTot, 12);
        QCOMPARE(f.c->engine().counters().clockSumTot, 150.0f);
        QCOMPARE(f.c->typingLine().clock().mins, int16_t(2));   // the session's duration, not the stretch's
        QCOMPARE(f.c->typingLine().clock().secs, int16_t(30));
        QCOMPARE(k.statistics, pending);  // nothing reset
        QCOMPARE(k.characterSum, pending ? 100 : 0);

        const QString log = f.c->sessionRecord().report().text;
        const QString session = "Session terminated\n2024-03-08 00:10\n\n***** Statistics Summary *****\n"
                                "\nCharacters typed, total:  300  , wrongly:  12 \nAccuracy:  96 % \n \n"
                                "Typing duration:  2 min 30 sec \n \n"
                                "Average speed:  116  characters per minute /   23  words per minute\n \n"
                                "Effective speed:  111  characters per minute /   22  words per minute";
        QVERIFY2(log.endsWith(session), qPrintable(log));
        QCOMPARE(log.startsWith("log\nCharacters typed, total:  100 "), pending);
        if (!pending)
            QCOMPARE(log, "log" + session);
    }

    // The quit-time steps with the report on: the session joins the history file.
    void quitAddsTheSession_data()
    {
        QTest::addColumn<float>("seconds");
        QTest::addColumn<int>("expected");
        QTest::newRow("599 seconds") << 599.0f << 0;
        QTest::newRow("600 seconds") << 600.0f << 1;
    }
    void quitAddsTheSession()
    {
        QFETCH(float, seconds);
        QFETCH(int, expected);
        Quitting f;
        ExerciseCounters &k = f.counters();
        k.characterSumTot = 3000, k.brownSumTot = 30, k.characterSpeedSumTot = 2990, k.clockSumTot = seconds;
        f.c->sessionRecord().runLogSteps(true);
        const HistoryFile::Load onDisk = HistoryFile::load(f.c->sessionRecord().statAccuFileName());
        QCOMPARE(onDisk.status, HistoryFile::Status::Read);
        QVERIFY(onDisk.history == f.c->sessionRecord().statisticsHistory());
        QCOMPARE(onDisk.history.sessionCount(), expected);
        if (expected) {
            const StatisticsHistory::Entry e = onDisk.history.entry(0);
            QCOMPARE(e.sessionStarted, QStringLiteral(" 2024-03-07 23:50 "));
            QCOMPARE(e.sessionTerminated, QStringLiteral(" 00:10 "));
            QCOMPARE(e.typingDuration, 10);
            QCOMPARE(e.charactersTyped, 3000);
            QCOMPARE(e.wronglyTyped, 30);
            QCOMPARE(e.averageSpeed, 299);
        }
    }

    void quitKeepsADamagedHistoryAside()
    {
        Quitting f;
        writeFile(f.c->sessionRecord().statAccuFileName(), "months of typing");
        f.counters().clockSumTot = 700;
        f.c->sessionRecord().runLogSteps(true);
        QCOMPARE(readFile(f.c->sessionRecord().statAccuFileName() + ".damaged"), QByteArray("months of typing"));
        QVERIFY(f.c->sessionRecord().historyNotice().contains("statAccu.damaged"));
        // The user is told, naming the file kept aside.
        QCOMPARE(f.c->fileNotices().pending().size(), 1);
        QVERIFY(f.c->fileNotices().pending()[0].details.contains("statAccu.damaged"));
        QCOMPARE(HistoryFile::load(f.c->sessionRecord().statAccuFileName()).history.sessionCount(), 1);
        QFile::remove(f.c->sessionRecord().statAccuFileName() + ".damaged");
    }

    // A binary history whose string holds a NUL character: read (the
    // character dropped, since an XML history cannot hold it), not an abort.
    void aNulInAStringIsReadNotAborted()
    {
        const QByteArray fixture = readFile(QStringLiteral(KLAVOLO_SOURCE_DIR "/tests/fixtures/history/"
                                                           "statAccu-nul-in-string.bplist"));
        QVERIFY(fixture.startsWith("bplist00"));
        Quitting f;
        writeFile(f.c->sessionRecord().statAccuFileName(), fixture);
        const HistoryFile::Load stored = HistoryFile::load(f.c->sessionRecord().statAccuFileName());
        QCOMPARE(stored.status, HistoryFile::Status::Read);
        QCOMPARE(stored.history.sessionCount(), 2);
        QCOMPARE(stored.history.entry(0).sessionStarted, QString::fromUtf8(" 2024-03-08 08:15\u00e9 "));
        QCOMPARE(stored.history.entry(1).typingDuration, 12);

        // The quit adds the session and writes a history that reads back the same.
        f.counters().clockSumTot = 700;
        f.c->sessionRecord().runLogSteps(true);
        const HistoryFile::Load written = HistoryFile::load(f.c->sessionRecord().statAccuFileName());
        QCOMPARE(written.status, HistoryFile::Status::Read);
        QCOMPARE(written.history.sessionCount(), 3);
        QVERIFY(written.history == f.c->sessionRecord().statisticsHistory());
        QCOMPARE(written.history.entry(1).sessionStarted, stored.history.entry(0).sessionStarted);
    }

    void resetAsksAndKeepsTheHistoryAside_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("withFile");
        QTest::newRow("confirm") << 1000 << true;
        QTest::newRow("confirm without a file") << 1000 << false;
        QTest::newRow("cancel") << 1001 << true;
    }
    void resetAsksAndKeepsTheHistoryAside()
    {
        QFETCH(int, answer);
        QFETCH(bool, withFile);
        Quitting f;
        f.c->sounds().setOn(true);
        const QString history = f.c->sessionRecord().statAccuFileName();
        QFile::remove(history + ".bak");
        if (withFile)
            writeFile(history, "months of typing");
        Alerts::clearLog();
        Alerts::setResponder([&](const AlertContent &) { return answer; });
        widgets().prefsPanel->show();
        // The preferences panel's button calls the history reset.
        auto *button = widgets().prefsPanel->findChild<QPushButton *>("resetHistoryButton");
        QVERIFY(button);
        QVERIFY(ControlWiring::handlerOf(button) == &SessionRecord::resetHistory);
        button->click();
        Alerts::setResponder({});

        QVERIFY(widgets().prefsPanel->isHidden());
        QCOMPARE(Alerts::log().size(), 1);
        const AlertContent alert = Alerts::log().at(0);
        QCOMPARE(alert.message, QStringLiteral("Do you want to clear statistics summary?\n\n"
                                               "The statistics history will be deleted!"));
        QCOMPARE(alert.buttons, (QStringList{"Confirm", "Cancel"}));
        QVERIFY(alert.critical);
        QVERIFY(alert.informative.isEmpty());

        const QStringList sounds = f.played();
        QCOMPARE(sounds.size(), 2);
        QCOMPARE(sounds.at(0), f.c->views().preferences->soundPopUp(SoundSlot::On)->currentText());
        QCOMPARE(sounds.at(1), (answer == 1000 ? f.c->views().preferences->soundPopUp(SoundSlot::End) : f.c->views().preferences->soundPopUp(SoundSlot::Off))->currentText());

        const bool cleared = answer == 1000;
        QCOMPARE(QFile::exists(history), withFile && !cleared);
        QCOMPARE(readFile(history + ".bak"), cleared && withFile ? QByteArray("months of typing") : QByteArray());
        QFile::remove(history);
        QFile::remove(history + ".bak");
    }

private:
    QTemporaryDir dir;
    QString path;
};

int runTests(int argc, char **argv)
{
    Application app(argc, argv);
    TestHistory test;
    QTEST_SET_MAIN_SOURCE_PATH
    return TestMain::exec(&test, argc, argv);
}
KLAVOLO_TEST_PROGRAM(runTests)
} // namespace tst_history
#include "tst_history.moc"
