// Text import through the controller: the loader on files and pasted texts
// of every length, each way a text comes in (Import panel, a file opened from
// the desktop, the clipboard by menu and toolbar, a file dropped on the
// prompt) in both modes, the drag onto the prompt, abandoning a text, and what
// happens when the clipboard has lost its text, a drop is refused or "last
// import.rtf" cannot be written.  A pasted text comes back after a restart.

#include "tests/support/ControllerFixture.h"
#include "app/typing/LineStart.h"
#include "app/typing/TypingSession.h"
#include "app/lessons/CustomiseMode.h"
#include "app/lessons/LevelBook.h"
#include "app/Toolbar.h"
#include "program/ToolbarModel.h"
#include "app/ControlWiring.h"
#include "app/FileNotices.h"

#include "app/MainWindow.h"
#include "app/PromptField.h"
#include "app/SourceTextView.h"
#include "engine/TypingEngine.h"
#include "widgets/KeyButton.h"
#include "keyboard/KeyboardGeometry.h"
#include "widgets/Controls.h"
#include "widgets/Drawer.h"
#include "widgets/FileDialogs.h"
#include "text/Rtf.h"
#include "platform/SettingsStore.h"
#include "widgets/StyledTextField.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <cstdlib>
#include <sys/stat.h>

#include "tests/support/TestMain.h"

namespace tst_textimport {

namespace {

const QString foxText = QStringLiteral("The quick brown fox jumps over the lazy dog.");
// A text of several lines.
const QString longText = foxText + QStringLiteral(" Five wizards box jumpy quail. ") + foxText;

// Runs the timers in small steps until `done` holds (at most `seconds`).
bool until(const std::function<bool()> &done, double seconds = 10)
{
    for (double t = 0; t < seconds; t += 1.0 / 240) {
        if (done())
            return true;
        TimerDriver::advance(1.0 / 240);
    }
    return done();
}

bool typing() { return !programState().busy() && programState().lineBeingTyped() && !programState().customiseMode(); }
bool customising() { return programState().customiseMode() && !programState().busy(); }

void setClipboard(const QString &text) { QGuiApplication::clipboard()->setText(text); }

// The rows of a test made in either mode: "typing" and "customising".
void eitherMode()
{
    QTest::addColumn<bool>("customise");
    QTest::newRow("typing") << false;
    QTest::newRow("customising") << true;
}

// The rows of a test made for each of `ways` in, in either mode: "panel,
// typing", "panel, customising", ...
void eachWayInEitherMode(std::initializer_list<const char *> ways)
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("customise");
    for (const char *way : ways)
        for (bool customise : {false, true})
            QTest::addRow("%s, %s", way, customise ? "customising" : "typing") << QString(way) << customise;
}

// A clipboard whose text another program offers as bytes, converted at every
// read, as on the desktop; it counts the reads.
class OfferedText : public QMimeData {
public:
    explicit OfferedText(const QString &text) { setData(QStringLiteral("text/plain"), text.toUtf8()); }
    mutable int reads = 0;

protected:
    QVariant retrieveData(const QString &format, QMetaType type) const override
    {
        QVariant data = QMimeData::retrieveData(format, type);
        if (data.isValid() && format.startsWith(QLatin1String("text/plain")))
            ++reads;
        return data;
    }
};

// A clipboard that holds something, but no text.
void clipboardWithoutText()
{
    auto *data = new QMimeData;
    data->setData(QStringLiteral("image/png"), QByteArray("\x89PNG"));
    QGuiApplication::clipboard()->setMimeData(data);
}

QString writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        return {};
    return path;
}

QString readRtfText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? Rtf::read(f.readAll()).text : QString();
}

void press(Controller &c, int code)
{
    c.typingSession().enterKeystroke(KeyPress::make(code & 0xFF, uint32_t(code) & ~0xFFu));
}

void typeLine(Controller &c)
{
    const QList<int32_t> keys = c.typingLine().renderedLine().keys;
    for (int32_t code : keys)
        press(c, std::abs(code));
}

// A key press and release as the main window gets them (X keycode `scan`).
void pressOnWindow(Controller &c, quint32 scan)
{
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, 0, Qt::NoModifier, scan, 0, 0, QString());
        QApplication::sendEvent(static_cast<QObject *>(widgets().theTextField), &event);
    }
}

QList<int> litHalves(const Controller &c)
{
    QList<int> halves;
    for (int b = 0; b < widgets().selectionKeys.size(); ++b)
        if (KeyboardGeometry::isKeyHalf(b) && widgets().selectionKeys[b]->isEnabledTo(widgets().selectionKeys[b]->parentWidget()))
            halves.append(b);
    return halves;
}

// The desktop's list of recent files: each file's address with the
// applications that used it.
QMap<QString, QStringList> recentFiles()
{
    QMap<QString, QStringList> out;
    QFile file(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/recently-used.xbel");
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&file);
    QString href;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("bookmark"))
            out[href = xml.attributes().value(QLatin1String("href")).toString()];
        else if (xml.qualifiedName() == QLatin1String("bookmark:application"))
            out[href] << xml.attributes().value(QLatin1String("name")).toString();
    }
    return out;
}

QStringList messages()
{
    QStringList shown;
    for (const AlertContent &a : Alerts::log())
        shown << a.message;
    return shown;
}

// Sends a drag over the prompt field and drops it there.
struct Drag {
    QMimeData data;
    Qt::DropActions actions;
    Drag(const QStringList &files, Qt::DropActions offered) : actions(offered)
    {
        QList<QUrl> urls;
        for (const QString &f : files)
            urls << QUrl::fromLocalFile(f);
        data.setUrls(urls);
    }
    bool enter(QWidget *field)
    {
        QDragEnterEvent e(QPoint(5, 5), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &e);
        accepted = e.isAccepted() && e.dropAction() != Qt::IgnoreAction;
        return accepted;
    }
    // The drag's source is told that the drop would be taken.
    bool move(QWidget *field)
    {
        QDragMoveEvent e(QPoint(5, 5), actions, &data, Qt::LeftButton, Qt::NoModifier);
        e.setAccepted(accepted);
        QCoreApplication::sendEvent(field, &e);
        accepted = e.isAccepted() && e.dropAction() != Qt::IgnoreAction;
        return accepted;
    }
    void leave(QWidget *field)
    {
        QDragLeaveEvent e;
        QCoreApplication::sendEvent(field, &e);
    }
    bool drop(QWidget *field)
    {
        QDropEvent e(QPointF(5, 5), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &e);
        droppedAction = e.dropAction();
        return e.isAccepted();
    }
    bool accepted = false;   // the last answer to the enter, as Qt keeps it for the moves
    Qt::DropAction droppedAction = Qt::IgnoreAction;
};

// A controller typing a level line of level 4, the drawer open, the program
// launched.
struct Importing : ControllerFixture {
    QTemporaryDir files;
    QList<FileQuestion> panels;
    QString panelAnswer;

