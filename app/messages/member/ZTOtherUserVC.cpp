/*
 * Shows a member's page as a table under a stretching header, with a bar of three buttons below
 * it. createUI builds the parts and starts the first load; pulling the list down starts another
 * through scrollViewDidScroll and dragForRefresh. A load has two halves, the member's record and a
 * page of topics, and loadEnd counts them down. Two counters keep late answers apart: cycle_
 * decides whether an ending counts, generation_ whether the rows of an answer are still wanted.
 * Answers become cell frames, from which the table takes its rows and heights.
 */
#include "app/messages/member/ZTOtherUserVC.h"

#include "app/community/ZTV2TopicCell.h"
#include "app/community/ZTV2TopicCellFrame.h"
#include "app/community/detail/ZTHomeDetailVC.h"
#include "app/messages/member/ZTUserHeaderView.h"
#include "app/service/client/ZTCommunityClient.h"
#include "app/service/entity/ZTAccountEntity.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/service/entity/ZTTopicHotEntity.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/foundation/RunLoop.h"
#include "platform/kit/Refresh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <cmath>

namespace {

constexpr double kBarCap = 5;
constexpr int kSectionGrey = 128;
constexpr double kSectionFontSize = 14;

ui::Size applicationSize() { return ui::Screen::main().applicationFrame().size; }
ui::Color hex(std::string_view code) { return ZTCommonMethod::hexColor(code, 1); }

} // namespace

ZTOtherUserVC::ZTOtherUserVC() = default;
ZTOtherUserVC::~ZTOtherUserVC() = default;

void ZTOtherUserVC::createUI()
{
    view()->setBackgroundColor(hex(kBackgroundColor));
    cellFrames_.clear();
    // The page's own bar carries the title and the way back.
    showNavigationBar(std::string(kTitle));
    // The order counts: the header is hung on the table, and loadData passes the account to the
    // header straight away.
    createTable();
    addTableHeader();
    loadData();
}

void ZTOtherUserVC::createTable()
{
    // sharedAs needs the screen to be owned by a shared pointer already, which is why this work is
    // not done in the constructor.
    auto self = sharedAs<ZTOtherUserVC>();
    const ui::Rect bounds = view()->bounds();
    // As high as the view less the bar above and the bar below.
    tableView_ = ui::TableView::make(
        {0, kBarHeight, bounds.width(), bounds.height() - kBarHeight - kBarHeight49}, ui::TableViewStyle::Plain);
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setBackgroundColor(ui::Color::clear());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view()->addSubview(tableView_);
    addTableFooter();

    // The screen owns the table, and the table's refresh footer keeps this callback; a strong
    // pointer in it would close a ring and keep the screen alive.
    std::weak_ptr<ZTOtherUserVC> weak = self;
    kit::setRefreshFooter(*tableView_, kit::RefreshAutoFooter::make([weak] {
                              if (auto screen = weak.lock())
                                  screen->loadMore();
                          }));
}

void ZTOtherUserVC::addTableHeader()
{
    const double W = applicationSize().width;
    const double S = ZTUserHeaderView::headerHeight();
    userHeader_ = ZTUserHeaderView::make({0, 0, W, S});
    userHeader_->setParentVC(sharedAs<ZTOtherUserVC>());
    // The table lays out its header at its own height; the header inside
    // stretches past it while the list is pulled down.
    auto holder = ui::View::make({0, 0, W, S});
    holder->addSubview(userHeader_);
    tableView_->setTableHeaderView(holder);
}

