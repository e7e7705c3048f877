#include "widgets/BusyIndicator.h"

#include <QEvent>

BusyIndicator::BusyIndicator(QWidget *parent) : QProgressBar(parent) {}

bool BusyIndicator::event(QEvent *event)
{
    // The style's animation asks for a drawing at each of its steps; taken
    // (accepted) it goes on, also at the steps that are not drawn.  Hidden,
    // the indicator leaves it to the progress bar, which lets it stop.
    if (event->type() == QEvent::StyleAnimationUpdate && isVisible() && !window()->isMinimized()) {
        event->accept();
        if (++steps_ % stepsADrawing == 0)
            update();
        return true;
    }
    return QProgressBar::event(event);
}
