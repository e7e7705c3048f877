#include "app/Controller.h"
#include "app/MyApplication.h"
#include "app/MyParentWindow.h"

bool Controller::application_openFile(MyApplication *, const QString &)
{
    return false;
}

void Controller::handOver(const QStringList &files)
{
    for (const QString &path : files)
        application_openFile(nullptr, path);
    // A second start reopens the running program: its main window comes forward.
    applicationShouldHandleReopen(MyApplication::instance(), window && window->isVisible());
}
