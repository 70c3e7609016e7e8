/*
 * Chooses the detail page for goods, pushes pages on a navigation stack and enters the store's
 * screens in the registry. goodsPage may return null and pushOnStackOf accepts null, so a caller
 * can pass the result of one straight to the other.
 */
#include "app/store/StoreScreens.h"

#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/shell/CodeScreens.h"
#include "app/store/activity/ZTActivityDetailVC.h"
#include "app/store/goods/ZTGoodsCommentListVC.h"
#include "app/store/goods/ZTGoodsInfoVC.h"
#include "app/store/goods/ZTGoodsTopicListVC.h"
#include "app/store/goods/ZTGoodsWebShowVC.h"
#include "app/store/goods/ZTStoreGoodsInfoVC.h"
#include "app/store/home/ZTStoreViewController.h"
#include "app/store/lists/ZTCollectedGoodsVC.h"
#include "app/store/lists/ZTGoodsListVC.h"
#include "app/store/lists/ZTShakeGoodsVC.h"
#include "app/store/search/ZTStoreSearchVC.h"

#include "platform/ui/NavigationController.h"

namespace StoreScreens {

std::shared_ptr<ui::ViewController> goodsPage(const std::shared_ptr<ZTInnerGoodsEntity>& goods)
{
    if (!goods)
        return nullptr;
    // The platform decides the page's class, and the page receives its goods before it is
    // returned, so it never reaches a stack without them. Any value but 2 or 1 falls through to
    // null.
    if (goods->platform == 2) {
        auto page = std::make_shared<ZTStoreGoodsInfoVC>();
        page->setGoodsEntity(goods);
        return page;
    }
    if (goods->platform == 1) {
        auto page = std::make_shared<ZTGoodsInfoVC>();
        page->setGoodsEntity(goods);
        return page;
    }
    return nullptr;
}

void pushOnStackOf(const std::shared_ptr<ui::ViewController>& parent, std::shared_ptr<ui::ViewController> page)
{
    // A missing parent and a parent outside a navigation stack both end as a null nav, so one test
    // below covers them.
    auto nav = parent ? parent->navigationController() : nullptr;
    if (nav && page)
        nav->pushViewController(std::move(page), true);
}

// Most screens are registered under their own kClassName; the store home and the store goods page
// go through register functions of their own.
void registerScreens()
{
    registerStoreHomeScreen();
    CodeScreens::registerClass<ZTActivityDetailVC>(ZTActivityDetailVC::kClassName);
    CodeScreens::registerClass<ZTGoodsListVC>(ZTGoodsListVC::kClassName);
    registerStoreGoodsInfoScreen();
    CodeScreens::registerClass<ZTGoodsTopicListVC>(ZTGoodsTopicListVC::kClassName);
    CodeScreens::registerClass<ZTGoodsCommentListVC>(ZTGoodsCommentListVC::kClassName);
    CodeScreens::registerClass<ZTGoodsInfoVC>(ZTGoodsInfoVC::kClassName);
    CodeScreens::registerClass<ZTGoodsWebShowVC>(ZTGoodsWebShowVC::kClassName);
    CodeScreens::registerClass<ZTStoreSearchVC>(ZTStoreSearchVC::kClassName);
    CodeScreens::registerClass<ZTCollectedGoodsVC>(ZTCollectedGoodsVC::kClassName);
    CodeScreens::registerClass<ZTShakeGoodsVC>(ZTShakeGoodsVC::kClassName);
}

} // namespace StoreScreens
