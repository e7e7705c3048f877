#pragma once
// A window's own background in the window system: on X11 the colour the X
// server itself fills the window with wherever it comes into sight, so that
// a window of one plain colour needs no painting (nor a picture of its whole
// size) in the program.

class QColor;
class QWindow;

namespace WindowBackground {

// Whether windows here can have such a background (X11; not Wayland nor the
// offscreen platform).
bool available();

// Gives `window` (its native window made if need be) the opaque colour
// `colour` as its background and fills it with it at once; false where that
// cannot be done (no X11, a visual without colour masks), the window unchanged.
bool setPlainColour(QWindow *window, const QColor &colour);

}
