#include "tests/TestFixture.h"
#include "tests/support/MappedLibraries.h"

#include "app/ControlWiring.h"
#include "app/PreferencesPanel.h"
#include "widgets/Alert.h"
#include "widgets/Controls.h"
#include "widgets/FileDialogs.h"
#include "platform/OutputMute.h"
#include "platform/SoundOutput.h"
#include "platform/SoundPlayer.h"
#include "text/SoundSynth.h"
#include "text/WavFile.h"
#include "platform/WebPages.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "tests/support/TestMain.h"

namespace tst_soundslots {

static QStringList played(Controller &c)
{
    return static_cast<RecordingSoundOutput &>(c.sounds().player().output()).played();
}

class TestSoundSlots : public QObject {
    Q_OBJECT
private slots:
    void init() { TimerDriver::setManual(true); }
    void cleanup()
    {
        TimerDriver::setManual(false);
        FileDialogs::setResponder({});
        Alerts::setResponder({});
    }
    void slotsAfterStartUp_data();
    void slotsAfterStartUp();
    void restoreSelectsTheDefaultSounds();
    void previewWithSoundsOff();
    void soundsSwitch();
    void customFileIsAssigned();
    void aLongFileIsCutAndTheUserTold();
    void refusedFileKeepsTheSlot_data();
    void refusedFileKeepsTheSlot();
    void cancelReturnsToTheConfirmedSelection();
    void panelAndAlertComeAboveThePreferences();
    void freeSoundsSearch();
    void soundControlsCallTheSounds();
    void theSoundLibrariesComeWithASoundOutput_data();
    void theSoundLibrariesComeWithASoundOutput();
};

void TestSoundSlots::slotsAfterStartUp_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("title");
    const char *titles[] = {"Click", "Sonar", "Rise", "Chime", "Tick", "Thud", "Bubble", "Dots"};
    const int indices[] = {0, 14, 13, 7, 15, 2, 11, 9};
    for (int s = 0; s < 8; ++s)
        QTest::addRow("slot %d", s) << s << indices[s] << QString(titles[s]);
}

void TestSoundSlots::slotsAfterStartUp()
{
    QFETCH(int, slot);
    QFETCH(int, index);
    QFETCH(QString, title);
    TestFixture f;
    f.start();
    QComboBox *popUp = f.c->views().preferences->soundPopUps()[slot];
    QCOMPARE(popUp->currentIndex(), index);
    QCOMPARE(popUp->currentText(), title);
    QCOMPARE(f.c->sounds().confirmedChoices()[size_t(slot + 1)], index);
    QCOMPARE(popUp->count(), SoundSynth::count() + 2);
    QCOMPARE(popUp->itemText(popUp->count() - 2), QString("Custom%1").arg(slot + 1));
    QVERIFY(!PopUp::isItemEnabled(popUp, popUp->count() - 2));
    QCOMPARE(PopUp::tagOfItem(popUp, popUp->count() - 1), 21 + slot);
}

void TestSoundSlots::restoreSelectsTheDefaultSounds()
{
    TestFixture f({{"SoundMetronome", 3}, {"SoundWrong", 5}});
    f.start();
    Controller &c = *f.c;
    QCOMPARE(c.views().preferences->soundPopUp(SoundSlot::Metronome)->currentIndex(), 3);
    c.sounds().restoreDefaults();
    QCOMPARE(c.views().preferences->soundPopUp(SoundSlot::Metronome)->currentText(), QString("Tick"));   // the metronome's restore differs from its factory index
    QCOMPARE(c.views().preferences->soundPopUp(SoundSlot::Wrong)->currentText(), QString("Thud"));
    QCOMPARE(c.views().preferences->soundPopUp(SoundSlot::Smile)->currentText(), QString("Sonar"));
    QCOMPARE(c.sounds().confirmedChoices()[6], 5);   // confirmed selections stay
    QVERIFY(played(c).isEmpty() || !played(c).contains("Thud"));
}

void TestSoundSlots::previewWithSoundsOff()
{
    TestFixture f({{"LocalSoundOn", false}});
    f.start();
    Controller &c = *f.c;
    auto &mute = static_cast<RecordingOutputMute &>(c.sounds().outputMute());
    QVERIFY(widgets().muteButton->isChecked());
    c.views().preferences->soundPopUp(SoundSlot::End)->setCurrentIndex(4);
    emit c.views().preferences->soundPopUp(SoundSlot::End)->activated(4);   // the pop-up's wiring names its slot
    QVERIFY(c.sounds().on());
    QVERIFY(!widgets().menuSoundSetOFF->isChecked());
    QVERIFY(widgets().muteButton->isChecked());   // the mute button keeps its state
    QCOMPARE(c.sounds().confirmedChoices()[4], 4);
    QCOMPARE(mute.calls, 1);
    QCOMPARE(played(c).last(), SoundSynth::names()[4]);
}

