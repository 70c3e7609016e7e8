/*
 * Shows coupons either as three swipeable pages under a tab strip, or, when isForSelect is set, as
 * one list to choose from with a tip line and a footer button. loadCoupon requests a page,
 * applyPage turns the reply into row layouts, and the table callbacks read those layouts by page
 * number. In choice mode selectCoupons_ holds the picks apart from the rows, so they outlast a
 * refresh, and completeMethod posts them as a notification. Tabs and swipes meet in
 * tagsStatusManager, which loads a page when it comes to rest and is still empty.
 */
#include "app/orders/coupon/ZTCouponVC.h"

#include "app/orders/coupon/ZTCouponCell.h"
#include "app/orders/coupon/ZTCouponCellFrame.h"
#include "app/orders/coupon/ZTExchangeCouponVC.h"
#include "app/service/client/ZTStoreClient.h"
#include "app/service/entity/Money.h"
#include "app/service/entity/ZTCouponsEntity.h"
#include "app/shell/CodeScreens.h"
#include "app/shell/categories/UIButton+Qen.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/shell/views/RefreshControls.h"
#include "app/shell/views/TabStrip.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace {

// The y at which content starts under the navigation bar; the strip, the choice list's area and
// the tip line all hang from it.
constexpr double kBarBottom = 64;

double screenWidth() { return ui::Screen::main().applicationFrame().width(); }

// Coupons are the same when both have an id and the ids read alike.
bool sameCoupon(const ZTCouponEntity& a, const ZTCouponEntity& b) { return a.id && b.id && *a.id == *b.id; }

// Amounts are added and compared in whole fen, so float rounding can't build up in the total. A
// coupon without data counts as 0.
std::int64_t valueFen(const ZTCouponEntity& coupon) { return coupon.data ? entity::toFen(coupon.data->value) : 0; }

// Indexed by page number, like the tables, request types and row kinds further down; the order
// must stay the same in all of them.
const std::array<std::string_view, 3> kCellIdentifiers = {"LeftCouponCell", "MidCouponCell", "RightCouponCell"};
const std::array<std::string_view, 3> kTableIdentifiers = {"leftView", "midView", "rightView"};

} // namespace

ZTCouponVC::ZTCouponVC() = default;
ZTCouponVC::~ZTCouponVC() = default;

void ZTCouponVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Observed once, for as long as the screen lives, covered or not.
    exchangeObserver_.reset();
    // The callback holds the screen weakly, because a strong pointer would keep the screen alive
    // for as long as it is observed.
    std::weak_ptr<ZTCouponVC> weak = sharedAs<ZTCouponVC>();
    exchangeObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(ZTExchangeCouponVC::kExchangeCouponSuccessNotification), [weak](const fnd::Notification&) {
            if (auto self = weak.lock())
                self->exchangeCouponSuccess();
        });
}

// Builds the screen from an empty state, and the order matters. The bar must exist before its
// items are set, and createPages reads the bottom edge of the strip, so the strip comes first. The
// picks are cleared before the tip line shows their total, and loading starts last, when the
// tables are ready for a reply.
void ZTCouponVC::createUI()
{
    pages_ = {};
    selectCoupons_.clear();
    showNavigationBar(std::string(isForSelect ? kChoiceTitle : kBrowseTitle));
    createBarItems();
    if (!isForSelect)
        createSwitchView();
    createPages();
    if (isForSelect)
        createTipAndFooter();
    loadData();
}

void ZTCouponVC::createBarItems()
{
    auto self = sharedAs<ZTCouponVC>();
    std::shared_ptr<ui::Button> button;
    if (isForSelect) {
        button = ui::Button::make({0, 0, 60, 40});
        button->setTitle(std::string(kDoneTitle), ui::ControlState::Normal);
        button->titleLabel()->setFont(ui::Font::systemFont(14));
        button->setTitleColor(ZTCommonMethod::hexColor("808080", 1), ui::ControlState::Normal);
        button->setTitleEdgeInsets({0, 20, 0, 0});
        button->setIdentifier("couponDone");
        button->addTarget(self, &ZTCouponVC::completeMethod, ui::ControlEvent::TouchUpInside);
    } else {
        button = UIButtonQen::buttonItemWithNormalImage(ui::Image::named(kExchangeImage),
                                                        ui::Image::named(kExchangeHighlightedImage), self,
                                                        &ZTCouponVC::exchangeCouponView);
        button->setIdentifier("couponExchange");
    }
    // The negative space pulls the button 12 points closer to the screen edge.
    navigationbar()->setRightItems({ui::BarButtonItem::fixedSpace(-12), ui::BarButtonItem::withCustomView(button)});
}

