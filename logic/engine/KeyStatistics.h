#pragma once
// The per-key statistics of the run: mistake weights `stati` (which the
// level-mode line generator reads) and the right and wrong keystrokes per
// expected key `sumKey` / `misKey` (which the run log's keyboard images read).

#include <array>
#include <cstddef>
#include <cstdint>

struct KeyStatistics {
    static constexpr int keyCount = 51;
    static constexpr int rowCount = 4;
    static constexpr int weightCount = 102;

    // Entry k: plain key k; 51 + k: key k with Shift.  Keystrokes that need
    // Option have none.  A wrong keystroke adds 3, a right one takes 1 away
    // while the entry is above 0.
    std::array<int32_t, weightCount> stati{};
    // Row 0 plain, 1 Option, 2 Shift, 3 Shift with Option; column the key code.
    std::array<std::array<int32_t, keyCount>, rowCount> sumKey{}, misKey{};

    // Where an expected keystroke code (a dead-key stroke as its positive
    // code) counts: its key code, its `stati` entry (-1: none) and its row.
    struct Place {
        int key = -1;      // -1: the code names no key of the main block
        int weight = -1;
        int row = 0;
    };
    static Place placeOf(int expectedCode);

    void countRight(int expectedCode);   // weighRight and tallyRight
    void countWrong(int expectedCode);   // weighWrong and tallyWrong
    // The halves, for the priorities that count a keystroke position's weight
    // once and its keystrokes one by one.
    void weighRight(int expectedCode);   // stati -1 while above 0
    void weighWrong(int expectedCode);   // stati +3
    void tallyRight(int expectedCode);   // sumKey +1
    void tallyWrong(int expectedCode);   // misKey +1
    void clear() { stati.fill(0); for (auto &r : sumKey) r.fill(0); for (auto &r : misKey) r.fill(0); }
};
