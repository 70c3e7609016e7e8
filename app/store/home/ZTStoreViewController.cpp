/*
 * Runs the store's home screen: a table whose sections come from one home reply, with a banner
 * header on top and a paged goods grid as its footer. The home reply replaces banners, activity,
 * reports and categories together, while pull-ups append to a separate goods list. rowAt turns a
 * section and row into a kind of content, and the counts, cells and heights have to agree with it.
 * Replies may arrive before the table exists, so the views are checked before use. Search runs in
 * a navigation controller of its own that reports back here.
 */
#include "app/store/home/ZTStoreViewController.h"

#include "app/orders/RWPayFunction.h"
#include "app/orders/cart/ZTShoppingCartVC.h"
#include "app/service/client/ZTStoreClient.h"
#include "app/service/entity/ZTGoodsRecomEntity.h"
#include "app/service/entity/ZTStoreHomeEntity.h"
#include "app/shell/CodeScreens.h"
#include "app/shell/NavigationController.h"
#include "app/shell/RWNavigationBar.h"
#include "app/shell/ScreenPlaceholders.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/shell/views/RefreshControls.h"
#include "app/store/home/StoreHomeMetrics.h"
#include "app/store/home/ZTStoreCell.h"
#include "app/store/home/ZTStoreFooterView.h"
#include "app/store/home/ZTStoreHeaderView.h"
#include "app/store/search/ZTStoreSearchVC.h"

#include "platform/kit/Refresh.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"

#include <cmath>

ZTStoreViewController::ZTStoreViewController() = default;

ZTStoreViewController::~ZTStoreViewController()
{
    // The search stack may be held elsewhere and outlive this screen, so it is told to stop using
    // it as delegate.
    if (searchController_)
        searchController_->setDelegate({});
}

// The lists are made before the request is sent, since the reply handlers and the row methods
// dereference them unchecked.
void ZTStoreViewController::createUI()
{
    banners_ = std::make_shared<AdList>();
    pavixrecoms_ = std::make_shared<AdList>();
    categoryDetails_.clear();
    mayLikeGoods_ = std::make_shared<GoodsList>();
    // Asked for before the table exists, so without the spinner.
    loadData();
}

void ZTStoreViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    showNavigationBar(std::string(kTitle));
    showUserCenterBtn();

    auto self = sharedAs<ZTStoreViewController>();
    cartButton_ = ui::Button::make({0, 0, 44, 44});
    cartButton_->setImage(ZTCommonMethod::imageNamed(kCartImage), ui::ControlState::Normal);
    cartButton_->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
    cartButton_->setIdentifier("storeCart");
    cartButton_->addTarget(self, &ZTStoreViewController::showShoppingCart, ui::ControlEvent::TouchUpInside);
    navigationbar()->setRightItems({ui::BarButtonItem::fixedSpace(-12), ui::BarButtonItem::withCustomView(cartButton_)});

    // Below the bar, above the tab bar as a tab and to the bottom when pushed.
    tableView_ = ui::TableView::make(contentArea(), ui::TableViewStyle::Grouped);
    tableView_->setBackgroundColor(ui::Color::clear());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);
    view()->setBackgroundColor(ui::Color::rgb(240, 240, 240));

    registerNotification();

    const double W = StoreHomeMetrics::W();
    // The carousel inside takes 180/360 of the width: at 360 the header is 190 high, which leaves
    // 10 free below the banners.
    headerView_ = ZTStoreHeaderView::initWithFrame({0, 0, W, W * 190 / 360});
    headerView_->setParentVC(self);
    tableView_->setTableHeaderView(headerView_);

    RefreshControls::addHeader(*tableView_, self, &ZTStoreViewController::refreshStoreHome, kRefreshFontSize);
    // The pull-up rests at the end of the content and loads once scrolled into view.
    auto footer = std::make_shared<kit::RefreshAutoFooter>();
    footer->setRefreshingTarget(self, &ZTStoreViewController::requestMoreData);
    RefreshControls::placeFooter(*tableView_, footer, kRefreshFontSize);
}

void ZTStoreViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::Default);
}

void ZTStoreViewController::loadData() { loadStoreHome(); }

// The pull-down control's beginRefreshing would run its action, a second
// request; the first load shows no spinner of its own.
void ZTStoreViewController::loadStoreHome() { refreshStoreHome(); }

void ZTStoreViewController::refreshStoreHome()
{
    // Held weakly, so a pending request does not keep a closed screen alive. A failure only stops
    // the spinner; what was shown before stays.
    std::weak_ptr<ZTStoreViewController> weak = sharedAs<ZTStoreViewController>();
    ZTStoreClient::requestForGetStoreHomeInfo(
        [weak](std::shared_ptr<ZTStoreHomeEntity> home) {
            if (auto self = weak.lock())
                self->dataManager(home);
        },
        [weak](const fnd::Error&) {
            if (auto self = weak.lock())
                self->endHeaderRefreshing();
        });
}