void ZTCouponVC::createSwitchView()
{
    // The function hands the strip a normal and a selected image, both stretched from the left cap
    // that the strip passes in.
    auto strip = TabStrip::make(kBarBottom, screenWidth(), kTabTitles, [](double leftCap) {
        return std::pair{ui::Image::named(kTabImage).stretchable(leftCap, 0),
                         ui::Image::named(kTabSelectedImage).stretchable(leftCap, 0)};
    });
    switchView_ = strip.view;
    tabs_ = strip.tabs;
    auto self = sharedAs<ZTCouponVC>();
    for (const auto& tab : tabs_)
        tab->addTarget(self, &ZTCouponVC::selectMethod, ui::ControlEvent::TouchUpInside);
    view()->addSubview(switchView_);
}

// Makes the table for one page and records it in pages_. The page must be 0 to 2, as it indexes
// the arrays here unchecked. pages_ keeps a weak pointer only, so the caller has to add the
// returned table to a view to keep it alive.
std::shared_ptr<ui::TableView> ZTCouponVC::makeTable(int page, const ui::Rect& frame)
{
    auto table = ui::TableView::make(frame);
    auto self = sharedAs<ZTCouponVC>();
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    table->setBackgroundColor(ui::Color::clear());
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // An empty footer leaves 10 points under the last row, whose height includes no bottom margin.
    table->setTableFooterView(ui::View::make({0, 0, screenWidth(), 10}));
    table->setIdentifier(std::string(kTableIdentifiers[static_cast<std::size_t>(page)]));

    using Action = void (ZTCouponVC::*)();
    // Each table gets its own pair of member functions, chosen by page, so a pull on one table
    // loads that page.
    static constexpr std::array<Action, 3> refreshes = {&ZTCouponVC::leftRefresh, &ZTCouponVC::midRefresh,
                                                        &ZTCouponVC::rightRefresh};
    static constexpr std::array<Action, 3> loadMores = {&ZTCouponVC::leftLoadMore, &ZTCouponVC::midLoadMore,
                                                        &ZTCouponVC::rightLoadMore};
    RefreshControls::add(*table, self, refreshes[static_cast<std::size_t>(page)],
                         loadMores[static_cast<std::size_t>(page)], kRefreshFontSize);

    pages_[static_cast<std::size_t>(page)].table = table;
    return table;
}

// Lays the tables side by side in a paging scroll view. On a screen 320 wide, the browse pages
// start at x = 0, 320 and 640 in content 960 wide. Choice mode has one page, so there is nothing
// to swipe to.
void ZTCouponVC::createPages()
{
    const double W = screenWidth();
    const double viewWidth = view()->bounds().width();
    ui::Rect area;
    if (isForSelect)
        area = {0, kBarBottom, viewWidth, ui::Screen::main().bounds().height() - kBarBottom - kFooterHeight};
    else
        // From the strip down to the bottom: no bar is below.
        area = {0, switchView_->frame().maxY(), viewWidth, contentArea().maxY() - switchView_->frame().maxY()};
    baseView_ = ui::ScrollView::make(area);
    baseView_->setPagingEnabled(true);
    baseView_->setShowsHorizontalScrollIndicator(false);
    baseView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(sharedAs<ZTCouponVC>()));
    baseView_->setIdentifier("baseView");
    baseView_->setContentSize({isForSelect ? W : 3 * W, area.height()});
    if (isForSelect) {
        // The table starts kTipHeight lower because the tip line covers the top of this area.
        baseView_->addSubview(makeTable(0, {0, kTipHeight, W, area.height() - kTipHeight}));
    } else {
        for (int page = 0; page < 3; ++page)
            baseView_->addSubview(makeTable(page, {W * page, 0, W, area.height()}));
    }
    view()->addSubview(baseView_);
}

