#include "tests/TestFixture.h"
#include "app/lessons/Lessons.h"
#include "app/ControlWiring.h"

#include "app/Controller.h"
#include "tests/support/CurrentProgramState.h"
#include "app/Interface.h"
#include "views/Wall.h"
#include "widgets/KeyButton.h"
#include "keyboard/KeyboardGeometry.h"
#include "widgets/Drawer.h"
#include "keyboard/KeyboardTypeCodes.h"
#include "platform/KeyboardType.h"
#include "platform/SettingsStore.h"
#include "widgets/Alert.h"

#include <QAction>
#include <QDialog>
#include <QPushButton>

#include "tests/support/TestMain.h"

namespace tst_keyboards {

using namespace KeyboardGeometry;

// The keyboards built for a stored and a hardware keyboard type.
struct Keyboards : TestFixture {
    explicit Keyboards(uint32_t stored, uint32_t hardware)
        : TestFixture({{"KeyboardType", stored}, {"VersionNumber", KLAVOLO_VERSION " (" KLAVOLO_BUILD_NUMBER ")"}},
                      "us", hardware)
    {
        c->setUpInterface();
        c->settingsKeeper().loadSettings();
        c->keyboardTypeChooser().detectKeyboardType();
    }
};

static QRect expectedRect(const QRectF &tableFrame) { return widgetRect(tableFrame).toRect(); }

class TestKeyboards : public QObject {
    Q_OBJECT
private slots:
    void buttonsFollowTheGeometry_data();
    void buttonsFollowTheGeometry();
    void customisationKeyboardHasTwoLayers();
    void undeterminedTypeAsksWithTheStoredDefault();
    void eachChooserButtonAnswersItsType_data();
    void eachChooserButtonAnswersItsType();
    void knownTypeNeverAsksAndWins();
    void answerIsKeptForTheNextStarts();
    void heldKeyKeepsItsLabelAside();
};

void TestKeyboards::buttonsFollowTheGeometry_data()
{
    QTest::addColumn<uint32_t>("type");
    QTest::addColumn<QList<int>>("hidden");
    QTest::addColumn<QRectF>("grave");       // button 50
    QTest::addColumn<QRectF>("returnKey");   // button 54
    QTest::newRow("ISO") << KeyboardType::iso << QList<int>{36, 48, 49, 66, 67}
                         << QRectF(66, 62, 42, 44) << QRectF(603, 107, 53, 89);
    QTest::newRow("ANSI") << KeyboardType::ansi << QList<int>{10, 36, 48, 49, 64, 65, 66, 67}
                          << QRectF(12, 197, 42, 44) << QRectF(560, 107, 96, 44);
    QTest::newRow("JIS") << KeyboardType::jis << QList<int>{36, 48, 49}
                         << QRectF(539, 62, 42, 44) << QRectF(603, 107, 53, 89);
}

void TestKeyboards::buttonsFollowTheGeometry()
{
    QFETCH(uint32_t, type);
    QFETCH(QList<int>, hidden);
    QFETCH(QRectF, grave);
    QFETCH(QRectF, returnKey);
    Keyboards k(type, type);
    Controller &c = *k.c;
    QCOMPARE(c.settings().keyboardType, type);
    QCOMPARE(drawerView().visualKeys().size(), 71);
    const auto table = visualKeyboard(geometryOf(type));
    for (int i = 0; i < 71; ++i) {
        KeyButton *b = drawerView().visualKeys()[i];
        QCOMPARE(b->parentWidget(), widgets().view);
        QCOMPARE(b->geometry(), expectedRect(table[size_t(i)].frame));
        QCOMPARE(b->isHidden(), hidden.contains(i));
        QCOMPARE(b->isPushed(), table[size_t(i)].pushed);
        QVERIFY(programState().largeKeyTitles()[size_t(i)]);
    }
    QCOMPARE(drawerView().visualKeys()[50]->geometry(), expectedRect(grave));
    QCOMPARE(drawerView().visualKeys()[54]->geometry(), expectedRect(returnKey));
    QCOMPARE(drawerView().visualKeys()[54]->geometry().height(), int(returnKey.height()));
    // Finger digits on the home keys and thumbs are the only titles.
    const QMap<int, QString> digits{{0, "5"}, {1, "4"}, {2, "3"}, {3, "2"}, {38, "2"}, {40, "3"},
                                    {37, "4"}, {41, "5"}, {68, "1"}, {69, "1"}};
    for (int i = 0; i < 70; ++i)
        QCOMPARE(drawerView().visualKeys()[i]->title(), digits.value(i));
    QCOMPARE(drawerView().visualKeys()[3]->titleSize(), 14);
    // The overlay lies above every key and alone takes clicks.
    KeyButton *overlay = drawerView().visualKeys()[70];
    QVERIFY(overlay->isTransparent());
    QVERIFY(ControlWiring::handlerOf(overlay) == &Lessons::keyboardClicked);
    QCOMPARE(widgets().view->childAt(expectedRect(table[3].frame).center()), overlay);
    QVERIFY(drawerView().capsLockOverlay() && drawerView().capsLockOverlay()->isHidden());
    QVERIFY(!widgets().view->isHidden());
    QVERIFY(widgets().viewI->isHidden());
    QVERIFY(widgets().modeMenuI->isChecked() && !widgets().modeMenuII->isChecked());
    QVERIFY(widgets().wall);
    QCOMPARE(widgets().wall->windowOpacity(), 0.0);
    QCOMPARE(F[10], type == KeyboardType::jis ? -5 : fingerTable[10]);
}

void TestKeyboards::customisationKeyboardHasTwoLayers()
{
    Keyboards k(KeyboardType::iso, KeyboardType::iso);
    Controller &c = *k.c;
    QCOMPARE(widgets().selectionKeys.size(), 121);
    QCOMPARE(widgets().selectionClickAreas.size(), 121);
    const auto table = customisationKeyboard(Geometry::ISO);
    for (int i = 0; i < 121; ++i) {
        QCOMPARE(widgets().selectionKeys[i]->geometry(), widgets().selectionClickAreas[i]->geometry());
        QCOMPARE(widgets().selectionKeys[i]->geometry(), expectedRect(table[size_t(i)].frame));
        QCOMPARE(widgets().selectionKeys[i]->isHidden(), table[size_t(i)].hidden);
        QCOMPARE(widgets().selectionClickAreas[i]->title(), QString::number(i));
        QVERIFY(widgets().selectionClickAreas[i]->isTransparent());
        QCOMPARE(widgets().selectionKeys[i]->parentWidget(), widgets().viewI);
    }
    // The click layer lies above the display layer.
    const QPoint a = widgets().selectionKeys[0]->geometry().center();
    QCOMPARE(widgets().viewI->childAt(a), widgets().selectionClickAreas[0]);
    QVERIFY(ControlWiring::handlerOf(widgets().selectionClickAreas[51]) == &Lessons::thisKeyIsNotSelectable);
    QVERIFY(widgets().selectionClickAreas[51]->toolTip().contains("not selectable"));
    // The rebuild shows the keys of the current level (4: the home row) as selected.
    QVERIFY(widgets().selectionKeys[0]->isEnabled());
    QVERIFY(!widgets().selectionKeys[6]->isEnabled());
    QVERIFY(widgets().selectionKeys[51]->isEnabled());
}

void TestKeyboards::undeterminedTypeAsksWithTheStoredDefault()
{
    {
    Keyboards k(KeyboardType::iso, KeyboardType::undetermined);
    Controller &c = *k.c;
    QVERIFY(widgets().panel->isVisible());
    QVERIFY(widgets().isoButton->isDefault());
    QVERIFY(!widgets().ansiButton->isDefault() && !widgets().jisButton->isDefault());
    QVERIFY(drawerView().visualKeys().isEmpty());   // nothing built while the chooser waits
    for (QAction *item : {widgets().modeMenu, widgets().menuPreferences, widgets().menuShowHide, widgets().menuCheck, widgets().menuFile, widgets().menuLevel,
                          widgets().menuAbout, widgets().menuHandling, widgets().menuMisc})
        QVERIFY(!item->isEnabled());
    // Return presses the default button: the ISO keyboards are built.
    QTest::keyClick(widgets().panel, Qt::Key_Return);
    QVERIFY(!widgets().panel->isVisible());
    QCOMPARE(c.settings().keyboardType, KeyboardType::iso);
    QCOMPARE(drawerView().visualKeys().size(), 71);
    QVERIFY(!drawerView().visualKeys()[10]->isHidden());
    }

    // A fresh installation proposes ANSI.
    Keyboards fresh(KeyboardType::ansi, KeyboardType::undetermined);
    QVERIFY(widgets(fresh.mainWindow()).ansiButton->isDefault());
    widgets(fresh.mainWindow()).jisButton->click();
    QCOMPARE(fresh.c->settings().keyboardType, KeyboardType::jis);
    QVERIFY(!drawerView().visualKeys()[Eisu]->isHidden());
    QVERIFY(!widgets(fresh.mainWindow()).selectionKeys[Eisu]->isHidden());
}

void TestKeyboards::eachChooserButtonAnswersItsType_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<uint32_t>("type");
    QTest::newRow("ANSI") << "ansiButton" << KeyboardType::ansi;
    QTest::newRow("ISO") << "isoButton" << KeyboardType::iso;
    QTest::newRow("JIS") << "jisButton" << KeyboardType::jis;
}