void ZTStoreViewController::endHeaderRefreshing()
{
    // Null until viewDidLoad, and the first request may be answered earlier than that. The two
    // flags pick the header and the footer control.
    if (tableView_)
        RefreshControls::endRefreshing(*tableView_, true, false);
}

void ZTStoreViewController::endFooterRefreshing()
{
    if (tableView_)
        RefreshControls::endRefreshing(*tableView_, false, true);
}

void ZTStoreViewController::dataManager(const std::shared_ptr<ZTStoreHomeEntity>& home)
{
    endHeaderRefreshing();
    // A missing reply is treated as an empty one: it clears the banners, activity, reports and
    // categories instead of keeping the old ones.
    static const ZTStoreHomeEntity none;
    const ZTStoreHomeEntity& reply = home ? *home : none;
    // Refilled in place, so the header's weak pointer stays valid; setting it again makes the
    // header count the banners anew and reload.
    banners_->assign(reply.ad_recommends.begin(), reply.ad_recommends.end());
    if (headerView_)
        headerView_->setBannerObjects(banners_);
    activity_ = reply.activity;
    pavixrecoms_ = std::make_shared<AdList>(reply.good_topic_recommends);
    categoryDetails_ = reply.navigation_details;
    if (tableView_)
        tableView_->reloadData();
}

void ZTStoreViewController::requestMoreData() { loadMayLikeGoods(); }

void ZTStoreViewController::loadMayLikeGoods()
{
    std::weak_ptr<ZTStoreViewController> weak = sharedAs<ZTStoreViewController>();
    // The number of goods held is the offset of the next page: with 20 held, 20 are skipped. An
    // empty page leaves it unchanged, so the next pull-up asks for the same place again.
    ZTStoreClient::requestForGetGoodsListUserLikeWithSkip(
        static_cast<std::int32_t>(mayLikeGoods_->size()), kPageSize,
        [weak](std::shared_ptr<ZTGoodsRecomEntity> page) {
            auto self = weak.lock();
            if (!self)
                return;
            // A pull-down does not restart these pages: one answered after it still counts.
            if (page) {
                // Appended before the footer is built, since its cards and its height come from
                // the whole list.
                self->mayLikeGoods_->insert(self->mayLikeGoods_->end(), page->goods.begin(), page->goods.end());
                self->addFooterView();
            }
            self->endFooterRefreshing();
        },
        [weak](const fnd::Error&) {
            if (auto self = weak.lock())
                self->endFooterRefreshing();
        });
}

// Follows the card grid of ZTStoreFooterView and has to change with it: two cards and three gaps
// across, each card 232/162 as high as it is wide. With W 360 and H 640 a card is 162 wide, so 5
// goods make 3 rows: 696 for the cards, 50 for the heading and 36 for the gaps, 782 in all.
double ZTStoreViewController::footerHeight(std::size_t count)
{
    const double W = StoreHomeMetrics::W(), H = StoreHomeMetrics::H();
    const double m = H * 12 / 640;
    const double t = (W - 2 * m - m) / 2;
    const double rows = std::ceil(static_cast<double>(count) / 2);
    return rows * t * 232 / 162 + W * 50 / 360 + rows * (W * 12 / 360);
}

void ZTStoreViewController::addFooterView()
{
    if (mayLikeGoods_->empty() || !tableView_)
        return;
    // A new footer for each page: mayLikeGoods_ is the same list object every time, and a footer
    // given it twice would find it equal to itself and skip the new cards.
    footerView_ = ZTStoreFooterView::make();
    footerView_->setRecomGoods(mayLikeGoods_);
    footerView_->setParentVC(sharedAs<ZTStoreViewController>());
    footerView_->setFrame({0, 0, StoreHomeMetrics::W(), footerHeight(mayLikeGoods_->size())});
    tableView_->setTableFooterView(footerView_);
}

void ZTStoreViewController::showShoppingCart(ui::Button&)
{
    if (auto nav = navigationController())
        nav->pushViewController(std::make_shared<ZTShoppingCartVC>(), true);
}

void ZTStoreViewController::registerNotification()
{
    // Emptied first, so a repeated call lets go of the former observer before adding the next.
    paySuccessObserver_ = {};
    std::weak_ptr<ZTStoreViewController> weak = sharedAs<ZTStoreViewController>();
    paySuccessObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(RWPayFunction::kPaySuccessNotification), [weak](const fnd::Notification&) {
            if (auto self = weak.lock())
                self->paySuccess();
        });
}

void ZTStoreViewController::paySuccess()
{
    if (auto nav = navigationController())
        nav->pushViewController(CodeScreens::make(ScreenPlaceholders::kOrdersList), false);
}

