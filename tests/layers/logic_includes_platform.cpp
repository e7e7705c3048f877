// Must not build: the logic layer cannot see the platform layer.
#include "platform/Paths.h"
