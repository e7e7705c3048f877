#pragma once
// The background wall behind the main window: made by the keyboards' build
// and handed over, ordered in behind the main window or out, its fades and its
// colour.  The main window's view owns it (`MainWindowView::wall`).

#include <QPointer>

class MainWindow;
class QColor;
class Wall;

class WallView {
public:
    explicit WallView(MainWindow *mainWindow) : mainWindow(mainWindow) {}

    // The wall the keyboards' build made; none before.
    void take(Wall *made);
    Wall *window() const;
    // Ordered in directly behind the main window, or out.
    void show();
    void hide();
    // Shown where it stands in the windows' order (a fade-in begins).
    void showInPlace();
    // The wall's opacity, as its fades set it: `setOpacity` on the window
    // itself, `setAlpha` through the compositor.
    void setOpacity(double opacity);
    void setAlpha(double alpha);
    // The wall shows `colour`; with `opaque` its window takes the colour's
    // alpha too (otherwise it keeps its opacity).
    void showColour(const QColor &colour, bool opaque);

private:
    MainWindow *mainWindow;
    QPointer<Wall> wall;
};
