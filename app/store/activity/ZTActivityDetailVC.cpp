/*
 * Fetches the rounds, then builds from the reply three paged scroll views with a tab bar over
 * them. The page index 0 to 2 ties everything together: the same slot of the pages, tabs,
 * count-downs and strips belongs to the same round. Taps only start a scroll; the scroll callbacks
 * then move the indicator, clear the tabs and select one again at rest. Both buyers' tables use
 * this object as data source and delegate and are told apart by their tags.
 */
#include "app/store/activity/ZTActivityDetailVC.h"

#include "app/partner/ZTWebViewVC.h"
#include "app/service/ZTConfig.h"
#include "app/service/client/ZTStoreClient.h"
#include "app/service/entity/ZTActivityDetailEntity.h"
#include "app/shell/categories/UILabel+ZTAddition.h"
#include "app/shell/kit/RWActionSheet.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/store/ZTCountDown.h"
#include "app/store/home/StoreHomeMetrics.h"
#include "app/store/home/ZTLuckyListCell.h"
#include "app/store/home/ZTStoreCell.h"
#include "app/store/home/ZTStoreActivity.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"

#include <cmath>

namespace {

using StoreHomeMetrics::S;
using StoreHomeMetrics::W;

constexpr double kHelpSize = 30;
constexpr double kHelpSpace = -12;
constexpr double kTabFontSize = 14;
constexpr std::string_view kTabColor = "333333";
constexpr std::string_view kTabSelectedColor = "ffffff";
constexpr std::string_view kSloganColor = "8c8c8c";
constexpr std::string_view kNoticeColor = "aeaeae";
constexpr std::string_view kBuyerTitleColor = "333333";
constexpr double kSloganFontSize = 12;
constexpr double kNoticeFontSize = 14;
constexpr double kBuyerTitleFontSize = 14;
// The activity block of a page, from its top.
constexpr ui::Rect kCountdownFrame{5, 20, 100, 30};
constexpr double kStripY = 50;
constexpr double kStripHeight = 115;
// The strip's bottom, 50 + 115. The buyers' bar starts 10 below it at 175 and the table right
// under the bar, at 175 + 40 = 215, so a change to one of these values has to be carried through
// the others.
constexpr double kBlockHeight = 165;
constexpr double kNoticeY = 90;
constexpr double kNoticeHeight = 30;
constexpr double kBuyerBarY = 175;
constexpr double kBuyerBarHeight = 40;
constexpr double kTableY = 215;

} // namespace

ZTActivityDetailVC::ZTActivityDetailVC() = default;

ZTActivityDetailVC::~ZTActivityDetailVC()
{
    // The strips' count-downs too: none ticks for a page that is gone.
    for (const auto& countdown : countdowns_)
        if (countdown)
            countdown->stopTimer();
    // A page without its round leaves its slots null here, and so does a load that failed or has
    // not answered.
    for (const auto& strip : strips_)
        if (strip && strip->countdown())
            strip->countdown()->stopTimer();
}

double ZTActivityDetailVC::barHeight() { return static_cast<float>(S() * 55 / 375); }

std::string ZTActivityDetailVC::guideURL() { return ZTConfig::webAddress(kGuidePath); }

void ZTActivityDetailVC::createUI()
{
    setTitle(std::string(kTitle));
    helpButton_ = ui::Button::make({0, 0, kHelpSize, kHelpSize});
    helpButton_->setImage(ZTCommonMethod::imageNamed(kHelpImage), ui::ControlState::Normal);
    helpButton_->setImage(ZTCommonMethod::imageNamed(kHelpHighlightedImage), ui::ControlState::Highlighted);
    helpButton_->addTarget(sharedAs<ZTActivityDetailVC>(), &ZTActivityDetailVC::showStrategyView,
                           ui::ControlEvent::TouchUpInside);
    navigationItem()->setRightBarButtonItems(
        {ui::BarButtonItem::fixedSpace(kHelpSpace), ui::BarButtonItem::withCustomView(helpButton_)});
    loadData();
}

void ZTActivityDetailVC::loadData()
{
    // The request can outlast the page. A weak reference lets the page go in the meantime, and the
    // late reply is then ignored.
    std::weak_ptr<ZTActivityDetailVC> weak = sharedAs<ZTActivityDetailVC>();
    ZTStoreClient::requestForGetActivityDetail(
        [weak](std::shared_ptr<ZTActivityDetailEntity> reply) {
            auto self = weak.lock();
            if (!self || !reply)
                return;
            // The order matters: the create methods for the pages read detailEntity_ without
            // checking it, and createTopView takes its position from the baseView_ that
            // createContent makes.
            self->detailEntity_ = std::move(reply);
            self->createContent();
            self->createTopView();
        },
        [](const fnd::Error&) {});
}

