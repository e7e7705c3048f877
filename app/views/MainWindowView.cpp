#include "app/views/MainWindowView.h"
#include "app/settings/SettingsChanges.h"
#include "app/views/SourceTextStrip.h"
#include "app/views/WallView.h"

#include "app/MainWindow.h"
#include "app/ProgramState.h"
#include "app/SourceTextView.h"
#include "ui_MainWindow.h"
#include "engine/KeyGuidance.h"
#include "exercises/LineLayout.h"
#include "text/Localization.h"
#include "text/Values.h"
#include "widgets/Alert.h"
#include "widgets/Appearance.h"
#include "text/StyledText.h"
#include "widgets/Controls.h"
#include "widgets/Drawer.h"
#include "widgets/StyledTextField.h"
#include "widgets/StyledTextPainter.h"
#include "widgets/StartupTrace.h"
#include "views/Wall.h"
#include "app/PromptField.h"
#include "widgets/KeyButton.h"

#include <QAction>
#include <QColor>
#include <QMenu>
#include <QPalette>
#include <QScreen>
#include <QScrollBar>
#include <QString>

#include <algorithm>

namespace {

// A field's text colour, made readable on the appearance.
void setReadableInk(QWidget *field, const QColor &colour)
{
    const QColor ink = Appearance::readableInk(colour, Appearance::isDark());
    QPalette p = field->palette();
    if (p.color(QPalette::WindowText) == ink)
        return;
    p.setColor(QPalette::WindowText, ink);
    field->setPalette(p);
}

}

MainWindowView::MainWindowView(ProgramState &state)
    : form(std::make_unique<Ui::MainWindow>()), mainWindow(new MainWindow(state))
{
    form->setupUi(mainWindow);
    strip = std::make_unique<SourceTextStrip>(*form, mainWindow);
    wallView = std::make_unique<WallView>(mainWindow);
    // What the window shows of the program state follows it (the window is
    // the connections' context: they go with it).
    QObject::connect(&state, &ProgramState::busyChanged, mainWindow,
                     [this](bool busy, BusyControls controls) { showBusy(busy, controls); });
    QObject::connect(&state, &ProgramState::lineStarted, mainWindow, [this] { setTypingMenusEnabled(true); });
    QObject::connect(&state, &ProgramState::lineEnded, mainWindow, [this] { setTypingMenusEnabled(false); });
    QObject::connect(&state, &ProgramState::customiseModeChanged, mainWindow, [this](bool on) { showCustomiseMode(on); });
}

// The main window owns the panels made with it as their parent.
MainWindowView::~MainWindowView() { delete mainWindow; }

void MainWindowView::showBusy(bool busy, BusyControls controls)
{
    form->theProgressIndicator->setVisible(busy);
    QList<QWidget *> covered{form->levelMenu,    form->drawerButton,   form->editButton,      form->priorityMenu,
                             form->theSwitch,    form->metronomeInput, form->metronomeStepper};
    if (controls == BusyControls::WorkingAndApplyButton)
        covered.append(form->theRoundButton);
    else if (controls == BusyControls::WorkingButDrawerButton)
        covered.removeOne(form->drawerButton);
    for (QWidget *control : covered)
        control->setEnabled(!busy);
    if (busy) {
        form->showSourceButton->setEnabled(false);
        form->menuSource->setEnabled(false);
    }
}

void MainWindowView::showCustomiseMode(bool on)
{
    if (!on)
        Alerts::endSheets(mainWindow, ProgramState::customiseModeAlerts());
    checkCommand(Command::TypingMode, !on);
    checkCommand(Command::CustomiseMode, on);
}

// ---- the menus ----------------------------------------------------------------------------

