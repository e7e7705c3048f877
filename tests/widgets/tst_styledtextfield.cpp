// The styled one-line field keeps its text laid out between changes of
// colour and redraws only what changed: what is on the screen after a change
// must be exactly what a field showing the new text from the start shows.
// And whatever the colours, it draws every combining mark of its text.

#include <QtTest>

#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QTextLayout>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include "text/StyledText.h"
#include "widgets/StyledTextField.h"
#include "tests/support/TestMain.h"

namespace tst_styledtextfield {

namespace {

struct Shown {
    QString text;
    int from, to;          // the marked characters
    QColor mark;           // their colour
    QColor background;     // theirs, invalid for none
    QString family;        // the whole line's font
};

StyledText styled(const Shown &s)
{
    StyledText t;
    TextStyle base;
    base.font = FontValue{s.family, 30};
    t.append(s.text, base);
    TextStyle marked = base;
    marked.foreground = s.mark;
    marked.background = s.background;
    t.setStyle(s.from, s.to - s.from, marked);
    return t;
}

// A window holding one field, as the typing line sits in the main window.
struct Window {
    QWidget top;
    StyledTextField *field;
    explicit Window(bool rightAligned)
    {
        top.setAttribute(Qt::WA_DontShowOnScreen, false);
        QPalette p = top.palette();
        p.setColor(QPalette::Window, Qt::white);
        top.setPalette(p);
        top.setAutoFillBackground(true);
        field = new StyledTextField(&top);
        field->setGeometry(10, 10, 620, 60);
        field->setRightAligned(rightAligned);
        top.resize(640, 80);
    }
    // What the screen shows of the window now (the backing store as painted,
    // not a fresh rendering).
    QImage screen()
    {
        QCoreApplication::processEvents();
        return top.screen()->grabWindow(top.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
};

// The colours of a character as the typing line gives them.
struct State {
    const char *name;
    QColor foreground, background;
};
const State untypedA{"untyped", QColor(), QColor()};
const State untypedB{"untyped, other phase", QColor::fromRgbF(0.001f, 0.001f, 0.001f, 1), QColor()};
const State current{"current", QColor::fromRgbF(0, 0, 1, 1), QColor::fromRgbF(1, 1, 1, 1)};
const State currentDead{"current dead key", QColor::fromRgbF(0, 0, 1, 1), QColor::fromRgbF(1, 1, 0, 1)};
const State pending{"wrong key pending", QColor::fromRgbF(0, 0, 1, 1), QColor::fromRgbF(0, 1, 0, 1)};
const State right{"typed right", QColor::fromRgbF(0, 0, 0, 1), QColor::fromRgbF(0.8f, 0.8f, 0.8f, 1)};
const State wrong{"typed wrong", QColor::fromRgbF(1, 1, 1, 1), QColor::fromRgbF(0.5f, 0.5f, 0.5f, 1)};

bool isMark(QChar c)
{
    const QChar::Category k = c.category();
    return k == QChar::Mark_NonSpacing || k == QChar::Mark_SpacingCombining || k == QChar::Mark_Enclosing;
}

// `text` drawn black on white by a plain QTextLayout in `font`, where the
// field draws it (left aligned, the line centred in the height).
QImage laidOut(const QString &text, const QFont &font, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    QPainter painter(&image);
    painter.setPen(Qt::black);
    layout.draw(&painter, QPointF(0, (size.height() - line.height()) / 2));
    return image;
}

// The ink of each character of [from, to) of `text` (a letter and its
// marks) where laidOut() draws it: the pixels of the glyphs that stand for
// it, drawn one by one where the whole text places them, less what another
// glyph covers too.  A glyph stands for the character whose own glyph (the
// font's glyph for it alone) it is; one glyph left over stands for the one
// character left over.
QList<QList<QPoint>> inkOfCharacters(const QString &text, const QFont &font, const QSize &size, int from, int to)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    const QPointF origin(0, (size.height() - line.height()) / 2);
    QList<QImage> masks;
    QList<int> owners;
    QList<int> left;
    for (int k = from; k < to; ++k)
        left << k;
    QList<qsizetype> unowned;
    for (const QGlyphRun &run : layout.glyphRuns(from, to - from)) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype g = 0; g < glyphs.size() && g < positions.size(); ++g) {
            QImage mask(size, QImage::Format_RGB32);
            mask.fill(Qt::white);
            QGlyphRun one = run;
            one.setGlyphIndexes({glyphs[g]});
            one.setPositions({positions[g]});
            QPainter painter(&mask);
            painter.setPen(Qt::black);
            painter.drawGlyphRun(origin, one);
            painter.end();
            masks << mask;
            int owner = -1;
            for (int k : left)
                if (run.rawFont().glyphIndexesForString(text.mid(k, 1)) == QList<quint32>{glyphs[g]})
                    owner = k;
            if (owner >= 0)
                left.removeAll(owner);
            else
                unowned << owners.size();
            owners << owner;
        }
    }
    if (unowned.size() == 1 && left.size() == 1)
        owners[unowned.first()] = left.first();
    QList<QList<QPoint>> ink(to - from);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            int glyph = -1, glyphs = 0;
            for (qsizetype g = 0; g < masks.size(); ++g)
                if (qGray(masks[g].pixel(x, y)) < 100) {
                    glyph = int(g);
                    ++glyphs;
                }
            if (glyphs == 1 && owners[glyph] >= 0)
                ink[owners[glyph] - from] << QPoint(x, y);
        }
    return ink;
}

