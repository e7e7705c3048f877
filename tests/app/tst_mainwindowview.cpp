// The main window's view on its own: what the program asks of the window (the
// typing clock, the speed display, the pointers over the typing line, the
// level controls, the offer of a layout switch, the priority pop-up, the
// metronome, the source-text strip) reaches the window's fields, found by
// their object names.

#include <QtTest>

#include "app/MainWindow.h"
#include "app/ProgramState.h"
#include "app/views/MainWindowView.h"
#include "app/views/SourceTextStrip.h"
#include "engine/KeyGuidance.h"
#include "text/StyledText.h"
#include "widgets/Alert.h"
#include "widgets/Appearance.h"
#include "widgets/Controls.h"
#include "widgets/StyledTextPainter.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <memory>

#include "tests/support/TestMain.h"

namespace tst_mainwindowview {

using Pointers = MainWindowView::Pointers;
} // namespace tst_mainwindowview
Q_DECLARE_METATYPE(MainWindowView::Pointers)
namespace tst_mainwindowview {

class TestMainWindowView : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void clockShowsDurationAndStatus_data();
    void clockShowsDurationAndStatus();
    void speedDisplayAndClockShowAndGo();
    void pointersStandOverTheCentre_data();
    void pointersStandOverTheCentre();
    void pointersTakeInkHeightsAndVisibility();
    void levelControls();
    void layoutSwitchIsOfferedAndWithdrawn();
    void priorityAndWorkingControls();
    void metronomeShowsFrequencyAndBeat();
    void sourceTextStripIsSetUpShownAndPlaced();
    void busySpellsReachTheWindowThroughTheState_data();
    void busySpellsReachTheWindowThroughTheState();
    void lineAndModeReachTheMenusThroughTheState();

private:
    template <typename T> T *field(const char *name) const
    {
        T *found = view->window()->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no field %s", name);
        return found;
    }
    QColor ink(const char *name) const { return field<QLabel>(name)->palette().color(QPalette::WindowText); }

    ProgramState state;
    std::unique_ptr<MainWindowView> view;
};

void TestMainWindowView::init() { view = std::make_unique<MainWindowView>(state); }

void TestMainWindowView::cleanup()
{
    view.reset();
    state.leaveCustomiseMode();
    state.endQuietBusySpell();
}

void TestMainWindowView::clockShowsDurationAndStatus_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("duration");
    QTest::newRow("ready") << 0 << 0 << QColor(0, 100, 0) << "Timing ready" << "Typing duration: 00:00";
    QTest::newRow("paused") << 3 << 7 << QColor(230, 0, 0) << "Timing paused" << "Typing duration: 03:07";
    QTest::newRow("long session") << 125 << 59 << QColor(0, 0, 255) << "Timing started" << "Typing duration: 125:59";
}

// The duration in two-digit fields and the status beside it, both in the
// colour as the appearance makes it readable; the running clock moves the
// duration on in that colour and leaves the status alone, as does a clock
// shown without a status.
void TestMainWindowView::clockShowsDurationAndStatus()
{
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    QFETCH(QColor, colour);
    QFETCH(QString, status);
    QFETCH(QString, duration);
    const QColor readable = Appearance::readableInk(colour, Appearance::isDark());

    view->showClock(minutes, seconds, colour, status);
    QCOMPARE(field<QLabel>("timing1")->text(), duration);
    QCOMPARE(field<QLabel>("timing2")->text(), status);
    QCOMPARE(ink("timing1"), readable);
    QCOMPARE(ink("timing2"), readable);

    view->showClock(minutes, seconds + 1 > 59 ? 0 : seconds + 1);
    QVERIFY(field<QLabel>("timing1")->text() != duration);
    QCOMPARE(ink("timing1"), readable);
    QCOMPARE(field<QLabel>("timing2")->text(), status);

    view->showClock(1, 2, QColor(Qt::black), QString());
    QCOMPARE(field<QLabel>("timing1")->text(), QStringLiteral("Typing duration: 01:02"));
    QCOMPARE(field<QLabel>("timing2")->text(), status);
    QCOMPARE(ink("timing2"), readable);
}

