#pragma once

// The web-account panel: the account's id, level and coin balance over the
// shared mask, six buttons opening pages of the account site, a close button
// and a switch-account button that hands control back to the owner. One
// panel for the process. Nothing shows it yet: an owner sets parentVC (a
// screen inside a navigation controller), userinfo ("uid", "level", "money")
// and logoutBlock, then calls showUserCenter.

#include "platform/foundation/Json.h"
#include "platform/ui/View.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui {
class Button;
class ImageView;
class Label;
class ViewController;
} // namespace ui

class UserCenterView : public ui::View {
public:
    static constexpr std::string_view kTitle = "岱澜游戏";
    static constexpr std::string_view kSwitchTitle = "切换账号";
    static constexpr std::string_view kSignOutTitle = "退出登录";
    static constexpr std::string_view kLevelName = "等级：";
    static constexpr std::string_view kIdFormat = "岱澜ID:%s";
    static constexpr std::string_view kLevelFormat = "LV%s";
    static constexpr std::string_view kBalanceFormat = "岱澜币:￥%0.2f";
    static constexpr std::string_view kNoBalance = "岱澜币:￥0.00";
    // The coin's name and the colon stay grey; the amount after them is orange.
    static constexpr std::size_t kAmountStart = 4;
    static constexpr std::string_view kWebIdentifier = "ZTWebViewController";
    static constexpr std::string_view kPackKey = "zt";
    static constexpr std::string_view kFrom = "sdk";

    struct Page {
        std::string_view key;         // of the button's images
        std::string_view buttonTitle;
        std::string_view path;        // after the account site; empty: the forum
        std::string_view pageTitle;
    };
    static constexpr std::array<Page, 6> kPages{{
        {"usercenter", "个人中心", "app/user", "用户中心"},
        {"gift", "礼包", "app/gifts", "礼包"},
        {"forum", "论坛", "", "论坛"},
        {"help", "帮助", "app/faq", "帮助"},
        {"active", "活动", "App/news/active", "活动"},
        {"sign", "消息", "App/news/index", "签到"},
    }};

    UserCenterView();
    ~UserCenterView() override;
    const char* className() const override { return "UserCenterView"; }

    // The one panel, made (and shown, attached to nothing) on the first call.
    static std::shared_ptr<UserCenterView> shareUserCenter();
    // The panel's frame for a screen of this size.
    static ui::Rect panelFrame(ui::Size screen);
    // The balance text and its colouring.
    static std::string balanceText(const fnd::Json* money);

    // Held weakly: the panel lives for the process, its owner does not.
    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }
    void setParentVC(const std::shared_ptr<ui::ViewController>& parent) { parentVC_ = parent; }
    // None until set.
    const fnd::Json* userinfo() const { return userinfo_.get(); }
    void setUserinfo(const fnd::Json& userinfo);
    void setLogoutBlock(std::function<void()> block) { logoutBlock_ = std::move(block); }

    void showUserCenter();
    void refreshUserCenter();
    void hiddenUserCenter();
    void hidden() { hiddenUserCenter(); }
    void exchangeAction();

    void showUserCenterWebView() { openPage(0); }
    void showGiftWebView() { openPage(1); }
    void showForumWebView() { openPage(2); }
    void showHelpWebView() { openPage(3); }
    void showActiveWebView() { openPage(4); }
    void showSignWebView() { openPage(5); }
    // The address of a page (without the member's id the page screen adds);
    // the access token never goes into it.
    static std::string pageURL(const Page& page);
    // The archived access token as a bearer header; none without a token.
    static std::vector<std::pair<std::string, std::string>> pageHeaders();

    // A script for a bridge no page uses.
    static std::string bindJavaScript();

    const std::shared_ptr<ui::View>& baseView() const { return baseView_; }
    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }
    const std::shared_ptr<ui::Button>& exchangebutton() const { return exchangebutton_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& accountIdLabel() const { return accountIdLabel_; }
    const std::shared_ptr<ui::Label>& levelLabel() const { return levelLabel_; }
    const std::shared_ptr<ui::ImageView>& chargeSign() const { return chargeSign_; }
    const std::shared_ptr<ui::Label>& chargeLabel() const { return chargeLabel_; }
    const std::array<std::shared_ptr<ui::Button>, 6>& pageButtons() const { return pageButtons_; }

private:
    void createSubviews();
    void fillId(const fnd::Json* info);
    void fillLevel(const fnd::Json* info, bool nullAsZero);
    void fillBalance(const fnd::Json* info);
    void openPage(std::size_t index);

    std::weak_ptr<ui::ViewController> parentVC_;
    std::shared_ptr<const fnd::Json> userinfo_;
    std::shared_ptr<const fnd::Json> iquorUserInfo_;
    std::function<void()> logoutBlock_;

    std::shared_ptr<ui::View> baseView_;
    std::shared_ptr<ui::View> titleView_;
    std::shared_ptr<ui::Button> closeButton_;
    std::shared_ptr<ui::Button> exchangebutton_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> accountIdLabel_;
    std::shared_ptr<ui::Label> levelLabel_;
    std::shared_ptr<ui::ImageView> chargeSign_;
    std::shared_ptr<ui::Label> chargeLabel_;
    std::array<std::shared_ptr<ui::Button>, 6> pageButtons_;
};
