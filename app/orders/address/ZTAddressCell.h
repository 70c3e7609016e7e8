#pragma once

#include "platform/foundation/Json.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>
#include <string_view>

namespace ui {
class ImageView;
class Label;
} // namespace ui

class ZTAddressCellFrame;

// The chosen delivery address as one row, placed and filled from its layout;
// it handles no touches of its own (its host opens the address list).
class ZTAddressCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kNameColor = "333333";
    static constexpr std::string_view kAddressColor = "808080";

    ZTAddressCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    const char* className() const override { return "ZTAddressCell"; }

    void setCellFrame(std::shared_ptr<ZTAddressCellFrame> cellFrame);
    const std::shared_ptr<ZTAddressCellFrame>& cellFrame() const { return cellFrame_; }
    // The region text, by the layout's own rule.
    std::string reSetProvinceText(const fnd::Json& codes) const;

    const std::shared_ptr<ui::ImageView>& signView() const { return signView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& phoneLabel() const { return phoneLabel_; }
    const std::shared_ptr<ui::Label>& addressLabel() const { return addressLabel_; }
    const std::shared_ptr<ui::ImageView>& arrowView() const { return arrowView_; }

private:
    std::shared_ptr<ZTAddressCellFrame> cellFrame_;
    std::shared_ptr<ui::ImageView> signView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> phoneLabel_;
    std::shared_ptr<ui::Label> addressLabel_;
    std::shared_ptr<ui::ImageView> arrowView_;
};