// The field showing `text` drawn onto white.
QImage fieldImage(const StyledText &text, const QSize &size)
{
    StyledTextField field;
    field.resize(size);
    QPalette p = field.palette();
    p.setColor(QPalette::WindowText, Qt::black);
    field.setPalette(p);
    field.setStyledText(text);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    field.render(&image);
    return image;
}

}

class TestStyledTextField : public QObject {
    Q_OBJECT
private slots:
    void aChangeOfColourShowsWhatAFreshFieldShows_data();
    void aChangeOfColourShowsWhatAFreshFieldShows();
    void aNewTextOrFontShowsWhatAFreshFieldShows_data();
    void aNewTextOrFontShowsWhatAFreshFieldShows();
    void everyCombiningMarkIsDrawnInEveryState_data();
    void everyCombiningMarkIsDrawnInEveryState();
    void aLetterAndEachOfItsMarksShowTheirOwnState_data();
    void aLetterAndEachOfItsMarksShowTheirOwnState();
    void underlinedCharactersAreUnderlined_data();
    void underlinedCharactersAreUnderlined();
};

void TestStyledTextField::aChangeOfColourShowsWhatAFreshFieldShows_data()
{
    QTest::addColumn<bool>("rightAligned");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");

    QTest::newRow("latin") << false << "ff fj jf fifl Wave jkl;" << "DejaVu Sans";
    QTest::newRow("latin, right aligned") << true << "asdf jkl; asdf" << "DejaVu Sans";
    QTest::newRow("hebrew, right aligned") << true << "שלום עולם טוב" << "DejaVu Sans";
    QTest::newRow("thai") << false << "สวัสดีครับ ไทย" << "Garuda";
}

void TestStyledTextField::aChangeOfColourShowsWhatAFreshFieldShows()
{
    QFETCH(bool, rightAligned);
    QFETCH(QString, text);
    QFETCH(QString, family);

    const int n = int(text.size());
    Window typed(rightAligned);
    typed.field->setStyledText(styled({text, 0, 1, Qt::darkGreen, QColor(), family}));
    typed.top.move(0, 0);
    typed.top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&typed.top));
    typed.screen();

    // Keystroke by keystroke: the typed part green, the current character on
    // a yellow ground; the rest in the field's own colour.
    for (int k = 1; k < n; k += 3) {
        const Shown now{text, 0, k, QColor(0, 128, 0), k % 2 ? QColor(Qt::yellow) : QColor(), family};
        typed.field->setStyledText(styled(now));
        const QImage incremental = typed.screen();

        Window fresh(rightAligned);
        fresh.field->setStyledText(styled(now));
        // Beside, not over the first: uncovering it would make it paint afresh.
        fresh.top.move(typed.top.x(), typed.top.y() + 200);
        fresh.top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh.top));
        const QImage whole = fresh.screen();
        QCOMPARE(incremental.size(), whole.size());
        if (incremental != whole) {
            incremental.save(QDir::temp().filePath("styledtextfield-incremental.png"));
            whole.save(QDir::temp().filePath("styledtextfield-fresh.png"));
            QFAIL(qPrintable(QString("after %1 characters the field shows other pixels than a fresh one").arg(k)));
        }
        // And the marked colour is there at all: the colours reach the screen.
        bool marked = false;
        for (int y = 0; y < whole.height() && !marked; ++y)
            for (int x = 0; x < whole.width() && !marked; ++x)
                marked = whole.pixelColor(x, y) == now.mark;
        if (!marked)
            whole.save(QDir::temp().filePath("styledtextfield-unmarked.png"));
        QVERIFY(marked);
    }
}

