#include "app/shell/UITabBar+badge.h"

#include <cmath>
#include <vector>

namespace TabBarBadge {

void showBadgeOnItemIndex(ui::TabBar& bar, int index)
{
    removeBadgeOnItemIndex(bar, index);
    const float width = static_cast<float>(bar.frame().width());
    const float height = static_cast<float>(bar.frame().height());
    const float x = std::ceil((static_cast<float>(index) + 0.6f) * 0.25f * width);
    const float y = std::ceil(0.1f * height);
    auto dot = ui::View::make({x, y, kSize, kSize});
    dot->setTag(kTagBase + index);
    dot->setBackgroundColor(ui::Color::red());
    dot->layer().cornerRadius = 5;
    bar.addSubview(dot);
}

void hideBadgeOnItemIndex(ui::TabBar& bar, int index) { removeBadgeOnItemIndex(bar, index); }

void removeBadgeOnItemIndex(ui::TabBar& bar, int index)
{
    std::vector<std::shared_ptr<ui::View>> found;
    for (const auto& view : bar.subviews())
        if (view->tag() == kTagBase + index)
            found.push_back(view);
    for (const auto& view : found)
        view->removeFromSuperview();
}

} // namespace TabBarBadge
