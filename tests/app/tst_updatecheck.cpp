#include "tests/TestFixture.h"
#include "tests/support/MappedLibraries.h"
#include "app/UpdateCheckAndWebLinks.h"

#include "program/UpdateCheck.h"
#include "widgets/Alert.h"
#include "platform/PageFetch.h"
#include "platform/SoundOutput.h"
#include "platform/SoundPlayer.h"
#include "platform/WebPages.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

#include "tests/support/TestMain.h"

namespace tst_updatecheck {

namespace {
QStringList played(Controller &c)
{
    return static_cast<RecordingSoundOutput &>(c.sounds().player().output()).played();
}

// A one-page web server on 127.0.0.1: every request gets `page`.
struct PageServer {
    QTcpServer server;
    QByteArray page;
    int requests = 0;
    PageServer()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    ++requests;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: "
                                  + QByteArray::number(page.size()) + "\r\n\r\n" + page);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString address() const
    {
        return QStringLiteral("http://127.0.0.1:%1/p/download-page-klavolo.html").arg(server.serverPort());
    }
};

// A port on which nothing listens.
QString closedAddress()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1/").arg(port);
}
}

class TestUpdateCheck : public QObject {
    Q_OBJECT
    QList<QUrl> opened;
private slots:
    void theFirstCheckLoadsTheNetworkModule();
    void theProgramStartsWithoutTheNetworkLibrary();

    void init()
    {
        TimerDriver::setManual(true);
        opened.clear();
        WebPages::setOpener([this](const QUrl &url) { opened << url; return true; });
        Alerts::setResponder([](const AlertContent &) { return Alerts::firstButton + 1; });
        Alerts::clearLog();
    }
    void cleanup()
    {
        Alerts::setResponder({});
        WebPages::setOpener({});
        PageFetch::setModule({});
    }