QAction *MainWindowView::action(Command command) const
{
    const Ui::MainWindow &m = *form;
    switch (command) {
    case Command::About: return m.menuAbout;
    case Command::CheckForUpdates: return m.menuCheck;
    case Command::Preferences: return m.menuPreferences;
    case Command::ImportText: return m.menuImport;
    case Command::PasteText: return m.menuPasteboard;
    case Command::SourceText: return m.menuSource;
    case Command::RepeatText: return m.menuRepeatText;
    case Command::AbandonText: return m.menuAbandonText;
    case Command::TypingMode: return m.modeMenuI;
    case Command::CustomiseMode: return m.modeMenuII;
    case Command::Quantity: return m.menuQuantityMain;
    case Command::Quality: return m.menuQualityMain;
    case Command::Accuracy: return m.menuAccuracyMain;
    case Command::ChooseTypingPriority: return m.menuPriority;
    case Command::FirstLevel: return m.menuFirst;
    case Command::PreviousLevel: return m.menuPrev;
    case Command::NextLevel: return m.menuNext;
    case Command::LastLevel: return m.menuLast;
    case Command::LevelOff: return m.menuOff;
    case Command::ChooseLevel: return m.menuLev;
    case Command::SelectAllKeys: return m.menuSelect;
    case Command::CopyLevel: return m.menuCopy;
    case Command::PasteLevel: return m.menuPaste;
    case Command::RestoreDefaultLevels: return m.menuRestore;
    case Command::TerminatorSpace: return m.menuTermSpace;
    case Command::TerminatorReturn: return m.menuTermLF;
    case Command::TerminatorTab: return m.menuTermTab;
    case Command::Metronome: return m.menuMetronomeOff;
    case Command::SoundsOff: return m.menuSoundSetOFF;
    case Command::Background: return m.menuBackground;
    case Command::KeyboardDrawer: return m.menuDrawer;
    case Command::Toolbar: return m.menuShowToolbar;
    case Command::Minimise: return m.menuMini;
    case Command::KeyboardType: return m.menuKeyboardType;
    case Command::TextMenu: return m.menuFileMenu->menuAction();
    case Command::ModeMenu: return m.modeMenuMenu->menuAction();
    case Command::LevelMenu: return m.menuLevelMenu->menuAction();
    case Command::TypingMenu: return m.menuHandlingMenu->menuAction();
    case Command::ViewMenu: return m.menuShowHideMenu->menuAction();
    case Command::WindowMenu: return m.windowMenuMenu->menuAction();
    case Command::HelpMenu: return m.menuMiscMenu->menuAction();
    }
    return nullptr;
}

void MainWindowView::setCommandEnabled(Command command, bool enabled) { action(command)->setEnabled(enabled); }

void MainWindowView::setCommandsEnabled(std::initializer_list<Command> commands, bool enabled)
{
    for (Command command : commands)
        action(command)->setEnabled(enabled);
}

bool MainWindowView::commandEnabled(Command command) const { return action(command)->isEnabled(); }

void MainWindowView::checkCommand(Command command, bool checked) { action(command)->setChecked(checked); }

bool MainWindowView::commandChecked(Command command) const { return action(command)->isChecked(); }

// ---- the typing clock ----------------------------------------------------------------------

void MainWindowView::showClock(int minutes, int seconds, const QColor &colour, const QString &status)
{
    showClock(minutes, seconds);
    setReadableInk(form->timing1, colour);
    if (!status.isNull()) {
        form->timing2->setText(status);
        setReadableInk(form->timing2, colour);
    }
}

// The tick's refresh: the text alone, made only when the time shown
// changes.  The ink was made readable when the colour was given; a change
// of the appearance restarts the line, which gives it again.
void MainWindowView::showClock(int minutes, int seconds)
{
    if (clockShown == std::pair{minutes, seconds})
        return;
    clockShown = {minutes, seconds};
    form->timing1->setText(QStringLiteral("%1%2:%3")
                              .arg(localized("Typing duration: "))
                              .arg(minutes, 2, 10, QLatin1Char('0'))
                              .arg(seconds, 2, 10, QLatin1Char('0')));
}

void MainWindowView::setClockShown(bool shown)
{
    form->timing1->setVisible(shown);
    form->timing2->setVisible(shown);
}

// ---- the speed display ---------------------------------------------------------------------

void MainWindowView::showSpeed(int speed, int words)
{
    form->speedField->setText(QStringLiteral("%1/%2").arg(speed).arg(words));
    form->speedField->show();
    form->speedBox->show();
}

void MainWindowView::hideSpeed()
{
    form->speedField->hide();
    form->speedBox->hide();
}

void MainWindowView::setUpSpeedDisplay()
{
    form->speedField->setFont(Fonts::font(QStringLiteral("Lucida Grande Bold"), 30));
    hideSpeed();
}

// ---- the pointers --------------------------------------------------------------------------

