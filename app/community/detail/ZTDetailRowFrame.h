#pragma once

// A row layout of the topic detail: the header row's or a floor's. The
// screen's list holds the header's first, then one per floor.
class ZTDetailRowFrame {
public:
    virtual ~ZTDetailRowFrame() = default;
    double cellHeight = 0;
};

#include <memory>
#include <vector>

// The detail's rows, shared by the screen with its floor rows.
using ZTDetailRows = std::vector<std::shared_ptr<ZTDetailRowFrame>>;
