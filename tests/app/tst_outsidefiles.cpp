// Files that are not the program's own: what comes in from outside is read
// only when it is a regular file of a sensible size (a pipe or /dev/zero must
// not stall the program or fill its memory), and a user file is never written
// through a link that another user could have laid in its place.

#include <QtTest>

#include "app/texts/ImportedText.h"
#include "platform/OutsideFile.h"
#include "platform/SoundFileDecoder.h"
#include "platform/UserFile.h"
#include "tests/support/OtherUser.h"
#include "text/Rtf.h"

#include <QDateTime>
#include <fcntl.h>
#include <future>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/TestMain.h"

namespace tst_outsidefiles {

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

bool makeLink(const QString &target, const QString &link)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

}

class TestOutsideFiles : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
    }
    void cleanup() { dir.reset(); }

    void onlyRegularFilesOfASensibleSizeAreRead_data();
    void onlyRegularFilesOfASensibleSizeAreRead();
    void noLinkOfAnotherUserIsWrittenThrough_data();
    void noLinkOfAnotherUserIsWrittenThrough();
    void noLinkLaidInPlaceOfAFolderIsWrittenThrough_data();
    void noLinkLaidInPlaceOfAFolderIsWrittenThrough();
    void aFolderOfASharedGroupCountsAsShared_data();
    void aFolderOfASharedGroupCountsAsShared();
    void aWrittenFileTakesTheUsersOwnMode_data();
    void aWrittenFileTakesTheUsersOwnMode();
    void onlyTheProgramsOwnLeftTemporariesAreRemoved();
    void onlyTheRunLogsOwnLeftTemporaryIsRemovedBesideIt();

private:
    std::unique_ptr<QTemporaryDir> dir;
};

void TestOutsideFiles::onlyRegularFilesOfASensibleSizeAreRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("says");      // in the reason; empty: the text is read
    QTest::addColumn<bool>("refused");      // there, but not a file that is read

    QTest::newRow("an RTF file") << "rtf" << "" << false;
    QTest::newRow("a file of the largest size") << "largest" << "" << false;
    QTest::newRow("a named pipe nobody writes") << "pipe" << "is a named pipe" << true;
    QTest::newRow("/dev/zero") << "/dev/zero" << "is a device" << true;
    QTest::newRow("a link to /dev/zero") << "link to /dev/zero" << "is a device" << true;
    QTest::newRow("a folder") << "folder" << "is a folder" << true;
    QTest::newRow("a file above the largest size") << "too large" << "is larger than 64 MB" << true;
    QTest::newRow("a missing file") << "missing" << "cannot be read" << false;
}

void TestOutsideFiles::onlyRegularFilesOfASensibleSizeAreRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, says);
    QFETCH(bool, refused);
    QString path = dir->filePath("text.rtf");
    const QByteArray rtf = Rtf::write(QStringLiteral("A text to type."));
    if (kind == "rtf") {
        QVERIFY(writeFile(path, rtf));
    } else if (kind == "largest" || kind == "too large") {
        // An RTF document with blanks after it, to the size (a sparse file).
        QVERIFY(writeFile(path, rtf));
        QVERIFY(QFile::resize(path, OutsideFile::largestSize + (kind == "too large" ? 1 : 0)));
    } else if (kind == "pipe") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "link to /dev/zero") {
        QVERIFY(makeLink("/dev/zero", path));
    } else if (kind == "folder") {
        QVERIFY(QDir().mkdir(path));
    } else if (kind != "missing") {
        path = kind;
    }

    // Away from the test's thread: a read that never ends fails the test
    // instead of stalling it.
    // The looks at a file's first bytes (is it an RTF document, a MIDI file?)
    // go through the same checks.
    QByteArray head;
    bool midi = true;
    auto reading = std::async(std::launch::async, [path, &head, &midi] {
        OutsideFile::Problem problem;
        const std::optional<QByteArray> bytes = OutsideFile::read(path, &problem);
        head = OutsideFile::beginning(path, 16);
        midi = SoundFileDecoder::isMidi(path);
        return std::make_pair(bytes, problem);
    });
    QVERIFY2(reading.wait_for(std::chrono::seconds(20)) == std::future_status::ready, "the read did not end");
    const auto [bytes, problem] = reading.get();
    QCOMPARE(head, says.isEmpty() ? rtf.left(16) : QByteArray());
    QVERIFY(!midi);
    if (says.isEmpty()) {
        QVERIFY(bytes && bytes->startsWith(rtf));
        QCOMPARE(bytes->size(), QFileInfo(path).size());
        QVERIFY(problem.reason.isEmpty());
        if (kind == "largest")
            return;
    }
    // The program's reader of an imported text.
    QString refusal;
    const std::optional<QString> text = ImportedText::readRtfFile(path, &refusal);
    if (says.isEmpty()) {
        QCOMPARE(text, std::optional<QString>(QStringLiteral("A text to type.")));
        QVERIFY(refusal.isEmpty());
        return;
    }
    QVERIFY(!text);
    QVERIFY(!bytes);
    QVERIFY2(problem.reason.contains(says), qPrintable(problem.reason));
    QVERIFY2(problem.reason.contains(QFileInfo(path).fileName()), qPrintable(problem.reason));
    QCOMPARE(problem.refused, refused);
    QCOMPARE(refusal, refused ? problem.reason : QString());
}

