// The cost of starting a sound: the time the play call takes, which the
// program spends on every keystroke and metronome beat.  Plays the light tick
// on the default audio device (nothing is heard without one).  The last line
// is "play_us=<median microseconds per play call>".

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/SoundPlayer.h"
#include "platform/SoundSynth.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QElapsedTimer setUp;
    setUp.start();
    SoundPlayer player;                        // makes, writes and hands over our sounds
    const double setUpMs = double(setUp.nsecsElapsed()) / 1e6;
    auto &device = static_cast<DeviceSoundOutput &>(player.output());
    const QString name = SoundSynth::names().at(15);
    // The sounds load in the background once; wait for that, as the program
    // has long done so by the first keystroke.
    if (device.hasDevice() && !QTest::qWaitFor([&] { return device.isReady(name); }, 2000))
        std::printf("the sound was not loaded after 2 s\n");

    constexpr int plays = 101;
    std::vector<double> micros;
    micros.reserve(plays);
    for (int i = 0; i < plays; ++i) {
        QElapsedTimer timer;
        timer.start();
        player.playAfresh(name);
        micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
        QTest::qWait(10);                      // the sound's own events run in between
    }
    std::sort(micros.begin(), micros.end());
    std::printf("device=%s set_up_ms=%.1f\n", device.hasDevice() ? "yes" : "no", setUpMs);
    std::printf("plays=%d min_us=%.1f max_us=%.1f\n", plays, micros.front(), micros.back());
    std::printf("play_us=%.1f\n", micros[plays / 2]);
    // The result is out.  After many quick replays Qt 6.4's PulseAudio engine
    // now and then aborts in its exit handler (libpulse's pa_operation_cancel);
    // leave without running the exit handlers so that the run counts.
    std::fflush(nullptr);
    std::_Exit(0);
}
