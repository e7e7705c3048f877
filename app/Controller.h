#pragma once
// The central controller: nearly all of the program's state and the operations
// that act on it.  Its operations are defined in the folder of their subsystem
// (app/, keyboard/, exercises/, engine/, statistics/), one file per concern.
//
// Operations keep their names (they are also sent by name through the action
// dispatch).  A flag whose name is also an operation's carries the suffix Flag
// (restartFlag beside restart()); the six one-shot flags that wait for the
// drawer live together in `oneShot`.  A control whose name is also an
// operation's carries the suffix of its kind (showRTFPanel beside showRTF(),
// ansiButton beside ansi()).

#include <QColor>
#include <QSize>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "exercises/LevelModel.h"
#include "exercises/TrainingLevels.h"
#include "keyboard/LayoutMap.h"
#include "platform/StyledText.h"
#include "platform/Timer.h"
#include "platform/Values.h"

struct Notification;
class SettingsStore;
class MyApplication;
class MyParentWindow;
class MyWindow;
class KeyButton;
class MyTextField;
class MyTextView;
class AboutWindow;
class Drawer;
class ColorWell;
class Stepper;
class KeyboardLayouts;
class SoundPlayer;
class OutputMute;
class KeyTranslator;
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
class QTextBrowser;
class QWidget;

// The answer to a terminate request.
enum class TerminateReply { Cancel, Now, Later };

class Controller : public QObject {
    Q_OBJECT
public:
    // Creates the controller with its start values, notification registrations,
    // factory levels and settings, and the support folder.  Touches no window.
    explicit Controller(QObject *parent = nullptr);
    ~Controller() override;

    // ---- creation ---------------------------------------------------------
    void registerFactorySettings();            // the fifty keys and their factory values
    void awakeFromNib();                       // after the interface is connected
    void setUpInterface();                     // the first phase of awakeFromNib
    void loadSettings();                       // reads every setting into fields and controls
    void crashCheck();                         // recovery when the last run ended abnormally
    void writeFactorySettings();               // every key's factory value into the store
    bool keepHistoryAside();                   // statAccu -> statAccu.bak
    static const QStringList &settingsKeys();  // the fifty keys in their order
    static QVariantList levelsAsSetting(const Levels &levels);
    QStringList settingsRepairs;               // keys the last load set back to factory values

    // ---- keyboards -------------------------------------------------------------
    void detectKeyboardType();                 // detection step of the start-up
    // The hardware keyboard type, or KeyboardType::undetermined (tests replace it).
    std::function<uint32_t()> hardwareKeyboardType;
    void buildCustomisationKeyboard();
    void rebuildLayoutMap();                   // the map and the key caps for the current layout
    void takeTrainingSet(const LevelModel::TrainingSet &set);
    void updateLevelMenuTitles();
    void fadeIn();                             // shows the window after a (re)build
    // The resting labels of the visual keyboard: every title empty, finger digits on the home keys.
    void homeLabelling();
    // Labels a visual-keyboard button, or its alternate title while its key is held.
    void setButtonLabel(int index, const QString &title, int size);

    // ---- alerts -------------------------------------------------------------
    void theAlertDidEnd(int returnCode);       // the restore-defaults confirmation

public slots:
    // ---- actions (sent by name with their sender) --------------------------
    void restoreDefaultSounds(QObject *sender);
    void switchLocalSound(QObject *sender);
    void changeSound(QObject *sender);
    void playTheSound(QObject *sender);
    void customSound(QObject *sender);
    void goToSoundPage(QObject *sender);
    void restoreDefaultSettings(QObject *sender);
    void awakeX(QObject *sender);              // builds the keyboards and the wall
    void restart(QObject *sender);             // rebuilds for the current layout
    void ansi(QObject *sender);                // the keyboard-type chooser
    void iso(QObject *sender);
    void jis(QObject *sender);

public:
    // ---- quit -------------------------------------------------------------
    TerminateReply applicationShouldTerminate(MyApplication *application);

