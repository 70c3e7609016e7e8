#pragma once

#include "platform/ui/View.h"

#include <array>
#include <memory>
#include <string_view>

namespace fnd {
class TimerSource;
}
namespace ui {
class ImageView;
class Label;
} // namespace ui

// The count-down of a flash-sale activity: a status text, then hours,
// minutes and seconds in three boxes, or the days from a day on. It ticks
// once a second on the run loop while under a day remains; the timer holds
// the view weakly and ends with it.
class ZTCountDown : public ui::View {
public:
    enum Status : int { kBeforeStart = 0, kRunning = 1, kEnded = 2 };
    struct Countdown {
        int status = kEnded;
        double timeinterval = 0; // seconds
    };

    static constexpr std::string_view kBeforeStartText = "距开始";
    static constexpr std::string_view kRunningText = "距结束";
    static constexpr std::string_view kEndedText = "已结束";
    static constexpr std::string_view kDaysText = "天";
    static constexpr std::string_view kBoxImage = "zt_count_down";
    static constexpr std::string_view kSeparatorImage = "zt_count_down_sep";
    static constexpr double kHeight = 30;
    static constexpr double kTitleWidth = 48;
    static constexpr double kDaysTitleWidth = 70;
    static constexpr int kDay = 86400;

    ZTCountDown();
    ~ZTCountDown() override;
    static std::shared_ptr<ZTCountDown> make();
    const char* className() const override { return "ZTCountDown"; }

    // The state of an activity from its UTC start and end texts
    // ("yyyy-MM-dd HH:mm:ss.SSS") at the run loop's now; a text that does not
    // read gives an ended activity.
    static Countdown countdownStatusWithStartTime(std::string_view start, std::string_view end);

    // What owners do with an activity's times: the state, then setStatus and
    // setTimeout with its whole seconds (past what an int holds: the most).
    void showActivityTimes(std::string_view start, std::string_view end);

    void setStatus(int status);
    int status() const { return status_; }
    // Shows the remaining time; under a day it ticks.
    void setTimeout(int seconds);
    int timeout() const { return timeout_; }
    void startTimer();
    void stopTimer();
    bool isTicking() const;
    void setContentWithHour(int hour, int minute, int second);
    void setTipColor(const ui::Color& color);

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& hourLabel() const { return labels_[0]; }
    const std::shared_ptr<ui::Label>& minuteLabel() const { return labels_[1]; }
    const std::shared_ptr<ui::Label>& secondLabel() const { return labels_[2]; }
    const std::shared_ptr<ui::ImageView>& hourBox() const { return boxes_[0]; }
    const std::shared_ptr<ui::ImageView>& minuteBox() const { return boxes_[1]; }
    const std::shared_ptr<ui::ImageView>& secondBox() const { return boxes_[2]; }
    const std::array<std::shared_ptr<ui::ImageView>, 2>& separators() const { return separators_; }

private:
    void tick();
    void setTitleWidth(double width);
    void setDigitsHidden(bool hidden);

    int status_ = kBeforeStart;
    int timeout_ = 0;
    int lastStatus_ = kBeforeStart;
    bool changed_ = false;
    std::shared_ptr<fnd::TimerSource> timer_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::array<std::shared_ptr<ui::ImageView>, 3> boxes_;
    std::array<std::shared_ptr<ui::Label>, 3> labels_;
    std::array<std::shared_ptr<ui::ImageView>, 2> separators_;
};
