/*
 * Runs the address list either for choosing a delivery address or for managing addresses, as
 * isShowEditing_ says. The loaded addresses become one layout object each, and the table draws its
 * rows from them. Edits made in the cells and in the editor come back as notifications; each
 * handler changes the layout objects and then reloads the table. A newly picked address, or a
 * change to the chosen one, is posted for the opener. Section 0 holds the single row for a new
 * address, and the rows after it match cellFrames_ by index.
 */
#include "app/orders/address/ZTAddressListVC.h"

#include "app/orders/address/ZTAddressListCell.h"
#include "app/orders/address/ZTAddressListCellFrame.h"
#include "app/orders/address/ZTCreateAddressVC.h"
#include "app/orders/address/ZTNewAddressCell.h"
#include "app/orders/address/ZTNewAddressCellFrame.h"
#include "app/service/client/ZTAddressClient.h"
#include "app/service/entity/ZTAddressesEntity.h"
#include "app/shell/CodeScreens.h"
#include "app/shell/kit/Tools.h"
#include "app/shell/views/FrameRows.h"

#include "platform/foundation/JsonFull.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <any>

namespace {

constexpr double kBarBottom = 64;

// A missing id compares as the empty text, the form in which the cells post it too.
bool sameId(const ZTAddressEntity& address, const std::string& id) { return address.id.value_or("") == id; }

template <class T>
std::optional<T> objectAs(const fnd::Notification& note)
{
    // The pointer form of any_cast gives null on another type where the value form would throw.
    // The match is exact: a posted string literal would not count as a std::string.
    if (const T* value = std::any_cast<T>(&note.object))
        return *value;
    return std::nullopt;
}

} // namespace

ZTAddressListVC::ZTAddressListVC() = default;
ZTAddressListVC::~ZTAddressListVC() = default;

void ZTAddressListVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // The region names for the row layouts come from here, so a layout made before this would find
    // no regions.
    showCities_ = ZTRegions::loadProvinces();
    // Only the choosing mode has the toggle; in the managing mode completebutton_ stays null,
    // hence the null checks on it.
    if (!isShowEditing_)
        createEditButton();
}

void ZTAddressListVC::createUI()
{
    cellFrames_.clear();
    showNavigationBar(std::string(isShowEditing_ ? kManageTitle : kChoiceTitle));
    // The request may be answered before or after the table exists: applyList stores the rows
    // either way and reloads only a table that is there.
    loadData();
    createTable();
}

void ZTAddressListVC::createTable()
{
    const ui::Rect bounds = view()->bounds();
    // The table starts below the bar and gives up the same height: a view 568 high leaves it 504.
    tableView_ = ui::TableView::make({bounds.x(), kBarBottom, bounds.width(), bounds.height() - kBarBottom});
    auto self = sharedAs<ZTAddressListVC>();
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setBackgroundColor(ui::Color::rgb(235, 235, 235));
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setIdentifier("addressTable");
    view()->addSubview(tableView_);
}

void ZTAddressListVC::createEditButton()
{
    completebutton_ = ui::Button::make({0, 0, 60, 40});
    completebutton_->setTitle(std::string(kEditTitle), ui::ControlState::Normal);
    // The selected state carries the "done" title and is also the record of editing that
    // didSelectRow checks.
    completebutton_->setTitle(std::string(kDoneTitle), ui::ControlState::Selected);
    const ui::Color grey = ui::Color::white(167.0 / 255.0, 1);
    completebutton_->setTitleColor(grey, ui::ControlState::Normal);
    completebutton_->setTitleColor(grey, ui::ControlState::Selected);
    completebutton_->setTitleEdgeInsets({0, 20, 0, 0});
    completebutton_->titleLabel()->setFont(ui::Font::systemFont(14));
    completebutton_->setIdentifier("addressEditToggle");
    completebutton_->addTarget(sharedAs<ZTAddressListVC>(), &ZTAddressListVC::editMethod,
                               ui::ControlEvent::TouchUpInside);
    // The negative space pulls the button 12 points closer to the right edge.
    navigationbar()->setRightItems(
        {ui::BarButtonItem::fixedSpace(-12), ui::BarButtonItem::withCustomView(completebutton_)});
}

void ZTAddressListVC::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    observe();
}

