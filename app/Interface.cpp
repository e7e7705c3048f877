#include "app/Interface.h"

#include "views/AboutWindow.h"
#include "app/ControlWiring.h"
#include "app/Controller.h"
#include "app/Documents.h"
#include "app/Toolbar.h"
#include "app/UpdateCheckAndWebLinks.h"
#include "app/lessons/CustomiseMode.h"
#include "app/lessons/Lessons.h"
#include "app/lessons/LevelBook.h"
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
#include "app/typing/SessionInterruption.h"
#include "app/typing/TypingSession.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/PromptField.h"
#include "app/SourceTextView.h"
#include "widgets/CloseRequests.h"
#include "widgets/Controls.h"
#include "widgets/Drawer.h"
#include "widgets/TopLevelWindows.h"

#include "app/views/DrawerView.h"
#include "app/views/MainWindowView.h"
#include "app/views/AboutView.h"
#include "app/views/HelpView.h"
#include "app/views/KeyboardTypeChooserView.h"
#include "app/views/LicenseView.h"
#include "app/views/PreferencesView.h"
// The forms, for the wiring.
#include "views/ui_AboutWindow.h"
#include "views/ui_HelpPanel.h"
#include "views/ui_KeyboardTypeChooser.h"
#include "views/ui_LicensePanel.h"
#include "views/ui_MainWindow.h"
#include "views/ui_PreferencesPanel.h"
#include "platform/KeyboardType.h"
#include "program/ToolbarModel.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QSpinBox>

#include <initializer_list>
#include <type_traits>

// The windows' views, the main window's first: the panels are its children.
struct Interface::Forms {
    explicit Forms(ProgramState &state) : mainView(std::make_unique<MainWindowView>(state)) {}

    std::unique_ptr<MainWindowView> mainView;
    std::unique_ptr<AboutView> aboutView = std::make_unique<AboutView>();
    LicenseView licenseView{mainView->window()};
    HelpView helpView{mainView->window()};
    KeyboardTypeChooserView chooserView{mainView->window()};
    PreferencesView prefsView{mainView->window()};
    DrawerView drawerView{mainView->window()};
    const Ui::MainWindow &main = mainView->ui();
    const Ui::AboutWindow &about = aboutView->ui();
    const Ui::LicensePanel &license = licenseView.ui();
    const Ui::HelpPanel &help = helpView.ui();
    const Ui::KeyboardTypeChooser &chooser = chooserView.ui();
    const Ui::PreferencesPanel &prefs = prefsView.ui();
    QList<QWidget *> windows;

    ~Forms()
    {
        // The main window goes first (with the panels and the drawer), then the About window.
        mainView.reset();
        aboutView.reset();
    }
};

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
    takeMainWindowControls(c);
    takePanelControls(c);
    takeDrawer(c);
    takeMatrices(c);
    wireOnOffPreferences(c);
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
    mainWindow->setKeyServices(&c.settings(), &c.keyboardLayout(), &c.sounds(), &f.drawerView);
    f.windows = {mainWindow,          f.aboutView->window(), f.licenseView.window(), f.helpView.window(),
                 f.chooserView.window(), f.prefsView.window(), f.drawerView.window()};
    for (QWidget *w : f.windows) {
        if (w == mainWindow || w == f.drawerView.window())
            w->setFixedSize(w->size());
        else
            TopLevelWindows::makeFixedSizeDialog(w);
    }
    mainWindow->centralWidget()->setFixedSize(685, 297);
    mainWindow->setFixedSize(mainWindow->sizeHint().expandedTo(QSize(685, 297)));
}

// The windows' views, handed to the parts the controller makes.
void Interface::takeMainWindowControls(Controller &c)
{
    Forms &f = *forms;
    c.views_ = Views{.main = f.mainView.get(),
                     .preferences = &f.prefsView,
                     .about = f.aboutView.get(),
                     .license = &f.licenseView,
                     .help = &f.helpView,
                     .chooser = &f.chooserView,
                     .drawer = &f.drawerView};
    f.mainView->followSettings(c.settingsChanges());
    f.prefsView.followSettings(c.settingsChanges());
    // The drawer's colour field, which the view's intents paint.
    f.mainView->reachDrawer(f.drawerView.colourField(), f.drawerView.content());
}