std::pair<QLabel *, QLabel *> MainWindowView::pointers(Pointers pair) const
{
    if (pair == Pointers::Solid)
        return {form->pointerBotSolid, form->pointerTopSolid};
    return {form->pointerBot, form->pointerTop};
}

bool MainWindowView::placePointers(Pointers pair, double centre, bool textLine, bool rightToLeft)
{
    const auto [lower, upper] = pointers(pair);
    for (QLabel *pointer : {lower, upper}) {
        const std::optional<double> x = KeyGuidance::pointerX(centre, pointer->width(), textLine, rightToLeft);
        if (!x)
            return false;
        pointer->move(qRound(*x), pointer->y());
    }
    return true;
}

void MainWindowView::showPointers(Pointers pair, bool now)
{
    const auto [lower, upper] = pointers(pair);
    for (QLabel *pointer : {lower, upper}) {
        pointer->show();
        if (now)
            pointer->repaint();
    }
}

void MainWindowView::hidePointers(Pointers pair)
{
    const auto [lower, upper] = pointers(pair);
    lower->hide();
    upper->hide();
}

void MainWindowView::hidePointers()
{
    hidePointers(Pointers::Moving);
    hidePointers(Pointers::Solid);
}

void MainWindowView::setPointers(Pointers pair, const QColor &ink, int lowerY, int upperY)
{
    const auto [lower, upper] = pointers(pair);
    for (QLabel *pointer : {lower, upper}) {
        QPalette p = pointer->palette();
        if (p.color(QPalette::WindowText) == ink)
            continue;
        p.setColor(QPalette::WindowText, ink);
        pointer->setPalette(p);
    }
    lower->move(lower->x(), lowerY);
    upper->move(upper->x(), upperY);
}

void MainWindowView::setPointerInk(const QColor &ink)
{
    for (QLabel *pointer : {form->pointerBot, form->pointerTop, form->pointerBotSolid, form->pointerTopSolid}) {
        QPalette p = pointer->palette();
        p.setColor(QPalette::WindowText, ink);
        pointer->setPalette(p);
    }
}

std::pair<int, int> MainWindowView::pointerRestHeights() const
{
    return {form->pointerBot->y(), form->pointerTop->y()};
}

// ---- the level controls --------------------------------------------------------------------

void MainWindowView::setLevelControlsEnabled(bool enabled)
{
    form->levelMenu->setEnabled(enabled);
    form->menuLevelMenu->menuAction()->setEnabled(enabled);
}

int MainWindowView::selectedLevel() const { return PopUp::selectedTag(form->levelMenu); }

void MainWindowView::selectLevel(int level) { PopUp::selectItemWithTag(form->levelMenu, level); }

void MainWindowView::openLevelMenu() { form->levelMenu->showPopup(); }

QStringList MainWindowView::levelTitles() const
{
    QComboBox *levelMenu = form->levelMenu;
    QStringList titles;
    for (int k = 0; k < levelMenu->count(); ++k)
        titles.append(levelMenu->itemText(PopUp::indexOfItemWithTag(levelMenu, k)));
    return titles;
}

void MainWindowView::showLevelTitles(const QList<StyledText> &titles)
{
    QComboBox *levelMenu = form->levelMenu;
    if (!levelMenu->itemDelegate()->inherits("StyledItemDelegate"))
        levelMenu->setItemDelegate(new StyledItemDelegate(levelMenu));
    for (int t = 1; t <= titles.size() && t < levelMenu->count(); ++t) {
        const int index = PopUp::indexOfItemWithTag(levelMenu, t);
        const StyledText &title = titles[t - 1];
        levelMenu->setItemData(index, QVariant::fromValue(title), StyledItemDelegate::StyledTextRole);
        levelMenu->setItemText(index, StyledTextPainter::visibleText(title));
    }
}

StyledText MainWindowView::levelTitle() const
{
    const QVariant title = form->levelMenu->currentData(StyledItemDelegate::StyledTextRole);
    if (title.canConvert<StyledText>())
        return title.value<StyledText>();
    StyledText plain;
    plain.append(form->levelMenu->currentText(), TextStyle());
    return plain;
}

// ---- the layout switch ---------------------------------------------------------------------

