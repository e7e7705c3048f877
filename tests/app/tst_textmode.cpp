// Text mode through the controller: a remembered text resumed at its line, a
// file opened at launch, the horizontally scrolling line with its right
// context and the next line in place, the last line of a text lighting the
// keys it needed, an unreadable remembered text, and the space under a Thai
// zero-width vowel that typing removes again.

#include "tests/support/ControllerFixture.h"
#include "app/typing/LinePlacement.h"
#include "app/typing/LineStart.h"
#include "app/typing/TypingSession.h"
#include "app/lessons/LevelBook.h"

#include "app/MainWindow.h"
#include "app/SourceTextView.h"
#include "engine/TypingEngine.h"
#include "keyboard/KeyboardGeometry.h"
#include "exercises/TextLine.h"
#include "widgets/Controls.h"
#include "text/Rtf.h"
#include "widgets/StyledTextField.h"

#include <QComboBox>
#include <QLabel>
#include <QTextCursor>

#include "tests/support/TestMain.h"

namespace tst_textmode {

namespace {

constexpr double slideTick = 0.5 / 60;

const QString longText = QStringLiteral(
    "The quick brown fox jumps over the lazy dog while five wizards box jumpy quail, "
    "and a pack of my box with five dozen liquor jugs waits by the gate of the old town.");

QString writeRtf(const QTemporaryDir &dir, const QString &name, const QString &text)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(Rtf::write(text));
    return path;
}

void postCloseSheet(Controller &c) { c.lineStart().startNextLine(); }

bool untilTyping(Controller &c)
{
    for (int t = 0; t < 200; ++t) {
        if (!programState().busy() && programState().lineBeingTyped())
            return true;
        TimerDriver::advance(slideTick * 1.0001);
    }
    return !programState().busy() && programState().lineBeingTyped();
}

void press(Controller &c, int code)
{
    c.typingSession().enterKeystroke(KeyPress::make(code & 0xFF, uint32_t(code) & ~0xFFu));
}

// Types the line right, keystroke by keystroke.
void typeLine(Controller &c)
{
    const QList<int32_t> keys = c.typingLine().renderedLine().keys;
    for (int32_t code : keys)
        press(c, std::abs(code));
}

QString selectedText(const Controller &c) { return widgets().findTextView->selectedText(); }

bool lit(const Controller &c, int button) { return widgets().selectionKeys[button]->isEnabledTo(widgets().selectionKeys[button]->parentWidget()); }

}

class TestTextMode : public QObject {
    Q_OBJECT
private slots:
    void init();
    void resumedTextScrollsAndGoesOnInPlace();
    void theTextsKeysAreSavedAsLevelOff();
    void fileOpenedAtLaunchWinsOverTheRemembered();
    void lastLineLightsTheKeysOfTheText();
    void unreadableRememberedTextKeepsTheLevel();
    void spaceUnderAThaiVowelWhileTyped();
    void finishedScrollingLineWaitsInSight();
    void toneMarkShowsWhileItIsTyped();
    void pointsShowWhereTheCursorIs();
    void lostCharacterPassedWithControlIsUnderlined();
};

void TestTextMode::init()
{
}

