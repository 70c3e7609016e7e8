/*
 * Runs a screen of three paged lists, each filled page by page from the store client. The array
 * tabs_ holds per tab the row frames, the table and a request generation, and one index ties
 * together the tab button, the pager page, the status code and the cell identifier. Scrolling that
 * comes to rest leads through endedScrolling to tagsStatusManager, which selects the tab and asks
 * for its rows if it has none. Answers pass a generation check in loadCloudRecords before
 * applyPage changes the rows, and the table callbacks read those rows back through tabOf and
 * frames.
 */
#include "app/cloudbuy/ZTMyCloudbuyVC.h"

#include "app/cloudbuy/ZTCloudCodeDetailVC.h"
#include "app/cloudbuy/ZTReceivePrizeVC.h"
#include "app/cloudbuy/ZTUserCloudbuyCell.h"
#include "app/cloudbuy/ZTUserCloudbuyCellFrame.h"
#include "app/orders/RWPayFunction.h"
#include "app/service/client/ZTStoreClient.h"
#include "app/service/entity/ZTUserCloudbuyRecordsEntity.h"
#include "app/shell/CodeScreens.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/shell/views/ClearTableEnds.h"
#include "app/shell/views/FrameRows.h"
#include "app/shell/views/RefreshControls.h"
#include "app/shell/views/TabStrip.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <climits>
#include <string>

namespace {

double screenWidth() { return ui::Screen::main().applicationFrame().width(); }

} // namespace

ZTMyCloudbuyVC::ZTMyCloudbuyVC() = default;
ZTMyCloudbuyVC::~ZTMyCloudbuyVC() = default;

void ZTMyCloudbuyVC::createUI()
{
    auto& center = fnd::NotificationCenter::defaultCenter();
    // Weak, so that the observers' closures don't keep the screen alive.
    std::weak_ptr<ZTMyCloudbuyVC> weak = sharedAs<ZTMyCloudbuyVC>();
    auto reload = [weak](const fnd::Notification&) {
        if (auto self = weak.lock())
            self->refreshContent();
    };
    awardObserver_ = center.addObserver(std::string(ZTReceivePrizeVC::kAwardSuccessNotification), reload);
    payObserver_ = center.addObserver(std::string(RWPayFunction::kCloudbuyPaySuccessNotification), reload);

    setTitle(std::string(kTitle));
    view()->setBackgroundColor(ui::Color::white());
    // Has to come before the first request, which already raises a generation in this array.
    tabs_ = {};
    // Asked before the lists exist; the answer lands after them.
    loadData();

    auto strip = TabStrip::make(belowStatusBar().y(), screenWidth(), kTabTitles, [](double leftCap) {
        return std::pair{ZTCommonMethod::imageNamed(TabStrip::kLineImage),
                         ZTCommonMethod::imageNamed(TabStrip::kSelectedLineImage).stretchable(leftCap, 0)};
    });
    switchView_ = strip.view;
    buttons_ = strip.tabs;
    static constexpr std::array<std::string_view, 3> identifiers = {"allTab", "runningTab", "announcedTab"};
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setIdentifier(std::string(identifiers[i]));
        buttons_[i]->addTarget(sharedAs<ZTMyCloudbuyVC>(), &ZTMyCloudbuyVC::selectMethod,
                               ui::ControlEvent::TouchUpInside);
    }
    view()->addSubview(switchView_);
    createPager();
}

// Needs switchView_ to be set, since the pager begins at its lower edge. With bounds 568 high and
// a strip ending at 60, the area starts at 60 and is 508 high.
void ZTMyCloudbuyVC::createPager()
{
    // From the strip to the bottom: no bar is shown, so none takes room there.
    const ui::Rect bounds = view()->bounds();
    const double top = switchView_->frame().maxY();
    const ui::Rect area{bounds.x(), top, bounds.width(), bounds.maxY() - top};
    auto self = sharedAs<ZTMyCloudbuyVC>();
    baseView_ = ui::ScrollView::make(area);
    baseView_->setPagingEnabled(true);
    baseView_->setShowsHorizontalScrollIndicator(false);
    baseView_->setContentSize({3 * area.width(), area.height()});
    // The tables below get this same object as delegate, so scroll callbacks arrive from them as
    // well as from the pager; endedScrolling tells them apart by address.
    baseView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    baseView_->setIdentifier("baseView");

    using Action = void (ZTMyCloudbuyVC::*)();
    // The order of these arrays is the tab order: entry i is wired to the table placed on page i.
    static constexpr std::array<Action, 3> refreshes = {&ZTMyCloudbuyVC::leftRefresh, &ZTMyCloudbuyVC::midRefresh,
                                                        &ZTMyCloudbuyVC::rightRefresh};
    static constexpr std::array<Action, 3> loadMores = {&ZTMyCloudbuyVC::leftLoadMore, &ZTMyCloudbuyVC::midLoadMore,
                                                        &ZTMyCloudbuyVC::rightLoadMore};
    static constexpr std::array<std::string_view, 3> identifiers = {"leftView", "midView", "rightView"};
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        auto table = ui::TableView::make({area.width() * static_cast<double>(i), 0, area.width(), area.height()},
                                         ui::TableViewStyle::Plain);
        table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
        table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
        table->setBackgroundColor(ui::Color::clear());
        table->setLayoutMargins({});
        table->setSeparatorInset(ui::EdgeInsets{});
        ClearTableEnds::apply(*table);
        table->setIdentifier(std::string(identifiers[i]));
        RefreshControls::add(*table, self, refreshes[i], loadMores[i], kRefreshFontSize);
        baseView_->addSubview(table);
        // Held weakly here; the pager the table was just added to keeps it alive.
        tabs_[i].table = table;
    }
    view()->addSubview(baseView_);
}