    Importing()
    {
        c->applicationDidFinishLaunching();
        widgets().window->show();
        c->settingsToArrange().drawerOpen = true;
        widgets().drawer->open();
        TimerDriver::runUntilIdle(2);
        PopUp::selectItemWithTag(widgets().levelMenu, 4);
        c->settingsToArrange().level = 4;
        widgets().metronomeStepper->setValue(0);
        c->lineStart().startNextLine();
        ready = until(typing);
        c->housekeeping().tick();   // the window classes' copies of the sound titles
        programState().chooseTypingPriority(0);   // Quantity: every key moves the cursor on
        FileDialogs::setResponder([this](const FileQuestion &panel) {
            panels << panel;
            return panelAnswer;
        });
        Alerts::clearLog();
        newSounds();
    }
    ~Importing() { FileDialogs::setResponder({}); }
    bool ready = false;

    QString rtf(const QString &name, const QString &text) { return writeFile(files.filePath(name), Rtf::write(text)); }
    QString sound(QComboBox *slot) const { return slot->currentText(); }
    bool enterCustomiseMode()
    {
        widgets().editButton->click();
        const bool entered = until(customising) && widgets().editButton->isChecked();
        newSounds();
        Alerts::clearLog();
        return entered;
    }
};

}

class TestTextImport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void loader_data();
    void loader();
    void waysIn_data();
    void waysIn();
    void importPanelAsksForAnRtfFile();
    void importPanelCancelled();
    void desktopOpenWhileLaunching();
    void desktopOpenWhileBusy();
    void dragOverThePrompt_data();
    void dragOverThePrompt();
    void refusedDropKeepsTheText_data();
    void refusedDropKeepsTheText();
    void theDropFrameLeavesTheSourceButtonAlone();
    void filesThatAreNoTextsAreRefusedUnread_data();
    void filesThatAreNoTextsAreRefusedUnread();
    void refusedImportKeepsTheLineBeingTyped_data();
    void refusedImportKeepsTheLineBeingTyped();
    void clipboardWithoutTextUndoesThePaste_data();
    void clipboardWithoutTextUndoesThePaste();
    void editButtonDuringAPastedTextTakesItAgain();
    void aPasteReadsTheClipboardOnce_data();
    void aPasteReadsTheClipboardOnce();
    void otherKindOfFileIsRefused_data();
    void otherKindOfFileIsRefused();
    void otherKindOfFileNamedAtLaunch();
    void pastedControlCharactersKeepWordsApart();
    void abandonText_data();
    void abandonText();
    void abandonTextOnlyWithAText();
    void importPanelOpensWhereTheLastTextLies();
    void unwritableLastImportIsTypedFromMemory();
    void pastedTextResumesAfterARestart();
};

void TestTextImport::init()
{
    setClipboard(QString());
}

void TestTextImport::cleanup()
{
}

// The loader on what each source gives: a file (through an open from the
// desktop) or the clipboard (through the Paste item), in the customise mode.
void TestTextImport::loader_data()
{
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("kind");     // "rtf": an RTF document of `text`; "raw": `text` as bytes; "none": no file; "folder"
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal");  // the sheet, empty when the text is taken

    QTest::newRow("file, 0 units") << false << "rtf" << "" << "The text file is empty";
    QTest::newRow("file, 1 unit") << false << "rtf" << "a" << "The text file is empty";
    QTest::newRow("file, 2 units") << false << "rtf" << "ab" << "";
    QTest::newRow("file, a text") << false << "rtf" << foxText << "";
    QTest::newRow("file, empty file") << false << "raw" << "" << "The text file is empty";
    QTest::newRow("file, blanks only") << false << "rtf" << "  \n\t " << "The text file is empty";
    QTest::newRow("file, unreadable") << false << "none" << "" << "The text file is empty";
    QTest::newRow("file, a folder") << false << "folder" << "" << "The file cannot be imported.";
    QTest::newRow("paste, 1 unit") << true << "" << "a" << "Nothing to paste";
    QTest::newRow("paste, 2 units") << true << "" << "ab" << "";
    QTest::newRow("paste, a text") << true << "" << foxText << "";
    QTest::newRow("paste, control characters only") << true << "" << "\x01\x02" << "Nothing to paste";
    QTest::newRow("paste, blanks only") << true << "" << " \n\t \r\n " << "Nothing to paste";
}

void TestTextImport::loader()
{
    QFETCH(bool, paste);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    Importing f;
    QVERIFY(f.ready);
    Controller &c = *f.c;
    // A text kept from an earlier paste is not lost by a refused one.
    const QString older = writeFile(TextImporter::lastImportPath(), Rtf::write(QStringLiteral("older text")));
    QVERIFY(!older.isEmpty());
    QVERIFY(f.enterCustomiseMode());
    c.importedText().setUpState([&](TextSource::State &st) { st.repeatContents = QStringLiteral(" word word word"); });

    QString path;
    if (!paste) {
        if (kind == "rtf")
            path = f.rtf("text.rtf", text);
        else if (kind == "raw")
            path = writeFile(f.files.filePath("text.rtf"), text.toUtf8());
        else if (kind == "folder")
            QVERIFY(QDir().mkpath(path = f.files.filePath("folder.rtf")));
        else
            path = f.files.filePath("gone.rtf");
        QVERIFY(c.applicationOpenFile(path));
    } else {
        setClipboard(text);
        widgets().menuPasteboard->setEnabled(true);
        widgets().menuPasteboard->trigger();
    }

    const bool taken = refusal.isEmpty();
    QCOMPARE(c.importedText().drop(), taken);
    QVERIFY(c.importedText().repeatContents().isEmpty());
    QVERIFY(!c.importedText().isWeb() || (paste && taken));
    QCOMPARE(messages(), taken ? QStringList() : QStringList{refusal});
    QCOMPARE(f.newSounds().contains(f.sound(c.views().preferences->soundPopUp(SoundSlot::Wrong))), !taken);
    if (taken) {
        QCOMPARE(c.importedText().fileContents(), text);
        QCOMPARE(c.importedText().fileEnd(), uint32_t(text.size()));
        QCOMPARE(widgets().findTextView->toPlainText(), text);
        QCOMPARE(c.levelBook().trainingSet().top, int16_t(1));
        QVERIFY(litHalves(c).isEmpty());
        QCOMPARE(importedText().importedFileName(), paste ? TextImporter::lastImportPath() : path);
        QCOMPARE(readRtfText(TextImporter::lastImportPath()), paste ? text : QStringLiteral("older text"));
    } else {
        QCOMPARE(readRtfText(TextImporter::lastImportPath()), QStringLiteral("older text"));
        if (!paste)
            QCOMPARE(importedText().importedFileName(), path);
    }

    // The mode is left; the first line comes from the text, at no level.
    QVERIFY(until(typing));
    QCOMPARE(c.importedText().drop() || c.importedText().lastString(), taken);
    if (taken) {
        QCOMPARE(c.settings().level, 0);
        QCOMPARE(PopUp::selectedTag(widgets().levelMenu), 0);
        QVERIFY(text.startsWith(c.engine().line().string.text));
    } else {
        QCOMPARE(c.settings().level, 4);
    }
}

