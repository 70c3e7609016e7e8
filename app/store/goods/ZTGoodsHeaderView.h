#pragma once

// The top block of both goods pages: a square carousel of the goods'
// pictures with page dots (a tap shows them full screen), the name and the
// price; for own-store goods also the price range of the styles, " 包邮 ",
// the largest coupon saving, the struck-out market price, the monthly sales,
// the rating dock and the introduction; for outside-shop goods "前往购买".
// The goods and the page are held weakly; the page reads viewHeight.

#include "app/shell/views/RWCircleScrollView.h"

#include "platform/kit/PhotoBrowser.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Button;
class ImageView;
class Label;
class ViewController;
} // namespace ui

class RWPageControl;
class ZTGoodsDockView;
struct ZTInnerGoodsEntity;

class ZTGoodsHeaderView : public ui::View,
                          public CircleDataSource,
                          public CircleDelegate,
                          public kit::PhotoBrowserDelegate {
public:
    static constexpr std::string_view kPlaceholderImage = "goods_placeholder";
    static constexpr std::string_view kGotoBuyTitle = "前往购买";
    static constexpr std::string_view kGotoBuyImage = "zt_goods_gotobuy";
    static constexpr std::string_view kFreeDeliveryText = " 包邮 ";
    static constexpr std::int32_t kOwnStorePlatform = 2;
    static constexpr std::int32_t kOutsideShopPlatform = 1;

    // init: every view, on white.
    static std::shared_ptr<ZTGoodsHeaderView> make();
    // Public for make_shared; use make.
    ZTGoodsHeaderView();
    const char* className() const override { return "ZTGoodsHeaderView"; }

    // Keeps the goods weakly, lays the header out and fills it.
    void setGoodsEntity(const std::shared_ptr<ZTInnerGoodsEntity>& goods);
    std::shared_ptr<ZTInnerGoodsEntity> goodsEntity() const { return goodsEntity_.lock(); }
    void setParentVC(const std::shared_ptr<ui::ViewController>& parentVC) { parentVC_ = parentVC; }
    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }
    // The height the header needs, from the last layout.
    float viewHeight() const { return viewHeight_; }
    // Ends the carousel's automatic scrolling and lets go of it; the next
    // layout makes a new one.
    void stopMethod();
    // "前往购买": the outside shop's web page of the goods.
    void showGoodsDetail();

    // " 最高可抵用5.00元 " of an amount in fen.
    static std::string savingText(std::int64_t fen);
    // "月销量97".
    static std::string salesText(std::int32_t sales);
    // The greatest coupon saving over the styles, in fen; 0 without one.
    static std::int64_t largestSaving(const ZTInnerGoodsEntity& goods);

    int numberForViews() override;
    std::shared_ptr<ui::View> viewAtCurrentIndex(int index) override;
    void scrollToIndex(int index) override;
    void selectViewMethod(int index) override;
    std::size_t numberOfPhotos(kit::PhotoBrowser&) override;
    std::shared_ptr<kit::BrowserPhoto> photoAtIndex(kit::PhotoBrowser&, std::size_t index) override;

    // None after stopMethod until the next layout.
    const std::shared_ptr<RWCircleScrollView>& goodsView() const { return goodsView_; }
    const std::shared_ptr<RWPageControl>& pageControl() const { return pageControl_; }
    const std::vector<std::shared_ptr<kit::BrowserPhoto>>& photoes() const { return photoes_; }
    const std::shared_ptr<ui::View>& baseView() const { return baseView_; }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<ui::Label>& nopostagesign() const { return nopostagesign_; }
    const std::shared_ptr<ui::Label>& availablesignLabel() const { return availablesignLabel_; }
    const std::shared_ptr<ui::Label>& marketPriceLabel() const { return marketPriceLabel_; }
    const std::shared_ptr<ui::View>& deleteLine() const { return deleteLine_; }
    const std::shared_ptr<ui::Label>& salesCountLabel() const { return salesCountLabel_; }
    const std::shared_ptr<ZTGoodsDockView>& bottomDock() const { return bottomDock_; }
    const std::shared_ptr<ui::Label>& tipLabel() const { return tipLabel_; }
    const std::shared_ptr<ui::Button>& gotoBuyButton() const { return gotoBuyButton_; }

private:
    void build();
    void makeCarousel();
    void setFramesAndContent();
    // The own-store lines under the price; gives the bottom they end at.
    void layoutOwnStore(const ZTInnerGoodsEntity& goods);
    void layoutOutsideShop(const ZTInnerGoodsEntity& goods);

    std::weak_ptr<ZTInnerGoodsEntity> goodsEntity_;
    std::weak_ptr<ui::ViewController> parentVC_;
    std::vector<std::shared_ptr<kit::BrowserPhoto>> photoes_;
    bool photosMade_ = false;
    float viewHeight_ = 0;

    std::shared_ptr<ui::View> baseView_;
    std::shared_ptr<RWCircleScrollView> goodsView_;
    std::weak_ptr<RWCircleScrollView> droppedView_;
    std::shared_ptr<ui::View> lineView_;
    std::shared_ptr<RWPageControl> pageControl_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> priceLabel_;
    std::shared_ptr<ui::Label> nopostagesign_;
    std::shared_ptr<ui::Label> availablesignLabel_;
    std::shared_ptr<ui::Label> marketPriceLabel_;
    std::shared_ptr<ui::View> deleteLine_;
    std::shared_ptr<ui::Label> salesCountLabel_;
    std::shared_ptr<ZTGoodsDockView> bottomDock_;
    std::shared_ptr<ui::Label> tipLabel_;
    std::shared_ptr<ui::Button> gotoBuyButton_;
};
