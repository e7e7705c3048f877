// Every control reaches a handler: each action that a control of the interface
// definitions, a menu item or a toolbar item names is answered by the
// controller, or belongs to a part of the program not built yet, and then its
// control is disabled for good.
#include "tests/TestFixture.h"

#include "app/MyParentWindow.h"
#include "program/ToolbarModel.h"
#include "platform/ActionDispatch.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QToolBar>
#include <QXmlStreamReader>

namespace {

// The actions of the parts not built yet.  The issue that builds a part takes
// its actions off this list (the test insists).
const QSet<QByteArray> notBuiltYet{};

struct Named {
    QString where;        // file and control
    QByteArray action;
};

// Every "action" property of every interface definition, with its control.
QList<Named> definedActions()
{
    QList<Named> found;
    const QDir app(QStringLiteral(KLAVOLO_SOURCE_DIR "/app"));
    for (const QString &name : app.entryList({QStringLiteral("*.ui")}, QDir::Files)) {
        QFile file(app.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(file.fileName()));
        QXmlStreamReader xml(&file);
        QStringList owners;        // the widget or action each open element belongs to
        QList<bool> ownsName;      // whether the element pushed a name
        bool inAction = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                const bool owner = xml.name() == u"widget" || xml.name() == u"action";
                if (owner)
                    owners.append(xml.attributes().value(QLatin1String("name")).toString());
                ownsName.append(owner);
                if (xml.name() == u"property")
                    inAction = xml.attributes().value(QLatin1String("name")) == u"action";
                if (inAction && xml.name() == u"string") {
                    found.append({name + u':' + owners.value(owners.size() - 1), xml.readElementText().toLatin1()});
                    ownsName.removeLast();   // its end was read with its text
                }
            } else if (xml.isEndElement()) {
                if (xml.name() == u"property")
                    inAction = false;
                if (!ownsName.isEmpty() && ownsName.takeLast())
                    owners.removeLast();
            }
        }
        if (xml.hasError())
            qFatal("%s: %s", qPrintable(name), qPrintable(xml.errorString()));
    }
    return found;
}

// Every live object of the running program that names an action.
QList<QObject *> liveControls()
{
    QList<QObject *> all;
    QSet<QObject *> seen;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        QList<QObject *> objects = top->findChildren<QObject *>();
        objects.prepend(top);
        for (QObject *o : objects)
            if (!seen.contains(o) && !o->property("action").toByteArray().isEmpty()) {
                seen.insert(o);
                all.append(o);
            }
    }
    return all;
}

bool isEnabled(const QObject *control)
{
    if (auto *w = qobject_cast<const QWidget *>(control))
        return w->isEnabled();
    if (auto *a = qobject_cast<const QAction *>(control))
        return a->isEnabled();
    return false;
}

void tryToEnable(QObject *control)
{
    if (auto *w = qobject_cast<QWidget *>(control))
        w->setEnabled(true);
    else if (auto *a = qobject_cast<QAction *>(control))
        a->setEnabled(true);
}

QString describe(const QObject *control)
{
    return control->objectName() + QStringLiteral(" (") + control->metaObject()->className() + QStringLiteral(") ")
           + QString::fromLatin1(control->property("action").toByteArray());
}

}

class TestControlActions : public QObject {
    Q_OBJECT
private slots:
    void init() { TimerDriver::setManual(true); }
    void cleanup()
    {
        TimerDriver::setManual(false);
        globals::waiT = true;
    }

    // The definitions and the toolbar name only actions that the controller
    // answers or that belong to a part not built yet.
    void everyNamedActionIsAnsweredOrNotBuiltYet()
    {
        Controller c;
        const QList<Named> defined = definedActions();
        QVERIFY(defined.size() > 80);
        QSet<QByteArray> named;
        for (const Named &n : defined) {
            named.insert(n.action);
            QVERIFY2(ActionDispatch::answers(n.action.constData(), &c) || notBuiltYet.contains(n.action),
                     qPrintable(n.where + " sends " + n.action + ", which nothing answers"));
        }
        QCOMPARE(ToolbarModel::items().size(), 5);
        for (const ToolbarModel::ItemSpec &item : ToolbarModel::items()) {
            named.insert(item.action);
            QVERIFY2(ActionDispatch::answers(item.action, &c) || notBuiltYet.contains(item.action),
                     qPrintable(item.identifier + " sends " + item.action + ", which nothing answers"));
        }
        // The list holds no action that is built by now, nor one no control names.
        for (const QByteArray &action : notBuiltYet) {
            QVERIFY2(!ActionDispatch::answers(action.constData(), &c),
                     qPrintable(action + " is answered now: take it off the list"));
            QVERIFY2(named.contains(action), qPrintable(action + " is named by no control"));
        }
    }

    // In the running program (started, the first line up, the toolbar made)
    // a control of a part not built yet is off, and nothing turns it on.
    void controlsOfUnbuiltPartsStayOff()
    {
        TestFixture f;
        f.start();
        Controller &c = *f.c;
        c.applicationDidFinishLaunching();
        QVERIFY(globals::buttons.size() == 71 && c.theToolbar);

        const QList<QObject *> controls = liveControls();
        QSet<QByteArray> unansweredLive;
        int answered = 0;
        for (QObject *control : controls) {
            const QByteArray action = control->property("action").toByteArray();
            if (ActionDispatch::answers(action.constData(), &c)) {
                ++answered;
                continue;
            }
            unansweredLive.insert(action);
            QVERIFY2(notBuiltYet.contains(action), qPrintable(describe(control) + ": nothing answers it"));
            QVERIFY2(!isEnabled(control), qPrintable(describe(control) + " is enabled"));
            // A toolbar item is enabled only by the toolbar's validation (below).
            if (ToolbarModel::item(control->objectName()))
                continue;
            tryToEnable(control);
            QVERIFY2(!isEnabled(control), qPrintable(describe(control) + " could be enabled"));
        }
        QVERIFY(answered > 100);   // the keyboards' buttons are among them
        // Every control of the definitions is among the live ones.
        for (const Named &n : definedActions())
            if (notBuiltYet.contains(n.action))
                QVERIFY2(unansweredLive.contains(n.action), qPrintable(n.where));

        // The toolbar's validation, idle and with text to paste, leaves them off.
        globals::waiT = false;
        c.inPasteboard = true;
        c.validateVisibleItems();
        for (QAction *item : c.theToolbar->actions()) {
            const ToolbarModel::ItemSpec *spec = ToolbarModel::item(item->objectName());
            if (spec)
                QCOMPARE(item->isEnabled(), !notBuiltYet.contains(spec->action));
        }
    }

    // The Window menu's Minimize sends the main window to the task bar.
    void minimizeFromTheWindowMenu()
    {
        TestFixture f;
        f.start();
        Controller &c = *f.c;
        QVERIFY(c.menuMini->isEnabled());
        c.menuMini->trigger();
        QVERIFY(c.window->isMinimized());
        c.window->showNormal();
    }
};

QTEST_MAIN(TestControlActions)
#include "tst_controlactions.moc"
