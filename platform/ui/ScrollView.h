#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

#include <memory>
#include <vector>

namespace ui {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    // `targetContentOffset` may be changed to where the view should come to rest.
    virtual void scrollViewWillEndDragging(ScrollView&, Point /*velocity*/, Point& /*targetContentOffset*/) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
    virtual bool scrollViewShouldScrollToTop(ScrollView&) { return true; }
    virtual void scrollViewDidScrollToTop(ScrollView&) {}
};

// Watches a scroll view beside its delegate (pull-to-refresh controls).
class ScrollViewObserver {
public:
    virtual ~ScrollViewObserver() = default;
    virtual void scrollViewDidChangeContentOffset(ScrollView&) {}
    virtual void scrollViewDidChangeContentSize(ScrollView&) {}
    // Dragging began or ended (read isDragging()).
    virtual void scrollViewDidChangeDragging(ScrollView&) {}
};

// A view whose bounds origin is the content offset. Dragging moves the
// content (past the edges by half the finger's movement when bouncing);
// a release with speed decelerates on the run loop's clock in 1/60 s steps,
// each step a did-scroll; a release past an edge springs back. Paging rests
// on whole pages. Animated offset changes set the offset at once and report
// the end of the scrolling animation after kAnimationDuration.
//
// Calls in order: will-begin-dragging, did-scroll..., will-end-dragging,
// did-end-dragging(will decelerate), [will-begin-decelerating, did-scroll...,
// did-end-decelerating].
class ScrollView : public View {
public:
    ScrollView();
    explicit ScrollView(const Rect& frame);
    ~ScrollView() override;
    static std::shared_ptr<ScrollView> make(const Rect& frame = {});
    const char* className() const override { return "ScrollView"; }

    static constexpr double kAnimationDuration = 0.3;
    static constexpr double kDecelerationRateNormal = 0.998;
    static constexpr double kDecelerationRateFast = 0.99;
    static constexpr double kStepInterval = 1.0 / 60;

    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size size);
    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset);
    void setContentOffset(Point offset, bool animated);
    EdgeInsets contentInset() const { return contentInset_; }
    virtual void setContentInset(const EdgeInsets& inset);
    EdgeInsets scrollIndicatorInsets() const { return indicatorInsets_; }
    void setScrollIndicatorInsets(const EdgeInsets& inset) { indicatorInsets_ = inset; }
    // Offsets the content can rest at (with the insets).
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;
    // Scrolls just enough to show `rect` (content coordinates).
    void scrollRectToVisible(const Rect& rect, bool animated);

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool v) { alwaysBounceVertical_ = v; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool v) { alwaysBounceHorizontal_ = v; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool v) { showsHorizontal_ = v; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool v) { showsVertical_ = v; }
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool v) { scrollsToTop_ = v; }
    double decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(double rate) { decelerationRate_ = rate; }
    bool isDirectionalLockEnabled() const { return directionalLock_; }
    void setDirectionalLockEnabled(bool v) { directionalLock_ = v; }
    bool delaysContentTouches() const { return delaysContentTouches_; }
    void setDelaysContentTouches(bool v) { delaysContentTouches_ = v; }

    bool isTracking() const { return tracking_; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }
    bool isScrollAnimating() const { return animationTask_ != 0; }
    // Whether any scroll view is still gliding or springing back: its
    // content moves with no animation to wait for.
    static bool anyDecelerating();

    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
    std::shared_ptr<PanGestureRecognizer> panGestureRecognizer() const { return pan_; }
    // Observers are held weakly and hear of changes before the delegate.
    void addObserver(std::weak_ptr<ScrollViewObserver> observer);
    void removeObserver(const ScrollViewObserver* observer);

    // The status-bar tap: scrolls to the top when allowed.
    void scrollToTop();

    // ---- driving by hand (the pan recognizer and the test driver use these)
    void beginDragging();
    // Moves the content by the finger's movement since the drag began
    // (a finger moving up scrolls the content up: positive y offset).
    void dragTo(Point fingerTranslation);
    // `velocity` in content points per second (positive scrolls further
    // down/right, as the finger moving up/left does).
    void endDragging(Point velocity);
    // Stops deceleration or an offset animation where they are.
    void stopScrolling();

    void setBounds(const Rect& bounds) override;
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;
    // Asked for the scroll view's own pan (it is the pan's delegate): whether
    // it may run together with `other`. Subclasses override; the default says no.
    virtual bool panShouldRecognizeSimultaneously(GestureRecognizer& /*other*/) { return false; }

    // Whether a drag can move the content that way (scrolling on, and the
    // content larger than the view or bouncing always).
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;

protected:
    // Right after the offset changed (before the delegate hears of it).
    virtual void contentOffsetDidChange() {}

private:
    void handlePan(GestureRecognizer& recognizer);
    Point clamped(Point offset) const;
    Point rubberBanded(Point offset) const;
    Point pageTarget(Point offset, Point velocity) const;
    void startDeceleration(Point velocity, Point target, bool toTarget);
    void step();
    void finishDeceleration();
    void notifyScroll();
    template <class F>
    void eachObserver(F&& f);

    Size contentSize_;
    EdgeInsets contentInset_;
    EdgeInsets indicatorInsets_;
    bool scrollEnabled_ = true;
    bool pagingEnabled_ = false;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool showsHorizontal_ = true;
    bool showsVertical_ = true;
    bool scrollsToTop_ = true;
    bool directionalLock_ = false;
    bool delaysContentTouches_ = true;
    double decelerationRate_ = kDecelerationRateNormal;

    bool tracking_ = false;
    bool dragging_ = false;
    bool decelerating_ = false;
    Point dragStart_;
    // Deceleration: velocity, or a glide to a fixed target.
    Point velocity_;
    bool toTarget_ = false;
    Point target_;
    Point glideFrom_;
    double glideStart_ = 0;
    double glideDuration_ = 0;
    void stopTimer();
    std::shared_ptr<fnd::Timer> timer_;
    fnd::RunLoop::TaskId animationTask_ = 0;
    std::weak_ptr<ScrollViewDelegate> delegate_;
    class PanDelegate;
    std::shared_ptr<PanGestureRecognizer> pan_;
    std::shared_ptr<PanDelegate> panDelegate_;
    std::vector<std::weak_ptr<ScrollViewObserver>> observers_;
};

} // namespace ui
