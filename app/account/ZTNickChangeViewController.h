#pragma once

#include "app/shell/BaseViewController.h"

#include "platform/foundation/RunLoop.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {
class Button;
class Label;
class TextField;
class View;
} // namespace ui
namespace fnd {
struct Error;
}

// Asks a freshly signed-in member for the community nickname: checks that
// the name is free, sets it, updates gBindedUser and opens the side-menu
// container. A new instance for every visit; it stays on the stack under the
// container it opens.
class ZTNickChangeViewController : public BaseViewController {
public:
    static constexpr std::string_view kStoryboardIdentifier = "ZTNickChangeViewController";

    static constexpr std::string_view kTitleText = "设置社区昵称";
    static constexpr std::string_view kPlaceholderText = "请输入您的社区昵称";
    static constexpr std::string_view kSaveTitle = "保存";
    static constexpr std::string_view kEmptyNickText = "请输入您的社区昵称";
    static constexpr std::string_view kBlankNickText = "请输入正确的社区昵称";
    static constexpr std::string_view kLoadingText = "加载中...";
    static constexpr std::string_view kTakenNickText = "该昵称已存在";
    static constexpr std::string_view kSavedText = "设置昵称成功";
    static constexpr std::string_view kIllegalNickText = "昵称不合法";
    // The edit's answer code for a nickname the service does not accept.
    static constexpr int kIllegalNickCode = 2;
    // The container opens this long after a successful save.
    static constexpr double kShowHomeDelay = 1.5;

    // Generated account nicknames ("zt" + digits and name) are not offered as
    // a community nickname: longer than this (UTF-16 units), they leave the field empty.
    static constexpr std::size_t kGeneratedNickLength = 14;
    static constexpr std::string_view kGeneratedNickPrefix = "zt";
    // What the field starts with for the session's account nickname.
    static std::string prefilledNick(const std::optional<std::string>& userNick);

    ZTNickChangeViewController();
    ~ZTNickChangeViewController() override;
    const char* className() const override { return "ZTNickChangeViewController"; }

    void createUI() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The save button: checks the name locally, then with the service, then sets it.
    void saveAction();
    // The back button: pops this screen, animated.
    void btnBackClick();
    // Pushes a new side-menu container, animated.
    void showHomeVC();
    // Pops to the root of the stack, animated.
    void showColumn();

    std::shared_ptr<ui::TextField> nickField() const { return nickField_.lock(); }
    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& saveButton() const { return saveButton_; }
    const std::shared_ptr<ui::Button>& btnBack() const { return btnBack_; }

private:
    void changeNick(const std::string& nick);
    void nickChanged();
    // A refusal or transport failure of the edit, on this screen's view.
    void showChangeFailure(const fnd::Error& error);
    void showOnView(std::string_view text);

    std::weak_ptr<ui::TextField> nickField_;
    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> saveButton_;
    std::shared_ptr<ui::Button> btnBack_;
    std::shared_ptr<fnd::Timer> showHomeTimer_;
};
