// Writes of the user's data on a disk that fills up and in a folder that
// cannot be written: they fail, say why, and leave the old file whole.  A
// write that succeeds has put the file and its name on the disk.

#include <QtTest>

#include "platform/SettingsStore.h"
#include "platform/UserFile.h"
#include "tests/support/DiskFaults.h"
#include "tests/support/TestMain.h"

namespace tst_diskfaults {

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

}

class TestDiskFaults : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
    }
    void cleanup() { dir.reset(); }

    // The helper that writes history, documents and reports.
    void aFullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("room");
        QTest::addColumn<int>("size");
        // Less than Qt's write buffer: a buffered write "succeeds" and the
        // flush fails inside the commit, which would still rename the file.
        QTest::newRow("under the write buffer") << 4096 << 8000;
        QTest::newRow("beyond the write buffer") << 4096 << 100000;
        QTest::newRow("no room at all") << 0 << 10;
    }
    void aFullDiskKeepsTheOldFile()
    {
        QFETCH(int, room);
        QFETCH(int, size);
        const QString path = dir->filePath("statAccu");
        writeFile(path, "months of typing");
        QString error;
        {
            FullDisk full(dir->path(), room);
            QVERIFY(!UserFile::write(path, QByteArray(size, 'x'), &error));
        }
        // The reason is the disk's own, also for a write cut short on the way.
        QVERIFY2(error.contains("No space left on device"), qPrintable(error));
        QCOMPARE(readFile(path), QByteArray("months of typing"));
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"statAccu"});

        // With room again the same write goes through.
        QVERIFY(UserFile::write(path, QByteArray(size, 'x'), &error));
        QCOMPARE(readFile(path), QByteArray(size, 'x'));
    }

    void aFolderThatCannotBeWrittenKeepsTheOldFile()
    {
        const QString folder = dir->filePath("locked");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + "/report 1";
        writeFile(path, "the old report");
        OrdinaryUser::permit(dir->path(), true);
        OrdinaryUser::permit(path, false);
        OrdinaryUser::permit(folder, false);
        QString error;
        {
            OrdinaryUser user;
            QVERIFY(!UserFile::write(path, "a new report", &error));
        }
        OrdinaryUser::permit(folder, true);
        QVERIFY2(error.contains("ermission"), qPrintable(error));
        QCOMPARE(readFile(path), QByteArray("the old report"));
    }

    // The settings file, written by QSettings through the store's JSON writer.
    void settingsThatCannotBeWrittenKeepTheOldFile_data()
    {
        QTest::addColumn<bool>("fullDisk");   // else a folder that cannot be written
        QTest::addColumn<bool>("noRoom");     // the disk is full before the write starts
        QTest::addColumn<int>("size");        // of a new value
        // Under Qt's write buffer QSettings' own write "succeeds" and the
        // flush fails inside the commit, which would still rename the file.
        QTest::newRow("full disk, under the write buffer") << true << true << 200;
        QTest::newRow("disk filling up, under the write buffer") << true << false << 200;
        QTest::newRow("disk filling up, beyond the write buffer") << true << false << 20000;
        QTest::newRow("read-only folder") << false << false << 200;
    }
    void settingsThatCannotBeWrittenKeepTheOldFile()
    {
        QFETCH(bool, fullDisk);
        QFETCH(bool, noRoom);
        QFETCH(int, size);
        const QString folder = dir->filePath("Klavolo");
        const QString path = folder + "/Klavolo.json";
        auto store = std::make_unique<SettingsStore>(path);
        store->setInteger("TheLevel", 12);
        store->setBool("ForcedQuit", false);
        QVERIFY(store->sync());
        const QByteArray saved = readFile(path);
        QVERIFY(saved.contains("\"TheLevel\": 12"));

        store->setBool("ForcedQuit", true);
        store->setString("MemoRTF", QString(size, 'm'));
        {
            std::unique_ptr<FullDisk> full;
            std::unique_ptr<OrdinaryUser> user;
            if (fullDisk) {
                full = std::make_unique<FullDisk>(folder, noRoom ? 0 : saved.size());
            } else {
                OrdinaryUser::permit(dir->path(), true);
                OrdinaryUser::permit(folder, false);
                user = std::make_unique<OrdinaryUser>();
            }
            QVERIFY(!store->sync());
            QVERIFY(!store->sync());   // and again: nothing has changed
        }
        OrdinaryUser::permit(folder, true);
        QVERIFY(!store->syncError().isEmpty());
        if (!fullDisk)
            QVERIFY2(store->syncError().contains("ermission"), qPrintable(store->syncError()));
        QCOMPARE(readFile(path), saved);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"Klavolo.json"});
        QVERIFY(store->boolForKey("ForcedQuit"));   // the values wait in memory

        // With room again the next sync writes them, and says so.
        QVERIFY(store->sync());
        QVERIFY(store->syncError().isEmpty());
        store.reset();
        SettingsStore reopened(path);
        QVERIFY(reopened.damageReport().isEmpty());
        QVERIFY(reopened.boolForKey("ForcedQuit"));
        QCOMPARE(reopened.stringForKey("MemoRTF").size(), size);
        QCOMPARE(reopened.integerForKey("TheLevel"), 12);
    }

    // A write is done once a power cut can no longer take it back: the file's
    // bytes are synced, and after the rename its folder, which holds the name.
    void aWrittenFileAndItsNameAreOnTheDisk()
    {
        const QString folder = QFileInfo(dir->path()).canonicalFilePath();
        const QString path = folder + "/statAccu";
        writeFile(path, "months of typing");
        QString error;
        QList<Syncs::Sync> synced;
        {
            Syncs syncs;
            QVERIFY2(UserFile::write(path, "months and a day of typing", &error), qPrintable(error));
            synced = syncs.synced();
        }
        QCOMPARE(synced.size(), 2);
        // The new bytes, under the temporary name.
        QVERIFY2(synced[0].path.startsWith(path + ".klavolo-"), qPrintable(synced[0].path));
        // Then the folder, once it holds the file under its own name alone.
        QCOMPARE(synced[1].path, folder);
        QCOMPARE(synced[1].held, QStringList{"statAccu"});
        QCOMPARE(readFile(path), QByteArray("months and a day of typing"));
    }

private:
    std::unique_ptr<QTemporaryDir> dir;
};

KLAVOLO_TEST_GUILESS_MAIN(TestDiskFaults)
} // namespace tst_diskfaults
#include "tst_diskfaults.moc"
