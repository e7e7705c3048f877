#include <QtTest>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/PrivateSoundServer.h"
#include "platform/OutputMute.h"
#include "platform/SoundOutput.h"
#include "platform/SoundFileDecoder.h"
#include "platform/SoundModule.h"
#include "platform/SoundPlayer.h"
#include "text/SoundSynth.h"
#include "text/WavFile.h"
#include "tests/support/TestMain.h"

namespace tst_sounds {

namespace {

int peakOf(const std::vector<qint16> &s)
{
    int peak = 0;
    for (qint16 v : s)
        peak = std::max(peak, std::abs(int(v)));
    return peak;
}

// The pitch of a stretch of a mono sound, from its zero crossings (with a
// hysteresis of 10 % of the peak, so that quiet noise does not count).
double pitchOf(const std::vector<qint16> &s, size_t from, size_t to, int rate)
{
    const int threshold = std::max(1, peakOf(s) / 10);
    int sign = 0, changes = 0;
    size_t first = 0, last = 0;
    for (size_t i = from; i < to; ++i) {
        const int v = s[i];
        const int now = v > threshold ? 1 : v < -threshold ? -1 : 0;
        if (now == 0)
            continue;
        if (sign != 0 && now != sign) {
            if (changes == 0)
                first = i;
            last = i;
            ++changes;
        }
        sign = now;
    }
    if (changes < 2)
        return 0;
    return double(changes - 1) / 2.0 / (double(last - first) / rate);
}

// The number of separate bursts: stretches whose 5 ms envelope rises above
// 10 % of the peak, separated by stretches below 3 %.
int burstsOf(const std::vector<qint16> &s, int rate)
{
    const size_t window = size_t(rate) / 200;
    const int peak = peakOf(s);
    int bursts = 0;
    bool inBurst = false;
    for (size_t i = 0; i < s.size(); i += window) {
        int envelope = 0;
        for (size_t k = i; k < std::min(s.size(), i + window); ++k)
            envelope = std::max(envelope, std::abs(int(s[k])));
        if (!inBurst && envelope > peak / 10) {
            inBurst = true;
            ++bursts;
        } else if (inBurst && envelope < peak * 3 / 100) {
            inBurst = false;
        }
    }
    return bursts;
}

// The correlation of two sounds over their common length, from -1 to 1.
double correlation(const std::vector<qint16> &a, const std::vector<qint16> &b)
{
    const size_t n = std::min(a.size(), b.size());
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < n; ++i) {
        ab += double(a[i]) * b[i];
        aa += double(a[i]) * a[i];
        bb += double(b[i]) * b[i];
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Writes a 440 Hz tone of `seconds` at amplitude `amplitude` with libsndfile.
bool writeTone(const QString &path, int format, int rate, int channels, double seconds, double amplitude)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    if (!sf_format_check(&info))
        return false;
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file)
        return false;
    const sf_count_t frames = sf_count_t(std::lround(seconds * rate));
    std::vector<float> data(size_t(frames) * channels);
    for (sf_count_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            data[size_t(i) * channels + c] = float(amplitude * std::sin(2 * M_PI * 440 * double(i) / rate));
    const sf_count_t written = sf_writef_float(file, data.data(), frames);
    sf_close(file);
    return written == frames;
}

// A small but complete standard MIDI file: one track holding one note.
QByteArray midiFile()
{
    const QByteArray track = QByteArray::fromHex("00903c40" "60803c00" "00ff2f00");
    QByteArray out = QByteArray::fromHex("4d546864" "00000006" "0000" "0001" "0060");
    out += "MTrk";
    out += QByteArray::fromHex("0000000c");
    out += track;
    return out;
}

// The device output's side of the machine check, run as a child process
// against the private sound server that the parent started: plays one sound
// at once (before it was ever made or uploaded) and waits for its end, which
// the server reports.
int playThroughDevice(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SoundPlayer player;
    const QString name = QString::fromLocal8Bit(argv[2]);
    if (!player.play(name))
        return 4;
    auto &device = static_cast<DeviceSoundOutput &>(player.output());
    if (!device.hasDevice(5000))
        return 3;
    if (!QTest::qWaitFor([&] { return device.isReady(name); }, 5000))
        return 5;
    QElapsedTimer waited;
    waited.start();
    while (device.isPlaying(name) && waited.elapsed() < 10000)
        QTest::qWait(10);
    // The server said the sound ended, not long after its own length.
    if (waited.elapsed() >= player.durationMs(name) + SoundPlayer::playingGraceMs + 1000)
        return 6;
    return 0;
}

// The device output's side of the repeated plays, run as a child process
// against the private sound server: `name` is played `count` times, one play
// every `spacing` ms, with play() or playAfresh(); it prints how many plays
// the player took.  With "ended", play() waits besides for the play before
// to have ended as the player sees it (a sound counts from the server's
// answer to its play, which a busy machine delays), but never for more than
// a quarter of a second: a sound that is taken as sounding long after its
// end is refused and counted.  The sound is in the server's cache before the first of
// them (played once and ended), as it is after a program's first keystroke.
int playRepeatedly(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SoundPlayer player;
    const QString name = QString::fromLocal8Bit(argv[2]);
    const int count = QByteArray(argv[3]).toInt(), spacing = QByteArray(argv[4]).toInt();
    const bool afresh = qstrcmp(argv[5], "afresh") == 0, ended = qstrcmp(argv[5], "ended") == 0;
    auto &device = static_cast<DeviceSoundOutput &>(player.output());
    if (!device.hasDevice(5000))
        return 3;
    if (!player.play(name) || !QTest::qWaitFor([&] { return device.isReady(name); }, 5000))
        return 5;
    if (!QTest::qWaitFor([&] { return !player.isPlaying(name); }, 10000))
        return 6;
    QTest::qWait(100);
    std::printf("warmed up\n");
    std::fflush(stdout);
    // The parent listens to the server from now on, and says so.
    char go[8];
    if (!std::fgets(go, sizeof go, stdin))
        return 7;
    // Each play at least `spacing` after the one before (a stall of the
    // machine delays the next play, it never brings two together).
    int taken = 0;
    QElapsedTimer since;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            while (since.elapsed() < spacing)
                QTest::qWait(int(std::max<qint64>(1, spacing - since.elapsed())));
        if (i > 0 && ended)
            while (player.isPlaying(name) && since.elapsed() < spacing + 250)
                QTest::qWait(1);
        const qint64 apart = i > 0 ? since.elapsed() : 0;
        since.start();
        if (afresh ? player.playAfresh(name) : player.play(name))
            ++taken;
        else
            std::printf("play %d refused, %lld ms after the one before\n", i, qlonglong(apart));
    }
    std::printf("taken %d\n", taken);
    std::fflush(stdout);
    // The last play is heard out before the client leaves.
    if (!QTest::qWaitFor([&] { return !player.isPlaying(name); }, 10000)) {
        std::printf("the last play still sounded after 10 s\n");
        return 1;
    }
    return 0;
}

} // namespace

