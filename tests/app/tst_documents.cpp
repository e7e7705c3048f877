// The agreement panel, the help documents and the About window.
#include "tests/TestFixture.h"
#include "app/Documents.h"
#include "app/quit/QuitSequence.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextBrowser>

#include "app/MainWindow.h"
#include "widgets/Alert.h"
#include "widgets/FileDialogs.h"
#include "text/Rtf.h"
#include "platform/SoundOutput.h"
#include "platform/SoundPlayer.h"
#include "text/SoundSynth.h"
#include "tests/support/TestMain.h"

namespace tst_documents {

namespace {

const QString runningVersion = QString(KLAVOLO_VERSION " (" KLAVOLO_BUILD_NUMBER ")");

RecordingSoundOutput &output(Controller &c) { return static_cast<RecordingSoundOutput &>(c.sounds().player().output()); }
QStringList played(Controller &c) { return output(c).played(); }
// Every sound has come to its end (a sound still playing is not started again).
void quiet(Controller &c) { output(c).sounding.clear(); }

// A controller started on a new version: the agreement panel is up.
struct NewVersion : TestFixture {
    explicit NewVersion(const QVariantMap &stored = {{"VersionNumber", "0.1 (1)"}}) : TestFixture(stored)
    {
        c->startUp();
        settle();
    }
};

// The view shows the beginning of its document: the cursor at the start and
// the text scrolled to the top.
void verifyOpensAtTheTop(QTextBrowser *view)
{
    QVERIFY(view->isVisible());
    QApplication::processEvents();
    QCOMPARE(view->textCursor().position(), 0);
    QCOMPARE(view->verticalScrollBar()->value(), 0);
}

QString documentText(const QString &name, bool dark)
{
    QFile file(Documents::documentPath(name, dark));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return Rtf::read(file.readAll()).text;
}

}

class TestDocuments : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        TimerDriver::setManual(true);
        Alerts::clearLog();
    }
    void cleanup()
    {
        TimerDriver::setManual(false);
        FileDialogs::setResponder({});
        Alerts::setResponder({});
    }
    void everyDocumentReadsCleanly_data();
    void everyDocumentReadsCleanly();
    void acknowledgementsNameWhatPlaysTheSounds_data();
    void acknowledgementsNameWhatPlaysTheSounds();
    void acknowledgementsNameTheLinkedLibraries_data();
    void acknowledgementsNameTheLinkedLibraries();
    void howToAsksForTheKeyboardTypeAtStartUp_data();
    void howToAsksForTheKeyboardTypeAtStartUp();
    void newVersionShowsThePanelAndBuildsOnlyAfterAccept();
    void acceptedVersionSkipsThePanel();
    void quittingWhileThePanelIsOpen();
    void onlyAcceptAcceptsTheAgreement_data();
    void onlyAcceptAcceptsTheAgreement();
    void saveWritesTheText();
    void saveProposesAnRtfFile_data();
    void saveProposesAnRtfFile();
    void failingSaveAlerts();
    void cancelledSaveWritesNothing();
    void showHelpPicksTheDocument_data();
    void showHelpPicksTheDocument();
    void helpItemsShowTheirDocuments();
    void showAboutPlaysOnlyWhenHidden();
};

void TestDocuments::everyDocumentReadsCleanly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("dark");
    for (const char *name : {"Klavolo_license", "Acknowledgements", "how to"}) {
        QTest::newRow(name) << QString(name) << false;
        QTest::newRow(QByteArray(name).append(" dark").constData()) << QString(name) << true;
    }
}

void TestDocuments::everyDocumentReadsCleanly()
{
    QFETCH(QString, name);
    QFETCH(bool, dark);
    TestFixture f;
    QTextBrowser view;
    f.c->lifecycle().useDarkAppearance(dark);
    QVERIFY(f.c->documents().load(&view, name));
    QVERIFY(view.toPlainText().size() > 200);
    // Both variants say the same; only their colours differ.
    QCOMPARE(documentText(name, dark), documentText(name, !dark));
}

