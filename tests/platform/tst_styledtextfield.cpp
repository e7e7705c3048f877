// The styled one-line field keeps its text laid out between changes of
// colour and redraws only what changed: what is on the screen after a change
// must be exactly what a field showing the new text from the start shows.

#include <QtTest>

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include "text/StyledText.h"
#include "widgets/StyledTextField.h"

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

}

class TestStyledTextField : public QObject {
    Q_OBJECT
private slots:
    void aChangeOfColourShowsWhatAFreshFieldShows_data();
    void aChangeOfColourShowsWhatAFreshFieldShows();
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

QTEST_MAIN(TestStyledTextField)
#include "tst_styledtextfield.moc"
