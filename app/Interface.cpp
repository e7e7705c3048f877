#include "app/Interface.h"

#include "views/AboutWindow.h"
#include "app/ControlWiring.h"
#include "app/Controller.h"
#include "app/MyApplication.h"
#include "app/MyParentWindow.h"
#include "app/MyTextField.h"
#include "app/MyTextView.h"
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
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QSpinBox>

struct Interface::Forms {
    Ui::MainWindow main;
    Ui::AboutWindow about;
    Ui::LicensePanel license;
    Ui::HelpPanel help;
    Ui::KeyboardTypeChooser chooser;
    Ui::PreferencesPanel prefs;
    MyParentWindow *mainWindow = nullptr;
    AboutWindow *aboutWindow = nullptr;
    Drawer *drawer = nullptr;
    QList<QWidget *> windows;
    QList<QButtonGroup *> matrices;
};

namespace {

using ControlWiring::Handler;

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
    makeWindows(c);
    makeDrawerContent();
    takeOutlets(c);
    takeMatrices(c);
    wireButtons(c);
    wirePopUps(c);
    wireMenuItems(c);
}

void Interface::makeWindows(Controller &c)
{
    Forms &f = *forms;
    auto *mainWindow = new MyParentWindow(c.programState());
    f.main.setupUi(mainWindow);
    f.main.displayString->setProgramState(&c.programState());
    f.main.findTextView->setProgramState(&c.programState());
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
    f.mainWindow = mainWindow;
    f.aboutWindow = about;
    f.drawer = drawer;
    f.windows = {mainWindow, about, license, help, chooser, prefs, drawer};
    for (QWidget *w : f.windows) {
        if (w == mainWindow || w == drawer)
            w->setFixedSize(w->size());
        else
            TopLevelWindows::makeFixedSizeDialog(w);
    }
    mainWindow->centralWidget()->setFixedSize(685, 297);
    mainWindow->setFixedSize(mainWindow->sizeHint().expandedTo(QSize(685, 297)));
}

// The drawer's content: a colour field behind the two keyboards.
void Interface::makeDrawerContent()
{
    Drawer *drawer = forms->drawer;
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
}

void Interface::takeOutlets(Controller &c)
{
    Forms &f = *forms;
    const QList<QWidget *> &roots = f.windows;
#define OUTLET(field) c.field = outlet<std::remove_pointer_t<decltype(c.field)>>(roots, #field)
    c.window = f.mainWindow;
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
    c.theAboutWindow = f.aboutWindow;
    c.drawer = f.drawer;
    c.connectDrawer();
    c.modeMenu = f.main.modeMenuMenu->menuAction();
    c.menuFile = f.main.menuFileMenu->menuAction();
    c.menuLevel = f.main.menuLevelMenu->menuAction();
    c.menuHandling = f.main.menuHandlingMenu->menuAction();
    c.menuShowHide = f.main.menuShowHideMenu->menuAction();
    c.windowMenu = f.main.windowMenuMenu->menuAction();
    c.menuMisc = f.main.menuMiscMenu->menuAction();
}

// Matrices: the cells' "tag" properties become the group's ids; a click on a
// cell calls the matrix's handler with the matrix as sender.  The metronome's
// matrix calls none: the metronome reads its selected cell on each beat.
void Interface::takeMatrices(Controller &c)
{
    Forms &f = *forms;
    c.metronome = f.main.metronome;
    c.theMixedStringFont = f.prefs.theMixedStringFont;
    c.stringChange = f.prefs.stringChange;
    c.scrollingDirection = f.prefs.scrollingDirection;
    c.resmarting = f.prefs.resmarting;
    c.checkAtStartup = f.prefs.checkAtStartup;
    c.drawerClose = f.prefs.drawerClose;
    c.drawerDown = f.prefs.drawerDown;
    const struct { QButtonGroup *group; const char *name; Handler handler; } matrices[] = {
        {c.metronome, "metronome", nullptr},
        {c.theMixedStringFont, "theMixedStringFont", &Controller::changeFontType},
        {c.stringChange, "stringChange", &Controller::changeStringChange},
        {c.scrollingDirection, "scrollingDirection", &Controller::changeScrollingDirection},
        {c.resmarting, "resmarting", &Controller::changeResmart},
        {c.checkAtStartup, "checkAtStartup", &Controller::changeCheckAtStartup},
        {c.drawerClose, "drawerClose", &Controller::changeDrawerClose},
        {c.drawerDown, "drawerDown", &Controller::changeDrawerOpen}};
    for (const auto &m : matrices) {
        m.group->setObjectName(QLatin1String(m.name));
        for (QAbstractButton *cell : m.group->buttons())
            m.group->setId(cell, cell->property("tag").toInt());
        f.matrices.append(m.group);
        if (m.handler)
            ControlWiring::wire(m.group, &QButtonGroup::idClicked, c, m.handler);
    }
}