void TestDocuments::acknowledgementsNameWhatPlaysTheSounds_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// The sounds are played through libpulse; Qt plays none of them.
void TestDocuments::acknowledgementsNameWhatPlaysTheSounds()
{
    QFETCH(bool, dark);
    const QStringList lines = documentText(QStringLiteral("Acknowledgements"), dark).split(u'\n', Qt::SkipEmptyParts);
    auto paragraphOf = [&lines](const QString &heading) {
        const qsizetype at = lines.indexOf(heading);
        return at >= 0 && at + 1 < lines.size() ? lines.at(at + 1) : QString();
    };
    const QString qt = paragraphOf(QStringLiteral("Qt")), pulse = paragraphOf(QStringLiteral("libpulse"));
    QVERIFY2(qt.startsWith(QLatin1String("The application framework")), qPrintable(qt));
    QVERIFY2(!qt.contains(QLatin1String("sound"), Qt::CaseInsensitive), qPrintable(qt));
    QVERIFY2(pulse.contains(QLatin1String("plays the sounds")), qPrintable(pulse));
}

void TestDocuments::acknowledgementsNameTheLinkedLibraries_data()
{
    QTest::addColumn<QString>("module");    // as the build finds it
    QTest::addColumn<QString>("heading");   // in the Acknowledgements
    QTest::addColumn<QString>("says");      // in the paragraph below it
    QTest::addColumn<bool>("dark");
    const struct { const char *module, *heading, *says; } libraries[] = {
        {"glib-2.0", "GLib", "list of recent files"}, {"libpulse", "libpulse", "plays the sounds"},
        {"sndfile", "libsndfile", "sound files"},     {"libplist-2.0", "libplist", "property lists"},
        {"xkbcommon", "libxkbcommon", "keyboard layouts"}, {"qpdf", "qpdf", "PDF"}};
    for (const auto &l : libraries)
        for (bool dark : {false, true})
            QTest::addRow("%s%s", l.heading, dark ? ", dark" : "") << QString(l.module) << QString(l.heading)
                                                                   << QString(l.says) << dark;
}

// Every library the program links is named in the Acknowledgements, in both
// appearances, with what it does for the program.
void TestDocuments::acknowledgementsNameTheLinkedLibraries()
{
    QFETCH(QString, module);
    QFETCH(QString, heading);
    QFETCH(QString, says);
    QFETCH(bool, dark);
    QFile cmake(QStringLiteral(KLAVOLO_SOURCE_DIR "/CMakeLists.txt"));
    QVERIFY(cmake.open(QIODevice::ReadOnly | QIODevice::Text));
    QVERIFY2(QString::fromUtf8(cmake.readAll()).contains(module), qPrintable(module));
    const QStringList lines = documentText(QStringLiteral("Acknowledgements"), dark).split(u'\n', Qt::SkipEmptyParts);
    const qsizetype at = lines.indexOf(heading);
    QVERIFY2(at >= 0 && at + 1 < lines.size(), qPrintable(lines.join(QLatin1String(" | "))));
    QVERIFY2(lines.at(at + 1).contains(says, Qt::CaseInsensitive), qPrintable(lines.at(at + 1)));
}

void TestDocuments::howToAsksForTheKeyboardTypeAtStartUp_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// The preferences have no keyboard-type control: the guide says where the
// type comes from (the question at the first start, kept for the next ones,
// the View menu's command, or the XKB model).
void TestDocuments::howToAsksForTheKeyboardTypeAtStartUp()
{
    QFETCH(bool, dark);
    const QString text = documentText(QStringLiteral("how to"), dark);
    QVERIFY(text.contains(QLatin1String("Keyboard type")));
    QVERIFY2(!text.contains(QLatin1String("preferences"), Qt::CaseInsensitive), qPrintable(text));
    for (const char *model : {"pc104", "jp106"})
        QVERIFY2(text.contains(QLatin1String(model)), model);
    QVERIFY(text.contains(QLatin1String("asks for it when it starts for the first time")));
    QVERIFY(text.contains(QStringLiteral("View > Keyboard Type\u2026")));
}

