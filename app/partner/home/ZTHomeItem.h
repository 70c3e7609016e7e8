#pragma once

// One content block of the partner home page: a title picture, a content
// picture (a placeholder until its address loads) and a detail text of at
// most two lines. `itemHeight` is the block's height as the home page counts
// it, computed from the detail text.

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {
class ImageView;
class Label;
} // namespace ui

class ZTHomeItem : public ui::View {
public:
    static constexpr std::string_view kPlaceholderImage = "home_default.jpg";
    static constexpr double kDetailFontSize = 12;
    static constexpr double kMeasureFontSize = 14;
    static constexpr double kSideInset = 20;
    static constexpr double kTitleTop = 5;
    static constexpr double kTitleHeight = 15;
    static constexpr double kPictureGap = 4;
    static constexpr double kDetailGap = 6;
    static constexpr double kBottomInset = 5;

    ZTHomeItem();
    const char* className() const override { return "ZTHomeItem"; }

    // Installs the subviews' layout; the block page sends it once, after adding the block.
    void layoutContent();
    void setTitleImage(const ui::Image& image);
    // The picture at the address, over the placeholder (which stays when none loads).
    void setContentImage(const std::optional<std::string>& address);
    // Keeps and shows the text, and computes itemHeight from it.
    void setDetailText(std::string text);
    const std::string& detailText() const { return detailText_; }

    float itemHeight() const { return itemHeight_; }
    void setItemHeight(float height) { itemHeight_ = height; }
    // D × 8 / 27 + the text's height in the 14-point font within D, at most
    // two lines, raised to a whole point, + 35, with D the screen width less 20.
    static float contentHeight(std::string_view text);
    // The block's own height for its width and detail text, as it lays out.
    double fittingHeight() const;

    const std::shared_ptr<ui::ImageView>& titleImageView() const { return titleImageView_; }
    const std::shared_ptr<ui::ImageView>& contentImageView() const { return contentImageView_; }
    const std::shared_ptr<ui::Label>& detailLabel() const { return detailLabel_; }

    void layoutSubviews() override;

private:
    double contentWidth() const;
    double detailHeight() const;

    std::shared_ptr<ui::ImageView> titleImageView_;
    std::shared_ptr<ui::ImageView> contentImageView_;
    std::shared_ptr<ui::Label> detailLabel_;
    std::string detailText_;
    float itemHeight_ = 0;
    bool laidOut_ = false;
};
