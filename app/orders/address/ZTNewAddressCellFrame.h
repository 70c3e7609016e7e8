#pragma once

#include "platform/ui/Geometry.h"

#include <memory>
#include <string_view>

// The layout of the address list's first row, "新增地址": the position icon,
// the tip and an arrow in a 44-point band. One instance for the process.
class ZTNewAddressCellFrame {
public:
    static constexpr std::string_view kTipText = "新增地址";
    static constexpr std::string_view kSignImage = "zt_address_position";
    static constexpr std::string_view kArrowImage = "btn_arrow_right";
    static constexpr double kFontSize = 14;
    static constexpr double kBandHeight = 44;
    static constexpr double kMargin = 6;

    // Laid out at the first call, with the app width of that moment.
    static const std::shared_ptr<ZTNewAddressCellFrame>& cellFrame();

    ui::Rect signViewFrame;
    ui::Rect tipLabelFrame;
    ui::Rect arrowViewFrame;
    float cellHeight = 0;

    ZTNewAddressCellFrame();
};
