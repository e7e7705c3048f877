#include "app/Interface.h"

#include "views/AboutWindow.h"
#include "app/ControlWiring.h"
#include "app/Controller.h"
#include "app/Documents.h"
#include "app/Toolbar.h"
#include "app/UpdateCheckAndWebLinks.h"
#include "app/lessons/CustomiseMode.h"
#include "app/lessons/Lessons.h"
#include "app/PreferencesPanel.h"
#include "app/settings/SettingsKeeper.h"
#include "app/keyboards/KeyboardTypeChooser.h"
#include "app/keyboards/LineTerminator.h"
#include "app/record/SessionRecord.h"
#include "app/texts/SourceTextPanel.h"
#include "app/texts/TextImporter.h"
#include "app/keyboards/VisualKeyboards.h"
#include "app/quit/ClosingAnimation.h"
#include "app/window/WindowAndDrawer.h"
#include "app/typing/TypingSession.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/PromptField.h"
#include "app/SourceTextView.h"
#include "widgets/CloseRequests.h"
#include "widgets/Controls.h"
#include "widgets/ColorPanel.h"
#include "widgets/Drawer.h"
#include "widgets/TopLevelWindows.h"

#include "app/views/MainWindowView.h"
#include "views/ui_MainWindow.h"   // the form, for the wiring
#include "app/views/AboutView.h"
#include "app/views/HelpView.h"
#include "app/views/KeyboardTypeChooserView.h"
#include "app/views/LicenseView.h"
#include "app/views/PreferencesView.h"
#include "program/ToolbarModel.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QSpinBox>

// The windows' views, the main window's first: the panels are its children.
struct Interface::Forms {
    explicit Forms(ProgramState &state) : mainView(std::make_unique<MainWindowView>(state)) {}

    std::unique_ptr<MainWindowView> mainView;
    std::unique_ptr<AboutView> aboutView = std::make_unique<AboutView>();
    LicenseView licenseView{mainView->window()};
    HelpView helpView{mainView->window()};
    KeyboardTypeChooserView chooserView{mainView->window()};
    PreferencesView prefsView{mainView->window()};
    const Ui::MainWindow &main = mainView->ui();
    const Ui::AboutWindow &about = aboutView->ui();
    const Ui::LicensePanel &license = licenseView.ui();
    const Ui::HelpPanel &help = helpView.ui();
    const Ui::KeyboardTypeChooser &chooser = chooserView.ui();
    const Ui::PreferencesPanel &prefs = prefsView.form;
    Drawer *drawer = nullptr;
    QWidget *drawerView = nullptr;
    QLabel *drawerColor = nullptr;
    QWidget *visualKeyboard = nullptr, *customisationKeyboard = nullptr;
    QList<QWidget *> windows;
    QList<QButtonGroup *> matrices;

    ~Forms()
    {
        // The main window goes first (with the panels and the drawer), then the About window.
        mainView.reset();
        aboutView.reset();
    }
};

