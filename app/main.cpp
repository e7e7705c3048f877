#include "app/Controller.h"
#include "app/Interface.h"
#include "app/MyApplication.h"
#include "app/MyParentWindow.h"
#include "platform/SignalBridge.h"
#include "platform/SingleInstance.h"

#include <QFileInfo>
#include <QSessionManager>
#include <cstdio>
#include <cstdlib>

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
}

int main(int argc, char **argv)
{
    // On a desktop with an X display the program runs on xcb (keyboard layouts
    // are read from the X server), unless the user chose a platform.
    if (qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    // A second start hands its files to the running program and ends.
    SingleInstance instance;
    if (!instance.acquire()) {
        if (instance.handOver(fileArguments(argc, argv)))
            return 0;
        std::fprintf(stderr, "klavolo: another Klavolo is running but does not answer.\n");
        return 1;
    }

    MyApplication app(argc, argv);
    Controller controller;
    app.setController(&controller);

    Interface interface(controller);
    controller.awakeFromNib();

    instance.listen();
    QObject::connect(&instance, &SingleInstance::handedOver, &controller, &Controller::handOver);

    SignalBridge signalBridge;
    QObject::connect(&signalBridge, &SignalBridge::quitRequested, &app, [&app] { app.terminateFromOutside(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [&app](QSessionManager &) { app.terminateFromOutside(); });

    return app.exec();
}