// Adds the parts that choice mode alone has. The tip label must be made before resetTipLabel is
// called, since that does nothing without it.
void ZTCouponVC::createTipAndFooter()
{
    const double W = screenWidth();
    tipLabel_ = ui::Label::make({0, kBarBottom, W, kTipHeight});
    tipLabel_->setFont(ui::Font::systemFont(14));
    tipLabel_->setTextAlignment(ui::TextAlignment::Center);
    tipLabel_->setTextColor(ZTCommonMethod::hexColor(kAccentColor, 1));
    tipLabel_->setBackgroundColor(ZTCommonMethod::hexColor("f6ecc3", 0.7f));
    view()->addSubview(tipLabel_);
    resetTipLabel(totalFen());

    const double H = ui::Screen::main().bounds().height();
    footerView_ = ui::View::make({0, H - kFooterHeight, W, kFooterHeight});
    footerView_->setBackgroundColor(ui::Color::rgb(240, 240, 240));
    auto button = ui::Button::make(footerView_->bounds());
    button->setBackgroundImage(ui::Image::named(kFooterImage).stretchable(1, 10), ui::ControlState::Normal);
    button->setBackgroundImage(ui::Image::named(kFooterHighlightedImage).stretchable(1, 10),
                               ui::ControlState::Highlighted);
    button->setTitle(std::string(kExchangeTitle), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(14));
    button->setTitleColor(ZTCommonMethod::hexColor(kAccentColor, 1), ui::ControlState::Normal);
    button->addTarget(sharedAs<ZTCouponVC>(), &ZTCouponVC::exchangeCouponView, ui::ControlEvent::TouchUpInside);
    footerView_->addSubview(button);
    view()->addSubview(footerView_);
}

// Loads the first page only; the others wait until they are scrolled to. The flag lets mark()
// apply the ids in select_coupon_ids to the first reply.
void ZTCouponVC::loadData()
{
    isFirstLoad_ = true;
    loadCoupon(0, false);
}

// Null for a page out of range, or when its table was not made or is gone.
std::shared_ptr<ui::TableView> ZTCouponVC::pageTable(int page) const
{
    if (page < 0 || page >= static_cast<int>(pages_.size()))
        return nullptr;
    return pages_[static_cast<std::size_t>(page)].table.lock();
}

// Requests one batch of a page: from the start for a refresh, otherwise from the number of rows
// already held. Choice mode has page 0 only, and a page outside the mode's range is ignored.
void ZTCouponVC::loadCoupon(int page, bool isRefresh)
{
    if (page < 0 || page >= (isForSelect ? 1 : 3))
        return;
    static constexpr std::array<std::string_view, 3> kTypes = {ZTStoreClient::kCouponsNotUsed,
                                                               ZTStoreClient::kCouponsUsed,
                                                               ZTStoreClient::kCouponsExpired};
    const std::string_view type = isForSelect ? ZTStoreClient::kCouponsCanUse : kTypes[static_cast<std::size_t>(page)];
    Page& p = pages_[static_cast<std::size_t>(page)];
    // The request takes a 32-bit offset, so the row count is capped before the cast.
    const auto skip = isRefresh ? 0 : static_cast<std::int32_t>(std::min<std::size_t>(p.frames.size(), INT32_MAX));
    // Starting from the top outdates requests still under way for this page. Say a load-more
    // leaves with generation 4 and a refresh then raises it to 5: the late reply finds 4 against
    // 5, and its rows are dropped instead of landing in the new list.
    if (skip == 0)
        ++p.generation;
    const std::uint64_t generation = p.generation;
    std::weak_ptr<ZTCouponVC> weak = sharedAs<ZTCouponVC>();
    // Gives the screen if it is alive and the page's generation still matches, otherwise null.
    auto current = [weak, page, generation]() -> std::shared_ptr<ZTCouponVC> {
        auto self = weak.lock();
        return self && self->pages_[static_cast<std::size_t>(page)].generation == generation ? self : nullptr;
    };
    ZTStoreClient::requestForGetCouponsWithType(
        type, kLimit, skip,
        [weak, current, page, isRefresh](std::shared_ptr<ZTCouponsEntity> reply) {
            // An outdated reply adds no rows but still stops the control that started it: the
            // header for a refresh, the footer for a load-more.
            if (auto self = current())
                self->applyPage(page, isRefresh, reply);
            else if (auto stale = weak.lock())
                stale->endRefreshing(page, isRefresh, !isRefresh);
        },
        [weak, page](const fnd::Error&) {
            // A failure leaves the rows as they are and stops both controls, whichever one asked.
            if (auto self = weak.lock())
                self->endRefreshing(page, true, true);
        });
}

void ZTCouponVC::endRefreshing(int page, bool header, bool footer)
{
    if (auto table = pageTable(page))
        RefreshControls::endRefreshing(*table, header, footer);
}

