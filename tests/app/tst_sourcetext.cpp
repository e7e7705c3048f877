// The source-text panel through the controller: opening and closing with the
// window's height, labels and menu item, and the toolbar rule of every
// operation that closes it; a passage applied as the next line's start, or the
// sheet when nothing is marked; keys refused in the view; the focus colours;
// Ctrl+X reaching the menu item from the view while other text fields keep
// Cut where they have a selection; a paste into the view making the pasted
// text the imported text while an edit elsewhere changes nothing; the apply
// button dead in the customise mode and while the program is busy; a text of
// a few megabytes.

#include "tests/support/ControllerFixture.h"
#include "app/typing/LineStart.h"
#include "app/typing/TypingSession.h"
#include "app/lessons/CustomiseMode.h"
#include "app/Toolbar.h"
#include "app/quit/ClosingAnimation.h"

#include "app/MainWindow.h"
#include "app/SourceTextView.h"
#include "engine/TypingEngine.h"
#include "widgets/Appearance.h"
#include "widgets/KeyButton.h"
#include "text/Rtf.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextBrowser>
#include <QTextCursor>
#include <QToolBar>

#include <algorithm>

#include "tests/support/TestMain.h"

namespace tst_sourcetext {

namespace {

const QString foxText = QStringLiteral(
    "The quick brown fox jumps over the lazy dog while five wizards box jumpy quail, "
    "and a pack of my box with five dozen liquor jugs waits by the gate of the old town.");

constexpr int openHeight = 440;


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

void press(Controller &c, int code)
{
    c.typingSession().enterKeystroke(KeyPress::make(code & 0xFF, uint32_t(code) & ~0xFFu));
}

// Types the line right and closes it with Space.
void finishLine(Controller &c)
{
    const QList<int32_t> keys = c.typingLine().renderedLine().keys;
    for (int32_t code : keys)
        press(c, std::abs(code));
    press(c, 49);
}

bool panelOpen(const Controller &c) { return !widgets().findTextView->isHidden(); }

// The widget that has, or gets when its window is active, the keyboard focus.
bool focused(const QWidget *w) { return w->window()->focusWidget() == w; }

QColor background(const QWidget *label) { return label->palette().color(QPalette::Window); }
const QColor red = QColor::fromRgbF(0.9f, 0, 0, 1);
const QColor green = QColor::fromRgbF(0, 0.5f, 0, 1);

// What the window and the toolbar do while an operation runs: the toolbar
// hidden or shown, and each step of the window's resize (seen by the view,
// which the window's content carries along), with the window's fixed size
// at every step.
struct ResizeProbe : QObject {
    Controller &c;
    QStringList log;
    QList<int> heights;
    bool alwaysFixed = true;
    explicit ResizeProbe(Controller &controller) : c(controller)
    {
        widgets().findTextView->installEventFilter(this);
        c.toolbar().bar()->installEventFilter(this);
    }
    ~ResizeProbe() override
    {
        widgets().findTextView->removeEventFilter(this);
        c.toolbar().bar()->removeEventFilter(this);
    }
    void note(const QString &what)
    {
        if (log.isEmpty() || log.last() != what)
            log << what;
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == c.toolbar().bar() && event->type() == QEvent::Hide)
            note(QStringLiteral("hide"));
        else if (watched == c.toolbar().bar() && event->type() == QEvent::Show)
            note(QStringLiteral("show"));
        else if (watched == widgets().findTextView && event->type() == QEvent::Resize) {
            const QSize fixed = widgets().window->minimumSize();
            if (fixed != widgets().window->maximumSize() || fixed != widgets().window->size())
                alwaysFixed = false;
            heights << widgets().window->height();
            note(QStringLiteral("resize"));
        }
        return false;
    }
};

// A controller typing the first line of an imported text, the panel open
// (every line of a text opens it), the toolbar shown, the window on screen.
struct TextRunning : ControllerFixture {
    QTemporaryDir files;
    bool ready = false;

    // `rtf`: the document of the text as it is to be read, when not the
    // program's own RTF of `text`.
    explicit TextRunning(const QString &text = foxText, const QByteArray &rtf = {})
        : ControllerFixture("us", KeyboardType::ansi, {{"ScrollingHorizontally", false}, {"MetronomeFrequence", 0}})
    {
        c->applicationDidFinishLaunching();
        widgets().window->show();
        // The window's normal frame, as the start-up fade takes it.
        c->toolbar().bar()->hide();
        c->lifecycle().rememberNormalWindowFrame(widgets().window->geometry());
        c->toolbar().setShowsAgain(true);
        const QString path = files.filePath(QStringLiteral("text.rtf"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(rtf.isEmpty() ? Rtf::write(text) : rtf) < 0)
            return;
        f.close();
        c->importedText().setUpState([&](TextSource::State &st) { st.memoRTF = path; });
        c->lineStart().startNextLine();
        ready = until(typing) && c->importedText().drop() && panelOpen(*c) && !c->toolbar().bar()->isHidden();
        programState().chooseTypingPriority(0);
        c->housekeeping().tick();   // the window classes' copies of the sound titles
        Alerts::clearLog();
        newSounds();
    }

    // The height of the window without its toolbar.
    int height() const { return widgets().window->height() - (c->toolbar().bar()->isHidden() ? 0 : c->toolbar().bar()->height()); }
    QString sound(QComboBox *slot) const { return slot->currentText(); }

    // The view holds the keyboard focus (the window active).
    bool focusView()
    {
        widgets().window->activateWindow();
        if (!QTest::qWaitForWindowActive(widgets().window))
            return false;
        widgets().findTextView->setFocus(Qt::MouseFocusReason);
        return widgets().findTextView->hasFocus();
    }

    // Marks [start, start + length) of the text, as a drag of the mouse does.
    void mark(int start, int length) { widgets().findTextView->setSelection(start, start + length); }

    struct Snapshot {
        QString fileContents, viewText, line;
        uint32_t fileEnd, keystrokeIndex;
        int32_t filePos, memoPos;
        bool drop, lastString, isFound;
        bool operator==(const Snapshot &) const = default;
    };
    Snapshot snapshot() const
    {
        return {c->importedText().fileContents(), widgets().findTextView->toPlainText(), c->engine().line().string.text, c->importedText().fileEnd(), c->engine().keystrokeIndex(),
                importedText().textReadPosition(), importedText().textLineStart(), c->importedText().drop(), c->importedText().lastString(), c->importedText().isFound()};
    }
};

// The box of the view's picture drawn in the selection's colour, in the
// viewport's coordinates (empty when nothing is drawn so).
QRect highlighted(QAbstractScrollArea *view)
{
    const QImage shot = view->grab().toImage();
    const QRect area = view->viewport()->geometry();
    const QRgb active = view->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    const QRgb inactive = view->palette().color(QPalette::Inactive, QPalette::Highlight).rgb();
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            if (pixel == active || pixel == inactive)
                box |= QRect(x - area.left(), y - area.top(), 1, 1);
        }
    return box;
}

// How many pixels of `rect` (viewport coordinates) the view draws in another
// colour than its background and the selection's: its text's ink.
int inkIn(QAbstractScrollArea *view, const QRect &rect)
{
    const QImage shot = view->grab().toImage();
    const QRect area = rect.translated(view->viewport()->geometry().topLeft()) & view->viewport()->geometry();
    const QList<QRgb> plain = {view->palette().color(QPalette::Active, QPalette::Base).rgb(),
                               view->palette().color(QPalette::Active, QPalette::Highlight).rgb(),
                               view->palette().color(QPalette::Inactive, QPalette::Highlight).rgb()};
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ink += !plain.contains(shot.pixel(x, y));
    return ink;
}

QStringList messages()
{
    QStringList shown;
    for (const AlertContent &a : Alerts::log())
        shown << a.message;
    return shown;
}

}

