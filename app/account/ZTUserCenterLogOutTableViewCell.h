/*
 * Declares a row that exposes its one button, so that the table's owner can attach the sign-out
 * action.
 */
#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string_view>

namespace ui {
class Button;
}

// The account centre's last row: one button across it, "退出登录".
class ZTUserCenterLogOutTableViewCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kTitle = "退出登录";

    ZTUserCenterLogOutTableViewCell();
    const char* className() const override { return "ZTUserCenterLogOutTableViewCell"; }

    std::shared_ptr<ui::Button> logOutBtn() const { return logOutBtn_.lock(); }
    void layoutSubviews() override;

private:
    // Owned by the content view; logOutBtn() returns null once it is gone, so layoutSubviews tests
    // it.
    std::weak_ptr<ui::Button> logOutBtn_;
};
