/*
 * Runs the two-tab list screen, from building its views to opening an issue. Both tables use this
 * object as data source and delegate, and framesOf tells them apart by address and picks the rows
 * to serve. Requests for either tab end in applyPage, which turns the issues received into row
 * frames, layout included, and reloads the table. Handlers that outlive a call hold the screen
 * weakly, so a late answer or notification finds it gone and does nothing. The pager's horizontal
 * offset is the one record of the tab shown, and the button colours must be kept in step with it.
 */
#include "app/cloudbuy/ZTCloudbuyListVC.h"

#include "app/cloudbuy/ZTCloudbuyDetailVC.h"
#include "app/cloudbuy/ZTCloudbuyIntro.h"
#include "app/cloudbuy/ZTCloudbuyListCell.h"
#include "app/cloudbuy/ZTCloudbuyListCellFrame.h"
#include "app/cloudbuy/ZTCloudbuyListRightView.h"
#include "app/partner/ZTWebViewVC.h"
#include "app/service/client/ZTStoreClient.h"
#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/service/entity/ZTCloudbuyWinEntity.h"
#include "app/service/entity/ZTCloudbuysEntity.h"
#include "app/shell/CodeScreens.h"
#include "app/shell/categories/UIColor+RWColor.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/shell/views/ClearTableEnds.h"
#include "app/shell/views/FrameRows.h"
#include "app/shell/views/RefreshControls.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <climits>

namespace {

// The tables run their separators 20 points past the left edge; their rows
// have none.
constexpr ui::EdgeInsets kTableInsets{0, -20, 0, 0};

// The tag does double duty: the header lookup finds the button by it, and showTab reads it to know
// which tab was chosen.
std::shared_ptr<ui::Button> tabButton(const ui::Rect& frame, std::string_view title, std::string_view colour, int tag)
{
    auto button = ui::Button::make(frame);
    button->setTitle(std::string(title), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(ZTCloudbuyListVC::kTabFontSize));
    button->setTitleColor(ZTCommonMethod::hexColor(colour, 1), ui::ControlState::Normal);
    button->setTag(tag);
    return button;
}

} // namespace

ZTCloudbuyListVC::ZTCloudbuyListVC() = default;
ZTCloudbuyListVC::~ZTCloudbuyListVC() = default;

// ---- building

void ZTCloudbuyListVC::createUI()
{
    // Weak because announceObserver_ is a member: a handler owning the screen would keep it alive
    // through its own field.
    std::weak_ptr<ZTCloudbuyListVC> weak = sharedAs<ZTCloudbuyListVC>();
    announceObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(ZTCloudbuyListRightView::kAnnouceRewardNotification), [weak](const fnd::Notification&) {
            if (auto self = weak.lock())
                self->refreshNewAnnouceContent();
        });

    // Order matters: the header is added after the pager and so lies above it, and the requests go
    // out last, when there are tables for their answers to fill.
    createTables();
    createTopView();
    allContents_.clear();
    newAnnounces_.clear();
    loadALLCloudbuyWithSkip(0, 0);
    loadNewAnnouceWithSkip(0, 0, std::nullopt);
}