class TestSourceText : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void openAndClose();
    void theViewShowsTheThumbsOfThePalette();
    void toolbarRuleOfEveryCloser_data();
    void toolbarRuleOfEveryCloser();
    void apply_data();
    void apply();
    void applyWithoutAMark_data();
    void applyWithoutAMark();
    void applyIsDeadInTheCustomiseModeAndWhileBusy_data();
    void applyIsDeadInTheCustomiseModeAndWhileBusy();
    void keysInTheViewAreRefused_data();
    void keysInTheViewAreRefused();
    void focusColours();
    void ctrlXReachesTheMenuItem_data();
    void ctrlXReachesTheMenuItem();
    void windowsLineEndsSelectAndApplyInPlace();
    void pasteIntoTheView_data();
    void pasteIntoTheView();
    void aPastedTextOpensWithItsLineSelected_data();
    void aPastedTextOpensWithItsLineSelected();
    void editsElsewhereChangeNothing();
    void textOfSomeMegabytes();
    void theViewSharesTheTextsString();
    void theViewDrawsTheTextAndMarksTheLine();
    void aDragOfTheMouseMarksText_data();
    void aDragOfTheMouseMarksText();
    void aTextOfMegabytesIsLaidOutWhereInSight_data();
    void aTextOfMegabytesIsLaidOutWhereInSight();
};

void TestSourceText::init()
{
    QGuiApplication::clipboard()->clear();
}

void TestSourceText::cleanup()
{
}

// The view's scroll thumbs, given while it is closed (as at the start, and
// when the appearance changes), are those of the palette then when it opens.
void TestSourceText::theViewShowsTheThumbsOfThePalette()
{
    const auto thumbs = [] {
        QTextBrowser probe;   // a plain view takes its thumbs at once
        Appearance::showScrollThumbs(&probe);
        return probe.verticalScrollBar()->styleSheet();
    };
    TextRunning f;
    QVERIFY(f.ready);
    Controller &c = *f.c;
    QStringList seen;
    for (bool dark : {false, true}) {
        widgets().showSourceButton->click();
        QVERIFY(!panelOpen(c));
        Appearance::usePalette(dark);
        Appearance::showScrollThumbs(widgets().findTextView);
        widgets().menuSource->trigger();
        QVERIFY(panelOpen(c));
        const QString expected = thumbs();
        QVERIFY(!expected.isEmpty());
        QCOMPARE(widgets().findTextView->verticalScrollBar()->styleSheet(), expected);
        QCOMPARE(widgets().findTextView->horizontalScrollBar()->styleSheet(), expected);
        seen << expected;
    }
    QVERIFY(seen[0] != seen[1]);
    Appearance::usePalette(false);
}

// The button (or the menu item) closes an open panel and opens a closed one:
// the window's height, the labels, the title and the menu item follow, the
// current line is selected in the view, the typing line keeps the focus.
void TestSourceText::openAndClose()
{
    TextRunning f;
    QVERIFY(f.ready);
    Controller &c = *f.c;
    QCOMPARE(f.height(), openHeight);
    QCOMPARE(widgets().showSourceTitle->text(), QStringLiteral("Hide source text ->"));
    QVERIFY(widgets().menuSource->isChecked() && widgets().menuSource->isEnabled() && widgets().showSourceButton->isChecked());
    QCOMPARE(widgets().findTextView->selectedText(),
             foxText.mid(importedText().textLineStart(), importedText().textReadPosition() - importedText().textLineStart()));

    for (int round = 0; round < 2; ++round) {
        // Closed by the button.
        widgets().showSourceButton->click();
        QVERIFY(!panelOpen(c));
        QVERIFY(widgets().theSelectTextField->isHidden() && widgets().theApplyTextField->isHidden() && widgets().theRoundButton->isHidden());
        QCOMPARE(f.height(), c.lifecycle().normalWindowFrame().height());
        QCOMPARE(widgets().window->width(), c.lifecycle().normalWindowFrame().width());
        QCOMPARE(widgets().showSourceTitle->text(), QStringLiteral("Show source text ->"));
        QVERIFY(!widgets().menuSource->isChecked() && widgets().menuSource->isEnabled() && !widgets().showSourceButton->isChecked());
        QVERIFY(widgets().showSourceButton->isEnabled() && !widgets().showSourceButton->isHidden());
        QCOMPARE(f.newSounds(), QStringList{f.sound(c.views().preferences->soundPopUp(SoundSlot::Off))});
        QVERIFY(focused(widgets().theTextField));
        QVERIFY(!programState().busy());

        // Opened by the menu item.
        widgets().menuSource->trigger();
        QVERIFY(panelOpen(c));
        QVERIFY(!widgets().theSelectTextField->isHidden() && !widgets().theApplyTextField->isHidden()
                && !widgets().theRoundButton->isHidden());
        QCOMPARE(f.height(), openHeight);
        QCOMPARE(widgets().window->width(), c.lifecycle().normalWindowFrame().width());
        QCOMPARE(widgets().showSourceTitle->text(), QStringLiteral("Hide source text ->"));
        QVERIFY(widgets().menuSource->isChecked() && widgets().showSourceButton->isChecked());
        QCOMPARE(f.newSounds(), QStringList{f.sound(c.views().preferences->soundPopUp(SoundSlot::On))});
        QVERIFY(focused(widgets().theTextField));
        QCOMPARE(background(widgets().theSelectTextField), green);
        QVERIFY(!widgets().theRoundButton->isEnabled());
        // The view and its row lie in the room the window grew by.
        const QRect content = widgets().window->centralWidget()->rect();
        for (QWidget *w : std::initializer_list<QWidget *>{widgets().findTextView, widgets().theSelectTextField,
                                                           widgets().theApplyTextField, widgets().theRoundButton}) {
            QVERIFY2(content.contains(w->geometry()), qPrintable(w->objectName()));
            QVERIFY2(w->geometry().top() >= widgets().viewString->geometry().bottom(), qPrintable(w->objectName()));
        }
        QVERIFY(widgets().findTextView->height() > 50);
        QCOMPARE(widgets().findTextView->selectedText(),
                 foxText.mid(importedText().textLineStart(), importedText().textReadPosition() - importedText().textLineStart()));
        QVERIFY(!programState().busy());
    }

    // Typing goes on with the panel open: the next line opens nothing anew.
    finishLine(c);
    QVERIFY(until(typing));
    QVERIFY(panelOpen(c));
    QCOMPARE(f.height(), openHeight);
}