// Buttons and check boxes, and the metronome's stepper and field.  The colour
// wells are not among them: a click makes a well the one the colour panel
// feeds, and the housekeeping tick hands the active well's colour on.
void Interface::wireButtons(Controller &c)
{
    Forms &f = *forms;
    const struct { QAbstractButton *button; Handler handler; } buttons[] = {
        {f.main.editButton, &Controller::customize},
        {f.main.drawerButton, &Controller::toggleDrawer},
        {f.main.muteButton, &Controller::switchLocalSound},
        {f.main.theSwitch, &Controller::changeLayout},
        {f.main.theRoundButton, &Controller::findApply},
        {f.main.showSourceButton, &Controller::sourceTextStart},
        {f.chooser.ansiButton, &Controller::ansi},
        {f.chooser.isoButton, &Controller::iso},
        {f.chooser.jisButton, &Controller::jis},
        {f.license.licenseSaveButton, &Controller::licenseSave},
        {f.license.licenseAcceptButton, &Controller::licenseAccept},
        {f.prefs.windowIsTextured, &Controller::makeWindowTextured},
        {f.prefs.screenColorDefault, &Controller::setFullscreenColorDefault},
        {f.prefs.terminatorColorDefault, &Controller::setTerminatorColorDefault},
        {f.prefs.restoreDefaults, &Controller::restoreDefaultSettings},
        {f.prefs.fontButton, &Controller::orderFrontTheFontPanel},
        {f.prefs.defaultFontButton, &Controller::restoreDefaultFont},
        {f.prefs.fitFont, &Controller::changeFitFont},
        {f.prefs.reportCreate, &Controller::changeReport},
        {f.prefs.resetHistoryButton, &Controller::resetHistory},
        {f.prefs.soundPageButton, &Controller::goToSoundPage},
    };
    for (const auto &b : buttons)
        ControlWiring::wire(b.button, &QAbstractButton::clicked, c, b.handler);
    ControlWiring::wire(c.metronomeStepper, &Stepper::stepped, c, &Controller::controlDidChange);
    ControlWiring::wire(c.metronomeInput, &QSpinBox::editingFinished, c, &Controller::controlDidChange);
}

// Pop-ups: the items carry the tags of the "tags" property; choosing an item
// calls the pop-up's handler with the pop-up as sender.
void Interface::wirePopUps(Controller &c)
{
    Forms &f = *forms;
    const struct { QComboBox *popUp; Handler handler; } popUps[] = {
        {f.main.levelMenu, &Controller::changeLevel},
        {f.main.priorityMenu, &Controller::changeTypingPriority},
        {f.prefs.factor, &Controller::changeFactor},
        {f.prefs.rule_1, &Controller::changeTheRule_1},
        {f.prefs.rule_2, &Controller::changeTheRule_2},
        {f.prefs.rule_3, &Controller::changeTheRule_3},
        {f.prefs.rule_4, &Controller::changeTheRule_4},
        {f.prefs.rule_5, &Controller::changeTheRule_5},
        {f.prefs.runLogPath, &Controller::customizeRunLogName},
        {f.prefs.popStepperIncrement, &Controller::tuneTheStepperIncrementValue},
        {f.prefs.soundMetronome, &Controller::playTheSound},
        {f.prefs.soundSmile, &Controller::playTheSound},
        {f.prefs.soundBegin, &Controller::playTheSound},
        {f.prefs.soundEnd, &Controller::playTheSound},
        {f.prefs.soundRight, &Controller::playTheSound},
        {f.prefs.soundWrong, &Controller::playTheSound},
        {f.prefs.soundOn, &Controller::playTheSound},
        {f.prefs.soundOff, &Controller::playTheSound},
    };
    for (const auto &p : popUps) {
        PopUp::takeTagsFromProperty(p.popUp);
        ControlWiring::wire(p.popUp, &QComboBox::activated, c, p.handler);
    }
}

