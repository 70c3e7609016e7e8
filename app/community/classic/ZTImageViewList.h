#pragma once

#include "platform/ui/View.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class ImageView;
}

struct ZTImageEntity;

// The classic row's picture area: one picture filling it, two halves side by
// side, or one large picture at the left with two stacked at the right, 2
// points apart; aspect-filled and clipped. A view left unused drops a load
// still under way for an earlier topic.
class ZTImageViewList : public ui::View {
public:
    static constexpr std::string_view kPlaceholder = "home_cell_default.png";
    static constexpr double kGap = 2;

    // Keeps the origin moved 0.5 right; the size is always (W - 15, P).
    explicit ZTImageViewList(const ui::Rect& frame);
    static std::shared_ptr<ZTImageViewList> make(const ui::Rect& frame = {});
    const char* className() const override { return "ZTImageViewList"; }

    // Lays the views out for the area's current size; an empty list hides all three.
    void setImages(std::vector<std::shared_ptr<ZTImageEntity>> images);
    const std::vector<std::shared_ptr<ZTImageEntity>>& images() const { return images_; }
    // Loads the address into the view, the placeholder shown meanwhile.
    static void setImagewithURLString(ui::ImageView& view, const std::optional<std::string>& url);

    const std::shared_ptr<ui::ImageView>& oneView() const { return views_[0]; }
    const std::shared_ptr<ui::ImageView>& twoView() const { return views_[1]; }
    const std::shared_ptr<ui::ImageView>& threeView() const { return views_[2]; }

private:
    std::array<std::shared_ptr<ui::ImageView>, 3> views_;
    std::vector<std::shared_ptr<ZTImageEntity>> images_;
};
