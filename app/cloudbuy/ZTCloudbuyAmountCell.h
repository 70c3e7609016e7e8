#pragma once

// A link row of the issue detail: its text and an arrow at the right.

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>
#include <string_view>

namespace ui {
class ImageView;
class Label;
} // namespace ui

class ZTCloudbuyAmountCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kReuseIdentifier = "amountCell";
    static constexpr double kHeight = 44;
    static constexpr std::string_view kArrowImage = "common_icon_arrow.png";

    explicit ZTCloudbuyAmountCell(std::string reuseIdentifier = std::string(kReuseIdentifier));
    static std::shared_ptr<ZTCloudbuyAmountCell> make(std::string reuseIdentifier = std::string(kReuseIdentifier));
    const char* className() const override { return "ZTCloudbuyAmountCell"; }

    // The screen reads the text back to tell the rows apart.
    void setShowText(std::string text);
    const std::string& showText() const { return showText_; }

    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ui::ImageView>& arrowView() const { return arrowView_; }

private:
    void createUI();

    std::string showText_;
    std::shared_ptr<ui::Label> contentLabel_;
    std::shared_ptr<ui::ImageView> arrowView_;
};
