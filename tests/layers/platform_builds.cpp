// Builds: the platform layer sees itself and the logic layer.
#include "platform/HistoryFile.h"
#include "platform/Paths.h"
#include "text/StyledText.h"