void TestMainWindowView::speedDisplayAndClockShowAndGo()
{
    view->setUpSpeedDisplay();
    QVERIFY(field<QLabel>("speedField")->isHidden());
    QVERIFY(field<QFrame>("speedBox")->isHidden());

    view->showSpeed(312, 62);
    QCOMPARE(field<QLabel>("speedField")->text(), QStringLiteral("312/62"));
    QVERIFY(!field<QLabel>("speedField")->isHidden());
    QVERIFY(!field<QFrame>("speedBox")->isHidden());
    view->hideSpeed();
    QVERIFY(field<QLabel>("speedField")->isHidden());
    QVERIFY(field<QFrame>("speedBox")->isHidden());

    view->setClockShown(false);
    QVERIFY(field<QLabel>("timing1")->isHidden());
    QVERIFY(field<QLabel>("timing2")->isHidden());
    view->setClockShown(true);
    QVERIFY(!field<QLabel>("timing1")->isHidden());
    QVERIFY(!field<QLabel>("timing2")->isHidden());
}

void TestMainWindowView::pointersStandOverTheCentre_data()
{
    QTest::addColumn<Pointers>("pair");
    QTest::addColumn<double>("centre");
    QTest::addColumn<bool>("textLine");
    QTest::addColumn<bool>("rightToLeft");
    QTest::newRow("moving, level line") << Pointers::Moving << 120.0 << false << false;
    QTest::newRow("moving, text line") << Pointers::Moving << 333.5 << true << false;
    QTest::newRow("solid, level line") << Pointers::Solid << 610.0 << false << false;
    QTest::newRow("moving, right to left") << Pointers::Moving << 200.0 << false << true;
    QTest::newRow("solid, right to left") << Pointers::Solid << 200.0 << true << true;
}

// Both pointers of the pair move across (never up or down) to where the key
// guidance puts them; the other pair stays; a right-to-left line moves none.
void TestMainWindowView::pointersStandOverTheCentre()
{
    QFETCH(Pointers, pair);
    QFETCH(double, centre);
    QFETCH(bool, textLine);
    QFETCH(bool, rightToLeft);
    const QStringList moved = pair == Pointers::Moving ? QStringList{"pointerBot", "pointerTop"}
                                                       : QStringList{"pointerBotSolid", "pointerTopSolid"};
    const QStringList all{"pointerBot", "pointerTop", "pointerBotSolid", "pointerTopSolid"};
    QHash<QString, QPoint> before;
    for (const QString &name : all)
        before[name] = field<QLabel>(name.toLatin1().constData())->pos();

    const bool placed = view->placePointers(pair, centre, textLine, rightToLeft);
    const std::optional<double> x = KeyGuidance::pointerX(centre, 16, textLine, rightToLeft);
    QCOMPARE(placed, x.has_value());
    for (const QString &name : all) {
        const QPoint now = field<QLabel>(name.toLatin1().constData())->pos();
        QCOMPARE(now.y(), before[name].y());
        if (x && moved.contains(name))
            QCOMPARE(now.x(), qRound(*x));
        else
            QCOMPARE(now.x(), before[name].x());
    }
}