    // A network module that cannot be loaded fails the check as a network
    // that cannot be reached does: an alert for a check asked for, nothing
    // for the one at start-up.
    void aNetworkModuleThatCannotBeLoadedFailsTheCheck_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<bool>("automatic");
        const QString missing = QStringLiteral("/nonexistent/libklavolo_net.so");
        // A library without the entry point: the PDF module.
        const QString other = QFileInfo(QStringLiteral(KLAVOLO_BINARY)).absolutePath() + "/libklavolo_pdf.so";
        QTest::newRow("missing, manual") << missing << false;
        QTest::newRow("missing, automatic") << missing << true;
        QTest::newRow("no entry point, manual") << other << false;
        QTest::newRow("not a library, manual") << QStringLiteral(KLAVOLO_SOURCE_DIR "/CMakeLists.txt") << false;
    }
    void aNetworkModuleThatCannotBeLoadedFailsTheCheck()
    {
        QFETCH(QString, module);
        QFETCH(bool, automatic);
        PageServer server;
        server.page = "<!-- release 099";
        PageFetch::setModule(module);
        TestFixture f;
        f.awake();
        Controller &c = *f.c;
        widgets().licensePanel->hide();
        c.updateCheckAndWebLinks().setCheckAddress(server.address());
        if (automatic)
            programState().updateCheckStartsAtStartUp();
        else
            programState().updateCheckTold();
        Alerts::clearLog();
        const int playedBefore = played(c).size();
        c.updateCheckAndWebLinks().checkForUpdates();
        QVERIFY(Alerts::log().isEmpty());   // told from the run loop, as a network failure is
        QTRY_VERIFY_WITH_TIMEOUT(!programState().updateCheckFromStartUp(), 5000);
        QTest::qWait(50);
        QCOMPARE(server.requests, 0);
        if (automatic) {
            QVERIFY(Alerts::log().isEmpty());
            QCOMPARE(played(c).size(), playedBefore);
            return;
        }
        QCOMPARE(Alerts::log().size(), 1);
        QCOMPARE(Alerts::log().first().message, QStringLiteral("Checking for Updates:"));
        QCOMPARE(Alerts::log().first().informative, QStringLiteral("Internet access failed."));
        QVERIFY(Alerts::log().first().critical);
    }

    void integerValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("digits") << "014" << 14;
        QTest::newRow("leading space") << " 13" << 13;
        QTest::newRow("trailing text") << "7x9" << 7;
        QTest::newRow("sign") << "-12" << -12;
        QTest::newRow("plus") << "+5" << 5;
        QTest::newRow("no digits") << "abc" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void integerValue()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(UpdateCheck::integerValue(text), value);
    }

    void releaseNumber_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("release");   // -1: the page announces no release
        QTest::newRow("014") << "<html><!-- release 014 --></html>" << 14;
        QTest::newRow("013") << "<!-- release 013 -->" << 13;
        QTest::newRow("space 13 space") << "<!-- release  13 -->" << 13;
        QTest::newRow("any separator") << "x<!-- release:200" << 200;
        QTest::newRow("first marker counts") << "<!-- release 012<!-- release 099" << 12;
        QTest::newRow("letters") << "<!-- release abc -->" << 0;
        QTest::newRow("page ends at the field") << "<!-- release 140" << 140;
        QTest::newRow("no marker") << "<html>release 099</html>" << -1;
        QTest::newRow("page ends in the field") << "<!-- release 14" << -1;
        QTest::newRow("marker only") << "<!-- release" << -1;
        QTest::newRow("empty page") << "" << -1;
    }
    void releaseNumber()
    {
        QFETCH(QString, page);
        QFETCH(int, release);
        QCOMPARE(UpdateCheck::releaseNumber(page).value_or(-1), release);
    }

    void evaluate()
    {
        using UpdateCheck::Outcome;
        QCOMPARE(UpdateCheck::evaluate(true, "<!-- release 099", 13), Outcome::Failure);
        QCOMPARE(UpdateCheck::evaluate(false, "<!-- release 099 \xff\xfe", 13), Outcome::Failure);
        QCOMPARE(UpdateCheck::evaluate(false, "\xc3\xa9 <!-- release 014", 13), Outcome::Update);
        QCOMPARE(UpdateCheck::evaluate(false, "<!-- release 013", 13), Outcome::NoUpdate);
        QCOMPARE(UpdateCheck::evaluate(false, "<!-- release abc", 13), Outcome::NoUpdate);
        // A page that is not the download page (a portal's login page, an
        // error page with status 200) is no answer.
        QCOMPARE(UpdateCheck::evaluate(false, "", 13), Outcome::Failure);
        QCOMPARE(UpdateCheck::evaluate(false, "<html>Sign in to the network</html>", 13), Outcome::Failure);
        QCOMPARE(UpdateCheck::evaluate(false, "<html><!-- release 01", 13), Outcome::Failure);
    }

    void webAddresses()
    {
        QCOMPARE(WebLinks::updateCheckPage().path(), QStringLiteral("/p/download-page-klavolo.html"));
        QCOMPARE(WebLinks::downloadPage().path(), QStringLiteral("/p/download-page-klavolo.html"));
        QCOMPARE(WebLinks::updateCheckPage().scheme(), QStringLiteral("https"));
        QCOMPARE(WebLinks::productPage().path(), QStringLiteral("/"));
        // The catalogue and donation pages are opened as the build names them:
        // no path of another platform's catalogue, no fixed locale.
        QCOMPARE(WebLinks::cataloguePage(), QUrl(QStringLiteral(KLAVOLO_CATALOGUE_PAGE "#comments")));
        QCOMPARE(WebLinks::donationPage(), QUrl(QStringLiteral(KLAVOLO_DONATION_PAGE)));
        QVERIFY(WebLinks::supportAddress().contains(QLatin1Char('@')));
        // Both web searches ask the search service the build names.
        for (const QUrl &search : {WebLinks::layoutSwitchingSearch(), WebLinks::freeSoundSearch()}) {
            QCOMPARE(search.host(), QUrl(QStringLiteral(KLAVOLO_SEARCH_SERVICE)).host());
            QCOMPARE(search.path(), QStringLiteral("/search"));
        }
        QCOMPARE(WebLinks::layoutSwitchingSearch().query(),
                 QStringLiteral("q=how+do+i+switch+languages+on+my+keyboard+linux"));
        // The search for free sounds sends the query and nothing of another
        // program (a browser's keys: the query as typed, its name, its statistics).
        QCOMPARE(WebLinks::freeSoundSearch().query(), QStringLiteral("q=free+sound+download+websites"));
        QVERIFY(!WebLinks::freeSoundSearch().toString().contains(QLatin1String("chrome"), Qt::CaseInsensitive));
    }

    // The project's own addresses and the web search service default to
    // placeholders that reach nobody's site and name no one's service; a
    // packager sets the real ones in the CMake cache.
    void builtInAddressesArePlaceholders()
    {
        QFile cmake(QStringLiteral(KLAVOLO_SOURCE_DIR "/CMakeLists.txt"));
        QVERIFY(cmake.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(cmake.readAll());
        const QRegularExpression setting(QStringLiteral(
            "set\\((KLAVOLO_(?:UPDATE_SERVICE|DOWNLOAD_SERVICE|PRODUCT_SERVICE|CATALOGUE_PAGE|DONATION_PAGE"
            "|SUPPORT_ADDRESS|SEARCH_SERVICE)) \"([^\"]*)\" CACHE"));
        QStringList seen;
        for (const QRegularExpressionMatch &m : setting.globalMatch(text)) {
            const QString value = m.captured(2);
            seen << m.captured(1);
            const QString host = value.contains(QLatin1Char('@')) ? value.section(QLatin1Char('@'), 1)
                                                                   : QUrl(value).host();
            QVERIFY2(host == QLatin1String("klavolo.example.org") || host.endsWith(QLatin1String(".klavolo.example.org")),
                     qPrintable(m.captured(1) + " " + value));
            QVERIFY2(!QUrl(value).hasQuery(), qPrintable(m.captured(1) + " " + value));
            QVERIFY2(!value.contains(QLatin1String("/mac/")), qPrintable(m.captured(1) + " " + value));
        }
        QCOMPARE(seen.size(), 7);
    }

    void checkAgainstALocalServer_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<QString>("shown");   // the informative text, empty: nothing shown
        QTest::addColumn<bool>("critical");
        const QByteArray newer = "<html><!-- release 014 --></html>";
        const QByteArray same = "<html><!-- release 013 --></html>";
        const QByteArray broken = "<html><!-- release 099 \xff --></html>";
        QTest::newRow("newer, manual") << newer << false << "An update found." << false;
        QTest::newRow("newer, automatic") << newer << true << "An update found." << false;
        QTest::newRow("same, manual") << same << false << "No updates found." << false;
        QTest::newRow("same, automatic") << same << true << "" << false;
        QTest::newRow("no marker, manual") << QByteArray("<html></html>") << false << "Internet access failed." << true;
        QTest::newRow("no marker, automatic") << QByteArray("<html></html>") << true << "" << false;
        QTest::newRow("cut short, manual") << QByteArray("<html><!-- release 0") << false << "Internet access failed." << true;
        QTest::newRow("cut short, automatic") << QByteArray("<html><!-- release 0") << true << "" << false;
        QTest::newRow("no digits, manual") << QByteArray("<!-- release abc") << false << "No updates found." << false;
        QTest::newRow("not UTF-8, manual") << broken << false << "Internet access failed." << true;
        QTest::newRow("not UTF-8, automatic") << broken << true << "" << false;
    }
    void checkAgainstALocalServer()
    {
        QFETCH(QByteArray, page);
        QFETCH(bool, automatic);
        QFETCH(QString, shown);
        QFETCH(bool, critical);
        PageServer server;
        server.page = page;
        TestFixture f;
        f.awake();
        Controller &c = *f.c;
        widgets().licensePanel->hide();
        c.updateCheckAndWebLinks().setCheckAddress(server.address());
        c.settingsToArrange().countDown = 0;
        if (automatic)
            programState().updateCheckStartsAtStartUp();
        else
            programState().updateCheckTold();
        Alerts::clearLog();
        const int playedBefore = played(c).size();
        c.updateCheckAndWebLinks().checkForUpdates();
        QCOMPARE(c.settings().countDown, 10);
        QTRY_VERIFY_WITH_TIMEOUT(!programState().updateCheckFromStartUp() && server.requests == 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty() ? !Alerts::log().isEmpty() : true, 5000);
        QTest::qWait(50);   // nothing more arrives
        if (shown.isEmpty()) {
            QVERIFY(Alerts::log().isEmpty());
            QCOMPARE(played(c).size(), playedBefore);
            return;
        }
        QCOMPARE(Alerts::log().size(), 1);
        const AlertContent alert = Alerts::log().first();
        QCOMPARE(alert.message, QStringLiteral("Checking for Updates:"));
        QCOMPARE(alert.informative, shown);
        QCOMPARE(alert.critical, critical);
        QCOMPARE(played(c).mid(playedBefore), QStringList{c.views().preferences->soundPopUp(SoundSlot::On)->currentText()});
        if (shown == QLatin1String("An update found."))
            QCOMPARE(alert.buttons, (QStringList{"Go to Download Page", "Remind later"}));
        QVERIFY(opened.isEmpty());   // "Remind later" changes nothing
    }

    void refusedConnection_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::newRow("manual") << false;
        QTest::newRow("automatic") << true;
    }
    void refusedConnection()
    {
        QFETCH(bool, automatic);
        TestFixture f;
        f.awake();
        Controller &c = *f.c;
        widgets().licensePanel->hide();
        c.updateCheckAndWebLinks().setCheckAddress(closedAddress());
        if (automatic)
            programState().updateCheckStartsAtStartUp();
        else
            programState().updateCheckTold();
        Alerts::clearLog();
        c.updateCheckAndWebLinks().checkForUpdates();
        QTRY_VERIFY_WITH_TIMEOUT(!programState().updateCheckFromStartUp(), 5000);
        if (automatic) {
            QTRY_VERIFY_WITH_TIMEOUT(true, 50);
            QVERIFY(Alerts::log().isEmpty());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(Alerts::log().size(), 1, 5000);
            QCOMPARE(Alerts::log().first().informative, QStringLiteral("Internet access failed."));
            QVERIFY(Alerts::log().first().critical);
        }
    }

    void noCheckWhileTheAgreementIsShown()
    {
        PageServer server;
        server.page = "<!-- release 099";
        TestFixture f;
        f.awake();
        Controller &c = *f.c;
        c.updateCheckAndWebLinks().setCheckAddress(server.address());
        widgets().licensePanel->show();
        c.settingsToArrange().countDown = 3;
        Alerts::clearLog();
        c.updateCheckAndWebLinks().checkForUpdates();
        QCOMPARE(c.settings().countDown, 10);
        QTest::qWait(100);
        QCOMPARE(server.requests, 0);
        QVERIFY(Alerts::log().isEmpty());
        widgets().licensePanel->hide();
    }

    void goToDownloadPage()
    {
        TestFixture f;
        f.awake();
        Controller &c = *f.c;
        c.updateCheckAndWebLinks().updateAnswered(Alerts::firstButton + 1);
        QVERIFY(opened.isEmpty());
        const int playedBefore = played(c).size();
        c.updateCheckAndWebLinks().updateAnswered(Alerts::firstButton);
        QCOMPARE(opened, QList<QUrl>{WebLinks::downloadPage()});
        QCOMPARE(played(c).mid(playedBefore), QStringList{c.views().preferences->soundPopUp(SoundSlot::Off)->currentText()});
    }

    void productPages_data()
    {
        QTest::addColumn<UpdateCheckAndWebLinks::WebPage>("webPage");
        QTest::addColumn<QUrl>("page");
        QTest::newRow("catalogue") << UpdateCheckAndWebLinks::WebPage::Catalogue << WebLinks::cataloguePage();
        QTest::newRow("product") << UpdateCheckAndWebLinks::WebPage::Product << WebLinks::productPage();
    }
    // Each web page item opens its own page (the wiring chooses it).
    void webPageItemsOpenTheirPages()
    {
        TestFixture f;
        f.start();
        const struct { const char *item; QUrl page; } items[] = {
            {"menuProductPage", WebLinks::productPage()},
            {"menuCatalogue", WebLinks::cataloguePage()},
        };
        for (const auto &i : items) {
            opened.clear();
            auto *item = widgets().window->findChild<QAction *>(QLatin1String(i.item));
            QVERIFY2(item, i.item);
            item->trigger();
            QCOMPARE(opened, QList<QUrl>{i.page});
        }
    }
    void productPages()
    {
        QFETCH(UpdateCheckAndWebLinks::WebPage, webPage);
        QFETCH(QUrl, page);
        TestFixture f;
        f.awake();
        const int playedBefore = played(*f.c).size();
        f.c->updateCheckAndWebLinks().goToWebPage(webPage);
        QCOMPARE(opened, QList<QUrl>{page});
        QCOMPARE(played(*f.c).size(), playedBefore);
    }

    void donation_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("Donate!") << Alerts::firstButton;
        QTest::newRow("Cancel") << Alerts::firstButton + 1;
    }
    void donation()
    {
        QFETCH(int, answer);
        TestFixture f;
        f.awake();
        Alerts::setResponder([answer](const AlertContent &) { return answer; });
        Alerts::clearLog();
        f.c->updateCheckAndWebLinks().offerDonation();
        QCOMPARE(Alerts::log().size(), 1);
        const AlertContent alert = Alerts::log().first();
        QCOMPARE(alert.message, QStringLiteral("To be able to donate, you must be online now\n\nDonate web page will be "
                                               "opened in your default web browser\nApplication will be terminated"));
        QCOMPARE(alert.buttons, (QStringList{"Donate!", "Cancel"}));
        QVERIFY(alert.critical);
        QCOMPARE(opened, answer == Alerts::firstButton ? QList<QUrl>{WebLinks::donationPage()} : QList<QUrl>{});
    }

    void supportAddressGoesToTheClipboard()
    {
        TestFixture f;
        f.awake();
        Controller &c = *f.c;
        QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
        Alerts::setResponder([](const AlertContent &) { return Alerts::firstButton; });
        Alerts::clearLog();
        const int playedBefore = played(c).size();
        c.updateCheckAndWebLinks().copySupportAddress();
        QCOMPARE(QGuiApplication::clipboard()->text(), WebLinks::supportAddress());
        QCOMPARE(Alerts::log().size(), 1);
        QCOMPARE(Alerts::log().first().message, QStringLiteral("Email address being copied.\n\nPaste it into your message!"));
        QVERIFY(!Alerts::log().first().critical);
        // The end sound, then the alert's end: the off sound.
        QCOMPARE(played(c).mid(playedBefore), (QStringList{c.views().preferences->soundPopUp(SoundSlot::End)->currentText(), c.views().preferences->soundPopUp(SoundSlot::Off)->currentText()}));
    }
};