// Null for a tab outside the range, and also before createPager has run, so callers check the
// result.
std::shared_ptr<ui::TableView> ZTMyCloudbuyVC::table(int tab) const
{
    if (tab < 0 || tab >= static_cast<int>(tabs_.size()))
        return nullptr;
    return tabs_[static_cast<std::size_t>(tab)].table.lock();
}

void ZTMyCloudbuyVC::loadCloudRecords(int tab, bool isRefresh)
{
    if (tab < 0 || tab >= static_cast<int>(tabs_.size()))
        return;
    Tab& t = tabs_[static_cast<std::size_t>(tab)];
    // The number of rows held is the offset of the next page: 20 rows ask from 20. A pull-up on an
    // empty list gives 0 and so counts as a first page too, which drops an earlier first page
    // still on its way instead of appending both.
    const auto skip = isRefresh ? 0 : static_cast<std::int32_t>(std::min<std::size_t>(t.frames.size(), INT32_MAX));
    // A first page starts the list afresh: pages on their way belong to the old one.
    if (skip == 0)
        ++t.generation;
    // Copied into the closure so that the answer can be compared with the tab's generation at that
    // later moment.
    const std::uint64_t generation = t.generation;
    std::weak_ptr<ZTMyCloudbuyVC> weak = sharedAs<ZTMyCloudbuyVC>();
    ZTStoreClient::requestForGetMyCloudInfoWithStatus(
        kStatusCodes[static_cast<std::size_t>(tab)], skip, 0,
        [weak, tab, isRefresh, generation](std::shared_ptr<ZTUserCloudbuyRecordsEntity> page) {
            auto self = weak.lock();
            if (!self)
                return;
            // Say a pull-up leaves at generation 1 and a refresh then raises it to 2: the late
            // page is dropped, as its offset belonged to the old rows. It ends just the control of
            // its own kind, so the refresh still running keeps its header.
            if (generation != self->tabs_[static_cast<std::size_t>(tab)].generation) {
                self->endRefreshing(tab, isRefresh, !isRefresh);
                return;
            }
            self->endRefreshing(tab, true, true);
            self->applyPage(tab, isRefresh, page.get());
        },
        [weak, tab](const fnd::Error&) {
            // A failure leaves the rows alone. The generation was raised when the request went
            // out, so pages older than a failed first page stay dropped.
            if (auto self = weak.lock())
                self->endRefreshing(tab, true, true);
        });
}

// Replaces the rows on a refresh and appends otherwise, building one frame per record and skipping
// null ones. A null page on a refresh leaves the list empty. The table is reloaded in the same
// call because its row count and heights are read from these frames.
void ZTMyCloudbuyVC::applyPage(int tab, bool isRefresh, const ZTUserCloudbuyRecordsEntity* page)
{
    Tab& t = tabs_[static_cast<std::size_t>(tab)];
    if (isRefresh)
        t.frames.clear();
    if (page) {
        for (const auto& record : page->user_clouds) {
            if (!record)
                continue;
            auto frame = std::make_shared<ZTUserCloudbuyCellFrame>();
            frame->setRecordEntity(record);
            t.frames.push_back(std::move(frame));
        }
    }
    if (auto list = table(tab))
        list->reloadData();
}

void ZTMyCloudbuyVC::endRefreshing(int tab, bool header, bool footer)
{
    if (auto list = table(tab))
        RefreshControls::endRefreshing(*list, header, footer);
}

// With a width of 320, offset 640 is page 2 and offset 300 is 0.94, so page 0. A small pull past
// the left edge, such as -10, also truncates to 0, while 960 gives 3 and so -1.
int ZTMyCloudbuyVC::pageInView() const
{
    if (!baseView_)
        return -1;
    const float width = static_cast<float>(screenWidth());
    if (!(width > 0))
        return -1;
    // Truncated toward zero, as a page number in single precision.
    const float page = static_cast<float>(baseView_->contentOffset().x) / width;
    // Written as a negated range so that a NaN quotient is refused as well.
    if (!(page > -1 && page < 3))
        return -1;
    return static_cast<int>(page);
}

