/*
 * Shows one web address, unchanged, under the screen's titled bar, and supplies addPageView, which
 * places a web view below that bar.
 */
#include "app/partner/ZTWebViewVC.h"

#include "app/shell/CodeScreens.h"

#include "platform/kit/WebView.h"

ZTWebViewVC::ZTWebViewVC() = default;
ZTWebViewVC::~ZTWebViewVC() = default;

void ZTWebViewVC::createUI()
{
    setTitle(showTitle_);
    webView_ = addPageView(*view());
    // The web view fetches only http and https; anything else shows nothing.
    webView_->loadRequest(showURL_);
    showNavigationBar(showTitle_);
    view()->bringSubviewToFront(navigationbar().get());
}

// With the 64-point bar, a 320 by 568 view gets a page at y 64 that is 504 points high.
std::shared_ptr<kit::WebView> ZTWebViewVC::addPageView(ui::View& view)
{
    const ui::Rect bounds = view.bounds();
    auto page = kit::WebView::make({bounds.minX(), kBarHeight, bounds.width(), bounds.height() - kBarHeight});
    view.addSubview(page);
    return page;
}

void registerWebViewScreen() { CodeScreens::registerClass<ZTWebViewVC>(ZTWebViewVC::kClassName); }
