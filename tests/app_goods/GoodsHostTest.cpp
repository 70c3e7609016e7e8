// The bar and the chooser on a host making the own-store goods page's calls,
// with goods loaded from the sandbox: favourites, the host's checks, the cart
// and buy-now, and snapshots to look at.
#include "tests/app_goods/GoodsTestSupport.h"

#include "app/shell/kit/RWMasksView.h"
#include "platform/kit/WebImage.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/testing/EventDriver.h"
#include "tests/app_store/StoreTestSupport.h"

#include <string>

namespace {

using namespace goodstest;
using ui::testing::EventDriver;

void expectHostNear(const ui::Rect& a, const ui::Rect& b)
{
    EXPECT_NEAR(a.minX(), b.minX(), 1e-9);
    EXPECT_NEAR(a.minY(), b.minY(), 1e-9);
    EXPECT_NEAR(a.width(), b.width(), 1e-9);
    EXPECT_NEAR(a.height(), b.height(), 1e-9);
}

class GoodsHostTest : public storetest::StoreTest {
protected:
    // The goods from the sandbox on a host pushed on a navigation stack, with its bar.
    void load(const std::string& id)
    {
        auto g = got<ZTInnerGoodsEntity>();
        ZTStoreClient::requestForGetGoodsInfoWithGoodsId(id, storetest::onRecord(g), storetest::onError(g));
        wait(g);
        ASSERT_TRUE(g->record);
        host = std::make_shared<ChooserHost>();
        host->goods = g->record;
        nav = ui::NavigationController::withRoot(host);
        window->setRootViewController(nav);
        pump();
        host->makeBar();
        window->layoutIfNeeded();
    }
    // Taps a text on screen and lets animations and answers finish.
    void tapText(std::string_view text)
    {
        EXPECT_TRUE(EventDriver::tapText(text)) << text;
        settle();
        advance(0.3);
    }
    void tapStyle(std::int32_t index)
    {
        for (const auto& view : host->chooser->stylesContent()->subviews())
            if (view->tag() == index) {
                EXPECT_TRUE(EventDriver::tap(view)) << index;
                return;
            }
        ADD_FAILURE() << "no style button " << index;
    }
    bool sheetShown() const
    {
        return host->sheet && host->sheet->masksview() && host->sheet->masksview()->mask()->superview();
    }
    void look(const std::string& name)
    {
        pictures();
        window->layoutIfNeeded();
        ASSERT_TRUE(snapshotScreen(home(), name));
    }

    std::shared_ptr<ChooserHost> host;
    std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(GoodsHostTest, OwnStoreBarHasThePanelOverTheRest)
{
    load("g1005");
    auto bar = host->bar;
    const double w = 375, s = 8 * 647.0 / 640;
    EXPECT_EQ(bar->frame(), ui::Rect(0, host->view()->frame().height() - 49, w, 49));
    EXPECT_EQ(bar->backgroundView()->frame(), ui::Rect(0, 0, w, 49));
    EXPECT_TRUE(bar->backgroundView()->isUserInteractionEnabled());
    EXPECT_EQ(bar->servicebtn()->frame(), ui::Rect(0, 0, 65, 49));
    EXPECT_EQ(bar->collectbtn()->frame(), ui::Rect(65, 0, 65, 49));
    EXPECT_FALSE(bar->collectbtn()->isSelected());
    ASSERT_TRUE(bar->masksTextFied());
    EXPECT_EQ(bar->masksTextFied()->frame(), ui::Rect(131, 0, w - 131, 44));
    const double b = (w - 131 - 3 * s) / 2;
    expectHostNear(bar->addgoodsbtn()->frame(), ui::Rect(s, 7, b, 35));
    expectHostNear(bar->gotobuybtn()->frame(), ui::Rect(w - 131 - b - s, 7, b, 35));
    EXPECT_EQ(bar->addgoodsbtn()->currentTitle(), "加入购物车");
    EXPECT_EQ(bar->gotobuybtn()->currentTitle(), "立即购买");
    EXPECT_EQ(bar->textField(), nullptr);
    EXPECT_EQ(bar->parentVC(), host);

    // A second call shows the same panel again.
    auto panel = bar->masksTextFied();
    panel->setHidden(true);
    bar->innerGoods();
    EXPECT_EQ(bar->masksTextFied(), panel);
    EXPECT_FALSE(panel->isHidden());

    tapText("客服");
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"正在建设中，敬请期待..."});
    EXPECT_EQ(server->lastRequest(sandbox::Service::Community, "mall/favor_good"), std::nullopt);
    look("goods-bar-g1005.png");
}

