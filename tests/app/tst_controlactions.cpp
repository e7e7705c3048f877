// Every control reaches a handler: each control of the interface definitions,
// each toolbar item and each key of the keyboards is connected to the
// controller operation it calls, once, and a menu item acts only while its
// menus are enabled.
#include "tests/TestFixture.h"
#include "app/lessons/Lessons.h"
#include "app/record/SessionRecord.h"
#include "app/Toolbar.h"

#include "app/ControlWiring.h"
#include "app/MainWindow.h"
#include "program/ToolbarModel.h"
#include "widgets/Alert.h"
#include "widgets/Controls.h"
#include "widgets/KeyButton.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QMetaMethod>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>
#include <QXmlStreamReader>

#include "tests/support/TestMain.h"

namespace tst_controlactions {

using ControlWiring::handlerOf;

namespace {

// The kinds of element the definitions hold: controls, which must call a
// handler, and the rest (windows, containers, labels, text views).
const QSet<QString> controlClasses{"QPushButton", "QCheckBox", "QRadioButton", "QComboBox",
                                   "QSpinBox",    "Stepper",   "ColorWell",    "BeatCell"};
const QSet<QString> otherClasses{"QMainWindow", "QDialog",  "QWidget",      "QMenuBar",     "QMenu",
                                 "QLabel",      "QGroupBox", "QFrame",      "QTabWidget",   "QProgressBar",
                                 "BusyIndicator", "QLineEdit",   "QTextBrowser", "SourceTextView", "PromptField"};
// The metronome's matrix calls nothing: the metronome reads its selected cell.
const QString readMatrix = QStringLiteral("metronome");

struct Defined {
    QString file;
    QString kind;   // the widget's class, "action" or "buttongroup"
    QString name;
};

// Every widget, menu item and matrix of every interface definition.
QList<Defined> definedControls()
{
    QList<Defined> found;
    const QDir app(QStringLiteral(KLAVOLO_SOURCE_DIR "/app/views"));
    for (const QString &file : app.entryList({QStringLiteral("*.ui")}, QDir::Files)) {
        QFile ui(app.filePath(file));
        if (!ui.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(ui.fileName()));
        QXmlStreamReader xml(&ui);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QString name = xml.attributes().value(QLatin1String("name")).toString();
            if (xml.name() == u"widget")
                found.append({file, xml.attributes().value(QLatin1String("class")).toString(), name});
            else if (xml.name() == u"action" || xml.name() == u"buttongroup")
                found.append({file, xml.name().toString(), name});
        }
        if (xml.hasError())
            qFatal("%s: %s", qPrintable(file), qPrintable(xml.errorString()));
    }
    return found;
}

QObject *live(const QList<QWidget *> &windows, const QString &name)
{
    for (QWidget *window : windows) {
        if (window->objectName() == name)
            return window;
        if (QObject *found = window->findChild<QObject *>(name))
            return found;
    }
    return nullptr;
}

// The signal by which a control of its kind is used.
QMetaMethod useSignal(const QObject *control)
{
    if (qobject_cast<const QAction *>(control))
        return QMetaMethod::fromSignal(&QAction::triggered);
    if (qobject_cast<const QButtonGroup *>(control))
        return QMetaMethod::fromSignal(&QButtonGroup::idClicked);
    if (qobject_cast<const QComboBox *>(control))
        return QMetaMethod::fromSignal(&QComboBox::activated);
    if (qobject_cast<const QSpinBox *>(control))
        return QMetaMethod::fromSignal(&QSpinBox::editingFinished);
    if (qobject_cast<const Stepper *>(control))
        return QMetaMethod::fromSignal(&Stepper::stepped);
    if (qobject_cast<const QAbstractButton *>(control))
        return QMetaMethod::fromSignal(&QAbstractButton::clicked);
    return {};
}

// Whether anything receives the control's signal.
struct Receivers : QObject {
    static bool connected(const QObject *control, const QMetaMethod &signal)
    {
        return signal.isValid() && (control->*(&Receivers::isSignalConnected))(signal);
    }
};

// What is wrong with the wiring of `control` (empty when nothing is): it
// calls a handler when its signal is emitted.
QString wiringFault(const QObject *control)
{
    if (!handlerOf(control))
        return QStringLiteral("calls no handler");
    if (!Receivers::connected(control, useSignal(control)))
        return QStringLiteral("has its handler, but nothing receives its signal");
    return {};
}

}

