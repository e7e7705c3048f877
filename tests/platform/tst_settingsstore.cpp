#include <QtTest>

#include "platform/SettingsStore.h"

#include <QLockFile>
#include <QProcess>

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

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
