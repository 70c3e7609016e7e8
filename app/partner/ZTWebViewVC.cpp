#include "app/partner/ZTWebViewVC.h"

#include "app/shell/CodeScreens.h"

#include "platform/kit/WebView.h"

ZTWebViewVC::ZTWebViewVC() = default;
ZTWebViewVC::~ZTWebViewVC() = default;

void ZTWebViewVC::createUI()
{
    setTitle(showTitle_);
    const ui::Rect bounds = view()->bounds();
    webView_ = kit::WebView::make({bounds.minX(), kBarHeight, bounds.width(), bounds.height() - kBarHeight});
    view()->addSubview(webView_);
    // The web view fetches only http and https; anything else shows nothing.
    webView_->loadRequest(showURL_);
    showNavigationBar(showTitle_);
    view()->bringSubviewToFront(navigationbar().get());
}

void registerWebViewScreen() { CodeScreens::registerClass<ZTWebViewVC>(ZTWebViewVC::kClassName); }
