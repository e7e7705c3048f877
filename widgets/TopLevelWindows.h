#pragma once
// Ordering and transparency of the program's top-level windows.
//
// The alpha value of a window is kept exactly as it was set (a window's own
// opacity is stored in steps of 1/255, and has no visible effect at all where
// the window manager has no compositor), so fades can be followed tick by tick.

class QWidget;

namespace TopLevelWindows {

// Shows the window above the program's other windows, a minimised one restored.
void orderFront(QWidget *window);
// Takes the window off the screen.
void orderOut(QWidget *window);
// Shows `window` directly below `above`: `above` and the tool windows attached
// to it (the drawer) come back on top of it.
void orderBelow(QWidget *window, QWidget *above);
// Brings the window to the front and gives it the keyboard focus.
void makeKeyAndOrderFront(QWidget *window);

// Shows the window, drawn once as it comes.  Each widget shown asks for its
// drawing through a posted request; these are taken at once, so that the
// window system's first exposure of the window draws everything.  Left in the
// queue, they would be taken after an exposure that came first (a window
// system without a window manager maps at once) and draw the whole window a
// second time.
void showPaintedOnce(QWidget *window);

// Gives a panel the hints of a fixed-size dialog: its present size for good,
// the dialog window type, and a title bar offering no minimising or
// maximising (a panel without a close control keeps none).  The window
// manager then offers nothing that would change its size.
void makeFixedSizeDialog(QWidget *window);

// The window's alpha value, 0 (invisible) to 1 (opaque).
void setAlphaValue(QWidget *window, double alpha);
double alphaValue(const QWidget *window);

}
