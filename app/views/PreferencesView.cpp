#include "app/views/PreferencesView.h"
#include "ui_PreferencesPanel.h"
#include "app/settings/SettingsChanges.h"

#include "widgets/Controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QTabWidget>

namespace {

ColorWell *wellOf(const Ui::PreferencesPanel &form, PreferencesView::Well well)
{
    switch (well) {
    case PreferencesView::Well::Window: return form.windowColorWell;
    case PreferencesView::Well::Screen: return form.screenColorWell;
    case PreferencesView::Well::Terminator: return form.terminatorColorWell;
    default: return nullptr;
    }
}

}

PreferencesView::PreferencesView(QWidget *mainWindow) : form(std::make_unique<Ui::PreferencesPanel>()), panel(new QDialog(mainWindow))
{
    form->setupUi(panel);
    for (ColorWell *well : {form->windowColorWell, form->screenColorWell, form->terminatorColorWell})
        connect(well, &ColorWell::activated, this, &PreferencesView::colourWellActivated);
    for (Well well : {Well::Window, Well::Screen, Well::Terminator})
        connect(wellOf(*form, well), &ColorWell::colorChanged, this,
                [this, well](const QColor &colour) { emit colourChanged(well, colour); });
}

PreferencesView::~PreferencesView() = default;

bool PreferencesView::isShown() const { return panel->isVisible(); }

void PreferencesView::hide() { panel->hide(); }

void PreferencesView::selectTab(Tab tab) { form->theTabView->setCurrentIndex(int(tab)); }

// ---- options --------------------------------------------------------------------------

QButtonGroup *PreferencesView::matrix(Option option) const
{
    switch (option) {
    case Option::MixedStringFont: return form->theMixedStringFont;
    case Option::StringChange: return form->stringChange;
    case Option::ScrollingDirection: return form->scrollingDirection;
    case Option::Resmart: return form->resmarting;
    case Option::CheckAtStartup: return form->checkAtStartup;
    case Option::DrawerClose: return form->drawerClose;
    case Option::DrawerDown: return form->drawerDown;
    default: return nullptr;
    }
}

QAbstractButton *PreferencesView::checkBox(Option option) const
{
    switch (option) {
    case Option::FitFont: return form->fitFont;
    case Option::WindowTextured: return form->windowIsTextured;
    case Option::CreateReport: return form->reportCreate;
    default: return nullptr;
    }
}

bool PreferencesView::isOn(Option option) const
{
    if (QButtonGroup *m = matrix(option))
        return Matrix::selectedTag(m) == 1;
    return checkBox(option)->isChecked();
}

void PreferencesView::showOption(Option option, bool on)
{
    if (QButtonGroup *m = matrix(option))
        Matrix::selectCellWithTag(m, on ? 1 : 0);
    else
        checkBox(option)->setChecked(on);
}

void PreferencesView::setOptionEnabled(Option option, bool enabled)
{
    if (QButtonGroup *m = matrix(option))
        Matrix::setEnabled(m, enabled);
    else
        checkBox(option)->setEnabled(enabled);
}

// ---- colours --------------------------------------------------------------------------

QColor PreferencesView::colour(Well well) const
{
    ColorWell *w = wellOf(*form, well);
    return w ? w->color() : QColor();
}

void PreferencesView::showColour(Well well, const QColor &colour)
{
    if (ColorWell *w = wellOf(*form, well))
        w->setColor(colour);
}

PreferencesView::Well PreferencesView::activeWell() const
{
    ColorWell *active = ColorWell::activeWell();
    for (Well well : {Well::Screen, Well::Window, Well::Terminator})
        if (active && active == wellOf(*form, well))
            return well;
    return Well::None;
}

void PreferencesView::deactivateColourWells()
{
    for (ColorWell *well : {form->windowColorWell, form->screenColorWell, form->terminatorColorWell})
        well->deactivate();
}

// ---- rules, factor, step size -------------------------------------------------------------

QComboBox *PreferencesView::rule(int rule) const
{
    switch (rule) {
    case 1: return form->rule_1;
    case 2: return form->rule_2;
    case 3: return form->rule_3;
    case 4: return form->rule_4;
    default: return form->rule_5;
    }
}

int PreferencesView::selectedRule(int r) const { return PopUp::selectedTag(rule(r)); }

