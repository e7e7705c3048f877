#include <QtTest>

#include "app/Controller.h"
#include "widgets/CloseRequests.h"
#include "app/ControlWiring.h"
#include "app/Interface.h"
#include "app/MainWindow.h"
#include "views/AboutWindow.h"
#include "app/PromptField.h"
#include "app/SourceTextView.h"
#include "widgets/Alert.h"
#include "widgets/Controls.h"
#include "widgets/Drawer.h"
#include "platform/SettingsStore.h"
#include "widgets/StyledTextField.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QColorDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QTextBrowser>

class TestInterface : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void initialStatesOfTheDefinition();
    void menuShortcuts_data();
    void menuShortcuts();
    void popUpTags_data();
    void popUpTags();
    void matricesHaveCellsTaggedZeroAndOne();
    void everyControlHasItsFieldName();
    void stateAfterSetUp();
    void menusWaitForTheFirstLine();
    void typingLineAndPointers();
    void waitingPanelsQuitWhenClosed();
    void aPanelButtonSendsItsActionOnce();

private:
    QTemporaryDir home;
    std::unique_ptr<Controller> c;
    std::unique_ptr<Interface> ui;
};

void TestInterface::initTestCase()
{
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    SettingsStore::resetStandard();
    c = std::make_unique<Controller>();
    ui = std::make_unique<Interface>(*c);
    c->setUpInterface();
}

void TestInterface::cleanupTestCase()
{
    ui.reset();
    c.reset();
}

void TestInterface::initialStatesOfTheDefinition()
{
    // The settings load only changes these when a stored value differs.
    for (QButtonGroup *m : {c->controls().theMixedStringFont, c->controls().resmarting, c->controls().checkAtStartup, c->controls().drawerClose, c->controls().drawerDown})
        QVERIFY2(Matrix::selectedTag(m) == 1, qPrintable(m->objectName()));
    QVERIFY(!c->controls().fitFont->isChecked());
    QVERIFY(c->controls().reportCreate->isChecked());
    QVERIFY(c->controls().menuBackground->isChecked());
    QVERIFY(!c->controls().muteButton->isChecked());
}

void TestInterface::menuShortcuts_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    const char *table[][2] = {
        {"menuQuantityMain", "Ctrl+1"}, {"menuQualityMain", "Ctrl+2"}, {"menuAccuracyMain", "Ctrl+3"},
        {"modeMenuI", "Ctrl+4"}, {"modeMenuII", "Ctrl+4"}, {"menuTermSpace", "Ctrl+5"}, {"menuTermLF", "Ctrl+6"},
        {"menuTermTab", "Ctrl+7"}, {"menuMetronomeOff", "Ctrl+0"}, {"menuSelect", "Ctrl+Shift+A"},
        {"menuBackground", "Ctrl+B"}, {"menuCopy", "Ctrl+Shift+C"}, {"menuDrawer", "Ctrl+D"},
        {"menuFirst", "Ctrl+Shift+F"}, {"menuImport", "Ctrl+I"}, {"menuLast", "Ctrl+Shift+L"},
        {"menuLev", "Ctrl+Shift+M"}, {"menuNext", "Ctrl+Shift+N"}, {"menuPriority", "Ctrl+O"},
        {"menuPrev", "Ctrl+Shift+P"}, {"menuOff", "Ctrl+Shift+Q"}, {"menuRestore", "Ctrl+Shift+R"},
        {"menuSoundSetOFF", "Ctrl+S"}, {"menuShowToolbar", "Ctrl+T"}, {"menuCheck", "Ctrl+U"},
        {"menuPaste", "Ctrl+Shift+V"}, {"menuPasteboard", "Ctrl+V"}, {"menuRepeatText", "Ctrl+W"},
        {"menuSource", "Ctrl+X"},
        {"menuQuit", "Ctrl+Q"}};
    for (const auto &row : table)
        QTest::newRow(row[0]) << QString(row[0]) << QString(row[1]);
}

void TestInterface::menuShortcuts()
{
    QFETCH(QString, field);
    QFETCH(QString, keys);
    auto *item = c->controls().window->findChild<QAction *>(field);
    QVERIFY(item);
    QCOMPARE(item->shortcut(), QKeySequence(keys));
    QCOMPARE(item->shortcutContext(), Qt::ApplicationShortcut);
    QVERIFY(ControlWiring::handlerOf(item));
}