// The panels' controls: the About window, the agreement, help, the chooser
// and the preferences.
void Interface::takePanelControls(Controller &c)
{
    c.sounds().followPopUps();
}

// The drawer and the keyboards' places in it.
void Interface::takeDrawer(Controller &c)
{
    c.windowAndDrawer().connectWindowAndDrawer();
    // The settings' level "OFF" follows the keys lit on the customisation
    // keyboard (while the lessons are there, so is their level book).
    forms->drawerView.followKeySelection([lessons = QPointer<Lessons>(&c.lessons()), levelBook = &c.levelBook()] {
        if (lessons)
            levelBook->showLevelOff();
    });
}

// Matrices: the cells' "tag" properties become their group's ids, in the
// main window's form (the metronome's matrix, which calls no handler: the
// metronome reads its selected cell on each beat) and in the preferences'
// (the on/off preferences' matrices).
void Interface::takeMatrices(Controller &)
{
    Forms &f = *forms;
    for (QWidget *form : std::initializer_list<QWidget *>{f.mainView->window(), f.prefsView.window()})
        for (QButtonGroup *matrix : form->findChildren<QButtonGroup *>(Qt::FindDirectChildrenOnly))
            for (QAbstractButton *cell : matrix->buttons())
                matrix->setId(cell, cell->property("tag").toInt());
}

// The on/off preferences, all alike: a click on the check box (or a matrix's
// cell) hands the preference as the control shows it to the panel's handler,
// which sets the setting.  Those whose click does more are wired to their own
// handlers with the buttons (which replaces this wiring).
void Interface::wireOnOffPreferences(Controller &c)
{
    const PreferencesView &preferences = forms->prefsView;
    for (const PreferencesView::OnOff &row : PreferencesView::onOffPreferences()) {
        const auto choice = [&preferences, setting = row.setting] { return preferences.onOffChoice(setting); };
        QObject *control = preferences.control(row.setting);
        if (auto *matrix = qobject_cast<QButtonGroup *>(control))
            ControlWiring::wire(matrix, &QButtonGroup::idClicked, c.preferencesPanel(), &PreferencesPanel::changeOnOff, choice);
        else if (auto *box = qobject_cast<QAbstractButton *>(control))
            ControlWiring::wire(box, &QAbstractButton::clicked, c.preferencesPanel(), &PreferencesPanel::changeOnOff, choice);
    }
}

