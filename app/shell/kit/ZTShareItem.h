#pragma once

#include "platform/ui/View.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One tile of the share panel: a square icon centred at the top and a
// one-line caption 4 points below it.
class ZTShareItem : public ui::View {
public:
    // "name", "image" (a themed picture) and "sharetype".
    using ItemDic = std::map<std::string, std::string>;
    static constexpr double kLabelGap = 4;
    static constexpr double kFontSize = 10;
    static constexpr std::string_view kTitleColor = "8c8c8c";

    static std::shared_ptr<ZTShareItem> initWithItemWidth(double itemWidth, double iconWidth);
    // Public for make_shared; use initWithItemWidth.
    ZTShareItem(double itemWidth, double iconWidth);
    const char* className() const override { return "ZTShareItem"; }

    void setItemDic(ItemDic itemDic);
    const ItemDic& itemDic() const { return itemDic_; }
    ui::Size itemSize() const { return itemSize_; }
    std::int32_t shareType() const { return shareType_; }
    void setShareType(std::int32_t shareType) { shareType_ = shareType; }
    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

private:
    ItemDic itemDic_;
    ui::Size itemSize_;
    std::int32_t shareType_ = 0;
    double itemWidth_;
    double iconWidth_;
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::Label> titleLabel_;
};
