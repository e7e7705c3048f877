#include "tests/TestFixture.h"
#include "app/UpdateCheckAndWebLinks.h"
#include "app/Documents.h"
#include "app/record/SessionRecord.h"

#include "app/MainWindow.h"
#include "widgets/KeyButton.h"
#include "widgets/Appearance.h"
#include "widgets/Controls.h"
#include "widgets/StyledTextField.h"
#include "platform/Compositor.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTextBrowser>

#include "tests/support/TestMain.h"

namespace tst_startup {

class TestStartUp : public QObject {
    Q_OBJECT
private slots:
    void init() { TimerDriver::setManual(true); }
    void cleanup() { TimerDriver::setManual(false); }
    void phasesRunInOrderToTheFirstLine();
    void withoutACompositorTheWindowsComeAtOnce();
    void theMainWindowComesPaintedOnce();
    void newVersionWaitsForTheAgreement();
    void sessionHeader_data();
    void sessionHeader();
    void updateCountdown_data();
    void updateCountdown();
    void appearanceColoursThePointers_data();
    void appearanceColoursThePointers();
    void appearanceColoursTheKeys_data();
    void appearanceColoursTheKeys();
    void everyTextReadsInEitherAppearance_data();
    void everyTextReadsInEitherAppearance();
    void appearanceChangeChangesThePalette();
};

namespace {
// The contrast of two colours, 1 (none) to 21 (black on white).
double contrast(const QColor &a, const QColor &b)
{
    const double la = Appearance::luminance(a), lb = Appearance::luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}
// Text that reads: a contrast of at least 4 to 1.
bool reads(const QColor &ink, const QColor &ground) { return contrast(ink, ground) >= 4.0; }
QString pair(const char *what, const QColor &ink, const QColor &ground)
{
    return QStringLiteral("%1: %2 on %3 (%4:1)").arg(what, ink.name(), ground.name()).arg(contrast(ink, ground), 0, 'f', 2);
}
#define VERIFY_READS(what, ink, ground) QVERIFY2(reads(ink, ground), qPrintable(pair(what, ink, ground)))

// The foreground of the text at `position` in `view`, or the view's own text colour.
QColor inkAt(QTextBrowser *view, int position)
{
    QTextCursor cursor(view->document());
    cursor.setPosition(position);
    const QBrush brush = cursor.charFormat().foreground();
    return brush.style() == Qt::NoBrush ? view->palette().color(QPalette::Text) : brush.color();
}
}

void TestStartUp::everyTextReadsInEitherAppearance_data()
{
    QTest::addColumn<bool>("desktopDark");
    QTest::addColumn<QByteArray>("appearance");
    for (bool desktopDark : {false, true})
        for (const char *appearance : {"light", "dark"})
            QTest::newRow(QByteArray(desktopDark ? "dark desktop, " : "light desktop, ").append(appearance).constData())
                << desktopDark << QByteArray(appearance);
}

void TestStartUp::everyTextReadsInEitherAppearance()
{
    QFETCH(bool, desktopDark);
    QFETCH(QByteArray, appearance);
    const bool dark = appearance == "dark";
    // The desktop's palette, whatever the appearance says.
    QApplication::setPalette(desktopDark ? Appearance::darkPalette() : Appearance::lightPalette());
    const QString desktopStyle = Appearance::styleName(QApplication::style());
    qputenv("KLAVOLO_APPEARANCE", appearance);
    {
        TestFixture f({{"VersionNumber", "0.1 (1)"}});   // a new version: the agreement comes first
        f.start();
        QApplication::processEvents();   // the widgets take a new application palette from the event loop
        Controller &c = *f.c;
        QCOMPARE(c.lifecycle().darkAppearance(), dark);
        // The program's palette is of the appearance's kind; the desktop's
        // style stays where its palette fits.
        QCOMPARE(QApplication::palette().color(QPalette::Window).lightness() < 128, dark);
        if (desktopDark == dark)
            QCOMPARE(Appearance::styleName(QApplication::style()), desktopStyle);
        else
            QCOMPARE(Appearance::styleName(QApplication::style()).toLower(), QStringLiteral("fusion"));

        // The agreement panel.
        QVERIFY(widgets().licensePanel->isVisible());
        const QColor paper = widgets().scrollTextView->palette().color(QPalette::Base);
        for (int at : {1, 100, int(widgets().scrollTextView->toPlainText().size()) - 2})
            VERIFY_READS("agreement", inkAt(widgets().scrollTextView, at), paper);
        c.documents().acceptAgreement();
        f.settle();
        QApplication::processEvents();

        // The windows and panels in their own colours.
        for (QWidget *w : std::initializer_list<QWidget *>{widgets().window, widgets().licensePanel, widgets().showRTFPanel, widgets().prefsPanel,
                                                           widgets().theAboutWindow}) {
            const QPalette p = w->palette();
            VERIFY_READS(qPrintable(w->objectName() + " window text"), p.color(QPalette::WindowText),
                         p.color(QPalette::Window));
            VERIFY_READS(qPrintable(w->objectName() + " text"), p.color(QPalette::Text), p.color(QPalette::Base));
            VERIFY_READS(qPrintable(w->objectName() + " button"), p.color(QPalette::ButtonText),
                         p.color(QPalette::Button));
        }

        // The exercise line, the pointers and the clock on the main window.
        const QColor ground = widgets().window->palette().color(QPalette::Window);
        QVERIFY(!widgets().viewScroll->styledText().text.isEmpty());
        for (int k = 0; k < widgets().viewScroll->styledText().length(); ++k) {
            const TextStyle style = widgets().viewScroll->styledText().styleAt(k);
            if (style.background.isValid() || widgets().viewScroll->styledText().text[k].isSpace())
                continue;   // the marked character stands on its own background
            const QColor ink = style.foreground.isValid() ? style.foreground
                                                          : widgets().viewScroll->palette().color(QPalette::WindowText);
            VERIFY_READS("exercise line", ink, ground);
        }
        VERIFY_READS("pointer", widgets().pointerTop->palette().color(QPalette::WindowText), ground);
        VERIFY_READS("clock", widgets().timing1->palette().color(QPalette::WindowText), ground);
        VERIFY_READS("clock status", widgets().timing2->palette().color(QPalette::WindowText), ground);

        // The help documents.
        for (Documents::Help document :
             {Documents::Help::Agreement, Documents::Help::Acknowledgements, Documents::Help::HowTo}) {
            c.documents().showHelp(document);
            const QColor help = widgets().showView->palette().color(QPalette::Base);
            VERIFY_READS("help heading", inkAt(widgets().showView, 1), help);
            VERIFY_READS("help text", inkAt(widgets().showView, int(widgets().showView->toPlainText().size()) - 2), help);
        }
        widgets().showRTFPanel->hide();
    }
    qunsetenv("KLAVOLO_APPEARANCE");
    Appearance::useDesktopLook();
    QApplication::setPalette(Appearance::lightPalette());
}

void TestStartUp::appearanceChangeChangesThePalette()
{
    QApplication::setPalette(Appearance::lightPalette());
    qputenv("KLAVOLO_APPEARANCE", "light");
    TestFixture f;
    f.start();
    Controller &c = *f.c;
    QVERIFY(widgets().window->palette().color(QPalette::Window).lightness() >= 128);
    // The desktop turns dark while the program runs: the next housekeeping tick follows.
    qputenv("KLAVOLO_APPEARANCE", "dark");
    c.housekeeping().tick();
    QApplication::processEvents();
    QVERIFY(c.lifecycle().darkAppearance());
    QVERIFY(widgets().window->palette().color(QPalette::Window).lightness() < 128);
    QVERIFY(reads(widgets().window->palette().color(QPalette::WindowText), widgets().window->palette().color(QPalette::Window)));
    // And light again: the desktop's own look comes back.
    f.settle();
    qputenv("KLAVOLO_APPEARANCE", "light");
    c.housekeeping().tick();
    QApplication::processEvents();
    QVERIFY(!c.lifecycle().darkAppearance());
    QVERIFY(widgets().window->palette().color(QPalette::Window).lightness() >= 128);
    qunsetenv("KLAVOLO_APPEARANCE");
    Appearance::useDesktopLook();
}

// Records the times of the first-line request.
struct FirstLineWatch {
    QObject owner;
    QList<double> requests;
    explicit FirstLineWatch(Controller &c)
    {
        QObject::connect(&c, &Controller::nextLineRequested, &owner, [this] { requests << TimerDriver::now(); });
    }
};

void TestStartUp::phasesRunInOrderToTheFirstLine()
{
    TestFixture f({{"VersionNumber", QString(KLAVOLO_VERSION " (" KLAVOLO_BUILD_NUMBER ")")}, {"DrawerOpen", false}});
    FirstLineWatch watch(*f.c);
    f.awake();
    Controller &c = *f.c;
    // Inside the interface load: busy state, keyboards built, the wall fade scheduled.
    QVERIFY(programState().busy());
    QVERIFY(!widgets().theProgressIndicator->isHidden());
    QVERIFY(!widgets().levelMenu->isEnabled() && !widgets().editButton->isEnabled() && !widgets().menuSource->isEnabled());
    QCOMPARE(widgets().versionNumber->text(), c.lifecycle().versionNumber());
    QCOMPARE(drawerView().visualKeys().size(), 71);
    QVERIFY(c.lifecycle().runningAnimation());
    QCOMPARE(widgets().window->windowOpacity(), 0.0);

    // The wall fades in over 30 ticks of 1/30 s, to the background colour's alpha.
    TimerDriver::advance(0.5);
    QVERIFY(widgets().wall->windowOpacity() > 0.3 && widgets().wall->windowOpacity() < 0.4);
    TimerDriver::advance(0.51);
    QVERIFY(qAbs(widgets().wall->windowOpacity() - 0.7) < 0.01);
    QVERIFY(watch.requests.isEmpty());

    // Then the window, and at its end the first line is requested.
    TimerDriver::advance(0.49);
    QCOMPARE(widgets().window->windowTitle(), QString("Language/Layout: English (US)"));
    QVERIFY(widgets().window->windowOpacity() > 0.4 && widgets().window->windowOpacity() < 0.6);
    f.settle();
    QCOMPARE(widgets().window->windowOpacity(), 1.0);
    QCOMPARE(watch.requests.size(), 1);
    QVERIFY(qAbs(watch.requests[0] - 2.0) < 0.05);
    QCOMPARE(c.lifecycle().normalWindowFrame(), widgets().window->geometry());
}

// Where no compositing manager draws the windows' opacity, nobody waits
// for a fade that cannot be seen: the wall and the window are at once as the
// fades would leave them, and the first line is asked for within a tick.
void TestStartUp::withoutACompositorTheWindowsComeAtOnce()
{
    Compositor::assume(false);
    struct Forget {
        ~Forget() { Compositor::assume(std::nullopt); }
    } forget;
    TestFixture f({{"VersionNumber", QString(KLAVOLO_VERSION " (" KLAVOLO_BUILD_NUMBER ")")}, {"DrawerOpen", false}});
    FirstLineWatch watch(*f.c);
    f.awake();
    Controller &c = *f.c;
    const double started = TimerDriver::now();
    TimerDriver::advance(0.1);
    QVERIFY(qAbs(widgets().wall->windowOpacity() - 0.7) < 0.01);
    QVERIFY(widgets().window->isVisible());
    QCOMPARE(widgets().window->windowTitle(), QString("Language/Layout: English (US)"));
    QCOMPARE(widgets().window->windowOpacity(), 1.0);
    f.settle();
    QCOMPARE(watch.requests.size(), 1);
    QVERIFY2(watch.requests[0] - started < 0.1, qPrintable(QString::number(watch.requests[0] - started)));
}

// The main window is drawn once as it comes: every widget in it is painted at
// the window's first exposure and not again for the requests the widgets made
// as they were shown.  Shown from a posted call, the window's exposure is
// taken before what was posted meanwhile, as on a window system that maps at
// once.
void TestStartUp::theMainWindowComesPaintedOnce()
{
    Compositor::assume(false);
    struct Forget {
        ~Forget() { Compositor::assume(std::nullopt); }
    } forget;
    TestFixture f({{"VersionNumber", QString(KLAVOLO_VERSION " (" KLAVOLO_BUILD_NUMBER ")")}, {"DrawerOpen", false}});
    // The widgets shown with the window, and the paints of each that cover it
    // whole (the line's pointers, shown later, ask for their own places).
    struct Tally : QObject {
        QWidget *window = nullptr;
        QList<QWidget *> shown;
        QHash<QObject *, int> wholePaints;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Show && watched == window)
                for (QWidget *w : window->findChildren<QWidget *>())
                    if (w->isVisible() && w->window() == window && !w->rect().isEmpty())
                        shown << w;
            if (event->type() == QEvent::Paint && watched->isWidgetType()
                && static_cast<QPaintEvent *>(event)->rect() == static_cast<QWidget *>(watched)->rect())
                ++wholePaints[watched];
            return false;
        }
    } tally;
    tally.window = widgets().window;
    qApp->installEventFilter(&tally);
    f.awake();
    QVERIFY(!widgets().window->isVisible());
    QMetaObject::invokeMethod(qApp, [] { TimerDriver::advance(0.1); }, Qt::QueuedConnection);
    for (int k = 0; k < 5; ++k)
        QCoreApplication::processEvents();
    qApp->removeEventFilter(&tally);
    QVERIFY(widgets().window->isVisible());
    QVERIFY(tally.shown.size() > 15);
    QCOMPARE(tally.wholePaints.value(widgets().window), 1);
    // A widget the line's strip cuts is never painted whole.
    for (QWidget *w : tally.shown) {
        // The busy indicator's stripes move on the style's own clock.
        if (qobject_cast<QProgressBar *>(w))
            continue;
        QVERIFY2(tally.wholePaints.value(w) <= 1, qPrintable(QStringLiteral("%1 \"%2\" painted whole %3 times")
                                                                  .arg(w->metaObject()->className(), w->objectName())
                                                                  .arg(tally.wholePaints.value(w))));
    }
}

