#pragma once

// The partner's home page: on the dark bar "墨维港湾" with the notice and
// search buttons; under it the member's avatar and nickname, the community,
// store and news blocks from the content service's banner items, and the
// partner's games as tiles. At load it checks the session's token and signs
// in again silently with the saved credentials when the token no longer
// holds; offline it keeps the member signed in. A pull-down reloads the
// blocks and the games.

#include "app/shell/BaseViewController.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/StoreProductViewController.h"
#include "platform/ui/CollectionView.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Button;
class Label;
} // namespace ui

class ZTHomeBaseView;
class ZTHomePageModel;
class ZTStoreProductViewController;

class HomeViewController : public BaseViewController,
                           public ui::CollectionViewDataSource,
                           public ui::CollectionViewDelegate,
                           public kit::StoreProductViewControllerDelegate {
public:
    static constexpr std::string_view kStoryboardIdentifier = "HomeViewController";
    static constexpr std::string_view kTitle = "墨维港湾";
    static constexpr double kTitleFontSize = 17;
    static constexpr std::string_view kSignInText = "点击登录";
    static constexpr std::string_view kSearchTitle = "搜索";
    static constexpr std::string_view kReloginText = "请重新登录";
    static constexpr std::string_view kLoadFailedText = "获取数据失败";
    static constexpr std::string_view kNoDownloadText = "暂无下载信息";
    static constexpr std::string_view kStoreFailedLog = "请求超时";
    static constexpr std::string_view kDefaultHeadImage = "default_user_head";
    static constexpr std::string_view kNoticeImage = "btn_notice";
    static constexpr std::string_view kNoticeWaitingImage = "btn_notice_have-1";
    static constexpr double kAvatarFetchSize = 120;
    static constexpr double kRefreshStateFontSize = 12;
    static constexpr double kRefreshTimeFontSize = 13;
    static constexpr int kBannerItems = 3;
    // The schemes a server text may never open as a game.
    static constexpr std::string_view kRefusedSchemes[] = {"http", "https", "tel", "sms", "mailto", "file"};

    HomeViewController();
    ~HomeViewController() override;
    const char* className() const override { return "HomeViewController"; }

    // ---- the grid's geometry on the main screen
    // 4 columns on 414-wide screens, else 3.
    static int gridColumns();
    // W / 4 or W / 3 by (H − 128 − T) × 0.5 (40 less on 4 columns), in single precision.
    static ui::Size gridItemSize();
    // The rows' height for `count` games.
    static double gridHeight(int count);
    // "<scheme>://" for a bare scheme name that is no web, mail, phone or file
    // scheme; none for anything else.
    static std::optional<std::string> gameAddress(std::string_view scheme);

    void createUI() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    ui::StatusBarStyle preferredStatusBarStyle() const override { return ui::StatusBarStyle::LightContent; }
    void externTouchMethod(const ui::TouchSet& touches) override;
    // Lays the child's view over the page.
    void addChildViewController(std::shared_ptr<ui::ViewController> child) override;

    // ---- actions
    void quitLoginAction();
    void dashBoardClick();
    void conceptClick();
    void newsfeedClick();
    void noticeClick();

    void getHomeData();
    // The header from the session read afresh from the archive.
    void refreshHeaderContent();
    // Asks for the banner items and fills the blocks from them.
    void loadItems();
    void refreshItems(const fnd::Json& reply);
    void endRefresh();
    // Told of a change of the model's data under the key path.
    void observeValueForKeyPath(std::string_view keyPath);

    // ---- games
    bool canOpenAppwithUrlScheme(std::string_view scheme) const;
    void openGame(std::string_view scheme);
    void openStore(const std::string& appId);
    void productViewControllerDidFinish(kit::StoreProductViewController& sheet) override;

    // ---- grid
    int numberOfItems(ui::CollectionView& collection, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& collection,
                                                       const ui::IndexPath& indexPath) override;
    void didSelectItem(ui::CollectionView& collection, const ui::IndexPath& indexPath) override;
    std::optional<ui::Size> sizeForItem(ui::CollectionView& collection, const ui::IndexPath& indexPath) override;
    std::optional<ui::EdgeInsets> insetForSection(ui::CollectionView&, int) override { return ui::EdgeInsets{}; }
    std::optional<double> minimumLineSpacingForSection(ui::CollectionView&, int) override { return 0.0; }
    std::optional<double> minimumInteritemSpacingForSection(ui::CollectionView&, int) override { return 0.0; }

    bool isChangeView() const { return isChangeView_; }
    const std::shared_ptr<ZTHomeBaseView>& homeBaseView() const { return homeBaseView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& btnNotice() const { return btnNotice_; }
    const std::shared_ptr<ui::Button>& searchBtn() const { return searchBtn_; }
    const std::shared_ptr<ui::Button>& newsFeedBtn() const { return newsFeedBtn_; }
    const std::shared_ptr<ui::Button>& conceptBtn() const { return conceptBtn_; }
    ZTHomePageModel& pageModel();
    const std::shared_ptr<ZTStoreProductViewController>& store() const { return store_; }

private:
    void initUI();
    void checkSession();
    void tokenChecked(bool valid);
    void silentSignInReported(bool signedIn);
    void reloadGrid();
    void push(std::shared_ptr<ui::ViewController> screen);
    void pushSignIn();
    void addTap(ui::View& view, void (HomeViewController::*action)());
    static bool isSignedIn();

    std::shared_ptr<ZTHomeBaseView> homeBaseView_;
    std::shared_ptr<ui::View> barView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> btnNotice_;
    std::shared_ptr<ui::Button> searchBtn_;
    std::shared_ptr<ui::Button> newsFeedBtn_;
    std::shared_ptr<ui::Button> conceptBtn_;
    std::unique_ptr<ZTHomePageModel> pageModel_;
    std::shared_ptr<ZTStoreProductViewController> store_;
    bool isChangeView_ = false;
    fnd::Observer loginObserver_;
    std::vector<fnd::Observer> shownObservers_;
};

// The page as the scene "HomeViewController" of the storyboard "Home".
void registerHomeScreen();