std::shared_ptr<ui::Button> ZTOtherUserVC::barButton(double x, std::string_view title, bool bold,
                                                     std::string_view color)
{
    const double W = applicationSize().width;
    // A third of the width each: at 360 the three buttons start at 0, 120 and 240. The button is
    // added to footerView_, which must exist before this is called.
    auto button = ui::Button::make({x, 0, W / 3, kBarHeight49});
    button->setTitle(std::string(title), ui::ControlState::Normal);
    button->setTitleColor(hex(color), ui::ControlState::Normal);
    button->setTitleColor(hex(color), ui::ControlState::Highlighted);
    button->titleLabel()->setFont(bold ? ui::Font::boldSystemFont(kButtonFontSize)
                                       : ui::Font::systemFont(kButtonFontSize));
    button->setBackgroundImage(ui::Image::withColor(hex(kHighlightColor)), ui::ControlState::Highlighted);
    footerView_->addSubview(button);
    return button;
}

void ZTOtherUserVC::addTableFooter()
{
    auto self = sharedAs<ZTOtherUserVC>();
    const double W = applicationSize().width;
    footerView_ = ui::ImageView::make(ZTCommonMethod::imageNamed(kBarImage).stretchable(kBarCap, kBarCap));
    footerView_->setFrame({0, view()->bounds().height() - kBarHeight49, W, kBarHeight49});
    // Image views take no touches by default, and the buttons inside this one would get none
    // either.
    footerView_->setUserInteractionEnabled(true);
    view()->addSubview(footerView_);

    auto follow = barButton(0, kFollowTitle, true, kOrange);
    follow->setIdentifier("followButton");
    follow->addTarget(self, &ZTOtherUserVC::favorAction, ui::ControlEvent::TouchUpInside);
    auto letter = barButton(W / 3, kLetterTitle, true, kOrange);
    letter->addTarget(self, &ZTOtherUserVC::privateLetterShowAction, ui::ControlEvent::TouchUpInside);
    auto report = barButton(W / 3 * 2, kReportTitle, false, kGrey);
    report->addTarget(self, &ZTOtherUserVC::reportUserMethod, ui::ControlEvent::TouchUpInside);
    // Run once the button is built, so that a member already followed gets the other title and
    // colour from the start.
    reloadButtonStatus(*follow);
}

void ZTOtherUserVC::reloadButtonStatus(ui::Button& button)
{
    // Without an account the button shows the state of a member not followed.
    const bool following = account_ && account_->is_following;
    button.setSelected(following);
    button.setTitle(std::string(following ? kFollowingTitle : kFollowTitle), ui::ControlState::Normal);
    button.setTitleColor(hex(following ? kGrey : kOrange), ui::ControlState::Normal);
}

// ---- load cycles

void ZTOtherUserVC::startCycle()
{
    // The first cycle is number 1, which leaves 0 free to mark a request that belongs to no cycle.
    ++cycle_;
    // One for loadUserInfo and one for loadTopics; each must report its end exactly once, or the
    // cycle does not finish.
    loadNumber_ = 2;
}

void ZTOtherUserVC::loadData()
{
    startCycle();
    loadUserInfo();
    loadTopics(false);
}

void ZTOtherUserVC::refreshData()
{
    startCycle();
    // Makes loadEnd scroll the list back to the top once both halves are done.
    isNeedRefresh_ = true;
    loadUserInfo();
    loadTopics(true);
}

// Cycle 0 lets the request end its footer without counting towards a running load.
void ZTOtherUserVC::loadMore() { requestTopics(false, 0); }

void ZTOtherUserVC::loadUserInfo()
{
    // The account already in hand is shown; nothing is requested for it.
    userHeader_->setAccount(account_);
    std::weak_ptr<ZTOtherUserVC> weak = sharedAs<ZTOtherUserVC>();
    // Taken now, not when the posted call runs, so that an ending delayed past the start of a
    // newer cycle is not counted in that one.
    const std::uint64_t cycle = cycle_;
    fnd::RunLoop::main().post([weak, cycle] {
        if (auto self = weak.lock())
            self->loadEnd(cycle);
    });
}

void ZTOtherUserVC::loadTopics(bool refresh) { requestTopics(refresh, cycle_); }