void TestDocuments::newVersionShowsThePanelAndBuildsOnlyAfterAccept()
{
    NewVersion f({{"VersionNumber", "0.1 (1)"}, {"SUCheckAtStartup", false}});
    Controller &c = *f.c;
    QVERIFY(widgets().licensePanel->isVisible());
    QVERIFY(c.documents().showsAboutAtStartUp());
    QVERIFY(!widgets().window->isVisible());
    QVERIFY(widgets().scrollTextView->toPlainText().contains("GNU General Public License"));
    QVERIFY(widgets().scrollTextView->verticalScrollBar()->maximum() > 0);   // longer than the panel
    verifyOpensAtTheTop(widgets().scrollTextView);
    QVERIFY(drawerView().visualKeys().isEmpty());   // start-up waits for the user
    // A new agreement switches the update check at start-up on again, stored at once.
    QVERIFY(c.settings().checkAtStartup);
    QCOMPARE(widgets().checkAtStartup->checkedId(), 1);
    SettingsStore stored(SettingsStore::defaultFilePath());
    QCOMPARE(stored.boolForKey("SUCheckAtStartup"), true);
    QCOMPARE(played(c), QStringList{c.views().preferences->soundPopUp(SoundSlot::On)->currentText()});

    c.documents().acceptAgreement();
    QVERIFY(!widgets().licensePanel->isVisible());
    QVERIFY(widgets().window->isVisible());
    QVERIFY(widgets().theAboutWindow->isVisible());
    QCOMPARE(drawerView().visualKeys().size(), 71);
    QCOMPARE(played(c).last(), c.views().preferences->soundPopUp(SoundSlot::Off)->currentText());
    // Acceptance is kept at once: a run that then ends abnormally keeps it.
    QCOMPARE(SettingsStore(SettingsStore::defaultFilePath()).stringForKey("VersionNumber"), runningVersion);
    QVERIFY(c.lifecycle().agreementAccepted());
}

void TestDocuments::acceptedVersionSkipsThePanel()
{
    TestFixture f({{"VersionNumber", runningVersion}});
    f.start();
    QVERIFY(!widgets().licensePanel->isVisible());
    QVERIFY(!f.c->documents().showsAboutAtStartUp() || widgets().theAboutWindow);
    QCOMPARE(drawerView().visualKeys().size(), 71);
}

void TestDocuments::quittingWhileThePanelIsOpen()
{
    NewVersion f;
    QVERIFY(widgets().licensePanel->isVisible());
    QCOMPARE(f.c->quitSequence().applicationShouldTerminate(nullptr), TerminateReply::Now);
    SettingsStore stored(SettingsStore::defaultFilePath());
    QCOMPARE(stored.stringForKey("VersionNumber"), QString());   // shown again next time
    QCOMPARE(stored.boolForKey("ForcedQuit"), false);
    widgets().licensePanel->hide();
}

void TestDocuments::onlyAcceptAcceptsTheAgreement_data()
{
    QTest::addColumn<bool>("chooser");   // the keyboard type is asked (else the agreement is up, then hidden)
    QTest::newRow("quit at the keyboard-type question") << true;
    QTest::newRow("quit once the agreement went away") << false;
}

// A quit before the Accept (also one that saves every setting, as a quit while
// busy does) leaves the agreement to be offered at the next start.
void TestDocuments::onlyAcceptAcceptsTheAgreement()
{
    QFETCH(bool, chooser);
    TestFixture f({{"VersionNumber", QString()}}, "us", chooser ? KeyboardType::undetermined : KeyboardType::iso);
    f.start();
    Controller &c = *f.c;
    QCOMPARE(widgets().panel->isVisible(), chooser);
    widgets().licensePanel->hide();
    QVERIFY(!c.lifecycle().agreementAccepted());
    QCOMPARE(c.quitSequence().applicationShouldTerminate(nullptr), TerminateReply::Now);
    SettingsStore stored(SettingsStore::defaultFilePath());
    QCOMPARE(stored.stringForKey("VersionNumber"), QString());
    QCOMPARE(stored.boolForKey("ForcedQuit"), false);
    widgets().panel->hide();
}