// Who closes the panel decides whether the toolbar leaves the window during
// the resize; the window always ends at the height of the normal frame (its
// toolbar aside), its fixed size following every step.
void TestSourceText::toolbarRuleOfEveryCloser_data()
{
    QTest::addColumn<QString>("closer");
    QTest::addColumn<bool>("toolbarShown");
    QTest::addColumn<bool>("resetBefore");
    QTest::addColumn<bool>("customise");
    QTest::addColumn<QStringList>("log");        // the toolbar and the window, in their order
    QTest::addColumn<bool>("resetAfter");

    const QStringList hiddenAround{"hide", "resize", "show"};
    const QStringList resizeOnly{"resize"};
    const QStringList resizeThenShow{"resize", "show"};

    QTest::newRow("button closes, toolbar shown") << "button" << true << false << false << hiddenAround << false;
    QTest::newRow("button closes, toolbar hidden") << "button" << false << false << false << resizeOnly << false;
    QTest::newRow("button closes, toolbar hidden, to be shown")
        << "button" << false << true << false << resizeThenShow << false;
    QTest::newRow("button closes, toolbar shown, to be shown")
        << "button" << true << true << false << resizeOnly << false;
    QTest::newRow("button opens, toolbar shown") << "open" << true << false << false << hiddenAround << false;
    QTest::newRow("button opens, toolbar hidden, to be shown")
        << "open" << false << true << false << resizeThenShow << false;
    QTest::newRow("line builder, toolbar shown") << "builder" << true << false << false << hiddenAround << false;
    QTest::newRow("line builder, toolbar hidden, to be shown")
        << "builder" << false << true << false << resizeOnly << false;
    QTest::newRow("line builder in the customise mode") << "builder" << true << false << true << resizeOnly << false;
    QTest::newRow("customise prelude, toolbar shown") << "prelude" << true << false << false << hiddenAround << false;
    QTest::newRow("customise prelude in the customise mode")
        << "prelude" << true << false << true << resizeOnly << false;
    QTest::newRow("loader after a refused text, customise mode")
        << "loader" << true << false << true << hiddenAround << false;
    QTest::newRow("closing animation") << "closing" << true << false << false << QStringList{"hide", "resize"}
                                       << true;
}

void TestSourceText::toolbarRuleOfEveryCloser()
{
    QFETCH(QString, closer);
    QFETCH(bool, toolbarShown);
    QFETCH(bool, resetBefore);
    QFETCH(bool, customise);
    QFETCH(QStringList, log);
    QFETCH(bool, resetAfter);
    TextRunning f;
    QVERIFY(f.ready);
    Controller &c = *f.c;
    if (closer == "open") {
        widgets().showSourceButton->click();
        QVERIFY(!panelOpen(c));
    }
    c.toolbar().bar()->setVisible(toolbarShown);
    widgets().menuShowToolbar->setChecked(toolbarShown);
    c.toolbar().setShowsAgain(resetBefore);
    if (customise)
        programState().enterCustomiseMode();
    else
        programState().leaveCustomiseMode();
    if (closer != "button" && closer != "open") {
        // Level mode comes back: nothing of the text is pending.
        c.importedText().setUpState([&](TextSource::State &st) { st.drop = false; });
        c.importedText().setUpState([&](TextSource::State &st) { st.lastString = false; });
        c.importedText().setUpState([&](TextSource::State &st) { st.isFound = false; });
    }

    ResizeProbe probe(c);
    if (closer == "button" || closer == "open") {
        widgets().showSourceButton->click();
    } else if (closer == "builder") {
        c.lineStart().startNextLine();
    } else if (closer == "prelude") {
        c.customiseMode().customisePrelude();
    } else if (closer == "loader") {
        importedText().setUpState([&](TextSource::State &st) { st.fileName = f.files.filePath(QStringLiteral("gone.rtf")); });
        c.importedText().setUpState([&](TextSource::State &st) { st.isWeb = false; });
        c.textImporter().loadText(TextOrigin::ImportPanel);
        QCOMPARE(messages(), QStringList{"The text file is empty"});
    } else if (closer == "closing") {
        c.closingAnimation().start();
    }
    QCOMPARE(panelOpen(c), closer == "open");
    // What the operation did around the resize (a loader goes on into the
    // customise mode afterwards).
    QStringList seen = probe.log;
    if (closer == "loader")
        seen = seen.mid(0, log.size());
    QCOMPARE(seen, log);
    QVERIFY(probe.alwaysFixed);
    // Animated: steps between the two heights, one way.
    QVERIFY(probe.heights.size() > 2);
    QVERIFY(std::is_sorted(probe.heights.begin(), probe.heights.end())
            || std::is_sorted(probe.heights.rbegin(), probe.heights.rend()));
    QCOMPARE(f.height(), closer == "open" ? openHeight : c.lifecycle().normalWindowFrame().height());
    QCOMPARE(c.toolbar().showsAgain(), resetAfter);
    // (The closing animation takes the toolbar away for good and leaves its
    // menu item as the user set it: that is what is stored.)
    if (closer != "closing")
        QCOMPARE(widgets().menuShowToolbar->isChecked(), !c.toolbar().bar()->isHidden());
    if (!panelOpen(c))
        QVERIFY(widgets().theSelectTextField->isHidden() && widgets().theApplyTextField->isHidden() && widgets().theRoundButton->isHidden());
}