class TestSounds : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void ownSoundsHaveNamesInPopUpOrder();
    void ownSoundsAreWellFormedWav_data();
    void ownSoundsAreWellFormedWav();
    void ownSoundsAreDistinct();
    void fixedPositionsHaveTheirCharacter_data();
    void fixedPositionsHaveTheirCharacter();
    void wavReaderRefusesWhatIsNot16BitPcm_data();
    void wavReaderRefusesWhatIsNot16BitPcm();

    void registryHoldsOwnSoundsByName();
    void playLeavesAPlayingSoundAndPlayAfreshRestartsIt();
    void isPlayingIsBoundedByTheSoundsLength();
    void customSoundsAreDecodedAndRegistered_data();
    void customSoundsAreDecodedAndRegistered();
    void aSecondFileReplacesTheFirst();
    void onlyWhatAnEventSoundNeedsIsRead_data();
    void onlyWhatAnEventSoundNeedsIsRead();
    void unreadableFilesAreRefusedAndChangeNothing_data();
    void unreadableFilesAreRefusedAndChangeNothing();
    void midiIsRefused_data();
    void midiIsRefused();
    void pipesDevicesAndHugeFilesAreRefusedUnread_data();
    void pipesDevicesAndHugeFilesAreRefusedUnread();

    void withoutADevicePlayingDoesNothingAndNeverWaits();
    void withoutAServerTheMuteIsLeftAlone();
    void aSoundModuleThatCannotBeLoadedIsSilence_data();
    void aSoundModuleThatCannotBeLoadedIsSilence();
    void machineCheckThroughAPrivateSoundServer();
    void aSoundThatHasEndedPlaysAgainAtOnce_data();
    void aSoundThatHasEndedPlaysAgainAtOnce();

private:
    QTemporaryDir scratch;
};

void TestSounds::initTestCase()
{
    QVERIFY(scratch.isValid());
    // No test in this process may reach the machine's own sound server.
    qputenv("PULSE_SERVER", QFile::encodeName("unix:" + scratch.filePath("no-server/native")));
}

void TestSounds::ownSoundsHaveNamesInPopUpOrder()
{
    const QStringList names = SoundSynth::names();
    QVERIFY(names.size() >= 16);
    QCOMPARE(SoundSynth::count(), names.size());
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    static const QRegularExpression plainWord("^[A-Z][a-z]+$");
    for (int i = 0; i < names.size(); ++i) {
        QVERIFY2(plainWord.match(names[i]).hasMatch(), qPrintable(names[i]));
        QCOMPARE(SoundSynth::indexOf(names[i]), i);
        QCOMPARE(SoundSynth::wav(names[i]), SoundSynth::wav(i));
    }
    QVERIFY(names.contains(SoundSynth::aboutSoundName()));
    QCOMPARE(SoundSynth::indexOf("Nothing"), -1);
    QVERIFY(SoundSynth::wav(-1).isEmpty());
    QVERIFY(SoundSynth::wav(SoundSynth::count()).isEmpty());
    QVERIFY(SoundSynth::wav("Nothing").isEmpty());
}

void TestSounds::ownSoundsAreWellFormedWav_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < SoundSynth::count(); ++i)
        QTest::addRow("%d %s", i, qPrintable(SoundSynth::names().at(i))) << i;
}

void TestSounds::ownSoundsAreWellFormedWav()
{
    QFETCH(int, index);
    const QByteArray wav = SoundSynth::wav(index);
    const Pcm16 pcm = SoundSynth::sound(index);
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(wav.constData() + at); };

    QVERIFY(wav.size() > 44);
    QCOMPARE(wav.left(4), QByteArray("RIFF"));
    QCOMPARE(u32(4), quint32(wav.size() - 8));
    QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
    QCOMPARE(u32(16), 16u);
    QCOMPARE(u16(20), quint16(1));                 // PCM
    QCOMPARE(u16(22), quint16(1));                 // mono
    QCOMPARE(u32(24), quint32(SoundSynth::sampleRate));
    QCOMPARE(u32(28), quint32(SoundSynth::sampleRate * 2));
    QCOMPARE(u16(32), quint16(2));
    QCOMPARE(u16(34), quint16(16));
    QCOMPARE(wav.mid(36, 4), QByteArray("data"));
    QCOMPARE(u32(40), quint32(pcm.samples.size() * 2));
    QCOMPARE(qsizetype(u32(40)), wav.size() - 44);

    // Short: from a tick to a ringing gong.
    QVERIFY2(pcm.durationMs() >= 10 && pcm.durationMs() <= 2000, qPrintable(QString::number(pcm.durationMs())));
    // Clearly audible but not clipped, and silent at the very end (no click).
    const int peak = peakOf(pcm.samples);
    QVERIFY2(peak > 32767 * 0.3 && peak < 32767 * 0.9, qPrintable(QString::number(peak)));
    QVERIFY(std::abs(int(pcm.samples.back())) < 32767 / 100);

    // The same bytes every time, and the WAV reader gives the samples back.
    QCOMPARE(SoundSynth::wav(index), wav);
    const auto back = WavFile::decode(wav);
    QVERIFY(back);
    QCOMPARE(back->sampleRate, SoundSynth::sampleRate);
    QCOMPARE(back->channels, 1);
    QVERIFY(back->samples == pcm.samples);
}