// The wiring gives each of the chooser's buttons its own type.
void TestKeyboards::eachChooserButtonAnswersItsType()
{
    QFETCH(QString, button);
    QFETCH(uint32_t, type);
    Keyboards k(KeyboardType::iso, KeyboardType::undetermined);
    QVERIFY(widgets().panel->isVisible());
    widgets().panel->findChild<QPushButton *>(button)->click();
    QVERIFY(!widgets().panel->isVisible());
    QCOMPARE(k.c->settings().keyboardType, type);
}

void TestKeyboards::knownTypeNeverAsksAndWins()
{
    Keyboards k(KeyboardType::ansi, KeyboardType::jis);
    QVERIFY(!widgets(k.mainWindow()).panel->isVisible());
    QCOMPARE(k.c->settings().keyboardType, KeyboardType::jis);
    QCOMPARE(drawerView().visualKeys().size(), 71);
    QVERIFY(!drawerView().visualKeys()[Kana]->isHidden());
}

// The chooser's answer is kept apart from the settings, as the desktop's
// answer: later starts ask no more, whatever the settings hold; a model that
// names the type still wins; the menu command asks again.
void TestKeyboards::answerIsKeptForTheNextStarts()
{
    QTemporaryDir kept;
    const QString answer = kept.filePath("keyboard type");
    auto startWith = [&answer](TestFixture &f) {
        f.c->keyboardLayout().setAnswerPath(answer);
        f.c->setUpInterface();
        f.c->settingsKeeper().loadSettings();
        f.c->keyboardTypeChooser().detectKeyboardType();
    };
    {
        TestFixture f({{"KeyboardType", KeyboardType::ansi}}, "us", KeyboardType::undetermined);
        startWith(f);
        QVERIFY(widgets().panel->isVisible());
        widgets().isoButton->click();
        QCOMPARE(KeyboardType::rememberedAnswer(answer), KeyboardType::iso);
        QCOMPARE(drawerView().visualKeys().size(), 71);
    }
    {
        // Settings of another type (a restore of the defaults writes ANSI).
        TestFixture f({{"KeyboardType", KeyboardType::jis}}, "us", KeyboardType::undetermined);
        startWith(f);
        QVERIFY(!widgets().panel->isVisible());
        QCOMPARE(f.c->settings().keyboardType, KeyboardType::iso);
        QCOMPARE(drawerView().visualKeys().size(), 71);

        // The command: the chooser, the run's type as its default answer.
        Alerts::clearLog();
        Alerts::setResponder([](const AlertContent &) { return Alerts::firstButton; });
        f.c->keyboardTypeChooser().chooseKeyboardType();
        QVERIFY(widgets().panel->isVisible());
        QVERIFY(widgets().isoButton->isDefault());
        // Closed, it just goes: the program runs on.
        widgets().panel->close();
        QVERIFY(!widgets().panel->isVisible());
        // The same answer changes nothing.
        f.c->keyboardTypeChooser().chooseKeyboardType();
        widgets().isoButton->click();
        QVERIFY(!widgets().panel->isVisible());
        QVERIFY(Alerts::log().isEmpty());
        // Another is kept, and the keyboards take it at the next start: an
        // information says so, and the program goes on with its keyboards.
        f.c->keyboardTypeChooser().chooseKeyboardType();
        widgets().jisButton->click();
        QCOMPARE(KeyboardType::rememberedAnswer(answer), KeyboardType::jis);
        QCOMPARE(f.c->settings().keyboardType, KeyboardType::iso);
        QCOMPARE(Alerts::log().size(), 1);
        QCOMPARE(Alerts::log().first().message, QStringLiteral("The keyboard will take the new shape\nafter the next start"));
        QVERIFY(!Alerts::log().first().critical);
        QCOMPARE(Alerts::log().first().buttons, QStringList{"OK"});
        QVERIFY(programState().quitFromOutside());   // no quit asked for
        QCOMPARE(drawerView().visualKeys().size(), 71);
        Alerts::setResponder({});
    }
    {
        // The model names the type: it wins, and the command has nothing to ask.
        TestFixture f({{"KeyboardType", KeyboardType::iso}}, "us", KeyboardType::ansi);
        startWith(f);
        QVERIFY(!widgets().panel->isVisible());
        QCOMPARE(f.c->settings().keyboardType, KeyboardType::ansi);
        f.c->keyboardTypeChooser().chooseKeyboardType();
        QVERIFY(!widgets().panel->isVisible());
        QCOMPARE(KeyboardType::rememberedAnswer(answer), KeyboardType::jis);
    }
}

void TestKeyboards::heldKeyKeepsItsLabelAside()
{
    Keyboards k(KeyboardType::iso, KeyboardType::iso);
    Controller &c = *k.c;
    drawerView().visualKeys()[3]->setTitle(KeyGuidance::bullet());
    c.visualKeyboards().setButtonLabel(3, "2", 30);
    QCOMPARE(drawerView().visualKeys()[3]->title(), KeyGuidance::bullet());
    QCOMPARE(drawerView().visualKeys()[3]->alternateTitle(), QString("2"));
    QVERIFY(programState().largeKeyTitles()[3]);
    c.visualKeyboards().setButtonLabel(3, "2", 14);
    QVERIFY(!programState().largeKeyTitles()[3]);
    c.visualKeyboards().setButtonLabel(5, "X", 14);
    QCOMPARE(drawerView().visualKeys()[5]->title(), QString("X"));
    c.visualKeyboards().homeLabelling();
    QCOMPARE(drawerView().visualKeys()[5]->title(), QString());
    QCOMPARE(drawerView().visualKeys()[0]->title(), QString("5"));
}

KLAVOLO_TEST_MAIN(TestKeyboards)
} // namespace tst_keyboards
#include "tst_keyboards.moc"
