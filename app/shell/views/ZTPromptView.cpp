/*
 * Builds a fixed picture and text once, in the constructor, from the screen size at that moment;
 * nothing here lays them out again later.
 */
#include "app/shell/views/ZTPromptView.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <algorithm>

ZTPromptView::ZTPromptView()
{
    const auto& screen = ui::Screen::main();
    const auto bounds = screen.bounds();
    const double s = std::min(bounds.width(), bounds.height()) / 375.0;
    setFrame({0, 0, bounds.width(), screen.applicationFrame().height() - 65});

    const ui::Point centre{frame().width() / 2, frame().height() / 2};
    const double w = 170 * s, h = 90 * s;
    // The picture's middle sits 15 * s above the view's centre. With s = 1 and a view 600 high, it
    // spans 240 to 330 and the text 335 to 375.
    imageView_ = ui::ImageView::make({centre.x - w / 2, centre.y - 15 * s - h / 2, w, h});
    imageView_->setImage(ui::Image::named(kImage));
    addSubview(imageView_);

    const auto image = imageView_->frame();
    label_ = ui::Label::make({image.x(), image.maxY() + 5 * s, image.width(), 40 * s});
    label_->setText(std::string(kText));
    label_->setFont(ui::Font::systemFont(17));
    label_->setTextAlignment(ui::TextAlignment::Center);
    label_->setTextColor(ui::Color::white(0.5));
    addSubview(label_);
}

std::shared_ptr<ZTPromptView> ZTPromptView::initWithView() { return std::make_shared<ZTPromptView>(); }
