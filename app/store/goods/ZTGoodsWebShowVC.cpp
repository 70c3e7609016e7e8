/*
 * Loads the goods' details_url into a web view below the bar; the goods must be set and still
 * alive when createUI() runs, because the address is read only there.
 */
#include "app/store/goods/ZTGoodsWebShowVC.h"

#include "app/service/entity/ZTInnerGoodsEntity.h"

#include "platform/kit/WebView.h"

ZTGoodsWebShowVC::ZTGoodsWebShowVC() = default;
ZTGoodsWebShowVC::~ZTGoodsWebShowVC() = default;

void ZTGoodsWebShowVC::createUI()
{
    setTitle(std::string(kTitle));
    showNavigationBar(std::string(kTitle));
    ui::Rect frame = view()->bounds();
    frame.origin.y = kBarHeight;
    frame.size.height -= kBarHeight;
    webView_ = kit::WebView::make(frame);
    view()->addSubview(webView_);
    // Keep the bar above the page.
    view()->bringSubviewToFront(navigationbar().get());
    auto goods = goodsEntity();
    if (goods && goods->details_url)
        webView_->loadRequest(*goods->details_url);
}