    // ---- notification handlers ---------------------------------------------
    void wallRemoved(const Notification &n);
    void closeSheet(const Notification &n);
    void closeDrawerIII(const Notification &n);
    void customizeII(const Notification &n);
    void customizeIII(const Notification &n);
    void customizeIIa(const Notification &n);
    void customizeIV(const Notification &n);
    void animated(const Notification &n);
    void awakeI(const Notification &n);
    void takeKey(const Notification &n);
    void selectKey(const Notification &n);
    void toThisKeyIsNotSelectable(const Notification &n);
    void customizeE(const Notification &n);
    void textDidChange(const Notification &n);

    // ---- sounds ---------------------------------------------------------------
    SoundPlayer &sounds();                     // the registry and player of named sounds
    OutputMute &outputMute();
    std::unique_ptr<SoundPlayer> soundPlayer;  // tests may set their own before first use
    std::unique_ptr<OutputMute> mute;
    QList<QComboBox *> soundSlots() const;     // the eight pop-ups in slot order
    void fillSoundPopUps();
    // Plays the sound that a slot's pop-up names, while sounds are on.
    void playSlot(QComboBox *slot);
    void playSlotAfresh(QComboBox *slot);      // stops it first when it still plays
    void playSound(const QString &title);      // by name, while sounds are on
    // Registers a slot's custom sound file; false when there is none to play.
    bool registerCustomSound(int slot, const QString &path);

    // ---- application delegate ----------------------------------------------
    bool application_openFile(MyApplication *application, const QString &path);
    // A second launch handed over its files, or asked us to come to the front.
    void handOver(const QStringList &files);

public:
    // ---- interface references (connected by the interface) -------------------
    // The main window.
    MyParentWindow *window = nullptr;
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
    MyTextField *displayString = nullptr;
    QGroupBox *switchBox = nullptr;
    MyTextView *findTextView = nullptr;
    QLineEdit *theTextField = nullptr;
    QWidget *viewString = nullptr;                          // the typing line
    QLabel *viewScroll = nullptr, *viewScrollPlus = nullptr;

    // Menu items; a whole menu is its menu action.
    QAction *menuAbout = nullptr, *menuCheck = nullptr, *menuPreferences = nullptr, *menuImport = nullptr,
            *menuPasteboard = nullptr, *menuSource = nullptr, *menuRepeatText = nullptr, *modeMenuI = nullptr,
            *modeMenuII = nullptr, *menuQuantityMain = nullptr, *menuQualityMain = nullptr,
            *menuAccuracyMain = nullptr, *menuPriority = nullptr, *menuFirst = nullptr, *menuPrev = nullptr,
            *menuNext = nullptr, *menuLast = nullptr, *menuOff = nullptr, *menuLev = nullptr, *menuSelect = nullptr,
            *menuCopy = nullptr, *menuPaste = nullptr, *menuRestore = nullptr, *menuTermSpace = nullptr,
            *menuTermLF = nullptr, *menuTermTab = nullptr, *menuMetronomeOff = nullptr,
            *menuSoundSetOFF = nullptr, *menuBackground = nullptr, *menuDrawer = nullptr,
            *menuShowToolbar = nullptr, *menuMini = nullptr;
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
    QComboBox *soundMetronome = nullptr, *soundSmile = nullptr, *soundBegin = nullptr, *soundEnd = nullptr,
              *soundRight = nullptr, *soundWrong = nullptr, *soundOn = nullptr, *soundOff = nullptr;
    QComboBox *factor = nullptr, *popStepperIncrement = nullptr, *rule_1 = nullptr, *rule_2 = nullptr,
              *rule_3 = nullptr, *rule_4 = nullptr, *rule_5 = nullptr, *runLogPath = nullptr;
    QButtonGroup *theMixedStringFont = nullptr, *stringChange = nullptr, *scrollingDirection = nullptr,
                 *resmarting = nullptr, *checkAtStartup = nullptr, *drawerClose = nullptr, *drawerDown = nullptr;
    QCheckBox *fitFont = nullptr, *windowIsTextured = nullptr, *reportCreate = nullptr;
    ColorWell *windowColorWell = nullptr, *screenColorWell = nullptr, *terminatorColorWell = nullptr;
    QColorDialog *theColorPanel = nullptr;

