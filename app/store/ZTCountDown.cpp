/*
 * Works out where an activity stands against the run loop's clock and shows it as a title with
 * three digit boxes. showActivityTimes turns the two texts into a status and a number of seconds,
 * and setTimeout picks the look from them: days, a ticking clock or the ended title. While the
 * clock runs, each timer event reaches tick, which takes one second off timeout_ and rewrites the
 * labels without reading the time again. setStatus must come before setTimeout, which reads the
 * status_ and changed_ set there.
 */
#include "app/store/ZTCountDown.h"

#include "app/shell/categories/NSDate+Qen.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <limits>

namespace {

constexpr double kFontSize = 14;
constexpr ui::Color kTitleColor = ui::Color::hex(0x3c3c3c);

// An unknown status gives an empty text, on which setStatus keeps the title it has.
std::string_view titleFor(int status)
{
    switch (status) {
    case ZTCountDown::kBeforeStart:
        return ZTCountDown::kBeforeStartText;
    case ZTCountDown::kRunning:
        return ZTCountDown::kRunningText;
    case ZTCountDown::kEnded:
        return ZTCountDown::kEndedText;
    default:
        return {};
    }
}

std::shared_ptr<ui::ImageView> imageAfter(double x, std::string_view name)
{
    auto view = ui::ImageView::make(ZTCommonMethod::imageNamed(name));
    const auto size = view->image().size();
    view->setFrame({x, (ZTCountDown::kHeight - size.height) / 2, size.width, size.height});
    return view;
}

} // namespace

ZTCountDown::ZTCountDown()
{
    setClipsToBounds(false);
    titleLabel_ = ui::Label::make({0, 0, kTitleWidth, kHeight});
    titleLabel_->setFont(ui::Font::systemFont(kFontSize));
    titleLabel_->setTextColor(kTitleColor);
    titleLabel_->setTextAlignment(ui::TextAlignment::Right);
    titleLabel_->setText(std::string(kBeforeStartText));
    addSubview(titleLabel_);

    // x carries the right edge of the last piece, so boxes and separators alternate without gaps;
    // there is one separator fewer than boxes, hence the check on i.
    double x = titleLabel_->frame().maxX();
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        boxes_[i] = imageAfter(x, kBoxImage);
        addSubview(boxes_[i]);
        labels_[i] = ui::Label::make(boxes_[i]->bounds());
        labels_[i]->setFont(ui::Font::systemFont(kFontSize));
        labels_[i]->setTextColor(ui::Color::white());
        labels_[i]->setTextAlignment(ui::TextAlignment::Center);
        boxes_[i]->addSubview(labels_[i]);
        x = boxes_[i]->frame().maxX();
        if (i < separators_.size()) {
            separators_[i] = imageAfter(x, kSeparatorImage);
            addSubview(separators_[i]);
            x = separators_[i]->frame().maxX();
        }
    }
}

ZTCountDown::~ZTCountDown() { stopTimer(); }

std::shared_ptr<ZTCountDown> ZTCountDown::make() { return std::make_shared<ZTCountDown>(); }

ZTCountDown::Countdown ZTCountDown::countdownStatusWithStartTime(std::string_view start, std::string_view end)
{
    const auto startDate = NSStringQen::dateYMDHMSFromString(start);
    const auto endDate = NSStringQen::dateYMDHMSFromString(end);
    if (!startDate || !endDate)
        return {kEnded, 0};
    const double startAt = NSDateQen::getNowDateFromatAnDate(*startDate);
    const double endAt = NSDateQen::getNowDateFromatAnDate(*endDate);
    const double now = fnd::RunLoop::main().now();
    // An end that lies before the start never gives a running state: with end 100, start 200 and
    // now 150 both tests fail. At the start itself the activity already runs, and at the end
    // itself it is over.
    if (now < endAt && now < startAt)
        return {kBeforeStart, startAt - now};
    if (now < endAt)
        return {kRunning, endAt - now};
    return {kEnded, 0};
}