// Each way in, in the typing mode (the customise mode is passed through) and
// in the customise mode: the flags on the way, and the first line of the text.
void TestTextImport::waysIn_data()
{
    eachWayInEitherMode({"panel", "desktop", "menu paste", "toolbar paste"});
    // A drop is taken in the customise mode only.
    QTest::newRow("drop, customising") << QStringLiteral("drop") << true;
}

void TestTextImport::waysIn()
{
    QFETCH(QString, way);
    QFETCH(bool, customise);
    Importing f;
    QVERIFY(f.ready);
    Controller &c = *f.c;
    if (customise)
        QVERIFY(f.enterCustomiseMode());
    importedText().setUpState([&](TextSource::State &st) { st.memoPos = 7; });
    const QString path = f.rtf("fox.rtf", longText);
    const bool paste = way.endsWith("paste");
    if (paste)
        setClipboard(longText);
    c.toolbar().followClipboard(paste);

    // Watch the way by which the loader is reached.
    QList<TextOrigin> posted;
    QObject watcher;
    QObject::connect(&c.textImporter(), &TextImporter::textLoading, &watcher, [&posted](TextOrigin origin) { posted << origin; });

    if (way == "panel") {
        f.panelAnswer = path;
        c.textImporter().openDocument();
    } else if (way == "desktop") {
        QVERIFY(c.applicationOpenFile(path));
    } else if (way == "menu paste") {
        widgets().menuPasteboard->setEnabled(true);
        widgets().menuPasteboard->trigger();
    } else if (way == "toolbar paste") {
        c.toolbar().validateVisibleItems();
        QVERIFY(c.toolbar().item(ToolbarModel::PasteToolbarItemIdentifier) && c.toolbar().item(ToolbarModel::PasteToolbarItemIdentifier)->isEnabled());
        c.toolbar().item(ToolbarModel::PasteToolbarItemIdentifier)->trigger();
    } else {
        Drag drag({path}, Qt::CopyAction | Qt::MoveAction);
        QVERIFY(drag.enter(widgets().displayString));
        QVERIFY(drag.drop(widgets().displayString));
        QCOMPARE(widgets().displayString->text().trimmed(), QStringLiteral("Succeeded"));
        QVERIFY(posted.isEmpty());   // the loader runs a moment later
        QVERIFY(until([&] { return !posted.isEmpty(); }, 0.05));
    }

    const TextOrigin expected = way == "panel" ? TextOrigin::ImportPanel : way == "desktop" ? TextOrigin::Desktop
                                : paste       ? TextOrigin::Clipboard
                                              : TextOrigin::Dropped;
    QVERIFY(!posted.isEmpty());
    QCOMPARE(posted.first(), customise ? expected : TextOrigin::PassThrough);
    QVERIFY(c.importedText().drop());
    QCOMPARE(c.importedText().isWeb(), paste);
    QCOMPARE(importedText().importedFileName(), paste ? TextImporter::lastImportPath() : path);
    QVERIFY(!c.importedText().inDock());   // a pass-through has left the mode again
    QVERIFY(!widgets().editButton->isChecked());
    QCOMPARE(c.toolbar().selectedItem(), QString());
    const QStringList sounds = f.newSounds();
    QVERIFY2(sounds.contains(f.sound(c.views().preferences->soundPopUp(SoundSlot::End))), qPrintable(sounds.join(',') + " / " + c.views().preferences->soundPopUp(SoundSlot::End)->currentText()));
    if (customise)   // a paste starts the text afresh; the others leave the position to the line builder
        QCOMPARE(importedText().textLineStart(), paste ? 0 : 7);

    QVERIFY(until(typing));
    QVERIFY(c.importedText().drop());
    QCOMPARE(importedText().textLineStart(), 0);
    QVERIFY(longText.startsWith(c.engine().line().string.text));
    QCOMPARE(PopUp::selectedTag(widgets().levelMenu), 0);
    QVERIFY(Alerts::log().isEmpty());

    // The desktop's list of recent files names the text's file (a pasted
    // text's is "last import.rtf"), used by Klavolo.
    QCOMPARE(recentFiles().value(QUrl::fromLocalFile(paste ? TextImporter::lastImportPath() : path).toString(QUrl::FullyEncoded)),
             QStringList{"Klavolo"});
}

void TestTextImport::importPanelAsksForAnRtfFile()
{
    Importing f;
    QVERIFY(f.ready);
    Controller &c = *f.c;
    f.panelAnswer = f.rtf("fox.rtf", foxText);
    c.settingsToArrange().windowIsTextured = false;
    c.toolbar().validateVisibleItems();
    c.toolbar().item(ToolbarModel::TextToolbarItemIdentifier)->trigger();
    QCOMPARE(f.panels.size(), 1);
    const FileQuestion &panel = f.panels.first();
    QCOMPARE(panel.title, QStringLiteral("Klavolo - Import a Text File"));
    QCOMPARE(panel.message, QStringLiteral("Import an RTF file as external exercise:"));
    QCOMPARE(panel.prompt, QStringLiteral("Import"));
    QCOMPARE(panel.types, QStringList{"rtf"});
    QVERIFY(!panel.save);
    QCOMPARE(panel.background, widgets().windowColorWell->color());
    // The toolbar item does not stay selected.
    QCOMPARE(c.toolbar().selectedItem(), QString());
    QCOMPARE(f.newSounds().mid(0, 2), (QStringList{f.sound(c.views().preferences->soundPopUp(SoundSlot::On)), f.sound(c.views().preferences->soundPopUp(SoundSlot::End))}));
    QVERIFY(c.importedText().lastString());   // the text's one line
}

void TestTextImport::importPanelCancelled()
{
    Importing f;
    QVERIFY(f.ready);
    Controller &c = *f.c;
    importedText().setUpState([&](TextSource::State &st) { st.fileName = QStringLiteral("/texts/running.rtf"); });
    const QString line = c.engine().line().string.text;
    f.panelAnswer.clear();
    c.textImporter().openDocument();
    QCOMPARE(f.newSounds(), (QStringList{f.sound(c.views().preferences->soundPopUp(SoundSlot::On)), f.sound(c.views().preferences->soundPopUp(SoundSlot::Off))}));
    QCOMPARE(importedText().importedFileName(), QStringLiteral("/texts/running.rtf"));
    QVERIFY(!c.importedText().drop() && typing());
    QCOMPARE(c.engine().line().string.text, line);
}

void TestTextImport::desktopOpenWhileLaunching()
{
    QTemporaryDir dir;
    const QString path = writeFile(dir.filePath("fox.rtf"), Rtf::write(foxText));
    ControllerFixture f;
    Controller &c = *f.c;
    QVERIFY(c.lifecycle().launching());
    QVERIFY(c.applicationOpenFile(path));
    // Only remembered: the first line loads it.
    QVERIFY(c.importedText().fileInDock());
    QCOMPARE(importedText().importedFileName(), path);
    QVERIFY(!c.importedText().drop() && c.importedText().fileContents().isEmpty() && !programState().customiseMode());
    QCOMPARE(f.newSounds(), QStringList{c.views().preferences->soundPopUp(SoundSlot::End)->currentText()});
    c.applicationDidFinishLaunching();
    c.lineStart().startNextLine();
    QVERIFY(c.importedText().lastString());   // the text's one line
    QCOMPARE(c.engine().line().string.text, foxText);
}