// Menu items act only while they and their menus are enabled; their shortcuts
// work in every window of the program, as a menu bar's do.
void Interface::wireMenuItems(Controller &c)
{
    const Ui::MainWindow &m = forms->main;
    const struct { QAction *item; Handler handler; } items[] = {
        {m.menuAbout, &Controller::showAbout},
        {m.menuCheck, &Controller::checkForUpdates},
        {m.menuPreferences, &Controller::setPrefs},
        {m.menuLevelTab, &Controller::selectLevelTab},
        {m.menuSoundTab, &Controller::selectSoundTab},
        {m.menuQuit, &Controller::term},
        {m.menuImport, &Controller::openDocument},
        {m.menuPasteboard, &Controller::connectBrowserFromMenu},
        {m.menuAbandonText, &Controller::ok},
        {m.menuSource, &Controller::sourceTextStart},
        {m.menuRepeatText, &Controller::changeRepeatText},
        {m.modeMenuI, &Controller::changeMode},
        {m.modeMenuII, &Controller::changeMode},
        {m.menuQuantityMain, &Controller::changeTypingPriority},
        {m.menuQualityMain, &Controller::changeTypingPriority},
        {m.menuAccuracyMain, &Controller::changeTypingPriority},
        {m.menuPriority, &Controller::priorityMenuOpen},
        {m.menuFirst, &Controller::levelFirst},
        {m.menuPrev, &Controller::levelPrevious},
        {m.menuNext, &Controller::levelNext},
        {m.menuLast, &Controller::levelLast},
        {m.menuOff, &Controller::levelOff},
        {m.menuLev, &Controller::levelMenuOpen},
        {m.menuSelect, &Controller::selectAll},
        {m.menuCopy, &Controller::levelCopy},
        {m.menuPaste, &Controller::levelPaste},
        {m.menuRestore, &Controller::restoreDefaultLevels},
        {m.menuTermSpace, &Controller::changeStringTerminator},
        {m.menuTermLF, &Controller::changeStringTerminator},
        {m.menuTermTab, &Controller::changeStringTerminator},
        {m.menuMetronomeOff, &Controller::setMetronomeOff},
        {m.menuSoundSetOFF, &Controller::changeSound},
        {m.menuBackground, &Controller::changeBackgrownd},
        {m.menuDrawer, &Controller::toggleDrawer},
        {m.menuShowToolbar, &Controller::toggleToolbar},
        {m.menuMini, &Controller::miniaturize},
        {m.menuOpenWindow, &Controller::openWindow},
        {m.menuClose, &Controller::qui},
        {m.menuHowTo, &Controller::showRTF},
        {m.menuLicense, &Controller::showRTF},
        {m.menuAcknowledgements, &Controller::showRTF},
        {m.menuProductPage, &Controller::goToProductPage},
        {m.menuCatalogue, &Controller::goToProductPage},
        {m.menuMail, &Controller::sendMail},
    };
    QList<QAction *> menuItems;
    for (const auto &i : items) {
        i.item->setShortcutContext(Qt::ApplicationShortcut);
        ControlWiring::wire(i.item, &QAction::triggered, c, i.handler, nullptr,
                            [item = i.item] { return isReachable(item); });
        menuItems.append(i.item);
    }
    MyApplication::shareShortcutsWithEveryWindow(menuItems, forms->mainWindow);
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
