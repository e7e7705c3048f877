#include <QtTest>

#include "app/Controller.h"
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
    void chooserHasNoCloseControl();
    void aPanelButtonSendsItsActionOnce();
    void picturesWhenAsked();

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
    for (QButtonGroup *m : {c->theMixedStringFont, c->resmarting, c->checkAtStartup, c->drawerClose, c->drawerDown})
        QVERIFY2(Matrix::selectedTag(m) == 1, qPrintable(m->objectName()));
    QVERIFY(!c->fitFont->isChecked());
    QVERIFY(c->reportCreate->isChecked());
    QVERIFY(c->menuBackground->isChecked());
    QVERIFY(!c->muteButton->isChecked());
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
    auto *item = c->window->findChild<QAction *>(field);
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
            QVERIFY(PopUp::indexOfItemWithTag(c->rule_4, tag) >= 0);
}

void TestInterface::matricesHaveCellsTaggedZeroAndOne()
{
    for (QButtonGroup *m : {c->metronome, c->theMixedStringFont, c->stringChange, c->scrollingDirection,
                            c->resmarting, c->checkAtStartup, c->drawerClose, c->drawerDown}) {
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
        {c->levelMenu, "levelMenu"}, {c->priorityMenu, "priorityMenu"}, {c->editButton, "editButton"},
        {c->drawerButton, "drawerButton"}, {c->muteButton, "muteButton"}, {c->theSwitch, "theSwitch"},
        {c->switchBox, "switchBox"}, {c->metronomeInput, "metronomeInput"}, {c->metronomeStepper, "metronomeStepper"},
        {c->speedField, "speedField"}, {c->speedBox, "speedBox"}, {c->timing1, "timing1"}, {c->timing2, "timing2"},
        {c->displayString, "displayString"}, {c->findTextView, "findTextView"}, {c->theTextField, "theTextField"},
        {c->theProgressIndicator, "theProgressIndicator"}, {c->viewString, "viewString"},
        {c->viewScroll, "viewScroll"}, {c->viewScrollPlus, "viewScrollPlus"}, {c->prefsPanel, "prefsPanel"},
        {c->theTabView, "theTabView"}, {c->licensePanel, "licensePanel"}, {c->showRTFPanel, "showRTFPanel"},
        {c->panel, "panel"}, {c->theAboutWindow, "theAboutWindow"}, {c->versionNumber, "versionNumber"},
        {c->scrollTextView, "scrollTextView"}, {c->showView, "showView"}, {c->ansiButton, "ansiButton"},
        {c->isoButton, "isoButton"}, {c->jisButton, "jisButton"}, {c->sounds().popUp(SoundSlot::Metronome), "soundMetronome"},
        {c->sounds().popUp(SoundSlot::Smile), "soundSmile"}, {c->sounds().popUp(SoundSlot::Begin), "soundBegin"}, {c->sounds().popUp(SoundSlot::End), "soundEnd"},
        {c->sounds().popUp(SoundSlot::Right), "soundRight"}, {c->sounds().popUp(SoundSlot::Wrong), "soundWrong"}, {c->sounds().popUp(SoundSlot::On), "soundOn"},
        {c->sounds().popUp(SoundSlot::Off), "soundOff"}, {c->fitFont, "fitFont"}, {c->windowIsTextured, "windowIsTextured"},
        {c->reportCreate, "reportCreate"}, {c->windowColorWell, "windowColorWell"},
        {c->screenColorWell, "screenColorWell"}, {c->terminatorColorWell, "terminatorColorWell"},
        {c->drawer, "drawer"}, {c->drawerView, "drawerView"}, {c->drawerColor, "drawerColor"}, {c->view, "view"},
        {c->viewI, "viewI"}, {c->theMixedStringFont, "theMixedStringFont"}, {c->metronome, "metronome"}};
    for (const auto &[object, name] : fields) {
        QVERIFY2(object, qPrintable(name));
        QCOMPARE(object->objectName(), name);
    }
    // The sound pop-ups carry their slot's tag.
    const QList<QComboBox *> sounds{c->sounds().popUp(SoundSlot::Metronome), c->sounds().popUp(SoundSlot::Smile), c->sounds().popUp(SoundSlot::Begin), c->sounds().popUp(SoundSlot::End),
                                    c->sounds().popUp(SoundSlot::Right), c->sounds().popUp(SoundSlot::Wrong), c->sounds().popUp(SoundSlot::On), c->sounds().popUp(SoundSlot::Off)};
    for (int s = 0; s < 8; ++s)
        QCOMPARE(sounds[s]->property("tag").toInt(), s + 1);
    QCOMPARE(c->levelMenu->itemText(0), QString("OFF"));
    QCOMPARE(c->levelMenu->itemText(7).size(), 4);
    QCOMPARE(c->theTabView->count(), 6);
    QVERIFY(c->theTabView->tabText(2).contains("Level"));
    QVERIFY(c->theTabView->tabText(5).contains("Sound"));
}

