#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>
#include <string_view>

// A row of the my-mall menu: its title in 14 points, the grey chevron at its
// own size as accessory and a thin separator in the content view. The last
// row's separator spans the screen on the row's lowest point; the others run
// from under the title to 3 points before the chevron's right edge.
class ZTUserStoreTableViewCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kAccessoryImage = "store_cell_accessory";
    static constexpr double kTitleFontSize = 14;
    // Between the chevron's right edge and the separator's end.
    static constexpr double kSeparatorInset = 3;
    static constexpr double kSeparatorHeight = 1;
    static ui::Color separatorColor() { return ui::Color::rgb(229, 229, 229); }

    ZTUserStoreTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    const char* className() const override { return "ZTUserStoreTableViewCell"; }

    // The last row's separator is placed here, from the cell's height now:
    // the menu sets it on a new cell, still 44 high, so the line lies on the
    // lowest point of its 46-point row. Other rows' separators are placed
    // by each layout pass.
    void setIsLast(bool isLast);
    bool isLast() const { return isLast_; }
    const std::shared_ptr<ui::View>& separator() const { return separator_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> separator_;
    bool isLast_ = false;
};
