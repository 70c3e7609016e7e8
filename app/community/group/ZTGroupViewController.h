#pragma once

#include "app/shell/BaseViewController.h"

#include <memory>
#include <optional>
#include <string>

struct ZTBaseGroupEntity;

// A group screen that adds nothing to the base screen; nothing opens it.
class ZTGroupViewController : public BaseViewController {
public:
    const char* className() const override { return "ZTGroupViewController"; }

    std::shared_ptr<ZTBaseGroupEntity> group;
    std::optional<std::string> group_id;
};
