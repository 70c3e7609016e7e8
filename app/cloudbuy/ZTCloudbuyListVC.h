#pragma once

// The cloud-buy list: every issue ("全部") and the newly announced ones
// ("最新揭晓") in two tabs side by side, under a fixed header with the logo,
// the help button and the tab buttons. Created with a plain init and pushed.

#include "app/shell/BaseViewController.h"

#include <string_view>

class ZTCloudbuyListVC : public BaseViewController {
public:
    static constexpr std::string_view kClassName = "ZTCloudbuyListVC";

    ZTCloudbuyListVC();
    ~ZTCloudbuyListVC() override;
    const char* className() const override { return "ZTCloudbuyListVC"; }
};

void registerCloudbuyListScreen();
