#pragma once
// The main window's controls that no view offers in the program's terms yet:
// the text fields, the menu items, the drawer and the keyboards.  The main
// window's view owns them; the interface fills these references in when it
// has made the views, and the parts the controller makes read them.

#include <QList>

class Drawer;
class KeyButton;
class MainWindow;
class PromptField;
class SourceTextView;
class Stepper;
class StyledTextField;
class Wall;
class QAction;
class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QWidget;

struct InterfaceControls {
    // The main window.
    MainWindow *window = nullptr;
    QComboBox *levelMenu = nullptr;
    QPushButton *editButton = nullptr, *drawerButton = nullptr, *showSourceButton = nullptr;
    QLabel *showSourceTitle = nullptr;
    PromptField *displayString = nullptr;
    SourceTextView *findTextView = nullptr;
    QWidget *viewString = nullptr;                          // the typing line
    StyledTextField *viewScroll = nullptr, *viewScrollPlus = nullptr;

    // Menu items; a whole menu is its menu action.
    QAction *menuAbout = nullptr, *menuCheck = nullptr, *menuPreferences = nullptr, *menuImport = nullptr,
            *menuPasteboard = nullptr, *menuSource = nullptr, *menuRepeatText = nullptr, *menuAbandonText = nullptr,
            *modeMenuI = nullptr,
            *modeMenuII = nullptr, *menuQuantityMain = nullptr, *menuQualityMain = nullptr,
            *menuAccuracyMain = nullptr, *menuPriority = nullptr, *menuFirst = nullptr, *menuPrev = nullptr,
            *menuNext = nullptr, *menuLast = nullptr, *menuOff = nullptr, *menuLev = nullptr, *menuSelect = nullptr,
            *menuCopy = nullptr, *menuPaste = nullptr, *menuRestore = nullptr, *menuTermSpace = nullptr,
            *menuTermLF = nullptr, *menuTermTab = nullptr, *menuMetronomeOff = nullptr,
            *menuSoundSetOFF = nullptr, *menuBackground = nullptr, *menuDrawer = nullptr,
            *menuShowToolbar = nullptr, *menuMini = nullptr, *menuKeyboardType = nullptr;
    QAction *modeMenu = nullptr, *menuFile = nullptr, *menuLevel = nullptr, *menuHandling = nullptr,
            *menuShowHide = nullptr, *windowMenu = nullptr, *menuMisc = nullptr;

    // The drawer and what it holds.
    Drawer *drawer = nullptr;
    QWidget *drawerView = nullptr;
    QLabel *drawerColor = nullptr;
    QWidget *view = nullptr, *viewI = nullptr;              // the visual and the customisation keyboard

    // The customisation keyboard: display layer and click layer, 121 each.
    QList<KeyButton *> selectionKeys, selectionClickAreas;
    Wall *wall = nullptr;                               // the background wall
};