void TestSoundSlots::soundsSwitch()
{
    TestFixture f;
    f.start();
    Controller &c = *f.c;
    widgets().muteButton->click();
    QVERIFY(!c.sounds().on());
    QVERIFY(widgets().menuSoundSetOFF->isChecked());
    const int before = int(played(c).size());
    c.sounds().play(SoundSlot::Wrong);
    QCOMPARE(played(c).size(), before);   // nothing sounds while off
    c.sounds().switchFromMenu();          // the command clicks the button
    QVERIFY(c.sounds().on());
    QVERIFY(!widgets().muteButton->isChecked());
    QCOMPARE(played(c).last(), QString("Bubble"));
}

void TestSoundSlots::customFileIsAssigned()
{
    TestFixture f;
    f.start();
    Controller &c = *f.c;
    const QString wav = f.home.filePath("beep.wav");
    QVERIFY(WavFile::write(wav, SoundSynth::sound(3)));
    FileQuestion asked;
    FileDialogs::setResponder([&](const FileQuestion &panel) { asked = panel; return wav; });
    c.views().preferences->soundPopUp(SoundSlot::Right)->setCurrentIndex(c.views().preferences->soundPopUp(SoundSlot::Right)->count() - 1);   // the assign command
    c.sounds().choose(SoundSlot::Right);
    QCOMPARE(asked.title, QString("Klavolo - Sound Customization"));
    QCOMPARE(asked.prompt, QString("Assign"));
    QCOMPARE(asked.types, (QStringList{"aif", "aiff", "mp3", "wav", "au"}));
    QCOMPARE(asked.message, QString("Assign/reassign the custom sound (AIF, AIFF, MP3, WAV or AU file):"));
    const int custom = c.views().preferences->soundPopUp(SoundSlot::Right)->count() - 2;
    QCOMPARE(c.views().preferences->soundPopUp(SoundSlot::Right)->currentIndex(), custom);
    QVERIFY(PopUp::isItemEnabled(c.views().preferences->soundPopUp(SoundSlot::Right), custom));
    QCOMPARE(c.settings().soundFiles[4], wav);
    QCOMPARE(c.sounds().confirmedChoices()[5], custom);
    QCOMPARE(played(c).last(), QString("Custom5"));
    // The next panel for the slot opens in the file's folder.
    c.views().preferences->soundPopUp(SoundSlot::Right)->setCurrentIndex(c.views().preferences->soundPopUp(SoundSlot::Right)->count() - 1);
    c.sounds().choose(SoundSlot::Right);
    QCOMPARE(asked.folder, f.home.path());
}

void TestSoundSlots::aLongFileIsCutAndTheUserTold()
{
    TestFixture f;
    f.start();
    Controller &c = *f.c;
    // Twenty-five seconds of sound: only its beginning is kept.
    const QString wav = f.home.filePath("long.wav");
    QVERIFY(WavFile::write(wav, Pcm16{8000, 1, std::vector<qint16>(25 * 8000, 1000)}));
    FileDialogs::setResponder([&](const FileQuestion &) { return wav; });
    Alerts::clearLog();
    Alerts::setResponder([](const AlertContent &) { return 1000; });
    c.views().preferences->soundPopUp(SoundSlot::End)->setCurrentIndex(c.views().preferences->soundPopUp(SoundSlot::End)->count() - 1);
    c.sounds().choose(SoundSlot::End);
    QCOMPARE(c.settings().soundFiles[3], wav);
    QCOMPARE(c.sounds().player().durationMs("Custom4"), 10000);
    QCOMPARE(Alerts::log().size(), 1);
    QCOMPARE(Alerts::log()[0].message, QString("The sound file is longer than a sound needs."));
    QCOMPARE(Alerts::log()[0].informative, QString("long.wav\nOnly its first 10 seconds are used."));
}