namespace {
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

Interface::Interface(Controller &c) : forms(std::make_unique<Forms>(c.programState()))
{
    makeWindows(c);
    makeDrawerContent();
    takeMainWindowControls(c);
    takeMenuItems(c);
    takePanelControls(c);
    takeDrawer(c);
    takeMatrices(c);
    wireButtons(c);
    wirePopUps(c);
    wireMenuItems(c);
}

void Interface::makeWindows(Controller &c)
{
    Forms &f = *forms;
    MainWindow *mainWindow = f.mainView->window();
    f.main.displayString->setProgramState(&c.programState());
    f.main.findTextView->setProgramState(&c.programState());
    f.main.displayString->setImportedText(&c.importedText());
    f.main.findTextView->setImportedText(&c.importedText());
    f.main.displayString->setSounds(&c.sounds());
    f.main.findTextView->setSounds(&c.sounds());
    mainWindow->setKeyServices(&c.settings(), &c.keyboardLayout(), &c.sounds());
    f.drawer = new Drawer(mainWindow);
    f.windows = {mainWindow,          f.aboutView->window(), f.licenseView.window(), f.helpView.window(),
                 f.chooserView.window(), f.prefsView.window(), f.drawer};
    for (QWidget *w : f.windows) {
        if (w == mainWindow || w == f.drawer)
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
    Forms &f = *forms;
    f.drawer->setFixedSize(685, 275);
    f.drawerView = f.drawer->contentView();
    f.drawerView->setGeometry(0, 0, 685, 275);
    f.drawerColor = new QLabel(f.drawerView);
    f.drawerColor->setObjectName(QStringLiteral("drawerColor"));
    f.drawerColor->setGeometry(0, 0, 685, 275);
    f.drawerColor->setAutoFillBackground(true);
    f.visualKeyboard = new QWidget(f.drawerView);
    f.visualKeyboard->setObjectName(QStringLiteral("view"));
    f.visualKeyboard->setGeometry(0, 0, 685, 275);
    f.visualKeyboard->setToolTip(QStringLiteral("This virtual keyboard is suited for visual orientation, each finger moves within its own zone of buttons"));
    f.customisationKeyboard = new QWidget(f.drawerView);
    f.customisationKeyboard->setObjectName(QStringLiteral("viewI"));
    f.customisationKeyboard->setGeometry(0, 0, 685, 275);
    f.customisationKeyboard->hide();
}

// The main window's controls and fields.
void Interface::takeMainWindowControls(Controller &c)
{
    Forms &f = *forms;
    const Ui::MainWindow &m = f.main;
    c.views_ = Views{.main = f.mainView.get(),
                     .preferences = &f.prefsView,
                     .about = f.aboutView.get(),
                     .license = &f.licenseView,
                     .help = &f.helpView,
                     .chooser = &f.chooserView};
    c.window = f.mainView->window();
    c.levelMenu = m.levelMenu;
    c.editButton = m.editButton;
    c.drawerButton = m.drawerButton;
    c.showSourceButton = m.showSourceButton;
    c.showSourceTitle = m.showSourceTitle;
    c.displayString = m.displayString;
    c.findTextView = m.findTextView;
}

// The main window's menu items, and each whole menu as its menu action.
void Interface::takeMenuItems(Controller &c)
{
    const Ui::MainWindow &m = forms->main;
    const struct { QAction *Controller::*field; QAction *item; } items[] = {
        {&Controller::menuAbout, m.menuAbout},
        {&Controller::menuCheck, m.menuCheck},
        {&Controller::menuPreferences, m.menuPreferences},
        {&Controller::menuImport, m.menuImport},
        {&Controller::menuPasteboard, m.menuPasteboard},
        {&Controller::menuSource, m.menuSource},
        {&Controller::menuRepeatText, m.menuRepeatText},
        {&Controller::menuAbandonText, m.menuAbandonText},
        {&Controller::modeMenuI, m.modeMenuI},
        {&Controller::modeMenuII, m.modeMenuII},
        {&Controller::menuQuantityMain, m.menuQuantityMain},
        {&Controller::menuQualityMain, m.menuQualityMain},
        {&Controller::menuAccuracyMain, m.menuAccuracyMain},
        {&Controller::menuPriority, m.menuPriority},
        {&Controller::menuFirst, m.menuFirst},
        {&Controller::menuPrev, m.menuPrev},
        {&Controller::menuNext, m.menuNext},
        {&Controller::menuLast, m.menuLast},
        {&Controller::menuOff, m.menuOff},
        {&Controller::menuLev, m.menuLev},
        {&Controller::menuSelect, m.menuSelect},
        {&Controller::menuCopy, m.menuCopy},
        {&Controller::menuPaste, m.menuPaste},
        {&Controller::menuRestore, m.menuRestore},
        {&Controller::menuTermSpace, m.menuTermSpace},
        {&Controller::menuTermLF, m.menuTermLF},
        {&Controller::menuTermTab, m.menuTermTab},
        {&Controller::menuMetronomeOff, m.menuMetronomeOff},
        {&Controller::menuSoundSetOFF, m.menuSoundSetOFF},
        {&Controller::menuBackground, m.menuBackground},
        {&Controller::menuDrawer, m.menuDrawer},
        {&Controller::menuShowToolbar, m.menuShowToolbar},
        {&Controller::menuMini, m.menuMini},
        {&Controller::menuKeyboardType, m.menuKeyboardType},
        {&Controller::modeMenu, m.modeMenuMenu->menuAction()},
        {&Controller::menuFile, m.menuFileMenu->menuAction()},
        {&Controller::menuLevel, m.menuLevelMenu->menuAction()},
        {&Controller::menuHandling, m.menuHandlingMenu->menuAction()},
        {&Controller::menuShowHide, m.menuShowHideMenu->menuAction()},
        {&Controller::windowMenu, m.windowMenuMenu->menuAction()},
        {&Controller::menuMisc, m.menuMiscMenu->menuAction()},
    };
    for (const auto &i : items)
        c.*i.field = i.item;
}

// The panels' controls: the About window, the agreement, help, the chooser
// and the preferences.
void Interface::takePanelControls(Controller &c)
{
    Forms &f = *forms;

    const Ui::PreferencesPanel &p = f.prefs;
    c.sounds().connectControls({p.soundMetronome, p.soundSmile, p.soundBegin, p.soundEnd, p.soundRight,
                                p.soundWrong, p.soundOn, p.soundOff},
                               f.main.menuSoundSetOFF, f.main.muteButton, f.mainView->window());
}

// The drawer and the keyboards' places in it.
void Interface::takeDrawer(Controller &c)
{
    Forms &f = *forms;
    c.drawer = f.drawer;
    c.drawerView = f.drawerView;
    c.drawerColor = f.drawerColor;
    c.view = f.visualKeyboard;
    c.viewI = f.customisationKeyboard;
    c.windowAndDrawer().connectWindowAndDrawer();
}

// Matrices: the cells' "tag" properties become the group's ids; a click on a
// cell calls the matrix's handler with the matrix as sender.  The metronome's
// matrix calls none: the metronome reads its selected cell on each beat.
void Interface::takeMatrices(Controller &c)
{
    Forms &f = *forms;
    const struct { QButtonGroup *group; const char *name; void (PreferencesPanel::*handler)(QObject *); } matrices[] = {
        {f.main.metronome, "metronome", nullptr},
        {f.prefs.theMixedStringFont, "theMixedStringFont", &PreferencesPanel::changeFontType},
        {f.prefs.stringChange, "stringChange", &PreferencesPanel::changeStringChange},
        {f.prefs.scrollingDirection, "scrollingDirection", &PreferencesPanel::changeScrollingDirection},
        {f.prefs.resmarting, "resmarting", &PreferencesPanel::changeResmart},
        {f.prefs.checkAtStartup, "checkAtStartup", &PreferencesPanel::changeCheckAtStartup}};
    const struct { QButtonGroup *group; const char *name; void (WindowAndDrawer::*handler)(QObject *); } drawerMatrices[] = {
        {f.prefs.drawerClose, "drawerClose", &WindowAndDrawer::changeDrawerClose},
        {f.prefs.drawerDown, "drawerDown", &WindowAndDrawer::changeDrawerOpen}};
    const auto takeMatrix = [&f](QButtonGroup *group, const char *name, auto &owner, auto handler) {
        group->setObjectName(QLatin1String(name));
        for (QAbstractButton *cell : group->buttons())
            group->setId(cell, cell->property("tag").toInt());
        f.matrices.append(group);
        if (handler)
            ControlWiring::wire(group, &QButtonGroup::idClicked, owner, handler);
    };
    for (const auto &m : matrices)
        takeMatrix(m.group, m.name, c.preferencesPanel(), m.handler);
    for (const auto &m : drawerMatrices)
        takeMatrix(m.group, m.name, c.windowAndDrawer(), m.handler);
}

// Buttons and check boxes, and the metronome's stepper and field.  The colour
// wells are not among them: a click makes a well the one the colour panel
// feeds, and the housekeeping tick hands the active well's colour on.
void Interface::wireButtons(Controller &c)
{
    Forms &f = *forms;
    ControlWiring::wire(f.prefs.restoreDefaults, &QAbstractButton::clicked, c.settingsKeeper(),
                        &SettingsKeeper::restoreDefaultSettings);
    const struct { QAbstractButton *button; void (PreferencesPanel::*handler)(QObject *); } preferencesButtons[] = {
        {f.prefs.windowIsTextured, &PreferencesPanel::makeWindowTextured},
        {f.prefs.screenColorDefault, &PreferencesPanel::setFullscreenColorDefault},
        {f.prefs.terminatorColorDefault, &PreferencesPanel::setTerminatorColorDefault},
        {f.prefs.fontButton, &PreferencesPanel::orderFrontTheFontPanel},
        {f.prefs.defaultFontButton, &PreferencesPanel::restoreDefaultFont},
        {f.prefs.fitFont, &PreferencesPanel::changeFitFont},
    };
    for (const auto &b : preferencesButtons)
        ControlWiring::wire(b.button, &QAbstractButton::clicked, c.preferencesPanel(), b.handler);
    const struct { QAbstractButton *button; void (SessionRecord::*handler)(QObject *); } recordButtons[] = {
        {f.prefs.reportCreate, &SessionRecord::changeReport},
        {f.prefs.resetHistoryButton, &SessionRecord::resetHistory},
    };
    for (const auto &b : recordButtons)
        ControlWiring::wire(b.button, &QAbstractButton::clicked, c.sessionRecord(), b.handler);
    const struct { QAbstractButton *button; void (SourceTextPanel::*handler)(QObject *); } sourceTextButtons[] = {
        {f.main.theRoundButton, &SourceTextPanel::findApply},
        {f.main.showSourceButton, &SourceTextPanel::sourceTextStart},
    };
    for (const auto &b : sourceTextButtons)
        ControlWiring::wire(b.button, &QAbstractButton::clicked, c.sourceTextPanel(), b.handler);
    const struct { QAbstractButton *button; void (KeyboardTypeChooser::*handler)(QObject *); } chooserButtons[] = {
        {f.chooser.ansiButton, &KeyboardTypeChooser::ansi},
        {f.chooser.isoButton, &KeyboardTypeChooser::iso},
        {f.chooser.jisButton, &KeyboardTypeChooser::jis},
    };
    for (const auto &b : chooserButtons)
        ControlWiring::wire(b.button, &QAbstractButton::clicked, c.keyboardTypeChooser(), b.handler);
    const struct { QAbstractButton *button; void (Sounds::*handler)(QObject *); } soundButtons[] = {
        {f.main.muteButton, &Sounds::switchOnOrOff},
        {f.prefs.soundPageButton, &Sounds::openSoundSearch},
    };
    for (const auto &b : soundButtons)
        ControlWiring::wire(b.button, &QAbstractButton::clicked, c.sounds(), b.handler);
    const struct { QAbstractButton *button; void (Documents::*handler)(QObject *); } documentButtons[] = {
        {f.license.licenseSaveButton, &Documents::saveAgreement},
        {f.license.licenseAcceptButton, &Documents::acceptAgreement},
    };
    for (const auto &b : documentButtons)
        ControlWiring::wire(b.button, &QAbstractButton::clicked, c.documents(), b.handler);
    ControlWiring::wire(f.main.editButton, &QAbstractButton::clicked, c.customiseMode(), &CustomiseMode::customize);
    ControlWiring::wire(f.main.drawerButton, &QAbstractButton::clicked, c.windowAndDrawer(), &WindowAndDrawer::toggleDrawer);
    ControlWiring::wire(f.main.theSwitch, &QAbstractButton::clicked, c.typingSession(), &TypingSession::changeLayout);
    // A close request on a panel the start-up waits for.
    for (QDialog *panel : {f.licenseView.window(), f.chooserView.window()})
        ControlWiring::wire(CloseRequests::of(panel), &CloseRequests::closeRequested, c.keyboardTypeChooser(),
                            &KeyboardTypeChooser::closeWaitingPanel, panel);
    ControlWiring::wire(f.main.metronomeStepper, &Stepper::stepped, c.housekeeping(), &Housekeeping::controlDidChange);
    ControlWiring::wire(f.main.metronomeInput, &QSpinBox::editingFinished, c.housekeeping(),
                        &Housekeeping::controlDidChange);
}

// Pop-ups: the items carry the tags of the "tags" property; choosing an item
// calls the pop-up's handler with the pop-up as sender.
void Interface::wirePopUps(Controller &c)
{
    Forms &f = *forms;
    PopUp::takeTagsFromProperty(f.prefs.factor);
    ControlWiring::wire(f.prefs.factor, &QComboBox::activated, c.preferencesPanel(), &PreferencesPanel::changeFactor);
    PopUp::takeTagsFromProperty(f.prefs.runLogPath);
    ControlWiring::wire(f.prefs.runLogPath, &QComboBox::activated, c.sessionRecord(),
                        &SessionRecord::customizeRunLogName);
    const struct { QComboBox *popUp; void (Lessons::*handler)(QObject *); } lessonPopUps[] = {
        {f.main.levelMenu, &Lessons::changeLevel},
        {f.prefs.rule_1, &Lessons::changeLinesBeforeMovingUp},
        {f.prefs.rule_2, &Lessons::changeMostMistakesInGoodLine},
        {f.prefs.rule_3, &Lessons::changeGoodLinesToMoveUp},
        {f.prefs.rule_4, &Lessons::changeLinesBeforeMovingDown},
        {f.prefs.rule_5, &Lessons::changeSpeedToMoveUp},
    };
    for (const auto &p : lessonPopUps) {
        PopUp::takeTagsFromProperty(p.popUp);
        ControlWiring::wire(p.popUp, &QComboBox::activated, c.lessons(), p.handler);
    }
    // The sound slots' pop-ups, in slot order.
    const struct { QComboBox *popUp; void (Sounds::*handler)(QObject *); } soundPopUps[] = {
        {f.prefs.soundMetronome, &Sounds::choose},
        {f.prefs.soundSmile, &Sounds::choose},
        {f.prefs.soundBegin, &Sounds::choose},
        {f.prefs.soundEnd, &Sounds::choose},
        {f.prefs.soundRight, &Sounds::choose},
        {f.prefs.soundWrong, &Sounds::choose},
        {f.prefs.soundOn, &Sounds::choose},
        {f.prefs.soundOff, &Sounds::choose},
    };
    for (const auto &p : soundPopUps) {
        PopUp::takeTagsFromProperty(p.popUp);
        ControlWiring::wire(p.popUp, &QComboBox::activated, c.sounds(), p.handler);
    }
    PopUp::takeTagsFromProperty(f.prefs.popStepperIncrement);
    ControlWiring::wire(f.prefs.popStepperIncrement, &QComboBox::activated, c.housekeeping(),
                        &Housekeeping::tuneTheStepperIncrementValue);
    PopUp::takeTagsFromProperty(f.main.priorityMenu);
    ControlWiring::wire(f.main.priorityMenu, &QComboBox::activated, c.typingSession(),
                        &TypingSession::changeTypingPriority);
}

// Menu items act only while they and their menus are enabled; their shortcuts
// work in every window of the program, as a menu bar's do.
void Interface::wireMenuItems(Controller &c)
{
    const Ui::MainWindow &m = forms->main;
    const struct { QAction *item; void (PreferencesPanel::*handler)(QObject *); } preferencesItems[] = {
        {m.menuPreferences, &PreferencesPanel::setPrefs},
        {m.menuLevelTab, &PreferencesPanel::selectLevelTab},
        {m.menuSoundTab, &PreferencesPanel::selectSoundTab},
        {m.menuRepeatText, &PreferencesPanel::changeRepeatText},
        {m.menuPriority, &PreferencesPanel::priorityMenuOpen},
    };
    const struct { QAction *item; void (TextImporter::*handler)(QObject *); } importItems[] = {
        {m.menuImport, &TextImporter::openDocument},
        {m.menuPasteboard, &TextImporter::pasteClipboardTextFromMenu},
        {m.menuAbandonText, &TextImporter::abandonText},
    };
    // The terminator's items: the item's tag names the key.
    QAction *const terminatorItems[] = {m.menuTermSpace, m.menuTermLF, m.menuTermTab};
    const struct { QAction *item; void (Documents::*handler)(QObject *); } documentItems[] = {
        {m.menuAbout, &Documents::showAbout},
        {m.menuHowTo, &Documents::showRTF},
        {m.menuLicense, &Documents::showRTF},
        {m.menuAcknowledgements, &Documents::showRTF},
    };
    const struct { QAction *item; void (UpdateCheckAndWebLinks::*handler)(QObject *); } linkItems[] = {
        {m.menuCheck, &UpdateCheckAndWebLinks::checkForUpdates},
        {m.menuProductPage, &UpdateCheckAndWebLinks::goToProductPage},
        {m.menuCatalogue, &UpdateCheckAndWebLinks::goToProductPage},
        {m.menuMail, &UpdateCheckAndWebLinks::copySupportAddress},
    };
    const struct { QAction *item; void (Lessons::*handler)(QObject *); } lessonItems[] = {
        {m.menuFirst, &Lessons::levelFirst},
        {m.menuPrev, &Lessons::levelPrevious},
        {m.menuNext, &Lessons::levelNext},
        {m.menuLast, &Lessons::levelLast},
        {m.menuOff, &Lessons::levelOff},
        {m.menuLev, &Lessons::levelMenuOpen},
        {m.menuSelect, &Lessons::selectAll},
        {m.menuCopy, &Lessons::levelCopy},
        {m.menuPaste, &Lessons::levelPaste},
        {m.menuRestore, &Lessons::restoreDefaultLevels},
    };
    const struct { QAction *item; void (Sounds::*handler)(QObject *); } soundItems[] = {
        {m.menuSoundSetOFF, &Sounds::switchFromMenu},
    };
    const struct { QAction *item; void (WindowAndDrawer::*handler)(QObject *); } windowItems[] = {
        {m.menuBackground, &WindowAndDrawer::toggleWall},
        {m.menuDrawer, &WindowAndDrawer::toggleDrawer},
        {m.menuMini, &WindowAndDrawer::miniaturize},
        {m.menuOpenWindow, &WindowAndDrawer::openWindow},
    };
    // The Quit and Close commands are the same command.
    QAction *const quitItems[] = {m.menuQuit, m.menuClose};
    // The mode menu's items click the edit button.
    QAction *const modeItems[] = {m.modeMenuI, m.modeMenuII};
    const struct { QAction *item; void (TypingSession::*handler)(QObject *); } typingSessionItems[] = {
        {m.menuQuantityMain, &TypingSession::changeTypingPriority},
        {m.menuQualityMain, &TypingSession::changeTypingPriority},
        {m.menuAccuracyMain, &TypingSession::changeTypingPriority},
    };
    QList<QAction *> menuItems;
    const auto wireItem = [&menuItems](QAction *item, auto &owner, auto handler) {
        item->setShortcutContext(Qt::ApplicationShortcut);
        ControlWiring::wire(item, &QAction::triggered, owner, handler, nullptr, [item] { return isReachable(item); });
        menuItems.append(item);
    };
    for (const auto &i : preferencesItems)
        wireItem(i.item, c.preferencesPanel(), i.handler);
    for (const auto &i : importItems)
        wireItem(i.item, c.textImporter(), i.handler);
    wireItem(m.menuSource, c.sourceTextPanel(), &SourceTextPanel::sourceTextStart);
    for (QAction *item : terminatorItems)
        wireItem(item, c.lineTerminator(), &LineTerminator::changeStringTerminator);
    wireItem(m.menuKeyboardType, c.keyboardTypeChooser(), &KeyboardTypeChooser::chooseKeyboardType);
    for (const auto &i : lessonItems)
        wireItem(i.item, c.lessons(), i.handler);
    for (const auto &i : soundItems)
        wireItem(i.item, c.sounds(), i.handler);
    for (const auto &i : windowItems)
        wireItem(i.item, c.windowAndDrawer(), i.handler);
    for (QAction *item : quitItems)
        wireItem(item, c.closingAnimation(), &ClosingAnimation::quit);
    for (QAction *item : modeItems)
        wireItem(item, c.customiseMode(), &CustomiseMode::changeMode);
    for (const auto &i : documentItems)
        wireItem(i.item, c.documents(), i.handler);
    for (const auto &i : linkItems)
        wireItem(i.item, c.updateCheckAndWebLinks(), i.handler);
    wireItem(m.menuShowToolbar, c.toolbar(), &Toolbar::toggle);
    for (const auto &i : typingSessionItems)
        wireItem(i.item, c.typingSession(), i.handler);
    wireItem(m.menuMetronomeOff, c.housekeeping(), &Housekeeping::setMetronomeOff);
    Application::shareShortcutsWithEveryWindow(menuItems, m.menuQuit, forms->mainView->window());

    // The keyboard type can be answered again only where the model does not name it.
    QObject::connect(m.menuShowHideMenu, &QMenu::aboutToShow, m.menuKeyboardType,
                     [&c, item = m.menuKeyboardType] { item->setEnabled(!c.keyboardLayout().typeNamedByModel()); });
}

void Interface::setUpColourPanel()
{
    QColorDialog *panel = ColorPanel::shared();
    panel->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    ColorPanel::showOpacity(false);
    panel->move(0, 0);
    panel->resize(300, 600);
}

// The toolbar's items, made when the toolbar is built or rearranged.
void Interface::wireToolbarItem(Controller &c, QAction *item, const QString &identifier)
{
    using namespace ToolbarModel;
    const auto wireIf = [item, &identifier](const QString &itemIdentifier, auto &owner, auto handler) {
        if (itemIdentifier == identifier)
            ControlWiring::wire(item, &QAction::triggered, owner, handler);
    };
    const struct { const QString &identifier; void (TextImporter::*handler)(QObject *); } importItems[] = {
        {PasteToolbarItemIdentifier, &TextImporter::pasteClipboardText},
        {TextToolbarItemIdentifier, &TextImporter::openDocument},
    };
    const struct { const QString &identifier; void (Documents::*handler)(QObject *); } documentItems[] = {
        {CheckMarkToolbarItemIdentifier, &Documents::showRTF},
    };
    const struct { const QString &identifier; void (UpdateCheckAndWebLinks::*handler)(QObject *); } linkItems[] = {
        {DonateToolbarItemIdentifier, &UpdateCheckAndWebLinks::offerDonation},
    };
    for (const auto &i : importItems)
        wireIf(i.identifier, c.textImporter(), i.handler);
    for (const auto &i : documentItems)
        wireIf(i.identifier, c.documents(), i.handler);
    for (const auto &i : linkItems)
        wireIf(i.identifier, c.updateCheckAndWebLinks(), i.handler);
    wireIf(CheckInBoxToolbarItemIdentifier, c.visualKeyboards(), &VisualKeyboards::toAddLayout);
}

Interface::~Interface() = default;

QList<QWidget *> Interface::windows() const { return forms->windows; }
