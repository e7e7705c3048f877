#include "app/Interface.h"

#include "views/AboutWindow.h"
#include "app/Controller.h"
#include "app/MyApplication.h"
#include "app/MyParentWindow.h"
#include "app/MyTextField.h"
#include "app/MyTextView.h"
#include "platform/ActionDispatch.h"
#include "widgets/Controls.h"
#include "widgets/Drawer.h"
#include "widgets/TopLevelWindows.h"

#include "ui_AboutWindow.h"
#include "ui_HelpPanel.h"
#include "ui_KeyboardTypeChooser.h"
#include "ui_LicensePanel.h"
#include "ui_MainWindow.h"
#include "ui_PreferencesPanel.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QSet>
#include <QSpinBox>

struct Interface::Forms {
    Ui::MainWindow main;
    Ui::AboutWindow about;
    Ui::LicensePanel license;
    Ui::HelpPanel help;
    Ui::KeyboardTypeChooser chooser;
    Ui::PreferencesPanel prefs;
    QList<QWidget *> windows;
    QList<QButtonGroup *> matrices;
};

namespace {

// Finds the control named `name` in one of the windows; a missing control is a
// fault of the interface definition and stops the program at once.
template <typename T>
T *outlet(const QList<QWidget *> &roots, const char *name)
{
    for (QWidget *root : roots) {
        if (root->objectName() == QLatin1String(name))
            if (T *t = qobject_cast<T *>(root))
                return t;
        if (T *t = root->findChild<T *>(QLatin1String(name)))
            return t;
    }
    qFatal("The interface has no control named %s", name);
    return nullptr;
}

// Keeps a widget disabled: every attempt to enable it is undone at once.
class KeepDisabled : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange)
            if (auto *widget = qobject_cast<QWidget *>(watched); widget && widget->isEnabled())
                widget->setEnabled(false);
        return false;
    }
};

void sendAction(QObject *control, QObject *sender)
{
    const QByteArray action = control->property("action").toByteArray();
    if (!action.isEmpty())
        ActionDispatch::sendAction(action.constData(), sender);
}

}

bool Interface::isReachable(const QAction *item)
{
    if (!item->isEnabled())
        return false;
    // An item sits in the menus it was added to; each of them must be reachable too.
    for (QObject *holder : item->associatedObjects())
        if (auto *menu = qobject_cast<QMenu *>(holder))
            if (!isReachable(menu->menuAction()))
                return false;
    return true;
}

