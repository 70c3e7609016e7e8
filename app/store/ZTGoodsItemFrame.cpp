/*
 * Computes the rectangles of goods tiles and pairs the tiles into rows, without touching a view.
 * rowsOf builds a tile per goods, lets it lay itself out from the application frame and the
 * measured widths of its texts, then gives it to a row. A row copies its height from the left tile
 * at the moment that tile is set, so the tile must be laid out first.
 */
#include "app/store/ZTGoodsItemFrame.h"

#include "app/service/entity/Money.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/shell/categories/NSString+Size.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"

#include <limits>

namespace {

// The width of one line of the text in the font, `height` high.
double lineWidth(const std::string& text, const ui::Font& font, double height)
{
    return NSStringSize::sizeWithFont(text, font, std::numeric_limits<float>::max(), static_cast<float>(height),
                                      ui::LineBreakMode::WordWrap)
        .width;
}

} // namespace

std::string ZTGoodsItemFrame::priceText(float price) { return "￥" + entity::fenText(entity::toFen(price)); }

std::string ZTGoodsItemFrame::monthSaleText(std::int32_t sales) { return fnd::format("月销量 %d", sales); }

void ZTGoodsItemFrame::setGoodsEntity(std::shared_ptr<ZTInnerGoodsEntity> goods)
{
    // The parameter is empty after the move, so what follows reads the member.
    goodsEntity = std::move(goods);
    const auto app = ui::Screen::main().applicationFrame();
    const double W = app.width();
    const double H = app.height();
    // Icon size and spacing follow the screen's height, tile size its width. At 360 x 640, D =
    // 130, w = 180 and B = 244, so the back view is 180 - 12 - 6 = 162 wide and the icon sits at
    // (162 - 130) / 2 = 16.
    const float D = static_cast<float>(130 * H / 640);
    const float p = static_cast<float>(12 * H / 640);
    const float w = static_cast<float>(W / 2);
    const float B = static_cast<float>(244 * W / 360);
    const float g = static_cast<float>(9 * H / 640);
    const float m = static_cast<float>(12 * H / 640);
    const auto font11 = ui::Font::systemFont(11);
    const auto font12 = ui::Font::systemFont(12);

    padding_left = padding_top = p;
    backViewFrame = {p, p, w - p - p / 2, B - p};
    const double bw = backViewFrame.width();
    iconViewFrame = {(bw - D) / 2, (bw - D) / 2, D, D};
    nameLabelFrame = {g, iconViewFrame.maxY() + m, bw - 2 * g, 2 * font12.lineHeight()};
    const auto price = priceText(goodsEntity ? goodsEntity->price : 0);
    priceLabelFrame = {g, nameLabelFrame.maxY() + m, lineWidth(price, font11, font11.lineHeight()),
                       font11.lineHeight()};
    const auto sales = monthSaleText(goodsEntity ? goodsEntity->month_sales : 0);
    const double sw = lineWidth(sales, font11, font12.lineHeight());
    // Placed by its right edge, so longer texts grow to the left: at 360 x 640 it ends at 130 +
    // (180 - 130) / 2 = 155.
    monthSaleFrame = {D + (w - D) / 2 - sw, priceLabelFrame.y(), sw, font12.lineHeight()};
    itemSize = {w, B};
}

void ZTGoodsCategoryCellFrame::setLeftItemFrame(std::shared_ptr<ZTGoodsItemFrame> frame)
{
    left_ = std::move(frame);
    cellHeight = left_ ? static_cast<float>(left_->itemSize.height) : 0;
}

std::vector<std::shared_ptr<ZTGoodsCategoryCellFrame>>
ZTGoodsCategoryCellFrame::rowsOf(const std::vector<std::shared_ptr<ZTInnerGoodsEntity>>& goods)
{
    std::vector<std::shared_ptr<ZTGoodsCategoryCellFrame>> rows;
    // Rounds up: 5 goods need 3 rows.
    rows.reserve((goods.size() + 1) / 2);
    for (std::size_t i = 0; i < goods.size(); i += 2) {
        auto row = std::make_shared<ZTGoodsCategoryCellFrame>();
        auto left = std::make_shared<ZTGoodsItemFrame>();
        left->setGoodsEntity(goods[i]);
        row->setLeftItemFrame(left);
        if (i + 1 < goods.size()) {
            auto right = std::make_shared<ZTGoodsItemFrame>();
            right->setGoodsEntity(goods[i + 1]);
            row->setRightItemFrame(right);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}
