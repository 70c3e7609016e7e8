#pragma once

// The plain web-page screen: a title and a complete address set by the
// opener before the push; the page loads unchanged under the screen's bar,
// whose back button leaves it. No history, no loading indicator.

#include "app/shell/BaseViewController.h"

#include <memory>
#include <string>
#include <string_view>

namespace kit {
class WebView;
}
namespace ui {
class View;
}

class ZTWebViewVC : public BaseViewController {
public:
    static constexpr std::string_view kClassName = "ZTWebViewVC";

    ZTWebViewVC();
    ~ZTWebViewVC() override;
    const char* className() const override { return "ZTWebViewVC"; }

    // Read once, when the view loads.
    void setShowTitle(std::string showTitle) { showTitle_ = std::move(showTitle); }
    const std::string& showTitle() const { return showTitle_; }
    void setShowURL(std::string showURL) { showURL_ = std::move(showURL); }
    const std::string& showURL() const { return showURL_; }

    // None before the view has loaded.
    const std::shared_ptr<kit::WebView>& webView() const { return webView_; }

    void createUI() override;

    // A web view filling `view` below the 64-point bar, added to it (both web-page screens).
    static std::shared_ptr<kit::WebView> addPageView(ui::View& view);

private:
    std::string showTitle_;
    std::string showURL_;
    std::shared_ptr<kit::WebView> webView_;
};

void registerWebViewScreen();
