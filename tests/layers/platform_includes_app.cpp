// Must not build: the platform layer cannot see the program.
#include "app/Controller.h"