void TestTextMode::resumedTextScrollsAndGoesOnInPlace()
{
    QTemporaryDir dir;
    const QString path = writeRtf(dir, "fox.rtf", longText);
    const int start = int(longText.indexOf(QStringLiteral("jumps")));
    ControllerFixture f("us", KeyboardType::ansi,
                       {{"MemoRTF", path}, {"MemoPos", start}, {"TheLevel", 5}, {"ScrollingHorizontally", true}});
    Controller &c = *f.c;
    widgets().metronomeStepper->setValue(0);
    postCloseSheet(c);

    // The remembered line comes back from its first character, at no level.
    QVERIFY(c.importedText().drop());
    QCOMPARE(c.settings().level, 0);
    QCOMPARE(PopUp::selectedTag(widgets().levelMenu), 0);
    QVERIFY(c.importedText().state().memoRTF.isEmpty());
    QCOMPARE(importedText().importedFileName(), path);
    QCOMPARE(importedText().textLineStart(), start);
    QVERIFY(c.engine().line().string.text.startsWith(QStringLiteral("jumps over")));
    QCOMPARE(selectedText(c), longText.mid(start, importedText().textReadPosition() - start));
    QVERIFY(longText.mid(start).startsWith(c.engine().line().string.text));
    // A scrolling line: the left context, the line and the following line.
    QCOMPARE(c.importedText().stringR().text.left(1), QStringLiteral(" "));
    QVERIFY(longText.mid(importedText().textReadPosition()).trimmed().startsWith(c.importedText().stringR().text.mid(1, 10)));
    QCOMPARE(widgets().viewScroll->styledText().text, c.importedText().stringL().text + c.engine().line().string.text + c.importedText().stringR().text);
    QVERIFY(c.typingLine().renderedLine().keystrokeCount() <= TextLine::maxKeystrokes);

    // The first line slides in; typed to its end and closed, the next goes on in place.
    QVERIFY(untilTyping(c));
    const int lineEnd = importedText().textReadPosition();
    typeLine(c);
    QCOMPARE(c.engine().keystrokeIndex(), c.engine().keystrokeCount());
    press(c, 49);
    QVERIFY(!programState().busy() && programState().lineBeingTyped());
    QCOMPARE(c.linePlacement().lineFrame(widgets().viewScroll).y, 0.0);
    QVERIFY(c.importedText().drop());
    QVERIFY(importedText().textLineStart() >= lineEnd);
    // The next line starts at the blank before its first word.
    QVERIFY(longText.mid(importedText().textLineStart()).trimmed().startsWith(c.engine().line().string.text));
    QCOMPARE(selectedText(c), longText.mid(importedText().textLineStart(), importedText().textReadPosition() - importedText().textLineStart()));
}

// A text resumed at the start puts the level OFF and lights its keys on the
// customisation keyboard: the quit saves them as level OFF (Space first, then
// the plain keys and the Shift keys in ascending order).
void TestTextMode::theTextsKeysAreSavedAsLevelOff()
{
    QTemporaryDir dir;
    const QString path = writeRtf(dir, "fox.rtf", longText);
    ControllerFixture f("us", KeyboardType::ansi, {{"MemoRTF", path}, {"MemoPos", 0}, {"TheLevel", 5}});
    Controller &c = *f.c;
    postCloseSheet(c);
    QVERIFY(c.importedText().drop());
    QCOMPARE(c.settings().level, 0);
    QVariantList expected{49};
    for (int b = 0; b < widgets().selectionKeys.size(); ++b)
        if (KeyboardGeometry::isKeyHalf(b) && b != 49 && b != 49 + 70 && lit(c, b))
            expected.append(b);
    for (int letter : {38, 32, 46, 35, 1})   // j u m p s
        QVERIFY2(expected.contains(letter), qPrintable(QString::number(letter)));
    // Level OFF's own keys are still the ones loaded (the factory's, Space
    // alone); the settings in memory hold the lit keys, as the save writes them.
    QCOMPARE(c.levelBook().levelOff(), (Level{49}));
    QCOMPARE(Settings::levelsAsSetting({c.settings().currentLevels[0]}).value(0).toList(), expected);

    c.settingsKeeper().saveSettings();
    QCOMPARE(c.settingsStore()->storedValue("CurrentLevels").toList().value(0).toList(), expected);
}

void TestTextMode::fileOpenedAtLaunchWinsOverTheRemembered()
{
    QTemporaryDir dir;
    const QString remembered = writeRtf(dir, "remembered.rtf", QStringLiteral("remembered text"));
    const QString opened = writeRtf(dir, "opened.rtf", QStringLiteral("opened text"));
    ControllerFixture f("us", KeyboardType::ansi, {{"MemoRTF", remembered}, {"MemoPos", 3}});
    Controller &c = *f.c;
    c.importedText().setUpState([&](TextSource::State &st) { st.fileInDock = true; });
    importedText().setUpState([&](TextSource::State &st) { st.fileName = opened; });
    postCloseSheet(c);
    QCOMPARE(c.engine().line().string.text, QStringLiteral("opened text"));
    QVERIFY(c.importedText().state().memoRTF.isEmpty());

    // The next line does not replace it by the remembered text: the opened
    // text ends with its one line and is let go.
    QVERIFY(untilTyping(c));
    typeLine(c);
    press(c, 49);
    QVERIFY(!c.importedText().drop() && !c.importedText().lastString());
    QVERIFY(importedText().importedFileName().isEmpty());
    QVERIFY(c.importedText().state().memoRTF.isEmpty());
    QVERIFY(!c.engine().line().string.text.contains(QStringLiteral("remembered")));
}

