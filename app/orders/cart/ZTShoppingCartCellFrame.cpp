/*
 * Turns one cart line into a ready row layout and answers which style and goods id the line stands
 * for. The geometry is computed once, when the line is set, from the screen, two fonts and the
 * mark's picture, never from the line's own content. The two lookups read the kept line at each
 * call and give null or an empty text when no line is set.
 */
#include "app/orders/cart/ZTShoppingCartCellFrame.h"

#include "app/service/entity/ZTGoodsStyleEntity.h"
#include "app/service/entity/ZTOrderGoodsEntity.h"
#include "app/shell/categories/UIFont+height.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"

void ZTShoppingCartCellFrame::setOrderGoodsEntity(std::shared_ptr<ZTOrderGoodsEntity> line)
{
    orderGoodsEntity_ = std::move(line);

    const ui::Rect app = ui::Screen::main().applicationFrame();
    const double W = app.width();
    const double u = W / 360;
    const double v = app.height() / 640;
    const ui::Font titleFont = ui::Font::systemFont(kTitleFontSize);
    const ui::Font styleFont = ui::Font::systemFont(kStyleFontSize);
    const double L12 = titleFont.lineHeight();
    const double L11 = styleFont.lineHeight();
    const double r12 = UIFontHeight::repairHeightForYEdge(titleFont);
    const double r11 = UIFontHeight::repairHeightForYEdge(styleFont);
    const ui::Size M = ZTCommonMethod::imageNamed(kChooseImage).size();

    const double R = 104 * u;
    // On a 360 x 640 frame both scales are 1. With a mark 20 wide the texts start at 136 and are
    // 212 wide, ending at 348, 12 short of the edge; the price ends there too.
    const double C = W - 128 * v - M.width;
    // Title, style text and buttons centred as one block.
    const double T = (R - 25 * u - 12 * u - L11 - L12 + r12 + r11) / 2;

    selectedFrame = {12 * v, (R - M.height) / 2, M.width, M.height};
    iconFrame = {selectedFrame.maxX() + 12 * v, 12 * v, 80 * v, 80 * v};
    const double x = iconFrame.maxX() + 12 * v;
    titleFrame = {x, T - r12 / 2, C, L12};
    styleFrame = {x, titleFrame.maxY() + 6 * u - r12 / 2 - r11 / 2, C, L11};
    const double y = styleFrame.maxY() + 6 * u;
    deleteFrame = {x, y, 35 * v, 25 * u};
    numberFrame = {deleteFrame.maxX(), y, 45 * v, 25 * u};
    addFrame = {numberFrame.maxX(), y, 35 * v, 25 * u};
    priceFrame = {addFrame.maxX() + 12 * v, y, W - addFrame.maxX() - 24 * v, 25 * u};
    cellHeight = static_cast<float>(R);
}

std::shared_ptr<ZTGoodsStyleEntity> ZTShoppingCartCellFrame::chosenStyle() const
{
    if (!orderGoodsEntity_ || !orderGoodsEntity_->good)
        return nullptr;
    for (const auto& style : orderGoodsEntity_->good->styles)
        if (style && style->style_index == orderGoodsEntity_->style_index)
            return style;
    return nullptr;
}

std::string ZTShoppingCartCellFrame::goodsId() const
{
    if (!orderGoodsEntity_)
        return {};
    // The record's id wins. Settling and the removal of ordered lines both go through here, so
    // they compare the same id.
    if (orderGoodsEntity_->good && orderGoodsEntity_->good->id)
        return *orderGoodsEntity_->good->id;
    return orderGoodsEntity_->good_id.value_or("");
}