// The field keeps the glyphs of what it drew for as long as its layout
// lasts: a new text, a font of the runs or the field's own font makes it draw
// the new glyphs, also where the stretches drawn are the same as before.
void TestStyledTextField::aNewTextOrFontShowsWhatAFreshFieldShows_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("familyBefore");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("familyAfter");
    QTest::addColumn<bool>("fieldFont");   // the field's own font carries the family, the runs none

    QTest::newRow("other letters, same length") << "asdf jkl;" << "DejaVu Sans" << "qwer uiop" << "DejaVu Sans" << false;
    QTest::newRow("shorter") << "asdf jkl; asdf" << "DejaVu Sans" << "asdf" << "DejaVu Sans" << false;
    QTest::newRow("another font of the runs") << "asdf jkl;" << "DejaVu Sans" << "asdf jkl;" << "DejaVu Serif" << false;
    QTest::newRow("another font of the field") << "asdf jkl;" << "DejaVu Sans" << "asdf jkl;" << "DejaVu Serif" << true;
}

void TestStyledTextField::aNewTextOrFontShowsWhatAFreshFieldShows()
{
    QFETCH(QString, before);
    QFETCH(QString, familyBefore);
    QFETCH(QString, after);
    QFETCH(QString, familyAfter);
    QFETCH(bool, fieldFont);

    // Half of the line typed: two stretches of colour, as a line shows them.
    const auto shown = [fieldFont](const QString &text, const QString &family) {
        StyledText t = styled({text, 0, int(text.size()) / 2, Qt::darkGreen, QColor(), family});
        if (fieldFont)
            for (StyledText::Run &run : t.runs)
                run.style.font = FontValue();
        return t;
    };
    const auto fontOf = [](const QString &family) { QFont f(family); f.setPixelSize(30); return f; };
    Window changed(false);
    if (fieldFont)
        changed.field->setFont(fontOf(familyBefore));
    changed.field->setStyledText(shown(before, familyBefore));
    changed.top.move(0, 0);
    changed.top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&changed.top));
    const QImage first = changed.screen();
    if (fieldFont)
        changed.field->setFont(fontOf(familyAfter));
    changed.field->setStyledText(shown(after, familyAfter));
    // Drawn again whole, as the slide of a line draws it.
    changed.field->update();
    const QImage now = changed.screen();

    Window fresh(false);
    if (fieldFont)
        fresh.field->setFont(fontOf(familyAfter));
    fresh.field->setStyledText(shown(after, familyAfter));
    fresh.top.move(changed.top.x(), changed.top.y() + 200);
    fresh.top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh.top));
    const QImage whole = fresh.screen();
    QVERIFY(first != whole);   // the change shows at all
    if (now != whole) {
        now.save(QDir::temp().filePath("styledtextfield-changed.png"));
        whole.save(QDir::temp().filePath("styledtextfield-fresh.png"));
        QFAIL("after the change the field shows other pixels than a fresh one");
    }
}

// A line's colours as the cursor goes through it: the characters before the
// cursor typed (right, or wrong), the one at the cursor current (or with a
// wrong key pending, or a dead key to type), the rest in the two alternating
// colours of the untyped text.  In every such state each combining mark
// (Thai vowels and tone marks, Hebrew points, Latin accents written apart
// from their letters) is drawn where a plain QTextLayout of the text draws it.
void TestStyledTextField::everyCombiningMarkIsDrawnInEveryState_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");
    QTest::newRow("thai") << QString::fromUtf8("กิน ข้าว ได้ ปู่ เขา") << "Garuda";
    QTest::newRow("thai in the text font") << QString::fromUtf8("ข้าว กิน ได้") << "DejaVu Sans";
    // A mark being typed stands on a space of its own.
    QTest::newRow("thai, a tone mark on its space") << QString::fromUtf8("กิน ข \u0E49าว") << "DejaVu Sans";
    QTest::newRow("hebrew points") << QString::fromUtf8("שָׁלוֹם בְּרֵאשִׁית") << "DejaVu Sans";
    QTest::newRow("latin combining marks") << QStringLiteral("cafe\u0301 n\u0303o u\u0308ber a\u030Angstro\u0308m")
                                           << "DejaVu Sans";
}

