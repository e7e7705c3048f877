// Builds: the logic layer sees itself and Qt's core and GUI classes.
#include "engine/TypingEngine.h"
#include "statistics/StatisticsHistory.h"

#include <QImage>