void TestInterface::popUpTags_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QList<int>>("tags");
    QList<int> levels;
    for (int k = 0; k <= 30; ++k)
        levels << k;
    QTest::newRow("levelMenu") << "levelMenu" << levels;
    QTest::newRow("priorityMenu") << "priorityMenu" << QList<int>{0, 1, 2};
    QTest::newRow("factor") << "factor" << QList<int>{1, 2};
    QTest::newRow("popStepperIncrement") << "popStepperIncrement" << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    QTest::newRow("rule_1") << "rule_1" << QList<int>{1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 20};
    QTest::newRow("rule_2") << "rule_2" << QList<int>{0, 1, 2, 3, 4, 5};
    QTest::newRow("rule_3") << "rule_3" << QList<int>{1, 2, 3, 4, 5, 6, 8, 10};
    QTest::newRow("rule_4") << "rule_4" << QList<int>{1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 20, 25, 30, 40, 50};
    QTest::newRow("rule_5") << "rule_5" << QList<int>{0, 50, 75, 100, 125, 150, 175, 200, 250, 300};
    QTest::newRow("runLogPath") << "runLogPath" << QList<int>{0, 1, 2};
}

void TestInterface::popUpTags()
{
    QFETCH(QString, field);
    QFETCH(QList<int>, tags);
    QComboBox *popUp = nullptr;
    for (QWidget *w : ui->windows())
        if ((popUp = w->findChild<QComboBox *>(field)))
            break;
    QVERIFY(popUp);
    QList<int> actual;
    for (int k = 0; k < popUp->count(); ++k)
        actual << PopUp::tagOfItem(popUp, k);
    QCOMPARE(actual, tags);
    // Rule 4 must offer every value that rule 1 can take.
    if (field == "rule_1")
        for (int tag : tags)
            QVERIFY(PopUp::indexOfItemWithTag(c->controls().rule_4, tag) >= 0);
}

void TestInterface::matricesHaveCellsTaggedZeroAndOne()
{
    for (QButtonGroup *m : {c->controls().metronome, c->controls().theMixedStringFont, c->controls().stringChange, c->controls().scrollingDirection,
                            c->controls().resmarting, c->controls().checkAtStartup, c->controls().drawerClose, c->controls().drawerDown}) {
        QVERIFY(m);
        QCOMPARE(m->buttons().size(), 2);
        QVERIFY2(m->button(0) && m->button(1), qPrintable(m->objectName()));
        m->button(1)->click();
        QCOMPARE(Matrix::selectedTag(m), 1);
        Matrix::selectCellWithTag(m, 0);
        QCOMPARE(Matrix::selectedTag(m), 0);
    }
}

