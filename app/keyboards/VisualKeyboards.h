#pragma once
// The drawer's two keyboards and the background wall: the visual keyboard of
// the hardware's geometry (its keys' labels: the resting finger digits, a
// label written while its key is held) and the customisation keyboard of key
// halves, built once the keyboard type is known; their rebuild for the
// current layout (the layout map and the key caps, the exercise font fitted
// to the typing line, what depends on the layout started afresh); and the
// toolbar's Add Language/Layout, which opens the desktop's layout settings.
//
// The keyboards' buttons go into the drawer's view (the customisation
// keyboard's keys and click areas) and the program state (the visual keys);
// the wall, which the keyboards own, into the main window's view.

#include "text/Values.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <functional>

struct Views;
struct Settings;
class SettingsChanges;
class Documents;
class ImportedText;
class KeyboardLayout;
class Lessons;
class LevelBook;
class PreferencesPanel;
class ProgramState;
class Toolbar;
class TypingEngine;
class Wall;

class VisualKeyboards : public QObject {
    Q_OBJECT
public:
    // `views` are read as the interface fills them in; the build hands the
    // customisation keyboard's keys and click areas and the wall to them.
    VisualKeyboards(SettingsChanges &settingsChanges, ProgramState &programState, const Views &views,
                    KeyboardLayout &keyboardLayout, TypingEngine &engine, ImportedText &importedText,
                    LevelBook &levelBook, Lessons &lessons, PreferencesPanel &preferencesPanel, Toolbar &toolbar,
                    Documents &documents, QObject *parent = nullptr);
    // The wall goes with the keyboards that made it.
    ~VisualKeyboards() override;

    // ---- the build --------------------------------------------------------------------
    // Builds the keyboards for the keyboard type (and the wall, once), then
    // rebuilds for the current layout.
    void buildKeyboards();
    void buildCustomisationKeyboard();
    // The drawer's content size, kept when the keyboards are built.
    QSize drawerSize() const;
    // The background wall, made by the first build.
    Wall *wall() const { return wall_; }

    // ---- the rebuild for the current layout --------------------------------------------
    // The map, the labels and the levels follow the current layout; the
    // main window fades in.
    void restart();
    // The layout map and the key caps of the customisation keyboard for the current layout.
    void rebuildLayoutMap();
    // The exercise font becomes `chosen` fitted to the typing line, when it is
    // another font or the fit setting changed.
    void takeChosenFont(const FontValue &chosen);
    // The height of the typing line's one-space string in a font (tests may
    // replace the measurement).
    std::function<double(const FontValue &)> measureSpaceHeight;

    // ---- the visual keyboard's labels ---------------------------------------------------
    // The resting labels: every title empty, finger digits on the home keys.
    void homeLabelling();
    // Labels a button, or its alternate title while its key is held.
    void setButtonLabel(int index, const QString &title, int size);

    // ---- the toolbar's Add Language/Layout ----------------------------------------------
    // The desktop's keyboard-layout settings open while the interface is
    // busy; without a settings program the guide to adding a layout shows.
    void toAddLayout();

signals:
    // The main window fades in after a build or a rebuild (with the wall,
    // at the first start in full screen).
    void fadeInRequested();
    // A click on the wall took it off the screen.
    void wallClickedAway();

private:
    const Settings &settings_;
    SettingsChanges &settingsChanges_;
    ProgramState &programState_;
    const Views &views_;
    KeyboardLayout &keyboardLayout_;
    TypingEngine &engine_;
    ImportedText &importedText_;
    LevelBook &levelBook_;
    Lessons &lessons_;
    PreferencesPanel &preferencesPanel_;
    Toolbar &toolbar_;
    Documents &documents_;
    Wall *wall_ = nullptr;
};
