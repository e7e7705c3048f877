#include "engine/KeyStatistics.h"

KeyStatistics::Place KeyStatistics::placeOf(int c)
{
    Place p;
    int key = 0;
    if (c < 0x200) {
        key = c;
        p.row = 0;
        p.weight = c;
    } else if (c < 0x800) {
        key = c - 0x200;
        p.row = 2;
        p.weight = keyCount + key;
    } else if (c < 0xA00) {
        key = c - 0x800;
        p.row = 1;
    } else {
        key = c - 0xA00;
        p.row = 3;
    }
    // Codes of the main key block only; anything else counts nowhere.
    if (key < 0 || key >= keyCount)
        return Place{};
    p.key = key;
    return p;
}

void KeyStatistics::countRight(int c)
{
    weighRight(c);
    tallyRight(c);
}

void KeyStatistics::countWrong(int c)
{
    weighWrong(c);
    tallyWrong(c);
}

void KeyStatistics::weighRight(int c)
{
    const Place p = placeOf(c);
    if (p.key >= 0 && p.weight >= 0 && stati[std::size_t(p.weight)] > 0)
        stati[std::size_t(p.weight)] -= 1;
}

void KeyStatistics::weighWrong(int c)
{
    const Place p = placeOf(c);
    if (p.key >= 0 && p.weight >= 0)
        stati[std::size_t(p.weight)] += 3;
}

void KeyStatistics::tallyRight(int c)
{
    const Place p = placeOf(c);
    if (p.key >= 0)
        sumKey[std::size_t(p.row)][std::size_t(p.key)] += 1;
}

void KeyStatistics::tallyWrong(int c)
{
    const Place p = placeOf(c);
    if (p.key >= 0)
        misKey[std::size_t(p.row)][std::size_t(p.key)] += 1;
}