void TestSounds::ownSoundsAreDistinct()
{
    const int n = SoundSynth::count();
    std::vector<Pcm16> sounds;
    for (int i = 0; i < n; ++i)
        sounds.push_back(SoundSynth::sound(i));
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            const double c = correlation(sounds[i].samples, sounds[j].samples);
            QVERIFY2(std::abs(c) < 0.8, qPrintable(QString("%1 and %2 correlate %3")
                                                        .arg(SoundSynth::names()[i], SoundSynth::names()[j])
                                                        .arg(c)));
        }
}

void TestSounds::fixedPositionsHaveTheirCharacter_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("minMs");
    QTest::addColumn<int>("maxMs");
    QTest::addColumn<double>("minHz");     // pitch of the whole sound
    QTest::addColumn<double>("maxHz");
    QTest::addColumn<int>("bursts");       // -1: not checked
    QTest::addColumn<bool>("rising");      // the last quarter is higher than the first

    QTest::newRow("0 short click (metronome)") << 0 << 10 << 60 << 0.0 << 1e9 << 1 << false;
    QTest::newRow("2 low thud (wrong)") << 2 << 150 << 600 << 20.0 << 150.0 << 1 << false;
    QTest::newRow("7 chime (end)") << 7 << 600 << 2000 << 800.0 << 2000.0 << -1 << false;
    QTest::newRow("9 dotted signal (off)") << 9 << 150 << 600 << 0.0 << 1e9 << 3 << false;
    QTest::newRow("11 pop (on)") << 11 << 20 << 150 << 0.0 << 1e9 << 1 << false;
    QTest::newRow("13 rising figure (begin)") << 13 << 250 << 800 << 0.0 << 1e9 << -1 << true;
    QTest::newRow("14 sonar ping (drawer)") << 14 << 600 << 2000 << 800.0 << 1600.0 << -1 << false;
    QTest::newRow("15 light tick (right)") << 15 << 5 << 40 << 2500.0 << 1e9 << 1 << false;
}

void TestSounds::fixedPositionsHaveTheirCharacter()
{
    QFETCH(int, index);
    QFETCH(int, minMs);
    QFETCH(int, maxMs);
    QFETCH(double, minHz);
    QFETCH(double, maxHz);
    QFETCH(int, bursts);
    QFETCH(bool, rising);

    const Pcm16 pcm = SoundSynth::sound(index);
    const auto &s = pcm.samples;
    QVERIFY2(pcm.durationMs() >= minMs && pcm.durationMs() <= maxMs, qPrintable(QString::number(pcm.durationMs())));
    const double pitch = pitchOf(s, 0, s.size(), pcm.sampleRate);
    QVERIFY2(pitch >= minHz && pitch <= maxHz, qPrintable(QString::number(pitch)));
    if (bursts >= 0)
        QCOMPARE(burstsOf(s, pcm.sampleRate), bursts);
    if (rising) {
        const double first = pitchOf(s, 0, s.size() / 4, pcm.sampleRate);
        const double last = pitchOf(s, s.size() * 3 / 4, s.size(), pcm.sampleRate);
        QVERIFY2(first > 0 && last > first * 1.5, qPrintable(QString("%1 -> %2").arg(first).arg(last)));
    }
}

void TestSounds::wavReaderRefusesWhatIsNot16BitPcm_data()
{
    QTest::addColumn<QByteArray>("bytes");
    Pcm16 eightBit{8000, 1, {1, 2, 3, 4}};
    QByteArray wav = WavFile::encode(eightBit);
    QByteArray notPcm = wav;
    notPcm[20] = 3;                                  // IEEE float
    QByteArray eight = wav;
    eight[34] = 8;
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("This is not a sound at all, only some words.");
    QTest::newRow("float format") << notPcm;
    QTest::newRow("8-bit samples") << eight;
    QTest::newRow("data cut short") << wav.left(wav.size() - 3);
    QTest::newRow("header only") << wav.left(12);
}

void TestSounds::wavReaderRefusesWhatIsNot16BitPcm()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(!WavFile::decode(bytes));
}

void TestSounds::registryHoldsOwnSoundsByName()
{
    auto *output = new RecordingSoundOutput;
    SoundPlayer player{std::unique_ptr<SoundOutput>(output)};
    QCOMPARE(player.names(), SoundSynth::names());
    QStringList loads;
    for (const QString &name : SoundSynth::names()) {
        loads << "load " + name;
        QVERIFY(player.contains(name));
        QCOMPARE(player.durationMs(name), SoundSynth::sound(SoundSynth::indexOf(name)).durationMs());
        QVERIFY(player.sourceFile(name).isEmpty());
        // Handed over once, as the way to make exactly our sound.
        QVERIFY(output->samples(name).samples == SoundSynth::sound(SoundSynth::indexOf(name)).samples);
    }
    QCOMPARE(output->events, loads);

    QVERIFY(!player.contains("Custom1"));
    QCOMPARE(player.durationMs("Custom1"), -1);
    QVERIFY(!player.play("Custom1"));
    QVERIFY(!player.playAfresh("Custom1"));
    QVERIFY(!player.isPlaying("Custom1"));
    player.stop("Custom1");
    QCOMPARE(output->events, loads);

    QCOMPARE(SoundPlayer::customSoundName(0), QString("Custom1"));
    QCOMPARE(SoundPlayer::customSoundName(7), QString("Custom8"));
}

