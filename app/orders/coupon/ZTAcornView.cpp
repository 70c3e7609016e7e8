/*
 * Lays out a centred row of equal icons, rebuilt from scratch on each call.
 */
#include "app/orders/coupon/ZTAcornView.h"

#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/ImageView.h"

std::shared_ptr<ZTAcornView> ZTAcornView::make(const ui::Rect& frame) { return std::make_shared<ZTAcornView>(frame); }

void ZTAcornView::setAcornNumber(int number)
{
    // Walks a copy, since each removal changes the list of subviews.
    for (const auto& icon : std::vector<std::shared_ptr<ui::View>>(subviews()))
        icon->removeFromSuperview();
    if (number <= 0)
        return;
    const ui::Image acorn = ZTCommonMethod::imageNamed(kAcornImage);
    const ui::Size size = acorn.size();
    // Three 20-point icons in a width of 100 leave (100 - 60 - 4) / 2 = 18, so they start at 18,
    // 40 and 62.
    const double x0 = (bounds().width() - number * size.width - kGap * (number - 1)) / 2;
    for (int i = 0; i < number; ++i) {
        auto icon = ui::ImageView::make({x0 + (size.width + kGap) * i, 0, size.width, size.height});
        icon->setImage(acorn);
        addSubview(icon);
    }
}
