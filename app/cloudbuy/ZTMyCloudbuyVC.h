#pragma once

// The member's cloud-buys, opened after a paid purchase. Until the screen
// itself is built it shows its name.

#include "app/shell/Storyboards.h"

#include <string_view>

class ZTMyCloudbuyVC : public PlaceholderScreen {
public:
    static constexpr std::string_view kClassName = "ZTMyCloudbuyVC";

    ZTMyCloudbuyVC();
    const char* className() const override { return "ZTMyCloudbuyVC"; }
};

void registerMyCloudbuyScreen();
