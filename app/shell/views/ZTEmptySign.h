#pragma once

#include <memory>
#include <string_view>

namespace ui {
class Image;
class ImageView;
class Label;
class View;
} // namespace ui

// The store's sign for a list with nothing in it: a picture over a one-line
// grey tip in 12 points, centred together in the top `areaHeight` points of
// the parent and 24/360 of the screen width apart. Made on the first show;
// every show places it again and takes the picture and tip given.
class ZTEmptySign {
public:
    // `pictureShift` moves the picture left by half of it (a screen's own
    // offset kept as its members see it).
    void show(ui::View& parent, const ui::Image& picture, std::string_view tip, double areaHeight,
              double pictureShift = 0);
    void hide();

    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Label>& label() const { return label_; }

    static constexpr double kFontSize = 12;
    static constexpr std::string_view kTipColor = "a0a0a0";

private:
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> label_;
};
