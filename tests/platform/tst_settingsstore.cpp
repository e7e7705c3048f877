#include <QtTest>

#include "platform/SettingsStore.h"

#include "tests/support/DiskFaults.h"

#include <QElapsedTimer>
#include <QLockFile>
#include <QProcess>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/TestMain.h"

namespace tst_settingsstore {

class TestSettingsStore : public QObject {
    Q_OBJECT
private slots:
    void init();
    void registeredValuesLieUnderStoredOnes();
    void everyValueKindSurvivesTheFile();
    void gettersConvertBetweenKinds_data();
    void gettersConvertBetweenKinds();
    void damagedFileIsKeptAsideAndFactoryValuesServe_data();
    void damagedFileIsKeptAsideAndFactoryValuesServe();
    void defaultFileFollowsXdgConfigHome();
    void aLockLeftByAKilledWriteIsTakenOver_data();
    void aLockLeftByAKilledWriteIsTakenOver();
    void aSettingsFileThatIsNoFileIsNeitherWaitedForNorReplaced_data();
    void aSettingsFileThatIsNoFileIsNeitherWaitedForNorReplaced();
    void aLockOfAnotherUserIsTakenOverOrToldAtOnce_data();
    void aLockOfAnotherUserIsTakenOverOrToldAtOnce();
    void aDamagedFileThatCannotBeMovedAsideIsLeftAsItIs_data();
    void aDamagedFileThatCannotBeMovedAsideIsLeftAsItIs();
    void aFileThatCannotBeReplacedFailsTheSync_data();
    void aFileThatCannotBeReplacedFailsTheSync();
    void aCopyOfTheFileIsKeptAsItWas();

private:
    QString path;
    std::unique_ptr<QTemporaryDir> dir;
};

void TestSettingsStore::init()
{
    dir = std::make_unique<QTemporaryDir>();
    path = dir->filePath("Klavolo/Klavolo.json");
}

void TestSettingsStore::registeredValuesLieUnderStoredOnes()
{
    SettingsStore store(path);
    store.registerDefaults({{"TheLevel", 4}, {"Scrolling", true}});
    QCOMPARE(store.integerForKey("TheLevel"), 4);
    QVERIFY(!store.hasStoredValue("TheLevel"));

    store.setInteger("TheLevel", 12);
    QCOMPARE(store.integerForKey("TheLevel"), 12);
    QCOMPARE(store.registeredValue("TheLevel").toInt(), 4);
    QCOMPARE(store.storedValue("TheLevel").toInt(), 12);

    store.removeObject("TheLevel");
    QCOMPARE(store.integerForKey("TheLevel"), 4);
    QVERIFY(store.boolForKey("Scrolling"));
    QVERIFY(!store.objectForKey("NotAKey").isValid());
    store.setInteger("MemoPos", 120);
    QVERIFY(store.sync());
    // Registered values stay in memory: the file holds only what was stored.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(f.readAll()).object().keys(), QStringList{"MemoPos"});
}

void TestSettingsStore::everyValueKindSurvivesTheFile()
{
    const QColor colour = QColor::fromRgbF(0.25f, 0.5f, 0.75f, 0.7f);
    const FontValue font{"DejaVu Sans", 50.1};
    const QVariantList levels{QVariantList{49}, QVariantList{49, 3, 38}, QVariantList{}};
    const QVariantList paths{"noname", "/home/u/a.wav"};
    {
        SettingsStore store(path);
        store.setInteger("KeyboardType", 0x49534F20);
        store.setInteger("Negative", -3);
        store.setBool("CreateReport", false);
        store.setString("RunLogName", "/home/u/Desktop/Klavolo Run Log.pdf");
        store.setString("Empty", QString());
        store.setObject("SoundFiles", paths);
        store.setObject("CurrentLevels", levels);
        store.setObject("Ratio", 0.5);
        store.setColor("BackgroundColor", colour);
        store.setFont("FontForText", font);
        QVERIFY(store.sync());
    }
    // The file is plain JSON with values of their own kind.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QJsonObject json = QJsonDocument::fromJson(f.readAll()).object();
    QCOMPARE(json.value("KeyboardType").toInteger(), 0x49534F20);
    QVERIFY(json.value("CreateReport").isBool());
    QVERIFY(json.value("CurrentLevels").isArray());
    QCOMPARE(json.value("BackgroundColor").toObject().keys(), (QStringList{"alpha", "blue", "green", "red"}));
    QCOMPARE(json.value("FontForText").toObject().value("family").toString(), QString("DejaVu Sans"));

    SettingsStore::resetStandard();
    SettingsStore again(path);
    QCOMPARE(again.integerForKey("KeyboardType"), 0x49534F20);
    QCOMPARE(again.integerForKey("Negative"), -3);
    QCOMPARE(again.boolForKey("CreateReport"), false);
    QCOMPARE(again.stringForKey("RunLogName"), QString("/home/u/Desktop/Klavolo Run Log.pdf"));
    QCOMPARE(again.stringForKey("Empty"), QString());
    QCOMPARE(again.arrayForKey("SoundFiles"), paths);
    QCOMPARE(again.arrayForKey("CurrentLevels").size(), 3);
    QCOMPARE(again.arrayForKey("CurrentLevels")[1].toList(), (QVariantList{49, 3, 38}));
    QCOMPARE(again.doubleForKey("Ratio"), 0.5);
    const QColor back = again.colorForKey("BackgroundColor");
    QVERIFY(qAbs(back.redF() - 0.25) < 1e-4 && qAbs(back.blueF() - 0.75) < 1e-4 && qAbs(back.alphaF() - 0.7) < 1e-4);
    QCOMPARE(again.fontForKey("FontForText"), font);
}

void TestSettingsStore::gettersConvertBetweenKinds_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<qint64>("integer");
    QTest::addColumn<bool>("boolean");
    QTest::newRow("integer 1 reads as YES") << QVariant(1) << qint64(1) << true;
    QTest::newRow("integer 0 reads as NO") << QVariant(0) << qint64(0) << false;
    QTest::newRow("YES reads as 1") << QVariant(true) << qint64(1) << true;
    QTest::newRow("a fraction is cut") << QVariant(2.9) << qint64(2) << true;
    QTest::newRow("a text is no number") << QVariant("abc") << qint64(0) << false;
    QTest::newRow("an array is no number") << QVariant(QVariantList{1, 2}) << qint64(0) << false;
}