class TestControlActions : public QObject {
    Q_OBJECT
private slots:
    void init() { TimerDriver::setManual(true); }
    void cleanup()
    {
        TimerDriver::setManual(false);
    }

    // Each control of the definitions calls a handler: a button, pop-up,
    // field, stepper or menu item its own, a matrix cell its matrix's.  A
    // colour well makes itself the colour panel's well; the housekeeping
    // tick hands the panel's colour to the controller.
    void everyDefinedControlCallsAHandler()
    {
        TestFixture f;
        const QList<QWidget *> windows = f.ui->windows();
        int controls = 0;
        for (const Defined &d : definedControls()) {
            const QString where = d.file + u':' + d.name + QStringLiteral(" (") + d.kind + u')';
            const bool control = d.kind == u"action" || d.kind == u"buttongroup" || controlClasses.contains(d.kind);
            QVERIFY2(control || otherClasses.contains(d.kind), qPrintable(where + ": a kind this test does not know"));
            if (!control || d.name == u"separator")
                continue;
            QObject *object = live(windows, d.name);
            QVERIFY2(object, qPrintable(where + ": not in the running interface"));
            ++controls;
            auto *button = qobject_cast<QAbstractButton *>(object);
            if (d.name == readMatrix || (button && button->group() && button->group()->objectName() == readMatrix)) {
                QVERIFY2(!handlerOf(object), qPrintable(where));
            } else if (auto *well = qobject_cast<ColorWell *>(object)) {
                QVERIFY2(!handlerOf(well), qPrintable(where));
                QVERIFY2(Receivers::connected(well, useSignal(well)), qPrintable(where));
            } else if (button && button->group()) {
                QVERIFY2(!handlerOf(button), qPrintable(where + ": calls a handler beside its matrix's"));
                const QString fault = wiringFault(button->group());
                QVERIFY2(fault.isEmpty(), qPrintable(where + ": its matrix " + fault));
            } else {
                const QString fault = wiringFault(object);
                QVERIFY2(fault.isEmpty(), qPrintable(where + u' ' + fault));
            }
        }
        QVERIFY(controls > 100);
    }

    // The toolbar's items and the keys of both keyboards call their handlers.
    void toolbarItemsAndKeysCallHandlers()
    {
        TestFixture f;
        f.start();
        Controller &c = *f.c;
        c.applicationDidFinishLaunching();
        QVERIFY(drawerView().visualKeys().size() == 71 && c.toolbar().bar());
        QCOMPARE(ToolbarModel::items().size(), 5);
        for (const ToolbarModel::Item &entry : ToolbarModel::items()) {
            QAction *item = widgets().window->findChild<QAction *>(entry.identifier);
            QVERIFY2(item, qPrintable(entry.identifier));
            QVERIFY2(wiringFault(item).isEmpty(), qPrintable(entry.identifier + u' ' + wiringFault(item)));
        }
        // Only the overlay of the visual keyboard takes clicks.
        for (int i = 0; i < drawerView().visualKeys().size(); ++i)
            QCOMPARE(handlerOf(drawerView().visualKeys()[i]) != nullptr, i == 70);
        QVERIFY(wiringFault(drawerView().visualKeys()[70]).isEmpty());
        // Every visible key half of the customisation keyboard calls a handler.
        int halves = 0;
        for (KeyButton *click : widgets().selectionClickAreas)
            if (!click->isHidden()) {
                QVERIFY2(wiringFault(click).isEmpty(), qPrintable(click->title() + u' ' + wiringFault(click)));
                ++halves;
            }
        QVERIFY(halves > 90);
    }

