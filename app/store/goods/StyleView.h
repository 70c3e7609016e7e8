#pragma once

// The style and quantity chooser of own-store goods: picture, price or price
// range, discount tag, stock, the chosen style, a wrapping strip of one button
// per style, the quantity box and the action buttons. It sends nothing itself:
// its host reads `selected_style` and `selected_number` back.

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class ImageView;
class Label;
class ScrollView;
} // namespace ui

struct ZTGoodsStyleEntity;
struct ZTInnerGoodsEntity;

class StyleView : public ui::View {
public:
    // Why the chooser was opened; decides its action buttons.
    static constexpr std::int32_t kOperaAdd = 0;
    static constexpr std::int32_t kOperaBuy = 1;
    static constexpr std::int32_t kOperaChoose = 2;
    static constexpr std::int32_t kNoStyle = -1;

    static constexpr std::string_view kPlaceholderImage = "teacher_work_placeholder";
    static constexpr std::string_view kChooseStyleText = "请选择款式";
    static constexpr std::string_view kChosenPrefix = "已选择";
    static constexpr std::string_view kChosenColor = "f7943d";
    static constexpr std::string_view kPlainTitleColor = "a0a0a0";
    static constexpr std::string_view kPlainBorderColor = "b4b4b4";

    // Style strip: where rows start, their step and the button's height.
    static constexpr double kStripInset = 10;
    static constexpr double kStripTop = 12.5;
    static constexpr double kStripGap = 20;
    static constexpr double kStripRowStep = 35;
    static constexpr double kStyleButtonHeight = 25;
    // Room the strip leaves the rest of the chooser on the screen.
    static constexpr double kStripReserve = 350;

    // init: the fixed views, no style, quantity 1.
    StyleView();
    static std::shared_ptr<StyleView> make();
    const char* className() const override { return "StyleView"; }

    // Takes the goods, clears the choice and lays the chooser out. Must come
    // before any other use; the style strip is built by the first call only.
    void setGoodsEntity(std::shared_ptr<ZTInnerGoodsEntity> goods);
    // 0 and 1 show only "确定"; 2 shows "加入购物车" and "立即购买". Any
    // other value is only kept.
    void setOpera_style(std::int32_t operaStyle);
    // Buy ("立即购买"), add ("加入购物车"), sure ("确定") and close, on
    // touch-up-inside. Adding the same target and actions again adds nothing.
    template <class T>
    void addTarget(const std::shared_ptr<T>& target, void (T::*buyMethod)(), void (T::*addMethod)(),
                   void (T::*sureMethod)(), void (T::*closeMethod)())
    {
        buybutton_->addTarget(target, buyMethod, ui::ControlEvent::TouchUpInside);
        addbutton_->addTarget(target, addMethod, ui::ControlEvent::TouchUpInside);
        surebutton_->addTarget(target, sureMethod, ui::ControlEvent::TouchUpInside);
        closebutton_->addTarget(target, closeMethod, ui::ControlEvent::TouchUpInside);
    }

    // The chosen style's `style_index` (-1 none) and the quantity.
    std::int32_t selected_style() const { return selected_style_; }
    std::int32_t selected_number() const { return selected_number_; }
    std::int32_t opera_style() const { return opera_style_; }
    // The goods' total stock, the sum over its styles.
    std::int32_t storenumber() const { return storenumber_; }
    // The goods' price text while no style is chosen.
    const std::string& pricestr() const { return pricestr_; }
    // Width W, height down to the bottom of "立即购买" (hidden or not).
    ui::Size viewSize() const { return viewSize_; }
    const std::shared_ptr<ZTInnerGoodsEntity>& goodsEntity() const { return goodsEntity_; }

    // A style button's tag: that style chosen, or un-chosen when it was.
    void selectStyle(std::int32_t tag);
    // Minus never goes below 1; plus stops at the chosen style's stock, or at
    // the total with none chosen.
    void reduceNumber();
    void addNumber();

    // "￥a" for fewer than two styles or one price, "￥low~￥high" otherwise,
    // from the prices in fen; "￥0.00" without styles.
    static std::string priceText(const std::vector<std::shared_ptr<ZTGoodsStyleEntity>>& styles);
    // The discount tag's text, " 可抵用5.50元 ".
    static std::string discountText(float maxDiscount);

    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::Label>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<ui::Label>& availableLabel() const { return availableLabel_; }
    const std::shared_ptr<ui::Label>& stockLabel() const { return stockLabel_; }
    const std::shared_ptr<ui::Label>& styleLabel() const { return styleLabel_; }
    const std::shared_ptr<ui::Button>& closebutton() const { return closebutton_; }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }
    const std::shared_ptr<ui::Label>& styleTitle() const { return styleTitle_; }
    const std::shared_ptr<ui::Label>& numberTitle() const { return numberTitle_; }
    const std::shared_ptr<ui::Button>& addbutton() const { return addbutton_; }
    const std::shared_ptr<ui::Button>& buybutton() const { return buybutton_; }
    const std::shared_ptr<ui::Button>& surebutton() const { return surebutton_; }
    // Made by the first setGoodsEntity.
    const std::shared_ptr<ui::ScrollView>& stylesContent() const { return stylesContent_; }
    const std::shared_ptr<ui::View>& numberManager() const { return numberManager_; }
    const std::shared_ptr<ui::Label>& numberlabel() const { return numberlabel_; }
    const std::shared_ptr<ui::Button>& reduceButton() const { return reduceButton_; }
    const std::shared_ptr<ui::Button>& addNumberButton() const { return addNumberButton_; }

private:
    void createStyles();
    void createNumberManager();
    void layoutViews();
    void stylechooseMethod(ui::Button& button);
    void setChosenLook(ui::Button& button, bool chosen);
    // No style: the goods' total decides.
    void numberReset(const ZTGoodsStyleEntity* style);
    void setSelectedStyle(const std::shared_ptr<ZTGoodsStyleEntity>& style);
    void showPicture(const std::shared_ptr<ZTGoodsStyleEntity>& style);
    void showPrice(const std::string& text);
    void showNumber();
    std::shared_ptr<ZTGoodsStyleEntity> chosenStyle() const;

    std::shared_ptr<ZTInnerGoodsEntity> goodsEntity_;
    std::int32_t selected_style_ = kNoStyle;
    std::int32_t selected_number_ = 1;
    std::int32_t opera_style_ = 0;
    std::int32_t storenumber_ = 0;
    std::string pricestr_;
    ui::Size viewSize_;

    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::Label> priceLabel_;
    std::shared_ptr<ui::Label> availableLabel_;
    std::shared_ptr<ui::Label> stockLabel_;
    std::shared_ptr<ui::Label> styleLabel_;
    std::shared_ptr<ui::Button> closebutton_;
    std::shared_ptr<ui::View> lineView_;
    std::shared_ptr<ui::Label> styleTitle_;
    std::shared_ptr<ui::Label> numberTitle_;
    std::shared_ptr<ui::Button> addbutton_;
    std::shared_ptr<ui::Button> buybutton_;
    std::shared_ptr<ui::Button> surebutton_;
    std::shared_ptr<ui::ScrollView> stylesContent_;
    std::shared_ptr<ui::View> numberManager_;
    std::shared_ptr<ui::Label> numberlabel_;
    std::shared_ptr<ui::Button> reduceButton_;
    std::shared_ptr<ui::Button> addNumberButton_;
};
