// The speed progress graphs as draw lists: the mean and base speed, the bars
// of the newest 421 typing minutes, the grid, the scale labels and the
// session digits; the effective speed; and the page that carries the image.

#include <QtTest>

#include "text/Values.h"
#include "statistics/SpeedGraph.h"
#include "statistics/StatisticsHistory.h"
#include "tests/support/TestMain.h"

namespace tst_speedgraph {

namespace {

using Minutes = QList<int>;
using Speeds = QList<int>;
using Bars = QList<FilledRectangle>;
using Labels = QList<TextLabel>;

// Sessions of the given minutes and average speeds, newest first, without mistakes.
StatisticsHistory historyOf(const Minutes &minutes, const Speeds &speeds)
{
    StatisticsHistory h;
    for (qsizetype i = minutes.size() - 1; i >= 0; --i) {
        StatisticsHistory::Entry e;
        e.sessionStarted = QStringLiteral(" 2024-03-07 09:05 ");
        e.sessionTerminated = QStringLiteral(" 10:15 ");
        e.typingDuration = minutes[i];
        e.averageSpeed = speeds[i];
        e.charactersTyped = 1000;
        h.prepend(e);
    }
    return h;
}

const QColor grey = QColor::fromRgbF(0.5, 0.5, 0.5);
const QColor lightGrey = QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3);
const QColor darkGrey = QColor::fromRgbF(1.0 / 3, 1.0 / 3, 1.0 / 3);
const FontValue monaco12{Fonts::monospace, 12};

TextLabel digit(const char *text, double x, double y, bool white)
{
    return {QString::fromLatin1(text), monaco12, QPointF(x, y), white ? QColor(Qt::white) : QColor(Qt::black)};
}

// The parts of a draw list: the bars come first, then fifteen dark grey grid
// lines, seventeen dark grey scale labels and the session digits.
struct Parts {
    Bars bars, grid;
    Labels scale, digits;
};

Parts split(const DrawList &list)
{
    Parts p;
    for (const DrawItem &item : list) {
        if (const auto *r = std::get_if<FilledRectangle>(&item)) {
            if (!p.scale.isEmpty() || !p.digits.isEmpty())
                qWarning("a rectangle after the labels");
            (r->colour == darkGrey ? p.grid : p.bars).append(*r);
            if (r->colour != darkGrey && !p.grid.isEmpty())
                qWarning("a bar over the grid");
        } else {
            const TextLabel &l = std::get<TextLabel>(item);
            if (l.colour == darkGrey && !p.digits.isEmpty())
                qWarning("a scale label after the digits");
            (l.colour == darkGrey ? p.scale : p.digits).append(l);
        }
    }
    return p;
}

QStringList texts(const Labels &labels, const QString &unit)
{
    QStringList out;
    for (const TextLabel &l : labels)
        if (l.text.endsWith(unit))
            out.append(l.text);
    return out;
}

}

} // namespace tst_speedgraph
namespace QTest {
template <>
char *toString(const FilledRectangle &r)
{
    return qstrdup(QStringLiteral("(%1, %2, %3, %4) in %5")
                       .arg(r.rect.x()).arg(r.rect.y()).arg(r.rect.width()).arg(r.rect.height())
                       .arg(r.colour.name()).toUtf8());
}
template <>
char *toString(const TextLabel &l)
{
    return qstrdup(QStringLiteral("\"%1\" at (%2, %3) in %4 %5 %6")
                       .arg(l.text).arg(l.baseline.x()).arg(l.baseline.y()).arg(l.colour.name(), l.font.family)
                       .arg(l.font.size).toUtf8());
}
}
namespace tst_speedgraph {

class TestSpeedGraph : public QObject {
    Q_OBJECT
private slots:
    void meanAndBase_data();
    void meanAndBase();
    void barsAndDigits_data();
    void barsAndDigits();
    void emptyHistoryShowsGridAndLabelsOnly();
    void scaleLabels_data();
    void scaleLabels();
    void elevenSessionsChangeDigitColourAndRow();
    void effectiveSpeed_data();
    void effectiveSpeed();
    void withoutMistakesBothGraphsAreEqual();
    void tenThousandSessionsWithoutMinutes();
    void page_data();
    void page();
};

void TestSpeedGraph::meanAndBase_data()
{
    QTest::addColumn<Minutes>("minutes");
    QTest::addColumn<Speeds>("speeds");
    QTest::addColumn<qint64>("mean");
    QTest::addColumn<qint64>("base");
    QTest::newRow("one session of 30 minutes at 200") << Minutes{30} << Speeds{200} << qint64(200) << qint64(50);
    QTest::newRow("the window cuts the second session after 21 minutes")
        << Minutes{400, 60, 30} << Speeds{200, 100, 300} << qint64(195) << qint64(0);
    QTest::newRow("mean 237") << Minutes{10} << Speeds{237} << qint64(237) << qint64(50);
    QTest::newRow("mean 120: a negative base") << Minutes{10} << Speeds{120} << qint64(120) << qint64(-50);
    QTest::newRow("no sessions: mean 0") << Minutes{} << Speeds{} << qint64(0) << qint64(-150);
    QTest::newRow("no minutes: mean 0") << Minutes{0, 0} << Speeds{300, 500} << qint64(0) << qint64(-150);
    QTest::newRow("minute-weighted") << Minutes{10, 30} << Speeds{100, 300} << qint64(250) << qint64(100);
    QTest::newRow("exactly 421 minutes: the next session adds nothing")
        << Minutes{421, 50} << Speeds{100, 900} << qint64(100) << qint64(-50);
    QTest::newRow("speeds beyond 32-bit products")
        << Minutes{400, 21} << Speeds{2000000000, 2000000000} << qint64(2000000000) << qint64(1999999850);
}

void TestSpeedGraph::meanAndBase()
{
    QFETCH(Minutes, minutes);
    QFETCH(Speeds, speeds);
    QFETCH(qint64, mean);
    QFETCH(qint64, base);
    QCOMPARE(SpeedGraph::scale(minutes, speeds), (SpeedGraph::Scale{mean, base}));
}

void TestSpeedGraph::barsAndDigits_data()
{
    QTest::addColumn<Minutes>("minutes");
    QTest::addColumn<Speeds>("speeds");
    QTest::addColumn<Bars>("bars");
    QTest::addColumn<Labels>("digits");
    QTest::newRow("one session of 30 minutes at 200")
        << Minutes{30} << Speeds{200} << Bars{{QRectF(0, 0, 30, 300), grey}} << Labels{digit("1", 1.5, 5, true)};
    QTest::newRow("400, 60 and 30 minutes: the third is not shown")
        << Minutes{400, 60, 30} << Speeds{200, 100, 300}
        << Bars{{QRectF(0, 0, 400, 400), grey}, {QRectF(400, 0, 20, 200), lightGrey}}
        << Labels{digit("1", 1.5, 5, true), digit("2", 401.5, 22, true)};
    // After exactly 421 minutes the next session adds nothing to the mean.
    QTest::newRow("far above the base: the full height")
        << Minutes{421, 10} << Speeds{200, 2000000000}
        << Bars{{QRectF(0, 0, 421, 300), grey}, {QRectF(421, 0, -1, 601), lightGrey}}
        << Labels{digit("1", 1.5, 5, true), digit("2", 422.5, 22, true)};
    QTest::newRow("far below the base: no bar")
        << Minutes{421, 10} << Speeds{200, -2000000000} << Bars{{QRectF(0, 0, 421, 300), grey}}
        << Labels{digit("1", 1.5, 5, true), digit("2", 422.5, 22, true)};
    QTest::newRow("301 above the base: the full height")
        << Minutes{421, 10} << Speeds{200, 351}
        << Bars{{QRectF(0, 0, 421, 300), grey}, {QRectF(421, 0, -1, 601), lightGrey}}
        << Labels{digit("1", 1.5, 5, true), digit("2", 422.5, 22, true)};
    QTest::newRow("300 above the base: 600 high")
        << Minutes{421, 10} << Speeds{200, 350}
        << Bars{{QRectF(0, 0, 421, 300), grey}, {QRectF(421, 0, -1, 600), lightGrey}}
        << Labels{digit("1", 1.5, 5, true), digit("2", 422.5, 22, true)};
    // Mean 250, base 100.
    QTest::newRow("at or below the base: no bar, the shades and digits go on")
        << Minutes{100, 10, 20, 30} << Speeds{300, 100, 0, 300}
        << Bars{{QRectF(0, 0, 100, 400), grey}, {QRectF(130, 0, 30, 400), lightGrey}}
        << Labels{digit("1", 1.5, 5, true), digit("2", 101.5, 22, true), digit("3", 111.5, 5, true),
                  digit("4", 131.5, 22, true)};
    QTest::newRow("exactly 421 newer minutes: one more under the last grid line, its digit outside")
        << Minutes{400, 21, 50} << Speeds{200, 200, 200}
        << Bars{{QRectF(0, 0, 400, 300), grey}, {QRectF(400, 0, 21, 300), lightGrey}, {QRectF(421, 0, -1, 300), grey}}
        << Labels{digit("1", 1.5, 5, true), digit("2", 401.5, 22, true), digit("3", 422.5, 5, true)};
    QTest::newRow("a session longer than the window") << Minutes{1000} << Speeds{200}
        << Bars{{QRectF(0, 0, 420, 300), grey}} << Labels{digit("1", 1.5, 5, true)};
}

void TestSpeedGraph::barsAndDigits()
{
    QFETCH(Minutes, minutes);
    QFETCH(Speeds, speeds);
    QFETCH(Bars, bars);
    QFETCH(Labels, digits);
    const Parts p = split(SpeedGraph::draw(historyOf(minutes, speeds), SpeedGraph::Measure::AverageSpeed));
    QCOMPARE(p.bars, bars);
    QCOMPARE(p.digits, digits);
    QCOMPARE(p.grid.size(), 15);
    QCOMPARE(p.scale.size(), 17);
}

void TestSpeedGraph::emptyHistoryShowsGridAndLabelsOnly()
{
    DrawList expected;
    for (int k = 0; k <= 6; ++k)
        expected.append(FilledRectangle{QRectF(0, 100 * k, 421, 1), darkGrey});
    for (int k = 0; k <= 7; ++k)
        expected.append(FilledRectangle{QRectF(60 * k, 0, 1, 601), darkGrey});
    const QStringList cpm{"-100 CPM", "-50 CPM", "  0 CPM", " 50 CPM", "100 CPM"};
    const QStringList wpm{"-20 WPM", "-10 WPM", "  0 WPM", " 10 WPM", " 20 WPM"};
    for (int k = 1; k <= 5; ++k) {
        expected.append(TextLabel{cpm[k - 1], monaco12, QPointF(365, 100 * k + 5), darkGrey});
        expected.append(TextLabel{wpm[k - 1], monaco12, QPointF(365, 100 * k - 13), darkGrey});
    }
    for (int k = 1; k <= 7; ++k)
        expected.append(TextLabel{QStringLiteral("  %1 hrs").arg(k), monaco12, QPointF(60 * k - 55, 587), darkGrey});

    for (auto measure : {SpeedGraph::Measure::AverageSpeed, SpeedGraph::Measure::EffectiveSpeed}) {
        const DrawList list = SpeedGraph::draw(StatisticsHistory(), measure);
        QCOMPARE(list.size(), expected.size());
        for (qsizetype k = 0; k < list.size(); ++k)
            QVERIFY2(list[k] == expected[k], qPrintable(QString::number(k)));
    }
}

void TestSpeedGraph::scaleLabels_data()
{
    QTest::addColumn<Minutes>("minutes");
    QTest::addColumn<Speeds>("speeds");
    QTest::addColumn<QStringList>("cpm");
    QTest::addColumn<QStringList>("wpm");
    QTest::newRow("base 50") << Minutes{30} << Speeds{200}
                             << QStringList{"100 CPM", "150 CPM", "200 CPM", "250 CPM", "300 CPM"}
                             << QStringList{" 20 WPM", " 30 WPM", " 40 WPM", " 50 WPM", " 60 WPM"};
    QTest::newRow("base -50") << Minutes{30} << Speeds{120}
                              << QStringList{"  0 CPM", " 50 CPM", "100 CPM", "150 CPM", "200 CPM"}
                              << QStringList{"  0 WPM", " 10 WPM", " 20 WPM", " 30 WPM", " 40 WPM"};
    QTest::newRow("four-digit speeds widen the labels") << Minutes{30} << Speeds{1234}
        << QStringList{"1100 CPM", "1150 CPM", "1200 CPM", "1250 CPM", "1300 CPM"}
        << QStringList{"220 WPM", "230 WPM", "240 WPM", "250 WPM", "260 WPM"};
}

void TestSpeedGraph::scaleLabels()
{
    QFETCH(Minutes, minutes);
    QFETCH(Speeds, speeds);
    QFETCH(QStringList, cpm);
    QFETCH(QStringList, wpm);
    const Parts p = split(SpeedGraph::draw(historyOf(minutes, speeds), SpeedGraph::Measure::AverageSpeed));
    QCOMPARE(texts(p.scale, QStringLiteral("CPM")), cpm);
    QCOMPARE(texts(p.scale, QStringLiteral("WPM")), wpm);
    QCOMPARE(texts(p.scale, QStringLiteral("hrs")),
             (QStringList{"  1 hrs", "  2 hrs", "  3 hrs", "  4 hrs", "  5 hrs", "  6 hrs", "  7 hrs"}));
}

void TestSpeedGraph::elevenSessionsChangeDigitColourAndRow()
{
    const Parts p = split(SpeedGraph::draw(historyOf(Minutes(11, 3), Speeds(11, 200)), SpeedGraph::Measure::AverageSpeed));
    Labels expected;
    for (int j = 1; j <= 11; ++j)
        expected.append(TextLabel{QString::number(j % 10), monaco12, QPointF((j - 1) * 3 + 1.5, j % 2 ? 5 : 22),
                                  j <= 10 ? QColor(Qt::white) : QColor(Qt::black)});
    QCOMPARE(p.digits, expected);
    // The bars alternate grey and light grey from the newest.
    QCOMPARE(p.bars.size(), 11);
    for (int i = 0; i < 11; ++i)
        QCOMPARE(p.bars[i].colour, i % 2 ? lightGrey : grey);
}

void TestSpeedGraph::effectiveSpeed_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("wrong");
    QTest::addColumn<int>("effective");
    QTest::newRow("237 CPM, 1000 typed, 50 wrong") << 237 << 1000 << 50 << 225;
    QTest::newRow("no mistakes") << 237 << 1000 << 0 << 237;
    QTest::newRow("no characters typed") << 237 << 0 << 0 << 0;
    QTest::newRow("a negative character count") << 237 << -10 << 0 << 0;
    QTest::newRow("more mistakes than characters") << 200 << 10 << 30 << -400;
    QTest::newRow("the 32-bit product wraps around") << 100000 << 30000 << 0 << -43165;
}