Interface::Interface(Controller &c) : forms(std::make_unique<Forms>())
{
    Forms &f = *forms;

    auto *mainWindow = new MyParentWindow;
    f.main.setupUi(mainWindow);
    auto *about = new AboutWindow;
    f.about.setupUi(about);
    auto *license = new QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    f.license.setupUi(license);
    auto *help = new QDialog(mainWindow);
    f.help.setupUi(help);
    // The keyboard-type chooser must be answered: it has no close control.
    auto *chooser = new QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    f.chooser.setupUi(chooser);
    auto *prefs = new QDialog(mainWindow);
    f.prefs.setupUi(prefs);
    auto *drawer = new Drawer(mainWindow);
    f.windows = {mainWindow, about, license, help, chooser, prefs, drawer};
    for (QWidget *w : f.windows) {
        if (w == mainWindow || w == drawer)
            w->setFixedSize(w->size());
        else
            TopLevelWindows::makeFixedSizeDialog(w);
    }
    mainWindow->centralWidget()->setFixedSize(685, 297);
    mainWindow->setFixedSize(mainWindow->sizeHint().expandedTo(QSize(685, 297)));

    // The drawer's content: a colour field behind the two keyboards.
    drawer->setFixedSize(685, 275);
    QWidget *drawerView = drawer->contentView();
    drawerView->setGeometry(0, 0, 685, 275);
    auto *drawerColor = new QLabel(drawerView);
    drawerColor->setObjectName(QStringLiteral("drawerColor"));
    drawerColor->setGeometry(0, 0, 685, 275);
    drawerColor->setAutoFillBackground(true);
    auto *view = new QWidget(drawerView);
    view->setObjectName(QStringLiteral("view"));
    view->setGeometry(0, 0, 685, 275);
    view->setToolTip(QStringLiteral("This virtual keyboard is suited for visual orientation, each finger moves within its own zone of buttons"));
    auto *viewI = new QWidget(drawerView);
    viewI->setObjectName(QStringLiteral("viewI"));
    viewI->setGeometry(0, 0, 685, 275);
    viewI->hide();

    const QList<QWidget *> &roots = f.windows;
#define OUTLET(field) c.field = outlet<std::remove_pointer_t<decltype(c.field)>>(roots, #field)
    c.window = mainWindow;
    OUTLET(levelMenu); OUTLET(priorityMenu); OUTLET(editButton); OUTLET(drawerButton); OUTLET(muteButton);
    OUTLET(theSwitch); OUTLET(theRoundButton); OUTLET(showSourceButton); OUTLET(theProgressIndicator);
    OUTLET(metronomeInput); OUTLET(metronomeStepper); OUTLET(speedBox); OUTLET(speedField); OUTLET(pointerTop);
    OUTLET(pointerTopSolid); OUTLET(pointerBot); OUTLET(pointerBotSolid); OUTLET(timing1); OUTLET(timing2);
    OUTLET(alternativeLayout); OUTLET(theSelectTextField); OUTLET(theApplyTextField); OUTLET(showSourceTitle);
    OUTLET(displayString); OUTLET(switchBox); OUTLET(findTextView); OUTLET(theTextField);
    OUTLET(menuAbout); OUTLET(menuCheck); OUTLET(menuPreferences); OUTLET(menuImport); OUTLET(menuPasteboard);
    OUTLET(menuSource); OUTLET(menuRepeatText); OUTLET(modeMenuI); OUTLET(modeMenuII); OUTLET(menuQuantityMain);
    OUTLET(menuQualityMain); OUTLET(menuAccuracyMain); OUTLET(menuPriority); OUTLET(menuFirst); OUTLET(menuPrev);
    OUTLET(menuNext); OUTLET(menuLast); OUTLET(menuOff); OUTLET(menuLev); OUTLET(menuSelect); OUTLET(menuCopy);
    OUTLET(menuPaste); OUTLET(menuRestore); OUTLET(menuTermSpace); OUTLET(menuTermLF); OUTLET(menuTermTab);
    OUTLET(menuMetronomeOff); OUTLET(menuSoundSetOFF); OUTLET(menuBackground); OUTLET(menuDrawer);
    OUTLET(menuShowToolbar); OUTLET(menuMini);
    OUTLET(versionNumber); OUTLET(licensePanel); OUTLET(showRTFPanel); OUTLET(panel); OUTLET(prefsPanel);
    OUTLET(scrollTextView); OUTLET(showView); OUTLET(ansiButton); OUTLET(isoButton); OUTLET(jisButton);
    OUTLET(theTabView); OUTLET(soundMetronome); OUTLET(soundSmile); OUTLET(soundBegin); OUTLET(soundEnd);
    OUTLET(soundRight); OUTLET(soundWrong); OUTLET(soundOn); OUTLET(soundOff); OUTLET(factor);
    OUTLET(popStepperIncrement); OUTLET(rule_1); OUTLET(rule_2); OUTLET(rule_3); OUTLET(rule_4); OUTLET(rule_5);
    OUTLET(runLogPath); OUTLET(fitFont); OUTLET(windowIsTextured); OUTLET(reportCreate); OUTLET(windowColorWell);
    OUTLET(screenColorWell); OUTLET(terminatorColorWell); OUTLET(drawerView); OUTLET(drawerColor); OUTLET(view);
    OUTLET(viewI);
#undef OUTLET
    c.theAboutWindow = about;
    c.drawer = drawer;
    c.connectDrawer();
    c.modeMenu = f.main.modeMenuMenu->menuAction();
    c.menuFile = f.main.menuFileMenu->menuAction();
    c.menuLevel = f.main.menuLevelMenu->menuAction();
    c.menuHandling = f.main.menuHandlingMenu->menuAction();
    c.menuShowHide = f.main.menuShowHideMenu->menuAction();
    c.windowMenu = f.main.windowMenuMenu->menuAction();
    c.menuMisc = f.main.menuMiscMenu->menuAction();

    // Matrices: the cells' "tag" properties become the group's ids.
    c.metronome = f.main.metronome;
    c.theMixedStringFont = f.prefs.theMixedStringFont;
    c.stringChange = f.prefs.stringChange;
    c.scrollingDirection = f.prefs.scrollingDirection;
    c.resmarting = f.prefs.resmarting;
    c.checkAtStartup = f.prefs.checkAtStartup;
    c.drawerClose = f.prefs.drawerClose;
    c.drawerDown = f.prefs.drawerDown;
    const struct { QButtonGroup *group; const char *name; } matrices[] = {
        {c.metronome, "metronome"}, {c.theMixedStringFont, "theMixedStringFont"}, {c.stringChange, "stringChange"},
        {c.scrollingDirection, "scrollingDirection"}, {c.resmarting, "resmarting"},
        {c.checkAtStartup, "checkAtStartup"}, {c.drawerClose, "drawerClose"}, {c.drawerDown, "drawerDown"}};
    for (const auto &m : matrices) {
        m.group->setObjectName(QLatin1String(m.name));
        for (QAbstractButton *cell : m.group->buttons()) {
            m.group->setId(cell, cell->property("tag").toInt());
        }
        f.matrices.append(m.group);
        QObject::connect(m.group, &QButtonGroup::idClicked, m.group, [group = m.group](int id) {
            if (QAbstractButton *cell = group->button(id))
                sendAction(cell, group);
        });
    }

    // Every control once: the panels are children of the main window as well
    // as windows of their own.
    auto controls = [&roots]<typename T>(T *) {
        QSet<T *> seen;
        QList<T *> all;
        for (QWidget *root : roots)
            for (T *control : root->findChildren<T *>())
                if (!seen.contains(control)) {
                    seen.insert(control);
                    all.append(control);
                }
        return all;
    };

    // Pop-ups: items carry the tags of their "tags" property.
    for (QComboBox *popUp : controls(static_cast<QComboBox *>(nullptr))) {
        PopUp::takeTagsFromProperty(popUp);
        QObject::connect(popUp, &QComboBox::activated, popUp, [popUp](int) { sendAction(popUp, popUp); });
    }

    // Buttons, check boxes and the metronome controls send their action.
    for (QAbstractButton *button : controls(static_cast<QAbstractButton *>(nullptr))) {
        if (button->group() || qobject_cast<ColorWell *>(button) || !button->property("action").isValid())
            continue;
        QObject::connect(button, &QAbstractButton::clicked, button, [button] { sendAction(button, button); });
    }
    QObject::connect(c.metronomeStepper, &Stepper::stepped, c.metronomeStepper,
                     [s = c.metronomeStepper] { sendAction(s, s); });
    QObject::connect(c.metronomeInput, &QSpinBox::editingFinished, c.metronomeInput,
                     [s = c.metronomeInput] { sendAction(s, s); });

    // A control whose action nothing answers belongs to a part of the program
    // that is not built yet: it is disabled and stays disabled, whatever the
    // program asks of it, until the controller answers its action.
    auto unanswered = [&c](const QObject *control) {
        const QByteArray action = control->property("action").toByteArray();
        return !action.isEmpty() && !ActionDispatch::answers(action.constData(), &c);
    };
    auto *keepDisabled = new KeepDisabled(mainWindow);
    for (QWidget *control : controls(static_cast<QWidget *>(nullptr)))
        if (unanswered(control)) {
            control->setEnabled(false);
            control->installEventFilter(keepDisabled);
        }
    // An action in a disabled group cannot be enabled.
    auto *notBuilt = new QActionGroup(mainWindow);
    notBuilt->setObjectName(QStringLiteral("notBuilt"));
    notBuilt->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    notBuilt->setEnabled(false);
    for (QAction *item : mainWindow->findChildren<QAction *>())
        if (unanswered(item))
            notBuilt->addAction(item);

    // Menu items act only while they and their menus are enabled; their
    // shortcuts work in every window of the program, as a menu bar's do.
    QList<QAction *> menuItems;
    for (QAction *item : mainWindow->findChildren<QAction *>()) {
        if (!item->property("action").isValid())
            continue;
        item->setShortcutContext(Qt::ApplicationShortcut);
        QObject::connect(item, &QAction::triggered, item, [item] {
            if (isReachable(item))
                sendAction(item, item);
        });
        menuItems.append(item);
    }
    MyApplication::shareShortcutsWithEveryWindow(menuItems, mainWindow);
}

Interface::~Interface()
{
    // The main window owns the panels that have it as parent; the rest go here.
    QList<QWidget *> topLevels;
    for (QWidget *w : forms->windows)
        if (!w->parent())
            topLevels.append(w);
    qDeleteAll(topLevels);
}

QList<QWidget *> Interface::windows() const { return forms->windows; }