void TestSounds::playLeavesAPlayingSoundAndPlayAfreshRestartsIt()
{
    auto *output = new RecordingSoundOutput;
    SoundPlayer player{std::unique_ptr<SoundOutput>(output)};
    qint64 now = 1000;
    player.setClock([&] { return now; });
    output->events.clear();

    QVERIFY(player.play("Tick"));
    QVERIFY(player.isPlaying("Tick"));
    QVERIFY(!player.isPlaying("Click"));
    QVERIFY(!player.play("Tick"));                     // still playing: goes on as it is
    QCOMPARE(output->events, QStringList{"play Tick"});

    QVERIFY(player.playAfresh("Tick"));                // stopped first, then from the start
    QCOMPARE(output->events, (QStringList{"play Tick", "stop Tick", "play Tick"}));

    output->finish("Tick");                            // came to its end
    QVERIFY(!player.isPlaying("Tick"));
    QVERIFY(player.playAfresh("Tick"));                // nothing to stop
    QVERIFY(player.play("Click"));
    QCOMPARE(output->played(), (QStringList{"Tick", "Tick", "Tick", "Click"}));
    QCOMPARE(output->events.count("stop Tick"), 1);

    player.stop("Tick");
    QVERIFY(!player.isPlaying("Tick"));
    QVERIFY(player.isPlaying("Click"));
    QVERIFY(player.play("Tick"));
}

void TestSounds::isPlayingIsBoundedByTheSoundsLength()
{
    // An output that never reports an end (as a device-less QSoundEffect).
    auto *output = new RecordingSoundOutput;
    SoundPlayer player{std::unique_ptr<SoundOutput>(output)};
    qint64 now = 0;
    player.setClock([&] { return now; });
    const int length = player.durationMs("Chime");
    QVERIFY(length > 0);

    QVERIFY(player.play("Chime"));
    now = length + SoundPlayer::playingGraceMs - 1;
    QVERIFY(player.isPlaying("Chime"));
    QVERIFY(output->isPlaying("Chime"));
    now = length + SoundPlayer::playingGraceMs;
    QVERIFY(!player.isPlaying("Chime"));

    // Over: a plain play starts it again.
    QVERIFY(player.play("Chime"));
    QCOMPARE(output->played(), (QStringList{"Chime", "Chime"}));
    now += 10;
    QVERIFY(player.isPlaying("Chime"));
}

void TestSounds::customSoundsAreDecodedAndRegistered_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("frameTolerance");   // compressed formats add padding
    QTest::addColumn<double>("amplitude");

    QTest::newRow("WAV 16-bit mono") << "tone.wav" << (SF_FORMAT_WAV | SF_FORMAT_PCM_16) << 22050 << 1 << 0 << 0.5;
    QTest::newRow("WAV float stereo") << "tone float.wav" << (SF_FORMAT_WAV | SF_FORMAT_FLOAT) << 48000 << 2 << 0 << 0.5;
    QTest::newRow("WAV 24-bit") << "tone24.wav" << (SF_FORMAT_WAV | SF_FORMAT_PCM_24) << 44100 << 1 << 0 << 0.5;
    QTest::newRow("AIFF") << "tone.aiff" << (SF_FORMAT_AIFF | SF_FORMAT_PCM_16) << 44100 << 2 << 0 << 0.5;
    QTest::newRow("AIF") << "tone.aif" << (SF_FORMAT_AIFF | SF_FORMAT_PCM_16) << 32000 << 1 << 0 << 0.5;
    QTest::newRow("AU") << "tone.au" << (SF_FORMAT_AU | SF_FORMAT_PCM_16) << 8000 << 1 << 0 << 0.5;
    QTest::newRow("MP3") << "tone.mp3" << (SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III) << 44100 << 1 << 3000 << 0.5;
    QTest::newRow("WAV float beyond full scale") << "loud.wav" << (SF_FORMAT_WAV | SF_FORMAT_FLOAT) << 44100 << 1 << 0 << 1.5;
}

void TestSounds::customSoundsAreDecodedAndRegistered()
{
    QFETCH(QString, fileName);
    QFETCH(int, format);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, frameTolerance);
    QFETCH(double, amplitude);

    const QString path = scratch.filePath(fileName);
    if (!writeTone(path, format, rate, channels, 0.25, amplitude))
        QSKIP("libsndfile cannot write this format here");

    auto *output = new RecordingSoundOutput;
    SoundPlayer player{std::unique_ptr<SoundOutput>(output)};
    output->events.clear();
    QCOMPARE(player.registerFile("Custom3", path), QString());
    QVERIFY(player.contains("Custom3"));
    QCOMPARE(player.names().last(), QString("Custom3"));
    QCOMPARE(player.sourceFile("Custom3"), path);
    QCOMPARE(output->events, QStringList{"load Custom3"});

    const std::optional<Pcm16> decoded = output->samples("Custom3");
    QVERIFY2(!decoded->samples.empty(), "the output is handed the decoded samples");
    QCOMPARE(decoded->sampleRate, rate);
    QCOMPARE(decoded->channels, channels);
    const qint64 frames = std::lround(0.25 * rate);
    QVERIFY2(std::abs(decoded->frames() - frames) <= frameTolerance,
             qPrintable(QString("%1 frames").arg(decoded->frames())));
    QVERIFY(std::abs(player.durationMs("Custom3") - 250) <= 1 + frameTolerance * 1000 / rate);
    const int peak = peakOf(decoded->samples);
    const double expected = std::min(amplitude * 32768, 32767.0);
    QVERIFY2(peak > expected * 0.8 && peak <= std::min(expected * 1.2, 32768.0), qPrintable(QString::number(peak)));
    if (frameTolerance == 0) {
        // Sample for sample the tone, in every channel: nothing wraps around.
        for (qint64 i = 0; i < decoded->frames(); ++i) {
            const double tone = std::sin(2 * M_PI * 440 * double(i) / rate);
            for (int c = 0; c < channels; ++c) {
                const int v = decoded->samples[size_t(i * channels + c)];
                if (std::abs(tone) > 0.05 && (v > 0) != (tone > 0))
                    QFAIL(qPrintable(QString("frame %1 channel %2: %3").arg(i).arg(c).arg(v)));
            }
        }
    }

    QVERIFY(player.play("Custom3"));
    QCOMPARE(output->played(), QStringList{"Custom3"});
}

