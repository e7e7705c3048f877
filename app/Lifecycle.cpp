#include "app/Lifecycle.h"

Lifecycle::Lifecycle()
    : versionNumber_(QStringLiteral("%1 (%2)").arg(QStringLiteral(KLAVOLO_VERSION), QStringLiteral(KLAVOLO_BUILD_NUMBER)))
{
}

TickAnimation *Lifecycle::startAnimation(double interval, int count, TickAnimation::Step step, QObject *owner)
{
    animation_ = TickAnimation::start(interval, count, std::move(step), owner);
    return animation_;
}

void Lifecycle::stopAnimation()
{
    if (animation_)
        animation_->stop();
}

bool Lifecycle::takeForcedQuitNotice()
{
    if (!wasForcedToQuit_)
        return false;
    wasForcedToQuit_ = false;
    return true;
}