// Buttons and check boxes, and the metronome's stepper and field.  The colour
// wells are not among them: a click makes a well the one the colour panel
// feeds, and the housekeeping tick hands the active well's colour on.
void Interface::wireButtons(Controller &c)
{
    Forms &f = *forms;
    ControlWiring::wire(f.prefs.restoreDefaults, &QAbstractButton::clicked, c.preferencesPanel(),
                        &PreferencesPanel::restoreDefaultSettings);
    const struct { QAbstractButton *button; void (PreferencesPanel::*handler)(); } preferencesButtons[] = {
        {f.prefs.windowIsTextured, &PreferencesPanel::makeWindowTextured},
        {f.prefs.screenColorDefault, &PreferencesPanel::setFullscreenColorDefault},
        {f.prefs.terminatorColorDefault, &PreferencesPanel::setTerminatorColorDefault},
        {f.prefs.fontButton, &PreferencesPanel::orderFrontTheFontPanel},
        {f.prefs.defaultFontButton, &PreferencesPanel::restoreDefaultFont},
        {f.prefs.fitFont, &PreferencesPanel::changeFitFont},
    };
    for (const auto &b : preferencesButtons)
        ControlWiring::wire(b.button, &QAbstractButton::clicked, c.preferencesPanel(), b.handler);
    const struct { QAbstractButton *button; void (SessionRecord::*handler)(); } recordButtons[] = {
        {f.prefs.reportCreate, &SessionRecord::changeReport},
        {f.prefs.resetHistoryButton, &SessionRecord::resetHistory},
    };
    for (const auto &b : recordButtons)
        ControlWiring::wire(b.button, &QAbstractButton::clicked, c.sessionRecord(), b.handler);
    const struct { QAbstractButton *button; void (SourceTextPanel::*handler)(); } sourceTextButtons[] = {
        {f.main.theRoundButton, &SourceTextPanel::findApply},
        {f.main.showSourceButton, &SourceTextPanel::sourceTextStart},
    };
    for (const auto &b : sourceTextButtons)
        ControlWiring::wire(b.button, &QAbstractButton::clicked, c.sourceTextPanel(), b.handler);
    // The chooser's buttons answer their keyboard type.
    const struct { QAbstractButton *button; uint32_t type; } chooserButtons[] = {
        {f.chooser.ansiButton, KeyboardType::ansi},
        {f.chooser.isoButton, KeyboardType::iso},
        {f.chooser.jisButton, KeyboardType::jis},
    };
    for (const auto &b : chooserButtons)
        ControlWiring::wire(b.button, &QAbstractButton::clicked, c.keyboardTypeChooser(), &KeyboardTypeChooser::chooseType,
                            b.type);
    const struct { QAbstractButton *button; void (Sounds::*handler)(); } soundButtons[] = {
        {f.main.muteButton, &Sounds::switchOnOrOff},
        {f.prefs.soundPageButton, &Sounds::openSoundSearch},
    };
    for (const auto &b : soundButtons)
        ControlWiring::wire(b.button, &QAbstractButton::clicked, c.sounds(), b.handler);
    const struct { QAbstractButton *button; void (Documents::*handler)(); } documentButtons[] = {
        {f.license.licenseSaveButton, &Documents::saveAgreement},
        {f.license.licenseAcceptButton, &Documents::acceptAgreement},
    };
    for (const auto &b : documentButtons)
        ControlWiring::wire(b.button, &QAbstractButton::clicked, c.documents(), b.handler);
    ControlWiring::wire(f.main.editButton, &QAbstractButton::clicked, c.customiseMode(), &CustomiseMode::customize);
    ControlWiring::wire(f.main.drawerButton, &QAbstractButton::clicked, c.windowAndDrawer(), &WindowAndDrawer::toggleDrawer);
    ControlWiring::wire(f.main.theSwitch, &QAbstractButton::clicked, c.sessionInterruption(), &SessionInterruption::changeLayout);
    // A close request on a panel the start-up waits for.
    using WaitingPanel = KeyboardTypeChooser::WaitingPanel;
    const struct { QDialog *window; WaitingPanel panel; } waitingPanels[] = {
        {f.licenseView.window(), WaitingPanel::Agreement},
        {f.chooserView.window(), WaitingPanel::Chooser},
    };
    for (const auto &p : waitingPanels)
        ControlWiring::wire(CloseRequests::of(p.window), &CloseRequests::closeRequested, c.keyboardTypeChooser(),
                            &KeyboardTypeChooser::closeWaitingPanel, p.panel);
    // The metronome's stepper and field hand on the frequency they hold.
    ControlWiring::wire(f.main.metronomeStepper, &Stepper::stepped, c.housekeeping(), &Housekeeping::controlDidChange,
                        [stepper = f.main.metronomeStepper] { return stepper->value(); });
    ControlWiring::wire(f.main.metronomeInput, &QSpinBox::editingFinished, c.housekeeping(),
                        &Housekeeping::controlDidChange, [field = f.main.metronomeInput] { return field->value(); });
    // The fields: only the user's own changes of the source view's text reach
    // its handler; a file dropped on the prompt is imported.
    QObject::connect(f.main.findTextView, &SourceTextView::textDidChange, &c.textImporter(),
                     &TextImporter::textDidChange);
    QObject::connect(f.main.displayString, &PromptField::fileDropped, &c.textImporter(),
                     [&c] { c.textImporter().loadText(TextOrigin::Dropped); });
}