void TestSounds::aSecondFileReplacesTheFirst()
{
    const QString first = scratch.filePath("first.wav"), second = scratch.filePath("second.aiff");
    QVERIFY(writeTone(first, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, 0.1, 0.5));
    QVERIFY(writeTone(second, SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 44100, 1, 0.3, 0.5));
    auto *output = new RecordingSoundOutput;
    SoundPlayer player{std::unique_ptr<SoundOutput>(output)};
    QCOMPARE(player.registerFile("Custom2", first), QString());
    QCOMPARE(output->samples("Custom2").frames(), qint64(4410));
    QVERIFY(player.play("Custom2"));
    output->events.clear();

    QCOMPARE(player.registerFile("Custom2", second), QString());
    QCOMPARE(output->events, (QStringList{"unload Custom2", "load Custom2"}));
    QCOMPARE(output->samples("Custom2").frames(), qint64(13230));   // the second file's, never the first's
    QCOMPARE(player.durationMs("Custom2"), 300);
    QCOMPARE(player.sourceFile("Custom2"), second);
    QVERIFY(!player.isPlaying("Custom2"));             // the first one was stopped
    QCOMPARE(player.names().count("Custom2"), 1);
}

void TestSounds::onlyWhatAnEventSoundNeedsIsRead_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("expectedMs");   // -1: refused
    QTest::addColumn<bool>("cut");

    QTest::newRow("a short sound is read whole") << 3.0 << 8000 << 1 << 3000 << false;
    QTest::newRow("exactly the longest sound") << 10.0 << 8000 << 2 << 10000 << false;
    QTest::newRow("a long file keeps its first ten seconds") << 25.0 << 8000 << 1 << 10000 << true;
    QTest::newRow("more channels than a sound has") << 0.1 << 8000 << 9 << -1 << false;
    QTest::newRow("a rate beyond any sound") << 0.01 << 400000 << 1 << -1 << false;
}

void TestSounds::onlyWhatAnEventSoundNeedsIsRead()
{
    QFETCH(double, seconds);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, expectedMs);
    QFETCH(bool, cut);
    const QString path = scratch.filePath("long.wav");
    QVERIFY(writeTone(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, channels, seconds, 0.5));

    const SoundFileDecoder::Result decoded = SoundFileDecoder::decode(path);
    if (expectedMs < 0) {
        QCOMPARE(decoded.kind, SoundFileDecoder::Kind::Unreadable);
        QVERIFY2(decoded.error.contains("at most"), qPrintable(decoded.error));
        return;
    }
    QCOMPARE(decoded.kind, SoundFileDecoder::Kind::Audio);
    QCOMPARE(decoded.cut, cut);
    QCOMPARE(decoded.sound.durationMs(), expectedMs);
    QCOMPARE(decoded.sound.samples.size(), size_t(expectedMs) * size_t(rate) * size_t(channels) / 1000);

    // The player says so too, and keeps the beginning.
    auto *output = new RecordingSoundOutput;
    SoundPlayer player{std::unique_ptr<SoundOutput>(output)};
    bool playerCut = !cut;
    QCOMPARE(player.registerFile("Custom1", path, &playerCut), QString());
    QCOMPARE(playerCut, cut);
    QCOMPARE(player.durationMs("Custom1"), expectedMs);
}

void TestSounds::unreadableFilesAreRefusedAndChangeNothing_data()
{
    QTest::addColumn<QString>("path");
    const auto make = [&](const QString &name, const QByteArray &bytes) {
        const QString path = scratch.filePath(name);
        writeFile(path, bytes);
        return path;
    };
    Pcm16 tone{44100, 1, std::vector<qint16>(4410, 1000)};
    QTest::newRow("text named .wav") << make("words.wav", "Not a sound, just words in a file.\n");
    QTest::newRow("empty file") << make("empty.aiff", QByteArray());
    QTest::newRow("WAV cut inside its header") << make("cut.wav", WavFile::encode(tone).left(20));
    QTest::newRow("garbage named .mid") << make("garbage.mid", QByteArray(300, '\x7f'));
    QTest::newRow("missing file") << scratch.filePath("no such file.wav");
    QTest::newRow("noname") << "noname";
    QTest::newRow("a folder") << scratch.path();
}

void TestSounds::unreadableFilesAreRefusedAndChangeNothing()
{
    QFETCH(QString, path);
    const QString good = scratch.filePath("good.wav");
    QVERIFY(writeTone(good, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, 0.2, 0.5));
    auto *output = new RecordingSoundOutput;
    SoundPlayer player{std::unique_ptr<SoundOutput>(output)};
    QCOMPARE(player.registerFile("Custom5", good), QString());
    const QStringList eventsBefore = output->events;
    const QStringList namesBefore = player.names();
    const std::vector<qint16> samplesBefore = output->samples("Custom5").samples;
    QVERIFY(!samplesBefore.empty());

    const QString error = player.registerFile("Custom5", path);
    QVERIFY(!error.isEmpty());
    QCOMPARE(output->events, eventsBefore);
    QCOMPARE(player.names(), namesBefore);
    QCOMPARE(player.sourceFile("Custom5"), good);
    QCOMPARE(player.durationMs("Custom5"), 200);
    QVERIFY(output->samples("Custom5").samples == samplesBefore);
    QVERIFY(player.play("Custom5"));

    // Refused for a name that had no sound: the name stays free.
    QVERIFY(!player.registerFile("Custom6", path).isEmpty());
    QVERIFY(!player.contains("Custom6"));
}

