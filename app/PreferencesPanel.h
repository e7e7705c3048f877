#pragma once
// The preferences panel and the options it sets.  Most options only set a
// settings field that its readers apply at their next use and the quit saves;
// the update-check option is stored at once, the window and wall colours apply
// at once, and switching the texture on takes a restart.  The exercise font
// and the line-width factor wait for the next rebuild or the leave of the
// customise mode: the panel keeps what is pending.

#include <QObject>

#include "app/views/PreferencesView.h"

struct Views;
struct Settings;
class SettingsChanges;
class Lifecycle;
class ProgramState;
class Sounds;

class PreferencesPanel : public QObject {
    Q_OBJECT
public:
    // `views` is read as the interface fills it in.
    PreferencesPanel(const Views &views, SettingsChanges &settingsChanges, ProgramState &programState, Lifecycle &lifecycle,
                     Sounds &sounds, QObject *parent = nullptr);

    // Shows the panel, or the panel on its level or sound tab.
    void setPrefs();
    void selectLevelTab();
    void selectSoundTab();
    // An on/off preference as the user set it: its setting takes the value
    // (the update check's is also stored at once).  The texture, the font
    // fit and the report have handlers of their own.
    void changeOnOff(PreferencesView::OnOffChoice choice);
    void changeFitFont();                  // as the check box shows it
    void changeFactor(int tag);            // the tag of the factor chosen
    void changeRepeatText();
    void priorityMenuOpen();               // pops the typing-priority pop-up open
    // The colour wells' handlers (called for the active well, see applyActiveColourWell).
    void changeWindowColor();
    void changeFullscreenColor();
    void changeTerminatorColor();
    void setTerminatorColorDefault();
    void setFullscreenColorDefault();
    // Texture off at once, or on after a restart (an alert, then the quit).
    void makeWindowTextured();
    void orderFrontTheFontPanel();
    void restoreDefaultFont();
    // The restore-defaults button: a confirmation sheet, and its answer (the
    // factory values are written at the quit that follows).
    void restoreDefaultSettings();
    void restoreDefaultsAnswered(int returnCode);

    // Shows the wall directly below the main window when it is not shown.
    void showWallBelowWindow();
    // While the preferences are shown, the well that becomes active and every
    // colour picked for it in the colour panel are applied at once by the
    // well's handler.
    void connectColourWells();
    void applyActiveColourWell();

    // Preference changes that wait for the next rebuild or the leave of the
    // customise mode: the exercise font is fitted anew (the font or the fit
    // setting changed), the line-width factor's pop-up is taken.
    bool refitPending() const { return refitPending_; }
    bool factorChangePending() const { return factorChangePending_; }
    // The font has been fitted: no refit waits.
    void refitTaken() { refitPending_ = false; }
    // A changed factor waiting in the pop-up becomes the setting.
    void takePendingFactor();

signals:
    // What the panel asks of the rest of the program.
    // The program quits (switching the texture on takes a restart).
    void quitRequested();
    // The toolbar's default set comes back (a confirmed restore of the defaults).
    void toolbarResetRequested();

private:
    // The loaded settings the panel's parts show: the font panel's font, the
    // windows' colour, the rule-4 items rule 1 leaves.
    void takeLoadedSettings();
    const Views &views;
    const Settings &settings;
    SettingsChanges &settingsChanges;
    ProgramState &programState;
    Lifecycle &lifecycle;
    Sounds &sounds;
    bool refitPending_ = true;
    bool factorChangePending_ = false;
};