void ZTOtherUserVC::requestTopics(bool refresh, std::uint64_t cycle)
{
    // A first page outdates the requests still on their way: they carry the old number, and their
    // rows are dropped when they arrive.
    if (refresh)
        ++generation_;
    const std::uint64_t generation = generation_;
    std::weak_ptr<ZTOtherUserVC> weak = sharedAs<ZTOtherUserVC>();
    // The common ending for success, failure and a missing account. It stops the footer's spinner
    // even when the cycle is outdated or 0, and only then reports to loadEnd, which may ignore it.
    auto finished = [weak, cycle] {
        auto self = weak.lock();
        if (!self)
            return;
        if (auto footer = kit::refreshFooter(*self->tableView_))
            footer->endRefreshing();
        self->loadEnd(cycle);
    };
    // Without an id there is nothing to ask for, but the cycle still waits for this half. The
    // ending is posted, so it arrives after the caller has returned.
    if (!account_ || !account_->id) {
        fnd::RunLoop::main().post(finished);
        return;
    }
    // The last row's time tells the service where to go on. It stays empty for a refresh and for
    // an empty list, as on the first load; with ten rows shown, the tenth row's time is sent.
    std::optional<std::string> lastSort;
    if (!refresh && !cellFrames_.empty() && cellFrames_.back()->topicEntity())
        lastSort = cellFrames_.back()->topicEntity()->latest_post_time;
    ZTCommunityClient::requestForGetUserCreateTopics(
        *account_->id, lastSort, kPageSize,
        [weak, refresh, generation, finished](std::shared_ptr<ZTTopicHotEntity> page) {
            auto self = weak.lock();
            if (self && generation == self->generation_) {
                // The old rows go only now that an answer is here, so they stay on screen during
                // the request and after a failed one.
                if (refresh)
                    self->cellFrames_.clear();
                // A null page counts as one without topics: after a refresh the list ends up
                // empty, otherwise it is unchanged.
                for (const auto& topic : page ? page->topics : std::vector<std::shared_ptr<ZTTopicEntity>>{}) {
                    auto frame = std::make_shared<ZTV2TopicCellFrame>();
                    frame->setTopicEntity(topic);
                    self->cellFrames_.push_back(std::move(frame));
                }
                self->tableView_->reloadData();
            }
            // Runs for outdated answers too, because their footer and their cycle still have to be
            // told.
            finished();
        },
        [finished](const fnd::Error&) { finished(); });
}

void ZTOtherUserVC::loadEnd() { loadEnd(cycle_); }

void ZTOtherUserVC::loadEnd(std::uint64_t cycle)
{
    // Drops endings of no cycle, of an older cycle and of one already finished. If cycle 2 starts
    // while cycle 1 is running, both endings of cycle 1 stop here and the count for cycle 2 stays
    // at 2.
    if (cycle == 0 || cycle != cycle_ || loadNumber_ <= 0)
        return;
    // The first of the two endings lowers the count from 2 to 1 and leaves; the second reaches 0
    // and goes on.
    if (--loadNumber_ > 0)
        return;
    isRefreshing_ = false;
    // The animated way back to offset 0 is reported to scrollViewDidScroll, whose last branch then
    // reloads the table.
    if (isNeedRefresh_)
        tableView_->setContentOffset({0, 0}, true);
}

void ZTOtherUserVC::dragForRefresh()
{
    // Scroll events come in quick succession; without this check each one past the hold point
    // would start another load.
    if (isRefreshing_)
        return;
    isRefreshing_ = true;
    refreshData();
}

