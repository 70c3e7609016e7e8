/*
 * Turns one order line into the texts and rectangles of a return row. Setting the line measures
 * those texts and places the boxes from left to right, each starting where the last one ends, so
 * the order of the assignments matters. The text getters read the kept line and cope with a
 * missing line, goods or style, which lets the layout run on incomplete data.
 */
#include "app/orders/aftersale/ZTRebackCellFrame.h"

#include "app/service/entity/ZTOrderDetailEntity.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/store/ZTGoodsItemFrame.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace {

// The text on one line within `width`.
ui::Size lineWithin(const std::string& text, const ui::Font& font, double width)
{
    return NSStringQen::stringSizeWithFont(text, font, width, font.lineHeight(), ui::LineBreakMode::WordWrap);
}

} // namespace

void ZTRebackCellFrame::setDetailEntity(std::shared_ptr<ZTOrderDetailEntity> line)
{
    // Kept before anything is measured, because the text getters below read detailEntity_.
    detailEntity_ = std::move(line);
    const double W = ui::Screen::main().applicationFrame().width();
    const ui::Font nameFont = ui::Font::systemFont(kNameFontSize);
    const ui::Font styleFont = ui::Font::systemFont(kStyleFontSize);
    const ui::Size box = ZTCommonMethod::imageNamed(kChooseImage).size();

    // The 10 added points enlarge the box around the image, and the 62 makes up for them: an image
    // 20 high gives y 21 and height 30, so the middle sits at 36, half of the 72-point row.
    selectFrame = {0, (62 - box.height) / 2, box.width + 10, box.height + 10};
    iconFrame = {selectFrame.maxX() + kGap, kTop, kIconSide, kIconSide};
    const double textX = iconFrame.maxX() + kGap;

    // The 11 is the gap of 6 before the text plus 5 left free at the right edge.
    ui::Size name = NSStringQen::stringSizeWithFont(nameText(), nameFont, W - iconFrame.maxX() - 11, ui::kUnboundedSize,
                                                    ui::LineBreakMode::WordWrap);
    // The measuring has no height limit, so a long name is cut to two lines here.
    name.height = std::min(name.height, 2 * nameFont.lineHeight());
    nameFrame = {textX, kTop, name.width, name.height};

    const ui::Size style = lineWithin(styleText(), styleFont, kStyleWidth);
    styleFrame = {textX, kCellHeight - styleFont.lineHeight() - kTop, style.width, style.height};
    const ui::Size number = NSStringQen::lineSizeWithFont(numberText(), styleFont);
    // Follows the measured width of the style's name, not the full kStyleWidth, so the count moves
    // left for short names.
    numberFrame = {styleFrame.maxX() + kGap, styleFrame.y(), number.width, number.height};

    const ui::Size price = NSStringQen::lineSizeWithFont(priceText(), nameFont);
    priceFrame = {W - price.width - kPriceRight, kCellHeight - nameFont.lineHeight() - kTop, price.width,
                  price.height};
    cellHeight = kCellHeight;
}

std::shared_ptr<ZTGoodsStyleEntity> ZTRebackCellFrame::style() const
{
    return detailEntity_ ? detailEntity_->chosenStyle() : nullptr;
}

std::string ZTRebackCellFrame::nameText() const
{
    return detailEntity_ && detailEntity_->good ? detailEntity_->good->name.value_or("") : std::string();
}

std::string ZTRebackCellFrame::styleText() const
{
    const auto chosen = style();
    return chosen ? chosen->name.value_or("") : std::string();
}

std::string ZTRebackCellFrame::numberText() const
{
    return fnd::format("x%d", detailEntity_ ? detailEntity_->num : 0);
}

std::string ZTRebackCellFrame::priceText() const
{
    return ZTGoodsItemFrame::priceText(detailEntity_ ? detailEntity_->price : 0);
}
