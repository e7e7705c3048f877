#include "app/Controller.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/window/WindowAndDrawer.h"

#include <QComboBox>

// A file opened from the desktop (a file manager, the command line, a second
// start) goes to the text import, which knows whether the program is still
// launching.
bool Controller::application_openFile(Application *, const QString &path)
{
    textImporter().openFromDesktop(path, lifecycle().launching());
    return true;
}

void Controller::handOver(const QStringList &files)
{
    for (const QString &path : files)
        application_openFile(nullptr, path);
    // A second start reopens the running program: its main window comes forward.
    windowAndDrawer().applicationShouldHandleReopen(Application::instance(), window && window->isVisible());
}