void TestTextImport::desktopOpenWhileBusy()
{
    Importing f;
    QVERIFY(f.ready);
    Controller &c = *f.c;
    programState().beginQuietBusySpell();
    importedText().setUpState([&](TextSource::State &st) { st.fileName = QStringLiteral("/texts/running.rtf"); });
    QVERIFY(c.applicationOpenFile(f.rtf("fox.rtf", foxText)));
    QCOMPARE(f.newSounds(), QStringList{f.sound(c.views().preferences->soundPopUp(SoundSlot::Wrong))});
    QCOMPARE(importedText().importedFileName(), QStringLiteral("/texts/running.rtf"));
    QVERIFY(!c.importedText().drop() && !c.importedText().inDock() && !programState().customiseMode());
}

// A drag is taken over the prompt only in the customise mode, with files, as
// a link or a copy.
void TestTextImport::dragOverThePrompt_data()
{
    QTest::addColumn<bool>("customise");
    QTest::addColumn<bool>("withFiles");
    QTest::addColumn<int>("actions");
    QTest::addColumn<int>("taken");   // the drop action answered, 0 when refused

    QTest::newRow("link") << true << true << int(Qt::LinkAction) << int(Qt::LinkAction);
    QTest::newRow("copy or move") << true << true << int(Qt::CopyAction | Qt::MoveAction) << int(Qt::CopyAction);
    QTest::newRow("all three") << true << true << int(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction)
                               << int(Qt::LinkAction);
    QTest::newRow("move only") << true << true << int(Qt::MoveAction) << 0;
    QTest::newRow("no files") << true << false << int(Qt::CopyAction) << 0;
    QTest::newRow("typing mode") << false << true << int(Qt::CopyAction | Qt::LinkAction) << 0;
}

void TestTextImport::dragOverThePrompt()
{
    QFETCH(bool, customise);
    QFETCH(bool, withFiles);
    QFETCH(int, actions);
    QFETCH(int, taken);
    Importing f;
    QVERIFY(f.ready);
    Controller &c = *f.c;
    if (customise)
        QVERIFY(f.enterCustomiseMode());
    const QString before = widgets().displayString->text();
    Drag drag(withFiles ? QStringList{f.rtf("fox.rtf", foxText)} : QStringList{}, Qt::DropActions(actions));
    if (!withFiles)
        drag.data.setText(foxText);

    QDragEnterEvent e(QPoint(5, 5), drag.actions, &drag.data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widgets().displayString, &e);
    QCOMPARE(e.isAccepted() ? int(e.dropAction()) : 0, taken);
    if (taken) {
        QCOMPARE(widgets().displayString->text().trimmed(), QStringLiteral("Drop it!"));
        QCOMPARE(widgets().displayString->frameShape(), QFrame::Box);
        QCOMPARE(f.newSounds(), QStringList{f.sound(c.views().preferences->soundPopUp(SoundSlot::Begin))});
        // Leaving brings the prompt back.
        drag.leave(widgets().displayString);
        QCOMPARE(widgets().displayString->text(), PromptField::prompt());
        QVERIFY(widgets().displayString->text().contains("(Ctrl+V)"));
        QCOMPARE(widgets().displayString->frameShape(), QFrame::NoFrame);
    } else {
        QCOMPARE(widgets().displayString->text(), before);
        QVERIFY(f.newSounds().isEmpty());
    }
}

// A drag of a file that is no RTF file by its name is refused while it is
// dragged, so that its source learns that the drop is not taken; let go over
// the field it is refused with a sheet, and the text being typed keeps its
// file.  Dragged away again, it leaves the field as it was.
void TestTextImport::refusedDropKeepsTheText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("letGoOverTheField");
    QTest::newRow("plain text") << "notes.txt" << true;
    QTest::newRow("capitals") << "NOTES.RTF" << true;
    QTest::newRow("rtfd") << "notes.rtfd" << true;
    QTest::newRow("no extension") << "notes" << true;
    QTest::newRow("plain text, dragged away") << "notes.txt" << false;
}

void TestTextImport::refusedDropKeepsTheText()
{
    QFETCH(QString, name);
    QFETCH(bool, letGoOverTheField);
    Importing f;
    QVERIFY(f.ready);
    Controller &c = *f.c;
    // A text is being typed; the customise mode is entered from it.
    const QString running = f.rtf("fox.rtf", longText);
    QVERIFY(c.applicationOpenFile(running));
    QVERIFY(until(typing));
    QVERIFY(f.enterCustomiseMode());
    QVERIFY(c.importedText().drop());
    QWidget *field = widgets().displayString;
    const QString prompt = widgets().displayString->text();

    const QString dropped = writeFile(f.files.filePath(name), Rtf::write(QStringLiteral("other text")));
    Drag drag({dropped}, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
    f.newSounds();
    // Refused while it is dragged: the field follows the drag (Qt gives its
    // moves and its end only to a widget that took its entry), but every move,
    // whose answer goes to the drag's source, refuses it.
    drag.enter(field);
    QVERIFY(!drag.move(field));
    QVERIFY(!drag.move(field));
    QCOMPARE(widgets().displayString->text(), prompt);
    QCOMPARE(widgets().displayString->frameShape(), QFrame::NoFrame);
    QVERIFY(f.newSounds().isEmpty());

    // The drag ends: let go with the pointer on the field, or away from it.
    const QPoint at = letGoOverTheField ? field->rect().center() : field->rect().bottomRight() + QPoint(40, 40);
    QCursor::setPos(field->mapToGlobal(at));
    drag.leave(field);
    QCOMPARE(importedText().importedFileName(), running);
    QVERIFY(!widgets().displayString->dropPending());
    QVERIFY(customising());
    if (letGoOverTheField) {
        QCOMPARE(f.newSounds(), (QStringList{f.sound(c.views().preferences->soundPopUp(SoundSlot::Wrong)), f.sound(c.views().preferences->soundPopUp(SoundSlot::Off))}));
        QCOMPARE(Alerts::log().size(), 1);
        const AlertContent sheet = Alerts::log().first();
        QCOMPARE(sheet.message, QStringLiteral("RTF-files are accepted only"));
        QCOMPARE(sheet.informative,
                 QStringLiteral("Save the text as RTF in a word processor, or copy it and use Paste Copied Text."));
        QVERIFY(sheet.critical);
        QCOMPARE(widgets().displayString->text(), PromptField::prompt());
    } else {
        QVERIFY(f.newSounds().isEmpty());
        QVERIFY(Alerts::log().isEmpty());
        QCOMPARE(widgets().displayString->text(), prompt);
    }
    QCOMPARE(widgets().displayString->frameShape(), QFrame::NoFrame);

    // A drop that comes all the same (a source that drops what was refused)
    // is refused, and says it took nothing.
    Alerts::clearLog();
    drag.enter(field);
    QVERIFY(!drag.drop(field));
    QCOMPARE(drag.droppedAction, Qt::IgnoreAction);
    QCOMPARE(messages(), QStringList{QStringLiteral("RTF-files are accepted only")});
    QCOMPARE(importedText().importedFileName(), running);

    // Leaving the mode goes on with the text, and a quit would keep it.
    c.customiseMode().customize();
    QVERIFY(until(typing));
    QVERIFY(c.importedText().drop() || c.importedText().lastString());
    QCOMPARE(importedText().importedFileName(), running);
}

// While a text is typed its Source button and title stay in the customise
// mode; the frame of a drag over the prompt ("Drop it!") is drawn clear of
// them, and the prompts still fit the field.
void TestTextImport::theDropFrameLeavesTheSourceButtonAlone()
{
    Importing f;
    QVERIFY(f.ready);
    Controller &c = *f.c;
    QVERIFY(c.applicationOpenFile(f.rtf("fox.rtf", longText)));
    QVERIFY(until(typing));
    QVERIFY(f.enterCustomiseMode());
    QWidget *content = widgets().window->centralWidget();
    QWidget *button = widgets().showSourceButton, *title = widgets().showSourceTitle;
    QVERIFY(button->isVisible() && title->isVisible());
    auto *field = static_cast<QLabel *>(widgets().displayString);
    // The prompts fit the field.
    for (const QString &prompt : {field->text(), PromptField::prompt()}) {
        QLabel probe(prompt);
        probe.setFont(field->font());
        probe.setWordWrap(true);
        QVERIFY2(probe.heightForWidth(field->width()) <= field->height(), qPrintable(prompt));
    }
    const QRect around = button->geometry() | title->geometry();
    const QImage before = content->grab(around).toImage();

    Drag drag({f.rtf("other.rtf", QStringLiteral("other text"))}, Qt::CopyAction);
    QVERIFY(drag.enter(field));
    QCOMPARE(field->text().trimmed(), QStringLiteral("Drop it!"));
    QCOMPARE(field->frameShape(), QFrame::Box);
    QVERIFY(!field->geometry().intersects(around));
    QCOMPARE(content->grab(around).toImage(), before);
    drag.leave(field);
}

// A file that is no regular file (a pipe nobody writes, a device, a folder)
// or larger than 64 MB is refused unread, with a sheet that says why, by
// every way a file comes in; the program does not stall on it and goes on
// with the level it was typing.
void TestTextImport::filesThatAreNoTextsAreRefusedUnread_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("says");
    for (const char *way : {"panel", "second start", "drop", "launch"})
        QTest::addRow("a named pipe, %s", way) << "pipe" << QString(way) << "is a named pipe";
    QTest::newRow("/dev/zero, second start") << "/dev/zero" << "second start" << "is a device";
    QTest::newRow("a link to /dev/zero, drop") << "link" << "drop" << "is a device";
    QTest::newRow("a folder, panel") << "folder" << "panel" << "is a folder";
    QTest::newRow("above 64 MB, second start") << "huge" << "second start" << "is larger than 64 MB";
    QTest::newRow("above 64 MB, launch") << "huge" << "launch" << "is larger than 64 MB";
}

