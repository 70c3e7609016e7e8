#pragma once

// The bar along the bottom of both goods pages: "客服", the favourite toggle
// "收藏" that saves the member's favourite at once, and on own-store goods a
// panel with "加入购物车" and "立即购买" that the page wires to its actions.
// It holds the goods and its page weakly and flips the goods' `is_favored`
// in place, so the page sees the change.

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

#include <memory>
#include <string_view>

namespace ui {
class ImageView;
class TextField;
class ViewController;
} // namespace ui

struct ZTInnerGoodsEntity;

class ZTGoodsMutual : public ui::View {
public:
    static constexpr double kButtonWidth = 65;
    static constexpr double kButtonHeight = 49;
    static constexpr double kPanelHeight = 44;
    static constexpr std::int32_t kOwnStorePlatform = 2;
    static constexpr std::string_view kFavoredToast = "收藏成功";
    static constexpr std::string_view kUnfavoredToast = "取消收藏";

    // initWithFrame: the background and the two left buttons.
    explicit ZTGoodsMutual(const ui::Rect& frame);
    static std::shared_ptr<ZTGoodsMutual> make(const ui::Rect& frame);
    const char* className() const override { return "ZTGoodsMutual"; }

    void setParentVC(const std::shared_ptr<ui::ViewController>& parentVC) { parentVC_ = parentVC; }
    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }
    // "收藏" follows the goods' `is_favored`; own-store goods get the panel.
    void setGoodsEntity(const std::shared_ptr<ZTInnerGoodsEntity>& goods);
    std::shared_ptr<ZTInnerGoodsEntity> goodsEntity() const { return goodsEntity_.lock(); }
    // Makes the own-store panel the first time, shows it again later.
    void innerGoods();
    // Wires "立即购买" and "加入购物车" on touch-up-inside; nothing before the panel exists.
    template <class T>
    void addTargetForInnerStore(const std::shared_ptr<T>& target, void (T::*buyMethod)(), void (T::*addMethod)())
    {
        if (!masksTextFied_)
            return;
        addgoodsbtn_->addTarget(target, addMethod, ui::ControlEvent::TouchUpInside);
        gotobuybtn_->addTarget(target, buyMethod, ui::ControlEvent::TouchUpInside);
    }
    // The bar makes no text input.
    std::shared_ptr<ui::TextField> textField() const { return nullptr; }

    void serverMethod();
    void collectMethod();

    const std::shared_ptr<ui::ImageView>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<ui::Button>& servicebtn() const { return servicebtn_; }
    const std::shared_ptr<ui::Button>& collectbtn() const { return collectbtn_; }
    // None before the first innerGoods.
    const std::shared_ptr<ui::View>& masksTextFied() const { return masksTextFied_; }
    const std::shared_ptr<ui::Button>& addgoodsbtn() const { return addgoodsbtn_; }
    const std::shared_ptr<ui::Button>& gotobuybtn() const { return gotobuybtn_; }

private:
    std::weak_ptr<ZTInnerGoodsEntity> goodsEntity_;
    std::weak_ptr<ui::ViewController> parentVC_;
    std::shared_ptr<ui::ImageView> backgroundView_;
    std::shared_ptr<ui::Button> servicebtn_;
    std::shared_ptr<ui::Button> collectbtn_;
    std::shared_ptr<ui::View> masksTextFied_;
    std::shared_ptr<ui::Button> addgoodsbtn_;
    std::shared_ptr<ui::Button> gotobuybtn_;
};
