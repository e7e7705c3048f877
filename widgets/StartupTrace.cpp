#include "widgets/StartupTrace.h"

#include <QEvent>
#include <QList>
#include <QTimer>
#include <QWidget>

namespace {

// Waits for the first paint of one window, reports it once the paint is done
// (the window's contents are on their way to the screen) and goes.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget *window, const char *what) : QObject(window), what(what) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !seen) {
            seen = true;
            QTimer::singleShot(0, this, [this] {
                StartupTrace::mark(what);
                deleteLater();
            });
        }
        return false;
    }

private:
    const char *what;
    bool seen = false;
};

}

void StartupTrace::watchFirstPaint(QWidget *window, const char *what)
{
    static QList<const char *> watched;
    if (!window || !lcStartup().isInfoEnabled() || watched.contains(what))
        return;
    watched.append(what);
    window->installEventFilter(new FirstPaint(window, what));
}