void TestTextImport::filesThatAreNoTextsAreRefusedUnread()
{
    QFETCH(QString, kind);
    QFETCH(QString, way);
    QFETCH(QString, says);
    QTemporaryDir dir;
    QString path = dir.filePath("text.rtf");
    if (kind == "pipe") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "link") {
        QVERIFY(QFile::link("/dev/zero", path));
    } else if (kind == "folder") {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == "huge") {
        QVERIFY(!writeFile(path, Rtf::write(foxText)).isEmpty());
        QVERIFY(QFile::resize(path, qint64(64) * 1024 * 1024 + 1));
    } else {
        path = kind;
    }

    if (way == "launch") {
        // Named on the command line: the first line reads it, and the sheet
        // waits for the window.
        ControllerFixture f;
        Controller &c = *f.c;
        QVERIFY(c.applicationOpenFile(path));
        c.applicationDidFinishLaunching();
        c.lineStart().startNextLine();
        QVERIFY(!c.importedText().drop() && !c.importedText().lastString());
        QVERIFY(!c.engine().line().string.text.isEmpty());   // a level line
        QCOMPARE(c.fileNotices().pending().size(), 1);
        const FileNotices::Notice notice = c.fileNotices().pending().first();
        QCOMPARE(notice.message, QStringLiteral("The file cannot be imported."));
        QVERIFY2(notice.details.contains("\"text.rtf\" " + says), qPrintable(notice.details));
        return;
    }

    Importing f;
    QVERIFY(f.ready);
    Controller &c = *f.c;
    press(c, std::abs(c.typingLine().renderedLine().keys.value(0)));
    const QString line = c.engine().line().string.text;
    const uint32_t at = c.engine().keystrokeIndex();
    if (way == "panel") {
        f.panelAnswer = path;
        c.textImporter().openDocument();
    } else if (way == "second start") {
        c.handOver({path});
    } else {
        QVERIFY(f.enterCustomiseMode());
        Drag drag({path}, Qt::CopyAction);
        QVERIFY(drag.enter(widgets().displayString));
        QVERIFY(drag.drop(widgets().displayString));
    }
    QVERIFY(until([] { return !Alerts::log().isEmpty(); }, 1));
    QCOMPARE(Alerts::log().size(), 1);
    const AlertContent sheet = Alerts::log().first();
    QCOMPARE(sheet.message, QStringLiteral("The file cannot be imported."));
    QVERIFY2(sheet.informative.contains("\"" + QFileInfo(path).fileName() + "\" " + says), qPrintable(sheet.informative));
    QVERIFY(sheet.critical);
    QVERIFY(f.newSounds().contains(f.sound(c.views().preferences->soundPopUp(SoundSlot::Wrong))));
    // Back to the level; from the typing mode the line being typed goes on.
    QVERIFY(until(typing));
    QVERIFY(!c.importedText().drop() && !c.importedText().lastString());
    QCOMPARE(c.settings().level, 4);
    QVERIFY(!c.engine().line().string.text.isEmpty());
    if (way != "drop") {
        QCOMPARE(c.engine().line().string.text, line);
        QCOMPARE(c.engine().keystrokeIndex(), at);
    }
}

// A file the loader refuses (empty, one character, blanks alone, unreadable),
// chosen in the Import panel or opened from the desktop while a line is
// typed, or a paste of such a text, is refused with its sheet and changes
// nothing: the line being typed (a level's or a text's) goes on where it
// was, the text stays the one to resume.
void TestTextImport::refusedImportKeepsTheLineBeingTyped_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("content");   // "missing": no such file
    QTest::addColumn<bool>("textRunning");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("panel, empty, level line") << "panel" << "" << false << "The text file is empty";
    QTest::newRow("desktop, one character, level line") << "desktop" << "a" << false << "The text file is empty";
    QTest::newRow("panel, blanks only, text line") << "panel" << " \n\t " << true << "The text file is empty";
    QTest::newRow("desktop, missing, text line") << "desktop" << "missing" << true << "The text file is empty";
    QTest::newRow("menu paste, blanks only, level line") << "menu paste" << " \r\n\t " << false << "Nothing to paste";
    QTest::newRow("toolbar paste, one character, level line") << "toolbar paste" << "x" << false << "Nothing to paste";
    QTest::newRow("menu paste, control characters, text line") << "menu paste" << "\x01\x02" << true << "Nothing to paste";
}

