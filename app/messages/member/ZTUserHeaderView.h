#pragma once

#include "app/shell/kit/ZTActionSheet.h"

#include "platform/foundation/RunLoop.h"
#include "platform/kit/ImageCropViewController.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <string_view>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

struct ZTAccountEntity;
class ZTLevelView;
class ZTUserStatView;

// The large header of a member's page: the background picture, the round
// avatar on a light ring, the nick, the level pill, the introduction, the
// acorn balance with its "兑换" hint, the edit button and the counter strip
// along the bottom. A tap on the background or the avatar offers the camera
// or the album and crops the picture (the parent screen presents both); the
// crop is not kept, as this is another member's header.
class ZTUserHeaderView : public ui::View,
                         public ZTActionDelegate,
                         public ui::ImagePickerControllerDelegate,
                         public kit::ImageCropViewControllerDelegate {
public:
    static constexpr int kBackgroundSheetTag = 43752;
    static constexpr int kAvatarSheetTag = 84362;
    static constexpr std::string_view kResignKeyBoardNotification = "ResignKeyBoard";
    static constexpr std::string_view kAcornNeverTapKey = "acornNeverTap";
    static constexpr std::string_view kCancelTitle = "取消";
    static constexpr std::string_view kCameraTitle = "拍照";
    static constexpr std::string_view kLibraryTitle = "从相册中选择";
    static constexpr std::string_view kNoCameraText = "不支持相机.";
    static constexpr std::string_view kNoLibraryText = "用户未授权使用相册";
    static constexpr std::string_view kNoIntroText = "暂无简介";
    static constexpr std::string_view kExchangeTitle = "兑换";
    static constexpr std::string_view kBackgroundPlaceholder = "account_center_bg.jpg";
    static constexpr std::string_view kAvatarPlaceholder = "slider_userheader";
    static constexpr std::string_view kAcornImage = "zt_user_acorn_bg";
    static constexpr std::string_view kExchangeImage = "zt_coin_exchange_sign";
    static constexpr std::string_view kEditImage = "zt_user_edit_userinfo";
    static constexpr std::string_view kEditHighlightedImage = "zt_user_edit_userinfo_s";
    static constexpr std::string_view kBalanceColor = "b85700";
    static constexpr double kBalanceFontSize = 10;
    static constexpr double kUnitFontSize = 7;
    // The balance button and its hint over the button's right end.
    static constexpr ui::Rect kCoinFrame{12, 22, 80, 24};
    static constexpr ui::Rect kExchangeFrame{72, 14, 40, 18};
    static constexpr double kAvatarCropSide = 150;
    static constexpr double kBackgroundCropHeight = 210;
    static constexpr double kShakeInterval = 0.5;
    static constexpr double kShakeStep = 3;

    explicit ZTUserHeaderView(const ui::Rect& frame);
    ~ZTUserHeaderView() override;
    static std::shared_ptr<ZTUserHeaderView> make(const ui::Rect& frame);
    const char* className() const override { return "ZTUserHeaderView"; }

    // The full height S, the avatar's side A and the strip's height C for the screen.
    static float headerHeight();
    static float avatarSide();
    static float statHeight();
    // "lv%d %@" of the record's grade.
    static std::string levelText(const ZTAccountEntity& account);
    // "%d橡果" below 10,000, else "%0.1f万橡果" of the ten thousands.
    static std::string balanceText(int coins);

    // Held weakly; lays the header out and fills it.
    void setAccount(const std::shared_ptr<ZTAccountEntity>& account);
    std::shared_ptr<ZTAccountEntity> account() const { return account_.lock(); }
    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }
    void setParentVC(const std::shared_ptr<ui::ViewController>& controller) { parentVC_ = controller; }

    // The background takes the header's frame less the strip.
    void setBackView();
    // The hint shakes ±3 points every half second until stopped.
    void exchangeAnimation();
    void stopTimer();
    int timercount() const { return timercount_; }
    const std::shared_ptr<fnd::Timer>& timer() const { return timer_; }
    bool isShaking() const { return timer_ && timer_->isValid(); }

    // A tap on the balance: the hint goes, its shake stops, the flag is written once.
    void exchangeCoupon();
    void chooseBackGround();
    void chooseAvator();
    bool isAvator() const { return isAvator_; }
    // The cropper of the picture, presented by the parent screen.
    void managerSelectImage(const ui::Image& image);
    // Inert, as on the page they serve.
    void editMethod() {}
    void attentionMethod() {}
    void privateLetterMethod() {}

    void actionSheet(ZTActionSheet& sheet, int clickedButtonAtIndex) override;
    void didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::MediaInfo& info) override;
    void didCropImage(kit::ImageCropViewController& cropper, const ui::Image& image) override;
    void didCancelCrop(kit::ImageCropViewController& cropper) override;

    const std::shared_ptr<ui::ImageView>& backView() const { return backView_; }
    const std::shared_ptr<ui::View>& iconBgView() const { return iconBgView_; }
    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ZTLevelView>& levelView() const { return levelView_; }
    const std::shared_ptr<ui::Label>& introLabel() const { return introLabel_; }
    const std::shared_ptr<ZTUserStatView>& statView() const { return statView_; }
    const std::shared_ptr<ui::Button>& editbtn() const { return editbtn_; }
    const std::shared_ptr<ui::Button>& coinView() const { return coinView_; }
    const std::shared_ptr<ui::Label>& coinLabel() const { return coinLabel_; }
    const std::shared_ptr<ui::Button>& exchangeSign() const { return exchangeSign_; }
    const std::shared_ptr<ZTActionSheet>& actionsheet() const { return actionsheet_; }

private:
    void createUI();
    void contentReload();
    void signAnimation();
    void showSheet(int tag, bool avatar);
    void showPicker(ui::ImagePickerSourceType source);

    std::weak_ptr<ZTAccountEntity> account_;
    std::weak_ptr<ui::ViewController> parentVC_;
    std::shared_ptr<ui::ImageView> backView_;
    std::shared_ptr<ui::View> iconBgView_;
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ZTLevelView> levelView_;
    std::shared_ptr<ui::Label> introLabel_;
    std::shared_ptr<ZTUserStatView> statView_;
    std::shared_ptr<ui::Button> editbtn_;
    std::shared_ptr<ui::Button> coinView_;
    std::shared_ptr<ui::Label> coinLabel_;
    std::shared_ptr<ui::Button> exchangeSign_;
    std::shared_ptr<ZTActionSheet> actionsheet_;
    bool isAvator_ = false;
    std::shared_ptr<fnd::Timer> timer_;
    int timercount_ = 0;
};
