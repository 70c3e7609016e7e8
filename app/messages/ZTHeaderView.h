#pragma once

// A small strip for the signed-in member: the round avatar at the top left and
// a line along the bottom as wide as the screen, ending at the strip's right
// edge. It reads the member's record afresh when built and on refreshContent.
// The name, account, id and edit button are kept for an owner; the strip
// neither places nor fills them.

#include "platform/ui/View.h"

#include <memory>
#include <string_view>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class ZTHeaderView : public ui::View {
public:
    static constexpr ui::Rect kAvatarFrame{12, 12, 57, 57};
    static constexpr double kAvatarRadius = 28.5;
    // The avatar's picture is asked for this size.
    static constexpr double kAvatarFitSide = 120;
    static constexpr double kLineHeight = 1;
    static constexpr ui::Color kLineColor = ui::Color::rgb(228, 228, 229);
    static constexpr std::string_view kPlaceholder = "slider_userheader";

    ZTHeaderView();
    explicit ZTHeaderView(const ui::Rect& frame);
    static std::shared_ptr<ZTHeaderView> make(const ui::Rect& frame = {});
    const char* className() const override { return "ZTHeaderView"; }

    // The avatar again from the member's current record.
    void refreshContent();
    void layoutSubviews() override;

    const std::shared_ptr<ui::ImageView>& headerImage() const { return headerImage_; }
    void setHeaderImage(std::shared_ptr<ui::ImageView> view) { headerImage_ = std::move(view); }
    const std::shared_ptr<ui::Label>& nickName() const { return nickName_; }
    void setNickName(std::shared_ptr<ui::Label> label) { nickName_ = std::move(label); }
    const std::shared_ptr<ui::Label>& account() const { return account_; }
    void setAccount(std::shared_ptr<ui::Label> label) { account_ = std::move(label); }
    const std::shared_ptr<ui::Label>& userID() const { return userID_; }
    void setUserID(std::shared_ptr<ui::Label> label) { userID_ = std::move(label); }
    const std::shared_ptr<ui::Button>& editButton() const { return editButton_; }
    void setEditButton(std::shared_ptr<ui::Button> button) { editButton_ = std::move(button); }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }

private:
    void creatUI();

    std::shared_ptr<ui::ImageView> headerImage_;
    std::shared_ptr<ui::Label> nickName_;
    std::shared_ptr<ui::Label> account_;
    std::shared_ptr<ui::Label> userID_;
    std::shared_ptr<ui::Button> editButton_;
    std::shared_ptr<ui::View> lineView_;
};
