#include "tests/TestFixture.h"

#include "app/MyParentWindow.h"
#include "app/MyTextView.h"
#include "app/ToolbarModel.h"
#include "platform/ActionDispatch.h"
#include "platform/Alert.h"
#include "platform/KeyboardSettings.h"
#include "platform/Controls.h"

#include <QSpinBox>

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDialog>
#include <QTextBrowser>
#include <QProgressBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

using namespace globals;

namespace {
QStringList identifiers(const QToolBar *bar)
{
    QStringList ids;
    for (const QAction *a : bar->actions())
        ids << a->objectName();
    return ids;
}

// A controller whose launching has finished: the main window has its toolbar.
struct Launched : TestFixture {
    Launched()
    {
        awake();
        c->applicationDidFinishLaunching();
    }
};
}

class TestToolbar : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        TimerDriver::setManual(true);
        Alerts::setResponder([](const AlertSpec &) { return Alerts::firstButton + 1; });
        Alerts::clearLog();
    }
    void cleanup() { Alerts::setResponder({}); waiT = true; }

    void identifierSets()
    {
        const QString flex = ToolbarModel::flexibleSpaceItemIdentifier;
        const QStringList expected{flex, PasteToolbarItemIdentifier,      flex, TextToolbarItemIdentifier,
                                   flex, DonateToolbarItemIdentifier,     flex, CheckInBoxToolbarItemIdentifier,
                                   flex, CheckMarkToolbarItemIdentifier, flex};
        QCOMPARE(ToolbarModel::defaultItemIdentifiers(), expected);
        // Inserting the reset order, each at the front, reads as the default set.
        QStringList built;
        for (const QString &id : ToolbarModel::resetInsertionOrder())
            built.prepend(id);
        QCOMPARE(built, expected);
        QCOMPARE(ToolbarModel::allowedItemIdentifiers().size(), 9);
        QCOMPARE(ToolbarModel::selectableItemIdentifiers().size(), 5);
        for (const QString &id : ToolbarModel::selectableItemIdentifiers())
            QVERIFY(ToolbarModel::allowedItemIdentifiers().contains(id));
        QVERIFY(!ToolbarModel::item(flex));
        QVERIFY(!ToolbarModel::item(QStringLiteral("Nothing")));
    }

    void validation_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("pasteboard");
        QTest::addColumn<bool>("enabled");
        for (const QString &id : ToolbarModel::selectableItemIdentifiers()) {
            const bool paste = id == PasteToolbarItemIdentifier;
            const QByteArray name = id.toLatin1();
            QTest::newRow(name + " busy") << id << true << true << false;
            QTest::newRow(name + " idle, empty clipboard") << id << false << false << !paste;
            QTest::newRow(name + " idle, text") << id << false << true << true;
        }
        QTest::newRow("flexible space") << ToolbarModel::flexibleSpaceItemIdentifier << false << true << false;
    }
    void validation()
    {
        QFETCH(QString, id);
        QFETCH(bool, busy);
        QFETCH(bool, pasteboard);
        QFETCH(bool, enabled);
        QCOMPARE(ToolbarModel::validate(id, busy, pasteboard), enabled);
    }

    void launchingGivesTheWindowItsToolbar()
    {
        Launched f;
        Controller &c = *f.c;
        QVERIFY(!c.mayOpenFile);
        const auto bars = c.window->findChildren<QToolBar *>();
        QCOMPARE(bars.size(), 1);
        QToolBar *bar = bars.first();
        QCOMPARE(bar, c.theToolbar);
        QCOMPARE(bar->objectName(), QStringLiteral("theToolbarIdentifier"));
        QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QCOMPARE(identifiers(bar), ToolbarModel::defaultItemIdentifiers());
        QVERIFY(bar->isVisibleTo(c.window));
        // A second call makes no second toolbar.
        c.applicationDidFinishLaunching();
        QCOMPARE(c.window->findChildren<QToolBar *>().size(), 1);

        // The items: fields, labels, tool tips, tags, actions and icons.
        const QList<std::tuple<QAction *, QString, QString, int, QString>> table{
            {c.toolbarItemText, TextToolbarItemIdentifier, "Import Text File", 12, "openDocument:"},
            {c.toolbarItemCheckInBox, CheckInBoxToolbarItemIdentifier, "Add Language/Layout", 13, "toAddLayout:"},
            {c.toolbarItemCheckMark, CheckMarkToolbarItemIdentifier, "Change Language/Layout", 14, "showRTF:"},
            {c.toolbarItemPaste, PasteToolbarItemIdentifier, "Paste Copied Text", 15, "connectBrowser:"},
            {c.toolbarItemDonate, DonateToolbarItemIdentifier, "Donate with PayPal", 16, "regIt:"},
        };
        for (const auto &[item, id, label, tag, action] : table) {
            QVERIFY2(item && bar->actions().contains(item), qPrintable(id));
            QCOMPARE(item->objectName(), id);
            QCOMPARE(item->text(), label);
            QCOMPARE(item->toolTip(), label);
            QCOMPARE(item->property("tag").toInt(), tag);
            QCOMPARE(item->property("action").toString(), action);
            QVERIFY(!item->icon().isNull());
            auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(item));
            QVERIFY(button);
            QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        }
        if (qEnvironmentVariableIsSet("KLAVOLO_SCREENSHOT_DIR")) {
            waiT = false;
            c.validateVisibleItems();
            bar->resize(640, 48);
            bar->grab().save(qEnvironmentVariable("KLAVOLO_SCREENSHOT_DIR") + QStringLiteral("/toolbar.png"));
        }
        // The housekeeping tick finds the Paste item by its identifier.
        QCOMPARE(c.window->findChild<QAction *>(PasteToolbarItemIdentifier), c.toolbarItemPaste);
    }

    void itemsFollowTheBusyStateAndTheClipboard()
    {
        Launched f;
        Controller &c = *f.c;
        const QList<QAction *> items{c.toolbarItemText, c.toolbarItemCheckInBox, c.toolbarItemCheckMark,
                                     c.toolbarItemPaste, c.toolbarItemDonate};
        waiT = true;
        c.inPasteboard = true;
        c.validateVisibleItems();
        for (QAction *item : items)
            QVERIFY2(!item->isEnabled(), qPrintable(item->objectName()));
        waiT = false;
        c.inPasteboard = false;
        {
            // The toolbar validates itself when the event loop waits.
            QEventLoop loop;
            QTimer::singleShot(20, &loop, &QEventLoop::quit);
            loop.exec();
        }
        for (QAction *item : items)
            QCOMPARE(item->isEnabled(), item != c.toolbarItemPaste);
        c.inPasteboard = true;
        c.validateVisibleItems();
        for (QAction *item : items)
            QVERIFY(item->isEnabled());
    }

    void toggleKeepsTheMenuInStep()
    {
        Launched f;
        Controller &c = *f.c;
        c.menuShowToolbar->setChecked(true);
        c.toggleToolbar(nullptr);
        QVERIFY(!c.theToolbar->isVisibleTo(c.window));
        QVERIFY(!c.menuShowToolbar->isChecked());
        c.toggleToolbar(nullptr);
        QVERIFY(c.theToolbar->isVisibleTo(c.window));
        QVERIFY(c.menuShowToolbar->isChecked());
        // The menu command is checkable: it flips its own state before it
        // sends the action, which then sets the state from the toolbar.
        c.menuShowToolbar->setChecked(true);
        QVERIFY(ActionDispatch::sendAction("toggleToolbar:", &c, c.menuShowToolbar));
        QVERIFY(!c.theToolbar->isVisibleTo(c.window));
        QVERIFY(!c.menuShowToolbar->isChecked());
    }

    void theSavedVisibilityIsTheToolbars()
    {
        Launched f;
        Controller &c = *f.c;
        c.resetToolbar = true;
        c.toggleToolbar(nullptr);   // hidden
        c.saveSettings();
        QCOMPARE(c.theDefaults->boolForKey(QStringLiteral("ResetToolbar")), false);
        c.resetToolbar = false;
        c.toggleToolbar(nullptr);   // shown
        c.saveSettings();
        QCOMPARE(c.theDefaults->boolForKey(QStringLiteral("ResetToolbar")), true);
    }

    void resetBringsBackTheDefaultSet()
    {
        Launched f;
        Controller &c = *f.c;
        QAction *oldPaste = c.toolbarItemPaste;
        c.theToolbar->removeAction(c.toolbarItemDonate);
        c.theToolbar->addSeparator();
        c.theToolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        c.resetToolbarToDefaultSet();
        QCOMPARE(identifiers(c.theToolbar), ToolbarModel::defaultItemIdentifiers());
        QCOMPARE(c.theToolbar->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QVERIFY(c.toolbarItemPaste != oldPaste);
        QVERIFY(c.theToolbar->actions().contains(c.toolbarItemPaste));
        QVERIFY(c.theToolbar->actions().contains(c.toolbarItemDonate));
        QCOMPARE(c.window->findChildren<QAction *>(PasteToolbarItemIdentifier).size(), 1);
    }

    void selection()
    {
        Launched f;
        Controller &c = *f.c;
        c.setToolbarSelectedItemIdentifier(PasteToolbarItemIdentifier);
        QCOMPARE(c.toolbarSelectedItemIdentifier(), PasteToolbarItemIdentifier);
        c.setToolbarSelectedItemIdentifier(TextToolbarItemIdentifier);
        QCOMPARE(c.toolbarSelectedItemIdentifier(), TextToolbarItemIdentifier);
        QVERIFY(!c.toolbarItemPaste->isChecked());
        c.setToolbarSelectedItemIdentifier({});
        QVERIFY(c.toolbarSelectedItemIdentifier().isEmpty());
    }

    void theDonateItemSendsItsActionAndLeavesNoSelection()
    {
        Launched f;
        Controller &c = *f.c;
        waiT = false;
        c.validateVisibleItems();
        c.toolbarItemDonate->trigger();
        QCOMPARE(Alerts::log().size(), 1);
        QVERIFY(Alerts::log().first().buttons.contains(QStringLiteral("Donate!")));
        QVERIFY(c.toolbarSelectedItemIdentifier().isEmpty());
    }

    void theHelpItemOpensTheHowToAndLeavesNoSelection()
    {
        Launched f;
        Controller &c = *f.c;
        waiT = false;
        c.validateVisibleItems();
        c.setToolbarSelectedItemIdentifier(PasteToolbarItemIdentifier);
        c.toolbarItemCheckMark->trigger();
        QVERIFY(c.showRTFPanel->isVisible());
        QTextBrowser howTo;
        QVERIFY(c.loadDocument(&howTo, QStringLiteral("how to")));
        QCOMPARE(c.showView->toPlainText(), howTo.toPlainText());
        QVERIFY(c.toolbarSelectedItemIdentifier().isEmpty());
        QVERIFY(!c.toolbarItemCheckMark->isChecked());
        c.showRTFPanel->hide();
    }

    void addLayout_data()
    {
        QTest::addColumn<bool>("sourceShown");
        QTest::addColumn<bool>("panelOpen");
        QTest::newRow("lesson text") << false << false;
        QTest::newRow("imported, panel closed") << true << false;
        QTest::newRow("imported, panel open") << true << true;
    }
    void addLayout()
    {
        QFETCH(bool, sourceShown);
        QFETCH(bool, panelOpen);
        Launched f;
        Controller &c = *f.c;
        c.showSourceButton->setVisible(sourceShown);
        c.findTextView->setVisible(panelOpen);
        c.menuSource->setChecked(false);
        const QList<QWidget *> working{c.levelMenu, c.drawerButton, c.editButton, c.priorityMenu,
                                       c.theSwitch, c.metronomeInput, c.metronomeStepper};
        for (QWidget *w : working)
            w->setEnabled(false);
        waiT = false;
        c.validateVisibleItems();
        bool busyWhileOpening = false, progressShown = false;
        int opened = 0;
        c.openKeyboardSettings = [&] {
            ++opened;
            busyWhileOpening = waiT && !c.levelMenu->isEnabled() && !c.menuSource->isEnabled();
            progressShown = !c.theProgressIndicator->isHidden();
            return false;   // a desktop without settings: nothing is reported
        };
        c.toolbarItemCheckInBox->trigger();
        QCOMPARE(opened, 1);
        QVERIFY(busyWhileOpening);
        QVERIFY(progressShown);
        QVERIFY(!waiT);
        QVERIFY(c.theProgressIndicator->isHidden());
        for (QWidget *w : working)
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        QCOMPARE(c.showSourceButton->isEnabled(), sourceShown);
        QCOMPARE(c.menuSource->isEnabled(), sourceShown);
        QCOMPARE(c.menuSource->isChecked(), sourceShown && panelOpen);
        QVERIFY(c.toolbarSelectedItemIdentifier().isEmpty());
        QVERIFY(c.toolbarItemCheckInBox->isEnabled());
        QVERIFY(Alerts::log().isEmpty());
    }

    void keyboardSettingsPrograms_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("first");
        QTest::newRow("GNOME") << "GNOME" << "gnome-control-center";
        QTest::newRow("Ubuntu") << "ubuntu:GNOME" << "gnome-control-center";
        QTest::newRow("KDE") << "KDE" << "systemsettings";
        QTest::newRow("XFCE") << "XFCE" << "xfce4-keyboard-settings";
        QTest::newRow("Cinnamon") << "X-Cinnamon" << "cinnamon-settings";
        QTest::newRow("unknown") << "" << "gnome-control-center";
    }
    void keyboardSettingsPrograms()
    {
        QFETCH(QString, desktop);
        QFETCH(QString, first);
        const auto commands = KeyboardSettings::candidates(desktop);
        QCOMPARE(commands.size(), 7);
        QCOMPARE(commands.first().program, first);
        for (const auto &command : commands) {
            // Fixed programs, never a shell.
            QVERIFY(!command.program.contains(QLatin1Char('/')));
            QVERIFY(!QStringList({"sh", "bash", "xdg-open"}).contains(command.program));
        }
    }
};

QTEST_MAIN(TestToolbar)
#include "tst_toolbar.moc"