// The user file at `path` is a link to a file of the user's; it lies in a
// shared folder (sticky, everyone may write: /tmp) or in the user's own.
void TestOutsideFiles::noLinkOfAnotherUserIsWrittenThrough_data()
{
    QTest::addColumn<bool>("linkOfOther");     // the link was made by another user
    QTest::addColumn<bool>("folderOfOther");   // the folder holding it is another user's
    QTest::addColumn<bool>("shared");          // the folder is sticky and open to all
    QTest::addColumn<bool>("followed");

    QTest::newRow("another user's link in a shared folder") << true << false << true << false;
    QTest::newRow("another user's link in a shared folder of theirs") << true << true << true << false;
    QTest::newRow("the user's own link in a shared folder of another") << false << true << true << false;
    QTest::newRow("another user's link in the user's folder") << true << false << false << false;
    QTest::newRow("the user's own link in the user's folder") << false << false << false << true;
}

void TestOutsideFiles::noLinkOfAnotherUserIsWrittenThrough()
{
    QFETCH(bool, linkOfOther);
    QFETCH(bool, folderOfOther);
    QFETCH(bool, shared);
    QFETCH(bool, followed);
    if ((linkOfOther || folderOfOther) && !OtherUser::available())
        QSKIP("only root can give a file to another user");

    const QString mine = dir->filePath("mine");
    QVERIFY(QDir().mkdir(mine));
    const QString victim = mine + "/notes.txt";
    QVERIFY(writeFile(victim, "the user's notes"));

    const QString folder = dir->filePath("folder");
    QVERIFY(QDir().mkdir(folder));
    if (shared)
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
    if (folderOfOther)
        QVERIFY(OtherUser::own(folder));
    const QString runLog = folder + "/Klavolo Run Log.pdf";
    QVERIFY(makeLink(victim, runLog));
    if (linkOfOther)
        QVERIFY(OtherUser::own(runLog));

    QString error;
    const bool written = UserFile::write(runLog, "%PDF the run log", &error);

    QCOMPARE(written, followed);
    QCOMPARE(readFile(victim), followed ? QByteArray("%PDF the run log") : QByteArray("the user's notes"));
    QVERIFY(QFileInfo(runLog).isSymLink());   // the link itself stays
    if (!followed)
        QVERIFY2(error.contains("link") && error.contains("Klavolo does not write through it"), qPrintable(error));
    // No temporary file is left anywhere.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"Klavolo Run Log.pdf"});
    QCOMPARE(QDir(mine).entryList(QDir::Files | QDir::Hidden), QStringList{"notes.txt"});
}

// The file's name lies under a folder that is a link: `sub` in a folder that
// is shared (sticky, open to all: /tmp) or the user's own, made by another
// user, by the user or by the system, leads to a folder of the user's that
// holds a file of the same name.
void TestOutsideFiles::noLinkLaidInPlaceOfAFolderIsWrittenThrough_data()
{
    QTest::addColumn<QString>("linkBy");   // other, user, system
    QTest::addColumn<bool>("shared");
    QTest::addColumn<bool>("followed");
    QTest::newRow("another user's link in a shared folder") << "other" << true << false;
    QTest::newRow("another user's link in the user's folder") << "other" << false << false;
    QTest::newRow("the user's own link in a shared folder") << "user" << true << true;
    QTest::newRow("the user's own link in the user's folder") << "user" << false << true;
}

