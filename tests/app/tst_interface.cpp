#include "tests/support/UnderTest.h"
#include <QtTest>

#include "app/Controller.h"
#include "app/Sounds.h"
#include "app/keyboards/KeyboardTypeChooser.h"
#include "widgets/CloseRequests.h"
#include "app/ControlWiring.h"
#include "app/Interface.h"
#include "app/PromptField.h"
#include "app/SourceTextView.h"
#include "widgets/Alert.h"
#include "widgets/ColorPanel.h"
#include "widgets/Controls.h"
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

#include "tests/support/TestMain.h"

namespace tst_interface {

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
    makeUnderTest(c, ui);
    c->setUpInterface();
}

void TestInterface::cleanupTestCase()
{
    dropUnderTest(c, ui);
}

void TestInterface::initialStatesOfTheDefinition()
{
    // The settings load only changes these when a stored value differs.
    for (QButtonGroup *m : {widgets().theMixedStringFont, widgets().resmarting, widgets().checkAtStartup, widgets().drawerClose, widgets().drawerDown})
        QVERIFY2(Matrix::selectedTag(m) == 1, qPrintable(m->objectName()));
    QVERIFY(!widgets().fitFont->isChecked());
    QVERIFY(widgets().reportCreate->isChecked());
    QVERIFY(widgets().menuBackground->isChecked());
    QVERIFY(!widgets().muteButton->isChecked());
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
    auto *item = widgets().window->findChild<QAction *>(field);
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
            QVERIFY(PopUp::indexOfItemWithTag(widgets().rule_4, tag) >= 0);
}

void TestInterface::matricesHaveCellsTaggedZeroAndOne()
{
    for (QButtonGroup *m : {widgets().metronome, widgets().theMixedStringFont, widgets().stringChange, widgets().scrollingDirection,
                            widgets().resmarting, widgets().checkAtStartup, widgets().drawerClose, widgets().drawerDown}) {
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
        {widgets().levelMenu, "levelMenu"}, {widgets().priorityMenu, "priorityMenu"}, {widgets().editButton, "editButton"},
        {widgets().drawerButton, "drawerButton"}, {widgets().muteButton, "muteButton"}, {widgets().theSwitch, "theSwitch"},
        {widgets().switchBox, "switchBox"}, {widgets().metronomeInput, "metronomeInput"}, {widgets().metronomeStepper, "metronomeStepper"},
        {widgets().speedField, "speedField"}, {widgets().speedBox, "speedBox"}, {widgets().timing1, "timing1"}, {widgets().timing2, "timing2"},
        {widgets().displayString, "displayString"}, {widgets().findTextView, "findTextView"}, {widgets().theTextField, "theTextField"},
        {widgets().theProgressIndicator, "theProgressIndicator"}, {widgets().viewString, "viewString"},
        {widgets().viewScroll, "viewScroll"}, {widgets().viewScrollPlus, "viewScrollPlus"}, {widgets().prefsPanel, "prefsPanel"},
        {widgets().theTabView, "theTabView"}, {widgets().licensePanel, "licensePanel"}, {widgets().showRTFPanel, "showRTFPanel"},
        {widgets().panel, "panel"}, {widgets().theAboutWindow, "theAboutWindow"}, {widgets().versionNumber, "versionNumber"},
        {widgets().scrollTextView, "scrollTextView"}, {widgets().showView, "showView"}, {widgets().ansiButton, "ansiButton"},
        {widgets().isoButton, "isoButton"}, {widgets().jisButton, "jisButton"}, {c->views().preferences->soundPopUp(SoundSlot::Metronome), "soundMetronome"},
        {c->views().preferences->soundPopUp(SoundSlot::Smile), "soundSmile"}, {c->views().preferences->soundPopUp(SoundSlot::Begin), "soundBegin"}, {c->views().preferences->soundPopUp(SoundSlot::End), "soundEnd"},
        {c->views().preferences->soundPopUp(SoundSlot::Right), "soundRight"}, {c->views().preferences->soundPopUp(SoundSlot::Wrong), "soundWrong"}, {c->views().preferences->soundPopUp(SoundSlot::On), "soundOn"},
        {c->views().preferences->soundPopUp(SoundSlot::Off), "soundOff"}, {widgets().fitFont, "fitFont"}, {widgets().windowIsTextured, "windowIsTextured"},
        {widgets().reportCreate, "reportCreate"}, {widgets().windowColorWell, "windowColorWell"},
        {widgets().screenColorWell, "screenColorWell"}, {widgets().terminatorColorWell, "terminatorColorWell"},
        {widgets().drawer, "drawer"}, {widgets().drawerView, "drawerView"}, {widgets().drawerColor, "drawerColor"}, {widgets().view, "view"},
        {widgets().viewI, "viewI"}, {widgets().theMixedStringFont, "theMixedStringFont"}, {widgets().metronome, "metronome"}};
    for (const auto &[object, name] : fields) {
        QVERIFY2(object, qPrintable(name));
        QCOMPARE(object->objectName(), name);
    }
    // The sound pop-ups carry their slot's tag.
    const QList<QComboBox *> sounds{c->views().preferences->soundPopUp(SoundSlot::Metronome), c->views().preferences->soundPopUp(SoundSlot::Smile), c->views().preferences->soundPopUp(SoundSlot::Begin), c->views().preferences->soundPopUp(SoundSlot::End),
                                    c->views().preferences->soundPopUp(SoundSlot::Right), c->views().preferences->soundPopUp(SoundSlot::Wrong), c->views().preferences->soundPopUp(SoundSlot::On), c->views().preferences->soundPopUp(SoundSlot::Off)};
    for (int s = 0; s < 8; ++s)
        QCOMPARE(sounds[s]->property("tag").toInt(), s + 1);
    QCOMPARE(widgets().levelMenu->itemText(0), QString("OFF"));
    QCOMPARE(widgets().levelMenu->itemText(7).size(), 4);
    QCOMPARE(widgets().theTabView->count(), 6);
    QVERIFY(widgets().theTabView->tabText(2).contains("Level"));
    QVERIFY(widgets().theTabView->tabText(5).contains("Sound"));
}

