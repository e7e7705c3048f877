#include "app/Application.h"

#include "app/ApplicationDelegate.h"
#include "platform/SignalBridge.h"
#include "text/Values.h"
#include "widgets/Appearance.h"

#include <QAction>
#include <QDialog>
#include <QTimer>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QSessionManager>
#include <QWidget>
#include <QWindow>
#include <utility>

// The program's icon, compiled into the core library (registered by name, or
// the linker drops it).  The window system receives every size of it for every
// window the program makes, so it carries the two a window list or switcher
// shows; the larger ones are installed for the desktop entry.  Each file is
// read as the PNG it is: an image reader left to guess would first load every
// image-format plugin installed to ask it.
static QIcon programIcon()
{
    Q_INIT_RESOURCE(icons);
    QIcon icon;
    for (int size : {48, 128}) {
        QImageReader reader(QStringLiteral(":/icons/klavolo-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setOrganizationName(QStringLiteral("Klavolo"));
    setApplicationName(QStringLiteral("Klavolo"));
    setApplicationVersion(QStringLiteral(KLAVOLO_VERSION));
    // Before any widget: the menu bar and the toolbar take their extension
    // buttons' icons from the style as they are made.
    Appearance::takeDesktopStyle();
    // The desktop's colour scheme is asked for now, so that its answer is
    // there, as a rule, by the time the first window takes its colours.
    Appearance::askDesktop();
    setQuitOnLastWindowClosed(false);
    // The icon and desktop entry that the install puts in place.
    setDesktopFileName(QStringLiteral("klavolo"));
    setWindowIcon(programIcon());
    // Interface sizes are pixels, so that the windows keep their geometry at any resolution.
    setFont(Fonts::font(Fonts::proportional, 13));

    // The delegate follows activation and the window that takes the keyboard.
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

namespace {

// Gives every window, as it is shown, the menu items as actions of its own.
class ShortcutSharing : public QObject {
public:
    ShortcutSharing(const QList<QAction *> &items, QAction *quitItem, QObject *owner)
        : QObject(owner), quitItem(quitItem)
    {
        for (QAction *item : items)
            this->items.append(item);
    }

    void share(QWidget *window) const
    {
        switch (window->windowType()) {
        case Qt::Window:
        case Qt::Dialog:
        case Qt::Sheet:
        case Qt::Tool:
            break;
        default:
            return;   // pop-ups, tool tips, splash screens
        }
        if (qobject_cast<QMenu *>(window))
            return;   // a menu would list them as its items
        // A panel that holds the whole program until it is answered (a file
        // panel) takes no command of the menus but the Quit command, which
        // cancels it first.
        if (window->windowModality() == Qt::ApplicationModal) {
            shareQuit(window);
            return;
        }
        const QList<QAction *> present = window->actions();
        for (const QPointer<QAction> &item : items)
            if (item && !present.contains(item))
                window->addAction(item);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow())
                share(widget);
        }
        return false;
    }

private:
    void shareQuit(QWidget *window) const
    {
        if (!quitItem || window->findChild<QAction *>(quitFromPanel, Qt::FindDirectChildrenOnly))
            return;
        auto *quit = new QAction(window);
        quit->setObjectName(quitFromPanel);
        quit->setShortcuts(quitItem->shortcuts());
        quit->setShortcutContext(Qt::WindowShortcut);
        window->addAction(quit);
        QObject::connect(quit, &QAction::triggered, window, [item = quitItem] {
            // Every panel that holds the program is cancelled (a file panel
            // and the question it asks), then the Quit command runs as from
            // the menus, once their event loops have ended.
            while (QWidget *modal = QApplication::activeModalWidget()) {
                if (modal->windowModality() != Qt::ApplicationModal)
                    break;
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
                else
                    modal->hide();
                if (QApplication::activeModalWidget() == modal)
                    break;
            }
            QTimer::singleShot(0, item, [item] {
                if (item && item->isEnabled())
                    item->trigger();
            });
        });
    }

    static constexpr const char *quitFromPanel = "quitFromPanel";
    QList<QPointer<QAction>> items;
    QPointer<QAction> quitItem;
};

}

void Application::shareShortcutsWithEveryWindow(const QList<QAction *> &items, QAction *quitItem, QObject *owner)
{
    auto *sharing = new ShortcutSharing(items, quitItem, owner);
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible())
            sharing->share(window);
    qApp->installEventFilter(sharing);
}

Application *Application::instance() { return qobject_cast<Application *>(QCoreApplication::instance()); }

QWidget *Application::keyReceiver() const { return keyReceiver_; }

bool Application::notify(QObject *receiver, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        if (receiver->isWidgetType()) {
            // The key goes to the receiver and, as long as each lets go of
            // it, to the parents in turn, all within this call; a key sent
            // meanwhile has a receiver of its own.
            const QPointer<QWidget> outer = std::exchange(keyReceiver_, static_cast<QWidget *>(receiver));
            const auto back = qScopeGuard([&] { keyReceiver_ = outer; });
            return QApplication::notify(receiver, event);
        }
        break;
    default:
        break;
    }
    return QApplication::notify(receiver, event);
}

void Application::listenForOutsideQuits()
{
    auto *signals_ = new SignalBridge(this);
    connect(signals_, &SignalBridge::quitRequested, this, [this] { terminateFromOutside(); });
    connect(this, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &) { terminateFromOutside(); });
}

void Application::terminate()
{
    if (delegate)
        delegate->applicationTerminateRequested(outsideRequest);
    emit terminateRequested();
    const bool now = !delegate || delegate->applicationShouldTerminate();
    emit terminateAnswered(now);
    if (!now)
        return;
    granted = true;
    // exit() rather than quit(): quit() would first ask every window to close,
    // and the main window answers a close by asking to terminate.
    exit(0);
}

void Application::terminateFromOutside()
{
    outsideRequest = true;
    terminate();
    outsideRequest = false;
}
