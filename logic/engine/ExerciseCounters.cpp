#include "engine/ExerciseCounters.h"

void ExerciseCounters::addIntoSessionTotals()
{
    clockSumTot += clockSum;
    characterSumTot += characterSum;
    characterSpeedSumTot += characterSpeedSum;
    brownSumTot += brownSum;
}

void ExerciseCounters::fold(bool resetBrownString)
{
    addIntoSessionTotals();
    characterSum = 0;
    clockSum = 0;
    clockSumAtLineStart = 0;
    characterSpeedSum = 0;
    brownSum = 0;
    mistakeSum = 0;
    if (resetBrownString)
        brownString = 0;
    statistics = false;
}
