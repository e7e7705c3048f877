#include <QtTest>

#include "widgets/Appearance.h"
#include "widgets/ThumbsOnShowDialog.h"

#include <QDialog>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <memory>

#include "tests/support/TestMain.h"

namespace tst_scrollthumbs {

// The scroll thumbs of a panel that was hidden when they were set (the help
// and the agreement panels at the start), or of a hidden scroll area in a
// window (the source text's view): shown, it looks as one whose thumbs were
// set at once, with the thumbs of the last palette they were given, also when
// the palette changed while it was hidden.
class tst_ScrollThumbs : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void aHiddenViewShowsTheThumbsLastGiven_data();
    void aHiddenViewShowsTheThumbsLastGiven();
};

namespace {

// A text view that keeps its thumbs while it is hidden, as the source text's view does.
class KeepingBrowser : public QTextBrowser, public KeepsScrollThumbs {
public:
    void setVisible(bool visible) override
    {
        if (visible)
            setKeptSheets();
        QTextBrowser::setVisible(visible);
    }
};

struct Panel {
    std::unique_ptr<QDialog> dialog;
    QTextBrowser *text = nullptr;
};

// A panel with a text that needs both scroll bars.
Panel makePanel(bool keepsThumbsForShow, bool areaKeeps = false)
{
    Panel p;
    p.dialog.reset(keepsThumbsForShow && !areaKeeps ? new ThumbsOnShowDialog : new QDialog);
    auto *layout = new QVBoxLayout(p.dialog.get());
    p.text = keepsThumbsForShow && areaKeeps ? new KeepingBrowser : new QTextBrowser;
    p.text->setLineWrapMode(QTextEdit::NoWrap);
    QStringList lines;
    for (int k = 0; k < 60; ++k)
        lines << QStringLiteral("line %1 of a text wider and longer than the panel that shows it").arg(k);
    p.text->setPlainText(lines.join(QLatin1Char('\n')));
    layout->addWidget(p.text);
    p.dialog->setFixedSize(260, 180);
    return p;
}

// The palettes (dark or light) given, in turn, with the thumbs of each.
void giveThumbs(Panel &p, const QList<bool> &palettes)
{
    for (bool dark : palettes) {
        Appearance::usePalette(dark);
        Appearance::showScrollThumbs(p.text);
    }
}

QImage shown(Panel &p)
{
    p.dialog->show();
    if (!QTest::qWaitForWindowExposed(p.dialog.get()))
        return {};
    QCoreApplication::processEvents();
    return p.dialog->grab().toImage();
}

}

void tst_ScrollThumbs::cleanup() { Appearance::usePalette(false); }

void tst_ScrollThumbs::aHiddenViewShowsTheThumbsLastGiven_data()
{
    QTest::addColumn<bool>("areaInAShownWindow");   // else a panel hidden with its text
    QTest::addColumn<QList<bool>>("whileHidden");   // dark or light, the thumbs given while hidden
    QTest::addColumn<QList<bool>>("afterAShow");   // the same once shown and hidden again
    const struct {
        const char *name;
        QList<bool> whileHidden, afterAShow;
    } givens[] = {
        {"light", {false}, {}},
        {"dark", {true}, {}},
        {"light, then dark", {false, true}, {}},
        {"dark, then light", {true, false}, {}},
        {"light, shown, dark", {false}, {true}},
        {"dark, shown, light, dark", {true}, {false, true}},
        {"none while hidden", {}, {}},
    };
    for (bool area : {false, true})
        for (const auto &given : givens)
            QTest::addRow("%s, %s", area ? "area" : "panel", given.name)
                << area << given.whileHidden << given.afterAShow;
}

// The same steps for a plain view, which takes the thumbs at once, and for
// one that keeps them for its show: a panel hidden as a whole, or a hidden
// view in a shown window.
void tst_ScrollThumbs::aHiddenViewShowsTheThumbsLastGiven()
{
    QFETCH(bool, areaInAShownWindow);
    QFETCH(QList<bool>, whileHidden);
    QFETCH(QList<bool>, afterAShow);
    QImage images[2];
    QString sheets[2][2];
    for (int keeps = 0; keeps < 2; ++keeps) {
        Appearance::usePalette(false);
        Panel p = makePanel(keeps, areaInAShownWindow);
        // Hides what keeps the thumbs, and shows it again.
        const auto hide = [&] {
            if (areaInAShownWindow)
                p.text->hide();
            else
                p.dialog->hide();
        };
        const auto show = [&] {
            if (!areaInAShownWindow)
                return shown(p);
            p.text->show();
            QCoreApplication::processEvents();
            return p.dialog->grab().toImage();
        };
        if (areaInAShownWindow) {
            QVERIFY(!shown(p).isNull());
            hide();
        }
        giveThumbs(p, whileHidden);
        if (keeps && !whileHidden.isEmpty())   // nothing restyled before the show
            QVERIFY(p.text->verticalScrollBar()->styleSheet().isEmpty());
        if (!afterAShow.isEmpty()) {
            QVERIFY(!show().isNull());
            hide();
            giveThumbs(p, afterAShow);
        }
        images[keeps] = show();
        QVERIFY(!images[keeps].isNull());
        sheets[keeps][0] = p.text->verticalScrollBar()->styleSheet();
        sheets[keeps][1] = p.text->horizontalScrollBar()->styleSheet();
        QVERIFY(p.text->verticalScrollBar()->isVisible());
        QVERIFY(p.text->horizontalScrollBar()->isVisible());
    }
    QCOMPARE(sheets[1][0], sheets[0][0]);
    QCOMPARE(sheets[1][1], sheets[0][1]);
    QCOMPARE(images[1].size(), images[0].size());
    QVERIFY(images[1] == images[0]);
}

KLAVOLO_TEST_MAIN(tst_ScrollThumbs)
} // namespace tst_scrollthumbs
#include "tst_scrollthumbs.moc"
