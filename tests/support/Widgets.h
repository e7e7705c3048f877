#pragma once
// The windows' controls as a test finds them: by object name in the windows
// of the interface under test.  A lookup is made afresh at each call, so a
// control made or remade since (the customisation keyboard's keys, the wall,
// the typing line) is found as it stands.
//
// The interface under test is the one made last by a test fixture that is
// still alive; without one, the only main window there is.

#include "app/MainWindow.h"
#include "app/PromptField.h"
#include "app/SourceTextView.h"
#include "views/AboutWindow.h"
#include "widgets/KeyButton.h"
#include "views/Wall.h"
#include "widgets/Controls.h"
#include "widgets/ColorPanel.h"
#include "widgets/Drawer.h"
#include "widgets/StyledTextField.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBrowser>

struct Widgets {
    // The main window.
    MainWindow *window = nullptr;
    QComboBox *levelMenu = nullptr, *priorityMenu = nullptr;
    QPushButton *editButton = nullptr, *drawerButton = nullptr, *muteButton = nullptr, *theSwitch = nullptr,
                *theRoundButton = nullptr, *showSourceButton = nullptr;
    QProgressBar *theProgressIndicator = nullptr;
    QSpinBox *metronomeInput = nullptr;
    Stepper *metronomeStepper = nullptr;
    QButtonGroup *metronome = nullptr;
    QFrame *speedBox = nullptr;
    QLabel *speedField = nullptr, *pointerTop = nullptr, *pointerTopSolid = nullptr, *pointerBot = nullptr,
           *pointerBotSolid = nullptr, *timing1 = nullptr, *timing2 = nullptr, *alternativeLayout = nullptr,
           *theSelectTextField = nullptr, *theApplyTextField = nullptr, *showSourceTitle = nullptr;
    PromptField *displayString = nullptr;
    QGroupBox *switchBox = nullptr;
    SourceTextView *findTextView = nullptr;
    QLineEdit *theTextField = nullptr;
    QWidget *viewString = nullptr;
    StyledTextField *viewScroll = nullptr, *viewScrollPlus = nullptr;

    // Menu items; a whole menu is its menu action.
    QAction *menuAbout = nullptr, *menuCheck = nullptr, *menuPreferences = nullptr, *menuImport = nullptr,
            *menuPasteboard = nullptr, *menuSource = nullptr, *menuRepeatText = nullptr, *menuAbandonText = nullptr,
            *modeMenuI = nullptr, *modeMenuII = nullptr, *menuQuantityMain = nullptr, *menuQualityMain = nullptr,
            *menuAccuracyMain = nullptr, *menuPriority = nullptr, *menuFirst = nullptr, *menuPrev = nullptr,
            *menuNext = nullptr, *menuLast = nullptr, *menuOff = nullptr, *menuLev = nullptr, *menuSelect = nullptr,
            *menuCopy = nullptr, *menuPaste = nullptr, *menuRestore = nullptr, *menuTermSpace = nullptr,
            *menuTermLF = nullptr, *menuTermTab = nullptr, *menuMetronomeOff = nullptr, *menuSoundSetOFF = nullptr,
            *menuBackground = nullptr, *menuDrawer = nullptr, *menuShowToolbar = nullptr, *menuMini = nullptr,
            *menuKeyboardType = nullptr;
    QAction *modeMenu = nullptr, *menuFile = nullptr, *menuLevel = nullptr, *menuHandling = nullptr,
            *menuShowHide = nullptr, *windowMenu = nullptr, *menuMisc = nullptr;

    // Panels.
    AboutWindow *theAboutWindow = nullptr;
    QLabel *versionNumber = nullptr;
    QDialog *licensePanel = nullptr, *showRTFPanel = nullptr, *panel = nullptr, *prefsPanel = nullptr;
    QTextBrowser *scrollTextView = nullptr, *showView = nullptr;
    QPushButton *ansiButton = nullptr, *isoButton = nullptr, *jisButton = nullptr;

    // Preferences.
    QTabWidget *theTabView = nullptr;
    QComboBox *factor = nullptr, *popStepperIncrement = nullptr, *rule_1 = nullptr, *rule_2 = nullptr,
              *rule_3 = nullptr, *rule_4 = nullptr, *rule_5 = nullptr, *runLogPath = nullptr;
    QButtonGroup *theMixedStringFont = nullptr, *stringChange = nullptr, *scrollingDirection = nullptr,
                 *resmarting = nullptr, *checkAtStartup = nullptr, *drawerClose = nullptr, *drawerDown = nullptr;
    QCheckBox *fitFont = nullptr, *windowIsTextured = nullptr, *reportCreate = nullptr;
    ColorWell *windowColorWell = nullptr, *screenColorWell = nullptr, *terminatorColorWell = nullptr;
    // The colour panel, once a colour well has made it.
    QColorDialog *theColorPanel() const { return ColorPanel::exists() ? ColorPanel::shared() : nullptr; }

