/*
 * Shows one issue in a table and reloads it whenever the number, the payment state or the user
 * asks for it. Every route, whether chooser, previous-winner row, pull-down or notification, ends
 * in loadCloudDetailWithNumber. Its answer replaces cloudbuyDetailEntity_, writes the issue number
 * back and reloads the table. The table methods keep no state of their own: they work out
 * sections, cells and heights from that entity's status on each call, so their branches have to
 * agree. The opener's record must be set before createUI, which reads the first issue number from
 * it and builds the button and table the other methods use.
 */
#include "app/cloudbuy/ZTCloudbuyDetailVC.h"

#include "app/account/ZTAccountViewController.h"
#include "app/cloudbuy/ZTCloudAdContent.h"
#include "app/cloudbuy/ZTAwardOrderVC.h"
#include "app/cloudbuy/ZTCloudbuyAmountCell.h"
#include "app/cloudbuy/ZTCloudbuyDetailContentCell.h"
#include "app/cloudbuy/ZTCloudbuyRecordListVC.h"
#include "app/cloudbuy/ZTCloudbuyTableInsets.h"
#include "app/cloudbuy/ZTCloudbuyWinnerCell.h"
#include "app/cloudbuy/ZTMyCloudbuyVC.h"
#include "app/cloudbuy/ZTWinnerCodesShowCell.h"
#include "app/cloudbuy/ZTWinnerUserInfoCell.h"
#include "app/orders/RWPayFunction.h"
#include "app/service/client/ZTStoreClient.h"
#include "app/service/entity/ZTCloudbuyDetailEntity.h"
#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/shell/CodeScreens.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/shell/views/RefreshControls.h"
#include "app/store/goods/ZTStoreGoodsInfoVC.h"

#include "platform/foundation/Strings.h"
#include "platform/kit/Refresh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <cmath>

namespace {

// Rows 0 to 2 are records, goods and topics. cellForRow gives its default text to whatever follows
// row 1, so a higher count would repeat the topics row.
constexpr int kLinkRows = 3;

// Sections of an issue that sells or counts down, and of an announced one.
constexpr int kContentSection = 0, kSellingLinkSection = 1, kPreviousWinnerSection = 2;
// The same index means different things in the two states: section 2 holds the link rows here but
// the previous winner above. Test isAnnounced() before comparing a section with either set.
constexpr int kWinnerSection = 0, kCodesSection = 1, kAnnouncedLinkSection = 2;

// Reads both insets back first, so the other three edges keep what was set before; the scroll
// indicator then stops where the rows do.
void setTableBottomInset(ui::TableView& table, double bottom)
{
    ui::EdgeInsets inset = table.contentInset();
    inset.bottom = bottom;
    table.setContentInset(inset);
    ui::EdgeInsets indicator = table.scrollIndicatorInsets();
    indicator.bottom = bottom;
    table.setScrollIndicatorInsets(indicator);
}

// The cast gives null both for an empty queue and for a queued cell of another class. In either
// case a new cell is made under the same identifier, so callers get a cell of the type they named.
template <class Cell>
std::shared_ptr<Cell> dequeue(ui::TableView& table, std::string_view identifier)
{
    const std::string id(identifier);
    if (auto cell = std::dynamic_pointer_cast<Cell>(table.dequeueReusableCell(id)))
        return cell;
    return Cell::make(id);
}

} // namespace

ZTCloudbuyDetailVC::ZTCloudbuyDetailVC() = default;
ZTCloudbuyDetailVC::~ZTCloudbuyDetailVC() = default;

// ---- building

