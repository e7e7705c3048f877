// Must not build: the logic layer cannot see the widgets.
#include "widgets/Drawer.h"
