#include "app/PreferencesPanel.h"

#include "app/views/MainWindowView.h"
#include "app/views/WallView.h"
#include "app/views/AboutView.h"
#include "app/views/HelpView.h"
#include "app/views/PreferencesView.h"
#include "exercises/LevelModel.h"
#include "app/views/KeyboardTypeChooserView.h"
#include "app/views/LicenseView.h"
#include "app/views/Views.h"
#include "app/Application.h"
#include "app/Lifecycle.h"
#include "app/ProgramState.h"
#include "app/Sounds.h"
#include "keyboard/KeyboardRebuild.h"
#include "settings/Settings.h"
#include "app/settings/SettingsChanges.h"

#include "views/AboutWindow.h"
#include "app/MainWindow.h"
#include "widgets/Alert.h"
#include "widgets/Controls.h"
#include "widgets/ColorPanel.h"
#include "widgets/FontPanel.h"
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

PreferencesPanel::PreferencesPanel(const Views &views, SettingsChanges &settingsChanges, ProgramState &programState,
                                   Lifecycle &lifecycle, Sounds &sounds, QObject *parent)
    : QObject(parent), views(views), settings(settingsChanges.settings()), settingsChanges(settingsChanges), programState(programState),
      lifecycle(lifecycle), sounds(sounds)
{
    connect(&settingsChanges, &SettingsChanges::reloaded, this, &PreferencesPanel::takeLoadedSettings);
}

void PreferencesPanel::takeLoadedSettings()
{
    FontPanel::setSelectedFont(settings.font);
    if (!settings.windowIsTextured) {
        QColorDialog *colourPanel = ColorPanel::exists() ? ColorPanel::shared() : nullptr;
        for (QWidget *w : std::initializer_list<QWidget *>{views.main->window(), views.preferences->window(), views.license->window(),
                                                           views.chooser->window(), views.about->window(),
                                                           views.help->window(), colourPanel})
            paintBackground(w, settings.windowColor);
    }
    // The rule-4 items below rule 1 cannot be chosen.
    const PreferencesView::RuleFourItems items = views.preferences->ruleFourItems();
    const LevelModel::RuleFourPopup r =
        LevelModel::applyRuleFourConstraint(settings.rule1, settings.rule4, items.tags, items.enabled);
    if (r.theRule_4 != settings.rule4)
        settingsChanges.set(Setting::rule4, r.theRule_4);
    views.preferences->showRuleFour(r);
}

// ---- the panel ----------------------------------------------------------------------

void PreferencesPanel::setPrefs()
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

void PreferencesPanel::selectLevelTab()
{
    views.preferences->selectTab(PreferencesView::Tab::Level);
    setPrefs();
}

void PreferencesPanel::selectSoundTab()
{
    views.preferences->selectTab(PreferencesView::Tab::Sound);
    setPrefs();
}

// ---- the on/off preferences -----------------------------------------------------------

void PreferencesPanel::changeOnOff(PreferencesView::OnOffChoice choice) { settingsChanges.set(choice.setting, choice.on); }

void PreferencesPanel::changeFitFont()
{
    refitPending_ = true;
    settingsChanges.set(Setting::fitFont, views.preferences->isOn(Setting::fitFont));
}

void PreferencesPanel::changeFactor(int tag)
{
    // The rebuild and the change of customise mode take the selected factor.
    if (tag != settings.factor)
        factorChangePending_ = true;
}

void PreferencesPanel::takePendingFactor()
{
    settingsChanges.set(
        Setting::factor,
        KeyboardRebuild::lineWidthFactor(factorChangePending_, settings.factor, views.preferences->selectedFactor()));
}

void PreferencesPanel::changeRepeatText()
{
    settingsChanges.set(Setting::repeatText, !settings.repeatText);
    views.main->checkCommand(MainWindowView::Command::RepeatText, settings.repeatText);
}

void PreferencesPanel::priorityMenuOpen()
{
    sounds.play(SoundSlot::On);
    // The user's pick then arrives as the pop-up's typing-priority change.
    views.main->openPriorityMenu();
}

// ---- colours --------------------------------------------------------------------------

void PreferencesPanel::connectColourWells()
{
    // Whatever a well comes to show is the setting it stands for, but for a
    // colour the panel hands to the active well while the preferences are
    // closed: that one is not applied.
    connect(views.preferences, &PreferencesView::colourChanged, this, [this](PreferencesView::Well well, const QColor &colour) {
        if (well == views.preferences->activeWell() && !views.preferences->isShown())
            return;
        const SettingsField<QColor> field = well == PreferencesView::Well::Screen   ? Setting::backgroundColor
                                            : well == PreferencesView::Well::Window ? Setting::windowColor
                                                                                    : Setting::terminatorColor;
        if (settings.*field.member != colour)
            settingsChanges.set(field, colour);
    });
    connect(views.preferences, &PreferencesView::colourWellActivated, this, &PreferencesPanel::applyActiveColourWell);
    // The panel hands the colour to the active well first (its own connection
    // is the older one), then the well's handler applies it.  It takes the
    // windows' colour as the other panels do.
    ColorPanel::whenMade(this, [this](QColorDialog *panel) {
        connect(panel, &QColorDialog::currentColorChanged, this, &PreferencesPanel::applyActiveColourWell);
        if (!settings.windowIsTextured)
            paintBackground(panel, views.preferences->colour(PreferencesView::Well::Window));
    });
}