void TestInterface::everyControlHasItsFieldName()
{
    const QList<QPair<QObject *, QString>> fields{
        {c->controls().levelMenu, "levelMenu"}, {c->controls().priorityMenu, "priorityMenu"}, {c->controls().editButton, "editButton"},
        {c->controls().drawerButton, "drawerButton"}, {c->controls().muteButton, "muteButton"}, {c->controls().theSwitch, "theSwitch"},
        {c->controls().switchBox, "switchBox"}, {c->controls().metronomeInput, "metronomeInput"}, {c->controls().metronomeStepper, "metronomeStepper"},
        {c->controls().speedField, "speedField"}, {c->controls().speedBox, "speedBox"}, {c->controls().timing1, "timing1"}, {c->controls().timing2, "timing2"},
        {c->controls().displayString, "displayString"}, {c->controls().findTextView, "findTextView"}, {c->controls().theTextField, "theTextField"},
        {c->controls().theProgressIndicator, "theProgressIndicator"}, {c->controls().viewString, "viewString"},
        {c->controls().viewScroll, "viewScroll"}, {c->controls().viewScrollPlus, "viewScrollPlus"}, {c->controls().prefsPanel, "prefsPanel"},
        {c->controls().theTabView, "theTabView"}, {c->controls().licensePanel, "licensePanel"}, {c->controls().showRTFPanel, "showRTFPanel"},
        {c->controls().panel, "panel"}, {c->controls().theAboutWindow, "theAboutWindow"}, {c->controls().versionNumber, "versionNumber"},
        {c->controls().scrollTextView, "scrollTextView"}, {c->controls().showView, "showView"}, {c->controls().ansiButton, "ansiButton"},
        {c->controls().isoButton, "isoButton"}, {c->controls().jisButton, "jisButton"}, {c->sounds().popUp(SoundSlot::Metronome), "soundMetronome"},
        {c->sounds().popUp(SoundSlot::Smile), "soundSmile"}, {c->sounds().popUp(SoundSlot::Begin), "soundBegin"}, {c->sounds().popUp(SoundSlot::End), "soundEnd"},
        {c->sounds().popUp(SoundSlot::Right), "soundRight"}, {c->sounds().popUp(SoundSlot::Wrong), "soundWrong"}, {c->sounds().popUp(SoundSlot::On), "soundOn"},
        {c->sounds().popUp(SoundSlot::Off), "soundOff"}, {c->controls().fitFont, "fitFont"}, {c->controls().windowIsTextured, "windowIsTextured"},
        {c->controls().reportCreate, "reportCreate"}, {c->controls().windowColorWell, "windowColorWell"},
        {c->controls().screenColorWell, "screenColorWell"}, {c->controls().terminatorColorWell, "terminatorColorWell"},
        {c->controls().drawer, "drawer"}, {c->controls().drawerView, "drawerView"}, {c->controls().drawerColor, "drawerColor"}, {c->controls().view, "view"},
        {c->controls().viewI, "viewI"}, {c->controls().theMixedStringFont, "theMixedStringFont"}, {c->controls().metronome, "metronome"}};
    for (const auto &[object, name] : fields) {
        QVERIFY2(object, qPrintable(name));
        QCOMPARE(object->objectName(), name);
    }
    // The sound pop-ups carry their slot's tag.
    const QList<QComboBox *> sounds{c->sounds().popUp(SoundSlot::Metronome), c->sounds().popUp(SoundSlot::Smile), c->sounds().popUp(SoundSlot::Begin), c->sounds().popUp(SoundSlot::End),
                                    c->sounds().popUp(SoundSlot::Right), c->sounds().popUp(SoundSlot::Wrong), c->sounds().popUp(SoundSlot::On), c->sounds().popUp(SoundSlot::Off)};
    for (int s = 0; s < 8; ++s)
        QCOMPARE(sounds[s]->property("tag").toInt(), s + 1);
    QCOMPARE(c->controls().levelMenu->itemText(0), QString("OFF"));
    QCOMPARE(c->controls().levelMenu->itemText(7).size(), 4);
    QCOMPARE(c->controls().theTabView->count(), 6);
    QVERIFY(c->controls().theTabView->tabText(2).contains("Level"));
    QVERIFY(c->controls().theTabView->tabText(5).contains("Sound"));
}

void TestInterface::stateAfterSetUp()
{
    QCOMPARE(c->controls().window->windowOpacity(), 0.0);
    QCOMPARE(c->controls().window->minimumSize(), c->controls().window->maximumSize());   // fixed size
    QCOMPARE(c->controls().window->centralWidget()->size(), QSize(685, 297));
    QVERIFY(!c->controls().menuSource->isEnabled());
    QVERIFY(!c->controls().menuSource->isChecked());
    QVERIFY(!c->controls().menuPasteboard->isEnabled());
    QCOMPARE(c->controls().theSelectTextField->palette().color(QPalette::Window), QColor::fromRgbF(0, 0.5f, 0, 1));
    for (QWidget *hidden : std::initializer_list<QWidget *>{c->controls().findTextView, c->controls().theApplyTextField,
                                                            c->controls().theSelectTextField, c->controls().theRoundButton, c->controls().switchBox,
                                                            c->controls().speedField, c->controls().speedBox})
        QVERIFY2(hidden->isHidden(), qPrintable(hidden->objectName()));
    QCOMPARE(c->controls().theTabView->currentIndex(), 0);
    QVERIFY(c->controls().theColorPanel);
    QVERIFY(c->controls().speedField->font().bold());
    QCOMPARE(c->controls().speedField->font().pixelSize(), 30);
}

