// The preferences panel and the options it sets.  Most options only set a
// controller field that its readers apply at their next use and the quit saves;
// the update-check option is stored at once, the window and wall colours apply
// at once, and switching the texture on takes a restart.

#include "app/Controller.h"

#include "views/AboutWindow.h"
#include "app/MainWindow.h"
#include "views/Wall.h"
#include "widgets/Alert.h"
#include "widgets/Controls.h"
#include "text/Localization.h"
#include "platform/SettingsStore.h"
#include "widgets/TopLevelWindows.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>

namespace {

// The tabs of the panel that the menu shortcuts open.
constexpr int levelTab = 2;
constexpr int soundTab = 5;

// The selected cell's tag of a matrix sender; -1 (off) for anything else.
int selectedCellTag(QObject *sender)
{
    if (auto *matrix = qobject_cast<QButtonGroup *>(sender))
        return Matrix::selectedTag(matrix);
    return -1;
}

bool isOn(QObject *sender) { return selectedCellTag(sender) == 1; }

// The modal-panel level: above the program's ordinary windows.  The flag is
// set only when missing, since changing it hides a shown window.
void raiseToPanelLevel(QWidget *w)
{
    if (w && !w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

// The colour panel becomes the key window.
void makeColorPanelKey(QColorDialog *panel) { TopLevelWindows::makeKeyAndOrderFront(panel); }

// Shows the opacity slider when it is hidden.
void showOpacitySlider(QColorDialog *panel)
{
    if (!panel->testOption(QColorDialog::ShowAlphaChannel))
        ColorPanel::showOpacity(true);
}

QColorDialog *colorPanel(QColorDialog *field) { return field ? field : ColorPanel::shared(); }

}

// ---- the panel ----------------------------------------------------------------------

void Controller::setPrefs(QObject *)
{
    if (QScreen *screen = prefsPanel->screen() ? prefsPanel->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        prefsPanel->move(area.center() - QPoint(prefsPanel->width() / 2, prefsPanel->height() / 2));
    }
    raiseToPanelLevel(prefsPanel);
    TopLevelWindows::makeKeyAndOrderFront(prefsPanel);
    sounds().play(SoundSlot::On);
}

void Controller::selectLevelTab(QObject *)
{
    theTabView->setCurrentIndex(levelTab);
    setPrefs(this);
}

void Controller::selectSoundTab(QObject *)
{
    theTabView->setCurrentIndex(soundTab);
    setPrefs(this);
}

// ---- options that set a flag ---------------------------------------------------------

void Controller::changeFontType(QObject *sender) { settings().mixedStringFont = isOn(sender); }

void Controller::changeStringChange(QObject *sender) { settings().scrolling = isOn(sender); }

void Controller::changeScrollingDirection(QObject *sender) { settings().scrollingHorizontally = isOn(sender); }

void Controller::changeResmart(QObject *sender) { settings().resmart = isOn(sender); }

void Controller::changeCheckAtStartup(QObject *sender)
{
    const int tag = selectedCellTag(sender);
    settings().checkAtStartup = tag == 1;
    settingsStore()->setBool(QStringLiteral("SUCheckAtStartup"), settings().checkAtStartup);
    syncSettings();
    if (sender != checkAtStartup)
        Matrix::selectCellWithTag(checkAtStartup, tag);
}

void Controller::changeFitFont(QObject *)
{
    refitPending_ = true;
    settings().fitFont = fitFont->isChecked();
}

void Controller::changeFactor(QObject *sender)
{
    // The rebuild and the change of customise mode take the selected factor.
    if (auto *popUp = qobject_cast<QComboBox *>(sender); popUp && PopUp::selectedTag(popUp) != settings().factor)
        factorChangePending_ = true;
}

void Controller::changeRepeatText(QObject *)
{
    settings().repeatText = !settings().repeatText;
    menuRepeatText->setChecked(settings().repeatText);
}

void Controller::priorityMenuOpen(QObject *)
{
    sounds().play(SoundSlot::On);
    // The user's pick then arrives as the pop-up's changeTypingPriority:.
    priorityMenu->showPopup();
}

// ---- colours --------------------------------------------------------------------------

void Controller::connectColourWells()
{
    for (ColorWell *well : {windowColorWell, screenColorWell, terminatorColorWell})
        connect(well, &ColorWell::activated, this, &Controller::applyActiveColourWell);
    // The panel hands the colour to the active well first (its own connection
    // is the older one), then the well's handler applies it.
    connect(theColorPanel, &QColorDialog::currentColorChanged, this, &Controller::applyActiveColourWell);
}

void Controller::applyActiveColourWell()
{
    if (!prefsPanel || !prefsPanel->isVisible())
        return;
    ColorWell *well = ColorWell::activeWell();
    if (well && well == screenColorWell)
        changeFullscreenColor(this);
    else if (well && well == windowColorWell)
        changeWindowColor(this);
    else if (well && well == terminatorColorWell)
        changeTerminatorColor(this);
}

void Controller::changeWindowColor(QObject *)
{
    QColorDialog *colours = colorPanel(theColorPanel);
    ColorPanel::showOpacity(false);   // before it is shown: the row changes the panel's size
    makeColorPanelKey(colours);

    settings().windowIsTextured = false;
    windowIsTextured->setChecked(false);

    const QColor chosen = colours->currentColor();
    paintBackground(drawerColor, chosen);
    if (drawerView)
        drawerView->update();
    paintBackground(window, chosen);

    const QColor wellColor = windowColorWell->color();
    for (QWidget *w : std::initializer_list<QWidget *>{prefsPanel, theAboutWindow, showRTFPanel, colours})
        paintBackground(w, wellColor);
}

void Controller::makeWindowTextured(QObject *)
{
    if (settings().windowIsTextured) {
        settings().windowIsTextured = false;
        const QColor color = windowColorWell->color();
        paintBackground(window, color);
        paintBackground(drawerColor, color);
        if (drawerView)
            drawerView->update();
        for (ColorWell *well : {windowColorWell, screenColorWell, terminatorColorWell})
            well->deactivate();
        TopLevelWindows::orderOut(colorPanel(theColorPanel));
        paintBackground(prefsPanel, color);
        return;
    }

    // The textured window comes with the next start.
    settings().windowIsTextured = true;
    TopLevelWindows::orderOut(prefsPanel);
    sounds().play(SoundSlot::On);
    AlertSpec alert;
    alert.critical = true;
    alert.message = QStringLiteral("%1\n%2\n\n%3")
                        .arg(localized("The main window will be made default"), localized("after the next start"),
                             localized("Application will be terminated"));
    Alerts::beginSheet(window, alert, [this](int, bool) { qui(this); });
}

void Controller::showWallBelowWindow()
{
    if (programState().wallShown())
        return;
    TopLevelWindows::orderFront(wall);
    TopLevelWindows::orderBelow(wall, window);
    programState().setWallShown(true);
    menuBackground->setChecked(true);
}

void Controller::changeFullscreenColor(QObject *)
{
    QColorDialog *colours = colorPanel(theColorPanel);
    showOpacitySlider(colours);       // before it is shown: the row changes the panel's size
    makeColorPanelKey(colours);

    const QColor chosen = colours->currentColor();
    TopLevelWindows::setAlphaValue(wall, chosen.alphaF());
    wall->setColor(chosen);
    wall->update();
    showWallBelowWindow();
}

void Controller::setFullscreenColorDefault(QObject *)
{
    screenColorWell->setColor(QColor::fromRgbF(0, 0, 0, 0.7f));
    TopLevelWindows::orderOut(colorPanel(theColorPanel));
    // The wall keeps its window opacity.
    wall->setColor(screenColorWell->color());
    wall->update();
    showWallBelowWindow();
}

void Controller::changeTerminatorColor(QObject *)
{
    QColorDialog *colours = colorPanel(theColorPanel);
    showOpacitySlider(colours);       // before it is shown: the row changes the panel's size
    makeColorPanelKey(colours);
    // The typing line takes it when it next draws the terminator mark.
    settings().terminatorColor = colours->currentColor();
}

void Controller::setTerminatorColorDefault(QObject *)
{
    terminatorColorWell->setColor(Qt::white);
    settings().terminatorColor = Qt::white;
    TopLevelWindows::orderOut(colorPanel(theColorPanel));
}

// ---- the exercise font ----------------------------------------------------------------

void Controller::orderFrontTheFontPanel(QObject *)
{
    QFontDialog *fonts = FontPanel::shared();
    raiseToPanelLevel(fonts);
    TopLevelWindows::orderFront(fonts);
    if (!settings().windowIsTextured)
        paintBackground(fonts, windowColorWell->color());
}

void Controller::restoreDefaultFont(QObject *)
{
    // The exercise font follows at the next rebuild or change of customise mode.
    FontPanel::setSelectedFont(FontValue{Fonts::family(QStringLiteral("Lucida Grande")), 50.1});
}