// Turns a reply into row layouts, replacing the list on a refresh and appending to it otherwise. A
// null reply adds nothing, so after a refresh the list is then empty.
void ZTCouponVC::applyPage(int page, bool isRefresh, const std::shared_ptr<ZTCouponsEntity>& reply)
{
    Page& p = pages_[static_cast<std::size_t>(page)];
    if (isRefresh)
        p.frames.clear();
    static constexpr std::array<int, 3> kKinds = {ZTCouponCellFrame::kNotUsed, ZTCouponCellFrame::kUsed,
                                                  ZTCouponCellFrame::kExpired};
    const int kind = isForSelect ? ZTCouponCellFrame::kChoice : kKinds[static_cast<std::size_t>(page)];
    if (reply) {
        for (const auto& coupon : reply->coupons) {
            // Null coupons are left out here, so each stored layout has a coupon; mark() and
            // choose() dereference it without a check.
            if (!coupon)
                continue;
            auto frame = std::make_shared<ZTCouponCellFrame>();
            frame->setCouponEntity(coupon);
            frame->couponType = kind;
            // New layouts start unmarked, so the choice is worked out again from selectCoupons_
            // for each one.
            if (isForSelect)
                mark(*frame);
            p.frames.push_back(std::move(frame));
        }
    }
    if (isForSelect) {
        resetTipLabel(totalFen());
        // Cleared after the first reply, so a later refresh doesn't bring back a pre-chosen coupon
        // that the user has since deselected.
        isFirstLoad_ = false;
    }
    if (auto table = pageTable(page))
        table->reloadData();
    endRefreshing(page, true, true);
}

// Decides whether a new row shows as chosen. On the first load a coupon whose id is in
// select_coupon_ids also joins selectCoupons_; afterwards only membership there counts. Coupons
// are matched by id, not by pointer, because each reply brings new objects. One without an id
// matches nothing and stays unmarked.
void ZTCouponVC::mark(ZTCouponCellFrame& frame)
{
    const auto& coupon = frame.couponEntity();
    frame.isSelected = false;
    auto chosen = [&] {
        return std::any_of(selectCoupons_.begin(), selectCoupons_.end(),
                           [&](const auto& c) { return sameCoupon(*c, *coupon); });
    };
    const bool preChosen = isFirstLoad_ && coupon->id &&
                           std::find(select_coupon_ids.begin(), select_coupon_ids.end(), *coupon->id) !=
                               select_coupon_ids.end();
    // Pre-chosen coupons skip the maximum; one listed twice counts once.
    if (preChosen && !chosen())
        selectCoupons_.push_back(coupon);
    frame.isSelected = preChosen || chosen();
}

// The amount already in use plus the value of each pick: with current_use 5 and picks of 10 and 20
// yuan the result is 3500 fen.
std::int64_t ZTCouponVC::totalFen() const
{
    std::int64_t total = entity::toFen(current_use);
    for (const auto& coupon : selectCoupons_)
        total += valueFen(*coupon);
    return total;
}

void ZTCouponVC::resetTipLabel(std::int64_t total)
{
    // Browse mode makes no tip label.
    if (!tipLabel_)
        return;
    tipLabel_->setText("最多抵用" + entity::fenText(entity::toFen(max_coupon)) + "元（已选" + entity::fenText(total) +
                       "元）");
}

// Toggles the coupon in a row of the choice list. The limit is compared with the total before the
// new coupon is added: with a maximum of 50 and 40 chosen, a coupon of 20 is accepted and brings
// the total to 60, and the next one is refused. A row out of range is ignored.
void ZTCouponVC::choose(int row)
{
    Frames& frames = pages_[0].frames;
    if (row < 0 || static_cast<std::size_t>(row) >= frames.size())
        return;
    ZTCouponCellFrame& frame = *frames[static_cast<std::size_t>(row)];
    const auto& coupon = frame.couponEntity();
    std::int64_t total = totalFen();
    auto found = std::find_if(selectCoupons_.begin(), selectCoupons_.end(),
                              [&](const auto& c) { return sameCoupon(*c, *coupon); });
    if (found != selectCoupons_.end()) {
        frame.isSelected = false;
        // Subtracts the value of the stored pick, the one totalFen() counted, and does so before
        // erase makes the iterator invalid.
        total -= valueFen(**found);
        selectCoupons_.erase(found);
    } else if (total < entity::toFen(max_coupon)) {
        frame.isSelected = true;
        selectCoupons_.push_back(coupon);
        total += valueFen(*coupon);
    } else {
        // A refused tap changes neither the row nor the total, so it returns before the redraw.
        showTips("最多可抵用" + entity::fenText(entity::toFen(max_coupon)) + "元");
        return;
    }
    // Redraws just this row, so that its cell picks up the new isSelected.
    if (auto table = leftView())
        table->reloadRows({{0, row}}, ui::TableViewRowAnimation::None);
    resetTipLabel(total);
}

