#pragma once

// "领取": the winner's claim of a prize. The delivery address (the member's
// default, or the one chosen in the address list, which a tap on the row
// opens), a message and the claim button at the bottom. An accepted claim
// says "领取成功", posts "awardSuccess" and leaves the screen. Like the other
// cloud-buy screens it has no bar of its own and is left by the swipe.
//
// The default address applies only until the member has chosen one: a late
// answer never replaces the member's choice. The claim sends what was shown
// at the tap, and the button takes no second tap while a claim is on its way.

#include "app/shell/BaseViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TextView.h"

#include <memory>
#include <string>
#include <string_view>

namespace ui {
class Button;
class Label;
} // namespace ui

class ZTAddressCell;
class ZTNoAddressCell;
struct ZTAddressEntity;
struct ZTCloudbuyEntity;

class ZTReceivePrizeVC : public BaseViewController, public ui::TextViewDelegate {
public:
    static constexpr std::string_view kClassName = "ZTReceivePrizeVC";
    static constexpr std::string_view kTitle = "领取";
    static constexpr std::string_view kSuccessText = "领取成功";
    static constexpr std::string_view kNoAddressText = "请选择地址";
    static constexpr std::string_view kRecordGoneText = "参数错误";
    static constexpr std::string_view kMessageCaption = "留言：";
    // Posted, with no object, after an accepted claim.
    static constexpr std::string_view kAwardSuccessNotification = "awardSuccess";
    static constexpr std::string_view kAddressCellIdentifier = "addressCellIdentifier";
    static constexpr std::string_view kNoAddressCellIdentifier = "noAddressCellIdentifier";
    static constexpr std::string_view kButtonColor = "ff5800";
    static constexpr std::string_view kMessageColor = "f0f0f0";
    static constexpr std::string_view kCaptionColor = "aeaeae";
    static constexpr double kButtonHeight = 44;
    static constexpr double kButtonFontSize = 14;
    static constexpr double kMessageFontSize = 13;
    static constexpr double kMessageHeight = 100;
    static ui::Color lineColor() { return ui::Color::rgb(213, 213, 213); }

    ZTReceivePrizeVC();
    ~ZTReceivePrizeVC() override;
    const char* className() const override { return "ZTReceivePrizeVC"; }

    // The won issue, held weakly: the opener's list keeps it.
    void setCloudEntity(const std::shared_ptr<ZTCloudbuyEntity>& cloud) { cloudEntity_ = cloud; }
    std::shared_ptr<ZTCloudbuyEntity> cloudEntity() const { return cloudEntity_.lock(); }

    void viewDidLoad() override;
    void createUI() override;

    void loadAddress();
    // The address the list handed over (none: the chosen one was deleted).
    void selectAddress(std::shared_ptr<ZTAddressEntity> address);
    void createHeaderAddress();
    void createMessageView();
    void tapForChooseMethod();
    void sureReceiveMethod();

    bool textViewShouldChangeText(ui::TextView& textView, ui::TextRange range, const std::string& text) override;

    const std::shared_ptr<ZTAddressEntity>& showAddress() const { return showAddress_; }
    bool isClaiming() const { return claiming_; }
    const std::shared_ptr<ZTAddressCell>& addressView() const { return addressView_; }
    const std::shared_ptr<ZTNoAddressCell>& noAddressView() const { return noAddressView_; }
    const std::shared_ptr<ui::View>& separatorView() const { return lineView_; }
    const std::shared_ptr<ui::View>& messageBaseView() const { return messageBaseView_; }
    const std::shared_ptr<ui::Label>& messageTipLabel() const { return messageTipLabel_; }
    const std::shared_ptr<ui::TextView>& messageView() const { return messageView_; }
    const std::shared_ptr<ui::Button>& receiveButton() const { return receiveButton_; }

private:
    // Shows the address and lays the message area out under it.
    void show(std::shared_ptr<ZTAddressEntity> address);
    void placeRow(const std::shared_ptr<ui::View>& row, double height);

    std::weak_ptr<ZTCloudbuyEntity> cloudEntity_;
    std::shared_ptr<ZTAddressEntity> showAddress_;
    // A "selectAddress" has come: the default no longer applies.
    bool addressChosen_ = false;
    bool claiming_ = false;
    std::shared_ptr<ZTAddressCell> addressView_;
    std::shared_ptr<ZTNoAddressCell> noAddressView_;
    std::shared_ptr<ui::View> lineView_;
    std::shared_ptr<ui::View> messageBaseView_;
    std::shared_ptr<ui::Label> messageTipLabel_;
    std::shared_ptr<ui::TextView> messageView_;
    std::shared_ptr<ui::Button> receiveButton_;
    fnd::Observer selectAddressObserver_;
};

void registerReceivePrizeScreen();
