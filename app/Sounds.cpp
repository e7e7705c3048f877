// The eight sound slots: playing them, the sounds switch, the preview, custom
// sound files and the default sounds.

#include "app/Controller.h"

#include "app/MyParentWindow.h"
#include "widgets/Alert.h"
#include "widgets/Controls.h"
#include "widgets/FileDialogs.h"
#include "text/Localization.h"
#include "platform/OutputMute.h"
#include "platform/SoundFileDecoder.h"
#include "platform/SoundOutput.h"
#include "platform/SoundPlayer.h"
#include "text/SoundSynth.h"
#include "platform/WebPages.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QUrlQuery>

namespace {

// KLAVOLO_SOUND_OUTPUT=none plays nothing and leaves the machine's audio alone
// (the tests run so).
bool silent() { return qEnvironmentVariable("KLAVOLO_SOUND_OUTPUT") == QLatin1String("none"); }

// The program's own sounds that stand where the restore puts a slot.
const char *const beginSound = "Rise", *const endSound = "Chime", *const tickSound = "Tick",
                  *const wrongSound = "Thud", *const onSound = "Bubble", *const offSound = "Dots",
                  *const drawerSound = "Sonar";

}

SoundPlayer &Controller::sounds()
{
    if (!soundPlayer) {
        if (silent())
            soundPlayer = std::make_unique<SoundPlayer>(std::make_unique<RecordingSoundOutput>());
        else
            soundPlayer = std::make_unique<SoundPlayer>();
    }
    return *soundPlayer;
}

OutputMute &Controller::outputMute()
{
    if (!mute) {
        if (silent())
            mute = std::make_unique<RecordingOutputMute>();
        else
            mute = std::make_unique<PulseOutputMute>();
    }
    return *mute;
}

QList<QComboBox *> Controller::soundSlots() const
{
    return {soundMetronome, soundSmile, soundBegin, soundEnd, soundRight, soundWrong, soundOn, soundOff};
}

void Controller::fillSoundPopUps()
{
    const QStringList names = SoundSynth::names();
    const QList<QComboBox *> slots_ = soundSlots();
    for (int s = 0; s < slots_.size(); ++s) {
        QComboBox *popUp = slots_[s];
        popUp->clear();
        for (int k = 0; k < names.size(); ++k)
            PopUp::addItem(popUp, names[k], k);
        PopUp::addItem(popUp, SoundPlayer::customSoundName(s), 20);
        PopUp::setItemEnabled(popUp, popUp->count() - 1, false);
        PopUp::addItem(popUp, localized("Assign a Sound File…"), 21 + s);
    }
}

void Controller::playSlot(QComboBox *slot)
{
    if (programState().soundsOn() && slot)
        sounds().play(slot->currentText());
}

void Controller::playSlotAfresh(QComboBox *slot)
{
    if (programState().soundsOn() && slot)
        sounds().playAfresh(slot->currentText());
}

void Controller::playSound(const QString &title)
{
    if (programState().soundsOn())
        sounds().play(title);
}

bool Controller::registerCustomSound(int slot, const QString &path)
{
    return sounds().registerFile(SoundPlayer::customSoundName(slot), path).isEmpty();
}

void Controller::switchLocalSound(QObject *)
{
    if (programState().soundsOn()) {
        menuSoundSetOFF->setChecked(true);
        programState().setSoundsOn(false);
    } else {
        menuSoundSetOFF->setChecked(false);
        programState().setSoundsOn(true);
        playSlot(soundOn);
    }
}

void Controller::changeSound(QObject *) { muteButton->click(); }

void Controller::playTheSound(QObject *sender)
{
    auto *popUp = qobject_cast<QComboBox *>(sender);
    if (!popUp)
        return;
    // The last item assigns a sound file of the user's.
    if (popUp->currentIndex() == popUp->count() - 1) {
        customSound(sender);
        return;
    }
    outputMute().clearDefaultOutputMute();
    if (!programState().soundsOn()) {
        programState().setSoundsOn(true);
        menuSoundSetOFF->setChecked(false);
    }
    const int tag = popUp->property("tag").toInt();
    if (tag >= 1 && tag <= 8)
        saveIndex[size_t(tag)] = popUp->currentIndex();
    sounds().play(popUp->currentText());
}

void Controller::customSound(QObject *sender)
{
    auto *popUp = qobject_cast<QComboBox *>(sender);
    const int s = soundSlots().indexOf(popUp);
    if (s < 0)
        return;
    playSlot(soundOn);
    const QString name = SoundPlayer::customSoundName(s);
    FilePanelSpec panel;
    panel.title = localized("Klavolo - Sound Customization");
    panel.message = localized("Assign/reassign the custom sound (AIF, AIFF, MP3, WAV, MIDI or AU file):");
    panel.prompt = localized("Assign");
    panel.types = {"aif", "aiff", "mp3", "wav", "au", "mid"};
    if (settings.soundFiles.value(s) != QLatin1String("noname"))
        panel.folder = QFileInfo(settings.soundFiles.value(s)).absolutePath();
    const QString path = FileDialogs::run(window, panel);

    auto backToConfirmed = [&] {
        popUp->setCurrentIndex(saveIndex[size_t(s + 1)]);
        sounds().play(popUp->currentText());
    };
    if (path.isEmpty()) {
        backToConfirmed();
        return;
    }
    // A file that cannot be read as a sound is not assigned: the slot keeps
    // its sound and the user learns why.
    bool cut = false;
    const QString problem = sounds().registerFile(name, path, &cut);
    if (!problem.isEmpty()) {
        backToConfirmed();
        playSlot(soundWrong);
        AlertSpec alert;
        alert.message = localized("The sound file could not be read.");
        alert.informative = QStringLiteral("%1\n%2").arg(QFileInfo(path).fileName(), problem);
        alert.critical = true;
        Alerts::beginSheet(window, alert);
        return;
    }
    settings.soundFiles[s] = path;
    const int custom = popUp->count() - 2;
    PopUp::setItemEnabled(popUp, custom, true);
    popUp->setCurrentIndex(custom);
    saveIndex[size_t(s + 1)] = custom;
    sounds().playAfresh(name);
    if (cut) {
        AlertSpec alert;
        alert.message = localized("The sound file is longer than a sound needs.");
        alert.informative = QStringLiteral("%1\n%2").arg(
            QFileInfo(path).fileName(),
            localized("Only its first %1 seconds are used.").arg(SoundFileDecoder::longestSeconds));
        Alerts::beginSheet(window, alert);
    }
}

void Controller::restoreDefaultSounds(QObject *)
{
    const struct { QComboBox *popUp; const char *title; } defaults[] = {
        {soundBegin, beginSound}, {soundEnd, endSound}, {soundRight, tickSound}, {soundWrong, wrongSound},
        {soundOn, onSound},       {soundOff, offSound}, {soundMetronome, tickSound}, {soundSmile, drawerSound}};
    for (const auto &d : defaults) {
        const int index = d.popUp->findText(QLatin1String(d.title));
        if (index >= 0)
            d.popUp->setCurrentIndex(index);
    }
}

void Controller::goToSoundPage(QObject *)
{
    QUrl url(QStringLiteral(KLAVOLO_SEARCH_SERVICE));
    url.setPath(QStringLiteral("/search"));
    url.setQuery(QStringLiteral("q=free+sound+download+websites&oq=free+sound+download+websites"
                                "&aqs=chrome..69i57.1&sourceid=chrome&ie=UTF-8"));
    WebPages::open(url);
}