void ZTCountDown::showActivityTimes(std::string_view start, std::string_view end)
{
    const auto state = countdownStatusWithStartTime(start, end);
    setStatus(state.status);
    // The cap comes before the cast because a double outside int's range has no defined
    // conversion. The cast drops the fraction: 59.9 becomes 59.
    setTimeout(static_cast<int>(std::min(state.timeinterval, double(std::numeric_limits<int>::max()))));
}

void ZTCountDown::setStatus(int status)
{
    status_ = status;
    // True only when this call differs from the one before, so setting the same status twice
    // clears it again.
    changed_ = status != lastStatus_;
    lastStatus_ = status;
    if (const auto title = titleFor(status); !title.empty())
        titleLabel_->setText(std::string(title));
}

void ZTCountDown::setTimeout(int seconds)
{
    timeout_ = seconds;
    // A running count with the same status only takes the new count.
    if (isTicking() && !changed_)
        return;
    if (seconds >= kDay) {
        stopTimer();
        titleLabel_->setText(std::string(titleFor(status_)));
        setTitleWidth(kDaysTitleWidth);
        // Unhides everything first, as an earlier zero count may have hidden it; the hour box and
        // separators are then hidden again.
        setDigitsHidden(false);
        hourBox()->setHidden(true);
        hourLabel()->setHidden(true);
        for (const auto& separator : separators_)
            separator->setHidden(true);
        // The minute box takes the number and the second box the unit: 200000 / 86400 = 2 days,
        // the rest dropped.
        minuteLabel()->setText(fnd::format("%d", seconds / kDay));
        secondLabel()->setText(std::string(kDaysText));
        return;
    }
    setTitleWidth(kTitleWidth);
    if (seconds > 0) {
        setDigitsHidden(false);
        startTimer();
        return;
    }
    stopTimer();
    titleLabel_->setText(std::string(kEndedText));
    setDigitsHidden(true);
}

void ZTCountDown::startTimer()
{
    stopTimer();
    timer_ = fnd::TimerSource::create(1.0, 10e-9);
    std::weak_ptr<ZTCountDown> weak = sharedAs<ZTCountDown>();
    // Both references are weak because the view owns the timer and the timer owns this handler; a
    // strong one would keep them alive for good. Once the view is gone, the handler cancels its
    // own timer.
    std::weak_ptr<fnd::TimerSource> weakTimer = timer_;
    timer_->setEventHandler([weak, weakTimer] {
        if (auto self = weak.lock())
            self->tick();
        else if (auto timer = weakTimer.lock())
            timer->cancel();
    });
    timer_->resume();
}

void ZTCountDown::tick()
{
    if (timeout_ <= 0) {
        stopTimer();
        setContentWithHour(0, 0, 0);
        return;
    }
    // 3661 goes down to 3660 and shows 01:01:00: 1 hour, 3660 / 60 - 60 = 1 minute, 0 seconds.
    const int r = --timeout_;
    const int hours = r / 3600;
    setContentWithHour(hours, r / 60 - hours * 60, r % 60);
}

void ZTCountDown::stopTimer()
{
    if (timer_) {
        timer_->cancel();
        timer_.reset();
    }
}

bool ZTCountDown::isTicking() const { return timer_ && !timer_->isCancelled(); }

void ZTCountDown::setContentWithHour(int hour, int minute, int second)
{
    hourLabel()->setText(fnd::format("%02d", hour));
    minuteLabel()->setText(fnd::format("%02d", minute));
    secondLabel()->setText(fnd::format("%02d", second));
}

void ZTCountDown::setTipColor(const ui::Color& color) { titleLabel_->setTextColor(color); }

void ZTCountDown::setTitleWidth(double width)
{
    auto frame = titleLabel_->frame();
    frame.size.width = width;
    titleLabel_->setFrame(frame);
}

void ZTCountDown::setDigitsHidden(bool hidden)
{
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        boxes_[i]->setHidden(hidden);
        labels_[i]->setHidden(hidden);
    }
    for (const auto& separator : separators_)
        separator->setHidden(hidden);
}
