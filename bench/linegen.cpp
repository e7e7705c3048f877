// Times the level-mode line generator: builds many lines at a full level with
// mistyped keys and prints the median time of one line in microseconds.

#include "Workload.h"

#include "exercises/LineGenerator.h"
#include "text/Random.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Fingers of the key codes 0..50 (ISO): positive left hand, negative right hand.
constexpr LevelLineGenerator::FingerTable fingers = {
    5,  4,  3,  2,  -2, 2,  5,  4,  3,  2,  5,  2,  5,  4,  3,  2,  -2, 2,  5,  5,  4,  3,  2,  2,  -5, -3,
    -2, -5, -2, -4, -5, -4, -2, -5, -3, -5, 0,  -4, -2, -5, -3, -5, -5, -3, -5, -2, -2, -4, 0,  0,  5};

}

int main()
{
    const Levels levels = TrainingLevels::factoryLevels();
    const Levels increments = LevelModel::increments(levels);
    Random::seed(2024);

    LevelLineGenerator generator;
    std::vector<double> micros;
    double checksum = 0;
    int lines = 0;
    const int linesEach = Workload::size(500, 2);
    for (int level : {1, 4, 16, 30}) {
        for (int levelInc : {0, 1, 2, 5}) {
            LevelModel::TrainingSet set = LevelModel::trainingSetFromLevel(levels[level]);
            LevelLineGenerator::Situation situation;
            situation.theLevel = level;
            situation.levelInc = levelInc;
            situation.newKeys = increments[level];
            situation.selectedButtons =
                LevelModel::buttonsForLevelChange(levels[level], KeyboardType::iso);
            situation.F = fingers;
            for (int k = 0; k < LevelModel::slotCount; k += 7)
                situation.stati[k] = levelInc * 3;
            for (int n = 0; n < linesEach; ++n) {
                int width = 0;
                QElapsedTimer clock;
                clock.start();
                const QList<int32_t> line = generator.buildLine(set, situation, [&width](int) {
                    width += 13;
                    return width < 600;
                });
                micros.push_back(clock.nsecsElapsed() / 1000.0);
                checksum += line.size();
                ++lines;
            }
        }
    }
    std::sort(micros.begin(), micros.end());
    std::printf("lines=%d keys_per_line=%.1f\n", lines, checksum / lines);
    std::printf("line_us=%.2f\n", micros[micros.size() / 2]);
    return 0;
}