    // The drawer and what it holds.
    Drawer *drawer = nullptr;
    QWidget *drawerView = nullptr;
    QLabel *drawerColor = nullptr;
    QWidget *view = nullptr, *viewI = nullptr;              // the visual and the customisation keyboard

    // The customisation keyboard: display layer and click layer, 121 each.
    QList<KeyButton *> butTONS, butTOns;
    QSize drawerSize;
    MyWindow *wall = nullptr;                               // the background wall

    // Rest heights of the pointers (the lower ones jolt 2 px down, the upper ones 2 px up).
    float bottop = 0, botbot = 0, topbot = 0, toptop = 0;
    QColor theLightGray;

    // ---- version and special characters -------------------------------------
    QString theVersionNumber;
    QString bullet;
    QString sara_am;

    // ---- animation ---------------------------------------------------------
    float sec = 1.0f;
    float n = 30.0f;
    int16_t i = 0;

    // ---- exercise position -------------------------------------------------
    uint32_t pos = 0, pOs = 0, fileEnd = 0, returnTerminator = 0;
    int16_t stringNum = 0;
    int32_t levelInc = 0, ruleInc = 0, spaceInserted = 0;

    // ---- exercise counters (32-bit, so that hours of typing cannot wrap) -------
    int32_t mistakeSum = 0, characterSum = 0, characterSpeedSum = 0, brownString = 0, brownSum = 0;
    int32_t characterSumTot = 0, characterSpeedSumTot = 0, brownSumTot = 0;
    float clockSum = 0, clockSumTot = 0;

    int32_t jokerK = 49;
    int32_t countDown = 10;

    // ---- flags set at creation ----------------------------------------------
    bool mayOpenFile = true, restartFlag = true, sWitch = true, sparkle = true, changeFit = true,
         metronomeSwitch = true, firstInsertion = true;

    // ---- flags cleared at creation -------------------------------------------
    struct OneShot {
        bool closeDrawer = false, closeDrawerII = false, closeDrawerIII = false;
        bool openDrawer = false, openDrawerII = false, openDrawerIII = false;
    } oneShot;
    bool wasForcedToQuit = false, drop = false, hide = false,
         joker = false, lostCode = false, oval = false, first = false, lastString = false,
         drawerTouched = false, manageClock = false, contentIsHeaded = false, statistics = false,
         levelMenuOpenFlag = false, isHeaded = false, pasteboardFull = false, restoreDefaultSettingsFlag = false,
         inPasteboard = false, isWeb = false, isFound = false, factorChanged = false, inDock = false,
         fileInDock = false, levelChanged = false, levelEdited = false, levelModifying = false,
         incLevel = false;
    int32_t theSheet = 0;
    bool err = false;   // scratch flag for results nobody looks at

    // ---- texts ---------------------------------------------------------------
    QString currentKeyboardLayoutName, newKeyboardLayoutName, fileContents, layoutTitle, repeatContents;
    StyledText string, stringL, stringR;
    QString statAccuFileName;
    FontValue theFont;
    StyledText contentHeader;

    // ---- arrays ---------------------------------------------------------------
    QStringList titles;
    Level pasteboard;                       // the level copy buffer
    Levels increments, currentLevels, defaultLevels;

    // ---- settings --------------------------------------------------------------
    SettingsStore *theDefaults = nullptr;
    int16_t theStepperIncrementValue = 5;
    bool createReport = true;
    bool drawerOpen = true;
    uint32_t keyboard_type = 0x414E5349;    // 'ANSI'
    int32_t theFrequence = 40;
    float layouterInc = 0.5f;
    int32_t metronomeTakt = 3, metronomeTaktSum = 3;
    bool isProportional = true, scrolling = true, repeatText = false, isMainTextured = true;
    QStringList soundFiles;
    QDateTime initDate;
    int32_t theLevel = 4;
    int32_t theRule_1 = 5, theRule_2 = 1, theRule_3 = 3, theRule_4 = 10, theRule_5 = 0;
    QString runLogName;
    bool theDrawerClose = false, theDrawerOpen = true, scrollingHorizontally = true;
    QString memoRTF;
    bool resetToolbar = true, resmart = true, theFitFont = true;
    int32_t theFactor = 2;
    QColor theCyan;
    int32_t identifier = 0;                 // "LayoutNumber"