void TestTextImport::refusedImportKeepsTheLineBeingTyped()
{
    QFETCH(QString, way);
    QFETCH(QString, content);
    QFETCH(bool, textRunning);
    QFETCH(QString, refusal);
    Importing f;
    QVERIFY(f.ready);
    Controller &c = *f.c;
    QString running;
    if (textRunning) {
        running = f.rtf("fox.rtf", longText);
        QVERIFY(c.applicationOpenFile(running));
        QVERIFY(until(typing));
        QVERIFY(c.importedText().drop());
    }
    // Half way into the line.
    press(c, std::abs(c.typingLine().renderedLine().keys.value(0)));
    press(c, std::abs(c.typingLine().renderedLine().keys.value(1)));
    const QString line = c.engine().line().string.text;
    const uint32_t at = c.engine().keystrokeIndex();
    QCOMPARE(at, 2u);
    const TextSource::State before = c.importedText().state();
    QList<TextOrigin> loaded;
    QObject watcher;
    QObject::connect(&c.textImporter(), &TextImporter::textLoading, &watcher, [&loaded](TextOrigin o) { loaded << o; });
    Alerts::clearLog();
    f.newSounds();

    const bool paste = way.endsWith("paste");
    const QString path = content == "missing" ? f.files.filePath("gone.rtf") : f.rtf("refused.rtf", content);
    if (paste) {
        setClipboard(content);
        c.toolbar().followClipboard(true);
        c.toolbar().validateVisibleItems();
        widgets().menuPasteboard->setEnabled(true);
        if (way == "menu paste")
            widgets().menuPasteboard->trigger();
        else
            c.toolbar().item(ToolbarModel::PasteToolbarItemIdentifier)->trigger();
    } else if (way == "panel") {
        f.panelAnswer = path;
        c.textImporter().openDocument();
    } else {
        QVERIFY(c.applicationOpenFile(path));
    }
    QCOMPARE(messages(), QStringList{refusal});
    if (paste) {
        // The command is undone: the program listens, the command stays offered.
        QVERIFY(!programState().busy());
        QVERIFY(widgets().menuPasteboard->isEnabled());
        QCOMPARE(c.toolbar().selectedItem(), QString());
    }
    QVERIFY(Alerts::log().first().critical);
    QVERIFY(f.newSounds().contains(f.sound(c.views().preferences->soundPopUp(SoundSlot::Wrong))));
    QVERIFY(loaded.isEmpty());   // no pass through the customise mode
    QVERIFY(typing());
    QCOMPARE(c.engine().line().string.text, line);
    QCOMPARE(c.engine().keystrokeIndex(), at);
    const TextSource::State after = c.importedText().state();
    QCOMPARE(after.fileName, before.fileName);
    QCOMPARE(after.fileContents, before.fileContents);
    QCOMPARE(after.drop, before.drop);
    QCOMPARE(after.isWeb, before.isWeb);
    QCOMPARE(after.memoPos, before.memoPos);
    QCOMPARE(after.filePos, before.filePos);
    QCOMPARE(c.settings().level, textRunning ? 0 : 4);
    // The line goes on with the next key.
    press(c, std::abs(c.typingLine().renderedLine().keys.value(2)));
    QCOMPARE(c.engine().keystrokeIndex(), at + 1);
}

// The clipboard lost its text between the housekeeping tick and the command:
// the command is undone, "Nothing to paste" says why, and keys work again.
void TestTextImport::clipboardWithoutTextUndoesThePaste_data()
{
    QTest::addColumn<bool>("customise");
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("typing, menu") << false << true;
    QTest::newRow("typing, toolbar") << false << false;
    QTest::newRow("customising, menu") << true << true;
}

void TestTextImport::clipboardWithoutTextUndoesThePaste()
{
    QFETCH(bool, customise);
    QFETCH(bool, fromMenu);
    Importing f;
    QVERIFY(f.ready);
    Controller &c = *f.c;
    if (customise)
        QVERIFY(f.enterCustomiseMode());
    widgets().menuPasteboard->setEnabled(true);
    c.toolbar().followClipboard(true);
    c.toolbar().validateVisibleItems();
    clipboardWithoutText();

    if (fromMenu)
        widgets().menuPasteboard->trigger();
    else
        c.toolbar().item(ToolbarModel::PasteToolbarItemIdentifier)->trigger();

    QVERIFY(!programState().busy());
    QVERIFY(widgets().menuPasteboard->isEnabled());
    QCOMPARE(c.toolbar().selectedItem(), QString());
    QVERIFY(!c.importedText().isWeb() && !c.importedText().inDock() && !c.importedText().drop());
    QCOMPARE(programState().customiseMode(), customise);
    QCOMPARE(messages(), QStringList{"Nothing to paste"});
    QCOMPARE(f.newSounds(), (QStringList{f.sound(c.views().preferences->soundPopUp(SoundSlot::Wrong)), f.sound(c.views().preferences->soundPopUp(SoundSlot::Off))}));

    // The program listens again: the key A (X keycode 38) is judged, or its
    // key half toggles.
    const QList<int> halves = litHalves(c);
    const uint32_t at = c.engine().keystrokeIndex();
    pressOnWindow(c, 38);
    if (customise)
        QVERIFY(litHalves(c) != halves);
    else
        QCOMPARE(c.engine().keystrokeIndex(), at + 1);
    // The housekeeping tick sees that the clipboard holds no text.
    c.housekeeping().tick();
    QVERIFY(!widgets().menuPasteboard->isEnabled());
}

// The edit button during the first line of a pasted text: the text in memory
// is taken again from its start and kept again, whatever the clipboard holds now.
void TestTextImport::editButtonDuringAPastedTextTakesItAgain()
{
    Importing f;
    QVERIFY(f.ready);
    Controller &c = *f.c;
    setClipboard(foxText);
    widgets().menuPasteboard->setEnabled(true);
    widgets().menuPasteboard->trigger();
    QVERIFY(until(typing));
    QVERIFY(c.importedText().isWeb());
    QFile::remove(TextImporter::lastImportPath());
    setClipboard(QStringLiteral("something else altogether"));
    press(c, std::abs(c.typingLine().renderedLine().keys.value(0)));

    c.customiseMode().customize();
    QVERIFY(c.importedText().drop());
    QCOMPARE(c.importedText().fileContents(), foxText);
    QCOMPARE(readRtfText(TextImporter::lastImportPath()), foxText);
    QVERIFY(until(typing));
    QCOMPARE(c.engine().keystrokeIndex(), 0u);
    QVERIFY(foxText.startsWith(c.engine().line().string.text));
}

// A paste reads the clipboard once, also where it passes through the
// customise mode on its way: a text of megabytes is taken and converted once.
void TestTextImport::aPasteReadsTheClipboardOnce_data() { eitherMode(); }

