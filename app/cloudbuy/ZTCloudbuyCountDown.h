#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace fnd {
class Timer;
}

// The clock of a draw count-down, owned by the view that shows it. It ticks
// every hundredth of a second on the run loop, the first tick at once, and
// reads the time left from the run loop's clock, so a tick that comes late
// (or a clock that jumps) shows the true time. The owner's tick runs only
// while the owner lives, and the clock stops with its owner.
class ZTCloudbuyCountDown {
public:
    static constexpr double kInterval = 0.01;

    ZTCloudbuyCountDown() = default;
    ~ZTCloudbuyCountDown();
    ZTCloudbuyCountDown(const ZTCloudbuyCountDown&) = delete;
    ZTCloudbuyCountDown& operator=(const ZTCloudbuyCountDown&) = delete;

    // Counts `seconds` down from now, or from `since` (an earlier instant of
    // the run loop's clock at which `seconds` were left, such as the fetch of
    // the record), replacing a running count. The first tick comes at once.
    // `tick` is the owner's tick action; it should hold its owner weakly.
    void start(int seconds, std::function<void()> tick, std::optional<double> since = std::nullopt);
    void stop();
    bool isRunning() const;

    // The owner's tick calls this: the hundredths left now (countNumber).
    // At 0 or below the clock has stopped and the owner announces the end;
    // the clock never asks again after that.
    int tick();
    int countNumber() const { return countNumber_; }

    // "mm:ss:hh" of n hundredths; the minutes are not wrapped at an hour.
    static std::string showContentWithNumber(int hundredths);

private:
    int seconds_ = 0;
    double startedAt_ = 0;
    int countNumber_ = 0;
    std::shared_ptr<fnd::Timer> timer_;
};