void TestOutsideFiles::noLinkLaidInPlaceOfAFolderIsWrittenThrough()
{
    QFETCH(QString, linkBy);
    QFETCH(bool, shared);
    QFETCH(bool, followed);
    if (linkBy == "other" && !OtherUser::available())
        QSKIP("only root can give a file to another user");

    const QString mine = dir->filePath("mine");
    QVERIFY(QDir().mkdir(mine));
    const QString victim = mine + "/precious.pdf";
    QVERIFY(writeFile(victim, "the user's own file"));
    const QString folder = dir->filePath("folder");
    QVERIFY(QDir().mkdir(folder));
    if (shared)
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
    QVERIFY(makeLink(mine, folder + "/sub"));
    if (linkBy == "other")
        QVERIFY(OtherUser::own(folder + "/sub"));

    QString error;
    const bool written = UserFile::write(folder + "/sub/precious.pdf", "%PDF the run log", &error);

    QCOMPARE(written, followed);
    QCOMPARE(readFile(victim), followed ? QByteArray("%PDF the run log") : QByteArray("the user's own file"));
    if (!followed)
        QVERIFY2(error.contains(folder + "/sub") && error.contains("Klavolo does not write through it"),
                 qPrintable(error));
    QCOMPARE(QDir(mine).entryList(QDir::Files | QDir::Hidden), QStringList{"precious.pdf"});
}

// A folder that its group may write to (not sticky, closed to others) holds
// the user's own link `sub` in place of a folder of the path.  The link is
// followed only when nobody but the user can be in the folder's group, as the
// group and user databases (here: what the test makes them say) tell.
void TestOutsideFiles::aFolderOfASharedGroupCountsAsShared_data()
{
    QTest::addColumn<QByteArrayList>("listed");   // "user": the user's own name
    QTest::addColumn<QList<int>>("primaryOf");    // -1: the user's own id
    QTest::addColumn<bool>("known");              // the databases know the group
    QTest::addColumn<bool>("usersGroup");         // the folder's group is the user's own
    QTest::addColumn<bool>("followed");

    const uid_t other = OtherUser::id();
    QTest::newRow("the user's own group, nobody else's") << QByteArrayList{} << QList<int>{-1} << true << true << true;
    QTest::newRow("the user's own group, the user listed in it")
        << QByteArrayList{"user"} << QList<int>{-1} << true << true << true;
    QTest::newRow("a primary group shared with another user")
        << QByteArrayList{} << QList<int>{-1, int(other)} << true << true << false;
    QTest::newRow("the user's primary group, another user listed in it")
        << QByteArrayList{"user", "someone-else"} << QList<int>{-1} << true << true << false;
    QTest::newRow("a group the databases do not know") << QByteArrayList{} << QList<int>{} << false << true << false;
    QTest::newRow("a group that is not the user's") << QByteArrayList{} << QList<int>{} << true << false << false;
}

void TestOutsideFiles::aFolderOfASharedGroupCountsAsShared()
{
    QFETCH(QByteArrayList, listed);
    QFETCH(QList<int>, primaryOf);
    QFETCH(bool, known);
    QFETCH(bool, usersGroup);
    QFETCH(bool, followed);
    if (!usersGroup && !OtherUser::available())
        QSKIP("only root can give a folder to another group");

    const uid_t user = ::geteuid();
    const passwd *entry = ::getpwuid(user);
    QVERIFY(entry);
    const QByteArray userName(entry->pw_name);
    UserFile::GroupMembers members;
    for (const QByteArray &name : listed)
        members.listed << (name == "user" ? userName : name);
    for (const int id : primaryOf)
        members.primaryOf << (id < 0 ? user : uid_t(id));
    QList<gid_t> asked;
    UserFile::setGroupLookup([&](gid_t gid) -> std::optional<UserFile::GroupMembers> {
        asked << gid;
        return known ? std::optional(members) : std::nullopt;
    });
    const auto restore = qScopeGuard([] { UserFile::setGroupLookup({}); });

    const QString mine = dir->filePath("mine");
    QVERIFY(QDir().mkdir(mine));
    const QString victim = mine + "/precious.pdf";
    QVERIFY(writeFile(victim, "the user's own file"));
    const QString folder = dir->filePath("group");
    QVERIFY(QDir().mkdir(folder));
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0770), 0);
    if (!usersGroup)
        QCOMPARE(::lchown(QFile::encodeName(folder).constData(), uid_t(-1), OtherUser::id()), 0);
    else
        QCOMPARE(::lchown(QFile::encodeName(folder).constData(), uid_t(-1), ::getegid()), 0);
    QVERIFY(makeLink(mine, folder + "/sub"));

    QString error;
    const bool written = UserFile::write(folder + "/sub/precious.pdf", "%PDF the run log", &error);

    QCOMPARE(written, followed);
    QCOMPARE(readFile(victim), followed ? QByteArray("%PDF the run log") : QByteArray("the user's own file"));
    if (!followed)
        QVERIFY2(error.contains(folder + "/sub") && error.contains("Klavolo does not write through it"),
                 qPrintable(error));
    if (usersGroup)
        QCOMPARE(asked, QList<gid_t>{::getegid()});
}

