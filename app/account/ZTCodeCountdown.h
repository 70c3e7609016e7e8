#pragma once

#include "platform/foundation/Clock.h"

#include <functional>
#include <memory>

namespace fnd {
class TimerSource;
}
namespace ui {
class Button;
}

// The 60-second wait of a send-code button. Every start is a countdown of
// its own (its own counter and timer source on the run loop) and ends the
// one running; the owner and the button are held weakly, so a countdown
// never keeps its screen alive and a tick after the owner went does nothing.
// The screen gives the button's two looks.
class ZTCodeCountdown {
public:
    static constexpr int kSeconds = 60;
    static constexpr fnd::TimeInterval kInterval = 1.0;
    static constexpr fnd::TimeInterval kLeeway = 10e-9;

    struct Look {
        // The number of seconds left, 60 down to 1.
        std::function<void(ui::Button&, int seconds)> counting;
        std::function<void(ui::Button&)> idle;
    };

    ZTCodeCountdown(std::weak_ptr<const void> owner, std::weak_ptr<ui::Button> button, Look look);
    ~ZTCodeCountdown();
    ZTCodeCountdown(const ZTCodeCountdown&) = delete;
    ZTCodeCountdown& operator=(const ZTCodeCountdown&) = delete;

    // Counts from 60 at once: the first tick shows 60, the tick 59 s later
    // shows 1, the one at 60 s shows the idle look and ends the countdown.
    void start();
    // Ends the running countdown, if any, and shows the idle look.
    void stop();
    bool isRunning() const;

private:
    void cancel();

    std::weak_ptr<const void> owner_;
    std::weak_ptr<ui::Button> button_;
    std::shared_ptr<const Look> look_;
    std::shared_ptr<fnd::TimerSource> timer_;
};
