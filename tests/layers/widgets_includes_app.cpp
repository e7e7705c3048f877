// Must not build: the widgets cannot see the program.
#include "app/Controller.h"