void MainWindowView::offerLayoutSwitch(const QString &layoutName)
{
    if (form->alternativeLayout->text() != layoutName)
        form->alternativeLayout->setText(layoutName);
    if (form->switchBox->isHidden())
        form->switchBox->show();
}

void MainWindowView::withdrawLayoutSwitch()
{
    if (!form->switchBox->isHidden())
        form->switchBox->hide();
}

bool MainWindowView::layoutSwitchOffered() const { return !form->switchBox->isHidden(); }

// ---- the level row and the metronome -------------------------------------------------------

int MainWindowView::selectedPriority() const { return PopUp::selectedTag(form->priorityMenu); }

void MainWindowView::selectPriority(int priority) { PopUp::selectItemWithTag(form->priorityMenu, priority); }

void MainWindowView::openPriorityMenu() { form->priorityMenu->showPopup(); }

void MainWindowView::flipMuteButton() { form->muteButton->setChecked(!form->muteButton->isChecked()); }

namespace {

QList<QWidget *> workingControls(const Ui::MainWindow &form)
{
    return {form.levelMenu, form.drawerButton,   form.editButton,      form.priorityMenu,
            form.theSwitch, form.metronomeInput, form.metronomeStepper};
}

}

QList<bool> MainWindowView::workingControlsEnabled() const
{
    QList<bool> enabled;
    for (const QWidget *control : workingControls(*form))
        enabled.append(control->isEnabled());
    return enabled;
}

void MainWindowView::restoreWorkingControls(const QList<bool> &enabled)
{
    const QList<QWidget *> working = workingControls(*form);
    for (int k = 0; k < working.size() && k < enabled.size(); ++k)
        working[k]->setEnabled(enabled[k]);
}

int MainWindowView::metronomeFrequency() const { return form->metronomeStepper->value(); }

void MainWindowView::showMetronomeFrequency(int frequency)
{
    form->metronomeStepper->setValue(frequency);
    form->metronomeInput->setValue(form->metronomeStepper->value());
}

bool MainWindowView::metronomeOn() const { return Matrix::isEnabled(form->metronome); }

void MainWindowView::setMetronomeOn(bool on) { Matrix::setEnabled(form->metronome, on); }

void MainWindowView::showMetronome(int frequency, bool on)
{
    showMetronomeFrequency(frequency);
    setMetronomeOn(on);
}

void MainWindowView::showMetronomeBeat(bool second) { Matrix::selectCellWithTag(form->metronome, second ? 1 : 0); }

void MainWindowView::focusMetronomeStepper() { form->metronomeStepper->setFocus(); }

void MainWindowView::setMetronomeStep(double increment) { form->metronomeStepper->setIncrement(increment); }

// ---- the source text -----------------------------------------------------------------------




void MainWindowView::focusTypingField() { form->theTextField->setFocus(); }

// ---- window ---------------------------------------------------------------------------------

void MainWindowView::setMenusEnabled(bool enabled)
{
    setCommandsEnabled({Command::ModeMenu, Command::Preferences, Command::ViewMenu, Command::CheckForUpdates,
                        Command::TextMenu, Command::LevelMenu, Command::About, Command::TypingMenu, Command::HelpMenu},
                       enabled);
}

void MainWindowView::setDrawerButtonEnabled(bool enabled) { form->drawerButton->setEnabled(enabled); }

void MainWindowView::setEditButtonEnabled(bool enabled) { form->editButton->setEnabled(enabled); }

void MainWindowView::showDrawerButton() { form->drawerButton->show(); }

void MainWindowView::pressEditButton() { form->editButton->click(); }




// ---- typing ----------------------------------------------------------------------------------

QRect MainWindowView::lineFieldGeometry(LineField field) const { return stripField(field)->geometry(); }

void MainWindowView::setLineFieldGeometry(LineField field, const QRect &geometry)
{
    stripField(field)->setGeometry(geometry);
}

int MainWindowView::typingStripHeight() const
{
    return typingStrip ? typingStrip->height() : int(LineLayout::containerHeight);
}

void MainWindowView::showTypedLine(const StyledText &line) { stripField(LineField::Typing)->setStyledText(line); }

void MainWindowView::setTypedLineRightAligned(bool rightAligned)
{
    stripField(LineField::Typing)->setRightAligned(rightAligned);
}

