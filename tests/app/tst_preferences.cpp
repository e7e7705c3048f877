// The preferences panel: the options, the colours, the texture and its alert,
// the font commands and the tab shortcuts, driven through the real interface.

#include "tests/TestFixture.h"
#include "app/PreferencesPanel.h"

#include "app/Application.h"
#include "app/MainWindow.h"
#include "widgets/Alert.h"
#include "widgets/Controls.h"
#include "widgets/ColorPanel.h"
#include "widgets/FontPanel.h"
#include "platform/SoundOutput.h"
#include "platform/SoundPlayer.h"
#include "widgets/TopLevelWindows.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFontDialog>
#include <QLabel>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>

#include "tests/support/TestMain.h"

namespace tst_preferences {

namespace {

QStringList played(Controller &c) { return static_cast<RecordingSoundOutput &>(c.sounds().player().output()).played(); }

QColor background(const QWidget *w) { return w->palette().color(QPalette::Window); }

// A started program with its preferences panel shown.
struct Prefs : TestFixture {
    Controller &c;
    Prefs() : c(*(start(), TestFixture::c))
    {
        c.preferencesPanel().setPrefs();
        auto &output = static_cast<RecordingSoundOutput &>(c.sounds().player().output());
        output.events.clear();
        output.sounding.clear();   // the panel's on sound has ended
    }
    QColorDialog *colours() const { return widgets().theColorPanel(); }
    // The colour panel offers `color` to the active well.
    void pick(const QColor &color) const { colours()->setCurrentColor(color); }
};

QButtonGroup *matrixNamed(Controller &c, const QString &name)
{
    const std::pair<const char *, QButtonGroup *> matrices[] = {
        {"theMixedStringFont", widgets().theMixedStringFont}, {"stringChange", widgets().stringChange},
        {"scrollingDirection", widgets().scrollingDirection}, {"resmarting", widgets().resmarting},
        {"checkAtStartup", widgets().checkAtStartup}};
    for (const auto &[n, m] : matrices)
        if (name == QLatin1String(n))
            return m;
    return nullptr;
}

bool &flagNamed(Controller &c, const QString &name)
{
    if (name == "isProportional")
        return c.settingsToArrange().mixedStringFont;
    if (name == "scrolling")
        return c.settingsToArrange().scrolling;
    if (name == "scrollingHorizontally")
        return c.settingsToArrange().scrollingHorizontally;
    if (name == "resmart")
        return c.settingsToArrange().resmart;
    return c.settingsToArrange().checkAtStartup;
}

}

class TestPreferences : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        TimerDriver::setManual(true);
        Alerts::clearLog();
    }
    void cleanup()
    {
        TimerDriver::setManual(false);
        Alerts::setResponder({});
        for (QWidget *w : {static_cast<QWidget *>(ColorPanel::shared()), static_cast<QWidget *>(FontPanel::shared())})
            w->hide();
        if (ColorWell *well = ColorWell::activeWell())
            well->deactivate();
    }

    void tabShortcuts_data();
    void tabShortcuts();
    void flagOptions_data();
    void flagOptions();
    void flagSetOff();
    void onOffTableCoversTheForm();
    void onOffPreference_data();
    void onOffPreference();
    void updateCheckIsStoredAtOnce();
    void updateCheckShowsInItsMatrix();
    void fitFont();
    void factorChangeIsMarked();
    void factorChosenInThePopUp();
    void repeatText();
    void priorityMenuOpens();
    void windowColourWithinOneTick();
    void wallColour_data();
    void wallColour();
    void defaultWallColourKeepsOpacity();
    void terminatorColour();
    void colourWellsApplyAtOnce();
    void textureOffAtOnce();
    void textureOnAlertsAndQuits();
    void fontCommands();
};