// Each part is guarded on its own, so another call adds what is missing but does not refresh a
// page that exists. The base view comes first because makePage adds to it and takes its size from
// it.
void ZTActivityDetailVC::createContent()
{
    if (!baseView_) {
        const double width = W();
        // No bar: the pages lie below the status bar.
        baseView_ = ui::ScrollView::make(belowStatusBar());
        baseView_->setIdentifier("activityPages");
        baseView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(sharedAs<ZTActivityDetailVC>()));
        baseView_->setBounces(false);
        baseView_->setPagingEnabled(true);
        baseView_->setShowsHorizontalScrollIndicator(false);
        baseView_->setContentSize({3 * width, baseView_->bounds().height()});
        // Opens on page 1, the current round. Neither the indicator nor the tabs exist yet on the
        // first load, so createTopView sets their matching start state itself.
        baseView_->setContentOffset({width, 0});
        view()->addSubview(baseView_);
    }
    if (!pages_[kLastPage])
        createLeftView();
    if (!pages_[kCurrentPage])
        createMidView();
    if (!pages_[kNextPage])
        createRightView();
}

// Has to run before the notice, the activity block or the buyers are added, since those use the
// page's slot unchecked. At a width of 375 page 2 starts at x = 750; its top is lowered by the tab
// bar's height, so the bar covers none of it.
std::shared_ptr<ui::ScrollView> ZTActivityDetailVC::makePage(int index)
{
    const auto size = baseView_->bounds().size;
    auto page = ui::ScrollView::make({W() * index, barHeight(), size.width, size.height});
    baseView_->addSubview(page);
    pages_[static_cast<std::size_t>(index)] = page;
    return page;
}

// The activity must not be null; the callers test it first. A missing start or end time is passed
// on as empty text.
void ZTActivityDetailVC::addActivityBlock(int index, const std::shared_ptr<ZTActivityEntity>& activity,
                                          std::string_view tip)
{
    const auto& page = pages_[static_cast<std::size_t>(index)];
    const double width = W();

    auto countdown = ZTCountDown::make();
    countdown->setFrame(kCountdownFrame);
    countdown->showActivityTimes(activity->start_time.value_or(""), activity->end_time.value_or(""));
    page->addSubview(countdown);
    countdowns_[static_cast<std::size_t>(index)] = countdown;

    auto slogan = ZTAddition::labelWithFont(kSloganFontSize, kSloganColor);
    // Ends 5 points before the right edge (width - 105 + 100), mirroring the count-down's margin
    // of 5 on the left.
    slogan->setFrame({width - 105, 20, 100, 30});
    slogan->setTextAlignment(ui::TextAlignment::Right);
    slogan->setText(std::string(kSlogan));
    page->addSubview(slogan);

    auto strip = ZTStoreActivity::make({0, kStripY, width, kStripHeight});
    strip->setActivity(activity);
    strip->setParentVC(sharedAs<ZTActivityDetailVC>());
    strip->setShowTip(std::string(tip));
    page->addSubview(strip);
    strips_[static_cast<std::size_t>(index)] = strip;

    // Covers the block alone. addBuyers sets a taller size afterwards, so it has to run second;
    // the other way round this line would cut the page back to 165.
    page->setContentSize({width, kBlockHeight});
}

void ZTActivityDetailVC::addNoticeLabel(int index, std::string text)
{
    auto label = ZTAddition::labelWithFont(kNoticeFontSize, kNoticeColor);
    label->setFrame({0, kNoticeY, W(), kNoticeHeight});
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(std::move(text));
    pages_[static_cast<std::size_t>(index)]->addSubview(label);
}