TEST_F(GoodsHostTest, OutsideShopBarHasOnlyServiceAndFavourite)
{
    load("g1004");
    EXPECT_EQ(host->bar->masksTextFied(), nullptr);
    EXPECT_EQ(EventDriver::findByText("加入购物车"), nullptr);
    EXPECT_EQ(EventDriver::findByText("立即购买"), nullptr);
    // Nothing was wired, so nothing opens.
    EXPECT_FALSE(host->chooser);
    look("goods-bar-g1004.png");
}

TEST_F(GoodsHostTest, FavouriteFollowsTheServersAnswer)
{
    load("g1005");
    auto goods = host->goods;
    tapText("收藏");
    EXPECT_EQ(lastRequest("mall/favor_good").formItems,
              (std::vector<std::pair<std::string, std::string>>{{"good_id", "g1005"}}));
    EXPECT_TRUE(goods->is_favored);
    EXPECT_TRUE(host->bar->collectbtn()->isSelected());
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"收藏成功"});

    tapText("收藏");
    EXPECT_EQ(lastRequest("mall/unfavor_goods").formItems,
              (std::vector<std::pair<std::string, std::string>>{{"good_ids", "g1005"}}));
    EXPECT_FALSE(goods->is_favored);
    EXPECT_FALSE(host->bar->collectbtn()->isSelected());
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"取消收藏"});

    // The server already holds the favourite the record does not know of:
    // the refusal is the client's one toast and changes nothing here.
    ZTStoreClient::requestForFavorGoodsWithGoodsID("g1005", {}, {});
    settle();
    tapText("收藏");
    EXPECT_FALSE(goods->is_favored);
    EXPECT_FALSE(host->bar->collectbtn()->isSelected());
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"您已收藏过该商品"});

    // A refused unfavour leaves the favourite.
    goods->is_favored = true;
    host->bar->setGoodsEntity(goods);
    EXPECT_TRUE(host->bar->collectbtn()->isSelected());
    answer("POST", "mall/unfavor_goods", sandbox::Reply::json(sandbox::Json{{"code", 1}, {"message", "请稍后再试"}}));
    tapText("收藏");
    EXPECT_TRUE(goods->is_favored);
    EXPECT_TRUE(host->bar->collectbtn()->isSelected());
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"请稍后再试"});
}

// Buy now through "确定": the missing style, then the missing stock, each a
// toast with the sheet left open; then the confirmation with one line.
TEST_F(GoodsHostTest, BuyNowChecksInOrderAndHandsOnOneLine)
{
    load("g1005");
    tapText("立即购买");
    ASSERT_TRUE(sheetShown());
    auto chooser = host->chooser;
    EXPECT_EQ(chooser->opera_style(), StyleView::kOperaBuy);
    EXPECT_EQ(chooser->priceLabel()->text(), "￥299.00~￥329.00");
    EXPECT_EQ(chooser->stockLabel()->text(), "库存43件");

    tapText("确定");
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"您还未选择款式!"});
    EXPECT_TRUE(sheetShown());

    tapStyle(2);
    EXPECT_EQ(chooser->selected_number(), 0);
    tapText("确定");
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"库存不足，请稍后购买"});
    EXPECT_TRUE(sheetShown());

    tapStyle(0);
    EXPECT_EQ(chooser->selected_number(), 1);
    tapText("确定");
    advance(1);
    EXPECT_FALSE(sheetShown());
    auto confirm = std::dynamic_pointer_cast<ZTSureOrderVC>(nav->topViewController());
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->sendArr(), (ZTGoodsLines{{"g1005", 1, 0}}));
    EXPECT_TRUE(EventDriver::findByText("确认订单"));
    EXPECT_EQ(server->lastRequest(sandbox::Service::Community, "mall/shoppingcart_add_good"), std::nullopt);
    look("goods-buy-now.png");
}