void TestDocuments::saveWritesTheText()
{
    NewVersion f;
    const QString path = f.home.filePath("my license");   // the name exactly as chosen
    QList<FileQuestion> panels;
    FileDialogs::setResponder([&](const FileQuestion &p) {
        panels << p;
        return path;
    });
    quiet(*f.c);
    f.c->documents().saveAgreement();
    QCOMPARE(panels.size(), 1);
    QCOMPARE(panels[0].title, QString("Klavolo - Save License"));
    QCOMPARE(panels[0].message, QString("Save license as:"));
    QVERIFY(panels[0].save);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const Rtf::Document saved = Rtf::read(file.readAll());
    QVERIFY2(saved.ok(), qPrintable(saved.error));
    QCOMPARE(saved.text, widgets().scrollTextView->toPlainText());
    // The styles are saved with the text: the headings stay bold.
    const Rtf::Document shown = Rtf::fromTextDocument(*widgets().scrollTextView->document());
    QCOMPARE(saved.runs, shown.runs);
    QStringList bold;
    for (const Rtf::Run &run : saved.runs)
        if (run.style.bold)
            bold << saved.text.mid(run.start, run.length);
    QVERIFY2(bold.contains("Klavolo License Agreement") && bold.contains("In short"), qPrintable(bold.join('|')));
    QVERIFY(Alerts::log().isEmpty());
    QCOMPARE(played(*f.c).mid(played(*f.c).size() - 2),
             (QStringList{f.c->views().preferences->soundPopUp(SoundSlot::On)->currentText(), f.c->views().preferences->soundPopUp(SoundSlot::End)->currentText()}));
    QVERIFY(widgets().licensePanel->isVisible());
    widgets().licensePanel->hide();
}

void TestDocuments::saveProposesAnRtfFile_data()
{
    QTest::addColumn<bool>("documentsFolder");
    QTest::newRow("no documents folder") << false;
    QTest::newRow("a documents folder") << true;
}

// The save panel, as the user sees it, opens in the documents folder (in the
// home folder where there is none) and proposes the agreement as an RTF
// file: a folder that does not exist would be offered as the file's name.
void TestDocuments::saveProposesAnRtfFile()
{
    QFETCH(bool, documentsFolder);
    NewVersion f;
    QTemporaryDir home;
    const QByteArray ownHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    const auto restoreHome = qScopeGuard([&ownHome] { qputenv("HOME", ownHome); });
    const QString folder = documentsFolder ? home.filePath(QStringLiteral("Documents")) : home.path();
    if (documentsFolder)
        QVERIFY(QDir().mkdir(folder));

    QString shownFolder, shownName;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto *panel = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!panel)
            return;
        shown = true;
        shownFolder = panel->directory().absolutePath();
        if (auto *name = panel->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            shownName = name->text();
        panel->reject();
    });
    quiet(*f.c);
    f.c->documents().saveAgreement();
    QVERIFY(shown);
    QCOMPARE(shownFolder, QDir(folder).absolutePath());
    QCOMPARE(shownName, QStringLiteral("Klavolo License Agreement.rtf"));
    QCOMPARE(QDir(home.path()).entryList(QDir::Files), QStringList());   // cancelled: nothing written
    widgets().licensePanel->hide();
}

void TestDocuments::failingSaveAlerts()
{
    NewVersion f;
    const QString path = f.home.filePath("no such folder/license.rtf");
    FileDialogs::setResponder([&](const FileQuestion &) { return path; });
    Alerts::setResponder([](const AlertContent &) { return Alerts::firstButton; });
    quiet(*f.c);
    f.c->documents().saveAgreement();
    QVERIFY(!QFile::exists(path));
    QCOMPARE(Alerts::log().size(), 1);
    const QString message = Alerts::log().at(0).message;
    QVERIFY2(message.startsWith("Cannot save file '" + path + "': "), qPrintable(message));
    QVERIFY2(message.size() > path.size() + 22, qPrintable(message));   // the reason follows
    QCOMPARE(Alerts::log().at(0).buttons, QStringList{"OK"});
    QCOMPARE(played(*f.c).last(), f.c->views().preferences->soundPopUp(SoundSlot::Wrong)->currentText());
    QVERIFY(widgets().licensePanel->isVisible());   // the panel stays open
    widgets().licensePanel->hide();
}

