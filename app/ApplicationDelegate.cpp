#include "app/Controller.h"
#include "app/MyParentWindow.h"

bool Controller::application_openFile(MyApplication *, const QString &)
{
    return false;
}

void Controller::handOver(const QStringList &files)
{
    for (const QString &path : files)
        application_openFile(nullptr, path);
    if (window) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}