void ZTCloudbuyListVC::createTables()
{
    const ui::Rect frame = view()->frame();
    const double W = ui::Screen::main().applicationFrame().width();
    // From the header down to what the screen shows: no tab bar is there.
    const double height = contentArea().maxY() - kHeaderHeight;
    baseScroll_ = ui::ScrollView::make({frame.x(), kHeaderHeight, frame.width(), height});
    // One page per table. On a screen 320 wide the content is 640, with the pages at offsets 0 and
    // 320; the tab methods rely on these two offsets.
    baseScroll_->setContentSize({2 * W, height});
    baseScroll_->setBounces(false);
    baseScroll_->setPagingEnabled(true);
    baseScroll_->setShowsHorizontalScrollIndicator(false);
    baseScroll_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(sharedAs<ZTCloudbuyListVC>()));
    baseScroll_->setIdentifier("baseScroll");
    view()->addSubview(baseScroll_);

    // The tables live in the pager's own coordinates, so they are sized from its bounds; its frame
    // would add the header's height a second time.
    const ui::Rect bounds = baseScroll_->bounds();
    auto all = makeTable(bounds);
    all->setIdentifier("allTable");
    RefreshControls::add(*all, sharedAs<ZTCloudbuyListVC>(), &ZTCloudbuyListVC::refreshAllContent,
                         &ZTCloudbuyListVC::loadMoreAllContent, kRefreshFontSize);
    // The field is weak; the pager, which took the table as a subview in makeTable, keeps it
    // alive.
    allTable_ = all;
    // The x of W is the offset annoucesTapMethod scrolls to; the two must stay equal.
    auto announced = makeTable({W, 0, bounds.width(), bounds.height()});
    announced->setIdentifier("announceTable");
    RefreshControls::add(*announced, sharedAs<ZTCloudbuyListVC>(), &ZTCloudbuyListVC::refreshNewAnnouceContent,
                         &ZTCloudbuyListVC::loadMoreAnnouceContent, kRefreshFontSize);
    announceTable_ = announced;
}

// Needs baseScroll_ to exist, since the new table is added to it before being returned.
std::shared_ptr<ui::TableView> ZTCloudbuyListVC::makeTable(const ui::Rect& frame)
{
    auto table = ui::TableView::make(frame, ui::TableViewStyle::Plain);
    auto self = sharedAs<ZTCloudbuyListVC>();
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setSeparatorInset(kTableInsets);
    table->setLayoutMargins(kTableInsets);
    // Each table its own pair: a view has one superview.
    ClearTableEnds::apply(*table);
    baseScroll_->addSubview(table);
    return table;
}

// Subviews are drawn in the order they are added, so the tab strip comes after the white bands
// that would otherwise cover it.
void ZTCloudbuyListVC::createTopView()
{
    const double W = ui::Screen::main().applicationFrame().width();
    topView_ = ui::View::make({0, 0, W, kHeaderHeight});
    topView_->setBackgroundColor(RWColor::colorWithHex(kHeaderColor, kHeaderAlpha));
    topView_->setIdentifier("cloudbuyHeader");

    helpButton_ = ui::Button::make({W - 44, 20, 44, 44});
    helpButton_->setImage(ZTCommonMethod::imageNamed(kHelpImage), ui::ControlState::Normal);
    helpButton_->setImage(ZTCommonMethod::imageNamed(kHelpPressedImage), ui::ControlState::Highlighted);
    helpButton_->setIdentifier("cloudbuyHelp");
    helpButton_->addTarget(sharedAs<ZTCloudbuyListVC>(), &ZTCloudbuyListVC::openIntroduction,
                           ui::ControlEvent::TouchUpInside);
    topView_->addSubview(helpButton_);

    // The logo's view spans the full width and lies over the help button. Image views take no
    // touches by default, which lets taps reach the button; enabling interaction here would block
    // them.
    auto logo = ui::ImageView::make({0, 25, W, 40});
    logo->setImage(ui::Image::named(kLogoImage));
    logo->setContentMode(ui::ContentMode::ScaleAspectFit);
    topView_->addSubview(logo);

    // A square band under a rounded one: the white area's top edge curves.
    auto band = ui::View::make({0, 75, W, 30});
    band->setBackgroundColor(ui::Color::white());
    topView_->addSubview(band);
    // It rises 10 points above the square band, as much as its corner radius, so the curve shows
    // from 65 to 75. Its lower corners, from 85 to 95, fall inside the square band and vanish.
    auto roundBand = ui::View::make({0, 65, W, 30});
    roundBand->setBackgroundColor(ui::Color::white());
    roundBand->layer().cornerRadius = 10;
    roundBand->setClipsToBounds(true);
    topView_->addSubview(roundBand);

    auto segment = ui::ImageView::make({0, 75, W, 25});
    segment->setImage(ZTCommonMethod::imageNamed(kSegmentImage));
    segment->setContentMode(ui::ContentMode::ScaleAspectFit);
    // Without this the image view would take no touches, and neither would the two tab buttons
    // inside it.
    segment->setUserInteractionEnabled(true);
    // Starts in the chosen colour, matching the pager's initial offset of 0.
    auto all = tabButton({0, 0, W / 2, 25}, kAllTitle, kChosenColor, kAllTag);
    all->addTarget(sharedAs<ZTCloudbuyListVC>(), &ZTCloudbuyListVC::allTapMethod, ui::ControlEvent::TouchUpInside);
    segment->addSubview(all);
    auto divider = ui::View::make({W / 2, 2.5, 1, 20});
    divider->setBackgroundColor(ui::Color::rgb(215, 215, 215));
    segment->addSubview(divider);
    auto announced = tabButton({W / 2, 0, W / 2, 25}, kAnnouncedTitle, kOtherColor, kAnnouncedTag);
    announced->addTarget(sharedAs<ZTCloudbuyListVC>(), &ZTCloudbuyListVC::annoucesTapMethod,
                         ui::ControlEvent::TouchUpInside);
    segment->addSubview(announced);
    topView_->addSubview(segment);
    view()->addSubview(topView_);

    std::weak_ptr<ZTCloudbuyListVC> weak = sharedAs<ZTCloudbuyListVC>();
    // Put off to the run loop, so the first tab is chosen after this building code has returned.
    // The handler gets the screen through the weak pointer, so waiting does not prolong its life.
    fnd::RunLoop::main().after(0, weak, [](ZTCloudbuyListVC& self) {
        if (auto button = self.allButton())
            self.allTapMethod(*button);
    });
}

