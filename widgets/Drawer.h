#pragma once
// The keyboard drawer: a frameless tool window attached below the main window
// (its parent window), which it follows when that window moves.  It slides
// open and shut by growing and shrinking its height on a repeating timer, the
// content sliding out from under the main window's lower edge, and tells its
// delegate what happens.
//
// The delegate is any QObject; the drawer calls these methods by name when the
// delegate has them (Q_INVOKABLE or slots) and assumes the default otherwise:
//   bool  drawerShouldOpen(QObject *drawer)                   default true
//   bool  drawerShouldClose(QObject *drawer)                  default true
//   QSize drawerWillResizeContents(QObject *drawer, QSize)    default: the size proposed
//   void  drawerDidOpen(QObject *drawer)
//   void  drawerDidClose(QObject *drawer)
// A drag of the lower edge by the user proposes new content sizes through
// drawerWillResizeContents (the answer is applied); dragged up beyond half the
// content height the drawer asks drawerShouldClose and closes when allowed.
// open() and close() ask the delegate too, as the user's drag does.

#include <QPointer>
#include <QWidget>

class Timer;

class Drawer : public QWidget {
    Q_OBJECT
public:
    enum State { Closed, Opening, Open, Closing };

    // The slide: this many ticks of slideInterval seconds, each a fraction of the height.
    static constexpr int slideSteps = 12;
    static constexpr double slideInterval = 1.0 / 60.0;
    // The height of the grip along the lower edge that the user drags.
    static constexpr int edgeHeight = 6;

    explicit Drawer(QWidget *parentWindow);
    ~Drawer() override;

    QWidget *contentView() const { return content; }
    QWidget *parentWindow() const { return owner; }

    void setDelegate(QObject *object) { delegateObject = object; }
    QObject *delegate() const { return delegateObject; }

    State state() const { return current; }

    // Slide open or shut.  A drawer already (being) opened does not open again,
    // nor a closed or closing one close; a refusal of the delegate leaves it as it is.
    void open();
    void close();
    // Opens a closed drawer and closes one in any other state (open, opening,
    // or still closing).
    void toggle();

    // The full content size (the content view's size).
    QSize contentSize() const;
    // The height of the drawer now showing below the main window.
    int shownHeight() const { return shown; }

    // The user's drag of the lower edge, in pixels down from where it began
    // (the mouse on the edge grip calls these).
    void beginEdgeDrag();
    void dragEdgeBy(int dy);
    void endEdgeDrag();

    // Puts the drawer below its parent window's lower edge, centred.
    void followParent();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void slideTick(Timer *timer);
    void startSlide(State direction);
    void showHeight(int height);
    bool askDelegate(const char *method, bool byDefault);
    void tellDelegate(const char *method);

    QWidget *owner;
    QWidget *content;
    QWidget *edge;
    QPointer<QObject> delegateObject;
    QPointer<Timer> slide;
    State current = Closed;
    int shown = 0;
    int step = 0;                 // ticks of the running slide so far
    int slideFrom = 0;            // height when the running slide began
    bool dragging = false;
    QSize sizeAtDragStart;
};