// The tab's tag is its page number. Nothing is loaded here: when the animated scroll ends,
// tagsStatusManager loads the page if it is empty.
void ZTCouponVC::selectMethod(ui::Control& sender)
{
    const int index = sender.tag();
    if (index < 0 || index >= static_cast<int>(tabs_.size()) || !baseView_)
        return;
    selectTab(index);
    baseView_->setContentOffset({screenWidth() * index, 0}, true);
}

void ZTCouponVC::selectTab(int index) { TabStrip::select(tabs_, index); }

// Brings the tabs and data in line with the page at rest. It does nothing while a finger or
// momentum still moves the view, or in choice mode, which has no tabs.
void ZTCouponVC::tagsStatusManager()
{
    if (isForSelect || !baseView_ || baseView_->isDragging() || baseView_->isDecelerating() || baseView_->isTracking())
        return;
    // Offset 640 on a screen 320 wide gives page 2; an offset short of that, such as 600, rounds
    // down to 1.
    const double page = std::floor(baseView_->contentOffset().x / screenWidth());
    // Written as a negated range so that a NaN, from 0 divided by a zero width, is turned away
    // too.
    if (!(page >= 0 && page <= 2))
        return;
    const int index = static_cast<int>(page);
    selectTab(index);
    // A page that holds rows is not loaded again, while one with no rows is asked for each time
    // the scroll comes to rest on it.
    if (pages_[static_cast<std::size_t>(index)].frames.empty())
        loadCoupon(index, true);
}

void ZTCouponVC::scrollViewDidEndDecelerating(ui::ScrollView& scrollView)
{
    // The tables share this delegate, so scrolling inside one of them must not be taken for a page
    // change.
    if (&scrollView == baseView_.get())
        tagsStatusManager();
}

void ZTCouponVC::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate)
{
    // If the view goes on gliding, scrollViewDidEndDecelerating takes over once it stops.
    if (&scrollView == baseView_.get() && !willDecelerate)
        tagsStatusManager();
}

void ZTCouponVC::scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView)
{
    if (&scrollView == baseView_.get())
        tagsStatusManager();
}

// Posts the picks, possibly none, before leaving the screen, so listeners get them while it still
// exists.
void ZTCouponVC::completeMethod()
{
    fnd::NotificationCenter::defaultCenter().post(kSelectCouponNotification, this, selectCoupons_);
    backToSuperviewAction();
}

// Reloads page 0, the unused coupons or the choice list, from the start. Picks made so far are
// kept, as mark() finds them again by id.
void ZTCouponVC::exchangeCouponSuccess() { loadCoupon(0, true); }

void ZTCouponVC::exchangeCouponView()
{
    if (auto nav = navigationController())
        nav->pushViewController(std::make_shared<ZTExchangeCouponVC>(), true);
}

// Tells which page a callback's table belongs to by comparing addresses; -1 if it is none of them.
int ZTCouponVC::pageOf(const ui::TableView& table) const
{
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].table.lock().get() == &table)
            return static_cast<int>(i);
    return -1;
}

int ZTCouponVC::numberOfRows(ui::TableView& table, int)
{
    const int page = pageOf(table);
    return page < 0 ? 0 : static_cast<int>(frames(page).size());
}

std::shared_ptr<ui::TableViewCell> ZTCouponVC::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    // An unknown table falls back to page 0, because -1 can't index the identifiers.
    const int page = std::max(0, pageOf(table));
    const std::string identifier(kCellIdentifiers[static_cast<std::size_t>(page)]);
    auto cell = table.dequeueReusableCellAs<ZTCouponCell>(identifier);
    if (!cell)
        cell = std::make_shared<ZTCouponCell>(ui::TableViewCellStyle::Default, identifier);
    // A negative row becomes a huge unsigned number, so the single size check below rejects it
    // too.
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < frames(page).size())
        cell->setCellFrame(frames(page)[row]);
    return cell;
}

double ZTCouponVC::heightForRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    const int page = pageOf(table);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // The height was fixed when the layout was made; an unknown table or row gets 0.
    return page >= 0 && row < frames(page).size() ? frames(page)[row]->cellHeight : 0;
}

void ZTCouponVC::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    // Rows react to taps in choice mode only; browsing is read-only.
    if (isForSelect && pageOf(table) == 0)
        choose(indexPath.row);
}

// Registers both coupon screens under their class names, which ties those names to the types for
// CodeScreens.
void registerCouponScreens()
{
    CodeScreens::registerClass<ZTCouponVC>(ZTCouponVC::kClassName);
    CodeScreens::registerClass<ZTExchangeCouponVC>(ZTExchangeCouponVC::kClassName);
}
