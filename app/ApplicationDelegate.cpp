#include "app/Controller.h"
#include "app/lessons/CustomiseMode.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "exercises/TextSource.h"
#include "platform/OutsideFile.h"

#include <QComboBox>

// A file opened from the desktop (a file manager, the command line, a second
// start).  While launching it is only remembered: the first line loads it.
// Later it is loaded at once, unless the program is busy.  A file of another
// kind (a plain text) is refused and changes nothing, the text being typed
// and the one to resume stay; named at launch, it is refused when the first
// line starts.  Any other file is passed on: one that cannot be read, or
// holds no text, reads as empty.
bool Controller::application_openFile(Application *, const QString &path)
{
    if (lifecycle().launching()) {
        if (TextSource::holdsOtherThanRtf(OutsideFile::beginning(path, 4096))) {
            importedText().refusedWhileLaunching(path);
            return true;
        }
        sounds().play(SoundSlot::End);
        importedText().fileOpenedWhileLaunching(path);
        return true;
    }
    if (programState().busy()) {
        sounds().play(SoundSlot::Wrong);
        return true;
    }
    if (refuseOtherThanRtf(path))
        return true;
    sounds().play(SoundSlot::End);
    importedText().fileChosen(path);
    if (programState().customiseMode()) {
        loadText(TextOrigin::Desktop);
    } else {
        importedText().passThroughCustomiseMode();
        customiseMode().customize();
    }
    return true;
}

void Controller::handOver(const QStringList &files)
{
    for (const QString &path : files)
        application_openFile(nullptr, path);
    // A second start reopens the running program: its main window comes forward.
    applicationShouldHandleReopen(Application::instance(), window && window->isVisible());
}