void TestTextImport::aPasteReadsTheClipboardOnce()
{
    QFETCH(bool, customise);
    Importing f;
    QVERIFY(f.ready);
    Controller &c = *f.c;
    if (customise)
        QVERIFY(f.enterCustomiseMode());
    auto *offered = new OfferedText(longText + QStringLiteral("\r\n") + foxText);
    QGuiApplication::clipboard()->setMimeData(offered);
    widgets().menuPasteboard->setEnabled(true);
    widgets().menuPasteboard->trigger();
    QVERIFY(until(typing));
    QCOMPARE(offered->reads, 1);
    QCOMPARE(c.importedText().fileContents(), longText + QStringLiteral("\n") + foxText);
    QCOMPARE(readRtfText(TextImporter::lastImportPath()), c.importedText().fileContents());
    QVERIFY(Alerts::log().isEmpty());
}

// A file of another kind than RTF (here a UTF-8 plain text), opened from the
// desktop or chosen in the Import panel, in either mode: a sheet says that
// RTF files are taken, and nothing else changes: the text being typed goes on
// where it was and stays the one to resume.
void TestTextImport::otherKindOfFileIsRefused_data()
{
    eachWayInEitherMode({"desktop", "panel"});
}

void TestTextImport::otherKindOfFileIsRefused()
{
    QFETCH(QString, way);
    QFETCH(bool, customise);
    Importing f;
    QVERIFY(f.ready);
    Controller &c = *f.c;
    const QString running = f.rtf("fox.rtf", longText + QStringLiteral(" ") + longText + QStringLiteral(" ") + longText);
    QVERIFY(c.applicationOpenFile(running));
    QVERIFY(until(typing));
    typeLine(c);
    press(c, 49);
    QVERIFY(until(typing));
    press(c, std::abs(c.typingLine().renderedLine().keys.value(0)));
    if (customise)
        QVERIFY(f.enterCustomiseMode());
    const TextSource::State before = c.importedText().state();
    QVERIFY(before.drop && before.memoPos > 0);
    const QString line = c.engine().line().string.text;
    const uint32_t at = c.engine().keystrokeIndex();
    Alerts::clearLog();
    f.newSounds();

    const QString notes = writeFile(f.files.filePath(QStringLiteral("notes.txt")),
                                    QStringLiteral("Grüße aus Köln: ein ganz gewöhnlicher Text.\n").toUtf8());
    if (way == "panel") {
        f.panelAnswer = notes;
        c.textImporter().openDocument();
    } else {
        QVERIFY(c.applicationOpenFile(notes));
    }

    QCOMPARE(messages(), QStringList{"RTF-files are accepted only"});
    QCOMPARE(Alerts::log().first().informative,
             QStringLiteral("Save the text as RTF in a word processor, or copy it and use Paste Copied Text."));
    QVERIFY(f.newSounds().contains(f.sound(c.views().preferences->soundPopUp(SoundSlot::Wrong))));
    const TextSource::State after = c.importedText().state();
    QCOMPARE(after.fileName, running);
    QCOMPARE(after.fileContents, before.fileContents);
    QCOMPARE(after.memoPos, before.memoPos);
    QCOMPARE(after.filePos, before.filePos);
    QVERIFY(after.drop && !after.isWeb);
    QCOMPARE(programState().customiseMode(), customise);
    if (customise) {
        QVERIFY(customising());
        c.customiseMode().customize();
        QVERIFY(until(typing));
    } else {
        QVERIFY(typing());
        QCOMPARE(c.engine().line().string.text, line);
        QCOMPARE(c.engine().keystrokeIndex(), at);
    }
    // The text stays the one to resume at the next start.
    QVERIFY(c.importedText().drop() || c.importedText().lastString());
    c.settingsKeeper().saveSettings();
    QCOMPARE(c.settingsStore()->stringForKey(QStringLiteral("MemoRTF")), running);
    QCOMPARE(int(c.settingsStore()->integerForKey(QStringLiteral("MemoPos"))), importedText().textLineStart());
}

// A plain text named on the command line beside a remembered text: the
// remembered text is resumed at its line, and the first line tells why the
// named file was not taken.
void TestTextImport::otherKindOfFileNamedAtLaunch()
{
    QTemporaryDir dir;
    const QString remembered = writeFile(dir.filePath("fox.rtf"), Rtf::write(longText));
    const QString notes = writeFile(dir.filePath("notes.txt"), QByteArray("Just a few plain words.\n"));
    const int start = int(longText.indexOf(QStringLiteral("Five")));
    ControllerFixture f("us", KeyboardType::ansi, {{"MemoRTF", remembered}, {"MemoPos", start}});
    Controller &c = *f.c;
    QVERIFY(c.lifecycle().launching());
    QVERIFY(c.applicationOpenFile(notes));
    QVERIFY(!c.importedText().fileInDock());
    c.applicationDidFinishLaunching();
    Alerts::clearLog();
    widgets().metronomeStepper->setValue(0);
    c.lineStart().startNextLine();
    QVERIFY(until(typing));
    QVERIFY(c.importedText().drop());
    QCOMPARE(importedText().importedFileName(), remembered);
    QCOMPARE(importedText().textLineStart(), start);
    QVERIFY2(c.engine().line().string.text.startsWith(QStringLiteral("Five wizards")), qPrintable(c.engine().line().string.text));
    QCOMPARE(messages(), QStringList{"RTF-files are accepted only"});
}

// A pasted text keeps its words apart where the clipboard holds a vertical
// tab or a form feed: each is a blank, in the text typed, in the source text
// and in the file kept for a restart.
void TestTextImport::pastedControlCharactersKeepWordsApart()
{
    Importing f;
    QVERIFY(f.ready);
    Controller &c = *f.c;
    setClipboard(QStringLiteral("alpha\vbeta\fgamma delta"));
    widgets().menuPasteboard->setEnabled(true);
    widgets().menuPasteboard->trigger();
    QVERIFY(until(typing));
    const QString text = QStringLiteral("alpha beta gamma delta");
    QCOMPARE(c.importedText().fileContents(), text);
    QCOMPARE(widgets().findTextView->toPlainText(), text);
    QCOMPARE(readRtfText(TextImporter::lastImportPath()), text);
    QCOMPARE(c.engine().line().string.text, text);
    QCOMPARE(c.typingLine().renderedLine().keys.count(49), 3);
}

void TestTextImport::abandonText_data() { eitherMode(); }

