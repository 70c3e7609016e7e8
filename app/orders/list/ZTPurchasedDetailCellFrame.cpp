/*
 * Computes the places in one goods row from the texts it will show. The name is measured first,
 * the price hangs below it and the quantity follows the price, so their order matters. The texts
 * come from the same helpers the cell uses, which keeps the measured widths true to what is shown.
 */
#include "app/orders/list/ZTPurchasedDetailCellFrame.h"

#include "app/service/entity/ZTOrderDetailEntity.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/store/ZTGoodsItemFrame.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"

std::string ZTPurchasedDetailCellFrame::numberText(int num) { return fnd::format("x%d", num); }

void ZTPurchasedDetailCellFrame::setDetailEntity(std::shared_ptr<ZTOrderDetailEntity> detail)
{
    detailEntity_ = std::move(detail);
    const double W = ui::Screen::main().applicationFrame().width();
    const ui::Font nameFont = ui::Font::systemFont(kNameFontSize);
    const ui::Font priceFont = ui::Font::systemFont(kPriceFontSize);
    const double L12 = nameFont.lineHeight();
    const double L10 = priceFont.lineHeight();

    iconViewFrame = {6, 6, 53, 53};
    const std::string name =
        detailEntity_ && detailEntity_->good ? detailEntity_->good->name.value_or("") : std::string();
    // The name starts at 65 and stops 6 short of the right edge: 249 wide on a width of 320.
    const double nameWidth = W - 71;
    const double nameHeight =
        NSStringQen::stringSizeWithFont(name, nameFont, nameWidth, 2 * L12, ui::LineBreakMode::WordWrap).height;
    // A name on one line sits half a line lower, so both cases centre alike.
    const bool twoLines = nameHeight > L12 + 0.5;
    // With a line height of 14, one line spans 13 to 27 and two span 6 to 34; both centre on 20.
    nameLabelFrame = {65, twoLines ? 6 : L12 / 2 + 6, nameWidth, nameHeight};

    const std::string price = ZTGoodsItemFrame::priceText(detailEntity_ ? detailEntity_->price : 0);
    priceLabelFrame = {65, nameLabelFrame.maxY() + 4, NSStringQen::lineSizeWithFont(price, priceFont).width, L10};
    const std::string number = numberText(detailEntity_ ? detailEntity_->num : 0);
    numberLabelFrame = {priceLabelFrame.maxX() + 6, priceLabelFrame.y(),
                        NSStringQen::lineSizeWithFont(number, priceFont).width, L10};

    // On a width of 320 the slots span 257 to 314 and 194 to 251, 6 apart.
    reportButtonFrame = {W - 63, 36, 57, 25};
    commentButtonFrame = {W - 126, 36, 57, 25};
    cellHeight = kCellHeight;
}
