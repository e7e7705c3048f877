// The cost of starting a sound: the time the play call takes, which the
// program spends on every keystroke and metronome beat.  Plays the light tick
// through the sound server (nothing is heard without one).  Also reports what
// making the player costs and how long the first play takes to be ready (made
// and uploaded into the server's sample cache).  The last line is
// "play_us=<median microseconds per play call>".

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "Workload.h"

#include "platform/SoundPlayer.h"
#include "text/SoundSynth.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QElapsedTimer setUp;
    setUp.start();
    SoundPlayer player;                        // hands over our sounds, makes none of them
    const double setUpMs = double(setUp.nsecsElapsed()) / 1e6;
    auto &device = static_cast<DeviceSoundOutput &>(player.output());
    const QString name = SoundSynth::names().at(15);
    const bool server = device.hasDevice();
    // The first play makes and uploads the sound; the program pays that once.
    QElapsedTimer first;
    first.start();
    player.playAfresh(name);
    const double firstCallUs = double(first.nsecsElapsed()) / 1000.0;
    if (server && !QTest::qWaitFor([&] { return device.isReady(name); }, 2000))
        std::printf("the sound was not in the server's cache after 2 s\n");
    const double readyMs = double(first.nsecsElapsed()) / 1e6;

    const int plays = Workload::size(101, 3);
    std::vector<double> micros;
    micros.reserve(size_t(plays));
    for (int i = 0; i < plays; ++i) {
        QTest::qWait(10);                      // the sound's own events run in between
        QElapsedTimer timer;
        timer.start();
        player.playAfresh(name);
        micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    std::sort(micros.begin(), micros.end());
    std::printf("server=%s set_up_ms=%.2f first_call_us=%.1f first_ready_ms=%.1f\n", server ? "yes" : "no", setUpMs,
                firstCallUs, readyMs);
    std::printf("plays=%d min_us=%.1f max_us=%.1f\n", plays, micros.front(), micros.back());
    std::printf("play_us=%.1f\n", micros[size_t(plays / 2)]);
    return 0;
}