// A custom sound file is read only when it is a regular file of at most
// 64 MB, checked on the opened file: a pipe nobody writes must not stall the
// start (the custom sounds are read then), /dev/zero not fill the memory.
void TestSounds::pipesDevicesAndHugeFilesAreRefusedUnread_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("says");
    QTest::newRow("a named pipe nobody writes") << "pipe" << "is a named pipe";
    QTest::newRow("/dev/zero") << "/dev/zero" << "is a device";
    QTest::newRow("a link to /dev/zero") << "link" << "is a device";
    QTest::newRow("a sound file above 64 MB") << "huge" << "is larger than 64 MB";
}

void TestSounds::pipesDevicesAndHugeFilesAreRefusedUnread()
{
    QFETCH(QString, kind);
    QFETCH(QString, says);
    QString path = scratch.filePath(QStringLiteral("outside-%1.wav").arg(kind).replace(QLatin1Char('/'), QLatin1Char('-')));
    QFile::remove(path);
    if (kind == "pipe") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "link") {
        QVERIFY(QFile::link("/dev/zero", path));
    } else if (kind == "huge") {
        // A good sound, with more than 64 MB after it.
        QVERIFY(writeTone(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, 0.1, 0.5));
        QVERIFY(QFile::resize(path, qint64(64) * 1024 * 1024 + 1));
    } else {
        path = kind;
    }
    auto decoding = std::async(std::launch::async, [path] { return SoundFileDecoder::decode(path); });
    QVERIFY2(decoding.wait_for(std::chrono::seconds(20)) == std::future_status::ready, "the read did not end");
    const SoundFileDecoder::Result decoded = decoding.get();
    QCOMPARE(decoded.kind, SoundFileDecoder::Kind::Unreadable);
    QVERIFY2(decoded.error.contains(says), qPrintable(decoded.error));
}

void TestSounds::midiIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("standard MIDI file") << midiFile();
    QByteArray rmid = "RIFF" + QByteArray::fromHex("2c000000") + "RMIDdata" + QByteArray::fromHex("20000000") + midiFile();
    QTest::newRow("RIFF MIDI") << rmid;
}

// A MIDI file holds notes, not sound, and is not played: it is refused with
// a sentence that says so, and the sound registered before stays.
void TestSounds::midiIsRefused()
{
    QFETCH(QByteArray, bytes);
    const QString good = scratch.filePath("before.wav"), midi = scratch.filePath("tune.mid");
    QVERIFY(writeTone(good, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, 0.2, 0.5));
    QVERIFY(writeFile(midi, bytes));
    QVERIFY(SoundFileDecoder::isMidi(midi));
    QVERIFY(!SoundFileDecoder::isMidi(good));
    auto *output = new RecordingSoundOutput;
    SoundPlayer player{std::unique_ptr<SoundOutput>(output)};
    QCOMPARE(player.registerFile("Custom4", good), QString());
    output->events.clear();

    const QString error = player.registerFile("Custom4", midi);
    QVERIFY2(error.contains(QLatin1String("MIDI is not played")), qPrintable(error));
    QVERIFY2(error.contains(QLatin1String("tune.mid")), qPrintable(error));
    QVERIFY(output->events.isEmpty());
    QCOMPARE(player.sourceFile("Custom4"), good);
    QCOMPARE(player.durationMs("Custom4"), 200);
    QVERIFY(player.play("Custom4"));

    // Refused for a name that had no sound: the name stays free.
    QVERIFY(!player.registerFile("Custom6", midi).isEmpty());
    QVERIFY(!player.contains("Custom6"));
}

void TestSounds::withoutADevicePlayingDoesNothingAndNeverWaits()
{
    SoundPlayer player;                       // the real device output, with no server to reach
    auto &device = static_cast<DeviceSoundOutput &>(player.output());
    QVERIFY(!device.hasDevice());
    QVERIFY(player.play("Chime"));
    QVERIFY(!player.isPlaying("Chime"));      // so a wait for the end sound ends at once
    QVERIFY(player.playAfresh("Tick"));
    QVERIFY(player.play("Tick"));
    player.stop("Tick");
    QVERIFY(!player.isPlaying("Tick"));

    const QString custom = scratch.filePath("device.wav");
    QVERIFY(writeTone(custom, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, 0.1, 0.5));
    QCOMPARE(player.registerFile("Custom1", custom), QString());
    QVERIFY(player.play("Custom1"));
    QVERIFY(!player.isPlaying("Custom1"));

    // Nothing is made for a server that is not there.
    DeviceSoundOutput output;
    int made = 0;
    output.load("Probe", [&] {
        ++made;
        return SoundSynth::sound(0);
    });
    output.play("Probe");
    QVERIFY(!output.hasDevice());
    output.play("Probe");
    QVERIFY(!output.isPlaying("Probe"));
    QVERIFY(!output.isReady("Probe"));
    QCOMPARE(made, 0);
}

void TestSounds::withoutAServerTheMuteIsLeftAlone()
{
    PulseOutputMute mute("unix:" + scratch.filePath("no-server/native"));
    QCOMPARE(mute.clearDefaultOutputMute(), OutputMute::Result::NoServer);

    RecordingOutputMute fake;
    fake.answer = OutputMute::Result::Unmuted;
    QCOMPARE(fake.clearDefaultOutputMute(), OutputMute::Result::Unmuted);
    QCOMPARE(fake.calls, 1);
}

// The sound server's client and the file reader live in the sound module.  A
// module that cannot be loaded (a broken installation) leaves the program as
// a missing sound server does: silent, the mute untouched, a sound file
// refused with the reason, and nothing waits or crashes.  MIDI is still told
// apart (that needs no module), and the module named again works at once.
void TestSounds::aSoundModuleThatCannotBeLoadedIsSilence_data()
{
    QTest::addColumn<QString>("module");
    QTest::newRow("missing") << QStringLiteral("/nonexistent/libklavolo_sound.so");
    // A library without the entry points: the PDF module.
    QTest::newRow("no entry point") << QFileInfo(QStringLiteral(KLAVOLO_BINARY)).absolutePath() + "/libklavolo_pdf.so";
    QTest::newRow("not a library") << QStringLiteral(KLAVOLO_SOURCE_DIR "/CMakeLists.txt");
}