void TestTextMode::lastLineLightsTheKeysOfTheText()
{
    QTemporaryDir dir;
    ControllerFixture f("us", KeyboardType::ansi, {{"TheLevel", 3}});
    Controller &c = *f.c;
    c.importedText().setUpState([&](TextSource::State &st) { st.memoRTF = writeRtf(dir, "short.rtf", QStringLiteral("Bad cab")); });
    postCloseSheet(c);

    QCOMPARE(c.engine().line().string.text, QStringLiteral("Bad cab"));
    QVERIFY(!c.importedText().drop() && c.importedText().lastString());
    QCOMPARE(importedText().textReadPosition(), 0);
    // The keys the text needed (Space and B with Shift, a, d, c, b) are lit for the level lines.
    QCOMPARE(c.levelBook().trainingSet().top, int16_t(6));
    for (int button : {0, 2, 8, 11, 11 + 70})
        QVERIFY2(lit(c, button), qPrintable(QString::number(button)));
    QVERIFY(!lit(c, 1));
    // The right context of the text's last line: a cyan blank.
    QCOMPARE(c.importedText().stringR().text, QStringLiteral(" ") + QString(14, u' '));
    QCOMPARE(c.importedText().stringR().styleAt(0).background, QColor::fromRgbF(0, 1, 1, 1));
}

void TestTextMode::unreadableRememberedTextKeepsTheLevel()
{
    QTemporaryDir dir;
    ControllerFixture f("us", KeyboardType::ansi,
                       {{"MemoRTF", dir.filePath("gone.rtf")}, {"MemoPos", 12}, {"TheLevel", 5}});
    Controller &c = *f.c;
    PopUp::selectItemWithTag(widgets().levelMenu, 5);
    postCloseSheet(c);
    QVERIFY(!c.importedText().drop() && !c.importedText().lastString());
    QCOMPARE(c.settings().level, 5);
    QVERIFY(c.importedText().state().memoRTF.isEmpty());
    QCOMPARE(importedText().textLineStart(), 0);
    QVERIFY(c.engine().line().string.length() > 0);   // a level line
}

void TestTextMode::spaceUnderAThaiVowelWhileTyped()
{
    QTemporaryDir dir;
    ControllerFixture f("th", KeyboardType::iso);
    Controller &c = *f.c;
    const QString text = QString::fromUtf8("กิน");
    c.importedText().setUpState([&](TextSource::State &st) { st.memoRTF = writeRtf(dir, "thai.rtf", text); });
    postCloseSheet(c);
    QVERIFY(c.importedText().lastString());
    // The zero-width vowel stands on a space of its own.
    QCOMPARE(c.engine().line().string.text, QString::fromUtf8("ก ิน"));
    QCOMPARE(c.typingLine().renderedLine().insertedSpaces, QList<int>{1});

    QVERIFY(untilTyping(c));
    press(c, std::abs(c.typingLine().renderedLine().keys.at(0)));
    press(c, std::abs(c.typingLine().renderedLine().keys.at(1)));
    QCOMPARE(c.engine().line().string.text, text);
    QCOMPARE(c.engine().line().spaceInserted, 0);
    QCOMPARE(c.engine().keystrokeIndex(), 2u);
    QCOMPARE(c.engine().textIndex(), 2u);
}

