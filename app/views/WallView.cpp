#include "app/views/WallView.h"

#include "app/MainWindow.h"
#include "views/Wall.h"
#include "widgets/TopLevelWindows.h"

#include <QColor>

void WallView::take(Wall *made) { wall = made; }

Wall *WallView::window() const { return wall.data(); }

void WallView::show()
{
    TopLevelWindows::orderFront(wall);
    TopLevelWindows::orderBelow(wall, mainWindow);
}

void WallView::hide() { TopLevelWindows::orderOut(wall); }

void WallView::showInPlace() { wall->show(); }

void WallView::setOpacity(double opacity) { wall->setWindowOpacity(opacity); }

void WallView::setAlpha(double alpha) { TopLevelWindows::setAlphaValue(wall, alpha); }

void WallView::showColour(const QColor &colour, bool opaque)
{
    Wall *w = wall.data();
    if (!w)
        return;
    if (opaque)
        TopLevelWindows::setAlphaValue(w, colour.alphaF());
    w->setColor(colour);
    w->update();
}
