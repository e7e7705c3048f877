#include "app/views/PreferencesView.h"
#include "ui_PreferencesPanel.h"
#include "app/settings/SettingsChanges.h"

#include "widgets/Controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QTabWidget>

#include <cstring>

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

// ---- the on/off preferences --------------------------------------------------------------

const QList<PreferencesView::OnOff> &PreferencesView::onOffPreferences()
{
    static const QList<OnOff> rows{
        {Setting::checkAtStartup, "checkAtStartup"},
        {Setting::windowIsTextured, "windowIsTextured"},
        {Setting::mixedStringFont, "theMixedStringFont"},
        {Setting::fitFont, "fitFont"},
        {Setting::scrolling, "stringChange"},
        {Setting::scrollingHorizontally, "scrollingDirection"},
        {Setting::resmart, "resmarting"},
        {Setting::drawerDown, "drawerDown"},
        {Setting::drawerClose, "drawerClose"},
        {Setting::createReport, "reportCreate"},
    };
    return rows;
}

namespace {

const PreferencesView::OnOff *onOffRow(const char *key)
{
    for (const PreferencesView::OnOff &row : PreferencesView::onOffPreferences())
        if (std::strcmp(row.setting.key, key) == 0)
            return &row;
    return nullptr;
}

}

QObject *PreferencesView::control(const SettingsField<bool> &setting) const
{
    const OnOff *row = onOffRow(setting.key);
    return row ? panel->findChild<QObject *>(QLatin1String(row->control)) : nullptr;
}

bool PreferencesView::isOn(const SettingsField<bool> &setting) const
{
    QObject *c = control(setting);
    if (auto *m = qobject_cast<QButtonGroup *>(c))
        return Matrix::selectedTag(m) == 1;
    auto *box = qobject_cast<QAbstractButton *>(c);
    return box && box->isChecked();
}

void PreferencesView::showOption(const SettingsField<bool> &setting, bool on)
{
    QObject *c = control(setting);
    if (auto *m = qobject_cast<QButtonGroup *>(c))
        Matrix::selectCellWithTag(m, on ? 1 : 0);
    else if (auto *box = qobject_cast<QAbstractButton *>(c))
        box->setChecked(on);
}

void PreferencesView::setOptionEnabled(const SettingsField<bool> &setting, bool enabled)
{
    QObject *c = control(setting);
    if (auto *m = qobject_cast<QButtonGroup *>(c))
        Matrix::setEnabled(m, enabled);
    else if (auto *box = qobject_cast<QAbstractButton *>(c))
        box->setEnabled(enabled);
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

QComboBox *PreferencesView::soundPopUp(SoundSlot slot) const
{
    switch (slot) {
    case SoundSlot::Metronome: return form->soundMetronome;
    case SoundSlot::Smile: return form->soundSmile;
    case SoundSlot::Begin: return form->soundBegin;
    case SoundSlot::End: return form->soundEnd;
    case SoundSlot::Right: return form->soundRight;
    case SoundSlot::Wrong: return form->soundWrong;
    case SoundSlot::On: return form->soundOn;
    case SoundSlot::Off: return form->soundOff;
    }
    return nullptr;
}

QList<QComboBox *> PreferencesView::soundPopUps() const
{
    QList<QComboBox *> popUps;
    for (SoundSlot slot : soundSlots)
        popUps.append(soundPopUp(slot));
    return popUps;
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
        if (const OnOff *row = onOffRow(key.toLatin1().constData()))
            showOption(row->setting, settings.*row->setting.member);
        else if (key == QLatin1String(Setting::backgroundColor.key))
            showColour(Well::Screen, settings.backgroundColor);
        else if (key == QLatin1String(Setting::windowColor.key))
            showColour(Well::Window, settings.windowColor);
        else if (key == QLatin1String(Setting::terminatorColor.key))
            showColour(Well::Terminator, settings.terminatorColor);
    });
    connect(&changes, &SettingsChanges::reloaded, this, [this, &changes] { showLoadedSettings(changes.settings()); });
}

void PreferencesView::showLoadedSettings(const Settings &settings)
{
    for (const OnOff &row : onOffPreferences())
        showOption(row.setting, settings.*row.setting.member);
    showColour(Well::Screen, settings.backgroundColor);
    showColour(Well::Window, settings.windowColor);
    showColour(Well::Terminator, settings.terminatorColor);
    showStepperIncrement(settings.stepperIncrement);
    showRule(2, settings.rule2);
    showRule(1, settings.rule1);
    showRule(3, settings.rule3);
    showFactor(settings.factor);
    showRule(5, settings.rule5);
}
