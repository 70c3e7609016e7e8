/*
 * Computes the frames of a collected-goods row, top to bottom, each from the one before: icon,
 * name, price, stars, then the row height and the buy button centred in it. Setting the goods or
 * switching the editing mode recomputes them all in this same object, so a reference returned
 * earlier shows the latest mode.
 */
#include "app/store/ZTCollectedCellFrame.h"

#include "app/service/entity/ZTGoodsStat.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kMargin = 6;
constexpr double kIconSide = 53;
constexpr double kEditIconX = 46;
constexpr double kNameGap = 8;
constexpr double kLineGap = 4;
constexpr double kTextWidth = 150;
constexpr double kEditTextWidth = 110;
} // namespace

void ZTCollectedCellFrame::setGoodsEntity(std::shared_ptr<ZTInnerGoodsEntity> goods)
{
    goodsEntity = std::move(goods);
    layout(false);
}

ZTCollectedCellFrame& ZTCollectedCellFrame::cellNoEdting()
{
    layout(false);
    return *this;
}

ZTCollectedCellFrame& ZTCollectedCellFrame::cellEditing()
{
    layout(true);
    return *this;
}

void ZTCollectedCellFrame::layout(bool editing)
{
    // Editing moves the icon 40 to the right and narrows the text by 40, so the text ends at 217
    // in both modes.
    const double textWidth = editing ? kEditTextWidth : kTextWidth;
    iconViewFrame = {editing ? kEditIconX : kMargin, kMargin, kIconSide, kIconSide};
    nameLabelFrame = {iconViewFrame.maxX() + kNameGap, kMargin, textWidth, ui::Font::systemFont(14).lineHeight()};
    priceLabelFrame = {nameLabelFrame.x(), nameLabelFrame.maxY() + kLineGap, textWidth,
                       ui::Font::systemFont(16).lineHeight()};
    const auto star = ZTCommonMethod::imageNamed(kStarImage).size();
    const float score = goodsEntity && goodsEntity->stat ? goodsEntity->stat->avg_score : 0;
    // Part of a star counts as a whole one: 4.2 gives 5. Missing, negative or non-finite scores
    // give 0, hence a frame of zero width.
    const double stars = std::isfinite(score) && score > 0 ? std::ceil(score) : 0;
    starViewFrame = {nameLabelFrame.x(), priceLabelFrame.maxY() + kLineGap, stars * star.width, star.height};
    // The picture's height, unless the stars' line ends below it (tall line
    // heights of the font): the row then grows to hold it.
    cellHeight = std::max(iconViewFrame.maxY(), starViewFrame.maxY()) + kMargin;
    const auto buy = ZTCommonMethod::imageNamed(kBuyImage).size();
    const double W = ui::Screen::main().applicationFrame().width();
    // Needs the final cellHeight, so it comes last.
    buyButtonFrame = {W - kMargin - buy.width, (cellHeight - buy.height) / 2, buy.width, buy.height};
}
