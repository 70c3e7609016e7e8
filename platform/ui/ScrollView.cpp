/*
 * Scrolls by moving the bounds origin, whether a finger, a timer or a direct call asks for it;
 * setBounds() then tells the subclass hook, the observers and the delegate, in that order. The pan
 * recognizer drives beginDragging(), dragTo() and endDragging(), and a release may start a
 * repeating timer that runs step() until finishDeceleration(). Callbacks may release the view or
 * stop the scrolling, so methods that call out hold a reference to the view or look at its state
 * again afterwards.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
constexpr double kRestSpeed = 5;      // points per second under which deceleration stops
constexpr double kFlingSpeed = 1;     // a release slower than this does not decelerate
// Seconds a glide to a fixed target takes, whatever the distance.
constexpr double kSpringDuration = 0.3;
// Scroll views whose deceleration timer runs (views live on the main thread).
std::size_t gDecelerating = 0;

// Fast at first, then slowing: at half the time, 0.5 gives 0.75 of the way.
double easeOut(double t) { return 1 - (1 - t) * (1 - t); }
} // namespace

class ScrollView::PanDelegate : public GestureRecognizerDelegate {
public:
    explicit PanDelegate(ScrollView* owner) : owner_(owner) {}
    bool gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer& other) override
    {
        return owner_->panShouldRecognizeSimultaneously(other);
    }

private:
    ScrollView* owner_; // owns this delegate
};

ScrollView::ScrollView() : ScrollView(Rect{}) {}

ScrollView::ScrollView(const Rect& frame) : View(frame)
{
    setClipsToBounds(true);
    pan_ = std::make_shared<PanGestureRecognizer>();
    pan_->setName("scrollViewPan");
    pan_->setCancelsTouchesInView(true);
    // The recognizer belongs to this view and never outlives it.
    pan_->addAction([this](GestureRecognizer& r) { handlePan(r); });
    panDelegate_ = std::make_shared<PanDelegate>(this);
    pan_->setDelegate(panDelegate_);
    addGestureRecognizer(pan_);
}

ScrollView::~ScrollView()
{
    // The timer's callback would merely find the view gone; stopping it here also takes the view
    // out of gDecelerating, which would otherwise stay too high.
    stopTimer();
    if (animationTask_)
        fnd::RunLoop::main().cancel(animationTask_);
}

std::shared_ptr<ScrollView> ScrollView::make(const Rect& frame) { return std::make_shared<ScrollView>(frame); }

void ScrollView::setContentSize(Size size)
{
    if (contentSize_ == size)
        return;
    contentSize_ = size;
    setNeedsLayout();
    eachObserver([this](ScrollViewObserver& o) { o.scrollViewDidChangeContentSize(*this); });
}

void ScrollView::addObserver(std::weak_ptr<ScrollViewObserver> observer) { observers_.push_back(std::move(observer)); }

void ScrollView::removeObserver(const ScrollViewObserver* observer)
{
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [&](const auto& w) {
                                        // Entries whose observer has died are swept out in the
                                        // same pass.
                                        auto o = w.lock();
                                        return !o || o.get() == observer;
                                    }),
                     observers_.end());
}

template <class F>
void ScrollView::eachObserver(F&& f)
{
    if (observers_.empty())
        return;
    auto keep = sharedAs<ScrollView>();
    // A copy, because an observer may add or remove observers while it is called. One removed
    // during the round is still called if it is alive.
    auto list = observers_;
    for (auto& w : list)
        if (auto o = w.lock())
            f(*o);
}

void ScrollView::setContentInset(const EdgeInsets& inset)
{
    contentInset_ = inset;
    setNeedsLayout();
}

Point ScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

// For a view 300 high, content 1000 high and insets of 20 at the top and 10 at the bottom, y runs
// from -20 to 710. When the content fits, the minimum wins, so the maximum is never below it, as
// std::clamp requires.
Point ScrollView::maximumContentOffset() const
{
    Point min = minimumContentOffset();
    Size b = bounds().size;
    return {std::max(min.x, contentSize_.width + contentInset_.right - b.width),
            std::max(min.y, contentSize_.height + contentInset_.bottom - b.height)};
}

bool ScrollView::canScrollHorizontally() const
{
    if (!scrollEnabled_)
        return false;
    // The small margin keeps rounding in the sums from making content that just fits scrollable.
    return alwaysBounceHorizontal_ ||
           contentSize_.width + contentInset_.left + contentInset_.right > bounds().width() + 1e-9;
}

bool ScrollView::canScrollVertically() const
{
    if (!scrollEnabled_)
        return false;
    return alwaysBounceVertical_ ||
           contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().height() + 1e-9;
}

Point ScrollView::clamped(Point p) const
{
    Point min = minimumContentOffset();
    Point max = maximumContentOffset();
    return {std::clamp(p.x, min.x, max.x), std::clamp(p.y, min.y, max.y)};
}

Point ScrollView::rubberBanded(Point p) const
{
    Point c = clamped(p);
    if (!bounces_)
        return c;
    // Halves only the part beyond the edge: with a maximum of 700, 760 becomes 730.
    return {c.x + (p.x - c.x) / 2, c.y + (p.y - c.y) / 2};
}

void ScrollView::setBounds(const Rect& b)
{
    // Read before the base class overwrites it; a change of size alone is not reported as a
    // scroll.
    Point old = bounds().origin;
    View::setBounds(b);
    if (old != b.origin)
        notifyScroll();
}

void ScrollView::notifyScroll()
{
    auto keep = sharedAs<ScrollView>();
    contentOffsetDidChange();
    eachObserver([this](ScrollViewObserver& o) { o.scrollViewDidChangeContentOffset(*this); });
    if (auto d = delegate_.lock())
        d->scrollViewDidScroll(*this);
}

void ScrollView::setContentOffset(Point offset)
{
    Rect b = bounds();
    if (b.origin == offset)
        return;
    setBounds({offset, b.size});
}

void ScrollView::setContentOffset(Point offset, bool animated)
{
    // A glide still running would move the content away from the new offset at its next step.
    stopScrolling();
    if (!animated || !View::areAnimationsEnabled()) {
        setContentOffset(offset);
        return;
    }
    setContentOffset(offset);
    std::weak_ptr<ScrollView> weak = sharedAs<ScrollView>();
    animationTask_ = fnd::RunLoop::main().after(kAnimationDuration, [weak] {
        auto sv = weak.lock();
        if (!sv)
            return;
        // Cleared before the delegate is called, so that an animated scroll started from the
        // callback keeps its own id.
        sv->animationTask_ = 0;
        if (auto d = sv->delegate_.lock())
            d->scrollViewDidEndScrollingAnimation(*sv);
    });
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated)
{
    Rect b = bounds();
    Point o = b.origin;
    // The far edge is treated before the near one, so a rectangle larger than the view shows its
    // start: with height 100 and offset 0, a rectangle from 50 to 250 gives 150, then 50.
    if (rect.maxY() > o.y + b.height())
        o.y = rect.maxY() - b.height();
    if (rect.minY() < o.y)
        o.y = rect.minY();
    if (rect.maxX() > o.x + b.width())
        o.x = rect.maxX() - b.width();
    if (rect.minX() < o.x)
        o.x = rect.minX();
    o = clamped(o);
    if (o != b.origin)
        setContentOffset(o, animated);
}

void ScrollView::setScrollEnabled(bool enabled)
{
    scrollEnabled_ = enabled;
    pan_->setEnabled(enabled);
}

void ScrollView::scrollToTop()
{
    if (!scrollsToTop_)
        return;
    auto d = delegate_.lock();
    if (d && !d->scrollViewShouldScrollToTop(*this))
        return;
    // x stays as it is, and the top lies above 0 by the inset: an inset of 64 gives -64.
    setContentOffset({contentOffset().x, -contentInset_.top}, true);
    if (d)
        d->scrollViewDidScrollToTop(*this);
}

// ---- dragging --------------------------------------------------------------------

bool ScrollView::gestureRecognizerShouldBegin(GestureRecognizer& recognizer)
{
    if (&recognizer == pan_.get()) {
        if (!scrollEnabled_)
            return false;
        // Moves across a direction that cannot scroll are left to others
        // (the swipe back, a horizontal list around a vertical one).
        Point t = pan_->translationInView(this);
        // The larger part of the movement picks the axis; a tie counts as vertical.
        if (std::fabs(t.x) > std::fabs(t.y))
            return canScrollHorizontally();
        return canScrollVertically();
    }
    return View::gestureRecognizerShouldBegin(recognizer);
}

void ScrollView::handlePan(GestureRecognizer& r)
{
    switch (r.state()) {
    case GestureState::Began:
        beginDragging();
        dragTo(pan_->translationInView(this));
        break;
    case GestureState::Changed:
        dragTo(pan_->translationInView(this));
        break;
    case GestureState::Ended: {
        Point v = pan_->velocityInView(this);
        // The offset grows as the finger moves up or left, so the finger's velocity changes sign.
        endDragging({-v.x, -v.y});
        break;
    }
    case GestureState::Cancelled:
        // With no velocity there is no free glide, but content past an edge still springs back and
        // paging still finds its page.
        endDragging({});
        break;
    default:
        break;
    }
}

void ScrollView::beginDragging()
{
    auto keep = sharedAs<ScrollView>();
    // Catches a glide in progress, so that no timer step works against the finger.
    stopScrolling();
    tracking_ = true;
    dragging_ = true;
    // Stays fixed for the whole drag, because dragTo() takes the total movement and not the step
    // since its last call.
    dragStart_ = contentOffset();
    if (auto d = delegate_.lock())
        d->scrollViewWillBeginDragging(*this);
    eachObserver([this](ScrollViewObserver& o) { o.scrollViewDidChangeDragging(*this); });
}

void ScrollView::dragTo(Point t)
{
    if (!dragging_)
        return;
    Point o = contentOffset();
    Point wanted = o;
    if (canScrollHorizontally())
        wanted.x = dragStart_.x - t.x;
    if (canScrollVertically())
        wanted.y = dragStart_.y - t.y;
    // On an axis that scrolls, the wanted offset is built from dragStart_ each time, so the
    // halving past an edge does not compound from call to call.
    setContentOffset(rubberBanded(wanted));
}

Point ScrollView::pageTarget(Point offset, Point velocity) const
{
    // The nearest page, or the next one in the direction of a quick flick.
    Size page = bounds().size;
    auto axis = [](double o, double v, double size) {
        // A view without a size has no pages, and dividing by it would give no usable index.
        if (size <= 0)
            return o;
        // With pages 320 wide and offset 400, exact is 1.25: a slow release rests on 320, a flick
        // faster than 300 goes on to 640, and one below -300 goes back to 320. The 1e-9 keeps
        // rounding error from counting as part of a page.
        double exact = o / size;
        double index = std::round(exact);
        if (v > 300)
            index = std::ceil(exact - 1e-9);
        else if (v < -300)
            index = std::floor(exact + 1e-9);
        return index * size;
    };
    return clamped({axis(offset.x, velocity.x, page.width), axis(offset.y, velocity.y, page.height)});
}

void ScrollView::endDragging(Point velocity)
{
    if (!dragging_)
        return;
    auto keep = sharedAs<ScrollView>();
    tracking_ = false;
    dragging_ = false;
    // Speed along an axis that cannot scroll must not count towards kFlingSpeed or shift the
    // target.
    if (!canScrollHorizontally())
        velocity.x = 0;
    if (!canScrollVertically())
        velocity.y = 0;
    Point o = contentOffset();
    bool outside = clamped(o) != o;
    // True means a timed glide to a fixed point. Otherwise the speed decays step by step, and the
    // target is only the estimate offered to the delegate.
    bool toTarget = pagingEnabled_ || outside;
    Point target;
    if (pagingEnabled_) {
        target = pageTarget(o, velocity);
    } else if (outside) {
        target = clamped(o);
    } else {
        // The speed is multiplied by the rate every millisecond, and k is that decay summed over
        // all time: at 0.998 it is about 0.5, so 1000 points per second travel about 500. The rate
        // must lie strictly between 0 and 1, since the logarithm of 1 is 0.
        double k = 1 / (1000 * -std::log(decelerationRate_));
        target = clamped({o.x + velocity.x * k, o.y + velocity.y * k});
    }
    Point asked = target;
    auto d = delegate_.lock();
    if (d)
        d->scrollViewWillEndDragging(*this, velocity, target);
    // A target changed by the delegate has to be reached exactly, which free deceleration would
    // not do.
    if (target != asked)
        toTarget = true;
    bool willDecelerate = toTarget ? target != o
                                   : std::hypot(velocity.x, velocity.y) > kFlingSpeed && target != o;
    if (d)
        d->scrollViewDidEndDragging(*this, willDecelerate);
    if (willDecelerate)
        startDeceleration(velocity, target, toTarget);
    eachObserver([this](ScrollViewObserver& o) { o.scrollViewDidChangeDragging(*this); });
}

void ScrollView::startDeceleration(Point velocity, Point target, bool toTarget)
{
    // Set before the delegate is called, so that a stopScrolling() from inside the callback can
    // clear it.
    decelerating_ = true;
    velocity_ = velocity;
    toTarget_ = toTarget;
    target_ = target;
    glideFrom_ = contentOffset();
    glideStart_ = fnd::RunLoop::main().now();
    glideDuration_ = kSpringDuration;
    if (auto d = delegate_.lock())
        d->scrollViewWillBeginDecelerating(*this);
    if (!decelerating_)
        return; // the delegate stopped it
    // A strong capture would form a cycle, as the view itself holds the timer.
    std::weak_ptr<ScrollView> weak = sharedAs<ScrollView>();
    stopTimer();
    timer_ = fnd::Timer::scheduled(kStepInterval, true, [weak](fnd::Timer& t) {
        if (auto sv = weak.lock())
            sv->step();
        else
            t.invalidate();
    });
    ++gDecelerating;
}

void ScrollView::stopTimer()
{
    // Stopping twice is normal; without this test the unsigned count would wrap around below 0.
    if (!timer_)
        return;
    timer_->invalidate();
    timer_.reset();
    --gDecelerating;
}

bool ScrollView::anyDecelerating()
{
    return gDecelerating > 0;
}

void ScrollView::step()
{
    auto keep = sharedAs<ScrollView>();
    if (toTarget_) {
        // Progress comes from the clock and not from a count of steps, so a late step still lands
        // where it should.
        double t = (fnd::RunLoop::main().now() - glideStart_) / glideDuration_;
        if (t >= 1 - 1e-9) {
            setContentOffset(target_);
            finishDeceleration();
            return;
        }
        double e = easeOut(t);
        setContentOffset({glideFrom_.x + (target_.x - glideFrom_.x) * e, glideFrom_.y + (target_.y - glideFrom_.y) * e});
        return;
    }
    // The rate is per millisecond and a step lasts about 16.67 of them, so 0.998 leaves about
    // 0.967 of the speed.
    double factor = std::pow(decelerationRate_, kStepInterval * 1000);
    velocity_ = {velocity_.x * factor, velocity_.y * factor};
    Point o = contentOffset();
    Point next{o.x + velocity_.x * kStepInterval, o.y + velocity_.y * kStepInterval};
    Point c = clamped(next);
    if (c != next) {
        // Hit an edge: stop there, or overshoot a little and spring back.
        if (!bounces_) {
            setContentOffset(c);
            finishDeceleration();
            return;
        }
        // With the edge at 700 and next at 720, this shows 710.
        setContentOffset(rubberBanded(next));
        // From the next step on, the timed branch above brings the content back to the edge, with
        // the duration startDeceleration() has already set.
        toTarget_ = true;
        target_ = c;
        glideFrom_ = contentOffset();
        glideStart_ = fnd::RunLoop::main().now();
        return;
    }
    setContentOffset(next);
    if (std::hypot(velocity_.x, velocity_.y) < kRestSpeed)
        finishDeceleration();
}

void ScrollView::finishDeceleration()
{
    stopTimer();
    // A scroll callback may have called stopScrolling() during the last step; then no end is
    // reported.
    if (!decelerating_)
        return;
    decelerating_ = false;
    if (auto d = delegate_.lock())
        d->scrollViewDidEndDecelerating(*this);
}

// Tells the delegate nothing: a glide or animation stopped here gets no end report.
void ScrollView::stopScrolling()
{
    stopTimer();
    decelerating_ = false;
    if (animationTask_) {
        fnd::RunLoop::main().cancel(animationTask_);
        animationTask_ = 0;
    }
}

} // namespace ui