// Pop-ups: the items carry the tags of the "tags" property; choosing an item
// calls the pop-up's handler (with the pop-up as sender, or with the tag of
// the item chosen).
void Interface::wirePopUps(Controller &c)
{
    Forms &f = *forms;
    const PreferencesView &preferences = f.prefsView;
    PopUp::takeTagsFromProperty(f.prefs.factor);
    ControlWiring::wire(f.prefs.factor, &QComboBox::activated, c.preferencesPanel(), &PreferencesPanel::changeFactor,
                        [&preferences] { return preferences.selectedFactor(); });
    PopUp::takeTagsFromProperty(f.prefs.runLogPath);
    ControlWiring::wire(f.prefs.runLogPath, &QComboBox::activated, c.sessionRecord(),
                        &SessionRecord::customizeRunLogName,
                        [&chooser = f.prefsView] { return SessionRecord::RunLogItem(chooser.selectedRunLogItem()); });
    // The level pop-up: the user's pick changes the level.
    PopUp::takeTagsFromProperty(f.main.levelMenu);
    ControlWiring::wire(f.main.levelMenu, &QComboBox::activated, c.lessons(), &Lessons::changeLevel,
                        Lessons::Origin::Pick);
    // The level-advance rules (1 to 5).
    const struct { QComboBox *popUp; int rule; void (Lessons::*handler)(int tag); } rulePopUps[] = {
        {f.prefs.rule_1, 1, &Lessons::changeLinesBeforeMovingUp},
        {f.prefs.rule_2, 2, &Lessons::changeMostMistakesInGoodLine},
        {f.prefs.rule_3, 3, &Lessons::changeGoodLinesToMoveUp},
        {f.prefs.rule_4, 4, &Lessons::changeLinesBeforeMovingDown},
        {f.prefs.rule_5, 5, &Lessons::changeSpeedToMoveUp},
    };
    for (const auto &p : rulePopUps) {
        PopUp::takeTagsFromProperty(p.popUp);
        ControlWiring::wire(p.popUp, &QComboBox::activated, c.lessons(), p.handler,
                            [&preferences, rule = p.rule] { return preferences.selectedRule(rule); });
    }
    // The sound slots' pop-ups, in slot order: each chooses its slot's sound.
    const struct { QComboBox *popUp; SoundSlot slot; } soundPopUps[] = {
        {f.prefs.soundMetronome, SoundSlot::Metronome},
        {f.prefs.soundSmile, SoundSlot::Smile},
        {f.prefs.soundBegin, SoundSlot::Begin},
        {f.prefs.soundEnd, SoundSlot::End},
        {f.prefs.soundRight, SoundSlot::Right},
        {f.prefs.soundWrong, SoundSlot::Wrong},
        {f.prefs.soundOn, SoundSlot::On},
        {f.prefs.soundOff, SoundSlot::Off},
    };
    for (const auto &p : soundPopUps) {
        PopUp::takeTagsFromProperty(p.popUp);
        ControlWiring::wire(p.popUp, &QComboBox::activated, c.sounds(), &Sounds::choose, p.slot);
    }
    PopUp::takeTagsFromProperty(f.prefs.popStepperIncrement);
    ControlWiring::wire(f.prefs.popStepperIncrement, &QComboBox::activated, c.housekeeping(),
                        &Housekeeping::tuneTheStepperIncrementValue);
    PopUp::takeTagsFromProperty(f.main.priorityMenu);
    ControlWiring::wire(f.main.priorityMenu, &QComboBox::activated, c.typingSession(),
                        &TypingSession::changeTypingPriority,
                        [&view = *f.mainView] { return TypingSession::Priority(view.selectedPriority()); });
}

namespace {

// Menu items act only while they and their menus are enabled; their shortcuts
// work in every window of the program, as a menu bar's do.  The items wired
// are kept, for their shortcuts to be shared with every window.
class MenuItemWiring {
public:
    // An item whose handler takes nothing, or the value the table chooses for the item.
    template <typename Owner, typename Handler, typename... Value>
    void wire(QAction *item, Owner &owner, Handler handler, Value... value)
    {
        item->setShortcutContext(Qt::ApplicationShortcut);
        ControlWiring::wire(item, &QAction::triggered, owner, handler, value...,
                            [item] { return Interface::isReachable(item); });
        items.append(item);
    }