void TestMainWindowView::pointersTakeInkHeightsAndVisibility()
{
    const auto [lowerRest, upperRest] = view->pointerRestHeights();
    QCOMPARE(lowerRest, field<QLabel>("pointerBot")->y());
    QCOMPARE(upperRest, field<QLabel>("pointerTop")->y());
    QVERIFY(lowerRest > upperRest);   // the lower pointer stands below the line, the upper one above

    view->setPointerInk(Qt::blue);
    for (const char *name : {"pointerBot", "pointerTop", "pointerBotSolid", "pointerTopSolid"})
        QCOMPARE(ink(name), QColor(Qt::blue));

    // A jolt: the pair in its ink, the lower pointer down and the upper one up; the other pair stays.
    view->setPointers(Pointers::Solid, QColor(255, 128, 0), lowerRest + 2, upperRest - 2);
    QCOMPARE(field<QLabel>("pointerBotSolid")->y(), lowerRest + 2);
    QCOMPARE(field<QLabel>("pointerTopSolid")->y(), upperRest - 2);
    QCOMPARE(ink("pointerBotSolid"), QColor(255, 128, 0));
    QCOMPARE(ink("pointerTopSolid"), QColor(255, 128, 0));
    QCOMPARE(field<QLabel>("pointerBot")->y(), lowerRest);
    QCOMPARE(ink("pointerBot"), QColor(Qt::blue));

    view->hidePointers();
    for (const char *name : {"pointerBot", "pointerTop", "pointerBotSolid", "pointerTopSolid"})
        QVERIFY(field<QLabel>(name)->isHidden());
    view->showPointers(Pointers::Moving);
    QVERIFY(!field<QLabel>("pointerBot")->isHidden());
    QVERIFY(!field<QLabel>("pointerTop")->isHidden());
    QVERIFY(field<QLabel>("pointerBotSolid")->isHidden());
    view->showPointers(Pointers::Solid, true);
    view->hidePointers(Pointers::Moving);
    QVERIFY(field<QLabel>("pointerBot")->isHidden());
    QVERIFY(field<QLabel>("pointerTop")->isHidden());
    QVERIFY(!field<QLabel>("pointerBotSolid")->isHidden());
    QVERIFY(!field<QLabel>("pointerTopSolid")->isHidden());
}

void TestMainWindowView::levelControls()
{
    auto *levelMenu = field<QComboBox>("levelMenu");
    PopUp::takeTagsFromProperty(levelMenu);   // as the interface does when it wires the pop-up
    QAction *levelItem = field<QMenu>("menuLevelMenu")->menuAction();

    // The pop-up and the Level menu rest together and act together.
    view->setLevelControlsEnabled(false);
    QVERIFY(!levelMenu->isEnabled());
    QVERIFY(!levelItem->isEnabled());
    view->setLevelControlsEnabled(true);
    QVERIFY(levelMenu->isEnabled());
    QVERIFY(levelItem->isEnabled());

    view->selectLevel(12);
    QCOMPARE(view->selectedLevel(), 12);
    QCOMPARE(PopUp::selectedTag(levelMenu), 12);
    view->selectLevel(0);
    QCOMPARE(levelMenu->currentText(), QStringLiteral("OFF"));

    // The titles by level; new ones from level 1 on, drawn in their styles.
    const QStringList titles = view->levelTitles();
    QCOMPARE(titles.size(), levelMenu->count());
    QCOMPARE(titles.first(), QStringLiteral("OFF"));
    StyledText first, second;
    first.append(QStringLiteral(" 01: fj"), TextStyle());
    second.append(QStringLiteral(" 02: dk"), TextStyle());
    view->showLevelTitles({first, second});
    QCOMPARE(view->levelTitles().mid(0, 4),
             (QStringList{"OFF", StyledTextPainter::visibleText(first), StyledTextPainter::visibleText(second), titles[3]}));
    QVERIFY(levelMenu->itemDelegate()->inherits("StyledItemDelegate"));
    view->selectLevel(2);
    QCOMPARE(view->levelTitle().text, second.text);
    // A level without a styled title is named by its plain text.
    view->selectLevel(3);
    QCOMPARE(view->levelTitle().text, titles[3]);
}

void TestMainWindowView::layoutSwitchIsOfferedAndWithdrawn()
{
    view->withdrawLayoutSwitch();
    QVERIFY(!view->layoutSwitchOffered());
    QVERIFY(field<QGroupBox>("switchBox")->isHidden());

    view->offerLayoutSwitch(QStringLiteral("German (Neo 2)"));
    QVERIFY(view->layoutSwitchOffered());
    QVERIFY(!field<QGroupBox>("switchBox")->isHidden());
    QCOMPARE(field<QLabel>("alternativeLayout")->text(), QStringLiteral("German (Neo 2)"));

    view->offerLayoutSwitch(QStringLiteral("French (AZERTY)"));
    QCOMPARE(field<QLabel>("alternativeLayout")->text(), QStringLiteral("French (AZERTY)"));
    view->withdrawLayoutSwitch();
    QVERIFY(!view->layoutSwitchOffered());
    QVERIFY(field<QGroupBox>("switchBox")->isHidden());
}

