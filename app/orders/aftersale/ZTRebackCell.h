#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string_view>

namespace ui {
class ImageView;
class Label;
} // namespace ui

class ZTRebackCellFrame;

// One goods line on the return screen, placed and filled from its layout.
// Only the select box reacts; the row itself shows no selection.
class ZTRebackCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kReuseIdentifier = "rebackCell";
    static constexpr std::string_view kTextColor = "333333";
    static constexpr std::string_view kLightTextColor = "aaaaaa";

    ZTRebackCell();
    const char* className() const override { return "ZTRebackCell"; }

    const std::shared_ptr<ZTRebackCellFrame>& cellFrame() const { return cellFrame_; }
    void setCellFrame(std::shared_ptr<ZTRebackCellFrame> frame);
    // The select box's selected state.
    void cellSelect(bool selected);
    // A touch-up inside the select box sends `method` to the target (held weakly).
    template <class T>
    void addTarget(const std::shared_ptr<T>& target, void (T::*method)(ui::Button&))
    {
        selectButton_->addTarget(target, method, ui::ControlEvent::TouchUpInside);
    }

    const std::shared_ptr<ui::Button>& selectButton() const { return selectButton_; }
    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& styleLabel() const { return styleLabel_; }
    const std::shared_ptr<ui::Label>& numberLabel() const { return numberLabel_; }
    const std::shared_ptr<ui::Label>& priceLabel() const { return priceLabel_; }

private:
    std::shared_ptr<ZTRebackCellFrame> cellFrame_;
    std::shared_ptr<ui::Button> selectButton_;
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> styleLabel_;
    std::shared_ptr<ui::Label> numberLabel_;
    std::shared_ptr<ui::Label> priceLabel_;
};
