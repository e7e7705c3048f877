// A level line through the controller: the line builder's line in the typing
// line with its per-keystroke ranges, the guidance of the first keystroke on
// the visual keyboard, the pointers, the slide-in and the start of typing.

#include "tests/support/ControllerFixture.h"
#include "app/typing/LineStart.h"
#include "app/typing/LineStartAlert.h"
#include "app/typing/TypingSession.h"
#include "app/lessons/LevelBook.h"
#include "engine/TypingEngine.h"

#include "app/MainWindow.h"
#include "app/SourceTextView.h"
#include "exercises/LevelModel.h"
#include "exercises/LineLayout.h"
#include "widgets/TickAnimation.h"
#include "widgets/KeyButton.h"
#include "keyboard/KeyboardGeometry.h"
#include "widgets/Controls.h"
#include "widgets/Drawer.h"
#include "text/Random.h"
#include "text/Rtf.h"
#include "widgets/StyledTextField.h"
#include "platform/WebPages.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include "tests/support/TestMain.h"

namespace tst_linestart {

namespace {

constexpr double tick = 0.5 / 60;
using Labels = QMap<int, QString>;

void useTrainingSet(Controller &c, const QList<int> &codes, int level = 0)
{
    c.settingsToArrange().level = level;
    LevelModel::TrainingSet set;
    for (int code : codes)
        set.append(code);
    c.levelBook().setTrainingSet(set);
}

void postCloseSheet(Controller &c)
{
    c.lineStart().startNextLine();
}

// Runs the slide-in tick by tick; returns the ticks until typing started.
int ticksUntilTyping(Controller &c, int limit = 100)
{
    for (int t = 1; t <= limit; ++t) {
        TimerDriver::advance(tick * 1.0001);
        if (!programState().busy())
            return t;
    }
    return -1;
}

KeyButton *key(int index) { return drawerView().visualKeys()[index]; }

// Keystroke `code` as typed, with the classic modifier word `modifiers` (Caps Lock 0x400).
void press(Controller &c, int code, uint32_t modifiers = 0)
{
    c.typingSession().enterKeystroke(KeyPress::make(code & 0xFF, (uint32_t(code) & ~0xFFu) | modifiers));
}

// Starts the text `text` (an RTF file of it in `dir`) and its first line; the line slides in.
void startText(Controller &c, const QTemporaryDir &dir, const QString &text)
{
    const QString path = dir.filePath(QStringLiteral("text.rtf"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(Rtf::write(text));
    f.close();
    c.importedText().setUpState([&](TextSource::State &st) { st.memoRTF = path; });
    postCloseSheet(c);
    QVERIFY(c.importedText().lastString() || c.importedText().drop());
}

// The typing strip as drawn, the field with the characters [from, to) drawn
// transparent too: what differs between the two is the ink of those characters.
struct Ink {
    QImage drawn, bare;
    // Sum over the pixels of the largest difference of a colour channel.
    qint64 amount() const
    {
        qint64 sum = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb a = drawn.pixel(x, y), b = bare.pixel(x, y);
                sum += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            }
        return sum;
    }
};

Ink inkOf(QWidget *shown, StyledTextField *field, int from, int to)
{
    const auto grab = [shown] { return shown->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const StyledText text = field->styledText();
    StyledText without = text;
    for (int k = from; k < to; ++k) {
        TextStyle style = without.styleAt(k);
        style.foreground = QColor(0, 0, 0, 0);
        without.setStyle(k, 1, style);
    }
    Ink ink;
    ink.drawn = grab();
    field->setStyledText(without);
    ink.bare = grab();
    field->setStyledText(text);
    return ink;
}

// The character a plain or Shift keystroke shows on the layout.
QString characterOf(const Controller &c, int code)
{
    const int slot = code & 0x200 ? (code & 0x1FF) + 51 : code;
    return QString(QChar(c.keyboardLayout().map().letU[size_t(slot)]));
}

}

class TestLineStart : public QObject {
    Q_OBJECT
private slots:
    void init();
    void levelLineInTheTypingLine();
    void firstKeyGuidance_data();
    void firstKeyGuidance();
    void heldKeyKeepsItsHintWaiting();
    void pointersOverTheFirstCharacter();
    void slideIn_data();
    void slideIn();
    void aLateSlideEndsInPlace();
    void startOfTyping_data();
    void startOfTyping();
    void housekeepingTimerIsNeverDoubled();
    void forcedQuitNoticeOnce();
    void missingFirstCharacterAlert();
    void rightToLeftLayoutLeavesThePointers();
    void terminatorSlotShowsNoMarkOfACharacter_data();
    void terminatorSlotShowsNoMarkOfACharacter();
    void inkAtTheLinesEdgeShowsWhole_data();
    void inkAtTheLinesEdgeShowsWhole();
};

void TestLineStart::init()
{
    Random::seed(20240611);
}

void TestLineStart::levelLineInTheTypingLine()
{
    ControllerFixture f;
    Controller &c = *f.c;
    c.settingsToArrange().level = 8;
    const LevelModel::TrainingSet set = LevelModel::trainingSetFromLevel(c.settings().currentLevels[8]);
    c.levelBook().setTrainingSet(set);
    postCloseSheet(c);

    const RenderedLine &line = c.typingLine().renderedLine();
    QVERIFY(line.keystrokeCount() > 10);
    QCOMPARE(c.engine().keystrokeCount(), uint32_t(line.keystrokeCount()));
    QCOMPARE(c.engine().keystrokeIndex(), 0u);
    QCOMPARE(c.engine().textIndex(), 0u);
    QCOMPARE(c.engine().line().string.text, line.string.text);
    QCOMPARE(line.ranges.size(), line.keys.size());
    int at = 0;
    for (int k = 0; k < line.keystrokeCount(); ++k) {
        const int32_t code = line.keys[k];
        QVERIFY2(code == 49 || set.contains(code), qPrintable(QString::number(code)));
        // Every keystroke holds exactly its own character, one after the other.
        QCOMPARE(line.ranges[k].start, at);
        QCOMPARE(line.string.text.mid(at, line.ranges[k].length), code == 49 ? QString(" ") : characterOf(c, code));
        at += line.ranges[k].length;
        if (k > 0)
            QVERIFY(!(code == 49 && line.keys[k - 1] == 49));
    }
    QCOMPARE(at, line.string.length());
    QVERIFY(line.keys.first() != 49);
    QVERIFY(line.keys.last() != 49);

    // The typing line shows the line and the terminator slot, waiting below the strip.
    QCOMPARE(widgets().viewScroll->text(), line.string.text + " ");
    QCOMPARE(widgets().viewScroll->geometry(), QRect(-2, 60, 630, 60));
    QVERIFY(!widgets().viewScroll->isRightAligned());
    // The first character to type: blue on white.
    QCOMPARE(line.string.styleAt(0).foreground, QColor::fromRgbF(0, 0, 1, 1));
    QCOMPARE(line.string.styleAt(0).background, QColor::fromRgbF(1, 1, 1, 1));
    QCOMPARE(widgets().viewScroll->styledText().styleAt(line.string.length()).background, c.settings().terminatorColor);
    QVERIFY(programState().busy());
}

void TestLineStart::firstKeyGuidance_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<Labels>("labels");   // buttons whose label changed, and to what
    QTest::addColumn<QList<int>>("blink");
    // f: the left index finger's home key trades its small digit for the large one.
    QTest::newRow("f") << 3 << Labels{{3, "2"}} << QList<int>{3, 36, 36};
    // q: the left little finger leaves its home key a.
    QTest::newRow("q") << 12 << Labels{{12, "5"}, {0, ""}} << QList<int>{12, 36, 36};
    // h: the right index finger leaves j.
    QTest::newRow("h") << 4 << Labels{{4, "2"}, {38, ""}} << QList<int>{4, 36, 36};
    // F: the right little finger presses the right Shift and leaves ;.
    QTest::newRow("F") << (0x200 | 3) << Labels{{3, "2"}, {52, "5"}, {41, ""}} << QList<int>{3, 52, 36};
    // P: the left little finger presses the left Shift and leaves a; P's finger leaves ;.
    QTest::newRow("P") << (0x200 | 35) << Labels{{35, "5"}, {51, "5"}, {0, ""}, {41, ""}}
                       << QList<int>{35, 51, 36};
}

void TestLineStart::firstKeyGuidance()
{
    QFETCH(int, code);
    QFETCH(Labels, labels);
    QFETCH(QList<int>, blink);
    ControllerFixture f;
    Controller &c = *f.c;
    QMap<int, QString> before;
    for (int b = 0; b < 70; ++b)
        before[b] = key(b)->title();
    useTrainingSet(c, {code});
    postCloseSheet(c);
    QCOMPARE(c.typingLine().renderedLine().keys.value(0), code);
    for (int b = 0; b < 70; ++b) {
        const QString expected = labels.value(b, before[b]);
        QCOMPARE(key(b)->title(), expected);
    }
    const int k = code & 0x1FF;
    QCOMPARE(key(k)->titleSize(), KeyboardGeometry::largeTitleSize);
    QCOMPARE((QList<int>{c.typingLine().blinkingButtons()[0], c.typingLine().blinkingButtons()[1], c.typingLine().blinkingButtons()[2]}), blink);
    // A line of one key and Space alternates the two.
    for (int j = 0; j < c.typingLine().renderedLine().keystrokeCount(); ++j)
        QCOMPARE(c.typingLine().renderedLine().keys[j], j % 2 ? 49 : code);
}

void TestLineStart::heldKeyKeepsItsHintWaiting()
{
    ControllerFixture f;
    Controller &c = *f.c;
    // The key f is still held from the last keystroke.
    key(3)->setAlternateTitle(key(3)->title());
    key(3)->setTitle(QString(QChar(0x2022)));
    programState().largeKeyTitles()[3] = false;
    useTrainingSet(c, {3});
    postCloseSheet(c);
    QCOMPARE(key(3)->title(), QString(QChar(0x2022)));
    QCOMPARE(key(3)->alternateTitle(), QString("2"));
    QVERIFY(programState().largeKeyTitles()[3]);
    // A wrong keystroke must not disable the held key.
    QCOMPARE(c.typingLine().blinkingButtons()[0], int16_t(36));
}

void TestLineStart::pointersOverTheFirstCharacter()
{
    ControllerFixture f;
    Controller &c = *f.c;
    useTrainingSet(c, {38, 3, 40, 2});
    const int botY = widgets().pointerBot->y(), topY = widgets().pointerTop->y();
    QVERIFY(widgets().pointerBot->isHidden());
    postCloseSheet(c);
    const CharacterRange first = LineLayout::characterOfKeystroke(c.typingLine().renderedLine(), 0);
    const double centre =
        LineLayout::styledWidth(LineLayout::styledLeft(c.engine().line().string, first.start + first.length), {}) / 2;
    for (QLabel *pointer : {widgets().pointerBot, widgets().pointerTop}) {
        QVERIFY(!pointer->isHidden());
        QCOMPARE(pointer->x(), qRound(centre + 22 - pointer->width() / 2.0));
    }
    QCOMPARE(widgets().pointerBot->y(), botY);
    QCOMPARE(widgets().pointerTop->y(), topY);
    QVERIFY(widgets().pointerBotSolid->isHidden());
}

void TestLineStart::slideIn_data()
{
    QTest::addColumn<bool>("scrolling");
    QTest::addColumn<int>("ticks");
    QTest::newRow("sliding") << true << 31;     // 30 moving ticks and the closing one
    QTest::newRow("not sliding") << false << 2;  // the final position, then the closing tick
}

void TestLineStart::slideIn()
{
    QFETCH(bool, scrolling);
    QFETCH(int, ticks);
    ControllerFixture f;
    Controller &c = *f.c;
    c.settingsToArrange().scrolling = scrolling;
    useTrainingSet(c, {3, 38});
    // The finished line waits in the upper field.
    StyledText finished;
    finished.append("finished line", TextStyle());
    widgets().viewScrollPlus->setStyledText(finished);
    widgets().viewScrollPlus->setGeometry(0, 0, 630, 60);
    postCloseSheet(c);
    QVERIFY(c.lifecycle().runningAnimation() && c.lifecycle().runningAnimation()->isRunning());
    QCOMPARE(c.lifecycle().runningAnimation()->interval(), tick);
    QCOMPARE(c.lifecycle().runningAnimation()->count(), ticks);
    if (scrolling) {
        for (int t = 1; t <= 10; ++t)
            TimerDriver::advance(tick * 1.0001);
        QCOMPARE(widgets().viewScroll->geometry(), QRect(-2, 40, 630, 60));
        QCOMPARE(widgets().viewScrollPlus->geometry(), QRect(0, -20, 630, 60));
        QCOMPARE(widgets().viewScrollPlus->text(), QString("finished line"));
        QVERIFY(programState().busy());
        ticks -= 10;
    }
    QCOMPARE(ticksUntilTyping(c), ticks);
    QCOMPARE(widgets().viewScroll->geometry(), QRect(-2, 0, 630, 60));
    QVERIFY(widgets().viewScrollPlus->text().isEmpty());
    QVERIFY(!c.lifecycle().runningAnimation() || !c.lifecycle().runningAnimation()->isRunning());
    QVERIFY(programState().lineBeingTyped());
}

// A slide whose steps come late (a loaded machine) still leaves the line in
// its place: the step due then may be the last one.
void TestLineStart::aLateSlideEndsInPlace()
{
    ControllerFixture f;
    Controller &c = *f.c;
    c.settingsToArrange().scrolling = true;
    useTrainingSet(c, {3, 38});
    postCloseSheet(c);
    TimerDriver::advance(tick * TickAnimation::ticksPerStep(tick) * 1.0001);   // the first step
    QVERIFY(widgets().viewScroll->y() > 0);
    TimerDriver::stall(1.0);   // the event loop held up past the slide's end
    QVERIFY(ticksUntilTyping(c) > 0);
    QCOMPARE(widgets().viewScroll->geometry(), QRect(-2, 0, 630, 60));
    QVERIFY(programState().lineBeingTyped());
}

void TestLineStart::startOfTyping_data()
{
    QTest::addColumn<int>("frequence");
    QTest::newRow("metronome on") << 40;
    QTest::newRow("metronome off") << 0;
}

void TestLineStart::startOfTyping()
{
    QFETCH(int, frequence);
    ControllerFixture f;
    Controller &c = *f.c;
    c.settingsToArrange().metronomeFrequency = frequence;
    c.housekeeping().setInterval(0.25f);
    c.engine().editCounters().mistakeSum = 4;
    QVERIFY(programState().firstBuild());   // no line has been started yet
    useTrainingSet(c, {3, 38});
    postCloseSheet(c);
    f.newSounds();
    QVERIFY(ticksUntilTyping(c) > 0);

    QVERIFY(!programState().busy());
    QVERIFY(programState().lineBeingTyped());
    QVERIFY(!programState().firstBuild());
    QVERIFY(!c.lifecycle().restartPending());
    QVERIFY(c.engine().clockArmed());
    QCOMPARE(c.engine().counters().mistakeSum, 0);
    for (QAction *item : {widgets().modeMenu, widgets().menuPreferences, widgets().menuShowHide, widgets().menuCheck, widgets().menuFile, widgets().menuLevel,
                          widgets().menuAbout, widgets().menuHandling, widgets().modeMenuII, widgets().windowMenu, widgets().menuMini, widgets().menuMisc,
                          widgets().menuDrawer, widgets().menuMetronomeOff})
        QVERIFY2(item->isEnabled(), qPrintable(item->objectName() + item->text()));
    for (QAction *item : {widgets().modeMenuI, widgets().menuSelect, widgets().menuCopy, widgets().menuPaste, widgets().menuRestore, widgets().menuSource})
        QVERIFY2(!item->isEnabled(), qPrintable(item->objectName()));
    for (QWidget *control : std::initializer_list<QWidget *>{widgets().levelMenu, widgets().drawerButton, widgets().editButton,
                                                             widgets().priorityMenu, widgets().theSwitch, widgets().metronomeInput,
                                                             widgets().metronomeStepper})
        QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
    QCOMPARE(Matrix::isEnabled(widgets().metronome), frequence != 0);
    QCOMPARE(widgets().menuMetronomeOff->isChecked(), frequence != 0);
    QVERIFY(widgets().theProgressIndicator->isHidden());
    QVERIFY(widgets().speedField->isHidden());
    QVERIFY(widgets().showSourceButton->isHidden());
    QVERIFY(!widgets().pointerBot->isHidden());
    QVERIFY(!widgets().pointerTop->isHidden());
    // The drawer is closed here: the button says so.
    QVERIFY(widgets().drawerButton->isChecked());
    QVERIFY(!widgets().menuDrawer->isChecked());
    QCOMPARE(widgets().timing1->text(), QString("Typing duration: 00:00"));
    QCOMPARE(widgets().timing2->text(), QString("Timing ready"));
    QVERIFY(!widgets().timing1->isHidden() && !widgets().timing2->isHidden());
    QCOMPARE(widgets().timing2->palette().color(QPalette::WindowText), QColor::fromRgbF(0, 0.5f, 0, 1));
    QCOMPARE(f.newSounds(), QStringList{c.views().preferences->soundPopUp(SoundSlot::Begin)->currentText()});
    QVERIFY(Alerts::log().isEmpty());
    // The housekeeping timer runs.
    QVERIFY(c.housekeeping().isTicking() && c.housekeeping().timer()->repeats());
    QCOMPARE(c.housekeeping().timer()->interval(), 0.25);
}

void TestLineStart::housekeepingTimerIsNeverDoubled()
{
    ControllerFixture f;
    Controller &c = *f.c;
    useTrainingSet(c, {3, 38});
    int fired = 0;
    // A line while no rebuild runs: the line builder stops the timer.
    c.lifecycle().restartDone();
    c.housekeeping().takeTimer(Timer::scheduled(0.5, [&fired](Timer *) { ++fired; }, true));
    QPointer<Timer> old = c.housekeeping().timer();
    postCloseSheet(c);
    QVERIFY(!old || !old->isValid());
    QVERIFY(ticksUntilTyping(c) > 0);
    QVERIFY(c.housekeeping().isTicking());

    // During a rebuild the running timer goes on until the line starts, and is
    // replaced then: one housekeeping timer, never two.
    c.lifecycle().restartAfterClosing();
    programState().beginQuietBusySpell();
    c.housekeeping().stop();
    c.housekeeping().takeTimer(Timer::scheduled(0.5, [&fired](Timer *) { ++fired; }, true));
    old = c.housekeeping().timer();
    postCloseSheet(c);
    QVERIFY(old && old->isValid());
    QVERIFY(ticksUntilTyping(c) > 0);
    QVERIFY(!old || !old->isValid());
    QVERIFY(c.housekeeping().isTicking());
    fired = 0;
    TimerDriver::advance(2);
    QCOMPARE(fired, 0);
}

void TestLineStart::forcedQuitNoticeOnce()
{
    ControllerFixture f;
    Controller &c = *f.c;
    c.lifecycle().noteForcedQuit();
    PopUp::selectItemWithTag(c.views().preferences->soundPopUp(SoundSlot::Begin), 4);
    const QString changed = c.views().preferences->soundPopUp(SoundSlot::Begin)->currentText();
    useTrainingSet(c, {3, 38});
    postCloseSheet(c);
    QVERIFY(ticksUntilTyping(c) > 0);
    // The default sounds are back, then the notice follows the begin sound.
    QVERIFY(c.views().preferences->soundPopUp(SoundSlot::Begin)->currentText() != changed);
    QCOMPARE(f.newSounds(), (QStringList{c.views().preferences->soundPopUp(SoundSlot::Begin)->currentText(), c.views().preferences->soundPopUp(SoundSlot::On)->currentText()}));
    QCOMPARE(Alerts::log().size(), 1);
    const AlertContent alert = Alerts::log().first();
    QCOMPARE(alert.message, QString("Last session was forced to quit or quit unexpectedly."));
    QCOMPARE(alert.informative, QString("NOTE: All defaults are restored. Statistics summary is reset."));
    QCOMPARE(alert.buttons, QStringList{"OK"});
    QVERIFY(alert.critical);
    QVERIFY(!c.lifecycle().lastRunWasForcedToQuit());

    programState().beginQuietBusySpell();
    postCloseSheet(c);
    QVERIFY(ticksUntilTyping(c) > 0);
    QCOMPARE(Alerts::log().size(), 1);
}

void TestLineStart::missingFirstCharacterAlert()
{
    ControllerFixture f;
    Controller &c = *f.c;
    QList<QUrl> opened;
    WebPages::setOpener([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });
    int settingsOpened = 0;
    c.keyboardLayout().setSettingsOpener([&settingsOpened] {
        ++settingsOpened;
        return false;
    });
    // A text line whose first character the layout cannot type (red).
    auto textLineStart = [&c](int memoPos) {
        c.importedText().setUpState([&](TextSource::State &st) { st.drop = true; });
        importedText().setUpState([&](TextSource::State &st) { st.memoPos = memoPos; });
        RenderedLine red;
        red.string.append("xy", TextStyle{FontValue(), QColor::fromRgbF(1, 0, 0, 1), QColor::fromRgbF(1, 1, 1, 1)});
        c.engine().showLine(red);
        c.lineStart().beginTyping();
    };
    f.newSounds();
    textLineStart(0);
    QCOMPARE(Alerts::log().size(), 1);
    const AlertContent alert = Alerts::log().first();
    QCOMPARE(alert.message, QString("The first character of the text is not found in the current keyboard layout."
                                    "\n\nYou have the following layout currently set: English (US)"));
    QCOMPARE(alert.buttons, (QStringList{"OK", "Add Language/Layout", "Change Language/Layout"}));
    QVERIFY(alert.suppressionBox);
    QVERIFY(alert.critical);
    // The source text opens (on sound), the begin sound (the alert's on
    // sound finds the first one still sounding), then the answer OK plays the
    // off sound.
    QCOMPARE(f.newSounds(),
             (QStringList{c.views().preferences->soundPopUp(SoundSlot::On)->currentText(), c.views().preferences->soundPopUp(SoundSlot::Begin)->currentText(), c.views().preferences->soundPopUp(SoundSlot::Off)->currentText()}));

    // Not the text's first line: no alert.
    Alerts::clearLog();
    textLineStart(5);
    QVERIFY(Alerts::log().isEmpty());

    // The answers of the sheet.
    c.lineStartAlert().missingCharacterAnswered(1001, false);
    QCOMPARE(settingsOpened, 1);
    QCOMPARE(opened.size(), 1);   // the settings could not be opened: the help page instead
    c.lineStartAlert().missingCharacterAnswered(1002, true);
    QCOMPARE(opened.size(), 2);
    QVERIFY(c.settings().alertSuppress);
    QVERIFY(c.settingsStore()->boolForKey("AlertSuppress"));
    // Suppressed: never again.
    textLineStart(0);
    QVERIFY(Alerts::log().isEmpty());
    WebPages::setOpener({});
    c.importedText().setUpState([&](TextSource::State &st) { st.drop = false; });
}

void TestLineStart::rightToLeftLayoutLeavesThePointers()
{
    ControllerFixture f("il", KeyboardType::iso);
    Controller &c = *f.c;
    QVERIFY(c.keyboardLayout().map().rightToLeft);
    const QPoint at = widgets().pointerBot->pos();
    useTrainingSet(c, {3, 38, 2, 40});
    postCloseSheet(c);
    QVERIFY(c.typingLine().renderedLine().keystrokeCount() > 0);
    QCOMPARE(widgets().viewScroll->geometry(), QRect(2, 60, 630, 60));
    QVERIFY(widgets().viewScroll->isRightAligned());
    QVERIFY(ticksUntilTyping(c) > 0);
    QCOMPARE(widgets().pointerBot->pos(), at);
    QVERIFY(widgets().pointerBot->isHidden());
    QVERIFY(widgets().pointerTop->isHidden());
}

// The blank slot after the line stands for no character: whatever marks the
// line's characters carry (here the underline of characters typed with Caps
// Lock on), the slot is drawn as a plain field of its colour, the terminator
// colour while the line is typed, white once it waits for its terminator.
void TestLineStart::terminatorSlotShowsNoMarkOfACharacter_data()
{
    QTest::addColumn<QString>("text");   // empty: a level line
    QTest::addColumn<int>("typed");      // keystrokes typed, the first two with Caps Lock; -1: the whole line
    QTest::newRow("text line, two typed") << QString::fromUtf8("ABCD abcd a€b cd") << 2;
    QTest::newRow("text line, typed through") << QString::fromUtf8("ABCD abcd a€b cd") << -1;
    QTest::newRow("level line, two typed") << QString() << 2;
    QTest::newRow("level line, typed through") << QString() << -1;
}

void TestLineStart::terminatorSlotShowsNoMarkOfACharacter()
{
    QFETCH(QString, text);
    QFETCH(int, typed);
    QTemporaryDir dir;
    ControllerFixture f("us", KeyboardType::ansi, {{"MetronomeFrequence", 0}, {"ScrollingHorizontally", false}});
    Controller &c = *f.c;
    widgets().window->show();
    if (text.isEmpty()) {
        useTrainingSet(c, {41, 39, 43, 47});   // ; ' , . typed alike with Caps Lock
        postCloseSheet(c);
    } else {
        startText(c, dir, text);
    }
    QVERIFY(ticksUntilTyping(c) > 0);
    QVERIFY(programState().lineBeingTyped());
    const QList<int32_t> keys = c.typingLine().renderedLine().keys;
    const int count = typed < 0 ? int(keys.size()) : typed;
    for (int k = 0; k < count; ++k) {
        const int code = std::abs(keys.at(k));
        if (k < 2)
            press(c, code & 0xFF, 0x400);   // "a" for "A" and "a" alike
        else
            press(c, code);
    }
    QCOMPARE(c.engine().keystrokeIndex(), uint32_t(count));
    QCOMPARE(c.engine().atLineEnd(), typed < 0);
    const StyledText shown = widgets().viewScroll->styledText();
    QVERIFY(shown.styleAt(1).underline);   // the second character is underlined

    // The slot: the stretch of its colour in the strip's middle row right of
    // the line; its rows: where that colour meets the ground above and below.
    QWidget *strip = widgets().viewString;
    const QImage drawn = strip->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString name = QDir::temp().filePath(QStringLiteral("linestart-slot.png"));
    const QRgb slot = (typed < 0 ? QColor(Qt::white) : c.settings().terminatorColor).rgb();
    const QRgb ground = drawn.pixel(drawn.width() - 1, 0);
    QVERIFY(slot != ground);
    const int middle = drawn.height() / 2;
    int right = drawn.width() - 1;
    while (right > 0 && drawn.pixel(right, middle) != slot)
        --right;
    int left = right;
    while (left > 0 && drawn.pixel(left - 1, middle) == slot)
        --left;
    const int centre = (left + right) / 2;
    int top = 0, bottom = drawn.height() - 1;
    while (top < middle && drawn.pixel(centre, top) == ground)
        ++top;
    while (bottom > middle && drawn.pixel(centre, bottom) == ground)
        --bottom;
    const double blank = QFontMetricsF(shown.styleAt(shown.length() - 1).font.toQFont()).horizontalAdvance(u' ');
    if (std::abs(right - left + 1 - blank) > 2)
        drawn.save(name);
    QVERIFY2(std::abs(right - left + 1 - blank) <= 2,
             qPrintable(QStringLiteral("no slot a blank wide: %1 to %2 (%3)").arg(left).arg(right).arg(name)));

    // Inside its edges the slot is all its colour, as a field filled with it.
    const QRect inside(left + 1, top, right - left - 1, bottom - top + 1);
    QImage filled(inside.size(), QImage::Format_RGB32);
    filled.fill(slot);
    if (drawn.copy(inside) != filled) {
        drawn.save(name);
        QFAIL(qPrintable(QStringLiteral("the slot %1,%2 %3x%4 shows more than its colour (%5)")
                             .arg(inside.x()).arg(inside.y()).arg(inside.width()).arg(inside.height()).arg(name)));
    }
}

// The characters at the edge of the strip that a line is aligned to show
// whole: the first letter of a left-aligned line at the strip's left edge
// (a j, whose hook reaches left of its advance),
// the first letter of a right-aligned Hebrew line with its points at its
// right edge, also a point that reaches beyond its letter's advance (the
// shin dot).  Their ink in the strip is what the same line draws in a wide
// field aligned to its other edge, where those characters have room.
void TestLineStart::inkAtTheLinesEdgeShowsWhole_data()
{
    QTest::addColumn<QByteArray>("layout");
    QTest::addColumn<uint>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");   // the characters looked at
    QTest::addColumn<int>("to");
    const QString shalom = QString::fromUtf8("שָׁלוֹם");
    QTest::newRow("hebrew, the shin dot at the right edge") << QByteArray("il") << uint(KeyboardType::iso) << shalom << 2 << 3;
    QTest::newRow("hebrew, shin and its points at the right edge") << QByteArray("il") << uint(KeyboardType::iso) << shalom << 0 << 3;
    QTest::newRow("latin, j at the left edge") << QByteArray("us") << uint(KeyboardType::ansi) << QStringLiteral("jab cd") << 0 << 1;
}

void TestLineStart::inkAtTheLinesEdgeShowsWhole()
{
    QFETCH(QByteArray, layout);
    QFETCH(uint, type);
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QTemporaryDir dir;
    ControllerFixture f(layout, type, {{"MetronomeFrequence", 0}, {"ScrollingHorizontally", false}});
    Controller &c = *f.c;
    widgets().window->show();
    startText(c, dir, text);
    QVERIFY(ticksUntilTyping(c) > 0);
    StyledTextField *field = widgets().viewScroll;
    QWidget *strip = widgets().viewString;
    QVERIFY2(field->styledText().text.startsWith(text), qPrintable(field->styledText().text));
    const bool rightAligned = field->isRightAligned();
    QCOMPARE(rightAligned, layout == "il");
    const Ink shown = inkOf(strip, field, from, to);
    // The ground of the strip, where no character is: at the end of the
    // strip away from the line.
    const QColor ground = shown.bare.pixelColor(rightAligned ? 0 : shown.bare.width() - 1, 0);

    // The same line in a field wider than it, aligned the other way, on the same ground.
    QWidget room;
    room.setAutoFillBackground(true);
    QPalette p = room.palette();
    p.setColor(QPalette::Window, ground);
    room.setPalette(p);
    room.resize(strip->width() + 200, strip->height());
    auto *wide = new StyledTextField(&room);
    wide->setPalette(field->palette());
    wide->setFont(field->font());
    wide->setGeometry(0, 0, room.width(), room.height());
    wide->setRightAligned(!rightAligned);
    wide->setStyledText(field->styledText());
    const Ink whole = inkOf(&room, wide, from, to);

    const qint64 inStrip = shown.amount(), inRoom = whole.amount();
    QVERIFY2(inRoom > 1000, "the characters draw next to nothing");
    if (std::abs(inStrip - inRoom) * 100 > inRoom) {
        const QString name = QDir::temp().filePath(QStringLiteral("linestart-edge.png"));
        shown.drawn.save(name);
        whole.drawn.save(QDir::temp().filePath(QStringLiteral("linestart-edge-room.png")));
        QFAIL(qPrintable(QStringLiteral("the strip shows %1 of the ink the characters draw with room, %2 (%3)")
                             .arg(inStrip).arg(inRoom).arg(name)));
    }
}

KLAVOLO_TEST_MAIN(TestLineStart)
} // namespace tst_linestart
#include "tst_linestart.moc"