void ZTAddressListVC::observe()
{
    // Made anew at every appearance: each name is observed once.
    observers_.clear();
    auto& center = fnd::NotificationCenter::defaultCenter();
    // The callbacks hold the controller weakly, so being observed does not keep it alive; each one
    // locks it before use.
    std::weak_ptr<ZTAddressListVC> weak = sharedAs<ZTAddressListVC>();
    using Address = std::shared_ptr<ZTAddressEntity>;
    observers_.push_back(center.addObserver(std::string(ZTCreateAddressVC::kCreateAddressSuccessNotification),
                                            [weak](const fnd::Notification& note) {
                                                auto self = weak.lock();
                                                auto address = objectAs<Address>(note);
                                                // The type may match while the pointer inside is
                                                // null, so both are checked before the handler
                                                // dereferences it.
                                                if (self && address && *address)
                                                    self->createAddressSuccess(*address);
                                            }));
    observers_.push_back(center.addObserver(std::string(ZTAddressListCell::kDefaultAddressSuccessNotification),
                                            [weak](const fnd::Notification& note) {
                                                auto self = weak.lock();
                                                auto id = objectAs<std::string>(note);
                                                if (self && id)
                                                    self->defaultAddressSuccess(*id);
                                            }));
    observers_.push_back(center.addObserver(std::string(ZTCreateAddressVC::kEditAddressNotification),
                                            [weak](const fnd::Notification& note) {
                                                auto self = weak.lock();
                                                auto address = objectAs<Address>(note);
                                                if (self && address && *address)
                                                    self->editAddressSuccess(*address);
                                            }));
    observers_.push_back(center.addObserver(std::string(ZTAddressListCell::kDeleteAddressSuccessNotification),
                                            [weak](const fnd::Notification& note) {
                                                auto self = weak.lock();
                                                auto id = objectAs<std::string>(note);
                                                if (self && id)
                                                    self->deleteAddressSuccess(*id);
                                            }));
}

void ZTAddressListVC::loadData()
{
    std::weak_ptr<ZTAddressListVC> weak = sharedAs<ZTAddressListVC>();
    // The error handler is left empty, so a failed request changes nothing in the rows.
    ZTAddressClient::requestForGetAddressListWithSort(
        std::nullopt, std::nullopt, kLimit,
        [weak](std::shared_ptr<ZTAddressesEntity> reply) {
            // A reply that arrives after the screen is gone is dropped.
            if (auto self = weak.lock())
                self->applyList(reply);
        },
        {});
}

bool ZTAddressListVC::isChosen(const ZTAddressEntity& address) const
{
    // With no chosen address nothing counts as chosen, not even an address without an id.
    return selectAddress_ && address.id.value_or("") == selectAddress_->id.value_or("");
}

std::shared_ptr<ZTAddressListCellFrame> ZTAddressListVC::makeFrame(const std::shared_ptr<ZTAddressEntity>& address) const
{
    auto frame = std::make_shared<ZTAddressListCellFrame>();
    // Set before the address, because setAddress measures the region text together with the
    // street.
    frame->showAddress = ZTRegions::regionText(showCities_, address->city_codes.value());
    frame->setAddress(address);
    if (selectAddress_)
        frame->isSelected = isChosen(*address);
    // setAddress uses the editing layout but leaves the flag alone, so one of these calls must
    // follow to make the two agree. A managing screen starts with the buttons shown, a choosing
    // one without.
    if (isShowEditing_)
        frame->setEditBegin();
    else
        frame->setEditEnd();
    return frame;
}

void ZTAddressListVC::applyList(const std::shared_ptr<ZTAddressesEntity>& reply)
{
    // The reply replaces the whole list, and a null reply empties it. Null entries are skipped, so
    // makeFrame can dereference its address.
    cellFrames_.clear();
    if (reply)
        for (const auto& address : reply->addresses)
            if (address)
                cellFrames_.push_back(makeFrame(address));
    if (tableView_)
        tableView_->reloadData();
}

void ZTAddressListVC::editMethod()
{
    // Each row flips from its own flag and also recomputes its height, which is why the table is
    // reloaded afterwards.
    for (const auto& frame : cellFrames_) {
        if (frame->isEditing())
            frame->setEditEnd();
        else
            frame->setEditBegin();
    }
    if (completebutton_)
        completebutton_->setSelected(!completebutton_->isSelected());
    if (tableView_)
        tableView_->reloadData();
}

void ZTAddressListVC::createAddressSuccess(const std::shared_ptr<ZTAddressEntity>& address)
{
    // A new address goes to the top and shifts the other rows down by one.
    cellFrames_.insert(cellFrames_.begin(), makeFrame(address));
    if (tableView_)
        tableView_->reloadData();
}

void ZTAddressListVC::defaultAddressSuccess(const std::string& id)
{
    // Sets the flag on the matching row and clears it on the others: when 7 replaces 3 as the
    // default, 3 loses its mark in the same pass. No new layout is needed, since the place of the
    // mark is measured whether or not it shows.
    for (const auto& frame : cellFrames_)
        if (frame->address())
            frame->address()->is_default = sameId(*frame->address(), id);
    if (tableView_)
        tableView_->reloadData();
}

