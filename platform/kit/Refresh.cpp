/*
 * Implements pull-to-refresh headers and load-more footers that live as subviews of a scroll view.
 * A control starts observing the scroll view when it is added to it; offset and drag changes then
 * move its state, and entering Refreshing schedules the caller's action on the run loop. The
 * caller ends the load with endRefreshing() or, for footers, endRefreshingWithNoMoreData(). The
 * header and the back footer enlarge the content inset while loading and take the same amount off
 * afterwards, while the auto footer holds its room whenever it is attached and not hidden.
 */
#include "platform/kit/Refresh.h"

#include "platform/foundation/Dates.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/JsonFull.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <numbers>

namespace kit {

namespace {

const ui::Color kTextColor = ui::Color::rgb(90, 90, 90);

// The pull arrow.
class Arrow : public ui::View {
public:
    Arrow() : ui::View(ui::Rect{0, 0, 15, 40})
    {
        setOpaque(false);
        setUserInteractionEnabled(false);
    }
    const char* className() const override { return "RefreshArrow"; }
    bool hasCustomDrawing() const override { return true; }
    // A downward arrow: in the 15x40 bounds the shaft runs from (7.5, 4) to (7.5, 36) and the
    // barbs come from (1.5, 30) and (13.5, 30). setState() rotates the whole view to make it point
    // up.
    void draw(ui::GraphicsContext& g, const ui::Rect&) override
    {
        const ui::Rect b = bounds();
        g.setStrokeColor(kTextColor);
        g.setLineWidth(2);
        g.strokeLine({b.midX(), b.minY() + 4}, {b.midX(), b.maxY() - 4});
        g.strokeLine({b.midX() - 6, b.maxY() - 10}, {b.midX(), b.maxY() - 4});
        g.strokeLine({b.midX() + 6, b.maxY() - 10}, {b.midX(), b.maxY() - 4});
    }
};

std::shared_ptr<ui::Label> makeLabel()
{
    auto label = ui::Label::make();
    label->setFont(ui::Font::boldSystemFont(14));
    label->setTextColor(kTextColor);
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

template <class T>
std::shared_ptr<T> makeWithAction(RefreshComponent::Action action)
{
    // Has to be owned by a shared_ptr, because attaching to a scroll view calls
    // shared_from_this().
    auto control = std::make_shared<T>();
    control->setRefreshingBlock(std::move(action));
    return control;
}

constexpr const char* kLoadingMoreTitle = "正在加载更多的数据...";
constexpr const char* kNoMoreDataTitle = "已经全部加载完毕";

// Shortens the time by how near it is: the same day gives "今天 09:05", the same year "03-07 09:05",
// anything else the full date. Days and years are compared as formatted text, and the quotes in
// the pattern keep 今天 literal.
std::string lastUpdatedText(std::optional<double> time)
{
    if (!time)
        return "最后更新：无记录";
    fnd::DateFormatter day("yyyy-MM-dd");
    fnd::DateFormatter year("yyyy");
    double now = fnd::now();
    std::string pattern;
    if (day.string(*time) == day.string(now))
        pattern = "'今天' HH:mm";
    else if (year.string(*time) == year.string(now))
        pattern = "MM-dd HH:mm";
    else
        pattern = "yyyy-MM-dd HH:mm";
    return "最后更新：" + fnd::DateFormatter(pattern).string(*time);
}

} // namespace

// ---- component -------------------------------------------------------------------

RefreshComponent::RefreshComponent(double height) : ui::View(ui::Rect{0, 0, 320, height})
{
    setBackgroundColor(ui::Color::clear());
    setOpaque(false);
    setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    stateLabel_ = makeLabel();
    addSubview(stateLabel_);
    spinner_ = ui::ActivityIndicatorView::make(ui::ActivityIndicatorStyle::Gray);
    addSubview(spinner_);
}

RefreshComponent::~RefreshComponent()
{
    // Drops an action that was scheduled but has not run yet.
    if (pendingAction_)
        fnd::RunLoop::main().cancel(pendingAction_);
}

std::shared_ptr<ui::ScrollView> RefreshComponent::scrollView() const { return scrollView_.lock(); }

void RefreshComponent::setTitle(std::string title, RefreshState state)
{
    titles_[state] = std::move(title);
    updateLabels();
}

std::string RefreshComponent::title(RefreshState state) const
{
    auto it = titles_.find(state);
    // A state without a title shows as empty text.
    return it == titles_.end() ? std::string() : it->second;
}

std::optional<std::string> RefreshComponent::visibleText() const
{
    if (stateLabel_->isHidden() || stateLabel_->text().empty())
        return std::nullopt;
    return stateLabel_->text();
}

// Moves the observation from the old scroll view to the new one. With a null parent, or one that
// is not a scroll view, the control ends up detached and scrollView() returns null.
void RefreshComponent::willMoveToSuperview(ui::View* newSuperview)
{
    ui::View::willMoveToSuperview(newSuperview);
    if (auto old = scrollView_.lock())
        old->removeObserver(this);
    scrollView_.reset();
    auto* sv = dynamic_cast<ui::ScrollView*>(newSuperview);
    if (!sv)
        return;
    auto shared = sv->sharedAs<ui::ScrollView>();
    scrollView_ = shared;
    shared->setAlwaysBounceVertical(true);
    shared->addObserver(
        std::weak_ptr<ui::ScrollViewObserver>(std::static_pointer_cast<RefreshComponent>(shared_from_this())));
    // The inset and the width have to be set before placeInScrollView(): the overrides keep the
    // frame's current width, and the back footer also computes with originalInset_.
    recordOriginalInset();
    ui::Rect f = frame();
    setFrame({0, f.y(), shared->bounds().width(), f.height()});
    placeInScrollView();
}

// Completes a beginRefreshing() that was called before the control was on screen and so stopped at
// WillRefresh.
void RefreshComponent::didMoveToWindow()
{
    ui::View::didMoveToWindow();
    if (state_ == RefreshState::WillRefresh && window() && scrollView())
        setState(RefreshState::Refreshing);
}

// Remembers the inset as it is without a load's extra room. The header and back footer call it on
// scrolling only outside a refresh; otherwise their own enlargement would be taken for the owner's
// inset.
void RefreshComponent::recordOriginalInset()
{
    if (auto sv = scrollView_.lock())
        originalInset_ = sv->contentInset();
}

void RefreshComponent::beginRefreshing()
{
    if (state_ == RefreshState::Refreshing)
        return;
    // Comes before the state change, because setPullingPercent() leaves the alpha alone once
    // refreshing; this way a control that fades with the pull is fully opaque during the load.
    setPullingPercent(1);
    auto sv = scrollView();
    if (sv && window())
        setState(RefreshState::Refreshing);
    else
        state_ = RefreshState::WillRefresh; // starts when shown
}

void RefreshComponent::endRefreshing()
{
    // From WillRefresh this also returns to Idle, so the waiting refresh does not start when the
    // control is shown.
    if (state_ == RefreshState::Idle)
        return;
    setState(RefreshState::Idle);
}

// Common part of each state change: spinner, arrow and title. The subclasses override it, call it
// first and then add their inset and action work. The arrow is optional, as the auto footer
// creates none.
void RefreshComponent::setState(RefreshState state)
{
    state_ = state;
    if (state == RefreshState::Refreshing) {
        spinner_->startAnimating();
        if (arrow_)
            arrow_->setHidden(true);
    } else {
        spinner_->stopAnimating();
        if (arrow_) {
            arrow_->setHidden(state == RefreshState::NoMoreData);
            arrow_->setTransform(state == RefreshState::Pulling ? ui::Transform::rotation(std::numbers::pi)
                                                                : ui::Transform::identity());
        }
    }
    updateLabels();
    setNeedsLayout();
}

// Schedules the caller's action, replacing one still waiting. The task holds the control weakly,
// so a control that has been released gets no call.
void RefreshComponent::runActionAfter(double delay)
{
    if (pendingAction_)
        fnd::RunLoop::main().cancel(pendingAction_);
    std::weak_ptr<RefreshComponent> weak = std::static_pointer_cast<RefreshComponent>(shared_from_this());
    pendingAction_ = fnd::RunLoop::main().after(delay, [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        self->pendingAction_ = 0;
        if (self->action_) {
            // A copy keeps the function alive if the action sets another block on this control.
            auto action = self->action_;
            action();
        }
    });
}

void RefreshComponent::updateLabels() { stateLabel_->setText(title(state_)); }

void RefreshComponent::setAutomaticallyChangeAlpha(bool v)
{
    changeAlpha_ = v;
    // Takes effect at once: switching it on applies the current pull, switching it off restores
    // full opacity. During a refresh the alpha stays as it is.
    if (!isRefreshing())
        setAlpha(v ? std::clamp(pullingPercent_, 0.0, 1.0) : 1.0);
}

void RefreshComponent::setPullingPercent(double percent)
{
    pullingPercent_ = percent;
    if (changeAlpha_ && !isRefreshing())
        setAlpha(std::clamp(percent, 0.0, 1.0));
}

// Puts spinner and arrow at the same spot, centred 20 points left of the centred text. In a width
// of 320 with text 120 wide, the text begins at 100 and the indicators are centred at 80.
void RefreshComponent::placeIndicators(double textWidth)
{
    const ui::Rect b = bounds();
    double x = b.width() / 2 - textWidth / 2 - 20;
    ui::Size s = spinner_->sizeThatFits({});
    spinner_->setFrame({x - s.width / 2, (b.height() - s.height) / 2, s.width, s.height});
    if (arrow_)
        arrow_->setCenter({x, b.height() / 2});
}

void RefreshComponent::trackPull(const ui::ScrollView& sv, bool pastPullingPoint)
{
    // Only a finger on the list arms or disarms the control; a fling that passes the pulling point
    // changes nothing.
    if (!sv.isDragging())
        return;
    if (state_ == RefreshState::Idle && pastPullingPoint)
        setState(RefreshState::Pulling);
    else if (state_ == RefreshState::Pulling && !pastPullingPoint)
        setState(RefreshState::Idle);
}

// Letting go while armed starts the load. trackPull() has already gone back to Idle if the finger
// returned before the release.
void RefreshComponent::scrollViewDidChangeDragging(ui::ScrollView& sv)
{
    if (!sv.isDragging() && state_ == RefreshState::Pulling)
        beginRefreshing();
}

// ---- header ----------------------------------------------------------------------

RefreshHeader::RefreshHeader() : RefreshComponent(kHeight)
{
    titles_ = {{RefreshState::Idle, "下拉可以刷新"},
               {RefreshState::Pulling, "松开立即刷新"},
               {RefreshState::Refreshing, "正在刷新数据中..."},
               {RefreshState::WillRefresh, "正在刷新数据中..."}};
    lastUpdatedLabel_ = makeLabel();
    addSubview(lastUpdatedLabel_);
    arrow_ = std::make_shared<Arrow>();
    addSubview(arrow_);
    updateLabels();
}

std::shared_ptr<RefreshHeader> RefreshHeader::make(Action action)
{
    return makeWithAction<RefreshHeader>(std::move(action));
}

void RefreshHeader::setLastUpdatedTimeKey(std::string key)
{
    // The new key may hold another time, so the label is read afresh.
    lastUpdatedKey_ = std::move(key);
    updateLabels();
}

std::optional<double> RefreshHeader::lastUpdatedTime() const
{
    auto value = fnd::UserDefaults::standard().object(lastUpdatedKey_);
    // A missing value, or one that is not a number, counts as no record.
    if (!value || !value->is_number())
        return std::nullopt;
    return value->get<double>();
}

void RefreshHeader::setIgnoredScrollViewContentInsetTop(double v)
{
    ignoredInsetTop_ = v;
    placeInScrollView();
}

void RefreshHeader::placeInScrollView()
{
    ui::Rect f = frame();
    // Sits above the content's origin, at negative y, so it is out of sight until the list is
    // pulled down; the ignored inset lifts it further.
    setFrame({0, -kHeight - ignoredInsetTop_, f.width(), kHeight});
}

void RefreshHeader::updateLabels()
{
    RefreshComponent::updateLabels();
    if (lastUpdatedLabel_)
        lastUpdatedLabel_->setText(lastUpdatedText(lastUpdatedTime()));
}

// Turns the offset into a pull percent and a state. With a top inset of 64 and a kHeight of, say,
// 60, the list rests at -64, an offset of -94 gives 0.5, and going below -124 arms the refresh.
void RefreshHeader::scrollViewDidChangeContentOffset(ui::ScrollView& sv)
{
    if (state() == RefreshState::Refreshing || state() == RefreshState::WillRefresh)
        return;
    recordOriginalInset();
    double offsetY = sv.contentOffset().y;
    double happen = -originalInset_.top;
    if (offsetY > happen) {
        setPullingPercent(0);
        return;
    }
    double pullingPoint = happen - kHeight;
    setPullingPercent((happen - offsetY) / kHeight);
    trackPull(sv, offsetY < pullingPoint);
}

void RefreshHeader::setState(RefreshState next)
{
    RefreshState old = state();
    if (old == next)
        return;
    // state_ changes before the inset and offset, so an offset change reported while entering
    // Refreshing is ignored by scrollViewDidChangeContentOffset().
    RefreshComponent::setState(next);
    auto sv = scrollView();
    if (next == RefreshState::Refreshing) {
        if (sv) {
            ui::EdgeInsets inset = sv->contentInset();
            double top = originalInset_.top + kHeight;
            // Remembers the amount added rather than the old inset. If the owner changes the inset
            // during the load, subtracting this amount afterwards keeps the owner's change.
            insetDelta_ = top - inset.top;
            inset.top = top;
            sv->setContentInset(inset);
            sv->setContentOffset({sv->contentOffset().x, -top}, false);
        }
        runActionAfter(kFastAnimationDuration);
    } else if (old == RefreshState::Refreshing && next == RefreshState::Idle) {
        // Stored after the base class has set the labels, hence the second updateLabels() to show
        // the new time.
        fnd::UserDefaults::standard().setDouble(lastUpdatedKey_, fnd::now());
        updateLabels();
        if (sv) {
            ui::EdgeInsets inset = sv->contentInset();
            inset.top -= insetDelta_;
            insetDelta_ = 0;
            sv->setContentInset(inset);
            // Closes the gap left by the header, unless a finger holds the list or it has already
            // scrolled past that point.
            if (!sv->isDragging() && sv->contentOffset().y < -inset.top)
                sv->setContentOffset({sv->contentOffset().x, -inset.top}, false);
        }
        setPullingPercent(0);
    }
}

void RefreshHeader::layoutSubviews()
{
    const ui::Rect b = bounds();
    bool showTime = !lastUpdatedLabel_->isHidden();
    // With the time label hidden, the state label takes the full height.
    double half = showTime ? b.height() / 2 : b.height();
    stateLabel_->setFrame({0, 0, b.width(), half});
    if (showTime)
        lastUpdatedLabel_->setFrame({0, half, b.width(), b.height() - half});
    double textWidth = std::max(stateLabel_->sizeThatFits({b.width(), half}).width,
                                showTime ? lastUpdatedLabel_->sizeThatFits({b.width(), half}).width : 0.0);
    placeIndicators(textWidth);
}

// ---- footers ---------------------------------------------------------------------

RefreshFooter::RefreshFooter() : RefreshComponent(kHeight) {}

void RefreshFooter::endRefreshingWithNoMoreData() { setState(RefreshState::NoMoreData); }

void RefreshFooter::resetNoMoreData()
{
    // Acts on NoMoreData only, so calling it during a load does not end that load.
    if (state() == RefreshState::NoMoreData)
        setState(RefreshState::Idle);
}

void RefreshFooter::layoutSubviews()
{
    const ui::Rect b = bounds();
    stateLabel_->setFrame(b);
    placeIndicators(stateLabel_->sizeThatFits({b.width(), b.height()}).width);
}

// ---- back footer -----------------------------------------------------------------

RefreshBackFooter::RefreshBackFooter()
{
    titles_ = {{RefreshState::Idle, "上拉可以加载更多"},
               {RefreshState::Pulling, "松开立即加载更多"},
               {RefreshState::Refreshing, kLoadingMoreTitle},
               {RefreshState::WillRefresh, kLoadingMoreTitle},
               {RefreshState::NoMoreData, kNoMoreDataTitle}};
    arrow_ = std::make_shared<Arrow>();
    arrow_->setTransform(ui::Transform::identity());
    addSubview(arrow_);
    updateLabels();
}

std::shared_ptr<RefreshBackFooter> RefreshBackFooter::make(Action action)
{
    return makeWithAction<RefreshBackFooter>(std::move(action));
}

// How far the content is taller than the area between the insets. With bounds 600 high and a top
// inset of 64, 536 is visible: content of 800 gives 264 and content of 300 gives -236.
double RefreshBackFooter::contentBreakHeight() const
{
    auto sv = scrollView();
    if (!sv)
        return 0;
    double visible = sv->bounds().height() - originalInset_.bottom - originalInset_.top;
    return sv->contentSize().height - visible;
}

// The offset from which the footer starts to show. In the case of 800 above it is 264 - 64 = 200,
// where the content's end meets the bottom edge; a short list starts from its rest position, -64.
double RefreshBackFooter::happenOffsetY() const
{
    double delta = contentBreakHeight();
    return delta > 0 ? delta - originalInset_.top : -originalInset_.top;
}

void RefreshBackFooter::placeInScrollView()
{
    auto sv = scrollView();
    if (!sv)
        return;
    double content = sv->contentSize().height;
    double visible = sv->bounds().height() - originalInset_.top - originalInset_.bottom;
    ui::Rect f = frame();
    // Under a short list the footer goes to the end of the visible area instead of directly after
    // the last row, so it stays out of sight at rest.
    setFrame({0, std::max(content, visible), f.width(), kHeight});
}

void RefreshBackFooter::scrollViewDidChangeContentSize(ui::ScrollView&) { placeInScrollView(); }

void RefreshBackFooter::scrollViewDidChangeContentOffset(ui::ScrollView& sv)
{
    if (state() == RefreshState::Refreshing || state() == RefreshState::WillRefresh)
        return;
    recordOriginalInset();
    double offsetY = sv.contentOffset().y;
    double happen = happenOffsetY();
    if (offsetY <= happen) {
        setPullingPercent(0);
        return;
    }
    setPullingPercent((offsetY - happen) / kHeight);
    // Once all is loaded the percent still follows the pull, but the control cannot be armed.
    if (state() == RefreshState::NoMoreData)
        return;
    double pullingPoint = happen + kHeight;
    trackPull(sv, offsetY > pullingPoint);
}

void RefreshBackFooter::setState(RefreshState next)
{
    RefreshState old = state();
    if (old == next)
        return;
    RefreshComponent::setState(next);
    auto sv = scrollView();
    if (next == RefreshState::Refreshing) {
        if (sv) {
            // Keep the footer in view under the content while it loads.
            double delta = contentBreakHeight();
            ui::EdgeInsets inset = sv->contentInset();
            // A short list also needs its empty space filled, or the footer could not be scrolled
            // into view. For content of 300 in the case above and a kHeight of, say, 44, the
            // bottom is 44 + 236 = 280; the largest offset is then 300 + 280 - 600 = -20, which
            // equals happenOffsetY() + kHeight.
            double bottom = kHeight + originalInset_.bottom + (delta < 0 ? -delta : 0);
            lastBottomDelta_ = bottom - inset.bottom;
            inset.bottom = bottom;
            sv->setContentInset(inset);
            sv->setContentOffset({sv->contentOffset().x, happenOffsetY() + kHeight}, false);
        }
        runActionAfter(kFastAnimationDuration);
    } else if (old == RefreshState::Refreshing &&
               (next == RefreshState::Idle || next == RefreshState::NoMoreData)) {
        if (sv) {
            ui::EdgeInsets inset = sv->contentInset();
            // As in the header, only the amount added is removed, so changes the owner made
            // meanwhile survive.
            inset.bottom -= lastBottomDelta_;
            lastBottomDelta_ = 0;
            sv->setContentInset(inset);
            double max = sv->maximumContentOffset().y;
            // Without the extra inset the list may rest past its end; it is brought back unless a
            // finger is holding it.
            if (!sv->isDragging() && sv->contentOffset().y > max)
                sv->setContentOffset({sv->contentOffset().x, max}, false);
        }
    }
}

// ---- auto footer -----------------------------------------------------------------

RefreshAutoFooter::RefreshAutoFooter()
{
    titles_ = {{RefreshState::Idle, "点击或上拉加载更多"},
               {RefreshState::Refreshing, kLoadingMoreTitle},
               {RefreshState::WillRefresh, kLoadingMoreTitle},
               {RefreshState::NoMoreData, kNoMoreDataTitle}};
    updateLabels();
}

RefreshAutoFooter::~RefreshAutoFooter() = default;

std::shared_ptr<RefreshAutoFooter> RefreshAutoFooter::make(Action action)
{
    return makeWithAction<RefreshAutoFooter>(std::move(action));
}

// Adds or removes room for the footer below the last row. insetAdded_ makes repeated calls
// harmless, so the height is not counted twice.
void RefreshAutoFooter::addInset(bool add)
{
    auto sv = scrollView();
    if (!sv || insetAdded_ == add)
        return;
    insetAdded_ = add;
    ui::EdgeInsets inset = sv->contentInset();
    inset.bottom += add ? kHeight : -kHeight;
    sv->setContentInset(inset);
}

void RefreshAutoFooter::willMoveToSuperview(ui::View* newSuperview)
{
    // The room has to be given back before the base class runs, as that clears scrollView_; adding
    // it has to wait until the base class has set the new one.
    if (!newSuperview)
        addInset(false);
    RefreshComponent::willMoveToSuperview(newSuperview);
    if (newSuperview && !isHidden())
        addInset(true);
}

void RefreshAutoFooter::setHidden(bool hidden)
{
    bool was = isHidden();
    RefreshComponent::setHidden(hidden);
    // A hidden footer leaves no empty strip under the list, and setting the same value again
    // changes nothing.
    if (was != hidden)
        addInset(!hidden);
}

void RefreshAutoFooter::placeInScrollView()
{
    auto sv = scrollView();
    if (!sv)
        return;
    ui::Rect f = frame();
    setFrame({0, sv->contentSize().height, f.width(), kHeight});
}

void RefreshAutoFooter::scrollViewDidChangeContentSize(ui::ScrollView&) { placeInScrollView(); }

// Starts a load while scrolling down, without waiting for the release. With content 1000, height
// 600, a kHeight of, say, 44 included in the bottom inset and triggerPercent_ 1, the threshold is
// 400 + 44 + 44 - 44 = 444, the end of the list; a percent of 0.5 gives 422.
void RefreshAutoFooter::scrollViewDidChangeContentOffset(ui::ScrollView& sv)
{
    double offsetY = sv.contentOffset().y;
    bool movingDown = offsetY > lastOffsetY_;
    // Updated ahead of the early return, so the direction is right for the first event after a
    // load.
    lastOffsetY_ = offsetY;
    if (state() != RefreshState::Idle || !automaticallyRefresh_ || isHidden() || frame().y() == 0)
        return;
    ui::EdgeInsets inset = sv.contentInset();
    double content = sv.contentSize().height;
    double height = sv.bounds().height();
    if (inset.top + content <= height)
        return; // a short list loads more only when dragged
    // Loads once the footer is fully in view; once it is out of view again
    // (rows arrived, or the list went back up) the next arrival is a new pull.
    if (offsetY < content - height + kHeight * triggerPercent_ + inset.bottom - kHeight)
        pullSpent_ = false;
    else if (movingDown)
        beginPull();
}

// Handles the release of a drag, also when automaticallyRefresh_ is off. A short list loads if it
// was dragged up from its rest position, a longer one if it was let go at or past its end.
void RefreshAutoFooter::scrollViewDidChangeDragging(ui::ScrollView& sv)
{
    if (sv.isDragging()) {
        pullSpent_ = false; // a new drag is a new pull
        return;
    }
    if (state() != RefreshState::Idle || isHidden())
        return;
    ui::EdgeInsets inset = sv.contentInset();
    double content = sv.contentSize().height;
    double height = sv.bounds().height();
    double offsetY = sv.contentOffset().y;
    if (inset.top + content <= height) {
        if (offsetY > -inset.top) // dragged up
            beginPull();
    } else if (offsetY >= content + inset.bottom - height) {
        beginPull();
    }
}

// One load for each pull past the end: an empty answer while the same drag
// (or its fling) holds the footer in view asks nothing more.
void RefreshAutoFooter::beginPull()
{
    if (pullSpent_)
        return;
    // Stays set after the load ends; a new drag or the footer going out of view clears it.
    pullSpent_ = true;
    beginRefreshing();
}

// A tap does not consult pullSpent_, so it can ask again after an empty answer without a new drag.
void RefreshAutoFooter::touchesEnded(const ui::TouchSet&, const ui::Event&)
{
    if (state() == RefreshState::Idle)
        beginRefreshing();
}

void RefreshAutoFooter::setState(RefreshState next)
{
    if (state() == next)
        return;
    RefreshComponent::setState(next);
    // No inset work is needed here, since addInset() already made the room. The action goes
    // through the run loop even with no delay, so it is not called from inside the scroll
    // callback.
    if (next == RefreshState::Refreshing)
        runActionAfter(0);
}

// ---- attachment ------------------------------------------------------------------

namespace {
template <class T>
std::shared_ptr<T> findControl(const ui::ScrollView& sv)
{
    for (auto& sub : sv.subviews())
        if (auto c = std::dynamic_pointer_cast<T>(sub))
            return c;
    return nullptr;
}

} // namespace

// Replaces the present header. Passing the one already attached does not remove it first, and null
// just removes the old one. Index 0 puts the header behind the other subviews.
void setRefreshHeader(ui::ScrollView& scrollView, std::shared_ptr<RefreshHeader> header)
{
    if (auto old = refreshHeader(scrollView); old && old != header)
        old->removeFromSuperview();
    if (header)
        scrollView.insertSubview(header, 0);
}

std::shared_ptr<RefreshHeader> refreshHeader(const ui::ScrollView& scrollView)
{
    return findControl<RefreshHeader>(scrollView);
}

void setRefreshFooter(ui::ScrollView& scrollView, std::shared_ptr<RefreshComponent> footer)
{
    if (auto old = refreshFooter(scrollView); old && old != footer)
        old->removeFromSuperview();
    if (footer)
        scrollView.addSubview(footer);
}

// A control counts as the footer if it is a RefreshFooter directly on the scroll view; the first
// match is taken.
std::shared_ptr<RefreshComponent> refreshFooter(const ui::ScrollView& scrollView)
{
    return findControl<RefreshFooter>(scrollView);
}

} // namespace kit
