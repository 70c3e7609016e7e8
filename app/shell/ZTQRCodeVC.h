#pragma once

#include "app/shell/BaseViewController.h"

#include <memory>
#include <string>
#include <string_view>

class RWActionSheet;
namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// Invites friends: the QR picture of the member's invitation link, the
// reward, a share button and the rules of the offer.
class ZTQRCodeVC : public BaseViewController {
public:
    static constexpr std::string_view kClassName = "ZTQRCodeVC";
    static constexpr std::string_view kTitle = "分享";
    static constexpr std::string_view kPlaceholderImage = "teacher_work_placeholder";
    static constexpr std::string_view kTipImage = "zt_qrcode_share_tip";
    static constexpr std::string_view kShareTitle = "分享给朋友";
    static constexpr std::string_view kRulesText =
        "一个手机仅能被邀请一次，非法手段获得的代金券一律作废，行为严重者将给予封号等处罚，本活动最终解释权归官方所有";
    static constexpr double kQRSide = 115;

    // The member's invitation page, and the address of its QR picture.
    static std::string invitationLink();
    static std::string qrCodeAddress();
    // The reward and the share text, with the edition's name.
    static std::string rewardText();
    static std::string shareText();

    ZTQRCodeVC();
    ~ZTQRCodeVC() override;
    const char* className() const override { return "ZTQRCodeVC"; }

    void createUI() override;
    void createQRView();
    void shareMethod();

    const std::shared_ptr<ui::ImageView>& qrImageView() const { return qrImageView_; }
    const std::shared_ptr<ui::Label>& rewardLabel() const { return rewardLabel_; }
    const std::shared_ptr<ui::Button>& shareButton() const { return shareButton_; }
    const std::shared_ptr<ui::ImageView>& tipImageView() const { return tipImageView_; }
    const std::shared_ptr<ui::Label>& rulesLabel() const { return rulesLabel_; }
    const std::shared_ptr<RWActionSheet>& shareSheet() const { return shareSheet_; }

private:
    std::shared_ptr<ui::ImageView> qrImageView_;
    std::shared_ptr<ui::Label> rewardLabel_;
    std::shared_ptr<ui::Button> shareButton_;
    std::shared_ptr<ui::ImageView> tipImageView_;
    std::shared_ptr<ui::Label> rulesLabel_;
    std::shared_ptr<RWActionSheet> shareSheet_;
};