void ZTStoreViewController::showSearchView()
{
    // A stack of its own, presented over the home, with this screen as delegate so that
    // willShowViewController can give the pushed pages a back button.
    searchController_ = ui::NavigationController::withRoot<NavigationController>(CodeScreens::make(ZTStoreSearchVC::kClassName));
    searchController_->setDelegate(std::static_pointer_cast<ui::NavigationControllerDelegate>(
        sharedAs<ZTStoreViewController>()));
    searchController_->view()->setFrame(ui::Screen::main().bounds());
    presentViewController(searchController_, true);
}

void ZTStoreViewController::willShowViewController(ui::NavigationController& nav, ui::ViewController& controller,
                                                   bool)
{
    // The search root is left as it is: alone on the stack it makes the count 1, while a page
    // pushed onto it makes 2 and gets the button.
    if (&nav != searchController_.get() || nav.viewControllers().size() <= 1)
        return;
    auto back = ui::Button::make({0, 0, 44, 44});
    back->setImage(ZTCommonMethod::imageNamed(kBackImage), ui::ControlState::Normal);
    back->setImage(ZTCommonMethod::imageNamed(kBackHighlightedImage), ui::ControlState::Highlighted);
    back->addTarget(sharedAs<ZTStoreViewController>(), &ZTStoreViewController::backBtnClick,
                    ui::ControlEvent::TouchUpInside);
    controller.navigationItem()->setLeftBarButtonItems(
        {ui::BarButtonItem::fixedSpace(-20), ui::BarButtonItem::withCustomView(back)});
}

void ZTStoreViewController::backBtnClick(ui::Button&)
{
    if (searchController_)
        searchController_->popViewController(true);
}

// ---- Sections and rows ----

bool ZTStoreViewController::hasTopSection() const { return activity_ || !pavixrecoms_->empty(); }

ZTStoreViewController::RowKind ZTStoreViewController::rowAt(const ui::IndexPath& indexPath) const
{
    if (hasTopSection() && indexPath.section == 0) {
        // With both present, row 0 is the activity and row 1 the reports; with only one of them,
        // row 0 is that one.
        if (activity_ && (indexPath.row == 0 || pavixrecoms_->empty()))
            return {Row::Activity};
        return {Row::Reports};
    }
    // The top section shifts the categories by one: section 2 is block 1 with it and block 2
    // without. The floor of 0 keeps a negative number from turning into a huge index.
    const int block = indexPath.section - (hasTopSection() ? 1 : 0);
    return {Row::Category, static_cast<std::size_t>(std::max(block, 0))};
}

int ZTStoreViewController::numberOfSections(ui::TableView&)
{
    return (hasTopSection() ? 1 : 0) + static_cast<int>(categoryDetails_.size());
}

int ZTStoreViewController::numberOfRows(ui::TableView&, int section)
{
    if (hasTopSection() && section == 0)
        return activity_ && !pavixrecoms_->empty() ? 2 : 1;
    return 1;
}

std::shared_ptr<ui::TableViewCell> ZTStoreViewController::cellForRow(ui::TableView& table,
                                                                     const ui::IndexPath& indexPath)
{
    // One identifier serves all three kinds, so a reused cell may have shown another kind before;
    // its data and type are set each time.
    auto cell = table.dequeueReusableCellAs<ZTStoreCell>(std::string(ZTStoreCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<ZTStoreCell>();
    cell->setParentVC(sharedAs<ZTStoreViewController>());
    const auto kind = rowAt(indexPath);
    switch (kind.row) {
    case Row::Activity:
        cell->setActivity(activity_);
        cell->setStoreType(ZTStoreCell::kActivity);
        break;
    case Row::Reports:
        cell->setPavixrecoms(pavixrecoms_);
        cell->setStoreType(ZTStoreCell::kPavixRecom);
        break;
    case Row::Category:
        cell->setStoreCategoryDetail(kind.block < categoryDetails_.size() ? categoryDetails_[kind.block] : nullptr);
        cell->setStoreType(ZTStoreCell::kGoodsShow);
        // Counted from 1: block 0 becomes index 1.
        cell->setCategoryIndex(static_cast<std::int32_t>(kind.block + 1));
        break;
    }
    return cell;
}

double ZTStoreViewController::heightForRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    const double W = StoreHomeMetrics::W();
    // For a width of 360 the heights are 100 for the activity, 144 for the reports and 284 for a
    // category.
    switch (rowAt(indexPath).row) {
    case Row::Activity:
        return static_cast<float>(W * 100 / 360);
    case Row::Reports:
        return static_cast<float>(W * 144 / 360);
    case Row::Category:
        break;
    }
    return static_cast<float>(W * 284 / 360);
}

double ZTStoreViewController::heightForHeader(ui::TableView&, int) { return StoreHomeMetrics::W() * 12 / 360; }

double ZTStoreViewController::heightForFooter(ui::TableView&, int) { return kNoFooter; }

// Lets CodeScreens make this screen from its class name, so it has to run before the screen is
// first asked for by that name.
void registerStoreHomeScreen()
{
    CodeScreens::registerClass<ZTStoreViewController>(ZTStoreViewController::kClassName);
}
