#pragma once

namespace fnd {

// Seconds since 1970-01-01 UTC, as a double so sub-second timers stay exact.
using TimeInterval = double;

class Clock {
public:
    virtual ~Clock() = default;
    virtual TimeInterval now() const = 0;
    virtual bool isManual() const { return false; }
};

class SystemClock final : public Clock {
public:
    TimeInterval now() const override;
};

// Time moves only when told to. Tests install one on the main run loop and
// call RunLoop::advance(), which moves it step by step through due timers.
class ManualClock final : public Clock {
public:
    // 2026-01-01 00:00:00 UTC: a fixed, ordinary instant.
    static constexpr TimeInterval kDefaultStart = 1767225600.0;

    explicit ManualClock(TimeInterval start = kDefaultStart) : now_(start) {}
    TimeInterval now() const override { return now_; }
    bool isManual() const override { return true; }
    void set(TimeInterval t) { now_ = t; }

private:
    TimeInterval now_;
};

} // namespace fnd