void ZTCloudbuyDetailVC::createUI()
{
    // The record is held weakly and may be unset or gone. The number is then 0, and the button
    // reads "第0云" until the first answer brings the real one.
    const auto cloudbuy = cloudbuyEntity_.lock();
    current_cloud_num_ = cloudbuy ? cloudbuy->cloud_num : 0;
    auto self = sharedAs<ZTCloudbuyDetailVC>();

    selectButton_ = ui::Button::make(ui::ButtonType::Custom);
    selectButton_->setFrame({0, 0, kButtonWidth, kButtonHeight});
    selectButton_->titleLabel()->setFont(ui::Font::systemFont(kButtonFontSize));
    selectButton_->setTitleColor(ZTCommonMethod::hexColor("333333", 1), ui::ControlState::Normal);
    selectButton_->setIdentifier("cloudNumberButton");
    // setButtonNumber uses selectButton_ without a check, so the button has to exist by now.
    setButtonNumber(current_cloud_num_);
    selectButton_->addTarget(self, &ZTCloudbuyDetailVC::chooseCloudNumber, ui::ControlEvent::TouchUpInside);
    showNavigationBar(std::string(kTitle));
    navigationbar()->setRightItems(
        {ui::BarButtonItem::fixedSpace(-12), ui::BarButtonItem::withCustomView(selectButton_)});

    const ui::Rect bounds = view()->bounds();
    // One bar height is left free above the table and one below it. With 64-point bars a view 568
    // high gives 568 - 128 = 440. keyboardDidHide returns to this value.
    builtTableHeight_ = bounds.height() - 2 * kBarHeight;
    auto table = ui::TableView::make({0, kBarHeight, bounds.width(), builtTableHeight_},
                                     ui::TableViewStyle::Grouped);
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    table->setIdentifier("cloudbuyDetail");
    ZTCloudbuyTableInsets::applyToTable(*table);
    view()->addSubview(table);
    // Only a weak reference is stored: the view owns the table once it is added, and the local
    // pointer keeps it alive up to then.
    tableView_ = table;
    RefreshControls::addHeader(*table, self, &ZTCloudbuyDetailVC::refreshMethod, kRefreshFontSize);

    // Comes after tableView_ is set, because the answer reaches the table through it.
    loadCloudDetailWithNumber(current_cloud_num_);

    if (!ZTCloudAdContent::isClosedForGood()) {
        auto tip = ZTCloudAdContent::make();
        tip->setParentVC(self);
        const double h = ZTCommonMethod::imageNamed(ZTCloudAdContent::kBackgroundImage).size().height;
        // The tip's lower edge lands at height - kBarHeight, which is also the table's lower edge.
        // An inset of exactly h therefore lets the last row clear the tip.
        tip->setFrame({0, bounds.height() - h - kBarHeight, ui::Screen::main().applicationFrame().width(), h});
        view()->addSubview(tip);
        // The tip lies over the table's bottom: the last rows can scroll above it while it shows.
        setTableBottomInset(*table, h);
        // Held weakly so that the tip's close action does not keep the table alive.
        std::weak_ptr<ui::TableView> weakTable = table;
        tip->setCloseAction([weakTable] {
            if (auto shown = weakTable.lock())
                setTableBottomInset(*shown, 0);
        });
    }
    setTitle(std::string(kTitle));
}

void ZTCloudbuyDetailVC::setButtonNumber(std::int32_t n)
{
    selectButton_->setTitle(fnd::format("第%d云", n), ui::ControlState::Normal);
}

// ---- appearance and notifications

void ZTCloudbuyDetailVC::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The observers are members of this screen, so their callbacks hold it weakly and do nothing
    // once it is gone.
    std::weak_ptr<ZTCloudbuyDetailVC> weak = sharedAs<ZTCloudbuyDetailVC>();
    auto& center = fnd::NotificationCenter::defaultCenter();
    // Drops what an earlier appearance registered, so that one notification is not handled twice.
    // The payment observer needs no such step: assigning it replaces the old one.
    visibleObservers_.clear();
    for (auto name : {ui::Keyboard::kWillShowNotification, ui::Keyboard::kDidChangeFrameNotification})
        visibleObservers_.push_back(center.addObserver(std::string(name), [weak](const fnd::Notification& note) {
            if (auto self = weak.lock())
                self->keyboardChangeFrame(note);
        }));
    visibleObservers_.push_back(
        center.addObserver(std::string(ui::Keyboard::kDidHideNotification), [weak](const fnd::Notification&) {
            if (auto self = weak.lock())
                self->keyboardDidHide();
        }));
    visibleObservers_.push_back(center.addObserver(
        std::string(ZTCloudbuyDetailContentCell::kReloadCloudbuyResultNotification), [weak](const fnd::Notification&) {
            // The number is read when the notification arrives, so the issue shown at that time is
            // reloaded, not the one shown at registration.
            if (auto self = weak.lock())
                self->loadCloudDetailWithNumber(self->current_cloud_num_);
        }));
    // Kept while covered: the pay screen lies over this one until it has paid.
    paySuccessObserver_ = center.addObserver(std::string(RWPayFunction::kCloudbuyPaySuccessNotification),
                                             [weak](const fnd::Notification&) {
                                                 if (auto self = weak.lock())
                                                     self->cloudbuyPaySuccess();
                                             });
}

void ZTCloudbuyDetailVC::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    visibleObservers_.clear();
    fnd::NotificationCenter::defaultCenter().post(ZTAccountViewController::kHiddenKeyboardNotification);
}