void TestMainWindowView::priorityAndWorkingControls()
{
    auto *priorityMenu = field<QComboBox>("priorityMenu");
    PopUp::takeTagsFromProperty(priorityMenu);   // as the interface does when it wires the pop-up
    for (int priority : {2, 0, 1}) {
        view->selectPriority(priority);
        QCOMPARE(view->selectedPriority(), priority);
        QCOMPARE(PopUp::selectedTag(priorityMenu), priority);
    }

    // The working controls' states are given back as they were, whatever a
    // busy spell did to them.
    auto *editButton = field<QPushButton>("editButton");
    auto *stepper = field<Stepper>("metronomeStepper");
    editButton->setEnabled(false);
    const QList<bool> before = view->workingControlsEnabled();
    QCOMPARE(before.size(), 7);
    QVERIFY(!before[2]);   // the edit button
    state.beginBusySpell();
    QVERIFY(!stepper->isEnabled());
    state.endBusySpell();
    QVERIFY(editButton->isEnabled());
    view->restoreWorkingControls(before);
    QVERIFY(!editButton->isEnabled());
    QCOMPARE(stepper->isEnabled(), before[6]);
    QCOMPARE(view->workingControlsEnabled(), before);

    // The mute button's mark flips.
    auto *muteButton = field<QPushButton>("muteButton");
    const bool muted = muteButton->isChecked();
    view->flipMuteButton();
    QCOMPARE(muteButton->isChecked(), !muted);
    view->flipMuteButton();
    QCOMPARE(muteButton->isChecked(), muted);
}

void TestMainWindowView::metronomeShowsFrequencyAndBeat()
{
    auto *stepper = field<Stepper>("metronomeStepper");
    auto *input = field<QSpinBox>("metronomeInput");
    QButtonGroup *matrix = field<QRadioButton>("metronomeBeat0")->group();
    QVERIFY(matrix);
    for (QAbstractButton *cell : matrix->buttons())   // as the interface does when it takes the matrix
        matrix->setId(cell, cell->property("tag").toInt());

    view->showMetronome(120, true);
    QCOMPARE(view->metronomeFrequency(), 120);
    QCOMPARE(stepper->value(), 120);
    QCOMPARE(input->value(), 120);
    QVERIFY(view->metronomeOn());
    for (QAbstractButton *cell : matrix->buttons())
        QVERIFY(cell->isEnabled());

    // The field shows what the stepper holds.
    view->showMetronomeFrequency(stepper->maximum() + 50);
    QCOMPARE(input->value(), stepper->maximum());

    view->showMetronome(0, false);
    QCOMPARE(view->metronomeFrequency(), 0);
    QCOMPARE(input->value(), 0);
    QVERIFY(!view->metronomeOn());
    for (QAbstractButton *cell : matrix->buttons())
        QVERIFY(!cell->isEnabled());
    view->setMetronomeOn(true);
    QVERIFY(view->metronomeOn());

    // The beat moves between the indicator's two cells.
    view->showMetronomeBeat(true);
    QCOMPARE(Matrix::selectedTag(matrix), 1);
    view->showMetronomeBeat(false);
    QCOMPARE(Matrix::selectedTag(matrix), 0);

    view->setMetronomeStep(5);
    QCOMPARE(stepper->increment(), 5.0);
}