void TestStyledTextField::everyCombiningMarkIsDrawnInEveryState()
{
    QFETCH(QString, text);
    QFETCH(QString, family);
    const QSize size(620, 60);
    const FontValue fontValue{family, 40};
    const QFont font = fontValue.toQFont();

    // Where the marks are: what the text draws beyond the text without them.
    QString bare;
    for (QChar c : text)
        if (!isMark(c))
            bare += c;
    QVERIFY(bare.size() < text.size());
    const QImage with = laidOut(text, font, size), without = laidOut(bare, font, size);
    QList<QPoint> markInk, allInk;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const bool ink = qGray(with.pixel(x, y)) < 128;
            if (ink)
                allInk << QPoint(x, y);
            if (ink && qGray(without.pixel(x, y)) > 200)
                markInk << QPoint(x, y);
        }
    QVERIFY2(markInk.size() > 20, "the marks draw nothing of their own in the plain layout");

    const int n = int(text.size());
    for (int cursor = 0; cursor <= n; ++cursor)
        for (const State &typed : {right, wrong})
            for (const State &here : {current, currentDead, pending}) {
                StyledText line, backgroundOnly;
                for (int k = 0; k < n; ++k) {
                    const State &state = k < cursor ? typed : k == cursor ? here : (k % 2 ? untypedA : untypedB);
                    TextStyle style;
                    style.font = fontValue;
                    style.foreground = state.foreground;
                    style.background = state.background;
                    line.append(text.mid(k, 1), style);
                    style.foreground = QColor(0, 0, 0, 0);   // the same with every character transparent
                    backgroundOnly.append(text.mid(k, 1), style);
                }
                const QImage drawn = fieldImage(line, size), ground = fieldImage(backgroundOnly, size);
                auto inked = [&](const QPoint &p) {
                    const QColor a = drawn.pixelColor(p), b = ground.pixelColor(p);
                    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                     std::abs(a.blue() - b.blue())}) >= 40;
                };
                const auto share = [&](const QList<QPoint> &points) {
                    return double(std::count_if(points.begin(), points.end(), inked)) / double(points.size());
                };
                const double marks = share(markInk), all = share(allInk);
                if (marks < 0.8 || all < 0.9) {
                    const QString name = QDir::temp().filePath(QStringLiteral("styledtextfield-marks.png"));
                    drawn.save(name);
                    with.save(QDir::temp().filePath(QStringLiteral("styledtextfield-marks-laid-out.png")));
                    QFAIL(qPrintable(QStringLiteral("cursor at %1, typed %2, current %3: %4% of the marks and %5% "
                                                    "of the text drawn (%6)")
                                         .arg(cursor)
                                         .arg(QLatin1String(typed.name), QLatin1String(here.name))
                                         .arg(qRound(marks * 100))
                                         .arg(qRound(all * 100))
                                         .arg(name)));
                }
            }
}

// Inside a letter with marks (a Hebrew letter and its points, typed one by
// one), the cursor shows where it is: the characters typed are drawn black,
// the one to type blue, the rest in the untyped colour, each on the ink of
// its own glyph.
void TestStyledTextField::aLetterAndEachOfItsMarksShowTheirOwnState_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("start");   // the letter with marks
    QTest::addColumn<int>("end");
    const QString shalom = QString::fromUtf8("שָׁלוֹם");
    QTest::newRow("hebrew shin, qamats, shin dot") << shalom << "DejaVu Sans" << 0 << 3;
    QTest::newRow("hebrew vav, holam") << shalom << "DejaVu Sans" << 4 << 6;
    // A mark the font draws by another glyph than its own (moved for the letter).
    QTest::newRow("thai kho khai, mai tho") << QString::fromUtf8("กิน ข้าว") << "Garuda" << 4 << 6;
    QTest::newRow("latin k, ring below") << QStringLiteral("ak\u0325b") << "DejaVu Sans" << 1 << 3;
}