void TestDocuments::cancelledSaveWritesNothing()
{
    NewVersion f;
    FileDialogs::setResponder([](const FileQuestion &) { return QString(); });
    quiet(*f.c);
    const QStringList before = played(*f.c);
    f.c->documents().saveAgreement();
    QCOMPARE(played(*f.c).mid(before.size()), (QStringList{f.c->views().preferences->soundPopUp(SoundSlot::On)->currentText(), f.c->views().preferences->soundPopUp(SoundSlot::Off)->currentText()}));
    QVERIFY(Alerts::log().isEmpty());
    widgets().licensePanel->hide();
}

void TestDocuments::showHelpPicksTheDocument_data()
{
    QTest::addColumn<Documents::Help>("help");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("document");
    QTest::newRow("agreement") << Documents::Help::Agreement << false << "Klavolo_license";
    QTest::newRow("agreement dark") << Documents::Help::Agreement << true << "Klavolo_license";
    QTest::newRow("acknowledgements") << Documents::Help::Acknowledgements << false << "Acknowledgements";
    QTest::newRow("acknowledgements dark") << Documents::Help::Acknowledgements << true << "Acknowledgements";
    QTest::newRow("how to") << Documents::Help::HowTo << false << "how to";
    QTest::newRow("how to dark") << Documents::Help::HowTo << true << "how to";
    QTest::newRow("as before keeps the content") << Documents::Help::AsBefore << false << "";
}

void TestDocuments::showHelpPicksTheDocument()
{
    QFETCH(Documents::Help, help);
    QFETCH(bool, dark);
    QFETCH(QString, document);
    TestFixture f;
    f.start();
    Controller &c = *f.c;
    c.lifecycle().useDarkAppearance(dark);
    widgets().theAboutWindow->show();
    widgets().showView->setPlainText("before");
    c.documents().showHelp(help);
    QVERIFY(widgets().showRTFPanel->isVisible());
    QVERIFY(!widgets().theAboutWindow->isVisible());
    QCOMPARE(played(c).last(), c.views().preferences->soundPopUp(SoundSlot::On)->currentText());
    if (document.isEmpty()) {
        QCOMPARE(widgets().showView->toPlainText(), QString("before"));
    } else {
        QCOMPARE(widgets().showView->toPlainText(), documentText(document, dark));
        verifyOpensAtTheTop(widgets().showView);
        // The variant shows in the colour of its text.
        QTextCursor cursor(widgets().showView->document());
        cursor.setPosition(1);
        const QColor ink = cursor.charFormat().foreground().color();
        QVERIFY2(dark ? ink.lightness() > 128 : ink.lightness() < 128, qPrintable(ink.name()));
    }
    widgets().showRTFPanel->hide();
}

// Each help item shows its own document (the wiring chooses it).
void TestDocuments::helpItemsShowTheirDocuments()
{
    TestFixture f;
    f.start();
    f.c->lifecycle().useDarkAppearance(false);
    const struct { const char *item; const char *document; } items[] = {
        {"menuHowTo", "how to"},
        {"menuLicense", "Klavolo_license"},
        {"menuAcknowledgements", "Acknowledgements"},
    };
    for (const auto &i : items) {
        widgets().showView->setPlainText("before");
        auto *item = widgets().window->findChild<QAction *>(QLatin1String(i.item));
        QVERIFY2(item, i.item);
        item->trigger();
        QVERIFY2(widgets().showRTFPanel->isVisible(), i.item);
        QCOMPARE(widgets().showView->toPlainText(), documentText(QLatin1String(i.document), false));
        widgets().showRTFPanel->hide();
    }
}

void TestDocuments::showAboutPlaysOnlyWhenHidden()
{
    TestFixture f;
    f.start();
    Controller &c = *f.c;
    widgets().theAboutWindow->hide();
    quiet(c);
    const int before = int(played(c).size());
    c.documents().showAbout();
    QVERIFY(widgets().theAboutWindow->isVisible());
    QCOMPARE(played(c).mid(before), QStringList{SoundSynth::aboutSoundName()});
    quiet(c);
    c.documents().showAbout();   // already visible: no sound
    QCOMPARE(int(played(c).size()), before + 1);
    widgets().theAboutWindow->hide();
}

KLAVOLO_TEST_MAIN(TestDocuments)
} // namespace tst_documents
#include "tst_documents.moc"