TEST_F(GoodsHostTest, AddToCartSendsTheChoiceAndClosesAtOnce)
{
    load("g1005");
    tapText("加入购物车");
    EXPECT_EQ(host->chooser->opera_style(), StyleView::kOperaAdd);
    look("goods-chooser-open.png");

    tapStyle(1);
    EventDriver::tap(host->chooser->addNumberButton());
    EventDriver::tap(host->chooser->addNumberButton());
    EXPECT_EQ(host->chooser->numberlabel()->text(), "3");
    EXPECT_EQ(host->chooser->styleLabel()->text(), "已选择 霜白");
    look("goods-chooser-chosen.png");

    EXPECT_TRUE(EventDriver::tapText("确定"));
    // Hidden at once, before the answer.
    advance(0.3);
    EXPECT_FALSE(sheetShown());
    settle();
    EXPECT_EQ(host->cartAnswers, 1);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"添加购物车成功"});
    EXPECT_EQ(lastRequest("mall/shoppingcart_add_good").formItems,
              (std::vector<std::pair<std::string, std::string>>{{"good_id", "g1005"}, {"num", "3"}, {"style_index", "1"}}));

    // More than the style's stock: the server's refusal is the only toast.
    tapText("加入购物车");
    tapStyle(1);
    for (int i = 0; i < 20; ++i)
        EventDriver::tap(host->chooser->addNumberButton());
    EXPECT_EQ(host->chooser->selected_number(), 18);
    tapText("确定");
    EXPECT_EQ(host->cartAnswers, 1);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"库存不足，仅剩18件"});
    EXPECT_FALSE(sheetShown());
}

TEST_F(GoodsHostTest, EveryOpeningStartsAfreshAndRunsEachActionOnce)
{
    load("g1005");
    for (int opening = 0; opening < 2; ++opening) {
        tapText("立即购买");
        EXPECT_EQ(host->chooser->selected_style(), StyleView::kNoStyle);
        EXPECT_EQ(host->chooser->selected_number(), 1);
        tapStyle(1);
        tapText("确定");
        EXPECT_EQ(host->sures, opening + 1);
        EXPECT_EQ(host->buys, opening + 1);
        nav->popViewController(false);
        pump();
    }
    // The close button and the strip stay the same views.
    tapText("加入购物车");
    EXPECT_EQ(host->chooser->stylesContent()->subviews().size() >= 3, true);
    EXPECT_TRUE(EventDriver::tap(host->chooser->closebutton()));
    advance(0.3);
    EXPECT_EQ(host->closes, 1);
    EXPECT_FALSE(sheetShown());
    EXPECT_EQ(host->adds, 0);
}

// The style's own picture while chosen, the placeholder when the chosen
// style has none, the goods' picture with no style chosen.
TEST_F(GoodsHostTest, PictureFollowsTheChoice)
{
    load("g1005");
    const auto& styles = host->goods->styles;
    ASSERT_EQ(styles.size(), 3u);
    ASSERT_FALSE(styles[1]->images.empty());
    EXPECT_NE(styles[0]->images[0]->url, styles[1]->images[0]->url);
    EXPECT_TRUE(styles[2]->images.empty());

    tapText("加入购物车");
    auto icon = host->chooser->iconView();
    pictures();
    const auto goodsPicture = icon->image();
    tapStyle(0);
    pictures();
    const auto black = icon->image();
    tapStyle(1);
    pictures();
    const auto white = icon->image();
    EXPECT_NE(black.pixel(60, 46), white.pixel(60, 46));
    EXPECT_NE(black.pixel(60, 46), goodsPicture.pixel(60, 46));
    // The gift box has no picture of its own: the placeholder, not the goods' picture.
    tapStyle(2);
    pictures();
    EXPECT_EQ(icon->image().name(), StyleView::kPlaceholderImage);
    // Un-chosen again: the goods' picture (from the cache).
    tapStyle(2);
    pictures();
    EXPECT_EQ(icon->image().pixel(60, 46), goodsPicture.pixel(60, 46));
}

} // namespace
