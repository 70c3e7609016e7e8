#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class ActivityIndicatorView;
class Label;
} // namespace ui

namespace kit {

enum class RefreshState { Idle, Pulling, Refreshing, WillRefresh, NoMoreData };

// Pull-to-refresh and load-more controls on a scroll view (tables and
// collection views alike). A control is a subview of its scroll view and
// watches it. beginRefreshing (from code, or a pull released far enough)
// moves the control into view and runs the action once the short move is
// over (kFastAnimationDuration on the run loop's clock); a control whose
// scroll view is in no window yet starts when it gets one. endRefreshing
// puts the insets back.
class RefreshComponent : public ui::View, public ui::ScrollViewObserver {
public:
    using Action = std::function<void()>;
    static constexpr double kFastAnimationDuration = 0.25;
    static constexpr double kSlowAnimationDuration = 0.4;

    ~RefreshComponent() override;

    void setRefreshingBlock(Action action) { action_ = std::move(action); }
    // The target is held weakly.
    template <class T>
    void setRefreshingTarget(const std::shared_ptr<T>& target, void (T::*method)())
    {
        std::weak_ptr<T> weak = target;
        action_ = [weak, method] {
            if (auto t = weak.lock())
                ((*t).*method)();
        };
    }
    void beginRefreshing();
    void endRefreshing();
    bool isRefreshing() const { return state_ == RefreshState::Refreshing || state_ == RefreshState::WillRefresh; }
    RefreshState state() const { return state_; }

    std::shared_ptr<ui::ScrollView> scrollView() const;
    std::shared_ptr<ui::Label> stateLabel() const { return stateLabel_; }
    // Shown while refreshing; grey unless a screen picks another style.
    std::shared_ptr<ui::ActivityIndicatorView> activityIndicatorView() const { return spinner_; }
    // The text the state label shows in a state.
    void setTitle(std::string title, RefreshState state);
    std::string title(RefreshState state) const;
    bool automaticallyChangeAlpha() const { return changeAlpha_; }
    // On, the control fades in as it is pulled and is clear at rest.
    void setAutomaticallyChangeAlpha(bool v);
    // How far the control has been pulled into view, 0 to 1 and beyond.
    double pullingPercent() const { return pullingPercent_; }

    void willMoveToSuperview(ui::View* newSuperview) override;
    void didMoveToWindow() override;
    std::optional<std::string> visibleText() const override;

protected:
    explicit RefreshComponent(double height);
    virtual void setState(RefreshState state);
    // The scroll view's insets without this control's share.
    ui::EdgeInsets originalInset() const { return originalInset_; }
    void recordOriginalInset();
    void runActionAfter(double delay);
    virtual void placeInScrollView() = 0;
    virtual void updateLabels();
    void setPullingPercent(double percent);
    // Puts the spinner and the arrow left of a centred text of this width.
    void placeIndicators(double textWidth);
    // While dragged, a pull past its point arms the control and going back disarms it.
    void trackPull(const ui::ScrollView& sv, bool pastPullingPoint);
    // A pull released past its point starts a refresh.
    void scrollViewDidChangeDragging(ui::ScrollView& sv) override;

    std::weak_ptr<ui::ScrollView> scrollView_;
    ui::EdgeInsets originalInset_;
    std::shared_ptr<ui::Label> stateLabel_;
    std::shared_ptr<ui::ActivityIndicatorView> spinner_;
    std::shared_ptr<ui::View> arrow_;
    std::map<RefreshState, std::string> titles_;

private:
    Action action_;
    RefreshState state_ = RefreshState::Idle;
    fnd::RunLoop::TaskId pendingAction_ = 0;
    double pullingPercent_ = 0;
    bool changeAlpha_ = false;
};

// The pull-down header: a state text and a last-updated text over an arrow
// (a spinner while refreshing). 54 points high, above the content.
class RefreshHeader : public RefreshComponent {
public:
    static constexpr double kHeight = 54;
    static constexpr std::string_view kDefaultLastUpdatedTimeKey = "MJRefreshHeaderLastUpdatedTimeKey";

    RefreshHeader();
    static std::shared_ptr<RefreshHeader> make(Action action = {});
    const char* className() const override { return "RefreshHeader"; }

