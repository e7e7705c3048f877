#pragma once
// The program's sounds: the eight slots whose pop-ups in the preferences (read
// through the preferences' view) name the sound each event plays, the sounds
// switch, the player of named sounds, the custom sound files assigned to the
// slots and the default sounds.

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

#include "settings/SoundSlot.h"

class OutputMute;
class QComboBox;
class QWidget;
class SoundPlayer;
struct Settings;
struct Views;
class SettingsChanges;

class Sounds {
public:
    // The settings hold the slots' choices and custom files; the views (read
    // as the interface fills them in): the main window's shows the sounds
    // switch and holds the panels and alerts, the preferences' the slots'
    // pop-ups.
    Sounds(SettingsChanges &settingsChanges, const Views &views);
    ~Sounds();
    Sounds(const Sounds &) = delete;
    Sounds &operator=(const Sounds &) = delete;

    // From now on whatever a slot's pop-up comes to show is kept as the
    // slot's choice (once the interface has filled the views in).
    void followPopUps();

    // The registry and player of named sounds, and the default output's mute;
    // made on first use.  With KLAVOLO_SOUND_OUTPUT=none they record instead
    // of playing (tests read the recording through them).
    SoundPlayer &player();
    OutputMute &outputMute();

    // ---- the sounds switch ----------------------------------------------------------------
    // Sounds are on: the slots play.
    bool on() const;
    void setOn(bool on);
    // The switch flips; switched on, the slot On sounds (the mute button's handler).
    void switchOnOrOff();
    // The menu's Sounds Off command: it presses the mute button.
    void switchFromMenu();

    // ---- playing --------------------------------------------------------------------------
    // Plays the sound that a slot's pop-up names, while sounds are on (none
    // before the preferences' view is there).
    void play(SoundSlot slot);
    // The same, stopping it first when it still plays.
    void playAfresh(SoundSlot slot);
    // Plays a sound by its name, while sounds are on.
    void playNamed(const QString &title);
    // Whether the slot's sound is still playing.
    bool isPlaying(SoundSlot slot);

    // ---- the slots' pop-ups ---------------------------------------------------------------
    // Each pop-up offers the program's sounds, the slot's custom sound and the
    // command that assigns a file.
    void fillPopUps();
    // The choice in a slot's pop-up: its sound plays (sounds are switched on
    // and the output unmuted for it) and becomes the slot's confirmed choice;
    // the last item assigns a sound file instead.
    void choose(SoundSlot slot);
    // Asks for a sound file for the pop-up's slot; a readable one becomes the
    // slot's custom sound and its choice, otherwise the slot keeps its sound.
    void assignFile(QComboBox *popUp);
    // Every slot shows the program's default sound (the confirmed choices stay).
    void restoreDefaults();
    // Registers a slot's custom sound file; false when there is none to play.
    bool registerCustom(int slot, const QString &path);

    // ---- the settings ---------------------------------------------------------------------
    // The switch's menu item, the pop-ups' choices and the custom sounds as
    // the settings hold them.
    void showSettings();
    // Each slot's confirmed choice by its pop-up's tag (slot + 1; entry 0 is unused).
    const std::array<int32_t, soundSlotCount + 1> &confirmedChoices() const { return confirmed; }
    void setConfirmedChoice(SoundSlot slot, int index)
    {
        confirmed[size_t(slot) + 1] = index;
        keepChoice(slot);
    }

    // Opens a web search for free sound files (the preferences' button).
    void openSoundSearch();

private:
    // A slot's pop-up, from the preferences' view; none before the view is there.
    QComboBox *popUp(SoundSlot slot) const;
    // The Sounds Off command marks the switch off.
    void markSwitch();
    // The slot's choice into the settings, as it is to be kept: its pop-up's,
    // or its confirmed choice while the file panel of its assign command is open.
    void keepChoice(SoundSlot slot);

    const Settings &settings;
    SettingsChanges &settingsChanges;
    const Views &views;
    std::unique_ptr<SoundPlayer> player_;
    std::unique_ptr<OutputMute> mute;
    std::array<int32_t, soundSlotCount + 1> confirmed{};
    // The context of the connections to the settings: they end with the sounds.
    QObject lifetime;
};
