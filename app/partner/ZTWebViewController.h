#pragma once

// The content page: a page of the partner's content service (an article, a
// notice, the about page) under the screen's own bar, with the member's id
// added to its address. Back steps through the page's own history before it
// leaves; close leaves at once. The opener sets the properties before the
// view loads; they are read once, then.
//
// While a page loads the status bar's activity count is raised once and the
// loading box may show; the finish, the failure, a stop or leaving lowers it
// again, so the screen never leaves the count other than it found it.

#include "app/shell/BaseViewController.h"

#include "platform/kit/WebView.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui {
class Button;
class Label;
} // namespace ui

class ZTWebViewController : public BaseViewController, public kit::WebViewDelegate {
public:
    static constexpr std::string_view kStoryboardIdentifier = "ZTWebViewController";
    static constexpr std::string_view kCloseTitle = "关闭";
    static constexpr std::string_view kSearchTitle = "搜索";
    static constexpr std::string_view kSearchScene = "ZTSearchViewController";
    static constexpr std::string_view kFailedText = "页面加载失败";
    static constexpr std::string_view kBadAddressText = "页面地址无效";
    static constexpr std::string_view kUserIdKey = "user_id";

    ZTWebViewController();
    ~ZTWebViewController() override;
    const char* className() const override { return "ZTWebViewController"; }

    // The page's address without the member's id; none loads nothing.
    void setUrlString(std::string urlString) { urlString_ = std::move(urlString); }
    const std::string& urlString() const { return urlString_; }
    void setTitleStr(std::string titleStr) { titleStr_ = std::move(titleStr); }
    const std::string& titleStr() const { return titleStr_; }
    // YES: no search button.
    void setIsConcept(bool isConcept) { isConcept_ = isConcept; }
    bool isConcept() const { return isConcept_; }
    void setShowLoadingView(bool show) { showLoadingView_ = show; }
    bool showLoadingView() const { return showLoadingView_; }
    // YES: the person-centre button in place of back.
    void setIsRootController(bool isRoot) { isRootController_ = isRoot; }
    bool isRootController() const { return isRootController_; }

    // Header fields sent with the first load only (the web view keeps them
    // for that page's history entry, on that origin).
    void setRequestHeaders(std::vector<std::pair<std::string, std::string>> headers)
    {
        requestHeaders_ = std::move(headers);
    }
    const std::vector<std::pair<std::string, std::string>>& requestHeaders() const { return requestHeaders_; }

    // The address loaded: urlString with the archived member id as one more
    // query value; urlString alone without an archived id.
    std::string pageAddress() const;

    // ---- the scene's views (the search button is gone once removed)
    const std::shared_ptr<ui::View>& barView() const { return barView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    std::shared_ptr<ui::Button> btnSearch() const { return btnSearch_.lock(); }
    const std::shared_ptr<ui::Button>& closebutton() const { return closebutton_; }
    const std::shared_ptr<ui::Button>& personCenterBtn() const { return personCenterBtn_; }
    const std::shared_ptr<ui::Button>& backBtn() const { return backBtn_; }
    const std::shared_ptr<kit::WebView>& webView() const { return webView_; }
    // The text over the page area after a failure or for an unusable address.
    const std::shared_ptr<ui::Label>& messageLabel() const { return messageLabel_; }

    // ---- actions
    void btnBackClick();
    void btnCloseClick();
    void respondsToPersonCenterBtn();
    void searchClick();

    void createUI() override;
    void viewWillDisappear(bool animated) override;

    void didStartLoad(kit::WebView&) override;
    void didFinishLoad(kit::WebView&) override;
    void didFailLoad(kit::WebView&, const fnd::Error&) override;

private:
    void createBar();
    void showMessage(std::string_view text);
    // Lowers the activity count and hides the box when a load is counted.
    void endLoad();

    std::string urlString_;
    std::vector<std::pair<std::string, std::string>> requestHeaders_;
    std::string titleStr_;
    bool isConcept_ = false;
    bool showLoadingView_ = false;
    bool isRootController_ = false;
    // The running load raised the activity count.
    bool counted_ = false;
    // A page has been shown (a later failure keeps it).
    bool pageShown_ = false;

    std::shared_ptr<ui::View> barView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::weak_ptr<ui::Button> btnSearch_;
    std::shared_ptr<ui::Button> closebutton_;
    std::shared_ptr<ui::Button> personCenterBtn_;
    std::shared_ptr<ui::Button> backBtn_;
    std::shared_ptr<kit::WebView> webView_;
    std::shared_ptr<ui::Label> messageLabel_;
};

void registerContentWebScreen();