    // The drawer and what it holds.
    Drawer *drawer = nullptr;
    QWidget *drawerView = nullptr;
    QLabel *drawerColor = nullptr;
    QWidget *view = nullptr, *viewI = nullptr;   // the visual and the customisation keyboard

    // The customisation keyboard: display layer and click layer.
    QList<KeyButton *> selectionKeys, selectionClickAreas;
    Wall *wall = nullptr;
};

namespace WidgetsLookup {

// The windows of the interfaces that test fixtures made, the newest last.
inline QList<QList<QPointer<QWidget>>> &registered()
{
    static QList<QList<QPointer<QWidget>>> windows;
    return windows;
}

inline void registerWindows(const QList<QWidget *> &windows)
{
    QList<QPointer<QWidget>> held;
    for (QWidget *w : windows)
        held.append(w);
    registered().append(held);
}

inline void unregisterWindows(QWidget *mainWindow)
{
    auto &all = registered();
    for (qsizetype i = all.size() - 1; i >= 0; --i)
        if (!all[i].isEmpty() && all[i].first() == mainWindow) {
            all.removeAt(i);
            return;
        }
}

template <class T>
inline T *onlyTopLevel()
{
    T *found = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<T *>(w)) {
            if (found)
                qFatal("two windows of one kind and no test fixture names the one under test");
            found = t;
        }
    return found;
}

inline QList<QWidget *> windowsUnderTest(QWidget *mainWindow)
{
    if (mainWindow) {
        for (const auto &held : registered())
            if (!held.isEmpty() && held.first() == mainWindow) {
                QList<QWidget *> windows;
                for (const auto &w : held)
                    if (w)
                        windows.append(w);
                return windows;
            }
        return {mainWindow};
    }
    auto &all = registered();
    while (!all.isEmpty() && (all.last().isEmpty() || !all.last().first()))
        all.removeLast();
    if (!all.isEmpty())
        return windowsUnderTest(all.last().first());
    QList<QWidget *> windows;
    if (MainWindow *main = onlyTopLevel<MainWindow>())
        windows.append(main);
    if (AboutWindow *about = onlyTopLevel<AboutWindow>())
        windows.append(about);
    return windows;
}

}  // namespace WidgetsLookup