void MainWindowView::keepFinishedLine()
{
    const StyledTextField *typed = stripField(LineField::Typing);
    StyledTextField *finished = stripField(LineField::Finished);
    finished->setGeometry(typed->geometry());
    finished->setStyledText(typed->styledText());
}

void MainWindowView::updateTypingStrip()
{
    if (typingStrip)
        typingStrip->update();
}

void MainWindowView::setTypingMenusEnabled(bool enabled)
{
    setCommandsEnabled({Command::ModeMenu, Command::Preferences, Command::ViewMenu, Command::CheckForUpdates,
                        Command::TextMenu, Command::LevelMenu, Command::About, Command::TypingMenu,
                        Command::CustomiseMode, Command::WindowMenu, Command::Minimise, Command::HelpMenu,
                        Command::KeyboardDrawer},
                       enabled);
    setCommandsEnabled({Command::TypingMode, Command::SelectAllKeys, Command::CopyLevel, Command::PasteLevel,
                        Command::RestoreDefaultLevels},
                       false);
}

void MainWindowView::showTypingLine()
{
    typingStrip->show();
    form->displayString->hide();
}

void MainWindowView::showPrompt(const QString &text)
{
    typingStrip->hide();
    form->displayString->setAlignment(Qt::AlignCenter);
    form->displayString->setText(text);
    form->displayString->show();
}

void MainWindowView::clearPrompt() { form->displayString->setText(QString()); }

void MainWindowView::clearLineField(LineField field) { stripField(field)->clear(); }

void MainWindowView::raiseLineField(LineField field, int rise)
{
    StyledTextField *f = stripField(field);
    QRect frame = f->geometry();
    frame.moveTop(typingStrip->height() - frame.height() - rise);
    f->setGeometry(frame);
}

void MainWindowView::traceFirstPaints()
{
    StartupTrace::watchFirstPaint(wallView->window(), "wall first painted");
    StartupTrace::watchFirstPaint(mainWindow, "main window first painted");
}





bool MainWindowView::drawerShown() const
{
    const Drawer *drawer = mainWindow->findChild<Drawer *>();
    return drawer && drawer->isVisible();
}

void MainWindowView::markDrawerShown(bool shown)
{
    form->drawerButton->setChecked(!shown);
    checkCommand(Command::KeyboardDrawer, shown);
}

void MainWindowView::pressDrawerButton() { form->drawerButton->click(); }

void MainWindowView::pressMuteButton() { form->muteButton->click(); }

// ---- lessons and preferences ----

void MainWindowView::reachDrawer(QLabel *colour, QWidget *view)
{
    drawerColour = colour;
    drawerView = view;
}

void MainWindowView::paintWindow(const QColor &colour)
{
    paintBackground(drawerColour, colour);
    if (drawerView)
        drawerView->update();
    paintBackground(mainWindow, colour);
}

// ---- texts, record and documents ----------------------------------------------------------













void MainWindowView::showModeOnEditButton(bool customiseMode) { form->editButton->setChecked(customiseMode); }

// ---- set-up --------------------------------------------------------------------------------

void MainWindowView::centreInvisibly()
{
    if (QScreen *screen = mainWindow->screen()) {
        const QRect area = screen->availableGeometry();
        mainWindow->move(area.center() - QPoint(mainWindow->width() / 2, mainWindow->height() / 2));
    }
    mainWindow->setWindowOpacity(0.0);
}