void TestInterface::menusWaitForTheFirstLine()
{
    for (QAction *item : {c->controls().modeMenuI, c->controls().modeMenuII, c->controls().menuMini, c->controls().menuSelect, c->controls().menuCopy, c->controls().menuPaste,
                          c->controls().menuRestore, c->controls().menuMisc, c->controls().modeMenu, c->controls().menuPreferences, c->controls().menuShowHide,
                          c->controls().menuCheck, c->controls().menuFile, c->controls().menuLevel, c->controls().menuAbout, c->controls().menuHandling, c->controls().windowMenu,
                          c->controls().menuDrawer})
        QVERIFY2(!item->isEnabled(), qPrintable(item->objectName()));
    // An item inside a disabled menu cannot act either, even though it is enabled itself.
    QVERIFY(c->controls().menuFirst->isEnabled());
    QVERIFY(!Interface::isReachable(c->controls().menuFirst));
    c->controls().menuLevel->setEnabled(true);
    QVERIFY(Interface::isReachable(c->controls().menuFirst));
    c->controls().menuLevel->setEnabled(false);
    // Quit stays reachable.
    QVERIFY(Interface::isReachable(c->controls().window->findChild<QAction *>("menuQuit")));
}

void TestInterface::typingLineAndPointers()
{
    QCOMPARE(c->controls().viewString->parentWidget(), c->controls().window->centralWidget());
    QCOMPARE(c->controls().viewString->size(), QSize(630, 60));
    // 117.5 from the bottom of the 297-pixel content, 22.5 from the left.
    QCOMPARE(c->controls().viewString->geometry().bottom() + 1, 297 - 117);
    QCOMPARE(c->controls().viewString->x(), 23);
    for (StyledTextField *field : {c->controls().viewScroll, c->controls().viewScrollPlus}) {
        QCOMPARE(field->parentWidget(), c->controls().viewString);
        QCOMPARE(field->geometry(), QRect(0, 60, 630, 60));   // just below the visible strip
        QVERIFY(field->text().isEmpty());
    }
    QCOMPARE(c->typingLine().lowerPointerRest(), float(c->controls().pointerBot->y()));
    QCOMPARE(c->typingLine().lowerPointerJolted(), c->typingLine().lowerPointerRest() + 2);
    QCOMPARE(c->typingLine().upperPointerRest(), float(c->controls().pointerTop->y()));
    QCOMPARE(c->typingLine().upperPointerJolted(), c->typingLine().upperPointerRest() - 2);
    // The lower pointers sit below the line, the upper ones above it.
    QVERIFY(c->controls().pointerBot->y() >= c->controls().viewString->geometry().bottom());
    QVERIFY(c->controls().pointerTop->geometry().bottom() <= c->controls().viewString->y());
    for (QLabel *p : {c->controls().pointerBot, c->controls().pointerTop, c->controls().pointerBotSolid, c->controls().pointerTopSolid})
        QVERIFY(p->isHidden());
}

// The panels the start-up waits for: a window manager closes any window, so
// theirs is a close button of their own, and a close request reaches the
// controller (at the start-up it quits) instead of hiding the panel.
void TestInterface::waitingPanelsQuitWhenClosed()
{
    for (QDialog *panel : {c->controls().panel, c->controls().licensePanel}) {
        QVERIFY(panel->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(panel->windowFlags() & Qt::CustomizeWindowHint);
        QVERIFY(ControlWiring::handlerOf(CloseRequests::of(panel)) == &KeyboardTypeChooser::closeWaitingPanel);
    }
    QVERIFY(ControlWiring::handlerOf(c->controls().ansiButton) == &KeyboardTypeChooser::ansi);
    QVERIFY(ControlWiring::handlerOf(c->controls().isoButton) == &KeyboardTypeChooser::iso);
    QVERIFY(ControlWiring::handlerOf(c->controls().jisButton) == &KeyboardTypeChooser::jis);
}

void TestInterface::aPanelButtonSendsItsActionOnce()
{
    // The panels are children of the main window: their controls must still be wired once.
    Alerts::clearLog();
    Alerts::setResponder([](const AlertSpec &) { return 1001; });
    c->controls().prefsPanel->findChild<QPushButton *>("restoreDefaults")->click();
    Alerts::setResponder({});
    QCOMPARE(Alerts::log().size(), 1);
}

QTEST_MAIN(TestInterface)
#include "tst_interface.moc"
