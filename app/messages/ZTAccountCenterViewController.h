#pragma once

// A member's centre, opened with the member's record. Until the screen itself
// is built it keeps the record and shows whose centre it is
// ("ZTAccountCenterViewController: 20002 松风").

#include "app/shell/Storyboards.h"

#include <memory>
#include <string_view>

struct ZTAccountEntity;

class ZTAccountCenterViewController : public PlaceholderScreen {
public:
    static constexpr std::string_view kClassName = "ZTAccountCenterViewController";

    ZTAccountCenterViewController();
    const char* className() const override { return "ZTAccountCenterViewController"; }

    void setAccount(std::shared_ptr<ZTAccountEntity> account);
    const std::shared_ptr<ZTAccountEntity>& account() const { return account_; }

private:
    std::shared_ptr<ZTAccountEntity> account_;
};

void registerAccountCenterScreen();