void TestSettingsStore::gettersConvertBetweenKinds()
{
    QFETCH(QVariant, stored);
    QFETCH(qint64, integer);
    QFETCH(bool, boolean);
    SettingsStore store(path);
    store.setObject("K", stored);
    QCOMPARE(store.integerForKey("K"), integer);
    QCOMPARE(store.boolForKey("K"), boolean);
    QVERIFY(!store.colorForKey("K").isValid());
    QVERIFY(!store.fontForKey("K").isValid());
}

void TestSettingsStore::damagedFileIsKeptAsideAndFactoryValuesServe_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("cut short") << QByteArray("{\"TheLevel\": 7, \"Scrolling\": tr");
    QTest::newRow("not JSON at all") << QByteArray("\x00\x01garbage", 9);
    QTest::newRow("an array, not an object") << QByteArray("[1, 2, 3]");
}

void TestSettingsStore::damagedFileIsKeptAsideAndFactoryValuesServe()
{
    QFETCH(QByteArray, content);
    QDir().mkpath(QFileInfo(path).absolutePath());
    for (int round = 1; round <= 2; ++round) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();

        SettingsStore store(path);
        store.registerDefaults({{"TheLevel", 4}});
        QVERIFY(!store.damageReport().isEmpty());
        QCOMPARE(store.integerForKey("TheLevel"), 4);
        // The damaged file is kept, byte for byte; a second one does not replace the first.
        const QString aside = round == 1 ? path + ".damaged" : path + ".damaged-2";
        QFile kept(aside);
        QVERIFY2(kept.open(QIODevice::ReadOnly), qPrintable(aside));
        QCOMPARE(kept.readAll(), content);
        // The store works on a fresh file.
        store.setInteger("TheLevel", 9);
        QVERIFY(store.sync());
        SettingsStore::resetStandard();
        QCOMPARE(SettingsStore(path).integerForKey("TheLevel"), 9);
    }
}

