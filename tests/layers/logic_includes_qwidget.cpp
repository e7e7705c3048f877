// Must not build: the logic layer has no Qt Widgets.
#include <QWidget>
