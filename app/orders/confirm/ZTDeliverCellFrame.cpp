/*
 * Works out the rectangles and height of one delivery row, so the height is known before a cell
 * exists. Each step of setDeliverEntity builds on the one before: name, price, height, then tick.
 * The selected flag is left to the caller.
 */
#include "app/orders/confirm/ZTDeliverCellFrame.h"

#include "app/service/entity/Money.h"
#include "app/service/entity/ZTDeliverEntity.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

std::string ZTDeliverCellFrame::priceText(float price) { return "￥" + entity::fenText(entity::toFen(price)); }

void ZTDeliverCellFrame::setDeliverEntity(std::shared_ptr<ZTDeliverEntity> deliver)
{
    deliverEntity_ = std::move(deliver);
    const ui::Font font = ui::Font::systemFont(kFontSize);
    const std::string name = deliverEntity_ ? deliverEntity_->name.value_or("") : std::string();
    const ui::Size nameSize = ui::measureText(name, font);
    nameLabelFrame = {6, 10, nameSize.width, nameSize.height};
    const ui::Size priceSize = ui::measureText(priceText(deliverEntity_ ? deliverEntity_->price : 0), font);
    // Starts 20 points after the name: a name 60 wide ends at 66, so the price starts at 86.
    priceLabelFrame = {nameLabelFrame.maxX() + 20, 10, priceSize.width, priceSize.height};
    // The name alone decides the height: 17 points of text give 10 + 17 + 10 = 37.
    cellHeight = nameLabelFrame.maxY() + 10;

    const double W = ui::Screen::main().applicationFrame().width();
    const ui::Size tick = ZTCommonMethod::imageNamed(kSelectedImage).size();
    selectViewFrame = {W - 10 - tick.width, (cellHeight - tick.height) / 2, tick.width, tick.height};
}
