#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {
class Button;
class ImageView;
} // namespace ui

// The account centre's avatar block (the table's header): the round avatar of
// the bound member, the button that changes it, and at the right end the text
// button that opens the nickname pop-up.
class ZTUserCenterTableViewHeadCell : public ui::View {
public:
    static constexpr std::string_view kPlaceholderImage = "slider_userheader";
    static constexpr std::string_view kChangeAvatarTitle = "更换头像";
    static constexpr std::string_view kChangeNickTitle = "修改昵称";
    // The avatar is asked for at this size (points).
    static constexpr double kAvatarFetchSize = 120;
    static constexpr double kHeight = 64;

    explicit ZTUserCenterTableViewHeadCell(const ui::Rect& frame = {});
    const char* className() const override { return "ZTUserCenterTableViewHeadCell"; }

    std::shared_ptr<ui::ImageView> headImage() const { return headImage_.lock(); }
    std::shared_ptr<ui::Button> changeHeadImageBtn() const { return changeHeadImageBtn_.lock(); }
    const std::shared_ptr<ui::Button>& changeNickBtn() const { return changeNickBtn_; }

    // Rounds the avatar and shows gBindedUser's avatar (the placeholder while
    // it loads, or when there is none).
    void refreshContent();
    void layoutSubviews() override;

private:
    // A layout pass loads the avatar only when its address changed.
    void showAvatar(bool always);

    std::weak_ptr<ui::ImageView> headImage_;
    std::weak_ptr<ui::Button> changeHeadImageBtn_;
    std::shared_ptr<ui::Button> changeNickBtn_;
    // What the avatar view was last asked to show: layout passes do not load it again.
    std::optional<std::optional<std::string>> shownURL_;
};
