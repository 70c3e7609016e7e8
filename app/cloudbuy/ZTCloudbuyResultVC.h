#pragma once

// The result screen of an issue: a base screen that keeps the issue it is
// handed (weakly: its opener owns it) and builds nothing of its own yet.
// Nothing opens it; it is registered to be opened by name.

#include "app/shell/BaseViewController.h"

#include <memory>
#include <string_view>

struct ZTCloudbuyEntity;

class ZTCloudbuyResultVC : public BaseViewController {
public:
    static constexpr std::string_view kClassName = "ZTCloudbuyResultVC";

    const char* className() const override { return "ZTCloudbuyResultVC"; }

    void setCloudbuyEntity(const std::shared_ptr<ZTCloudbuyEntity>& cloudbuy) { cloudbuyEntity_ = cloudbuy; }
    std::shared_ptr<ZTCloudbuyEntity> cloudbuyEntity() const { return cloudbuyEntity_.lock(); }

private:
    std::weak_ptr<ZTCloudbuyEntity> cloudbuyEntity_;
};

void registerCloudbuyResultScreen();