void TestSounds::aSoundModuleThatCannotBeLoadedIsSilence()
{
    QFETCH(QString, module);
    const QString tone = scratch.filePath("module.wav");
    QVERIFY(writeTone(tone, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, 0.1, 0.5));
    const QString midi = scratch.filePath("module.mid");
    QVERIFY(writeFile(midi, midiFile()));
    SoundModule::setModule(module);
    const auto named = qScopeGuard([] { SoundModule::setModule({}); });

    QString failure;
    QVERIFY(!SoundModule::entries(&failure));
    QVERIFY(!failure.isEmpty());

    SoundPlayer player;
    auto &device = static_cast<DeviceSoundOutput &>(player.output());
    QVERIFY(!device.hasDevice(5000));
    QVERIFY(player.play("Chime"));
    QVERIFY(!player.isPlaying("Chime"));
    QVERIFY(!device.isReady("Chime"));
    player.stop("Chime");
    QCOMPARE(PulseOutputMute().clearDefaultOutputMute(), OutputMute::Result::NoServer);

    const QString error = player.registerFile("Custom1", tone);
    QVERIFY2(error.contains("module.wav") && error.contains("sound module"), qPrintable(error));
    QVERIFY(!player.contains("Custom1"));
    QCOMPARE(SoundFileDecoder::decode(midi).kind, SoundFileDecoder::Kind::Midi);

    SoundModule::setModule({});
    const SoundFileDecoder::Result decoded = SoundFileDecoder::decode(tone);
    QCOMPARE(decoded.kind, SoundFileDecoder::Kind::Audio);
    QCOMPARE(decoded.sound.frames(), qint64(4410));
    QCOMPARE(player.registerFile("Custom1", tone), QString());
}

