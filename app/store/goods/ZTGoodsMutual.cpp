/*
 * Builds the bar at the foot of a goods page and keeps its favourite button in step with the goods
 * record. The constructor makes the background and the two left buttons; setGoodsEntity then shows
 * the record's favourite state and, for the own-store platform, brings in the buying panel through
 * innerGoods. A tap on the favourite button asks the server first, and the accepted answer writes
 * the new state to the record and the button. The bar holds the record weakly, so the record must
 * be kept alive elsewhere.
 */
#include "app/store/goods/ZTGoodsMutual.h"

#include "app/service/client/ZTStoreClient.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/shell/categories/UIColor+RWColor.h"
#include "app/shell/categories/UIImage+Resize.h"
#include "app/shell/kit/Tools.h"

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {

std::shared_ptr<ui::Button> makeLeftButton(const ui::Rect& frame, std::string_view image, std::string_view title)
{
    auto button = ui::Button::make(frame);
    button->setBackgroundColor(ui::Color::clear());
    button->setImage(ui::Image::named(image), ui::ControlState::Normal);
    button->setTitle(std::string(title), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(10));
    button->setTitleColor(RWColor::colorWithHex("a0a0a0", 1), ui::ControlState::Normal);
    // The picture above the title.
    button->setTitleEdgeInsets({25, -25, 0, 0});
    // A button lays its picture and title side by side. The negative top lifts the picture and the
    // positive left pushes it right, while the title's insets do the opposite, so the two end up
    // stacked.
    button->setImageEdgeInsets({-15, 18, 0, 0});
    return button;
}

std::shared_ptr<ui::Button> makePanelButton(std::string_view title, std::string_view color)
{
    auto button = ui::Button::make(ui::ButtonType::Custom);
    button->setBackgroundColor(RWColor::colorWithHex(color, 1));
    button->setTitle(std::string(title), ui::ControlState::Normal);
    button->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(14));
    button->layer().cornerRadius = 3;
    button->setClipsToBounds(true);
    return button;
}

} // namespace

ZTGoodsMutual::ZTGoodsMutual(const ui::Rect& frame) : ui::View(frame)
{
    backgroundView_ = ui::ImageView::make(
        UIImageResize::resizeImageWithInsetEdge(ui::Image::named("zt_tabbar_bottom"), {2, 2, 2, 2}));
    backgroundView_->setFrame(bounds());
    // Taps on the bar stay on the bar.
    backgroundView_->setUserInteractionEnabled(true);
    addSubview(backgroundView_);

    servicebtn_ = makeLeftButton({0, 0, kButtonWidth, kButtonHeight}, "zt_goods_footer_service", "客服");
    servicebtn_->setIdentifier("goodsService");
    servicebtn_->addTarget(this, &ZTGoodsMutual::serverMethod, ui::ControlEvent::TouchUpInside);
    addSubview(servicebtn_);

    collectbtn_ = makeLeftButton({kButtonWidth, 0, kButtonWidth, kButtonHeight}, "zt_goods_info_collection", "收藏");
    collectbtn_->setImage(ui::Image::named("zt_goods_info_collection_s"), ui::ControlState::Selected);
    collectbtn_->setIdentifier("goodsCollect");
    collectbtn_->addTarget(this, &ZTGoodsMutual::collectMethod, ui::ControlEvent::TouchUpInside);
    addSubview(collectbtn_);
}

std::shared_ptr<ZTGoodsMutual> ZTGoodsMutual::make(const ui::Rect& frame)
{
    return std::make_shared<ZTGoodsMutual>(frame);
}

void ZTGoodsMutual::setGoodsEntity(const std::shared_ptr<ZTInnerGoodsEntity>& goods)
{
    goodsEntity_ = goods;
    // Without a goods the button is simply unselected. The flag is read once per call, so a change
    // made to the record elsewhere shows only after another call.
    collectbtn_->setSelected(goods && goods->is_favored);
    if (goods && goods->platform == kOwnStorePlatform)
        innerGoods();
}

void ZTGoodsMutual::innerGoods()
{
    // The panel is made once and reused, so targets wired through addTargetForInnerStore stay on
    // the same two buttons. That wiring does nothing until this has run, so the goods must be set
    // first.
    if (masksTextFied_) {
        masksTextFied_->setHidden(false);
        return;
    }
    const double w = ui::Screen::main().applicationFrame().width();
    // The gap grows with the screen: 8 points at a height of 640, 7.1 at 568.
    const double s = 8 * ui::Screen::main().applicationFrame().height() / 640;
    // The panel starts one point after the favourite button: 65 + 65 + 1 = 131.
    const double x = collectbtn_->frame().maxX() + 1;
    masksTextFied_ = ui::View::make({x, 0, w - x, kPanelHeight});
    masksTextFied_->setBackgroundColor(backgroundColor());
    addSubview(masksTextFied_);

    const double panelWidth = w - x;
    // Two equal buttons share what three gaps leave. With a width of 320 and s = 8 the panel is
    // 189 wide and b = (189 - 24) / 2 = 82.5, so the buttons span 8 to 90.5 and 98.5 to 181.
    const double b = (panelWidth - 3 * s) / 2;
    addgoodsbtn_ = makePanelButton("加入购物车", "f7943d");
    addgoodsbtn_->setFrame({s, 7, b, 35});
    masksTextFied_->addSubview(addgoodsbtn_);
    gotobuybtn_ = makePanelButton("立即购买", "ff5800");
    gotobuybtn_->setFrame({panelWidth - b - s, 7, b, 35});
    masksTextFied_->addSubview(gotobuybtn_);
}

void ZTGoodsMutual::serverMethod() { Tools::showToastWithMessage(Tools::kComingSoonText); }

void ZTGoodsMutual::collectMethod()
{
    auto goods = goodsEntity_.lock();
    if (!goods)
        return;
    const std::string id = goods->id.value_or("");
    // The shown state follows the server: it flips only when the change was
    // accepted; a refusal is the client's toast and leaves both as they were.
    std::weak_ptr<ZTGoodsMutual> weakBar = sharedAs<ZTGoodsMutual>();
    // Weak references keep a pending request from holding the bar or the record alive; whichever
    // is still there is updated, and the toast appears either way.
    std::weak_ptr<ZTInnerGoodsEntity> weakGoods = goods;
    // The wanted state is fixed before the request, so the answer sets it rather than toggling.
    // Two quick taps on an unfavoured goods both ask for true, and both answers leave it true.
    const bool favor = !goods->is_favored;
    auto accepted = [weakBar, weakGoods, favor](const auto&) {
        if (auto g = weakGoods.lock())
            g->is_favored = favor;
        if (auto bar = weakBar.lock())
            bar->collectbtn_->setSelected(favor);
        Tools::showToastWithMessage(favor ? kFavoredToast : kUnfavoredToast);
    };
    if (favor)
        ZTStoreClient::requestForFavorGoodsWithGoodsID(id, accepted, {});
    else
        ZTStoreClient::requestForUnFavorGoodsWithGoodsID(id, accepted, {});
}