// Qt's network library comes with the first update check, in the network
// module (first in this program, before any other check has loaded it).
void TestUpdateCheck::theFirstCheckLoadsTheNetworkModule()
{
    QCOMPARE(mapped("libklavolo_net"), QStringList());
    PageServer server;
    server.page = "<html><!-- release 014 --></html>";
    TestFixture f;
    f.awake();
    Controller &c = *f.c;
    widgets().licensePanel->hide();
    c.updateCheckAndWebLinks().setCheckAddress(server.address());
    programState().updateCheckTold();
    Alerts::clearLog();
    c.updateCheckAndWebLinks().checkForUpdates();
    QTRY_COMPARE_WITH_TIMEOUT(Alerts::log().size(), 1, 5000);
    QCOMPARE(Alerts::log().first().informative, QStringLiteral("An update found."));
    QCOMPARE(server.requests, 1);
    QCOMPARE(mapped("libklavolo_net").size(), 1);
}

// The program at rest, its window up and its single-instance socket
// listening, has mapped neither Qt's network library nor what that brings.
void TestUpdateCheck::theProgramStartsWithoutTheNetworkLibrary()
{
    QTemporaryDir home;
    QProcessEnvironment env = newUserEnvironment(home);
    env.insert("KLAVOLO_SOUND_OUTPUT", "none");
    QProcess program;
    QVERIFY(startedAtRest(program, KLAVOLO_BINARY, env, home));
    QVERIFY(!mapped("libQt6Core", program.processId()).isEmpty());   // the maps can be read
    for (const char *library : {"libQt6Network", "libklavolo_net", "libssl", "libgssapi_krb5", "libproxy"})
        QVERIFY2(mapped(library, program.processId()).isEmpty(), library);
    program.terminate();
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitCode(), 0);
}

KLAVOLO_TEST_MAIN(TestUpdateCheck)
} // namespace tst_updatecheck
#include "tst_updatecheck.moc"