void TestStyledTextField::aLetterAndEachOfItsMarksShowTheirOwnState()
{
    QFETCH(QString, text);
    QFETCH(QString, family);
    QFETCH(int, start);
    QFETCH(int, end);
    const QSize size(620, 100);
    const FontValue fontValue{family, 60};
    const QFont font = fontValue.toQFont();

    const QList<QList<QPoint>> ink = inkOfCharacters(text, font, size, start, end);
    for (int k = start; k < end; ++k)
        QVERIFY2(ink[k - start].size() > 10, qPrintable(QString("character %1 draws nothing of its own").arg(k)));

    const auto blue = [](const QColor &c) { return c.blue() > c.red() + 80 && c.blue() > c.green() + 80; };
    const auto dark = [](const QColor &c) { return std::max({c.red(), c.green(), c.blue()}) < 110; };
    for (int cursor = start; cursor < end; ++cursor) {
        StyledText line;
        for (int k = 0; k < text.size(); ++k) {
            const State &state = k < cursor ? right : k == cursor ? current : (k % 2 ? untypedA : untypedB);
            TextStyle style;
            style.font = fontValue;
            style.foreground = state.foreground;
            style.background = state.background;
            line.append(text.mid(k, 1), style);
        }
        const QImage drawn = fieldImage(line, size);
        for (int k = start; k < end; ++k) {
            int asExpected = 0, otherwise = 0;
            for (const QPoint &p : ink[k - start]) {
                const QColor c = drawn.pixelColor(p);
                const bool isBlue = blue(c), isDark = dark(c);
                if (!isBlue && !isDark)
                    continue;   // an edge, blended with the ground
                ((k == cursor) == isBlue ? asExpected : otherwise) += 1;
            }
            if (asExpected < 5 || otherwise * 5 > asExpected) {
                drawn.save(QDir::temp().filePath("styledtextfield-own-state.png"));
                QFAIL(qPrintable(QString("cursor at %1: character %2 (U+%3) is drawn %4 in %5 pixels, otherwise in %6")
                                     .arg(cursor)
                                     .arg(k)
                                     .arg(text.at(k).unicode(), 4, 16, QChar('0'))
                                     .arg(k == cursor ? "blue, as the one to type," : "black, as typed or untyped,")
                                     .arg(asExpected)
                                     .arg(otherwise)));
            }
        }
    }
}

// An underlined character (typed right with another key) is drawn with a
// line under it, in its own colour, below the baseline and across its
// width; the characters beside it are not.
void TestStyledTextField::underlinedCharactersAreUnderlined_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("rightAligned");
    QTest::newRow("latin") << QStringLiteral("a?b cd") << 1 << 2 << false;
    QTest::newRow("latin, two") << QStringLiteral("asdf jkl") << 5 << 7 << false;
    QTest::newRow("hebrew, right aligned") << QString::fromUtf8("שלום עולם") << 1 << 2 << true;
}

void TestStyledTextField::underlinedCharactersAreUnderlined()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, rightAligned);
    const QSize size(620, 60);
    const FontValue fontValue{"DejaVu Sans", 30};

    const auto image = [&](bool underline) {
        StyledText line;
        for (int k = 0; k < text.size(); ++k) {
            const State &state = k < to ? right : k == to ? current : untypedA;
            TextStyle style;
            style.font = fontValue;
            style.foreground = state.foreground;
            style.background = state.background;
            style.underline = underline && k >= from && k < to;
            line.append(text.mid(k, 1), style);
        }
        StyledTextField field;
        field.resize(size);
        field.setRightAligned(rightAligned);
        field.setStyledText(line);
        QImage shot(size, QImage::Format_RGB32);
        shot.fill(Qt::white);
        field.render(&shot);
        return shot;
    };
    const QImage plain = image(false), underlined = image(true);

    // Where the characters and the baseline are, as the field lays them out.
    QTextLayout layout(text, fontValue.toQFont());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    const qreal shift = rightAligned ? size.width() - line.naturalTextWidth() : 0;
    const qreal top = (size.height() - line.height()) / 2;
    const qreal a = shift + line.cursorToX(from), b = shift + line.cursorToX(to);
    const int left = int(std::floor(std::min(a, b))), right_ = int(std::ceil(std::max(a, b)));
    const int baseline = int(top + line.ascent());

    int inside = 0, outside = 0;
    QList<int> columns;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            if (plain.pixel(x, y) == underlined.pixel(x, y))
                continue;
            const bool under = x >= left - 1 && x <= right_ + 1 && y > baseline && y <= int(top + line.height());
            (under ? inside : outside) += 1;
            if (under && std::max({qRed(underlined.pixel(x, y)), qGreen(underlined.pixel(x, y)),
                                    qBlue(underlined.pixel(x, y))}) < 110 && !columns.contains(x))
                columns << x;
        }
    if (outside > 0 || columns.size() < (right_ - left) * 8 / 10) {
        underlined.save(QDir::temp().filePath("styledtextfield-underline.png"));
        QFAIL(qPrintable(QString("the underline covers %1 of %2 columns in black; %3 pixels changed under the "
                                 "characters, %4 elsewhere")
                             .arg(columns.size())
                             .arg(right_ - left)
                             .arg(inside)
                             .arg(outside)));
    }
}

KLAVOLO_TEST_MAIN(TestStyledTextField)
} // namespace tst_styledtextfield
#include "tst_styledtextfield.moc"