void ZTCloudbuyDetailVC::cloudbuyPaySuccess()
{
    // Only the detail the pay screen went back to opens the member's
    // cloud-buys; a detail further down the stack only reloads.
    auto nav = navigationController();
    // The comparison has to precede the push, which puts another screen on top.
    if (nav && nav->topViewController().get() == this)
        nav->pushViewController(std::make_shared<ZTMyCloudbuyVC>(), true);
    loadCloudDetailWithNumber(current_cloud_num_);
}

void ZTCloudbuyDetailVC::keyboardChangeFrame(const fnd::Notification& note)
{
    // The pointer form of any_cast gives null instead of throwing when the notification carries
    // something else; the table then keeps its size.
    const auto* info = std::any_cast<ui::KeyboardInfo>(&note.userInfo);
    auto table = tableView_.lock();
    if (!info || !table)
        return;
    ui::Rect frame = table->frame();
    // The table's top stays at kBarHeight, so both the keyboard and the bar are taken off. With
    // 64-point bars, a view 568 high and a keyboard of 216, the height is 288 and the table ends
    // at 352, the keyboard's top. A fractional keyboard height is rounded down, so the table may
    // reach less than a point below that edge.
    frame.size.height = view()->bounds().height() - std::floor(info->frameEnd.height()) - kBarHeight;
    table->setFrame(frame);
}

void ZTCloudbuyDetailVC::keyboardDidHide()
{
    auto table = tableView_.lock();
    if (!table)
        return;
    ui::Rect frame = table->frame();
    frame.size.height = builtTableHeight_;
    table->setFrame(frame);
}

void ZTCloudbuyDetailVC::scrollViewDidScroll(ui::ScrollView&)
{
    // A single drag calls this many times, so listeners must accept the notification repeatedly,
    // also with no keyboard up.
    fnd::NotificationCenter::defaultCenter().post(ZTAccountViewController::kHiddenKeyboardNotification);
}

// ---- loading

void ZTCloudbuyDetailVC::refreshMethod() { loadCloudDetailWithNumber(current_cloud_num_); }

// Does not store n: callers that change the issue set current_cloud_num_ first, and a failed
// request leaves that number in place for the next refresh.
void ZTCloudbuyDetailVC::loadCloudDetailWithNumber(std::int32_t n)
{
    const auto cloudbuy = cloudbuyEntity_.lock();
    // Each load gets its own number. If load 1 asks for issue 5 and load 2 for issue 4, a late
    // answer to load 1 finds 1 != 2 and is dropped. This holds even when load 2 fails.
    const std::uint64_t generation = ++loadGeneration_;
    std::weak_ptr<ZTCloudbuyDetailVC> weak = sharedAs<ZTCloudbuyDetailVC>();
    // Shared by success and failure, so the pull-down ends in both cases. It does nothing if the
    // screen or its table is gone.
    auto endRefreshing = [weak] {
        auto self = weak.lock();
        auto table = self ? self->tableView_.lock() : nullptr;
        if (table)
            RefreshControls::endRefreshing(*table, true, false);
    };
    ZTStoreClient::requestForGetCloudBuyDetailWithID(
        cloudbuy ? cloudbuy->id : std::nullopt, n,
        [weak, generation, endRefreshing](std::shared_ptr<ZTCloudbuyDetailEntity> detail) {
            // Runs before the checks below, so an overtaken or empty answer ends the pull-down
            // too.
            endRefreshing();
            auto self = weak.lock();
            // An answer overtaken by a later load would show an issue no longer asked for.
            if (!self || generation != self->loadGeneration_ || !detail)
                return;
            self->cloudbuyDetailEntity_ = std::move(detail);
            const auto& cloud = self->cloudbuyDetailEntity_->cloud;
            // The answer's own number wins over the one asked for. Asking for 0 and getting issue
            // 12 sets 12, and later refreshes then stay on issue 12. An answer without an issue
            // sets 0.
            self->current_cloud_num_ = cloud ? cloud->cloud_num : 0;
            self->setButtonNumber(self->current_cloud_num_);
            if (auto table = self->tableView_.lock())
                table->reloadData();
        },
        [endRefreshing](const fnd::Error&) { endRefreshing(); });
}

// ---- the issue chooser