    QList<QAction *> items;
};

// The items of the preferences panel, the texts, the line's terminator and
// the keyboard type.
void wirePanelAndTextItems(const Ui::MainWindow &m, Controller &c, MenuItemWiring &wiring)
{
    const struct { QAction *item; void (PreferencesPanel::*handler)(); } preferencesItems[] = {
        {m.menuPreferences, &PreferencesPanel::setPrefs},
        {m.menuLevelTab, &PreferencesPanel::selectLevelTab},
        {m.menuSoundTab, &PreferencesPanel::selectSoundTab},
        {m.menuRepeatText, &PreferencesPanel::changeRepeatText},
        {m.menuPriority, &PreferencesPanel::priorityMenuOpen},
    };
    const struct { QAction *item; void (TextImporter::*handler)(); } importItems[] = {
        {m.menuImport, &TextImporter::openDocument},
        {m.menuPasteboard, &TextImporter::pasteClipboardTextFromMenu},
        {m.menuAbandonText, &TextImporter::abandonText},
    };
    // The terminator's items, each with its key.
    const struct { QAction *item; LineTerminator::Key key; } terminatorItems[] = {
        {m.menuTermSpace, LineTerminator::Key::Space},
        {m.menuTermLF, LineTerminator::Key::Return},
        {m.menuTermTab, LineTerminator::Key::Tab},
    };
    for (const auto &i : preferencesItems)
        wiring.wire(i.item, c.preferencesPanel(), i.handler);
    for (const auto &i : importItems)
        wiring.wire(i.item, c.textImporter(), i.handler);
    wiring.wire(m.menuSource, c.sourceTextPanel(), &SourceTextPanel::sourceTextStart);
    for (const auto &i : terminatorItems)
        wiring.wire(i.item, c.lineTerminator(), &LineTerminator::changeStringTerminator, i.key);
    wiring.wire(m.menuKeyboardType, c.keyboardTypeChooser(), &KeyboardTypeChooser::chooseKeyboardType);
}

// The items of the levels, the sound, the window and the drawer, quitting and
// the mode.
void wireLessonAndWindowItems(const Ui::MainWindow &m, Controller &c, MenuItemWiring &wiring)
{
    const struct { QAction *item; void (Lessons::*handler)(); } lessonItems[] = {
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
    const struct { QAction *item; void (Sounds::*handler)(); } soundItems[] = {
        {m.menuSoundSetOFF, &Sounds::switchFromMenu},
    };
    const struct { QAction *item; void (WindowAndDrawer::*handler)(); } windowItems[] = {
        {m.menuBackground, &WindowAndDrawer::toggleWall},
        {m.menuDrawer, &WindowAndDrawer::toggleDrawer},
        {m.menuMini, &WindowAndDrawer::miniaturize},
        {m.menuOpenWindow, &WindowAndDrawer::openWindow},
    };
    // The Quit and Close commands are the same command.
    QAction *const quitItems[] = {m.menuQuit, m.menuClose};
    // The mode menu's items click the edit button.
    QAction *const modeItems[] = {m.modeMenuI, m.modeMenuII};
    for (const auto &i : lessonItems)
        wiring.wire(i.item, c.lessons(), i.handler);
    for (const auto &i : soundItems)
        wiring.wire(i.item, c.sounds(), i.handler);
    for (const auto &i : windowItems)
        wiring.wire(i.item, c.windowAndDrawer(), i.handler);
    for (QAction *item : quitItems)
        wiring.wire(item, c.closingAnimation(), &ClosingAnimation::quit);
    for (QAction *item : modeItems)
        wiring.wire(item, c.customiseMode(), &CustomiseMode::changeMode);
}

// The items of the documents and the web.
void wireDocumentAndLinkItems(const Ui::MainWindow &m, Controller &c, MenuItemWiring &wiring)
{
    const struct { QAction *item; void (Documents::*handler)(); } documentItems[] = {
        {m.menuAbout, &Documents::showAbout},
    };
    // The help items: each shows its document.
    const struct { QAction *item; Documents::Help document; } helpItems[] = {
        {m.menuHowTo, Documents::Help::HowTo},
        {m.menuLicense, Documents::Help::Agreement},
        {m.menuAcknowledgements, Documents::Help::Acknowledgements},
    };
    const struct { QAction *item; void (UpdateCheckAndWebLinks::*handler)(); } linkItems[] = {
        {m.menuCheck, &UpdateCheckAndWebLinks::checkForUpdates},
        {m.menuMail, &UpdateCheckAndWebLinks::copySupportAddress},
    };
    // The web page items: each opens its page.
    const struct { QAction *item; UpdateCheckAndWebLinks::WebPage page; } webPageItems[] = {
        {m.menuProductPage, UpdateCheckAndWebLinks::WebPage::Product},
        {m.menuCatalogue, UpdateCheckAndWebLinks::WebPage::Catalogue},
    };
    for (const auto &i : documentItems)
        wiring.wire(i.item, c.documents(), i.handler);
    for (const auto &i : helpItems)
        wiring.wire(i.item, c.documents(), &Documents::showHelp, i.document);
    for (const auto &i : linkItems)
        wiring.wire(i.item, c.updateCheckAndWebLinks(), i.handler);
    for (const auto &i : webPageItems)
        wiring.wire(i.item, c.updateCheckAndWebLinks(), &UpdateCheckAndWebLinks::goToWebPage, i.page);
}

}

void Interface::wireMenuItems(Controller &c)
{
    const Ui::MainWindow &m = forms->main;
    MenuItemWiring wiring;
    wirePanelAndTextItems(m, c, wiring);
    wireLessonAndWindowItems(m, c, wiring);
    wireDocumentAndLinkItems(m, c, wiring);
    wiring.wire(m.menuShowToolbar, c.toolbar(), &Toolbar::toggle);
    // The typing priority's items, each with its priority.
    const struct { QAction *item; TypingSession::Priority priority; } priorityItems[] = {
        {m.menuQuantityMain, TypingSession::Priority::Quantity},
        {m.menuQualityMain, TypingSession::Priority::Quality},
        {m.menuAccuracyMain, TypingSession::Priority::Accuracy},
    };
    for (const auto &i : priorityItems)
        wiring.wire(i.item, c.typingSession(), &TypingSession::changeTypingPriority, i.priority);
    wiring.wire(m.menuMetronomeOff, c.housekeeping(), &Housekeeping::setMetronomeOff);
    Application::shareShortcutsWithEveryWindow(wiring.items, m.menuQuit, forms->mainView->window());

    // The keyboard type can be answered again only where the model does not name it.
    QObject::connect(m.menuShowHideMenu, &QMenu::aboutToShow, m.menuKeyboardType,
                     [&c, item = m.menuKeyboardType] { item->setEnabled(!c.keyboardLayout().typeNamedByModel()); });
}

// The toolbar's items, made when the toolbar is built or rearranged.
void Interface::wireToolbarItem(Controller &c, QAction *item, const QString &identifier)
{
    using namespace ToolbarModel;
    const auto wireIf = [item, &identifier](const QString &itemIdentifier, auto &owner, auto handler, auto... value) {
        if (itemIdentifier == identifier)
            ControlWiring::wire(item, &QAction::triggered, owner, handler, value...);
    };
    const struct { const QString &identifier; void (TextImporter::*handler)(); } importItems[] = {
        {PasteToolbarItemIdentifier, &TextImporter::pasteClipboardText},
        {TextToolbarItemIdentifier, &TextImporter::openDocument},
    };
    // The help items: each shows its document.
    const struct { const QString &identifier; Documents::Help document; } helpItems[] = {
        {CheckMarkToolbarItemIdentifier, Documents::Help::HowTo},
    };
    const struct { const QString &identifier; void (UpdateCheckAndWebLinks::*handler)(); } linkItems[] = {
        {DonateToolbarItemIdentifier, &UpdateCheckAndWebLinks::offerDonation},
    };
    for (const auto &i : importItems)
        wireIf(i.identifier, c.textImporter(), i.handler);
    for (const auto &i : helpItems)
        wireIf(i.identifier, c.documents(), &Documents::showHelp, i.document);
    for (const auto &i : linkItems)
        wireIf(i.identifier, c.updateCheckAndWebLinks(), i.handler);
    wireIf(CheckInBoxToolbarItemIdentifier, c.visualKeyboards(), &VisualKeyboards::toAddLayout);
}

Interface::~Interface() = default;

QList<QWidget *> Interface::windows() const { return forms->windows; }