void TestInterface::stateAfterSetUp()
{
    QCOMPARE(widgets().window->windowOpacity(), 0.0);
    QCOMPARE(widgets().window->minimumSize(), widgets().window->maximumSize());   // fixed size
    QCOMPARE(widgets().window->centralWidget()->size(), QSize(685, 297));
    QVERIFY(!widgets().menuSource->isEnabled());
    QVERIFY(!widgets().menuSource->isChecked());
    QVERIFY(!widgets().menuPasteboard->isEnabled());
    QCOMPARE(widgets().theSelectTextField->palette().color(QPalette::Window), QColor::fromRgbF(0, 0.5f, 0, 1));
    for (QWidget *hidden : std::initializer_list<QWidget *>{widgets().findTextView, widgets().theApplyTextField,
                                                            widgets().theSelectTextField, widgets().theRoundButton, widgets().switchBox,
                                                            widgets().speedField, widgets().speedBox})
        QVERIFY2(hidden->isHidden(), qPrintable(hidden->objectName()));
    QCOMPARE(widgets().theTabView->currentIndex(), 0);
    QVERIFY(!ColorPanel::exists());   // made when a colour well first asks for it
    QVERIFY(widgets().speedField->font().bold());
    QCOMPARE(widgets().speedField->font().pixelSize(), 30);
}

