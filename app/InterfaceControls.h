#pragma once
// The controls the controller drives: the main window's, the menus', the
// panels' and the preferences' controls, the drawer and the keyboards.  The
// views own them; the interface fills these references in when it has made
// the views, and the controller reads them.  Others read them through
// Controller::controls().

#include <QList>

class AboutWindow;
class ColorWell;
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
class QCheckBox;
class QColorDialog;
class QComboBox;
class QDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;

struct InterfaceControls {
    // The main window.
    MainWindow *window = nullptr;
    QComboBox *levelMenu = nullptr, *priorityMenu = nullptr;
    QPushButton *editButton = nullptr, *drawerButton = nullptr, *muteButton = nullptr, *theSwitch = nullptr,
                *theRoundButton = nullptr, *showSourceButton = nullptr;
    QSpinBox *metronomeInput = nullptr;
    Stepper *metronomeStepper = nullptr;
    QButtonGroup *metronome = nullptr;
    QLabel *theSelectTextField = nullptr, *theApplyTextField = nullptr, *showSourceTitle = nullptr;
    PromptField *displayString = nullptr;
    SourceTextView *findTextView = nullptr;
    QLineEdit *theTextField = nullptr;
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

    // Panels.
    AboutWindow *theAboutWindow = nullptr;
    QDialog *showRTFPanel = nullptr;

    // The drawer and what it holds.
    Drawer *drawer = nullptr;
    QWidget *drawerView = nullptr;
    QLabel *drawerColor = nullptr;
    QWidget *view = nullptr, *viewI = nullptr;              // the visual and the customisation keyboard

    // The customisation keyboard: display layer and click layer, 121 each.
    QList<KeyButton *> selectionKeys, selectionClickAreas;
    Wall *wall = nullptr;                               // the background wall
};