void ZTAddressListVC::editAddressSuccess(const std::shared_ptr<ZTAddressEntity>& address)
{
    const std::string id = address->id.value_or("");
    // The row is found by id, since the edited address may be a different object from the one the
    // row holds.
    auto found = std::find_if(cellFrames_.begin(), cellFrames_.end(),
                              [&](const auto& frame) { return frame->address() && sameId(*frame->address(), id); });
    // An address that is not in the list is not added. The region text is renewed before the
    // address for the same reason as in makeFrame.
    if (found != cellFrames_.end()) {
        (*found)->showAddress = ZTRegions::regionText(showCities_, address->city_codes.value());
        (*found)->setAddress(address);
    }
    // Only an edit of the chosen address changes what the opener delivers to.
    if (selectAddress_ && sameId(*selectAddress_, id))
        fnd::NotificationCenter::defaultCenter().post(kSelectAddressNotification, this, address);
    if (tableView_)
        tableView_->reloadData();
}

void ZTAddressListVC::deleteAddressSuccess(const std::string& id)
{
    auto found = std::find_if(cellFrames_.begin(), cellFrames_.end(),
                              [&](const auto& frame) { return frame->address() && sameId(*frame->address(), id); });
    // An id that is not in the list removes nothing.
    if (found != cellFrames_.end())
        cellFrames_.erase(found);
    if (tableView_)
        tableView_->reloadData();
    // Posted without an address, unlike the other uses of this notification, which tells the
    // opener that its chosen address is gone.
    if (selectAddress_ && sameId(*selectAddress_, id))
        fnd::NotificationCenter::defaultCenter().post(kSelectAddressNotification, this);
}

// ---- table

int ZTAddressListVC::numberOfRows(ui::TableView&, int section)
{
    // The new-address row is there even when the list is empty.
    return section == 0 ? 1 : static_cast<int>(cellFrames_.size());
}

std::shared_ptr<ui::TableViewCell> ZTAddressListVC::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    if (indexPath.section == 0) {
        const std::string identifier(ZTNewAddressCell::kReuseIdentifier);
        auto cell = table.dequeueReusableCellAs<ZTNewAddressCell>(identifier);
        // The table has no cell to hand back until one can be reused, so a new one is made here.
        if (!cell)
            cell = std::make_shared<ZTNewAddressCell>(ui::TableViewCellStyle::Default, identifier);
        cell->setCellFrame(ZTNewAddressCellFrame::cellFrame());
        return cell;
    }
    const std::string identifier(ZTAddressListCell::kReuseIdentifier);
    auto cell = table.dequeueReusableCellAs<ZTAddressListCell>(identifier);
    if (!cell)
        cell = std::make_shared<ZTAddressListCell>(ui::TableViewCellStyle::Default, identifier);
    // Set at each use, because the edit button reaches the navigation controller through it.
    cell->setParentVC(sharedAs<ZTAddressListVC>());
    const auto row = static_cast<std::size_t>(indexPath.row);
    // Guards the index; a cell is returned in either case.
    if (row < cellFrames_.size())
        cell->setCellFrame(cellFrames_[row]);
    return cell;
}

double ZTAddressListVC::heightForRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    if (indexPath.section == 0)
        return kNewAddressRowHeight;
    return FrameRows::height(cellFrames_, indexPath);
}

double ZTAddressListVC::heightForFooter(ui::TableView&, int section)
{
    // The footer of section 0 makes the gap between the new-address row and the list.
    return section == 0 ? kFooterHeight : kNoFooterHeight;
}

std::shared_ptr<ui::View> ZTAddressListVC::viewForFooter(ui::TableView&, int)
{
    auto footer = ui::View::make({0, 0, ui::Screen::main().applicationFrame().width(), kFooterHeight});
    // Transparent, so the table's grey background shows through as the gap.
    footer->setBackgroundColor(ui::Color::clear());
    return footer;
}

void ZTAddressListVC::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    // While the toggle is on, a tap on any row, the new-address row included, gives only the
    // toast. Without a toggle, in the managing mode, taps pass on.
    if (completebutton_ && completebutton_->isSelected()) {
        Tools::showToastWithMessage(kBusyText);
        return;
    }
    // Comes before the mode check below, so a new address can be started from the managing mode
    // too.
    if (indexPath.section == 0) {
        if (auto nav = navigationController())
            nav->pushViewController(std::make_shared<ZTCreateAddressVC>(), true);
        return;
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    // The address rows of the managing mode are not for picking. A negative row turns into a huge
    // number in the cast and fails the size check.
    if (isShowEditing_ || row >= cellFrames_.size())
        return;
    const auto& address = cellFrames_[row]->address();
    // Tapping the address already chosen posts nothing and simply closes the screen.
    if (address && (!selectAddress_ || !isChosen(*address)))
        fnd::NotificationCenter::defaultCenter().post(kSelectAddressNotification, this, address);
    // Runs after the post, so the notification goes out before the screen starts to leave.
    backToSuperviewAction();
}

void registerAddressListScreen()
{
    // Registers the editor along with the list, each under its own class name.
    CodeScreens::registerClass<ZTAddressListVC>(ZTAddressListVC::kClassName);
    CodeScreens::registerClass<ZTCreateAddressVC>(ZTCreateAddressVC::kClassName);
}
