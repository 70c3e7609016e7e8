#pragma once

#include "app/shell/views/NoHighlightButton.h"

#include "platform/ui/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace ui {
class ImageView;
}

// An item of the floor action bar; its type is the item's position.
class managerBTN : public NoHighlightButton {
public:
    using NoHighlightButton::NoHighlightButton;
    static std::shared_ptr<managerBTN> managerbtn();
    const char* className() const override { return "managerBTN"; }
    std::int32_t managerType = 0;
};

// The dark bar of actions over a floor: "收藏", "回复", "打赏", and "删除"
// for the member's own floors. Type 3 (without "删除") starts at x 64, so
// both kinds end at x 267.
class ZTFloorControl : public ui::View {
public:
    static constexpr std::int32_t kCollect = 1;
    static constexpr std::int32_t kReply = 2;
    static constexpr std::int32_t kAward = 3;
    static constexpr std::int32_t kDelete = 4;
    static constexpr std::string_view kBackgroundImage = "zt_home_detail_floor_manager";
    static constexpr std::string_view kLineImage = "zt_home_detail_floor_line";

    // One item as the bar's table writes it; keys spelled "highted" and "postion".
    struct Item {
        std::string_view normal;
        std::string_view highted;
        std::string_view selected;
        std::string_view title;
        std::string_view postion;
    };
    static std::vector<Item> items(std::int32_t type);

    static std::shared_ptr<ZTFloorControl> shareFloorControl(std::int32_t type);
    const char* className() const override { return "ZTFloorControl"; }
    std::int32_t type() const { return type_; }

    // Every item calls the action with itself on touch-up-inside.
    void addTarget(std::function<void(managerBTN&)> action);
    // Every item takes the state; the type is not read (only "收藏" has a selected look).
    void setSelectedForManagerType(std::int32_t type, bool isSelected);

    const std::vector<std::shared_ptr<managerBTN>>& buttons() const { return buttons_; }
    const std::vector<std::shared_ptr<ui::ImageView>>& separators() const { return separators_; }

    // Public for make_shared; use shareFloorControl.
    explicit ZTFloorControl(const ui::Rect& frame) : ui::View(frame) {}

private:
    std::int32_t type_ = 0;
    std::vector<std::shared_ptr<managerBTN>> buttons_;
    std::vector<std::shared_ptr<ui::ImageView>> separators_;
    std::function<void(managerBTN&)> action_;
};