void TestSoundSlots::refusedFileKeepsTheSlot_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("informative");   // after the file's name
    // A small standard MIDI file: one track holding one note.
    QByteArray midi = QByteArray::fromHex("4d546864" "00000006" "0000" "0001" "0060") + "MTrk"
                      + QByteArray::fromHex("0000000c" "00903c40" "60803c00" "00ff2f00");
    const QString notPlayed = "A MIDI file holds notes for a synthesiser, not a sound. Choose an AIFF, WAV, AU or MP3 file.";
    QTest::newRow("not a sound") << "junk.wav" << QByteArray("this is no sound at all")
                                 << "The sound file could not be read." << "";
    QTest::newRow("MIDI") << "tune.mid" << midi << "MIDI files are not played." << notPlayed;
    QTest::newRow("MIDI in RIFF, named .wav")
        << "tune.wav" << "RIFF" + QByteArray::fromHex("2c000000") + "RMIDdata" + QByteArray::fromHex("20000000") + midi
        << "MIDI files are not played." << notPlayed;
}

// A file that is no sound the program plays is not assigned: the slot keeps
// its sound, and an alert says why.
void TestSoundSlots::refusedFileKeepsTheSlot()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFETCH(QString, informative);
    TestFixture f;
    f.start();
    Controller &c = *f.c;
    const QString path = f.home.filePath(fileName);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    FileQuestion asked;
    FileDialogs::setResponder([&](const FileQuestion &panel) { asked = panel; return path; });
    Alerts::clearLog();
    Alerts::setResponder([](const AlertContent &) { return 1000; });
    QComboBox *popUp = c.views().preferences->soundPopUp(SoundSlot::Begin);
    popUp->setCurrentIndex(popUp->count() - 1);
    c.sounds().choose(SoundSlot::Begin);
    // The panel offers no MIDI files.
    QVERIFY(!asked.types.contains("mid"));
    QVERIFY(!asked.message.contains("MIDI"));
    QCOMPARE(popUp->currentIndex(), 13);   // the confirmed selection
    QCOMPARE(c.settings().soundFiles[2], QString("noname"));
    QVERIFY(!PopUp::isItemEnabled(popUp, popUp->count() - 2));
    QVERIFY(!c.sounds().player().contains("Custom3"));
    QCOMPARE(played(c).last(), c.views().preferences->soundPopUp(SoundSlot::Wrong)->currentText());
    QCOMPARE(Alerts::log().size(), 1);
    QCOMPARE(Alerts::log()[0].message, message);
    QVERIFY(Alerts::log()[0].critical);
    QVERIFY(Alerts::log()[0].informative.startsWith(fileName + "\n"));
    if (!informative.isEmpty())
        QCOMPARE(Alerts::log()[0].informative, fileName + "\n" + informative);
}

void TestSoundSlots::cancelReturnsToTheConfirmedSelection()
{
    TestFixture f;
    f.start();
    Controller &c = *f.c;
    FileDialogs::setResponder([](const FileQuestion &) { return QString(); });
    c.views().preferences->soundPopUp(SoundSlot::Off)->setCurrentIndex(c.views().preferences->soundPopUp(SoundSlot::Off)->count() - 1);
    c.sounds().choose(SoundSlot::Off);
    QCOMPARE(c.views().preferences->soundPopUp(SoundSlot::Off)->currentIndex(), 9);
    QCOMPARE(played(c).last(), QString("Dots"));
}

// The preferences stay above the program's other windows: the sound-file
// panel opened from them, and the alert that refuses a file, belong to them,
// so that they come above them.  With no file assigned yet the panel opens in
// the home folder (not where the program was started).
void TestSoundSlots::panelAndAlertComeAboveThePreferences()
{
    TestFixture f;
    f.start();
    Controller &c = *f.c;
    QTemporaryDir home;
    const QByteArray ownHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    const auto restoreHome = qScopeGuard([&ownHome] { qputenv("HOME", ownHome); });
    // A MIDI file: refused with an alert.
    const QString midi = home.filePath("tune.mid");
    QFile file(midi);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromHex("4d546864" "00000006" "0000" "0001" "0060") + "MTrk"
               + QByteArray::fromHex("0000000c" "00903c40" "60803c00" "00ff2f00"));
    file.close();

    c.preferencesPanel().selectSoundTab();
    QDialog *preferences = widgets().prefsPanel;
    QVERIFY(preferences->isVisible());
    QWidget *panelOwner = nullptr;
    QString panelFolder;
    QTimer::singleShot(0, [&] {
        auto *panel = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!panel)
            return;
        panelOwner = panel->parentWidget() ? panel->parentWidget()->window() : nullptr;
        panelFolder = panel->directory().absolutePath();
        panel->selectFile(midi);
        static_cast<QDialog *>(panel)->accept();
    });
    QComboBox *popUp = c.views().preferences->soundPopUp(SoundSlot::Begin);
    popUp->setCurrentIndex(popUp->count() - 1);
    c.sounds().choose(SoundSlot::Begin);
    QCOMPARE(panelOwner, preferences);
    QCOMPARE(panelFolder, QDir(home.path()).absolutePath());

    QMessageBox *alert = nullptr;
    for (QMessageBox *box : preferences->findChildren<QMessageBox *>())
        if (box->isVisible())
            alert = box;
    QVERIFY(alert);
    QCOMPARE(alert->text(), QStringLiteral("MIDI files are not played."));
    QCOMPARE(c.settings().soundFiles[2], QString("noname"));
    alert->close();
    preferences->hide();
}