void TestSettingsStore::defaultFileFollowsXdgConfigHome()
{
    qputenv("XDG_CONFIG_HOME", dir->path().toLocal8Bit());
    QCOMPARE(SettingsStore::defaultFilePath(), dir->path() + "/Klavolo/Klavolo.json");
}

// QSettings locks the settings file beside it ("Klavolo.json.lock") while it
// writes.  A program killed in the middle of a write leaves the lock behind:
// the next start takes it over (and writes at once) unless a running program
// holds it.
void TestSettingsStore::aLockLeftByAKilledWriteIsTakenOver_data()
{
    QTest::addColumn<QString>("left");
    QTest::newRow("killed before it wrote into the lock") << "empty";
    QTest::newRow("killed after it wrote into the lock") << "ended";
    QTest::newRow("held by a running program") << "held";
}

void TestSettingsStore::aLockLeftByAKilledWriteIsTakenOver()
{
    QFETCH(QString, left);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    const QString lockPath = path + ".lock";
    QLockFile running(lockPath);
    if (left == "held") {
        QVERIFY(running.tryLock(0));
    } else {
        QByteArray contents;
        if (left == "ended") {
            // The process id, the program and the machine of a program that has ended.
            QProcess ended;
            ended.start("true", {});
            QVERIFY(ended.waitForStarted());
            const qint64 pid = ended.processId();
            QVERIFY(ended.waitForFinished());
            contents = QByteArray::number(pid) + "\nklavolo\n" + QSysInfo::machineHostName().toUtf8() + "\n"
                       + QSysInfo::machineUniqueId() + "\n" + QSysInfo::bootUniqueId() + "\n";
        }
        QFile lock(lockPath);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        QCOMPARE(lock.write(contents), contents.size());
    }

    {
        SettingsStore store(path);
        QCOMPARE(QFileInfo::exists(lockPath), left == "held");
    }
    running.unlock();
    SettingsStore store(path);
    store.setInteger("MemoPos", 120);
    QVERIFY(store.sync());
    QVERIFY(!QFileInfo::exists(lockPath));
    QCOMPARE(SettingsStore(path).integerForKey("MemoPos"), 120);
}

// What lies at the settings file's name: a named pipe (opening it would wait
// for a writer for good), a link to /dev/zero (an endless read), a file of
// 2 GB (read whole), a folder.  The store opens at once on its factory values
// and says why; a huge file is kept aside as damaged and a fresh one written,
// anything that is no regular file is left where it is and never written to.
void TestSettingsStore::aSettingsFileThatIsNoFileIsNeitherWaitedForNorReplaced_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("keptAside");
    QTest::newRow("a named pipe") << "pipe" << "is a named pipe" << false;
    QTest::newRow("a link to /dev/zero") << "zero" << "is a device" << false;
    QTest::newRow("a folder") << "folder" << "is a folder" << false;
    QTest::newRow("a file of 2 GB") << "huge" << "is larger than 16 MB" << true;
}