// A marked passage starts the next line at its first character; its end is of
// no use.  The line being typed is given up.
void TestSourceText::apply_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("lineStart");

    const int quick = int(foxText.indexOf(QStringLiteral("quick")));
    const int wizards = int(foxText.indexOf(QStringLiteral("wizards")));
    QTest::newRow("inside a word") << wizards + 3 << 5 << "ards box";
    QTest::newRow("a word of the current line") << quick << 5 << "quick brown";
    QTest::newRow("a passage over several lines") << wizards << 100 << "wizards box";
    QTest::newRow("backwards") << quick + 5 << -5 << "quick brown";
    QTest::newRow("the text's last character") << int(foxText.size()) - 1 << 1 << ".";
}

void TestSourceText::apply()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, lineStart);
    TextRunning f;
    QVERIFY(f.ready);
    Controller &c = *f.c;
    press(c, c.typingLine().renderedLine().keys.at(0));   // a little typed already
    QVERIFY(f.focusView());
    QVERIFY(widgets().theRoundButton->isEnabled());
    f.newSounds();
    f.mark(start, length);
    widgets().theRoundButton->click();

    QVERIFY(Alerts::log().isEmpty());
    QVERIFY(f.newSounds().contains(f.sound(c.views().preferences->soundPopUp(SoundSlot::End))));
    // Busy while the next line comes: a second apply does nothing.
    QVERIFY(programState().busy() && !widgets().theRoundButton->isEnabled() && !widgets().menuSource->isEnabled());
    const QPointer<TickAnimation> slide = c.lifecycle().runningAnimation();
    QVERIFY(slide && slide->isRunning());
    c.sourceTextPanel().findApply();
    QCOMPARE(c.lifecycle().runningAnimation(), slide);
    // The resting labels: the finger digits, nothing else.
    for (int b = 0; b < 70; ++b) {
        const QString title = drawerView().visualKeys()[b]->title();
        QVERIFY2(title.isEmpty() || QStringLiteral("12345").contains(title), qPrintable(QString::number(b)));
    }
    QVERIFY(until(typing));
    const int chosen = std::min(start, start + length);
    QCOMPARE(importedText().textLineStart(), chosen);
    QVERIFY(!c.importedText().isFound());
    QVERIFY(c.importedText().drop() || c.importedText().lastString());
    QVERIFY2(c.engine().line().string.text.startsWith(lineStart), qPrintable(c.engine().line().string.text));
    QCOMPARE(c.engine().keystrokeIndex(), 0u);
    QVERIFY(panelOpen(c));
    QCOMPARE(widgets().findTextView->selectedText(),
             foxText.mid(importedText().textLineStart(), importedText().textReadPosition() - importedText().textLineStart()));
    QVERIFY(importedText().textReadPosition() <= int(c.importedText().fileEnd()) && c.importedText().fileEnd() == uint32_t(c.importedText().fileContents().size()));
    QVERIFY(focused(widgets().theTextField));
}

// Apply with nothing marked: the current line is selected again and a sheet
// asks for a mark; its answers.
void TestSourceText::applyWithoutAMark_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Continue selection") << 1000;
    QTest::newRow("Cancel selection") << 1001;
}

void TestSourceText::applyWithoutAMark()
{
    QFETCH(int, answer);
    TextRunning f;
    QVERIFY(f.ready);
    Controller &c = *f.c;
    QVERIFY(f.focusView());
    f.mark(10, 0);   // a click without dragging
    const auto before = f.snapshot();
    Alerts::setResponder([answer](const AlertContent &) { return answer; });
    widgets().theRoundButton->click();

    const QList<AlertContent> shown = Alerts::log();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].message, QStringLiteral("Nothing is selected\n\nMark any part in the text using the mouse"));
    QCOMPARE(shown[0].buttons, (QStringList{"Continue selection", "Cancel selection"}));
    QVERIFY(shown[0].critical);
    QCOMPARE(f.newSounds(), (QStringList{f.sound(c.views().preferences->soundPopUp(SoundSlot::Wrong)), f.sound(answer == 1000 ? c.views().preferences->soundPopUp(SoundSlot::Off) : c.views().preferences->soundPopUp(SoundSlot::End))}));
    QCOMPARE(widgets().findTextView->selectedText(),
             foxText.mid(importedText().textLineStart(), importedText().textReadPosition() - importedText().textLineStart()));
    QCOMPARE(f.snapshot(), before);
    QVERIFY(!c.lifecycle().runningAnimation() || !c.lifecycle().runningAnimation()->isRunning());   // no new line
    QCOMPARE(focused(widgets().findTextView), answer == 1000);
    QCOMPARE(focused(widgets().theTextField), answer != 1000);
}

// A new start in the middle of a mode switch or an animation would start a
// line there: in the customise mode and while busy the button is off and the
// action does nothing.
void TestSourceText::applyIsDeadInTheCustomiseModeAndWhileBusy_data()
{
    QTest::addColumn<bool>("customise");
    QTest::addColumn<bool>("busy");
    QTest::newRow("customise mode") << true << false;
    QTest::newRow("busy") << false << true;
    QTest::newRow("both") << true << true;
}

void TestSourceText::applyIsDeadInTheCustomiseModeAndWhileBusy()
{
    QFETCH(bool, customise);
    QFETCH(bool, busy);
    TextRunning f;
    QVERIFY(f.ready);
    Controller &c = *f.c;
    if (customise)
        programState().enterCustomiseMode();
    else
        programState().leaveCustomiseMode();
    if (busy)
        programState().beginQuietBusySpell();
    else
        programState().endQuietBusySpell();
    QVERIFY(f.focusView());
    QCOMPARE(background(widgets().theApplyTextField), red);
    QVERIFY(!widgets().theRoundButton->isEnabled());
    f.mark(20, 4);
    const auto before = f.snapshot();
    c.sourceTextPanel().findApply();
    QCOMPARE(f.snapshot(), before);
    QVERIFY(f.newSounds().isEmpty());
    QVERIFY(Alerts::log().isEmpty());
    QVERIFY(!c.lifecycle().runningAnimation() || !c.lifecycle().runningAnimation()->isRunning());

    // The customise prelude turns the button off while the view has the focus.
    programState().leaveCustomiseMode();
    programState().endQuietBusySpell();
    widgets().findTextView->clearFocus();
    QVERIFY(f.focusView());
    QVERIFY(widgets().theRoundButton->isEnabled());
    c.customiseMode().customisePrelude();
    QVERIFY(!widgets().theRoundButton->isEnabled());
}