// The strip below the typing area: once set up, its labels are white on
// green and its apply button takes no focus and rests; the view, the labels
// and the button appear and go together and take their places in a row
// along the strip's lower edge.
void TestMainWindowView::sourceTextStripIsSetUpShownAndPlaced()
{
    const QList<QWidget *> strip{field<QWidget>("findTextView"), field<QLabel>("theSelectTextField"),
                                 field<QLabel>("theApplyTextField"), field<QPushButton>("theRoundButton")};
    view->sourceStrip().setUpSourceText();
    for (const char *name : {"theSelectTextField", "theApplyTextField"}) {
        QCOMPARE(field<QLabel>(name)->palette().color(QPalette::Window), QColor::fromRgbF(0, 0.5f, 0, 1));
        QCOMPARE(ink(name), QColor(Qt::white));
        QVERIFY(field<QLabel>(name)->autoFillBackground());
    }
    QCOMPARE(field<QPushButton>("theRoundButton")->focusPolicy(), Qt::NoFocus);
    QVERIFY(!field<QPushButton>("theRoundButton")->isEnabled());
    QVERIFY(!field<QWidget>("findTextView")->toolTip().isEmpty());

    view->sourceStrip().setSourceTextShown(false);
    for (QWidget *w : strip)
        QVERIFY2(w->isHidden(), qPrintable(w->objectName()));
    view->sourceStrip().setSourceTextShown(true);
    for (QWidget *w : strip)
        QVERIFY2(!w->isHidden(), qPrintable(w->objectName()));
    view->sourceStrip().setSourceTextShown(false);
    for (QWidget *w : strip)
        QVERIFY2(w->isHidden(), qPrintable(w->objectName()));

    view->sourceStrip().placeSourceText(22, 299, 630, 408);
    QCOMPARE(strip[0]->geometry(), QRect(22, 299, 630, 103));
    QCOMPARE(strip[1]->geometry(), QRect(22, 408, 330, 24));
    QCOMPARE(strip[2]->geometry(), QRect(360, 408, 240, 24));
    QCOMPARE(strip[3]->geometry(), QRect(608, 406, 44, 28));
    // A room too low for the view leaves it no height.
    view->sourceStrip().placeSourceText(22, 299, 630, 300);
    QCOMPARE(strip[0]->height(), 0);
}

// Nobody but the program state tells the view of a busy spell: the busy
// indicator and the working controls follow its signal.
void TestMainWindowView::busySpellsReachTheWindowThroughTheState_data()
{
    QTest::addColumn<int>("controlsTag");
    QTest::addColumn<bool>("applyButtonRests");
    QTest::addColumn<bool>("drawerButtonRests");
    QTest::newRow("working") << int(BusyControls::Working) << false << true;
    QTest::newRow("working and apply button") << int(BusyControls::WorkingAndApplyButton) << true << true;
    QTest::newRow("working but drawer button") << int(BusyControls::WorkingButDrawerButton) << false << false;
}

void TestMainWindowView::busySpellsReachTheWindowThroughTheState()
{
    QFETCH(int, controlsTag);
    const auto controls = BusyControls(controlsTag);
    QFETCH(bool, applyButtonRests);
    QFETCH(bool, drawerButtonRests);
    auto *indicator = field<QProgressBar>("theProgressIndicator");
    auto *levelMenu = field<QComboBox>("levelMenu");
    auto *priorityMenu = field<QComboBox>("priorityMenu");
    auto *editButton = field<QPushButton>("editButton");
    auto *drawerButton = field<QPushButton>("drawerButton");
    auto *applyButton = field<QPushButton>("theRoundButton");
    auto *sourceButton = field<QPushButton>("showSourceButton");
    for (QWidget *control : std::initializer_list<QWidget *>{levelMenu, priorityMenu, editButton, drawerButton,
                                                             applyButton, sourceButton})
        control->setEnabled(true);
    view->setCommandEnabled(MainWindowView::Command::SourceText, true);

    state.beginBusySpell(controls);
    QVERIFY(state.busy());
    QVERIFY(!indicator->isHidden());
    QVERIFY(!levelMenu->isEnabled());
    QVERIFY(!priorityMenu->isEnabled());
    QVERIFY(!editButton->isEnabled());
    QCOMPARE(drawerButton->isEnabled(), !drawerButtonRests);
    QCOMPARE(applyButton->isEnabled(), !applyButtonRests);
    // The source text waits for the next line.
    QVERIFY(!sourceButton->isEnabled());
    QVERIFY(!view->commandEnabled(MainWindowView::Command::SourceText));

    state.endBusySpell(controls);
    QVERIFY(!state.busy());
    QVERIFY(indicator->isHidden());
    QVERIFY(levelMenu->isEnabled());
    QVERIFY(priorityMenu->isEnabled());
    QVERIFY(editButton->isEnabled());
    QVERIFY(drawerButton->isEnabled());
    QVERIFY(applyButton->isEnabled());
    QVERIFY(!sourceButton->isEnabled());   // the line that starts offers it again

    // A quiet spell holds the keys back and leaves the window as it is.
    state.beginQuietBusySpell();
    QVERIFY(state.busy());
    QVERIFY(indicator->isHidden());
    QVERIFY(levelMenu->isEnabled());
    state.endQuietBusySpell();
}