void ZTActivityDetailVC::addBuyers(int index, const ZTActivityEntity& activity, int tag)
{
    // Without buyers neither bar nor table is made, and the page keeps the content height of its
    // activity block.
    if (activity.user_secbuy_infos.empty())
        return;
    const auto& page = pages_[static_cast<std::size_t>(index)];
    const double width = W();

    auto bar = ui::View::make({0, kBuyerBarY, width, kBuyerBarHeight});
    bar->setBackgroundColor(ui::Color::white());
    // The divisor matches the four entries of kBuyerTitles; another title would need another
    // column here.
    const double column = width / 4;
    for (std::size_t i = 0; i < kBuyerTitles.size(); ++i) {
        auto label = ZTAddition::labelWithFont(kBuyerTitleFontSize, kBuyerTitleColor);
        label->setFrame({column * static_cast<double>(i), 0, column, kBuyerBarHeight});
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setText(std::string(kBuyerTitles[i]));
        bar->addSubview(label);
    }
    page->addSubview(bar);

    // A page starts under the tab bar: the list ends at the pages' bottom,
    // where no bar takes room.
    const double tableHeight = baseView_->bounds().height() - kTableY - S() * 55 / 375;
    // With a base view 647 high and S = 375 the height is 647 - 215 - 55 = 377. The table then
    // ends at 592 within the page, and as the page itself starts at 55, that is the base view's
    // bottom edge, 647.
    auto table = ui::TableView::make({0, kTableY, width, tableHeight});
    // Set before the data source, because numberOfRows and cellForRow find their round through
    // this tag. A table with any other tag would report no rows.
    table->setTag(tag);
    table->setBackgroundColor(ui::Color::clear());
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    auto self = sharedAs<ZTActivityDetailVC>();
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    page->addSubview(table);
    // The table's end is the end of the content. That is less than the page's own height, so the
    // rows scroll inside the table and not with the page.
    page->setContentSize({width, table->frame().maxY()});
}

void ZTActivityDetailVC::createLeftView()
{
    makePage(kLastPage);
    const auto& last = detailEntity_->last_activity;
    if (!last) {
        addNoticeLabel(kLastPage, fnd::replaceAll(kMoreFormat, "%@", RWActionSheet::editionName()));
        return;
    }
    addActivityBlock(kLastPage, last, ZTStoreCell::kOtherTip);
    // Needs the strip that addActivityBlock has just put in this slot.
    strips_[kLastPage]->setIsCanTap(false);
    addBuyers(kLastPage, *last, kLastTableTag);
}

void ZTActivityDetailVC::createMidView()
{
    makePage(kCurrentPage);
    const auto& current = detailEntity_->current_activity;
    // Without a current round its page reads like a missing next one.
    if (!current) {
        addNoticeLabel(kCurrentPage, std::string(kNoRound));
        return;
    }
    addActivityBlock(kCurrentPage, current, ZTStoreCell::tipFor(current.get()));
    addBuyers(kCurrentPage, *current, kCurrentTableTag);
}

void ZTActivityDetailVC::createRightView()
{
    makePage(kNextPage);
    const auto& next = detailEntity_->next_activity;
    if (!next) {
        addNoticeLabel(kNextPage, std::string(kNoRound));
        return;
    }
    // No buyers are added for this round, and roundOf has no tag for it: a table here would need a
    // new tag and a new case there.
    addActivityBlock(kNextPage, next, ZTStoreCell::kOtherTip);
}

void ZTActivityDetailVC::createTopView()
{
    if (topView_)
        return;
    const double width = W();
    const double third = width / 3;
    const double B = barHeight();
    // Shares the base view's top, so it fills exactly the band that the pages leave free. It is
    // added to the view after the base view and therefore lies over it.
    topView_ = ui::View::make({0, baseView_ ? baseView_->frame().y() : belowStatusBar().y(), width, B});
    topView_->setBackgroundColor(ui::Color::white());

    const auto image = ZTCommonMethod::imageNamed(kIndicatorImage);
    const auto size = image.size();
    indicator_ = ui::ImageView::make(image);
    // Scales the image to a third of the width and keeps its proportions: at a width of 375, an
    // image of 250 by 110 becomes 125 by 55. An image without width would divide by zero, so it
    // gets height 0.
    indicator_->setFrame({third, 0, third, size.width > 0 ? third * size.height / size.width : 0});
    indicator_->setTag(kIndicatorTag);
    // Added before the tabs, so that their titles are drawn over it; their clear background lets
    // it show through.
    topView_->addSubview(indicator_);

    auto self = sharedAs<ZTActivityDetailVC>();
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        auto tab = ui::Button::make({third * static_cast<double>(i), 0, third, B});
        // The tag is the page index that tapMethod turns into an offset.
        tab->setTag(static_cast<int>(i));
        tab->setBackgroundColor(ui::Color::clear());
        tab->setTitle(std::string(kTabTitles[i]), ui::ControlState::Normal);
        tab->titleLabel()->setFont(ui::Font::systemFont(kTabFontSize));
        tab->setTitleColor(ZTCommonMethod::hexColor(kTabColor, 1), ui::ControlState::Normal);
        tab->setTitleColor(ZTCommonMethod::hexColor(kTabSelectedColor, 1), ui::ControlState::Selected);
        tab->addTarget(self, &ZTActivityDetailVC::tapMethod, ui::ControlEvent::TouchUpInside);
        topView_->addSubview(tab);
        tabs_[i] = tab;
    }
    // No scroll has ended yet that could select a tab, so the one of the opening page is selected
    // by hand.
    tabs_[kCurrentPage]->setSelected(true);
    view()->addSubview(topView_);
}

