#include "app/PreferencesPanel.h"

#include "app/InterfaceControls.h"
#include "app/views/MainWindowView.h"
#include "app/views/PanelViews.h"
#include "app/views/PreferencesView.h"
#include "app/views/Views.h"
#include "app/ProgramState.h"
#include "app/Sounds.h"
#include "keyboard/KeyboardRebuild.h"
#include "settings/Settings.h"
#include "app/settings/SettingsChanges.h"

#include "views/AboutWindow.h"
#include "app/MainWindow.h"
#include "views/Wall.h"
#include "widgets/Alert.h"
#include "widgets/Controls.h"
#include "text/Localization.h"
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
#include <utility>

namespace {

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

}

PreferencesPanel::PreferencesPanel(const InterfaceControls &controls, const Views &views,
                                   SettingsChanges &settingsChanges, ProgramState &programState, Sounds &sounds,
                                   Steps steps, QObject *parent)
    : QObject(parent), controls(controls), views(views), settings(settingsChanges.settings()),
      settingsChanges(settingsChanges), programState(programState), sounds(sounds), steps(std::move(steps))
{
}

// ---- the panel ----------------------------------------------------------------------

void PreferencesPanel::setPrefs(QObject *)
{
    QDialog *prefsPanel = views.preferences->window();
    if (QScreen *screen = prefsPanel->screen() ? prefsPanel->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        prefsPanel->move(area.center() - QPoint(prefsPanel->width() / 2, prefsPanel->height() / 2));
    }
    raiseToPanelLevel(prefsPanel);
    TopLevelWindows::makeKeyAndOrderFront(prefsPanel);
    sounds.play(SoundSlot::On);
}

void PreferencesPanel::selectLevelTab(QObject *)
{
    views.preferences->selectTab(PreferencesView::Tab::Level);
    setPrefs(this);
}

void PreferencesPanel::selectSoundTab(QObject *)
{
    views.preferences->selectTab(PreferencesView::Tab::Sound);
    setPrefs(this);
}

// ---- options that set a flag ---------------------------------------------------------

void PreferencesPanel::changeFontType(QObject *sender) { settingsChanges.set(Setting::mixedStringFont, isOn(sender)); }

void PreferencesPanel::changeStringChange(QObject *sender) { settingsChanges.set(Setting::scrolling, isOn(sender)); }

void PreferencesPanel::changeScrollingDirection(QObject *sender)
{
    settingsChanges.set(Setting::scrollingHorizontally, isOn(sender));
}

void PreferencesPanel::changeResmart(QObject *sender) { settingsChanges.set(Setting::resmart, isOn(sender)); }

void PreferencesPanel::changeCheckAtStartup(QObject *sender)
{
    const int tag = selectedCellTag(sender);
    settingsChanges.set(Setting::checkAtStartup, tag == 1);   // written to the store at once
    if (tag >= 0)
        views.preferences->showOption(PreferencesView::Option::CheckAtStartup, tag == 1);
}

void PreferencesPanel::changeFitFont(QObject *)
{
    refitPending_ = true;
    settingsChanges.set(Setting::fitFont, views.preferences->isOn(PreferencesView::Option::FitFont));
}

void PreferencesPanel::changeFactor(QObject *sender)
{
    // The rebuild and the change of customise mode take the selected factor.
    if (auto *popUp = qobject_cast<QComboBox *>(sender); popUp && PopUp::selectedTag(popUp) != settings.factor)
        factorChangePending_ = true;
}

void PreferencesPanel::takePendingFactor()
{
    settingsChanges.set(
        Setting::factor,
        KeyboardRebuild::lineWidthFactor(factorChangePending_, settings.factor, views.preferences->selectedFactor()));
}

void PreferencesPanel::changeRepeatText(QObject *)
{
    settingsChanges.set(Setting::repeatText, !settings.repeatText);
    controls.menuRepeatText->setChecked(settings.repeatText);
}

void PreferencesPanel::priorityMenuOpen(QObject *)
{
    sounds.play(SoundSlot::On);
    // The user's pick then arrives as the pop-up's changeTypingPriority:.
    views.main->openPriorityMenu();
}

// ---- colours --------------------------------------------------------------------------

void PreferencesPanel::connectColourWells()
{
    connect(views.preferences, &PreferencesView::colourWellActivated, this, &PreferencesPanel::applyActiveColourWell);
    // The panel hands the colour to the active well first (its own connection
    // is the older one), then the well's handler applies it.
    connect(ColorPanel::shared(), &QColorDialog::currentColorChanged, this, &PreferencesPanel::applyActiveColourWell);
}

