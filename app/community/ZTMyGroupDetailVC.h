#pragma once

// A group's page, opened with the group's record. Until the page itself is
// built it keeps the record and shows which group it was handed
// ("ZTMyGroupDetailVC: 301 茶事").

#include "app/shell/Storyboards.h"

#include <memory>
#include <string_view>

struct ZTBaseGroupEntity;

class ZTMyGroupDetailVC : public PlaceholderScreen {
public:
    static constexpr std::string_view kClassName = "ZTMyGroupDetailVC";

    ZTMyGroupDetailVC();
    const char* className() const override { return "ZTMyGroupDetailVC"; }

    void setGroup(std::shared_ptr<ZTBaseGroupEntity> group);
    const std::shared_ptr<ZTBaseGroupEntity>& group() const { return group_; }

private:
    std::shared_ptr<ZTBaseGroupEntity> group_;
};
