#pragma once

#include "platform/ui/Button.h"

#include <cstdint>
#include <memory>

// A sort button of the goods lists' header: remembers the direction it sorts in.
class SortButton : public ui::Button {
public:
    static constexpr std::int32_t kAscending = 0;
    static constexpr std::int32_t kDescending = 1;

    using ui::Button::Button;
    static std::shared_ptr<SortButton> make() { return std::make_shared<SortButton>(ui::ButtonType::Custom); }
    const char* className() const override { return "SortButton"; }

    // 0 ascending, 1 descending.
    std::int32_t sort = kAscending;
};
