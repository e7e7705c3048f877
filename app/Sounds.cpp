// The eight sound slots: playing them, the sounds switch, the preview, custom
// sound files and the default sounds.

#include "app/Sounds.h"

#include "widgets/Alert.h"
#include "widgets/Controls.h"
#include "widgets/FileDialogs.h"
#include "text/Localization.h"
#include "platform/OutputMute.h"
#include "platform/Paths.h"
#include "platform/SoundFileDecoder.h"
#include "platform/SoundOutput.h"
#include "platform/SoundPlayer.h"
#include "text/SoundSynth.h"
#include "platform/WebPages.h"
#include "program/UpdateCheck.h"
#include "settings/Settings.h"
#include "app/views/MainWindowView.h"
#include "app/views/PreferencesView.h"
#include "app/views/Views.h"
#include "app/settings/SettingsChanges.h"

#include <QComboBox>
#include <QFileInfo>

namespace {

// KLAVOLO_SOUND_OUTPUT=none plays nothing and leaves the machine's audio alone
// (the tests run so).
bool silent() { return qEnvironmentVariable("KLAVOLO_SOUND_OUTPUT") == QLatin1String("none"); }

// The program's own sounds that stand where the restore puts a slot.
const char *const beginSound = "Rise", *const endSound = "Chime", *const tickSound = "Tick",
                  *const wrongSound = "Thud", *const onSound = "Bubble", *const offSound = "Dots",
                  *const drawerSound = "Sonar";

// The index a sound pop-up stores.  Its last item is the command that assigns
// a sound file, never a selection: while that command's file panel is open
// (a quit can arrive then) the slot's confirmed selection is stored instead.
int storedSoundIndex(const QComboBox *popUp, int confirmed)
{
    const int index = popUp->currentIndex();
    if (popUp->count() > 0 && index == popUp->count() - 1)
        return confirmed;
    return index;
}

}

Sounds::Sounds(SettingsChanges &settingsChanges, const Views &views)
    : settings(settingsChanges.settings()), settingsChanges(settingsChanges), views(views)
{
    QObject::connect(&settingsChanges, &SettingsChanges::reloaded, &lifetime, [this] { showSettings(); });
}

Sounds::~Sounds() = default;

void Sounds::followPopUps()
{
    for (SoundSlot slot : soundSlots)
        QObject::connect(popUp(slot), &QComboBox::currentIndexChanged, popUp(slot), [this, slot] { keepChoice(slot); });
}

void Sounds::markSwitch() { views.main->checkCommand(MainWindowView::Command::SoundsOff, !on()); }

bool Sounds::on() const { return settings.localSoundOn; }

void Sounds::setOn(bool on) { settingsChanges.set(Setting::localSoundOn, on); }

void Sounds::keepChoice(SoundSlot slot)
{
    const QComboBox *p = popUp(slot);
    if (!p)
        return;
    const int32_t kept = storedSoundIndex(p, confirmed[size_t(slot) + 1]);
    if (kept != settings.sound(slot))
        settingsChanges.setSound(slot, kept);
}

SoundPlayer &Sounds::player()
{
    if (!player_) {
        if (silent())
            player_ = std::make_unique<SoundPlayer>(std::make_unique<RecordingSoundOutput>());
        else
            player_ = std::make_unique<SoundPlayer>();
    }
    return *player_;
}

OutputMute &Sounds::outputMute()
{
    if (!mute) {
        if (silent())
            mute = std::make_unique<RecordingOutputMute>();
        else
            mute = std::make_unique<PulseOutputMute>();
    }
    return *mute;
}

QComboBox *Sounds::popUp(SoundSlot slot) const
{
    return views.preferences ? views.preferences->soundPopUp(slot) : nullptr;
}

void Sounds::fillPopUps()
{
    const QStringList names = SoundSynth::names();
    for (int s = 0; s < soundSlotCount; ++s) {
        QComboBox *popUp = this->popUp(SoundSlot(s));
        popUp->clear();
        for (int k = 0; k < names.size(); ++k)
            PopUp::addItem(popUp, names[k], k);
        PopUp::addItem(popUp, SoundPlayer::customSoundName(s), 20);
        PopUp::setItemEnabled(popUp, popUp->count() - 1, false);
        PopUp::addItem(popUp, localized("Assign a Sound File…"), 21 + s);
    }
}

void Sounds::play(SoundSlot slot)
{
    if (on() && popUp(slot))
        player().play(popUp(slot)->currentText());
}

void Sounds::playAfresh(SoundSlot slot)
{
    if (on() && popUp(slot))
        player().playAfresh(popUp(slot)->currentText());
}

void Sounds::playNamed(const QString &title)
{
    if (on())
        player().play(title);
}

bool Sounds::isPlaying(SoundSlot slot) { return popUp(slot) && player().isPlaying(popUp(slot)->currentText()); }

bool Sounds::registerCustom(int slot, const QString &path)
{
    return player().registerFile(SoundPlayer::customSoundName(slot), path).isEmpty();
}

void Sounds::switchOnOrOff()
{
    setOn(!on());
    markSwitch();
    if (on())
        play(SoundSlot::On);
}

// A press of the button, so that its checked state and the switch change together.
void Sounds::switchFromMenu() { views.main->pressMuteButton(); }