// The file written is the user's, with the read and write permissions of a
// file of the user's that it replaces (never a set-id bit), else with the
// usual ones: everyone's reading and writing less the umask.
void TestOutsideFiles::aWrittenFileTakesTheUsersOwnMode_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("othersFile");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("expected");   // -1: the usual mode
    QTest::newRow("a new file") << false << false << 0 << -1;
    QTest::newRow("the user's file, for the user alone") << true << false << 0600 << 0600;
    QTest::newRow("the user's file, read-only") << true << false << 0444 << 0444;
    QTest::newRow("the user's file with set-id bits") << true << false << 06775 << 0775;
    QTest::newRow("another user's file with set-id bits") << true << true << 06777 << -1;
    QTest::newRow("another user's file for its owner alone") << true << true << 0600 << -1;
}

void TestOutsideFiles::aWrittenFileTakesTheUsersOwnMode()
{
    QFETCH(bool, exists);
    QFETCH(bool, othersFile);
    QFETCH(int, mode);
    QFETCH(int, expected);
    if (othersFile && !OtherUser::available())
        QSKIP("only root can give a file to another user");
    const QString path = dir->filePath("Klavolo Run Log.pdf");
    const QByteArray name = QFile::encodeName(path);
    if (exists) {
        QVERIFY(writeFile(path, "the last run log"));
        if (othersFile)
            QVERIFY(OtherUser::own(path));
        QCOMPARE(::chmod(name.constData(), mode_t(mode)), 0);
    }
    const mode_t umask = ::umask(022);
    ::umask(umask);

    QString error;
    QVERIFY2(UserFile::write(path, "%PDF the run log", &error), qPrintable(error));

    struct stat info {};
    QCOMPARE(::stat(name.constData(), &info), 0);
    QCOMPARE(info.st_uid, ::geteuid());
    QCOMPARE(int(info.st_mode & 07777), expected < 0 ? int(0666 & ~umask) : expected);
    QCOMPARE(readFile(path), QByteArray("%PDF the run log"));
}

// A program killed while it writes leaves its temporary file beside the
// file's name.  The next start removes those of the support folder's own
// files, and nothing else: not a file the user keeps there, not another
// user's, not one written this very moment.
void TestOutsideFiles::onlyTheProgramsOwnLeftTemporariesAreRemoved()
{
    const QString folder = dir->path();
    const QStringList names{"statAccu", "report 1", "graph2.tiff"};
    const QStringList earlierNames{"report 1", "graph2.tiff"};
    const QStringList removed{"statAccu.klavolo-x3f9q", "report 1.klavolo-1a", "report 1.287o3i", "graph2.tiff.gqf7g6"};
    QStringList kept{"statAccu", "statAccu.bak", "statAccu.backup", "statAccu.damaged", "statAccu.287o3i",
                     "report 1", "report 1.klavolo-", "report 1.klavolo-UPPER", "notes.klavolo-abc",
                     "graph2.tiff.before-it-changed", "report 1.klavolo-abcdefg", "report 10.klavolo-ab",
                     "report 1.klavolo-ab.c", "xstatAccu.klavolo-ab", "report 1.abcdefg", "statAccu.klavolo-a b",
                     ".klavolo-ab"};
    const QDateTime earlier = QDateTime::currentDateTime().addSecs(-60);
    for (const QString &name : removed + kept) {
        QVERIFY(writeFile(dir->filePath(name), "bytes"));
        QFile file(dir->filePath(name));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(earlier, QFileDevice::FileModificationTime));
    }
    // Written this second: a write going on now.
    QVERIFY(writeFile(dir->filePath("report 1.klavolo-now"), "being written"));
    kept << "report 1.klavolo-now";
    // A folder of that name.
    QVERIFY(QDir().mkdir(dir->filePath("graph2.tiff.klavolo-dir")));
    kept << "graph2.tiff.klavolo-dir";
    if (OtherUser::available()) {
        QVERIFY(writeFile(dir->filePath("statAccu.klavolo-other"), "another user's"));
        QVERIFY(OtherUser::own(dir->filePath("statAccu.klavolo-other")));
        QFile file(dir->filePath("statAccu.klavolo-other"));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(earlier, QFileDevice::FileModificationTime));
        kept << "statAccu.klavolo-other";
    }

    QCOMPARE(UserFile::removeLeftTemporaries(folder, names, earlierNames, QDateTime::currentSecsSinceEpoch()),
             int(removed.size()));

    QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    left.sort();
    kept.sort();
    QCOMPARE(left, kept);
}