// Every key that reaches the view is refused with a sheet and changes
// nothing; a modifier alone is no key, and while the program is busy keys go
// nowhere.
void TestSourceText::keysInTheViewAreRefused_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("sheet");

    QTest::newRow("a letter, Continue") << int(Qt::Key_A) << 0 << false << 1000 << true;
    QTest::newRow("a letter, Cancel") << int(Qt::Key_A) << 0 << false << 1001 << true;
    QTest::newRow("Return") << int(Qt::Key_Return) << 0 << false << 1000 << true;
    QTest::newRow("an arrow") << int(Qt::Key_Down) << 0 << false << 1000 << true;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << false << 1001 << true;
    QTest::newRow("Delete") << int(Qt::Key_Backspace) << 0 << false << 1000 << true;
    QTest::newRow("Ctrl+C (no menu item)") << int(Qt::Key_C) << int(Qt::ControlModifier) << false << 1000 << true;
    QTest::newRow("Shift alone") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << false << 1000 << false;
    QTest::newRow("Control alone") << int(Qt::Key_Control) << int(Qt::ControlModifier) << false << 1000 << false;
    QTest::newRow("a letter while busy") << int(Qt::Key_A) << 0 << true << 1000 << false;
}

void TestSourceText::keysInTheViewAreRefused()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, busy);
    QFETCH(int, answer);
    QFETCH(bool, sheet);
    TextRunning f;
    QVERIFY(f.ready);
    Controller &c = *f.c;
    QVERIFY(f.focusView());
    f.mark(30, 6);
    const auto before = f.snapshot();
    if (busy)
        programState().beginQuietBusySpell();
    else
        programState().endQuietBusySpell();
    Alerts::setResponder([answer](const AlertContent &) { return answer; });
    QTest::keyClick(widgets().findTextView, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    programState().endQuietBusySpell();

    QCOMPARE(f.snapshot(), before);
    QCOMPARE(c.engine().keystrokeIndex(), before.keystrokeIndex);
    if (!sheet) {
        QVERIFY(Alerts::log().isEmpty());
        QVERIFY(f.newSounds().isEmpty());
        QCOMPARE(widgets().findTextView->selectedText(), foxText.mid(30, 6));
        QVERIFY(focused(widgets().findTextView));
        return;
    }
    const QList<AlertContent> shown = Alerts::log();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].message, QStringLiteral("Mark any part in the text using the mouse"));
    QCOMPARE(shown[0].buttons, (QStringList{"Continue selection", "Cancel selection"}));
    QVERIFY(shown[0].critical);
    QCOMPARE(f.newSounds(), (QStringList{f.sound(c.views().preferences->soundPopUp(SoundSlot::Wrong)), f.sound(answer == 1000 ? c.views().preferences->soundPopUp(SoundSlot::Off) : c.views().preferences->soundPopUp(SoundSlot::End))}));
    // The current line is selected again, so that a new mark starts from it.
    QCOMPARE(widgets().findTextView->selectedText(),
             foxText.mid(importedText().textLineStart(), importedText().textReadPosition() - importedText().textLineStart()));
    QCOMPARE(focused(widgets().findTextView), answer == 1000);
    QCOMPARE(focused(widgets().theTextField), answer != 1000);
}

// The labels are red and the apply button on while the view has the focus;
// green and off otherwise.  A menu or a sheet in front changes nothing.
void TestSourceText::focusColours()
{
    TextRunning f;
    QVERIFY(f.ready);
    Controller &c = *f.c;
    QCOMPARE(background(widgets().theSelectTextField), green);
    QCOMPARE(background(widgets().theApplyTextField), green);
    QVERIFY(!widgets().theRoundButton->isEnabled());

    QVERIFY(f.focusView());
    QCOMPARE(background(widgets().theSelectTextField), red);
    QCOMPARE(background(widgets().theApplyTextField), red);
    QVERIFY(widgets().theRoundButton->isEnabled());

    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(widgets().findTextView, &popup);
    QCOMPARE(background(widgets().theSelectTextField), red);
    QVERIFY(widgets().theRoundButton->isEnabled());

    widgets().theTextField->setFocus(Qt::MouseFocusReason);
    QCOMPARE(background(widgets().theSelectTextField), green);
    QCOMPARE(background(widgets().theApplyTextField), green);
    QVERIFY(!widgets().theRoundButton->isEnabled());

    // A sheet in front (another window active) keeps the colours; its
    // Cancel gives the focus to the typing line before the main window is
    // active again, and the colours follow when it is.
    for (bool cancel : {true, false}) {
        QVERIFY(f.focusView());
        QWidget sheet;
        sheet.show();
        sheet.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&sheet));
        QCOMPARE(background(widgets().theSelectTextField), red);
        QVERIFY(widgets().theRoundButton->isEnabled());
        if (cancel)
            widgets().theTextField->setFocus();
        sheet.close();
        widgets().window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(widgets().window));
        QCOMPARE(focused(widgets().findTextView), !cancel);
        QCOMPARE(background(widgets().theSelectTextField), cancel ? green : red);
        QCOMPARE(background(widgets().theApplyTextField), cancel ? green : red);
        QCOMPARE(widgets().theRoundButton->isEnabled(), !cancel);
    }

    // The next line starts with the focus on the typing line.
    QVERIFY(f.focusView());
    finishLine(c);
    QVERIFY(until(typing));
    QCOMPARE(background(widgets().theSelectTextField), green);
    QVERIFY(!widgets().theRoundButton->isEnabled());
}

// Ctrl+X is the menu item's, also while the view has the focus (it refuses
// typing and has no use for Cut); another text field keeps Cut where it has
// the focus and a selection.
void TestSourceText::ctrlXReachesTheMenuItem_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("selection");
    QTest::addColumn<bool>("toggles");
    QTest::newRow("the view, nothing marked") << "view" << false << true;
    QTest::newRow("the view, a mark") << "view" << true << true;
    QTest::newRow("the metronome field, no selection") << "metronome" << false << true;
    QTest::newRow("the metronome field, a selection") << "metronome" << true << false;
}

