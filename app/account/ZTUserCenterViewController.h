#pragma once

#include "app/shell/BaseViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/ImageCropViewController.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class User;
class ZTChoiceView;
class ZTUserCenterTableViewHeadCell;
namespace fnd {
struct Error;
}

// The signed-in member's account: nickname, id, account name and phone rows,
// the password row and the sign-out; the avatar block changes the avatar
// (album or camera, then a square crop) and opens the account-nickname pop-up.
// The rows that change the account open the screens of the same storyboard.
class ZTUserCenterViewController : public BaseViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ui::ActionSheetDelegate,
                                   public ui::ImagePickerControllerDelegate,
                                   public kit::ImageCropViewControllerDelegate {
public:
    static constexpr std::string_view kStoryboardIdentifier = "UserCenterVC";
    // Scenes of the same storyboard that the rows open.
    static constexpr std::string_view kEditPasswordIdentifier = "EditPasswordVC";
    static constexpr std::string_view kEditAccountIdentifier = "editAccountVC";
    static constexpr std::string_view kUnlockIdentifier = "unlockVC";
    static constexpr std::string_view kLockIdentifier = "lockVC";
    // Posted (no object) by the phone screens after a change of the binding.
    static constexpr std::string_view kRefreshUserInfoNotification = "RefreshUserInfo";

    static constexpr std::string_view kTitle = "个人信息";
    static constexpr std::string_view kUnboundPhoneText = "未绑定";
    static constexpr std::string_view kAlertTitle = "温馨提示";
    static constexpr std::string_view kRenameFirstText = "请先更改账号名";
    static constexpr std::string_view kAlertButton = "确定";
    static constexpr std::string_view kPopupTitle = "修改昵称";
    static constexpr std::string_view kEmptyNickText = "昵称不能为空";
    static constexpr std::string_view kLongNickText = "昵称太长，请重新输入";
    static constexpr std::string_view kNickChangedText = "昵称修改成功";
    static constexpr std::string_view kNickFailedText = "昵称修改失败!";
    static constexpr std::string_view kCameraTitle = "拍照";
    static constexpr std::string_view kLibraryTitle = "从相册选择";
    static constexpr std::string_view kCancelTitle = "取消";
    static constexpr std::string_view kNoCameraText = "该设备不支持相机。";
    static constexpr std::string_view kNoLibraryText = "未授权使用相册";
    static constexpr std::string_view kAvatarChangedText = "头像更换成功";

    // UTF-16 units a nickname may have, blanks counted.
    static constexpr std::size_t kNickMaxLength = 8;
    // Names the service gave ("zt" and more than this many characters) must be changed first.
    static constexpr std::string_view kGeneratedNamePrefix = "zt";
    static constexpr std::size_t kGeneratedNameLength = 14;
    static constexpr double kRowHeight = 47;
    static constexpr double kSectionHeaderHeight = 17;
    static constexpr double kSectionFooterHeight = 1;
    static constexpr double kCropSide = 150;
    // The pop-up's centre line while the keyboard shows.
    static constexpr double kPopupRaisedCentreY = 140;

    ZTUserCenterViewController();
    ~ZTUserCenterViewController() override;
    const char* className() const override { return "ZTUserCenterViewController"; }

    void viewDidLoad() override;
    void createUI() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Re-reads the session, refreshes the header and reloads the table.
    void refreshContent();
    // The sign-out that also forgets the saved credentials.
    void exitLogin();
    // The avatar's action sheet: "拍照", "从相册选择", "取消".
    void showActionSheetIsSetBK();
    void showWithCamera();
    void showWithPhotoLibrary();
    // Opens the nickname pop-up.
    void buttonclick_action();
    // The pop-up's buttons, by tag.
    void maskViewbuttonClick_action(ui::Button& sender);

    // The first refusal of a typed account nickname, in the checks' order.
    static std::optional<std::string_view> nickCheckFailure(std::string_view nick);
    // Whether the account name was given by the service and must be changed
    // before the phone can be touched.
    static bool isGeneratedName(const std::optional<std::string>& userName);
    // The phone row's value.
    static std::string phoneText(const std::optional<std::string>& userPhone);

    // ---- table
    int numberOfSections(ui::TableView&) override { return 3; }
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath&) override;
    double heightForRow(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    double heightForHeader(ui::TableView&, int) override { return kSectionHeaderHeight; }
    double heightForFooter(ui::TableView&, int) override { return kSectionFooterHeight; }
    std::shared_ptr<ui::View> viewForHeader(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForFooter(ui::TableView&, int section) override;
    void didSelectRow(ui::TableView&, const ui::IndexPath&) override;

    // ---- avatar change
    void actionSheetClickedButtonAtIndex(ui::ActionSheet&, int buttonIndex) override;
    void didFinishPickingMediaWithInfo(ui::ImagePickerController&, const ui::MediaInfo&) override;
    void didCropImage(kit::ImageCropViewController&, const ui::Image&) override;
    void didCancelCrop(kit::ImageCropViewController&) override;

    std::shared_ptr<ui::TableView> tableView() const { return tableView_.lock(); }
    const std::shared_ptr<ZTUserCenterTableViewHeadCell>& headerView() const { return headerView_; }
    const std::shared_ptr<ui::View>& maskView() const { return maskView_; }
    const std::shared_ptr<ZTChoiceView>& choiceView() const { return choiceView_; }
    const std::shared_ptr<ui::ImagePickerController>& imagePicker() const { return imagePicker_; }
    const std::shared_ptr<User>& user() const { return user_; }
    const std::vector<std::vector<std::string>>& detaileArray() const { return detaileArray_; }

private:
    void push(std::string_view identifier);
    void openPhoneRow();
    void emptyPopupField();
    void hidePopup();
    void changeNick(const std::string& nick);
    void nickChanged(const std::string& nick);
    void showImagePicker(ui::ImagePickerSourceType source);
    void uploadAvatar(const ui::Image& image, const std::shared_ptr<kit::ImageCropViewController>& cropper);
    void keyboardWillShow();
    void keyboardWillHide();

    std::weak_ptr<ui::TableView> tableView_;
    std::shared_ptr<User> user_;
    std::vector<std::vector<std::string>> detaileArray_;
    std::shared_ptr<ZTUserCenterTableViewHeadCell> headerView_;
    std::shared_ptr<ui::View> maskView_;
    std::shared_ptr<ZTChoiceView> choiceView_;
    std::shared_ptr<ui::ImagePickerController> imagePicker_;
    fnd::Observer refreshObserver_;
    std::vector<fnd::Observer> keyboardObservers_;
};
