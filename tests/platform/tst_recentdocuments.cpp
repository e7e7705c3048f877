// The desktop's list of recent files: a noted file is there with Klavolo as
// its application, the entries the list held stay, a second note of the same
// file keeps one entry, and a damaged list is left exactly as it was.

#include <QtTest>

#include <QXmlStreamReader>

#include "platform/RecentDocuments.h"
#include "tests/support/TestMain.h"

namespace tst_recentdocuments {

namespace {

// The list's entries: each bookmark's address with the applications named in it.
QMap<QString, QStringList> entries(const QString &path)
{
    QMap<QString, QStringList> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&file);
    QString href;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("bookmark")) {
            href = xml.attributes().value(QLatin1String("href")).toString();
            out[href];
        } else if (xml.qualifiedName() == QLatin1String("bookmark:application") && !href.isEmpty()) {
            out[href] << xml.attributes().value(QLatin1String("name")).toString();
        }
    }
    if (xml.hasError())
        return {};
    return out;
}

QString uriOf(const QString &path) { return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded); }

QString write(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        return {};
    return path;
}

QByteArray contentsOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QByteArray otherEntry =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xbel version=\"1.0\" xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
    "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
    "  <bookmark href=\"file:///home/someone/letter.odt\" added=\"2024-01-02T10:00:00Z\" "
    "modified=\"2024-01-02T10:00:00Z\" visited=\"2024-01-02T10:00:00Z\">\n"
    "    <info><metadata owner=\"http://freedesktop.org\">\n"
    "      <mime:mime-type type=\"application/vnd.oasis.opendocument.text\"/>\n"
    "      <bookmark:applications>\n"
    "        <bookmark:application name=\"LibreOffice\" exec=\"&apos;soffice&apos; %u\" "
    "modified=\"2024-01-02T10:00:00Z\" count=\"1\"/>\n"
    "      </bookmark:applications>\n"
    "    </metadata></info>\n"
    "  </bookmark>\n"
    "</xbel>\n";

}

class TestRecentDocuments : public QObject {
    Q_OBJECT
private slots:
    void init();
    void notedFileJoinsTheList_data();
    void notedFileJoinsTheList();
    void damagedListIsLeftAlone_data();
    void damagedListIsLeftAlone();
    void noFileNoEntry();

private:
    QTemporaryDir dataHome;
    QTemporaryDir texts;
};

void TestRecentDocuments::init()
{
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    QFile::remove(RecentDocuments::listPath());
}

void TestRecentDocuments::notedFileJoinsTheList_data()
{
    QTest::addColumn<QByteArray>("before");   // the list before; empty: there is none
    QTest::newRow("no list yet") << QByteArray();
    QTest::newRow("an empty file") << QByteArray("");
    QTest::newRow("a list of another program") << otherEntry;
}

void TestRecentDocuments::notedFileJoinsTheList()
{
    QFETCH(QByteArray, before);
    const QString list = RecentDocuments::listPath();
    QCOMPARE(list, dataHome.filePath("recently-used.xbel"));
    if (QTest::currentDataTag() != QByteArray("no list yet"))
        QVERIFY(!write(list, before).isEmpty());
    const QString text = write(texts.filePath("fox and dog.rtf"), "{\\rtf1 The quick brown fox.}");

    QString problem;
    QVERIFY2(RecentDocuments::note(text, &problem), qPrintable(problem));
    QMap<QString, QStringList> noted = entries(list);
    QCOMPARE(noted.value(uriOf(text)), QStringList{"Klavolo"});
    if (!before.isEmpty())
        QCOMPARE(noted.value(QStringLiteral("file:///home/someone/letter.odt")), QStringList{"LibreOffice"});
    QCOMPARE(noted.size(), before.isEmpty() ? 1 : 2);
    QVERIFY(contentsOf(list).contains("type=\"application/rtf\"") || contentsOf(list).contains("type=\"text/rtf\""));

    // Noted again: still one entry of it.
    QVERIFY(RecentDocuments::note(text));
    noted = entries(list);
    QCOMPARE(noted.size(), before.isEmpty() ? 1 : 2);
    QCOMPARE(noted.value(uriOf(text)), QStringList{"Klavolo"});
}

void TestRecentDocuments::damagedListIsLeftAlone_data()
{
    QTest::addColumn<QByteArray>("damaged");
    QTest::newRow("cut off") << otherEntry.left(otherEntry.size() / 2);
    QTest::newRow("no list at all") << QByteArray("recently used: letter.odt\n");
    QTest::newRow("far too long") << otherEntry + QByteArray(33 * 1024 * 1024, ' ');
}

void TestRecentDocuments::damagedListIsLeftAlone()
{
    QFETCH(QByteArray, damaged);
    const QString list = write(RecentDocuments::listPath(), damaged);
    QVERIFY(!list.isEmpty());
    const QString text = write(texts.filePath("fox.rtf"), "{\\rtf1 The quick brown fox.}");
    QString problem;
    QVERIFY(!RecentDocuments::note(text, &problem));
    QVERIFY(problem.contains(list));
    QCOMPARE(contentsOf(list), damaged);
}

void TestRecentDocuments::noFileNoEntry()
{
    // A folder where the list should be stays a folder.
    QVERIFY(QDir().mkpath(RecentDocuments::listPath()));
    QVERIFY(!RecentDocuments::note(write(texts.filePath("fox.rtf"), "{\\rtf1 The quick brown fox.}")));
    QVERIFY(QFileInfo(RecentDocuments::listPath()).isDir());
    QVERIFY(QDir().rmdir(RecentDocuments::listPath()));

    QVERIFY(!RecentDocuments::note(texts.filePath("gone.rtf")));
    QVERIFY(!RecentDocuments::note(QString()));
    QVERIFY(!QFile::exists(RecentDocuments::listPath()));
}

KLAVOLO_TEST_GUILESS_MAIN(TestRecentDocuments)
} // namespace tst_recentdocuments
#include "tst_recentdocuments.moc"