void MainWindowView::setUpShortcuts()
{
    const Ui::MainWindow &m = *form;
    const struct { QAction *item; const char *keys; } shortcuts[] = {
        {m.menuQuantityMain, "Ctrl+1"}, {m.menuQualityMain, "Ctrl+2"}, {m.menuAccuracyMain, "Ctrl+3"},
        {m.modeMenuI, "Ctrl+4"}, {m.modeMenuII, "Ctrl+4"}, {m.menuTermSpace, "Ctrl+5"}, {m.menuTermLF, "Ctrl+6"},
        {m.menuTermTab, "Ctrl+7"}, {m.menuMetronomeOff, "Ctrl+0"}, {m.menuSelect, "Ctrl+Shift+A"},
        {m.menuBackground, "Ctrl+B"}, {m.menuCopy, "Ctrl+Shift+C"}, {m.menuDrawer, "Ctrl+D"},
        {m.menuFirst, "Ctrl+Shift+F"}, {m.menuImport, "Ctrl+I"}, {m.menuLast, "Ctrl+Shift+L"},
        {m.menuLev, "Ctrl+Shift+M"}, {m.menuNext, "Ctrl+Shift+N"}, {m.menuPriority, "Ctrl+O"},
        {m.menuPrev, "Ctrl+Shift+P"}, {m.menuOff, "Ctrl+Shift+Q"}, {m.menuRestore, "Ctrl+Shift+R"},
        {m.menuSoundSetOFF, "Ctrl+S"}, {m.menuShowToolbar, "Ctrl+T"}, {m.menuCheck, "Ctrl+U"},
        {m.menuPaste, "Ctrl+Shift+V"}, {m.menuRepeatText, "Ctrl+W"}, {m.menuSource, "Ctrl+X"}};
    for (const auto &s : shortcuts) {
        s.item->setShortcut(QKeySequence(QString::fromLatin1(s.keys)));
        s.item->setShortcutContext(Qt::ApplicationShortcut);
    }
}


void MainWindowView::makeTypingLine()
{
    // 630 x 60, measured from the bottom edge of the content.
    constexpr QRectF typingLine(22.5, 117.5, 630, 60);
    const QRect line = QRectF(typingLine.x(), contentHeight - typingLine.y() - typingLine.height(),
                              typingLine.width(), typingLine.height()).toRect();
    auto *strip = new QWidget(mainWindow->centralWidget());
    strip->setObjectName(QStringLiteral("viewString"));
    strip->setGeometry(line);
    strip->setToolTip(localized("Type the character placed between sliders"));
    typingStrip = strip;
    typedField = new StyledTextField(strip);
    finishedField = new StyledTextField(strip);
    typedField->setObjectName(QStringLiteral("viewScroll"));
    finishedField->setObjectName(QStringLiteral("viewScrollPlus"));
    // A line's field starts 2 px left of the strip (2 px right of it for a
    // right-to-left line, aligned right): its text stands 2 px in from the
    // field's edges, at the strip's edge.
    for (StyledTextField *field : {typedField, finishedField}) {
        field->setGeometry(0, line.height(), line.width(), line.height());
        field->setTextMargin(2);
    }
    strip->show();
}

// ---- the settings shown -------------------------------------------------------------------

void MainWindowView::followSettings(const SettingsChanges &changes)
{
    QObject::connect(&changes, &SettingsChanges::changed, window(),
                     [this, &changes](const QString &key) { showSetting(changes.settings(), key); });
    QObject::connect(&changes, &SettingsChanges::reloaded, window(),
                     [this, &changes] { showLoadedSettings(changes.settings()); });
}

void MainWindowView::showTypingPriority(int priority)
{
    if (selectedPriority() != priority)
        selectPriority(priority);
    checkCommand(Command::Quantity, priority == 0);
    checkCommand(Command::Quality, priority == 1);
    checkCommand(Command::Accuracy, priority == 2);
}

void MainWindowView::showSetting(const Settings &settings, const QString &key)
{
    if (key == QLatin1String(Setting::typingPriority.key)) {
        showTypingPriority(settings.typingPriority);
    } else if (key == QLatin1String(Setting::stringTerminator.key)) {
        checkCommand(Command::TerminatorSpace, settings.stringTerminator == 0);
        checkCommand(Command::TerminatorReturn, settings.stringTerminator == 1);
        checkCommand(Command::TerminatorTab, settings.stringTerminator == 2);
    } else if (key == QLatin1String(Setting::stepperIncrement.key)) {
        setMetronomeStep(settings.stepperIncrement);
    }
}

void MainWindowView::showLoadedSettings(const Settings &settings)
{
    selectLevel(settings.level);
    selectPriority(settings.typingPriority);
    showSetting(settings, QLatin1String(Setting::typingPriority.key));
    setMetronomeStep(settings.stepperIncrement);
    showMetronome(settings.metronomeFrequency, settings.metronomeFrequency != 0);
    checkCommand(Command::Metronome, settings.metronomeFrequency != 0);
    if (!settings.localSoundOn)
        flipMuteButton();
    markDrawerShown(settings.drawerOpen);
    showSetting(settings, QLatin1String(Setting::stringTerminator.key));
    checkCommand(Command::RepeatText, settings.repeatText);
}
