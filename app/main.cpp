#include "app/Controller.h"
#include "app/Interface.h"
#include "app/Application.h"
#include "app/settings/SettingsKeeper.h"
#include "app/startup/StartFailure.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "platform/StartupTrace.h"
#include "text/Random.h"

#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {
// The files named on the command line, as absolute paths.
QStringList fileArguments(int argc, char **argv)
{
    QStringList files;
    for (int k = 1; k < argc; ++k) {
        const QString arg = QString::fromLocal8Bit(argv[k]);
        if (arg.startsWith(QLatin1Char('-')))
            continue;
        files.append(QFileInfo(arg).absoluteFilePath());
    }
    return files;
}

// The whole run; every object of it is destroyed on return.
int run(int argc, char **argv)
{
    // On a desktop with an X display the program runs on xcb (keyboard layouts
    // are read from the X server), unless the user chose a platform.
    if (qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    // A second start hands its files to the running program and ends; while
    // the running one is quitting, it waits for it to be gone and comes up.
    SingleInstance instance;
    const SingleInstance::Start start = instance.start(fileArguments(argc, argv));
    switch (start) {
    case SingleInstance::Start::Primary:
        break;
    case SingleInstance::Start::HandedOver:
        return 0;
    case SingleInstance::Start::NoAnswer:
    case SingleInstance::Start::NoLock:
    case SingleInstance::Start::Foreign: {
        // Said on standard error, and in a window where one is seen: a start
        // from the desktop's menu has no terminal.
        const StartFailure::Told told = StartFailure::told(start, instance);
        std::fprintf(stderr, "klavolo: %s\n", told.line.constData());
        std::fflush(stderr);
        if (!StartFailure::displayOpens())
            return 1;
        Application app(argc, argv);
        if (StartFailure::platformShowsWindows())
            StartFailure::show(told.alert);
        return 1;
    }
    }

    StartupTrace::mark("main");
    Application app(argc, argv);
    StartupTrace::mark("application made");
    // The exercise lines differ from run to run.
    Random::seed(uint32_t(std::time(nullptr)));
    Controller controller;
    app.setDelegate(&controller);
    // From here on a signal ends the program through its ordinary quit (at the
    // latest once the run loop runs), also before the start-up is through.
    app.listenForOutsideQuits();

    Interface interface(controller);
    StartupTrace::mark("interface built");
    // An orderly quit that cannot take away its mark beside the settings (a
    // folder turned read-only) notes it beside the lock, for the next start.
    controller.settingsKeeper().keepQuitNoteAt(instance.quitNotePath());
    controller.startUp();
    StartupTrace::mark("settings loaded");
    // Launching ends: files named on the command line are remembered for the first line.
    for (const QString &path : fileArguments(argc, argv))
        controller.applicationOpenFile(path);
    controller.applicationDidFinishLaunching();

    instance.listen();
    QObject::connect(&instance, &SingleInstance::handedOver, &controller, &Controller::handOver);
    // A program that is asked to quit takes no more files: it is leaving.
    QObject::connect(&app, &Application::terminateRequested, &instance, &SingleInstance::stopListening);
    StartupTrace::mark("launched");

    // A quit granted before the event loop ran (inside a dialog of the start-up) ends here.
    return app.quitGranted() ? 0 : app.exec();
}

}

int main(int argc, char **argv)
{
    const int code = run(argc, argv);
    // The quit answer has written and synced the settings; closing the store
    // writes anything left.
    SettingsStore::resetStandard();
    // Everything of the run is saved and its objects are gone (the single-instance
    // socket and the sounds in the sound server's cache with them).  The process
    // ends without the library-wide exit handlers, which have nothing left to do.
    std::fflush(nullptr);
    std::_Exit(code);
}
