#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A row of the group chooser's search results: an icon and a title, and for
// type 1 a line of the post under the title on its marker background.
class ZTSearchCell : public ui::TableViewCell {
public:
    static constexpr double kIconSide = 18;
    static constexpr double kIconInset = 13;
    static constexpr double kTitleX = kIconInset + kIconSide + kIconInset;
    static constexpr double kTitleTypeOneY = 3;
    static constexpr double kPostGap = 6;
    static constexpr double kWidthLess = 50;
    static constexpr double kSeparatorInset = 6;
    static constexpr std::string_view kPostBackground = "zt_search_reply_background";

    explicit ZTSearchCell(std::string reuseIdentifier = {});
    const char* className() const override { return "ZTSearchCell"; }

    // 1: title at the top with the post line under it; 0: the title alone, level with the icon.
    void setCellType(int type);
    int cellType() const { return cellType_; }

    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& postLabel() const { return postLabel_; }
    const std::shared_ptr<ui::ImageView>& postBackground() const { return postBackground_; }
    const std::shared_ptr<ui::View>& separator() const { return separator_; }

    void layoutSubviews() override;

private:
    int cellType_ = 0;
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> postLabel_;
    std::shared_ptr<ui::ImageView> postBackground_;
    std::shared_ptr<ui::View> separator_;
};
