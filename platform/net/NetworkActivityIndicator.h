#pragma once

// The status bar's network activity spinner: a count of running requests.
// Every data task counts itself in while it runs; other layers may count
// their own work and read whether the spinner shows.

namespace net {

class NetworkActivityIndicator {
public:
    static NetworkActivityIndicator& shared();

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void increment() { ++count_; }
    // Never goes below zero.
    void decrement()
    {
        if (count_ > 0)
            --count_;
    }
    int activityCount() const { return count_; }
    bool isVisible() const { return enabled_ && count_ > 0; }

    void reset()
    {
        count_ = 0;
        enabled_ = false;
    }

private:
    NetworkActivityIndicator() = default;
    int count_ = 0;
    bool enabled_ = false;
};

} // namespace net
