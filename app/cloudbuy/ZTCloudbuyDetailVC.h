#pragma once

// The detail of one cloud-buy issue, opened with the record. Until
// the screen itself is built it keeps the record and shows which issue it was
// handed ("ZTCloudbuyDetailVC: c1 第3云").

#include "app/shell/Storyboards.h"

#include <memory>
#include <string_view>

struct ZTCloudbuyEntity;

class ZTCloudbuyDetailVC : public PlaceholderScreen {
public:
    static constexpr std::string_view kClassName = "ZTCloudbuyDetailVC";

    ZTCloudbuyDetailVC();
    const char* className() const override { return "ZTCloudbuyDetailVC"; }

    void setCloudbuyEntity(std::shared_ptr<ZTCloudbuyEntity> cloudbuy);
    const std::shared_ptr<ZTCloudbuyEntity>& cloudbuyEntity() const { return cloudbuy_; }

private:
    std::shared_ptr<ZTCloudbuyEntity> cloudbuy_;
};

void registerCloudbuyDetailScreen();
