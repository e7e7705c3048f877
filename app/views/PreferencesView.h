#pragma once
// The preferences panel: its tabs and controls as its interface definition
// makes them, and what the program asks of the panel: the options, rules,
// colours and choices shown as the settings hold them, and what the user
// has picked in the controls that no handler takes the value from.

#include "exercises/LevelModel.h"
#include "settings/Settings.h"
#include <memory>

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QDialog;

namespace Ui { class PreferencesPanel; }
class QWidget;
class SettingsChanges;

class PreferencesView : public QObject {
    Q_OBJECT
public:
    explicit PreferencesView(QWidget *mainWindow);
    ~PreferencesView() override;
    PreferencesView(const PreferencesView &) = delete;
    PreferencesView &operator=(const PreferencesView &) = delete;

    // The panel's window (painted, placed, shown and ordered out as a window).
    QDialog *window() const { return panel; }
    bool isShown() const;
    void hide();

    // The tabs the program opens.
    enum class Tab { First = 0, Level = 2, Sound = 5 };
    void selectTab(Tab tab);

    // The on/off preferences: each is a bool setting shown in one control of
    // the form, a check box or a matrix of two cells (tag 1 on, tag 0 off).
    // The panel shows each as the settings hold it, at the load and at every
    // change; a click on one is the user's choice (onOffChoice).
    struct OnOff {
        SettingsField<bool> setting;
        const char *control;   // the check box's or the matrix's object name in the form
    };
    static const QList<OnOff> &onOffPreferences();
    // A choice made in an on/off preference's control.
    struct OnOffChoice {
        SettingsField<bool> setting;
        bool on;
    };
    // The control of an on/off preference (a QAbstractButton or a QButtonGroup).
    QObject *control(const SettingsField<bool> &setting) const;
    bool isOn(const SettingsField<bool> &setting) const;
    OnOffChoice onOffChoice(const SettingsField<bool> &setting) const { return {setting, isOn(setting)}; }
    void showOption(const SettingsField<bool> &setting, bool on);
    void setOptionEnabled(const SettingsField<bool> &setting, bool enabled);

    // The colour wells.
    enum class Well { None, Window, Screen, Terminator };
    QColor colour(Well well) const;
    void showColour(Well well, const QColor &colour);
    // The well the colour panel feeds; None when it feeds none of these.
    Well activeWell() const;
    void deactivateColourWells();

    // The level-advance rules (1 to 5) and the line-width factor, by the
    // tags of their items.
    int selectedRule(int rule) const;
    void showRule(int rule, int tag);
    int selectedFactor() const;
    void showFactor(int tag);
    // Rule 4's items as they stand, and their enabled states and selection
    // as rule 1 leaves them.
    struct RuleFourItems {
        QList<int> tags;
        QList<bool> enabled;
    };
    RuleFourItems ruleFourItems() const;
    void showRuleFour(const LevelModel::RuleFourPopup &items);

    // The pop-up of a sound slot, naming the sound the slot plays (the
    // program's sounds, the slot's custom sound and the command that assigns
    // a file), and all eight in slot order.
    QComboBox *soundPopUp(SoundSlot slot) const;
    QList<QComboBox *> soundPopUps() const;

    // The metronome's step size, by its item's tag.
    int selectedStepperIncrement() const;
    void showStepperIncrement(int increment);

    // The run log's path as the chooser's first item, selected; the chooser's
    // middle item is a separator line between the path and the command that
    // chooses another.
    void showRunLogName(const QString &path);
    void markRunLogSeparator();

    // ---- texts, record and documents ----
    // The run-log chooser's item selected, by its tag (0 the path, 1 the
    // separator line, 2 the command that chooses another path).
    int selectedRunLogItem() const;
    // The path item selected again (after a cancelled choice).
    void reselectRunLogPath();

    // From now on the panel shows the settings as they are loaded (colours,
    // on/off preferences, rules, factor, step size) and the colours and the
    // on/off preferences as they change.
    void followSettings(const SettingsChanges &changes);

signals:
    // A colour well became the one the colour panel feeds.
    void colourWellActivated();
    // A colour well shows another colour (the colour panel's, a default, a loaded one).
    void colourChanged(PreferencesView::Well well, const QColor &colour);

private:
    void showLoadedSettings(const Settings &settings);
    friend class Interface;   // wires the controls to their handlers
    const Ui::PreferencesPanel &ui() const { return *form; }
    QComboBox *rule(int rule) const;

    const std::unique_ptr<Ui::PreferencesPanel> form;
    QDialog *panel;   // owned by the main window
};
