#pragma once
// The keyboard drawer: a frameless tool window attached below the main window
// (its parent window), which it follows when that window moves.  It slides
// open and shut out from under the main window's lower edge: the window keeps
// its full size and is moved, only its part below that edge shown (a window
// mask), so that what is painted once at its showing is moved by the window
// system rather than painted again at every step.  It signals
// the end of each slide (opened(), closed()) and every size the user's drag
// of its lower edge proposes (resizedByUser()).
//
// Guards, when set, decide: whether it may open (open()) or close (close(),
// and a drag up beyond half the content height), and which content size a
// drag gets (without a size guard the proposed size holds).

#include <QPointer>
#include <QWidget>
#include <functional>

class TickAnimation;

class Drawer : public QWidget {
    Q_OBJECT
public:
    enum State { Closed, Opening, Open, Closing };

    // The slide: this many ticks of slideInterval seconds, each a fraction of
    // the height (on elapsed time: a late tick takes the height due then).
    static constexpr int slideSteps = 12;
    static constexpr double slideInterval = 1.0 / 60.0;
    // The height of the grip along the lower edge that the user drags.
    static constexpr int edgeHeight = 6;

    explicit Drawer(QWidget *parentWindow);
    ~Drawer() override;

    QWidget *contentView() const { return content; }
    QWidget *parentWindow() const { return owner; }

    using Guard = std::function<bool()>;
    using SizeGuard = std::function<QSize(QSize proposed)>;
    void setOpenGuard(Guard guard) { openGuard = std::move(guard); }
    void setCloseGuard(Guard guard) { closeGuard = std::move(guard); }
    void setSizeGuard(SizeGuard guard) { sizeGuard = std::move(guard); }

    State state() const { return current; }

    // Slide open or shut.  A drawer already (being) opened does not open again,
    // nor a closed or closing one close; a refusal of its guard leaves it as it is.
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

signals:
    // A slide ended with the drawer fully open, or shut.
    void opened();
    void closed();
    // The user's drag of the lower edge proposes a content size (before the
    // size guard decides).
    void resizedByUser(QSize proposed);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void slideTick(int tick);
    void startSlide(State direction);
    void showHeight(int height);
    void showPart();

    QWidget *owner;
    QWidget *content;
    QWidget *edge;
    Guard openGuard, closeGuard;
    SizeGuard sizeGuard;
    QPointer<TickAnimation> slide;
    State current = Closed;
    int shown = 0;
    int slideFrom = 0;            // height when the running slide began
    bool dragging = false;
    QSize sizeAtDragStart;
};