void TestInterface::menusWaitForTheFirstLine()
{
    for (QAction *item : {widgets().modeMenuI, widgets().modeMenuII, widgets().menuMini, widgets().menuSelect, widgets().menuCopy, widgets().menuPaste,
                          widgets().menuRestore, widgets().menuMisc, widgets().modeMenu, widgets().menuPreferences, widgets().menuShowHide,
                          widgets().menuCheck, widgets().menuFile, widgets().menuLevel, widgets().menuAbout, widgets().menuHandling, widgets().windowMenu,
                          widgets().menuDrawer})
        QVERIFY2(!item->isEnabled(), qPrintable(item->objectName()));
    // An item inside a disabled menu cannot act either, even though it is enabled itself.
    QVERIFY(widgets().menuFirst->isEnabled());
    QVERIFY(!Interface::isReachable(widgets().menuFirst));
    widgets().menuLevel->setEnabled(true);
    QVERIFY(Interface::isReachable(widgets().menuFirst));
    widgets().menuLevel->setEnabled(false);
    // Quit stays reachable.
    QVERIFY(Interface::isReachable(widgets().window->findChild<QAction *>("menuQuit")));
}

void TestInterface::typingLineAndPointers()
{
    QCOMPARE(widgets().viewString->parentWidget(), widgets().window->centralWidget());
    QCOMPARE(widgets().viewString->size(), QSize(630, 60));
    // 117.5 from the bottom of the 297-pixel content, 22.5 from the left.
    QCOMPARE(widgets().viewString->geometry().bottom() + 1, 297 - 117);
    QCOMPARE(widgets().viewString->x(), 23);
    for (StyledTextField *field : {widgets().viewScroll, widgets().viewScrollPlus}) {
        QCOMPARE(field->parentWidget(), widgets().viewString);
        QCOMPARE(field->geometry(), QRect(0, 60, 630, 60));   // just below the visible strip
        QVERIFY(field->text().isEmpty());
    }
    QCOMPARE(c->typingLine().lowerPointerRest(), float(widgets().pointerBot->y()));
    QCOMPARE(c->typingLine().lowerPointerJolted(), c->typingLine().lowerPointerRest() + 2);
    QCOMPARE(c->typingLine().upperPointerRest(), float(widgets().pointerTop->y()));
    QCOMPARE(c->typingLine().upperPointerJolted(), c->typingLine().upperPointerRest() - 2);
    // The lower pointers sit below the line, the upper ones above it.
    QVERIFY(widgets().pointerBot->y() >= widgets().viewString->geometry().bottom());
    QVERIFY(widgets().pointerTop->geometry().bottom() <= widgets().viewString->y());
    for (QLabel *p : {widgets().pointerBot, widgets().pointerTop, widgets().pointerBotSolid, widgets().pointerTopSolid})
        QVERIFY(p->isHidden());
}

// The panels the start-up waits for: a window manager closes any window, so
// theirs is a close button of their own, and a close request reaches the
// controller (at the start-up it quits) instead of hiding the panel.
void TestInterface::waitingPanelsQuitWhenClosed()
{
    for (QDialog *panel : {widgets().panel, widgets().licensePanel}) {
        QVERIFY(panel->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(panel->windowFlags() & Qt::CustomizeWindowHint);
        QVERIFY(ControlWiring::handlerOf(CloseRequests::of(panel)) == &KeyboardTypeChooser::closeWaitingPanel);
    }
    QVERIFY(ControlWiring::handlerOf(widgets().ansiButton) == &KeyboardTypeChooser::chooseType);
    QVERIFY(ControlWiring::handlerOf(widgets().isoButton) == &KeyboardTypeChooser::chooseType);
    QVERIFY(ControlWiring::handlerOf(widgets().jisButton) == &KeyboardTypeChooser::chooseType);
}

void TestInterface::aPanelButtonSendsItsActionOnce()
{
    // The panels are children of the main window: their controls must still be wired once.
    Alerts::clearLog();
    Alerts::setResponder([](const AlertContent &) { return 1001; });
    widgets().prefsPanel->findChild<QPushButton *>("restoreDefaults")->click();
    Alerts::setResponder({});
    QCOMPARE(Alerts::log().size(), 1);
}

KLAVOLO_TEST_MAIN(TestInterface)
} // namespace tst_interface
#include "tst_interface.moc"
