#include "tests/TestFixture.h"
#include "app/Toolbar.h"
#include "app/PreferencesPanel.h"
#include "app/Documents.h"
#include "app/UpdateCheckAndWebLinks.h"

#include "app/MainWindow.h"
#include "app/SourceTextView.h"
#include "views/ToolbarCustomisationDialog.h"
#include "program/ToolbarModel.h"
#include "app/ControlWiring.h"
#include "widgets/Alert.h"
#include "platform/KeyboardSettings.h"
#include "widgets/Controls.h"
#include "app/PromptField.h"

#include <QSpinBox>

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTextBrowser>
#include <QProgressBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include "tests/support/TestMain.h"

namespace tst_toolbar {

using namespace ToolbarModel;

} // namespace tst_toolbar
Q_DECLARE_METATYPE(ToolbarModel::Damage)
namespace tst_toolbar {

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
    explicit Launched(const QVariantMap &stored = {}) : TestFixture(stored)
    {
        awake();
        c->applicationDidFinishLaunching();
    }
};

const QString flex = ToolbarModel::flexibleSpaceItemIdentifier;
const QString space = ToolbarModel::spaceItemIdentifier;
const QString separator = ToolbarModel::separatorItemIdentifier;
const QString customise = ToolbarModel::customizeItemIdentifier;

QVariantList asSetting(const QStringList &identifiers)
{
    QVariantList list;
    for (const QString &id : identifiers)
        list << id;
    return list;
}

// The arrangement the settings file holds now.
QVariant storedArrangement(Controller &c)
{
    c.settingsStore()->sync();
    SettingsStore file(SettingsStore::defaultFilePath());
    return file.storedValue(ToolbarModel::configurationKey);
}

// Chooses `row` of a list of the customisation dialog.
void choose(ToolbarCustomisationDialog *dialog, const char *list, int row)
{
    dialog->findChild<QListWidget *>(QLatin1String(list))->setCurrentRow(row);
}
void click(ToolbarCustomisationDialog *dialog, const char *button)
{
    QPushButton *b = dialog->findChild<QPushButton *>(QLatin1String(button));
    QVERIFY2(b && b->isEnabled(), button);
    b->click();
}
}