void TestInterface::stateAfterSetUp()
{
    QCOMPARE(c->window->windowOpacity(), 0.0);
    QCOMPARE(c->window->minimumSize(), c->window->maximumSize());   // fixed size
    QCOMPARE(c->window->centralWidget()->size(), QSize(685, 297));
    QVERIFY(!c->menuSource->isEnabled());
    QVERIFY(!c->menuSource->isChecked());
    QVERIFY(!c->menuPasteboard->isEnabled());
    QCOMPARE(c->theSelectTextField->palette().color(QPalette::Window), QColor::fromRgbF(0, 0.5f, 0, 1));
    for (QWidget *hidden : std::initializer_list<QWidget *>{c->findTextView, c->theApplyTextField,
                                                            c->theSelectTextField, c->theRoundButton, c->switchBox,
                                                            c->speedField, c->speedBox})
        QVERIFY2(hidden->isHidden(), qPrintable(hidden->objectName()));
    QCOMPARE(c->theTabView->currentIndex(), 0);
    QVERIFY(c->theColorPanel);
    QVERIFY(c->speedField->font().bold());
    QCOMPARE(c->speedField->font().pixelSize(), 30);
}

void TestInterface::menusWaitForTheFirstLine()
{
    for (QAction *item : {c->modeMenuI, c->modeMenuII, c->menuMini, c->menuSelect, c->menuCopy, c->menuPaste,
                          c->menuRestore, c->menuMisc, c->modeMenu, c->menuPreferences, c->menuShowHide,
                          c->menuCheck, c->menuFile, c->menuLevel, c->menuAbout, c->menuHandling, c->windowMenu,
                          c->menuDrawer})
        QVERIFY2(!item->isEnabled(), qPrintable(item->objectName()));
    // An item inside a disabled menu cannot act either, even though it is enabled itself.
    QVERIFY(c->menuFirst->isEnabled());
    QVERIFY(!Interface::isReachable(c->menuFirst));
    c->menuLevel->setEnabled(true);
    QVERIFY(Interface::isReachable(c->menuFirst));
    c->menuLevel->setEnabled(false);
    // Quit stays reachable.
    QVERIFY(Interface::isReachable(c->window->findChild<QAction *>("menuQuit")));
}

void TestInterface::typingLineAndPointers()
{
    QCOMPARE(c->viewString->parentWidget(), c->window->centralWidget());
    QCOMPARE(c->viewString->size(), QSize(630, 60));
    // 117.5 from the bottom of the 297-pixel content, 22.5 from the left.
    QCOMPARE(c->viewString->geometry().bottom() + 1, 297 - 117);
    QCOMPARE(c->viewString->x(), 23);
    for (StyledTextField *field : {c->viewScroll, c->viewScrollPlus}) {
        QCOMPARE(field->parentWidget(), c->viewString);
        QCOMPARE(field->geometry(), QRect(0, 60, 630, 60));   // just below the visible strip
        QVERIFY(field->text().isEmpty());
    }
    QCOMPARE(c->typingLine().lowerPointerRest(), float(c->pointerBot->y()));
    QCOMPARE(c->typingLine().lowerPointerJolted(), c->typingLine().lowerPointerRest() + 2);
    QCOMPARE(c->typingLine().upperPointerRest(), float(c->pointerTop->y()));
    QCOMPARE(c->typingLine().upperPointerJolted(), c->typingLine().upperPointerRest() - 2);
    // The lower pointers sit below the line, the upper ones above it.
    QVERIFY(c->pointerBot->y() >= c->viewString->geometry().bottom());
    QVERIFY(c->pointerTop->geometry().bottom() <= c->viewString->y());
    for (QLabel *p : {c->pointerBot, c->pointerTop, c->pointerBotSolid, c->pointerTopSolid})
        QVERIFY(p->isHidden());
}

void TestInterface::chooserHasNoCloseControl()
{
    QVERIFY(!(c->panel->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(c->panel->windowFlags() & Qt::CustomizeWindowHint);
    QVERIFY(ControlWiring::handlerOf(c->ansiButton) == &Controller::ansi);
    QVERIFY(ControlWiring::handlerOf(c->isoButton) == &Controller::iso);
    QVERIFY(ControlWiring::handlerOf(c->jisButton) == &Controller::jis);
}

void TestInterface::aPanelButtonSendsItsActionOnce()
{
    // The panels are children of the main window: their controls must still be wired once.
    Alerts::clearLog();
    Alerts::setResponder([](const AlertSpec &) { return 1001; });
    c->prefsPanel->findChild<QPushButton *>("restoreDefaults")->click();
    Alerts::setResponder({});
    QCOMPARE(Alerts::log().size(), 1);
}

// With KLAVOLO_SCREENSHOT_DIR set, saves pictures of the windows for a person to look at.
void TestInterface::picturesWhenAsked()
{
    const QString dir = qEnvironmentVariable("KLAVOLO_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("KLAVOLO_SCREENSHOT_DIR is not set");
    c->window->setWindowOpacity(1);
    c->window->show();
    QVERIFY(c->window->grab().save(dir + "/main.png"));
    c->prefsPanel->show();
    for (int k = 0; k < c->theTabView->count(); ++k) {
        c->theTabView->setCurrentIndex(k);
        QVERIFY(c->prefsPanel->grab().save(dir + QString("/prefs-%1.png").arg(k)));
    }
    c->panel->show();
    QVERIFY(c->panel->grab().save(dir + "/chooser.png"));
    c->theAboutWindow->show();
    QVERIFY(c->theAboutWindow->grab().save(dir + "/about.png"));
    c->licensePanel->show();
    QVERIFY(c->licensePanel->grab().save(dir + "/license.png"));
}

QTEST_MAIN(TestInterface)
#include "tst_interface.moc"