// Null before createTopView has run, which callers must check.
std::shared_ptr<ui::Button> ZTCloudbuyListVC::allButton() const
{
    return topView_ ? topView_->viewWithTagAs<ui::Button>(kAllTag) : nullptr;
}

std::shared_ptr<ui::Button> ZTCloudbuyListVC::announcedButton() const
{
    return topView_ ? topView_->viewWithTagAs<ui::Button>(kAnnouncedTag) : nullptr;
}

// The base screen hides the stack's bar as the list appears; the list gives
// it back as it goes.
void ZTCloudbuyListVC::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
}

// ---- tabs

void ZTCloudbuyListVC::allTapMethod(ui::Button& sender) { showTab(sender, 0); }

void ZTCloudbuyListVC::annoucesTapMethod(ui::Button& sender)
{
    showTab(sender, ui::Screen::main().applicationFrame().width());
}

// Sets the colours at once, without waiting for the scroll: an animated move made from code does
// not end in scrollViewDidEndDecelerating, so that method would not do it. The vertical offset is
// passed back unchanged.
void ZTCloudbuyListVC::showTab(ui::Button& chosen, double x)
{
    if (baseScroll_)
        baseScroll_->setContentOffset({x, baseScroll_->contentOffset().y}, true);
    recolour(chosen.tag() == kAllTag);
}

// Recolours both buttons or neither, so that two tabs never look chosen at the same time.
void ZTCloudbuyListVC::recolour(bool allChosen)
{
    const auto all = allButton();
    const auto announced = announcedButton();
    if (!all || !announced)
        return;
    all->setTitleColor(ZTCommonMethod::hexColor(allChosen ? kChosenColor : kOtherColor, 1), ui::ControlState::Normal);
    announced->setTitleColor(ZTCommonMethod::hexColor(allChosen ? kOtherColor : kChosenColor, 1),
                             ui::ControlState::Normal);
}

void ZTCloudbuyListVC::scrollViewDidEndDecelerating(ui::ScrollView& scrollView)
{
    // The tables share this delegate; only the pager chooses a tab.
    if (&scrollView != baseScroll_.get())
        return;
    // The exact comparison works because a paging scroll view comes to rest on a page boundary: 0
    // is the first tab, the screen's width the second.
    recolour(scrollView.contentOffset().x == 0);
}