void TestStartUp::newVersionWaitsForTheAgreement()
{
    TestFixture f({{"VersionNumber", "0.1 (1)"}});
    f.awake();
    QCOMPARE(f.c->settingsStore()->stringForKey("VersionNumber"), QString());
    QVERIFY(drawerView().visualKeys().isEmpty());   // nothing built before the agreement
    TimerDriver::advance(0.01);
    QVERIFY(widgets().licensePanel->isVisible());
    QVERIFY(drawerView().visualKeys().isEmpty());
    f.c->documents().acceptAgreement();
    QCOMPARE(drawerView().visualKeys().size(), 71);
}

void TestStartUp::sessionHeader_data()
{
    QTest::addColumn<int>("priority");
    QTest::addColumn<QString>("line");
    QTest::newRow("Quantity") << 0 << "Typing priority: \"Quantity\"\n";
    QTest::newRow("Accuracy") << 2 << "Typing priority: \"Accuracy\"\n";
}

void TestStartUp::sessionHeader()
{
    QFETCH(int, priority);
    QFETCH(QString, line);
    {
        TestFixture f({{"TypingPriority", priority}});
        f.awake();
        const QStringList lines = f.c->sessionRecord().report().text.split('\n');
        QVERIFY(QDateTime::fromString(lines[0], "yyyy-MM-dd HH:mm").isValid());
        QCOMPARE(lines[1], QString("Session started"));
        QCOMPARE(lines[2], QString());
        QCOMPARE(lines[3], QString("Language/Layout: English (US)"));
        QVERIFY(f.c->sessionRecord().report().text.endsWith(line));
        QVERIFY(f.c->sessionRecord().report().runs.isEmpty() || f.c->sessionRecord().report().runs[0].style == TextStyle{});
        QVERIFY(f.c->sessionRecord().sessionStartedDate().isValid());
    }

    TestFixture off({{"CreateReport", false}});
    off.awake();
    QVERIFY(off.c->sessionRecord().report().text.isEmpty());
    QVERIFY(!off.c->sessionRecord().sessionStartedDate().isValid());
}