void TestSpeedGraph::effectiveSpeed()
{
    QFETCH(int, speed);
    QFETCH(int, typed);
    QFETCH(int, wrong);
    QFETCH(int, effective);
    StatisticsHistory h;
    StatisticsHistory::Entry e;
    e.typingDuration = 30;
    e.averageSpeed = speed;
    e.charactersTyped = typed;
    e.wronglyTyped = wrong;
    h.prepend(e);
    QCOMPARE(SpeedGraph::speeds(h, SpeedGraph::Measure::EffectiveSpeed), QList<int32_t>{effective});
    QCOMPARE(SpeedGraph::speeds(h, SpeedGraph::Measure::AverageSpeed), QList<int32_t>{speed});
}

void TestSpeedGraph::withoutMistakesBothGraphsAreEqual()
{
    const StatisticsHistory h = historyOf({30, 90, 200, 150}, {180, 220, 160, 300});
    QVERIFY(SpeedGraph::draw(h, SpeedGraph::Measure::AverageSpeed) == SpeedGraph::draw(h, SpeedGraph::Measure::EffectiveSpeed));
    QCOMPARE(SpeedGraph::imageFileName(SpeedGraph::Measure::AverageSpeed), QStringLiteral("graph.tiff"));
    QCOMPARE(SpeedGraph::imageFileName(SpeedGraph::Measure::EffectiveSpeed), QStringLiteral("graph2.tiff"));
    QCOMPARE(SpeedGraph::reportNumber(SpeedGraph::Measure::AverageSpeed), 3);
    QCOMPARE(SpeedGraph::reportNumber(SpeedGraph::Measure::EffectiveSpeed), 4);
}

