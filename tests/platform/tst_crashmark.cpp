// The mark of a running program beside the settings file: an orderly quit
// takes it away for good (its folder synced), and where it cannot (a folder
// turned read-only) its note in the runtime folder covers that very mark and
// nothing else.

#include <QtTest>

#include "platform/CrashMark.h"
#include "platform/UserFile.h"
#include "tests/support/DiskFaults.h"
#include "tests/support/ReadOnlyFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/TestMain.h"

namespace tst_crashmark {

namespace {

QString nameOf(CrashMark::LastRun lastRun)
{
    switch (lastRun) {
    case CrashMark::LastRun::Orderly:
        return QStringLiteral("orderly");
    case CrashMark::LastRun::Crashed:
        return QStringLiteral("crashed");
    case CrashMark::LastRun::QuitUnsaved:
        return QStringLiteral("quit unsaved");
    }
    return {};
}

}

class TestCrashMark : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(dir->filePath("config")));
        QVERIFY(QDir().mkpath(dir->filePath("runtime")));
        settings = dir->filePath("config/Klavolo.json");
        note = dir->filePath("runtime/klavolo.quit");
    }

    // An orderly quit in a folder that turned read-only keeps the mark where
    // it is and notes the quit in the runtime folder: the next start reads
    // that mark as the quit the note tells (its settings saved or not), and
    // any other as a crash: a mark put in its place since, the same file
    // changed since, the mark of another settings file, a note that cannot
    // be read, or none (the runtime folder emptied by a reboot).
    void aNoteCoversItsOwnMarkAlone_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("since");
        QTest::addColumn<QString>("expected");
        QTest::newRow("an unsaved quit") << false << "" << "quit unsaved";
        QTest::newRow("a saved quit") << true << "" << "orderly";
        QTest::newRow("a new mark in its place") << false << "new mark" << "crashed";
        QTest::newRow("the mark changed") << false << "touched" << "crashed";
        QTest::newRow("another settings file's mark, the same file") << true << "other settings" << "crashed";
        QTest::newRow("a damaged note") << false << "damaged note" << "crashed";
        QTest::newRow("no note: a reboot") << true << "no note" << "crashed";
    }
    void aNoteCoversItsOwnMarkAlone()
    {
        QFETCH(bool, saved);
        QFETCH(QString, since);
        QFETCH(QString, expected);
        QVERIFY(CrashMark::markRunning(settings, note));
        QCOMPARE(nameOf(CrashMark::lastRun(settings, note)), "crashed");   // while it runs
        {
            ReadOnlyFolder readOnly(dir->filePath("config"));
            if (!readOnly.holds())
                QSKIP("no read-only bind mount can be made here");
            CrashMark::markQuit(settings, saved, note);
        }
        QVERIFY(QFile::exists(CrashMark::runningPath(settings)));
        QVERIFY(QFile::exists(note));
        QString asked = settings;
        if (since == "new mark") {
            QVERIFY(UserFile::write(CrashMark::runningPath(settings), QByteArray()));
        } else if (since == "touched") {
            const timespec times[2] = {{0, UTIME_OMIT}, {12345, 678}};
            QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(CrashMark::runningPath(settings)).constData(), times, 0) == 0);
        } else if (since == "other settings") {
            asked = dir->filePath("config/Other.json");
            QVERIFY(::link(QFile::encodeName(CrashMark::runningPath(settings)).constData(),
                           QFile::encodeName(CrashMark::runningPath(asked)).constData())
                    == 0);
        } else if (since == "damaged note") {
            QFile file(note);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.resize(file.size() / 2));
        } else if (since == "no note") {
            QVERIFY(QFile::remove(note));
        }
        QCOMPARE(nameOf(CrashMark::lastRun(asked, note)), expected);
    }

    // The next start's own mark replaces the note: should that run crash, it
    // is a crash, whether its mark could be written (the folder writable
    // again) or the last run's stayed (still read-only).
    void theNextStartRemovesTheNote_data()
    {
        QTest::addColumn<bool>("stillReadOnly");
        QTest::newRow("the folder writable again") << false;
        QTest::newRow("the folder still read-only") << true;
    }
    void theNextStartRemovesTheNote()
    {
        QFETCH(bool, stillReadOnly);
        QVERIFY(CrashMark::markRunning(settings, note));
        ReadOnlyFolder readOnly(dir->filePath("config"));
        if (!readOnly.holds())
            QSKIP("no read-only bind mount can be made here");
        CrashMark::markQuit(settings, false, note);
        if (!stillReadOnly)
            readOnly.writable();
        QCOMPARE(nameOf(CrashMark::lastRun(settings, note)), "quit unsaved");
        QCOMPARE(CrashMark::markRunning(settings, note), !stillReadOnly);
        QVERIFY(!QFile::exists(note));
        QCOMPARE(nameOf(CrashMark::lastRun(settings, note)), "crashed");   // a crash now
    }

    // The mark taken away stays away after a power cut: the folder is synced
    // once it no longer holds it.
    void theFolderIsSyncedOnceTheMarkIsGone_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QStringList>("held");
        QTest::newRow("removed") << true << QStringList{};
        QTest::newRow("renamed as the mark of an unsaved quit") << false << QStringList{"Klavolo.json.unsaved"};
    }
    void theFolderIsSyncedOnceTheMarkIsGone()
    {
        QFETCH(bool, saved);
        QFETCH(QStringList, held);
        QVERIFY(CrashMark::markRunning(settings, note));
        QList<Syncs::Sync> synced;
        {
            Syncs syncs;
            CrashMark::markQuit(settings, saved, note);
            synced = syncs.synced();
        }
        QCOMPARE(synced.size(), 1);
        QCOMPARE(synced[0].path, QFileInfo(dir->filePath("config")).canonicalFilePath());
        QCOMPARE(synced[0].held, held);
        QVERIFY(!QFile::exists(note));
    }

private:
    std::unique_ptr<QTemporaryDir> dir;
    QString settings, note;
};

KLAVOLO_TEST_GUILESS_MAIN(TestCrashMark)
} // namespace tst_crashmark
#include "tst_crashmark.moc"