void TestStartUp::updateCountdown_data()
{
    QTest::addColumn<bool>("check");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("after");
    QTest::addColumn<bool>("checking");
    QTest::newRow("counts down") << true << 10 << 9 << false;
    QTest::newRow("due") << true << 0 << 10 << true;   // the check starts the count afresh
    QTest::newRow("check off") << false << 10 << 10 << false;
}

void TestStartUp::updateCountdown()
{
    QFETCH(bool, check);
    QFETCH(int, stored);
    QFETCH(int, after);
    QFETCH(bool, checking);
    TestFixture f({{"SUCheckAtStartup", check}, {"CountDown", stored}, {"DrawerOpen", false},
                   {"VersionNumber", QString(KLAVOLO_VERSION " (" KLAVOLO_BUILD_NUMBER ")")}});
    f.c->updateCheckAndWebLinks().setCheckAddress(QStringLiteral("http://127.0.0.1:9/"));   // never the real site
    f.awake();
    f.settle();
    QCOMPARE(f.c->settings().countDown, after);
    QCOMPARE(programState().updateCheckFromStartUp(), checking);
}

void TestStartUp::appearanceColoursThePointers_data()
{
    QTest::addColumn<QByteArray>("appearance");
    QTest::addColumn<QColor>("ink");
    QTest::newRow("dark") << QByteArray("dark") << QColor(Qt::yellow);
    QTest::newRow("light") << QByteArray("light") << QColor(Qt::blue);
}

