#include "app/MainWindow.h"

#include "app/Application.h"
#include "app/SourceTextView.h"
#include "settings/Settings.h"
#include "widgets/Drawer.h"
#include "widgets/TopLevelWindows.h"

#include <QApplication>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QPointer>
#include <QLayout>
#include <QMenuBar>
#include <QSpinBox>
#include <QToolBar>

MainWindow::MainWindow(ProgramState &state, QWidget *parent) : QMainWindow(parent), programState_(state)
{
    setWindowTitle(QStringLiteral("Klavolo"));
    qApp->installEventFilter(this);
}

MainWindow::~MainWindow() { qApp->removeEventFilter(this); }

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The window never closes: whoever follows its close requests decides how
    // the program quits; without one the application is asked to terminate.
    event->ignore();
    if (isSignalConnected(QMetaMethod::fromSignal(&MainWindow::closeRequested)))
        emit closeRequested();
    else if (auto *app = Application::instance())
        app->terminate();
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // The keyboard back: the modifier keys let go meanwhile go dark.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        clearReleasedModifiers(KeyEvents::modifierFlags(QGuiApplication::queryKeyboardModifiers()));
    if (event->type() != QEvent::WindowStateChange)
        return;
    const Qt::WindowStates before = static_cast<QWindowStateChangeEvent *>(event)->oldState();
    const Qt::WindowStates now = windowState();

    // The zoom button: the wall comes or goes, the window keeps its size.
    if (now & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        setWindowState(now & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        if (minimumSize() == maximumSize())
            resize(minimumSize());
        emit zoomRequested();
        return;
    }

    // Minimising hides the program: its other windows (the wall) go with it
    // and come back when the window does.
    if ((now & Qt::WindowMinimized) && !(before & Qt::WindowMinimized)) {
        emit minimised();
        hiddenWithWindow.clear();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != this && w->isVisible()) {
                hiddenWithWindow.append(w);
                w->hide();
            }
    } else if (!(now & Qt::WindowMinimized) && (before & Qt::WindowMinimized)) {
        // The window manager may have minimised a window that belongs to this
        // one (the drawer) along with it: shown minimised, it would take this
        // window down again.
        const QList<QPointer<QWidget>> back = std::exchange(hiddenWithWindow, {});
        for (const QPointer<QWidget> &w : back)
            if (w)
                TopLevelWindows::orderFront(w);
        raise();
        emit restored();
    }
}

namespace {

// Whether a widget is a field or part of one: the metronome value, the source text.
bool inField(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const SourceTextView *>(w))
            return true;
    return false;
}

}

// Key events of the main window and the drawer belong to the window, so that
// Tab, Space and Return type instead of moving the focus or pressing buttons;
// only a field being edited (the metronome value, the source text) keeps them.
bool MainWindow::ownsKeysOf(QObject *target) const
{
    auto *widget = qobject_cast<QWidget *>(target);
    if (!widget)
        return false;
    QWidget *top = widget->window();
    if (top != this && !(qobject_cast<Drawer *>(top) && top->parentWidget() == this))
        return false;
    // The menu bar's keys move along the menus and type nothing: those an
    // open menu hands it (Left, Right: the next menu), and those of its
    // keyboard navigation after a menu was closed with Escape (the keys that
    // type are taken before: typesPastMenuBar).
    if (qobject_cast<QMenuBar *>(widget))
        return false;
    return !inField(widget);
}

// The same for a key event (a press, a release, a shortcut override) that
// `watched` meets on its way.  A key that a field was given and let go of
// (Return or Enter once the field has taken its value, Escape, a function
// key) goes on to the field's parents: it is still the field's, not the line's.
bool MainWindow::ownsKeyAt(QObject *watched) const
{
    const Application *app = Application::instance();
    return ownsKeysOf(watched) && !(app && inField(app->keyReceiver()));
}

// A key press that types (a character, Space, Return, Tab, Delete; without
// Control) aimed at the menu bar while no menu is open (the caller leaves an
// open menu its keys): the menu bar keeps the keyboard after a menu was closed
// with Escape, where such a key would open the menu again or choose an item;
// it belongs to the line instead.
bool MainWindow::typesPastMenuBar(QObject *target, const QKeyEvent *event) const
{
    auto *bar = qobject_cast<QMenuBar *>(target);
    if (!bar || bar->window() != this || event->type() != QEvent::KeyPress)
        return false;
    const KeyEventData key = KeyEvents::read(event, settings_ ? settings_->keyboardType : 0, false);
    return key.keyCode >= 0 && key.keyCode <= 51 && !(key.modifierFlags & ModifierFlags::command);
}

// Whether a text field would cut something: it is editable and text is
// selected in it.  Anything else lets Cut go to the menus.
bool MainWindow::canCut(QObject *target)
{
    if (auto *box = qobject_cast<QAbstractSpinBox *>(target))
        target = box->findChild<QLineEdit *>();
    if (auto *line = qobject_cast<QLineEdit *>(target))
        return !line->isReadOnly() && line->hasSelectedText();
    if (qobject_cast<SourceTextView *>(target))
        return false;   // it shows a text, it edits none
    if (auto *edit = qobject_cast<QTextEdit *>(target))
        return !edit->isReadOnly() && edit->textCursor().hasSelection();
    if (auto *edit = qobject_cast<QPlainTextEdit *>(target))
        return !edit->isReadOnly() && edit->textCursor().hasSelection();
    return true;   // not a text field: its own business
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The content keeps its size: the window grows or shrinks with its toolbar.
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && qobject_cast<QToolBar *>(watched)
        && static_cast<QWidget *>(watched)->parentWidget() == this) {
        if (QLayout *l = layout())
            l->invalidate();
        setFixedSize(sizeHint().expandedTo(QSize(width(), 0)).boundedTo(QSize(width(), QWIDGETSIZE_MAX)));
    }
    switch (event->type()) {
    case QEvent::InputMethodQuery:
        // The program judges physical keys itself: no input method (the
        // compose table of dead keys, IBus, Fcitx) may take a key press on its
        // way to the window.  Qt's input context asks the focus widget whether
        // it accepts input methods; every control of the typing path declines.
        if (ownsKeysOf(watched)) {
            auto *query = static_cast<QInputMethodQueryEvent *>(event);
            if (query->queries() & Qt::ImEnabled) {
                query->setValue(Qt::ImEnabled, false);
                query->accept();
                return true;
            }
        }
        return false;
    case QEvent::InputMethod:
        // Nothing composed reaches the typing path either.
        return ownsKeysOf(watched);
    case QEvent::ShortcutOverride:
        // No control of the window claims a key combination from the menus;
        // a text field claims Cut only when it has a selection to cut.
        return ownsKeyAt(watched)
               || (static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cut) && !canCut(watched));
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // An open menu's keys are its own, also those it passes on to the
        // menu bar (which hands on those it does not use).
        if (QApplication::activePopupWidget())
            return false;
        if (typesPastMenuBar(watched, static_cast<QKeyEvent *>(event))) {
            // The menu bar lets go of the keyboard as at Escape: the focus goes
            // back where it was, and so does the key.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(watched, &escape);
            QWidget *focus = QApplication::focusWidget();
            if (focus && focus != watched)
                QCoreApplication::sendEvent(focus, event);
            else
                handleKeyEvent(static_cast<QKeyEvent *>(event));
            event->accept();   // taken: not passed on to the menu bar's parents
            return true;
        }
        if (!ownsKeyAt(watched))
            return false;
        handleKeyEvent(static_cast<QKeyEvent *>(event));
        return true;
    default:
        return false;
    }
}
