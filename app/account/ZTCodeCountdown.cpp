/*
 * Drives the button from a repeating timer whose handler carries its own counter and weak
 * references and uses no member of this object. Calling start replaces a running timer, and a
 * countdown ends by its last tick, by stop or by destruction.
 */
#include "app/account/ZTCodeCountdown.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"

ZTCodeCountdown::ZTCodeCountdown(std::weak_ptr<const void> owner, std::weak_ptr<ui::Button> button, Look look)
    : owner_(std::move(owner)), button_(std::move(button)), look_(std::make_shared<const Look>(std::move(look)))
{
}

// Only ends the timer; unlike stop, it leaves the button's look as it is.
ZTCodeCountdown::~ZTCodeCountdown() { cancel(); }

void ZTCodeCountdown::start()
{
    cancel();
    auto timer = fnd::TimerSource::create(kInterval, kLeeway);
    // The timer stores the handler, so a strong capture would be a cycle that keeps the timer
    // alive.
    std::weak_ptr<fnd::TimerSource> weakTimer = timer;
    timer->setEventHandler([owner = owner_, button = button_, look = look_, weakTimer, counter = kSeconds]() mutable {
        auto self = owner.lock();
        auto target = button.lock();
        // The idle look needs both owner and button: if the owner is gone, a surviving button is
        // left alone.
        if (!self || !target || counter <= 0) {
            if (auto running = weakTimer.lock())
                running->cancel();
            if (self && target && look->idle)
                look->idle(*target);
            return;
        }
        if (look->counting)
            look->counting(*target, counter);
        --counter;
    });
    timer_ = std::move(timer);
    timer_->resume();
}

void ZTCodeCountdown::stop()
{
    cancel();
    if (auto target = button_.lock(); target && look_->idle)
        look_->idle(*target);
}

// A countdown that ran out cancels its timer from inside the handler but leaves timer_ set, so the
// pointer alone does not tell.
bool ZTCodeCountdown::isRunning() const { return timer_ && !timer_->isCancelled(); }

void ZTCodeCountdown::cancel()
{
    if (timer_) {
        timer_->cancel();
        timer_.reset();
    }
}
