// Must not build: the logic layer cannot see the program.
#include "app/Controller.h"