void ZTCloudbuyDetailVC::chooseCloudNumber()
{
    // A copy: the opener's record keeps its own issue number.
    if (const auto cloudbuy = cloudbuyEntity_.lock())
        tempPushEntity_ = std::make_shared<ZTCloudbuyEntity>(*cloudbuy);
    else
        tempPushEntity_ = std::make_shared<ZTCloudbuyEntity>();
    // The issue shown may no longer be the one the opener named, so the chooser's copy gets the
    // current number.
    tempPushEntity_->cloud_num = current_cloud_num_;
    auto chooser = std::make_shared<ZTCloudChooseVC>();
    chooser->setCloudbuyEntity(tempPushEntity_);
    // The choice comes back through selectCloudNumber.
    chooser->setDelegate(std::static_pointer_cast<ZTCloudChooseDelegate>(sharedAs<ZTCloudbuyDetailVC>()));
    if (auto nav = navigationController())
        nav->pushViewController(chooser, true);
}

// Number and title change at once, before the request is answered; the answer then sets both again
// from its own issue.
void ZTCloudbuyDetailVC::selectCloudNumber(std::int32_t cloudNumber)
{
    current_cloud_num_ = cloudNumber;
    setButtonNumber(cloudNumber);
    loadCloudDetailWithNumber(cloudNumber);
}

// ---- the table

std::int32_t ZTCloudbuyDetailVC::status() const
{
    const auto* detail = cloudbuyDetailEntity_.get();
    // Without an answer or an issue the status is 0, so the unannounced layout applies. In turn,
    // isAnnounced() being true proves that the entity and its cloud exist, which cellForRow and
    // heightForRow rely on.
    return detail && detail->cloud ? detail->cloud->status : 0;
}

int ZTCloudbuyDetailVC::numberOfSections(ui::TableView&)
{
    const auto* detail = cloudbuyDetailEntity_.get();
    const bool laterIssue = detail && detail->cloud && detail->cloud->cloud_num > 1;
    const bool hasLast = detail && detail->last_cloud;
    // The conditional applies to the whole "or" chain. Before the first answer there are 2
    // sections, as for a selling issue 1 with no last_cloud; a selling issue 2 has 3, even if
    // last_cloud is missing.
    return isAnnounced() || laterIssue || hasLast ? 3 : 2;
}

int ZTCloudbuyDetailVC::numberOfRows(ui::TableView&, int section)
{
    // Has to name the section that cellForRow leaves to its final part, or the link rows would be
    // counted in the wrong place.
    const int linkSection = isAnnounced() ? kAnnouncedLinkSection : kSellingLinkSection;
    return section == linkSection ? kLinkRows : 1;
}

std::shared_ptr<ui::TableViewCell> ZTCloudbuyDetailVC::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    const auto self = sharedAs<ZTCloudbuyDetailVC>();
    const auto& detail = cloudbuyDetailEntity_;
    const bool announced = isAnnounced();
    const int section = indexPath.section;
    if (announced && section == kWinnerSection) {
        auto cell = dequeue<ZTWinnerUserInfoCell>(table, ZTWinnerUserInfoCell::kReuseIdentifier);
        cell->setCloudbuyeDetailEntity(detail);
        cell->setParentVC(self);
        return cell;
    }
    if (announced && section == kCodesSection) {
        auto cell = dequeue<ZTWinnerCodesShowCell>(table, ZTWinnerCodesShowCell::kReuseIdentifier);
        cell->setCloudbuyEntity(detail->cloud);
        return cell;
    }
    // Also reached before the first answer, when detail is null and is passed to the cell as it
    // is.
    if (!announced && section == kContentSection) {
        auto cell = dequeue<ZTCloudbuyDetailContentCell>(table, ZTCloudbuyDetailContentCell::kReuseIdentifier);
        cell->setCloudbuyeDetailEntity(detail);
        cell->setParentVC(self);
        return cell;
    }
    if (!announced && section == kPreviousWinnerSection) {
        auto cell = dequeue<ZTCloudbuyWinnerCell>(table, ZTCloudbuyWinnerCell::kReuseIdentifier);
        cell->setCloudbuyDetailEntity(detail);
        return cell;
    }
    // Only the link section is left here: section 1 before the announcement, section 2 after it.
    auto cell = dequeue<ZTCloudbuyAmountCell>(table, ZTCloudbuyAmountCell::kReuseIdentifier);
    switch (indexPath.row) {
    case 0:
        // openLink recognises a row by its first four characters, so the words before the bracket
        // must stay equal to kRecordsLink; the same goes for kTopicsLink below.
        cell->setShowText(fnd::format("云购记录（%d）", detail ? detail->user_cloud_count : 0));
        break;
    case 1:
        cell->setShowText(std::string(kGoodsLink));
        break;
    default:
        cell->setShowText(fnd::format("中奖晒单（%d）", detail ? detail->cloud_topic_count : 0));
        break;
    }
    return cell;
}