void TestSourceText::ctrlXReachesTheMenuItem()
{
    QFETCH(QString, field);
    QFETCH(bool, selection);
    QFETCH(bool, toggles);
    TextRunning f;
    QVERIFY(f.ready);
    Controller &c = *f.c;
    QVERIFY(f.focusView());
    QWidget *target = widgets().findTextView;
    QLineEdit *metronomeText = widgets().metronomeInput->findChild<QLineEdit *>();
    if (field == "view") {
        f.mark(selection ? 12 : 12, selection ? 5 : 0);
    } else {
        widgets().metronomeInput->setValue(123);
        widgets().metronomeInput->setFocus(Qt::MouseFocusReason);
        QVERIFY(widgets().metronomeInput->hasFocus());
        target = widgets().metronomeInput;
        if (selection)
            widgets().metronomeInput->selectAll();
        else
            metronomeText->deselect();
    }
    const QString fieldText = metronomeText->text();
    f.newSounds();
    QTest::keyClick(target, Qt::Key_X, Qt::ControlModifier);

    QCOMPARE(panelOpen(c), !toggles);
    QCOMPARE(widgets().menuSource->isChecked(), !toggles);
    QVERIFY(Alerts::log().isEmpty());   // no refusal: the view saw no key
    if (field == "metronome")
        QCOMPARE(metronomeText->text().isEmpty(), selection);   // cut
    else
        QCOMPARE(metronomeText->text(), fieldText);
    if (toggles) {
        // And back.
        QTest::keyClick(target, Qt::Key_X, Qt::ControlModifier);
        QVERIFY(panelOpen(c));
    }
}

// A text whose lines end in CR LF (here from \\'0d\\'0a in its RTF): the view
// shows each pair as one line end, and still selects exactly the line being
// typed and starts the next line at the first character of a marked passage.
void TestSourceText::windowsLineEndsSelectAndApplyInPlace()
{
    const QStringList paragraphs = {
        QStringLiteral("The quick brown fox jumps over the lazy dog."),
        QStringLiteral("Five wizards box jumpy quail at dawn."),
        QStringLiteral("Pack my box with five dozen liquor jugs."),
        QStringLiteral("Sphinx of black quartz, judge my vow."),
        QStringLiteral("How vexingly quick daft zebras jump.")};
    const QString text = paragraphs.join(QStringLiteral("\r\n"));
    QByteArray rtf = "{\\rtf1\\ansi ";
    rtf += paragraphs.join(QStringLiteral("\\'0d\\'0a")).toLatin1();
    rtf += '}';
    TextRunning f(text, rtf);
    QVERIFY(f.ready);
    Controller &c = *f.c;
    QCOMPARE(c.importedText().fileContents(), text);
    QCOMPARE(widgets().findTextView->toPlainText(), paragraphs.join(QLatin1Char('\n')));

    // The line selected in the view is the line being typed, after every line end.
    // (A line that ends between CR and LF shows with the whole line end;
    // the next one then begins after it.)
    const auto shownLine = [&] {
        int start = importedText().textLineStart(), end = importedText().textReadPosition();
        if (start > 0 && text.mid(start - 1, 2) == QStringLiteral("\r\n"))
            ++start;
        if (end > 0 && text.mid(end - 1, 2) == QStringLiteral("\r\n"))
            ++end;
        return text.mid(start, end - start).replace(QStringLiteral("\r\n"), QString(QChar::ParagraphSeparator));
    };
    const int third = int(text.indexOf(QStringLiteral("Pack")));
    for (int line = 0; line < 30 && c.importedText().drop() && importedText().textLineStart() <= third; ++line) {
        QCOMPARE(widgets().findTextView->selectedText(), shownLine());
        finishLine(c);
        QVERIFY(until(typing));
    }
    QVERIFY(importedText().textLineStart() > third && c.importedText().drop());
    QCOMPARE(widgets().findTextView->selectedText(), shownLine());
    // Opened again, the panel selects the same line.
    c.sourceTextPanel().sourceTextStart();
    c.sourceTextPanel().sourceTextStart();
    QCOMPARE(widgets().findTextView->selectedText(), shownLine());

    // A passage marked after three line ends starts the next line at its first character.
    QVERIFY(f.focusView());
    f.mark(int(text.indexOf(QStringLiteral("Sphinx"))), 6);
    widgets().theRoundButton->click();
    QVERIFY(until(typing));
    QCOMPARE(importedText().textLineStart(), int(text.indexOf(QStringLiteral("Sphinx"))));
    QVERIFY2(c.engine().line().string.text.startsWith(QStringLiteral("Sphinx of")), qPrintable(c.engine().line().string.text));
    QCOMPARE(widgets().findTextView->selectedText(), shownLine());
}

// A paste into the view makes the pasted text the imported text, typed from
// its first character at the next line; the line being typed ends as it is.
// Nothing changes for a paste of less than two characters, nor while busy.
void TestSourceText::pasteIntoTheView_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<bool>("lastLine");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("text");   // the text it becomes

    const QString shortText = QStringLiteral("Pack my box with five dozen liquor jugs.");
    QTest::newRow("in the middle of a text") << shortText << false << false << true << shortText;
    QTest::newRow("on the text's last line") << shortText << true << false << true << shortText;
    QTest::newRow("a longer text") << foxText + QStringLiteral(" ") + foxText << false << false << true
                                   << foxText + QStringLiteral(" ") + foxText;
    // Each control character but a tab or a line end becomes a blank.
    QTest::newRow("vertical tab and form feed") << "alpha\vbeta\fgamma delta" << false << false << true
                                                << "alpha beta gamma delta";
    QTest::newRow("one character") << "x" << false << false << false << "";
    QTest::newRow("nothing") << "" << false << false << false << "";
    QTest::newRow("while busy") << shortText << false << true << false << "";
}

void TestSourceText::pasteIntoTheView()
{
    QFETCH(QString, pasted);
    QFETCH(bool, lastLine);
    QFETCH(bool, busy);
    QFETCH(bool, taken);
    QFETCH(QString, text);
    TextRunning f;
    QVERIFY(f.ready);
    Controller &c = *f.c;
    if (lastLine) {
        // The last line of the text is being typed.
        c.importedText().setUpState([&](TextSource::State &st) { st.drop = false; });
        c.importedText().setUpState([&](TextSource::State &st) { st.lastString = true; });
    }
    press(c, c.typingLine().renderedLine().keys.at(0));
    const auto before = f.snapshot();
    const QString lineBefore = c.engine().line().string.text;
    QGuiApplication::clipboard()->setText(pasted);
    if (busy)
        programState().beginQuietBusySpell();
    else
        programState().endQuietBusySpell();
    widgets().findTextView->paste();
    programState().endQuietBusySpell();

    if (!taken) {
        QCOMPARE(f.snapshot(), before);
        return;
    }
    // The text and its positions, consistent at once.
    QCOMPARE(c.importedText().fileContents(), text);
    QCOMPARE(widgets().findTextView->toPlainText(), text);
    QCOMPARE(c.importedText().fileEnd(), uint32_t(text.size()));
    QCOMPARE(importedText().textReadPosition(), 0);
    QCOMPARE(importedText().textLineStart(), 0);
    QVERIFY(c.importedText().drop() && !c.importedText().lastString() && !c.importedText().isFound());
    // Kept for a restart.
    QCOMPARE(importedText().importedFileName(), TextImporter::lastImportPath());
    QFile kept(TextImporter::lastImportPath());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(Rtf::read(kept.readAll()).text, text);
    // The line being typed goes on as it was.
    QCOMPARE(c.engine().line().string.text, lineBefore);
    QCOMPARE(c.engine().keystrokeIndex(), before.keystrokeIndex);

    finishLine(c);
    QVERIFY(until(typing));
    QVERIFY(c.importedText().drop() || c.importedText().lastString());
    QCOMPARE(importedText().textLineStart(), 0);
    QVERIFY2(text.startsWith(c.engine().line().string.text.trimmed()), qPrintable(c.engine().line().string.text));
    QVERIFY(importedText().textReadPosition() > 0 && importedText().textReadPosition() <= int(c.importedText().fileEnd()));
    QCOMPARE(widgets().findTextView->selectedText(), text.mid(0, importedText().textReadPosition()));
    // To its end, never beyond.
    for (int line = 0; line < 10 && c.importedText().drop(); ++line) {
        finishLine(c);
        QVERIFY(until(typing));
        QVERIFY(importedText().textReadPosition() <= int(c.importedText().fileEnd()));
    }
}