void PreferencesPanel::applyActiveColourWell()
{
    if (!views.preferences || !views.preferences->isShown())
        return;
    switch (views.preferences->activeWell()) {
    case PreferencesView::Well::Screen: changeFullscreenColor(); break;
    case PreferencesView::Well::Window: changeWindowColor(); break;
    case PreferencesView::Well::Terminator: changeTerminatorColor(); break;
    case PreferencesView::Well::None: break;
    }
}

void PreferencesPanel::changeWindowColor()
{
    QColorDialog *colours = ColorPanel::shared();
    ColorPanel::showOpacity(false);   // before it is shown: the row changes the panel's size
    makeColorPanelKey(colours);

    settingsChanges.set(Setting::windowIsTextured, false);

    views.main->paintWindow(colours->currentColor());

    const QColor wellColor = views.preferences->colour(PreferencesView::Well::Window);
    for (QWidget *w : std::initializer_list<QWidget *>{views.preferences->window(), views.about->window(), views.help->window(), colours})
        paintBackground(w, wellColor);
}

void PreferencesPanel::makeWindowTextured()
{
    if (settings.windowIsTextured) {
        settingsChanges.set(Setting::windowIsTextured, false);
        const QColor color = views.preferences->colour(PreferencesView::Well::Window);
        views.main->paintWindow(color);
        views.preferences->deactivateColourWells();
        TopLevelWindows::orderOut(ColorPanel::shared());
        paintBackground(views.preferences->window(), color);
        return;
    }

    // The textured window comes with the next start.
    settingsChanges.set(Setting::windowIsTextured, true);
    TopLevelWindows::orderOut(views.preferences->window());
    sounds.play(SoundSlot::On);
    const AlertContent alert = Alerts::takesEffectAtNextStart(localized("The main window will be made default"));
    Alerts::beginSheet(views.main->window(), alert, [this](int, bool) { emit quitRequested(); });
}

void PreferencesPanel::showWallBelowWindow()
{
    if (programState.wallShown())
        return;
    views.main->wall().show();
    programState.wallPutUp();
}

void PreferencesPanel::changeFullscreenColor()
{
    QColorDialog *colours = ColorPanel::shared();
    showOpacitySlider(colours);       // before it is shown: the row changes the panel's size
    makeColorPanelKey(colours);

    views.main->wall().showColour(colours->currentColor(), true);
    showWallBelowWindow();
}

void PreferencesPanel::setFullscreenColorDefault()
{
    views.preferences->showColour(PreferencesView::Well::Screen, QColor::fromRgbF(0, 0, 0, 0.7f));
    TopLevelWindows::orderOut(ColorPanel::shared());
    // The wall keeps its window opacity.
    views.main->wall().showColour(views.preferences->colour(PreferencesView::Well::Screen), false);
    showWallBelowWindow();
}

void PreferencesPanel::changeTerminatorColor()
{
    QColorDialog *colours = ColorPanel::shared();
    showOpacitySlider(colours);       // before it is shown: the row changes the panel's size
    makeColorPanelKey(colours);
    // The typing line takes it when it next draws the terminator mark.
    settingsChanges.set(Setting::terminatorColor, colours->currentColor());
}

void PreferencesPanel::setTerminatorColorDefault()
{
    views.preferences->showColour(PreferencesView::Well::Terminator, Qt::white);
    settingsChanges.set(Setting::terminatorColor, Qt::white);
    TopLevelWindows::orderOut(ColorPanel::shared());
}

// ---- the exercise font ----------------------------------------------------------------

void PreferencesPanel::orderFrontTheFontPanel()
{
    QFontDialog *fonts = FontPanel::shared();
    raiseToPanelLevel(fonts);
    TopLevelWindows::orderFront(fonts);
    if (!settings.windowIsTextured)
        paintBackground(fonts, views.preferences->colour(PreferencesView::Well::Window));
}

void PreferencesPanel::restoreDefaultFont()
{
    // The exercise font follows at the next rebuild or change of customise mode.
    FontPanel::setSelectedFont(FontValue{Fonts::family(QStringLiteral("Lucida Grande")), 50.1});
}

// ---- the default settings -------------------------------------------------------------

void PreferencesPanel::restoreDefaultSettings()
{
    views.preferences->hide();
    sounds.play(SoundSlot::On);
    AlertContent alert = Alerts::takesEffectAtNextStart(localized("The default settings will be restored"));
    alert.buttons = {localized("Confirm"), localized("Cancel")};
    Alerts::beginSheet(views.main->window(), alert, [this](int code, bool) { restoreDefaultsAnswered(code); });
}

void PreferencesPanel::restoreDefaultsAnswered(int returnCode)
{
    sounds.play(SoundSlot::Off);
    if (returnCode != Alerts::firstButton)
        return;
    lifecycle.restoreDefaultsAtQuit();
    sounds.restoreDefaults();
    emit toolbarResetRequested();
    if (auto *app = Application::instance())
        app->terminate();
}