// A horizontally scrolling text of several lines, typed through two line
// ends.  While a finished line waits for its terminator the typing strip
// shows, as drawn: the end of the line left of x = 200, the white terminator
// slot around x = 200 and the following line right of it; the solid markers
// stand over the slot.
void TestTextMode::finishedScrollingLineWaitsInSight()
{
    QTemporaryDir dir;
    const QString path = writeRtf(dir, "three.rtf",
                                  longText + QStringLiteral("\nA second paragraph follows the first one here, ") +
                                      QStringLiteral("and a third one ends the text with a few more words."));
    ControllerFixture f("us", KeyboardType::ansi, {{"MemoRTF", path}, {"ScrollingHorizontally", true}});
    Controller &c = *f.c;
    widgets().window->show();
    widgets().metronomeStepper->setValue(0);
    postCloseSheet(c);
    QVERIFY(untilTyping(c));
    QWidget *strip = widgets().viewString;
    const QColor white = QColor::fromRgbF(1, 1, 1, 1);

    for (int line = 1; line <= 2; ++line) {
        QVERIFY(c.importedText().drop() && c.textMode().textLineScrolls());
        typeLine(c);
        QVERIFY(c.engine().atLineEnd());
        const QImage shown = strip->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString name = QDir::temp().filePath(QStringLiteral("textmode-line-end-%1.png").arg(line));
        QString where;
        auto fail = [&](const char *what) {
            shown.save(name);
            return qPrintable(QStringLiteral("line %1: %2%3 (%4)").arg(line).arg(what, where, name));
        };
        // Ink (the characters) on both sides of the slot.
        auto inkIn = [&](int from, int to) {
            int ink = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = std::max(from, 0); x < std::min(to, shown.width()); ++x)
                    ink += qGray(shown.pixel(x, y)) < 128;
            return ink;
        };
        QVERIFY2(inkIn(0, 190) > 200, fail("no finished line left of the slot"));
        QVERIFY2(inkIn(212, shown.width()) > 200, fail("no following line right of the slot"));
        // The slot: the run of white around x = 200 in the strip's middle
        // row, a blank wide and centred there.
        const int y = shown.height() / 2;
        QVERIFY2(shown.pixelColor(200, y) == white, fail("no white slot at 200"));
        int left = 200, right = 200;
        while (left > 0 && shown.pixelColor(left - 1, y) == white)
            --left;
        while (right + 1 < shown.width() && shown.pixelColor(right + 1, y) == white)
            ++right;
        const double blank = QFontMetricsF(c.settings().font.toQFont()).horizontalAdvance(u' ');
        where = QStringLiteral(", white from %1 to %2, a blank %3 wide").arg(left).arg(right).arg(blank);
        QVERIFY2(std::abs(right - left + 1 - blank) <= 3, fail("the white stretch is not one blank wide"));
        // (Within a few pixels: the line is measured in pieces, and drawn whole.)
        const double slot = (left + right) / 2.0;
        QVERIFY2(std::abs(slot - 200) <= 4, fail("the slot is not centred at 200"));
        // The terminator markers over the slot, the moving ones gone.
        for (QLabel *marker : {widgets().pointerBotSolid, widgets().pointerTopSolid}) {
            QVERIFY2(marker->isVisible(), fail("a terminator marker is hidden"));
            const double centre = marker->x() + marker->width() / 2.0 - strip->x();
            QVERIFY2(std::abs(centre - slot) <= 3, fail("a terminator marker is not over the slot"));
        }
        QVERIFY(widgets().pointerBot->isHidden() && widgets().pointerTop->isHidden());
        press(c, 49);
        QVERIFY(untilTyping(c));
    }
}