// Reloads just the page in view; the other tabs keep their rows until they are pulled.
void ZTMyCloudbuyVC::refreshContent()
{
    const int page = pageInView();
    if (page >= 0)
        loadCloudRecords(page, true);
}

void ZTMyCloudbuyVC::tagsStatusManager()
{
    // Still moving: the callback at the end of that movement comes back here.
    if (!baseView_ || baseView_->isDragging() || baseView_->isDecelerating() || baseView_->isTracking())
        return;
    const int page = pageInView();
    if (page < 0)
        return;
    TabStrip::select(buttons_, page);
    // A tab whose list came back empty is asked for again at the next settling. If an earlier
    // answer is still due, the new first page outdates it.
    if (tabs_[static_cast<std::size_t>(page)].frames.empty())
        loadCloudRecords(page, true);
}

// Asks for no rows itself. The animated scroll ends in scrollViewDidEndScrollingAnimation, and
// from there tagsStatusManager loads an empty tab. Index 2 at width 320 scrolls to 640.
void ZTMyCloudbuyVC::selectMethod(ui::Control& sender)
{
    const int index = sender.tag();
    if (index < 0 || index >= static_cast<int>(buttons_.size()) || !baseView_)
        return;
    TabStrip::select(buttons_, index);
    baseView_->setContentOffset({screenWidth() * index, 0}, true);
}

// The keyboard notification goes out for a list as well as for the pager, but the tab is settled
// for the pager alone.
void ZTMyCloudbuyVC::endedScrolling(ui::ScrollView& scrollView)
{
    fnd::NotificationCenter::defaultCenter().post(ZTUserCloudbuyCell::kHiddenEditKeyboardNotification);
    if (&scrollView == baseView_.get())
        tagsStatusManager();
}

void ZTMyCloudbuyVC::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) { endedScrolling(scrollView); }

void ZTMyCloudbuyVC::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate)
{
    // With deceleration to follow, scrollViewDidEndDecelerating does this work once the view has
    // stopped.
    if (!willDecelerate)
        endedScrolling(scrollView);
}

void ZTMyCloudbuyVC::scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) { endedScrolling(scrollView); }

// Compares addresses, so a table that isn't one of the three, or is already gone, gives -1.
int ZTMyCloudbuyVC::tabOf(const ui::TableView& list) const
{
    for (std::size_t i = 0; i < tabs_.size(); ++i)
        if (tabs_[i].table.lock().get() == &list)
            return static_cast<int>(i);
    return -1;
}

int ZTMyCloudbuyVC::numberOfRows(ui::TableView& list, int)
{
    const int tab = tabOf(list);
    return tab < 0 ? 0 : static_cast<int>(frames(tab).size());
}

std::shared_ptr<ui::TableViewCell> ZTMyCloudbuyVC::cellForRow(ui::TableView& list, const ui::IndexPath& indexPath)
{
    // A cell has to be returned in any case, so an unknown table is treated as the first tab.
    // Numbers of rows and heights give 0 for such a table.
    const int tab = std::max(0, tabOf(list));
    const std::string identifier(kCellIdentifiers[static_cast<std::size_t>(tab)]);
    auto cell = list.dequeueReusableCellAs<ZTUserCloudbuyCell>(identifier);
    if (!cell)
        cell = std::make_shared<ZTUserCloudbuyCell>(identifier);
    const auto& rows = frames(tab);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A row beyond the frames leaves the cell without a new frame instead of reading past the end.
    if (indexPath.row >= 0 && row < rows.size())
        cell->setCellFrame(rows[row]);
    cell->setParentVC(sharedAs<ZTMyCloudbuyVC>());
    return cell;
}

double ZTMyCloudbuyVC::heightForRow(ui::TableView& list, const ui::IndexPath& indexPath)
{
    const int tab = tabOf(list);
    return tab < 0 ? 0 : FrameRows::height(frames(tab), indexPath);
}

void ZTMyCloudbuyVC::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&)
{
    // Together with the same settings on the table, this lets the separators run from edge to
    // edge.
    cell.setLayoutMargins({});
    cell.setSeparatorInset(ui::EdgeInsets{});
}

// Does nothing without a navigation controller or for a row outside the frames; otherwise the
// row's record is handed over before the codes screen is pushed.
void ZTMyCloudbuyVC::didSelectRow(ui::TableView& list, const ui::IndexPath& indexPath)
{
    const int tab = tabOf(list);
    auto nav = navigationController();
    if (tab < 0 || !nav)
        return;
    const auto& rows = frames(tab);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.row < 0 || row >= rows.size())
        return;
    auto codes = std::make_shared<ZTCloudCodeDetailVC>();
    codes->setRecordEntity(rows[row]->recordEntity());
    nav->pushViewController(codes, true);
}

void registerMyCloudbuyScreen() { CodeScreens::registerClass<ZTMyCloudbuyVC>(ZTMyCloudbuyVC::kClassName); }