void TestSettingsStore::aSettingsFileThatIsNoFileIsNeitherWaitedForNorReplaced()
{
    QFETCH(QString, kind);
    QFETCH(QString, told);
    QFETCH(bool, keptAside);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    const QByteArray name = QFile::encodeName(path);
    if (kind == "pipe")
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    else if (kind == "zero")
        QCOMPARE(::symlink("/dev/zero", name.constData()), 0);
    else if (kind == "folder")
        QVERIFY(QDir().mkdir(path));
    else {
        QFile huge(path);   // sparse: it takes no room on the disk
        QVERIFY(huge.open(QIODevice::WriteOnly));
        QVERIFY(huge.resize(qint64(2) * 1024 * 1024 * 1024));
    }
    struct stat before {};
    QCOMPARE(::lstat(name.constData(), &before), 0);

    QElapsedTimer clock;
    clock.start();
    {
        SettingsStore store(path);
        store.registerDefaults({{"TheLevel", 4}});
        QVERIFY2(store.damageReport().contains(told), qPrintable(store.damageReport()));
        QCOMPARE(store.leftInPlace(), !keptAside);
        QCOMPARE(store.integerForKey("TheLevel"), 4);
        store.setInteger("TheLevel", 9);
        QCOMPARE(store.sync(), keptAside);
        if (!keptAside)
            QVERIFY2(store.syncError().contains(told), qPrintable(store.syncError()));
    }
    QVERIFY2(clock.elapsed() < 5000, "the store waited for what lies at the file's name");
    struct stat after {};
    QCOMPARE(::lstat(name.constData(), &after), 0);
    if (keptAside) {
        QCOMPARE(QFileInfo(path + ".damaged").size(), qint64(2) * 1024 * 1024 * 1024);
        QCOMPARE(SettingsStore(path).integerForKey("TheLevel"), 9);
    } else {
        // The very same thing, untouched.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        QVERIFY(!QFileInfo::exists(path + ".damaged"));
    }
}

// A lock beside the settings file that another user left in the user's own
// folder (root's, after a killed `sudo -E klavolo`): Qt's own take-over opens
// it for writing first, which the user may not, and QSettings would wait for
// it for good.  One that nobody holds is removed; one that a running program
// holds fails the sync at once, naming the lock.
void TestSettingsStore::aLockOfAnotherUserIsTakenOverOrToldAtOnce_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<bool>("takenOver");
    QTest::newRow("left by an ended program") << "ended" << true;
    QTest::newRow("left empty") << "empty" << true;
    QTest::newRow("held by a running program") << "held" << false;
}

void TestSettingsStore::aLockOfAnotherUserIsTakenOverOrToldAtOnce()
{
    QFETCH(QString, left);
    QFETCH(bool, takenOver);
    if (::geteuid() != 0)
        QSKIP("needs root: the lock is root's, the store runs with an ordinary user's file access");
    const QString folder = QFileInfo(path).absolutePath();
    QVERIFY(QDir().mkpath(folder));
    OrdinaryUser::permit(dir->path(), true);
    OrdinaryUser::permit(folder, true);
    {
        OrdinaryUser user;
        SettingsStore store(path);
        store.setInteger("TheLevel", 3);
        QVERIFY(store.sync());
    }
    // The lock is root's, readable by all, as QLockFile makes it.
    const QString lockPath = path + ".lock";
    QLockFile running(lockPath);
    if (left == "held") {
        QVERIFY(running.tryLock(0));
    } else {
        QFile lock(lockPath);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        if (left == "ended")
            lock.write("99999999\nklavolo\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    QCOMPARE(::chmod(QFile::encodeName(lockPath).constData(), 0644), 0);

    QElapsedTimer clock;
    clock.start();
    bool synced = false;
    QString error;
    {
        OrdinaryUser user;
        SettingsStore store(path);
        store.setInteger("TheLevel", 12);
        synced = store.sync();
        error = store.syncError();
    }
    QVERIFY2(clock.elapsed() < 5000, "the sync waited for the lock");
    QVERIFY2(synced == takenOver, qPrintable(error));
    QCOMPARE(SettingsStore(path).integerForKey("TheLevel"), takenOver ? 12 : 3);
    if (takenOver)
        QVERIFY(!QFileInfo::exists(lockPath));
    else
        QVERIFY2(error.contains(lockPath), qPrintable(error));
    running.unlock();
}

// A damaged file that cannot be moved aside (its ".damaged" name would be too
// long for the file system; a folder that cannot be written) stays where it
// is, byte for byte, and the store says so and writes nothing over it.
void TestSettingsStore::aDamagedFileThatCannotBeMovedAsideIsLeftAsItIs_data()
{
    QTest::addColumn<bool>("longName");   // else a folder that cannot be written
    QTest::newRow("a name with no room for the copy's") << true;
    QTest::newRow("a folder that cannot be written") << false;
}

void TestSettingsStore::aDamagedFileThatCannotBeMovedAsideIsLeftAsItIs()
{
    QFETCH(bool, longName);
    if (!longName && ::geteuid() != 0)
        QSKIP("needs root: the folder is root's, the store runs with an ordinary user's file access");
    const QString folder = QFileInfo(path).absolutePath();
    const QString file = longName ? folder + "/" + QString(250, 'k') + ".json" : path;
    QVERIFY(QDir().mkpath(folder));
    const QByteArray damaged("{\"TheLevel\": 7, \"Scrolling\": tr");
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(damaged), damaged.size());
    }
    std::unique_ptr<OrdinaryUser> user;
    if (!longName) {
        OrdinaryUser::permit(dir->path(), true);
        OrdinaryUser::permit(folder, false);
        user = std::make_unique<OrdinaryUser>();
    }
    {
        SettingsStore store(file);
        store.registerDefaults({{"TheLevel", 4}});
        QCOMPARE(store.integerForKey("TheLevel"), 4);
        QVERIFY(store.leftInPlace());
        QVERIFY2(store.damageReport().contains("could not be moved aside"), qPrintable(store.damageReport()));
        QVERIFY2(store.damageReport().contains("left as it is"), qPrintable(store.damageReport()));
        store.setInteger("TheLevel", 9);
        QVERIFY(!store.sync());
        QVERIFY2(store.syncError().contains("no setting is saved to it"), qPrintable(store.syncError()));
    }
    user.reset();
    OrdinaryUser::permit(folder, true);
    QFile kept(file);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), damaged);
}