// Does not touch the selection itself: the scroll clears it, and the end of the animation sets it.
// At a width of 375 tab 2 scrolls to x = 750. A tag outside 0 to 2 is ignored.
void ZTActivityDetailVC::tapMethod(ui::Control& sender)
{
    const int index = sender.tag();
    if (baseView_ && index >= kLastPage && index <= kNextPage)
        baseView_->setContentOffset({W() * index, 0}, true);
}

// Selects the one tab with this index and clears the others; an index that fits none, such as -1,
// clears them all. Before the tab bar is built the slots are null and skipped.
void ZTActivityDetailVC::selectTab(int index)
{
    for (std::size_t i = 0; i < tabs_.size(); ++i)
        if (tabs_[i])
            tabs_[i]->setSelected(static_cast<int>(i) == index);
}

void ZTActivityDetailVC::buttonStatusManager()
{
    if (!baseView_ || baseView_->isDragging() || baseView_->isDecelerating() || baseView_->isTracking())
        return;
    // The fraction is cut, not rounded: at a width of 375 an offset of 750 gives page 2, but 749
    // gives page 1.
    const double page = std::trunc(baseView_->contentOffset().x / W());
    if (page >= kLastPage && page <= kNextPage)
        selectTab(static_cast<int>(page));
}

void ZTActivityDetailVC::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    // The buyers' tables have the same delegate, so their scrolling must not move the indicator or
    // clear the tabs.
    if (&scrollView != baseView_.get())
        return;
    if (indicator_) {
        auto frame = indicator_->frame();
        // Three page widths map onto three tabs: at a width of 375, offset 375 puts the indicator
        // at 125, the left edge of the middle tab.
        frame.origin.x = scrollView.contentOffset().x / 3;
        indicator_->setFrame(frame);
    }
    // No tab is selected while the pages move. Each way a scroll can end therefore has to reach
    // buttonStatusManager, or the tabs would stay cleared.
    selectTab(-1);
}

void ZTActivityDetailVC::scrollViewDidEndDecelerating(ui::ScrollView& scrollView)
{
    if (&scrollView == baseView_.get())
        buttonStatusManager();
}

void ZTActivityDetailVC::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate)
{
    // Still moving: the end of the deceleration settles it.
    if (&scrollView == baseView_.get() && !willDecelerate)
        buttonStatusManager();
}

// Ends the scroll that a tab starts, which has neither a drag nor a deceleration to report its
// end.
void ZTActivityDetailVC::scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView)
{
    if (&scrollView == baseView_.get())
        buttonStatusManager();
}

std::shared_ptr<ZTActivityEntity> ZTActivityDetailVC::roundOf(const ui::TableView& table) const
{
    if (!detailEntity_)
        return nullptr;
    switch (table.tag()) {
    case kLastTableTag:
        return detailEntity_->last_activity;
    case kCurrentTableTag:
        return detailEntity_->current_activity;
    default:
        return nullptr;
    }
}

int ZTActivityDetailVC::numberOfRows(ui::TableView& table, int)
{
    const auto round = roundOf(table);
    return round ? static_cast<int>(round->user_secbuy_infos.size()) : 0;
}

// A reused cell still carries its former row, so background and entity are set on every call. A
// row beyond the buyers gets a null entity rather than leaving the old one in place.
std::shared_ptr<ui::TableViewCell> ZTActivityDetailVC::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    const std::string identifier(table.tag() == kLastTableTag ? kLastCell : kCurrentCell);
    auto cell = table.dequeueReusableCellAs<ZTLuckyListCell>(identifier);
    if (!cell)
        cell = std::make_shared<ZTLuckyListCell>(identifier);
    cell->contentView()->setBackgroundColor(indexPath.row % 2 == 1 ? ui::Color::white()
                                                                   : ui::Color::white(0.8, 0.4));
    const auto round = roundOf(table);
    const auto row = static_cast<std::size_t>(indexPath.row);
    cell->setInfoEntity(round && row < round->user_secbuy_infos.size() ? round->user_secbuy_infos[row] : nullptr);
    return cell;
}

double ZTActivityDetailVC::heightForRow(ui::TableView&, const ui::IndexPath&) { return kRowHeight; }

void ZTActivityDetailVC::showStrategyView()
{
    auto guide = std::make_shared<ZTWebViewVC>();
    guide->setShowTitle(std::string(kGuideTitle));
    guide->setShowURL(guideURL());
    if (auto nav = navigationController())
        nav->pushViewController(std::move(guide), true);
}