void PreferencesPanel::applyActiveColourWell()
{
    if (!views.preferences || !views.preferences->isShown())
        return;
    switch (views.preferences->activeWell()) {
    case PreferencesView::Well::Screen: changeFullscreenColor(this); break;
    case PreferencesView::Well::Window: changeWindowColor(this); break;
    case PreferencesView::Well::Terminator: changeTerminatorColor(this); break;
    case PreferencesView::Well::None: break;
    }
}

void PreferencesPanel::changeWindowColor(QObject *)
{
    QColorDialog *colours = ColorPanel::shared();
    ColorPanel::showOpacity(false);   // before it is shown: the row changes the panel's size
    makeColorPanelKey(colours);

    settingsChanges.set(Setting::windowIsTextured, false);
    views.preferences->showOption(PreferencesView::Option::WindowTextured, false);

    const QColor chosen = colours->currentColor();
    paintBackground(controls.drawerColor, chosen);
    if (controls.drawerView)
        controls.drawerView->update();
    paintBackground(controls.window, chosen);

    const QColor wellColor = views.preferences->colour(PreferencesView::Well::Window);
    for (QWidget *w : std::initializer_list<QWidget *>{views.preferences->window(), views.about->window(), views.help->window(), colours})
        paintBackground(w, wellColor);
}

void PreferencesPanel::makeWindowTextured(QObject *)
{
    if (settings.windowIsTextured) {
        settingsChanges.set(Setting::windowIsTextured, false);
        const QColor color = views.preferences->colour(PreferencesView::Well::Window);
        paintBackground(controls.window, color);
        paintBackground(controls.drawerColor, color);
        if (controls.drawerView)
            controls.drawerView->update();
        views.preferences->deactivateColourWells();
        TopLevelWindows::orderOut(ColorPanel::shared());
        paintBackground(views.preferences->window(), color);
        return;
    }

    // The textured window comes with the next start.
    settingsChanges.set(Setting::windowIsTextured, true);
    TopLevelWindows::orderOut(views.preferences->window());
    sounds.play(SoundSlot::On);
    const AlertSpec alert = Alerts::takesEffectAtNextStart(localized("The main window will be made default"));
    Alerts::beginSheet(controls.window, alert, [this](int, bool) { steps.quit(); });
}

void PreferencesPanel::showWallBelowWindow()
{
    if (programState.wallShown())
        return;
    TopLevelWindows::orderFront(controls.wall);
    TopLevelWindows::orderBelow(controls.wall, controls.window);
    programState.setWallShown(true);
    controls.menuBackground->setChecked(true);
}

void PreferencesPanel::changeFullscreenColor(QObject *)
{
    QColorDialog *colours = ColorPanel::shared();
    showOpacitySlider(colours);       // before it is shown: the row changes the panel's size
    makeColorPanelKey(colours);

    const QColor chosen = colours->currentColor();
    TopLevelWindows::setAlphaValue(controls.wall, chosen.alphaF());
    controls.wall->setColor(chosen);
    controls.wall->update();
    showWallBelowWindow();
}

void PreferencesPanel::setFullscreenColorDefault(QObject *)
{
    views.preferences->showColour(PreferencesView::Well::Screen, QColor::fromRgbF(0, 0, 0, 0.7f));
    TopLevelWindows::orderOut(ColorPanel::shared());
    // The wall keeps its window opacity.
    controls.wall->setColor(views.preferences->colour(PreferencesView::Well::Screen));
    controls.wall->update();
    showWallBelowWindow();
}

void PreferencesPanel::changeTerminatorColor(QObject *)
{
    QColorDialog *colours = ColorPanel::shared();
    showOpacitySlider(colours);       // before it is shown: the row changes the panel's size
    makeColorPanelKey(colours);
    // The typing line takes it when it next draws the terminator mark.
    settingsChanges.set(Setting::terminatorColor, colours->currentColor());
}

void PreferencesPanel::setTerminatorColorDefault(QObject *)
{
    views.preferences->showColour(PreferencesView::Well::Terminator, Qt::white);
    settingsChanges.set(Setting::terminatorColor, Qt::white);
    TopLevelWindows::orderOut(ColorPanel::shared());
}

// ---- the exercise font ----------------------------------------------------------------

void PreferencesPanel::orderFrontTheFontPanel(QObject *)
{
    QFontDialog *fonts = FontPanel::shared();
    raiseToPanelLevel(fonts);
    TopLevelWindows::orderFront(fonts);
    if (!settings.windowIsTextured)
        paintBackground(fonts, views.preferences->colour(PreferencesView::Well::Window));
}

void PreferencesPanel::restoreDefaultFont(QObject *)
{
    // The exercise font follows at the next rebuild or change of customise mode.
    FontPanel::setSelectedFont(FontValue{Fonts::family(QStringLiteral("Lucida Grande")), 50.1});
}