// An edit of another text field (the metronome's) and the change notice that
// text fields post elsewhere leave the text and its positions alone.
// A text pasted while a level line is typed (the first of the session, or a
// later one) opens the source text with the line being typed selected, as
// the view shows it: a text of one short line (the whole text) too.
void TestSourceText::aPastedTextOpensWithItsLineSelected_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pastes");
    QTest::addColumn<bool>("oneLine");   // the text is typed as one line, its last
    QTest::newRow("one short line, first paste") << "alpha beta gamma delta" << 1 << true;
    QTest::newRow("one short line, second paste") << "alpha beta gamma delta" << 2 << true;
    QTest::newRow("a longer text, first paste") << foxText << 1 << false;
}

void TestSourceText::aPastedTextOpensWithItsLineSelected()
{
    QFETCH(QString, text);
    QFETCH(int, pastes);
    QFETCH(bool, oneLine);
    ControllerFixture f("us", KeyboardType::ansi, {{"MetronomeFrequence", 0}});
    Controller &c = *f.c;
    c.applicationDidFinishLaunching();
    widgets().window->show();
    c.lineStart().startNextLine();
    QVERIFY(until(typing));
    QVERIFY(!c.importedText().drop());
    for (int paste = 0; paste < pastes; ++paste) {
        QGuiApplication::clipboard()->setText(text);
        c.housekeeping().tick();
        QVERIFY(widgets().menuPasteboard->isEnabled());
        widgets().menuPasteboard->trigger();
        QVERIFY(until(typing));
    }
    QVERIFY(c.importedText().drop() || c.importedText().lastString());
    QVERIFY(panelOpen(c));
    // The line being typed: the whole text when it is one line.
    const QString line = c.engine().line().string.text.trimmed();
    QVERIFY(text.startsWith(line));
    QCOMPARE(line == text, oneLine);
    QCOMPARE(c.importedText().lastString(), oneLine);
    for (int round = 0; round < 2; ++round) {
        QCOMPARE(widgets().findTextView->selectedText().trimmed(), line);
        // The selection is drawn over the line's text.
        QApplication::processEvents();
        QVERIFY(!highlighted(widgets().findTextView).isEmpty());
        // Closed and opened again, the panel selects the same line.
        widgets().showSourceButton->click();
        QVERIFY(!panelOpen(c));
        widgets().showSourceButton->click();
        QVERIFY(panelOpen(c));
    }
}

void TestSourceText::editsElsewhereChangeNothing()
{
    TextRunning f;
    QVERIFY(f.ready);
    Controller &c = *f.c;
    const auto before = f.snapshot();
    widgets().metronomeInput->setFocus();
    QLineEdit *metronomeText = widgets().metronomeInput->findChild<QLineEdit *>();
    metronomeText->selectAll();
    QTest::keyClicks(metronomeText, QStringLiteral("90"));
    widgets().findTextView->setPlainText(QStringLiteral("shown by the program"));   // no user's change either
    widgets().findTextView->setPlainText(c.importedText().fileContents());
    QCOMPARE(f.snapshot(), before);
}

// A text of a few megabytes: the panel opens and closes, the current line is
// found in the view and a start is applied far in it.
void TestSourceText::textOfSomeMegabytes()
{
    QString big;
    while (big.size() < 3 * 1024 * 1024)
        big += foxText + (big.size() % 7 ? QStringLiteral(" ") : QStringLiteral("\n"));
    TextRunning f(big);
    QVERIFY(f.ready);
    Controller &c = *f.c;
    QCOMPARE(c.importedText().fileEnd(), uint32_t(big.size()));
    widgets().showSourceButton->click();
    QVERIFY(!panelOpen(c));
    widgets().showSourceButton->click();
    QVERIFY(panelOpen(c));
    QVERIFY(f.focusView());
    const int far = int(big.size()) - 1000;
    f.mark(far, 10);
    widgets().theRoundButton->click();
    QVERIFY(until(typing));
    QCOMPARE(importedText().textLineStart(), far);
    QVERIFY(big.mid(far).startsWith(c.engine().line().string.text.left(5)));
    QCOMPARE(widgets().findTextView->selectionStart(), far);
}

// The view shows the imported text's own string: no copy of the text is
// made for it, while lines are selected, the view is drawn, a passage is
// marked, nor for a text pasted into it (also one whose plain form differs).
void TestSourceText::theViewSharesTheTextsString()
{
    TextRunning f;
    QVERIFY(f.ready);
    Controller &c = *f.c;
    SourceTextView *view = widgets().findTextView;
    const auto shared = [&] { return view->toPlainText().constData() == c.importedText().fileContents().constData(); };
    QVERIFY(shared());
    view->grab();
    finishLine(c);
    QVERIFY(until(typing));
    view->grab();
    QVERIFY(shared());
    QVERIFY(f.focusView());
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(20, 8));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(60, 8));
    QVERIFY(shared());

    const QString pasted = QStringLiteral("Pack my box with five dozen liquor jugs.");
    QGuiApplication::clipboard()->setText(pasted);
    view->paste();
    QCOMPARE(c.importedText().fileContents(), pasted);
    QVERIFY(shared());
    // A no-break space is taken as a blank: the view shows the text as taken.
    QGuiApplication::clipboard()->setText(QStringLiteral("Five wizards\u00a0box jumpy quail."));
    view->paste();
    QCOMPARE(c.importedText().fileContents(), QStringLiteral("Five wizards box jumpy quail."));
    QVERIFY(shared());
}