// A Thai tone mark on the typing line, as drawn: while it is the character
// to type (on a space of its own) and after it was typed, its ink is there;
// the same line with the mark made transparent draws less.
void TestTextMode::toneMarkShowsWhileItIsTyped()
{
    QTemporaryDir dir;
    ControllerFixture f("th", KeyboardType::iso, {{"MetronomeFrequence", 0}});
    Controller &c = *f.c;
    c.importedText().setUpState([&](TextSource::State &st) { st.memoRTF = writeRtf(dir, "thai.rtf", QString::fromUtf8("กิน ข้าว")); });
    widgets().window->show();
    postCloseSheet(c);
    QVERIFY(untilTyping(c));
    StyledTextField *field = widgets().viewScroll;
    const QChar maiTho(0x0E49);
    auto markInk = [&](const char *when) {
        const StyledText shown = field->styledText();
        const int at = int(shown.text.indexOf(maiTho));
        if (at < 0)
            return QStringLiteral("%1: no mark in \"%2\"").arg(QLatin1String(when), shown.text);
        const QImage drawn = field->grab().toImage();
        StyledText without = shown;
        TextStyle style = without.styleAt(at);
        style.foreground = QColor(0, 0, 0, 0);
        without.setStyle(at, 1, style);
        field->setStyledText(without);
        const QImage bare = field->grab().toImage();
        field->setStyledText(shown);
        int differing = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                differing += drawn.pixel(x, y) != bare.pixel(x, y);
        if (differing > 20)
            return QString();
        drawn.save(QDir::temp().filePath(QStringLiteral("textmode-tone-mark.png")));
        return QStringLiteral("%1: the mark draws %2 pixels in \"%3\"").arg(QLatin1String(when)).arg(differing).arg(shown.text);
    };
    const QString before = markInk("untyped");
    QVERIFY2(before.isEmpty(), qPrintable(before));
    // กิน, the blank and ข: the tone mark is next.
    for (int k = 0; k < 5; ++k)
        press(c, std::abs(c.typingLine().renderedLine().keys.at(k)));
    QVERIFY(c.engine().line().string.text.contains(QStringLiteral(" ") + maiTho));
    const QString current = markInk("to type");
    QVERIFY2(current.isEmpty(), qPrintable(current));
    press(c, std::abs(c.typingLine().renderedLine().keys.at(5)));
    const QString typed = markInk("typed");
    QVERIFY2(typed.isEmpty(), qPrintable(typed));
}

// Hebrew points on the typing line, as drawn: the points are typed one by one
// after their letter (with Option), and the letter and each point show their
// own state, the letter typed black while its point waits in magenta.  A
// character's ink: what the line draws more than the same line with that
// character transparent.
void TestTextMode::pointsShowWhereTheCursorIs()
{
    QTemporaryDir dir;
    ControllerFixture f("il", KeyboardType::iso, {{"MetronomeFrequence", 0}});
    Controller &c = *f.c;
    const QString shalom = QString::fromUtf8("שָׁלוֹם");
    c.importedText().setUpState([&](TextSource::State &st) { st.memoRTF = writeRtf(dir, "shalom.rtf", shalom); });
    widgets().window->show();
    postCloseSheet(c);
    QVERIFY(untilTyping(c));
    StyledTextField *field = widgets().viewScroll;
    QVERIFY2(field->styledText().text.startsWith(shalom), qPrintable(field->styledText().text));
    const QList<int32_t> keys = c.typingLine().renderedLine().keys;
    QVERIFY(keys.size() >= 3);
    QVERIFY2(std::abs(keys.at(1)) >= 0x800 && std::abs(keys.at(2)) >= 0x800, "the points are typed with Option");

    const auto magenta = [](QRgb c) { return qRed(c) > qGreen(c) + 80 && qBlue(c) > qGreen(c) + 80; };
    const auto dark = [](QRgb c) { return std::max({qRed(c), qGreen(c), qBlue(c)}) < 110; };
    // The state of character k as drawn: "magenta", "dark", or what is wrong.
    const auto drawnAs = [&](int k) -> QString {
        const StyledText shown = field->styledText();
        const QImage drawn = field->grab().toImage();
        StyledText without = shown;
        TextStyle style = without.styleAt(k);
        style.foreground = QColor(0, 0, 0, 0);
        without.setStyle(k, 1, style);
        field->setStyledText(without);
        const QImage bare = field->grab().toImage();
        field->setStyledText(shown);
        int inMagenta = 0, inDark = 0, differing = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                if (drawn.pixel(x, y) == bare.pixel(x, y))
                    continue;
                ++differing;
                inMagenta += magenta(drawn.pixel(x, y));
                inDark += dark(drawn.pixel(x, y));
            }
        if (differing < 10) {
            drawn.save(QDir::temp().filePath(QStringLiteral("textmode-points.png")));
            return QStringLiteral("nothing of its own (%1 pixels)").arg(differing);
        }
        if (inMagenta >= 5 && inDark * 5 <= inMagenta)
            return QStringLiteral("magenta");
        if (inDark >= 5 && inMagenta * 5 <= inDark)
            return QStringLiteral("dark");
        drawn.save(QDir::temp().filePath(QStringLiteral("textmode-points.png")));
        return QStringLiteral("%1 magenta and %2 dark pixels").arg(inMagenta).arg(inDark);
    };
    // Shin typed: the qamats is next; the qamats typed: the shin dot is next.
    for (int typed = 1; typed <= 2; ++typed) {
        press(c, std::abs(keys.at(typed - 1)));
        QCOMPARE(c.engine().keystrokeIndex(), uint32_t(typed));
        for (int k = 0; k < 3; ++k)
            QVERIFY2(drawnAs(k) == (k == typed ? "magenta" : "dark"),
                     qPrintable(QStringLiteral("%1 typed: character %2 drawn %3").arg(typed).arg(k).arg(drawnAs(k))));
    }
}