// A private PulseAudio server with a null sink: one of our sounds is played
// through the server's sample cache (in a child process) and recorded back
// from the sink's monitor; the server reports the upload into its cache and
// the play from there; the child writes no file and leaves nothing in the
// server's cache.  Then the sink's mute is set and cleared through libpulse.
void TestSounds::machineCheckThroughAPrivateSoundServer()
{
    PrivateSoundServer sound;
    const QString why = sound.start();
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    QVERIFY2(sound.waitUntilReady(), "the private sound server does not answer");
    QTemporaryDir &home = sound.home;
    const QString &server = sound.server, &parec = sound.parec, &pactl = sound.pactl;
    QProcessEnvironment env = sound.env;

    // What the server does from now on: the sound must come from its sample
    // cache (uploaded once, played by name), not from a stream of our own.
    SoundServerEvents events(sound);
    QVERIFY(events.standing());
    // Straight into a file: a pipe that nobody drains while the child runs
    // would fill up and make the server drop what it recorded.
    const QString recording = home.filePath("heard.raw");
    QProcess recorder;
    recorder.setProcessEnvironment(env);
    recorder.setStandardOutputFile(recording);
    recorder.start(parec, {"--latency-msec=20", "-d", "test_sink.monitor", "--format=s16le",
                           "--rate=44100", "--channels=1"});
    QVERIFY(recorder.waitForStarted(5000));
    // The recording has begun once its stream stands at the server.
    QTRY_VERIFY2_WITH_TIMEOUT(events.text().contains("'new' on source-output"), events.text().constData(), 10000);

    // Where temporary or cached files would go.
    QDir(home.path()).mkpath("tmp");
    QDir(home.path()).mkpath("cache");
    QProcessEnvironment childEnv = env;
    childEnv.insert("TMPDIR", home.filePath("tmp"));
    childEnv.insert("XDG_CACHE_HOME", home.filePath("cache"));
    QProcess child;
    child.setProcessEnvironment(childEnv);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--play-through-device", "Chime"});
    QVERIFY(QTest::qWaitFor([&] { return child.state() == QProcess::NotRunning; }, 30000));
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(QDir(home.filePath("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    QCOMPARE(QDir(home.filePath("cache")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
    QProcess samples;
    samples.setProcessEnvironment(env);
    samples.start(pactl, {"list", "samples", "short"});
    QVERIFY(samples.waitForFinished(5000));
    QVERIFY2(!samples.readAllStandardOutput().contains("klavolo"), "our sounds left the server's cache with us");

    // The server tells what it did as it goes: each event comes, or the wait
    // ends with what it told.
    QTRY_VERIFY2_WITH_TIMEOUT(events.text().contains("'new' on sample-cache"), events.text().constData(), 10000);
    QTRY_VERIFY2_WITH_TIMEOUT(events.text().contains("'remove' on sample-cache"), events.text().constData(), 10000);
    QTRY_VERIFY2_WITH_TIMEOUT(events.text().contains("'new' on sink-input"), events.text().constData(), 10000);
    events.stop();
    // What the recorder has written so far; the sink's monitor goes on
    // giving silence after the sound, so the recording reaches a second
    // after the sound's onset, or the wait ends with what it holds.
    std::vector<qint16> heard;
    int peak = 0;
    size_t onset = 0;
    const auto recorded = [&] {
        const QByteArray raw = readAll(recording);
        heard.resize(size_t(raw.size() / 2));
        for (size_t i = 0; i < heard.size(); ++i)
            heard[i] = qFromLittleEndian<qint16>(raw.constData() + 2 * i);
        peak = peakOf(heard);
        onset = size_t(std::find_if(heard.begin(), heard.end(), [&](qint16 v) { return std::abs(int(v)) > peak / 10; })
                       - heard.begin());
        return peak > 32767 / 4 && heard.size() >= onset + 44100;
    };
    // What was heard is checked below, once the recorder has stopped.
    (void)QTest::qWaitFor(recorded, 10000);
    ::kill(pid_t(recorder.processId()), SIGINT);
    if (!recorder.waitForFinished(5000)) {
        recorder.kill();
        recorder.waitForFinished(5000);
    }
    recorded();
    // Heard, loud, and whole: still sounding 0.8 s after it began.
    QVERIFY2(peak > 32767 / 4, qPrintable(QString("peak %1 in %2 samples").arg(peak).arg(heard.size())));
    QVERIFY2(heard.size() >= onset + 44100, qPrintable(QString("%1 samples recorded").arg(heard.size())));
    const std::vector<qint16> late(heard.begin() + onset + 44100 * 8 / 10, heard.begin() + onset + 44100 * 9 / 10);
    QVERIFY2(peakOf(late) > peak / 20, qPrintable(QString("peak at 0.8 s %1").arg(peakOf(late))));

    // The mute: cleared when set, left alone when not.
    const auto sinkMute = [&] {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(pactl, {"get-sink-mute", "test_sink"});
        p.waitForFinished(5000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    };
    QProcess muter;
    muter.setProcessEnvironment(env);
    muter.start(pactl, {"set-sink-mute", "test_sink", "1"});
    QVERIFY(muter.waitForFinished(5000));
    QCOMPARE(sinkMute(), QString("Mute: yes"));
    PulseOutputMute mute(server);
    QCOMPARE(mute.clearDefaultOutputMute(), OutputMute::Result::Unmuted);
    QCOMPARE(sinkMute(), QString("Mute: no"));
    QCOMPARE(mute.clearDefaultOutputMute(), OutputMute::Result::WasNotMuted);
    QCOMPARE(sinkMute(), QString("Mute: no"));
}

// A sound that has ended plays again at once, however soon; one that still
// sounds is not played again unless it is played afresh.  Counted where it
// matters, on the private sound server: the streams it starts.
void TestSounds::aSoundThatHasEndedPlaysAgainAtOnce_data()
{
    QTest::addColumn<int>("index");         // of our own sounds
    QTest::addColumn<int>("plays");
    QTest::addColumn<int>("spacingMs");
    QTest::addColumn<QString>("mode");      // plain, afresh, or ended (plain after the end)
    QTest::addColumn<int>("heard");         // streams the server starts

    // The right-key tick (about 20 ms) at typing speed and slower.
    QTest::newRow("tick, 60 ms apart") << 15 << 25 << 60 << QStringLiteral("ended") << 25;
    QTest::newRow("tick, 200 ms apart") << 15 << 15 << 200 << QStringLiteral("ended") << 15;
    // The end chime (more than half a second) still sounds at the next plays.
    QTest::newRow("chime, 60 ms apart") << 7 << 4 << 60 << QStringLiteral("plain") << 1;
    QTest::newRow("chime afresh, 60 ms apart") << 7 << 4 << 60 << QStringLiteral("afresh") << 4;
}

void TestSounds::aSoundThatHasEndedPlaysAgainAtOnce()
{
    QFETCH(int, index);
    QFETCH(int, plays);
    QFETCH(int, spacingMs);
    QFETCH(QString, mode);
    QFETCH(int, heard);

    PrivateSoundServer sound;
    const QString why = sound.start();
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    QVERIFY2(sound.waitUntilReady(), "the private sound server does not answer");

    QProcess child;
    child.setProcessEnvironment(sound.env);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setReadChannel(QProcess::StandardOutput);
    child.start(QCoreApplication::applicationFilePath(),
                {"--play-repeatedly", SoundSynth::names().at(index), QString::number(plays),
                 QString::number(spacingMs), mode});
    QVERIFY(child.waitForStarted(5000));
    QByteArray said;
    QVERIFY(QTest::qWaitFor([&] {
        said += child.readAllStandardOutput();
        return said.contains("warmed up\n") || child.state() == QProcess::NotRunning;
    }, 30000));
    QVERIFY2(said.contains("warmed up\n"), qPrintable(QString("the player exits with %1: %2")
                                                         .arg(child.exitCode())
                                                         .arg(QString::fromLocal8Bit(child.readAllStandardError()))));
    // From here on every stream the server starts is one of the plays.
    SoundServerEvents events(sound);
    QVERIFY(events.standing());
    const QList<int> player = sound.clientsOf(child.processId());
    QVERIFY2(!player.isEmpty(), sound.pactlOutput({"list", "clients"}).constData());
    child.write("\n");
    QVERIFY(QTest::qWaitFor([&] { return child.state() == QProcess::NotRunning; }, 60000));
    said += child.readAllStandardOutput();
    QVERIFY2(child.exitCode() == 0, qPrintable(QStringLiteral("the player exits with %1: %2")
                                                   .arg(child.exitCode())
                                                   .arg(QString::fromLocal8Bit(said))));
    // Once the server has seen the player go, it has started every stream
    // the player asked for, and told each before it told the leaving.
    QTRY_VERIFY2_WITH_TIMEOUT(events.clientsLeft(player), events.text().constData(), 10000);
    events.stop();

    const int started = events.streamsStarted();
    QVERIFY2(started == heard, qPrintable(QString("%1 of %2 plays %3 ms apart reached the server, %4 expected\n%5")
                                              .arg(started)
                                              .arg(plays)
                                              .arg(spacingMs)
                                              .arg(heard)
                                              .arg(QString::fromUtf8(said))));
    // The player said so too.
    QVERIFY2(said.contains(QByteArray("taken ") + QByteArray::number(heard) + "\n"), said.constData());
}

int runTests(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--play-through-device") == 0)
        return playThroughDevice(argc, argv);
    if (argc == 6 && qstrcmp(argv[1], "--play-repeatedly") == 0)
        return playRepeatedly(argc, argv);
    QCoreApplication app(argc, argv);
    TestSounds test;
    QTEST_SET_MAIN_SOURCE_PATH
    return TestMain::exec(&test, argc, argv);
}
KLAVOLO_TEST_PROGRAM(runTests)
} // namespace tst_sounds

#include "tst_sounds.moc"
