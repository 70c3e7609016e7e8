/*
 * Loads the badge image in the constructor, so that initWithOrigin can take the frame's size from
 * it and draw can stretch it over the bounds.
 */
#include "app/shell/views/BadgeView.h"

#include "platform/ui/GraphicsContext.h"

BadgeView::BadgeView() : image_(ui::Image::named(kImage)) { setBackgroundColor(ui::Color::clear()); }

std::shared_ptr<BadgeView> BadgeView::initWithOrigin(ui::Point origin)
{
    auto badge = std::make_shared<BadgeView>();
    badge->setFrame({origin, badge->image_.size()});
    return badge;
}

void BadgeView::draw(ui::GraphicsContext& context, const ui::Rect&) { context.drawImage(image_, bounds()); }
