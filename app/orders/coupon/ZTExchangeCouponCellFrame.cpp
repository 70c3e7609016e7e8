/*
 * Works out where everything in an exchange row goes before any cell exists. setExchangeAmount
 * stores the value and then computes each frame from the measured text, the screen width and the
 * fixed sizes. The whole-yuan figure and the price text are derived from the stored value on each
 * call.
 */
#include "app/orders/coupon/ZTExchangeCouponCellFrame.h"

#include "app/orders/coupon/ZTAcornView.h"
#include "app/service/entity/Money.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"

#include <cmath>
#include <limits>

namespace {

// One line of the text: its width unbounded, the font's line height.
ui::Size lineSize(std::string_view text, double fontSize)
{
    const ui::Font font = ui::Font::systemFont(fontSize);
    return {font.widthOf(text), font.lineHeight()};
}

constexpr double kMargin = 5;
constexpr double kTextX = 10;

} // namespace

// The order of the steps matters: nameText() reads the stored amount, the style and range labels
// are placed from the name's frame, and the valid label from the range's. A screen 320 wide gives
// a content frame 310 wide.
void ZTExchangeCouponCellFrame::setExchangeAmount(float amount)
{
    exchangeAmount_ = amount;
    const double W = ui::Screen::main().applicationFrame().width();
    contentFrame = {kMargin, kMargin, W - 2 * kMargin, kContentHeight};

    const ui::Size name = lineSize(nameText(), kNameFontSize);
    nameLabelFrame = {kTextX, 12, name.width, name.height};
    // The style label is centred on the name and then lowered by 3. With line heights of 26 and 14
    // the name spans 12 to 38, and the label starts at 38 - 13 - 7 + 3 = 21.
    const ui::Size style = lineSize(kStyleText, kStyleFontSize);
    // The small "代金券" sits on the baseline side of the price.
    styleLabelFrame = {nameLabelFrame.maxX() + 5,
                       nameLabelFrame.maxY() - ui::Font::systemFont(kNameFontSize).lineHeight() / 2 -
                           ui::Font::systemFont(kStyleFontSize).lineHeight() / 2 + 3,
                       style.width, style.height};
    const ui::Size range = lineSize(kRangeText, kTermsFontSize);
    rangeLabelFrame = {kTextX, nameLabelFrame.maxY() + 12, range.width, range.height};
    const ui::Size valid = lineSize(kValidText, kTermsFontSize);
    vaildLabelFrame = {rangeLabelFrame.maxX() + 5, rangeLabelFrame.minY(), valid.width, valid.height};

    // Relative to the content frame: a width of 310 puts the 68-wide block at x = 242.
    baseViewFrame = {contentFrame.width() - kBlockWidth, 0, kBlockWidth, kContentHeight};
    numberLabelFrame = {0, 15, kBlockWidth, ui::Font::systemFont(kNumberFontSize).lineHeight()};
    acornViewFrame = {0, numberLabelFrame.maxY() + 4, kBlockWidth,
                      ZTCommonMethod::imageNamed(ZTAcornView::kAcornImage).size().height};
    // 5 + 84 = 89. Only the top margin is included, so the gap between two rows is the top margin
    // of the lower one.
    cellHeight = contentFrame.maxY();
}

int ZTExchangeCouponCellFrame::wholeYuan() const
{
    // Drops the fraction towards zero, so 5.9 becomes 5.
    const double whole = std::trunc(static_cast<double>(exchangeAmount_));
    // The limit is 214748364, the largest value that can be multiplied by ten in cost() and still
    // fit a 32-bit int. NaN and infinity also give 0, which keeps the cast below defined.
    if (!std::isfinite(whole) || std::fabs(whole) > std::numeric_limits<int>::max() / kCostPerYuan)
        return 0;
    return static_cast<int>(whole);
}

std::string ZTExchangeCouponCellFrame::nameText() const
{
    return "￥" + entity::fenText(entity::toFen(exchangeAmount_));
}
