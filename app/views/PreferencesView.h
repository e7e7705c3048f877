#pragma once
// The preferences panel: its tabs and controls as its interface definition
// makes them, and what the program asks of the panel: the options, rules,
// colours and choices shown as the settings hold them, and what the user
// has picked in the controls that no handler takes the value from.

#include "exercises/LevelModel.h"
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
struct Settings;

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

    // The on/off options: the radio matrices (cell 1 on, cell 0 off) and the
    // check boxes.
    enum class Option {
        MixedStringFont, StringChange, ScrollingDirection, Resmart, CheckAtStartup, DrawerClose, DrawerDown,
        FitFont, WindowTextured, CreateReport
    };
    bool isOn(Option option) const;
    void showOption(Option option, bool on);
    void setOptionEnabled(Option option, bool enabled);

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
    // options, rules, factor, step size) and the colours as they change.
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
    QButtonGroup *matrix(Option option) const;
    QAbstractButton *checkBox(Option option) const;
    QComboBox *rule(int rule) const;

    const std::unique_ptr<Ui::PreferencesPanel> form;
    QDialog *panel;   // owned by the main window
};
