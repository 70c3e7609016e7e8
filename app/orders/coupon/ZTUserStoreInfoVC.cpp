/*
 * Shows a fixed menu and opens the screen behind the tapped row. Rows are drawn from kTitleAry,
 * while didSelectRow maps the row number to an action. The show methods obtain their screen from
 * CodeScreens by class name, set its mode where it has one, and pass it to push. The registration
 * function at the end adds this menu and one more screen to that same registry.
 */
#include "app/orders/coupon/ZTUserStoreInfoVC.h"

#include "app/orders/address/ZTAddressListVC.h"
#include "app/orders/coupon/ZTAddPurchasedGoodsVC.h"
#include "app/orders/coupon/ZTCouponVC.h"
#include "app/orders/coupon/ZTUserStoreTableViewCell.h"
#include "app/orders/list/ZTPurchasedGoodsVC.h"
#include "app/shell/CodeScreens.h"
#include "app/shell/kit/Tools.h"
#include "app/store/lists/ZTCollectedGoodsVC.h"

#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

ZTUserStoreInfoVC::ZTUserStoreInfoVC() = default;
ZTUserStoreInfoVC::~ZTUserStoreInfoVC() = default;

void ZTUserStoreInfoVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    showNavigationBar(std::string(kTitle));
    initUI();
}

// Needs the view to exist, because the table's frame is taken from its bounds. viewDidLoad
// therefore calls it after the base class has finished its own loading.
void ZTUserStoreInfoVC::initUI()
{
    const ui::Rect bounds = view()->bounds();
    tableView_ = ui::TableView::make({0, kTableTop, bounds.width(), bounds.height()});
    auto self = sharedAs<ZTUserStoreInfoVC>();
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setBackgroundColor(backgroundColor());
    // No empty rows drawn under the four.
    tableView_->setTableFooterView(ui::View::make());
    tableView_->setIdentifier("myMallRows");
    view()->addSubview(tableView_);
}

// The array's size decides the number of rows, so adding a title adds a row. The new row does
// nothing when tapped until didSelectRow gets a case for it.
int ZTUserStoreInfoVC::numberOfRows(ui::TableView&, int) { return static_cast<int>(kTitleAry.size()); }

std::shared_ptr<ui::TableViewCell> ZTUserStoreInfoVC::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    const std::string identifier(kReuseIdentifier);
    auto cell = table.dequeueReusableCellAs<ZTUserStoreTableViewCell>(identifier);
    if (!cell)
        cell = std::make_shared<ZTUserStoreTableViewCell>(ui::TableViewCellStyle::Subtitle, identifier);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // Set on every pass, with an empty string for a row past the titles, so that a reused cell
    // does not keep its old title.
    cell->textLabel()->setText(row < kTitleAry.size() ? std::string(kTitleAry[row]) : std::string());
    // Also told to rows that are not last, since a reused cell remembers its earlier state. With
    // four titles it is true for row 3 alone.
    cell->setIsLast(row + 1 == kTitleAry.size());
    return cell;
}

void ZTUserStoreInfoVC::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    table.deselectRow(indexPath, true);
    // The case numbers are positions in kTitleAry. Reordering the titles without reordering the
    // cases would make rows open the wrong screens.
    switch (indexPath.row) {
    case 0:
        showPurchase();
        break;
    case 1:
        showCollection();
        break;
    case 2:
        showAddress();
        break;
    case 3:
        Tools::showToastWithMessage(Tools::kComingSoonText);
        break;
    default:
        break;
    }
}

// Does nothing when this screen is in no navigation stack or when `screen` is null, so the show
// methods can pass on what the registry returned without checking it.
void ZTUserStoreInfoVC::push(std::shared_ptr<ui::ViewController> screen)
{
    if (auto nav = navigationController(); nav && screen)
        nav->pushViewController(std::move(screen), true);
}

void ZTUserStoreInfoVC::showPurchase() { push(CodeScreens::make(ZTPurchasedGoodsVC::kClassName)); }

void ZTUserStoreInfoVC::showCollection() { push(CodeScreens::make(ZTCollectedGoodsVC::kClassName)); }

void ZTUserStoreInfoVC::showAddress()
{
    auto screen = CodeScreens::make(ZTAddressListVC::kClassName);
    // The registry hands back a general controller pointer, so the cast is needed to reach the
    // setter. If another type comes back, it is still pushed, just without the setting. `list` and
    // `screen` point to the same object, and the mode is set before the push.
    if (auto list = std::dynamic_pointer_cast<ZTAddressListVC>(screen))
        list->setIsShowEditing(true);
    push(std::move(screen));
}

void ZTUserStoreInfoVC::showCoupons()
{
    auto screen = CodeScreens::make(ZTCouponVC::kClassName);
    // isForSelect has to be settled before the coupon screen loads, hence before the push.
    if (auto coupons = std::dynamic_pointer_cast<ZTCouponVC>(screen))
        coupons->isForSelect = false;
    push(std::move(screen));
}

void registerMyMallScreens()
{
    // The name given here is the key that CodeScreens::make looks up. This form names the class to
    // create, while the one below supplies a function that returns the screen ready-made.
    CodeScreens::registerClass<ZTUserStoreInfoVC>(ZTUserStoreInfoVC::kClassName);
    // As it is shown: the root of a stack of its own, which the developer opener presents.
    CodeScreens::registerClass(ZTAddPurchasedGoodsVC::kClassName, [] { return ZTAddPurchasedGoodsVC::inOwnStack(); });
}
