#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <memory>
#include <string_view>

// The new-message dot: a clear view as large as the image "newmessage", which it draws.
class BadgeView : public ui::View {
public:
    static constexpr std::string_view kImage = "newmessage";

    BadgeView();
    static std::shared_ptr<BadgeView> initWithOrigin(ui::Point origin);
    const char* className() const override { return "BadgeView"; }

    const ui::Image& image() const { return image_; }

    void draw(ui::GraphicsContext& context, const ui::Rect& rect) override;
    bool hasCustomDrawing() const override { return true; }

private:
    ui::Image image_;
};