void TestSoundSlots::freeSoundsSearch()
{
    TestFixture f;
    f.start();
    QUrl opened;
    WebPages::setOpener([&](const QUrl &url) { opened = url; return true; });
    f.c->sounds().openSoundSearch();
    WebPages::setOpener({});
    QCOMPARE(opened.host(), QUrl(QStringLiteral(KLAVOLO_SEARCH_SERVICE)).host());
    QCOMPARE(opened.path(), QString("/search"));
    QCOMPARE(opened.query(), QString("q=free+sound+download+websites"));
}

// The sound server's client and the sound file reader, and the codecs and
// other libraries they bring, are in the sound module.  The program at rest,
// its window up and its single-instance socket listening, has them mapped
// only when it plays through the sound server: then they came with its sounds
// at the start, so that the first keystroke's sound waits for no loading.
// Without a sound output none of them is there.
void TestSoundSlots::theSoundLibrariesComeWithASoundOutput_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("none") << QStringLiteral("none") << false;
    QTest::newRow("the sound server") << QString() << true;
}

void TestSoundSlots::theSoundLibrariesComeWithASoundOutput()
{
    QFETCH(QString, output);
    QFETCH(bool, loaded);
    QTemporaryDir home;
    QProcessEnvironment env = newUserEnvironment(home);
    // A server address where none listens: the machine's own is never reached.
    env.insert("PULSE_SERVER", "unix:" + home.filePath("no-server"));
    if (output.isEmpty())
        env.remove("KLAVOLO_SOUND_OUTPUT");
    else
        env.insert("KLAVOLO_SOUND_OUTPUT", output);
    QProcess program;
    QVERIFY(startedAtRest(program, KLAVOLO_BINARY, env, home));
    QVERIFY(!mapped("libQt6Core", program.processId()).isEmpty());   // the maps can be read
    for (const char *library : {"libklavolo_sound", "libpulse.so", "libsndfile"})
        QVERIFY2(mapped(library, program.processId()).isEmpty() != loaded, library);
    // What the two bring with them.
    if (!loaded)
        for (const char *library : {"libpulsecommon", "libFLAC", "libvorbis", "libopus", "libmpg123", "libmp3lame",
                                    "libasyncns"})
            QVERIFY2(mapped(library, program.processId()).isEmpty(), library);
    program.terminate();
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitCode(), 0);
}

// Each sound control calls the sounds' own operation, once a use.
void TestSoundSlots::soundControlsCallTheSounds()
{
    TestFixture f;
    f.start();
    Controller &c = *f.c;
    auto *page = widgets().prefsPanel->findChild<QPushButton *>("soundPageButton");
    QVERIFY(page);
    const QList<std::pair<const QObject *, ControlWiring::HandlerId>> table{
        {widgets().muteButton, &Sounds::switchOnOrOff},
        {widgets().menuSoundSetOFF, &Sounds::switchFromMenu},
        {page, &Sounds::openSoundSearch},
    };
    for (const auto &[control, handler] : table)
        QVERIFY2(ControlWiring::handlerOf(control) == handler, qPrintable(control->objectName()));
    for (QComboBox *popUp : c.views().preferences->soundPopUps())
        QVERIFY2(ControlWiring::handlerOf(popUp) == &Sounds::choose, qPrintable(popUp->objectName()));

    int opened = 0;
    WebPages::setOpener([&](const QUrl &) { ++opened; return true; });
    page->click();
    WebPages::setOpener({});
    QCOMPARE(opened, 1);
}

KLAVOLO_TEST_MAIN(TestSoundSlots)
} // namespace tst_soundslots
#include "tst_soundslots.moc"
