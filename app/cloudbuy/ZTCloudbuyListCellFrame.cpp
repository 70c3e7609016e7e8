/*
 * Measures a list row once per record and stores the results for the cell to copy. Sizes scale
 * with the screen, except the price badge, which follows its text and image.
 */
#include "app/cloudbuy/ZTCloudbuyListCellFrame.h"

#include "app/cloudbuy/ZTCloudbuyTexts.h"
#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"

// Taken by value, so the record survives the reset below even if it came from this object's own
// field. A null record leaves the default frames and only the time set.
void ZTCloudbuyListCellFrame::setCloudbuyEntity(std::shared_ptr<ZTCloudbuyEntity> cloudbuy)
{
    *this = ZTCloudbuyListCellFrame{};
    cloudbuyEntity = std::move(cloudbuy);
    fetchedAt = fnd::RunLoop::main().now();
    if (!cloudbuyEntity)
        return;

    const ui::Rect screen = ui::Screen::main().applicationFrame();
    const auto W = static_cast<float>(screen.width());
    const auto H = static_cast<float>(screen.height());
    // On a 360 by 640 frame margin is 6, gap and iconX are 12 and iconSide is 100. The right part
    // then starts at 124 and is 224 wide, and the row is 112 high.
    const float margin = W * 6 / 360;
    const float gap = W * 12 / 360;
    const float iconX = H * 12 / 640;
    const float iconSide = H * 100 / 640;
    iconFrame = {iconX, margin, iconSide, iconSide};

    const ui::Size text = NSStringQen::lineSizeWithFont(ZTCloudbuyTexts::shareMoney(cloudbuyEntity->max_copies),
                                                        ui::Font::systemFont(kPriceFontSize));
    const auto textWidth = static_cast<float>(text.width);
    const auto textHeight = static_cast<float>(text.height);
    const auto badgeHeight = static_cast<float>(ZTCommonMethod::imageNamed(kPriceImage).size().height);
    // The text starts at the badge's left edge, so the extra 10 points stay free on its right.
    priceBgFrame = {0, margin, textWidth + 10, badgeHeight};
    priceFrame = {0, (badgeHeight - textHeight) / 2, textWidth, textHeight};

    const float iconRight = iconX + iconSide;
    rightFrame = {iconRight + gap, margin, W - iconRight - 2 * gap, iconSide};
    cellHeight = margin + iconSide + margin;
}