double ZTCloudbuyDetailVC::heightForRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    const int section = indexPath.section;
    if (isAnnounced()) {
        if (section == kWinnerSection)
            return kWinnerHeight;
        // The codes row is measured from the issue itself; the other announced rows have fixed
        // heights.
        if (section == kCodesSection)
            return ZTWinnerCodesShowCell::contentHeight(cloudbuyDetailEntity_->cloud.get());
        return ZTCloudbuyAmountCell::kHeight;
    }
    // Only status 1 gets the selling height. Any other unannounced status gets the counting
    // height, including the 0 that stands before the first answer.
    if (section == kContentSection)
        return status() == 1 ? ZTCloudbuyDetailContentCell::kSellingHeight
                             : ZTCloudbuyDetailContentCell::kCountingHeight;
    if (section == kSellingLinkSection)
        return ZTCloudbuyAmountCell::kHeight;
    return ZTCloudbuyWinnerCell::heightFor(cloudbuyDetailEntity_.get());
}

double ZTCloudbuyDetailVC::heightForHeader(ui::TableView&, int) { return kHeaderHeight; }

double ZTCloudbuyDetailVC::heightForFooter(ui::TableView&, int section)
{
    // The gaps between sections come from the footers alone, as headers are almost flat. Index 2
    // is the last of three sections; in a table of two, the last one keeps the 8-point footer.
    return section == 2 ? kLastFooterHeight : kFooterHeight;
}

void ZTCloudbuyDetailVC::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&)
{
    ZTCloudbuyTableInsets::applyToRow(cell);
}

void ZTCloudbuyDetailVC::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    // The cell's class decides, not the section number, so this works the same in both layouts. A
    // null cell fails both casts and the tap does nothing.
    auto cell = table.cellForRow(indexPath);
    if (auto link = std::dynamic_pointer_cast<ZTCloudbuyAmountCell>(cell)) {
        openLink(link->showText());
        return;
    }
    if (std::dynamic_pointer_cast<ZTCloudbuyWinnerCell>(cell)) {
        const auto& last = cloudbuyDetailEntity_ ? cloudbuyDetailEntity_->last_cloud : nullptr;
        if (!last)
            return;
        // Steps back within this screen, without a push: from issue 5, whose last_cloud is 4, to
        // issue 4. The button's title follows when the answer arrives. If that answer has a
        // last_cloud too, the next tap goes back further.
        current_cloud_num_ = last->cloud_num;
        loadCloudDetailWithNumber(current_cloud_num_);
    }
}

void ZTCloudbuyDetailVC::openLink(const std::string& text)
{
    auto nav = navigationController();
    if (!nav)
        return;
    // Each of these characters is one UTF-16 unit, so "云购记录（12）" is cut to "云购记录", while the goods
    // text is already four long. A text that matches none of the three opens nothing.
    const std::string head = fnd::substringToUtf16(text, 4);
    // The conditional produces a temporary pointer, which the reference keeps alive to the end of
    // the method. It is null before the first answer.
    const auto& cloud = cloudbuyDetailEntity_ ? cloudbuyDetailEntity_->cloud : nullptr;
    if (head == kRecordsLink) {
        auto records = std::make_shared<ZTCloudbuyRecordListVC>();
        records->setCloudbuyDetailEntity(cloudbuyDetailEntity_);
        nav->pushViewController(records, true);
    } else if (head == kGoodsLink) {
        auto goods = std::make_shared<ZTStoreGoodsInfoVC>();
        // The issue's id serves as the goods id; a missing issue or id is passed on as an empty
        // string.
        goods->setGoods_id(cloud ? cloud->id.value_or("") : std::string());
        nav->pushViewController(goods, true);
    } else if (head == kTopicsLink) {
        auto topics = std::make_shared<ZTAwardOrderVC>();
        topics->setCloudbuyEntity(cloud);
        nav->pushViewController(topics, true);
    }
}

bool ZTCloudbuyDetailVC::setOpenerValue(std::string_view key, const std::string& value)
{
    if (key != "good_id")
        return BaseViewController::setOpenerValue(key, value);
    // cloudbuyEntity_ is weak, so without this owning member the record would be gone when the
    // method returns. Loads would then be sent without an id.
    openedRecord_ = std::make_shared<ZTCloudbuyEntity>();
    openedRecord_->id = value;
    cloudbuyEntity_ = openedRecord_;
    return true;
}

void registerCloudbuyDetailScreen()
{
    CodeScreens::registerClass<ZTCloudbuyDetailVC>(ZTCloudbuyDetailVC::kClassName);
    registerCloudChooseScreen();
    registerCloudbuyRecordListScreen();
    registerMyCloudbuyScreen();
}