// The typing menus follow a line's start and end, the mode's check marks and
// alerts the customise mode: the program state's signals alone reach them.
void TestMainWindowView::lineAndModeReachTheMenusThroughTheState()
{
    using Command = MainWindowView::Command;
    const QList<Command> typingMenus{Command::ModeMenu, Command::Preferences, Command::ViewMenu,
                                     Command::CheckForUpdates, Command::TextMenu, Command::LevelMenu,
                                     Command::About, Command::TypingMenu, Command::CustomiseMode,
                                     Command::WindowMenu, Command::Minimise, Command::HelpMenu,
                                     Command::KeyboardDrawer};
    const QList<Command> customiseItems{Command::TypingMode, Command::SelectAllKeys, Command::CopyLevel,
                                        Command::PasteLevel, Command::RestoreDefaultLevels};
    for (Command command : customiseItems)
        view->setCommandEnabled(command, true);

    state.lineStarts();
    QVERIFY(state.lineBeingTyped());
    for (Command command : typingMenus)
        QVERIFY2(view->commandEnabled(command), qPrintable(QString::number(int(command))));
    for (Command command : customiseItems)
        QVERIFY2(!view->commandEnabled(command), qPrintable(QString::number(int(command))));

    state.lineEnds();
    QVERIFY(!state.lineBeingTyped());
    for (Command command : typingMenus + customiseItems)
        QVERIFY2(!view->commandEnabled(command), qPrintable(QString::number(int(command))));

    // The customise mode: its check mark, and its alerts end as it is left.
    view->checkCommand(Command::TypingMode, true);
    view->checkCommand(Command::CustomiseMode, false);
    state.enterCustomiseMode();
    QVERIFY(view->commandChecked(Command::CustomiseMode));
    QVERIFY(!view->commandChecked(Command::TypingMode));

    AlertContent modeAlert;
    modeAlert.message = QStringLiteral("of the mode");
    modeAlert.mode = ProgramState::customiseModeAlerts();
    AlertContent otherAlert;
    otherAlert.message = QStringLiteral("of no mode");
    QList<int> answers;
    Alerts::beginSheet(view->window(), modeAlert, [&answers](int code, bool) { answers.append(code); });
    Alerts::beginSheet(view->window(), otherAlert, [&answers](int code, bool) { answers.append(-code); });
    QVERIFY(Alerts::hasSheet(view->window()));

    state.leaveCustomiseMode();
    QVERIFY(!view->commandChecked(Command::CustomiseMode));
    QVERIFY(view->commandChecked(Command::TypingMode));
    QCOMPARE(answers, QList<int>{Alerts::firstButton});   // the mode's alert alone
    QVERIFY(Alerts::hasSheet(view->window()));             // the other one stays
    Alerts::endSheets(view->window(), QString());
    const QList<QMessageBox *> boxes = view->window()->findChildren<QMessageBox *>();
    qDeleteAll(boxes);
}

KLAVOLO_TEST_MAIN(TestMainWindowView)
} // namespace tst_mainwindowview
#include "tst_mainwindowview.moc"