// What the view draws: the text, and the line being typed in the selection's
// colour, exactly as wide as its characters; the mark moves with the lines.
void TestSourceText::theViewDrawsTheTextAndMarksTheLine()
{
    TextRunning f;
    QVERIFY(f.ready);
    Controller &c = *f.c;
    SourceTextView *view = widgets().findTextView;
    const QFontMetrics metrics(view->font());
    const int start = importedText().textLineStart(), end = importedText().textReadPosition();
    QCOMPARE(start, 0);
    const QRect line = highlighted(view);
    QVERIFY(!line.isEmpty());
    QVERIFY2(std::abs(line.left() - 4) <= 2, qPrintable(QString::number(line.left())));
    const int width = metrics.horizontalAdvance(foxText.mid(start, end - start));
    QVERIFY2(std::abs(line.width() - width) <= 3, qPrintable(QStringLiteral("%1 %2").arg(line.width()).arg(width)));
    QVERIFY2(std::abs(line.height() - metrics.height()) <= 3, qPrintable(QString::number(line.height())));
    // The rest of the text beside the line and below it.
    const int viewWidth = view->viewport()->width();
    QVERIFY(inkIn(view, QRect(line.right() + 2, line.top(), viewWidth - line.right() - 6, line.height())) > 50);
    QVERIFY(inkIn(view, QRect(0, line.bottom() + 1, viewWidth, metrics.height())) > 50);
    // The letters of the marked line are drawn too (in their own colour).
    QVERIFY(inkIn(view, line.adjusted(1, 1, -1, -1)) > 50);

    finishLine(c);
    QVERIFY(until(typing));
    const QRect next = highlighted(view);
    QVERIFY(!next.isEmpty());
    QVERIFY2(next.left() > line.left() + width - 4 || next.top() > line.top(),
             qPrintable(QStringLiteral("%1,%2").arg(next.left()).arg(next.top())));
}

// A drag of the mouse over the text marks the characters it passes, either
// way; a click marks nothing; the apply button starts the next line at the
// marked passage's first character.
void TestSourceText::aDragOfTheMouseMarksText_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("marked");   // -1: nothing
    QTest::newRow("forwards") << 4 << 9 << 4;
    QTest::newRow("backwards") << 19 << 10 << 10;
    QTest::newRow("a click") << 16 << 16 << -1;
}

void TestSourceText::aDragOfTheMouseMarksText()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, marked);
    TextRunning f;
    QVERIFY(f.ready);
    Controller &c = *f.c;
    SourceTextView *view = widgets().findTextView;
    const QFontMetrics metrics(view->font());
    const int row = highlighted(view).top() + metrics.height() / 2;   // the first row: the line being typed
    // Just right of the boundary before character k of the first row.
    const auto at = [&](int k) { return QPoint(4 + metrics.horizontalAdvance(foxText.left(k)) + 1, row); };
    QVERIFY(f.focusView());
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at(from));
    QMouseEvent move(QEvent::MouseMove, at(to), view->viewport()->mapToGlobal(at(to)), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(view->viewport(), &move);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at(to));
    if (marked < 0) {
        QVERIFY(!view->markedTextStart());
        return;
    }
    QCOMPARE(view->markedTextStart(), std::optional<int>(marked));
    QCOMPARE(view->selectedText(), foxText.mid(std::min(from, to), std::abs(to - from)));
    widgets().theRoundButton->click();
    QVERIFY(until(typing));
    QCOMPARE(importedText().textLineStart(), marked);
    QVERIFY2(foxText.mid(marked).startsWith(c.engine().line().string.text.left(4)), qPrintable(c.engine().line().string.text));
}

// A text of megabytes, of one paragraph or of many short ones: the view
// knows it in pieces and lays out only those in sight, at its top, at its
// end, where a start applied far in it is marked, and while lines are typed
// on from there.
void TestSourceText::aTextOfMegabytesIsLaidOutWhereInSight_data()
{
    QTest::addColumn<QString>("paragraph");   // repeated to the text's size
    QTest::newRow("one paragraph") << foxText + QLatin1Char(' ');
    QTest::newRow("short paragraphs") << QStringLiteral("Pack my box.\n");
}

void TestSourceText::aTextOfMegabytesIsLaidOutWhereInSight()
{
    QFETCH(QString, paragraph);
    QString big;
    while (big.size() < 2 * 1024 * 1024)
        big += paragraph;
    TextRunning f(big);
    QVERIFY(f.ready);
    Controller &c = *f.c;
    SourceTextView *view = widgets().findTextView;
    QVERIFY(view->pieceCount() >= big.size() / SourceTextView::longestPiece);
    constexpr int aFew = 30;
    QVERIFY(!highlighted(view).isEmpty());
    QVERIFY2(view->laidOutPieces() <= aFew, qPrintable(QString::number(view->laidOutPieces())));

    // The bar at its end shows the text's last characters, whole.
    QScrollBar *bar = view->verticalScrollBar();
    bar->setValue(bar->maximum());
    const std::optional<QRect> last = view->cursorRect(int(big.size()) - 1);
    QVERIFY(last && last->bottom() < view->viewport()->height());
    QVERIFY(inkIn(view, QRect(0, last->top(), view->viewport()->width(), last->height())) > 30);
    QVERIFY2(view->laidOutPieces() <= aFew, qPrintable(QString::number(view->laidOutPieces())));

    // A start applied far in the text: its line marked and in sight.
    const int far = int(big.lastIndexOf(paragraph, big.size() - 5000));
    QVERIFY(f.focusView());
    f.mark(far, 10);
    widgets().theRoundButton->click();
    QVERIFY(until(typing));
    QCOMPARE(importedText().textLineStart(), far);
    QVERIFY(view->cursorRect(far));
    QVERIFY(!highlighted(view).isEmpty());
    QVERIFY2(view->laidOutPieces() <= aFew, qPrintable(QString::number(view->laidOutPieces())));

    // Lines typed on from there.
    for (int line = 0; line < 40; ++line) {
        finishLine(c);
        QVERIFY(until(typing));
    }
    QVERIFY(importedText().textLineStart() >= far + 40 * 12);
    QVERIFY2(view->laidOutPieces() <= aFew, qPrintable(QString::number(view->laidOutPieces())));
}

KLAVOLO_TEST_MAIN(TestSourceText)
} // namespace tst_sourcetext
#include "tst_sourcetext.moc"
