#pragma once

#include "platform/ui/Geometry.h"

#include <string_view>

// The layout of the prompt shown while no delivery address is chosen: the
// position icon, the tip and the arrow, computed when the object is made.
class ZTNoAddressCellFrame {
public:
    static constexpr std::string_view kTip = "请填写您的收货地址";
    static constexpr double kTipFontSize = 14;

    ZTNoAddressCellFrame();

    // The row height the confirmation gives the prompt, whatever the font.
    static constexpr float kCellHeight = 44;

    ui::Rect signViewFrame;
    ui::Rect tipLabelFrame;
    ui::Rect arrowViewFrame;
    // The prompt's own height, from the font's line height.
    float cellHeight = 0;
};