void TestSpeedGraph::tenThousandSessionsWithoutMinutes()
{
    // Sessions without minutes never reach the window's end: every one is
    // visited, each bar is clipped to the full height but has no width, and
    // every digit stands at the left edge.
    const StatisticsHistory h = historyOf(Minutes(10000, 0), Speeds(10000, 200));
    const Parts p = split(SpeedGraph::draw(h, SpeedGraph::Measure::AverageSpeed));
    QCOMPARE(p.digits.size(), 10000);
    QCOMPARE(p.digits.last(), digit("0", 1.5, 22, false));   // session 10000: black, the upper row
    QCOMPARE(p.bars.size(), 10000);
    for (const FilledRectangle &bar : p.bars)
        QCOMPARE(bar.rect, QRectF(0, 0, 0, 601));
}

void TestSpeedGraph::page_data()
{
    QTest::addColumn<SpeedGraph::Measure>("measure");
    QTest::addColumn<QString>("caption");
    QTest::newRow("average speed") << SpeedGraph::Measure::AverageSpeed
                                   << "***** Average Typing Speed Progress in Retrospective *****\n\n";
    QTest::newRow("effective speed") << SpeedGraph::Measure::EffectiveSpeed
                                     << "***** Effective Typing Speed Progress in Retrospective *****\n\n";
}

void TestSpeedGraph::page()
{
    QFETCH(SpeedGraph::Measure, measure);
    QFETCH(QString, caption);
    QImage image(842, 1202, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    StyledText page;
    SpeedGraph::appendPage(page, measure, image);
    QCOMPARE(page.text, u'\f' + caption + QChar(0xFFFC) +
                            QStringLiteral("\nnow \u2B05 \u2B05 \u2B05 earlier (last 7 typing hours only)"));
    for (int k = 0; k < page.length(); ++k)
        QCOMPARE(page.styleAt(k), TextStyle{});   // no font, colour or paragraph of its own
    QCOMPARE(page.attachments.size(), 1);
    QCOMPARE(page.attachments[0].position, int(caption.size()) + 1);
    QCOMPARE(page.attachments[0].size, QSizeF(421, 601));
    QCOMPARE(page.attachments[0].image, image);
}

KLAVOLO_TEST_GUILESS_MAIN(TestSpeedGraph)
} // namespace tst_speedgraph
#include "tst_speedgraph.moc"
