#pragma once

// "中奖晒单": the winners' show-order topics of one cloud-buy goods, opened
// from an issue's detail with the record (held weakly: the detail
// owns it).

#include "app/shell/BaseViewController.h"

#include <memory>
#include <string_view>

struct ZTCloudbuyEntity;

class ZTAwardOrderVC : public BaseViewController {
public:
    static constexpr std::string_view kClassName = "ZTAwardOrderVC";
    static constexpr std::string_view kTitle = "中奖晒单";

    ZTAwardOrderVC();
    ~ZTAwardOrderVC() override;
    const char* className() const override { return "ZTAwardOrderVC"; }

    void setCloudbuyEntity(const std::shared_ptr<ZTCloudbuyEntity>& cloudbuy) { cloudbuy_ = cloudbuy; }
    std::shared_ptr<ZTCloudbuyEntity> cloudbuyEntity() const { return cloudbuy_.lock(); }

    void viewDidLoad() override;

private:
    std::weak_ptr<ZTCloudbuyEntity> cloudbuy_;
};

void registerAwardOrderScreen();