namespace {
// A command that shows the panel, as a data-table column.
struct PanelCommand {
    void (PreferencesPanel::*run)() = nullptr;
};
}

} // namespace tst_preferences
Q_DECLARE_METATYPE(tst_preferences::PanelCommand)
namespace tst_preferences {

void TestPreferences::tabShortcuts_data()
{
    QTest::addColumn<PanelCommand>("action");
    QTest::addColumn<int>("tab");
    QTest::newRow("preferences") << PanelCommand{&PreferencesPanel::setPrefs} << 0;
    QTest::newRow("levels") << PanelCommand{&PreferencesPanel::selectLevelTab} << 2;
    QTest::newRow("sounds") << PanelCommand{&PreferencesPanel::selectSoundTab} << 5;
}

void TestPreferences::tabShortcuts()
{
    QFETCH(PanelCommand, action);
    QFETCH(int, tab);
    TestFixture f;
    f.start();
    Controller &c = *f.c;
    static_cast<RecordingSoundOutput &>(c.sounds().player().output()).events.clear();
    QVERIFY(!widgets().prefsPanel->isVisible());
    QCOMPARE(widgets().theTabView->currentIndex(), 0);
    (c.preferencesPanel().*action.run)();
    QCOMPARE(widgets().theTabView->currentIndex(), tab);
    QVERIFY(widgets().prefsPanel->isVisible());
    QVERIFY(widgets().prefsPanel->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(played(c), QStringList{c.views().preferences->soundPopUp(SoundSlot::On)->currentText()});
}

void TestPreferences::flagOptions_data()
{
    QTest::addColumn<QString>("matrix");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<int>("tag");
    const char *rows[][2] = {{"theMixedStringFont", "isProportional"}, {"stringChange", "scrolling"},
                             {"scrollingDirection", "scrollingHorizontally"}, {"resmarting", "resmart"},
                             {"checkAtStartup", "sparkle"}};
    for (const auto &row : rows)
        for (int tag : {0, 1})
            QTest::addRow("%s %d", row[0], tag) << QString(row[0]) << QString(row[1]) << tag;
}

// A click on a cell sets the flag from the cell's tag, through the interface.
void TestPreferences::flagOptions()
{
    QFETCH(QString, matrix);
    QFETCH(QString, flag);
    QFETCH(int, tag);
    TestFixture f;
    f.awake();
    Controller &c = *f.c;
    QButtonGroup *group = matrixNamed(c, matrix);
    QVERIFY(group && group->button(tag));
    bool &field = flagNamed(c, flag);
    field = tag != 1;
    group->button(tag)->click();
    QCOMPARE(field, tag == 1);
    QCOMPARE(Matrix::selectedTag(group), tag);
}

void TestPreferences::flagSetOff()
{
    TestFixture f;
    f.awake();
    Controller &c = *f.c;
    c.settingsToArrange().resmart = true;
    c.preferencesPanel().changeOnOff({Setting::resmart, false});
    QVERIFY(!c.settings().resmart);
    c.settingsToArrange().mixedStringFont = true;
    c.preferencesPanel().changeOnOff({Setting::mixedStringFont, false});
    QVERIFY(!c.settings().mixedStringFont);
}

// Every check box and every matrix of the form is an on/off preference of the
// table, and every row names a control of the form.
void TestPreferences::onOffTableCoversTheForm()
{
    TestFixture f;
    f.awake();
    Controller &c = *f.c;
    QStringList controls;
    for (const QCheckBox *box : widgets().prefsPanel->findChildren<QCheckBox *>())
        controls << box->objectName();
    for (const QButtonGroup *matrix : widgets().prefsPanel->findChildren<QButtonGroup *>()) {
        QCOMPARE(matrix->buttons().size(), 2);
        controls << matrix->objectName();
    }
    QStringList rows, keys;
    for (const PreferencesView::OnOff &row : PreferencesView::onOffPreferences()) {
        rows << QString::fromLatin1(row.control);
        keys << QString::fromLatin1(row.setting.key);
        QVERIFY2(Settings::keys().contains(keys.last()), row.setting.key);
    }
    controls.sort();
    rows.sort();
    QCOMPARE(rows, controls);
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
}

void TestPreferences::onOffPreference_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("on");
    for (const PreferencesView::OnOff &row : PreferencesView::onOffPreferences())
        for (bool on : {false, true})
            // Switching the texture on quits the program (tested on its own).
            if (!(on && QLatin1String(row.setting.key) == QLatin1String(Setting::windowIsTextured.key)))
                QTest::addRow("%s %s", row.control, on ? "on" : "off") << QString::fromLatin1(row.control) << on;
}

// A click on the control sets its setting and no other; the control shows
// the setting as a load gives it.
void TestPreferences::onOffPreference()
{
    QFETCH(QString, control);
    QFETCH(bool, on);
    TestFixture f;
    f.awake();
    Controller &c = *f.c;
    const PreferencesView::OnOff *row = nullptr;
    for (const PreferencesView::OnOff &r : PreferencesView::onOffPreferences())
        if (control == QLatin1String(r.control))
            row = &r;
    QVERIFY(row);
    bool &field = c.settingsToArrange().*row->setting.member;
    QObject *found = widgets().prefsPanel->findChild<QObject *>(control);
    auto *matrix = qobject_cast<QButtonGroup *>(found);
    auto *box = qobject_cast<QCheckBox *>(found);
    QVERIFY(matrix || box);
    const auto shown = [matrix, box] { return matrix ? Matrix::selectedTag(matrix) == 1 : box->isChecked(); };

    // The load shows the value before: the opposite of the one the click makes.
    field = !on;
    c.settingsChanges().announceReload();
    QCOMPARE(shown(), !on);

    const QVariantMap before = c.settings().values();
    if (matrix)
        matrix->button(on ? 1 : 0)->click();
    else
        box->click();
    QCOMPARE(c.settings().*row->setting.member, on);
    QCOMPARE(shown(), on);
    const QVariantMap after = c.settings().values();
    for (const QString &key : Settings::keys())
        if (key != QLatin1String(row->setting.key))
            QVERIFY2(after.value(key) == before.value(key), qPrintable(key));

    // A load with the other value shows that one, and so does a change made
    // without the control.
    field = !on;
    c.settingsChanges().announceReload();
    QCOMPARE(shown(), !on);
    c.settingsChanges().set(row->setting, on);
    QCOMPARE(shown(), on);
}

// The update check is stored at once; the other options wait for the quit.
void TestPreferences::updateCheckIsStoredAtOnce()
{
    TestFixture f;
    f.awake();
    Controller &c = *f.c;
    SettingsStore &store = *c.settingsStore();
    QVERIFY(store.boolForKey("SUCheckAtStartup"));
    widgets().checkAtStartup->button(0)->click();
    QVERIFY(!c.settings().checkAtStartup);
    QVERIFY(!store.boolForKey("SUCheckAtStartup"));
    widgets().checkAtStartup->button(1)->click();
    QVERIFY(store.boolForKey("SUCheckAtStartup"));

    const bool storedResmart = store.boolForKey("Resmart");
    widgets().resmarting->button(storedResmart ? 0 : 1)->click();
    QCOMPARE(store.boolForKey("Resmart"), storedResmart);
}

// The update check set by the operation (not by a click on its matrix) is
// stored and shows in its matrix.
void TestPreferences::updateCheckShowsInItsMatrix()
{
    TestFixture f;
    f.awake();
    Controller &c = *f.c;
    c.preferencesPanel().changeOnOff({Setting::checkAtStartup, false});
    QVERIFY(!c.settings().checkAtStartup);
    QCOMPARE(Matrix::selectedTag(widgets().checkAtStartup), 0);
    QVERIFY(!c.settingsStore()->boolForKey("SUCheckAtStartup"));
    c.preferencesPanel().changeOnOff({Setting::checkAtStartup, true});
    QVERIFY(c.settings().checkAtStartup);
    QCOMPARE(Matrix::selectedTag(widgets().checkAtStartup), 1);
}

// The checkbox decides, not the sender.
void TestPreferences::fitFont()
{
    TestFixture f;
    f.awake();
    Controller &c = *f.c;
    for (bool checked : {false, true}) {
        c.settingsToArrange().fitFont = !checked;
        c.visualKeyboards().takeChosenFont(c.settings().font);       // a pending refit is taken
        QVERIFY(!c.preferencesPanel().refitPending());
        widgets().fitFont->setChecked(checked);
        c.preferencesPanel().changeFitFont();
        QVERIFY(c.preferencesPanel().refitPending());
        QCOMPARE(c.settings().fitFont, checked);
    }
}

void TestPreferences::factorChangeIsMarked()
{
    TestFixture f;
    f.awake();
    Controller &c = *f.c;
    c.settingsToArrange().factor = 2;
    QVERIFY(!c.preferencesPanel().factorChangePending());
    PopUp::selectItemWithTag(widgets().factor, 2);
    c.preferencesPanel().changeFactor(PopUp::selectedTag(widgets().factor));
    QVERIFY(!c.preferencesPanel().factorChangePending()); // the factor in effect
    PopUp::selectItemWithTag(widgets().factor, 1);
    c.preferencesPanel().changeFactor(PopUp::selectedTag(widgets().factor));
    QVERIFY(c.preferencesPanel().factorChangePending());
    PopUp::selectItemWithTag(widgets().factor, 2);
    c.preferencesPanel().changeFactor(PopUp::selectedTag(widgets().factor));
    QVERIFY(c.preferencesPanel().factorChangePending()); // kept until the next rebuild takes the tag
    QCOMPARE(c.settings().factor, 2);
}

// The factor pop-up hands the tag of the item chosen to the panel.
void TestPreferences::factorChosenInThePopUp()
{
    TestFixture f;
    f.awake();
    Controller &c = *f.c;
    c.settingsToArrange().factor = 2;
    PopUp::selectItemWithTag(widgets().factor, 2);
    emit widgets().factor->activated(widgets().factor->currentIndex());
    QVERIFY(!c.preferencesPanel().factorChangePending());
    PopUp::selectItemWithTag(widgets().factor, 1);
    emit widgets().factor->activated(widgets().factor->currentIndex());
    QVERIFY(c.preferencesPanel().factorChangePending());
}

void TestPreferences::repeatText()
{
    TestFixture f;
    f.awake();
    Controller &c = *f.c;
    c.settingsToArrange().repeatText = false;
    widgets().menuRepeatText->setChecked(false);
    c.preferencesPanel().changeRepeatText();
    QVERIFY(c.settings().repeatText);
    QVERIFY(widgets().menuRepeatText->isChecked());
    c.preferencesPanel().changeRepeatText();
    QVERIFY(!c.settings().repeatText);
    QVERIFY(!widgets().menuRepeatText->isChecked());
}

void TestPreferences::priorityMenuOpens()
{
    Prefs p;
    Controller &c = p.c;
    c.preferencesPanel().priorityMenuOpen();
    QCOMPARE(played(c), QStringList{c.views().preferences->soundPopUp(SoundSlot::On)->currentText()});
    widgets().priorityMenu->hidePopup();
}

// Activating the window-colour well turns the texture off within one
// housekeeping tick, even before another colour is picked.
void TestPreferences::windowColourWithinOneTick()
{
    Prefs p;
    Controller &c = p.c;
    c.settingsToArrange().windowIsTextured = true;
    widgets().windowIsTextured->setChecked(true);
    const QColor colour(40, 90, 160);
    widgets().windowColorWell->setColor(colour);
    widgets().windowColorWell->activate();
    QCOMPARE(p.colours()->currentColor(), colour);
    c.housekeeping().tick();
    QVERIFY(!c.settings().windowIsTextured);
    QVERIFY(!widgets().windowIsTextured->isChecked());
    QVERIFY(!p.colours()->testOption(QColorDialog::ShowAlphaChannel));
    QVERIFY(p.colours()->isVisible());
    for (QWidget *w : std::initializer_list<QWidget *>{widgets().window, widgets().drawerColor, widgets().prefsPanel, widgets().theAboutWindow,
                                                       widgets().showRTFPanel, p.colours()}) {
        QCOMPARE(background(w), colour);
        QVERIFY(w->autoFillBackground());
    }

    // A colour picked next is applied at the next tick.
    const QColor next(200, 30, 30);
    p.pick(next);
    QCOMPARE(widgets().windowColorWell->color(), next);
    c.housekeeping().tick();
    QCOMPARE(background(widgets().window), next);
    QCOMPARE(background(widgets().drawerColor), next);
    QCOMPARE(background(widgets().prefsPanel), next);
}

void TestPreferences::wallColour_data()
{
    QTest::addColumn<double>("alpha");
    QTest::addColumn<bool>("shown");
    QTest::newRow("hidden wall, 0.3") << 0.3 << false;
    QTest::newRow("shown wall, 0.85") << 0.85 << true;
    QTest::newRow("hidden wall, opaque") << 1.0 << false;
}

void TestPreferences::wallColour()
{
    QFETCH(double, alpha);
    QFETCH(bool, shown);
    Prefs p;
    Controller &c = p.c;
    if (shown)
        programState().wallPutUp();
    else
        programState().wallTakenDown();
    widgets().menuBackground->setChecked(shown);
    if (!shown)
        TopLevelWindows::orderOut(widgets().wall);
    widgets().screenColorWell->activate();
    ColorPanel::showOpacity(false);
    const QColor colour = QColor::fromRgbF(0.2f, 0.4f, 0.6f, float(alpha));
    c.preferencesPanel().changeFullscreenColor();
    QVERIFY(p.colours()->testOption(QColorDialog::ShowAlphaChannel));   // the slider is shown
    QVERIFY(programState().wallShown());
    QVERIFY(widgets().menuBackground->isChecked());
    if (!shown)
        QVERIFY(widgets().wall->isVisible());                   // below the main window

    // A colour picked next is applied by the housekeeping tick.
    p.pick(colour);
    c.housekeeping().tick();
    QCOMPARE(widgets().screenColorWell->color().rgba(), colour.rgba());
    QVERIFY(qAbs(TopLevelWindows::alphaValue(widgets().wall) - widgets().screenColorWell->color().alphaF()) < 1e-6);
    QVERIFY(qAbs(TopLevelWindows::alphaValue(widgets().wall) - alpha) < 1.0 / 255);
    QCOMPARE(background(widgets().wall).rgb(), colour.rgb());
}

void TestPreferences::defaultWallColourKeepsOpacity()
{
    Prefs p;
    Controller &c = p.c;
    programState().wallTakenDown();
    widgets().menuBackground->setChecked(false);
    TopLevelWindows::orderOut(widgets().wall);
    // The well applies its colour when it becomes active; the wall's opacity
    // and colour change after that.
    widgets().screenColorWell->activate();
    TopLevelWindows::setAlphaValue(widgets().wall, 0.4);
    widgets().wall->setColor(Qt::red);
    c.preferencesPanel().setFullscreenColorDefault();
    QCOMPARE(widgets().screenColorWell->color(), QColor::fromRgbF(0, 0, 0, 0.7f));
    QVERIFY(!p.colours()->isVisible());
    QCOMPARE(background(widgets().wall).rgb(), QColor(Qt::black).rgb());
    QCOMPARE(TopLevelWindows::alphaValue(widgets().wall), 0.4);
    QVERIFY(programState().wallShown());
    QVERIFY(widgets().menuBackground->isChecked());
    QVERIFY(widgets().wall->isVisible());
}

void TestPreferences::terminatorColour()
{
    Prefs p;
    Controller &c = p.c;
    const QColor colour = QColor::fromRgbF(0.9f, 0.5f, 0.1f, 0.5f);
    widgets().terminatorColorWell->activate();
    c.preferencesPanel().changeTerminatorColor();
    p.pick(colour);
    c.housekeeping().tick();
    QVERIFY(p.colours()->testOption(QColorDialog::ShowAlphaChannel));
    QCOMPARE(c.settings().terminatorColor.rgba(), colour.rgba());          // with its opacity
    QCOMPARE(widgets().terminatorColorWell->color().rgba(), colour.rgba());

    c.preferencesPanel().setTerminatorColorDefault();
    QCOMPARE(c.settings().terminatorColor, QColor(Qt::white));
    QCOMPARE(widgets().terminatorColorWell->color(), QColor(Qt::white));
    QVERIFY(!p.colours()->isVisible());

    // The well stays active, but the colour panel's last colour does not
    // come back over the default.
    c.housekeeping().tick();
    QCOMPARE(c.settings().terminatorColor, QColor(Qt::white));
}

// While the preferences are shown, a well applies its colour as soon as it
// becomes active and at every colour picked for it, without waiting for a tick.
void TestPreferences::colourWellsApplyAtOnce()
{
    Prefs p;
    Controller &c = p.c;
    const QColor windowColour(200, 30, 30);
    widgets().windowColorWell->activate();
    QVERIFY(!p.colours()->testOption(QColorDialog::ShowAlphaChannel));
    p.pick(windowColour);
    QCOMPARE(background(widgets().window), windowColour);
    QCOMPARE(background(widgets().prefsPanel), windowColour);

    const QColor wallColour = QColor::fromRgbF(0.1f, 0.2f, 0.3f, 0.6f);
    widgets().screenColorWell->activate();
    QVERIFY(p.colours()->testOption(QColorDialog::ShowAlphaChannel));   // the wall's opacity is offered
    p.pick(wallColour);
    QCOMPARE(background(widgets().wall).rgb(), wallColour.rgb());
    QVERIFY(qAbs(TopLevelWindows::alphaValue(widgets().wall) - wallColour.alphaF()) < 1.0 / 255);
    QCOMPARE(background(widgets().window), windowColour);            // the window keeps its own

    // With the preferences closed, a colour picked changes nothing.
    widgets().terminatorColorWell->activate();
    widgets().prefsPanel->hide();
    const QColor terminator = c.settings().terminatorColor;
    p.pick(QColor(1, 2, 3));
    QCOMPARE(c.settings().terminatorColor, terminator);
}

// Clicking the checkbox while textured colours the windows at once, without an alert.
void TestPreferences::textureOffAtOnce()
{
    Prefs p;
    Controller &c = p.c;
    c.settingsToArrange().windowIsTextured = true;
    widgets().windowIsTextured->setChecked(true);
    const QColor colour(120, 60, 30);
    widgets().windowColorWell->setColor(colour);
    widgets().screenColorWell->activate();
    widgets().windowIsTextured->click();                         // through the interface
    QVERIFY(!c.settings().windowIsTextured);
    for (QWidget *w : std::initializer_list<QWidget *>{widgets().window, widgets().drawerColor, widgets().prefsPanel}) {
        QCOMPARE(background(w), colour);
        QVERIFY(w->autoFillBackground());
    }
    for (ColorWell *well : {widgets().windowColorWell, widgets().screenColorWell, widgets().terminatorColorWell})
        QVERIFY(!well->isActive());
    QVERIFY(!p.colours()->isVisible());
    QVERIFY(widgets().prefsPanel->isVisible());
    QVERIFY(Alerts::log().isEmpty());
    QVERIFY(played(c).isEmpty());
}

// Clicking it while not textured: the alert, then the quit; the texture is saved.
void TestPreferences::textureOnAlertsAndQuits()
{
    Prefs p;
    Controller &c = p.c;
    c.settingsToArrange().windowIsTextured = false;
    widgets().windowIsTextured->setChecked(false);
    const QColor colour(10, 120, 10);
    widgets().windowColorWell->setColor(colour);
    c.preferencesPanel().changeWindowColor();
    const QColor windowColour = background(widgets().window);

    QSignalSpy answered(Application::instance(), &Application::terminateAnswered);
    Alerts::setResponder([](const AlertContent &) { return Alerts::firstButton; });
    widgets().windowIsTextured->click();
    QVERIFY(c.settings().windowIsTextured);
    QVERIFY(!widgets().prefsPanel->isVisible());
    QCOMPARE(played(c), QStringList{c.views().preferences->soundPopUp(SoundSlot::On)->currentText()});
    QCOMPARE(Alerts::log().size(), 1);
    const AlertContent alert = Alerts::log().first();
    QVERIFY(alert.critical);
    QCOMPARE(alert.buttons, QStringList{"OK"});
    QCOMPARE(alert.message, QString("The main window will be made default\nafter the next start\n\n"
                                    "Application will be terminated"));
    QCOMPARE(answered.size(), 1);                       // the quit command: asked to terminate
    QCOMPARE(background(widgets().window), windowColour);       // colours stay until then

    c.settingsKeeper().saveSettings();
    QVERIFY(c.settingsStore()->boolForKey("WindowIsTextured"));
}

void TestPreferences::fontCommands()
{
    Prefs p;
    Controller &c = p.c;
    const FontValue font = c.settings().font;
    FontPanel::setSelectedFont(FontValue{Fonts::monospace, 20});
    c.preferencesPanel().restoreDefaultFont();
    QCOMPARE(FontPanel::selectedFont(), (FontValue{Fonts::family("Lucida Grande"), 50.1}));
    QCOMPARE(c.settings().font, font);                          // taken at the next rebuild

    c.settingsToArrange().windowIsTextured = false;
    const QColor colour(70, 70, 150);
    widgets().windowColorWell->setColor(colour);
    c.preferencesPanel().orderFrontTheFontPanel();
    QFontDialog *fonts = FontPanel::shared();
    QVERIFY(fonts->isVisible());
    QVERIFY(fonts->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(background(fonts), colour);
    QCOMPARE(FontPanel::selectedFont(), (FontValue{Fonts::family("Lucida Grande"), 50.1}));
}

int runTests(int argc, char **argv)
{
    Application app(argc, argv);
    TestPreferences test;
    QTEST_SET_MAIN_SOURCE_PATH
    return TestMain::exec(&test, argc, argv);
}
KLAVOLO_TEST_PROGRAM(runTests)
} // namespace tst_preferences

#include "tst_preferences.moc"
