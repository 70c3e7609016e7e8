#include "app/cloudbuy/ZTCloudbuyCountDown.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// A repeating timer's fire dates are sums of its interval, rounded at every
// step (about 1e-7 s of an absolute time), so its ticks drift early, some
// microseconds a minute. A tick counts as the hundredth nearest to it.
constexpr double kTickSlack = 0.5;

} // namespace

ZTCloudbuyCountDown::~ZTCloudbuyCountDown() { stop(); }

void ZTCloudbuyCountDown::start(int seconds, std::function<void()> tick, std::optional<double> since)
{
    stop();
    // Hundredths must fit an int: about 248 days at the most.
    seconds_ = std::min(seconds, INT_MAX / 100);
    countNumber_ = seconds_ * 100;
    const double now = fnd::RunLoop::main().now();
    startedAt_ = since.value_or(now);
    timer_ = fnd::Timer::scheduled(
        kInterval, true, [tick = std::move(tick)](fnd::Timer&) { tick(); }, now);
}

void ZTCloudbuyCountDown::stop()
{
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

bool ZTCloudbuyCountDown::isRunning() const { return timer_ && timer_->isValid(); }

int ZTCloudbuyCountDown::tick()
{
    const double elapsed = std::floor((fnd::RunLoop::main().now() - startedAt_) * 100 + kTickSlack);
    const double left = double(seconds_) * 100 - 1 - std::max(0.0, elapsed);
    countNumber_ = static_cast<int>(std::max(left, 0.0));
    if (countNumber_ <= 0)
        stop();
    return countNumber_;
}

std::string ZTCloudbuyCountDown::showContentWithNumber(int hundredths)
{
    const int n = std::max(hundredths, 0);
    return fnd::format("%0.2d:%0.2d:%0.2d", n / 6000, n / 100 % 60, n % 100);
}
