#pragma once
// Pixels put straight into a window of the window system: on X11 a plain
// PutImage request into the window's own native window.  Qt's backing store
// hands its pixels over through shared memory, and before it paints again
// over pixels it handed over it waits for the X server (a round trip, and a
// wake-up of Qt's X thread).  A small widget that changes on its own, again
// and again, at the same place (the metronome's beat display) puts its few
// pixels itself instead and costs one request.

#include <QPoint>

#include <cstdint>

class QImage;
class QWindow;

class WindowPixels {
public:
    WindowPixels() = default;
    WindowPixels(const WindowPixels &) = delete;
    WindowPixels &operator=(const WindowPixels &) = delete;
    ~WindowPixels();

    // Whether pixels can be put here (X11; not Wayland nor the offscreen platform).
    static bool available();

    // Takes every property off the native window of `window` (a child
    // window): it needs none, and tools that find a program's windows by
    // their process, name or kind (xdotool, window lists) would find it
    // among the program's windows.  Nothing without X11 or a native window.
    static void clearProperties(QWindow *window);

    // Puts `image` (Format_RGB32, in the window's device pixels) at `at` in
    // the native window of `window`, and sends it.  False where that cannot
    // be done: no X11, no native window, a visual that does not take 32-bit
    // pixels as they are, an image larger than one request or with gaps
    // between its rows; nothing is sent then.
    bool put(QWindow *window, const QImage &image, QPoint at = {});

private:
    void release();

    uint32_t window_ = 0;    // the native window the graphics context was made for
    uint32_t context_ = 0;   // its graphics context (0: none)
    uint8_t depth_ = 0;      // the window's depth, 0 where it takes no such pixels
};
