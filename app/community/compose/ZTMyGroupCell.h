#pragma once

#include "platform/ui/CollectionView.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A group of the chooser's grid: its icon as a square across the cell and
// its name in one line under it. Filled by whoever shows groups.
class ZTMyGroupCell : public ui::CollectionViewCell {
public:
    static constexpr double kFontSize = 12;

    explicit ZTMyGroupCell(const ui::Rect& frame = {});
    const char* className() const override { return "ZTMyGroupCell"; }

    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::Label>& textLabel() const { return textLabel_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::Label> textLabel_;
};