class TestToolbar : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        TimerDriver::setManual(true);
        Alerts::setResponder([](const AlertContent &) { return Alerts::firstButton + 1; });
        Alerts::clearLog();
    }
    void cleanup() { Alerts::setResponder({}); }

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
        QVERIFY(!c.lifecycle().launching());
        const auto bars = widgets().window->findChildren<QToolBar *>();
        QCOMPARE(bars.size(), 1);
        QToolBar *bar = bars.first();
        QCOMPARE(bar, c.toolbar().bar());
        QCOMPARE(bar->objectName(), QStringLiteral("theToolbarIdentifier"));
        QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QCOMPARE(identifiers(bar), ToolbarModel::defaultItemIdentifiers());
        QVERIFY(bar->isVisibleTo(widgets().window));
        // A second call makes no second toolbar.
        c.applicationDidFinishLaunching();
        QCOMPARE(widgets().window->findChildren<QToolBar *>().size(), 1);

        // The items: fields, labels, tool tips, tags, actions and icons.
        const QList<std::tuple<QAction *, QString, QString, int, ControlWiring::HandlerId>> table{
            {c.toolbar().item(TextToolbarItemIdentifier), TextToolbarItemIdentifier, "Import Text File", 12, &TextImporter::openDocument},
            {c.toolbar().item(CheckInBoxToolbarItemIdentifier), CheckInBoxToolbarItemIdentifier, "Add Language/Layout", 13, &VisualKeyboards::toAddLayout},
            {c.toolbar().item(CheckMarkToolbarItemIdentifier), CheckMarkToolbarItemIdentifier, "Change Language/Layout", 14, &Documents::showHelp},
            {c.toolbar().item(PasteToolbarItemIdentifier), PasteToolbarItemIdentifier, "Paste Copied Text", 15, &TextImporter::pasteClipboardText},
            {c.toolbar().item(DonateToolbarItemIdentifier), DonateToolbarItemIdentifier, "Donate", 16, &UpdateCheckAndWebLinks::offerDonation},
        };
        for (const auto &[item, id, label, tag, action] : table) {
            QVERIFY2(item && bar->actions().contains(item), qPrintable(id));
            QCOMPARE(item->objectName(), id);
            QCOMPARE(item->text(), label);
            QCOMPARE(item->toolTip(), label);
            QCOMPARE(item->property("tag").toInt(), tag);
            QVERIFY(ControlWiring::handlerOf(item) == action);
            QVERIFY(!item->icon().isNull());
            auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(item));
            QVERIFY(button);
            QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        }
        // The housekeeping tick finds the Paste item by its identifier.
        QCOMPARE(widgets().window->findChild<QAction *>(PasteToolbarItemIdentifier), c.toolbar().item(PasteToolbarItemIdentifier));
    }

    void itemsFollowTheBusyStateAndTheClipboard()
    {
        Launched f;
        Controller &c = *f.c;
        const QList<QAction *> items{c.toolbar().item(TextToolbarItemIdentifier),
                                     c.toolbar().item(CheckInBoxToolbarItemIdentifier),
                                     c.toolbar().item(CheckMarkToolbarItemIdentifier),
                                     c.toolbar().item(PasteToolbarItemIdentifier),
                                     c.toolbar().item(DonateToolbarItemIdentifier)};
        programState().beginQuietBusySpell();
        c.toolbar().followClipboard(true);
        c.toolbar().validateVisibleItems();
        for (QAction *item : items)
            QVERIFY2(!item->isEnabled(), qPrintable(item->objectName()));
        programState().endQuietBusySpell();
        c.toolbar().followClipboard(false);
        {
            // The toolbar validates itself when the event loop waits.
            QEventLoop loop;
            QTimer::singleShot(20, &loop, &QEventLoop::quit);
            loop.exec();
        }
        // An item that calls no handler stays off.
        const auto built = [](const QAction *item) { return ControlWiring::handlerOf(item) != nullptr; };
        QVERIFY(built(c.toolbar().item(CheckInBoxToolbarItemIdentifier))
                && built(c.toolbar().item(CheckMarkToolbarItemIdentifier))
                && built(c.toolbar().item(DonateToolbarItemIdentifier)));
        for (QAction *item : items)
            QCOMPARE(item->isEnabled(), item != c.toolbar().item(PasteToolbarItemIdentifier) && built(item));
        c.toolbar().followClipboard(true);
        c.toolbar().validateVisibleItems();
        for (QAction *item : items)
            QCOMPARE(item->isEnabled(), built(item));
    }

    void toggleKeepsTheMenuInStep()
    {
        Launched f;
        Controller &c = *f.c;
        widgets().menuShowToolbar->setChecked(true);
        c.toolbar().toggle();
        QVERIFY(!c.toolbar().bar()->isVisibleTo(widgets().window));
        QVERIFY(!widgets().menuShowToolbar->isChecked());
        c.toolbar().toggle();
        QVERIFY(c.toolbar().bar()->isVisibleTo(widgets().window));
        QVERIFY(widgets().menuShowToolbar->isChecked());
        // The menu command is checkable: it flips its own state before it
        // sends the action, which then sets the state from the toolbar.
        widgets().menuShowToolbar->setChecked(true);
        c.toolbar().toggle();
        QVERIFY(!c.toolbar().bar()->isVisibleTo(widgets().window));
        QVERIFY(!widgets().menuShowToolbar->isChecked());
    }

    void theSavedVisibilityIsTheToolbars()
    {
        Launched f;
        Controller &c = *f.c;
        c.toolbar().setShowsAgain(true);
        c.toolbar().toggle();   // hidden
        c.settingsKeeper().saveSettings();
        QCOMPARE(c.settingsStore()->boolForKey(QStringLiteral("ResetToolbar")), false);
        c.toolbar().setShowsAgain(false);
        c.toolbar().toggle();   // shown
        c.settingsKeeper().saveSettings();
        QCOMPARE(c.settingsStore()->boolForKey(QStringLiteral("ResetToolbar")), true);
    }

    void resetBringsBackTheDefaultSet()
    {
        Launched f;
        Controller &c = *f.c;
        QAction *oldPaste = c.toolbar().item(PasteToolbarItemIdentifier);
        c.toolbar().bar()->removeAction(c.toolbar().item(DonateToolbarItemIdentifier));
        c.toolbar().bar()->addSeparator();
        c.toolbar().bar()->setToolButtonStyle(Qt::ToolButtonTextOnly);
        c.toolbar().resetToDefaultSet();
        QCOMPARE(identifiers(c.toolbar().bar()), ToolbarModel::defaultItemIdentifiers());
        QCOMPARE(c.toolbar().bar()->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QVERIFY(c.toolbar().item(PasteToolbarItemIdentifier) != oldPaste);
        QVERIFY(c.toolbar().bar()->actions().contains(c.toolbar().item(PasteToolbarItemIdentifier)));
        QVERIFY(c.toolbar().bar()->actions().contains(c.toolbar().item(DonateToolbarItemIdentifier)));
        QCOMPARE(widgets().window->findChildren<QAction *>(PasteToolbarItemIdentifier).size(), 1);
    }

    void selection()
    {
        Launched f;
        Controller &c = *f.c;
        c.toolbar().select(PasteToolbarItemIdentifier);
        QCOMPARE(c.toolbar().selectedItem(), PasteToolbarItemIdentifier);
        c.toolbar().select(TextToolbarItemIdentifier);
        QCOMPARE(c.toolbar().selectedItem(), TextToolbarItemIdentifier);
        QVERIFY(!c.toolbar().item(PasteToolbarItemIdentifier)->isChecked());
        c.toolbar().select({});
        QVERIFY(c.toolbar().selectedItem().isEmpty());
    }

    void theDonateItemSendsItsActionAndLeavesNoSelection()
    {
        Launched f;
        Controller &c = *f.c;
        programState().endQuietBusySpell();
        c.toolbar().validateVisibleItems();
        c.toolbar().item(DonateToolbarItemIdentifier)->trigger();
        QCOMPARE(Alerts::log().size(), 1);
        QVERIFY(Alerts::log().first().buttons.contains(QStringLiteral("Donate!")));
        QVERIFY(c.toolbar().selectedItem().isEmpty());
    }

    void theHelpItemOpensTheHowToAndLeavesNoSelection()
    {
        Launched f;
        Controller &c = *f.c;
        programState().endQuietBusySpell();
        c.toolbar().validateVisibleItems();
        c.toolbar().select(PasteToolbarItemIdentifier);
        c.toolbar().item(CheckMarkToolbarItemIdentifier)->trigger();
        QVERIFY(widgets().showRTFPanel->isVisible());
        QTextBrowser howTo;
        QVERIFY(c.documents().load(&howTo, QStringLiteral("how to")));
        QCOMPARE(widgets().showView->toPlainText(), howTo.toPlainText());
        QVERIFY(c.toolbar().selectedItem().isEmpty());
        QVERIFY(!c.toolbar().item(CheckMarkToolbarItemIdentifier)->isChecked());
        widgets().showRTFPanel->hide();
    }

    void addLayout_data()
    {
        QTest::addColumn<bool>("sourceShown");
        QTest::addColumn<bool>("panelOpen");
        QTest::addColumn<bool>("settingsProgram");
        QTest::newRow("lesson text") << false << false << true;
        QTest::newRow("imported, panel closed") << true << false << true;
        QTest::newRow("imported, panel open") << true << true << true;
        QTest::newRow("no settings program") << false << false << false;
    }
    void addLayout()
    {
        QFETCH(bool, sourceShown);
        QFETCH(bool, panelOpen);
        QFETCH(bool, settingsProgram);
        Launched f;
        Controller &c = *f.c;
        widgets().showSourceButton->setVisible(sourceShown);
        widgets().findTextView->setVisible(panelOpen);
        widgets().menuSource->setChecked(false);
        // The seven controls come back as they were, enabled or not.
        const QList<QWidget *> working{widgets().levelMenu, widgets().drawerButton, widgets().editButton, widgets().priorityMenu,
                                       widgets().theSwitch, widgets().metronomeInput, widgets().metronomeStepper};
        const QList<bool> before{true, false, true, false, false, true, false};
        for (int k = 0; k < working.size(); ++k)
            working[k]->setEnabled(before[k]);
        widgets().showRTFPanel->hide();
        widgets().showView->clear();
        programState().endQuietBusySpell();
        c.toolbar().validateVisibleItems();
        bool busyWhileOpening = false, progressShown = false;
        int opened = 0;
        c.keyboardLayout().setSettingsOpener([&] {
            ++opened;
            busyWhileOpening = programState().busy() && !widgets().levelMenu->isEnabled() && !widgets().menuSource->isEnabled();
            progressShown = !widgets().theProgressIndicator->isHidden();
            return settingsProgram;
        });
        c.toolbar().item(CheckInBoxToolbarItemIdentifier)->trigger();
        QCOMPARE(opened, 1);
        QVERIFY(busyWhileOpening);
        QVERIFY(progressShown);
        QVERIFY(!programState().busy());
        QVERIFY(widgets().theProgressIndicator->isHidden());
        for (int k = 0; k < working.size(); ++k)
            QVERIFY2(working[k]->isEnabled() == before[k], qPrintable(working[k]->objectName()));
        // The source-text controls can act only once their action is built.
        const bool sourceText = ControlWiring::handlerOf(widgets().showSourceButton) == &SourceTextPanel::sourceTextStart;
        QCOMPARE(widgets().showSourceButton->isEnabled(), sourceShown && sourceText);
        QCOMPARE(widgets().menuSource->isEnabled(), sourceShown && sourceText);
        QCOMPARE(widgets().menuSource->isChecked(), sourceShown && panelOpen);
        QVERIFY(c.toolbar().selectedItem().isEmpty());
        QVERIFY(c.toolbar().item(CheckInBoxToolbarItemIdentifier)->isEnabled());
        QVERIFY(Alerts::log().isEmpty());
        // Without a settings program the guide to adding a layout opens.
        QCOMPARE(widgets().showRTFPanel->isVisible(), !settingsProgram);
        QCOMPARE(widgets().showView->toPlainText().contains("How to Add or Change a Keyboard Layout"), !settingsProgram);
        widgets().showRTFPanel->hide();
    }

    void storedArrangements_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("arrangement");
        QTest::addColumn<ToolbarModel::Damage>("damage");
        using D = ToolbarModel::Damage;
        const QStringList mine{PasteToolbarItemIdentifier, separator, space, space, customise, DonateToolbarItemIdentifier};
        QTest::newRow("an arrangement") << QVariant(asSetting(mine)) << mine << D::None;
        QTest::newRow("an empty toolbar") << QVariant(QVariantList()) << QStringList() << D::None;
        QTest::newRow("unknown items left out")
            << QVariant(QVariantList{"NoSuchItem", TextToolbarItemIdentifier, ""}) << QStringList{TextToolbarItemIdentifier}
            << D::ItemsLeftOut;
        QTest::newRow("a single item only once")
            << QVariant(asSetting({DonateToolbarItemIdentifier, flex, DonateToolbarItemIdentifier, flex, customise, customise}))
            << QStringList{DonateToolbarItemIdentifier, flex, flex, customise} << D::ItemsLeftOut;
        QTest::newRow("a text") << QVariant(QStringLiteral("PasteToolbarItemIdentifier"))
                                << ToolbarModel::defaultItemIdentifiers() << D::Unreadable;
        QTest::newRow("a number") << QVariant(3) << ToolbarModel::defaultItemIdentifiers() << D::Unreadable;
        QTest::newRow("a list with a number") << QVariant(QVariantList{TextToolbarItemIdentifier, 4})
                                              << ToolbarModel::defaultItemIdentifiers() << D::Unreadable;
    }
    void storedArrangements()
    {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, arrangement);
        QFETCH(ToolbarModel::Damage, damage);
        ToolbarModel::Damage found = ToolbarModel::Damage::Unreadable;
        QCOMPARE(ToolbarModel::arrangementFromSetting(stored, &found), arrangement);
        QVERIFY(found == damage);
        // What is kept reads back as itself.
        if (damage == ToolbarModel::Damage::None)
            QCOMPARE(ToolbarModel::arrangementFromSetting(ToolbarModel::settingFromArrangement(arrangement)), arrangement);
    }

    void editsOfAnArrangement()
    {
        QStringList a{flex, PasteToolbarItemIdentifier};
        QVERIFY(!ToolbarModel::insertItem(a, PasteToolbarItemIdentifier, 0));   // once only
        QVERIFY(!ToolbarModel::insertItem(a, QStringLiteral("NoSuchItem"), 0));
        QVERIFY(!ToolbarModel::insertItem(a, separator, 3));                   // past the end
        QVERIFY(ToolbarModel::insertItem(a, separator, 2));
        QVERIFY(ToolbarModel::insertItem(a, separator, 0));                    // separators repeat
        QVERIFY(ToolbarModel::insertItem(a, customise, 1));
        QVERIFY(!ToolbarModel::insertItem(a, customise, 1));
        QCOMPARE(a, (QStringList{separator, customise, flex, PasteToolbarItemIdentifier, separator}));
        QVERIFY(ToolbarModel::moveItem(a, 3, 0));
        QVERIFY(!ToolbarModel::moveItem(a, 4, 5));
        QVERIFY(!ToolbarModel::moveItem(a, 2, 2));
        QCOMPARE(a, (QStringList{PasteToolbarItemIdentifier, separator, customise, flex, separator}));
        QVERIFY(ToolbarModel::removeItem(a, 0));
        QVERIFY(!ToolbarModel::removeItem(a, 4));
        QVERIFY(ToolbarModel::insertItem(a, PasteToolbarItemIdentifier, 4));   // back once it is gone
        QCOMPARE(a, (QStringList{separator, customise, flex, separator, PasteToolbarItemIdentifier}));
        for (const QString &id : ToolbarModel::allowedItemIdentifiers())
            QVERIFY2(ToolbarModel::paletteLabel(id), qPrintable(id));
    }

    void aKeptArrangementComesBackAtStart()
    {
        const QStringList mine{customise, TextToolbarItemIdentifier, separator, space, CheckMarkToolbarItemIdentifier, flex};
        Launched f({{ToolbarModel::configurationKey, asSetting(mine)}});
        Controller &c = *f.c;
        QCOMPARE(identifiers(c.toolbar().bar()), mine);
        QCOMPARE(c.toolbar().arrangement(), mine);
        // The items that are not there have no field; those that are, theirs.
        QVERIFY(!c.toolbar().item(PasteToolbarItemIdentifier) && !c.toolbar().item(DonateToolbarItemIdentifier)
                && !c.toolbar().item(CheckInBoxToolbarItemIdentifier));
        QCOMPARE(c.toolbar().item(TextToolbarItemIdentifier), widgets().window->findChild<QAction *>(TextToolbarItemIdentifier));
        QVERIFY(c.toolbar().bar()->actions().at(2)->isSeparator());
        // The housekeeping tick and the paste command do without a Paste item.
        programState().endQuietBusySpell();
        c.housekeeping().tick();
        c.toolbar().select(PasteToolbarItemIdentifier);
        QVERIFY(c.toolbar().selectedItem().isEmpty());
        // Loading keeps the stored value as it was.
        QCOMPARE(storedArrangement(c), QVariant(asSetting(mine)));
    }

    void otherwiseTheDefaultSet_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::newRow("a settings file of an earlier version") << QVariantMap{{"TheLevel", 3}};
        QTest::newRow("a damaged arrangement") << QVariantMap{{ToolbarModel::configurationKey, 7}};
    }
    void otherwiseTheDefaultSet()
    {
        QFETCH(QVariantMap, stored);
        Launched f(stored);
        QCOMPARE(identifiers(f.c->toolbar().bar()), ToolbarModel::defaultItemIdentifiers());
        // Nothing is written until the user changes the toolbar; a damaged value stays as it was.
        QCOMPARE(storedArrangement(*f.c), stored.value(ToolbarModel::configurationKey));
    }

    void theCustomiseItemOpensTheDialog()
    {
        Launched f({{ToolbarModel::configurationKey, asSetting({customise, PasteToolbarItemIdentifier})}});
        Controller &c = *f.c;
        QAction *item = widgets().window->findChild<QAction *>(customise);
        QVERIFY(item && item->isEnabled());
        QVERIFY(ControlWiring::handlerOf(item) == &Toolbar::openCustomisationDialog);
        QVERIFY(!item->icon().isNull());
        item->trigger();
        QVERIFY(c.toolbar().customisationDialog() && c.toolbar().customisationDialog()->isVisible());
        QCOMPARE(c.toolbar().customisationDialog()->arrangement(), c.toolbar().arrangement());
        c.toolbar().customisationDialog()->hide();
    }

    void customisingTheToolbar()
    {
        Launched f;
        Controller &c = *f.c;
        programState().endQuietBusySpell();
        // The toolbar's context menu has the one command.
        QMenu *menu = c.toolbar().bar()->findChild<QMenu *>(QStringLiteral("toolbarContextMenu"));
        QVERIFY(menu);
        QCOMPARE(c.toolbar().bar()->contextMenuPolicy(), Qt::CustomContextMenu);
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().first()->text(), QString::fromUtf8("Customize Toolbar\u2026"));
        menu->actions().first()->trigger();
        ToolbarCustomisationDialog *dialog = c.toolbar().customisationDialog();
        QVERIFY(dialog && dialog->isVisible());
        auto *allowed = dialog->findChild<QListWidget *>(QStringLiteral("allowedItems"));
        auto *shown = dialog->findChild<QListWidget *>(QStringLiteral("toolbarItems"));
        QCOMPARE(allowed->count(), 9);   // the allowed set
        QCOMPARE(shown->count(), 11);

        // Remove the Donate item (index 5), put a separator after Paste, move Import to the front.
        choose(dialog, "toolbarItems", 5);
        click(dialog, "removeItem");
        QVERIFY(!c.toolbar().item(DonateToolbarItemIdentifier));
        choose(dialog, "toolbarItems", 1);
        choose(dialog, "allowedItems", int(ToolbarModel::allowedItemIdentifiers().indexOf(separator)));
        click(dialog, "addItem");
        choose(dialog, "toolbarItems", 4);
        QCOMPARE(shown->currentItem()->data(Qt::UserRole).toString(), TextToolbarItemIdentifier);
        for (int k = 0; k < 4; ++k)
            click(dialog, "moveItemLeft");
        QVERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("moveItemLeft"))->isEnabled());
        const QStringList expected{TextToolbarItemIdentifier, flex, PasteToolbarItemIdentifier, separator, flex, flex,
                                   flex, CheckInBoxToolbarItemIdentifier, flex, CheckMarkToolbarItemIdentifier, flex};
        QCOMPARE(identifiers(c.toolbar().bar()), expected);
        QCOMPARE(dialog->arrangement(), expected);
        QCOMPARE(storedArrangement(c), QVariant(asSetting(expected)));
        // A single item that stands in the toolbar cannot be added again.
        choose(dialog, "allowedItems", int(ToolbarModel::allowedItemIdentifiers().indexOf(PasteToolbarItemIdentifier)));
        QVERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("addItem"))->isEnabled());
        QVERIFY(!(allowed->currentItem()->flags() & Qt::ItemIsEnabled));
        // The new items work: enabled by the busy rule once their action is answered.
        c.toolbar().validateVisibleItems();
        QCOMPARE(c.toolbar().item(TextToolbarItemIdentifier)->isEnabled(),
                 ControlWiring::handlerOf(c.toolbar().item(TextToolbarItemIdentifier)) == &TextImporter::openDocument);
        QVERIFY(c.toolbar().bar()->widgetForAction(c.toolbar().item(TextToolbarItemIdentifier)));

        // Back to the default set.
        click(dialog, "defaultSet");
        QCOMPARE(identifiers(c.toolbar().bar()), ToolbarModel::defaultItemIdentifiers());
        QCOMPARE(dialog->arrangement(), ToolbarModel::defaultItemIdentifiers());
        QCOMPARE(storedArrangement(c), QVariant(asSetting(ToolbarModel::defaultItemIdentifiers())));
        QVERIFY(c.toolbar().item(DonateToolbarItemIdentifier));
        click(dialog, "done");
        QVERIFY(!dialog->isVisible());
    }

    void restoringTheDefaultsBringsBackTheDefaultSet()
    {
        Launched f({{ToolbarModel::configurationKey, asSetting({DonateToolbarItemIdentifier})}});
        Controller &c = *f.c;
        QCOMPARE(identifiers(c.toolbar().bar()), QStringList{DonateToolbarItemIdentifier});
        c.preferencesPanel().restoreDefaultsAnswered(Alerts::firstButton);   // "Confirm"
        QVERIFY(c.lifecycle().defaultsRestoredAtQuit());
        QCOMPARE(identifiers(c.toolbar().bar()), ToolbarModel::defaultItemIdentifiers());
        QCOMPARE(storedArrangement(c), QVariant(asSetting(ToolbarModel::defaultItemIdentifiers())));
    }

    void aForcedQuitBringsBackTheDefaultSet()
    {
        const QStringList mine{DonateToolbarItemIdentifier, separator, TextToolbarItemIdentifier};
        TestFixture f({{"ForcedQuit", true}, {ToolbarModel::configurationKey, asSetting(mine)}});
        Controller &c = *f.c;
        f.awake();
        c.applicationDidFinishLaunching();
        QVERIFY(c.lifecycle().lastRunWasForcedToQuit());
        QCOMPARE(identifiers(c.toolbar().bar()), mine);   // as kept, until the first line
        f.settle();
        QVERIFY(!c.lifecycle().lastRunWasForcedToQuit());
        QCOMPARE(identifiers(c.toolbar().bar()), ToolbarModel::defaultItemIdentifiers());
        QCOMPARE(storedArrangement(c), QVariant(asSetting(ToolbarModel::defaultItemIdentifiers())));
    }

    // The item right-clicked for the context menu keeps no hover frame once
    // the pointer is elsewhere: the pointer left it for the menu and then for
    // the customisation dialog, and no leave reached it.  What is drawn is
    // the item as the pointer never touched it.
    void theRightClickedItemKeepsNoHoverFrame_data()
    {
        QTest::addColumn<bool>("openTheDialog");
        QTest::newRow("menu dismissed") << false;
        QTest::newRow("Customize Toolbar… and Done") << true;
    }
    void theRightClickedItemKeepsNoHoverFrame()
    {
        QFETCH(bool, openTheDialog);
        Launched f;
        Controller &c = *f.c;
        programState().endQuietBusySpell();
        widgets().window->show();
        QVERIFY(QTest::qWaitForWindowExposed(widgets().window));
        c.toolbar().validateVisibleItems();
        auto *button = qobject_cast<QToolButton *>(c.toolbar().bar()->widgetForAction(c.toolbar().item(TextToolbarItemIdentifier)));
        QVERIFY(button && button->autoRaise() && button->isEnabled());
        // The pointer away from the toolbar; the item as the pointer left it
        // when the menu took the pointer (a window system's leave never came).
        QCursor::setPos(widgets().window->mapToGlobal(QPoint(5, widgets().window->height() - 5)));
        QApplication::processEvents();
        const QImage plain = button->grab().toImage();
        button->setAttribute(Qt::WA_UnderMouse, true);
        QVERIFY(button->grab().toImage() != plain);   // the hover frame

        QMenu *menu = c.toolbar().bar()->findChild<QMenu *>(QStringLiteral("toolbarContextMenu"));
        QVERIFY(menu);
        menu->popup(button->mapToGlobal(button->rect().bottomLeft()));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        if (openTheDialog) {
            menu->actions().first()->trigger();
            menu->hide();
            QApplication::processEvents();
            QVERIFY(c.toolbar().customisationDialog()->isVisible());
            click(c.toolbar().customisationDialog(), "done");
        } else {
            menu->hide();
        }
        QApplication::processEvents();
        QVERIFY(!button->underMouse());
        QCOMPARE(button->grab().toImage(), plain);
    }

    // One spelling of "Customize" in every window: the texts the user reads
    // (titles, labels, buttons, menu items, tool tips, list and pop-up items,
    // the customise-mode prompt) follow the program's quoted texts
    // ("Customize training levels ...", "Klavolo - Sound Customization").
    void oneSpellingOfCustomize()
    {
        Launched f;
        Controller &c = *f.c;
        programState().endQuietBusySpell();
        QMenu *menu = c.toolbar().bar()->findChild<QMenu *>(QStringLiteral("toolbarContextMenu"));
        QVERIFY(menu);
        menu->actions().first()->trigger();   // the customisation dialog, with its lists
        QVERIFY(c.toolbar().customisationDialog());

        QStringList texts{PromptField::prompt()};
        for (QWidget *w : QApplication::allWidgets()) {
            texts << w->windowTitle() << w->toolTip();
            if (auto *button = qobject_cast<QAbstractButton *>(w))
                texts << button->text();
            if (auto *label = qobject_cast<QLabel *>(w))
                texts << label->text();
            if (auto *popUp = qobject_cast<QComboBox *>(w))
                for (int k = 0; k < popUp->count(); ++k)
                    texts << popUp->itemText(k);
            if (auto *list = qobject_cast<QListWidget *>(w))
                for (int k = 0; k < list->count(); ++k)
                    texts << list->item(k)->text();
            for (QAction *action : w->actions())
                texts << action->text() << action->toolTip();
        }
        const QRegularExpression british(QStringLiteral("customis(e|ing|ation)"), QRegularExpression::CaseInsensitiveOption);
        QStringList spelledOtherwise;
        for (const QString &text : texts)
            if (text.contains(british))
                spelledOtherwise << text;
        QVERIFY2(spelledOtherwise.isEmpty(), qPrintable(spelledOtherwise.join(QLatin1String(" | "))));
        for (const char *expected : {"Customize Toolbar\u2026", "Customize Toolbar", "Customize", "Customize Mode"})
            QVERIFY2(texts.contains(QString::fromUtf8(expected)), expected);
        c.toolbar().customisationDialog()->hide();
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

KLAVOLO_TEST_MAIN(TestToolbar)
} // namespace tst_toolbar
#include "tst_toolbar.moc"
