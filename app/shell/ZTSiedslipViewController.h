#pragma once

#include "app/shell/BaseViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TabBarViewController;
namespace kit {
class ImageOperation;
}
namespace ui {
class Button;
class Label;
} // namespace ui

// Where a signed-in member lands: the four tabs cover the whole screen, and
// under them lies the side menu (avatar, nickname, four rows). A tab screen's
// slide uncovers the menu; a touch on the uncovered strip or a chosen row
// closes it again.
class ZTSiedslipViewController : public BaseViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
public:
    // The name the registry makes it by (after a sign-in).
    static constexpr std::string_view kClassName = "ZTSiedslipViewController";
    static constexpr double kRowHeight = 46;
    static constexpr double kCloseDuration = 0.1;
    static constexpr double kAvatarSize = 70;
    // The avatar is asked for at this size (points).
    static constexpr double kAvatarFetchSize = 120;
    static constexpr double kTitleFontSize = 14;
    static constexpr std::string_view kDefaultAvatarImage = "slider_userheader";
    static constexpr std::string_view kSignedOutNick = "QUORMOBILE";
    static constexpr std::string_view kUserCenterIdentifier = "UserCenterVC";
    static constexpr std::string_view kMyMallClass = "ZTUserStoreInfoVC";

    ZTSiedslipViewController();
    ~ZTSiedslipViewController() override;
    const char* className() const override { return "ZTSiedslipViewController"; }

    void loadView() override;
    void viewDidLoad() override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;

    // Fills the header from the sign-in session (also on "LoginStatusChanged").
    void refreshHeaderContent();
    // Closes the menu at once.
    void hiddleInfoCenter();
    // The same as choosing the first row.
    void avatarClickAction();
    void showUserCenterVC();

    // ---- the menu table
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath&) override;
    double heightForRow(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void didSelectRow(ui::TableView&, const ui::IndexPath&) override;

    const std::shared_ptr<TabBarViewController>& tabBarViewController() const { return tabs_; }
    std::shared_ptr<ui::Button> headBtn() const { return headBtn_.lock(); }
    std::shared_ptr<ui::Label> nickNameLabel() const { return nickNameLabel_.lock(); }
    std::shared_ptr<ui::TableView> userInfoTableView() const { return userInfoTableView_.lock(); }
    // The avatar centre's horizontal offset from the container's centre.
    double headBtnConstraint() const { return headBtnConstraint_; }
    const std::vector<std::string>& userDataName() const { return userDataName_; }
    const std::vector<std::string>& userDataImage() const { return userDataImage_; }

private:
    void buildMenu();
    void layoutContent();
    void openRow(int row);

    std::shared_ptr<TabBarViewController> tabs_;
    std::weak_ptr<ui::Button> headBtn_;
    std::weak_ptr<ui::Label> nickNameLabel_;
    std::weak_ptr<ui::TableView> userInfoTableView_;
    double headBtnConstraint_ = 0;
    std::vector<std::string> userDataName_;
    std::vector<std::string> userDataImage_;
    std::shared_ptr<kit::ImageOperation> avatarLoad_;
    fnd::Observer loginObserver_;
};