void PreferencesView::showRule(int r, int tag) { PopUp::selectItemWithTag(rule(r), tag); }

int PreferencesView::selectedFactor() const { return PopUp::selectedTag(form->factor); }

void PreferencesView::showFactor(int tag) { PopUp::selectItemWithTag(form->factor, tag); }

PreferencesView::RuleFourItems PreferencesView::ruleFourItems() const
{
    RuleFourItems items;
    for (int k = 0; k < form->rule_4->count(); ++k) {
        items.tags.append(PopUp::tagOfItem(form->rule_4, k));
        items.enabled.append(PopUp::isItemEnabled(form->rule_4, k));
    }
    return items;
}

void PreferencesView::showRuleFour(const LevelModel::RuleFourPopup &items)
{
    for (int k = 0; k < form->rule_4->count() && k < items.enabled.size(); ++k)
        PopUp::setItemEnabled(form->rule_4, k, items.enabled[k]);
    if (items.selectedIndex != form->rule_4->currentIndex())
        form->rule_4->setCurrentIndex(items.selectedIndex);
}

int PreferencesView::selectedStepperIncrement() const { return PopUp::selectedTag(form->popStepperIncrement); }

void PreferencesView::showStepperIncrement(int increment) { form->popStepperIncrement->setCurrentIndex(increment - 1); }

// ---- the run log --------------------------------------------------------------------------

void PreferencesView::showRunLogName(const QString &path)
{
    if (const int tagged = PopUp::indexOfItemWithTag(form->runLogPath, 0); tagged >= 0) {
        form->runLogPath->setItemText(tagged, path);
        form->runLogPath->setCurrentIndex(tagged);
    }
}

void PreferencesView::markRunLogSeparator()
{
    if (const int line = PopUp::indexOfItemWithTag(form->runLogPath, 1); line >= 0) {
        form->runLogPath->setItemData(line, QStringLiteral("separator"), Qt::AccessibleDescriptionRole);
        PopUp::setItemEnabled(form->runLogPath, line, false);
    }
}

// ---- texts, record and documents ----------------------------------------------------------

int PreferencesView::selectedRunLogItem() const { return PopUp::selectedTag(form->runLogPath); }

void PreferencesView::reselectRunLogPath() { PopUp::selectItemWithTag(form->runLogPath, 0); }

// ---- the settings shown -------------------------------------------------------------------

void PreferencesView::followSettings(const SettingsChanges &changes)
{
    connect(&changes, &SettingsChanges::changed, this, [this, &changes](const QString &key) {
        const Settings &settings = changes.settings();
        if (key == QLatin1String(Setting::backgroundColor.key))
            showColour(Well::Screen, settings.backgroundColor);
        else if (key == QLatin1String(Setting::windowColor.key))
            showColour(Well::Window, settings.windowColor);
        else if (key == QLatin1String(Setting::terminatorColor.key))
            showColour(Well::Terminator, settings.terminatorColor);
    });
    connect(&changes, &SettingsChanges::reloaded, this, [this, &changes] { showLoadedSettings(changes.settings()); });
}

// The form's options start as the factory values have them but for
// the few the load sets either way.
void PreferencesView::showLoadedSettings(const Settings &settings)
{
    showColour(Well::Screen, settings.backgroundColor);
    if (!settings.mixedStringFont)
        showOption(Option::MixedStringFont, false);
    if (settings.fitFont)
        showOption(Option::FitFont, true);
    showColour(Well::Window, settings.windowColor);
    showOption(Option::WindowTextured, settings.windowIsTextured);
    showColour(Well::Terminator, settings.terminatorColor);
    showStepperIncrement(settings.stepperIncrement);
    showRule(2, settings.rule2);
    showRule(1, settings.rule1);
    showRule(3, settings.rule3);
    showFactor(settings.factor);
    showRule(5, settings.rule5);
    if (!settings.drawerClose)
        showOption(Option::DrawerClose, false);
    if (!settings.drawerDown)
        showOption(Option::DrawerDown, false);
    showOption(Option::StringChange, settings.scrolling);
    showOption(Option::ScrollingDirection, settings.scrollingHorizontally);
    if (!settings.checkAtStartup)
        showOption(Option::CheckAtStartup, false);
    if (!settings.resmart)
        showOption(Option::Resmart, false);
}