void ZTOtherUserVC::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    // The local copy keeps the table alive for the whole call. The header is checked as well,
    // since the table gets its delegate before the header is made.
    auto table = tableView_;
    if (&scrollView != table.get() || !userHeader_)
        return;
    float y = static_cast<float>(table->contentOffset().y);
    const float S = ZTUserHeaderView::headerHeight();
    const double W = applicationSize().width;
    if (y < 0) {
        // Set offsets hold the list where they put it: the spring back stops.
        if (-kHold <= y && !table->isDragging() && !isNeedRefresh_) {
            // A release short of the hold point is moved onto it: let go at -15, the list is set
            // to -40. y is changed to match, so the test against kHold further down passes and the
            // load starts.
            table->stopScrolling();
            table->setContentOffset({0, -kHold});
            y = -static_cast<float>(kHold);
        }
        const float g = std::fabs(y);
        const double share = g / S;
        // Grows the header in proportion and keeps its bottom edge in place. With W = 360 and S =
        // 240, a pull of 40 gives a share of 1/6: x = -30, y = -40, width 420, height 280, and the
        // bottom stays at 240.
        userHeader_->setFrame({-share * W / 2, table->contentOffset().y, W + share * W, S + g});
        // Reads the header's new frame, so it has to follow setFrame.
        userHeader_->setBackView();
        // Passing the hold point with the finger still down only stretches the header; the load
        // waits for the release.
        if (g >= kHold && !table->isDragging()) {
            table->stopScrolling();
            table->setContentOffset(table->contentOffset());
            dragForRefresh();
        }
    } else if (y == 0 && isNeedRefresh_) {
        isRefreshing_ = false;
        table->reloadData();
        reloadTableHeader();
    }
}

// ---- the table

int ZTOtherUserVC::numberOfRows(ui::TableView&, int) { return static_cast<int>(cellFrames_.size()); }

// Scales with the screen: 35 points at a width of 360. The multiplication comes first and is done
// in doubles, so no fraction is lost.
double ZTOtherUserVC::heightForHeader(ui::TableView&, int) { return applicationSize().width * 35 / 360; }

std::shared_ptr<ui::View> ZTOtherUserVC::viewForHeader(ui::TableView&, int)
{
    // Built on the first request and handed out again afterwards, so it keeps the sizes and the
    // background colour of that moment.
    if (!sectionView_) {
        const ui::Size app = applicationSize();
        const double height = app.width * 35 / 360;
        const double inset = app.height * 12 / 640;
        sectionView_ = ui::View::make({0, 0, app.width, height});
        sectionView_->setBackgroundColor(view()->backgroundColor());
        auto label = ui::Label::make({inset, 0, app.width - inset, height});
        label->setFont(ui::Font::systemFont(kSectionFontSize));
        label->setTextColor(ui::Color::rgb(kSectionGrey, kSectionGrey, kSectionGrey));
        label->setText(std::string(kSectionTitle));
        sectionView_->addSubview(label);
    }
    return sectionView_;
}

std::shared_ptr<ui::TableViewCell> ZTOtherUserVC::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    const std::string identifier(kCellIdentifier);
    auto cell = table.dequeueReusableCellAs<ZTV2TopicCell>(identifier);
    if (!cell)
        cell = std::make_shared<ZTV2TopicCell>(ui::TableViewCellStyle::Default, identifier);
    // The index is checked against the current rows, because the list can shrink between two
    // requests of the table.
    if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < cellFrames_.size())
        cell->setCellFrame(cellFrames_[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

double ZTOtherUserVC::heightForRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= cellFrames_.size())
        return 0;
    // The gap between rows is part of the row's height, not of the layout in the cell frame: a
    // cell 100 high takes 112.
    return cellFrames_[static_cast<std::size_t>(indexPath.row)]->cellHeight + kRowGap;
}

void ZTOtherUserVC::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    auto nav = navigationController();
    // Without a navigation controller there is nowhere to push the detail page, so the tap does
    // nothing.
    if (!nav || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= cellFrames_.size())
        return;
    auto detail = std::make_shared<ZTHomeDetailVC>();
    detail->setTopicEntity(cellFrames_[static_cast<std::size_t>(indexPath.row)]->topicEntity());
    nav->pushViewController(detail, true);
}
