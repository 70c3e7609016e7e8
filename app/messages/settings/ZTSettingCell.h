#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string_view>

namespace ui {
class Label;
class View;
} // namespace ui

// A row of the settings: the title at the left, a right-aligned detail and a
// 1-point line at the foot.
class ZTSettingCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kReuseIdentifier = "settingCell";
    static constexpr double kHeight = 47;
    static constexpr double kSide = 15;

    ZTSettingCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    const char* className() const override { return "ZTSettingCell"; }

    static ui::Color lineColor() { return ui::Color::rgb(228, 228, 229); }

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& detaileLabel() const { return detaileLabel_; }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> detaileLabel_;
    std::shared_ptr<ui::View> lineView_;
};