void ZTCloudbuyListVC::openIntroduction()
{
    if (auto nav = navigationController())
        nav->pushViewController(ZTCloudbuyIntro::page(), true);
}

// ---- loading

void ZTCloudbuyListVC::refreshAllContent() { loadALLCloudbuyWithSkip(0, 0); }

// The number of rows held is the number to skip: with 20 rows the next page starts after the 20th.
// An empty list skips 0, which makes this a first page. The size is capped before the cast so that
// it cannot wrap to a negative number.
void ZTCloudbuyListVC::loadMoreAllContent()
{
    loadALLCloudbuyWithSkip(static_cast<std::int32_t>(std::min<std::size_t>(allContents_.size(), INT32_MAX)), 0);
}

void ZTCloudbuyListVC::refreshNewAnnouceContent() { loadNewAnnouceWithSkip(0, 0, std::nullopt); }

void ZTCloudbuyListVC::loadMoreAnnouceContent()
{
    // Stays empty without rows, or when the last one has no reward or show time; the request is
    // then a first page, whose answer replaces the rows instead of extending them.
    std::optional<std::string> lastSort;
    if (!newAnnounces_.empty()) {
        const auto& last = newAnnounces_.back()->cloudbuyEntity;
        if (last && last->cloud_reward)
            lastSort = last->cloud_reward->show_time;
    }
    loadNewAnnouceWithSkip(0, 0, lastSort);
}

void ZTCloudbuyListVC::loadALLCloudbuyWithSkip(std::int32_t skip, std::int32_t limit)
{
    // A first page raises the generation before it is captured below. If a further page was asked
    // at generation 3 and a refresh makes it 4, the late answer still carries 3 and its rows are
    // dropped, not appended to the new list.
    const bool first = skip == 0;
    if (first)
        ++allGeneration_;
    std::weak_ptr<ZTCloudbuyListVC> weak = sharedAs<ZTCloudbuyListVC>();
    // One handler for both outcomes, with a null page standing for an error. The generation is
    // copied when the request is made and compared when the answer arrives; reading it just at the
    // end would make every answer look current.
    auto answered = [weak, first, generation = allGeneration_](const ZTCloudbuysEntity* page) {
        if (auto self = weak.lock())
            self->applyPage(self->allContents_, self->allTable_, first, generation == self->allGeneration_, page);
    };
    ZTStoreClient::requestForGetCloudBuyListWithSkip(
        skip, limit, [answered](std::shared_ptr<ZTCloudbuysEntity> page) { answered(page.get()); },
        [answered](const fnd::Error&) { answered(nullptr); });
}

void ZTCloudbuyListVC::loadNewAnnouceWithSkip(std::int32_t skip, std::int32_t limit,
                                              const std::optional<std::string>& lastSort)
{
    // Skip alone cannot tell here, because further pages of this tab also ask with skip 0; it is
    // the show time that marks them.
    const bool first = skip == 0 && !lastSort;
    if (first)
        ++announcedGeneration_;
    std::weak_ptr<ZTCloudbuyListVC> weak = sharedAs<ZTCloudbuyListVC>();
    auto answered = [weak, first, generation = announcedGeneration_](const ZTCloudbuysEntity* page) {
        if (auto self = weak.lock())
            self->applyPage(self->newAnnounces_, self->announceTable_, first,
                            generation == self->announcedGeneration_, page);
    };
    // The page pointer is lent for the length of the call. applyPage must not keep it, but the
    // issues inside are shared and live on in the row frames.
    ZTStoreClient::requestForGetNewAnnouncedCloudsWithSkip(
        skip, limit, lastSort, [answered](std::shared_ptr<ZTCloudbuysEntity> page) { answered(page.get()); },
        [answered](const fnd::Error&) { answered(nullptr); });
}

