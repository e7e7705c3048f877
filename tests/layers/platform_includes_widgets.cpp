// Must not build: the platform layer cannot see the widgets.
#include "widgets/Drawer.h"
