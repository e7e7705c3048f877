// Builds: the widgets see themselves, their views and the layers below.
#include "views/Wall.h"
#include "widgets/Drawer.h"
#include "platform/Paths.h"
#include "text/StyledText.h"

#include <QWidget>
