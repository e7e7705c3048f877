#include "app/MyApplication.h"

#include "app/Controller.h"
#include "app/Globals.h"
#include "platform/SignalBridge.h"
#include "platform/Values.h"

#include <QSessionManager>
#include <QWidget>
#include <QWindow>
#include <utility>

MyApplication::MyApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setOrganizationName(QStringLiteral("Klavolo"));
    setApplicationName(QStringLiteral("Klavolo"));
    setApplicationVersion(QStringLiteral(KLAVOLO_VERSION));
    setQuitOnLastWindowClosed(false);
    // Interface sizes are pixels, so that the windows keep their geometry at any resolution.
    setFont(Fonts::font(Fonts::proportional, 13));

    // The controller, as the application's delegate, follows activation and
    // the window that takes the keyboard.
    connect(this, &QGuiApplication::applicationStateChanged, this,
            [this, last = Qt::ApplicationInactive](Qt::ApplicationState state) mutable {
                const Qt::ApplicationState before = std::exchange(last, state);
                if (!delegate || state == before)
                    return;
                if (state == Qt::ApplicationActive)
                    delegate->applicationWillBecomeActive();
                else if (before == Qt::ApplicationActive)
                    delegate->applicationWillResignActive();
            });
    connect(this, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focused) {
        if (!delegate || !focused)
            return;
        for (QWidget *w : topLevelWidgets())
            if (w->windowHandle() == focused)
                delegate->windowDidBecomeKey(w);
    });
}

MyApplication *MyApplication::instance() { return qobject_cast<MyApplication *>(QCoreApplication::instance()); }

void MyApplication::listenForOutsideQuits()
{
    auto *signals_ = new SignalBridge(this);
    connect(signals_, &SignalBridge::quitRequested, this, [this] { terminateFromOutside(); });
    connect(this, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &) { terminateFromOutside(); });
}

void MyApplication::terminate(QObject *)
{
    globals::selfTerminator = true;
    emit terminateRequested();
    const TerminateReply reply = delegate ? delegate->applicationShouldTerminate(this) : TerminateReply::Now;
    emit terminateAnswered(reply == TerminateReply::Now);
    if (reply != TerminateReply::Now)
        return;
    granted = true;
    // exit() rather than quit(): quit() would first ask every window to close,
    // and the main window answers a close by asking to terminate.
    exit(0);
}

void MyApplication::terminateFromOutside()
{
    globals::quitFromDock = true;
    outsideRequest = true;
    terminate(nullptr);
    outsideRequest = false;
}
