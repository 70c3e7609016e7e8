#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string_view>

namespace ui {
class ImageView;
class Label;
} // namespace ui

class ZTBaseCellFrame;
class ZTHomeDockView;
class ZTImageViewList;

// The classic topic row, placed and filled from its layout object: a white
// card 7 points in from both sides with a 5-point gap above it.
class ZTBaseCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kBackgroundImage = "viewcell_background";
    static constexpr std::string_view kSelectedBackgroundImage = "viewcell_background_highlighted";
    static constexpr double kSideInset = 7;
    static constexpr double kTopGap = 5;

    ZTBaseCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    const char* className() const override { return "ZTBaseCell"; }

    void setCellFrame(std::shared_ptr<ZTBaseCellFrame> cellFrame);
    const std::shared_ptr<ZTBaseCellFrame>& cellFrame() const { return cellFrame_; }
    // Whatever the table gives, the card sits 7 in from both sides, 5 below the row's top.
    void setFrame(const ui::Rect& frame) override;
    // The row leaves no mark once selected; the selected background shows only while touched.
    void setSelected(bool selected, bool animated) override;

    const std::shared_ptr<ui::ImageView>& backView() const { return backView_; }
    const std::shared_ptr<ui::ImageView>& selectedView() const { return selectedView_; }
    const std::shared_ptr<ui::Label>& titleLb() const { return titleLb_; }
    const std::shared_ptr<ui::Label>& detailsLb() const { return detailsLb_; }
    const std::shared_ptr<ZTImageViewList>& imageViewList() const { return imageViewList_; }
    const std::shared_ptr<ZTHomeDockView>& homeDockView() const { return homeDockView_; }

private:
    std::shared_ptr<ui::ImageView> backView_;
    std::shared_ptr<ui::ImageView> selectedView_;
    std::shared_ptr<ui::Label> titleLb_;
    std::shared_ptr<ui::Label> detailsLb_;
    std::shared_ptr<ZTImageViewList> imageViewList_;
    std::shared_ptr<ZTHomeDockView> homeDockView_;
    std::shared_ptr<ZTBaseCellFrame> cellFrame_;
};