// Runs with the screen locked by the caller, so the reference to its list stays valid. The table
// may already be gone; the rows are then updated without a reload.
void ZTCloudbuyListVC::applyPage(Frames& frames, const std::weak_ptr<ui::TableView>& table, bool first, bool current,
                                 const ZTCloudbuysEntity* page)
{
    const auto list = table.lock();
    if (!current) {
        // The two flags are opposites, so an outdated answer ends just the control of its own
        // kind, first page or further page.
        if (list)
            RefreshControls::endRefreshing(*list, first, !first);
        return;
    }
    // Comes before the checks below, so that a failed or refused request also stops its control.
    if (list)
        RefreshControls::endRefreshing(*list);
    if (!page || page->code != 0)
        return;
    // Clearing waits for an accepted answer: a failed refresh leaves the old rows on screen, while
    // a successful empty page empties the list.
    if (first)
        frames.clear();
    for (const auto& cloud : page->clouds) {
        if (!cloud)
            continue;
        // Setting the issue lays the row out and notes the instant from which its count-down runs,
        // so this belongs here, as the page arrives, and not where cells are made. Null issues
        // were skipped above, so a frame made here has one.
        auto frame = std::make_shared<ZTCloudbuyListCellFrame>();
        frame->setCloudbuyEntity(cloud);
        frames.push_back(std::move(frame));
    }
    // Needed after each change: the table still shows cells whose issues may have been released by
    // the clear, and it knows nothing of the new row count.
    if (list)
        list->reloadData();
}

// ---- rows

const ZTCloudbuyListVC::Frames* ZTCloudbuyListVC::framesOf(const ui::TableView& table) const
{
    // Compares addresses. A table that is neither of the two gets null, which the callers below
    // turn into no rows, zero height or no action.
    if (&table == allTable_.lock().get())
        return &allContents_;
    if (&table == announceTable_.lock().get())
        return &newAnnounces_;
    return nullptr;
}

int ZTCloudbuyListVC::numberOfRows(ui::TableView& table, int)
{
    const auto* frames = framesOf(table);
    return frames ? static_cast<int>(frames->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> ZTCloudbuyListVC::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    const std::string identifier(ZTCloudbuyListCell::kReuseIdentifier);
    auto cell = std::dynamic_pointer_cast<ZTCloudbuyListCell>(table.dequeueReusableCell(identifier));
    // The cast gives null both when no cell waits for reuse and when the one returned is of
    // another type; a new cell covers both.
    if (!cell)
        cell = ZTCloudbuyListCell::make(identifier);
    const auto* frames = framesOf(table);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // The sign is tested on the original number, since the cast turns -1 into a huge index. A row
    // out of range still returns a cell, just without a frame set, because the table has to be
    // given one.
    if (frames && indexPath.row >= 0 && row < frames->size())
        cell->setCellFrame((*frames)[row]);
    return cell;
}

// The heights were worked out when the issues arrived, so asking for them while scrolling measures
// no text.
double ZTCloudbuyListVC::heightForRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    const auto* frames = framesOf(table);
    return frames ? FrameRows::height(*frames, indexPath) : 0;
}

void ZTCloudbuyListVC::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&)
{
    cell.setSeparatorInset(ui::EdgeInsets{});
    cell.setLayoutMargins(ui::EdgeInsets{});
}

void ZTCloudbuyListVC::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    const auto* frames = framesOf(table);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // The tests run left to right, so the element is read after its index is known to be valid.
    if (!frames || indexPath.row < 0 || row >= frames->size() || !(*frames)[row]->cloudbuyEntity)
        return;
    auto nav = navigationController();
    if (!nav)
        return;
    // Stored just after the navigation stack is known to exist, so a tap that cannot open anything
    // leaves the earlier issue in place. It is kept until the next row is opened, not until the
    // detail closes.
    openedIssue_ = (*frames)[row]->cloudbuyEntity;
    auto detail = std::make_shared<ZTCloudbuyDetailVC>();
    detail->setCloudbuyEntity(openedIssue_);
    nav->pushViewController(detail, true);
}

// Ties the class to its name so the screen can be made from the name; nothing here runs this by
// itself, so it has to be called first.
void registerCloudbuyListScreen() { CodeScreens::registerClass<ZTCloudbuyListVC>(ZTCloudbuyListVC::kClassName); }