void Sounds::choose(SoundSlot slot)
{
    QComboBox *popUp = this->popUp(slot);
    if (!popUp)
        return;
    // The last item assigns a sound file of the user's.
    if (popUp->currentIndex() == popUp->count() - 1) {
        assignFile(popUp);
        return;
    }
    outputMute().clearDefaultOutputMute();
    if (!on()) {
        setOn(true);
        markSwitch();
    }
    confirmed[size_t(slot) + 1] = popUp->currentIndex();
    keepChoice(slot);
    player().play(popUp->currentText());
}

void Sounds::assignFile(QComboBox *popUp)
{
    const int s = views.preferences->soundPopUps().indexOf(popUp);
    if (s < 0)
        return;
    play(SoundSlot::On);
    const QString name = SoundPlayer::customSoundName(s);
    FileQuestion panel;
    panel.title = localized("Klavolo - Sound Customization");
    panel.message = localized("Assign/reassign the custom sound (AIF, AIFF, MP3, WAV or AU file):");
    panel.prompt = localized("Assign");
    // MIDI is not played: a MIDI file holds notes, not sound.
    panel.types = {"aif", "aiff", "mp3", "wav", "au"};
    // The panel opens where the slot's file lies, else in the home folder.
    panel.folder = settings.soundFiles.value(s) != QLatin1String("noname")
                       ? QFileInfo(settings.soundFiles.value(s)).absolutePath()
                       : Paths::homeFolder();
    // The panel and its alerts belong to the window of the pop-up (the
    // preferences, kept above the program's other windows), so that they come
    // above it.
    QWidget *owner = popUp->window();
    const QString path = FileDialogs::run(owner, panel);

    auto backToConfirmed = [&] {
        popUp->setCurrentIndex(confirmed[size_t(s + 1)]);
        keepChoice(SoundSlot(s));
        player().play(popUp->currentText());
    };
    if (path.isEmpty()) {
        backToConfirmed();
        return;
    }
    // A file that cannot be read as a sound, or a MIDI file, is not
    // assigned: the slot keeps its sound and the user learns why.
    bool cut = false;
    const QString problem = player().registerFile(name, path, &cut);
    if (!problem.isEmpty()) {
        backToConfirmed();
        play(SoundSlot::Wrong);
        AlertContent alert;
        if (SoundFileDecoder::isMidi(path)) {
            alert.message = localized("MIDI files are not played.");
            alert.informative = QStringLiteral("%1\n%2").arg(
                QFileInfo(path).fileName(),
                localized("A MIDI file holds notes for a synthesiser, not a sound. Choose an AIFF, WAV, AU or MP3 file."));
        } else {
            alert.message = localized("The sound file could not be read.");
            alert.informative = QStringLiteral("%1\n%2").arg(QFileInfo(path).fileName(), problem);
        }
        alert.critical = true;
        Alerts::beginSheet(owner, alert);
        return;
    }
    QStringList files = settings.soundFiles;
    files[s] = path;
    settingsChanges.set(Setting::soundFiles, files);
    const int custom = popUp->count() - 2;
    PopUp::setItemEnabled(popUp, custom, true);
    popUp->setCurrentIndex(custom);
    confirmed[size_t(s + 1)] = custom;
    keepChoice(SoundSlot(s));
    player().playAfresh(name);
    if (cut) {
        AlertContent alert;
        alert.message = localized("The sound file is longer than a sound needs.");
        alert.informative = QStringLiteral("%1\n%2").arg(
            QFileInfo(path).fileName(),
            localized("Only its first %1 seconds are used.").arg(SoundFileDecoder::longestSeconds));
        Alerts::beginSheet(owner, alert);
    }
}

void Sounds::restoreDefaults()
{
    const struct { SoundSlot slot; const char *title; } defaults[] = {
        {SoundSlot::Begin, beginSound}, {SoundSlot::End, endSound},  {SoundSlot::Right, tickSound},
        {SoundSlot::Wrong, wrongSound}, {SoundSlot::On, onSound},    {SoundSlot::Off, offSound},
        {SoundSlot::Metronome, tickSound}, {SoundSlot::Smile, drawerSound}};
    for (const auto &d : defaults) {
        QComboBox *p = popUp(d.slot);
        const int index = p->findText(QLatin1String(d.title));
        if (index >= 0)
            p->setCurrentIndex(index);
        keepChoice(d.slot);
    }
}

void Sounds::showSettings()
{
    markSwitch();
    // Each slot's pop-up shows its sound; the confirmed choice is kept beside
    // it for the time the pop-up's file panel is open.
    for (int s = 0; s < soundSlotCount; ++s) {
        popUp(SoundSlot(s))->setCurrentIndex(settings.sounds[size_t(s)]);
        confirmed[size_t(s) + 1] = settings.sounds[size_t(s)];
    }
    // The custom sound of a slot can be chosen once its file is known.
    for (int s = 0; s < soundSlotCount; ++s) {
        QComboBox *p = popUp(SoundSlot(s));
        PopUp::setItemEnabled(p, p->count() - 2, registerCustom(s, settings.soundFiles[s]));
    }
}

void Sounds::openSoundSearch() { WebPages::open(WebLinks::freeSoundSearch()); }