// A character the layout cannot type, passed with Control and another key,
// counts as right with another key: it is drawn underlined (a line below
// it, in its black), as a character typed right with another key is.
void TestTextMode::lostCharacterPassedWithControlIsUnderlined()
{
    QTemporaryDir dir;
    ControllerFixture f("us", KeyboardType::ansi, {{"MetronomeFrequence", 0}});
    Controller &c = *f.c;
    c.importedText().setUpState([&](TextSource::State &st) { st.memoRTF = writeRtf(dir, "euro.rtf", QString::fromUtf8("a€b cd")); });
    widgets().window->show();
    postCloseSheet(c);
    QVERIFY(untilTyping(c));
    StyledTextField *field = widgets().viewScroll;
    // What the underline of character k adds to the line as drawn.
    const auto underline = [&](int k) {
        const StyledText shown = field->styledText();
        const QImage drawn = field->grab().toImage();
        StyledText plain = shown;
        TextStyle style = plain.styleAt(k);
        style.underline = false;
        plain.setStyle(k, 1, style);
        field->setStyledText(plain);
        const QImage bare = field->grab().toImage();
        field->setStyledText(shown);
        QList<int> columns, rows;
        bool allDark = true;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                if (drawn.pixel(x, y) == bare.pixel(x, y))
                    continue;
                allDark = allDark && std::max({qRed(drawn.pixel(x, y)), qGreen(drawn.pixel(x, y)), qBlue(drawn.pixel(x, y))}) < 110;
                if (!columns.contains(x))
                    columns << x;
                if (!rows.contains(y))
                    rows << y;
            }
        if (!columns.isEmpty())
            drawn.save(QDir::temp().filePath(QStringLiteral("textmode-underline.png")));
        return std::make_tuple(columns.size(), rows.size(), allDark);
    };
    press(c, std::abs(c.typingLine().renderedLine().keys.at(0)));   // a, with its own key
    QCOMPARE(underline(0), std::make_tuple(0, 0, true));
    QCOMPARE(c.engine().textIndex(), 1u);
    // The euro sign is lost on this layout; Control with x passes it.
    press(c, 7 | 0x1000);
    QCOMPARE(c.engine().textIndex(), 2u);
    QVERIFY(c.engine().line().string.styleAt(1).underline);
    const auto [columns, rows, allDark] = underline(1);
    QVERIFY2(columns >= 8 && rows >= 1 && rows <= 4 && allDark,
             qPrintable(QStringLiteral("the underline draws %1 columns in %2 rows%3")
                            .arg(columns)
                            .arg(rows)
                            .arg(allDark ? "" : ", not all of them black")));
}

KLAVOLO_TEST_MAIN(TestTextMode)
} // namespace tst_textmode
#include "tst_textmode.moc"