    // A control names the operation it calls together with its owner: two
    // owners' operations are told apart, the control
    // calls the operation on the owner it was wired to, and a control never
    // wired names none.
    void theHandlerNamesItsOwner()
    {
        TestFixture f;
        f.start();
        Controller &c = *f.c;
        QPushButton button;
        QVERIFY(!handlerOf(&button));
        QVERIFY(handlerOf(&button) == nullptr);
        ControlWiring::wire(&button, &QAbstractButton::clicked, c.sessionRecord(), &SessionRecord::resetHistory);
        QVERIFY(handlerOf(&button) == &SessionRecord::resetHistory);
        QVERIFY(handlerOf(&button) != &Lessons::keyboardClicked);
        ControlWiring::wire(&button, &QAbstractButton::clicked, c.lessons(), &Lessons::keyboardClicked);
        QVERIFY(handlerOf(&button) == &Lessons::keyboardClicked);
        QVERIFY(handlerOf(&button) != &SessionRecord::resetHistory);
        QVERIFY(handlerOf(&button) != &Lessons::thisKeyIsNotSelectable);
        Alerts::clearLog();
        button.click();
        QCOMPARE(Alerts::log().size(), 1);
        QCOMPARE(Alerts::log().at(0).message, QStringLiteral("This keyboard is suited for visual orientation"));
    }

    // A control wired again calls its new handler, and once.
    void wiringAgainReplacesTheHandler()
    {
        TestFixture f;
        f.start();
        Controller &c = *f.c;
        Alerts::clearLog();
        QPushButton button;
        ControlWiring::wire(&button, &QAbstractButton::clicked, c.lessons(), &Lessons::keyboardClicked);
        ControlWiring::wire(&button, &QAbstractButton::clicked, c.lessons(), &Lessons::thisKeyIsNotSelectable);
        QVERIFY(handlerOf(&button) == &Lessons::thisKeyIsNotSelectable);
        button.click();
        QCOMPARE(Alerts::log().size(), 1);
        QCOMPARE(Alerts::log().at(0).message, QStringLiteral("This key is not selectable"));
    }

    // A rebuild for the layout wires the key halves again: a click still
    // calls its handler once.
    void aKeyHalfActsOnceAfterARebuild()
    {
        TestFixture f;
        f.start();
        Controller &c = *f.c;
        c.visualKeyboards().rebuildLayoutMap();
        c.visualKeyboards().rebuildLayoutMap();
        KeyButton *returnHalf = widgets().selectionClickAreas[36];
        QVERIFY(handlerOf(returnHalf) == &Lessons::thisKeyIsNotSelectable);
        Alerts::clearLog();
        returnHalf->setEnabled(true);
        returnHalf->click();
        QCOMPARE(Alerts::log().size(), 1);
    }

    // A menu item acts only while its menus are enabled (as its shortcut
    // does), and then once.
    void aMenuItemActsOnlyThroughEnabledMenus()
    {
        TestFixture f;
        f.start();
        Controller &c = *f.c;
        c.applicationDidFinishLaunching();
        QVERIFY(widgets().menuShowToolbar->isEnabled());
        const bool shown = c.toolbar().bar()->isVisibleTo(widgets().window);
        widgets().menuShowHide->setEnabled(false);
        widgets().menuShowToolbar->trigger();
        QCOMPARE(c.toolbar().bar()->isVisibleTo(widgets().window), shown);
        widgets().menuShowHide->setEnabled(true);
        widgets().menuShowToolbar->trigger();
        QCOMPARE(c.toolbar().bar()->isVisibleTo(widgets().window), !shown);
    }

    // The Window menu's Minimize sends the main window to the task bar.
    void minimizeFromTheWindowMenu()
    {
        TestFixture f;
        f.start();
        Controller &c = *f.c;
        QVERIFY(widgets().menuMini->isEnabled());
        widgets().menuMini->trigger();
        QVERIFY(widgets().window->isMinimized());
        widgets().window->showNormal();
    }
};

KLAVOLO_TEST_MAIN(TestControlActions)
} // namespace tst_controlactions
#include "tst_controlactions.moc"
