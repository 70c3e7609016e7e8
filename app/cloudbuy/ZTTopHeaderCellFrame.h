#pragma once

#include "platform/ui/Geometry.h"

#include <memory>

struct ZTCloudbuyEntity;

// The layout of the codes screen's header row, computed when the issue is
// set: the picture with its tag, the title, and either the winner and the
// announcement time (announced) or the share bar and its counts. A rectangle
// the status does not use stays zero.
class ZTTopHeaderCellFrame {
public:
    static constexpr double kIconSize = 102;
    static constexpr double kTextLeft = 112;

    void setCloudbuyEntity(const std::shared_ptr<ZTCloudbuyEntity>& cloud);
    const std::shared_ptr<ZTCloudbuyEntity>& cloudbuyEntity() const { return cloud_; }

    ui::Rect iconFrame, tipBgFrame, tipFrame, nameFrame, winnerFrame, annouceFrame, progressFrame;
    ui::Rect readybuyFrame, readyCountFrame, allNeedFrame, allCountFrame, remainFrame, remainCountFrame;
    float cellHeight = 0;

private:
    std::shared_ptr<ZTCloudbuyEntity> cloud_;
};