    std::shared_ptr<ui::Label> lastUpdatedTimeLabel() const { return lastUpdatedLabel_; }
    // Where the time of the last refresh is kept (user defaults), per kind of list.
    const std::string& lastUpdatedTimeKey() const { return lastUpdatedKey_; }
    void setLastUpdatedTimeKey(std::string key);
    std::optional<double> lastUpdatedTime() const;
    double ignoredScrollViewContentInsetTop() const { return ignoredInsetTop_; }
    void setIgnoredScrollViewContentInsetTop(double v);

    void scrollViewDidChangeContentOffset(ui::ScrollView& sv) override;
    void layoutSubviews() override;

protected:
    void setState(RefreshState state) override;
    void placeInScrollView() override;
    void updateLabels() override;

private:
    std::shared_ptr<ui::Label> lastUpdatedLabel_;
    std::string lastUpdatedKey_{kDefaultLastUpdatedTimeKey};
    double ignoredInsetTop_ = 0;
    double insetDelta_ = 0;
};

// What both footers share: a one-line state text and the no-more-data state.
class RefreshFooter : public RefreshComponent {
public:
    static constexpr double kHeight = 44;

    void endRefreshingWithNoMoreData();
    void resetNoMoreData();
    void layoutSubviews() override;

protected:
    RefreshFooter();
};

// The footer revealed by pulling past the end of the content; it sits under
// the last row (or at the bottom of the view when the content is short).
class RefreshBackFooter : public RefreshFooter {
public:
    RefreshBackFooter();
    static std::shared_ptr<RefreshBackFooter> make(Action action = {});
    const char* className() const override { return "RefreshBackFooter"; }

    void scrollViewDidChangeContentOffset(ui::ScrollView& sv) override;
    void scrollViewDidChangeContentSize(ui::ScrollView& sv) override;

protected:
    void setState(RefreshState state) override;
    void placeInScrollView() override;

private:
    // Content offset at which the footer starts to show.
    double happenOffsetY() const;
    double contentBreakHeight() const;
    double lastBottomDelta_ = 0;
};

// The footer resting right after the content (the scroll view's bottom inset
// grows by its height); it loads more when scrolled fully into view, when
// dragged past the end, or when tapped: once a pull (a drag, or its fling,
// reaching the end), however long it holds the footer in view.
class RefreshAutoFooter : public RefreshFooter {
public:
    RefreshAutoFooter();
    static std::shared_ptr<RefreshAutoFooter> make(Action action = {});
    const char* className() const override { return "RefreshAutoFooter"; }
    ~RefreshAutoFooter() override;

    bool automaticallyRefresh() const { return automaticallyRefresh_; }
    void setAutomaticallyRefresh(bool v) { automaticallyRefresh_ = v; }
    // How much of the footer must show before it loads (1 = all of it).
    double triggerAutomaticallyRefreshPercent() const { return triggerPercent_; }
    void setTriggerAutomaticallyRefreshPercent(double v) { triggerPercent_ = v; }
    void setHidden(bool hidden) override;

    void scrollViewDidChangeContentOffset(ui::ScrollView& sv) override;
    void scrollViewDidChangeContentSize(ui::ScrollView& sv) override;
    void scrollViewDidChangeDragging(ui::ScrollView& sv) override;
    void willMoveToSuperview(ui::View* newSuperview) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;

protected:
    void setState(RefreshState state) override;
    void placeInScrollView() override;

private:
    void addInset(bool add);
    void beginPull();
    bool automaticallyRefresh_ = true;
    bool pullSpent_ = false; // this pull has loaded once
    double triggerPercent_ = 1.0;
    bool insetAdded_ = false;
    double lastOffsetY_ = 0;
};

// The controls of a scroll view (MJRefresh's mj_header / mj_footer).
void setRefreshHeader(ui::ScrollView& scrollView, std::shared_ptr<RefreshHeader> header);
std::shared_ptr<RefreshHeader> refreshHeader(const ui::ScrollView& scrollView);
void setRefreshFooter(ui::ScrollView& scrollView, std::shared_ptr<RefreshComponent> footer);
std::shared_ptr<RefreshComponent> refreshFooter(const ui::ScrollView& scrollView);

} // namespace kit