// The controls of the interface whose main window is `mainWindow`, or of the
// interface under test.
inline Widgets widgets(QWidget *mainWindow = nullptr)
{
    Widgets w;
    const QList<QWidget *> windows = WidgetsLookup::windowsUnderTest(mainWindow);
    if (windows.isEmpty())
        return w;
    // Every named object, the first of a name winning (the main window's first).
    QHash<QString, QObject *> named;
    auto take = [&named](QObject *o) {
        const QString name = o->objectName();
        if (!name.isEmpty() && !named.contains(name))
            named.insert(name, o);
    };
    for (QWidget *window : windows) {
        take(window);
        for (QObject *o : window->findChildren<QObject *>())
            take(o);
    }
    auto get = [&named](const char *name) { return named.value(QLatin1String(name)); };
    auto menu = [&get](const char *name) -> QAction * {
        auto *m = qobject_cast<QMenu *>(get(name));
        return m ? m->menuAction() : nullptr;
    };
#define KLAVOLO_FIND(field) w.field = qobject_cast<decltype(w.field)>(get(#field))
    w.window = qobject_cast<MainWindow *>(windows.first());
    KLAVOLO_FIND(levelMenu); KLAVOLO_FIND(priorityMenu); KLAVOLO_FIND(editButton); KLAVOLO_FIND(drawerButton);
    KLAVOLO_FIND(muteButton); KLAVOLO_FIND(theSwitch); KLAVOLO_FIND(theRoundButton); KLAVOLO_FIND(showSourceButton);
    KLAVOLO_FIND(theProgressIndicator); KLAVOLO_FIND(metronomeInput); KLAVOLO_FIND(metronomeStepper);
    KLAVOLO_FIND(metronome); KLAVOLO_FIND(speedBox); KLAVOLO_FIND(speedField); KLAVOLO_FIND(pointerTop);
    KLAVOLO_FIND(pointerTopSolid); KLAVOLO_FIND(pointerBot); KLAVOLO_FIND(pointerBotSolid); KLAVOLO_FIND(timing1);
    KLAVOLO_FIND(timing2); KLAVOLO_FIND(alternativeLayout); KLAVOLO_FIND(theSelectTextField);
    KLAVOLO_FIND(theApplyTextField); KLAVOLO_FIND(showSourceTitle); KLAVOLO_FIND(displayString);
    KLAVOLO_FIND(switchBox); KLAVOLO_FIND(findTextView); KLAVOLO_FIND(theTextField); KLAVOLO_FIND(viewString);
    KLAVOLO_FIND(viewScroll); KLAVOLO_FIND(viewScrollPlus);

    KLAVOLO_FIND(menuAbout); KLAVOLO_FIND(menuCheck); KLAVOLO_FIND(menuPreferences); KLAVOLO_FIND(menuImport);
    KLAVOLO_FIND(menuPasteboard); KLAVOLO_FIND(menuSource); KLAVOLO_FIND(menuRepeatText);
    KLAVOLO_FIND(menuAbandonText); KLAVOLO_FIND(modeMenuI); KLAVOLO_FIND(modeMenuII); KLAVOLO_FIND(menuQuantityMain);
    KLAVOLO_FIND(menuQualityMain); KLAVOLO_FIND(menuAccuracyMain); KLAVOLO_FIND(menuPriority); KLAVOLO_FIND(menuFirst);
    KLAVOLO_FIND(menuPrev); KLAVOLO_FIND(menuNext); KLAVOLO_FIND(menuLast); KLAVOLO_FIND(menuOff); KLAVOLO_FIND(menuLev);
    KLAVOLO_FIND(menuSelect); KLAVOLO_FIND(menuCopy); KLAVOLO_FIND(menuPaste); KLAVOLO_FIND(menuRestore);
    KLAVOLO_FIND(menuTermSpace); KLAVOLO_FIND(menuTermLF); KLAVOLO_FIND(menuTermTab); KLAVOLO_FIND(menuMetronomeOff);
    KLAVOLO_FIND(menuSoundSetOFF); KLAVOLO_FIND(menuBackground); KLAVOLO_FIND(menuDrawer);
    KLAVOLO_FIND(menuShowToolbar); KLAVOLO_FIND(menuMini); KLAVOLO_FIND(menuKeyboardType);
    w.modeMenu = menu("modeMenuMenu");
    w.menuFile = menu("menuFileMenu");
    w.menuLevel = menu("menuLevelMenu");
    w.menuHandling = menu("menuHandlingMenu");
    w.menuShowHide = menu("menuShowHideMenu");
    w.windowMenu = menu("windowMenuMenu");
    w.menuMisc = menu("menuMiscMenu");

    KLAVOLO_FIND(theAboutWindow); KLAVOLO_FIND(versionNumber); KLAVOLO_FIND(licensePanel); KLAVOLO_FIND(showRTFPanel);
    KLAVOLO_FIND(panel); KLAVOLO_FIND(prefsPanel); KLAVOLO_FIND(scrollTextView); KLAVOLO_FIND(showView);
    KLAVOLO_FIND(ansiButton); KLAVOLO_FIND(isoButton); KLAVOLO_FIND(jisButton);

    KLAVOLO_FIND(theTabView); KLAVOLO_FIND(factor); KLAVOLO_FIND(popStepperIncrement); KLAVOLO_FIND(rule_1);
    KLAVOLO_FIND(rule_2); KLAVOLO_FIND(rule_3); KLAVOLO_FIND(rule_4); KLAVOLO_FIND(rule_5); KLAVOLO_FIND(runLogPath);
    KLAVOLO_FIND(theMixedStringFont); KLAVOLO_FIND(stringChange); KLAVOLO_FIND(scrollingDirection);
    KLAVOLO_FIND(resmarting); KLAVOLO_FIND(checkAtStartup); KLAVOLO_FIND(drawerClose); KLAVOLO_FIND(drawerDown);
    KLAVOLO_FIND(fitFont); KLAVOLO_FIND(windowIsTextured); KLAVOLO_FIND(reportCreate); KLAVOLO_FIND(windowColorWell);
    KLAVOLO_FIND(screenColorWell); KLAVOLO_FIND(terminatorColorWell);

    if (w.window)
        w.drawer = w.window->findChild<Drawer *>(QString(), Qt::FindDirectChildrenOnly);
    if (w.drawer)
        w.drawerView = w.drawer->contentView();
    KLAVOLO_FIND(drawerColor); KLAVOLO_FIND(view); KLAVOLO_FIND(viewI);
#undef KLAVOLO_FIND
    if (w.viewI)
        for (KeyButton *key : w.viewI->findChildren<KeyButton *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (key->objectName() == QLatin1String("selectionKey"))
                w.selectionKeys.append(key);
            else if (key->objectName() == QLatin1String("selectionClickArea"))
                w.selectionClickAreas.append(key);
        }
    // The wall: a top-level window of its own, made when the keyboards are.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *wall = qobject_cast<Wall *>(top))
            w.wall = wall;
    return w;
}