void TestTextImport::abandonText()
{
    QFETCH(bool, customise);
    Importing f;
    QVERIFY(f.ready);
    Controller &c = *f.c;
    setClipboard(foxText + QStringLiteral(" ") + foxText + QStringLiteral(" ") + foxText);
    widgets().menuPasteboard->setEnabled(true);
    widgets().menuPasteboard->trigger();
    QVERIFY(until(typing));
    typeLine(c);
    press(c, 49);
    QVERIFY(until(typing));
    QVERIFY(c.importedText().drop() && importedText().textLineStart() > 0);
    c.levelBook().setCounting(3, 2, true);
    c.importedText().setUpState([&](TextSource::State &st) { st.repeatContents = QStringLiteral(" fox fox fox"); });
    if (customise)
        QVERIFY(f.enterCustomiseMode());
    f.newSounds();

    auto *item = widgets().window->findChild<QAction *>(QStringLiteral("menuAbandonText"));
    QVERIFY(item && ControlWiring::handlerOf(item) == &TextImporter::abandonText);
    item->trigger();
    QCOMPARE(f.newSounds().value(0), f.sound(c.views().preferences->soundPopUp(SoundSlot::On)));
    QVERIFY(!c.importedText().drop() && !c.importedText().lastString() && !c.importedText().isWeb());
    QVERIFY(c.importedText().fileContents().isEmpty() && c.importedText().repeatContents().isEmpty());
    QVERIFY(importedText().importedFileName().isEmpty());
    QCOMPARE(importedText().textLineStart(), 0);
    QCOMPARE(c.importedText().fileEnd(), 0u);
    QCOMPARE(c.levelBook().levelInc(), 0);
    QCOMPARE(c.levelBook().ruleInc(), 0);
    QVERIFY(!c.levelBook().incLevel());
    // The customise mode switches: entered from typing, left to a level line.
    QCOMPARE(widgets().editButton->isChecked(), !customise);
    if (customise) {
        QVERIFY(until(typing));
        QVERIFY(!c.importedText().drop() && !c.importedText().lastString());
    } else {
        QVERIFY(until(customising));
    }
}

// "Abandon Text" can be chosen only while a text is imported.
void TestTextImport::abandonTextOnlyWithAText()
{
    Importing f;
    QVERIFY(f.ready);
    Controller &c = *f.c;
    QAction *item = widgets().window->findChild<QAction *>(QStringLiteral("menuAbandonText"));
    QVERIFY(item);
    QVERIFY(!c.importedText().drop() && !item->isEnabled());   // a level line
    setClipboard(longText);
    widgets().menuPasteboard->setEnabled(true);
    widgets().menuPasteboard->trigger();
    QVERIFY(until(typing));
    QVERIFY(c.importedText().drop() && item->isEnabled());
    item->trigger();
    QVERIFY(until(customising));
    QVERIFY(!item->isEnabled());
    c.customiseMode().customize();
    QVERIFY(until(typing));
    QVERIFY(!c.importedText().drop() && !item->isEnabled());
    // A text's last line: still a text until its end.
    QVERIFY(c.applicationOpenFile(f.rtf("fox.rtf", foxText)));
    QVERIFY(until(typing));
    QVERIFY(c.importedText().lastString() && item->isEnabled());
    typeLine(c);
    press(c, 49);
    QVERIFY(until(typing));
    QVERIFY(!c.importedText().drop() && !c.importedText().lastString() && !item->isEnabled());
}

// The Import panel opens in the folder of the last text taken from a file,
// and in the home folder before there is one (a pasted text's file does not count).
void TestTextImport::importPanelOpensWhereTheLastTextLies()
{
    Importing f;
    QVERIFY(f.ready);
    Controller &c = *f.c;
    c.textImporter().openDocument();
    QCOMPARE(f.panels.size(), 1);
    QCOMPARE(f.panels.last().folder, QDir::homePath());

    QVERIFY(QDir(f.files.path()).mkpath(QStringLiteral("texts")));
    const QString fox = writeFile(f.files.filePath(QStringLiteral("texts/fox.rtf")), Rtf::write(longText));
    QVERIFY(c.applicationOpenFile(fox));
    QVERIFY(until(typing));
    c.textImporter().openDocument();
    QCOMPARE(f.panels.last().folder, f.files.filePath(QStringLiteral("texts")));

    setClipboard(foxText);
    widgets().menuPasteboard->setEnabled(true);
    widgets().menuPasteboard->trigger();
    QVERIFY(until(typing));
    c.textImporter().openDocument();
    QCOMPARE(f.panels.last().folder, f.files.filePath(QStringLiteral("texts")));
}

// "last import.rtf" cannot be written: the pasted text is typed from memory
// and no file is remembered for the next start.
void TestTextImport::unwritableLastImportIsTypedFromMemory()
{
    Importing f;
    QVERIFY(f.ready);
    Controller &c = *f.c;
    QVERIFY(QDir().mkpath(TextImporter::lastImportPath()));   // a folder stands in its place
    setClipboard(longText);
    widgets().menuPasteboard->setEnabled(true);
    widgets().menuPasteboard->trigger();
    QVERIFY(c.importedText().drop() && c.importedText().isWeb());
    QVERIFY(importedText().importedFileName().isEmpty());
    QVERIFY(QFileInfo(TextImporter::lastImportPath()).isDir());
    QVERIFY(until(typing));
    QVERIFY(longText.startsWith(c.engine().line().string.text));
    c.settingsKeeper().saveSettings();
    QVERIFY(c.settingsStore()->stringForKey(QStringLiteral("MemoRTF")).isEmpty());
}

// A pasted text (with Windows line ends) is kept, typed a line on, and after
// a restart resumed at the line that was being typed.
void TestTextImport::pastedTextResumesAfterARestart()
{
    const QString pasted = QStringLiteral("First paragraph of the pasted text, long enough for a few lines.\r\n"
                                          "Second paragraph \u00e9t\u00e9 with \u201cquotes\u201d and more "
                                          "words after them.\r\nThird one ends it.");
    QTemporaryDir kept;
    QString keptPath, memoRTF, expectedLine;
    int memoPos = 0;
    {
        Importing f;
        QVERIFY(f.ready);
        Controller &c = *f.c;
        c.settingsToArrange().scrollingHorizontally = false;
        setClipboard(pasted);
        widgets().menuPasteboard->setEnabled(true);
        widgets().menuPasteboard->trigger();
        QVERIFY(until(typing));
        QCOMPARE(importedText().importedFileName(), TextImporter::lastImportPath());
        typeLine(c);
        press(c, 49);
        QVERIFY(until(typing));
        QVERIFY(c.importedText().drop());
        expectedLine = c.engine().line().string.text;
        c.settingsKeeper().saveSettings();
        c.settingsStore()->sync();
        memoRTF = c.settingsStore()->stringForKey(QStringLiteral("MemoRTF"));
        memoPos = int(c.settingsStore()->integerForKey(QStringLiteral("MemoPos")));
        QCOMPARE(memoRTF, TextImporter::lastImportPath());
        QVERIFY(memoPos > 0);
        QCOMPARE(readRtfText(memoRTF), c.importedText().fileContents());
        // The support folder goes with the fixture; the next start reads a copy.
        keptPath = kept.filePath(QStringLiteral("last import.rtf"));
        QVERIFY(QFile::copy(memoRTF, keptPath));
    }
    ControllerFixture g("us", KeyboardType::ansi,
                        {{"MemoRTF", keptPath}, {"MemoPos", memoPos}, {"ScrollingHorizontally", false}});
    Controller &c = *g.c;
    c.lineStart().startNextLine();
    QVERIFY(c.importedText().drop());
    QCOMPARE(importedText().textLineStart(), memoPos);
    QCOMPARE(c.engine().line().string.text, expectedLine);
}

KLAVOLO_TEST_MAIN(TestTextImport)
} // namespace tst_textimport
#include "tst_textimport.moc"
