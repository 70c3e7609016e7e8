/*
 * Declares a table cell that keeps its subviews for life and swaps only the layout object it
 * shows. The read accessors expose the subviews and the current layout without letting a caller
 * replace the pointers.
 */
#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>
#include <string_view>

namespace ui {
// Forward declarations are enough because this header only holds shared pointers to these types.
// Code that calls their methods has to include their own headers.
class Label;
} // namespace ui

class ZTAcornView;
class ZTExchangeCouponCellFrame;

// One offer of the coupon exchange, placed and filled from its layout.
class ZTExchangeCouponCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kAccentColor = "ff5800";
    static constexpr std::string_view kTermsColor = "aaaaaa";

    ZTExchangeCouponCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    const char* className() const override { return "ZTExchangeCouponCell"; }

    // Call it each time the cell is handed to a row, since a reused cell still shows the offer it
    // had before.
    void setCellFrame(std::shared_ptr<ZTExchangeCouponCellFrame> cellFrame);
    const std::shared_ptr<ZTExchangeCouponCellFrame>& cellFrame() const { return cellFrame_; }
    // How many reward-unit icons a cost shows: 3 from 100 to 999, 2 from 10 to 99, else none.
    static int acornCount(int cost);

    const std::shared_ptr<ui::View>& content() const { return content_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& styleLabel() const { return styleLabel_; }
    const std::shared_ptr<ui::Label>& rangeLabel() const { return rangeLabel_; }
    const std::shared_ptr<ui::Label>& vaildLabel() const { return vaildLabel_; }
    const std::shared_ptr<ui::View>& baseView() const { return baseView_; }
    const std::shared_ptr<ui::Label>& numberLabel() const { return numberLabel_; }
    const std::shared_ptr<ZTAcornView>& acornView() const { return acornView_; }

private:
    // Shared with whoever supplied it. Later changes to the layout do not reach the views until
    // setCellFrame is called again.
    std::shared_ptr<ZTExchangeCouponCellFrame> cellFrame_;
    std::shared_ptr<ui::View> content_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> styleLabel_;
    std::shared_ptr<ui::Label> rangeLabel_;
    std::shared_ptr<ui::Label> vaildLabel_;
    std::shared_ptr<ui::View> baseView_;
    std::shared_ptr<ui::Label> numberLabel_;
    std::shared_ptr<ZTAcornView> acornView_;
};
