#include "app/Controller.h"
#include "app/PreferencesPanel.h"
#include "app/Toolbar.h"
#include "app/views/PreferencesView.h"

#include "app/MainWindow.h"
#include "app/SourceTextView.h"
#include "app/views/MainWindowView.h"
#include "widgets/Controls.h"
#include "text/Localization.h"
#include "widgets/StyledTextField.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>

namespace {

// The typing line in the main window, and the height of the window's content.
constexpr QRectF typingLine(22.5, 117.5, 630, 60);   // measured from the bottom edge
constexpr qreal contentHeight = 297;

// The main window starts centred and invisible; the start-up fade shows it.
void centreMainWindowInvisibly(InterfaceControls &c)
{
    if (QScreen *screen = c.window->screen()) {
        const QRect area = screen->availableGeometry();
        c.window->move(area.center() - QPoint(c.window->width() / 2, c.window->height() / 2));
    }
    c.window->setWindowOpacity(0.0);
}

// Keyboard shortcuts (Command is Ctrl here; an upper-case letter adds Shift).
void setMenuShortcuts(InterfaceControls &c)
{
    const struct { QAction *item; const char *keys; } shortcuts[] = {
        {c.menuQuantityMain, "Ctrl+1"}, {c.menuQualityMain, "Ctrl+2"}, {c.menuAccuracyMain, "Ctrl+3"},
        {c.modeMenuI, "Ctrl+4"}, {c.modeMenuII, "Ctrl+4"}, {c.menuTermSpace, "Ctrl+5"}, {c.menuTermLF, "Ctrl+6"},
        {c.menuTermTab, "Ctrl+7"}, {c.menuMetronomeOff, "Ctrl+0"}, {c.menuSelect, "Ctrl+Shift+A"},
        {c.menuBackground, "Ctrl+B"}, {c.menuCopy, "Ctrl+Shift+C"}, {c.menuDrawer, "Ctrl+D"},
        {c.menuFirst, "Ctrl+Shift+F"}, {c.menuImport, "Ctrl+I"}, {c.menuLast, "Ctrl+Shift+L"},
        {c.menuLev, "Ctrl+Shift+M"}, {c.menuNext, "Ctrl+Shift+N"}, {c.menuPriority, "Ctrl+O"},
        {c.menuPrev, "Ctrl+Shift+P"}, {c.menuOff, "Ctrl+Shift+Q"}, {c.menuRestore, "Ctrl+Shift+R"},
        {c.menuSoundSetOFF, "Ctrl+S"}, {c.menuShowToolbar, "Ctrl+T"}, {c.menuCheck, "Ctrl+U"},
        {c.menuPaste, "Ctrl+Shift+V"}, {c.menuRepeatText, "Ctrl+W"}, {c.menuSource, "Ctrl+X"}};
    for (const auto &s : shortcuts) {
        s.item->setShortcut(QKeySequence(QString::fromLatin1(s.keys)));
        s.item->setShortcutContext(Qt::ApplicationShortcut);
    }
}

// The source-text view: its menu items, font, tip and outlets, and its fields.
void setUpSourceTextView(InterfaceControls &c, MainWindowView &mainWindow)
{
    c.menuSource->setEnabled(false);
    c.menuSource->setChecked(false);
    c.menuPasteboard->setEnabled(false);
    mainWindow.setUpSourceText();
}

// Rest heights of the pointers; a jolt moves a lower pointer 2 px down
// and an upper pointer 2 px up.
void notePointerRestHeights(TypingLine &typingLine, const MainWindowView &mainWindow)
{
    const auto [lower, upper] = mainWindow.pointerRestHeights();
    typingLine.takePointerRestHeights(float(lower), float(upper));
}

// The source-text panel starts closed (placed in its room by the caller).
void closeSourcePanel(InterfaceControls &c, MainWindowView &mainWindow)
{
    c.findTextView->verticalScrollBar()->setSingleStep(10);
    mainWindow.setSourceTextShown(false);
    c.showSourceButton->hide();
    c.showSourceTitle->hide();
}

// The sound pop-ups offer the program's sounds, a custom entry and the
// command that assigns a file.
void setUpSounds(Controller &c)
{
    c.sounds().fillPopUps();
    // From here on the controller follows its signals (the copies among them).
    c.connectSignals();
    c.sounds().restoreDefaults();
}

// The shared colour panel.
void setUpColourPanel()
{
    QColorDialog *panel = ColorPanel::shared();
    panel->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    ColorPanel::showOpacity(false);
    panel->move(0, 0);
    panel->resize(300, 600);
}

// The typing line: a 630 x 60 strip whose two fields rest just below
// its visible area until a line slides in.
void createTypingLine(InterfaceControls &c)
{
    const QRect line = QRectF(typingLine.x(), contentHeight - typingLine.y() - typingLine.height(),
                              typingLine.width(), typingLine.height()).toRect();
    c.viewString = new QWidget(c.window->centralWidget());
    c.viewString->setObjectName(QStringLiteral("viewString"));
    c.viewString->setGeometry(line);
    c.viewString->setToolTip(localized("Type the character placed between sliders"));
    for (StyledTextField **field : {&c.viewScroll, &c.viewScrollPlus}) {
        *field = new StyledTextField(c.viewString);
        (*field)->setObjectName(field == &c.viewScroll ? QStringLiteral("viewScroll") : QStringLiteral("viewScrollPlus"));
        (*field)->setGeometry(0, line.height(), line.width(), line.height());
    }
    c.viewString->show();
}

// Menus that wait for the first line.
void disableMenusUntilFirstLine(InterfaceControls &c)
{
    for (QAction *item : {c.modeMenuI, c.modeMenuII, c.menuMini, c.menuSelect, c.menuCopy, c.menuPaste,
                          c.menuRestore, c.menuMisc, c.modeMenu, c.menuPreferences, c.menuShowHide, c.menuCheck,
                          c.menuFile, c.menuLevel, c.menuAbout, c.menuHandling, c.windowMenu, c.menuDrawer})
        item->setEnabled(false);
}

}

void Controller::setUpInterface()
{
    centreMainWindowInvisibly(*this);
    toolbar().attach(window, menuShowToolbar);
    setMenuShortcuts(*this);
    setUpSourceTextView(*this, *views().main);
    // Only the user's own changes of the source view's text reach its handler.
    connect(findTextView, &SourceTextView::textDidChange, &textImporter(), &TextImporter::textDidChange);
    notePointerRestHeights(typingLine(), *views().main);
    sourceTextPanel().placeSourcePanel(int(contentHeight));
    closeSourcePanel(*this, *views().main);
    views().main->withdrawLayoutSwitch();   // until another layout is offered
    views().preferences->selectTab(PreferencesView::Tab::First);   // the first tab is the one shown
    // Pop-up items keep the enabled state the program gives them (a combo box
    // never enables its items by itself).
    views().preferences->markRunLogSeparator();
    views().main->hidePointers();   // the pointers, moving and solid, wait for a line
    setUpSounds(*this);
    setUpColourPanel();
    preferencesPanel().connectColourWells();
    createTypingLine(*this);
    disableMenusUntilFirstLine(*this);
    views().main->setUpSpeedDisplay();   // the speed display appears after each finished line
}
