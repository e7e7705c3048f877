#include "app/MyApplication.h"

#include "app/Controller.h"
#include "app/Globals.h"
#include "platform/Values.h"

MyApplication::MyApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setOrganizationName(QStringLiteral("Klavolo"));
    setApplicationName(QStringLiteral("Klavolo"));
    setApplicationVersion(QStringLiteral(KLAVOLO_VERSION));
    setQuitOnLastWindowClosed(false);
    // Interface sizes are pixels, so that the windows keep their geometry at any resolution.
    setFont(Fonts::font(Fonts::proportional, 13));
}

MyApplication *MyApplication::instance() { return qobject_cast<MyApplication *>(QCoreApplication::instance()); }

void MyApplication::terminate(QObject *)
{
    globals::selfTerminator = true;
    const TerminateReply reply = delegate ? delegate->applicationShouldTerminate(this) : TerminateReply::Now;
    if (reply == TerminateReply::Now)
        quit();
}

void MyApplication::terminateFromOutside()
{
    globals::quitFromDock = true;
    terminate(nullptr);
}
