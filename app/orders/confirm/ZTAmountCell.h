#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>
#include <string_view>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One row of the settlement: a title and, when it has one, the amount
// ("%0.2f" yuan), with the coupon sign before a saving that is not zero.
struct ZTAmountRow {
    std::string name;
    std::string price; // empty: a heading row
    bool sign = false; // the coupon sign may show
};

class ZTAmountCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kDeliverName = "运费";
    static constexpr std::string_view kFreeDeliverText = "包邮";
    static constexpr std::string_view kSignImage = "zt_coupon_sign";
    static constexpr double kFontSize = 14;

    ZTAmountCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    const char* className() const override { return "ZTAmountCell"; }

    void setContentDic(ZTAmountRow row);
    const ZTAmountRow& contentDic() const { return row_; }

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<ui::ImageView>& signView() const { return signView_; }

private:
    ZTAmountRow row_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> priceLabel_;
    std::shared_ptr<ui::ImageView> signView_;
    std::shared_ptr<ui::View> bottomLine_;
};