    // ---- timers ---------------------------------------------------------------
    QPointer<Timer> timer, blinker, layouter;

    // ---- the keyboard layout ---------------------------------------------------
    std::shared_ptr<KeyboardLayouts> layouts;             // the layout service (tests may set their own)
    std::shared_ptr<KeyTranslator> translator;           // the current layout's key translation
    LayoutMap layoutMap;                                 // the layout character map
    QString layoutIdentifier;                            // the layout the map was built for
    int32_t memIdentifier = 0;                           // its number at the last rebuild
    bool hebrew = false, arabic = false, thai = false, rightToLeft = false;

    // ---- fixed tables ----------------------------------------------------------
    std::array<uint8_t, 512> dead_keys{}, half_dead_keys{};
    std::array<uint16_t, 512> letU{};
    std::array<int16_t, 102> select{};
    int16_t top = 1;                        // used entries of select, [0] (Space) included
    std::array<int32_t, 102> stati{};       // wrong-key weights (32-bit: they cannot wrap)
    std::array<int32_t, 150> keys{};
    std::array<std::array<int32_t, 51>, 4> sumKey{}, misKey{};
    std::array<int16_t, 3> blinkButton{};
    std::array<int32_t, 9> saveIndex{};

    // ======== Each concern below keeps its own declarations in its own block. ========

    // ---- start-up sequence and appearance ----------------------------------------
    // (start-up)

    // ---- main window, wall, drawer and the closing animation -----------------------
    // (drawer)
public slots:
    void changeBackgrownd(QObject *sender);    // shows or hides the wall
    void toggleDrawer(QObject *sender);        // the drawer button and menu item
    void changeDrawerClose(QObject *sender);   // the two drawer preferences (radio matrices)
    void changeDrawerOpen(QObject *sender);
    void openWindow(QObject *sender);          // brings the main window back
    void term(QObject *sender);                // the Quit command: quit with the closing animation
    void qui(QObject *sender);                 // the second quit command, the same
    void changeMode(QObject *sender);          // clicks the edit button
    void closeDrawerII(QObject *sender);       // closing animation: closes the drawer or goes on

public:
    // The main window's delegate (MyParentWindow calls these).
    bool windowShouldZoom(QWidget *sender, const QRect &proposedFrame);   // toggles the wall; false
    bool windowShouldClose(QWidget *sender);                             // asks to terminate; false
    QSize windowWillResize(QWidget *sender, const QSize &proposedSize);   // the current frame size
    void windowDidBecomeKey(QWidget *keyWindow);                         // keeps the About window in front

    // The drawer's delegate (the drawer calls these by name, with itself).
    Q_INVOKABLE bool drawerShouldOpen(QObject *sender);
    Q_INVOKABLE bool drawerShouldClose(QObject *sender);
    Q_INVOKABLE QSize drawerWillResizeContents(QObject *sender, QSize proposedSize);
    Q_INVOKABLE void drawerDidOpen(QObject *sender);
    Q_INVOKABLE void drawerDidClose(QObject *sender);

    // The application's delegate (MyApplication and the main window call these).
    void applicationWillResignActive();
    void applicationWillHide();
    void applicationDidUnhide();
    void applicationWillBecomeActive();
    bool applicationShouldHandleReopen(MyApplication *application, bool hasVisibleWindows);   // false

    // The closing animation's timer stages.
    void closeDrawerI(Timer *sender);          // the line's slide-out
    void closeDrawerIV(Timer *sender);         // the main window's fade-out
    void closeDrawerV(Timer *sender);          // the wall's fade-out

    QRect memoFrame;                           // the main window's normal frame (height 297)
    uint32_t toP = 0;                          // keystrokes of the current line (pOs reaches it at the end)

    // ---- levels, line generation and the line on screen ----------------------------
    // (levels)

    // ---- typing, end of line and the housekeeping timer -----------------------------
    // (typing)

    // ---- quit and the settings save -------------------------------------------------
    // (quit)

private:
    void registerNotifications();
};

// The one controller of the running program (set while it exists).
Controller *theController();