void TestStartUp::appearanceColoursThePointers()
{
    QFETCH(QByteArray, appearance);
    QFETCH(QColor, ink);
    qputenv("KLAVOLO_APPEARANCE", appearance);
    TestFixture f;
    f.awake();
    qunsetenv("KLAVOLO_APPEARANCE");
    QCOMPARE(f.c->lifecycle().darkAppearance(), appearance == "dark");
    for (QLabel *p : {widgets().pointerBot, widgets().pointerTop, widgets().pointerBotSolid, widgets().pointerTopSolid})
        QCOMPARE(p->palette().color(QPalette::WindowText), ink);
}

void TestStartUp::appearanceColoursTheKeys_data()
{
    QTest::addColumn<QByteArray>("atStart");
    QTest::addColumn<QByteArray>("later");   // empty: no change while running
    QTest::newRow("dark") << QByteArray("dark") << QByteArray();
    QTest::newRow("light") << QByteArray("light") << QByteArray();
    QTest::newRow("light, then dark") << QByteArray("light") << QByteArray("dark");
    QTest::newRow("dark, then light") << QByteArray("dark") << QByteArray("light");
}

// The keys of both keyboards are drawn in the appearance: dark faces with
// light labels under the dark one, light faces with dark labels under the light.
void TestStartUp::appearanceColoursTheKeys()
{
    QFETCH(QByteArray, atStart);
    QFETCH(QByteArray, later);
    qputenv("KLAVOLO_APPEARANCE", atStart);
    TestFixture f;
    f.start();
    if (!later.isEmpty()) {
        qputenv("KLAVOLO_APPEARANCE", later);
        f.c->housekeeping().watchAppearance();
        f.settle();
    }
    qunsetenv("KLAVOLO_APPEARANCE");
    const bool dark = (later.isEmpty() ? atStart : later) == "dark";
    QCOMPARE(f.c->lifecycle().darkAppearance(), dark);

    // Key A of the visual keyboard (not pushed, the finger digit "5") and a
    // key cap of the level on the customisation keyboard.
    KeyButton *keyCap = nullptr;
    for (KeyButton *half : widgets().selectionKeys)
        if (!keyCap && half->isEnabled() && !half->styledTitle().text.trimmed().isEmpty() && !half->isPushed())
            keyCap = half;
    QVERIFY(keyCap);
    for (KeyButton *key : {drawerView().visualKeys()[0], keyCap}) {
        const QImage picture = key->grab().toImage();
        const QColor face = picture.pixelColor(5, picture.height() - 6);
        int darkest = 255, lightest = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                darkest = std::min(darkest, qGray(picture.pixel(x, y)));
                lightest = std::max(lightest, qGray(picture.pixel(x, y)));
            }
        const QString where = QStringLiteral("key %1: face %2, darkest %3, lightest %4")
                                  .arg(key->objectName(), face.name()).arg(darkest).arg(lightest);
        if (dark) {
            QVERIFY2(face.lightness() < 128, qPrintable(where));
            QVERIFY2(lightest > face.lightness() + 100, qPrintable(where));   // a light label
        } else {
            QVERIFY2(face.lightness() > 128, qPrintable(where));
            QVERIFY2(darkest < face.lightness() - 100, qPrintable(where));    // a dark label
        }
    }
}

KLAVOLO_TEST_MAIN(TestStartUp)
} // namespace tst_startup
#include "tst_startup.moc"