// A sync whose new file cannot take the old one's place (the folder is shared
// and sticky, the file another user's, though writable by all) fails and says so; also when the file
// stopped holding JSON during the run (edited meanwhile), which the sync does
// not read.
void TestSettingsStore::aFileThatCannotBeReplacedFailsTheSync_data()
{
    QTest::addColumn<bool>("turnsInvalid");
    QTest::newRow("a file that holds JSON") << false;
    QTest::newRow("a file that turned invalid during the run") << true;
}

void TestSettingsStore::aFileThatCannotBeReplacedFailsTheSync()
{
    QFETCH(bool, turnsInvalid);
    if (::geteuid() != 0)
        QSKIP("needs root: the file is root's, the store runs with an ordinary user's file access");
    const QString folder = QFileInfo(path).absolutePath();
    {
        SettingsStore store(path);
        store.setInteger("TheLevel", 3);
        QVERIFY(store.sync());
    }
    // Everyone may write the file, but only its owner replace it in the folder.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0666), 0);
    OrdinaryUser::permit(dir->path(), true);
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 01777), 0);   // like /tmp

    SettingsStore store(path);
    QCOMPARE(store.integerForKey("TheLevel"), 3);
    if (turnsInvalid) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("{\"TheLevel\": 3,");
    }
    QFile before(path);
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray contents = before.readAll();
    store.setInteger("TheLevel", 12);
    bool synced = true;
    {
        OrdinaryUser user;
        synced = store.sync();
    }
    QVERIFY(!synced);
    QVERIFY2(store.syncError().contains("not permitted"), qPrintable(store.syncError()));
    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), contents);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"Klavolo.json"});
}

// The copy that keeps a file as it was (values the load set back) holds its
// bytes after the file was replaced, and a second copy takes a name of its own.
void TestSettingsStore::aCopyOfTheFileIsKeptAsItWas()
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    const QByteArray edited("{\"TheLevel\": \"seven\"}");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(edited);
    }
    SettingsStore store(path);
    QString why;
    QCOMPARE(store.keepDamagedCopy(&why), path + ".damaged");
    store.setInteger("TheLevel", 4);
    QVERIFY(store.sync());
    QCOMPARE(store.keepDamagedCopy(&why), path + ".damaged-2");
    QFile copy(path + ".damaged");
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), edited);
    QCOMPARE(SettingsStore(path).integerForKey("TheLevel"), 4);
}

KLAVOLO_TEST_GUILESS_MAIN(TestSettingsStore)
} // namespace tst_settingsstore
#include "tst_settingsstore.moc"