// A quit killed while it wrote the run log left the run log's temporary
// beside it, on the desktop.  The next start removes that one: of the run
// log's own name and the writer's pattern, the user's own, a regular file
// (not a link, not what a link names), older than the start.  Nothing else of
// the folder goes: not another user's, not one written now, not a name like it.
void TestOutsideFiles::onlyTheRunLogsOwnLeftTemporaryIsRemovedBesideIt()
{
    const QString desktop = dir->filePath("Desktop");
    QVERIFY(QDir().mkdir(desktop));
    const QString runLog = desktop + "/Klavolo Run Log.pdf";
    const QString elsewhere = dir->filePath("kept.pdf");
    QVERIFY(writeFile(elsewhere, "a file of the user's"));

    const QStringList removed{"Klavolo Run Log.pdf.klavolo-x3f9q", "Klavolo Run Log.pdf.klavolo-1"};
    QStringList kept{"Klavolo Run Log.pdf", "Klavolo Run Log.pdf.bak", "Klavolo Run Log.pdf.x3f9q",
                     "Klavolo Run Log.pdf.klavolo-", "Klavolo Run Log.pdf.klavolo-UPPER",
                     "Klavolo Run Log.pdf.klavolo-abcdefg", "Klavolo Run Log.pdf.klavolo-ab.c",
                     "Klavolo Run Log.pdf.klavolo-a b", "Klavolo Run Log.pdfx.klavolo-ab",
                     "My Klavolo Run Log.pdf.klavolo-ab", "Klavolo Run Log.klavolo-ab", "statAccu.klavolo-k3",
                     "report 1.klavolo-2x7q", "notes.txt"};
    const QDateTime earlier = QDateTime::currentDateTime().addSecs(-60);
    auto makeOld = [&](const QString &name) {
        const timespec times[2] = {{earlier.toSecsSinceEpoch(), 0}, {earlier.toSecsSinceEpoch(), 0}};
        return ::utimensat(AT_FDCWD, QFile::encodeName(QDir(desktop).filePath(name)).constData(), times,
                           AT_SYMLINK_NOFOLLOW) == 0;
    };
    for (const QString &name : removed + kept) {
        QVERIFY(writeFile(QDir(desktop).filePath(name), "%PDF half written"));
        QVERIFY(makeOld(name));
    }
    // A run log being written this very moment (another Klavolo of the user's).
    QVERIFY(writeFile(QDir(desktop).filePath("Klavolo Run Log.pdf.klavolo-now"), "%PDF being written"));
    kept << "Klavolo Run Log.pdf.klavolo-now";
    // A link of that name, and a folder.
    QVERIFY(makeLink(elsewhere, QDir(desktop).filePath("Klavolo Run Log.pdf.klavolo-ln")));
    QVERIFY(makeOld("Klavolo Run Log.pdf.klavolo-ln"));
    kept << "Klavolo Run Log.pdf.klavolo-ln";
    QVERIFY(QDir().mkdir(QDir(desktop).filePath("Klavolo Run Log.pdf.klavolo-dir")));
    QVERIFY(makeOld("Klavolo Run Log.pdf.klavolo-dir"));
    kept << "Klavolo Run Log.pdf.klavolo-dir";
    if (OtherUser::available()) {
        QVERIFY(writeFile(QDir(desktop).filePath("Klavolo Run Log.pdf.klavolo-other"), "another user's"));
        QVERIFY(OtherUser::own(QDir(desktop).filePath("Klavolo Run Log.pdf.klavolo-other")));
        QVERIFY(makeOld("Klavolo Run Log.pdf.klavolo-other"));
        kept << "Klavolo Run Log.pdf.klavolo-other";
    }

    QCOMPARE(UserFile::removeLeftTemporariesOf(runLog, QDateTime::currentSecsSinceEpoch()), int(removed.size()));

    QStringList left = QDir(desktop).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    left.sort();
    kept.sort();
    QCOMPARE(left, kept);
    QCOMPARE(readFile(elsewhere), QByteArray("a file of the user's"));
}

KLAVOLO_TEST_MAIN(TestOutsideFiles)
} // namespace tst_outsidefiles
#include "tst_outsidefiles.moc"
